#pragma once

#include <QColor>
#include <QString>

// The main window's communication status, as the communication object and
// the drive identification drive it: the lamp ledCommState, the text
// lblCommState (telegram rate or frozen-values notice) and the caption.
class CommIndicator {
public:
    virtual ~CommIndicator() = default;

    // Lamp colour: green while answers arrive, red after a time-out or when
    // the link stops.
    virtual void SetCommLedColor(const QColor &color) = 0;
    virtual QColor CommLedColor() const = 0;
    // The identification blinks the lamp by toggling its visibility.
    virtual void SetCommLedVisible(bool visible) = 0;
    virtual bool CommLedVisible() const = 0;
    virtual void SetCommStateText(const QString &text) = 0;
    virtual QString CommStateText() const = 0;
    // Rebuilds the caption from node, baud rate and maintenance mode.
    virtual void SetCaption() = 0;

    // The installed indicator (the main window); nullptr when there is none.
    static CommIndicator *instance();
    // Installs indicator; nullptr removes it.
    static void install(CommIndicator *indicator);
};
