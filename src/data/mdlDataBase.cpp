/*
 * Hands out row numbers and runs small table jobs (emptying, copying, counting, loading a picture)
 * by building SQL text around checked names. The number getters go through one extreme-value
 * query; the two saving functions call GetNewID, write the row, and on a key collision go round
 * again with a higher number. That loop is needed because reading a number reserves nothing.
 * Monthly numbering also depends on a year and month kept for the whole process, which must be set
 * before the number is asked for. The numbering functions work on the connection passed in, while
 * the copy, existence and count functions use gDbAdo, so that must be open first.
 */
#include "mdlDataBase.h"

#include "Clock.h"
#include "MsgService.h"
#include "RunValues.h"
#include "SqlDialect.h"
#include "VbRuntime.h"
#include "mdlDbConn.h"
#include "mdlFile.h"

#include <QFile>
#include <limits>

namespace
{
// The error log names two owners: numbering failures go under the first, failures of the table
// services under the second.
const char *const kNumberingOwner = "mdlDataBase";
const char *const kSystemOwner = "mdlSystem";

// How often an insert that collides on its key is tried again with the next number before
// it gives up (other workstations would have to win every single round).
constexpr int kMaxKeyTries = 50;

// 0 means not set. Year and month are tested separately when read, so SetNewIDMonth(2024, 0) gives
// 2024 together with the clock's current month.
int g_newIdYear = 0;
int g_newIdMonth = 0;

QString keyColumn(const QString &column)
{
    return column.isEmpty() ? QStringLiteral("ID") : column;
}

// Runs an extreme-value query and returns the leading number of its single value (0 for
// null) plus add, as a whole number rounded half to even.
int extremeValue(DbAdo *db, const char *proc, const QString &table, const QString &column,
                 const QString &func, const QString &where, double add, double emptyDefault, bool *ok)
{
    // good turns true only once a recordset is open, and false again on overflow, so every failing
    // path ends in 0 with *ok false. Callers must test *ok, because 0 is also a proper answer for
    // an extreme value.
    bool good = false;
    int result = 0;
    const QString tbl = SqlCheckedName(table);
    const QString col = SqlCheckedName(keyColumn(column));
    QString sql;
    if (!db) {
        WriteErrLog(QString::fromLatin1(kNumberingOwner), QString::fromLatin1(proc), table,
                    QStringLiteral("没有数据库连接"));
    } else if (tbl.isEmpty() || col.isEmpty()) {
        WriteErrLog(QString::fromLatin1(kNumberingOwner), QString::fromLatin1(proc), table,
                    QStringLiteral("表名或字段名无效：") + table + QLatin1Char('.') + keyColumn(column));
    } else {
        sql = QStringLiteral("select ") + func + QLatin1Char('(') + col + QStringLiteral(") from ") + tbl
            + QLatin1Char(' ') + where;
        RecordsetPtr rs = db->OpenRecordset(sql);
        if (!rs) {
            WriteErrLog(QString::fromLatin1(kNumberingOwner), QString::fromLatin1(proc), sql, db->LastError());
        } else {
            good = true;
            // An aggregate without Group By normally returns one row even for an empty table,
            // holding null. An empty table is therefore usually handled by the branch below, where
            // null counts as 0 and add 1 gives 1; emptyDefault covers a result with no row at all
            // and leads to the same number.
            if (rs->RecordCount() < 1) {
                result = int(emptyDefault);
            } else {
                const QVariant v = rs->Value(0);
                const double number = (v.isValid() && !v.isNull() ? Vb::Val(Vb::CStr(v)) : 0.0) + add;
                // The sum is kept in 64 bits so that the range test can see an overflow: a largest
                // key of 2147483647 plus 1 is 2147483648, which is reported as a failure instead
                // of wrapping to a negative number.
                const qint64 whole = Vb::CLng(number);
                if (whole > std::numeric_limits<int>::max() || whole < std::numeric_limits<int>::min()) {
                    good = false;
                    WriteErrLog(QString::fromLatin1(kNumberingOwner), QString::fromLatin1(proc), sql,
                                QStringLiteral("编号超出范围"));
                } else {
                    result = int(whole);
                }
            }
            rs->Close();
        }
    }
    if (ok)
        *ok = good;
    return good ? result : 0;
}

// True when table already holds a row whose key column is id: the sign that a failed insert
// collided with a row another workstation wrote.
bool keyTaken(DbAdo &db, const QString &tbl, const QString &col, int id)
{
    RecordsetPtr rs = db.OpenRecordsetParams(
        QStringLiteral("Select Count(*) From ") + tbl + QStringLiteral(" Where ") + col + QStringLiteral(" = ?"),
        {id});
    return rs && rs->RecordCount() > 0 && Vb::CLng(rs->Value(0)) > 0;
}
}  // namespace

