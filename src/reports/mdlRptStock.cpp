/*
 * Builds stock and sales figures per goods key from the movement views and puts them into grids.
 * AnlyCKCJB and AnlyGXB share one work table base and hand RptRunWorkTable a fill step and a final
 * query; the fill of the first is built in two layers, grouped sums inside and derived columns
 * outside. AnlyCKKCJG queries the view directly, and AnlyPDCKCJB fills a stock-take grid from book
 * amounts. In the summed analyses the direction comes from IOType, 1 for into stock and -1 for out
 * of it, so that summing amount times IOType gives a net figure.
 */
#include "mdlRptStock.h"

#include "Clock.h"
#include "DbAdo.h"
#include "FlexGrid.h"
#include "MainWindowService.h"
#include "SqlDialect.h"
#include "VbRuntime.h"
#include "clsMtl.h"
#include "mdlGridLoad.h"
#include "mdlMtlGrid.h"
#include "mdlMtlStock.h"
#include "mdlDbConn.h"
#include "mdlRecordText.h"

#include <QRegularExpression>

namespace
{
const QString kWorkBase = QStringLiteral("Anly_CKCJB");

// Shows the progress caption while it lives.
struct ProgressScope
{
    explicit ProgressScope(const QString &caption) { Progress::On(caption); }
    ~ProgressScope() { Progress::Off(QString()); }
    // A destroyed copy would switch the display off while the original still needs it.
    ProgressScope(const ProgressScope &) = delete;
    ProgressScope &operator=(const ProgressScope &) = delete;
};

// Movements without a bill type (front-desk sales) count as an ordinary type.
const QString kType = QStringLiteral("Coalesce(OrderType,0)");

// The grouping of the stock summary: the warehouse first when split by warehouse.
QString groupKeys(const RptArgs &a, const CKCJBMode &mode)
{
    // The same text serves as insert columns, select list and Group By of the fill, which keeps
    // the inserted values in the order of their columns.
    const QString keys = RptKeyColumnsOf(a.keyColumns, QString());
    return mode.byWarehouse ? QStringLiteral("CKName,") + keys : keys;
}

// The five measures of a movement line, each as (amount-like expression, column suffix).
struct Measure
{
    // A movement line's value before its direction is applied. sumCase appends "*IOType" to it, so
    // it has to be a single term or a product; in a sum the sign would reach only the last term.
    const char *expr;
    // The work table columns of the measure: qc before the period, in and out within it, bq their
    // difference and qm the closing figure. CKCJBGroupedSql computes qc, in and out; CKCJBFillSql
    // derives bq and qm from them.
    const char *qc;
    const char *in;
    const char *out;
    const char *bq;
    const char *qm;
};
const Measure kMeasures[] = {
    {"Amount", "QCAmount", "BQAmountIn", "BQAmountOut", "BQAmount", "QMAmount"},
    {"Amount*Coalesce(CostPrice,0)", "QCSumPrice", "BQSumPriceIn", "BQSumPriceOut", "BQSumPrice", "QMSumPrice"},
    {"Coalesce(CusVal1,0)*Amount", "QCCusVal1", "BQCusValIn1", "BQCusValOut1", "BQCusVal1", "QMCusVal1"},
    {"Coalesce(CusVal2,0)*Amount", "QCCusVal2", "BQCusValIn2", "BQCusValOut2", "BQCusVal2", "QMCusVal2"},
    {"Coalesce(CusVal3,0)*Amount", "QCCusVal3", "BQCusValIn3", "BQCusValOut3", "BQCusVal3", "QMCusVal3"},
};

QString sumCase(const QString &when, const QString &expr)
{
    // Rows outside the condition give 0, so a group without a matching row sums to 0 instead of
    // Null, and the additions in CKCJBFillSql stay defined.
    return QStringLiteral("Sum(Case When ") + when + QStringLiteral(" Then ") + expr
        + QStringLiteral("*IOType Else 0 End)");
}

// Final queries of the summed variants: the figures of the work table summed per group.
QString summedColumns()
{
    return QStringLiteral(
        "Sum(QCAmount) As SumQCAmount,Sum(QCSumPrice) As SumQCSumPrice ,Sum(BQAmount) As SumBQAmount,"
        "Sum(BQSumPrice) As SumBQSumPrice ,Sum(BQAmountIn) As SumBQAmountIn,Sum(BQSumPriceIn) As SumBQSumPriceIn ,"
        "Sum(BQAmountOut) As SumBQAmountOut,Sum(BQSumPriceOut) As SumBQSumPriceOut ,Sum(QMAmount) As SumQMAmount,"
        "Sum(QMSumPrice) As SumQMSumPrice ,Sum(QCCusVal1) As SumQCCusVal1,Sum(BQCusVal1) As SumBQCusVal1 ,"
        "Sum(BQCusValIn1) As SumBQCusValIn1,Sum(BQCusValOut1) As SumBQCusValOut1 ,Sum(QMCusVal1) As SumQMCusVal1 ");
}

// Goods by group (goods without a master row first, on both engines), then by the key.
QString byGroup(const QString &keyColumns, bool byWarehouse)
{
    return QStringLiteral("Coalesce(C.GroupID,0),") + (byWarehouse ? QStringLiteral("A.CKName,") : QString())
        + RptKeyColumnsOf(keyColumns, QStringLiteral("A"));
}
QString byGroup(const RptArgs &a, const CKCJBMode &mode) { return byGroup(a.keyColumns, mode.byWarehouse); }

// Converts the amounts of every unit that has a base unit into it (the values stay).
bool mergeUnits(DbAdo &db, const QString &table, QString *error)
{
    RecordsetPtr units = db.OpenRecordset(QStringLiteral("Select Distinct Unit From ") + table);
    if (!units) {
        *error = db.LastError();
        return false;
    }
    for (; !units->Eof(); units->MoveNext()) {
        const QString unit = Vb::CStr(units->Value(0));
        QString base;
        const double factor = GetUnitToBase(unit, base);
        // A factor of 0 or less means the unit is left as it is, and a unit that is its own base
        // at factor 1 needs no update.
        if (factor <= 0 || (factor == 1 && base == unit))
            continue;
        // The amounts are multiplied by the factor: with 12 to the base unit, a closing amount of
        // 5 becomes 60, while the SumPrice and CusVal columns are not touched.
        const QString f = Vb::NumToText(factor);
        QString sql = QStringLiteral("Update ") + table + QStringLiteral(" Set QCAmount=QCAmount*") + f
            + QStringLiteral(",BQAmount=BQAmount*") + f + QStringLiteral(",BQAmountIn=BQAmountIn*") + f
            + QStringLiteral(",BQAmountOut=BQAmountOut*") + f + QStringLiteral(",QMAmount=QMAmount*") + f;
        if (factor != 1)
            sql += QStringLiteral(",Unit=") + SqlText(base);
        sql += QStringLiteral(" Where Unit=") + SqlText(unit);
        if (!RptExec(db, sql, error))
            return false;
    }
    return true;
}
} // namespace

