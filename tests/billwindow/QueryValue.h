#pragma once
// The first value of a query on the account set as a number, for checks of what a bill
// window stored.

#include "DbAdo.h"
#include "Recordset.h"
#include "VbRuntime.h"

#include <QString>
#include <QVariantList>

// The first value of the query as a number; -999 when it gives no row.
inline double value(DbAdo &db, const QString &sql, const QVariantList &args = {})
{
    RecordsetPtr rs = db.OpenRecordsetParams(sql, args);
    return rs && !rs->Eof() ? Vb::Val(Vb::CStr(rs->Value(0))) : -999;
}
