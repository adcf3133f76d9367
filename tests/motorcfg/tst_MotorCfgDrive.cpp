// One apply of each motor configuration window against the virtual drive
// serving the sample parameter set 12: what reaches the drive, in which
// order, and what a refusal or Cancel leaves; and that no window writes a
// value it shows as not read, after a write lost with its read-back too.
#include "comm/clsRS232.h"
#include "comm/DriveObject.h"
#include "comm/modCANobjects.h"
#include "motorcfg/windows/frmBHCurve.h"
#include "motorcfg/windows/frmCatalogMotorValues.h"
#include "motorcfg/windows/frmFeedback.h"
#include "motorcfg/windows/frmMaximums.h"
#include "motorcfg/windows/frmMotorProtection.h"
#include "motorcfg/windows/frmMotorType.h"
#include "params/clsParamSet.h"
#include "params/clsParamTag.h"
#include "params/windows/ConfigWindow.h"
#include "params/windows/modMain.h"
#include "params/windows/modWinUtil.h"
#include "services/globals.h"
#include "shell/MainCommands.h"
#include "shell/modMain.h"
#include "shell/ProgramWindows.h"

#include "support/DriveLink.h"
#include "support/DriveSession.h"
#include "support/SampleSetDriveTest.h"
#include "support/ScriptedPrompt.h"
#include "support/TestEnvironment.h"
#include "support/TestLanguage.h"
#include "support/UserStop.h"

#include "ChartPixels.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QPointer>
#include <QTabBar>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr int16_t obj(int par)
{
    return static_cast<int16_t>(0x2000 + par);
}

// A parameter write the drive received.
struct Write {
    int par;
    int value;   // as on the wire, unsigned 16 bits
    bool operator==(const Write &other) const { return par == other.par && value == other.value; }
};

void PrintTo(const Write &w, std::ostream *os)
{
    *os << "P" << w.par << " := " << w.value;
}

class MotorCfgDrive : public SampleSetDriveTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startSession(DriveSession::SampleSet(9600)));
        modMain::GatherConfigWindows();
    }

    // The drive's values into the parameter set, as after an upload.
    static void upload(std::initializer_list<int> pars)
    {
        for (int par : pars)
            DriveSession::readParameter(par);
    }
    static void addFault(const QString &rule)
    {
        const QString reply = drive->command(QStringLiteral("fault add ") + rule);
        ASSERT_TRUE(reply.startsWith(QStringLiteral("ok "))) << reply.toStdString();
    }

    // Marks the frame log; writesSince lists the parameter writes after it,
    // each once however often the engine had to send it.
    static qsizetype mark() { return drive->mark(); }
    static QList<Write> writesSince(qsizetype at)
    {
        QList<Write> writes;
        for (const DriveLink::Request &r : DriveLink::requestsWithoutResends(drive->logText(), at)) {
            if (r.data.isEmpty() || r.object < 0x2000 || r.object > 0x24FF)
                continue;
            const QStringList bytes = r.data.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            int value = 0;
            for (qsizetype i = bytes.size() - 1; i >= 0; --i)
                value = value * 256 + bytes[i].toInt(nullptr, 16);
            writes.append({r.object - 0x2000, value});
        }
        return writes;
    }

    template <class T>
    static T *window(const char *name)
    {
        return static_cast<T *>(gConfigWindows.Item(QString::fromLatin1(name)));
    }
    template <class T>
    static T *open(const char *name)
    {
        int32_t none = -1;
        T *w = window<T>(name);
        EXPECT_TRUE(w->DoConfig(none));
        return w;
    }

    ScriptedPromptInstaller prompt;
};

TEST_F(MotorCfgDrive, MotorDataAreWrittenTypeFirstInTheWindowsOrder)
{
    drive->setParameter(105, 0);
    upload({23, 100, 101, 102, 103, 105, 110, 111, 112, 113});
    auto *w = open<frmMotorType>("frmMotorType");
    const char *typed[] = {"50", "1420", "400", "3.5", "0.0128", "4.6", "2.0", "3.7"};
    for (int i = 0; i < frmMotorType::Boxes; ++i)
        w->txtMotParam(i)->setText(QString::fromLatin1(typed[i]));
    const qsizetype at = mark();
    w->cmdOK->click();
    EXPECT_TRUE(prompt->calls().isEmpty());
    EXPECT_TRUE(w->IsUnloaded());
    EXPECT_EQ(writesSince(at), QList<Write>({{105, 0}, {101, 1420}, {100, 50}, {102, 400}, {103, 35}, {111, 128},
                                             {112, 4600}, {110, 20}, {113, 3700}}));
    EXPECT_EQ(drive->parameter(113), 3700);
    runDeletions();

    // A synchronous motor: neither the magnetizing current nor the rotor
    // resistance is written, and an encoder is taken as connected.
    gFeedbackConnected = false;
    w = open<frmMotorType>("frmMotorType");
    w->optMotorType[1]->click();
    const qsizetype next = mark();
    w->cmdApply->click();
    EXPECT_TRUE(prompt->calls().isEmpty());
    EXPECT_FALSE(w->IsUnloaded());
    EXPECT_EQ(writesSince(next), QList<Write>({{105, 1}, {101, 1420}, {100, 50}, {102, 400}, {103, 35}, {111, 128},
                                               {112, 4600}}));
    EXPECT_TRUE(gFeedbackConnected);
    EXPECT_EQ(gParamSet->colParams().item(QString::number(obj(105)))->iValue(), 1);
    drive->setParameter(105, 0);
}

