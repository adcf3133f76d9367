/*
 * Builds the control-scheme window, placing every control by its named twip rectangle over a
 * diagram that fills the window. The base window polls the monitor entries listed below. Each
 * answer arrives through a setter that stores it as an optional and shows its text, and
 * MonitorNotGiven clears one that was not read. UpdateCtrlImg turns control mode, motor type and
 * feedback into a SchemeView that picks the diagram, the title and which controls are visible. IQ
 * redraws the d/q vector plot, and hot-spot clicks open the configuring window or a main-frame
 * menu.
 */
#include "scheme/windows/frmCtrlScheme.h"

#include "comm/DriveObject.h"
#include "online/modMain.h"
#include "params/windows/ConfigWindow.h"
#include "params/windows/GraphPicture.h"
#include "params/windows/ParamControls.h"
#include "params/windows/modWinUtil.h"
#include "platform/Twips.h"
#include "scheme/windows/CtrlDiagramPicture.h"
#include "scheme/windows/EncoderPicture.h"
#include "scheme/windows/HotSpot.h"
#include "services/globals.h"
#include "services/modDUtil.h"
#include "services/modVBLM_RTR.h"
#include "services/windows/MainFrame.h"

#include <QCursor>
#include <QFontInfo>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>

using namespace CtrlSchemeModel;

namespace {

// Monitor sub-indices 5 (validity of the values below), 6 and 7 (ramp),
// actual speed P29, then current, voltage, flux, frequency, the d/q values
// and the actual position.
const QVector<PollObject> polled{
    {0x2407, 5},
    {0x2407, 6},
    {0x2407, 7},
    {0x2000 + 29, 0},
    {0x2407, 12},
    {0x2407, 13},
    {0x2407, 20},
    {0x2407, 15},
    {0x2407, 16},
    {0x2407, 17},
    {0x2407, 18},
    {0x2407, 19},
    {0x6064, 0},
};

// Sub-index 5, the validity of the monitor values. DrawVectors hands its stored value,
// gP1031Values[5], to VectorEndsOf.
constexpr int MonitorStatus = 5;

const QColor VoltageColour(0, 255, 0);
const QColor CurrentColour(255, 0, 0);
// The d/q values in the vectors' colours, dark enough to read.
const QColor VoltageInk(0, 110, 0);
const QColor CurrentInk(170, 0, 0);

// Looks a control's rectangle up by name in ControlPlaces and converts it from twips to pixels. An
// unknown name gives an empty QRect, so that control ends up at the origin with no size.
QRect PlaceOf(const char *name)
{
    for (const ControlPlace &place : ControlPlaces()) {
        if (qstrcmp(place.name, name) == 0)
            return Twips::ToPixels(place.twips);
    }
    return {};
}

// Creates a label at its named place with an 11-pixel font, left-aligned and vertically centred.
// Its text colour is dark ink unless one of the d/q inks is passed.
QLabel *ValueLabel(QWidget *parent, const char *name, const QColor &colour = QColor(30, 38, 48))
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(PlaceOf(name));
    QFont font = label->font();
    font.setPixelSize(11);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

// The button keeps its place on the diagram: a caption longer than the
// button (the German one) takes a smaller font.
void FitCaption(QPushButton *button)
{
    QFont font = button->parentWidget()->font();
    button->setFont(font);
    // Starts one pixel below the window's font size and shrinks one pixel at a time while the
    // caption's width hint exceeds the button's width. It stops at 8 pixels even if the caption
    // still does not fit; for example, a 13-pixel font tries 12, 11 and so on down to 8.
    for (int size = QFontInfo(font).pixelSize() - 1; size >= 8 && button->sizeHint().width() > button->width(); --size) {
        font.setPixelSize(size);
        button->setFont(font);
    }
}

} // namespace

