#include "display/windows/frmDisplay.h"

#include "comm/DriveObject.h"
#include "comm/modMain.h"
#include "display/windows/DisplayPanel.h"
#include "display/windows/DriveFront.h"
#include "params/clsParamSet.h"
#include "params/clsParamTag.h"
#include "params/windows/ConfigWindow.h"
#include "platform/Twips.h"
#include "platform/windows/Led.h"
#include "services/globals.h"
#include "services/modDUtil.h"
#include "services/modVBLM_RTR.h"
#include "services/windows/MainFrame.h"

#include <QCursor>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>

namespace {

// The drive display: P247 and the display bytes, LED byte and status values of the monitor object.
const QVector<PollObject> polled{
    {0x2000 + 247, 0},
    {0x2407, 1},
    {0x2407, 2},
    {0x2407, 3},
    {0x2407, 4},
    {0x2407, 5},
    {0x2407, 10},
    {0x2407, 11},
};

constexpr int RightButton = 2;

const QColor LedSecond(0, 0, 255);

// The record of a parameter in the parameter set; none when the set does
// not hold it.
const clsParamTag *ParamRecord(int16_t object)
{
    if (!gParamSet)
        return nullptr;
    const std::shared_ptr<clsParamTag> *param = gParamSet->colParams().find(QString::number(object));
    return param != nullptr ? param->get() : nullptr;
}

// The drive's value of a parameter as the program read it; none also while
// it is not read.
std::optional<int16_t> ReadParamValue(int16_t object)
{
    const clsParamTag *param = ParamRecord(object);
    return param != nullptr && param->fValueRead() ? std::optional<int16_t>(param->iValue()) : std::nullopt;
}

QLabel *StatusLabel(QWidget *parent, const char *name, int minimumWidth)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setAlignment(Qt::AlignCenter);
    label->setAutoFillBackground(true);
    label->setMinimumWidth(minimumWidth);
    return label;
}

} // namespace

frmDisplay::frmDisplay(QWidget *parent)
    : OnlineWindow(QStringLiteral("frmDisplay"), 0x80, polled, {0, 0}, parent)
{
    imgOrvel = new DriveFront(this);
    imgOrvel->setObjectName(QStringLiteral("imgOrvel"));
    picDisplay = new DisplayPanel(imgOrvel);
    picDisplay->setObjectName(QStringLiteral("picDisplay"));
    ledOperate = new Led(imgOrvel);
    ledOperate->setObjectName(QStringLiteral("ledOperate"));
    ledError = new Led(imgOrvel);
    ledError->setObjectName(QStringLiteral("ledError"));
    for (Led *led : {ledOperate, ledError})
        led->resize(led->sizeHint());

    picStatusbar = new QWidget(this);
    picStatusbar->setObjectName(QStringLiteral("picStatusbar"));
    lblLabel0 = new QLabel(picStatusbar);
    lblLabel0->setObjectName(QStringLiteral("lblLabel0"));
    lblStatus = StatusLabel(picStatusbar, "lblStatus", 40);
    lblTemp = StatusLabel(picStatusbar, "lblTemp", 44);
    lblUD = StatusLabel(picStatusbar, "lblUD", 56);
    cmdSwReset = new QPushButton(picStatusbar);
    cmdSwReset->setObjectName(QStringLiteral("cmdSwReset"));
    cmdSwReset->setFocusPolicy(Qt::TabFocus);
    for (QLabel *label : {lblStatus, lblTemp, lblUD})
        ShowLevel(label, QString(), DisplayModel::StatusLevel::Normal);

    auto *strip = new QHBoxLayout(picStatusbar);
    strip->setContentsMargins(4, 3, 4, 3);
    strip->setSpacing(3);
    strip->addWidget(lblLabel0);
    strip->addWidget(lblStatus, 1);
    strip->addWidget(lblTemp, 1);
    strip->addWidget(lblUD, 1);
    strip->addWidget(cmdSwReset);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(imgOrvel);
    column->addWidget(picStatusbar);
    // The window keeps the size of the drive's picture and its strip.
    column->setSizeConstraint(QLayout::SetFixedSize);
    picStatusbar->setFixedWidth(DriveFront::PictureWidth);

    connect(picDisplay, &DisplayPanel::MouseDown, this, &frmDisplay::picDisplay_MouseDown);
    connect(imgOrvel, &DriveFront::MouseDown, this, &frmDisplay::imgOrvel_MouseDown);
    connect(cmdSwReset, &QPushButton::clicked, this, &frmDisplay::cmdSwReset_Click);
}

void frmDisplay::SetCaptions()
{
    setWindowTitle(modVBLM_RTR::GetText(TextId::Display));
    cmdSwReset->setText(modVBLM_RTR::GetText(TextId::SWReset));
    lblLabel0->setText(modVBLM_RTR::GetText(TextId::Status));
}

