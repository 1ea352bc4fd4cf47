/*
 * Returns process-wide core state to its starting values by calling each owner's own reset; the
 * nullptr installs bring back the default file dialogs and tray backend.
 */
#include "CoreState.h"

#include "CSystrayIcon.h"
#include "Err.h"
#include "FileDialogService.h"
#include "PasswordHash.h"
#include "RunValues.h"
#include "clsPrint.h"
#include "mdlReg.h"
#include "mdlSystemFunc.h"

void ResetCoreState()
{
    ResetRunValues();
    ResetRegState();
    Err::Clear();
    SetToolbarImageList(nullptr);
    FileDialogService::Install(nullptr);
    QtFileDialogService::SetOwner(nullptr);
    TrayBackend::Install(nullptr);
    clsPrint::SetPrinterSource(nullptr);
    UseLightPasswordHashing(false);
}