// ----------------------------------------------------------------------------------------
// Row numbering

int GetNewID(DbAdo &db, const QString &table, const QString &column, bool *ok)
{
    return extremeValue(&db, "GetNewID", table, column, QStringLiteral("max"), QString(), 1, 1, ok);
}

int GetNewID(const DbAdoPtr &db, const QString &table, const QString &column, bool *ok)
{
    return extremeValue(db.get(), "GetNewID", table, column, QStringLiteral("max"), QString(), 1, 1, ok);
}

int GetNewIDOfMonth(DbAdo &db, const QString &table, const QString &column, bool *ok)
{
    // Numbering starts again in each month: with rows 1 to 7 in March the next number is 8, while
    // a month without rows yields null and so 1. The key is thus unique only together with its
    // month.
    const QString where = QStringLiteral("Where Year(BillDate)=%1 And Month(BillDate)=%2").arg(NewIDYear()).arg(NewIDMonth());
    return extremeValue(&db, "GetNewIDOfMonth", table, column, QStringLiteral("max"), where, 1, 1, ok);
}

int GetNewIDOfMonth(const DbAdoPtr &db, const QString &table, const QString &column, bool *ok)
{
    // The reference overload cannot take a null connection, so that case goes straight to
    // extremeValue, which logs it and sets *ok false. The function and condition may be empty here
    // because no SQL is built without a connection.
    if (!db)
        return extremeValue(nullptr, "GetNewIDOfMonth", table, column, QString(), QString(), 1, 1, ok);
    return GetNewIDOfMonth(*db, table, column, ok);
}

int GetMaxValue(DbAdo &db, const QString &table, const QString &column, bool *ok)
{
    // With add 0 a null result stays 0, so 0 with *ok true can mean an empty table, a column
    // holding only nulls, or a real 0.
    return extremeValue(&db, "GetMaxValue", table, column, QStringLiteral("max"), QString(), 0, 0, ok);
}

int GetMaxValue(const DbAdoPtr &db, const QString &table, const QString &column, bool *ok)
{
    return extremeValue(db.get(), "GetMaxValue", table, column, QStringLiteral("max"), QString(), 0, 0, ok);
}

int GetMinValue(DbAdo &db, const QString &table, const QString &column, bool *ok)
{
    return extremeValue(&db, "GetMinValue", table, column, QStringLiteral("Min"), QString(), 0, 0, ok);
}

int GetMinValue(const DbAdoPtr &db, const QString &table, const QString &column, bool *ok)
{
    return extremeValue(db.get(), "GetMinValue", table, column, QStringLiteral("Min"), QString(), 0, 0, ok);
}

void SetNewIDMonth(int year, int month)
{
    g_newIdYear = year;
    g_newIdMonth = month;
}

int NewIDYear() { return g_newIdYear != 0 ? g_newIdYear : Clock::Now().date().year(); }
int NewIDMonth() { return g_newIdMonth != 0 ? g_newIdMonth : Clock::Now().date().month(); }

int InsertNewIDRow(DbAdo &db, const QString &table, const QVariantMap &values, const QString &column, QString *error)
{
    // Returns 0, the function's failure value, so that each exit can report, log and return in one
    // statement.
    auto fail = [&](const QString &text) {
        if (error)
            *error = text;
        WriteErrLog(QString::fromLatin1(kNumberingOwner), QStringLiteral("InsertNewIDRow"), table, text);
        return 0;
    };
    const QString tbl = SqlCheckedName(table);
    const QString col = SqlCheckedName(keyColumn(column));
    if (tbl.isEmpty() || col.isEmpty())
        return fail(QStringLiteral("表名或字段名无效：") + table + QLatin1Char('.') + keyColumn(column));

    // The key column comes first in all three lists, so the statement is built once and each try
    // only replaces vals[0]. The lists must grow in step, since each mark is bound by position.
    QStringList cols{col};
    QStringList marks{QStringLiteral("?")};
    QVariantList vals{QVariant()};
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        // A key supplied by the caller is dropped, whatever its letter case; otherwise the column
        // would be named twice in the insert.
        if (it.key().compare(col, Qt::CaseInsensitive) == 0)
            continue;
        const QString name = SqlCheckedName(it.key());
        if (name.isEmpty())
            return fail(QStringLiteral("字段名无效：") + it.key());
        cols.append(name);
        marks.append(QStringLiteral("?"));
        vals.append(it.value());
    }
    const QString sql = QStringLiteral("Insert Into ") + tbl + QStringLiteral(" (") + cols.join(QStringLiteral(", "))
        + QStringLiteral(") Values (") + marks.join(QStringLiteral(", ")) + QLatin1Char(')');

    int id = 0;
    for (int attempt = 0; attempt < kMaxKeyTries; ++attempt) {
        bool ok = false;
        const int next = GetNewID(db, tbl, col, &ok);
        if (!ok)
            return fail(QStringLiteral("无法取得新编号：") + db.LastError());
        // Each try uses a higher number than the last, even if GetNewID repeats itself: after 8
        // collides, another answer of 8 becomes 9, while an answer of 12 is taken as 12. As id
        // starts at 0, the first number is at least 1 even when the column holds only negative
        // values.
        id = qMax(next, id + 1);
        vals[0] = id;
        // A number another workstation took meanwhile is refused by the key; inside the
        // caller's transaction that refusal must undo only itself, so that the next number
        // can be tried. Only the insert needs the guard (on the server a savepoint, two more
        // round trips): a failure of anything else ends the save.
        bool inserted = false;
        {
            DbContinueOnError retry(db);
            inserted = db.ExecuteSqlParams(sql, vals);
        }
        if (inserted) {
            if (error)
                error->clear();
            return id;
        }
        // Read before keyTaken runs its own query on the same connection, which could replace the
        // text of the insert's error.
        const QString why = db.LastError();
        // Only a collision earns another round. If no row holds this id, the insert failed for
        // another reason, such as a refused value, and a new number would not help.
        if (!keyTaken(db, tbl, col, id))
            return fail(why);
    }
    return fail(QStringLiteral("编号冲突，多次重试后仍无法保存"));
}

