/*
 * Maps a bill header to and from a recordset row through one shared table keyed by lower-cased
 * column name. Each entry points to the member it serves and carries one rule for loading and
 * another for saving. Serial looks up every column of the row, applies the rule for its direction,
 * and offers a column without a usable rule to the extensions. The bill type is loaded through
 * SetOrderType, which can switch an extension on in the middle of the loop, for the columns that
 * follow.
 */
#include "clsOrder.h"

#include "Clock.h"
#include "Money.h"
#include "VbRuntime.h"

#include <QHash>

namespace
{
// How a column's text reaches its field. Leading takes the number at the front of the text, Strict
// wants the whole text to be a number and otherwise leaves the field alone, OrderType reads like
// Leading but ends in SetOrderType, and None keeps the column from being loaded.
enum class Load { None, Text, Leading, Strict, OrderType };
// WhenSet passes over an empty text so that the row keeps its value. BillDate and OrderType have
// branches of their own in Serial, one to fill in a missing date and one to read the type through
// its accessor.
enum class Save { None, Stored, WhenSet, BillDate, OrderType };

// At most one of the three member pointers is set, and Serial tests them to learn the field's
// type. They are pointers to members and hold no bill, so one table serves every clsOrder.
struct OrderColumn
{
    const char *name;
    QString clsOrder::*text = nullptr;
    qint32 clsOrder::*whole = nullptr;
    double clsOrder::*number = nullptr;
    Load load = Load::Text;
    Save save = Save::Stored;
};

OrderColumn T(const char *n, QString clsOrder::*f, Load l = Load::Text, Save s = Save::Stored)
{
    OrderColumn c{n};
    c.text = f;
    c.load = l;
    c.save = s;
    return c;
}
// Whole numbers load by their leading number unless told otherwise: "12 x" gives 12, where Strict
// would leave the field as it was.
OrderColumn I(const char *n, qint32 clsOrder::*f, Load l = Load::Leading, Save s = Save::Stored)
{
    OrderColumn c{n};
    c.whole = f;
    c.load = l;
    c.save = s;
    return c;
}
OrderColumn D(const char *n, double clsOrder::*f, Load l = Load::Leading, Save s = Save::Stored)
{
    OrderColumn c{n};
    c.number = f;
    c.load = l;
    c.save = s;
    return c;
}

const QHash<QString, OrderColumn> &orderColumns()
{
    using O = clsOrder;
    // Built on the first call and only read afterwards, so a new header column needs just one more
    // entry here.
    static const QHash<QString, OrderColumn> cols = [] {
        // Two columns may feed one field: "reamrk" also loads Remark and "yhagio" also loads Agio.
        // When a row carries both, the later one that converts wins, and Save::None keeps the
        // second name from being written.
        const QList<OrderColumn> list = {
            I("id", &O::ID, Load::Strict, Save::None),
            // Moved on only by the statements that claim the row, never by the header copy.
            I("rowver", &O::RowVer, Load::Leading, Save::None),
            I("objid", &O::ObjID, Load::None),
            T("code", &O::Code),
            T("relbillcode", &O::RelBillCode),
            T("indepartment", &O::InDepartMent),
            T("outdepartment", &O::OutDepartMent),
            T("customercode", &O::CustomerCode),
            T("vender", &O::Vender),
            T("customer", &O::Customer),
            T("linkman", &O::LinkMan),
            T("linkcall", &O::LinkCall),
            T("corpaddress", &O::CorpAddress),
            T("corpfax", &O::CorpFax),
            T("headship", &O::HeadShip),
            T("dhdate", &O::DHDate, Load::None, Save::WhenSet),
            T("jhdate", &O::JHDate, Load::Text, Save::WhenSet),
            T("jhaddress", &O::JHAddress),
            T("billman", &O::BillMan),
            T("billdate", &O::BillDate, Load::Text, Save::BillDate),
            T("authman", &O::AuthMan),
            T("authdate", &O::AuthDate, Load::Text, Save::WhenSet),
            D("totalprice", &O::TotalPrice),
            D("yusfk", &O::YUSFK),
            D("realsfmoney", &O::RealSFMoney),
            I("flage", &O::FlagE),
            T("jstypeex", &O::JSTypeEx, Load::None),
            D("ysfmoney", &O::YSFMoney),
            D("ytmoney", &O::YTMoney),
            T("empcode", &O::EmpCode),
            T("empman", &O::EmpMan),
            T("bgman", &O::BGMan),
            T("ysman", &O::YSMan),
            I("checkflag", &O::CheckFlag),
            T("oldcode", &O::OldCode),
            T("checkcode", &O::CheckCode),
            T("moneytype", &O::MoneyType),
            I("flagy", &O::FlagY),
            I("flagf", &O::FlagF),
            T("ddstate", &O::DDState),
            T("remark", &O::Remark),
            T("reamrk", &O::Remark, Load::Text, Save::None),
            T("ordercaption", &O::OrderCaption),
            T("shtype", &O::SHType),
            I("jhqx", &O::JHQX, Load::Strict),
            T("inck", &O::InCK),
            T("branch", &O::Branch),
            T("outck", &O::OutCK),
            T("srtype", &O::SRType),
            T("zctype", &O::ZCType),
            T("custom1", &O::Custom1),
            T("custom2", &O::Custom2),
            T("custom3", &O::Custom3),
            T("custom4", &O::Custom4),
            T("custom5", &O::Custom5),
            T("htcode", &O::HTCode),
            T("projname", &O::ProjName),
            T("inaccount", &O::InAccount),
            T("outaccount", &O::OutAccount),
            T("fkmode", &O::FKMode),
            T("skmode", &O::SKMode),
            I("fktype", &O::FKType, Load::Strict),
            I("sktype", &O::SKType, Load::Strict),
            I("tktype", &O::TKType),
            T("fktypet", &O::FKTypeT),
            T("sktypet", &O::SKTypeT),
            T("tktypet", &O::TKTypeT),
            I("jstype", &O::JSType),
            I("sfktimelimit", &O::SFKTimeLimit),
            T("agiotype", &O::AgioType),
            D("agio", &O::Agio, Load::Strict),
            D("yhagio", &O::Agio, Load::Strict, Save::None),
            D("cess", &O::Cess, Load::Strict),
            T("changetype", &O::ChangeType),
            I("inouttype", &O::InOutType),
            T("invoicetype", &O::InvoiceType),
            I("zzcxtype", &O::ZZCXType),
            D("totaljf", &O::TotalJF),
        };
        QHash<QString, OrderColumn> h;
        for (const OrderColumn &c : list)
            h.insert(QString::fromLatin1(c.name), c);
        // The type has no member pointer because its value must pass through SetOrderType and
        // OrderType(). Serial therefore has to test for this rule before it reaches for a member.
        OrderColumn type{"ordertype"};
        type.load = Load::OrderType;
        type.save = Save::OrderType;
        h.insert(QStringLiteral("ordertype"), type);
        return h;
    }();
    return cols;
}

// The number of a text: its leading number, or (strict) the whole text when it is one.
bool numberOf(const QString &text, Load rule, double &out)
{
    if (rule == Load::Strict) {
        if (!Vb::IsNumeric(text))
            return false;
        out = Vb::CDbl(text);
        return true;
    }
    out = Vb::Val(text);
    return true;
}
}  // namespace

