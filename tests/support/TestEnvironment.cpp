/*
 * Gives the test binaries their process-wide setup: a private settings folder and the C locale, a
 * QCoreApplication created on first need, and a flush of deferred deletions.
 */
#include "TestEnvironment.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QEvent>
#include <QDir>
#include <QTemporaryDir>
#include <clocale>

void prepareTestEnvironment()
{
    // Static, so the folder outlives every test and is removed only at process exit.
    static QTemporaryDir configHome;
    qputenv("XDG_CONFIG_HOME", QDir(configHome.path()).absolutePath().toLocal8Bit());
    std::setlocale(LC_ALL, "C");
}

void ensureCoreApplication()
{
    if (QCoreApplication::instance() != nullptr)
        return;
    // argc and argv are static because Qt requires them to stay valid for the application's
    // lifetime; the object is never deleted.
    static int argc = 1;
    static char name[] = "corvane-test";
    static char *argv[] = {name, nullptr};
    new QCoreApplication(argc, argv);
}

void runDeletions()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
