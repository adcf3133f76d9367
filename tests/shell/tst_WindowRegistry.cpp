/*
 * Exercises the registries of online and configuration windows against a real main window: the
 * fixed order of their keys, where and how online windows load, which windows a first start or a
 * saved settings file opens and where, the poll objects, open-window bits and toolbar buttons tied
 * to showing a window, unloading and reloading, and what exit writes to the settings file. The
 * fixture resets the program's globals, creates the main window and the serial link, then gathers
 * both registries. Teardown clears the registries, the link and the poll list before deleting the
 * main window and running deferred deletions.
 */
#include "DefaultSetView.h"
#include "support/ProgramState.h"
#include "support/ScriptedPrompt.h"
#include "support/TestEnvironment.h"
#include "support/TestLanguage.h"

#include "comm/clsPollObj.h"
#include "comm/clsRS232.h"
#include "online/OnlineWindow.h"
#include "params/clsParamSet.h"
#include "params/clsParamTag.h"
#include "params/windows/ConfigWindow.h"
#include "platform/PrivateProfile.h"
#include "platform/Twips.h"
#include "services/globals.h"
#include "shell/frmMain.h"
#include "shell/modMain.h"
#include "terminal/windows/frmExtBoard.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QMap>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// The objects on the communication object's poll list, with their users.
QVector<QVector<int>> polledObjects()
{
    // Each row is object index, sub-index and instance; the rows are sorted so a test compares the
    // poll list regardless of the order windows registered their objects.
    QVector<QVector<int>> objects;
    for (const auto &[id, object] : gPollObjs)
        objects.append({object.iObjIdx, object.iSubIdx, object.iInstance});
    // QVector compares lexicographically, so rows sort by object index first, then sub-index, then
    // instance.
    std::sort(objects.begin(), objects.end());
    return objects;
}

class WindowRegistryTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Globals are reset before the language and settings file are chosen, so nothing from an
        // earlier test leaks in.
        resetProgramState();
        useLanguage(1);
        gIniFile = QStringLiteral("Corvane.ini");
        gNodeAdr = 1;
        main = new frmMain;
        gRS232 = std::make_unique<clsRS232>();
        // Both registries are gathered only after the main window and the serial link exist, so
        // every test starts with all windows already loaded.
        modMain::GatherOnlineWindows();
        modMain::GatherConfigWindows();
    }
    void TearDown() override
    {
        // Set before the registries are cleared, so the windows go away in the program's
        // terminating state.
        gTerminating = true;
        gOnlineWindows.Clear();
        gConfigWindows.Clear();
        gRS232.reset();
        gPollObjs.clear();
        // If the main window was already destroyed, the QPointer yields null and the delete does
        // nothing.
        delete main.data();
        // Windows closed or unloaded schedule their deletion; running it here removes them before
        // the globals are reset.
        runDeletions();
        resetProgramState();
    }

    // Installs scripted answers for any prompt the program raises during the test.
    ScriptedPromptInstaller prompt;
    // A QPointer, so it turns null if something else destroys the main window first.
    QPointer<frmMain> main;
};

TEST_F(WindowRegistryTest, RegistriesKeepTheirFixedOrder)
{
    // Twelve online windows and seventeen configuration windows, each in a fixed order that
    // LoadedWindows and the arrangement follow.
    EXPECT_EQ(gOnlineWindows.Keys(),
              QStringList({"frmDisplay", "frmTerminal", "frmCtrlScheme", "frmParamList", "frmExtBoard", "frmTorque",
                           "frmVelocity", "frmPosing", "frmHoming", "frmStatusWord", "frmRecorder", "frmRw"}));
    EXPECT_EQ(gConfigWindows.Keys(),
              QStringList({"frmEditParameter", "frmAccDec", "frmAnalogInpGrf", "frmBHCurve", "frmCfgPosSet",
                           "frmDCBrake", "frmFeedback", "frmCtrlInpSel", "frmListAndVal", "frmMaximums",
                           "frmMotorProtection", "frmMotorType", "frmCatalogMotorValues", "frmPI_Ctrl",
                           "frmPwrInputType", "frmTestGenerator", "frmUfPerCurve"}));
    // Registering a key that already exists throws instead of replacing the entry.
    EXPECT_THROW(gOnlineWindows.Add(QStringLiteral("frmRw"), [] { return nullptr; }), RuntimeError);
    // Asking for an unknown name throws rather than returning null.
    EXPECT_THROW(gConfigWindows.Item(QStringLiteral("frmNone")), RuntimeError);
}

