#include "mdlHotelWrite.h"

#include "Clock.h"
#include "DbAdo.h"
#include "DbErrors.h"
#include "Money.h"
#include "Recordset.h"
#include "SqlName.h"
#include "VbRuntime.h"
#include "mdlDataBase.h"
#include "mdlFile.h"
#include "clsPayKinds.h"
#include "mdlMember.h"
#include "mdlOrderTotals.h"
#include "mdlSettle.h"

#include <algorithm>
#include <optional>

namespace
{
const QString kModule = QStringLiteral("mdlHotel");
const QString kOpen = QStringLiteral("正在消费");

bool Fail(const QString &text, QString *error)
{
    WriteErrLog(kModule, QStringLiteral("SavePropEx"), QString(), text);
    if (error)
        *error = UserDbMessage(text);
    return false;
}

// A failed statement: the log keeps the engine's text, the cashier reads plain words.
bool FailDb(DbAdo &db, QString *error)
{
    WriteErrLog(kModule, QStringLiteral("SavePropEx"), QString(), db.LastError());
    if (error)
        *error = UserDbMessage(db);
    return false;
}

// Writes obj into a new row of table (numbered by UpdateNewID); returns the new ID, 0 on failure.
template <typename Obj>
int InsertSerial(DbAdo &db, const QString &table, Obj &obj, QString *why)
{
    const std::optional<SqlName> name = SqlName::Make(table);
    if (!name) {
        *why = table;
        return 0;
    }
    RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select * From ") + name->text() + QStringLiteral(" Where 1=-1"));
    if (!rs) {
        *why = db.LastError();
        return 0;
    }
    rs->AddNew();
    bool ok = true;
    if constexpr (std::is_same_v<Obj, clsMtl>)
        ok = obj.Serial(false, *rs, clsMtl::SkipID);
    else
        obj.Serial(false, *rs);
    const int id = ok ? UpdateNewID(*rs, db, table) : 0;
    if (id == 0)
        *why = rs->LastError().isEmpty() ? db.LastError() : rs->LastError();
    return id;
}

// The place of a grid row into the row object; what the row leaves empty stays.
void TakePlace(clsHotel &row, const HotelPlaceRow &r)
{
    row.Code = r.Code;
    if (!r.Name.isEmpty())
        row.name = r.Name;
    if (!r.GroupName.isEmpty())
        row.GroupName = r.GroupName;
}

// Room-fee lines are written for rooms and entertainment rooms, and for the other modules
// when the place is a guest room.
bool HasRoomLine(const HotelWriteContext &ctx)
{
    return ctx.ModuleId == 21 || ctx.ModuleId == 24 ||
           ((ctx.ModuleId == 26 || ctx.ModuleId == 27 || ctx.ModuleId == 29) && ctx.RoomFlag != 0);
}

// A hand tag with a price of its own is charged that price as a room is: the window shows it
// when the tag is opened, so the bill must carry it. A tag without a price adds no line.
bool ChargesTagPrice(const HotelWriteContext &ctx, double price)
{
    return price > 0 && ctx.PlaceTable.compare(QLatin1String("YL_SP"), Qt::CaseInsensitive) == 0;
}
}

int InsertFrontDeskRow(DbAdo &db, const QString &table, clsHotel &obj, QString *why)
{
    return InsertSerial(db, table, obj, why);
}

int InsertFrontDeskLine(DbAdo &db, clsMtl &line, QString *why)
{
    return InsertSerial(db, QStringLiteral("Hotel_XFMX"), line, why);
}

clsMtl RoomFeeLine(const QString &code, const QString &name, const QString &billCode, const QString &groupName,
                   double agio, double originPrice, double price, const QString &billMan)
{
    const double a = agio == 0 ? 1 : agio;
    clsMtl m;
    m.Code = code;
    m.name = name;
    m.BillCode = billCode;
    m.GroupName = groupName;
    m.SetAmount(1);
    m.SetAgio(a);
    m.BillMan = billMan;
    m.IsRoom = 1;
    m.SetOriginPrice(originPrice);
    m.SetCJPrice(price);
    m.SetAgio(a);
    return m;
}

