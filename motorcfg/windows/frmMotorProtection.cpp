/*
 * Shows and edits the drive's I2T protection function and trip class as two option groups. From
 * the pair it draws two charts: trip time against motor current on log scales, and cooling against
 * frequency. Each group keeps its value in a WindowCopy, which is filled from the parameter set in
 * DoConfig and then changed by FollowParamValue, a click, Sending and TakeApplied. The charts are
 * redrawn from those values, and "not read" is printed where MotorProtectionCurves returns no
 * curve. DoConfig binds, captions, fills, draws and shows in that order, each step run through
 * ConfigStep. Apply writes only the groups that hold a value.
 */
#include "motorcfg/windows/frmMotorProtection.h"

#include "comm/DriveObject.h"
#include "motorcfg/MotorProtectionCurves.h"
#include "motorcfg/windows/ChoiceWrites.h"
#include "params/clsParamSet.h"
#include "params/modParamSet.h"
#include "params/windows/ConfigActions.h"
#include "params/windows/GraphPicture.h"
#include "params/windows/modMain.h"
#include "params/windows/modWinUtil.h"
#include "params/windows/ParamControls.h"
#include "services/modDUtil.h"
#include "services/modVBLM_RTR.h"
#include "services/PromptService.h"
#include "services/windows/WindowHelpers.h"

#include <QGroupBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>

namespace {

const QColor LightGrey(0xC0, 0xC0, 0xC0);
const QColor DarkGrey(0x80, 0x80, 0x80);
const QColor FrameGrey(0x40, 0x40, 0x40);

// The set's value for the object, or none while it is not read.
std::optional<int16_t> held(int16_t objIdx)
{
    return modParamSet::ReadValueOf(objIdx);
}

void drawCurve(GraphPicture &pic, const MotorProtectionCurves::ChartCurve &curve)
{
    // Each segment is drawn in the curve's own colour, in the picture's scale units.
    for (const QLineF &line : curve.lines) {
        pic.Line(static_cast<float>(line.x1()), static_cast<float>(line.y1()), static_cast<float>(line.x2()),
                 static_cast<float>(line.y2()), curve.color);
    }
}

// A group's value chosen by the user: its not-read mark goes.
void chosen(WindowCopy<int32_t> &value, int index, QLabel *mark)
{
    value.Choose(index);
    modParamSet::ShowNotReadMark(mark, false);
}

// A dotted line: a dot about every third pixel along it.
void dottedLine(GraphPicture &pic, float x1, float y1, float x2, float y2, const QColor &color)
{
    const QPointF from = pic.ToPixel(x1, y1);
    const QPointF to = pic.ToPixel(x2, y2);
    const double pixels = std::hypot(to.x() - from.x(), to.y() - from.y());
    const int dots = static_cast<int>(pixels / 3);
    if (dots < 1)
        return;
    const float dx = (x2 - x1) / static_cast<float>(dots);
    const float dy = (y2 - y1) / static_cast<float>(dots);
    // One pixel long, in units of the scale.
    const float lx = static_cast<float>(dx / (pixels / dots));
    const float ly = static_cast<float>(dy / (pixels / dots));
    // The loop runs to dots inclusive, so both ends get a dot: that is 31 dots for the 90-pixel
    // line.
    for (int i = 0; i <= dots; ++i) {
        const float x = x1 + dx * static_cast<float>(i);
        const float y = y1 + dy * static_cast<float>(i);
        pic.Line(x, y, x + lx, y + ly, color);
    }
}

void box(GraphPicture &pic, float x1, float y1, float x2, float y2, const QColor &color)
{
    pic.Line(x1, y1, x2, y1, color);
    pic.Line(x2, y1, x2, y2, color);
    pic.Line(x2, y2, x1, y2, color);
    pic.Line(x1, y2, x1, y1, color);
}

} // namespace

