// The main window's commands without a drive: the enabled state of the
// menu items, the toolbar offline and while a command runs, the language
// change and the linear/rotary conversion.
#include "comm/clsPollObj.h"
#include "comm/clsRS232.h"
#include "online/OnlineWindow.h"
#include "params/clsParamSet.h"
#include "params/clsParamTag.h"
#include "params/windows/ConfigWindow.h"
#include "services/globals.h"
#include "services/modVBLM_RTR.h"
#include "shell/frmAbout.h"
#include "shell/frmMain.h"
#include "shell/frmVBLM_RTS.h"
#include "shell/MainCommands.h"
#include "shell/modMain.h"
#include "support/DriveLink.h"
#include "support/ProgramState.h"
#include "support/ScriptedPrompt.h"
#include "support/TestEnvironment.h"
#include "support/TestLanguage.h"

#include <QAction>
#include <QCoreApplication>
#include <QListWidget>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// A prompt service that runs a step of the test the first time the wait
// pointer is switched on: inside a toolbar command, as an event would that
// runs while the command waits for the drive.
class ReentrantPrompt : public ScriptedPrompt {
public:
    std::function<void()> whileWaiting;
    void SetWaitCursor(bool wait) override
    {
        ScriptedPrompt::SetWaitCursor(wait);
        if (wait && whileWaiting) {
            auto step = std::move(whileWaiting);
            whileWaiting = nullptr;
            step();
        }
    }
};

class MainMenuCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        modVBLM_RTR::SetLanguageDialog(&frmVBLM_RTS::AskForLanguage);
        resetProgramState();
        useLanguage(1);
        main = new frmMain;
        gParamSet = std::make_unique<clsParamSet>();
        modMain::GatherOnlineWindows();
        modMain::GatherConfigWindows();
    }

    void TearDown() override
    {
        gRS232.reset();
        gOnlineWindows.Clear();
        gConfigWindows.Clear();
        delete main.data();
        runDeletions();
        gParamSet.reset();
        gPollObjs.clear();
    }

    void openMenu(QMenu *menu) { emit menu->aboutToShow(); }

    QPointer<frmMain> main;
};

TEST_F(MainMenuCommands, OpeningAMenuEnablesItsOnlineItemsOnlyWhileOnline)
{
    struct Item {
        QMenu *menu;
        QAction *item;
        bool onlineOnly;
    };
    const QList<Item> items = {
        {main->mnuFile, main->mnuFMotorFile->menuAction(), true},
        {main->mnuFile, main->mnuFOpenApp, true},
        {main->mnuFile, main->mnuFOpen, true},
        {main->mnuFile, main->mnuFSaveAs, true},
        {main->mnuFile, main->mnuFPrint, true},
        {main->mnuFile, main->mnuFExit, false},
        {main->mnuAction, main->mnuAUpload, true},
        {main->mnuAction, main->mnuACancel, false},
        {main->mnuAction, main->mnuAReset, true},
        {main->mnuOptions, main->mnuOLanguage, false},
        {main->mnuOptions, main->mnuOComm, false},
        {main->mnuOptions, main->mnuOAdjAnaIn, true},
        {main->mnuOptions, main->mnuOMaintMode, true},
        {main->mnuWindow, main->mnuWCascade, false},
        {main->mnuWindow, main->mnuWWindows->menuAction(), false},
        {main->mnuHelp, main->mnuHDriveInfo, true},
        {main->mnuHelp, main->mnuHDispMsgs, false},
        {main->mnuHelp, main->mnuHLinRotConvers, true},
        {main->mnuHelp, main->mnuHAbout, false},
    };
    for (bool online : {false, true, false}) {
        gOnline = online;
        for (QMenu *menu : {main->mnuFile, main->mnuAction, main->mnuOptions, main->mnuWindow, main->mnuHelp})
            openMenu(menu);
        for (const Item &item : items) {
            SCOPED_TRACE(item.item->text().toStdString());
            EXPECT_EQ(item.item->isEnabled(), online || !item.onlineOnly) << "online " << online;
        }
    }

    // The state changes only when its menu opens: the link lost meanwhile
    // leaves the last state until the File menu is opened again.
    gOnline = true;
    openMenu(main->mnuFile);
    gOnline = false;
    EXPECT_TRUE(main->mnuFOpen->isEnabled());
    openMenu(main->mnuFile);
    EXPECT_FALSE(main->mnuFOpen->isEnabled());

    // The pop-up items are always enabled.
    for (QMenu *popUp : {main->mnuPDisplay, main->mnuPParList, main->mnuPRecorder, main->mnuPCtrlPos,
                         main->mnuPCtrlMotor}) {
        for (QAction *item : popUp->actions())
            EXPECT_TRUE(item->isEnabled()) << item->text().toStdString();
    }
}

