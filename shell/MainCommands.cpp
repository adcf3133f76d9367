/*
 * Holds the main window's menu, button and toolbar commands, and ConnectCommands wires them to
 * frmMain. Each menu command is wrapped by Bind, which reports an escaping exception under the
 * handler's name; the motor-file menus first map the chosen action to its index. Toolbar clicks go
 * through tbrToolbar_ButtonClick, which sets the shared toolbarBusy mark for the whole command;
 * while the mark is set, only StopComm gets through. Commands that need a drive beep, or are
 * disabled, while gOnline is false. Single-instance windows are kept in QPointers, so one that was
 * deleted or unloaded is loaded again.
 */
#include "shell/MainCommands.h"

#include "comm/clsRS232.h"
#include "comm/DriveObject.h"
#include "comm/modMain.h"
#include "comm/TypedNumber.h"
#include "comm/windows/frmCommSettings.h"
#include "ctrlcfg/windows/frmAdjustAnaIn.h"
#include "display/windows/frmDispMsgs.h"
#include "motorcfg/LinRotConversion.h"
#include "online/modMain.h"
#include "online/modWinUtil.h"
#include "online/OnlineWindow.h"
#include "params/clsParamSet.h"
#include "params/clsParamTag.h"
#include "params/modFile.h"
#include "params/windows/ConfigWindow.h"
#include "params/windows/frmOpenConfig.h"
#include "params/windows/modMain.h"
#include "params/windows/modPrint.h"
#include "platform/RuntimeError.h"
#include "recorder/windows/frmRecorder.h"
#include "services/globals.h"
#include "services/modDUtil.h"
#include "services/modVBLM_RTR.h"
#include "services/PromptService.h"
#include "shell/frmAbout.h"
#include "shell/frmMain.h"
#include "shell/frmPassword.h"
#include "shell/modMain.h"

#include <QAction>
#include <QCursor>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QToolBar>

#include <cmath>
#include <functional>
#include <limits>

