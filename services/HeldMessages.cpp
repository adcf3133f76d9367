#include "services/HeldMessages.h"

#include "services/globals.h"
#include "services/PromptService.h"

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
    // The event loop the outermost holder began in: the calls it ended wait
    // in it or below.
    int loopLevel = 0;
    QList<Message> messages;
};

Held &held()
{
    static Held state;
    return state;
}

// How often a held message looks whether the program is back below that
// loop: a box or a drive call above it may stay open for long.
constexpr int RetryMs = 50;

void ShowWhenBack()
{
    Held &h = held();
    if (h.holders > 0)
        return;
    if (gTerminating) {
        h.messages.clear();
        return;
    }
    if (QThread::currentThread()->loopLevel() >= h.loopLevel) {
        QTimer::singleShot(RetryMs, [] { ShowWhenBack(); });
        return;
    }
    // Taken first: a message shown may let a new command hold others.
    const QList<Message> messages = std::exchange(h.messages, {});
    for (const Message &m : messages)
        Prompt::get().MsgBox(m.text, m.buttons, m.title);
}

} // namespace

HeldMessages::HeldMessages(bool hold) : m_holding(hold)
{
    if (!m_holding)
        return;
    Held &h = held();
    if (h.holders++ == 0 && h.messages.isEmpty())
        h.loopLevel = QThread::currentThread()->loopLevel();
}

HeldMessages::~HeldMessages()
{
    if (!m_holding)
        return;
    Held &h = held();
    if (--h.holders == 0 && !h.messages.isEmpty())
        QTimer::singleShot(0, [] { ShowWhenBack(); });
}

bool HeldMessages::Hold(const QString &text, int buttons, const QString &title)
{
    Held &h = held();
    if (h.holders == 0 || (buttons & 0xF) != Mb::OKOnly)
        return false;
    h.messages.append({text, buttons, title});
    return true;
}
