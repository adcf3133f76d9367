/*
 * Runs a modal password dialog that compares the typed text with the maintenance access code read
 * from the settings file. OK with matching text sets fRetVal and accepts the dialog. Any other
 * text clears the field, beeps and leaves the dialog open. fRetVal is reset each time the dialog
 * is shown, so it reports only the latest showing.
 */
#include "shell/frmPassword.h"

#include "platform/PrivateProfile.h"
#include "services/globals.h"
#include "services/modDUtil.h"
#include "services/modVBLM_RTR.h"
#include "services/PromptService.h"
#include "services/windows/OkCancelButtons.h"
#include "services/windows/WindowHelpers.h"
#include "shell/frmMain.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Used both as the default when the key is missing and in place of a stored 0.
constexpr int64_t DefaultMaintCode = -31829;
}

frmPassword::frmPassword(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint)
{
    setObjectName(QStringLiteral("frmPassword"));
    setModal(true);
    Label1 = new QLabel(this);
    txtPassword = new QLineEdit(this);
    txtPassword->setEchoMode(QLineEdit::Password);
    txtPassword->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    QDialogButtonBox *buttons = AddOkCancelButtons(*this, cmdOK, cmdCancel, [this] { cmdOK_Click(); });
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(txtPassword);
    layout->addWidget(buttons);

    // Captions are set here because this dialog has no Form_Load. The size follows from them, and
    // centering happens only when the main window exists.
    SetCaptions();
    adjustSize();
    if (frmMain *main = frmMain::instance())
        modDUtil::CenterForm(this, main);
}

QString frmPassword::MaintAccessCode()
{
    const int64_t code = PrivateProfile::GetInt(QStringLiteral("General Settings"), QStringLiteral("MaintCode"),
                                                DefaultMaintCode, PrivateProfile::FilePath(gIniFile));
    // A value that is no number reads as 0; that must not become a code
    // anyone could guess.
    return QString::number(code != 0 ? code : DefaultMaintCode);
}

void frmPassword::SetCaptions()
{
    Label1->setText(modVBLM_RTR::GetText(TextId::EnterPassword));
    cmdOK->setText(modVBLM_RTR::GetText(TextId::OK));
    cmdCancel->setText(modVBLM_RTR::GetText(TextId::Cancel));
}

void frmPassword::showEvent(QShowEvent *event)
{
    // Reset on every show so that an earlier successful entry does not carry over.
    fRetVal = false;
    QDialog::showEvent(event);
}

void frmPassword::cmdOK_Click()
{
    // An exact text comparison with the decimal form of the code, so surrounding spaces or a
    // leading plus sign never match.
    if (txtPassword->text() == MaintAccessCode()) {
        fRetVal = true;
        accept();
        return;
    }
    txtPassword->clear();
    PromptService::instance().Beep();
}