namespace MainCommands {

namespace {

// Set by BusyMark while a toolbar command runs. tbrToolbar_ButtonClick reads it to refuse a second
// command clicked while the first is still running, for example from a dialog it opened.
bool toolbarBusy = false;

// The toolbar keys of the online windows and their registry names; a
// window's toolbar index is its bit in gOpenWindows.
struct WindowButton {
    const char *key;
    const char *window;
};
// A window's bit in gOpenWindows is its position in this array, so inserting or reordering entries
// shifts the bit of every window after it.
constexpr WindowButton WindowButtons[] = {
    {"Display", "frmDisplay"},           {"CtrlScheme", "frmCtrlScheme"},
    {"Terminal", "frmTerminal"},         {"ExtBoard", "frmExtBoard"},
    {"ParamList", "frmParamList"},       {"Recorder", "frmRecorder"},
    {"TorqueMode", "frmTorque"},         {"VelocityMode", "frmVelocity"},
    {"PosingMode", "frmPosing"},         {"HomingMode", "frmHoming"},
    {"StatusWord", "frmStatusWord"},
};

// Searches the table in order for the key. It returns nullptr for a key that names no online
// window, and RunToolbarCommand then does nothing.
const char *windowOfKey(const QString &key)
{
    for (const WindowButton &button : WindowButtons) {
        if (key == QLatin1String(button.key))
            return button.window;
    }
    return nullptr;
}

// The modeless windows that exist once: shown again when loaded, loaded
// first otherwise.
template <class T>
T *ShowOnce(QPointer<T> &window)
{
    // A QPointer turns null once its window is deleted. IsUnloaded covers a window object that
    // still exists but was unloaded. Either case gets a freshly loaded window.
    if (window.isNull() || window->IsUnloaded())
        window = ChildWindow::Load<T>();
    window->Show();
    return window.data();
}

QPointer<frmAbout> aboutWindow;
QPointer<frmDispMsgs> dispMsgsWindow;
// Loaded hidden on first use and kept: a failed read leaves it hidden.
QPointer<frmAdjustAnaIn> adjustAnaInWindow;

// Looks the window up in gConfigWindows by its registry name and hands it iCfgObj. The callers in
// this file pass either a drive object number or -1.
void DoConfigOf(const QString &window, int32_t iCfgObj)
{
    gConfigWindows.Item(window)->DoConfig(iCfgObj);
}

// Throws the object-required runtime error when no frmMain exists, so callers that go through this
// never touch a null main window.
frmMain &MainWindow()
{
    frmMain *main = frmMain::instance();
    if (main == nullptr)
        throw RuntimeError(ErrNo::ObjectRequired, platformErrorText(ErrNo::ObjectRequired));
    return *main;
}

// A single-precision result the user will read: C++ lets a result beyond
// the single's range pass as infinity, so it is checked here.
float CheckedSingle(double value)
{
    // NaN and the infinities fail isfinite. A finite double above the float maximum, such as 1e39,
    // would turn into infinity in the cast, so it is caught here too.
    if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max())
        throw RuntimeError(ErrNo::Overflow, platformErrorText(ErrNo::Overflow));
    return static_cast<float>(value);
}

double Divided(double dividend, double divisor)
{
    // Raises the program's division-by-zero error instead of letting floating division return
    // infinity or NaN. For example, a rated speed of 0 in LinRotConvers ends here.
    if (divisor == 0)
        throw RuntimeError(ErrNo::DivisionByZero, platformErrorText(ErrNo::DivisionByZero));
    return dividend / divisor;
}

// Clears the toolbar's busy mark on every way out of a command.
class BusyMark {
public:
    BusyMark() { toolbarBusy = true; }
    ~BusyMark() { toolbarBusy = false; }
    // Not copyable, because a copy's destructor would clear the mark while the original still held
    // it.
    BusyMark(const BusyMark &) = delete;
    BusyMark &operator=(const BusyMark &) = delete;
};

// When CommOn reports the link active, RunComm(false) switches it off before identification. If a
// transfer is pending, the user is told to stop it first and nothing else happens. After a
// successful identification, the online windows are restored only when none of them is visible, so
// windows the user has open are kept as they are.
void StartComm()
{
    const std::shared_ptr<clsRS232> comm = HeldCommObject();
    if (comm->CommOn()) {
        if (comm->CommPending()) {
            Prompt::MsgBox(modVBLM_RTR::GetText(TextId::CommunicationPending) + QStringLiteral("\r\n") + modVBLM_RTR::GetText(TextId::PleaseStopCommunicationFirst),
                           Mb::OKOnly);
            return;
        }
        comm->RunComm(false);
    }
    if (modMain::IdentifyDrive(true) && modWinUtil::NoOnlineWindowVisible())
        modMain::RestoreOnlineWindows();
}

// Normally switches the link off with RunComm(false). In maintenance mode with the link off, the
// same button switches the link on instead, and gOnline takes RunComm(true)'s result.
void StopComm()
{
    const std::shared_ptr<clsRS232> comm = HeldCommObject();
    // In maintenance mode the link alone is enough to reach a drive that
    // cannot be identified; nothing is read from it.
    if (!comm->CommOn() && gMaintMode)
        gOnline = comm->RunComm(true);
    else
        comm->RunComm(false);
}

void ToggleWindow(const QString &key, const char *window)
{
    if (QAction *button = MainWindow().ButtonByKey(key))
        button->setChecked(true);
    // The window must be registered in gOnlineWindows under this name, because Item's result is
    // used without a null check.
    modWinUtil::ToggleOnlineWindow(*gOnlineWindows.Item(QLatin1String(window)));
}

// StartComm, StopComm, OpenConfig and Exit work offline. Every other key only beeps while gOnline
// is false. Online, the file keys are tried first and any other key is looked up in WindowButtons;
// an unknown key does nothing.
void RunToolbarCommand(const QString &key)
{
    if (key == QLatin1String("StartComm")) {
        StartComm();
        return;
    }
    if (key == QLatin1String("StopComm")) {
        StopComm();
        return;
    }
    // Online, this shows the configuration chooser; offline, it shows the window registered as
    // frmRw.
    if (key == QLatin1String("OpenConfig")) {
        if (gOnline)
            frmOpenConfig::instance()->ShowForm();
        else
            gOnlineWindows.Item(QStringLiteral("frmRw"))->ShowForm();
        return;
    }
    if (key == QLatin1String("Exit")) {
        mnuFExit_Click();
        return;
    }
    if (!gOnline) {
        Prompt::Beep();
        return;
    }
    if (key == QLatin1String("OpenAppFile"))
        mnuFOpenApp_Click();
    else if (key == QLatin1String("OpenFile"))
        mnuFOpen_Click();
    else if (key == QLatin1String("SaveFile"))
        mnuFSaveAs_Click();
    else if (key == QLatin1String("Print"))
        mnuFPrint_Click();
    else if (const char *window = windowOfKey(key))
        ToggleWindow(key, window);
}

} // namespace

