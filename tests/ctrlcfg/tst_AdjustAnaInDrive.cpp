// The analog input adjustment against the virtual drive serving the sample
// parameter set 12, whose P306 and P307 open only in the service mode; its
// Set Values ends at once at Actions > Cancel.
#include "ctrlcfg/AdcAdjustment.h"
#include "ctrlcfg/windows/frmAdjustAnaIn.h"

#include "comm/clsRS232.h"
#include "comm/DriveObject.h"
#include "comm/modCANobjects.h"
#include "comm/modMain.h"
#include "online/OnlineWindow.h"
#include "params/clsParamSet.h"
#include "params/windows/ConfigWindow.h"
#include "resources/P997Values.h"
#include "services/globals.h"
#include "shell/frmMain.h"
#include "shell/MainCommands.h"
#include "shell/modMain.h"

#include "support/DriveLink.h"
#include "support/DriveSession.h"
#include "support/SampleSetDriveTest.h"
#include "support/ScriptedPrompt.h"
#include "support/TestEnvironment.h"
#include "support/TestLanguage.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

class AdjustAnaInDrive : public SampleSetDriveTest {
protected:
    void SetUp() override
    {
        DriveSession::Options options = DriveSession::SampleSet(9600);
        options.readStatusWord = false;
        ASSERT_NO_FATAL_FAILURE(startSession(options));
        ASSERT_EQ(drive->command(QStringLiteral("set P306 -12")), QStringLiteral("ok"));
        ASSERT_EQ(drive->command(QStringLiteral("set P307 4011")), QStringLiteral("ok"));
    }
    void TearDown() override
    {
        gTerminating = true;
        if (window)
            window->Unload();
        runDeletions();
        SampleSetDriveTest::TearDown();
    }

    QPointer<frmAdjustAnaIn> window;
};

TEST_F(AdjustAnaInDrive, TheAdjustmentValuesOpenOnlyInTheServiceMode)
{
    ScriptedPromptInstaller prompt;
    int32_t value = 0;
    int16_t length = 0;
    EXPECT_FALSE(gRS232->ReadValue(DriveObject::AdcAdjustment0V, 0, value, length, true));

    window = ChildWindow::Load<frmAdjustAnaIn>();
    ASSERT_TRUE(window->GetValues());
    EXPECT_EQ(window->txtAdc0V->text(), QStringLiteral("-12"));
    EXPECT_EQ(window->txtAdc10V->text(), QStringLiteral("4011"));
    EXPECT_EQ(drive->signedParameter(997), P997Values::Off);

    window->txtAdc0V->setText(QStringLiteral("7.5"));
    window->txtAdc10V->setText(QStringLiteral("4090"));
    window->cmdSetValues->click();
    EXPECT_TRUE(prompt->calls().isEmpty());
    EXPECT_EQ(drive->signedParameter(306), 8);
    EXPECT_EQ(drive->signedParameter(307), 4090);
    EXPECT_EQ(drive->signedParameter(997), P997Values::Off);
    // Outside the description's limits the drive refuses; the mode is left all the same.
    window->txtAdc10V->setText(QStringLiteral("5000"));
    prompt->answerMsgBox(Mb::OK);
    window->cmdSetValues->click();
    ASSERT_EQ(prompt->calls().size(), 1);
    EXPECT_EQ(prompt->calls()[0].text, QStringLiteral("Unable to set ADC value (10V)!"));
    EXPECT_EQ(drive->signedParameter(307), 4090);
    EXPECT_EQ(drive->signedParameter(997), P997Values::Off);
}

// Both values are lost by no write of the dialog's (a read elsewhere
// without data bytes) after the user typed the 10 V value: the 0 V value,
// as the dialog filled it, shows not read; the typed one stays, and Set
// Values writes it and tells of the other.
TEST_F(AdjustAnaInDrive, ATypedValueStaysThroughAValueLostElsewhere)
{
    ScriptedPromptInstaller prompt;
    window = ChildWindow::Load<frmAdjustAnaIn>();
    ASSERT_TRUE(window->GetValues());
    window->txtAdc10V->setText(QStringLiteral("4090"));
    for (const int16_t object : {DriveObject::AdcAdjustment0V, DriveObject::AdcAdjustment10V}) {
        gParamSet->Param(object)->setFValueRead(false);
        window->FollowParamValue(object);
    }
    EXPECT_EQ(window->txtAdc0V->placeholderText(), QStringLiteral("not read"));
    EXPECT_EQ(window->txtAdc0V->text(), QString());
    EXPECT_EQ(window->txtAdc10V->text(), QStringLiteral("4090"));
    prompt->answerMsgBox(Mb::OK);
    window->cmdSetValues->click();
    EXPECT_EQ(drive->signedParameter(306), -12);
    EXPECT_EQ(drive->signedParameter(307), 4090);
    EXPECT_EQ(prompt->calls().size(), 1);
}

