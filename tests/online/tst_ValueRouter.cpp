// The value router: each value to its cache and to the window members that
// show it, a parameter's lost value to the same members, the monitor
// record's validity rule, the changed-parameter protocol through P999 and
// the re-routing after a bulk transfer.
#include "comm/CommObjRig.h"
#include "support/ScriptedPrompt.h"

#include "comm/clsPollObj.h"
#include "comm/clsRS232.h"
#include "comm/modCANobjects.h"
#include "online/LiveValues.h"
#include "online/modMain.h"
#include "online/modWinUtil.h"
#include "online/OnlineWindow.h"
#include "params/clsParamSet.h"
#include "params/clsParamTag.h"
#include "services/globals.h"

#include <QVariant>
#include <gtest/gtest.h>

namespace {

QStringList calls;

// Stands in for every online window at once and records what the router
// sets, as "<window>.<member>(<value>)".
class RecordingWindow : public OnlineWindow,
                        public DisplayValues,
                        public CtrlSchemeValues,
                        public TerminalValues,
                        public ExtBoardValues,
                        public PositionValues,
                        public StatusWordValues,
                        public ModeOfOpValues,
                        public VelocityValues,
                        public TorqueValues,
                        public RecorderValues,
                        public ParamListRows {
public:
    explicit RecordingWindow(const QString &name) : OnlineWindow(name, 0, {}, {0, 0}) {}

    void setStatus(std::optional<int16_t> v) override { log("Status", orNotRead(v)); }
    void setDspByte(int16_t i, std::optional<int16_t> v) override
    {
        log("DspByte", QStringLiteral("%1,%2").arg(i).arg(orNotRead(v).toString()));
    }
    void setLedVal(std::optional<int16_t> v) override { log("LedVal", orNotRead(v)); }
    void setTemp(std::optional<int16_t> v) override { log("Temp", orNotRead(v)); }
    void setUdc(std::optional<int16_t> v) override { log("Udc", orNotRead(v)); }
    void setRampRef(int16_t v) override { log("RampRef", v); }
    void setRampOut(int16_t v) override { log("RampOut", v); }
    void setActSpd(std::optional<float> v) override { log("ActSpd", orNotRead(v)); }
    void setActPos(std::optional<int32_t> v) override { log("ActPos", orNotRead(v)); }
    void setCurrent(int16_t v) override { log("Current", v); }
    void setVoltage(int16_t v) override { log("Voltage", v); }
    void setFreq(int16_t v) override { log("Freq", v); }
    void setFlux(float v) override { log("Flux", v); }
    void setUD(int16_t v) override { log("UD", v); }
    void setUQ(int16_t v) override { log("UQ", v); }
    void setID(int16_t v) override { log("ID", v); }
    void setIQ(int16_t v) override { log("IQ", v); }
    void MonitorNotGiven(int16_t sub) override { log("NotGiven", sub); }
    void setControlMode(std::optional<int16_t> v) override { log("ControlMode", orNotRead(v)); }
    void setMotorType(std::optional<int16_t> v) override { log("MotorType", orNotRead(v)); }
    void UpdateRatedValues() override { log("UpdateRatedValues"); }
    void SetEncoderVisible(bool v) override { log("EncoderVisible", v); }
    void setDigIn(int16_t v) override { log("DigIn", v); }
    void setDigOut(bool v) override { log("DigOut", v); }
    void setAnaIn(int16_t v) override { log("AnaIn", v); }
    void setAnaOut(int16_t v) override { log("AnaOut", v); }
    void UpdateDigInParams(int16_t i) override { log("UpdateDigInParams", i); }
    void UpdateDigOutParams() override { log("UpdateDigOutParams"); }
    void UpdateAnaInParams() override { log("UpdateAnaInParams"); }
    void UpdateAnaOutParams() override { log("UpdateAnaOutParams"); }
    void UpdateDigInInversion() override { log("UpdateDigInInversion"); }
    void setDigState(int16_t v) override { log("DigState", v); }
    void DigStateNotGiven() override { log("DigStateNotGiven"); }
    void UpdateDigParams() override { log("UpdateDigParams"); }
    void setPosition(std::optional<int32_t> v) override { log("Position", orNotRead(v)); }
    void setStatusWord(std::optional<int32_t> v) override { log("StatusWord", orNotRead(v)); }
    void setModeOfOp(int16_t v) override { log("ModeOfOp", v); }
    void setActualVelocity(std::optional<int32_t> v) override { log("ActualVelocity", orNotRead(v)); }
    void setVlActVelo(std::optional<int32_t> v) override { log("VlActVelo", orNotRead(v)); }
    void setVelocityDemand(std::optional<int32_t> v) override { log("VelocityDemand", orNotRead(v)); }
    void setActualTorque(std::optional<int32_t> v) override { log("ActualTorque", orNotRead(v)); }
    void setRecorderStopped(bool v) override { log("RecorderStopped", v); }
    void UpdateListItem(int16_t object) override { log("UpdateListItem", object); }

protected:
    void SetCaptions() override {}
    void ReapplyValues() override { log("UpdateForm"); }

private:
    template <class T>
    static QVariant orNotRead(std::optional<T> v)
    {
        return v ? QVariant::fromValue(*v) : QVariant(QStringLiteral("none"));
    }
    void log(const char *member, const QVariant &value = {})
    {
        QString call = Name().mid(3) + QLatin1Char('.') + QLatin1String(member);
        if (value.isValid())
            call += QLatin1Char('(') + value.toString() + QLatin1Char(')');
        calls << call;
    }
};

const QStringList WindowNames{"frmDisplay", "frmTerminal", "frmCtrlScheme", "frmParamList", "frmExtBoard",
                              "frmTorque", "frmVelocity", "frmPosing", "frmHoming", "frmStatusWord",
                              "frmRecorder"};

int32_t route(int object, int subIndex, int32_t value, bool force = true)
{
    modMain::UpdateObject(static_cast<int16_t>(object), static_cast<int16_t>(subIndex), value, force);
    return value;
}

class ValueRouter : public ::testing::Test {
protected:
    void SetUp() override
    {
        calls.clear();
        addParam(23, 3, 1);
        addParam(243, 1, 0);
        addParam(5, 1, 0);
        addParam(7, 1, 0);
        gOnlineWindows.Clear();
        for (const QString &name : WindowNames)
            gOnlineWindows.Add(name, [name] { return new RecordingWindow(name); });
        rig.open();
    }
    void TearDown() override
    {
        gTerminating = true;
        gOnlineWindows.Clear();
        EXPECT_EQ(prompt->pendingAnswers(), 0);
    }

