#include "mdlRptGoods.h"

#include "DbAdo.h"
#include "FlexGrid.h"
#include "MainWindowService.h"
#include "MsgService.h"
#include "NumberInput.h"
#include "mdlGridLoad.h"
#include "mdlGridTotal.h"
#include "mdlRptFrame.h"

namespace
{
const QString kGoodsCaption = QStringLiteral("正在进行商品计算分析");

// Ends a routine: hides the progress display and, after a failure, writes the log line.
void finish(const QString &routine, bool ok, const QString &sql, const QString &error)
{
    if (!ok)
        RptLogError(routine, sql, error);
    Progress::Off();
}

QDateTime dayStart(const QDate &d)
{
    return QDateTime(d, QTime(0, 0));
}

QString dateText(const QDate &d)
{
    return RptDateText(dayStart(d));
}

// The bill dates of one calendar year, as a range an index on the date serves.
QString yearClause(int year)
{
    return RptPeriodClause(QStringLiteral("BillDate"), dayStart(QDate(year, 1, 1)),
                           dayStart(QDate(year + 1, 1, 1)));
}

// "1" or "-1": the factor that makes the chosen side's movements come out positive.
QString directionText(int direction)
{
    return direction == 1 ? QStringLiteral("1") : QStringLiteral("-1");
}

QString sideView(int direction)
{
    return direction == 1 ? QStringLiteral("v_cjStock") : QStringLiteral("v_cjSale");
}

// Null-safe equality of every key column of two aliases: a goods without model or colour
// still meets its own lines.
QString keyJoinNullSafe(const QStringList &keys, const QString &left, const QString &right)
{
    QStringList parts;
    for (const QString &c : keys)
        parts << QStringLiteral("Coalesce(%1.%3, '') = Coalesce(%2.%3, '')").arg(left, right, c);
    return parts.join(QStringLiteral(" And "));
}

// The column names of a table or view, read from a query that returns no rows.
QStringList columnsOf(DbAdo &db, const QString &name)
{
    QStringList out;
    RecordsetPtr rs =
        db.OpenRecordset(QStringLiteral("Select * From ") + name + QStringLiteral(" Where 1=-1"));
    for (int i = 0; rs && i < rs->FieldCount(); ++i)
        out << rs->FieldName(i);
    return out;
}

} // namespace

int RptYearOf(const QString &yearText)
{
    QString message;
    const auto year = TakeWholeNumberInput(yearText, QStringLiteral("年份"), &message, 1900, 9998);
    if (!year) {
        MsgBox(message, MsgService::OKOnly, MsgService::Exclamation);
        return 0;
    }
    return int(*year);
}

// ---- stock detail ledger ----

QString GetOptFieldList(const QStringList &targetColumns, const QStringList &sourceColumns)
{
    static const QStringList optional = {
        QStringLiteral("pihao"),    QStringLiteral("fcode"),        QStringLiteral("poscode"),
        QStringLiteral("custext4"), QStringLiteral("custext5"),     QStringLiteral("memos"),
        QStringLiteral("remark"),   QStringLiteral("indepartment"), QStringLiteral("outdepartment")};
    QString out;
    for (const QString &c : sourceColumns) {
        if (!optional.contains(c.toLower()))
            continue;
        if (targetColumns.contains(c, Qt::CaseInsensitive))
            out += QLatin1Char(',') + c;
    }
    return out;
}

