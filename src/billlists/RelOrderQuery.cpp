/*
 * Finds the bills from which a bill of the target type can be drawn, and then the open lines of
 * one of them. Init or InitRel comes first and sets the target type, which ruleOf turns into a
 * source table, a condition and the source type to record. BuildCondition makes the user's filter
 * as text starting with " And ", and BuildList appends it to its own Where. BuildList also keeps
 * the detail table in the object, and BuildLines reads it from there, so the list is normally
 * built before the lines.
 */
#include "RelOrderQuery.h"

#include "NumberInput.h"
#include "RunValues.h"
#include "SqlDialect.h"

#include <QDateTime>
#include <QStringList>

namespace
{
// Returns false in every case, so a check can set its text and leave in one statement; message may
// be null.
bool refuse(QString *message, const QString &text)
{
    if (message)
        *message = text;
    return false;
}

// The party and type condition of a target type and the source type it records.
struct SourceRule
{
    QString table;
    // Held without a leading "And", which BuildList adds; empty when the target type sets no
    // condition.
    QString condition;
    // One value for each question mark in condition, in the same order.
    QVariantList params;
    // Stays 0 where the rule names no source type, as for a free table.
    int recorded = 0;
};

// {31, 36} gives "(OrderType = 31 Or OrderType = 36)". The brackets are needed because the text is
// joined to other conditions with And, which binds tighter than Or.
QString types(std::initializer_list<int> list)
{
    QStringList parts;
    for (int t : list)
        parts << QStringLiteral("OrderType = ") + QString::number(t);
    return QLatin1Char('(') + parts.join(QStringLiteral(" Or ")) + QLatin1Char(')');
}

// Expects a fresh r, since the branches set only what they need and leave the rest at its
// defaults. Returns false for a target type that has no source.
bool ruleOf(const RelOrderQuery &q, SourceRule &r)
{
    const QString order = QStringLiteral("JXC_Order"), stock = QStringLiteral("JXC_IOCK");
    // Binds exactly one value, so typeCond must not bring question marks of its own.
    const auto party = [&r](const char *column, const QString &value, const QString &typeCond) {
        r.condition = QLatin1String(column) + QStringLiteral(" = ? And ") + typeCond;
        r.params = {value};
    };
    // Only targets 1, 31, 51 and 4702 look at the requested type; elsewhere it has no effect.
    const int req = q.requestedType;
    switch (q.targetType) {
    case 1:
        r.table = order;
        // The two requested types are listed for all parties; any other request falls back to type
        // 5 of the given vender.
        if (req == 2 || req == 4) {
            r.condition = types({req});
            r.recorded = req;
        } else {
            party("Vender", q.vender, types({5}));
            r.recorded = 5;
        }
        return true;
    case 2:
    case 48:
        r.table = order;
        party("Customer", q.customer, types({3}));
        r.recorded = 3;
        return true;
    case 4:
    case 5:
    case 7:
        r.table = order;
        r.condition = types({7});
        r.recorded = 7;
        return true;
    case 31:
        r.table = order;
        if (req == 4) {
            r.condition = types({4});
            r.recorded = 4;
        } else {
            party("Vender", q.vender, types({1}));
            r.recorded = 1;
        }
        return true;
    case 33:
        r.table = stock;
        // Two types are listed but a single one is recorded: bills of 31 and 36 both count as 31.
        // Targets 42 and 81 do the same with 41.
        party("Vender", q.vender, types({31, 36}));
        r.recorded = 31;
        return true;
    case 41:
        r.table = order;
        party("Customer", q.customer, types({2}));
        r.recorded = 2;
        return true;
    case 42:
        r.table = stock;
        party("Customer", q.customer, types({41, 44}));
        r.recorded = 41;
        return true;
    case 45:
        r.table = stock;
        party("Customer", q.customer, types({43}));
        r.recorded = 43;
        return true;
    case 51:
        r.table = order;
        // Any request other than 6 ends in 7.
        r.recorded = req == 6 ? 6 : 7;
        r.condition = types({r.recorded});
        return true;
    case 71:
        r.table = stock;
        party("Vender", q.vender, types({31}));
        r.recorded = 31;
        return true;
    case 81:
        r.table = stock;
        party("Customer", q.customer, types({41, 45}));
        r.recorded = 41;
        return true;
    case 4702:
        // No condition is set here, because BuildList writes a full Where of its own for each of
        // these two tables.
        r.table = req == 4701 ? QStringLiteral("SC_JHD") : QStringLiteral("JXC_OrderCJB");
        r.recorded = 4701;
        return true;
    case 4703:
    case 4704:
        r.table = q.targetType == 4703 ? QStringLiteral("SC_YSD") : QStringLiteral("SC_JGD");
        r.condition = QStringLiteral("SCCJ = ?");
        r.params = {q.customer};
        r.recorded = q.targetType == 4703 ? 0 : 4702;
        return true;
    case -1:
        // The caller's table comes without a condition or a recorded type, and its name is still
        // unchecked; BuildList checks it.
        r.table = q.freeTable;
        return true;
    default:
        return false;
    }
}
}  // namespace

