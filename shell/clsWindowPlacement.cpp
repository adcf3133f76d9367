/*
 * Converts between the stored placement fields and the platform's WindowPlacement record. The
 * restored rectangle is kept in twips and converted to rounded, clamped pixels when applied, and
 * back when read; the minimized and maximized positions are already pixels. The window state and
 * visibility pick a show command unless an explicit one is stored.
 */
#include "shell/clsWindowPlacement.h"

#include "platform/Twips.h"
#include "platform/windows/WindowPlacement.h"
#include "services/modDUtil.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Pixel positions are Qt's 32-bit numbers; a damaged settings file may hold
// any value, which stops at their range.
int toInt(double v)
{
    // Rounds half to even, then clamps: 2.5 gives 2, and 1e12 gives the largest int.
    return static_cast<int>(std::clamp<double>(modDUtil::RoundHalfEven(v), std::numeric_limits<int>::min(),
                                               std::numeric_limits<int>::max()));
}

int toPixels(double twips)
{
    return toInt(Twips::ToPixels(twips));
}

// Positions kept in pixels need only rounding and clamping, no unit conversion.
int whole(float v)
{
    return toInt(v);
}

} // namespace

void clsWindowPlacement::SetDefaultValues()
{
    m_left = m_top = m_width = m_height = 0;
    m_leftMin = m_topMin = m_leftMax = m_topMax = 0;
    m_windowState = 0;
    m_visible = true;
    m_showCmd = -1;
    m_enabled = true;
    m_flags = 0;
}

bool clsWindowPlacement::SetWinPlacement(QWidget *window)
{
    namespace WP = WindowPlacement;
    WP::Record record;
    record.flags = static_cast<uint32_t>(m_flags);
    // A stored show command wins; -1 derives it from state and visibility.
    if (m_showCmd >= 0) {
        record.showCmd = m_showCmd;
    } else {
        switch (m_windowState) {
        case 1: record.showCmd = WP::Show::MinimizedNoActivate; break;
        case 2: record.showCmd = WP::Show::Maximized; break;
        default: record.showCmd = WP::Show::Restore; break;
        }
        // Hiding overrides any state when the window is not visible.
        if (!m_visible)
            record.showCmd = WP::Show::Hide;
    }
    record.left = toPixels(m_left);
    record.top = toPixels(m_top);
    // The sum is taken in double and converted as one edge: left 1440 and width 2880 give a right
    // edge at 4320 twips.
    record.right = toPixels(double(m_left) + m_width);
    record.bottom = toPixels(double(m_top) + m_height);
    // The minimized position is passed only when its flag bit is set; otherwise (-1, -1).
    record.minPosition = (m_flags & WP::SetMinPosition) ? QPoint(whole(m_leftMin), whole(m_topMin)) : QPoint(-1, -1);
    record.maxPosition = QPoint(whole(m_leftMax), whole(m_topMax));
    const bool applied = WP::Set(window, record);
    // The enabled state is applied even when Set fails; the result reports only the placement.
    WP::Enable(window, m_enabled);
    return applied;
}

bool clsWindowPlacement::GetWinPlacement(QWidget *window)
{
    namespace WP = WindowPlacement;
    // Defaults first, so a failed read leaves default fields rather than earlier ones.
    SetDefaultValues();
    WP::Record record;
    const bool read = WP::Get(window, record);
    if (read) {
        // Edges are rounded to whole twips first, and width and height are taken between the
        // rounded edges, so left plus width gives the rounded right edge exactly.
        const double left = std::round(Twips::FromPixels(double(record.left)));
        const double top = std::round(Twips::FromPixels(double(record.top)));
        m_left = static_cast<float>(left);
        m_top = static_cast<float>(top);
        m_width = static_cast<float>(std::round(Twips::FromPixels(double(record.right))) - left);
        m_height = static_cast<float>(std::round(Twips::FromPixels(double(record.bottom))) - top);
        m_leftMin = static_cast<float>(record.minPosition.x());
        m_topMin = static_cast<float>(record.minPosition.y());
        m_leftMax = static_cast<float>(record.maxPosition.x());
        m_topMax = static_cast<float>(record.maxPosition.y());
        switch (record.showCmd) {
        case WP::Show::Minimized: m_windowState = 1; break;
        case WP::Show::Maximized: m_windowState = 2; break;
        default: m_windowState = 0; break;
        }
        // The raw command is kept as well, so a later SetWinPlacement reuses it instead of
        // deriving one from the state.
        m_showCmd = static_cast<int16_t>(record.showCmd);
    }
    // Read whether or not Get succeeded.
    m_visible = WP::IsVisible(window);
    m_enabled = WP::IsEnabled(window);
    return read;
}
