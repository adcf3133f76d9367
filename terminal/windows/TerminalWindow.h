#pragma once

#include "online/OnlineWindow.h"
#include "platform/Twips.h"
#include "terminal/TerminalModel.h"

#include <QHash>
#include <QVector>
#include <functional>

class Led;
class QLabel;
class TerminalPicture;

// What the terminal and extension-board windows share: controls placed at
// their design positions in twips, lamps on the button face, the function
// texts that reach to the right edge less 30 twips, click areas and
// function texts that open a terminal's configuration window, a frame that
// keeps the window's size limits, and the re-application of a stored value
// after its terminal's text changed.
class TerminalWindow : public OnlineWindow {
    Q_OBJECT
protected:
    TerminalWindow(const QString &name, uint32_t mask, const QVector<PollObject> &polled,
                   const WindowPlacementKeys &placement, QWidget *parent = nullptr);

    // Both windows' inner width at design (3750 twips), in pixels.
    static constexpr int DesignWidth = Twips::ToPixels(3750);
    // "name(index)", the name of a control of an indexed array.
    static QString Indexed(const char *name, int index);

    // A lamp at its design rectangle (twips).
    Led *AddLamp(const QString &name, const QRect &twips);
    // A function text at its design rectangle (twips), stretched to the
    // right edge with the window. With target, a double click opens that
    // configuration window; a failure is the common error report "DoConfig".
    QLabel *AddFunctionText(const QString &name, const QRect &twips);
    QLabel *AddFunctionText(const QString &name, const QRect &twips, const TerminalModel::ConfigTarget &target);
    // A click on area opens what target gives at the time of the click; a
    // failure only beeps. The area shows the hand pointer.
    void AddClickArea(QWidget *area, std::function<TerminalModel::ConfigTarget()> target);

    // The configuration window of target, or the dispatch for its object.
    static void OpenConfiguration(const TerminalModel::ConfigTarget &target);

    // Lamps lamps[0..] for count bits of word from firstBit: those whose
    // bit differs from previous (all while a repaint is forced, or after a
    // word not read) take onColor or the off colour. No word: the drive gave
    // none, and every lamp shows only its button face, as before the first
    // word, with "not read" as its tip.
    void RecolourLamps(const QVector<Led *> &lamps, std::optional<int16_t> previous, std::optional<int16_t> word,
                       int firstBit, const QColor &onColor);

    // A terminal's function text; "not read" in grey. Where the label is too
    // short for it, the text takes a smaller type (down to 7 pixels) and
    // shows whole; the type follows the label's width.
    static void ShowFunction(QLabel *label, const TerminalModel::FunctionText &function);

    // Marks marks[first] to marks[first + count - 1] show where their bit of
    // inversion is set, or all as not read while inversion is not read.
    static void ShowMarks(const QVector<TerminalPicture *> &marks, int first, std::optional<int16_t> inversion,
                          int count);

    // Draws a stored value again after its terminal's text changed: at once
    // while UpdateForm re-applies the values, otherwise only while the
    // window is shown (with fForceUpdate set around the setter).
    void Reapply(const std::function<void()> &setter);

    // The frame follows the window's size limits; then texts and position;
    // the lamps show only their button-face background until a value comes.
    void Form_Load() override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    // The right end of the function texts in pixels: the inner width less
    // 30 twips.
    int TextRight() const;

private:
    QVector<Led *> m_lamps;
    QVector<QLabel *> m_functionTexts;
    QHash<QObject *, std::function<TerminalModel::ConfigTarget()>> m_clickAreas;
    QHash<QObject *, TerminalModel::ConfigTarget> m_doubleClicks;
};
