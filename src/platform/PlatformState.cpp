/*
 * Clears process-wide clock, formatter and card reader settings between tests.
 */
#include "PlatformState.h"

#include "CardReader.h"
#include "Clock.h"
#include "FlexGrid.h"

void ResetPlatformState()
{
    Clock::UseSystem();
    FlexGrid::SetFormatter(nullptr);
    CardReaders::Use(nullptr);
}
