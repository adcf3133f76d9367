// A parameter description file as the program loads it: the checksum test,
// every section reader, the print titles, the language step, and the values
// shown through the loaded descriptions.
#include "fuzz/FuzzSetUp.h"
#include "params/clsParamSet.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <cstddef>
#include <cstdint>

namespace {

// The program reads "QLPar<nnn>.ini" from its own folder; a number of the
// nine hundreds per process keeps parallel runs and the sample sets apart.
int32_t setNo = 0;
QString setFile;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzzSetUp(argc, argv);
    setNo = 900 + static_cast<int32_t>(QCoreApplication::applicationPid() % 100);
    setFile = QCoreApplication::applicationDirPath() + QStringLiteral("/QLPar%1.ini").arg(setNo);
    std::atexit([] { QFile::remove(setFile); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!fuzzInputAsFile(setFile, data, size))
        return 0;

    clsParamSet set;
    if (!set.ReadParIniFile(setNo))
        return 0;
    for (const int16_t language : {int16_t(1), int16_t(0)}) {
        set.setLanguage(language);
        const ParamCollection &params = set.colParams();
        for (int i = 0; i < params.count(); ++i) {
            clsParamTag &param = *params.at(i);
            // A value the drive never gave shows as not read, whatever the
            // description says about its form.
            param.setFValueRead(true);
            param.setIValue(param.iMaximum());
            set.FormatedParamValue(param.iObjIdx());
            param.setIValue(param.iMinimum());
            set.FormatedParamValue(param.iObjIdx());
        }
    }
    return 0;
}
