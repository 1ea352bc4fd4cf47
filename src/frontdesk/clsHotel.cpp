/*
 * Computes the money, price, state texts and elapsed time of one hotel or dining place, and moves
 * its members to and from database records. A single table pairs column names with members, and
 * Serial, ReadAll, Values, Value and SetValue all run over it, so a column added there reaches
 * every one of them. ReadAll is the bulk path: it fills many objects in one pass and takes their
 * memory from a pool that outlives them. Several getters also store what they work out: SSMoney,
 * GetOriginPrice, GetYYTime and GetChildCodeList change the object, so the order of calls matters
 * where a later step reads such a member.
 */
#include "clsHotel.h"

#include "Clock.h"
#include "DbAdo.h"
#include "Money.h"
#include "Recordset.h"
#include "VbRuntime.h"
#include "mdlFile.h"

#include <QDateTime>

#include <cstring>
#include <mutex>

#include <variant>
#include <vector>

namespace
{
// Line break within the multi-line cell and detail texts: a lone carriage return, without a line
// feed.
const QChar CR(13);

QString Num(double v) { return Vb::NumToText(v); }

// Column name -> member, for the record copy. Dates come back as text in the one form.
struct HotelField
{
    // Plain Latin-1 column name. It is a bare char pointer, so comparisons have to go through a
    // string type to compare the text and not the address.
    const char *column;
    // The kind of member held here selects the conversion: int and double members are parsed as
    // numbers, QString members take text or a formatted date. A member of another type needs a new
    // alternative here and a branch in Assign and ReadAll.
    std::variant<int clsHotel::*, double clsHotel::*, QString clsHotel::*> member;
};

// Built on the first call and shared read-only afterwards. Lookups walk it from the top and go by
// name, so the order of the entries carries no meaning, but a name must not appear twice.
const std::vector<HotelField> &HotelFields()
{
    using H = clsHotel;
    static const std::vector<HotelField> fields = {
        {"ID", &H::ID}, {"OrderType", &H::OrderType}, {"ObjID", &H::ObjID},
        {"ParentID", &H::ParentID}, {"ParentCode", &H::ParentCode}, {"BillCode", &H::BillCode},
        {"Code", &H::Code}, {"Name", &H::name}, {"GroupName", &H::GroupName},
        {"State", &H::State}, {"RoomTel", &H::RoomTel}, {"GateKeyCode", &H::GateKeyCode},
        {"Address", &H::Address}, {"BeginDate", &H::BeginDate}, {"EndDate", &H::EndDate},
        {"YZDays", &H::YZDays}, {"XZDays", &H::XZDays}, {"YDLKDate", &H::YDLKDate},
        {"BillMan", &H::BillMan}, {"BillDate", &H::BillDate}, {"RemainTimes", &H::RemainTimes},
        {"RZState", &H::RZState}, {"AutoCancel", &H::AutoCancel},
        {"OutDepartMent", &H::OutDepartMent}, {"InDepartMent", &H::InDepartMent},
        {"Remark", &H::Remark}, {"FlagF", &H::FlagF}, {"ZLMoney", &H::ZLMoney},
        {"EmpMan", &H::EmpMan}, {"OrderCaption", &H::OrderCaption},
        {"MinConsume", &H::MinConsume}, {"MaxMans", &H::MaxMans}, {"PriceDay", &H::PriceDay},
        {"PriceHalf", &H::PriceHalf}, {"PriceHour", &H::PriceHour}, {"PriceYJ", &H::PriceYJ},
        {"OriginPrice", &H::OriginPrice}, {"Price", &H::Price}, {"AmountBed", &H::AmountBed},
        {"CanHourJF", &H::CanHourJF}, {"TotalSumHK", &H::TotalSumHK},
        {"TotalPrice", &H::TotalPrice}, {"InvoiceFlag", &H::InvoiceFlag},
        {"YJMoney", &H::YJMoney}, {"DJQMoney", &H::DJQMoney}, {"QDMoney", &H::QDMoney},
        {"QDMan", &H::QDMan},
        {"SKMoney", &H::SKMoney}, {"BKZFMoney", &H::BKZFMoney}, {"JSState", &H::JSState},
        {"HourJF", &H::HourJF}, {"SKMode", &H::SKMode}, {"FKMode", &H::FKMode},
        {"Sex", &H::Sex}, {"CusSource", &H::CusSource}, {"CusType", &H::CusType},
        {"CusGrade", &H::CusGrade}, {"CusArea", &H::CusArea}, {"Grade", &H::Grade},
        {"CustomerCode", &H::CustomerCode}, {"Customer", &H::Customer},
        {"CorpName", &H::CorpName}, {"CusCount", &H::CusCount}, {"CusAddress", &H::CusAddress},
        {"Tel", &H::Tel}, {"IDClass", &H::IDClass}, {"IDNumber", &H::IDNumber},
        {"IDCard", &H::IDCard}, {"AgioType", &H::AgioType}, {"Agio", &H::Agio},
        {"Cess", &H::Cess}, {"ChangeType", &H::ChangeType}, {"InOutType", &H::InOutType},
        {"InvoiceType", &H::InvoiceType}, {"ZZCXType", &H::ZZCXType}, {"TotalJF", &H::TotalJF},
        {"InCK", &H::InCK}, {"OutCK", &H::OutCK}, {"InAccount", &H::InAccount},
        {"OutAccount", &H::OutAccount}, {"RateType", &H::RateType}, {"IsHotel", &H::IsHotel},
        {"Custom1", &H::Custom1}, {"Custom2", &H::Custom2}, {"Custom3", &H::Custom3},
        {"Custom4", &H::Custom4}, {"Custom5", &H::Custom5}, {"GZMoney", &H::GZMoney},
    };
    // The returned reference stays valid for the whole run, as the table is a function-local
    // static.
    return fields;
}

// A board reload makes thousands of place objects and drops as many: their memory is kept
// here for the next load (up to a board and a half), instead of going back to the system
// and being faulted in again page by page.
class PlacePool
{
public:
    // One pool for each kind of block (the object with its count).
    template <class T>
    static PlacePool &Of()
    {
        static PlacePool *pool = new PlacePool(sizeof(T));  // never destroyed: objects may outlive statics
        return *pool;
    }
    // Reuses the block given back last, or asks the system when none is kept. The block is raw
    // memory: the caller constructs the object in it.
    void *Take()
    {
        {
            // The inner scope releases the lock before the system allocation below, so other
            // threads do not wait for it.
            const std::lock_guard<std::mutex> g(m_lock);
            if (!m_free.empty()) {
                void *p = m_free.back();
                m_free.pop_back();
                return p;
            }
        }
        return ::operator new(m_size);
    }
    // Takes back a block whose object is already destroyed. Up to kKeep blocks are held; with 3000
    // waiting, the next one goes back to the system, outside the lock.
    void Give(void *p)
    {
        {
            const std::lock_guard<std::mutex> g(m_lock);
            if (m_free.size() < kKeep) {
                m_free.push_back(p);
                return;
            }
        }
        ::operator delete(p);
    }

private:
    // Every block of one pool has this one size, which is what lets Take hand out any free block
    // without looking at it.
    explicit PlacePool(size_t size) : m_size(size) {}
    // Limit for each block type's pool, counted in blocks, not bytes.
    static constexpr size_t kKeep = 3000;
    const size_t m_size;
    std::mutex m_lock;
    std::vector<void *> m_free;
};

// Hands the one block of a place object and its count to the pool.
template <class T>
struct PlaceAllocator
{
    using value_type = T;
    PlaceAllocator() = default;
    // allocate_shared rebinds the allocator to its own internal block type, and this conversion
    // makes that possible. There is no state to copy.
    template <class U>
    PlaceAllocator(const PlaceAllocator<U> &) {}
    T *allocate(size_t n)
    {
        // Single blocks come from the pool of exactly this type; arrays go to the standard
        // allocator. deallocate must make the same test on n, or a block would end up with the
        // wrong owner.
        return n == 1 ? static_cast<T *>(PlacePool::Of<T>().Take()) : std::allocator<T>().allocate(n);
    }
    void deallocate(T *p, size_t n)
    {
        if (n == 1)
            PlacePool::Of<T>().Give(p);
        else
            std::allocator<T>().deallocate(p, n);
    }
    // All instances are interchangeable, since the pools are shared by type: memory taken through
    // one may be returned through another.
    template <class U>
    bool operator==(const PlaceAllocator<U> &) const { return true; }
};

// Null gives a null string, date values get the program's one date form, and anything else its
// plain text. A date that already arrives as text passes through unchanged.
QString DateOrText(const QVariant &v)
{
    if (v.isNull())
        return QString();
    if (v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate)
        return Vb::DateText(v.toDateTime());
    return v.toString();
}

// A member from a value as a record load converts it.
void Assign(clsHotel &h, const HotelField &f, const QVariant &v)
{
    // The visit picks the branch at compile time for each member type. Numbers go through their
    // text and Vb::Val, and an int member then loses its fraction: 2.7 is stored as 2.
    std::visit(
        [&](auto member) {
            using T = std::remove_reference_t<decltype(h.*member)>;
            if constexpr (std::is_same_v<T, int>)
                h.*member = int(Vb::Val(v.toString()));
            else if constexpr (std::is_same_v<T, double>)
                h.*member = Vb::Val(v.toString());
            else
                h.*member = DateOrText(v);
        },
        f.member);
}
}

