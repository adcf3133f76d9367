/*
 * Tests the widget and event-loop helpers of modDUtil against real Qt widgets. Wait and DoEvents
 * are checked for how many passes of pending events they run. The selection helpers are checked on
 * line edits, and radio-option helpers for signal-free selection and index reporting. CenterForm
 * is checked for position, screen clamping and error reporting, and CancelByEsc for Escape
 * handling. Failures show either as RuntimeError numbers or as a report recorded by
 * ScriptedPrompt.
 */
#include "platform/RuntimeError.h"
#include "services/modDUtil.h"
#include "services/windows/OkCancelButtons.h"
#include "services/windows/WindowHelpers.h"

#include "support/ScriptedPrompt.h"
#include "support/TestLanguage.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMetaObject>
#include <QPushButton>
#include <QSignalSpy>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

TEST(Wait, ANegativeWaitReturnsWithoutRunningEvents)
{
    bool ran = false;
    // Queued, so it runs only when something processes events.
    QMetaObject::invokeMethod(qApp, [&] { ran = true; }, Qt::QueuedConnection);
    modDUtil::Wait(-1);
    EXPECT_FALSE(ran);
    // DoEvents then runs it, which proves the event was pending and not dropped.
    modDUtil::DoEvents();
    EXPECT_TRUE(ran);
}

TEST(Wait, AZeroWaitRunsPendingEventsOnce)
{
    int runs = 0;
    // The event posts its successor: one pass runs only the first.
    std::function<void()> post = [&] {
        ++runs;
        QMetaObject::invokeMethod(qApp, post, Qt::QueuedConnection);
    };
    QMetaObject::invokeMethod(qApp, post, Qt::QueuedConnection);
    modDUtil::Wait(0);
    EXPECT_EQ(runs, 1);
    // The pending call queues whatever post holds when it runs, so DoEvents runs it once more and
    // the chain ends on an empty function.
    post = [] {};
    modDUtil::DoEvents();
}

TEST(Wait, TimersRunWhileWaitingAndTheWaitLastsItsTime)
{
    bool fired = false;
    // A 5 ms timer inside a 60 ms wait checks both that timers are dispatched during the wait and
    // that the wait does not return early.
    QTimer::singleShot(5, qApp, [&] { fired = true; });
    QElapsedTimer clock;
    clock.start();
    modDUtil::Wait(60);
    EXPECT_GE(clock.elapsed(), 60);
    EXPECT_TRUE(fired);
}

TEST(SelectAllText, SelectsTheWholeTextOrFailsForAControlWithoutText)
{
    QLineEdit edit(QStringLiteral("1234.5"));
    modDUtil::SelectAllText(&edit);
    EXPECT_EQ(edit.selectedText(), QStringLiteral("1234.5"));
    QLabel label(QStringLiteral("x"));
    try {
        // A QLabel has no text to select, so the plain version throws NoSuchProperty.
        modDUtil::SelectAllText(&label);
        ADD_FAILURE();
    } catch (const RuntimeError &e) {
        EXPECT_EQ(e.number(), ErrNo::NoSuchProperty);
    }
    // The safe variant returns quietly for that label and for a null pointer.
    modDUtil::SelectAllTextSafe(&label);
    modDUtil::SelectAllTextSafe(nullptr);
}

// The value boxes' filter: the box that gets the focus shows its whole text
// selected, typing replaces it, and the box left behind shows none.
class SelectFilter : public QObject {
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The cast relies on the filter being installed only on line edits. Returning false lets
        // the box still handle the event itself.
        modDUtil::SelectWhileFocused(static_cast<QLineEdit *>(watched), event);
        return false;
    }
};

TEST(SelectWhileFocused, OnlyTheFocusedBoxShowsItsTextSelected)
{
    QWidget window;
    auto *first = new QLineEdit(QStringLiteral("12.5"), &window);
    auto *second = new QLineEdit(QStringLiteral("300"), &window);
    second->move(0, 40);
    SelectFilter filter;
    first->installEventFilter(&filter);
    second->installEventFilter(&filter);
    window.show();
    window.activateWindow();
    // Focus events only flow in an active window, so the test waits for activation before moving
    // focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    first->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
    EXPECT_EQ(first->selectedText(), QStringLiteral("12.5"));
    // Tab focus as well as mouse focus must select, and the box losing focus must drop its
    // selection.
    second->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    EXPECT_FALSE(first->hasSelectedText());
    EXPECT_EQ(second->selectedText(), QStringLiteral("300"));
    QTest::keyClicks(second, QStringLiteral("7"));
    // The selection was the whole text, so one typed key replaces it.
    EXPECT_EQ(second->text(), QStringLiteral("7"));
}

