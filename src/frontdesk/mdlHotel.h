#pragma once
// Guest bills of the front desk: bill types per command, totals, the rewrite of a bill's
// lines, and the state changes that several tills may race for. Every state change is a
// conditional update whose row count is checked; a lost race rolls back and says so.

#include "clsHotel.h"
#include "RunValues.h"
#include "clsMtl.h"
#include "mdlOrderStock.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <optional>
#include <QString>

class DbAdo;
class clsHotel;

// A front-desk write that failed: the log keeps text under proc (module "mdlHotel"), *error
// the cashier's words, never an engine's raw text. Always false.
bool HotelFail(const QString &proc, const QString &text, QString *error);
// "(?,?,...)": the marks of n bound values of an In list.
QString HotelInMarks(qsizetype n);
// The same for the connection's last failed statement.
bool HotelFailDb(const QString &proc, DbAdo &db, QString *error);

// The bill type of a front-desk command: family (21 rooms when roomFlag is not 0, else by
// the module id: 21, 22, 24, any other 26) × 100 + the command's kind; 0 for other ids.
int GetHotelOrderType(int msgId, int roomFlag, int moduleId);

// Refreshes the timed fees of the bill and stores its totals in Hotel_BKKD; copies them to
// hotel when given. False with *error when nothing was stored.
bool CalcHotel(DbAdo &db, const QString &billCode, clsHotel *hotel = nullptr, QString *error = nullptr);

// A front-desk line that moves stock: goods or a dish, not a room fee, with a goods code, not
// the minimum-consumption top-up. It leaves the warehouse the line names (CKName).
bool IsHotelStockLine(const clsMtl &m);

// The stock a front-desk write moves: the places of its lines and the earliest moment a
// movement of them changed. Only the stock checks from that moment on are brought back to
// their counts, so a sale with no check after it costs one indexed look-up. A line without a
// date of its own counts before every check: then every check of its places is reposted.
class HotelStockMoves
{
public:
    // The line's warehouse and goods when it moves stock and names a warehouse, moved at the
    // line's own time (XFDate).
    void Add(const clsMtl &m);
    // The line's place, moved at `when` (a reversal stored at its own moment).
    void Add(const clsMtl &m, const QDateTime &when);
    const StockPlaces &Places() const { return m_places; }
    // Invalid: every check of the places.
    QDateTime From() const { return m_undated ? QDateTime() : m_from; }
    // RecountStock of the places from From(); for a transaction that claimed their rows.
    bool Recount(DbAdo &db) const;

private:
    StockPlaces m_places;
    QDateTime m_from;
    bool m_undated = false;
};

struct HotelLinesSave
{
    QString BillMan;        // the operator saving
    QString CKName;         // the warehouse of new lines: the default warehouse ("DftCK")
    // "ChageJSState": a new service line makes its technician busy; the run's setting
    bool ChangeJSState = gRun().ChageJSState != 0;
    // The bill as the window loaded it: the IDs of the lines it read (only those are updated
    // or deleted; without the set, every line stored now counts as loaded) and the guest
    // bill's version (see HotelAddConsume).
    std::optional<QSet<int>> LoadedIds;
    std::optional<int> LoadedVersion;
};

// Rewrites the stored lines of billCode to lines, in grid order, in one transaction: a line
// whose ID is a stored line of the bill is updated in place, any other is inserted under a
// new ID (written back into the line), stored lines no longer listed are deleted, all by
// ID and only among the lines the window loaded (opt.LoadedIds). OrderNo
// becomes the position (1-based), PrintFlag 1 for lines saved before. A place sold as an
// item (a line of kind 2) that the bill newly sells is claimed in YL_Hotel (free → occupied
// with the bill's code; refused when another bill holds it), one no longer sold is freed.
// New service lines send their technician (only while idle). New lines take the warehouse
// opt.CKName, stored ones keep theirs; the stock of their goods is recounted in the
// warehouses before and after. Then the totals. On any failure nothing of it stays.
bool SaveHotelLines(DbAdo &db, const QString &billCode, const QList<clsMtlPtr> &lines,
                    const HotelLinesSave &opt, QString *error = nullptr);

// A sale line's price comes down to 0.00 at most (a gift); money goes back only by a return
// line (a quantity below 0). The refusal of the first line at a deal price below 0, naming
// it; empty when there is none. A stored line keeps a price it was stored at (storedPrices:
// deal price by line ID), so a bill stored so before can still be saved.
QString LinePriceBelowZero(const QList<clsMtlPtr> &lines, const QHash<int, double> &storedPrices = {});

// A technician goes busy only while idle; sent in turn ("轮单") he goes to the end of the
// rotation. Returns false when he was not idle (busy is then not set) and changeState is on.
bool SetJSBusy(DbAdo &db, const QString &code, const QString &mode, bool changeState);
// A busy technician goes idle; others are left alone.
bool SetJSIdle(DbAdo &db, const QString &code);

// Claims a place for a new bill: state 1 with the bill code, only while it is free (0) or
// reserved (2). False when another till took it first (or it is in another state).
bool ClaimPlaceForBill(DbAdo &db, const QString &placeCode, const QString &billCode,
                       int parentId = 0, const QString &parentCode = QString(),
                       const QString &placeTable = QStringLiteral("Hotel"));

// The list the place's row and its linked places are read from: the rooms' view for a room,
// the hand tags' view otherwise (IDs repeat across the place tables).
QString PlaceViewOf(DbAdo &db, const clsHotel &hotel);

// Sums the deposits and totals of the open bills of the place's group (the place, its main
// place, the other places linked to that and its own linked places) into hotel; with
// recompute each bill's totals are refreshed first. False (hotel unchanged) on failure.
bool CalcHotels(DbAdo &db, clsHotel &hotel, bool recompute, QString *error = nullptr);
// The minimum-consumption top-up line of the place's bill: priced MinConsume - TotalPrice,
// amount 1; written once per place and bill (a second call rewrites the same line).
bool AddMinConsumeLine(DbAdo &db, const clsHotel &hotel, const QString &billMan, QString *error = nullptr);
bool DelMinConsumeLine(DbAdo &db, const clsHotel &hotel);
// A place object from the first row whose field equals value: source is a table or view
// name, or a select text that the condition is appended to with " And ". Nothing when no
// row matches or the query fails.
clsHotelPtr GetHotelByCode(DbAdo &db, const QString &value, const QString &source, const QString &field);
// Deletes the open guest bill of the place in one transaction: claims the place back to
// free (only while it still holds this open bill), unlinks its linked places, frees the
// places it sold as items and the technicians of its running services, removes its lines
// and recounts the stock of their goods. Its deposits stay on record: each payment mode's
// deposit is given back by a refund row written by billMan, so the shift's cash still
// shows what came in and went out. Refuses a place without a bill. The deletion is always
// logged, naming authorisedBy (the operator whose password allowed it) when given.
// placeTable holds the place and its linked places (the rooms unless named).
bool DeleteHotelBill(DbAdo &db, const clsHotel &hotel, const QString &billMan, QString *error = nullptr,
                     const QString &placeTable = QStringLiteral("Hotel"), const QString &authorisedBy = QString());

// A front-desk action another operator's name and password authorised: logged whatever the
// log setting, under the operator logged in (the log's own column) and naming the one who
// authorised it in the operation. Never stops the action (as the log).
bool LogAuthorised(DbAdo &db, const QString &billCode, const QString &operation, const QString &action,
                   const QString &authorisedBy);