// The gap between the total before and after discount, without its sign: 200 against 180 gives 20,
// and so does 180 against 200.
double clsHotel::YHMoney() const
{
    return std::abs(Money::Round(TotalSumHK - TotalPrice));
}

// The amount still due. The settlement state is tested before the payment mode, so an on-account
// bill follows its own rule even when the mode is 免费. Example with no signed amount or voucher:
// total 500, deposit 100, on account 300 leaves 100; with mbTYJ at 1 the deposit is not taken off
// and 200 remains.
double clsHotel::SSMoney()
{
    double v = 0;
    if (JSState == QStringLiteral("退单") || JSState == QStringLiteral("免费"))
        v = 0;
    else if (JSState == QStringLiteral("挂账")) {
        // An on-account bill with no amount entered counts as wholly on account, so nothing is due
        // now.
        if (GZMoney == 0)
            v = 0;
        else if (mbTYJ == 1)
            v = TotalPrice - QDMoney - DJQMoney - GZMoney;
        else
            v = TotalPrice - YJMoney - QDMoney - DJQMoney - GZMoney;
    } else if (SKMode == QStringLiteral("免费"))
        v = 0;
    else
        v = TotalPrice - YJMoney - QDMoney - DJQMoney;
    // The member keeps the unrounded figure while the caller gets the rounded one, so the two can
    // differ in the last digits.
    mSSMoney = v;
    return Money::Round(v);
}

