#include "shell/modMain.h"

#include "comm/clsPollObj.h"
#include "comm/clsRS232.h"
#include "comm/CommIndicator.h"
#include "comm/DriveObject.h"
#include "comm/modCANobjects.h"
#include "comm/modMain.h"
#include "comm/modParamSet.h"
#include "comm/windows/frmCommSettings.h"
#include "comm/windows/frmRw.h"
#include "display/windows/frmDisplay.h"
#include "online/frmParamList.h"
#include "online/OnlineWindow.h"
#include "params/clsParamSet.h"
#include "params/modFile.h"
#include "params/windows/ConfigWindow.h"
#include "params/windows/frmOpenConfig.h"
#include "platform/PrivateProfile.h"
#include "platform/RuntimeError.h"
#include "platform/Twips.h"
#include "platform/windows/WindowPlacement.h"
#include "recorder/windows/frmRecorder.h"
#include "remote/windows/frmHoming.h"
#include "remote/windows/frmPosing.h"
#include "remote/windows/frmStatusWord.h"
#include "remote/windows/frmTorque.h"
#include "remote/windows/frmVelocity.h"
#include "scheme/CtrlSchemeModel.h"
#include "scheme/windows/frmCtrlScheme.h"
#include "services/globals.h"
#include "services/modDUtil.h"
#include "services/modVBLM_RTR.h"
#include "services/PromptService.h"
#include "services/windows/WindowHelpers.h"
#include "shell/clsWindowPlacement.h"
#include "shell/ConfigWindowTable.h"
#include "shell/DefaultSetLayout.h"
#include "shell/frmMain.h"
#include "shell/frmNoComm.h"
#include "shell/frmPassword.h"
#include "shell/frmProgress.h"
#include "shell/frmStart.h"
#include "shell/frmVBLM_RTS.h"
#include "shell/ProgramWindows.h"
#include "shell/QtTranslation.h"
#include "terminal/windows/frmExtBoard.h"
#include "terminal/windows/frmTerminal.h"

#include <QCoreApplication>
#include <QDebug>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProgressBar>
#include <QScreen>

#include <functional>
#include <limits>
#include <optional>
#include <type_traits>

namespace modMain {

namespace {

const QString RS232 = QStringLiteral("RS232 Settings");
// The nodes a drive can answer at, as the communication settings offer them.
constexpr int32_t MinNodeAddress = 1;
constexpr int32_t MaxNodeAddress = 127;
constexpr int32_t DefaultBaudrate = 9600;
constexpr int32_t DefaultPollInterval = 200;
const QString WindowSettings = QStringLiteral("Window Settings");
const QString General = QStringLiteral("General Settings");

// The settings-file procedures go on with the next key when the user presses
// OK on an error report and leave when he presses Cancel. Without a user to
// ask (the session ends the program, also while an earlier box of the start
// was open) an error goes to standard error and the next key follows: a box
// would hold up the end.
class KeySteps {
public:
    explicit KeySteps(QString procName, bool askUser = true) : m_procName(std::move(procName)), m_askUser(askUser) {}

