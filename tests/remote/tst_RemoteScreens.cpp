// The remote-control screens over an in-memory drive: the frame's settings
// block (Get Values, Set Values), its hexadecimal/decimal option and target
// field, the positioning screen's Goto sequence and live values, the
// status-word window's lamps and bit texts, and the velocity, torque and
// homing screens' live values, targets, settings and start commands.
#include "comm/CommObjRig.h"
#include "support/DriveLink.h"
#include "support/ProgramState.h"
#include "support/ScriptedPrompt.h"
#include "support/TestEnvironment.h"

#include "comm/clsPollObj.h"
#include "comm/clsRS232.h"
#include "comm/DriveObject.h"
#include "comm/modCANobjects.h"
#include "comm/modMain.h"
#include "comm/ValueRouter.h"
#include "online/modMain.h"
#include "online/OnlineWindow.h"
#include "params/clsParamSet.h"
#include "params/clsParamTag.h"
#include "platform/windows/Led.h"
#include "remote/StatusWordBits.h"
#include "remote/windows/frmHoming.h"
#include "remote/windows/frmPosing.h"
#include "remote/windows/frmStatusWord.h"
#include "remote/windows/frmTorque.h"
#include "remote/windows/frmVelocity.h"
#include "remote/windows/RemoteScreen.h"
#include "services/globals.h"
#include "services/modDUtil.h"
#include "services/modVBLM_RTR.h"
#include "shell/frmMain.h"
#include "shell/modMain.h"
#include "shell/ProgramWindows.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QVBoxLayout>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <utility>

namespace {

// A screen with the hexadecimal/decimal option as the velocity, torque and
// homing screens have it: one live value of 2 bytes and a target of length
// bytes, one settings field that is only read.
class HexDecScreen : public RemoteScreen {
public:
    explicit HexDecScreen(int16_t targetLength = 2)
        : RemoteScreen(QStringLiteral("frmHexDec"), 0, {}, {0, 0}, {4, 938, 944, 426, "WriteValues"},
                       {{.name = "txtSlope", .labelId = 952, .object = 0x6087, .subIndex = 0, .length = 4,
                         .written = false}})
    {
        lblActVal = LiveLabel(QStringLiteral("lblActVal"));
        lblTarget = new QLabel(QStringLiteral("Target Torque"), this);
        txtTarget = new QLineEdit(this);
        UseHexDec({{lblActVal, 2}, {txtTarget, targetLength}});
        SetTarget(txtTarget, lblTarget, 0x6071, targetLength);
        auto *column = new QVBoxLayout(this);
        column->addWidget(CommandFrame({}));
        column->addWidget(SettingsFrame());
        for (QWidget *w : std::initializer_list<QWidget *>{lblActVal, lblTarget, txtTarget, optHexDec[0], optHexDec[1]})
            column->addWidget(w);
    }
    void setActual(int32_t value) { ShowLive(lblActVal, value, 2); }

    QLabel *lblActVal;
    QLabel *lblTarget;
    QLineEdit *txtTarget;
};

// The same with a 1-byte target, as the homing method.
class ByteTargetScreen : public HexDecScreen {
public:
    ByteTargetScreen() : HexDecScreen(1) {}
};

class RemoteScreens : public ::testing::Test {
protected:
    void SetUp() override
    {
        QLocale::setDefault(QLocale::c());
        gIniFile = QStringLiteral("Corvane.ini");
        gOnline = true;
        rig.open();
        main = new frmMain;
        main->show();
        modMain::GatherOnlineWindows();
        // The positioning settings as the drive holds them.
        drive(0x6081, 0, 2000, 4);
        drive(0x6083, 0, 20000, 4);
        drive(0x6084, 0, 20000, 4);
        drive(0x60FB, 1, 0xFFFF, 2);
        drive(0x60FB, 2, 0, 2);
        drive(0x60FB, 3, 100, 4);
        drive(0x60FB, 4, 10, 2);
        drive(0x2003, 0, 150, 2);
        drive(0x2048, 0, 0xFFFF, 2);
        drive(0x2049, 0, 50, 2);
        // Velocity mode: ramps, limits and target.
        drive(0x6048, 1, 1500, 4);
        drive(0x6048, 2, 0xFFFF, 2);
        drive(0x6049, 1, 1200, 4);
        drive(0x6049, 2, 2, 2);
        drive(0x6046, 1, 0, 4);
        drive(0x6046, 2, 3000, 4);
        drive(0x6042, 0, 0x8000, 2);
        // Torque mode: slope, profile type, P5 and target; homing.
        drive(0x6087, 0, 1000, 4);
        drive(0x6088, 0, 0, 2);
        drive(0x2005, 0, 3000, 2);
        drive(0x6071, 0, 0, 2);
        drive(0x6099, 1, 2000, 4);
        drive(0x6099, 2, 500, 4);
        drive(0x609A, 0, 20000, 4);
        drive(0x607C, 0, -250, 4);
        drive(0x6098, 0, 0xFF, 1);
    }
    void TearDown() override
    {
        delete hexDec.data();
        gTerminating = true;
        gOnlineWindows.Clear();
        delete main.data();
        runDeletions();
    }

