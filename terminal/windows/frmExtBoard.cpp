/*
 * Builds the extension board window in its constructor: a picture of the board clamps, then lamps,
 * inversion marks and function labels for the inputs and outputs, two Sub-D pictures in a group
 * box, and overlaid click spots, all at twip positions. Live updates arrive through setDigState
 * and DigStateNotGiven, which both go through ShowDigState to store the word and recolour the
 * lamps. UpdateDigParams refreshes the function texts and inversion marks, then redraws the lamps
 * from the stored word.
 */
#include "terminal/windows/frmExtBoard.h"

#include "comm/DriveObject.h"
#include "params/modParamSet.h"
#include "platform/Twips.h"
#include "platform/windows/Led.h"
#include "services/globals.h"
#include "services/modDUtil.h"
#include "services/modVBLM_RTR.h"
#include "terminal/ExtBoardModel.h"
#include "terminal/windows/TerminalPicture.h"

#include <QGroupBox>
#include <QLabel>

namespace {

// The extension board's inputs and outputs.
const QVector<PollObject> polled{
    {0x2407, 26},
};

} // namespace

frmExtBoard::frmExtBoard(QWidget *parent)
    : TerminalWindow(QStringLiteral("frmExtBoard"), 0x400, polled, {7995, 1200, 3750, 5000}, parent)
{
    using namespace ExtBoardModel;

    imgClampsExtBrd = new TerminalPicture(TerminalPicture::BoardClamps, this);
    imgClampsExtBrd->setObjectName(QStringLiteral("imgClampsExtBrd"));

    // Input lamps start 45 twips down and step 300 twips per clamp row, so E3 sits at 645; output
    // lamps start at 1620, below the gap after the inputs.
    for (int16_t i = 1; i <= DigInCount; ++i)
        ledDigIn.append(AddLamp(Indexed("ledDigIn", i), {630, 45 + 300 * (i - 1), 225, 225}));
    for (int16_t i = 1; i <= DigOutCount; ++i)
        ledDigOut.append(AddLamp(Indexed("ledDigOut", i), {630, 1620 + 300 * (i - 1), 225, 225}));

    for (int i = 1; i <= DigInCount + DigOutCount; ++i) {
        auto *mark = new TerminalPicture(TerminalPicture::InversionMark, this);
        mark->setObjectName(Indexed("imgInv", i));
        // Marks up to DigInCount sit beside the inputs and the rest beside the outputs; with five
        // inputs, mark 6 is the first output mark, at 1695.
        const int top = i <= DigInCount ? 120 + 300 * (i - 1) : 1695 + 300 * (i - DigInCount - 1);
        mark->move(Twips::ToPixels({930, top, 0, 0}).topLeft());
        // The mark stays hidden until ShowMarks decides from the inversion parameter.
        mark->hide();
        imgInv.append(mark);
    }

    // Labels are appended in terminal order, so terminal i sits at index i - 1, which
    // UpdateDigParams relies on.
    for (int16_t i = 1; i <= DigInCount; ++i)
        lblDiFunction.append(AddFunctionText(Indexed("lblDiFunction", i), {1170, 30 + 300 * (i - 1), 2475, 255},
                                             InputTarget(i)));
    for (int16_t i = 1; i <= DigOutCount; ++i)
        lblDoFunction.append(AddFunctionText(Indexed("lblDoFunction", i), {1170, 1605 + 300 * (i - 1), 2475, 255},
                                             OutputTarget(i)));

    fraSubCons = new QGroupBox(this);
    fraSubCons->setObjectName(QStringLiteral("fraSubCons"));
    fraSubCons->setGeometry(Twips::ToPixels({3, 2580, 2355, 735}));
    imgStepDir = new TerminalPicture(TerminalPicture::SubD9, fraSubCons);
    imgStepDir->setObjectName(QStringLiteral("imgStepDir"));
    imgStepDir->move(Twips::ToPixels({120, 240, 0, 0}).topLeft());
    // Each lambda asks for its target only when the click happens.
    AddClickArea(imgStepDir, [] { return StepDirTarget(); });
    imgResolver = new TerminalPicture(TerminalPicture::SubD15, fraSubCons);
    imgResolver->setObjectName(QStringLiteral("imgResolver"));
    imgResolver->move(Twips::ToPixels({1080, 240, 0, 0}).topLeft());
    AddClickArea(imgResolver, [] { return ResolverTarget(); });

    // Created in their order, so that each lies over the one before.
    for (int k = 1; k <= HotSpotCount; ++k) {
        auto *spot = new QWidget(this);
        spot->setObjectName(Indexed("imgHotSpot", k));
        spot->setGeometry(Twips::ToPixels(HotSpotArea(k)));
        // k is captured by value so that each spot keeps its own number.
        AddClickArea(spot, [k] { return HotSpotTarget(k); });
        imgHotSpot.append(spot);
    }

    // As high as the clamps at least and as the sockets' frame at most;
    // never narrower than a clamp's click area.
    setMinimumSize(imgHotSpot.first()->width(), imgClampsExtBrd->height());
    // bottom() is the last pixel row, so adding 1 gives a height reaching the group box's lower
    // edge.
    setMaximumHeight(fraSubCons->geometry().bottom() + 1);
    // The window starts at the design width and at its full allowed height.
    resize(DesignWidth, maximumHeight());
}

