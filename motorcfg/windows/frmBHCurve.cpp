/*
 * Edits the motor's three magnetisation values and plots the curve they describe. The constructor
 * lays out three value boxes, the picture with its axis labels, and the button row. DoConfig binds
 * the boxes to the drive objects from DriveObject::BHCurve on, reads their values and draws.
 * Leaving a box, pressing Enter, the defaults button and a followed value can each lead to
 * DrawBHCurve. DrawBHCurve redraws the axes, and the curve as well when all three boxes hold known
 * numbers. Apply writes the three boxes, and OK hands Apply to ApplyThenUnload.
 */
#include "motorcfg/windows/frmBHCurve.h"

#include "comm/DriveObject.h"
#include "comm/TypedNumber.h"
#include "motorcfg/BHCharacteristic.h"
#include "params/clsParamSet.h"
#include "params/modParamSet.h"
#include "params/windows/ConfigActions.h"
#include "params/windows/GraphPicture.h"
#include "params/windows/modMain.h"
#include "params/windows/modWinUtil.h"
#include "params/windows/ParamControls.h"
#include "platform/RuntimeError.h"
#include "services/modDUtil.h"
#include "services/modVBLM_RTR.h"
#include "services/PromptService.h"
#include "services/windows/WindowHelpers.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

namespace {

const QColor CurveRed(0xFF, 0, 0);

const clsParamTag &paramOf(int32_t objIdx)
{
    // The set keys its parameters by the object index written as decimal text.
    return *ParamSet().colParams().item(QString::number(objIdx));
}

QLabel *axisLabel(const QString &richText, QWidget *parent)
{
    auto *label = new QLabel(richText, parent);
    label->setTextFormat(Qt::RichText);
    // Clicks pass through the label to the picture below it.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont font = label->font();
    font.setItalic(true);
    label->setFont(font);
    // Sized now so that PlaceAxisLabels can offset the label by its width and height.
    label->adjustSize();
    return label;
}

} // namespace

frmBHCurve::frmBHCurve(QWidget *parent) : ConfigWindow(parent)
{
    setObjectName(QStringLiteral("frmBHCurve"));
    fraAddMotVal = new QGroupBox(this);
    auto *values = new QGridLayout(fraAddMotVal);
    lblMagP1 = new QLabel(fraAddMotVal);
    lblMagP2 = new QLabel(fraAddMotVal);
    lblMagP3 = new QLabel(fraAddMotVal);
    QLabel *names[] = {lblMagP1, lblMagP2, lblMagP3};
    // Three boxes, one for each index from FirstBox to LastBox, each placed beside its name label.
    for (int i = 0; i < static_cast<int>(m_boxes.size()); ++i) {
        auto *box = new QLineEdit(fraAddMotVal);
        box->setAlignment(Qt::AlignRight);
        box->installEventFilter(this);
        m_boxes[i] = box;
        values->addWidget(names[i], i, 0);
        values->addWidget(box, i, 1);
    }
    // The empty row after the boxes takes the spare height, which keeps the boxes at the top.
    values->setRowStretch(static_cast<int>(m_boxes.size()), 1);

    picChara = new GraphPicture(this);
    picChara->setFixedSize(300, 300);
    // The axes: the magnetizing current to the right, the flux upwards.
    imgInue = axisLabel(QStringLiteral("i<sub>&mu;</sub>"), picChara);
    imgPsi = axisLabel(QStringLiteral("&Psi;"), picChara);
    PlaceAxisLabels();

    cmdDefault = new QPushButton(this);

    auto *left = new QVBoxLayout;
    left->addWidget(fraAddMotVal);
    left->addWidget(cmdDefault);
    left->addStretch();
    auto *top = new QHBoxLayout;
    top->addLayout(left);
    top->addWidget(picChara);
    QHBoxLayout *buttons = ConfigActions::ButtonRow(this, cmdOK, cmdApply, cmdCancel, [this] { cmdOK_Click(); },
                                                     [this] { Apply(); });
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);

    connect(cmdDefault, &QPushButton::clicked, this, [this] { cmdDefault_Click(); });
}

QLineEdit *frmBHCurve::txtMotParam(int index) const
{
    // Index 8 maps to m_boxes[0] and index 10 to m_boxes[2]; 7 or 11 raise a subscript-range
    // error.
    if (index < FirstBox || index > LastBox)
        throw RuntimeError(ErrNo::SubscriptRange, platformErrorText(ErrNo::SubscriptRange));
    return m_boxes[static_cast<size_t>(index - FirstBox)];
}

void frmBHCurve::Form_Load()
{
    SetCaptions();
    FitToContents();
    modWinUtil::CenterForm(this);
}

