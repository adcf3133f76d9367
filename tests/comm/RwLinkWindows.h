#pragma once

#include "comm/CommWindows.h"
#include "comm/frmRw.h"

#include <QPointer>

// The windows the communication object reaches, as far as the read/write
// window goes: switching the link off ends its watch.
class RwLinkWindows : public CommWindows {
public:
    explicit RwLinkWindows(frmRw *window) : m_window(window) { CommWindows::install(this); }
    ~RwLinkWindows() override { CommWindows::install(nullptr); }
    RwLinkWindows(const RwLinkWindows &) = delete;
    RwLinkWindows &operator=(const RwLinkWindows &) = delete;

    void StopWatch() override
    {
        if (m_window)
            m_window->fDoWatch = false;
    }
    void MaintModeChanged() override {}
    void ShowProgress(int32_t, const QString &) override {}

private:
    QPointer<frmRw> m_window;
};