    QStringList polled() const
    {
        QStringList objects;
        for (const auto &entry : gPollObjs)
            objects << QStringLiteral("%1x%2").arg(entry.second.iObjIdx, 0, 16).arg(entry.second.iInstance);
        objects.sort();
        return objects;
    }

    CommObjRig rig;
    ScriptedPromptInstaller prompt;
};

} // namespace

TEST_F(ValueRouter, EachObjectReachesItsWindowMembersInOrder)
{
    struct Row {
        int object;
        int32_t value;
        QStringList expected;
    };
    rig.setCached(0x6061, 3);
    const Row rows[] = {
        {0x2000 + 247, 1500, {"Display.Status(1500)"}},
        {0x2000 + 29, 1234, {"CtrlScheme.ActSpd(1234)"}},
        {0x2000 + 105, 1, {"CtrlScheme.MotorType(1)"}},
        {0x2000 + 57, 0, {"Terminal.UpdateDigOutParams"}},
        {0x2000 + 40, 0, {"Terminal.UpdateDigInParams(1)"}},
        {0x2000 + 44, 0, {"Terminal.UpdateDigInParams(5)"}},
        {0x2000 + 39, 0, {"Terminal.UpdateDigInInversion"}},
        {0x2000 + 32, 0, {"Terminal.UpdateAnaInParams"}},
        {0x2000 + 55, 0, {"Terminal.UpdateAnaOutParams"}},
        {0x2000 + 500, 0, {"ExtBoard.UpdateDigParams"}},
        {0x2000 + 510, 0, {"ExtBoard.UpdateDigParams"}},
        {0x2000 + 552, 0, {"ExtBoard.UpdateDigParams"}},
        {0x2000 + 560, 0, {"ExtBoard.UpdateDigParams"}},
        {0x2000 + 505, 0, {}},
        {0x6064, -70000, {"CtrlScheme.ActPos(-70000)", "Posing.Position(-70000)", "Homing.Position(-70000)"}},
        {0x6041, 0x8231, {"StatusWord.StatusWord(33329)", "Posing.StatusWord(33329)"}},
        {0x606C, 100000, {"Velocity.ActualVelocity(100000)"}},
        {0x6044, -5, {"Velocity.VlActVelo(-5)"}},
        {0x6043, 7, {"Velocity.VelocityDemand(7)"}},
        {0x6077, -300, {"Torque.ActualTorque(-300)"}},
        // Not remote: the mode of operation goes to the status-word screen only.
        {0x6061, 3, {"StatusWord.ModeOfOp(3)"}},
        // P22 not remote: the control mode is the cached P23.
        {0x2000 + 22, 0, {"ParamList.UpdateListItem(8214)", "CtrlScheme.ControlMode(1)"}},
        // P22 remote: the mode of operation (3, profile velocity) runs control mode 2.
        {0x2000 + 22, 3, {"ParamList.UpdateListItem(8214)", "CtrlScheme.ControlMode(2)"}},
        {0x6061, 1, {"StatusWord.ModeOfOp(1)", "CtrlScheme.ControlMode(5)"}},
        // Remote mode leaves the diagram to the mode of operation.
        {0x2000 + 23, 0, {"ParamList.UpdateListItem(8215)"}},
        {0x2000 + 400, 1, {}},
        {0x2000 + 400, 0, {"Recorder.RecorderStopped(true)"}},
        {0x2000 + 401, 0, {}},
        {0x2000 + 998, 1, {}},
        {0x2000 + 997, 1, {}},
        {0x1000, 1, {}},
    };
    for (const Row &row : rows) {
        calls.clear();
        route(row.object, 0, row.value);
        EXPECT_EQ(calls, row.expected) << std::hex << row.object << " = " << std::dec << row.value;
    }
    // A parameter the description holds is stored and its list row refreshed.
    calls.clear();
    rig.setParam(22, 0);
    route(0x2000 + 23, 0, 4);
    EXPECT_EQ(calls, QStringList({"ParamList.UpdateListItem(8215)", "CtrlScheme.ControlMode(4)"}));
    EXPECT_TRUE(gFeedbackConnected);
    EXPECT_EQ(rig.param(23), 4);
    EXPECT_TRUE(prompt->calls().isEmpty());
}

