#pragma once

#include "online/LiveValues.h"
#include "online/OnlineWindow.h"
#include "remote/StatusWordBits.h"

class Led;
class QGroupBox;
class QLabel;

// The drive's CiA 402 status word (0x6041) as sixteen lamps with a text per
// bit and as a four-digit hexadecimal number; the texts of bits 12 and 13
// follow the mode of operation the drive reports (0x6061). The status word
// is polled from every connection on, so the window polls nothing of its own
// and sends nothing to the drive.
class frmStatusWord : public OnlineWindow, public StatusWordValues, public ModeOfOpValues {
    Q_OBJECT
public:
    explicit frmStatusWord(QWidget *parent = nullptr);

    // Drawn only while the window is visible; nothing is stored. None: the
    // number shows "not read" and no lamp is lit. A failure while drawing is
    // reported as "StatusWord".
    void setStatusWord(std::optional<int32_t> value) override;
    // Stored always; the bit texts follow when the window is shown and the
    // mode changed, or when UpdateForm forces them.
    void setModeOfOp(int16_t value) override;

    QGroupBox *Frame1 = nullptr;
    Led *ledStatus[StatusWordBits::Count] = {};
    QLabel *lblLabel[StatusWordBits::Count + 1] = {};
    QLabel *lblStatusWord = nullptr;

protected:
    void SetCaptions() override;
    void Form_Load() override;
    // Shown, the lamps and the number show the status word the program
    // polls all the time, not the one shown before hiding.
    void ShowContents() override;
    // The mode of operation from the drive-profile object cache, forced.
    void ReapplyValues() override;

private:
    int16_t iModeOfOp = 0;
};
