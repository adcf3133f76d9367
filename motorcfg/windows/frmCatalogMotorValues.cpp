#include "motorcfg/windows/frmCatalogMotorValues.h"

#include "comm/DriveObject.h"
#include "comm/TypedNumber.h"
#include "comm/WritePasses.h"
#include "motorcfg/CatalogConversion.h"
#include "motorcfg/LinRotConversion.h"
#include "motorcfg/OffStateQuestion.h"
#include "motorcfg/windows/ChoiceWrites.h"
#include "params/clsParamSet.h"
#include "params/modParamSet.h"
#include "params/windows/clsApplyObj.h"
#include "params/windows/ConfigActions.h"
#include "params/windows/modMain.h"
#include "params/windows/modWinUtil.h"
#include "params/windows/ParamControls.h"
#include "platform/RuntimeError.h"
#include "services/globals.h"
#include "services/modDUtil.h"
#include "services/modVBLM_RTR.h"
#include "services/PromptService.h"
#include "services/windows/WindowHelpers.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

using CatalogConversion::Write;

namespace {

constexpr int OhmsText = TextId::Ohms;
// Pixels between a frame's edge and the rows inside it.
constexpr int FrameInset = 10;
constexpr int RowSpacing = 6;

// One data-sheet row: its box, the text id of its label and its unit; the
// unit "Ohms" (nullptr) is a text of the string table.
struct Row {
    int box;
    int label;
    const char *unit;
};
constexpr const char *Ohms = nullptr;

constexpr Row RotaryRows[] = {
    {12, TextId::RatedSpeed, "rpm"},
    {13, TextId::MaximumSpeed, "rpm"},
    {14, TextId::PoleCount, ""},
    {15, TextId::ContinuousCurrent, "A"},
    {16, TextId::PeakCurrent, "A"},
    {17, TextId::RatedWindingVoltage, "V"},
    {18, TextId::ResistancePhaseToPhase, Ohms},
    {19, TextId::InductancePhaseToPhase, "mH"},
};
constexpr Row SeriesRows[] = {
    {24, TextId::MaximumVelocity, "m/s"},
    {25, TextId::PolePitch, "mm"},
    {26, TextId::EncoderResolutionPostQuad, "um"},
    {27, TextId::RatedVoltage, "V"},
    {28, TextId::ContinuousCurrent, "A"},
    {29, TextId::PeakCurrent, "A"},
    {30, TextId::ResistancePhaseToPhase, Ohms},
    {31, TextId::InductancePhaseToPhase, "mH"},
};
constexpr Row GeneralRows[] = {
    {0, TextId::MaximumSpeed, "m/s"},
    {1, TextId::PolePitch, "mm"},
    {2, TextId::EncoderResolutionPostQuad, "um"},
    {10, TextId::NominalSlip, "%"},
    {3, TextId::RatedVoltage, "V"},
    {4, TextId::ContinuousCurrent, "A"},
    {5, TextId::PeakCurrent, "A"},
};
// Inside the frame of the single-phase equivalent circuit.
constexpr Row CircuitRows[] = {
    {6, TextId::Resistance, Ohms},
    {7, TextId::Inductance, "mH"},
    {8, TextId::EquivalentRotorResistance, Ohms},
    {9, TextId::EquivalentExcitationCurrent, "A"},
};
// The rows of the induction motor only: rotor resistance, excitation
// current, slip.
constexpr int InductionRows[] = {8, 9, 10};

enum Tab { RotaryTab = 1, SeriesTab, GeneralTab };
enum LinearMode : int16_t { GeneralMotor = 0, SeriesMotor = 1 };

template <class T, size_t N>
T *at(const std::array<T *, N> &controls, int index)
{
    if (index < 0 || static_cast<size_t>(index) >= N || controls[static_cast<size_t>(index)] == nullptr)
        throw RuntimeError(ErrNo::SubscriptRange, platformErrorText(ErrNo::SubscriptRange));
    return controls[static_cast<size_t>(index)];
}

CatalogConversion::Drive thisDrive()
{
    return {ParamSet().colParams(), gSwVersion};
}

} // namespace

