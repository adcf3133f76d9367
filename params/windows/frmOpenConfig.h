#pragma once

#include "services/windows/ChildWindow.h"

class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;

// The configuration chooser: the titles of all configuration windows in
// registry order; the chosen one opens with DoConfig(-1), so it offers its
// own choice of groups or parameters. It stays open beside what it opened.
class frmOpenConfig : public ChildWindow {
    Q_OBJECT
public:
    // The one chooser, loaded hidden on the first call (start-up loads it).
    static frmOpenConfig *instance();

    // Rebuilds the list from gConfigWindows (loading each window hidden for
    // its title); errors are ignored, a window without a title gives no entry.
    void FillList();
    // The chooser shows no drive values.
    void UpdateForm() {}
    void ShowForm();
    void HideForm();
    void Unload() override;

    QGroupBox *Frame1 = nullptr;
    QListWidget *lstCaptions = nullptr;
    // The hint: what the user typed or chose in a configuration window and
    // has not applied stays as typed; everything else follows the drive.
    QLabel *Label1 = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;
    QPushButton *cmdRWW = nullptr;

protected:
    explicit frmOpenConfig(QWidget *parent = nullptr);
    friend class ChildWindow;

    void Form_Load() override;
    void SetCaptions() override;
    void closeEvent(QCloseEvent *event) override;

private:
    void cmdOK_Click();
    void cmdRWW_Click();

    bool m_unloading = false;
};
