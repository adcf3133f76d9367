/*
 * Serves the program's prompts from a queue of typed answers. Every prompt builds a Call, and take
 * records it, checks the head of the queue against its kind and hands the answer out. Otherwise
 * take records a test failure and returns null, and the caller falls back to its least-doing
 * answer. Message boxes can instead get a standing answer once the queue is empty, and a ShownBox
 * answer runs its callback while counted as open, which tracks nesting depth. Dialogs run their
 * script on the real QDialog, and the installer fails the test for answers never asked for.
 */
#include "ScriptedPrompt.h"

#include <QDialog>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// Gives names for failure messages only; a value outside the enum gets "?".
const char *kindName(ScriptedPrompt::Kind kind)
{
    switch (kind) {
    case ScriptedPrompt::Kind::MsgBox: return "message box";
    case ScriptedPrompt::Kind::InputBox: return "input box";
    case ScriptedPrompt::Kind::OpenFile: return "open-file dialog";
    case ScriptedPrompt::Kind::SaveFile: return "save-file dialog";
    case ScriptedPrompt::Kind::PrintDialog: return "printer dialog";
    case ScriptedPrompt::Kind::Dialog: return "dialog";
    case ScriptedPrompt::Kind::Beep: return "beep";
    }
    return "?";
}

// The answer that does least when a message box was not scripted.
int safeAnswer(int buttons)
{
    // Only the low four bits choose the button set, and other flag bits are ignored. YesNo gives
    // No, AbortRetryIgnore gives Ignore, and any set not listed gets Cancel.
    switch (buttons & 0x0F) {
    case Mb::OKOnly: return Mb::OK;
    case Mb::AbortRetryIgnore: return Mb::Ignore;
    case Mb::YesNo: return Mb::No;
    default: return Mb::Cancel;
    }
}

} // namespace

void ScriptedPrompt::answerMsgBox(int answer) { m_answers.append({Kind::MsgBox, answer}); }
void ScriptedPrompt::answerMsgBox(int answer, std::function<void()> whileShown)
{
    // The answer and callback are stored together, so the box counts as open while whileShown
    // runs.
    m_answers.append({Kind::MsgBox, ShownBox{answer, std::move(whileShown)}});
}
void ScriptedPrompt::answerInputBox(const QString &text) { m_answers.append({Kind::InputBox, text}); }
void ScriptedPrompt::answerOpenFile(const QString &path) { m_answers.append({Kind::OpenFile, path}); }
void ScriptedPrompt::answerSaveFile(const QString &path) { m_answers.append({Kind::SaveFile, path}); }
void ScriptedPrompt::answerPrintDialog(bool accepted) { m_answers.append({Kind::PrintDialog, accepted}); }
void ScriptedPrompt::answerDialog(DialogScript script) { m_answers.append({Kind::Dialog, std::move(script)}); }

QList<ScriptedPrompt::Call> ScriptedPrompt::calls(Kind kind) const
{
    // Keeps the recorded order, filtered to one kind.
    QList<Call> result;
    for (const Call &c : m_calls) {
        if (c.kind == kind)
            result.append(c);
    }
    return result;
}

int ScriptedPrompt::beeps() const
{
    return static_cast<int>(calls(Kind::Beep).size());
}

const ScriptedPrompt::Value *ScriptedPrompt::take(const Call &call)
{
    // Recorded before the checks, so calls() also lists prompts that failed for want of an answer.
    m_calls.append(call);
    if (m_answers.isEmpty()) {
        ADD_FAILURE() << "unanswered " << kindName(call.kind) << ": \"" << call.text.toStdString() << "\" (title \""
                      << call.title.toStdString() << "\")";
        return nullptr;
    }
    // On a kind mismatch the answer stays queued, and a later prompt of its kind can still take
    // it.
    if (m_answers.first().kind != call.kind) {
        ADD_FAILURE() << "a " << kindName(call.kind) << " came (\"" << call.text.toStdString() << "\") where the script expected a "
                      << kindName(m_answers.first().kind);
        return nullptr;
    }
    // Moved into m_current so the returned pointer stays valid after the queue drops it; it is
    // valid until the next take.
    m_current = m_answers.takeFirst();
    return &m_current.value;
}