// Change is what was paid less what is due, worked out afresh through SSMoney, which also
// refreshes mSSMoney. Paid 250 with 200 due gives 50; a negative result means the payment falls
// short.
double clsHotel::GetZLMoney()
{
    return Money::Round(BKZFMoney - SSMoney());
}

// Place code followed by twelve digits of the current time, down to the second. The result
// replaces the object's BillCode as well as being returned.
QString clsHotel::GenNewBillCode()
{
    BillCode = Code + Clock::Now().toString(QStringLiteral("yyMMddHHmmss"));
    return BillCode;
}

// Any non-zero HourJF selects the hourly price, otherwise the day price applies. OriginPrice is
// overwritten, so a value loaded from a record does not survive this call.
double clsHotel::GetOriginPrice()
{
    OriginPrice = HourJF != 0 ? PriceHour : PriceDay;
    return OriginPrice;
}

void clsHotel::UpdatePrice()
{
    GetOriginPrice();
    Price = OriginPrice * (Agio == 0 ? 1 : Agio);
}

// The position in the array is the state number, 0 to 6, so entries may not be reordered. A number
// outside the range gives a null string instead of reading past the array.
QString clsHotel::StateText(int state)
{
    static const char *const texts[] = {"可供", "开单", "预订", "清洁", "维修", "保留", "停用"};
    if (state < 0 || state > 6)
        return QString();
    return QString::fromUtf8(texts[state]);
}

QString clsHotel::GetStrState() const
{
    return StateText(State);
}

// Whole minutes from BeginDate until now, negative when the start lies ahead. An unreadable date
// returns 0, which looks like a start just now; pass ok to tell the two apart.
qint64 clsHotel::MinutesSinceBegin(bool *ok) const
{
    bool good = false;
    const QDateTime begin = Vb::CDate(BeginDate, &good);
    if (ok)
        *ok = good;
    if (!good)
        return 0;
    return Vb::DateDiff(QStringLiteral("n"), begin, Clock::Now());
}

