/*
 * Stores, changes, claims, removes and loads bill header rows, and inserts numbered rows in bulk.
 * The bill type picks the table through GetOrderTable, and a clsOrder exchanges its fields with a
 * row through Serial. Writing goes by way of OrderRowValues, which lets Serial fill an unsaved row
 * and hands back a column map for the insert or update. The steps share the caller's DbAdo and its
 * LastError, and none of them commits, so grouping them is the caller's job. For a change to a
 * stored bill, ClaimOrder has to run before editOrder, which overwrites without comparing
 * versions.
 */
#include "mdlOrderStore.h"

#include "Clock.h"
#include "DbAdo.h"
#include "VbRuntime.h"
#include "SqlDialect.h"
#include "mdlDataBase.h"
#include "mdlFile.h"
#include "mdlOrderCode.h"
#include "mdlOrderLog.h"
#include "mdlOrderTables.h"

#include <QDateTime>
#include <QHash>
#include <QVariantMap>

namespace
{
const QString kModule = QStringLiteral("mdlJXC");

// Returns false so that a caller can report and leave in one statement. The reason arrives as a
// finished string, so passing db.LastError() puts the same text back and also logs it.
bool fail(DbAdo &db, const QString &proc, const QString &code, const QString &why)
{
    db.SetLastError(why);
    WriteErrLog(kModule, proc, code, why);
    return false;
}

// The day of the bill date, for the code's date part.
QString codeDate(const clsOrder &cOrder)
{
    // The first 19 characters are exactly the pattern's length, so a fraction of a second is cut
    // off: "2024-03-05 10:20:30.123" gives "2024-03-05". Text that does not parse, such as a date
    // without a time, gives an empty string.
    const QDateTime dt = QDateTime::fromString(cOrder.BillDate.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return dt.isValid() ? dt.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

// The result 0 stands for both no row and a failed query, so ok must be read before 0 is taken as
// a free code. The search is by Code alone, whatever the row's type or void mark.
int rowIdByCode(DbAdo &db, const QString &table, const QString &code, bool *ok)
{
    RecordsetPtr rs = db.OpenRecordsetParams(QStringLiteral("Select ID From ") + table + QStringLiteral(" Where Code = ?"),
                                             {code});
    *ok = rs != nullptr;
    return rs && !rs->Eof() ? rs->Value(0).toInt() : 0;
}

bool addOrder(clsOrder &cOrder, DbAdo &db, const QString &table, const QString &prefix, const QString &format)
{
    const QString proc = QStringLiteral("AddEditOrder");
    // The code's date part is the bill's day, so the date is settled first.
    if (cOrder.BillDate.isEmpty())
        cOrder.BillDate = Vb::DateText(Clock::Now());
    // Each round tests the code, builds the row and tries the insert. If code A is free at the
    // test but stored by another workstation before the insert, the insert is refused, the lookup
    // below finds A, and the next round sees it as taken and fetches a new code. After 20 such
    // rounds the add gives up.
    for (int attempt = 0; attempt < 20; ++attempt) {
        bool ok = true;
        // An empty code skips the lookup and leaves ok true, so a false ok here means that the
        // query failed.
        const bool needCode = cOrder.Code.isEmpty() || rowIdByCode(db, table, cOrder.Code, &ok) != 0;
        if (!ok)
            return fail(db, proc, cOrder.Code, db.LastError());
        if (needCode) {
            // Empty, or stored by another bill: the next free code of the type.
            const QString code = GetOrderCode(cOrder.OrderType(), prefix, format, codeDate(cOrder), &db);
            if (code.isEmpty())
                return fail(db, proc, cOrder.Code, QStringLiteral("无法取得新的单据编号"));
            cOrder.Code = code;
        }
        // Built inside the loop because cOrder.Code may have changed in this round; values from an
        // earlier round would carry the refused code.
        QVariantMap values;
        if (!OrderRowValues(db, table, [&](Recordset &rs) { cOrder.Serial(false, rs); }, values))
            return fail(db, proc, cOrder.Code, db.LastError());
        QString error;
        int id = 0;
        {
            // A code stored meanwhile by another workstation refuses the row; only that
            // statement is undone and the next code is tried.
            DbContinueOnError retry(db);
            id = InsertNewIDRow(db, table, values, QString(), &error);
        }
        if (id != 0) {
            cOrder.ID = id;
            AddLogInfo(cOrder, QStringLiteral("增加操作"), &db);
            return true;
        }
        // Decides whether the refusal was a code collision. When the code is still not stored, or
        // the lookup itself fails, another attempt would not help, and the insert's own message,
        // kept in error, is reported.
        bool codeOk = false;
        if (rowIdByCode(db, table, cOrder.Code, &codeOk) == 0 || !codeOk)
            return fail(db, proc, cOrder.Code, error);
    }
    return fail(db, proc, cOrder.Code, QStringLiteral("单据编号冲突，多次重试后仍无法保存"));
}

bool editOrder(clsOrder &cOrder, DbAdo &db, const QString &table)
{
    const QString proc = QStringLiteral("AddEditOrder");
    // A bill without an ID takes the one stored under its code, and cOrder keeps it for later
    // steps. A failed lookup is logged, while a missing bill is reported through LastError alone.
    if (cOrder.ID == 0) {
        bool ok = false;
        cOrder.ID = rowIdByCode(db, table, cOrder.Code, &ok);
        if (!ok)
            return fail(db, proc, cOrder.Code, db.LastError());
        if (cOrder.ID == 0) {
            db.SetLastError(QStringLiteral("单据不存在或已被删除：") + cOrder.Code);
            return false;
        }
    }
    QVariantMap values;
    if (!OrderRowValues(db, table, [&](Recordset &rs) { cOrder.Serial(false, rs); }, values))
        return fail(db, proc, cOrder.Code, db.LastError());
    QStringList sets;
    QVariantList args;
    // Names and values are appended in the same pass so that each placeholder meets its value; the
    // ID is bound after them for the Where clause.
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const QString name = SqlCheckedName(it.key());
        if (name.isEmpty())
            continue;
        sets << name + QStringLiteral(" = ?");
        args << it.value();
    }
    args << cOrder.ID;
    // The update is the claim on the row: a second workstation editing the same bill waits
    // here until this save ends.
    if (!db.ExecuteSqlParams(QStringLiteral("Update ") + table + QStringLiteral(" Set ") + sets.join(QStringLiteral(", "))
                                 + QStringLiteral(" Where ID = ?"),
                             args))
        return fail(db, proc, cOrder.Code, db.LastError());
    // With the key in the Where clause, a count other than 1 means the row is gone. Leaving here
    // also keeps a change that did not happen out of the operation log.
    if (db.RowsAffected() != 1) {
        db.SetLastError(QStringLiteral("单据不存在或已被删除：") + cOrder.Code);
        return false;
    }
    AddLogInfo(cOrder, QStringLiteral("修改操作"), &db);
    return true;
}

// An empty result has already been reported through fail, so callers just return their own failure
// value.
QString headerTable(const clsOrder &cOrder, DbAdo &db, const QString &proc)
{
    const QString table = GetOrderTable(cOrder.OrderType());
    if (table.isEmpty())
        fail(db, proc, cOrder.Code, QStringLiteral("单据类型没有单据表：") + QString::number(cOrder.OrderType()));
    return table;
}
}  // namespace

bool OrderRowValues(DbAdo &db, const QString &table, const std::function<void(Recordset &)> &fill, QVariantMap &values)
{
    // The condition is false for every row, so the query brings the table's columns without any
    // data.
    RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select * From ") + table + QStringLiteral(" Where 1=0"));
    if (!rs)
        return false;
    OrderRowValues(*rs, fill, values);
    return true;
}

// The new row serves as a scratch pad: fill writes into it, the values are copied out, and
// CancelUpdate drops it, so nothing is stored and rs can be used for the next row. Entries already
// in values stay unless a column of the same name replaces them, so pass an empty map for each
// row.
void OrderRowValues(Recordset &rs, const std::function<void(Recordset &)> &fill, QVariantMap &values)
{
    rs.AddNew();
    fill(rs);
    for (int i = 0; i < rs.FieldCount(); ++i) {
        const QVariant v = rs.Value(i);
        // An invalid variant marks a column that fill did not set; leaving it out keeps an update
        // from touching that column. ID is left out because the insert numbers the row and the
        // update finds it by ID.
        if (v.isValid() && rs.FieldName(i).compare(QLatin1String("ID"), Qt::CaseInsensitive) != 0)
            values.insert(rs.FieldName(i), v);
    }
    rs.CancelUpdate();
}

bool InsertNumberedRows(DbAdo &db, const QString &table, const QList<QVariantMap> &rows, QList<int> &ids)
{
    // Rows per statement. With 250 rows and a first free number of 501, the statements write 501
    // to 600, 601 to 700 and 701 to 750.
    constexpr int kChunk = 100;
    ids.clear();
    if (rows.isEmpty())
        return true;
    // One column list for all rows (letter case ignored); a row without a column gives null.
    QStringList columns;
    // Runs parallel to rows, with lower-case keys, so that rows spelling a column differently
    // still fill the same column.
    QList<QHash<QString, QVariant>> byName;
    for (const QVariantMap &row : rows) {
        QHash<QString, QVariant> lower;
        for (auto it = row.cbegin(); it != row.cend(); ++it) {
            const QString key = it.key().toLower();
            if (key == QLatin1String("id"))
                continue;
            bool known = false;
            for (const QString &c : columns)
                known = known || c.compare(it.key(), Qt::CaseInsensitive) == 0;
            if (!known)
                columns << it.key();
            lower.insert(key, it.value());
        }
        byName << lower;
    }
    QStringList names{QStringLiteral("ID")};
    for (const QString &c : columns) {
        const QString name = SqlCheckedName(c);
        // A column that cannot be named refuses the whole insert before anything is written, since
        // dropping it would lose its values.
        if (name.isEmpty()) {
            db.SetLastError(QStringLiteral("字段名无效：") + c);
            return false;
        }
        names << name;
    }
    QStringList one;
    for (qsizetype i = 0; i < names.size(); ++i)
        one << QStringLiteral("?");
    const QString tuple = QLatin1Char('(') + one.join(QStringLiteral(", ")) + QLatin1Char(')');
    const QString head = QStringLiteral("Insert Into ") + table + QStringLiteral(" (") + names.join(QStringLiteral(", "))
                         + QStringLiteral(") Values ");
    // A number another workstation took meanwhile is refused by the key: only that
    // statement is undone and the rows take the next numbers.
    DbContinueOnError retry(db);
    int done = 0;
    int collisions = 0;
    while (done < rows.size()) {
        bool ok = false;
        // Asked again for every statement, so after a collision the same rows get fresh numbers.
        // On a later failure, ids still holds the keys of the statements that succeeded, and those
        // rows are left for the caller to roll back.
        const int base = GetNewID(db, table, QString(), &ok);
        if (!ok)
            return false;
        const int n = qMin(kChunk, int(rows.size()) - done);
        QStringList tuples;
        QVariantList args;
        for (int i = 0; i < n; ++i) {
            tuples << tuple;
            args << base + i;
            for (const QString &c : columns)
                args << byName.at(done + i).value(c.toLower());
        }
        if (db.ExecuteSqlParams(head + tuples.join(QStringLiteral(", ")), args)) {
            for (int i = 0; i < n; ++i)
                ids << base + i;
            done += n;
            continue;
        }
        // Saved first because the count query below can replace LastError.
        const QString why = db.LastError();
        // Looks for rows inside the range just tried: base 501 with 50 rows checks 501 to 550.
        // None there means the statement failed for another reason. The collision count covers the
        // whole call, not one statement, and the 21st ends it.
        RecordsetPtr taken = db.OpenRecordsetParams(
            QStringLiteral("Select Count(*) From ") + table + QStringLiteral(" Where ID >= ? And ID < ?"), {base, base + n});
        if (!taken || taken->Eof() || Vb::CLng(taken->Value(0)) == 0 || ++collisions > 20) {
            db.SetLastError(why);
            return false;
        }
    }
    return true;
}

bool AddEditOrder(clsOrder &cOrder, int lngMode, DbAdo &db, const QString &codePrefix, const QString &codeFormat)
{
    const QString table = headerTable(cOrder, db, QStringLiteral("AddEditOrder"));
    if (table.isEmpty())
        return false;
    return lngMode == 2 ? addOrder(cOrder, db, table, codePrefix, codeFormat) : editOrder(cOrder, db, table);
}

bool AddOrder(clsOrder &cOrder, DbAdo &db, const QString &codePrefix, const QString &codeFormat)
{
    return AddEditOrder(cOrder, 2, db, codePrefix, codeFormat);
}

bool EditOrder(clsOrder &cOrder, DbAdo &db) { return AddEditOrder(cOrder, 3, db); }

int ClaimOrder(const clsOrder &cOrder, DbAdo &db, const QString &sets, const QVariantList &args, const QString &condition)
{
    const QString proc = QStringLiteral("ClaimOrder");
    const QString table = headerTable(cOrder, db, proc);
    if (table.isEmpty())
        return -1;
    // Binding follows the order of the text: the values for sets, then ID and version. Nothing is
    // bound for condition, so it must not contain placeholders.
    QVariantList bound = args;
    bound << cOrder.ID << cOrder.RowVer;
    // A bill loaded with version 4 matches a stored 4 and leaves 5, so a second claim still
    // holding 4 changes no row and gets 0. A null version counts as 0. cOrder is const and keeps
    // the old number after a successful claim.
    if (!db.ExecuteSqlParams(QStringLiteral("Update ") + table + QStringLiteral(" Set ")
                                 + (sets.isEmpty() ? QString() : sets + QStringLiteral(", "))
                                 + QStringLiteral("RowVer = Coalesce(RowVer, 0) + 1 Where ID = ? And Coalesce(RowVer, 0) = ?")
                                 + condition,
                             bound)) {
        fail(db, proc, cOrder.Code, db.LastError());
        return -1;
    }
    return db.RowsAffected() == 1 ? 1 : 0;
}

bool IsExistOrder(const clsOrder &cOrder, DbAdo &db, bool *ok)
{
    if (ok)
        *ok = true;
    if (cOrder.Code.isEmpty())
        return false;
    const QString table = GetOrderTable(cOrder.OrderType());
    // Starts false so that a type without a table, where no lookup runs, is reported as a failure
    // and not as a missing bill. The bill's own stored row counts as existing too.
    bool found = false;
    const int id = table.isEmpty() ? 0 : rowIdByCode(db, table, cOrder.Code, &found);
    if (!found) {
        if (ok)
            *ok = false;
        WriteErrLog(kModule, QStringLiteral("IsExistOrder"), cOrder.Code,
                    table.isEmpty() ? QStringLiteral("单据类型没有单据表") : db.LastError());
        return false;
    }
    return id != 0;
}

namespace
{
// Deletes or voids the header row (by ID) and then the bill's lines, and logs the action.
bool removeOrder(clsOrder &cOrder, DbAdo &db, const QString &proc, const QString &headerSql, const QString &lineSql,
                 const QString &action)
{
    const QString table = headerTable(cOrder, db, proc);
    if (table.isEmpty())
        return false;
    if (!db.ExecuteSqlParams(headerSql.arg(table), {cOrder.ID}))
        return fail(db, proc, cOrder.Code, db.LastError());
    // Checked before the lines are touched: without a header row under this ID, the lines stored
    // under the code may belong to another bill.
    if (db.RowsAffected() != 1) {
        db.SetLastError(QStringLiteral("单据不存在或已被删除：") + cOrder.Code);
        return false;
    }
    const QString lines = GetOrderDetailTable(cOrder.OrderType());
    // Lines are tied to the bill by code, not by ID, so cOrder must carry the stored code along
    // with its ID. A type without a line table has just its header changed.
    if (!lines.isEmpty() && !db.ExecuteSqlParams(lineSql.arg(lines), {cOrder.Code}))
        return fail(db, proc, cOrder.Code, db.LastError());
    AddLogInfo(cOrder, action, &db);
    return true;
}
}  // namespace

bool DelOrder(clsOrder &cOrder, DbAdo &db)
{
    return removeOrder(cOrder, db, QStringLiteral("DelOrder"), QStringLiteral("Delete From %1 Where ID = ?"),
                       QStringLiteral("Delete From %1 Where BillCode = ?"), QStringLiteral("删除操作"));
}

bool VoidOrder(clsOrder &cOrder, DbAdo &db)
{
    // Voiding keeps the header and its code in the table, so rowIdByCode still finds it and a new
    // bill cannot take the code over.
    cOrder.FlagE = -1;
    return removeOrder(cOrder, db, QStringLiteral("VoidOrder"), QStringLiteral("Update %1 Set FlagE = -1 Where ID = ?"),
                       QStringLiteral("Update %1 Set EditFlag = -1 Where BillCode = ?"), QStringLiteral("作废操作"));
}

namespace
{
bool loadHeader(clsOrder &cOrder, int lngOrderType, DbAdo &db, const QString &where, const QVariantList &args)
{
    const QString proc = QStringLiteral("GetOrderInfo");
    const QString table = GetOrderTable(lngOrderType);
    if (table.isEmpty())
        return fail(db, proc, QString(), QStringLiteral("单据类型没有单据表：") + QString::number(lngOrderType));
    RecordsetPtr rs = db.OpenRecordsetParams(QStringLiteral("Select * From ") + table + where, args);
    if (!rs)
        return fail(db, proc, QString(), db.LastError());
    // No matching row returns false without a log entry or a new LastError, and cOrder stays as it
    // was because Serial runs only on a found row.
    if (rs->Eof())
        return false;
    cOrder.Serial(true, *rs);
    return true;
}
}  // namespace

bool GetOrderInfo(clsOrder &cOrder, int lngOrderType, DbAdo &db)
{
    // The code in cOrder is the search key and must be set beforehand. The type is tested too, so
    // a row of another type in the same table is not loaded.
    return loadHeader(cOrder, lngOrderType, db, QStringLiteral(" Where OrderType = ? And Code = ?"),
                      {lngOrderType, cOrder.Code});
}

bool GetOrderInfoByID(clsOrder &cOrder, int lngOrderType, int id, DbAdo &db)
{
    return loadHeader(cOrder, lngOrderType, db, QStringLiteral(" Where OrderType = ? And ID = ?"), {lngOrderType, id});
}