void AnlyCJBMX(bool byWarehouse, RptArgs &a)
{
    const QString routine = QStringLiteral("AnlyCJBMX");
    Progress::On(QStringLiteral("正在进行商品库存明细统计"));
    DbAdo &db = a.Db();
    const QStringList keys = RptKeyColumnList(a.keyColumns);
    const bool colour = keys.contains(QStringLiteral("Color"), Qt::CaseInsensitive);
    // The group: the warehouse (per-warehouse ledger) and every key column.
    QStringList group = keys;
    if (byWarehouse)
        group.prepend(QStringLiteral("CKName"));
    const QString groupCols = group.join(QLatin1Char(','));
    const QString cond = RptNormalizeCondition(a.condition);
    const QString S = RptDateText(a.periodStart);
    const QString E = RptDateText(a.periodEnd);
    const QString upToEnd = QStringLiteral(" Where BillDate < ") + E + cond;
    auto before = [&](const QString &expr, const QString &otherwise) {
        return QStringLiteral("Sum(Case When BillDate < %1 Then %2%3 End)").arg(S, expr, otherwise);
    };

    RptRunWorkTable(
        a, routine, QStringLiteral("Anly_CJMX"),
        [&](const QString &t, QString &sql, QString &error) {
            // Opening lines: what each group held before the period (custom values empty when
            // nothing was there).
            sql = QStringLiteral("Insert Into ") + t + QStringLiteral(" (RowKind,") + groupCols +
                  QStringLiteral(",OrderCaption,BillDate,Amount,SumP,CusVal1,CusVal2,CusVal3) Select 0,") +
                  groupCols + QStringLiteral(",'期初',") + S + QLatin1Char(',') +
                  before(QStringLiteral("Amount*IOType"), QStringLiteral(" Else 0")) + QLatin1Char(',') +
                  before(QStringLiteral("Amount*CostPrice*IOType"), QStringLiteral(" Else 0")) +
                  QLatin1Char(',') + before(QStringLiteral("Amount*CusVal1*IOType"), QString()) +
                  QLatin1Char(',') + before(QStringLiteral("Amount*CusVal2*IOType"), QString()) +
                  QLatin1Char(',') + before(QStringLiteral("Amount*CusVal3*IOType"), QString()) +
                  QStringLiteral(" From v_cjkcYL") + upToEnd + QStringLiteral(" Group By ") + groupCols;
            if (!RptExec(db, sql, &error))
                return false;
            // Closing lines: the holdings at the period end and their average cost.
            sql = QStringLiteral("Insert Into ") + t + QStringLiteral(" (RowKind,") + groupCols +
                  QStringLiteral(
                      ",OrderCaption,BillDate,Amount,SumP,CostPrice,CusVal1,CusVal2,CusVal3) Select 2,") +
                  groupCols + QStringLiteral(",'期末',") + E +
                  QStringLiteral(
                      ",Sum(Amount*IOType),Sum(Amount*CostPrice*IOType),"
                      "Case When Sum(Amount*IOType) <> 0 Then "
                      "Sum(Amount*CostPrice*IOType)/Sum(Amount*IOType) End,"
                      "Sum(Amount*CusVal1*IOType),Sum(Amount*CusVal2*IOType),Sum(Amount*CusVal3*IOType)") +
                  QStringLiteral(" From v_cjkcYL") + upToEnd + QStringLiteral(" Group By ") + groupCols;
            if (!RptExec(db, sql, &error))
                return false;
            // Movement lines of the period, each with its own signed quantity and value.
            QStringList lineCols = keys;
            if (!colour)
                lineCols << QStringLiteral("Color") << QStringLiteral("SizeEx");
            const QString L = lineCols.join(QLatin1Char(',')) +
                              GetOptFieldList(columnsOf(db, t), columnsOf(db, QStringLiteral("v_cjkcYL")));
            sql =
                QStringLiteral("Insert Into ") + t +
                QStringLiteral(" (RowKind,Customer,BillCode,OrderType,OrderCaption,BillDate,CKName,") + L +
                QStringLiteral(
                    ",Amount,CusVal1,CusVal2,CusVal3,CusText1,CusText2,CusText3,CostPrice,Price,SumP)"
                    " Select 1,Customer,BillCode,OrderType,OrderCaption,BillDate,CKName,") +
                L +
                QStringLiteral(
                    ",Amount*IOType,CusVal1*IOType,CusVal2*IOType,CusVal3*IOType,CusText1,CusText2,CusText3,"
                    "CostPrice,Price,Amount*CostPrice From v_cjkcYL Where") +
                RptPeriodClause(QStringLiteral("BillDate"), a.periodStart, a.periodEnd) + cond;
            if (!RptExec(db, sql, &error))
                return false;
            if (a.hideNoMovement == 1) {
                // A group without movement in the period goes, judged by its own key: another
                // warehouse, colour or size of the goods does not keep it.
                sql = QStringLiteral("Delete From ") + t +
                      QStringLiteral(" Where RowKind <> 1 And Not Exists (Select 1 From ") + t +
                      QStringLiteral(" AS M Where M.RowKind = 1 And ") +
                      keyJoinNullSafe(group, QStringLiteral("M"), t) + QLatin1Char(')');
                if (!RptExec(db, sql, &error))
                    return false;
            }
            return true;
        },
        [&](const QString &t) {
            return QStringLiteral("Select * From ") + t + QStringLiteral(" Order By ") + groupCols +
                   QStringLiteral(",RowKind,BillDate,OrderType,BillCode");
        },
        false, false);
    Progress::Off();
}

// ---- goods movement by month and period ----