// Leaves requestedType as it is, so a caller that wants another source than the default sets it
// separately.
void RelOrderQuery::Init(const QString &sVender, const QString &sCustomer, int lngOrderType)
{
    vender = sVender;
    customer = sCustomer;
    targetType = lngOrderType;
    dateField = QStringLiteral("BillDate");
}

void RelOrderQuery::InitRel(const QString &strTableRel, const QString &strDateCode)
{
    // Target -1 is what makes ruleOf take freeTable; vender and customer are not used by that rule
    // and keep their values.
    targetType = -1;
    requestedType = -1;
    freeTable = strTableRel;
    dateField = strDateCode;
}

QString RelOrderQuery::SourceTable() const
{
    SourceRule r;
    // An unknown target type gives an empty name, and SourceGridType then answers
    // kRelOrderGridOther.
    return ruleOf(*this, r) ? r.table : QString();
}

int RelOrderQuery::SourceGridType(int gridType, bool hasLayout) const
{
    // The caller's grid counts only if it has a layout: type 12 without one, on JXC_IOCK, gives
    // kRelOrderGridStock.
    if (gridType > 0 && hasLayout)
        return gridType;
    const QString table = SourceTable();
    if (table.compare(QLatin1String("JXC_Order"), Qt::CaseInsensitive) == 0
        || table.compare(QLatin1String("JXC_OrderCJB"), Qt::CaseInsensitive) == 0)
        return kRelOrderGridOrders;
    if (table.compare(QLatin1String("JXC_IOCK"), Qt::CaseInsensitive) == 0)
        return kRelOrderGridStock;
    return kRelOrderGridOther;
}

