#pragma once

// The question the motor windows ask before they write the motor data,
// some of which the drive takes only while OFF: none while the drive is
// OFF. Its OK writes them into a running drive, so Cancel is its default.
namespace OffStateQuestion {

// The drive is OFF, or the user answered OK.
bool Passed();

} // namespace OffStateQuestion
