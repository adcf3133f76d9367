// The drive display window: its status strip coloured against the drive's
// thresholds, the panel drawn from the display bytes only while shown, the
// LEDs, and the window's own commands.
#include "comm/CommObjRig.h"
#include "support/ProgramState.h"
#include "support/ScriptedPrompt.h"
#include "support/TestEnvironment.h"
#include "support/TestLanguage.h"

#include "display/windows/DisplayPanel.h"
#include "display/windows/frmDisplay.h"
#include "online/modMain.h"
#include "params/clsParamSet.h"
#include "params/clsParamTag.h"
#include "platform/RuntimeError.h"
#include "platform/windows/Led.h"
#include "services/globals.h"
#include "services/modVBLM_RTR.h"
#include "shell/frmMain.h"

#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace {

const QColor Grey(224, 224, 224), Yellow(255, 255, 0), Red(255, 0, 0);

// "1500" with the legend "rpm".
const DisplayModel::DisplayBytes Rpm1500{0x40, 0x00, 0xEE, 0xEE, 0xB6, 0x28, 0x00, 0x00};

class DisplayWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetProgramState();
        useLanguage(1);
        gParamSet = std::make_unique<clsParamSet>();
    }
    void TearDown() override
    {
        gTerminating = true;
        delete window.data();
        runDeletions();
        gParamSet.reset();
        resetProgramState();
    }

    // The drive's thresholds and status as the description and the upload give them.
    static void addDriveParams()
    {
        // P247 is the status the window shows on opening, "2000" in the first test; the other four
        // are the thresholds the colour cases below are judged against.
        addParam(247, 2, 2000);
        // P304 and P305 are the temperature's warning and alarm levels, 70 and 85: 70 turns yellow
        // and 85 red, so each level counts as reached on equality.
        addParam(304, 0, 70);
        addParam(305, 0, 85);
        // P308 and P309 are the DC-bus voltage's warning and alarm levels: 399 stays grey, 560 is
        // yellow, 780 is red.
        addParam(308, 0, 400);
        addParam(309, 0, 780);
    }
    static void setParam(int number, int16_t value)
    {
        // Parameters are keyed by 0x2000 plus their number, written in decimal; P305 is found
        // under "8497" (8192 + 305). Only numbers that addParam created can be found.
        gParamSet->colParams().item(QString::number(0x2000 + number))->setIValue(value);
    }

    // Loading alone leaves the window unshown: values set after it are only stored until ShowForm,
    // as the hidden-window test shows.
    void load() { window = ChildWindow::Load<frmDisplay>(); }
    template <class T>
    T *child(const char *name) const
    {
        // Children are found by object name; a missing one fails the test with its name but still
        // comes back null.
        T *found = window->findChild<T *>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QLabel *label(const char *name) const { return child<QLabel>(name); }
    // The status colour is read from the label palette's Window role, not from a style sheet.
    static QColor back(const QLabel *label) { return label->palette().color(QPalette::Window); }
    void sendBytes(const DisplayModel::DisplayBytes &bytes)
    {
        // Bytes go in index order 0 to 7, and the panel is drawn when byte 7 arrives, so each call
        // draws the whole set once.
        for (int16_t i = 0; i < DisplayModel::ByteCount; ++i)
            window->setDspByte(i, bytes[static_cast<size_t>(i)]);
    }
    // The elements the panel currently holds; an empty list means nothing is drawn.
    QVector<DisplayModel::PanelElement> panel() const { return child<DisplayPanel>("picDisplay")->Elements(); }

    // Every prompt is recorded here; an empty call list proves no message box appeared.
    ScriptedPromptInstaller prompt;
    // A QPointer reads null once the window has been deleted, so TearDown's delete of an already
    // deleted window does nothing.
    QPointer<frmDisplay> window;
};

} // namespace

