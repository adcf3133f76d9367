// The parameter list against the virtual drive serving the sample set 12: a
// value changed on the drive's keypad reaches its row, the list opens the
// generic edit dialog and the configuration windows, All To Default writes
// the defaults, asking whether to go on after a refused write, and the list
// and a saved file hold only what the drive gave after a failed read, a read
// answered without data bytes, a lost write answer (the Read/Write window's
// included) or one that came late, and keep it after a write the drive never
// took; a value lost so shows "not read" in the list, the edit dialog and a
// configuration window until it is read, also one Actions > Cancel left in
// doubt when it ended an Apply, a download or All To Default at once (a
// write of the drive's node it leaves its attempts, and the program follows
// the drive); the user's Stop ends All To Default as it ends an Apply. A
// parameter the drive takes only while OFF is written to a running drive
// only after asking. An upload ended early brings what it read to the open
// windows, and the edit dialog judges the control mode and the motor type by
// what the drive holds, writing nothing when the user closes or turns it
// while the drive is asked; it shows a parameter of a description taken for
// another drive not read until that drive gives its value, and the
// Read/Write window one that description no longer holds.
#include "comm/clsPollObj.h"
#include "comm/clsRS232.h"
#include "comm/CommWindows.h"
#include "comm/DriveObject.h"
#include "comm/modCANobjects.h"
#include "comm/modMain.h"
#include "comm/windows/frmRw.h"
#include "ctrlcfg/windows/frmAccDec.h"
#include "motorcfg/windows/frmMaximums.h"
#include "online/frmParamList.h"
#include "online/OnlineWindow.h"
#include "online/modMain.h"
#include "params/clsParamSet.h"
#include "params/modFile.h"
#include "params/modParamSet.h"
#include "params/ParamWindows.h"
#include "params/windows/ConfigWindow.h"
#include "params/windows/frmEditParameter.h"
#include "params/windows/modMain.h"
#include "params/windows/modWinUtil.h"
#include "resources/P997Values.h"
#include "services/globals.h"
#include "services/modDUtil.h"
#include "shell/MainCommands.h"
#include "shell/modMain.h"
#include "shell/ProgramWindows.h"

#include "DescriptionFiles.h"
#include "support/DriveLink.h"
#include "support/DriveSession.h"
#include "support/ScriptedPrompt.h"
#include "support/TestEnvironment.h"
#include "support/TestLanguage.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMap>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <initializer_list>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

class ParamListDrive : public testing::Test {
protected:
    void SetUp() override
    {
        DriveSession::Options options;
        options.drive.descFile = QStringLiteral(CORVANE_BIN_DIR "/QLPar012.ini");
        options.drive.baud = 38400;
        options.loadSet = 12;
        options.answerTimeoutMs = 0;
        options.pollStatusWord = false;
        session = std::make_unique<DriveSession>(options);
        ASSERT_TRUE(session->start()) << session->errorString().toStdString();
        drive = &session->drive();
        QLocale::setDefault(QLocale::c());
        gOnline = true;
        int32_t status = 0;
        int16_t length = 0;
        ASSERT_TRUE(gRS232->ReadValue(0x6041, 0, status, length, true));
        modMain::GatherConfigWindows();
        gOnlineWindows.Clear();
        gOnlineWindows.Add(QStringLiteral("frmParamList"), [] { return ChildWindow::Load<frmParamList>(); });
        list = static_cast<frmParamList *>(gOnlineWindows.Item(QStringLiteral("frmParamList")));
    }
    void TearDown() override
    {
        if (HasFailure())
            std::cerr << drive->logText().right(4000).toStdString();
        session.reset();
        drive = nullptr;
    }

    // The reads of P1 the program made, resends left out. The mark keeps a
    // read asked for again after this call apart from a resend.
    static qsizetype p1Requests()
    {
        drive->mark();
        const QList<DriveLink::Request> made = DriveLink::requestsWithoutResends(drive->logText());
        return std::count_if(made.begin(), made.end(),
                             [](const DriveLink::Request &r) { return r.object == 0x2001 && r.data.isEmpty(); });
    }
    QTreeWidgetItem *row(int par) const
    {
        const QList<QTreeWidgetItem *> rows =
            list->lvwParams->findItems(QString::number(par), Qt::MatchExactly, 0);
        return rows.size() == 1 ? rows.front() : nullptr;
    }
    QString valueCell(int par) const
    {
        const QTreeWidgetItem *item = row(par);
        return item != nullptr ? item->text(2) : QString();
    }
    // The program's windows behind the parameter set and the communication
    // object, as the program installs them, for one test.
    struct ProgramWindowsInstalled {
        ProgramWindowsInstalled() { ProgramWindows::Install(); }
        ~ProgramWindowsInstalled()
        {
            ParamWindows::install(nullptr);
            CommWindows::install(nullptr);
        }
    };
    // The drive in remote mode and in operation: a parameter it takes only
    // while OFF is written only after asking.
    void runDrive()
    {
        session->given(22, 3);
        for (const int32_t controlword : {0x06, 0x07, 0x0F})
            ASSERT_TRUE(gRS232->WriteValue(0x6040, 0, controlword, 2, true));
        int32_t status = 0;
        int16_t length = 0;
        ASSERT_TRUE(gRS232->ReadValue(0x6041, 0, status, length, true));
        ASSERT_FALSE(modMain::IsOff());
    }
    // The ramps window and the limits window opened as the list opens them,
    // on P1 and P4, and the edit dialog on P1, which the drive holds as
    // 7.77 s.
    struct OpenWindows {
        frmAccDec *ramps = nullptr;
        frmMaximums *limits = nullptr;
        frmEditParameter *edit = nullptr;
    };
    static void openWindows(OpenWindows &open)
    {
        modMain::Configure(0x2001);
        open.ramps = static_cast<frmAccDec *>(gConfigWindows.IfLoaded(QStringLiteral("frmAccDec")));
        modMain::Configure(0x2004);
        open.limits = static_cast<frmMaximums *>(gConfigWindows.IfLoaded(QStringLiteral("frmMaximums")));
        ASSERT_NE(open.ramps, nullptr);
        ASSERT_NE(open.limits, nullptr);
        ASSERT_NO_FATAL_FAILURE(editP1());
        open.edit = editDialog();
        ASSERT_EQ(seen(open.edit->txtValue), QStringLiteral("7.77"));
    }
    // The ramps' and the limits' values as the drive holds them (P1 7.77 s
    // and P2 3 s for 1000 rpm, P4 100 rpm), and the drive's keypad changes
    // fetched as the program fetches them, for the list to show.
    void givenRampsAndLimits()
    {
        for (const auto &[par, value] : {std::pair{1, 777}, {2, 300}, {6, 1000}, {7, 1000}, {4, 100}})
            session->given(par, value);
        gRS232->AddPollObj(DriveObject::ChangedParameter, 0);
        showGroup(1);
    }
    // The drive's keypad sets Pn = value; true once the list shows it as
    // listed (read through P999).
    bool keypad(int par, int value, const QString &listed) const
    {
        drive->commandOk(QStringLiteral("keypad P%1 %2").arg(par).arg(value));
        return DriveLink::waitFor([&] { return valueCell(par) == listed; }, 5000);
    }
    // The user types text over the whole text of box.
    static void type(QLineEdit *box, const QString &text)
    {
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
    }
    // What a box shows: its text, or the grey text an empty box holds.
    static QString seen(const QLineEdit *box) { return box->text().isEmpty() ? box->placeholderText() : box->text(); }
    static frmEditParameter *editDialog()
    {
        return static_cast<frmEditParameter *>(gConfigWindows.Item(QStringLiteral("frmEditParameter")));
    }
    // The generic edit dialog shows P1, read afresh.
    static void editP1()
    {
        int32_t p1 = 0x2001;
        ASSERT_TRUE(editDialog()->DoConfig(p1));
    }
    void readP1()
    {
        list->lvwParams->setCurrentItem(row(1));
        QTest::keyClick(list->lvwParams, Qt::Key_Space);
    }
    void showGroup(int index)
    {
        list->ShowForm();
        list->cboGroups->setCurrentIndex(index);
    }
    QStringList shownNumbers() const
    {
        QStringList numbers;
        for (int i = 0; i < list->lvwParams->topLevelItemCount(); ++i)
            numbers << list->lvwParams->topLevelItem(i)->text(0);
        return numbers;
    }
    // A parameter file of the test's folder holding lines.
    QString parameterFile(const QString &name, const QByteArray &lines) const
    {
        const QString file = dir.filePath(name);
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(lines);
        return file;
    }
    // Saves the set as it is (no upload first), answering further
    // messages with OK; the file's lines.
    QStringList save(int messages)
    {
        prompt->answerMsgBox(gCommState == -1 ? Mb::No : Mb::Yes);
        for (int i = 0; i < messages; ++i)
            prompt->answerMsgBox(Mb::OK);
        const QString file = dir.filePath(QStringLiteral("set.txt"));
        modFile::WriteTextFile(file);
        QFile saved(file);
        EXPECT_TRUE(saved.open(QIODevice::ReadOnly));
        return QString::fromLatin1(saved.readAll()).split(QStringLiteral("\r\n"));
    }
    // The parameter lines of a saved file, number to raw value.
    static QMap<int, int> savedValues(const QStringList &lines)
    {
        QMap<int, int> values;
        for (const QString &line : lines) {
            const QStringList fields = line.split(QLatin1Char('\t'));
            if (fields.size() == 3)
                values.insert(fields[0].toInt(), fields[1].toInt());
        }
        return values;
    }
    // What the drive holds of every parameter of the set a file takes.
    static QMap<int, int> driveValues(const QList<int> &leftOut)
    {
        QMap<int, int> values;
        gParamSet->colParams().forEach([&](const std::shared_ptr<clsParamTag> &param) {
            const int number = param->iParNum();
            if ((number < 300 || number > 399) && !leftOut.contains(number))
                values.insert(number, drive->signedParameter(number));
        });
        return values;
    }

    // The Read/Write window, shown, addressing Pn in two bytes.
    static frmRw *readWrite(int par)
    {
        if (!gOnlineWindows.Contains(QStringLiteral("frmRw")))
            gOnlineWindows.Add(QStringLiteral("frmRw"), [] { return ChildWindow::Load<frmRw>(); });
        auto *rw = static_cast<frmRw *>(gOnlineWindows.Item(QStringLiteral("frmRw")));
        rw->ShowForm();
        rw->txtParObj->setText(QString::number(par));
        rw->txtIndex->setText(QStringLiteral("0"));
        rw->txtLength->setText(QStringLiteral("2"));
        return rw;
    }

    // The ways the program writes a value to the drive, each P1: the apply
    // of a configuration window, the generic edit dialog, the Read/Write
    // window, All To Default of the list and the download of a parameter
    // file. The apply and the
    // download repeat a failed write in passes; attempts is the number of
    // telegrams a write of one pass may take, the engine's resends included.
    // write writes, answering what the writer asks and what a failed write
    // tells; the latter not when mayBeAnswered: a late answer may then still
    // come in time for the write, and the test answers whatever it is told.
    // The edit dialog stays open on P1 after its write.
    struct Writer {
        const char *name;
        int16_t written;
        int attempts;
        // What it tells of a write of P1 that failed.
        const char *failure;
        std::function<void()> prepare;   // before the drive's value changes
        std::function<void(bool mayBeAnswered)> write;
    };
    std::vector<Writer> writers()
    {
        const QString file = dir.filePath(QStringLiteral("p1.txt"));
        {
            QFile out(file);
            EXPECT_TRUE(out.open(QIODevice::WriteOnly));
            out.write("1\t700\tAcceleration\r\n");
        }
        const auto toldOfFailure = [this](bool mayBeAnswered, std::initializer_list<int> answers) {
            if (mayBeAnswered)
                return;
            for (const int answer : answers)
                prompt->answerMsgBox(answer);
        };
        const int resent = gRS232->objTLComm().MaxRetry() + 1;
        return {
            {"apply", 700, resent, "Failed to set P1 to 700", [] {},
             [toldOfFailure](bool mayBeAnswered) {
                 toldOfFailure(mayBeAnswered, {Mb::OK});   // Failed to set P1 to 700
                 ApplyList apply;
                 modMain::AddApplyObject(apply, static_cast<int16_t>(0x2001), 700);
                 const bool applied = modMain::DoApply(apply);
                 EXPECT_TRUE(mayBeAnswered || !applied);
             }},
            {"edit dialog", 700, resent, "Failed to write P1 to 700", [] { editP1(); },
             [toldOfFailure](bool mayBeAnswered) {
                 toldOfFailure(mayBeAnswered, {Mb::OK});   // Failed to write P1 to 700
                 editDialog()->txtValue->setText(QStringLiteral("7.00"));
                 editDialog()->cmdApply->click();
             }},
            {"Read/Write window", 700, resent, "Failed to write P1 to 700", [] { readWrite(1); },
             [toldOfFailure](bool mayBeAnswered) {
                 toldOfFailure(mayBeAnswered, {Mb::OK});   // Failed to write P1 to 700
                 frmRw *rw = readWrite(1);
                 rw->txtData->setText(QStringLiteral("700"));
                 rw->cmdWrite->click();
             }},
            {"All To Default", 500, resent, "Failed to write P1 to 500", [this] { showGroup(1); },
             [this, toldOfFailure](bool mayBeAnswered) {
                 prompt->answerMsgBox(Mb::Yes);
                 // Failed to write P1 to 500; no further defaults.
                 toldOfFailure(mayBeAnswered, {Mb::OK, Mb::No});
                 list->cmdDefault->click();
             }},
            // Each pass of a download sends a write once.
            {"download", 700, 1, "Failed to set P1", [] {},
             [this, file, toldOfFailure](bool mayBeAnswered) {
                 prompt->answerMsgBox(gCommState == -1 ? Mb::OK : Mb::Yes);
                 toldOfFailure(mayBeAnswered, {Mb::OK});   // Failed to set P1
                 modFile::LoadFromTextFile(file);
             }},
        };
    }
    static void addFault(const QString &rule)
    {
        const QString reply = drive->command(QStringLiteral("fault add ") + rule);
        EXPECT_TRUE(reply.startsWith(QStringLiteral("ok "))) << reply.toStdString();
    }
    Writer writerNamed(const char *name)
    {
        for (const Writer &writer : writers()) {
            if (qstrcmp(writer.name, name) == 0)
                return writer;
        }
        ADD_FAILURE() << "no writer " << name;
        return {};
    }

