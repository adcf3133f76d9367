#pragma once

#include "support/DriveSession.h"

#include <gtest/gtest.h>

#include <memory>

// The configuration windows' tests against the virtual drive: the sample set
// served by the drive and loaded in the program as DriveSession::SampleSet
// gives it, with the C locale; the fixture gathers the windows it needs.
class SampleSetDriveTest : public testing::Test {
protected:
    // Starts the session; a failure to start fails the test.
    void startSession(const DriveSession::Options &options);
    void TearDown() override;

    std::unique_ptr<DriveSession> session;
    static inline VirtualDrive *drive = nullptr;
};
