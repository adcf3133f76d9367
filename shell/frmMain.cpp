/*
 * Builds and runs the program's main window: a menu bar, pop-up menus that other windows show, a
 * fixed toolbar of 29 indexed slots with a communication lamp and text at its right end, and a
 * child-window area. The constructor builds the menus, pop-ups and toolbar, names every menu and
 * item so other windows can look them up through Menu and MenuItem, connects the commands and sets
 * the translated captions. The window registers itself as the CommIndicator, the MainFrame and the
 * frmMain instance, and it drops those registrations in its destructor. The toolbar's pressed
 * states follow the bits of gOpenWindows through RefreshToolbar.
 */
#include "shell/frmMain.h"

#include "online/OnlineWindow.h"
#include "platform/Twips.h"
#include "platform/windows/Led.h"
#include "services/globals.h"
#include "services/modVBLM_RTR.h"
#include "shell/MainCommands.h"
#include "shell/modMain.h"
#include "shell/ToolbarIcons.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QToolBar>

namespace {
// Set by the constructor and cleared by the destructor; instance() returns it.
frmMain *theMainWindow = nullptr;

// The toolbar's buttons in index order; an empty key is a separator.
const char *const ToolbarKeys[frmMain::ToolbarButtonCount] = {
    "MoFiles", "OpenAppFile", "OpenFile", "SaveFile", "Print", "",
    "Display", "CtrlScheme", "Terminal", "ExtBoard", "ParamList", "",
    "Recorder", "", "OpenConfig", "",
    "TorqueMode", "VelocityMode", "PosingMode", "HomingMode", "", "StatusWord", "",
    "StartComm", "StopComm", "", "Options", "", "Exit",
};

// Buttons that show an online window pressed while it is open (their index
// is the window's bit in gOpenWindows).
bool isWindowButton(int index)
{
    // Indices 7 to 11, 13, 17 to 20 and 22 are the Display to ParamList, Recorder, four
    // mode-screen and StatusWord entries of ToolbarKeys; only these become checkable in
    // BuildToolbar.
    switch (index) {
    case 7: case 8: case 9: case 10: case 11: case 13:
    case 17: case 18: case 19: case 20: case 22:
        return true;
    default:
        return false;
    }
}

// RefreshToolbar walks only indices 5 to 22. Of these, only the window buttons are checkable, so
// the other actions ignore setChecked.
constexpr int FirstRefreshedButton = 5;
constexpr int LastRefreshedButton = 22;

// The rim and the initial red lamp color that BuildToolbar gives the communication lamp.
const QColor LampRed(255, 0, 0);
const QColor LampRim(64, 64, 64);
}

frmMain::frmMain(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmMain"));
    theMainWindow = this;
    CommIndicator::install(this);
    MainFrame::install(this);

    m_mdiArea = new QMdiArea(this);
    m_mdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(m_mdiArea);

    // These steps must keep this order. NameMenus dereferences every menu and item the three build
    // steps create, and SetCaptions, reached through MDIForm_Load, writes to the toolbar buttons,
    // the status label and the menu items.
    BuildMenus();
    BuildPopUps();
    BuildToolbar();
    NameMenus();
    MainCommands::ConnectCommands(*this);
    // The design size; the saved placement replaces it at start-up.
    resize(Twips::ToPixels(12000), Twips::ToPixels(9000));
    MDIForm_Load();
}

frmMain::~frmMain()
{
    // Each registration is cleared only while it still points to this window, so a newer
    // registration stays in place.
    if (CommIndicator::instance() == this)
        CommIndicator::install(nullptr);
    if (MainFrame::instance() == this)
        MainFrame::install(nullptr);
    if (theMainWindow == this)
        theMainWindow = nullptr;
}

frmMain *frmMain::instance()
{
    return theMainWindow;
}