// Returns the items of the given menu that need a drive. A menu other than these four gives an
// empty list, so mnuMenu_Click leaves its items untouched.
QVector<QAction *> OnlineOnlyItems(const frmMain &main, const QMenu *menu)
{
    if (menu == main.mnuFile)
        return {main.mnuFMotorFile->menuAction(), main.mnuFOpenApp, main.mnuFOpen, main.mnuFSaveAs, main.mnuFPrint};
    if (menu == main.mnuAction)
        return {main.mnuAUpload, main.mnuAReset};
    if (menu == main.mnuOptions)
        return {main.mnuOAdjAnaIn, main.mnuOMaintMode};
    if (menu == main.mnuHelp)
        return {main.mnuHDriveInfo, main.mnuHLinRotConvers};
    return {};
}

// Runs from aboutToShow, so each item's enabled state follows gOnline at the moment the menu
// opens.
void mnuMenu_Click(const frmMain &main, const QMenu *menu)
{
    for (QAction *item : OnlineOnlyItems(main, menu))
        item->setEnabled(gOnline);
}

void mnuFLOpenDialog_Click()
{
    modFile::LoadFromTextFile(QString(), modFile::gMotorFileDir);
}

void mnuFLMotorFile_Click(int index)
{
    modFile::LoadMotorFile(static_cast<int16_t>(index));
}

void mnuFOpenApp_Click()
{
    modFile::LoadFromTextFile(QString(), modFile::gAppSampleDir);
}

void mnuFOpen_Click()
{
    modFile::LoadFromTextFile();
}

void mnuFSaveAs_Click()
{
    modFile::WriteTextFile();
}

void mnuFPrint_Click()
{
    modPrint::DoPrinting();
}

void mnuFExit_Click()
{
    MainWindow().close();
}

void mnuAUpload_Click()
{
    modWinUtil::UpLoadAll();
}

void mnuACancel_Click()
{
    // The flag is set even when no gRS232 exists. Queued and running passes are cancelled only
    // through an existing gRS232.
    gAbort = true;
    // An Apply or a download ends at once: the write of its passes on the
    // wire is not sent again, and one still queued not at all.
    if (gRS232)
        gRS232->objTLComm().CancelPasses();
}

void mnuAReset_Click()
{
    modMain::SoftwareReset();
}

void mnuOLanguage_Click()
{
    modMain::LanguageChanged();
}

void mnuOComm_Click()
{
    frmCommSettings::ShowDialog();
}