frmMotorProtection::frmMotorProtection(QWidget *parent) : ConfigWindow(parent)
{
    setObjectName(QStringLiteral("frmMotorProtection"));
    fraFunction = new QGroupBox(this);
    auto *functions = new QVBoxLayout(fraFunction);
    // Each button passes its index to the handler, and that index is also the value the group
    // stands for.
    optProtection = modDUtil::NewOptionGroup(fraFunction, MotorProtectionCurves::Protections,
                                             [this](int i) { optProtection_Click(i); });
    for (QRadioButton *option : optProtection)
        functions->addWidget(option);
    lblProtectionNotRead = new QLabel(fraFunction);
    lblProtectionNotRead->hide();
    functions->addWidget(lblProtectionNotRead);
    fraClass = new QGroupBox(this);
    auto *classes = new QGridLayout(fraClass);
    optClass = modDUtil::NewOptionGroup(fraClass, MotorProtectionCurves::Classes, [this](int i) { optClass_Click(i); });
    for (int i = 0; i < optClass.size(); ++i)
        classes->addWidget(optClass[i], i % 4, i / 4);
    lblClassNotRead = new QLabel(fraClass);
    lblClassNotRead->hide();
    // The label takes row 4, below the four option rows, and spans two columns.
    classes->addWidget(lblClassNotRead, 4, 0, 1, 2);
    picTimes = new GraphPicture(this);
    picTimes->setFixedSize(340, 240);
    picCooling = new GraphPicture(this);
    picCooling->setFixedSize(340, 190);

    auto *options = new QVBoxLayout;
    options->addWidget(fraFunction);
    options->addWidget(fraClass);
    options->addStretch();
    auto *charts = new QVBoxLayout;
    charts->addWidget(picTimes);
    charts->addWidget(picCooling);
    auto *top = new QHBoxLayout;
    top->addLayout(options);
    top->addLayout(charts);
    QHBoxLayout *buttons = ConfigActions::ButtonRow(this, cmdOK, cmdApply, cmdCancel, [this] { cmdOK_Click(); },
                                                     [this] { Apply(); });
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
}

void frmMotorProtection::Form_Load()
{
    SetCaptions();
    FitToContents();
    modWinUtil::CenterForm(this);
    // The trip chart's x is 100·log10 of the current multiple, so x = 0 is once the rated current
    // and m_XMax ≈ 60.2 is four times it. The grid and the curve both use this mapping.
    m_XMax = modDUtil::Log10(4) * 100;
}

void frmMotorProtection::SetCaptions()
{
    setWindowTitle(modVBLM_RTR::GetText(TextId::I2TMotorProtection));
    cmdApply->setText(modVBLM_RTR::GetText(TextId::ApplyKey));
    cmdOK->setText(modVBLM_RTR::GetText(TextId::OK));
    cmdCancel->setText(modVBLM_RTR::GetText(TextId::Cancel));
    fraFunction->setTitle(modVBLM_RTR::GetText(TextId::Protection));
    // The same word in every language.
    fraClass->setTitle(QStringLiteral("Class"));
    // The marks are set again with each caption pass, and each is shown only while its value is
    // not read.
    modParamSet::ShowNotReadMark(lblProtectionNotRead, m_Protection.NotRead());
    modParamSet::ShowNotReadMark(lblClassNotRead, m_Class.NotRead());
}

bool frmMotorProtection::DoConfig(int32_t &iCfgObj)
{
    modWinUtil::BusyScope busy(modWinUtil::BusyScope::Config);
    if (busy.Refused())
        return false;
    const QString proc = QStringLiteral("DoConfig");
    if (!modWinUtil::ConfigStep(proc, [this] {
            // Each group is bound through its first option.
            modParamSet::BindToParam(optProtection[0], DriveObject::I2TProtection);
            modParamSet::BindToParam(optClass[0], DriveObject::I2TTripClass);
        }))
        return false;
    if (!modWinUtil::ConfigStep(proc, [this] { SetOptionCaptions(); }))
        return false;
    // A value without its option leaves that group with none chosen.
    if (!modWinUtil::ConfigStep(proc, [this] {
            m_Protection.Fill(held(DriveObject::I2TProtection));
            modParamSet::ShowOptionValue(optProtection, lblProtectionNotRead, m_Protection.Value());
        }))
        return false;
    if (!modWinUtil::ConfigStep(proc, [this] {
            m_Class.Fill(held(DriveObject::I2TTripClass));
            modParamSet::ShowOptionValue(optClass, lblClassNotRead, m_Class.Value());
        }))
        return false;
    if (!modWinUtil::ConfigStep(proc, [this] {
            // The charts are drawn only after both values are filled: cooling reads the protection
            // value, and the trip chart reads both.
            DrawCooling();
            DrawTimes();
        }))
        return false;
    // The result of this last step is what DoConfig returns.
    return modWinUtil::ConfigStep(proc, [&] {
        PromptService::instance().SetWaitCursor(false);
        // The option texts replaced the empty load captions.
        FitToContents();
        Show();
        modWinUtil::FocusParamControl(iCfgObj, this);
    });
}