    // false once the user chose to leave.
    bool run(const std::function<void()> &step)
    {
        if (m_left)
            return false;
        try {
            step();
        } catch (...) {
            if (m_askUser && !gTerminating)
                m_left = modDUtil::ShowError(m_procName) != Mb::OK;
            else
                qWarning().noquote() << m_procName + QStringLiteral(": ") + modDUtil::CurrentError().text();
        }
        return !m_left;
    }

private:
    QString m_procName;
    bool m_askUser;
    bool m_left = false;
};

template <class T>
T checked(int64_t value)
{
    if (value < std::numeric_limits<T>::min() || value > std::numeric_limits<T>::max())
        throw RuntimeError(ErrNo::Overflow, platformErrorText(ErrNo::Overflow));
    return static_cast<T>(value);
}

// The user is told that the settings file gives value, which the program
// does not take: the texts lead and tail around it.
void tellSettingsValue(int32_t lead, const QString &value, int32_t tail)
{
    const QString text = modVBLM_RTR::GetText(lead) + value + modVBLM_RTR::GetText(tail);
    // The session ended while an earlier box was open: nobody answers now.
    if (gTerminating)
        qWarning().noquote() << text;
    else
        Prompt::MsgBox(text, Mb::OKOnly | Mb::Exclamation);
}

// A key's value the program does not offer gives its default. The user is
// told when the file gave it, the key being his; a key that could not be
// read was reported as such.
template <class T>
void takeOffered(T &value, bool offered, bool fromFile, std::type_identity_t<T> defaultValue, int32_t lead, int32_t tail)
{
    if (offered)
        return;
    if (fromFile)
        tellSettingsValue(lead, QString::number(value), tail);
    value = defaultValue;
}

// The rates the communication settings offer: those the drive counts in P201.
bool offersBaudrate(int32_t baud)
{
    return modParamSet::CodeToBaud(static_cast<int16_t>(modParamSet::BaudToCode(baud))) == baud;
}

// A value the settings file reads as a number: a digit first, after a '-'
// perhaps (GetInt reads any other as 0).
bool givesNumber(const QString &text)
{
    const qsizetype first = text.startsWith(QLatin1Char('-')) ? 1 : 0;
    return text.size() > first && text[first] >= QLatin1Char('0') && text[first] <= QLatin1Char('9');
}

QString flagText(bool flag)
{
    return flag ? QStringLiteral("-1") : QStringLiteral("0");
}

// Twips are stored as the decimal text of a single-precision value.
QString twipsText(float twips)
{
    const double v = twips;
    return v == static_cast<double>(static_cast<int64_t>(v)) ? QString::number(static_cast<int64_t>(v))
                                                             : QString::number(v, 'g', 7);
}

QSize screenTwips()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? Twips::FromPixels(screen->geometry().size()) : QSize();
}

// The main window's normal rectangle of a first start: 12000 x 9000 twips,
// centred on the screen.
void setDefaultPlacement(clsWindowPlacement &placement)
{
    const QSize screen = screenTwips();
    placement.setLeft(float(modDUtil::RoundHalfEven((screen.width() - 12000) / 2.0)));
    placement.setTop(float(modDUtil::RoundHalfEven((screen.height() - 9000) / 2.0)));
    placement.setWidth(12000);
    placement.setHeight(9000);
}

// A stored placement that leaves the window's title bar on no screen, or
// gives it a size below its own smallest or beyond the screen's, is none to
// restore: such a window could not be taken hold of, or would be a sliver.
bool fitsTheScreen(const clsWindowPlacement &placement, const QWidget *window)
{
    const QSize minimum = window ? window->minimumSizeHint().expandedTo(window->minimumSize()) : QSize();
    return WindowPlacement::Fits(Twips::ToPixels(double(placement.Left())), Twips::ToPixels(double(placement.Top())),
                                 Twips::ToPixels(double(placement.Width())), Twips::ToPixels(double(placement.Height())),
                                 minimum);
}

} // namespace

