#pragma once
// The pending error of the run, as the Basic runtime's Err object keeps it: a handler that
// traps a failure raises it here (number and description), the error log reads it and then
// clears it. One thread of control, so one process-wide pending error.

#include <QString>

namespace Err
{
// Makes an error pending. A number of 0 clears instead.
void Raise(int number, const QString &description = QString());
// The pending error's number; 0 when none is pending.
int Number();
// The pending error's description; empty when none is pending.
QString Description();
// True while an error is pending.
bool Pending();
void Clear();
}
