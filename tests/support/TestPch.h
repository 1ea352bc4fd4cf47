// The project headers that nearly every test file of the data folder and above includes,
// added to those tests' precompiled header: each of them already brings most of these
// programs to be rebuilt when it changes, and parsing them again in each test file took
// about a twelfth of its compile time. Headers whose contents depend on what a test may see
// (RunState.h) stay out. Every test file still includes what it uses, so it builds without
// this list too.
#pragma once

#include "DbAdo.h"
#include "DbSchema.h"
#include "FlexGrid.h"
#include "MsgService.h"
#include "PlatformState.h"
#include "Recordset.h"
#include "SqlDialect.h"

#include "CoreState.h"
#include "PasswordHash.h"
#include "RunValues.h"

#include "DataState.h"
#include "mdlDbConn.h"

#include "SecurityState.h"
#include "GridState.h"
#include "FormsState.h"
#include "GoodsState.h"
#include "BillsState.h"

#include "ServerTest.h"
#include "TestDb.h"
#include "TestEnv.h"