void GetIniData(QWidget *mainWindow)
{
    const QString file = PrivateProfile::FilePath(gIniFile);
    auto read = [&](const QString &section, const QString &key, int64_t defaultValue) {
        return PrivateProfile::GetInt(section, key, defaultValue, file);
    };
    KeySteps steps(QStringLiteral("GetIniData"));

    bool nodeRead = false;
    steps.run([&] {
        gNodeAdr = checked<int16_t>(read(RS232, QStringLiteral("NodeAdr"), 1));
        nodeRead = true;
    });
    // The telegram carries seven bits of the address, and 0 is the broadcast
    // every drive on the line carries out without answering: any other node
    // would command a drive the caption does not name. Also when the key
    // could not be read, the program must not start at such a node; that
    // key was reported once already.
    takeOffered(gNodeAdr, gNodeAdr >= MinNodeAddress && gNodeAdr <= MaxNodeAddress, nodeRead, MinNodeAddress,
                TextId::TheSettingsFileGivesNodeAddress, TextId::ButADriveAnswersOnlyAt1To127);
    bool portRead = false;
    steps.run([&] {
        gCommPort = checked<int16_t>(read(RS232, QStringLiteral("CommPort"), frmCommSettings::FirstPort));
        portRead = true;
    });
    // A port the communication settings do not offer (0 of a key cut short
    // or no number, a negative one) would fail at every start of
    // communication, and the exit would write it back: it gives COM1, as the
    // settings dialog gives it, and the user is told when the file gave it.
    takeOffered(gCommPort, gCommPort >= frmCommSettings::FirstPort && gCommPort <= frmCommSettings::LastPort, portRead,
                frmCommSettings::FirstPort, TextId::TheSettingsFileGivesComPort, TextId::ButThePortsAre1To32);
    // A rate the communication settings do not offer (a key cut short, as
    // "9" of "9600") would open the port at a speed no drive has, 0 even
    // hanging up the line; the exit writes the default back. The user is
    // told, as of a node, when the file gave it: the key was his.
    bool baudRead = false;
    steps.run([&] {
        gBaudrate = checked<int32_t>(read(RS232, QStringLiteral("Baudrate"), DefaultBaudrate));
        baudRead = true;
    });
    takeOffered(gBaudrate, offersBaudrate(gBaudrate), baudRead, DefaultBaudrate, TextId::TheSettingsFileGivesBaudRate,
                TextId::WhichTheProgramDoesNotOffer);
    // A negative interval would end the polling; 0 is the one that polls
    // without a pause, chosen as such: a value that is no number (one cut
    // short after its "=") would read as 0 as well. Those give the default,
    // and so does a key that could not be read: the start's 0 is nobody's
    // choice.
    bool pollTaken = false;
    steps.run([&] {
        const std::optional<QString> text = PrivateProfile::GetString(RS232, QStringLiteral("PollInterval"), file);
        if (text && !givesNumber(*text)) {
            tellSettingsValue(TextId::TheSettingsFileGivesPollInterval, QLatin1Char('"') + *text + QLatin1Char('"'),
                              TextId::WhichIsNoNumberOfMilliseconds);
            return;
        }
        const int16_t interval = checked<int16_t>(read(RS232, QStringLiteral("PollInterval"), DefaultPollInterval));
        if (interval < 0) {
            tellSettingsValue(TextId::TheSettingsFileGivesPollInterval, QString::number(interval),
                              TextId::ButAnIntervalIsNeverNegative);
            return;
        }
        gPollInterval = interval;
        pollTaken = true;
    });
    if (!pollTaken)
        gPollInterval = DefaultPollInterval;

    clsWindowPlacement placement;
    clsWindowPlacement defaults;
    setDefaultPlacement(defaults);
    steps.run([&] {
        placement.setLeft(float(read(WindowSettings, QStringLiteral("frmMain_Left"), int64_t(defaults.Left()))));
    });
    steps.run([&] {
        placement.setTop(float(read(WindowSettings, QStringLiteral("frmMain_Top"), int64_t(defaults.Top()))));
    });
    steps.run([&] {
        placement.setWidth(float(read(WindowSettings, QStringLiteral("frmMain_Width"), int64_t(defaults.Width()))));
    });
    steps.run([&] {
        placement.setHeight(float(read(WindowSettings, QStringLiteral("frmMain_Height"), int64_t(defaults.Height()))));
    });
    steps.run([&] {
        if (!fitsTheScreen(placement, mainWindow))
            setDefaultPlacement(placement);
        placement.setVisible(false);
        placement.SetWinPlacement(mainWindow);
    });

    steps.run([&] {
        const int16_t state = checked<int16_t>(read(WindowSettings, QStringLiteral("frmMain_State"), 0));
        // A window never starts minimized; a state the program never writes
        // (only 0, 1 and 2 are stored) is taken as normal.
        gMainWindowState = state == 2 ? 2 : 0;
    });

    steps.run([&] { gNoWatchWarn = read(General, QStringLiteral("NoWatchWarn"), 0) != 0; });
}

