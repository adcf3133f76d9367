// The user's Stop fails while other calls go on beneath it, against the
// virtual drive at its line time: the drive refuses it, or never hears it,
// while the read/write window watches a parameter or Actions > Upload reads
// the drive's values. The user is told at once, while the watch still reads
// and before the upload has ended, not once they are over; and what he is
// told comes in the order things happened, a box asked after the Stop
// failed (File > Exit's "Communication pending...") after the Stop's.
#include "BusyLineFixture.h"

#include "comm/windows/frmRw.h"
#include "services/globals.h"
#include "shell/MainCommands.h"
#include "shell/modMain.h"

#include "support/DriveLink.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <sstream>

namespace {

using namespace busyline;

constexpr int P1 = 0x2001;
constexpr int P5 = 0x2005;
const QString StopFailed = QStringLiteral("Failed to write Object 6040h to 0007h");

enum class Failure { Refused, Unheard };
enum class Beneath { Watch, Upload };

struct Row {
    Failure failure;
    Beneath beneath;
};

void PrintTo(const Row &row, std::ostream *out)
{
    *out << (row.failure == Failure::Refused ? "Refused" : "Unheard") << "_"
         << (row.beneath == Beneath::Watch ? "Watch" : "Upload");
}

std::string RowName(const testing::TestParamInfo<Row> &info)
{
    std::ostringstream name;
    PrintTo(info.param, &name);
    return name.str();
}

class FailedCommand : public BusyLine {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(showVelocity(velocity));
        gOnlineWindows.Add(QStringLiteral("frmRw"), [] { return ChildWindow::Load<frmRw>(); });
        rw = static_cast<frmRw *>(gOnlineWindows.Item(QStringLiteral("frmRw")));
        rw->ShowForm();
        gNoWatchWarn = true;
        rw->txtParObj->setText(QStringLiteral("1"));
        rw->txtWatchInterval->setText(QStringLiteral("20"));
        QTest::keyClick(rw->txtWatchInterval, Qt::Key_Return);
        // The drive runs: a Stop that fails leaves it running.
        switchOn();
        gRS232->WriteValue(Controlword, 0, 0x0F, 2);
        ASSERT_TRUE(DriveLink::waitFor([this] { return driveEnabled(); }, 3000));
        ASSERT_NO_FATAL_FAILURE(settle());
    }

    // The requests of the calls beneath the Stop the drive received since
    // at: the watch's reads of P1, the upload's reads of parameters.
    int requestsBeneath(Beneath beneath, qsizetype at) const
    {
        const QList<DriveLink::Request> sent = DriveLink::requests(drive->logText().mid(at));
        return static_cast<int>(std::count_if(sent.begin(), sent.end(), [beneath](const DriveLink::Request &r) {
            return r.data.isEmpty() && (beneath == Beneath::Watch ? r.object == P1 : r.object >= 0x2000 && r.object <= 0x23FF);
        }));
    }

    // Runs the watch or the upload; user runs every 5 ms meanwhile, in the
    // waits of its calls, until it returns true. A watch ends once user has
    // returned true and it has read P1 twice more, or after 10 s.
    void runBeneath(Beneath beneath, const std::function<bool()> &user)
    {
        bool userDone = false;
        qsizetype doneAt = 0;
        QElapsedTimer clock;
        clock.start();
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&] {
            if (!userDone) {
                userDone = user();
                doneAt = mark();
            } else if (beneath == Beneath::Watch && (requestsBeneath(beneath, doneAt) >= 2 || clock.elapsed() > 10000)) {
                rw->cmdStopWatch->click();
            }
        });
        timer.start(5);
        if (beneath == Beneath::Watch)
            rw->cmdDoWatch->click();
        else
            MainCommands::mnuAUpload_Click();
        timer.stop();
    }

    // Whether the watch or the upload is still under way.
    bool goingOn(Beneath beneath) const { return beneath == Beneath::Watch ? rw->fDoWatch : uploading; }

    RemoteScreen *velocity = nullptr;
    QPointer<frmRw> rw;
    bool uploading = false;
};

class FailedStop : public FailedCommand, public testing::WithParamInterface<Row> {};

// The Stop is clicked once the watch has read P1, or the upload has read
// P5. Its failure is told before the Stop returns, while the watch or the
// upload goes on, and they go on reading after the box; the drive, still
// running, agrees with what the user is told.
TEST_P(FailedStop, IsToldAtOnceWhileTheCallsBeneathItGoOn)
{
    const Row &row = GetParam();
    ASSERT_NO_FATAL_FAILURE(addFault(row.failure == Failure::Refused
                                         ? QStringLiteral("abort obj=0x6040.0 data=0700 code=0x08000022")
                                         : QStringLiteral("unheard obj=0x6040.0 data=0700")));
    bool goingOnAtBox = false;
    qsizetype atBox = -1;
    prompt->answerMsgBox(Mb::OK, [&] {
        goingOnAtBox = goingOn(row.beneath);
        atBox = mark();
    });
    qsizetype toldInTheStop = -1;
    const qsizetype from = mark();
    uploading = row.beneath == Beneath::Upload;
    runBeneath(row.beneath, [&] {
        const bool begun = row.beneath == Beneath::Watch ? requestsBeneath(Beneath::Watch, from) > 0
                                                         : DriveLink::requestsFor(drive->logText().mid(from), P5, 0) > 0;
        if (!begun)
            return false;
        velocity->cmdStop->click();
        toldInTheStop = prompt->calls(ScriptedPrompt::Kind::MsgBox).size();
        return true;
    });
    uploading = false;
    EXPECT_EQ(told(), QStringList{StopFailed}) << told().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(toldInTheStop, 1) << "the Stop's failure was not told before the Stop returned";
    EXPECT_TRUE(goingOnAtBox) << "the box came after the watch or the upload had ended";
    ASSERT_GE(atBox, 0);
    EXPECT_GT(requestsBeneath(row.beneath, atBox), 0) << "nothing was read after the box";
    EXPECT_TRUE(driveEnabled()) << drive->logText().toStdString();
}

INSTANTIATE_TEST_SUITE_P(RefusedOrUnheard, FailedStop,
                         testing::Values(Row{Failure::Refused, Beneath::Watch}, Row{Failure::Unheard, Beneath::Watch},
                                         Row{Failure::Refused, Beneath::Upload}, Row{Failure::Unheard, Beneath::Upload}),
                         RowName);

// During the watch the drive refuses the Stop, and then, the watch still
// going on, the user chooses File > Exit: the Stop came first, and the user
// reads of its failure first, then that communication is pending.
TEST_F(FailedCommand, ABoxAskedAfterTheStopFailedComesAfterIt)
{
    ASSERT_NO_FATAL_FAILURE(addFault(QStringLiteral("abort obj=0x6040.0 data=0700 code=0x08000022")));
    prompt->answerFurtherMsgBoxes(Mb::OK);
    const qsizetype from = mark();
    bool stopped = false;
    bool cancelled = false;
    runBeneath(Beneath::Watch, [&] {
        if (!stopped && requestsBeneath(Beneath::Watch, from) > 0) {
            velocity->cmdStop->click();
            stopped = true;
        }
        // The program would end if nothing were pending.
        if (!stopped || !gRS232->CommPending())
            return false;
        modMain::AppExit(cancelled);
        return true;
    });
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(told(), (QStringList{StopFailed, QStringLiteral("Communication pending.\r\nPlease stop communication before terminating!")}))
        << told().join(QStringLiteral(" | ")).toStdString();
}

} // namespace
