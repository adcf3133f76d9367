#include "params/modFile.h"

#include "comm/clsRS232.h"
#include "comm/DriveObject.h"
#include "comm/modMain.h"
#include "comm/WritePasses.h"
#include "params/clsParamSet.h"
#include "params/modParamSet.h"
#include "params/ParamWindows.h"
#include "platform/AnsiText.h"
#include "platform/RuntimeError.h"
#include "platform/WholeFile.h"
#include "services/globals.h"
#include "services/modDUtil.h"
#include "services/modVBLM_RTR.h"
#include "services/PromptService.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <memory>

namespace modFile {

QString gMotorFileDir;
QString gAppSampleDir;

namespace {

const QString CrLf = QStringLiteral("\r\n");
const QString MotorFileExt = QStringLiteral(".mof");
const QString MotorFileFilter = QStringLiteral("*.mof");
constexpr int MaintFirst = 300;
constexpr int MaintLast = 399;
constexpr int RetriesAfterDownload = 3;

QStringList motorFiles;

// What the open and save dialogs remember for the run; the motor-file and
// application-sample commands leave the open dialog's memory alone.
QString openDir;
QString openFile;
QString saveFile;
QString saveDir;

// A download runs its writes with window events alive; a second download
// started meanwhile would meet a busy engine on every write and switch
// polling and resends back on under the first one.
bool downloading = false;

QString withSlash(const QString &dir)
{
    return dir.endsWith(QLatin1Char('/')) ? dir : dir + QLatin1Char('/');
}

// The file's lines, whichever system wrote the file: a line ends at CR LF,
// at a lone LF or at a lone CR; a last line without an end counts.
QList<QByteArray> splitLines(const QByteArray &bytes)
{
    QList<QByteArray> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes.at(i);
        if (c != '\r' && c != '\n')
            continue;
        lines.append(bytes.mid(start, i - start));
        if (c == '\r' && i + 1 < bytes.size() && bytes.at(i + 1) == '\n')
            ++i;
        start = i + 1;
    }
    if (start < bytes.size())
        lines.append(bytes.mid(start));
    return lines;
}

bool isComment(const QString &line)
{
    return line.isEmpty() || line.startsWith(QLatin1Char('\t')) || line.startsWith(QLatin1Char(';'))
        || line.startsWith(QStringLiteral("/*"));
}

bool isMaintNumber(int number)
{
    return number >= MaintFirst && number <= MaintLast;
}

// The drive's maintenance, identity and changed-parameter registers are
// never taken from a file: a file must not switch maintenance access, start
// a reset or claim another parameter set.
bool isRegisterObject(int objIdx)
{
    return objIdx >= DriveObject::MaintenanceRegister && objIdx <= DriveObject::ChangedParameter;
}

// The "written" mark of a file record.
constexpr int16_t Written = -1;

// A record the download leaves alone: the maintenance range unless the user
// asked for it, and the drive's registers always.
bool skippedByDownload(const clsParamTag &rec, bool fWriteMaint)
{
    return (isMaintNumber(rec.iParNum()) && !fWriteMaint) || isRegisterObject(rec.iObjIdx());
}

void restoreAfterDownload()
{
    ParamWindows::instance().UpdateAllWindows();
    ParamWindows::instance().ShowProgress(-1);
    if (gRS232) {
        gRS232->objTLComm().setMaxRetry(RetriesAfterDownload);
        gRS232->DoPolling(true);
    }
}

// The user's go-ahead for a download; false ends the command.
bool downloadAsked()
{
    if (gCommState == -1)
        return Prompt::MsgBox(modVBLM_RTR::GetText(TextId::ParameterValuesWillGetDownloadedNow), Mb::OKCancel | Mb::DefaultButton2) == Mb::OK;
    return Prompt::MsgBox(modVBLM_RTR::GetText(TextId::CommunicationIsNotRunning) + CrLf + modVBLM_RTR::GetText(TextId::ContinueAnyway),
                          Mb::YesNo | Mb::DefaultButton2)
        == Mb::Yes;
}

// The questions after the go-ahead: a running drive, the maintenance range;
// false ends the command.
bool downloadSettled(bool &fWriteMaint)
{
    if (!modMain::IsOff()
        && Prompt::MsgBox(modVBLM_RTR::GetText(TextId::SomeParametersCanOnlyBeWritten) + CrLf + modVBLM_RTR::GetText(TextId::PleaseSTOPTheDrive),
                              Mb::OKCancel | Mb::DefaultButton2)
               != Mb::OK)
        return false;
    fWriteMaint = gMaintMode
        && Prompt::MsgBox(modVBLM_RTR::GetText(TextId::WriteMaintenanceParametersAsWell), Mb::YesNo | Mb::DefaultButton2) == Mb::Yes;
    return true;
}

// How the passes of a download end.
enum class PassesEnd { Done, Cancelled, ByCommand };

// Writes the records in passes while the failures still fall. Actions >
// Cancel ends them at the current record, whose write is not sent again, and
// nothing of them is read back; a user's command (Stop, Shut Down, ...) ends
// them after the current record: nothing written before it may be written
// after it, and a next pass would write again what it ended. unconfirmed
// receives the objects the drive may have taken although their read-back
// brought no value.
PassesEnd downloadPasses(ParamCollection &col, bool fWriteMaint, const WritePasses &passes, QSet<int16_t> &unconfirmed)
{
    const int count = col.count();
    // Actions > Cancel ends the write of these passes on the wire too.
    const Caller &by = passes.By();
    QList<bool> readBackDue(count, false);
    // Ended already while the user was asked (the OFF test's pause).
    PassesEnd end = passes.Cancelled() ? PassesEnd::Cancelled : passes.CommandGiven() ? PassesEnd::ByCommand : PassesEnd::Done;
    int iFailedBefore = 0;
    int iFailed = 0;
    int iShown = 0;
    do {
        iFailedBefore = iFailed;
        iFailed = 0;
        for (int n = 1; n <= count && end == PassesEnd::Done; ++n) {
            clsParamTag &rec = *col.at(n - 1);
            if (!skippedByDownload(rec, fWriteMaint) && rec.iInitValue() != Written) {
                if (WriteOrReadBack(rec.iObjIdx(), 0, rec.iValue(), 2, true, &readBackDue[n - 1], by))
                    rec.setIInitValue(Written);
                else
                    ++iFailed;
            }
            const int percent = static_cast<int>(modDUtil::RoundHalfEven(double(n - iFailed) / count * 100.0));
            iShown = std::max(iShown, percent);
            ParamWindows::instance().ShowProgress(iShown);
            if (passes.Cancelled())
                end = PassesEnd::Cancelled;
            else if (passes.CommandGiven())
                end = PassesEnd::ByCommand;
        }
    } while (end == PassesEnd::Done && iFailed != iFailedBefore);
    // A write whose answer was lost may have been taken: what the set holds
    // follows the drive, also when a user's command cut the passes short,
    // and one the drive holds the value of counts as written. Cancelled
    // (Actions > Cancel, the link stopped), also while the drive is asked,
    // nothing more goes out: what the drive holds of such a write is not
    // known, and shows as not read.
    for (int n = 1; n <= count && gParamSet && !gTerminating; ++n) {
        clsParamTag &rec = *col.at(n - 1);
        if (!readBackDue[n - 1] || rec.iInitValue() == Written)
            continue;
        if (passes.Cancelled()) {
            gParamSet->ValueInDoubt(rec.iObjIdx(), 0);
            continue;
        }
        switch (gParamSet->ReadBack(rec.iObjIdx(), 0, rec.iValue(), 2, by)) {
        case clsParamSet::ReadBackFound::Written:
            rec.setIInitValue(Written);
            break;
        case clsParamSet::ReadBackFound::Nothing:
            unconfirmed.insert(rec.iObjIdx());
            break;
        case clsParamSet::ReadBackFound::Other:
            break;
        }
    }
    return passes.Cancelled() ? PassesEnd::Cancelled : end;
}

// byCommand: the user's command ended the passes, which is told after what
// they left unwritten, where they left a record unwritten: a command that
// came while the last write waited, which was taken, ended nothing.
void reportFailures(const ParamCollection &col, bool fWriteMaint, const QSet<int16_t> &unconfirmed, bool byCommand)
{
    try {
        QStringList failed;
        QStringList notConfirmed;
        bool leftUnwritten = false;
        for (int i = 0; i < col.count(); ++i) {
            const clsParamTag &rec = *col.at(i);
            if (rec.iInitValue() == Written || isRegisterObject(rec.iObjIdx()))
                continue;
            leftUnwritten = leftUnwritten || !skippedByDownload(rec, fWriteMaint);
            const std::shared_ptr<clsParamTag> *par = gParamSet->colParams().find(QString::number(rec.iObjIdx()));
            if (par && (*par)->IsEditAbleParam(!fWriteMaint))
                (unconfirmed.contains(rec.iObjIdx()) ? notConfirmed : failed)
                    .append(QStringLiteral("P") + QString::number(rec.iParNum()));
        }
        QString text = FailedToSetText(failed, notConfirmed);
        if (byCommand && leftUnwritten)
            text += (text.isEmpty() ? QString() : CrLf) + modVBLM_RTR::GetText(TextId::WritingEndedAtYourCommand);
        if (!text.isEmpty())
            Prompt::MsgBox(text, Mb::OKOnly);
    } catch (...) {
        // The download is over; a list that cannot be told leaves nothing undone.
    }
}

} // namespace

