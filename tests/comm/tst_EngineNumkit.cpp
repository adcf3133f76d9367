// The engine with Numkit beside the program, as the program runs it: the
// bytes of every telegram and value come from the library of the program
// folder.
#include "CommObjRig.h"
#include "comm/clsRS232.h"
#include "support/ScriptedPrompt.h"

#include <QCoreApplication>
#include <QFile>
#include <gtest/gtest.h>

namespace {

bool numkitMapped(const QString &path)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(path.toLocal8Bit());
}

TEST(EngineNumkit, TelegramsAndValuesAreMadeWithTheLibraryOfTheProgramFolder)
{
    CommObjRig rig;
    ScriptedPromptInstaller prompt;
    const QString library = QCoreApplication::applicationDirPath() + QStringLiteral("/libnumkit.so");
    ASSERT_TRUE(QFile::exists(library));

    rig.open();
    ASSERT_TRUE(gRS232->CommOn());
    EXPECT_TRUE(numkitMapped(library));
    rig.values[{0x23E6, 0}] = le(18, 2);
    int32_t value = 0;
    int16_t length = 0;
    ASSERT_TRUE(gRS232->ReadValue(0x23E6, 0, value, length));
    EXPECT_EQ(value, 18);
    int16_t two = 2;
    ASSERT_TRUE(gRS232->WriteValue(0x23E7, 0, 0xFFFF, two));
    ASSERT_EQ(rig.port->written.size(), 2);
    EXPECT_EQ(rig.port->written[0].toHex(' '), QByteArray("02 06 81 01 e6 23 00 41"));
    EXPECT_EQ(rig.port->written[1].toHex(' '), QByteArray("02 08 81 02 e7 23 00 ff ff 4d"));
    EXPECT_TRUE(prompt->calls().isEmpty());
}

} // namespace
