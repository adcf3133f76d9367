#pragma once

#include "params/clsParamSet.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <cstdint>

// Parameter text files: saving the drive's parameter values to a file and
// loading a file back into the drive. Parameter files (".txt"), motor files
// (".mof" in the program folder's "MotorFiles/") and application samples
// ("ApplicationSamples/") share one form, 8-bit Windows-1252 text with CR LF
// line ends:
//
//     ; Parameter list, created <date and time>
//
//     [; Not read from the drive, so not in this file: P62, P74
//
//     ]; Number Value Description
//
//     <number> TAB <raw value> TAB <description>
//
// Also fills the two motor-file menus of the main window.
namespace modFile {

// The motor-file and application-sample folders, each ending in "/"; set by
// InitDirs at start-up.
extern QString gMotorFileDir;
extern QString gAppSampleDir;

// Sets both folders from the program folder. The folders are not created.
void InitDirs();
// Fills both motor-file menus with the motor files below gMotorFileDir,
// sorted; none leaves the menus' placeholder item.
void ListMotorFiles();
// Adds the name of every motor file in sDir and its subfolders to col,
// relative to gMotorFileDir and without ".mof" ("Sub/M1").
void EnumMoFiles(QString sDir, QStringList &col);
// Sorts col by lower-cased text, equal texts keeping their order.
void SortCol(QStringList &col);
// The motor files the menus list, in menu order.
const QStringList &MotorFiles();
// Loads motor file Index of the menus into the drive.
void LoadMotorFile(int16_t Index);

// Loads a parameter file into the drive. A null vFile asks for the file in
// the open dialog, which starts in vInitDir when that is not null (and then
// leaves the dialog's memory alone). Asked while another call waits for the
// drive, its go-ahead tells that communication is pending and writes nothing.
void LoadFromTextFile(const QString &vFile = QString(), const QString &vInitDir = QString());
// Reads the parameter lines of sFile into col (replaced), in file order, each
// as a record with iParNum, iObjIdx, iValue and sName, keyed by the decimal
// object index. False after the error report when the file cannot be read
// whole; col then holds no usable set.
bool ReadTextFile(ParamCollection &col, const QString &sFile);
// Splits a parameter line "<number> TAB <value> TAB <description>" after
// removing a trailing ";" comment. False for a comment; a line without two
// TABs asks whether to skip it (Cancel raises "Reading text file canceled").
// A number or value that is not a 16-bit integer raises a run-time error.
bool ParseParamLine(QString sLine, int16_t &iNum, int16_t &iVal, QString &sDescr);
// Saves the parameter values to a file; a null vFile asks in the save
// dialog, where a name without an extension gets ".txt" and replacing a
// file of that name is asked first (No, the default, saves nothing). The old
// file is replaced whole or left as it was. Parameters whose
// value the drive did not give are left out, named on a comment line after
// the first and in one message. Online, it offers to read every value
// first; asked while another transfer waits, it tells that communication is
// pending and saves nothing.
void WriteTextFile(const QString &vFile = QString());

// The date and time in the user's general format, as the file header and the
// printout show it.
QString GeneralDateText(const QDateTime &when);

} // namespace modFile
