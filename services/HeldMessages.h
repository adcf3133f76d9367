#pragma once

#include <QString>

// Messages in the order things happened. A user's command comes while calls
// asked before it still wait for the drive beneath it: they end when the
// command begins, but their callers tell what became of them only once the
// command has returned. While a HeldMessages lives, a message with only the
// OK button is held; once the program is back below the event loop the
// command came in (the calls beneath and what their callers told are done),
// the held messages show, in the order they were told. A message that asks
// something shows at once: its answer is needed now.
class HeldMessages {
public:
    // hold false: nothing is held (no call waited when the command came).
    explicit HeldMessages(bool hold);
    ~HeldMessages();
    HeldMessages(const HeldMessages &) = delete;
    HeldMessages &operator=(const HeldMessages &) = delete;

    // Keeps a message while a holder lives; false (the caller shows it)
    // otherwise, or when it has more than the OK button.
    static bool Hold(const QString &text, int buttons, const QString &title);

private:
    bool m_holding;
};
