/*
 * Keeps a static list of every constructed TextWindow, appended on construction and removed on
 * destruction. It also guards SetCaptions against being re-entered.
 */
#include "services/TextWindow.h"

namespace {

QList<TextWindow *> &registry()
{
    static QList<TextWindow *> windows;
    return windows;
}

} // namespace

TextWindow::TextWindow()
{
    registry().append(this);
}

TextWindow::~TextWindow()
{
    registry().removeOne(this);
}

void TextWindow::lblVBLMTrigger_Change()
{
    if (m_captionsBusy)
        return;
    m_captionsBusy = true;
    try {
        SetCaptions();
    } catch (...) {
        // The flag is cleared before rethrowing, so a later language change can still apply the
        // texts again.
        m_captionsBusy = false;
        throw;
    }
    m_captionsBusy = false;
}

QList<TextWindow *> TextWindow::loadedWindows()
{
    return registry();
}