TEST_F(MainMenuCommands, OfflineTheToolbarBeepsForEveryDriveCommandAndOffersTheReadWriteWindow)
{
    ScriptedPromptInstaller prompt;
    const QStringList beeping = {"OpenAppFile", "OpenFile", "SaveFile", "Print", "Display", "CtrlScheme",
                                 "Terminal", "ExtBoard", "ParamList", "Recorder", "TorqueMode",
                                 "VelocityMode", "PosingMode", "HomingMode", "StatusWord", "Options"};
    for (const QString &key : beeping) {
        SCOPED_TRACE(key.toStdString());
        const int before = prompt->beeps();
        main->ButtonByKey(key)->trigger();
        EXPECT_EQ(prompt->beeps(), before + 1);
        EXPECT_TRUE(DriveLink::shownOnlineWindows().isEmpty());
        EXPECT_FALSE(main->ButtonByKey(key)->isChecked());
    }
    EXPECT_EQ(prompt->calls().size(), prompt->beeps());

    main->ButtonByKey(QStringLiteral("OpenConfig"))->trigger();
    EXPECT_EQ(DriveLink::shownOnlineWindows(), QStringList{"frmRw"});
    EXPECT_FALSE(MainCommands::ToolbarBusy());

    // The "Motor Files" button beeps as well.
    const int before = prompt->beeps();
    main->cmdMoFiles->click();
    EXPECT_EQ(prompt->beeps(), before + 1);
}

TEST_F(MainMenuCommands, OnlineAWindowButtonTogglesItsWindowAndShowsItPressed)
{
    ScriptedPromptInstaller prompt;
    gOnline = true;
    QAction *button = main->ButtonByKey(QStringLiteral("Terminal"));
    button->trigger();
    EXPECT_EQ(DriveLink::shownOnlineWindows(), QStringList{"frmTerminal"});
    EXPECT_TRUE(button->isChecked());
    button->trigger();
    EXPECT_TRUE(DriveLink::shownOnlineWindows().isEmpty());
    EXPECT_FALSE(button->isChecked());
    EXPECT_EQ(prompt->beeps(), 0);
}

TEST_F(MainMenuCommands, WhileAToolbarCommandRunsOnlyStopCommunicationGetsThrough)
{
    auto service = std::make_unique<ReentrantPrompt>();
    ReentrantPrompt *prompt = service.get();
    PromptService::install(std::move(service));
    modMain::CreateRS232();
    gOnline = true;
    bool busyInside = false;
    prompt->whileWaiting = [&] {
        busyInside = MainCommands::ToolbarBusy();
        main->ButtonByKey(QStringLiteral("Terminal"))->trigger();
        main->ButtonByKey(QStringLiteral("OpenConfig"))->trigger();
        EXPECT_TRUE(gOnline);
        main->ButtonByKey(QStringLiteral("StopComm"))->trigger();
    };

    main->ButtonByKey(QStringLiteral("Display"))->trigger();

    EXPECT_TRUE(busyInside);
    EXPECT_FALSE(MainCommands::ToolbarBusy());
    // The stop reached the link: the display found the drive gone.
    EXPECT_FALSE(gOnline);
    EXPECT_TRUE(DriveLink::shownOnlineWindows().isEmpty());
    EXPECT_EQ(prompt->beeps(), 0);
    PromptService::install(nullptr);

    // The next click is served again.
    ScriptedPromptInstaller scripted;
    main->ButtonByKey(QStringLiteral("Display"))->trigger();
    EXPECT_EQ(scripted->beeps(), 1);
}

