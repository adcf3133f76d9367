#include "TestEnvironment.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    prepareTestEnvironment();
    testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    // Qt takes the C library's locale from the environment; numbers on the
    // line and in Numkit are always in the C locale.
    prepareTestEnvironment();
    return RUN_ALL_TESTS();
}