    void drive(int object, int subIndex, int64_t value, int bytes) { rig.values[{object, subIndex}] = le(value, bytes); }
    frmPosing *posing() { return dynamic_cast<frmPosing *>(gOnlineWindows.Item(QStringLiteral("frmPosing"))); }
    template <class Window>
    Window *screen(const char *name)
    {
        return dynamic_cast<Window *>(gOnlineWindows.Item(QLatin1String(name)));
    }
    // A mode screen by name, and one of its controls.
    RemoteScreen *modeScreen(const char *name) { return screen<RemoteScreen>(name); }
    template <class Control>
    static Control *control(QWidget *window, const char *name)
    {
        auto *found = window->findChild<Control *>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    static QStringList texts(const QVector<QLineEdit *> &fields)
    {
        QStringList list;
        for (QLineEdit *field : fields)
            list << field->objectName() + QLatin1Char('=') + field->text();
        return list;
    }
    frmStatusWord *statusWord()
    {
        return dynamic_cast<frmStatusWord *>(gOnlineWindows.Item(QStringLiteral("frmStatusWord")));
    }
    // The drive in remote mode and in mode of operation mode, as the program's caches say.
    void driveReady(int32_t mode)
    {
        rig.setParam(22, 3);
        rig.setCached(0x6061, mode);
    }
    // Every write the drive received, as "<object>.<sub>=<bytes hex>", joined by ", ".
    std::string writes() const
    {
        QStringList list;
        for (const CommObjRig::Frame &frame : rig.requests) {
            if ((frame.blkId & 3) == 2)
                list << QStringLiteral("%1.%2=%3").arg(frame.object, 0, 16).arg(frame.subIndex)
                            .arg(QString::fromLatin1(frame.data.toHex(' ')));
        }
        return list.join(QStringLiteral(", ")).toStdString();
    }
    // A screen with the option, over the drive's torque slope and a target of
    // bytes bytes holding target.
    template <class Screen>
    HexDecScreen *loadHexDec(int64_t target, int bytes)
    {
        drive(0x6087, 0, 1000, 4);
        drive(0x6071, 0, target, bytes);
        hexDec = ChildWindow::Load<Screen>();
        return hexDec.data();
    }
    // P3 and P5 in the program's set, as the drive holds them.
    static void torqueParameters()
    {
        addParam(3, 1, 150);
        addParam(5, 1, 3000);
    }
    static void route(int16_t object, int32_t value)
    {
        modMain::UpdateObject(object, 0, value, true);
    }

    CommObjRig rig;
    ScriptedPromptInstaller prompt;
    QPointer<frmMain> main;
    QPointer<HexDecScreen> hexDec;
};

} // namespace

TEST_F(RemoteScreens, PositioningScreenPollsWhileShownAndReadsItsSettings)
{
    frmPosing *w = posing();
    w->ShowForm();
    w->ShowForm();
    // Drive-profile objects as they come (0x60FB.1 unsigned), parameters signed.
    QStringList shown;
    for (QLineEdit *field : w->txtSetting)
        shown << field->objectName() + QLatin1Char('=') + field->text();
    EXPECT_EQ(shown, QStringList({"txtVelo=2000", "txtAcc=20000", "txtDec=20000", "txtPGain=65535", "txtSpeedFwd=0",
                                  "txtTrPosWin=100", "txtTrSpdWin=10", "txtMaxTorque=150", "txtPSpeed=-1",
                                  "txtISpeed=50"}));
    EXPECT_EQ(gPollObjs.size(), 2u);
    for (const auto &entry : gPollObjs)
        EXPECT_EQ(entry.second.iInstance, 1) << entry.second.iObjIdx;
    EXPECT_EQ(gOpenWindows, 0x80000u);
    EXPECT_TRUE(main->Button(19)->isChecked());
    EXPECT_EQ(w->txtSetting[8]->toolTip(), QStringLiteral("P72"));
    EXPECT_EQ(w->ControlWord(), 0x1F);
    EXPECT_TRUE(w->optAbsolute->isChecked());
    EXPECT_EQ(w->txtTargetPos[2]->text(), QStringLiteral("100000"));

    // The close box only hides: the poll entries and the bit go.
    w->parentWidget()->close();
    runDeletions();
    EXPECT_FALSE(w->Visible());
    EXPECT_TRUE(gPollObjs.empty());
    EXPECT_EQ(gOpenWindows, 0u);
    EXPECT_FALSE(main->Button(19)->isChecked());
    EXPECT_TRUE(prompt->calls().isEmpty());
}

// A read that fails shows its error mark; one answered without data bytes
// gave no value and shows "not read". Set Values writes nothing from a field
// left so, writes the others in their order and tells which were not
// written, never of a mistyped number.
TEST_F(RemoteScreens, GetValuesGoesOnAfterAFailedReadOrOneWithoutData)
{
    rig.values.erase({0x6083, 0});
    rig.values[{0x6084, 0}] = QByteArray();
    prompt->answerMsgBox(Mb::OK);
    frmPosing *w = posing();
    w->ShowForm();
    ASSERT_EQ(prompt->calls().size(), 1);
    EXPECT_EQ(prompt->calls()[0].text, QStringLiteral("Failed to read Object 0x6083.0"));
    EXPECT_EQ(w->txtSetting[1]->text(), QStringLiteral("[Error]"));
    EXPECT_EQ(w->txtSetting[2]->text(), QStringLiteral("not read"));
    EXPECT_EQ(w->txtSetting[3]->text(), QStringLiteral("65535"));
    EXPECT_EQ(w->txtSetting[9]->text(), QStringLiteral("50"));

    rig.requests.clear();
    prompt->answerMsgBox(Mb::OK);
    w->cmdWriteValues->click();
    EXPECT_EQ(writes(), "6081.0=d0 07 00 00, 60fb.1=ff ff, 60fb.2=00 00, 60fb.3=64 00 00 00, 60fb.4=0a 00, "
                        "2003.0=96 00, 2048.0=ff ff, 2049.0=32 00");
    ASSERT_EQ(prompt->calls().size(), 2);
    EXPECT_EQ(prompt->calls()[1].text, QStringLiteral("Not read (the drive has not given the value), so nothing "
                                                      "was written: Acceleration, Deceleration"));

    w->txtSetting[1]->setText(QStringLiteral("20000"));
    rig.requests.clear();
    prompt->answerMsgBox(Mb::OK);
    w->cmdWriteValues->click();
    EXPECT_TRUE(QString::fromStdString(writes()).startsWith(QStringLiteral("6081.0=d0 07 00 00, 6083.0=20 4e 00 00, 60fb.1")));
    ASSERT_EQ(prompt->calls().size(), 3);
    EXPECT_TRUE(prompt->calls()[2].text.endsWith(QStringLiteral("written: Deceleration")));
}

TEST_F(RemoteScreens, SetValuesWritesEachFieldWithItsLength)
{
    frmPosing *w = posing();
    w->ShowForm();
    rig.requests.clear();
    w->txtSetting[0]->setText(QStringLiteral("3000"));
    w->txtSetting[3]->setText(QStringLiteral("-1"));   // a 2-byte object takes its unsigned reading
    w->txtSetting[5]->setText(QStringLiteral("-7"));
    w->cmdWriteValues->click();
    EXPECT_EQ(writes(), "6081.0=b8 0b 00 00, 6083.0=20 4e 00 00, 6084.0=20 4e 00 00, 60fb.1=ff ff, 60fb.2=00 00, "
                        "60fb.3=f9 ff ff ff, 60fb.4=0a 00, 2003.0=96 00, 2048.0=ff ff, 2049.0=32 00");
    EXPECT_TRUE(prompt->calls().isEmpty());
}

// The user's Stop given while a field's write waits ends Set Values: no
// field asked for before it is written after it, and the user is told that
// not every value was written.
TEST_F(RemoteScreens, SetValuesEndsAtTheUsersCommand)
{
    frmPosing *w = posing();
    w->ShowForm();
    rig.requests.clear();
    rig.onDriveWrite = [](const CommObjRig::Frame &frame) {
        if (frame.object == 0x6083)
            CommObjRig::later([] {
                modCANobjects::UserCommand(modCANobjects::Command::Stop,
                                           [](const Caller &by) { modCANobjects::CmdSwitchOn(by); });
            });
    };
    prompt->answerFurtherMsgBoxes(Mb::OK);
    w->cmdWriteValues->click();
    rig.onDriveWrite = nullptr;
    EXPECT_EQ(writes(), "6081.0=d0 07 00 00, 6083.0=20 4e 00 00, 6040.0=07 00");
    ASSERT_FALSE(prompt->calls().isEmpty());
    EXPECT_EQ(prompt->calls().last().text,
              QStringLiteral("The writing ended at your command: not every value was written."));
}

TEST_F(RemoteScreens, SetValuesRefusesWhatDoesNotFitAndStopsAtATextThatIsNoNumber)
{
    frmPosing *w = posing();
    w->ShowForm();
    rig.requests.clear();
    // 70000 does not fit 0x60FB.1's two bytes: refused, never cut to 4464.
    w->txtSetting[3]->setText(QStringLiteral("70000"));
    w->txtSetting[6]->setText(QString());
    prompt->answerMsgBox(Mb::OK);
    prompt->answerMsgBox(Mb::OK);
    w->cmdWriteValues->click();
    EXPECT_EQ(writes(),
              "6081.0=d0 07 00 00, 6083.0=20 4e 00 00, 6084.0=20 4e 00 00, 60fb.2=00 00, 60fb.3=64 00 00 00");
    ASSERT_EQ(prompt->calls().size(), 2);
    EXPECT_TRUE(prompt->calls()[0].text.startsWith(QStringLiteral("Failed to write Object 60FB01h")));
    EXPECT_EQ(prompt->calls()[1].text,
              QStringLiteral("Error (13) in Module ErrWriteValues:\r\nType mismatch\r\nCheck Values!"));
}

TEST_F(RemoteScreens, PositionAndLampsShowWhileTheScreenIsShown)
{
    frmPosing *w = posing();
    route(0x6064, -1);
    route(0x6041, 0x0C00);
    EXPECT_TRUE(w->lblActPos->text().isEmpty());
    EXPECT_EQ(w->ledTargReach->LampColor(), StatusWordBits::Grey);

    w->ShowForm();
    route(0x6064, -1);
    EXPECT_EQ(w->lblActPos->text(), QStringLiteral("-1"));
    // Another format shows with the next value.
    w->optFormat[1]->click();
    EXPECT_EQ(w->lblActPos->text(), QStringLiteral("-1"));
    route(0x6064, -1);
    EXPECT_EQ(w->lblActPos->text(), QStringLiteral("4294967295"));
    w->optFormat[2]->click();
    route(0x6064, -1);
    EXPECT_EQ(w->lblActPos->text(), QStringLiteral("FFFFFFFF"));

    route(0x6041, 0x0C00);
    EXPECT_EQ(w->ledTargReach->LampColor(), StatusWordBits::Green);
    EXPECT_EQ(w->ledLimAct->LampColor(), StatusWordBits::Red);
    route(0x6041, 0);
    EXPECT_EQ(w->ledTargReach->LampColor(), StatusWordBits::Grey);
    EXPECT_EQ(w->ledLimAct->LampColor(), StatusWordBits::Grey);

    // Polled and answered without data bytes: the position shows "not read",
    // the lamps light neither, "not read" beside them, until values arrive.
    route(0x6041, 0x0C00);
    auto *lampsNotRead = control<QLabel>(w, "lblLampsNotRead");
    EXPECT_TRUE(lampsNotRead->isHidden());
    modMain::ValueNotGiven(0x6064, 0);
    modMain::ValueNotGiven(0x6041, 0);
    EXPECT_EQ(w->lblActPos->text(), modVBLM_RTR::GetText(TextId::NotRead));
    EXPECT_EQ(w->ledTargReach->LampColor(), StatusWordBits::Grey);
    EXPECT_EQ(w->ledLimAct->LampColor(), StatusWordBits::Grey);
    EXPECT_FALSE(lampsNotRead->isHidden());
    EXPECT_EQ(lampsNotRead->text(), modVBLM_RTR::GetText(TextId::NotRead));
    route(0x6064, -1);
    route(0x6041, 0x0C00);
    EXPECT_EQ(w->lblActPos->text(), QStringLiteral("FFFFFFFF"));
    EXPECT_EQ(w->ledTargReach->LampColor(), StatusWordBits::Green);
    EXPECT_TRUE(lampsNotRead->isHidden());
}

TEST_F(RemoteScreens, ControlwordIsRebuiltFromTheOptions)
{
    frmPosing *w = posing();
    w->optRelative->click();
    EXPECT_EQ(w->ControlWord(), 0x5F);
    w->chkImmed->click();
    EXPECT_EQ(w->ControlWord(), 0x7F);
    w->chkImmed->click();
    EXPECT_EQ(w->ControlWord(), 0x5F);
    w->optAbsolute->click();
    w->chkImmed->click();
    EXPECT_EQ(w->ControlWord(), 0x3F);
}

TEST_F(RemoteScreens, GotoSendsTheTargetThenTheSetPointPulse)
{
    frmPosing *w = posing();
    driveReady(1);
    w->ShowForm();
    rig.requests.clear();
    w->optRelative->click();
    w->chkImmed->click();
    w->cmdGotoPos[2]->click();
    EXPECT_EQ(writes(), "607a.0=a0 86 01 00, 6040.0=7f 00, 6040.0=6f 00");
    const QList<CommObjRig::Frame> words = rig.writesTo(DriveObject::Controlword);
    ASSERT_EQ(words.size(), 2);
    EXPECT_GE(words[1].atMs - words[0].atMs, 40);
    EXPECT_TRUE(prompt->calls().isEmpty());
}

TEST_F(RemoteScreens, GotoAfterNoOrABadTargetSendsNothing)
{
    frmPosing *w = posing();
    w->ShowForm();
    rig.requests.clear();
    // Not in remote mode: the question, answered No.
    prompt->answerMsgBox(Mb::No);
    w->cmdGotoPos[1]->click();
    ASSERT_EQ(prompt->calls().size(), 1);
    EXPECT_EQ(prompt->calls()[0].buttons, Mb::YesNo | Mb::DefaultButton2);
    EXPECT_TRUE(prompt->calls()[0].text.startsWith(QStringLiteral("Drive is not in Remote Mode.")));

    // A target that is no number is reported before the drive is asked anything.
    w->txtTargetPos[0]->setText(QStringLiteral("12x"));
    prompt->answerMsgBox(Mb::OK);
    w->cmdGotoPos[0]->click();
    ASSERT_EQ(prompt->calls().size(), 2);
    EXPECT_EQ(prompt->calls()[1].text, QStringLiteral("Error (13) in Module GotoPos:\r\nType mismatch"));
    EXPECT_EQ(writes(), "");
}

TEST_F(RemoteScreens, RefusedTargetBeepsAndSendsNoControlword)
{
    frmPosing *w = posing();
    driveReady(1);
    w->ShowForm();
    rig.refusals[DriveObject::TargetPosition] = 0x06090030;
    prompt->answerMsgBox(Mb::OK);
    w->cmdGotoPos[0]->click();
    EXPECT_TRUE(rig.writesTo(DriveObject::Controlword).isEmpty());
    EXPECT_EQ(prompt->beeps(), 1);
}

TEST_F(RemoteScreens, GotoInItsWaitIsIgnoredAndAStopThenStands)
{
    frmPosing *w = posing();
    driveReady(1);
    w->ShowForm();
    // Presses a button once a Goto's first controlword is written, that is
    // while the sequence waits before its second one.
    struct PressInTheWait : ValueRouter {
        QPushButton *press = nullptr;
        bool pressed = false;
        void UpdateObject(int16_t object, int16_t subIndex, int32_t &value, bool force) override
        {
            modMain::UpdateObject(object, subIndex, value, force);
            if (press == nullptr || object != DriveObject::Controlword || (value & 0x10) == 0)
                return;
            CommObjRig::later([this, button = std::exchange(press, nullptr)] {
                button->click();
                pressed = true;
            });
        }
    } router;
    ValueRouter::install(&router);
    QPushButton *&press = router.press;
    bool &pressed = router.pressed;

    // A second Goto: no second sequence interleaves.
    rig.requests.clear();
    press = w->cmdGotoPos[1];
    w->cmdGotoPos[0]->click();
    EXPECT_TRUE(pressed);
    EXPECT_EQ(writes(), "607a.0=00 00 00 00, 6040.0=1f 00, 6040.0=0f 00");

    // Stop: the sequence does not enable operation again.
    rig.requests.clear();
    pressed = false;
    press = w->cmdStop;
    w->cmdGotoPos[1]->click();
    EXPECT_TRUE(pressed);
    EXPECT_EQ(writes(), "607a.0=e8 03 00 00, 6040.0=1f 00, 6040.0=07 00");

    // The next Goto runs whole again.
    rig.requests.clear();
    w->cmdGotoPos[1]->click();
    EXPECT_EQ(writes(), "607a.0=e8 03 00 00, 6040.0=1f 00, 6040.0=0f 00");
    EXPECT_TRUE(prompt->calls().isEmpty());
    modMain::InstallValueRouter();
}

TEST_F(RemoteScreens, StatusWordLightsSixteenBitsWhileShown)
{
    frmStatusWord *w = statusWord();
    route(0x6041, 0x0637);
    EXPECT_TRUE(w->lblStatusWord->text().isEmpty());
    w->ShowForm();
    EXPECT_EQ(gOpenWindows, 0x400000u);
    EXPECT_TRUE(gPollObjs.empty());
    route(0x6041, 0x0637);
    EXPECT_EQ(w->lblStatusWord->text(), QStringLiteral("0x0637"));
    for (int bit = 0; bit < 16; ++bit)
        EXPECT_EQ(w->ledStatus[bit]->LampColor(), StatusWordBits::LampColor(0x0637, bit)) << bit;
    EXPECT_EQ(w->ledStatus[9]->LampColor(), StatusWordBits::Green);
    EXPECT_EQ(w->ledStatus[3]->LampColor(), StatusWordBits::Grey);
    route(0x6041, 0x30001);
    EXPECT_EQ(w->lblStatusWord->text(), QStringLiteral("0x0001"));
    EXPECT_EQ(w->ledStatus[0]->LampColor(), StatusWordBits::Green);
    EXPECT_EQ(w->ledStatus[9]->LampColor(), StatusWordBits::Grey);

    // Polled and answered without data bytes: the word is no longer known,
    // shows "not read" and lights no lamp until the drive gives it again.
    modMain::ValueNotGiven(0x6041, 0);
    EXPECT_FALSE(gCANObjects.item(modCANobjects::ObjKey(0x6041, 0)).fKnown);
    EXPECT_EQ(w->lblStatusWord->text(), modVBLM_RTR::GetText(TextId::NotRead));
    for (int bit = 0; bit < 16; ++bit)
        EXPECT_EQ(w->ledStatus[bit]->LampColor(), StatusWordBits::Grey) << bit;
    route(0x6041, 0x0637);
    EXPECT_EQ(w->lblStatusWord->text(), QStringLiteral("0x0637"));
    EXPECT_EQ(w->ledStatus[9]->LampColor(), StatusWordBits::Green);
}

TEST_F(RemoteScreens, StatusWordBitTextsFollowTheModeOfOperation)
{
    frmStatusWord *w = statusWord();
    EXPECT_EQ(w->lblLabel[12]->text(), QStringLiteral("12: Oper. Mode Specif."));
    // A mode that arrives while the window is hidden is drawn by ShowForm.
    route(0x6061, 6);
    EXPECT_EQ(w->lblLabel[12]->text(), QStringLiteral("12: Oper. Mode Specif."));
    w->ShowForm();
    EXPECT_EQ(w->lblLabel[12]->text(), QStringLiteral("12: Homing Attained"));
    EXPECT_EQ(w->lblLabel[13]->text(), QStringLiteral("13: Homing Error"));

    const struct {
        int32_t mode;
        const char *bit12;
        const char *bit13;
    } rows[] = {
        {1, "12: Set-point Ack.", "13: Following Error"},
        {2, "12: [reserved]", "13: [reserved]"},
        {3, "12: Speed", "13: Max Slippage Err."},
        {5, "12: Oper. Mode Specif.", "13: Oper. Mode Specif."},
        {7, "12: IP Mode Active", "13: [reserved]"},
        {255, "12: Oper. Mode Specif.", "13: Oper. Mode Specif."},
    };
    for (const auto &row : rows) {
        route(0x6061, row.mode);
        EXPECT_EQ(w->lblLabel[12]->text(), QLatin1String(row.bit12)) << row.mode;
        EXPECT_EQ(w->lblLabel[13]->text(), QLatin1String(row.bit13)) << row.mode;
    }
    // During a bulk upload UpdateForm changes nothing.
    rig.setCached(0x6061, 1);
    gSuspendUpdates = true;
    w->UpdateForm();
    gSuspendUpdates = false;
    EXPECT_EQ(w->lblLabel[12]->text(), QStringLiteral("12: Oper. Mode Specif."));
    EXPECT_EQ(w->lblLabel[0]->text(), QStringLiteral("0: Ready to Switch On"));

    // A read of the mode answered without data bytes names none, at once and
    // when the window is drawn again.
    route(0x6061, 6);
    rig.values[{0x6061, 0}] = QByteArray();
    int32_t mode = 0;
    int16_t length = 0;
    ASSERT_TRUE(gRS232->ReadValue(0x6061, 0, mode, length, true));
    EXPECT_EQ(w->lblLabel[12]->text(), QStringLiteral("12: Oper. Mode Specif."));
    w->UpdateForm();
    EXPECT_EQ(w->lblLabel[13]->text(), QStringLiteral("13: Oper. Mode Specif."));
}

TEST_F(RemoteScreens, HexDecOptionConvertsLiveValuesAndTargetInPlace)
{
    HexDecScreen *w = loadHexDec<HexDecScreen>(0x8000, 2);
    EXPECT_TRUE(w->Decimal());
    EXPECT_TRUE(w->optHexDec[1]->isChecked());
    w->setActual(65535);
    EXPECT_TRUE(w->lblActVal->text().isEmpty());
    w->ShowForm();
    EXPECT_EQ(w->txtSetting[0]->text(), QStringLiteral("1000"));
    EXPECT_EQ(w->txtTarget->text(), QStringLiteral("-32768"));
    w->setActual(65535);
    EXPECT_EQ(w->lblActVal->text(), QStringLiteral("-1"));

    w->optHexDec[0]->click();
    EXPECT_FALSE(w->Decimal());
    EXPECT_EQ(w->lblActVal->text(), QStringLiteral("FFFF"));
    EXPECT_EQ(w->txtTarget->text(), QStringLiteral("8000"));
    EXPECT_EQ(w->txtSetting[0]->text(), QStringLiteral("1000"));   // settings stay decimal
    w->setActual(0xFF9C);
    EXPECT_EQ(w->lblActVal->text(), QStringLiteral("FF9C"));
    w->optHexDec[1]->click();
    EXPECT_EQ(w->lblActVal->text(), QStringLiteral("-100"));
    EXPECT_EQ(w->txtTarget->text(), QStringLiteral("-32768"));
    EXPECT_TRUE(prompt->calls().isEmpty());
}

TEST_F(RemoteScreens, TargetWriteSendsTheSameBytesInEitherBase)
{
    HexDecScreen *w = loadHexDec<HexDecScreen>(0, 2);
    w->ShowForm();
    rig.requests.clear();
    w->txtTarget->setText(QStringLiteral("-100"));
    w->WriteTarget();
    w->optHexDec[0]->click();
    EXPECT_EQ(w->txtTarget->text(), QStringLiteral("FF9C"));
    w->WriteTarget();
    // A text that is no number sends nothing and says so; the "not read" of
    // a target the drive gave without data bytes is told as what it is.
    w->txtTarget->setText(QStringLiteral("xyz"));
    prompt->answerMsgBox(Mb::OK);
    w->WriteTarget();
    drive(0x6071, 0, 0, 0);
    w->ReadTarget();
    EXPECT_EQ(w->txtTarget->text(), QStringLiteral("not read"));
    prompt->answerMsgBox(Mb::OK);
    w->WriteTarget();
    EXPECT_EQ(writes(), "6071.0=9c ff, 6071.0=9c ff");
    ASSERT_EQ(prompt->calls().size(), 2);
    EXPECT_EQ(prompt->calls()[0].text, QStringLiteral("Format xyz of Target Torque is wrong!"));
    EXPECT_EQ(prompt->calls()[0].title, QStringLiteral("Reading Number"));
    EXPECT_EQ(prompt->calls()[1].text,
              QStringLiteral("Not read (the drive has not given the value), so nothing was written: Target Torque"));

    // Read back in hexadecimal: two digits per byte.
    drive(0x6071, 0, 0xFFFE, 2);
    w->ReadTarget();
    EXPECT_EQ(w->txtTarget->text(), QStringLiteral("FFFE"));
}

TEST_F(RemoteScreens, OneByteTargetIsNeverCutToItsLowByte)
{
    HexDecScreen *w = loadHexDec<ByteTargetScreen>(0xFF, 1);
    w->ShowForm();
    EXPECT_EQ(w->txtTarget->text(), QStringLiteral("-1"));
    rig.requests.clear();
    w->txtTarget->setText(QStringLiteral("255"));
    w->WriteTarget();
    // 300 does not fit one byte: the communication object refuses it.
    w->txtTarget->setText(QStringLiteral("300"));
    prompt->answerMsgBox(Mb::OK);
    w->WriteTarget();
    // Switched to hexadecimal it keeps its text rather than become 2C.
    w->optHexDec[0]->click();
    EXPECT_EQ(w->txtTarget->text(), QStringLiteral("300"));
    prompt->answerMsgBox(Mb::OK);
    w->WriteTarget();
    EXPECT_EQ(writes(), "6071.0=ff");
    EXPECT_EQ(prompt->calls().size(), 2);
}

TEST_F(RemoteScreens, VelocityScreenReadsItsSettingsAndTargetWhenShownAndAfterAnUpload)
{
    auto *w = screen<frmVelocity>("frmVelocity");
    w->ShowForm();
    w->ShowForm();
    // 0x6048.2 is a 2-byte object: it comes back unsigned.
    EXPECT_EQ(texts(w->txtSetting), QStringList({"txtAccSpeed=1500", "txtAccTime=65535", "txtDecSpeed=1200",
                                                 "txtDecTime=2", "txtMin=0", "txtMax=3000"}));
    EXPECT_EQ(w->txtTargetVelo->text(), QStringLiteral("-32768"));
    EXPECT_EQ(gPollObjs.size(), 3u);
    for (const auto &entry : gPollObjs)
        EXPECT_EQ(entry.second.iInstance, 1) << entry.second.iObjIdx;
    EXPECT_EQ(gOpenWindows, 0x40000u);
    EXPECT_TRUE(main->Button(18)->isChecked());

    // After a bulk upload the drive's values are read again, not while it runs.
    drive(0x6046, 2, 4000, 4);
    drive(0x6042, 0, 250, 2);
    gSuspendUpdates = true;
    w->UpdateForm();
    gSuspendUpdates = false;
    EXPECT_EQ(w->txtSetting[5]->text(), QStringLiteral("3000"));
    w->UpdateForm();
    EXPECT_EQ(w->txtSetting[5]->text(), QStringLiteral("4000"));
    EXPECT_EQ(w->txtTargetVelo->text(), QStringLiteral("250"));
    // What the user typed stays his over that read, which the program still
    // makes, also where the drive gives no value; the fields it filled
    // follow.
    w->txtSetting[5]->setText(QStringLiteral("2500"));
    w->txtTargetVelo->setText(QStringLiteral("123"));
    w->txtSetting[2]->setText(QStringLiteral("900"));
    drive(0x6046, 2, 3500, 4);
    drive(0x6042, 0, 300, 2);
    drive(0x6046, 1, 5, 4);
    rig.values[{0x6049, 1}] = QByteArray();
    w->UpdateForm();
    EXPECT_EQ(texts(w->txtSetting), QStringList({"txtAccSpeed=1500", "txtAccTime=65535", "txtDecSpeed=900",
                                                 "txtDecTime=2", "txtMin=5", "txtMax=2500"}));
    EXPECT_EQ(w->txtTargetVelo->text(), QStringLiteral("123"));
    w->txtSetting[2]->setText(QStringLiteral("1200"));
    w->txtSetting[4]->setText(QStringLiteral("0"));
    w->txtSetting[5]->setText(QStringLiteral("4000"));

    // Set Values writes each field with its own length.
    rig.requests.clear();
    w->txtSetting[1]->setText(QStringLiteral("-1"));
    w->cmdWriteValues->click();
    EXPECT_EQ(writes(), "6048.1=dc 05 00 00, 6048.2=ff ff, 6049.1=b0 04 00 00, 6049.2=02 00, 6046.1=00 00 00 00, "
                        "6046.2=a0 0f 00 00");

    w->parentWidget()->close();
    runDeletions();
    EXPECT_TRUE(gPollObjs.empty());
    EXPECT_EQ(gOpenWindows, 0u);
    EXPECT_TRUE(prompt->calls().isEmpty());
}

TEST_F(RemoteScreens, LiveValuesShowInEitherBaseWhileTheScreenIsShown)
{
    const struct {
        const char *window;
        int16_t object;
        int32_t value;
        const char *label;
        const char *decimal;
        const char *hexadecimal;
    } rows[] = {
        {"frmVelocity", 0x6044, 65535, "lblEffort", "-1", "FFFF"},
        {"frmVelocity", 0x6043, 0x8000, "lblDemand", "-32768", "8000"},
        {"frmVelocity", 0x606C, -10, "lblActVal", "-10", "FFFFFFF6"},
        {"frmTorque", 0x6077, 0xFF9C, "lblActVal", "-100", "FF9C"},
        {"frmHoming", 0x6064, -2, "lblActPos", "-2", "FFFFFFFE"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.label);
        RemoteScreen *w = modeScreen(row.window);
        auto *label = control<QLabel>(w, row.label);
        label->clear();
        route(row.object, row.value);
        EXPECT_TRUE(label->text().isEmpty());
        w->ShowForm();
        route(row.object, row.value);
        EXPECT_EQ(label->text(), QLatin1String(row.decimal));
        // The shown text is converted in place, and the next value comes in the new base.
        w->optHexDec[0]->click();
        EXPECT_EQ(label->text(), QLatin1String(row.hexadecimal));
        route(row.object, 0);
        route(row.object, row.value);
        EXPECT_EQ(label->text(), QLatin1String(row.hexadecimal));
        w->optHexDec[1]->click();
        EXPECT_EQ(label->text(), QLatin1String(row.decimal));
        // Polled and answered without data bytes: "not read" in either base
        // until a value arrives.
        modMain::ValueNotGiven(row.object, 0);
        EXPECT_EQ(label->text(), modVBLM_RTR::GetText(TextId::NotRead));
        w->optHexDec[0]->click();
        EXPECT_EQ(label->text(), modVBLM_RTR::GetText(TextId::NotRead));
        route(row.object, row.value);
        EXPECT_EQ(label->text(), QLatin1String(row.hexadecimal));
        w->optHexDec[1]->click();
        w->HideForm();
    }
    EXPECT_TRUE(prompt->calls().isEmpty());
}

// A live value is not kept while its screen is hidden: shown again, the
// screen shows none from before it was hidden, the drive having had time
// to move. Its live values show "not read" until their polls bring values;
// the status word, which the program polls all the time, shows as the
// program last read it.
TEST_F(RemoteScreens, AScreenShownAgainShowsNoLiveValueFromBeforeItWasHidden)
{
    auto *velocity = screen<frmVelocity>("frmVelocity");
    velocity->ShowForm();
    route(0x606C, 500);
    ASSERT_EQ(velocity->lblActVal->text(), QStringLiteral("500"));
    velocity->HideForm();
    route(0x606C, 900);
    velocity->ShowForm();
    EXPECT_EQ(velocity->lblActVal->text(), modVBLM_RTR::GetText(TextId::NotRead));
    route(0x606C, 900);
    EXPECT_EQ(velocity->lblActVal->text(), QStringLiteral("900"));

    frmPosing *posing = this->posing();
    posing->ShowForm();
    route(0x6064, 1000);
    route(0x6041, 0x0400);
    ASSERT_EQ(posing->ledTargReach->LampColor(), StatusWordBits::Green);
    posing->HideForm();
    route(0x6064, 5000);
    route(0x6041, 0);
    posing->ShowForm();
    EXPECT_EQ(posing->lblActPos->text(), modVBLM_RTR::GetText(TextId::NotRead));
    EXPECT_EQ(posing->ledTargReach->LampColor(), StatusWordBits::Grey);

    frmStatusWord *status = statusWord();
    status->ShowForm();
    route(0x6041, 0x0637);
    status->HideForm();
    route(0x6041, 0x0001);
    status->ShowForm();
    EXPECT_EQ(status->lblStatusWord->text(), QStringLiteral("0x0001"));
    EXPECT_EQ(status->ledStatus[9]->LampColor(), StatusWordBits::Grey);
}

TEST_F(RemoteScreens, TargetsSendTheSameBytesInEitherBase)
{
    const struct {
        const char *window;
        const char *target;
        const char *write;
        const char *decimal;
        const char *hexadecimal;
        const char *sent;
    } rows[] = {
        {"frmVelocity", "txtTargetVelo", "cmdWriteTargetVelo", "-100", "FF9C", "6042.0=9c ff"},
        {"frmTorque", "txtTargetTorque", "cmdWriteTargetVelo", "-100", "FF9C", "6071.0=9c ff"},
        {"frmHoming", "txtMethod", "cmdWriteMethod", "-1", "FF", "6098.0=ff"},
        {"frmHoming", "txtMethod", "cmdWriteMethod", "255", "FF", "6098.0=ff"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.target);
        RemoteScreen *w = modeScreen(row.window);
        w->ShowForm();
        rig.requests.clear();
        auto *target = control<QLineEdit>(w, row.target);
        target->setText(QLatin1String(row.decimal));
        control<QPushButton>(w, row.write)->click();
        w->optHexDec[0]->click();
        target->setText(QLatin1String(row.hexadecimal));
        control<QPushButton>(w, row.write)->click();
        w->optHexDec[1]->click();
        EXPECT_EQ(writes(), std::string(row.sent) + ", " + row.sent);
        w->HideForm();
    }
    EXPECT_TRUE(prompt->calls().isEmpty());
}

TEST_F(RemoteScreens, HomingMethodReadsAsOneSignedByteAndIsNeverCut)
{
    auto *w = screen<frmHoming>("frmHoming");
    w->ShowForm();
    EXPECT_EQ(texts(w->txtSetting),
              QStringList({"txtSpdSwitch=2000", "txtSpdIndex=500", "txtAcc=20000", "txtOffset=-250"}));
    EXPECT_EQ(w->txtMethod->text(), QStringLiteral("-1"));
    w->optHexDec[0]->click();
    EXPECT_EQ(w->txtMethod->text(), QStringLiteral("FF"));
    w->cmdReadMethod->click();
    EXPECT_EQ(w->txtMethod->text(), QStringLiteral("FF"));
    // FF typed in hexadecimal reads back to decimal as 255.
    w->optHexDec[1]->click();
    EXPECT_EQ(w->txtMethod->text(), QStringLiteral("255"));

    // Method 300 needs two bytes: refused with the communication object's
    // message, never sent as its low byte 0x2C (method 44).
    rig.requests.clear();
    w->txtMethod->setText(QStringLiteral("300"));
    prompt->answerMsgBox(Mb::OK);
    w->cmdWriteMethod->click();
    w->optHexDec[0]->click();
    EXPECT_EQ(w->txtMethod->text(), QStringLiteral("300"));
    w->txtMethod->setText(QStringLiteral("12C"));
    prompt->answerMsgBox(Mb::OK);
    w->cmdWriteMethod->click();
    EXPECT_EQ(writes(), "");
    ASSERT_EQ(prompt->calls().size(), 2);
    EXPECT_EQ(prompt->calls()[0].text, QStringLiteral("Failed to write Object 6098h to 12Ch"));
    EXPECT_EQ(prompt->calls()[1].text, QStringLiteral("Failed to write Object 6098h to 12Ch"));
}

TEST_F(RemoteScreens, TorqueSetValuesWritesOnlyTheTwoParameters)
{
    auto *w = screen<frmTorque>("frmTorque");
    w->ShowForm();
    EXPECT_EQ(texts(w->txtSetting), QStringList({"txtSlope=1000", "txtProfile=0", "txtIqMax=150", "txtMax=3000"}));
    EXPECT_EQ(w->txtSetting[2]->toolTip(), QStringLiteral("P3"));
    EXPECT_EQ(w->txtSetting[3]->toolTip(), QStringLiteral("P5"));
    // The drive's slope and profile type are shown, not written.
    EXPECT_TRUE(w->txtSetting[0]->isReadOnly());
    EXPECT_TRUE(w->txtSetting[1]->isReadOnly());
    EXPECT_FALSE(w->txtSetting[2]->isReadOnly());
    rig.requests.clear();
    w->txtSetting[0]->setText(QStringLiteral("5"));
    w->txtSetting[2]->setText(QStringLiteral("120"));
    w->cmdWriteValues->click();
    EXPECT_EQ(writes(), "2003.0=78 00, 2005.0=b8 0b");
    EXPECT_TRUE(prompt->calls().isEmpty());

    // P3 may only be written while the drive is off: the communication
    // object asks to stop it; Cancel leaves P3 and P5 still follows.
    addParam(3, 3, 150);
    rig.setCached(0x6041, 0x37);
    rig.requests.clear();
    prompt->answerMsgBox(Mb::Cancel);
    w->cmdWriteValues->click();
    EXPECT_EQ(writes(), "2005.0=b8 0b");
    ASSERT_EQ(prompt->calls().size(), 1);
    EXPECT_EQ(prompt->calls()[0].text,
              QStringLiteral("Parameter 3 can only be written in OFF state.\r\nPlease STOP the drive!"));
}

TEST_F(RemoteScreens, ParameterFieldsFollowWhatTheProgramReadsUntilTheUserTypes)
{
    torqueParameters();
    auto *w = screen<frmTorque>("frmTorque");
    w->ShowForm();
    QLineEdit *iqMax = w->txtSetting[2];
    QLineEdit *max = w->txtSetting[3];
    // The drive's keypad sets P5 and the program reads it: the field Get
    // Values filled shows it; the one the user typed keeps what was typed.
    iqMax->setText(QStringLiteral("120"));
    drive(0x2005, 0, 2500, 2);
    route(0x2005, 2500);
    route(0x2003, 140);
    EXPECT_EQ(max->text(), QStringLiteral("2500"));
    EXPECT_EQ(iqMax->text(), QStringLiteral("120"));
    // Set Values with P5 untouched writes what the drive holds now.
    rig.requests.clear();
    w->cmdWriteValues->click();
    EXPECT_EQ(writes(), "2003.0=78 00, 2005.0=c4 09");
    // Taken, P3 is the drive's again and follows.
    route(0x2003, 125);
    EXPECT_EQ(iqMax->text(), QStringLiteral("125"));
    // A value lost elsewhere leaves what the user typed and has not written
    // yet his: Set Values writes it.
    iqMax->setText(QStringLiteral("110"));
    modMain::ValueNotGiven(0x2003, 0);
    EXPECT_EQ(iqMax->text(), QStringLiteral("110"));
    rig.requests.clear();
    w->cmdWriteValues->click();
    EXPECT_EQ(writes(), "2003.0=6e 00, 2005.0=c4 09");
    // Lost once written, the value shows "not read", and Set Values writes
    // nothing from it; the next read shows the drive's.
    modMain::ValueNotGiven(0x2003, 0);
    EXPECT_EQ(iqMax->text(), QStringLiteral("not read"));
    rig.requests.clear();
    prompt->answerMsgBox(Mb::OK);
    w->cmdWriteValues->click();
    EXPECT_EQ(writes(), "2005.0=c4 09");
    EXPECT_TRUE(prompt->calls().last().text.endsWith(QStringLiteral("written: Max Torque")));
    route(0x2003, 130);
    EXPECT_EQ(iqMax->text(), QStringLiteral("130"));
}

TEST_F(RemoteScreens, ATargetWriteLeftInDoubtShowsNotRead)
{
    auto *w = screen<frmTorque>("frmTorque");
    w->ShowForm();
    w->txtTargetTorque->setText(QStringLiteral("-100"));
    rig.silent.insert(0x6071);
    prompt->answerMsgBox(Mb::OK);
    w->WriteTarget();
    // The drive may hold -100 or what it held before.
    EXPECT_EQ(w->txtTargetTorque->text(), QStringLiteral("not read"));
    ASSERT_FALSE(prompt->calls().isEmpty());
    EXPECT_TRUE(prompt->calls().last().text.startsWith(QStringLiteral("Failed to write"))) << prompt->calls().last().text.toStdString();
}

// A write the drive refused took nothing of what the user typed: a value
// lost afterwards by no write of the screen's (a read elsewhere without data
// bytes, a keypad change fetched without them) leaves his text, and the
// next write sends it, for a parameter, a drive-profile setting and the
// target alike.
TEST_F(RemoteScreens, WhatARefusedWriteDidNotTakeStaysTheUsersThroughALaterLoss)
{
    torqueParameters();
    const struct {
        const char *name;
        const char *window;
        const char *field;
        int object;
        int subIndex;
        const char *written;  // the write of 77 as the drive receives it
    } rows[] = {
        {"parameter", "frmTorque", "txtIqMax", 0x2003, 0, "2003.0=4d 00"},
        {"drive-profile setting", "frmVelocity", "txtMin", 0x6046, 1, "6046.1=4d 00 00 00"},
        {"target", "frmTorque", "txtTargetTorque", 0x6071, 0, "6071.0=4d 00"},
    };
    prompt->answerFurtherMsgBoxes(Mb::OK);
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        auto *w = modeScreen(row.window);
        ASSERT_NE(w, nullptr);
        w->ShowForm();
        auto *box = control<QLineEdit>(w, row.field);
        ASSERT_NE(box, nullptr);
        const auto write = [w, box] {
            if (box->parent() == w->fraSettings)
                w->cmdWriteValues->click();
            else
                w->WriteTarget();
        };
        box->setText(QStringLiteral("77"));
        rig.refusals[row.object] = 0x06090030;
        write();
        rig.refusals.erase(row.object);
        ASSERT_FALSE(prompt->calls().isEmpty());
        ASSERT_TRUE(prompt->calls().last().text.startsWith(QStringLiteral("Failed to"))) << prompt->calls().last().text.toStdString();
        EXPECT_EQ(box->text(), QStringLiteral("77"));
        modMain::ValueNotGiven(static_cast<int16_t>(row.object), static_cast<int16_t>(row.subIndex));
        EXPECT_EQ(box->text(), QStringLiteral("77"));
        rig.requests.clear();
        write();
        EXPECT_THAT(writes(), testing::HasSubstr(row.written));
        EXPECT_EQ(box->text(), QStringLiteral("77"));
    }
}

