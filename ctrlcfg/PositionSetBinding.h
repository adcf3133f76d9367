#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

// The drive's twenty position sets: set k (0 to 19, shown as k + 1) holds
// five consecutive parameters from P(700 + 5k); the position-set window
// edits the first three of them, and the digital inputs' fixed values are
// the same three of the set their input starts.
namespace PositionSetBinding {

inline constexpr int Sets = 20;
inline constexpr int RowsShown = 3;

// The set of a parameter the window takes: any of P700 to P797. P798 and
// P799, the last two of set 20, are no row of the window.
std::optional<int> SetOf(int32_t iCfgObj);

// The object index of row 0 to 4 of set k.
int16_t RowObject(int k, int row);

// "Configure Position Set " and the set's number.
QString Caption(int k);

// The choice offered when no set is asked for: one entry per set, in order;
// entry n (1-based) opens the first parameter of set n.
QStringList ChoiceTexts();
int32_t ChoiceObject(int entry);

} // namespace PositionSetBinding