QString GeneralDateText(const QDateTime &when)
{
    const QLocale locale;
    return locale.toString(when.date(), QLocale::ShortFormat) + QLatin1Char(' ')
        + locale.toString(when.time(), QStringLiteral("HH:mm:ss"));
}

void InitDirs()
{
    try {
        const QString programDir = withSlash(QCoreApplication::applicationDirPath());
        gMotorFileDir = programDir + QStringLiteral("MotorFiles/");
        gAppSampleDir = programDir + QStringLiteral("ApplicationSamples/");
    } catch (...) {
        modDUtil::ShowError(QStringLiteral("InitDirs"));
    }
}

void EnumMoFiles(QString sDir, QStringList &col)
{
    try {
        sDir = withSlash(sDir);
        const QString relative = sDir.startsWith(gMotorFileDir) ? sDir.mid(gMotorFileDir.size()) : QString();
        const QDir dir(sDir);
        const QDir::Filters all = QDir::Hidden | QDir::System;
        for (const QString &name : dir.entryList({MotorFileFilter}, QDir::Files | all, QDir::NoSort))
            col.append(relative + name.left(name.size() - MotorFileExt.size()));
        const QStringList subDirs = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | all, QDir::NoSort);
        for (const QString &sub : subDirs)
            EnumMoFiles(sDir + sub, col);
    } catch (...) {
        modDUtil::ShowError(QStringLiteral("EnumMoFiles"));
    }
}