namespace
{
// True also when the question cannot be asked: a code that may be taken is not reused.
bool BillCodeTaken(DbAdo &db, const QString &code)
{
    RecordsetPtr rs = db.OpenRecordsetParams(QStringLiteral("Select Count(*) From Hotel_BKKD Where BillCode=?"), {code});
    return !rs || rs->Eof() || Vb::Val(rs->Fields(0).Text()) != 0;
}
}  // namespace

QString NewFrontDeskCode(DbAdo &db, const QString &table, const QString &prefix)
{
    const std::optional<SqlName> name = SqlName::Make(table);
    if (!name)
        return QString();
    const QString base = prefix + Clock::Now().toString(QStringLiteral("yyMMddHHmmss"));
    for (int n = 1; n < 1000; ++n) {
        const QString code = n == 1 ? base : base + QLatin1Char('-') + QString::number(n);
        RecordsetPtr rs = db.OpenRecordsetParams(
            QStringLiteral("Select Count(*) From ") + name->text() + QStringLiteral(" Where BillCode=?"), {code});
        if (!rs || rs->Eof())
            return QString();
        if (Vb::Val(rs->Fields(0).Text()) == 0)
            return code;
    }
    return QString();
}

QString NextFrontDeskCode(const QString &code)
{
    int digits = 0;
    while (digits < code.size() && code[code.size() - 1 - digits].isDigit())
        ++digits;
    if (digits == 0)
        return code + QStringLiteral("-2");
    const QString head = code.left(code.size() - digits);
    QString tail = code.right(digits);
    // Decimal increment of the text, so that a long run of digits never overflows.
    int i = tail.size() - 1;
    for (; i >= 0; --i) {
        if (tail[i] != QLatin1Char('9')) {
            tail[i] = QChar(tail[i].unicode() + 1);
            break;
        }
        tail[i] = QLatin1Char('0');
    }
    if (i < 0)
        tail.prepend(QLatin1Char('1'));
    return head + tail;
}

namespace
{
// Whether a row of table has the code; *failed when the question failed.
bool CodeTaken(DbAdo &db, const SqlName &table, const QString &code, bool *failed)
{
    RecordsetPtr rs = db.OpenRecordsetParams(
        QStringLiteral("Select Count(*) From ") + table.text() + QStringLiteral(" Where BillCode=?"), {code});
    *failed = !rs || rs->Eof();
    return !*failed && Vb::Val(rs->Fields(0).Text()) != 0;
}
}  // namespace

int InsertWithCode(DbAdo &db, const QString &table, QString &code, const std::function<int(QString *why)> &insert,
                   QString *why)
{
    const std::optional<SqlName> name = SqlName::Make(table);
    if (!name || code.isEmpty()) {
        *why = QStringLiteral("没有单据号，不能保存！");
        return 0;
    }
    for (int tries = 0; tries < 1000; ++tries) {
        bool failed = false;
        if (CodeTaken(db, *name, code, &failed)) {
            code = NextFrontDeskCode(code);
            continue;
        }
        if (failed) {
            *why = UserDbMessage(db);
            return 0;
        }
        QString refused;
        const int id = insert(&refused);
        if (id != 0)
            return id;
        // Refused: by the code's key when another till stored the same code meanwhile (the
        // next one is tried), for any other reason the save ends here.
        if (!CodeTaken(db, *name, code, &failed) || failed) {
            *why = refused.isEmpty() ? UserDbMessage(db) : UserDbMessage(refused);
            return 0;
        }
        code = NextFrontDeskCode(code);
    }
    *why = QStringLiteral("没有取到可用的单据号，请稍后再试！");
    return 0;
}

int HotelBillVersion(DbAdo &db, const QString &billCode)
{
    RecordsetPtr rs =
        db.OpenRecordsetParams(QStringLiteral("Select Coalesce(Version,0) From Hotel_BKKD Where BillCode=?"), {billCode});
    if (!rs)
        return -1;
    return rs->Eof() ? 0 : int(Vb::Val(rs->Fields(0).Text()));
}