void PutIniData(QWidget *mainWindow, const QVector<OnlineWindowKeys> &onlineWindows, bool askUser)
{
    const QString file = PrivateProfile::FilePath(gIniFile);
    KeySteps steps(QStringLiteral("PutIniData"), askUser);
    // Each key rewrites the whole file: once a write failed (a full disk, a
    // read-only file or folder, a folder in the file's place), the keys
    // after it would fail alike, so the failure is reported once and the
    // file is left as the last good write made it. The user's settings are
    // lost, which he is told.
    bool writeFailed = false;
    auto write = [&](const QString &section, const QString &key, const QString &value) {
        return steps.run([&] {
            if (writeFailed)
                return;
            std::optional<RuntimeError> failure;
            if (!PrivateProfile::WriteString(section, key, value, file, &failure) && failure) {
                writeFailed = true;
                throw *failure;
            }
        });
    };

    write(General, QStringLiteral("NoWatchWarn"), flagText(gNoWatchWarn));

    write(RS232, QStringLiteral("NodeAdr"), QString::number(gNodeAdr));
    write(RS232, QStringLiteral("CommPort"), QString::number(gCommPort));
    write(RS232, QStringLiteral("Baudrate"), QString::number(gBaudrate));
    write(RS232, QStringLiteral("PollInterval"), QString::number(gPollInterval));

    clsWindowPlacement placement;
    steps.run([&] { placement.GetWinPlacement(mainWindow); });
    write(WindowSettings, QStringLiteral("frmMain_Left"), twipsText(placement.Left()));
    write(WindowSettings, QStringLiteral("frmMain_Top"), twipsText(placement.Top()));
    write(WindowSettings, QStringLiteral("frmMain_Width"), twipsText(placement.Width()));
    write(WindowSettings, QStringLiteral("frmMain_Height"), twipsText(placement.Height()));
    write(WindowSettings, QStringLiteral("frmMain_State"), QString::number(placement.WindowState()));

    for (const OnlineWindowKeys &w : onlineWindows) {
        if (!write(WindowSettings, w.name + QStringLiteral("_Left"), QString::number(w.left))
            || !write(WindowSettings, w.name + QStringLiteral("_Top"), QString::number(w.top))
            || !write(WindowSettings, w.name + QStringLiteral("_Width"), QString::number(w.width))
            || !write(WindowSettings, w.name + QStringLiteral("_Height"), QString::number(w.height))
            || !write(WindowSettings, w.name + QStringLiteral("_Visible"), flagText(w.visible)))
            return;
    }
}

namespace {

QPointer<frmProgress> progressWindow;
int progressPercent = 0;

frmProgress &progress()
{
    if (progressWindow.isNull())
        progressWindow = new frmProgress(frmMain::instance());
    return *progressWindow;
}

template <class T>
OnlineWindow *loadOnline()
{
    return ChildWindow::Load<T>();
}

} // namespace

void ShowProgress(int percent, const QString &caption)
{
    if (percent < 0) {
        if (!progressWindow.isNull())
            progressWindow->hide();
        PromptService::instance().SetWaitCursor(false);
        progressPercent = percent;
        return;
    }
    frmProgress &window = progress();
    if (percent == progressPercent)
        return;
    if (!caption.isNull())
        window.setWindowTitle(caption);
    percent = qMin(percent, 100);
    progressPercent = percent;
    if (window.isHidden()) {
        PromptService::instance().SetWaitCursor(true);
        if (frmMain *main = frmMain::instance())
            modDUtil::CenterForm(&window, main);
        else
            modDUtil::CenterOnScreen(&window);
        // Painted once the display has mapped it, in the next pass of the
        // event loop: in a transfer, the wait for the next answer.
        window.show();
    }
    window.ShowPercent(percent);
}

QString VersionText()
{
    return QString::number(CORVANE_VERSION_MAJOR) + QLatin1Char('.') + QString::number(CORVANE_VERSION_MINOR);
}

QString VersionBuildText()
{
    return VersionText() + modVBLM_RTR::GetText(TextId::Build) + QString::number(CORVANE_VERSION_REVISION)
           + QLatin1Char(')');
}

void GatherOnlineWindows()
{
    gOnlineWindows.Clear();
    gOnlineWindows.Add(QStringLiteral("frmDisplay"), loadOnline<frmDisplay>);
    gOnlineWindows.Add(QStringLiteral("frmTerminal"), loadOnline<frmTerminal>);
    gOnlineWindows.Add(QStringLiteral("frmCtrlScheme"), loadOnline<frmCtrlScheme>);
    gOnlineWindows.Add(QStringLiteral("frmParamList"), loadOnline<frmParamList>);
    gOnlineWindows.Add(QStringLiteral("frmExtBoard"), loadOnline<frmExtBoard>);
    gOnlineWindows.Add(QStringLiteral("frmTorque"), loadOnline<frmTorque>);
    gOnlineWindows.Add(QStringLiteral("frmVelocity"), loadOnline<frmVelocity>);
    gOnlineWindows.Add(QStringLiteral("frmPosing"), loadOnline<frmPosing>);
    gOnlineWindows.Add(QStringLiteral("frmHoming"), loadOnline<frmHoming>);
    gOnlineWindows.Add(QStringLiteral("frmStatusWord"), loadOnline<frmStatusWord>);
    gOnlineWindows.Add(QStringLiteral("frmRecorder"), loadOnline<frmRecorder>);
    gOnlineWindows.Add(QStringLiteral("frmRw"), loadOnline<frmRw>);
    gOnlineWindows.LoadAll();
}

