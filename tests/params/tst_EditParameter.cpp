// The generic edit dialog, the dispatch to it and the configuration chooser,
// without a drive: what the dialog shows and what it refuses before anything
// would be written.
#include "params/clsParamSet.h"
#include "params/windows/ConfigWindow.h"
#include "params/windows/frmEditParameter.h"
#include "params/windows/frmOpenConfig.h"
#include "params/windows/frmSelection.h"
#include "params/windows/modMain.h"
#include "params/windows/modWinUtil.h"
#include "services/globals.h"
#include "shell/frmMain.h"
#include "shell/modMain.h"

#include "support/ProgramState.h"
#include "support/ScriptedPrompt.h"
#include "support/TestEnvironment.h"
#include "support/TestLanguage.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

constexpr int32_t obj(int par)
{
    return 0x2000 + par;
}

class EditDialog : public testing::Test {
protected:
    void SetUp() override
    {
        resetProgramState();
        useLanguage(1);
        QLocale::setDefault(QLocale::c());
        gParamSet = std::make_unique<clsParamSet>();
        add(5, 1, 2, -1000, 1000, " Hz", -1).setIValue(-5);
        add(7, 1, 0, 10, 10, "", -1);                       // no range to check
        add(9, 1, 0, 0, 5, "", 4).setIValue(3);             // values 0, 2, 5 only
        add(29, 2, 0, -32768, 32767, " rpm", -1);           // read-only
        add(23, 31, 0, 0, 5, "", 3).setIValue(2);
        add(74, 1, 0, 0, 300, " %", -1).setIValue(120);
        add(105, 31, 0, 0, 1, "", 11);
        add(310, 0, 0, 0, 100, "", -1);                     // maintenance value
        gParamSet->colParams().item(QString::number(obj(9)))->setIInitValue(5);
        gParamSet->colParams().item(QString::number(obj(5)))->setIInitValue(250);
        addSet(4, {{0, "0 = Off"}, {2, "2 = Speed"}, {5, "5 = Position"}});
        addSet(3, {{0, "0 = V/F Control"}, {1, "1 = Sensorless Vector Control"}, {2, "2 = Velocity Control"},
                   {3, "3 = Sensorless Torque Control"}, {4, "4 = Torque Control"}, {5, "5 = Position Control"}});
        addSet(11, {{0, "0 = Asynchronous"}, {1, "1 = Synchronous"}});
        modMain::GatherConfigWindows();
    }
    void TearDown() override
    {
        gConfigWindows.Clear();
        runDeletions();
        gParamSet.reset();
        modWinUtil::ConfigBusy(false);
        modWinUtil::ApplyBusy(false);
        resetProgramState();
    }

    static clsParamTag &add(int16_t number, int16_t type, int16_t digits, int16_t min, int16_t max, const char *unit,
                            int16_t funcSet)
    {
        auto p = std::make_shared<clsParamTag>();
        p->setIParNum(number);
        p->setIObjIdx(static_cast<int16_t>(obj(number)));
        p->setIType(type);
        p->setIDigits(digits);
        p->setIMinimum(min);
        p->setIMaximum(max);
        p->setSUnit(QString::fromLatin1(unit));
        p->setIFuncSet(funcSet);
        p->setSDescription(QStringLiteral("Description %1").arg(number));
        // Values the program holds from the drive.
        p->setFValueRead(true);
        gParamSet->colParams().add(QString::number(obj(number)), p);
        return *p;
    }
    static void addSet(int number, std::initializer_list<std::pair<int, const char *>> entries)
    {
        FunctionSet set;
        for (const auto &[value, text] : entries)
            set.add(QString::number(value), QString::fromLatin1(text));
        gParamSet->colFunctionSets().add(QString::number(number), set);
    }
    static void setValue(int par, int16_t value)
    {
        gParamSet->colParams().item(QString::number(obj(par)))->setIValue(value);
    }

    frmEditParameter *dialog() { return static_cast<frmEditParameter *>(gConfigWindows.Item("frmEditParameter")); }
    bool open(int par)
    {
        int32_t o = obj(par);
        return dialog()->DoConfig(o);
    }

    ScriptedPromptInstaller prompt;
};

