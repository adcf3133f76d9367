/*
 * Implements the shared helpers: pauses routed through the installed pause service, bit and hex
 * formatting, rounding and limits, space trimming, path helpers and the error report. The
 * ShowError overloads all end in the one that builds the message and shows it through the prompt
 * service. Before that, CurrentError turns the exception being handled into a number and a text.
 */
#include "services/modDUtil.h"

#include "platform/RuntimeError.h"
#include "services/modVBLM_RTR.h"
#include "services/PauseService.h"
#include "services/PromptService.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

#include <cmath>
#include <exception>
#include <new>

namespace modDUtil {

RuntimeError CurrentError()
{
    try {
        // With no exception in flight, current_exception is null and the fallback at the end is
        // returned; otherwise the rethrow lets the catch clauses sort the exception by type.
        if (std::exception_ptr e = std::current_exception())
            std::rethrow_exception(e);
    } catch (const RuntimeError &e) {
        return e;
    } catch (const std::bad_alloc &) {
        return RuntimeError(ErrNo::OutOfMemory, platformErrorText(ErrNo::OutOfMemory));
    } catch (const std::exception &e) {
        // A standard exception keeps its what() text, decoded from the local 8-bit encoding.
        return RuntimeError(ErrNo::InvalidCall, QString::fromLocal8Bit(e.what()));
    } catch (...) {
        // An exception of no known kind is an invalid call, below.
    }
    return RuntimeError(ErrNo::InvalidCall, platformErrorText(ErrNo::InvalidCall));
}

void Wait(int32_t ms)
{
    PauseService::instance().Wait(ms);
}

void Sleep(int32_t ms)
{
    PauseService::instance().Sleep(ms);
}

void DoEvents()
{
    // Without an application object there are no events to process, so nothing is done.
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

int16_t BitMask(int16_t n)
{
    if (n >= 16)
        throw RuntimeError(ErrNo::Overflow, platformErrorText(ErrNo::Overflow));
    // Bit 15 is the sign bit of the 16-bit result; a negative bit number
    // gives a fraction below one half, which rounds to nothing.
    if (n < 0)
        return 0;
    // For bit 15 the shift goes through unsigned 0x8000, so BitMask(15) comes back as -32768.
    return static_cast<int16_t>(static_cast<uint16_t>(1u << n));
}

QString HexStr(int64_t value, int nBytes, int valueBits)
{
    // Any valueBits other than 16 is treated as 32. The accepted range runs from the signed
    // minimum to the unsigned maximum; for 16 bits that is -32768 to 65535.
    const int bits = valueBits == 16 ? 16 : 32;
    const int64_t lowest = -(int64_t(1) << (bits - 1));
    const int64_t highest = (int64_t(1) << bits) - 1;
    if (value < lowest || value > highest)
        throw RuntimeError(ErrNo::Overflow, platformErrorText(ErrNo::Overflow));
    // Masking with 2^bits-1 gives the two's-complement form of a negative value, so -1 with 16
    // bits gives FFFF. The digits are then cut or zero-padded to 2*nBytes: HexStr(0x1234, 1) gives
    // "34", HexStr(5, 2) gives "0005", and a negative nBytes gives an empty text.
    const uint64_t masked = static_cast<uint64_t>(value) & static_cast<uint64_t>(highest);
    const int digits = std::max(0, 2 * nBytes);
    return QString::number(masked, 16).toUpper().right(digits).rightJustified(digits, QLatin1Char('0'));
}

QString HexByteText(int64_t value)
{
    return QStringLiteral("0x") + HexStr(value, 1);
}

QString HexWordText(int64_t value)
{
    return QStringLiteral("0x") + HexStr(value, 2);
}

QVariant ArrayMin(const QVector<double> &values)
{
    // An empty list yields the error text from the language texts, so the variant then holds a
    // string instead of a double.
    if (values.isEmpty())
        return modVBLM_RTR::GetText(TextId::Error);
    double result = values[0];
    for (double v : values) {
        if (v < result)
            result = v;
    }
    return result;
}

QVariant ArrayMax(const QVector<double> &values)
{
    if (values.isEmpty())
        return modVBLM_RTR::GetText(TextId::Error);
    double result = values[0];
    for (double v : values) {
        if (v > result)
            result = v;
    }
    return result;
}

double RoundUp(double x)
{
    const double whole = std::trunc(x);
    // Any fractional part adds one to the truncated value: RoundUp(2.1) gives 3, while
    // RoundUp(2.0) stays 2.
    return whole != x ? whole + 1 : whole;
}

double RoundHalfEven(double x)
{
    const double down = std::floor(x);
    const double diff = x - down;
    if (diff > 0.5)
        return down + 1;
    if (diff < 0.5)
        return down;
    // An exact tie goes to the even neighbour. For -2.5, floor gives -3 and diff is 0.5; fmod(-3,
    // 2) is -1, so -3 is odd and the result is -2.
    return std::fmod(down, 2.0) == 0.0 ? down : down + 1;
}

bool Limit(double &value, double lower, double upper)
{
    // Returns whether value was changed. Upper is tested first, so a value above upper always ends
    // at upper.
    if (value > upper) {
        value = upper;
        return true;
    }
    if (value < lower) {
        value = lower;
        return true;
    }
    return false;
}

float Log10(double x)
{
    // The negated test also catches NaN, which fails every comparison. Zero, negative values and
    // NaN are reported and return -3.402823E+38 in place of a logarithm.
    if (!(x > 0)) {
        ShowError(QStringLiteral("Log10"), ErrNo::InvalidCall, platformErrorText(ErrNo::InvalidCall), x);
        return -3.402823E+38f;
    }
    return static_cast<float>(std::log(x) / std::log(10.0));
}

void ShowWarning(const QString &message, const QString &title)
{
    // SystemModal adds 4096 to the flags. The answer is not used, since only OK is offered.
    Prompt::MsgBox(message, Mb::OKOnly | Mb::Exclamation | Mb::SystemModal, title);
}

int ShowError(const QString &procName)
{
    return ShowError(procName, QVariant());
}

int ShowError(const QString &procName, const QVariant &extra)
{
    const RuntimeError e = CurrentError();
    return ShowError(procName, e.number(), e.text(), extra);
}

int ShowError(const QString &procName, int number, const QString &text, const QVariant &extra)
{
    try {
        // The heading pieces come from the language texts, so the report follows the current
        // language.
        QString message = modVBLM_RTR::GetText(TextId::ErrorReportHead) + QString::number(number) + modVBLM_RTR::GetText(TextId::InModule)
            + procName + QStringLiteral(":\r\n") + text;
        if (extra.isValid())
            message += QStringLiteral("\r\n") + extra.toString();
        return Prompt::MsgBox(message, Mb::OKCancel | Mb::Exclamation | Mb::SystemModal);
    } catch (...) {
        // The report itself must never fail; with no way to show it, the
        // caller's "leave" path is the safe one.
        return Mb::Cancel;
    }
}

void RaiseError(const QString &message)
{
    throw RuntimeError(ErrNo::Program, message);
}

QString Trim(const QString &text)
{
    qsizetype begin = 0;
    while (begin < text.size() && text.at(begin) == QLatin1Char(' '))
        ++begin;
    // Leading spaces are skipped here and trailing ones are left to RTrim, so an all-space text
    // becomes empty.
    return RTrim(text.mid(begin));
}

QString RTrim(const QString &text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.left(end);
}

void SetExtension(QString &path, const QString &ext)
{
    if (path.isEmpty())
        return;
    // Only a dot after the last '/' counts as the extension's dot. "dir.v1/name" gets ".txt"
    // appended, while "a/b.dat" becomes "a/b.txt".
    const qsizetype nameStart = path.lastIndexOf(QLatin1Char('/')) + 1;
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot >= nameStart)
        path = path.left(dot + 1) + ext;
    else
        path += QLatin1Char('.') + ext;
}

bool FileExists(const QString &path, QString *errText)
{
    Q_UNUSED(errText);
    // A path ending in '/' or ':' is taken as naming no file.
    if (path.isEmpty() || path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char(':')))
        return false;
    const QFileInfo info(path);
    const QString name = info.fileName();
    // A name containing * or ? is a pattern, and the result is true when any plain file in that
    // folder matches it.
    if (name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'))) {
        const QDir dir = info.dir();
        return !dir.entryList({name}, QDir::Files | QDir::NoDotAndDotDot).isEmpty();
    }
    // A hidden file counts as not existing.
    return info.isFile() && !info.isHidden();
}

} // namespace modDUtil
