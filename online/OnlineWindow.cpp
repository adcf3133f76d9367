/*
 * Implements the open, close and refresh cycle shared by the online windows. ShowForm puts the
 * window's poll objects on gRS232's list once per opening, lets ShowContents fill and show the
 * window, then sets its toolbar bit. HideForm takes the objects off, hides the window and clears
 * the bit; m_polling pairs each add with one remove. A close by the user only hides the window,
 * unless Unload or program exit is under way.
 */
#include "online/OnlineWindow.h"

#include "comm/clsPollObj.h"
#include "comm/clsRS232.h"
#include "online/modMain.h"
#include "platform/PrivateProfile.h"
#include "services/globals.h"
#include "services/modDUtil.h"
#include "services/windows/MainFrame.h"

#include <QCloseEvent>

WindowRegistry<OnlineWindow> gOnlineWindows;

namespace {
const QString WindowSection = QStringLiteral("Window Settings");

// The value comes from the ini file named by gIniFile; a missing key gives defaultValue.
int32_t readKey(const QString &key, int32_t defaultValue)
{
    return static_cast<int32_t>(PrivateProfile::GetInt(WindowSection, key, defaultValue,
                                                       PrivateProfile::FilePath(gIniFile)));
}

void refreshToolbar()
{
    if (MainFrame *main = MainFrame::instance())
        main->RefreshToolbar();
}

bool OnPollList(const PollObject &object)
{
    return FindPollObj(object.objIdx, object.subIdx) != gPollObjs.end();
}
}

OnlineWindow::OnlineWindow(const QString &name, uint32_t mask, const QVector<PollObject> &polled,
                           const WindowPlacementKeys &placement, QWidget *parent)
    : ChildWindow(parent), m_mask(mask), m_polled(polled), m_placement(placement)
{
    setObjectName(name);
}

void OnlineWindow::Form_Load()
{
    SetCaptions();
    const QString name = Name();
    Move(readKey(name + QStringLiteral("_Left"), m_placement.left),
         readKey(name + QStringLiteral("_Top"), m_placement.top));
    // The size is restored only when a width or height default exists: frmCtrlScheme's {0, 4950}
    // reads only its position, while frmExtBoard's four values also read its size.
    if (m_placement.width != WindowPlacementKeys::NotRead || m_placement.height != WindowPlacementKeys::NotRead) {
        const int32_t width = m_placement.width == WindowPlacementKeys::NotRead
                                  ? Width() : readKey(name + QStringLiteral("_Width"), m_placement.width);
        const int32_t height = m_placement.height == WindowPlacementKeys::NotRead
                                   ? Height() : readKey(name + QStringLiteral("_Height"), m_placement.height);
        Resize(width, height);
    }
}

void OnlineWindow::ShowForm()
{
    if (gRS232 && !m_polling) {
        for (const PollObject &object : m_polled) {
            // What the windows stored of a value nobody polled while this
            // one was closed is not what the drive holds now.
            if (!OnPollList(object))
                modMain::PollStarting(object.objIdx, object.subIdx);
            gRS232->AddPollObj(object.objIdx, object.subIdx);
        }
        // Set even when m_polled is empty, so a second ShowForm without a HideForm adds nothing
        // again.
        m_polling = true;
    }
    ShowContents();
    // Contents read from the drive let events run: the user may have closed
    // the window meanwhile, and its bit stays clear.
    if (!Visible())
        return;
    if (m_mask != 0) {
        gOpenWindows |= m_mask;
        refreshToolbar();
    }
}

void OnlineWindow::ShowContents()
{
    UpdateForm();
    Show();
}

void OnlineWindow::HideForm()
{
    if (gRS232 && m_polling) {
        for (const PollObject &object : m_polled) {
            gRS232->RemovePollObj(object.objIdx, object.subIdx);
            // Checked after the removal: PollEnded runs only when no other window still has the
            // object on the list.
            if (!OnPollList(object))
                modMain::PollEnded(object.objIdx, object.subIdx);
        }
    }
    // Cleared even without gRS232, so the next ShowForm puts the objects on the list afresh.
    m_polling = false;
    Hide();
    if (m_mask != 0) {
        gOpenWindows &= ~m_mask;
        refreshToolbar();
    }
}

void OnlineWindow::UpdateForm()
{
    if (gSuspendUpdates)
        return;
    // The earlier value is restored, also when ReapplyValues throws. An UpdateForm called while
    // the flag is already set therefore leaves it set.
    const bool forced = fForceUpdate;
    fForceUpdate = true;
    try {
        ReapplyValues();
    } catch (...) {
        fForceUpdate = forced;
        throw;
    }
    fForceUpdate = forced;
}

void OnlineWindow::Unload()
{
    // Makes closeEvent accept the close instead of turning it into a hide.
    m_unloading = true;
    ChildWindow::Unload();
}

void OnlineWindow::closeEvent(QCloseEvent *event)
{
    if (m_unloading || gTerminating) {
        ChildWindow::closeEvent(event);
        return;
    }
    // The close is refused; HideOnClose hides the window instead, and any error is reported under
    // the name Form_QueryUnload.
    event->ignore();
    try {
        bool cancel = false;
        modWinUtil::HideOnClose(*this, cancel, modWinUtil::FormControlMenu);
    } catch (...) {
        modDUtil::ShowError(QStringLiteral("Form_QueryUnload"));
    }
}