// A parameter whose value the program no longer holds (its write and
// read-back unanswered) reaches the windows by the rows its value takes:
// those that re-read the set find it not read, the others are told it is
// not read, the live values among them included. Read again, even with the
// value it had, it is routed as any value.
TEST_F(ValueRouter, ALostParameterReachesTheWindowsOfItsValue)
{
    for (int number : {29, 32, 39, 40, 55, 57, 102, 103, 105, 247, 510})
        addParam(number, 1, 1);
    rig.setParam(22, 0);
    gOnlineWindows.Item(QStringLiteral("frmParamList"));
    const QString notRead = QStringLiteral("none");
    struct Row {
        int param;
        QStringList lost, readAgain;
    };
    const QStringList digOut{"Terminal.UpdateDigOutParams"}, ratedValues{"CtrlScheme.UpdateRatedValues"};
    const Row rows[] = {
        {57, digOut, digOut},
        {40, {"Terminal.UpdateDigInParams(1)"}, {"Terminal.UpdateDigInParams(1)"}},
        {39, {"Terminal.UpdateDigInInversion"}, {"Terminal.UpdateDigInInversion"}},
        {32, {"Terminal.UpdateAnaInParams"}, {"Terminal.UpdateAnaInParams"}},
        {55, {"Terminal.UpdateAnaOutParams"}, {"Terminal.UpdateAnaOutParams"}},
        {510, {"ExtBoard.UpdateDigParams"}, {"ExtBoard.UpdateDigParams"}},
        {102, ratedValues, ratedValues},
        {103, ratedValues, ratedValues},
        {105, {"CtrlScheme.MotorType(" + notRead + ")"}, {"CtrlScheme.MotorType(1)"}},
        {23, {"CtrlScheme.ControlMode(" + notRead + ")"}, {"CtrlScheme.ControlMode(1)"}},
        {22, {"CtrlScheme.ControlMode(" + notRead + ")"}, {"CtrlScheme.ControlMode(1)"}},
        // Live values, polled while shown: not read until the next poll
        // brings a value, never the last one shown.
        {29, {"CtrlScheme.ActSpd(" + notRead + ")"}, {"CtrlScheme.ActSpd(1)"}},
        {247, {"Display.Status(" + notRead + ")"}, {"Display.Status(1)"}},
    };
    for (const Row &row : rows) {
        const int16_t object = static_cast<int16_t>(0x2000 + row.param);
        const QStringList listRow{QStringLiteral("ParamList.UpdateListItem(%1)").arg(object)};
        const int32_t held = gParamSet->colParams().item(QString::number(object))->iValue();
        calls.clear();
        gParamSet->colParams().item(QString::number(object))->setFValueRead(false);
        // Told at once, also while an upload suspends updates.
        gSuspendUpdates = true;
        modMain::ParamValueLost(object);
        gSuspendUpdates = false;
        EXPECT_EQ(calls, listRow + row.lost) << "P" << row.param;
        calls.clear();
        route(object, 0, held, false);
        EXPECT_EQ(calls, listRow + row.readAgain) << "P" << row.param;
    }

    // The mode the scheme shows is not known while a parameter that decides
    // it is not: P22, or P23 outside remote mode.
    rig.setCached(0x6061, 3);
    const auto lose = [](int number) {
        gParamSet->colParams().item(QString::number(0x2000 + number))->setFValueRead(false);
    };
    lose(22);
    calls.clear();
    route(0x2000 + 23, 0, 4, false);
    route(0x6061, 0, 1);
    EXPECT_EQ(calls, QStringList({"ParamList.UpdateListItem(8215)", "CtrlScheme.ControlMode(" + notRead + ")",
                                  "StatusWord.ModeOfOp(1)"}));
    route(0x2000 + 22, 0, 3, false);
    lose(23);
    calls.clear();
    route(0x2000 + 22, 0, 0);
    route(0x2000 + 22, 0, 3);
    EXPECT_EQ(calls, QStringList({"ParamList.UpdateListItem(8214)", "CtrlScheme.ControlMode(" + notRead + ")",
                                  "ParamList.UpdateListItem(8214)", "CtrlScheme.ControlMode(5)"}));

    // In remote mode the mode of operation decides it: answered without data
    // bytes, the mode is not known, also when P22 is routed again meanwhile.
    calls.clear();
    modMain::ValueNotGiven(0x6061, 0);
    route(0x2000 + 22, 0, 3, true);
    EXPECT_EQ(calls, QStringList({"StatusWord.ModeOfOp(0)", "CtrlScheme.ControlMode(" + notRead + ")",
                                  "ParamList.UpdateListItem(8214)", "CtrlScheme.ControlMode(" + notRead + ")"}));
    // A P22 of remote mode no longer known: the mode of operation decides no
    // control mode.
    lose(22);
    calls.clear();
    route(0x6061, 0, 1);
    EXPECT_EQ(calls, QStringList({"StatusWord.ModeOfOp(1)"}));
    EXPECT_TRUE(prompt->calls().isEmpty());
}

