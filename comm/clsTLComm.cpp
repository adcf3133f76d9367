#include "comm/clsTLComm.h"

#include "comm/CommAbortCode.h"
#include "comm/DriveObject.h"
#include "comm/TLCommEvents.h"
#include "platform/CommPort.h"
#include "platform/RuntimeError.h"
#include "platform/TimerControl.h"
#include "services/globals.h"
#include "services/modDUtil.h"
#include "services/modNumkit.h"
#include "services/modVBLM_RTR.h"
#include "services/PromptService.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <algorithm>
#include <utility>

namespace {

constexpr int RateInterval = 500;
// The exit code with which the engine ends a waiting call's event loop;
// any other code means the application is quitting.
constexpr int WakeCode = 1;

// Runs one step of a sequence whose errors are ignored.
template <typename F>
void ignoringErrors(F step)
{
    try {
        step();
    } catch (...) {
        // Stopping and tidying go on whatever one step met.
    }
}

// Binds every Numkit routine that framing, decoding and the value bytes
// need, before the link opens: a missing library or routine then stops the
// start with one report instead of failing every telegram.
void BindNumkitRoutines()
{
    modNumkit::NQ_GetLIntFromLong(0);
    modNumkit::NQ_GetHIntFromLong(0);
    modNumkit::NQ_GetLByteFromInt(0);
    modNumkit::NQ_GetHByteFromInt(0);
    modNumkit::NQ_GetIntFromHLByte(0, 0);
}

std::shared_ptr<clsTelegrDataV2> makeRequest(int16_t blkId, int16_t slave, int32_t object = 0, int16_t subIndex = 0)
{
    auto t = std::make_shared<clsTelegrDataV2>();
    t->BlkId = blkId;
    t->Slave = slave;
    t->ObjIdx = static_cast<uint16_t>(object);
    t->SubIndex = subIndex;
    return t;
}

} // namespace

clsTLComm::Controls clsTLComm::StandardControls()
{
    Controls c;
    c.port = std::make_unique<::CommPort>();
    c.poll = std::make_unique<IntervalTimer>();
    c.stat = std::make_unique<IntervalTimer>();
    c.timeOut = std::make_unique<IntervalTimer>();
    return c;
}

clsTLComm::clsTLComm(TLCommEvents &events, Controls controls)
    : m_events(events), m_c(std::move(controls)), m_queued{std::make_shared<clsTelegrDataV2>(), Call::Plain, 0, 0, {}},
      m_inFlight(std::make_shared<clsTelegrDataV2>()), m_answer(std::make_shared<clsTelegrDataV2>()),
      m_alive(std::make_shared<bool>(true))
{
    m_pdoLength.fill(-1);
    m_c.port->setOnComm([this] { objSerComm_OnComm(); });
    m_c.poll->setOnTimer([this] { objTimerPoll_Timer(); });
    m_c.stat->setOnTimer([this] { objTimerStat_Timer(); });
    m_c.timeOut->setOnTimer([this] { objTimerTimeOut_Timer(); });
}

clsTLComm::~clsTLComm()
{
    *m_alive = false;
    m_transferState = Ending;
    StopComm();
    m_c.port->setOnComm(nullptr);
    m_c.poll->setOnTimer(nullptr);
    m_c.stat->setOnTimer(nullptr);
    m_c.timeOut->setOnTimer(nullptr);
}

// ---------------------------------------------------------------- link

void clsTLComm::Reset999()
{
    m_flags |= FlagResetRequested;
}

bool clsTLComm::StartComm()
{
    SerialControl &port = *m_c.port;
    try {
        BindNumkitRoutines();
        const int32_t baud = BaudRate();
        if (port.PortOpen())
            port.setPortOpen(false);
        port.setDTREnable(true);
        port.setRTSEnable(false);
        port.setInputLen(0);
        port.setRThreshold(0);
        port.setSettings(QString::number(baud) + QStringLiteral(",e,8,1"));
        port.setPortOpen(true);
        SetRateTimer(true);
        m_flags = 0;
        m_suspended.reset();
        SetPollTimer(true);
        SetCommState(2);
        m_transferState = Running;
        Transmit();
    } catch (const RuntimeError &e) {
        const RuntimeError error = e;
        StopComm();
        throw error;
    }
    WakeWaiter();
    return true;
}

