// The parameter list window with the sample parameter set 12, without a
// drive: its groups, the parameters listed in and out of maintenance mode,
// the selection kept by position, and the Value cells the router refreshes.
#include "online/frmParamList.h"
#include "online/modMain.h"
#include "online/OnlineWindow.h"
#include "params/clsParamSet.h"
#include "params/clsParamTag.h"
#include "params/ParamListModel.h"
#include "services/globals.h"
#include "shell/frmMain.h"
#include "shell/modMain.h"

#include "support/ProgramState.h"
#include "support/ScriptedPrompt.h"
#include "support/TestEnvironment.h"
#include "support/TestLanguage.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// Maps a parameter number to its object index by adding 0x2000: P1 gives 0x2001 (8193) and P990
// gives 9182, the numbers the row-key test expects.
constexpr int16_t obj(int par)
{
    return static_cast<int16_t>(0x2000 + par);
}

// Returns the combo's item texts in their order, so that tests can compare what is offered by
// position as well as by name.
QStringList comboTexts(const QComboBox *combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts.append(combo->itemText(i));
    return texts;
}

// Each test starts from a reset program state, language 1 and the C locale, with set 12 read from
// its ini file and given initial values. The list window is loaded through the online window
// registry but stays hidden until a test calls ShowForm.
class ParamList : public testing::Test {
protected:
    void SetUp() override
    {
        resetProgramState();
        useLanguage(1);
        // The default locale is fixed so that formatted values, such as the "12.34" checked below,
        // do not depend on the machine running the tests.
        QLocale::setDefault(QLocale::c());
        // A new set for each test, so that values routed or changed by one test never reach the
        // next.
        gParamSet = std::make_unique<clsParamSet>();
        ASSERT_TRUE(gParamSet->ReadParIniFile(12));
        gParamSet->setLanguage(1);
        gParamSet->InitializeValues();
        // The registry is cleared first so that it holds only the list. Add registers the loader
        // under its name, and Item returns the window it makes, which is why the cast to
        // frmParamList holds.
        gOnlineWindows.Clear();
        gOnlineWindows.Add(QStringLiteral("frmParamList"), [] { return ChildWindow::Load<frmParamList>(); });
        list = static_cast<frmParamList *>(gOnlineWindows.Item(QStringLiteral("frmParamList")));
    }
    // The windows are cleared and their pending deletions run while gParamSet still exists; the
    // set is dropped and the program state reset only after that.
    void TearDown() override
    {
        gOnlineWindows.Clear();
        runDeletions();
        gParamSet.reset();
        resetProgramState();
    }

    // The parameter numbers shown in column 0 of the top-level rows, in row order.
    QStringList numbers() const
    {
        QStringList shown;
        for (int i = 0; i < list->lvwParams->topLevelItemCount(); ++i)
            shown.append(list->lvwParams->topLevelItem(i)->text(0));
        return shown;
    }
    // Column 2 of the one row whose number cell matches par exactly. With no row (or more than
    // one) it returns a marker text, so that a failed check prints something readable.
    QString valueCell(int par) const
    {
        const QList<QTreeWidgetItem *> rows =
            list->lvwParams->findItems(QString::number(par), Qt::MatchExactly, 0);
        return rows.size() == 1 ? rows.front()->text(2) : QStringLiteral("<not listed>");
    }
    // Feeds value for par through the same entry point the router uses; the other arguments are
    // fixed at 0 and false.
    void route(int par, int32_t value)
    {
        modMain::UpdateObject(obj(par), 0, value, false);
    }

    frmParamList *list = nullptr;
    // Installed for the whole test. Message boxes and beeps are answered from its script and
    // recorded, so a test checks that calls() is empty to show that no message appeared.
    ScriptedPromptInstaller prompt;
};

} // namespace

