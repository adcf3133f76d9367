#pragma once

#include <QString>
#include <stdexcept>

// A run-time error as the program's handlers see it: an error number and a
// text. What C++ lets pass without a word (overflow, division by zero, a text
// that is not a number, a missing key) our code checks explicitly and throws
// as one of these, with the numbers of ErrNo.
class RuntimeError : public std::runtime_error {
public:
    RuntimeError(int number, const QString &text);

    int number() const { return m_number; }
    const QString &text() const { return m_text; }

private:
    int m_number;
    QString m_text;
};

// The one table of error numbers. Those below 10000 are this layer's
// run-time errors, whose numbers the error report shows and users know;
// 10000 is the program's own error.
namespace ErrNo {
inline constexpr int InvalidCall = 5;       // invalid procedure call or argument
inline constexpr int Overflow = 6;
inline constexpr int OutOfMemory = 7;
inline constexpr int SubscriptRange = 9;    // index out of range, missing key
inline constexpr int DivisionByZero = 11;
inline constexpr int TypeMismatch = 13;     // a text that is not a number
inline constexpr int FileNotFound = 53;
inline constexpr int FileAlreadyOpen = 55;
inline constexpr int DeviceIO = 57;
inline constexpr int PermissionDenied = 70;
inline constexpr int PathNotFound = 76;
inline constexpr int ObjectRequired = 424;
inline constexpr int NoSuchProperty = 438;    // a control without the property asked for
inline constexpr int DllLoad = 48;          // a shared library was found but failed to load
inline constexpr int EntryPointNotFound = 453;
inline constexpr int CommPortOpen = 8005;   // the serial port could not be opened
inline constexpr int Program = 10000;       // modDUtil::RaiseError
}

// This layer's texts for its error numbers ("Overflow", ...).
QString platformErrorText(int number);
