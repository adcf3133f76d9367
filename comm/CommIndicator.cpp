/*
 * One file-local pointer holds the indicator, null until install sets it; instance returns it.
 */
#include "comm/CommIndicator.h"

namespace {
CommIndicator *installed = nullptr;
}

CommIndicator *CommIndicator::instance()
{
    return installed;
}

void CommIndicator::install(CommIndicator *indicator)
{
    installed = indicator;
}
