/*
 * Checks Gather, which checks the recorder window's entries and copies them into a RecorderState.
 * On success it returns an empty optional. On failure it returns a Refusal naming the field, a
 * message and a title. Gathering sets the control word from the time base and the edge and channel
 * choices, the pretrigger, and both sources. It also converts the typed trigger level into the raw
 * units of the trigger channel's source. ChosenFallingEdge recovers the edge as the user chose it
 * from a gathered state.
 */
#include "RecorderFixture.h"

#include "recorder/RecorderSettings.h"

namespace {

using namespace RecorderSettings;

class RecorderGathering : public RecorderFixture {
protected:
    // Builds entries with a pretrigger of 10 and a rising edge on channel 1. The level is given as
    // typed text.
    static Entries entries(int16_t source1, int16_t source2, const char *level)
    {
        Entries e;
        e.pretrigger = 10;
        e.source1 = source1;
        e.source2 = source2;
        e.triggerLevel = QString::fromUtf8(level);
        return e;
    }
};

TEST_F(RecorderGathering, ControlWordSourcesAndRawLevel)
{
    RecorderState state;
    state.iTimeBase = 7;
    Entries e = entries(2, 19, "90");
    e.fallingEdge = true;
    e.triggerOnChannel2 = true;
    ASSERT_FALSE(Gather(e, state));
    // The time base 7 stays in the low bits, and the falling edge and channel-2 choices add 0x300
    // on top.
    EXPECT_EQ(state.iCtrlWord, 0x307);
    EXPECT_EQ(state.iPretrigger, 10);
    EXPECT_EQ(state.iSource1, 2);
    EXPECT_EQ(state.iSource2, 19);
    // 90 degrees on channel 2's source.
    EXPECT_EQ(state.iTrigValue, 16384);

    // Channel 1 in rpm, rising; empty source lists switch the channels off.
    ASSERT_FALSE(Gather(entries(2, -1, "250"), state));
    EXPECT_EQ(state.iCtrlWord, 7);
    EXPECT_EQ(state.iSource2, 0);
    // 250 rpm becomes raw 1000, the inverse of the source-2 scaling in the conversion tables.
    EXPECT_EQ(state.iTrigValue, 1000);
    // A source of -1 means nothing is selected in the list, and it is stored as 0, which is off.
    ASSERT_FALSE(Gather(entries(-1, -1, "250"), state));
    EXPECT_EQ(state.iSource1, 0);

    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    ASSERT_FALSE(Gather(entries(0, 0, "-12,3"), state));
    // With a German locale, the comma is the decimal separator. The level of source 0 is rounded
    // down, so -12.3 becomes -13.
    EXPECT_EQ(state.iTrigValue, -13);
}

TEST_F(RecorderGathering, AnalogInputEdgeIsInvertedForTheDriveAndShownAsChosen)
{
    // Raw analog input runs against its volts: "rise" reaches the drive as
    // the falling-edge bit, and is shown as "rise" again.
    setParam(306, 100);
    setParam(307, 900);
    for (const bool channel2 : {false, true}) {
        RecorderState state;
        Entries e = channel2 ? entries(3, 1, "5") : entries(1, 3, "5");
        e.triggerOnChannel2 = channel2;
        ASSERT_FALSE(Gather(e, state));
        EXPECT_EQ(state.iCtrlWord & FallingEdgeBit, FallingEdgeBit);
        EXPECT_EQ(state.iTrigValue, 500);
        // The stored bit is inverted, but ChosenFallingEdge undoes the inversion and reports the
        // rising edge that was chosen.
        EXPECT_FALSE(ChosenFallingEdge(state.iCtrlWord, state.iSource1, state.iSource2));
        // The edge of the other channel's source is not inverted.
        e.triggerOnChannel2 = !channel2;
        ASSERT_FALSE(Gather(e, state));
        EXPECT_EQ(state.iCtrlWord & FallingEdgeBit, 0);
        EXPECT_FALSE(ChosenFallingEdge(state.iCtrlWord, state.iSource1, state.iSource2));
    }
}

TEST_F(RecorderGathering, WrongEntriesAreRefusedWithTheirWarning)
{
    setParam(306, 100);
    setParam(307, 900);
    struct Case {
        int32_t pretrigger;
        int16_t source1;
        const char *level;
        Field field;
        const char *message;
        const char *title;
    };
    // Each row gives the entries and the refusal expected for them. The pretrigger must lie in
    // 0..99. An empty or non-numeric level is a format error. The last two levels parse but cannot
    // be converted: 10000 rpm is beyond 16 bits, and source 11 needs a voltage reference.
    const Case cases[] = {
        {100, 2, "0", Field::Pretrigger, "Pretrigger 100 out of bounds (0..99)", "Reading Number"},
        {65535, 2, "0", Field::Pretrigger, "Pretrigger 65535 out of bounds (0..99)", "Reading Number"},
        {99, 2, "fast", Field::TriggerLevel, "Wrong Format of Triggervalue fast", "Reading Value"},
        {99, 2, "", Field::TriggerLevel, "Wrong Format of Triggervalue ", "Reading Value"},
        // Levels that exist as numbers but not in the source's raw units.
        {99, 2, "10000", Field::TriggerLevel,
         "The trigger level 10000 can not be converted into the units of the trigger channel's source: it lies "
         "outside the range of the source.",
         "Reading Value"},
        {99, 11, "300", Field::TriggerLevel,
         "The trigger level 300 can not be converted into the units of the trigger channel's source: the drive's "
         "voltage reference (object 0x2407, sub-index 21) has not been read yet. Read it once in the window Read, "
         "Write or Watch Parameter or Object.",
         "Reading Value"},
    };
    for (const Case &c : cases) {
        RecorderState state;
        state.iTrigValue = 77;
        Entries e = entries(c.source1, 0, c.level);
        e.pretrigger = c.pretrigger;
        const std::optional<Refusal> refusal = Gather(e, state);
        ASSERT_TRUE(refusal) << c.message;
        EXPECT_EQ(refusal->field, c.field);
        EXPECT_EQ(refusal->message, QString::fromUtf8(c.message));
        EXPECT_EQ(refusal->title, QString::fromUtf8(c.title));
        // Nothing of a refused level is kept; what came before it is.
        EXPECT_EQ(state.iTrigValue, 77);
        // The pretrigger is checked before the sources are stored, so a pretrigger refusal leaves
        // source 1 at its initial 0. A level refusal comes after source 1 is kept.
        EXPECT_EQ(state.iSource1, c.field == Field::Pretrigger ? 0 : c.source1);
    }

    // A current source with a current scaling of 0, with and without the
    // voltage reference.
    RecorderState state;
    // With P321 at 0, a current source is refused. Source 11, a voltage, only needs the reference
    // of 400 and still converts 100 V to raw 4729.
    setParam(321, 0);
    gP1031Values[21] = 400;
    const std::optional<Refusal> current = Gather(entries(7, 0, "1"), state);
    ASSERT_TRUE(current);
    EXPECT_TRUE(current->message.endsWith(QStringLiteral(": the current scaling P321 is 0.")));
    ASSERT_FALSE(Gather(entries(11, 0, "100"), state));
    EXPECT_EQ(state.iTrigValue, 4729);
}

} // namespace