// The row to be saved must already be pending in rs; each round only rewrites its key field and
// calls Update again, so the other fields are filled once. db serves for numbering and the
// collision check, so it must reach the same table that rs writes to.
int UpdateNewID(Recordset &rs, DbAdo &db, const QString &table, const QString &column)
{
    const QString tbl = SqlCheckedName(table);
    const QString col = SqlCheckedName(keyColumn(column));
    if (tbl.isEmpty() || col.isEmpty() || !rs.HasField(col)) {
        WriteErrLog(QString::fromLatin1(kNumberingOwner), QStringLiteral("UpdateNewID"), table,
                    QStringLiteral("表名或字段名无效：") + table + QLatin1Char('.') + keyColumn(column));
        return 0;
    }
    int id = 0;
    // A number another workstation took meanwhile is refused by the key; inside the caller's
    // transaction that refusal must undo only itself, so that the next number can be tried.
    DbContinueOnError retry(db);
    for (int attempt = 0; attempt < kMaxKeyTries; ++attempt) {
        bool ok = false;
        const int next = GetNewID(db, tbl, col, &ok);
        if (!ok)
            return 0;
        // Rises with every round as in InsertNewIDRow, so a number that has collided is not
        // offered twice.
        id = qMax(next, id + 1);
        if (!rs.SetValue(col, id))
            return 0;
        if (rs.Update())
            return id;
        if (!keyTaken(db, tbl, col, id))
            return 0;
    }
    return 0;
}

// ----------------------------------------------------------------------------------------
// Table services

bool DBAdoDelTable(DbAdo &db, const QString &table)
{
    const QString name = SqlCheckedName(table);
    if (name.isEmpty()) {
        // Stored as the connection's last error, so a caller finds the reason in the same place as
        // for a statement that failed.
        db.SetLastError(QStringLiteral("表名无效：") + table);
        return false;
    }
    // The star after Delete is Access SQL for the local file; standard SQL has no column list
    // there, so the server gets the plain form.
    const QString sql = db.DbKind() == DbAdo::KindLocal ? QStringLiteral("Delete * From ") + name
                                                         : QStringLiteral("Delete  From ") + name;
    return db.ExecuteSql(sql, 600);
}

QString MakeUserTempTable(const QString &table, bool force)
{
    const QString base = SqlCheckedName(table);
    if (base.isEmpty()) {
        WriteErrLog(QString::fromLatin1(kSystemOwner), QStringLiteral("MakeUserTempTable"), table,
                    QStringLiteral("表名无效"));
        return QString();
    }
    const QString name = base + Vb::Format(gRun().OperatorId, QStringLiteral("000"));
    if (!gDbAdo || (!force && gDbAdo->DbKind() != DbAdo::KindServer))
        return base;
    // Select Into creates its target and fails if the table exists, so the operator's copy from an
    // earlier run has to be dropped first.
    if (gDbAdo->TableExists(name))
        gDbAdo->ExecuteSql(QStringLiteral("Drop Table ") + name, 600);
    if (!gDbAdo->ExecuteSql(QStringLiteral("Select   *   into   ") + name + QStringLiteral("   From   ") + base, 600))
        WriteErrLog(QString::fromLatin1(kSystemOwner), QStringLiteral("MakeUserTempTable"), name, gDbAdo->LastError());
    return name;
}

