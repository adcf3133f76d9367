#pragma once

#include "comm/DriveObject.h"
#include "comm/clsRS232.h"
#include "online/OnlineWindow.h"
#include "remote/windows/frmHoming.h"
#include "remote/windows/frmPosing.h"
#include "remote/windows/frmTorque.h"
#include "remote/windows/frmVelocity.h"
#include "services/globals.h"

#include "support/DriveLink.h"
#include "support/DriveSession.h"
#include "support/TestEnvironment.h"

#include <QLocale>
#include <QPushButton>
#include <gtest/gtest.h>

#include <iostream>
#include <memory>

// The virtual drive serving the sample parameter set 12 at 38400 baud with
// the status word polled as on every connection (the OFF test and the lamps
// judge it), and the four mode screens in the online registry, none of them
// shown yet.
class RemoteDriveFixture : public ::testing::Test {
protected:
    void startDrive(const QStringList &driveArgs = {})
    {
        DriveSession::Options options = DriveSession::SampleSet(38400);
        options.pollStatusWord = true;
        options.readStatusWord = false;
        options.drive.extraArgs = driveArgs;
        options.drive.lineTime = lineTime;
        options.pollInterval = pollIntervalMs;
        options.answerTimeoutMs = answerTimeoutMs;
        session = std::make_unique<DriveSession>(options);
        ASSERT_TRUE(session->start()) << session->errorString().toStdString();
        drive = &session->drive();
        // The program knows whether the drive is in remote mode, as it does
        // after its upload at every connection.
        DriveSession::readParameter(22);
        QLocale::setDefault(QLocale::c());
        gOnline = true;
        gOnlineWindows.Clear();
        gOnlineWindows.Add(QStringLiteral("frmPosing"), [] { return ChildWindow::Load<frmPosing>(); });
        gOnlineWindows.Add(QStringLiteral("frmVelocity"), [] { return ChildWindow::Load<frmVelocity>(); });
        gOnlineWindows.Add(QStringLiteral("frmTorque"), [] { return ChildWindow::Load<frmTorque>(); });
        gOnlineWindows.Add(QStringLiteral("frmHoming"), [] { return ChildWindow::Load<frmHoming>(); });
    }
    // A screen of the registry, shown.
    template <class Window>
    Window *shown(const char *name)
    {
        auto *window = dynamic_cast<Window *>(gOnlineWindows.Item(QLatin1String(name)));
        EXPECT_NE(window, nullptr) << name;
        if (window != nullptr)
            window->ShowForm();
        return window;
    }
    static QPushButton *button(QWidget *screen, const char *name)
    {
        auto *found = screen->findChild<QPushButton *>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // The drive's own reading of an object.
    int64_t driveValue(const QString &object) const
    {
        const QString reply = drive->command(QStringLiteral("get ") + object);
        EXPECT_TRUE(reply.startsWith(QStringLiteral("ok "))) << reply.toStdString();
        return reply.mid(3).toLongLong();
    }
    qsizetype mark() const { return drive->logText().size(); }
    void addFault(const QString &rule)
    {
        const QString reply = drive->command(QStringLiteral("fault add ") + rule);
        ASSERT_TRUE(reply.startsWith(QStringLiteral("ok "))) << reply.toStdString();
    }
    // Once every request sent so far is in the drive's log.
    void settle() { ASSERT_TRUE(DriveLink::waitForPollCycles([this] { return drive->logText(); }, 2)); }
    // The drive's state machine stands in operation enabled.
    bool driveEnabled() const { return (driveValue(QStringLiteral("0x6041")) & 0x6F) == 0x27; }
    // A controlword write with enable operation in it: a start or an enable
    // word (data as the log gives the bytes).
    static bool EnablesOperation(int object, const QString &data)
    {
        return object == DriveObject::Controlword && !data.isEmpty() && (data.left(2).toInt(nullptr, 16) & 0x0F) == 0x0F;
    }
    // A write as "<object>.<sub>=<bytes>".
    static QString written(const DriveLink::Request &r)
    {
        return QStringLiteral("%1.%2=%3").arg(r.object, 4, 16, QLatin1Char('0')).arg(r.subIndex).arg(r.data);
    }
    // The writes the program made since at, each once however often the
    // link needed to carry it.
    QStringList writesSince(qsizetype at) const
    {
        QStringList writes;
        for (const DriveLink::Request &r : DriveLink::requestsWithoutResends(drive->logText(), at, answerTimeoutMs)) {
            if (!r.data.isEmpty())
                writes << written(r);
        }
        return writes;
    }
    void TearDown() override
    {
        if (HasFailure() && drive != nullptr)
            std::cerr << drive->logText().toStdString();
        gTerminating = true;
        gOnlineWindows.Clear();
        runDeletions();
        session.reset();
        drive = nullptr;
    }

    std::unique_ptr<DriveSession> session;
    VirtualDrive *drive = nullptr;
    int answerTimeoutMs = 100;
    int pollIntervalMs = 50;
    bool lineTime = false;
};
