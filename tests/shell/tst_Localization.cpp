/*
 * Tests how the program chooses its language and what follows from the choice. The language comes
 * from a /L switch on the command line, from the VBLM_Language key of Corvane.ini, or from the
 * language dialog. The choice is made at the first text lookup and only once per run. Other tests
 * drive the dialog through a ScriptedPrompt, end the program with SIGTERM while it asks, and retry
 * after a failure while choosing. They also check that a change reapplies the texts of every
 * loaded window, that a text method guards against reentry and that Qt's message box buttons
 * follow the language.
 */
#include "platform/PrivateProfile.h"
#include "platform/RuntimeError.h"
#include "platform/TermSignal.h"
#include "services/globals.h"
#include "services/modVBLM_RTR.h"
#include "services/TextWindow.h"
#include "shell/frmVBLM_RTS.h"
#include "shell/modMain.h"
#include "shell/QtPromptService.h"

#include "support/ProgramState.h"
#include "support/ScriptedPrompt.h"
#include "support/TestLanguage.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <csignal>
#include <memory>

namespace {

QString settingsFile()
{
    return PrivateProfile::FilePath(QStringLiteral("Corvane.ini"));
}

int64_t storedLanguage()
{
    // Reads the stored language; 0 when the key or the file is missing.
    return PrivateProfile::GetInt(QStringLiteral("General Settings"), QStringLiteral("VBLM_Language"), 0, settingsFile());
}

// The user's part in the language dialog: pick the row and press OK.
ScriptedPrompt::DialogScript choose(int row)
{
    // The row is set and OK is clicked with the mouse; row 0 is English and row 1 German.
    return [row](QDialog &dialog) {
        auto &d = dynamic_cast<frmVBLM_RTS &>(dialog);
        d.lstLanguages->setCurrentRow(row);
        QTest::mouseClick(d.cmdOK, Qt::LeftButton);
    };
}

class Localization : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Resets the program, points gIniFile at Corvane.ini, removes the settings file and
        // installs the real language dialog; tests that need a fresh start call it again.
        resetProgramState();
        gIniFile = QStringLiteral("Corvane.ini");
        QFile::remove(settingsFile());
        modVBLM_RTR::SetLanguageDialog(&frmVBLM_RTS::AskForLanguage);
    }
    void TearDown() override
    {
        QFile::remove(settingsFile());
        // English is restored for the tests that follow.
        useLanguage(1);
    }

    void storeLanguage(int64_t value)
    {
        PrivateProfile::WriteString(QStringLiteral("General Settings"), QStringLiteral("VBLM_Language"),
                                    QString::number(value), settingsFile());
    }
};

struct ChoiceCase {
    const char *commandLine;
    int64_t stored;         // -99: no settings file
    int dialogRow;          // -1: no dialog expected
    int language;
    int64_t storedAfter;
};

TEST_F(Localization, TheLanguageComesFromTheSwitchTheSettingsFileOrTheDialog)
{
    // A switch takes effect without writing the key. With no switch, a stored number of the list
    // is used. Otherwise the dialog asks and its row is stored as row + 1, so row 1 stores 2. An
    // unknown switch and a stored 0, -1 or 7 all make the dialog ask.
    const ChoiceCase cases[] = {
        {"-x /l=deutsch", 1, -1, 2, 1},          // the switch wins and leaves the key alone
        {"/L=Deutsch /L=English", -99, -1, 2, 0}, // the later language of the list wins
        {"/L=English", 2, -1, 1, 2},
        {"", 2, -1, 2, 2},
        {"", 1, -1, 1, 1},
        {"", -99, 1, 2, 2},                       // first start: the dialog asks
        {"/L=Francais", -99, 0, 1, 1},
        {"", 0, 0, 1, 1},
        {"", 7, 1, 2, 2},                         // a stored number outside the list asks again
        {"", -1, 0, 1, 1},
    };
    for (const ChoiceCase &c : cases) {
        // The fixture ran SetUp once for the whole test, so each case repeats it to start clean.
        SetUp();
        if (c.stored != -99)
            storeLanguage(c.stored);
        modVBLM_RTR::SetCommandLine(QString::fromLatin1(c.commandLine));
        ScriptedPromptInstaller prompt;
        if (c.dialogRow >= 0)
            prompt->answerDialog(choose(c.dialogRow));
        // This first lookup makes the choice.
        const QString text = modVBLM_RTR::GetText(TextId::ErrorReportHead);
        EXPECT_EQ(gLanguage, c.language) << c.commandLine << " / " << c.stored;
        EXPECT_EQ(text, c.language == 2 ? QStringLiteral("Fehler (") : QStringLiteral("Error (")) << c.commandLine;
        EXPECT_EQ(storedLanguage(), c.storedAfter) << c.commandLine << " / " << c.stored;
        EXPECT_EQ(prompt->calls(ScriptedPrompt::Kind::Dialog).size(), c.dialogRow >= 0 ? 1 : 0);
        // The choice is made once per run.
        modVBLM_RTR::GetText(TextId::InModule);
        // The second lookup must not have opened the dialog again.
        EXPECT_EQ(prompt->calls(ScriptedPrompt::Kind::Dialog).size(), c.dialogRow >= 0 ? 1 : 0);
    }
}

