#pragma once
// Puts every value of the run that the shell fills back to a fresh process, so that each
// test starts like a new run.

#include "RunValues.h"
#include "ShellHooks.h"
#include "ShellValues.h"
#include "WindowOpeners.h"
#include "frmLogin.h"
#include "mdlDbConn.h"
#include "mdlReg.h"
#include "mdlSoftParm.h"

#include <QTest>

inline void ResetShellState()
{
    ResetRegState();
    ResetRunValues();
    ResetShellValues();
    ResetShellHooks();
    ResetWindowOpeners();
    ResetSoftParm();
    SetLoginPrompt({});
    InitSoftName();
}