// Elapsed time as text. Type 21 splits off days: 1530 minutes read 1天1小时30分 there and 25小时30分 for
// the other types.
QString clsHotel::GetYYTime(int lType)
{
    // An empty start is set to the present moment and stays in the object, so asking for the text
    // can change BeginDate.
    if (BeginDate.isEmpty())
        BeginDate = Vb::DateText(Clock::Now());
    // A start less than a minute ago, one still to come and an unreadable one all end here with an
    // empty text.
    const qint64 m = MinutesSinceBegin();
    if (m < 1)
        return QString();
    const qint64 minutes = m % 60;
    const qint64 hours = (m - minutes) / 60;
    if (lType == 21)
        return QString::number(hours / 24) + QStringLiteral("天") + QString::number(hours % 24) +
               QStringLiteral("小时") + QString::number(minutes) + QStringLiteral("分");
    return QString::number(hours) + QStringLiteral("小时") + QString::number(minutes) + QStringLiteral("分");
}

// The code comes first, then one line for each part that applies. State and group are added for
// show state 1 alone; an empty main place or guest adds no line.
QString clsHotel::GetCellText(int lShowState) const
{
    QString s = Code;
    if (lShowState == 1)
        s += CR + GetStrState() + CR + GroupName;
    if (!ParentCode.isEmpty())
        s += CR + QStringLiteral("主:") + ParentCode;
    if (!Customer.isEmpty())
        s += CR + Customer;
    return s;
}

// Builds the detail text by type and state: 22 gives the dining table layout, every other type the
// room layout. State 1 is an open bill, 2 a booking, and the rest share a short form. It can alter
// the object through the getters it calls.
QString clsHotel::GetDetailText(int lType, DbAdo &db)
{
    QString s;
    // One break puts the next caption directly below; two leave an empty line between groups.
    auto item = [&s](const char *caption, const QString &value, int breaks) {
        s += QString::fromUtf8(caption) + value + QString(breaks, CR);
    };
    if (lType == 22) {
        item("餐桌编号:", Code, 2);
        if (State == 1) {
            item("最低消费:", Num(MinConsume), 2);
            item("所在区域:", Address, 2);
            item("进店时间:", BeginDate, 2);
            item("已用时间:", GetYYTime(lType), 2);
            item("应收金额:", Num(TotalPrice), 2);
        } else if (State == 2) {
            item("预定宾客:", Customer, 2);
            item("宾客电话:", Tel, 2);
            item("预抵时间:", BeginDate, 2);
            item("保留时间:", RemainTimes, 2);
            item("最低消费:", Num(MinConsume), 2);
            item("所在区域:", Address, 2);
        } else {
            item("最低消费:", Num(MinConsume), 2);
            item("所在区域:", Address, 2);
        }
        return s;
    }
    item("房间编号:", Code, 2);
    if (State == 1) {
        item("宾客姓名:", Customer, 1);
        // GetOriginPrice recalculates the standard price here, whereas the discounted price on the
        // next line is shown as it stands in Price.
        item("标准单价:", Num(GetOriginPrice()), 1);
        item("折后单价:", Num(Price), 2);
        item("房间电话:", RoomTel, 1);
        item("所在区域:", Address, 2);
        item("进店时间:", BeginDate, 1);
        item("已用时间:", GetYYTime(lType), 2);
        item("已交押金:", Num(YJMoney), 1);
        item("应收金额:", Num(TotalPrice), 2);
        // Must come before the FJCount test below: GetChildCodeList is what sets that count.
        item("子房间号:", GetChildCodeList(db), 1);
        if (FJCount > 1)
            item("子房间数:", QString::number(FJCount), 2);
    } else if (State == 2) {
        item("预定宾客:", Customer, 2);
        item("宾客电话:", Tel, 2);
        item("房间电话:", RoomTel, 2);
        item("所在区域:", Address, 2);
        item("预抵时间:", BeginDate, 2);
        item("预离时间:", EndDate, 2);
        item("保留时间:", RemainTimes, 2);
    } else {
        item("标准单价:", Num(GetOriginPrice()), 2);
        item("房间电话:", RoomTel, 2);
        item("所在区域:", Address, 2);
    }
    return s;
}