void frmMain::BuildMenus()
{
    // Menus and items start without text. SetCaptions later gives them their translated titles,
    // and NameMenus gives them their object names.
    QMenuBar *bar = menuBar();

    mnuFile = bar->addMenu(QString());
    mnuFMotorFile = mnuFile->addMenu(QString());
    mnuFLOpenDialog = mnuFMotorFile->addAction(QString());
    // Adds the disabled placeholder after the open-dialog item. Later refills replace only the
    // items held in mnuFLMotorFile, so the open-dialog item stays first.
    FillMotorFileMenu(mnuFMotorFile, mnuFLMotorFile, {});
    mnuFOpenApp = mnuFile->addAction(QString());
    mnuFile->addSeparator();
    mnuFOpen = mnuFile->addAction(QString());
    mnuFOpen->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    mnuFSaveAs = mnuFile->addAction(QString());
    mnuFSaveAs->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    mnuFPrint = mnuFile->addAction(QString());
    mnuFPrint->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    mnuFile->addSeparator();
    mnuFExit = mnuFile->addAction(QString());

    mnuAction = bar->addMenu(QString());
    mnuAUpload = mnuAction->addAction(QString());
    mnuACancel = mnuAction->addAction(QString());
    mnuAReset = mnuAction->addAction(QString());

    mnuOptions = bar->addMenu(QString());
    mnuOLanguage = mnuOptions->addAction(QString());
    mnuOComm = mnuOptions->addAction(QString());
    mnuOptions->addSeparator();
    mnuOAdjAnaIn = mnuOptions->addAction(QString());
    mnuOMaintMode = mnuOptions->addAction(QString());
    mnuOMaintMode->setCheckable(true);

    mnuWindow = bar->addMenu(QString());
    mnuWCascade = mnuWindow->addAction(QString());
    mnuWWindows = mnuWindow->addMenu(QString());

    mnuHelp = bar->addMenu(QString());
    mnuHDriveInfo = mnuHelp->addAction(QString());
    mnuHDispMsgs = mnuHelp->addAction(QString());
    mnuHLinRotConvers = mnuHelp->addAction(QString());
    mnuHelp->addSeparator();
    mnuHAbout = mnuHelp->addAction(QString());
}

// Windows below the application find the menus and items by these names.
void frmMain::NameMenus()
{
    // Every pointer listed here must already be set when this runs, because a null entry would be
    // dereferenced by setObjectName.
    const std::initializer_list<std::pair<const char *, QObject *>> named{
        {"mnuFile", mnuFile},
        {"mnuFMotorFile", mnuFMotorFile},
        {"mnuAction", mnuAction},
        {"mnuOptions", mnuOptions},
        {"mnuWindow", mnuWindow},
        {"mnuWWindows", mnuWWindows},
        {"mnuHelp", mnuHelp},
        {"mnuPDisplay", mnuPDisplay},
        {"mnuPParList", mnuPParList},
        {"mnuPRecorder", mnuPRecorder},
        {"mnuPCtrlPos", mnuPCtrlPos},
        {"mnuPCtrlMotor", mnuPCtrlMotor},
        {"mnuPCMotFiles", mnuPCMotFiles},
        {"mnuFLOpenDialog", mnuFLOpenDialog},
        {"mnuFOpenApp", mnuFOpenApp},
        {"mnuFOpen", mnuFOpen},
        {"mnuFSaveAs", mnuFSaveAs},
        {"mnuFPrint", mnuFPrint},
        {"mnuFExit", mnuFExit},
        {"mnuAUpload", mnuAUpload},
        {"mnuACancel", mnuACancel},
        {"mnuAReset", mnuAReset},
        {"mnuOLanguage", mnuOLanguage},
        {"mnuOComm", mnuOComm},
        {"mnuOAdjAnaIn", mnuOAdjAnaIn},
        {"mnuOMaintMode", mnuOMaintMode},
        {"mnuWCascade", mnuWCascade},
        {"mnuHDriveInfo", mnuHDriveInfo},
        {"mnuHDispMsgs", mnuHDispMsgs},
        {"mnuHLinRotConvers", mnuHLinRotConvers},
        {"mnuHAbout", mnuHAbout},
        {"mnuPDDisplayValue", mnuPDDisplayValue},
        {"mnuPDRefVal", mnuPDRefVal},
        {"mnuPDDispMsgs", mnuPDDispMsgs},
        {"mnuPDDriveInfo", mnuPDDriveInfo},
        {"mnuPPUpdate", mnuPPUpdate},
        {"mnuPPEdit", mnuPPEdit},
        {"mnuPPConfigure", mnuPPConfigure},
        {"mnuPRToggleViev", mnuPRToggleViev},
        {"mnuPRWriteFile", mnuPRWriteFile},
        {"mnuPCPosRamps", mnuPCPosRamps},
        {"mnuPCPosP", mnuPCPosP},
        {"mnuPCMotParams", mnuPCMotParams},
        {"mnuPCMotCatValues", mnuPCMotCatValues},
        {"mnuPCMotProt", mnuPCMotProt},
        {"mnuPCMShowEnc", mnuPCMShowEnc},
    };
    for (const auto &[name, object] : named)
        object->setObjectName(QString::fromLatin1(name));
}