// The drive answers a poll of a drive-profile value without data bytes: the
// windows that show it show it not read, the status word is no longer known;
// the next value is routed as any value.
TEST_F(ValueRouter, ADriveProfileValueNotGivenReachesItsWindowsAsNotRead)
{
    const QString notRead = QStringLiteral("none");
    route(0x6041, 0, 0x0637);
    calls.clear();
    for (int object : {0x6041, 0x6064, 0x606C, 0x6044, 0x6043, 0x6077})
        modMain::ValueNotGiven(static_cast<int16_t>(object), 0);
    EXPECT_EQ(calls, QStringList({"StatusWord.StatusWord(" + notRead + ")", "Posing.StatusWord(" + notRead + ")",
                                  "CtrlScheme.ActPos(" + notRead + ")", "Posing.Position(" + notRead + ")",
                                  "Homing.Position(" + notRead + ")", "Velocity.ActualVelocity(" + notRead + ")",
                                  "Velocity.VlActVelo(" + notRead + ")", "Velocity.VelocityDemand(" + notRead + ")",
                                  "Torque.ActualTorque(" + notRead + ")"}));
    EXPECT_FALSE(gCANObjects.item(modCANobjects::ObjKey(0x6041, 0)).fKnown);
    // Told at once, also while an upload suspends updates.
    calls.clear();
    gSuspendUpdates = true;
    modMain::ValueNotGiven(0x6077, 0);
    gSuspendUpdates = false;
    EXPECT_EQ(calls, QStringList({"Torque.ActualTorque(" + notRead + ")"}));
    calls.clear();
    route(0x6041, 0, 0x0637);
    EXPECT_EQ(calls, QStringList({"StatusWord.StatusWord(1591)", "Posing.StatusWord(1591)"}));
    EXPECT_TRUE(gCANObjects.item(modCANobjects::ObjKey(0x6041, 0)).fKnown);
    EXPECT_TRUE(prompt->calls().isEmpty());
}

