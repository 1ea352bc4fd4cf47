#include "FrontdeskState.h"

#include "clsRate.h"
#include "mdlHotelLines.h"
#include "mdlSettle.h"

void ResetFrontdeskState()
{
    ResetRateList();
    SetSettleStepHook(nullptr);
    ResetChangeJSStateFlag();
}
