// The control-scheme window: the diagram, caption and controls of every
// control mode, motor type and feedback mark, and of one not read; each hot
// spot reaching its window with its parameter; the live values and the
// vector plot; every diagram drawn.
#include "comm/CommObjRig.h"
#include "support/ProgramState.h"
#include "support/ScriptedPrompt.h"
#include "support/TestEnvironment.h"
#include "support/TestLanguage.h"

#include "online/modMain.h"
#include "params/clsParamSet.h"
#include "params/clsParamTag.h"
#include "params/windows/ConfigWindow.h"
#include "params/windows/GraphPicture.h"
#include "platform/RuntimeError.h"
#include "scheme/CtrlDiagramTables.h"
#include "scheme/windows/CtrlDiagramPicture.h"
#include "scheme/windows/frmCtrlScheme.h"
#include "scheme/windows/HotSpot.h"
#include "services/globals.h"
#include "services/modVBLM_RTR.h"
#include "shell/ConfigWindowTable.h"
#include "shell/frmMain.h"

#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace {

// A configuration window that only notes what it was asked to open.
class RecordingWindow : public ConfigWindow {
public:
    explicit RecordingWindow(const QString &name) { setObjectName(name); }

    bool DoConfig(int32_t &iCfgObj) override
    {
        opened << QStringLiteral("%1(%2)").arg(objectName()).arg(iCfgObj);
        if (whileOpening) {
            auto action = std::exchange(whileOpening, nullptr);
            action();
        }
        return true;
    }

    static inline QStringList opened;
    // Runs once inside the next DoConfig: a click meanwhile, or a failure.
    static inline std::function<void()> whileOpening;

protected:
    void SetCaptions() override {}
};

// A read-write parameter with its value and decimals.
void addValue(int number, int16_t value, int16_t digits = 0)
{
    addParam(number, 1, value);
    gParamSet->colParams().item(QString::number(0x2000 + number))->setIDigits(digits);
}

class CtrlSchemeWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetProgramState();
        useLanguage(1);
        gParamSet = std::make_unique<clsParamSet>();
        gOnlineWindows.Add(QStringLiteral("frmCtrlScheme"), [] { return ChildWindow::Load<frmCtrlScheme>(); });
        RecordingWindow::opened.clear();
        RecordingWindow::whileOpening = nullptr;
        // The program's windows of the hot spots, each with a recording
        // window in its place.
        for (const ConfigWindowRow &row : ConfigWindowTable::Rows()) {
            if (row.hotSpots.isEmpty())
                continue;
            gConfigWindows.Add(row.key, [name = row.key] { return new RecordingWindow(name); });
            CtrlSchemeModel::RegisterHotSpots(row.key, row.hotSpots);
        }
    }
    void TearDown() override
    {
        gTerminating = true;
        resetProgramState();
        delete main.data();
        runDeletions();
    }

    frmCtrlScheme *scheme() { return static_cast<frmCtrlScheme *>(gOnlineWindows.Item(QStringLiteral("frmCtrlScheme"))); }
    template <class T = QWidget>
    T *child(const QString &name)
    {
        T *found = scheme()->findChild<T *>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    bool shown(const QString &name) { return !child(name)->isHidden(); }
    QString text(const char *name) { return child<QLabel>(QLatin1String(name))->text(); }
    QString key() { return child<CtrlDiagramPicture>(QStringLiteral("imgCtrlDiagr"))->Key(); }
    QSet<int> shownHotSpots()
    {
        QSet<int> spots;
        for (int i = 0; i < CtrlSchemeModel::HotSpotCount; ++i) {
            if (shown(QStringLiteral("imgHotSpot%1").arg(i)))
                spots.insert(i);
        }
        return spots;
    }
    void click(int spot) { QTest::mouseClick(child(QStringLiteral("imgHotSpot%1").arg(spot)), Qt::LeftButton); }
    void withMainWindow()
    {
        main = new frmMain;
        main->show();
    }
    // The colour nearest to the plot point (x, y) in percent that is not
    // the paper's, looking one pixel around it.
    QColor plotColourAt(double x, double y)
    {
        auto *plot = child<GraphPicture>(QStringLiteral("picVector"));
        const QImage image = plot->Image();
        const QPoint p = plot->ToPixel(x, y).toPoint();
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const QColor c = image.pixelColor(p + QPoint(dx, dy));
                if (c != Qt::white)
                    return c;
            }
        }
        return Qt::white;
    }

    ScriptedPromptInstaller prompt;
    QPointer<frmMain> main;
};

} // namespace

