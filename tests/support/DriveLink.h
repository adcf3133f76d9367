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

// How many answers for object.sub-index the drive has sent so far.
int answersFor(const QString &log, int object, int subIndex);

// Waits until the drive has received `cycles` more status-word polls, the
// first request of every poll cycle. One telegram is in flight at a time, so
// every request sent before the call has then reached the drive's log.
bool waitForPollCycles(const std::function<QString()> &log, int cycles);

// Names of the online windows currently visible, in registry order.
QStringList shownOnlineWindows();

} // namespace DriveLink