namespace
{
// The first day of month m of year y (m 13 is January of the year after).
QDate monthStart(int y, int m)
{
    return m > 12 ? QDate(y + 1, 1, 1) : QDate(y, m, 1);
}

// The year of a year analysis with the progress display on; 0 (after telling the user, and
// without progress) when the year box holds no year.
int beginYearAnalysis(const RptArgs &a)
{
    const int year = RptYearOf(a.yearText);
    if (year)
        Progress::On(kGoodsCaption);
    return year;
}

// Loads rs row by row and appends the total row the month grids show.
void loadMonthGrid(RptArgs &a, const RecordsetPtr &rs, bool stockTotals)
{
    a.result = rs;
    if (!a.grid)
        return;
    LoadGridByRs(*a.grid, *rs, true, 0, false);
    if (a.grid->Rows() > a.grid->FixedRows() || stockTotals) {
        if (stockTotals)
            SetGridTotalRowAnly(*a.grid, rs.get(), false);
        else
            SetGridTotalRowIO(*a.grid, false, true);
    }
    rs->MoveFirst();
}
} // namespace

void AnlyCKKCByMonth(RptArgs &a)
{
    const int year = beginYearAnalysis(a);
    if (!year)
        return;
    DbAdo &db = a.Db();
    const QString keys = RptKeyColumnsOf(a.keyColumns, QString());
    // One pass over the year: month m holds what moved from 1 January to its end; a month
    // before the goods' first movement stays empty.
    QString sql = QStringLiteral("Select ") + keys;
    for (int m = 1; m <= 12; ++m) {
        const QString upTo = dateText(monthStart(year, m + 1));
        sql += QStringLiteral(",Sum(Case When BillDate < %1 Then Amount*IOType End) AS Amount%2"
                              ",Sum(Case When BillDate < %1 Then SumP*IOType End) AS Sum%2")
                   .arg(upTo)
                   .arg(m);
    }
    sql += QStringLiteral(" From v_cjkc Where") + yearClause(year) + QStringLiteral("Group By ") + keys +
           QStringLiteral(" Order By ") + RptKeyOrder(db, keys);
    RecordsetPtr rs = db.OpenRecordset(sql);
    if (rs)
        loadMonthGrid(a, rs, true);
    finish(QStringLiteral("AnlyCKKCByMonth"), bool(rs), sql, db.LastError());
}

void AnlyIOAmountByMonth(int direction, RptArgs &a)
{
    const int year = beginYearAnalysis(a);
    if (!year)
        return;
    DbAdo &db = a.Db();
    const QString keys = RptKeyColumnsOf(a.keyColumns, QString());
    const QString d = directionText(direction);
    QString sql = QStringLiteral("Select ") + keys;
    for (int m = 1; m <= 12; ++m) {
        const QString in = QStringLiteral("BillDate >= %1 And BillDate < %2")
                               .arg(dateText(monthStart(year, m)), dateText(monthStart(year, m + 1)));
        sql += QStringLiteral(",Sum(Case When %1 Then %2*Amount*IOType End) AS Amount%3"
                              ",Sum(Case When %1 Then %2*SumP*IOType End) AS Sum%3")
                   .arg(in, d)
                   .arg(m);
    }
    sql += QStringLiteral(",Sum(%1*Amount*IOType) AS Amount,Sum(%1*Coalesce(SumP, 0)*IOType) AS TotalPrice")
               .arg(d);
    sql += QStringLiteral(" From ") + sideView(direction) + QStringLiteral(" Where") + yearClause(year) +
           QStringLiteral("Group By ") + keys + QStringLiteral(" Order By ") + RptKeyOrder(db, keys);
    RecordsetPtr rs = db.OpenRecordset(sql);
    if (rs)
        loadMonthGrid(a, rs, false);
    finish(QStringLiteral("AnlyIOAmountByMonth"), bool(rs), sql, db.LastError());
}

bool RptComparePeriods(int year, int period, bool quarter, RptPeriodBounds &bounds)
{
    const int months = quarter ? 3 : 1;
    const int count = quarter ? 4 : 12;
    if (year < 1 || period < 2 || period > count)
        return false;
    const int first = (period - 1) * months + 1;
    bounds.chosen = QDate(year, first, 1);
    bounds.previous = bounds.chosen.addMonths(-months);
    bounds.following = bounds.chosen.addMonths(months);
    return true;
}

