#pragma once

#include "comm/Caller.h"
#include "comm/clsTLComm.h"
#include "comm/TLCommEvents.h"
#include "platform/RuntimeError.h"
#include "platform/SerialControl.h"
#include "platform/TimerControl.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

// The program's one road to the drive: every window and module reads,
// writes and polls drive values through gRS232, by object index and
// sub-index, at the node address gNodeAdr. It owns the protocol engine,
// tells the user about failed reads and writes unless the call is quiet,
// guards writes of parameters that need the drive OFF, follows a written
// node address (P200) or baud code (P201), keeps the reference-counted
// poll registry gPollObjs, and turns the engine's reports into the main
// window's status display and values for modMain::UpdateObject.
class clsRS232 : public TLCommEvents, public std::enable_shared_from_this<clsRS232> {
public:
    explicit clsRS232(clsTLComm::Controls controls = clsTLComm::StandardControls());
    ~clsRS232() override;
    clsRS232(const clsRS232 &) = delete;
    clsRS232 &operator=(const clsRS232 &) = delete;

    // The engine, for the few that set its time-out and retries directly.
    clsTLComm &objTLComm() { return *m_objTLComm; }

    // For a window that shows a value it reads or writes itself: runs the
    // moment the drive's answer gives the read's value (Length 0: answered
    // without data bytes) or takes the write, right after the value router
    // learnt it. What a user's command given while the call waited writes
    // comes after it, as on the wire; shown once the call has returned, the
    // value would stand over the command's.
    using Shown = std::function<void(int32_t Value, int16_t Length)>;

    void Event_CommSpeedChanged(int16_t TelegrPerSec) override;
    void Event_CommStateChanged(int16_t CommState) override;
    void Event_OnMessage(const QString &Message) override;
    void Event_PollDataReceived(int16_t Slave, const QByteArray &Data, int16_t Length, int32_t ID) override;
    void Event_PollingFailed(int16_t Slave, int32_t ID) override;
    // The serial device vanished and the engine stopped the link: like a
    // stop of communication (no drive online, long drive operations end, the
    // watch ends), and the user is told once, with the device's name.
    void Event_DeviceLost(const QString &Device) override;
    void Event_TelegramReceived(int16_t Slave, int16_t BlkId, int32_t Object, int16_t SubIndex,
                                const QByteArray &bServData, int16_t iSDLength, const QByteArray &bProcData,
                                int16_t iPDLength) override;
    // A write ended answered or unanswered: a new node address (P200) or
    // baud code (P201) the drive may have taken is followed at once, before
    // the next telegram goes out; the write's own call learns of it.
    CallResult::LineFollow Event_WriteEnded(const clsTelegrDataV2 &request, bool answered) override;