// The drive refuses the 10 V value the user typed: it never became the
// drive's, and stays the user's also when the value is lost afterwards by no
// write of the dialog's; the next Set Values writes it.
TEST_F(AdjustAnaInDrive, ATypedValueTheDriveRefusedStaysThroughALaterLoss)
{
    ScriptedPromptInstaller prompt;
    window = ChildWindow::Load<frmAdjustAnaIn>();
    ASSERT_TRUE(window->GetValues());
    window->txtAdc10V->setText(QStringLiteral("4090"));
    ASSERT_TRUE(drive->command(QStringLiteral("fault add abort obj=0x2133 code=0x08000022"))
                    .startsWith(QStringLiteral("ok")));
    prompt->answerMsgBox(Mb::OK);
    window->cmdSetValues->click();
    drive->commandOk(QStringLiteral("fault clear all"));
    ASSERT_EQ(prompt->calls().size(), 1);
    EXPECT_EQ(prompt->calls()[0].text, QStringLiteral("Unable to set ADC value (10V)!"));
    EXPECT_EQ(drive->signedParameter(307), 4011);

    gParamSet->Param(DriveObject::AdcAdjustment10V)->setFValueRead(false);
    window->FollowParamValue(DriveObject::AdcAdjustment10V);
    EXPECT_EQ(window->txtAdc10V->text(), QStringLiteral("4090"));
    window->cmdSetValues->click();
    EXPECT_EQ(drive->signedParameter(307), 4090);
    EXPECT_EQ(prompt->calls().size(), 1);
}

// The drive answers a read of P306 without data bytes: the dialog shows it
// not read (Initial Values too), tells that it could not read it, and Set
// Values writes nothing from it: the other value is written, and the user is
// told which was not, never of a wrong format.
TEST_F(AdjustAnaInDrive, AValueAnsweredWithoutDataShowsNotReadAndIsNotWritten)
{
    ScriptedPromptInstaller prompt;
    window = ChildWindow::Load<frmAdjustAnaIn>();
    ASSERT_TRUE(window->GetValues());
    ASSERT_TRUE(drive->command(QStringLiteral("fault add nodata obj=0x2132")).startsWith(QStringLiteral("ok")));
    prompt->answerMsgBox(Mb::OK);
    EXPECT_FALSE(window->GetValues());
    ASSERT_EQ(prompt->calls().size(), 1);
    EXPECT_EQ(prompt->calls()[0].text, QStringLiteral("Unable to read adjustment value (0V)"));
    const auto seen = [](const QLineEdit *box) { return box->text().isEmpty() ? box->placeholderText() : box->text(); };
    EXPECT_EQ(seen(window->txtAdc0V), QStringLiteral("not read"));
    window->txtAdc0V->setText(QStringLiteral("5"));
    window->cmdInitial->click();
    EXPECT_EQ(seen(window->txtAdc0V), QStringLiteral("not read"));
    EXPECT_EQ(seen(window->txtAdc10V), QStringLiteral("4011"));

    window->txtAdc10V->setText(QStringLiteral("4050"));
    prompt->answerMsgBox(Mb::OK);
    window->cmdSetValues->click();
    ASSERT_EQ(prompt->calls().size(), 2);
    EXPECT_EQ(prompt->calls()[1].text,
              QStringLiteral("Not read (the drive has not given the value), so nothing was written: ADC Value at 0 V"));
    EXPECT_EQ(drive->signedParameter(306), -12);
    EXPECT_EQ(drive->signedParameter(307), 4050);
    EXPECT_EQ(drive->signedParameter(997), P997Values::Off);
}

