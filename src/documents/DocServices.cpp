/*
 * Keeps one process-wide set of service callbacks, created on first use and emptied by assignment.
 */
#include "DocServices.h"

DocServices &gDocServices()
{
    static DocServices s;
    return s;
}

void ResetDocServices() { gDocServices() = DocServices(); }
