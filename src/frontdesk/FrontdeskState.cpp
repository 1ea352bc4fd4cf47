#include "FrontdeskState.h"

#include "clsRate.h"
#include "mdlHotelCmd.h"

void ResetFrontdeskState()
{
    ResetRateList();
    ResetFrontDeskServices();
}