TEST_F(MotorCfgDrive, DriveInOperationIsAskedAboutAndRefusedWritesAreListedOnce)
{
    upload({23, 100, 101, 102, 103, 105, 110, 111, 112, 113});
    auto *w = open<frmMotorType>("frmMotorType");
    w->txtMotParam(0)->setText(QStringLiteral("60"));
    // The cached status word says the drive runs; the drive then refuses what
    // it may take only while OFF.
    gCANObjects.item(modCANobjects::ObjKey(DriveObject::Statusword)).iValue = 0x37;
    addFault(QStringLiteral("abort obj=0x2064 code=0x08000022"));
    addFault(QStringLiteral("abort obj=0x2066 code=0x08000022"));
    prompt->answerMsgBox(Mb::OK);
    prompt->answerMsgBox(Mb::OK);
    const qsizetype at = mark();
    w->cmdOK->click();
    ASSERT_EQ(prompt->calls().size(), 2);
    EXPECT_EQ(prompt->calls()[0].buttons, Mb::OKCancel | Mb::DefaultButton2);
    EXPECT_EQ(prompt->calls()[1].text, QStringLiteral("Failed to set P100 to 60, P102 to 400"));
    EXPECT_FALSE(w->IsUnloaded());
    EXPECT_EQ(w->focusWidget(), w->txtMotParam(0));
    // Two passes over the refused ones, every other value once.
    const QList<Write> writes = writesSince(at);
    EXPECT_EQ(writes.count({100, 60}), 2);
    EXPECT_EQ(writes.count({101, drive->parameter(101)}), 1);
    EXPECT_NE(drive->parameter(100), 60);

    // Cancel in the question writes nothing.
    const qsizetype next = mark();
    prompt->answerMsgBox(Mb::Cancel);
    w->cmdApply->click();
    EXPECT_TRUE(writesSince(next).isEmpty());
}

TEST_F(MotorCfgDrive, ProtectionWritesTheFunctionBeforeTheClass)
{
    drive->setParameter(120, 1);
    drive->setParameter(121, 1);
    upload({120, 121});
    auto *w = open<frmMotorProtection>("frmMotorProtection");
    EXPECT_TRUE(w->optProtection[1]->isChecked());
    w->optProtection[2]->click();
    w->optClass[3]->click();
    qsizetype at = mark();
    w->cmdOK->click();
    EXPECT_TRUE(prompt->calls().isEmpty());
    EXPECT_TRUE(w->IsUnloaded());
    EXPECT_EQ(writesSince(at), QList<Write>({{120, 2}, {121, 3}}));
    runDeletions();

    // Cancel after choosing other options writes nothing.
    w = open<frmMotorProtection>("frmMotorProtection");
    EXPECT_TRUE(w->optClass[3]->isChecked());
    w->optProtection[0]->click();
    w->optClass[7]->click();
    at = mark();
    w->cmdCancel->click();
    EXPECT_TRUE(w->IsUnloaded());
    EXPECT_TRUE(writesSince(at).isEmpty());
    EXPECT_EQ(drive->parameter(120), 2);
    EXPECT_EQ(drive->parameter(121), 3);
}

TEST_F(MotorCfgDrive, BHCurveDefaultsAreWrittenOnlyByApply)
{
    drive->setParameter(114, 20);
    drive->setParameter(115, 3);
    drive->setParameter(116, 200);
    upload({114, 115, 116});
    auto *w = open<frmBHCurve>("frmBHCurve");
    EXPECT_EQ(w->txtMotParam(10)->text(), QStringLiteral("2.00"));
    qsizetype at = mark();
    w->cmdDefault->click();
    w->cmdCancel->click();
    EXPECT_TRUE(writesSince(at).isEmpty());
    runDeletions();

    w = open<frmBHCurve>("frmBHCurve");
    w->cmdDefault->click();
    at = mark();
    w->cmdApply->click();
    EXPECT_TRUE(prompt->calls().isEmpty());
    EXPECT_EQ(writesSince(at), QList<Write>({{114, 60}, {115, 7}, {116, 130}}));
}

TEST_F(MotorCfgDrive, LimitsOpenWithTheDrivesValueAndAreWrittenInRowOrder)
{
    drive->setParameter(74, 123);
    modMain::Configure(obj(74));
    auto *w = window<frmMaximums>("frmMaximums");
    ASSERT_TRUE(w->Visible());
    EXPECT_EQ(w->txtValue[4]->text(), QStringLiteral("12.3"));
    EXPECT_EQ(w->focusWidget(), w->txtValue[4]);

    const char *typed[] = {"100", "2800", "3100", "180", "120.5", "87.0"};
    for (int i = 0; i < 6; ++i)
        w->txtValue[i]->setText(QString::fromLatin1(typed[i]));
    addFault(QStringLiteral("abort obj=0x2008 code=0x06090030"));
    prompt->answerMsgBox(Mb::OK);
    const qsizetype at = mark();
    w->cmdOK->click();
    ASSERT_EQ(prompt->calls().size(), 1);
    EXPECT_EQ(prompt->calls()[0].text, QStringLiteral("Failed to set P8 to 3100"));
    EXPECT_FALSE(w->IsUnloaded());
    EXPECT_EQ(writesSince(at), QList<Write>({{4, 100}, {5, 2800}, {8, 3100}, {3, 180}, {74, 1205}, {221, 870},
                                             {8, 3100}}));

    // With the drive taking it, OK writes the rest and closes the window.
    ASSERT_EQ(drive->command(QStringLiteral("fault clear all")), QStringLiteral("ok"));
    w->txtValue[2]->setText(QStringLiteral("3050"));
    w->cmdOK->click();
    EXPECT_EQ(prompt->calls().size(), 1);
    EXPECT_TRUE(w->IsUnloaded());
    EXPECT_EQ(drive->parameter(8), 3050);
    EXPECT_EQ(drive->parameter(221), 870);
}

// The catalog values, typed into the page shown.
void typeRows(frmCatalogMotorValues *w, int first, std::initializer_list<const char *> values)
{
    int box = first;
    for (const char *value : values)
        w->txtValue(box++)->setText(QString::fromLatin1(value));
}

