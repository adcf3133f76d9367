/*
 * A recorder window with the settings controls, a graph and a list that share one place, and a
 * state lamp. FillRecorder puts the stored settings in m_state into the controls, except for any
 * that the user has chosen or typed, which are tracked in m_userEntries. GetRecSettings reads the
 * controls back into m_state through RecorderSettings::Gather. ShowRecording converts the raw
 * samples into m_recording and then rebuilds the list and redraws the graph from it. Start and
 * stop go to m_acquisition, whose states ShowRecState shows as text and lamp colour.
 */
#include "recorder/windows/frmRecorder.h"

#include "comm/DriveObject.h"
#include "online/modWinUtil.h"
#include "params/windows/GraphPicture.h"
#include "platform/RuntimeError.h"
#include "platform/windows/Led.h"
#include "recorder/RecorderList.h"
#include "recorder/RecorderSettings.h"
#include "recorder/RecorderSources.h"
#include "recorder/RecorderTimeBase.h"
#include "recorder/windows/RecorderGraph.h"
#include "services/modDUtil.h"
#include "services/modNumkit.h"
#include "services/modVBLM_RTR.h"
#include "services/PromptService.h"
#include "services/windows/MainFrame.h"
#include "services/windows/WindowHelpers.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <iterator>

namespace {

// The base window gets no objects to poll.
const QVector<PollObject> polled{};

// The button value handed to ShowContextMenu from both the graph and the list.
constexpr int RightButton = 2;
// In characters, used as the minimum contents length of both source boxes.
constexpr int SourceTextLength = 24;
// How the pretrigger box reads and shows its number: unsigned, 16 bits.
constexpr int16_t PretriggerType = 0;
constexpr int16_t PretriggerBits = 16;

// The text and the lamp colour shown for one recorder state.
struct StateLook {
    int32_t textId;
    QColor lamp;
};
// Indexed by the recorder state.
const StateLook StateLooks[] = {
    {TextId::Idle, QColor(128, 128, 128)},   // idle
    {TextId::Loading, QColor(255, 255, 0)},     // loading the settings
    {TextId::Wait, QColor(255, 0, 0)},       // waiting for the trigger and the end
    {TextId::Reading, QColor(255, 255, 0)},     // reading the samples
    {TextId::Ready, QColor(0, 255, 0)},       // ready
};
// Row of StateLooks whose text gets the percentage appended.
constexpr int16_t ReadingState = 3;

} // namespace

frmRecorder::frmRecorder(QWidget *parent)
    : OnlineWindow(QStringLiteral("frmRecorder"), 0x2000, polled, {1980, 1980}, parent)
{
    BuildControls();
}

