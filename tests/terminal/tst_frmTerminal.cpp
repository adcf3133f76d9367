// The terminal window fed by the value router: lamps and relay from the
// monitor word, only changed lamps recoloured, the analog bars in each
// range and at their ends, function texts and inversion marks from their
// parameters, a parameter not read shown so, values kept while hidden,
// nothing during a bulk upload, the configuration windows its terminals
// open, its size limits, and function texts whole at its default width.
#include "TerminalFixture.h"

#include "support/TestLanguage.h"
#include "terminal/windows/LevelBar.h"

#include <QFontInfo>
#include <QLabel>

namespace {

class TerminalStrip : public TerminalFixture {
protected:
    void SetUp() override
    {
        TerminalFixture::SetUp();
        window = static_cast<frmTerminal *>(gOnlineWindows.Item(QStringLiteral("frmTerminal")));
    }

    QString text(const QString &name) const { return child<QLabel>(window, name)->text(); }
    QString inputText(int input) const { return text(indexed("lblDiFunction", input)); }
    bool shown(const char *name) const { return !child<QWidget>(window, QLatin1String(name))->isHidden(); }
    LevelBar *bar(const char *name) const { return child<LevelBar>(window, QLatin1String(name)); }
    QWidget *hotSpot(int k) const { return child<QWidget>(window, indexed("imgHotSpot", k)); }
    QLabel *inputLabel(int input) const { return child<QLabel>(window, indexed("lblDiFunction", input)); }
    QString inputLamps() const { return lamps(window, "ledDigIn", 5); }

    QPointer<frmTerminal> window;
};

} // namespace

TEST_F(TerminalStrip, UntilTheDriveGivesItsValuesItShowsThemNotRead)
{
    // Lamps on their own background, neither relay picture, no mark: shown
    // before the first poll is answered, an input off, the relay open or
    // 0 V would stand as the drive's.
    EXPECT_EQ(inputLamps(), QStringLiteral("-----"));
    EXPECT_FALSE(shown("imgDoOn"));
    EXPECT_FALSE(shown("imgDoOff"));
    EXPECT_TRUE(marks(window, 1, 5).isEmpty());

    window->ShowForm();
    EXPECT_EQ(inputLamps(), QStringLiteral("-----"));
    EXPECT_FALSE(shown("imgDoOn"));
    EXPECT_FALSE(shown("imgDoOff"));
    EXPECT_EQ(text("lblAiValue"), QStringLiteral("not read"));
    EXPECT_EQ(text("lblAoValue"), QStringLiteral("not read"));

    route(0x2407, 5, 0);
    route(0x2407, 9, 0);
    route(0x2407, 24, 0);
    EXPECT_EQ(inputLamps(), QStringLiteral("ooooo"));
    EXPECT_TRUE(shown("imgDoOff"));
    EXPECT_EQ(text("lblAiValue"), QStringLiteral("0.00 V"));
    EXPECT_EQ(text("lblAoValue"), QStringLiteral("0.00 V"));
}

TEST_F(TerminalStrip, MonitorHighByteLightsTheInputsAndSwitchesTheRelay)
{
    window->ShowForm();
    // High byte 0x25: L5, L7 and the relay; the low byte is the display's.
    route(0x2407, 5, 0x25AB);
    EXPECT_EQ(inputLamps(), QStringLiteral("GoGoo"));
    EXPECT_TRUE(shown("imgDoOn"));
    EXPECT_FALSE(shown("imgDoOff"));
    EXPECT_EQ(window->DigIn(), 5);
    EXPECT_TRUE(window->DigOut());
    route(0x2407, 5, 0x2500);
    EXPECT_EQ(inputLamps(), QStringLiteral("GoGoo"));

    // A lamp whose bit did not change is not painted again.
    child<Led>(window, indexed("ledDigIn", 2))->SetLampColor(Qt::blue);
    route(0x2407, 5, 0x9000);
    EXPECT_EQ(inputLamps(), QStringLiteral("o-ooG"));
    EXPECT_FALSE(shown("imgDoOn"));
    EXPECT_TRUE(shown("imgDoOff"));
    // Bit 15 (the controller values' validity) is no terminal.
    EXPECT_EQ(window->DigIn(), 0x10);
    window->UpdateForm();
    EXPECT_EQ(inputLamps(), QStringLiteral("ooooG"));
}