void GatherConfigWindows()
{
    gConfigWindows.Clear();
    CtrlSchemeModel::UnregisterHotSpots();
    for (const ConfigWindowRow &row : ConfigWindowTable::Rows()) {
        gConfigWindows.Add(row.key, row.load, row.parameters);
        CtrlSchemeModel::RegisterHotSpots(row.key, row.hotSpots);
    }
}

namespace {

// Exit steps: every step runs even when one before it failed.
void exitStep(const std::function<void()> &run)
{
    try {
        run();
    } catch (...) {
        // The program must end, whatever this step met.
    }
}

QVector<OnlineWindowKeys> onlineWindowSettings()
{
    // Every window of the registry, also one unloaded meanwhile (the
    // read/write window closed during a watch): loading it again gives its
    // position and a visibility of 0 in place of a stale key.
    QVector<OnlineWindowKeys> keys;
    for (const QString &name : gOnlineWindows.Keys()) {
        try {
            const OnlineWindow *window = gOnlineWindows.Item(name);
            keys.append({window->Name(), window->Left(), window->Top(), window->Width(), window->Height(),
                         window->Visible()});
        } catch (...) {
            // A window that cannot give its place writes no keys; the stored ones stay.
        }
    }
    return keys;
}

} // namespace

void AppExit(bool &cancel)
{
    cancel = false;
    bool pending = false;
    exitStep([&pending] { pending = gRS232 && gRS232->CommPending(); });
    if (pending) {
        exitStep([] {
            Prompt::MsgBox(modVBLM_RTR::GetText(TextId::CommunicationPending) + QStringLiteral("\r\n") + modVBLM_RTR::GetText(TextId::PleaseStopCommunicationBeforeTerminating),
                           Mb::OKOnly);
        });
        cancel = true;
        return;
    }
    exitStep([] { PutIniData(frmMain::instance(), onlineWindowSettings()); });
    EndProgram();
}

void SessionEnd()
{
    // An exit under way has written the settings and ends by itself.
    if (gTerminating)
        return;
    // Until the start-up has read the settings, the program holds only their
    // defaults, which must not replace the user's.
    if (!gStarting)
        exitStep([] { PutIniData(frmMain::instance(), onlineWindowSettings(), false); });
    // A start under way sends nothing more, and a drive it may have started
    // gets the program's own Stop; a drive started earlier stays as it is.
    exitStep([] { modCANobjects::CancelStarts(true); });
    gTerminating = true;
    gAbort = true;
    // Every event loop ends, the waits of drive calls and dialogs included;
    // the main loop's caller then ends the program.
    QCoreApplication::exit(0);
}

void EndProgram()
{
    // A start cut short here may have started the drive: the program's own
    // Stop goes out before the end, and nothing after it.
    exitStep([] { modCANobjects::CancelStarts(true); });
    gTerminating = true;
    gAbort = true;
    exitStep([] { modDUtil::DoEvents(); });
    exitStep([] {
        if (gRS232)
            gRS232->RunComm(false);
    });
    exitStep([] { gOnlineWindows.UnloadAll(); });
    exitStep([] { gConfigWindows.UnloadAll(); });
    // A call that waits keeps the object until it returns.
    exitStep([] { gRS232.reset(); });
}

