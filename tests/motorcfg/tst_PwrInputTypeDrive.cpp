// The drive information window against the virtual drive serving the sample
// parameter set 12: what it reads and shows, its failures, and the menu that
// opens it.
#include "motorcfg/windows/frmPwrInputType.h"

#include "comm/clsRS232.h"
#include "comm/modCANobjects.h"
#include "display/windows/frmDisplay.h"
#include "online/OnlineWindow.h"
#include "params/clsParamSet.h"
#include "params/clsParamTag.h"
#include "params/windows/ConfigWindow.h"
#include "params/windows/modWinUtil.h"
#include "services/globals.h"
#include "shell/frmMain.h"
#include "shell/modMain.h"

#include "support/DriveLink.h"
#include "support/DriveSession.h"
#include "support/SampleSetDriveTest.h"
#include "support/ScriptedPrompt.h"
#include "support/TestEnvironment.h"
#include "support/TestLanguage.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

constexpr int16_t obj(int par)
{
    return static_cast<int16_t>(0x2000 + par);
}

class PwrInputTypeDrive : public SampleSetDriveTest {
protected:
    void SetUp() override
    {
        DriveSession::Options options = DriveSession::SampleSet(9600);
        options.readStatusWord = false;
        ASSERT_NO_FATAL_FAILURE(startSession(options));
        // The drive size as the identification's upload leaves it.
        int32_t value = 0;
        int16_t length = 0;
        ASSERT_TRUE(gRS232->ReadValue(obj(242), 0, value, length, true));
        modMain::GatherConfigWindows();
    }
    void TearDown() override
    {
        SampleSetDriveTest::TearDown();
        QLocale::setDefault(QLocale::c());
        useLanguage(1);
    }

    static frmPwrInputType *window()
    {
        return qobject_cast<frmPwrInputType *>(gConfigWindows.Item(QStringLiteral("frmPwrInputType")));
    }
    static bool doConfig()
    {
        int32_t none = -1;
        return window()->DoConfig(none);
    }
    // The set holds value as read from the drive.
    static void setCached(int par, int16_t value)
    {
        clsParamTag &param = *gParamSet->colParams().item(QString::number(obj(par)));
        param.setIValue(value);
        param.setFValueRead(true);
    }
    // What a field shows: its text, "(grey)" after "not read" in grey.
    static QString shown(const QLabel *field)
    {
        return field->foregroundRole() == QPalette::PlaceholderText ? field->text() + QStringLiteral(" (grey)")
                                                                     : field->text();
    }
    // Requests the program made for Pfirst to Plast since logSize.
    static QList<DriveLink::Request> requestsFor(int first, int last, qsizetype logSize)
    {
        QList<DriveLink::Request> found;
        for (const DriveLink::Request &r : DriveLink::requestsWithoutResends(drive->logText(), logSize))
            if (r.object >= obj(first) && r.object <= obj(last))
                found << r;
        return found;
    }

};

