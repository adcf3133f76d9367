#include "comm/clsPollObj.h"

PollObjCollection gPollObjs;
