// How a blocking call's request ends, in one place: what a user's command,
// a cancelled start or the program's end leave of it, how many attempts it
// has, how it ends when no answer surely its own came, and the question a
// write that moves the line asks before the program follows it. The answer
// that settles a request is taken in DispatchAnswer, from OpenAttempts'
// verdict.
#include "comm/clsTLComm.h"

#include "comm/CommAbortCode.h"
#include "comm/DriveObject.h"
#include "comm/TLCommEvents.h"
#include "services/globals.h"

#include <QEventLoop>

bool clsTLComm::Superseded(const Request &request) const
{
    // The upload's closing write leaves the drive's internal values as they
    // were before: it is no motion, and a command must not keep it open.
    if (!request.IsWrite() || request.by.kind == Caller::Kind::Closing)
        return false;
    // Repeating a write that moves the line moves nothing, and the drive may
    // listen elsewhere only when it took one of its attempts: once it went
    // out, it keeps all of them, and is followed before the command.
    if (request.MovesLine() && request.WentOut())
        return false;
    return request.askedAt < m_commands || (request.by.kind == Caller::Kind::Command && request.by.stamp < m_commands);
}

bool clsTLComm::PassesCancelled(const Request &request) const
{
    // A write that moves the line, and the read that asks after it, keep
    // every attempt once it went out, as at a user's command.
    return request.by.kind == Caller::Kind::Passes && request.by.stamp <= m_passesCancelled
        && !(request.HoldsTheLine() && request.WentOut());
}

bool clsTLComm::Overruled(const Request &request) const
{
    return m_starts.Cancelled(request.by) || PassesCancelled(request) || Superseded(request)
        || (gTerminating && request.by.kind != Caller::Kind::Closing);
}

int clsTLComm::RetriesOf(const Request &request) const
{
    // The user's command must reach the drive, and a write that moves the
    // line is followed when no attempt of it was answered, which tells that
    // the drive took it only when it had resends to answer: both keep their
    // resends also where a caller lowered the engine's (a download sends its
    // writes once).
    constexpr int KeptRetries = 3;
    const bool kept = request.by.kind == Caller::Kind::Command || request.HoldsTheLine();
    return kept ? std::max<int>(m_maxRetry, KeptRetries) : m_maxRetry;
}

void clsTLComm::EndOverruled()
{
    // A copy: a request's caller may collect it (and leave the list) as
    // soon as it is settled.
    const std::vector<RequestPtr> requests = m_requests;
    for (const RequestPtr &r : requests) {
        if (r->state == Request::State::Queued && Overruled(*r))
            EndUnsettled(r);
    }
}

void clsTLComm::Settle(const RequestPtr &request, CallResult::Ending ending, int32_t code, bool byCommand)
{
    request->state = Request::State::Done;
    request->result.ending = ending;
    request->result.code = code;
    request->result.byCommand = byCommand;
    if (request->loop != nullptr)
        request->loop->exit(WakeCode);
}

void clsTLComm::EndUnsettled(const RequestPtr &r)
{
    using Ending = CallResult::Ending;
    const bool ending = gTerminating && r->by.kind != Caller::Kind::Closing;
    // A start's call that its start's cancellation ends, a write of passes
    // the user cancelled, and anything the program's end ends: nobody is
    // told of it.
    const bool takenBack = ending || m_starts.Cancelled(r->by) || PassesCancelled(*r);
    const bool byCommand = !takenBack && Superseded(*r);
    if (r->state == Request::State::Queued && r->retry == 0 && !r->unanswered) {
        // Never sent: the drive has not seen it.
        Settle(r, Ending::NotSent, takenBack ? CommAbortCode::TakenBack : CommAbortCode::NotSent, byCommand);
        return;
    }
    // It went out and got no answer surely its own: the drive may have
    // carried it out. A write of it that moves the line is followed now,
    // before anything else goes out; at the program's end nothing is.
    r->unanswered = true;
    if (r->IsWrite() && !takenBack)
        r->result.line = m_events.Event_WriteEnded(*r->record, false);
    const int32_t code = takenBack ? CommAbortCode::TakenBack : r->rejectCode != 0 ? r->rejectCode : CommAbortCode::TimedOut;
    Settle(r, Ending::Unanswered, code, byCommand);
}

void clsTLComm::LineProbe(const RequestPtr &request)
{
    request->written = request->record;
    request->record = MakeRecord(BlkIdBits::SdoRead, request->written->Slave, request->written->ObjIdx,
                                  request->written->SubIndex);
    request->owner = m_open.NewOwner();
    request->state = Request::State::OnWire;
    m_wireRequest = request;
    Send(Wire::Request, request->record, request->owner, 0);
}

void clsTLComm::ProbeEnded(const RequestPtr &request, bool answered)
{
    // Answered where the program listens: the drive is still there, and took
    // none of the write's attempts, as surely as if it had refused them.
    // Unanswered: it may have taken one and moved; the program follows.
    if (!answered)
        request->result.line = m_events.Event_WriteEnded(*request->written, false);
    Settle(request, answered ? CallResult::Ending::Refused : CallResult::Ending::Unanswered, CommAbortCode::TimedOut);
}

void clsTLComm::EndAll(int32_t code)
{
    const std::vector<RequestPtr> requests = m_requests;
    for (const RequestPtr &r : requests) {
        if (r->state == Request::State::Done)
            continue;
        // One on the wire, or sent before and queued again, may have been
        // carried out; only one the drive never saw is not.
        const bool sent = r->unanswered || r->state != Request::State::Queued || r->retry > 0;
        Settle(r, sent ? CallResult::Ending::Unanswered : CallResult::Ending::NotSent, code);
    }
    m_wireRequest = nullptr;
}
