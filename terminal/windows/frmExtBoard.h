#pragma once

#include "online/LiveValues.h"
#include "terminal/windows/TerminalWindow.h"

#include <QVector>

class Led;
class QGroupBox;
class QLabel;
class TerminalPicture;

// The drive's optional extension board live: a lamp for each of the
// inputs E1 to E5 and the outputs O1 to O3, the function each terminal's
// parameter selects and its inversion mark, and the board's two Sub-D
// sockets; a function or an inversion the drive has not given shows as not
// read, and an I/O word it answered without data bytes lights no lamp. A click on a terminal or a socket, or a double click on a
// function, opens its configuration. Only drives from software version
// 3100 on have the board: below it the window does not open and its texts
// stay empty. The window's height stays between the clamps' bottom and the
// sockets' bottom.
class frmExtBoard : public TerminalWindow, public ExtBoardValues {
    Q_OBJECT
public:
    explicit frmExtBoard(QWidget *parent = nullptr);

    // Nothing at all below software version 3100.
    void ShowForm() override;

    void setDigState(int16_t value) override;
    void DigStateNotGiven() override;
    void UpdateDigParams() override;
    // The stored I/O word; 0 (all off) while it is not read.
    int16_t DigState() const { return m_digState.value_or(0); }

protected:
    void SetCaptions() override;
    void ReapplyValues() override;

private:
    // The lamps of the stored word; none: not read.
    void ShowDigState(std::optional<int16_t> value);

    TerminalPicture *imgClampsExtBrd;
    QVector<Led *> ledDigIn;             // E1 to E5 at [0] to [4]
    QVector<Led *> ledDigOut;            // O1 to O3 at [0] to [2]
    QVector<TerminalPicture *> imgInv;   // marks 1 to 8 at [0] to [7]
    QVector<QLabel *> lblDiFunction;
    QVector<QLabel *> lblDoFunction;
    QGroupBox *fraSubCons;
    TerminalPicture *imgStepDir;
    TerminalPicture *imgResolver;
    QVector<QWidget *> imgHotSpot;       // 1 to 10 at [0] to [9]

    // None: not read, also until the drive gives the first.
    std::optional<int16_t> m_digState;
};
