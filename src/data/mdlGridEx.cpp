/*
 * Copies one object by first choosing which side is source and which is target, then reading the
 * source's list and detail rows before the target is touched. The target work runs under one
 * DbTransaction: the list row is written, the old detail rows go and the new ones are appended.
 * Table and field names pass SqlCheckedName because they become statement text, and the key is an
 * int. Every failure leaves through logFail ahead of Commit, so the target is not left half
 * replaced.
 */
#include "mdlGridEx.h"

#include "SqlDialect.h"
#include "mdlDataBase.h"
#include "mdlDbConn.h"
#include "mdlFile.h"
#include "mdlRsCopy.h"

namespace
{
// Returns false so that a caller can log and leave in one statement.
bool logFail(const QString &desc)
{
    WriteErrLog(QStringLiteral("mdlGridEx"), QStringLiteral("GridDispImpExpSingle"), QString(), desc);
    return false;
}

// Overwrites (or adds) the target's list row with the source row's fields that the target
// table has, by explicit statements: list tables need not have an ID key.
bool writeListRow(DbAdo &target, const QString &table, const QString &where, Recordset &src, bool exists)
{
    // The target's columns decide what is written: a source field the target lacks is dropped, so
    // databases with different schemas can still exchange objects.
    const QStringList targetCols = target.TableColumns(table);
    QStringList cols;
    QVariantList vals;
    for (int c = 0; c < src.FieldCount(); ++c) {
        const QString name = src.FieldName(c);
        for (const QString &t : targetCols) {
            if (t.compare(name, Qt::CaseInsensitive) == 0) {
                // Column names go into the statement text and are checked; the values are bound to
                // the ? marks, so cols and vals must stay in step.
                const QString checked = SqlCheckedName(t);
                if (!checked.isEmpty()) {
                    cols.append(checked);
                    vals.append(src.Value(c));
                }
                break;
            }
        }
    }
    // No common column counts as success, and the caller goes on to replace the detail rows.
    if (cols.isEmpty())
        return true;
    QString sql;
    if (exists) {
        QStringList sets;
        for (const QString &c : cols)
            sets.append(c + QStringLiteral(" = ?"));
        sql = QStringLiteral("Update ") + table + QStringLiteral(" Set ") + sets.join(QStringLiteral(", "))
            + QStringLiteral(" Where ") + where;
    } else {
        // With columns A, B and C this gives "(A, B, C) Values (?, ?, ?)". The condition is not
        // used here: the new row takes its key from the copied source fields.
        sql = QStringLiteral("Insert Into ") + table + QStringLiteral(" (") + cols.join(QStringLiteral(", "))
            + QStringLiteral(") Values (") + QStringList(cols.size(), QStringLiteral("?")).join(QStringLiteral(", "))
            + QLatin1Char(')');
    }
    return target.ExecuteSqlParams(sql, vals);
}
}  // namespace

bool GridDispImpExpSingle(int direction, int key, const QString &listTable, const QString &detailTable,
                          const QString &keyField, DbAdo &other)
{
    if (key == 0 || (direction != 1 && direction != -1))
        return true;
    if (!gDbSys)
        return logFail(QStringLiteral("没有配置数据库连接"));
    const QString list = SqlCheckedName(listTable);
    const QString detail = SqlCheckedName(detailTable);
    const QString field = SqlCheckedName(keyField);
    if (list.isEmpty() || detail.isEmpty() || field.isEmpty())
        return logFail(QStringLiteral("表名或字段名无效：") + listTable + QLatin1Char(',') + detailTable
                       + QLatin1Char(',') + keyField);

    DbAdo &source = direction == 1 ? other : *gDbSys;
    DbAdo &target = direction == 1 ? *gDbSys : other;
    const QString keyText = QString::number(key);
    // The list table holds its own key as ID while the detail rows point to it by ObjID. Key 12
    // with "ObjID" gives "ID= 12" here and "ObjID= 12" for the details; any other field is used
    // unchanged in both.
    const QString listWhere = (field.compare(QLatin1String("ObjID"), Qt::CaseInsensitive) == 0 ? QStringLiteral("ID")
                                                                                                 : field)
        + QStringLiteral("= ") + keyText;
    const QString detailWhere = field + QStringLiteral("= ") + keyText;

    RecordsetPtr rsSrcList = source.OpenRecordset(QStringLiteral("Select * From ") + list + QStringLiteral(" Where ") + listWhere);
    if (!rsSrcList)
        return logFail(source.LastError());
    // Checked before anything is deleted, so a wrong key cannot empty the target. A source object
    // without detail rows is accepted and leaves the target with none.
    if (rsSrcList->RecordCount() < 1)
        return logFail(QStringLiteral("源数据库中没有要复制的对象：") + list + QLatin1Char(' ') + listWhere);
    RecordsetPtr rsSrcDetail = source.OpenRecordset(QStringLiteral("Select * From ") + detail + QStringLiteral(" Where ") + detailWhere);
    if (!rsSrcDetail)
        return logFail(source.LastError());

    DbTransaction tr(target);
    if (!tr.IsActive())
        return logFail(target.LastError());
    RecordsetPtr rsDstList = target.OpenRecordset(QStringLiteral("Select * From ") + list + QStringLiteral(" Where ") + listWhere);
    if (!rsDstList)
        return logFail(target.LastError());
    if (!writeListRow(target, list, listWhere, *rsSrcList, rsDstList->RecordCount() > 0))
        return logFail(target.LastError());
    // Has to run before the target's detail recordset is opened, so that the recordset starts
    // without the old rows.
    if (!target.ExecuteSql(QStringLiteral("Delete From ") + detail + QStringLiteral(" Where ") + detailWhere, 600))
        return logFail(target.LastError());
    RecordsetPtr rsDstDetail = target.OpenRecordset(QStringLiteral("Select * From ") + detail + QStringLiteral(" Where ") + detailWhere);
    if (!rsDstDetail)
        return logFail(target.LastError());

    int refused = 0;
    if (direction == 1) {
        if (detail.compare(QLatin1String("GridDisp"), Qt::CaseInsensitive) == 0) {
            refused = CopyRsRows(*rsSrcDetail, *rsDstDetail, QStringLiteral("ID"));
        } else {
            // In this direction the target is gDbSys itself, so the number is asked for on the
            // connection that holds the open transaction. ok tells a failed request from a usable
            // number.
            bool ok = false;
            int nextId = GetNewID(*gDbSys, detail, QString(), &ok);
            if (!ok)
                return logFail(gDbSys->LastError());
            refused = CopyRsRowsNewID(*rsSrcDetail, *rsDstDetail, nextId);
        }
    } else {
        refused = CopyRsRows(*rsSrcDetail, *rsDstDetail, QString());
    }
    // A single refused row gives up the whole object, including the list row already written.
    if (refused > 0)
        return logFail(QStringLiteral("有 %1 行不能保存：").arg(refused) + rsDstDetail->LastError());
    if (!tr.Commit())
        return logFail(target.LastError());
    return true;
}
