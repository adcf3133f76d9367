#pragma once

// The remote screens on a busy line against the virtual drive at its line
// time, polling without pause: the drive's frame log read back as requests
// and answers, and the fixture that starts the drive, loses polls on
// purpose and runs an action until a request shows in the log.
#include "RemoteDriveFixture.h"

#include "comm/DriveObject.h"
#include "comm/modCANobjects.h"

#include "support/ScriptedPrompt.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace busyline {

constexpr int Controlword = DriveObject::Controlword;
constexpr int RemoteModeParam = 0x2016;
const QString StopData = QStringLiteral("07 00");
const QString ShutDownData = QStringLiteral("06 00");

// One line of the drive's frame log: a request it received or an answer it
// sent.
struct Frame {
    bool request;
    int node;
    int object;
    int subIndex;
    QString data;
    QString text() const
    {
        return QStringLiteral("%1.%2").arg(object, 4, 16, QLatin1Char('0')).arg(subIndex).toUpper()
            + (data.isEmpty() ? QStringLiteral("?") : QLatin1Char('=') + data);
    }
    bool Is(int o, const QString &d) const { return request && object == o && data == d; }
};

inline QList<Frame> framesOf(const QString &log)
{
    static const QRegularExpression line(QStringLiteral(
        R"( (rx|tx) .*\| node (\d+) blk 0x[0-9A-F]+ obj 0x([0-9A-F]{4})\.(\d+)(?: data ([0-9A-F ]+))?)"));
    QList<Frame> frames;
    for (const QString &text : log.split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch m = line.match(text);
        if (m.hasMatch())
            frames.append({m.captured(1) == QLatin1String("rx"), m.captured(2).toInt(), m.captured(3).toInt(nullptr, 16),
                           m.captured(4).toInt(), m.captured(5).trimmed()});
    }
    return frames;
}

// The first frame at or after from that fits, or -1.
inline qsizetype find(const QList<Frame> &frames, qsizetype from, const std::function<bool(const Frame &)> &fits)
{
    for (qsizetype i = std::max<qsizetype>(from, 0); i < frames.size(); ++i) {
        if (fits(frames[i]))
            return i;
    }
    return -1;
}

// The request before frame at, or -1.
inline qsizetype requestBefore(const QList<Frame> &frames, qsizetype at)
{
    for (qsizetype i = at - 1; i >= 0; --i) {
        if (frames[i].request)
            return i;
    }
    return -1;
}

// A controlword write with enable operation in it: a start or an enable
// word.
inline bool EnableWord(const Frame &f)
{
    return f.request && f.object == Controlword && !f.data.isEmpty() && (f.data.left(2).toInt(nullptr, 16) & 0x0F) == 0x0F;
}

// The data bytes of a 2-byte value as a fault rule's data= filter takes them.
inline QString DataFilter(const QString &logBytes)
{
    return QString(logBytes).remove(QLatin1Char(' '));
}

class BusyLine : public RemoteDriveFixture {
protected:
    BusyLine()
    {
        lineTime = true;
        pollIntervalMs = 0;
        answerTimeoutMs = 100;
    }
    // From now on every answer to a poll is lost: the poll on the wire keeps
    // the line for all its attempts, and a request asked meanwhile waits.
    void losePolls(const QList<int> &polled)
    {
        for (int object : QList<int>{DriveObject::Statusword} + polled)
            addFault(QStringLiteral("drop obj=0x%1.0").arg(object, 4, 16, QLatin1Char('0')));
    }
    QList<Frame> framesSince(qsizetype at) const { return framesOf(drive->logText().mid(at)); }
    // Runs watch every millisecond while action runs, until watch returns
    // true.
    void whileRunning(const std::function<void()> &action, const std::function<bool()> &watch)
    {
        QTimer timer;
        timer.setInterval(1);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            if (watch())
                timer.stop();
        });
        timer.start();
        action();
        timer.stop();
    }
    void whileStarting(QPushButton *start, const std::function<bool()> &watch)
    {
        whileRunning([start] { start->click(); }, watch);
    }
    // Runs action, and then once a request that fits is in the log since at;
    // true when then ran. Once only: then may wait (a command's call), and
    // the watch goes on ticking inside its wait.
    bool whenSeen(const std::function<void()> &action, qsizetype at, const std::function<bool(const Frame &)> &fits,
                  const std::function<void()> &then)
    {
        bool ran = false;
        whileRunning(action, [&] {
            if (ran)
                return true;
            if (find(framesSince(at), 0, fits) < 0)
                return false;
            ran = true;
            then();
            return true;
        });
        return ran;
    }
    // The drive started, its velocity screen shown, and the link settled.
    void showVelocity(RemoteScreen *&velocity)
    {
        ASSERT_NO_FATAL_FAILURE(startDrive());
        velocity = shown<RemoteScreen>("frmVelocity");
        ASSERT_NE(velocity, nullptr);
        ASSERT_NO_FATAL_FAILURE(settle());
    }
    // Remote mode, velocity mode, switched on, written directly: an enable
    // word runs the drive.
    void switchOn()
    {
        gRS232->WriteValue(RemoteModeParam, 0, 3, 2);
        gRS232->WriteValue(Controlword, 0, 0x06, 2);
        gRS232->WriteValue(DriveObject::ModesOfOperation, 0, 2, 1);
        gRS232->WriteValue(Controlword, 0, 0x07, 2);
        // The mode the screens judge from.
        int32_t mode = 0;
        int16_t length = 0;
        gRS232->ReadValue(DriveObject::ModesOfOperationDisplay, 0, mode, length);
    }
    // What the user was told, in order.
    QStringList told() const
    {
        QStringList texts;
        for (const ScriptedPrompt::Call &call : prompt->calls(ScriptedPrompt::Kind::MsgBox))
            texts << call.text;
        return texts;
    }
    // The drive enabled in velocity mode, turning at rpm, by the velocity
    // screen's own Run.
    void runVelocity(RemoteScreen *velocity, int rpm)
    {
        // The mode question, unless the drive is in remote and velocity mode
        // already.
        if (!modCANobjects::InRemoteMode() || gCANObjects.item(modCANobjects::ObjKey(DriveObject::ModesOfOperationDisplay)).iValue != 2)
            prompt->answerMsgBox(Mb::Yes);
        velocity->findChild<QLineEdit *>(QStringLiteral("txtTargetVelo"))->setText(QString::number(rpm));
        button(velocity, "cmdWriteTargetVelo")->click();
        button(velocity, "cmdRun")->click();
        ASSERT_TRUE(DriveLink::waitFor([this] { return driveEnabled(); }, 3000));
    }
    // Everything requested from the Stop's first frame on, as text.
    static QStringList requestTexts(const QList<Frame> &frames, qsizetype from)
    {
        QStringList texts;
        for (qsizetype i = std::max<qsizetype>(from, 0); i < frames.size(); ++i) {
            if (frames[i].request)
                texts << frames[i].text();
        }
        return texts;
    }

    ScriptedPromptInstaller prompt;
};

} // namespace busyline
