#pragma once

#include "services/PromptService.h"

// The prompt service of the fuzz targets: shows nothing and answers every
// question the way that goes on (OK, Yes, Retry), as a user clicking through
// the reports would, so that a damaged input is read as far as it goes.
class SilentPrompt : public PromptService {
public:
    int MsgBox(const QString &, int buttons, const QString &) override
    {
        switch (buttons & 0x0F) {
        case Mb::YesNo:
        case Mb::YesNoCancel: return Mb::Yes;
        case Mb::RetryCancel: return Mb::Retry;
        case Mb::AbortRetryIgnore: return Mb::Ignore;
        default: return Mb::OK;
        }
    }
    QString InputBox(const QString &, const QString &, const QString &) override { return QString(); }
    QString GetOpenFileName(const QString &, const QString &, const QString &) override { return QString(); }
    QString GetSaveFileName(const QString &, const QString &, const QString &) override { return QString(); }
    bool PrintDialog(QPrinter *, const QString &) override { return false; }
    void Beep() override {}
    void SetWaitCursor(bool) override {}
    int ExecDialog(QDialog &) override { return 0; }
};