TEST_F(MainMenuCommands, ALanguageChangeReappliesTheTextsOfEveryOpenWindow)
{
    ScriptedPromptInstaller prompt;
    main->mnuHAbout->trigger();
    auto *about = main->findChild<frmAbout *>();
    ASSERT_NE(about, nullptr);
    EXPECT_TRUE(about->Visible());
    gOnline = true;
    main->ButtonByKey(QStringLiteral("Terminal"))->trigger();
    OnlineWindow *terminal = gOnlineWindows.Item(QStringLiteral("frmTerminal"));
    OnlineWindow *display = gOnlineWindows.Item(QStringLiteral("frmDisplay"));
    const QString englishMenu = main->mnuFile->title();
    const QString englishAbout = about->windowTitle();
    const QString englishTerminal = terminal->windowTitle();
    const QString englishDisplay = display->windowTitle();

    // The parameter texts follow the language as well; without a loaded
    // description file they are left out here.
    gParamSet.reset();
    prompt->answerDialog([](QDialog &dialog) {
        auto &choice = dynamic_cast<frmVBLM_RTS &>(dialog);
        choice.lstLanguages->setCurrentRow(1);
        QTest::mouseClick(choice.cmdOK, Qt::LeftButton);
    });
    main->mnuOLanguage->trigger();

    EXPECT_EQ(gLanguage, 2);
    EXPECT_EQ(main->mnuFile->title(), modVBLM_RTR::GetText(TextId::File));
    EXPECT_NE(main->mnuFile->title(), englishMenu);
    EXPECT_EQ(main->ButtonByKey(QStringLiteral("Display"))->toolTip(), modVBLM_RTR::GetText(TextId::ShowDisplayWindow));
    EXPECT_EQ(main->mnuPCMShowEnc->text(), modVBLM_RTR::GetText(TextId::ShowEncoder));
    EXPECT_NE(about->windowTitle(), englishAbout);
    EXPECT_NE(terminal->windowTitle(), englishTerminal);
    // Hidden windows take the language as well.
    EXPECT_NE(display->windowTitle(), englishDisplay);
    EXPECT_EQ(DriveLink::shownOnlineWindows(), QStringList{"frmTerminal"});
}

TEST_F(MainMenuCommands, ShowEncoderAndCancelSetTheirFlags)
{
    main->mnuPCMShowEnc->trigger();
    EXPECT_TRUE(gFeedbackConnected);
    main->mnuACancel->trigger();
    EXPECT_TRUE(gAbort);
}

TEST_F(MainMenuCommands, TheWindowListNamesTheShownWindowsAndActivatesTheChosenOne)
{
    ScriptedPromptInstaller prompt;
    gOnline = true;
    main->show();
    main->ButtonByKey(QStringLiteral("Terminal"))->trigger();
    main->ButtonByKey(QStringLiteral("Display"))->trigger();
    OnlineWindow *terminal = gOnlineWindows.Item(QStringLiteral("frmTerminal"));
    emit main->mnuWWindows->aboutToShow();
    QStringList listed;
    QAction *terminalItem = nullptr;
    for (QAction *item : main->mnuWWindows->actions()) {
        listed.append(item->text());
        if (item->text() == terminal->windowTitle())
            terminalItem = item;
    }
    EXPECT_EQ(listed.size(), 2) << listed.join(QLatin1Char('|')).toStdString();
    ASSERT_NE(terminalItem, nullptr);
    terminalItem->trigger();
    ASSERT_NE(main->mdiArea()->activeSubWindow(), nullptr);
    EXPECT_EQ(main->mdiArea()->activeSubWindow()->widget(), terminal);
}

