#pragma once
// The one reset every test's init() starts from: each layer the test can see puts back all
// it keeps between calls (the run's facts, connections, caches, hooks, services, openers),
// lowest layer first, so that no test inherits what another left behind. A test sees a
// layer when it links that layer's library; each layer's reset lives in its <Layer>State.h.
// A new layer with state adds its two lines here, in layer order.
//
// What a test's own fixture set up (TestEnv: installation folder, registry file, message
// service, launcher recording) is left alone.

#if __has_include("PlatformState.h")
#include "PlatformState.h"
#endif
#if __has_include("CoreState.h")
#include "CoreState.h"
#include "PasswordHash.h"
#endif
#if __has_include("DataState.h")
#include "DataState.h"
#endif
#if __has_include("SecurityState.h")
#include "SecurityState.h"
#endif
#if __has_include("GridState.h")
#include "GridState.h"
#endif
#if __has_include("FormsState.h")
#include "FormsState.h"
#endif
#if __has_include("GoodsState.h")
#include "GoodsState.h"
#endif
#if __has_include("BillsState.h")
#include "BillsState.h"
#endif
#if __has_include("FrontdeskState.h")
#include "FrontdeskState.h"
#endif
#if __has_include("ReportsState.h")
#include "ReportsState.h"
#endif
#if __has_include("ShellState.h")
#include "ShellState.h"
#endif

inline void ResetRunState()
{
#if __has_include("PlatformState.h")
    ResetPlatformState();
#endif
#if __has_include("CoreState.h")
    ResetCoreState();
    UseLightPasswordHashing(true);
#endif
#if __has_include("DataState.h")
    ResetDataState();
#endif
#if __has_include("SecurityState.h")
    ResetSecurityState();
#endif
#if __has_include("GridState.h")
    ResetGridState();
#endif
#if __has_include("FormsState.h")
    ResetFormsState();
#endif
#if __has_include("GoodsState.h")
    ResetGoodsState();
#endif
#if __has_include("BillsState.h")
    ResetBillsState();
#endif
#if __has_include("FrontdeskState.h")
    ResetFrontdeskState();
#endif
#if __has_include("ReportsState.h")
    ResetReportsState();
#endif
#if __has_include("ShellState.h")
    ResetShellState();
#endif
}
