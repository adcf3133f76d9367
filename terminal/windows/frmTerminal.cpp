/*
 * Shows the drive's terminal strip live and keeps it in step with three polled monitor values and
 * with the parameters that select each terminal's function. Live values come in through the set
 * overrides and pass to the matching Show method, which first stores them with StoreLive and then
 * draws lamps, relay pictures, level bars and value texts. MonitorNotGiven puts a value back to
 * not read, chosen by its sub-index. The Update methods reread parameters, relabel the function
 * texts and hand Reapply a redraw of the stored value, so the drawing follows a new mode;
 * gSuspendUpdates stops all of them. Click areas over the strip return the target TerminalModel
 * picks for that spot.
 */
#include "terminal/windows/frmTerminal.h"

#include "comm/DriveObject.h"
#include "params/modParamSet.h"
#include "params/windows/ParamControls.h"
#include "platform/Twips.h"
#include "platform/windows/Led.h"
#include "services/globals.h"
#include "services/modVBLM_RTR.h"
#include "terminal/windows/LevelBar.h"
#include "terminal/windows/TerminalPicture.h"

#include <QLabel>

#include <cmath>

namespace {

// The terminal strip: digital inputs, analog input and analog output of the monitor object.
const QVector<PollObject> polled{
    {0x2407, 5},
    {0x2407, 9},
    {0x2407, 24},
};

} // namespace

frmTerminal::frmTerminal(QWidget *parent)
    : TerminalWindow(QStringLiteral("frmTerminal"), 0x200, polled, {4215, 0, 3750}, parent)
{
    imgClampOrvel = new TerminalPicture(TerminalPicture::TerminalStrip, this);
    imgClampOrvel->setObjectName(QStringLiteral("imgClampOrvel"));

    pgbAnaIn = new LevelBar(this);
    pgbAnaIn->setObjectName(QStringLiteral("pgbAnaIn"));
    // Every geometry here is given in twips and turned into pixels by Twips::ToPixels.
    pgbAnaIn->setGeometry(Twips::ToPixels({630, 30, 495, 555}));
    lblAiValue = new QLabel(this);
    lblAiValue->setObjectName(QStringLiteral("lblAiValue"));
    lblAiValue->setGeometry(Twips::ToPixels({1170, 330, 795, 255}));
    lblAiFunction = AddFunctionText(QStringLiteral("lblAiFunction"), {2010, 330, 1635, 255});

    // Inputs are counted from 1, and each row lies 300 twips below the one before. Input 3's lamp,
    // for example, sits at 1245 + 600 = 1845. Its inversion mark and function text move down by
    // the same step.
    for (int16_t i = 1; i <= TerminalModel::DigInCount; ++i) {
        ledDigIn.append(AddLamp(Indexed("ledDigIn", i), {630, 1245 + 300 * (i - 1), 225, 225}));

        auto *mark = new TerminalPicture(TerminalPicture::InversionMark, this);
        mark->setObjectName(Indexed("imgInv", i));
        mark->move(Twips::ToPixels({930, 1320 + 300 * (i - 1), 0, 0}).topLeft());
        // Marks start hidden; UpdateDigInInversion decides which are shown.
        mark->hide();
        imgInv.append(mark);

        // Only the digital-input texts get a target, taken from DigInTarget(i); the analog and
        // relay texts are added without one.
        lblDiFunction.append(AddFunctionText(Indexed("lblDiFunction", i), {1170, 1230 + 300 * (i - 1), 2475, 255},
                                             TerminalModel::DigInTarget(i)));
    }

    pgbAnaOut = new LevelBar(this);
    pgbAnaOut->setObjectName(QStringLiteral("pgbAnaOut"));
    pgbAnaOut->setGeometry(Twips::ToPixels({630, 3030, 495, 555}));
    // The output bar's range is fixed here, whereas the input bar's range is set in
    // UpdateAnaInParams from the analog input mode.
    pgbAnaOut->SetRange(TerminalModel::AnaOutBarMin, TerminalModel::AnaOutBarMax);
    lblAoValue = new QLabel(this);
    lblAoValue->setObjectName(QStringLiteral("lblAoValue"));
    lblAoValue->setGeometry(Twips::ToPixels({1170, 3030, 795, 255}));
    lblAoFunction = AddFunctionText(QStringLiteral("lblAoFunction"), {2010, 3030, 1635, 255});

    imgDoOn = new TerminalPicture(TerminalPicture::RelayEnergized, this);
    imgDoOn->setObjectName(QStringLiteral("imgDoOn"));
    imgDoOff = new TerminalPicture(TerminalPicture::RelayReleased, this);
    imgDoOff->setObjectName(QStringLiteral("imgDoOff"));
    // Both relay pictures sit on the same spot and start hidden; ShowDigOut shows at most one of
    // them.
    for (TerminalPicture *relay : {imgDoOn, imgDoOff}) {
        relay->move(Twips::ToPixels({630, 3705, 0, 0}).topLeft());
        relay->hide();
    }
    lblDoFunction = AddFunctionText(QStringLiteral("lblDoFunction"), {2010, 3930, 1635, 255});

    for (int k = 0; k < TerminalModel::HotSpotCount; ++k) {
        auto *spot = new QWidget(this);
        spot->setObjectName(Indexed("imgHotSpot", k));
        spot->setGeometry(Twips::ToPixels(TerminalModel::HotSpotOf(k).area));
        // The analog input's window depends on the control mode at the time of the click.
        AddClickArea(spot, [k] {
            // Only the analog-input spot reads the control mode; every other spot passes 0. A mode
            // that has not been read reaches HotSpotTarget as none.
            const std::optional<int16_t> ctrlMode = k == TerminalModel::AnaInHotSpot
                ? modParamSet::ReadValueOf(DriveObject::ControlMode) : int16_t(0);
            return TerminalModel::HotSpotTarget(k, ctrlMode);
        });
        imgHotSpot.append(spot);
    }
    // The click areas lie over the texts and lamps, in this order.
    for (int k : TerminalModel::HotSpotStacking())
        imgHotSpot[k]->raise();

    // The strip picture sets both the height and the smallest width; the window opens at
    // DesignWidth.
    setMinimumWidth(imgClampOrvel->width());
    setFixedHeight(imgClampOrvel->height());
    resize(DesignWidth, imgClampOrvel->height());
}

