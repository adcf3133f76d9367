/*
 * A live window of the drive's front: the picture with its display panel and two LEDs, and below
 * it a strip with the drive status, temperature, DC-bus voltage and a software reset button.
 * OnlineWindow is built with the polled objects; the values come in through the setters, which
 * store them and recolour their controls. Display bytes collect in a PanelBytes and are drawn only
 * when byte 7 arrives and the bytes changed or a redraw is forced. Thresholds come from the global
 * parameter set; ReapplyValues redraws everything from the stored values.
 */
#include "display/windows/frmDisplay.h"

#include "comm/DriveObject.h"
#include "comm/modMain.h"
#include "display/windows/DisplayPanel.h"
#include "display/windows/DriveFront.h"
#include "params/clsParamSet.h"
#include "params/clsParamTag.h"
#include "params/windows/ConfigWindow.h"
#include "params/windows/ParamControls.h"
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

// Button code passed to ShowContextMenu for the right button; every other button passes 0.
constexpr int RightButton = 2;

// The second colour of both LEDs.
const QColor LedSecond(0, 0, 255);

// The record of a parameter in the parameter set; none when the set does
// not hold it.
const std::shared_ptr<clsParamTag> *ParamRecord(int16_t object)
{
    // Without a loaded parameter set every parameter counts as absent.
    if (!gParamSet)
        return nullptr;
    // Parameters are keyed by their object number in decimal, e.g. 247 as "247"; an entry holding
    // a null pointer counts as absent too.
    const std::shared_ptr<clsParamTag> *param = gParamSet->colParams().find(QString::number(object));
    return param != nullptr && *param ? param : nullptr;
}

// The drive's value of a parameter; none when the set does not hold it or
// the drive has not given it.
std::optional<int16_t> ParamValue(int16_t object)
{
    const std::shared_ptr<clsParamTag> *param = ParamRecord(object);
    // A parameter present but not yet read by the drive has no value either.
    if (param == nullptr || !(*param)->fValueRead())
        return std::nullopt;
    return (*param)->iValue();
}

QLabel *StatusLabel(QWidget *parent, const char *name, int minimumWidth)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setAlignment(Qt::AlignCenter);
    // Needed so the Window colour ShowLevel sets fills the box.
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
    // A child of the picture, so it sits over the drawn window; it and the LEDs are positioned in
    // Form_Load, outside any layout.
    picDisplay = new DisplayPanel(imgOrvel);
    picDisplay->setObjectName(QStringLiteral("picDisplay"));
    ledOperate = new Led(imgOrvel);
    ledOperate->setObjectName(QStringLiteral("ledOperate"));
    ledError = new Led(imgOrvel);
    ledError->setObjectName(QStringLiteral("ledError"));
    // Outside a layout they take their own preferred size.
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
    // Clicking the button does not take the focus; only Tab gives it.
    cmdSwReset->setFocusPolicy(Qt::TabFocus);
    // Each box starts empty in the normal colour until its first value arrives.
    for (QLabel *label : {lblStatus, lblTemp, lblUD})
        ShowLevel(label, QString(), DisplayModel::StatusLevel::Normal);

    // Two rows: each box holds "not read" in every language beside its
    // neighbours, within the width of the drive's picture.
    auto *strip = new QVBoxLayout(picStatusbar);
    strip->setContentsMargins(4, 3, 4, 3);
    strip->setSpacing(3);
    auto *statusRow = new QHBoxLayout;
    statusRow->setSpacing(3);
    statusRow->addWidget(lblLabel0);
    statusRow->addWidget(lblStatus, 1);
    statusRow->addWidget(cmdSwReset);
    auto *valueRow = new QHBoxLayout;
    valueRow->setSpacing(3);
    valueRow->addWidget(lblTemp, 1);
    valueRow->addWidget(lblUD, 1);
    strip->addLayout(statusRow);
    strip->addLayout(valueRow);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(imgOrvel);
    column->addWidget(picStatusbar);
    // The window keeps the size of the drive's picture and its strip.
    column->setSizeConstraint(QLayout::SetFixedSize);
    // The strip is exactly as wide as the picture above it.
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
    // A panel not read says so in the new language.
    picDisplay->update();
}

void frmDisplay::Form_Load()
{
    // The base load runs first; the lamps, positions and size below follow it.
    OnlineWindow::Form_Load();
    for (Led *led : {ledOperate, ledError})
        led->SetSecondColor(LedSecond);
    // Until an LED byte arrives the lamps show the dark, unlit colours that a set bit would give.
    ledError->SetLampColor(QColor(128, 0, 0));
    ledOperate->SetLampColor(QColor(0, 128, 0));
    picDisplay->move(Twips::ToPixels(645), Twips::ToPixels(435));
    ledOperate->move(Twips::ToPixels(885), Twips::ToPixels(2190));
    ledError->move(Twips::ToPixels(1845), Twips::ToPixels(2190));
    // The window's size follows once the children are placed.
    FitToContents();
}