void frmDisplay::Form_Load()
{
    OnlineWindow::Form_Load();
    for (Led *led : {ledOperate, ledError})
        led->SetSecondColor(LedSecond);
    ledError->SetLampColor(QColor(128, 0, 0));
    ledOperate->SetLampColor(QColor(0, 128, 0));
    picDisplay->move(Twips::ToPixels(645), Twips::ToPixels(435));
    ledOperate->move(Twips::ToPixels(885), Twips::ToPixels(2190));
    ledError->move(Twips::ToPixels(1845), Twips::ToPixels(2190));
    FitToContents();
}

void frmDisplay::setDspByte(int16_t index, int16_t value)
{
    m_bytes.SetByte(index, value);
    // The router sets byte 7 last: only then is the panel complete.
    if (index == 7 && (Visible() || fForceUpdate))
        RefreshDisplay();
}

int16_t frmDisplay::DspByte(int16_t index) const
{
    return m_bytes.Byte(index);
}

void frmDisplay::RefreshDisplay()
{
    if (gSuspendUpdates)
        return;
    if (m_bytes.TakeDrawing(fForceUpdate))
        picDisplay->Draw(DisplayModel::LitElements(m_bytes.Bytes()));
}

void frmDisplay::setLedVal(int16_t value)
{
    if (!StoreLive(m_ledVal, value))
        return;
    ledOperate->SetLampColor(DisplayModel::OperateLampColor(value));
    ledError->SetLampColor(DisplayModel::ErrorLampColor(value));
}

void frmDisplay::setTemp(int16_t value)
{
    if (StoreLive(m_temp, value))
        ShowLevel(lblTemp, QString::number(value) + QStringLiteral(" \u00B0C"),
                  DisplayModel::ThresholdLevel(value, m_tempWarn, m_tempTrip));
}

void frmDisplay::setUdc(int16_t value)
{
    if (StoreLive(m_udc, value))
        ShowLevel(lblUD, QString::number(value) + QStringLiteral(" Vdc"),
                  DisplayModel::ThresholdLevel(value, m_udcLow, m_udcHigh));
}

void frmDisplay::setStatus(int16_t value)
{
    if (StoreLive(m_status, value))
        ShowLevel(lblStatus, QString::number(value), DisplayModel::StatusLevelOf(value));
}

void frmDisplay::ShowLevel(QLabel *label, const QString &text, DisplayModel::StatusLevel level)
{
    label->setText(text);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, DisplayModel::StatusColor(level));
    palette.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(palette);
}

void frmDisplay::ReadThresholds()
{
    if (gSuspendUpdates)
        return;
    m_tempWarn = ReadParamValue(DriveObject::TemperatureWarning);
    m_tempTrip = ReadParamValue(DriveObject::TemperatureTrip);
    m_udcLow = ReadParamValue(DriveObject::DcLinkWarning);
    m_udcHigh = ReadParamValue(DriveObject::DcLinkTrip);
    // The colours follow the new thresholds, also where the values stayed.
    const QScopedValueRollback<bool> forced(fForceUpdate, fForceUpdate || Visible());
    setTemp(m_temp);
    setUdc(m_udc);
}

void frmDisplay::ReapplyValues()
{
    ReadThresholds();
    RefreshDisplay();
    setLedVal(m_ledVal);
    if (const clsParamTag *status = ParamRecord(DriveObject::DriveStatus)) {
        setStatus(status->iValue());
    } else {
        ShowLevel(lblStatus, QStringLiteral("###"), DisplayModel::StatusLevel::Normal);
        m_status = -1;
    }
}

void frmDisplay::mousePressEvent(QMouseEvent *event)
{
    try {
        modWinUtil::ShowContextMenu(*this, event->button() == Qt::RightButton ? RightButton : 0);
    } catch (...) {
        modDUtil::ShowError(QStringLiteral("Form_MouseDown"));
    }
}

void frmDisplay::picDisplay_MouseDown()
{
    if (MainFrame *main = MainFrame::instance()) {
        if (QMenu *menu = main->Menu(QStringLiteral("mnuPDisplay")))
            menu->popup(QCursor::pos());
    }
}

void frmDisplay::imgOrvel_MouseDown(Qt::MouseButton button)
{
    if (button != Qt::RightButton)
        return;
    try {
        int32_t anyParameter = -1;
        gConfigWindows.Item(QStringLiteral("frmPwrInputType"))->DoConfig(anyParameter);
    } catch (...) {
        // A look-up the user may retry; its failures stay out of the live display's way.
    }
}

void frmDisplay::cmdSwReset_Click()
{
    try {
        modMain::SoftwareReset();
    } catch (...) {
        modDUtil::ShowError(QStringLiteral("cmdSwReset_Click"));
    }
}