TEST_F(ValueRouter, ParameterIsCachedAndRoutedOnlyWhenChangedOrForced)
{
    // The sign rule reaches the cache and the caller's variable.
    EXPECT_EQ(route(0x2001, 0, 40000, false), 40000 - 65536);
    EXPECT_EQ(rig.param(1), 40000 - 65536);
    EXPECT_EQ(calls, QStringList({"ParamList.UpdateListItem(8193)"}));

    calls.clear();
    route(0x2001, 0, 40000, false);
    EXPECT_TRUE(calls.isEmpty());
    route(0x2001, 0, 40000, true);
    EXPECT_EQ(calls, QStringList({"ParamList.UpdateListItem(8193)"}));

    // A parameter the description does not know reaches its windows uncached.
    calls.clear();
    route(0x2000 + 247, 0, 2000, false);
    route(0x2000 + 247, 0, 2000, false);
    modMain::ValueNotGiven(0x2000 + 247, 0);
    EXPECT_EQ(calls, QStringList({"Display.Status(2000)", "Display.Status(2000)", "Display.Status(none)"}));

    // Drive-profile values are routed even when unchanged; 32 bits stay.
    calls.clear();
    EXPECT_EQ(route(0x6041, 0, 0x8231, false), 0x8231);
    route(0x6041, 0, 0x8231, false);
    EXPECT_EQ(rig.cached(0x6041), 0x8231);
    EXPECT_EQ(calls.size(), 4);

    // While the upload reads every value no window is told, but the
    // program's copy follows the drive.
    gSuspendUpdates = true;
    calls.clear();
    route(0x2001, 0, 5);
    route(0x6041, 0, 6);
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_EQ(rig.param(1), 5);
    EXPECT_EQ(rig.cached(0x6041), 6);
    gSuspendUpdates = false;

    EXPECT_TRUE(prompt->calls().isEmpty());
}

TEST_F(ValueRouter, FailuresAreReportedAsUpdateObjectAndEndTheRouting)
{
    struct Row {
        int object;
        int subIndex;
        int32_t value;
        QString text;
    };
    const Row rows[] = {
        {0x0FFF, 0, 1, "obj < 1000hex"},
        {0x8000, 0, 1, "obj < 1000hex"},
        {0x2407, 31, 1, "Subscript out of range"},
        // The mode of operation shown is a 16-bit member.
        {0x6061, 0, 70000, "Overflow"},
    };
    for (const Row &row : rows) {
        calls.clear();
        const auto before = prompt->calls().size();
        prompt->answerMsgBox(Mb::OK);
        route(row.object, row.subIndex, row.value);
        ASSERT_EQ(prompt->calls().size(), before + 1);
        const QString text = prompt->calls().last().text;
        EXPECT_TRUE(text.contains("UpdateObject")) << text.toStdString();
        EXPECT_TRUE(text.contains(row.text)) << text.toStdString();
        EXPECT_TRUE(calls.isEmpty());
    }
}

