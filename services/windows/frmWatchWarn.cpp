/*
 * Builds a modal warning with a wrapped message, a don't-show-again box and OK/Cancel buttons,
 * centred over the main frame. Only OK stores the box's state in gNoWatchWarn and sets fReturn.
 * showEvent clears fReturn on every opening, so a caller reads fReturn after the dialog closes to
 * learn whether the user confirmed.
 */
#include "services/windows/frmWatchWarn.h"

#include "services/globals.h"
#include "services/modDUtil.h"
#include "services/modVBLM_RTR.h"
#include "services/windows/MainFrame.h"
#include "services/windows/OkCancelButtons.h"
#include "services/windows/WindowHelpers.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

frmWatchWarn::frmWatchWarn(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmWatchWarn"));
    setModal(true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    lblMsg = new QLabel(this);
    lblMsg->setWordWrap(true);
    lblMsg->setMinimumWidth(360);
    chkNoShowAgain = new QCheckBox(this);
    // OK is wired to cmdOK_Click, so only that path writes fReturn and gNoWatchWarn. Leaving by
    // Cancel or Escape keeps both as they were after showEvent.
    QDialogButtonBox *buttons = AddOkCancelButtons(*this, cmdOK, cmdCancel, [this] { cmdOK_Click(); });
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblMsg);
    layout->addWidget(chkNoShowAgain);
    layout->addWidget(buttons);

    SetCaptions();
    adjustSize();
    if (MainFrame *main = MainFrame::instance())
        modDUtil::CenterForm(this, main->Window());
}

void frmWatchWarn::SetCaptions()
{
    setWindowTitle(modVBLM_RTR::GetText(TextId::Attention));
    lblMsg->setText(modVBLM_RTR::GetText(TextId::TheWatchFunctionHasHighCommunication));
    chkNoShowAgain->setText(modVBLM_RTR::GetText(TextId::DontShowThisMessageAgain));
    cmdOK->setText(modVBLM_RTR::GetText(TextId::Ok));
    cmdCancel->setText(modVBLM_RTR::GetText(TextId::Cancel));
}

void frmWatchWarn::showEvent(QShowEvent *event)
{
    // Reset before each showing, so an OK from an earlier showing of a reused dialog does not
    // count again.
    fReturn = false;
    QDialog::showEvent(event);
}

void frmWatchWarn::cmdOK_Click()
{
    gNoWatchWarn = chkNoShowAgain->isChecked();
    fReturn = true;
    accept();
}