frmCatalogMotorValues::frmCatalogMotorValues(QWidget *parent) : ConfigWindow(parent)
{
    setObjectName(QStringLiteral("frmCatalogMotorValues"));

    // Every page's rows in one grid of five columns: an inset, the label,
    // the box, the unit and an inset. Rows inside a frame keep to the three
    // middle columns; the others reach out to the edges, so that all boxes
    // of a page stand one above the other.
    const auto addRows = [this](QGridLayout *grid, const auto &rows, bool framed) {
        QWidget *owner = grid->parentWidget();
        grid->setColumnStretch(1, 1);
        grid->setVerticalSpacing(RowSpacing);
        grid->setColumnMinimumWidth(0, FrameInset);
        grid->setColumnMinimumWidth(4, FrameInset);
        int line = grid->rowCount();
        for (const Row &row : rows) {
            const auto index = static_cast<size_t>(row.box);
            m_lblParamName[index] = new QLabel(owner);
            auto *box = new QLineEdit(owner);
            box->setAlignment(Qt::AlignRight);
            box->setFixedWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("0000000000")));
            box->installEventFilter(this);
            m_txtValue[index] = box;
            m_lblUnit[index] = new QLabel(row.unit != nullptr ? QString::fromLatin1(row.unit) : QString(), owner);
            grid->addWidget(m_lblParamName[index], line, framed ? 1 : 0, 1, framed ? 1 : 2);
            grid->addWidget(box, line, 2);
            grid->addWidget(m_lblUnit[index], line, 3, 1, framed ? 1 : 2);
            // The grid leaves out its spacing between the rows the frame
            // lies under: they keep the pitch of the others by their height.
            if (framed)
                grid->setRowMinimumHeight(line, box->sizeHint().height() + RowSpacing);
            ++line;
        }
    };

    tbsMotorType = new QTabBar(this);
    tbsMotorType->setExpanding(false);
    m_pages = new QStackedWidget(this);
    for (int page = 0; page < Pages; ++page) {
        auto *container = new QWidget(m_pages);
        m_fraTbsCont[static_cast<size_t>(page)] = container;
        m_fraValues[static_cast<size_t>(page)] = new QGroupBox(container);
        m_pages->addWidget(container);
        tbsMotorType->addTab(QString());
    }

    addRows(new QGridLayout(fraValues(RotaryTab)), RotaryRows, false);
    addRows(new QGridLayout(fraValues(SeriesTab)), SeriesRows, false);

    // The general page: the motor type above the rows, the equivalent
    // circuit's values in a frame below them, drawn behind their rows.
    fraMotorType = new QGroupBox(fraTbsCont(GeneralTab));
    auto *types = new QHBoxLayout(fraMotorType);
    optMotorType = modDUtil::NewOptionGroup(fraMotorType, 2, [this](int i) {
        m_MotorType.Choose(i);
        ApplyMotorType(i);
    });
    for (QRadioButton *option : optMotorType)
        types->addWidget(option);
    lblTypeNotRead = new QLabel(fraMotorType);
    lblTypeNotRead->hide();
    types->addWidget(lblTypeNotRead);
    types->addStretch();
    auto *general = new QGridLayout(fraValues(GeneralTab));
    addRows(general, GeneralRows, false);
    Frame1 = new QGroupBox(fraValues(GeneralTab));
    const int titleRow = general->rowCount();
    general->setRowMinimumHeight(titleRow, Frame1->fontMetrics().height() + FrameInset / 2);
    addRows(general, CircuitRows, true);
    const int bottomRow = general->rowCount();
    general->setRowMinimumHeight(bottomRow, FrameInset / 2);
    general->addWidget(Frame1, titleRow, 0, bottomRow - titleRow + 1, 5);
    m_txtValue[10]->setText(QStringLiteral("0"));

    for (int page = 1; page <= Pages; ++page) {
        auto *layout = new QVBoxLayout(fraTbsCont(page));
        layout->setContentsMargins(0, FrameInset / 2, 0, 0);
        if (page == GeneralTab)
            layout->addWidget(fraMotorType);
        layout->addWidget(fraValues(page));
        layout->addStretch();
    }

    QHBoxLayout *buttons = ConfigActions::ButtonRow(this, cmdOK, cmdApply, cmdCancel, [this] { cmdOK_Click(); },
                                                     [this] { Apply(); });
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->addWidget(tbsMotorType);
    layout->addWidget(m_pages);
    layout->addSpacing(8);
    layout->addLayout(buttons);

    connect(tbsMotorType, &QTabBar::currentChanged, this, [this] { TbsMotorTypeClick(); });
}

QLineEdit *frmCatalogMotorValues::txtValue(int index) const
{
    return at(m_txtValue, index);
}

QLabel *frmCatalogMotorValues::lblParamName(int index) const
{
    return at(m_lblParamName, index);
}

QLabel *frmCatalogMotorValues::lblUnit(int index) const
{
    return at(m_lblUnit, index);
}

QWidget *frmCatalogMotorValues::fraTbsCont(int index) const
{
    return at(m_fraTbsCont, index - 1);
}