void frmExtBoard::SetCaptions()
{
    setWindowTitle(modVBLM_RTR::GetText(TextId::ExtensionBoard));
    fraSubCons->setTitle(modVBLM_RTR::GetText(TextId::SubDConnectors));
}

void frmExtBoard::ShowForm()
{
    // Below the supported version the base ShowForm is never called, so the window stays closed.
    if (!ExtBoardModel::BoardSupported(gSwVersion))
        return;
    TerminalWindow::ShowForm();
}

void frmExtBoard::setDigState(int16_t value)
{
    ShowDigState(value);
}

void frmExtBoard::DigStateNotGiven()
{
    ShowDigState(std::nullopt);
}

void frmExtBoard::ShowDigState(std::optional<int16_t> value)
{
    // Taken before StoreLive updates m_digState, so RecolourLamps can compare the old and new
    // bits.
    const std::optional<int16_t> previous = m_digState;
    if (!StoreLive(m_digState, value))
        return;
    // Both lamp rows read the same word, each from its own first bit.
    RecolourLamps(ledDigIn, previous, value, ExtBoardModel::InputFirstBit, TerminalModel::InputOnColor());
    RecolourLamps(ledDigOut, previous, value, ExtBoardModel::OutputFirstBit, TerminalModel::OutputOnColor());
}

void frmExtBoard::UpdateDigParams()
{
    using namespace ExtBoardModel;
    // Skipped while updates are suspended or on an unsupported version, so the labels keep their
    // earlier content there.
    if (gSuspendUpdates || !BoardSupported(gSwVersion))
        return;
    try {
        for (int16_t i = 1; i <= DigInCount; ++i)
            ShowFunction(lblDiFunction[i - 1], TerminalModel::FunctionTextOf(InputFunctionObject(i)));
        for (int16_t i = 1; i <= DigOutCount; ++i)
            ShowFunction(lblDoFunction[i - 1], TerminalModel::FunctionTextOf(OutputFunctionObject(i)));
        // Input marks fill imgInv from index 0 and output marks follow from DigInCount, matching
        // the order in which they were created.
        ShowMarks(imgInv, 0, modParamSet::ReadValueOf(DriveObject::ExtInputInversion), DigInCount);
        ShowMarks(imgInv, DigInCount, modParamSet::ReadValueOf(DriveObject::ExtOutputInversion), DigOutCount);
        // The stored word is shown again through Reapply, which sets fForceUpdate so that every
        // lamp is recoloured against the new texts.
        Reapply([this] { ShowDigState(m_digState); });
    } catch (...) {
        // Any failure ends the update with one error report; labels already set keep their new
        // text.
        modDUtil::ShowError(QStringLiteral("UpdateDigParams"));
    }
}

void frmExtBoard::ReapplyValues()
{
    // Re-applying values reloads the texts and marks and then redraws the lamps.
    UpdateDigParams();
}
