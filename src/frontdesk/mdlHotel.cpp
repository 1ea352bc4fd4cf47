/*
 * Keeps hotel bills, their consumption lines and what depends on them in step in the database:
 * places, technicians, stock and totals. Saving a bill's lines claims and frees places, writes the
 * rows, sends technicians, checks returns, recounts stock and then recomputes the totals, all
 * before one commit. Deleting a bill undoes those effects, beginning with a claim on its place.
 * Tills compete through conditional updates: the state a till expects stands in the Where clause,
 * and the number of affected rows tells whether it won. Most failures are logged and turned into a
 * user message on their way out as false.
 */
#include "mdlHotel.h"
#include "mdlHotelReturns.h"

#include "Clock.h"
#include "DbAdo.h"
#include "DbErrors.h"
#include "Money.h"
#include "Recordset.h"
#include "VbRuntime.h"
#include "clsHotel.h"
#include "clsRate.h"
#include "mdlDataBase.h"
#include "mdlFile.h"
#include "mdlHotelWrite.h"
#include "mdlMember.h"
#include "mdlOrderLines.h"
#include "mdlOrderLog.h"
#include "mdlUsers.h"
#include "SqlName.h"
#include "TechnicianState.h"

#include <QSet>

#include <algorithm>

namespace
{
const QString kModule = QStringLiteral("mdlHotel");
// This name is the top-up line's only mark: the line is found, updated, deleted and kept out of
// stock by it. Rows stored under another name would no longer be recognised.
const QString kTopUpName = QStringLiteral("最低消费补差价");

const QString kBoxTaken = QStringLiteral("已被其他账单占用或不是可供状态，请选择可供的房间！");

// The places sold as items among the lines (their codes, once each, in code order).
QStringList BoxCodes(const QList<clsMtlPtr> &lines)
{
    QStringList codes;
    for (const clsMtlPtr &m : lines)
        if (m && m->MtlType == clsMtl::mtRoom && !m->Code.isEmpty() && !codes.contains(m->Code, Qt::CaseInsensitive))
            codes << m->Code;
    // With one fixed order, two saves that claim the same places reach them in the same sequence,
    // whatever order their lines are in.
    std::sort(codes.begin(), codes.end(), [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return codes;
}

// Claims a place sold as an item for the bill: free → occupied with the bill's code. A code
// that names no place holds nothing and passes, as does a place this bill holds already.
bool ClaimBox(DbAdo &db, const QString &code, const QString &billCode, QString *why)
{
    // Test and change are one statement, so of two tills claiming the same free place only one
    // gets an affected row.
    if (!db.ExecuteSqlParams(QStringLiteral("Update YL_Hotel Set State=1, BillCode=? Where Code=? And State=0"),
                             {billCode, code})) {
        *why = db.LastError();
        return false;
    }
    if (db.RowsAffected() == 1)
        return true;
    // No row changed can mean three things: the code names no place, this bill holds it already,
    // or it is taken. The place is read again to tell them apart, and only the last is refused.
    RecordsetPtr rs = db.OpenRecordsetParams(QStringLiteral("Select State, BillCode From YL_Hotel Where Code=?"), {code});
    if (!rs) {
        *why = db.LastError();
        return false;
    }
    if (rs->Eof() || (Vb::CInt(rs->Fields(0).Value()) == 1 && rs->Fields(1).Text().compare(billCode, Qt::CaseInsensitive) == 0))
        return true;
    *why = QStringLiteral("房间[") + code + QStringLiteral("]") + kBoxTaken;
    return false;
}

// Frees a place sold as an item that the bill no longer sells, unless it is the bill's own place.
bool FreeBox(DbAdo &db, const QString &code, const QString &billCode)
{
    // The inner Code Is Not Null matters: a single NULL in a Not In list makes the test unknown
    // for the codes that don't match, and nothing would be freed. Updating no row still counts as
    // success, so a place held by another bill is passed over quietly.
    return db.ExecuteSqlParams(QStringLiteral("Update YL_Hotel Set State=0, BillCode=NULL Where Code=? And State=1 "
                                              "And BillCode=? And Code Not In (Select Code From Hotel_BKKD Where "
                                              "BillCode=? And Code Is Not Null)"),
                               {code, billCode, billCode});
}
}

// Builds the parameter marks for an In clause: n=3 gives "(?,?,?)". The caller binds exactly n
// values; n=0 gives "()" with nothing to bind.
QString HotelInMarks(qsizetype n)
{
    return QStringLiteral("(") + QStringList(n, QStringLiteral("?")).join(QLatin1Char(',')) + QStringLiteral(")");
}

// Returns false in every case, so a caller can log, fill the message and leave in one return
// statement. The log gets the raw text, the user the wording from UserDbMessage; error may be
// null.
bool HotelFail(const QString &proc, const QString &text, QString *error)
{
    WriteErrLog(kModule, proc, QString(), text);
    if (error)
        *error = UserDbMessage(text);
    return false;
}

// Like HotelFail, but hands UserDbMessage the connection itself instead of a text. Call it before
// another statement runs on db, since it reads the last error from there.
bool HotelFailDb(const QString &proc, DbAdo &db, QString *error)
{
    WriteErrLog(kModule, proc, QString(), db.LastError());
    if (error)
        *error = UserDbMessage(db);
    return false;
}

// Decides which lines count for stock: goods and dishes with a code that are not room charges. The
// top-up line is a sum of money, so its name rules it out whatever its type.
bool IsHotelStockLine(const clsMtl &m)
{
    return (m.MtlType == clsMtl::mtGoods || m.MtlType == clsMtl::mtDish) && m.IsRoom == 0 && !m.Code.isEmpty() &&
           m.name != kTopUpName;
}

// Takes the date from the line's own XFDate. A blank or unreadable date is passed on as an invalid
// QDateTime, which the other overload records as undated rather than dropping the line.
void HotelStockMoves::Add(const clsMtl &m)
{
    bool dated = false;
    const QDateTime when = m.XFDate.trimmed().isEmpty() ? QDateTime() : Vb::CDate(m.XFDate, &dated);
    Add(m, dated ? when : QDateTime());
}

// Collects the warehouse and goods pairs to recount and the earliest date among them: lines of 3
// May and 1 May leave 1 May. A line without a warehouse is ignored, as there is no stock place to
// recount.
void HotelStockMoves::Add(const clsMtl &m, const QDateTime &when)
{
    if (!IsHotelStockLine(m) || Vb::Trim(m.CKName).isEmpty())
        return;
    AddStockPlace(m_places, m.CKName, m.Code);
    // An undated line can't move the start date, so it is remembered in a flag of its own.
    if (!when.isValid())
        m_undated = true;
    else if (!m_from.isValid() || when < m_from)
        m_from = when;
}

// Call it after the line rows are written or deleted and before the commit, as both callers here
// do; a recount made earlier would still see the old rows.
bool HotelStockMoves::Recount(DbAdo &db) const
{
    return RecountStock(m_places, db, From());
}

// Builds the order type as family times 100 plus kind: message 1166 in module 24 gives 2405, and
// with a room flag 2105. An unknown message gives 0.
int GetHotelOrderType(int msgId, int roomFlag, int moduleId)
{
    // A room flag outranks the module, and any module other than 21, 22 or 24 falls back to 26.
    // Take-away leaves the formula: 2609 for family 26, 2209 for the other three.
    int family = 26;
    if (roomFlag != 0 || moduleId == 21)
        family = 21;
    else if (moduleId == 22 || moduleId == 24)
        family = moduleId;
    int kind = 0;
    switch (msgId) {
    case 1162: kind = 2; break;
    case 1163: kind = 1; break;
    case 1164: kind = 3; break;
    case 1165: kind = 4; break;
    case 1166: kind = 5; break;
    case 1167: kind = 6; break;
    case 1168: kind = 7; break;
    case 1171: kind = 10; break;
    case 1173: kind = 8; break;
    case 1180: return family == 26 ? 2609 : 2209;  // take-away is a restaurant bill
    case 1194: kind = 13; break;
    default: return 0;
    }
    return family * 100 + kind;
}

// Reprices the bill's room and timed charges first and sums the lines afterwards, since the sums
// must include the new prices. It opens its own DbTransaction even when SaveHotelLines calls it
// within one. hotel may be null when the caller needs only the stored totals.
bool CalcHotel(DbAdo &db, const QString &billCode, clsHotel *hotel, QString *error)
{
    if (billCode.isEmpty())
        return HotelFail(QStringLiteral("CalcHotel"), QStringLiteral("没有账单号"), error);
    DbTransaction tx(db);
    const JFOptions o = JFOptions::Loaded();
    if (!UpdateHotelPrice(db, billCode, o, error) || !UpdateTimedPrice(db, billCode, o, TimedUnitMinutes(), error))
        return false;
    // SumP adds up what is charged, Amount*OriginPrice the value before discounts: 2 pieces with
    // an original price of 50, charged at 80 together, give 80 and 100.
    RecordsetPtr rs = db.OpenRecordsetParams(
        QStringLiteral("Select Sum(SumP) As SumPrice, Sum(Amount*OriginPrice) As SumHK From Hotel_XFMX Where BillCode=?"),
        {billCode});
    if (!rs)
        return HotelFail(QStringLiteral("CalcHotel"), db.LastError(), error);
    double sumPrice = 0;
    double sumHK = 0;
    if (!rs->Eof()) {
        sumPrice = Money::Round(rs->Fields(QStringLiteral("SumPrice")).Value());
        sumHK = Money::Round(rs->Fields(QStringLiteral("SumHK")).Value());
    }
    if (!db.ExecuteSqlParams(QStringLiteral("Update Hotel_BKKD Set TotalSumHK=?, TotalPrice=? Where BillCode=?"),
                             {sumHK, sumPrice, billCode}))
        return HotelFail(QStringLiteral("CalcHotel"), db.LastError(), error);
    if (!tx.Commit())
        return HotelFail(QStringLiteral("CalcHotel"), db.LastError(), error);
    // The caller's object changes only after the commit, so a failed calculation leaves its old
    // totals in place.
    if (hotel) {
        hotel->TotalPrice = sumPrice;
        hotel->TotalSumHK = sumHK;
    }
    return true;
}

// Marks a technician busy if changeState is set, and in the mode tested below moves them to the
// end of the turn order. Returns false when the technician was no longer idle, so the caller must
// give up its transaction.
bool SetJSBusy(DbAdo &db, const QString &code, const QString &mode, bool changeState)
{
    if (changeState) {
        if (!db.ExecuteSqlParams(QStringLiteral("Update YL_JS Set JSState='忙' Where Code=? And ") + TechnicianIdleSql(),
                                 {code}) ||
            db.RowsAffected() != 1)
            return false;
    }
    if (mode == QStringLiteral("轮单")) {
        RecordsetPtr rs = db.OpenRecordsetParams(
            QStringLiteral("Select (Select Count(*) From YL_JS) As N, OrderNo From YL_JS Where Code=?"), {code});
        // Without a row there is no position to move. That fails the call only if the state was to
        // be changed as well.
        if (!rs || rs->Eof())
            return !changeState;
        const int n = int(Vb::Val(rs->Fields(QStringLiteral("N")).Text()));
        const int p = int(Vb::Val(rs->Fields(QStringLiteral("OrderNo")).Text()));
        // Closes the gap, then puts the technician last: of 5, number 2 goes to 5 and the former
        // 3, 4, 5 become 2, 3, 4. In the reverse order the new 5 would be lowered too and share
        // number 4 with the one before.
        if (!db.ExecuteSqlParams(QStringLiteral("Update YL_JS Set OrderNo=OrderNo-1 Where OrderNo>?"), {p}) ||
            !db.ExecuteSqlParams(QStringLiteral("Update YL_JS Set OrderNo=? Where Code=?"), {n, code}))
            return false;
    }
    return true;
}

// Only a busy technician becomes idle; any other state stays. Finding nobody to change is still
// success, so callers learn only of database errors.
bool SetJSIdle(DbAdo &db, const QString &code)
{
    return db.ExecuteSqlParams(QStringLiteral("Update YL_JS Set JSState='闲' Where Code=? And JSState='忙'"), {code});
}

// Returns the refusal text for the first line with a negative price, or an empty string if all
// pass. A line stored at -5 may be saved again at -5, but not at -6, so an old bill stays
// editable. Prices are compared as Money::Units, not as raw doubles. New lines have no stored
// price to appeal to.
QString LinePriceBelowZero(const QList<clsMtlPtr> &lines, const QHash<int, double> &storedPrices)
{
    for (const clsMtlPtr &m : lines) {
        if (!m || Money::Units(m->CJPrice()) >= 0)
            continue;
        if (const auto was = storedPrices.constFind(m->ID);
            m->ID > 0 && was != storedPrices.cend() && Money::Units(*was) == Money::Units(m->CJPrice()))
            continue;
        return QStringLiteral("[") + m->name + QStringLiteral("]的成交价不能小于0！价格最低为0（赠送），") +
               QStringLiteral("退还宾客的款项请用数量为负数的退单。");
    }
    return QString();
}

// Makes the stored lines match the window's list. The entries must not be null: their bill code,
// order number, warehouse and id are written directly, and these changes stay in memory even if
// the save fails.
bool SaveHotelLines(DbAdo &db, const QString &billCode, const QList<clsMtlPtr> &lines,
                    const HotelLinesSave &opt, QString *error)
{
    const QString proc = QStringLiteral("SaveXFMX");
    if (billCode.isEmpty())
        return HotelFail(proc, QStringLiteral("没有账单号，不能保存消费明细！"), error);
    // A new line is stored only with the goods it names.
    if (const QString why = LinesWithoutGoods(lines, true); !why.isEmpty()) {
        if (error)
            *error = why;
        return false;
    }
    DbTransaction tx(db);
    if (!tx.IsActive())
        return HotelFail(proc, db.LastError(), error);
    // What the bill holds of each goods as stored, read inside this transaction after the
    // caller's claim: the returns of this save are judged against it, not the window's copy.
    HeldByGoods held;
    if (!ReadHeldGoods(db, {billCode}, held))
        return HotelFail(proc, db.LastError(), error);
    RecordsetPtr rs = db.OpenRecordsetParams(QStringLiteral("Select * From Hotel_XFMX Where BillCode=? Order By ID"),
                                             {billCode});
    if (!rs)
        return HotelFail(proc, db.LastError(), error);

    QHash<int, clsMtlPtr> byId;
    // Order numbers follow the list from 1, so reordering the window's lines reorders the bill.
    // Only positive ids go into the lookup, as new lines have no stored row to match.
    for (int i = 0; i < lines.size(); ++i) {
        const clsMtlPtr &m = lines[i];
        m->BillCode = billCode;
        m->BillMan = opt.BillMan;
        m->OrderNo = i + 1;
        m->PrintFlag = m->IsSaved ? 1 : 0;
        if (m->ID > 0)
            byId.insert(m->ID, m);
    }
    // Only the lines the window loaded are the window's to change or delete: one another
    // till added meanwhile stays as it is.
    QList<clsMtlPtr> stored;
    // The rows are copied before anything changes, because the price check and the place
    // comparison need the old values. The same recordset is walked again further down to write.
    for (; !rs->Eof(); rs->MoveNext()) {
        clsMtlPtr old = clsMtl::New();
        old->Serial(true, *rs);
        stored << old;
    }
    // Without LoadedIds every stored line counts as the window's, so any that is missing from
    // lines gets deleted.
    const auto loaded = [&](int id) { return !opt.LoadedIds || opt.LoadedIds->contains(id); };
    // Judged on what is stored, whichever way a line came in.
    {
        QHash<int, double> storedPrices;
        for (const clsMtlPtr &old : stored)
            if (loaded(old->ID))
                storedPrices.insert(old->ID, old->CJPrice());
        if (const QString why = LinePriceBelowZero(lines, storedPrices); !why.isEmpty()) {
            if (error)
                *error = why;
            return false;
        }
    }

    // The places sold as items first: a place the bill newly sells is claimed (refused when
    // another bill holds it), one it no longer sells is freed.
    QList<clsMtlPtr> mine;
    for (const clsMtlPtr &old : stored)
        if (loaded(old->ID))
            mine << old;
    // Comparing both lists gives the work to do: A1, A2 before and A2, A3 after means claim A3,
    // free A1 and leave A2 alone.
    const QStringList boxesBefore = BoxCodes(mine);
    const QStringList boxesAfter = BoxCodes(lines);
    // Claims run before releases, so a refused place ends the save before any other is given up.
    for (const QString &code : boxesAfter) {
        QString why;
        if (!boxesBefore.contains(code, Qt::CaseInsensitive) && !ClaimBox(db, code, billCode, &why))
            return HotelFail(proc, why, error);
    }
    for (const QString &code : boxesBefore)
        if (!boxesAfter.contains(code, Qt::CaseInsensitive) && !FreeBox(db, code, billCode))
            return HotelFail(proc, db.LastError(), error);

    // Goods leave the warehouse their line was sold from: a stored line keeps its warehouse,
    // a new one takes the default. Both the warehouses before and after are recounted.
    HotelStockMoves moved;
    QSet<int> kept;
    // Here rs and stored move side by side. Each round must advance rs exactly once, also after a
    // skip or a delete, or a line would be written over another's row.
    rs->MoveFirst();
    for (const clsMtlPtr &old : stored) {
        if (!loaded(old->ID)) {
            rs->MoveNext();
            continue;
        }
        // The old version is added even if the line is about to be deleted or changed, so goods
        // that leave the bill are counted back into their warehouse.
        moved.Add(*old);
        auto it = byId.constFind(old->ID);
        if (it == byId.constEnd()) {
            if (!rs->Delete())
                return HotelFail(proc, rs->LastError(), error);
        } else {
            kept.insert(old->ID);
            (*it)->CKName = Vb::Trim(old->CKName).isEmpty() ? opt.CKName : old->CKName;
            // The id is skipped when writing, so a changed line keeps its row's identity.
            if (!(*it)->Serial(false, *rs, clsMtl::SkipID) || !rs->Update())
                return HotelFail(proc, rs->LastError(), error);
        }
        rs->MoveNext();
    }

    // New lines get new ids; a service line sends its technician.
    for (const clsMtlPtr &m : lines) {
        // An id alone doesn't make a line stored: if its row was not met above, for instance
        // because another till deleted it, the line is inserted again under a new id.
        if (m->ID > 0 && kept.contains(m->ID)) {
            moved.Add(*m);
            continue;
        }
        m->CKName = opt.CKName;
        moved.Add(*m);
        rs->AddNew();
        if (!m->Serial(false, *rs, clsMtl::SkipID))
            return HotelFail(proc, rs->LastError(), error);
        const int id = UpdateNewID(*rs, db, QStringLiteral("Hotel_XFMX"));
        if (id == 0)
            return HotelFail(proc, rs->LastError(), error);
        m->ID = id;
        // Only inserted lines get here, so saving a bill again doesn't send the technician of a
        // kept line a second time or move them in the turn order.
        if (m->MtlType == clsMtl::mtService && !m->CodeEx.isEmpty() &&
            !SetJSBusy(db, m->CodeEx, m->CusText1, opt.ChangeJSState))
            return HotelFail(proc, QStringLiteral("技师[") + m->CodeEx + QStringLiteral("]已不是空闲状态，可能已被其他收银台派出，请刷新后重选！"),
                        error);
    }

    // A return takes back no more than the bill holds of its goods, for no more than it was
    // charged: the bill never comes to less than nothing by returns.
    if (!CheckReturnsHeld(db, billCode, held, error))
        return false;
    if (!moved.Recount(db))
        return HotelFail(proc, db.LastError(), error);
    // The totals come last, when all rows are written, and are committed together with them.
    if (!CalcHotel(db, billCode, nullptr, error))
        return false;
    if (!tx.Commit())
        return HotelFail(proc, db.LastError(), error);
    return true;
}

// Takes a place in state 0 or 2 for a bill and records its parent. False covers bad arguments, a
// database error and a place already taken alike. An empty parent code is stored as NULL.
bool ClaimPlaceForBill(DbAdo &db, const QString &placeCode, const QString &billCode, int parentId,
                       const QString &parentCode, const QString &placeTable)
{
    // A table name can't be bound as a parameter, so it must pass SqlName before it is joined into
    // the statement.
    const std::optional<SqlName> table = SqlName::Make(placeTable);
    if (placeCode.isEmpty() || billCode.isEmpty() || !table)
        return false;
    return db.ExecuteSqlParams(QStringLiteral("Update ") + table->text() +
                                   QStringLiteral(" Set State=1, BillCode=?, ParentID=?, ParentCode=? "
                                                  "Where Code=? And State In (0,2)"),
                               {billCode, parentId, parentCode.isEmpty() ? QVariant() : QVariant(parentCode), placeCode}) &&
           db.RowsAffected() == 1;
}

// The v_YL_SP view is used only for a bill that is not a hotel one and only if the database has
// it; otherwise v_Hotel serves.
QString PlaceViewOf(DbAdo &db, const clsHotel &hotel)
{
    return hotel.IsHotel != 0 || !db.ViewExists(QStringLiteral("v_YL_SP")) ? QStringLiteral("v_Hotel")
                                                                           : QStringLiteral("v_YL_SP");
}

// Adds up the bills of all occupied places linked to this one and puts the sums into hotel, which
// is written only at the end, so a failure leaves it unchanged. With recompute off, the totals
// stored by the last CalcHotel are used.
bool CalcHotels(DbAdo &db, clsHotel &hotel, bool recompute, QString *error)
{
    const QString proc = QStringLiteral("CalcHotels");
    const QString view = PlaceViewOf(db, hotel);
    QString sql;
    QVariantList params;
    // A linked place gathers its whole group: ID 7 with parent 3 takes places 7 and 3 and all
    // whose parent is either. A place without a parent takes itself and those below it.
    if (hotel.ParentID != 0) {
        sql = QStringLiteral("Select BillCode From ") + view +
              QStringLiteral(" Where State=1 And (ParentID In (?, ?) Or ID In (?, ?)) Order By ObjID, OrderNo");
        params = {hotel.ID, hotel.ParentID, hotel.ID, hotel.ParentID};
    } else {
        sql = QStringLiteral("Select BillCode From ") + view +
              QStringLiteral(" Where State=1 And (ParentID=? Or ID=?) Order By ObjID, OrderNo");
        params = {hotel.ID, hotel.ID};
    }
    RecordsetPtr rs = db.OpenRecordsetParams(sql, params);
    if (!rs)
        return HotelFail(proc, db.LastError(), error);
    // The codes are read to the end first, so the walk is over before CalcHotel starts to change
    // bills.
    QStringList bills;
    for (; !rs->Eof(); rs->MoveNext())
        bills << rs->Fields(0).Text();
    double deposit = 0;
    double total = 0;
    double totalHK = 0;
    for (const QString &code : bills) {
        if (recompute && !CalcHotel(db, code, nullptr, error))
            return false;
        RecordsetPtr b = db.OpenRecordsetParams(
            QStringLiteral("Select YJMoney, TotalPrice, TotalSumHK From Hotel_BKKD Where BillCode=?"), {code});
        if (!b)
            return HotelFail(proc, db.LastError(), error);
        // A place whose bill code has no bill row adds nothing and doesn't stop the sum.
        if (b->Eof())
            continue;
        deposit += Vb::Val(b->Fields(0).Text());
        total += Vb::Val(b->Fields(1).Text());
        totalHK += Vb::Val(b->Fields(2).Text());
    }
    hotel.TotalPrice = Money::Round(total);
    hotel.YJMoney = deposit;
    hotel.TotalSumHK = totalHK;
    return true;
}

// Writes the difference up to the minimum as a line: minimum 300 and total 220 give 80. TotalPrice
// must be below the minimum and must not include an earlier top-up; with the 80 already in it, the
// line would be rewritten to 0. The bill's stored totals don't change here, that takes a CalcHotel
// afterwards.
bool AddMinConsumeLine(DbAdo &db, const clsHotel &hotel, const QString &billMan, QString *error)
{
    const QString proc = QStringLiteral("AddMinConsumeLine");
    if (hotel.BillCode.isEmpty() || hotel.Code.isEmpty())
        return HotelFail(proc, QStringLiteral("没有账单号"), error);
    const double price = Money::Round(hotel.MinConsume - hotel.TotalPrice);
    DbTransaction tx(db);
    RecordsetPtr rs = db.OpenRecordsetParams(
        QStringLiteral("Select ID From Hotel_XFMX Where CLCode=? And BillCode=? And CLName=? Order By ID"),
        {hotel.Code, hotel.BillCode, kTopUpName});
    if (!rs)
        return HotelFail(proc, db.LastError(), error);
    if (!rs->Eof()) {
        // The one top-up line of the place keeps its id; only its price follows the totals.
        if (!db.ExecuteSqlParams(QStringLiteral("Update Hotel_XFMX Set Amount=1, OriginPrice=?, CJPrice=?, Price=?, "
                                                "SumP=?, BillMan=? Where ID=?"),
                                 {price, price, price, price, billMan, rs->Fields(0).Value()}))
            return HotelFail(proc, db.LastError(), error);
    } else {
        QString why;
        // DelMinConsumeLine finds the row by bill code, place code, name and IsRoom=0, so these
        // values must stay in step with its Where clause.
        const QVariantMap values{{QStringLiteral("BillCode"), hotel.BillCode}, {QStringLiteral("CLCode"), hotel.Code},
                                 {QStringLiteral("CLName"), kTopUpName},       {QStringLiteral("Amount"), 1},
                                 {QStringLiteral("OriginPrice"), price},       {QStringLiteral("CJPrice"), price},
                                 {QStringLiteral("Price"), price},             {QStringLiteral("SumP"), price},
                                 {QStringLiteral("Agio"), 1},                  {QStringLiteral("MtlType"), 0},
                                 {QStringLiteral("IsRoom"), 0},                {QStringLiteral("BillMan"), billMan},
                                 {QStringLiteral("XFDate"), Clock::Now()}};
        if (InsertNewIDRow(db, QStringLiteral("Hotel_XFMX"), values, QString(), &why) == 0)
            return HotelFail(proc, why, error);
    }
    if (!tx.Commit())
        return HotelFail(proc, db.LastError(), error);
    return true;
}

// Removes the top-up of this place only; other places' lines on the bill stay. If there is none,
// the call still succeeds.
bool DelMinConsumeLine(DbAdo &db, const clsHotel &hotel)
{
    return db.ExecuteSqlParams(
        QStringLiteral("Delete From Hotel_XFMX Where CLCode=? And BillCode=? And IsRoom=0 And CLName=?"),
        {hotel.Code, hotel.BillCode, kTopUpName});
}

// Looks up one place by any column. Null stands for a bad name, a failed query or no match, and
// only the failed query is logged. If several rows match, the first is taken.
clsHotelPtr GetHotelByCode(DbAdo &db, const QString &value, const QString &source, const QString &field)
{
    const std::optional<SqlName> column = SqlName::Make(field);
    if (!column)
        return nullptr;
    QString sql;
    // A source containing "select" is used as a whole statement and must already have a Where
    // clause, because the condition is appended with And. Anything else must be a plain table or
    // view name.
    if (source.contains(QStringLiteral("select"), Qt::CaseInsensitive)) {
        sql = source + QStringLiteral(" And ") + column->text() + QStringLiteral("=?");
    } else {
        const std::optional<SqlName> table = SqlName::Make(source);
        if (!table)
            return nullptr;
        sql = QStringLiteral("Select * From ") + table->text() + QStringLiteral(" Where ") + column->text() +
              QStringLiteral("=?");
    }
    RecordsetPtr rs = db.OpenRecordsetParams(sql, {value});
    if (!rs) {
        WriteErrLog(kModule, QStringLiteral("GetHotelByCode"), sql, db.LastError());
        return nullptr;
    }
    if (rs->Eof())
        return nullptr;
    auto h = std::make_shared<clsHotel>();
    h->Code = value;
    h->Serial(true, *rs);
    return h;
}

// Hands the caller's connection on for the log entry, and lets AuthorisedOperation combine the
// operation with whoever approved it.
bool LogAuthorised(DbAdo &db, const QString &billCode, const QString &operation, const QString &action,
                   const QString &authorisedBy)
{
    return AddLogInfoEx(billCode, AuthorisedOperation(operation, authorisedBy), action, 1, &db);
}

// Deletes an open bill with all that hangs on it: place, technicians, deposits, linked places,
// lines and stock. The steps share one transaction, and an early return leaves before the commit.
bool DeleteHotelBill(DbAdo &db, const clsHotel &hotel, const QString &billMan, QString *error, const QString &placeTable,
                     const QString &authorisedBy)
{
    const QString proc = QStringLiteral("ProcDelOrder");
    if (hotel.BillCode.isEmpty() || hotel.Code.isEmpty())
        return HotelFail(proc, QStringLiteral("请选定开单信息，再删除！"), error);
    const std::optional<SqlName> places = SqlName::Make(placeTable);
    if (!places)
        return HotelFail(proc, QStringLiteral("bad place table name"), error);
    DbTransaction tx(db);
    if (!tx.IsActive())
        return HotelFail(proc, db.LastError(), error);
    // The claim first: only the till that still sees this bill open on the place deletes it.
    if (!db.ExecuteSqlParams(QStringLiteral("Update ") + places->text() +
                                 QStringLiteral(" Set State=0, BillCode=NULL, ParentID=0, ParentCode=NULL "
                                                "Where Code=? And State=1 And BillCode=?"),
                             {hotel.Code, hotel.BillCode}))
        return HotelFail(proc, db.LastError(), error);
    // No affected row means the place is no longer occupied by this bill, so nothing further may
    // be touched.
    if (db.RowsAffected() != 1)
        return HotelFail(proc, QStringLiteral("该单据已被其他收银台更改，请刷新后再试！"), error);

    // The lines are read before they are deleted below, as they alone tell which technicians to
    // release and which goods to recount.
    RecordsetPtr rs = db.OpenRecordsetParams(
        QStringLiteral("Select CLCode, CLName, MtlType, IsRoom, CodeEx, StopJS, CKName, XFDate From Hotel_XFMX Where BillCode=?"),
        {hotel.BillCode});
    if (!rs)
        return HotelFail(proc, db.LastError(), error);
    HotelStockMoves goods;
    for (; !rs->Eof(); rs->MoveNext()) {
        clsMtl m;
        m.Serial(true, *rs);
        // A line with StopJS 1 leaves its technician alone, so someone already finished here and
        // busy elsewhere isn't set idle.
        if (m.MtlType == clsMtl::mtService && m.StopJS != 1 && !m.CodeEx.isEmpty() && !SetJSIdle(db, m.CodeEx))
            return HotelFail(proc, db.LastError(), error);
        goods.Add(m);
    }
    // What each payment mode took as deposit goes back in that mode, from this till.
    if (!RefundHeldDeposits(db, hotel.BillCode, billMan, 0, error))
        return false;
    // Places linked under this one are detached and their open bills lose the parent code, but
    // those bills live on. Places sold as items are then freed by bill code, and the lines go
    // before the bill itself.
    const QList<std::pair<QString, QVariantList>> statements = {
        {QStringLiteral("Update ") + places->text() + QStringLiteral(" Set ParentID=0, ParentCode=NULL Where ParentID=? And ParentCode=?"),
         {hotel.ID, hotel.Code}},
        {QStringLiteral("Update Hotel_BKKD Set ParentCode=NULL Where ParentCode=? And BillCode<>? And RZState='正在消费'"),
         {hotel.Code, hotel.BillCode}},
        {QStringLiteral("Update YL_Hotel Set State=0, BillCode=NULL Where State=1 And BillCode=?"), {hotel.BillCode}},
        {QStringLiteral("Delete From Hotel_XFMX Where BillCode=?"), {hotel.BillCode}},
        {QStringLiteral("Delete From Hotel_BKKD Where BillCode=?"), {hotel.BillCode}},
    };
    for (const auto &[sql, params] : statements)
        if (!db.ExecuteSqlParams(sql, params))
            return HotelFail(proc, db.LastError(), error);
    // With the lines gone, the recount puts their goods back into stock.
    if (!goods.Recount(db))
        return HotelFail(proc, db.LastError(), error);
    // Logged whatever the log setting: a deleted bill takes its money and goods with it.
    LogAuthorised(db, hotel.Code, QStringLiteral("删除单据") + hotel.BillCode, QStringLiteral("删除单据"), authorisedBy);
    if (!tx.Commit())
        return HotelFail(proc, db.LastError(), error);
    return true;
}