TEST_F(CtrlSchemeWindow, EachModeMotorAndFeedbackMarkShowsItsDiagram)
{
    struct Case {
        int16_t mode;
        int16_t motor;
        const char *key;
        const char *caption;
    };
    const QList<Case> cases{
        {0, 0, "vf", "V/F Control"},
        {0, 1, "vf", "V/F Control"},
        {1, 0, "spd_ol_im", "Sensorless Velocity Control, Induction Motor"},
        {2, 1, "spd_cl_sm", "Velocity Control, Synchronous Motor"},
        {2, 0, "spd_cl_im", "Velocity Control, Induction Motor"},
        {3, 0, "trq_ol_im", "Sensorless Torque Control, Induction Motor"},
        {4, 1, "trq_cl_sm", "Torque Control, Synchronous Motor"},
        {4, 0, "trq_cl_im", "Torque Control, Induction Motor"},
        {5, 1, "pos_sm", "Position Control, Synchronous Motor"},
        {5, 0, "pos_im", "Position Control, Induction Motor"},
    };
    scheme()->ShowForm();
    for (bool encoder : {false, true}) {
        modMain::SetFeedbackConnected(encoder);
        for (const Case &c : cases) {
            scheme()->setMotorType(c.motor);
            scheme()->setControlMode(c.mode);
            const std::string at = std::string(c.key) + (encoder ? " with encoder" : "");
            EXPECT_EQ(key(), QLatin1String(c.key)) << at;
            EXPECT_EQ(scheme()->windowTitle(), QStringLiteral("Control Scheme - ") + QLatin1String(c.caption)) << at;
            const CtrlSchemeModel::SchemeView view = CtrlSchemeModel::ViewOf(c.mode, c.motor, encoder);
            QSet<int> spots;
            for (int i = 0; i < CtrlSchemeModel::HotSpotCount; ++i) {
                if (view.hotSpots[static_cast<size_t>(i)])
                    spots.insert(i);
            }
            EXPECT_EQ(shownHotSpots(), spots) << at;
            EXPECT_EQ(shown("lblRampRef"), c.mode <= 2) << at;
            EXPECT_EQ(shown("lblRampOut"), c.mode <= 2) << at;
            const bool vector = c.mode != 0;
            EXPECT_EQ(shown("lblFlux"), !(vector && c.motor == 1)) << at;
            EXPECT_EQ(shown("lblFluxRef"), !(vector && c.motor == 1)) << at;
            for (const char *name : {"imgEncoder", "lblActSpd", "lblActPos"})
                EXPECT_EQ(shown(QLatin1String(name)), encoder) << at << " " << name;
            for (const char *name : {"picVector", "lblUQ", "lblUD", "lblQ", "lblD", "lblIQ", "lblID"})
                EXPECT_EQ(shown(QLatin1String(name)), vector) << at << " " << name;
        }
    }
    // The select button, the voltage, current and frequency belong to every mode.
    for (const char *name : {"cmdSelectControl", "lblVoltage", "lblCurrent", "lblFrq"})
        EXPECT_TRUE(shown(QLatin1String(name))) << name;
    EXPECT_EQ(scheme()->size(), QSize(630, 246));
    EXPECT_TRUE(prompt->calls().isEmpty());
}

