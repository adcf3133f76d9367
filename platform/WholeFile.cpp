#include "platform/WholeFile.h"

#include <QSaveFile>

#include <cerrno>
#include <unistd.h>

namespace WholeFile {

namespace {

RuntimeError failure(int number, const QString &path, const QString &reason)
{
    return RuntimeError(number, path + QStringLiteral(": ") + reason);
}

} // namespace

std::optional<RuntimeError> Write(const QString &path, const QByteArray &content)
{
    QSaveFile file(path);
    // Unbuffered, so that a refused write fails here: a buffered rest would
    // be flushed inside commit(), which renames the cut file over the old
    // one without looking at the flush's result.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return failure(ErrNo::PermissionDenied, path, file.errorString());
    const auto cancel = [&](const QString &reason) {
        file.cancelWriting();
        return failure(ErrNo::DeviceIO, path, reason);
    };
    for (qsizetype done = 0; done < content.size();) {
        const qint64 n = file.write(content.constData() + done, content.size() - done);
        if (n <= 0)
            return cancel(file.errorString());
        done += n;
    }
    if (!file.flush() || file.error() != QFileDevice::NoError)
        return cancel(file.errorString());
    // Some file systems report a full disk only when the data reach it.
    if (::fsync(file.handle()) != 0)
        return cancel(qt_error_string(errno));
    if (!file.commit())
        return failure(ErrNo::DeviceIO, path, file.errorString());
    return std::nullopt;
}

void WriteOrRaise(const QString &path, const QByteArray &content)
{
    if (std::optional<RuntimeError> error = Write(path, content))
        throw *error;
}

} // namespace WholeFile
