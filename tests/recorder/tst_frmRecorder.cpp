#include "RecorderFixture.h"

#include "online/modMain.h"
#include "recorder/RecorderState.h"
#include "recorder/windows/frmRecorder.h"
#include "shell/frmMain.h"

#include "support/ScriptedPrompt.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

namespace {

class RecorderWindow : public RecorderFixture {
protected:
    void SetUp() override
    {
        RecorderFixture::SetUp();
        window = ChildWindow::Load<frmRecorder>();
    }
    void TearDown() override
    {
        delete window.data();
        RecorderFixture::TearDown();
    }

    // Channel 1 actual speed rising, channel 2 current Iq falling.
    void readOut(int16_t source2 = 9)
    {
        RecorderState &state = window->State();
        state.iCtrlWord = 7;
        state.iPretrigger = 10;
        state.iSource1 = 3;
        state.iSource2 = source2;
        for (size_t i = 0; i < RecorderState::Samples; ++i) {
            state.iRecRaw1[i] = static_cast<int16_t>(40 * i);
            state.iRecRaw2[i] = static_cast<int16_t>(-100 * static_cast<int>(i));
        }
        window->ConvertSamples();
        window->BuildList();
        window->DrawGraph();
    }
    template <class T>
    T *control(const char *name) const
    {
        T *found = window->findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QLineEdit *box(const char *name) const { return control<QLineEdit>(name); }
    // The user leaves the Time/Div box with the Tab key.
    void leaveTimeScale(const char *typed) const
    {
        box("txtTimeScale")->setText(QString::fromUtf8(typed));
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(box("txtTimeScale"), &out);
    }
    // Start with no drive link: the settings are gathered, then the start
    // fails; the prompts it showed.
    QStringList startWithoutLink(ScriptedPrompt &prompt, int answers) const
    {
        const qsizetype before = prompt.calls().size();
        for (int i = 0; i < answers; ++i)
            prompt.answerMsgBox(Mb::OK);
        control<QPushButton>("cmdRecorderStart")->click();
        QStringList texts;
        for (qsizetype i = before; i < prompt.calls().size(); ++i)
            texts.append(prompt.calls()[i].text + QLatin1Char('|') + prompt.calls()[i].title);
        return texts;
    }

    QPointer<frmRecorder> window;
};

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

TEST_F(RecorderWindow, ReadOutFillsListAndFileLines)
{
    setParam(321, 100);
    readOut();
    const auto *list = window->findChild<QTreeWidget *>();
    ASSERT_EQ(list->topLevelItemCount(), 100);
    EXPECT_EQ(list->headerItem()->text(0), QStringLiteral("Time"));
    EXPECT_EQ(list->headerItem()->text(1), QStringLiteral("Actual speed"));
    EXPECT_EQ(list->headerItem()->text(2), QStringLiteral("Current Iq"));
    EXPECT_EQ(list->topLevelItem(0)->text(0), QStringLiteral("-10.000 ms"));
    EXPECT_EQ(list->topLevelItem(20)->text(1), QStringLiteral("200 rpm"));
    // -2000 raw at P321 = 100 in the newer scaling: -2.0345 A.
    EXPECT_EQ(list->topLevelItem(20)->text(2), QStringLiteral("-2.03 A"));
    ASSERT_TRUE(window->ListLines().has_value());
    EXPECT_EQ(window->ListLines()->size(), 103);
    EXPECT_EQ(window->ListLines()->at(2), QStringLiteral("Time[ms]\tActual speed[rpm]\tCurrent Iq[A]"));
}

TEST_F(RecorderWindow, ConversionErrorIsReportedOncePerReadOut)
{
    ScriptedPromptInstaller prompt;
    setParam(321, 0);
    prompt->answerMsgBox(Mb::OK);
    readOut();
    const auto boxes = prompt->calls(ScriptedPrompt::Kind::MsgBox);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].text.contains(QStringLiteral("GetRecValReal")));
    EXPECT_TRUE(boxes[0].text.contains(QStringLiteral("Division by zero")));
    // The failed channel lists zeros, the other its values.
    const auto *list = window->findChild<QTreeWidget *>();
    EXPECT_EQ(list->topLevelItem(20)->text(2), QStringLiteral("0.00 A"));
    EXPECT_EQ(list->topLevelItem(20)->text(1), QStringLiteral("200 rpm"));

