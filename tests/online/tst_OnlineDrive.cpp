// The road of a polled value against the virtual drive: a parameter changed
// on the drive's keypad reaches the program through P999, and an online
// window's objects are on the wire only while it is shown.
#include "comm/CommObjRig.h"
#include "support/DriveLink.h"
#include "support/DriveSession.h"
#include "support/ScriptedPrompt.h"
#include "support/TestLanguage.h"

#include "comm/clsPollObj.h"
#include "comm/clsRS232.h"
#include "comm/DriveObject.h"
#include "comm/modCANobjects.h"
#include "display/windows/frmDisplay.h"
#include "online/OnlineWindow.h"
#include "params/clsParamSet.h"
#include "services/globals.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

class OnlineDrive : public ::testing::Test {
protected:
    void SetUp() override
    {
        DriveSession::Options options;
        options.drive.baud = 38400;
        options.pollP999 = true;
        options.fillParamSet = [] {
            addParam(1, 1, 0);
            addParam(22, 1, 0);
        };
        session = std::make_unique<DriveSession>(options);
        ASSERT_TRUE(session->start()) << session->errorString().toStdString();
        drive = &session->drive();
    }

    void TearDown() override
    {
        if (HasFailure())
            std::cerr << drive->logText().toStdString();
        session.reset();
    }

    int requestsFor(int object, int subIndex) const
    {
        return DriveLink::requestsFor(drive->logText(), object, subIndex);
    }

    std::unique_ptr<DriveSession> session;
    VirtualDrive *drive = nullptr;
    ScriptedPromptInstaller prompt;
};

} // namespace

TEST_F(OnlineDrive, KeypadChangeAppearsInTheProgramWithoutAnyUserAction)
{
    EXPECT_EQ(drive->command(QStringLiteral("keypad P1 600")), QStringLiteral("ok"));
    ASSERT_TRUE(DriveLink::waitFor([] { return gParamSet->colParams().item(QStringLiteral("8193"))->iValue() == 600; }, 5000));
    // The fetch ends: P1 leaves the poll list and P999 is reset on the drive.
    ASSERT_TRUE(DriveLink::waitFor([] { return gPollObjs.size() == 2 && gChangedParObj == -1; }, 5000));
    int32_t value = 0;
    int16_t length = 0;
    ASSERT_TRUE(DriveLink::waitFor(
        [&] { return gRS232->ReadValue(DriveObject::ChangedParameter, 0, value, length, true) && value == -1; }, 5000));

    // A second change is fetched the same way.
    EXPECT_EQ(drive->command(QStringLiteral("keypad P1 700")), QStringLiteral("ok"));
    ASSERT_TRUE(DriveLink::waitFor([] { return gParamSet->colParams().item(QStringLiteral("8193"))->iValue() == 700; }, 5000));
    ASSERT_TRUE(DriveLink::waitFor([] { return gPollObjs.size() == 2 && gChangedParObj == -1; }, 5000));
    EXPECT_TRUE(prompt->calls().isEmpty());
}

// The drive's keypad changes P1, and the polls that fetch it go unanswered
// for a while (a noisy line): P1 is not read meanwhile, and the fetch goes
// on until the drive answers, which brings the keypad's value.
TEST_F(OnlineDrive, AKeypadChangeWhoseFetchGoesUnansweredIsFetchedOnceTheDriveAnswers)
{
    const auto p1 = [] { return gParamSet->colParams().item(QStringLiteral("8193")); };
    const QString lost = drive->command(QStringLiteral("fault add drop obj=0x2001 blk=0x01"));
    ASSERT_TRUE(lost.startsWith(QStringLiteral("ok "))) << lost.toStdString();
    EXPECT_EQ(drive->command(QStringLiteral("keypad P1 600")), QStringLiteral("ok"));
    ASSERT_TRUE(DriveLink::waitFor([&] { return !p1()->fValueRead(); }, 5000));

    drive->commandOk(QStringLiteral("fault clear all"));
    EXPECT_TRUE(DriveLink::waitFor(
        [&] { return p1()->fValueRead() && p1()->iValue() == 600 && gChangedParObj == -1; }, 5000));
    EXPECT_TRUE(prompt->calls().isEmpty());
}

TEST_F(OnlineDrive, WindowObjectsAreOnTheWireOnlyWhileShown)
{
    gOnlineWindows.Clear();
    gOnlineWindows.Add(QStringLiteral("frmDisplay"), [] { return ChildWindow::Load<frmDisplay>(); });
    OnlineWindow *display = gOnlineWindows.Item(QStringLiteral("frmDisplay"));
    const int idle = requestsFor(0x2407, 11);
    EXPECT_EQ(idle, 0);

    display->ShowForm();
    ASSERT_TRUE(DriveLink::waitFor([&] { return requestsFor(0x2407, 11) >= 3 && requestsFor(0x2000 + 247, 0) >= 3; }, 5000));
    display->HideForm();
    EXPECT_EQ(gPollObjs.size(), 2u);
    // Let a poll cycle that had already begun end, then watch several more.
    const auto log = [this] { return drive->logText(); };
    ASSERT_TRUE(DriveLink::waitForPollCycles(log, 1));
    const int shown = requestsFor(0x2407, 11);
    ASSERT_TRUE(DriveLink::waitForPollCycles(log, 5));
    EXPECT_EQ(requestsFor(0x2407, 11), shown);
    EXPECT_TRUE(prompt->calls().isEmpty());
}