int ScriptedPrompt::MsgBox(const QString &text, int buttons, const QString &title)
{
    // The standing answer applies only while the queue is empty, so queued answers are always used
    // first.
    if (m_answers.isEmpty() && m_furtherMsgBoxes) {
        m_calls.append({Kind::MsgBox, text, title, buttons, {}});
        return *m_furtherMsgBoxes;
    }
    const Value *v = take({Kind::MsgBox, text, title, buttons, {}});
    if (!v)
        return safeAnswer(buttons);
    if (const auto *shown = std::get_if<ShownBox>(v)) {
        // Taken out first: a prompt made while this one is open takes the
        // next answer.
        const ShownBox box = *shown;
        // While whileShown runs, m_openMsgBoxes counts this box. If whileShown raises a plain box,
        // that box records depth 2 in m_deepestMsgBoxes.
        ++m_openMsgBoxes;
        m_deepestMsgBoxes = std::max(m_deepestMsgBoxes, m_openMsgBoxes);
        box.whileShown();
        --m_openMsgBoxes;
        return box.answer;
    }
    // A plain answer counts as a box open for an instant, one level inside those already open.
    m_deepestMsgBoxes = std::max(m_deepestMsgBoxes, m_openMsgBoxes + 1);
    return std::get<int>(*v);
}

QString ScriptedPrompt::InputBox(const QString &prompt, const QString &title, const QString &defaultText)
{
    const Value *v = take({Kind::InputBox, prompt, title, 0, defaultText});
    // An unanswered or mismatched input box returns an empty text.
    return v ? std::get<QString>(*v) : QString();
}

QString ScriptedPrompt::GetOpenFileName(const QString &title, const QString &dir, const QString &filter)
{
    // Folder and filter are joined into detail, so "/tmp" and "*.ini" give "/tmp | *.ini".
    const Value *v = take({Kind::OpenFile, QString(), title, 0, dir + QStringLiteral(" | ") + filter});
    return v ? std::get<QString>(*v) : QString();
}

QString ScriptedPrompt::GetSaveFileName(const QString &title, const QString &dir, const QString &filter)
{
    const Value *v = take({Kind::SaveFile, QString(), title, 0, dir + QStringLiteral(" | ") + filter});
    return v ? std::get<QString>(*v) : QString();
}

bool ScriptedPrompt::PrintDialog(QPrinter *, const QString &title)
{
    const Value *v = take({Kind::PrintDialog, QString(), title, 0, {}});
    // A print dialog with no answer is refused.
    return v ? std::get<bool>(*v) : false;
}

void ScriptedPrompt::Beep()
{
    // A beep only records the call and uses no answer, so it never fails the script.
    m_calls.append({Kind::Beep, QString(), QString(), 0, {}});
}

void ScriptedPrompt::SetWaitCursor(bool wait)
{
    m_waitCursor = wait;
}

int ScriptedPrompt::ExecDialog(QDialog &dialog)
{
    // The dialog is named by its object name, or by its class name when the object name is empty.
    const QString name = dialog.objectName().isEmpty() ? QString::fromLatin1(dialog.metaObject()->className())
                                                       : dialog.objectName();
    const Value *v = take({Kind::Dialog, name, dialog.windowTitle(), 0, {}});
    // The result starts as Rejected, so a script that hides the dialog without accepting it yields
    // Rejected.
    dialog.setResult(QDialog::Rejected);
    if (!v)
        return QDialog::Rejected;
    // The script may queue further answers; keep our own copy of it.
    const DialogScript script = std::get<DialogScript>(*v);
    dialog.show();
    script(dialog);
    // A script that leaves the dialog shown fails the test; the dialog is hidden and rejected.
    if (dialog.isVisible()) {
        ADD_FAILURE() << "the script left the dialog " << name.toStdString() << " open";
        dialog.hide();
        return QDialog::Rejected;
    }
    return dialog.result();
}

ScriptedPromptInstaller::ScriptedPromptInstaller()
{
    auto prompt = std::make_unique<ScriptedPrompt>();
    // A raw pointer is kept while ownership moves to PromptService; it stays valid until
    // install(nullptr) below.
    m_prompt = prompt.get();
    PromptService::install(std::move(prompt));
}

ScriptedPromptInstaller::~ScriptedPromptInstaller()
{
    // Checked before the prompt is uninstalled, since m_prompt is not valid after that.
    if (m_prompt->pendingAnswers() > 0)
        ADD_FAILURE() << m_prompt->pendingAnswers() << " scripted answer(s) were never asked for";
    PromptService::install(nullptr);
}