    // A single conversion reports its own error.
    prompt->answerMsgBox(Mb::OK);
    EXPECT_EQ(window->GetRecValReal(-5, 7), 0.0f);
    EXPECT_TRUE(prompt->calls(ScriptedPrompt::Kind::MsgBox).last().text.endsWith(QStringLiteral("-5")));
}

// A scaling the drive has not given (P321 not read) converts nothing: a
// read-out of a current source is told and neither listed nor drawn (the
// last recording stays), a stored current level shows "not read" without a
// box and a start with it tells what is missing, and a level typed for a
// current source is refused before anything is written.
TEST_F(RecorderWindow, ScalingTheDriveHasNotGivenConvertsNothing)
{
    ScriptedPromptInstaller prompt;
    setParam(321, 100);
    readOut();
    const QStringList recorded = *window->ListLines();
    gParamSet->Param(0x2000 + 321)->setFValueRead(false);
    prompt->answerMsgBox(Mb::OK);
    EXPECT_FALSE(window->ConvertSamples());
    const auto boxes = prompt->calls(ScriptedPrompt::Kind::MsgBox);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].text.contains(QStringLiteral("the drive has not given the value of P321 (not read).")))
        << boxes[0].text.toStdString();
    window->BuildList();
    EXPECT_EQ(window->ListLines()->mid(1), recorded.mid(1));

    RecorderState &state = window->State();
    state.iCtrlWord = 0;
    state.iSource1 = 9;
    state.iTrigValue = 1000;
    window->ShowForm();
    EXPECT_EQ(box("txtTriggerVal")->text(), QStringLiteral("not read"));
    EXPECT_EQ(prompt->calls().size(), 1);
    // Started so, the level the window could not fill is told as such.
    EXPECT_EQ(startWithoutLink(*prompt, 2),
              (QStringList{QStringLiteral("The trigger level is not read: the drive has not given the value of P321 (not read).|Reading Value"),
                           QStringLiteral("Failed to start Recorder|")}));
    box("txtTriggerVal")->selectAll();
    QTest::keyClicks(box("txtTriggerVal"), "1.5");
    EXPECT_EQ(startWithoutLink(*prompt, 2),
              (QStringList{QStringLiteral("The trigger level 1.5 can not be converted into the units of the trigger "
                                          "channel's source: the drive has not given the value of P321 (not read).|Reading Value"),
                           QStringLiteral("Failed to start Recorder|")}));
    EXPECT_EQ(state.iTrigValue, 1000);
}

// One channel's scaling fails as a run-time error (a P321 of 0 divides in
// the newer current scaling), the other's needs a value the drive has not
// given (P243 of the phase currents): whichever channel comes first, the
// read-out is neither listed nor drawn, and the box tells what is missing.
TEST_F(RecorderWindow, AReadOutWithAValueNotGivenIsNotShownWhateverFailedBesideIt)
{
    const struct {
        int16_t source1;
        int16_t source2;
    } cases[] = {{9, 13}, {13, 9}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.source1 << "/" << c.source2);
        delete window.data();
        window = ChildWindow::Load<frmRecorder>();
        ScriptedPromptInstaller prompt;
        setParam(321, 0);
        gParamSet->Param(0x2000 + 243)->setFValueRead(false);
        RecorderState &state = window->State();
        state.iSource1 = c.source1;
        state.iSource2 = c.source2;
        state.iRecRaw1.fill(1000);
        state.iRecRaw2.fill(1000);
        prompt->answerFurtherMsgBoxes(Mb::OK);
        EXPECT_FALSE(window->ConvertSamples());
        window->BuildList();
        EXPECT_FALSE(window->ListLines().has_value());
        EXPECT_EQ(window->findChild<QTreeWidget *>()->topLevelItemCount(), 0);
        const auto boxes = prompt->calls(ScriptedPrompt::Kind::MsgBox);
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_TRUE(boxes[0].text.contains(QStringLiteral("the drive has not given the value of P243 (not read).")))
            << boxes[0].text.toStdString();
    }
}

TEST_F(RecorderWindow, SavingBeforeAnyRecordingLeavesTheChosenFileAsItWas)
{
    ScriptedPromptInstaller prompt;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("old.txt"));
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("earlier list\r\n");
    old.close();

    prompt->answerSaveFile(path);
    prompt->answerMsgBox(Mb::OK);
    window->WriteListToFile();
    ASSERT_EQ(prompt->calls(ScriptedPrompt::Kind::MsgBox).size(), 1);
    const QString report = prompt->calls(ScriptedPrompt::Kind::MsgBox)[0].text;
    EXPECT_TRUE(report.contains(QStringLiteral("WriteListToFile")));
    EXPECT_TRUE(report.contains(QStringLiteral("There are no recorder values to save yet.")));
    EXPECT_EQ(fileBytes(path), QByteArray("earlier list\r\n"));
}

