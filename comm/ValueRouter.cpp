/*
 * Keeps the installed router in one file-level pointer, which stays nullptr until install is
 * called.
 */
#include "comm/ValueRouter.h"

namespace {
ValueRouter *s_router = nullptr;
}

ValueRouter *ValueRouter::instance()
{
    return s_router;
}

void ValueRouter::install(ValueRouter *router)
{
    s_router = router;
}
