#pragma once
// A technician's state (YL_JS.JSState): "闲" idle, "忙" busy, or another word such as "休假".
// A technician saved without a state (a form or an import that left the field empty) has
// never been sent to work: he counts as idle wherever a service needs an idle technician.

#include <QString>

inline bool IsTechnicianIdle(const QString &state)
{
    const QString s = state.trimmed();
    return s.isEmpty() || s == QStringLiteral("闲");
}

// The same test in SQL, for the conditional update that claims a technician.
inline QString TechnicianIdleSql()
{
    return QStringLiteral("Coalesce(Trim(JSState),'') In ('闲','')");
}