    std::unique_ptr<DriveSession> session;
    static VirtualDrive *drive;
    frmParamList *list = nullptr;
    ScriptedPromptInstaller prompt;
    QTemporaryDir dir;
};

VirtualDrive *ParamListDrive::drive = nullptr;

} // namespace

TEST_F(ParamListDrive, KeypadChangeReachesItsRow)
{
    gRS232->AddPollObj(DriveObject::ChangedParameter, 0);
    showGroup(1);
    ASSERT_NE(row(2), nullptr);
    EXPECT_EQ(drive->command(QStringLiteral("keypad P2 777")), QStringLiteral("ok"));
    EXPECT_TRUE(DriveLink::waitFor([&] { return valueCell(2).startsWith(QStringLiteral("7.77")); }, 5000))
        << valueCell(2).toStdString();
    EXPECT_TRUE(prompt->calls().isEmpty());
}

// The drive's keypad changed P2 and the program has learnt so from P999,
// but not yet fetched P2, when a download stops the polls. At its end the
// download shows every window what the program holds, which brings no value
// of the drive's: P2 is fetched all the same once the polls go on, and the
// list shows the keypad's value, not the one from before.
TEST_F(ParamListDrive, AKeypadChangeStillToBeFetchedIsFetchedAfterADownload)
{
    const ProgramWindowsInstalled windows;
    session->given(2, 888);
    showGroup(1);
    ASSERT_EQ(valueCell(2), QStringLiteral("8.88 sec"));
    const QString file = parameterFile(QStringLiteral("p1.txt"), "1\t700\tAcceleration\r\n");
    gRS232->DoPolling(false);
    drive->commandOk(QStringLiteral("set P2 777"));
    // P999 as a poll brings it.
    int32_t changed = 2;
    modMain::UpdateObject(DriveObject::ChangedParameter, 0, changed, true);
    ASSERT_EQ(gChangedParObj, 0x2002);

    prompt->answerMsgBox(gCommState == -1 ? Mb::OK : Mb::Yes);
    modFile::LoadFromTextFile(file);
    ASSERT_EQ(drive->parameter(1), 700);
    EXPECT_TRUE(DriveLink::waitFor([this] { return valueCell(2) == QStringLiteral("7.77 sec"); }, 5000))
        << valueCell(2).toStdString();
    EXPECT_EQ(gChangedParObj, -1);
}

TEST_F(ParamListDrive, SpaceReadsTheSelectedParameterIntoItsRow)
{
    showGroup(1);
    ASSERT_EQ(drive->command(QStringLiteral("set P2 1234")), QStringLiteral("ok"));
    list->lvwParams->setCurrentItem(row(2));
    QTest::keyClick(list->lvwParams, Qt::Key_Space);
    EXPECT_TRUE(valueCell(2).startsWith(QStringLiteral("12.34"))) << valueCell(2).toStdString();
    EXPECT_TRUE(prompt->calls().isEmpty());
}

TEST_F(ParamListDrive, EditingFromTheListGoesThroughTheGenericDialog)
{
    showGroup(1);
    // P1 has a configuration window of its own; Shift+Enter still opens the
    // generic dialog, Enter the configuration window.
    list->lvwParams->setCurrentItem(row(1));
    QTest::keyClick(list->lvwParams, Qt::Key_Return, Qt::ShiftModifier);
    auto *edit = static_cast<frmEditParameter *>(gConfigWindows.IfLoaded(QStringLiteral("frmEditParameter")));
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(edit->Visible());
    EXPECT_TRUE(edit->lblParamNumber->text().contains(QStringLiteral("1")));
    edit->cmdCancel->click();
    runDeletions();

    list->lvwParams->setCurrentItem(row(2));
    list->cmdEdit->click();
    edit = static_cast<frmEditParameter *>(gConfigWindows.IfLoaded(QStringLiteral("frmEditParameter")));
    ASSERT_NE(edit, nullptr);
    ASSERT_TRUE(edit->Visible());
    edit->txtValue->setText(QStringLiteral("3.21"));
    edit->cmdOK->click();
    EXPECT_TRUE(DriveLink::waitFor([] { return drive->parameter(2) == 321; }, 5000));
    EXPECT_TRUE(valueCell(2).startsWith(QStringLiteral("3.21"))) << valueCell(2).toStdString();

    // Enter goes through the configuration dispatch, which reads a fresh
    // value before the ramps window takes it.
    const qsizetype before = p1Requests();
    list->lvwParams->setCurrentItem(row(1));
    QTest::keyClick(list->lvwParams, Qt::Key_Return);
    EXPECT_EQ(p1Requests() - before, 1);
    ConfigWindow *ramps = gConfigWindows.IfLoaded(QStringLiteral("frmAccDec"));
    ASSERT_NE(ramps, nullptr);
    EXPECT_TRUE(ramps->Visible());
    const qsizetype afterEnter = p1Requests();
    QTest::keyClick(list->lvwParams, Qt::Key_Return, Qt::AltModifier);
    EXPECT_EQ(p1Requests() - afterEnter, 1);
    EXPECT_TRUE(prompt->calls().isEmpty());
}

TEST_F(ParamListDrive, AllToDefaultWritesTheShownGroupsDefaults)
{
    session->given(1, 777);
    session->given(2, 888);
    session->given(4, 100);
    session->given(20, 1);   // another group: stays
    showGroup(1);
    prompt->answerMsgBox(Mb::Yes);
    list->cmdDefault->click();
    EXPECT_EQ(drive->parameter(1), 500);
    EXPECT_EQ(drive->parameter(2), 500);
    EXPECT_EQ(drive->parameter(4), 0);
    EXPECT_EQ(drive->parameter(20), 1);
    EXPECT_TRUE(valueCell(1).startsWith(QStringLiteral("5.00"))) << valueCell(1).toStdString();
    EXPECT_EQ(prompt->calls().size(), 1);
    EXPECT_FALSE(prompt->waitCursor());

    // Every value at its default: nothing is written, nothing more is said.
    const QString before = drive->logText();
    prompt->answerMsgBox(Mb::Yes);
    list->cmdDefault->click();
    EXPECT_EQ(prompt->calls().size(), 2);
    EXPECT_EQ(drive->logText().count(QStringLiteral(" rx ")), before.count(QStringLiteral(" rx ")));
}

TEST_F(ParamListDrive, RefusedWriteAsksWhetherToGoOn)
{
    for (const bool goOn : {false, true}) {
        SCOPED_TRACE(goOn);
        session->given(1, 777);
        session->given(2, 888);
        session->given(4, 100);
        const QString fault = drive->command(QStringLiteral("fault add abort obj=0x2002 code=0x06090030"));
        ASSERT_TRUE(fault.startsWith(QStringLiteral("ok "))) << fault.toStdString();
        showGroup(1);
        const qsizetype base = prompt->calls().size();
        prompt->answerMsgBox(Mb::Yes);
        prompt->answerMsgBox(Mb::OK);
        prompt->answerMsgBox(goOn ? Mb::Yes : Mb::No);
        list->cmdDefault->click();
        ASSERT_EQ(prompt->calls().size(), base + 3);
        EXPECT_EQ(prompt->calls()[base + 2].text, QStringLiteral("Try to continue setting default values?"));
        EXPECT_EQ(prompt->calls()[base + 2].buttons, Mb::YesNoCancel | Mb::DefaultButton2);
        EXPECT_EQ(drive->parameter(1), 500);
        EXPECT_EQ(drive->parameter(2), 888);
        EXPECT_EQ(drive->parameter(4), goOn ? 0 : 100);
        EXPECT_FALSE(prompt->waitCursor());
        ASSERT_EQ(drive->command(QStringLiteral("fault clear all")), QStringLiteral("ok"));
    }
}

TEST_F(ParamListDrive, MaintenanceModeRebuildsTheGroupsOfAShownList)
{
    ProgramWindows::Install();
    showGroup(0);
    const int offered = list->cboGroups->count();
    const int rows = list->lvwParams->topLevelItemCount();
    ASSERT_TRUE(modMain::SetMaintMode(true));
    EXPECT_EQ(list->cboGroups->count(), offered + 1);
    EXPECT_GT(list->lvwParams->topLevelItemCount(), rows);
    ASSERT_TRUE(modMain::SetMaintMode(false));
    EXPECT_EQ(list->cboGroups->count(), offered);
    EXPECT_EQ(list->lvwParams->topLevelItemCount(), rows);
    CommWindows::install(nullptr);
    EXPECT_TRUE(prompt->calls().isEmpty());
}

TEST_F(ParamListDrive, AValueTheUploadCouldNotReadIsNeitherShownNorSaved)
{
    ProgramWindows::Install();
    // The drive holds its own values, P62 one it refuses to read.
    drive->setParameter(62, 35);
    drive->setParameter(74, 1200);
    drive->setParameter(782, 900);
    ASSERT_TRUE(drive->command(QStringLiteral("fault add abort obj=0x203E blk=0x01 code=0x06020000"))
                    .startsWith(QStringLiteral("ok ")));
    showGroup(0);
    prompt->answerMsgBox(Mb::OK);   // go on after P62
    list->cmdUpdate->click();
    ASSERT_EQ(prompt->calls().size(), 1);
    EXPECT_EQ(prompt->calls()[0].text, QStringLiteral("Can not read P62\r\nContinue Uploading?"));

    EXPECT_EQ(valueCell(62), QStringLiteral("not read"));
    EXPECT_EQ(valueCell(74), gParamSet->FormatedParamValue(0x2000 + 74));
    EXPECT_TRUE(valueCell(74).startsWith(QStringLiteral("120.0"))) << valueCell(74).toStdString();
    for (const QString &number : shownNumbers()) {
        if (number != QStringLiteral("62")) {
            EXPECT_NE(valueCell(number.toInt()), QStringLiteral("not read")) << number.toStdString();
        }
    }

    const QStringList lines = save(1);
    ASSERT_EQ(prompt->calls().size(), 3);
    EXPECT_EQ(prompt->calls()[2].text,
              QStringLiteral("These parameters were not read from the drive and are not in the file: P62"));
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("; Parameter list, created ")));
    EXPECT_EQ(lines[2], QStringLiteral("; Not read from the drive, so not in this file: P62"));
    EXPECT_EQ(lines[4], QStringLiteral("; Number Value Description"));
    EXPECT_EQ(savedValues(lines), driveValues({62}));

    // The file loads: the comment line is skipped and P62 keeps its value.
    ParamCollection records;
    ASSERT_TRUE(modFile::ReadTextFile(records, dir.filePath(QStringLiteral("set.txt"))));
    EXPECT_EQ(records.count(), driveValues({62}).size());
    EXPECT_EQ(records.find(QString::number(0x2000 + 62)), nullptr);

    // Read later, P62 shows, also when the drive holds the value the
    // program kept for it.
    ASSERT_EQ(drive->command(QStringLiteral("fault clear all")), QStringLiteral("ok"));
    drive->setParameter(62, gParamSet->Param(0x2000 + 62)->iValue());
    list->lvwParams->setCurrentItem(row(62));
    QTest::keyClick(list->lvwParams, Qt::Key_Space);
    EXPECT_NE(valueCell(62), QStringLiteral("not read"));
    EXPECT_EQ(valueCell(62), gParamSet->FormatedParamValue(0x2000 + 62));
    ParamWindows::install(nullptr);
    CommWindows::install(nullptr);
}

// All To Default writes P1's default, which the drive takes without its
// answers reaching the program: the list shows the drive's value.
TEST_F(ParamListDrive, AllToDefaultReadsBackAWriteWhoseAnswersAreLost)
{
    session->given(1, 777);
    showGroup(1);
    ASSERT_TRUE(drive->command(QStringLiteral("fault add drop obj=0x2001 blk=0x02")).startsWith(QStringLiteral("ok ")));
    prompt->answerMsgBox(Mb::Yes);
    list->cmdDefault->click();
    drive->commandOk(QStringLiteral("fault clear all"));
    // The read-back found the default: the write was made, nothing to tell.
    EXPECT_EQ(prompt->calls().size(), 1);
    EXPECT_EQ(drive->parameter(1), 500);
    EXPECT_TRUE(valueCell(1).startsWith(QStringLiteral("5.00"))) << valueCell(1).toStdString();
    ParamWindows::install(nullptr);
    CommWindows::install(nullptr);
}

