// Real numbers as the user types them into the configuration and recorder
// boxes.
#include "comm/TypedNumber.h"
#include "platform/RuntimeError.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

// One row: the default locale to use, the typed text, the expected ErrNo (0 when a value is read)
// and that value.
struct SingleCase {
    QLocale::Language language;
    const char *text;
    int error;  // 0: the value is read
    float value;
};

TEST(TypedNumber, SingleReadsTheUsersFormatAndRefusesWhatIsNoFiniteNumber)
{
    const SingleCase cases[] = {
        {QLocale::English, "  1.5 ", 0, 1.5f},
        {QLocale::English, "-3e2", 0, -300.0f},
        {QLocale::German, "1,5", 0, 1.5f},
        // A group separator is refused: no 15 from a mistyped decimal point.
        {QLocale::German, "1.5", ErrNo::TypeMismatch, 0},
        {QLocale::English, "1,500", ErrNo::TypeMismatch, 0},
        {QLocale::English, "", ErrNo::TypeMismatch, 0},
        {QLocale::English, "abc", ErrNo::TypeMismatch, 0},
        {QLocale::English, "nan", ErrNo::TypeMismatch, 0},
        {QLocale::English, "inf", ErrNo::Overflow, 0},
        {QLocale::English, "1e39", ErrNo::Overflow, 0},
    };
    // Single reads with the default locale, as German "1,5" shows. That default is saved here and
    // restored at the end, so later tests keep the one they had.
    const QLocale before;
    for (const SingleCase &c : cases) {
        SCOPED_TRACE(c.text);
        QLocale::setDefault(QLocale(c.language));
        if (c.error == 0) {
            EXPECT_FLOAT_EQ(TypedNumber::Single(QString::fromLatin1(c.text)), c.value);
            continue;
        }
        // Text that is no number, including "nan", gives TypeMismatch. "inf" and values beyond
        // float range give Overflow.
        try {
            TypedNumber::Single(QString::fromLatin1(c.text));
            ADD_FAILURE() << "read as a number";
        } catch (const RuntimeError &e) {
            EXPECT_EQ(e.number(), c.error);
        }
    }
    QLocale::setDefault(before);
}

} // namespace