TEST_F(MotorCfgDrive, CatalogValuesOfARotaryAndALinearMotorAreWrittenInOneApplyEach)
{
    // The drive's software counts lines in ten thousands and the rest.
    DriveSession::readParameter(243);
    ASSERT_EQ(gSwVersion, 3120);
    upload({105, 248});

    // A rotary direct drive: 8 poles at 3000 rpm, 8 A of a 10 A drive.
    auto *w = open<frmCatalogMotorValues>("frmCatalogMotorValues");
    typeRows(w, 12, {"3000", "4000", "8", "8", "20", "230", "2.4", "12"});
    qsizetype at = mark();
    w->cmdOK->click();
    EXPECT_TRUE(prompt->calls().isEmpty());
    EXPECT_TRUE(w->IsUnloaded());
    EXPECT_EQ(writesSince(at), QList<Write>({{105, 1}, {103, 80}, {102, 230}, {112, 1200}, {111, 60}, {3, 150},
                                             {100, 200}, {101, 3000}, {5, 4000}, {8, 4400}}));
    EXPECT_EQ(drive->parameter(8), 4400);
    runDeletions();

    // A series linear motor: 32 mm pole pitch, 1 um after quadrature: the
    // encoder allows 0.6 of the 2 m/s.
    w = open<frmCatalogMotorValues>("frmCatalogMotorValues");
    w->tbsMotorType->setCurrentIndex(1);
    typeRows(w, 24, {"2", "32", "1", "400", "5", "10", "2.4", "12"});
    prompt->answerMsgBox(Mb::OK);
    prompt->answerMsgBox(Mb::OK);
    at = mark();
    w->cmdOK->click();
    ASSERT_EQ(prompt->calls().size(), 2);
    EXPECT_EQ(prompt->calls()[0].text, QStringLiteral("Max speed due to encoder frequency limit is 0.60 m/s\r\n"));
    EXPECT_EQ(prompt->calls()[1].text,
              QStringLiteral("Conversion between linear and rotary units:\r\n"
                             "32.0mm per revolution, 31.3 revolution per meter\r\n"
                             "1m/s accords to 1875.0rpm, 1000rpm accord to 0.533m/s\r\n"
                             "(also available under menu 'Help - Lin/rot Converion')"));
    EXPECT_EQ(prompt->calls()[1].buttons, Mb::OKOnly);
    EXPECT_TRUE(w->IsUnloaded());
    EXPECT_EQ(writesSince(at), QList<Write>({{3, 200}, {105, 1}, {100, 80}, {101, 4800}, {70, 8000}, {69, 0},
                                             {5, 1125}, {8, 1238}, {102, 400}, {103, 50}, {112, 1200},
                                             {111, 60}}));
    EXPECT_EQ(gMmPerRev, 32.0f);
    EXPECT_EQ(drive->parameter(70), 8000);
}

// Told before anything is asked or unloaded: a running drive is not asked
// to stop, and the motor data window stays.
TEST_F(MotorCfgDrive, CatalogWritesNoValueOfALinearMotorWithAValueOutsideItsLimits)
{
    upload({105, 243, 248});
    auto *motor = open<frmMotorType>("frmMotorType");
    auto *w = open<frmCatalogMotorValues>("frmCatalogMotorValues");
    gCANObjects.item(modCANobjects::ObjKey(DriveObject::Statusword)).iValue = 0x37;
    w->tbsMotorType->setCurrentIndex(1);
    // 3 mm at 13.51 um: a virtual revolution whose rated frequency is above
    // the drive's 400 Hz.
    typeRows(w, 24, {"2", "3", "13.51", "400", "5", "10", "2.4", "12"});
    prompt->answerMsgBox(Mb::OK);
    const qsizetype at = mark();
    w->cmdOK->click();
    ASSERT_EQ(prompt->calls().size(), 1);
    EXPECT_EQ(prompt->calls()[0].text, QStringLiteral("The conversion gives P100 = 589 Hz, outside its limits of "
                                                      "10 Hz to 400 Hz. Nothing was written."));
    EXPECT_EQ(prompt->calls()[0].buttons, Mb::OKOnly);
    EXPECT_TRUE(writesSince(at).isEmpty());
    EXPECT_FALSE(w->IsUnloaded());
    EXPECT_EQ(gConfigWindows.IfLoaded(QStringLiteral("frmMotorType")), motor);
}

TEST_F(MotorCfgDrive, CatalogAsksBeforeTakingTheDrivesCurrentForTheMotors)
{
    upload({105, 248});
    auto *w = open<frmCatalogMotorValues>("frmCatalogMotorValues");
    typeRows(w, 12, {"3000", "4000", "8", "12", "20", "230", "2.4", "12"});
    const QString question = QStringLiteral(
        "Nominal drive current is lower than continuous current of motor!\r\n"
        "Motor current will be adjusted according to the drive.");

    prompt->answerMsgBox(Mb::Cancel);
    qsizetype at = mark();
    w->cmdApply->click();
    ASSERT_EQ(prompt->calls().size(), 1);
    EXPECT_EQ(prompt->calls()[0].text, question);
    // Its OK overwrites the drive's motor data with another current.
    EXPECT_EQ(prompt->calls()[0].buttons, Mb::OKCancel | Mb::DefaultButton2);
    EXPECT_TRUE(writesSince(at).isEmpty());

    // OK: the drive's 10.0 A, 150 % peak; the box keeps the motor's 12.
    prompt->answerMsgBox(Mb::OK);
    at = mark();
    w->cmdApply->click();
    ASSERT_EQ(prompt->calls().size(), 2);
    const QList<Write> writes = writesSince(at);
    ASSERT_GE(writes.size(), 6);
    EXPECT_EQ(writes[1], (Write{103, 100}));
    EXPECT_EQ(writes[5], (Write{3, 150}));
    EXPECT_EQ(w->txtValue(15)->text(), QStringLiteral("12"));
    EXPECT_FALSE(w->IsUnloaded());
}

TEST_F(MotorCfgDrive, CatalogLimitsTheDriveRefusesAreListedWithTheirBox)
{
    upload({105, 248});
    auto *w = open<frmCatalogMotorValues>("frmCatalogMotorValues");
    // 12000 rpm is beyond the drive's 9000.
    typeRows(w, 12, {"3000", "12000", "8", "8", "20", "230", "2.4", "12"});
    prompt->answerMsgBox(Mb::OK);
    const qsizetype at = mark();
    w->cmdOK->click();
    ASSERT_EQ(prompt->calls().size(), 1);
    EXPECT_EQ(prompt->calls()[0].text, QStringLiteral("Failed to set P5 to 12000, P8 to 13200"));
    EXPECT_FALSE(w->IsUnloaded());
    EXPECT_EQ(w->focusWidget(), w->txtValue(13));
    // Every other value is written once, the refused ones in a second pass.
    const QList<Write> writes = writesSince(at);
    EXPECT_EQ(writes.count({101, 3000}), 1);
    EXPECT_EQ(writes.count({5, 12000}), 2);
    EXPECT_NE(drive->parameter(5), 12000);
}

