#include "params/windows/ConfigWindow.h"

#include "params/windows/ParamRows.h"

WindowRegistry<ConfigWindow, QVector<ParRange>> gConfigWindows;

void ConfigWindow::FollowParamValue(int16_t iObjIdx)
{
    for (ParamRows *rows : findChildren<ParamRows *>())
        rows->FollowParamValue(iObjIdx);
}
