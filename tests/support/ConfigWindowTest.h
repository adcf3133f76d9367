#pragma once

#include "comm/DriveObject.h"
#include "params/windows/ConfigWindow.h"
#include "support/ScriptedPrompt.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>

class clsParamTag;
class QWidget;
class SpinButton;

// What the tests of the configuration windows without a drive share: a fresh
// program state with English texts, the C locale and an empty parameter set
// for the fixture to fill before it gathers the windows; everything of the
// program put back afterwards; and the small steps the tests take on the
// set and the windows.
class ConfigWindowTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    static constexpr int16_t obj(int par) { return DriveObject::Param(par); }

    // The sample parameter set `set` of the program folder, in English, its
    // values held as read from the drive.
    static bool loadSampleSet(int set);
    // Adds P<number>: read and write, raw limits and value (held as read
    // from the drive), decimals, unit and function set (-1 for none),
    // described "Description <number>".
    static clsParamTag &addParam(int number, int16_t digits, int16_t min, int16_t max, int16_t value,
                                 const QString &unit = QString(), int16_t funcSet = -1);
    // Adds function set `number`; each entry "<value> = text" stands under
    // its value.
    static void addFunctionSet(int number, std::initializer_list<const char *> entries);
    static clsParamTag &param(int par);
    static void setValue(int par, int16_t value);

    template <class W>
    static W *window(const char *name)
    {
        return static_cast<W *>(gConfigWindows.Item(QString::fromLatin1(name)));
    }
    template <class W>
    static bool open(const char *name, int32_t object)
    {
        return window<W>(name)->DoConfig(object);
    }

    // A selection-list script that takes entry n (1-based), or cancels for
    // 0, and keeps the entries offered.
    static ScriptedPrompt::DialogScript choose(int n, QStringList *offered = nullptr);
    // The box loses the focus, as when the user tabs away.
    static void leave(QWidget *box);
    static void clickSpin(SpinButton *spin, bool up);
    // No apply holds the guard (it is left free).
    static bool applyGuardFree();

    ScriptedPromptInstaller prompt;
};
