/*
 * Implements the shared steps of the configuration window tests. Setup resets the globals, picks
 * English texts and the C locale and gives an empty parameter set; teardown resets the globals
 * again. Parameters and function sets are added and looked up under the decimal text of their
 * object number, so addParam and param find the same entry. The remaining helpers script the
 * selection dialog, send a focus loss, click spin arrows and report whether the apply guard is
 * held.
 */
#include "support/ConfigWindowTest.h"

#include "params/clsParamSet.h"
#include "params/windows/frmSelection.h"
#include "params/windows/modWinUtil.h"
#include "platform/windows/SpinButton.h"
#include "support/ProgramState.h"
#include "support/TestLanguage.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

void ConfigWindowTest::SetUp()
{
    resetProgramState();
    useLanguage(1);
    QLocale::setDefault(QLocale::c());
    gParamSet = std::make_unique<clsParamSet>();
}

void ConfigWindowTest::TearDown()
{
    resetProgramState();
}

bool ConfigWindowTest::loadSampleSet(int set)
{
    if (!gParamSet->ReadParIniFile(set))
        return false;
    gParamSet->setLanguage(1);
    // The description's values stand for the drive's, as after an upload.
    gParamSet->colParams().forEach([](const std::shared_ptr<clsParamTag> &p) { p->setFValueRead(true); });
    return true;
}

clsParamTag &ConfigWindowTest::addParam(int number, int16_t digits, int16_t min, int16_t max, int16_t value,
                                        const QString &unit, int16_t funcSet)
{
    auto p = std::make_shared<clsParamTag>();
    // The collection key is obj(number) as decimal text, the same key param() looks up, so a
    // parameter added here is found there.
    p->setIParNum(static_cast<int16_t>(number));
    p->setIObjIdx(obj(number));
    p->setIType(1);
    p->setIDigits(digits);
    p->setIMinimum(min);
    p->setIMaximum(max);
    p->setIValue(value);
    p->setFValueRead(true);
    p->setIFuncSet(funcSet);
    p->setSUnit(unit);
    p->setSDescription(QStringLiteral("Description %1").arg(number));
    gParamSet->colParams().add(QString::number(obj(number)), p);
    return *p;
}

void ConfigWindowTest::addFunctionSet(int number, std::initializer_list<const char *> entries)
{
    FunctionSet set;
    for (const char *text : entries) {
        const QString entry = QString::fromLatin1(text);
        // The key is the text before the first space, so "3 = Off" stands under "3"; an entry
        // repeating a key adds it again under the same key.
        set.add(entry.section(QLatin1Char(' '), 0, 0), entry);
    }
    gParamSet->colFunctionSets().add(QString::number(number), set);
}

clsParamTag &ConfigWindowTest::param(int par)
{
    return *gParamSet->colParams().item(QString::number(obj(par)));
}

void ConfigWindowTest::setValue(int par, int16_t value)
{
    param(par).setIValue(value);
}

ScriptedPrompt::DialogScript ConfigWindowTest::choose(int n, QStringList *offered)
{
    return [n, offered](QDialog &dialog) {
        // A reference cast, so a dialog that is not a selection list throws std::bad_cast instead
        // of being scripted wrongly.
        auto &selection = dynamic_cast<frmSelection &>(dialog);
        if (offered != nullptr) {
            for (int i = 0; i < selection.lstSelections->count(); ++i)
                offered->append(selection.lstSelections->item(i)->text());
        }
        if (n == 0) {
            selection.cmdCancel->click();
            return;
        }
        // Entry n is the 1-based row, so n = 2 selects row 1 before OK is clicked.
        selection.lstSelections->setCurrentRow(n - 1);
        selection.cmdOK->click();
    };
}

void ConfigWindowTest::leave(QWidget *box)
{
    // Sent straight to the box, so it sees a focus loss even if it never had the focus.
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(box, &out);
}

void ConfigWindowTest::clickSpin(SpinButton *spin, bool up)
{
    QTest::mouseClick(up ? spin->UpArrow() : spin->DownArrow(), Qt::LeftButton);
}

bool ConfigWindowTest::applyGuardFree()
{
    // A held guard is reported as false and left as it is.
    if (modWinUtil::ApplyBusy())
        return false;
    modWinUtil::ApplyBusy(false);
    return true;
}
