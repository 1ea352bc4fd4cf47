/*
 * Lookups for single rows, values and sums, mostly on the account database, with a caption table
 * and two forwarding calls for order controls. The row lookups go through openChecked and the sums
 * through sumQuery; both check the table name and turn a missing connection into a logged or
 * silent failure instead of a crash. Functions taking a connection use it when given and fall back
 * to accountDb. Values pass through Vb::CStr, and numbers through Vb::Val as well.
 */
#include "mdlJXC.h"

#include "SqlDialect.h"
#include "SysDataServices.h"
#include "VbRuntime.h"
#include "mdlDbConn.h"
#include "mdlFile.h"

namespace
{
const QString kOwner = QStringLiteral("mdlJXC");

// A connection that exists but is closed counts as none, so callers need only test for nullptr.
DbAdo *accountDb() { return gDbAdo && gDbAdo->IsOpen() ? gDbAdo.get() : nullptr; }

// Opens sql on db after checking the table name; logs under proc when asked to.
RecordsetPtr openChecked(DbAdo *db, const QString &proc, const QString &table, const QString &rest, bool log)
{
    // The tests below run in this order because the last one uses both db and tbl. It also assigns
    // rs, which stays null after any failure.
    const QString tbl = SqlCheckedName(table);
    QString error;
    RecordsetPtr rs;
    if (!db)
        error = QStringLiteral("没有数据库连接");
    else if (tbl.isEmpty())
        error = QStringLiteral("表名无效：") + table;
    else if (!(rs = db->OpenRecordset(QStringLiteral("Select * From ") + tbl + rest)))
        error = db->LastError();
    // With log false the caller learns of a failure from the null result alone, as GetRsByID does.
    if (!rs && log)
        WriteErrLog(kOwner, proc, QString(), error);
    return rs;
}

QString firstValue(const RecordsetPtr &rs, const QString &proc, const QString &column)
{
    // A null recordset was already logged by openChecked, and a missing row is a normal result, so
    // neither is logged here; an unknown column is.
    if (!rs || rs->RecordCount() < 1)
        return QString();
    if (!rs->HasField(column)) {
        WriteErrLog(kOwner, proc, QString(), QStringLiteral("字段不存在：") + column);
        return QString();
    }
    return Vb::CStr(rs->Value(column));
}

double sumQuery(DbAdo *db, const QString &proc, const QString &table, const QString &expression, const QString &where,
                bool *ok)
{
    const QString tbl = SqlCheckedName(table);
    double result = 0;
    // Separates a real sum of 0 from a query that failed, since the result is 0 in both cases.
    bool good = false;
    if (!db || tbl.isEmpty()) {
        WriteErrLog(kOwner, proc, table, db ? QStringLiteral("表名无效") : QStringLiteral("没有数据库连接"));
    } else {
        const QString sql = QStringLiteral("Select Sum(") + expression + QStringLiteral(") From ") + tbl + where;
        RecordsetPtr rs = db->OpenRecordset(sql);
        if (!rs) {
            WriteErrLog(kOwner, proc, sql, db->LastError());
        } else {
            good = true;
            // Sum over no matching rows yields one row holding Null, not an empty recordset, so
            // this test does not catch that case.
            if (!rs->Eof())
                result = Vb::Val(Vb::CStr(rs->Value(0)));
            rs->Close();
        }
    }
    if (ok)
        *ok = good;
    return result;
}
}  // namespace

RecordsetPtr GetRsByID(int id, DbAdo *db, const QString &table)
{
    return openChecked(db ? db : accountDb(), QStringLiteral("GetRsByID"), table,
                       QStringLiteral(" Where ID=") + QString::number(id), false);
}

RecordsetPtr GetRsByName(const QString &name, const QString &table)
{
    // The name is quoted by SqlText. Several rows can share a name: all of them are in the
    // recordset.
    return openChecked(accountDb(), QStringLiteral("GetRsByName"), table,
                       QStringLiteral("  Where Name=") + SqlText(name), true);
}

QString GetValueByName(int id, const QString &table, const QString &column)
{
    const RecordsetPtr rs = openChecked(accountDb(), QStringLiteral("GetValueByName"), table,
                                        QStringLiteral("  Where ID=") + QString::number(id), true);
    return firstValue(rs, QStringLiteral("GetValueByName"), column);
}

QString GetValueByNameEx(const QString &name, const QString &table, const QString &column)
{
    const RecordsetPtr rs = openChecked(accountDb(), QStringLiteral("GetValueByNameEx"), table,
                                        QStringLiteral("  Where Name=") + SqlText(name), true);
    // With duplicate names the first row returned counts, and the query sets no order.
    return firstValue(rs, QStringLiteral("GetValueByNameEx"), column);
}

double GetSumByObjID(DbAdo *db, const QString &table, int objId, const QString &expression,
                     const QString &extraCondition, bool *ok)
{
    // extraCondition follows the number directly, so it must start with a space and its own And:
    // objId 5 with " And Qty>0" gives " Where ObjID=5 And Qty>0".
    return sumQuery(db ? db : accountDb(), QStringLiteral("GetSumByObjID"), table, expression,
                    QStringLiteral(" Where ObjID=") + QString::number(objId) + extraCondition, ok);
}

double GetSumByWhere(DbAdo *db, const QString &table, const QString &expression, const QString &condition, bool *ok)
{
    // Where is always added, so condition must not be empty; to sum a whole table pass one that is
    // always true, such as "1=1".
    return sumQuery(db ? db : accountDb(), QStringLiteral("GetSumByWhere"), table, expression, QStringLiteral(" Where ") + condition, ok);
}

double GetValueBySql(DbAdo *db, const QString &sql)
{
    // Date literals between "#" are converted for the engine by the connection itself.
    DbAdo *target = db ? db : accountDb();
    if (!target)
        return 0;
    RecordsetPtr rs = target->OpenRecordset(sql);
    // No connection, a failed statement and no row all give 0 without a log entry; otherwise the
    // first column of the first row counts.
    if (!rs || rs->RecordCount() < 1)
        return 0;
    const double v = Vb::Val(Vb::CStr(rs->Value(0)));
    rs->Close();
    return v;
}

bool GetQuoteCaption(int orderType, QString &caption)
{
    // Some order types share a caption, for example 2 and 48. For a type not listed the result is
    // false and caption keeps what the caller had in it.
    switch (orderType) {
    case 1: caption = QStringLiteral("引用采购报价单"); return true;
    case 2: case 48: caption = QStringLiteral("引用销售报价单"); return true;
    case 4: case 5: caption = QStringLiteral("引用物资需求单"); return true;
    case 7: caption = QStringLiteral("引用以往物资需求单"); return true;
    case 31: caption = QStringLiteral("引用采购订单"); return true;
    case 33: case 71: caption = QStringLiteral("引用采购收货单"); return true;
    case 41: caption = QStringLiteral("引用销售订单"); return true;
    case 42: case 81: caption = QStringLiteral("引用销售出库单"); return true;
    case 45: caption = QStringLiteral("引用代销单"); return true;
    default: return false;
    }
}

void LoadOrderToControls(QObject *controlItems, OrderControlsBinding *order)
{
    // Without controls or a binding nothing is loaded and nothing is reported.
    if (controlItems && order)
        order->LoadControls(controlItems);
}

bool SerialOrderControlsSave(QObject *controlItems, OrderControlsBinding *order)
{
    // A missing argument gives false, the same as a failed save; SaveControls is then not called.
    return controlItems && order && order->SaveControls(controlItems);
}