// A row key is the decimal object index followed by "o": obj(1) is 8193, so its key is "8193o". A
// key with no number, or one beyond the int16_t range such as 99999, must throw rather than yield
// an object.
TEST(ParamListModel, RowKeysCarryTheObjectIndex)
{
    EXPECT_EQ(ParamListModel::RowKey(obj(1)), QStringLiteral("8193o"));
    EXPECT_EQ(ParamListModel::ObjectOfRowKey(QStringLiteral("8193o")), obj(1));
    EXPECT_EQ(ParamListModel::ObjectOfRowKey(QStringLiteral("9182o")), obj(990));
    EXPECT_THROW(ParamListModel::ObjectOfRowKey(QStringLiteral("o")), RuntimeError);
    EXPECT_THROW(ParamListModel::ObjectOfRowKey(QStringLiteral("99999o")), RuntimeError);
}

TEST_F(ParamList, GroupsAreTheTitlesWithAnEditableParameter)
{
    list->ShowForm();
    const QStringList offered = comboTexts(list->cboGroups);
    ASSERT_GE(offered.size(), 3);
    EXPECT_EQ(offered.at(0), QStringLiteral("All Parameters"));
    // The combo drops the title's closing colon, which the printout keeps.
    EXPECT_EQ(offered.at(1), QStringLiteral("Ramps and Limits"));
    // The group's item data holds a number of its own, alongside the title shown.
    EXPECT_EQ(list->cboGroups->itemData(1).toInt(), 1);
    // Drive information is read-only and never offered; the service values
    // (P300-P399) only in maintenance mode.
    EXPECT_FALSE(offered.contains(QStringLiteral("Drive Information")));
    EXPECT_FALSE(offered.contains(QStringLiteral("Service")));
    EXPECT_EQ(list->cboGroups->currentIndex(), 0);
    // Bit 0x800 of gOpenWindows is set while the list is shown, and HideForm clears it again
    // below.
    EXPECT_EQ(gOpenWindows & 0x800u, 0x800u);

    gMaintMode = true;
    // FillCombo rebuilds the groups after gMaintMode changes. Maintenance mode adds exactly one
    // group, Service, and still hides Drive Information.
    list->FillCombo();
    const QStringList maintOffered = comboTexts(list->cboGroups);
    EXPECT_TRUE(maintOffered.contains(QStringLiteral("Service")));
    EXPECT_FALSE(maintOffered.contains(QStringLiteral("Drive Information")));
    EXPECT_EQ(maintOffered.size(), offered.size() + 1);

    list->HideForm();
    EXPECT_EQ(gOpenWindows & 0x800u, 0u);
    EXPECT_TRUE(prompt->calls().isEmpty());
}

TEST_F(ParamList, MaintenanceParametersAreListedOnlyInMaintenanceMode)
{
    list->ShowForm();
    QStringList all = numbers();
    // Outside maintenance mode, both the 300 range and P240 and P247 stay out of the list.
    for (const char *hidden : {"304", "306", "307", "321", "240", "247"})
        EXPECT_FALSE(all.contains(QLatin1String(hidden))) << hidden;
    for (const char *shown : {"1", "2", "450"})
        EXPECT_TRUE(all.contains(QLatin1String(shown))) << shown;
    int editable = 0;
    gParamSet->colParams().forEach([&](const std::shared_ptr<clsParamTag> &p) { editable += p->IsEditAbleParam(); });
    // With All Parameters chosen and no maintenance mode, there is one row for each parameter
    // whose IsEditAbleParam() (default argument) is true.
    EXPECT_EQ(all.size(), editable);

    // A group lists its own range only, in file order, with its values.
    list->cboGroups->setCurrentIndex(1);
    // Group 1 starts at P1 and lists nothing above P19.
    EXPECT_EQ(numbers().first(), QStringLiteral("1"));
    for (const QString &number : numbers())
        EXPECT_LE(number.toInt(), 19);
    const QTreeWidgetItem *first = list->lvwParams->topLevelItem(0);
    EXPECT_EQ(first->text(1), gParamSet->Param(obj(1))->sDescription());
    EXPECT_EQ(first->text(2), gParamSet->FormatedParamValue(obj(1)));

    gMaintMode = true;
    // The All button returns the combo to index 0. In maintenance mode every parameter of the set
    // gets a row, so the row count equals the set's count.
    list->cmdAll->click();
    EXPECT_EQ(list->cboGroups->currentIndex(), 0);
    all = numbers();
    EXPECT_EQ(all.size(), gParamSet->colParams().count());
    for (const char *shown : {"304", "306", "321", "240", "247"})
        EXPECT_TRUE(all.contains(QLatin1String(shown))) << shown;
}