// Each value is checked against the thresholds that addDriveParams set.
TEST_F(DisplayWindow, StatusStripShowsEachValueInItsStatusColour)
{
    addDriveParams();
    load();
    // On showing, the status comes from P247, so "2000" appears in the normal grey before any
    // setter runs.
    window->ShowForm();
    EXPECT_EQ(label("lblStatus")->text(), QStringLiteral("2000"));
    EXPECT_EQ(back(label("lblStatus")), Grey);

    // The three setters are wrapped as std::function so that one table can mix them.
    const auto temp = [this](int16_t v) { window->setTemp(v); };
    const auto udc = [this](int16_t v) { window->setUdc(v); };
    const auto status = [this](int16_t v) { window->setStatus(v); };
    struct Case {
        std::function<void(int16_t)> set;
        int16_t value;
        const char *label;
        QString text;
        QColor colour;
    };
    // The status colours come from the window's own rules rather than P304 to P309: 1500 and -500
    // are yellow, 7001 is red, and -1000 and 3000 are grey.
    const QList<Case> cases{
        {temp, 60, "lblTemp", QStringLiteral("60 \u00B0C"), Grey},
        {temp, 70, "lblTemp", QStringLiteral("70 \u00B0C"), Yellow},
        {temp, 85, "lblTemp", QStringLiteral("85 \u00B0C"), Red},
        {temp, -12, "lblTemp", QStringLiteral("-12 \u00B0C"), Grey},
        {udc, 399, "lblUD", QStringLiteral("399 Vdc"), Grey},
        {udc, 560, "lblUD", QStringLiteral("560 Vdc"), Yellow},
        {udc, 780, "lblUD", QStringLiteral("780 Vdc"), Red},
        {status, 1500, "lblStatus", QStringLiteral("1500"), Yellow},
        {status, 7001, "lblStatus", QStringLiteral("7001"), Red},
        {status, -500, "lblStatus", QStringLiteral("-500"), Yellow},
        {status, -1000, "lblStatus", QStringLiteral("-1000"), Grey},
        {status, 3000, "lblStatus", QStringLiteral("3000"), Grey},
    };
    for (const Case &c : cases) {
        c.set(c.value);
        EXPECT_EQ(label(c.label)->text(), c.text);
        // The message names the label and the value, because the same label repeats across rows.
        EXPECT_EQ(back(label(c.label)), c.colour) << c.label << " " << c.value;
    }
}

TEST_F(DisplayWindow, ColoursFollowThresholdsChangedInTheParameterSet)
{
    addDriveParams();
    load();
    window->ShowForm();
    window->setTemp(70);
    window->setUdc(500);
    EXPECT_EQ(back(label("lblTemp")), Yellow);
    EXPECT_EQ(back(label("lblUD")), Yellow);

    // P305 lowered to 65 makes the shown 70 an alarm (red); P308 raised to 600 puts 500 under the
    // warning level (grey). P247 becomes 7005.
    setParam(305, 65);
    setParam(308, 600);
    setParam(247, 7005);
    // The new thresholds and status are only checked after UpdateForm, which rereads them and
    // clears fForceUpdate.
    window->UpdateForm();
    EXPECT_EQ(back(label("lblTemp")), Red);
    EXPECT_EQ(back(label("lblUD")), Grey);
    EXPECT_EQ(label("lblStatus")->text(), QStringLiteral("7005"));
    EXPECT_EQ(window->Status(), 7005);
    EXPECT_FALSE(window->fForceUpdate);
}

TEST_F(DisplayWindow, MissingThresholdsAndStatusShowTheNormalColour)
{
    // Only the temperature's warning level exists; P247, P305 and both voltage levels are missing.
    addParam(304, 0, 70);
    load();
    window->ShowForm();
    // A missing P247 shows "###", and Status() is -1. A status the drive did not give yields 0
    // instead, as the next tests show.
    EXPECT_EQ(label("lblStatus")->text(), QStringLiteral("###"));
    EXPECT_EQ(back(label("lblStatus")), Grey);
    EXPECT_EQ(window->Status(), -1);

    // Without its trip threshold the temperature warns but never alarms.
    window->setTemp(500);
    // 500 reaches P304's 70, so the label is yellow; with no P305 it can never turn red.
    EXPECT_EQ(back(label("lblTemp")), Yellow);
    window->setUdc(900);
    EXPECT_EQ(label("lblUD")->text(), QStringLiteral("900 Vdc"));
    // With no voltage levels at all, even 900 V stays grey.
    EXPECT_EQ(back(label("lblUD")), Grey);

    // No parameter set at all.
    gParamSet.reset();
    // UpdateForm runs with no parameter set at all and falls back to grey and "###".
    window->UpdateForm();
    EXPECT_EQ(back(label("lblTemp")), Grey);
    EXPECT_EQ(label("lblStatus")->text(), QStringLiteral("###"));
}