TEST_F(PwrInputTypeDrive, ShowsTheIdentityReadFromTheDriveAndTheRatingsOfItsSize)
{
    // The drive's values, not those the description file starts with.
    drive->setParameter(244, 12);
    drive->setParameter(245, 345);
    drive->setParameter(252, 1);
    drive->setParameter(253, 2345);
    drive->setParameter(250, 3);
    drive->setParameter(251, 4567);
    drive->setParameter(240, 17168);
    drive->setParameter(241, 61);
    ScriptedPromptInstaller prompt;
    const qsizetype logSize = drive->mark();
    ASSERT_TRUE(doConfig());
    frmPwrInputType *w = window();
    EXPECT_TRUE(w->Visible());
    EXPECT_TRUE(prompt->calls(ScriptedPrompt::Kind::MsgBox).isEmpty());

    struct Field {
        QLabel *label;
        const char *caption;
        QLabel *value;
        const char *text;
    };
    const Field fields[] = {
        {w->lblSN, "Serial Number", w->txtSN, "00120345"},
        {w->lblSW, "Software Version", w->txtSW, "3.120"},
        {w->lblParSet, "Parameter Set:", w->txtParSet, "12"},
        {w->lblON, "On time motor", w->txtON, "1234.5 h"},
        {w->lblPOWON, "On time drive", w->txtPOWON, "3456.7 h"},
        {w->lblMaxTemp, "Highest Heat Sink Temperature (\xc2\xb0" "C)", w->txtMaxTemp, "61"},
        {w->lblLastError, "Last Error", w->txtLastError, "17168 = 4310 Heat Sink Overtemperature"},
        {w->lblInput, "Input", w->txtInput, "3 x 400 V"},
        {w->lblCurrent, "Current (continuous)", w->txtCurrent, "5.5 A"},
        {w->lblMaxCurrent, "Peak Current (10 sec)", w->txtMaxCurrent, "11.0 A"},
        {w->lblDiss, "Power Dissipation", w->txtDiss, "90 W"},
    };
    for (const Field &f : fields) {
        EXPECT_EQ(f.label->text(), QString::fromUtf8(f.caption));
        EXPECT_EQ(f.value->text(), QString::fromUtf8(f.text)) << f.caption;
    }
    EXPECT_EQ(w->fraCharact->title(), QStringLiteral("Characteristics"));
    EXPECT_EQ(w->fraDevice->title(), QStringLiteral("Device type"));

    // Nine reads in their order; the drive size is taken as cached, and
    // nothing is written.
    QList<int> read;
    for (const DriveLink::Request &r : requestsFor(240, 253, logSize)) {
        EXPECT_TRUE(r.data.isEmpty()) << "write to " << r.object;
        read << r.object - 0x2000;
    }
    EXPECT_EQ(read, (QList<int>{244, 245, 243, 241, 240, 252, 253, 250, 251}));
    // The reads passed the value router into the parameter set.
    EXPECT_EQ(gParamSet->Param(obj(241))->iValue(), 61);

    // A language change brings back the captions the window loads with.
    useLanguage(2);
    w->lblVBLMTrigger_Change();
    EXPECT_EQ(w->lblSN->text(), QStringLiteral("SN:"));
    EXPECT_EQ(w->lblMaxTemp->text(), QStringLiteral("TEMP:"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Antriebsinformation"));
}

TEST_F(PwrInputTypeDrive, TheVersionKeepsItsPointWhereTheUserWritesADecimalComma)
{
    useLanguage(2);
    gParamSet->setLanguage(0);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    ScriptedPromptInstaller prompt;
    ASSERT_TRUE(doConfig());
    EXPECT_EQ(gParamSet->FormatedParamValue(obj(243)), QStringLiteral("3,120"));
    EXPECT_EQ(window()->txtSW->text(), QStringLiteral("3.120"));
    EXPECT_EQ(window()->txtON->text(), QStringLiteral("1234,5 h"));
    EXPECT_EQ(window()->lblSW->text(), QStringLiteral("Softwareversion"));
    EXPECT_EQ(window()->txtLastError->text(), QString::fromUtf8("12816 = 3210 \xc3\x9c" "berspannung Zwischenkreis"));
}

TEST_F(PwrInputTypeDrive, AFailedReadIsToldOnceAndTheCachedValueStandsIn)
{
    ASSERT_TRUE(drive->command(QStringLiteral("fault add abort obj=0x20F4 code=0x08000020")).startsWith(QStringLiteral("ok")));
    setCached(244, 77);
    ScriptedPromptInstaller prompt;
    prompt->answerMsgBox(Mb::OK);
    ASSERT_TRUE(doConfig());
    ASSERT_EQ(prompt->calls(ScriptedPrompt::Kind::MsgBox).size(), 1);
    EXPECT_EQ(prompt->calls(ScriptedPrompt::Kind::MsgBox)[0].text, QStringLiteral("Failed to read P244"));
    EXPECT_EQ(window()->txtSN->text(), QStringLiteral("00770352"));
    EXPECT_EQ(window()->txtParSet->text(), QStringLiteral("12"));
}

TEST_F(PwrInputTypeDrive, ARunTimeErrorSkipsItsFieldOnOkAndEndsOnCancel)
{
    // A drive size the description does not list.
    setCached(242, 9);
    {
        ScriptedPromptInstaller prompt;
        prompt->answerMsgBox(Mb::OK);
        ASSERT_TRUE(doConfig());
        ASSERT_EQ(prompt->calls(ScriptedPrompt::Kind::MsgBox).size(), 1);
        EXPECT_TRUE(prompt->calls()[0].text.startsWith(QStringLiteral("Error (9) in Module DoConfig:")));
        EXPECT_TRUE(window()->Visible());
        EXPECT_EQ(window()->txtSN->text(), QStringLiteral("19070352"));
        EXPECT_TRUE(window()->txtInput->text().isEmpty());
    }
    window()->Unload();
    runDeletions();

    // Without the communication object the first read fails; Cancel ends
    // there, the window stays hidden and the next DoConfig may run.
    std::shared_ptr<clsRS232> comm = std::move(gRS232);
    {
        ScriptedPromptInstaller prompt;
        prompt->answerMsgBox(Mb::Cancel);
        EXPECT_FALSE(doConfig());
        ASSERT_EQ(prompt->calls(ScriptedPrompt::Kind::MsgBox).size(), 1);
        EXPECT_TRUE(prompt->calls()[0].text.startsWith(QStringLiteral("Error (424) in Module DoConfig:")));
        EXPECT_FALSE(window()->Visible());
    }
    gRS232 = std::move(comm);
    ScriptedPromptInstaller prompt;
    prompt->answerMsgBox(Mb::OK);
    EXPECT_TRUE(doConfig());
}

TEST_F(PwrInputTypeDrive, ABusyConfigurationRefusesWithABeepAndReadsNothing)
{
    ScriptedPromptInstaller prompt;
    ASSERT_FALSE(modWinUtil::ConfigBusy());
    const qsizetype logSize = drive->mark();
    EXPECT_FALSE(doConfig());
    modWinUtil::ConfigBusy(false);
    EXPECT_EQ(prompt->beeps(), 1);
    EXPECT_TRUE(requestsFor(240, 253, logSize).isEmpty());
    EXPECT_FALSE(window()->Visible());
}

TEST_F(PwrInputTypeDrive, TheHelpMenuTheDisplayMenuAndTheDrivePictureOpenIt)
{
    ScriptedPromptInstaller prompt;
    QPointer<frmMain> main = new frmMain;
    modMain::GatherConfigWindows();
    QPointer<frmDisplay> display = ChildWindow::Load<frmDisplay>();
    const std::pair<const char *, std::function<void()>> callers[] = {
        {"Help", [&] { main->mnuHDriveInfo->trigger(); }},
        {"display pop-up", [&] { main->mnuPDDriveInfo->trigger(); }},
        {"drive picture", [&] { QTest::mouseClick(display->findChild<QWidget *>(QStringLiteral("imgOrvel")), Qt::RightButton); }},
    };
    for (const auto &[name, open] : callers) {
        SCOPED_TRACE(name);
        gConfigWindows.UnloadAll();
        runDeletions();
        open();
        frmPwrInputType *w = window();
        EXPECT_TRUE(w->Visible());
        EXPECT_EQ(w->txtSN->text(), QStringLiteral("19070352"));
        EXPECT_EQ(w->txtInput->text(), QStringLiteral("3 x 400 V"));
    }
    EXPECT_TRUE(prompt->calls(ScriptedPrompt::Kind::MsgBox).isEmpty());
    gTerminating = true;
    delete display.data();
    gConfigWindows.Clear();
    delete main.data();
    runDeletions();
}

// The user closes the window while it reads the drive: DoConfig ends with
// the reads and touches nothing of the window gone.
TEST_F(PwrInputTypeDrive, AWindowClosedWhileItReadsIsLeftAlone)
{
    ScriptedPromptInstaller prompt;
    ASSERT_TRUE(doConfig());
    QPointer<frmPwrInputType> w = window();
    QTimer::singleShot(0, w, [w] { w->cmdCancel->click(); });
    int32_t none = -1;
    EXPECT_FALSE(w->DoConfig(none));
    runDeletions();
    EXPECT_TRUE(w.isNull());
    EXPECT_TRUE(prompt->calls().isEmpty());
}

// A value the program does not know shows as not read, and so does what is
// made of it: the serial number whose part could not be read and was never
// read before, the ratings of a drive size not read, a value lost while the
// window is open. Once read, each shows again; the drive is not asked more
// than DoConfig asks.
TEST_F(PwrInputTypeDrive, AValueNotReadShowsNotReadUntilItIsRead)
{
    ASSERT_TRUE(drive->command(QStringLiteral("fault add abort obj=0x20F4 code=0x08000020")).startsWith(QStringLiteral("ok")));
    gParamSet->Param(obj(242))->setFValueRead(false);
    ScriptedPromptInstaller prompt;
    prompt->answerMsgBox(Mb::OK);
    ASSERT_TRUE(doConfig());
    frmPwrInputType *w = window();
    ASSERT_EQ(prompt->calls(ScriptedPrompt::Kind::MsgBox).size(), 1);
    const QString notRead = QStringLiteral("not read (grey)");
    EXPECT_EQ(shown(w->txtSN), notRead);
    for (const QLabel *field : {w->txtInput, w->txtCurrent, w->txtMaxCurrent, w->txtDiss})
        EXPECT_EQ(shown(field), notRead);
    EXPECT_EQ(shown(w->txtON), QStringLiteral("1234.5 h"));
    EXPECT_EQ(shown(w->txtParSet), QStringLiteral("12"));

    ASSERT_EQ(drive->command(QStringLiteral("fault clear all")), QStringLiteral("ok"));
    const qsizetype logSize = drive->mark();
    DriveSession::readParameter(244);
    DriveSession::readParameter(242);
    EXPECT_EQ(shown(w->txtSN), QStringLiteral("19070352"));
    EXPECT_EQ(shown(w->txtInput), QStringLiteral("3 x 400 V"));

    // A value lost while the window is open, and the hours made of it.
    gParamSet->Param(obj(253))->setFValueRead(false);
    w->FollowParamValue(obj(253));
    EXPECT_EQ(shown(w->txtON), notRead);
    EXPECT_EQ(shown(w->txtPOWON), QStringLiteral("3456.7 h"));
    DriveSession::readParameter(253);
    EXPECT_EQ(shown(w->txtON), QStringLiteral("1234.5 h"));
    EXPECT_EQ(requestsFor(240, 253, logSize).size(), 3);
    EXPECT_EQ(prompt->calls(ScriptedPrompt::Kind::MsgBox).size(), 1);
}

} // namespace
