#include "comm/clsRS232.h"

#include "comm/clsPollObj.h"
#include "comm/CommAbortCode.h"
#include "comm/CommIndicator.h"
#include "comm/CommWindows.h"
#include "comm/DriveObject.h"
#include "comm/modCANobjects.h"
#include "comm/modMain.h"
#include "comm/modParamSet.h"
#include "comm/ParamLookup.h"
#include "comm/ValueRouter.h"
#include "platform/RuntimeError.h"
#include "services/globals.h"
#include "services/modDUtil.h"
#include "services/modVBLM_RTR.h"
#include "services/PromptService.h"

#include <QColor>

#include <algorithm>
#include <utility>

std::shared_ptr<clsRS232> gRS232;

clsRS232 &CommObject()
{
    return *HeldCommObject();
}

std::shared_ptr<clsRS232> HeldCommObject()
{
    if (!gRS232)
        throw RuntimeError(ErrNo::ObjectRequired, platformErrorText(ErrNo::ObjectRequired));
    return gRS232;
}

namespace {

constexpr int16_t SdoRead = 1;

const QString CrLf = QStringLiteral("\r\n");

QString Hex(uint32_t value, int digits)
{
    return QString::number(value, 16).toUpper().rightJustified(digits, QLatin1Char('0'));
}

bool IsParameterText(int16_t object)
{
    return object >= 0x2000 && object <= 0x2500;
}

// A value fits n bytes when it is their signed or their unsigned reading.
bool FitsLength(int32_t value, int16_t length)
{
    if (length < 0 || length > 4)
        return false;
    if (length == 4)
        return true;
    const int64_t bits = 8 * length;
    const int64_t lowest = length == 0 ? 0 : -(int64_t(1) << (bits - 1));
    const int64_t highest = (int64_t(1) << bits) - 1;
    return value >= lowest && value <= highest;
}

// Looking the parameter up may fail in any way (nothing loaded, no such
// parameter): the object then counts as no OFF parameter.
bool IsOffParameter(int16_t object)
{
    try {
        return ParamLookup::instance().IsOffParam(object);
    } catch (...) {
        return false;
    }
}

// Hands a value to the value router, when one is installed.
void Route(int16_t object, int16_t subIndex, int32_t &value, bool force)
{
    if (ValueRouter *router = ValueRouter::instance())
        router->UpdateObject(object, subIndex, value, force);
}

// A value of the drive, in the signed reading of a parameter, to the router.
void RouteSigned(int16_t object, int16_t subIndex, int32_t value)
{
    modMain::SignParamValue(value, object);
    Route(object, subIndex, value, false);
}

// An answer without data bytes, or a write in doubt, to the router: the
// program knows no value of the drive's, and 0 (or the value held before)
// would be taken for one.
void RouteNoValue(int16_t object, int16_t subIndex)
{
    if (ValueRouter *router = ValueRouter::instance())
        router->ValueNotGiven(object, subIndex);
}

// A write the drive took, or may have taken, to the router.
void RouteWritten(int16_t object, int16_t subIndex, int32_t value)
{
    ValueRouter *router = ValueRouter::instance();
    if (router == nullptr)
        return;
    router->ValueWritten(object, subIndex, value);
    // The mode asked for changes the mode the drive runs: the one held is no
    // longer known to be the drive's until a read gives it again, and a start
    // must not enable a drive by it.
    if (object == DriveObject::ModesOfOperation && subIndex == 0)
        router->ValueNotGiven(DriveObject::ModesOfOperationDisplay, 0);
}

// Error codes on for one engine call: a failure then says why.
class ErrorCodesOn {
public:
    explicit ErrorCodesOn(clsTLComm &engine) : m_engine(engine), m_before(engine.ErrorCodeEnabled())
    {
        engine.setErrorCodeEnabled(true);
    }
    ~ErrorCodesOn() { m_engine.setErrorCodeEnabled(m_before); }
    ErrorCodesOn(const ErrorCodesOn &) = delete;
    ErrorCodesOn &operator=(const ErrorCodesOn &) = delete;

private:
    clsTLComm &m_engine;
    const bool m_before;
};

void CheckObjectIndex(int16_t object)
{
    if (object < 0x1000)
        modDUtil::RaiseError(modVBLM_RTR::GetText(TextId::Obj1000hex));
}

// "Failed to read P<n>", or the object form.
QString ReadFailureText(int16_t object, int16_t subIndex)
{
    return IsParameterText(object)
        ? modVBLM_RTR::GetText(TextId::FailedToReadP) + QString::number(object - 0x2000)
        : modVBLM_RTR::GetText(TextId::FailedToReadObject0x) + Hex(uint16_t(object), 4) + QLatin1Char('.')
            + Hex(uint16_t(subIndex), 1);
}

QString PollItemText(int16_t objIdx, int16_t subIdx)
{
    return Hex(uint16_t(objIdx), 4) + QLatin1Char('.') + QString::number(subIdx).rightJustified(2, QLatin1Char('0'));
}

} // namespace

