#pragma once

#include <QDialog>
#include <QStringList>
#include <cstdint>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

// The language selection window: a list of the languages and an OK button.
// It has no caption and no other way out than choosing a language and
// pressing OK (or double-clicking the language). Its texts are English in
// every language: the language is not known yet when it opens.
class frmVBLM_RTS : public QDialog {
    Q_OBJECT

public:
    explicit frmVBLM_RTS(QWidget *parent = nullptr);

    // The list position of the chosen language, -1 while none is selected.
    int SelectedIndex() const;

    // Asks the user for one of names, centred on the screen, until one is
    // chosen; its 1-based position, 0 when the program's end closed the
    // question. The text lookup's language dialog.
    static int32_t AskForLanguage(const QStringList &names);

    QLabel *lbl;
    QListWidget *lstLanguages;
    QPushButton *cmdOK;

public slots:
    // Escape and the window manager's close request are refused.
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void cmdOK_Click();
};
