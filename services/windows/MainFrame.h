#pragma once

#include <QString>

class QAction;
class QMdiArea;
class QMenu;
class QWidget;

// What the windows below the application need of the main window: the area
// that holds the online, configuration and modeless windows, its pop-up
// menus and menu items, its toolbar, and the online windows that the
// configuration chooser opens. The main window installs itself; without one
// (a window tried on its own) windows stay top-level and show no pop-up
// menu.
class MainFrame {
public:
    virtual ~MainFrame() = default;

    // The main window itself, for centring dialogs over it.
    virtual QWidget *Window() = 0;
    // The area that holds the child windows.
    virtual QMdiArea *ChildArea() = 0;
    // A pop-up menu ("mnuPDisplay") or menu item ("mnuPRToggleViev") by its
    // name; nullptr for a name the main window does not have.
    virtual QMenu *Menu(const QString &name) = 0;
    virtual QAction *MenuItem(const QString &name) = 0;
    // A toolbar button by its key ("ExtBoard"); nullptr for an unknown key.
    virtual QAction *ToolbarButton(const QString &key) = 0;
    // Shows the toolbar's window buttons pressed where their window is open.
    virtual void RefreshToolbar() = 0;
    // Shows the online window registered as name.
    virtual void ShowOnlineWindow(const QString &name) = 0;

    // The installed main window; nullptr when there is none.
    static MainFrame *instance();
    // Installs frame; nullptr removes it.
    static void install(MainFrame *frame);
};
