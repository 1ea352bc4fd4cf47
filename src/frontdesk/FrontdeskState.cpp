#include "FrontdeskState.h"

#include "clsRate.h"
#include "mdlICCard.h"

void ResetFrontdeskState()
{
    ResetRateList();
    ResetICCardState();
}
