#pragma once

#include "comm/StartSequence.h"
#include "online/LiveValues.h"
#include "online/ParamFollower.h"
#include "online/OnlineWindow.h"

#include <QVector>
#include <cstdint>
#include <functional>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The frame of the mode screens of remote control (profile positioning,
// velocity, profile torque, homing), which command the drive through the
// CiA 402 drive-profile objects while it is in remote mode (P22 = 3):
//
// - the attention note, the commands Shut Down, Stop, Quit Error and Set
//   Mode, and the start gate of the screen's start commands;
// - the settings block: a table of fields (object, sub-index, length) read
//   by Get Values, always in decimal, and written by Set Values;
// - for the screens with the hexadecimal/decimal option, the live values
//   and the target field, converted in place when the user switches, and
//   the target's Read and Write.
//
// Shown, a screen holds its poll entries (once, however often it is shown)
// and reads its settings and target from the drive. Everything goes through
// the communication object, which refuses a value that does not fit the
// length it is written with; no field is ever cut to its low bytes. A field
// of a drive parameter (P3, P5, ...) is one of the program's values: it
// follows what the program reads of it, until the user types, and its write
// is read back when the answer is lost. A field of a drive-profile object
// (the other settings, the target) follows what the program reads or writes
// of it, from this screen or another window, until the user types; one the
// drive gave no value of shows "not read".
//
// A screen lays its controls out itself with the blocks the frame builds
// (InfoFrame, SettingsFrame, CommandFrame, and ValuesFrame with
// LayOutWithValues for the screens with the option) and registers its live
// values and target with UseHexDec and SetTarget.
class RemoteScreen : public OnlineWindow, public ParamFollower, public ObjectFollower {
    Q_OBJECT
public:
    // What a screen tells the frame about itself.
    struct Screen {
        int16_t modeOfOp;              // the mode of operation its start commands run in
        int captionId;                 // the window caption
        int setModeId;                 // the caption of cmdSetMode
        int settingsId;                // the caption of fraSettings
        const char *writeValuesName;   // the procedure Set Values reports errors as
    };

    // One field of the settings block; the table lists them in the order in
    // which Get Values reads and Set Values writes them.
    struct SettingField {
        const char *name;           // the text box's control name
        int labelId;                // the label's text
        int16_t object;
        int16_t subIndex;
        int16_t length;             // bytes on the wire
        bool written = true;        // Set Values writes it; otherwise it is only read and shown
        const char *unit = nullptr; // a fixed unit text beside the field
        int unitId = 0;             // or one by text id
        int toolTipId = 0;
        int row = -1;               // its row on the window; -1: its place in the table
    };

    // A field the hexadecimal/decimal option converts: a live label or the
    // target, with the length of its object.
    struct ConvertedField {
        QWidget *field;
        int16_t length;
    };

    // The screen's buttons.
    void cmdShutDown_Click();
    void cmdStop_Click();
    void cmdQuitTrip_Click();
    void cmdSetMode_Click();
    // Get Values: every settings field read from the drive in decimal; a
    // failed read shows "[Error]" and reading goes on.
    void cmdReadValues_Click();
    // Set Values: every written field, in table order, through the
    // communication object; a refused write has told the user and the next
    // field follows; a text that is no number stops there with the error
    // report and "Check Values!". A field that shows no value of the drive's
    // writes nothing; the fields passed so are named once the rest are written.
    // A field whose value the drive took shows it as read, in the field's own
    // reading, and follows what the program reads from then on; one the drive
    // refused stays the user's, also through a value lost afterwards.
    void cmdWriteValues_Click();
    // The fields of the parameter of object index object that show what
    // Get Values or the program read show what the set holds now; what the
    // user typed stays, once lost too until the screen's write sent it
    // (modParamSet::KeepsUsersValue).
    void FollowParamValue(int16_t object) override;
    // The fields of object.subIndex that are no parameter's show value, in
    // their own reading, where the screen filled them; "not read" for none,
    // as over what the user typed once the screen's write sent it.
    void FollowObjectValue(int16_t object, int16_t subIndex, std::optional<int32_t> value) override;
    void ProfileRestarted() override;
    // The target's Read and Write (screens with a target).
    void ReadTarget();
    void WriteTarget();
    // The hexadecimal (0) / decimal (1) option.
    void optHexDec_Click(int index);

    // True while the option "decimal" is selected.
    bool Decimal() const { return fDecimal; }

    // Closing (hiding) or unloading the screen whose start is under way
    // cancels that start.
    void HideForm() override;
    void Unload() override;
    ~RemoteScreen() override;

    QGroupBox *fraInfo = nullptr;
    QLabel *lblInfo = nullptr;
    QLabel *Image1 = nullptr;
    QPushButton *cmdShutDown = nullptr;
    QPushButton *cmdStop = nullptr;
    QPushButton *cmdQuitTrip = nullptr;
    QPushButton *cmdSetMode = nullptr;
    QGroupBox *fraSettings = nullptr;
    QPushButton *cmdReadValues = nullptr;
    QPushButton *cmdWriteValues = nullptr;
    // The settings fields with their labels and units, in table order.
    QVector<QLineEdit *> txtSetting;
    QVector<QLabel *> lblSetting;
    QVector<QLabel *> lblSettingUnit;
    // Screens with the hexadecimal/decimal option and the command frame.
    QGroupBox *fraSDOs = nullptr;
    QGroupBox *fraRelAbs = nullptr;
    QRadioButton *optHexDec[2] = {};

protected:
    RemoteScreen(const QString &name, uint32_t mask, const QVector<PollObject> &polled,
                 const WindowPlacementKeys &placement, const Screen &screen,
                 const QVector<SettingField> &settings, QWidget *parent = nullptr);

