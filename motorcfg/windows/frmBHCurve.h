#pragma once

#include "params/windows/ConfigWindow.h"

#include <array>

class GraphPicture;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The motor's magnetisation characteristic: the linear share P114, the
// exponent P115 and the range end P116, with the curve they describe plotted
// and the description file's defaults at hand.
class frmBHCurve : public ConfigWindow {
    Q_OBJECT
public:
    explicit frmBHCurve(QWidget *parent = nullptr);

    bool DoConfig(int32_t &iCfgObj) override;
    // The boxes and the curve follow what the set holds: "not read" for a
    // value lost, the value read where "not read" stood.
    void FollowParamValue(int16_t iObjIdx) override;

    // The value boxes keep the indexes 8 to 10 they have in the motor
    // parameters' numbering; any other index is a run-time error.
    static constexpr int FirstBox = 8;
    static constexpr int LastBox = 10;
    QLineEdit *txtMotParam(int index) const;

    QGroupBox *fraAddMotVal = nullptr;
    QLabel *lblMagP1 = nullptr;
    QLabel *lblMagP2 = nullptr;
    QLabel *lblMagP3 = nullptr;
    GraphPicture *picChara = nullptr;
    QLabel *imgInue = nullptr;
    QLabel *imgPsi = nullptr;
    QPushButton *cmdDefault = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdApply = nullptr;
    QPushButton *cmdCancel = nullptr;

protected:
    void Form_Load() override;
    void SetCaptions() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void DrawBHCurve();
    bool Apply();
    void txtMotParam_LostFocus(QLineEdit *box);
    void cmdDefault_Click();
    void cmdOK_Click();
    void PlaceAxisLabels();

    std::array<QLineEdit *, LastBox - FirstBox + 1> m_boxes{};
};