QString CKCJBGroupedSql(const RptArgs &a, const CKCJBMode &mode)
{
    const QString keys = groupKeys(a, mode);
    const QString inPeriod = QStringLiteral("BillDate >= ") + RptDateText(a.periodStart);
    const QString before = QStringLiteral("BillDate < ") + RptDateText(a.periodStart);
    // A line counts into stock or out of stock by its direction, except that purchase
    // returns (33) always lower the into-stock figures and sales returns (42, 52) always
    // lower the out-of-stock figures.
    const QString inPass = inPeriod + QStringLiteral(" And ((IOType=1 And ") + kType + QStringLiteral("<>42 And ")
        + kType + QStringLiteral("<>52) Or ") + kType + QStringLiteral("=33)");
    // The two passes split the period's movements without overlap: a line with IOType 1 or -1
    // meets exactly one of them, whatever its type. In minus out therefore equals the net
    // movement, which the derived columns rely on; a change to one test needs the matching change
    // in the other.
    const QString outPass = inPeriod + QStringLiteral(" And ((IOType=-1 And ") + kType + QStringLiteral("<>33) Or ")
        + kType + QStringLiteral("=42 Or ") + kType + QStringLiteral("=52)");
    QStringList cols;
    for (const Measure &m : kMeasures) {
        const QString e = QString::fromLatin1(m.expr);
        cols << sumCase(before, e) + QStringLiteral(" AS ") + QString::fromLatin1(m.qc);
        // A purchase of 10 with IOType 1 and a purchase return (33) of 4 with IOType -1 give 10 -
        // 4 = 6 here.
        cols << sumCase(inPass, e) + QStringLiteral(" AS ") + QString::fromLatin1(m.in);
        // The minus turns outgoing lines positive: a sale of 10 with IOType -1 sums to -10 and
        // shows as 10, and a sales return (42) of 3 with IOType 1 lowers that to 7.
        cols << QStringLiteral("-") + sumCase(outPass, e) + QStringLiteral(" AS ") + QString::fromLatin1(m.out);
    }
    // Transfers (57) move goods between warehouses: over all warehouses together they change
    // nothing and are left out; split by warehouse, or with warehouses chosen, each end is a
    // movement of its warehouse, into it or out of it.
    static const QRegularExpression warehouseChosen(QStringLiteral("\\bCKName\\b"),
                                                    QRegularExpression::CaseInsensitiveOption);
    // The condition's text is searched for the column name as a whole word, in either case. Over
    // all warehouses, a transfer of 5 would otherwise raise both the in and the out figure by 5
    // with no net effect.
    const bool eachWarehouse = mode.byWarehouse || warehouseChosen.match(a.condition).hasMatch();
    const QString transfers = eachWarehouse ? QString() : QStringLiteral(" And ") + kType + QStringLiteral("<>57");
    // Only the period's end limits the rows, because the opening sums need the earlier movements
    // as well; the period's start works inside the Case tests.
    return QStringLiteral("SELECT ") + keys + QStringLiteral(", ") + cols.join(QStringLiteral(", "))
        + QStringLiteral(" From v_cjkc Where BillDate < ") + RptDateText(a.periodEnd) + QLatin1Char(' ')
        + RptNormalizeCondition(a.condition) + transfers + QStringLiteral(" GROUP BY ") + keys;
}