TEST_F(ParamList, SelectionIsKeptByPositionWhenGroupsChange)
{
    list->ShowForm();
    const QStringList before = comboTexts(list->cboGroups);
    // The Recorder group's index outside maintenance mode. It must exist and must not be index 0,
    // which is All Parameters.
    const int recorder = static_cast<int>(before.indexOf(QStringLiteral("Recorder")));
    ASSERT_GT(recorder, 0);
    list->cboGroups->setCurrentIndex(recorder);
    EXPECT_EQ(numbers().first(), QStringLiteral("400"));

    // Maintenance mode offers the service group before it: the same position
    // now shows that group.
    gMaintMode = true;
    // The refill keeps the index, not the group. The Service group inserted before Recorder now
    // sits at that index, so the rows start at P304 instead of P400.
    list->FillCombo();
    EXPECT_EQ(list->cboGroups->currentIndex(), recorder);
    EXPECT_EQ(list->cboGroups->currentText(), QStringLiteral("Service"));
    EXPECT_EQ(numbers().first(), QStringLiteral("304"));

    // The last position is gone once maintenance mode ends: all parameters.
    list->cboGroups->setCurrentIndex(list->cboGroups->count() - 1);
    gMaintMode = false;
    list->FillCombo();
    // An index beyond the shorter refilled combo falls back to 0, that is, all parameters again.
    EXPECT_EQ(list->cboGroups->currentIndex(), 0);
    EXPECT_TRUE(numbers().contains(QStringLiteral("1")));
}

TEST_F(ParamList, TypingIntoTheGroupsBeepsAndChangesNothing)
{
    list->ShowForm();
    list->cboGroups->setCurrentIndex(2);
    // Typed text is refused: a single beep, and the index stays at 2.
    QTest::keyClicks(list->cboGroups, QStringLiteral("R"));
    EXPECT_EQ(list->cboGroups->currentIndex(), 2);
    EXPECT_EQ(prompt->beeps(), 1);
    // Arrow keys still move the selection, and they do so without a beep.
    QTest::keyClick(list->cboGroups, Qt::Key_Down);
    EXPECT_EQ(list->cboGroups->currentIndex(), 3);
    EXPECT_EQ(prompt->beeps(), 1);
}

TEST_F(ParamList, RoutedValuesReachTheirRowWhileShown)
{
    // Hidden, the list follows nothing until it is shown again.
    route(2, 1234);
    list->ShowForm();
    EXPECT_TRUE(valueCell(2).startsWith(QStringLiteral("12.34"))) << valueCell(2).toStdString();
    route(2, 750);
    EXPECT_TRUE(valueCell(2).startsWith(QStringLiteral("7.50"))) << valueCell(2).toStdString();

    // A parameter that is not listed changes no row.
    const int rows = list->lvwParams->topLevelItemCount();
    // P306 has no row outside maintenance mode, so routing it adds no row.
    route(306, 5);
    EXPECT_EQ(valueCell(306), QStringLiteral("<not listed>"));
    EXPECT_EQ(list->lvwParams->topLevelItemCount(), rows);

    list->HideForm();
    // While the list is hidden its cell keeps 7.50. The 900 routed meanwhile shows as "9.00" only
    // after ShowForm.
    route(2, 900);
    EXPECT_TRUE(valueCell(2).startsWith(QStringLiteral("7.50"))) << valueCell(2).toStdString();
    list->ShowForm();
    EXPECT_TRUE(valueCell(2).startsWith(QStringLiteral("9.00"))) << valueCell(2).toStdString();
    EXPECT_TRUE(prompt->calls().isEmpty());
}

