#pragma once

#include "scheme/CtrlDiagramTables.h"

#include <QString>
#include <QWidget>

class QPainter;

// The picture of the drive's control structure (the window's imgCtrlDiagr):
// one of the diagrams of CtrlDiagramTables, drawn over the whole widget as
// a block diagram, so it stays sharp at any screen resolution.
class CtrlDiagramPicture : public QWidget {
    Q_OBJECT
public:
    explicit CtrlDiagramPicture(QWidget *parent = nullptr);

    // Shows the diagram of key. A key without a diagram (an empty one
    // included) is a run-time error, and the picture shown stays.
    void ShowDiagram(const QString &key);
    // The key shown; empty before the first diagram.
    QString Key() const { return m_key; }
    // The diagram's mode is not known: the diagram shown stays, faded, with
    // note over its middle, until the next ShowDiagram.
    void ShowNotRead(const QString &note);
    // The note shown; empty while the diagram is the drive's.
    QString Note() const { return m_note; }

    // Draws diagram over a rectangle of size (the diagram's coordinates
    // stretched to it).
    static void Paint(QPainter &painter, const CtrlDiagramTables::Diagram &diagram, const QSizeF &size);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_key;
    QString m_note;
};