    // Reads one value (parameters in their signed reading) and hands it to
    // the value router. An answer without data bytes is an answer but no
    // value: true with Length 0 (Value 0), and the router learns that the
    // drive gave none, so a caller that shows Value looks at Length. On
    // failure Value and Length are 0 and, unless vQuiet, the user is told
    // (not of a call a newer command overtook: Overtaken).
    // by says who asks (Caller): a user's command, a start's step, ...
    // result, when given, receives how the engine's call ended; shown, when
    // given, the value as the drive gave it.
    bool ReadValue(int16_t Object, int16_t SubIndex, int32_t &Value, int16_t &Length, bool vQuiet = false,
                   const Caller &by = {}, CallResult *result = nullptr, const Shown &shown = {});
    // A read for a caller that needs the value (a step before a start, a
    // check, the recorder's block): as ReadValue, but an answer without data
    // bytes gives no value, so it fails as an unanswered read does, told
    // unless vQuiet.
    bool ReadGivenValue(int16_t Object, int16_t SubIndex, int32_t &Value, bool vQuiet = false, const Caller &by = {});
    // Writes Value in Length bytes (0 to 4). A value that does not fit
    // (-2^(8n-1) to 2^(8n)-1) is not sent and the write fails. An object
    // below 0x1000 raises error 10000 "obj < 1000hex". Unless vQuiet: asks
    // before writing an OFF-state parameter to a running drive, and tells
    // the user about a failure. unanswered, when given, tells a failure
    // whose request went out without a valid answer: the drive may have
    // carried it out. A written node address or baud code the drive may have
    // taken is followed (and, when the drive did not answer, said once). A
    // write a user's command ended says so; a command's write the user's
    // next command superseded says nothing. result, when given, receives
    // how the engine's call ended; shown, when given, the value the drive took.
    bool WriteValue(int16_t Object, int16_t SubIndex, int32_t Value, int16_t Length, bool vQuiet = false,
                    bool *unanswered = nullptr, const Caller &by = {}, CallResult *result = nullptr,
                    const Shown &shown = {});
    // "Failed to write P<n> to <value>", or the object form, as a failed
    // write tells it.
    static QString WriteFailureText(int16_t Object, int16_t SubIndex, int32_t Value, int16_t Length);
    // Unless the drive is OFF, a write of a parameter it takes only while OFF
    // asks the user first, as a write that is not quiet does: false when he
    // cancels.
    bool MayWriteNow(int16_t Object) const;
    // Tells a failed write as a write that is not quiet does, once, with
    // what ended it: "The drive did not answer." where the drive may have
    // carried it out (result.ending Unanswered), nothing for a start's call
    // once the start was cancelled or a command's write the user's next
    // command superseded. For a caller that learns what the drive holds
    // before it tells (a read-back).
    void TellWriteFailed(int16_t Object, int16_t SubIndex, int32_t Value, int16_t Length, const Caller &by,
                         const CallResult &result);
    // A call of a user's command that his next command superseded while it
    // waited, or a step of a start cancelled meanwhile: its failure is not
    // told. What the user asked last is what he learns of, and the older
    // call could tell only once the newer one has returned, after what that
    // told, though its failure came first.
    bool Overtaken(const Caller &by) const;
    // A command the user gives the drive (Stop, Shut Down, Quit Error, Set
    // Mode) begins: see clsTLComm::BeginCommand. Its calls take
    // Caller::Command with the number returned; they are never refused for
    // coming while another call waits, and the newest command's request is
    // the next telegram.
    uint32_t BeginCommand();
    // The serial device vanished since the link was last opened.
    bool DeviceLost() const { return m_deviceLost; }
    // Opens (true) or closes (false) the link at gCommPort, gBaudrate.
    bool RunComm(bool fOn);
    // Cyclic polling at gPollInterval (true) or none (false).
    void DoPolling(bool fOn);
    // One more user wants the object polled.
    void AddPollObj(int16_t iObjIdx, int16_t iSubIdx);
    // One user less; (-1, -1) empties the poll list.
    void RemovePollObj(int16_t iObject, int16_t iIndex);
    // Has the engine write 0xFFFF to P999 with the next free telegram.
    void Reset999();
    // A read or write is queued, waiting or not yet collected.
    bool CommPending() const;
    // The link is open.
    bool CommOn() const;

private:
    bool WriteToDrive(int16_t Object, int16_t SubIndex, int32_t Value, int16_t Length, const Caller &by,
                      CallResult &result, const Shown &shown);
    // After a write whose line change was followed: the caption, the link
    // state and, for a write the drive did not answer, one message. True
    // when one was followed.
    bool LineFollowed(int16_t Object, int16_t SubIndex, const CallResult &result);
    // A read or write failed: a failure for a vanished device is told only
    // to a user's command, once; as one the drive may have carried out where
    // result says that its write went out unanswered.
    void TellUnreachedCommand(const Caller &by, const CallResult &result);

    std::unique_ptr<clsTLComm> m_objTLComm;
    // The serial device vanished since the link was last opened. The user
    // was told; the reads and writes that fail for it say nothing more.
    bool m_deviceLost = false;
    QString m_lostDevice;
    // The last command told that it did not reach the drive.
    uint32_t m_commandToldUnreached = 0;
};

// The one communication object, made at start-up and kept until exit. Each
// of its waiting calls holds it too: released inside a wait, it goes when
// that call has returned.
extern std::shared_ptr<clsRS232> gRS232;

// gRS232 for a routine that cannot do without it; throws error 424 ("Object
// required") when there is none.
clsRS232 &CommObject();
// The same, held by a caller for the whole of a call that lets events run
// (a stop of the link does): an exit taken up meanwhile only lets go of the
// program's own hold, and the object goes when the caller lets go.
std::shared_ptr<clsRS232> HeldCommObject();