bool ReadHotelBillLines(DbAdo &db, const QString &billCode, const QString &lineTable, QList<clsMtlPtr> &lines,
                        HotelLinesSave &loaded, QString *error)
{
    lines.clear();
    const std::optional<SqlName> table = SqlName::Make(lineTable);
    if (!table)
        return Fail(QStringLiteral("消费明细表名称不正确：") + lineTable, error);
    // The version first: a change made between the two reads shows as a newer version.
    const int version = HotelBillVersion(db, billCode);
    if (version < 0)
        return FailDb(db, error);
    RecordsetPtr rs = db.OpenRecordsetParams(
        QStringLiteral("Select * From ") + table->text() + QStringLiteral(" Where BillCode=? Order By OrderNo, ID"), {billCode});
    if (!rs)
        return FailDb(db, error);
    QSet<int> ids;
    for (; !rs->Eof(); rs->MoveNext()) {
        clsMtlPtr m = clsMtl::New();
        m->Serial(true, *rs);
        m->IsSaved = true;
        ids.insert(m->ID);
        lines << m;
    }
    loaded.LoadedIds = ids;
    loaded.LoadedVersion = version;
    return true;
}

QString HotelBillChangedText()
{
    return QStringLiteral("该账单刚被其他收银台更改（增加、修改或删除了消费，或已结账），本次没有保存。"
                          "窗口已重新读取该账单，请核对后再保存！");
}

