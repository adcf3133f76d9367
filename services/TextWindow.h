#pragma once

#include <QList>

// The text method every window of the program carries: SetCaptions sets all
// its captions, tool tips, menu texts and other fixed texts through
// modVBLM_RTR::GetText. The window's load code calls it; a language change
// calls lblVBLMTrigger_Change on every loaded window, visible or hidden.
//
// A window derives from its Qt class and from TextWindow:
//     class frmX : public QWidget, public TextWindow { ... void SetCaptions() override; };
// Constructing it registers it as loaded; destroying it removes it.
class TextWindow {
public:
    virtual ~TextWindow();

    TextWindow(const TextWindow &) = delete;
    TextWindow &operator=(const TextWindow &) = delete;

    // Re-applies the window's texts in the current language. A call that
    // arrives while the texts are being applied (a wait or a prompt inside
    // SetCaptions lets events run) does nothing.
    void lblVBLMTrigger_Change();

    // Every loaded window, in the order they were loaded.
    static QList<TextWindow *> loadedWindows();

protected:
    TextWindow();
    virtual void SetCaptions() = 0;

private:
    bool m_captionsBusy = false;
};