TEST_F(RecorderWindow, SavedListIsTheListReadBack)
{
    ScriptedPromptInstaller prompt;
    QTemporaryDir dir;
    setParam(321, 100);
    readOut();
    // A name typed without extension gets ".txt"; the next save offers it.
    prompt->answerSaveFile(dir.filePath(QStringLiteral("run1")));
    window->WriteListToFile();
    const QString path = dir.filePath(QStringLiteral("run1.txt"));
    QStringList lines = QString::fromLatin1(fileBytes(path)).split(QStringLiteral("\r\n"));
    lines.removeLast();
    EXPECT_EQ(lines, *window->ListLines());
    EXPECT_EQ(lines.at(13), QStringLiteral("0.000\t100\t-1.017253"));

    prompt->answerSaveFile(QString());
    window->WriteListToFile();
    const ScriptedPrompt::Call offer = prompt->calls(ScriptedPrompt::Kind::SaveFile).last();
    EXPECT_EQ(offer.title, QStringLiteral("Save List As"));
    EXPECT_TRUE(offer.detail.contains(path));
}

TEST_F(RecorderWindow, ANameTypedWithoutExtensionAsksBeforeReplacingTheTxtFile)
{
    ScriptedPromptInstaller prompt;
    QTemporaryDir dir;
    setParam(321, 100);
    readOut();
    const QString path = dir.filePath(QStringLiteral("run1.txt"));
    const QByteArray before = "earlier list\r\n";
    for (const bool replace : {false, true}) {
        SCOPED_TRACE(replace ? "Yes" : "No");
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(before);
        old.close();
        const qsizetype from = prompt->calls(ScriptedPrompt::Kind::MsgBox).size();
        prompt->answerSaveFile(dir.filePath(QStringLiteral("run1")));
        prompt->answerMsgBox(replace ? Mb::Yes : Mb::No);
        window->WriteListToFile();
        const QList<ScriptedPrompt::Call> asked = prompt->calls(ScriptedPrompt::Kind::MsgBox).mid(from);
        ASSERT_EQ(asked.size(), 1);
        EXPECT_EQ(asked[0].text, path + QStringLiteral(" already exists. Do you want to replace it?"));
        EXPECT_EQ(asked[0].buttons, Mb::YesNo | Mb::DefaultButton2 | Mb::Exclamation);
        EXPECT_EQ(fileBytes(path) == before, !replace);
    }
}

TEST_F(RecorderWindow, ToggleViewSwitchesPictureListAndCaption)
{
    auto *list = window->findChild<QTreeWidget *>();
    QPushButton *disp = nullptr;
    for (QPushButton *button : window->findChildren<QPushButton *>())
        if (button->text() == QStringLiteral("&Graph"))
            disp = button;
    ASSERT_NE(disp, nullptr);
    window->show();
    EXPECT_FALSE(window->ListShown());
    window->ToggleView();
    EXPECT_TRUE(window->ListShown());
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(disp->text(), QStringLiteral("&Graph"));
    window->ToggleView();
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(disp->text(), QStringLiteral("&List"));
    // Showing again keeps the view and puts its captions right.
    window->ShowForm();
    EXPECT_FALSE(window->ListShown());
    EXPECT_EQ(disp->text(), QStringLiteral("&List"));
}

TEST_F(RecorderWindow, RecorderStateTextAndLamp)
{
    const std::pair<int16_t, const char *> states[] = {
        {0, "Idle"}, {1, "Loading"}, {2, "Wait"}, {4, "Ready"},
    };
    QLabel *stateLabel = nullptr;
    for (QLabel *label : window->findChildren<QLabel *>())
        if (label->text() == QStringLiteral("Idle"))
            stateLabel = label;
    ASSERT_NE(stateLabel, nullptr);
    for (const auto &[state, caption] : states) {
        window->ShowRecState(state);
        EXPECT_EQ(stateLabel->text(), QString::fromLatin1(caption));
    }
    window->ShowRecState(3, 42);
    EXPECT_EQ(stateLabel->text(), QStringLiteral("Reading 42%"));
    window->ShowRecState(7);
    EXPECT_EQ(stateLabel->text(), QStringLiteral("Reading 42%"));
}