bool RelOrderQuery::BuildCondition(const RelOrderFilter &f, RelOrderCondition &out, QString *message) const
{
    out = RelOrderCondition();
    // Without a date field the condition stays empty and the call succeeds; the field filters are
    // then not applied either.
    if (dateField.trimmed().isEmpty())
        return true;
    const QString dates = SqlCheckedName(dateField.trimmed());
    if (dates.isEmpty())
        return refuse(message, QStringLiteral("日期字段名无效：") + dateField);
    if (!f.start.isValid() || !f.end.isValid() || f.end < f.start)
        return refuse(message, QStringLiteral("查询日期范围无效，结束日期不能早于开始日期！"));
    // Starts with " And " because BuildList appends it to a Where that already holds a condition.
    QString sql = QStringLiteral(" And ") + dates + QStringLiteral(">=? And ") + dates + QStringLiteral("<?");
    // The end is the midnight after the last day: 1 to 3 May runs from 1 May 00:00 up to, but not
    // including, 4 May 00:00.
    QVariantList p{QDateTime(f.start, QTime(0, 0)), QDateTime(f.end.addDays(1), QTime(0, 0))};

    for (const RelOrderFieldFilter &ff : f.fields) {
        const QString x = ff.text;
        // An empty text, the entry "所有" and columns of type 11 mean no restriction, so they are
        // passed over before their names are checked.
        if (x.isEmpty() || x == QStringLiteral("所有") || ff.dataType == 11)
            continue;
        const QString column = SqlCheckedName(ff.key);
        if (column.isEmpty())
            return refuse(message, QStringLiteral("过滤字段名无效：") + ff.key);
        const QString name = ff.caption.isEmpty() ? ff.key : ff.caption;
        const QString key = ff.key.toLower();
        // groupid is compared as a number whatever data type its column reports.
        if (ff.dataType == 3 || ff.dataType == 5 || key == QLatin1String("groupid")) {
            // A numeric column compares with its chosen entry's value, or with a typed number.
            std::optional<double> v;
            // The chosen entry goes first; if its data is not a number, v stays empty and the
            // visible text is tried instead. Only when both fail is the query refused.
            if (ff.hasData) {
                bool ok = false;
                const double d = ff.data.toDouble(&ok);
                if (ok)
                    v = d;
            }
            QString why;
            if (!v)
                v = TakeNumberInput(x, name, &why);
            if (!v)
                return refuse(message, why);
            sql += QStringLiteral(" And ") + column + QStringLiteral("=?");
            p << *v;
        } else if (key == QLatin1String("barcode") && f.barcodeRange) {
            // The entered code is looked for inside a row's range, so it is bound twice: "A150"
            // finds a row running from "A100" to "A199".
            sql += QStringLiteral(" And CusText1<=? And CusText2>=?");
            p << x << x;
        } else if (key == QLatin1String("outdepartment")) {
            QString dept = x;
            // A user tied to a department gets that department whatever else was typed, even a
            // part of its name. The query is still built, and the notice tells the caller that the
            // filter was replaced.
            if (!f.ownDepartment.isEmpty() && x != f.ownDepartment) {
                dept = f.ownDepartment;
                out.notice = QStringLiteral("用户") + gUserName
                             + QStringLiteral("没有对该操作的权限，只能查看自己部门的操作情况！\n\n"
                                              "您也可以 单击 【文件】再选择【用户设置】或者【操作员管理】进行操作授权！");
            }
            sql += QStringLiteral(" And ") + column + SqlLikeContains();
            p << SqlLikeContainsArg(dept);
        } else if (x.contains(QLatin1Char(';'))) {
            // "red;blue" gives two Like tests joined with Or and two values, whether or not fuzzy
            // is set. The brackets keep the Or from undoing the conditions around it.
            QStringList alternatives;
            for (const QString &piece : x.split(QLatin1Char(';'))) {
                alternatives << column + SqlLikeContains();
                p << SqlLikeContainsArg(piece);
            }
            sql += QStringLiteral(" And (") + alternatives.join(QStringLiteral(" Or ")) + QLatin1Char(')');
        } else if (f.fuzzy) {
            sql += QStringLiteral(" And ") + column + SqlLikeContains();
            p << SqlLikeContainsArg(x);
        } else {
            sql += QStringLiteral(" And ") + column + QStringLiteral("=?");
            p << x;
        }
    }
    // Text and values are handed over only here, so a refusal halfway leaves no partial condition
    // in out.
    out.text = sql;
    out.params = p;
    return true;
}

