// The engine without Numkit: this test runs from a folder of its own that
// holds no libnumkit.so, as a program folder the library is missing from.
#include "CommObjRig.h"
#include "comm/clsRS232.h"
#include "support/ScriptedPrompt.h"

#include <QCoreApplication>
#include <QFile>
#include <gtest/gtest.h>

namespace {

TEST(EngineNumkitAbsent, TheMissingLibraryIsReportedOnceAndCommunicationDoesNotStart)
{
    CommObjRig rig;
    ScriptedPromptInstaller prompt;
    ASSERT_FALSE(QFile::exists(QCoreApplication::applicationDirPath() + QStringLiteral("/libnumkit.so")));

    // As a connection to a drive does: the status word and P999 on the poll
    // list, then the link started.
    gRS232->AddPollObj(0x6041, 0);
    gRS232->AddPollObj(0x23E7, 0);
    prompt->answerMsgBox(Mb::OK);
    EXPECT_FALSE(gRS232->RunComm(true));
    EXPECT_FALSE(gRS232->CommOn());
    EXPECT_FALSE(rig.port->PortOpen());
    ASSERT_EQ(prompt->calls().size(), 1);
    EXPECT_EQ(prompt->calls()[0].text,
              QStringLiteral("Error (53) in Module RunComm:\r\nFile not found: libnumkit.so"));

    // Nothing goes out afterwards and nothing more is reported: no poll
    // cycle, and reads and writes fail as on a stopped link.
    rig.pollTimer->fire();
    CommObjRig::pump();
    int32_t value = 0;
    int16_t length = 0;
    EXPECT_FALSE(gRS232->ReadValue(0x6041, 0, value, length, true));
    int16_t two = 2;
    EXPECT_FALSE(gRS232->WriteValue(0x2001, 0, 5, two, true));
    EXPECT_TRUE(rig.port->written.isEmpty());
    EXPECT_EQ(prompt->calls().size(), 1);
}

} // namespace