void clsOrder::SetOrderType(qint32 value)
{
    // The marks add up: a bill set to 4702 and then to 5101 has both, and both extensions are then
    // offered its unknown columns.
    m_orderType = value;
    if (value >= 4701 && value <= 4704)
        HasSCD = true;
    if (value == 5101)
        HasCW = true;
}

void clsOrder::Serial(bool bLoad, Recordset &rs)
{
    const auto &cols = orderColumns();
    const int count = rs.FieldCount();
    for (int i = 0; i < count; ++i) {
        const auto it = cols.constFind(rs.FieldName(i).toLower());
        // A column whose rule is None for this direction counts as unknown, so on saving "id" is
        // offered to the extensions too.
        const bool known = it != cols.constEnd() && (bLoad ? it->load != Load::None : it->save != Save::None);
        if (!known) {
            if (HasSCD && mcSCD)
                mcSCD->SerialRsField(i, rs, bLoad);
            if (HasCW && mCW)
                mCW->SerialRsField(i, rs, bLoad);
            continue;
        }
        const OrderColumn &c = *it;
        if (bLoad) {
            const QString text = Vb::CStr(rs.Value(i));
            if (c.text) {
                this->*c.text = text;
                continue;
            }
            double v = 0;
            if (!numberOf(text, c.load == Load::OrderType ? Load::Leading : c.load, v))
                continue;
            if (c.number) {
                this->*c.number = v;
                continue;
            }
            bool ok = false;
            // Whole fields are read as a double first and rounded here, so 12.5 becomes 12. A
            // value that does not fit leaves the field as it was.
            const int w = Vb::CInt(QVariant(v), &ok);
            if (!ok)
                continue;
            if (c.load == Load::OrderType)
                SetOrderType(w);
            else
                this->*c.whole = w;
            continue;
        }
        QVariant v;
        switch (c.save) {
        case Save::WhenSet:
            if ((this->*c.text).isEmpty())
                continue;
            v = this->*c.text;
            break;
        case Save::BillDate:
            // The date is stamped into the field itself, so the bill and the row agree after
            // saving.
            if (BillDate.isEmpty())
                BillDate = Vb::DateText(Clock::Now());
            v = BillDate;
            break;
        case Save::OrderType:
            v = OrderType();
            break;
        default:
            // Only Stored gets here, since None was sorted out by the lookup above.
            v = c.text ? QVariant(this->*c.text) : c.whole ? QVariant(this->*c.whole) : QVariant(this->*c.number);
            break;
        }
        rs.SetValue(i, v);  // a column that refuses the value keeps its own
    }
}

double clsOrder::GetZLMoney() const
{
    // With BKZFMoney 100 and SSMoney 87.5 the result is 12.5; it is negative when SSMoney is the
    // larger.
    return Money::Round(BKZFMoney - SSMoney);
}
