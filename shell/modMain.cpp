#include "shell/modMain.h"

#include "platform/PrivateProfile.h"
#include "shell/PromptService.h"
#include "shell/RuntimeError.h"
#include "shell/clsWindowPlacement.h"
#include "shell/globals.h"
#include "shell/modDUtil.h"

#include <QGuiApplication>
#include <QScreen>

#include <functional>
#include <limits>

namespace modMain {

namespace {

const QString RS232 = QStringLiteral("RS232 Settings");
const QString WindowSettings = QStringLiteral("Window Settings");
const QString General = QStringLiteral("General Settings");

// The settings-file procedures go on with the next key when the user presses
// OK on an error report and leave when he presses Cancel.
class KeySteps {
public:
    explicit KeySteps(QString procName) : m_procName(std::move(procName)) {}

    // false once the user chose to leave.
    bool run(const std::function<void()> &step)
    {
        if (m_left)
            return false;
        try {
            step();
        } catch (...) {
            m_left = modDUtil::ShowError(m_procName) != Mb::OK;
        }
        return !m_left;
    }

private:
    QString m_procName;
    bool m_left = false;
};

template <class T>
T checked(int64_t value)
{
    if (value < std::numeric_limits<T>::min() || value > std::numeric_limits<T>::max())
        throw RuntimeError(ErrNo::Overflow, platformErrorText(ErrNo::Overflow));
    return static_cast<T>(value);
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
    return screen ? screen->geometry().size() * 15 : QSize();
}

} // namespace

void GetIniData(QWidget *mainWindow)
{
    const QString file = PrivateProfile::FilePath(gIniFile);
    auto read = [&](const QString &section, const QString &key, int64_t defaultValue) {
        return PrivateProfile::GetInt(section, key, defaultValue, file);
    };
    KeySteps steps(QStringLiteral("GetIniData"));

    steps.run([&] { gNodeAdr = checked<int16_t>(read(RS232, QStringLiteral("NodeAdr"), 1)); });
    steps.run([&] { gCommPort = checked<int16_t>(read(RS232, QStringLiteral("CommPort"), 1)); });
    steps.run([&] { gBaudrate = checked<int32_t>(read(RS232, QStringLiteral("Baudrate"), 9600)); });
    steps.run([&] { gPollInterval = checked<int16_t>(read(RS232, QStringLiteral("PollInterval"), 200)); });

    clsWindowPlacement placement;
    const QSize screen = screenTwips();
    steps.run([&] {
        placement.setLeft(float(read(WindowSettings, QStringLiteral("frmMain_Left"),
                                     int64_t(modDUtil::RoundHalfEven((screen.width() - 12000) / 2.0)))));
    });
    steps.run([&] {
        placement.setTop(float(read(WindowSettings, QStringLiteral("frmMain_Top"),
                                    int64_t(modDUtil::RoundHalfEven((screen.height() - 9000) / 2.0)))));
    });
    steps.run([&] { placement.setWidth(float(read(WindowSettings, QStringLiteral("frmMain_Width"), 12000))); });
    steps.run([&] { placement.setHeight(float(read(WindowSettings, QStringLiteral("frmMain_Height"), 9000))); });
    steps.run([&] {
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

void PutIniData(QWidget *mainWindow, const QVector<OnlineWindowKeys> &onlineWindows)
{
    const QString file = PrivateProfile::FilePath(gIniFile);
    KeySteps steps(QStringLiteral("PutIniData"));
    auto write = [&](const QString &section, const QString &key, const QString &value) {
        return steps.run([&] { PrivateProfile::WriteString(section, key, value, file); });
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

} // namespace modMain
