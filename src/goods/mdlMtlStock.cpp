#include "mdlMtlStock.h"

#include "Clock.h"
#include "DbAdo.h"
#include "FlexGrid.h"
#include "MsgService.h"
#include "VbRuntime.h"
#include "mdlFile.h"
#include "mdlMtl.h"
#include "mdlMtlGrid.h"
#include "mdlParmSet.h"

#include <QHash>
#include <QSet>

namespace
{
const QString kModule = QStringLiteral("mdlMtl");

QStringList g_warehouses;
bool g_warehousesLoaded = false;

// Goods codes compare without regard to letter case, as the database compares them.
QString codeKey(const QString &code) { return code.toLower(); }

// The distinct codes of the lines, in their first order.
QStringList distinctCodes(const QList<clsMtlPtr> &lines)
{
    QStringList codes;
    QSet<QString> seen;
    for (const clsMtlPtr &m : lines) {
        if (m && !seen.contains(codeKey(m->Code))) {
            seen.insert(codeKey(m->Code));
            codes.append(m->Code);
        }
    }
    return codes;
}

// "?, ?, ..." for n values.
QString marks(qsizetype n)
{
    QStringList m;
    m.reserve(n);
    for (qsizetype i = 0; i < n; ++i)
        m.append(QStringLiteral("?"));
    return m.join(QStringLiteral(", "));
}

QVariantList params(const QVariantList &head, const QStringList &codes)
{
    QVariantList p = head;
    for (const QString &c : codes)
        p.append(c);
    return p;
}

// code -> Sum(Amount*IOType) over the view for the codes in the warehouse; false when the
// query failed.
bool groupedSums(DbAdo &db, const QString &view, const QString &ck, const QStringList &codes,
                 const QString *excludeBill, QHash<QString, double> &sums)
{
    QString sql = QStringLiteral("Select CLCode, Sum(Amount*IOType) As SumAmount From ") + view
                  + QStringLiteral(" Where CkName = ?");
    QVariantList head{ck};
    if (excludeBill) {
        sql += QStringLiteral(" And BillCode <> ?");
        head.append(*excludeBill);
    }
    sql += QStringLiteral(" And CLCode In (") + marks(codes.size()) + QStringLiteral(") Group By CLCode");
    RecordsetPtr rs = db.OpenRecordsetParams(sql, params(head, codes));
    if (!rs)
        return false;
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
        sums.insert(codeKey(Vb::CStr(rs->Value(0))), Vb::Val(Vb::CStr(rs->Value(1))));
    return true;
}

QString stockRowsWhere(const QStringList &codes)
{
    return QStringLiteral(" Where CKName = ? And CLCode In (") + marks(codes.size()) + QLatin1Char(')');
}

// Sets the claimed stock rows of the codes that have movements to the sum of them. The sum
// is one grouped query with the warehouse and codes as values, so that the engines read the
// movement views by their indexes (a sum correlated with each stock row would scan every
// movement per row).
bool sumRows(DbAdo &db, const QString &ck, const QStringList &codes)
{
    const QVariantList args = params({ck}, codes);
    return db.ExecuteSqlParams(
        QStringLiteral("Update JXC_CKCJB Set Amount = V.SumAmount From (Select CkName, CLCode, "
                       "Sum(Amount*IOType) As SumAmount From v_cjkcYL Where CkName = ? And CLCode In (")
            + marks(codes.size())
            + QStringLiteral(") Group By CkName, CLCode) V Where JXC_CKCJB.CKName = V.CkName And "
                             "JXC_CKCJB.CLCode = V.CLCode"),
        args);
}

bool loadWarehouses(DbAdo &db)
{
    RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select * From JXC_CK Order By OrderNo"));
    if (!rs) {
        WriteErrLog(kModule, QStringLiteral("LoadProp"), QString(), db.LastError());
        return false;
    }
    g_warehouses.clear();
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
        const QVariant name = rs->Value(QStringLiteral("Name"));
        if (name.isNull() || !name.isValid()) {
            WriteErrLog(kModule, QStringLiteral("LoadProp"), QString(), QStringLiteral("仓库名称为空"));
            break;
        }
        g_warehouses.append(Vb::CStr(name));
    }
    g_warehousesLoaded = true;
    return true;
}
}  // namespace

