#include "ctrlcfg/windows/frmAdjustAnaIn.h"

#include "comm/clsRS232.h"
#include "comm/DriveObject.h"
#include "comm/ValueRouter.h"
#include "comm/WritePasses.h"
#include "ctrlcfg/AdcAdjustment.h"
#include "params/clsParamSet.h"
#include "params/clsParamTag.h"
#include "params/modParamSet.h"
#include "params/windows/ParamControls.h"
#include "services/globals.h"
#include "services/modDUtil.h"
#include "services/modVBLM_RTR.h"
#include "services/PromptService.h"
#include "services/windows/OkCancelButtons.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Marks a sequence of the dialog as running for its scope.
class BusyMark {
public:
    explicit BusyMark(bool &busy) : m_busy(busy) { m_busy = true; }
    ~BusyMark() { m_busy = false; }
    BusyMark(const BusyMark &) = delete;
    BusyMark &operator=(const BusyMark &) = delete;

private:
    bool &m_busy;
};

// A value the dialog fills into its box: the number, or "not read" for none.
void showValue(QLineEdit *box, std::optional<int32_t> value)
{
    if (value)
        modParamSet::ShowFilled(box, QString::number(*value));
    else
        modParamSet::ShowNotRead(box);
}

// A value the user puts back with a button: the user's, as if typed.
void putBack(QLineEdit *box, std::optional<int32_t> value)
{
    if (!value) {
        modParamSet::ShowNotRead(box);
        return;
    }
    box->setPlaceholderText(QString());
    box->setText(QString::number(*value));
}

// Reads one adjustment value into its box. An answer without data bytes
// gives none: the box shows "not read" (Set Values then writes nothing from
// it), and the read counts as failed. A read that failed leaves the box.
bool readInto(int16_t object, QLineEdit *box, std::optional<int32_t> &kept)
{
    int32_t value = 0;
    int16_t length = 0;
    if (!CommObject().ReadValue(object, 0, value, length, true))
        return false;
    kept = length > 0 ? std::optional<int32_t>(value) : std::nullopt;
    showValue(box, kept);
    return kept.has_value();
}

// unanswered: the write went out and no answer surely its own came; the
// drive may have carried it out.
void tell(int32_t textId, bool unanswered = false)
{
    QString text = modVBLM_RTR::GetText(textId);
    if (unanswered)
        text += QStringLiteral("\r\n") + modVBLM_RTR::GetText(TextId::TheDriveDidNotAnswer);
    Prompt::MsgBox(text, Mb::OKOnly);
}

} // namespace

