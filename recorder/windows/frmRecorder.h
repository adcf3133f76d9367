#pragma once

#include "online/LiveValues.h"
#include "online/OnlineWindow.h"
#include "online/ParamFollower.h"
#include "recorder/RecorderAcquisition.h"
#include "recorder/RecorderState.h"

#include <QStringList>
#include <optional>

class GraphPicture;
class Led;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QTreeWidget;

// The recorder window: the drive's two-channel recorder. Its settings side
// gathers the settings into the recorder state for a recording, which
// RecorderAcquisition runs; the samples read are converted and shown as a
// graph or a list, the list can be saved, and a lamp shows the recorder's
// state.
class frmRecorder : public OnlineWindow,
                    public RecorderValues,
                    public ParamFollower,
                    private RecorderAcquisition::Screen {
    Q_OBJECT
public:
    explicit frmRecorder(QWidget *parent = nullptr);

    // The value router: the drive finished a recording (P400 read 0).
    void setRecorderStopped(bool value) override { m_acquisition.setRecorderStopped(value); }
    bool RecorderStopped() const { return m_acquisition.RecorderStopped(); }
    // The value router: the program wrote value to P400.
    void RecorderCommandWritten(int32_t value) override { m_acquisition.RecorderCommandWritten(value); }

    // The stored settings in the controls, the view last chosen with
    // matching captions, and the state "Idle" unless a recording runs (the
    // recording and its lamp go on); then shown like every online window (it
    // polls nothing of its own). What the user chose or typed in a control
    // since the settings were last stored stays the user's: the language
    // change and a reconnection show every open window again.
    void ShowForm() override;
    // The trigger level the window filled follows the current scaling
    // (P321) and software version (P243) the program reads: the level the
    // drive compares with is raw, so its real value changes with them.
    void FollowParamValue(int16_t object) override;

    // Switches between the graph and the list.
    void ToggleView();
    // Saves the list of the last recording as a list file chosen in the save
    // dialog, whole or not at all. Before the first recording nothing is
    // written and the error is reported.
    void WriteListToFile();

    // The settings last gathered and the samples last read, shared with the
    // settings and read-out side.
    RecorderState &State() { return m_state; }

    // After a successful read-out, in this order: the raw samples into real
    // ones (a conversion error is reported once for the whole read-out, its
    // samples are 0), the list and its file lines, the graph. False, after
    // the report, when a value the conversion needs has not been given by
    // the drive: the read-out is then neither listed nor drawn.
    bool ConvertSamples();
    void BuildList();
    void DrawGraph();
    // 0 Idle, 1 Loading, 2 Wait, 3 Reading with percent, 4 Ready; any other
    // state changes nothing.
    void ShowRecState(int16_t state, int16_t percent = 0) override;
    // A recording runs, from Start to its end.
    bool RecordingBusy() const { return m_acquisition.Busy(); }

    // The real value of one raw value of a source; a conversion error is
    // reported as "GetRecValReal" with the raw value and gives 0.
    float GetRecValReal(int16_t raw, int16_t source);
    // Clears box and lists the description's sources "<i>: <name>".
    void FillSourceList(QComboBox &box);

    // The list view is shown rather than the graph.
    bool ListShown() const { return fListShown; }
    // The lines of the list file; none before the first recording.
    const std::optional<QStringList> &ListLines() const { return m_listLines; }

protected:
    void SetCaptions() override;
    // Texts, the saved position, and a frame that holds every control at
    // its size.
    void Form_Load() override;
    // Shown whole in the main window's child area as far as it fits there:
    // at its place (the first one in the main window's first size too) its
    // buttons would lie outside the view.
    void ShowContents() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildControls();
    void FillRecorder();
    // The stored trigger level in the box, in the real unit of the stored
    // trigger channel's source; "not read" where a value its conversion
    // needs is unknown.
    void ShowTriggerLevel();
    // Gathers the controls into the state for a start; False after the
    // warning of a wrong entry, with the focus in its box.
    bool GetRecSettings() override;
    bool ShowRecording() override;
    // Why the real value of raw is not known: the parameter it needs that
    // the drive has not given; none when it is known.
    static std::optional<QString> ValueNotGiven(int16_t raw, int16_t source);
    void ShowTimeBase();
    void chkShowZero_Click();
    void cmdDisp_Click();
    void cmdRecorderStart_Click();
    void cmdRecorderStop_Click();
    void scrTimeScale_Change();
    void txtTimeScale_LostFocus();

    // The controls the user chose or typed in since the stored settings were
    // last put in or gathered from them.
    struct UserEntries {
        bool source1 = false;
        bool source2 = false;
        bool edge = false;
        bool triggerChannel = false;
        bool level = false;
        bool pretrigger = false;
        bool timeBase = false;
    };

    RecorderState m_state;
    UserEntries m_userEntries;
    RecorderAcquisition m_acquisition{m_state, *this, RecorderAcquisition::DriveLink()};
    int16_t m_recState = 0;
    int16_t m_recPercent = 0;
    // The Time/Div text as last shown: leaving the box unchanged keeps the
    // code, even where the text is rounded.
    QString m_timeScaleShown;
    bool m_timeScaleChecking = false;
    // Why the trigger level the window filled shows "not read"; none while
    // it shows a value or the user's entry.
    std::optional<QString> m_levelNotRead;
    std::optional<RecorderRecording> m_recording;
    std::optional<QStringList> m_listLines;
    bool fListShown = false;
    QString m_lastListFile;

    QGroupBox *fraSource = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QComboBox *cmbSelect1 = nullptr;
    QComboBox *cmbSelect2 = nullptr;
    QGroupBox *fraTrigger = nullptr;
    QGroupBox *fraTrgPolarity = nullptr;
    QRadioButton *optTriggerPol[2] = {};
    QGroupBox *fraTrgSource = nullptr;
    QRadioButton *optTriggerSel[2] = {};
    QLabel *Label3 = nullptr;
    QLineEdit *txtTriggerVal = nullptr;
    QLabel *Label4 = nullptr;
    QLineEdit *txtPretrigger = nullptr;
    QLabel *Label5 = nullptr;
    QLineEdit *txtTimeScale = nullptr;
    QScrollBar *scrTimeScale = nullptr;
    QPushButton *cmdRecorderStart = nullptr;
    QPushButton *cmdRecorderStop = nullptr;
    QPushButton *cmdDisp = nullptr;
    QCheckBox *chkShowZero = nullptr;
    QLabel *lblRecState = nullptr;
    Led *ledRecState = nullptr;
    GraphPicture *picRecorder = nullptr;
    QTreeWidget *lstRecorder = nullptr;
};