bool RelOrderQuery::BuildList(const RelOrderCondition &cond, const QString &billMan, bool auditedOnly,
                              RelOrderList &out, QString *message)
{
    out = RelOrderList();
    SourceRule r;
    if (!ruleOf(*this, r))
        return refuse(message, QStringLiteral("该类型订单无相关订单信息"));
    const QString table = SqlCheckedName(r.table);
    if (table.isEmpty())
        return refuse(message, QStringLiteral("单据表名无效：") + r.table);
    // Case is ignored since a free table's name comes from the caller; one that names a table
    // known here gets that table's own conditions too.
    const auto is = [&table](const char *name) { return table.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };
    const QString party = r.condition.isEmpty() ? QString() : QStringLiteral(" And ") + r.condition;
    QString sql;
    QString detail;
    if (is("JXC_Order")) {
        sql = QStringLiteral("Select * From JXC_Order Where FlagF=0 And FlagE>-1") + party;
        detail = QStringLiteral("JXC_OrderCJB");
    } else if (is("JXC_IOCK")) {
        sql = QStringLiteral("Select *, (TotalPrice-YSFMoney-YTMoney) As WSFMoney From JXC_IOCK Where ");
        // Targets 33 and 42 also list bills with nothing left open. For the others a bill of 100
        // with 60 and 40 taken off comes to 0 and is left out.
        if (targetType != 33 && targetType != 42)
            sql += QStringLiteral("(TotalPrice-YSFMoney-YTMoney)>0 And ");
        sql += QStringLiteral("FlagF=0 And FlagE>-1") + party;
        detail = QStringLiteral("JXC_IOCKCJB");
    } else if (is("SC_JHD")) {
        sql = QStringLiteral("Select *, (JHAmount-YXDAmount) As BCAmount From SC_JHD Where (JHAmount-YXDAmount)>0 And FlagE=0")
              + party;
    } else if (is("SC_YSD")) {
        sql = QStringLiteral("Select Y.*, D.* From SC_YSD As Y Inner Join SC_YSDetail As D On Y.Code = D.BillCode"
                             " Where Y.FlagF=0")
              + party;
    } else if (is("SC_JGD")) {
        sql = QStringLiteral("Select * From SC_JGD Where FlagF=0") + party;
    } else if (is("JXC_OrderCJB")) {
        // The open lines of sales orders.
        sql = QStringLiteral("Select C.*, M.OrderType, M.Code, M.OrderCaption, M.BillDate, M.Customer, M.CustomerCode,"
                             " C.Amount-C.AmountExec As BCAmount From JXC_OrderCJB As C Inner Join JXC_Order As M"
                             " On C.BillCode=M.Code Where M.OrderType = 2 And M.FlagE>-1 And (C.Amount-C.AmountExec)>0")
              + party;
    } else {
        // "1=1" gives the Where a first condition, so that everything added afterwards can start
        // with " And ".
        sql = QStringLiteral("Select * From ") + table + QStringLiteral(" Where 1=1") + party;
    }
    // The values follow the marks in the text: the rule's first, then the filter's, then the
    // maker's.
    QVariantList params = r.params;
    sql += cond.text;
    params += cond.params;
    // A free table is not asked for CheckFlag, a column it need not have.
    if (auditedOnly && targetType != -1)
        sql += QStringLiteral(" And CheckFlag>0");
    // The maker is applied only to tables whose name starts with JXC; for the others billMan is
    // ignored.
    if (table.startsWith(QLatin1String("JXC"), Qt::CaseInsensitive) && !billMan.isEmpty()) {
        sql += QStringLiteral(" And BillMan=?");
        params << billMan;
    }
    // Tables without a detail table of their own leave both members as they were, so values set
    // beforehand stay in force.
    if (!detail.isEmpty()) {
        detailTable = detail;
        linesGridType = kRelOrderGridLines;
    }
    // The object's sourceType changes only when there is a grid for the lines; out.recordedType is
    // filled in either case.
    if (linesGridType > 0)
        sourceType = r.recorded;
    out.sql = sql;
    out.params = params;
    out.table = table;
    out.detailTable = detailTable;
    out.recordedType = r.recorded;
    return true;
}

bool RelOrderQuery::BuildLines(const QString &code, QString &sql, QVariantList &params) const
{
    // BuildList or the caller must have set detailTable; a name that fails the check returns false
    // and leaves sql and params untouched.
    const QString table = SqlCheckedName(detailTable);
    if (table.isEmpty())
        return false;
    // Only lines with something left are read: 10 ordered and 4 done gives 6, while 10 and 10 is
    // dropped. The test for null is needed because "EditFlag>-1" alone would lose lines whose flag
    // was never set.
    sql = QStringLiteral("Select *, Amount-AmountExec As UnAmountExec From ") + table
          + QStringLiteral(" Where BillCode=? And Amount-AmountExec>0 And (EditFlag Is Null Or EditFlag>-1) Order By OrderNo, ID");
    params = {code};
    return true;
}