TEST_F(RemoteScreens, ASetValuesWriteOfAParameterLeftInDoubtIsReadBackAndShowsNotReadWithoutAnAnswer)
{
    ProgramWindows::Install();
    addParam(5, 1, 3000);
    auto *w = screen<frmTorque>("frmTorque");
    w->ShowForm();
    w->txtSetting[3]->setText(QStringLiteral("2500"));
    rig.silent.insert(0x2005);
    rig.requests.clear();
    prompt->answerMsgBox(Mb::OK);
    w->cmdWriteValues->click();
    // Written, then read back: the drive may hold 2500 or 3000.
    ASSERT_GE(rig.requests.size(), 2);
    EXPECT_EQ(rig.requests.last().object, 0x2005);
    EXPECT_EQ(rig.requests.last().blkId & 3, 1);
    EXPECT_FALSE(gParamSet->colParams().item(QStringLiteral("8197"))->fValueRead());
    EXPECT_EQ(w->txtSetting[3]->text(), QStringLiteral("not read"));
    ASSERT_FALSE(prompt->calls().isEmpty());
    EXPECT_EQ(prompt->calls().last().text,
              QStringLiteral("Failed to write P5 to 2500\r\nThe drive did not answer."));
}

// The drive-profile values of a screen's settings and target are the
// drive's as its parameters are: what the screen filled follows what another
// window reads or writes of them, in the field's own reading; what the user
// typed stays; a value the drive gave none of shows "not read", and Set
// Values writes nothing from it, nor the old value over one read since.
TEST_F(RemoteScreens, DriveProfileFieldsFollowWhatTheProgramReadsAndWritesUntilTheUserTypes)
{
    auto *w = screen<frmVelocity>("frmVelocity");
    w->ShowForm();
    ASSERT_EQ(texts(w->txtSetting), QStringList({"txtAccSpeed=1500", "txtAccTime=65535", "txtDecSpeed=1200",
                                                 "txtDecTime=2", "txtMin=0", "txtMax=3000"}));
    ASSERT_EQ(w->txtTargetVelo->text(), QStringLiteral("-32768"));
    w->txtSetting[4]->setText(QStringLiteral("10"));
    // The read/write window writes and reads them.
    gRS232->WriteValue(0x6048, 1, 2500, 4);
    gRS232->WriteValue(0x6048, 2, -2, 2);
    gRS232->WriteValue(0x6046, 1, 20, 4);
    gRS232->WriteValue(0x6042, 0, -100, 2);
    drive(0x6049, 1, 1000, 4);
    int32_t value = 0;
    int16_t length = 0;
    gRS232->ReadValue(0x6049, 1, value, length);
    EXPECT_EQ(texts(w->txtSetting), QStringList({"txtAccSpeed=2500", "txtAccTime=65534", "txtDecSpeed=1000",
                                                 "txtDecTime=2", "txtMin=10", "txtMax=3000"}));
    EXPECT_EQ(w->txtTargetVelo->text(), QStringLiteral("-100"));
    w->optHexDec[0]->click();
    gRS232->WriteValue(0x6042, 0, 0x1234, 2);
    EXPECT_EQ(w->txtTargetVelo->text(), QStringLiteral("1234"));
    // Set Values writes what the drive holds now where the user typed nothing.
    rig.requests.clear();
    w->cmdWriteValues->click();
    EXPECT_EQ(writes(), "6048.1=c4 09 00 00, 6048.2=fe ff, 6049.1=e8 03 00 00, 6049.2=02 00, 6046.1=0a 00 00 00, "
                        "6046.2=b8 0b 00 00");
    // Answered without data bytes: what the user typed and has not written
    // yet stays his, and Set Values writes it; a value the screen filled or
    // wrote shows "not read", and Set Values passes it by and says so.
    w->txtSetting[4]->setText(QStringLiteral("30"));
    rig.values[{0x6046, 1}] = QByteArray();
    gRS232->ReadValue(0x6046, 1, value, length);
    EXPECT_EQ(w->txtSetting[4]->text(), QStringLiteral("30"));
    rig.requests.clear();
    w->cmdWriteValues->click();
    EXPECT_EQ(writes(), "6048.1=c4 09 00 00, 6048.2=fe ff, 6049.1=e8 03 00 00, 6049.2=02 00, 6046.1=1e 00 00 00, "
                        "6046.2=b8 0b 00 00");
    rig.values[{0x6046, 1}] = QByteArray();
    gRS232->ReadValue(0x6046, 1, value, length);
    EXPECT_EQ(w->txtSetting[4]->text(), QStringLiteral("not read"));
    rig.requests.clear();
    prompt->answerMsgBox(Mb::OK);
    w->cmdWriteValues->click();
    EXPECT_EQ(writes(), "6048.1=c4 09 00 00, 6048.2=fe ff, 6049.1=e8 03 00 00, 6049.2=02 00, 6046.2=b8 0b 00 00");
    EXPECT_TRUE(prompt->calls().last().text.startsWith(QStringLiteral("Not read (")));
    // A field that is no number after it ends Set Values there: the user
    // reads of the field passed by first, then of the one it stopped at.
    w->txtSetting[5]->setText(QStringLiteral("x"));
    rig.requests.clear();
    const qsizetype before = prompt->calls().size();
    prompt->answerMsgBox(Mb::OK);
    prompt->answerMsgBox(Mb::OK);
    w->cmdWriteValues->click();
    EXPECT_EQ(writes(), "6048.1=c4 09 00 00, 6048.2=fe ff, 6049.1=e8 03 00 00, 6049.2=02 00");
    ASSERT_EQ(prompt->calls().size(), before + 2);
    EXPECT_TRUE(prompt->calls()[before].text.startsWith(QStringLiteral("Not read (")));
    EXPECT_TRUE(prompt->calls()[before + 1].text.contains(QStringLiteral("Type mismatch")));
    // A screen hidden keeps following.
    w->HideForm();
    gRS232->WriteValue(0x6049, 2, 7, 2);
    EXPECT_EQ(w->txtSetting[3]->text(), QStringLiteral("7"));
}

