#include "FrontdeskState.h"

#include "clsRate.h"

void ResetFrontdeskState()
{
    ResetRateList();
}
