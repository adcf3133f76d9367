// The analog input adjustment dialog over a scripted drive: the service
// mode around every sequence, the drive's refusals and their messages, the
// box conversions, the buttons that write nothing and the exit writes.
#include "comm/CommObjRig.h"

#include "comm/clsRS232.h"
#include "comm/DriveObject.h"
#include "comm/modCANobjects.h"
#include "ctrlcfg/AdcAdjustment.h"
#include "ctrlcfg/windows/frmAdjustAnaIn.h"
#include "params/clsParamSet.h"
#include "params/clsParamTag.h"
#include "params/windows/ParamControls.h"
#include "resources/P997Values.h"
#include "services/globals.h"
#include "services/modVBLM_RTR.h"

#include "support/ProgramState.h"
#include "support/ScriptedPrompt.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr uint32_t Refused = 0x08000022;   // not in the drive's present state

QByteArray access()
{
    return le(AdcAdjustment::ServiceAccess, 2);
}

QByteArray exitValue()
{
    return le(AdcAdjustment::ServiceExit, 2);
}

class AdjustAnaIn : public testing::Test {
protected:
    void SetUp() override
    {
        addParam(306, 4, 0);
        addParam(307, 4, 0);
        gParamSet->colParams().item(QString::number(DriveObject::AdcAdjustment0V))->setIInitValue(0);
        gParamSet->colParams().item(QString::number(DriveObject::AdcAdjustment10V))->setIInitValue(4000);
        rig.values[{DriveObject::AdcAdjustment0V, 0}] = le(-12, 2);
        rig.values[{DriveObject::AdcAdjustment10V, 0}] = le(4011, 2);
        rig.open();
        window = ChildWindow::Load<frmAdjustAnaIn>();
    }
    void TearDown() override
    {
        // Unloading at the end of a test is no user's close.
        gTerminating = true;
        if (window)
            window->Unload();
        runDeletions();
    }

    QList<QByteArray> p997Writes() const
    {
        QList<QByteArray> data;
        for (const CommObjRig::Frame &frame : rig.writesTo(DriveObject::MaintenanceRegister))
            data << frame.data;
        return data;
    }
    static QStringList messages(const ScriptedPrompt &prompt)
    {
        QStringList texts;
        for (const ScriptedPrompt::Call &call : prompt.calls(ScriptedPrompt::Kind::MsgBox))
            texts << call.text;
        return texts;
    }
    void clearRecords()
    {
        rig.requests.clear();
    }

    CommObjRig rig;
    QPointer<frmAdjustAnaIn> window;
};

TEST_F(AdjustAnaIn, GetValuesReadsBothValuesInsideTheServiceMode)
{
    ScriptedPromptInstaller prompt;
    EXPECT_TRUE(window->GetValues());
    EXPECT_EQ(window->txtAdc0V->text(), QStringLiteral("-12"));
    EXPECT_EQ(window->txtAdc10V->text(), QStringLiteral("4011"));
    // Access, both reads, exit: in that order, and nothing else.
    ASSERT_EQ(rig.requests.size(), 4);
    EXPECT_EQ(rig.requests[0].object, DriveObject::MaintenanceRegister);
    EXPECT_EQ(rig.requests[0].data, access());
    EXPECT_EQ(rig.requests[1].object, DriveObject::AdcAdjustment0V);
    EXPECT_EQ(rig.requests[2].object, DriveObject::AdcAdjustment10V);
    EXPECT_EQ(rig.requests[3].object, DriveObject::MaintenanceRegister);
    EXPECT_EQ(rig.requests[3].data, exitValue());
    EXPECT_TRUE(prompt->calls().isEmpty());
    // The reads went through the value router into the parameter set.
    EXPECT_EQ(rig.param(306), -12);
    EXPECT_EQ(rig.param(307), 4011);
}