clsRS232::clsRS232(clsTLComm::Controls controls)
    : m_objTLComm(std::make_unique<clsTLComm>(*this, std::move(controls)))
{
}

clsRS232::~clsRS232()
{
    gAbort = true;
    try {
        m_objTLComm.reset();
    } catch (...) {
        // A destructor must not throw; the engine is gone either way.
    }
}

void clsRS232::Event_CommSpeedChanged(int16_t TelegrPerSec)
{
    if (CommIndicator *indicator = CommIndicator::instance())
        indicator->SetCommStateText(QString::number(TelegrPerSec) + modVBLM_RTR::GetText(TextId::TelegramsS));
}

void clsRS232::Event_CommStateChanged(int16_t CommState)
{
    gCommState = CommState;
    CommIndicator *indicator = CommIndicator::instance();
    if (!indicator)
        return;
    switch (CommState) {
    case -1:
        indicator->SetCommLedColor(QColor(0, 255, 0));
        break;
    case 1:
        indicator->SetCommLedColor(QColor(255, 0, 0));
        break;
    case 0:
        indicator->SetCommLedColor(QColor(255, 0, 0));
        indicator->SetCommStateText(modVBLM_RTR::GetText(TextId::ValuesFrozzen));
        break;
    default:
        break;
    }
}

void clsRS232::Event_OnMessage(const QString &)
{
}

void clsRS232::Event_PollDataReceived(int16_t, const QByteArray &Data, int16_t Length, int32_t ID)
{
    try {
        const auto entry = gPollObjs.find(ID);
        if (entry == gPollObjs.end())
            return;
        // The router may drop the registry entry (a P999 fetch ends).
        const int16_t object = entry->second.iObjIdx;
        const int16_t subIndex = entry->second.iSubIdx;
        // An answer without data bytes (the engine passes a refusal so too)
        // gives no value: what was shown of it is no longer the drive's.
        if (Length <= 0) {
            RouteNoValue(object, subIndex);
            return;
        }
        const int n = std::min<int>(Length, Data.size());
        // More than a 32-bit value is no value of the object's either: the
        // one shown before is not kept for the drive's.
        if (n > 4) {
            RouteNoValue(object, subIndex);
            return;
        }
        uint32_t raw = 0;
        for (int i = 0; i < n; ++i)
            raw |= uint32_t(uint8_t(Data.at(i))) << (8 * i);
        int32_t value = static_cast<int32_t>(raw);
        Route(object, subIndex, value, true);
    } catch (...) {
        // Poll data that cannot be routed is dropped; the next poll brings the value again.
    }
}

void clsRS232::Event_PollingFailed(int16_t, int32_t ID)
{
    try {
        // No answer to every try of the entry: what was shown of it is no
        // longer known to be the drive's, as after an answer without data,
        // but the drive was not heard, so the entry stays for the next cycle.
        const auto entry = gPollObjs.find(ID);
        ValueRouter *router = ValueRouter::instance();
        if (entry != gPollObjs.end() && router != nullptr)
            router->ValueNotAnswered(entry->second.iObjIdx, entry->second.iSubIdx);
    } catch (...) {
        // The next poll brings the value again.
    }
}