void clsTLComm::StopComm()
{
    m_transferState = m_transferState == Ending ? Ending : Stopped;
    m_suspended.reset();
    ignoringErrors([this] { SetPollTimer(false); });
    ignoringErrors([this] { m_c.timeOut->setEnabled(false); });
    ignoringErrors([this] {
        if (m_c.port->PortOpen())
            m_c.port->setPortOpen(false);
    });
    ignoringErrors([this] { SetRateTimer(false); });
    ignoringErrors([this] { SetCommState(0); });
    m_level = 0;
    WakeWaiter();
}

int32_t clsTLComm::BaudRate() const
{
    return m_c.port->Settings().section(QLatin1Char(','), 0, 0).trimmed().toInt();
}

void clsTLComm::setBaudRate(int32_t baud)
{
    m_c.port->setSettings(QString::number(baud) + QStringLiteral(",E,8,1"));
}

int16_t clsTLComm::CommPort() const
{
    return m_c.port->CommPort();
}

void clsTLComm::setCommPort(int16_t port)
{
    m_c.port->setCommPort(port);
}

void clsTLComm::setLevel(int16_t level)
{
    if (level == 1 || level == 2) {
        if (m_c.port->PortOpen() && level != m_level)
            modDUtil::RaiseError(modVBLM_RTR::GetText(TextId::CommunicationRunning));
        m_level = level;
        StartComm();
    } else {
        StopComm();
    }
}

void clsTLComm::setPollInterval(int32_t ms)
{
    if (ms > 65535)
        modDUtil::RaiseError(modVBLM_RTR::GetText(TextId::MaximumPollingInterval65535ms));
    m_pollInterval = ms;
    SetPollTimer(true);
}

void clsTLComm::Cancel()
{
    m_transferState = Cancelled;
    WakeWaiter();
}

void clsTLComm::TakeBackStarts()
{
    ++m_startEpoch;
    if ((m_flags & FlagQueued) && IsStart(m_queued.kind)) {
        m_flags = (m_flags & ~FlagQueued) | FlagTakenBack;
        WakeWaiter();
    }
}

void clsTLComm::HoldLine(bool on)
{
    m_lineHeld = on;
    if (on) {
        // A call still queued would go out before the command: it waits.
        if ((m_flags & FlagQueued) && m_queued.kind != Call::UserCommand) {
            m_parked = m_queued;
            m_flags = (m_flags & ~FlagQueued) | FlagInterrupted;
            WakeWaiter();
        }
        return;
    }
    // The command is about to send its first request; what the line owes
    // (a suspended poll, the next cycle) follows it from the event loop.
    if (!QCoreApplication::instance())
        return;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [this, alive = std::weak_ptr<bool>(m_alive)] {
            const std::shared_ptr<bool> engine = alive.lock();
            if (!engine || !*engine)
                return;
            try {
                Transmit();
            } catch (...) {
                ShowReport(Report::PollTick, modDUtil::CurrentError().text(),
                           [] { return modDUtil::ShowError(QStringLiteral("Transmit")); });
            }
            WakeWaiter();
        },
        Qt::QueuedConnection);
}

// ---------------------------------------------------------------- sending

QByteArray clsTLComm::NextTelegram()
{
    m_retry = 0;
    if ((m_flags & FlagQueued) && (!m_lineHeld || m_queued.kind == Call::UserCommand)) {
        m_inFlight = m_queued.record;
        m_inFlightKind = m_queued.kind;
        m_inFlightEpoch = m_queued.epoch;
        m_flags = (m_flags & ~FlagQueued) | FlagInFlight;
        if (!m_queued.frame.isEmpty()) {
            // An interrupted request goes on as the retry it had come to.
            m_retry = m_queued.retry;
            return m_queued.frame;
        }
    } else if (m_lineHeld) {
        return {};
    } else if (m_suspended) {
        const Suspended suspended = *std::exchange(m_suspended, std::nullopt);
        m_inFlight = suspended.record;
        m_flags |= suspended.flag;
        m_retry = suspended.retry;
        return suspended.frame;
    } else if (m_flags & FlagResetRequested) {
        m_inFlight = makeRequest(BlkIdBits::SdoWrite, static_cast<int16_t>(gNodeAdr), DriveObject::ChangedParameter, 0);
        m_inFlight->SdoData = LongToStr(0xFFFF, 2);
        m_flags = (m_flags & ~FlagResetRequested) | FlagResetInFlight;
    } else if (!m_pollList.isEmpty() && m_pollInterval >= 0) {
        ++m_pollPos;
        if (m_pollInterval == 0 && m_pollPos > m_pollList.size())
            m_pollPos = 1;
        // Past the end the cycle is over until the poll timer starts the next.
        if (m_pollPos > m_pollList.size())
            return {};
        m_inFlight = m_pollList.at(m_pollPos - 1);
        m_flags |= FlagPoll;
    } else {
        return {};
    }
    return TelegramFrame::Encode(*m_inFlight, gNodeAdr);
}