frmAdjustAnaIn::frmAdjustAnaIn(QWidget *parent) : ChildWindow(parent)
{
    setObjectName(QStringLiteral("frmAdjustAnaIn"));
    txtAdc0V = new QLineEdit(this);
    txtAdc10V = new QLineEdit(this);
    lblLabel = {new QLabel(this), new QLabel(this)};
    cmdInitial = new QPushButton(this);
    cmdDefault = new QPushButton(this);
    cmdSetValues = new QPushButton(this);
    cmdCancel = new QPushButton(this);
    for (QLineEdit *box : {txtAdc0V, txtAdc10V}) {
        box->setAlignment(Qt::AlignRight);
        box->setMaximumWidth(100);
    }

    auto *values = new QGridLayout;
    values->addWidget(lblLabel[0], 0, 0);
    values->addWidget(txtAdc0V, 0, 1);
    values->addWidget(lblLabel[1], 1, 0);
    values->addWidget(txtAdc10V, 1, 1);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(cmdSetValues);
    buttons->addWidget(cmdInitial);
    buttons->addWidget(cmdDefault);
    buttons->addStretch();
    buttons->addWidget(cmdCancel);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(values);
    layout->addSpacing(12);
    layout->addLayout(buttons);

    connect(cmdInitial, &QPushButton::clicked, this, [this] { cmdInitial_Click(); });
    connect(cmdDefault, &QPushButton::clicked, this, [this] { cmdDefault_Click(); });
    connect(cmdSetValues, &QPushButton::clicked, this, [this] { SetValues(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { Unload(); });
    CancelByEsc(*this, cmdCancel);
}

void frmAdjustAnaIn::Form_Load()
{
    SetCaptions();
    FitToContents();
    CenterInMainWindow();
}

void frmAdjustAnaIn::SetCaptions()
{
    setWindowTitle(modVBLM_RTR::GetText(TextId::AdjustAnalogInput));
    cmdInitial->setText(modVBLM_RTR::GetText(TextId::InitialValues));
    cmdDefault->setText(modVBLM_RTR::GetText(TextId::DefaultValuesKey));
    cmdCancel->setText(modVBLM_RTR::GetText(TextId::Close));
    cmdSetValues->setText(modVBLM_RTR::GetText(TextId::SetValuesKey));
    lblLabel[1]->setText(modVBLM_RTR::GetText(TextId::ADCValueAt10V));
    lblLabel[0]->setText(modVBLM_RTR::GetText(TextId::ADCValueAt0V));
    // The dialog stays open through a language change: a value not read
    // shows so in the language chosen now. Left in the earlier one, Set
    // Values would take the box for one the user emptied and refuse every
    // value as of a wrong format.
    for (QLineEdit *box : {txtAdc0V, txtAdc10V}) {
        if (box->text().isEmpty() && !box->placeholderText().isEmpty())
            modParamSet::ShowNotRead(box);
    }
}

bool frmAdjustAnaIn::GetValues()
{
    if (m_busy) {
        Prompt::Beep();
        return false;
    }
    BusyMark busy(m_busy);
    bool result = false;
    try {
        if (!AdcAdjustment::EnterServiceMode())
            tell(TextId::UnableToSetServiceMode);
        else if (!readInto(DriveObject::AdcAdjustment0V, txtAdc0V, m_adc0V))
            tell(TextId::UnableToReadAdjustmentValue0V);
        else if (!readInto(DriveObject::AdcAdjustment10V, txtAdc10V, m_adc10V))
            tell(TextId::UnableToReadAdjustmentValue10V);
        else
            result = true;
    } catch (...) {
        modDUtil::ShowError(QStringLiteral("GetValues"));
        result = false;
    }
    // On every way out, after a refused entry too.
    AdcAdjustment::LeaveServiceMode();
    return result;
}

void frmAdjustAnaIn::SetValues()
{
    if (m_busy) {
        Prompt::Beep();
        return;
    }
    // A value that shows "not read" as the dialog filled it writes nothing;
    // the other is written, and the user told which was not.
    AdcWrite writes[] = {{DriveObject::AdcAdjustment0V, txtAdc0V, TextId::UnableToSetADCValue0V},
                         {DriveObject::AdcAdjustment10V, txtAdc10V, TextId::UnableToSetADCValue10V}};
    QStringList notRead;
    for (int i = 0; i < 2; ++i) {
        AdcWrite &write = writes[i];
        write.shown = write.box->text();
        int16_t value = 0;
        if (modParamSet::LeftWithoutValue(write.box)) {
            notRead << lblLabel[i]->text();
        } else if (AdcAdjustment::ValueFromText(write.shown, value)) {
            write.value = value;
        } else {
            tell(TextId::WrongFormatOfADCValueS);
            return;
        }
    }
    if (!writes[0].value && !writes[1].value) {
        modParamSet::TellNotReadNotWritten(notRead, windowTitle());
        return;
    }
    // From here a loss of a value is its write left in doubt.
    for (const AdcWrite &write : writes) {
        if (write.value)
            modParamSet::Sent(write.box);
    }
    BusyMark busy(m_busy);
    // Written as an Apply's passes: Actions > Cancel ends them at once, the
    // write on the wire not sent again, no value after it, nothing told.
    const WritePasses passes;
    QStringList unwritten;
    try {
        bool unanswered = false;
        if (!AdcAdjustment::EnterServiceMode(&unanswered, passes.By()) && !passes.Cancelled())
            tell(TextId::UnableToSetServiceMode, unanswered);
        for (const AdcWrite &write : writes) {
            if (!write.value)
                continue;
            // Nothing the user asked for before his command goes out after
            // it, nor after a Cancel: what is not sent stays the user's, also
            // through a loss of the value elsewhere.
            if (passes.Cancelled() || passes.CommandGiven()) {
                if (!passes.Cancelled())
                    unwritten << modVBLM_RTR::GetText(write.failure);
                modParamSet::NotTaken(write.box);
                continue;
            }
            WriteValue(write, passes);
        }
    } catch (...) {
        modDUtil::ShowError(QStringLiteral("SetValues"));
    }
    // The exit goes out after a user's command or a Cancel too: it writes
    // none of the user's values, only takes back the access this sequence
    // opened, which the drive would keep otherwise.
    AdcAdjustment::LeaveServiceMode();
    if (passes.Cancelled())
        return;
    if (!unwritten.isEmpty()) {
        unwritten << modVBLM_RTR::GetText(TextId::WritingEndedAtYourCommand);
        Prompt::MsgBox(unwritten.join(QStringLiteral("\r\n")), Mb::OKOnly);
    }
    if (!notRead.isEmpty())
        modParamSet::TellNotReadNotWritten(notRead, windowTitle());
}

void frmAdjustAnaIn::WriteValue(const AdcWrite &write, const WritePasses &passes)
{
    bool unanswered = false;
    if (CommObject().WriteValue(write.object, 0, *write.value, 2, true, &unanswered, passes.By())) {
        // The drive's value now, in its reading, and followed as the dialog's
        // own fill; what the user typed during the wait stays.
        if (write.box->text() == write.shown)
            modParamSet::ShowFilled(write.box, QString::number(*write.value));
        return;
    }
    // The drive may have taken it, and nothing reads it back in the service
    // mode: the program, this box included, holds no value of it until read.
    if (unanswered) {
        if (ValueRouter *router = ValueRouter::instance())
            router->ValueNotGiven(write.object, 0);
    } else {
        // Refused, or never sent: what the box shows was never the drive's,
        // and stays the user's through a loss of the value elsewhere, as
        // before Set Values.
        modParamSet::NotTaken(write.box);
    }
    if (!passes.Cancelled())
        tell(write.failure, unanswered);
}

void frmAdjustAnaIn::FollowParamValue(int16_t object)
{
    QLineEdit *box = object == DriveObject::AdcAdjustment0V ? txtAdc0V
        : object == DriveObject::AdcAdjustment10V       ? txtAdc10V
                                                        : nullptr;
    if (box == nullptr)
        return;
    const std::optional<int16_t> held = modParamSet::ReadValueOf(object);
    if (!modParamSet::KeepsUsersValue(box, held.has_value()))
        showValue(box, held);
}

void frmAdjustAnaIn::cmdInitial_Click()
{
    putBack(txtAdc0V, m_adc0V);
    putBack(txtAdc10V, m_adc10V);
}

void frmAdjustAnaIn::cmdDefault_Click()
{
    try {
        const ParamCollection &params = ParamSet().colParams();
        putBack(txtAdc0V, params.item(QString::number(DriveObject::AdcAdjustment0V))->iInitValue());
        putBack(txtAdc10V, params.item(QString::number(DriveObject::AdcAdjustment10V))->iInitValue());
    } catch (...) {
        modDUtil::ShowError(QStringLiteral("cmdDefault_Click"));
    }
}

void frmAdjustAnaIn::closeEvent(QCloseEvent *event)
{
    // Closing in the middle of a sequence would leave it writing for a
    // window that is gone; the sequence ends with its own exit write anyway.
    if (m_busy) {
        Prompt::Beep();
        event->ignore();
        return;
    }
    if (!gTerminating) {
        BusyMark busy(m_busy);
        if (!AdcAdjustment::LeaveServiceMode())
            tell(TextId::PleaseRestartTheDrive);
    }
    ChildWindow::closeEvent(event);
}
