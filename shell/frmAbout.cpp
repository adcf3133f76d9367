/*
 * Shows the program's picture above a row with the version and rights texts on the left and an OK
 * button at the bottom right, and OK unloads the window. Form_Load sets the translated captions,
 * sizes the window to its contents and centers it in the main window.
 */
#include "shell/frmAbout.h"

#include "services/modVBLM_RTR.h"
#include "services/windows/ProgramPicture.h"
#include "shell/modMain.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

frmAbout::frmAbout(QWidget *parent) : ChildWindow(parent)
{
    setObjectName(QStringLiteral("frmAbout"));
    auto *picture = new QLabel(this);
    picture->setPixmap(ProgramPicture());
    lblRights = new QLabel(RightsNotice(), this);
    lblVersion = new QLabel(QStringLiteral("Version ") + modMain::VersionBuildText(), this);
    cmdOK = new QPushButton(this);
    cmdOK->setDefault(true);
    auto *row = new QHBoxLayout;
    auto *texts = new QVBoxLayout;
    texts->addWidget(lblVersion);
    texts->addWidget(lblRights);
    row->addLayout(texts);
    row->addStretch();
    row->addWidget(cmdOK, 0, Qt::AlignBottom);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(picture);
    layout->addLayout(row);
    connect(cmdOK, &QPushButton::clicked, this, [this] { Unload(); });
}

void frmAbout::Form_Load()
{
    SetCaptions();
    FitToContents();
    CenterInMainWindow();
    // This runs after SetCaptions, so the title shown after load is the lead text plus the
    // application's display name, not the title SetCaptions set.
    setWindowTitle(modVBLM_RTR::GetText(TextId::AboutLead) + QGuiApplication::applicationDisplayName());
}

void frmAbout::SetCaptions()
{
    setWindowTitle(modVBLM_RTR::GetText(TextId::AboutCorvane));
    cmdOK->setText(modVBLM_RTR::GetText(TextId::OK));
}
