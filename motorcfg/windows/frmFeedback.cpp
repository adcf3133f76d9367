#include "motorcfg/windows/frmFeedback.h"

#include "comm/CallResult.h"
#include "comm/clsRS232.h"
#include "comm/DriveObject.h"
#include "comm/UserCommandWatch.h"
#include "comm/ValueRouter.h"
#include "motorcfg/FeedbackSettings.h"
#include "online/modMain.h"
#include "params/clsParamSet.h"
#include "params/modParamSet.h"
#include "params/windows/ConfigActions.h"
#include "params/windows/modMain.h"
#include "params/windows/modWinUtil.h"
#include "params/windows/ParamControls.h"
#include "params/windows/ParamRows.h"
#include "services/globals.h"
#include "services/modDUtil.h"
#include "services/modVBLM_RTR.h"
#include "services/PromptService.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The parameters of lists 0 to 2 and of value rows 0 to 2.
constexpr int16_t ListObjects[] = {DriveObject::Param(71), DriveObject::Param(107), DriveObject::Param(109)};
constexpr int16_t ValueObjects[] = {DriveObject::Param(106), DriveObject::Param(126), DriveObject::Param(127)};
constexpr int DirectionList = 1;
constexpr int AngleRow = 0;
// How long the drive is given to estimate the pole position.
constexpr int32_t EstimationWaitMs = 3000;

std::optional<int16_t> held(int16_t objIdx)
{
    return modParamSet::ReadValueOf(objIdx);
}

// The software version that decides how the drive holds the line count;
// none while P243 is not read (the version the program last had may be
// another drive's).
std::optional<int32_t> heldSoftwareVersion()
{
    if (!held(DriveObject::SoftwareVersion))
        return std::nullopt;
    return gSwVersion;
}

// The line count the set holds; none while a parameter it is made of is
// not read. Below the split version P69 is not used.
std::optional<int32_t> heldLineCount()
{
    const std::optional<int32_t> version = heldSoftwareVersion();
    if (!version)
        return std::nullopt;
    const std::optional<int16_t> p69 =
        *version >= FeedbackSettings::SplitLineCountVersion ? held(DriveObject::EncoderLinesHigh) : std::nullopt;
    return FeedbackSettings::LineCount(p69, held(DriveObject::EncoderLines), *version);
}

// Every step of the estimation runs, whatever the one before it did.
template <class Step>
void step(Step &&run)
{
    try {
        run();
    } catch (...) {
        // The next step runs whatever this one met.
    }
}

} // namespace

// The estimation's marks for as long as it runs: the window's busy mark, its
// disabled button and the hourglass, all given back on every way out, and a
// close of the window during the run carried out at its end.
class PoleEstimationRun {
public:
    explicit PoleEstimationRun(frmFeedback *window) : m_window(window)
    {
        window->m_estimating = true;
        window->cmdStartPoleDetect->setEnabled(false);
        PromptService::instance().SetWaitCursor(true);
    }
    ~PoleEstimationRun()
    {
        step([] { PromptService::instance().SetWaitCursor(false); });
        if (m_window.isNull())
            return;
        m_window->m_estimating = false;
        m_window->cmdStartPoleDetect->setEnabled(true);
        if (m_window->m_unloadWhenDone) {
            m_window->m_unloadWhenDone = false;
            step([this] { m_window->Unload(); });
        }
    }
    PoleEstimationRun(const PoleEstimationRun &) = delete;
    PoleEstimationRun &operator=(const PoleEstimationRun &) = delete;

private:
    QPointer<frmFeedback> m_window;
};

