#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QString>
#include <QWidget>

// A picture for graphs: it draws in a user scale of its own choosing and
// keeps what was drawn, so a repaint of the screen never needs the graph to
// be drawn again. The graphs set a scale with x to the right and y upwards (a
// negative scale height), so a point of a drawing is a point of the quantity
// plotted. Mouse events arrive in that scale.
//
// Two layers: while AutoRedraw is on (the default) drawing goes to the
// persistent layer, the graph's background; while it is off it goes to a
// temporary layer shown over it, for what moves (a curve under edit, its
// handle markers). Cls with AutoRedraw off wipes only the temporary layer,
// so a curve is redrawn without drawing its axes and labels again; Cls with
// AutoRedraw on wipes both.
//
// Until Scale is called the scale is the pixels of the picture, top left
// (0, 0), and it follows the picture's size.
class GraphPicture : public QWidget {
    Q_OBJECT
public:
    enum FillStyles { FillSolid = 0, FillTransparent = 1 };
    enum DrawStyles { DrawSolid = 0, DrawDash = 1, DrawDot = 2 };

    explicit GraphPicture(QWidget *parent = nullptr);

    // The user scale: (x1, y1) is the top left corner, (x2, y2) the bottom
    // right one. Equal coordinates are refused (a run-time error).
    void Scale(float x1, float y1, float x2, float y2);
    // Back to the pixel scale.
    void ScalePixels();
    float ScaleLeft() const;
    float ScaleTop() const;
    float ScaleWidth() const;
    float ScaleHeight() const;

    // Between the user scale and the picture's pixels.
    QPointF ToPixel(double x, double y) const;
    QPointF ToUser(const QPointF &pixel) const;

    void setForeColor(const QColor &color) { m_foreColor = color; }
    QColor FillColor() const { return m_fillColor; }
    void setFillColor(const QColor &color) { m_fillColor = color; }
    void setFillStyle(FillStyles style) { m_fillStyle = style; }
    void setDrawWidth(int pixels) { m_drawWidth = qMax(1, pixels); }
    // The pattern of lines and circle outlines: solid, dashed or dotted.
    void setDrawStyle(DrawStyles style) { m_drawStyle = style; }
    // Which layer the drawing calls (and Cls) work on; see the class comment.
    void setAutoRedraw(bool persistent) { m_autoRedraw = persistent; }
    // Where the next Print starts (its top left corner).
    void setCurrentX(float x) { m_currentX = x; }
    void setCurrentY(float y) { m_currentY = y; }

    // Drawing on the layer AutoRedraw chooses. Lines and circles take the
    // fore colour when no colour is given.
    void Cls();
    void Line(float x1, float y1, float x2, float y2);
    void Line(float x1, float y1, float x2, float y2, const QColor &color);
    // A circle of radius r in units of the x scale, filled by the fill
    // colour when the fill style is solid.
    void Circle(float x, float y, float r, const QColor &color);
    // The rectangle between the corners (x1, y1) and (x2, y2), outlined in
    // color and filled like a circle.
    void Box(float x1, float y1, float x2, float y2, const QColor &color);
    // Prints text with its top left corner at (CurrentX, CurrentY); the next
    // Print goes one line lower, at the left edge of the scale.
    void Print(const QString &text);
    // The size of text in the current font, in user units with the signs of
    // the scale (negative height in an upward scale).
    float TextWidth(const QString &text) const;
    float TextHeight(const QString &text) const;

    // What the picture shows, the temporary layer over the persistent one,
    // at the picture's present size.
    const QImage &Image() const;

    QSize sizeHint() const override;

signals:
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, float x, float y);
    void MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, float x, float y);
    void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, float x, float y);
    // The picture changed its size; the layer kept its drawing at the top
    // left and the graph may want to draw itself anew.
    void Resized();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    double pixelsPerUnitX() const;
    double pixelsPerUnitY() const;
    QSize layerSize() const;
    // A hidden picture learns of a new size only when it is shown.
    void fitLayer() const;
    // The layer AutoRedraw chooses, fitted to the picture; what is drawn on
    // it changes what the picture shows.
    QImage &drawingLayer();
    QPen pen(const QColor &color) const;

    bool m_userScale = false;
    float m_scaleLeft = 0;
    float m_scaleTop = 0;
    float m_scaleWidth = 1;
    float m_scaleHeight = 1;
    QColor m_foreColor = Qt::black;
    QColor m_backColor = Qt::white;
    QColor m_fillColor = Qt::black;
    FillStyles m_fillStyle = FillTransparent;
    int m_drawWidth = 1;
    DrawStyles m_drawStyle = DrawSolid;
    bool m_autoRedraw = true;
    float m_currentX = 0;
    float m_currentY = 0;
    mutable QImage m_layer;
    // Transparent where nothing temporary is drawn.
    mutable QImage m_temporary;
    // m_layer with m_temporary over it, made when asked for.
    mutable QImage m_shown;
    mutable bool m_shownValid = false;
};
