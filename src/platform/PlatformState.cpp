#include "PlatformState.h"

#include "Clock.h"
#include "FlexGrid.h"

void ResetPlatformState()
{
    Clock::UseSystem();
    FlexGrid::SetFormatter(nullptr);
}
