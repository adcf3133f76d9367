#pragma once

// Prepares the process for a test run: a private settings folder
// (XDG_CONFIG_HOME in a temporary directory, so no test reads or writes the
// user's "Corvane.ini") and the C locale for the C library.
void prepareTestEnvironment();

// A QCoreApplication for a unit test that needs one (the program folder, a
// timer, queued calls) without windows; created once, on the first call.
void ensureCoreApplication();

// Deletes the objects whose deleteLater was called, as the event loop would
// on its next pass.
void runDeletions();