frmFeedback::frmFeedback(QWidget *parent) : ConfigWindow(parent)
{
    setObjectName(QStringLiteral("frmFeedback"));
    // Leaving a box changes nothing: the values go to the drive as typed.
    rows = new ParamRows(ParamRows::OnLeave::Keep, this);
    QGroupBox *typeList = rows->AddList(this);
    fraPoleAngle = new QGroupBox(this);
    QGroupBox *directionList = rows->AddList(fraPoleAngle);
    QGroupBox *polesList = rows->AddList(this);

    // The pole position: the state in P107, the angle the estimation finds.
    // The frame's caption names the angle; no label repeats it.
    auto *angle = new QGridLayout;
    rows->AddValueRow(angle, 0, fraPoleAngle);
    cmdStartPoleDetect = new QPushButton(fraPoleAngle);
    auto *run = new QHBoxLayout;
    run->addStretch();
    run->addWidget(cmdStartPoleDetect);
    auto *pole = new QVBoxLayout(fraPoleAngle);
    pole->addWidget(directionList);
    pole->addLayout(angle);
    pole->addLayout(run);

    // The encoder: connected, its line count and further values.
    fraEncoder = new QGroupBox(this);
    chkEncoder = new QCheckBox(fraEncoder);
    auto *encoder = new QGridLayout(fraEncoder);
    encoder->addWidget(chkEncoder, 0, 0, 1, 3);
    lblEncRes = new QLabel(fraEncoder);
    txtEncRes = new QLineEdit(fraEncoder);
    txtEncRes->setAlignment(Qt::AlignRight);
    rows->SelectOnFocus(txtEncRes);
    encoder->addWidget(lblEncRes, 1, 0);
    encoder->addWidget(txtEncRes, 1, 1);
    rows->AddValueRow(encoder, 2, fraEncoder);
    rows->AddValueRow(encoder, 3, fraEncoder);

    QHBoxLayout *buttons = ConfigActions::ButtonRow(this, cmdOK, cmdApply, cmdCancel, [this] { cmdOK_Click(); },
                                                    [this] { cmdApply_Click(); });

    auto *lists = new QHBoxLayout;
    // Each list as wide as its longest entry.
    lists->addWidget(typeList);
    lists->addWidget(polesList);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(lists);
    layout->addWidget(fraEncoder);
    layout->addWidget(fraPoleAngle);
    layout->addLayout(buttons);

    connect(chkEncoder, &QCheckBox::clicked, this, [this] { chkEncoder_Click(); });
    connect(cmdStartPoleDetect, &QPushButton::clicked, this, [this] { cmdStartPoleDetect_Click(); });
}

void frmFeedback::Form_Load()
{
    SetCaptions();
    FitToContents();
    modWinUtil::CenterForm(this);
}

void frmFeedback::SetCaptions()
{
    step([this] { setWindowTitle(modVBLM_RTR::GetText(TextId::FeedbackOptions)); });
    step([this] { cmdCancel->setText(modVBLM_RTR::GetText(TextId::CancelKey)); });
    step([this] { cmdApply->setText(modVBLM_RTR::GetText(TextId::ApplyKey)); });
    step([this] { fraEncoder->setTitle(modVBLM_RTR::GetText(TextId::FeedbackOptions)); });
    step([this] { chkEncoder->setText(modVBLM_RTR::GetText(TextId::FeedbackSystemConnected)); });
    step([this] { fraPoleAngle->setTitle(modVBLM_RTR::GetText(TextId::PolePositionAngleOfFeedbackSystem)); });
    step([this] { cmdStartPoleDetect->setText(modVBLM_RTR::GetText(TextId::RunPoleEstimation)); });
    step([this] { rows->lblUnit[0]->setText(modVBLM_RTR::GetText(TextId::Unit)); });
    step([this] { rows->lblUnit[1]->setText(modVBLM_RTR::GetText(TextId::Unit)); });
    step([this] {
        QComboBox *list = rows->cmbFunction[DirectionList];
        list->clear();
        list->addItems(FeedbackSettings::ListEntries(modVBLM_RTR::GetText(TextId::P107NotAvailable)));
        EnableLists();
    });
    step([this] { lblEncRes->setText(modVBLM_RTR::GetText(TextId::CyclesOfFeedbackSystemPreQuad)); });
    // Room for the widest count and for "not read" in the language now
    // chosen, which a longer label does not take.
    step([this] { txtEncRes->setFixedWidth(modParamSet::ValueBoxWidth(txtEncRes, QStringLiteral("-00000.000"))); });
    step([this] { cmdOK->setText(QStringLiteral("&OK")); });
}

void frmFeedback::EnableLists()
{
    for (int i = 0; i < rows->cmbFunction.size(); ++i)
        rows->cmbFunction[i]->setEnabled(rows->ListFilled(i));
}

void frmFeedback::KeepEstimationPointer()
{
    if (m_estimating)
        PromptService::instance().SetWaitCursor(true);
}

bool frmFeedback::DoConfig(int32_t &iCfgObj)
{
    const bool shown = FillAndShow(iCfgObj);
    KeepEstimationPointer();
    return shown;
}

