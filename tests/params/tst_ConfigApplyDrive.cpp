// Applying configuration values and the generic edit dialog against the
// virtual drive serving the sample parameter set 12.
#include "comm/clsRS232.h"
#include "comm/modCANobjects.h"
#include "comm/modMain.h"
#include "params/clsParamSet.h"
#include "params/modParamSet.h"
#include "params/windows/ConfigActions.h"
#include "params/windows/ConfigWindow.h"
#include "params/windows/frmEditParameter.h"
#include "params/windows/modMain.h"
#include "params/windows/modWinUtil.h"
#include "services/globals.h"
#include "shell/MainCommands.h"
#include "shell/modMain.h"

#include "support/DriveLink.h"
#include "support/DriveSession.h"
#include "support/SampleSetDriveTest.h"
#include "support/ScriptedPrompt.h"
#include "support/TestEnvironment.h"
#include "support/TestLanguage.h"
#include "support/UserStop.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

constexpr int16_t obj(int par)
{
    return static_cast<int16_t>(0x2000 + par);
}

class ConfigDrive : public SampleSetDriveTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startSession(DriveSession::SampleSet(9600)));
        modMain::GatherConfigWindows();
    }

    static int faultApplied(const QString &id)
    {
        const QString list = drive->command(QStringLiteral("fault list"));
        const qsizetype at = list.indexOf(id + QStringLiteral(": "));
        const qsizetype applied = list.indexOf(QStringLiteral("(applied "), at);
        return at < 0 || applied < 0 ? -1 : list.mid(applied + 9).section(QLatin1Char(')'), 0, 0).toInt();
    }
    static QString addFault(const QString &rule)
    {
        const QString reply = drive->command(QStringLiteral("fault add ") + rule);
        EXPECT_TRUE(reply.startsWith(QStringLiteral("ok "))) << reply.toStdString();
        return reply.mid(3).trimmed();
    }

    frmEditParameter *dialog() { return static_cast<frmEditParameter *>(gConfigWindows.Item("frmEditParameter")); }
    bool open(int par)
    {
        int32_t o = obj(par);
        return dialog()->DoConfig(o);
    }

    // P12 := 5 and P13 := 6, over a drive holding 0 in both.
    static ApplyList twoWrites()
    {
        drive->setParameter(12, 0);
        drive->setParameter(13, 0);
        ApplyList list;
        modMain::AddApplyObject(list, obj(12), 5);
        modMain::AddApplyObject(list, obj(13), 6);
        return list;
    }

    ScriptedPromptInstaller prompt;
};

TEST_F(ConfigDrive, EmptyListIsApplied)
{
    ApplyList list;
    EXPECT_TRUE(modMain::DoApply(list));
    EXPECT_TRUE(prompt->calls().isEmpty());
}

TEST_F(ConfigDrive, ValueRefusedOnceIsWrittenInTheNextPass)
{
    const QString fault = addFault(QStringLiteral("abort obj=0x200C code=0x08000022 count=1"));
    ApplyList list;
    modMain::AddApplyObject(list, obj(12), 111);
    modMain::AddApplyObject(list, obj(13), 222);
    EXPECT_TRUE(modMain::DoApply(list));
    EXPECT_TRUE(prompt->calls().isEmpty());
    EXPECT_EQ(faultApplied(fault), 1);
    EXPECT_EQ(drive->parameter(12), 111);
    EXPECT_EQ(drive->parameter(13), 222);
    EXPECT_TRUE(list[0].fApplied && list[1].fApplied);
    EXPECT_EQ(gParamSet->colParams().item(QString::number(obj(12)))->iValue(), 111);
}

