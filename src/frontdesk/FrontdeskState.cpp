/*
 * Puts the front desk's process-wide caches, services and settlement hooks back to their starting
 * state.
 */
#include "FrontdeskState.h"

#include "HotelSettleSeam.h"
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
    gHotelSettleHooks() = HotelSettleHooks{};
}
