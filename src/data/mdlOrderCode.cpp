/*
 * Builds bill and document codes by counting the rows already in a window and trying sequence
 * numbers from there until one is free. GetOrderCode and GetOrderCodeEx each turn the pattern into
 * a count query and an existence test, then hand both to codeAfterCount. That function reads the
 * count, makes candidates through datedCandidate or a number format, and lets firstFree test them
 * in turn. A failed count or test ends the search with an empty text, so callers must check for
 * one before using the code. UpdateOrderCodeCounter stands apart and only changes TP_OrderCode.
 */
#include "mdlOrderCode.h"

#include "Clock.h"
#include "RunValues.h"
#include "SqlDialect.h"
#include "SysDataServices.h"
#include "VbRuntime.h"
#include "mdlDataBase.h"
#include "mdlDbConn.h"
#include "mdlFile.h"

#include <functional>

namespace
{
const QString kOwner = QStringLiteral("mdlSystem");

// Enough for any day's bills; a test that never finds a free code ends here.
constexpr int kMaxCandidates = 100000;

// The span of rows whose count starts the sequence; Table means no condition at all.
enum class Window { Day, Month, Year, Table };

// Pads but never cuts: 7 gives "07" and 123 gives "123", so a code grows longer once the sequence
// passes 99.
QString twoDigits(qint64 n) { return Vb::Format(QVariant(n), QStringLiteral("00")); }

// The date text as the code's date: empty means today.
bool parseDate(const QString &text, QDateTime &dt)
{
    if (text.isEmpty()) {
        dt = QDateTime(Clock::Now().date(), QTime(0, 0));
        return true;
    }
    // Callers must look at the result before using dt, since a text that is no date gives false
    // here.
    bool ok = false;
    dt = Vb::CDate(QVariant(text), &ok);
    return ok && dt.isValid();
}

// The candidate of the named day and month patterns (and "yyyy0000" when withYear); a null
// text for any other pattern.
QString datedCandidate(const QString &pattern, const QString &prefix, const QDate &d, const QString &op, qint64 seq,
                       bool withYear)
{
    const QString lower = pattern.toLower();
    // With prefix "CG", 5 March 2024, operator "07" and sequence 3 this gives "CG202403050703";
    // the "_yyyymmdd_" form below gives "CG_2024030507_03".
    if (pattern.isEmpty() || lower == QLatin1String("yyyymmdd"))
        return prefix + d.toString(QStringLiteral("yyyyMMdd")) + op + twoDigits(seq);
    if (lower == QLatin1String("_yyyymmdd_"))
        return prefix + QLatin1Char('_') + d.toString(QStringLiteral("yyyyMMdd")) + op + QLatin1Char('_')
               + twoDigits(seq);
    if (lower == QLatin1String("yymmdd"))
        return prefix + d.toString(QStringLiteral("yyMMdd")) + op + twoDigits(seq);
    // The year form carries no operator: "CG", 2024 and sequence 3 give "CG20240003". Operators
    // therefore share one run of numbers, and only the existence test keeps their codes apart.
    if (withYear && lower == QLatin1String("yyyy0000"))
        return prefix + d.toString(QStringLiteral("yyyy")) + Vb::Format(QVariant(seq), QStringLiteral("0000"));
    // Null, not merely empty: codeAfterCount tells an unknown pattern by isNull().
    return QString();
}

// Rows of table in the window, "Select Count(*) From <table> [Where …]"; -1 on failure.
qint64 countRows(const QString &proc, const QString &sql, DbAdo *db = nullptr)
{
    DbAdo *conn = db ? db : gDbAdo.get();
    if (!conn || !conn->IsOpen()) {
        WriteErrLog(kOwner, proc, QString(), QStringLiteral("没有数据库连接"));
        // -1 keeps a failure apart from a true count of 0, which would start the sequence at 1.
        return -1;
    }
    RecordsetPtr rs = conn->OpenRecordset(sql);
    if (!rs) {
        WriteErrLog(kOwner, proc, sql, conn->LastError());
        return -1;
    }
    return rs->Eof() ? 0 : Vb::CLng(rs->Value(0));
}

// Half-open span: a row stamped exactly at the end belongs to the next window, so neighbouring
// days, months or years never count it twice. The leading blank lets the text follow directly
// after "Where" or "And".
QString range(const QString &column, const QDateTime &from, const QDateTime &to)
{
    return QLatin1Char(' ') + column + QStringLiteral(">= ") + SqlDate(from) + QStringLiteral("  And ") + column
           + QStringLiteral("< ") + SqlDate(to);
}

// Steps the sequence on from count until exists() answers Absent; empty on failure.
QString firstFree(const QString &proc, qint64 count, const std::function<QString(qint64)> &candidate,
                  const std::function<ExistAnswer(const QString &)> &exists)
{
    // The count is only a starting point. With 4 rows counted the first try is 5; if 5 is stored
    // already, perhaps because an earlier bill was deleted, 6 is tried next.
    for (qint64 seq = count + 1; seq <= count + kMaxCandidates; ++seq) {
        const QString code = candidate(seq);
        switch (exists(code)) {
        case ExistAnswer::Absent:
            return code;
        case ExistAnswer::Exists:
            // Goes on with the for loop, to the next sequence number.
            continue;
        // An unanswered test must not count as free, or a code already in use could be handed out.
        case ExistAnswer::Failed:
            WriteErrLog(kOwner, proc, code, QStringLiteral("单据编号检查失败"));
            return QString();
        }
    }
    WriteErrLog(kOwner, proc, QString(), QStringLiteral("没有可用的单据编号"));
    return QString();
}
// Counts the rows of the window and steps on from there to the first free candidate.
QString codeAfterCount(const QString &proc, const QString &countSql, const QString &pattern, const QString &prefix,
                       const QDate &d, bool withYear, const QString &otherLead,
                       const std::function<ExistAnswer(const QString &)> &exists, DbAdo *db = nullptr)
{
    const qint64 count = countRows(proc, countSql, db);
    if (count < 0)
        return QString();
    const QString op = twoDigits(gRun().OperatorId);
    // Captures by reference, which holds because firstFree uses it only before this function
    // returns.
    const auto candidate = [&](qint64 seq) -> QString {
        const QString code = datedCandidate(pattern, prefix, d, op, seq, withYear);
        // With pattern "0000" and sequence 12, GetOrderCode for operator 7 gives "070012", while
        // GetOrderCodeEx with prefix "CG" gives "CG0012".
        return !code.isNull() ? code : otherLead + Vb::Format(QVariant(seq), pattern);
    };
    return firstFree(proc, count, candidate, exists);
}
}  // namespace

