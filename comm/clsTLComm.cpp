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

} // namespace

std::shared_ptr<clsTelegrDataV2> clsTLComm::MakeRecord(int16_t blkId, int16_t slave, int32_t object, int16_t subIndex)
{
    auto t = std::make_shared<clsTelegrDataV2>();
    t->BlkId = blkId;
    t->Slave = slave;
    t->ObjIdx = static_cast<uint16_t>(object);
    t->SubIndex = subIndex;
    return t;
}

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
    : m_events(events), m_c(std::move(controls)), m_inFlight(std::make_shared<clsTelegrDataV2>()),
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
    m_resetRequested = true;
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
        // A restarted link owes nothing of the one before.
        EndAll(CommAbortCode::General);
        m_wire = Wire::None;
        m_resetRequested = false;
        m_suspended.reset();
        m_open.Clear();
        SetPollTimer(true);
        SetCommState(2);
        m_transferState = Running;
        Transmit();
    } catch (const RuntimeError &e) {
        const RuntimeError error = e;
        StopComm();
        throw error;
    }
    return true;
}

void clsTLComm::StopComm()
{
    m_transferState = m_transferState == Ending ? Ending : Stopped;
    m_suspended.reset();
    m_wire = Wire::None;
    ignoringErrors([this] { SetPollTimer(false); });
    ignoringErrors([this] { m_c.timeOut->setEnabled(false); });
    ignoringErrors([this] {
        if (m_c.port->PortOpen())
            m_c.port->setPortOpen(false);
    });
    ignoringErrors([this] { SetRateTimer(false); });
    ignoringErrors([this] { SetCommState(0); });
    m_level = 0;
    EndAll(CommAbortCode::General);
}

void clsTLComm::Retune()
{
    SerialControl &port = *m_c.port;
    try {
        const QString settings = port.Settings();
        if (port.PortOpen())
            port.setPortOpen(false);
        port.setSettings(settings);
        port.setPortOpen(true);
        // Whatever arrived at the old rate is noise now, and nothing asked
        // there can be answered where the drive listens now.
        FlushInput();
        m_open.Clear();
    } catch (const RuntimeError &e) {
        const RuntimeError error = e;
        StopComm();
        throw error;
    }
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
    EndAll(CommAbortCode::General);
}

// ---------------------------------------------------------------- commands, starts and passes

uint32_t clsTLComm::BeginCommand()
{
    ++m_commands;
    CancelStarts();
    // The P999 reset is a write too: asked before the command, it goes out
    // no more. The register keeps its report, so the reset is asked again
    // at its next poll.
    m_resetRequested = false;
    if (m_suspended && m_suspended->wire == Wire::Reset)
        m_suspended.reset();
    EndOverruled();
    return m_commands;
}

void clsTLComm::CancelStarts()
{
    m_starts.Cancel();
    EndOverruled();
}

void clsTLComm::CancelPasses()
{
    m_passesCancelled = m_passes;
    EndOverruled();
}

bool clsTLComm::Request::MovesLine() const
{
    return (record->BlkId & 3) == BlkIdBits::SdoWrite && DriveObject::MovesLine(record->ObjIdx, record->SubIndex);
}

// ---------------------------------------------------------------- sending

clsTLComm::RequestPtr clsTLComm::NextRequest() const
{
    // The newest user's command goes first; everything else in the order it
    // was asked.
    RequestPtr next;
    for (const RequestPtr &r : m_requests) {
        if (r->state != Request::State::Queued)
            continue;
        if (!next)
            next = r;
        else if (r->by.kind == Caller::Kind::Command
                 && (next->by.kind != Caller::Kind::Command || r->by.stamp > next->by.stamp))
            next = r;
    }
    return next;
}

bool clsTLComm::NewerCommandWaits(const Request *than) const
{
    return std::any_of(m_requests.begin(), m_requests.end(), [than](const RequestPtr &r) {
        return r->state == Request::State::Queued && r->by.kind == Caller::Kind::Command
            && (than == nullptr || than->by.kind != Caller::Kind::Command || r->by.stamp > than->by.stamp);
    });
}

