#pragma once

#include "online/modWinUtil.h"
#include "services/WindowRegistry.h"
#include "services/windows/ChildWindow.h"

#include <QString>
#include <QVector>
#include <cstdint>

// One drive object an online window polls while it is shown.
struct PollObject {
    int16_t objIdx;
    int16_t subIdx;
};

// The position keys of an online window in section "Window Settings" and
// their defaults in twips; NotRead: the window keeps its design size.
struct WindowPlacementKeys {
    static constexpr int32_t NotRead = -1;
    int32_t left;
    int32_t top;
    int32_t width = NotRead;
    int32_t height = NotRead;
};

// The contract of the twelve live windows. Opening a window puts its objects
// on the poll list of the communication object gRS232 (while there is one),
// sets its bit in gOpenWindows and refreshes the main window's toolbar;
// closing undoes all three. The close box only hides the
// window; it is unloaded only at exit.
//
// A window's objects are on the poll list once while it is shown, however
// often ShowForm runs; HideForm of a hidden window takes nothing off, since
// other windows may poll the same objects. An object nobody polls once the
// window is closed is no longer followed (modMain::PollEnded): opened again,
// the window shows it not read until its poll brings it, unless a poll of
// another's or a read brought it meanwhile (modMain::PollStarting). A live
// property stores its value through StoreLive and repaints when it answers
// True; UpdateForm re-applies every stored value with fForceUpdate set
// (ReapplyValues).
class OnlineWindow : public ChildWindow {
    Q_OBJECT
public:
    // The registry key of the window, also the prefix of its settings keys.
    QString Name() const { return objectName(); }
    // Its bit in gOpenWindows (0: the window has none, and no toolbar button).
    uint32_t OnlineWindowMask() const { return m_mask; }

    virtual void ShowForm();
    virtual void HideForm();
    // Unless uploads suspend updates: ReapplyValues with fForceUpdate set.
    virtual void UpdateForm();

    void Unload() override;

    // True while UpdateForm re-applies the stored values.
    bool fForceUpdate = false;

protected:
    OnlineWindow(const QString &name, uint32_t mask, const QVector<PollObject> &polled,
                 const WindowPlacementKeys &placement, QWidget *parent = nullptr);

    // Texts, then the saved position.
    void Form_Load() override;
    void closeEvent(QCloseEvent *event) override;

    // Re-reads what the window takes from the parameter set and assigns every
    // stored value to its property again; nothing for windows without values.
    virtual void ReapplyValues() {}

    // What ShowForm does between putting the objects on the poll list and
    // setting the window's bit: UpdateForm, then Show. A window that brings
    // its contents up to date in its own way (reading from the drive once it
    // is shown) replaces it.
    virtual void ShowContents();

    // Stores value as the property's stored value; True when the property is
    // to repaint (modWinUtil::SkipUpdate with this window's force and shown
    // state).
    template <class T>
    bool StoreLive(T &stored, const T &value)
    {
        return !modWinUtil::SkipUpdate(stored, value, fForceUpdate, Visible());
    }

private:
    uint32_t m_mask;
    QVector<PollObject> m_polled;
    WindowPlacementKeys m_placement;
    bool m_unloading = false;
    bool m_polling = false;
};

// The twelve online windows in their fixed order.
extern WindowRegistry<OnlineWindow> gOnlineWindows;