TEST_F(ValueRouter, MonitorRecordFollowsItsValidityBit)
{
    const int M = 0x2407;
    // Panel words 1 to 4: the display takes its eight bytes when the fourth arrives.
    route(M, 1, 0x0201);
    route(M, 2, 0x0403);
    route(M, 3, 0x0605);
    EXPECT_TRUE(calls.isEmpty());
    route(M, 4, 0xFF07);
    EXPECT_EQ(calls, QStringList({"Display.DspByte(0,1)", "Display.DspByte(1,2)", "Display.DspByte(2,3)",
                                  "Display.DspByte(3,4)", "Display.DspByte(4,5)", "Display.DspByte(5,6)",
                                  "Display.DspByte(6,7)", "Display.DspByte(7,255)"}));
    EXPECT_EQ(gP1031Values[4], -249);

    // Sub-index 5: LED byte, inputs and relay; bit 15 clear.
    calls.clear();
    route(M, 5, 0x25AB);
    EXPECT_EQ(calls, QStringList({"Display.LedVal(171)", "Terminal.DigIn(5)", "Terminal.DigOut(true)"}));

    struct Row {
        int subIndex;
        int32_t value;
        QString invalid;   // routed while bit 15 of sub-index 5 is clear
        QString valid;     // routed while it is set
    };
    const Row rows[] = {
        {6, 300, "CtrlScheme.RampRef(300)", "CtrlScheme.RampRef(300)"},
        {7, 300, "CtrlScheme.RampOut(0)", "CtrlScheme.RampOut(300)"},
        {8, 300, "", ""},
        {9, 300, "Terminal.AnaIn(300)", "Terminal.AnaIn(300)"},
        {10, 45, "Display.Temp(45)", "Display.Temp(45)"},
        {11, 560, "Display.Udc(560)", "Display.Udc(560)"},
        {12, 300, "CtrlScheme.Current(0)", "CtrlScheme.Current(300)"},
        {13, 300, "CtrlScheme.Voltage(0)", "CtrlScheme.Voltage(300)"},
        {15, 51, "CtrlScheme.Freq(0)", "CtrlScheme.Freq(20)"},
        {15, 52, "CtrlScheme.Freq(0)", "CtrlScheme.Freq(21)"},
        {15, -51, "CtrlScheme.Freq(0)", "CtrlScheme.Freq(-20)"},
        {16, 300, "CtrlScheme.UD(0)", "CtrlScheme.UD(300)"},
        {17, 300, "CtrlScheme.UQ(0)", "CtrlScheme.UQ(300)"},
        {18, 300, "CtrlScheme.ID(0)", "CtrlScheme.ID(300)"},
        {19, 300, "CtrlScheme.IQ(300)", "CtrlScheme.IQ(300)"},
        {20, 300, "CtrlScheme.Flux(0)", "CtrlScheme.Flux(300)"},
        {21, 300, "", ""},
        {24, 300, "Terminal.AnaOut(300)", "Terminal.AnaOut(300)"},
        {26, 0x0103, "ExtBoard.DigState(259)", "ExtBoard.DigState(259)"},
        {30, 300, "", ""},
    };
    for (const bool valid : {false, true}) {
        route(M, 5, valid ? 0x8000 : 0x0000);
        for (const Row &row : rows) {
            calls.clear();
            route(M, row.subIndex, row.value);
            const QString expected = valid ? row.valid : row.invalid;
            EXPECT_EQ(calls, expected.isEmpty() ? QStringList() : QStringList({expected}))
                << row.subIndex << (valid ? " valid" : " invalid");
            const bool zeroed = !valid && QList<int>({7, 8, 12, 13, 15, 16, 17, 18, 20}).contains(row.subIndex);
            EXPECT_EQ(gP1031Values[row.subIndex], zeroed ? 0 : row.value) << row.subIndex;
        }
    }
    EXPECT_TRUE(prompt->calls().isEmpty());
}

