/*
 * Gives each recorder test a fresh global parameter set. SetUp resets the globals, selects
 * language 1 and the C locale, and adds the four parameters under object index 0x2000 plus their
 * number. It then fills 26 source names keyed "0" to "25" and gives each parameter a value marked
 * as read. TearDown drops the set and resets the globals again.
 */
#pragma once

#include "params/clsParamSet.h"
#include "params/clsParamTag.h"
#include "services/globals.h"

#include "support/TestLanguage.h"

#include <QLocale>
#include <gtest/gtest.h>

// A parameter set holding what the recorder's conversions read (P243, P306,
// P307, P321) and the source names of the description, in English and the
// C number format.
class RecorderFixture : public testing::Test {
protected:
    void SetUp() override
    {
        resetGlobals();
        useLanguage(1);
        QLocale::setDefault(QLocale::c());
        gParamSet = std::make_unique<clsParamSet>();
        gParamSet->setIParSetNo(120);
        for (int16_t number : {243, 306, 307, 321}) {
            auto p = std::make_shared<clsParamTag>();
            p->setIParNum(number);
            // Key and object index are both 0x2000 plus the number, so setParam's Param(0x2000 +
            // number) finds the entry just added.
            p->setIObjIdx(static_cast<int16_t>(0x2000 + number));
            gParamSet->colParams().add(QString::number(0x2000 + number), p);
        }
        const char *names[] = {"Off", "Analog input", "Speed reference", "Actual speed", "Ramp output",
                               "Speed error", "Flux", "Current Ix", "Current Iy", "Current Iq", "Current Id",
                               "DC link", "DC link filtered", "Phase U", "Phase V", "Phase W", "Motor voltage",
                               "Frequency", "Slip", "Angle", "Flux reference", "Aux 21", "Aux 22", "Aux 23",
                               "Aux 24", "Aux 25"};
        for (int i = 0; i < 26; ++i)
            gParamSet->colRecSelStrings().add(QString::number(i),
                                              clsValKeyTag(QString::number(i), QString::fromUtf8(names[i])));
        setParam(306, 0);
        setParam(307, 0);
        setParam(321, 2000);
        // P243 and gSwVersion start equal; setVersion keeps the two in step for tests that need
        // another version.
        setParam(243, 1037);
        gSwVersion = 1037;
    }
    void TearDown() override
    {
        gParamSet.reset();
        // Restores the C default so a test that changed the locale does not leak it into the next
        // one.
        QLocale::setDefault(QLocale::c());
        resetGlobals();
    }

    // The value as read from the drive.
    static void setParam(int number, int16_t value)
    {
        gParamSet->Param(0x2000 + number)->setIValue(value);
        gParamSet->Param(0x2000 + number)->setFValueRead(true);
    }
    static void setVersion(int16_t version)
    {
        setParam(243, version);
        gSwVersion = version;
    }
};
