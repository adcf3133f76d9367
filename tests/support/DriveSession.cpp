/*
 * Brings up and tears down one drive test's whole environment in a fixed order. The program state
 * is reset and the language set before the virtual drive starts. The program links and
 * communication globals come before the parameter set and the communication object, and polling
 * and the first reads come last. Each failing step stores its reason through fail and makes start
 * return false at once, leaving the later steps undone. stop, which the destructor also runs,
 * undoes a session only once start was called; readParameter and given work through the global
 * communication object, so they need a started session.
 */
#include "support/DriveSession.h"

#include "comm/clsPollObj.h"
#include "comm/clsRS232.h"
#include "comm/DriveObject.h"
#include "comm/modCANobjects.h"
#include "comm/modMain.h"
#include "params/clsParamSet.h"
#include "services/globals.h"
#include "support/DriveLink.h"
#include "support/ProgramState.h"
#include "support/TestLanguage.h"

#include <gtest/gtest.h>

// Values come from description file QLPar012 in the binary folder, with set 12 loaded.
// answerTimeoutMs 0 keeps the engine's own time-out, since start only sets a positive one. With
// nothing polled, the wait for answers in start is skipped.
DriveSession::Options DriveSession::SampleSet(int baud)
{
    // Fields not set below keep the header's defaults, for example language 1, pollInterval 50 and
    // waitForAnswers true.
    Options options;
    options.drive.descFile = QStringLiteral(CORVANE_BIN_DIR "/QLPar012.ini");
    options.drive.baud = baud;
    options.loadSet = 12;
    options.initializeValues = false;
    options.answerTimeoutMs = 0;
    options.pollStatusWord = false;
    options.readStatusWord = true;
    return options;
}

DriveSession::DriveSession() : DriveSession(Options()) {}

DriveSession::DriveSession(const Options &options) : m_options(options), m_drive(options.drive) {}

DriveSession::~DriveSession()
{
    stop();
}

bool DriveSession::fail(const QString &why)
{
    m_error = why;
    return false;
}

bool DriveSession::start()
{
    // Set before any step can fail, so stop (or the destructor) still resets the state and ends
    // the drive after a failed start.
    m_started = true;
    // Reset first, so windows, links or globals left by an earlier test cannot reach this one.
    resetProgramState();
    useLanguage(m_options.language);
    if (!m_drive.start())
        return fail(m_drive.errorString());
    installProgramLinks();
    // The globals take the port, rate and node the drive was started with, so the communication
    // object opens where the drive listens.
    gCommPort = m_options.drive.port;
    gBaudrate = m_options.drive.baud;
    gNodeAdr = m_options.drive.node;
    gPollInterval = m_options.pollInterval;
    gParamSet = std::make_unique<clsParamSet>();
    // With loadSet -1 the set stays empty and neither the language nor the start values are
    // applied.
    if (m_options.loadSet >= 0) {
        if (!gParamSet->ReadParIniFile(m_options.loadSet))
            return fail(QStringLiteral("parameter set %1 did not load").arg(m_options.loadSet));
        // Language 2 maps to set language 0 and any other value to 1; the default language 1 gives
        // 1.
        gParamSet->setLanguage(m_options.language == 2 ? 0 : 1);
        // The drive starts with the description's defaults: the program
        // holds them as if it had read them.
        if (m_options.initializeValues) {
            gParamSet->InitializeValues();
            gParamSet->colParams().forEach(
                [](const std::shared_ptr<clsParamTag> &param) { param->setFValueRead(true); });
        }
    }
    // Runs after loading, so it can add to a loaded set or fill an empty one, and before the
    // object cache and the link are built.
    if (m_options.fillParamSet)
        m_options.fillParamSet();
    modCANobjects::InitCANObjects();
    gRS232 = std::make_unique<clsRS232>();
    // Only a positive value replaces the engine's time-out; 0, as in SampleSet, leaves it alone.
    if (m_options.answerTimeoutMs > 0)
        gRS232->objTLComm().setTimeOutInterval(m_options.answerTimeoutMs);
    if (!gRS232->RunComm(true))
        return fail(QStringLiteral("the link did not open"));
    // Each poll object is registered only after RunComm(true) has opened the link.
    if (m_options.pollStatusWord)
        gRS232->AddPollObj(DriveObject::Statusword, 0);
    if (m_options.pollP999)
        gRS232->AddPollObj(DriveObject::ChangedParameter, 0);
    if (m_options.readStatusWord) {
        int32_t status = 0;
        int16_t length = 0;
        // A refused read fails start. status and length are only needed as out-arguments and are
        // then dropped.
        if (!gRS232->ReadValue(DriveObject::Statusword, 0, status, length, true))
            return fail(QStringLiteral("the status word could not be read"));
    }
    // Waits up to 5000 ms for gCommState to reach -1, and only when at least one poll object was
    // added.
    if (m_options.waitForAnswers && (m_options.pollStatusWord || m_options.pollP999)
        && !DriveLink::waitFor([] { return gCommState == -1; }, 5000))
        return fail(QStringLiteral("no answers from the drive"));
    return true;
}

void DriveSession::stop()
{
    // The guard makes a second stop, or the destructor after an explicit stop, do nothing.
    if (!m_started)
        return;
    m_started = false;
    // gTerminating is set before the reset closes the communication object and releases the
    // windows.
    gTerminating = true;
    resetProgramState();
    m_drive.stop();
}

void DriveSession::readParameter(int number)
{
    int32_t value = 0;
    int16_t length = 0;
    // Parameter n is object 0x2000 + n at subindex 0, so P12 reads object 0x200C. The failure
    // message names the parameter.
    EXPECT_TRUE(gRS232->ReadValue(static_cast<int16_t>(0x2000 + number), 0, value, length, true)) << "P" << number;
}

void DriveSession::given(int number, int value)
{
    // The drive is set first and then read, so the cache ends up holding exactly the value the
    // drive now reports.
    m_drive.setParameter(number, value);
    readParameter(number);
}