QMenu *frmMain::Menu(const QString &name)
{
    // An empty name returns nullptr because findChild with an empty name matches any object and
    // would hand back the first menu found. findChild searches recursively, so it reaches the
    // menu-bar menus, their submenus and the pop-ups, all of which descend from this window.
    return name.isEmpty() ? nullptr : findChild<QMenu *>(name);
}

QAction *frmMain::MenuItem(const QString &name)
{
    // Items follow the same rule: an empty name gives nullptr, and otherwise the result is the
    // first QAction below the window with that object name.
    return name.isEmpty() ? nullptr : findChild<QAction *>(name);
}

void frmMain::ShowOnlineWindow(const QString &name)
{
    // Calls ShowForm on the entry that gOnlineWindows.Item returns for the name.
    gOnlineWindows.Item(name)->ShowForm();
}

void frmMain::BuildPopUps()
{
    // The pop-ups are parented to this window, so findChild in Menu and MenuItem still reaches
    // them by name.
    mnuPDisplay = new QMenu(this);
    mnuPDDisplayValue = mnuPDisplay->addAction(QString());
    mnuPDRefVal = mnuPDisplay->addAction(QString());
    mnuPDDispMsgs = mnuPDisplay->addAction(QString());
    mnuPDDriveInfo = mnuPDisplay->addAction(QString());

    mnuPParList = new QMenu(this);
    mnuPPUpdate = mnuPParList->addAction(QString());
    mnuPPEdit = mnuPParList->addAction(QString());
    mnuPPConfigure = mnuPParList->addAction(QString());

    mnuPRecorder = new QMenu(this);
    mnuPRToggleViev = mnuPRecorder->addAction(QString());
    mnuPRWriteFile = mnuPRecorder->addAction(QString());

    mnuPCtrlPos = new QMenu(this);
    mnuPCPosRamps = mnuPCtrlPos->addAction(QString());
    mnuPCPosP = mnuPCtrlPos->addAction(QString());

    mnuPCtrlMotor = new QMenu(this);
    mnuPCMotParams = mnuPCtrlMotor->addAction(QString());
    mnuPCMotCatValues = mnuPCtrlMotor->addAction(QString());
    mnuPCMotFiles = mnuPCtrlMotor->addMenu(QString());
    // The submenu is filled with its placeholder before the protection and encoder items are added
    // to the parent menu, so the files submenu holds nothing but file items.
    FillMotorFileMenu(mnuPCMotFiles, mnuPCMFile, {});
    mnuPCMotProt = mnuPCtrlMotor->addAction(QString());
    mnuPCMShowEnc = mnuPCtrlMotor->addAction(QString());
}

