#pragma once

#include "comm/CommIndicator.h"
#include "comm/CommWindows.h"
#include "FakeSerialPort.h"
#include "ManualTimer.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <set>

// What the communication object showed on the main window.
class RecordingIndicator : public CommIndicator {
public:
    QList<QColor> colors;
    QStringList texts;
    int captions = 0;
    bool visible = true;

    void SetCommLedColor(const QColor &color) override { colors << color; }
    QColor CommLedColor() const override { return colors.isEmpty() ? QColor() : colors.last(); }
    void SetCommLedVisible(bool on) override { visible = on; }
    bool CommLedVisible() const override { return visible; }
    void SetCommStateText(const QString &text) override { texts << text; }
    QString CommStateText() const override { return texts.isEmpty() ? QString() : texts.last(); }
    void SetCaption() override { ++captions; }
};

class RecordingWindows : public CommWindows {
public:
    int watchStops = 0;
    int maintModeChanges = 0;
    QList<int32_t> progress;
    QStringList progressCaptions;

    void StopWatch() override { ++watchStops; }
    void MaintModeChanged() override { ++maintModeChanges; }
    void ShowProgress(int32_t percent, const QString &caption) override
    {
        progress << percent;
        if (!caption.isEmpty())
            progressCaptions << caption;
    }
};

// gRS232 over an in-memory port with a small scripted drive behind it, a
// parameter set holding P1, P22 (remote mode), P104 (an OFF parameter),
// P200 and P201, and the drive-profile object cache. Time-outs fire as
// soon as the drive stays silent, with no retries.
struct CommObjRig {
    struct Frame {
        int node;
        int blkId;
        int object;
        int subIndex;
        QByteArray data;
        qint64 atMs;
    };

    CommObjRig();
    ~CommObjRig();
    CommObjRig(const CommObjRig &) = delete;
    CommObjRig &operator=(const CommObjRig &) = delete;

    // Opens the link through gRS232 (COM1, 38400 baud, node gNodeAdr).
    void open();
    static void pump();
    // Runs f from the event loop once the current call waits.
    static void later(std::function<void()> f);

    // Feeds the drive's answer to the attempt on the wire. Should the engine
    // not take it as that attempt's own (it may be an earlier request's),
    // the drive says nothing more and the attempt's time-out comes.
    void feedAnswer(const QByteArray &answer);

    void setParam(int number, int16_t value);
    int16_t param(int number) const;
    // The program's copy of a drive-profile object, as read from the drive.
    void setCached(int object, int32_t value);
    int32_t cached(int object) const;
    // Frames that wrote object, in order.
    QList<Frame> writesTo(int object) const;

    // The drive: values by (object, sub-index) as their bytes; an object in
    // refusals answers its abort code; one in silent never answers.
    std::map<std::pair<int, int>, QByteArray> values;
    std::map<int, uint32_t> refusals;
    std::set<int> silent;
    // Called for every write the drive takes, after it stored the value.
    std::function<void(const Frame &)> onDriveWrite;
    QList<Frame> requests;

    FakeSerialPort *port = nullptr;
    ManualTimer *pollTimer = nullptr;
    ManualTimer *timeOut = nullptr;
    RecordingIndicator indicator;
    RecordingWindows windows;
    QElapsedTimer clock;

private:
    void answer(const QByteArray &frame);

    // Cleared when the rig goes: a time-out it still holds must not fire.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

// The little-endian bytes of value.
QByteArray le(int64_t value, int bytes);
// Adds parameter Pnumber of access type to gParamSet with raw value.
void addParam(int number, int16_t type, int16_t value);