void clsTLComm::Transmit(bool retry)
{
    SerialControl &port = *m_c.port;
    if (m_transferState != Running)
        return;
    // Nothing new goes to the drive once the program ends; a call still
    // queued ends without having been sent.
    if (gTerminating) {
        if (m_flags & FlagQueued)
            m_flags = (m_flags & ~FlagQueued) | FlagTakenBack;
        return;
    }
    // The port closes by itself when its device vanishes while the link is
    // open. Until its device-lost event stops the link, telegrams go on as
    // if lost on the line, so no call waits for ever.
    const bool vanished = !port.PortOpen();
    if (vanished && m_level == 0)
        return;
    if (retry) {
        ++m_retry;
    } else {
        if (m_flags & FlagsSending)
            return;
        const QByteArray frame = NextTelegram();
        if (frame.isEmpty())
            return;
        m_lastFrame = frame;
    }
    if (vanished) {
        StartTimeOut();
        return;
    }
    FlushInput();
    m_headerAwaited = true;
    port.setInputLen(2);
    port.setRThreshold(2);
    port.Output(m_lastFrame);
    RaiseTelegramDump(m_lastFrame, modVBLM_RTR::GetText(TextId::Out), 0x0002);
    StartTimeOut();
}

void clsTLComm::FlushInput()
{
    SerialControl &port = *m_c.port;
    port.setInputLen(0);
    while (port.InBufferCount() > 0)
        RaiseTelegramDump(port.Input(), modVBLM_RTR::GetText(TextId::InputLower), 0x2000);
}

void clsTLComm::StartTimeOut()
{
    m_c.timeOut->setInterval(m_timeOutInterval);
    m_c.timeOut->setEnabled(true);
}

// ---------------------------------------------------------------- receiving

void clsTLComm::objSerComm_OnComm()
{
    try {
        const int16_t event = m_c.port->CommEvent();
        if (event == SerialControl::comEvReceive)
            OnCommReceive();
        else if (event >= 1000 && event <= 1100 && (m_messaging & 0x1000))
            m_events.Event_OnMessage(CommEventText(event));
        if (event == SerialControl::comEventDeviceLost)
            OnDeviceLost();
    } catch (...) {
        ShowReport(Report::PortEvent, modDUtil::CurrentError().text(),
                   [] { return modDUtil::ShowError(QStringLiteral("objSerComm_OnComm")); });
    }
    WakeWaiter();
}

void clsTLComm::OnCommReceive()
{
    SerialControl &port = *m_c.port;
    try {
        if (m_transferState != Running || !port.PortOpen())
            return;
        if (port.InBufferCount() == 0) {
            RaiseMessage(modVBLM_RTR::GetText(TextId::N0BytesReceived));
            return;
        }
        const QByteArray bytes = port.Input();
        RaiseTelegramDump(bytes, modVBLM_RTR::GetText(TextId::InputLower), 0x2000);
        if ((m_flags & FlagsSending) || m_level == 2)
            ReceiveTelegram(bytes);
    } catch (...) {
        ignoringErrors([this] { SetCommState(1); });
        const int answer = ShowReport(Report::Receive, modDUtil::CurrentError().text(),
                                      [] { return modDUtil::ShowError(QStringLiteral("OnCommReceive")); });
        // A waiting call must keep its time limit whatever the user answers;
        // the telegram interface keeps the choice to stop resending.
        const bool restart = m_level == 2 ? answer != Mb::Cancel : (m_flags & FlagsSending) != 0;
        if (restart)
            StartTimeOut();
    }
}

void clsTLComm::OnDeviceLost()
{
    // A link stopped meanwhile has nothing more to lose.
    if (m_level == 0)
        return;
    const QString device = m_c.port->DeviceName();
    // Nothing can reach the drive any more: the link stops (a waiting call
    // ends as failed, polling ends) instead of timing out telegram after
    // telegram, and the user is told once.
    StopComm();
    m_events.Event_DeviceLost(device);
}

