/*
 * A settings window for the serial connection: COM port, baud rate and the drive's node address.
 * ShowDialog keeps one window in loaded and shows it, and Form_Load fills the fields from
 * gCommPort, gBaudrate and gNodeAdr. Apply stops the link unless a request is pending, checks the
 * fields, stores port and rate in the globals, hides the window and connects to the typed node,
 * restoring the online windows when none is visible. OK applies and then unloads, Apply only
 * applies, and Cancel unloads without storing anything.
 */
#include "comm/windows/frmCommSettings.h"

#include "comm/clsRS232.h"
#include "comm/DriveConnection.h"
#include "comm/modParamSet.h"
#include "comm/TypedNumber.h"
#include "online/modWinUtil.h"
#include "params/windows/modWinUtil.h"
#include "platform/RuntimeError.h"
#include "services/globals.h"
#include "services/modDUtil.h"
#include "services/modVBLM_RTR.h"
#include "services/PromptService.h"
#include "services/windows/frmUC.h"
#include "services/windows/MainFrame.h"
#include "services/windows/OkCancelButtons.h"
#include "services/windows/WindowHelpers.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <optional>

namespace {

// The one window ShowDialog shows; the QPointer turns null once that window is destroyed, and a
// new one is then loaded.
QPointer<frmCommSettings> loaded;

const QString CrLf = QStringLiteral("\r\n");

// The drive's address byte carries nodes 1 to 127 (bit 7 marks the master).
constexpr int32_t FirstNode = 1;
constexpr int32_t LastNode = 127;

} // namespace

frmCommSettings::frmCommSettings(QWidget *parent) : ChildWindow(parent)
{
    setObjectName(QStringLiteral("frmCommSettings"));
    Label1 = new QLabel(this);
    txtPort = new QLineEdit(this);
    Label2 = new QLabel(this);
    cmbBaudrate = new QComboBox(this);
    Label4 = new QLabel(this);
    cmbAddress = new QComboBox(this);
    // Editable so that any address can be typed; NoInsert keeps typed text out of the list.
    cmbAddress->setEditable(true);
    cmbAddress->setInsertPolicy(QComboBox::NoInsert);
    cmdSearch = new QPushButton(this);
    cmdOK = new QPushButton(this);
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(this);
    cmdApply = new QPushButton(this);

    auto *fields = new QGridLayout;
    fields->addWidget(Label1, 0, 0);
    fields->addWidget(txtPort, 0, 1);
    fields->addWidget(Label2, 1, 0);
    fields->addWidget(cmbBaudrate, 1, 1);
    fields->addWidget(cmdSearch, 1, 2);
    fields->addWidget(Label4, 2, 0);
    fields->addWidget(cmbAddress, 2, 1);
    fields->setColumnStretch(1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    buttons->addWidget(cmdApply);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addSpacing(8);
    layout->addLayout(buttons);

    // The filter selects the port text whenever the field gets the focus (see eventFilter).
    txtPort->installEventFilter(this);
    connect(cmdApply, &QPushButton::clicked, this, &frmCommSettings::cmdApply_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmCommSettings::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmCommSettings::cmdCancel_Click);
    connect(cmdSearch, &QPushButton::clicked, this, &frmCommSettings::cmdSearch_Click);
}

frmCommSettings *frmCommSettings::ShowDialog()
{
    // A window that was unloaded but not yet destroyed is not shown again; a fresh one is loaded
    // instead.
    if (loaded.isNull() || loaded->IsUnloaded())
        loaded = ChildWindow::Load<frmCommSettings>();
    loaded->Show();
    return loaded.data();
}

void frmCommSettings::Form_Load()
{
    // Every step runs; the first error is reported at the end.
    std::optional<RuntimeError> failure;
    // Each step catches its own failure, so later steps still run; a failure that is not a
    // RuntimeError is kept as an invalid-call error.
    const auto step = [&failure](const std::function<void()> &run) {
        try {
            run();
        } catch (const RuntimeError &e) {
            if (!failure)
                failure = e;
        } catch (...) {
            if (!failure)
                failure = RuntimeError(ErrNo::InvalidCall, platformErrorText(ErrNo::InvalidCall));
        }
    };
    step([this] { SetCaptions(); });
    step([this] {
        cmbBaudrate->clear();
        // Codes 0 to 4 give 2400 to 38400, so each rate's list index equals its code; Apply reads
        // the code back from the index.
        for (int16_t code = 0; code <= 4; ++code)
            cmbBaudrate->addItem(QString::number(modParamSet::CodeToBaud(code)));
        // A stored rate that the drive does not know selects 2400 (code 0).
        cmbBaudrate->setCurrentIndex(modParamSet::BaudToCode(gBaudrate));
    });
    step([] {
        // A stored port outside the range is replaced by the first port, which the next step then
        // shows.
        if (gCommPort < FirstPort || gCommPort > LastPort)
            gCommPort = FirstPort;
    });
    step([this] {
        txtPort->setText(QString::number(gCommPort));
        cmbAddress->setEditText(QString::number(gNodeAdr));
    });
    // Sized and centred once the lists are filled, so the rates fit.
    step([this] {
        FitToContents();
        CenterInMainWindow();
    });
    if (failure)
        modDUtil::ShowError(QStringLiteral("Form_Load"), failure->number(), failure->text());
}

void frmCommSettings::SetCaptions()
{
    setWindowTitle(modVBLM_RTR::GetText(TextId::CommunicationSettings));
    Label1->setText(modVBLM_RTR::GetText(TextId::COMPortColon));
    Label2->setText(modVBLM_RTR::GetText(TextId::Baudrate));
    Label4->setText(modVBLM_RTR::GetText(TextId::SlaveAddressColon));
    cmdSearch->setText(modVBLM_RTR::GetText(TextId::SearchDrive));
    cmdOK->setText(modVBLM_RTR::GetText(TextId::OK));
    cmdCancel->setText(modVBLM_RTR::GetText(TextId::Cancel));
    cmdApply->setText(modVBLM_RTR::GetText(TextId::ApplyKey));
}

void frmCommSettings::keyPressEvent(QKeyEvent *event)
{
    // When ClickOkCancelByKey does not act on the key, the base window handles it as usual.
    if (!ClickOkCancelByKey(*event, cmdOK, cmdCancel))
        ChildWindow::keyPressEvent(event);
}

bool frmCommSettings::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtPort && event->type() == QEvent::FocusIn) {
        // Selecting at once would be undone by the click that gave the focus.
        QTimer::singleShot(0, txtPort, [this] { modDUtil::SelectAllTextSafe(txtPort); });
    }
    // The event is passed on in every case, so the field still receives its focus.
    return ChildWindow::eventFilter(watched, event);
}