void clsTLComm::Transmit()
{
    if (m_transferState != Running)
        return;
    EndOverruled();
    if (m_wire != Wire::None) {
        // The program ends and nothing can wait any more: the upload's
        // closing write goes out now, whatever attempt still waits for its
        // answer (whose call has returned).
        const RequestPtr next = NextRequest();
        if (!gTerminating || !next || next->by.kind != Caller::Kind::Closing)
            return;
        m_c.timeOut->setEnabled(false);
        if (m_wireRequest)
            EndUnsettled(m_wireRequest);
        m_wireRequest = nullptr;
        m_wire = Wire::None;
    }
    // The port closes by itself when its device vanishes while the link is
    // open. Until its device-lost event stops the link, telegrams go on as
    // if lost on the line, so no call waits for ever.
    if (!m_c.port->PortOpen() && m_level == 0)
        return;
    RequestPtr next = NextRequest();
    // A poll or reset the command interrupted goes on as it would have
    // without the command: before the calls queued behind it.
    if (m_suspended && next && next->by.kind != Caller::Kind::Command && !gTerminating)
        next = nullptr;
    // A user's command's first telegram goes before the settling read too.
    const bool commandFirst = next && next->by.kind == Caller::Kind::Command && next->retry == 0 && !next->unanswered;
    if (m_syncDue && !commandFirst && !gTerminating && SendSync())
        return;
    if (next) {
        next->state = Request::State::OnWire;
        m_wireRequest = next;
        m_starts.OnWire(next->by);
        // An interrupted request goes on as the retry it had come to.
        Send(Wire::Request, next->record, next->owner, next->retry);
        return;
    }
    // Nothing new goes to the drive once the program ends.
    if (gTerminating)
        return;
    if (m_suspended) {
        const Suspended suspended = *std::exchange(m_suspended, std::nullopt);
        m_wireAskedAt = suspended.askedAt;
        Send(suspended.wire, suspended.record, suspended.owner, suspended.retry);
        return;
    }
    if (m_resetRequested) {
        m_resetRequested = false;
        auto reset = MakeRecord(BlkIdBits::SdoWrite, static_cast<int16_t>(gNodeAdr), DriveObject::ChangedParameter, 0);
        reset->SdoData = LongToStr(0xFFFF, 2);
        m_wireAskedAt = m_commands;
        Send(Wire::Reset, reset, m_open.NewOwner(), 0);
        return;
    }
    if (!m_pollList.isEmpty() && m_pollInterval >= 0) {
        ++m_pollPos;
        if (m_pollInterval == 0 && m_pollPos > m_pollList.size())
            m_pollPos = 1;
        // Past the end the cycle is over until the poll timer starts the next.
        if (m_pollPos > m_pollList.size())
            return;
        m_wireAskedAt = m_commands;
        Send(Wire::Poll, m_pollList.at(m_pollPos - 1), m_open.NewOwner(), 0);
    }
}

bool clsTLComm::SendSync()
{
    m_syncDue = false;
    for (const int16_t object : {DriveObject::DeviceType, DriveObject::ChangedParameter, DriveObject::Statusword}) {
        if (m_open.IsOpen(uint16_t(object), 0))
            continue;
        Send(Wire::Sync, MakeRecord(BlkIdBits::SdoRead, static_cast<int16_t>(gNodeAdr), object, 0), m_open.NewOwner(), 0);
        return true;
    }
    return false;
}

void clsTLComm::Resend()
{
    Send(m_wire, m_inFlight, m_wireOwner, m_retry + 1);
}

