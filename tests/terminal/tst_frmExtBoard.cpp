// The extension-board window fed by the value router: inputs green and
// outputs yellow from the I/O word, only changed lamps recoloured, function
// texts and inversion marks, a parameter not read shown so, the software
// version that has the board, the configuration its terminals and sockets
// open, a failing text update, and its size limits.
#include "TerminalFixture.h"

#include <QAction>
#include <QLabel>

namespace {

class ExtBoardWindow : public TerminalFixture {
protected:
    void SetUp() override
    {
        TerminalFixture::SetUp();
        board = static_cast<frmExtBoard *>(gOnlineWindows.Item(QStringLiteral("frmExtBoard")));
    }

    QString text(const char *name, int index) const { return child<QLabel>(board, indexed(name, index))->text(); }
    QString inputLamps() const { return lamps(board, "ledDigIn", 5); }
    QString outputLamps() const { return lamps(board, "ledDigOut", 3); }
    QWidget *area(const QString &name) const { return child<QWidget>(board, name); }
    QLabel *label(const char *name, int index) const { return child<QLabel>(board, indexed(name, index)); }
    bool buttonEnabled() const { return main->ToolbarButton(QStringLiteral("ExtBoard"))->isEnabled(); }

    QPointer<frmExtBoard> board;
};

} // namespace

TEST_F(ExtBoardWindow, IoWordLightsInputsGreenAndOutputsYellow)
{
    param(243, 3120);
    board->ShowForm();
    // Not read until the drive gives the word.
    EXPECT_EQ(inputLamps(), QStringLiteral("-----"));
    EXPECT_EQ(outputLamps(), QStringLiteral("---"));

    route(0x2407, 26, 0x0305);
    EXPECT_EQ(inputLamps(), QStringLiteral("GGooo"));
    EXPECT_EQ(outputLamps(), QStringLiteral("YoY"));
    EXPECT_EQ(board->DigState(), 0x0305);

    // Only the lamps whose bit changed are painted again.
    child<Led>(board, indexed("ledDigIn", 2))->SetLampColor(Qt::blue);
    route(0x2407, 26, 0x1F04);
    EXPECT_EQ(inputLamps(), QStringLiteral("G-GGG"));
    EXPECT_EQ(outputLamps(), QStringLiteral("ooY"));
    // Bits 3 to 7 and 13 to 15 are no terminals.
    route(0x2407, 26, static_cast<int16_t>(0xE0F8 | 0x1F04));
    EXPECT_EQ(inputLamps(), QStringLiteral("G-GGG"));
    EXPECT_EQ(outputLamps(), QStringLiteral("ooY"));
}

TEST_F(ExtBoardWindow, TextsAndMarksFollowTheBoardsParameters)
{
    param(243, 3120);
    board->ShowForm();
    EXPECT_EQ(text("lblDiFunction", 1), QStringLiteral("0 = Not Used"));
    EXPECT_EQ(text("lblDoFunction", 3), QStringLiteral("0 = Not Used"));
    EXPECT_TRUE(marks(board, 1, 8).isEmpty());

    param(510, 0x11);
    EXPECT_EQ(marks(board, 1, 8), QList<int>({1, 5}));
    param(560, 4);
    EXPECT_EQ(marks(board, 1, 8), QList<int>({1, 5, 8}));
    param(500, 7);
    param(552, 6);
    EXPECT_EQ(text("lblDiFunction", 1), QStringLiteral("7 = Fixed Speed 2"));
    EXPECT_EQ(text("lblDoFunction", 3), QStringLiteral("6 = Position Reached"));
}

// A parameter of the board whose value the drive may not hold shows as not
// read, on the terminal it labels or at the marks it sets; read again, it
// shows the drive's value.
TEST_F(ExtBoardWindow, AParameterNotReadShowsAsNotRead)
{
    param(243, 3120);
    param(510, 0x11);
    param(560, 4);
    board->ShowForm();
    struct Row {
        int param;
        int16_t value;
        const char *label;   // none: the marks
        const char *function;
        QList<int> notRead, inverted;   // the marks while the value is lost
    };
    const Row rows[] = {
        {500, 7, "lblDiFunction(1)", "7 = Fixed Speed 2", {}, {1, 5, 8}},
        {504, 3, "lblDiFunction(5)", "3 = Start Reverse", {}, {1, 5, 8}},
        {552, 6, "lblDoFunction(3)", "6 = Position Reached", {}, {1, 5, 8}},
        {510, 0x11, nullptr, nullptr, {1, 2, 3, 4, 5}, {8}},
        {560, 4, nullptr, nullptr, {6, 7, 8}, {1, 5}},
    };
    for (const Row &row : rows) {
        const std::string at = "P" + std::to_string(row.param);
        lose(row.param);
        EXPECT_EQ(notReadMarks(board, 1, 8), row.notRead) << at;
        EXPECT_EQ(marks(board, 1, 8), row.inverted) << at;
        if (row.label != nullptr) {
            EXPECT_EQ(child<QLabel>(board, QLatin1String(row.label))->text(), QStringLiteral("not read")) << at;
            EXPECT_TRUE(greyed(child<QLabel>(board, QLatin1String(row.label)))) << at;
        }
        param(row.param, row.value);
        EXPECT_TRUE(notReadMarks(board, 1, 8).isEmpty()) << at;
        EXPECT_EQ(marks(board, 1, 8), QList<int>({1, 5, 8})) << at;
        if (row.label != nullptr) {
            EXPECT_EQ(child<QLabel>(board, QLatin1String(row.label))->text(), QLatin1String(row.function)) << at;
            EXPECT_FALSE(greyed(child<QLabel>(board, QLatin1String(row.label)))) << at;
        }
    }
    EXPECT_TRUE(prompt->calls().isEmpty());
}

