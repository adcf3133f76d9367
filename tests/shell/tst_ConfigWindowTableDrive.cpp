// The table of configuration windows against what the windows really bind,
// with the virtual drive serving the sample set 12 so that every window
// opens as it does for a user. A row that loses a parameter its window binds
// sends that parameter, from the parameter list, to the generic edit dialog.
#include "comm/DriveObject.h"
#include "params/modParamSet.h"
#include "params/windows/ConfigWindow.h"
#include "params/windows/frmSelection.h"
#include "params/windows/modMain.h"
#include "shell/ConfigWindowTable.h"
#include "shell/modMain.h"

#include "support/SampleSetDriveTest.h"
#include "support/ScriptedPrompt.h"
#include "support/TestEnvironment.h"

#include <QListWidget>
#include <QPushButton>
#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

// Every selection a window offers is answered with entry `choice` (0:
// Cancel), and the number of entries offered is kept; any other prompt is
// a failure, as ScriptedPrompt makes it.
class ChoosingPrompt : public ScriptedPrompt {
public:
    int choice = 0;
    int offered = 0;

    int ExecDialog(QDialog &dialog) override
    {
        auto *selection = qobject_cast<frmSelection *>(&dialog);
        if (selection == nullptr)
            return ScriptedPrompt::ExecDialog(dialog);
        dialog.show();
        offered = selection->lstSelections->count();
        if (choice < 1 || choice > offered) {
            selection->cmdCancel->click();
        } else {
            selection->lstSelections->setCurrentRow(choice - 1);
            selection->cmdOK->click();
        }
        return dialog.result();
    }
};

// The parameter numbers of the controls the window has bound.
std::set<int> boundParameters(const ConfigWindow &window)
{
    std::set<int> numbers;
    for (const QObject *control : window.findChildren<QObject *>()) {
        bool isNumber = false;
        const int object = modParamSet::ControlTag(control).toInt(&isNumber);
        if (isNumber)
            numbers.insert(object - DriveObject::Param(0));
    }
    return numbers;
}

class ConfigWindowTableDrive : public SampleSetDriveTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startSession(DriveSession::SampleSet(9600)));
        // The drive size, as the identification's upload leaves it for the
        // drive information.
        DriveSession::readParameter(242);
        auto owned = std::make_unique<ChoosingPrompt>();
        prompt = owned.get();
        PromptService::install(std::move(owned));
        modMain::GatherConfigWindows();
    }
    void TearDown() override
    {
        gConfigWindows.UnloadAll();
        runDeletions();
        PromptService::install(nullptr);
        SampleSetDriveTest::TearDown();
    }

    // Opens the window for object (-1: from the chooser, with the choice
    // the prompt makes) and adds what it binds; false when it refused.
    bool open(const QString &key, int32_t object, std::set<int> &bound)
    {
        const bool taken = gConfigWindows.Item(key)->DoConfig(object);
        if (taken) {
            const std::set<int> now = boundParameters(*gConfigWindows.Item(key));
            bound.insert(now.begin(), now.end());
        }
        gConfigWindows.Unload(key);
        runDeletions();
        return taken;
    }

    ChoosingPrompt *prompt = nullptr;
};

// Each window is opened for every parameter the list sends it, and from the
// chooser in each choice it offers there (a mode no parameter of the row
// opens is seen too). Every parameter it binds must go from the list to a
// window that binds it: its own, or one before it in the table that binds
// it as well (the feedback's P106 to P109, the position sets that an input
// names); never to the generic edit dialog.
TEST_F(ConfigWindowTableDrive, EveryParameterAWindowBindsGoesToAWindowThatBindsIt)
{
    const QString editDialog = QStringLiteral("frmEditParameter");
    std::map<QString, std::set<int>> bound;
    for (const ConfigWindowRow &row : ConfigWindowTable::Rows()) {
        // The generic dialog binds whatever parameter it is given.
        if (row.key == editDialog)
            continue;
        SCOPED_TRACE(row.key.toStdString());
        std::set<int> &numbers = bound[row.key];
        int taken = 0;
        prompt->choice = 0;
        for (const ParRange &range : row.parameters) {
            for (int number = range.first; number <= range.last; ++number) {
                if (modMain::ConfigWindowOf(DriveObject::Param(number)) == row.key)
                    taken += open(row.key, DriveObject::Param(number), numbers);
            }
        }
        for (int choice = 1;; ++choice) {
            prompt->choice = choice;
            prompt->offered = 0;
            taken += open(row.key, -1, numbers);
            if (choice >= prompt->offered)
                break;
        }
        EXPECT_GT(taken, 0);
    }
    for (const auto &[window, numbers] : bound) {
        for (int number : numbers) {
            const QString target = modMain::ConfigWindowOf(DriveObject::Param(number));
            EXPECT_TRUE(target != editDialog && bound[target].count(number) > 0)
                << window.toStdString() << " binds P" << number << ", which the list sends to " << target.toStdString();
        }
    }
}

} // namespace