// P247 polled and answered without data bytes, or lost otherwise: the
// status shows "not read", in grey on the normal colour, never the last value
// shown, until the next poll brings one; so too when the window opens on a
// status not read. A threshold not read judges no colour.
TEST_F(DisplayWindow, AStatusTheDriveDidNotGiveShowsNotRead)
{
    addDriveParams();
    // Registering the window in gOnlineWindows lets modMain's updates reach it; Item creates the
    // window through the factory and returns it.
    gOnlineWindows.Add(QStringLiteral("frmDisplay"), [] { return ChildWindow::Load<frmDisplay>(); });
    window = static_cast<frmDisplay *>(gOnlineWindows.Item(QStringLiteral("frmDisplay")));
    window->ShowForm();
    QLabel *status = label("lblStatus");
    // A status value is delivered the way an answered poll would deliver it: object 0x2000 + 247,
    // subindex 0.
    const auto poll = [](int32_t value) { modMain::UpdateObject(0x2000 + 247, 0, value, true); };
    // "Not read" requires all four facts: the text, a grey background, the PlaceholderText
    // foreground role, and a Status() of 0.
    const auto showsNotRead = [&] {
        return status->text() == modVBLM_RTR::GetText(TextId::NotRead) && back(status) == Grey
            && status->foregroundRole() == QPalette::PlaceholderText && !window->Status();
    };
    poll(7001);
    EXPECT_EQ(status->text(), QStringLiteral("7001"));
    EXPECT_EQ(back(status), Red);

    // A value that was not given replaces the red 7001; the last value shown is not kept.
    modMain::ValueNotGiven(0x2000 + 247, 0);
    EXPECT_TRUE(showsNotRead()) << status->text().toStdString();
    window->HideForm();
    // Hiding and showing again must not bring back an older P247 value: the status stays not read.
    window->ShowForm();
    EXPECT_TRUE(showsNotRead()) << status->text().toStdString();
    poll(7001);
    EXPECT_EQ(status->text(), QStringLiteral("7001"));
    EXPECT_EQ(back(status), Red);
    // A value that arrives restores the normal WindowText foreground role.
    EXPECT_EQ(status->foregroundRole(), QPalette::WindowText);

    // Lost by a write's read-back without an answer, also in German.
    useLanguage(2);
    // The parameter is marked unread before ParamValueLost, as a write's read-back without an
    // answer would leave it.
    gParamSet->colParams().item(QString::number(0x2000 + 247))->setFValueRead(false);
    modMain::ParamValueLost(0x2000 + 247);
    EXPECT_TRUE(showsNotRead()) << status->text().toStdString();
    EXPECT_EQ(status->text(), QStringLiteral("nicht gelesen"));

    // The temperature's alarm threshold P305 not read: 90 warns, no alarm.
    gParamSet->colParams().item(QString::number(0x2000 + 305))->setFValueRead(false);
    // 90 is past P305's 85, but an unread alarm level judges nothing, so P304 alone makes it
    // yellow.
    window->setTemp(90);
    window->UpdateForm();
    EXPECT_EQ(back(label("lblTemp")), Yellow);
    EXPECT_TRUE(prompt->calls().isEmpty());
}