TEST_F(Localization, TheDialogOnlyClosesWithALanguageChosen)
{
    modVBLM_RTR::SetCommandLine(QString());
    ScriptedPromptInstaller prompt;
    prompt->answerDialog([](QDialog &dialog) {
        auto &d = dynamic_cast<frmVBLM_RTS &>(dialog);
        EXPECT_TRUE(d.windowTitle().isEmpty());
        EXPECT_EQ(d.lbl->text(), QStringLiteral("Please Select a Language"));
        ASSERT_EQ(d.lstLanguages->count(), 2);
        EXPECT_EQ(d.lstLanguages->item(0)->text(), QStringLiteral("English"));
        EXPECT_EQ(d.lstLanguages->item(1)->text(), QStringLiteral("Deutsch"));
        // Clicking OK with nothing chosen, pressing Escape and closing the window all leave the
        // dialog open; only the double-click on German closes it and chooses language 2.
        QTest::mouseClick(d.cmdOK, Qt::LeftButton);
        QTest::keyClick(&d, Qt::Key_Escape);
        d.close();
        EXPECT_TRUE(d.isVisible());
        const QPoint german = d.lstLanguages->visualItemRect(d.lstLanguages->item(1)).center();
        QTest::mousePress(d.lstLanguages->viewport(), Qt::LeftButton, {}, german);
        QTest::mouseRelease(d.lstLanguages->viewport(), Qt::LeftButton, {}, german);
        QTest::mouseDClick(d.lstLanguages->viewport(), Qt::LeftButton, {}, german);
        EXPECT_FALSE(d.isVisible());
    });
    modVBLM_RTR::GetText(TextId::ErrorReportHead);
    // Over the three refused attempts exactly one beep is expected, and no wait cursor may be left
    // on.
    EXPECT_EQ(prompt->beeps(), 1);
    EXPECT_EQ(gLanguage, 2);
    EXPECT_FALSE(prompt->waitCursor());
}

// Enter presses OK: from the list on the language it points at, which it
// chooses; with OK focused once a language is chosen.
TEST_F(Localization, EnterInTheDialogPressesOk)
{
    modVBLM_RTR::SetCommandLine(QString());
    {
        ScriptedPromptInstaller prompt;
        prompt->answerDialog([](QDialog &dialog) {
            auto &d = dynamic_cast<frmVBLM_RTS &>(dialog);
            // NoUpdate makes German the current row without selecting it, so Enter in the list has
            // to choose the row it points at.
            d.lstLanguages->selectionModel()->setCurrentIndex(d.lstLanguages->model()->index(1, 0),
                                                              QItemSelectionModel::NoUpdate);
            d.lstLanguages->setFocus();
            QTest::keyClick(d.lstLanguages, Qt::Key_Return);
            EXPECT_FALSE(d.isVisible());
        });
        modVBLM_RTR::GetText(TextId::ErrorReportHead);
        EXPECT_EQ(gLanguage, 2);
        EXPECT_EQ(storedLanguage(), 2);
        EXPECT_EQ(prompt->beeps(), 0);
    }
    // A fresh start, so the dialog asks again.
    SetUp();
    ScriptedPromptInstaller prompt;
    prompt->answerDialog([](QDialog &dialog) {
        auto &d = dynamic_cast<frmVBLM_RTS &>(dialog);
        d.cmdOK->setFocus();
        // Enter on OK with no language chosen beeps and keeps the dialog open; keypad Enter after
        // choosing English closes it.
        QTest::keyClick(d.cmdOK, Qt::Key_Return);
        EXPECT_TRUE(d.isVisible()) << "closed without a language";
        d.lstLanguages->setCurrentRow(0);
        d.cmdOK->setFocus();
        QTest::keyClick(d.cmdOK, Qt::Key_Enter, Qt::KeypadModifier);
        EXPECT_FALSE(d.isVisible());
    });
    modVBLM_RTR::GetText(TextId::ErrorReportHead);
    EXPECT_EQ(gLanguage, 1);
    EXPECT_EQ(storedLanguage(), 1);
    EXPECT_EQ(prompt->beeps(), 1);
}

