#include "shell/frmNoComm.h"

#include "comm/modParamSet.h"
#include "shell/globals.h"
#include "shell/modVBLM_RTR.h"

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
}

void frmNoComm::Form_Load()
{
    SetCaptions();
    FitToContents();
    CenterInMainWindow();
}

void frmNoComm::SetCaptions()
{
    setWindowTitle(modVBLM_RTR::GetText(650));
    cmdGoOnline->setText(modVBLM_RTR::GetText(652));
    cmdOpenCommSettings->setText(modVBLM_RTR::GetText(656));
    lblMsg->setText(modVBLM_RTR::GetText(658) + QLatin1Char('\n')
                    + modVBLM_RTR::GetText(660) + QString::number(gCommPort) + modVBLM_RTR::GetText(662)
                    + QLatin1Char('\n')
                    + modVBLM_RTR::GetText(664) + QString::number(gNodeAdr) + modVBLM_RTR::GetText(666)
                    + QLatin1Char('\n')
                    + modVBLM_RTR::GetText(668) + QString::number(modParamSet::BaudToCode(gBaudrate)) + QStringLiteral(" (")
                    + QString::number(gBaudrate) + QStringLiteral(" Baud)"));
}