QString GetOrderCode(int orderType, const QString &prefix, const QString &pattern, const QString &date, DbAdo *db)
{
    const QString proc = QStringLiteral("GetOrderCode");
    QString text = date;
    // Drops a lead such as a label before the date: "日期2024-03-05" has its first digit at position
    // 2 and becomes "2024-03-05". A text of at most five characters without a digit becomes empty,
    // which parseDate takes as today.
    if (!text.isEmpty() && !text.at(0).isDigit()) {
        int pos = 5;  // 0-based: the sixth character when none of the first five is a digit
        for (int i = 0; i < 5 && i < text.size(); ++i) {
            if (text.at(i).isDigit()) {
                pos = i;
                break;
            }
        }
        text = text.mid(pos);
    }
    QDateTime dt;
    if (!parseDate(text, dt)) {
        WriteErrLog(kOwner, proc, date, QStringLiteral("日期无效"));
        return QString();
    }
    // The name goes into the SQL unquoted, so it is checked first; an empty result covers a type
    // without a table as well as a refused name.
    const QString table = SqlCheckedName(OrderTableOf(orderType));
    if (table.isEmpty()) {
        WriteErrLog(kOwner, proc, QString::number(orderType), QStringLiteral("单据类型没有单据表"));
        return QString();
    }

    const QString lower = pattern.toLower();
    Window window = Window::Table;
    if (pattern.isEmpty() || lower == QLatin1String("yyyymmdd") || lower == QLatin1String("_yyyymmdd_"))
        window = Window::Day;
    else if (lower == QLatin1String("yymmdd"))
        window = Window::Month;
    else if (lower == QLatin1String("yyyy0000"))
        window = Window::Year;

    QString sql = QStringLiteral("Select Count(*) From ") + table;
    // Ends in "And", so it must be followed by a range; the Table window leaves it out and counts
    // the rows of all bill types in the table.
    const QString typeCond = QStringLiteral(" Where OrderType =") + QString::number(orderType) + QStringLiteral(" And");
    // The first of the month at midnight; adding one month gives the open end, also from December
    // into January.
    const QDateTime monthStart(QDate(dt.date().year(), dt.date().month(), 1), QTime(0, 0));
    const QDateTime yearStart(QDate(dt.date().year(), 1, 1), QTime(0, 0));
    switch (window) {
    case Window::Day:
        sql += typeCond + range(QStringLiteral("BillDate"), dt, dt.addDays(1));
        break;
    case Window::Month:
        sql += typeCond + range(QStringLiteral("BillDate"), monthStart, monthStart.addMonths(1));
        break;
    case Window::Year:
        sql += typeCond + range(QStringLiteral("BillDate"), yearStart, yearStart.addYears(1));
        break;
    case Window::Table:
        break;
    }
    // Other patterns: the operator and the formatted sequence, without the prefix.
    // On a connection of its own (a save's transaction) the test asks that connection, so
    // that it sees the codes its own transaction stored.
    const auto existsOn = [db, table, proc](const QString &code) {
        if (!db)
            return ExistAnswer::Failed;
        // Looks for the code in the whole table without the OrderType condition, so a code held by
        // another bill type there also counts as used.
        RecordsetPtr rs = db->OpenRecordsetParams(
            QStringLiteral("Select Count(*) From ") + table + QStringLiteral(" Where Code = ?"), {code});
        if (!rs) {
            WriteErrLog(kOwner, proc, code, db->LastError());
            return ExistAnswer::Failed;
        }
        return !rs->Eof() && Vb::CLng(rs->Value(0)) > 0 ? ExistAnswer::Exists : ExistAnswer::Absent;
    };
    return codeAfterCount(
        proc, sql, pattern, prefix, dt.date(), true, twoDigits(gRun().OperatorId),
        [orderType, db, &existsOn](const QString &code) { return db ? existsOn(code) : OrderExists(orderType, code); },
        db);
}