TEST_F(EditDialog, ShowsNumberRangeAndValueOfATextParameter)
{
    ASSERT_TRUE(open(5));
    frmEditParameter *d = dialog();
    EXPECT_TRUE(d->Visible());
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Edit Parameter"));
    EXPECT_EQ(d->lblParamNumber->text(), QStringLiteral("P5"));
    EXPECT_EQ(d->lblParamName->text(), QStringLiteral("Description 5"));
    // The unit texts begin with a blank: two blanks before the unit.
    EXPECT_EQ(d->lblRange->text(), QStringLiteral("Range: -10.00 .. 10.00  Hz"));
    EXPECT_EQ(d->txtValue->text(), QStringLiteral("-0.05"));
    EXPECT_EQ(d->lblUnit->text(), QStringLiteral(" Hz"));
    EXPECT_FALSE(d->txtValue->isHidden());
    EXPECT_TRUE(d->cmbFunction->isHidden());
    EXPECT_EQ(d->focusWidget(), d->txtValue);
    EXPECT_FALSE(prompt->waitCursor());

    // Set Default shows the default without writing.
    d->cmdDefault->click();
    EXPECT_EQ(d->txtValue->text(), QStringLiteral("2.50"));
    EXPECT_TRUE(prompt->calls().isEmpty());
}

TEST_F(EditDialog, ListOffersOnlyTheValuesOfTheFunctionSet)
{
    ASSERT_TRUE(open(9));
    frmEditParameter *d = dialog();
    EXPECT_TRUE(d->txtValue->isHidden());
    EXPECT_FALSE(d->cmbFunction->isHidden());
    ASSERT_EQ(d->cmbFunction->count(), 3);
    const int data[] = {0, 2, 5};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(d->cmbFunction->itemData(i).toInt(), data[i]);
    EXPECT_EQ(d->cmbFunction->currentIndex(), -1);   // raw value 3 has no entry
    EXPECT_EQ(d->focusWidget(), d->cmbFunction);

    d->cmdDefault->click();
    EXPECT_EQ(d->cmbFunction->currentText(), QStringLiteral("5 = Position"));

    // A default without an entry keeps the choice.
    gParamSet->colParams().item(QString::number(obj(9)))->setIInitValue(4);
    setValue(9, 2);
    ASSERT_TRUE(open(9));
    EXPECT_EQ(d->cmbFunction->currentText(), QStringLiteral("2 = Speed"));
    d->cmdDefault->click();
    EXPECT_EQ(d->cmbFunction->currentText(), QStringLiteral("2 = Speed"));

    // With no entry chosen, OK is a run-time error of the apply.
    d->cmbFunction->setCurrentIndex(-1);
    prompt->answerMsgBox(Mb::OK);
    d->cmdOK->click();
    ASSERT_EQ(prompt->calls().size(), 1);
    EXPECT_TRUE(prompt->calls()[0].text.contains(QStringLiteral("in Module Apply:")));
    EXPECT_TRUE(d->Visible());
    EXPECT_FALSE(modWinUtil::ApplyBusy());
}

// P9 holds 3, which its list has no entry for: the list selects none and
// shows the number, as the parameter list does. OK with nothing chosen
// writes nothing (the drive keeps its 3) and tells nothing; a value with an
// entry shows no number beside it.
TEST_F(EditDialog, AValueWithoutAnEntryShowsItsNumberAndOkWithNothingChosenWritesNothing)
{
    ASSERT_TRUE(open(9));
    QPointer<frmEditParameter> d = dialog();
    EXPECT_EQ(d->cmbFunction->currentIndex(), -1);
    EXPECT_EQ(d->cmbFunction->placeholderText().toStdString(), "3");
    d->cmdOK->click();
    EXPECT_TRUE(prompt->calls().isEmpty());
    EXPECT_TRUE(d.isNull() || !d->Visible());

    setValue(9, 2);
    ASSERT_TRUE(open(9));
    EXPECT_EQ(dialog()->cmbFunction->currentText(), QStringLiteral("2 = Speed"));
    EXPECT_TRUE(dialog()->cmbFunction->placeholderText().isEmpty());
}

