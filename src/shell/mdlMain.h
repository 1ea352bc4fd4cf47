#pragma once
// The program's start: single instance, product identity, splash, initialisation, main
// window, and the account set opened at once when the command line is empty. Registers the
// shell's services with the lower layers on the way.

class QApplication;

// Runs the program; returns the exit code.
int Main(QApplication &app);

// Fills the data layer's window hooks and the progress service with the shell's windows.
void RegisterShellServices();
// The icon theme of the toolbar and menus: breeze, or a bitmap theme where SVG icons cannot
// be drawn.
void SelectIconTheme();