TEST_F(ConfigDrive, ValuesAlwaysRefusedAreNamedInOneMessage)
{
    drive->setParameter(20, 0);
    const qsizetype logged = drive->mark();
    addFault(QStringLiteral("abort obj=0x200C code=0x08000022"));
    QWidget window;
    auto *p12 = new QLineEdit(QStringLiteral("-7"), &window);
    auto *p13 = new QLineEdit(QStringLiteral("9001"), &window);   // beyond the drive's limit
    auto *p8 = new QLineEdit(QStringLiteral("3000"), &window);
    modParamSet::BindToParam(p12, obj(12));
    modParamSet::BindToParam(p13, obj(13));
    modParamSet::BindToParam(p8, obj(8));
    ApplyList list;
    ASSERT_TRUE(modMain::AddApplObjFromRealInput(list, p8));
    ASSERT_TRUE(modMain::AddApplObjFromRealInput(list, p13));
    ASSERT_TRUE(modMain::AddApplObjFromRealInput(list, p12));
    // A raw value that does not fit two bytes is never wrapped into them,
    // also when a list was made without the adders, which refuse it.
    clsApplyObj wide;
    wide.iObjIdx = static_cast<int16_t>(obj(20));
    wide.iValue = 65537;
    list.append(wide);
    window.show();

    prompt->answerMsgBox(Mb::OK);
    EXPECT_FALSE(modMain::DoApply(list));
    ASSERT_EQ(prompt->calls().size(), 1);
    EXPECT_EQ(prompt->calls()[0].text, QStringLiteral("Failed to set P13 to 9001, P12 to -7, P20 to 65537"));
    EXPECT_EQ(prompt->calls()[0].buttons, Mb::OKOnly);
    // Exactly two passes; a value the drive refused is not read back.
    EXPECT_EQ(DriveLink::requestsFor(DriveLink::requestsWithoutResends(drive->logText(), logged), obj(12), 0), 2);
    EXPECT_EQ(window.focusWidget(), p13);
    EXPECT_TRUE(list[0].fApplied);
    EXPECT_EQ(drive->parameter(8), 3000);
    EXPECT_EQ(drive->parameter(20), 0);

    // Handed over again, the list writes only what is left.
    drive->command(QStringLiteral("fault clear all"));
    list[1].iValue = 8999;
    list[3].iValue = 1;
    drive->setParameter(8, 1234);
    EXPECT_TRUE(modMain::DoApply(list));
    EXPECT_EQ(drive->parameter(8), 1234);
    EXPECT_EQ(drive->parameter(13), 8999);
    EXPECT_EQ(drive->parameter(12), 65536 - 7);
    EXPECT_EQ(drive->parameter(20), 1);
}

TEST_F(ConfigDrive, CancelStopsAfterTheCurrentEntryWithoutAMessage)
{
    ApplyList list = twoWrites();
    // Actions > Cancel while the first write waits for the drive.
    QTimer::singleShot(0, [] { gAbort = true; });
    EXPECT_FALSE(modMain::DoApply(list));
    EXPECT_TRUE(prompt->calls().isEmpty());
    EXPECT_TRUE(list[0].fApplied);
    EXPECT_FALSE(list[1].fApplied);
    EXPECT_EQ(drive->parameter(12), 5);
    EXPECT_EQ(drive->parameter(13), 0);
}

// The Cancel is the Apply's own: an Apply begun during its wait, which
// clears an earlier Cancel for itself, does not take it back from the one
// it ended, which tells nothing of the writes it never sent.
TEST_F(ConfigDrive, ACancelStaysWithTheApplyItEnded)
{
    ApplyList list = twoWrites();
    QTimer::singleShot(0, [] {
        MainCommands::mnuACancel_Click();
        ApplyList none;
        modMain::DoApply(none);
    });
    EXPECT_FALSE(modMain::DoApply(list));
    EXPECT_TRUE(prompt->calls().isEmpty()) << prompt->calls().value(0).text.toStdString();
    EXPECT_FALSE(list[1].fApplied);
    EXPECT_EQ(drive->parameter(13), 0);
}

// An Apply's writes are asked at its click: the user's Stop given while
// the window gathers them (here during the OFF test's pause of the question
// whether the drive is stopped) ends them before the first goes out.
TEST_F(ConfigDrive, AStopWhileAnApplyGathersEndsItBeforeItsFirstWrite)
{
    drive->setParameter(22, 3);
    prompt->answerFurtherMsgBoxes(Mb::OK);
    QTimer::singleShot(0, GiveUserStop);
    EXPECT_FALSE(ConfigActions::Apply(dialog(), [](ApplyList &list) {
        list = twoWrites();
        // The OFF test lets events run; its answer does not matter here.
        static_cast<void>(modMain::IsOff());
        return true;
    }));
    EXPECT_EQ(drive->parameter(12), 0);
    EXPECT_EQ(drive->parameter(13), 0);
    ASSERT_EQ(prompt->calls().size(), 1);
    EXPECT_EQ(prompt->calls()[0].text, QStringLiteral("Failed to set P12 to 5, P13 to 6\r\n"
                                                      "The writing ended at your command: not every value was written."));
    drive->setParameter(22, 0);
}