void frmRecorder::BuildControls()
{
    fraSource = new QGroupBox(this);
    Label1 = new QLabel(fraSource);
    Label2 = new QLabel(fraSource);
    cmbSelect1 = new QComboBox(fraSource);
    cmbSelect2 = new QComboBox(fraSource);
    // Both source boxes get the same minimum width.
    for (QComboBox *box : {cmbSelect1, cmbSelect2}) {
        // Wide enough for a source such as "10: Current Iq Reference" before
        // the description's names are known.
        box->setMinimumContentsLength(SourceTextLength);
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    }
    auto *sourceGrid = new QGridLayout(fraSource);
    sourceGrid->addWidget(Label1, 0, 0);
    sourceGrid->addWidget(cmbSelect1, 0, 1);
    sourceGrid->addWidget(Label2, 1, 0);
    sourceGrid->addWidget(cmbSelect2, 1, 1);
    sourceGrid->setColumnStretch(1, 1);

    fraTrigger = new QGroupBox(this);
    fraTrgPolarity = new QGroupBox(fraTrigger);
    fraTrgSource = new QGroupBox(fraTrigger);
    auto *polarity = new QVBoxLayout(fraTrgPolarity);
    auto *channel = new QVBoxLayout(fraTrgSource);
    // Index 0 is the rising edge and channel 1, index 1 the falling edge and channel 2, as
    // SetCaptions labels them. Index 0 starts checked.
    for (int i = 0; i < 2; ++i) {
        optTriggerPol[i] = new QRadioButton(fraTrgPolarity);
        polarity->addWidget(optTriggerPol[i]);
        optTriggerSel[i] = new QRadioButton(fraTrgSource);
        channel->addWidget(optTriggerSel[i]);
    }
    optTriggerPol[0]->setChecked(true);
    optTriggerSel[0]->setChecked(true);
    Label3 = new QLabel(fraTrigger);
    txtTriggerVal = new QLineEdit(fraTrigger);
    Label4 = new QLabel(fraTrigger);
    txtPretrigger = new QLineEdit(fraTrigger);
    auto *triggerGrid = new QGridLayout(fraTrigger);
    triggerGrid->addWidget(fraTrgPolarity, 0, 0);
    triggerGrid->addWidget(fraTrgSource, 0, 1);
    triggerGrid->addWidget(Label3, 1, 0);
    triggerGrid->addWidget(txtTriggerVal, 1, 1);
    triggerGrid->addWidget(Label4, 2, 0);
    triggerGrid->addWidget(txtPretrigger, 2, 1);

    Label5 = new QLabel(this);
    txtTimeScale = new QLineEdit(this);
    scrTimeScale = new QScrollBar(Qt::Horizontal, this);
    // One scroll position per ladder rung, and a page step of 1 so that a click on the track also
    // moves one rung.
    scrTimeScale->setRange(0, RecorderTimeBase::LastLadderPosition);
    scrTimeScale->setPageStep(1);

    cmdRecorderStart = new QPushButton(this);
    cmdRecorderStop = new QPushButton(this);
    cmdDisp = new QPushButton(this);
    chkShowZero = new QCheckBox(this);
    ledRecState = new Led(this);
    lblRecState = new QLabel(this);

    auto *settings = new QVBoxLayout;
    settings->addWidget(fraSource);
    settings->addWidget(fraTrigger);
    auto *timeRow = new QHBoxLayout;
    timeRow->addWidget(Label5);
    timeRow->addWidget(txtTimeScale, 1);
    settings->addLayout(timeRow);
    settings->addWidget(scrTimeScale);
    settings->addWidget(chkShowZero);
    auto *buttons = new QGridLayout;
    buttons->addWidget(cmdRecorderStart, 0, 0);
    buttons->addWidget(cmdRecorderStop, 0, 1);
    buttons->addWidget(cmdDisp, 1, 0, 1, 2);
    settings->addLayout(buttons);
    auto *stateRow = new QHBoxLayout;
    stateRow->addWidget(ledRecState);
    stateRow->addWidget(lblRecState, 1);
    settings->addLayout(stateRow);
    settings->addStretch(1);

    picRecorder = new GraphPicture(this);
    picRecorder->setMinimumSize(420, 300);
    lstRecorder = new QTreeWidget(this);
    lstRecorder->setHeaderLabels({QString(), QString(), QString()});
    lstRecorder->setRootIsDecorated(false);
    lstRecorder->setUniformRowHeights(true);
    lstRecorder->setContextMenuPolicy(Qt::CustomContextMenu);
    lstRecorder->header()->setSectionResizeMode(QHeaderView::Stretch);
    lstRecorder->setMinimumSize(420, 300);
    // The graph shows first. ShowForm reapplies the view through the toggle.
    lstRecorder->hide();

    auto *layout = new QHBoxLayout(this);
    layout->addLayout(settings);
    layout->addWidget(picRecorder, 1);
    layout->addWidget(lstRecorder, 1);

    // The controls go by their names, as a form's controls do.
    const std::pair<QWidget *, const char *> named[] = {
        {cmbSelect1, "cmbSelect1"},
        {cmbSelect2, "cmbSelect2"},
        {optTriggerPol[0], "optTriggerPol0"},
        {optTriggerPol[1], "optTriggerPol1"},
        {optTriggerSel[0], "optTriggerSel0"},
        {optTriggerSel[1], "optTriggerSel1"},
        {txtTriggerVal, "txtTriggerVal"},
        {txtPretrigger, "txtPretrigger"},
        {txtTimeScale, "txtTimeScale"},
        {scrTimeScale, "scrTimeScale"},
        {cmdRecorderStart, "cmdRecorderStart"},
        {cmdRecorderStop, "cmdRecorderStop"},
        {lblRecState, "lblRecState"},
    };
    for (const auto &[control, name] : named)
        control->setObjectName(QString::fromLatin1(name));

    connect(cmdDisp, &QPushButton::clicked, this, [this] { cmdDisp_Click(); });
    connect(cmdRecorderStart, &QPushButton::clicked, this, [this] { cmdRecorderStart_Click(); });
    connect(cmdRecorderStop, &QPushButton::clicked, this, [this] { cmdRecorderStop_Click(); });
    // valueChanged also fires when the value is set from code. scrTimeScale_Change then marks the
    // time base as the user's entry.
    connect(scrTimeScale, &QScrollBar::valueChanged, this, [this] { scrTimeScale_Change(); });
    // What the user chose or typed, as against what the window put in.
    connect(cmbSelect1, &QComboBox::activated, this, [this] { m_userEntries.source1 = true; });
    connect(cmbSelect2, &QComboBox::activated, this, [this] { m_userEntries.source2 = true; });
    for (int i = 0; i < 2; ++i) {
        connect(optTriggerPol[i], &QRadioButton::clicked, this, [this] { m_userEntries.edge = true; });
        connect(optTriggerSel[i], &QRadioButton::clicked, this, [this] { m_userEntries.triggerChannel = true; });
    }
    connect(txtTriggerVal, &QLineEdit::textEdited, this, [this] { m_userEntries.level = true; });
    connect(txtPretrigger, &QLineEdit::textEdited, this, [this] { m_userEntries.pretrigger = true; });
    connect(txtTimeScale, &QLineEdit::textEdited, this, [this] { m_userEntries.timeBase = true; });
    // The filter selects the text on focus-in and checks the Time/Div entry on focus-out.
    for (QLineEdit *box : {txtTriggerVal, txtPretrigger, txtTimeScale})
        box->installEventFilter(this);
    connect(chkShowZero, &QCheckBox::clicked, this, [this] { chkShowZero_Click(); });
    connect(picRecorder, &GraphPicture::MouseDown, this, [this](Qt::MouseButton button) {
        if (button == Qt::RightButton)
            modWinUtil::ShowContextMenu(*this, RightButton);
    });
    connect(lstRecorder, &QTreeWidget::customContextMenuRequested, this,
            [this] { modWinUtil::ShowContextMenu(*this, RightButton); });
    // The picture keeps its drawing at its old size; a new size is drawn anew.
    connect(picRecorder, &GraphPicture::Resized, this, [this] {
        if (m_recording)
            DrawGraph();
    });
}