// The user changes the program's language while the dialog shows the 0 V
// value not read: it shows so in the new language, and Set Values still
// writes the 10 V value typed and tells that the 0 V value was not read,
// never of a wrong format.
TEST_F(AdjustAnaInDrive, AValueNotReadStaysNotReadAcrossALanguageChange)
{
    ScriptedPromptInstaller prompt;
    window = ChildWindow::Load<frmAdjustAnaIn>();
    ASSERT_TRUE(drive->command(QStringLiteral("fault add nodata obj=0x2132")).startsWith(QStringLiteral("ok")));
    prompt->answerMsgBox(Mb::OK);
    EXPECT_FALSE(window->GetValues());
    drive->commandOk(QStringLiteral("fault clear all"));
    useLanguage(2);
    window->lblVBLMTrigger_Change();
    EXPECT_EQ(window->txtAdc0V->text(), QString());
    EXPECT_EQ(window->txtAdc0V->placeholderText(), QStringLiteral("nicht gelesen"));

    window->txtAdc10V->setText(QStringLiteral("4050"));
    prompt->answerMsgBox(Mb::OK);
    window->cmdSetValues->click();
    ASSERT_EQ(prompt->calls().size(), 2);
    EXPECT_TRUE(prompt->calls()[1].text.startsWith(QStringLiteral("Nicht gelesen"))) << prompt->calls()[1].text.toStdString();
    EXPECT_EQ(drive->signedParameter(306), -12);
    EXPECT_EQ(drive->signedParameter(307), 4050);
    EXPECT_EQ(drive->signedParameter(997), P997Values::Off);
}

TEST_F(AdjustAnaInDrive, TheProgramsMaintenanceModeStaysOnThroughTheDialog)
{
    ScriptedPromptInstaller prompt;
    ASSERT_TRUE(modMain::SetMaintMode(true));
    window = ChildWindow::Load<frmAdjustAnaIn>();
    ASSERT_TRUE(window->GetValues());
    window->cmdSetValues->click();
    window->cmdCancel->click();
    EXPECT_TRUE(window->IsUnloaded());
    EXPECT_EQ(drive->signedParameter(997), P997Values::Maintenance);
    EXPECT_TRUE(gMaintMode);
    EXPECT_TRUE(prompt->calls().isEmpty());
}

// In the maintenance mode the program reads P306 and P307 as any other
// parameter: a box the dialog filled follows such a read, one the user typed
// in stays, and a read without data bytes shows not read; Set Values with
// nothing typed writes the drive's value back, never the one the dialog read
// first.
TEST_F(AdjustAnaInDrive, ABoxTheDialogFilledFollowsWhatTheProgramReads)
{
    ScriptedPromptInstaller prompt;
    ASSERT_TRUE(modMain::SetMaintMode(true));
    window = ChildWindow::Load<frmAdjustAnaIn>();
    ASSERT_TRUE(window->GetValues());
    window->txtAdc10V->setText(QStringLiteral("4000"));
    session->given(306, 20);
    session->given(307, 4020);
    EXPECT_EQ(window->txtAdc0V->text(), QStringLiteral("20"));
    EXPECT_EQ(window->txtAdc10V->text(), QStringLiteral("4000"));
    window->cmdSetValues->click();
    EXPECT_EQ(drive->signedParameter(306), 20);
    EXPECT_EQ(drive->signedParameter(307), 4000);
    EXPECT_TRUE(prompt->calls().isEmpty());

    ASSERT_TRUE(drive->command(QStringLiteral("fault add nodata obj=0x2132 count=1")).startsWith(QStringLiteral("ok")));
    session->given(306, 25);
    EXPECT_TRUE(window->txtAdc0V->text().isEmpty());
    EXPECT_EQ(window->txtAdc0V->placeholderText(), QStringLiteral("not read"));
}

