/*
 * Turns the finder's filter into one select with bound values, and reads and stores which bill
 * types are hidden. The select grows clause by clause, and each question mark is added together
 * with its value, so the order of the clauses is the order of the parameters. Table and column
 * names cannot be bound; they pass SqlCheckedName instead, and an empty result refuses the whole
 * query. The hidden flags are handled apart from this, on the configuration connection the caller
 * passes in.
 */
#include "FindOrderQuery.h"
#include "DbAdo.h"
#include "VbRuntime.h"

#include "NumberInput.h"
#include "SqlDialect.h"

#include <QDateTime>
#include <QStringList>

namespace
{
// Returns false in every case, so a caller can set the message and leave in one statement; message
// may be null.
bool refuse(QString *message, const QString &text)
{
    if (message)
        *message = text;
    return false;
}
}

bool IsNumericFilterField(const QString &field)
{
    // The lookup lowers the field name first, so an entry here must be written in lower case to be
    // found at all.
    static const QStringList numeric{QStringLiteral("fktpe"),        QStringLiteral("sktpe"), QStringLiteral("fktype"), QStringLiteral("sktype"),
                                     QStringLiteral("tktype"),       QStringLiteral("sfktimelimit"),
                                     QStringLiteral("agio"),         QStringLiteral("cess"),
                                     QStringLiteral("inouttype"),    QStringLiteral("invoicetype"),
                                     QStringLiteral("zzcxtype")};
    return numeric.contains(field.toLower());
}

bool BuildFindOrderSql(const FindOrderFilter &f, FindOrderSql &out, QString *message)
{
    // Cleared before the first check, so a refused call leaves an empty query and not the one of
    // an earlier call.
    out = FindOrderSql();
    const QString table = SqlCheckedName(f.table);
    if (table.isEmpty())
        return refuse(message, QStringLiteral("单据表名无效：") + f.table);
    if (!f.start.isValid() || !f.end.isValid() || f.end < f.start)
        return refuse(message, QStringLiteral("查询日期范围无效，结束日期不能早于开始日期！"));
    const QDateTime from(f.start, QTime(0, 0));
    // The day after the end is the open limit: a search from 5 March to 5 March runs from 5 March
    // 00:00 up to 6 March 00:00.
    const QDateTime until(f.end.addDays(1), QTime(0, 0));

    QStringList columns;
    for (const QString &c : f.columns) {
        const QString checked = SqlCheckedName(c);
        if (checked.isEmpty())
            return refuse(message, QStringLiteral("字段名无效：") + c);
        columns << checked;
    }
    QString sql = QStringLiteral("Select ") + (columns.isEmpty() ? QStringLiteral("*") : columns.join(QStringLiteral(", ")))
                  + QStringLiteral(" From ") + table + QStringLiteral(" Where ");
    QVariantList p;
    // This mode returns early: of the filter only the table, the columns and the period count, and
    // the type, maker, code and field filters are not applied.
    if (f.auditMode) {
        sql += QStringLiteral("BillDate>=? And BillDate<? Order By BillDate Desc");
        out.sql = sql;
        out.params = {from, until};
        return true;
    }
    sql += QStringLiteral("OrderType=? And BillDate>=? And BillDate<?");
    p << f.orderType << from << until;

    // Any value other than 1 or 2 adds no condition.
    if (f.auditIndex == 1)
        sql += QStringLiteral(" And CheckFlag>0");
    else if (f.auditIndex == 2)
        sql += QStringLiteral(" And CheckFlag=0");
    if (!f.maker.isEmpty() && f.maker != QStringLiteral("所有")) {
        sql += QStringLiteral(" And BillMan=?");
        p << f.maker;
    }
    const QString code = f.code.trimmed();
    if (!code.isEmpty()) {
        sql += QStringLiteral(" And Code=?");
        p << code;
    }
    // With a total of 100, amounts of 60 and 30 leave 10 and the bill is listed; 60 and 40 leave 0
    // and it is not.
    if (f.unpaidOnly && table.compare(QStringLiteral("JXC_IOCK"), Qt::CaseInsensitive) == 0)
        sql += QStringLiteral(" And (TotalPrice-YSFMoney-YTMoney)>0");
    sql += f.voided ? QStringLiteral(" And FlagE=-1") : QStringLiteral(" And FlagE>-1");

    for (const FindOrderFieldFilter &ff : f.fields) {
        // Date pickers add nothing here, as the period above already covers the dates.
        if (ff.kind != FindOrderFieldFilter::TextBox && ff.kind != FindOrderFieldFilter::ComboBox)
            continue;
        if (ff.text.isEmpty())
            continue;
        const QString column = SqlCheckedName(ff.field);
        if (column.isEmpty())
            return refuse(message, QStringLiteral("过滤字段名无效：") + ff.field);
        const QString name = ff.caption.isEmpty() ? ff.field : ff.caption;
        if (IsNumericFilterField(ff.field)) {
            // The selected entry's data is compared, not its visible text. A combo box without a
            // selected entry meets neither numeric case and goes on to the text match at the end
            // of the loop.
            if (ff.kind == FindOrderFieldFilter::ComboBox && ff.hasData) {
                bool ok = false;
                const double v = ff.data.toDouble(&ok);
                if (!ok)
                    return refuse(message, QStringLiteral("【") + name + QStringLiteral("】的选项无效！"));
                sql += QStringLiteral(" And ") + column + QStringLiteral("=?");
                p << v;
                continue;
            }
            if (ff.kind == FindOrderFieldFilter::TextBox) {
                QString why;
                const std::optional<double> v = TakeNumberInput(ff.text, name, &why);
                if (!v)
                    return refuse(message, why);
                sql += QStringLiteral(" And ") + column + QStringLiteral("=?");
                p << *v;
                continue;
            }
        }
        // SqlLikeContains gives the operator with its mark and SqlLikeContainsArg the value that
        // fits it, so the two must be used as a pair.
        sql += QStringLiteral(" And ") + column + SqlLikeContains();
        p << SqlLikeContainsArg(ff.text);
    }
    if (f.ordered)
        sql += QStringLiteral(" Order By CustomerCode, Customer, Vender, BillDate");
    out.sql = sql;
    out.params = p;
    return true;
}