// A trip class the drive took while neither the write's answer nor its
// read-back's came: the program does not know what the drive holds. The
// window left open shows the class and the trip curve, which is made of it,
// as not read, and its next Apply does not write the class over the one the
// drive took meanwhile; opened again it still shows not read, and once the
// class is read it shows the drive's.
TEST_F(MotorCfgDrive, AClassWhoseWriteAndReadBackWereLostShowsNotReadAndIsNotWrittenAgain)
{
    ProgramWindows::Install();
    drive->setParameter(120, 1);
    drive->setParameter(121, 1);
    upload({120, 121});
    auto *w = open<frmMotorProtection>("frmMotorProtection");
    ASSERT_GT(redPixels(*w->picTimes), 50);
    const auto classShown = [&w] {
        for (int i = 0; i < w->optClass.size(); ++i) {
            if (w->optClass[i]->isChecked())
                return QString::number(i);
        }
        return w->lblClassNotRead->isHidden() ? QStringLiteral("none") : w->lblClassNotRead->text();
    };
    w->optClass[3]->click();
    addFault(QStringLiteral("drop obj=0x2079"));
    prompt->answerMsgBox(Mb::OK);
    w->cmdApply->click();
    ASSERT_EQ(drive->command(QStringLiteral("fault clear all")), QStringLiteral("ok"));
    ASSERT_EQ(prompt->calls().size(), 1);
    EXPECT_TRUE(prompt->calls()[0].text.startsWith(QStringLiteral("Failed to set P121"))) << prompt->calls()[0].text.toStdString();
    ASSERT_EQ(drive->parameter(121), 3);
    EXPECT_EQ(classShown(), QStringLiteral("not read"));
    EXPECT_EQ(redPixels(*w->picTimes), 0);
    EXPECT_GT(redPixels(*w->picCooling), 50);
    EXPECT_TRUE(w->optProtection[1]->isChecked());

    // The drive's keypad sets another class; Apply writes the function only.
    drive->setParameter(121, 5);
    qsizetype at = mark();
    w->cmdApply->click();
    EXPECT_EQ(prompt->calls().size(), 1);
    EXPECT_EQ(writesSince(at), QList<Write>({{120, 1}}));
    EXPECT_EQ(drive->parameter(121), 5);
    EXPECT_EQ(classShown(), QStringLiteral("not read"));

    // Opened again: still not read, and still not written.
    w = open<frmMotorProtection>("frmMotorProtection");
    EXPECT_EQ(classShown(), QStringLiteral("not read"));
    EXPECT_EQ(redPixels(*w->picTimes), 0);
    at = mark();
    w->cmdOK->click();
    EXPECT_EQ(writesSince(at), QList<Write>({{120, 1}}));
    EXPECT_EQ(drive->parameter(121), 5);
    runDeletions();

    // Read, the class shows in the window open on it, and its curve.
    w = open<frmMotorProtection>("frmMotorProtection");
    DriveSession::readParameter(121);
    EXPECT_EQ(classShown(), QStringLiteral("5"));
    EXPECT_GT(redPixels(*w->picTimes), 50);
    EXPECT_EQ(prompt->calls().size(), 1);
}

template <class W>
QPushButton *applyButton(ConfigWindow *w)
{
    return static_cast<W *>(w)->cmdApply;
}

// A value the user typed or chose in a motor window, and the drive took
// from its Apply, is the window's filled value again: the window shows what
// the program reads of it afterwards (here after the drive's keypad set
// it), and its next Apply writes that. A value the drive took only in part
// (the line count's P70, its P69 refused) stays the user's, and is written
// again.
TEST_F(MotorCfgDrive, AValueTheDriveTookFromAWindowFollowsWhatIsReadAfterwards)
{
    ProgramWindows::Install();
    DriveSession::readParameter(243);
    ASSERT_EQ(gSwVersion, 3120);
    upload({23, 71, 101, 102, 103, 106, 107, 109, 110, 111, 112, 113, 120, 126, 127, 248});
    const auto checked = [](const QVector<QRadioButton *> &options) {
        for (int i = 0; i < options.size(); ++i) {
            if (options[i]->isChecked())
                return QString::number(i);
        }
        return QStringLiteral("none");
    };
    const auto typeCount = [](ConfigWindow *w) {
        static_cast<frmFeedback *>(w)->txtEncRes->setText(QStringLiteral("777"));
    };
    const auto count = [](ConfigWindow *w) { return static_cast<frmFeedback *>(w)->txtEncRes->text(); };
    const struct {
        const char *window;
        int par;
        QPushButton *(*apply)(ConfigWindow *);
        std::function<void(ConfigWindow *)> choose;
        const char *fault;   // while the window applies
        int taken;           // the drive's after the Apply
        int keypad;
        std::function<QString(ConfigWindow *)> shown;
        const char *keypadShown;
        int applied;         // the drive's after the next Apply
    } rows[] = {
        {"frmMotorType", 105, &applyButton<frmMotorType>,
         [](ConfigWindow *w) { static_cast<frmMotorType *>(w)->optMotorType[1]->click(); }, nullptr, 1, 0,
         [&](ConfigWindow *w) { return checked(static_cast<frmMotorType *>(w)->optMotorType); }, "0", 0},
        {"frmMotorType", 100, &applyButton<frmMotorType>,
         [](ConfigWindow *w) { static_cast<frmMotorType *>(w)->txtMotParam(0)->setText(QStringLiteral("60")); },
         nullptr, 60, 55, [](ConfigWindow *w) { return static_cast<frmMotorType *>(w)->txtMotParam(0)->text(); },
         "55", 55},
        {"frmMotorProtection", 121, &applyButton<frmMotorProtection>,
         [](ConfigWindow *w) { static_cast<frmMotorProtection *>(w)->optClass[3]->click(); }, nullptr, 3, 5,
         [&](ConfigWindow *w) { return checked(static_cast<frmMotorProtection *>(w)->optClass); }, "5", 5},
        // The line count is written as P70 and P69.
        {"frmFeedback", 70, &applyButton<frmFeedback>, typeCount, nullptr, 777, 888, count, "888", 888},
        {"frmFeedback", 70, &applyButton<frmFeedback>, typeCount, "abort obj=0x2045 blk=0x02 code=0x06090030", 777,
         888, count, "777", 777},
        {"frmCatalogMotorValues", 105, &applyButton<frmCatalogMotorValues>,
         [](ConfigWindow *w) {
             auto *catalog = static_cast<frmCatalogMotorValues *>(w);
             catalog->tbsMotorType->setCurrentIndex(2);
             catalog->optMotorType[1]->click();
             typeRows(catalog, 0, {"2", "32", "1", "400", "5", "10", "2.4", "12"});
         },
         nullptr, 1, 0, [&](ConfigWindow *w) { return checked(static_cast<frmCatalogMotorValues *>(w)->optMotorType); },
         "0", 0},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(testing::Message() << row.window << ", P" << row.par << (row.fault ? ", in part" : ""));
        for (const auto &[par, value] : {std::pair{69, 0}, {70, 1024}, {100, 50}, {105, 0}, {121, 1}}) {
            drive->setParameter(par, value);
            DriveSession::readParameter(par);
        }
        auto *w = open<ConfigWindow>(row.window);
        row.choose(w);
        prompt->answerFurtherMsgBoxes(Mb::OK);
        if (row.fault)
            addFault(QString::fromLatin1(row.fault));
        row.apply(w)->click();
        ASSERT_EQ(drive->command(QStringLiteral("fault clear all")), QStringLiteral("ok"));
        ASSERT_EQ(drive->parameter(row.par), row.taken);
        drive->setParameter(row.par, row.keypad);
        DriveSession::readParameter(row.par);
        EXPECT_EQ(row.shown(w), QString::fromLatin1(row.keypadShown));
        row.apply(w)->click();
        EXPECT_EQ(drive->parameter(row.par), row.applied);
        gConfigWindows.Unload(QString::fromLatin1(row.window));
        runDeletions();
        prompt->forgetCalls();
    }
}