namespace {

QPointer<frmNoComm> noCommWindow;

// The identification blinks the lamp by hiding and showing it; whatever
// ends the identification, the lamp is left lit.
class LampBlink {
public:
    LampBlink() = default;
    LampBlink(const LampBlink &) = delete;
    LampBlink &operator=(const LampBlink &) = delete;
    ~LampBlink()
    {
        if (CommIndicator *indicator = CommIndicator::instance())
            indicator->SetCommLedVisible(true);
    }
    void Toggle()
    {
        if (CommIndicator *indicator = CommIndicator::instance())
            indicator->SetCommLedVisible(!indicator->CommLedVisible());
    }
};

void ShowNoComm()
{
    if (noCommWindow.isNull() || noCommWindow->IsUnloaded())
        noCommWindow = ChildWindow::Load<frmNoComm>();
    noCommWindow->Show();
}

void UnloadNoComm()
{
    if (!noCommWindow.isNull() && !noCommWindow->IsUnloaded())
        noCommWindow->Unload();
}

// How the windows shown in the main window lie on each other, taken before
// they are hidden to be shown again (a reconnection, a language change).
// Each show raises its window, and in registry order that would bring the
// control scheme up over the terminal's lowest rows: once shown, they are
// put back as they lay, with the same window active.
class ShownStacking {
public:
    ShownStacking()
    {
        frmMain *main = frmMain::instance();
        if (main == nullptr)
            return;
        for (QMdiSubWindow *frame : main->mdiArea()->subWindowList(QMdiArea::StackingOrder)) {
            if (!frame->isHidden())
                m_lowestFirst.append(frame);
        }
        m_active = main->mdiArea()->activeSubWindow();
    }

    void Restore() const
    {
        frmMain *main = frmMain::instance();
        if (main == nullptr)
            return;
        if (!m_active.isNull() && !m_active->isHidden())
            main->mdiArea()->setActiveSubWindow(m_active.data());
        for (const QPointer<QMdiSubWindow> &frame : m_lowestFirst) {
            if (!frame.isNull() && !frame->isHidden())
                frame->raise();
        }
    }

private:
    QList<QPointer<QMdiSubWindow>> m_lowestFirst;
    QPointer<QMdiSubWindow> m_active;
};

} // namespace

void Main()
{
    QPointer<frmStart> splash;
    try {
        PromptService::instance().SetWaitCursor(true);
        gStarting = true;
        gIniFile = QStringLiteral("Corvane.ini");
        const QString commandLine = QCoreApplication::arguments().mid(1).join(QLatin1Char(' '));
        modVBLM_RTR::SetCommandLine(commandLine);
        modVBLM_RTR::SetLanguageDialog(&frmVBLM_RTS::AskForLanguage);
        // The first lookup makes the localization choose the language.
        modVBLM_RTR::GetText(TextId::TranslateThisStringSomehowToInitialize);
        // The session may end while the start waits for the user (the
        // language question here, a box about the settings file below):
        // every loop has ended then, and what the start would go on with
        // (a window, a box nobody answers, the port) is not started.
        if (gTerminating) {
            PromptService::instance().SetWaitCursor(false);
            return;
        }
        QtTranslation::UseLanguage(gLanguage);

        frmMain *main = frmMain::instance();
        if (main == nullptr) {
            main = new frmMain;
            main->setAttribute(Qt::WA_DeleteOnClose);
        }
        splash = new frmStart(main);
        splash->show();
        modDUtil::DoEvents();

        if (commandLine.toUpper().contains(frmPassword::MaintAccessCode()))
            gMaintMode = true;
        GetIniData(main);

        gParamSet = std::make_unique<clsParamSet>();
        gPollObjs.clear();
        GatherOnlineWindows();
        GatherConfigWindows();
        // The motor-file menus are reached through the installed windows.
        ProgramWindows::Install();
        modFile::InitDirs();
        modFile::ListMotorFiles();
        ShowProgress(-1);
        frmOpenConfig::instance();
        modCANobjects::InitCANObjects();
        gChangedParObj = -1;
        if (gTerminating) {
            splash->close();
            splash->deleteLater();
            PromptService::instance().SetWaitCursor(false);
            return;
        }
        CreateRS232();
        gStarting = false;

        if (gMainWindowState == 2)
            main->showMaximized();
        else
            main->show();
        splash->close();
        splash->deleteLater();

        if (ConnectToNode(gNodeAdr, true))
            RestoreOnlineWindows();
    } catch (...) {
        modDUtil::ShowError(QStringLiteral("Main"));
        // Whatever failed, the user is left with a program he can see and
        // end: the main window, offline, and no splash window over it.
        gStarting = false;
        if (frmMain *main = frmMain::instance(); main != nullptr && main->isHidden())
            main->show();
        if (!splash.isNull()) {
            splash->close();
            splash->deleteLater();
        }
    }
    PromptService::instance().SetWaitCursor(false);
}

