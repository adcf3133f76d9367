/*
 * Shows the drive's status word as one lamp and one text per bit, plus the whole word in hex. The
 * window adds no poll objects of its own. It gets the word through setStatusWord and the mode of
 * operation through setModeOfOp; the mode changes the texts of bits 12 and 13. ShowContents and
 * ReapplyValues fill the window from cached values, so it does not wait for the next update.
 */
#include "remote/windows/frmStatusWord.h"

#include "comm/DriveObject.h"
#include "comm/modCANobjects.h"
#include "params/windows/ParamControls.h"
#include "platform/windows/Led.h"
#include "services/modDUtil.h"
#include "services/modVBLM_RTR.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <limits>

namespace {
// 0x6041 is on the poll list of every connection.
const QVector<PollObject> polled{};
// Until a mode arrives bits 12 and 13 carry their general texts.
constexpr int16_t NoMode = 0;
}

frmStatusWord::frmStatusWord(QWidget *parent)
    : OnlineWindow(QStringLiteral("frmStatusWord"), 1u << 22, polled, {1650, 1650}, parent)
{
    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto *grid = new QGridLayout;
    grid->setVerticalSpacing(2);
    for (int bit = 0; bit < StatusWordBits::Count; ++bit) {
        ledStatus[bit] = new Led(Frame1);
        ledStatus[bit]->setObjectName(QStringLiteral("ledStatus%1").arg(bit));
        // Every label starts with the text that applies when no mode is known.
        lblLabel[bit] = new QLabel(StatusWordBits::BitText(bit, NoMode), Frame1);
        lblLabel[bit]->setObjectName(QStringLiteral("lblLabel%1").arg(bit));
        grid->addWidget(ledStatus[bit], bit, 0);
        grid->addWidget(lblLabel[bit], bit, 1);
    }
    lblStatusWord = new QLabel(Frame1);
    lblStatusWord->setObjectName(QStringLiteral("lblStatusWord"));
    lblStatusWord->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    lblStatusWord->setMinimumWidth(60);
    // lblLabel holds one entry more than there are bits, and that extra entry captions the hex
    // value.
    lblLabel[StatusWordBits::Count] = new QLabel(Frame1);
    lblLabel[StatusWordBits::Count]->setObjectName(QStringLiteral("lblLabel16"));
    grid->setColumnStretch(1, 1);
    auto *value = new QHBoxLayout;
    value->addWidget(lblStatusWord);
    value->addWidget(lblLabel[StatusWordBits::Count], 1);
    auto *lamps = new QVBoxLayout(Frame1);
    lamps->addLayout(grid);
    lamps->addLayout(value);
    auto *column = new QVBoxLayout(this);
    column->addWidget(Frame1);
}

void frmStatusWord::SetCaptions()
{
    setWindowTitle(modVBLM_RTR::GetText(TextId::StatusWord));
    Frame1->setTitle(modVBLM_RTR::GetText(TextId::StatusWord));
    lblLabel[StatusWordBits::Count]->setText(modVBLM_RTR::GetText(TextId::ValueHex));
}

void frmStatusWord::Form_Load()
{
    OnlineWindow::Form_Load();
    // The window is sized to its contents only after the base class has loaded.
    FitToContents();
}

void frmStatusWord::ShowContents()
{
    OnlineWindow::ShowContents();
    // The cached word is shown at once rather than waiting for the next poll.
    setStatusWord(modCANobjects::KnownValue(DriveObject::Statusword));
}

void frmStatusWord::setStatusWord(std::optional<int32_t> value)
{
    if (!Visible())
        return;
    try {
        // With no value the hex field shows "not read" and every lamp is grey.
        modParamSet::ShowValueText(lblStatusWord, value ? std::optional(modDUtil::HexWordText(*value)) : std::nullopt);
        for (int bit = 0; bit < StatusWordBits::Count; ++bit)
            ledStatus[bit]->SetLampColor(value ? StatusWordBits::LampColor(*value, bit) : StatusWordBits::Grey);
    } catch (...) {
        modDUtil::ShowError(QStringLiteral("StatusWord"));
    }
}

void frmStatusWord::setModeOfOp(int16_t value)
{
    // When StoreLive returns false, the texts of bits 12 and 13 are left as they are.
    if (!StoreLive(iModeOfOp, value))
        return;
    lblLabel[12]->setText(StatusWordBits::BitText(12, iModeOfOp));
    lblLabel[13]->setText(StatusWordBits::BitText(13, iModeOfOp));
}

void frmStatusWord::ReapplyValues()
{
    // If there is no cache entry for the mode, nothing changes and the current texts remain.
    const clsObjTag *mode = gCANObjects.find(modCANobjects::ObjKey(DriveObject::ModesOfOperationDisplay));
    if (mode == nullptr)
        return;
    // The cached mode is a 1-byte object; anything wider names no mode, and
    // so does one the program does not know.
    const bool named = mode->fKnown && mode->iValue >= std::numeric_limits<int16_t>::min()
        && mode->iValue <= std::numeric_limits<int16_t>::max();
    // An unknown or out-of-range mode falls back to NoMode, so bits 12 and 13 show their general
    // texts.
    setModeOfOp(named ? static_cast<int16_t>(mode->iValue) : NoMode);
}