TEST_F(EditDialog, RangeIsCheckedForEachParameterAnew)
{
    ASSERT_TRUE(open(7));
    frmEditParameter *d = dialog();
    EXPECT_TRUE(d->lblRange->text().isEmpty());

    ASSERT_TRUE(open(5));
    EXPECT_FALSE(d->lblRange->text().isEmpty());
    d->txtValue->setText(QStringLiteral("10.01"));
    prompt->answerMsgBox(Mb::OK);
    d->cmdOK->click();
    ASSERT_EQ(prompt->calls().size(), 1);
    EXPECT_EQ(prompt->calls()[0].text, QStringLiteral("Parameter out of range"));
    EXPECT_EQ(prompt->calls()[0].buttons, Mb::OKOnly);
    EXPECT_TRUE(d->Visible());
    EXPECT_EQ(d->focusWidget(), d->txtValue);
    EXPECT_FALSE(modWinUtil::ApplyBusy());
    EXPECT_FALSE(modWinUtil::ApplyBusy(false));

    // Text that is no number, and a value beyond 16 bits: the report "Apply".
    const char *bad[] = {"abc", "400"};
    for (const char *text : bad) {
        d->txtValue->setText(QString::fromLatin1(text));
        prompt->answerMsgBox(Mb::OK);
        d->cmdApply->click();
    }
    ASSERT_EQ(prompt->calls().size(), 3);
    EXPECT_EQ(prompt->calls()[1].text, QStringLiteral("Error (13) in Module Apply:\r\nType mismatch"));
    EXPECT_TRUE(prompt->calls()[2].text.startsWith(QStringLiteral("Error (6) in Module Apply:")));
}

TEST_F(EditDialog, ControlModeAndSynchronousMotorRules)
{
    frmEditParameter *d = dialog();
    // P23 = 1: a synchronous motor needs another control mode first.
    setValue(23, 1);
    ASSERT_TRUE(open(105));
    d->cmbFunction->setCurrentIndex(d->cmbFunction->findData(1));
    prompt->answerMsgBox(Mb::OK);
    d->cmdApply->click();
    ASSERT_EQ(prompt->calls().size(), 1);
    EXPECT_EQ(prompt->calls()[0].text,
              QStringLiteral("Please select control mode \r\n'2 = Velocity Control' or'4 = Torque Control'\r\n"
                             "before switching to Synchronous Motor !"));

    // P105 = 1: the asynchronous-only modes 0, 1 and 3 are refused.
    setValue(23, 2);
    setValue(105, 1);
    ASSERT_TRUE(open(23));
    for (int mode : {0, 1, 3}) {
        d->cmbFunction->setCurrentIndex(d->cmbFunction->findData(mode));
        prompt->answerMsgBox(Mb::OK);
        d->cmdOK->click();
    }
    ASSERT_EQ(prompt->calls().size(), 4);
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(prompt->calls()[i].text, QStringLiteral("Selected control mode not possible with synchronous motor !"));
    EXPECT_TRUE(d->Visible());

    // Without P105 in the set there is no rule: the write is reached (and
    // fails here, with no communication object).
    gParamSet->colParams() = ParamCollection();
    add(23, 31, 0, 0, 5, "", 3);
    ASSERT_TRUE(open(23));
    d->cmbFunction->setCurrentIndex(d->cmbFunction->findData(3));
    prompt->answerMsgBox(Mb::OK);
    d->cmdApply->click();
    ASSERT_EQ(prompt->calls().size(), 5);
    EXPECT_TRUE(prompt->calls()[4].text.startsWith(QStringLiteral("Error (424) in Module Apply:")));
}

// The dialog shows P74 as read when a description is taken for another
// drive (Communication > Start finds a drive of another set) that does not
// describe P74, and nothing tells the dialog: OK writes nothing of the
// drive before's value, the write not even reached (no communication object
// here); the dialog stays, its P74 shown not read.
TEST_F(EditDialog, OkAfterADescriptionWithoutTheParameterWritesNothingOfTheDriveBefore)
{
    ASSERT_TRUE(open(74));
    frmEditParameter *d = dialog();
    ASSERT_EQ(d->txtValue->text(), QStringLiteral("120"));
    gParamSet->colParams() = ParamCollection();
    add(5, 1, 2, -1000, 1000, " Hz", -1);
    d->cmdOK->click();
    EXPECT_TRUE(prompt->calls().isEmpty()) << prompt->calls().value(0).text.toStdString();
    EXPECT_TRUE(d->Visible());
    EXPECT_TRUE(d->txtValue->text().isEmpty());
    EXPECT_EQ(d->txtValue->placeholderText(), QStringLiteral("not read"));
}