// The drive answers a poll of the monitor's temperature, DC-bus voltage, LED
// byte or a panel word without data bytes: each shows "not read", the LEDs
// grey, the panel once its fourth word arrives, never the last value shown,
// until the drive gives it again; the same panel bytes are then drawn anew.
TEST_F(DisplayWindow, MonitorValuesTheDriveDidNotGiveShowNotRead)
{
    addDriveParams();
    gOnlineWindows.Add(QStringLiteral("frmDisplay"), [] { return ChildWindow::Load<frmDisplay>(); });
    window = static_cast<frmDisplay *>(gOnlineWindows.Item(QStringLiteral("frmDisplay")));
    window->ShowForm();
    // Until the drive gives them the values are not read, not 0.
    for (const char *name : {"lblTemp", "lblUD"})
        EXPECT_EQ(label(name)->text(), modVBLM_RTR::GetText(TextId::NotRead)) << name;
    // Before any LED byte arrives, the lamp is neutral grey rather than the off colour.
    EXPECT_EQ(child<Led>("ledOperate")->LampColor(), QColor(128, 128, 128));
    // The monitor object: subindices 1 to 4 carry the panel words, 5 the LED byte, 10 the
    // temperature and 11 the DC-bus voltage.
    const int16_t M = 0x2407;
    const auto poll = [](int16_t sub, int32_t value) { modMain::UpdateObject(0x2407, sub, value, true); };
    // Two bytes make one little-endian word: bytes 0x12 and 0x34 are sent as 0x3412 on subindex
    // word + 1.
    const auto pollPanel = [&poll](const DisplayModel::DisplayBytes &bytes) {
        for (int16_t word = 0; word < 4; ++word)
            poll(word + 1, bytes[static_cast<size_t>(2 * word)] | bytes[static_cast<size_t>(2 * word + 1)] << 8);
    };
    pollPanel(Rpm1500);
    poll(5, 0xEF);
    poll(10, 88);
    poll(11, 560);
    ASSERT_EQ(panel(), DisplayModel::LitElements(Rpm1500));
    // 88 °C is past P305's 85, so the label is red.
    ASSERT_EQ(back(label("lblTemp")), Red);
    const QString notRead = modVBLM_RTR::GetText(TextId::NotRead);
    const QColor grey(128, 128, 128);
    auto *pic = child<DisplayPanel>("picDisplay");

    for (int16_t sub : {10, 11, 5, 2})
        modMain::ValueNotGiven(M, sub);
    for (const char *name : {"lblTemp", "lblUD"}) {
        EXPECT_EQ(label(name)->text(), notRead) << name;
        EXPECT_EQ(back(label(name)), Grey) << name;
        EXPECT_EQ(label(name)->foregroundRole(), QPalette::PlaceholderText) << name;
    }
    EXPECT_EQ(child<Led>("ledOperate")->LampColor(), grey);
    EXPECT_EQ(child<Led>("ledError")->LampColor(), grey);
    // The panel still holds its drawing: it only changes once its fourth word arrives.
    EXPECT_EQ(panel(), DisplayModel::LitElements(Rpm1500));
    poll(3, Rpm1500[4] | Rpm1500[5] << 8);
    poll(4, Rpm1500[6] | Rpm1500[7] << 8);
    // With word 4 in after a lost word, the panel drops its elements and shows not read.
    EXPECT_TRUE(panel().isEmpty());
    EXPECT_TRUE(pic->ShowsNotRead());
    // The words stand on the panel: it is no empty panel.
    DisplayPanel empty;
    // An empty panel of the same size is the reference image; a differing image proves the
    // not-read words are painted.
    empty.resize(pic->size());
    empty.Draw({});
    EXPECT_NE(pic->grab().toImage(), empty.grab().toImage());
    // Drawn again, the window shows what it was given: nothing of it.
    window->UpdateForm();
    EXPECT_TRUE(pic->ShowsNotRead());
    EXPECT_EQ(label("lblTemp")->text(), notRead);

    // The same bytes as before are drawn again, so a panel showing not read does not skip them as
    // unchanged.
    pollPanel(Rpm1500);
    poll(5, 0xEF);
    poll(10, 88);
    poll(11, 560);
    EXPECT_EQ(panel(), DisplayModel::LitElements(Rpm1500));
    EXPECT_FALSE(pic->ShowsNotRead());
    // LED byte 0xEF lights the operate lamp bright green, as in the LED test.
    EXPECT_EQ(child<Led>("ledOperate")->LampColor(), QColor(0, 255, 0));
    EXPECT_EQ(label("lblTemp")->text(), QStringLiteral("88 \u00B0C"));
    EXPECT_EQ(back(label("lblTemp")), Red);
    EXPECT_EQ(label("lblTemp")->foregroundRole(), QPalette::WindowText);
    EXPECT_EQ(label("lblUD")->text(), QStringLiteral("560 Vdc"));
    EXPECT_TRUE(prompt->calls().isEmpty());
}

TEST_F(DisplayWindow, PanelIsDrawnWhenItsLastByteArrivesOnAShownWindow)
{
    addDriveParams();
    load();
    window->ShowForm();
    EXPECT_TRUE(panel().isEmpty());

    // Bytes 0 to 6 alone draw nothing: the panel waits for byte 7.
    for (int16_t i = 0; i < 7; ++i)
        window->setDspByte(i, Rpm1500[static_cast<size_t>(i)]);
    EXPECT_TRUE(panel().isEmpty());
    // Byte 7 is 0 here, the same as Rpm1500's last byte, and its arrival draws all eight.
    window->setDspByte(7, 0);
    EXPECT_EQ(panel(), DisplayModel::LitElements(Rpm1500));

    // A change in an early byte shows when byte 7 arrives unchanged.
    DisplayModel::DisplayBytes minus = Rpm1500;
    // Only byte 1 differs; byte 7 comes again unchanged, yet the change is drawn.
    minus[1] = 0x80;
    sendBytes(minus);
    EXPECT_EQ(panel(), DisplayModel::LitElements(minus));
    // The stored byte can be read back through DspByte.
    EXPECT_EQ(window->DspByte(1), 0x80);
}

