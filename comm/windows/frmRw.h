#pragma once

#include "online/LiveValues.h"
#include "online/OnlineWindow.h"
#include "online/ParamFollower.h"

#include <QVector>
#include <cstdint>
#include <functional>
#include <optional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The service window that reads, writes or watches (reads again and again)
// any single drive parameter or object by its number, typed in decimal or
// hexadecimal, and shows the value in one of three forms. It belongs to the
// online windows but polls nothing and has no toolbar bit. A value the
// window showed from a read, a watch or a write the drive took follows what
// the program reads or writes of that object afterwards (another window's
// write, a keypad change, a poll), "not read" where it gives none, until the
// user types in one of the four boxes: what a Write then sends is his. Once
// his Write sent it, a loss of the object's value (the write left in doubt)
// shows "not read" over it too.
class frmRw : public OnlineWindow, public ParamFollower, public ObjectFollower {
    Q_OBJECT
public:
    enum DisplayFormat : int { Hexadecimal = 0, Unsigned = 1, Signed = 2 };

    explicit frmRw(QWidget *parent = nullptr);

    // The watch loop runs while this is set; clearing it ends the loop after
    // its current read and wait. The communication object clears it when the
    // link is switched off. A read that fails ends the watch too, once its
    // failure is told.
    bool fDoWatch = false;

    // Ends a running watch after its current cycle, then hides the window.
    void HideForm() override;

    // A typed number as the 32-bit value it stands for. Hexadecimal ("0x",
    // "&H" before or "h" after the digits) is read as a signed number of
    // byteCount bytes: 0xFFFF is -1 with 2 bytes and 65535 with 4. Decimal is
    // the plain number, rounded; 2^31 to 2^32 - 1 give their 32-bit pattern.
    // An empty text is 0. More hexadecimal digits than 2 per byte (or than
    // 8), a decimal number beyond -2^31 to 2^32 - 1 (overflow) and text that
    // is no number (type mismatch) raise a run-time error.
    static int32_t ParseNumber(const QString &text, int32_t byteCount);
    // value in length bytes (1 to 4; other lengths are taken as the nearest)
    // as "0x" and 2 x length upper-case digits, as an unsigned number, or
    // signed with "+" before a positive value.
    static QString FormatValue(int32_t value, int32_t length, DisplayFormat format);

    QGroupBox *fraValues = nullptr;
    QLineEdit *txtParObj = nullptr;
    QLineEdit *txtIndex = nullptr;
    QLineEdit *txtData = nullptr;
    QLineEdit *txtLength = nullptr;
    QVector<QLabel *> lblLabel;          // 0 Par/Obj, 1 Index, 2 Data, 3 Length
    QGroupBox *fraWatch = nullptr;
    QPushButton *cmdStopWatch = nullptr;
    QPushButton *cmdDoWatch = nullptr;
    QLineEdit *txtWatchInterval = nullptr;
    QLabel *lblDelay = nullptr;
    QGroupBox *fraDispFormat = nullptr;
    QVector<QRadioButton *> optFormat;   // by DisplayFormat
    QPushButton *cmdWrite = nullptr;
    QPushButton *cmdRead = nullptr;

    void Unload() override;

    void FollowParamValue(int16_t object) override;
    void FollowObjectValue(int16_t object, int16_t subIndex, std::optional<int32_t> value) override;
    void ProfileRestarted() override;

protected:
    void Form_Load() override;
    void ShowContents() override;
    void SetCaptions() override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Request {
        int16_t object = 0;
        int16_t subIndex = 0;
        int32_t value = 0;
        int16_t length = 0;
    };

    // The boxes as a request; false after the report "GetValues". The Data
    // box only withValue (a write): a read needs none, and the box may show
    // a value not read.
    bool GetValues(Request &request, bool withValue);
    void WatchLoop();
    // The drive's value of request's object in the Data box, in length bytes;
    // "not read" for a length of 0 (an answer without data bytes).
    void ShowValue(const Request &request, int32_t value, int16_t length);
    // ShowValue for a read of request, from the moment the drive answers it.
    std::function<void(int32_t, int16_t)> Shows(const Request &request);
    // The Data box shows the program's value of the object filled, or
    // "not read" for none.
    void ShowFollowed(std::optional<int32_t> value);
    // The program lost the value of object.subIndex: where the user's Data
    // was written to it (m_sent), the box shows "not read" and follows what
    // the program reads from then on.
    void LoseSent(int16_t object, int16_t subIndex);
    void SetWatchControls(bool enabled);

    void cmdRead_Click();
    void cmdWrite_Click();
    void cmdDoWatch_Click();
    void cmdStopWatch_Click();
    void optFormat_Click(int index);
    void txtLength_Change();
    void txtWatchInterval_LostFocus();

    // The object whose value the Data box shows as the window filled it, in
    // length bytes, and that value (none: "not read"); none once the user
    // typed.
    struct Filled {
        int16_t object = 0;
        int16_t subIndex = 0;
        int16_t length = 0;
        std::optional<int32_t> value;
    };
    std::optional<Filled> m_filled;
    // What the user typed and his Write sent, while the box shows it: the
    // drive may hold it or not, and a value lost from then on is that write
    // left in doubt. None once he types again, the window fills the box, or
    // the drive did not take it.
    std::optional<Request> m_sent;
    DisplayFormat m_format = Signed;
    int32_t m_watchDelay = 300;
    bool m_closeRequested = false;
    bool m_watchRunning = false;
    bool m_unloading = false;
};