TEST_F(CtrlSchemeWindow, StartsFromTheParameterSetAndRedrawsWhenShownAgain)
{
    // No parameter set entries: V/f, induction motor.
    scheme()->ShowForm();
    EXPECT_EQ(key(), QStringLiteral("vf"));
    EXPECT_EQ(scheme()->MotorType(), 0);
    scheme()->HideForm();

    // A window loaded afresh takes its mode from the parameter set.
    gOnlineWindows.Unload(QStringLiteral("frmCtrlScheme"));
    runDeletions();
    addValue(23, 4);
    addValue(105, 1);
    scheme()->ShowForm();
    EXPECT_EQ(key(), QStringLiteral("trq_cl_sm"));

    // The drive changes its mode while the window is hidden.
    scheme()->HideForm();
    scheme()->setControlMode(1);
    EXPECT_EQ(key(), QStringLiteral("trq_cl_sm"));
    EXPECT_EQ(scheme()->ControlMode(), 1);
    scheme()->ShowForm();
    EXPECT_EQ(key(), QStringLiteral("spd_ol_im"));
    EXPECT_EQ(scheme()->windowTitle(), QStringLiteral("Control Scheme - Sensorless Velocity Control, Induction Motor"));

    // Nothing is redrawn while an upload suspends updates.
    gSuspendUpdates = true;
    scheme()->setControlMode(5);
    scheme()->UpdateForm();
    gSuspendUpdates = false;
    EXPECT_EQ(key(), QStringLiteral("spd_ol_im"));
}

// A control mode or motor type the drive may not have (its parameter's
// write and read-back unanswered, or never read) draws no diagram: the one
// shown stays, faded under the words "not read", the caption says so and
// only the hot spots of every mode are shown. Read again, the drive's
// diagram shows.
TEST_F(CtrlSchemeWindow, AModeOrMotorNotReadKeepsTheDiagramMarkedNotRead)
{
    addValue(22, 0);
    addValue(23, 2);
    addValue(105, 1);
    // Torque control below has the encoder.
    modMain::SetFeedbackConnected(true);
    scheme()->ShowForm();
    ASSERT_EQ(key(), QStringLiteral("spd_cl_sm"));
    struct Row {
        int param;
        int16_t readAgain;
        const char *notRead;   // the mode text while it is lost
        const char *key;       // once read again
        const char *caption;
        QSet<int> spots;
    };
    const Row rows[] = {
        {23, 4, "not read", "trq_cl_sm", "Torque Control, Synchronous Motor", {0, 1, 2, 3, 5, 7, 10}},
        {105, 0, "Torque Control, not read", "trq_cl_im", "Torque Control, Induction Motor", {0, 1, 2, 3, 5, 6, 7, 8, 10}},
        {22, 0, "not read", "trq_cl_im", "Torque Control, Induction Motor", {0, 1, 2, 3, 5, 6, 7, 8, 10}},
    };
    QString shownKey = key();
    for (const Row &row : rows) {
        const std::string at = "P" + std::to_string(row.param);
        gParamSet->colParams().item(QString::number(0x2000 + row.param))->setFValueRead(false);
        modMain::ParamValueLost(static_cast<int16_t>(0x2000 + row.param));
        EXPECT_EQ(key(), shownKey) << at;
        EXPECT_EQ(child<CtrlDiagramPicture>(QStringLiteral("imgCtrlDiagr"))->Note(), QLatin1String(row.notRead)) << at;
        EXPECT_EQ(scheme()->windowTitle(), QStringLiteral("Control Scheme - ") + QLatin1String(row.notRead)) << at;
        EXPECT_EQ(shownHotSpots(), (QSet<int>{0, 1, 2, 3, 10})) << at;

        int32_t value = row.readAgain;
        modMain::UpdateObject(static_cast<int16_t>(0x2000 + row.param), 0, value, false);
        EXPECT_EQ(key(), QLatin1String(row.key)) << at;
        EXPECT_EQ(child<CtrlDiagramPicture>(QStringLiteral("imgCtrlDiagr"))->Note(), QString()) << at;
        EXPECT_EQ(scheme()->windowTitle(), QStringLiteral("Control Scheme - ") + QLatin1String(row.caption)) << at;
        EXPECT_EQ(shownHotSpots(), row.spots) << at;
        shownKey = key();
    }

    // A window loaded afresh while the mode was never read draws none.
    gOnlineWindows.Unload(QStringLiteral("frmCtrlScheme"));
    runDeletions();
    gParamSet->colParams().item(QString::number(0x2000 + 23))->setFValueRead(false);
    scheme()->ShowForm();
    EXPECT_EQ(key(), QString());
    EXPECT_EQ(child<CtrlDiagramPicture>(QStringLiteral("imgCtrlDiagr"))->Note(), QStringLiteral("not read"));
    EXPECT_EQ(scheme()->ControlMode(), std::nullopt);
    EXPECT_TRUE(prompt->calls().isEmpty());
}

