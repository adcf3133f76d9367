// The settings file as the program reads it key by key, and a key written
// into whatever the file holds: it reads back as written, and every other
// key of the program reads as before.
#include "fuzz/FuzzSetUp.h"
#include "platform/PrivateProfile.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QPair>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

QString settingsFile;

// The sections and keys the program reads.
const QList<QPair<QString, QString>> &programKeys()
{
    static const QList<QPair<QString, QString>> keys = [] {
        QList<QPair<QString, QString>> k;
        const QString rs232 = QStringLiteral("RS232 Settings");
        const QString window = QStringLiteral("Window Settings");
        const QString general = QStringLiteral("General Settings");
        for (const char *key : {"NodeAdr", "CommPort", "Baudrate", "PollInterval"})
            k.append({rs232, QString::fromLatin1(key)});
        for (const char *key : {"frmMain_Left", "frmMain_Top", "frmMain_Width", "frmMain_Height", "frmMain_State",
                                "frmDisplay_Left", "frmParamList_Width", "frmRw_Visible"})
            k.append({window, QString::fromLatin1(key)});
        for (const char *key : {"NoWatchWarn", "VBLM_Language", "MaintCode"})
            k.append({general, QString::fromLatin1(key)});
        return k;
    }();
    return keys;
}

constexpr int64_t Missing = INT64_MIN + 1;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzzSetUp(argc, argv);
    settingsFile = fuzzScratchFolder() + QStringLiteral("/Corvane.ini");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!fuzzInputAsFile(settingsFile, data, size))
        return 0;

    const QList<QPair<QString, QString>> &keys = programKeys();
    QList<int64_t> before;
    for (const auto &[section, key] : keys)
        before.append(PrivateProfile::GetInt(section, key, Missing, settingsFile));

    // The key written is picked by the input's first byte.
    const int written = size == 0 ? 0 : data[0] % keys.size();
    if (!PrivateProfile::WriteString(keys[written].first, keys[written].second, QStringLiteral("-1234"), settingsFile))
        std::abort();
    for (int i = 0; i < keys.size(); ++i) {
        const int64_t now = PrivateProfile::GetInt(keys[i].first, keys[i].second, Missing, settingsFile);
        if (now != (i == written ? -1234 : before[i]))
            std::abort();
    }
    return 0;
}
