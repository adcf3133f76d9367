/*
 * A language chooser that can only be left by choosing: Escape and window close do nothing, and OK
 * or a double-click accepts only when a row is selected, otherwise it beeps. AskForLanguage builds
 * one, fills it with the names, centres it on the primary screen and runs it through the prompt
 * service, turning the selected row into the caller's 1-based number.
 */
#include "shell/frmVBLM_RTS.h"

#include "services/modDUtil.h"
#include "services/PromptService.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

frmVBLM_RTS::frmVBLM_RTS(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmVBLM_RTS"));
    setWindowTitle(QString());

    lbl = new QLabel(QStringLiteral("Please Select a Language"), this);
    lbl->setObjectName(QStringLiteral("lbl"));
    lstLanguages = new QListWidget(this);
    lstLanguages->setObjectName(QStringLiteral("lstLanguages"));
    lstLanguages->setSelectionMode(QAbstractItemView::SingleSelection);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    // Enter presses OK, also from the list.
    cmdOK->setDefault(true);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lbl);
    layout->addWidget(lstLanguages);
    layout->addWidget(cmdOK, 0, Qt::AlignHCenter);
    // The fixed-size constraint makes the dialog take the layout's size hint, so the list's width
    // follows its items and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(lstLanguages, &QListWidget::itemDoubleClicked, this, [this] { cmdOK_Click(); });
    // Enter on the language the list points at chooses it; the Enter then
    // reaches OK.
    connect(lstLanguages, &QListWidget::itemActivated, this, [](QListWidgetItem *item) { item->setSelected(true); });
}

int frmVBLM_RTS::SelectedIndex() const
{
    const QList<QListWidgetItem *> selected = lstLanguages->selectedItems();
    // With single selection the first selected item is the only one; no selection gives -1.
    return selected.isEmpty() ? -1 : lstLanguages->row(selected.first());
}

void frmVBLM_RTS::reject()
{
}

void frmVBLM_RTS::closeEvent(QCloseEvent *event)
{
    event->ignore();
}

void frmVBLM_RTS::cmdOK_Click()
{
    // Any exception from accepting is reported under this handler's name, and the dialog stays
    // open.
    try {
        if (SelectedIndex() < 0)
            Prompt::Beep();
        else
            accept();
    } catch (...) {
        modDUtil::ShowError(QStringLiteral("cmdOK_Click"));
    }
}

int32_t frmVBLM_RTS::AskForLanguage(const QStringList &names)
{
    frmVBLM_RTS dialog;
    dialog.lstLanguages->addItems(names);
    dialog.adjustSize();
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        // The dialog is centred on the whole screen, not its work area: 1920 pixels wide and a
        // 300-pixel dialog gives x = 810.
        dialog.move((area.width() - dialog.width()) / 2, (area.height() - dialog.height()) / 2);
    }
    // The user closes it only with a language chosen; the program's end (a
    // signal) closes it without one.
    if (PromptService::instance().ExecDialog(dialog) != QDialog::Accepted)
        return 0;
    // Row 0 gives 1, so 0 stays free to mean that no language was chosen.
    return dialog.SelectedIndex() + 1;
}