TEST_F(RecorderWindow, StoredSettingsAreShownAndGatheredAgain)
{
    ScriptedPromptInstaller prompt;
    setParam(306, 100);
    setParam(307, 900);
    RecorderState &state = window->State();
    // Channel 1 on the analog input, "rise" (sent as the falling-edge bit),
    // 10 ms per division, 5 V.
    state.iSource1 = 1;
    state.iSource2 = 2;
    state.iCtrlWord = 0x107;
    state.iTrigValue = -5000;
    state.iPretrigger = 10;
    window->ShowForm();
    EXPECT_EQ(control<QComboBox>("cmbSelect1")->currentIndex(), 1);
    EXPECT_EQ(control<QComboBox>("cmbSelect2")->currentText(), QStringLiteral("2: Speed reference"));
    EXPECT_TRUE(control<QRadioButton>("optTriggerSel0")->isChecked());
    EXPECT_TRUE(control<QRadioButton>("optTriggerPol0")->isChecked());
    EXPECT_EQ(box("txtTimeScale")->text(), QStringLiteral("10.0 ms"));
    EXPECT_EQ(box("txtTriggerVal")->text(), QStringLiteral("5.00"));
    EXPECT_EQ(box("txtPretrigger")->text(), QStringLiteral("10"));

    EXPECT_EQ(startWithoutLink(*prompt, 1), QStringList{QStringLiteral("Failed to start Recorder|")});
    EXPECT_EQ(state.iCtrlWord, 0x107);
    EXPECT_EQ(state.iTrigValue, 500);

    // A source without unit shows its whole number; a source the loaded
    // list no longer has shows entry 0; a stored pretrigger beyond 99 shows 0.
    state.iCtrlWord = 0x200;
    state.iSource1 = 30;
    state.iSource2 = 0;
    state.iTrigValue = -7;
    state.iPretrigger = 120;
    window->ShowForm();
    EXPECT_EQ(control<QComboBox>("cmbSelect1")->currentIndex(), 0);
    EXPECT_TRUE(control<QRadioButton>("optTriggerSel1")->isChecked());
    EXPECT_EQ(box("txtTriggerVal")->text(), QStringLiteral("-7"));
    EXPECT_EQ(box("txtPretrigger")->text(), QStringLiteral("0"));
    EXPECT_TRUE(prompt->calls().size() == 1);
}

// The trigger level the window filled is the drive's raw level in the real
// unit of its source, so it follows the current scaling (P321) and the
// software version (P243) as the program reads them, and shows "not read"
// once one is lost; a level the user typed stays his.
TEST_F(RecorderWindow, FilledTriggerLevelFollowsTheScalingTheProgramReads)
{
    ScriptedPromptInstaller prompt;
    // Channel 1 on phase current U: raw x P321 / 32767 x 0.001 x 1.5 below
    // version 1038, x 16 without the 1.5 from it on.
    RecorderState &state = window->State();
    state.iSource1 = 13;
    state.iTrigValue = 16384;
    window->ShowForm();
    QLineEdit *level = box("txtTriggerVal");
    ASSERT_EQ(level->text(), QStringLiteral("1.50"));
    const auto read = [](int number, int32_t value) { modMain::UpdateObject(static_cast<int16_t>(0x2000 + number), 0, value, false); };
    read(243, 1038);
    EXPECT_EQ(level->text(), QStringLiteral("16.00"));
    read(321, 4000);
    EXPECT_EQ(level->text(), QStringLiteral("32.00"));
    modMain::ValueNotGiven(0x2000 + 321, 0);
    EXPECT_EQ(level->text(), QStringLiteral("not read"));
    read(321, 2000);
    EXPECT_EQ(level->text(), QStringLiteral("16.00"));

    level->selectAll();
    QTest::keyClicks(level, "2.5");
    read(321, 3000);
    EXPECT_EQ(level->text(), QStringLiteral("2.5"));
    EXPECT_TRUE(prompt->calls().isEmpty());
}

