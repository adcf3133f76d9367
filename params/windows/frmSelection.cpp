/*
 * A modal list chooser. OK, Enter or a double click copies the current entry's Qt::UserRole data
 * into iReturn and accepts the dialog, while Cancel sets iReturn to 0.
 */
#include "params/windows/frmSelection.h"

#include "services/modVBLM_RTR.h"
#include "services/windows/OkCancelButtons.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

frmSelection::frmSelection(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSelection"));
    setModal(true);
    fraCfgOpt = new QGroupBox(this);
    lstSelections = new QListWidget(fraCfgOpt);
    auto *frameLayout = new QVBoxLayout(fraCfgOpt);
    frameLayout->addWidget(lstSelections);
    QDialogButtonBox *buttons = AddOkCancelButtons(*this, cmdOK, cmdCancel, [this] { cmdOK_Click(); });
    // A chooser opened again would otherwise still hold the earlier choice, so Cancel resets it.
    connect(cmdCancel, &QPushButton::clicked, this, [this] { iReturn = 0; });
    // Enter and a double click in the list choose like OK.
    connect(lstSelections, &QListWidget::itemActivated, this, [this] { cmdOK_Click(); });
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(fraCfgOpt);
    layout->addWidget(buttons);
    resize(360, 320);
    SetCaptions();
}

void frmSelection::SetCaptions()
{
    setWindowTitle(modVBLM_RTR::GetText(TextId::SelectConfigurationOption));
    cmdOK->setText(modVBLM_RTR::GetText(TextId::OK));
    cmdCancel->setText(modVBLM_RTR::GetText(TextId::Cancel));
    fraCfgOpt->setTitle(modVBLM_RTR::GetText(TextId::ConfigurationOptions));
}

void frmSelection::cmdOK_Click()
{
    // With no current entry, iReturn keeps its previous value, yet the dialog is still accepted.
    if (const QListWidgetItem *item = lstSelections->currentItem())
        iReturn = static_cast<int16_t>(item->data(Qt::UserRole).toInt());
    accept();
}
