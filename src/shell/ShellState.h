#pragma once
// The reset of everything the shell keeps between calls: its own values (ShellValues.h), the
// hooks it serves to the lower layers, the window openers, the login prompt and the skin
// control of the options window.

// Back to a fresh process (tests).
void ResetShellState();
