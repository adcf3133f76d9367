// One recording through the recorder block, with a link and a window that
// record what they were asked: the order of the writes, which samples are
// read, the states shown, and every way a wait ends.
#include "recorder/RecorderAcquisition.h"

#include "support/ProgramState.h"
#include "support/ScriptedPrompt.h"
#include "support/TestLanguage.h"

#include "services/globals.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSet>
#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {

// Each object index is 0x2000 plus the parameter number, e.g. 0x2190 = 0x2000 + 400.
constexpr int16_t P400 = 0x2190, P401 = 0x2191, P402 = 0x2192, P403 = 0x2193, P404 = 0x2194, P405 = 0x2195,
                  P406 = 0x2196, P407 = 0x2197;

// Records every call the acquisition makes and lets a test refuse writes, refuse one read, supply
// sample values and hook into each write or read.
struct FakeLink : RecorderAcquisition::Link {
    QVector<std::pair<int16_t, int32_t>> writes;
    QVector<std::pair<int16_t, int16_t>> reads;
    QSet<int16_t> failWrites;
    std::map<std::pair<int16_t, int16_t>, int32_t> samples;
    // The default {0, -1} matches none of the sample reads at sub-indices 0 to 99, so no read
    // fails until a test sets it.
    std::pair<int16_t, int16_t> failRead{0, -1};
    // Both hooks run after the call is logged and before its result is decided. A hook can set
    // gTerminating or destroy the acquisition in the middle of a write or read.
    std::function<void()> onRead;
    std::function<void(int16_t object)> onWrite;
    QSet<int16_t> polled;
    // Counts only removals of an entry that was there, so a test can see whether P400 was taken
    // off the poll list more than once.
    int removals = 0;
    bool polling = true;
    bool open = true;
    bool pending = false;
    QVector<int> progress;
    QStringList captions;

    bool Write(int16_t object, int32_t value) override
    {
        writes.append({object, value});
        if (onWrite)
            onWrite(object);
        return !failWrites.contains(object);
    }
    bool Read(int16_t object, int16_t subIndex, int32_t &value) override
    {
        reads.append({object, subIndex});
        if (onRead)
            onRead();
        if (std::make_pair(object, subIndex) == failRead)
            return false;
        const auto it = samples.find({object, subIndex});
        // A sample missing from the map reads as 0 and still succeeds.
        value = it == samples.end() ? 0 : it->second;
        return true;
    }
    void AddPoll(int16_t object) override { polled.insert(object); }
    void RemovePoll(int16_t object) override
    {
        if (polled.remove(object))
            ++removals;
    }
    bool Polled(int16_t object) const override { return polled.contains(object); }
    void SetPolling(bool on) override { polling = on; }
    bool LinkOpen() const override { return open; }
    bool Pending() const override { return pending; }
    void ShowProgress(int percent, const QString &caption) override
    {
        progress.append(percent);
        // Only non-empty captions are kept, so captions lists the distinct texts while progress
        // keeps every percentage, including the closing -1.
        if (!caption.isEmpty())
            captions.append(caption);
    }
};

struct FakeScreen : RecorderAcquisition::Screen {
    bool settingsValid = true;
    QVector<std::pair<int16_t, int16_t>> states;
    int recordingsShown = 0;

    bool GetRecSettings() override { return settingsValid; }
    void ShowRecState(int16_t state, int16_t percent) override { states.append({state, percent}); }
    bool ShowRecording() override
    {
        ++recordingsShown;
        return true;
    }
    // -1 when no state was shown yet.
    int16_t last() const { return states.isEmpty() ? -1 : states.last().first; }
};

class RecorderAcquisitionTest : public testing::Test {
protected:
    void SetUp() override
    {
        resetProgramState();
        useLanguage(1);
        // These five values are what Start is expected to write to P401 to P404 and P407, in that
        // order, before P400 := 1.
        state.iCtrlWord = 0x107;
        state.iTrigValue = -12;
        state.iSource1 = 2;
        state.iSource2 = 19;
        state.iPretrigger = 10;
        // state, screen and link are declared before acquisition, so they outlive it even without
        // the explicit reset in TearDown.
        acquisition = std::make_unique<RecorderAcquisition>(state, screen, link);
    }
    void TearDown() override
    {
        acquisition.reset();
        resetProgramState();
    }

