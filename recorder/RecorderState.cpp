/*
 * Sends the five recorder settings to the drive, one write each in a fixed order, and reports
 * whether every write was taken.
 */
#include "recorder/RecorderState.h"

#include "comm/DriveObject.h"

#include <utility>

bool WriteRecSettings(const RecorderState &state, const RecorderWriter &write)
{
    const std::pair<int16_t, int16_t> settings[] = {
        {DriveObject::RecorderControlWord, state.iCtrlWord},
        {DriveObject::RecorderTriggerLevel, state.iTrigValue},
        {DriveObject::RecorderSource1, state.iSource1},
        {DriveObject::RecorderSource2, state.iSource2},
        {DriveObject::RecorderPretrigger, state.iPretrigger},
    };
    bool allTaken = true;
    for (const auto &[object, value] : settings)
        allTaken = write(object, value) && allTaken;
    return allTaken;
}