TEST_F(ConfigDrive, ConfigureReadsTheValueBeforeTheWindowOpens)
{
    drive->setParameter(79, 45);
    modMain::Configure(obj(79));
    EXPECT_TRUE(dialog()->Visible());
    EXPECT_EQ(dialog()->lblParamNumber->text(), QStringLiteral("P79"));
    EXPECT_EQ(dialog()->txtValue->text(), QStringLiteral("0.045"));   // three decimals

    // The generic dialog reads for itself: a read the drive refuses is
    // reported once, and the dialog shows the value held when the drive gave
    // it before, else "not read", which OK leaves in the drive.
    clsParamTag &p33 = *gParamSet->colParams().item(QString::number(obj(33)));
    const QString held = modParamSet::FormatNumber(p33.iValue() * static_cast<double>(modParamSet::Pow10Neg(p33.iDigits())),
                                                   modParamSet::DigitsFormat(p33.iDigits()));
    addFault(QStringLiteral("abort obj=0x2021 blk=0x01 code=0x06020000"));
    drive->setParameter(33, p33.iValue() + 1);
    for (const bool readBefore : {true, false}) {
        SCOPED_TRACE(readBefore);
        p33.setFValueRead(readBefore);
        const qsizetype base = prompt->calls().size();
        prompt->answerMsgBox(Mb::OK);
        modMain::Configure(obj(33));
        EXPECT_EQ(prompt->calls().size(), base + 1);
        EXPECT_EQ(dialog()->lblParamNumber->text(), QStringLiteral("P33"));
        EXPECT_EQ(dialog()->txtValue->text(), readBefore ? held : QString());
        EXPECT_EQ(dialog()->txtValue->placeholderText(), readBefore ? QString() : QStringLiteral("not read"));
    }
    dialog()->cmdOK->click();
    EXPECT_EQ(drive->parameter(33), p33.iValue() + 1);
    EXPECT_EQ(prompt->calls().size(), 2);
}

TEST_F(ConfigDrive, ControlModeRulesLetTheAllowedWritesThrough)
{
    drive->setParameter(23, 2);
    drive->setParameter(105, 0);
    // The rules judge the values the program holds, as after an upload.
    DriveSession::readParameter(23);
    ASSERT_TRUE(open(105));
    frmEditParameter *d = dialog();
    d->cmbFunction->setCurrentIndex(d->cmbFunction->findData(1));
    d->cmdApply->click();
    EXPECT_EQ(drive->parameter(105), 1);

    ASSERT_TRUE(open(23));
    d->cmbFunction->setCurrentIndex(d->cmbFunction->findData(4));
    d->cmdOK->click();
    EXPECT_EQ(drive->parameter(23), 4);
    EXPECT_TRUE(d->IsUnloaded());
    EXPECT_TRUE(prompt->calls().isEmpty());
    drive->setParameter(105, 0);
    drive->setParameter(23, 2);
}

