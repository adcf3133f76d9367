#include "params/clsParamSet.h"

#include "comm/clsRS232.h"
#include "comm/DriveObject.h"
#include "comm/modMain.h"
#include "comm/ValueRouter.h"
#include "params/modParamSet.h"
#include "params/ParamWindows.h"
#include "params/ParIniReader.h"
#include "platform/AnsiText.h"
#include "platform/RuntimeError.h"
#include "resources/P997Values.h"
#include "services/globals.h"
#include "services/modDUtil.h"
#include "services/modVBLM_RTR.h"
#include "services/PromptService.h"

#include <QCoreApplication>
#include <QFile>

#include <algorithm>
#include <exception>

std::unique_ptr<clsParamSet> gParamSet;

clsParamSet &ParamSet()
{
    if (!gParamSet)
        throw RuntimeError(ErrNo::ObjectRequired, platformErrorText(ErrNo::ObjectRequired));
    return *gParamSet;
}

namespace {
// A set number has three digits in the file name; the drive's sets are 0-999.
constexpr int32_t kMaxSetNo = 999;
}

bool clsParamSet::ReadParIniFile(int32_t iParSetNo)
{
    if (iParSetNo == m_iLastSetNo) {
        // Taken again for a drive: the values it holds may be another
        // drive's, so none counts as read until the drive gives it, and the
        // windows that show one say so (an upload ended early refreshes
        // none of them).
        LoseAllValues();
        return true;
    }
    m_iLastSetNo = -1;
    bool loaded = false;
    try {
        ParamWindows::instance().ShowProgress(1, modVBLM_RTR::GetText(TextId::LoadingParameterSet) + QString::number(iParSetNo) + QStringLiteral("..."));
        modDUtil::DoEvents();
        const QString path = IniFile(iParSetNo);
        if (!path.isEmpty()) {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                throw RuntimeError(ErrNo::PermissionDenied, file.errorString());
            const QByteArray bytes = file.readAll();
            if (file.error() != QFileDevice::NoError)
                throw RuntimeError(ErrNo::DeviceIO, file.errorString());
            file.close();
            const QList<QByteArray> lines = ParIniReader::SplitLines(bytes);
            const bool accepted =
                CheckSumOk(lines, path)
                || Prompt::MsgBox(modVBLM_RTR::GetText(TextId::WrongCheckSumFileCorrupted) + QStringLiteral("\r\n") + modVBLM_RTR::GetText(TextId::ContinueAnyway),
                                  Mb::YesNo | Mb::DefaultButton2)
                       == Mb::Yes;
            if (accepted) {
                ParamWindows::instance().ShowProgress(20);
                // The three general values are not part of every file: a file
                // without one keeps the value of the set loaded before.
                ParDescription desc;
                desc.sFamily = m_sFamily;
                desc.iParSetNo = m_iParSetNo;
                desc.iVersion = m_iVersion;
                ParIniReader reader(lines, desc);
                ParamWindows::instance().ShowProgress(40);
                reader.ReadSections();
                ParamWindows::instance().ShowProgress(90);
                reader.AssemblePrintTitles();
                // A window that shows a value of the set before (the
                // Read/Write window, a remote screen's field) shows no value
                // the drive is known to hold any more: the new set's are
                // not read, and a parameter the new set does not describe
                // has no value the new drive gave.
                QVector<int16_t> held;
                for (int i = 0; i < m_colParams.count(); ++i) {
                    if (m_colParams.at(i)->fValueRead())
                        held.append(m_colParams.at(i)->iObjIdx());
                }
                TakeOver(std::move(desc));
                setLanguage(m_iLanguage);
                for (const int16_t object : held)
                    ParamWindows::instance().ParamValueLost(object);
                ParamWindows::instance().ShowProgress(100);
                m_iLastSetNo = iParSetNo;
                loaded = true;
            }
        }
    } catch (const std::exception &) {
        modDUtil::ShowError(QStringLiteral("ReadParIniFile"));
    }
    ParamWindows::instance().ShowProgress(-1);
    // The set of a drive of another set could not be taken: the set before
    // stays, but the values it holds are the drive before's, none of the
    // drive now asked for. An Apply of a window filled with them would write
    // them into that drive.
    if (!loaded)
        LoseAllValues();
    return loaded;
}

