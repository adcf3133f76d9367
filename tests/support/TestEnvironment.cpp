#include "TestEnvironment.h"

#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>
#include <clocale>

void prepareTestEnvironment()
{
    static QTemporaryDir configHome;
    qputenv("XDG_CONFIG_HOME", QDir(configHome.path()).absolutePath().toLocal8Bit());
    std::setlocale(LC_ALL, "C");
}
