#pragma once

#include "platform/RuntimeError.h"

#include <QString>
#include <cstdint>
#include <optional>

// The settings-file layer: a text file of "[section]" lines and "key=value"
// lines, read key by key and rewritten whole for each write.
//
// Section and key names are kept exactly as written, blanks included, and
// looked up without regard to case; lines the program does not touch
// (comments, foreign keys, blank lines) survive every write unchanged. The
// file is 8-bit text in Windows-1252 (a UTF-8 byte-order mark before the
// first line is passed over and kept). Nothing is cached: every call goes to
// the file.
namespace PrivateProfile {

// The value of key in section read as a decimal integer up to its first
// character that is not a digit (a leading '-' allowed): "1234.5" reads as
// 1234, a value that does not begin with a number as 0. A missing file,
// section or key gives defaultValue. Values beyond the 64-bit range stop at
// its end; the caller checks the width it needs.
int64_t GetInt(const QString &section, const QString &key, int64_t defaultValue, const QString &filePath);

// The text of key in section, blanks around it dropped; nothing when the
// file, the section or the key is missing.
std::optional<QString> GetString(const QString &section, const QString &key, const QString &filePath);

// Sets key in section to value, adding the section and the key when they are
// missing. The file is replaced whole or not at all (WholeFile), so a failed
// write leaves the old file as it was. The result is false when nothing was
// written; failure (when given) then holds why, naming the file: a file that
// is read-only, cannot be read or is no file (a folder of that name), a
// folder that cannot be made, a write that failed (a full disk, a folder
// the temporary file cannot go to). An empty name (no settings file) is
// refused without a reason.
bool WriteString(const QString &section, const QString &key, const QString &value, const QString &filePath,
                 std::optional<RuntimeError> *failure = nullptr);

// Where a settings file named without a folder lives: the user's
// configuration folder (QStandardPaths::GenericConfigLocation, which follows
// XDG_CONFIG_HOME). A name with a folder is returned unchanged; an empty name
// stays empty (no file: reads give their defaults, writes are refused).
QString FilePath(const QString &fileName);

} // namespace PrivateProfile
