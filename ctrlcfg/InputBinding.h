#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>

// The digital inputs the input window configures: the drive's L5 to L9 and
// the extension board's E1 to E5, each with its function, a second function
// list, two values and the first three values of the position set it starts.
class InputBinding {
public:
    // The input's fields, in the order Apply writes them.
    enum Field { Function, SecondList, Value1, Value2, Fixed1, Fixed2, Fixed3 };
    static constexpr int Fields = 7;

    // The input any of whose own parameters (function, second list, value 1
    // or 2) is iCfgObj; none for any other object. The fixed values belong to
    // the position sets and do not pick an input.
    static std::optional<InputBinding> Of(int32_t iCfgObj);

    // Whether a field counts for the function code chosen: the function list
    // always, the others only for the functions that use them.
    static bool Enabled(Field field, int32_t functionCode);

    // The object index of each field.
    int16_t Object(Field field) const;
    // "Configure Digital Input L7", "Configure Digital Input E2 (Extension Board)".
    QString Caption() const;

    // The choice offered when no input is asked for (L5 to L9, then E1 to
    // E5), and the function parameter that entry n (1-based) opens.
    static QStringList ChoiceTexts();
    static int32_t ChoiceObject(int entry);

private:
    InputBinding(bool board, int m) : m_board(board), m_m(m) {}

    bool m_board;
    int m_m;   // the input's number within its group, 0 to 4
};