TEST_F(EditDialog, ChoosingAParameterOffersWhatTheUserMayEdit)
{
    QStringList offered;
    const auto pickSecond = [&offered](QDialog &dialog) {
        auto &selection = dynamic_cast<frmSelection &>(dialog);
        offered.clear();
        for (int i = 0; i < selection.lstSelections->count(); ++i)
            offered << selection.lstSelections->item(i)->text();
        selection.lstSelections->setCurrentRow(1);
        selection.cmdOK->click();
    };
    prompt->answerDialog(pickSecond);
    int32_t none = -1;
    ASSERT_TRUE(dialog()->DoConfig(none));
    EXPECT_EQ(offered, QStringList({"5: Description 5", "7: Description 7", "9: Description 9", "23: Description 23",
                                    "74: Description 74", "105: Description 105"}));
    EXPECT_EQ(dialog()->lblParamNumber->text(), QStringLiteral("P7"));

    gMaintMode = true;
    prompt->answerDialog(pickSecond);
    ASSERT_TRUE(dialog()->DoConfig(none));
    EXPECT_EQ(offered.size(), 8);
    EXPECT_TRUE(offered.contains(QStringLiteral("29: Description 29")));
    EXPECT_TRUE(offered.contains(QStringLiteral("310: Description 310")));

    prompt->answerDialog([](QDialog &dialog) { dynamic_cast<frmSelection &>(dialog).cmdCancel->click(); });
    EXPECT_FALSE(dialog()->DoConfig(none));
}

TEST_F(EditDialog, RefusalsOfDoConfig)
{
    ASSERT_FALSE(modWinUtil::ConfigBusy());
    EXPECT_FALSE(open(5));
    EXPECT_EQ(prompt->beeps(), 1);
    modWinUtil::ConfigBusy(false);

    prompt->answerMsgBox(Mb::OK);
    EXPECT_FALSE(open(33));
    ASSERT_EQ(prompt->calls(ScriptedPrompt::Kind::MsgBox).size(), 1);
    EXPECT_TRUE(prompt->calls(ScriptedPrompt::Kind::MsgBox)[0].text.startsWith(
        QStringLiteral("Error (9) in Module DoConfig:")));
    EXPECT_FALSE(modWinUtil::ConfigBusy());
}

TEST_F(EditDialog, ConfigureFallsBackToTheGenericDialog)
{
    // The protection window declines a protection function it has no
    // option for when the user cancels its report: it is unloaded and the
    // generic dialog opens for the same parameter. P9 and P23 have no
    // configuration window of their own.
    add(120, 1, 0, 0, 2, "", -1).setIValue(5);
    add(121, 1, 0, 0, 7, "", -1);
    prompt->answerMsgBox(Mb::Cancel);
    modMain::Configure(static_cast<int16_t>(obj(120)));
    EXPECT_EQ(gConfigWindows.IfLoaded(QStringLiteral("frmMotorProtection")), nullptr);
    ASSERT_NE(gConfigWindows.IfLoaded(QStringLiteral("frmEditParameter")), nullptr);
    EXPECT_TRUE(dialog()->Visible());
    EXPECT_EQ(dialog()->lblParamNumber->text(), QStringLiteral("P120"));

    modMain::Configure(static_cast<int16_t>(obj(9)));
    EXPECT_EQ(dialog()->lblParamNumber->text(), QStringLiteral("P9"));
    // While the configuration guard is held the generic dialog beeps and
    // opens nothing.
    ASSERT_FALSE(modWinUtil::ConfigBusy());
    modMain::Configure(static_cast<int16_t>(obj(23)));
    EXPECT_EQ(prompt->beeps(), 1);
    EXPECT_EQ(dialog()->lblParamNumber->text(), QStringLiteral("P9"));
    EXPECT_EQ(prompt->calls(ScriptedPrompt::Kind::MsgBox).size(), 1);
}

TEST_F(EditDialog, OkWithoutErrorsAndCancelUnload)
{
    ASSERT_TRUE(open(5));
    QPointer<frmEditParameter> d = dialog();
    d->cmdCancel->click();
    EXPECT_TRUE(d->IsUnloaded());
    runDeletions();
    EXPECT_TRUE(d.isNull());
    EXPECT_TRUE(prompt->calls().isEmpty());
}

