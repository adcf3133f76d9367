#pragma once

#include "services/PromptService.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>
#include <variant>

// The prompt service of the tests: it answers every prompt from a queue the
// test fills beforehand, in call order, and records every call.
//
//     ScriptedPromptInstaller prompt;           // installed until the end of the scope
//     prompt->answerMsgBox(Mb::OK);
//     modDUtil::ShowError("Proc") ...
//     ASSERT_EQ(prompt->calls().size(), 1);
//     EXPECT_EQ(prompt->calls()[0].text, ...);
//
// A prompt with no answer queued, or whose next answer is of another kind, is
// a test failure (ADD_FAILURE); it then gets the answer that does least
// (Cancel, No or Ignore, an empty text, a refused dialog). Answers still
// queued when the installer ends are a failure as well.
class ScriptedPrompt : public PromptService {
public:
    enum class Kind { MsgBox, InputBox, OpenFile, SaveFile, PrintDialog, Dialog, Beep };

    struct Call {
        Kind kind;
        QString text;      // message, input prompt, or the dialog's object name
        QString title;     // as passed (empty = the program's title); a dialog's window title
        int buttons = 0;   // MsgBox: the Mb flags
        QString detail;    // InputBox: default text; file dialogs: folder and filter
    };

    // A dialog's script: it works on the dialog while it is shown (selects,
    // types, clicks with QTest) and should close it as a user would.
    using DialogScript = std::function<void(QDialog &)>;

    void answerMsgBox(int answer);
    // A message box that stays open while whileShown runs, as a user who
    // answers only after a while: whileShown can run the event loop, as the
    // real modal box does, and the prompts made meanwhile come inside it.
    void answerMsgBox(int answer, std::function<void()> whileShown);
    // Every message box asked while no answer is queued gets answer: for a
    // sequence that may tell the user several things, whose texts the test
    // reads afterwards.
    void answerFurtherMsgBoxes(int answer) { m_furtherMsgBoxes = answer; }
    void answerInputBox(const QString &text);
    void answerOpenFile(const QString &path);
    void answerSaveFile(const QString &path);
    void answerPrintDialog(bool accepted);
    void answerDialog(DialogScript script);

    const QList<Call> &calls() const { return m_calls; }
    // A new row of a table begins: the calls so far and the answer for
    // further boxes are forgotten (answers still queued stay).
    void forgetCalls()
    {
        m_calls.clear();
        m_furtherMsgBoxes.reset();
    }
    QList<Call> calls(Kind kind) const;
    int beeps() const;
    bool waitCursor() const { return m_waitCursor; }
    int pendingAnswers() const { return static_cast<int>(m_answers.size()); }
    // Message boxes open at once at the most, one inside the other.
    int deepestMsgBoxes() const { return m_deepestMsgBoxes; }

    int MsgBox(const QString &text, int buttons, const QString &title) override;
    QString InputBox(const QString &prompt, const QString &title, const QString &defaultText) override;
    QString GetOpenFileName(const QString &title, const QString &dir, const QString &filter) override;
    QString GetSaveFileName(const QString &title, const QString &dir, const QString &filter) override;
    bool PrintDialog(QPrinter *printer, const QString &title) override;
    void Beep() override;
    void SetWaitCursor(bool wait) override;
    int ExecDialog(QDialog &dialog) override;

private:
    struct ShownBox {
        int answer;
        std::function<void()> whileShown;
    };
    using Value = std::variant<int, QString, bool, DialogScript, ShownBox>;
    struct Answer {
        Kind kind;
        Value value;
    };

    // The next answer when it is of kind; records the failure otherwise.
    const Value *take(const Call &call);

    QList<Answer> m_answers;
    Answer m_current;
    QList<Call> m_calls;
    std::optional<int> m_furtherMsgBoxes;
    bool m_waitCursor = false;
    int m_openMsgBoxes = 0;
    int m_deepestMsgBoxes = 0;
};

// Installs a fresh ScriptedPrompt for its scope and removes it at its end.
class ScriptedPromptInstaller {
public:
    ScriptedPromptInstaller();
    ~ScriptedPromptInstaller();
    ScriptedPromptInstaller(const ScriptedPromptInstaller &) = delete;
    ScriptedPromptInstaller &operator=(const ScriptedPromptInstaller &) = delete;

    ScriptedPrompt &operator*() const { return *m_prompt; }
    ScriptedPrompt *operator->() const { return m_prompt; }

private:
    ScriptedPrompt *m_prompt;
};