TEST(ShowOptionSelected, SelectsWithoutSignalsAndShowsNoneForAnIndexWithoutOption)
{
    QWidget group;
    const QVector<QRadioButton *> options{new QRadioButton(&group), new QRadioButton(&group)};
    int toggles = 0;
    for (QRadioButton *option : options)
        QObject::connect(option, &QRadioButton::toggled, [&] { ++toggles; });
    modDUtil::ShowOptionSelected(options, 1);
    EXPECT_TRUE(options[1]->isChecked());
    // The selection is made with signals blocked, so no toggled handler ran.
    EXPECT_EQ(toggles, 0);
    // One index past the end and a negative one both throw SubscriptRange. Before failing, the
    // call unchecks every option, still without signals.
    for (int index : {2, -1}) {
        SCOPED_TRACE(index);
        try {
            modDUtil::ShowOptionSelected(options, index);
            ADD_FAILURE() << "no error";
        } catch (const RuntimeError &e) {
            EXPECT_EQ(e.number(), ErrNo::SubscriptRange);
        }
        EXPECT_FALSE(options[0]->isChecked());
        EXPECT_FALSE(options[1]->isChecked());
    }
    EXPECT_EQ(toggles, 0);
}

TEST(NewOptionGroup, ReportsTheIndexOfTheOptionThatBecomesSelected)
{
    QWidget group;
    QVector<int> chosen;
    const QVector<QRadioButton *> options = modDUtil::NewOptionGroup(&group, 3, [&](int i) { chosen.append(i); });
    ASSERT_EQ(options.size(), 3);
    EXPECT_FALSE(modDUtil::AnyOptionSelected(options));
    options[2]->click();
    // Selected by the program, and a click on the selected option again.
    options[0]->setChecked(true);
    options[0]->click();
    // Option 2's click reports 2, and the programmatic check of option 0 reports 0. Clicking the
    // already selected option 0 reports nothing more, because its state does not change.
    EXPECT_EQ(chosen, (QVector<int>{2, 0}));
    EXPECT_TRUE(modDUtil::AnyOptionSelected(options));
    EXPECT_FALSE(options[2]->isChecked());
}

TEST(CenterForm, CentresTheChildOverItsParentAndKeepsItOnTheScreen)
{
    QWidget parent;
    QWidget child;
    parent.setGeometry(100, 100, 400, 300);
    child.setGeometry(0, 0, 200, 100);
    modDUtil::CenterForm(&child, &parent);
    // The child's frame top-left is the parent's plus half of each size difference. For 400x300
    // and 200x100 without frames, that is an offset of (100, 100).
    EXPECT_EQ(child.frameGeometry().topLeft(), parent.frameGeometry().topLeft() + QPoint(
        (parent.frameGeometry().width() - child.frameGeometry().width()) / 2,
        (parent.frameGeometry().height() - child.frameGeometry().height()) / 2));

    const QRect screen = child.screen()->geometry();
    // With the parent near the bottom-right corner, centring would push the child off screen, so
    // it is clamped to the edges. Adding 1 is needed because QRect's right and bottom are
    // inclusive.
    parent.move(screen.width() - 50, screen.height() - 50);
    modDUtil::CenterForm(&child, &parent);
    EXPECT_EQ(child.frameGeometry().right() + 1, screen.width());
    EXPECT_EQ(child.frameGeometry().bottom() + 1, screen.height());
}

TEST(CenterForm, AMissingWindowIsReported)
{
    useLanguage(1);
    ScriptedPromptInstaller prompt;
    prompt->answerMsgBox(Mb::OK);
    QWidget child;
    // A null parent raises no exception out of CenterForm; it is reported through the prompt under
    // its own module name.
    modDUtil::CenterForm(&child, nullptr);
    ASSERT_EQ(prompt->calls().size(), 1);
    EXPECT_TRUE(prompt->calls()[0].text.startsWith(QStringLiteral("Error (424) in Module CenterForm:\r\n")));
}

// Esc presses the window's Cancel button from a control of the window, from
// the window itself, and from its frame in the main window, which has the
// focus while no control of the window has it; other keys stay where they
// are.
TEST(CancelByEsc, EscFromTheWindowItsControlsOrItsFramePressesCancel)
{
    QMdiArea area;
    auto *window = new QWidget;
    auto *box = new QLineEdit(window);
    auto *cancel = new QPushButton(window);
    CancelByEsc(*window, cancel);
    QMdiSubWindow *frame = area.addSubWindow(window);
    area.show();
    QSignalSpy pressed(cancel, &QPushButton::clicked);

    for (QWidget *target : std::initializer_list<QWidget *>{box, window, frame})
        QTest::keyClick(target, Qt::Key_Escape);
    // One Esc to each of the box, the window and the MDI frame gives three clicks.
    EXPECT_EQ(pressed.count(), 3);
    QTest::keyClick(box, Qt::Key_Return);
    // Return and a shifted Esc leave the count unchanged.
    QTest::keyClick(frame, Qt::Key_Escape, Qt::ShiftModifier);
    EXPECT_EQ(pressed.count(), 3);
}

} // namespace