void AnlyIOAmountByPeriod(int direction, RptArgs &a)
{
    if (a.period <= 0) {
        MsgBox(QStringLiteral("请选择时期"), MsgService::OKOnly, MsgService::Exclamation);
        return;
    }
    const int year = RptYearOf(a.yearText);
    if (!year)
        return;
    RptPeriodBounds b;
    if (!RptComparePeriods(year, a.period, a.periodQuarter, b))
        return; // the first month or quarter has nothing before it in the year
    Progress::On(kGoodsCaption);
    DbAdo &db = a.Db();
    const QString keys = RptKeyColumnsOf(a.keyColumns, QString());
    const QString d = directionText(direction);
    const QString C = dateText(b.chosen);
    auto part = [&](const QString &when, const QString &value, const QString &name) {
        return QStringLiteral(",Sum(Case When BillDate %1 %2 Then %3*%4*IOType Else 0 End) AS %5")
            .arg(when, C, d, value, name);
    };
    // Both periods in one grouped pass over the range [previous, following); the rates are
    // computed in the same statement, each against its own previous figure.
    const QString grouped =
        QStringLiteral("Select ") + keys +
        part(QStringLiteral("<"), QStringLiteral("Amount"), QStringLiteral("PreAmount")) +
        part(QStringLiteral("<"), QStringLiteral("Coalesce(SumP, 0)"), QStringLiteral("PreSumPrice")) +
        part(QStringLiteral(">="), QStringLiteral("Amount"), QStringLiteral("SumAmount")) +
        part(QStringLiteral(">="), QStringLiteral("Coalesce(SumP, 0)"), QStringLiteral("SumPrice")) +
        QStringLiteral(" From ") + sideView(direction) + QStringLiteral(" Where") +
        RptPeriodClause(QStringLiteral("BillDate"), dayStart(b.previous), dayStart(b.following)) +
        QStringLiteral("Group By ") + keys;
    RptRunWorkTable(
        a, QStringLiteral("AnlyIOAmountByPeriod"), QStringLiteral("Anly_IOAmountByPeriod"),
        [&](const QString &t, QString &sql, QString &error) {
            // Staged, so that the server may read the lines with parallel workers.
            sql =
                QStringLiteral("Insert Into ") + t + QStringLiteral(" (") + keys +
                QStringLiteral(
                    ",PreAmount,PreSumPrice,SumAmount,SumPrice,IncAmount,IncSumPrice,PerAmount,PerSumPrice)"
                    " Select ") +
                RptKeyColumnsOf(a.keyColumns, QStringLiteral("P")) +
                QStringLiteral(
                    ",P.PreAmount,P.PreSumPrice,P.SumAmount,P.SumPrice,P.SumAmount-P.PreAmount,"
                    "P.SumPrice-P.PreSumPrice,"
                    "Case When P.PreAmount <> 0 Then 100*(P.SumAmount-P.PreAmount)/P.PreAmount Else 100 End,"
                    "Case When P.PreSumPrice <> 0 Then 100*(P.SumPrice-P.PreSumPrice)/P.PreSumPrice Else 100 "
                    "End"
                    " From ") +
                RptStageTable() + QStringLiteral(" AS P");
            bool staging = true;
            const bool ok = RptStaged(
                db, grouped,
                [&] {
                    staging = false;
                    return RptExec(db, sql, &error);
                },
                &error);
            if (!ok && staging)
                sql = grouped;  // the stage could not be made: the log names its query
            return ok;
        },
        [&](const QString &t) {
            return QStringLiteral("Select * From ") + t + QStringLiteral(" Order By ") + RptKeyOrder(db, keys);
        },
        false, true);
    Progress::Off();
}

// ---- prices and sales in a year ----

