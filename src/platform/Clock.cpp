/*
 * Gives local time cut to whole seconds, or a pinned moment that stands still until it is moved,
 * replaced or cleared.
 */
#include "Clock.h"

namespace
{
QDateTime g_fixed;
}

QDateTime Clock::Now()
{
    if (g_fixed.isValid())
        return g_fixed;
    QDateTime now = QDateTime::currentDateTime();
    now.setTime(QTime(now.time().hour(), now.time().minute(), now.time().second()));
    return now;
}

void Clock::SetFixed(const QDateTime &now) { g_fixed = now; }
void Clock::Advance(qint64 seconds)
{
    if (!g_fixed.isValid())
        g_fixed = Now();
    g_fixed = g_fixed.addSecs(seconds);
}
void Clock::UseSystem() { g_fixed = QDateTime(); }
