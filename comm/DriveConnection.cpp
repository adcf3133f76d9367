/*
 * One pointer holds the connection; install replaces it without deleting the old, instance returns
 * it.
 */
#include "comm/DriveConnection.h"

namespace {
DriveConnection *s_connection = nullptr;
}

DriveConnection *DriveConnection::instance()
{
    return s_connection;
}

void DriveConnection::install(DriveConnection *connection)
{
    s_connection = connection;
}