void clsTLComm::Send(Wire wire, const std::shared_ptr<clsTelegrDataV2> &record, OpenAttempts::Owner owner, int retry)
{
    SerialControl &port = *m_c.port;
    // Encoded at every attempt: a node address followed meanwhile is where
    // the drive listens now.
    const QByteArray frame = TelegramFrame::Encode(*record, gNodeAdr);
    m_wire = wire;
    m_inFlight = record;
    m_wireOwner = owner;
    m_retry = retry;
    m_wireDoubtful = false;
    if (wire == Wire::Request)
        m_wireRequest->retry = retry;
    if (!port.PortOpen()) {
        StartTimeOut();
        return;
    }
    FlushInput();
    m_headerAwaited = true;
    port.setInputLen(2);
    port.setRThreshold(2);
    port.Output(frame);
    if (wire != Wire::Telegram)
        m_open.Sent(owner, *record);
    RaiseTelegramDump(frame, modVBLM_RTR::GetText(TextId::Out), 0x0002);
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
        // An answer that comes while nothing is on the wire still tells which
        // earlier attempts are past answering.
        ReceiveTelegram(bytes);
    } catch (...) {
        ignoringErrors([this] { SetCommState(1); });
        const int answer = ShowReport(Report::Receive, modDUtil::CurrentError().text(),
                                      [] { return modDUtil::ShowError(QStringLiteral("OnCommReceive")); });
        // A waiting call must keep its time limit whatever the user answers;
        // the telegram interface keeps the choice to stop resending.
        const bool restart = m_level == 2 ? answer != Mb::Cancel : m_wire != Wire::None;
        if (restart)
            StartTimeOut();
    }
}

bool clsTLComm::TakeWaitingInput()
{
    SerialControl &port = *m_c.port;
    const std::shared_ptr<clsTelegrDataV2> attempt = m_inFlight;
    const int retry = m_retry;
    const auto answered = [&] { return m_wire == Wire::None || m_inFlight != attempt || m_retry != retry; };
    // The receive events of bytes that came in time may still wait behind
    // this time-out in the event queue: what is whole is taken first.
    while (m_transferState == Running && port.PortOpen() && !answered()) {
        const int need = m_headerAwaited ? 2 : port.InputLen();
        if (need <= 0 || port.InBufferCount() < need)
            break;
        const QByteArray bytes = port.Input();
        RaiseTelegramDump(bytes, modVBLM_RTR::GetText(TextId::InputLower), 0x2000);
        ReceiveTelegram(bytes);
    }
    return answered();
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
            Rejected(header);
            return;
        }
        m_header = bytes;
        const int16_t length = static_cast<uint8_t>(bytes.at(1));
        m_c.port->setInputLen(length);
        m_c.port->setRThreshold(length);
        m_headerAwaited = false;
        return;
    }

    // The next frame starts with a header again: a stray answer leaves the
    // attempt waiting for its own.
    m_headerAwaited = true;
    m_c.port->setInputLen(2);
    m_c.port->setRThreshold(2);
    const QByteArray frame = m_header + bytes;
    RaiseTelegramDump(frame, modVBLM_RTR::GetText(TextId::In), 0x0002);
    ++m_telegramCount;
    if (bytes.size() < static_cast<uint8_t>(m_header.at(1)))
        return;  // a short body is no frame: the answer time-out decides
    const TelegramFrame::Verdict verdict = TelegramFrame::Accept(frame, gNodeAdr, m_level != 2);
    if (!verdict.accepted) {
        Rejected(verdict);
        return;
    }
    SetCommState(-1);
    const TelegramFrame::Decoded decoded = TelegramFrame::Parse(frame, m_inFlight.get(), m_pdoLength);
    if (!decoded.message.isEmpty())
        RaiseMessage(decoded.message);
    DispatchAnswer(decoded);
}

void clsTLComm::Rejected(const TelegramFrame::Verdict &verdict)
{
    // The request on the wire fails with it unless a valid answer comes.
    if (m_wire == Wire::Request && m_wireRequest)
        m_wireRequest->rejectCode = verdict.code;
    RaiseMessage(verdict.text);
}