void clsTLComm::ReceiveTelegram(const QByteArray &bytes)
{
    if (m_headerAwaited) {
        const TelegramFrame::Verdict header = TelegramFrame::CheckHeader(bytes);
        if (!header.accepted) {
            m_lastRejectCode = header.code;
            RaiseMessage(header.text);
            return;
        }
        m_header = bytes;
        const int16_t length = static_cast<uint8_t>(bytes.at(1));
        m_c.port->setInputLen(length);
        m_c.port->setRThreshold(length);
        m_headerAwaited = false;
        return;
    }

    m_headerAwaited = true;
    const QByteArray frame = m_header + bytes;
    RaiseTelegramDump(frame, modVBLM_RTR::GetText(TextId::In), 0x0002);
    ++m_telegramCount;
    if (bytes.size() < static_cast<uint8_t>(m_header.at(1)))
        return;  // a short body is no frame: the answer time-out decides
    const TelegramFrame::Verdict verdict = TelegramFrame::Accept(frame, gNodeAdr, m_level != 2);
    if (!verdict.accepted) {
        m_lastRejectCode = verdict.code;
        RaiseMessage(verdict.text);
        return;
    }
    SetCommState(-1);
    const TelegramFrame::Decoded decoded = TelegramFrame::Parse(frame, m_inFlight.get(), m_pdoLength);
    if (!decoded.message.isEmpty())
        RaiseMessage(decoded.message);
    if (decoded.matches)
        m_c.timeOut->setEnabled(false);
    DispatchAnswer(decoded);
    Transmit();
}

void clsTLComm::DispatchAnswer(const TelegramFrame::Decoded &decoded)
{
    const auto answer = std::make_shared<clsTelegrDataV2>(decoded.answer);

    if (m_flags & FlagResetInFlight) {
        m_flags &= ~FlagResetInFlight;
        if (BlkIdBits::IsErrorAnswer(answer->BlkId))
            ShowReport(Report::Reset999, modVBLM_RTR::GetText(TextId::FailedToResetP999),
                       [] { return Prompt::MsgBox(modVBLM_RTR::GetText(TextId::FailedToResetP999), Mb::OKOnly); });
        return;
    }

    if (m_flags & FlagPoll) {
        // The entry itself, kept alive even when it leaves the list meanwhile.
        const std::shared_ptr<clsTelegrDataV2> entry = m_inFlight;
        struct ClearPoll {
            int &flags;
            ~ClearPoll() { flags &= ~FlagPoll; }
        } clearPoll{m_flags};
        if ((entry->BlkId & 5) && decoded.matches) {
            QByteArray data;
            if (!BlkIdBits::IsErrorAnswer(answer->BlkId)) {
                if (entry->BlkId & BlkIdBits::SdoRead)
                    data += answer->SdoData;
                if (entry->BlkId & BlkIdBits::PdoRead)
                    data += answer->PdoData;
            }
            m_events.Event_PollDataReceived(answer->Slave & 127, data, static_cast<int16_t>(data.size()), entry->ID);
        }
    }

    if (m_level == 1) {
        if ((m_flags & FlagInFlight) && decoded.matches) {
            m_answer = answer;
            m_flags = (m_flags & ~FlagInFlight) | FlagAnswered;
        }
    } else if (m_level == 2) {
        m_answer = answer;
        m_flags &= ~FlagsRequest;
        m_events.Event_TelegramReceived(answer->Slave, answer->BlkId, answer->ObjIdx, answer->SubIndex,
                                        answer->SdoData, static_cast<int16_t>(answer->SdoData.size()),
                                        answer->PdoData, static_cast<int16_t>(answer->PdoData.size()));
    }
}

// ---------------------------------------------------------------- timers

void clsTLComm::objTimerTimeOut_Timer()
{
    try {
        m_c.timeOut->setEnabled(false);
        // On the value interface nothing is resent unless a telegram is in
        // flight: a stale resend would only produce a false link failure.
        // The telegram interface resends on the time-out its SendTelegram
        // left armed.
        if (m_level != 2 && !(m_flags & FlagsSending))
            return;
        SetCommState(1);
        // A program that ends resends nothing, nor does a start cancelled
        // meanwhile.
        const bool lastAttempt = m_retry >= m_maxRetry || gTerminating || StartCancelled();
        if (m_level == 1
            && ((m_flags & FlagInFlight) ? TimeOutOfRequest(lastAttempt) : TimeOutOfPollOrReset(lastAttempt))) {
            Transmit();
        } else if (!lastAttempt) {
            RaiseMessage(modVBLM_RTR::GetText(TextId::TimeOutRetry));
            Transmit(true);
        } else {
            RaiseMessage(modVBLM_RTR::GetText(TextId::TooManyRetries));
            if (m_flags & FlagPoll) {
                const std::shared_ptr<clsTelegrDataV2> entry = m_inFlight;
                RaiseMessage(modVBLM_RTR::GetText(TextId::PollingFailedOnSlave) + QString::number(entry->Slave));
                m_flags &= ~FlagPoll;
                m_events.Event_PollingFailed(entry->Slave & 127, entry->ID);
            } else {
                m_transferState = Failed;
                m_flags &= ~FlagsSending;
            }
            Transmit();
        }
    } catch (...) {
        ShowReport(Report::TimeOut, modDUtil::CurrentError().text(),
                   [] { return modDUtil::ShowError(QStringLiteral("objTimerTimeOut_Timer")); });
    }
    WakeWaiter();
}