void frmRecorder::SetCaptions()
{
    try {
        setWindowTitle(modVBLM_RTR::GetText(TextId::Recorder));
        cmdDisp->setText(modVBLM_RTR::GetText(TextId::Graph));
        cmdRecorderStop->setText(modVBLM_RTR::GetText(TextId::StopKey));
        cmdRecorderStart->setText(modVBLM_RTR::GetText(TextId::Start));
        fraSource->setTitle(modVBLM_RTR::GetText(TextId::SourceColon));
        chkShowZero->setText(modVBLM_RTR::GetText(TextId::ShowZero));
        Label5->setText(modVBLM_RTR::GetText(TextId::TimeDivColon));
        Label2->setText(modVBLM_RTR::GetText(TextId::Channel2));
        Label1->setText(modVBLM_RTR::GetText(TextId::Channel1));
        fraTrigger->setTitle(modVBLM_RTR::GetText(TextId::Trigger));
        fraTrgPolarity->setTitle(modVBLM_RTR::GetText(TextId::Polarity));
        optTriggerPol[0]->setText(modVBLM_RTR::GetText(TextId::Rise));
        optTriggerPol[1]->setText(modVBLM_RTR::GetText(TextId::Fall));
        fraTrgSource->setTitle(modVBLM_RTR::GetText(TextId::Source));
        optTriggerSel[0]->setText(modVBLM_RTR::GetText(TextId::Ch1));
        optTriggerSel[1]->setText(modVBLM_RTR::GetText(TextId::Ch2));
        Label4->setText(modVBLM_RTR::GetText(TextId::Pretrig));
        Label3->setText(modVBLM_RTR::GetText(TextId::ValueColon));
        // Only the time column is named here. The other two columns are named by BuildList after
        // the recorded sources.
        lstRecorder->headerItem()->setText(0, modVBLM_RTR::GetText(TextId::Time));
        // "Idle" when loaded; a language change while a recording runs
        // keeps its state in the new language.
        ShowRecState(m_recState, m_recPercent);
        // The time caption is part of the drawing.
        DrawGraph();
    } catch (const std::exception &) {
        // A caption that cannot be set keeps its old text; the window works on.
    }
}