void mnuOAdjAnaIn_Click()
{
    // The window is loaded once and then kept.
    if (adjustAnaInWindow.isNull() || adjustAnaInWindow->IsUnloaded())
        adjustAnaInWindow = ChildWindow::Load<frmAdjustAnaIn>();
    const QPointer<frmAdjustAnaIn> window = adjustAnaInWindow;
    // The window can be deleted while GetValues runs, so the local QPointer is checked afterwards.
    // The window is shown only when reading succeeded and it still exists.
    if (window->GetValues() && !window.isNull())
        window->Show();
}

void mnuOMaintMode_Click()
{
    // Leaving maintenance mode needs no password. Entering it needs the password dialog, run
    // through PromptService, to report fRetVal.
    if (gMaintMode) {
        modMain::SetMaintMode(false);
        return;
    }
    frmPassword dialog(frmMain::instance());
    PromptService::instance().ExecDialog(dialog);
    if (dialog.fRetVal)
        modMain::SetMaintMode(true);
}

void mnuWCascade_Click()
{
    // Qt's cascade sizes every window to its size hint, which cuts a drawn
    // window (the terminal) short: each window keeps the size it has.
    QMdiArea *area = MainWindow().mdiArea();
    // Only visible windows in the normal state are recorded. Minimised and maximised windows keep
    // whatever the cascade gives them. A QPointer guards against a window deleted during the
    // cascade.
    QList<QPair<QPointer<QMdiSubWindow>, QSize>> sizes;
    for (QMdiSubWindow *window : area->subWindowList()) {
        if (window->isVisible() && !window->isMinimized() && !window->isMaximized())
            sizes.append({window, window->size()});
    }
    area->cascadeSubWindows();
    for (const auto &[window, size] : sizes) {
        if (window)
            window->resize(size);
    }
}

void FillWindowList(QMenu *list, QMdiArea *area)
{
    // Rebuilt each time from the area's current windows: hidden ones are left out and the active
    // one is checked. Each item holds a QPointer, so choosing a window closed since then does
    // nothing.
    list->clear();
    const QList<QMdiSubWindow *> windows = area->subWindowList();
    for (QMdiSubWindow *window : windows) {
        if (window->isHidden())
            continue;
        QAction *item = list->addAction(window->windowTitle());
        item->setCheckable(true);
        item->setChecked(window == area->activeSubWindow());
        const QPointer<QMdiSubWindow> target(window);
        QObject::connect(item, &QAction::triggered, area, [area, target] {
            if (!target.isNull())
                area->setActiveSubWindow(target.data());
        });
    }
}

void mnuHDriveInfo_Click()
{
    mnuPDDriveInfo_Click();
}

void mnuHDispMsgs_Click()
{
    mnuPDDispMsgs_Click();
}

