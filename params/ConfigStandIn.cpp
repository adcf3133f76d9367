/*
 * A configuration window that opens empty when asked for no parameter (-1) and declines every
 * other request.
 */
#include "params/ConfigStandIn.h"

ConfigStandIn::ConfigStandIn(const QString &name, QWidget *parent) : ConfigWindow(parent)
{
    setObjectName(name);
    setMinimumSize(320, 200);
}

bool ConfigStandIn::DoConfig(int32_t &iCfgObj)
{
    if (iCfgObj != -1)
        return false;
    Show();
    return true;
}
