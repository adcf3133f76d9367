#pragma once

#include "services/TextWindow.h"

#include <QRect>
#include <QWidget>
#include <cstdint>
#include <functional>

// A window that lives inside the main window's frame: the online windows,
// the configuration windows and every window that opens modeless. Without a
// main window (a window tried on its own) it stays a top-level window.
//
// Loading builds the window and runs its load handler (texts, saved
// position) without showing it. "Visible" is the window's own shown state,
// also while the main window itself is still hidden.
class ChildWindow : public QWidget, public TextWindow {
    Q_OBJECT
public:
    // Creates a T, places it in the main window's frame hidden and runs its
    // load handler.
    template <class T>
    static T *Load()
    {
        auto *window = new T;
        static_cast<ChildWindow *>(window)->Attach();
        static_cast<ChildWindow *>(window)->Form_Load();
        return window;
    }

    // Show, bring to the front and activate.
    void Show();
    void Hide();
    bool Visible() const;
    // Closes the window and deletes it once control is back in the event
    // loop; callers keep a QPointer to it.
    virtual void Unload();
    // The window was closed (by Unload or by the user) and is being deleted.
    bool IsUnloaded() const { return m_unloaded; }
    // OK: apply, then close the window when apply succeeded. The user may
    // close the window, and it be deleted, while apply waits for the drive:
    // nothing of it is touched then.
    void ApplyThenUnload(const std::function<bool()> &apply);

    // Position and size of the window in the main window's client area, in
    // twips as the settings file keeps them. A window minimized or maximized
    // there gives the place it had before and gets back when restored.
    int32_t Left() const;
    int32_t Top() const;
    int32_t Width() const;
    int32_t Height() const;
    void Move(int32_t left, int32_t top);
    void Resize(int32_t width, int32_t height);

protected:
    explicit ChildWindow(QWidget *parent = nullptr);

    // The load handler; the default sets the texts.
    virtual void Form_Load();

    // What the user sees as the window: its frame inside the main window, or
    // the window itself.
    QWidget *Frame() const;
    // Centres the window in the main window's client area.
    void CenterInMainWindow();
    // Sizes the window to its contents after its texts were set.
    void FitToContents();
    // Grows the window, never shrinks it, until its layout's minimum fits
    // and word-wrapped texts have their height: a text that is longer in the
    // other language gets its room. A frame never sized keeps the window's
    // design size as its least.
    void GrowToContents();
    // Moves the window left and up as far as needed for it to lie whole in
    // the main window's child area, as far as it fits there; a window whose
    // area is not shown keeps its place.
    void KeepInChildArea();
    // The size of the main window's child area less the scroll bars the
    // other windows in it need; empty for a window outside the frame.
    QSize ChildAreaRoom() const;

    void closeEvent(QCloseEvent *event) override;
    // Keeps the frame's place while it is neither minimized nor maximized.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Attach();
    // The frame's place in pixels as the user last left it in normal state.
    QRect NormalPlace() const;

    bool m_unloaded = false;
    // None until the frame was first placed in normal state.
    QRect m_normalPlace;
};
