#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

// What the parameter set and the file functions need of the windows above
// them: the progress window during a load or upload, the refresh of every
// window after a bulk transfer, and the motor-file menus. The application
// installs it at start-up.
class ParamWindows {
public:
    virtual ~ParamWindows() = default;

    // The progress window at percent with caption (empty keeps the last);
    // a negative percent hides it.
    virtual void ShowProgress(int32_t percent, const QString &caption = QString()) = 0;
    // After a transfer that ran with window updates suspended: every shown
    // window shows the values now cached.
    virtual void UpdateAllWindows() = 0;
    // The motor-file menus list names (relative to the motor-file folder).
    virtual void SetMotorFiles(const QStringList &names) = 0;
    // The parameter of object index iObjIdx lost its value outside the value
    // router (it is no longer the drive's): the windows that show it show so.
    virtual void ParamValueLost(int16_t iObjIdx) { (void)iObjIdx; }

    // The installed windows; without any, a stand-in that does nothing.
    static ParamWindows &instance();
    // Installs windows; nullptr removes them.
    static void install(ParamWindows *windows);
};