void SortCol(QStringList &col)
{
    try {
        std::stable_sort(col.begin(), col.end(),
                         [](const QString &a, const QString &b) { return a.toLower() < b.toLower(); });
    } catch (...) {
        modDUtil::ShowError(QStringLiteral("SortCol"));
    }
}

void ListMotorFiles()
{
    try {
        QStringList col;
        EnumMoFiles(gMotorFileDir, col);
        SortCol(col);
        motorFiles = col;
        if (col.isEmpty())
            return;
        ParamWindows::instance().SetMotorFiles(col);
    } catch (...) {
        modDUtil::ShowError(QStringLiteral("ListMotorFiles"));
    }
}

const QStringList &MotorFiles()
{
    return motorFiles;
}

void LoadMotorFile(int16_t Index)
{
    try {
        if (Index < 0 || Index >= motorFiles.size())
            throw RuntimeError(ErrNo::SubscriptRange, platformErrorText(ErrNo::SubscriptRange));
        LoadFromTextFile(gMotorFileDir + motorFiles.at(Index) + MotorFileExt);
    } catch (...) {
        modDUtil::ShowError(QStringLiteral("LoadMotorFile"));
    }
}

bool ParseParamLine(QString sLine, int16_t &iNum, int16_t &iVal, QString &sDescr)
{
    sLine = modDUtil::Trim(sLine);
    if (sLine.isEmpty() || sLine.startsWith(QLatin1Char(';')))
        return false;
    const qsizetype comment = sLine.indexOf(QLatin1Char(';'));
    if (comment >= 0)
        sLine = modDUtil::Trim(sLine.left(comment));
    const qsizetype tab1 = sLine.indexOf(QLatin1Char('\t'));
    const qsizetype tab2 = tab1 < 0 ? -1 : sLine.indexOf(QLatin1Char('\t'), tab1 + 1);
    if (tab2 < 0) {
        if (Prompt::MsgBox(modVBLM_RTR::GetText(TextId::ErrorReadingLine) + CrLf + sLine, Mb::OKCancel) == Mb::OK)
            return false;
        modDUtil::RaiseError(modVBLM_RTR::GetText(TextId::ReadingTextFileCanceled));
    }
    iNum = static_cast<int16_t>(modParamSet::ParseInteger(sLine.left(tab1), -32768, 32767));
    iVal = static_cast<int16_t>(modParamSet::ParseInteger(sLine.mid(tab1 + 1, tab2 - tab1 - 1), -32768, 32767));
    sDescr = sLine.mid(tab2 + 1);
    return true;
}

