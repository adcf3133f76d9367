/*
 * Keeps the motor-start state by epoch: Begin clears the flags, Cancel moves the epoch on and
 * leaves a Stop owed once a word went out, and OnWire notes words and the program's own Stops.
 */
#include "comm/MotorStarts.h"

uint32_t MotorStarts::Begin()
{
    m_underWay = true;
    m_wordOut = false;
    m_stopOwed = false;
    m_ownStop.reset();
    return m_epoch;
}

void MotorStarts::End(uint32_t epoch)
{
    // A cancelled start's late End must not end a newer start that has begun since.
    if (epoch == m_epoch)
        m_underWay = false;
}

void MotorStarts::Cancel()
{
    if (m_underWay && m_wordOut)
        m_stopOwed = true;
    ++m_epoch;
    m_underWay = false;
    m_wordOut = false;
}

void MotorStarts::OnWire(const Caller &by)
{
    if (by.kind == Caller::Kind::StartWord && !Cancelled(by))
        m_wordOut = true;
    if (by.ownStop)
        m_stopOwed = false;
}
