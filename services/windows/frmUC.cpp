/*
 * Builds a modal notice with a warning icon and a single centred default button that accepts the
 * dialog. The constructor sets the captions through SetCaptions, fixes a least width and fits the
 * size. It then centres the notice over the main frame when one exists, and beeps once.
 */
#include "services/windows/frmUC.h"

#include "services/modDUtil.h"
#include "services/modVBLM_RTR.h"
#include "services/PromptService.h"
#include "services/windows/MainFrame.h"
#include "services/windows/WindowHelpers.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

frmUC::frmUC(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmUC"));
    setModal(true);
    // Drops the context-help button from the title bar, since the notice has no help for it to
    // show.
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    Image1 = new QLabel(this);
    Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(48, 48));
    Image1->setAlignment(Qt::AlignCenter);
    Command1 = new QPushButton(this);
    Command1->setDefault(true);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Image1);
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(Command1);
    row->addStretch();
    layout->addLayout(row);
    connect(Command1, &QPushButton::clicked, this, &QDialog::accept);

    // The captions are set before adjustSize, so the size fits the translated title and button
    // text. The centring after that uses the final size.
    SetCaptions();
    setMinimumWidth(260);
    adjustSize();
    if (MainFrame *main = MainFrame::instance())
        modDUtil::CenterForm(this, main->Window());
    PromptService::instance().Beep();
}

void frmUC::SetCaptions()
{
    setWindowTitle(modVBLM_RTR::GetText(TextId::UnderConstruction));
    Command1->setText(modVBLM_RTR::GetText(TextId::OK));
}