// The drive answers a poll of the monitor without data bytes: what the
// display, the terminal and the control scheme show of it is not read, the
// panel once its fourth word arrives and until every word is given again.
TEST_F(ValueRouter, AMonitorValueNotGivenShowsNotReadWhereItIsShown)
{
    const int M = 0x2407;
    for (int sub : {1, 2, 3, 4})
        route(M, sub, 0x0100 * sub);
    calls.clear();
    for (int sub : {10, 11, 5, 12, 9, 2})
        modMain::ValueNotGiven(M, static_cast<int16_t>(sub));
    EXPECT_EQ(calls, QStringList({"Display.Temp(none)", "Display.Udc(none)", "Display.LedVal(none)",
                                  "Terminal.NotGiven(5)", "CtrlScheme.NotGiven(12)", "Terminal.NotGiven(9)"}));

    const auto panel = [](const QString &bytes) {
        QStringList set;
        const QStringList each = bytes.split(QLatin1Char(' '));
        for (int i = 0; i < 8; ++i)
            set << QStringLiteral("Display.DspByte(%1,%2)").arg(i).arg(each.value(i, each.last()));
        return set;
    };
    const QString notRead = QStringLiteral("none");
    calls.clear();
    route(M, 3, 0x0300);
    route(M, 4, 0x0400);
    EXPECT_EQ(calls, panel(notRead));
    calls.clear();
    route(M, 1, 0x0100);
    route(M, 2, 0x0200);
    route(M, 3, 0x0300);
    route(M, 4, 0x0400);
    EXPECT_EQ(calls, panel(QStringLiteral("0 1 0 2 0 3 0 4")));
    calls.clear();
    modMain::ValueNotGiven(M, 4);
    EXPECT_EQ(calls, panel(notRead));
    // Given again, each value is routed as any value.
    calls.clear();
    route(M, 4, 0x0400);
    route(M, 10, 45);
    route(M, 5, 0x25AB);
    EXPECT_EQ(calls, panel(QStringLiteral("0 1 0 2 0 3 0 4"))
                         + QStringList({"Display.Temp(45)", "Display.LedVal(171)", "Terminal.DigIn(5)",
                                        "Terminal.DigOut(true)"}));
    EXPECT_TRUE(prompt->calls().isEmpty());
}

// What the monitor record holds of a value the drive did not give is no
// value to its readers: the voltage reference the recorder scales with is
// not read, and while the validity bit is not given a controller value is
// neither the drive's nor 0 (the bit before may be either).
TEST_F(ValueRouter, AMonitorValueNotGivenLeavesNothingTheRecordsReadersTakeForAValue)
{
    const int M = 0x2407;
    route(M, 21, 400);
    modMain::ValueNotGiven(M, 21);
    EXPECT_EQ(gP1031Values[21], 0);

    for (const int32_t before : {0x8000, 0x0000}) {
        route(M, 5, before);
        modMain::ValueNotGiven(M, 5);
        EXPECT_EQ(gP1031Values[5], 0);
        calls.clear();
        route(M, 12, 300);
        route(M, 19, 300);
        EXPECT_EQ(calls, QStringList({"CtrlScheme.NotGiven(12)", "CtrlScheme.IQ(300)"})) << before;
        route(M, 5, 0x8000);
        calls.clear();
        route(M, 12, 300);
        EXPECT_EQ(calls, QStringList({"CtrlScheme.Current(300)"})) << before;
    }
    EXPECT_TRUE(prompt->calls().isEmpty());
}

TEST_F(ValueRouter, SoftwareVersionGatesTheExtensionBoard)
{
    route(0x2000 + 243, 0, 3100);
    EXPECT_EQ(gSwVersion, 3100);
    OnlineWindow *board = gOnlineWindows.Item(QStringLiteral("frmExtBoard"));
    board->ShowForm();
    ASSERT_TRUE(board->Visible());
    route(0x2000 + 243, 0, 3099);
    EXPECT_EQ(gSwVersion, 3099);
    EXPECT_FALSE(board->Visible());
    route(0x2000 + 243, 0, 3100);
    EXPECT_FALSE(board->Visible());
}

TEST_F(ValueRouter, ChangedParameterIsFetchedOnceAndP999Reset)
{
    EXPECT_EQ(route(0x23E7, 0, 0xFFFF), -1);
    EXPECT_TRUE(gPollObjs.empty());
    EXPECT_EQ(gChangedParObj, -1);

    // The register keeps naming P5 until it is reset: one poll entry.
    route(0x23E7, 0, 5);
    route(0x23E7, 0, 5);
    EXPECT_EQ(gChangedParObj, 0x2005);
    EXPECT_EQ(polled(), QStringList({"2005x1"}));

    // A second change reported meanwhile is fetched as well.
    route(0x23E7, 0, 7);
    EXPECT_EQ(gChangedParObj, 0x2005);
    EXPECT_EQ(polled(), QStringList({"2005x1", "2007x1"}));

    // A number beyond the parameter objects is dropped without a report.
    route(0x23E7, 0, 5000);
    route(0x23E7, 0, 0x7FFF);
    EXPECT_EQ(polled(), QStringList({"2005x1", "2007x1"}));

    calls.clear();
    route(0x2005, 0, 12);
    EXPECT_EQ(rig.param(5), 12);
    EXPECT_EQ(calls, QStringList({"ParamList.UpdateListItem(8197)"}));
    EXPECT_EQ(gChangedParObj, 0x2007);
    EXPECT_EQ(polled(), QStringList({"2007x1"}));

    route(0x2007, 0, 3);
    EXPECT_EQ(gChangedParObj, -1);
    EXPECT_TRUE(gPollObjs.empty());

    // The reset goes out with the next free telegram.
    rig.values[{0x2001, 0}] = le(1, 2);
    int32_t value = 0;
    int16_t length = 0;
    ASSERT_TRUE(gRS232->ReadValue(0x2001, 0, value, length));
    CommObjRig::pump();
    const QList<CommObjRig::Frame> resets = rig.writesTo(0x23E7);
    ASSERT_FALSE(resets.isEmpty());
    EXPECT_EQ(resets[0].data, QByteArray::fromHex("FFFF"));
    EXPECT_TRUE(prompt->calls().isEmpty());
}