TEST_F(CtrlSchemeWindow, ModeWithoutDiagramIsReportedAndKeepsThePicture)
{
    scheme()->ShowForm();
    scheme()->setControlMode(5);
    ASSERT_EQ(key(), QStringLiteral("pos_im"));
    prompt->answerMsgBox(Mb::OK);
    scheme()->setControlMode(9);
    ASSERT_EQ(prompt->calls().size(), 1);
    EXPECT_TRUE(prompt->calls()[0].text.contains(QStringLiteral("UpdateCtrlImg"))) << prompt->calls()[0].text.toStdString();
    EXPECT_EQ(key(), QStringLiteral("pos_im"));
    EXPECT_EQ(scheme()->windowTitle(), QStringLiteral("Control Scheme - "));
    // The fixed spots and, for an induction motor under vector control, the flux path.
    EXPECT_EQ(shownHotSpots(), (QSet<int>{0, 1, 2, 3, 6, 8}));

    // Cancel leaves the rest as it was.
    scheme()->setControlMode(0);
    EXPECT_FALSE(shown("picVector"));
    prompt->answerMsgBox(Mb::Cancel);
    scheme()->setControlMode(-3);
    EXPECT_FALSE(shown("picVector"));
    EXPECT_EQ(key(), QStringLiteral("vf"));
}

TEST_F(CtrlSchemeWindow, HotSpotsOpenTheirWindowsWithTheirParameters)
{
    withMainWindow();
    addValue(105, 0);
    scheme()->ShowForm();
    modMain::SetFeedbackConnected(true);
    scheme()->setControlMode(2);
    for (int spot : {0, 1, 3, 4, 5, 6, 7, 8, 10})
        click(spot);
    EXPECT_EQ(RecordingWindow::opened,
              (QStringList{"frmEditParameter(8214)", "frmEditParameter(8217)", "frmMaximums(-1)", "frmAccDec(8193)",
                           "frmPI_Ctrl(8264)", "frmPI_Ctrl(8269)", "frmPI_Ctrl(8267)", "frmBHCurve(-1)",
                           "frmFeedback(-1)"}));
    RecordingWindow::opened.clear();
    scheme()->setControlMode(0);
    for (int spot : {9, 11, 4})
        click(spot);
    QTest::mouseClick(child<QPushButton>(QStringLiteral("cmdSelectControl")), Qt::LeftButton);
    EXPECT_EQ(RecordingWindow::opened,
              (QStringList{"frmDCBrake(-1)", "frmUfPerCurve(-1)", "frmAccDec(8193)", "frmEditParameter(8215)"}));

    // The motor and, in position control, the positioning have menus.
    click(2);
    EXPECT_TRUE(main->mnuPCtrlMotor->isVisible());
    main->mnuPCtrlMotor->hide();
    RecordingWindow::opened.clear();
    scheme()->setControlMode(5);
    click(4);
    EXPECT_TRUE(main->mnuPCtrlPos->isVisible());
    main->mnuPCtrlPos->hide();
    EXPECT_TRUE(RecordingWindow::opened.isEmpty());
    // Only the left button clicks.
    QTest::mouseClick(child(QStringLiteral("imgHotSpot5")), Qt::RightButton);
    EXPECT_TRUE(RecordingWindow::opened.isEmpty());
    EXPECT_TRUE(prompt->calls().isEmpty());
}