TEST_F(ParamList, CommandsWithoutASelectedRowReportTheirName)
{
    list->ShowForm();
    // The current item and the selection are both cleared, so that no row is selected. Each
    // command then shows a message naming itself, answered OK here.
    list->lvwParams->setCurrentItem(nullptr);
    list->lvwParams->clearSelection();
    prompt->answerMsgBox(Mb::OK);
    list->EditListParam();
    prompt->answerMsgBox(Mb::OK);
    list->ConfigListParam();
    prompt->answerMsgBox(Mb::OK);
    list->UpdateListParam();
    // Exactly one message per command, in the order the commands were called.
    ASSERT_EQ(prompt->calls(ScriptedPrompt::Kind::MsgBox).size(), 3);
    EXPECT_TRUE(prompt->calls()[0].text.contains(QStringLiteral("EditListParam")));
    EXPECT_TRUE(prompt->calls()[1].text.contains(QStringLiteral("ConfigListParam")));
    EXPECT_TRUE(prompt->calls()[2].text.contains(QStringLiteral("UpdateListParam")));
}

TEST_F(ParamList, AllToDefaultAnsweredNoWritesNothing)
{
    list->ShowForm();
    prompt->answerMsgBox(Mb::No);
    // Answered No, the question is the only prompt, and nothing follows it.
    list->cmdDefault->click();
    ASSERT_EQ(prompt->calls().size(), 1);
    EXPECT_EQ(prompt->calls()[0].text, QStringLiteral("Set all parameters to their default value?"));
    EXPECT_EQ(prompt->calls()[0].title, QStringLiteral("Parameter List"));
    // Yes overwrites the drive: No is what a key press alone gives.
    EXPECT_EQ(prompt->calls()[0].buttons, Mb::YesNo | Mb::Question | Mb::DefaultButton2);
}

TEST_F(ParamList, MainWindowPopUpItemsActOnTheSelectedRow)
{
    // The list connects to the main window's items when it is loaded.
    gOnlineWindows.Clear();
    // The main window has to exist before the list is loaded again, because the list connects to
    // its pop-up items when it loads.
    frmMain main;
    gOnlineWindows.Add(QStringLiteral("frmParamList"), [] { return ChildWindow::Load<frmParamList>(); });
    list = static_cast<frmParamList *>(gOnlineWindows.Item(QStringLiteral("frmParamList")));
    list->ShowForm();
    list->lvwParams->setCurrentItem(nullptr);
    list->lvwParams->clearSelection();
    prompt->answerMsgBox(Mb::OK);
    // The messages appear in trigger order: Update, Edit, Configure.
    main.mnuPPUpdate->trigger();
    prompt->answerMsgBox(Mb::OK);
    main.mnuPPEdit->trigger();
    prompt->answerMsgBox(Mb::OK);
    main.mnuPPConfigure->trigger();
    ASSERT_EQ(prompt->calls().size(), 3);
    EXPECT_TRUE(prompt->calls()[0].text.contains(QStringLiteral("UpdateListParam")));
    EXPECT_TRUE(prompt->calls()[1].text.contains(QStringLiteral("EditListParam")));
    EXPECT_TRUE(prompt->calls()[2].text.contains(QStringLiteral("ConfigListParam")));
    // The list is cleared while main is still alive, before main goes out of scope.
    gOnlineWindows.Clear();
    runDeletions();
}