// A drive reset sets its drive-profile objects afresh: the settings and the
// target a screen showed are no longer the drive's, and Set Values writes
// none of them back over what the drive restarted with. A reset whose answer
// was lost may have been carried out all the same.
TEST_F(RemoteScreens, AResetDriveHoldsNoneOfTheProfileValuesAScreenShowed)
{
    auto *w = screen<frmVelocity>("frmVelocity");
    for (const bool answered : {true, false}) {
        SCOPED_TRACE(answered ? "taken" : "unanswered");
        w->ShowForm();
        ASSERT_EQ(texts(w->txtSetting), QStringList({"txtAccSpeed=1500", "txtAccTime=65535", "txtDecSpeed=1200",
                                                     "txtDecTime=2", "txtMin=0", "txtMax=3000"}));
        prompt->answerMsgBox(Mb::Yes);
        if (!answered) {
            rig.silent.insert(DriveObject::MaintenanceRegister);
            prompt->answerMsgBox(Mb::OK);
        }
        modMain::SoftwareReset();
        rig.silent.clear();
        const QString notRead = modVBLM_RTR::GetText(TextId::NotRead);
        for (QLineEdit *field : w->txtSetting)
            EXPECT_EQ(field->text(), notRead) << field->objectName().toStdString();
        EXPECT_EQ(w->txtTargetVelo->text(), notRead);
        rig.requests.clear();
        prompt->answerMsgBox(Mb::OK);
        w->cmdWriteValues->click();
        EXPECT_EQ(writes(), "");
        w->HideForm();
    }
}