// A choice the drive refused is still the user's, not the drive's value:
// a later loss of the drive's value (a keypad change fetched without data
// bytes) leaves it shown, as a box keeps what the user typed, and the next
// Apply sends it again.
TEST_F(MotorCfgDrive, AChoiceTheDriveRefusedStaysWhenTheValueIsLostAfterwards)
{
    ProgramWindows::Install();
    DriveSession::readParameter(243);
    upload({23, 100, 101, 102, 103, 110, 111, 112, 113, 120, 248});
    const auto checked = [](const QVector<QRadioButton *> &options) {
        for (int i = 0; i < options.size(); ++i) {
            if (options[i]->isChecked())
                return QString::number(i);
        }
        return QStringLiteral("none");
    };
    const struct {
        const char *window;
        int par;
        int held;   // the drive's, which it keeps
        QPushButton *(*apply)(ConfigWindow *);
        std::function<void(ConfigWindow *)> choose;
        std::function<QString(ConfigWindow *)> shown;
        const char *chosen;
    } rows[] = {
        {"frmMotorType", 105, 1, &applyButton<frmMotorType>,
         [](ConfigWindow *w) { static_cast<frmMotorType *>(w)->optMotorType[0]->click(); },
         [&](ConfigWindow *w) { return checked(static_cast<frmMotorType *>(w)->optMotorType); }, "0"},
        {"frmMotorType", 100, 50, &applyButton<frmMotorType>,
         [](ConfigWindow *w) { static_cast<frmMotorType *>(w)->txtMotParam(0)->setText(QStringLiteral("60")); },
         [](ConfigWindow *w) { return static_cast<frmMotorType *>(w)->txtMotParam(0)->text(); }, "60"},
        {"frmMotorProtection", 121, 1, &applyButton<frmMotorProtection>,
         [](ConfigWindow *w) { static_cast<frmMotorProtection *>(w)->optClass[3]->click(); },
         [&](ConfigWindow *w) { return checked(static_cast<frmMotorProtection *>(w)->optClass); }, "3"},
        {"frmCatalogMotorValues", 105, 0, &applyButton<frmCatalogMotorValues>,
         [](ConfigWindow *w) {
             auto *catalog = static_cast<frmCatalogMotorValues *>(w);
             catalog->tbsMotorType->setCurrentIndex(2);
             catalog->optMotorType[1]->click();
             typeRows(catalog, 0, {"2", "32", "1", "400", "5", "10", "2.4", "12"});
         },
         [&](ConfigWindow *w) { return checked(static_cast<frmCatalogMotorValues *>(w)->optMotorType); }, "1"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(testing::Message() << row.window << ", P" << row.par);
        drive->setParameter(row.par, row.held);
        DriveSession::readParameter(row.par);
        auto *w = open<ConfigWindow>(row.window);
        row.choose(w);
        prompt->answerFurtherMsgBoxes(Mb::OK);
        addFault(QStringLiteral("abort obj=0x%1 blk=0x02 code=0x06090030").arg(obj(row.par), 4, 16));
        row.apply(w)->click();
        ASSERT_EQ(drive->command(QStringLiteral("fault clear all")), QStringLiteral("ok"));
        ASSERT_EQ(drive->parameter(row.par), row.held);
        EXPECT_EQ(row.shown(w), QString::fromLatin1(row.chosen));

        // The drive's keypad changes it; the program fetches no value.
        addFault(QStringLiteral("nodata obj=0x%1 count=1").arg(obj(row.par), 4, 16));
        int32_t value = 0;
        int16_t length = 0;
        gRS232->ReadValue(obj(row.par), 0, value, length, true);
        ASSERT_FALSE(gParamSet->colParams().item(QString::number(obj(row.par)))->fValueRead());
        EXPECT_EQ(row.shown(w), QString::fromLatin1(row.chosen));
        const qsizetype at = mark();
        row.apply(w)->click();
        EXPECT_TRUE(writesSince(at).contains(Write{row.par, QString::fromLatin1(row.chosen).toInt()}));
        gConfigWindows.Unload(QString::fromLatin1(row.window));
        runDeletions();
        prompt->forgetCalls();
    }
}

template <class W>
QPushButton *okButton(ConfigWindow *w)
{
    return static_cast<W *>(w)->cmdOK;
}
template <class W>
QPushButton *cancelButton(ConfigWindow *w)
{
    return static_cast<W *>(w)->cmdCancel;
}

// The user closes a motor window while its OK or Apply still runs: the
// window goes, and nothing of it is touched afterwards. Writes under way go
// on; the motor data and the catalog values, closed while the OFF test
// looks at the drive before anything is written, write nothing, as their
// Cancel does.
TEST_F(MotorCfgDrive, AWindowClosedWhileItsApplyRunsIsLeftAlone)
{
    DriveSession::readParameter(243);
    upload({3, 4, 5, 8, 23, 69, 70, 71, 74, 100, 101, 102, 103, 105, 106, 107, 109, 110, 111, 112, 113, 114, 115, 116,
            120, 121, 126, 127, 248});
    const struct {
        const char *window;
        QPushButton *(*button)(ConfigWindow *);
        QPushButton *(*cancel)(ConfigWindow *);
        bool written;
    } rows[] = {
        {"frmMotorType", &okButton<frmMotorType>, &cancelButton<frmMotorType>, false},
        {"frmCatalogMotorValues", &okButton<frmCatalogMotorValues>, &cancelButton<frmCatalogMotorValues>, false},
        {"frmMotorProtection", &okButton<frmMotorProtection>, &cancelButton<frmMotorProtection>, true},
        {"frmBHCurve", &okButton<frmBHCurve>, &cancelButton<frmBHCurve>, true},
        {"frmMaximums", &okButton<frmMaximums>, &cancelButton<frmMaximums>, true},
        {"frmFeedback", &okButton<frmFeedback>, &cancelButton<frmFeedback>, true},
        {"frmFeedback", &applyButton<frmFeedback>, &cancelButton<frmFeedback>, true},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.window);
        QPointer<ConfigWindow> w = open<ConfigWindow>(row.window);
        if (auto *catalog = qobject_cast<frmCatalogMotorValues *>(w.data()))
            typeRows(catalog, 12, {"3000", "4000", "8", "8", "20", "230", "2.4", "12"});
        QPushButton *cancel = row.cancel(w);
        QTimer::singleShot(0, cancel, [cancel] { cancel->click(); });
        const qsizetype at = mark();
        row.button(w)->click();
        runDeletions();
        EXPECT_TRUE(w.isNull());
        EXPECT_EQ(!writesSince(at).isEmpty(), row.written);
        EXPECT_TRUE(prompt->calls().isEmpty());
    }
}

