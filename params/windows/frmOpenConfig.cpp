/*
 * Shows the titles of the windows registered in gConfigWindows and opens the chosen one with
 * DoConfig(-1). Each list entry stores its 1-based position in the key list, and the click
 * resolves it against a fresh Keys() call, so the list must be refilled whenever the registry
 * order changes. There is only one chooser, reached through instance(). Closing it only hides it,
 * unless Unload or program termination is under way.
 */
#include "params/windows/frmOpenConfig.h"

#include "params/windows/ConfigWindow.h"
#include "params/windows/modWinUtil.h"
#include "services/globals.h"
#include "services/modDUtil.h"
#include "services/modVBLM_RTR.h"
#include "services/windows/MainFrame.h"
#include "services/windows/OkCancelButtons.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

frmOpenConfig *frmOpenConfig::instance()
{
    // The guarded pointer becomes null if the widget is destroyed, and IsUnloaded catches a window
    // that was unloaded but still exists; either case loads a new chooser.
    static QPointer<frmOpenConfig> chooser;
    if (chooser.isNull() || chooser->IsUnloaded())
        chooser = ChildWindow::Load<frmOpenConfig>();
    return chooser.data();
}

frmOpenConfig::frmOpenConfig(QWidget *parent) : ChildWindow(parent)
{
    setObjectName(QStringLiteral("frmOpenConfig"));
    Frame1 = new QGroupBox(this);
    lstCaptions = new QListWidget(Frame1);
    auto *frameLayout = new QVBoxLayout(Frame1);
    frameLayout->addWidget(lstCaptions);
    Label1 = new QLabel(this);
    Label1->setWordWrap(true);
    cmdOK = new QPushButton(this);
    cmdCancel = new QPushButton(this);
    cmdRWW = new QPushButton(this);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdRWW);
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Frame1);
    layout->addWidget(Label1);
    layout->addLayout(buttons);
    resize(380, 420);

    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(lstCaptions, &QListWidget::itemActivated, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { HideForm(); });
    CancelByEsc(*this, cmdCancel);
    connect(cmdRWW, &QPushButton::clicked, this, [this] { cmdRWW_Click(); });
}

void frmOpenConfig::Form_Load()
{
    SetCaptions();
    FillList();
}

void frmOpenConfig::SetCaptions()
{
    setWindowTitle(modVBLM_RTR::GetText(TextId::OpenConfigurationWindow));
    cmdRWW->setText(modVBLM_RTR::GetText(TextId::RWW));
    cmdCancel->setText(modVBLM_RTR::GetText(TextId::Cancel));
    cmdOK->setText(modVBLM_RTR::GetText(TextId::OK));
    Label1->setText(modVBLM_RTR::GetText(TextId::ValuesTypedInConfigurationWindows));
}

void frmOpenConfig::FillList()
{
    lstCaptions->clear();
    const QStringList keys = gConfigWindows.Keys();
    for (int i = 0; i < keys.size(); ++i) {
        try {
            auto *item = new QListWidgetItem(gConfigWindows.Item(keys.at(i))->Caption());
            // The position is stored rather than the key; for example, the third key gets 3 and
            // cmdOK_Click later resolves it with keys.at(2).
            item->setData(Qt::UserRole, i + 1);
            lstCaptions->addItem(item);
        } catch (...) {
            // A window that cannot give its title is left out of the choice.
        }
    }
    // With an empty list no row is selected, so OK and Enter do nothing.
    lstCaptions->setCurrentRow(0);
}

void frmOpenConfig::ShowForm()
{
    modWinUtil::CenterForm(this);
    Show();
    lstCaptions->setFocus();
}

void frmOpenConfig::HideForm()
{
    Hide();
}

void frmOpenConfig::Unload()
{
    // The flag is set before the base Unload so that closeEvent passes the close through instead
    // of hiding the window.
    m_unloading = true;
    ChildWindow::Unload();
}

void frmOpenConfig::closeEvent(QCloseEvent *event)
{
    if (m_unloading || gTerminating) {
        ChildWindow::closeEvent(event);
        return;
    }
    // The close box only hides the chooser; it lives until the program ends.
    event->ignore();
    HideForm();
}

void frmOpenConfig::cmdOK_Click()
{
    try {
        const QListWidgetItem *item = lstCaptions->currentItem();
        if (item == nullptr)
            return;
        // An entry without data gives 0, which the range check below rejects.
        const int position = item->data(Qt::UserRole).toInt();
        const QStringList keys = gConfigWindows.Keys();
        if (position < 1 || position > keys.size())
            return;
        // -1 stands for no object, so the opened window offers its own choice of groups or
        // parameters.
        int32_t none = -1;
        gConfigWindows.Item(keys.at(position - 1))->DoConfig(none);
    } catch (...) {
        // The window reports its own failures; one that refuses (another is opening) has beeped.
    }
}

void frmOpenConfig::cmdRWW_Click()
{
    try {
        // When no main frame exists, the click does nothing.
        if (MainFrame *main = MainFrame::instance())
            main->ShowOnlineWindow(QStringLiteral("frmRw"));
    } catch (...) {
        modDUtil::ShowError(QStringLiteral("cmdRWW_Click"));
    }
}