    // Lets the program's event loop run until done holds (at most 2 s).
    static bool runUntil(const std::function<bool()> &done)
    {
        QElapsedTimer timer;
        timer.start();
        while (!done() && timer.elapsed() < 2000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
        return done();
    }
    // Runs the loop long enough for several checks of a running wait.
    static void runAWhile()
    {
        QElapsedTimer timer;
        timer.start();
        // Four check periods give a timer-driven wait several chances to act, so "nothing
        // happened" is not just "not checked yet".
        while (timer.elapsed() < 4 * RecorderAcquisition::WaitCheckMs)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    }
    void startWaiting()
    {
        acquisition->StartRecorder();
        ASSERT_TRUE(acquisition->Waiting());
        // Clears the start's writes so a test sees only what comes after the wait began.
        link.writes.clear();
    }
    void driveFinishes()
    {
        acquisition->setRecorderStopped(true);
        ASSERT_TRUE(runUntil([this] { return !acquisition->Busy(); }));
    }

    RecorderState state;
    FakeLink link;
    FakeScreen screen;
    std::unique_ptr<RecorderAcquisition> acquisition;
    ScriptedPromptInstaller prompt;
};

TEST_F(RecorderAcquisitionTest, StartWaitAndReadBothChannels)
{
    // 65535 and 32768 do not fit int16_t; the stored samples come out as -1 and -32768, while
    // 32767 is kept.
    link.samples[{P405, 0}] = 65535;
    link.samples[{P405, 99}] = 32767;
    link.samples[{P406, 50}] = 32768;
    // The fill of 5 shows every slot is overwritten: sample 1, absent from the map, becomes 0.
    state.iRecRaw1.fill(5);
    acquisition->StartRecorder();
    const QVector<std::pair<int16_t, int32_t>> started{{P401, 0x107}, {P402, -12}, {P403, 2}, {P404, 19},
                                                       {P407, 10},    {P400, 1}};
    EXPECT_EQ(link.writes, started);
    EXPECT_TRUE(link.polled.contains(P400));
    ASSERT_EQ(screen.states.size(), 2);
    EXPECT_EQ(screen.states[0].first, RecorderAcquisition::Loading);
    EXPECT_EQ(screen.last(), RecorderAcquisition::Wait);
    EXPECT_TRUE(acquisition->Busy());

    // A second Start while one runs beeps and sends nothing.
    acquisition->StartRecorder();
    EXPECT_EQ(prompt->beeps(), 1);
    EXPECT_EQ(link.writes.size(), 6);
    runAWhile();
    EXPECT_TRUE(link.reads.isEmpty());

    driveFinishes();
    ASSERT_EQ(link.reads.size(), 200);
    // Reads alternate between the channels per sample index: 100 indices times 2 channels gives
    // 200 reads, the last being P406 at 99.
    EXPECT_EQ(link.reads[0], std::make_pair(P405, int16_t(0)));
    EXPECT_EQ(link.reads[1], std::make_pair(P406, int16_t(0)));
    EXPECT_EQ(link.reads[199], std::make_pair(P406, int16_t(99)));
    EXPECT_EQ(state.iRecRaw1[0], -1);
    EXPECT_EQ(state.iRecRaw1[1], 0);
    EXPECT_EQ(state.iRecRaw1[99], 32767);
    EXPECT_EQ(state.iRecRaw2[50], -32768);
    EXPECT_FALSE(link.polled.contains(P400));
    EXPECT_TRUE(link.polling);
    EXPECT_EQ(link.progress.first(), 0);
    // The percentages run from 0 to 100, and a final -1 closes the progress window.
    EXPECT_EQ(link.progress.at(link.progress.size() - 2), 100);
    EXPECT_EQ(link.progress.last(), -1);
    EXPECT_EQ(link.captions, QStringList{QStringLiteral("Reading Recorder Values...")});
    EXPECT_EQ(screen.recordingsShown, 1);
    EXPECT_EQ(screen.states.at(screen.states.size() - 2), std::make_pair(int16_t(3), int16_t(100)));
    EXPECT_EQ(screen.last(), RecorderAcquisition::Ready);
    EXPECT_EQ(prompt->calls(ScriptedPrompt::Kind::MsgBox).size(), 0);
}

TEST_F(RecorderAcquisitionTest, ChannelThatIsOffIsNotRead)
{
    // Source 0 switches channel 2 off: only P405 is read (100 reads), and iRecRaw2 is zeroed
    // rather than left at 9.
    state.iSource2 = 0;
    state.iRecRaw2.fill(9);
    startWaiting();
    driveFinishes();
    EXPECT_EQ(link.reads.size(), 100);
    for (const auto &read : link.reads)
        EXPECT_EQ(read.first, P405);
    EXPECT_EQ(state.iRecRaw2, (std::array<int16_t, RecorderState::Samples>{}));
}

TEST_F(RecorderAcquisitionTest, StopOnceAsksTheDriveAndStillReads)
{
    // With nothing running, Stop only beeps.
    acquisition->StopRecorder();
    EXPECT_EQ(prompt->beeps(), 1);
    EXPECT_TRUE(link.writes.isEmpty());

    startWaiting();
    // A refused stop request leaves the wait; the next Stop tries again.
    link.failWrites.insert(P400);
    acquisition->StopRecorder();
    link.failWrites.clear();
    acquisition->StopRecorder();
    // The first request was refused and so did not count; the retry is the one accepted, and the
    // wait goes on until the drive stops.
    const QVector<std::pair<int16_t, int32_t>> requests{{P400, 2}, {P400, 2}};
    EXPECT_EQ(link.writes, requests);
    runAWhile();
    EXPECT_TRUE(acquisition->Waiting());
    driveFinishes();
    EXPECT_EQ(screen.last(), RecorderAcquisition::Ready);
    EXPECT_EQ(screen.recordingsShown, 1);
}

TEST_F(RecorderAcquisitionTest, SecondStopEndsTheWaitWithoutReading)
{
    startWaiting();
    // The first Stop asks the drive; the second ends the wait at once, and only the one P400 := 2
    // write goes out.
    acquisition->StopRecorder();
    acquisition->StopRecorder();
    EXPECT_FALSE(acquisition->Busy());
    EXPECT_EQ(screen.last(), RecorderAcquisition::Idle);
    EXPECT_FALSE(link.polled.contains(P400));
    // The drive finishing later reads nothing.
    acquisition->setRecorderStopped(true);
    runAWhile();
    EXPECT_TRUE(link.reads.isEmpty());
    EXPECT_EQ(screen.recordingsShown, 0);
    EXPECT_EQ(link.writes.size(), 1);
}

TEST_F(RecorderAcquisitionTest, FailedStartShowsIdleAndItsMessage)
{
    struct Case {
        bool settingsValid;
        int16_t failing;
        int writes;
    };
    // Wrong settings send nothing; a refused setting still lets the other
    // four go; a refused start command.
    const Case cases[] = {{false, 0, 0}, {true, P402, 5}, {true, P400, 6}};
    for (const Case &c : cases) {
        link.writes.clear();
        link.failWrites = {c.failing};
        screen.settingsValid = c.settingsValid;
        // Each failure shows one message box; the scripted OK answers it.
        prompt->answerMsgBox(Mb::OK);
        acquisition->StartRecorder();
        EXPECT_EQ(link.writes.size(), c.writes) << c.failing;
        EXPECT_FALSE(acquisition->Busy());
        EXPECT_EQ(screen.last(), RecorderAcquisition::Idle);
        EXPECT_FALSE(link.polled.contains(P400));
        EXPECT_EQ(prompt->calls().last().text, QStringLiteral("Failed to start Recorder"));
    }
    // After a refused entry is corrected, Start starts (no beep).
    screen.settingsValid = true;
    link.failWrites.clear();
    acquisition->StartRecorder();
    EXPECT_TRUE(acquisition->Waiting());
    EXPECT_EQ(prompt->beeps(), 0);
}

TEST_F(RecorderAcquisitionTest, FailedSampleReadKeepsWhatWasShown)
{
    // The reads run P405.0, P406.0 up to P406.4 (10), then P405.5 (11); the refused P406.5 is the
    // 12th, and the read-out stops there.
    link.failRead = {P406, 5};
    link.samples[{P405, 5}] = 123;
    startWaiting();
    prompt->answerMsgBox(Mb::OK);
    driveFinishes();
    EXPECT_EQ(link.reads.size(), 12);
    EXPECT_EQ(prompt->calls().last().text, QStringLiteral("Can not read Recorder Values"));
    // The progress window goes only after the message.
    EXPECT_EQ(link.progress.last(), -1);
    EXPECT_TRUE(link.polling);
    // The channel-1 sample read before the failure stays in the state, though no recording is
    // shown.
    EXPECT_EQ(state.iRecRaw1[5], 123);
    EXPECT_EQ(screen.recordingsShown, 0);
    EXPECT_EQ(screen.last(), RecorderAcquisition::Idle);
}

TEST_F(RecorderAcquisitionTest, WaitEndsWithoutReadingWhenTheLinkGoes)
{
    const std::function<void()> endings[] = {
        [this] { link.open = false; },
        // A reconnection emptied the poll list: P400 is never polled again.
        [this] { link.polled.clear(); },
        [] { gAbort = true; },
    };
    // Each ending is tried on a fresh wait. The poll list cleared by a reconnection leaves nothing
    // to remove, which is why removals may be 0 or 1.
    for (const auto &end : endings) {
        link.open = true;
        link.removals = 0;
        gAbort = true;   // a Cancel of an earlier operation does not end this one
        startWaiting();
        runAWhile();
        ASSERT_TRUE(acquisition->Waiting());
        end();
        ASSERT_TRUE(runUntil([this] { return !acquisition->Busy(); }));
        EXPECT_EQ(screen.last(), RecorderAcquisition::Idle);
        EXPECT_FALSE(link.polled.contains(P400));
        EXPECT_LE(link.removals, 1);
        EXPECT_TRUE(link.reads.isEmpty());
    }
    EXPECT_TRUE(prompt->calls().isEmpty());
}

TEST_F(RecorderAcquisitionTest, ProgramEndingDuringTheWaitSendsNothingMore)
{
    startWaiting();
    gTerminating = true;
    // With gTerminating set, a drive that has stopped leads to no reads, writes or messages.
    acquisition->setRecorderStopped(true);
    ASSERT_TRUE(runUntil([this] { return !acquisition->Busy(); }));
    EXPECT_TRUE(link.writes.isEmpty());
    EXPECT_TRUE(link.reads.isEmpty());
    EXPECT_TRUE(prompt->calls().isEmpty());
}

// The program ends while the settings are written (the window still
// there): no further setting and no start goes out, and no failure is told.
TEST_F(RecorderAcquisitionTest, ProgramEndingDuringTheStartSendsNothingMore)
{
    // The write of P402 is logged before the flag is set, so the start stops right after it.
    link.onWrite = [](int16_t object) {
        if (object == P402)
            gTerminating = true;
    };
    acquisition->StartRecorder();
    const QVector<std::pair<int16_t, int32_t>> written{{P401, 0x107}, {P402, -12}};
    EXPECT_EQ(link.writes, written);
    EXPECT_FALSE(link.polled.contains(P400));
    EXPECT_TRUE(prompt->calls().isEmpty());
}

TEST_F(RecorderAcquisitionTest, SamplesWaitForAnotherRequestToBeAnswered)
{
    startWaiting();
    // While another request is pending, the finished drive's samples are not read; the read-out
    // starts once it is answered.
    link.pending = true;
    acquisition->setRecorderStopped(true);
    runAWhile();
    EXPECT_TRUE(link.reads.isEmpty());
    link.pending = false;
    ASSERT_TRUE(runUntil([this] { return !acquisition->Busy(); }));
    EXPECT_EQ(link.reads.size(), 200);
}

// The program ends while the samples are read (the window still there): no
// further sample is read, nothing is shown or told, and the progress window
// goes.
TEST_F(RecorderAcquisitionTest, ProgramEndingDuringTheReadOutReadsNothingMore)
{
    startWaiting();
    link.onRead = [this] {
        // onRead runs after the read is logged, so the 7th read is the last one made.
        if (link.reads.size() == 7)
            gTerminating = true;
    };
    acquisition->setRecorderStopped(true);
    ASSERT_TRUE(runUntil([this] { return !acquisition->Busy(); }));
    EXPECT_EQ(link.reads.size(), 7);
    EXPECT_EQ(screen.recordingsShown, 0);
    EXPECT_EQ(link.progress.last(), -1);
    EXPECT_TRUE(prompt->calls().isEmpty());
}

TEST_F(RecorderAcquisitionTest, WindowGoneDuringTheReadOut)
{
    startWaiting();
    link.onRead = [this] {
        if (link.reads.size() == 7)
            acquisition.reset();
    };
    acquisition->setRecorderStopped(true);
    ASSERT_TRUE(runUntil([this] { return !acquisition; }));
    // Lets any timer left behind run, to show nothing more is read after the object is gone, while
    // progress and polling are restored.
    runAWhile();
    EXPECT_EQ(link.reads.size(), 7);
    EXPECT_EQ(link.progress.last(), -1);
    EXPECT_TRUE(link.polling);
    EXPECT_TRUE(prompt->calls().isEmpty());
}

} // namespace
