#include "online/modMain.h"

#include "comm/clsPollObj.h"
#include "comm/clsRS232.h"
#include "comm/DriveObject.h"
#include "comm/modCANobjects.h"
#include "comm/modMain.h"
#include "comm/ValueRouter.h"
#include "online/LiveValues.h"
#include "online/ParamFollower.h"
#include "online/OnlineWindow.h"
#include "params/clsParamSet.h"
#include "params/clsParamTag.h"
#include "params/modParamSet.h"
#include "params/windows/ConfigWindow.h"
#include "platform/RuntimeError.h"
#include "services/globals.h"
#include "services/modDUtil.h"
#include "services/modNumkit.h"
#include "services/modVBLM_RTR.h"
#include "services/windows/MainFrame.h"
#include "terminal/ExtBoardModel.h"

#include <QAction>
#include <QScopedValueRollback>
#include <QVector>

#include <bitset>
#include <optional>
#include <set>
#include <utility>

namespace modMain {

namespace {

// Bit 15 of monitor sub-index 5: the controller values are valid.
constexpr int32_t MonitorValid = 0x8000;
// P999 reports parameters P0 to P1279 only.
constexpr int32_t LastReportedParameter = 1279;

bool IsExtBoardParameter(int16_t object)
{
    return (object >= 0x21F4 && object <= 0x21F8) || object == 0x21FE || (object >= 0x2226 && object <= 0x2228)
        || object == 0x2230;
}

bool IsControlFeedbackMode(int32_t mode)
{
    return mode == 2 || mode == 4 || mode == 5;
}

// A window the router sets a value of, loaded on first use. None while the
// program ends (its windows are being unloaded) or where the registry does
// not hold the window.
template <class I>
I *Window(const QString &name)
{
    if (gTerminating || !gOnlineWindows.Contains(name))
        return nullptr;
    return dynamic_cast<I *>(gOnlineWindows.Item(name));
}

DisplayValues *Display() { return Window<DisplayValues>(QStringLiteral("frmDisplay")); }
CtrlSchemeValues *CtrlScheme() { return Window<CtrlSchemeValues>(QStringLiteral("frmCtrlScheme")); }
TerminalValues *Terminal() { return Window<TerminalValues>(QStringLiteral("frmTerminal")); }
ExtBoardValues *ExtBoard() { return Window<ExtBoardValues>(QStringLiteral("frmExtBoard")); }

// A 16-bit window member takes only a value that fits.
int16_t To16(int64_t value)
{
    if (value < -32768 || value > 32767)
        throw RuntimeError(ErrNo::Overflow, platformErrorText(ErrNo::Overflow));
    return static_cast<int16_t>(value);
}

std::optional<int16_t> To16(std::optional<int32_t> value)
{
    return value ? std::optional(To16(*value)) : std::nullopt;
}

// The bytes of a monitor word (its low 16 bits), split by Numkit.
int16_t LowByte(int32_t word) { return modNumkit::NQ_GetLByteFromInt(static_cast<int16_t>(word)); }
int16_t HighByte(int32_t word) { return modNumkit::NQ_GetHByteFromInt(static_cast<int16_t>(word)); }

// The control mode the control scheme shows while the control location
// P22 is location: in remote mode the one the mode of operation runs,
// otherwise P23. None (not read) while P22, the mode of operation in remote
// mode, or P23 outside it, is not known.
std::optional<int16_t> SchemeControlMode(std::optional<int32_t> location)
{
    if (!location)
        return std::nullopt;
    if (*location == modCANobjects::RemoteMode) {
        const std::optional<int32_t> mode = modCANobjects::KnownValue(DriveObject::ModesOfOperationDisplay);
        return mode ? std::optional(To16(modCANobjects::OpModeToCtrlMode(*mode))) : std::nullopt;
    }
    return modParamSet::ReadValueOf(DriveObject::ControlMode);
}

// The changed-parameter protocol. The drive keeps one register, so it may
// name a second parameter before the first has arrived: every parameter
// named is fetched, oldest first, each with one poll entry however often
// the register repeats it. gChangedParObj shows the oldest one.
QVector<int32_t> changedParams;

bool OnPollList(int32_t object)
{
    for (const auto &entry : gPollObjs) {
        if (entry.second.iObjIdx == object && entry.second.iSubIdx == 0)
            return true;
    }
    return false;
}

void ChangedParameterReported(int32_t number)
{
    // -1 is the register's "nothing changed". A number beyond the parameter
    // objects would fail on the poll list at every report; it is dropped.
    if (number < 0 || number > LastReportedParameter)
        return;
    // A cleared mark (start-up, a new connection) forgets what was pending.
    if (gChangedParObj == -1)
        changedParams.clear();
    const int32_t object = DriveObject::Param(number);
    // A poll list emptied by a reconnection no longer fetches it: add it again.
    if (changedParams.contains(object) && (!gRS232 || OnPollList(object)))
        return;
    if (!changedParams.contains(object))
        changedParams.append(object);
    gChangedParObj = changedParams.first();
    if (gRS232)
        gRS232->AddPollObj(static_cast<int16_t>(object), 0);
}

bool IsChangedParameter(int16_t object)
{
    return gChangedParObj != -1 && (object == gChangedParObj || changedParams.contains(object));
}

void ChangedParameterArrived(int16_t object)
{
    changedParams.removeAll(object);
    gChangedParObj = changedParams.isEmpty() ? -1 : changedParams.first();
    if (gRS232) {
        if (OnPollList(object))
            gRS232->RemovePollObj(object, 0);
        gRS232->Reset999();
    }
}

void SoftwareVersionArrived(int32_t version)
{
    gSwVersion = version;
    MainFrame *main = MainFrame::instance();
    QAction *button = main != nullptr ? main->ToolbarButton(QStringLiteral("ExtBoard")) : nullptr;
    if (!ExtBoardModel::BoardSupported(gSwVersion)) {
        OnlineWindow *board = gOnlineWindows.IfLoaded(QStringLiteral("frmExtBoard"));
        if (board != nullptr && board->Visible())
            board->HideForm();
        if (button != nullptr)
            button->setEnabled(false);
    } else if (button != nullptr) {
        button->setEnabled(true);
    }
}

// False: an unchanged parameter read without force goes no further.
bool CacheParameter(int16_t object, int32_t value, bool force)
{
    if (!gParamSet)
        return true;
    const std::shared_ptr<clsParamTag> *param = gParamSet->colParams().find(QString::number(object));
    if (param == nullptr)
        return true;
    // A value that arrives here came from the drive; one that only equals
    // the value nobody read is news all the same.
    const bool news = !(*param)->fValueRead() || (*param)->iValue() != value;
    if (!news && !force)
        return false;
    (*param)->setIValue(To16(value));
    (*param)->setFValueRead(true);
    if (ParamListRows *list = Window<ParamListRows>(QStringLiteral("frmParamList")))
        list->UpdateListItem(object);
    // A configuration window shows what it filled itself as the drive holds
    // it now (a keypad's change, another window's write).
    if (news)
        WindowsFollowParam(object);
    return true;
}

void CacheDriveProfileObject(int16_t object, int16_t subIndex, int32_t value, bool force)
{
    clsObjTag *tag = gCANObjects.find(modCANobjects::ObjKey(object, subIndex));
    if (tag == nullptr)
        return;
    if (tag->iValue != value || force)
        tag->iValue = value;
    tag->fKnown = true;
}

// The windows that show whichever object they read and write themselves.
void TellObjectFollowers(int16_t object, int16_t subIndex, std::optional<int32_t> value)
{
    if (gTerminating)
        return;
    for (OnlineWindow *window : gOnlineWindows.LoadedWindows()) {
        if (auto *follower = dynamic_cast<ObjectFollower *>(window))
            follower->FollowObjectValue(object, subIndex, value);
    }
}

// The caches, while the upload holds the windows' refresh: the parameter
// records and the drive-profile objects, which its end refreshes the windows
// from. What neither keeps (the control word a user's command wrote, a
// remote screen's setting) reaches the windows that show whichever object
// they read at once, or they would show, and write back, the value before.
void KeepQuietly(int16_t object, int16_t subIndex, int32_t value)
{
    const std::shared_ptr<clsParamTag> *param = DriveObject::HeldInRecords(object) && subIndex == 0 && gParamSet
                                                    ? gParamSet->colParams().find(QString::number(object))
                                                    : nullptr;
    if (param != nullptr) {
        (*param)->setIValue(To16(value));
        (*param)->setFValueRead(true);
        return;
    }
    if (object == DriveObject::Statusword || object == DriveObject::ModesOfOperation
        || object == DriveObject::ModesOfOperationDisplay)
        CacheDriveProfileObject(object, subIndex, value, false);
    TellObjectFollowers(object, subIndex, value);
}

// The first stage: the caches. False: the value goes to no window.
// fromDrive: the drive gave the value now; a value the program held already
// and shows again reports no change and ends no fetch of one.
bool CacheValue(int16_t object, int16_t subIndex, int32_t value, bool force, bool fromDrive)
{
    // The set number and the maintenance register are kept by no record and
    // shown by no window of their own; a window that shows whichever object
    // it read (the Read/Write window) follows them as any other, so that it
    // shows no value the program itself wrote over (maintenance mode).
    if (object == DriveObject::DeviceType || object == DriveObject::MaintenanceRegister)
        return true;
    // The changed-parameter register is polled while the program talks to
    // the drive, and reset once a change is fetched: a window that shows it
    // follows it as any other object.
    if (object == DriveObject::ChangedParameter) {
        if (fromDrive)
            ChangedParameterReported(value);
        return true;
    }
    // The fetch exists to bring the PC's copy of the parameter up to date, so
    // its value is cached below like every other.
    if (fromDrive && IsChangedParameter(object))
        ChangedParameterArrived(object);
    // The parameter records hold P0 to P990, each the value at sub-index 0
    // of its object; the recorder's samples lie at the others of P405 and
    // P406.
    if (DriveObject::HeldInRecords(object)) {
        // No record keeps a recorder's sample; a window that shows one (the
        // Read/Write window) follows the read-out as it follows any read.
        if (subIndex != 0) {
            TellObjectFollowers(object, subIndex, value);
            return false;
        }
        // The recorder's parameters are listed and edited as any other, so
        // their records hold what was read or written last; they go to no
        // window but the recorder's.
        if (object == DriveObject::RecorderStart) {
            CacheParameter(object, value, force);
            if (value == 0) {
                if (RecorderValues *recorder = Window<RecorderValues>(QStringLiteral("frmRecorder")))
                    recorder->setRecorderStopped(true);
            }
            return true;
        }
        if (object >= DriveObject::RecorderControlWord && object <= DriveObject::RecorderPretrigger) {
            CacheParameter(object, value, force);
            return false;
        }
        if (object == DriveObject::SoftwareVersion)
            SoftwareVersionArrived(value);
        return CacheParameter(object, value, force);
    }
    if (object == DriveObject::Statusword || object == DriveObject::ModesOfOperation
        || object == DriveObject::ModesOfOperationDisplay)
        CacheDriveProfileObject(object, subIndex, value, force);
    return true;
}

// The live values whose poll ended and that nothing brought since, by object
// and sub-index.
std::set<std::pair<int16_t, int16_t>> unfollowed;

// The monitor's sub-indices the drive answered without data bytes since it
// last gave their value.
std::bitset<std::tuple_size_v<decltype(gP1031Values)>> monitorNotGiven;

// The panel takes its eight bytes when the fourth word arrives; byte 7 comes
// last and draws it. A word the drive did not give leaves every byte not
// given: the panel shows "not read".
void RoutePanel()
{
    DisplayValues *display = Display();
    if (display == nullptr)
        return;
    const bool given = !monitorNotGiven[1] && !monitorNotGiven[2] && !monitorNotGiven[3] && !monitorNotGiven[4];
    for (int16_t i = 0; i <= 3; ++i) {
        const int32_t word = gP1031Values[static_cast<size_t>(i + 1)];
        display->setDspByte(static_cast<int16_t>(2 * i), given ? std::optional(LowByte(word)) : std::nullopt);
        display->setDspByte(static_cast<int16_t>(2 * i + 1), given ? std::optional(HighByte(word)) : std::nullopt);
    }
}

// The controller values that the validity bit of sub-index 5 zeroes.
bool ZeroedWhenInvalid(int16_t subIndex)
{
    switch (subIndex) {
    case 7: case 8: case 12: case 13: case 15: case 16: case 17: case 18: case 20: return true;
    default: return false;
    }
}

// given none: the drive answered without data bytes. Every window shows
// what it did not give as "not read" until it gives a value again; its
// entry holds 0, which the readers of the record take for none (the
// recorder's voltage reference, the vector plot's validity bit).
void RouteMonitor(int16_t subIndex, std::optional<int32_t> given)
{
    if (subIndex < 0 || subIndex >= static_cast<int16_t>(gP1031Values.size()))
        throw RuntimeError(ErrNo::SubscriptRange, platformErrorText(ErrNo::SubscriptRange));
    // Whether a controller value is the drive's or to be zeroed, the
    // validity bit tells: while sub-index 5 is not given, neither is known.
    if (ZeroedWhenInvalid(subIndex) && monitorNotGiven[5])
        given.reset();
    monitorNotGiven.set(static_cast<size_t>(subIndex), !given);
    if (!given) {
        gP1031Values[static_cast<size_t>(subIndex)] = 0;
        switch (subIndex) {
        case 4: RoutePanel(); break;
        case 5:
            if (auto *w = Display())
                w->setLedVal(std::nullopt);
            if (auto *w = Terminal())
                w->MonitorNotGiven(subIndex);
            break;
        case 9: case 24: if (auto *w = Terminal()) w->MonitorNotGiven(subIndex); break;
        case 6: case 7: case 12: case 13: case 15: case 16: case 17: case 18: case 19: case 20:
            if (auto *w = CtrlScheme())
                w->MonitorNotGiven(subIndex);
            break;
        case 26: if (auto *w = ExtBoard()) w->DigStateNotGiven(); break;
        case 10: if (auto *w = Display()) w->setTemp(std::nullopt); break;
        case 11: if (auto *w = Display()) w->setUdc(std::nullopt); break;
        default: break;
        }
        return;
    }
    std::array<int32_t, 31> &p = gP1031Values;
    p[subIndex] = *given;
    if (ZeroedWhenInvalid(subIndex) && (p[5] & MonitorValid) == 0)
        p[subIndex] = 0;
    const int32_t v = p[subIndex];
    switch (subIndex) {
    case 4:
        RoutePanel();
        break;
    case 5: {
        if (DisplayValues *display = Display())
            display->setLedVal(LowByte(v));
        const int16_t io = HighByte(v) & 0x3F;
        if (TerminalValues *terminal = Terminal()) {
            terminal->setDigIn(io & 0x1F);
            terminal->setDigOut((io & 0x20) != 0);
        }
        break;
    }
    case 6: if (auto *w = CtrlScheme()) w->setRampRef(To16(v)); break;
    case 7: if (auto *w = CtrlScheme()) w->setRampOut(To16(v)); break;
    case 9: if (auto *w = Terminal()) w->setAnaIn(To16(v)); break;
    case 10: if (auto *w = Display()) w->setTemp(To16(v)); break;
    case 11: if (auto *w = Display()) w->setUdc(To16(v)); break;
    case 12: if (auto *w = CtrlScheme()) w->setCurrent(To16(v)); break;
    case 13: if (auto *w = CtrlScheme()) w->setVoltage(To16(v)); break;
    case 15:
        if (auto *w = CtrlScheme())
            w->setFreq(To16(static_cast<int64_t>(modDUtil::RoundHalfEven(v / 2.5))));
        break;
    case 16: if (auto *w = CtrlScheme()) w->setUD(To16(v)); break;
    case 17: if (auto *w = CtrlScheme()) w->setUQ(To16(v)); break;
    case 18: if (auto *w = CtrlScheme()) w->setID(To16(v)); break;
    case 19: if (auto *w = CtrlScheme()) w->setIQ(To16(v)); break;
    case 20: if (auto *w = CtrlScheme()) w->setFlux(static_cast<float>(v)); break;
    case 24: if (auto *w = Terminal()) w->setAnaOut(To16(v)); break;
    case 26: if (auto *w = ExtBoard()) w->setDigState(To16(v)); break;
    default: break;
    }
}

// The second stage: the windows that show the value. None: the drive gave
// no value (a parameter's value lost, an answer without data bytes). The
// windows that take a parameter from the set find it not read there; the
// rows that pass a value pass "not read", the live values polled while
// their window is shown included: what a window shows is what the drive
// gave, or "not read" until the next poll brings a value.
void RouteToWindows(int16_t object, int16_t subIndex, std::optional<int32_t> value)
{
    TellObjectFollowers(object, subIndex, value);
    if (object == DriveObject::Monitor) {
        RouteMonitor(subIndex, value);
        return;
    }
    if (object >= DriveObject::DigitalInputFunctions
        && object < DriveObject::DigitalInputFunctions + TerminalModel::DigInCount) {
        if (TerminalValues *terminal = Terminal())
            terminal->UpdateDigInParams(static_cast<int16_t>(object - DriveObject::DigitalInputFunctions + 1));
        return;
    }
    if (IsExtBoardParameter(object)) {
        if (ExtBoardValues *board = ExtBoard())
            board->UpdateDigParams();
        return;
    }
    switch (object) {
    case DriveObject::DriveStatus:
        if (DisplayValues *display = Display())
            display->setStatus(To16(value));
        break;
    case DriveObject::TemperatureWarning:
    case DriveObject::TemperatureTrip:
    case DriveObject::DcLinkWarning:
    case DriveObject::DcLinkTrip:
        if (DisplayValues *display = Display())
            display->ReadThresholds();
        break;
    case DriveObject::ActualSpeed:
        if (CtrlSchemeValues *scheme = CtrlScheme())
            scheme->setActSpd(value ? std::optional(static_cast<float>(*value)) : std::nullopt);
        break;
    case DriveObject::ControlLocation: {
        const std::optional<int16_t> mode = SchemeControlMode(value);
        if (CtrlSchemeValues *scheme = CtrlScheme())
            scheme->setControlMode(mode);
        break;
    }
    case DriveObject::ControlMode: {
        if (value && IsControlFeedbackMode(*value))
            SetFeedbackConnected(true);
        const std::optional<int16_t> location = modParamSet::ReadValueOf(DriveObject::ControlLocation);
        if (location != modCANobjects::RemoteMode) {
            if (CtrlSchemeValues *scheme = CtrlScheme())
                scheme->setControlMode(location ? To16(value) : std::nullopt);
        }
        break;
    }
    case DriveObject::MotorType:
        if (CtrlSchemeValues *scheme = CtrlScheme())
            scheme->setMotorType(To16(value));
        break;
    case DriveObject::MotorRatedVoltage:
    case DriveObject::MotorRatedCurrent:
        if (CtrlSchemeValues *scheme = CtrlScheme())
            scheme->UpdateRatedValues();
        break;
    case DriveObject::RelayFunction:
        if (TerminalValues *terminal = Terminal())
            terminal->UpdateDigOutParams();
        break;
    case DriveObject::DigitalInputInversion:
        if (TerminalValues *terminal = Terminal())
            terminal->UpdateDigInInversion();
        break;
    case DriveObject::AnalogInputRange:
        if (TerminalValues *terminal = Terminal())
            terminal->UpdateAnaInParams();
        break;
    case DriveObject::AnalogOutputFunction:
        if (TerminalValues *terminal = Terminal())
            terminal->UpdateAnaOutParams();
        break;
    case DriveObject::PositionActual:
        if (CtrlSchemeValues *scheme = CtrlScheme())
            scheme->setActPos(value);
        if (auto *posing = Window<PositionValues>(QStringLiteral("frmPosing")))
            posing->setPosition(value);
        if (auto *homing = Window<PositionValues>(QStringLiteral("frmHoming")))
            homing->setPosition(value);
        break;
    case DriveObject::Statusword:
        if (auto *statusWord = Window<StatusWordValues>(QStringLiteral("frmStatusWord")))
            statusWord->setStatusWord(value);
        if (auto *posing = Window<StatusWordValues>(QStringLiteral("frmPosing")))
            posing->setStatusWord(value);
        break;
    case DriveObject::VelocityActual:
        if (auto *velocity = Window<VelocityValues>(QStringLiteral("frmVelocity")))
            velocity->setActualVelocity(value);
        break;
    case DriveObject::VlVelocityActual:
        if (auto *velocity = Window<VelocityValues>(QStringLiteral("frmVelocity")))
            velocity->setVlActVelo(value);
        break;
    case DriveObject::VlVelocityDemand:
        if (auto *velocity = Window<VelocityValues>(QStringLiteral("frmVelocity")))
            velocity->setVelocityDemand(value);
        break;
    case DriveObject::TorqueActual:
        if (auto *torque = Window<TorqueValues>(QStringLiteral("frmTorque")))
            torque->setActualTorque(value);
        break;
    case DriveObject::ModesOfOperationDisplay:
        // No mode: bits 12 and 13 carry their general texts, and in remote
        // mode the control scheme knows no control mode.
        if (auto *statusWord = Window<ModeOfOpValues>(QStringLiteral("frmStatusWord")))
            statusWord->setModeOfOp(To16(value).value_or(0));
        // A set without P22 knows no remote mode: the mode, known or not
        // (a drive restarted by a reset), is routed all the same.
        if (const clsParamTag *location = modParamSet::FindParam(DriveObject::ControlLocation);
            location != nullptr && location->fValueRead() && location->iValue() == modCANobjects::RemoteMode) {
            if (CtrlSchemeValues *scheme = CtrlScheme())
                scheme->setControlMode(value ? std::optional(To16(modCANobjects::OpModeToCtrlMode(*value)))
                                             : std::nullopt);
        }
        break;
    default:
        break;
    }
}

} // namespace

void UpdateObject(int16_t object, int16_t subIndex, int32_t &value, bool force)
{
    try {
        if (object < 0x1000)
            modDUtil::RaiseError(modVBLM_RTR::GetText(TextId::Obj1000hex));
        SignParamValue(value, object);
        // While the upload reads every value the windows wait for its end,
        // which refreshes them all; what the program holds of the drive
        // follows all the same, in the order the drive answered: the
        // upload's own reads, and what a user's command (Set Mode writes P22
        // and the mode) or a window asks meanwhile.
        if (gSuspendUpdates) {
            KeepQuietly(object, subIndex, value);
            return;
        }
        unfollowed.erase({object, subIndex});
        if (CacheValue(object, subIndex, value, force, true))
            RouteToWindows(object, subIndex, value);
    } catch (...) {
        modDUtil::ShowError(QStringLiteral("UpdateObject"));
    }
}

void ShowHeldValue(int16_t object, int16_t subIndex, int32_t value)
{
    try {
        if (gSuspendUpdates)
            return;
        if (CacheValue(object, subIndex, value, true, false))
            RouteToWindows(object, subIndex, value);
    } catch (...) {
        modDUtil::ShowError(QStringLiteral("ShowHeldValue"));
    }
}

void ValueNotGiven(int16_t object, int16_t subIndex, bool answered)
{
    try {
        unfollowed.erase({object, subIndex});
        if (answered && IsChangedParameter(object))
            ChangedParameterArrived(object);
        if (DriveObject::HeldInRecords(object)) {
            // The records UpdateObject keeps current; a value at another
            // sub-index is no parameter's, only a window's that shows it.
            if (subIndex != 0) {
                TellObjectFollowers(object, subIndex, std::nullopt);
                return;
            }
            const std::shared_ptr<clsParamTag> *param =
                gParamSet ? gParamSet->colParams().find(QString::number(object)) : nullptr;
            if (param != nullptr) {
                if ((*param)->fValueRead()) {
                    (*param)->setFValueRead(false);
                    ParamValueLost(object);
                }
                return;
            }
        } else if (clsObjTag *tag = gCANObjects.find(modCANobjects::ObjKey(object, subIndex))) {
            // The status word and the modes: the OFF test and the mode check
            // do not judge from a value the drive no longer gave.
            tag->fKnown = false;
        }
        // The windows that show the value (of a parameter the description
        // does not hold, of the monitor, of a drive-profile object) are told
        // at once, an upload under way included.
        const QScopedValueRollback<bool> told(gSuspendUpdates, false);
        RouteToWindows(object, subIndex, std::nullopt);
    } catch (...) {
        modDUtil::ShowError(QStringLiteral("ValueNotGiven"));
    }
}

namespace {

// Nobody polls object.subIndex: a live value of it is no longer the drive's.
void ValueNotFollowed(int16_t object, int16_t subIndex)
{
    if (!DriveObject::HeldInRecords(object))
        ValueNotGiven(object, subIndex, false);
}

} // namespace

void PollEnded(int16_t object, int16_t subIndex)
{
    unfollowed.insert({object, subIndex});
}

void PollStarting(int16_t object, int16_t subIndex)
{
    if (unfollowed.count({object, subIndex}) != 0)
        ValueNotFollowed(object, subIndex);
}

void WindowsFollowParam(int16_t object)
{
    if (gTerminating)
        return;
    for (ConfigWindow *window : gConfigWindows.LoadedWindows())
        window->FollowParamValue(object);
    ParamFollower::TellAll(object);
}

void ParamValueLost(int16_t object)
{
    if (gTerminating)
        return;
    // A parameter the set no longer describes (a description taken for
    // another drive) is shown only by the windows that show whichever object
    // they read, and by a row the list still shows of the set before, which
    // then shows that the set holds none; the others are built on the set.
    const bool described = modParamSet::FindParam(object) != nullptr;
    if (auto *list = dynamic_cast<ParamListRows *>(gOnlineWindows.IfLoaded(QStringLiteral("frmParamList"))))
        list->UpdateListItem(object);
    if (described)
        WindowsFollowParam(object);
    // At once, an upload under way included: one the user ends at a value it
    // could not read refreshes no window afterwards.
    const QScopedValueRollback<bool> told(gSuspendUpdates, false);
    try {
        if (described)
            RouteToWindows(object, 0, std::nullopt);
        else
            TellObjectFollowers(object, 0, std::nullopt);
    } catch (...) {
        modDUtil::ShowError(QStringLiteral("ParamValueLost"));
    }
}

bool GetFeedbackConnected()
{
    return gFeedbackConnected;
}

void SetFeedbackConnected(bool flag)
{
    gFeedbackConnected = flag;
    if (gSuspendUpdates || gTerminating || !gOnlineWindows.Contains(QStringLiteral("frmCtrlScheme")))
        return;
    OnlineWindow *window = gOnlineWindows.Item(QStringLiteral("frmCtrlScheme"));
    auto *scheme = dynamic_cast<CtrlSchemeValues *>(window);
    if (scheme != nullptr && (window->Visible() || window->fForceUpdate))
        scheme->SetEncoderVisible(flag);
}

void InstallValueRouter()
{
    // The communication object sits below the windows this router reaches.
    class Router : public ValueRouter {
    public:
        void UpdateObject(int16_t object, int16_t subIndex, int32_t &value, bool force) override
        {
            modMain::UpdateObject(object, subIndex, value, force);
        }
        void ValueNotGiven(int16_t object, int16_t subIndex) override { modMain::ValueNotGiven(object, subIndex); }
        void ValueNotAnswered(int16_t object, int16_t subIndex) override
        {
            modMain::ValueNotGiven(object, subIndex, false);
        }
        void ValueWritten(int16_t object, int16_t subIndex, int32_t value) override
        {
            if (object != DriveObject::RecorderStart || subIndex != 0)
                return;
            if (RecorderValues *recorder = Window<RecorderValues>(QStringLiteral("frmRecorder")))
                recorder->RecorderCommandWritten(value);
        }
        void LinkStopped() override
        {
            modCANobjects::ForgetObjects();
            // The drive found when the link runs again may be another, or
            // this one changed meanwhile: a drive-profile object a window
            // shows is the drive's no longer, as after the drive's restart.
            ProfileRestarted();
            // The windows shown go on showing what the polls brought last,
            // which the drive, no longer heard, may no longer hold.
            QVector<std::pair<int16_t, int16_t>> polled;
            for (const auto &entry : gPollObjs)
                polled.append({entry.second.iObjIdx, entry.second.iSubIdx});
            for (const auto &[object, subIndex] : polled)
                modMain::ValueNotFollowed(object, subIndex);
        }
        void ProfileRestarted() override
        {
            if (gTerminating)
                return;
            for (OnlineWindow *window : gOnlineWindows.LoadedWindows()) {
                if (auto *follower = dynamic_cast<ObjectFollower *>(window))
                    follower->ProfileRestarted();
            }
        }
    };
    static Router router;
    ValueRouter::install(&router);
}

} // namespace modMain