bool LoadHiddenOrderTypes(DbAdo &config, QList<HiddenOrderType> &types)
{
    // Emptied before the read, so the list is empty, not stale, when the query fails.
    types.clear();
    RecordsetPtr rs = config.OpenRecordset(QStringLiteral("Select ID, Name, IsHide From OrderList Order By SoftID, ID"));
    if (!rs)
        return false;
    for (; !rs->Eof(); rs->MoveNext()) {
        HiddenOrderType t;
        t.id = Vb::CInt(rs->Value(QStringLiteral("ID")));
        t.name = Vb::CStr(rs->Value(QStringLiteral("Name")));
        // The flag may come as a number or as a word: 1 and -1 count through Val, while "True" has
        // no leading digits, gives 0 there and needs the text comparison.
        t.hidden = Vb::Val(Vb::CStr(rs->Value(QStringLiteral("IsHide")))) != 0
                   || Vb::CStr(rs->Value(QStringLiteral("IsHide"))).compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
        types << t;
    }
    return true;
}

bool SaveHiddenOrderTypes(DbAdo &config, const QList<HiddenOrderType> &types, QString *why)
{
    if (!config.BeginTrans()) {
        if (why)
            *why = config.LastError();
        return false;
    }
    for (const HiddenOrderType &t : types) {
        if (!config.ExecuteSqlParams(QStringLiteral("Update OrderList Set IsHide=? Where ID=?"), {t.hidden ? 1 : 0, t.id})) {
            // The error is read before the rollback, since a further call on the connection could
            // replace it.
            if (why)
                *why = config.LastError();
            config.RollbackTrans();
            return false;
        }
    }
    if (!config.CommitTrans()) {
        if (why)
            *why = config.LastError();
        return false;
    }
    return true;
}