QGroupBox *frmCatalogMotorValues::fraValues(int index) const
{
    return at(m_fraValues, index - 1);
}

void frmCatalogMotorValues::Form_Load()
{
    SetCaptions();
    FitToContents();
    modWinUtil::CenterForm(this);
}

void frmCatalogMotorValues::SetCaptions()
{
    setWindowTitle(modVBLM_RTR::GetText(TextId::EnterMotorParametersAsCatalogValues));
    const auto setRows = [this](const auto &rows) {
        for (const Row &row : rows) {
            lblParamName(row.box)->setText(modVBLM_RTR::GetText(row.label));
            if (row.unit == nullptr)
                lblUnit(row.box)->setText(modVBLM_RTR::GetText(OhmsText));
        }
    };
    setRows(RotaryRows);
    setRows(SeriesRows);
    setRows(GeneralRows);
    setRows(CircuitRows);
    tbsMotorType->setTabText(RotaryTab - 1, modVBLM_RTR::GetText(TextId::HalvetSeriesRotaryDirectDrive));
    tbsMotorType->setTabText(SeriesTab - 1, modVBLM_RTR::GetText(TextId::TarselLMMivorLinearMotor));
    tbsMotorType->setTabText(GeneralTab - 1, modVBLM_RTR::GetText(TextId::GeneralLinearMotor));
    Frame1->setTitle(modVBLM_RTR::GetText(TextId::SinglePhaseEquivalentCircuitValues));
    fraMotorType->setTitle(modVBLM_RTR::GetText(TextId::MotorType));
    optMotorType[1]->setText(modVBLM_RTR::GetText(TextId::SynchronousMotor));
    optMotorType[0]->setText(modVBLM_RTR::GetText(TextId::InductionMotor));
    modParamSet::ShowNotReadMark(lblTypeNotRead, m_MotorType.NotRead());
    cmdOK->setText(QStringLiteral("&OK"));
    cmdCancel->setText(modVBLM_RTR::GetText(TextId::CancelKey));
    cmdApply->setText(modVBLM_RTR::GetText(TextId::ApplyKey));
}

bool frmCatalogMotorValues::eventFilter(QObject *watched, QEvent *event)
{
    auto *box = qobject_cast<QLineEdit *>(watched);
    if (box != nullptr && std::find(m_txtValue.begin(), m_txtValue.end(), box) != m_txtValue.end())
        modDUtil::SelectWhileFocused(box, event);
    return ConfigWindow::eventFilter(watched, event);
}

bool frmCatalogMotorValues::DoConfig(int32_t &)
{
    modWinUtil::BusyScope busy(modWinUtil::BusyScope::Config);
    if (busy.Refused())
        return false;
    const QString proc = QStringLiteral("DoConfig");
    if (!modWinUtil::ConfigStep(proc, [this] {
            for (QRadioButton *option : optMotorType)
                modParamSet::BindToParam(option, DriveObject::MotorType);
            m_MotorType.Fill(modParamSet::ReadValueOf(DriveObject::MotorType));
            ShowMotorType();
        }))
        return false;
    if (!modWinUtil::ConfigStep(proc, [this] {
            m_Tab = 0;
            TbsMotorTypeClick();
        }))
        return false;
    return modWinUtil::ConfigStep(proc, [this] { Show(); });
}

void frmCatalogMotorValues::TbsMotorTypeClick()
{
    try {
        const auto shown = static_cast<int16_t>(tbsMotorType->currentIndex() + 1);
        if (shown != m_Tab) {
            m_pages->setCurrentWidget(fraTbsCont(shown));
            m_Tab = shown;
        }
    } catch (...) {
        // A page that cannot be shown leaves the one shown before.
    }
}

void frmCatalogMotorValues::ShowMotorType()
{
    if (modParamSet::ShowOptionValue(optMotorType, lblTypeNotRead, m_MotorType.Value())) {
        ApplyMotorType(*m_MotorType.Value());
        return;
    }
    // The rows of an induction motor wait for a type: the motor may be
    // synchronous.
    enableInductionRows(false);
}

void frmCatalogMotorValues::ApplyMotorType(int index)
{
    try {
        modParamSet::ShowNotReadMark(lblTypeNotRead, false);
        enableInductionRows(index == 0);
    } catch (...) {
        modDUtil::ShowError(QStringLiteral("ApplyMotorType"));
    }
}

void frmCatalogMotorValues::enableInductionRows(bool induction)
{
    for (int row : InductionRows) {
        txtValue(row)->setEnabled(induction);
        lblParamName(row)->setEnabled(induction);
        lblUnit(row)->setEnabled(induction);
    }
}

