/*
 * Keeps the shell's values in one object, built on first use.
 */
#include "ShellValues.h"

ShellValues &gShell()
{
    static ShellValues v;
    return v;
}

void ResetShellValues() { gShell() = ShellValues(); }