void frmBHCurve::SetCaptions()
{
    setWindowTitle(modVBLM_RTR::GetText(TextId::BHCurve));
    cmdCancel->setText(modVBLM_RTR::GetText(TextId::Cancel));
    cmdOK->setText(modVBLM_RTR::GetText(TextId::OK));
    cmdApply->setText(modVBLM_RTR::GetText(TextId::Apply));
    fraAddMotVal->setTitle(modVBLM_RTR::GetText(TextId::BHParameter));
    cmdDefault->setText(modVBLM_RTR::GetText(TextId::DefaultValues));
    lblMagP3->setText(modVBLM_RTR::GetText(TextId::MagP3));
    lblMagP2->setText(modVBLM_RTR::GetText(TextId::MagP2));
    lblMagP1->setText(modVBLM_RTR::GetText(TextId::MagP1));
    // Room for the widest value and for "not read" in the language now
    // chosen, which a longer label does not take.
    for (QLineEdit *box : m_boxes)
        box->setFixedWidth(modParamSet::ValueBoxWidth(box, QStringLiteral("-00000.00")));
}

void frmBHCurve::PlaceAxisLabels()
{
    // The scale is set first because ToPixel converts chart coordinates with it, so the labels are
    // placed correctly before anything is drawn.
    picChara->Scale(BHCharacteristic::Left, BHCharacteristic::Top, BHCharacteristic::Right, BHCharacteristic::Bottom);
    // Beside the arrow ends of the axes: the flux above the vertical one,
    // the current below the right end of the horizontal one.
    const QPointF psi = picChara->ToPixel(3, 112);
    // The flux label starts at its point and is centred on it vertically. The current label ends
    // at its point and hangs below it.
    imgPsi->move(static_cast<int>(psi.x()), static_cast<int>(psi.y()) - imgPsi->height() / 2);
    const QPointF current = picChara->ToPixel(104, -3);
    imgInue->move(static_cast<int>(current.x()) - imgInue->width(), static_cast<int>(current.y()));
}

bool frmBHCurve::eventFilter(QObject *watched, QEvent *event)
{
    auto *box = qobject_cast<QLineEdit *>(watched);
    if (box != nullptr && std::find(m_boxes.begin(), m_boxes.end(), box) != m_boxes.end()) {
        // SelectWhileFocused handles the selection for every event. Return or Enter also runs
        // LostFocus, so the curve is redrawn without leaving the box.
        modDUtil::SelectWhileFocused(box, event);
        switch (event->type()) {
        case QEvent::FocusOut:
            txtMotParam_LostFocus(box);
            break;
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter)
                txtMotParam_LostFocus(box);
            break;
        }
        default:
            break;
        }
    }
    return ConfigWindow::eventFilter(watched, event);
}

bool frmBHCurve::DoConfig(int32_t &iCfgObj)
{
    modWinUtil::BusyScope busy(modWinUtil::BusyScope::Config);
    if (busy.Refused())
        return false;
    const QString proc = QStringLiteral("DoConfig");
    QLabel *names[] = {lblMagP1, lblMagP2, lblMagP3};
    // Object indexes follow box order: box 8 binds DriveObject::BHCurve and box 10 binds BHCurve +
    // 2.
    for (int i = FirstBox; i <= LastBox; ++i) {
        const int32_t objIdx = DriveObject::BHCurve + i - FirstBox;
        if (!modWinUtil::ConfigStep(proc, [&] {
                modParamSet::BindToParam(txtMotParam(i), objIdx);
                // The label now shows the parameter's description instead of the caption that
                // SetCaptions gave it.
                names[i - FirstBox]->setText(paramOf(objIdx).sDescription());
            }))
            return false;
    }
    // Values are read only after all three boxes are bound. A value that cannot be got raises an
    // error inside its step, and that step's failure ends DoConfig.
    for (int i = FirstBox; i <= LastBox; ++i) {
        if (!modWinUtil::ConfigStep(proc, [&] {
                if (!modParamSet::GetParamToRealInput(txtMotParam(i)))
                    modDUtil::RaiseError(modVBLM_RTR::GetText(TextId::GettingBHValue));
                // "not read" for a value the program does not know.
                modParamSet::FollowParamValue(txtMotParam(i));
            }))
            return false;
    }
    // Drawn before the window is shown, so it opens with either the curve or "not read".
    DrawBHCurve();
    return modWinUtil::ConfigStep(proc, [&] {
        PromptService::instance().SetWaitCursor(false);
        // The descriptions replaced the load texts: the rows take their width.
        FitToContents();
        Show();
        modWinUtil::FocusParamControl(iCfgObj, this);
    });
}