// What the user types while a write of the screen waits for its answer, or
// typed before switching the base, stays the user's: the write taken, or a
// read or write of the same object by the program afterwards, does not put
// the screen's value over it.
TEST_F(RemoteScreens, WhatTheUserTypedStaysWhileAWriteWaitsAndAcrossTheBase)
{
    torqueParameters();
    auto *velocity = screen<frmVelocity>("frmVelocity");
    auto *torque = screen<frmTorque>("frmTorque");
    velocity->ShowForm();
    torque->ShowForm();
    rig.onDriveWrite = [&](const CommObjRig::Frame &frame) {
        if (frame.object == 0x6048 && frame.subIndex == 1)
            velocity->txtSetting[0]->setText(QStringLiteral("1700"));
        else if (frame.object == 0x6042)
            velocity->txtTargetVelo->setText(QStringLiteral("-50"));
        else if (frame.object == 0x2005)
            torque->txtSetting[3]->setText(QStringLiteral("2600"));
    };
    velocity->cmdWriteValues->click();
    velocity->txtTargetVelo->setText(QStringLiteral("-100"));
    velocity->WriteTarget();
    torque->cmdWriteValues->click();
    rig.onDriveWrite = nullptr;
    EXPECT_EQ(velocity->txtSetting[0]->text(), QStringLiteral("1700"));
    EXPECT_EQ(velocity->txtTargetVelo->text(), QStringLiteral("-50"));
    EXPECT_EQ(torque->txtSetting[3]->text(), QStringLiteral("2600"));
    velocity->optHexDec[0]->click();
    EXPECT_EQ(velocity->txtTargetVelo->text(), QStringLiteral("FFCE"));

    gRS232->WriteValue(0x6048, 1, 2500, 4);
    gRS232->WriteValue(0x6042, 0, 7, 2);
    route(0x2005, 2700);
    EXPECT_EQ(velocity->txtSetting[0]->text(), QStringLiteral("1700"));
    EXPECT_EQ(velocity->txtTargetVelo->text(), QStringLiteral("FFCE"));
    EXPECT_EQ(torque->txtSetting[3]->text(), QStringLiteral("2600"));
    EXPECT_TRUE(prompt->calls().isEmpty());
}