// Lists the codes of the places whose ParentID is this object's ID, and leaves their number in
// FJCount. A failed query is logged and returns an empty text with FJCount unchanged.
QString clsHotel::GetChildCodeList(DbAdo &db)
{
    // IsHotel decides which view is searched, so a place loaded with another value looks for its
    // children elsewhere.
    const QString view = IsHotel == 1 ? QStringLiteral("v_Hotel") : QStringLiteral("v_YL_SP");
    const QString sql = QStringLiteral("select code from ") + view + QStringLiteral(" where ParentID=?");
    RecordsetPtr rs = db.OpenRecordsetParams(sql, {ID});
    if (!rs) {
        WriteErrLog(QStringLiteral("clsHotel"), QStringLiteral("GetChildCodeList"), sql, db.LastError());
        return QString();
    }
    QStringList codes;
    for (; !rs->Eof(); rs->MoveNext())
        codes << rs->Fields(0).Text();
    QString s;
    for (int i = 0; i < codes.size(); ++i) {
        // Starts a new line after every sixth code: with seven codes the comma after the sixth is
        // followed by the break.
        if (i > 0)
            s += (i % 6 == 0) ? QStringLiteral(",") + CR : QStringLiteral(",");
        s += codes[i];
    }
    FJCount = int(codes.size());
    return s;
}

// An independent copy for the bill window. ID is kept while ObjID is reset.
std::shared_ptr<clsHotel> clsHotel::Clone() const
{
    // Everything is copied first and the exceptions are reset below, so a member newly added to
    // the class is carried over unless it gets a reset line here.
    auto c = std::make_shared<clsHotel>(*this);
    // The copy keeps a new object's values for what the bill window must not inherit. The
    // rate type is the place's own and goes with it: a room charged by a rate type is billed
    // by that rate, not by the day rule.
    const clsHotel fresh;
    c->ObjID = fresh.ObjID;
    c->ForeColor = fresh.ForeColor;
    c->BackColor = fresh.BackColor;
    c->YDLKDate = fresh.YDLKDate;
    c->ZLMoney = fresh.ZLMoney;
    c->DJQMoney = fresh.DJQMoney;
    c->mSSMoney = fresh.mSSMoney;
    c->mYHMoney = fresh.mYHMoney;
    c->mbTYJ = fresh.mbTYJ;
    c->CusArea = fresh.CusArea;
    c->IDCard = fresh.IDCard;
    c->Cess = fresh.Cess;
    c->ChangeType = fresh.ChangeType;
    c->ZZCXType = fresh.ZZCXType;
    c->TotalJF = fresh.TotalJF;
    c->InCK = fresh.InCK;
    c->OutCK = fresh.OutCK;
    c->InAccount = fresh.InAccount;
    c->OutAccount = fresh.OutAccount;
    c->FJCount = fresh.FJCount;
    c->IsKTV = fresh.IsKTV;
    c->GZMoney = fresh.GZMoney;
    return c;
}

// Applies to an open KTV place with a set duration. An unreadable start counts as not over time.
bool clsHotel::IsOverTime() const
{
    if (!IsKTV || State != 1 || YZDays == 0)
        return false;
    bool ok = false;
    const qint64 m = MinutesSinceBegin(&ok);
    // YZDays is read as hours here, and the mark is set 20 minutes before they run out: with 2 the
    // limit is 100, so it turns true from minute 101. Widening to qint64 comes before the
    // multiplication, so that cannot overflow int.
    return ok && m > qint64(YZDays) * 60 - 20;
}

// Copies between this object and the record's current row, in the direction bLoad gives. It
// neither moves to another row nor commits the change itself.
void clsHotel::Serial(bool bLoad, Recordset &rs)
{
    for (const HotelField &f : HotelFields()) {
        const int index = rs.FieldIndex(QString::fromLatin1(f.column));
        // Queries may return fewer columns than the table knows. On load the member then keeps its
        // value; on save nothing is set.
        if (index < 0)
            continue;
        auto field = rs.Fields(index);
        if (bLoad) {
            Assign(*this, f, field.Value());
        } else {
            if (std::string_view(f.column) == "GateKeyCode" || std::string_view(f.column) == "ID")
                continue;  // the door key is the lock system's; the key column is the table's
            std::visit(
                [&](auto member) {
                    using T = std::remove_reference_t<decltype(this->*member)>;
                    if constexpr (std::is_same_v<T, QString>) {
                        const QString &text = this->*member;
                        // Empty text is stored as null, which also keeps an unset date from being
                        // written as an empty string.
                        field.SetValue(text.isEmpty() ? QVariant() : QVariant(text));
                    } else
                        field.SetValue(this->*member);
                },
                f.member);
        }
    }
}

