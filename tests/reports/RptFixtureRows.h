#pragma once
// Rows for the goods and money analysis tests: bill headers, stock lines and any other row
// written column by column with bound values, and a result set read back as texts.

#include "DbAdo.h"

#include <QDateTime>
#include <QStringList>
#include <QVariantMap>

namespace RptRows
{
// Inserts one row; false (with a warning naming the engine's text) when it failed.
inline bool Insert(DbAdo &db, const QString &table, const QVariantMap &values)
{
    QStringList marks;
    for (int i = 0; i < values.size(); ++i)
        marks << QStringLiteral("?");
    const QString sql = QStringLiteral("Insert Into ") + table + QStringLiteral(" (") +
                        values.keys().join(QLatin1Char(',')) + QStringLiteral(") Values (") +
                        marks.join(QLatin1Char(',')) + QLatin1Char(')');
    if (db.ExecuteSqlParams(sql, values.values()))
        return true;
    qWarning("%s: %s", qPrintable(sql), qPrintable(db.LastError()));
    return false;
}

inline QDateTime At(int y, int m, int d)
{
    return QDateTime(QDate(y, m, d), QTime(10, 0));
}

// A bill header of JXC_IOCK (or of table) with its code, type, date and further columns.
inline bool Bill(DbAdo &db, int id, int type, const QDateTime &date, QVariantMap more = {},
                 const QString &table = QStringLiteral("JXC_IOCK"))
{
    more.insert(QStringLiteral("ID"), id);
    more.insert(QStringLiteral("Code"), QStringLiteral("B%1").arg(id));
    more.insert(QStringLiteral("OrderType"), type);
    more.insert(QStringLiteral("BillDate"), date);
    return Insert(db, table, more);
}

// A stock line of bill id: direction, goods code, quantity, cost and further columns.
inline bool Line(DbAdo &db, int id, int bill, int io, const QString &code, double amount, double cost,
                 QVariantMap more = {})
{
    more.insert(QStringLiteral("ID"), id);
    more.insert(QStringLiteral("BillCode"), QStringLiteral("B%1").arg(bill));
    more.insert(QStringLiteral("IOType"), io);
    more.insert(QStringLiteral("CLCode"), code);
    more.insert(QStringLiteral("Amount"), amount);
    more.insert(QStringLiteral("CostPrice"), cost);
    if (!more.contains(QStringLiteral("CKName")))
        more.insert(QStringLiteral("CKName"), QStringLiteral("Main"));
    if (!more.contains(QStringLiteral("Unit")))
        more.insert(QStringLiteral("Unit"), QStringLiteral("pc"));
    return Insert(db, QStringLiteral("JXC_IOCKCJB"), more);
}

// A value as the tests compare it: empty for null, else the number or text.
inline QString Text(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return {};
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (ok && v.typeId() != QMetaType::QString)
        return QString::number(d);
    return v.toString();
}

// Every record of rs (from its first) as its named fields joined by "|".
inline QStringList Rows(Recordset &rs, const QStringList &fields)
{
    QStringList out;
    if (rs.RecordCount() == 0)
        return out;
    rs.MoveFirst();
    for (; !rs.Eof(); rs.MoveNext()) {
        QStringList cells;
        for (const QString &f : fields)
            cells << Text(rs.Value(f));
        out << cells.join(QLatin1Char('|'));
    }
    rs.MoveFirst();
    return out;
}
} // namespace RptRows