bool IsExistRs(const QString &table, const QString &value, const QString &field, bool *ok)
{
    // Set to false at the start so that each early return reports failure; it turns true only when
    // a count was really read. A false result with *ok true therefore means the value is absent.
    if (ok)
        *ok = false;
    const QString tbl = SqlCheckedName(table);
    const QString fld = SqlCheckedName(field);
    if (!gDbAdo || tbl.isEmpty() || fld.isEmpty()) {
        WriteErrLog(QString::fromLatin1(kSystemOwner), QStringLiteral("IsExistRs"), value,
                    gDbAdo ? QStringLiteral("表名或字段名无效：") + table + QLatin1Char('.') + field
                           : QStringLiteral("没有数据库连接"));
        return false;
    }
    const QString sql = QStringLiteral("Select Count(*) From ") + tbl + QStringLiteral(" Where ") + fld
        + QStringLiteral(" =") + SqlText(value);
    RecordsetPtr rs = gDbAdo->OpenRecordset(sql);
    if (!rs || rs->RecordCount() < 1) {
        WriteErrLog(QString::fromLatin1(kSystemOwner), QStringLiteral("IsExistRs"), value, gDbAdo->LastError());
        return false;
    }
    if (ok)
        *ok = true;
    return Vb::CLng(rs->Value(0)) > 0;
}

int GetRecordCount(const QString &source, bool *ok)
{
    if (ok)
        *ok = false;
    // The source is a table name, optionally followed by a Where clause that the caller
    // built; the table name is checked, the condition is the caller's SQL.
    const QString text = source.trimmed();
    int cut = 0;
    // Splits at the first white space: "Member Where ID>5" gives the table "Member" and the rest
    // "Where ID>5". Only the first part passes the name check.
    while (cut < text.size() && !text[cut].isSpace())
        ++cut;
    const QString tbl = SqlCheckedName(text.left(cut));
    const QString rest = text.mid(cut).trimmed();
    // The word must be followed by a space, so "Where" alone, "Where(ID=1)" and an "Order By" are
    // refused. A list such as "A, B" fails too, since its rest is "B".
    const bool restOk = rest.isEmpty() || rest.left(6).compare(QLatin1String("where "), Qt::CaseInsensitive) == 0;
    if (!gDbAdo || tbl.isEmpty() || !restOk) {
        WriteErrLog(QString::fromLatin1(kSystemOwner), QStringLiteral("GetRecordCount"), source,
                    gDbAdo ? QStringLiteral("表名无效") : QStringLiteral("没有数据库连接"));
        // -1 keeps a failed count apart from a true count of 0.
        return -1;
    }
    const QString sql = QStringLiteral("Select Count(*) From ") + tbl + (rest.isEmpty() ? QString() : QLatin1Char(' ') + rest);
    RecordsetPtr rs = gDbAdo->OpenRecordset(sql);
    if (!rs || rs->RecordCount() < 1) {
        WriteErrLog(QString::fromLatin1(kSystemOwner), QStringLiteral("GetRecordCount"), sql, gDbAdo->LastError());
        return -1;
    }
    if (ok)
        *ok = true;
    return int(Vb::CLng(rs->Value(0)));
}

bool SavePicToField(Recordset::Field field, const QString &path)
{
    QFile file(path);
    // The field is tested first, so the file is not opened when there is nowhere to put its bytes;
    // the log text below makes the same test to choose its reason.
    if (!field.IsValid() || !file.open(QIODevice::ReadOnly)) {
        WriteErrLog(QString::fromLatin1(kSystemOwner), QStringLiteral("SavePicToField"), QString(),
                    field.IsValid() ? file.errorString() : QStringLiteral("字段不存在"));
        return false;
    }
    // Must come before the field is cleared, so that an empty file leaves the stored picture as it
    // was.
    if (file.size() == 0) {
        file.close();
        MsgBox(path + QStringLiteral(" 无 内 容 或 不 存 在 !"), MsgService::OKOnly, MsgService::NoIcon);
        return true;
    }
    // Clears the old content so that the appended blocks start from an empty field.
    field.SetValue(QVariant());
    constexpr qint64 kBlock = 1024;
    while (!file.atEnd()) {
        // Reads at most one block at a time: a file of 2500 bytes arrives as 1024, 1024 and 452.
        // If a later read fails, the field already holds the earlier blocks, so after false the
        // caller should not save the row.
        const QByteArray block = file.read(kBlock);
        if (block.isEmpty() && file.error() != QFileDevice::NoError) {
            WriteErrLog(QString::fromLatin1(kSystemOwner), QStringLiteral("SavePicToField"), QString(), file.errorString());
            return false;
        }
        // An empty block without an error also ends the loop, which could otherwise go round
        // without moving forward.
        if (block.isEmpty())
            break;
        field.AppendChunk(block);
    }
    file.close();
    return true;
}
