#include "shell/QtPromptService.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

struct BoxCase {
    int flags;
    // What the user does to the open box.
    std::function<void(QMessageBox &)> act;
    int answer;
};

void click(QMessageBox &box, QMessageBox::StandardButton b)
{
    ASSERT_NE(box.button(b), nullptr);
    box.button(b)->click();
}

// Once the modal dialog opens, act does to it what the user does; a dialog
// still open after that is ended without an answer. acted: it opened.
template <class Dialog>
void actOnceOpen(const std::function<void(Dialog &)> &act, bool &acted)
{
    acted = false;
    QTimer::singleShot(0, [act, &acted] {
        auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        acted = true;
        act(*dialog);
        if (dialog->isVisible())
            dialog->done(0);
    });
}

TEST(QtPromptService, MessageBoxButtonsAndAnswersKeepTheirNumbers)
{
    const BoxCase cases[] = {
        {Mb::OKOnly, [](QMessageBox &b) { QTest::keyClick(&b, Qt::Key_Escape); }, Mb::OK},
        {Mb::OKCancel | Mb::Exclamation, [](QMessageBox &b) { click(b, QMessageBox::Cancel); }, Mb::Cancel},
        {Mb::OKCancel, [](QMessageBox &b) { QTest::keyClick(&b, Qt::Key_Escape); }, Mb::Cancel},
        {Mb::AbortRetryIgnore, [](QMessageBox &b) { click(b, QMessageBox::Retry); }, Mb::Retry},
        {Mb::YesNoCancel | Mb::DefaultButton2, [](QMessageBox &b) { QTest::keyClick(&b, Qt::Key_Return); }, Mb::No},
        {Mb::YesNo | Mb::Question, [](QMessageBox &b) { click(b, QMessageBox::Yes); }, Mb::Yes},
        {Mb::RetryCancel, [](QMessageBox &b) { click(b, QMessageBox::Cancel); }, Mb::Cancel},
        // A question whose Yes would move the motor: Enter, Esc and a close
        // all answer No.
        {Mb::YesNo | Mb::DefaultButton2, [](QMessageBox &b) { QTest::keyClick(&b, Qt::Key_Return); }, Mb::No},
        {Mb::YesNo | Mb::DefaultButton2, [](QMessageBox &b) { QTest::keyClick(&b, Qt::Key_Escape); }, Mb::No},
        {Mb::YesNo, [](QMessageBox &b) { b.close(); }, Mb::No},
        // A box closed without a button: Cancel where it has one, never its first button.
        {Mb::YesNoCancel, [](QMessageBox &b) { b.close(); }, Mb::Cancel},
        {Mb::OKCancel, [](QMessageBox &b) { b.close(); }, Mb::Cancel},
        // Abort, Retry, Ignore takes neither Esc nor a close: only a choice.
        {Mb::AbortRetryIgnore,
         [](QMessageBox &b) {
             QTest::keyClick(&b, Qt::Key_Escape);
             b.close();
             EXPECT_TRUE(b.isVisible());
             click(b, QMessageBox::Retry);
         },
         Mb::Retry},
        // Ended under the user's hands (the program quitting): the answer that does least.
        {Mb::YesNo, [](QMessageBox &b) { b.done(0); }, Mb::No},
        {Mb::AbortRetryIgnore, [](QMessageBox &b) { b.done(0); }, Mb::Ignore},
    };
    QtPromptService prompt;
    for (const BoxCase &c : cases) {
        bool acted = false;
        actOnceOpen(c.act, acted);
        EXPECT_EQ(prompt.MsgBox(QStringLiteral("text"), c.flags, QStringLiteral("title")), c.answer) << c.flags;
        EXPECT_TRUE(acted) << c.flags;
    }
}

// The input box's Cancel, Escape and close give the empty answer callers
// take for a cancel; OK gives the text as it stands, the default included.
TEST(QtPromptService, InputBoxCancelAndEscapeGiveTheEmptyAnswer)
{
    const struct {
        const char *what;
        std::function<void(QInputDialog &)> act;
        QString answer;
    } cases[] = {
        {"Cancel", [](QInputDialog &d) { d.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Cancel)->click(); },
         QString()},
        {"Escape", [](QInputDialog &d) { QTest::keyClick(d.findChild<QLineEdit *>(), Qt::Key_Escape); }, QString()},
        {"close", [](QInputDialog &d) { d.close(); }, QString()},
        {"OK", [](QInputDialog &d) { d.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click(); },
         QStringLiteral("0")},
        {"typed, Enter",
         [](QInputDialog &d) {
             QLineEdit *box = d.findChild<QLineEdit *>();
             box->selectAll();
             QTest::keyClicks(box, QStringLiteral("32"));
             QTest::keyClick(box, Qt::Key_Return);
         },
         QStringLiteral("32")},
    };
    QtPromptService prompt;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        bool acted = false;
        actOnceOpen(c.act, acted);
        const QString answer = prompt.InputBox(QStringLiteral("prompt"), QStringLiteral("title"), QStringLiteral("0"));
        EXPECT_EQ(answer, c.answer);
        EXPECT_TRUE(acted);
    }
}

// The printout always holds the whole list: the dialog offers printer and
// copies, but no page range and no selection.
TEST(QtPromptService, PrinterDialogCarriesItsTitleWithoutPageChoices)
{
    QtPromptService prompt;
    QPrinter printer;
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        seen = true;
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Printer Setup"));
        EXPECT_FALSE(dialog->testOption(QAbstractPrintDialog::PrintPageRange));
        EXPECT_FALSE(dialog->testOption(QAbstractPrintDialog::PrintSelection));
        EXPECT_FALSE(dialog->testOption(QAbstractPrintDialog::PrintCurrentPage));
        dialog->reject();
    });
    EXPECT_FALSE(prompt.PrintDialog(&printer, QStringLiteral("Printer Setup")));
    EXPECT_TRUE(seen);
}

} // namespace