void frmCatalogMotorValues::FollowParamValue(int16_t iObjIdx)
{
    if (iObjIdx != DriveObject::MotorType
        || !m_MotorType.Follow(modParamSet::ReadValueOf(iObjIdx)))
        return;
    try {
        ShowMotorType();
    } catch (...) {
        // A type read without its option shows none chosen, as when the
        // window opens on it, which tells it.
    }
}

void frmCatalogMotorValues::TakeApplied(const ApplyList &writes)
{
    ChoiceWrites::Applied(m_MotorType, writes, DriveObject::MotorType);
    ConfigWindow::TakeApplied(writes);
}

void frmCatalogMotorValues::Sending(const ApplyList &writes)
{
    if (const std::optional<int32_t> type = ConfigActions::WrittenValue(writes, DriveObject::MotorType))
        m_MotorType.Sent(*type);
    ConfigWindow::Sending(writes);
}

bool frmCatalogMotorValues::Apply()
{
    return ConfigActions::Apply(this, [this](ApplyList &list, const WritePasses &passes) {
        // The conversions are made of the drive's own values as well:
        // without them there is nothing to convert.
        const QVector<int> unread = CatalogConversion::UnreadValues(thisDrive(), m_Tab != RotaryTab);
        if (!unread.isEmpty()) {
            Prompt::MsgBox(CatalogConversion::UnreadValuesText(unread), Mb::OKOnly);
            return false;
        }
        switch (m_Tab) {
        case RotaryTab: return ApplyRotary(list, passes);
        case SeriesTab: return ApplyLinear(SeriesMotor, list, passes);
        case GeneralTab: return ApplyLinear(GeneralMotor, list, passes);
        default: return false;
        }
    });
}

std::optional<float> frmCatalogMotorValues::ReadValue(int index)
{
    QLineEdit *box = txtValue(index);
    try {
        const float value = TypedNumber::Single(box->text());
        if (std::isfinite(value))
            return value;
    } catch (...) {
        // Told below, as every text that is no number.
    }
    Prompt::MsgBox(lblParamName(index)->text() + modVBLM_RTR::GetText(TextId::WrongFormatOfValue), Mb::OKOnly);
    box->setFocus();
    return std::nullopt;
}

bool frmCatalogMotorValues::AskCurrentAdjustment()
{
    // Its OK writes another current than the motor's: Cancel is the default.
    return Prompt::MsgBox(modVBLM_RTR::GetText(TextId::NominalDriveCurrentIsLowerThan) + QStringLiteral("\r\n") + modVBLM_RTR::GetText(TextId::MotorCurrentWillBeAdjustedAccording),
                          Mb::OKCancel | Mb::DefaultButton2)
        == Mb::OK;
}

namespace {

// Queues the writes of a conversion, each with the box its value came from;
// false when the apply list refused one and the user ended the apply.
bool queue(ApplyList &list, const QVector<Write> &writes, const frmCatalogMotorValues &window)
{
    for (const Write &w : writes) {
        if (!modMain::AddApplyObject(list, DriveObject::Param(w.par), w.raw,
                                     w.box >= 0 ? window.txtValue(w.box) : nullptr))
            return false;
    }
    return true;
}

} // namespace

bool frmCatalogMotorValues::QueueConversion(ApplyList &list, const Conversion &conversion, const WritePasses &passes)
{
    // A value the apply list refuses is told before anything is asked.
    if (!queue(list, conversion.writes, *this))
        return false;
    const QPointer<frmCatalogMotorValues> self(this);
    // Asked only of a conversion that passed every check: a value refused
    // leaves the running drive undisturbed and the motor window as the user
    // left it.
    if (!OffStateQuestion::Passed(passes))
        return false;
    // Closed while the OFF test looked at the drive: nothing is written, as
    // by its Cancel.
    if (self.isNull() || IsUnloaded())
        return false;
    // Ended meanwhile (Actions > Cancel, the user's Stop...): none of the
    // writes goes out, so the motor data window keeps what the user typed
    // and nothing of the conversion is asked, told or kept; the apply tells
    // what ended it.
    if (OffStateQuestion::Ended(passes))
        return true;
    // A motor type the window filled follows what the program read or lost
    // while the OFF test looked at the drive: the conversion was made for
    // the type shown before, which is no longer the drive's, and its writes
    // would put it back. The user chooses the type to convert for.
    if (conversion.motorType && m_MotorType.Value() != conversion.motorType) {
        Prompt::MsgBox(modVBLM_RTR::GetText(TextId::PleaseSelectAnOptionInEach), Mb::OKOnly);
        return false;
    }
    if (conversion.aboveDriveCurrent && !AskCurrentAdjustment())
        return false;
    if (conversion.mmPerRev)
        gMmPerRev = *conversion.mmPerRev;
    // That window would show the motor data from before this apply.
    gConfigWindows.Unload(QStringLiteral("frmMotorType"));
    if (conversion.encoderLimit) {
        Prompt::MsgBox(modVBLM_RTR::GetText(TextId::MaxSpeedDueToEncoderFrequency) + modParamSet::FormatNumber(*conversion.encoderLimit, QStringLiteral("0.00"))
                           + QStringLiteral(" m/s\r\n"),
                       Mb::OKOnly);
    }
    if (conversion.mmPerRev)
        Prompt::MsgBox(LinRotConversion::Text(gMmPerRev) + modVBLM_RTR::GetText(TextId::AlsoAvailableUnderMenuHelpLin), Mb::OKOnly);
    return true;
}

