// A target the remote screen's own write left in doubt, against the virtual
// drive at its line time: the drive may hold the value written or the one
// before, so the target shows "not read", whichever base the user chose
// while the write waited, and nothing is written from it.
#include "BusyLineFixture.h"

#include "services/modVBLM_RTR.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

using namespace busyline;

// Polls with a pause between cycles, so that they go on once the write's
// last attempt has timed out.
class RemoteFields : public BusyLine {
protected:
    RemoteFields() { pollIntervalMs = 50; }
};

TEST_F(RemoteFields, ATargetWriteLeftInDoubtShowsNotReadInEitherBase)
{
    const struct {
        const char *name;
        bool switchBase;  // to hexadecimal while the write waits
    } rows[] = {
        {"base kept", false},
        {"base switched meanwhile", true},
    };
    RemoteScreen *velocity = nullptr;
    ASSERT_NO_FATAL_FAILURE(showVelocity(velocity));
    auto *target = velocity->findChild<QLineEdit *>(QStringLiteral("txtTargetVelo"));
    ASSERT_NE(target, nullptr);
    ASSERT_NO_FATAL_FAILURE(addFault(QStringLiteral("drop obj=0x6042.0 blk=0x02")));
    prompt->answerFurtherMsgBoxes(Mb::OK);
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        target->setText(QStringLiteral("-100"));
        const qsizetype at = mark();
        ASSERT_TRUE(whenSeen([velocity] { button(velocity, "cmdWriteTargetVelo")->click(); }, at,
                             [](const Frame &f) { return f.request && f.object == 0x6042 && !f.data.isEmpty(); },
                             [velocity, &row] {
                                 if (row.switchBase)
                                     velocity->optHexDec[0]->click();
                             }));
        ASSERT_NO_FATAL_FAILURE(settle());
        ASSERT_EQ(velocity->Decimal(), !row.switchBase);
        EXPECT_EQ(target->text(), modVBLM_RTR::GetText(TextId::NotRead));
        EXPECT_EQ(told().last(), QStringLiteral("Failed to write Object 6042h to FF9Ch\r\nThe drive did not answer."));
        // Nothing is written from it.
        const qsizetype written = mark();
        button(velocity, "cmdWriteTargetVelo")->click();
        ASSERT_NO_FATAL_FAILURE(settle());
        EXPECT_TRUE(writesSince(written).isEmpty()) << writesSince(written).join(QLatin1Char(' ')).toStdString();
    }
}

} // namespace
