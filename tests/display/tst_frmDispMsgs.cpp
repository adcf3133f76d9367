// The display messages window with the sample list of the program folder,
// opened from the main window's menus.
#include "display/windows/frmDispMsgs.h"

#include "online/OnlineWindow.h"
#include "params/clsParamSet.h"
#include "params/windows/ConfigWindow.h"
#include "services/globals.h"
#include "services/modVBLM_RTR.h"
#include "shell/frmMain.h"
#include "shell/MainCommands.h"
#include "shell/modMain.h"

#include "support/ProgramState.h"
#include "support/ScriptedPrompt.h"
#include "support/TestEnvironment.h"
#include "support/TestLanguage.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace {

QStringList column(const QTableWidget &list, int col)
{
    QStringList texts;
    for (int row = 0; row < list.rowCount(); ++row)
        texts << list.item(row, col)->text();
    return texts;
}

QList<frmDispMsgs *> openLists(const frmMain &main)
{
    QList<frmDispMsgs *> lists;
    for (QMdiSubWindow *sub : main.mdiArea()->subWindowList())
        if (auto *list = qobject_cast<frmDispMsgs *>(sub->widget()); list && !list->IsUnloaded())
            lists << list;
    return lists;
}

TEST(frmDispMsgs, TheSampleListExplainsWhatTheVirtualDrivesPanelShows)
{
    useLanguage(1);
    ScriptedPromptInstaller prompt;
    QPointer<frmDispMsgs> window = ChildWindow::Load<frmDispMsgs>();
    EXPECT_TRUE(prompt->calls().isEmpty()) << "the sample reads whole";

    EXPECT_EQ(window->windowTitle(), QStringLiteral("Display Messages"));
    EXPECT_EQ(window->lvwOffMsgs->horizontalHeaderItem(0)->text(), QStringLiteral("Code"));
    EXPECT_EQ(window->lvwOffMsgs->horizontalHeaderItem(1)->text(), QStringLiteral("Meaning"));
    QStringList codes;
    QStringList meanings;
    window->Messages().forEach([&](const clsDispMsgTag &msg) {
        codes << msg.sKey();
        meanings << msg.sDescr();
    });
    EXPECT_EQ(column(*window->lvwOffMsgs, 0), codes);
    EXPECT_EQ(column(*window->lvwOffMsgs, 1), meanings);
    // The drive shows OFF when stopped, its speed with "rpm" when running,
    // and ERR with the error code (1000 unless told otherwise) when tripped.
    for (const char *code : {"OFF", "rpm", "ERR", "1000", "3210"})
        EXPECT_TRUE(codes.contains(QLatin1String(code))) << code;
    for (const QString &meaning : meanings)
        EXPECT_FALSE(meaning.trimmed().isEmpty());

    // A language change sets the texts again and keeps the list as read.
    useLanguage(2);
    window->lblVBLMTrigger_Change();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Anzeigemeldungen"));
    EXPECT_EQ(window->lvwOffMsgs->horizontalHeaderItem(1)->text(), QStringLiteral("Bedeutung"));
    EXPECT_EQ(column(*window->lvwOffMsgs, 0), codes);
    useLanguage(1);
    window->Unload();
    runDeletions();
    EXPECT_TRUE(window.isNull());
}

TEST(frmDispMsgs, HelpAndDisplayMenusShowOneListThatRereadsAfterClosing)
{
    resetProgramState();
    useLanguage(1);
    ScriptedPromptInstaller prompt;
    QPointer<frmMain> main = new frmMain;
    gParamSet = std::make_unique<clsParamSet>();
    modMain::GatherOnlineWindows();
    modMain::GatherConfigWindows();

    main->mnuHDispMsgs->trigger();
    ASSERT_EQ(openLists(*main).size(), 1);
    QPointer<frmDispMsgs> first = openLists(*main).first();
    EXPECT_TRUE(first->Visible());
    // The display's pop-up brings the same list to the front.
    main->mnuPDDispMsgs->trigger();
    ASSERT_EQ(openLists(*main).size(), 1);
    EXPECT_EQ(openLists(*main).first(), first.data());

    // Closing unloads it; the next opening loads and reads anew.
    first->Unload();
    runDeletions();
    EXPECT_TRUE(first.isNull());
    main->mnuPDDispMsgs->trigger();
    ASSERT_EQ(openLists(*main).size(), 1);
    EXPECT_GT(openLists(*main).first()->lvwOffMsgs->rowCount(), 0);
    EXPECT_TRUE(prompt->calls().isEmpty());

    gOnlineWindows.Clear();
    gConfigWindows.Clear();
    delete main.data();
    runDeletions();
    gParamSet.reset();
    resetProgramState();
}

} // namespace
