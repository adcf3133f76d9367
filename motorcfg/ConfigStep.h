#pragma once

#include <QString>
#include <functional>

// One statement of a procedure that reports each failing statement and lets
// the user decide: a run-time error in statement gets the common error
// report under procName; OK goes on with the next statement (True), Cancel
// ends the procedure (False).
bool ConfigStep(const QString &procName, const std::function<void()> &statement);
