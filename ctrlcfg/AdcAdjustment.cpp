/*
 * Turns the adjustment dialog's box text into a 16-bit ADC value, and switches the drive into and
 * out of its service mode by writing P997 through the communication object.
 */
#include "ctrlcfg/AdcAdjustment.h"

#include "comm/clsRS232.h"
#include "comm/DriveObject.h"
#include "services/globals.h"
#include "services/modDUtil.h"

#include <QLocale>
#include <cmath>

namespace AdcAdjustment {

bool ValueFromText(const QString &text, int16_t &value)
{
    QLocale locale;
    // "1.5" typed under a German locale is no number, rather than 15.
    locale.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double number = locale.toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(number))
        return false;
    // Rounding comes before the range check, so 32767.4 becomes 32767 and is taken, while 32767.6
    // becomes 32768 and is refused.
    const double rounded = modDUtil::RoundHalfEven(number);
    if (rounded < INT16_MIN || rounded > INT16_MAX)
        return false;
    value = static_cast<int16_t>(rounded);
    return true;
}

bool EnterServiceMode(bool *unanswered, const Caller &by)
{
    return CommObject().WriteValue(DriveObject::MaintenanceRegister, 0, ServiceAccess, 2, true, unanswered, by);
}

bool LeaveServiceMode()
{
    if (gMaintMode)
        return true;
    // Any exception, a missing communication object included, comes back as false.
    try {
        return CommObject().WriteValue(DriveObject::MaintenanceRegister, 0, ServiceExit, 2, true);
    } catch (...) {
        return false;
    }
}

} // namespace AdcAdjustment