// Reads from the current row to the end and leaves the recordset there. The objects come in row
// order.
std::vector<std::shared_ptr<clsHotel>> clsHotel::ReadAll(Recordset &rs)
{
    // Each member's column is resolved once, and the members are sorted by kind so that a
    // row is read without a variant visit or a QVariant per value: the cells are taken as
    // they are held (Recordset::Raw), and only what is neither number nor text (dates)
    // takes the slower way Serial takes.
    struct IntCol { int index; int clsHotel::*member; };
    struct DoubleCol { int index; double clsHotel::*member; };
    struct TextCol
    {
        // One entry per text column, holding the last text made. QString shares its data on copy,
        // so rows with equal cells refer to one buffer.
        int index;
        QString clsHotel::*member;
        // Holds a pointer into the recordset's cell, not a copy of the characters. The comparison
        // with a later row therefore relies on that memory staying valid while the rows advance.
        Recordset::RawValue lastRaw;  // the cell the column's last text was made from
        QDateTime lastDate;
        QString lastText;
    };
    std::vector<IntCol> ints;
    std::vector<DoubleCol> doubles;
    std::vector<TextCol> texts;
    for (const HotelField &f : HotelFields()) {
        const int index = rs.FieldIndex(QString::fromLatin1(f.column));
        if (index < 0)
            continue;
        if (const auto m = std::get_if<int clsHotel::*>(&f.member))
            ints.push_back({index, *m});
        else if (const auto d = std::get_if<double clsHotel::*>(&f.member))
            doubles.push_back({index, *d});
        else
            texts.push_back({index, std::get<QString clsHotel::*>(f.member), {}, {}, {}});
    }
    // A cell as Vb::Val reads its text: numbers as they are, texts parsed, null 0.
    auto number = [&rs](int index) -> double {
        // Numeric cells skip the text parsing that Assign does. Texts and other kinds fall to the
        // default branch and are parsed by Vb::Val.
        const Recordset::RawValue v = rs.Raw(index);
        switch (v.kind) {
        case Recordset::RawValue::Null: return 0;
        case Recordset::RawValue::Int: return double(v.i);
        case Recordset::RawValue::Double: return v.d;
        default: return Vb::Val(rs.Value(index).toString());
        }
    };
    std::vector<std::shared_ptr<clsHotel>> rows;
    // A negative record count must not reach the size_t conversion, where it would become a huge
    // reservation; it is taken as 0 and the vector grows as needed.
    rows.reserve(size_t(qMax(0, rs.RecordCount())));
    for (; !rs.Eof(); rs.MoveNext()) {
        // Object and reference count share one block from the pool, which returns there when the
        // last shared_ptr goes.
        auto h = std::allocate_shared<clsHotel>(PlaceAllocator<clsHotel>());
        clsHotel &o = *h;
        for (const IntCol &c : ints)
            o.*c.member = int(number(c.index));
        for (const DoubleCol &c : doubles)
            o.*c.member = number(c.index);
        for (TextCol &c : texts) {
            const Recordset::RawValue v = rs.Raw(c.index);
            QString &out = o.*c.member;
            switch (v.kind) {
            // A null cell leaves the member as the new object has it.
            case Recordset::RawValue::Null: break;
            case Recordset::RawValue::Utf8:
            case Recordset::RawValue::Utf16: {
                // Rows in group order repeat many texts (group, area, stay state): a text
                // equal to the column's last one shares it instead of being made again.
                const bool utf8 = v.kind == Recordset::RawValue::Utf8;
                // The length counts code units, so a UTF-16 text of 3 units takes 6 bytes.
                const size_t bytes = size_t(v.len) * (utf8 ? 1 : sizeof(QChar));
                // Kind and length are compared before the bytes: memcmp then cannot run past the
                // shorter text, and equal bytes in different encodings are not confused.
                if (c.lastRaw.kind != v.kind || c.lastRaw.len != v.len || std::memcmp(c.lastRaw.text, v.text, bytes) != 0) {
                    c.lastRaw = v;
                    // Gives an empty but non-null text without touching the cell's pointer. The
                    // date branches read a null lastText as nothing made yet.
                    if (!v.len)
                        c.lastText = QString(QLatin1String(""));
                    else
                        c.lastText = utf8 ? QString::fromUtf8(static_cast<const char *>(v.text), v.len)
                                          : QString(static_cast<const QChar *>(v.text), v.len);
                }
                out = c.lastText;
                break;
            }
            case Recordset::RawValue::Date: {
                // The dates of a board repeat (one clock for many bills): the text of the
                // column's last date is kept.
                if (c.lastRaw.kind != v.kind || c.lastRaw.i != v.i || c.lastText.isNull()) {
                    c.lastRaw = v;
                    char16_t digits[19];
                    Vb::DateDigits(digits, v.date(), v.time());
                    // The buffer has no room for a terminator, so the length of 19 must be passed.
                    c.lastText = QString(reinterpret_cast<const QChar *>(digits), 19);
                }
                out = c.lastText;
                break;
            }
            default: {
                const QVariant value = rs.Value(c.index);
                if (value.typeId() == QMetaType::QDateTime) {
                    // The dates of a board repeat (one clock for many bills): the text of
                    // the column's last date is kept.
                    const QDateTime dt = value.toDateTime();
                    // lastDate describes lastText only while the last cell was of this kind, since
                    // the faster branches replace the text without it. The time spec is compared
                    // separately because QDateTime equality goes by the moment, and the same
                    // moment can read differently in another spec.
                    if (c.lastRaw.kind != Recordset::RawValue::Other || c.lastText.isNull() || dt != c.lastDate ||
                        dt.timeSpec() != c.lastDate.timeSpec()) {
                        c.lastRaw = v;
                        c.lastDate = dt;
                        c.lastText = DateOrText(value);
                    }
                    // Other values in a text column, such as numbers, are converted cell by cell
                    // below and leave the kept text alone.
                    out = c.lastText;
                } else
                    out = DateOrText(value);
                break;
            }
            }
        }
        rows.push_back(std::move(h));
    }
    return rows;
}