void frmTerminal::SetCaptions()
{
    setWindowTitle(modVBLM_RTR::GetText(TextId::Terminal));
}

void frmTerminal::setAnaOut(int16_t value)
{
    // The raw integer becomes a float, and AnaOut rounds it back.
    ShowAnaOut(static_cast<float>(value));
}

void frmTerminal::ShowAnaOut(std::optional<float> value)
{
    // StoreLive keeps value in m_anaOut, and a false result leaves the drawing untouched. The same
    // guard is used by each Show method.
    if (!StoreLive(m_anaOut, value))
        return;
    // When the value has not been read, the text shows none and the bar drops to its own minimum.
    if (!value) {
        modParamSet::ShowValueTextInPlace(lblAoValue, std::nullopt);
        pgbAnaOut->SetValue(pgbAnaOut->Min());
        return;
    }
    const TerminalModel::BarReading reading = TerminalModel::AnaOutReading(*value);
    modParamSet::ShowValueTextInPlace(lblAoValue, reading.text);
    pgbAnaOut->SetValue(reading.bar);
}

int16_t frmTerminal::AnaOut() const
{
    // A value that has not been read gives 0. The float always came from an int16_t here, so
    // rounding returns the same integer.
    return static_cast<int16_t>(std::nearbyint(m_anaOut.value_or(0.0f)));
}

void frmTerminal::setAnaIn(int16_t value)
{
    ShowAnaIn(value);
}

void frmTerminal::ShowAnaIn(std::optional<int16_t> value)
{
    if (!StoreLive(m_anaIn, value))
        return;
    if (!value) {
        modParamSet::ShowValueTextInPlace(lblAiValue, std::nullopt);
        pgbAnaIn->SetValue(pgbAnaIn->Min());
        return;
    }
    // The reading depends on the mode and on the range chosen in UpdateAnaInParams, and it is
    // placed within the bar's current limits.
    const TerminalModel::BarReading reading =
        TerminalModel::AnaInReading(*value, iAnaInMode, m_anaInRange, pgbAnaIn->Min(), pgbAnaIn->Max());
    modParamSet::ShowValueTextInPlace(lblAiValue, reading.text);
    pgbAnaIn->SetValue(reading.bar);
}

void frmTerminal::setDigIn(int16_t value)
{
    ShowDigIn(value);
}

void frmTerminal::ShowDigIn(std::optional<int16_t> value)
{
    // The old value is taken before StoreLive overwrites m_digIn, so RecolourLamps can compare old
    // and new bits. Only the first iNumDigIn lamps are passed.
    const std::optional<int16_t> previous = m_digIn;
    if (StoreLive(m_digIn, value))
        RecolourLamps(ledDigIn.mid(0, iNumDigIn), previous, value, 0, TerminalModel::InputOnColor());
}

