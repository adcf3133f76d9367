/*
 * Builds the first Goto controlword from the move options and derives the follow-up word without
 * the new-set-point bit.
 */
#include "remote/ProfilePosition.h"

namespace ProfilePosition {

int16_t BuildControlWord(bool relative, bool immediately)
{
    int16_t word = EnableOperation | NewSetPoint;
    if (relative)
        word |= Relative;
    if (immediately)
        word |= ChangeImmediately;
    return word;
}

int16_t SetPointCleared(int16_t controlword)
{
    return static_cast<int16_t>(controlword & ~NewSetPoint);
}

} // namespace ProfilePosition