// The millimetres per revolution are worked out once and kept in gMmPerRev, where 0 means not
// known yet. Pole pairs come from the rated frequency and speed; for example, 50 and 1450 give
// RoundHalfEven(50·60/1450 = 2.07) = 2. The typed pole pitch times the pole pairs gives the
// result: 2 × 12.5 = 25.
void LinRotConvers()
{
    try {
        if (gMmPerRev == 0) {
            const ParamCollection &params = ParamSet().colParams();
            const std::shared_ptr<clsParamTag> frequency = params.item(QString::number(DriveObject::MotorRatedFrequency));
            const std::shared_ptr<clsParamTag> speed = params.item(QString::number(DriveObject::MotorRatedSpeed));
            // Pole pairs made of a value the drive has not given would be
            // shown as the motor's: the user is told what is missing instead.
            QStringList unread;
            for (const clsParamTag *param : {frequency.get(), speed.get()}) {
                if (!param->fValueRead())
                    unread.append(QStringLiteral("P%1").arg(param->iObjIdx() - 0x2000));
            }
            if (!unread.isEmpty()) {
                Prompt::MsgBox(modVBLM_RTR::GetText(TextId::TheConversionNeedsValuesNotRead)
                                   + unread.join(QStringLiteral(", ")) + QLatin1Char('.'),
                               Mb::OKOnly);
                return;
            }
            const double p100 = frequency->iValue();
            const double p101 = speed->iValue();
            const double rounded = modDUtil::RoundHalfEven(Divided(p100 * 60, p101));
            // Range check before the cast: a quotient outside int16_t, from a very small rated
            // speed, raises Overflow instead of wrapping.
            if (rounded < std::numeric_limits<int16_t>::min() || rounded > std::numeric_limits<int16_t>::max())
                throw RuntimeError(ErrNo::Overflow, platformErrorText(ErrNo::Overflow));
            const auto polePairs = static_cast<int16_t>(rounded);
            const QString answer = PromptService::instance().InputBox(
                modVBLM_RTR::GetText(TextId::PolePitchUnkonownPleaseEnterPole),
                modVBLM_RTR::GetText(TextId::LinerRotaryConversion), QStringLiteral("0"));
            // Cancel and Escape give the empty answer: the user chose not to
            // tell the pitch, as with 0, and is asked again next time.
            if (answer.isEmpty())
                return;
            // Typed like every decimal of the program: a group separator
            // would make 1.500 mm a pitch of 1500 mm.
            const float pitch = TypedNumber::Single(answer);
            // A pitch of 0 is treated like Cancel: gMmPerRev stays 0 and the question is asked
            // again next time.
            if (pitch == 0)
                return;
            const float mmPerRev = CheckedSingle(static_cast<double>(polePairs) * pitch);
            // Without pole pairs there is no conversion to show; keep
            // asking next time rather than dividing by zero below.
            if (mmPerRev == 0)
                throw RuntimeError(ErrNo::DivisionByZero, platformErrorText(ErrNo::DivisionByZero));
            gMmPerRev = mmPerRev;
        }
        // Reached directly once gMmPerRev is known. Every error above, including the Overflow and
        // DivisionByZero thrown here, lands in the catch before gMmPerRev is written.
        Prompt::MsgBox(LinRotConversion::Text(gMmPerRev), Mb::OKOnly);
    } catch (...) {
        modDUtil::ShowError(QStringLiteral("LinRotConvers"));
    }
}

void mnuHAbout_Click()
{
    ShowOnce(aboutWindow);
}

void mnuPDDisplayValue_Click()
{
    modMain::Configure(DriveObject::DisplayedValue);
}

void mnuPDRefVal_Click()
{
    modMain::Configure(DriveObject::ReferenceValue);
}

void mnuPDDispMsgs_Click()
{
    ShowOnce(dispMsgsWindow);
}

void mnuPDDriveInfo_Click()
{
    try {
        DoConfigOf(QStringLiteral("frmPwrInputType"), -1);
    } catch (...) {
        // Only a look at the power stage: its failures must not disturb the window it came from.
    }
}

// qobject_cast gives null when the registered window is missing or not a frmRecorder, and the
// click then does nothing.
void mnuPRToggleViev_Click()
{
    if (auto *recorder = qobject_cast<frmRecorder *>(gOnlineWindows.Item(QStringLiteral("frmRecorder"))))
        recorder->ToggleView();
}

void mnuPRWriteFile_Click()
{
    if (auto *recorder = qobject_cast<frmRecorder *>(gOnlineWindows.Item(QStringLiteral("frmRecorder"))))
        recorder->WriteListToFile();
}

void mnuPCPosRamps_Click()
{
    DoConfigOf(QStringLiteral("frmAccDec"), DriveObject::PositioningAcceleration);
}

void mnuPCPosP_Click()
{
    DoConfigOf(QStringLiteral("frmEditParameter"), DriveObject::PositionGain);
}

void mnuPCMotParams_Click()
{
    DoConfigOf(QStringLiteral("frmMotorType"), -1);
}

void mnuPCMotCatValues_Click()
{
    DoConfigOf(QStringLiteral("frmCatalogMotorValues"), -1);
}

