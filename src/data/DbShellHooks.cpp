/*
 * Keeps one registry; resetting assigns into it, so references stay valid.
 */
#include "DbShellHooks.h"

DbShellHooks &gDbShellHooks()
{
    static DbShellHooks hooks;
    return hooks;
}

void ResetDbShellHooks() { gDbShellHooks() = DbShellHooks(); }
