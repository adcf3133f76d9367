#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

// The outputs the output window configures, each a function parameter and a
// value parameter: the analog output (P55, P56), the relay (P57, P58) and
// the extension board's outputs O1 to O3 (P550 to P552, P570 to P572).
namespace OutputBinding {

struct Output {
    int16_t functionObj = 0;
    int16_t valueObj = 0;
    int32_t captionText = 0;
    // The extension-board output's number, appended to its caption; 0 for
    // the drive's own outputs.
    int number = 0;

    QString Caption() const;
};

// The output either of whose parameters is iCfgObj; none for any other.
std::optional<Output> Of(int32_t iCfgObj);

// The choice offered when no output is asked for, and the function
// parameter that entry n (1-based) opens.
QStringList ChoiceTexts();
int32_t ChoiceObject(int entry);

} // namespace OutputBinding