// The requested columns as a map for a write. Names match without regard to case, but the keys
// carry the table's spelling. Names the table lacks are left out silently, as are ID and
// GateKeyCode, the same two that Serial does not write.
QVariantMap clsHotel::Values(const QStringList &columns) const
{
    QVariantMap out;
    for (const HotelField &f : HotelFields()) {
        const QString column = QString::fromLatin1(f.column);
        if (column == QLatin1String("GateKeyCode") || column == QLatin1String("ID") ||
            !columns.contains(column, Qt::CaseInsensitive))
            continue;
        std::visit(
            [&](auto member) {
                using T = std::remove_reference_t<decltype(this->*member)>;
                if constexpr (std::is_same_v<T, QString>) {
                    const QString &text = this->*member;
                    // Same rule as Serial: an empty text goes out as null.
                    out.insert(column, text.isEmpty() ? QVariant() : QVariant(text));
                } else
                    out.insert(column, this->*member);
            },
            f.member);
    }
    return out;
}

// One member by column name, ID and GateKeyCode included. Unlike Values, it returns an empty text
// as a string; an invalid QVariant means the column is unknown.
QVariant clsHotel::Value(const QString &column) const
{
    for (const HotelField &f : HotelFields()) {
        if (column.compare(QLatin1String(f.column), Qt::CaseInsensitive) != 0)
            continue;
        return std::visit([&](auto member) { return QVariant(this->*member); }, f.member);
    }
    return QVariant();
}

// Converts as a record load does, so "12" suits an int member and a date is turned into text. It
// also accepts ID and GateKeyCode. False means no such column, with nothing changed; derived
// members such as Price are not recalculated.
bool clsHotel::SetValue(const QString &column, const QVariant &v)
{
    for (const HotelField &f : HotelFields()) {
        if (column.compare(QLatin1String(f.column), Qt::CaseInsensitive) != 0)
            continue;
        Assign(*this, f, v);
        return true;
    }
    return false;
}
