#include "platform/WholeFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace WholeFile {

namespace {

RuntimeError failure(int number, const QString &path, const QString &reason)
{
    return RuntimeError(number, path + QStringLiteral(": ") + reason);
}

// The file the bytes replace: a link's target, so that a file kept elsewhere
// and linked into its folder (a settings file under version control) stays
// linked.
QString finalPath(const QFileInfo &info)
{
    if (!info.isSymLink())
        return info.filePath();
    return info.exists() ? info.canonicalFilePath() : info.symLinkTarget();
}

// The temporary file beside the target, removed again unless it took the
// target's place. It is made as any new file is (0666 less the umask), so a
// first file gets the permissions the user gives new files.
class Temporary {
public:
    explicit Temporary(const QString &target)
    {
        const QByteArray base = QFile::encodeName(target);
        for (int attempt = 0; attempt < 100; ++attempt) {
            m_name = base + '.' + QByteArray::number(QRandomGenerator::global()->generate64(), 36);
            m_fd = ::open(m_name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (m_fd >= 0 || errno != EEXIST)
                break;
        }
        m_openError = m_fd < 0 ? errno : 0;
    }
    ~Temporary()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        if (m_openError == 0 && !m_kept)
            ::unlink(m_name.constData());
    }
    Temporary(const Temporary &) = delete;
    Temporary &operator=(const Temporary &) = delete;

    // 0, or why the file could not be made.
    int OpenError() const { return m_openError; }
    int Handle() const { return m_fd; }
    QString Name() const { return QFile::decodeName(m_name); }

    int WriteAll(const QByteArray &content)
    {
        for (qsizetype done = 0; done < content.size();) {
            const ssize_t n = ::write(m_fd, content.constData() + done, size_t(content.size() - done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                return errno;
            if (n == 0)
                return ENOSPC;
            done += n;
        }
        return 0;
    }

    // The descriptor is gone after the call whatever it gives, so a failed
    // close leaves nothing for the destructor but the file's removal.
    int Close(const FileSystemCalls &calls)
    {
        const int fd = m_fd;
        m_fd = -1;
        return calls.Close(fd);
    }

    void Keep() { m_kept = true; }

private:
    QByteArray m_name;
    int m_fd = -1;
    int m_openError = 0;
    bool m_kept = false;
};

} // namespace

int FileSystemCalls::Sync(int fd) const
{
    return ::fsync(fd) == 0 ? 0 : errno;
}

int FileSystemCalls::Close(int fd) const
{
    return ::close(fd) == 0 ? 0 : errno;
}

int FileSystemCalls::Rename(const QString &from, const QString &to) const
{
    // rename(2) replaces the target in one step: a reader sees the old file
    // or the new one, never none.
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0 ? 0 : errno;
}

std::optional<RuntimeError> Write(const QString &path, const QByteArray &content, const FileSystemCalls &calls)
{
    const QFileInfo info(path);
    if (info.isDir())
        return failure(ErrNo::PermissionDenied, path, qt_error_string(EISDIR));
    // The rename would replace a file its owner made read-only.
    if (info.exists() && !info.isWritable())
        return failure(ErrNo::PermissionDenied, path, qt_error_string(EACCES));
    const QString target = finalPath(info);

    Temporary temp(target);
    if (temp.OpenError() != 0)
        return failure(ErrNo::PermissionDenied, path, qt_error_string(temp.OpenError()));
    struct stat old = {};
    if (info.exists() && ::stat(QFile::encodeName(target).constData(), &old) == 0)
        ::fchmod(temp.Handle(), old.st_mode & 07777);

    if (const int error = temp.WriteAll(content))
        return failure(ErrNo::DeviceIO, path, qt_error_string(error));
    // Some file systems report a full disk only when the data reach it.
    if (const int error = calls.Sync(temp.Handle()))
        return failure(ErrNo::DeviceIO, path, qt_error_string(error));
    // Some file systems (NFS) report a failed write only here.
    if (const int error = temp.Close(calls))
        return failure(ErrNo::DeviceIO, path, qt_error_string(error));
    if (const int error = calls.Rename(temp.Name(), target))
        return failure(ErrNo::DeviceIO, path, qt_error_string(error));
    temp.Keep();
    return std::nullopt;
}

void WriteOrRaise(const QString &path, const QByteArray &content)
{
    if (std::optional<RuntimeError> error = Write(path, content))
        throw *error;
}

} // namespace WholeFile