frmCtrlScheme::frmCtrlScheme(QWidget *parent)
    : OnlineWindow(QStringLiteral("frmCtrlScheme"), 0x100, polled, {0, 4950}, parent)
{
    // The window and every control use the same twip coordinates, converted through Twips and
    // PlaceOf, so the controls line up with the drawn diagram.
    setFixedSize(Twips::ToPixels(ClientWidth), Twips::ToPixels(ClientHeight));

    imgCtrlDiagr = new CtrlDiagramPicture(this);
    imgCtrlDiagr->setObjectName(QStringLiteral("imgCtrlDiagr"));
    // Covers the whole client area. Being created first, it lies beneath every sibling created
    // after it.
    imgCtrlDiagr->setGeometry(rect());

    imgEncoder = new EncoderPicture(this);
    imgEncoder->setObjectName(QStringLiteral("imgEncoder"));
    imgEncoder->setGeometry(PlaceOf("imgEncoder"));

    cmdSelectControl = new QPushButton(this);
    cmdSelectControl->setObjectName(QStringLiteral("cmdSelectControl"));
    cmdSelectControl->setGeometry(PlaceOf("cmdSelectControl"));
    connect(cmdSelectControl, &QPushButton::clicked, this, &frmCtrlScheme::cmdSelectControl_Click);

    picVector = new GraphPicture(this);
    picVector->setObjectName(QStringLiteral("picVector"));
    picVector->setGeometry(PlaceOf("picVector"));
    QFont plotFont = picVector->font();
    // The plot's axis names print in a 9-pixel font.
    plotFont.setPixelSize(9);
    picVector->setFont(plotFont);

    lblRampRef = ValueLabel(this, "lblRampRef");
    lblRampOut = ValueLabel(this, "lblRampOut");
    lblVoltage = ValueLabel(this, "lblVoltage");
    lblCurrent = ValueLabel(this, "lblCurrent");
    lblFrq = ValueLabel(this, "lblFrq");
    lblActSpd = ValueLabel(this, "lblActSpd");
    lblActPos = ValueLabel(this, "lblActPos");
    lblFluxRef = ValueLabel(this, "lblFluxRef");
    lblFlux = ValueLabel(this, "lblFlux");
    lblUQ = ValueLabel(this, "lblUQ", VoltageInk);
    lblUD = ValueLabel(this, "lblUD", VoltageInk);
    lblQ = ValueLabel(this, "lblQ");
    lblD = ValueLabel(this, "lblD");
    lblIQ = ValueLabel(this, "lblIQ", CurrentInk);
    lblID = ValueLabel(this, "lblID", CurrentInk);
    // The axis captions are fixed text. The other labels get their text from the setters or from
    // SetCaptions.
    lblQ->setText(QStringLiteral("- q -"));
    lblD->setText(QStringLiteral("- d -"));

    // One hot spot per block, indexed 0 to HotSpotCount - 1. The index travels with Click into
    // HotSpotClick, and imgHotSpot keeps the spots for showing, hiding and raising.
    for (int i = 0; i < HotSpotCount; ++i) {
        auto *spot = new HotSpot(i, this);
        spot->setObjectName(QStringLiteral("imgHotSpot%1").arg(i));
        spot->setGeometry(Twips::ToPixels(HotSpotRect(i)));
        connect(spot, &HotSpot::Click, this, &frmCtrlScheme::HotSpotClick);
        imgHotSpot[static_cast<size_t>(i)] = spot;
    }
    // No encoder until the feedback mark says so.
    SetEncoderVisible(false);
}

void frmCtrlScheme::SetCaptions()
{
    setWindowTitle(modVBLM_RTR::GetText(TextId::ControlScheme));
    cmdSelectControl->setText(modVBLM_RTR::GetText(TextId::SelectControl));
    // Runs after setText, because the fitting measures the new caption.
    FitCaption(cmdSelectControl);
    lblFluxRef->setText(modVBLM_RTR::GetText(TextId::FluxRef));
}

void frmCtrlScheme::Form_Load()
{
    OnlineWindow::Form_Load();
    // The hot spots are raised above every other control so they catch the clicks. Clearing both
    // flags makes the next UpdateCtrlImg read mode and motor type from the parameter set once
    // more.
    FitToContents();
    BringHotSpotsToFront();
    m_controlModeGiven = false;
    m_motorTypeGiven = false;
}

void frmCtrlScheme::BringHotSpotsToFront()
{
    for (HotSpot *spot : imgHotSpot)
        spot->raise();
}