bool HotelOpen(DbAdo &db, clsHotel &work, const clsHotel &board, const QList<HotelPlaceRow> &rows,
               const HotelWriteContext &ctx, QStringList *codes, QString *error)
{
    if (rows.isEmpty())
        return Fail(QStringLiteral("请选择要开单的") + QStringLiteral("位置！"), error);
    DbTransaction tx(db);
    if (!tx.IsActive())
        return FailDb(db, error);
    // The main place is the one the window was opened for; when none was chosen on the board
    // (or its row was taken out), the first row: its bill takes the deposit typed.
    if (std::none_of(rows.begin(), rows.end(), [&](const HotelPlaceRow &r) { return r.Code == work.Code; })) {
        const std::optional<SqlName> table = SqlName::Make(ctx.PlaceTable);
        RecordsetPtr rs = table ? db.OpenRecordsetParams(QStringLiteral("Select ID From ") + table->text() +
                                                             QStringLiteral(" Where Code=?"), {rows.first().Code})
                                : nullptr;
        if (!rs)
            return FailDb(db, error);
        if (rs->Eof())
            return Fail(rows.first().Code + QStringLiteral("已被其他收银台开单或不是可供状态，请刷新后再试！"), error);
        work.ID = int(Vb::Val(Vb::CStr(rs->Fields(0).Value())));
        work.Code = rows.first().Code;
        work.ParentID = 0;
    }
    const QString now = Vb::DateText(Clock::Now());
    QStringList made;
    // The claims first: every place only while free or reserved, each under its new code.
    for (const HotelPlaceRow &r : rows) {
        const bool main = r.Code == work.Code;
        // The main place keeps the code its window showed while no bill has it: codes begin
        // with the place's code, so only a till claiming this same place could take it.
        const bool shown = main && work.BillCode.size() > r.Code.size() && work.BillCode.startsWith(r.Code) &&
                           !BillCodeTaken(db, work.BillCode);
        const QString code = shown ? work.BillCode : NewFrontDeskCode(db, QStringLiteral("Hotel_BKKD"), r.Code);
        if (code.isEmpty())
            return FailDb(db, error);
        if (!ClaimPlaceForBill(db, r.Code, code, main ? 0 : work.ID, main ? QString() : work.Code, ctx.PlaceTable))
            return Fail(r.Code + QStringLiteral("已被其他收银台开单或不是可供状态，请刷新后再试！"), error);
        made << code;
    }
    work.ParentCode = work.Code;
    clsHotel row = work;
    QString why;
    for (int i = 0; i < rows.size(); ++i) {
        const HotelPlaceRow &r = rows[i];
        TakePlace(row, r);
        row.Agio = r.Agio;
        row.OriginPrice = r.OriginPrice;
        row.Price = r.Price;
        if (r.RateType >= 0)
            row.RateType = r.RateType;
        row.HourJF = r.HourJF;
        row.BillMan = ctx.BillMan;
        row.RZState = kOpen;
        row.BillDate = now;
        row.BeginDate = now;
        row.OrderCaption = QStringLiteral("消费");
        row.BillCode = made[i];
        row.YJMoney = 0;
        row.EndDate.clear();
        if (!board.BillCode.isEmpty() &&
            !db.ExecuteSqlParams(QStringLiteral("Delete From Hotel_Order Where Code=? And BillCode=?"), {r.Code, board.BillCode}))
            return FailDb(db, error);
        if (HasRoomLine(ctx) || ChargesTagPrice(ctx, row.Price)) {
            clsMtl m = RoomFeeLine(r.Code, r.HourJF != 0 ? QStringLiteral("钟点房") : QStringLiteral("主房间费"),
                                   row.BillCode, row.GroupName, row.Agio, row.OriginPrice, row.Price, ctx.BillMan);
            m.RateType = row.RateType;
            m.HourJF = r.HourJF;
            m.MtlType = 6;
            m.XFDate = now;
            if (InsertSerial(db, QStringLiteral("Hotel_XFMX"), m, &why) == 0)
                return Fail(why, error);
        }
        const int id = InsertSerial(db, QStringLiteral("Hotel_BKKD"), row, &why);
        if (id == 0)
            return Fail(why, error);
        if (r.Code == work.Code && work.YJMoney > 0) {
            HotelDeposit d = HotelDeposit::From(work);
            d.BillCode = NewFrontDeskCode(db, QStringLiteral("Hotel_YJGL"), QStringLiteral("YJ"));
            d.BillMan = ctx.BillMan;
            d.XZDays = 0;
            if (d.BillCode.isEmpty() || !HotelAddYJ(db, row.BillCode, d, nullptr, error))
                return Fail(error && !error->isEmpty() ? *error : db.LastError(), error);
        }
        if (!CalcHotel(db, row.BillCode, nullptr, error))
            return false;
    }
    if (!tx.Commit())
        return FailDb(db, error);
    for (int i = 0; i < rows.size(); ++i)
        if (rows[i].Code == work.Code)
            work.BillCode = made[i];
    if (codes)
        *codes = made;
    return true;
}

bool BookingDue(const clsHotel &booking, const QDateTime &now)
{
    bool ok = false;
    const QDateTime begin = Vb::CDate(booking.BeginDate, &ok);
    return !ok || begin <= now;
}

bool HotelReserve(DbAdo &db, clsHotel &work, const clsHotel &board, const QList<HotelPlaceRow> &rows,
                  const HotelWriteContext &ctx, QString *error)
{
    Q_UNUSED(board);
    const std::optional<SqlName> table = SqlName::Make(ctx.PlaceTable);
    if (!table)
        return Fail(ctx.PlaceTable, error);
    DbTransaction tx(db);
    if (!tx.IsActive())
        return FailDb(db, error);
    clsHotel row = work;
    QString why;
    for (const HotelPlaceRow &r : rows) {
        TakePlace(row, r);
        row.BillMan = ctx.BillMan;
        const bool fresh = row.FlagF != 3 || row.BillCode.isEmpty();
        if (fresh) {
            row.BillCode = NewFrontDeskCode(db, QStringLiteral("Hotel_Order"), QStringLiteral("YD"));
            if (row.BillCode.isEmpty())
                return FailDb(db, error);
        } else if (!db.ExecuteSqlParams(QStringLiteral("Delete From Hotel_Order Where Code=? And BillCode=?"),
                                        {r.Code, row.BillCode}))
            return FailDb(db, error);
        QString code = row.BillCode;
        const auto insert = [&](QString *refused) {
            clsHotel r2 = row;
            r2.BillCode = code;
            return InsertSerial(db, QStringLiteral("Hotel_Order"), r2, refused);
        };
        // A new reservation's code names no other row, whatever its place.
        if ((fresh ? InsertWithCode(db, QStringLiteral("Hotel_Order"), code, insert, &why) : insert(&why)) == 0)
            return Fail(why, error);
        row.BillCode = code;
        // Only a free place turns reserved (under the code stored), and only once the booking
        // is due: a booking for a later day leaves the place free to sell until then (the
        // board's upkeep reserves it when it comes into force). An occupied one keeps its guest.
        if (BookingDue(row, Clock::Now()) &&
            !db.ExecuteSqlParams(QStringLiteral("Update ") + table->text() +
                                     QStringLiteral(" Set BillCode=?, State=2 Where Code=? And State=0"),
                                 {row.BillCode, r.Code}))
            return FailDb(db, error);
    }
    if (!tx.Commit())
        return FailDb(db, error);
    work.BillCode = row.BillCode;
    return true;
}