void frmTerminal::setDigOut(bool value)
{
    ShowDigOut(value);
}

void frmTerminal::ShowDigOut(std::optional<bool> value)
{
    if (!StoreLive(m_digOut, value))
        return;
    // Comparing an empty optional with true or false gives false, so both pictures hide while the
    // value has not been read.
    imgDoOn->setVisible(value == true);
    imgDoOff->setVisible(value == false);
}

void frmTerminal::MonitorNotGiven(int16_t subIndex)
{
    // Sub-index 5 carries both the digital inputs and the relay, so both are cleared. Sub-indices
    // 9 and 24 are the analog input and output, matching the polled list; any other sub-index is
    // ignored.
    switch (subIndex) {
    case 5:
        ShowDigIn(std::nullopt);
        ShowDigOut(std::nullopt);
        break;
    case 9: ShowAnaIn(std::nullopt); break;
    case 24: ShowAnaOut(std::nullopt); break;
    default: break;
    }
}

void frmTerminal::UpdateAnaInParams()
{
    if (gSuspendUpdates)
        return;
    // The mode is reread before the range because AnaInRangeAfter uses it, together with the
    // previous range, to pick the range to show.
    iAnaInMode = TerminalModel::AnaInMode();
    ShowFunction(lblAiFunction, TerminalModel::FunctionTextOf(DriveObject::AnalogInputRange));
    m_anaInRange = TerminalModel::AnaInRangeAfter(iAnaInMode, m_anaInRange);
    // Without a known range the bar falls back to the model's default limits.
    if (m_anaInRange != nullptr)
        pgbAnaIn->SetRange(m_anaInRange->barMin, m_anaInRange->barMax);
    else
        pgbAnaIn->SetRange(TerminalModel::AnaInBarMin, TerminalModel::AnaInBarMax);
    // The stored input is redrawn so its text and bar follow the new mode and range.
    Reapply([this] { ShowAnaIn(m_anaIn); });
}

void frmTerminal::UpdateAnaOutParams()
{
    if (gSuspendUpdates)
        return;
    ShowFunction(lblAoFunction, TerminalModel::FunctionTextOf(DriveObject::AnalogOutputFunction));
    Reapply([this] { ShowAnaOut(m_anaOut); });
}

void frmTerminal::UpdateDigOutParams()
{
    if (gSuspendUpdates)
        return;
    ShowFunction(lblDoFunction, TerminalModel::FunctionTextOf(DriveObject::RelayFunction));
    Reapply([this] { ShowDigOut(m_digOut); });
}

void frmTerminal::UpdateDigInParams(int16_t index)
{
    // Indexes run from 1 to iNumDigIn; lblDiFunction itself is indexed from 0.
    if (gSuspendUpdates || index < 1 || index > iNumDigIn)
        return;
    ShowFunction(lblDiFunction[index - 1], TerminalModel::FunctionTextOf(TerminalModel::DigInFunctionObject(index)));
    Reapply([this] { ShowDigIn(m_digIn); });
}

void frmTerminal::UpdateDigInInversion()
{
    if (gSuspendUpdates)
        return;
    // The value starts at 0 so that ShowMarks gets 0 if ReadValueOf throws. An empty result from
    // ReadValueOf is passed on to ShowMarks as it is.
    std::optional<int16_t> inversion = 0;
    try {
        inversion = modParamSet::ReadValueOf(DriveObject::DigitalInputInversion);
    } catch (...) {
        // A description without the inversion parameter inverts nothing.
    }
    ShowMarks(imgInv, 0, inversion, iNumDigIn);
}

void frmTerminal::ReapplyValues()
{
    // Every update runs again, and each one returns early on its own while gSuspendUpdates is set.
    UpdateAnaInParams();
    UpdateAnaOutParams();
    UpdateDigOutParams();
    for (int16_t i = 1; i <= TerminalModel::DigInCount; ++i)
        UpdateDigInParams(i);
    UpdateDigInInversion();
}

void frmTerminal::resizeEvent(QResizeEvent *event)
{
    // The base class lays out first; then each stretching spot widens to TextRight and keeps its
    // height.
    TerminalWindow::resizeEvent(event);
    for (int k = 0; k < TerminalModel::HotSpotCount; ++k) {
        if (TerminalModel::HotSpotOf(k).stretches)
            imgHotSpot[k]->resize(TextRight(), imgHotSpot[k]->height());
    }
}
