/*
 * Implements the graph picture: each drawing call maps user-scale coordinates to pixels through
 * ToPixel and paints into one of two ARGB images, the persistent layer or the temporary one, as
 * AutoRedraw chooses. paintEvent lays the background, then the persistent layer, then the
 * temporary one, and mouse events map pixels back through ToUser. fitLayer keeps both images at
 * the widget's size and is called again from each drawing call, Image and resizeEvent. m_shown
 * caches the composite for Image and goes stale on every drawing call or refit.
 */
#include "params/windows/GraphPicture.h"

#include "platform/RuntimeError.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <cmath>

GraphPicture::GraphPicture(QWidget *parent) : QWidget(parent)
{
    // paintEvent fills the whole rectangle itself, so Qt need not erase it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The layers exist from construction, at the size the widget has then.
    fitLayer();
}

QSize GraphPicture::sizeHint() const
{
    return {320, 240};
}

void GraphPicture::Scale(float x1, float y1, float x2, float y2)
{
    // pixelsPerUnitX and pixelsPerUnitY divide by the scale's width and height, so a zero or
    // non-finite extent is refused. For example, Scale(0, 100, 10, 0) gives width 10 and height
    // -100, with y pointing upwards.
    if (x1 == x2 || y1 == y2 || !std::isfinite(x2 - x1) || !std::isfinite(y2 - y1))
        throw RuntimeError(ErrNo::InvalidCall, platformErrorText(ErrNo::InvalidCall));
    m_userScale = true;
    m_scaleLeft = x1;
    m_scaleTop = y1;
    m_scaleWidth = x2 - x1;
    m_scaleHeight = y2 - y1;
}

void GraphPicture::ScalePixels()
{
    m_userScale = false;
}

float GraphPicture::ScaleLeft() const
{
    // In the pixel scale the origin is (0, 0) and the extent is the layer's size, so one unit is
    // one pixel and ToPixel maps each point to itself.
    return m_userScale ? m_scaleLeft : 0.0f;
}

float GraphPicture::ScaleTop() const
{
    return m_userScale ? m_scaleTop : 0.0f;
}

float GraphPicture::ScaleWidth() const
{
    return m_userScale ? m_scaleWidth : static_cast<float>(layerSize().width());
}

float GraphPicture::ScaleHeight() const
{
    return m_userScale ? m_scaleHeight : static_cast<float>(layerSize().height());
}

QSize GraphPicture::layerSize() const
{
    // The floor of 1×1 keeps the images non-empty and keeps the pixel scale from dividing by zero
    // when the widget has no size.
    return size().expandedTo(QSize(1, 1));
}

double GraphPicture::pixelsPerUnitX() const
{
    return layerSize().width() / static_cast<double>(ScaleWidth());
}

double GraphPicture::pixelsPerUnitY() const
{
    return layerSize().height() / static_cast<double>(ScaleHeight());
}

QPointF GraphPicture::ToPixel(double x, double y) const
{
    // For example, after Scale(0, 100, 10, 0) on a 320×240 picture, x has 32 pixels per unit and y
    // has -2.4, so (5, 50) maps to (160, 120), the centre.
    return {(x - ScaleLeft()) * pixelsPerUnitX(), (y - ScaleTop()) * pixelsPerUnitY()};
}

QPointF GraphPicture::ToUser(const QPointF &pixel) const
{
    return {ScaleLeft() + pixel.x() / pixelsPerUnitX(), ScaleTop() + pixel.y() / pixelsPerUnitY()};
}

void GraphPicture::fitLayer() const
{
    const QSize wanted = layerSize();
    // An unchanged size returns at once, so the frequent calls cost nothing and keep the drawing.
    if (m_layer.size() == wanted)
        return;
    QImage layer(wanted, QImage::Format_ARGB32_Premultiplied);
    layer.fill(m_backColor);
    QImage temporary(wanted, QImage::Format_ARGB32_Premultiplied);
    temporary.fill(Qt::transparent);
    // The old drawing is copied to the top left. A larger picture shows background (or
    // transparency) in the new area, and a smaller one loses its right and bottom edges.
    if (!m_layer.isNull()) {
        QPainter painter(&layer);
        painter.drawImage(0, 0, m_layer);
    }
    if (!m_temporary.isNull()) {
        QPainter painter(&temporary);
        painter.drawImage(0, 0, m_temporary);
    }
    m_layer = layer;
    m_temporary = temporary;
    m_shownValid = false;
}

QImage &GraphPicture::drawingLayer()
{
    fitLayer();
    // The cache is dropped and a repaint scheduled here because the caller paints on the returned
    // image right afterwards.
    m_shownValid = false;
    update();
    return m_autoRedraw ? m_layer : m_temporary;
}