bool ReadTextFile(ParamCollection &col, const QString &sFile)
{
    col = ParamCollection();
    if (sFile.isEmpty())
        return false;
    int lineNo = 0;
    try {
        if (!modDUtil::FileExists(sFile))
            modDUtil::RaiseError(modVBLM_RTR::GetText(TextId::FileNotFound));
        ParamWindows::instance().ShowProgress(0, modVBLM_RTR::GetText(TextId::ReadingFile));
        QFile file(sFile);
        if (!file.open(QIODevice::ReadOnly))
            throw RuntimeError(ErrNo::PermissionDenied, file.errorString());
        const QList<QByteArray> lines = splitLines(file.readAll());
        if (file.error() != QFileDevice::NoError)
            throw RuntimeError(ErrNo::DeviceIO, file.errorString());
        for (const QByteArray &bytes : lines) {
            ++lineNo;
            const QString line = modDUtil::Trim(AnsiText::fromAnsi(bytes));
            if (isComment(line))
                continue;
            int16_t iNum = 0;
            int16_t iVal = 0;
            QString sDescr;
            if (ParseParamLine(line, iNum, iVal, sDescr)) {
                // Parameters are objects 0x2000 and up: a negative number
                // would address another object of the drive.
                if (iNum < 0 || iNum > 0x7FFF - DriveObject::Param(0))
                    throw RuntimeError(ErrNo::Overflow, platformErrorText(ErrNo::Overflow));
                // The numbers from 16384 on reach the drive profile: a line
                // there would write the control word or a mode past every
                // question and verified step a start takes, and a file the
                // program saved never holds one.
                if (DriveObject::IsProfileObject(DriveObject::Param(iNum)))
                    modDUtil::RaiseError(modVBLM_RTR::GetText(TextId::NamesADriveProfileObject)
                                         + QString::number(DriveObject::Param(iNum), 16).toUpper());
                auto rec = std::make_shared<clsParamTag>();
                rec->setIParNum(iNum);
                rec->setIObjIdx(DriveObject::Param(iNum));
                rec->setIValue(iVal);
                rec->setSName(sDescr);
                col.add(QString::number(DriveObject::Param(iNum)), rec);
            }
            ParamWindows::instance().ShowProgress(static_cast<int>(modDUtil::RoundHalfEven(col.count() / 3.0)));
        }
        ParamWindows::instance().ShowProgress(-1);
        return true;
    } catch (...) {
        col = ParamCollection();
        ParamWindows::instance().ShowProgress(-1);
        modDUtil::ShowError(QStringLiteral("ReadTextFile"), QStringLiteral("in Line ") + QString::number(lineNo));
        return false;
    }
}

void LoadFromTextFile(const QString &vFile, const QString &vInitDir)
{
    if (downloading) {
        Prompt::Beep();
        return;
    }
    QString sFile = vFile;
    if (sFile.isNull()) {
        const bool remember = vInitDir.isNull();
        const QString start = remember ? (openFile.isEmpty() ? openDir : withSlash(openDir) + openFile) : vInitDir;
        sFile = Prompt::get().GetOpenFileName(
            modVBLM_RTR::GetText(TextId::OpenParameterFile), start,
            QStringLiteral("Text Files, Motor Files (*.txt *.mof);;All Files (*)"));
        if (sFile.isEmpty())
            return;
        if (remember) {
            openDir = QFileInfo(sFile).absolutePath();
            openFile = QFileInfo(sFile).fileName();
        }
    }
    downloading = true;
    bool restore = false;
    try {
        ParamCollection col;
        // While another call waits for the drive (an upload, an Apply) the
        // link refuses every write: they would all be told as values the
        // drive failed to set, and the restore would switch polling on
        // beneath that call.
        if (ReadTextFile(col, sFile) && downloadAsked() && !clsParamSet::TellCommPending()) {
            // The writes are asked at the user's go-ahead: a command or a
            // Cancel given during the questions after it (the OFF test's
            // pause) ends them before the first goes out.
            const WritePasses passes;
            bool fWriteMaint = false;
            if (downloadSettled(fWriteMaint)) {
                restore = true;
                ParamWindows::instance().ShowProgress(0, modVBLM_RTR::GetText(TextId::SettingParameters));
                if (gRS232) {
                    gRS232->DoPolling(false);
                    gRS232->objTLComm().setMaxRetry(0);
                }
                QSet<int16_t> unconfirmed;
                const PassesEnd end = downloadPasses(col, fWriteMaint, passes, unconfirmed);
                if (end != PassesEnd::Cancelled)
                    reportFailures(col, fWriteMaint, unconfirmed, end == PassesEnd::ByCommand);
            }
        }
    } catch (...) {
        restore = true;
        Prompt::get().SetWaitCursor(false);
        modDUtil::ShowError(QStringLiteral("LoadFromTextFile"));
    }
    if (restore)
        restoreAfterDownload();
    downloading = false;
}

