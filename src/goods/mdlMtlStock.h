#pragma once
// Warehouse stock: the check of a bill's lines before it is saved and the recount of the
// stock table JXC_CKCJB (one row per warehouse and goods) from the stock movements.
//
// Stock is never adjusted by adding a line's quantity: it is recounted from every movement
// (v_cjkcYL) and written back whole. Both the check and the recount work per bill, with
// one grouped query over the distinct goods of its lines in the warehouse, so a bill of
// many lines costs a few statements, and two lines of one goods count together.
//
// The recount first claims the stock rows it rewrites (a conditional update that takes
// their row locks), then sums: a second workstation recounting the same goods waits for
// the first to commit and then sees its movements.

#include "clsMtl.h"

#include <QHash>
#include <QList>

#include <optional>

class DbAdo;
class FlexGrid;

// The outcome of a stock check.
struct MtlStockCheck
{
    bool ok = false;          // every line may be saved
    bool failed = false;      // a query could not run (logged); ok is then false
    int refusedLine = -1;     // index of the first refused line
    QString message;          // the refusal, for the window to show
};

// Checks the lines of one bill moving stock in warehouse strCK (direction 1 in, -1 out).
// Each line gets CurCkSumAmount = the goods' stock without this bill's stored lines plus
// the whole bill's movement of that goods, the warehouse's limits in UpAmount/DownAmount
// and its KCFlag from GetWarnMsg. With the option AllowZeroKC 0 a goods or dish line whose
// goods would fall below zero is refused; services, rooms and fees hold no stock and never
// are. Runs on db (nullptr: the account connection).
MtlStockCheck CheckMtlsStock(const QString &strCK, const QList<clsMtlPtr> &lines, int lDirection,
                             DbAdo *db = nullptr);
// One line; a refusal is shown (exclamation, OK). False when refused or the check failed.
bool IsValidMtlEx(const QString &strCK, const clsMtlPtr &cMtl, int lDirection, DbAdo *db = nullptr);
// All lines of a bill; the first refusal is shown.
bool IsValidMtls(const QString &strCK, const QList<clsMtlPtr> &lines, int lDirection, DbAdo *db = nullptr);

// Claims the stock rows of the goods codes in the warehouse (its name trimmed; a missing row
// is added with stock 0; with zero every claimed row's stock is set to 0; a warehouse without
// a name has no rows and claims nothing): a second
// workstation claiming the same rows waits here until this transaction ends and then sees
// its movements. False with db.LastError() when a statement failed.
bool ClaimMtlStockRows(const QString &strCK, const QStringList &codes, DbAdo &db, bool zero = false);

// Recounts the stock rows of the goods codes in the warehouse (its name trimmed) from all
// movements, for a caller whose transaction claimed those rows already (a row still missing
// is added with its count). False with db.LastError() when a statement failed.
bool RecountClaimedStockRows(const QString &strCK, const QStringList &codes, DbAdo &db);

// Recounts the goods of the lines in the warehouse (its name trimmed) from all movements,
// writes each count into JXC_CKCJB (GG "1"; a missing row is added) and into the lines'
// CurCkSumAmount; a warehouse without a name keeps no stock rows and is left alone. One
// transaction (joining the caller's). False when a statement failed (logged; the caller's
// transaction then rolls back).
bool UpdateMtlsCKKC(const QString &strCK, const QList<clsMtlPtr> &lines, DbAdo *db = nullptr);
bool UpdateMtlCKKC(const QString &strCK, const clsMtlPtr &cMtl, DbAdo *db = nullptr);

// The stock of the line's goods in every warehouse: "Code|name" and one line "仓库:<name>:
// 当前库存：<amount>" per stock row, kept in the line's CKAmountInfo and returned from there
// unless bRefresh. Empty when the query failed (logged).
QString GetCKAmountInfo(const clsMtlPtr &cMtl, bool bRefresh, DbAdo *db = nullptr);

// The moment a stock check counts at: its bill date and time as stored and its bill (the code
// and header ID as stored; none while it is new). A movement is part of its book when dated
// before that moment, or at the same second by a bill of a smaller ID (a front-desk sale has
// none; a check not saved yet comes after every bill of its second, as it takes the next ID);
// a line without a bill header always is. A movement dated later, or at the same second by a
// later bill, comes after the check and stays its own, whenever it was saved. An empty date
// is now.
struct StockTakeAt
{
    QString bill;      // the check's code as stored; its own lines are no part of its book
    qint64 billId = 0;
    QString date;      // "yyyy-MM-dd HH:mm:ss"
};

// The book quantities of a stock check: the stock of each goods in the warehouse (its name
// trimmed) at the check's own moment (StockTakeAt), whatever moved it (bills, front-desk
// sales, transfers), its own lines left out, so that a stored check counted again is judged
// at its own time and not against itself. For the codes, or with none every goods that has
// moved there; keyed by the code in lower case, a goods without movements absent. One grouped
// query read by the movement index (warehouse, goods). No warehouse: none. False with
// db.LastError() when the query failed.
bool StockTakeBooks(DbAdo &db, const QString &strCK, const QStringList &codes, const StockTakeAt &at,
                    QHash<QString, double> &books);
// The stock of each goods of codes in the warehouse right after a stored bill (its ID and
// date as stored): every movement up to its moment, its own lines included, by the rule of
// StockTakeAt. Keyed by the code in lower case. False with db.LastError() when the query failed.
bool StockAfterBill(DbAdo &db, const QString &strCK, const QStringList &codes, qint64 billId, const QString &billDate,
                    QHash<QString, double> &stock);
// The refusal of an out-bound bill that takes the goods below zero in the warehouse: the
// stock before the bill and after it.
QString NegativeStockText(const clsMtl &m, const QString &strCK, double before, double after);
// The one rule of a stock-check line, wherever it is worked out (a line counted, the warehouse
// changed, the save): its book is the warehouse's stock; a line whose count was taken from the
// book (BookCounted) follows it; the difference (Amount) is counted (AmountExec) - book.
void TakeStockBook(clsMtl &m, double book);
// The refusal of a negative count of the goods.
QString NegativeCountText(const QString &code);
// A stock-check line at its book (none: no warehouse chosen, shown without book and
// difference) and count (none: the line's own count, or the book for a line whose count was
// taken from it; given: what was counted, the line counted from then on), by TakeStockBook;
// the row is rewritten from the line, so that its "QMAmount", "AmountExec", "Amount" and the
// money of the difference (a difference of 0 is worth 0) show them.
void SetStockTakeBook(FlexGrid &grid, int row, const clsMtlPtr &m, std::optional<double> book,
                      std::optional<double> counted = std::nullopt);

// Stock-take preparation of a row / all rows of a grid: the stock rows of the lines' goods
// recounted (UpdateMtlsCKKC), then each line taken at its book (StockTakeBooks,
// SetStockTakeBook), one row with what was counted of it; all rows keep their counts. Rows
// without goods (the entry row) are passed over. False when a query failed (logged).
bool UpdateCKKC(FlexGrid &grid, const QString &strCK, const clsMtlPtr &cMtl, int lRow, DbAdo *db = nullptr,
                const StockTakeAt &at = {}, std::optional<double> counted = std::nullopt);
bool UpdateCKKCAll(FlexGrid &grid, const QString &strCK, DbAdo *db = nullptr, const StockTakeAt &at = {});

// The warehouses (JXC_CK by OrderNo) as kept for GetCKAmountInfo; loaded on first use.
QStringList MtlWarehouseNames(DbAdo *db = nullptr);
// Forgets the kept warehouse list (a new account set; tests).
void ResetMtlStockCache();
