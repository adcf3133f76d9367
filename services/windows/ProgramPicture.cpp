/*
 * Draws the program's picture, its title-bar icon and its rights notice. The picture and the icon
 * share one night-blue gradient and one curve colour, so the icon looks like a small copy of the
 * picture. The picture is painted again on each call, while the icon is drawn once and kept. The
 * notice reads the current year at each call.
 */
#include "services/windows/ProgramPicture.h"

#include <QDate>
#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

// The night-blue background of the picture and the icon, height h.
QLinearGradient Sky(qreal h)
{
    QLinearGradient sky(0, 0, 0, h);
    sky.setColorAt(0.0, QColor(22, 52, 96));
    sky.setColorAt(1.0, QColor(8, 20, 40));
    return sky;
}

const QColor CurveColor(90, 200, 255);

QPixmap iconPixmap(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // The icon is drawn on a 32-unit grid and scaled to the requested size, so one drawing serves
    // every size. At size 16 the factor is 0.5, so the rounded square from 1 to 31 lands on 0.5 to
    // 15.5.
    painter.scale(size / 32.0, size / 32.0);
    painter.setPen(Qt::NoPen);
    // A gradient brush follows the painter's scaling, so a gradient of height 32 spans the whole
    // icon at any pixel size.
    painter.setBrush(Sky(32));
    painter.drawRoundedRect(QRectF(1, 1, 30, 30), 6, 6);
    // The speed curve of the picture, settling on its reference.
    QPainterPath response;
    response.moveTo(4, 26);
    response.cubicTo(11, 26, 12, 5, 18, 7);
    response.cubicTo(22, 8, 23, 11, 28, 11);
    painter.setPen(QPen(CurveColor, 3, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(response);
    painter.end();
    return pixmap;
}

} // namespace

QPixmap ProgramPicture()
{
    QPixmap picture(420, 240);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);

    // The gradient covers every pixel of the pixmap, which starts out unfilled, before anything
    // else is drawn on it.
    painter.fillRect(picture.rect(), Sky(picture.height()));

    // A speed curve settling on its reference: what the program is for.
    QPainterPath response;
    response.moveTo(20, 104);
    response.cubicTo(90, 104, 110, 22, 170, 28);
    response.cubicTo(220, 33, 240, 52, 300, 48);
    // The curve ends flat at y 48, the same height as the dashed line drawn next.
    response.lineTo(400, 48);
    QColor curve = CurveColor;
    // An alpha of 180 out of 255 lets the background show faintly through the curve.
    curve.setAlpha(180);
    painter.setPen(QPen(curve, 3));
    painter.drawPath(response);
    painter.setPen(QPen(QColor(255, 255, 255, 60), 1, Qt::DashLine));
    painter.drawLine(20, 48, 400, 48);

    QFont title = painter.font();
    title.setPixelSize(44);
    title.setBold(true);
    painter.setFont(title);
    painter.setPen(Qt::white);
    painter.drawText(QRect(24, 120, 380, 56), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Corvane"));
    // The subtitle font starts as a copy of the bold title font, so the bold must be turned off
    // explicitly.
    QFont subtitle = painter.font();
    subtitle.setPixelSize(15);
    subtitle.setBold(false);
    painter.setFont(subtitle);
    painter.setPen(QColor(190, 215, 240));
    painter.drawText(QRect(26, 172, 380, 22), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Servo drive commissioning"));
    painter.end();
    return picture;
}

QIcon ProgramIcon()
{
    // The static is built on the first call only. The five sizes let the icon supply a pixmap
    // close to each size a title bar asks for.
    static const QIcon icon = [] {
        QIcon drawn;
        for (int size : {16, 24, 32, 48, 64})
            drawn.addPixmap(iconPixmap(size));
        return drawn;
    }();
    return icon;
}

QString RightsNotice()
{
    return QStringLiteral("Copyright \u00A9 The Corvane developers ") + QString::number(QDate::currentDate().year());
}