void frmRecorder::Form_Load()
{
    OnlineWindow::Form_Load();
    FitToContents();
}

void frmRecorder::ShowContents()
{
    OnlineWindow::ShowContents();
    KeepInChildArea();
}

void frmRecorder::ShowForm()
{
    try {
        // FillRecorder runs first, so the source lists carry the names of the current language and
        // description.
        FillRecorder();
        // The flag is flipped so that the toggle below flips it back. The view stays the same, and
        // its button and menu texts are set again in the current language.
        fListShown = !fListShown;
        cmdDisp_Click();
        // A running acquisition keeps the state it shows.
        if (!m_acquisition.Busy())
            ShowRecState(RecorderAcquisition::Idle);
        OnlineWindow::ShowForm();
    } catch (const std::exception &) {
        modDUtil::ShowError(QStringLiteral("ShowForm"));
    }
}

void frmRecorder::FillRecorder()
{
    try {
        // The lists are filled anew in any case (the names of the language
        // and the description now loaded); a source the user chose stays
        // chosen where the list still has it.
        const auto fillSource = [this](QComboBox &box, bool chosen, int16_t stored) {
            // The user's choice is read before FillSourceList clears the box.
            const int source = chosen ? box.currentIndex() : stored;
            FillSourceList(box);
            // An index the new list lacks, such as a stored 30 with 26 entries or -1 from an empty
            // box, falls back to 0, which is off.
            box.setCurrentIndex(source >= 0 && source < box.count() ? source : 0);
        };
        fillSource(*cmbSelect1, m_userEntries.source1, m_state.iSource1);
        fillSource(*cmbSelect2, m_userEntries.source2, m_state.iSource2);
        if (!m_userEntries.triggerChannel) {
            const bool channel2 = (m_state.iCtrlWord & RecorderSettings::Channel2Bit) != 0;
            optTriggerSel[channel2 ? 1 : 0]->setChecked(true);
        }
        if (!m_userEntries.edge) {
            const bool falling = RecorderSettings::ChosenFallingEdge(m_state.iCtrlWord, m_state.iSource1, m_state.iSource2);
            optTriggerPol[falling ? 1 : 0]->setChecked(true);
        }
        if (!m_userEntries.timeBase) {
            // The time base is the low bits of the stored control word.
            m_state.iTimeBase = static_cast<int16_t>(m_state.iCtrlWord & RecorderSettings::TimeBaseMask);
            ShowTimeBase();
        }

        if (!m_userEntries.level)
            ShowTriggerLevel();

        if (!m_userEntries.pretrigger) {
            int32_t pretrigger = m_state.iPretrigger;
            // A stored pretrigger outside 0 to MaxPretrigger shows as 0.
            if (pretrigger < 0 || pretrigger > RecorderSettings::MaxPretrigger)
                pretrigger = 0;
            txtPretrigger->setText(modNumkit::NQ_NumToStr(pretrigger, PretriggerType, PretriggerBits));
        }
    } catch (const std::exception &) {
        modDUtil::ShowError(QStringLiteral("FillRecorder"));
    }
}