TEST_F(AdjustAnaInDrive, TheOptionsMenuShowsTheDialogOnlyWhenBothValuesWereRead)
{
    ScriptedPromptInstaller prompt;
    QPointer<frmMain> main = new frmMain;
    const auto dialogs = [&main] {
        QList<frmAdjustAnaIn *> found;
        for (QMdiSubWindow *sub : main->mdiArea()->subWindowList())
            if (auto *dialog = qobject_cast<frmAdjustAnaIn *>(sub->widget()); dialog && !dialog->IsUnloaded())
                found << dialog;
        return found;
    };

    // The drive cannot answer P307: the dialog is loaded, read into and kept hidden.
    ASSERT_TRUE(drive->command(QStringLiteral("fault add abort obj=0x2133 code=0x08000022")).startsWith(QStringLiteral("ok")));
    prompt->answerMsgBox(Mb::OK);
    main->mnuOAdjAnaIn->trigger();
    ASSERT_EQ(dialogs().size(), 1);
    window = dialogs().first();
    EXPECT_FALSE(window->Visible());
    EXPECT_EQ(window->txtAdc0V->text(), QStringLiteral("-12"));

    // The next call reads again into the same dialog and shows it.
    ASSERT_EQ(drive->command(QStringLiteral("fault clear all")), QStringLiteral("ok"));
    main->mnuOAdjAnaIn->trigger();
    ASSERT_EQ(dialogs().size(), 1);
    EXPECT_EQ(dialogs().first(), window.data());
    EXPECT_TRUE(window->Visible());
    EXPECT_EQ(window->txtAdc10V->text(), QStringLiteral("4011"));
    EXPECT_EQ(drive->signedParameter(997), P997Values::Off);

    delete main.data();
    runDeletions();
}

// The drive leaves unanswered the write of Set Values that is on the wire
// when the user gives Actions > Cancel (the 0 V value's; the service mode's
// entry, the drive silent from then on): it ends at once. That write is not
// sent again, no value follows, nothing is told; the exit of the service
// mode alone goes out, and the 0 V value, which the drive may have taken,
// shows not read, the 10 V value as the user typed it.
TEST_F(AdjustAnaInDrive, CancelEndsSetValuesAtOnce)
{
    ScriptedPromptInstaller prompt;
    const struct {
        const char *name;
        int16_t cancelAt;   // written when the user cancels
        const char *silence;
        const char *adc0V;  // shown afterwards
    } rows[] = {
        {"at the 0 V value", DriveObject::AdcAdjustment0V, "drop obj=0x2132 blk=0x02", "not read"},
        {"at the entry", DriveObject::MaintenanceRegister, "drop", "7"},
    };
    window = ChildWindow::Load<frmAdjustAnaIn>();
    const auto seen = [](const QLineEdit *box) { return box->text().isEmpty() ? box->placeholderText() : box->text(); };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(window->GetValues());
        window->txtAdc0V->setText(QStringLiteral("7"));
        window->txtAdc10V->setText(QStringLiteral("4090"));
        const qsizetype from = drive->mark();
        ASSERT_TRUE(drive->command(QStringLiteral("fault add ") + QString::fromLatin1(row.silence))
                        .startsWith(QStringLiteral("ok ")));
        qsizetype cancelledAt = -1;
        QTimer user;
        QObject::connect(&user, &QTimer::timeout, [&] {
            const QList<DriveLink::Request> sent = DriveLink::requests(drive->logText().mid(from));
            if (cancelledAt >= 0 || std::none_of(sent.begin(), sent.end(), [&row](const DriveLink::Request &r) {
                    return r.object == row.cancelAt && !r.data.isEmpty();
                }))
                return;
            cancelledAt = drive->mark();
            MainCommands::mnuACancel_Click();
        });
        user.start(5);
        window->cmdSetValues->click();
        user.stop();
        drive->commandOk(QStringLiteral("fault clear all"));
        ASSERT_GE(cancelledAt, 0);

        const QStringList after = DriveLink::parameterTraffic(drive->logText().mid(cancelledAt), true);
        EXPECT_FALSE(after.isEmpty());
        for (const QString &request : after)
            EXPECT_EQ(request, QStringLiteral("P997 := %1").arg(P997Values::Off));
        EXPECT_TRUE(prompt->calls().isEmpty());
        EXPECT_EQ(seen(window->txtAdc0V), QString::fromLatin1(row.adc0V));
        EXPECT_EQ(seen(window->txtAdc10V), QStringLiteral("4090"));
        EXPECT_EQ(drive->signedParameter(307), 4011);
        EXPECT_EQ(drive->signedParameter(997), P997Values::Off);
        // Never sent, the typed value is the user's still: a loss of the
        // value elsewhere leaves it.
        gParamSet->Param(DriveObject::AdcAdjustment10V)->setFValueRead(false);
        window->FollowParamValue(DriveObject::AdcAdjustment10V);
        EXPECT_EQ(seen(window->txtAdc10V), QStringLiteral("4090"));
    }
}

} // namespace
