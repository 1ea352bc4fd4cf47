#pragma once
// Marker rows in Sys_Info for backup and restore tests: what a restore must bring back.

#include "DbAdo.h"
#include "Recordset.h"

#include <QStringList>

// The codes of the marker rows (codes starting with "T"), in order.
inline QStringList SysInfoCodes(DbAdo &db)
{
    QStringList r;
    RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select Code From Sys_Info Where Code Like 'T%' Order By Code"));
    for (; rs && !rs->Eof(); rs->MoveNext())
        r << rs->Value(0).toString();
    return r;
}

inline bool AddSysInfoCode(DbAdo &db, int id, const QString &code)
{
    return db.ExecuteSqlParams(QStringLiteral("Insert Into Sys_Info (ID, Code, Name) Values (?, ?, ?)"),
                               {id + 1000, code, code});
}