void frmCtrlScheme::UpdateCtrlImg()
{
    // Skipped while updates are suspended, and while the window is hidden unless an update is
    // forced.
    if (gSuspendUpdates || (!Visible() && !fForceUpdate))
        return;
    // Before the drive sent them, the parameter set's values; a set without
    // them means V/f control of an induction motor.
    if (!m_controlModeGiven)
        m_controlMode = ParameterOr(DriveObject::ControlMode, 0);
    if (!m_motorTypeGiven)
        m_motorType = ParameterOr(DriveObject::MotorType, 0);
    // Set after the first reading, so later calls keep the value read from the parameter set or
    // the drive. Only Form_Load clears the flags again.
    m_controlModeGiven = m_motorTypeGiven = true;
    const SchemeView view = ViewOf(m_controlMode, m_motorType, modMain::GetFeedbackConnected());

    for (int i = 0; i < HotSpotCount; ++i)
        imgHotSpot[static_cast<size_t>(i)]->setVisible(view.hotSpots[static_cast<size_t>(i)]);
    // rampLabels is optional; when the view leaves it empty, the ramp labels keep the visibility
    // they already had.
    if (view.rampLabels) {
        lblRampRef->setVisible(*view.rampLabels);
        lblRampOut->setVisible(*view.rampLabels);
    }
    QString modeText;
    // The title is the lead text followed by all of the view's mode texts, joined in order.
    for (int32_t id : view.modeTextIds)
        modeText += modVBLM_RTR::GetText(id);
    setWindowTitle(modVBLM_RTR::GetText(TextId::ControlSchemeLead) + modeText);
    // With mode or motor not read, the previous diagram stays, faded under the mode text, and only
    // the encoder follows the view. The flux and vector controls keep their last visibility.
    if (view.notRead) {
        imgCtrlDiagr->ShowNotRead(modeText);
        SetEncoderVisible(view.encoder);
        return;
    }
    // A mode without a diagram keeps the one shown after the report.
    if (!modWinUtil::ConfigStep(QStringLiteral("UpdateCtrlImg"), [&] { imgCtrlDiagr->ShowDiagram(view.pictureKey); }))
        return;

    lblFlux->setVisible(view.fluxLabels);
    lblFluxRef->setVisible(view.fluxLabels);
    // The actual speed and position are shown only together with the encoder picture.
    for (QWidget *control : std::initializer_list<QWidget *>{imgEncoder, lblActSpd, lblActPos})
        control->setVisible(view.encoder);
    for (QWidget *control : std::initializer_list<QWidget *>{picVector, lblIQ, lblID, lblUQ, lblUD, lblD, lblQ})
        control->setVisible(view.vectorPlot);
    // The plot's frame, axes and vectors are rebuilt each time this view shows the plot.
    if (view.vectorPlot)
        PrepareVectorPlot();
}

void frmCtrlScheme::PrepareVectorPlot()
{
    // Logical coordinates run from -105 to 105 on both axes, with y upward (top 105, bottom -105).
    // So a vector end of (100, 0) lies at the right end of the d axis.
    picVector->Scale(-105, 105, 105, -105);
    // Frame, axes and names are drawn with AutoRedraw on. DrawVectors turns it off before its own
    // Cls and the vectors.
    picVector->setAutoRedraw(true);
    picVector->Cls();
    // A light frame sets the plot off the diagram.
    const QColor frame(190, 198, 208);
    picVector->setDrawWidth(1);
    // The frame sits at ±104.5, half a unit inside the ±105 scale, drawn as four edges clockwise
    // from the top left.
    picVector->Line(-104.5f, 104.5f, 104.5f, 104.5f, frame);
    picVector->Line(104.5f, 104.5f, 104.5f, -104.5f, frame);
    picVector->Line(104.5f, -104.5f, -104.5f, -104.5f, frame);
    picVector->Line(-104.5f, -104.5f, -104.5f, 104.5f, frame);
    // The d axis is horizontal and the q axis vertical, each spanning ±100.
    picVector->Line(-100, 0, 100, 0, Qt::black);
    picVector->Line(0, -100, 0, 100, Qt::black);
    // The axes' names at their positive ends.
    picVector->setForeColor(Qt::black);
    // d is right-aligned to x 100 by its text width. q ends at x -4, just left of the vertical
    // axis, at y 102 beside its top end.
    picVector->setCurrentX(100 - picVector->TextWidth(QStringLiteral("d")));
    picVector->setCurrentY(-2);
    picVector->Print(QStringLiteral("d"));
    picVector->setCurrentX(-4 - picVector->TextWidth(QStringLiteral("q")));
    picVector->setCurrentY(102);
    picVector->Print(QStringLiteral("q"));
    // Clearing the plot took the vectors with it; a drive at a steady
    // operating point would send no new IQ to draw them again.
    DrawVectors();
}

void frmCtrlScheme::DrawVectors()
{
    // Redraws only the two vectors. If any of UD, UQ, ID or IQ is not read, the plot stays cleared
    // with no vectors.
    picVector->setAutoRedraw(false);
    picVector->Cls();
    if (!m_ud || !m_uq || !m_id || !m_iq)
        return;
    // Takes the status value and the motor's rated voltage and current. An empty result also
    // leaves the plot without vectors.
    const std::optional<VectorEnds> ends =
        VectorEndsOf(gP1031Values[MonitorStatus], *m_ud, *m_uq, *m_id, *m_iq,
                     RatedValue(DriveObject::MotorRatedVoltage), RatedValue(DriveObject::MotorRatedCurrent));
    if (!ends)
        return;
    // Both vectors start at the origin in 2-unit width, voltage in green and current in red,
    // matching the d/q label inks.
    picVector->setDrawWidth(2);
    picVector->Line(0, 0, static_cast<float>(ends->voltage.x()), static_cast<float>(ends->voltage.y()), VoltageColour);
    picVector->Line(0, 0, static_cast<float>(ends->current.x()), static_cast<float>(ends->current.y()), CurrentColour);
}