QStringList GuestEditColumns()
{
    return {QStringLiteral("CustomerCode"), QStringLiteral("Customer"), QStringLiteral("CorpName"),
            QStringLiteral("CusCount"),     QStringLiteral("Tel"),      QStringLiteral("Sex"),
            QStringLiteral("CusType"),      QStringLiteral("CusSource"), QStringLiteral("CusGrade"),
            QStringLiteral("CusAddress"),   QStringLiteral("IDClass"),  QStringLiteral("IDNumber"),
            QStringLiteral("EmpMan"),       QStringLiteral("Remark"),   QStringLiteral("YDLKDate"),
            QStringLiteral("RateType"),     QStringLiteral("InDepartMent"), QStringLiteral("OutDepartMent"),
            QStringLiteral("Custom1"),      QStringLiteral("Custom2"),  QStringLiteral("Custom3"),
            QStringLiteral("Custom4"),      QStringLiteral("Custom5")};
}

namespace
{
// The value of a guest-data column of a place object, through its record copy.
QVariantMap GuestValues(const clsHotel &h, Recordset &rs)
{
    clsHotel copy = h;
    copy.Serial(false, rs);
    QVariantMap v;
    for (const QString &c : GuestEditColumns())
        if (rs.FieldIndex(c) >= 0)
            v.insert(c, rs.Fields(c).Value());
    return v;
}
}

bool HotelSaveGuest(DbAdo &db, const clsHotel &work, const clsHotel &board, QString *error)
{
    if (board.BillCode.isEmpty())
        return Fail(QStringLiteral("没有账单号"), error);
    DbTransaction tx(db);
    if (!tx.IsActive())
        return FailDb(db, error);
    // The edited columns, found by copying both objects into a scratch row.
    RecordsetPtr scratch = db.OpenRecordset(QStringLiteral("Select * From Hotel_BKKD Where 1=-1"));
    if (!scratch)
        return FailDb(db, error);
    scratch->AddNew();
    const QVariantMap before = GuestValues(board, *scratch);
    const QVariantMap after = GuestValues(work, *scratch);
    scratch->CancelUpdate();
    QString set = QStringLiteral("RZState=RZState");
    QVariantList params;
    for (auto it = after.constBegin(); it != after.constEnd(); ++it) {
        if (it.value() == before.value(it.key()))
            continue;
        set += QStringLiteral(", ") + SqlName::Make(it.key())->text() + QStringLiteral("=?");
        params << it.value();
    }
    params << board.BillCode;
    if (!db.ExecuteSqlParams(QStringLiteral("Update Hotel_BKKD Set ") + set +
                                 QStringLiteral(" Where BillCode=? And RZState='正在消费'"),
                             params))
        return FailDb(db, error);
    if (db.RowsAffected() != 1)
        return Fail(QStringLiteral("该账单已结账或已被其他收银台更改，请刷新后再试！"), error);
    if (!tx.Commit())
        return FailDb(db, error);
    return true;
}