void WriteTextFile(const QString &vFile)
{
    try {
        if (gCommState == -1) {
            // Nothing is saved while another transfer waits: the values the
            // user asked to have read first are not yet what the drive holds.
            if (Prompt::MsgBox(modVBLM_RTR::GetText(TextId::UploadParameterValuesBeforeWritingTo), Mb::YesNo) == Mb::Yes
                && (clsParamSet::TellCommPending()
                    || (!gParamSet->UpLoad()
                        && Prompt::MsgBox(modVBLM_RTR::GetText(TextId::UploadFailed) + CrLf + modVBLM_RTR::GetText(TextId::ContinueAnyway), Mb::YesNo)
                               != Mb::Yes)))
                return;
        } else if (Prompt::MsgBox(modVBLM_RTR::GetText(TextId::WarningYouAreNotOnline) + CrLf + modVBLM_RTR::GetText(TextId::ContinueAnyway), Mb::YesNo)
                   != Mb::Yes) {
            return;
        }
        QString sFile = vFile;
        if (sFile.isNull()) {
            const QString start = saveFile.isEmpty() ? saveDir : withSlash(saveDir) + saveFile;
            sFile = Prompt::GetSaveTextFileName(modVBLM_RTR::GetText(TextId::SaveParameterFileAs), start);
            if (sFile.isEmpty())
                return;
            saveFile = QFileInfo(sFile).fileName();
            saveDir = QFileInfo(sFile).absolutePath();
        } else {
            saveFile = sFile;
        }
        if (sFile.isEmpty())
            return;

        Prompt::get().SetWaitCursor(true);
        // A value the drive did not give is left out: loading the file later
        // would write it into a drive as if it were one. A file without a
        // parameter still loads, and the drive keeps its own value; the
        // parameters left out are named on a comment line, which readers skip.
        QString lines;
        QStringList unread;
        if (gParamSet) {
            const ParamCollection &params = gParamSet->colParams();
            for (int i = 0; i < params.count(); ++i) {
                const clsParamTag &par = *params.at(i);
                if (isMaintNumber(par.iParNum()) && !gMaintMode)
                    continue;
                if (!par.fValueRead()) {
                    unread << QStringLiteral("P") + QString::number(par.iParNum());
                    continue;
                }
                lines += QString::number(par.iParNum()) + QLatin1Char('\t') + QString::number(par.iValue())
                    + QLatin1Char('\t') + par.sDescription() + CrLf;
            }
        }
        const QString unreadList = unread.join(QStringLiteral(", "));
        QString text = modVBLM_RTR::GetText(TextId::ParameterListCreated) + GeneralDateText(QDateTime::currentDateTime()) + CrLf + CrLf;
        if (!unread.isEmpty())
            text += modVBLM_RTR::GetText(TextId::NotReadFromTheDriveSo) + unreadList + CrLf + CrLf;
        text += modVBLM_RTR::GetText(TextId::NumberValueDescription) + CrLf + CrLf + lines;
        WholeFile::WriteOrRaise(sFile, AnsiText::toAnsi(text));
        Prompt::get().SetWaitCursor(false);
        if (!unread.isEmpty())
            Prompt::MsgBox(modVBLM_RTR::GetText(TextId::TheseParametersWereNotReadFrom) + unreadList, Mb::OKOnly | Mb::Exclamation);
    } catch (...) {
        Prompt::get().SetWaitCursor(false);
        modDUtil::ShowError(QStringLiteral("WriteTextFile"));
    }
}

} // namespace modFile
