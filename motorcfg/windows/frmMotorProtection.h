#pragma once

#include "params/WindowCopy.h"
#include "params/windows/ConfigWindow.h"

#include <QVector>

class GraphPicture;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

// The drive's thermal (I2T) motor protection: the protection function P120
// and the trip class P121 as option buttons, with the trip time over the
// motor current and the cooling over the frequency drawn for the choice.
class frmMotorProtection : public ConfigWindow {
    Q_OBJECT
public:
    explicit frmMotorProtection(QWidget *parent = nullptr);

    bool DoConfig(int32_t &iCfgObj) override;
    // The options and the charts follow what the set holds: the value read,
    // or "not read" for a value lost, where the user has chosen none that
    // Apply has not sent yet (WindowCopy).
    void FollowParamValue(int16_t iObjIdx) override;
    // The options the drive took follow again; those it did not take stay
    // the user's (ChoiceWrites).
    void TakeApplied(const ApplyList &writes) override;
    // The options Apply writes are sent: a loss of their values shows "not
    // read" from then on.
    void Sending(const ApplyList &writes) override;

    QGroupBox *fraFunction = nullptr;
    QGroupBox *fraClass = nullptr;
    // Option i stands for the value i.
    QVector<QRadioButton *> optProtection;
    QVector<QRadioButton *> optClass;
    // "not read" in a group while its value is not read and none is chosen.
    QLabel *lblProtectionNotRead = nullptr;
    QLabel *lblClassNotRead = nullptr;
    GraphPicture *picTimes = nullptr;
    GraphPicture *picCooling = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdApply = nullptr;
    QPushButton *cmdCancel = nullptr;

protected:
    void Form_Load() override;
    void SetCaptions() override;

private:
    void optProtection_Click(int index);
    void optClass_Click(int index);
    void DrawTimesGrid(GraphPicture &pic);
    void DrawTripCurve();
    void DrawTimes();
    void DrawCooling();
    bool Apply();
    void SetOptionCaptions();
    void cmdOK_Click();

    // The values shown: none while not read and none is chosen.
    WindowCopy<int32_t> m_Protection;
    WindowCopy<int32_t> m_Class;
    float m_XMax = 0;
};
