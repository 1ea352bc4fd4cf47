#pragma once
// What every shell test starts from: a fresh run (ResetRunState) with the product's identity
// set, as at the start of the program.

#include "RunState.h"
#include "RunValues.h"
#include "ShellHooks.h"
#include "ShellValues.h"
#include "WindowOpeners.h"
#include "frmLogin.h"
#include "mdlDbConn.h"
#include "mdlReg.h"
#include "mdlSoftParm.h"

#include <QTest>