void frmMotorProtection::SetOptionCaptions()
{
    clsParamSet &set = ParamSet();
    for (int i = 0; i < optProtection.size(); ++i)
        optProtection[i]->setText(set.FunctionTerm(DriveObject::I2TProtection, i));
    for (int i = 0; i < optClass.size(); ++i)
        optClass[i]->setText(set.FunctionTerm(DriveObject::I2TTripClass, i));
}

void frmMotorProtection::FollowParamValue(int16_t iObjIdx)
{
    const bool protection = iObjIdx == DriveObject::I2TProtection;
    // Any other object does not concern this window and is ignored.
    if (!protection && iObjIdx != DriveObject::I2TTripClass)
        return;
    WindowCopy<int32_t> &value = protection ? m_Protection : m_Class;
    // When Follow returns false, the options and the charts stay as they are.
    if (!value.Follow(held(iObjIdx)))
        return;
    try {
        modParamSet::ShowOptionValue(protection ? optProtection : optClass,
                                     protection ? lblProtectionNotRead : lblClassNotRead, value.Value());
    } catch (...) {
        // A value read without its option shows none chosen, as when the
        // window opens on it, which tells it.
    }
    // Both charts are redrawn whichever value changed, because the protection value feeds both of
    // them.
    DrawCooling();
    DrawTimes();
}

void frmMotorProtection::optProtection_Click(int index)
{
    // The previous value is kept before chosen replaces it, so ChangesTripChart can compare the
    // two. The cooling chart depends only on protection and is always redrawn. The trip chart is
    // redrawn only when the change affects it.
    const std::optional<int32_t> old = m_Protection.Value();
    chosen(m_Protection, index, lblProtectionNotRead);
    DrawCooling();
    if (MotorProtectionCurves::ChangesTripChart(old, index))
        DrawTimes();
}

void frmMotorProtection::optClass_Click(int index)
{
    chosen(m_Class, index, lblClassNotRead);
    DrawTimes();
}

void frmMotorProtection::DrawTimes()
{
    picTimes->setDrawWidth(1);
    // The x range ends 5 units past m_XMax, which leaves a margin to the right of the 4x line.
    picTimes->Scale(MotorProtectionCurves::TimesLeft, MotorProtectionCurves::TimesTop, m_XMax + 5,
                    MotorProtectionCurves::TimesBottom);
    // The picture is cleared before the grid is drawn, so no earlier curve remains.
    picTimes->Cls();
    DrawTimesGrid(*picTimes);
    DrawTripCurve();
}

void frmMotorProtection::DrawTimesGrid(GraphPicture &pic)
{
    for (int k = 1; k <= 4; ++k) {
        // The vertical lines fall at k = 1 to 4 times the rated current, at x = 0, 30.1, 47.7 and
        // 60.2.
        const float x = static_cast<float>(100 * std::log10(k));
        pic.Line(x, 100, x, 400, LightGrey);
    }
    for (int y0 = 100; y0 <= 300; y0 += 100) {
        for (int k = 1; k <= 9; ++k) {
            // Each decade starting at 100, 200 and 300 (10 s, 100 s and 1000 s) gets nine lines at
            // y0 + 100·log10(k), so 20 s lies at 130.1. The k = 1 line, which marks the decade
            // itself, is drawn darker.
            const float y = static_cast<float>(y0 + 100 * std::log10(k));
            pic.Line(0, y, m_XMax, y, k == 1 ? DarkGrey : LightGrey);
        }
    }
    // The frame runs from y = 100 to 400, which is 10 s to 10000 s.
    box(pic, 0, 100, m_XMax, 400, FrameGrey);

    using namespace modWinUtil;
    pic.setForeColor(Qt::black);
    PrintAt(pic, QStringLiteral("10s"), -1, 100, AlignRight | AlignMiddle);
    PrintAt(pic, QStringLiteral("100s"), -1, 200, AlignRight | AlignMiddle);
    PrintAt(pic, QStringLiteral("1000s"), -1, 300, AlignRight | AlignMiddle);
    PrintAt(pic, QStringLiteral("1"), 0, 93, AlignCenter | AlignTop);
    PrintAt(pic, QStringLiteral("4"), m_XMax, 93, AlignCenter | AlignTop);
    PrintAt(pic, QStringLiteral("x Ir"), m_XMax / 2, 90, AlignCenter | AlignTop);
}