void frmMain::BuildToolbar()
{
    tbrToolbar = new QToolBar(this);
    tbrToolbar->setObjectName(QStringLiteral("tbrToolbar"));
    tbrToolbar->setMovable(false);
    tbrToolbar->setFloatable(false);
    tbrToolbar->setIconSize(QSize(16, 16));
    tbrToolbar->setContextMenuPolicy(Qt::PreventContextMenu);
    addToolBar(Qt::TopToolBarArea, tbrToolbar);

    // The vector has one slot more than there are buttons, so indices run 1 to 29 as in
    // ToolbarKeys; slot 0 stays nullptr and is never read.
    m_buttons.fill(nullptr, ToolbarButtonCount + 1);
    // Each slot gets an action: a separator action for an empty key, the widget action of the
    // Motor Files push button for index 1, or a picture action otherwise. Each action carries its
    // key as object name, and separators carry the empty one, which ButtonByKey relies on.
    for (int index = 1; index <= ToolbarButtonCount; ++index) {
        const QString key = QString::fromLatin1(ToolbarKeys[index - 1]);
        QAction *button = nullptr;
        if (key.isEmpty()) {
            button = tbrToolbar->addSeparator();
        } else if (index == 1) {
            // The "Motor Files" button stands in the place of button 1.
            cmdMoFiles = new QPushButton(tbrToolbar);
            cmdMoFiles->setObjectName(QStringLiteral("cmdMoFiles"));
            // With no focus policy, clicking the button leaves keyboard focus where it was.
            cmdMoFiles->setFocusPolicy(Qt::NoFocus);
            button = tbrToolbar->addWidget(cmdMoFiles);
        } else {
            button = tbrToolbar->addAction(ToolbarIcon(key), QString());
            // Only window buttons can show a pressed state; the others stay plain actions.
            button->setCheckable(isWindowButton(index));
        }
        button->setObjectName(key);
        m_buttons[index] = button;
    }

    // The status area at the right end of the strip.
    auto *spacer = new QWidget(tbrToolbar);
    // The expanding spacer pushes the status area to the right end of the toolbar.
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    tbrToolbar->addWidget(spacer);
    auto *picComState = new QWidget(tbrToolbar);
    picComState->setObjectName(QStringLiteral("picComState"));
    auto *layout = new QHBoxLayout(picComState);
    layout->setContentsMargins(6, 0, 6, 0);
    layout->setSpacing(6);
    ledCommState = new Led(picComState);
    ledCommState->setObjectName(QStringLiteral("ledCommState"));
    ledCommState->SetSecondColor(LampRim);
    ledCommState->SetLampColor(LampRed);
    lblCommState = new QLabel(picComState);
    lblCommState->setObjectName(QStringLiteral("lblCommState"));
    // Reserves the width of a four-digit rate text so the toolbar layout does not shift as the
    // shown rate changes.
    lblCommState->setMinimumWidth(lblCommState->fontMetrics().horizontalAdvance(QStringLiteral("0000 Telegrams/s")));
    layout->addWidget(ledCommState);
    layout->addWidget(lblCommState);
    tbrToolbar->addWidget(picComState);

    // A click must not leave a window button pressed on its own: the pressed
    // state always mirrors the open windows.
    connect(tbrToolbar, &QToolBar::actionTriggered, this, [this] { RefreshToolbar(); });
}

void frmMain::FillMotorFileMenu(QMenu *menu, QVector<QAction *> &items, const QStringList &names)
{
    // Removes and deletes only the items this function added last time, placeholder included.
    // Other entries of the menu, such as the open-dialog item, stay.
    for (QAction *item : items) {
        menu->removeAction(item);
        delete item;
    }
    items.clear();
    // An empty list gives one disabled placeholder. It is kept in items so that SetCaptions can
    // retranslate it as items[0].
    if (names.isEmpty()) {
        QAction *placeholder = menu->addAction(modVBLM_RTR::GetText(TextId::NoMotorFilesFound));
        placeholder->setEnabled(false);
        items.append(placeholder);
        return;
    }
    // File names become item texts unchanged, in list order, after the entries the menu already
    // has.
    for (const QString &name : names)
        items.append(menu->addAction(name));
}

void frmMain::SetMotorFiles(const QStringList &names)
{
    // Remembered so that SetCaptions retranslates items[0] only while it is the placeholder and
    // never overwrites a file name. Example: SetMotorFiles({}) leaves one placeholder in each menu
    // and the flag false.
    m_motorFilesListed = !names.isEmpty();
    FillMotorFileMenu(mnuFMotorFile, mnuFLMotorFile, names);
    FillMotorFileMenu(mnuPCMotFiles, mnuPCMFile, names);
}

void frmMain::MDIForm_Load()
{
    SetCaptions();
    // Sets a title with the version only; SetCaption builds the longer title with node, baud rate
    // and maintenance state.
    setWindowTitle(modVBLM_RTR::GetText(TextId::CorvaneV) + modMain::VersionText());
}

QAction *frmMain::Button(int index) const
{
    // Guards the vector: index 0 or 30 returns nullptr instead of reading slot 0 or past the end.
    if (index < 1 || index > ToolbarButtonCount)
        return nullptr;
    return m_buttons[index];
}

QAction *frmMain::ButtonByKey(const QString &key) const
{
    // An empty key returns nullptr, because separators carry the empty name and would otherwise
    // match.
    if (key.isEmpty())
        return nullptr;
    // A linear search from index 1 in which the first match wins; for example, "Exit" returns slot
    // 29 and "MoFiles" returns the widget action of the push button.
    for (int index = 1; index <= ToolbarButtonCount; ++index) {
        if (m_buttons[index]->objectName() == key)
            return m_buttons[index];
    }
    return nullptr;
}

void frmMain::RefreshToolbar()
{
    // Bit n of gOpenWindows belongs to button n. Example: gOpenWindows = 0x200 sets only bit 9, so
    // the Terminal button shows pressed and every other checkable button from 5 to 22 shows
    // released.
    for (int index = FirstRefreshedButton; index <= LastRefreshedButton; ++index)
        m_buttons[index]->setChecked((gOpenWindows & (1u << index)) != 0);
}

