#pragma once

#include "platform/RuntimeError.h"

#include <QByteArray>
#include <QString>
#include <optional>

// The one way the program writes a file: whole or not at all. The bytes go
// to a temporary file beside the target; every write, the flush to the disk
// and the close are checked, and only then is the temporary file renamed
// over the target. On any failure the temporary file is removed and the
// target keeps what it held (or stays absent): a full disk never leaves an
// empty or cut settings, parameter or list file behind.
namespace WholeFile {

// The calls that decide whether the written bytes take the old file's place,
// and that fail only on a sick disk or file system: the flush of the
// temporary file to the disk, its close (where NFS, or a full disk that
// allocates late, reports a write that did not land) and its rename over the
// target. Each gives 0 or the errno it failed with. Close releases the
// descriptor whatever it gives, as close(2) does on Linux, so a failed close
// is never repeated. These are the system's; a test hands the writer its own
// to make one of them fail.
class FileSystemCalls {
public:
    virtual ~FileSystemCalls() = default;
    virtual int Sync(int fd) const;
    virtual int Close(int fd) const;
    virtual int Rename(const QString &from, const QString &to) const;
};

// Writes content to path. Nothing when written; otherwise the failure as a
// run-time error naming the file: permission denied when the target is a
// folder or a read-only file or the temporary file cannot be made (no such
// folder, no write access to it), a device error when a write, the flush,
// the close or the rename failed. A link keeps pointing at the file it
// names, which is replaced; a replaced file keeps its permissions.
std::optional<RuntimeError> Write(const QString &path, const QByteArray &content,
                                  const FileSystemCalls &calls = FileSystemCalls());

// Write, with a failure raised.
void WriteOrRaise(const QString &path, const QByteArray &content);

} // namespace WholeFile