bool frmFeedback::FillAndShow(int32_t iCfgObj)
{
    modWinUtil::BusyScope busy(modWinUtil::BusyScope::Config);
    if (busy.Refused())
        return false;
    const QString proc = QStringLiteral("DoConfig");
    if (!modWinUtil::ConfigStep(proc, [this] {
            for (int i = 0; i < 3; ++i) {
                modParamSet::BindToParam(rows->cmbFunction[i], ListObjects[i]);
                modParamSet::BindToParam(rows->txtValue[i], ValueObjects[i]);
            }
        }))
        return false;
    if (!modWinUtil::ConfigStep(proc, [this] {
            modWinUtil::SetUpLists(rows->Lists(), 2);
            EnableLists();
            modWinUtil::SetUpVals(rows->Values(), 2);
        }))
        return false;
    if (!modWinUtil::ConfigStep(proc, [this] {
            modParamSet::BindToParam(txtEncRes, DriveObject::EncoderLines);
            txtEncRes->setToolTip(modVBLM_RTR::GetText(TextId::P69P70));
        }))
        return false;
    if (!modWinUtil::ConfigStep(proc, [this] { ShowLineCount(heldLineCount()); }))
        return false;
    if (!modWinUtil::ConfigStep(proc, [this] {
            m_FeedbackRequired =
                FeedbackSettings::FeedbackRequired(held(DriveObject::MotorType), held(DriveObject::ControlMode));
        }))
        return false;
    if (!modWinUtil::ConfigStep(proc, [this] {
            chkEncoder->setChecked(m_FeedbackRequired || modMain::GetFeedbackConnected());
        }))
        return false;
    return modWinUtil::ConfigStep(proc, [this, iCfgObj] {
        // A close during an estimation is undone by opening the window again.
        m_unloadWhenDone = false;
        FitToContents();
        Show();
        modWinUtil::FocusParamControl(iCfgObj, this);
    });
}

void frmFeedback::ShowLineCount(std::optional<int32_t> count)
{
    if (!count) {
        modParamSet::ShowNotRead(txtEncRes);
        return;
    }
    modParamSet::ShowFilled(txtEncRes, QString::number(*count));
}

void frmFeedback::FollowParamValue(int16_t iObjIdx)
{
    ConfigWindow::FollowParamValue(iObjIdx);
    try {
        if (iObjIdx == DriveObject::EncoderLines || iObjIdx == DriveObject::EncoderLinesHigh
            || iObjIdx == DriveObject::SoftwareVersion) {
            const std::optional<int32_t> count = heldLineCount();
            // What the user typed stays while the count is read, and while
            // it is lost until Apply sent it.
            if (!modParamSet::KeepsUsersValue(txtEncRes, count.has_value()))
                ShowLineCount(count);
        } else if (iObjIdx == DriveObject::MotorType || iObjIdx == DriveObject::ControlMode) {
            m_FeedbackRequired =
                FeedbackSettings::FeedbackRequired(held(DriveObject::MotorType), held(DriveObject::ControlMode));
            if (m_FeedbackRequired)
                chkEncoder->setChecked(true);
        }
    } catch (...) {
        // A parameter the set does not have leaves the window as it is; the
        // window told so when it opened.
    }
}

void frmFeedback::chkEncoder_Click()
{
    if (chkEncoder->isChecked() || !m_FeedbackRequired)
        return;
    chkEncoder->setChecked(true);
    Prompt::MsgBox(modVBLM_RTR::GetText(TextId::FeedbackIsRequiredBecauseOfMotor), Mb::OKOnly);
}

bool frmFeedback::Apply()
{
    return ConfigActions::Apply(this, [this](ApplyList &list) {
        if (!rows->Gather(list) || !GatherLineCount(list))
            return false;
        // The program's mark follows the box before anything is written.
        modMain::SetFeedbackConnected(chkEncoder->isChecked());
        return true;
    });
}

bool frmFeedback::GatherLineCount(ApplyList &list) const
{
    // A count not read, left so, is the drive's own: neither part is written.
    if (modParamSet::ShowsNotRead(txtEncRes))
        return true;
    const int32_t count = FeedbackSettings::ParseLineCount(txtEncRes->text());
    // A typed count is written in one or two parameters by the version: an
    // error while P243 is not read.
    modParamSet::GivenValueOf(DriveObject::SoftwareVersion);
    const FeedbackSettings::LineCountParts parts = FeedbackSettings::SplitLineCount(count, gSwVersion);
    if (!modMain::AddApplyObject(list, DriveObject::EncoderLines, parts.p70, txtEncRes))
        return false;
    return !parts.p69 || modMain::AddApplyObject(list, DriveObject::EncoderLinesHigh, *parts.p69, txtEncRes);
}

void frmFeedback::cmdApply_Click()
{
    // The user may close the window while the drive is written.
    const QPointer<frmFeedback> self(this);
    Apply();
    if (self)
        KeepEstimationPointer();
}

void frmFeedback::cmdOK_Click()
{
    const QPointer<frmFeedback> self(this);
    const bool applied = Apply();
    if (self.isNull())
        return;
    KeepEstimationPointer();
    if (applied && !IsUnloaded())
        Unload();
}