void clsParamSet::LoseAllValues()
{
    for (int i = 0; i < m_colParams.count(); ++i) {
        if (m_colParams.at(i)->fValueRead())
            LoseValue(*m_colParams.at(i));
    }
}

QString clsParamSet::IniFile(int32_t iParSetNo) const
{
    // A number that does not fit three digits names no file of the program:
    // cutting it to three would load another set's description.
    const bool fits = iParSetNo >= 0 && iParSetNo <= kMaxSetNo;
    const QString number = fits ? QStringLiteral("%1").arg(iParSetNo, 3, 10, QLatin1Char('0'))
                                : QString::number(iParSetNo);
    const QString path =
        QCoreApplication::applicationDirPath() + QStringLiteral("/QLPar") + number + QStringLiteral(".ini");
    if (!fits || !modDUtil::FileExists(path)) {
        Prompt::MsgBox(path + modVBLM_RTR::GetText(TextId::NotFound), Mb::OKOnly);
        return QString();
    }
    return path;
}

bool clsParamSet::CheckSumOk(const QList<QByteArray> &lines, const QString &path) const
{
    try {
        uint8_t sum = 0;
        qsizetype i = 0;
        for (; i < lines.size(); ++i) {
            if (modDUtil::Trim(AnsiText::fromAnsi(lines.at(i))).toUpper() == QLatin1String("[CHECKSUM]"))
                break;
            for (const char byte : lines.at(i))
                sum ^= static_cast<uint8_t>(byte);
        }
        if (i + 1 >= lines.size())
            modDUtil::RaiseError(QStringLiteral("Input past end of file"));
        const QString checkLine = AnsiText::fromAnsi(lines.at(i + 1));
        const QString tag = QStringLiteral("CHECKSUM=");
        const qsizetype at = checkLine.indexOf(tag, 0, Qt::CaseInsensitive);
        if (at < 0)
            return false;
        if (modParamSet::ParseInteger(checkLine.mid(at + tag.size()), INT16_MIN, INT16_MAX) == sum)
            return true;
        return Prompt::MsgBox(modVBLM_RTR::GetText(TextId::WrongChecksumIn) + path + QStringLiteral("\r\n") + modVBLM_RTR::GetText(TextId::ThisMayCauseSeriousErrorsTry),
                              Mb::YesNo | Mb::Exclamation)
               == Mb::Yes;
    } catch (const std::exception &) {
        return modDUtil::ShowError(QStringLiteral("CheckSumOk"), QStringLiteral("Try to continue?")) == Mb::OK;
    }
}

void clsParamSet::TakeOver(ParDescription &&desc)
{
    m_sFamily = desc.sFamily;
    m_iParSetNo = desc.iParSetNo;
    m_iVersion = desc.iVersion;
    m_colParams = std::move(desc.colParams);
    m_colLanguages = std::move(desc.colLanguages);
    m_colDeviceTypes = std::move(desc.colDeviceTypes);
    m_colDescrByLang = std::move(desc.colDescrByLang);
    m_colFuncSetsByLang = std::move(desc.colFuncSetsByLang);
    m_colInscrSetsByLang = std::move(desc.colInscrSetsByLang);
    m_colRecSelByLang = std::move(desc.colRecSelByLang);
    m_colPrintTitlesByLang = std::move(desc.colPrintTitlesByLang);
}

