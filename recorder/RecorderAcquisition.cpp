#include "recorder/RecorderAcquisition.h"

#include "comm/clsPollObj.h"
#include "comm/clsRS232.h"
#include "comm/CommWindows.h"
#include "comm/DriveObject.h"
#include "comm/UserCommandWatch.h"
#include "params/clsParamSet.h"
#include "recorder/RecorderState.h"
#include "services/globals.h"
#include "services/modDUtil.h"
#include "services/modVBLM_RTR.h"
#include "services/PromptService.h"

#include <cmath>

namespace {

constexpr int32_t AbandonCommand = 0;
constexpr int32_t StartCommand = 1;
constexpr int32_t StopRequest = 2;

// A sample is a 16-bit two's-complement value, whatever width the reading
// came in.
int16_t signedSample(int32_t value)
{
    return static_cast<int16_t>(static_cast<uint16_t>(value));
}

class CommObjectLink : public RecorderAcquisition::Link {
public:
    bool Write(int16_t object, int32_t value) override
    {
        // A setting whose answer was lost is read back as every parameter
        // written is: the drive that holds it took it. P400 is no setting but
        // a command whose reading tells the recorder's state (a start read
        // back as 0 may have run already), so its loss is told as such.
        if (object != DriveObject::RecorderStart)
            return WriteOrReadBack(object, 0, value, 2, false);
        return gRS232 && gRS232->WriteValue(object, 0, value, 2);
    }
    bool Read(int16_t object, int16_t subIndex, int32_t &value) override
    {
        // Quiet, and told here: a read that fails because the program is
        // ending or the link stopped under it (its device vanished, which
        // was told once, or the user stopped it) is no news for the user. An
        // answer without data bytes gives no sample and no state: a failed
        // read.
        if (gRS232 && gRS232->ReadGivenValue(object, subIndex, value, true))
            return true;
        if (!gTerminating && LinkOpen())
            Prompt::MsgBox(modVBLM_RTR::GetText(TextId::FailedToReadP) + QString::number(object - DriveObject::Param(0)),
                           Mb::OKOnly);
        return false;
    }
    void AddPoll(int16_t object) override
    {
        if (gRS232)
            gRS232->AddPollObj(object, 0);
    }
    void RemovePoll(int16_t object) override
    {
        if (gRS232 && Polled(object))
            gRS232->RemovePollObj(object, 0);
    }
    bool Polled(int16_t object) const override
    {
        for (const auto &entry : gPollObjs) {
            if (entry.second.iObjIdx == object && entry.second.iSubIdx == 0 && entry.second.iInstance > 0)
                return true;
        }
        return false;
    }
    void SetPolling(bool on) override
    {
        if (gRS232)
            gRS232->DoPolling(on);
    }
    bool LinkOpen() const override { return gRS232 && gRS232->CommOn(); }
    bool Pending() const override { return gRS232 && gRS232->objTLComm().LineTaken(); }
    void ShowProgress(int percent, const QString &caption) override
    {
        if (CommWindows *windows = CommWindows::instance())
            windows->ShowProgress(percent, caption);
    }
};

} // namespace

RecorderAcquisition::RecorderAcquisition(RecorderState &state, Screen &screen, Link &link, QObject *parent)
    : QObject(parent), m_state(state), m_screen(screen), m_link(link)
{
    m_waitTimer.setInterval(WaitCheckMs);
    connect(&m_waitTimer, &QTimer::timeout, this, &RecorderAcquisition::CheckWait);
}

RecorderAcquisition::~RecorderAcquisition()
{
    *m_alive = false;
}

RecorderAcquisition::Link &RecorderAcquisition::DriveLink()
{
    static CommObjectLink link;
    return link;
}

void RecorderAcquisition::StartRecorder()
{
    if (fBusy) {
        Prompt::Beep();
        return;
    }
    const std::shared_ptr<bool> alive = m_alive;
    fBusy = true;
    // A Cancel given to an earlier operation is not meant for this one.
    gAbort = false;
    const bool linkWasOpen = m_link.LinkOpen();
    // A user's command (Stop, Shut Down, ...) given while the settings go
    // out ends the start: nothing asked before it is written after it, and
    // no recording starts behind it.
    const UserCommandWatch commands;
    // A link that is not open (stopped by the user, or its device gone)
    // takes no write: the start is told once that it failed, not once per
    // setting that could not go out.
    const auto goesOn = [this, alive, commands] {
        return *alive && !gTerminating && !commands.CommandGiven() && m_link.LinkOpen();
    };
    bool started = false;
    try {
        started = m_screen.GetRecSettings();
        if (started && *alive) {
            m_screen.ShowRecState(Loading, 0);
            started = WriteRecSettings(m_state, [this, goesOn](int16_t object, int32_t value) {
                return goesOn() && m_link.Write(object, value);
            });
        }
        started = started && goesOn() && m_link.Write(DriveObject::RecorderStart, StartCommand);
    } catch (...) {
        if (*alive)
            BackToIdle();
        throw;
    }
    if (!*alive || gTerminating)
        return;
    if (!started) {
        BackToIdle();
        if (!LinkStoppedMeanwhile(linkWasOpen))
            Prompt::MsgBox(modVBLM_RTR::GetText(TextId::FailedToStartRecorder), Mb::OKOnly);
        return;
    }
    fStopSent = false;
    m_link.AddPoll(DriveObject::RecorderStart);
    m_screen.ShowRecState(Wait, 0);
    fRecorderStopped = false;
    fAbortWait = false;
    fAbandoned = false;
    m_waiting = true;
    m_waitTimer.start();
}