// The session ends (SIGTERM) while the first start asks for the language:
// the program ends, and nobody chose a language (one pointed at is not
// chosen until OK), so none is stored and the next start asks again.
TEST_F(Localization, AProgramEndedAtTheLanguageQuestionStoresNoLanguage)
{
    modVBLM_RTR::SetCommandLine(QString());
    // The real prompt service shows the dialog modally, so the timer below fires inside the
    // dialog's event loop.
    PromptService::install(std::make_unique<QtPromptService>());
    TermSignal termSignal;
    // SIGTERM reaches the program through TermSignal and ends the session through SessionEnd.
    QObject::connect(&termSignal, &TermSignal::Received, qApp, &modMain::SessionEnd);
    // As at the start, before the settings are read.
    gStarting = true;
    bool asked = false;
    QTimer::singleShot(0, [&asked] {
        auto *dialog = qobject_cast<frmVBLM_RTS *>(QApplication::activeModalWidget());
        asked = dialog != nullptr;
        // German is only selected, never confirmed with OK, so it does not count as chosen.
        if (dialog != nullptr)
            dialog->lstLanguages->item(1)->setSelected(true);
        ::raise(SIGTERM);
    });
    modVBLM_RTR::GetText(TextId::ErrorReportHead);
    EXPECT_TRUE(asked);
    EXPECT_TRUE(gTerminating);
    // No language was stored, and the settings file was not even created.
    EXPECT_EQ(storedLanguage(), 0);
    EXPECT_FALSE(QFile::exists(settingsFile()));
    PromptService::install(nullptr);
    // A SIGTERM ends every event loop; the test's own go on once a main loop
    // has run and ended.
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    QCoreApplication::exec();
}

TEST_F(Localization, AFailureWhileChoosingOffersRetry)
{
    modVBLM_RTR::SetCommandLine(QString());
    ScriptedPromptInstaller prompt;
    // The first dialog fails with Out of memory; the error box is answered Retry, and the second
    // dialog chooses German.
    prompt->answerDialog([](QDialog &dialog) {
        dialog.hide();
        throw RuntimeError(ErrNo::OutOfMemory, QStringLiteral("Out of memory"));
    });
    prompt->answerMsgBox(Mb::Retry);
    prompt->answerDialog(choose(1));
    EXPECT_EQ(modVBLM_RTR::GetText(TextId::ErrorReportHead), QStringLiteral("Fehler ("));
    const auto boxes = prompt->calls(ScriptedPrompt::Kind::MsgBox);
    ASSERT_EQ(boxes.size(), 1);
    // The box shows the error text followed by its number as (Code7), is titled VBLM_RTString()
    // and offers Abort, Retry and Ignore with an exclamation icon.
    EXPECT_EQ(boxes[0].text, QStringLiteral("Out of memory(Code7)"));
    EXPECT_EQ(boxes[0].title, QStringLiteral("VBLM_RTString()"));
    EXPECT_EQ(boxes[0].buttons, Mb::AbortRetryIgnore | Mb::Exclamation);
}

// A window whose one text is text 1200.
class CaptionWindow : public QLabel, public TextWindow {
public:
    // The constructor applies the texts once, so applied starts at 1.
    CaptionWindow() { SetCaptions(); }
    int applied = 0;
    // during runs inside SetCaptions, so a test can reenter the apply or make it fail partway.
    std::function<void()> during;

protected:
    void SetCaptions() override
    {
        ++applied;
        setText(modVBLM_RTR::GetText(TextId::ErrorReportHead));
        if (during)
            during();
    }
};