// Shown anew (hidden and shown again, as a change of language or of node does
// with every shown screen), a screen reads the drive again as after an
// upload: the fields it filled follow, what the user typed and did not
// write, settings and target, stays his.
TEST_F(RemoteScreens, AScreenShownAgainKeepsWhatTheUserTypedAndFollowsTheDriveElsewhere)
{
    torqueParameters();
    const struct {
        const char *window;
        int typed;          // the settings field the user types into
        int untyped;        // the one of object.subIndex, left as the screen filled it
        int object;
        int subIndex;
        int bytes;
        const char *target; // the target box, where the screen has one
    } rows[] = {
        {"frmVelocity", 5, 4, 0x6046, 1, 4, "txtTargetVelo"},
        {"frmTorque", 2, 3, 0x2005, 0, 2, "txtTargetTorque"},
        {"frmHoming", 0, 3, 0x607C, 0, 4, "txtMethod"},
        {"frmPosing", 7, 0, 0x6081, 0, 4, nullptr},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.window);
        RemoteScreen *w = modeScreen(row.window);
        w->ShowForm();
        QLineEdit *typed = w->txtSetting[row.typed];
        QLineEdit *target = row.target != nullptr ? control<QLineEdit>(w, row.target) : nullptr;
        typed->setText(QStringLiteral("77"));
        if (target != nullptr)
            target->setText(QStringLiteral("12"));
        drive(row.object, row.subIndex, 99, row.bytes);
        w->HideForm();
        w->ShowForm();
        EXPECT_EQ(typed->text(), QStringLiteral("77"));
        EXPECT_EQ(w->txtSetting[row.untyped]->text(), QStringLiteral("99"));
        if (target != nullptr) {
            EXPECT_EQ(target->text(), QStringLiteral("12"));
        }
        w->HideForm();
    }
    EXPECT_TRUE(prompt->calls().isEmpty());
}

