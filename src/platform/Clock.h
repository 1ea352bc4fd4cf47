#pragma once
// The one clock of the program: logic never reads the system time directly, so tests can
// fix and move it.

#include <QDateTime>

namespace Clock
{
QDateTime Now();          // local time, whole seconds
void SetFixed(const QDateTime &now);
void Advance(qint64 seconds);
void UseSystem();
}
