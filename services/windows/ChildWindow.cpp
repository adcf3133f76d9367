#include "services/windows/ChildWindow.h"

#include "platform/Twips.h"
#include "services/windows/MainFrame.h"
#include "services/windows/ProgramPicture.h"

#include <QCloseEvent>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScrollBar>
#include <QStyle>

ChildWindow::ChildWindow(QWidget *parent) : QWidget(parent) {}

void ChildWindow::Attach()
{
    MainFrame *main = MainFrame::instance();
    if (main == nullptr)
        return;
    QMdiSubWindow *frame = main->ChildArea()->addSubWindow(this);
    // Without an icon of its own the frame shows the toolkit's.
    frame->setWindowIcon(ProgramIcon());
    // A frame left without an explicit hide would appear with the main window.
    frame->hide();
    frame->installEventFilter(this);
}

void ChildWindow::Form_Load()
{
    SetCaptions();
}

QWidget *ChildWindow::Frame() const
{
    if (auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget()))
        return frame;
    return const_cast<ChildWindow *>(this);
}

void ChildWindow::CenterInMainWindow()
{
    QWidget *frame = Frame();
    auto *sub = qobject_cast<QMdiSubWindow *>(frame);
    if (sub == nullptr || sub->mdiArea() == nullptr)
        return;
    const QSize client = sub->mdiArea()->viewport()->size();
    frame->move(qMax(0, (client.width() - frame->width()) / 2), qMax(0, (client.height() - frame->height()) / 2));
}

void ChildWindow::FitToContents()
{
    // A hidden window keeps the layout sizes of its empty captions until
    // its layouts are recomputed.
    for (QWidget *child : findChildren<QWidget *>())
        child->updateGeometry();
    if (layout() != nullptr)
        layout()->activate();
    Frame()->adjustSize();
}

void ChildWindow::GrowToContents()
{
    QLayout *contents = layout();
    if (contents == nullptr)
        return;
    for (QWidget *child : findChildren<QWidget *>())
        child->updateGeometry();
    contents->activate();
    QWidget *frame = Frame();
    const QMargins border = frame == this ? QMargins() : frame->contentsMargins();
    const QSize decoration(border.left() + border.right(), border.top() + border.bottom());
    QSize inner = frame != this && frame->testAttribute(Qt::WA_Resized) ? frame->size() - decoration : size();
    inner = inner.expandedTo(minimumSizeHint());
    if (contents->hasHeightForWidth())
        inner.setHeight(qMax(inner.height(), contents->totalHeightForWidth(inner.width())));
    frame->resize(inner + decoration);
}

QSize ChildWindow::ChildAreaRoom() const
{
    auto *sub = qobject_cast<QMdiSubWindow *>(Frame());
    if (sub == nullptr || sub->mdiArea() == nullptr)
        return QSize();
    const QMdiArea *area = sub->mdiArea();
    QSize room = area->viewport()->size();
    // The area shows the scroll bars the other windows need only once
    // control is back in the event loop; they take their room already.
    QRect others;
    for (const QMdiSubWindow *window : area->subWindowList()) {
        if (window != sub && window->isVisible())
            others |= window->geometry();
    }
    const int bar = area->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, area);
    if (!area->verticalScrollBar()->isVisible() && others.bottom() >= room.height())
        room.rwidth() -= bar;
    if (!area->horizontalScrollBar()->isVisible() && others.right() >= room.width())
        room.rheight() -= bar;
    return room;
}

void ChildWindow::KeepInChildArea()
{
    auto *sub = qobject_cast<QMdiSubWindow *>(Frame());
    // A child area not shown yet has no room to measure: the place stays.
    if (sub == nullptr || sub->mdiArea() == nullptr || !sub->mdiArea()->isVisible())
        return;
    const QSize client = ChildAreaRoom();
    sub->move(qMax(0, qMin(sub->x(), client.width() - sub->width())),
              qMax(0, qMin(sub->y(), client.height() - sub->height())));
}

void ChildWindow::Show()
{
    QWidget *frame = Frame();
    frame->show();
    frame->raise();
    if (auto *sub = qobject_cast<QMdiSubWindow *>(frame)) {
        if (QMdiArea *area = sub->mdiArea())
            area->setActiveSubWindow(sub);
    } else {
        frame->activateWindow();
    }
}

void ChildWindow::Hide()
{
    Frame()->hide();
}

bool ChildWindow::Visible() const
{
    return !Frame()->isHidden();
}

void ChildWindow::Unload()
{
    QWidget *frame = Frame();
    // A frame inside the main window deletes itself and this window on close.
    if (frame->close() && frame == this)
        deleteLater();
}

void ChildWindow::ApplyThenUnload(const std::function<bool()> &apply)
{
    const QPointer<ChildWindow> self(this);
    if (apply() && self && !m_unloaded)
        Unload();
}

QRect ChildWindow::NormalPlace() const
{
    // A minimized frame is the title bar at the area's foot and a maximized
    // one the whole area: neither is where the user keeps the window.
    const QWidget *frame = Frame();
    if ((frame->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)) && m_normalPlace.isValid())
        return m_normalPlace;
    return {frame->pos(), frame->size()};
}

int32_t ChildWindow::Left() const
{
    return Twips::FromPixels(NormalPlace().x());
}

int32_t ChildWindow::Top() const
{
    return Twips::FromPixels(NormalPlace().y());
}

int32_t ChildWindow::Width() const
{
    return Twips::FromPixels(NormalPlace().width());
}

int32_t ChildWindow::Height() const
{
    return Twips::FromPixels(NormalPlace().height());
}

void ChildWindow::Move(int32_t left, int32_t top)
{
    Frame()->move(Twips::ToPixels(left), Twips::ToPixels(top));
}

void ChildWindow::Resize(int32_t width, int32_t height)
{
    Frame()->resize(Twips::ToPixels(width), Twips::ToPixels(height));
}

bool ChildWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The frame takes its minimized or maximized state before its new
    // place: what it had before stays kept.
    if (watched == Frame() && (event->type() == QEvent::Move || event->type() == QEvent::Resize)
        && !(Frame()->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)))
        m_normalPlace = {Frame()->pos(), Frame()->size()};
    return QWidget::eventFilter(watched, event);
}

void ChildWindow::closeEvent(QCloseEvent *event)
{
    event->accept();
    m_unloaded = true;
}