// The drive takes P1 = 7 s but its answers to the writes are lost: the
// program reads P1 back once, and what the list shows and a file keeps is
// what the drive holds (the write then counts as made), or nothing when the
// read-back is lost as well (the write may have been taken: the user is told
// that the drive did not answer).
TEST_F(ParamListDrive, AFailedWriteIsReadBackIntoTheListAndTheFile)
{
    ProgramWindows::Install();
    const struct {
        const char *lost;
        const char *shown;
        bool saved;
    } cases[] = {
        {"drop obj=0x2001 blk=0x02", "7.00", true},
        {"drop obj=0x2001", "not read", false},
    };
    const QString told = QStringLiteral("Failed to set P1 to 700\r\nThe drive did not answer.");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.lost);
        session->given(1, 500);
        showGroup(0);
        ASSERT_TRUE(drive->command(QStringLiteral("fault add ") + QString::fromLatin1(c.lost))
                        .startsWith(QStringLiteral("ok ")));
        const qsizetype base = prompt->calls().size();
        if (!c.saved)
            prompt->answerMsgBox(Mb::OK);
        ApplyList apply;
        modMain::AddApplyObject(apply, static_cast<int16_t>(0x2001), 700);
        EXPECT_EQ(modMain::DoApply(apply), c.saved);
        drive->commandOk(QStringLiteral("fault clear all"));
        ASSERT_EQ(prompt->calls().size(), base + (c.saved ? 0 : 1));
        if (!c.saved) {
            EXPECT_EQ(prompt->calls()[base].text, told);
        }
        EXPECT_EQ(drive->parameter(1), 700);
        EXPECT_TRUE(valueCell(1).startsWith(QString::fromLatin1(c.shown))) << valueCell(1).toStdString();

        const QMap<int, int> saved = savedValues(save(c.saved ? 0 : 1));
        EXPECT_EQ(saved.contains(1), c.saved);
        if (c.saved) {
            EXPECT_EQ(saved.value(1), 700);
        }
    }
    ParamWindows::install(nullptr);
    CommWindows::install(nullptr);
}

// A failed write changes what the program holds of P1 only when the drive
// may have taken it: its request went out and no valid answer came back.
// The program last read 777 from the drive, which has meanwhile come to hold
// 600 without telling it. A write the drive refused, or one that never left
// the program, says nothing about the drive: 777 stays, read, so that a file
// saved afterwards still holds it. A write whose answers were all lost in
// one pass may have been taken although the next pass is refused: the drive
// holds the first pass's value, and the program reads it back; so does a
// write whose first telegram's answer was lost and whose resend was
// refused. Each path that writes a value is a row.
TEST_F(ParamListDrive, OnlyAWriteTheDriveMayHaveTakenIsReadBack)
{
    const struct {
        const char *failure;
        // The fault rules for a writer whose pass takes `attempts`
        // telegrams; none: communication stopped.
        std::function<QStringList(int attempts)> faults;
        bool readBack;
    } failures[] = {
        {"answer lost", [](int) { return QStringList{QStringLiteral("drop obj=0x2001 blk=0x02")}; }, true},
        {"refused by the drive",
         [](int) { return QStringList{QStringLiteral("abort obj=0x2001 blk=0x02 code=0x06090030")}; }, false},
        {"answer lost, then refused",
         [](int attempts) {
             return QStringList{QStringLiteral("drop obj=0x2001 blk=0x02 count=%1").arg(attempts),
                                QStringLiteral("abort obj=0x2001 blk=0x02 nth=%1 code=0x06090030").arg(attempts + 1)};
         },
         true},
        // Within one write: its first telegram's answer lost, the engine's
        // resend refused.
        {"answer lost, then its resend refused",
         [](int) {
             return QStringList{QStringLiteral("drop obj=0x2001 blk=0x02 count=1"),
                                QStringLiteral("abort obj=0x2001 blk=0x02 nth=2 code=0x06090030")};
         },
         true},
        {"communication stopped", nullptr, false},
    };
    for (const Writer &writer : writers()) {
        for (const auto &failure : failures) {
            SCOPED_TRACE(std::string(writer.name) + ", " + failure.failure);
            session->given(1, 777);
            writer.prepare();
            drive->setParameter(1, 600);
            if (failure.faults) {
                for (const QString &rule : failure.faults(writer.attempts))
                    addFault(rule);
            } else {
                gRS232->RunComm(false);
            }
            // What each tells is another test's: No to any question after it.
            prompt->answerFurtherMsgBoxes(Mb::No);
            writer.write(true);
            EXPECT_EQ(prompt->pendingAnswers(), 0);
            drive->commandOk(QStringLiteral("fault clear all"));
            if (!gRS232->CommOn()) {
                ASSERT_TRUE(gRS232->RunComm(true));
                // The program takes the drive for OFF again once it has
                // read so, as its poll would.
                int32_t status = 0;
                int16_t length = 0;
                ASSERT_TRUE(gRS232->ReadValue(DriveObject::Statusword, 0, status, length, true));
            }

            const clsParamTag &p1 = *gParamSet->Param(0x2001);
            EXPECT_EQ(drive->parameter(1), failure.readBack ? writer.written : 600);
            EXPECT_EQ(p1.iValue(), failure.readBack ? writer.written : 777);
            EXPECT_TRUE(p1.fValueRead());
        }
    }
}

// What the user is told of a failed write agrees with what the drive did:
// a write it refused, or one it never heard (its read-back finds the old
// value), failed; one whose answer and read-back were lost may have been
// taken, and says that the drive did not answer; one whose answer was lost
// but whose read-back finds the value written was taken, and tells nothing.
TEST_F(ParamListDrive, WhatAFailedWriteTellsAgreesWithTheDrive)
{
    const struct {
        const char *failure;
        const char *fault;
        bool taken;
        const char *reason;   // nullptr: nothing is told
    } failures[] = {
        {"refused", "abort obj=0x2001 blk=0x02 code=0x06090030", false, ""},
        {"never heard", "unheard obj=0x2001 blk=0x02", false, ""},
        {"answer and read-back lost", "drop obj=0x2001", true, "\r\nThe drive did not answer."},
        {"answer lost, read back", "drop obj=0x2001 blk=0x02", true, nullptr},
    };
    for (const Writer &writer : writers()) {
        for (const auto &failure : failures) {
            SCOPED_TRACE(std::string(writer.name) + ", " + failure.failure);
            session->given(1, 777);
            writer.prepare();
            const qsizetype before = prompt->calls().size();
            addFault(QString::fromLatin1(failure.fault));
            // No to the question whether to go on with further defaults.
            prompt->answerFurtherMsgBoxes(Mb::No);
            writer.write(true);
            drive->commandOk(QStringLiteral("fault clear all"));

            QStringList told;
            for (const ScriptedPrompt::Call &call : prompt->calls().mid(before)) {
                if (call.kind == ScriptedPrompt::Kind::MsgBox && call.buttons == Mb::OKOnly)
                    told << call.text;
            }
            const QStringList expected = failure.reason != nullptr
                ? QStringList{QString::fromLatin1(writer.failure) + QString::fromLatin1(failure.reason)}
                : QStringList{};
            EXPECT_EQ(told, expected);
            EXPECT_EQ(drive->signedParameter(1), failure.taken ? writer.written : 777);
            const clsParamTag &p1 = *gParamSet->Param(0x2001);
            EXPECT_EQ(p1.fValueRead(), failure.reason == nullptr || failure.reason[0] == '\0');
            if (p1.fValueRead()) {
                EXPECT_EQ(p1.iValue(), drive->signedParameter(1));
            }
        }
    }
}

// A write of P1 whose answers are all lost in the first pass, with P2's
// answer after it, and which the drive refuses in the next pass: the
// refusal is surely the next pass's own, but the drive holds the first
// pass's value. P1 is read back all the same, so the set, the list and a
// saved file hold what the drive holds, and the write counts as made.
TEST_F(ParamListDrive, AReadBackDueStaysDueAfterALaterPassIsRefused)
{
    const QString file = dir.filePath(QStringLiteral("p1p2.txt"));
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("1\t700\tAcceleration\r\n2\t800\tDeceleration\r\n");
    }
    const int resent = gRS232->objTLComm().MaxRetry() + 1;
    const struct {
        const char *name;
        int attempts;   // telegrams of one pass's write of P1
        std::function<bool()> write;
    } writers[] = {
        {"apply", resent,
         [] {
             ApplyList apply;
             modMain::AddApplyObject(apply, static_cast<int16_t>(0x2001), 700);
             modMain::AddApplyObject(apply, static_cast<int16_t>(0x2002), 800);
             return modMain::DoApply(apply);
         }},
        {"download", 1,
         [this, file] {
             prompt->answerMsgBox(gCommState == -1 ? Mb::OK : Mb::Yes);
             modFile::LoadFromTextFile(file);
             return true;
         }},
    };
    for (const auto &writer : writers) {
        SCOPED_TRACE(writer.name);
        session->given(1, 777);
        session->given(2, 888);
        showGroup(1);
        const qsizetype before = prompt->calls().size();
        addFault(QStringLiteral("drop obj=0x2001 blk=0x02 count=%1").arg(writer.attempts));
        addFault(QStringLiteral("abort obj=0x2001 blk=0x02 nth=%1 code=0x06090030").arg(writer.attempts + 1));
        EXPECT_TRUE(writer.write());
        drive->commandOk(QStringLiteral("fault clear all"));
        ASSERT_EQ(drive->signedParameter(1), 700);
        ASSERT_EQ(drive->signedParameter(2), 800);
        EXPECT_EQ(prompt->calls().size(), before + (qstrcmp(writer.name, "download") == 0 ? 1 : 0));
        const clsParamTag &p1 = *gParamSet->Param(0x2001);
        EXPECT_TRUE(p1.fValueRead());
        EXPECT_EQ(p1.iValue(), 700);
        EXPECT_TRUE(valueCell(1).startsWith(QStringLiteral("7.00"))) << valueCell(1).toStdString();
        EXPECT_EQ(savedValues(save(0)).value(1), 700);
    }
}

// Every answer about P1 is lost: the write goes out unanswered and its
// read-back as well, so the drive may or may not hold the value written.
// The list and the generic edit dialog, open on P1 meanwhile, show P1 as
// not read, however it was written, and its value again once it is read.
TEST_F(ParamListDrive, AValueWriteAndReadBackLostShowsNotReadUntilItIsRead)
{
    const ProgramWindowsInstalled windows;
    for (const Writer &writer : writers()) {
        SCOPED_TRACE(writer.name);
        session->given(1, 777);
        showGroup(1);
        writer.prepare();
        ASSERT_NO_FATAL_FAILURE(editP1());
        ASSERT_EQ(seen(editDialog()->txtValue), QStringLiteral("7.77"));
        addFault(QStringLiteral("drop obj=0x2001"));
        writer.write(false);
        EXPECT_EQ(prompt->pendingAnswers(), 0);
        drive->commandOk(QStringLiteral("fault clear all"));
        ASSERT_EQ(drive->signedParameter(1), writer.written);
        ASSERT_FALSE(gParamSet->Param(0x2001)->fValueRead());
        EXPECT_EQ(valueCell(1), QStringLiteral("not read"));
        EXPECT_EQ(seen(editDialog()->txtValue), QStringLiteral("not read"));

        readP1();
        const QString held = QString::number(writer.written / 100.0, 'f', 2);
        EXPECT_EQ(valueCell(1), held + QStringLiteral(" sec"));
        EXPECT_EQ(seen(editDialog()->txtValue), held);
    }
}

// The limits window's Apply writes P4 = 250 rpm, which the drive takes, but
// every answer about P4 is lost. Its box shows P4 as not read, writes
// nothing while it does so, and shows the value the next upload reads.
TEST_F(ParamListDrive, AConfigurationWindowShowsAValueWriteAndReadBackLostAsNotRead)
{
    const ProgramWindowsInstalled windows;
    session->given(4, 100);
    showGroup(1);
    modMain::Configure(0x2004);
    auto *limits = static_cast<frmMaximums *>(gConfigWindows.IfLoaded(QStringLiteral("frmMaximums")));
    ASSERT_NE(limits, nullptr);
    QLineEdit *p4 = limits->txtValue[0];
    ASSERT_EQ(seen(p4), QStringLiteral("100"));
    p4->setText(QStringLiteral("250"));
    addFault(QStringLiteral("drop obj=0x2004"));
    prompt->answerMsgBox(Mb::OK);
    limits->cmdApply->click();
    drive->commandOk(QStringLiteral("fault clear all"));
    ASSERT_EQ(prompt->calls().size(), 1);
    EXPECT_EQ(prompt->calls()[0].text, QStringLiteral("Failed to set P4 to 250\r\nThe drive did not answer."));
    ASSERT_EQ(drive->parameter(4), 250);
    EXPECT_EQ(seen(p4), QStringLiteral("not read"));
    EXPECT_EQ(valueCell(4), QStringLiteral("not read"));

    drive->setParameter(4, 260);
    limits->cmdApply->click();
    EXPECT_EQ(drive->parameter(4), 260);
    list->cmdUpdate->click();
    EXPECT_EQ(seen(p4), QStringLiteral("260"));
    EXPECT_EQ(valueCell(4), QStringLiteral("260 rpm"));
    EXPECT_EQ(prompt->calls().size(), 1);
}