void clsTLComm::DispatchAnswer(const TelegramFrame::Decoded &decoded)
{
    const auto answer = std::make_shared<clsTelegrDataV2>(decoded.answer);

    if (m_level == 2) {
        // The telegram interface hands every accepted answer on.
        if (decoded.matches)
            m_c.timeOut->setEnabled(false);
        m_wire = Wire::None;
        m_events.Event_TelegramReceived(answer->Slave, answer->BlkId, answer->ObjIdx, answer->SubIndex,
                                        answer->SdoData, static_cast<int16_t>(answer->SdoData.size()),
                                        answer->PdoData, static_cast<int16_t>(answer->PdoData.size()));
        return;
    }
    switch (m_open.Take(*answer, m_wire == Wire::None ? 0 : m_wireOwner)) {
    case OpenAttempts::Verdict::Stray:
        // Late, of another kind, object or sub-index: the attempt on the
        // wire goes on waiting for its own.
        RaiseMessage(modVBLM_RTR::GetText(TextId::StrayAnswerDiscarded));
        return;
    case OpenAttempts::Verdict::Doubtful:
        // It may be an earlier request's: it settles nothing. The attempt
        // waits on for an answer surely its own; without one it counts as
        // unanswered.
        RaiseMessage(modVBLM_RTR::GetText(TextId::AnswerMayBeAnEarlierRequests));
        m_wireDoubtful = true;
        m_syncDue = true;
        if (m_wire == Wire::Request && m_wireRequest)
            m_wireRequest->unanswered = true;
        return;
    case OpenAttempts::Verdict::Own:
        break;
    }
    m_c.timeOut->setEnabled(false);
    const Wire wire = std::exchange(m_wire, Wire::None);
    bool resetRefused = false;
    switch (wire) {
    case Wire::Reset:
        resetRefused = BlkIdBits::IsErrorAnswer(answer->BlkId);
        break;
    case Wire::Poll: {
        // The entry itself, kept alive even when it leaves the list meanwhile.
        const std::shared_ptr<clsTelegrDataV2> entry = m_inFlight;
        if (entry->BlkId & 5) {
            QByteArray data;
            if (!BlkIdBits::IsErrorAnswer(answer->BlkId)) {
                if (entry->BlkId & BlkIdBits::SdoRead)
                    data += answer->SdoData;
                if (entry->BlkId & BlkIdBits::PdoRead)
                    data += answer->PdoData;
            }
            m_events.Event_PollDataReceived(answer->Slave & 127, data, static_cast<int16_t>(data.size()), entry->ID);
        }
        break;
    }
    case Wire::Request: {
        const RequestPtr request = std::exchange(m_wireRequest, nullptr);
        // A call that gave up waiting takes no answer any more.
        if (!request || request->state != Request::State::OnWire)
            break;
        if (request->written) {
            ProbeEnded(request, true);
            break;
        }
        request->answer = answer;
        if (BlkIdBits::IsErrorAnswer(answer->BlkId)) {
            // A refusal; but where an attempt went unanswered the refusal may
            // be that attempt's and another may have been carried out: the
            // write counts as unanswered. A drive that refuses a new node or
            // rate refuses it at every attempt: such a write stays refused,
            // and the line where it was.
            const bool unsure = request->unanswered && !request->MovesLine();
            Settle(request, unsure ? CallResult::Ending::Unanswered : CallResult::Ending::Refused,
                   StrToLong(answer->SdoData, 4));
            break;
        }
        Settle(request, CallResult::Ending::Answered, 0);
        if (request->answered)
            request->answered(*answer);
        if (request->IsWrite())
            request->result.line = m_events.Event_WriteEnded(*request->record, true);
        break;
    }
    default:
        break;
    }
    Transmit();
    // Told once the line goes on: a box open here must not hold up the next
    // telegram.
    if (resetRefused)
        ShowReport(Report::Reset999, modVBLM_RTR::GetText(TextId::FailedToResetP999),
                   [] { return Prompt::MsgBox(modVBLM_RTR::GetText(TextId::FailedToResetP999), Mb::OKOnly); });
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
        if (m_level != 2 && m_wire == Wire::None)
            return;
        // A stopped or cancelled link resends nothing; its calls have ended.
        if (m_transferState != Running) {
            m_wire = Wire::None;
            m_wireRequest = nullptr;
            return;
        }
        if (m_level != 2 && TakeWaitingInput())
            return;
        SetCommState(1);
        if (m_level == 2) {
            if (m_retry < m_maxRetry) {
                RaiseMessage(modVBLM_RTR::GetText(TextId::TimeOutRetry));
                Resend();
            } else {
                RaiseMessage(modVBLM_RTR::GetText(TextId::TooManyRetries));
                m_wire = Wire::None;
            }
        } else if (m_wire == Wire::Request) {
            TimeOutOfRequest();
        } else if (m_wire == Wire::Sync) {
            // Asked once: without its answer the next telegram goes all the same.
            m_wire = Wire::None;
            Transmit();
        } else {
            TimeOutOfPollOrReset();
        }
    } catch (...) {
        ShowReport(Report::TimeOut, modDUtil::CurrentError().text(),
                   [] { return modDUtil::ShowError(QStringLiteral("objTimerTimeOut_Timer")); });
    }
}

