#pragma once

#include "params/ParDescription.h"
#include "params/windows/ConfigWindow.h"

#include <QString>
#include <cstdint>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The generic edit dialog: one parameter's number, description, range and
// value, as a number or as its function-set texts. It checks the range and
// the rules between control mode P23 and motor type P105 and writes the
// value. It takes every parameter no other configuration window takes, and
// with no parameter given lets the user choose one. Modeless; a DoConfig
// for another parameter refills the open dialog.
class frmEditParameter : public ConfigWindow {
    Q_OBJECT
public:
    explicit frmEditParameter(QWidget *parent = nullptr);

    bool DoConfig(int32_t &iCfgObj) override;
    // The value shown: the value read, or "not read" once it is lost, where
    // the user has neither typed nor chosen one, or sent it
    // (modParamSet::KeepsUsersValue).
    void FollowParamValue(int16_t iObjIdx) override;

    QLabel *lblParamNumber = nullptr;
    QLabel *lblParamName = nullptr;
    QLabel *lblRange = nullptr;
    QLabel *lblValue = nullptr;
    QLineEdit *txtValue = nullptr;
    QLabel *lblUnit = nullptr;
    QComboBox *cmbFunction = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdApply = nullptr;
    QPushButton *cmdDefault = nullptr;
    QPushButton *cmdCancel = nullptr;

protected:
    void Form_Load() override;
    void SetCaptions() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool ChooseParameter();
    void ReadParamData();
    bool SetUpForm();
    // The value held, or "not read", in the value control.
    void ShowValue();
    bool Apply();
    bool CheckAndWrite();
    // The set's record of the dialog's object; none where the set does not
    // describe it.
    const std::shared_ptr<clsParamTag> *HeldRecord() const;
    // The set holds the record shown: no description was taken for another
    // drive since the dialog was filled.
    bool Described() const;
    // param's value is the drive's: read from it when the program does not
    // know it.
    static bool KnownFromDrive(const clsParamTag &param);
    int16_t NewValue() const;
    QWidget *ValueControl() const;
    void FocusValue();

    void cmdOK_Click();
    void cmdApply_Click();
    void cmdDefault_Click();

    // The parameter being shown.
    int32_t m_objIdx = 0;
    std::shared_ptr<clsParamTag> m_param;
    int16_t m_rawValue = 0;
    bool m_listMode = false;
    FunctionSet m_functionSet;
    float m_scale = 1;
    QString m_format = QStringLiteral("0");
    QString m_unit;
    int16_t m_minimum = INT16_MIN;
    int16_t m_maximum = INT16_MAX;
    bool m_noRangeCheck = false;
    int16_t m_default = 0;
};