// The Read/Write window writes P5 = 3600 rpm, which the drive takes, but its
// answer is lost. The window reads P5 back as the program's other writers
// do: the list, a saved file and the limits window opened afterwards show
// what the drive holds, or P5 as not read where the read-back is lost as
// well; the limits window's Apply, nothing typed, then writes nothing over
// the drive's value.
TEST_F(ParamListDrive, AReadWriteWindowWriteLeftInDoubtIsReadBackOrShownNotRead)
{
    const ProgramWindowsInstalled windows;
    const struct {
        const char *lost;
        const char *told;    // nullptr: nothing is told
        const char *shown;   // by the limits window
    } cases[] = {
        {"drop obj=0x2005 blk=0x02", nullptr, "3600"},
        {"drop obj=0x2005", "Failed to write P5 to 3600\r\nThe drive did not answer.", "not read"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.lost);
        session->given(4, 100);
        session->given(5, 3000);
        showGroup(0);
        ASSERT_EQ(valueCell(5), QStringLiteral("3000 rpm"));
        frmRw *rw = readWrite(5);
        rw->txtData->setText(QStringLiteral("3600"));
        addFault(QString::fromLatin1(c.lost));
        const qsizetype before = prompt->calls().size();
        if (c.told != nullptr)
            prompt->answerMsgBox(Mb::OK);
        rw->cmdWrite->click();
        drive->commandOk(QStringLiteral("fault clear all"));
        ASSERT_EQ(drive->parameter(5), 3600);
        QStringList told;
        for (const ScriptedPrompt::Call &call : prompt->calls().mid(before))
            told << call.text;
        EXPECT_EQ(told, c.told != nullptr ? QStringList{QString::fromLatin1(c.told)} : QStringList{});

        const bool known = c.told == nullptr;
        EXPECT_EQ(gParamSet->Param(0x2005)->fValueRead(), known);
        EXPECT_EQ(valueCell(5), known ? QStringLiteral("3600 rpm") : QStringLiteral("not read"));
        const QMap<int, int> saved = savedValues(save(known ? 0 : 1));
        EXPECT_EQ(saved.contains(5), known);
        if (known) {
            EXPECT_EQ(saved.value(5), 3600);
        }

        // Opened for P4, the limits window reads P4 alone.
        modMain::Configure(0x2004);
        auto *limits = static_cast<frmMaximums *>(gConfigWindows.IfLoaded(QStringLiteral("frmMaximums")));
        ASSERT_NE(limits, nullptr);
        EXPECT_EQ(seen(limits->txtValue[1]), QString::fromLatin1(c.shown));
        limits->cmdApply->click();
        EXPECT_EQ(drive->parameter(5), 3600);
        gConfigWindows.Unload(QStringLiteral("frmMaximums"));
    }
}

// The Read/Write window writes the drive's node address P200, typed by the
// user, and its answer is lost: the drive takes it, and the program follows
// it to the new node and asks it there. Only what the drive gives there is
// P200's value: the window, the value's text (as the list and a printout
// show it) and a saved file hold the new node, or P200 as not read where the
// drive gives no value, the window's Data box included.
TEST_F(ParamListDrive, AReadWriteWindowWriteOfTheNodeShowsWhatTheDriveGivesAtTheNewNode)
{
    const ProgramWindowsInstalled windows;
    const struct {
        const char *failure;
        QStringList faults;
        int node;
        bool given;
    } cases[] = {
        {"write answer lost", {QStringLiteral("drop obj=0x20C8 blk=0x02")}, 5, true},
        {"every answer lost", {QStringLiteral("drop obj=0x20C8")}, 6, false},
        {"write answer lost, read without data",
         {QStringLiteral("drop obj=0x20C8 blk=0x02"), QStringLiteral("nodata obj=0x20C8")}, 7, false},
    };
    showGroup(0);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.failure);
        frmRw *rw = readWrite(200);
        rw->cmdRead->click();
        ASSERT_EQ(rw->txtData->text(), QStringLiteral("+%1").arg(gNodeAdr));
        type(rw->txtData, QString::number(c.node));
        for (const QString &fault : c.faults)
            addFault(fault);
        const qsizetype before = prompt->calls().size();
        prompt->answerMsgBox(Mb::OK);
        rw->cmdWrite->click();
        drive->commandOk(QStringLiteral("fault clear all"));
        ASSERT_EQ(gNodeAdr, c.node);
        ASSERT_TRUE(drive->command(QStringLiteral("state")).endsWith(QStringLiteral("node %1 baud 38400").arg(c.node)));
        ASSERT_EQ(prompt->calls().size(), before + 1);
        EXPECT_EQ(prompt->calls().back().text,
                  QStringLiteral("The drive did not answer the write of its node address (P200). It may have taken "
                                 "it, so the program now talks to it at node %1.")
                      .arg(c.node));

        EXPECT_EQ(gParamSet->Param(0x20C8)->fValueRead(), c.given);
        const QString shown = c.given ? QString::number(c.node) : QStringLiteral("not read");
        EXPECT_EQ(gParamSet->FormatedParamValue(0x20C8), shown);
        EXPECT_EQ(rw->txtData->text(), c.given ? QStringLiteral("+") + shown : shown);
        const QMap<int, int> saved = savedValues(save(c.given ? 0 : 1));
        EXPECT_EQ(saved.contains(200), c.given);
        if (c.given) {
            EXPECT_EQ(saved.value(200), c.node);
        }
    }
}

// The Read/Write window shows the maintenance register P997 it read when
// the user switches maintenance mode on and off: it follows what the
// program writes there, so that its Write, nothing typed, sends back the
// drive's own value, not the one from before. A switch whose answer is lost
// leaves the register not read: the drive may hold either value.
TEST_F(ParamListDrive, TheReadWriteWindowFollowsTheMaintenanceRegisterTheProgramWrites)
{
    const ProgramWindowsInstalled windows;
    frmRw *rw = readWrite(997);
    rw->cmdRead->click();
    ASSERT_EQ(rw->txtData->text(), QStringLiteral("0"));
    ASSERT_TRUE(modMain::SetMaintMode(true));
    EXPECT_EQ(rw->txtData->text(), QStringLiteral("+%1").arg(P997Values::Maintenance));
    ASSERT_TRUE(modMain::SetMaintMode(false));
    EXPECT_EQ(rw->txtData->text(), QStringLiteral("0"));

    ASSERT_TRUE(drive->command(QStringLiteral("fault add drop obj=0x23E5 blk=0x02")).startsWith(QStringLiteral("ok ")));
    prompt->answerFurtherMsgBoxes(Mb::OK);
    EXPECT_FALSE(modMain::SetMaintMode(true));
    EXPECT_EQ(rw->txtData->text(), QStringLiteral("not read"));
}

// The recorder's parameters are listed as any other: P403 and P400 show
// what was read or written last, whoever read or wrote it, and "not read"
// after a read answered without data bytes. A sample of a recording, at a sub-index
// of P405 other than 0, is no value of P405, read or answered without data
// bytes.
TEST_F(ParamListDrive, ARecorderParameterShowsWhatWasReadOrWrittenLast)
{
    const ProgramWindowsInstalled windows;
    showGroup(0);
    const auto readWithRw = [](int par, int subIndex) {
        frmRw *rw = readWrite(par);
        rw->txtIndex->setText(QString::number(subIndex));
        rw->cmdRead->click();
    };
    const auto listRead = [this] {
        list->lvwParams->setCurrentItem(row(403));
        QTest::keyClick(list->lvwParams, Qt::Key_Space);
    };
    const auto sample = [](int k) {
        return QString::number(int16_t(drive->command(QStringLiteral("get P405.%1").arg(k)).mid(3).toInt()));
    };
    const struct {
        const char *step;
        const char *before;   // what the drive does itself, or a fault
        std::function<void()> make;
        int par;
        std::function<QString()> shown;
    } steps[] = {
        {"the list's read", "set P403 2", listRead, 403, [] { return QStringLiteral("2"); }},
        {"the edit dialog's read", "set P403 4",
         [] {
             int32_t p403 = 0x2193;
             EXPECT_TRUE(editDialog()->DoConfig(p403));
             EXPECT_EQ(seen(editDialog()->txtValue), QStringLiteral("4"));
         },
         403, [] { return QStringLiteral("4"); }},
        {"the Read/Write window's write", nullptr,
         [] {
             frmRw *rw = readWrite(403);
             rw->txtData->setText(QStringLiteral("3"));
             rw->cmdWrite->click();
             EXPECT_EQ(drive->parameter(403), 3);
         },
         403, [] { return QStringLiteral("3"); }},
        {"a recording, then a read of P405", nullptr,
         [readWithRw, sample] {
             gRS232->WriteValue(DriveObject::RecorderStart, 0, 1, 2);
             EXPECT_TRUE(DriveLink::waitFor([] { return drive->parameter(400) == 0; }, 5000));
             ASSERT_NE(sample(3), sample(0));
             readWithRw(405, 0);
         },
         405, [sample] { return sample(0); }},
        {"a read of a sample", nullptr, [readWithRw] { readWithRw(405, 3); }, 405, [sample] { return sample(0); }},
        {"a sample answered without data", "nodata obj=0x2195.3", [readWithRw] { readWithRw(405, 3); }, 405,
         [sample] { return sample(0); }},
        {"a read answered without data", "nodata obj=0x2193", listRead, 403, [] { return QStringLiteral("not read"); }},
        {"a read of P400", "set P400 2", [readWithRw] { readWithRw(400, 0); }, 400, [] { return QStringLiteral("2 = Stop requested"); }},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.step);
        const QString before = QString::fromLatin1(step.before);
        if (before.startsWith(QStringLiteral("set ")))
            drive->commandOk(before);
        else if (!before.isEmpty())
            addFault(before);
        step.make();
        drive->commandOk(QStringLiteral("fault clear all"));
        EXPECT_EQ(gParamSet->FormatedParamValue(0x2000 + step.par), step.shown());
        if (step.par == 403) {
            EXPECT_EQ(valueCell(403), step.shown());
        }
    }
    EXPECT_TRUE(prompt->calls().isEmpty());
}

// The drive answers a read of P2 without data bytes: it gave no value, and
// P2, read as 8.88 s before, shows not read in the list, whichever read it
// was: the list's, the edit dialog's, the Read/Write window's, a poll, or the
// fetch of a change made on the drive's keypad, which ends as an answer ends
// it (P2 leaves the poll list and P999 is reset).
TEST_F(ParamListDrive, AReadAnsweredWithoutDataShowsNotRead)
{
    const ProgramWindowsInstalled windows;
    const auto notRead = [this] { return valueCell(2) == QStringLiteral("not read"); };
    const struct {
        const char *read;
        std::function<void()> make;
    } reads[] = {
        {"the list's read",
         [this] {
             list->lvwParams->setCurrentItem(row(2));
             QTest::keyClick(list->lvwParams, Qt::Key_Space);
         }},
        {"the edit dialog's read",
         [] {
             int32_t p2 = 0x2002;
             EXPECT_TRUE(editDialog()->DoConfig(p2));
             EXPECT_EQ(seen(editDialog()->txtValue), QStringLiteral("not read"));
         }},
        {"the Read/Write window's read",
         [] {
             frmRw *rw = readWrite(2);
             rw->cmdRead->click();
             EXPECT_EQ(rw->txtData->text(), QStringLiteral("not read"));
         }},
        {"a poll",
         [notRead] {
             gRS232->AddPollObj(0x2002, 0);
             EXPECT_TRUE(DriveLink::waitFor(notRead, 5000));
             gRS232->RemovePollObj(0x2002, 0);
         }},
        {"the fetch of a keypad change",
         [notRead] {
             gRS232->AddPollObj(DriveObject::ChangedParameter, 0);
             drive->commandOk(QStringLiteral("keypad P2 777"));
             EXPECT_TRUE(DriveLink::waitFor(
                 [notRead] { return notRead() && gChangedParObj == -1 && drive->signedParameter(999) == -1; }, 5000));
             EXPECT_TRUE(std::none_of(gPollObjs.begin(), gPollObjs.end(),
                                      [](const auto &entry) { return entry.second.iObjIdx == 0x2002; }));
             gRS232->RemovePollObj(DriveObject::ChangedParameter, 0);
         }},
    };
    for (const auto &r : reads) {
        SCOPED_TRACE(r.read);
        session->given(2, 888);
        showGroup(1);
        ASSERT_EQ(valueCell(2), QStringLiteral("8.88 sec"));
        addFault(QStringLiteral("nodata obj=0x2002"));
        r.make();
        drive->commandOk(QStringLiteral("fault clear all"));
        EXPECT_FALSE(gParamSet->Param(0x2002)->fValueRead());
        EXPECT_EQ(valueCell(2), QStringLiteral("not read"));
    }
    EXPECT_TRUE(prompt->calls().isEmpty());
}

// The drive answers the upload's read of its parameter-set number without
// data bytes: that names no set, so the upload tells the failed read and asks
// as for a number it could not read, not as for another set.
TEST_F(ParamListDrive, ASetNumberAnsweredWithoutDataIsNotRead)
{
    addFault(QStringLiteral("nodata obj=0x23E6 count=1"));
    prompt->answerMsgBox(Mb::OK);
    prompt->answerMsgBox(Mb::Cancel);
    EXPECT_FALSE(gParamSet->UpLoad());
    QStringList told;
    for (const ScriptedPrompt::Call &call : prompt->calls())
        told << call.text;
    EXPECT_EQ(told, QStringList({QStringLiteral("Failed to read P998"), QStringLiteral("Can not read Parameter Set number")}));
}

// A write's answer is lost and its read-back is answered without data bytes:
// the read-back brings no value, so the drive may hold the value written.
// Whichever writer wrote it, the list shows P1 as not read and the user is
// told that the drive did not answer.
TEST_F(ParamListDrive, AReadBackAnsweredWithoutDataIsNoValue)
{
    const ProgramWindowsInstalled windows;
    for (const Writer &writer : writers()) {
        SCOPED_TRACE(writer.name);
        session->given(1, 777);
        showGroup(1);
        writer.prepare();
        const qsizetype before = prompt->calls().size();
        addFault(QStringLiteral("drop obj=0x2001 blk=0x02"));
        addFault(QStringLiteral("nodata obj=0x2001"));
        writer.write(false);
        EXPECT_EQ(prompt->pendingAnswers(), 0);
        drive->commandOk(QStringLiteral("fault clear all"));
        ASSERT_EQ(drive->signedParameter(1), writer.written);

        QStringList told;
        for (const ScriptedPrompt::Call &call : prompt->calls().mid(before)) {
            if (call.kind == ScriptedPrompt::Kind::MsgBox && call.buttons == Mb::OKOnly)
                told << call.text;
        }
        EXPECT_EQ(told, QStringList{QString::fromLatin1(writer.failure) + QStringLiteral("\r\nThe drive did not answer.")});
        EXPECT_FALSE(gParamSet->Param(0x2001)->fValueRead());
        EXPECT_EQ(valueCell(1), QStringLiteral("not read"));
    }
}