MtlStockCheck CheckMtlsStock(const QString &strCK, const QList<clsMtlPtr> &lines, int lDirection, DbAdo *db)
{
    MtlStockCheck result;
    DbAdo *conn = MtlAccountDb(db);
    const QStringList codes = distinctCodes(lines);
    if (codes.isEmpty()) {
        result.ok = true;
        return result;
    }
    auto fail = [&](const QString &why) {
        WriteErrLog(kModule, QStringLiteral("IsValidMtlEx"), QStringLiteral("cOrder"), why);
        result.failed = true;
        return result;
    };
    if (!conn)
        return fail(QStringLiteral("没有数据库连接"));

    const QString billCode = lines.first() ? lines.first()->BillCode : QString();
    QHash<QString, double> before;
    if (!groupedSums(*conn, QStringLiteral("v_cjio"), strCK, codes, &billCode, before))
        return fail(conn->LastError());

    QHash<QString, QPair<double, double>> limits;
    RecordsetPtr rs = conn->OpenRecordsetParams(
        QStringLiteral("Select CLCode, UpAmount, DownAmount From JXC_CKCJB") + stockRowsWhere(codes),
        params({strCK}, codes));
    if (!rs)
        return fail(conn->LastError());
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
        const QString key = codeKey(Vb::CStr(rs->Value(0)));
        if (!limits.contains(key))
            limits.insert(key, {Vb::Val(Vb::CStr(rs->Value(1))), Vb::Val(Vb::CStr(rs->Value(2)))});
    }

    // The whole bill's movement of each goods: two lines of 6 out of a stock of 10 leave -2.
    QHash<QString, double> after = before;
    for (const clsMtlPtr &m : lines) {
        if (m)
            after[codeKey(m->Code)] += lDirection * m->Amount();
    }

    const bool allowNegative = gParmSet().AllowZeroKC != 0;
    result.ok = true;
    for (int i = 0; i < lines.size(); ++i) {
        const clsMtlPtr &m = lines.at(i);
        if (!m)
            continue;
        const QString key = codeKey(m->Code);
        const auto lim = limits.value(key, {0.0, 0.0});
        m->CurCkSumAmount = after.value(key);
        m->UpAmount = lim.first;
        m->DownAmount = lim.second;
        m->GetWarnMsg(strCK);
        const bool holdsStock = m->MtlType == clsMtl::mtGoods || m->MtlType == clsMtl::mtDish;
        if (!result.ok || !holdsStock || allowNegative || m->CurCkSumAmount >= 0)
            continue;
        result.ok = false;
        result.refusedLine = i;
        result.message = NegativeStockText(*m, strCK, before.value(key), m->CurCkSumAmount);
    }
    return result;
}

bool IsValidMtls(const QString &strCK, const QList<clsMtlPtr> &lines, int lDirection, DbAdo *db)
{
    const MtlStockCheck check = CheckMtlsStock(strCK, lines, lDirection, db);
    if (!check.message.isEmpty())
        MsgBox(check.message, MsgService::OKOnly, MsgService::Exclamation);
    return check.ok;
}

bool IsValidMtlEx(const QString &strCK, const clsMtlPtr &cMtl, int lDirection, DbAdo *db)
{
    if (!cMtl)
        return false;
    return IsValidMtls(strCK, {cMtl}, lDirection, db);
}

bool ClaimMtlStockRows(const QString &strCK, const QStringList &codes, DbAdo &db, bool zero)
{
    const QString ck = Vb::Trim(strCK);
    if (codes.isEmpty() || ck.isEmpty())
        return true;
    const QString where = stockRowsWhere(codes);
    const QVariantList args = params({ck}, codes);
    const QString claim = QStringLiteral("Update JXC_CKCJB Set GG = '1'") + (zero ? QStringLiteral(", Amount = 0") : QString());
    if (!db.ExecuteSqlParams(claim + where, args))
        return false;
    if (db.RowsAffected() == codes.size())
        return true;
    RecordsetPtr rs = db.OpenRecordsetParams(QStringLiteral("Select CLCode From JXC_CKCJB") + where, args);
    if (!rs)
        return false;
    QSet<QString> present;
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
        present.insert(codeKey(Vb::CStr(rs->Value(0))));
    for (const QString &code : codes) {
        if (present.contains(codeKey(code)))
            continue;
        // Another workstation may add the same row first: its insert then waits for that
        // one to end, fails, and the claim below takes the row.
        DbContinueOnError goOn(db);
        db.ExecuteSqlParams(QStringLiteral("Insert Into JXC_CKCJB (CKName, CLCode, Amount, GG) Values (?, ?, 0, '1')"),
                            {ck, code});
    }
    // Again over all of them: a row that another workstation added after the first claim
    // is claimed now, so that no one rewrites it while this transaction counts.
    if (!db.ExecuteSqlParams(claim + where, args))
        return false;
    if (db.RowsAffected() < codes.size()) {
        db.SetLastError(QStringLiteral("仓库[") + ck + QStringLiteral("]的库存行无法写入"));
        return false;
    }
    return true;
}

