// Reading the virtual drive's frame log as the drive tests do: which
// attempts on the wire are resends of one request and which are requests.
#include "support/DriveLink.h"

#include <gtest/gtest.h>

namespace {

// Formats a time as seconds and six digits of microseconds, seconds padded to width 6, with a
// trailing space before the log text.
QString stamp(double ms)
{
    // Rounds to the nearest microsecond: 100.5 ms gives 100500 us, printed as "     0.100500 ".
    const auto us = static_cast<long long>(ms * 1000.0 + 0.5);
    return QString::asprintf("%6lld.%06lld ", us / 1000000, us % 1000000);
}

QString hex(int value, int digits)
{
    // Uppercase hex, zero-padded on the left to `digits`; a longer value is not cut.
    return QString::number(value, 16).toUpper().rightJustified(digits, QLatin1Char('0'));
}

// A parameter request as the drive logs it: a read, or a write of data.
QString rx(double ms, int par, const char *data = nullptr)
{
    // Parameter n is object 0x2000 + n, sent low byte first: P5 gives 0x2005, logged as "05 20".
    const int object = 0x2000 + par;
    // Starts with a space so it can be appended directly; it is empty for a read.
    const QString written = data ? QLatin1Char(' ') + QString::fromLatin1(data) : QString();
    // Block 0x02 marks a write carrying data and 0x01 a read; a write's data appears twice, in the
    // raw bytes and after "data".
    return stamp(ms) + QStringLiteral("rx 02 %1 %2 00").arg(hex(object & 0xFF, 2), hex(object >> 8, 2)) + written
        + QStringLiteral(" | node 1 blk 0x%1 obj 0x%2.0").arg(data ? QStringLiteral("02") : QStringLiteral("01"), hex(object, 4))
        + (data ? QStringLiteral(" data") + written : QString());
}

QString tx(double ms)
{
    // One fixed answer line, whatever request it follows.
    return stamp(ms) + QStringLiteral("tx 02 06 81 11 | node 1 blk 0x11");
}

QString withheld(double ms)
{
    return stamp(ms) + QStringLiteral("   answer withheld: node 1 blk 0x11 [fault 1: drop]");
}

QString console(double ms)
{
    return stamp(ms) + QStringLiteral("console: state");
}

QString statusPoll(double ms)
{
    // A read of object 0x6041, which no rx() parameter maps to, so it is a different request lying
    // between two reads of P1.
    return stamp(ms) + QStringLiteral("rx 02 06 81 01 41 60 00 A5 | node 1 blk 0x01 obj 0x6041.0");
}

TEST(FrameLog, ResendsAfterAnAnswerTimeOutCountOnceAndRepeatedRequestsEachTime)
{
    // Each case gives a name, the log lines, and the requests parameterTraffic should report from
    // them when its second argument is true.
    const struct {
        const char *what;
        QStringList log;
        QStringList requests;
    } cases[] = {
        {"an answer the program took too late", {rx(0, 1), tx(0.3), rx(100.5, 1), tx(100.8)}, {"P1?"}},
        {"a drive that read both attempts at once", {rx(0, 7), tx(0.2), rx(150, 1), tx(150.1), rx(150.2, 1), tx(150.3)},
         {"P7?", "P1?"}},
        {"a value read again after its answer", {rx(0, 1), tx(0.3), rx(1.2, 1), tx(1.5)}, {"P1?", "P1?"}},
        {"a write the drive refused, written again", {rx(0, 5, "D0 07"), tx(0.3), rx(2, 5, "D0 07"), tx(2.3)},
         {"P5 := 2000", "P5 := 2000"}},
        {"another frame in between", {rx(0, 1), tx(0.3), statusPoll(120), tx(120.3), rx(240, 1), tx(240.3)},
         {"P1?", "P1?"}},
        {"another value", {rx(0, 5, "D0 07"), tx(0.3), rx(100, 5, "D1 07"), tx(100.3)}, {"P5 := 2000", "P5 := 2001"}},
        {"a mark of the test in between", {rx(0, 1), tx(0.3), console(1), rx(250, 1), tx(250.3)}, {"P1?", "P1?"}},
        {"a third attempt sooner than two time-outs", {rx(0, 1), withheld(0.1), rx(100, 1), tx(100.2), rx(150, 1)},
         {"P1?", "P1?"}},
        {"four attempts at most",
         {rx(0, 1), withheld(0.1), rx(100, 1), withheld(100.1), rx(200, 1), withheld(200.1), rx(300, 1), withheld(300.1),
          rx(400, 1), withheld(400.1)},
         {"P1?", "P1?"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The trailing newline ends the last line the same way as every line before it.
        const QString log = c.log.join(QLatin1Char('\n')) + QLatin1Char('\n');
        EXPECT_EQ(DriveLink::parameterTraffic(DriveLink::requestsWithoutResends(log), true), c.requests);
    }
}

TEST(FrameLog, AResendRightAfterAMarkFoldsIntoTheAttemptBeforeIt)
{
    const QString before = rx(0, 1) + QLatin1Char('\n') + tx(0.3) + QLatin1Char('\n');
    // The P1 read at 100.5 ms is the first line at offset before.size(), which is the second
    // argument to requestsWithoutResends.
    const QString log = before + rx(100.5, 1) + QLatin1Char('\n') + rx(101, 2) + QLatin1Char('\n');
    EXPECT_EQ(DriveLink::parameterTraffic(DriveLink::requestsWithoutResends(log, before.size()), true),
              QStringList{"P2?"});
}

} // namespace
