#pragma once

#include "services/PromptService.h"

#include <QString>
#include <memory>

// Messages in the order things happened. A user's command comes while calls
// asked before it still wait for the drive beneath it: they end when the
// command begins, but their callers tell what became of them only once the
// command has returned. The application's prompt service is wrapped in a
// HeldMessages: while a Hold lives, a message with only the OK button is
// held; once the program is back below the event loop the command came in
// (the calls beneath have returned and their callers have told what they
// tell), the held messages show, in the order they were told. A message
// that asks something shows at once: its answer is needed now. Without the
// wrapper (a test's own prompt service) every message shows at once.
class HeldMessages : public PromptService {
public:
    explicit HeldMessages(std::unique_ptr<PromptService> shown);

    int MsgBox(const QString &text, int buttons, const QString &title) override;
    QString InputBox(const QString &prompt, const QString &title, const QString &defaultText) override;
    QString GetOpenFileName(const QString &title, const QString &dir, const QString &filter) override;
    QString GetSaveFileName(const QString &title, const QString &dir, const QString &filter) override;
    bool PrintDialog(QPrinter *printer, const QString &title) override;
    void Beep() override;
    void SetWaitCursor(bool wait) override;
    int ExecDialog(QDialog &dialog) override;

    // The messages of a user's command are held while one lives; hold
    // false: nothing is (no call waited when the command came).
    class Hold {
    public:
        explicit Hold(bool hold);
        ~Hold();
        Hold(const Hold &) = delete;
        Hold &operator=(const Hold &) = delete;

    private:
        bool m_holding;
    };

    // A wait of the program ended (a drive call, a pause, a box): held
    // messages look, in the next pass of the event loop, whether the
    // program is back below the command's loop. Each such end is a step
    // back towards it, so no clock is needed.
    static void WaitEnded();

private:
    std::unique_ptr<PromptService> m_shown;
};