TEST_F(AdjustAnaIn, EachFailureOfGetValuesIsToldOnceAndTheServiceModeLeft)
{
    struct Case {
        const char *name;
        int refusedObject;
        int message;
        QStringList boxes;   // 0 V and 10 V afterwards
        int reads;           // of P306 and P307
    };
    const Case cases[] = {
        {"access refused", DriveObject::MaintenanceRegister, 146, {"1", "2"}, 0},
        {"0 V refused", DriveObject::AdcAdjustment0V, 148, {"1", "2"}, 1},
        {"10 V refused", DriveObject::AdcAdjustment10V, 150, {"-12", "2"}, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        window->txtAdc0V->setText(QStringLiteral("1"));
        window->txtAdc10V->setText(QStringLiteral("2"));
        clearRecords();
        rig.refusals = {{c.refusedObject, Refused}};
        ScriptedPromptInstaller prompt;
        prompt->answerMsgBox(Mb::OK);
        EXPECT_FALSE(window->GetValues());
        ASSERT_EQ(prompt->calls().size(), 1);
        EXPECT_EQ(prompt->calls()[0].text, modVBLM_RTR::GetText(c.message));
        EXPECT_EQ(prompt->calls()[0].buttons, Mb::OKOnly);
        EXPECT_EQ((QStringList{window->txtAdc0V->text(), window->txtAdc10V->text()}), c.boxes);
        EXPECT_EQ(rig.requests.size(), c.reads + 2);
        // The exit value is written once, also after a refused access.
        ASSERT_EQ(p997Writes().size(), 2);
        EXPECT_EQ(p997Writes().last(), exitValue());
    }
}

TEST_F(AdjustAnaIn, SetValuesWritesTheBoxesRoundedHalfToEven)
{
    ScriptedPromptInstaller prompt;
    window->txtAdc0V->setText(QStringLiteral("12.5"));
    window->txtAdc10V->setText(QStringLiteral(" 13.5 "));
    window->cmdSetValues->click();
    EXPECT_TRUE(prompt->calls().isEmpty());
    ASSERT_EQ(rig.requests.size(), 4);
    EXPECT_EQ(rig.requests[0].data, access());
    EXPECT_EQ(rig.requests[1].object, DriveObject::AdcAdjustment0V);
    EXPECT_EQ(rig.requests[1].data, le(12, 2));
    EXPECT_EQ(rig.requests[2].object, DriveObject::AdcAdjustment10V);
    EXPECT_EQ(rig.requests[2].data, le(14, 2));
    EXPECT_EQ(rig.requests[3].data, exitValue());
    EXPECT_EQ(rig.param(307), 14);
}

TEST_F(AdjustAnaIn, BoxesThatAreNoAdcValueWriteNothing)
{
    const std::pair<const char *, const char *> cases[] = {
        {"40000", "1"}, {"1", "abc"}, {"", "1"}, {"1", "-32769"}, {"32767.5", "0"},
    };
    for (const auto &[zero, ten] : cases) {
        SCOPED_TRACE(std::string(zero) + " / " + ten);
        window->txtAdc0V->setText(QLatin1String(zero));
        window->txtAdc10V->setText(QLatin1String(ten));
        ScriptedPromptInstaller prompt;
        prompt->answerMsgBox(Mb::OK);
        window->cmdSetValues->click();
        ASSERT_EQ(prompt->calls().size(), 1);
        EXPECT_EQ(prompt->calls()[0].text, QStringLiteral("Wrong format of ADC value(s)!"));
        EXPECT_TRUE(rig.requests.isEmpty());
    }
}

TEST_F(AdjustAnaIn, EveryRefusedWriteOfSetValuesIsToldAndTheSequenceGoesOn)
{
    ScriptedPromptInstaller prompt;
    rig.refusals = {{DriveObject::MaintenanceRegister, Refused},
                    {DriveObject::AdcAdjustment0V, Refused},
                    {DriveObject::AdcAdjustment10V, Refused}};
    prompt->answerMsgBox(Mb::OK);
    prompt->answerMsgBox(Mb::OK);
    prompt->answerMsgBox(Mb::OK);
    window->txtAdc0V->setText(QStringLiteral("5"));
    window->txtAdc10V->setText(QStringLiteral("4090"));
    window->cmdSetValues->click();
    EXPECT_EQ(messages(*prompt), (QStringList{modVBLM_RTR::GetText(TextId::UnableToSetServiceMode), modVBLM_RTR::GetText(TextId::UnableToSetADCValue0V),
                                       modVBLM_RTR::GetText(TextId::UnableToSetADCValue10V)}));
    ASSERT_EQ(p997Writes().size(), 2);
    EXPECT_EQ(p997Writes().last(), exitValue());
}

// A write the drive did not answer may have been carried out: the user
// reads so, where a refused one fails plainly, and the value is the drive's
// no more (nothing reads it back in the service mode): the set, and so the
// list and a saved file, hold it as not read, and the box shows so.
TEST_F(AdjustAnaIn, AnUnansweredWriteOfSetValuesSaysTheDriveDidNotAnswer)
{
    ScriptedPromptInstaller prompt;
    ASSERT_TRUE(window->GetValues());
    rig.silent.insert(DriveObject::AdcAdjustment0V);
    prompt->answerMsgBox(Mb::OK);
    window->txtAdc0V->setText(QStringLiteral("5"));
    window->txtAdc10V->setText(QStringLiteral("4090"));
    window->cmdSetValues->click();
    EXPECT_EQ(messages(*prompt), QStringList{modVBLM_RTR::GetText(TextId::UnableToSetADCValue0V) + QStringLiteral("\r\n")
                                             + modVBLM_RTR::GetText(TextId::TheDriveDidNotAnswer)});
    EXPECT_FALSE(gParamSet->Param(DriveObject::AdcAdjustment0V)->fValueRead());
    EXPECT_TRUE(modParamSet::ShowsNotRead(window->txtAdc0V));
    EXPECT_TRUE(gParamSet->Param(DriveObject::AdcAdjustment10V)->fValueRead());
}

// A value the drive took is its value again, in its reading: the box
// follows what the program reads of it afterwards, and the next Set Values
// writes that, not the number typed before.
TEST_F(AdjustAnaIn, AWrittenValueFollowsWhatTheProgramReadsAfterwards)
{
    ScriptedPromptInstaller prompt;
    ASSERT_TRUE(window->GetValues());
    window->txtAdc0V->setText(QStringLiteral("12.5"));
    window->cmdSetValues->click();
    EXPECT_EQ(window->txtAdc0V->text(), QStringLiteral("12"));
    rig.values[{DriveObject::AdcAdjustment0V, 0}] = le(30, 2);
    int32_t value = 0;
    int16_t length = 0;
    ASSERT_TRUE(gRS232->ReadValue(DriveObject::AdcAdjustment0V, 0, value, length, true));
    EXPECT_EQ(window->txtAdc0V->text(), QStringLiteral("30"));
    clearRecords();
    window->cmdSetValues->click();
    ASSERT_EQ(rig.writesTo(DriveObject::AdcAdjustment0V).size(), 1);
    EXPECT_EQ(rig.writesTo(DriveObject::AdcAdjustment0V)[0].data, le(30, 2));
    EXPECT_TRUE(prompt->calls().isEmpty());
}

// The user's command given while the 0 V value goes out ends the writing:
// the 10 V value is not written after it, and the user is told so. The
// service mode is left all the same.
TEST_F(AdjustAnaIn, AUserCommandEndsTheWritingOfTheValues)
{
    ScriptedPromptInstaller prompt;
    rig.onDriveWrite = [](const CommObjRig::Frame &frame) {
        if (frame.object == DriveObject::AdcAdjustment0V)
            CommObjRig::later([] {
                modCANobjects::UserCommand(modCANobjects::Command::Stop,
                                           [](const Caller &by) { modCANobjects::CmdSwitchOn(by); });
            });
    };
    prompt->answerMsgBox(Mb::OK);
    window->txtAdc0V->setText(QStringLiteral("5"));
    window->txtAdc10V->setText(QStringLiteral("4090"));
    window->cmdSetValues->click();
    EXPECT_TRUE(rig.writesTo(DriveObject::AdcAdjustment10V).isEmpty());
    EXPECT_EQ(p997Writes(), (QList<QByteArray>{access(), exitValue()}));
    EXPECT_EQ(messages(*prompt), QStringList{modVBLM_RTR::GetText(TextId::UnableToSetADCValue10V) + QStringLiteral("\r\n")
                                             + modVBLM_RTR::GetText(TextId::WritingEndedAtYourCommand)});
}

TEST_F(AdjustAnaIn, InitialAndDefaultValuesFillTheBoxesWithoutTheDrive)
{
    ScriptedPromptInstaller prompt;
    ASSERT_TRUE(window->GetValues());
    window->txtAdc0V->setText(QStringLiteral("99"));
    window->txtAdc10V->setText(QStringLiteral("98"));
    clearRecords();
    window->cmdInitial->click();
    EXPECT_EQ(window->txtAdc0V->text(), QStringLiteral("-12"));
    EXPECT_EQ(window->txtAdc10V->text(), QStringLiteral("4011"));
    window->cmdDefault->click();
    EXPECT_EQ(window->txtAdc0V->text(), QStringLiteral("0"));
    EXPECT_EQ(window->txtAdc10V->text(), QStringLiteral("4000"));
    EXPECT_TRUE(rig.requests.isEmpty());

    // A failed read keeps the values of the last successful one.
    rig.refusals = {{DriveObject::AdcAdjustment0V, Refused}};
    prompt->answerMsgBox(Mb::OK);
    EXPECT_FALSE(window->GetValues());
    window->cmdInitial->click();
    EXPECT_EQ(window->txtAdc0V->text(), QStringLiteral("-12"));
}

TEST_F(AdjustAnaIn, InMaintenanceModeNoSequenceAndNoCloseLeavesTheMode)
{
    ScriptedPromptInstaller prompt;
    gMaintMode = true;
    EXPECT_TRUE(window->GetValues());
    window->cmdSetValues->click();
    window->cmdCancel->click();
    EXPECT_TRUE(window->IsUnloaded());
    EXPECT_EQ(p997Writes(), (QList<QByteArray>{access(), access()}));
    EXPECT_TRUE(prompt->calls().isEmpty());
}

TEST_F(AdjustAnaIn, ClosingLeavesTheServiceModeAndAFailureAsksForARestart)
{
    ScriptedPromptInstaller prompt;
    window->cmdCancel->click();
    EXPECT_TRUE(window->IsUnloaded());
    EXPECT_EQ(p997Writes(), QList<QByteArray>{exitValue()});

    window = ChildWindow::Load<frmAdjustAnaIn>();
    rig.refusals = {{DriveObject::MaintenanceRegister, Refused}};
    prompt->answerMsgBox(Mb::OK);
    window->close();
    EXPECT_TRUE(window->IsUnloaded());
    EXPECT_EQ(messages(*prompt), QStringList{QStringLiteral("Please restart the drive!")});
}

TEST_F(AdjustAnaIn, AtProgramExitClosingWritesNothing)
{
    ScriptedPromptInstaller prompt;
    // The link is already closed then; a write could only fail and ask for
    // a restart the drive does not need.
    gRS232->RunComm(false);
    gTerminating = true;
    window->close();
    EXPECT_TRUE(window->IsUnloaded());
    EXPECT_TRUE(rig.requests.isEmpty());
    EXPECT_TRUE(prompt->calls().isEmpty());
}

TEST_F(AdjustAnaIn, ACloseWhileTheDriveIsAnsweringIsRefused)
{
    ScriptedPromptInstaller prompt;
    bool closedInside = true;
    CommObjRig::later([&] { closedInside = window->close(); });
    EXPECT_TRUE(window->GetValues());
    EXPECT_FALSE(closedInside);
    EXPECT_EQ(prompt->beeps(), 1);
    EXPECT_FALSE(window->IsUnloaded());
    // The sequence ended with its own exit write; the close then works.
    EXPECT_EQ(p997Writes().last(), exitValue());
    EXPECT_TRUE(window->close());
}

} // namespace
