#pragma once

#include "display/clsDispMsgTag.h"
#include "platform/KeyedCollection.h"

#include <QString>

// The display-message file "DispMsgs.txt" of the program folder: one code a
// line, a TAB, its meaning. Windows-1252 text; lines end in CR LF, LF or CR.
// After trimming blanks, empty lines and lines starting with a TAB, ";" or
// "/*" are comments, and ";" starts a comment anywhere else.
namespace DispMsgsFile {

// Longest line taken, in bytes without its end. The list explains short
// panel codes; a longer line means the file is not a message list, and
// reading stops there with a report instead of holding the whole line.
inline constexpr qsizetype MaxLineLength = 4096;

// The messages in file order, keyed by code without regard to case.
using DispMsgs = KeyedCollection<clsDispMsgTag>;

// The file in the program folder.
QString ProgramFolderFile();

// Reads sPath into colMsgs, replacing what it held. True when the whole
// file was read. Otherwise the user got one report naming
// "ReadDispMsgsFile" and the line ("in Line 0" for a missing file), and
// colMsgs keeps the entries before that line: a missing or unreadable
// file, a line the user cancelled at, a code given twice, a line longer
// than MaxLineLength.
bool ReadDispMsgsFile(const QString &sPath, DispMsgs &colMsgs);

// Splits one line into code (before the first TAB, blanks kept) and
// meaning (the rest, further TABs kept) after cutting its comment. False for
// a comment line, and for a line without a TAB that the user lets go (OK);
// Cancel raises the program's error "Reading text file canceled".
bool ParseMsgLine(const QString &sLine, QString &sCode, QString &sDescr);

} // namespace DispMsgsFile