TEST_F(CtrlSchemeWindow, ClickWhileOneIsPendingIsIgnoredAndTheMarkIsReleased)
{
    scheme()->ShowForm();
    scheme()->setControlMode(2);
    // A second click while the first window still opens.
    RecordingWindow::whileOpening = [this] { click(3); };
    click(5);
    EXPECT_EQ(RecordingWindow::opened, QStringList{"frmPI_Ctrl(8264)"});
    click(3);
    EXPECT_EQ(RecordingWindow::opened, (QStringList{"frmPI_Ctrl(8264)", "frmMaximums(-1)"}));

    // A failure is reported, and the next click goes through.
    RecordingWindow::whileOpening = [] { throw RuntimeError(ErrNo::Overflow, QStringLiteral("Overflow")); };
    prompt->answerMsgBox(Mb::OK);
    click(7);
    ASSERT_EQ(prompt->calls().size(), 1);
    EXPECT_TRUE(prompt->calls()[0].text.contains(QStringLiteral("HotSpotClick")));
    click(0);
    EXPECT_EQ(RecordingWindow::opened.last(), QStringLiteral("frmEditParameter(8214)"));
}

TEST_F(CtrlSchemeWindow, LiveValuesShowInTheirUnitsWhileTheWindowIsShown)
{
    scheme()->setControlMode(2);
    scheme()->setFreq(204);
    scheme()->setCurrent(-50);
    EXPECT_EQ(text("lblFrq"), QString());
    EXPECT_EQ(scheme()->Freq(), 204);

    scheme()->ShowForm();
    EXPECT_EQ(text("lblFrq"), QStringLiteral("50.0 Hz"));
    EXPECT_EQ(text("lblCurrent"), QStringLiteral("-0.50 A"));
    // What the drive has not given yet is not read, not 0.
    for (const char *name : {"lblRampRef", "lblRampOut", "lblActSpd", "lblActPos", "lblVoltage", "lblFlux", "lblUD",
                             "lblUQ", "lblID", "lblIQ"})
        EXPECT_EQ(text(name), modVBLM_RTR::GetText(TextId::NotRead)) << name;
    scheme()->setRampRef(-1500);
    scheme()->setRampOut(1480);
    scheme()->setActSpd(1478.0f);
    scheme()->setActPos(-70000);
    scheme()->setVoltage(380);
    scheme()->setFlux(100.0f);
    scheme()->setUD(40);
    scheme()->setUQ(-375);
    scheme()->setID(200);
    scheme()->setIQ(1234);
    const QList<std::pair<const char *, const char *>> labels{
        {"lblRampRef", "-1500 rpm"}, {"lblRampOut", "1480 rpm"}, {"lblActSpd", "1478 rpm"}, {"lblActPos", "-70000"},
        {"lblVoltage", "380 V"},     {"lblFlux", "100 %"},       {"lblUD", "40 V"},         {"lblUQ", "-375 V"},
        {"lblID", "2.00 A"},         {"lblIQ", "12.34 A"},       {"lblFluxRef", "Flux Ref"}, {"lblQ", "- q -"},
        {"lblD", "- d -"},
    };
    for (const auto &[name, expected] : labels)
        EXPECT_EQ(text(name), QLatin1String(expected)) << name;

    // Stored, not shown, while updates are suspended; shown by the next UpdateForm.
    gSuspendUpdates = true;
    scheme()->setVoltage(12);
    gSuspendUpdates = false;
    EXPECT_EQ(text("lblVoltage"), QStringLiteral("380 V"));
    scheme()->UpdateForm();
    EXPECT_EQ(text("lblVoltage"), QStringLiteral("12 V"));
    EXPECT_FALSE(scheme()->fForceUpdate);
}

