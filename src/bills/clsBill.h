#pragma once
// One bill with its header and lines, and the three commands that change it in the
// database: Save, Delete and Void. Each command is one transaction on the connection
// (joining one already open there, as a save that builds a follow-up bill does): header,
// lines, warehouse stock, moving-average cost, referenced bills, party totals and the
// operation log are written together or not at all. A command that fails returns false and
// LastError() says why in the user's words (the database's reason, or the refusal: short
// stock, a bill that others reference, a bill another workstation deleted); nothing of it
// stays. A serialization failure or deadlock is tried once more before it is told.
//
// Every change of a stored bill (save, delete, void, audit, flags) first claims its header
// by ID while the stored version is Header.RowVer, the one it was loaded with; a bill that
// another workstation changed meanwhile is refused (Stale()) and nothing is written.
//
// New or edit is decided by Header.ID alone (0: new). A new bill without a code, or whose
// code another bill took meanwhile, gets the next code of its type (CodePrefix, CodeFormat)
// inside the insert; Header.Code then holds the code stored.
//
// Stock: before anything is read or written, the stock rows of every (warehouse, goods) the
// bill touches are claimed (locked); after the bill is written they are recounted, and an
// out-bound bill that leaves a goods below zero is refused (option AllowZeroKC 0). A second
// workstation selling the same goods waits for the first and is checked against what the
// first left.
//
// Lines: a goods line is stored only with the goods it names (a line with a name and no code
// is refused, named). A stock check is judged as it is saved: without its warehouse, or with
// a negative count, it is refused; once its stock rows are claimed every line takes the
// warehouse's book at the check's own date and time (StockTakeAt) and its difference
// (counted - book), so that the stock at that moment is what was counted, whatever book a
// line showed when it was entered, and every later movement moves it on from there. Every
// goods it counted is stored, a difference of 0 included, and once stored a line taken from
// the book is a count: saved again, it keeps what was stored.

#include "clsFee.h"
#include "clsMtl.h"
#include "clsOrder.h"
#include "mdlMtlStock.h"
#include "mdlOrderLines.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <functional>

class DbAdo;

class clsBill
{
public:
    clsOrder Header;
    QList<clsMtlPtr> Lines;         // goods lines (bill types below 60 and 4701 to 5099)
    QList<clsFee> Fees;             // receipt and payment lines (61 to 4699)
    QList<QVariantMap> CertLines;   // voucher lines (above 5100): column -> value
    QList<AntiCodeRow> AntiCodes;   // anti-counterfeit codes of a stock bill
    QString CodePrefix;             // numbering of new codes (the bill type's PreCode, Format)
    QString CodeFormat;
    // The code of the direct requisition the last Save built with a receipt (31, 53) that
    // names its receiving department while the option AutoBuildLLD is 1; empty for none.
    QString FollowUpBill;

    // db nullptr: the account connection.
    bool Save(DbAdo *db = nullptr);
    bool Delete(DbAdo *db = nullptr);
    bool Void(DbAdo *db = nullptr);
    // Audits (lAudit 1) or withdraws the audit (0) of the stored bill (by Header.ID). The
    // flags are claimed by one conditional update: a bill that another workstation audited,
    // withdrew, voided or deleted meanwhile is refused. Auditing an order (types below 10)
    // with a deposit makes its prepayment bill (PrepayMade() true afterwards); withdrawing
    // removes the one it made. One transaction; Header takes CheckFlag, AuthMan and AuthDate
    // only once all of it is written. dtpDate: the prepayment bill's date (empty: today).
    bool Audit(int lAudit, const QString &dtpDate = QString(), DbAdo *db = nullptr);
    bool PrepayMade() const { return m_prepayMade; }
    // Marks the stored bill executed (column "FlagE") or referenced ("FlagF") with value (1
    // or 0), changing nothing else of it; a voided bill is refused. One transaction; Header
    // takes the flag once it is written.
    bool SetFlag(const QString &column, int value, DbAdo *db = nullptr);

    // Loads the bill of the type with that code (header, lines, codes); false when there is
    // none.
    bool Load(int orderType, const QString &code, DbAdo *db = nullptr);

    QString LastError() const { return m_error; }
    // The last command was refused for a reason the user can act on (short stock, a
    // referenced bill), as opposed to a database failure.
    bool Refused() const { return m_refused; }
    // The last command found the stored bill changed, voided or deleted by another
    // workstation since Header was loaded (its ID and RowVer): nothing was written, and the
    // bill should be loaded again before the user goes on.
    bool Stale() const { return m_stale; }

private:
    struct Stored;
    bool begin(DbAdo *&conn);
    bool refuse(const QString &why);
    bool failed(DbAdo &db);
    bool remove(DbAdo *db, bool voiding);
    // One command in one transaction, run once more after a serialization failure or a
    // deadlock (from the bill as handed in); a second one sets the user's words. Inside a
    // caller's transaction the command joins it, and the caller's runner retries.
    bool run(DbAdo &conn, const std::function<bool()> &once);
    bool saveOnce(DbAdo &conn);
    bool removeOnce(DbAdo &conn, bool voiding);
    bool auditOnce(int lAudit, const QString &dtpDate, DbAdo &conn);
    bool setFlagOnce(const QString &column, int value, DbAdo &conn);
    // The header's claim (ClaimOrder); false with the refusal or the reason set.
    bool claim(const clsOrder &header, DbAdo &conn, const QString &sets = QString(), const QVariantList &args = {},
               const QString &condition = QString());
    bool storedVersion(const clsOrder &header, DbAdo &conn, qint32 &version);
    // What a stored bill's line moved: its goods, warehouse and Amount x IOType.
    struct StoredMove
    {
        QString code;
        QString ck;
        double moved = 0;
    };
    bool checkStock(const QList<QPair<int, QString>> &passes, const QList<StoredMove> &stored, DbAdo &db, QString &why);
    // A stock check's lines take the book of its warehouse at the check's moment (its own
    // lines as stored left out) and their differences from it (TakeStockBook). False on failure.
    bool takeStockBooks(const StockTakeAt &at, DbAdo &conn);

    QString m_error;
    bool m_refused = false;
    bool m_prepayMade = false;
    bool m_stale = false;
};

// The moves of a bill's goods lines into and out of stock by bill type: (direction,
// warehouse) per pass; a transfer (57) writes each line twice, in and out. Bill types
// without stock write their lines once with the lines' own direction (direction 0).
QList<QPair<int, QString>> OrderLinePasses(const clsOrder &cOrder);

// A new bill's header copied from another bill: without its ID, code, audit, execution and
// reference states, and without money settled or returned on it.
clsOrder NewOrderCopy(const clsOrder &src);