TEST_F(WindowRegistryTest, OnlineWindowsLoadHiddenAtTheirSavedPlaces)
{
    // All twelve were loaded by the fixture's gathering, none of them shown yet.
    const QVector<OnlineWindow *> loaded = gOnlineWindows.LoadedWindows();
    ASSERT_EQ(loaded.size(), 12);
    for (OnlineWindow *window : loaded) {
        SCOPED_TRACE(window->Name().toStdString());
        EXPECT_FALSE(window->Visible());
        // Loaded windows come out in the same order as the registry's keys.
        EXPECT_EQ(window->Name(), gOnlineWindows.Keys().at(loaded.indexOf(window)));
        EXPECT_NE(qobject_cast<QMdiSubWindow *>(window->parentWidget()), nullptr);
        EXPECT_FALSE(window->windowTitle().isEmpty());
    }
    OnlineWindow *terminal = gOnlineWindows.Item(QStringLiteral("frmTerminal"));
    // Positions and sizes are in twips, the unit the window accessors and the settings file use.
    EXPECT_EQ(terminal->Left(), 4215);
    EXPECT_EQ(terminal->Top(), 0);
    EXPECT_EQ(terminal->Width(), 3750);
    OnlineWindow *list = gOnlineWindows.Item(QStringLiteral("frmParamList"));
    EXPECT_EQ(list->Left(), 7995);
    // Its default size, or wider where its buttons' texts need more.
    EXPECT_GE(list->Width(), 5025);
    EXPECT_EQ(list->Height(), 4920);
    EXPECT_EQ(gOnlineWindows.Item(QStringLiteral("frmRw"))->Left(), 2310);
}

// A first start at the main window's first size, in either language: the
// parameter list, widened to the columns of a loaded set, covers no button
// of any window of the default set and leaves none of them outside the
// area's view; the display shows whole, keys and all, and the terminal
// shows all its rows.
TEST_F(WindowRegistryTest, TheDefaultSetShowsEveryButtonTheDisplayAndTheTerminalRowsAtAFirstStart)
{
    // Language 1 is English and 2 German; each pass starts from no settings file so it is a first
    // start.
    for (int language : {1, 2}) {
        SCOPED_TRACE(language == 1 ? "English" : "German");
        useLanguage(language);
        QFile::remove(PrivateProfile::FilePath(gIniFile));
        gParamSet = std::make_unique<clsParamSet>();
        ASSERT_TRUE(gParamSet->ReadParIniFile(12));
        // The parameter set numbers its languages the other way round: 0 for German, 1 for
        // English.
        gParamSet->setLanguage(language == 2 ? 0 : 1);
        // The values an upload brings.
        gParamSet->InitializeValues();
        // Marks every parameter as read, so the parameter list shows the set's columns as after an
        // upload.
        gParamSet->colParams().forEach([](const std::shared_ptr<clsParamTag> &param) { param->setFValueRead(true); });
        // With the settings file removed, this gives the main window its first size before it is
        // shown.
        modMain::GetIniData(main);
        main->show();
        // Gathered again after the main window has its size and is shown, so the restore arranges
        // against that area rather than the fixture's unshown one.
        modMain::GatherOnlineWindows();
        modMain::RestoreOnlineWindows();
        // The area shows or drops its scroll bars once control is back in the event loop.
        QCoreApplication::processEvents();

        // Only frames that are not hidden count; the rest of the twelve stay loaded but hidden.
        QStringList shown;
        for (const QMdiSubWindow *frame : main->mdiArea()->subWindowList()) {
            if (!frame->isHidden())
                shown.append(frame->widget()->objectName());
        }
        shown.sort();
        EXPECT_EQ(shown, QStringList({"frmCtrlScheme", "frmDisplay", "frmParamList", "frmTerminal"}));
        // Lists every part of the default set that another window covers or that lies outside the
        // area's view; empty means all are reachable.
        const QStringList hidden = DefaultSetView::hiddenParts(main->mdiArea());
        EXPECT_TRUE(hidden.isEmpty()) << "covered or cut off: " << hidden.join(QStringLiteral(", ")).toStdString();
        const QWidget *terminal = gOnlineWindows.Item(QStringLiteral("frmTerminal"));
        // The terminal is at least as tall as the image holding its rows, so no row is cut off.
        EXPECT_GE(terminal->height(), terminal->findChild<QWidget *>(QStringLiteral("imgClampOrvel"))->height());
        // Clearing and running deletions gives the next language pass freshly loaded windows.
        gOnlineWindows.Clear();
        runDeletions();
    }
}