bool clsTLComm::StartCancelled() const
{
    return (m_flags & FlagInFlight) && IsStart(m_inFlightKind) && m_inFlightEpoch != m_startEpoch;
}

bool clsTLComm::TimeOutOfRequest(bool lastAttempt)
{
    // A start word may have been taken: it fails as unanswered, so that its
    // caller says so; a step before it simply ends.
    if (StartCancelled() && m_inFlightKind == Call::StartStep) {
        m_flags = (m_flags & ~FlagInFlight) | FlagTakenBack;
        return true;
    }
    if (lastAttempt || !m_lineHeld)
        return false;
    m_parked = {m_inFlight, m_inFlightKind, m_inFlightEpoch, m_retry + 1, m_lastFrame};
    m_flags = (m_flags & ~FlagInFlight) | FlagInterrupted;
    return true;
}

bool clsTLComm::TimeOutOfPollOrReset(bool lastAttempt)
{
    if (lastAttempt || !(m_lineHeld || UserRequestQueued()))
        return false;
    const int flag = m_flags & (FlagPoll | FlagResetInFlight);
    m_suspended = Suspended{m_inFlight, flag, m_retry + 1, m_lastFrame};
    m_flags &= ~flag;
    return true;
}

void clsTLComm::objTimerPoll_Timer()
{
    try {
        if (m_pollPos > m_pollList.size())
            m_pollPos = 0;
        // A requested P999 reset waits for the next free transmission; on its
        // own it must not hold up the cycle that would send it.
        if (!m_pollList.isEmpty() && (m_flags & ~FlagResetRequested) == 0) {
            m_transferState = Running;
            Transmit();
        }
    } catch (...) {
        ShowReport(Report::PollTick, modDUtil::CurrentError().text(),
                   [] { return modDUtil::ShowError(QStringLiteral("objTimerPoll_Timer")); });
    }
    WakeWaiter();
}

void clsTLComm::objTimerStat_Timer()
{
    UpdateRate();
}

void clsTLComm::SetPollTimer(bool on)
{
    const bool enabled = on && !m_pollList.isEmpty() && m_pollInterval >= 1;
    if (m_c.poll->Enabled() != enabled) {
        m_c.poll->setInterval(enabled ? m_pollInterval : 0);
        m_c.poll->setEnabled(enabled);
    }
    if (on && m_pollInterval == 0 && !m_pollList.isEmpty())
        Transmit();
}

void clsTLComm::SetRateTimer(bool on)
{
    m_c.stat->setInterval(on ? RateInterval : 0);
    m_c.stat->setEnabled(on);
    m_telegramCount = -999;
    UpdateRate();
}

void clsTLComm::UpdateRate()
{
    ignoringErrors([this] {
        if (gTerminating)
            return;
        if (m_telegramCount != m_lastRate) {
            if (m_telegramCount < 0)
                m_telegramCount = 0;
            m_lastRate = m_telegramCount;
            m_events.Event_CommSpeedChanged(static_cast<int16_t>(m_telegramCount * 2));
        }
        m_telegramCount = 0;
    });
}

void clsTLComm::SetCommState(int16_t state)
{
    if (state == m_lastCommState)
        return;
    m_lastCommState = state;
    m_events.Event_CommStateChanged(state);
}

int clsTLComm::ShowReport(Report kind, const QString &text, const std::function<int()> &show)
{
    bool &open = m_reportOpen[static_cast<size_t>(kind)];
    if (open) {
        RaiseMessage(text);
        return 0;
    }
    open = true;
    struct Closed {
        std::shared_ptr<bool> alive;
        bool &open;
        // The engine may have been destroyed while its report was open.
        ~Closed()
        {
            if (*alive)
                open = false;
        }
    } closed{m_alive, open};
    return show();
}

void clsTLComm::RaiseMessage(const QString &text)
{
    if (m_messaging & 0x0001)
        m_events.Event_OnMessage(text);
}

void clsTLComm::RaiseTelegramDump(const QByteArray &bytes, const QString &caption, int16_t bit)
{
    if (m_messaging & bit)
        m_events.Event_OnMessage(HexDump(bytes) + QLatin1Char(' ') + caption);
}