// The generic edit dialog on P1, the ramps window on P1 and P2 and the
// limits window on P4 are open while the drive's keypad changes the values
// and the program reads them (P999). What a window filled itself follows:
// it shows the keypad's value, and its Apply, nothing typed, leaves the
// drive at it. What the user typed before the keypad's change stays, and
// Apply writes it.
TEST_F(ParamListDrive, OpenWindowsFollowAKeypadChangeExceptWhatTheUserTyped)
{
    const ProgramWindowsInstalled windows;
    givenRampsAndLimits();
    OpenWindows open;
    ASSERT_NO_FATAL_FAILURE(openWindows(open));
    const auto [ramps, limits, edit] = open;
    ASSERT_EQ(seen(ramps->txtTime[0]), QStringLiteral("7.7700"));
    ASSERT_EQ(seen(limits->txtValue[0]), QStringLiteral("100"));
    const auto applyAll = [&] {
        ramps->cmdApply->click();
        limits->cmdApply->click();
        edit->cmdApply->click();
    };

    ASSERT_TRUE(keypad(1, 603, QStringLiteral("6.03 sec"))) << valueCell(1).toStdString();
    ASSERT_TRUE(keypad(4, 150, QStringLiteral("150 rpm"))) << valueCell(4).toStdString();
    EXPECT_EQ(seen(edit->txtValue), QStringLiteral("6.03"));
    EXPECT_EQ(seen(ramps->txtTime[0]), QStringLiteral("6.03"));
    EXPECT_EQ(seen(limits->txtValue[0]), QStringLiteral("150"));
    applyAll();
    EXPECT_EQ(drive->parameter(1), 603);
    EXPECT_EQ(drive->parameter(4), 150);
    EXPECT_EQ(drive->parameter(2), 300);

    // Typed, then changed on the keypad: the typed values stay and go to
    // the drive, the edit dialog's last.
    edit->txtValue->setText(QStringLiteral("8.88"));
    type(ramps->txtTime[1], QStringLiteral("4.44"));
    limits->txtValue[0]->setText(QStringLiteral("250"));
    ASSERT_TRUE(keypad(1, 111, QStringLiteral("1.11 sec"))) << valueCell(1).toStdString();
    ASSERT_TRUE(keypad(2, 555, QStringLiteral("5.55 sec"))) << valueCell(2).toStdString();
    ASSERT_TRUE(keypad(4, 175, QStringLiteral("175 rpm"))) << valueCell(4).toStdString();
    EXPECT_EQ(seen(edit->txtValue), QStringLiteral("8.88"));
    EXPECT_EQ(seen(ramps->txtTime[0]), QStringLiteral("1.11"));
    EXPECT_EQ(seen(ramps->txtTime[1]), QStringLiteral("4.44"));
    EXPECT_EQ(seen(limits->txtValue[0]), QStringLiteral("250"));
    applyAll();
    EXPECT_EQ(drive->parameter(2), 444);
    EXPECT_EQ(drive->parameter(4), 250);
    EXPECT_EQ(drive->parameter(1), 888);
    EXPECT_EQ(seen(ramps->txtTime[0]), QStringLiteral("8.88"));
    EXPECT_TRUE(prompt->calls().isEmpty());
}

// Each window opens with the focus in the box of its parameter, the value
// selected whole. The drive's keypad changes the value while the box has
// the focus: the box shows the new value, selected whole still, so what the
// user types then replaces it, and Apply writes what was typed.
TEST_F(ParamListDrive, AValueReadIntoTheBoxWithTheFocusIsReplacedByWhatTheUserTypes)
{
    const ProgramWindowsInstalled windows;
    givenRampsAndLimits();
    const struct {
        const char *window;
        int par;
        std::function<QLineEdit *(ConfigWindow *)> box;
        std::function<QPushButton *(ConfigWindow *)> apply;
        int keypad;
        const char *listed;
        const char *typed;
        int written;
    } rows[] = {
        {"frmEditParameter", 1, [](ConfigWindow *w) { return static_cast<frmEditParameter *>(w)->txtValue; },
         [](ConfigWindow *w) { return static_cast<frmEditParameter *>(w)->cmdApply; }, 603, "6.03 sec", "8.88", 888},
        {"frmAccDec", 1, [](ConfigWindow *w) { return static_cast<frmAccDec *>(w)->txtTime[0]; },
         [](ConfigWindow *w) { return static_cast<frmAccDec *>(w)->cmdApply; }, 555, "5.55 sec", "4.44", 444},
        {"frmMaximums", 4, [](ConfigWindow *w) { return static_cast<frmMaximums *>(w)->txtValue[0]; },
         [](ConfigWindow *w) { return static_cast<frmMaximums *>(w)->cmdApply; }, 150, "150 rpm", "250", 250},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.window);
        const QString name = QString::fromLatin1(row.window);
        if (name == QStringLiteral("frmEditParameter"))
            ASSERT_NO_FATAL_FAILURE(editP1());
        else
            modMain::Configure(static_cast<int16_t>(DriveObject::Param(row.par)));
        ConfigWindow *w = gConfigWindows.IfLoaded(name);
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        QLineEdit *box = row.box(w);
        ASSERT_TRUE(DriveLink::waitFor([box] { return box->hasFocus() && box->selectedText() == box->text(); }, 2000));
        ASSERT_TRUE(keypad(row.par, row.keypad, QString::fromLatin1(row.listed))) << valueCell(row.par).toStdString();
        QTest::keyClicks(box, QString::fromLatin1(row.typed));
        EXPECT_EQ(box->text(), QString::fromLatin1(row.typed));
        row.apply(w)->click();
        EXPECT_EQ(drive->parameter(row.par), row.written);
        gConfigWindows.Unload(name);
    }
    EXPECT_TRUE(prompt->calls().isEmpty());
}

// The edit dialog on P1, the ramps window and the limits window: the user
// types a value in each and applies it, which the drive takes; then the
// drive's keypad changes the values and the program reads them (P999). A
// value the drive took from a window is the window's filled value again: it
// shows the keypad's value, and an Apply with nothing typed leaves the drive
// at it. So also for a value typed equal to the one held, which changes
// nothing in the set, so that nothing tells the windows of the write. The
// ramps window's P1, typed there and not applied yet, stays its user's over
// the edit dialog's write; its Apply afterwards is followed by the dialog.
TEST_F(ParamListDrive, AValueTheDriveTookFromAWindowFollowsWhatIsReadAfterwards)
{
    const ProgramWindowsInstalled windows;
    gRS232->AddPollObj(DriveObject::ChangedParameter, 0);
    showGroup(1);
    const struct {
        const char *typed;
        const char *edit;    // P1 in the edit dialog
        const char *acc;     // P1 in the ramps window
        const char *dec;     // P2
        const char *limit;   // P4
        int p1, p2, p4;      // the drive's after the Applies
    } rows[] = {
        {"other values", "8.88", "2.22", "4.44", "250", 222, 444, 250},
        {"the values held", "7.770", "7.77", "3", "100.0", 777, 300, 100},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.typed);
        for (const auto &[par, value] : {std::pair{1, 777}, {2, 300}, {4, 100}})
            session->given(par, value);
        OpenWindows open;
        ASSERT_NO_FATAL_FAILURE(openWindows(open));
        const auto [ramps, limits, edit] = open;

        edit->txtValue->setText(QString::fromLatin1(row.edit));
        type(ramps->txtTime[0], QString::fromLatin1(row.acc));
        type(ramps->txtTime[1], QString::fromLatin1(row.dec));
        limits->txtValue[0]->setText(QString::fromLatin1(row.limit));
        edit->cmdApply->click();
        EXPECT_EQ(seen(ramps->txtTime[0]), QString::fromLatin1(row.acc));
        ramps->cmdApply->click();
        limits->cmdApply->click();
        ASSERT_EQ(drive->parameter(1), row.p1);
        ASSERT_EQ(drive->parameter(2), row.p2);
        ASSERT_EQ(drive->parameter(4), row.p4);
        EXPECT_EQ(seen(edit->txtValue), QString::number(row.p1 / 100.0, 'f', 2));

        ASSERT_TRUE(keypad(1, 603, QStringLiteral("6.03 sec"))) << valueCell(1).toStdString();
        ASSERT_TRUE(keypad(2, 505, QStringLiteral("5.05 sec"))) << valueCell(2).toStdString();
        ASSERT_TRUE(keypad(4, 150, QStringLiteral("150 rpm"))) << valueCell(4).toStdString();
        EXPECT_EQ(seen(edit->txtValue), QStringLiteral("6.03"));
        EXPECT_EQ(seen(ramps->txtTime[0]), QStringLiteral("6.03"));
        EXPECT_EQ(seen(ramps->txtTime[1]), QStringLiteral("5.05"));
        EXPECT_EQ(seen(limits->txtValue[0]), QStringLiteral("150"));
        ramps->cmdApply->click();
        limits->cmdApply->click();
        edit->cmdApply->click();
        EXPECT_EQ(drive->parameter(1), 603);
        EXPECT_EQ(drive->parameter(2), 505);
        EXPECT_EQ(drive->parameter(4), 150);
        EXPECT_TRUE(prompt->calls().isEmpty());
    }
}

// A value the drive did not take from a window stays the user's: the edit
// dialog's P1, which the drive refuses, shows as typed while the keypad
// changes it, and so does the ramps window's P1, typed there and not
// applied. Where the drive took the edit dialog's write but every answer
// about it was lost, the dialog shows not read, and then what is read; the
// ramps window's P1 was never sent and stays as typed. The limits window's
// Apply has its P4 taken and its P5 refused: P4 follows the keypad, P5
// stays as typed. A refused value stays typed also when the value is lost
// afterwards (a keypad change fetched without data bytes): the write that
// sent it is over, and the loss is none of its.
TEST_F(ParamListDrive, AValueTheDriveDidNotTakeFromAWindowStaysTheUsers)
{
    const ProgramWindowsInstalled windows;
    gRS232->AddPollObj(DriveObject::ChangedParameter, 0);
    showGroup(1);
    const struct {
        const char *write;
        const char *fault;
        const char *told;
        const char *shown;         // P1 in the edit dialog after its Apply
        const char *keypadShown;   // and after the keypad's change
        const char *lostShown;     // and after one fetched without data
    } rows[] = {
        {"refused", "abort obj=0x2001 blk=0x02 code=0x06090030", "Failed to write P1 to 888", "8.88", "8.88", "8.88"},
        {"answers lost", "drop obj=0x2001", "Failed to write P1 to 888\r\nThe drive did not answer.", "not read",
         "6.03", "not read"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.write);
        for (const auto &[par, value] : {std::pair{1, 777}, {4, 100}, {5, 3000}})
            session->given(par, value);
        OpenWindows open;
        ASSERT_NO_FATAL_FAILURE(openWindows(open));
        const auto [ramps, limits, edit] = open;
        prompt->forgetCalls();

        edit->txtValue->setText(QStringLiteral("8.88"));
        type(ramps->txtTime[0], QStringLiteral("8.88"));
        limits->txtValue[0]->setText(QStringLiteral("250"));
        limits->txtValue[1]->setText(QStringLiteral("3500"));
        addFault(QString::fromLatin1(row.fault));
        addFault(QStringLiteral("abort obj=0x2005 blk=0x02 code=0x06090030"));
        prompt->answerMsgBox(Mb::OK);
        edit->cmdApply->click();
        prompt->answerMsgBox(Mb::OK);
        limits->cmdApply->click();
        drive->commandOk(QStringLiteral("fault clear all"));
        ASSERT_EQ(prompt->calls().size(), 2);
        EXPECT_EQ(prompt->calls()[0].text, QString::fromLatin1(row.told));
        EXPECT_EQ(prompt->calls()[1].text, QStringLiteral("Failed to set P5 to 3500"));
        EXPECT_EQ(drive->parameter(4), 250);
        EXPECT_EQ(drive->parameter(5), 3000);
        EXPECT_EQ(seen(edit->txtValue), QString::fromLatin1(row.shown));
        EXPECT_EQ(seen(ramps->txtTime[0]), QStringLiteral("8.88"));

        ASSERT_TRUE(keypad(1, 603, QStringLiteral("6.03 sec"))) << valueCell(1).toStdString();
        ASSERT_TRUE(keypad(4, 150, QStringLiteral("150 rpm"))) << valueCell(4).toStdString();
        ASSERT_TRUE(keypad(5, 3200, QStringLiteral("3200 rpm"))) << valueCell(5).toStdString();
        EXPECT_EQ(seen(edit->txtValue), QString::fromLatin1(row.keypadShown));
        EXPECT_EQ(seen(ramps->txtTime[0]), QStringLiteral("8.88"));
        EXPECT_EQ(seen(limits->txtValue[0]), QStringLiteral("150"));
        EXPECT_EQ(seen(limits->txtValue[1]), QStringLiteral("3500"));

        // The next keypad changes are fetched without data bytes: the values
        // are lost by no write of these windows. What the drive refused is
        // typed still; the edit dialog's value lost before shows not read.
        for (const int par : {1, 5}) {
            addFault(QStringLiteral("nodata obj=0x%1").arg(0x2000 + par, 0, 16));
            drive->commandOk(QStringLiteral("keypad P%1 111").arg(par));
            EXPECT_TRUE(DriveLink::waitFor([&] { return valueCell(par) == QStringLiteral("not read"); }, 5000))
                << valueCell(par).toStdString();
            drive->commandOk(QStringLiteral("fault clear all"));
        }
        EXPECT_EQ(seen(edit->txtValue), QString::fromLatin1(row.lostShown));
        EXPECT_EQ(seen(ramps->txtTime[0]), QStringLiteral("8.88"));
        EXPECT_EQ(seen(limits->txtValue[1]), QStringLiteral("3500"));
    }
}