// P29 polled and answered without data bytes, or lost otherwise: the actual
// speed shows "not read" in grey, never the last speed shown, until the next
// poll brings one; so too when the window is drawn again, and so does the
// actual position (0x6064).
TEST_F(CtrlSchemeWindow, AnActualSpeedOrPositionTheDriveDidNotGiveShowsNotRead)
{
    addValue(23, 2);
    addValue(29, 0);
    scheme()->ShowForm();
    auto *speed = child<QLabel>(QStringLiteral("lblActSpd"));
    const auto poll = [](int32_t value) { modMain::UpdateObject(0x2000 + 29, 0, value, true); };
    const auto showsNotRead = [&] {
        return speed->text() == modVBLM_RTR::GetText(TextId::NotRead)
            && speed->foregroundRole() == QPalette::PlaceholderText && !scheme()->ActSpd();
    };
    poll(1478);
    EXPECT_EQ(speed->text(), QStringLiteral("1478 rpm"));

    modMain::ValueNotGiven(0x2000 + 29, 0);
    EXPECT_TRUE(showsNotRead()) << speed->text().toStdString();
    scheme()->UpdateForm();
    EXPECT_TRUE(showsNotRead()) << speed->text().toStdString();
    poll(1478);
    EXPECT_EQ(speed->text(), QStringLiteral("1478 rpm"));
    EXPECT_EQ(speed->foregroundRole(), QPalette::WindowText);

    // Lost by a write's read-back without an answer, also in German.
    useLanguage(2);
    gParamSet->colParams().item(QString::number(0x2000 + 29))->setFValueRead(false);
    modMain::ParamValueLost(0x2000 + 29);
    EXPECT_TRUE(showsNotRead()) << speed->text().toStdString();
    EXPECT_EQ(speed->text(), QStringLiteral("nicht gelesen"));

    int32_t position = -70000;
    modMain::UpdateObject(0x6064, 0, position, true);
    EXPECT_EQ(text("lblActPos"), QStringLiteral("-70000"));
    modMain::ValueNotGiven(0x6064, 0);
    EXPECT_EQ(text("lblActPos"), QStringLiteral("nicht gelesen"));
    EXPECT_FALSE(scheme()->ActPos());
    EXPECT_TRUE(prompt->calls().isEmpty());
}

TEST_F(CtrlSchemeWindow, VectorPlotDrawsTheTipsInPercentOfTheRatedValues)
{
    addValue(102, 400);
    // The rated current with one decimal: 5.5 A.
    addValue(103, 55, 1);
    gP1031Values[5] = 0x80EF;
    scheme()->setControlMode(2);
    scheme()->ShowForm();
    // Voltage (50, 50) %, current (-50, 50) %.
    scheme()->setUD(200);
    scheme()->setUQ(200);
    scheme()->setID(-275);
    scheme()->setIQ(275);
    const QColor green(0, 255, 0), red(255, 0, 0);
    EXPECT_EQ(plotColourAt(45, 45), green);
    EXPECT_EQ(plotColourAt(-45, 45), red);
    EXPECT_EQ(plotColourAt(45, -45), QColor(Qt::white));
    // The axes stay, in black.
    EXPECT_EQ(plotColourAt(80, 0), QColor(Qt::black));

    // Beyond the rated values the tips stop at the ends of the axes.
    scheme()->setUQ(0);
    scheme()->setUD(4000);
    scheme()->setIQ(276);
    EXPECT_EQ(plotColourAt(98, 0), green);

    // Values marked invalid, or no rated current: the axes alone.
    gP1031Values[5] = 0x00EF;
    scheme()->setIQ(277);
    EXPECT_EQ(plotColourAt(-45, 45), QColor(Qt::white));
    EXPECT_EQ(plotColourAt(80, 0), QColor(Qt::black));
    gP1031Values[5] = 0x80EF;
    gParamSet->colParams().item(QString::number(0x2000 + 103))->setIValue(0);
    scheme()->setIQ(278);
    EXPECT_EQ(plotColourAt(-45, 45), QColor(Qt::white));

    // A new mode clears the plot and draws the vectors of the values held.
    gParamSet->colParams().item(QString::number(0x2000 + 103))->setIValue(55);
    scheme()->setControlMode(1);
    EXPECT_EQ(plotColourAt(-45, 45), red);

    // A rated value the drive may not hold draws no vector; read again,
    // the vectors return without a new IQ.
    gParamSet->colParams().item(QString::number(0x2000 + 102))->setFValueRead(false);
    modMain::ParamValueLost(0x2000 + 102);
    EXPECT_EQ(plotColourAt(-45, 45), QColor(Qt::white));
    EXPECT_EQ(plotColourAt(80, 0), QColor(Qt::black));
    int32_t rated = 400;
    modMain::UpdateObject(0x2000 + 102, 0, rated, false);
    EXPECT_EQ(plotColourAt(-45, 45), red);
}