// ---------------------------------------------------------------- poll list

bool clsTLComm::AddPollItem(int16_t Slave, int16_t Mode, int32_t Object, int16_t SubIndex, int32_t *ID)
{
    if (Slave < 1 || Slave > 127)
        return false;
    auto entry = makeRequest(Mode, Slave, Object, SubIndex);
    // An entry that could never be framed is refused here, not in the middle
    // of a poll cycle.
    TelegramFrame::CheckEncodable(*entry);
    // IDs grow for the engine's whole life: an answer to a removed entry can
    // never be taken for a newer one.
    entry->ID = ++m_lastPollId;
    m_pollList.append(entry);
    if (ID)
        *ID = entry->ID;
    SetPollTimer(true);
    return true;
}

bool clsTLComm::RemovePollItem(int32_t ID, int16_t Slave)
{
    try {
        if (ID != 0) {
            const auto it = std::find_if(m_pollList.begin(), m_pollList.end(),
                                         [ID](const auto &entry) { return entry->ID == ID; });
            if (it == m_pollList.end())
                return false;
            m_pollList.erase(it);
        } else if (Slave > 0) {
            m_pollList.removeIf([Slave](const auto &entry) { return entry->Slave == Slave; });
        } else {
            m_pollList.clear();
        }
        SetPollTimer(true);
        return true;
    } catch (...) {
        return false;
    }
}

// ---------------------------------------------------------------- blocking calls

bool clsTLComm::CheckReady(Ready kind, int32_t &code)
{
    const bool ready = IsReady(kind, code);
    // The mark belongs to this call alone, refused or not.
    if (!ready)
        m_nextCall = Call::Plain;
    return ready;
}

bool clsTLComm::IsReady(Ready kind, int32_t &code)
{
    // The program ends: nothing new goes to the drive, and nobody is told.
    if (gTerminating) {
        code = CommAbortCode::TakenBack;
        return false;
    }
    if (m_level != 1) {
        RaiseMessage(modVBLM_RTR::GetText(TextId::WrongLevel));
        code = CommAbortCode::WrongLevel;
        return false;
    }
    if (m_flags & FlagsRequest) {
        RaiseMessage(modVBLM_RTR::GetText(TextId::TransmissionPendingAbortion));
        code = CommAbortCode::NotReady;
        return false;
    }
    if (!m_c.port->PortOpen()) {
        RaiseMessage(kind == Ready::Value ? modVBLM_RTR::GetText(TextId::ComPortNotOpen) : modVBLM_RTR::GetText(TextId::CommunicationNotWorking));
        code = CommAbortCode::NotReady;
        return false;
    }
    return true;
}

void clsTLComm::WakeWaiter()
{
    if (!m_waitLoop)
        return;
    const bool over = (m_flags & (FlagAnswered | FlagInterrupted | FlagTakenBack)) || !(m_flags & FlagsRequest)
        || m_transferState != Running;
    if (over)
        m_waitLoop->exit(WakeCode);
}

void clsTLComm::Queue(const Request &request)
{
    // A request that cannot be framed is refused before anything changes,
    // so it never leaves the engine pending.
    TelegramFrame::CheckEncodable(*request.record);
    m_queued = request;
    m_flags |= FlagQueued;
    m_transferState = Running;
    try {
        Transmit();
    } catch (...) {
        m_flags &= ~FlagsRequest;
        throw;
    }
}