bool RecountClaimedStockRows(const QString &strCK, const QStringList &codes, DbAdo &db)
{
    const QString ck = Vb::Trim(strCK);
    if (codes.isEmpty() || ck.isEmpty())
        return true;
    if (db.DbKind() == DbAdo::KindServer) {
        // The rows are this transaction's already, so no one moves their goods while it
        // counts: one statement sets each row to its own sum, which the server reads by the
        // movement index row by row (cheaper than zeroing, grouping the whole set and
        // joining it back). The local file keeps the grouped form below, where a sum
        // correlated with each row would scan every movement per row.
        if (!db.ExecuteSqlParams(QStringLiteral("Update JXC_CKCJB Set Amount = (Select Coalesce(Sum(V.Amount*V.IOType), 0) "
                                                "From v_cjkcYL V Where V.CkName = JXC_CKCJB.CKName And V.CLCode = JXC_CKCJB.CLCode)")
                                     + stockRowsWhere(codes),
                                 params({ck}, codes)))
            return false;
        if (db.RowsAffected() == codes.size())
            return true;
    }
    return ClaimMtlStockRows(ck, codes, db, true) && sumRows(db, ck, codes);
}

bool UpdateMtlsCKKC(const QString &strCK, const QList<clsMtlPtr> &lines, DbAdo *db)
{
    DbAdo *conn = MtlAccountDb(db);
    const QString ck = Vb::Trim(strCK);
    const QStringList codes = distinctCodes(lines);
    // Goods kept in no named warehouse have no stock row to keep.
    if (codes.isEmpty() || ck.isEmpty())
        return true;
    auto fail = [&](const QString &why) {
        WriteErrLog(kModule, QStringLiteral("UpdateMtlCKKC"), ck, why);
        return false;
    };
    if (!conn)
        return fail(QStringLiteral("没有数据库连接"));

    DbTransaction tr(*conn);
    // The claim first (each row's stock starts again from 0): the sum that follows sees
    // every movement committed before the claim was granted.
    if (!ClaimMtlStockRows(ck, codes, *conn, true) || !sumRows(*conn, ck, codes))
        return fail(conn->LastError());
    QHash<QString, double> stock;
    RecordsetPtr rs = conn->OpenRecordsetParams(QStringLiteral("Select CLCode, Amount From JXC_CKCJB") + stockRowsWhere(codes),
                                                params({ck}, codes));
    if (!rs)
        return fail(conn->LastError());
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
        stock.insert(codeKey(Vb::CStr(rs->Value(0))), Vb::Val(Vb::CStr(rs->Value(1))));
    for (const clsMtlPtr &m : lines) {
        if (m)
            m->CurCkSumAmount = stock.value(codeKey(m->Code));
    }
    if (!tr.Commit())
        return fail(conn->LastError());
    return true;
}

bool UpdateMtlCKKC(const QString &strCK, const clsMtlPtr &cMtl, DbAdo *db)
{
    return cMtl && UpdateMtlsCKKC(strCK, {cMtl}, db);
}

QStringList MtlWarehouseNames(DbAdo *db)
{
    DbAdo *conn = MtlAccountDb(db);
    if (!g_warehousesLoaded && conn)
        loadWarehouses(*conn);
    return g_warehouses;
}

void ResetMtlStockCache()
{
    g_warehouses.clear();
    g_warehousesLoaded = false;
}