// A settings file whose windows were all closed at the last exit opens the
// default set again: where it holds the position of one of those windows,
// that window goes there; only the others are arranged.
TEST_F(WindowRegistryTest, TheDefaultSetTakesThePositionsTheSettingsFileHolds)
{
    const QString file = PrivateProfile::FilePath(gIniFile);
    const QStringList defaultSet{"frmDisplay", "frmTerminal", "frmCtrlScheme", "frmParamList"};
    // Reloads the online windows from scratch, restores them, lets the area settle and returns
    // each default-set frame's geometry in pixels.
    const auto openDefaultSet = [&defaultSet] {
        gOnlineWindows.Clear();
        runDeletions();
        modMain::GatherOnlineWindows();
        modMain::RestoreOnlineWindows();
        QCoreApplication::processEvents();
        QMap<QString, QRect> frames;
        for (const QString &name : defaultSet)
            frames[name] = gOnlineWindows.Item(name)->parentWidget()->geometry();
        return frames;
    };
    QFile::remove(file);
    modMain::GetIniData(main);
    main->show();
    // With no settings file, these are the positions the arrangement alone gives; they are the
    // reference for windows the file does not name.
    const QMap<QString, QRect> arranged = openDefaultSet();

    // Twips, each away from where the arrangement puts the window and
    // inside the child area of the main window's first size.
    const QMap<QString, QPoint> saved{{"frmDisplay", {1500, 1200}},
                                      {"frmTerminal", {6000, 300}},
                                      {"frmCtrlScheme", {600, 3000}},
                                      {"frmParamList", {4500, 1500}}};
    // Three cases: all four windows saved, just one, and two of them.
    const QStringList cases[] = {defaultSet, {"frmCtrlScheme"}, {"frmDisplay", "frmParamList"}};
    for (const QStringList &savedWindows : cases) {
        SCOPED_TRACE(savedWindows.join(QLatin1Char(' ')).toStdString());
        QFile::remove(file);
        for (const QString &name : savedWindows) {
            // Guards the test itself: a saved place equal to the arranged one could not show which
            // rule placed the window.
            ASSERT_NE(arranged[name].topLeft(),
                      QPoint(Twips::ToPixels(saved[name].x()), Twips::ToPixels(saved[name].y())));
            const auto write = [&](const char *suffix, int value) {
                ASSERT_TRUE(PrivateProfile::WriteString(QStringLiteral("Window Settings"), name + QLatin1String(suffix),
                                                        QString::number(value), file));
            };
            write("_Left", saved[name].x());
            write("_Top", saved[name].y());
            // A zero visible flag records the window as closed at the last exit, which is what
            // makes the default set open again.
            write("_Visible", 0);
        }
        const QMap<QString, QRect> frames = openDefaultSet();
        for (const QString &name : defaultSet) {
            SCOPED_TRACE(name.toStdString());
            const OnlineWindow *window = gOnlineWindows.Item(name);
            EXPECT_TRUE(window->Visible());
            if (savedWindows.contains(name)) {
                EXPECT_EQ(window->Left(), saved[name].x());
                EXPECT_EQ(window->Top(), saved[name].y());
            } else {
                // Windows the file does not name keep exactly the geometry the arrangement gave
                // them without a file.
                EXPECT_TRUE(frames[name] == arranged[name]);
            }
        }
    }
    // Leaves no settings file behind for the tests after this one.
    QFile::remove(file);
}