// The panel keeps its drawing: a menu that lay over it and closed leaves
// the digits to be painted again from what was drawn, with no new value.
TEST_F(DisplayWindow, PanelPaintsItsDrawingAgainWhenAMenuUncoversIt)
{
    addDriveParams();
    load();
    window->ShowForm();
    sendBytes(Rpm1500);
    auto *pic = child<DisplayPanel>("picDisplay");
    const QImage drawn = pic->grab().toImage();
    // The top-left pixel of each lit element's line rectangles must be black, proving the elements
    // were actually painted.
    for (const DisplayModel::PanelElement &element : panel()) {
        for (const QRect &line : DisplayModel::ElementLines(element))
            EXPECT_EQ(drawn.pixelColor(line.topLeft()), QColor(Qt::black));
    }

    QMenu menu;
    menu.addAction(QStringLiteral("Displayed Value..."));
    // Opening the menu over the panel and closing it forces a repaint of the covered area;
    // processEvents lets both happen.
    menu.popup(pic->mapToGlobal(QPoint(20, 10)));
    QCoreApplication::processEvents();
    menu.close();
    QCoreApplication::processEvents();
    // The repaint reproduces the same image from the stored drawing; no byte is sent again.
    EXPECT_EQ(pic->grab().toImage(), drawn);
    EXPECT_EQ(panel(), DisplayModel::LitElements(Rpm1500));
}

TEST_F(DisplayWindow, HiddenWindowStoresAndShowFormDrawsWhatItStored)
{
    addDriveParams();
    load();
    // The window is not shown: bytes, LEDs and values are stored only, and the widgets keep their
    // initial look.
    sendBytes(Rpm1500);
    window->setLedVal(0x00);
    window->setTemp(85);
    window->setStatus(7001);
    EXPECT_TRUE(panel().isEmpty());
    // Dim green is the operate lamp's off colour; the stored LED byte 0x00 is not applied yet.
    EXPECT_EQ(child<Led>("ledOperate")->LampColor(), QColor(0, 128, 0));
    EXPECT_EQ(label("lblTemp")->text(), QString());
    // The temperature is held even though its label is still empty.
    EXPECT_EQ(window->Temp(), 85);

    // Showing applies everything stored: LED byte 0x00 lights both lamps, and 85 °C turns red.
    window->ShowForm();
    EXPECT_EQ(panel(), DisplayModel::LitElements(Rpm1500));
    EXPECT_EQ(child<Led>("ledOperate")->LampColor(), QColor(0, 255, 0));
    EXPECT_EQ(child<Led>("ledError")->LampColor(), QColor(255, 0, 0));
    EXPECT_EQ(back(label("lblTemp")), Red);
    // The status comes from the parameter set's P247 on opening.
    EXPECT_EQ(label("lblStatus")->text(), QStringLiteral("2000"));

    window->HideForm();
    // While the window is hidden again, all-zero bytes leave the drawn panel untouched.
    sendBytes({});
    EXPECT_EQ(panel(), DisplayModel::LitElements(Rpm1500));
}

// In these cases a cleared bit lights a lamp: 0xEF clears only bit 4 and lights operate, 0xBF
// clears only bit 6 and lights error, 0xFF lights neither and 0x00 lights both.
TEST_F(DisplayWindow, LedsFollowTheActiveLowLedByte)
{
    load();
    Led *operate = child<Led>("ledOperate");
    Led *error = child<Led>("ledError");
    // Both lamps have blue as their second colour; the error lamp starts at its dark-red off
    // colour.
    EXPECT_EQ(operate->SecondColor(), QColor(0, 0, 255));
    EXPECT_EQ(error->SecondColor(), QColor(0, 0, 255));
    EXPECT_EQ(error->LampColor(), QColor(128, 0, 0));
    window->ShowForm();
    const QList<std::tuple<int16_t, QColor, QColor>> cases{
        {0xEF, QColor(0, 255, 0), QColor(128, 0, 0)},
        {0xFF, QColor(0, 128, 0), QColor(128, 0, 0)},
        {0x00, QColor(0, 255, 0), QColor(255, 0, 0)},
        {0xBF, QColor(0, 128, 0), QColor(255, 0, 0)},
    };
    for (const auto &[led, operateColour, errorColour] : cases) {
        window->setLedVal(led);
        EXPECT_EQ(operate->LampColor(), operateColour) << led;
        EXPECT_EQ(error->LampColor(), errorColour) << led;
    }
}