QPen GraphPicture::pen(const QColor &color) const
{
    QPen pen(color, m_drawWidth);
    switch (m_drawStyle) {
    case DrawDash: pen.setStyle(Qt::DashLine); break;
    case DrawDot: pen.setStyle(Qt::DotLine); break;
    case DrawSolid: break;
    }
    return pen;
}

const QImage &GraphPicture::Image() const
{
    fitLayer();
    // The composite is rebuilt only after a drawing call or refit since the last request.
    if (!m_shownValid) {
        m_shown = m_layer;
        QPainter painter(&m_shown);
        painter.drawImage(0, 0, m_temporary);
        m_shownValid = true;
    }
    return m_shown;
}

void GraphPicture::Cls()
{
    drawingLayer();
    m_temporary.fill(Qt::transparent);
    if (m_autoRedraw)
        m_layer.fill(m_backColor);
    // Cls also sends the print position back to the scale's top left corner.
    m_currentX = ScaleLeft();
    m_currentY = ScaleTop();
}

void GraphPicture::Line(float x1, float y1, float x2, float y2)
{
    Line(x1, y1, x2, y2, m_foreColor);
}

void GraphPicture::Line(float x1, float y1, float x2, float y2, const QColor &color)
{
    QPainter painter(&drawingLayer());
    painter.setPen(pen(color));
    painter.drawLine(ToPixel(x1, y1), ToPixel(x2, y2));
    m_currentX = x2;
    m_currentY = y2;
}

void GraphPicture::Circle(float x, float y, float r, const QColor &color)
{
    QPainter painter(&drawingLayer());
    painter.setPen(pen(color));
    if (m_fillStyle == FillSolid)
        painter.setBrush(m_fillColor);
    else
        painter.setBrush(Qt::NoBrush);
    // The radius is measured along x, so a circle stays round in a scale
    // whose units differ in x and y.
    const double radius = std::abs(r * pixelsPerUnitX());
    painter.drawEllipse(ToPixel(x, y), radius, radius);
    m_currentX = x;
    m_currentY = y;
}

void GraphPicture::Box(float x1, float y1, float x2, float y2, const QColor &color)
{
    QPainter painter(&drawingLayer());
    painter.setPen(pen(color));
    if (m_fillStyle == FillSolid)
        painter.setBrush(m_fillColor);
    else
        painter.setBrush(Qt::NoBrush);
    // normalized() keeps the rectangle valid whatever the corner order, which matters in an upward
    // scale where ToPixel flips y.
    painter.drawRect(QRectF(ToPixel(x1, y1), ToPixel(x2, y2)).normalized());
    m_currentX = x2;
    m_currentY = y2;
}

void GraphPicture::Print(const QString &text)
{
    QPainter painter(&drawingLayer());
    painter.setFont(font());
    painter.setPen(m_foreColor);
    const QFontMetricsF metrics(font());
    const QPointF origin = ToPixel(m_currentX, m_currentY);
    // TextDontClip and the extra pixel keep the last glyph from being cut at the rectangle's edge.
    painter.drawText(QRectF(origin, QSizeF(metrics.horizontalAdvance(text) + 1, metrics.height())),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, text);
    // TextHeight carries the scale's sign, so this step moves down the screen in an upward scale
    // as well.
    m_currentY += TextHeight(text);
    m_currentX = ScaleLeft();
}

float GraphPicture::TextWidth(const QString &text) const
{
    return static_cast<float>(QFontMetricsF(font()).horizontalAdvance(text) / pixelsPerUnitX());
}

float GraphPicture::TextHeight(const QString &text) const
{
    // Lines are counted as newlines plus one: "a\nb" counts as 2.
    const qsizetype lines = text.count(QLatin1Char('\n')) + 1;
    return static_cast<float>(QFontMetricsF(font()).height() * lines / pixelsPerUnitY());
}

void GraphPicture::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    // The background fill covers any part of the widget that a layer not yet refitted does not
    // reach.
    painter.fillRect(rect(), m_backColor);
    painter.drawImage(0, 0, m_layer);
    painter.drawImage(0, 0, m_temporary);
}

void GraphPicture::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitLayer();
    // Resized is emitted after the refit, so a handler that redraws draws on layers of the new
    // size.
    emit Resized();
}

void GraphPicture::mousePressEvent(QMouseEvent *event)
{
    // The widget-pixel position is converted to the user scale. Press and release report the
    // single button involved, and a move reports every button held.
    const QPointF at = ToUser(event->position());
    emit MouseDown(event->button(), event->modifiers(), static_cast<float>(at.x()), static_cast<float>(at.y()));
}

void GraphPicture::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF at = ToUser(event->position());
    emit MouseMove(event->buttons(), event->modifiers(), static_cast<float>(at.x()), static_cast<float>(at.y()));
}

void GraphPicture::mouseReleaseEvent(QMouseEvent *event)
{
    const QPointF at = ToUser(event->position());
    emit MouseUp(event->button(), event->modifiers(), static_cast<float>(at.x()), static_cast<float>(at.y()));
}