void frmMotorProtection::DrawTripCurve()
{
    // When no curve exists for the pair, "not read" is printed in the middle of the frame.
    if (const auto curve = MotorProtectionCurves::TripChart(m_Protection.Value(), m_Class.Value()))
        drawCurve(*picTimes, *curve);
    else
        modParamSet::PrintNotRead(*picTimes, m_XMax / 2, 250);
    picTimes->setForeColor(Qt::black);
}

void frmMotorProtection::DrawCooling()
{
    GraphPicture &pic = *picCooling;
    pic.setDrawWidth(1);
    // Here y runs from 115 at the top down to -30, so values rise upward. The negative margins
    // hold the labels printed below and to the left of the axes.
    pic.Scale(-30, 115, 110, -30);
    pic.Cls();
    // The vertical lines mark f/fr at 0.5 and 1. The dotted lines mark 60% and 100%.
    pic.Line(50, 0, 50, 102, LightGrey);
    pic.Line(100, 0, 100, 102, LightGrey);
    dottedLine(pic, 0, 60, 102, 60, LightGrey);
    dottedLine(pic, 0, 100, 102, 100, LightGrey);
    pic.Line(0, 0, 105, 0, Qt::black);
    pic.Line(0, 0, 0, 105, Qt::black);
    if (const auto curve = MotorProtectionCurves::CoolingChart(m_Protection.Value()))
        drawCurve(pic, *curve);
    else
        modParamSet::PrintNotRead(pic, 50, 50);

    using namespace modWinUtil;
    pic.setForeColor(Qt::black);
    PrintAt(pic, QStringLiteral("Q-"), -5, 30, AlignRight | AlignMiddle);
    PrintAt(pic, QStringLiteral("60%"), -2, 60, AlignRight | AlignMiddle);
    PrintAt(pic, QStringLiteral("100%"), -2, 100, AlignRight | AlignMiddle);
    PrintAt(pic, QStringLiteral("0"), 0, -2, AlignCenter | AlignTop);
    PrintAt(pic, QStringLiteral("0.5"), 50, -2, AlignCenter | AlignTop);
    PrintAt(pic, QStringLiteral("f/fr"), 75, -5, AlignCenter | AlignTop);
    PrintAt(pic, QStringLiteral("1"), 100, -2, AlignCenter | AlignTop);
}

void frmMotorProtection::TakeApplied(const ApplyList &writes)
{
    // Each group takes its own writes first, and then the base class takes the list.
    ChoiceWrites::Applied(m_Protection, writes, DriveObject::I2TProtection);
    ChoiceWrites::Applied(m_Class, writes, DriveObject::I2TTripClass);
    ConfigWindow::TakeApplied(writes);
}

void frmMotorProtection::Sending(const ApplyList &writes)
{
    // Only a group whose object appears in the writes is marked as sent.
    if (const std::optional<int32_t> protection = ConfigActions::WrittenValue(writes, DriveObject::I2TProtection))
        m_Protection.Sent(*protection);
    if (const std::optional<int32_t> iClass = ConfigActions::WrittenValue(writes, DriveObject::I2TTripClass))
        m_Class.Sent(*iClass);
    ConfigWindow::Sending(writes);
}

bool frmMotorProtection::Apply()
{
    return ConfigActions::Apply(this, [this](ApplyList &list) {
        // A group held without a selection (its value had no option) has no
        // value the user chose: nothing is written until one is chosen. A
        // group not read, left so, is the drive's own: it is not written.
        const std::optional<int32_t> protection = m_Protection.Value();
        const std::optional<int32_t> iClass = m_Class.Value();
        if ((protection && !modDUtil::AnyOptionSelected(optProtection))
            || (iClass && !modDUtil::AnyOptionSelected(optClass))) {
            Prompt::MsgBox(modVBLM_RTR::GetText(TextId::PleaseSelectAnOptionInEach), Mb::OKOnly);
            return false;
        }
        return (!protection
                || modMain::AddApplyObject(list, DriveObject::I2TProtection, *protection, optProtection[*protection]))
            && (!iClass || modMain::AddApplyObject(list, DriveObject::I2TTripClass, *iClass, optClass[*iClass]));
    });
}

void frmMotorProtection::cmdOK_Click()
{
    ApplyThenUnload([this] { return Apply(); });
}