QString CKCJBFillSql(const RptArgs &a, const CKCJBMode &mode, const QString &table)
{
    const QString keys = groupKeys(a, mode);
    QStringList target{keys};
    QStringList values{keys};
    // Both lists grow in step, five entries per measure, since the insert matches them by
    // position. An opening of 20 with 10 in and 4 out writes a net movement of 6 and a closing
    // figure of 26.
    for (const Measure &m : kMeasures) {
        const QString qc = QString::fromLatin1(m.qc), in = QString::fromLatin1(m.in), out = QString::fromLatin1(m.out);
        target << qc << in << out << QString::fromLatin1(m.bq) << QString::fromLatin1(m.qm);
        values << qc << in << out << in + QLatin1Char('-') + out << qc + QLatin1Char('+') + in + QLatin1Char('-') + out;
    }
    // The sums get their names in the inner query so that the outer one can add and subtract them
    // by name.
    return QStringLiteral("Insert Into ") + table + QStringLiteral(" (") + target.join(QLatin1Char(','))
        + QStringLiteral(") Select ") + values.join(QLatin1Char(',')) + QStringLiteral(" From (")
        + CKCJBGroupedSql(a, mode) + QStringLiteral(") G");
}

// Works on the table in up to three steps: fill it, drop goods with a zero closing amount, convert
// units. A failed step returns false with its text in error; the final query is then chosen by
// groupMode first and unitMerge second.
bool AnlyCKCJB(RptArgs &a, const CKCJBMode &mode)
{
    ProgressScope progress(QStringLiteral("正在进行商品库存统计"));
    DbAdo &db = a.Db();
    a.condition = RptNormalizeCondition(a.condition);
    const QString keys = groupKeys(a, mode);
    const auto fill = [&](const QString &t, QString &sql, QString &error) {
        sql = CKCJBFillSql(a, mode, t);
        if (!RptExec(db, sql, &error))
            return false;
        // This comes before the unit conversion, so the limit applies to amounts in their original
        // units. A row that closes at zero goes even if it moved during the period: 8 in and 8 out
        // from an opening of 0 is removed.
        if (a.hideZeroClosing == 1) {
            // Sums of decimal amounts may miss 0 by a rounding rest.
            sql = QStringLiteral("Delete From ") + t + QStringLiteral(" Where Abs(QMAmount) < 0.0000005");
            if (!RptExec(db, sql, &error))
                return false;
        }
        if (mode.unitMerge == 1) {
            sql = QStringLiteral("Select Distinct Unit From ") + t;
            return mergeUnits(db, t, &error);
        }
        return true;
    };
    const auto finalSql = [&](const QString &table) {
        const QString joined = QStringLiteral(" AS A LEFT JOIN v_Pub_CJB AS C ON A.CLCode = C.Code");
        if (mode.groupMode == 1)
            return QStringLiteral("SELECT A.*,C.CostPrice,C.SalePrice, C.GroupName, C.GroupID FROM ") + table + joined
                + QStringLiteral(" Order By ") + byGroup(a, mode);
        // Goods without a master row get a Null group from the left join; Group By gathers them
        // into one row, which the 0 sorts among the first.
        if (mode.groupMode == 2)
            return QStringLiteral("Select C.GroupName, C.GroupID,") + summedColumns() + QStringLiteral(" From ") + table
                + joined + QStringLiteral(" Group By C.GroupName, C.GroupID Order By Coalesce(C.GroupID,0), C.GroupName");
        // Once units are converted, rows that differed only by unit can carry equal keys, so they
        // are summed again here.
        if (mode.unitMerge == 1)
            return QStringLiteral("Select ") + keys + QLatin1Char(',') + summedColumns() + QStringLiteral(" From ") + table
                + QStringLiteral(" Group By ") + keys + QStringLiteral(" Order By ") + RptKeyOrder(db, keys);
        return QStringLiteral("Select * From ") + table + QStringLiteral(" Order By ") + RptKeyOrder(db, keys);
    };
    return RptRunWorkTable(a, QStringLiteral("AnlyCKCJB"), kWorkBase, fill, finalSql, a.subTotal != 0, a.total != 0);
}

