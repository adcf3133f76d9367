// The engine's calls the program does not make: raw SDO bytes, process
// data, broadcasts and the telegram interface (level 2).
#include "comm/clsTLComm.h"

#include "comm/CommAbortCode.h"
#include "platform/RuntimeError.h"
#include "services/modVBLM_RTR.h"

// Always returns false. With error codes on, Data gets the 4-byte code and Length becomes 4.
// Otherwise a failed read gets one zero byte with Length 0, and a failed write leaves Data and
// Length untouched.
bool clsTLComm::FailData(bool codes, bool read, int32_t code, QByteArray &Data, int16_t &Length)
{
    if (codes) {
        Data = LongToStr(code, 4);
        Length = 4;
    } else if (read) {
        Data = QByteArray(1, '\0');
        Length = 0;
    }
    return false;
}

bool clsTLComm::DataCall(bool read, bool pdo, const std::function<std::shared_ptr<clsTelegrDataV2>()> &record,
                         QByteArray &Data, int16_t &Length)
{
    // The setting is read once, before the exchange, and that value decides the failure path.
    const bool codes = m_errorCodeEnabled;
    int32_t code = 0;
    if (!IsReady(Ready::Data, {}, code))
        return FailData(codes, read, code, Data, Length);
    // record is built only after readiness passed, so a write's length check runs only then; its
    // RuntimeError reaches the caller, because nothing here catches it.
    const Outcome o = Exchange(record(), {});
    if (!o.Ok())
        return FailData(codes, read, o.result.code, Data, Length);
    if (read) {
        // The answer's full length is passed, so StrToBytes cannot throw; an empty answer leaves
        // one zero byte in Data with Length 0.
        const QByteArray &bytes = pdo ? o.answer->PdoData : o.answer->SdoData;
        Length = static_cast<int16_t>(bytes.size());
        StrToBytes(bytes, Length, Data);
    }
    return true;
}

bool clsTLComm::ReadData(int16_t Slave, int32_t Object, int16_t SubIndex, QByteArray &Data, int16_t &Length)
{
    return DataCall(true, false, [&] { return MakeRecord(BlkIdBits::SdoRead, Slave, Object, SubIndex); }, Data, Length);
}

bool clsTLComm::WriteData(int16_t Slave, int32_t Object, int16_t SubIndex, QByteArray &Data, int16_t &Length)
{
    return DataCall(false, false, [&] {
        auto request = MakeRecord(BlkIdBits::SdoWrite, Slave, Object, SubIndex);
        request->SdoData = BytesToStr(Data, Length);
        return request;
    }, Data, Length);
}

bool clsTLComm::ReadProcessData(int16_t Slave, QByteArray &Data, int16_t &Length)
{
    return DataCall(true, true, [&] { return MakeRecord(BlkIdBits::PdoRead, Slave); }, Data, Length);
}

bool clsTLComm::WriteProcessData(int16_t Slave, QByteArray &Data, int16_t &Length)
{
    return DataCall(false, true, [&] {
        auto request = MakeRecord(BlkIdBits::PdoWrite, Slave);
        request->PdoData = BytesToStr(Data, Length);
        return request;
    }, Data, Length);
}

void clsTLComm::SendUnawaited(const std::shared_ptr<clsTelegrDataV2> &record, bool keepTimeOut)
{
    // The check comes first, before the transfer state or the wire is changed.
    TelegramFrame::CheckEncodable(*record);
    m_transferState = Running;
    // No blocking request owns this telegram.
    m_wireRequest = nullptr;
    Send(Wire::Telegram, record, 0, 0);
    // Without its time-out nothing is resent, and no answer is waited for.
    if (!keepTimeOut) {
        m_c.timeOut->setEnabled(false);
        m_wire = Wire::None;
    }
}

bool clsTLComm::SendBroadcast(int16_t BlkId, QByteArray &Data, int16_t &Length)
{
    // The error-code setting is captured when the lambda is made, not when it fails.
    const auto fail = [&, codes = m_errorCodeEnabled](int32_t code) { return FailData(codes, false, code, Data, Length); };
    int32_t code = 0;
    if (!IsReady(Ready::Data, {}, code))
        return fail(code);
    // With a telegram in flight the broadcast could not go out now, and
    // nothing would send it later: refused instead of reported as sent.
    if (m_wire != Wire::None) {
        RaiseMessage(modVBLM_RTR::GetText(TextId::TransmissionPendingAbortion));
        return fail(CommAbortCode::NotReady);
    }
    // Slave 0 addresses every drive; the broadcast's payload travels as process data.
    auto request = MakeRecord(BlkId, 0);
    request->PdoData = BytesToStr(Data, Length);
    SendUnawaited(request, false);
    return true;
}

bool clsTLComm::SendTelegram(int16_t Slave, int16_t BlkId, int32_t Object, int16_t SubIndex, QByteArray &ServData,
                             int16_t &SDLength, const QByteArray &ProcData, int16_t PDLength, bool EnableRetry)
{
    const auto fail = [&](int32_t code) {
        if (m_errorCodeEnabled) {
            ServData = LongToStr(code, 4);
            SDLength = 4;
        }
        return false;
    };
    // The telegram interface is only offered at level 2.
    if (m_level != 2) {
        RaiseMessage(modVBLM_RTR::GetText(TextId::WrongLevel));
        return fail(CommAbortCode::WrongLevel);
    }
    if (!m_c.port->PortOpen()) {
        RaiseMessage(modVBLM_RTR::GetText(TextId::CommunicationNotWorking));
        return fail(CommAbortCode::NotReady);
    }
    // A telegram that cannot go out now would never be sent: refused.
    if (m_wire != Wire::None) {
        RaiseMessage(modVBLM_RTR::GetText(TextId::TransmissionPendingAbortion));
        return fail(CommAbortCode::NotReady);
    }
    auto request = MakeRecord(BlkId, Slave, Object, SubIndex);
    request->SdoData = BytesToStr(ServData, SDLength);
    request->PdoData = BytesToStr(ProcData, PDLength);
    // EnableRetry keeps the time-out, so this telegram is resent and its answer waited for.
    SendUnawaited(request, EnableRetry);
    return true;
}

bool clsTLComm::SendData(const QByteArray &Data, int16_t Length)
{
    // The bytes go to the port unframed, past the telegram and its wire state, and are then
    // dumped.
    const QByteArray bytes = BytesToStr(Data, Length);
    m_c.port->Output(bytes);
    RaiseTelegramDump(bytes, modVBLM_RTR::GetText(TextId::OutputLower), 0x2000);
    return true;
}

void clsTLComm::ClearProcessData(int16_t iSlave)
{
    // Zero resets every slave's entry, as broadcast address 0 does; a number outside 0-127 throws
    // SubscriptRange.
    if (iSlave == 0)
        m_pdoLength.fill(-1);
    else if (iSlave >= 1 && iSlave <= 127)
        m_pdoLength[static_cast<size_t>(iSlave)] = -1;
    else
        throw RuntimeError(ErrNo::SubscriptRange, platformErrorText(ErrNo::SubscriptRange));
}