void mnuPCMotProt_Click()
{
    DoConfigOf(QStringLiteral("frmMotorProtection"), -1);
}

void mnuPCMShowEnc_Click()
{
    modMain::SetFeedbackConnected(true);
}

void cmdMoFiles_Click(const frmMain &main)
{
    // Pops the motor-file menu up at the mouse position, only while online.
    if (gOnline)
        main.mnuFMotorFile->popup(QCursor::pos());
    else
        Prompt::Beep();
}

void tbrToolbar_ButtonClick(const QString &key)
{
    // While a command runs, only StopComm is acted on, directly through RunComm(false) and without
    // a new busy mark, so a running start can be broken off. Every other key is dropped without a
    // sound.
    if (toolbarBusy) {
        if (key == QLatin1String("StopComm")) {
            try {
                HeldCommObject()->RunComm(false);
            } catch (...) {
                modDUtil::ShowError(QStringLiteral("ToolbarButtonClick"));
            }
        }
        return;
    }
    try {
        // The mark lives inside the try, so it is cleared before ShowError runs, and a click while
        // the error message shows is not refused.
        BusyMark busy;
        RunToolbarCommand(key);
    } catch (...) {
        modDUtil::ShowError(QStringLiteral("ToolbarButtonClick"));
    }
}

bool ToolbarBusy()
{
    return toolbarBusy;
}

namespace {

// A menu command runs from the event loop: what it does not report itself
// is reported under its handler's name.
void Bind(QAction *item, const char *procName, void (*command)())
{
    // The item is the connection's context, so the connection ends with the item. procName must
    // outlive the item, which the string literals passed here do.
    QObject::connect(item, &QAction::triggered, item, [procName, command] {
        try {
            command();
        } catch (...) {
            modDUtil::ShowError(QLatin1String(procName));
        }
    });
}

// The item of a motor-file menu that was chosen, by its index.
void BindMotorFiles(QMenu *menu, QVector<QAction *> frmMain::*items, const char *procName)
{
    // The chosen action is matched by its position in the frmMain list that items points to. An
    // action not in that list, or a missing main window, is ignored.
    QObject::connect(menu, &QMenu::triggered, menu, [items, procName](QAction *chosen) {
        frmMain *main = frmMain::instance();
        if (main == nullptr)
            return;
        const qsizetype index = (main->*items).indexOf(chosen);
        if (index < 0)
            return;
        try {
            mnuFLMotorFile_Click(static_cast<int>(index));
        } catch (...) {
            modDUtil::ShowError(QLatin1String(procName));
        }
    });
}

} // namespace