// Cascade moves the windows, each keeping its size: sized to its hint, a
// drawn window (the terminal, the display) cut its pictures and texts.
TEST_F(MainMenuCommands, CascadeMovesTheWindowsAndKeepsTheirSizes)
{
    ScriptedPromptInstaller prompt;
    gOnline = true;
    main->resize(1270, 880);
    main->show();
    for (const char *key : {"Terminal", "Display", "CtrlScheme"})
        main->ButtonByKey(QLatin1String(key))->trigger();
    QList<QPair<QMdiSubWindow *, QRect>> before;
    for (QMdiSubWindow *window : main->mdiArea()->subWindowList()) {
        if (window->isVisible())
            before.append({window, window->geometry()});
    }
    ASSERT_EQ(before.size(), 3);
    main->mnuWCascade->trigger();
    for (const auto &[window, geometry] : before) {
        SCOPED_TRACE(window->windowTitle().toStdString());
        EXPECT_EQ(window->size(), geometry.size());
    }
    EXPECT_NE(before.at(0).first->pos(), before.at(1).first->pos());
}

// A motor of 50 Hz at 1500 rpm: two pole pairs, read from the drive.
void addTwoPolePairs()
{
    for (const auto &[object, value] : {std::pair{8292, 50}, std::pair{8293, 1500}}) {
        auto param = std::make_shared<clsParamTag>();
        param->setIObjIdx(static_cast<int16_t>(object));
        param->setIValue(static_cast<int16_t>(value));
        param->setFValueRead(true);
        gParamSet->colParams().add(QString::number(object), param);
    }
}

// Pole pairs are made of the motor's rated frequency P100 and speed P101:
// one the drive has not given (read without data, a write of it left in
// doubt) makes no conversion. The user is told which is missing, asked for
// no pitch, and the conversion stays unknown.
TEST_F(MainMenuCommands, TheLinearRotaryConversionNeedsTheRatedValuesRead)
{
    addTwoPolePairs();
    const struct {
        std::vector<int> unread;
        const char *told;
    } cases[] = {{{8292}, "P100"}, {{8293}, "P101"}, {{8292, 8293}, "P100, P101"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.told);
        for (int object : {8292, 8293})
            gParamSet->colParams().item(QString::number(object))->setFValueRead(true);
        for (int object : c.unread)
            gParamSet->colParams().item(QString::number(object))->setFValueRead(false);
        gMmPerRev = 0;
        ScriptedPromptInstaller prompt;
        prompt->answerMsgBox(Mb::OK);
        main->mnuHLinRotConvers->trigger();
        EXPECT_EQ(gMmPerRev, 0.0f);
        ASSERT_EQ(prompt->calls().size(), 1);
        EXPECT_EQ(prompt->calls()[0].kind, ScriptedPrompt::Kind::MsgBox);
        EXPECT_EQ(prompt->calls()[0].text,
                  QStringLiteral("The conversion needs values the drive has not given (not read): %1.")
                      .arg(QLatin1String(c.told)));
    }
}