void frmMain::SetCaption()
{
    // Example: node 5 at 19200 baud gives the title text, the version text and the node text
    // followed by "5, 19200 Baud"; in maintenance mode its own text is appended at the end.
    QString caption = modVBLM_RTR::GetText(TextId::CorvaneV) + modMain::VersionText() + modVBLM_RTR::GetText(TextId::Node)
                      + QString::number(gNodeAdr) + QStringLiteral(", ") + QString::number(gBaudrate)
                      + QStringLiteral(" Baud");
    if (gMaintMode)
        caption += modVBLM_RTR::GetText(TextId::MaintenanceModeON);
    setWindowTitle(caption);
}

void frmMain::SetCommLedColor(const QColor &color)
{
    ledCommState->SetLampColor(color);
}

QColor frmMain::CommLedColor() const
{
    return ledCommState->LampColor();
}

void frmMain::SetCommLedVisible(bool visible)
{
    // Hiding the lamp must not let the label slide into its place.
    QSizePolicy policy = ledCommState->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    ledCommState->setSizePolicy(policy);
    ledCommState->setVisible(visible);
}

bool frmMain::CommLedVisible() const
{
    // isHidden reports the state that SetCommLedVisible set, even while the toolbar or window
    // itself is not shown, where isVisible would report false.
    return !ledCommState->isHidden();
}

void frmMain::SetCommStateText(const QString &text)
{
    lblCommState->setText(text);
}

QString frmMain::CommStateText() const
{
    return lblCommState->text();
}