TEST_F(TerminalStrip, AnalogBarsFollowTheRangeAndStopAtTheirEnds)
{
    window->ShowForm();
    struct Case {
        int range;
        int subIndex;
        int16_t raw;
        const char *value, *function;
        const char *bar;
        double level, min, max;
    };
    const Case cases[] = {
        {1, 9, 4000, "8.0 mA", "1 = 4 to 20 mA", "pgbAnaIn", 8.0, 4.0, 20.0},
        {2, 9, -5000, "-5.00 V", "2 = -10 to +10 V", "pgbAnaIn", 5.0, 0.0, 20.0},
        {0, 9, 12000, "12.00 V", "0 = 0 to 10 V", "pgbAnaIn", 10.0, 0.0, 10.0},
        {0, 24, 1234, "12.34 V", "0 = Actual Speed", "pgbAnaOut", 10.0, 0.0, 10.0},
        {0, 24, -100, "-1.00 V", "0 = Actual Speed", "pgbAnaOut", 0.0, 0.0, 10.0},
    };
    for (const Case &c : cases) {
        param(32, c.range);
        route(0x2407, c.subIndex, c.raw);
        const bool input = c.subIndex == 9;
        EXPECT_EQ(text(input ? "lblAiValue" : "lblAoValue"), QLatin1String(c.value)) << c.raw;
        EXPECT_EQ(text(input ? "lblAiFunction" : "lblAoFunction"), QLatin1String(c.function)) << c.raw;
        EXPECT_DOUBLE_EQ(bar(c.bar)->Value(), c.level) << c.raw;
        EXPECT_DOUBLE_EQ(bar(c.bar)->Min(), c.min) << c.raw;
        EXPECT_DOUBLE_EQ(bar(c.bar)->Max(), c.max) << c.raw;
    }

    // A new range shows the stored value in it at once.
    param(32, 1);
    route(0x2407, 9, 6000);
    EXPECT_EQ(text("lblAiValue"), QStringLiteral("12.0 mA"));
    param(32, 0);
    EXPECT_EQ(text("lblAiValue"), QStringLiteral("6.00 V"));
    EXPECT_DOUBLE_EQ(bar("pgbAnaIn")->Value(), 6.0);
    // A range the drive reports that is none of the three keeps the last
    // one's format, unit and bar.
    param(32, 7);
    EXPECT_EQ(text("lblAiFunction"), QStringLiteral("7"));
    EXPECT_EQ(text("lblAiValue"), QStringLiteral("6.00 V"));
    EXPECT_DOUBLE_EQ(bar("pgbAnaIn")->Max(), 10.0);
    EXPECT_EQ(window->AnaIn(), 6000);
    EXPECT_EQ(window->AnaOut(), -100);
}

TEST_F(TerminalStrip, TextsAndMarksFollowTheirParameters)
{
    window->ShowForm();
    EXPECT_EQ(QStringList({inputText(1), inputText(2), inputText(3), inputText(4), inputText(5)}),
              QStringList({"1 = Enable", "2 = Start Forward", "3 = Start Reverse", "4 = Quit Error", "0 = Not Used"}));
    EXPECT_EQ(text("lblDoFunction"), QStringLiteral("1 = Ready"));

    param(44, 7);
    param(55, 2);
    param(57, 3);
    EXPECT_EQ(inputText(5), QStringLiteral("7 = Fixed Speed 2"));
    EXPECT_EQ(text("lblAoFunction"), QStringLiteral("2 = Motor Current"));
    EXPECT_EQ(text("lblDoFunction"), QStringLiteral("3 = Error"));

    // P39 = 5 inverts L5 and L7.
    param(39, 5);
    EXPECT_EQ(marks(window, 1, 5), QList<int>({1, 3}));
    param(39, 0);
    EXPECT_TRUE(marks(window, 1, 5).isEmpty());

    // A description without them: "[Err]" for a function, no inversion,
    // and the range of 0 to 10 V.
    param(39, 16);
    param(32, 1);
    dropParams({32, 39, 42});
    window->UpdateForm();
    EXPECT_EQ(inputText(3), QStringLiteral("[Err]"));
    EXPECT_EQ(text("lblAiFunction"), QStringLiteral("[Err]"));
    EXPECT_TRUE(marks(window, 1, 5).isEmpty());
    route(0x2407, 9, 2500);
    EXPECT_EQ(text("lblAiValue"), QStringLiteral("2.50 V"));
    EXPECT_DOUBLE_EQ(bar("pgbAnaIn")->Max(), 10.0);
}

