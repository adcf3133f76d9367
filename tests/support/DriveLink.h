// Helpers for tests that talk to the virtual drive over the serial link.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace DriveLink {

// Runs the event loop until done() holds or timeoutMs has passed; false on
// timeout. The timeout is explicit because the tiers wait on steps of very
// different length (a single poll against a whole upload).
bool waitFor(const std::function<bool()> &done, int timeoutMs);

// One request the drive received, from its frame log.
struct Request {
    int object;
    int subIndex;
    QString data;   // the written bytes; empty for a read
};

QList<Request> requests(const QString &log);

// The parameter requests of a log in order, as a test writes them down:
// "P107 := 2" for a write (the value as a signed 16-bit number) and, when
// reads are asked for, "P106?" for a read.
QStringList parameterTraffic(const QString &log, bool withReads);

// How many requests for object.sub-index the drive has received so far.
int requestsFor(const QString &log, int object, int subIndex);

// The requests the program made, each once however often it went out: an
// attempt the engine sent again because an answer time-out expired is left
// out, so a test judges what the program asked, not how often the link
// needed to carry it (DriveLink.cpp tells the rule and what it may fold
// wrongly). `from` is a position in log (a mark, VirtualDrive::mark or the
// log's size): only requests logged from there on are listed, each judged
// against the whole log. answerTimeoutMs is the engine's answer time-out
// while the log was written (the shortest, if it changed); the program's
// 100 ms is the shortest any drive test runs with. Polls are counted with
// requestsFor(log, ...) and waitForPollCycles instead.
QList<Request> requestsWithoutResends(const QString &log, qsizetype from = 0, int answerTimeoutMs = 100);

// parameterTraffic and requestsFor over a list of requests, e.g. one of
// requestsWithoutResends.
QStringList parameterTraffic(const QList<Request> &requests, bool withReads);
int requestsFor(const QList<Request> &requests, int object, int subIndex);

// How many answers for object.sub-index the drive has sent so far.
int answersFor(const QString &log, int object, int subIndex);

// Waits until the drive has received `cycles` more status-word polls, the
// first request of every poll cycle. One telegram is in flight at a time, so
// every request sent before the call has then reached the drive's log.
bool waitForPollCycles(const std::function<QString()> &log, int cycles);

// Names of the online windows currently visible, in registry order.
QStringList shownOnlineWindows();

} // namespace DriveLink