TEST_F(CtrlSchemeWindow, EveryDiagramDrawsItsBlocksAndLeavesTheLabelsFree)
{
    using namespace CtrlDiagramTables;
    for (const QString &diagramKey : Keys()) {
        QImage image(Width, Height, QImage::Format_RGB32);
        image.fill(Qt::red);
        {
            QPainter painter(&image);
            CtrlDiagramPicture::Paint(painter, *Find(diagramKey), image.size());
        }
        const std::string at = diagramKey.toStdString();
        // Each block holds a symbol or a caption in ink.
        for (const Block &block : Find(diagramKey)->blocks) {
            int ink = 0;
            const QRect inner = block.rect.adjusted(3, 3, -3, -3);
            for (int y = inner.top(); y <= inner.bottom(); ++y) {
                for (int x = inner.left(); x <= inner.right(); ++x)
                    ink += qGray(image.pixel(x, y)) < 140 ? 1 : 0;
            }
            EXPECT_GT(ink, 6) << at << " block at " << block.rect.x() << ", " << block.rect.y();
        }
        // Paper, and nothing else, where the window's controls stand.
        for (const QRect &free : ReservedAreas()) {
            for (int y = free.top(); y <= free.bottom(); ++y) {
                for (int x = free.left(); x <= free.right(); ++x)
                    ASSERT_EQ(image.pixel(x, y), qRgb(255, 255, 255)) << at << " at " << x << ", " << y;
            }
        }
    }

    // A key without a diagram keeps the picture shown.
    CtrlDiagramPicture picture;
    picture.ShowDiagram(QStringLiteral("pos_sm"));
    EXPECT_THROW(picture.ShowDiagram(QString()), RuntimeError);
    EXPECT_THROW(picture.ShowDiagram(QStringLiteral("pos")), RuntimeError);
    EXPECT_EQ(picture.Key(), QStringLiteral("pos_sm"));
}

TEST_F(CtrlSchemeWindow, TextsFollowTheLanguage)
{
    addValue(23, 2);
    addValue(105, 1);
    scheme()->ShowForm();
    useLanguage(2);
    scheme()->lblVBLMTrigger_Change();
    EXPECT_EQ(child<QPushButton>(QStringLiteral("cmdSelectControl"))->text(), modVBLM_RTR::GetText(TextId::SelectControl));
    EXPECT_EQ(text("lblFluxRef"), modVBLM_RTR::GetText(TextId::FluxRef));
    scheme()->UpdateForm();
    EXPECT_EQ(scheme()->windowTitle(),
              modVBLM_RTR::GetText(TextId::ControlSchemeLead) + modVBLM_RTR::GetText(TextId::VelocityControl) + modVBLM_RTR::GetText(TextId::SynchronousMotor));
    EXPECT_NE(scheme()->windowTitle(), QStringLiteral("Control Scheme - Velocity Control, Synchronous Motor"));
}