void CreateRS232()
{
    gRS232 = std::make_unique<clsRS232>();
    gRS232->objTLComm().setTimeOutInterval(100);
}

bool ConnectToNode(int32_t node, bool force)
{
    gConfigWindows.UnloadAll();
    const ShownStacking stacking;
    QVector<QPointer<OnlineWindow>> hidden;
    for (OnlineWindow *window : gOnlineWindows.LoadedWindows()) {
        if (window->Visible()) {
            hidden.append(window);
            window->HideForm();
        }
    }
    const std::shared_ptr<clsRS232> comm = HeldCommObject();
    comm->RunComm(false);
    comm->RemovePollObj(-1, -1);
    gNodeAdr = node;
    comm->AddPollObj(DriveObject::Statusword, 0);
    comm->AddPollObj(DriveObject::ChangedParameter, 0);
    if (!IdentifyDrive(force))
        return false;
    for (const QPointer<OnlineWindow> &window : hidden) {
        if (!window.isNull() && !window->IsUnloaded())
            window->ShowForm();
    }
    stacking.Restore();
    return true;
}

bool IdentifyDrive(bool force)
{
    constexpr int Tries = 11;
    try {
        gAbort = false;
        gOnline = false;
        const std::shared_ptr<clsRS232> comm = HeldCommObject();
        if (!comm->RunComm(true))
            return false;
        int32_t deviceType = 0;
        {
            LampBlink lamp;
            bool found = false;
            for (int attempt = 1; attempt <= Tries; ++attempt) {
                int16_t length = 0;
                const bool read = comm->ReadValue(DriveObject::DeviceType, 0, deviceType, length, true);
                modDUtil::DoEvents();
                if (read && deviceType > 0) {
                    found = true;
                    break;
                }
                if (gAbort)
                    break;
                lamp.Toggle();
            }
            if (!found && !gAbort) {
                comm->RunComm(false);
                ShowNoComm();
                gAbort = true;
            }
        }
        // A Cancel of the user, or the program ending meanwhile.
        if (gAbort)
            return gOnline;
        UnloadNoComm();

        if (!force && deviceType == ParamSet().iParSetNo()) {
            // A drive that was reset has forgotten its maintenance state.
            gOnline = SetMaintMode(gMaintMode);
        } else {
            gOnline = false;
            if (ParamSet().ReadParIniFile(deviceType)) {
                ParamSet().setLanguage(QLParLanguage());
                gOnline = ParamSet().UpLoad();
                modCANobjects::ErrReadObjects();
            }
        }
    } catch (...) {
        // Ends the identification with the gOnline reached so far, without a message.
    }
    return gOnline;
}