void frmRecorder::ShowTriggerLevel()
{
    const int16_t source = RecorderSettings::TriggerSource(m_state.iCtrlWord, m_state.iSource1, m_state.iSource2);
    // The error text is kept for GetRecSettings, which names it when the user starts without a
    // level.
    m_levelNotRead = ValueNotGiven(m_state.iTrigValue, source);
    if (m_levelNotRead) {
        // Its scaling is not known: the level shows as no number, and a
        // start asks for one.
        txtTriggerVal->setText(modVBLM_RTR::GetText(TextId::NotRead));
        return;
    }
    const QString level = RecorderSources::FormatRecValue(GetRecValReal(m_state.iTrigValue, source), source);
    // The number without its unit; a source without unit has no blank.
    const qsizetype blank = level.indexOf(QLatin1Char(' '));
    // Example: "12.5 V" is shown as "12.5".
    txtTriggerVal->setText(blank < 0 ? level : level.left(blank));
}

void frmRecorder::FollowParamValue(int16_t object)
{
    // Only a change of P321 or of the software version can change the level's conversion, and a
    // level the user typed is left alone.
    if (m_userEntries.level || (object != DriveObject::CurrentRange && object != DriveObject::SoftwareVersion))
        return;
    try {
        ShowTriggerLevel();
    } catch (const std::exception &) {
        modDUtil::ShowError(QStringLiteral("FollowParamValue"));
    }
}

std::optional<QString> frmRecorder::ValueNotGiven(int16_t raw, int16_t source)
{
    try {
        // The call is made only for its errors; the result is dropped.
        RecorderSources::RawToReal(raw, source);
    } catch (const RuntimeError &e) {
        // Only a value the drive has not given counts. Other errors, such as a zero P321, pass as
        // given and are reported when the level is converted.
        if (e.number() == ErrNo::Program)
            return e.text();
    }
    return std::nullopt;
}

bool frmRecorder::GetRecSettings()
{
    // The warning below is modal, and the window may be gone when it returns. Controls are touched
    // only while self is set.
    QPointer<frmRecorder> self(this);
    if (!m_userEntries.level && m_levelNotRead) {
        // The "not read" the window put in the box is no entry of the user's
        // to call of a wrong format: what is missing is told.
        modDUtil::ShowWarning(modVBLM_RTR::GetText(TextId::TheTriggerLevelIsNotRead) + *m_levelNotRead,
                              modVBLM_RTR::GetText(TextId::ReadingValue));
        if (self)
            txtTriggerVal->setFocus();
        return false;
    }
    int32_t pretrigger = 0;
    // Read as an unsigned 16-bit number. On a wrong entry the gathering stops here.
    if (!modWinUtil::CheckNumberEntry(*txtPretrigger, pretrigger, PretriggerType, PretriggerBits,
                                      modVBLM_RTR::GetText(TextId::Pretrigger)))
        return false;
    RecorderSettings::Entries entries;
    entries.pretrigger = pretrigger;
    entries.fallingEdge = optTriggerPol[1]->isChecked();
    entries.triggerOnChannel2 = optTriggerSel[1]->isChecked();
    entries.source1 = static_cast<int16_t>(cmbSelect1->currentIndex());
    entries.source2 = static_cast<int16_t>(cmbSelect2->currentIndex());
    entries.triggerLevel = txtTriggerVal->text();
    // Gather checks the entries and stores them into m_state. It returns no refusal when all were
    // taken.
    const std::optional<RecorderSettings::Refusal> refusal = RecorderSettings::Gather(entries, m_state);
    if (!refusal) {
        // The controls hold the stored settings now.
        m_userEntries = {};
        m_levelNotRead.reset();
        return true;
    }
    modDUtil::ShowWarning(refusal->message, refusal->title);
    if (self)
        (refusal->field == RecorderSettings::Field::Pretrigger ? txtPretrigger : txtTriggerVal)->setFocus();
    return false;
}

