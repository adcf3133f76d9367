#include "display/windows/DisplayPanel.h"

#include "services/modVBLM_RTR.h"

#include <QMouseEvent>
#include <QPainter>

namespace {
// Legend sizes are in points of a 96 dpi screen, where the panel's pixel
// positions were laid out; a pixel size keeps them on those positions on
// any screen.
int LegendPixelSize(int pointSize)
{
    return (pointSize * 96 + 36) / 72;
}
}

DisplayPanel::DisplayPanel(QWidget *parent) : QWidget(parent)
{
    setFixedSize(DisplayModel::PanelWidth, DisplayModel::PanelHeight);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void DisplayPanel::Draw(const QVector<DisplayModel::PanelElement> &elements)
{
    m_elements = elements;
    m_notRead = false;
    update();
}

void DisplayPanel::ShowNotRead()
{
    m_elements.clear();
    m_notRead = true;
    update();
}

void DisplayPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), DisplayModel::StatusColor(DisplayModel::StatusLevel::Normal));
    if (m_notRead) {
        // In the language shown when it is painted.
        painter.setPen(palette().color(QPalette::PlaceholderText));
        painter.drawText(rect(), Qt::AlignCenter, modVBLM_RTR::GetText(TextId::NotRead));
        return;
    }
    painter.setPen(Qt::black);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    // Small panel print reads sharper without grey fringes.
    font.setStyleStrategy(QFont::NoAntialias);
    for (const DisplayModel::PanelElement &element : m_elements) {
        for (const QRect &line : DisplayModel::ElementLines(element))
            painter.fillRect(line, Qt::black);
        if (element.kind != DisplayModel::PanelElement::Legend)
            continue;
        const DisplayModel::LegendDef &legend = DisplayModel::Legends()[static_cast<size_t>(element.number)];
        font.setPixelSize(LegendPixelSize(legend.pointSize));
        painter.setFont(font);
        painter.drawText(QRect(legend.x, legend.y, width() - legend.x, height() - legend.y),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, QString::fromLatin1(legend.text));
    }
}

void DisplayPanel::mousePressEvent(QMouseEvent *event)
{
    emit MouseDown(event->button());
}
