/*
 * Builds the SELECT statements for a bill's printed header and lines, and fills the map of named
 * values that goes with them. PrintHeadSql and GetPrintDetailSql only compose text from a
 * PrintBillInput, branching first on front-desk mode and then on command, table or bill type;
 * GetPrintHeadSql also runs the header statement. BuildRptParm runs its own queries with bound
 * arguments. Table names taken from the input must pass SqlName::Make, and text values are quoted
 * by SqlText. An empty statement means there is nothing to run, so callers must test for it before
 * opening.
 */
#include "mdlOrderPrint.h"

#include "DbAdo.h"
#include "SqlDialect.h"
#include "SqlName.h"
#include "VbRuntime.h"
#include "mdlDbConn.h"
#include "mdlFile.h"

namespace
{
// Amounts held only in the input are written into the select list as literals, so the template
// reads them like columns of the row.
QString num(double v) { return Vb::NumToText(v); }

// " (BillCode = 'A' OR BillCode = 'B') " of the left list; empty when it names no bill.
QString billCodeList(const QStringList &codes, const QString &column = QStringLiteral("BillCode"))
{
    QStringList parts;
    for (const QString &c : codes)
        parts << column + QStringLiteral(" = ") + SqlText(c);
    if (parts.isEmpty())
        return QString();
    // The parentheses keep the Or terms together, since callers put And conditions before or after
    // the list.
    return QStringLiteral("(") + parts.join(QStringLiteral(" OR ")) + QStringLiteral(")");
}

// " WHERE T.Code = 'place' And BillCode = 'bill'"
QString placeTest(const QString &t, const PrintBillInput &in)
{
    // BillCode carries no table name, so this test suits only statements that read a single table.
    return QStringLiteral(" WHERE ") + t + QStringLiteral(".Code = ") + SqlText(in.Place.Code) + QStringLiteral(" And BillCode = ")
           + SqlText(in.Place.BillCode);
}

// Only these two tables get the merged or goods-group statement; lines of any other table are read
// plainly, and MergeCode has no effect on them.
bool isStockLineTable(const QString &d)
{
    return d == QLatin1String("JXC_IOCKCJB") || d == QLatin1String("JXC_OrderCJB");
}

// The line filters of the assembly (58: its product line prints through the parameters)
// and transfer (57: its out-going lines) bills.
QString typeFilter(int type, const QString &alias)
{
    // The alias comes with its dot ("J.") or empty, and the result starts with And, so it must
    // follow an existing Where condition.
    if (type == 58)
        return QStringLiteral(" And ") + alias + QStringLiteral("IsZZCX = 0");
    if (type == kTransferOrderType)
        return QStringLiteral(" And ") + alias + QStringLiteral("IOType < 0");
    return QString();
}

// Copies the current row only, so the caller checks Eof first. When two columns share a name, the
// later one replaces the earlier in the map.
void addRow(PrintParms &parms, const QString &prefix, Recordset &rs)
{
    for (int i = 0; i < rs.FieldCount(); ++i)
        parms.insert(prefix + rs.FieldName(i).toLower(), Vb::CStr(rs.Value(i)));
}
}  // namespace

// Rows without an order type need the Is Null test, because comparing Null with <> is not true in
// SQL and would drop them. A row of type 57 with IOType 1 is left out, its partner with -1 stays,
// and a row of type 31 stays whatever its direction.
QString TransferLinesOnce(const QString &alias)
{
    return QStringLiteral(" And (") + alias + QStringLiteral("OrderType Is Null Or ") + alias + QStringLiteral("OrderType <> ")
           + QString::number(kTransferOrderType) + QStringLiteral(" Or ") + alias + QStringLiteral("IOType < 0)");
}

