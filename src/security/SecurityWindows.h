#pragma once
// The windows of the rights layer (operators and rights, the password, the company
// information, the operation log) as the rights openers of WindowOpeners.h. A modal window is
// a fresh instance over the main window; a modeless one is the one shared instance,
// configured again and brought to the front when it is already open.

// Fills gOpeners().rights. Called once by the start-up wiring.
void RegisterSecurityOpeners();
