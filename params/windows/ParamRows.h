#pragma once

#include "params/windows/clsApplyObj.h"
#include "params/windows/modWinUtil.h"

#include <QObject>
#include <QVector>
#include <cstdint>

class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QWidget;

// The bound controls of a configuration window as control arrays: value
// rows (the parameter's description, its value box, its unit) and function
// lists, each in a frame that SetUpLists captions with the parameter's
// description. A value box selects its whole text when it gets the focus;
// where the window asks for it, a number typed into it is brought into its
// parameter's limits when it loses the focus, while a text that is no number
// stays as typed for Apply to report.
class ParamRows : public QObject {
    Q_OBJECT
public:
    enum class OnLeave { Keep, Clip };
    explicit ParamRows(OnLeave onLeave, QObject *parent = nullptr);

    // Adds the next value row as row `row` of grid: description in column 0
    // (it takes the spare width), box in column 1, unit in column 2.
    QLineEdit *AddValueRow(QGridLayout *grid, int row, QWidget *owner);
    // Adds the next function list in a frame of its own, for the caller to
    // place.
    QGroupBox *AddList(QWidget *owner);
    // A box of the window outside the rows that selects its whole text on
    // the focus like theirs.
    void SelectOnFocus(QLineEdit *box);

    QVector<QLabel *> lblParamName;
    QVector<QLineEdit *> txtValue;
    QVector<QLabel *> lblUnit;
    QVector<QGroupBox *> fraList;
    QVector<QComboBox *> cmbFunction;

    // List i holds its parameter's entries, each with its value. A list
    // left empty by a failed fill, or holding only a text of the window,
    // stands for no value: Apply would write 0 for it, so the windows
    // disable it.
    bool ListFilled(int i) const;

    // Adds the lists, then the value rows, in their order to an apply list;
    // a disabled one adds nothing. False when the user stopped the apply at
    // a value that could not be taken.
    bool Gather(ApplyList &list) const;

    // The value rows and lists bound to the parameter of object index
    // iObjIdx follow what the set holds of it (modParamSet::FollowParamValue).
    void FollowParamValue(int16_t iObjIdx) const;

    // The arrays as the framework's fillers take them.
    modWinUtil::ValueRows Values() const;
    modWinUtil::ListRows Lists() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void LostFocus(QLineEdit *box);

    OnLeave m_onLeave;
    QVector<QLineEdit *> m_otherBoxes;
};
