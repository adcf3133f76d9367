#include "comm/OpenAttempts.h"

#include <algorithm>

void OpenAttempts::Sent(Owner owner, const clsTelegrDataV2 &request)
{
    m_open.push_back({owner, request});
    if (m_open.size() > MostOpen)
        m_open.pop_front();
}

bool OpenAttempts::CanAnswer(const clsTelegrDataV2 &request, const clsTelegrDataV2 &answer)
{
    // Process data carry no index: a process-data read takes process data,
    // a process-data write any answer without an index.
    if (!BlkIdBits::HasIndex(answer.BlkId)) {
        return !BlkIdBits::HasIndex(request.BlkId)
            && (!(request.BlkId & BlkIdBits::PdoRead) || (answer.BlkId & BlkIdBits::PdoRead));
    }
    if (!BlkIdBits::HasIndex(request.BlkId) || request.ObjIdx != answer.ObjIdx || request.SubIndex != answer.SubIndex)
        return false;
    // The kind tells a read's answer (data) from a write's (acknowledgement);
    // an error answer may answer either.
    return BlkIdBits::IsErrorAnswer(answer.BlkId) || (answer.BlkId & 3) == (request.BlkId & 3);
}

OpenAttempts::Verdict OpenAttempts::Take(const clsTelegrDataV2 &answer, Owner onWire)
{
    const auto first = std::find_if(m_open.begin(), m_open.end(),
                                    [&](const Attempt &a) { return CanAnswer(a.request, answer); });
    // Nobody's: a duplicate, or an answer to something no longer open.
    if (first == m_open.end())
        return Verdict::Stray;
    bool wireCan = false;
    bool othersCan = false;
    for (auto it = first; it != m_open.end(); ++it) {
        if (!CanAnswer(it->request, answer))
            continue;
        (it->owner == onWire && onWire != 0 ? wireCan : othersCan) = true;
    }
    // Whichever attempt it answers, the oldest it can answer is settled:
    // answered now, or past answering since a later one was answered.
    m_open.erase(m_open.begin(), first + 1);
    if (wireCan && !othersCan)
        return Verdict::Own;
    return wireCan ? Verdict::Doubtful : Verdict::Stray;
}

bool OpenAttempts::IsOpen(uint16_t object, int16_t subIndex) const
{
    return std::any_of(m_open.begin(), m_open.end(), [&](const Attempt &a) {
        return BlkIdBits::HasIndex(a.request.BlkId) && a.request.ObjIdx == object && a.request.SubIndex == subIndex;
    });
}
