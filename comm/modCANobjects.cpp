#include "comm/modCANobjects.h"

#include "comm/clsRS232.h"
#include "comm/CommAbortCode.h"
#include "comm/CommWindows.h"
#include "comm/DriveObject.h"
#include "comm/ParamLookup.h"
#include "comm/ValueRouter.h"
#include "services/globals.h"
#include "services/modDUtil.h"
#include "services/modVBLM_RTR.h"
#include "services/PromptService.h"

#include <array>

CANObjectCollection gCANObjects;

namespace modCANobjects {

namespace {


const QString CrLf = QStringLiteral("\r\n");

struct CachedObject {
    int16_t index;
    int16_t length;
};
constexpr std::array<CachedObject, 3> CachedObjects{{
    {DriveObject::Statusword, 2},
    {DriveObject::ModesOfOperation, 1},
    {DriveObject::ModesOfOperationDisplay, 1},
}};

// A user's command on the controlword (by is the command's). Where no
// answer surely its own settled the write (its answers were lost, or one
// came that may be an earlier word's), the drive is asked: the controlword
// is read back, and the command written again where the drive does not hold
// it or the read-back brought no word (no answer, or one without data
// bytes; a controlword written twice moves the drive once). A refusal after
// such a round settles nothing either: the round before may have been
// carried out. True when the drive took it. A failure is told once, unless
// quiet, and not at all where the user's next command superseded this one:
// that the drive did not answer where it is not known whether it took the
// word, a plain failure where it refused it or holds another.
bool CommandWord(int32_t value, const Caller &by, bool quiet, CallResult &result)
{
    constexpr int Rounds = 3;
    bool doubt = false;
    bool holdsAnother = false;
    for (int round = 1;; ++round) {
        if (gRS232->WriteValue(DriveObject::Controlword, 0, value, 2, true, nullptr, by, &result))
            return true;
        // A link stopped meanwhile carries nothing more: asking the drive
        // there tells nothing of it.
        if (result.byCommand || gRS232->DeviceLost() || !gRS232->CommOn()
            || (result.ending == CallResult::Ending::Refused && !doubt))
            break;
        doubt = true;
        int32_t held = 0;
        int16_t length = 0;
        const bool read = gRS232->ReadValue(DriveObject::Controlword, 0, held, length, true, by);
        if (by.stamp != UserCommands()) {
            result.byCommand = true;
            break;
        }
        // An answer without data bytes tells nothing of the word the drive holds.
        const bool known = read && length > 0;
        if (known && (held & 0xFFFF) == (value & 0xFFFF)) {
            result.ending = CallResult::Ending::Answered;
            return true;
        }
        holdsAnother = known;
        // A drive seen holding another word after the word went out twice
        // did not take it: the user is told now, not a round later while the
        // drive goes on as it was.
        if (round == Rounds || (holdsAnother && round >= 2))
            break;
    }
    if (doubt && !result.byCommand)
        result.ending = holdsAnother ? CallResult::Ending::Refused : CallResult::Ending::Unanswered;
    // The communication object told a lost device already. A refusal that
    // came once the user's next command was given is superseded too.
    if (quiet || result.byCommand || gRS232->Overtaken(by) || result.code == CommAbortCode::TakenBack
        || gRS232->DeviceLost())
        return false;
    QString text = clsRS232::WriteFailureText(DriveObject::Controlword, 0, value, 2);
    if (result.ending == CallResult::Ending::Unanswered)
        text += CrLf + modVBLM_RTR::GetText(TextId::TheDriveDidNotAnswer);
    Prompt::MsgBox(text, Mb::OKOnly);
    return false;
}

// A run-time error counts as a failed write. With start, the write is a
// step of that start; a user's command's write is verified (CommandWord).
bool WriteControlword(int32_t value, const StartSteps *start = nullptr, const Caller &by = {}, bool quiet = false,
                      CallResult *result = nullptr)
{
    try {
        if (start != nullptr)
            return start->Write(DriveObject::Controlword, 0, value, 2);
        if (by.kind == Caller::Kind::Command) {
            CallResult ended;
            const bool taken = CommandWord(value, by, quiet, ended);
            if (result)
                *result = ended;
            return taken;
        }
        return gRS232->WriteValue(DriveObject::Controlword, 0, value, 2, quiet, nullptr, by, result);
    } catch (...) {
        return false;
    }
}

// The program's own Stop of a drive a start may have started, a request
// of the user's command number command (or of one of its own); what became
// of it is kept once it went out, refused too: the start's message then
// asks the user to stop the drive.
bool SendOwnStop(uint32_t command, bool quiet)
{
    CallResult result;
    const bool taken = WriteControlword(Controlword::SwitchOn, nullptr, Caller::OwnStop(command), quiet, &result);
    if (result.ending != CallResult::Ending::NotSent)
        gRS232->objTLComm().Starts().NoteOwnStop(taken);
    return taken;
}

void ShowProgress(int32_t percent, const QString &caption = QString())
{
    if (CommWindows *windows = CommWindows::instance())
        windows->ShowProgress(percent, caption);
}

// The drive calls of a mode change: the steps of a start when it is part of
// one, else calls of the user's command by (or plain calls) that a newer
// command ends.
class ModeSteps {
public:
    ModeSteps(const StartSteps *start, const Caller &by) : m_start(start), m_by(by) {}
    // A newer command, the start's cancellation, or a status read of the
    // start that brought no word end the steps; what ended them has been
    // told, or was the user's own doing.
    bool Interrupted() const
    {
        return UserCommands() != m_begun || (m_start != nullptr && (m_start->Cancelled() || m_statusUnread));
    }
    bool Write(int16_t object, int32_t value, int16_t length) const
    {
        return m_start != nullptr ? m_start->Write(object, 0, value, length)
                                  : gRS232->WriteValue(object, 0, value, length, false, nullptr, m_by);
    }
    // Remote mode written to P22; true when the drive holds it, and
    // answered is false where its answer was lost and the drive asked
    // afterwards was found holding it: a start ends at such a step all the
    // same. A write the drive may have taken is read back rather than told
    // as failed: the failure told, and the value the set holds, follow what
    // the drive holds. A failure is told, unless a newer command or the
    // start's cancellation ended the call.
    bool WriteRemoteMode(bool &answered) const
    {
        answered = false;
        if (m_start != nullptr && m_start->Cancelled())
            return false;
        const Caller by = m_start != nullptr ? m_start->By() : m_by;
        constexpr int16_t P22 = DriveObject::ControlLocation;
        bool unanswered = false;
        CallResult result;
        if (gRS232->WriteValue(P22, 0, RemoteMode, 2, true, &unanswered, by, &result)) {
            answered = true;
            return !Interrupted();
        }
        bool held = false;
        if (unanswered) {
            int32_t value = 0;
            int16_t length = 0;
            if (!Interrupted() && gRS232->ReadValue(P22, 0, value, length, true, by) && length > 0) {
                held = value == RemoteMode;
                if (!held)
                    result.ending = CallResult::Ending::Refused;
            } else if (ValueRouter *router = ValueRouter::instance()) {
                router->ValueNotGiven(P22, 0);
            }
        }
        if (Interrupted())
            return false;
        if (held && m_start == nullptr)
            return true;
        if (!gRS232->DeviceLost())
            gRS232->TellWriteFailed(P22, 0, RemoteMode, 2, by, result);
        return held;
    }
    bool Read(int16_t object, int32_t &value) const
    {
        if (m_start != nullptr)
            return m_start->Read(object, 0, value);
        return gRS232->ReadGivenValue(object, 0, value, false, m_by);
    }
    bool Shutdown() const { return WriteControlword(Controlword::Shutdown, m_start, m_by); }
    // Whether the drive is OFF, read from it now: the polled copy may be from
    // before a start word that was just sent. A status word that cannot be
    // read, or is answered without data bytes, counts as a running drive. In
    // a start that read is a step that verified nothing, told as failed: the
    // start ends there, rather than going on to its start word after the
    // user was told that a step failed.
    bool DriveOff() const
    {
        int32_t status = 0;
        if (Read(DriveObject::Statusword, status))
            return (status & StatusInOperationMask) != StatusInOperationMask;
        if (m_start != nullptr)
            m_statusUnread = true;
        return false;
    }
    // The drive is OFF, or the user stopped it when asked; false otherwise.
    bool DriveStopped() const
    {
        if (DriveOff())
            return true;
        if (Interrupted() || Prompt::MsgBox(modVBLM_RTR::GetText(TextId::PleaseSTOPTheDrive), Mb::OKCancel | Mb::DefaultButton2) != Mb::OK)
            return false;
        return !Interrupted() && DriveOff();
    }

private:
    const StartSteps *m_start;
    const Caller m_by;
    const uint32_t m_begun = UserCommands();
    mutable bool m_statusUnread = false;
};

} // namespace

void InitCANObjects()
{
    gCANObjects.clear();
    for (const CachedObject &object : CachedObjects) {
        clsObjTag tag;
        tag.iObjIdx = object.index;
        tag.iSubIdx = 0;
        tag.iLength = object.length;
        gCANObjects.add(ObjKey(object.index, 0), tag);
    }
}

void ForgetObjects()
{
    for (int i = 0; i < gCANObjects.count(); ++i)
        gCANObjects.at(i).fKnown = false;
}

QString ObjKey(int16_t index, int16_t subIndex)
{
    return QString::number(index) + QLatin1Char('.') + QString::number(subIndex);
}

std::optional<int32_t> KnownValue(int16_t index)
{
    const clsObjTag *tag = gCANObjects.find(ObjKey(index));
    return tag != nullptr && tag->fKnown ? std::optional<int32_t>(tag->iValue) : std::nullopt;
}

bool ErrReadObjects()
{
    try {
        ShowProgress(0, modVBLM_RTR::GetText(TextId::ReadingObjects));
        const int count = gCANObjects.count();
        for (int i = 1; i <= count; ++i) {
            // The read lets other events run; the entry is found again after it.
            const QString key = gCANObjects.keys().at(i - 1);
            const int16_t index = gCANObjects.item(key).iObjIdx;
            const int16_t subIndex = gCANObjects.item(key).iSubIdx;
            int32_t value = 0;
            int16_t length = 0;
            const bool read = gRS232->ReadValue(index, subIndex, value, length, true);
            // A value kept from before is no longer the drive's once a read
            // did not give it. An answer without data bytes is an answer: the
            // reading goes on without asking, as the upload's does.
            clsObjTag &tag = gCANObjects.item(key);
            tag.fKnown = read && length > 0;
            if (tag.fKnown)
                tag.iValue = value;
            if (!read && !gRS232->CommOn()) {
                // The link closed meanwhile, and the user was told of it.
                ShowProgress(-1);
                return false;
            }
            if (!read) {
                const QString question = modVBLM_RTR::GetText(TextId::CanNotReadObj)
                    + QStringLiteral("%1:%2").arg(uint16_t(index), 4, 16, QLatin1Char('0'))
                          .arg(uint8_t(subIndex), 2, 16, QLatin1Char('0')).toUpper()
                    + CrLf + modVBLM_RTR::GetText(TextId::ContinueReadingObjects);
                if (Prompt::MsgBox(question, Mb::OKCancel) != Mb::OK) {
                    ShowProgress(-1);
                    return false;
                }
            }
            ShowProgress(static_cast<int32_t>(modDUtil::RoundHalfEven(100.0 * i / count)));
        }
        ShowProgress(-1);
        return true;
    } catch (...) {
        ShowProgress(-1);
        modDUtil::ShowError(QStringLiteral("ErrReadObjects"));
        return false;
    }
}

bool SendControlword(int32_t value, const Caller &by) { return WriteControlword(value, nullptr, by); }
bool CmdEnableOperation(const Caller &by) { return WriteControlword(Controlword::EnableOperation, nullptr, by); }
bool CmdSwitchOn(const Caller &by) { return WriteControlword(Controlword::SwitchOn, nullptr, by); }
bool CmdShutdown(const Caller &by) { return WriteControlword(Controlword::Shutdown, nullptr, by); }
bool CmdDisableVoltage(const Caller &by) { return WriteControlword(Controlword::DisableVoltage, nullptr, by); }
bool CmdQuickStop(const Caller &by) { return WriteControlword(Controlword::QuickStop, nullptr, by); }

bool InRemoteMode()
{
    return ParamLookup::instance().KnownValue(DriveObject::ControlLocation) == RemoteMode;
}

bool RemoteModeKnown()
{
    return ParamLookup::instance().KnownValue(DriveObject::ControlLocation).has_value();
}

void UserCommand(Command kind, const std::function<void(const Caller &)> &command)
{
    // Held for as long as the command runs: the program may end meanwhile.
    const std::shared_ptr<clsRS232> comm = gRS232;
    if (!comm)
        return;
    try {
        const Caller by = Caller::Command(comm->BeginCommand());
        const clsTLComm::CommandUnderWay underWay(comm->objTLComm());
        // Stop, Shut Down and Quit Error stop the drive themselves; Set Mode
        // first stops a drive a start it ended may have started.
        MotorStarts &starts = comm->objTLComm().Starts();
        if (kind != Command::SetMode)
            starts.StoppedByUser();
        else if (starts.StopOwed())
            SendOwnStop(by.stamp, false);
        command(by);
    } catch (...) {
        modDUtil::ShowError(QStringLiteral("UserCommand"));
    }
}

uint32_t UserCommands()
{
    return gRS232 ? gRS232->objTLComm().Commands() : 0;
}

void CancelStarts(bool stopStartedDrive)
{
    const std::shared_ptr<clsRS232> comm = gRS232;
    if (!comm)
        return;
    comm->objTLComm().CancelStarts();
    // Nobody could stop a drive whose start's screen is gone; at the
    // program's end nothing more goes out.
    if (stopStartedDrive && comm->objTLComm().Starts().StopOwed() && !gTerminating)
        StopStartedDrive(false);
}

bool StopStartedDrive(bool quiet)
{
    const std::shared_ptr<clsRS232> comm = gRS232;
    if (!comm || gTerminating)
        return false;
    return SendOwnStop(comm->BeginCommand(), quiet);
}

bool SetRemoteMode(bool silent, const StartSteps *start, const Caller &by)
{
    if (InRemoteMode())
        return true;
    const ModeSteps steps(start, by);
    if (!silent && Prompt::MsgBox(modVBLM_RTR::GetText(TextId::OKToSetRemoteMode), Mb::OKCancel | Mb::DefaultButton2) != Mb::OK)
        return false;
    if (steps.Interrupted() || !steps.DriveStopped() || steps.Interrupted())
        return false;
    bool answered = false;
    if (!steps.WriteRemoteMode(answered)) {
        if (!steps.Interrupted())
            Prompt::MsgBox(modVBLM_RTR::GetText(TextId::FailedToSetRemoteMode), Mb::OKOnly);
        return false;
    }
    // The drive is in remote mode, but a start does not go on from a step
    // that went unanswered; that has been told.
    if (start != nullptr && !answered)
        return false;
    // A drive that did not take the shutdown is in no known state to go on
    // from; the communication object has told the user.
    return !steps.Interrupted() && steps.Shutdown() && !steps.Interrupted();
}

bool SetModeOfOp(int32_t mode, bool silent, const StartSteps *start, const Caller &by)
{
    try {
        const ModeSteps steps(start, by);
        if (!SetRemoteMode(silent, start, by) || steps.Interrupted())
            return false;
        if (!steps.DriveOff() && (steps.Interrupted() || !steps.Shutdown()))
            return false;
        modDUtil::Wait(200);
        if (steps.Interrupted() || !steps.DriveStopped() || steps.Interrupted())
            return false;
        // A refused or unanswered write has been told by the communication
        // object; the read-back decides whether the drive is in the mode.
        const bool written = steps.Write(DriveObject::ModesOfOperation, mode, 1);
        if (steps.Interrupted())
            return false;
        // Before a start of the motor a refused or unanswered step ends it,
        // whatever the drive reports afterwards.
        if (!written && start != nullptr)
            return false;
        modDUtil::Wait(50);
        if (steps.Interrupted())
            return false;
        int32_t actual = 0;
        if (!steps.Read(DriveObject::ModesOfOperationDisplay, actual)) {
            // Whatever the write's answer said, a mode that cannot be
            // verified is not set: nothing may start on it.
            if (!steps.Interrupted())
                Prompt::MsgBox(modVBLM_RTR::GetText(TextId::VerifyingOfSettingModeOfOperation), Mb::OKOnly);
            return false;
        }
        if (steps.Interrupted())
            return false;
        if (actual == mode)
            return true;
        // Also after a refused write: the user learns the mode the drive is in.
        Prompt::MsgBox(modVBLM_RTR::GetText(TextId::FailedToSetModeOfOperation) + ModeOfOpName(mode) + CrLf
                           + modVBLM_RTR::GetText(TextId::CurrentMode) + ModeOfOpName(actual),
                       Mb::OKOnly);
        return false;
    } catch (...) {
        modDUtil::ShowError(QStringLiteral("SetModeOfOp"));
        return false;
    }
}

bool CheckOpMode(int32_t mode, const StartSteps &start)
{
    try {
        // Where the program does not know whether the drive is in remote
        // mode, it asks the drive; no answer with a value ends the start.
        int32_t location = 0;
        if (!RemoteModeKnown() && !start.Read(DriveObject::ControlLocation, 0, location))
            return false;
        const bool notRemote = !InRemoteMode();
        // A mode the program does not know may be another: it is set and verified.
        const std::optional<int32_t> cachedMode = KnownValue(DriveObject::ModesOfOperationDisplay);
        const bool wrongMode = cachedMode != mode;
        if (!notRemote && !wrongMode)
            return true;
        QString question;
        if (notRemote)
            question = modVBLM_RTR::GetText(TextId::DriveIsNotInRemoteMode) + CrLf + modVBLM_RTR::GetText(TextId::OKToSetRemoteMode);
        if (wrongMode) {
            if (!question.isEmpty())
                question += CrLf;
            question += modVBLM_RTR::GetText(TextId::CurrentModeOfOperationIsIndicated)
                + (cachedMode ? ModeOfOpName(*cachedMode) : modVBLM_RTR::GetText(TextId::UnknownMode)) + CrLf
                + modVBLM_RTR::GetText(TextId::SetModeOfOperationTo) + ModeOfOpName(mode) + QLatin1Char('?');
        }
        // Yes leads to a start of the motor: a key press alone must not give it.
        if (Prompt::MsgBox(question, Mb::YesNo | Mb::DefaultButton2) != Mb::Yes || start.Cancelled())
            return false;
        if (notRemote && !SetRemoteMode(true, &start))
            return false;
        // Remote mode was all that was missing: the drive now runs in mode.
        if (!wrongMode)
            return !start.Cancelled();
        return SetModeOfOp(mode, true, &start) && !start.Cancelled();
    } catch (...) {
        modDUtil::ShowError(QStringLiteral("CheckOpMode"));
        return false;
    }
}

QString ModeOfOpName(int32_t mode)
{
    switch (mode) {
    case 1: return QStringLiteral("Profile Position Mode");
    case 2: return QStringLiteral("Velocity Mode");
    case 3: return QStringLiteral("Profile Velocity Mode");
    case 4: return QStringLiteral("Torque Profile Mode");
    case 5: return modVBLM_RTR::GetText(TextId::Reserved);
    case 6: return modVBLM_RTR::GetText(TextId::HomingMode);
    case 7: return QStringLiteral("Interpolated Position Mode");
    default: return modVBLM_RTR::GetText(TextId::UnknownMode);
    }
}

int32_t OpModeToCtrlMode(int32_t mode)
{
    switch (mode) {
    case 1:
    case 7: return 5;
    case 2:
    case 3:
    case 6: return 2;
    case 4: return 4;
    default: return 0;
    }
}

} // namespace modCANobjects
