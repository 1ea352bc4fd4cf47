#pragma once
// The program's start: single instance, product identity, splash, initialisation, main
// window, and the account set opened at once when the command line is empty. The start-up
// wiring (app/Wiring.h) has registered every service before.

class QApplication;

// Runs the program; returns the exit code.
int Main(QApplication &app);

// What the shell offers the layers below it: the main window (MainWindowService), the
// default account-set entry, the first-run setup and the toolbar icons.
void RegisterShellServices();
// The icon theme of the toolbar and menus: breeze, or a bitmap theme where SVG icons cannot
// be drawn.
void SelectIconTheme();