// Opens window W and applies what it shows.
template <class W>
void applyIn(const char *name)
{
    W *w = static_cast<W *>(gConfigWindows.Item(QString::fromLatin1(name)));
    int32_t none = -1;
    ASSERT_TRUE(w->DoConfig(none));
    w->cmdApply->click();
}

// A window opened on values the program has not read shows them as not
// read and writes none of them, nor anything made of them: the values it
// writes are those read, unchanged.
TEST_F(MotorCfgDrive, NoWindowWritesAValueItHasNotRead)
{
    DriveSession::readParameter(243);
    ASSERT_EQ(gSwVersion, 3120);
    const struct {
        const char *row;
        void (*apply)(const char *);
        const char *window;
        QList<int> read;      // the window's other values are not read
        QList<int> written;   // in this order, each as read
    } rows[] = {
        {"rated voltage not read", &applyIn<frmMotorType>, "frmMotorType",
         {23, 100, 101, 103, 105, 110, 111, 112, 113}, {105, 101, 100, 103, 111, 112, 110, 113}},
        // Nor is the speed checked against it.
        {"rated frequency not read", &applyIn<frmMotorType>, "frmMotorType",
         {23, 101, 102, 103, 105, 110, 111, 112, 113}, {105, 101, 102, 103, 111, 112, 110, 113}},
        // Nor the values of an induction motor the motor may not be.
        {"motor type not read", &applyIn<frmMotorType>, "frmMotorType",
         {23, 100, 101, 102, 103, 110, 111, 112, 113}, {101, 100, 102, 103, 111, 112}},
        {"trip class not read", &applyIn<frmMotorProtection>, "frmMotorProtection", {120}, {120}},
        {"exponent not read", &applyIn<frmBHCurve>, "frmBHCurve", {114, 116}, {114, 116}},
        // Nor the line count made of it and P70.
        {"line count's P69 not read", &applyIn<frmFeedback>, "frmFeedback",
         {70, 71, 106, 107, 109, 126, 127}, {71, 107, 109, 106, 126, 127}},
        {"frequency limit not read", &applyIn<frmMaximums>, "frmMaximums", {3, 4, 5, 8, 74}, {4, 5, 8, 3, 74}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.row);
        gParamSet->colParams().forEach([](const std::shared_ptr<clsParamTag> &p) { p->setFValueRead(false); });
        for (int par : row.read)
            DriveSession::readParameter(par);
        QList<Write> expected;
        for (int par : row.written)
            expected.append({par, drive->parameter(par)});
        const qsizetype at = mark();
        row.apply(row.window);
        EXPECT_TRUE(prompt->calls().isEmpty());
        EXPECT_EQ(writesSince(at), expected);
        gConfigWindows.Unload(QString::fromLatin1(row.window));
        runDeletions();
    }
}

