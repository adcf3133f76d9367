/*
 * Builds the help text that converts millimetres of linear travel into virtual revolutions and
 * back. A stretch that is zero or not finite is refused with an error before any text is built.
 */
#include "motorcfg/LinRotConversion.h"

#include "params/modParamSet.h"
#include "platform/RuntimeError.h"
#include "services/modVBLM_RTR.h"

#include <cmath>

namespace LinRotConversion {

namespace {

QString formatted(double value, const char *pattern)
{
    return modParamSet::FormatNumber(value, QString::fromLatin1(pattern));
}

} // namespace

QString Text(double mmPerRev)
{
    if (!std::isfinite(mmPerRev))
        throw RuntimeError(ErrNo::Overflow, platformErrorText(ErrNo::Overflow));
    if (mmPerRev == 0)
        throw RuntimeError(ErrNo::DivisionByZero, platformErrorText(ErrNo::DivisionByZero));
    const QString crLf = QStringLiteral("\r\n");
    // For 60 mm per revolution, 1000 / 60 shows as 16.7 revolutions per meter, 60000 / 60 as
    // 1000.0 rpm, and 60 / 60 as 1.000 m/s.
    return modVBLM_RTR::GetText(TextId::ConversionBetweenLinearAndRotaryUnits) + crLf
        + formatted(mmPerRev, "0.0") + modVBLM_RTR::GetText(TextId::MmPerRevolution) + formatted(1000 / mmPerRev, "0.0")
        + modVBLM_RTR::GetText(TextId::RevolutionPerMeter) + crLf
        + modVBLM_RTR::GetText(TextId::N1mSAccordsTo) + formatted(60000 / mmPerRev, "0.0") + modVBLM_RTR::GetText(TextId::Rpm1000rpmAccordTo)
        + formatted(mmPerRev / 60, "0.000") + QStringLiteral("m/s") + crLf;
}

} // namespace LinRotConversion