void frmBHCurve::DrawBHCurve()
{
    // Each step on its own: a value that gives no curve still leaves the axes.
    try {
        picChara->Scale(BHCharacteristic::Left, BHCharacteristic::Top, BHCharacteristic::Right,
                        BHCharacteristic::Bottom);
        picChara->Cls();
        picChara->Line(-3, 0, 103, 0, Qt::black);
        picChara->Line(0, -3, 0, 103, Qt::black);
    } catch (...) {
        // A picture that takes no axes takes no curve either.
        return;
    }
    // A curve made of a value not read is not drawn.
    const auto notRead = [](const QLineEdit *box) { return modParamSet::ShowsNotRead(box); };
    // One unknown value is enough: the picture then shows "not read" at (50, 50) in chart units,
    // and no curve is drawn.
    if (std::any_of(m_boxes.begin(), m_boxes.end(), notRead)) {
        modParamSet::PrintNotRead(*picChara, 50, 50);
        return;
    }
    std::optional<float> a, c;
    std::optional<int16_t> b;
    try {
        a = TypedNumber::Single(txtMotParam(8)->text());
        // Box 9's number becomes the exponent through BHCharacteristic::Exponent. When that gives
        // none, no curve is drawn.
        b = BHCharacteristic::Exponent(TypedNumber::Single(txtMotParam(9)->text()));
        c = TypedNumber::Single(txtMotParam(10)->text());
    } catch (...) {
        // A text that is no number gives no curve; the axes stay.
        return;
    }
    if (!b)
        return;
    const BHCharacteristic::Plot plot = BHCharacteristic::Curve(*a, *b, *c);
    // Consecutive points are joined by red lines, so a plot with fewer than two points draws no
    // line.
    for (qsizetype i = 1; i < plot.points.size(); ++i) {
        const QPointF &from = plot.points.at(i - 1);
        const QPointF &to = plot.points.at(i);
        picChara->Line(static_cast<float>(from.x()), static_cast<float>(from.y()), static_cast<float>(to.x()),
                       static_cast<float>(to.y()), CurveRed);
    }
    // The marker, when the plot has one, is drawn as a red circle of radius MarkerRadius.
    if (plot.marker) {
        picChara->Circle(static_cast<float>(plot.marker->x()), static_cast<float>(plot.marker->y()),
                         BHCharacteristic::MarkerRadius, CurveRed);
    }
}

void frmBHCurve::FollowParamValue(int16_t iObjIdx)
{
    // Only the three BH objects concern this window; any other index returns without a redraw.
    if (iObjIdx < DriveObject::BHCurve || iObjIdx > DriveObject::BHCurve + LastBox - FirstBox)
        return;
    for (QLineEdit *box : m_boxes) {
        // A box is matched by its tag, which is the object index written as decimal text.
        if (modParamSet::ControlTag(box) == QString::number(iObjIdx))
            modParamSet::FollowParamValue(box);
    }
    DrawBHCurve();
}

void frmBHCurve::txtMotParam_LostFocus(QLineEdit *box)
{
    // A text that is no number leaves the curve as it was.
    if (modParamSet::ClipTypedValue(box))
        DrawBHCurve();
}

void frmBHCurve::cmdDefault_Click()
{
    // Each box shows its parameter's initial value times Pow10Neg(iDigits), formatted by
    // DigitsFormat for the same digit count. Nothing is written to the drive until Apply.
    for (int i = FirstBox; i <= LastBox; ++i) {
        try {
            QLineEdit *box = txtMotParam(i);
            const clsParamTag &param = *ParamSet().colParams().item(modParamSet::ControlTag(box));
            box->setText(modParamSet::FormatNumber(param.iInitValue() * static_cast<double>(
                                                       modParamSet::Pow10Neg(param.iDigits())),
                                                   modParamSet::DigitsFormat(param.iDigits())));
        } catch (...) {
            // A box without its parameter keeps its value.
        }
    }
    // A single redraw after all three boxes are set, rather than one per box.
    DrawBHCurve();
}

bool frmBHCurve::Apply()
{
    // ConfigActions::Apply runs the list builder. A box that AddApplObjFromRealInput rejects makes
    // the builder return false.
    return ConfigActions::Apply(this, [this](ApplyList &list) {
        for (int i = FirstBox; i <= LastBox; ++i) {
            if (!modMain::AddApplObjFromRealInput(list, txtMotParam(i)))
                return false;
        }
        return true;
    });
}

void frmBHCurve::cmdOK_Click()
{
    // Whether the window unloads is left to ApplyThenUnload, which decides from Apply's result.
    ApplyThenUnload([this] { return Apply(); });
}