// The language change and a reconnection show every open window again: what
// the user chose or typed and has not started with yet stays theirs, the
// source lists take the names now loaded, and the boxes the user left as the
// window filled them show the stored settings. A start stores the entries.
TEST_F(RecorderWindow, ShowingAgainKeepsWhatTheUserEntered)
{
    ScriptedPromptInstaller prompt;
    window->ShowForm();
    QComboBox *source1 = control<QComboBox>("cmbSelect1");
    source1->setFocus();
    QTest::keyClick(source1, Qt::Key_Down);
    QTest::keyClick(source1, Qt::Key_Down);
    ASSERT_EQ(source1->currentIndex(), 2);
    control<QRadioButton>("optTriggerPol1")->click();
    box("txtPretrigger")->selectAll();
    QTest::keyClicks(box("txtPretrigger"), "20");
    control<QScrollBar>("scrTimeScale")->setValue(3);
    // Stored meanwhile (gathered by an earlier start): a level the user left.
    window->State().iTrigValue = 40;
    KeyedCollection<clsValKeyTag> names;
    for (int i = 0; i < 26; ++i)
        names.add(QString::number(i), clsValKeyTag(QString::number(i), QStringLiteral("Quelle %1").arg(i)));
    gParamSet->setColRecSelStrings(names);

    window->HideForm();
    window->ShowForm();
    EXPECT_EQ(source1->currentText(), QStringLiteral("2: Quelle 2"));
    EXPECT_EQ(control<QComboBox>("cmbSelect2")->currentText(), QStringLiteral("0: Quelle 0"));
    EXPECT_TRUE(control<QRadioButton>("optTriggerPol1")->isChecked());
    EXPECT_TRUE(control<QRadioButton>("optTriggerSel0")->isChecked());
    EXPECT_EQ(box("txtPretrigger")->text(), QStringLiteral("20"));
    EXPECT_EQ(box("txtTimeScale")->text(), QStringLiteral("10.0 ms"));
    EXPECT_EQ(box("txtTriggerVal")->text(), QStringLiteral("40"));

    // Started, the entries are the stored settings; those the window shows
    // again.
    EXPECT_EQ(startWithoutLink(*prompt, 1), QStringList{QStringLiteral("Failed to start Recorder|")});
    const RecorderState &state = window->State();
    EXPECT_EQ(state.iSource1, 2);
    EXPECT_EQ(state.iPretrigger, 20);
    EXPECT_EQ(state.iCtrlWord, 0x107);
    window->State().iPretrigger = 30;
    window->HideForm();
    window->ShowForm();
    EXPECT_EQ(box("txtPretrigger")->text(), QStringLiteral("30"));

    // A level typed and a trigger channel chosen stay over those stored.
    control<QRadioButton>("optTriggerSel1")->click();
    box("txtTriggerVal")->selectAll();
    QTest::keyClicks(box("txtTriggerVal"), "12");
    window->State().iTrigValue = 50;
    window->HideForm();
    window->ShowForm();
    EXPECT_EQ(box("txtTriggerVal")->text(), QStringLiteral("12"));
    EXPECT_TRUE(control<QRadioButton>("optTriggerSel1")->isChecked());
}

TEST_F(RecorderWindow, WrongEntriesWarnAndSendTheUserBackToTheirBox)
{
    ScriptedPromptInstaller prompt;
    window->ShowForm();
    box("txtPretrigger")->setText(QStringLiteral("1x"));
    EXPECT_EQ(startWithoutLink(*prompt, 2),
              (QStringList{QStringLiteral("Format 1x of Pretrigger is wrong!|Reading Number"),
                           QStringLiteral("Failed to start Recorder|")}));
    EXPECT_EQ(window->focusWidget(), box("txtPretrigger"));

    box("txtPretrigger")->setText(QStringLiteral("100"));
    EXPECT_EQ(startWithoutLink(*prompt, 2),
              (QStringList{QStringLiteral("Pretrigger 100 out of bounds (0..99)|Reading Number"),
                           QStringLiteral("Failed to start Recorder|")}));

    box("txtPretrigger")->setText(QStringLiteral("99"));
    box("txtTriggerVal")->setText(QStringLiteral("1..5"));
    EXPECT_EQ(startWithoutLink(*prompt, 2),
              (QStringList{QStringLiteral("Wrong Format of Triggervalue 1..5|Reading Value"),
                           QStringLiteral("Failed to start Recorder|")}));
    EXPECT_EQ(window->focusWidget(), box("txtTriggerVal"));
    EXPECT_EQ(window->State().iPretrigger, 99);
}