// The catalog values are converted with the drive's nominal current: while
// it is not read nothing is converted nor written, and the user is told why
// before anything else: not asked to stop a running drive, and the motor
// window stays.
TEST_F(MotorCfgDrive, CatalogValuesAreNotConvertedWithADriveCurrentNotRead)
{
    upload({105});
    auto *motor = open<frmMotorType>("frmMotorType");
    auto *w = open<frmCatalogMotorValues>("frmCatalogMotorValues");
    typeRows(w, 12, {"3000", "4000", "8", "8", "20", "230", "2.4", "12"});
    gCANObjects.item(modCANobjects::ObjKey(DriveObject::Statusword)).iValue = 0x37;
    prompt->answerMsgBox(Mb::OK);
    qsizetype at = mark();
    w->cmdOK->click();
    ASSERT_EQ(prompt->calls().size(), 1);
    EXPECT_EQ(prompt->calls()[0].text, QStringLiteral("The conversion needs values the drive has not given "
                                                      "(not read): P248. Nothing was written."));
    EXPECT_EQ(prompt->calls()[0].buttons, Mb::OKOnly);
    EXPECT_TRUE(writesSince(at).isEmpty());
    EXPECT_FALSE(w->IsUnloaded());
    EXPECT_EQ(gConfigWindows.IfLoaded(QStringLiteral("frmMotorType")), motor);

    gCANObjects.item(modCANobjects::ObjKey(DriveObject::Statusword)).iValue = 0x31;
    upload({248});
    at = mark();
    w->cmdOK->click();
    EXPECT_EQ(prompt->calls().size(), 1);
    EXPECT_EQ(writesSince(at).size(), 10);
    EXPECT_TRUE(w->IsUnloaded());
}

// A linear motor's line count goes to P70 alone or to P69 and P70 by the
// drive's software version: with P243 not read nothing is converted, while
// a rotary motor, which has no line count, still is.
TEST_F(MotorCfgDrive, LinearCatalogValuesAreNotConvertedWithASoftwareVersionNotRead)
{
    upload({105, 248});
    auto *w = open<frmCatalogMotorValues>("frmCatalogMotorValues");
    w->tbsMotorType->setCurrentIndex(1);
    typeRows(w, 24, {"2", "32", "1", "400", "5", "10", "2.4", "12"});
    prompt->answerMsgBox(Mb::OK);
    const qsizetype at = mark();
    w->cmdOK->click();
    ASSERT_EQ(prompt->calls().size(), 1);
    EXPECT_EQ(prompt->calls()[0].text, QStringLiteral("The conversion needs values the drive has not given "
                                                      "(not read): P243. Nothing was written."));
    EXPECT_TRUE(writesSince(at).isEmpty());
    EXPECT_FALSE(w->IsUnloaded());

    w->tbsMotorType->setCurrentIndex(0);
    typeRows(w, 12, {"3000", "4000", "8", "8", "20", "230", "2.4", "12"});
    w->cmdOK->click();
    EXPECT_EQ(prompt->calls().size(), 1);
    EXPECT_EQ(writesSince(at).size(), 10);
    EXPECT_TRUE(w->IsUnloaded());
}

// A running drive is asked to stop before the motor data are written, No
// being the default; Cancel there or in the current question writes
// nothing and leaves the motor data window loaded with what the user typed
// in it. Only once the writes go ahead is it unloaded.
TEST_F(MotorCfgDrive, CatalogAsksToStopARunningDriveBeforeItUnloadsTheMotorWindow)
{
    upload({105, 248});
    auto *motor = open<frmMotorType>("frmMotorType");
    auto *w = open<frmCatalogMotorValues>("frmCatalogMotorValues");
    typeRows(w, 12, {"3000", "4000", "8", "12", "20", "230", "2.4", "12"});
    gCANObjects.item(modCANobjects::ObjKey(DriveObject::Statusword)).iValue = 0x37;
    prompt->answerMsgBox(Mb::Cancel);
    prompt->answerMsgBox(Mb::OK);
    prompt->answerMsgBox(Mb::Cancel);
    qsizetype at = mark();
    w->cmdApply->click();
    w->cmdApply->click();
    ASSERT_EQ(prompt->calls().size(), 3);
    EXPECT_EQ(prompt->calls()[0].text,
              QStringLiteral("Some Parameters can only be written in OFF state.\r\nPlease STOP the drive!"));
    EXPECT_EQ(prompt->calls()[0].buttons, Mb::OKCancel | Mb::DefaultButton2);
    EXPECT_EQ(prompt->calls()[2].text.left(25), QStringLiteral("Nominal drive current is "));
    EXPECT_TRUE(writesSince(at).isEmpty());
    EXPECT_EQ(gConfigWindows.IfLoaded(QStringLiteral("frmMotorType")), motor);

    prompt->answerMsgBox(Mb::OK);
    prompt->answerMsgBox(Mb::OK);
    at = mark();
    w->cmdOK->click();
    EXPECT_EQ(prompt->calls().size(), 5);
    EXPECT_EQ(writesSince(at).size(), 10);
    EXPECT_TRUE(w->IsUnloaded());
    EXPECT_EQ(gConfigWindows.IfLoaded(QStringLiteral("frmMotorType")), nullptr);
}

// The user's Stop or Actions > Cancel given while the OFF test looks at a
// running drive ends the motor data's writes before the first goes out:
// nothing more is asked (not whether the drive is stopped, nor the catalog
// whether to take the drive's current for the motor's), the motor data
// window stays with what the user typed in it, and the catalog's virtual
// revolution is neither told nor kept. The Stop tells that nothing was
// written.
TEST_F(MotorCfgDrive, MotorDataEndedDuringTheOffTestAskNothingMoreAndUnloadNothing)
{
    // The drive takes the user's Stop in remote mode.
    drive->setParameter(22, 3);
    DriveSession::readParameter(243);
    upload({23, 100, 101, 102, 103, 105, 110, 111, 112, 113, 248});
    const struct {
        const char *row;
        std::function<void()> give;
        bool told;
    } commands[] = {
        {"Stop", GiveUserStop, true},
        {"Cancel", MainCommands::mnuACancel_Click, false},
    };
    for (const char *window : {"frmMotorType", "frmCatalogMotorValues"}) {
        for (const auto &command : commands) {
            SCOPED_TRACE(testing::Message() << window << ", " << command.row);
            auto *motor = open<frmMotorType>("frmMotorType");
            motor->txtMotParam(0)->setText(QStringLiteral("60"));
            QPushButton *ok = motor->cmdOK;
            if (QString::fromLatin1(window) == QStringLiteral("frmCatalogMotorValues")) {
                auto *w = open<frmCatalogMotorValues>(window);
                w->tbsMotorType->setCurrentIndex(1);
                // 12 A of the drive's 10, at a velocity beyond the encoder's.
                typeRows(w, 24, {"2", "32", "1", "400", "12", "20", "2.4", "12"});
                ok = w->cmdOK;
            }
            gMmPerRev = 0;
            gCANObjects.item(modCANobjects::ObjKey(DriveObject::Statusword)).iValue = 0x37;
            prompt->answerFurtherMsgBoxes(Mb::OK);
            QTimer::singleShot(0, command.give);
            const qsizetype at = mark();
            ok->click();
            EXPECT_TRUE(writesSince(at).isEmpty());
            QStringList told;
            for (const auto &call : prompt->calls())
                told.append(call.text);
            EXPECT_EQ(told.size(), command.told ? 1 : 0) << told.join(QStringLiteral(" | ")).toStdString();
            if (command.told && !told.isEmpty()) {
                EXPECT_TRUE(told.last().endsWith(
                    QStringLiteral("The writing ended at your command: not every value was written.")))
                    << told.last().toStdString();
            }
            EXPECT_FALSE(gConfigWindows.Item(QString::fromLatin1(window))->IsUnloaded());
            EXPECT_EQ(gConfigWindows.IfLoaded(QStringLiteral("frmMotorType")), motor);
            EXPECT_EQ(motor->txtMotParam(0)->text(), QStringLiteral("60"));
            EXPECT_EQ(gMmPerRev, 0.0f);
            gConfigWindows.Unload(QString::fromLatin1(window));
            gConfigWindows.Unload(QStringLiteral("frmMotorType"));
            runDeletions();
            prompt->forgetCalls();
        }
    }
    drive->setParameter(22, 0);
}