// A parameter's value the drive took from Set Values is the drive's, shown
// as the screen shows what it reads of the parameter, whatever the user
// typed for it, and it follows the next read.
TEST_F(RemoteScreens, AParameterSetValuesWroteShowsTheValueTheDriveTook)
{
    torqueParameters();
    auto *w = screen<frmTorque>("frmTorque");
    w->ShowForm();
    QLineEdit *iqMax = w->txtSetting[2];
    for (const char *typed : {"120.6", "&H79", "121"}) {
        SCOPED_TRACE(typed);
        iqMax->setText(QLatin1String(typed));
        rig.requests.clear();
        w->cmdWriteValues->click();
        EXPECT_EQ(writes(), "2003.0=79 00, 2005.0=b8 0b");
        EXPECT_EQ(iqMax->text(), QStringLiteral("121"));
        const std::shared_ptr<clsParamTag> &p3 = gParamSet->colParams().item(QStringLiteral("8195"));
        EXPECT_TRUE(p3->fValueRead());
        EXPECT_EQ(p3->iValue(), 121);
        route(0x2003, 140);
        EXPECT_EQ(iqMax->text(), QStringLiteral("140"));
    }
    EXPECT_TRUE(prompt->calls().isEmpty());
}

// What the user types into a field while the screen reads it is newer than
// the value the read brings, and stays; what the field showed when he pressed
// Get Values or Read is replaced, also after he switched the base meanwhile,
// and the value shows in the base chosen then.
TEST_F(RemoteScreens, WhatTheUserTypesWhileAFieldIsReadStays)
{
    const auto type = [](QLineEdit *box, const char *text) {
        box->selectAll();
        QTest::keyClicks(box, QLatin1String(text));
    };
    auto *w = screen<frmVelocity>("frmVelocity");
    w->ShowForm();
    QLineEdit *accSpeed = w->txtSetting[0];
    QLineEdit *decTime = w->txtSetting[3];
    QLineEdit *target = w->txtTargetVelo;

    type(accSpeed, "5");
    CommObjRig::later([&] { type(decTime, "9"); });
    w->cmdReadValues->click();
    EXPECT_EQ(accSpeed->text(), QStringLiteral("1500"));
    EXPECT_EQ(decTime->text(), QStringLiteral("9"));
    CommObjRig::later([&] { type(accSpeed, "1700"); });
    w->cmdReadValues->click();
    EXPECT_EQ(accSpeed->text(), QStringLiteral("1700"));
    EXPECT_EQ(decTime->text(), QStringLiteral("2"));

    CommObjRig::later([&] { type(target, "-50"); });
    w->cmdReadTargetPos->click();
    EXPECT_EQ(target->text(), QStringLiteral("-50"));
    CommObjRig::later([w] { w->optHexDec[0]->click(); });
    w->cmdReadTargetPos->click();
    ASSERT_FALSE(w->Decimal());
    EXPECT_EQ(target->text(), QStringLiteral("8000"));
    EXPECT_TRUE(prompt->calls().isEmpty());
}

