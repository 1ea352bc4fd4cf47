#pragma once
// The desktop's own small programs behind the tool commands "计算器" and "记事本": the
// first installed of the usual calculators and text editors of Linux desktops is started.
// When none is installed the user is told.

#include <QString>
#include <QStringList>

enum class DesktopTool { Calculator, TextEditor };

// The programs looked for, in order of preference.
QStringList DesktopToolCandidates(DesktopTool tool);

// Starts the desktop's program of that kind; false after telling the user why not.
bool StartDesktopTool(DesktopTool tool);