clsTLComm::Outcome clsTLComm::Exchange(const std::shared_ptr<clsTelegrDataV2> &request)
{
    m_lastRejectCode = 0;
    m_lastCallRefused = false;
    Queue({request, std::exchange(m_nextCall, Call::Plain), m_startEpoch, 0, {}});

    Outcome o;
    const std::shared_ptr<bool> alive = m_alive;
    // The engine was destroyed while its caller waited: nothing of it may be
    // touched any more.
    const auto gone = [&] {
        if (*alive)
            return false;
        o.engineGone = true;
        o.code = CommAbortCode::General;
        return true;
    };
    for (;;) {
        bool quitting = false;
        while (!(m_flags & (FlagAnswered | FlagInterrupted | FlagTakenBack)) && (m_flags & FlagsRequest)
               && m_transferState == Running) {
            QEventLoop loop;
            m_waitLoop = &loop;
            // A nested event loop leaves events that were posted before it
            // began (in the batch its caller runs from) waiting until
            // something new is posted; an answer's receive event may be
            // among them.
            QMetaObject::invokeMethod(&loop, [] {}, Qt::QueuedConnection);
            const int rc = loop.exec();
            if (gone())
                return o;
            m_waitLoop = nullptr;
            if (rc != WakeCode) {
                quitting = true;
                break;
            }
        }
        if (quitting) {
            m_transferState = Ending;
            break;
        }
        if (m_flags & FlagTakenBack) {
            m_flags &= ~FlagTakenBack;
            o.code = CommAbortCode::TakenBack;
            return o;
        }
        if (!(m_flags & FlagInterrupted))
            break;
        // The user's command goes first, from here; then this call's
        // request goes on where it was.
        const Request parked = m_parked;
        m_flags &= ~FlagInterrupted;
        m_events.Event_LineFree();
        if (gone())
            return o;
        if (!Resume(parked, o.code))
            return o;
    }

    if ((m_flags & FlagAnswered) && m_transferState == Running) {
        o.answer = m_answer;
        m_flags &= ~FlagAnswered;
        m_lastCallRefused = BlkIdBits::IsErrorAnswer(o.answer->BlkId);
        if (m_lastCallRefused)
            o.code = StrToLong(o.answer->SdoData, 4);
        else
            o.ok = true;
        return o;
    }
    m_flags = 0;
    o.code = m_lastRejectCode != 0           ? m_lastRejectCode
             : m_transferState == Failed ? CommAbortCode::TimedOut
                                         : CommAbortCode::General;
    return o;
}

bool clsTLComm::Resume(const Request &parked, int32_t &code)
{
    if ((IsStart(parked.kind) && parked.epoch != m_startEpoch) || gTerminating) {
        code = CommAbortCode::TakenBack;
        return false;
    }
    // The command may have stopped the link or found the engine busy with
    // a call of its own that it left behind.
    if (m_level != 1 || !m_c.port->PortOpen() || (m_flags & FlagsRequest)
        || m_transferState == Stopped || m_transferState == Ending || m_transferState == Cancelled) {
        code = CommAbortCode::General;
        return false;
    }
    Queue(parked);
    return true;
}

bool clsTLComm::FailData(bool codes, bool read, int32_t code, QByteArray &Data, int16_t &Length)
{
    if (codes) {
        Data = LongToStr(code, 4);
        Length = 4;
    } else if (read) {
        Data = QByteArray(1, '\0');
        Length = 0;
    }
    return false;
}

bool clsTLComm::ReadValue(int16_t iSlave, int32_t iObject, int16_t iSubIndex, int32_t &iValue, int16_t &iLength)
{
    const bool codes = m_errorCodeEnabled;
    const auto fail = [&](int32_t code) {
        iValue = codes ? code : 0;
        iLength = codes ? 4 : 0;
        return false;
    };
    int32_t code = 0;
    if (!CheckReady(Ready::Value, code))
        return fail(code);
    const Outcome o = Exchange(makeRequest(BlkIdBits::SdoRead, iSlave, iObject, iSubIndex));
    if (!o.ok)
        return fail(o.code);
    const int16_t n = static_cast<int16_t>(o.answer->SdoData.size());
    // More than 4 bytes are no number: the call fails like an answer that
    // does not fit its request, and nothing stays pending.
    if (n > 4)
        return fail(CommAbortCode::DataMismatch);
    iLength = n;
    iValue = StrToLong(o.answer->SdoData, n);
    return true;
}

bool clsTLComm::WriteValue(int16_t iSlave, int32_t iObject, int16_t iSubIndex, int32_t &iValue, int16_t &iLength)
{
    const bool codes = m_errorCodeEnabled;
    const auto fail = [&](int32_t code) {
        if (codes) {
            iValue = code;
            iLength = 4;
        }
        return false;
    };
    int32_t code = 0;
    if (!CheckReady(Ready::Value, code))
        return fail(code);
    auto request = makeRequest(BlkIdBits::SdoWrite, iSlave, iObject, iSubIndex);
    request->SdoData = LongToStr(iValue, iLength);
    const Outcome o = Exchange(request);
    return o.ok || fail(o.code);
}

bool clsTLComm::DataCall(bool read, bool pdo, const std::function<std::shared_ptr<clsTelegrDataV2>()> &makeRequest,
                         QByteArray &Data, int16_t &Length)
{
    const bool codes = m_errorCodeEnabled;
    int32_t code = 0;
    if (!CheckReady(Ready::Data, code))
        return FailData(codes, read, code, Data, Length);
    const Outcome o = Exchange(makeRequest());
    if (!o.ok)
        return FailData(codes, read, o.code, Data, Length);
    if (read) {
        const QByteArray &bytes = pdo ? o.answer->PdoData : o.answer->SdoData;
        Length = static_cast<int16_t>(bytes.size());
        StrToBytes(bytes, Length, Data);
    }
    return true;
}