void clsRS232::Event_DeviceLost(const QString &Device)
{
    try {
        if (CommWindows *windows = CommWindows::instance())
            windows->StopWatch();
        gOnline = false;
        gAbort = true;
        m_deviceLost = true;
        m_lostDevice = Device;
        Prompt::MsgBox(modVBLM_RTR::GetText(TextId::TheSerialDeviceIsNoLonger) + Device + CrLf + modVBLM_RTR::GetText(TextId::CommunicationStoppedStartItAgainWhen),
                       Mb::OKOnly | Mb::Exclamation);
    } catch (...) {
        modDUtil::ShowError(QStringLiteral("Event_DeviceLost"));
    }
}

void clsRS232::Event_TelegramReceived(int16_t, int16_t, int32_t, int16_t, const QByteArray &, int16_t,
                                      const QByteArray &, int16_t)
{
}

CallResult::LineFollow clsRS232::Event_WriteEnded(const clsTelegrDataV2 &request, bool /*answered*/)
{
    if (!DriveObject::MovesLine(request.ObjIdx, request.SubIndex))
        return {};
    const int32_t value =
        clsTLComm::StrToLong(request.SdoData, static_cast<int16_t>(std::min<qsizetype>(request.SdoData.size(), 4)));
    if (request.ObjIdx == uint16_t(DriveObject::NodeAddress)) {
        // The drive answers only at 1 to 127; another address was refused.
        if (value < 1 || value > 127 || value == gNodeAdr)
            return {};
        gNodeAdr = value;
    } else {
        // The drive keeps its line rate in P201; a code it does not know
        // (beyond 0 to 4) it refuses.
        if (value < 0 || value > 4 || value == modParamSet::BaudToCode(gBaudrate))
            return {};
        gBaudrate = modParamSet::CodeToBaud(static_cast<int16_t>(value));
        m_objTLComm->setBaudRate(gBaudrate);
    }
    // The link opens again where the drive listens now; everything that
    // waits for it stays, and the next telegram goes there.
    // Answered or not: a drive still at the old setting would have answered
    // one of the write's attempts there.
    CallResult::LineFollow follow{true, std::nullopt};
    try {
        m_objTLComm->Retune();
    } catch (const RuntimeError &error) {
        // The link stopped; the write's caller reports it once it has returned.
        follow.error = error;
    }
    return follow;
}

bool clsRS232::LineFollowed(int16_t Object, int16_t SubIndex, const CallResult &result)
{
    if (!result.line.followed)
        return false;
    if (result.line.error) {
        gOnline = false;
        modDUtil::ShowError(QStringLiteral("RunComm"), result.line.error->number(), result.line.error->text());
        return true;
    }
    gOnline = CommOn();
    if (CommIndicator *indicator = CommIndicator::instance())
        indicator->SetCaption();
    if (result.ending != CallResult::Ending::Answered) {
        // Only the drive tells whether it took the write: it is asked where
        // the program talks to it now, and while it gives no value the
        // value shows not read. A value it gives reaches the router as read.
        int32_t held = 0;
        int16_t length = 0;
        if (!ReadValue(Object, SubIndex, held, length, true))
            RouteNoValue(Object, SubIndex);
        const QString text = Object == DriveObject::BaudCode
            ? modVBLM_RTR::GetText(TextId::DriveDidNotAnswerBaudCode) + QString::number(gBaudrate)
                + modVBLM_RTR::GetText(TextId::BaudSuffix)
            : modVBLM_RTR::GetText(TextId::DriveDidNotAnswerNodeAddress) + QString::number(gNodeAdr) + QLatin1Char('.');
        Prompt::MsgBox(text, Mb::OKOnly | Mb::Exclamation);
    }
    return true;
}