TEST_F(ExtBoardWindow, OnlyDrivesFromVersion3100HaveTheBoard)
{
    param(243, 3099);
    EXPECT_FALSE(buttonEnabled());
    board->ShowForm();
    EXPECT_FALSE(board->Visible());
    EXPECT_TRUE(polled().isEmpty());
    EXPECT_EQ(gOpenWindows & 0x400u, 0u);
    // Its texts are not filled below the version.
    param(500, 7);
    EXPECT_EQ(text("lblDiFunction", 1), QString());

    param(243, 3100);
    EXPECT_TRUE(buttonEnabled());
    EXPECT_FALSE(board->Visible());
    board->ShowForm();
    EXPECT_TRUE(board->Visible());
    EXPECT_EQ(polled(), QStringList({"2407.26"}));
    EXPECT_EQ(gOpenWindows & 0x400u, 0x400u);
    EXPECT_EQ(text("lblDiFunction", 1), QStringLiteral("7 = Fixed Speed 2"));

    // A drive of an older version connected: the window goes.
    param(243, 2000);
    EXPECT_FALSE(board->Visible());
    EXPECT_TRUE(polled().isEmpty());
    EXPECT_EQ(gOpenWindows & 0x400u, 0u);
    EXPECT_FALSE(buttonEnabled());
}

TEST_F(ExtBoardWindow, TerminalsAndSocketsOpenTheirConfiguration)
{
    param(243, 3120);
    board->ShowForm();
    for (int k = 1; k <= 10; ++k)
        click(area(indexed("imgHotSpot", k)));
    click(area(QStringLiteral("imgStepDir")));
    click(area(QStringLiteral("imgResolver")));
    QTest::mouseDClick(label("lblDiFunction", 4), Qt::LeftButton);
    QTest::mouseDClick(label("lblDoFunction", 2), Qt::LeftButton);
    EXPECT_EQ(opened, QStringList({"frmCtrlInpSel P500", "frmCtrlInpSel P501", "frmCtrlInpSel P502",
                                   "frmCtrlInpSel P503", "frmCtrlInpSel P504", "frmListAndVal P550",
                                   "frmListAndVal P551", "frmListAndVal P552", "frmEditParameter P510",
                                   "frmEditParameter P560", "frmEditParameter P22", "frmEditParameter P71",
                                   "frmCtrlInpSel P503", "frmListAndVal P551"}));

    RecordingConfigWindow::failing = true;
    click(area(QStringLiteral("imgResolver")));
    click(area(indexed("imgHotSpot", 7)));
    EXPECT_EQ(prompt->beeps(), 2);
    prompt->answerMsgBox(Mb::OK);
    QTest::mouseDClick(label("lblDoFunction", 1), Qt::LeftButton);
    ASSERT_EQ(prompt->calls(ScriptedPrompt::Kind::MsgBox).size(), 1);
    EXPECT_TRUE(prompt->calls(ScriptedPrompt::Kind::MsgBox)[0].text.contains(QStringLiteral(") in Module DoConfig:")));
}

TEST_F(ExtBoardWindow, MissingOutputInversionIsReportedAndStopsTheUpdate)
{
    param(243, 3120);
    param(510, 2);
    route(0x2407, 26, 0x0100);
    dropParams({560});
    prompt->answerMsgBox(Mb::OK);
    board->ShowForm();
    ASSERT_EQ(prompt->calls().size(), 1);
    EXPECT_TRUE(prompt->calls()[0].text.contains(QStringLiteral(") in Module UpdateDigParams:")));
    // Texts and input marks were set before it; the lamps are not drawn.
    EXPECT_EQ(text("lblDoFunction", 3), QStringLiteral("0 = Not Used"));
    EXPECT_EQ(marks(board, 1, 8), QList<int>({2}));
    EXPECT_EQ(inputLamps(), QStringLiteral("-----"));
}

TEST_F(ExtBoardWindow, HeightStaysBetweenTheClampsAndTheSockets)
{
    param(243, 3120);
    board->ShowForm();
    QCoreApplication::processEvents();
    const int clamps = area(QStringLiteral("imgClampsExtBrd"))->height();
    const int sockets = area(QStringLiteral("fraSubCons"))->geometry().bottom() + 1;

    EXPECT_EQ(board->height(), sockets);
    QWidget *frame = board->parentWidget();
    const QSize border = frame->size() - board->size();
    EXPECT_EQ(innerAfterResize(board, 300, 600).height(), sockets);
    EXPECT_EQ(frame->height(), sockets + border.height());
    EXPECT_EQ(innerAfterResize(board, 300, 60).height(), clamps);
    EXPECT_EQ(innerAfterResize(board, 10, 200).width(), area(indexed("imgHotSpot", 1))->width());

    const QSize wide = innerAfterResize(board, 420, 200);
    EXPECT_EQ(label("lblDoFunction", 3)->geometry().right() + 1, wide.width() - 2);
    EXPECT_EQ(label("lblDiFunction", 1)->geometry().right() + 1, wide.width() - 2);
}