// The user types P1 = 8.88 in the edit dialog and P2 = 4.44 in the ramps
// window, leaving the box or still in it; then the drive's keypad changes
// P1 and P2, and the program's fetch of each is answered without data
// bytes. The values are lost, but by no write of these windows: what the
// user typed stays, and OK and Apply write it; the ramps window's P1, which
// the window filled, shows not read and writes nothing.
TEST_F(ParamListDrive, WhatTheUserTypedStaysThroughAValueLostElsewhere)
{
    const ProgramWindowsInstalled windows;
    givenRampsAndLimits();
    for (const bool left : {true, false}) {
        SCOPED_TRACE(left ? "the box left" : "still in the box");
        for (const auto &[par, value] : {std::pair{1, 777}, {2, 300}})
            session->given(par, value);
        OpenWindows open;
        ASSERT_NO_FATAL_FAILURE(openWindows(open));
        const auto [ramps, limits, edit] = open;
        type(edit->txtValue, QStringLiteral("8.88"));
        ramps->Show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(ramps));
        type(ramps->txtTime[1], QStringLiteral("4.44"));
        if (left)
            ramps->txtTime[0]->setFocus();
        for (const int par : {1, 2}) {
            addFault(QStringLiteral("nodata obj=0x%1").arg(0x2000 + par, 0, 16));
            drive->commandOk(QStringLiteral("keypad P%1 111").arg(par));
            EXPECT_TRUE(DriveLink::waitFor([&] { return valueCell(par) == QStringLiteral("not read"); }, 5000))
                << valueCell(par).toStdString();
            drive->commandOk(QStringLiteral("fault clear all"));
        }
        EXPECT_EQ(seen(edit->txtValue), QStringLiteral("8.88"));
        EXPECT_EQ(seen(ramps->txtTime[0]), QStringLiteral("not read"));
        EXPECT_EQ(seen(ramps->txtTime[1]), QStringLiteral("4.44"));
        edit->cmdOK->click();
        ramps->cmdApply->click();
        EXPECT_TRUE(edit->IsUnloaded());
        EXPECT_EQ(drive->parameter(1), 888);
        EXPECT_EQ(drive->parameter(2), 444);
        EXPECT_TRUE(prompt->calls().isEmpty()) << prompt->calls().value(0).text.toStdString();
        runDeletions();
    }
}

// The user types P5 = 3600 in the limits window while its Apply writes P4
// = 250 and P5 = 3500, which the drive takes. P4 follows the keypad
// afterwards; what the user typed meanwhile is the user's and stays, and
// the next Apply writes it.
TEST_F(ParamListDrive, AValueTypedWhileTheApplyWritesStaysTheUsers)
{
    const ProgramWindowsInstalled windows;
    gRS232->AddPollObj(DriveObject::ChangedParameter, 0);
    showGroup(1);
    session->given(4, 100);
    session->given(5, 3000);
    modMain::Configure(0x2004);
    auto *limits = static_cast<frmMaximums *>(gConfigWindows.IfLoaded(QStringLiteral("frmMaximums")));
    ASSERT_NE(limits, nullptr);
    limits->txtValue[0]->setText(QStringLiteral("250"));
    limits->txtValue[1]->setText(QStringLiteral("3500"));
    // While the first write waits for the drive.
    QTimer::singleShot(0, limits, [limits] { limits->txtValue[1]->setText(QStringLiteral("3600")); });
    limits->cmdApply->click();
    ASSERT_EQ(drive->parameter(4), 250);
    ASSERT_EQ(drive->parameter(5), 3500);
    EXPECT_EQ(seen(limits->txtValue[1]), QStringLiteral("3600"));

    ASSERT_TRUE(keypad(4, 150, QStringLiteral("150 rpm"))) << valueCell(4).toStdString();
    ASSERT_TRUE(keypad(5, 3200, QStringLiteral("3200 rpm"))) << valueCell(5).toStdString();
    EXPECT_EQ(seen(limits->txtValue[0]), QStringLiteral("150"));
    EXPECT_EQ(seen(limits->txtValue[1]), QStringLiteral("3600"));
    limits->cmdApply->click();
    EXPECT_EQ(drive->parameter(4), 150);
    EXPECT_EQ(drive->parameter(5), 3600);
    EXPECT_TRUE(prompt->calls().isEmpty());
}

// The limits window's Apply writes its six rows, the user's P4 first and
// the maximum output frequency P221, which the window filled, last. The
// drive's keypad has changed P221 as the user clicked, and the program,
// polling between the writes, fetches the change before the window's write
// of it: the box follows, and the Apply leaves the drive at the keypad's
// value, where it wrote the value gathered at the click over it. A change
// fetched without data bytes shows not read and writes nothing either; a
// value the user typed stays and is written.
TEST_F(ParamListDrive, AnApplyWritesNoFilledValueTheProgramReadAnewWhileItWrites)
{
    const ProgramWindowsInstalled windows;
    gRS232->AddPollObj(DriveObject::ChangedParameter, 0);
    // Polls go between the writes, each as soon as the line is free.
    gPollInterval = 0;
    gRS232->DoPolling(true);
    modMain::Configure(0x2004);
    auto *limits = static_cast<frmMaximums *>(gConfigWindows.IfLoaded(QStringLiteral("frmMaximums")));
    ASSERT_NE(limits, nullptr);
    QLineEdit *fMax = limits->txtValue[5];
    ASSERT_EQ(modParamSet::ControlTag(fMax), QString::number(0x20DD));
    const struct {
        const char *change;
        const char *fault;   // on the fetch of the keypad's change
        const char *typed;   // into P221's box before the click
        const char *shown;   // there after the Apply
        int held;            // the drive's P221 after it
    } rows[] = {
        {"read", nullptr, nullptr, "150.0", 1500},
        {"read without data", "nodata obj=0x20DD", nullptr, "not read", 1500},
        {"over a value typed", nullptr, "120.0", "120.0", 1200},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.change);
        session->given(4, 100);
        session->given(221, 1000);
        ASSERT_EQ(seen(fMax), QStringLiteral("100.0"));
        limits->txtValue[0]->setText(QStringLiteral("250"));
        if (row.typed != nullptr)
            type(fMax, QString::fromLatin1(row.typed));
        if (row.fault != nullptr)
            addFault(QString::fromLatin1(row.fault));
        drive->commandOk(QStringLiteral("keypad P221 1500"));
        const qsizetype at = drive->mark();
        limits->cmdApply->click();
        drive->commandOk(QStringLiteral("fault clear all"));
        const QStringList written = DriveLink::parameterTraffic(DriveLink::requestsWithoutResends(drive->logText(), at), false);
        EXPECT_EQ(written.first(), QStringLiteral("P4 := 250"));
        EXPECT_EQ(drive->parameter(4), 250);
        EXPECT_EQ(drive->parameter(221), row.held);
        EXPECT_EQ(seen(fMax), QString::fromLatin1(row.shown));
        EXPECT_TRUE(prompt->calls().isEmpty()) << prompt->calls().value(0).text.toStdString();
    }
}

// The description is taken again for a drive (a new connection to a drive
// of the same set): the values held may be another drive's, and the list
// shows them as not read until the upload reads them, which the user may
// end before it does.
TEST_F(ParamListDrive, ADescriptionTakenAgainShowsEveryValueNotRead)
{
    const ProgramWindowsInstalled windows;
    showGroup(1);
    ASSERT_TRUE(valueCell(1).startsWith(QStringLiteral("5.00"))) << valueCell(1).toStdString();
    ASSERT_TRUE(gParamSet->ReadParIniFile(12));
    EXPECT_EQ(valueCell(1), QStringLiteral("not read"));
    EXPECT_EQ(valueCell(2), QStringLiteral("not read"));
}

// An upload the user ends at a parameter it could not read: that
// parameter's value, read before, is not the drive's any more, and the list
// shows it as not read; also when it is the first the upload reads, so that
// the upload read nothing and refreshes no window.
TEST_F(ParamListDrive, AValueAnUploadEndedAtShowsNotRead)
{
    const ProgramWindowsInstalled windows;
    for (const int par : {1, 2}) {
        SCOPED_TRACE(par);
        session->given(par, 888);
        showGroup(1);
        ASSERT_EQ(valueCell(par), QStringLiteral("8.88 sec"));
        addFault(QStringLiteral("abort obj=0x%1 blk=0x01 code=0x06020000").arg(0x2000 + par, 0, 16));
        prompt->answerMsgBox(Mb::Cancel);   // Can not read P...
        prompt->answerMsgBox(Mb::OK);       // Unable to read all parameters!
        list->cmdUpdate->click();
        drive->commandOk(QStringLiteral("fault clear all"));
        EXPECT_EQ(prompt->pendingAnswers(), 0);
        EXPECT_EQ(valueCell(par), QStringLiteral("not read"));
    }
}

namespace {

// A drive whose answers all come late, after the program's answer time-out:
// every telegram of a write goes unanswered, and the acknowledgement of the
// first one arrives while the read-back after the write's last pass waits
// for its own answer. The time-out makes one pass's write last 500 ms (its
// telegrams times the time-out), and the delay brings that acknowledgement
// into the middle of the read-back's 500 ms, 250 ms from either end. On a
// machine late by more than that the acknowledgement only lands elsewhere:
// in a pass's write, which it answers, or where nothing waits.
struct LateAnswerRow {
    const char *writer;
    int timeOutMs;
    int delayMs;
};

const LateAnswerRow LateAnswerRows[] = {
    {"apply", 125, 1250},           // two passes of four telegrams, then the read-back
    {"edit dialog", 125, 750},      // one write of four telegrams
    {"Read/Write window", 125, 750},
    {"All To Default", 125, 750},
    {"download", 500, 1250},        // two passes of one telegram, read-back of one
};

std::string lateAnswerRowName(const testing::TestParamInfo<LateAnswerRow> &info)
{
    std::string name;
    for (const char *c = info.param.writer; *c != '\0'; ++c) {
        if (std::isalpha(static_cast<unsigned char>(*c)))
            name += *c;
    }
    return name;
}

void PrintTo(const LateAnswerRow &row, std::ostream *out)
{
    *out << row.writer << ", time-out " << row.timeOutMs << " ms, answers " << row.delayMs << " ms late";
}

class ParamListLateAnswers : public ParamListDrive, public testing::WithParamInterface<LateAnswerRow> {};

} // namespace

