#pragma once

#include "params/WindowCopy.h"
#include "params/windows/clsApplyObj.h"
#include "params/windows/ConfigWindow.h"

#include <QPixmap>
#include <QVector>
#include <array>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The motor data: the rated values P100 to P103, the equivalent circuit's
// values P110 to P113 at their elements of the circuit picture, and the
// motor type P105 that chooses the picture. Opens the B-H curve and the I2T
// protection windows.
class frmMotorType : public ConfigWindow {
    Q_OBJECT
public:
    explicit frmMotorType(QWidget *parent = nullptr);

    bool DoConfig(int32_t &iCfgObj) override;
    // The boxes and the motor type follow what the set holds: the value
    // read, or "not read" for a value lost, where the user has neither typed
    // nor chosen one that Apply has not sent yet (WindowCopy).
    void FollowParamValue(int16_t iObjIdx) override;
    // The boxes and the motor type the drive took follow again; what it
    // did not take stays the user's (ChoiceWrites).
    void TakeApplied(const ApplyList &writes) override;
    // The boxes and the motor type Apply writes are sent: a loss of their
    // values shows "not read" from then on.
    void Sending(const ApplyList &writes) override;
    // OK: applies, and closes the window when every value was written.
    void cmdOK_Click();

    // The value boxes 0 to 7: P100, P101, P102, P103, P111, P112, P110,
    // P113. Any other index is a run-time error.
    static constexpr int Boxes = 8;
    QLineEdit *txtMotParam(int index) const;

    QGroupBox *fraNominalMotor = nullptr;
    QLabel *lblSpeed = nullptr;
    QLabel *lblFrequency = nullptr;
    QLabel *lblVoltage = nullptr;
    QLabel *lblCurrent = nullptr;
    QLabel *lblUnitSpd = nullptr;
    QLabel *lblUnitFrq = nullptr;
    QLabel *lblUnitLs = nullptr;
    QLabel *lblUnitRs = nullptr;
    QLabel *lblUnitI0 = nullptr;
    QLabel *lblUnitRr = nullptr;
    QGroupBox *fraMotorType = nullptr;
    // Option i stands for motor type i: 0 induction, 1 synchronous.
    QVector<QRadioButton *> optMotorType;
    // "not read" while the motor type is not read and none is chosen.
    QLabel *lblTypeNotRead = nullptr;
    QGroupBox *fraCharacteristics = nullptr;
    QLabel *picEquCir = nullptr;
    QPushButton *cmdShowBH = nullptr;
    QPushButton *cmdShowMotProt = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdApply = nullptr;
    QPushButton *cmdCancel = nullptr;

protected:
    void Form_Load() override;
    void SetCaptions() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The window shows motor type index (chosen, or the drive's).
    void ApplyMotorType(int index);
    // The value boxes as wide as their numbers and "not read" in the
    // language now chosen, the circuit's at their elements.
    void PlaceValueBoxes();
    // The motor type as held: an option and its circuit, or "not read".
    void ShowMotorType();
    // The boxes, units and button of an induction motor only.
    void showInductionParts(bool induction);
    bool Apply();
    // The window's values into list, after their checks.
    bool Gather(ApplyList &list);
    void ShowOtherWindow(const QString &name);

    std::array<QLineEdit *, Boxes> m_boxes{};
    // The circuit pictures of the two motor types, and the one of a type
    // not read.
    std::array<QPixmap, 2> imgEquCir;
    QPixmap m_notReadPicture;
    // The motor type shown: none while it is not read and none is chosen.
    WindowCopy<int32_t> m_MotorType;
};
