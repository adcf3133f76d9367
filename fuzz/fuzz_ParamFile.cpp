// A parameter text file (parameter file, motor file, application sample) as
// the download reads it: the comment rules, the line parser, the number
// checks and the record collection.
#include "fuzz/FuzzSetUp.h"
#include "params/clsParamTag.h"
#include "params/modFile.h"

#include <QByteArray>
#include <QFile>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {
QString paramFile;
}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzzSetUp(argc, argv);
    paramFile = fuzzScratchFolder() + QStringLiteral("/params.txt");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!fuzzInputAsFile(paramFile, data, size))
        return 0;

    ParamCollection records;
    if (!modFile::ReadTextFile(records, paramFile))
        return 0;
    // Every record the download would write addresses a parameter object,
    // under the key it is found by.
    for (int i = 0; i < records.count(); ++i) {
        const clsParamTag &record = *records.at(i);
        if (record.iParNum() < 0 || record.iObjIdx() != record.iParNum() + 0x2000
            || records.keys().at(i) != QString::number(record.iObjIdx()))
            std::abort();
    }
    return 0;
}
