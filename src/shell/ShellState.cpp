/*
 * Puts each store of the shell back in turn, through the reset of the module that owns it.
 */
#include "ShellState.h"

#include "ShellHooks.h"
#include "ShellValues.h"
#include "WindowOpeners.h"
#include "frmLogin.h"
#include "frmOption.h"

void ResetShellState()
{
    ResetShellValues();
    ResetShellHooks();
    ResetWindowOpeners();
    SetLoginPrompt({});
    frmOption::ResetSkinControl();
}
