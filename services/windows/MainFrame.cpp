/*
 * Keeps the installed main window in one pointer that install replaces.
 */
#include "services/windows/MainFrame.h"

namespace {
MainFrame *s_frame = nullptr;
}

MainFrame *MainFrame::instance()
{
    return s_frame;
}

void MainFrame::install(MainFrame *frame)
{
    s_frame = frame;
}