void AnlyIOPrice(int direction, RptArgs &a)
{
    Progress::On(kGoodsCaption);
    DbAdo &db = a.Db();
    const QStringList keyList = RptKeyColumnList(a.keyColumns);
    const QString view = sideView(direction);
    const QString d = directionText(direction);
    const QString range = RptPeriodClause(QStringLiteral("BillDate"), a.periodStart, a.periodEnd);
    auto partnerRange = [&](const QString &alias) {
        return RptPeriodClause(alias + QStringLiteral(".BillDate"), a.periodStart, a.periodEnd);
    };
    // The partners of the extreme prices come from lines of the same goods key, side and
    // period at that price.
    const QString sql =
        QStringLiteral("Select C.*, A.Vender AS MaxVender, A.Customer AS MaxCustomer, "
                       "B.Vender AS MinVender, B.Customer AS MinCustomer From (Select ") +
        keyList.join(QLatin1Char(',')) +
        QStringLiteral(",IOType,Max(Price) AS maxprice,Min(Price) AS minprice,Avg(Price) AS avgprice From ") +
        view + QStringLiteral(" Where IOType = ") + d + QStringLiteral(" And") + range +
        QStringLiteral("Group By ") + keyList.join(QLatin1Char(',')) +
        QStringLiteral(",IOType) AS C Left Join ") + view + QStringLiteral(" AS A On ") +
        keyJoinNullSafe(keyList, QStringLiteral("C"), QStringLiteral("A")) +
        QStringLiteral(" And A.IOType = C.IOType And A.Price = C.maxprice And") +
        partnerRange(QStringLiteral("A")) + QStringLiteral("Left Join ") + view +
        QStringLiteral(" AS B On ") + keyJoinNullSafe(keyList, QStringLiteral("C"), QStringLiteral("B")) +
        QStringLiteral(" And B.IOType = C.IOType And B.Price = C.minprice And") +
        partnerRange(QStringLiteral("B")) + QStringLiteral("Order By ") +
        RptKeyColumnsOf(a.keyColumns, QStringLiteral("C")) +
        QStringLiteral(",A.Vender,A.Customer,B.Vender,B.Customer");
    RecordsetPtr rs = db.OpenRecordset(sql);
    if (rs) {
        a.result = rs;
        if (a.grid)
            LoadGridByRsEx(*a.grid, *rs, true);
        rs->MoveFirst();
    }
    finish(QStringLiteral("AnlyIOPrice"), bool(rs), sql, db.LastError());
}

void AnlySalesByMonthInYear(RptArgs &a)
{
    const int year = beginYearAnalysis(a);
    if (!year)
        return;
    DbAdo &db = a.Db();
    QStringList months;
    for (int m = 1; m <= 12; ++m)
        months << QStringLiteral("Select %1 AS Month").arg(m);
    RptRunWorkTable(
        a, QStringLiteral("AnlySalesByMonthInYear"), QStringLiteral("Anly_SaleInYear"),
        [&](const QString &t, QString &sql, QString &error) {
            // Twelve month rows with their sums in one statement; months without sales hold 0. A
            // return (a line into stock) counts against its month's sales.
            sql =
                QStringLiteral("Insert Into ") + t +
                QStringLiteral(
                    " (Month,SumCJPrice,SumAmount,SumPrice,SumCostPrice,SumCessP,SumGain,IncSumGain,"
                    "PerSumGain)"
                    " Select M.Month,Coalesce(S.SumCJPrice,0),Coalesce(S.SumAmount,0),Coalesce(S.SumPrice,0),"
                    "Coalesce(S.SumCostPrice,0),Coalesce(S.SumCessP,0),"
                    "Coalesce(S.SumPrice,0)-Coalesce(S.SumCostPrice,0),0,0 From (") +
                months.join(QStringLiteral(" Union All ")) +
                QStringLiteral(
                    ") AS M Left Join (Select Month(BillDate) AS Month,Sum(-1*Amount*IOType*CJPrice) AS "
                    "SumCJPrice,"
                    "Sum(-1*Amount*IOType) AS SumAmount,Sum(-1*Amount*IOType*CostPrice) AS SumCostPrice,"
                    "Sum(-1*IOType*SumCess) AS SumCessP,Sum(-1*IOType*SumP) AS SumPrice From v_cjSale "
                    "Where") +
                yearClause(year) + QStringLiteral("Group By Month(BillDate)) AS S On S.Month = M.Month");
            if (!RptExec(db, sql, &error))
                return false;
            // Each month against the month before, read from the table itself, so that a loss
            // (a negative gain) is subtracted as a number.
            const QString prev = QStringLiteral("(Select P.SumGain From ") + t +
                                 QStringLiteral(" AS P Where P.Month = ") + t + QStringLiteral(".Month - 1)");
            sql = QStringLiteral("Update ") + t + QStringLiteral(" Set IncSumGain = SumGain - ") + prev +
                  QStringLiteral(", PerSumGain = Case When ") + prev +
                  QStringLiteral(" <> 0 Then (SumGain - ") + prev + QStringLiteral(") * 100 / ") + prev +
                  QStringLiteral(" Else 0 End Where Month > 1");
            return RptExec(db, sql, &error);
        },
        [&](const QString &t) {
            return QStringLiteral("Select * From ") + t + QStringLiteral(" Order By Month");
        },
        false, false);
    Progress::Off();
}

void AnlyEmpty5026(RptArgs &a)
{
    Q_UNUSED(a)
}

void AnlyEmpty5029(RptArgs &a)
{
    Q_UNUSED(a)
}