    // The caption, the shared controls and the settings block.
    void SetCaptions() override;
    // Texts and position, then the option "decimal" where the screen has it.
    void Form_Load() override;
    // Shown first, then read from the drive.
    void ShowContents() override;
    // What showing reads (the first time, and again when a change of
    // language or of node shows the screen anew), and what the program reads
    // again after an upload: Get Values, then the target where there is one.
    // The program, not the user, asks for it: a field the user typed stays
    // his, as in every window, and is read only for the program to learn the
    // value; the fields the screen filled show what the drive holds now.
    void ReadFromDrive();
    // Shown again: the live values, not kept while hidden, show "not read"
    // until their polls bring values, never the last shown before hiding.
    virtual void ShowLiveValuesNotRead();

    // The blocks a screen lays out.
    QGroupBox *InfoFrame() const { return fraInfo; }
    QGroupBox *SettingsFrame() const { return fraSettings; }
    // fraSDOs with Shut Down, Stop, the start buttons, Quit Error and Set Mode.
    QGroupBox *CommandFrame(const QList<QPushButton *> &startButtons);

    // A row of fraRelAbs: a caption beside a live label or the target box.
    struct ValueRow {
        QLabel *caption;
        QWidget *field;
    };
    // fraRelAbs: the live values, then the target with its Read and Write
    // (ReadTarget, WriteTarget) beside it, and the hexadecimal/decimal option
    // under them (UseHexDec first).
    QGroupBox *ValuesFrame(const QVector<ValueRow> &rows, QPushButton *read, QPushButton *write);
    // The window of a screen with fraRelAbs: the attention note over the
    // commands, the values and the settings, side by side.
    void LayOutWithValues(const QList<QPushButton *> &startButtons);

    // The hexadecimal/decimal option over fields, converted in this order;
    // "decimal" is selected at load.
    void UseHexDec(const QVector<ConvertedField> &fields);
    // The target field, written with length bytes to object (sub-index 0);
    // label names it when a typed text is no number.
    void SetTarget(QLineEdit *field, QLabel *label, int16_t object, int16_t length);
    // A live value of length bytes into label in the selected base, "not
    // read" for none; nothing while the window is hidden (the value is not
    // kept).
    void ShowLive(QLabel *label, std::optional<int32_t> value, int16_t length);
    // A label framed for a live value (ShowLive).
    QLabel *LiveLabel(const QString &name);
    // The target's text box, a caption and a button of the screen's own.
    QLineEdit *TargetBox(const char *name);
    QLabel *Caption(const char *name);
    QPushButton *CommandButton(const char *name);

    // The start gate: runs sequence only when the drive is in remote mode and
    // in the screen's mode of operation, after the user agreed to put it there
    // (modCANobjects::CheckOpMode). A No, a failed switch or a user command
    // given meanwhile starts nothing; the sequence takes its steps through
    // the StartSequence, which ends it at the first failed or cancelled one.
    // One start sequence runs at a time: a start command pressed meanwhile,
    // on any remote screen, is ignored. The screen closed meanwhile cancels
    // it.
    void RunStart(const std::function<void(StartSequence &)> &sequence);
    // RunStart from a button: a failure is reported under procedure.
    void StartButton(const char *procedure, const std::function<void(StartSequence &)> &sequence);
    static bool StartUnderWay();

    // True while "decimal" is selected (always for screens without the option).
    bool fDecimal = true;

private:
    // The field shows a drive parameter, a value the set holds.
    static bool IsParameterField(const SettingField &field);
    // box, a field of the parameter of object index object, shows as the
    // screen's own filling what the set holds: the value in its signed
    // reading, or "not read".
    static void ShowParamValue(QLineEdit *box, int16_t object);
    // A field's name as its label shows it, for a message.
    static QString FieldName(const QLabel *label);
    // Get Values and the target's Read, which replace what the fields show
    // when they begin, not what the user types while they read; with
    // keepTyped a field the user typed is read without being filled.
    void ReadSettings(bool keepTyped);
    void ReadTargetField(bool keepTyped);
    class TypingWatch;
    // Reads object.subIndex into box as text makes it of the value and the
    // answer's length: "[Error]" when the read failed, "not read" for an
    // answer without data bytes. A box the user typed into, as typing
    // watched while the read waited, keeps his text; with keepTyped also a
    // box that showed his text when the read began.
    void ReadIntoField(int16_t object, int16_t subIndex, QLineEdit *box, bool keepTyped, const TypingWatch &typing,
                       const std::function<QString(int32_t value, int16_t length)> &text);
    void RelayoutFrames();
    // Cancels the start of this screen, if one is under way; with
    // stopStartedDrive a start that sent its word ends with a Stop.
    void CancelOwnStart(bool stopStartedDrive) const;

    Screen m_screen;
    QVector<SettingField> m_settings;
    QVector<ConvertedField> m_converted;
    QVector<QLabel *> m_live;
    QButtonGroup *m_hexDec = nullptr;
    QLineEdit *m_target = nullptr;
    QLabel *m_targetLabel = nullptr;
    int16_t m_targetObject = 0;
    int16_t m_targetLength = 0;
};
