#pragma once

#include "online/LiveValues.h"
#include "remote/windows/RemoteScreen.h"

class Led;
class QCheckBox;
class QRadioButton;

// Remote control in profile position mode (mode of operation 1): three
// target positions, each with its Goto button, moved to absolutely or
// relatively, with or without replacing a move under way; the actual
// position (0x6064) in one of three formats and the lamps target reached and
// internal limit active from the status word (0x6041); the positioning
// profile, the position-control object 0x60FB and the drive parameters P3,
// P72 and P73 as settings.
class frmPosing : public RemoteScreen, public PositionValues, public StatusWordValues {
    Q_OBJECT
public:
    explicit frmPosing(QWidget *parent = nullptr);

    // Shown only while the window is visible; nothing is stored. None: the
    // position shows "not read"; the lamps light neither, "not read" beside
    // them.
    void setPosition(std::optional<int32_t> value) override;
    void setStatusWord(std::optional<int32_t> value) override;

    // The controlword of the next Goto, from the options.
    void BuildControlWord();
    int16_t ControlWord() const { return iControlWord; }

    // A move to txtTargetPos(index): the target written to 0x607A, then the
    // controlword with the new-set-point bit and, 50 ms later, without it.
    // Only after the start gate; ignored while another start is under way.
    void cmdGotoPos_Click(int index);
    void optFormat_Click(int index);

    QGroupBox *fraPositions = nullptr;
    QLabel *lblActPos = nullptr;
    QRadioButton *optFormat[3] = {};
    Led *ledTargReach = nullptr;
    Led *ledLimAct = nullptr;
    QRadioButton *optAbsolute = nullptr;
    QRadioButton *optRelative = nullptr;
    QCheckBox *chkImmed = nullptr;
    QLineEdit *txtTargetPos[3] = {};
    QPushButton *cmdGotoPos[3] = {};

protected:
    void SetCaptions() override;
    void Form_Load() override;
    // The position "not read" until polled; the lamps from the status word
    // the program polls all the time.
    void ShowLiveValuesNotRead() override;

private:
    QLabel *lblActPosLabel = nullptr;
    QLabel *lblTargReach = nullptr;
    QLabel *lblLimAct = nullptr;
    QLabel *lblLampsNotRead = nullptr;
    QLabel *lblTargetPos[3] = {};

    int16_t iControlWord = 0x1F;
    int16_t iPosFormat = 0;
};