// The read-back takes no acknowledgement of the write for the value 0: the
// set, a saved file and the drive agree, or the set marks P1 not read when
// the read-back's own answer came too late as well, the list and the edit
// dialog open on P1 show it so, and the file leaves it out.
TEST_P(ParamListLateAnswers, NoAcknowledgementIsTakenForAValue)
{
    const LateAnswerRow &row = GetParam();
    const Writer writer = writerNamed(row.writer);
    ASSERT_NE(writer.name, nullptr);
    const ProgramWindowsInstalled windows;
    session->given(1, 777);
    showGroup(1);
    writer.prepare();
    ASSERT_NO_FATAL_FAILURE(editP1());
    gRS232->objTLComm().setTimeOutInterval(static_cast<int16_t>(row.timeOutMs));
    addFault(QStringLiteral("delay ms=%1 obj=0x2001.0").arg(row.delayMs));
    // No to whatever a failed write tells: no further defaults.
    prompt->answerFurtherMsgBoxes(Mb::No);
    writer.write(true);
    EXPECT_EQ(prompt->pendingAnswers(), 0);

    const clsParamTag &p1 = *gParamSet->Param(0x2001);
    const int16_t held = drive->signedParameter(1);
    EXPECT_EQ(held, writer.written);
    if (p1.fValueRead()) {
        EXPECT_EQ(p1.iValue(), held);
        EXPECT_EQ(valueCell(1), gParamSet->FormatedParamValue(0x2001));
    } else {
        EXPECT_EQ(valueCell(1), QStringLiteral("not read"));
        EXPECT_EQ(seen(editDialog()->txtValue), QStringLiteral("not read"));
    }
    const QMap<int, int> saved = savedValues(save(p1.fValueRead() ? 0 : 1));
    EXPECT_EQ(saved.contains(1), p1.fValueRead());
    if (saved.contains(1)) {
        EXPECT_EQ(saved.value(1), held);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryWriter, ParamListLateAnswers, testing::ValuesIn(LateAnswerRows), lateAnswerRowName);

// The upload could not read P2, which the drive holds at 888 while the
// program still holds its default: All To Default cannot take the value held
// for the drive's, and writes the default.
TEST_F(ParamListDrive, AllToDefaultWritesAParameterTheUploadCouldNotRead)
{
    const int16_t p2Default = gParamSet->Param(0x2002)->iInitValue();
    ASSERT_EQ(gParamSet->Param(0x2002)->iValue(), p2Default);
    drive->setParameter(2, 888);
    ASSERT_TRUE(drive->command(QStringLiteral("fault add abort obj=0x2002 blk=0x01 code=0x06020000"))
                    .startsWith(QStringLiteral("ok ")));
    showGroup(1);
    prompt->answerMsgBox(Mb::OK);   // go on after P2
    list->cmdUpdate->click();
    drive->commandOk(QStringLiteral("fault clear all"));
    ASSERT_FALSE(gParamSet->Param(0x2002)->fValueRead());
    ASSERT_EQ(gParamSet->Param(0x2002)->iValue(), p2Default);

    prompt->answerMsgBox(Mb::Yes);
    list->cmdDefault->click();
    EXPECT_EQ(drive->parameter(2), p2Default);
    EXPECT_TRUE(gParamSet->Param(0x2002)->fValueRead());
    EXPECT_EQ(prompt->calls().size(), 2);
}

// Actions > Cancel while an Apply or a download writes P1 = 7 s, P2 = 8 s
// and P4 = 100 rpm to a drive whose answers are all lost: the writer ends at
// once. Cancelled at P2's write, that write is not sent again and nothing is
// read back; cancelled at the first read-back, that read is not sent again
// (an Apply's would be three times) and nothing more is. Nothing is told.
// The drive may have taken every value written (it did): the list shows
// those as not read; one never written keeps the value read.
TEST_F(ParamListDrive, CancelEndsAnApplyOrADownloadAtOnce)
{
    const ProgramWindowsInstalled windows;
    const QString file =
        parameterFile(QStringLiteral("three.txt"), "1\t700\tAcceleration\r\n2\t800\tDeceleration\r\n4\t100\tMinimum Speed\r\n");
    const QMap<int, int> given{{1, 777}, {2, 888}, {4, 50}};
    const QMap<int, int> written{{1, 700}, {2, 800}, {4, 100}};
    const struct {
        const char *name;
        bool download;
        // The user cancels once this request has gone out.
        int object;
        bool write;
        QList<int> writtenBefore;
    } rows[] = {
        {"apply, at P2's write", false, 0x2002, true, {1, 2}},
        {"download, at P2's write", true, 0x2002, true, {1, 2}},
        {"download, at P1's read-back", true, 0x2001, false, {1, 2, 4}},
        {"apply, at P1's read-back", false, 0x2001, false, {1, 2, 4}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        for (auto value = given.begin(); value != given.end(); ++value)
            session->given(value.key(), value.value());
        showGroup(1);
        const qsizetype told = prompt->calls().size();
        const qsizetype from = drive->mark();
        addFault(QStringLiteral("drop"));
        qsizetype cancelledAt = -1;
        QTimer user;
        QObject::connect(&user, &QTimer::timeout, [&] {
            const QList<DriveLink::Request> sent = DriveLink::requests(drive->logText().mid(from));
            if (cancelledAt >= 0 || std::none_of(sent.begin(), sent.end(), [&row](const DriveLink::Request &r) {
                    return r.object == row.object && r.data.isEmpty() != row.write;
                }))
                return;
            cancelledAt = drive->mark();
            MainCommands::mnuACancel_Click();
        });
        user.start(5);
        if (row.download) {
            prompt->answerMsgBox(gCommState == -1 ? Mb::OK : Mb::Yes);
            modFile::LoadFromTextFile(file);
        } else {
            ApplyList apply;
            for (auto value = written.begin(); value != written.end(); ++value)
                modMain::AddApplyObject(apply, static_cast<int16_t>(0x2000 + value.key()), value.value());
            EXPECT_FALSE(modMain::DoApply(apply));
        }
        user.stop();
        drive->commandOk(QStringLiteral("fault clear all"));
        ASSERT_GE(cancelledAt, 0);

        EXPECT_EQ(DriveLink::parameterTraffic(drive->logText().mid(cancelledAt), true).join(QStringLiteral(", ")).toStdString(),
                  "");
        EXPECT_EQ(prompt->calls().size(), told + (row.download ? 1 : 0));
        for (const int number : given.keys()) {
            SCOPED_TRACE(number);
            const bool inDoubt = row.writtenBefore.contains(number);
            EXPECT_EQ(drive->parameter(number), inDoubt ? written.value(number) : given.value(number));
            EXPECT_EQ(gParamSet->Param(0x2000 + number)->fValueRead(), !inDoubt);
            if (inDoubt) {
                EXPECT_EQ(valueCell(number), QStringLiteral("not read"));
            }
        }
    }
}

// All To Default writes P1, P2 and P4 of the first group, and P1's write
// waits for its answer: Actions > Cancel ends it at once, as it ends an
// Apply (every answer is lost: P1's write is not sent again, nothing is read
// back or told, and P1, which the drive may have taken, shows not read); so
// does the user's Stop (P1's answer alone is lost: P1 is read back, and
// nothing asked before the Stop is written after it, which the user is told).
TEST_F(ParamListDrive, CancelOrAStopEndsAllToDefault)
{
    const ProgramWindowsInstalled windows;
    // The drive takes a controlword in remote mode only.
    session->given(22, 3);
    // Long enough for the user to act while P1's write surely waits.
    gRS232->objTLComm().setTimeOutInterval(1000);
    const struct {
        const char *name;
        const char *fault;
        bool stop;
        bool p1Read;
        QStringList told;
    } rows[] = {
        {"Actions > Cancel", "drop", false, false, {}},
        {"the user's Stop", "drop obj=0x2001 data=F401 count=1", true, true,
         {QStringLiteral("The writing ended at your command: not every value was written.")}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        for (const auto &[par, value] : {std::pair{1, 777}, {2, 888}, {4, 100}})
            session->given(par, value);
        showGroup(1);
        const qsizetype told = prompt->calls().size();
        const qsizetype from = drive->mark();
        addFault(QString::fromLatin1(row.fault));
        qsizetype actedAt = -1;
        QTimer user;
        QObject::connect(&user, &QTimer::timeout, [&] {
            const QList<DriveLink::Request> sent = DriveLink::requests(drive->logText().mid(from));
            if (actedAt >= 0 || std::none_of(sent.begin(), sent.end(), [](const DriveLink::Request &r) {
                    return r.object == 0x2001 && !r.data.isEmpty();
                }))
                return;
            actedAt = drive->mark();
            if (row.stop)
                modCANobjects::UserCommand(modCANobjects::Command::Stop,
                                           [](const Caller &by) { modCANobjects::CmdSwitchOn(by); });
            else
                MainCommands::mnuACancel_Click();
        });
        user.start(5);
        prompt->answerMsgBox(Mb::Yes);
        prompt->answerFurtherMsgBoxes(Mb::OK);
        list->cmdDefault->click();
        user.stop();
        drive->commandOk(QStringLiteral("fault clear all"));
        ASSERT_GE(actedAt, 0);

        // After the Stop only P1's read-back; after Cancel nothing.
        EXPECT_EQ(DriveLink::parameterTraffic(drive->logText().mid(actedAt), true).join(QStringLiteral(", ")).toStdString(),
                  row.stop ? "P1?" : "");
        QStringList messages;
        for (qsizetype i = told + 1; i < prompt->calls().size(); ++i)
            messages << prompt->calls()[i].text;
        EXPECT_EQ(messages.join(QStringLiteral(" | ")).toStdString(), row.told.join(QStringLiteral(" | ")).toStdString());
        EXPECT_EQ(drive->parameter(1), 500);
        EXPECT_EQ(drive->parameter(2), 888);
        EXPECT_EQ(drive->parameter(4), 100);
        EXPECT_EQ(gParamSet->Param(0x2001)->fValueRead(), row.p1Read);
        EXPECT_TRUE(valueCell(1).startsWith(row.p1Read ? QStringLiteral("5.00") : QStringLiteral("not read")))
            << valueCell(1).toStdString();
        EXPECT_FALSE(prompt->waitCursor());
    }
}

// A download writes P1 = 7 s, the drive's node (5) and P2 = 8 s; the drive
// takes the new node, and its answer is lost. Actions > Cancel while that
// write waits ends the download, but not the write: the drive may listen at
// the new node already, so the write keeps its attempts and the program
// follows the drive there, as after any write of a new node whose answer is
// lost, and says so. P2 is never written, and the drive still answers.
TEST_F(ParamListDrive, CancelLeavesAWriteOfANewNodeItsAttempts)
{
    const ProgramWindowsInstalled windows;
    const QString file =
        parameterFile(QStringLiteral("node.txt"), "1\t700\tAcceleration\r\n200\t5\tNode Address\r\n2\t800\tDeceleration\r\n");
    session->given(2, 888);
    addFault(QStringLiteral("drop obj=0x20C8"));
    const qsizetype from = drive->mark();
    bool cancelled = false;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        const QList<DriveLink::Request> sent = DriveLink::requests(drive->logText().mid(from));
        if (cancelled || std::none_of(sent.begin(), sent.end(), [](const DriveLink::Request &r) {
                return r.object == 0x20C8 && !r.data.isEmpty();
            }))
            return;
        cancelled = true;
        MainCommands::mnuACancel_Click();
    });
    user.start(5);
    prompt->answerMsgBox(gCommState == -1 ? Mb::OK : Mb::Yes);
    prompt->answerMsgBox(Mb::OK);
    modFile::LoadFromTextFile(file);
    user.stop();
    drive->commandOk(QStringLiteral("fault clear all"));
    ASSERT_TRUE(cancelled);

    EXPECT_TRUE(drive->command(QStringLiteral("state")).endsWith(QStringLiteral("node 5 baud 38400")));
    EXPECT_EQ(gNodeAdr, 5);
    EXPECT_EQ(drive->parameter(2), 888);
    int32_t value = 0;
    int16_t length = 0;
    EXPECT_TRUE(gRS232->ReadValue(0x2001, 0, value, length, true));
    EXPECT_EQ(value, 700);
    ASSERT_EQ(prompt->calls().size(), 2);
    EXPECT_EQ(prompt->calls()[1].text, QStringLiteral("The drive did not answer the write of its node address (P200). It "
                                                      "may have taken it, so the program now talks to it at node 5."));
}

// P3 may be written only while the drive is OFF, and the drive is in
// operation: the edit dialog and All To Default ask to stop it before they
// write P3, and Cancel writes nothing.
TEST_F(ParamListDrive, AnOffParameterIsWrittenToARunningDriveOnlyAfterAsking)
{
    ASSERT_NO_FATAL_FAILURE(runDrive());
    session->given(3, 100);
    const QString offQuestion = QStringLiteral("Parameter 3 can only be written in OFF state.\r\nPlease STOP the drive!");
    const struct {
        const char *name;
        std::function<void()> write;
        QStringList told;
    } writers[] = {
        {"edit dialog",
         [] {
             int32_t p3 = 0x2003;
             ASSERT_TRUE(editDialog()->DoConfig(p3));
             editDialog()->txtValue->setText(QStringLiteral("120"));
             editDialog()->cmdApply->click();
         },
         {offQuestion}},
        {"All To Default",
         [this] {
             showGroup(1);
             ASSERT_NE(row(3), nullptr);
             prompt->answerMsgBox(Mb::Yes);   // set all to their defaults
             list->cmdDefault->click();
         },
         {QStringLiteral("Set all parameters to their default value?"), offQuestion,
          QStringLiteral("Try to continue setting default values?")}},
    };
    for (const auto &writer : writers) {
        SCOPED_TRACE(writer.name);
        prompt->forgetCalls();
        const qsizetype from = drive->mark();
        prompt->answerFurtherMsgBoxes(Mb::Cancel);
        writer.write();
        QStringList told;
        for (const ScriptedPrompt::Call &call : prompt->calls(ScriptedPrompt::Kind::MsgBox))
            told << call.text;
        EXPECT_EQ(told.join(QStringLiteral(" | ")).toStdString(), writer.told.join(QStringLiteral(" | ")).toStdString());
        const QList<DriveLink::Request> sent = DriveLink::requests(drive->logText().mid(from));
        EXPECT_TRUE(std::none_of(sent.begin(), sent.end(), [](const DriveLink::Request &r) {
            return r.object == 0x2003 && !r.data.isEmpty();
        }));
        EXPECT_EQ(drive->parameter(3), 100);
    }
}

// The user types 120 for P3, which the drive takes only while OFF, in the
// edit dialog over a running drive and declines the question before the
// write: nothing is sent. A keypad change of P3 fetched without data bytes
// then loses the value by no write of the dialog: what the user typed
// stays, and OK once the drive is OFF writes it.
TEST_F(ParamListDrive, AValueTypedAndNotSentAtTheOffQuestionStaysThroughALoss)
{
    const ProgramWindowsInstalled windows;
    gRS232->AddPollObj(DriveObject::ChangedParameter, 0);
    showGroup(1);
    ASSERT_NO_FATAL_FAILURE(runDrive());
    session->given(3, 100);
    int32_t p3 = 0x2003;
    ASSERT_TRUE(editDialog()->DoConfig(p3));
    type(editDialog()->txtValue, QStringLiteral("120"));
    prompt->answerMsgBox(Mb::Cancel);   // Parameter 3 can only be written in OFF state.
    editDialog()->cmdApply->click();
    ASSERT_EQ(prompt->calls().size(), 1);

    addFault(QStringLiteral("nodata obj=0x2003"));
    drive->commandOk(QStringLiteral("keypad P3 111"));
    EXPECT_TRUE(DriveLink::waitFor([&] { return valueCell(3) == QStringLiteral("not read"); }, 5000))
        << valueCell(3).toStdString();
    drive->commandOk(QStringLiteral("fault clear all"));
    EXPECT_EQ(seen(editDialog()->txtValue), QStringLiteral("120"));

    ASSERT_TRUE(gRS232->WriteValue(0x6040, 0, 0x06, 2, true));
    int32_t status = 0;
    int16_t length = 0;
    ASSERT_TRUE(gRS232->ReadValue(0x6041, 0, status, length, true));
    ASSERT_TRUE(modMain::IsOff());
    editDialog()->cmdOK->click();
    EXPECT_EQ(drive->parameter(3), 120);
    EXPECT_EQ(prompt->calls().size(), 1);
}

// The edit dialog shows P3, which the drive takes only while OFF, and OK
// asks to stop the running drive. While it asks, the drive is stopped and
// its keypad changes P3, which the program fetches: a value the dialog
// filled follows, and OK writes nothing over the keypad's, where it wrote
// the value shown at the click. A value the user typed stays and is written.
TEST_F(ParamListDrive, TheEditDialogWritesNoFilledValueReadAnewWhileTheOffQuestionWaits)
{
    const ProgramWindowsInstalled windows;
    gRS232->AddPollObj(DriveObject::ChangedParameter, 0);
    showGroup(1);
    const struct {
        const char *typed;
        const char *shown;   // while the question waits, once P3 is fetched
        int held;            // the drive's P3 after OK
    } rows[] = {
        {nullptr, "111", 111},
        {"120", "120", 120},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.typed != nullptr ? "typed" : "nothing typed");
        ASSERT_NO_FATAL_FAILURE(runDrive());
        session->given(3, 100);
        int32_t p3 = 0x2003;
        ASSERT_TRUE(editDialog()->DoConfig(p3));
        QPointer<frmEditParameter> edit = editDialog();
        if (row.typed != nullptr)
            type(edit->txtValue, QString::fromLatin1(row.typed));
        prompt->forgetCalls();
        prompt->answerMsgBox(Mb::OK, [this, edit, row] {
            ASSERT_TRUE(gRS232->WriteValue(0x6040, 0, 0x06, 2, true));
            drive->commandOk(QStringLiteral("keypad P3 111"));
            EXPECT_TRUE(DriveLink::waitFor([] { return gParamSet->Param(0x2003)->iValue() == 111; }, 5000));
            EXPECT_EQ(seen(edit->txtValue), QString::fromLatin1(row.shown));
        });
        edit->cmdOK->click();
        ASSERT_EQ(prompt->calls().size(), 1);
        EXPECT_EQ(prompt->calls()[0].text, QStringLiteral("Parameter 3 can only be written in OFF state.\r\nPlease STOP the drive!"));
        EXPECT_TRUE(edit.isNull() || edit->IsUnloaded());
        EXPECT_EQ(drive->parameter(3), row.held);
        EXPECT_EQ(gParamSet->Param(0x2003)->iValue(), row.held);
        runDeletions();
    }
}