void clsTLComm::TimeOutOfRequest()
{
    const RequestPtr request = m_wireRequest;
    const bool doubtful = std::exchange(m_wireDoubtful, false);
    // The call gave up waiting (the application quits): the attempt ends.
    if (!request || request->state != Request::State::OnWire) {
        m_wire = Wire::None;
        m_wireRequest = nullptr;
        Transmit();
        return;
    }
    // The attempt went out and got no answer surely its own: whatever the
    // next one gets, the drive may have carried this out.
    request->unanswered = true;
    // A user's command, a cancelled start or the program's end leave no
    // place for this request's retries. A write that may have been answered
    // is not sent again: the drive may have carried it out and said so, and
    // only asking it tells what it holds.
    const bool overruled = Overruled(*request);
    const bool lastAttempt = overruled || m_retry >= RetriesOf(*request) || (doubtful && request->IsWrite());
    if (!lastAttempt) {
        RaiseMessage(modVBLM_RTR::GetText(TextId::TimeOutRetry));
        // A newer user's command waits: it goes first, this request's retry
        // after it. A write that moves the line goes on at the rate and node
        // it was sent at, and the command follows where the drive listens. A
        // read that got an answer which may be an earlier one's is asked
        // again after the read that settles the open attempts.
        if (!doubtful && (request->HoldsTheLine() || !NewerCommandWaits(request.get()))) {
            Resend();
            return;
        }
        m_wire = Wire::None;
        m_wireRequest = nullptr;
        request->state = Request::State::Queued;
        request->retry = m_retry + 1;
        Transmit();
        return;
    }
    RaiseMessage(modVBLM_RTR::GetText(TextId::TooManyRetries));
    m_wire = Wire::None;
    m_wireRequest = nullptr;
    if (request->written && !overruled) {
        ProbeEnded(request, false);
        Transmit();
        return;
    }
    if (request->MovesLine() && !overruled) {
        LineProbe(request);
        return;
    }
    EndUnsettled(request);
    // A request that failed on its own stops the engine's polling until the
    // next call, unless other calls still wait for the line.
    const bool othersWait = std::any_of(m_requests.begin(), m_requests.end(), [](const RequestPtr &r) {
        return r->state == Request::State::Queued;
    });
    if (!overruled && !doubtful && !othersWait)
        m_transferState = Failed;
    Transmit();
}

