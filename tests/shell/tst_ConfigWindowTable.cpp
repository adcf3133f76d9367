// The program's table of configuration windows: every configuration window
// class has its row, the dispatcher gives every parameter to a registered
// window, and each hot spot of the control scheme opens its registered
// window with its parameter.
#include "support/ProgramState.h"

#include "params/windows/ConfigWindow.h"
#include "params/windows/modMain.h"
#include "scheme/CtrlSchemeModel.h"
#include "shell/ConfigWindowTable.h"
#include "shell/modMain.h"

#include "WindowClasses.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <type_traits>

namespace {

// The configuration windows among the program's window classes.
template <class... W>
QStringList configWindowClasses(WindowClassList<W...>)
{
    // The fold below appends, in the order of the class list, the class name of each W derived
    // from ConfigWindow, and adds nothing for the other classes.
    QStringList names;
    (..., (std::is_base_of_v<ConfigWindow, W> ? names.append(QLatin1String(W::staticMetaObject.className())) : void()));
    return names;
}

class ConfigWindowTableTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The table is filled again from a reset program state before every test, and the state is
        // reset again afterwards.
        resetProgramState();
        modMain::GatherConfigWindows();
    }
    void TearDown() override { resetProgramState(); }
};

TEST_F(ConfigWindowTableTest, EveryConfigurationWindowClassHasItsRow)
{
    // The two checks below stop the test early if the class list came out without the windows of
    // one of the folders.
    const QStringList classes = configWindowClasses(WindowClasses{});
    // The headers of every folder's windows were found.
    ASSERT_TRUE(classes.contains(QStringLiteral("frmAccDec")));
    ASSERT_TRUE(classes.contains(QStringLiteral("frmBHCurve")));
    for (const QString &name : classes)
        EXPECT_TRUE(gConfigWindows.Contains(name)) << name.toStdString() << " has no row";
}

TEST_F(ConfigWindowTableTest, EveryParameterGoesToARegisteredWindow)
{
    // Every value from 0 to 0xFFFF, 65536 in all, must be sent to a key the table holds.
    for (int32_t obj = 0; obj <= 0xFFFF; ++obj)
        ASSERT_TRUE(gConfigWindows.Contains(modMain::ConfigWindowOf(obj))) << obj;
}

TEST_F(ConfigWindowTableTest, HotSpotsOpenTheirWindowsWithTheirParameters)
{
    using namespace CtrlSchemeModel;
    using A = HotSpotAction;
    // The expected action for each hot-spot index: its kind, the window or menu it targets and the
    // parameter it passes.
    const QList<std::pair<int, A>> table{
        {0, {A::ConfigWindow, "frmEditParameter", 0x2016}}, {1, {A::ConfigWindow, "frmEditParameter", 0x2019}},
        {2, {A::PopupMenu, "mnuPCtrlMotor", -1}},           {3, {A::ConfigWindow, "frmMaximums", -1}},
        {4, {A::ConfigWindow, "frmAccDec", 0x2001}},        {5, {A::ConfigWindow, "frmPI_Ctrl", 0x2048}},
        {6, {A::ConfigWindow, "frmPI_Ctrl", 0x204D}},       {7, {A::ConfigWindow, "frmPI_Ctrl", 0x204B}},
        {8, {A::ConfigWindow, "frmBHCurve", -1}},           {9, {A::ConfigWindow, "frmDCBrake", -1}},
        {10, {A::ConfigWindow, "frmFeedback", -1}},         {11, {A::ConfigWindow, "frmUfPerCurve", -1}},
    };
    for (const auto &[index, action] : table) {
        // The action must be the same in modes 0, 2 and 4.
        for (int16_t mode : {0, 2, 4})
            EXPECT_EQ(HotSpotActionOf(index, mode), action) << index << " in mode " << mode;
        // Only configuration-window actions name a table key; the popup menu is not looked up.
        if (action.kind == A::ConfigWindow) {
            EXPECT_TRUE(gConfigWindows.Contains(action.target)) << index;
        }
    }
    // In mode 5, hot spot 5 still gives the same action as in the other modes.
    EXPECT_EQ(HotSpotActionOf(5, 5), (A{A::ConfigWindow, "frmPI_Ctrl", 0x2048}));
    EXPECT_TRUE(gConfigWindows.Contains(SelectControlAction().target));
}

} // namespace