// Puts the stock side (BA, BV) and the sale side (SA, SV) into separate columns of one Union All,
// with 0 in the other pair. A single grouping then yields both totals, and a key found on one side
// alone still gets its row. A plain Union would merge identical movements and lose their amounts.
bool AnlyGXB(RptArgs &a)
{
    ProgressScope progress(QStringLiteral("正在进行商品购销分析"));
    const QString keys = RptKeyColumnsOf(a.keyColumns, QString());
    const QString period = RptPeriodClause(QStringLiteral("BillDate"), a.periodStart, a.periodEnd);
    const auto fill = [&](const QString &t, QString &sql, QString &error) {
        // Both sides over the same half-open period; the sold side as positive figures
        // even when returns outweigh sales.
        const QString both = QStringLiteral("SELECT ") + keys
            + QStringLiteral(", Amount*IOType AS BA, Amount*Coalesce(CostPrice,0)*IOType AS BV, 0 AS SA, 0 AS SV"
                             " From v_cjStock Where") + period
            + QStringLiteral(" UNION ALL SELECT ") + keys
            + QStringLiteral(", 0, 0, Amount*IOType, Amount*Coalesce(Price,0)*IOType From v_cjSale Where") + period;
        const QString grouped = QStringLiteral("SELECT ") + keys
            + QStringLiteral(", Sum(BA) AS QA, Sum(BV) AS QV, Abs(Sum(SA)) AS MA, Abs(Sum(SV)) AS MV From (") + both
            + QStringLiteral(") U GROUP BY ") + keys;
        // With QA 100, QV 500, MA 80 and MV 640 the differences are -20 and 140, and the ratios
        // 80/100 = 0.8 and 140/640 = 0.21875. Both ratios are 0 when QA or MV is 0, which also
        // keeps the divisors from being zero.
        sql = QStringLiteral("Insert Into ") + t + QStringLiteral(" (") + keys
            + QStringLiteral(",QCAmount,QCSumPrice,QMAmount,QMSumPrice,BQAmount,BQSumPrice,BQCusVal1,BQCusVal2) Select ")
            + keys
            + QStringLiteral(",QA,QV,MA,MV,MA-QA,MV-QV,Case When QA<>0 And MV<>0 Then MA/QA Else 0 End,"
                             "Case When QA<>0 And MV<>0 Then (MV-QV)/MV Else 0 End From (")
            + grouped + QStringLiteral(") G");
        return RptExec(a.Db(), sql, &error);
    };
    const auto finalSql = [&](const QString &table) {
        return QStringLiteral("Select * From ") + table + QStringLiteral(" Order By ") + RptKeyOrder(a.Db(), keys);
    };
    return RptRunWorkTable(a, QStringLiteral("AnlyGXB"), kWorkBase, fill, finalSql, false, a.total != 0);
}

