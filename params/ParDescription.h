#pragma once

#include "params/clsDeviceTypeTag.h"
#include "params/clsInscriptTag.h"
#include "params/clsParamTag.h"
#include "params/clsPrintTitleTag.h"
#include "params/clsValKeyTag.h"
#include "platform/KeyedCollection.h"

#include <QString>
#include <cstdint>
#include <memory>

// Value text ("2") -> display text ("2 Speed mode").
using FunctionSet = KeyedCollection<QString>;
// Set-number text -> function set.
using FunctionSets = KeyedCollection<FunctionSet>;
// Label number text -> inscription.
using InscriptionSet = KeyedCollection<clsInscriptTag>;
// ParamKey (decimal object index) -> record.
using ParamCollection = KeyedCollection<std::shared_ptr<clsParamTag>>;

// Everything one description file holds. The reader fills a fresh one aside
// and the parameter set takes it over whole only when the load succeeded, so
// a missing, refused or broken file never leaves a half-replaced set.
struct ParDescription {
    QString sFamily;
    int16_t iParSetNo = 0;
    int16_t iVersion = 0;
    ParamCollection colParams;
    KeyedCollection<clsValKeyTag> colLanguages;
    KeyedCollection<clsDeviceTypeTag> colDeviceTypes;

    // Per language key ("0" German, "1" every other language):
    KeyedCollection<KeyedCollection<QString>> colDescrByLang;        // parameter number text -> description
    KeyedCollection<FunctionSets> colFuncSetsByLang;
    KeyedCollection<KeyedCollection<InscriptionSet>> colInscrSetsByLang;
    KeyedCollection<KeyedCollection<clsValKeyTag>> colRecSelByLang;  // source number text -> name
    KeyedCollection<KeyedCollection<clsPrintTitleTag>> colPrintTitlesByLang;
};
