/*
 * Turns a page definition and the current record into SQL, and carries out the writes that the
 * page's commands need. The query builders touch no database: they return the text with its bound
 * values, and an empty text tells the caller that there is nothing to load. The writers take an
 * open DbAdo, report the outcome through their return value and put the reason into an optional
 * error text. Copying and scrapping each run in one transaction, while bills are loaded and
 * removed one at a time through clsBill.
 */
#include "PropPageData.h"

#include "DbAdo.h"
#include "SqlDialect.h"
#include "VbRuntime.h"
#include "clsBill.h"
#include "clsMtl.h"
#include "clsOrder.h"
#include "mdlDataBase.h"
#include "mdlDoc.h"
#include "mdlOrderTables.h"
#include "mdlParmSet.h"

#include <QSet>

namespace
{
// A code or name that is empty matches no bill: an empty value would otherwise list every
// bill without a party.
QVariant nonEmpty(const QString &text) { return text.isEmpty() ? QVariant() : QVariant(text); }

// Gives one question mark for each bound value, so 3 becomes "?,?,?". For 0 the result is empty,
// which is no valid In list.
QString placeholders(int n)
{
    QStringList marks;
    for (int i = 0; i < n; ++i)
        marks << QStringLiteral("?");
    return marks.join(QLatin1Char(','));
}
}  // namespace

// The tests run from special to general and their order matters: plain pages first, then the one
// table known by name, then the bill types with rules of their own. A type that none of them takes
// falls through to the last query.
PropQuery PropGridQuery(const clsProp &page, int id, const QString &code, const QString &name)
{
    PropQuery q;
    const QString t = SqlCheckedName(page.TableName);
    const int ot = page.OrderType;
    if (ot == 0) {
        // A plain page reads from its view when it names one, otherwise from the table itself.
        const QString src = SqlCheckedName(page.ViewName.isEmpty() ? page.TableName : page.ViewName);
        if (src.isEmpty())
            return q;
        q.sql = QStringLiteral("Select * From ") + src + QStringLiteral(" Where ObjID=? Order By ID");
        q.params = {id};
        return q;
    }
    if (t.isEmpty())
        return q;
    if (page.TableName.compare(QLatin1String("Hotel_SFB"), Qt::CaseInsensitive) == 0) {
        // The member's settlements that stand: a voided one and the row reversing it are no
        // settlement of the member (their amounts cancel out).
        q.sql = QStringLiteral("Select * From Hotel_SFB Where CustomerCode=? And Coalesce(VoidFlag,0)=0");
        // An empty code becomes a null value here, and in SQL a comparison with NULL is true for
        // no row.
        q.params = {nonEmpty(code)};
        return q;
    }
    // And binds tighter than Or, so a bill belongs to the record by ObjID alone, or by code and
    // name together. The name column is left open at the end for the party chosen below.
    const QString head = QStringLiteral("Select * From ") + t + QStringLiteral(" Where (ObjID=? Or (CustomerCode=?) And ");
    if (ot == 3 || ot == 5 || ot == 31 || ot == 48) {
        const QString party = ot == 3 || ot == 48 ? QStringLiteral("Customer") : QStringLiteral("Vender");
        q.sql = head + party + QStringLiteral("=?) And ( OrderType=?");
        // The values must follow the order of the question marks. A page of type 48 binds six of
        // them: id, code, name, 48, 41 and 44.
        q.params = {id, nonEmpty(code), nonEmpty(name), ot};
        if (ot == 48) {
            q.sql += QStringLiteral("  Or OrderType=?  Or OrderType=?");
            q.params << 41 << 44;
        }
        q.sql += QStringLiteral(" ) Order By ID");
        return q;
    }
    if (ot == 51 || ot == 3651) {
        q.sql = QStringLiteral("Select * From ") + t + QStringLiteral(" Where (ObjID=? Or  OldCode=?) And ( OrderType=?) Order By ID");
        // The bound type is 51 for a page of type 3651 too, because the rows are stored under 51.
        q.params = {id, nonEmpty(code), 51};
        return q;
    }
    if (ot == 46) {
        // A member's consumption bills, imported ones included, listed with the member's gift
        // bills: both are the member's bills, and what was listed before stays listed.
        q.sql = QStringLiteral("Select * From ") + t
                + QStringLiteral(" Where ObjID=? And OrderType>=46 And OrderType<=47 Order By ID");
        q.params = {id};
        return q;
    }
    // Every other bill type is found by ObjID only; code and name play no part.
    q.sql = QStringLiteral("Select * From ") + t + QStringLiteral(" Where ObjID=? And OrderType=? Order By ID");
    q.params = {id, ot};
    return q;
}