bool frmCommSettings::Apply()
{
    try {
        clsRS232 &comm = CommObject();
        // The connection is not changed while a request is pending; the user must stop the
        // communication first.
        if (comm.CommPending()) {
            Prompt::MsgBox(modVBLM_RTR::GetText(TextId::CommunicationPending) + CrLf + modVBLM_RTR::GetText(TextId::PleaseStopCommunicationBeforeChangingConnection), Mb::OKOnly);
            return false;
        }
        comm.RunComm(false);
        // A File > Exit taken up while the link stopped ends the program:
        // there is no drive left to connect to.
        if (gTerminating)
            return false;
    } catch (...) {
        modDUtil::ShowError(QStringLiteral("Apply"));
        return false;
    }
    // When the busy scope refuses, no field is checked and nothing is changed.
    modWinUtil::BusyScope busy(modWinUtil::BusyScope::Apply);
    if (busy.Refused())
        return false;
    try {
        QWidget *wrongField = nullptr;
        QString fieldName;
        // The port is rounded half to even, so 2.5 gives port 2 and 3.5 gives port 4.
        const double port = modDUtil::RoundHalfEven(TypedNumber::Leading(txtPort->text()));
        // node is empty when the text gives no whole number, and it then counts as a wrong
        // address.
        const std::optional<double> node = TypedNumber::Whole(cmbAddress->currentText());
        // The fields are checked in order: port, then address, then rate, and the first wrong one
        // gets the focus and is named. The port is stored before the address is checked, so it
        // stays changed even when a later field is wrong.
        if (port < FirstPort || port > LastPort) {
            wrongField = txtPort;
            fieldName = modVBLM_RTR::GetText(TextId::COMPort);
        } else {
            gCommPort = static_cast<int32_t>(port);
            if (!node || *node < FirstNode || *node > LastNode) {
                wrongField = cmbAddress;
                fieldName = modVBLM_RTR::GetText(TextId::SlaveAddress);
            } else {
                try {
                    // A code that CodeToBaud cannot turn into a rate marks the rate field as
                    // wrong.
                    gBaudrate = modParamSet::CodeToBaud(static_cast<int16_t>(cmbBaudrate->currentIndex()));
                } catch (...) {
                    wrongField = cmbBaudrate;
                    fieldName = modVBLM_RTR::GetText(TextId::BaudRate);
                }
            }
        }
        if (wrongField != nullptr) {
            wrongField->setFocus();
            Prompt::MsgBox(modVBLM_RTR::GetText(TextId::WrongValueOf) + fieldName + QStringLiteral("'!"), Mb::OKOnly);
            return false;
        }
        // The window is hidden before the connection to the node is made.
        Hide();
        DriveConnection *connection = DriveConnection::instance();
        // node holds a value here because the checks above passed; the online windows are restored
        // only when the connection succeeded and none of them is visible.
        if (connection != nullptr && connection->ConnectToNode(static_cast<int32_t>(*node), true)
            && modWinUtil::NoOnlineWindowVisible())
            connection->RestoreOnlineWindows();
        return true;
    } catch (...) {
        modDUtil::ShowError(QStringLiteral("Apply"));
        return false;
    }
}

void frmCommSettings::cmdApply_Click()
{
    Apply();
}

void frmCommSettings::cmdOK_Click()
{
    // self turns null if this window was destroyed during Apply, and Unload is then skipped.
    QPointer<frmCommSettings> self(this);
    if (Apply() && self)
        Unload();
}

void frmCommSettings::cmdCancel_Click()
{
    Unload();
}

void frmCommSettings::cmdSearch_Click()
{
    try {
        // The search button only shows the frmUC notice, parented to the main frame's window when
        // there is one; no drive is searched here.
        frmUC notice(MainFrame::instance() ? MainFrame::instance()->Window() : nullptr);
        PromptService::instance().ExecDialog(notice);
    } catch (...) {
        modDUtil::ShowError(QStringLiteral("cmdSearch_Click"));
    }
}