bool frmCatalogMotorValues::ApplyRotary(ApplyList &list, const WritePasses &passes)
{
    CatalogConversion::RotaryData data;
    float *fields[] = {&data.ratedSpeed, &data.maxSpeed,   &data.poleCount,  &data.contCurrent,
                       &data.peakCurrent, &data.voltage, &data.resistance, &data.inductance};
    constexpr int PoleCount = 14;
    for (int i = 12; i <= 19; ++i) {
        const std::optional<float> value = ReadValue(i);
        if (!value)
            return false;
        *fields[i - 12] = *value;
        if (i == PoleCount && !CatalogConversion::PolePairs(*value)) {
            Prompt::MsgBox(modVBLM_RTR::GetText(TextId::PoleCountMustBeEvenNumber), Mb::OKOnly);
            txtValue(PoleCount)->setFocus();
            return false;
        }
    }
    Conversion conversion;
    // The question waits for the checks: the writes hold the drive's current.
    const std::optional<QVector<Write>> writes = CatalogConversion::Rotary(data, thisDrive(), [&conversion] {
        conversion.aboveDriveCurrent = true;
        return true;
    });
    if (!writes)
        return false;
    conversion.writes = *writes;
    return QueueConversion(list, conversion, passes);
}

bool frmCatalogMotorValues::ApplyLinear(int16_t mode, ApplyList &list, const WritePasses &passes)
{
    CatalogConversion::LinearData data;
    data.series = mode == SeriesMotor;
    QVector<std::pair<int, float *>> rows;
    const auto common = {&data.maxVelocity, &data.polePitch, &data.resolution, &data.voltage,
                         &data.contCurrent, &data.peakCurrent, &data.resistance, &data.inductance};
    int box = data.series ? 24 : 0;
    for (float *field : common)
        rows.append({box++, field});
    if (!data.series) {
        // The motor type decides what is written; one nobody chose is not guessed.
        if (!modDUtil::AnyOptionSelected(optMotorType)) {
            Prompt::MsgBox(modVBLM_RTR::GetText(TextId::PleaseSelectAnOptionInEach), Mb::OKOnly);
            return false;
        }
        data.induction = optMotorType[0]->isChecked();
        if (data.induction) {
            rows.append({8, &data.rotorResistance});
            rows.append({9, &data.excitationCurrent});
            rows.append({10, &data.slip});
        }
    }
    for (const auto &[index, field] : rows) {
        const std::optional<float> value = ReadValue(index);
        if (!value)
            return false;
        *field = *value;
    }

    Conversion conversion;
    // The virtual revolution found stays known when a later step of the
    // conversion fails; one whose writes the user declines does not.
    float mmPerRev = gMmPerRev;
    std::optional<CatalogConversion::LinearResult> result;
    try {
        result = CatalogConversion::Linear(data, thisDrive(), [&conversion] {
            conversion.aboveDriveCurrent = true;
            return true;
        }, mmPerRev);
    } catch (...) {
        gMmPerRev = mmPerRev;
        throw;
    }
    if (!result)
        return false;
    if (const std::optional<Write> outside = CatalogConversion::OutsideLimits(result->writes, thisDrive())) {
        gMmPerRev = mmPerRev;
        Prompt::MsgBox(CatalogConversion::OutsideLimitsText(*outside, thisDrive()), Mb::OKOnly);
        return false;
    }
    conversion.writes = result->writes;
    conversion.encoderLimit = result->encoderLimit;
    conversion.mmPerRev = mmPerRev;
    if (!data.series)
        conversion.motorType = data.induction ? 0 : 1;
    return QueueConversion(list, conversion, passes);
}

void frmCatalogMotorValues::cmdOK_Click()
{
    ApplyThenUnload([this] { return Apply(); });
}