// The OFF test looks at the drive after the motor data were checked and
// before they are written. A value the window filled and the program reads
// anew or loses meanwhile (here the rated voltage, after the drive's keypad
// changed it) is not written as it was before: the drive keeps its own,
// and the window shows it, or "not read". What the user typed goes out.
TEST_F(MotorCfgDrive, MotorDataWriteNoValueTheProgramReadOrLostDuringTheOffTest)
{
    upload({23, 100, 101, 102, 103, 105, 110, 111, 112, 113});
    const int before = drive->parameter(102);
    const struct {
        const char *row;
        std::function<void()> meanwhile;
        const char *shown;   // the rated voltage's box afterwards
        int held;            // the drive's rated voltage afterwards
    } rows[] = {
        {"the drive's keypad set it",
         [] {
             drive->setParameter(102, 230);
             DriveSession::readParameter(102);
         },
         "230", 230},
        {"read without data",
         [] {
             drive->setParameter(102, 230);
             addFault(QStringLiteral("nodata obj=0x2066 count=1"));
             int32_t value = 0;
             int16_t length = 0;
             gRS232->ReadValue(obj(102), 0, value, length, true);
         },
         "", 230},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.row);
        drive->setParameter(102, before);
        DriveSession::readParameter(102);
        auto *w = open<frmMotorType>("frmMotorType");
        w->txtMotParam(0)->setText(QStringLiteral("60"));
        QTimer::singleShot(0, row.meanwhile);
        const qsizetype at = mark();
        w->cmdApply->click();
        EXPECT_TRUE(prompt->calls().isEmpty());
        EXPECT_EQ(w->txtMotParam(2)->text(), QString::fromLatin1(row.shown));
        EXPECT_EQ(drive->parameter(102), row.held);
        EXPECT_TRUE(writesSince(at).contains(Write{100, 60}));
        for (const Write &written : writesSince(at))
            EXPECT_NE(written.par, 102) << written.value;
        gConfigWindows.Unload(QStringLiteral("frmMotorType"));
        runDeletions();
    }
}

// The general page's conversion is made for the motor type the window
// shows. A type the window filled and the program reads anew or loses while
// the OFF test looks at the drive is no longer the type converted for:
// nothing of the conversion is written over the drive's type, and the user
// is asked to choose one. A type the user chose stays, and its conversion
// is written.
TEST_F(MotorCfgDrive, CatalogWritesNoConversionForAMotorTypeReadOrLostDuringTheOffTest)
{
    DriveSession::readParameter(243);
    upload({248});
    const QString choose = QStringLiteral("Please select an option in each group first.");
    const struct {
        const char *row;
        bool chosen;
        std::function<void()> meanwhile;
        const char *shown;   // the option checked afterwards
        bool written;
    } rows[] = {
        {"the drive's keypad set it", false, [] { DriveSession::readParameter(105); }, "0", false},
        {"read without data", false,
         [] {
             addFault(QStringLiteral("nodata obj=0x2069 count=1"));
             int32_t value = 0;
             int16_t length = 0;
             gRS232->ReadValue(obj(105), 0, value, length, true);
         },
         "none", false},
        {"chosen by the user", true, [] { DriveSession::readParameter(105); }, "1", true},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.row);
        drive->setParameter(105, 1);
        DriveSession::readParameter(105);
        auto *w = open<frmCatalogMotorValues>("frmCatalogMotorValues");
        w->tbsMotorType->setCurrentIndex(2);
        ASSERT_TRUE(w->optMotorType[1]->isChecked());
        if (row.chosen) {
            w->optMotorType[0]->click();
            w->optMotorType[1]->click();
        }
        typeRows(w, 0, {"2", "32", "1", "400", "5", "10", "2.4", "12"});
        drive->setParameter(105, 0);
        prompt->answerFurtherMsgBoxes(Mb::OK);
        QTimer::singleShot(0, row.meanwhile);
        const qsizetype at = mark();
        w->cmdApply->click();
        QString checked = QStringLiteral("none");
        for (int i = 0; i < w->optMotorType.size(); ++i) {
            if (w->optMotorType[i]->isChecked())
                checked = QString::number(i);
        }
        EXPECT_EQ(checked, QString::fromLatin1(row.shown));
        if (row.written) {
            EXPECT_TRUE(writesSince(at).contains(Write{105, 1}));
            EXPECT_EQ(drive->parameter(105), 1);
        } else {
            EXPECT_TRUE(writesSince(at).isEmpty());
            EXPECT_EQ(drive->parameter(105), 0);
            EXPECT_EQ(prompt->calls().size(), 1);
            EXPECT_EQ(prompt->calls().value(0).text, choose);
        }
        gConfigWindows.Unload(QStringLiteral("frmCatalogMotorValues"));
        runDeletions();
        prompt->forgetCalls();
    }
}

} // namespace
