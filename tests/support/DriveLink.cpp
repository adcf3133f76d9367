#include "support/DriveLink.h"

#include "services/modDUtil.h"

#include <QElapsedTimer>
#include <QRegularExpression>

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

QList<Request> requests(const QString &log)
{
    static const QRegularExpression line(
        QStringLiteral(R"( rx .*\| node \d+ blk 0x[0-9A-F]+ obj 0x([0-9A-F]{4})\.(\d+)(?: data ([0-9A-F ]+))?)"));
    QList<Request> result;
    for (const QString &text : log.split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch m = line.match(text);
        if (m.hasMatch())
            result.append({m.captured(1).toInt(nullptr, 16), m.captured(2).toInt(), m.captured(3).trimmed()});
    }
    return result;
}

QStringList parameterTraffic(const QString &log, bool withReads)
{
    QStringList traffic;
    for (const Request &r : requests(log)) {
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