QString GetOrderCodeEx(const QString &table, const QString &codeColumn, const QString &prefix,
                       const QString &pattern, const QString &date, const QString &dateColumn)
{
    const QString proc = QStringLiteral("GetOrderCodeEx");
    const QString tbl = SqlCheckedName(table);
    const QString codeCol = SqlCheckedName(codeColumn);
    const QString lower = pattern.toLower();
    // Here "yymmdd" counts the single day, unlike the month in GetOrderCode.
    const bool byDay = pattern.isEmpty() || lower == QLatin1String("yyyymmdd") || lower == QLatin1String("yymmdd")
                       || lower == QLatin1String("_yyyymmdd_");
    // Without a day window no date column is needed. The fixed text only gets past the empty check
    // below and never enters the SQL.
    const QString dateCol = byDay ? SqlCheckedName(dateColumn) : QStringLiteral("x");
    if (tbl.isEmpty() || codeCol.isEmpty() || dateCol.isEmpty()) {
        WriteErrLog(kOwner, proc, table + QLatin1Char('.') + codeColumn + QLatin1Char('/') + dateColumn,
                    QStringLiteral("表名或字段名无效"));
        return QString();
    }
    QDateTime dt;
    if (!parseDate(date, dt)) {
        WriteErrLog(kOwner, proc, date, QStringLiteral("日期无效"));
        return QString();
    }
    QString sql = QStringLiteral("Select Count(*) From ") + tbl;
    if (byDay)
        sql += QStringLiteral(" Where") + range(dateCol, dt, dt.addDays(1));
    else
        sql += QLatin1Char(' ');
    // Other patterns (also "yyyy0000"): the prefix and the formatted sequence.
    return codeAfterCount(proc, sql, pattern, prefix, dt.date(), false, prefix, [&](const QString &code) {
        bool ok = false;
        // IsExistRs answers with a plain bool, so ok is needed to tell a failed query from an
        // absent code.
        const bool exists = IsExistRs(tbl, code, codeCol, &ok);
        return !ok ? ExistAnswer::Failed : exists ? ExistAnswer::Exists : ExistAnswer::Absent;
    });
}

bool UpdateOrderCodeCounter(int orderType, int direction)
{
    if (!gDbAdo || !gDbAdo->IsOpen()) {
        WriteErrLog(kOwner, QStringLiteral("UpdateOrderCodeCounter"), QString(), QStringLiteral("没有数据库连接"));
        return false;
    }
    // OrderNumber>0 stops the counter from going below zero: lowering 1 gives 0, and from then on
    // neither direction changes that row.
    const QString sql = direction == 1
                            ? QStringLiteral("Update TP_OrderCode Set OrderNumber = OrderNumber+1 Where OrderNumber>0 And  OrderType =")
                            : QStringLiteral("Update TP_OrderCode Set OrderNumber = OrderNumber-1  Where OrderNumber>0 And  OrderType =");
    if (gDbAdo->ExecuteSql(sql + QString::number(orderType)))
        return true;
    WriteErrLog(kOwner, QStringLiteral("UpdateOrderCodeCounter"), QString::number(orderType), gDbAdo->LastError());
    return false;
}
