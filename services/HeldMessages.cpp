/*
 * Wraps a prompt service so that plain OK-only message boxes raised while a Hold is active are
 * queued instead of shown. All other prompts pass straight through to the wrapped service. Holds
 * nest through one shared counter. When a hold ends or a shown prompt returns, WaitEnded schedules
 * ShowIfBack on a zero-delay timer. That shows the queued messages once control is back below the
 * event loop where the outermost hold began, or drops them while the program terminates.
 */
#include "services/HeldMessages.h"

#include "services/globals.h"

#include <QList>
#include <QThread>
#include <QTimer>
#include <utility>

namespace {

struct Message {
    QString text;
    int buttons;
    QString title;
};

struct Held {
    int holders = 0;
    // The event loop the outermost hold began in: the calls the command
    // ended wait in it.
    int loopLevel = 0;
    QList<Message> messages;
    // Set while a ShowIfBack is already scheduled, so WaitEnded queues no second one.
    bool looking = false;
};

Held &held()
{
    static Held state;
    return state;
}

void ShowIfBack()
{
    Held &h = held();
    h.looking = false;
    if (h.holders > 0 || h.messages.isEmpty())
        return;
    if (gTerminating) {
        h.messages.clear();
        return;
    }
    // Still inside that loop, or in one opened within it: the next wait
    // that ends looks again.
    if (QThread::currentThread()->loopLevel() >= h.loopLevel)
        return;
    // Taken first: a message shown lets events run, and a new command may
    // hold others meanwhile.
    const QList<Message> messages = std::exchange(h.messages, {});
    for (const Message &m : messages)
        Prompt::MsgBox(m.text, m.buttons, m.title);
}

} // namespace

HeldMessages::HeldMessages(std::unique_ptr<PromptService> shown) : m_shown(std::move(shown)) {}

int HeldMessages::MsgBox(const QString &text, int buttons, const QString &title)
{
    Held &h = held();
    // Only boxes whose low four button bits are OK-only are held and answered OK at once. A box
    // that asks for a choice is shown, since its answer is needed now.
    if (h.holders > 0 && (buttons & 0xF) == Mb::OKOnly) {
        h.messages.append({text, buttons, title});
        return Mb::OK;
    }
    const int answer = m_shown->MsgBox(text, buttons, title);
    WaitEnded();
    return answer;
}

QString HeldMessages::InputBox(const QString &prompt, const QString &title, const QString &defaultText)
{
    const QString typed = m_shown->InputBox(prompt, title, defaultText);
    WaitEnded();
    return typed;
}

QString HeldMessages::GetOpenFileName(const QString &title, const QString &dir, const QString &filter)
{
    const QString path = m_shown->GetOpenFileName(title, dir, filter);
    WaitEnded();
    return path;
}

QString HeldMessages::GetSaveFileName(const QString &title, const QString &dir, const QString &filter)
{
    const QString path = m_shown->GetSaveFileName(title, dir, filter);
    WaitEnded();
    return path;
}

bool HeldMessages::PrintDialog(QPrinter *printer, const QString &title)
{
    const bool accepted = m_shown->PrintDialog(printer, title);
    WaitEnded();
    return accepted;
}

void HeldMessages::Beep()
{
    m_shown->Beep();
}

void HeldMessages::SetWaitCursor(bool wait)
{
    m_shown->SetWaitCursor(wait);
}

int HeldMessages::ExecDialog(QDialog &dialog)
{
    const int code = m_shown->ExecDialog(dialog);
    WaitEnded();
    return code;
}

HeldMessages::Hold::Hold(bool hold) : m_holding(hold)
{
    if (!m_holding)
        return;
    Held &h = held();
    // Only the first holder records the level, and only with nothing already queued. Messages left
    // from an earlier hold keep that hold's level.
    if (h.holders++ == 0 && h.messages.isEmpty())
        h.loopLevel = QThread::currentThread()->loopLevel();
}

HeldMessages::Hold::~Hold()
{
    if (!m_holding)
        return;
    --held().holders;
    WaitEnded();
}

void HeldMessages::WaitEnded()
{
    Held &h = held();
    if (h.holders > 0 || h.messages.isEmpty() || h.looking)
        return;
    h.looking = true;
    // The zero-delay timer makes ShowIfBack run from the event loop after the current call chain
    // returns, not inside the caller of the prompt or hold.
    QTimer::singleShot(0, [] { ShowIfBack(); });
}