bool AnlyCKKCJG(RptArgs &a)
{
    ProgressScope progress(QStringLiteral("正在进行商品计算分析"));
    DbAdo &db = a.Db();
    // One to four digits with optional blanks around them: " 2024 " is accepted, "24a" is not and
    // becomes year 0, which the range test refuses.
    static const QRegularExpression yearText(QStringLiteral("\\A\\s*(\\d{1,4})\\s*\\z"));
    const QRegularExpressionMatch m = yearText.match(a.yearText);
    const int year = m.hasMatch() ? m.captured(1).toInt() : 0;
    // The period ends before 1 January of the following year, so 9998 is the last year whose end
    // still has four digits.
    if (year < 1 || year > 9998) {
        RptLogError(QStringLiteral("AnlyCKKCJG"), QString(), QStringLiteral("年份无效：") + a.yearText);
        return false;
    }
    QString sql = QStringLiteral("Select Sum(Amount*IOType) As TotalAmount,Sum(SumP*IOType) As TotalPrice From v_cjkc");
    RecordsetPtr totals = db.OpenRecordset(sql);
    if (!totals) {
        RptLogError(QStringLiteral("AnlyCKKCJG"), sql, db.LastError());
        return false;
    }
    double totalAmount = 0, totalPrice = 0;
    if (!totals->Eof()) {
        totalAmount = Vb::Val(Vb::CStr(totals->Value(0)));
        totalPrice = Vb::Val(Vb::CStr(totals->Value(1)));
    }
    // Both totals become divisors in the query below. With 1 in place of 0, the percentages come
    // out as 100 times the plain sums instead of failing.
    if (totalAmount == 0)
        totalAmount = 1;
    if (totalPrice == 0)
        totalPrice = 1;
    const QString keys = RptKeyColumnsOf(a.keyColumns, QString());
    const QDateTime from(QDate(year, 1, 1), QTime(0, 0));
    const QDateTime to(QDate(year + 1, 1, 1), QTime(0, 0));
    sql = QStringLiteral("SELECT ") + keys + QStringLiteral(", Sum(Amount*IOType) AS SumAmount,100* Sum(Amount*IOType) /")
        + Vb::NumToText(totalAmount)
        + QStringLiteral("  AS PerAmount,Sum(Coalesce(SumCess,0)*IOType) As SumCessP, Sum(Coalesce(SumP,0)*IOType) AS SumPrice,"
                         "100* Sum(Coalesce(SumP,0)*IOType)/")
        + Vb::NumToText(totalPrice) + QStringLiteral("  As PerPrice From v_cjkc Where")
        + RptPeriodClause(QStringLiteral("BillDate"), from, to) + QStringLiteral("GROUP BY ") + keys
        + QStringLiteral(" Order By ") + RptKeyOrder(db, keys);
    RecordsetPtr rs = db.OpenRecordset(sql);
    if (!rs) {
        RptLogError(QStringLiteral("AnlyCKKCJG"), sql, db.LastError());
        return false;
    }
    // The result is handed over before the grid is loaded, so a.result already holds the new rows
    // if loading fails. A year without rows leaves the grid's old content standing.
    a.result = rs;
    if (rs->RecordCount() > 0 && a.grid && !LoadGridByRsSum(*a.grid, *rs, false, true, true)) {
        RptLogError(QStringLiteral("AnlyCKKCJG"), sql, QStringLiteral("表格装载失败"));
        return false;
    }
    // Loading the grid may have moved the cursor; a reader of a.result starts at the first row.
    rs->MoveFirst();
    return true;
}

