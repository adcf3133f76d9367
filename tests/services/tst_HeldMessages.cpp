// A user's command given inside the wait of a call asked before it: what the
// command tells shows once the program is back below that wait, after what
// the call's caller told; a question shows at once.
#include "services/HeldMessages.h"
#include "services/modDUtil.h"

#include "support/ScriptedPrompt.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

QStringList told(const ScriptedPrompt &prompt)
{
    QStringList texts;
    for (const ScriptedPrompt::Call &call : prompt.calls(ScriptedPrompt::Kind::MsgBox))
        texts << call.text;
    return texts;
}

// The wait of an earlier call, in which the user's command runs.
void waitWithCommandInside(const std::function<void()> &command)
{
    QEventLoop wait;
    QTimer::singleShot(0, &wait, [&] {
        command();
        // The command has returned; the earlier call's wait goes on a while.
        modDUtil::Wait(0);
        wait.quit();
    });
    wait.exec();
}

TEST(HeldMessages, ACommandsMessagesShowAfterWhatTheCallsBeneathItTell)
{
    ScriptedPromptInstaller prompt(ScriptedPromptInstaller::Held::AsTheProgram);
    prompt->answerFurtherMsgBoxes(Mb::OK);
    waitWithCommandInside([] {
        const HeldMessages::Hold hold(true);
        Prompt::MsgBox(QStringLiteral("the command failed"));
        EXPECT_EQ(Prompt::MsgBox(QStringLiteral("a question"), Mb::YesNo), Mb::OK);
    });
    // Still inside the loop the command came in, the caller tells first.
    Prompt::MsgBox(QStringLiteral("the earlier call ended at the command"));
    EXPECT_EQ(told(*prompt), (QStringList{QStringLiteral("a question"),
                                          QStringLiteral("the earlier call ended at the command")}));
    QCoreApplication::processEvents();
    EXPECT_EQ(told(*prompt).last(), QStringLiteral("the command failed"));
    EXPECT_EQ(told(*prompt).size(), 3);
}

TEST(HeldMessages, NothingIsHeldWhenNoCallWaited)
{
    ScriptedPromptInstaller prompt(ScriptedPromptInstaller::Held::AsTheProgram);
    prompt->answerMsgBox(Mb::OK);
    {
        const HeldMessages::Hold hold(false);
        Prompt::MsgBox(QStringLiteral("the command failed"));
    }
    EXPECT_EQ(told(*prompt), QStringList{QStringLiteral("the command failed")});
}

} // namespace