void frmCtrlScheme::UpdateRatedValues()
{
    // Skipped under the same conditions as UpdateCtrlImg. Otherwise the vectors are redrawn
    // against the new rated values.
    if (gSuspendUpdates || (!Visible() && !fForceUpdate))
        return;
    DrawVectors();
}

void frmCtrlScheme::SetEncoderVisible(bool visible)
{
    // Unlike the view's encoder switch in UpdateCtrlImg, this one also shows or hides the
    // encoder's hot spot.
    for (QWidget *control : std::initializer_list<QWidget *>{imgEncoder, imgHotSpot[EncoderHotSpot], lblActSpd, lblActPos})
        control->setVisible(visible);
}

void frmCtrlScheme::setControlMode(std::optional<int16_t> value)
{
    // Marks the mode as given even for an empty value (not read), so UpdateCtrlImg does not
    // replace it with the parameter set's. The diagram is redrawn only when StoreLive returns
    // true.
    m_controlModeGiven = true;
    if (StoreLive(m_controlMode, value))
        UpdateCtrlImg();
}

void frmCtrlScheme::setMotorType(std::optional<int16_t> value)
{
    m_motorTypeGiven = true;
    if (StoreLive(m_motorType, value))
        UpdateCtrlImg();
}

template <class T>
bool frmCtrlScheme::ShowMonitor(std::optional<T> &stored, std::optional<T> value, QLabel *label, QString (*text)(T))
{
    // When StoreLive returns false, the label is left as it is and false is returned. Otherwise
    // the text of value, or an empty optional for a value not read, is shown in place.
    if (!StoreLive(stored, value))
        return false;
    modParamSet::ShowValueTextInPlace(label, value ? std::optional(text(*value)) : std::nullopt);
    return true;
}

void frmCtrlScheme::setRampRef(int16_t value)
{
    // The int16_t setters wrap their value as given. Only MonitorNotGiven passes an empty one.
    ShowMonitor(m_rampRef, std::optional(value), lblRampRef, RampText);
}

void frmCtrlScheme::setRampOut(int16_t value)
{
    ShowMonitor(m_rampOut, std::optional(value), lblRampOut, RampText);
}

void frmCtrlScheme::setActSpd(std::optional<float> value)
{
    // Speed and position arrive already optional and use ShowValueText instead of
    // ShowValueTextInPlace.
    if (StoreLive(m_actSpd, value))
        modParamSet::ShowValueText(lblActSpd, value ? std::optional(ActSpdText(*value)) : std::nullopt);
}

void frmCtrlScheme::setActPos(std::optional<int32_t> value)
{
    if (StoreLive(m_actPos, value))
        modParamSet::ShowValueText(lblActPos, value ? std::optional(ActPosText(*value)) : std::nullopt);
}

void frmCtrlScheme::setCurrent(int16_t value)
{
    ShowMonitor(m_current, std::optional(value), lblCurrent, CurrentText);
}

void frmCtrlScheme::setVoltage(int16_t value)
{
    ShowMonitor(m_voltage, std::optional(value), lblVoltage, VoltageText);
}

void frmCtrlScheme::setFreq(int16_t value)
{
    ShowMonitor(m_freq, std::optional(value), lblFrq, FreqText);
}

void frmCtrlScheme::setFlux(float value)
{
    ShowMonitor(m_flux, std::optional(value), lblFlux, FluxText);
}

void frmCtrlScheme::setUD(int16_t value)
{
    ShowMonitor(m_ud, std::optional(value), lblUD, VoltageText);
}

void frmCtrlScheme::setUQ(int16_t value)
{
    ShowMonitor(m_uq, std::optional(value), lblUQ, VoltageText);
}

void frmCtrlScheme::setID(int16_t value)
{
    ShowMonitor(m_id, std::optional(value), lblID, CurrentText);
}

void frmCtrlScheme::setIQ(int16_t value)
{
    ShowIQ(value);
}