PropQuery PropAttachQuery(const clsProp &page, int id, int browseMode)
{
    PropQuery q;
    const QString t = SqlCheckedName(page.TableName);
    if (t.isEmpty())
        return q;
    // NoteF stands in front of EmpMan, so the positions of the last two columns differ between the
    // views.
    q.sql = browseMode == 2
                ? QStringLiteral("Select ID , ObjID, OrderNo, FileName, FilePath, FileExt, FileLength, Cont,NoteF, EmpMan, Remark From ")
                : QStringLiteral("Select ID , ObjID, OrderNo, FileName, FilePath, FileExt, FileLength, Cont,  EmpMan, Remark From ");
    q.sql += t + QStringLiteral(" Where ObjID=? Order By ID");
    q.params = {id};
    return q;
}

// The two cases exclude each other by OrderType. A page that fits neither, or a selection without
// a bill code or row ID, leaves the SQL empty.
PropQuery PropChildQuery(const clsProp &page, int propType, const QString &billCode, int rowId)
{
    PropQuery q;
    if (page.OrderType != 0 && (page.TabData == 7 || page.TabData == 8)) {
        // The line table follows the bill type: data kind 8 gives 41, any other gives 3, and a
        // page of type 51 or 3651 overrides both with 51.
        int lineType = propType == 8 ? 41 : 3;
        if (page.OrderType == 51 || page.OrderType == 3651)
            lineType = 51;
        const QString lines = SqlCheckedName(GetOrderDetailTable(lineType));
        if (lines.isEmpty() || billCode.isEmpty())
            return q;
        q.sql = QStringLiteral("Select * From ") + lines + QStringLiteral(" Where BillCode=? ");
        q.params = {billCode};
    } else if (page.OrderType == 0 && page.GridChild != 0) {
        const QString child = SqlCheckedName(page.ChildTableName);
        if (child.isEmpty() || rowId < 1)
            return q;
        q.sql = QStringLiteral("Select * From ") + child + QStringLiteral(" Where PID=? ");
        q.params = {rowId};
    }
    return q;
}

QList<PropTab> PlainPropTabs(const QList<clsProp> &pages)
{
    QList<PropTab> tabs;
    // Tables are compared without regard to case and listed once, so two pages over the same table
    // do not have its rows handled twice.
    const auto add = [&tabs](const QString &table) {
        if (table.isEmpty())
            return;
        for (const PropTab &t : tabs)
            if (t.TableName.compare(table, Qt::CaseInsensitive) == 0)
                return;
        tabs.append(PropTab{table, 0});
    };
    for (const clsProp &p : pages) {
        // Bill pages drop out through OrderType; of the plain ones only grids (5) and attachments
        // (6) hold rows of their own.
        if (p.OrderType != 0 || (p.ControlType != 5 && p.ControlType != 6))
            continue;
        add(p.TableName);
        // An attachment page keeps the record's picture in its second table.
        if (p.ControlType == 6)
            add(p.ChildTableName);
    }
    return tabs;
}

bool SavePropRemark(DbAdo &db, const QString &table, int id, const QString &text, QString *error)
{
    const QString t = SqlCheckedName(table);
    bool ok = !t.isEmpty() && id > 0
              && db.ExecuteSqlParams(QStringLiteral("Update ") + t + QStringLiteral("  Set Remark=? Where ID=?"), {text, id});
    // An update that matches no row is no error to the database, so the row count is what shows
    // that the record is gone.
    if (ok && db.RowsAffected() < 1)
        ok = false;
    if (!ok && error)
        *error = db.LastError().isEmpty() ? QStringLiteral("记录不存在或已被删除。") : db.LastError();
    return ok;
}