bool clsTLComm::ReadData(int16_t Slave, int32_t Object, int16_t SubIndex, QByteArray &Data, int16_t &Length)
{
    return DataCall(true, false, [&] { return makeRequest(BlkIdBits::SdoRead, Slave, Object, SubIndex); }, Data, Length);
}

bool clsTLComm::WriteData(int16_t Slave, int32_t Object, int16_t SubIndex, QByteArray &Data, int16_t &Length)
{
    return DataCall(false, false, [&] {
        auto request = makeRequest(BlkIdBits::SdoWrite, Slave, Object, SubIndex);
        request->SdoData = BytesToStr(Data, Length);
        return request;
    }, Data, Length);
}

bool clsTLComm::ReadProcessData(int16_t Slave, QByteArray &Data, int16_t &Length)
{
    return DataCall(true, true, [&] { return makeRequest(BlkIdBits::PdoRead, Slave); }, Data, Length);
}

bool clsTLComm::WriteProcessData(int16_t Slave, QByteArray &Data, int16_t &Length)
{
    return DataCall(false, true, [&] {
        auto request = makeRequest(BlkIdBits::PdoWrite, Slave);
        request->PdoData = BytesToStr(Data, Length);
        return request;
    }, Data, Length);
}

bool clsTLComm::SendBroadcast(int16_t BlkId, QByteArray &Data, int16_t &Length)
{
    const auto fail = [&, codes = m_errorCodeEnabled](int32_t code) { return FailData(codes, false, code, Data, Length); };
    int32_t code = 0;
    if (!CheckReady(Ready::Data, code))
        return fail(code);
    // With a telegram in flight the broadcast could not go out now, and
    // nothing would send it later: refused instead of reported as sent.
    if (m_flags & FlagsSending) {
        RaiseMessage(modVBLM_RTR::GetText(TextId::TransmissionPendingAbortion));
        return fail(CommAbortCode::NotReady);
    }
    auto request = makeRequest(BlkId, 0);
    request->PdoData = BytesToStr(Data, Length);
    m_lastRejectCode = 0;
    Queue({request, Call::Plain, 0, 0, {}});
    m_c.timeOut->setEnabled(false);
    m_flags &= ~FlagsRequest;
    return true;
}

bool clsTLComm::SendTelegram(int16_t Slave, int16_t BlkId, int32_t Object, int16_t SubIndex, QByteArray &ServData,
                             int16_t &SDLength, const QByteArray &ProcData, int16_t PDLength, bool EnableRetry)
{
    const auto fail = [&](int32_t code) {
        if (m_errorCodeEnabled) {
            ServData = LongToStr(code, 4);
            SDLength = 4;
        }
        return false;
    };
    if (m_level != 2) {
        RaiseMessage(modVBLM_RTR::GetText(TextId::WrongLevel));
        return fail(CommAbortCode::WrongLevel);
    }
    if (!m_c.port->PortOpen()) {
        RaiseMessage(modVBLM_RTR::GetText(TextId::CommunicationNotWorking));
        return fail(CommAbortCode::NotReady);
    }
    // A telegram that cannot go out now would never be sent: refused.
    if (m_flags & FlagsSending) {
        RaiseMessage(modVBLM_RTR::GetText(TextId::TransmissionPendingAbortion));
        return fail(CommAbortCode::NotReady);
    }
    auto request = makeRequest(BlkId, Slave, Object, SubIndex);
    request->SdoData = BytesToStr(ServData, SDLength);
    request->PdoData = BytesToStr(ProcData, PDLength);
    Queue({request, Call::Plain, 0, 0, {}});
    if (!EnableRetry)
        m_c.timeOut->setEnabled(false);
    m_flags &= ~FlagsRequest;
    return true;
}

bool clsTLComm::SendData(const QByteArray &Data, int16_t Length)
{
    const QByteArray bytes = BytesToStr(Data, Length);
    m_c.port->Output(bytes);
    RaiseTelegramDump(bytes, modVBLM_RTR::GetText(TextId::OutputLower), 0x2000);
    return true;
}

void clsTLComm::ClearProcessData(int16_t iSlave)
{
    if (iSlave == 0)
        m_pdoLength.fill(-1);
    else if (iSlave >= 1 && iSlave <= 127)
        m_pdoLength[static_cast<size_t>(iSlave)] = -1;
    else
        throw RuntimeError(ErrNo::SubscriptRange, platformErrorText(ErrNo::SubscriptRange));
}
