/*
 * Builds and drives the recorder window: source choosers, trigger settings, a time-base scroll
 * bar, start, stop and display buttons, and a state lamp, beside a graph and a list that share one
 * place and take turns being shown. ConvertSamples turns the raw sample pairs held in m_state into
 * a recording, channel by channel. DrawGraph paints that recording, BuildList turns it into list
 * rows and file lines, and WriteListToFile saves those lines. Until a first conversion exists,
 * drawing and listing do nothing. Most methods catch their own exceptions and report them through
 * modDUtil::ShowError, while caption and drawing failures are passed over silently.
 */
#include "online/frmRecorder.h"

#include "comm/clsRS232.h"
#include "online/modWinUtil.h"
#include "online/RecorderGraph.h"
#include "online/RecorderList.h"
#include "online/RecorderSources.h"
#include "params/GraphPicture.h"
#include "platform/Led.h"
#include "platform/RuntimeError.h"
#include "services/MainFrame.h"
#include "services/modDUtil.h"
#include "services/modVBLM_RTR.h"
#include "services/PromptService.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <iterator>

namespace {

// Empty: this window adds no objects to the common polling.
const QVector<PollObject> polled{};

// The time-base ladder's positions.
constexpr int TimeScalePositions = 8;
// Button code handed to modWinUtil::ShowContextMenu by both the picture and the list.
constexpr int RightButton = 2;

// The label text id and lamp color shown for one recorder state.
struct StateLook {
    int32_t textId;
    QColor lamp;
};
// Indexed by the recorder state: ids 842, 858, 860, 862, 864.
const StateLook StateLooks[] = {
    {842, QColor(128, 128, 128)},   // idle
    {858, QColor(255, 255, 0)},     // loading the settings
    {860, QColor(255, 0, 0)},       // waiting for the trigger and the end
    {862, QColor(255, 255, 0)},     // reading the samples
    {864, QColor(0, 255, 0)},       // ready
};
// The one state whose text gets the read-out percentage appended.
constexpr int16_t ReadingState = 3;

} // namespace

// Every control is made once here; the texts are filled in later by SetCaptions.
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
    auto *sourceGrid = new QGridLayout(fraSource);
    sourceGrid->addWidget(Label1, 0, 0);
    sourceGrid->addWidget(cmbSelect1, 0, 1);
    sourceGrid->addWidget(Label2, 1, 0);
    sourceGrid->addWidget(cmbSelect2, 1, 1);
    // Only the combo column stretches, so the labels keep their natural width.
    sourceGrid->setColumnStretch(1, 1);

    fraTrigger = new QGroupBox(this);
    fraTrgPolarity = new QGroupBox(fraTrigger);
    fraTrgSource = new QGroupBox(fraTrigger);
    auto *polarity = new QVBoxLayout(fraTrgPolarity);
    auto *channel = new QVBoxLayout(fraTrgSource);
    // Each group gets two radio buttons, and the first of each is checked below, so a polarity and
    // a trigger channel are always chosen.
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
    // Scroll values run from 0 to TimeScalePositions, and a page click moves one position.
    scrTimeScale->setRange(0, TimeScalePositions);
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

    // Graph and list get the same minimum size and stretch, so switching views does not change the
    // window's layout.
    picRecorder = new GraphPicture(this);
    picRecorder->setMinimumSize(420, 300);
    lstRecorder = new QTreeWidget(this);
    lstRecorder->setHeaderLabels({QString(), QString(), QString()});
    lstRecorder->setRootIsDecorated(false);
    lstRecorder->setUniformRowHeights(true);
    // A custom menu policy lets the list's right click open the same context menu as the
    // picture's.
    lstRecorder->setContextMenuPolicy(Qt::CustomContextMenu);
    lstRecorder->header()->setSectionResizeMode(QHeaderView::Stretch);
    lstRecorder->setMinimumSize(420, 300);
    // The graph is the first view; ToggleView swaps the two later.
    lstRecorder->hide();

    auto *layout = new QHBoxLayout(this);
    layout->addLayout(settings);
    layout->addWidget(picRecorder, 1);
    layout->addWidget(lstRecorder, 1);

    connect(cmdDisp, &QPushButton::clicked, this, [this] { cmdDisp_Click(); });
    connect(chkShowZero, &QCheckBox::clicked, this, [this] { chkShowZero_Click(); });
    connect(picRecorder, &GraphPicture::MouseDown, this, [this](Qt::MouseButton button) {
        if (button == Qt::RightButton)
            modWinUtil::ShowContextMenu(*this, RightButton);
    });
    connect(lstRecorder, &QTreeWidget::customContextMenuRequested, this,
            [this] { modWinUtil::ShowContextMenu(*this, RightButton); });
    // The picture keeps its drawing at its old size; a new size is drawn anew.
    connect(picRecorder, &GraphPicture::Resized, this, [this] {
        // Before the first conversion there is nothing to redraw.
        if (m_recording)
            DrawGraph();
    });
}