// The line is fitted to the table: only columns the table has are written, so one function serves
// tables with different sets of names.
int AddPropMtl(DbAdo &db, const QString &table, int ownerId, const clsMtl &line, QString *error)
{
    const QString t = SqlCheckedName(table);
    if (t.isEmpty() || ownerId < 1) {
        if (error)
            *error = t.isEmpty() ? QStringLiteral("表名无效：") + table : QStringLiteral("没有选择主表内容！");
        return 0;
    }
    // Column names are kept in lower case because the spelling in the table may differ from the
    // one listed below.
    QSet<QString> columns;
    for (const QString &c : db.TableColumns(t))
        columns.insert(c.toLower());
    // Code and name are each offered under two column names. A table that has both gets the same
    // value in both.
    const QList<QPair<QString, QVariant>> values = {
        {QStringLiteral("CLCode"), line.Code},          {QStringLiteral("Code"), line.Code},
        {QStringLiteral("CLName"), line.name},          {QStringLiteral("Name"), line.name},
        {QStringLiteral("Unit"), line.Unit},            {QStringLiteral("SalePrice"), line.SalePrice},
        {QStringLiteral("OriginPrice"), line.OriginPrice()}, {QStringLiteral("BuyPrice"), line.BuyPrice},
    };
    QVariantMap row;
    row.insert(QStringLiteral("ObjID"), ownerId);
    for (const auto &[column, value] : values)
        if (columns.contains(column.toLower()))
            row.insert(column, value);
    QString why;
    const int id = InsertNewIDRow(db, t, row, QString(), &why);
    if (id == 0 && error)
        *error = why.isEmpty() ? db.LastError() : why;
    return id;
}

// All source rows are read into memory before the first insert, so the copies cannot turn up among
// the rows being read.
int CopyPropRows(DbAdo &db, const QString &table, const QList<int> &sourceIds, const QList<int> &targetIds, int skipId,
                 const std::function<void(int, int)> &progress, QString *error)
{
    const QString t = SqlCheckedName(table);
    if (t.isEmpty()) {
        if (error)
            *error = QStringLiteral("表名无效：") + table;
        return -1;
    }
    // Without source rows the In list would be empty and the statement invalid.
    if (sourceIds.isEmpty())
        return 0;
    QVariantList params;
    for (int id : sourceIds)
        params << id;
    RecordsetPtr src = db.OpenRecordsetParams(
        QStringLiteral("Select * From ") + t + QStringLiteral(" Where ID In (") + placeholders(sourceIds.size()) + QStringLiteral(") Order By ID"),
        params);
    if (!src) {
        if (error)
            *error = db.LastError();
        return -1;
    }
    // The source rows as stored, value by value: a copy is the same row under another owner.
    QList<QVariantMap> rows;
    for (; !src->Eof(); src->MoveNext()) {
        QVariantMap row;
        for (int i = 0; i < src->FieldCount(); ++i) {
            const QString f = src->FieldName(i);
            // These two are not carried over: ObjID is set for each target, and InsertNewIDRow
            // supplies the ID.
            if (f.compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0 || f.compare(QLatin1String("ObjID"), Qt::CaseInsensitive) == 0)
                continue;
            row.insert(f, src->Value(i));
        }
        rows.append(row);
    }
    int written = 0;
    QString why;
    {
        // The transaction lives only in this block, so it has ended before the result is reported
        // below.
        DbTransaction tx(db);
        for (int i = 0; i < targetIds.size() && why.isEmpty(); ++i) {
            const int target = targetIds[i];
            if (target != skipId && target > 0) {
                // The row is taken by value, so each target starts from the stored values and not
                // from the previous target's row.
                for (QVariantMap row : rows) {
                    row.insert(QStringLiteral("ObjID"), target);
                    if (InsertNewIDRow(db, t, row, QString(), &why) == 0) {
                        if (why.isEmpty())
                            why = db.LastError();
                        // This leaves only the inner loop; the text in why then ends the outer one
                        // and keeps the commit from running.
                        break;
                    }
                    // Counts rows, not targets: three source rows and four targets, one of them
                    // skipId, give 9.
                    ++written;
                }
            }
            // Skipped targets are reported as well, so the progress reaches its end value on a
            // full run.
            if (progress)
                progress(i + 1, targetIds.size());
        }
        if (why.isEmpty() && !tx.Commit())
            why = db.LastError();
    }
    if (!why.isEmpty()) {
        if (error)
            *error = why;
        return -1;
    }
    return written;
}