bool clsRS232::ReadValue(int16_t Object, int16_t SubIndex, int32_t &Value, int16_t &Length, bool vQuiet,
                         const Caller &by, CallResult *result, const Shown &shown)
{
    // Released inside the wait (the program ends), the object stays until
    // this call has returned.
    const std::shared_ptr<clsRS232> keep = weak_from_this().lock();
    clsTLComm &engine = *m_objTLComm;
    // The value goes to the router when the drive gives it: a user's command
    // given while this call waited may change it before the call returns.
    const auto route = [Object, SubIndex, &shown](const clsTelegrDataV2 &answer) {
        const auto length = static_cast<int16_t>(answer.SdoData.size());
        if (length > 4)
            return;
        int32_t value = 0;
        if (length == 0) {
            RouteNoValue(Object, SubIndex);
        } else {
            value = clsTLComm::StrToLong(answer.SdoData, length);
            RouteSigned(Object, SubIndex, value);
        }
        if (shown) {
            modMain::SignParamValue(value, Object);
            shown(value, length);
        }
    };
    CallResult ended;
    bool read = false;
    {
        const ErrorCodesOn codes(engine);
        read = engine.ReadValue(static_cast<int16_t>(gNodeAdr), uint16_t(Object), SubIndex, Value, Length, by, route, &ended);
    }
    if (result)
        *result = ended;
    if (read) {
        modMain::SignParamValue(Value, Object);
        return true;
    }
    const bool takenBack = ended.code == CommAbortCode::TakenBack && ended.ending != CallResult::Ending::Refused;
    Value = 0;
    Length = 0;
    if (m_deviceLost) {
        // A read carries nothing out: the command's own failure is told as
        // one that did not reach the drive.
        TellUnreachedCommand(by, CallResult());
    } else if (!vQuiet && !takenBack && !Overtaken(by)) {
        Prompt::MsgBox(ReadFailureText(Object, SubIndex), Mb::OKOnly);
    }
    return false;
}

bool clsRS232::ReadGivenValue(int16_t Object, int16_t SubIndex, int32_t &Value, bool vQuiet, const Caller &by)
{
    int16_t length = 0;
    if (!ReadValue(Object, SubIndex, Value, length, vQuiet, by))
        return false;
    if (length > 0)
        return true;
    if (!vQuiet && !Overtaken(by))
        Prompt::MsgBox(ReadFailureText(Object, SubIndex), Mb::OKOnly);
    return false;
}

bool clsRS232::WriteValue(int16_t Object, int16_t SubIndex, int32_t Value, int16_t Length, bool vQuiet,
                          bool *unanswered, const Caller &by, CallResult *result, const Shown &shown)
{
    const std::shared_ptr<clsRS232> keep = weak_from_this().lock();
    CheckObjectIndex(Object);
    if (unanswered != nullptr)
        *unanswered = false;
    // Asked now: a command given during the OFF test's pause comes after it.
    const Caller asked = by.AskedBy(m_objTLComm->Commands());
    bool ok = false;
    CallResult ended;
    // The drive may have taken a write whose answer was lost: a value held
    // for the object is no longer known to be the drive's. A caller that asks
    // whether it went unanswered reads it back (or tells so) itself. Learnt
    // before the failure is told: the program runs on under the message
    // (polls, timers, the windows that show the value), and none of it may
    // take the value held from before for the drive's meanwhile.
    bool doubtRouted = false;
    const auto routeDoubt = [&] {
        if (std::exchange(doubtRouted, true))
            return;
        const bool inDoubt = !ok && ended.ending == CallResult::Ending::Unanswered;
        if (inDoubt)
            RouteWritten(Object, SubIndex, Value);
        if (unanswered != nullptr)
            *unanswered = inDoubt;
        else if (inDoubt)
            RouteNoValue(Object, SubIndex);
    };
    try {
        if (FitsLength(Value, Length)) {
            if (!vQuiet && !MayWriteNow(Object))
                return false;
            ok = WriteToDrive(Object, SubIndex, Value, Length, asked, ended, shown);
        }
        if (ok)
            modMain::SignParamValue(Value, Object);
        // A new node address or baud rate the drive may have taken has been
        // followed already: the program talks to the drive there now.
        if (LineFollowed(Object, SubIndex, ended))
            ok = true;
        routeDoubt();
        // A lost device is told to a user's command even when it asked quietly.
        if (!ok && (!vQuiet || m_deviceLost))
            TellWriteFailed(Object, SubIndex, Value, Length, asked, ended);
    } catch (...) {
        routeDoubt();
        modDUtil::ShowError(QStringLiteral("WriteValue"));
    }
    if (result)
        *result = ended;
    return ok;
}

bool clsRS232::MayWriteNow(int16_t Object) const
{
    if (!IsOffParameter(Object) || modMain::IsOff())
        return true;
    const QString question = modVBLM_RTR::GetText(TextId::Parameter) + QString::number(Object - 0x2000)
        + modVBLM_RTR::GetText(TextId::CanOnlyBeWrittenInOFF) + CrLf + modVBLM_RTR::GetText(TextId::PleaseSTOPTheDrive);
    return Prompt::MsgBox(question, Mb::OKCancel | Mb::DefaultButton2) == Mb::OK;
}