void clsTLComm::TimeOutOfPollOrReset()
{
    const Wire wire = m_wire;
    const bool doubtful = std::exchange(m_wireDoubtful, false);
    // A reset asked before the newest user's command goes out no more, nor
    // does anything at the program's end. A reset that may have been
    // answered is not sent again; the register's next poll tells.
    const bool overruled = gTerminating || (wire == Wire::Reset && m_wireAskedAt < m_commands);
    if (!overruled && m_retry < m_maxRetry && !(doubtful && wire == Wire::Reset)) {
        RaiseMessage(modVBLM_RTR::GetText(TextId::TimeOutRetry));
        if (!doubtful && !NewerCommandWaits(nullptr)) {
            Resend();
            return;
        }
        m_suspended = Suspended{wire, m_inFlight, m_wireOwner, m_retry + 1, m_wireAskedAt};
        m_wire = Wire::None;
        Transmit();
        return;
    }
    RaiseMessage(modVBLM_RTR::GetText(TextId::TooManyRetries));
    m_wire = Wire::None;
    // An entry that got an answer which may be its own did not fail: the
    // next cycle asks again.
    if (wire == Wire::Poll && !overruled && !doubtful) {
        const std::shared_ptr<clsTelegrDataV2> entry = m_inFlight;
        RaiseMessage(modVBLM_RTR::GetText(TextId::PollingFailedOnSlave) + QString::number(entry->Slave));
        m_events.Event_PollingFailed(entry->Slave & 127, entry->ID);
    } else if (wire == Wire::Reset && !overruled && !doubtful && m_requests.empty()) {
        m_transferState = Failed;
    }
    Transmit();
}