bool HotelAddConsume(DbAdo &db, const clsHotel &work, const clsHotel &board, const QList<clsMtlPtr> &lines,
                     const HotelLinesSave &opt, QString *error)
{
    if (board.BillCode.isEmpty())
        return Fail(QStringLiteral("没有账单号"), error);
    DbTransaction tx(db);
    if (!tx.IsActive())
        return FailDb(db, error);
    // The claim: the guest bill still being consumed and, as the window gives its version,
    // still the bill the window loaded; its version moves on for every other window.
    QString claim = QStringLiteral("Update Hotel_BKKD Set Version=Coalesce(Version,0)+1 Where BillCode=? And RZState='正在消费'");
    QVariantList params{board.BillCode};
    if (opt.LoadedVersion) {
        claim += QStringLiteral(" And Coalesce(Version,0)=?");
        params << *opt.LoadedVersion;
    }
    if (!db.ExecuteSqlParams(claim, params))
        return FailDb(db, error);
    if (db.RowsAffected() != 1)
        return Fail(HotelBillChangedText(), error);
    if (!HotelSaveGuest(db, work, board, error) || !SaveHotelLines(db, board.BillCode, lines, opt, error))
        return false;
    if (!tx.Commit())
        return FailDb(db, error);
    return true;
}

bool HotelTakeDeposit(DbAdo &db, clsHotel &work, const clsHotel &board, QString *error)
{
    if (work.YJMoney == 0)
        work.YJMoney = work.TotalPrice;
    if (work.YJMoney == 0)
        return Fail(QStringLiteral("押金金额不能为0！"), error);
    HotelDeposit d = HotelDeposit::From(work);
    double total = 0;
    if (!HotelAddYJ(db, board.BillCode, d, &total, error))
        return false;
    work.YJMoney = total;
    work.BillCode = d.BillCode;
    return true;
}

QString TakeAwayBelowZeroText()
{
    return QStringLiteral("快餐外卖的金额不能小于0！退还宾客的款项请在原账单上做消费退单。");
}

bool HotelTakeAway(DbAdo &db, clsHotel &work, const clsHotel &board, const QList<clsMtlPtr> &lines,
                   const HotelLinesSave &opt, QString *error)
{
    if (work.BillCode.isEmpty())
        return Fail(QStringLiteral("没有账单号"), error);
    // A sale of nothing (no line, or none of a quantity above 0) is no payment, nor is one
    // that pays money out.
    double total = 0;
    for (const clsMtlPtr &m : lines)
        total += m ? m->SumP() : 0;
    if (!HasLineOfValue(lines) || Money::Units(total) < 0) {
        if (error)
            *error = HasLineOfValue(lines) ? TakeAwayBelowZeroText() : NothingToSettleText();
        return false;
    }
    DbTransaction tx(db);
    if (!tx.IsActive())
        return FailDb(db, error);
    work.BillMan = opt.BillMan;
    work.BillDate = Vb::DateText(Clock::Now());
    // Sold and paid at once: the bill is settled as it is written, at the time of the sale,
    // so that whatever counts settled bills (the reports) counts it, and nothing counts it
    // among the bills still being consumed.
    work.RZState = QStringLiteral("已经离店");
    work.EndDate = work.BillDate;
    QString why;
    // The claim: a new guest bill under a code of its own (the next free one when another
    // till stored the proposed code meanwhile).
    QString code = work.BillCode;
    const int id = InsertWithCode(db, QStringLiteral("Hotel_BKKD"), code, [&](QString *refused) {
        clsHotel row = work;
        row.BillCode = code;
        return InsertFrontDeskRow(db, QStringLiteral("Hotel_BKKD"), row, refused);
    }, &why);
    if (id == 0)
        return Fail(why, error);
    work.BillCode = code;
    // A new bill has no lines yet: every line of the window is new.
    HotelLinesSave fresh = opt;
    fresh.LoadedIds = QSet<int>();
    if (!SaveHotelLines(db, work.BillCode, lines, fresh, error))
        return false;
    if (work.mbTYJ != 0)
        work.YJMoney = 0;
    if (work.JSState.isEmpty() || board.JSState == QStringLiteral("挂账"))
        work.JSState = QStringLiteral("已结账");
    const double card = CardPart(work);
    if (card > 0 && !DebitMemberCard(db, work.CustomerCode, card, error))
        return false;
    work.OutDepartMent = TillDepartment(work.OutDepartMent);
    QVariantMap row = work.Values(db.TableColumns(QStringLiteral("Hotel_SFB")));
    row.insert(QStringLiteral("SSMoney"), work.SSMoney());
    row.insert(QStringLiteral("CZKMoney"), Money::Round(card));
    if (InsertNewIDRow(db, QStringLiteral("Hotel_SFB"), row, QString(), &why) == 0)
        return Fail(why.isEmpty() ? db.LastError() : why, error);
    if (!work.CustomerCode.isEmpty() && !UpdateMemberTotalsByCode(QStringLiteral("hotel_sfb"), work.CustomerCode, db, error))
        return false;
    if (!tx.Commit())
        return FailDb(db, error);
    return true;
}

