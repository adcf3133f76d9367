/*
 * Binds the numeric helper library's entry points at run time and wraps each one as a member with
 * Qt and fixed-width types. Each wrapper gets its function through bind, which loads the library
 * when needed, resolves the name and caches the pointer by name. Load and lookup failures become
 * run-time errors. Text results are taken over by an OleString owner, measured by their stored
 * byte length and decoded from ANSI. Library holds the one instance, kept in the program folder.
 */
#include "services/modNumkit.h"

#include "platform/AnsiText.h"
#include "platform/OleString.h"
#include "platform/RuntimeError.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

QString fromResult(char *result)
{
    // The owner frees the returned buffer when it leaves scope, after its bytes have been copied
    // into the QString; a null result is reported as out of memory.
    const OleString::Owned owned(result);
    if (!owned)
        throw RuntimeError(ErrNo::OutOfMemory, platformErrorText(ErrNo::OutOfMemory));
    return AnsiText::fromAnsi(QByteArrayView(owned.get(), OleString::SysStringByteLen(owned.get())));
}

} // namespace

NumkitLibrary::NumkitLibrary(const QString &path)
    : m_library(path)
{
}

QFunctionPointer NumkitLibrary::bind(const char *name)
{
    const QByteArray key(name);
    // A name resolved before comes straight from the cache, without touching the library.
    if (const auto it = m_entries.constFind(key); it != m_entries.constEnd())
        return *it;
    const QString file = QFileInfo(m_library.fileName()).fileName();
    // A library that failed to load is tried again on the next call, as a
    // file copied into the program folder meanwhile should be found.
    if (!m_library.isLoaded() && !m_library.load()) {
        // A missing file is reported as file not found, with the file name. Any other load failure
        // is reported as a DLL load error, with the loader's message.
        if (!QFileInfo::exists(m_library.fileName()))
            throw RuntimeError(ErrNo::FileNotFound, platformErrorText(ErrNo::FileNotFound) + QStringLiteral(": ") + file);
        throw RuntimeError(ErrNo::DllLoad, platformErrorText(ErrNo::DllLoad) + QStringLiteral(": ") + m_library.errorString());
    }
    const QFunctionPointer function = m_library.resolve(name);
    if (!function) {
        throw RuntimeError(ErrNo::EntryPointNotFound, platformErrorText(ErrNo::EntryPointNotFound) + QLatin1Char(' ')
                                                          + QLatin1String(name) + QStringLiteral(" in ") + file);
    }
    // Only resolved functions are cached, so a failed lookup is tried again on the next call.
    m_entries.insert(key, function);
    return function;
}

QString NumkitLibrary::NQ_NumToStr(int32_t &value, int16_t type, int16_t bits)
{
    // value goes by address because the entry point takes a pointer.
    return fromResult(entry<decltype(&::NQ_NumToStr)>("NQ_NumToStr")(&value, type, bits));
}

NumStatus NumkitLibrary::NQ_StrToNum(const QString &text, int32_t &value, int16_t type, int16_t bits)
{
    // The ANSI bytes live in ansi until the call returns, so the pointer passed stays valid for
    // the whole call.
    const QByteArray ansi = AnsiText::toAnsi(text);
    return entry<decltype(&::NQ_StrToNum)>("NQ_StrToNum")(ansi.constData(), &value, type, bits);
}

int16_t NumkitLibrary::NQ_GetHIntFromLong(int32_t x)
{
    return entry<decltype(&::NQ_GetHIntFromLong)>("NQ_GetHIntFromLong")(x);
}

int16_t NumkitLibrary::NQ_GetLIntFromLong(int32_t x)
{
    return entry<decltype(&::NQ_GetLIntFromLong)>("NQ_GetLIntFromLong")(x);
}

int16_t NumkitLibrary::NQ_GetHByteFromInt(int16_t x)
{
    return entry<decltype(&::NQ_GetHByteFromInt)>("NQ_GetHByteFromInt")(x);
}

int16_t NumkitLibrary::NQ_GetLByteFromInt(int16_t x)
{
    return entry<decltype(&::NQ_GetLByteFromInt)>("NQ_GetLByteFromInt")(x);
}

int16_t NumkitLibrary::NQ_GetIntFromHLByte(int16_t hi, int16_t lo)
{
    return entry<decltype(&::NQ_GetIntFromHLByte)>("NQ_GetIntFromHLByte")(hi, lo);
}

namespace modNumkit {

NumkitLibrary &Library()
{
    // Built once, on the first call. The constructor only records the path next to the executable;
    // loading waits until the first entry point is bound.
    static NumkitLibrary library(QCoreApplication::applicationDirPath() + QStringLiteral("/libnumkit.so"));
    return library;
}

} // namespace modNumkit