void frmDisplay::setDspByte(int16_t index, std::optional<int16_t> value)
{
    // Throws for an index outside 0 to 7 before any drawing.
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
    // Skipped without touching PanelBytes, so the change stays pending and a later refresh still
    // finds it.
    if (gSuspendUpdates)
        return;
    // Nothing to do when the bytes match the last drawing and no redraw is forced.
    if (!m_bytes.TakeDrawing(fForceUpdate))
        return;
    if (m_bytes.Given())
        picDisplay->Draw(DisplayModel::LitElements(m_bytes.Bytes()));
    else
        picDisplay->ShowNotRead();
}

void frmDisplay::setLedVal(std::optional<int16_t> value)
{
    // When StoreLive returns false the lamps keep their colours.
    if (!StoreLive(m_ledVal, value))
        return;
    ledOperate->SetLampColor(DisplayModel::OperateLampColor(value));
    ledError->SetLampColor(DisplayModel::ErrorLampColor(value));
}

void frmDisplay::setTemp(std::optional<int16_t> value)
{
    if (StoreLive(m_temp, value))
        ShowMeasured(lblTemp, value, QStringLiteral(" \u00B0C"), m_tempWarn, m_tempTrip);
}

void frmDisplay::setUdc(std::optional<int16_t> value)
{
    if (StoreLive(m_udc, value))
        ShowMeasured(lblUD, value, QStringLiteral(" Vdc"), m_udcLow, m_udcHigh);
}

void frmDisplay::ShowMeasured(QLabel *label, std::optional<int16_t> value, const QString &unit,
                              std::optional<int16_t> lower, std::optional<int16_t> upper)
{
    // A missing value shows in the normal colour, whatever the thresholds.
    if (value)
        ShowLevel(label, QString::number(*value) + unit, DisplayModel::ThresholdLevel(*value, lower, upper));
    else
        ShowLevel(label, std::nullopt, DisplayModel::StatusLevel::Normal);
}

void frmDisplay::setStatus(std::optional<int16_t> value)
{
    if (!StoreLive(m_status, value))
        return;
    if (value)
        ShowLevel(lblStatus, QString::number(*value), DisplayModel::StatusLevelOf(*value));
    else
        ShowLevel(lblStatus, std::nullopt, DisplayModel::StatusLevel::Normal);
}

void frmDisplay::ShowLevel(QLabel *label, const std::optional<QString> &text, DisplayModel::StatusLevel level)
{
    // The text is set first; the colour follows the level, and the text is held black so it reads
    // on yellow and red.
    modParamSet::ShowValueText(label, text);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, DisplayModel::StatusColor(level));
    palette.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(palette);
}

void frmDisplay::ReadThresholds()
{
    if (gSuspendUpdates)
        return;
    // A missing or unread threshold stays none, so ThresholdLevel never raises the level for it.
    m_tempWarn = ParamValue(DriveObject::TemperatureWarning);
    m_tempTrip = ParamValue(DriveObject::TemperatureTrip);
    m_udcLow = ParamValue(DriveObject::DcLinkWarning);
    m_udcHigh = ParamValue(DriveObject::DcLinkTrip);
    // The colours follow the new thresholds, also where the values stayed.
    const QScopedValueRollback<bool> forced(fForceUpdate, fForceUpdate || Visible());
    setTemp(m_temp);
    setUdc(m_udc);
}

void frmDisplay::ReapplyValues()
{
    // Thresholds first, so the temperature and voltage colours use the new ones before the rest is
    // redrawn.
    ReadThresholds();
    RefreshDisplay();
    setLedVal(m_ledVal);
    // A set without a drive-status record shows "###" and stores -1 as the status.
    if (ParamRecord(DriveObject::DriveStatus) == nullptr) {
        ShowLevel(lblStatus, QStringLiteral("###"), DisplayModel::StatusLevel::Normal);
        m_status = -1;
    } else {
        setStatus(ParamValue(DriveObject::DriveStatus));
    }
}

void frmDisplay::mousePressEvent(QMouseEvent *event)
{
    try {
        // Any failure while opening the menu is reported under "Form_MouseDown".
        modWinUtil::ShowContextMenu(*this, event->button() == Qt::RightButton ? RightButton : 0);
    } catch (...) {
        modDUtil::ShowError(QStringLiteral("Form_MouseDown"));
    }
}

void frmDisplay::picDisplay_MouseDown()
{
    // Pops the frame's panel menu at the cursor; with no main frame or no such menu nothing
    // happens.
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
        // Passed by reference to DoConfig as -1.
        int32_t anyParameter = -1;
        // Failures of the look-up or of the configuration are swallowed, so no error report
        // interrupts the live display.
        gConfigWindows.Item(QStringLiteral("frmPwrInputType"))->DoConfig(anyParameter);
    } catch (...) {
        // A look-up the user may retry; its failures stay out of the live display's way.
    }
}

void frmDisplay::cmdSwReset_Click()
{
    try {
        // A failed reset is reported under "cmdSwReset_Click".
        modMain::SoftwareReset();
    } catch (...) {
        modDUtil::ShowError(QStringLiteral("cmdSwReset_Click"));
    }
}