QString PrintHeadSql(const PrintBillInput &in)
{
    const PrintPlace &p = in.Place;
    if (in.Hotel) {
        switch (in.MsgID) {
        case 1164:
            return QStringLiteral("SELECT ") + SqlText(p.ChildCodeList) + QStringLiteral(" As CodeList, Hotel_BKKD.* FROM Hotel_BKKD")
                   + placeTest(QStringLiteral("Hotel_BKKD"), in);
        case 1165:
            return QStringLiteral("SELECT ") + SqlText(p.ChildCodeList)
                   + QStringLiteral(" As CodeList, TotalPrice As YJMoney, Hotel_YJGL.* FROM Hotel_YJGL")
                   + placeTest(QStringLiteral("Hotel_YJGL"), in);
        case 1166: {
            // A settled place can cover several guest bills: the statement returns a row for each
            // one found among the left list's codes, and the same settlement amounts repeat on
            // every row.
            if (p.FlagF == 3) {
                const QString list = billCodeList(in.LeftBillCodes);
                // Without this exit the statement would end in a bare And.
                if (list.isEmpty())
                    return QString();
                return QStringLiteral("SELECT ") + num(p.GZMoney) + QStringLiteral(" As GZMoney, ") + num(p.ZLMoney)
                       + QStringLiteral(" As ZLMoney, ") + num(p.YHMoney) + QStringLiteral(" As YHMoney, ") + num(p.YJMoney)
                       + QStringLiteral(" As YJMoney, ") + num(p.BKZFMoney)
                       + QStringLiteral(" As BKZFMoney, Hotel_BKKD.* FROM Hotel_BKKD WHERE Hotel_BKKD.Code = ")
                       + SqlText(p.Code) + QStringLiteral(" And ") + list;
            }
            const auto t = SqlName::Make(in.Table);
            // Once saved, the header comes from the window's own table; before that, the guest
            // bill's row in Hotel_BKKD is read and the totals come from the input. The table name
            // therefore matters only in the saved case.
            if (in.Saved) {
                if (!t)
                    return QString();
                return QStringLiteral("SELECT ") + num(p.GZMoney) + QStringLiteral(" As GZMoney, ") + SqlText(p.BeginDate)
                       + QStringLiteral(" As BeginDate, ") + num(p.ZLMoney) + QStringLiteral(" As ZLMoney, ") + num(p.YJMoney)
                       + QStringLiteral(" As YJMoney, ") + num(p.BKZFMoney) + QStringLiteral(" As BKZFMoney, ") + t->text()
                       + QStringLiteral(".* FROM ") + t->text() + placeTest(t->text(), in);
            }
            return QStringLiteral("SELECT ") + num(p.TotalSumHK) + QStringLiteral(" As TotalSumHK, ") + num(p.TotalPrice)
                   + QStringLiteral(" As TotalPrice, ") + num(p.ZLMoney) + QStringLiteral(" As ZLMoney, ") + num(p.YHMoney)
                   + QStringLiteral(" As YHMoney, ") + num(p.YJMoney) + QStringLiteral(" As YJMoney, ") + num(p.BKZFMoney)
                   + QStringLiteral(" As BKZFMoney, Hotel_BKKD.* FROM Hotel_BKKD WHERE Hotel_BKKD.Code = ") + SqlText(p.Code)
                   + QStringLiteral(" And BillCode = ") + SqlText(in.SecondBillCode);
        }
        default: {
            const auto t = SqlName::Make(in.Table);
            if (!t)
                return QString();
            // The grid's codes travel as one text column: A1 and B2 become 'A1,B2'.
            return QStringLiteral("SELECT ") + num(p.YJMoney) + QStringLiteral(" As YJMoney, ")
                   + SqlText(in.GridCodes.join(QLatin1Char(','))) + QStringLiteral(" As CodeList, ") + t->text()
                   + QStringLiteral(".* FROM ") + t->text() + placeTest(t->text(), in);
        }
        }
    }
    const auto t = SqlName::Make(in.Table);
    if (!t)
        return QString();
    const QString &T = t->text();
    const QString where = QStringLiteral(" WHERE ") + T + QStringLiteral(".Code = ") + SqlText(in.Order.Code);
    // These headers are read without the payment-type joins below, so their rows carry no
    // SKTypeEx, FKTypeEx or TKTypeEx.
    if (in.OrderType == 56 || T.startsWith(QLatin1String("SC")) || T.startsWith(QLatin1String("CW")))
        return QStringLiteral("SELECT ") + T + QStringLiteral(".* FROM ") + T + where;
    // Outer joins: a bill whose receipt, payment or refund type has no text still prints.
    return QStringLiteral("SELECT ") + T + QStringLiteral(".*, S.SKTypeEx, F.FKTypeEx, K.TKTypeEx FROM ") + T
           + QStringLiteral(" LEFT JOIN Pub_SFType AS S ON ") + T + QStringLiteral(".SKType = S.SKType")
           + QStringLiteral(" LEFT JOIN Pub_SFType AS F ON ") + T + QStringLiteral(".FKType = F.FKType")
           + QStringLiteral(" LEFT JOIN Pub_SFType AS K ON ") + T + QStringLiteral(".TKType = K.TKType") + where;
}

RecordsetPtr GetPrintHeadSql(const PrintBillInput &in, DbAdo *db)
{
    if (!db)
        db = gDbAdo.get();
    const QString sql = PrintHeadSql(in);
    // A null result covers a missing connection, an empty statement and a failed query alike.
    if (!db || sql.isEmpty())
        return nullptr;
    return db->OpenRecordset(sql);
}