bool frmRecorder::ShowRecording()
{
    // On failure the last recording and its list and graph stay as they were.
    if (!ConvertSamples())
        return false;
    BuildList();
    DrawGraph();
    return true;
}

void frmRecorder::ShowTimeBase()
{
    // The text shown is kept so that txtTimeScale_LostFocus can skip parsing when nothing was
    // typed. Example: code 100 at 8000 Hz shows "126 ms", which would parse back to code 99.
    m_timeScaleShown = RecorderTimeBase::TimeDivText(m_state.iTimeBase, RecorderTimeBase::LoadedSetRate());
    txtTimeScale->setText(m_timeScaleShown);
}

void frmRecorder::FillSourceList(QComboBox &box)
{
    box.clear();
    box.addItems(RecorderSources::SourceListItems());
    // A longer name of another description still shows whole in the list.
    QAbstractItemView *list = box.view();
    // The popup list is widened to the longest entry plus the width of a scroll bar.
    list->setMinimumWidth(list->sizeHintForColumn(0) + list->verticalScrollBar()->sizeHint().width());
}

float frmRecorder::GetRecValReal(int16_t raw, int16_t source)
{
    try {
        return RecorderSources::RawToReal(raw, source);
    } catch (const std::exception &) {
        // The error is shown and the value counts as 0.
        modDUtil::ShowError(QStringLiteral("GetRecValReal"), static_cast<int>(raw));
        return 0.0f;
    }
}

bool frmRecorder::ConvertSamples()
{
    RecorderRecording rec;
    // The recording keeps the settings it was made with, so later changes to m_state do not alter
    // how it is drawn or listed.
    rec.iCtrlWord = m_state.iCtrlWord;
    rec.iPretrigger = m_state.iPretrigger;
    rec.iSource1 = m_state.iSource1;
    rec.iSource2 = m_state.iSource2;
    // The rate of the parameter set loaded at conversion time.
    rec.baseRate = RecorderTimeBase::LoadedSetRate();

    // One drive parameter at fault (a P321 of 0) fails every sample of its
    // channel alike: the user hears of it once, with the first raw value. A
    // value the drive has not given outweighs a fault of the other channel
    // found before it: it is what keeps the read-out from being shown.
    std::optional<RuntimeError> firstError;
    std::optional<int16_t> firstRaw;
    // Keeps only the first error, except that a not-given error replaces an earlier one of another
    // kind. Example: a zero P321 on channel 1 at sample 0 and a value not given on channel 2 at
    // sample 0 keep channel 2's error and raw value.
    auto convert = [&](int16_t raw, int16_t source) -> std::optional<float> {
        try {
            return RecorderSources::RawToReal(raw, source);
        } catch (const RuntimeError &e) {
            const bool notGiven = e.number() == ErrNo::Program;
            if (!firstError || (notGiven && firstError->number() != ErrNo::Program)) {
                firstError = e;
                firstRaw = raw;
            }
            return std::nullopt;
        }
    };
    for (size_t i = 0; i < RecorderState::Samples; ++i) {
        // A sample that fails to convert counts as 0.
        rec.rRecReal1[i] = convert(m_state.iRecRaw1[i], rec.iSource1).value_or(0.0f);
        rec.rRecReal2[i] = convert(m_state.iRecRaw2[i], rec.iSource2).value_or(0.0f);
    }
    // The level becomes empty when it fails, and the graph then draws no trigger line.
    rec.trigLevel = convert(m_state.iTrigValue, rec.TriggerOnChannel2() ? rec.iSource2 : rec.iSource1);
    // A value the conversion needs that the drive has not given makes no
    // sample of its channel known: nothing of the read-out is shown or
    // listed, the last recording stays.
    const bool shown = !firstError || firstError->number() != ErrNo::Program;
    // A read-out that failed only through other faults, such as a zero divisor, is still shown,
    // with its zeros.
    if (shown)
        m_recording = rec;
    if (firstError)
        modDUtil::ShowError(QStringLiteral("GetRecValReal"), firstError->number(), firstError->text(), static_cast<int>(*firstRaw));
    return shown;
}