TEST_F(ValueRouter, ChangedParameterIsPolledAgainAfterThePollListWasEmptied)
{
    route(0x23E7, 0, 5);
    gRS232->RemovePollObj(-1, -1);
    route(0x23E7, 0, 5);
    EXPECT_EQ(polled(), QStringList({"2005x1"}));
    // A window polling the same parameter keeps its own entry.
    gRS232->AddPollObj(0x2005, 0);
    route(0x2005, 0, 1);
    EXPECT_EQ(polled(), QStringList({"2005x1"}));
    EXPECT_EQ(gChangedParObj, -1);
    // A fetch the drive answers without data bytes ends as one answered with
    // a value: it is polled no more.
    route(0x23E7, 0, 7);
    modMain::ValueNotGiven(0x2007, 0);
    EXPECT_EQ(polled(), QStringList({"2005x1"}));
    EXPECT_EQ(gChangedParObj, -1);
    EXPECT_TRUE(prompt->calls().isEmpty());
}

TEST_F(ValueRouter, UpdateAllWindowsRepaintsShownWindowsThenRoutesEveryCachedValue)
{
    gSuspendUpdates = true;
    modWinUtil::UpdateAllWindows();
    gSuspendUpdates = false;
    EXPECT_TRUE(calls.isEmpty());

    gOnlineWindows.Item(QStringLiteral("frmTerminal"))->ShowForm();
    rig.setParam(23, 4);
    rig.setCached(0x6041, 0x237);
    calls.clear();
    modWinUtil::UpdateAllWindows();
    EXPECT_TRUE(gFeedbackConnected);
    // The mode of operation, never read, is not routed as a mode 0.
    const QStringList expected{
        "Terminal.UpdateForm",
        "ParamList.UpdateListItem(8193)", "ParamList.UpdateListItem(8214)", "CtrlScheme.ControlMode(4)",
        "ParamList.UpdateListItem(8296)", "ParamList.UpdateListItem(8392)", "ParamList.UpdateListItem(8393)",
        "ParamList.UpdateListItem(8215)", "CtrlScheme.ControlMode(4)",
        "ParamList.UpdateListItem(8435)", "ParamList.UpdateListItem(8197)", "ParamList.UpdateListItem(8199)",
        "StatusWord.StatusWord(567)", "Posing.StatusWord(567)"};
    EXPECT_EQ(calls, expected);

    // A value the transfer did not read reaches the windows as lost, also
    // one that was never read; a control mode not read tells of no encoder.
    addParam(57, 1, 1);
    gParamSet->colParams().item(QString::number(0x2000 + 57))->setFValueRead(false);
    gParamSet->colParams().item(QString::number(0x2000 + 23))->setFValueRead(false);
    gFeedbackConnected = false;
    calls.clear();
    modWinUtil::UpdateAllWindows();
    EXPECT_FALSE(gFeedbackConnected);
    EXPECT_EQ(calls.mid(calls.size() - 2), QStringList({"ParamList.UpdateListItem(8249)", "Terminal.UpdateDigOutParams"}));
    EXPECT_EQ(calls.count(QStringLiteral("Terminal.UpdateDigOutParams")), 1);
    EXPECT_TRUE(prompt->calls().isEmpty());
}
