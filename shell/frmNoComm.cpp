/*
 * Shows connection instructions for the current port, node address and baud rate, with two
 * buttons. The go-online button leaves the dialog when communication is already on; otherwise it
 * hides the dialog and runs drive identification, restoring the online windows on success. The
 * settings button opens the communication settings dialog and then unloads this one. Either
 * handler reports a thrown std::exception by its own name through modDUtil::ShowError.
 */
#include "shell/frmNoComm.h"

#include "comm/clsRS232.h"
#include "comm/modParamSet.h"
#include "comm/windows/frmCommSettings.h"
#include "services/globals.h"
#include "services/modDUtil.h"
#include "services/modVBLM_RTR.h"
#include "shell/modMain.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

frmNoComm::frmNoComm(QWidget *parent) : ChildWindow(parent)
{
    setObjectName(QStringLiteral("frmNoComm"));
    Frame1 = new QGroupBox(this);
    lblMsg = new QLabel(Frame1);
    lblMsg->setMargin(6);
    auto *frameLayout = new QVBoxLayout(Frame1);
    frameLayout->addWidget(lblMsg);
    cmdGoOnline = new QPushButton(this);
    cmdOpenCommSettings = new QPushButton(this);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdGoOnline);
    buttons->addStretch();
    buttons->addWidget(cmdOpenCommSettings);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Frame1);
    layout->addLayout(buttons);
    connect(cmdGoOnline, &QPushButton::clicked, this, &frmNoComm::cmdGoOnline_Click);
    connect(cmdOpenCommSettings, &QPushButton::clicked, this, &frmNoComm::cmdOpenCommSettings_Click);
}

void frmNoComm::cmdGoOnline_Click()
{
    // A std::exception from the check, the identification or the restore reaches the handler
    // below; exceptions of other types are not caught here.
    try {
        // The user may have started communication from the toolbar meanwhile.
        if (gRS232 && gRS232->CommOn()) {
            Unload();
            return;
        }
        // Hidden, not closed: a failed identification shows this dialog again.
        Hide();
        // Only a successful identification restores the online windows; on failure nothing more
        // happens here.
        if (modMain::IdentifyDrive(true))
            modMain::RestoreOnlineWindows();
    } catch (const std::exception &) {
        modDUtil::ShowError(QStringLiteral("cmdGoOnline_Click"));
    }
}

void frmNoComm::cmdOpenCommSettings_Click()
{
    try {
        frmCommSettings::ShowDialog();
        // Unloads after the settings dialog returns, whatever the user chose there.
        Unload();
    } catch (const std::exception &) {
        modDUtil::ShowError(QStringLiteral("cmdOpenCommSettings_Click"));
    }
}

void frmNoComm::Form_Load()
{
    SetCaptions();
    FitToContents();
    CenterInMainWindow();
}

void frmNoComm::SetCaptions()
{
    setWindowTitle(modVBLM_RTR::GetText(TextId::NoCommunicationAchieved));
    cmdGoOnline->setText(modVBLM_RTR::GetText(TextId::DoneRunCommunication));
    cmdOpenCommSettings->setText(modVBLM_RTR::GetText(TextId::OpenCommSettings));
    // The message is built from the current gCommPort, gNodeAdr and gBaudrate, so it is only as
    // current as the last SetCaptions call. Its last line shows the code BaudToCode gives for
    // gBaudrate, followed by the rate itself in parentheses.
    lblMsg->setText(modVBLM_RTR::GetText(TextId::PleaseConnectKestelProperlyTo) + QLatin1Char('\n')
                    + modVBLM_RTR::GetText(TextId::COMPortLead) + QString::number(gCommPort) + modVBLM_RTR::GetText(TextId::PowerOnAndSet)
                    + QLatin1Char('\n')
                    + modVBLM_RTR::GetText(TextId::P200) + QString::number(gNodeAdr) + modVBLM_RTR::GetText(TextId::NodeAddressAnd)
                    + QLatin1Char('\n')
                    + modVBLM_RTR::GetText(TextId::P201) + QString::number(modParamSet::BaudToCode(gBaudrate)) + QStringLiteral(" (")
                    + QString::number(gBaudrate) + QStringLiteral(" Baud)"));
}