void clsRS232::TellWriteFailed(int16_t Object, int16_t SubIndex, int32_t Value, int16_t Length, const Caller &by,
                               const CallResult &result)
{
    if (m_deviceLost) {
        TellUnreachedCommand(by, result);
        return;
    }
    // A call of a start cancelled since, and a command's write that the
    // user's next command superseded, are nothing to tell: what the user
    // asked last is what counts.
    if (result.code == CommAbortCode::TakenBack || Overtaken(by))
        return;
    QString text = WriteFailureText(Object, SubIndex, Value, Length);
    if (result.byCommand) {
        text += CrLf + modVBLM_RTR::GetText(result.ending == CallResult::Ending::NotSent ? TextId::NotSentYourCommandCameFirst
                                                                                         : TextId::NotConfirmedBeforeYourCommand);
    } else if (result.ending == CallResult::Ending::Unanswered) {
        // The drive may have carried it out: a plain failure would say it did not.
        text += CrLf + modVBLM_RTR::GetText(TextId::TheDriveDidNotAnswer);
    }
    Prompt::MsgBox(text, Mb::OKOnly);
}

// A failure that went out without an answer surely its own may have been
// carried out (result.ending Unanswered); refusals before sending, an
// abort-code answer from the drive, a write a user's command kept from going
// out and a stopped link do not count.
bool clsRS232::WriteToDrive(int16_t Object, int16_t SubIndex, int32_t Value, int16_t Length, const Caller &by,
                            CallResult &result, const Shown &shown)
{
    clsTLComm &engine = *m_objTLComm;
    int32_t value = Value;
    int16_t length = Length;
    // The value goes to the router when the drive takes it: a user's
    // command given while this call waited may change it before the call
    // returns.
    const auto route = [Object, SubIndex, Value, Length, &shown](const clsTelegrDataV2 &) {
        RouteWritten(Object, SubIndex, Value);
        RouteSigned(Object, SubIndex, Value);
        if (shown) {
            int32_t value = Value;
            modMain::SignParamValue(value, Object);
            shown(value, Length);
        }
    };
    const ErrorCodesOn codes(engine);
    return engine.WriteValue(static_cast<int16_t>(gNodeAdr), uint16_t(Object), SubIndex, value, length, by, route, &result);
}

QString clsRS232::WriteFailureText(int16_t Object, int16_t SubIndex, int32_t Value, int16_t Length)
{
    if (IsParameterText(Object)) {
        return modVBLM_RTR::GetText(TextId::FailedToWriteP) + QString::number(Object - 0x2000) + modVBLM_RTR::GetText(TextId::WriteTo)
            + QString::number(Value);
    }
    const uint32_t shown = FitsLength(Value, Length) && Length < 4
        ? uint32_t(Value) & ((uint32_t(1) << (8 * Length)) - 1)
        : uint32_t(Value);
    return modVBLM_RTR::GetText(TextId::FailedToWriteObject) + Hex(uint16_t(Object), 4)
        + (SubIndex == 0 ? QString() : Hex(uint16_t(SubIndex), 2)) + QLatin1Char('h') + modVBLM_RTR::GetText(TextId::WriteTo)
        + Hex(shown, 2 * std::max<int>(Length, 0)) + QLatin1Char('h');
}

uint32_t clsRS232::BeginCommand()
{
    return m_objTLComm->BeginCommand();
}

bool clsRS232::Overtaken(const Caller &by) const
{
    const clsTLComm &engine = *m_objTLComm;
    return (by.kind == Caller::Kind::Command && by.stamp < engine.Commands()) || engine.Starts().Cancelled(by);
}