// Reapplies every text; the display button's text and the state label are set again later by
// ToggleView and ShowRecState.
void frmRecorder::SetCaptions()
{
    try {
        setWindowTitle(modVBLM_RTR::GetText(806));
        cmdDisp->setText(modVBLM_RTR::GetText(808));
        cmdRecorderStop->setText(modVBLM_RTR::GetText(810));
        cmdRecorderStart->setText(modVBLM_RTR::GetText(812));
        fraSource->setTitle(modVBLM_RTR::GetText(814));
        chkShowZero->setText(modVBLM_RTR::GetText(816));
        Label5->setText(modVBLM_RTR::GetText(818));
        Label2->setText(modVBLM_RTR::GetText(820));
        Label1->setText(modVBLM_RTR::GetText(822));
        fraTrigger->setTitle(modVBLM_RTR::GetText(824));
        fraTrgPolarity->setTitle(modVBLM_RTR::GetText(826));
        optTriggerPol[0]->setText(modVBLM_RTR::GetText(828));
        optTriggerPol[1]->setText(modVBLM_RTR::GetText(830));
        fraTrgSource->setTitle(modVBLM_RTR::GetText(832));
        optTriggerSel[0]->setText(modVBLM_RTR::GetText(836));
        optTriggerSel[1]->setText(modVBLM_RTR::GetText(834));
        Label4->setText(modVBLM_RTR::GetText(838));
        Label3->setText(modVBLM_RTR::GetText(374));
        lstRecorder->headerItem()->setText(0, modVBLM_RTR::GetText(840));
        // The idle text, the same one StateLooks gives state 0.
        lblRecState->setText(modVBLM_RTR::GetText(842));
        // The time caption is part of the drawing.
        DrawGraph();
    } catch (const std::exception &) {
        // A caption that cannot be set keeps its old text; the window works on.
    }
}

void frmRecorder::ShowForm()
{
    try {
        FillRecorder();
        // The flip is undone by the toggle that follows: if the list was shown, fListShown becomes
        // false, and ToggleView sets it back to true and shows the list, so the previous view
        // returns with matching captions.
        fListShown = !fListShown;
        cmdDisp_Click();
        // Starts in the idle state: grey lamp and the idle text.
        ShowRecState(0);
        OnlineWindow::ShowForm();
    } catch (const std::exception &) {
        modDUtil::ShowError(QStringLiteral("ShowForm"));
    }
}

void frmRecorder::FillRecorder()
{
    try {
        FillSourceList(*cmbSelect1);
        // A stored index past the list's end falls back to the first entry; for example, iSource1
        // = 7 with five sources selects entry 0.
        cmbSelect1->setCurrentIndex(m_state.iSource1 < cmbSelect1->count() ? m_state.iSource1 : 0);
        FillSourceList(*cmbSelect2);
        cmbSelect2->setCurrentIndex(m_state.iSource2 < cmbSelect2->count() ? m_state.iSource2 : 0);
    } catch (const std::exception &) {
        modDUtil::ShowError(QStringLiteral("FillRecorder"));
    }
}

void frmRecorder::FillSourceList(QComboBox &box)
{
    // Cleared first so that a refill does not append a second copy of the sources.
    box.clear();
    box.addItems(RecorderSources::SourceListItems());
}

// A failed conversion is reported with the raw value and gives 0.
float frmRecorder::GetRecValReal(int16_t raw, int16_t source)
{
    try {
        return RecorderSources::RawToReal(raw, source);
    } catch (const std::exception &) {
        modDUtil::ShowError(QStringLiteral("GetRecValReal"), static_cast<int>(raw));
        return 0.0f;
    }
}

void frmRecorder::ConvertSamples()
{
    // Only the settings the conversion and the display need are copied from m_state.
    RecorderRecording rec;
    rec.iCtrlWord = m_state.iCtrlWord;
    rec.iPretrigger = m_state.iPretrigger;
    rec.iSource1 = m_state.iSource1;
    rec.iSource2 = m_state.iSource2;

    // One drive parameter at fault (a P321 of 0) fails every sample of its
    // channel alike: the user hears of it once, with the first raw value.
    std::optional<RuntimeError> firstError;
    std::optional<int16_t> firstRaw;
    // Returns no value instead of throwing, so one failing source cannot stop the loop; it
    // remembers only the first error.
    auto convert = [&](int16_t raw, int16_t source) -> std::optional<float> {
        try {
            return RecorderSources::RawToReal(raw, source);
        } catch (const RuntimeError &e) {
            if (!firstError) {
                firstError = e;
                firstRaw = raw;
            }
            return std::nullopt;
        }
    };
    for (size_t i = 0; i < RecorderState::Samples; ++i) {
        // A sample that fails to convert is plotted and listed as 0.0.
        rec.rRecReal1[i] = convert(m_state.iRecRaw1[i], rec.iSource1).value_or(0.0f);
        rec.rRecReal2[i] = convert(m_state.iRecRaw2[i], rec.iSource2).value_or(0.0f);
    }
    // The trigger level is converted with the source of the channel the trigger is set on; it is
    // stored as an optional, so a failure leaves it empty rather than 0.
    rec.trigLevel = convert(m_state.iTrigValue, rec.TriggerOnChannel2() ? rec.iSource2 : rec.iSource1);
    // Stored only once every sample is converted, so the graph and the list never see half a
    // recording.
    m_recording = rec;
    // Reported after the loop, so that a whole failing channel produces a single message.
    if (firstError)
        modDUtil::ShowError(QStringLiteral("GetRecValReal"), firstError->number(), firstError->text(), static_cast<int>(*firstRaw));
}

