/*
 * Starts one DriveSession for the fixture and releases it after each test.
 */
#include "support/SampleSetDriveTest.h"

#include <QLocale>

void SampleSetDriveTest::startSession(const DriveSession::Options &options)
{
    session = std::make_unique<DriveSession>(options);
    // On failure, ASSERT_TRUE returns from here, so drive is not set.
    ASSERT_TRUE(session->start()) << session->errorString().toStdString();
    drive = &session->drive();
    QLocale::setDefault(QLocale::c());
}

void SampleSetDriveTest::TearDown()
{
    session.reset();
    drive = nullptr;
}
