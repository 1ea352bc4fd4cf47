/*
 * Keeps the one installed line service as a plain, unowned pointer.
 */
#include "GridLineService.h"

namespace
{
GridLineService *gService = nullptr;
}

namespace GridLines
{
void Install(GridLineService *service)
{
    gService = service;
}

GridLineService *Installed()
{
    return gService;
}
}