void frmRecorder::BuildList()
{
    if (!m_recording)
        return;
    // Cleared first, because each read-out replaces every row.
    lstRecorder->clear();
    // The current time is handed to the list builder with the recording.
    const RecorderList::ListContent list = RecorderList::BuildList(*m_recording, QDateTime::currentDateTime());
    lstRecorder->headerItem()->setText(1, list.header1);
    lstRecorder->headerItem()->setText(2, list.header2);
    // Rows are collected first and added in one call.
    QList<QTreeWidgetItem *> items;
    items.reserve(list.rows.size());
    for (const RecorderList::ListRow &row : list.rows) {
        auto *item = new QTreeWidgetItem({row[0], row[1], row[2]});
        for (int column = 0; column < 3; ++column)
            item->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
        items.append(item);
    }
    lstRecorder->addTopLevelItems(items);
    // Kept for WriteListToFile, which refuses to write while this has no value.
    m_listLines = list.lines;
}

void frmRecorder::DrawGraph()
{
    if (!m_recording)
        return;
    try {
        RecorderGraph::Draw(*picRecorder, *m_recording, chkShowZero->isChecked());
    } catch (const std::exception &) {
        // A graph that cannot be drawn leaves the picture as it is; the list
        // still holds the samples.
    }
}

void frmRecorder::ShowRecState(int16_t state, int16_t percent)
{
    // An unknown state, such as -1 or 5, leaves the label and the lamp as they are.
    if (state < 0 || state >= static_cast<int16_t>(std::size(StateLooks)))
        return;
    const StateLook &look = StateLooks[state];
    QString text = modVBLM_RTR::GetText(look.textId);
    // For example, percent 40 appends "40%" to the reading text.
    if (state == ReadingState)
        text += QString::number(percent) + QLatin1Char('%');
    lblRecState->setText(text);
    ledRecState->SetLampColor(look.lamp);
}

bool frmRecorder::WriteRecSettings()
{
    // A missing gRS232 counts as a failed write, so the settings write reports failure instead of
    // crashing.
    return ::WriteRecSettings(m_state, [](int16_t object, int32_t value) {
        return gRS232 && gRS232->WriteValue(object, 0, value, 2);
    });
}

void frmRecorder::ToggleView()
{
    try {
        // Without a main frame or that menu entry, only the button text changes.
        QAction *menuItem = MainFrame::instance() ? MainFrame::instance()->MenuItem(QStringLiteral("mnuPRToggleViev")) : nullptr;
        // The button and the menu entry offer the view that is not currently shown.
        if (fListShown) {
            lstRecorder->hide();
            picRecorder->show();
            cmdDisp->setText(modVBLM_RTR::GetText(852));
            if (menuItem)
                menuItem->setText(modVBLM_RTR::GetText(854));
            fListShown = false;
        } else {
            picRecorder->hide();
            lstRecorder->show();
            cmdDisp->setText(modVBLM_RTR::GetText(808));
            if (menuItem)
                menuItem->setText(modVBLM_RTR::GetText(856));
            fListShown = true;
        }
    } catch (const std::exception &) {
        modDUtil::ShowError(QStringLiteral("ToggleView"));
    }
}

void frmRecorder::WriteListToFile()
{
    try {
        QString path = Prompt::get().GetSaveFileName(modVBLM_RTR::GetText(850), m_lastListFile,
                                                     QStringLiteral("Text Files (*.txt);;All Files (*)"));
        // An empty path means the dialog was cancelled: nothing is written.
        if (path.isEmpty())
            return;
        // A missing suffix becomes .txt: "trace" is saved as "trace.txt", while "trace.csv" is
        // kept.
        if (QFileInfo(path).suffix().isEmpty())
            path += QStringLiteral(".txt");
        // The path is remembered before writing, so it is offered again even if the write fails.
        m_lastListFile = path;
        // Before the first read-out there is no list: the chosen file keeps
        // what it holds.
        if (!m_listLines)
            modDUtil::RaiseError(modVBLM_RTR::GetText(1302));
        RecorderList::WriteListFile(path, *m_listLines);
    } catch (const std::exception &) {
        modDUtil::ShowError(QStringLiteral("WriteListToFile"));
    }
}

void frmRecorder::chkShowZero_Click()
{
    try {
        // Only the drawing depends on the zero-line choice; the list is left as it is.
        DrawGraph();
    } catch (const std::exception &) {
        modDUtil::ShowError(QStringLiteral("chkShowZero_Click"));
    }
}

// The display button does only the view toggle, which ShowForm also relies on.
void frmRecorder::cmdDisp_Click()
{
    ToggleView();
}