// A function the drive may not have selected (its parameter's write and
// read-back unanswered) labels no terminal: the text shows as not read in
// grey, the inversion marks as not known, the analog input without the
// unit and scale of a range nobody read. Read again, each shows the drive's
// value.
TEST_F(TerminalStrip, AParameterNotReadLabelsNoTerminal)
{
    window->ShowForm();
    struct Row {
        int param;
        const char *label;
        int16_t value;
        const char *function;
    };
    const Row rows[] = {
        {40, "lblDiFunction(1)", 7, "7 = Fixed Speed 2"},
        {44, "lblDiFunction(5)", 3, "3 = Start Reverse"},
        {57, "lblDoFunction", 3, "3 = Error"},
        {55, "lblAoFunction", 2, "2 = Motor Current"},
        {32, "lblAiFunction", 2, "2 = -10 to +10 V"},
    };
    for (const Row &row : rows) {
        auto *label = child<QLabel>(window, QLatin1String(row.label));
        lose(row.param);
        EXPECT_EQ(label->text(), QStringLiteral("not read")) << row.label;
        EXPECT_TRUE(greyed(label)) << row.label;
        param(row.param, row.value);
        EXPECT_EQ(label->text(), QLatin1String(row.function)) << row.label;
        EXPECT_FALSE(greyed(label)) << row.label;
    }

    // The input's reading in the 4 to 20 mA range, then in none.
    param(32, 1);
    route(0x2407, 9, 4000);
    ASSERT_EQ(text("lblAiValue"), QStringLiteral("8.0 mA"));
    lose(32);
    EXPECT_EQ(text("lblAiValue"), QStringLiteral("4 "));
    EXPECT_DOUBLE_EQ(bar("pgbAnaIn")->Min(), 0.0);
    EXPECT_DOUBLE_EQ(bar("pgbAnaIn")->Max(), 10.0);
    param(32, 1);
    EXPECT_EQ(text("lblAiValue"), QStringLiteral("8.0 mA"));

    param(39, 5);
    lose(39);
    EXPECT_TRUE(marks(window, 1, 5).isEmpty());
    EXPECT_EQ(notReadMarks(window, 1, 5), QList<int>({1, 2, 3, 4, 5}));
    param(39, 5);
    EXPECT_EQ(marks(window, 1, 5), QList<int>({1, 3}));
    EXPECT_TRUE(notReadMarks(window, 1, 5).isEmpty());

    // Lost during an upload: at once, as an upload the user ends refreshes
    // no window afterwards.
    gSuspendUpdates = true;
    lose(57);
    gSuspendUpdates = false;
    EXPECT_EQ(text("lblDoFunction"), QStringLiteral("not read"));
    EXPECT_TRUE(prompt->calls().isEmpty());
}

TEST_F(TerminalStrip, HiddenWindowKeepsItsValuesForTheNextShowForm)
{
    window->ShowForm();
    route(0x2407, 5, 0x0100);
    route(0x2407, 9, 2000);
    window->HideForm();

    route(0x2407, 5, 0x0200);
    route(0x2407, 9, 3000);
    // A terminal's new function is written, its value is not drawn.
    param(41, 5);
    param(32, 0);
    EXPECT_EQ(inputText(2), QStringLiteral("5 = Fixed Speed of Input"));
    EXPECT_EQ(inputLamps(), QStringLiteral("Goooo"));
    EXPECT_EQ(text("lblAiValue"), QStringLiteral("2.00 V"));
    EXPECT_EQ(window->DigIn(), 2);

    window->ShowForm();
    EXPECT_EQ(inputLamps(), QStringLiteral("oGooo"));
    EXPECT_EQ(text("lblAiValue"), QStringLiteral("3.00 V"));

    // The same value as before hiding is drawn again all the same.
    window->HideForm();
    child<Led>(window, indexed("ledDigIn", 2))->SetLampColor(Qt::blue);
    route(0x2407, 5, 0x0200);
    window->ShowForm();
    EXPECT_EQ(inputLamps(), QStringLiteral("oGooo"));
}

TEST_F(TerminalStrip, BulkUploadChangesNoValueAndNoText)
{
    window->ShowForm();
    gSuspendUpdates = true;
    route(0x2407, 5, 0x3F00);
    route(0x2407, 9, 5000);
    cache(40, 7);
    cache(39, 31);
    window->setDigIn(0x1F);
    window->setAnaOut(500);
    window->UpdateDigInParams(1);
    window->UpdateDigInInversion();
    window->UpdateForm();
    gSuspendUpdates = false;

    EXPECT_EQ(inputLamps(), QStringLiteral("-----"));
    EXPECT_EQ(text("lblAiValue"), QStringLiteral("not read"));
    EXPECT_EQ(text("lblAoValue"), QStringLiteral("not read"));
    EXPECT_EQ(inputText(1), QStringLiteral("1 = Enable"));
    EXPECT_TRUE(marks(window, 1, 5).isEmpty());
    EXPECT_FALSE(shown("imgDoOff"));
}

