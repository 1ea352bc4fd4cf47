#pragma once
// Field readers shared by the module window's source files; nothing outside them includes
// this header.

#include "Recordset.h"
#include "VbRuntime.h"

#include <QString>

namespace DocWindowFields
{
inline QString text(const RecordsetPtr &rs, const char *field)
{
    return rs && rs->HasField(QLatin1String(field)) ? rs->Value(QLatin1String(field)).toString() : QString();
}

inline int number(const RecordsetPtr &rs, const char *field) { return int(Vb::Val(text(rs, field))); }
}  // namespace DocWindowFields