QString GetCKAmountInfo(const clsMtlPtr &cMtl, bool bRefresh, DbAdo *db)
{
    if (!cMtl)
        return QString();
    if (!bRefresh && !cMtl->CKAmountInfo.isEmpty())
        return cMtl->CKAmountInfo;
    DbAdo *conn = MtlAccountDb(db);
    if (!conn) {
        WriteErrLog(kModule, QStringLiteral("GetCKAmountInfo"), QString(), QStringLiteral("没有数据库连接"));
        return QString();
    }
    const QStringList warehouses = MtlWarehouseNames(conn);
    QString text = cMtl->Code + QLatin1Char('|') + cMtl->name + QStringLiteral("\r\n");
    if (!warehouses.isEmpty()) {
        QVariantList args;
        for (const QString &w : warehouses)
            args.append(w);
        args.append(cMtl->Code);
        RecordsetPtr rs = conn->OpenRecordsetParams(
            QStringLiteral("Select CKName, Amount From JXC_CKCJB Where CKName In (") + marks(warehouses.size())
                + QStringLiteral(") And CLCode = ?"),
            args);
        if (!rs) {
            WriteErrLog(kModule, QStringLiteral("GetCKAmountInfo"), QString(), conn->LastError());
            return QString();
        }
        for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
            text += QStringLiteral("仓库:") + Vb::CStr(rs->Value(0)) + QStringLiteral(":当前库存：")
                    + Vb::CStr(rs->Value(1)) + QStringLiteral("\r\n");
    }
    cMtl->CKAmountInfo = text;
    return text;
}

namespace
{
// The stock-take preparation of the given rows: each line taken at its book.
bool prepareStockTake(FlexGrid &grid, const QString &ck, const QList<QPair<int, clsMtlPtr>> &rows,
                      const StockTakeAt &at, DbAdo *db, const QString &proc,
                      std::optional<double> counted = std::nullopt)
{
    DbAdo *conn = MtlAccountDb(db);
    QList<clsMtlPtr> lines;
    for (const auto &r : rows) {
        if (!r.second) {
            WriteErrLog(kModule, proc, QString::number(r.first), QStringLiteral("行没有商品数据"));
            return false;
        }
        lines.append(r.second);
    }
    if (distinctCodes(lines).isEmpty())
        return true;
    if (Vb::Trim(ck).isEmpty()) {
        for (const auto &[row, m] : rows)
            SetStockTakeBook(grid, row, m, std::nullopt, counted);
        return true;
    }
    if (!conn) {
        WriteErrLog(kModule, proc, QString(), QStringLiteral("没有数据库连接"));
        return false;
    }
    // The stock rows recounted under their claim, as the stock check finds them; then the book.
    QHash<QString, double> books;
    if (!UpdateMtlsCKKC(ck, lines, conn) || !StockTakeBooks(*conn, ck, distinctCodes(lines), at, books)) {
        WriteErrLog(kModule, proc, QString(), conn->LastError());
        return false;
    }
    for (const auto &[row, m] : rows)
        SetStockTakeBook(grid, row, m, books.value(codeKey(m->Code)), counted);
    return true;
}
}  // namespace

namespace
{
// Sum(Amount*IOType) of the movements of the codes (none: every goods) in the warehouse up to
// a bill's moment: dated before it, without a date, or at the same second by a bill of an ID
// below upToId (with no ID, every bill at that second); the lines of exceptBill left out.
bool sumsUpTo(DbAdo &db, const QString &ck, const QStringList &codes, const QString &date, qint64 upToId,
              const QString &exceptBill, QHash<QString, double> &sums)
{
    sums.clear();
    bool dated = false;
    QDateTime when = date.trimmed().isEmpty() ? QDateTime() : Vb::CDate(date, &dated);
    if (!dated)
        when = Clock::Now();
    // Whole seconds, as bill dates are stored.
    when = when.addMSecs(-when.time().msec());
    // Lines of a bill without its header have no date and count, as they count in the stock row.
    QString sql = QStringLiteral("Select CLCode, Sum(Amount*IOType) From v_cjkc Where CkName = ? And (BillDate Is Null Or ");
    QVariantList args{ck};
    if (upToId > 0) {
        sql += QStringLiteral("BillDate < ? Or (BillDate = ? And BillID < ?))");
        args << when << when << upToId;
    } else {
        sql += QStringLiteral("BillDate <= ?)");
        args << when;
    }
    if (!exceptBill.isEmpty()) {
        sql += QStringLiteral(" And (BillCode Is Null Or BillCode <> ?)");
        args.append(exceptBill);
    }
    if (!codes.isEmpty())
        sql += QStringLiteral(" And CLCode In (") + marks(codes.size()) + QLatin1Char(')');
    RecordsetPtr rs = db.OpenRecordsetParams(sql + QStringLiteral(" Group By CLCode"), params(args, codes));
    if (!rs)
        return false;
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
        sums.insert(codeKey(Vb::CStr(rs->Value(0))), Vb::Val(Vb::CStr(rs->Value(1))));
    return true;
}
}  // namespace