void frmRecorder::BuildList()
{
    if (!m_recording)
        return;
    lstRecorder->clear();
    // The list is stamped with the current date and time.
    const RecorderList::ListContent list = RecorderList::BuildList(*m_recording, QDateTime::currentDateTime());
    lstRecorder->headerItem()->setText(1, list.header1);
    lstRecorder->headerItem()->setText(2, list.header2);
    QList<QTreeWidgetItem *> items;
    items.reserve(list.rows.size());
    for (const RecorderList::ListRow &row : list.rows) {
        auto *item = new QTreeWidgetItem({row[0], row[1], row[2]});
        for (int column = 0; column < 3; ++column)
            item->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
        items.append(item);
    }
    lstRecorder->addTopLevelItems(items);
    // Kept for WriteListToFile, which writes these lines rather than the widget's rows.
    m_listLines = list.lines;
}

void frmRecorder::DrawGraph()
{
    if (!m_recording)
        return;
    try {
        // The Show zero check box decides whether each scale is stretched to include 0.
        RecorderGraph::Draw(*picRecorder, *m_recording, chkShowZero->isChecked());
    } catch (const std::exception &) {
        // A graph that cannot be drawn leaves the picture as it is; the list
        // still holds the samples.
    }
}

void frmRecorder::ShowRecState(int16_t state, int16_t percent)
{
    // An unknown state leaves the display and the stored state unchanged.
    if (state < 0 || state >= static_cast<int16_t>(std::size(StateLooks)))
        return;
    m_recState = state;
    m_recPercent = percent;
    const StateLook &look = StateLooks[state];
    QString text = modVBLM_RTR::GetText(look.textId);
    // Only the reading state carries a percentage, such as the reading text followed by "40%".
    if (state == ReadingState)
        text += QString::number(percent) + QLatin1Char('%');
    lblRecState->setText(text);
    ledRecState->SetLampColor(look.lamp);
}

void frmRecorder::ToggleView()
{
    try {
        QAction *menuItem = MainFrame::instance() ? MainFrame::instance()->MenuItem(QStringLiteral("mnuPRToggleViev")) : nullptr;
        // fListShown tells which view is showing. The button and menu then offer the other view.
        if (fListShown) {
            lstRecorder->hide();
            picRecorder->show();
            cmdDisp->setText(modVBLM_RTR::GetText(TextId::List));
            if (menuItem)
                menuItem->setText(modVBLM_RTR::GetText(TextId::ShowList));
            fListShown = false;
        } else {
            picRecorder->hide();
            lstRecorder->show();
            cmdDisp->setText(modVBLM_RTR::GetText(TextId::Graph));
            if (menuItem)
                menuItem->setText(modVBLM_RTR::GetText(TextId::ShowGraph));
            fListShown = true;
        }
    } catch (const std::exception &) {
        modDUtil::ShowError(QStringLiteral("ToggleView"));
    }
}

void frmRecorder::WriteListToFile()
{
    try {
        const QString path = Prompt::GetSaveTextFileName(modVBLM_RTR::GetText(TextId::SaveListAs), m_lastListFile);
        if (path.isEmpty())
            return;
        // The chosen path is remembered even when there is nothing to write.
        m_lastListFile = path;
        // Before the first read-out there is no list: the chosen file keeps
        // what it holds.
        if (!m_listLines)
            modDUtil::RaiseError(modVBLM_RTR::GetText(TextId::ThereAreNoRecorderValuesTo));
        RecorderList::WriteListFile(path, *m_listLines);
    } catch (const std::exception &) {
        modDUtil::ShowError(QStringLiteral("WriteListToFile"));
    }
}