TEST_F(WindowRegistryTest, OnlineWindowOpensAndClosesWithItsPollObjectsAndBit)
{
    main->show();
    OnlineWindow *terminal = gOnlineWindows.Item(QStringLiteral("frmTerminal"));
    // Showing the terminal registers its three poll objects on 0x2407, instance 1, sets its bit
    // 0x200 in the open-window mask and checks toolbar button 9.
    terminal->ShowForm();
    const QVector<QVector<int>> objects{{0x2407, 5, 1}, {0x2407, 9, 1}, {0x2407, 24, 1}};
    EXPECT_EQ(polledObjects(), objects);
    EXPECT_TRUE(terminal->Visible());
    EXPECT_EQ(gOpenWindows, 0x200u);
    EXPECT_TRUE(main->Button(9)->isChecked());

    // Hiding undoes all three: poll objects, mask bit and button.
    terminal->HideForm();
    EXPECT_TRUE(polledObjects().isEmpty());
    EXPECT_FALSE(terminal->Visible());
    EXPECT_EQ(gOpenWindows, 0u);
    EXPECT_FALSE(main->Button(9)->isChecked());

    // The close box only hides the window; it stays loaded.
    OnlineWindow *display = gOnlineWindows.Item(QStringLiteral("frmDisplay"));
    display->ShowForm();
    EXPECT_EQ(gOpenWindows, 0x80u);
    // Closing the frame goes through the close box; deferred deletions run to prove the window is
    // not deleted.
    display->parentWidget()->close();
    runDeletions();
    EXPECT_EQ(gOnlineWindows.IfLoaded(QStringLiteral("frmDisplay")), display);
    EXPECT_FALSE(display->Visible());
    EXPECT_EQ(gOpenWindows, 0u);
}

TEST_F(WindowRegistryTest, ReadWriteWindowAndExtensionBoardKeepTheirExceptions)
{
    OnlineWindow *rw = gOnlineWindows.Item(QStringLiteral("frmRw"));
    // The read/write window shows but sets no bit in the open-window mask.
    rw->ShowForm();
    EXPECT_TRUE(rw->Visible());
    EXPECT_EQ(gOpenWindows, 0u);

    // The board's texts and marks come from the drive's description.
    gParamSet = std::make_unique<clsParamSet>();
    ASSERT_TRUE(gParamSet->ReadParIniFile(12));
    OnlineWindow *board = gOnlineWindows.Item(QStringLiteral("frmExtBoard"));
    // At software version 3099 the board refuses to show, registers no poll object and sets no
    // bit; from 3100 it shows with bit 0x400 and polls sub-index 26.
    gSwVersion = 3099;
    board->ShowForm();
    EXPECT_FALSE(board->Visible());
    EXPECT_TRUE(polledObjects().isEmpty());
    EXPECT_EQ(gOpenWindows, 0u);
    gSwVersion = 3100;
    board->ShowForm();
    EXPECT_TRUE(board->Visible());
    EXPECT_EQ(gOpenWindows, 0x400u);
    EXPECT_EQ(polledObjects(), QVector<QVector<int>>({{0x2407, 26, 1}}));
}

TEST_F(WindowRegistryTest, UnloadedWindowIsLoadedAfreshOnItsNextUse)
{
    // A QPointer tracks the window's destruction, which is deferred.
    QPointer<ConfigWindow> first = gConfigWindows.Item(QStringLiteral("frmMaximums"));
    // Unloading removes the entry at once, while the object itself lives until deferred deletions
    // run.
    gConfigWindows.Unload(QStringLiteral("frmMaximums"));
    EXPECT_EQ(gConfigWindows.IfLoaded(QStringLiteral("frmMaximums")), nullptr);
    runDeletions();
    EXPECT_TRUE(first.isNull());

    // The user's close box unloads a configuration window as well.
    QPointer<ConfigWindow> second = gConfigWindows.Item(QStringLiteral("frmMaximums"));
    second->Show();
    second->parentWidget()->close();
    EXPECT_EQ(gConfigWindows.IfLoaded(QStringLiteral("frmMaximums")), nullptr);
    // A closed configuration window's next use loads a new object, not the one just closed.
    EXPECT_NE(gConfigWindows.Item(QStringLiteral("frmMaximums")), second.data());
    runDeletions();
    EXPECT_TRUE(second.isNull());
}