void clsRS232::TellUnreachedCommand(const Caller &by, const CallResult &result)
{
    // The user asked the drive for something that did not happen, or may
    // not have: that is told even while the lost device keeps everything
    // else quiet. A request that went out before the device vanished may
    // have reached the drive.
    if (by.kind != Caller::Kind::Command || m_commandToldUnreached == by.stamp || Overtaken(by))
        return;
    m_commandToldUnreached = by.stamp;
    const int32_t first = result.ending == CallResult::Ending::Unanswered ? TextId::TheDriveDidNotAnswerTheCommand
                                                                         : TextId::TheCommandDidNotReachThe;
    Prompt::MsgBox(modVBLM_RTR::GetText(first) + CrLf + modVBLM_RTR::GetText(TextId::TheSerialDeviceIsNoLonger) + m_lostDevice + CrLf
                       + modVBLM_RTR::GetText(TextId::CommunicationStoppedStartItAgainWhen),
                   Mb::OKOnly | Mb::Exclamation);
}

bool clsRS232::RunComm(bool fOn)
{
    // The stop lets events run: a File > Exit taken up there releases the
    // object, which stays until this call has returned.
    const std::shared_ptr<clsRS232> keep = weak_from_this().lock();
    clsTLComm &engine = *m_objTLComm;
    if (fOn) {
        try {
            gAbort = false;
            m_deviceLost = false;
            engine.setCommPort(static_cast<int16_t>(gCommPort));
            engine.setBaudRate(gBaudrate);
            engine.setLevel(1);
            if (CommIndicator *indicator = CommIndicator::instance())
                indicator->SetCaption();
            DoPolling(true);
            return true;
        } catch (...) {
            modDUtil::ShowError(QStringLiteral("RunComm"));
            return false;
        }
    }
    try {
        // A start the link's end cuts short may have started the drive: it
        // gets the program's own Stop while the link still reaches it.
        if (CommOn())
            modCANobjects::CancelStarts(true);
        if (CommWindows *windows = CommWindows::instance())
            windows->StopWatch();
        gOnline = false;
        gAbort = true;
        // The passes under way end with the link, also where it is started
        // again (which clears the abort flag) before they looked.
        engine.CancelPasses();
        if (ValueRouter *router = ValueRouter::instance())
            router->LinkStopped();
        DoPolling(false);
        modDUtil::DoEvents();
        engine.Cancel();
        modDUtil::DoEvents();
        engine.setLevel(0);
        modDUtil::DoEvents();
        return true;
    } catch (...) {
        return false;
    }
}

void clsRS232::DoPolling(bool fOn)
{
    m_objTLComm->setPollInterval(fOn ? gPollInterval : -1);
}

void clsRS232::AddPollObj(int16_t iObjIdx, int16_t iSubIdx)
{
    CheckObjectIndex(iObjIdx);
    const auto entry = FindPollObj(iObjIdx, iSubIdx);
    if (entry != gPollObjs.end()) {
        ++entry->second.iInstance;
        return;
    }
    int32_t id = 0;
    if (m_objTLComm->AddPollItem(static_cast<int16_t>(gNodeAdr), SdoRead, uint16_t(iObjIdx), iSubIdx, &id)) {
        clsPollObj pollObj;
        pollObj.iObjIdx = iObjIdx;
        pollObj.iSubIdx = iSubIdx;
        pollObj.iID = id;
        pollObj.iInstance = 1;
        gPollObjs[id] = pollObj;
    } else {
        Prompt::MsgBox(modVBLM_RTR::GetText(TextId::FailedToAddPollItem0x) + PollItemText(iObjIdx, iSubIdx), Mb::OKOnly);
    }
}

void clsRS232::RemovePollObj(int16_t iObject, int16_t iIndex)
{
    if (iObject == -1 && iIndex == -1) {
        m_objTLComm->RemovePollItem(0, 0);
        gPollObjs.clear();
        return;
    }
    CheckObjectIndex(iObject);
    const auto entry = FindPollObj(iObject, iIndex);
    if (entry != gPollObjs.end()) {
        if (--entry->second.iInstance >= 1)
            return;
        entry->second.iInstance = 0;
        if (m_objTLComm->RemovePollItem(entry->second.iID)) {
            gPollObjs.erase(entry);
            return;
        }
    }
    Prompt::MsgBox(modVBLM_RTR::GetText(TextId::FailedToRemovePollItem0x) + PollItemText(iObject, iIndex), Mb::OKOnly);
}

void clsRS232::Reset999()
{
    m_objTLComm->Reset999();
}

bool clsRS232::CommPending() const
{
    return m_objTLComm->CommPending();
}

bool clsRS232::CommOn() const
{
    return m_objTLComm->Level() == 1;
}