// The edit dialog and the ramps window are open on P1 (7.77 s, nothing
// typed) when the drive's P1 becomes 6.03 s unnoticed, and an upload the
// user ends at P3, which it could not read, reads that 6.03 s: the list and
// both windows show it, and Apply with nothing typed leaves the drive at it.
TEST_F(ParamListDrive, AnUploadEndedEarlyBringsWhatItReadToTheOpenWindows)
{
    const ProgramWindowsInstalled windows;
    givenRampsAndLimits();
    OpenWindows open;
    ASSERT_NO_FATAL_FAILURE(openWindows(open));
    drive->commandOk(QStringLiteral("set P1 603"));
    addFault(QStringLiteral("abort obj=0x2003 blk=0x01 code=0x06020000"));
    prompt->answerMsgBox(Mb::Cancel);   // Can not read P3
    prompt->answerMsgBox(Mb::OK);       // Unable to read all parameters!
    list->cmdUpdate->click();
    drive->commandOk(QStringLiteral("fault clear all"));
    EXPECT_EQ(valueCell(1), QStringLiteral("6.03 sec"));
    EXPECT_EQ(seen(open.edit->txtValue), QStringLiteral("6.03"));
    EXPECT_EQ(seen(open.ramps->txtTime[0]), QStringLiteral("6.03"));
    open.edit->cmdApply->click();
    open.ramps->cmdApply->click();
    EXPECT_EQ(drive->parameter(1), 603);
    EXPECT_EQ(prompt->pendingAnswers(), 0);
}

// The drive runs its asynchronous motor (P105 = 0) in V/f control (P23 = 0),
// and the program does not know P23 any more: a write of 2 was left in doubt,
// and its record still holds that 2. The edit dialog sets P105 to the
// synchronous motor only where the drive's control mode allows it: it asks
// the drive for P23 and refuses, and where that read brings no value either
// it writes nothing and says why.
TEST_F(ParamListDrive, TheEditDialogJudgesModeAndMotorByWhatTheDriveHolds)
{
    const ProgramWindowsInstalled windows;
    session->given(105, 0);
    session->given(23, 2);
    drive->setParameter(23, 0);
    const struct {
        const char *name;
        const char *fault;
        QString told;
        bool read;
    } rows[] = {
        {"P23 read without data", "nodata obj=0x2017",
         QStringLiteral("Nothing written: P23 could not be read from the drive, so it cannot be checked whether the "
                        "control mode and the motor type go together."),
         false},
        {"P23 read", nullptr,
         QStringLiteral("Please select control mode \r\n'2 = Velocity Control' or'4 = Torque Control'\r\n"
                        "before switching to Synchronous Motor !"),
         true},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        gParamSet->ValueInDoubt(0x2017, 0);
        int32_t p105 = 0x2069;
        ASSERT_TRUE(editDialog()->DoConfig(p105));
        QComboBox *motor = editDialog()->cmbFunction;
        motor->setCurrentIndex(motor->findData(1));
        if (row.fault != nullptr)
            addFault(QString::fromLatin1(row.fault));
        prompt->forgetCalls();
        prompt->answerMsgBox(Mb::OK);
        editDialog()->cmdApply->click();
        drive->commandOk(QStringLiteral("fault clear all"));
        ASSERT_EQ(prompt->calls().size(), 1);
        EXPECT_EQ(prompt->calls()[0].text.toStdString(), row.told.toStdString());
        EXPECT_EQ(drive->parameter(105), 0);
        EXPECT_EQ(gParamSet->Param(0x2017)->fValueRead(), row.read);
        editDialog()->Unload();
    }
}

// The user closes the edit dialog, or turns it to P1, while the drive is
// asked: the closed dialog does not open again, and the motor type chosen
// for P105, whose check waited for P23, is written nowhere, P1 least of all.
TEST_F(ParamListDrive, TheEditDialogClosedOrTurnedWhileTheDriveIsAskedWritesNothing)
{
    const ProgramWindowsInstalled windows;
    session->given(105, 0);
    session->given(23, 2);
    session->given(1, 777);
    // Long enough for the user to act while a read surely waits.
    gRS232->objTLComm().setTimeOutInterval(1000);
    const auto actWhileAsked = [](int object, const std::function<void()> &act) {
        const qsizetype from = drive->mark();
        addFault(QStringLiteral("drop obj=0x%1 count=1").arg(object, 0, 16));
        auto *user = new QTimer;
        QObject::connect(user, &QTimer::timeout, [from, object, act, user] {
            const QList<DriveLink::Request> sent = DriveLink::requests(drive->logText().mid(from));
            if (std::none_of(sent.begin(), sent.end(), [object](const DriveLink::Request &r) { return r.object == object; }))
                return;
            user->stop();
            act();
        });
        user->start(5);
        return std::unique_ptr<QTimer>(user);
    };

    const QPointer<frmEditParameter> closed = editDialog();
    int32_t p1 = 0x2001;
    {
        const auto user = actWhileAsked(0x2001, [closed] { closed->Unload(); });
        prompt->answerFurtherMsgBoxes(Mb::OK);   // what the read that no window waits for any more tells
        EXPECT_FALSE(closed->DoConfig(p1));
    }
    EXPECT_TRUE(closed.isNull() || !closed->isVisible());

    gParamSet->ValueInDoubt(0x2017, 0);
    int32_t p105 = 0x2069;
    ASSERT_TRUE(editDialog()->DoConfig(p105));
    QComboBox *motor = editDialog()->cmbFunction;
    motor->setCurrentIndex(motor->findData(1));
    const qsizetype from = drive->mark();
    {
        const auto user = actWhileAsked(0x2017, [&p1] { ASSERT_TRUE(editDialog()->DoConfig(p1)); });
        editDialog()->cmdApply->click();
    }
    const QList<DriveLink::Request> sent = DriveLink::requests(drive->logText().mid(from));
    EXPECT_TRUE(std::none_of(sent.begin(), sent.end(), [](const DriveLink::Request &r) {
        return (r.object == 0x2001 || r.object == 0x2069) && !r.data.isEmpty();
    }));
    EXPECT_EQ(drive->parameter(1), 777);
    EXPECT_EQ(drive->parameter(105), 0);
    EXPECT_EQ(seen(editDialog()->txtValue), QStringLiteral("7.77"));
}

// Communication > Start finds a drive of another set while the edit dialog
// shows P1 at 7.77: the program takes that set's description, whose P1 the
// new drive has not given yet. The dialog shows it not read, and OK leaves
// the drive's 6.03 as it is; then it shows what is read.
TEST_F(ParamListDrive, TheEditDialogFollowsADescriptionTakenForAnotherDrive)
{
    const ProgramWindowsInstalled windows;
    session->given(1, 777);
    ASSERT_NO_FATAL_FAILURE(editP1());
    QFile sample(QStringLiteral(CORVANE_BIN_DIR "/QLPar012.ini"));
    ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
    const TestSetFile otherSet(994, sample.readAll());
    ASSERT_TRUE(gParamSet->ReadParIniFile(994));
    drive->setParameter(1, 603);
    EXPECT_EQ(seen(editDialog()->txtValue), QStringLiteral("not read"));
    editDialog()->cmdApply->click();
    EXPECT_EQ(drive->parameter(1), 603);
    DriveSession::readParameter(1);
    EXPECT_EQ(seen(editDialog()->txtValue), QStringLiteral("6.03"));
    EXPECT_TRUE(prompt->calls().isEmpty());
}

// The edit dialog shows P12 as the drive before gave it when Communication
// > Start finds a drive of set 3, whose description holds no P12, and
// nothing tells the dialog: its OK, nothing typed, writes nothing of the
// drive before into the new drive, and the dialog shows P12 not read.
TEST_F(ParamListDrive, TheEditDialogWritesNothingOfAParameterTheNewSetDoesNotDescribe)
{
    const ProgramWindowsInstalled windows;
    session->given(12, 3);
    int32_t p12 = 0x200C;
    ASSERT_TRUE(editDialog()->DoConfig(p12));
    ASSERT_NE(seen(editDialog()->txtValue), QStringLiteral("not read"));
    ASSERT_TRUE(gParamSet->ReadParIniFile(3));
    ASSERT_EQ(modParamSet::FindParam(0x200C), nullptr);
    drive->setParameter(12, 1);
    const qsizetype from = drive->mark();
    prompt->answerFurtherMsgBoxes(Mb::OK);
    editDialog()->cmdOK->click();
    const QList<DriveLink::Request> sent = DriveLink::requests(drive->logText().mid(from));
    EXPECT_TRUE(std::none_of(sent.begin(), sent.end(), [](const DriveLink::Request &r) {
        return r.object == 0x200C && !r.data.isEmpty();
    }));
    EXPECT_EQ(drive->parameter(12), 1);
    EXPECT_EQ(seen(editDialog()->txtValue), QStringLiteral("not read"));
}

// The Read/Write window shows P12 as the drive before gave it when
// Communication > Start finds a drive of set 3, whose description holds no
// P12: the new drive has given no P12, so the window shows it not read, and
// its Write, nothing typed, writes nothing.
TEST_F(ParamListDrive, TheReadWriteWindowShowsAParameterOfTheSetBeforeNotRead)
{
    const ProgramWindowsInstalled windows;
    session->given(12, 3);
    frmRw *rw = readWrite(12);
    rw->cmdRead->click();
    ASSERT_EQ(rw->txtData->text(), QStringLiteral("+3"));
    ASSERT_TRUE(gParamSet->ReadParIniFile(3));
    ASSERT_EQ(modParamSet::FindParam(0x200C), nullptr);
    drive->setParameter(12, 1);
    EXPECT_EQ(rw->txtData->text(), QStringLiteral("not read"));
    prompt->answerFurtherMsgBoxes(Mb::OK);
    rw->cmdWrite->click();
    EXPECT_EQ(drive->parameter(12), 1);
}

// A value the program comes to hold while an upload keeps the windows from
// repainting, by another write than the upload's reads, reaches the open
// windows also when the upload ends before it read any value: here P1, the
// first it reads, is refused, and while the user is asked whether to go on,
// P2 is written as 4.50 s. The ramps window, nothing typed, then writes
// nothing old.
TEST_F(ParamListDrive, AValueHeldDuringAnUploadThatReadNothingReachesTheOpenWindows)
{
    const ProgramWindowsInstalled windows;
    givenRampsAndLimits();
    OpenWindows open;
    ASSERT_NO_FATAL_FAILURE(openWindows(open));
    ASSERT_EQ(seen(open.ramps->txtTime[1]), QStringLiteral("3.0000"));
    addFault(QStringLiteral("abort obj=0x2001 blk=0x01 code=0x06020000"));
    prompt->answerMsgBox(Mb::Cancel, [] {   // Can not read P1
        ASSERT_TRUE(gRS232->WriteValue(DriveObject::Param(2), 0, 450, 2, true));
    });
    prompt->answerMsgBox(Mb::OK);       // Unable to read all parameters!
    list->cmdUpdate->click();
    drive->commandOk(QStringLiteral("fault clear all"));
    EXPECT_EQ(valueCell(2), QStringLiteral("4.50 sec"));
    EXPECT_EQ(seen(open.ramps->txtTime[1]), QStringLiteral("4.50"));
    open.ramps->cmdApply->click();
    EXPECT_EQ(drive->parameter(2), 450);
    EXPECT_EQ(prompt->pendingAnswers(), 0);
}
