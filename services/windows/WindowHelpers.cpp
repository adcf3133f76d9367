/*
 * Helpers that place windows and drive controls. They centre a window over another window or on
 * its screen, shrink a label's type until the text fits, select a control's text, and set or read
 * a group of radio buttons by index. Failures are raised as RuntimeErrors with the platform's
 * texts. CenterForm reports its own failures through ShowError, while the other helpers throw to
 * their caller. SelectWhileFocused takes a line edit's focus events, as an event filter hands them
 * on.
 */
#include "services/windows/WindowHelpers.h"

#include "platform/RuntimeError.h"
#include "services/modDUtil.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QFontInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QTextEdit>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace modDUtil {

namespace {

QRect screenRect(const QWidget *window)
{
    // Without a window, or when the window has no screen, the primary screen is used. When there
    // is no screen at all, the rectangle is empty and the limits below become 0.
    const QScreen *screen = window && window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect();
}

} // namespace

void CenterForm(QWidget *child, QWidget *parent)
{
    try {
        if (!child || !parent)
            throw RuntimeError(ErrNo::ObjectRequired, platformErrorText(ErrNo::ObjectRequired));
        const QRect screen = screenRect(child);
        const QRect p = parent->frameGeometry();
        const QSize c = child->frameGeometry().size();
        // The horizontal place stays fractional and is floored only when the window is moved. For
        // example, a parent at 100 that is 501 wide and a child 200 wide give 250.5, so the child
        // moves to 250.
        double left = p.left() + (p.width() - c.width()) / 2.0;
        // Only the right and bottom edges are held back: a child that would pass the screen's
        // width or height is pulled back until its edge lies on that limit.
        if (left + c.width() > screen.width())
            left = screen.width() - c.width();
        double top = RoundHalfEven(p.top() + (p.height() - c.height()) / 2.0);
        if (top + c.height() > screen.height())
            top = screen.height() - c.height();
        child->move(static_cast<int>(std::floor(left)), static_cast<int>(top));
    } catch (...) {
        ShowError(QStringLiteral("CenterForm"));
    }
}

void CenterOnScreen(QWidget *window)
{
    if (!window)
        throw RuntimeError(ErrNo::ObjectRequired, platformErrorText(ErrNo::ObjectRequired));
    const QRect screen = screenRect(window);
    const QSize size = window->frameGeometry().size();
    // Integer division: on a screen 1920 wide, a window 601 wide is placed at x 659.
    window->move((screen.width() - size.width()) / 2, (screen.height() - size.height()) / 2);
}

void FitLabelType(QLabel *label, int minPixelSize, bool shrink)
{
    const char *const OwnPixelSize = "ownPixelSize";
    QFont font = label->font();
    // The first call records the label's own size in a dynamic property. Each later call starts
    // again from that size, so a label grows back when its text becomes shorter.
    if (!label->property(OwnPixelSize).isValid())
        label->setProperty(OwnPixelSize, QFontInfo(font).pixelSize());
    font.setPixelSize(label->property(OwnPixelSize).toInt());
    label->setFont(font);
    // The type shrinks one pixel at a time until the text fits the label's width or minPixelSize
    // is reached. With shrink false, the label only gets its recorded size back.
    while (shrink && font.pixelSize() > minPixelSize && label->sizeHint().width() > label->width()) {
        font.setPixelSize(font.pixelSize() - 1);
        label->setFont(font);
    }
}

void SelectAllText(QWidget *control)
{
    if (!control)
        throw RuntimeError(ErrNo::ObjectRequired, platformErrorText(ErrNo::ObjectRequired));
    // Each kind of control selects through its own selectAll. A combo box has text to select only
    // when it is editable. Any other kind of control raises NoSuchProperty.
    if (auto *edit = qobject_cast<QLineEdit *>(control))
        edit->selectAll();
    else if (auto *spin = qobject_cast<QAbstractSpinBox *>(control))
        spin->selectAll();
    else if (auto *text = qobject_cast<QTextEdit *>(control))
        text->selectAll();
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(control))
        plain->selectAll();
    else if (auto *combo = qobject_cast<QComboBox *>(control); combo && combo->lineEdit())
        combo->lineEdit()->selectAll();
    else
        throw RuntimeError(ErrNo::NoSuchProperty, platformErrorText(ErrNo::NoSuchProperty));
}

void SelectAllTextSafe(QWidget *control)
{
    try {
        SelectAllText(control);
    } catch (...) {
        // Selecting is a convenience; a control without text to select stays as it is.
    }
}

void ShowOptionSelected(const QVector<QRadioButton *> &options, int index)
{
    // An index outside the list clears every option without running any handlers, and then raises
    // SubscriptRange.
    if (index < 0 || index >= options.size()) {
        for (QRadioButton *option : options) {
            const QSignalBlocker blocker(option);
            // An exclusive group keeps one option checked.
            option->setAutoExclusive(false);
            option->setChecked(false);
            // Auto-exclusion is turned back on so that user clicks again keep the group to a
            // single checked option.
            option->setAutoExclusive(true);
        }
        throw RuntimeError(ErrNo::SubscriptRange, platformErrorText(ErrNo::SubscriptRange));
    }
    // Checking one option unchecks its siblings. Only this option's signal is blocked, and the
    // siblings' unchecked signals are ignored by the handler that NewOptionGroup connects.
    const QSignalBlocker blocker(options[index]);
    options[index]->setChecked(true);
}

QVector<QRadioButton *> NewOptionGroup(QWidget *parent, int count, const std::function<void(int)> &chosen)
{
    QVector<QRadioButton *> options;
    for (int i = 0; i < count; ++i) {
        auto *option = new QRadioButton(parent);
        // Each option reports its own index, captured by value. Because only a change to checked
        // calls chosen, moving the choice from option 1 to option 2 calls chosen(2) exactly once.
        QObject::connect(option, &QRadioButton::toggled, option, [chosen, i](bool checked) {
            if (checked)
                chosen(i);
        });
        options.append(option);
    }
    return options;
}

bool AnyOptionSelected(const QVector<QRadioButton *> &options)
{
    return std::any_of(options.begin(), options.end(), [](const QRadioButton *o) { return o->isChecked(); });
}

void SelectWhileFocused(QLineEdit *box, const QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        // Selecting is put off until the event loop runs again, and it happens only if the box
        // still has the focus at that moment.
        QTimer::singleShot(0, box, [box] {
            if (box->hasFocus())
                SelectAllTextSafe(box);
        });
    } else if (event->type() == QEvent::FocusOut) {
        box->deselect();
    }
}

} // namespace modDUtil
