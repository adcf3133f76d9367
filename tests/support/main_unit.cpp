/*
 * Unit-test entry point: prepares the test environment, then hands the arguments to gtest and
 * returns its result from running every registered test.
 */
#include "TestEnvironment.h"

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    prepareTestEnvironment();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