void clsParamSet::setLanguage(int16_t iNewValue)
{
    const QString lang = QString::number(iNewValue);
    const KeyedCollection<QString> *descriptions = m_colDescrByLang.find(lang);
    for (int i = 0; i < m_colParams.count(); ++i) {
        clsParamTag &param = *m_colParams.at(i);
        const QString *text = descriptions ? descriptions->find(QString::number(param.iParNum())) : nullptr;
        if (text)
            param.setSDescription(*text);
        else if (param.sDescription().isEmpty())
            param.setSDescription(modVBLM_RTR::GetText(TextId::Parameter) + QString::number(param.iParNum()));
    }
    if (const FunctionSets *sets = m_colFuncSetsByLang.find(lang))
        m_colFunctionSets = *sets;
    else
        Prompt::MsgBox(modVBLM_RTR::GetText(TextId::NoFunctionSetsAviable), Mb::OKOnly);
    if (const auto *sources = m_colRecSelByLang.find(lang))
        m_colRecSelStrings = *sources;
    else
        Prompt::MsgBox(modVBLM_RTR::GetText(TextId::NoRecorderSelectStringsAviable), Mb::OKOnly);
    if (const auto *titles = m_colPrintTitlesByLang.find(lang))
        m_colPrintTitles = *titles;
    else
        Prompt::MsgBox(modVBLM_RTR::GetText(TextId::NoPrintTitlesAviable), Mb::OKOnly);
    m_iLanguage = iNewValue;
}

QString clsParamSet::FunctionTerm(int32_t iObjIdx, int32_t iFunctionEntry) const
{
    const QString plain = QString::number(iFunctionEntry);
    const auto *param = m_colParams.find(QString::number(iObjIdx));
    if (!param)
        return plain;
    const FunctionSet *set = m_colFunctionSets.find(QString::number((*param)->iFuncSet()));
    if (!set)
        return plain;
    const QString *text = set->find(plain);
    return text ? *text : plain;
}

QString clsParamSet::FormatedParamValue(int32_t iObjIdx) const
{
    const auto *found = m_colParams.find(QString::number(iObjIdx));
    if (!found)
        return QStringLiteral("###");
    const clsParamTag &param = **found;
    if (!param.fValueRead())
        return modVBLM_RTR::GetText(TextId::NotRead);
    try {
        if (param.iFuncSet() != -1)
            return FunctionTerm(iObjIdx, param.iValue());
        const float real = static_cast<float>(param.iValue()) * modParamSet::Pow10Neg(param.iDigits());
        return modParamSet::FormatNumber(real, modParamSet::DigitsFormat(param.iDigits())) + param.sUnit();
    } catch (const std::exception &) {
        return QStringLiteral("[0x") + QString::number(static_cast<uint16_t>(param.iValue()), 16).toUpper()
               + QStringLiteral("]");
    }
}

void clsParamSet::setDeviceType(int32_t vNewValue)
{
    try {
        const QString digits = QStringLiteral("%1").arg(qAbs(static_cast<int64_t>(vNewValue)), 4, 10, QLatin1Char('0'));
        m_sDeviceCode = vNewValue < 0 ? QStringLiteral("-") + digits : digits;
        for (int i = 0; i < m_colParams.count(); ++i) {
            clsParamTag &param = *m_colParams.at(i);
            if (const clsValKeyTag *entry = param.colDevDepInitVals().find(m_sDeviceCode))
                param.setIInitValue(static_cast<int16_t>(entry->Value().toInt()));
        }
    } catch (const std::exception &) {
        modDUtil::ShowError(QStringLiteral("LetDeviceType"));
    }
}

void clsParamSet::InitializeValues()
{
    for (int i = 0; i < m_colParams.count(); ++i)
        m_colParams.at(i)->setIValue(m_colParams.at(i)->iInitValue());
}

clsParamSet::ReadBackFound clsParamSet::ReadBack(int16_t iObjIdx, int16_t iSubIdx, int32_t written, int16_t length,
                                                 const Caller &by)
{
    int32_t value = 0;
    int16_t read = 0;
    if (gRS232 && gRS232->ReadValue(iObjIdx, iSubIdx, value, read, true, by) && read > 0) {
        // Compared in the write's bytes: a parameter reads back signed.
        const uint32_t mask = length >= 4 ? 0xFFFFFFFFu : (uint32_t(1) << (8 * std::max<int16_t>(length, 0))) - 1;
        return (uint32_t(value) & mask) == (uint32_t(written) & mask) ? ReadBackFound::Written : ReadBackFound::Other;
    }
    ValueInDoubt(iObjIdx, iSubIdx);
    return ReadBackFound::Nothing;
}