// A target the drive took is its value again, also where the user switched
// the base while the write waited: it follows what the program writes of it
// afterwards.
TEST_F(RemoteScreens, ATargetTakenWhileTheBaseWasSwitchedFollowsLaterValues)
{
    auto *w = screen<frmVelocity>("frmVelocity");
    w->ShowForm();
    w->txtTargetVelo->setText(QStringLiteral("-100"));
    rig.requests.clear();
    CommObjRig::later([w] { w->optHexDec[0]->click(); });
    w->cmdWriteTargetVelo->click();
    ASSERT_EQ(writes(), "6042.0=9c ff");
    EXPECT_EQ(w->txtTargetVelo->text(), QStringLiteral("FF9C"));
    gRS232->WriteValue(0x6042, 0, 7, 2);
    EXPECT_EQ(w->txtTargetVelo->text(), QStringLiteral("0007"));
    EXPECT_TRUE(prompt->calls().isEmpty());
}

TEST_F(RemoteScreens, StartCommandsGoOnlyAfterTheModeQuestionIsAnsweredYes)
{
    const struct {
        const char *window;
        const char *button;
        int32_t mode;
        const char *start;
    } rows[] = {
        {"frmVelocity", "cmdRun", 2, "6040.0=0f 00"},
        {"frmTorque", "cmdRun", 4, "6040.0=0f 00"},
        {"frmHoming", "cmdStartHoming", 6, "6040.0=1f 00"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.window);
        RemoteScreen *w = modeScreen(row.window);
        w->ShowForm();
        auto *start = control<QPushButton>(w, row.button);
        drive(DriveObject::Controlword, 0, 0, 2);

        // Outside remote mode: one question; No sends nothing.
        rig.setParam(22, 0);
        rig.setCached(0x6061, row.mode);
        rig.requests.clear();
        const qsizetype asked = prompt->calls().size();
        prompt->answerMsgBox(Mb::No);
        start->click();
        ASSERT_EQ(prompt->calls().size(), asked + 1);
        EXPECT_EQ(prompt->calls()[asked].buttons, Mb::YesNo | Mb::DefaultButton2);
        EXPECT_EQ(prompt->calls()[asked].text,
                  QStringLiteral("Drive is not in Remote Mode.\r\nOK to set Remote Mode?"));
        EXPECT_EQ(writes(), "");

        // Remote, in another mode: Yes sets the mode, then the start follows.
        rig.setParam(22, 3);
        rig.setCached(0x6061, 1);
        drive(0x6061, 0, row.mode, 1);
        rig.requests.clear();
        prompt->answerMsgBox(Mb::Yes);
        start->click();
        ASSERT_EQ(prompt->calls().size(), asked + 2);
        EXPECT_TRUE(prompt->calls()[asked + 1].text.startsWith(
            QStringLiteral("Current Mode_Of_Operation is indicated to be Profile Position Mode")));
        EXPECT_EQ(writes(), QStringLiteral("6060.0=%1, ").arg(row.mode, 2, 10, QLatin1Char('0')).toStdString()
                                + row.start);

        // In its mode: no question.
        drive(DriveObject::Controlword, 0, 0, 2);
        rig.requests.clear();
        start->click();
        EXPECT_EQ(writes(), row.start);
        EXPECT_EQ(prompt->calls().size(), asked + 2);
        w->HideForm();
    }
}

TEST_F(RemoteScreens, EveryStartHomingStartsARun)
{
    auto *w = screen<frmHoming>("frmHoming");
    driveReady(6);
    drive(DriveObject::Controlword, 0, 0, 2);
    w->ShowForm();
    rig.requests.clear();
    w->cmdStartHoming->click();
    // The start stands on the drive: the next one takes it back first, so
    // that the drive sees a rising edge.
    w->cmdStartHoming->click();
    EXPECT_EQ(writes(), "6040.0=1f 00, 6040.0=0f 00, 6040.0=1f 00");
    // After Stop the start goes alone.
    w->cmdStop->click();
    rig.requests.clear();
    w->cmdStartHoming->click();
    EXPECT_EQ(writes(), "6040.0=1f 00");
    EXPECT_TRUE(prompt->calls().isEmpty());
}

// After the serial device vanished everything stays quiet until the link is
// started again, except a command the user gives: each Stop or Shut Down
// says once that it did not reach the drive.
TEST_F(RemoteScreens, StopAfterTheDeviceVanishedSaysItDidNotReachTheDrive)
{
    auto *w = screen<frmVelocity>("frmVelocity");
    driveReady(2);
    w->ShowForm();
    prompt->answerMsgBox(Mb::OK);
    rig.port->vanish();
    ASSERT_TRUE(DriveLink::waitFor([this] { return prompt->calls().size() == 1; }, 3000));
    const QString notReached = QStringLiteral("The command did not reach the drive.\r\nThe serial device is no longer "
                                              "there: /dev/fake\r\nCommunication stopped. Start it again when the "
                                              "device is back.");
    for (QPushButton *command : {w->cmdStop, w->cmdShutDown, w->cmdStop}) {
        prompt->answerMsgBox(Mb::OK);
        command->click();
        EXPECT_EQ(prompt->calls().last().text, notReached);
    }
    EXPECT_EQ(prompt->calls().size(), 4);
    // A read of the screen's own stays quiet.
    w->cmdReadValues->click();
    EXPECT_EQ(prompt->calls().size(), 4);
}