// Inside the main window, as the program opens it, the dialog is wide
// enough for every text in German, the longer language: each button and
// label is wider than its text in the widget's own font.
TEST_F(EditDialog, OpensWideEnoughForItsTextsInGerman)
{
    frmMain main;
    main.resize(12000 / 15, 9000 / 15);
    main.show();
    useLanguage(2);
    gConfigWindows.Clear();
    runDeletions();
    modMain::GatherConfigWindows();
    gParamSet->colParams().item(QString::number(obj(5)))->setSDescription(
        QStringLiteral("Bezugsdrehzahl für den Hochlauf der Drehzahlrampe nach dem Einschalten des Antriebs"));
    ASSERT_TRUE(open(5));
    frmEditParameter *d = dialog();
    QCoreApplication::processEvents();
    for (const QPushButton *button : {d->cmdOK, d->cmdApply, d->cmdDefault, d->cmdCancel}) {
        const QString text = button->text().remove(QLatin1Char('&'));
        EXPECT_LT(QFontMetrics(button->font()).horizontalAdvance(text), button->width()) << text.toStdString();
    }
    for (const QLabel *label : {d->lblParamNumber, d->lblRange, d->lblValue, d->lblUnit})
        EXPECT_LE(QFontMetrics(label->font()).horizontalAdvance(label->text()), label->width()) << label->text().toStdString();
    // The wrapped description has the height its lines need.
    EXPECT_GE(d->lblParamName->height(), d->lblParamName->heightForWidth(d->lblParamName->width()));
    gConfigWindows.Clear();
    runDeletions();
}

class Chooser : public EditDialog {
protected:
    void TearDown() override
    {
        gTerminating = true;
        if (frmOpenConfig *chooser = frmOpenConfig::instance())
            chooser->Unload();
        EditDialog::TearDown();
    }
};

TEST_F(Chooser, ListsEveryConfigurationWindowInRegistryOrder)
{
    // The limits window's rows.
    for (int par : {3, 4, 8, 221})
        add(static_cast<int16_t>(par), 1, 0, 0, 100, "", -1);
    frmOpenConfig *chooser = frmOpenConfig::instance();
    ASSERT_EQ(chooser->lstCaptions->count(), 17);
    EXPECT_EQ(chooser->lstCaptions->item(0)->text(), QStringLiteral("Edit Parameter"));
    EXPECT_EQ(chooser->lstCaptions->item(12)->text(),
              gConfigWindows.Item(QStringLiteral("frmCatalogMotorValues"))->Caption());
    EXPECT_EQ(chooser->lstCaptions->item(12)->data(Qt::UserRole).toInt(), 13);
    EXPECT_EQ(chooser->windowTitle(), QStringLiteral("Open Configuration Window"));
    EXPECT_EQ(chooser->Label1->text(),
              QStringLiteral("Values typed or chosen in Configuration Windows and not yet applied do NOT get updated "
                             "automatically!"));

    // A window opens with no parameter given; the chooser stays.
    chooser->ShowForm();
    chooser->lstCaptions->setCurrentRow(9);
    chooser->cmdOK->click();
    ASSERT_NE(gConfigWindows.IfLoaded(QStringLiteral("frmMaximums")), nullptr);
    EXPECT_TRUE(gConfigWindows.IfLoaded(QStringLiteral("frmMaximums"))->Visible());
    EXPECT_TRUE(chooser->Visible());

    // "Edit Parameter" opens the parameter choice of the generic dialog.
    prompt->answerDialog([](QDialog &dialog) { dynamic_cast<frmSelection &>(dialog).cmdCancel->click(); });
    chooser->lstCaptions->setCurrentRow(0);
    chooser->cmdOK->click();
    EXPECT_EQ(prompt->calls(ScriptedPrompt::Kind::Dialog).size(), 1);

    // The close box and Cancel only hide it.
    chooser->close();
    EXPECT_FALSE(chooser->Visible());
    EXPECT_FALSE(chooser->IsUnloaded());
    chooser->ShowForm();
    chooser->cmdCancel->click();
    EXPECT_FALSE(chooser->Visible());
}

TEST_F(Chooser, TitlesFollowTheLanguage)
{
    frmOpenConfig *chooser = frmOpenConfig::instance();
    useLanguage(2);
    gConfigWindows.UnloadAll();
    runDeletions();
    chooser->lblVBLMTrigger_Change();
    chooser->FillList();
    EXPECT_EQ(chooser->windowTitle(), QStringLiteral("Konfigurationsfenster öffnen"));
    EXPECT_EQ(chooser->lstCaptions->item(0)->text(), QStringLiteral("Parameter bearbeiten"));
    EXPECT_EQ(chooser->cmdRWW->text(), QStringLiteral("RWW"));
    EXPECT_EQ(chooser->Label1->text(), QStringLiteral("In Konfigurationsfenstern eingegebene oder gewählte, noch nicht "
                                                      "übernommene Werte werden NICHT automatisch aktualisiert!"));
}

} // namespace
