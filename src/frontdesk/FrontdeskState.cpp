#include "FrontdeskState.h"

#include "clsRate.h"
#include "mdlHotelCmd.h"
#include "mdlICCard.h"

void ResetFrontdeskState()
{
    ResetRateList();
    ResetICCardState();
    ResetFrontDeskServices();
}