void clsParamSet::ValueInDoubt(int16_t iObjIdx, int16_t iSubIdx)
{
    if (iSubIdx != 0)
        return;
    if (const std::shared_ptr<clsParamTag> *param = m_colParams.find(QString::number(iObjIdx)))
        LoseValue(**param);
}

void clsParamSet::LoseValue(clsParamTag &param)
{
    param.setFValueRead(false);
    ParamWindows::instance().ParamValueLost(param.iObjIdx());
}

bool WriteOrReadBack(int16_t iObjIdx, int16_t iSubIdx, int32_t value, int16_t length, bool vQuiet, bool *readBackDue,
                     const Caller &by)
{
    if (!gRS232)
        return false;
    // Asked now: a command given during the OFF test's pause comes after it.
    const Caller asked = by.AskedBy(gRS232->objTLComm().Commands());
    // Asked as a write that tells asks; the failure is told below, once the
    // read-back has said what the drive holds.
    if (!vQuiet && !gRS232->MayWriteNow(iObjIdx))
        return false;
    return WriteOrReadBackAsked(iObjIdx, iSubIdx, value, length, vQuiet, readBackDue, asked);
}

bool WriteOrReadBackAsked(int16_t iObjIdx, int16_t iSubIdx, int32_t value, int16_t length, bool vQuiet,
                          bool *readBackDue, const Caller &by)
{
    if (!gRS232)
        return false;
    const Caller asked = by.AskedBy(gRS232->objTLComm().Commands());
    CallResult result;
    bool unanswered = false;
    if (gRS232->WriteValue(iObjIdx, iSubIdx, value, length, true, &unanswered, asked, &result))
        return true;
    if (unanswered && readBackDue != nullptr) {
        // The drive holds the value written or the one before: until the
        // passes end and it is asked, neither is known to be its own, and a
        // file saved or printed meanwhile must not take the one held.
        *readBackDue = true;
        if (gParamSet)
            gParamSet->ValueInDoubt(iObjIdx, iSubIdx);
        return false;
    }
    if (unanswered && gParamSet) {
        switch (gParamSet->ReadBack(iObjIdx, iSubIdx, value, length, asked)) {
        case clsParamSet::ReadBackFound::Written:
            return true;
        case clsParamSet::ReadBackFound::Other:
            result.ending = CallResult::Ending::Refused;
            break;
        case clsParamSet::ReadBackFound::Nothing:
            break;
        }
    }
    if (!vQuiet)
        gRS232->TellWriteFailed(iObjIdx, iSubIdx, value, length, asked, result);
    return false;
}

QString FailedToSetText(const QStringList &failed, const QStringList &unconfirmed)
{
    const QString crLf = QStringLiteral("\r\n");
    const QString head = modVBLM_RTR::GetText(TextId::FailedToSet);
    const QString separator = QStringLiteral(", ");
    QString text;
    if (!failed.isEmpty())
        text = head + failed.join(separator);
    if (!unconfirmed.isEmpty()) {
        if (!text.isEmpty())
            text += crLf;
        text += head + unconfirmed.join(separator) + crLf + modVBLM_RTR::GetText(TextId::TheDriveDidNotAnswer);
    }
    return text;
}

bool clsParamSet::TellCommPending()
{
    if (!gRS232 || !gRS232->CommPending())
        return false;
    Prompt::MsgBox(modVBLM_RTR::GetText(TextId::CommunicationPending) + QStringLiteral("\r\n")
                       + modVBLM_RTR::GetText(TextId::PleaseStopCommunicationFirst),
                   Mb::OKOnly);
    return true;
}