void RecorderAcquisition::StopRecorder()
{
    if (m_stopRunning || !m_waiting) {
        Prompt::Beep();
        return;
    }
    m_stopRunning = true;
    if (fStopSent) {
        fAbortWait = true;
        m_stopRunning = false;
        EndWait(false);
        return;
    }
    const std::shared_ptr<bool> alive = m_alive;
    bool sent = false;
    try {
        sent = m_link.Write(DriveObject::RecorderStart, StopRequest);
    } catch (...) {
        if (*alive)
            m_stopRunning = false;
        throw;
    }
    if (!*alive)
        return;
    // A failed request leaves the wait as it was: the next Stop tries again.
    fStopSent = sent;
    m_stopRunning = false;
}

void RecorderAcquisition::setRecorderStopped(bool value)
{
    fRecorderStopped = value;
    // The router runs inside the engine's receive handling: the samples are
    // read once that is over.
    if (value && m_waiting)
        QTimer::singleShot(0, this, &RecorderAcquisition::CheckWait);
}

void RecorderAcquisition::RecorderCommandWritten(int32_t value)
{
    if (!m_waiting || value != AbandonCommand)
        return;
    fAbandoned = true;
    // As with the router's news: once the write's handling is over.
    QTimer::singleShot(0, this, &RecorderAcquisition::CheckWait);
}

void RecorderAcquisition::CheckWait()
{
    if (!m_waiting)
        return;
    try {
        CheckWaitEnd();
    } catch (...) {
        modDUtil::ShowError(QStringLiteral("FinishRecording"));
    }
}

void RecorderAcquisition::CheckWaitEnd()
{
    if (gTerminating) {
        // The link and the windows are being closed: nothing more is sent.
        m_waitTimer.stop();
        m_waiting = false;
        fBusy = false;
        return;
    }
    // An abandoned recording's 0 reads as a finished one's, but the samples
    // the drive gives then are an earlier recording's, or none.
    if (fAbortWait || fAbandoned || gAbort || !m_link.LinkOpen() || !m_link.Polled(DriveObject::RecorderStart)) {
        EndWait(false);
        return;
    }
    // The engine takes one request at a time; a read of another window
    // still waiting for its answer goes first.
    if (fRecorderStopped && !m_link.Pending())
        EndWait(true);
}

void RecorderAcquisition::EndWait(bool readSamples)
{
    m_waitTimer.stop();
    m_waiting = false;
    m_link.RemovePoll(DriveObject::RecorderStart);
    if (readSamples)
        FinishRecording();
    else
        BackToIdle();
}

void RecorderAcquisition::FinishRecording()
{
    const std::shared_ptr<bool> alive = m_alive;
    m_screen.ShowRecState(Reading, 0);
    bool read = false;
    try {
        read = ReadRecValues();
    } catch (...) {
        if (*alive)
            BackToIdle();
        throw;
    }
    if (!*alive)
        return;
    if (read && m_screen.ShowRecording()) {
        m_screen.ShowRecState(Ready, 0);
    } else {
        m_screen.ShowRecState(Idle, 0);
    }
    fBusy = false;
}

bool RecorderAcquisition::ReadRecValues()
{
    const std::shared_ptr<bool> alive = m_alive;
    // The link outlives this object: the progress window and the polling
    // are put back on every way out, also when the window went meanwhile.
    struct PutBack {
        Link &link;
        ~PutBack()
        {
            try {
                link.ShowProgress(-1, QString());
                // A link stopped meanwhile stays without polling.
                if (link.LinkOpen())
                    link.SetPolling(true);
            } catch (...) {
                // A destructor must not throw; the read-out's own result stands.
            }
        }
    };
    m_state.iRecRaw1.fill(0);
    m_state.iRecRaw2.fill(0);
    m_link.SetPolling(false);
    const PutBack putBack{m_link};
    m_link.ShowProgress(0, modVBLM_RTR::GetText(TextId::ReadingRecorderValues));
    const struct {
        int16_t source;
        int16_t object;
        std::array<int16_t, RecorderState::Samples> &samples;
    } channels[] = {
        {m_state.iSource1, DriveObject::RecorderSamples1, m_state.iRecRaw1},
        {m_state.iSource2, DriveObject::RecorderSamples2, m_state.iRecRaw2},
    };
    for (int16_t k = 0; k < RecorderState::Samples; ++k) {
        for (const auto &channel : channels) {
            if (channel.source <= 0)
                continue;
            int32_t value = 0;
            const bool read = m_link.Read(channel.object, k, value);
            if (!*alive || gTerminating)
                return false;
            if (!read) {
                // The read-out starts on an open link only.
                if (!LinkStoppedMeanwhile(true))
                    Prompt::MsgBox(modVBLM_RTR::GetText(TextId::CanNotReadRecorderValues), Mb::OKOnly);
                return false;
            }
            channel.samples[static_cast<size_t>(k)] = signedSample(value);
        }
        const auto percent = static_cast<int16_t>(std::lround((k + 1) * 100.0 / RecorderState::Samples));
        m_screen.ShowRecState(Reading, percent);
        m_link.ShowProgress(percent, QString());
    }
    return true;
}

bool RecorderAcquisition::LinkStoppedMeanwhile(bool linkWasOpen) const
{
    return linkWasOpen && !m_link.LinkOpen();
}

void RecorderAcquisition::BackToIdle()
{
    m_waitTimer.stop();
    m_waiting = false;
    fBusy = false;
    m_screen.ShowRecState(Idle, 0);
}
