#pragma once

#include "params/windows/clsApplyObj.h"
#include "params/windows/ConfigWindow.h"

#include <optional>

class ParamRows;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The motor's feedback system: its type (P71), the counting direction and
// pole-position state (P107), the resolver's poles (P109), the pole angle
// (P106) and two further values (P126, P127), the encoder's line count (P70,
// on newer drive software P69 and P70) and whether an encoder is connected.
// It also runs the drive's pole-position estimation, which fills in the
// angle and state the drive finds.
class frmFeedback : public ConfigWindow {
    Q_OBJECT
public:
    explicit frmFeedback(QWidget *parent = nullptr);

    bool DoConfig(int32_t &iCfgObj) override;
    // The rows, the line count and the feedback-required rule follow what
    // the set holds: "not read" for a value lost, the value read where "not
    // read" stood; what the user typed stays (modParamSet::KeepsUsersValue).
    void FollowParamValue(int16_t iObjIdx) override;
    void cmdOK_Click();
    void cmdApply_Click();
    // Asks the drive to estimate the pole position and shows what it found.
    // The button is disabled while the estimation runs, and a press then is
    // ignored.
    void cmdStartPoleDetect_Click();

    // Lists 0 to 2: P71, P107, P109; value rows 0 to 2: P106, P126, P127.
    ParamRows *rows = nullptr;
    QGroupBox *fraEncoder = nullptr;
    QCheckBox *chkEncoder = nullptr;
    QLabel *lblEncRes = nullptr;
    QLineEdit *txtEncRes = nullptr;
    QGroupBox *fraPoleAngle = nullptr;
    QPushButton *cmdStartPoleDetect = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdApply = nullptr;
    QPushButton *cmdCancel = nullptr;

protected:
    void Form_Load() override;
    void SetCaptions() override;
    void closeEvent(QCloseEvent *event) override;

private:
    friend class PoleEstimationRun;

    bool FillAndShow(int32_t iCfgObj);
    // The line count, or "not read" (none).
    void ShowLineCount(std::optional<int32_t> count);
    bool Apply();
    // The line count's parts, unless it shows "not read".
    bool GatherLineCount(ApplyList &list) const;
    void RunPoleEstimation();
    void chkEncoder_Click();
    // A list takes part in Apply only while it holds its parameter's
    // entries: the P107 list's placeholder text stands for no value.
    void EnableLists();
    // A guard released by this window's own actions during the estimation's
    // wait set the normal pointer: the estimation still runs.
    void KeepEstimationPointer();

    bool m_FeedbackRequired = false;
    bool m_estimating = false;
    // Closed during the estimation: unloaded when it ends.
    bool m_unloadWhenDone = false;
};