// Each bill stands alone: one that fails is noted in failed and the loop goes on, and bills
// removed before it stay removed.
int RemovePropBills(DbAdo &db, int orderType, const QStringList &codes, QStringList &failed)
{
    int removed = 0;
    // Type 3651 is only a page type; its bills are loaded as 51.
    const int loadType = orderType == 3651 ? 51 : orderType;
    for (const QString &code : codes) {
        clsBill bill;
        if (code.isEmpty() || !bill.Load(loadType, code, &db)) {
            failed << code + QStringLiteral("：单据不存在或已被删除。");
            continue;
        }
        const bool ok = gParmSet().DelState == 1 ? bill.Void(&db) : bill.Delete(&db);
        if (ok)
            ++removed;
        else
            failed << code + QStringLiteral("：") + bill.LastError();
    }
    return removed;
}

int RemovePropBills(DbAdo &db, const QList<int> &types, const QStringList &codes, QStringList &failed)
{
    int removed = 0;
    // One pass for each different type: types 46, 47, 46 with codes A, B, C give one call for A
    // and C and one for B. A set has no fixed order, so the entries in failed need not follow the
    // order of codes.
    for (int t : QSet<int>(types.begin(), types.end())) {
        QStringList ofType;
        for (int i = 0; i < codes.size() && i < types.size(); ++i)
            if (types[i] == t)
                ofType << codes[i];
        removed += RemovePropBills(db, t, ofType, failed);
    }
    return removed;
}

int PropRowOrderType(const clsProp &page, const QString &rowType)
{
    const int pageType = page.OrderType == 3651 ? 51 : page.OrderType;
    const int t = int(Vb::Val(rowType));
    // On a page of type 46 a row text of "47" gives 47, while on a page of type 3 it is ignored. A
    // text that reads as 0 leaves the page's type.
    return (pageType == 46 || pageType == 48) && t != 0 ? t : pageType;
}

QString PropObjMsg(clsOrder &order, Recordset *current)
{
    if (order.OrderType() < 46 || order.OrderType() > 47)
        return QString();
    // A missing recordset, one at its end and a missing column all give an empty text, so the
    // message can be built without a current record.
    const auto value = [current](const char *f) {
        const QString n = QLatin1String(f);
        return current && !current->Eof() && current->HasField(n) ? Vb::CStr(current->Value(n)) : QString();
    };
    // This changes the caller's order, and the message below reads the grade back from it.
    order.MemGrade = value("MemGrade");
    return QStringLiteral("客户：") + order.Customer + QStringLiteral(" 等级:") + order.MemGrade + QStringLiteral(" 可用金额:")
           + value("TotalJE") + QStringLiteral(" 可用积分:") + value("TotalJF");
}

bool ScrapEquipment(DbAdo &db, int id, QString *error)
{
    const auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    if (id < 1)
        return fail(QStringLiteral("请选定要报废的资产设备！"));
    RecordsetPtr equip = db.OpenRecordsetParams(QStringLiteral("Select * From EquipMent Where ID=?"), {id});
    // No recordset means that the query failed, and the database has the reason; an empty one
    // means that the item does not exist.
    if (!equip || equip->Eof())
        return fail(equip ? QStringLiteral("设备记录不存在。") : db.LastError());
    const QStringList target = db.TableColumns(QStringLiteral("Equip_BF"));
    if (target.isEmpty())
        return fail(db.LastError().isEmpty() ? QStringLiteral("报废表不存在。") : db.LastError());
    QVariantMap row;
    for (int i = 0; i < equip->FieldCount(); ++i) {
        const QString f = equip->FieldName(i);
        // The value is filed under the column name as Equip_BF spells it, and columns it lacks are
        // dropped.
        for (const QString &c : target)
            if (c.compare(f, Qt::CaseInsensitive) == 0)
                row.insert(c, equip->Value(i));
    }
    QStringList cols;
    QVariantList vals;
    for (auto it = row.cbegin(); it != row.cend(); ++it) {
        const QString c = SqlCheckedName(it.key());
        if (c.isEmpty())
            continue;
        cols << c;
        vals << it.value();
    }
    // The old row goes first because the new one carries the same ID; deleting none, on a first
    // scrapping, is no failure. The first step that fails skips the rest and the commit.
    DbTransaction tx(db);
    if (!db.ExecuteSqlParams(QStringLiteral("Delete From Equip_BF Where ID=?"), {id})
        || !db.ExecuteSqlParams(QStringLiteral("Insert Into Equip_BF (") + cols.join(QLatin1Char(',')) + QStringLiteral(") Values (")
                                    + placeholders(cols.size()) + QStringLiteral(")"),
                                vals)
        || !tx.Commit())
        return fail(db.LastError());
    return true;
}