TEST_F(TerminalStrip, TerminalsOpenTheirConfigurationWindows)
{
    window->ShowForm();
    for (int k = 0; k <= 8; ++k)
        click(hotSpot(k));
    EXPECT_EQ(opened, QStringList({"frmEditParameter P39", "frmAnalogInpGrf P30", "frmListAndVal P55",
                                   "frmListAndVal P57", "frmCtrlInpSel P40", "frmCtrlInpSel P41", "frmCtrlInpSel P42",
                                   "frmCtrlInpSel P43", "frmCtrlInpSel P44"}));

    // The analog input configures the reference of the control mode.
    opened.clear();
    for (int mode : {5, 3, 4, 0}) {
        cache(23, static_cast<int16_t>(mode));
        click(hotSpot(1));
    }
    // A control mode the drive may no longer hold (its value lost) chooses
    // no reference: the window offers the three.
    cache(23, 5);
    lose(23);
    click(hotSpot(1));
    QTest::mouseDClick(inputLabel(3), Qt::LeftButton);
    QTest::mouseClick(hotSpot(4), Qt::RightButton);
    EXPECT_EQ(opened, QStringList({"frmAnalogInpGrf P37", "frmAnalogInpGrf P34", "frmAnalogInpGrf P34",
                                   "frmAnalogInpGrf P30", "frmAnalogInpGrf any", "frmCtrlInpSel P42"}));
    EXPECT_EQ(prompt->beeps(), 0);

    // Failures: a click only beeps; a double click reports.
    opened.clear();
    dropParams({23});
    click(hotSpot(1));
    RecordingConfigWindow::failing = true;
    click(hotSpot(6));
    EXPECT_EQ(prompt->beeps(), 2);
    prompt->answerMsgBox(Mb::OK);
    QTest::mouseDClick(inputLabel(1), Qt::LeftButton);
    ASSERT_EQ(prompt->calls(ScriptedPrompt::Kind::MsgBox).size(), 1);
    EXPECT_TRUE(prompt->calls(ScriptedPrompt::Kind::MsgBox)[0].text.contains(QStringLiteral(") in Module DoConfig:")));
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(TerminalStrip, WindowIsAsTallAsTheStripAndNeverNarrower)
{
    window->ShowForm();
    QCoreApplication::processEvents();
    QWidget *frame = window->parentWidget();
    const QSize border = frame->size() - window->size();
    const QSize strip = child<QWidget>(window, QStringLiteral("imgClampOrvel"))->size();

    EXPECT_EQ(innerAfterResize(window, 60, 600), strip);
    EXPECT_EQ(frame->size(), strip + border);
    const QSize wide = innerAfterResize(window, 400, 100);
    EXPECT_EQ(wide.height(), strip.height());
    EXPECT_EQ(frame->size(), QSize(400, strip.height() + border.height()));

    // The texts and the wide click areas end 30 twips before the right edge.
    const int right = wide.width() - 2;
    EXPECT_EQ(inputLabel(5)->geometry().right() + 1, right);
    EXPECT_EQ(child<QLabel>(window, QStringLiteral("lblDoFunction"))->geometry().right() + 1, right);
    EXPECT_EQ(hotSpot(3)->width(), right);
    EXPECT_EQ(hotSpot(4)->width(), 57);
}

// The strip's places were drawn for a narrower type than a desktop's: at
// the default width of either window, every function text of the sample
// set, in English and in German, shows whole, in a smaller type where its
// place is short; widened, the window shows it in its own type again.
TEST_F(TerminalStrip, FunctionTextsShowWholeAtTheDefaultWidthInEitherLanguage)
{
    param(243, 3120);
    auto *board = static_cast<frmExtBoard *>(gOnlineWindows.Item(QStringLiteral("frmExtBoard")));
    window->ShowForm();
    board->ShowForm();
    const struct {
        QWidget *window;
        const char *label;
        int par;
    } rows[] = {
        {window, "lblAiFunction", 32},   {window, "lblAoFunction", 55},    {window, "lblDoFunction", 57},
        {window, "lblDiFunction(1)", 40}, {board, "lblDiFunction(1)", 500}, {board, "lblDoFunction(1)", 550},
    };
    struct English {
        ~English()
        {
            useLanguage(1);
            gParamSet->setLanguage(1);
        }
    } english;
    for (const int language : {1, 2}) {
        useLanguage(language);
        gParamSet->setLanguage(language == 1 ? 1 : 0);
        for (const auto &row : rows) {
            const auto *label = child<QLabel>(row.window, QLatin1String(row.label));
            const clsParamTag &function = *gParamSet->Param(0x2000 + row.par);
            for (int value = function.iMinimum(); value <= function.iMaximum(); ++value) {
                param(row.par, value);
                EXPECT_GE(label->width(), label->sizeHint().width()) << language << " " << label->text().toStdString();
            }
        }
    }

    const auto *output = child<QLabel>(window, QStringLiteral("lblAoFunction"));
    param(55, 5);
    ASSERT_LT(QFontInfo(output->font()).pixelSize(), QFontInfo(window->font()).pixelSize());
    innerAfterResize(window, 600, 300);
    EXPECT_EQ(QFontInfo(output->font()).pixelSize(), QFontInfo(window->font()).pixelSize());
}