void frmCtrlScheme::ShowIQ(std::optional<int16_t> value)
{
    const bool shown = ShowMonitor(m_iq, value, lblIQ, CurrentText);
    // A d or q value of this cycle changed where IQ did not (given again
    // after "not read", valid again): the plot is drawn anew all the same.
    const std::array<std::optional<int16_t>, 4> cycle{m_ud, m_uq, m_id, m_iq};
    // Redraws when IQ's text changed, or when the window is visible, updates run, the program is
    // not terminating and the four values differ from the last plot. For example, UD going from
    // not read to 120 with IQ unchanged redraws through the second half of the condition.
    if (shown || (Visible() && !gSuspendUpdates && !gTerminating && cycle != m_plotted)) {
        m_plotted = cycle;
        DrawVectors();
    }
}

void frmCtrlScheme::MonitorNotGiven(int16_t subIndex)
{
    // Sub-indices not listed, such as 5, leave every value as it is.
    switch (subIndex) {
    case 6: ShowMonitor(m_rampRef, {}, lblRampRef, RampText); break;
    case 7: ShowMonitor(m_rampOut, {}, lblRampOut, RampText); break;
    case 12: ShowMonitor(m_current, {}, lblCurrent, CurrentText); break;
    case 13: ShowMonitor(m_voltage, {}, lblVoltage, VoltageText); break;
    case 15: ShowMonitor(m_freq, {}, lblFrq, FreqText); break;
    case 16: ShowMonitor(m_ud, {}, lblUD, VoltageText); break;
    case 17: ShowMonitor(m_uq, {}, lblUQ, VoltageText); break;
    case 18: ShowMonitor(m_id, {}, lblID, CurrentText); break;
    // The plot is drawn with IQ, the last of a cycle's values; one not read
    // draws no vector.
    case 19: ShowIQ(std::nullopt); break;
    case 20: ShowMonitor(m_flux, {}, lblFlux, FluxText); break;
    default: break;
    }
}

void frmCtrlScheme::ReapplyValues()
{
    // The diagram comes first, then each stored value is passed back as its own new value. Whether
    // a label is refreshed depends on what StoreLive returns for an unchanged value. IQ comes
    // last, so the plot sees all four d/q values.
    UpdateCtrlImg();
    ShowMonitor(m_voltage, m_voltage, lblVoltage, VoltageText);
    ShowMonitor(m_freq, m_freq, lblFrq, FreqText);
    ShowMonitor(m_rampOut, m_rampOut, lblRampOut, RampText);
    ShowMonitor(m_rampRef, m_rampRef, lblRampRef, RampText);
    ShowMonitor(m_current, m_current, lblCurrent, CurrentText);
    setActSpd(m_actSpd);
    setActPos(m_actPos);
    ShowMonitor(m_flux, m_flux, lblFlux, FluxText);
    ShowMonitor(m_ud, m_ud, lblUD, VoltageText);
    ShowMonitor(m_uq, m_uq, lblUQ, VoltageText);
    ShowMonitor(m_id, m_id, lblID, CurrentText);
    ShowIQ(m_iq);
}

void frmCtrlScheme::HotSpotClick(int index)
{
    // The flag ignores clicks while Open still waits, for example in a nested event loop. QPointer
    // checks that the window still exists before the flag is cleared, since the window may be
    // destroyed during that wait.
    if (m_hotSpotBusy)
        return;
    m_hotSpotBusy = true;
    QPointer<frmCtrlScheme> self(this);
    try {
        // The action depends on the index and the control mode. An index with no action for that
        // mode does nothing.
        if (const std::optional<HotSpotAction> action = HotSpotActionOf(index, m_controlMode))
            Open(*action);
    } catch (...) {
        // Any exception ends in an error report instead of leaving the slot.
        modDUtil::ShowError(QStringLiteral("HotSpotClick"));
    }
    if (self)
        m_hotSpotBusy = false;
}

void frmCtrlScheme::cmdSelectControl_Click()
{
    try {
        Open(SelectControlAction());
    } catch (...) {
        modDUtil::ShowError(QStringLiteral("cmdSelectControl_Click"));
    }
}

void frmCtrlScheme::Open(const HotSpotAction &action)
{
    // A popup menu is taken from the main frame by target and opens at the pointer. With no main
    // frame or no such menu, nothing happens.
    if (action.kind == HotSpotAction::PopupMenu) {
        MainFrame *main = MainFrame::instance();
        if (QMenu *menu = main != nullptr ? main->Menu(action.target) : nullptr)
            menu->popup(QCursor::pos());
        return;
    }
    int32_t object = action.object;
    // Otherwise, the configuration window at target in gConfigWindows configures action.object.
    gConfigWindows.Item(action.target)->DoConfig(object);
}