void clsTLComm::objTimerPoll_Timer()
{
    try {
        if (m_pollPos > m_pollList.size())
            m_pollPos = 0;
        // A requested P999 reset waits for the next free transmission; on its
        // own it must not hold up the cycle that would send it.
        if (!m_pollList.isEmpty() && m_wire == Wire::None && m_requests.empty() && !m_suspended) {
            m_transferState = Running;
            Transmit();
        }
    } catch (...) {
        ShowReport(Report::PollTick, modDUtil::CurrentError().text(),
                   [] { return modDUtil::ShowError(QStringLiteral("objTimerPoll_Timer")); });
    }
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
    auto entry = MakeRecord(Mode, Slave, Object, SubIndex);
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

bool clsTLComm::IsReady(Ready kind, const Caller &by, int32_t &code)
{
    // The program ends: nothing new goes to the drive, and nobody is told.
    if (gTerminating && by.kind != Caller::Kind::Closing) {
        code = CommAbortCode::TakenBack;
        return false;
    }
    if (m_level != 1) {
        RaiseMessage(modVBLM_RTR::GetText(TextId::WrongLevel));
        code = CommAbortCode::WrongLevel;
        return false;
    }
    // The user's command is never refused for coming while another call
    // waits: it is given from inside that call's wait. A start's own steps
    // go on while nothing but the start is under way. Anything else begun in
    // a command's or a start's pause or question (the recorder's read-out,
    // another window) would run on top of it and hold its next step and
    // what it tells until that call has returned: it is refused.
    const bool mayPass = by.kind == Caller::Kind::Command || (by.kind == Caller::Kind::Closing && gTerminating)
        || (by.IsStart() && !CommPending() && m_commandsUnderWay == 0);
    if (LineTaken() && !mayPass) {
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

clsTLComm::Outcome clsTLComm::Exchange(const std::shared_ptr<clsTelegrDataV2> &record, const Caller &by,
                                       const AnswerHook &answered)
{
    // A request that cannot be framed is refused before anything changes,
    // so it never leaves the engine pending.
    TelegramFrame::CheckEncodable(*record);
    const auto request = std::make_shared<Request>();
    request->record = record;
    request->by = by;
    request->owner = m_open.NewOwner();
    request->askedAt = by.askedAt ? std::min(*by.askedAt, m_commands) : m_commands;
    request->answered = answered;
    m_requests.push_back(request);
    const auto leave = [this, request] {
        m_requests.erase(std::remove(m_requests.begin(), m_requests.end(), request), m_requests.end());
        if (m_wireRequest == request && request->state != Request::State::OnWire)
            m_wireRequest = nullptr;
    };
    m_transferState = Running;
    try {
        Transmit();
    } catch (...) {
        if (m_wireRequest == request) {
            m_wire = Wire::None;
            m_wireRequest = nullptr;
        }
        leave();
        throw;
    }

    Outcome o;
    const std::shared_ptr<bool> alive = m_alive;
    // The call waits here, and everything else of the program runs inside
    // the wait: answers, time-outs, polls, other windows, the user. A Stop
    // pressed now runs on top of this call, so at the Stop the stack reads
    // (innermost last):
    //   the window's call (a read, a write, a step of a start or of a command)
    //     clsRS232::ReadValue/WriteValue -> clsTLComm::Exchange (this wait)
    //       QPushButton click -> modCANobjects::UserCommand -> BeginCommand
    //         CmdSwitchOn -> clsRS232::WriteValue -> clsTLComm::Exchange
    // The Stop's request goes out as soon as the attempt on the wire ends;
    // this call can only return once the Stop's has (the stack unwinds in
    // order), however early its own request was answered or ended. What
    // became of it waits in its request meanwhile.
    while (request->state != Request::State::Done) {
        QEventLoop loop;
        request->loop = &loop;
        // A nested event loop leaves events that were posted before it
        // began (in the batch its caller runs from) waiting until something
        // new is posted; an answer's receive event may be among them.
        QMetaObject::invokeMethod(&loop, [] {}, Qt::QueuedConnection);
        const int rc = loop.exec();
        // The engine was destroyed while its caller waited: nothing of it
        // may be touched any more.
        if (!*alive) {
            o.result.ending = request->unanswered ? CallResult::Ending::Unanswered : CallResult::Ending::NotSent;
            o.result.code = CommAbortCode::General;
            return o;
        }
        request->loop = nullptr;
        // The application quits: a wait that ends so is a failure.
        if (rc != WakeCode && request->state != Request::State::Done)
            Settle(request, request->unanswered ? CallResult::Ending::Unanswered : CallResult::Ending::NotSent,
                   CommAbortCode::General);
    }
    leave();
    o.result = request->result;
    o.answer = request->answer;
    return o;
}

bool clsTLComm::ReadValue(int16_t iSlave, int32_t iObject, int16_t iSubIndex, int32_t &iValue, int16_t &iLength,
                          const Caller &by, const AnswerHook &answered, CallResult *result)
{
    const bool codes = m_errorCodeEnabled;
    CallResult ended;
    const auto fail = [&](int32_t code) {
        ended.code = code;
        if (result)
            *result = ended;
        iValue = codes ? code : 0;
        iLength = codes ? 4 : 0;
        return false;
    };
    if (!IsReady(Ready::Value, by, ended.code))
        return fail(ended.code);
    const Outcome o = Exchange(MakeRecord(BlkIdBits::SdoRead, iSlave, iObject, iSubIndex), by, answered);
    ended = o.result;
    if (!o.Ok())
        return fail(o.result.code);
    const int16_t n = static_cast<int16_t>(o.answer->SdoData.size());
    // More than 4 bytes are no number: the call fails like an answer that
    // does not fit its request, and nothing stays pending.
    if (n > 4) {
        ended.ending = CallResult::Ending::Refused;
        return fail(CommAbortCode::DataMismatch);
    }
    if (result)
        *result = ended;
    iLength = n;
    iValue = StrToLong(o.answer->SdoData, n);
    return true;
}

bool clsTLComm::WriteValue(int16_t iSlave, int32_t iObject, int16_t iSubIndex, int32_t &iValue, int16_t &iLength,
                           const Caller &by, const AnswerHook &answered, CallResult *result)
{
    const bool codes = m_errorCodeEnabled;
    CallResult ended;
    const auto fail = [&](int32_t code) {
        ended.code = code;
        if (result)
            *result = ended;
        if (codes) {
            iValue = code;
            iLength = 4;
        }
        return false;
    };
    if (!IsReady(Ready::Value, by, ended.code))
        return fail(ended.code);
    auto request = MakeRecord(BlkIdBits::SdoWrite, iSlave, iObject, iSubIndex);
    request->SdoData = LongToStr(iValue, iLength);
    const Outcome o = Exchange(request, by, answered);
    ended = o.result;
    if (!o.Ok())
        return fail(o.result.code);
    if (result)
        *result = ended;
    return true;
}
