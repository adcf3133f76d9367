#pragma once

#include <cstdint>

class QWidget;

// A window's placement as the settings file keeps it: the normal (restored)
// rectangle in twips, the minimized and maximized positions in pixels, the
// window state, visibility, show command, enabled state and placement flags.
class clsWindowPlacement {
public:
    clsWindowPlacement() { SetDefaultValues(); }

    float Left() const { return m_left; }
    void setLeft(float v) { m_left = v; }
    float Top() const { return m_top; }
    void setTop(float v) { m_top = v; }
    float Width() const { return m_width; }
    void setWidth(float v) { m_width = v; }
    float Height() const { return m_height; }
    void setHeight(float v) { m_height = v; }
    float LeftMin() const { return m_leftMin; }
    void setLeftMin(float v) { m_leftMin = v; }
    float TopMin() const { return m_topMin; }
    void setTopMin(float v) { m_topMin = v; }
    float LeftMax() const { return m_leftMax; }
    void setLeftMax(float v) { m_leftMax = v; }
    float TopMax() const { return m_topMax; }
    void setTopMax(float v) { m_topMax = v; }
    // 0 normal, 1 minimized, 2 maximized.
    int16_t WindowState() const { return m_windowState; }
    void setWindowState(int16_t v) { m_windowState = v; }
    bool Visible() const { return m_visible; }
    void setVisible(bool v) { m_visible = v; }
    // The show command; -1 derives it from WindowState and Visible.
    int16_t ShowCmd() const { return m_showCmd; }
    void setShowCmd(int16_t v) { m_showCmd = v; }
    bool Enabled() const { return m_enabled; }
    void setEnabled(bool v) { m_enabled = v; }
    // Bit 0: the minimized position is to be set.
    int32_t Flags() const { return m_flags; }
    void setFlags(int32_t v) { m_flags = v; }

    // Applies the fields to window; true when the placement was applied.
    bool SetWinPlacement(QWidget *window);
    // Reads the fields from window (after SetDefaultValues); true when the
    // placement could be read. Visible and Enabled are read in any case.
    bool GetWinPlacement(QWidget *window);
    void SetDefaultValues();

private:
    float m_left, m_top, m_width, m_height;
    float m_leftMin, m_topMin, m_leftMax, m_topMax;
    int16_t m_windowState;
    bool m_visible;
    int16_t m_showCmd;
    bool m_enabled;
    int32_t m_flags;
};