TEST_F(MainMenuCommands, TheLinearRotaryConversionAsksForThePolePitchOnce)
{
    addTwoPolePairs();
    ScriptedPromptInstaller prompt;
    const QString title = modVBLM_RTR::GetText(TextId::LinerRotaryConversion);

    // 0 ends the command quietly and asks again next time; text that is not
    // a number is reported and leaves the conversion unknown.
    prompt->answerInputBox(QStringLiteral("0"));
    main->mnuHLinRotConvers->trigger();
    prompt->answerInputBox(QStringLiteral("pitch"));
    prompt->answerMsgBox(Mb::OK);
    main->mnuHLinRotConvers->trigger();
    EXPECT_EQ(gMmPerRev, 0.0f);
    ASSERT_EQ(prompt->calls().size(), 3);
    EXPECT_EQ(prompt->calls()[0].kind, ScriptedPrompt::Kind::InputBox);
    EXPECT_EQ(prompt->calls()[0].text, QStringLiteral("Pole pitch unkonown. Please enter pole pitch in mm"));
    EXPECT_EQ(prompt->calls()[0].title, title);
    EXPECT_EQ(prompt->calls()[0].detail, QStringLiteral("0"));
    EXPECT_TRUE(prompt->calls()[2].text.contains(QStringLiteral("LinRotConvers")));

    prompt->answerInputBox(QStringLiteral("32"));
    prompt->answerMsgBox(Mb::OK);
    main->mnuHLinRotConvers->trigger();
    EXPECT_EQ(gMmPerRev, 64.0f);
    const QString shown = QStringLiteral("Conversion between linear and rotary units:\r\n"
                                         "64.0mm per revolution, 15.6 revolution per meter\r\n"
                                         "1m/s accords to 937.5rpm, 1000rpm accord to 1.067m/s\r\n");
    EXPECT_EQ(prompt->calls().last().text, shown);

    // Once known, the conversion is shown at once.
    prompt->answerMsgBox(Mb::OK);
    main->mnuHLinRotConvers->trigger();
    EXPECT_EQ(prompt->calls().last().kind, ScriptedPrompt::Kind::MsgBox);
    EXPECT_EQ(prompt->calls().last().text, shown);
    EXPECT_EQ(prompt->calls(ScriptedPrompt::Kind::InputBox).size(), 3);
}

// Cancel or Escape on the pole-pitch prompt (the input box's empty answer)
// is no error: the command ends without a message, as an answer of 0 does,
// and the pitch is asked for again next time.
TEST_F(MainMenuCommands, CancelOnThePolePitchPromptEndsTheConversionWithoutAMessage)
{
    addTwoPolePairs();
    ScriptedPromptInstaller prompt;
    prompt->answerInputBox(QString());
    main->mnuHLinRotConvers->trigger();
    EXPECT_EQ(gMmPerRev, 0.0f);
    ASSERT_EQ(prompt->calls().size(), 1);
    EXPECT_EQ(prompt->calls()[0].kind, ScriptedPrompt::Kind::InputBox);

    prompt->answerInputBox(QStringLiteral("32"));
    prompt->answerMsgBox(Mb::OK);
    main->mnuHLinRotConvers->trigger();
    EXPECT_EQ(gMmPerRev, 64.0f);
    EXPECT_EQ(prompt->calls(ScriptedPrompt::Kind::InputBox).size(), 2);
}

TEST_F(MainMenuCommands, ThePolePitchIsReadInTheUsersFormatWithoutGroupSeparators)
{
    addTwoPolePairs();
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QLocale german(QLocale::German, QLocale::Germany);
    // mmPerRev 0: the answer is refused with the error report.
    const struct {
        const QLocale &locale;
        const char *typed;
        float mmPerRev;
    } cases[] = {
        {english, "32", 64},      {english, "2.4", 4.8f},   {english, "2,400", 0}, {english, "1,5", 0},
        {english, "nan", 0},      {english, "inf", 0},      {english, " ", 0},     {german, "1,5", 3},
        {german, "1.500", 0},     {german, "1.5", 0},       {german, "-inf", 0},   {german, "nan", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.locale.name().toStdString() << " \"" << c.typed << "\"");
        QLocale::setDefault(c.locale);
        gMmPerRev = 0;
        ScriptedPromptInstaller prompt;
        prompt->answerInputBox(QString::fromLatin1(c.typed));
        prompt->answerMsgBox(Mb::OK);
        main->mnuHLinRotConvers->trigger();
        EXPECT_EQ(gMmPerRev, c.mmPerRev);
        ASSERT_EQ(prompt->calls().size(), 2);
        EXPECT_EQ(prompt->calls()[1].text.contains(QStringLiteral("LinRotConvers")), c.mmPerRev == 0);
    }
    QLocale::setDefault(QLocale::c());
}

} // namespace
