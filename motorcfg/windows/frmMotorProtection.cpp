#include "motorcfg/windows/frmMotorProtection.h"

#include "comm/DriveObject.h"
#include "motorcfg/MotorProtectionCurves.h"
#include "params/clsParamSet.h"
#include "params/modParamSet.h"
#include "params/windows/ConfigActions.h"
#include "params/windows/GraphPicture.h"
#include "params/windows/modMain.h"
#include "params/windows/modWinUtil.h"
#include "platform/RuntimeError.h"
#include "services/modDUtil.h"
#include "services/modVBLM_RTR.h"
#include "services/PromptService.h"
#include "services/windows/WindowHelpers.h"

#include <QGroupBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <cmath>

namespace {

const QColor LightGrey(0xC0, 0xC0, 0xC0);
const QColor DarkGrey(0x80, 0x80, 0x80);
const QColor FrameGrey(0x40, 0x40, 0x40);

int16_t cachedValue(int32_t objIdx)
{
    return ParamSet().colParams().item(QString::number(objIdx))->iValue();
}

// Checks option index of options and runs its click handler, also when the
// option was checked already (a button that does not change emits nothing).
// A value without an option is a run-time error.
void selectOption(const QVector<QRadioButton *> &options, int32_t index, const std::function<void(int)> &click)
{
    if (index < 0 || index >= options.size())
        throw RuntimeError(ErrNo::SubscriptRange, platformErrorText(ErrNo::SubscriptRange));
    {
        const QSignalBlocker blocker(options[index]);
        options[index]->setChecked(true);
    }
    click(static_cast<int>(index));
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
    optProtection = modDUtil::NewOptionGroup(fraFunction, MotorProtectionCurves::Protections,
                                             [this](int i) { optProtection_Click(i); });
    for (QRadioButton *option : optProtection)
        functions->addWidget(option);
    fraClass = new QGroupBox(this);
    auto *classes = new QGridLayout(fraClass);
    optClass = modDUtil::NewOptionGroup(fraClass, MotorProtectionCurves::Classes, [this](int i) { optClass_Click(i); });
    for (int i = 0; i < optClass.size(); ++i)
        classes->addWidget(optClass[i], i % 4, i / 4);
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
}

bool frmMotorProtection::DoConfig(int32_t &iCfgObj)
{
    modWinUtil::BusyScope busy(modWinUtil::BusyScope::Config);
    if (busy.Refused())
        return false;
    const QString proc = QStringLiteral("DoConfig");
    if (!modWinUtil::ConfigStep(proc, [this] {
            modParamSet::BindToParam(optProtection[0], DriveObject::I2TProtection);
            modParamSet::BindToParam(optClass[0], DriveObject::I2TTripClass);
        }))
        return false;
    if (!modWinUtil::ConfigStep(proc, [this] { SetOptionCaptions(); }))
        return false;
    // A value without its option leaves that group's selection as it was.
    if (!modWinUtil::ConfigStep(proc, [this] {
            selectOption(optProtection, cachedValue(DriveObject::I2TProtection), [this](int i) { optProtection_Click(i); });
        }))
        return false;
    if (!modWinUtil::ConfigStep(proc, [this] {
            selectOption(optClass, cachedValue(DriveObject::I2TTripClass), [this](int i) { optClass_Click(i); });
        }))
        return false;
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

void frmMotorProtection::optProtection_Click(int index)
{
    const int32_t old = m_Protection;
    m_Protection = index;
    DrawCooling();
    if (MotorProtectionCurves::ChangesTripChart(old, m_Protection))
        DrawTimes();
}

void frmMotorProtection::optClass_Click(int index)
{
    m_Class = index;
    DrawTimes();
}

void frmMotorProtection::DrawTimes()
{
    picTimes->setDrawWidth(1);
    picTimes->Scale(MotorProtectionCurves::TimesLeft, MotorProtectionCurves::TimesTop, m_XMax + 5,
                    MotorProtectionCurves::TimesBottom);
    picTimes->Cls();
    DrawTimesGrid(*picTimes);
    DrawTripCurve();
}

void frmMotorProtection::DrawTimesGrid(GraphPicture &pic)
{
    for (int k = 1; k <= 4; ++k) {
        const float x = static_cast<float>(100 * std::log10(k));
        pic.Line(x, 100, x, 400, LightGrey);
    }
    for (int y0 = 100; y0 <= 300; y0 += 100) {
        for (int k = 1; k <= 9; ++k) {
            const float y = static_cast<float>(y0 + 100 * std::log10(k));
            pic.Line(0, y, m_XMax, y, k == 1 ? DarkGrey : LightGrey);
        }
    }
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
    const QColor color = MotorProtectionCurves::CurveColor(m_Protection);
    const QVector<QPointF> points = MotorProtectionCurves::TripCurve(m_Class);
    for (qsizetype i = 1; i < points.size(); ++i) {
        picTimes->Line(static_cast<float>(points[i - 1].x()), static_cast<float>(points[i - 1].y()),
                       static_cast<float>(points[i].x()), static_cast<float>(points[i].y()), color);
    }
    picTimes->setForeColor(Qt::black);
}

void frmMotorProtection::DrawCooling()
{
    GraphPicture &pic = *picCooling;
    pic.setDrawWidth(1);
    pic.Scale(-30, 115, 110, -30);
    pic.Cls();
    pic.Line(50, 0, 50, 102, LightGrey);
    pic.Line(100, 0, 100, 102, LightGrey);
    dottedLine(pic, 0, 60, 102, 60, LightGrey);
    dottedLine(pic, 0, 100, 102, 100, LightGrey);
    pic.Line(0, 0, 105, 0, Qt::black);
    pic.Line(0, 0, 0, 105, Qt::black);
    const QColor color = MotorProtectionCurves::CurveColor(m_Protection);
    for (const QLineF &line : MotorProtectionCurves::CoolingCurve(m_Protection)) {
        pic.Line(static_cast<float>(line.x1()), static_cast<float>(line.y1()), static_cast<float>(line.x2()),
                 static_cast<float>(line.y2()), color);
    }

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

bool frmMotorProtection::Apply()
{
    return ConfigActions::Apply([this](ApplyList &list) {
        // A group without a selection (its cached value had no option) has
        // no value the user chose: nothing is written until one is chosen.
        if (!modDUtil::AnyOptionSelected(optProtection) || !modDUtil::AnyOptionSelected(optClass)) {
            Prompt::MsgBox(modVBLM_RTR::GetText(TextId::PleaseSelectAnOptionInEach), Mb::OKOnly);
            return false;
        }
        return modMain::AddApplyObject(list, DriveObject::I2TProtection, m_Protection, optProtection[m_Protection])
            && modMain::AddApplyObject(list, DriveObject::I2TTripClass, m_Class, optClass[m_Class]);
    });
}

void frmMotorProtection::cmdOK_Click()
{
    if (Apply() && !IsUnloaded())
        Unload();
}