void frmRecorder::chkShowZero_Click()
{
    try {
        DrawGraph();
    } catch (const std::exception &) {
        modDUtil::ShowError(QStringLiteral("chkShowZero_Click"));
    }
}

void frmRecorder::cmdDisp_Click()
{
    ToggleView();
}

void frmRecorder::cmdRecorderStart_Click()
{
    try {
        // Started by its access key the button has not taken the focus: a
        // time typed into the Time/Div box is taken (or refused) first, as
        // after a click.
        cmdRecorderStart->setFocus(Qt::ShortcutFocusReason);
        m_acquisition.StartRecorder();
    } catch (const std::exception &) {
        modDUtil::ShowError(QStringLiteral("cmdRecorderStart_Click"));
    }
}

void frmRecorder::cmdRecorderStop_Click()
{
    try {
        m_acquisition.StopRecorder();
    } catch (const std::exception &) {
        modDUtil::ShowError(QStringLiteral("cmdRecorderStop_Click"));
    }
}

void frmRecorder::scrTimeScale_Change()
{
    // Positions outside the ladder are ignored. Position 3, for example, gives code 7, which is 10
    // ms at 8000 Hz.
    if (const std::optional<int16_t> code = RecorderTimeBase::LadderCode(scrTimeScale->value())) {
        m_userEntries.timeBase = true;
        m_state.iTimeBase = *code;
        ShowTimeBase();
    }
}

void frmRecorder::txtTimeScale_LostFocus()
{
    // The flag keeps a second focus-out that arrives during the check from starting another check.
    // Unchanged text keeps its code, so display rounding cannot shift it.
    if (m_timeScaleChecking || txtTimeScale->text() == m_timeScaleShown)
        return;
    m_timeScaleChecking = true;
    QString text = txtTimeScale->text();
    int16_t code = 0;
    // On success the box is rewritten in the standard form for the code it now holds.
    if (RecorderTimeBase::ParseTimeDiv(text, code, RecorderTimeBase::LoadedSetRate())) {
        m_state.iTimeBase = code;
        ShowTimeBase();
        m_timeScaleChecking = false;
        return;
    }
    QPointer<frmRecorder> self(this);
    modDUtil::ShowWarning(modVBLM_RTR::GetText(TextId::WrongFormat) + text + modVBLM_RTR::GetText(TextId::OfTimeDiv), modVBLM_RTR::GetText(TextId::ReadingNumber));
    // The window may have been destroyed while the modal warning was open, and then no member may
    // be touched.
    if (!self)
        return;
    // The focus returns to the box for a correction. The flag is cleared only after that, so the
    // focus change cannot start a new check.
    txtTimeScale->setFocus();
    m_timeScaleChecking = false;
}

bool frmRecorder::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        // After the click that gave the focus, or the click would undo the
        // selection.
        QPointer<QLineEdit> box = qobject_cast<QLineEdit *>(watched);
        // Deferred to the next pass of the event loop so the mouse press that gave the focus
        // cannot undo the selection.
        QTimer::singleShot(0, this, [box] {
            if (box)
                modDUtil::SelectAllTextSafe(box);
        });
    } else if (watched == txtTimeScale && event->type() == QEvent::FocusOut) {
        // A message box or another program taking the focus is no leaving
        // of the box.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // Only a real leaving of the box is checked.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            QPointer<frmRecorder> self(this);
            try {
                txtTimeScale_LostFocus();
            } catch (const std::exception &) {
                // The flag is cleared after an error, so later focus-outs are checked again.
                if (self)
                    m_timeScaleChecking = false;
                modDUtil::ShowError(QStringLiteral("txtTimeScale_LostFocus"));
            }
            // When the window is gone, the base class is not called.
            if (!self)
                return false;
        }
    }
    return OnlineWindow::eventFilter(watched, event);
}