bool clsParamSet::UpLoad()
{
    if (!gRS232 || !gRS232->CommOn())
        return false;
    const QString crLf = QStringLiteral("\r\n");

    // A link that closed meanwhile (its serial device vanished, or the user
    // stopped communication) has been told of once: every further read
    // would fail, so the upload ends without a question per parameter.
    const auto linkClosed = [] { return !CommObject().CommOn(); };

    // An answer without data bytes names no set: it is not read.
    int32_t setNo = 0;
    if (!CommObject().ReadGivenValue(DriveObject::DeviceType, 0, setNo)
        && (linkClosed() || Prompt::MsgBox(modVBLM_RTR::GetText(TextId::CanNotReadParameterSetNumber), Mb::OKCancel | Mb::DefaultButton2) != Mb::OK))
        return false;
    if (setNo != m_iParSetNo
        && Prompt::MsgBox(modVBLM_RTR::GetText(TextId::DriveHasOtherParameterSetThan), Mb::OKCancel | Mb::DefaultButton2) != Mb::OK)
        return false;

    const bool suspendedBefore = gSuspendUpdates;
    gSuspendUpdates = true;
    CommObject().DoPolling(false);

    const auto readAll = [&]() -> bool {
        if (!CommObject().WriteValue(DriveObject::MaintenanceRegister, 0, P997Values::InternalValues, 2, true)
            && (linkClosed()
                || Prompt::MsgBox(modVBLM_RTR::GetText(TextId::UnableToAccessInternalValuesErrors), Mb::OKCancel | Mb::DefaultButton2) != Mb::OK))
            return false;
        ParamWindows::instance().ShowProgress(0, modVBLM_RTR::GetText(TextId::ReadingAllParameters));
        // The collection is counted again after every read: the user may
        // load another description while the drive is being waited for.
        for (int i = 0; i < m_colParams.count(); ++i) {
            // Held: a description loaded during the wait replaces the records.
            const std::shared_ptr<clsParamTag> held = m_colParams.at(i);
            clsParamTag &param = *held;
            int32_t value = 0;
            int16_t valueLength = 0;
            const bool read = CommObject().ReadValue(param.iObjIdx(), 0, value, valueLength, true);
            // A value the drive did not give is no longer taken for its own,
            // nor shown as such by a window the upload will not refresh. An
            // answer without data bytes gives none either, but it is an
            // answer: the upload goes on without asking.
            const bool given = read && valueLength > 0;
            if (!given && param.fValueRead())
                LoseValue(param);
            // The router took a value given as it arrived, and what the
            // drive gave or took of it after that, during this read's wait
            // (a user's Set Mode writes P22): the record holds the newest.
            const bool routed = given && ValueRouter::instance() != nullptr && DriveObject::HeldInRecords(param.iObjIdx());
            if (!routed) {
                param.setFValueRead(given);
                if (given)
                    param.setIValue(modMain::LongToSigned16(value));
            }
            if (!read
                && (linkClosed()
                    || Prompt::MsgBox(modVBLM_RTR::GetText(TextId::CanNotReadP) + QString::number(param.iParNum()) + crLf
                                          + modVBLM_RTR::GetText(TextId::ContinueUploading),
                                      Mb::OKCancel)
                           != Mb::OK))
                return false;
            ParamWindows::instance().ShowProgress(
                static_cast<int>(modDUtil::RoundHalfEven((i + 1) * 100.0 / m_colParams.count())));
        }
        return true;
    };

    // A run-time error leaves the program as a Cancel does: updates and
    // polling as before and the internal values closed. The error itself
    // goes on to the caller's report.
    bool result = false;
    std::exception_ptr error;
    try {
        result = readAll();
    } catch (...) {
        error = std::current_exception();
    }
    gSuspendUpdates = suspendedBefore;
    try {
        // The drive's internal values are closed again whatever ended the
        // upload; this write goes out even when the program is ending.
        if (!gMaintMode)
            CommObject().WriteValue(DriveObject::MaintenanceRegister, 0, P997Values::Off, 2, true, nullptr, Caller::Closing());
        // An upload ended early has read values too, and values written or
        // read elsewhere meanwhile reached the set only, whether or not it
        // read any: a window showing one from before would write it back
        // over what the drive holds.
        if (result || !gTerminating)
            ParamWindows::instance().UpdateAllWindows();
    } catch (...) {
        if (!error)
            error = std::current_exception();
    }
    if (gRS232)
        gRS232->DoPolling(true);
    ParamWindows::instance().ShowProgress(-1);
    if (error)
        std::rethrow_exception(error);
    return result;
}

const std::shared_ptr<clsParamTag> &clsParamSet::Param(int32_t Number) const
{
    return m_colParams.item(QString::number(Number));
}
