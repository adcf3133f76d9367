#pragma once

#include "comm/CommIndicator.h"
#include "services/TextWindow.h"
#include "services/windows/MainFrame.h"

#include <QMainWindow>
#include <QStringList>
#include <QVector>

class Led;
class QAction;
class QLabel;
class QMdiArea;
class QMenu;
class QPushButton;
class QToolBar;

// The program's frame: menu bar, toolbar with the status area, and the
// area that holds every online, configuration and modeless window. It
// exists once; closing it ends the program.
class frmMain : public QMainWindow, public TextWindow, public CommIndicator, public MainFrame {
    Q_OBJECT
public:
    // Toolbar buttons by index (1 to 29, separators included).
    static constexpr int ToolbarButtonCount = 29;

    explicit frmMain(QWidget *parent = nullptr);
    ~frmMain() override;

    // The one main window; nullptr before it is created and after it is gone.
    static frmMain *instance();

    QMdiArea *mdiArea() const { return m_mdiArea; }

    // Shows toolbar buttons 5 to 22 pressed where their bit of gOpenWindows is set.
    void RefreshToolbar() override;

    // The toolbar button of index (1 to 29), nullptr outside; separators
    // are buttons without key.
    QAction *Button(int index) const;
    QAction *ButtonByKey(const QString &key) const;

    // Fills both motor-file menus with one item per motor file; an empty
    // list leaves the disabled placeholder item.
    void SetMotorFiles(const QStringList &names);

    // MainFrame
    QWidget *Window() override { return this; }
    QMdiArea *ChildArea() override { return m_mdiArea; }
    QMenu *Menu(const QString &name) override;
    QAction *MenuItem(const QString &name) override;
    QAction *ToolbarButton(const QString &key) override { return ButtonByKey(key); }
    void ShowOnlineWindow(const QString &name) override;

    // CommIndicator
    void SetCommLedColor(const QColor &color) override;
    QColor CommLedColor() const override;
    void SetCommLedVisible(bool visible) override;
    bool CommLedVisible() const override;
    void SetCommStateText(const QString &text) override;
    QString CommStateText() const override;
    void SetCaption() override;

    // Menu bar.
    QMenu *mnuFile = nullptr;
    QMenu *mnuFMotorFile = nullptr;
    QAction *mnuFLOpenDialog = nullptr;
    QVector<QAction *> mnuFLMotorFile;
    QAction *mnuFOpenApp = nullptr;
    QAction *mnuFOpen = nullptr;
    QAction *mnuFSaveAs = nullptr;
    QAction *mnuFPrint = nullptr;
    QAction *mnuFExit = nullptr;
    QMenu *mnuAction = nullptr;
    QAction *mnuAUpload = nullptr;
    QAction *mnuACancel = nullptr;
    QAction *mnuAReset = nullptr;
    QMenu *mnuOptions = nullptr;
    QAction *mnuOLanguage = nullptr;
    QAction *mnuOComm = nullptr;
    QAction *mnuOAdjAnaIn = nullptr;
    QAction *mnuOMaintMode = nullptr;
    QMenu *mnuWindow = nullptr;
    QAction *mnuWCascade = nullptr;
    QMenu *mnuWWindows = nullptr;
    QMenu *mnuHelp = nullptr;
    QAction *mnuHDriveInfo = nullptr;
    QAction *mnuHDispMsgs = nullptr;
    QAction *mnuHLinRotConvers = nullptr;
    QAction *mnuHAbout = nullptr;

    // The pop-up menus other windows show; they never appear in the menu bar.
    QMenu *mnuPDisplay = nullptr;
    QAction *mnuPDDisplayValue = nullptr;
    QAction *mnuPDRefVal = nullptr;
    QAction *mnuPDDispMsgs = nullptr;
    QAction *mnuPDDriveInfo = nullptr;
    QMenu *mnuPParList = nullptr;
    QAction *mnuPPUpdate = nullptr;
    QAction *mnuPPEdit = nullptr;
    QAction *mnuPPConfigure = nullptr;
    QMenu *mnuPRecorder = nullptr;
    QAction *mnuPRToggleViev = nullptr;
    QAction *mnuPRWriteFile = nullptr;
    QMenu *mnuPCtrlPos = nullptr;
    QAction *mnuPCPosRamps = nullptr;
    QAction *mnuPCPosP = nullptr;
    QMenu *mnuPCtrlMotor = nullptr;
    QAction *mnuPCMotParams = nullptr;
    QAction *mnuPCMotCatValues = nullptr;
    QMenu *mnuPCMotFiles = nullptr;
    QVector<QAction *> mnuPCMFile;
    QAction *mnuPCMotProt = nullptr;
    QAction *mnuPCMShowEnc = nullptr;

    QToolBar *tbrToolbar = nullptr;
    QPushButton *cmdMoFiles = nullptr;
    Led *ledCommState = nullptr;
    QLabel *lblCommState = nullptr;

protected:
    void SetCaptions() override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void BuildMenus();
    void BuildPopUps();
    void BuildToolbar();
    void NameMenus();
    void FillMotorFileMenu(QMenu *menu, QVector<QAction *> &items, const QStringList &names);
    void MDIForm_Load();

    QMdiArea *m_mdiArea = nullptr;
    QVector<QAction *> m_buttons;    // index 1 to 29; [0] unused
    bool m_motorFilesListed = false;
};