TEST_F(WindowRegistryTest, ExitUnloadsEveryWindowAndSavesTheirKeys)
{
    gOnlineWindows.Item(QStringLiteral("frmRecorder"))->ShowForm();
    QPointer<OnlineWindow> recorder = gOnlineWindows.Item(QStringLiteral("frmRecorder"));
    QPointer<ConfigWindow> limits = gConfigWindows.Item(QStringLiteral("frmMaximums"));
    // AppExit clears this only if the exit is cancelled; the test expects it to stay false.
    bool cancel = false;
    modMain::AppExit(cancel);
    EXPECT_FALSE(cancel);
    // Exit empties both registries, while the objects themselves are destroyed only when deferred
    // deletions run.
    EXPECT_TRUE(gOnlineWindows.LoadedWindows().isEmpty());
    EXPECT_TRUE(gConfigWindows.LoadedWindows().isEmpty());
    runDeletions();
    EXPECT_TRUE(recorder.isNull());
    EXPECT_TRUE(limits.isNull());
    const QString file = PrivateProfile::FilePath(gIniFile);
    // The recorder was shown at exit, so its visible flag is saved as -1 and its left position as
    // 1980 twips.
    EXPECT_EQ(PrivateProfile::GetInt(QStringLiteral("Window Settings"), QStringLiteral("frmRecorder_Visible"), 0, file),
              -1);
    EXPECT_EQ(PrivateProfile::GetInt(QStringLiteral("Window Settings"), QStringLiteral("frmRecorder_Left"), 0, file),
              1980);
}

// The user minimized the parameter list and maximized the recorder in the
// main window, then left the program: each keeps the place and size it had
// before, which the next start shows it at, not the title bar at the area's
// foot that the minimized list was, nor the whole area.
TEST_F(WindowRegistryTest, AWindowMinimizedOrMaximizedAtExitKeepsItsOwnPlace)
{
    const struct {
        const char *name;
        Qt::WindowState state;
        QPoint at;   // twips
    } rows[] = {
        {"frmParamList", Qt::WindowMinimized, {1500, 750}},
        {"frmRecorder", Qt::WindowMaximized, {2250, 1500}},
    };
    main->show();
    QMap<QString, QRect> places;
    for (const auto &row : rows) {
        OnlineWindow *window = gOnlineWindows.Item(QLatin1String(row.name));
        window->ShowForm();
        // Moved in twips, and the place recorded before the state changes, since minimizing or
        // maximizing changes the frame's geometry.
        window->Move(row.at.x(), row.at.y());
        places[QLatin1String(row.name)] = QRect(window->Left(), window->Top(), window->Width(), window->Height());
        window->parentWidget()->setWindowState(row.state);
        // Fails early if the area refused the state, which would make the saved keys prove
        // nothing.
        ASSERT_TRUE(window->parentWidget()->windowState() & row.state) << row.name;
    }
    bool cancel = false;
    modMain::AppExit(cancel);
    ASSERT_FALSE(cancel);
    const QString file = PrivateProfile::FilePath(gIniFile);
    const auto key = [&file](const char *name, const char *suffix) {
        return static_cast<int>(PrivateProfile::GetInt(QStringLiteral("Window Settings"),
                                                       QLatin1String(name) + QLatin1String(suffix), 0, file));
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const QRect place = places[QLatin1String(row.name)];
        // Move places the window exactly at the twips asked for.
        EXPECT_EQ(place.topLeft(), row.at);
        // The saved left, top, width and height match the place before minimizing or maximizing,
        // not the title bar or the whole area.
        EXPECT_EQ(QRect(key(row.name, "_Left"), key(row.name, "_Top"), key(row.name, "_Width"), key(row.name, "_Height")),
                  place);
        EXPECT_EQ(key(row.name, "_Visible"), -1);
    }
}

} // namespace
