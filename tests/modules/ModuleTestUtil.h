#pragma once
// Statement shortcuts shared by the module tests.

#include "DbAdo.h"

#include <QString>
#include <QVariant>
#include <QtGlobal>

namespace ModuleTest
{
// Runs a statement; a failure is printed with the database's text.
inline bool Exec(DbAdo &db, const QString &sql, const QVariantList &p = {})
{
    if (db.ExecuteSqlParams(sql, p))
        return true;
    qWarning("%s", qPrintable(db.LastError()));
    return false;
}

// The first field of the first row; invalid without a row.
inline QVariant Value(DbAdo &db, const QString &sql)
{
    RecordsetPtr rs = db.OpenRecordset(sql);
    return rs && !rs->Eof() ? rs->Value(0) : QVariant();
}

inline QString Text(DbAdo &db, const QString &sql)
{
    const QVariant v = Value(db, sql);
    return v.isValid() ? v.toString() : QStringLiteral("<none>");
}

inline int Count(DbAdo &db, const QString &sql)
{
    const QVariant v = Value(db, sql);
    return v.isValid() ? v.toInt() : -1;
}
}  // namespace ModuleTest
