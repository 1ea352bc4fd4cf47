/*
 * Puts rights and hooks back to empty, keeping gGridLayer() references valid.
 */
#include "SecurityState.h"

#include "SecurityGrids.h"
#include "mdlRights.h"

void ResetSecurityState()
{
    ResetRights();
    SetGridExporter(nullptr);
    SetGridImporter(nullptr);
    SetTableImporter(nullptr);
    gGridLayer() = {};
}