void frmFeedback::cmdStartPoleDetect_Click()
{
    RunPoleEstimation();
}

void frmFeedback::RunPoleEstimation()
{
    if (m_estimating)
        return;
    const PoleEstimationRun run(this);
    const QPointer<frmFeedback> self(this);
    // The estimation moves the motor: a user's command (Stop, ...) given
    // while the request waits ends it before it is asked for.
    const UserCommandWatch commands;
    const Caller asked = Caller().AskedBy(commands.Begun());

    std::optional<int16_t> request;
    // A parameter set without P107, or a P107 not read, has nothing to
    // request: nothing is written from a state the drive may not hold.
    step([&request] { request = FeedbackSettings::EstimateRequest(held(DriveObject::FeedbackDirection)); });
    // A request the drive did not confirm (refused, its answer lost, or
    // never sent) has been told of, or was the user's own doing: the
    // estimation moves the motor, so none starts after it, and no wait holds
    // a user's command meanwhile.
    if (request) {
        bool requested = false;
        step([&request, &requested, &asked] {
            requested = gRS232
                && gRS232->WriteValue(DriveObject::FeedbackDirection, 0, *request, 2, false, nullptr, asked);
        });
        if (!requested)
            return;
    }
    if (commands.CommandGiven())
        return;
    // The drive estimates unless it refused the request or never got it.
    bool estimating = false;
    CallResult ended;
    step([&estimating, &ended, &asked] {
        estimating = gRS232
            && (gRS232->WriteValue(DriveObject::PolePositionEstimation, 0, 1, 2, false, nullptr, asked, &ended)
                || ended.ending == CallResult::Ending::Unanswered);
    });
    // A start that never reached the drive has been told of, or was the
    // user's own doing: nothing of the estimation goes on after it, and
    // nothing the drive holds has changed.
    if (ended.ending == CallResult::Ending::NotSent)
        return;
    // The drive changes the pole-position values itself as it estimates,
    // and clears the request when it is done: what the program held of them
    // is no longer the drive's from the start, and shows "not read" until a
    // read gives it, so an Apply during the wait writes none of them over
    // what the drive found.
    const auto lost = [estimating](int16_t object) {
        if (ValueRouter *router = ValueRouter::instance(); router && estimating)
            step([router, object] { router->ValueNotGiven(object, 0); });
    };
    for (int16_t object :
         {DriveObject::PolePositionEstimation, DriveObject::FeedbackDirection, DriveObject::FeedbackAngleOffset})
        lost(object);
    modDUtil::Wait(EstimationWaitMs);
    // A wait ended by the program's end finds nothing.
    if (gTerminating)
        return;
    // A read during the wait gave a value the drive was still changing.
    lost(DriveObject::PolePositionEstimation);
    // Whatever ran during the wait may have set the normal pointer.
    PromptService::instance().SetWaitCursor(true);

    int32_t direction = 0;
    int32_t angle = 0;
    bool directionRead = false;
    bool angleRead = false;
    // An answer without data bytes gives no value: the set lost it, and its
    // control shows "not read" as the set does.
    const auto given = [](int16_t object, int32_t &value) {
        int16_t length = 0;
        return gRS232 && gRS232->ReadValue(object, 0, value, length) && length > 0;
    };
    step([&] { directionRead = given(DriveObject::FeedbackDirection, direction); });
    if (!directionRead)
        lost(DriveObject::FeedbackDirection);
    step([&] { angleRead = given(DriveObject::FeedbackAngleOffset, angle); });
    if (!angleRead)
        lost(DriveObject::FeedbackAngleOffset);
    if (self.isNull())
        return;
    // A value the drive did not give shows "not read" once the estimation
    // may have changed it, else stays as it was. What it gave replaces what
    // the user chose or typed, and is the drive's: it follows what the
    // program reads from then on.
    if (directionRead)
        step([&] {
            QComboBox *list = rows->cmbFunction[DirectionList];
            const int index = list->findData(direction);
            if (index >= 0)
                modParamSet::ShowFilled(list, index);
        });
    if (angleRead)
        step([&] { modParamSet::ShowFilled(rows->txtValue[AngleRow], QString::number(angle)); });
}

void frmFeedback::closeEvent(QCloseEvent *event)
{
    if (m_estimating) {
        // The estimation still waits and then reads back into this window:
        // it is hidden now and unloaded when the estimation ends.
        event->ignore();
        m_unloadWhenDone = true;
        Hide();
        return;
    }
    ConfigWindow::closeEvent(event);
}
