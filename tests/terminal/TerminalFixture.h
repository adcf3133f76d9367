#pragma once

#include "comm/clsPollObj.h"
#include "comm/CommObjRig.h"
#include "support/ScriptedPrompt.h"
#include "support/TestEnvironment.h"

#include "online/modMain.h"
#include "online/OnlineWindow.h"
#include "params/clsParamSet.h"
#include "params/clsParamTag.h"
#include "params/windows/ConfigWindow.h"
#include "platform/RuntimeError.h"
#include "platform/windows/Led.h"
#include "services/globals.h"
#include "shell/frmMain.h"
#include "terminal/windows/frmExtBoard.h"
#include "terminal/windows/frmTerminal.h"
#include "terminal/windows/TerminalPicture.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

// Stands in for a configuration window and records what it is asked to
// edit, as "<window> P<n>" ("<window> any" for none); with failing set, DoConfig raises a run-time
// error as a window that cannot read its values would.
class RecordingConfigWindow : public ConfigWindow {
public:
    RecordingConfigWindow(const QString &key, QStringList &log) : m_log(log) { setObjectName(key); }

    bool DoConfig(int32_t &iCfgObj) override
    {
        if (failing)
            throw RuntimeError(ErrNo::SubscriptRange, platformErrorText(ErrNo::SubscriptRange));
        m_log << (iCfgObj < 0 ? QStringLiteral("%1 any").arg(objectName())
                              : QStringLiteral("%1 P%2").arg(objectName()).arg(iCfgObj - 0x2000));
        return true;
    }

    static inline bool failing = false;

protected:
    void SetCaptions() override {}

private:
    QStringList &m_log;
};

// The terminal and extension-board windows as the program holds them: the
// main window with its frame, the communication object on a scripted line
// (for the poll list), the sample parameter set 12 in English with its
// start values as an upload leaves them, the two windows loaded in the
// online registry and the configuration windows they open recording what
// they are asked.
class TerminalFixture : public testing::Test {
protected:
    void SetUp() override
    {
        rig = std::make_unique<CommObjRig>();
        rig->open();
        QLocale::setDefault(QLocale::c());
        gParamSet = std::make_unique<clsParamSet>();
        ASSERT_TRUE(gParamSet->ReadParIniFile(12));
        gParamSet->setLanguage(1);
        gParamSet->InitializeValues();
        gParamSet->colParams().forEach([](const std::shared_ptr<clsParamTag> &p) { p->setFValueRead(true); });
        gOnline = 1;
        RecordingConfigWindow::failing = false;
        main = new frmMain;
        main->resize(1400, 900);
        main->show();
        gOnlineWindows.Clear();
        gOnlineWindows.Add(QStringLiteral("frmTerminal"), [] { return ChildWindow::Load<frmTerminal>(); });
        gOnlineWindows.Add(QStringLiteral("frmExtBoard"), [] { return ChildWindow::Load<frmExtBoard>(); });
        gConfigWindows.Clear();
        for (const char *key : {"frmEditParameter", "frmAnalogInpGrf", "frmCtrlInpSel", "frmListAndVal"}) {
            const QString name = QLatin1String(key);
            gConfigWindows.Add(name, [this, name] { return new RecordingConfigWindow(name, opened); });
        }
    }
    void TearDown() override
    {
        gTerminating = true;
        gOnlineWindows.Clear();
        gConfigWindows.Clear();
        delete main.data();
        runDeletions();
        rig.reset();
        EXPECT_EQ(prompt->pendingAnswers(), 0);
    }

    // A value as the drive delivers it, through the value router.
    static void route(int object, int subIndex, int32_t value)
    {
        modMain::UpdateObject(static_cast<int16_t>(object), static_cast<int16_t>(subIndex), value, true);
    }
    static void param(int number, int32_t value) { route(0x2000 + number, 0, value); }
    // The cached value only, as an upload leaves it.
    static void cache(int number, int16_t value)
    {
        gParamSet->colParams().item(QString::number(0x2000 + number))->setIValue(value);
    }
    // The parameter's value is lost, as a write and read-back that got no
    // answer leave it.
    static void lose(int number)
    {
        gParamSet->colParams().item(QString::number(0x2000 + number))->setFValueRead(false);
        modMain::ParamValueLost(static_cast<int16_t>(0x2000 + number));
    }
    // A text shows as not read: the text, in the grey of a box that shows
    // a value as not read.
    static bool greyed(const QLabel *label)
    {
        return label->palette().color(QPalette::WindowText) == label->palette().color(QPalette::PlaceholderText);
    }
    // The marks among imgInv(first) to imgInv(last) shown as not read.
    static QList<int> notReadMarks(const QWidget *window, int first, int last)
    {
        QList<int> shown;
        for (int i = first; i <= last; ++i) {
            const auto *mark = child<TerminalPicture>(window, indexed("imgInv", i));
            if (!mark->isHidden() && mark->NotRead())
                shown << i;
        }
        return shown;
    }
    // The sample set without these parameters.
    static void dropParams(std::initializer_list<int> numbers)
    {
        ParamCollection kept;
        const ParamCollection &all = gParamSet->colParams();
        for (const QString &key : all.keys()) {
            if (!std::count(numbers.begin(), numbers.end(), key.toInt() - 0x2000))
                kept.add(key, all.item(key));
        }
        gParamSet->setColParams(kept);
    }

    template <class T>
    static T *child(const QWidget *window, const QString &name)
    {
        T *found = window->findChild<T *>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    static QString indexed(const char *name, int index)
    {
        return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index);
    }
    // The lamp colours of name(1) to name(count), as letters: G green,
    // Y yellow, o grey (off), - anything else.
    static QString lamps(const QWidget *window, const char *name, int count)
    {
        QString shown;
        for (int i = 1; i <= count; ++i) {
            const QColor colour = child<Led>(window, indexed(name, i))->LampColor();
            shown += colour == QColor(0, 255, 0) ? 'G' : colour == QColor(255, 255, 0) ? 'Y'
                     : colour == QColor(128, 128, 128) ? 'o' : '-';
        }
        return shown;
    }
    // The marks of inverted terminals among imgInv(first) to imgInv(last),
    // by number.
    static QList<int> marks(const QWidget *window, int first, int last)
    {
        QList<int> shown;
        for (int i = first; i <= last; ++i) {
            const auto *mark = child<TerminalPicture>(window, indexed("imgInv", i));
            if (!mark->isHidden() && !mark->NotRead())
                shown << i;
        }
        return shown;
    }
    static void click(QWidget *area) { QTest::mouseClick(area, Qt::LeftButton); }

    // The poll list as "<object>.<sub-index>".
    static QStringList polled()
    {
        QStringList objects;
        for (const auto &entry : gPollObjs)
            objects << QStringLiteral("%1.%2").arg(entry.second.iObjIdx, 0, 16).arg(entry.second.iSubIdx);
        objects.sort();
        return objects;
    }

    // What the size limits leave of a frame resized to width x height
    // pixels: the window's inner size.
    static QSize innerAfterResize(ChildWindow *window, int width, int height)
    {
        window->Resize(width * 15, height * 15);
        QCoreApplication::processEvents();
        return window->size();
    }

    std::unique_ptr<CommObjRig> rig;
    ScriptedPromptInstaller prompt;
    QPointer<frmMain> main;
    QStringList opened;
};