// The dialog edits one value: Enter, from the value or from the list,
// presses OK, and Enter on a button that has the focus presses that button.
// Esc is Cancel.
TEST_F(ConfigDrive, EnterPressesOkAndEscCancelsTheEditDialog)
{
    drive->setParameter(12, 100);
    ASSERT_TRUE(open(12));
    QPointer<frmEditParameter> d = dialog();
    d->txtValue->setText(QStringLiteral("110"));
    d->cmdCancel->setFocus();
    QTest::keyClick(d->cmdCancel, Qt::Key_Return);
    EXPECT_TRUE(d->IsUnloaded());
    EXPECT_EQ(drive->parameter(12), 100);
    runDeletions();

    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        ASSERT_TRUE(open(12));
        d = dialog();
        d->txtValue->setText(QStringLiteral("110"));
        d->txtValue->setFocus();
        QTest::keyClick(d->txtValue, key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        EXPECT_TRUE(d->IsUnloaded());
        EXPECT_EQ(drive->parameter(12), 110);
        runDeletions();
        drive->setParameter(12, 100);
    }

    drive->setParameter(23, 2);
    DriveSession::readParameter(23);
    ASSERT_TRUE(open(23));
    d = dialog();
    d->cmbFunction->setCurrentIndex(d->cmbFunction->findData(4));
    QTest::keyClick(d->cmbFunction, Qt::Key_Escape);
    EXPECT_TRUE(d->IsUnloaded());
    EXPECT_EQ(drive->parameter(23), 2);
    runDeletions();
    ASSERT_TRUE(open(23));
    d = dialog();
    d->cmbFunction->setCurrentIndex(d->cmbFunction->findData(4));
    d->cmbFunction->setFocus();
    QTest::keyClick(d->cmbFunction, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_TRUE(d->IsUnloaded());
    EXPECT_EQ(drive->parameter(23), 4);
    EXPECT_TRUE(prompt->calls().isEmpty());
    drive->setParameter(23, 2);
}

TEST_F(ConfigDrive, WriteTheDriveRefusesKeepsTheDialogOpen)
{
    // Limits that are equal are not checked: the drive decides.
    auto param = gParamSet->colParams().item(QString::number(obj(12)));
    param->setIMinimum(0);
    param->setIMaximum(0);
    ASSERT_TRUE(open(12));
    frmEditParameter *d = dialog();
    EXPECT_TRUE(d->lblRange->text().isEmpty());
    d->txtValue->setText(QStringLiteral("9500"));
    prompt->answerMsgBox(Mb::OK);
    d->cmdOK->click();
    ASSERT_EQ(prompt->calls().size(), 1);
    EXPECT_FALSE(d->IsUnloaded());
    EXPECT_EQ(d->focusWidget(), d->txtValue);
    EXPECT_NE(drive->parameter(12), 9500);
    EXPECT_FALSE(modWinUtil::ApplyBusy());
    modWinUtil::ApplyBusy(false);
}

// The drive took the write but its answers were lost: the read-back finds
// the value written, so the write counts as made and nothing is told.
TEST_F(ConfigDrive, AWriteWhoseAnswerIsLostIsReadBackIntoTheSet)
{
    ASSERT_TRUE(open(12));
    addFault(QStringLiteral("drop obj=0x200C blk=0x02"));
    dialog()->txtValue->setText(QStringLiteral("123"));
    dialog()->cmdApply->click();
    EXPECT_TRUE(prompt->calls().isEmpty());
    // The program holds what the drive holds.
    EXPECT_EQ(drive->parameter(12), 123);
    const auto param = gParamSet->colParams().item(QString::number(obj(12)));
    EXPECT_EQ(param->iValue(), 123);
    EXPECT_TRUE(param->fValueRead());
}

// Actions > Cancel while the dialog's write waits for an answer that does
// not come ends it at once: no resend, no read-back, nothing told, and the
// value the drive may have taken shows not read.
TEST_F(ConfigDrive, CancelEndsTheEditDialogsWriteAtOnce)
{
    ASSERT_TRUE(open(12));
    addFault(QStringLiteral("drop obj=0x200C"));
    dialog()->txtValue->setText(QStringLiteral("123"));
    const qsizetype at = drive->mark();
    QTimer::singleShot(0, [] { MainCommands::mnuACancel_Click(); });
    dialog()->cmdApply->click();
    const QStringList sent =
        DriveLink::parameterTraffic(DriveLink::requests(drive->logText().mid(at)), true);
    EXPECT_EQ(sent, QStringList({"P12 := 123"}));
    EXPECT_TRUE(prompt->calls().isEmpty()) << prompt->calls().value(0).text.toStdString();
    EXPECT_FALSE(gParamSet->colParams().item(QString::number(obj(12)))->fValueRead());
    EXPECT_EQ(dialog()->txtValue->text(), QStringLiteral("123"));
}

// The dialog asks the drive for the motor type before it writes a control
// mode the motor type rules: a Stop or Actions > Cancel given while it asks
// keeps the write from going out, the Stop telling so.
TEST_F(ConfigDrive, ACommandOrCancelWhileTheRuleIsAskedKeepsTheWriteBack)
{
    const struct {
        const char *name;
        std::function<void()> given;
        QStringList told;
    } rows[] = {
        {"stop", GiveUserStop,
         {QStringLiteral("Failed to write P23 to 3\r\nNot sent: your command came first.")}},
        {"cancel", [] { MainCommands::mnuACancel_Click(); }, {}},
    };
    // The drive takes a controlword in remote mode only.
    drive->setParameter(22, 3);
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        drive->setParameter(23, 2);
        drive->setParameter(105, 0);
        DriveSession::readParameter(23);
        gParamSet->colParams().item(QString::number(obj(105)))->setFValueRead(false);
        ASSERT_TRUE(open(23));
        dialog()->cmbFunction->setCurrentIndex(dialog()->cmbFunction->findData(3));
        prompt->forgetCalls();
        prompt->answerFurtherMsgBoxes(Mb::OK);
        const qsizetype at = drive->mark();
        QTimer::singleShot(0, row.given);
        dialog()->cmdApply->click();
        const QStringList sent = DriveLink::parameterTraffic(DriveLink::requests(drive->logText().mid(at)), true);
        EXPECT_EQ(sent, QStringList({"P105?"}));
        EXPECT_EQ(drive->parameter(23), 2);
        QStringList told;
        for (const ScriptedPrompt::Call &call : prompt->calls())
            told << call.text;
        EXPECT_EQ(told, row.told);
    }
    drive->setParameter(22, 0);
}

