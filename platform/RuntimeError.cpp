/*
 * Builds the program's run-time error, keeping its number and text, with the text also passed as
 * UTF-8 to std::runtime_error so what() reports it, and maps error numbers to this layer's fixed
 * English texts.
 */
#include "platform/RuntimeError.h"

RuntimeError::RuntimeError(int number, const QString &text)
    : std::runtime_error(text.toStdString()), m_number(number), m_text(text)
{
}

// Only the numbers listed here get their own text; any other number, ErrNo::Program (10000)
// included, falls to the generic application-defined text.
QString platformErrorText(int number)
{
    switch (number) {
    case ErrNo::InvalidCall: return QStringLiteral("Invalid procedure call or argument");
    case ErrNo::Overflow: return QStringLiteral("Overflow");
    case ErrNo::OutOfMemory: return QStringLiteral("Out of memory");
    case ErrNo::SubscriptRange: return QStringLiteral("Subscript out of range");
    case ErrNo::DivisionByZero: return QStringLiteral("Division by zero");
    case ErrNo::TypeMismatch: return QStringLiteral("Type mismatch");
    case ErrNo::FileNotFound: return QStringLiteral("File not found");
    case ErrNo::FileAlreadyOpen: return QStringLiteral("File already open");
    case ErrNo::DeviceIO: return QStringLiteral("Device I/O error");
    case ErrNo::PermissionDenied: return QStringLiteral("Permission denied");
    case ErrNo::PathNotFound: return QStringLiteral("Path not found");
    case ErrNo::ObjectRequired: return QStringLiteral("Object required");
    case ErrNo::NoSuchProperty: return QStringLiteral("Object doesn't support this property or method");
    case ErrNo::DllLoad: return QStringLiteral("Error in loading DLL");
    case ErrNo::EntryPointNotFound: return QStringLiteral("Can't find DLL entry point");
    case ErrNo::CommPortOpen: return QStringLiteral("Port already open");
    default: return QStringLiteral("Application-defined or object-defined error");
    }
}
