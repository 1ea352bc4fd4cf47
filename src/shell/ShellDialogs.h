#pragma once
// Installs the shell's dialogs into the lower layers' hooks: the server connection dialog,
// the code-and-name dialog, the year-and-month dialog and the account-set window into the
// data layer's DbShellHooks, and the tick list of the input dialog as the secret-field
// chooser of the rights layer.
// The start-up calls it once, after RegisterShellServices.

void RegisterShellDialogs();
