#pragma once

#include "platform/RuntimeError.h"

#include <QByteArray>
#include <QString>
#include <optional>

// The one way the program writes a file: whole or not at all. The bytes go
// to a temporary file beside the target; every write and the flush to the
// disk are checked, and only then does the temporary file replace the
// target. On any failure the temporary file is removed and the target keeps
// what it held (or stays absent): a full disk never leaves an empty or cut
// settings, parameter or list file behind.
namespace WholeFile {

// Writes content to path. Nothing when written; otherwise the failure as a
// run-time error naming the file: permission denied when the temporary
// file cannot be made (no such folder, no write access to it), a device
// error when a write or the flush failed.
std::optional<RuntimeError> Write(const QString &path, const QByteArray &content);

// Write, with a failure raised.
void WriteOrRaise(const QString &path, const QByteArray &content);

} // namespace WholeFile