TEST_F(RecorderWindow, TimePerDivisionFromLadderAndTypedTimes)
{
    ScriptedPromptInstaller prompt;
    window->ShowForm();
    EXPECT_EQ(box("txtTimeScale")->text(), QStringLiteral("1.25 ms"));
    control<QScrollBar>("scrTimeScale")->setValue(3);
    EXPECT_EQ(box("txtTimeScale")->text(), QStringLiteral("10.0 ms"));

    leaveTimeScale("7 ms");
    EXPECT_EQ(box("txtTimeScale")->text(), QStringLiteral("6.25 ms"));
    EXPECT_EQ(control<QScrollBar>("scrTimeScale")->value(), 3);

    prompt->answerMsgBox(Mb::OK);
    leaveTimeScale(" fast ");
    ASSERT_EQ(prompt->calls().size(), 1);
    EXPECT_EQ(prompt->calls()[0].text, QStringLiteral("Wrong Format fast of Time/Div."));
    EXPECT_EQ(prompt->calls()[0].title, QStringLiteral("Reading Number"));
    EXPECT_EQ(box("txtTimeScale")->text(), QStringLiteral(" fast "));
    EXPECT_EQ(window->focusWidget(), box("txtTimeScale"));
    // The code of 6.25 ms stays in force.
    startWithoutLink(*prompt, 1);
    EXPECT_EQ(window->State().iCtrlWord, 4);

    // 101 ms is shown for code 80 and would read back as code 79: leaving
    // the box unchanged keeps the code.
    leaveTimeScale("0.10125");
    EXPECT_EQ(box("txtTimeScale")->text(), QStringLiteral("101 ms"));
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(box("txtTimeScale"), &out);
    startWithoutLink(*prompt, 1);
    EXPECT_EQ(window->State().iCtrlWord, 80);
}

TEST_F(RecorderWindow, OlderParameterSetsRecordAtTheirOwnRate)
{
    gParamSet->setIParSetNo(12);
    window->ShowForm();
    EXPECT_EQ(box("txtTimeScale")->text(), QStringLiteral("0.625 ms"));
    leaveTimeScale("10 ms");
    EXPECT_EQ(box("txtTimeScale")->text(), QStringLiteral("10.0 ms"));
    setParam(321, 100);
    readOut();
    // Code 7 at 16000 Hz: half a millisecond per sample.
    EXPECT_EQ(window->findChild<QTreeWidget *>()->topLevelItem(0)->text(0), QStringLiteral("-5.000 ms"));
    EXPECT_EQ(window->ListLines()->at(102).section(QLatin1Char('\t'), 0, 0), QStringLiteral("44.500"));
}

TEST_F(RecorderWindow, LanguageChangeKeepsTheStateShown)
{
    window->ShowRecState(2);
    useLanguage(2);
    window->lblVBLMTrigger_Change();
    EXPECT_EQ(control<QLabel>("lblRecState")->text(), QStringLiteral("Wartet"));
}

TEST_F(RecorderWindow, AllFiveSettingsAreSentEvenAfterAFailure)
{
    RecorderState state;
    state.iCtrlWord = 0x207;
    state.iTrigValue = -12;
    state.iSource1 = 3;
    state.iSource2 = 9;
    state.iPretrigger = 10;
    QVector<std::pair<int16_t, int32_t>> sent;
    const bool ok = WriteRecSettings(state, [&](int16_t object, int32_t value) {
        sent.append({object, value});
        return object != 0x2192;
    });
    EXPECT_FALSE(ok);
    const QVector<std::pair<int16_t, int32_t>> expected{
        {0x2191, 0x207}, {0x2192, -12}, {0x2193, 3}, {0x2194, 9}, {0x2197, 10}};
    EXPECT_EQ(sent, expected);
    EXPECT_TRUE(WriteRecSettings(state, [](int16_t, int32_t) { return true; }));
}


// Opened in the main window at its first size, in either language, the
// window lies whole in the child area: its Start and Stop buttons are in
// view, where its first place left them below the area's bottom.
TEST_F(RecorderFixture, ShownWholeInTheMainWindowsFirstSize)
{
    for (int language : {1, 2}) {
        SCOPED_TRACE(language);
        useLanguage(language);
        auto *main = new frmMain;
        main->show();
        QPointer<frmRecorder> window = ChildWindow::Load<frmRecorder>();
        window->ShowForm();
        QCoreApplication::processEvents();
        const QRect frame = window->parentWidget()->geometry();
        EXPECT_TRUE(main->mdiArea()->viewport()->rect().contains(frame))
            << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
        delete window.data();
        delete main;
    }
}

} // namespace
