/*
 * Hands the progress and wait pointer calls of long operations to the one registered
 * ProgressService, and drops them while none is registered.
 */
#include "ProgressService.h"

namespace
{
ProgressService *g_service = nullptr;
}

namespace Progress
{
// Only the pointer is kept, so a service must be removed before it is destroyed.
void Install(ProgressService *service) { g_service = service; }
ProgressService *Installed() { return g_service; }

void On(const QString &strProg)
{
    if (g_service)
        g_service->SetProgressOn(strProg);
}

void Value(int lValue)
{
    if (g_service)
        g_service->SetProgressValue(lValue > 99 ? 100 : lValue);
}

void Off(const QString &strProg)
{
    if (g_service)
        g_service->SetProgressOff(strProg);
}

void DoEvents()
{
    if (g_service)
        g_service->DoEvents();
}

void WaitPointer(bool on)
{
    if (g_service)
        g_service->SetWaitPointer(on);
}
}
