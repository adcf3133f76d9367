#pragma once

#include "motorcfg/CatalogConversion.h"
#include "params/WindowCopy.h"
#include "params/windows/ConfigWindow.h"

#include <QVector>
#include <array>
#include <cstdint>
#include <optional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTabBar;
class WritePasses;

// The data sheet of a motor typed in and turned into the drive's motor data
// in one apply: a rotary direct drive (page 1), a series linear motor (page
// 2) or a general linear motor, synchronous or induction (page 3). Nothing
// is read from the drive; the boxes keep what was typed while the window
// stays loaded.
class frmCatalogMotorValues : public ConfigWindow {
    Q_OBJECT
public:
    explicit frmCatalogMotorValues(QWidget *parent = nullptr);

    bool DoConfig(int32_t &iCfgObj) override;
    // The motor type follows what the set holds: the type read, or "not
    // read" when it is lost, where the user has chosen none that Apply has
    // not sent yet (WindowCopy).
    void FollowParamValue(int16_t iObjIdx) override;
    // The motor type the drive took follows again; one it did not take
    // stays the user's (ChoiceWrites).
    void TakeApplied(const ApplyList &writes) override;
    // The motor type Apply writes is sent: a loss of it shows "not read"
    // from then on.
    void Sending(const ApplyList &writes) override;

    // The data-sheet rows: 12 to 19 on page 1, 24 to 31 on page 2, 0 to 10
    // on page 3. Any other index is a run-time error.
    QLineEdit *txtValue(int index) const;
    QLabel *lblParamName(int index) const;
    QLabel *lblUnit(int index) const;
    // The pages 1 to 3 and the frames around their rows.
    QWidget *fraTbsCont(int index) const;
    QGroupBox *fraValues(int index) const;

    QTabBar *tbsMotorType = nullptr;
    QGroupBox *Frame1 = nullptr;
    QGroupBox *fraMotorType = nullptr;
    // Option i stands for motor type i: 0 induction, 1 synchronous.
    QVector<QRadioButton *> optMotorType;
    // "not read" while the motor type is not read and none is chosen.
    QLabel *lblTypeNotRead = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdApply = nullptr;
    QPushButton *cmdCancel = nullptr;

protected:
    void Form_Load() override;
    void SetCaptions() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static constexpr int Rows = 32;
    static constexpr int Pages = 3;

    void TbsMotorTypeClick();
    // The window shows motor type index (chosen, or the drive's).
    void ApplyMotorType(int index);
    // The motor type as held: its option, or "not read".
    void ShowMotorType();
    // The rows of an induction motor only: rotor resistance, excitation
    // current, slip.
    void enableInductionRows(bool induction);
    // A page's conversion, made and checked; nothing asked yet.
    struct Conversion {
        QVector<CatalogConversion::Write> writes;
        // The motor's continuous current is above the drive's: the writes
        // hold the drive's, which the user is asked to take.
        bool aboveDriveCurrent = false;
        // A linear motor's: the velocity the encoder allows, when below the
        // motor's, and the length of the virtual revolution.
        std::optional<float> encoderLimit;
        std::optional<float> mmPerRev;
        // The general page's: the motor type converted for.
        std::optional<int32_t> motorType;
    };

    bool Apply();
    // The page's values converted into list, or false after telling why
    // nothing is written.
    bool ApplyRotary(ApplyList &list, const WritePasses &passes);
    bool ApplyLinear(int16_t mode, ApplyList &list, const WritePasses &passes);
    // A conversion that passed every check: queues the writes, asks what is
    // to be asked and unloads the motor window, unless passes were ended
    // meanwhile.
    bool QueueConversion(ApplyList &list, const Conversion &conversion, const WritePasses &passes);
    // The number typed into a row; none after telling the user which row
    // holds no number (the focus is then in that box).
    std::optional<float> ReadValue(int index);
    bool AskCurrentAdjustment();
    void cmdOK_Click();

    std::array<QLineEdit *, Rows> m_txtValue{};
    std::array<QLabel *, Rows> m_lblParamName{};
    std::array<QLabel *, Rows> m_lblUnit{};
    std::array<QWidget *, Pages> m_fraTbsCont{};
    std::array<QGroupBox *, Pages> m_fraValues{};
    QStackedWidget *m_pages = nullptr;
    // The page shown, 1 to 3; 0 until the tab strip's handler has run.
    int16_t m_Tab = 0;
    // The motor type of page 3: none while it is not read and none is chosen.
    WindowCopy<int32_t> m_MotorType;
};
