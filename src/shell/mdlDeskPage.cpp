/*
 * Moves a desktop page between a DeskList and the configuration database. Loading empties the
 * list, queries the page's rows and passes them through DeskList::Add, which filters out unusable
 * keys; saving replaces the page's rows within one transaction. The list's Tag names the icon
 * table and is checked before it becomes part of the SQL text, whereas reports come from AnlyList
 * by the group that DeskRptGroup derives from the page.
 */
#include "mdlDeskPage.h"

#include "DbAdo.h"
#include "Recordset.h"
#include "RunValues.h"
#include "SqlDialect.h"
#include "mdlDbConn.h"
#include "mdlFile.h"

namespace
{
// A connection given by the caller wins over the shared gDbSys; the result is null when neither
// exists, so callers must test it.
DbAdo *configDb(DbAdo *db)
{
    if (db)
        return db;
    return gDbSys ? gDbSys.get() : nullptr;
}

// The number a stored value gives; ok false when it is not a number.
double number(const QVariant &v, bool *ok)
{
    bool good = false;
    const double d = v.toString().trimmed().toDouble(&good);
    *ok = good;
    return good ? d : 0;
}
}  // namespace

int DeskList::IndexOf(const QString &key) const
{
    for (int i = 0; i < items.size(); ++i)
        if (items.at(i).key == key)
            return i;
    return -1;
}

bool DeskList::Add(const DeskItem &item)
{
    // Keys stay unique and non-empty here, which lets IndexOf stop at its first match.
    if (item.key.isEmpty() || IndexOf(item.key) >= 0)
        return false;
    if (hasPicture && !hasPicture(item.key))
        return false;
    items.append(item);
    return true;
}

int DeskKeyId(const QString &key)
{
    int n = 0;
    int i = 0;
    // The bound on n prevents int overflow: another digit is taken while n has at most eight, so
    // the result never exceeds 999999999.
    while (i < key.size() && key.at(i).isDigit() && n < 100000000)
        n = n * 10 + key.at(i++).digitValue();
    return n;
}

int DeskRptGroup(int page)
{
    int p = page;
    if (p == 162)
        p = 2;
    if (p == 172)
        p = 20;
    if (p == 161)
        p = 1;
    if (p == 171)
        p = 20;
    // Tested from the highest range down, and each subtraction leaves at most 10, so no later test
    // applies again: 145 becomes 5, and 150 becomes 10. With 130 tested first, 145 would become
    // 15.
    if (p < 156) {
        if (p > 150)
            p -= 150;
        if (p > 140)
            p -= 140;
        if (p > 130)
            p -= 130;
    }
    return p;
}

void LoadDeskListPage(DeskList &list, int page, DbAdo *db)
{
    list.items.clear();
    DbAdo *conn = configDb(db);
    const QString table = SqlCheckedName(list.Tag);
    if (!conn || table.isEmpty())
        return;
    RecordsetPtr rs = conn->OpenRecordset(QStringLiteral("Select * From ") + table +
                                          QStringLiteral(" Where CurPage=%1 Order By [No], ID").arg(page));
    if (!rs)
        return;
    for (; !rs->Eof(); rs->MoveNext()) {
        const QVariant name = rs->Fields(QStringLiteral("Name")).Value();
        if (name.isNull())
            continue;
        DeskItem item;
        item.key = rs->Fields(QStringLiteral("Key")).Text();
        item.text = name.toString();
        const QVariant left = rs->Fields(QStringLiteral("Left")).Value();
        const QVariant top = rs->Fields(QStringLiteral("Top")).Value();
        // Both coordinates must be present; with one of them Null the item stays unplaced at 0, 0.
        if (!left.isNull() && !top.isNull()) {
            bool ok = false;
            item.left = number(left, &ok);
            item.top = number(top, &ok);
            item.placed = true;
        }
        list.Add(item);
    }
}

bool SaveDeskLayout(const DeskList &list, int page, DbAdo *db)
{
    DbAdo *conn = configDb(db);
    const QString table = SqlCheckedName(list.Tag);
    if (!conn || table.isEmpty())
        return false;
    DbTransaction tr(*conn);
    QString error;
    bool ok = tr.IsActive();
    // Without an active transaction nothing is deleted, so the old rows cannot be lost. An empty
    // list passes the loop and commits just the deletion.
    if (ok)
        ok = conn->ExecuteSql(QStringLiteral("Delete From ") + table + QStringLiteral(" Where CurPage=%1").arg(page));
    const QString insert = QStringLiteral("Insert Into ") + table +
                           QStringLiteral(" (CurPage, [No], [Key], [Name], [Left], [Top]) Values (?, ?, ?, ?, ?, ?)");
    for (int i = 0; ok && i < list.items.size(); ++i) {
        const DeskItem &it = list.items.at(i);
        ok = conn->ExecuteSqlParams(insert, {page, i + 1, it.key, it.text, qRound(it.left), qRound(it.top)});
    }
    if (ok)
        ok = tr.Commit();
    if (!ok) {
        // Read before Rollback so that the log gets the text of the step that failed.
        error = conn->LastError();
        tr.Rollback();
        WriteErrLog(QStringLiteral("mdlSystem"), QStringLiteral("SaveDeskLayout"), table, error);
    }
    return ok;
}

void LoadDeskRptPage(DeskList &list, int page, DbAdo *db)
{
    list.items.clear();
    DbAdo *conn = configDb(db);
    if (!conn)
        return;
    const int group = DeskRptGroup(page);
    QString sql = QStringLiteral("Select * From AnlyList Where ParentID=%1").arg(group);
    if (gRun().ShowHideRpt != 1)
        sql += QStringLiteral(" And IsHide<>1");
    sql += QStringLiteral(" Order By OrderNo, ID");
    RecordsetPtr rs = conn->OpenRecordset(sql);
    if (!rs)
        return;
    for (; !rs->Eof(); rs->MoveNext()) {
        DeskItem item;
        const int id = rs->Fields(QStringLiteral("ID")).Value().toInt();
        // Analysis 1245 gets the key "1245K", from which DeskKeyId can read the number back.
        item.key = QString::number(id) + QLatin1Char('K');
        item.text = rs->Fields(QStringLiteral("Name")).Text();
        item.tag = id;
        list.Add(item);
    }
}