bool HotelExpense(DbAdo &db, clsHotel &work, const QString &billMan, const QList<QVariantMap> &lines,
                  const QString &lineTable, QString *error)
{
    if (work.BillCode.isEmpty())
        return Fail(QStringLiteral("没有单据号"), error);
    const auto table = SqlName::Make(lineTable);
    if (!table)
        return Fail(QStringLiteral("费用明细表名称不正确：") + lineTable, error);
    work.OrderCaption = QStringLiteral("费用开支");
    work.BillMan = billMan;
    work.OutDepartMent = TillDepartment(work.OutDepartMent);
    if (work.BillDate.isEmpty())
        work.BillDate = Vb::DateText(Clock::Now());
    if (!lines.isEmpty()) {
        double total = 0;
        for (const QVariantMap &line : lines)
            total += line.value(QStringLiteral("SumP")).toDouble();
        work.TotalPrice = clsMtl::RoundMoney(total);  // as the window totals the lines
    }
    DbTransaction tx(db);
    if (!tx.IsActive())
        return FailDb(db, error);
    QString why;
    // The claim: a new payment row under a code of its own (the next free one when another
    // till stored the proposed code meanwhile); its lines are new rows too.
    QString code = work.BillCode;
    const QStringList paymentColumns = db.TableColumns(QStringLiteral("Hotel_SFB"));
    const int id = InsertWithCode(db, QStringLiteral("Hotel_SFB"), code, [&](QString *refused) {
        clsHotel row = work;
        row.BillCode = code;
        return InsertNewIDRow(db, QStringLiteral("Hotel_SFB"), row.Values(paymentColumns), QString(), refused);
    }, &why);
    if (id == 0)
        return Fail(why, error);
    work.BillCode = code;
    const QStringList columns = db.TableColumns(table->text());
    int orderNo = 0;
    for (const QVariantMap &line : lines) {
        // By column name: what the table has of the line, then the line's bill, place and maker.
        QVariantMap row;
        const auto put = [&](const QString &key, const QVariant &value) {
            for (const QString &c : columns)
                if (c.compare(key, Qt::CaseInsensitive) == 0 && c.compare(QLatin1String("ID"), Qt::CaseInsensitive) != 0)
                    row.insert(c, value);
        };
        for (auto it = line.cbegin(); it != line.cend(); ++it)
            put(it.key(), it.value());
        put(QStringLiteral("BillCode"), work.BillCode);
        put(QStringLiteral("OrderNo"), ++orderNo);
        put(QStringLiteral("BillMan"), billMan);
        put(QStringLiteral("XFDate"), Vb::CDate(work.BillDate));
        if (InsertNewIDRow(db, table->text(), row, QString(), &why) == 0)
            return Fail(why.isEmpty() ? db.LastError() : why, error);
    }
    if (!tx.Commit())
        return FailDb(db, error);
    work.ID = id;
    return true;
}