bool StockTakeBooks(DbAdo &db, const QString &strCK, const QStringList &codes, const StockTakeAt &at,
                    QHash<QString, double> &books)
{
    books.clear();
    const QString ck = Vb::Trim(strCK);
    return ck.isEmpty() || sumsUpTo(db, ck, codes, at.date, at.billId, at.bill, books);
}

bool StockAfterBill(DbAdo &db, const QString &strCK, const QStringList &codes, qint64 billId, const QString &billDate,
                    QHash<QString, double> &stock)
{
    stock.clear();
    const QString ck = Vb::Trim(strCK);
    return ck.isEmpty() || codes.isEmpty() || sumsUpTo(db, ck, codes, billDate, billId + 1, QString(), stock);
}

QString NegativeStockText(const clsMtl &m, const QString &strCK, double before, double after)
{
    const QString cr = QStringLiteral("\r");
    return QStringLiteral("  商品[") + m.Code + QStringLiteral("  ") + m.name + QStringLiteral("]在仓库 [") + strCK
           + QStringLiteral("]中当前库存为 [ ") + Vb::NumToText(before) + QStringLiteral("],将出现负库存")
           + Vb::NumToText(after) + QStringLiteral("小于零!") + cr + cr
           + QStringLiteral(" 因为您在系统选项中设置了不允许零库存出库,整张单据将无法保存，请您先增加该商品库存再做出库操作！")
           + cr + cr + QStringLiteral("您可以在【系统选项】中的【常规】设置中 【仓库选项设置】中设置 是否运行负库存出库！");
}

void TakeStockBook(clsMtl &m, double book)
{
    m.QMAmount = book;
    if (m.BookCounted)
        m.AmountExec = book;
    m.SetAmount(m.AmountExec - book);
}

QString NegativeCountText(const QString &code)
{
    return QStringLiteral("商品[") + code + QStringLiteral("]的盘点数量不能为负数！");
}

void SetStockTakeBook(FlexGrid &grid, int row, const clsMtlPtr &m, std::optional<double> book, std::optional<double> counted)
{
    if (counted) {
        m->AmountExec = *counted;
        m->BookCounted = false;
    }
    // Without a warehouse there is no book: the line keeps its count (book 0 in the line, as
    // book = counted - difference) and shows neither book nor difference.
    TakeStockBook(*m, book.value_or(0));
    UpdateMtlToGrid(grid, m, row, true);
    if (!book)
        for (const char *key : {"QMAmount", "Amount"})
            if (const int col = grid.ColIndex(QLatin1String(key)); col >= 0)
                grid.SetTextMatrix(row, col, QString());
}

bool UpdateCKKC(FlexGrid &grid, const QString &strCK, const clsMtlPtr &cMtl, int lRow, DbAdo *db, const StockTakeAt &at,
                std::optional<double> counted)
{
    return prepareStockTake(grid, strCK, {{lRow, cMtl}}, at, db, QStringLiteral("UpdateCKKC"), counted);
}

bool UpdateCKKCAll(FlexGrid &grid, const QString &strCK, DbAdo *db, const StockTakeAt &at)
{
    QList<QPair<int, clsMtlPtr>> rows;
    // The entry row below the lines (and any row left blank) holds no goods: nothing to
    // count there, and the lines after it are still counted.
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        const clsMtlPtr m = grid.RowObject<clsMtl>(r);
        if (m && !m->Code.isEmpty())
            rows.append({r, m});
    }
    return prepareStockTake(grid, strCK, rows, at, db, QStringLiteral("UpdateCKKCAll"));
}
