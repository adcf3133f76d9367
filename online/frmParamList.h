#pragma once

#include "online/LiveValues.h"
#include "online/OnlineWindow.h"

#include <QHash>
#include <QString>
#include <cstdint>

class QComboBox;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

// The parameter list: number, description and current value of the loaded
// set's parameters, one group at a time, with the edit, configure, update
// and reset-to-default commands. It polls nothing: its Value column follows
// the values the router stores anyway. Outside maintenance mode it lists only
// the parameters the user may edit.
class frmParamList : public OnlineWindow, public ParamListRows {
    Q_OBJECT
public:
    explicit frmParamList(QWidget *parent = nullptr);

    // Rebuilds the rows for the group shown.
    void FillParamList();
    // The Value cell of the row of object iObject, while shown or refilling;
    // a parameter that is not listed changes nothing.
    void UpdateListItem(int16_t iObject) override;
    // The generic edit dialog, the configuration window, or a fresh read of
    // the selected row's parameter; each reports its own errors.
    void EditListParam();
    void ConfigListParam();
    void UpdateListParam();
    // Rebuilds the group list and selects the group at the position shown
    // before ("All Parameters" when that position is gone), while shown or
    // refilling.
    void FillCombo();

    QComboBox *cboGroups = nullptr;
    QPushButton *cmdAll = nullptr;
    QTreeWidget *lvwParams = nullptr;
    QWidget *picButtons = nullptr;
    QPushButton *cmdUpdate = nullptr;
    QPushButton *cmdDefault = nullptr;
    QPushButton *cmdConfig = nullptr;
    QPushButton *cmdEdit = nullptr;

protected:
    // The saved or default place and size, grown to what the texts need.
    void Form_Load() override;
    void SetCaptions() override;
    void ReapplyValues() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Refilled from what the set holds, also while an upload suspends the
    // windows' updates, widened as far as the main window's child area
    // allows for the columns to show their texts whole, and moved into that
    // area as far as needed, so that the whole list with its buttons is seen.
    void ShowContents() override;

private:
    void cboGroups_Click();
    void cmdUpdate_Click();
    void SetToDefault();
    // The object index of the selected row; none selected is a run-time error.
    int16_t SelectedObject() const;
    // Grows the window, never shrinks it, until the three columns fit
    // whole beside each other, at most to the main window's child area.
    void WidenToColumns();

    int16_t m_first = 0;
    int16_t m_last = 999;
    QHash<QString, QTreeWidgetItem *> m_rows;
};
