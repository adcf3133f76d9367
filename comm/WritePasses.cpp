/*
 * Write passes begin by clearing the abort flag and taking a stamp from the engine; Cancelled
 * checks the flag, whether the held link is still gRS232, and that stamp.
 */
#include "comm/WritePasses.h"

#include "comm/clsRS232.h"
#include "services/globals.h"

WritePasses::WritePasses() : m_comm(gRS232)
{
    gAbort = false;
    if (gRS232)
        m_by = Caller::Passes(gRS232->objTLComm().BeginPasses(), m_commands.Begun());
}

bool WritePasses::Cancelled() const
{
    const std::shared_ptr<clsRS232> comm = m_comm.lock();
    return gAbort || !comm || comm != gRS232 || comm->objTLComm().PassesWereCancelled(m_by.stamp);
}