TEST_F(Localization, ALanguageChangeReappliesTheTextsOfEveryLoadedWindow)
{
    modVBLM_RTR::SetCommandLine(QStringLiteral("/L=English"));
    ScriptedPromptInstaller prompt;
    CaptionWindow shown;
    CaptionWindow hidden;
    shown.show();
    EXPECT_EQ(shown.text(), QStringLiteral("Error ("));
    {
        // A window destroyed at the end of its scope leaves the list of loaded windows, which then
        // holds the other two.
        CaptionWindow unloaded;
    }
    EXPECT_EQ(TextWindow::loadedWindows().size(), 2);

    // The change asks the user even though the switch named a language.
    prompt->answerDialog(choose(1));
    modVBLM_RTR::ChangeLanguage();
    EXPECT_EQ(shown.text(), QStringLiteral("Fehler ("));
    // The hidden window is reapplied as well as the shown one.
    EXPECT_EQ(hidden.text(), QStringLiteral("Fehler ("));
    EXPECT_EQ(storedLanguage(), 2);
}

TEST_F(Localization, ATextMethodIsNotReenteredWhileItRuns)
{
    useLanguage(1);
    CaptionWindow window;
    // The constructor's apply is cleared, so only the calls below are counted.
    window.applied = 0;
    // The inner call made while the apply runs is ignored, so applied stays at 1.
    window.during = [&] { window.lblVBLMTrigger_Change(); };
    window.lblVBLMTrigger_Change();
    EXPECT_EQ(window.applied, 1);
    // A throw from inside the apply passes out of the call and releases the guard: the next call
    // applies again, giving 1 + 1 + 1 = 3.
    window.during = [] { throw RuntimeError(ErrNo::InvalidCall, QStringLiteral("x")); };
    EXPECT_THROW(window.lblVBLMTrigger_Change(), RuntimeError);
    window.during = nullptr;
    window.lblVBLMTrigger_Change();
    EXPECT_EQ(window.applied, 3);
}

// The texts of the buttons of a Yes/No question as the production prompt
// service shows it, in their order; the box is answered No.
QStringList questionButtons()
{
    QStringList texts;
    // The timer fires inside the box's modal loop; it strips the ampersands from the button texts
    // and clicks No.
    QTimer::singleShot(0, [&texts] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        for (QAbstractButton *button : box->buttons())
            texts.append(button->text().remove(QLatin1Char('&')));
        box->button(QMessageBox::No)->click();
    });
    QtPromptService prompt;
    EXPECT_EQ(prompt.MsgBox(QStringLiteral("?"), Mb::YesNo | Mb::Question, QString()), Mb::No);
    // The texts are sorted, so the checks do not depend on the order in which the box lays out its
    // buttons.
    texts.sort();
    return texts;
}

// Qt's own texts follow the language the user chooses, in both directions.
TEST_F(Localization, QuestionsAnswerInTheProgramsLanguage)
{
    modVBLM_RTR::SetCommandLine(QStringLiteral("/L=English"));
    ScriptedPromptInstaller prompt;
    modVBLM_RTR::GetText(TextId::ErrorReportHead);
    EXPECT_EQ(questionButtons(), QStringList({QStringLiteral("No"), QStringLiteral("Yes")}));

    prompt->answerDialog(choose(1));
    // LanguageChanged asks the dialog again; choosing German and then English switches Qt's button
    // texts both ways.
    modMain::LanguageChanged();
    EXPECT_EQ(questionButtons(), QStringList({QStringLiteral("Ja"), QStringLiteral("Nein")}));

    prompt->answerDialog(choose(0));
    modMain::LanguageChanged();
    EXPECT_EQ(questionButtons(), QStringList({QStringLiteral("No"), QStringLiteral("Yes")}));
}

TEST_F(Localization, LanguagesAreEnglishThenGerman)
{
    QStringList names;
    int32_t offset = 0;
    EXPECT_EQ(modVBLM_RTR::GetLanguages(names, offset), 2);
    EXPECT_EQ(names, QStringList({QStringLiteral("English"), QStringLiteral("Deutsch")}));
    // The German offset is 2640, the same value as GermanOffset in the string table test.
    EXPECT_EQ(offset, 2640);
}

} // namespace