// The user closes the dialog while its OK or Apply waits for the drive: the
// dialog goes and nothing of it is touched afterwards. A write under way
// goes on; closed while the motor type is read for the control mode's rule,
// it writes nothing, as its Cancel does.
TEST_F(ConfigDrive, TheEditDialogClosedWhileItsApplyRunsIsLeftAlone)
{
    const struct {
        const char *name;
        int par;
        bool ok;
        int given;
        int after;
    } rows[] = {
        {"OK", 12, true, 110, 110},
        {"Apply", 12, false, 110, 110},
        {"OK while the rule's other value is read", 23, true, 3, 2},
    };
    drive->setParameter(23, 2);
    drive->setParameter(105, 0);
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        drive->setParameter(12, 100);
        DriveSession::readParameter(23);
        gParamSet->colParams().item(QString::number(obj(105)))->setFValueRead(false);
        ASSERT_TRUE(open(row.par));
        QPointer<frmEditParameter> d = dialog();
        if (row.par == 23)
            d->cmbFunction->setCurrentIndex(d->cmbFunction->findData(row.given));
        else
            d->txtValue->setText(QString::number(row.given));
        QPushButton *cancel = d->cmdCancel;
        QTimer::singleShot(0, cancel, [cancel] { cancel->click(); });
        (row.ok ? d->cmdOK : d->cmdApply)->click();
        runDeletions();
        EXPECT_TRUE(d.isNull());
        EXPECT_EQ(drive->parameter(row.par), row.after);
        EXPECT_TRUE(prompt->calls().isEmpty()) << prompt->calls().value(0).text.toStdString();
    }
    drive->setParameter(12, 100);
}

// Every parameter the user may edit opens in the generic dialog, is refused
// beyond its range and is written within it. The node address and baud code
// would move the line, P400 would start the recorder, and the control mode
// and motor type have rules of their own (above).
TEST_F(ConfigDrive, EveryEditableParameterOfTheSampleSetIsWritten)
{
    const QList<int> skipped{200, 201, 400, 23, 105};
    int written = 0;
    for (int i = 0; i < gParamSet->colParams().count(); ++i) {
        const clsParamTag param = *gParamSet->colParams().at(i);
        if (!param.IsEditAbleParam() || skipped.contains(param.iParNum()))
            continue;
        SCOPED_TRACE(QStringLiteral("P%1").arg(param.iParNum()).toStdString());
        ASSERT_TRUE(open(param.iParNum()));
        frmEditParameter *d = dialog();
        const bool listMode = !d->cmbFunction->isHidden();
        const int16_t current = gParamSet->colParams().at(i)->iValue();
        const float scale = modParamSet::Pow10Neg(param.iDigits());
        const qsizetype prompts = prompt->calls().size();

        if (!listMode && param.iMinimum() != param.iMaximum() && param.iMaximum() < 32767) {
            d->txtValue->setText(QString::number((param.iMaximum() + 1) * static_cast<double>(scale), 'f',
                                                 param.iDigits()));
            prompt->answerMsgBox(Mb::OK);
            d->cmdOK->click();
            ASSERT_EQ(prompt->calls().size(), prompts + 1);
            EXPECT_EQ(prompt->calls().last().text, QStringLiteral("Parameter out of range"));
            EXPECT_FALSE(d->IsUnloaded());
        }

        int16_t wanted = current < param.iMaximum() ? current + 1 : current - 1;
        if (listMode) {
            int index = d->cmbFunction->findData(static_cast<int>(wanted));
            if (index < 0)
                index = d->cmbFunction->currentIndex() == 0 ? 1 : 0;
            d->cmbFunction->setCurrentIndex(index);
            wanted = static_cast<int16_t>(d->cmbFunction->itemData(index).toInt());
        } else {
            d->txtValue->setText(QString::number(wanted * static_cast<double>(scale), 'f', param.iDigits()));
        }
        const qsizetype before = prompt->calls().size();
        d->cmdOK->click();
        EXPECT_EQ(prompt->calls().size(), before);
        EXPECT_TRUE(d->IsUnloaded());
        EXPECT_EQ(drive->parameter(param.iParNum()), wanted & 0xFFFF);
        // The recorder's own block is kept by the recorder, not in the records.
        if (param.iParNum() < 400 || param.iParNum() > 407) {
            EXPECT_EQ(gParamSet->colParams().at(i)->iValue(), wanted);
        }
        runDeletions();
        ASSERT_FALSE(HasFailure());
        ++written;
    }
    EXPECT_GT(written, 200);
}

} // namespace
