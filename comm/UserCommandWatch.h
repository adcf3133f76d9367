#pragma once

#include "comm/modCANobjects.h"

#include <cstdint>

// Whether the user gave a command (Stop, Shut Down, Quit Error, Set Mode)
// since the watch began. An action of several requests (an Apply's passes,
// a download, a screen's Set Values, a recorder start) watches from its
// start and asks nothing more once a command was given: nothing the user
// asked for before his command is written after it.
class UserCommandWatch {
public:
    UserCommandWatch() : m_begun(modCANobjects::UserCommands()) {}

    bool CommandGiven() const { return modCANobjects::UserCommands() != m_begun; }
    // The commands given before the watch began: its writes are asked then
    // (Caller::AskedBy).
    uint32_t Begun() const { return m_begun; }

private:
    uint32_t m_begun;
};
