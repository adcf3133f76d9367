#pragma once

#include <QWidget>

// The pictures of the terminal and extension-board windows, drawn from the
// small tables in TerminalPicture.cpp at the size of their design: the
// drive's terminal strip, the extension board's clamps, the changeover relay
// energized and released, the mark of an inverted terminal and the board's
// two Sub-D sockets. Each picture takes its fixed size when it is made.
class TerminalPicture : public QWidget {
    Q_OBJECT
public:
    enum Kind {
        TerminalStrip,    // clamps 1 to 15 with the labels of the strip
        BoardClamps,      // E1 to E5, a gap, O1 to O3
        RelayEnergized,   // coil filled, contact to the lower clamp (15)
        RelayReleased,    // plain coil, contact to the upper clamp (13)
        InversionMark,
        SubD9,            // the step/direction socket
        SubD15,           // the resolver socket
    };

    explicit TerminalPicture(Kind kind, QWidget *parent = nullptr);

    // The picture's size in twips.
    static QSize DesignSize(Kind kind);

    // An inversion mark whose parameter is not read: a grey dotted outline
    // of the mark, read neither as an inverted terminal nor as a plain one.
    void SetNotRead(bool notRead);
    bool NotRead() const { return m_notRead; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Kind m_kind;
    bool m_notRead = false;
};