TEST_F(DisplayWindow, DisplayByteOutsideThePanelIsRefused)
{
    load();
    window->ShowForm();
    // The valid indices are 0 to 7; -1 and 8 lie just outside, and both the setter and the getter
    // throw.
    for (int16_t index : {-1, 8}) {
        EXPECT_THROW(window->setDspByte(index, 1), RuntimeError);
        EXPECT_THROW(window->DspByte(index), RuntimeError);
    }
}

TEST_F(DisplayWindow, DriveFrontHasThePanelAndLedsAtTheirPlaces)
{
    load();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Display"));
    EXPECT_EQ(child<QPushButton>("cmdSwReset")->text(), QStringLiteral("SW Reset"));
    EXPECT_EQ(label("lblLabel0")->text(), QStringLiteral("Status:"));
    // The panel at (43, 29), 187 by 71, and the two LEDs sit inside the 273 by 172 picture; the
    // window is exactly as wide as the picture.
    EXPECT_EQ(child<QWidget>("imgOrvel")->size(), QSize(273, 172));
    EXPECT_EQ(child<QWidget>("picDisplay")->geometry(), QRect(43, 29, 187, 71));
    EXPECT_EQ(child<QWidget>("ledOperate")->pos(), QPoint(59, 146));
    EXPECT_EQ(child<QWidget>("ledError")->pos(), QPoint(123, 146));
    EXPECT_EQ(window->width(), 273);

    useLanguage(2);
    // Switching the language and calling the trigger relabels the window from the German texts;
    // the EXPECT_NE guards that the text did change.
    window->lblVBLMTrigger_Change();
    EXPECT_EQ(window->windowTitle(), modVBLM_RTR::GetText(TextId::Display));
    EXPECT_EQ(child<QPushButton>("cmdSwReset")->text(), modVBLM_RTR::GetText(TextId::SWReset));
    EXPECT_NE(child<QPushButton>("cmdSwReset")->text(), QStringLiteral("SW Reset"));
}

TEST_F(DisplayWindow, SwResetAsksBeforeResettingTheDrive)
{
    load();
    window->ShowForm();
    // The scripted answer No is given to the single confirmation prompt the click must raise.
    prompt->answerMsgBox(Mb::No);
    QTest::mouseClick(child<QPushButton>("cmdSwReset"), Qt::LeftButton);
    ASSERT_EQ(prompt->calls().size(), 1);
    EXPECT_EQ(prompt->calls()[0].text, modVBLM_RTR::GetText(TextId::AreYouSureToPerformA));
}

TEST_F(DisplayWindow, PanelOpensTheDisplayMenuOnAnyButton)
{
    QPointer<frmMain> main = new frmMain;
    // The main window is shown so that its display pop-up can become visible.
    main->show();
    load();
    window->ShowForm();
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
        QTest::mouseClick(child<QWidget>("picDisplay"), button);
        EXPECT_TRUE(main->mnuPDisplay->isVisible()) << button;
        // The menu is hidden between buttons so that each click is checked on its own.
        main->mnuPDisplay->hide();
    }
    // A left click on the drive's picture opens nothing; a right click asks
    // for the drive information, whose failure stays silent.
    QTest::mouseClick(child<QWidget>("imgOrvel"), Qt::LeftButton);
    // The right click asks for the drive information; its failure must raise no prompt.
    QTest::mouseClick(child<QWidget>("imgOrvel"), Qt::RightButton);
    EXPECT_FALSE(main->mnuPDisplay->isVisible());
    EXPECT_TRUE(prompt->calls().isEmpty());
    // This test deletes the window and the main window itself with gTerminating set; TearDown then
    // finds a null pointer.
    gTerminating = true;
    delete window.data();
    delete main.data();
}
