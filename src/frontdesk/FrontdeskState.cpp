#include "FrontdeskState.h"

#include "clsRate.h"
#include "mdlHotelCmd.h"
#include "mdlICCard.h"
#include "mdlSettle.h"

void ResetFrontdeskState()
{
    ResetRateList();
    ResetICCardState();
    ResetFrontDeskServices();
    SetSettleStepHook(nullptr);
}
