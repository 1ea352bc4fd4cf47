/*
 * Reads and writes the wage rows of a month, whose columns are chosen at run time from the wage
 * items of its set. Column names cannot be bound as SQL parameters, so tableColumn and ownColumn
 * decide which item codes are usable, while the values are bound. WageItemsOf supplies the items
 * from which WageRowsOf builds its select list, and the item order links each value to its item.
 * WriteWageCell and TakeOverWageData carry the open-month condition inside their Update, so that
 * test and change are one statement.
 */
#include "mdlWageTable.h"

#include "DbAdo.h"
#include "DbErrors.h"
#include "NumberInput.h"
#include "Recordset.h"
#include "SqlName.h"
#include "VbRuntime.h"
#include "mdlFile.h"

namespace
{
const QString kOwner = QStringLiteral("frmWageTable");

// Gives false in every case, so that callers can return its result directly.
bool fail(DbAdo &db, const QString &proc, QString *error)
{
    WriteErrLog(kOwner, proc, QString(), db.LastError());
    if (error)
        *error = UserDbMessage(db);
    return false;
}

void tell(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

// The wage table's column spelled as the table spells it, "" when it has none of that name.
QString tableColumn(const QStringList &columns, const QString &code)
{
    // A code "bonus" finds the column "Bonus" and comes back in that spelling. A match that
    // SqlName::Make refuses counts as no column.
    for (const QString &c : columns)
        if (c.compare(code, Qt::CaseInsensitive) == 0)
            return SqlName::Make(c) ? c : QString();
    return QString();
}

// Columns the wage rows keep for themselves: never a wage item's.
bool ownColumn(const QString &code)
{
    // These hold the row's key, its month and its employee; a wage value written into one would
    // detach the row from them.
    for (const char *c : {"ID", "ObjID", "EmpID"})
        if (code.compare(QLatin1String(c), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}
}  // namespace

QList<WageItem> WageItemsOf(DbAdo &db, int ztId, bool usedOnly, bool wageOnly)
{
    QList<WageItem> out;
    // Items are matched against the real columns, so one without a column is left out here instead
    // of making the later select fail.
    const QStringList columns = db.TableColumns(QStringLiteral("GZ_GZDetail"));
    QString sql = QStringLiteral("Select * From GZ_ZTDetail Where ObjID=?");
    if (usedOnly)
        sql += QStringLiteral(" And IsUse<>0");
    if (wageOnly)
        sql += QStringLiteral(" And TypeF=0");
    RecordsetPtr rs = db.OpenRecordsetParams(sql + QStringLiteral(" Order By OrderNo, ID"), {ztId});
    if (!rs) {
        WriteErrLog(kOwner, QStringLiteral("WageItemsOf"), sql, db.LastError());
        return out;
    }
    QStringList seen;
    for (; !rs->Eof(); rs->MoveNext()) {
        const QString code = tableColumn(columns, Vb::CStr(rs->Value(QStringLiteral("Code"))).trimmed());
        // When two items name the same column, the first in OrderNo order wins and the column is
        // selected once.
        if (code.isEmpty() || ownColumn(code) || seen.contains(code, Qt::CaseInsensitive))
            continue;
        seen << code;
        WageItem item;
        item.Code = code;
        item.Name = Vb::CStr(rs->Value(QStringLiteral("Name")));
        // The caption also appears in messages to the user, so an unnamed item shows its code.
        if (item.Name.isEmpty())
            item.Name = code;
        item.TypeF = int(Vb::Val(Vb::CStr(rs->Value(QStringLiteral("TypeF")))));
        item.DataType = int(Vb::Val(Vb::CStr(rs->Value(QStringLiteral("DataType")))));
        item.Format = Vb::CStr(rs->Value(QStringLiteral("Format")));
        item.Alignment = int(Vb::Val(Vb::CStr(rs->Value(QStringLiteral("Alignment")))));
        item.Width = int(Vb::Val(Vb::CStr(rs->Value(QStringLiteral("Width")))));
        out << item;
    }
    return out;
}

QList<WageRow> WageRowsOf(DbAdo &db, int gzztId, const QList<WageItem> &items)
{
    QList<WageRow> out;
    QString cols;
    // The codes enter the SQL as they stand, so items must come from WageItemsOf. The G. prefix
    // keeps a column apart from one of the same name in RS_Employee.
    for (const WageItem &i : items)
        cols += QStringLiteral(", G.") + i.Code;
    // The left join keeps wage rows whose employee record no longer exists.
    const QString sql = QStringLiteral("Select G.ID, G.EmpID, E.Code As EmpCodeE, E.Name As EmpNameE") + cols +
                        QStringLiteral(" From GZ_GZDetail G Left Join RS_Employee E On E.ID=G.EmpID Where G.ObjID=? "
                                       "Order By E.Code, G.ID");
    RecordsetPtr rs = db.OpenRecordsetParams(sql, {gzztId});
    if (!rs) {
        WriteErrLog(kOwner, QStringLiteral("WageRowsOf"), sql, db.LastError());
        return out;
    }
    for (; !rs->Eof(); rs->MoveNext()) {
        WageRow r;
        r.ID = rs->Value(0).toInt();
        r.EmpID = rs->Value(1).toInt();
        r.EmpCode = Vb::CStr(rs->Value(2));
        r.EmpName = Vb::CStr(rs->Value(3));
        // Four fixed columns come before the items, so item 0 is read at index 4 and item 2 at
        // index 6. A change to the fixed columns must change this offset too.
        for (int i = 0; i < items.size(); ++i)
            r.Values << rs->Value(4 + i);
        out << r;
    }
    return out;
}

bool WageMonthClosed(DbAdo &db, int gzztId)
{
    RecordsetPtr rs = db.OpenRecordsetParams(QStringLiteral("Select IsJZ From GZ_GZZT Where ID=?"), {gzztId});
    // A missing month or a failed read also gives false, so the writing functions do not rely on
    // this answer alone.
    return rs && !rs->Eof() && Vb::Val(Vb::CStr(rs->Value(0))) != 0;
}

bool WriteWageCell(DbAdo &db, int rowId, const WageItem &item, const QString &typed, QString *error)
{
    // Tested here as well because the code is joined into the Update text and the item may come
    // from any caller.
    if (!SqlName::Make(item.Code) || ownColumn(item.Code)) {
        tell(error, QStringLiteral("“%1”不能修改。").arg(item.Name));
        return false;
    }
    QVariant value = typed;
    // Blank text for a number item is stored as 0 without going through TakeNumberInput; a text
    // item is stored exactly as typed.
    if (item.IsNumber()) {
        QString message;
        const std::optional<double> v =
            typed.trimmed().isEmpty() ? std::optional<double>(0.0) : TakeNumberInput(typed, item.Name, &message);
        if (!v) {
            tell(error, message);
            return false;
        }
        value = *v;
    }
    // The month's state is claimed in the write itself: a month closed meanwhile is not changed.
    if (!db.ExecuteSqlParams(QStringLiteral("Update GZ_GZDetail Set ") + item.Code +
                                 QStringLiteral("=? Where ID=? And ObjID In (Select ID From GZ_GZZT Where IsJZ=0 Or IsJZ Is Null)"),
                             {value, rowId}))
        return fail(db, QStringLiteral("grdPage_ValidateEdit"), error);
    if (db.RowsAffected() == 1)
        return true;
    // No row was changed, so either the row is gone or its month is not open. Looking the row up
    // by ID alone tells which.
    RecordsetPtr rs = db.OpenRecordsetParams(QStringLiteral("Select ObjID From GZ_GZDetail Where ID=?"), {rowId});
    tell(error, rs && !rs->Eof() ? QStringLiteral("该月份已结账，不能修改。") : QStringLiteral("该员工的工资行已被删除。"));
    return false;
}

bool TakeOverWageData(DbAdo &db, int fromId, int toId, const QStringList &codes, int *changed, QString *error)
{
    // Cleared first, so that every refusal below leaves 0.
    if (changed)
        *changed = 0;
    if (fromId == toId) {
        tell(error, QStringLiteral("不能从同一个月份导入。"));
        return false;
    }
    const QStringList columns = db.TableColumns(QStringLiteral("GZ_GZDetail"));
    QStringList sets;
    // Unusable codes are passed over silently; the call is refused only when none is left.
    for (const QString &c : codes) {
        const QString col = tableColumn(columns, c);
        if (col.isEmpty() || ownColumn(col))
            continue;
        // Max: an employee with two rows in the source month still gives one value.
        sets << col + QStringLiteral("=(Select Max(S.") + col +
                    QStringLiteral(") From GZ_GZDetail S Where S.ObjID=? And S.EmpID=GZ_GZDetail.EmpID)");
    }
    if (sets.isEmpty()) {
        tell(error, QStringLiteral("请选择要导入的工资项目！"));
        return false;
    }
    DbTransaction t(db);
    if (WageMonthClosed(db, toId)) {
        tell(error, QStringLiteral("该月份已结账，不能修改。"));
        return false;
    }
    // One source month for each assignment, then the two of the Where clause: two columns taken
    // from month 7 into month 8 bind 7, 7, 8, 7.
    QVariantList params;
    for (int i = 0; i < sets.size(); ++i)
        params << fromId;
    params << toId << fromId;
    // Without the EmpID condition, employees missing from the source month would have their values
    // overwritten with Null by the empty subquery.
    if (!db.ExecuteSqlParams(QStringLiteral("Update GZ_GZDetail Set ") + sets.join(QStringLiteral(", ")) +
                                 QStringLiteral(" Where ObjID=? And EmpID In (Select EmpID From GZ_GZDetail Where ObjID=?)"
                                                " And ObjID In (Select ID From GZ_GZZT Where IsJZ=0 Or IsJZ Is Null)"),
                             params))
        return fail(db, QStringLiteral("ProcImport"), error);
    // Zero rows is not a failure by itself: two months with no employee in common end in success
    // with 0 changed.
    const int rows = db.RowsAffected();
    // The month's state is claimed in the write itself: one closed by another workstation
    // since the check above is left as it is.
    if (rows == 0 && WageMonthClosed(db, toId)) {
        tell(error, QStringLiteral("该月份已结账，不能修改。"));
        return false;
    }
    if (!t.Commit())
        return fail(db, QStringLiteral("ProcImport"), error);
    if (changed)
        *changed = rows;
    return true;
}
