#pragma once

class WritePasses;

// The question the motor windows ask before they write the motor data,
// some of which the drive takes only while OFF: none while the drive is
// OFF. Its OK writes them into a running drive, so Cancel is its default.
namespace OffStateQuestion {

// The drive is OFF, or the user answered OK. Not asked once passes were
// ended during the OFF test's pause (Ended): their writes go out no more,
// and the apply tells what ended them.
bool Passed(const WritePasses &passes);

// Actions > Cancel, the link's stop or the user's command ended passes:
// nothing is to be asked for their writes any more.
bool Ended(const WritePasses &passes);

} // namespace OffStateQuestion