void frmMain::SetCaptions()
{
    // Each caption pass resets the status text to its initial translated text, overwriting
    // whatever SetCommStateText last showed.
    lblCommState->setText(modVBLM_RTR::GetText(TextId::N0TelegramsS));

    // Tooltips by button index. Button 1 is left out because its push button shows text, and
    // separators get no tooltip.
    const std::pair<int, int32_t> tips[] = {
        {2, TextId::LoadApplicationFileDots},
        {3, TextId::LoadFileDots},
        {4, TextId::SaveFileDots},
        {5, TextId::PrintDots},
        {7, TextId::ShowDisplayWindow},
        {8, TextId::ShowControlSchemeWindow},
        {9, TextId::ShowTerminalWindow},
        {10, TextId::ShowExtensionBoardWindow},
        {11, TextId::ShowParameterListWindow},
        {13, TextId::ShowRecorderWindow},
        {15, TextId::Configure},
        {17, TextId::RemoteControlTorqueModeScreen},
        {18, TextId::RemoteControlVelocityModeScreen},
        {19, TextId::RemoteControlPositioningModeScreen},
        {20, TextId::RemoteControlHomingModeScreen},
        {22, TextId::RemoteControlStatusWordScreen},
        {24, TextId::StartReinitializeCommunication},
        {25, TextId::StopCommunication},
        {27, TextId::Options},
        {29, TextId::ExitProgram},
    };
    for (const auto &[index, id] : tips) {
        const QString tip = modVBLM_RTR::GetText(id);
        m_buttons[index]->setToolTip(tip);
        // A button that shows only a picture is named by its tip, or a
        // screen reader has nothing to say for it.
        if (QWidget *button = tbrToolbar->widgetForAction(m_buttons[index]))
            button->setAccessibleName(tip);
    }
    cmdMoFiles->setText(modVBLM_RTR::GetText(TextId::MotorFiles));

    mnuFile->setTitle(modVBLM_RTR::GetText(TextId::File));
    mnuFMotorFile->setTitle(modVBLM_RTR::GetText(TextId::LoadMotorFile));
    mnuFLOpenDialog->setText(modVBLM_RTR::GetText(TextId::OpenDialog));
    // Retranslates the placeholder only while it is present; file names are left as they are.
    if (!m_motorFilesListed)
        mnuFLMotorFile[0]->setText(modVBLM_RTR::GetText(TextId::NoMotorFilesFound));
    mnuFOpenApp->setText(modVBLM_RTR::GetText(TextId::LoadApplicationFileKeyDots));
    mnuFOpen->setText(modVBLM_RTR::GetText(TextId::LoadFileKeyDots));
    mnuFSaveAs->setText(modVBLM_RTR::GetText(TextId::SaveFileKeyDots));
    mnuFPrint->setText(modVBLM_RTR::GetText(TextId::PrintKeyDots));
    mnuFExit->setText(modVBLM_RTR::GetText(TextId::Exit));
    mnuAction->setTitle(modVBLM_RTR::GetText(TextId::Actions));
    mnuAUpload->setText(modVBLM_RTR::GetText(TextId::UploadToPC));
    mnuACancel->setText(modVBLM_RTR::GetText(TextId::CancelKey));
    mnuAReset->setText(modVBLM_RTR::GetText(TextId::ResetDrive));
    mnuOptions->setTitle(modVBLM_RTR::GetText(TextId::OptionsKey));
    mnuOLanguage->setText(modVBLM_RTR::GetText(TextId::Language));
    mnuOComm->setText(modVBLM_RTR::GetText(TextId::Communication));
    mnuOAdjAnaIn->setText(modVBLM_RTR::GetText(TextId::AdjustAnalogInputKeyDots));
    mnuOMaintMode->setText(modVBLM_RTR::GetText(TextId::MaintenanceModeKey));
    mnuWindow->setTitle(modVBLM_RTR::GetText(TextId::Window));
    mnuWCascade->setText(modVBLM_RTR::GetText(TextId::Cascade));
    mnuWWindows->setTitle(modVBLM_RTR::GetText(TextId::Windows));
    // The help menu's title is the same in every language.
    mnuHelp->setTitle(QStringLiteral("&?"));
    mnuHDriveInfo->setText(modVBLM_RTR::GetText(TextId::DriveInformation));
    mnuHDispMsgs->setText(modVBLM_RTR::GetText(TextId::ExplainDisplayMessagesKey));
    mnuHLinRotConvers->setText(modVBLM_RTR::GetText(TextId::LinRotConversion));
    mnuHAbout->setText(modVBLM_RTR::GetText(TextId::AboutKey));

    mnuPDDisplayValue->setText(modVBLM_RTR::GetText(TextId::DisplayedValue));
    mnuPDRefVal->setText(modVBLM_RTR::GetText(TextId::ReferenceValue));
    mnuPDDispMsgs->setText(modVBLM_RTR::GetText(TextId::ExplainDisplayMessages));
    mnuPDDriveInfo->setText(modVBLM_RTR::GetText(TextId::DriveInformation));
    mnuPPUpdate->setText(modVBLM_RTR::GetText(TextId::Update));
    mnuPPEdit->setText(modVBLM_RTR::GetText(TextId::EditDots));
    mnuPPConfigure->setText(modVBLM_RTR::GetText(TextId::Configure));
    mnuPRToggleViev->setText(modVBLM_RTR::GetText(TextId::GrafList));
    mnuPRWriteFile->setText(modVBLM_RTR::GetText(TextId::WriteToFile));
    mnuPCPosRamps->setText(modVBLM_RTR::GetText(TextId::TrajectoryRamps));
    mnuPCPosP->setText(modVBLM_RTR::GetText(TextId::PositionPGain));
    mnuPCMotParams->setText(modVBLM_RTR::GetText(TextId::EditDrivesMotorParameters));
    mnuPCMotCatValues->setText(modVBLM_RTR::GetText(TextId::EnterMotorParametersAsSelvarnCatalog));
    mnuPCMotFiles->setTitle(modVBLM_RTR::GetText(TextId::LoadMotorParametersFromMotorFile));
    if (!m_motorFilesListed)
        mnuPCMFile[0]->setText(modVBLM_RTR::GetText(TextId::NoMotorFilesFound));
    mnuPCMotProt->setText(modVBLM_RTR::GetText(TextId::I2TMotorProtectionDots));
    mnuPCMShowEnc->setText(modVBLM_RTR::GetText(TextId::ShowEncoder));
}

void frmMain::resizeEvent(QResizeEvent *event)
{
    // Base handling runs first, and then the pressed states are re-applied after each resize.
    QMainWindow::resizeEvent(event);
    RefreshToolbar();
}

void frmMain::closeEvent(QCloseEvent *event)
{
    bool cancel = false;
    // AppExit can veto the close by setting cancel; the event is then ignored and the window stays
    // open.
    modMain::AppExit(cancel);
    if (cancel) {
        event->ignore();
        return;
    }
    event->accept();
    // The unload of the frame ends the program; nothing runs after it.
    QCoreApplication::quit();
}