// At the main window's default size (12000 x 9000 twips) and the list's
// default place, every text of the list is seen whole in either language:
// the window lies inside the main window, each button and column header is
// wider than its text in the widget's own font, the description and value
// columns hold their texts without scrolling sideways, and the value stands
// beside its description: the description column is no wider than its
// longest text needs.
TEST_F(ParamList, TextsFitTheirWidgetsInBothLanguagesAtTheDefaultSize)
{
    gOnlineWindows.Clear();
    frmMain main;
    // 12000 x 9000 twips at 15 twips per pixel gives 800 x 600 pixels.
    main.resize(12000 / 15, 9000 / 15);
    main.show();
    for (int language : {1, 2}) {
        SCOPED_TRACE(language == 1 ? "English" : "German");
        useLanguage(language);
        // The set is told 0 for the second language and 1 for the first, unlike useLanguage.
        gParamSet->setLanguage(language == 2 ? 0 : 1);
        // The list is loaded anew for each language, so that its texts and column widths come from
        // that language.
        gOnlineWindows.Clear();
        runDeletions();
        gOnlineWindows.Add(QStringLiteral("frmParamList"), [] { return ChildWindow::Load<frmParamList>(); });
        list = static_cast<frmParamList *>(gOnlineWindows.Item(QStringLiteral("frmParamList")));
        list->ShowForm();
        // Lets the shown windows lay themselves out before their geometry is measured.
        QCoreApplication::processEvents();

        const QWidget *frame = list->parentWidget();
        ASSERT_TRUE(qobject_cast<const QMdiSubWindow *>(frame));
        // The whole subwindow frame must lie inside the child area's viewport.
        EXPECT_TRUE(main.ChildArea()->viewport()->rect().contains(frame->geometry()));
        for (const QPushButton *button : {list->cmdAll, list->cmdUpdate, list->cmdDefault, list->cmdConfig, list->cmdEdit}) {
            // The '&' marks a mnemonic and is not drawn, so it is left out of the width measured.
            const QString text = button->text().remove(QLatin1Char('&'));
            EXPECT_LT(QFontMetrics(button->font()).horizontalAdvance(text), button->width()) << text.toStdString();
        }
        const QHeaderView *header = list->lvwParams->header();
        const QFontMetrics headerFont(header->font());
        for (int column = 0; column < 3; ++column) {
            const QString title = list->lvwParams->headerItem()->text(column);
            EXPECT_LT(headerFont.horizontalAdvance(title), header->sectionSize(column)) << title.toStdString();
        }
        const QFontMetrics rowFont(list->lvwParams->font());
        int longestDescription = 0;
        for (int i = 0; i < list->lvwParams->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *row = list->lvwParams->topLevelItem(i);
            for (int column : {1, 2})
                EXPECT_LT(rowFont.horizontalAdvance(row->text(column)), header->sectionSize(column))
                    << row->text(column).toStdString();
            longestDescription = qMax(longestDescription, rowFont.horizontalAdvance(row->text(1)));
        }
        // The description column may be at most about four average characters wider than its
        // longest text, which keeps each value beside its description.
        EXPECT_LT(header->sectionSize(1), longestDescription + rowFont.averageCharWidth() * 4);
        // A maximum of 0 means the rows never scroll sideways.
        EXPECT_EQ(list->lvwParams->horizontalScrollBar()->maximum(), 0);
    }
    gOnlineWindows.Clear();
    runDeletions();
}

// Another window reaching below the main window's child area will need a
// vertical scroll bar there; the list, moved in to be seen whole, keeps
// clear of it.
TEST_F(ParamList, TheListKeepsClearOfTheScrollBarAnotherWindowNeeds)
{
    gOnlineWindows.Clear();
    frmMain main;
    main.resize(12000 / 15, 9000 / 15);
    main.show();
    QMdiArea *area = main.ChildArea();
    auto *tall = new QWidget;
    QMdiSubWindow *other = area->addSubWindow(tall);
    // A window 200 pixels taller than the viewport makes the area show its vertical scroll bar.
    other->setGeometry(0, 0, 200, area->viewport()->height() + 200);
    other->show();
    gOnlineWindows.Add(QStringLiteral("frmParamList"), [] { return ChildWindow::Load<frmParamList>(); });
    list = static_cast<frmParamList *>(gOnlineWindows.Item(QStringLiteral("frmParamList")));
    list->ShowForm();
    QCoreApplication::processEvents();

    const QWidget *frame = list->parentWidget();
    ASSERT_TRUE(area->verticalScrollBar()->isVisible());
    // The viewport's width excludes the scroll bar, so a right edge at or before width - 1 keeps
    // the list left of the bar.
    EXPECT_LE(frame->geometry().right(), area->viewport()->width() - 1);
    gOnlineWindows.Clear();
    runDeletions();
}