QString GetPrintDetailSql(const PrintBillInput &in)
{
    const auto d = SqlName::Make(in.DetailTable);
    if (!d)
        return QString();
    const QString &D = d->text();
    if (in.Hotel) {
        // The second place's guest bill takes precedence over the place's own.
        QString code = in.SecondBillCode.isEmpty() ? in.Place.BillCode : in.SecondBillCode;
        // With list price 10, price 8 and amount 3, SumHK is 30 and SumYH is 6.
        QString sql = QStringLiteral("SELECT *, OriginPrice * Amount As SumHK, Amount * (OriginPrice - Price) As SumYH FROM ") + D;
        if (in.MsgID == 1166) {
            // Unlike the settled header, an empty left list does not cancel the statement here: it
            // falls back to the single bill chosen above.
            const QString list = billCodeList(in.LeftBillCodes);
            sql += QStringLiteral(" Where ") + (list.isEmpty() ? QStringLiteral("BillCode = ") + SqlText(code) : list);
        } else {
            sql += QStringLiteral(" Where BillCode = ") + SqlText(code);
        }
        if (in.Unprinted)
            sql += QStringLiteral(" And PrintFlag = 0 And MtlType <> 2");
        sql += in.Group ? QStringLiteral(" Order By GroupName, OrderNo") : QStringLiteral(" Order By OrderNo");
        return sql;
    }
    const QString code = SqlText(in.Order.Code);
    if (!isStockLineTable(D))
        return QStringLiteral("SELECT * FROM ") + D + QStringLiteral(" Where BillCode = ") + code + QStringLiteral(" Order By OrderNo");
    // Prices are part of the grouping, so goods sold at two prices keep two rows. Two lines of 2
    // and 3 at the same list price 10 become one with Amount 5 and SumHK 50. The result has no
    // GroupName and is ordered by goods code, not line position.
    if (in.MergeCode) {
        return QStringLiteral("Select CLCode, CodeEx, CLName, XHType, Unit, OriginPrice, Price, CJPrice, Sum(Amount) As Amount, "
                              "Sum(OriginPrice * Amount) As SumHK, Sum(SumP) As SumP, Sum(SumCess) As SumCess, "
                              "Sum(SumP - SumCess) As SumNoTax From ")
               + D + QStringLiteral(" Where BillCode = ") + code + typeFilter(in.OrderType, QString())
               + QStringLiteral(" Group By CLCode, CodeEx, CLName, XHType, Unit, OriginPrice, Price, CJPrice Order By CLCode");
    }
    // The outer join keeps a line whose goods code is not in v_PubCJB; its GroupName is then Null.
    QString sql = QStringLiteral("SELECT J.*, J.OriginPrice * J.Amount As SumHK, J.SumP - J.SumCess As SumNoTax, V.GroupName FROM ")
                  + D + QStringLiteral(" AS J LEFT JOIN v_PubCJB AS V ON J.CLCode = V.Code Where J.BillCode = ") + code;
    sql += typeFilter(in.OrderType, QStringLiteral("J."));
    return sql + QStringLiteral(" Order By J.OrderNo");
}

void BuildRptParm(PrintParms &dicParms, const clsOrder &cOrder, int lngOrderType, const QString &strDetailTable, DbAdo *db)
{
    // Cleared before the connection is checked, so values of a previously printed bill cannot
    // remain even when nothing can be read.
    dicParms = PrintParms();
    if (!db)
        db = gDbAdo.get();
    if (!db)
        return;
    const QString proc = QStringLiteral("BuildRptParm");
    // A failed query is logged and gives null, which each block below tests, so one failure does
    // not stop the others.
    auto open = [&](const QString &sql, const QVariantList &args) {
        RecordsetPtr rs = db->OpenRecordsetParams(sql, args);
        if (!rs)
            WriteErrLog(QStringLiteral("mdlJXC"), proc, QString(), db->LastError());
        return rs;
    };
    // The bill holds the party's name, not its code. If several rows share that name, the one with
    // the lowest ID is used.
    if (!cOrder.Vender.isEmpty()) {
        RecordsetPtr rs = open(QStringLiteral("Select *, Code As CorpCode, Name As CorpName From Pub_Vender Where Name = ? Order By ID"),
                               {cOrder.Vender});
        if (rs && !rs->Eof())
            addRow(dicParms, QStringLiteral("v_"), *rs);
    }
    if (!cOrder.Customer.isEmpty()) {
        RecordsetPtr rs = open(
            QStringLiteral("Select *, Code As CorpCode, Name As CorpName From Pub_Customer Where Name = ? Order By ID"),
            {cOrder.Customer});
        if (rs && !rs->Eof())
            addRow(dicParms, QStringLiteral("c_"), *rs);
    }
    // Rows are read in ID order, so of codes that differ only in letter case the last one wins.
    if (RecordsetPtr rs = open(QStringLiteral("Select Code, Cont From Sys_Info Order By ID"), {})) {
        for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
            dicParms.insert(QStringLiteral("l_") + Vb::CStr(rs->Value(0)).toLower(), Vb::CStr(rs->Value(1)));
    }
    if (lngOrderType == 58) {
        if (const auto d = SqlName::Make(strDetailTable)) {
            RecordsetPtr rs = open(QStringLiteral("SELECT *, OriginPrice * Amount As SumHK FROM ") + d->text()
                                       + QStringLiteral(" Where BillCode = ? And IsZZCX = 1 Order By OrderNo"),
                                   {cOrder.Code});
            // Only the first product line by OrderNo is used, even if the bill has more.
            if (rs && !rs->Eof())
                addRow(dicParms, QStringLiteral("zz_"), *rs);
        }
        // Set even when no product line was found: type 0 gives the assembly caption, any other
        // value the disassembly one.
        dicParms.insert(QStringLiteral("zz_zzcxtype"), cOrder.ZZCXType == 0 ? QStringLiteral("组装单") : QStringLiteral("拆卸单"));
    }
}