namespace {

// The frame an online window shows in the main window; nullptr for one that
// is not shown there.
QMdiSubWindow *shownFrame(const QString &name)
{
    auto *frame = qobject_cast<QMdiSubWindow *>(gOnlineWindows.Item(name)->parentWidget());
    return frame != nullptr && !frame->isHidden() && frame->widget() != nullptr ? frame : nullptr;
}

// The settings file holds a position of the window: its keys from an exit
// at which it was closed, or the user's own. A key that is there reads the
// same whatever the default.
bool HasSavedPosition(const QString &name)
{
    const QString file = PrivateProfile::FilePath(gIniFile);
    for (const char *suffix : {"_Left", "_Top", "_Width", "_Height"}) {
        const QString key = name + QLatin1String(suffix);
        if (PrivateProfile::GetInt(WindowSettings, key, 0, file)
            == PrivateProfile::GetInt(WindowSettings, key, 1, file))
            return true;
    }
    return false;
}

// The default set, placed from the sizes its windows took once shown: the
// list has widened to its columns by then, and every text is set in the
// language in use. A window whose position the settings file holds stays
// where its load handler put it.
void ArrangeTheDefaultSet(const QStringList &names)
{
    QMdiSubWindow *display = shownFrame(names.at(0));
    QMdiSubWindow *terminal = shownFrame(names.at(1));
    QMdiSubWindow *scheme = shownFrame(names.at(2));
    QMdiSubWindow *list = shownFrame(names.at(3));
    if (display == nullptr || terminal == nullptr || scheme == nullptr || list == nullptr)
        return;
    const QWidget *contents = list->widget();
    const QSize decoration = list->size() - contents->size();
    DefaultSetLayout::Sizes sizes;
    sizes.display = display->size();
    sizes.terminal = terminal->size();
    sizes.scheme = scheme->size();
    sizes.list = list->size();
    sizes.listLeast = (contents->minimumSizeHint().expandedTo(contents->minimumSize()) + decoration)
                          .expandedTo(list->minimumSizeHint());
    const DefaultSetLayout::Placement placed = DefaultSetLayout::Arrange(list->mdiArea()->contentsRect().size(), sizes);
    const struct {
        QMdiSubWindow *frame;
        QRect place;
        const QString &name;
    } windows[] = {{display, placed.display, names.at(0)},
                   {terminal, placed.terminal, names.at(1)},
                   {scheme, placed.scheme, names.at(2)},
                   {list, placed.list, names.at(3)}};
    for (const auto &window : windows) {
        if (!HasSavedPosition(window.name))
            window.frame->setGeometry(window.place);
    }
}

} // namespace

void RestoreOnlineWindows()
{
    const QString file = PrivateProfile::FilePath(gIniFile);
    bool shown = false;
    for (const QString &name : gOnlineWindows.Keys()) {
        if (PrivateProfile::GetInt(WindowSettings, name + QStringLiteral("_Visible"), 0, file) != 0) {
            gOnlineWindows.Item(name)->ShowForm();
            shown = true;
        }
    }
    if (!shown) {
        const QStringList defaultSet{QStringLiteral("frmDisplay"), QStringLiteral("frmTerminal"),
                                     QStringLiteral("frmCtrlScheme"), QStringLiteral("frmParamList")};
        for (const QString &name : defaultSet)
            gOnlineWindows.Item(name)->ShowForm();
        ArrangeTheDefaultSet(defaultSet);
    }
    // The control scheme lies lowest, at every start as at the first: where
    // the area is too low for it below the terminal it rises under it, and
    // the terminal's rows and the list stay above it. Shown in the
    // registry's order, it would lie over the terminal.
    if (QMdiSubWindow *scheme = shownFrame(QStringLiteral("frmCtrlScheme")))
        scheme->lower();
}

void LanguageChanged()
{
    const auto step = [](const std::function<void()> &run) {
        try {
            run();
        } catch (...) {
            // Every step runs even when one before it failed.
        }
    };
    step([] { modVBLM_RTR::ChangeLanguage(); });
    step([] { QtTranslation::UseLanguage(gLanguage); });
    step([] { ParamSet().setLanguage(QLParLanguage()); });
    step([] { gConfigWindows.UnloadAll(); });
    const ShownStacking stacking;
    for (OnlineWindow *window : gOnlineWindows.LoadedWindows()) {
        const QPointer<OnlineWindow> guarded(window);
        step([&guarded] {
            if (guarded.isNull() || !guarded->Visible())
                return;
            guarded->HideForm();
            guarded->ShowForm();
        });
    }
    step([&stacking] { stacking.Restore(); });
    step([] {
        frmOpenConfig *chooser = frmOpenConfig::instance();
        chooser->FillList();
        if (chooser->Visible())
            chooser->Show();
    });
}

int16_t QLParLanguage()
{
    try {
        QStringList names;
        int32_t idOffset = 0;
        modVBLM_RTR::GetLanguages(names, idOffset);
        if (gLanguage < 1 || gLanguage > names.size())
            throw RuntimeError(ErrNo::SubscriptRange, platformErrorText(ErrNo::SubscriptRange));
        const QString name = names.at(gLanguage - 1).toUpper();
        return name == QLatin1String("GERMAN") || name == QLatin1String("DEUTSCH") ? 0 : 1;
    } catch (...) {
        modDUtil::ShowError(QStringLiteral("QLParLanguage"));
        return 1;
    }
}

} // namespace modMain
