#pragma once

#include "services/PromptService.h"

// The production prompt service: Qt's message box, input dialog, file and
// printer dialogs, parented to the active window.
class QtPromptService : public PromptService {
public:
    int MsgBox(const QString &text, int buttons, const QString &title) override;
    QString InputBox(const QString &prompt, const QString &title, const QString &defaultText) override;
    QString GetOpenFileName(const QString &title, const QString &dir, const QString &filter) override;
    QString GetSaveFileName(const QString &title, const QString &dir, const QString &filter) override;
    bool PrintDialog(QPrinter *printer, const QString &title) override;
    void Beep() override;
    void SetWaitCursor(bool wait) override;
    int ExecDialog(QDialog &dialog) override;

private:
    bool m_waitCursor = false;
};
