#include "support/DriveLink.h"

#include "services/modDUtil.h"

#include <QElapsedTimer>
#include <QRegularExpression>

#include <algorithm>
#include <optional>

namespace DriveLink {

bool waitFor(const std::function<bool()> &done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        modDUtil::Wait(10);
    }
    return true;
}

namespace {

// The request a log line holds, if it is one with an object.
std::optional<Request> requestOf(const QString &text)
{
    static const QRegularExpression line(
        QStringLiteral(R"( rx .*\| node \d+ blk 0x[0-9A-F]+ obj 0x([0-9A-F]{4})\.(\d+)(?: data ([0-9A-F ]+))?)"));
    const QRegularExpressionMatch m = line.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    return Request{m.captured(1).toInt(nullptr, 16), m.captured(2).toInt(), m.captured(3).trimmed()};
}

} // namespace

QList<Request> requests(const QString &log)
{
    QList<Request> result;
    for (const QString &text : log.split(QLatin1Char('\n'))) {
        if (const std::optional<Request> r = requestOf(text))
            result.append(*r);
    }
    return result;
}

// A resend and a second request look alike in the log: when an answer
// time-out expires the engine sends the same frame again, byte for byte.
// Three things tell them apart:
// - Nothing goes between. Another frame of the program's ends the request,
//   and so does a console line: the test's own code, and with it its
//   commands to the drive, runs only between the program's blocking calls.
//   (A user's command can go between an attempt and its retry; the retry
//   then counts as a request of its own.)
// - The engine sends a telegram at most MaxRetry + 1 = 4 times.
// - Time. The k-th attempt leaves (k - 1) answer time-outs after the first
//   (the engine times them precisely, never early), and the first not
//   before the drive's last line ahead of it: the answer or console reply
//   the program or the test waited for, or something earlier still.
//   Measured from that line a resend is always that late, however late the
//   program or the drive ran, so none is missed; the margin covers a line
//   the drive wrote a little late while it worked off frames that had piled
//   up (an earlier resend, a broadcast).
//
// What it folds wrongly: a second identical request that came as late as a
// resend, because the program spent a time-out on something else (opening a
// window, a loaded machine) while the link was quiet. The log cannot tell
// that from a program held up before it took the answer, which resends. A
// test that wants the same request twice in a row marks the log between
// the two (VirtualDrive::mark); elsewhere a doubled request after such a
// pause goes unseen. Polls run on between the test's steps: a poll resent
// across a console line counts twice, and cyclic polls of one object fold.
QList<Request> requestsWithoutResends(const QString &log, qsizetype from, int answerTimeoutMs)
{
    constexpr qint64 MarginUs = 10'000;
    const qint64 resendAfterUs = answerTimeoutMs * qint64{1000} - MarginUs;
    // The engine sends a telegram at most MaxRetry + 1 = 4 times.
    constexpr int AttemptsPerRequest = 4;
    static const QRegularExpression stamped(QStringLiteral(R"(^\s*(\d+)\.(\d{6}) (.*)$)"));

    QList<Request> result;
    QString frame;          // the program's last frame, as the drive logged its bytes
    int attempts = 0;       // how often that frame went out for its request so far
    qint64 ahead = 0;       // time of the drive's last line before the request's first attempt
    qint64 previous = 0;    // time of the line before the current one
    qsizetype at = 0;
    while (at < log.size()) {
        qsizetype end = log.indexOf(QLatin1Char('\n'), at);
        if (end < 0)
            end = log.size();
        const QString text = log.mid(at, end - at);
        const QRegularExpressionMatch m = stamped.match(text);
        if (m.hasMatch()) {
            const qint64 time = m.captured(1).toLongLong() * 1'000'000 + m.captured(2).toLongLong();
            const QString rest = m.captured(3);
            if (rest.startsWith(QLatin1String("rx "))) {
                const QString bytes = rest.section(QLatin1String(" | "), 0, 0);
                const bool resend =
                    bytes == frame && attempts < AttemptsPerRequest && time - ahead >= attempts * resendAfterUs;
                if (resend) {
                    ++attempts;
                } else {
                    frame = bytes;
                    attempts = 1;
                    ahead = previous;
                    if (at >= from) {
                        if (const std::optional<Request> r = requestOf(text))
                            result.append(*r);
                    }
                }
            } else if (rest.startsWith(QLatin1String("console"))) {
                frame.clear();
            }
            previous = time;
        }
        at = end + 1;
    }
    return result;
}

QStringList parameterTraffic(const QString &log, bool withReads)
{
    return parameterTraffic(requests(log), withReads);
}

QStringList parameterTraffic(const QList<Request> &requests, bool withReads)
{
    QStringList traffic;
    for (const Request &r : requests) {
        if (r.object < 0x2000 || r.object > 0x24FF)
            continue;
        const QString par = QStringLiteral("P%1").arg(r.object - 0x2000);
        if (r.data.isEmpty()) {
            if (withReads)
                traffic.append(par + QLatin1Char('?'));
            continue;
        }
        // The data bytes stand least significant first.
        const QStringList bytes = r.data.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        int value = 0;
        for (qsizetype i = bytes.size() - 1; i >= 0; --i)
            value = value * 256 + bytes[i].toInt(nullptr, 16);
        traffic.append(par + QStringLiteral(" := ") + QString::number(static_cast<int16_t>(value)));
    }
    return traffic;
}

int requestsFor(const QString &log, int object, int subIndex)
{
    const QString fields = QStringLiteral(" %1 %2 %3 ")
                               .arg(object & 0xFF, 2, 16, QLatin1Char('0'))
                               .arg(object >> 8, 2, 16, QLatin1Char('0'))
                               .arg(subIndex, 2, 16, QLatin1Char('0'))
                               .toUpper();
    int count = 0;
    for (const QString &line : log.split(QLatin1Char('\n'))) {
        if (line.contains(QLatin1String(" rx ")) && line.section(QLatin1Char('|'), 0, 0).contains(fields))
            ++count;
    }
    return count;
}

int requestsFor(const QList<Request> &requests, int object, int subIndex)
{
    return static_cast<int>(std::count_if(requests.begin(), requests.end(), [&](const Request &r) {
        return r.object == object && r.subIndex == subIndex;
    }));
}

int answersFor(const QString &log, int object, int subIndex)
{
    // The decoded half of a log line names the object, e.g. "obj 0x6040.0 data 0F 00".
    const QString named = QStringLiteral(" obj 0x") + QString::number(object, 16).toUpper().rightJustified(4, QLatin1Char('0'))
        + QLatin1Char('.') + QString::number(subIndex) + QLatin1Char(' ');
    int count = 0;
    for (const QString &line : log.split(QLatin1Char('\n'))) {
        if (line.contains(QLatin1String(" tx ")) && (line.section(QLatin1Char('|'), 1) + QLatin1Char(' ')).contains(named))
            ++count;
    }
    return count;
}

bool waitForPollCycles(const std::function<QString()> &log, int cycles)
{
    constexpr int Statusword = 0x6041;
    const int before = requestsFor(log(), Statusword, 0);
    return waitFor([&] { return requestsFor(log(), Statusword, 0) >= before + cycles; }, 5000);
}

} // namespace DriveLink