// Rebuilds the grid for a count of one warehouse. Book amounts come from StockTakeBooks for the
// moment given by at, names and prices from the query below, and the two are matched in code by
// goods code.
bool AnlyPDCKCJB(FlexGrid &grid, const QString &warehouse, QString *error, const StockTakeAt &at)
{
    ProgressScope progress(QStringLiteral("正在进行商品库存统计"));
    QString sql;
    // sql is captured by reference, so the log gets the statement current at the failure; it is
    // still empty for failures before the goods query is built.
    const auto fail = [&](const QString &why) {
        RptLogError(QStringLiteral("AnlyPDCKCJB"), sql, why);
        if (error)
            *error = why;
        return false;
    };
    // Both columns are looked up before anything is read, so a grid lacking one of them keeps its
    // rows.
    const int colBook = grid.ColIndex(QStringLiteral("QMAmount"));
    const int colCounted = grid.ColIndex(QStringLiteral("AmountExec"));
    if (colBook < 0 || colCounted < 0)
        return fail(QStringLiteral("明细表格缺少账面数量或盘点数量列"));
    DbAdo &db = *gDbAdo;
    // The book of every goods of the warehouse at the check's moment.
    QHash<QString, double> books;
    // The lookups in books below use the lower-cased code, so codes that differ only in case share
    // one book amount.
    if (!StockTakeBooks(db, warehouse, {}, at, books))
        return fail(db.LastError());
    // One line per goods, as its stock row keeps it: counted by code, whatever name, unit or
    // place the lines that moved it carried (a line per such key would be counted against a
    // part of the stock, and its difference booked against the whole).
    sql = QStringLiteral("SELECT M.CLCode, Coalesce(C.Name, M.CLName) AS CLName, Coalesce(C.Unit, M.Unit) AS Unit, "
                         "C.CostPrice, C.SalePrice, C.GroupName, C.GroupID FROM (Select CLCode, Max(CLName) AS CLName, "
                         "Max(Unit) AS Unit From v_cjkc Where CkName = ? Group By CLCode) AS M "
                         "LEFT JOIN v_Pub_CJB AS C ON M.CLCode = C.Code Order By Coalesce(C.GroupID,0), M.CLCode");
    RecordsetPtr rs = db.OpenRecordsetParams(sql, {Vb::Trim(warehouse)});
    if (!rs)
        return fail(db.LastError());
    // The lines are collected first and the grid is cleared only afterwards, so a failed query
    // leaves its old rows in place.
    QList<clsMtlPtr> lines;
    for (; !rs->Eof(); rs->MoveNext()) {
        auto line = std::make_shared<clsMtl>();
        line->Serial(true, *rs);
        // Goods that only later bills move are not in the warehouse yet.
        if (!books.contains(line->Code.toLower()))
            continue;
        // The order matters: SetCJPrice takes its value from OriginPrice, which this line has just
        // set from the cost price.
        line->SetOriginPrice(line->CostPrice);
        line->SetCJPrice(line->OriginPrice());
        lines.append(line);
    }
    // Cutting the grid to its fixed rows drops the old lines; the loop then appends one row per
    // goods.
    grid.SetRows(grid.FixedRows());
    for (const clsMtlPtr &line : lines) {
        const int row = grid.Rows();
        grid.SetRows(row + 1);
        // Filled from the book, not counted: the first count replaces it.
        line->BookCounted = true;
        SetStockTakeBook(grid, row, line, books.value(line->Code.toLower()));
    }
    return true;
}