void ConnectCommands(frmMain &main)
{
    // Each of these four menus enables or disables its online-only items just before it opens.
    for (QMenu *menu : {main.mnuFile, main.mnuAction, main.mnuOptions, main.mnuHelp}) {
        QObject::connect(menu, &QMenu::aboutToShow, menu, [&main, menu] { mnuMenu_Click(main, menu); });
    }
    QObject::connect(main.mnuWWindows, &QMenu::aboutToShow, main.mnuWWindows,
                     [&main] { FillWindowList(main.mnuWWindows, main.mdiArea()); });

    Bind(main.mnuFLOpenDialog, "mnuFLOpenDialog_Click", mnuFLOpenDialog_Click);
    BindMotorFiles(main.mnuFMotorFile, &frmMain::mnuFLMotorFile, "mnuFLMotorFile_Click");
    Bind(main.mnuFOpenApp, "mnuFOpenApp_Click", mnuFOpenApp_Click);
    Bind(main.mnuFOpen, "mnuFOpen_Click", mnuFOpen_Click);
    Bind(main.mnuFSaveAs, "mnuFSaveAs_Click", mnuFSaveAs_Click);
    Bind(main.mnuFPrint, "mnuFPrint_Click", mnuFPrint_Click);
    Bind(main.mnuFExit, "mnuFExit_Click", mnuFExit_Click);
    Bind(main.mnuAUpload, "mnuAUpload_Click", mnuAUpload_Click);
    Bind(main.mnuACancel, "mnuACancel_Click", mnuACancel_Click);
    Bind(main.mnuAReset, "mnuAReset_Click", mnuAReset_Click);
    Bind(main.mnuOLanguage, "mnuOLanguage_Click", mnuOLanguage_Click);
    Bind(main.mnuOComm, "mnuOComm_Click", mnuOComm_Click);
    Bind(main.mnuOAdjAnaIn, "mnuOAdjAnaIn_Click", mnuOAdjAnaIn_Click);
    // Bound before the check-mark slot below. Qt calls the slots in connection order, so the mark
    // reads gMaintMode after the click has changed it.
    Bind(main.mnuOMaintMode, "mnuOMaintMode_Click", mnuOMaintMode_Click);
    // The check mark shows the drive's maintenance state, not the click.
    QObject::connect(main.mnuOMaintMode, &QAction::triggered, main.mnuOMaintMode,
                     [item = main.mnuOMaintMode] { item->setChecked(gMaintMode); });
    Bind(main.mnuWCascade, "mnuWCascade_Click", mnuWCascade_Click);
    Bind(main.mnuHDriveInfo, "mnuHDriveInfo_Click", mnuHDriveInfo_Click);
    Bind(main.mnuHDispMsgs, "mnuHDispMsgs_Click", mnuHDispMsgs_Click);
    Bind(main.mnuHLinRotConvers, "LinRotConvers", LinRotConvers);
    Bind(main.mnuHAbout, "mnuHAbout_Click", mnuHAbout_Click);

    Bind(main.mnuPDDisplayValue, "mnuPDDisplayValue_Click", mnuPDDisplayValue_Click);
    Bind(main.mnuPDRefVal, "mnuPDRefVal_Click", mnuPDRefVal_Click);
    Bind(main.mnuPDDispMsgs, "mnuPDDispMsgs_Click", mnuPDDispMsgs_Click);
    Bind(main.mnuPDDriveInfo, "mnuPDDriveInfo_Click", mnuPDDriveInfo_Click);
    Bind(main.mnuPRToggleViev, "mnuPRToggleViev_Click", mnuPRToggleViev_Click);
    Bind(main.mnuPRWriteFile, "mnuPRWriteFile_Click", mnuPRWriteFile_Click);
    Bind(main.mnuPCPosRamps, "mnuPCPosRamps_Click", mnuPCPosRamps_Click);
    Bind(main.mnuPCPosP, "mnuPCPosP_Click", mnuPCPosP_Click);
    Bind(main.mnuPCMotParams, "mnuPCMotParams_Click", mnuPCMotParams_Click);
    Bind(main.mnuPCMotCatValues, "mnuPCMotCatValues_Click", mnuPCMotCatValues_Click);
    // The second motor-file menu uses the same mnuFLMotorFile_Click but is matched against
    // mnuPCMFile and reported under its own name.
    BindMotorFiles(main.mnuPCMotFiles, &frmMain::mnuPCMFile, "mnuPCMFile_Click");
    Bind(main.mnuPCMotProt, "mnuPCMotProt_Click", mnuPCMotProt_Click);
    Bind(main.mnuPCMShowEnc, "mnuPCMShowEnc_Click", mnuPCMShowEnc_Click);

    QObject::connect(main.cmdMoFiles, &QPushButton::clicked, &main, [&main] { cmdMoFiles_Click(main); });
    // Toolbar buttons are told apart by objectName, and an action without a name is ignored.
    QObject::connect(main.tbrToolbar, &QToolBar::actionTriggered, &main, [](QAction *button) {
        if (!button->objectName().isEmpty())
            tbrToolbar_ButtonClick(button->objectName());
    });
}

} // namespace MainCommands
