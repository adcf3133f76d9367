#pragma once

#include "numkit/numkit.h"

#include <QHash>
#include <QLibrary>
#include <QString>
#include <cstdint>

// The program's side of Numkit: libnumkit.so is loaded by name on the first
// call of one of its routines, each entry point is looked up once and kept.
// A missing library or entry point makes that call throw a RuntimeError
// (53 file not found, 48 a library that fails to load, 453 a missing entry
// point), which the caller's handler reports. Texts go in and come back in
// Windows-1252; each returned string is freed here.
class NumkitLibrary {
public:
    explicit NumkitLibrary(const QString &path);

    QString NQ_NumToStr(int32_t &value, int16_t type, int16_t bits);
    NumStatus NQ_StrToNum(const QString &text, int32_t &value, int16_t type, int16_t bits);
    int16_t NQ_GetHIntFromLong(int32_t x);
    int16_t NQ_GetLIntFromLong(int32_t x);
    int16_t NQ_GetHByteFromInt(int16_t x);
    int16_t NQ_GetLByteFromInt(int16_t x);
    int16_t NQ_GetIntFromHLByte(int16_t hi, int16_t lo);

private:
    template <class F>
    F entry(const char *name)
    {
        return reinterpret_cast<F>(bind(name));
    }
    QFunctionPointer bind(const char *name);

    QLibrary m_library;
    QHash<QByteArray, QFunctionPointer> m_entries;
};

// The routines the program calls, bound in libnumkit.so of the program folder.
namespace modNumkit {

NumkitLibrary &Library();

inline QString NQ_NumToStr(int32_t &value, int16_t type, int16_t bits) { return Library().NQ_NumToStr(value, type, bits); }
inline NumStatus NQ_StrToNum(const QString &text, int32_t &value, int16_t type, int16_t bits)
{
    return Library().NQ_StrToNum(text, value, type, bits);
}
inline int16_t NQ_GetHIntFromLong(int32_t x) { return Library().NQ_GetHIntFromLong(x); }
inline int16_t NQ_GetLIntFromLong(int32_t x) { return Library().NQ_GetLIntFromLong(x); }
inline int16_t NQ_GetHByteFromInt(int16_t x) { return Library().NQ_GetHByteFromInt(x); }
inline int16_t NQ_GetLByteFromInt(int16_t x) { return Library().NQ_GetLByteFromInt(x); }
inline int16_t NQ_GetIntFromHLByte(int16_t hi, int16_t lo) { return Library().NQ_GetIntFromHLByte(hi, lo); }

} // namespace modNumkit
