/*
 * Keeps the amounts, units and prices of one goods line in step and exchanges its fields with a
 * recordset by column name. The unit setters rebuild the total amount, and list price, discount
 * and deal price are linked, so setting one recalculates another. Money totals are not stored but
 * worked out from these values when asked for. A table built on first use ties column names to
 * members or to special cases; Serial looks up each recordset field in it and loads linked values
 * through their setters, so the order of the fields decides which setter runs last.
 */
#include "clsMtl.h"

#include "Clock.h"
#include "Money.h"
#include "VbRuntime.h"
#include "mdlParmSet.h"

#include <QHash>
#include <cmath>
#include <limits>

namespace
{
// How a column of the record exchange reaches its field.
enum class Special {
    // Marks the entries that reach their field through a member pointer.
    None,
    Amount, CJPrice, OriginPrice, Agio, FZUnit,           // loaded through the setters
    Price, SumCess, SumP, SumPEx, SumJF,                  // computed: saved only
    RelBillDate, XFDate, XQDate, SJJHDate                 // dates with their save rules
};

// One exchange column. Each entry has exactly one target, a member pointer or a special case;
// Serial tests the pointers first and falls back to special.
struct ColumnDef
{
    const char *name;
    QString clsMtl::*text = nullptr;
    qint32 clsMtl::*whole = nullptr;
    double clsMtl::*number = nullptr;
    Special special = Special::None;
};

// These four builders each set one target. The pointer's type must match the field's, so an entry
// made with the wrong builder does not compile.
ColumnDef T(const char *n, QString clsMtl::*f) { ColumnDef c{n}; c.text = f; return c; }
ColumnDef I(const char *n, qint32 clsMtl::*f) { ColumnDef c{n}; c.whole = f; return c; }
ColumnDef N(const char *n, double clsMtl::*f) { ColumnDef c{n}; c.number = f; return c; }
ColumnDef S(const char *n, Special s) { ColumnDef c{n}; c.special = s; return c; }

// Names must be in lower case, because Serial lowers the field name before the lookup. Two names
// may share a member, as "code" and "clcode" do: on saving both columns get the same value, on
// loading the later field wins.
const QList<ColumnDef> &columns()
{
    static const QList<ColumnDef> cols = {
        I("orderno", &clsMtl::OrderNo), I("id", &clsMtl::ID), I("objid", &clsMtl::ObjID),
        I("rowlevel", &clsMtl::RowLevel), I("parentid", &clsMtl::ParentID), I("iotype", &clsMtl::IOType),
        T("code", &clsMtl::Code), T("clcode", &clsMtl::Code), T("parentcode", &clsMtl::ParentCode),
        I("mtltype", &clsMtl::MtlType), T("barcode", &clsMtl::BarCode), T("color", &clsMtl::Color),
        T("sizeex", &clsMtl::SizeEx), T("pinpai", &clsMtl::PinPai), T("pihao", &clsMtl::PiHao),
        T("fcode", &clsMtl::FCode), T("poscode", &clsMtl::PosCode), T("moneytype", &clsMtl::MoneyType),
        T("sname", &clsMtl::SName), T("name", &clsMtl::name), T("clname", &clsMtl::name),
        I("groupid", &clsMtl::GroupID), T("groupname", &clsMtl::GroupName), T("billcode", &clsMtl::BillCode),
        T("relbillcode", &clsMtl::RelBillCode), S("relbilldate", Special::RelBillDate),
        I("relordertype", &clsMtl::RelOrderType), T("productarea", &clsMtl::ProductArea),
        T("provide", &clsMtl::Provide), T("xhtype", &clsMtl::XHType), T("unit", &clsMtl::Unit),
        T("codeex", &clsMtl::CodeEx), S("amount", Special::Amount), N("amountexec", &clsMtl::AmountExec),
        N("upamount", &clsMtl::UpAmount), N("downamount", &clsMtl::DownAmount), S("cjprice", Special::CJPrice),
        S("originprice", Special::OriginPrice), N("buyprice", &clsMtl::BuyPrice),
        N("costprice", &clsMtl::CostPrice), N("saleprice", &clsMtl::SalePrice), S("price", Special::Price),
        N("price1", &clsMtl::Price1), N("price2", &clsMtl::Price2), S("agio", Special::Agio),
        N("cess", &clsMtl::Cess), S("sumcess", Special::SumCess), T("defaultck", &clsMtl::DefaultCK),
        I("agioflag", &clsMtl::AgioFlag), I("tdflag", &clsMtl::TDFlag), T("billman", &clsMtl::BillMan),
        T("empman", &clsMtl::EmpMan), I("isroom", &clsMtl::IsRoom), I("ratetype", &clsMtl::RateType),
        T("remark", &clsMtl::Remark), T("memos", &clsMtl::Memos), S("sump", Special::SumP),
        S("sumpex", Special::SumPEx), I("usedate", &clsMtl::UseDate), S("xfdate", Special::XFDate),
        T("ckname", &clsMtl::CKName), N("jf", &clsMtl::JF), S("sumjf", Special::SumJF),
        N("cusval1", &clsMtl::CusVal1), N("cusval2", &clsMtl::CusVal2), N("cusval3", &clsMtl::CusVal3),
        T("custext1", &clsMtl::CusText1), T("custext2", &clsMtl::CusText2), T("custext3", &clsMtl::CusText3),
        T("custext4", &clsMtl::CusText4), T("custext5", &clsMtl::CusText5), S("xqdate", Special::XQDate),
        S("sjjhdate", Special::SJJHDate), I("stopjs", &clsMtl::StopJS), I("hourjf", &clsMtl::HourJF),
        I("colorid", &clsMtl::ColorID), I("sizegroupid", &clsMtl::SizeGroupID),
        I("colorgroupid", &clsMtl::ColorGroupID), N("js", &clsMtl::JS), S("fzunit", Special::FZUnit),
        I("printflag", &clsMtl::PrintFlag), I("editflag", &clsMtl::EditFlag),
    };
    return cols;
}

// Maps a column name to its position in columns(). The positions stay valid because both
// containers are built once and not changed afterwards.
const QHash<QString, int> &columnIndex()
{
    static const QHash<QString, int> index = [] {
        QHash<QString, int> h;
        for (int i = 0; i < columns().size(); ++i)
            h.insert(QString::fromLatin1(columns().at(i).name), i);
        return h;
    }();
    return index;
}

// The whole number of a text's leading number, halves to even; false outside 32 bits.
bool wholeOf(const QString &text, qint32 &out)
{
    bool ok = false;
    const int v = Vb::CInt(QVariant(Vb::Val(text)), &ok);
    // On failure out keeps its former value, so a number that does not fit leaves the field
    // untouched.
    if (ok)
        out = v;
    return ok;
}

// x to the nearest whole number (halves to even) within 32 bits.
bool whole32(double x, qint64 &out)
{
    bool ok = false;
    const int v = Vb::CInt(QVariant(x), &ok);
    // Widened to 64 bits, so the remainders and differences taken from it cannot overflow. It is
    // assigned even on failure, so callers must test the result first.
    out = v;
    return ok;
}

QString nowText() { return Vb::DateText(Clock::Now()); }

// A stored date: the placeholder day for an empty text, the date of a date text, else the
// text as it is (a date column refuses it).
QVariant storedDate(const QString &text)
{
    if (text.isEmpty())
        return QDateTime(QDate(1901, 1, 1), QTime(0, 0));
    bool ok = false;
    const QDateTime dt = Vb::CDate(text, &ok);
    return ok ? QVariant(dt) : QVariant(text);
}
}  // namespace

clsMtl::clsMtl()
{
    // A new line starts at full price. The discount must not start at 0, since the sums take 0 for
    // a free line that charges nothing.
    SetAgio(1);
    XFDate = nowText();
    AgioFlag = 1;
}

// An empty text is ignored, so loading an empty column keeps the former unit text and factors.
void clsMtl::SetFZUnit(const QString &strFZUnit)
{
    if (strFZUnit.isEmpty())
        return;
    mstrFZUnit = strFZUnit;
    CalcUnitXS();
}

// Reads the unit factors from the pieces between the equals signs: "A=12=144" sets mdUXS1 to 12
// and mdUXS2 to 144, while "A=12" supplies only the first.
void clsMtl::CalcUnitXS()
{
    const QStringList parts = mstrFZUnit.split(QLatin1Char('='));
    if (parts.size() > 1)
        mdUXS1 = Vb::Val(parts.at(1));
    if (parts.size() > 2)
        mdUXS2 = Vb::Val(parts.at(2));
}

void clsMtl::SetUBAmount(double dVal)
{
    mdUBAmount = dVal;
    CalcSumAmount();
}

void clsMtl::SetUAmount1(double dVal)
{
    mdUAmount1 = dVal;
    CalcSumAmount();
}

void clsMtl::SetUAmount2(double dVal)
{
    mdUAmount2 = dVal;
    CalcSumAmount();
}

// Turns a price per first unit into the deal price per base unit: 24 for a unit of 12 gives 2.
// Without a factor there is nothing to divide by and the call does nothing.
void clsMtl::SetUPrice1(double dVal)
{
    if (mdUXS1 != 0)
        SetCJPrice(dVal / mdUXS1);
}

void clsMtl::SetUPrice2(double dVal)
{
    if (mdUXS2 != 0)
        SetCJPrice(dVal / mdUXS2);
}

// Expresses everything in base units. With factors 12 and 144, two of the first unit, one of the
// second and 5 base units make 24 + 5 + 144 = 173. The result replaces an amount that was set
// directly.
void clsMtl::CalcSumAmount()
{
    SetAmount(mdUXS1 * mdUAmount1 + mdUBAmount + mdUXS2 * mdUAmount2);
}

// The reverse of CalcSumAmount: splits the amount into units, the second unit first. With factors
// 12 and 144, 173 leaves 29 after one second unit, and 29 gives two first units and 5 base units.
// Returns false when the amount or a factor does not fit 32 bits.
bool clsMtl::CalcFJAmount()
{
    qint64 amount = 0;
    if (!whole32(m_dAmount, amount))
        return false;
    qint64 r = amount;
    if (mdUXS2 != 0) {
        qint64 f2 = 0;
        // A factor such as 0.4 is not zero but rounds to 0, and a remainder by zero is undefined.
        if (!whole32(mdUXS2, f2) || f2 == 0)
            return false;
        r = amount % f2;
        mdUAmount2 = (m_dAmount - double(r)) / mdUXS2;
    }
    qint64 d = 0;
    if (mdUXS1 != 0) {
        qint64 f1 = 0;
        if (!whole32(mdUXS1, f1) || f1 == 0)
            return false;
        d = r % f1;
        mdUAmount1 = double(r - d) / mdUXS1;
    }
    mdUBAmount = double(d);
    return true;
}

// The amount per JS, for example 10 with a JS of 4 gives 2.5. A JS of 0 is changed to 1 in the
// object itself, so a later save writes 1; fee lines return before that.
double clsMtl::PerJS()
{
    if (MtlType == mtFee)
        return 0;
    if (JS == 0)
        JS = 1;
    return m_dAmount / JS;
}

// Compares CurCkSumAmount, which must be set beforehand, with the limits; a limit of 0 means none.
// The upper text names the excess, so stock 120 against 100 reports 20, while the lower text names
// the stock itself. KCFlag records which limit was passed.
QString clsMtl::GetWarnMsg(const QString &sCkName)
{
    const QString head = QStringLiteral("商品[") + Code + QStringLiteral("]在仓库 [") + sCkName;
    if (UpAmount != 0 && CurCkSumAmount > UpAmount) {
        KCFlag = 1;
        return head + QStringLiteral("]中上限是") + Vb::NumToText(UpAmount) + QStringLiteral("新库存将超过")
               + Vb::NumToText(CurCkSumAmount - UpAmount);
    }
    if (DownAmount != 0 && CurCkSumAmount < DownAmount) {
        KCFlag = -1;
        return head + QStringLiteral("]中下限是") + Vb::NumToText(DownAmount) + QStringLiteral("新库存量")
               + Vb::NumToText(CurCkSumAmount);
    }
    return QString();
}

// Keeps the list price and derives the discount: deal price 80 on list price 100 gives 0.8.
// Without a list price it works backwards, so 80 with a factor of 0.8 gives 100.
void clsMtl::SetCJPrice(double vNewValue)
{
    mCJPrice = vNewValue;
    // Clearing the list price sends a zero price to the second branch below. Otherwise the
    // discount would become 0 and mark the line as free.
    if (vNewValue == 0)
        mOriginPrice = 0;
    if (mOriginPrice != 0)
        mAgio = vNewValue / mOriginPrice;
    else
        mOriginPrice = vNewValue / agioFactor();
}

// Keeps the discount and moves the deal price: list price 100 with a factor of 0.8 gives 80.
void clsMtl::SetOriginPrice(double vNewValue)
{
    mOriginPrice = vNewValue;
    mCJPrice = vNewValue * agioFactor();
}

// Keeps the list price and recalculates the deal price from it.
void clsMtl::SetAgio(double vNewValue)
{
    mAgio = vNewValue;
    mCJPrice = mOriginPrice * agioFactor();
}

// Worked out anew on each call, so a value left in m_dPrice by SetPrice or UpdatePrice is
// overwritten and not returned.
double clsMtl::Price() const
{
    m_dPrice = rawPrice();
    return m_dPrice;
}

// Takes a price with tax, but derives the deal price only while that is still 0: 113 with a tax
// factor of 1.13 gives 100. An existing deal price is kept and the call still returns true; false
// means that the tax factor is 0.
bool clsMtl::SetPrice(double dVal)
{
    m_dPrice = dVal;
    if (mCJPrice != 0)
        return true;
    if (taxFactor() == 0)
        return false;
    SetCJPrice(dVal / taxFactor());
    return true;
}

// Unlike SetPrice, this replaces a deal price that is already set.
bool clsMtl::UpdatePrice(double dVal)
{
    m_dPrice = dVal;
    if (taxFactor() == 0)
        return false;
    SetCJPrice(dVal / taxFactor());
    return true;
}

int clsMtl::MoneyLen()
{
    return gParmSet().MoneyLen;
}

double clsMtl::RoundMoney(double value)
{
    return Money::Round(value);
}

double clsMtl::SumHK() const { return RoundMoney(mOriginPrice * m_dAmount); }

// The product is rounded, not the price, so small unit prices keep their decimals until the end.
double clsMtl::SumP() const { return mAgio == 0 ? 0.0 : RoundMoney(m_dAmount * rawPrice()); }

double clsMtl::SumPEx() const
{
    // Starts from the unrounded product so that rounding happens once, after the extra values are
    // added: at two decimals 10.004 + 0.004 gives 10.01, where rounding first would give 10.00. A
    // free line still carries the extra values.
    const double sump = mAgio == 0 ? 0.0 : m_dAmount * rawPrice();
    return RoundMoney(sump + CusVal1 + CusVal2 + CusVal3);
}

double clsMtl::SumJF() const { return m_dAmount * JF; }

double clsMtl::SumYH() const
{
    // Both sides tax-inclusive: the list price with the line's tax, less what the line
    // charges (nothing on a free line).
    const double charged = mAgio == 0 ? 0.0 : rawPrice();
    // With list price 100, tax factor 1.13, a charged price of 90.4 and amount 2, the saving is
    // (113 - 90.4) * 2 = 45.2.
    return RoundMoney((mOriginPrice * taxFactor() - charged) * m_dAmount);
}

double clsMtl::SumDiffPrice() const { return RoundMoney((PriceNew - rawPrice()) * m_dAmount); }

// Cess is a percentage on the deal price: 2 pieces at 100 with 13 give 26.
double clsMtl::SumCess() const
{
    // A free line charges nothing, and so no tax either.
    return mAgio == 0 ? 0.0 : RoundMoney(m_dAmount * mCJPrice * Cess / 100.0);
}

double clsMtl::SumLR() const { return RoundMoney((rawPrice() - CostPrice) * m_dAmount); }

// The margin as a percentage of cost, not of the sale: cost 80 and price 100 give 25. A cost of 0
// returns 0 to avoid the division.
double clsMtl::SumLRRate() const { return CostPrice == 0 ? 0.0 : (rawPrice() - CostPrice) * 100.0 / CostPrice; }

double clsMtl::SumCost() const { return RoundMoney(m_dAmount * CostPrice); }

// Keeps the price and solves for the amount: a total of 50 at price 4 gives 12.5. At price 0 no
// amount can be found, and the line stays as it is.
void clsMtl::UpdateSumP(double dSum)
{
    const double p = Price();
    if (p != 0)
        SetAmount(dSum / p);
}

// Loads the line from the recordset's current fields or saves it to them. Columns unknown to the
// table are passed over in both directions. On false the transfer has stopped midway: fields
// handled before the failing one have already been moved. The skip flags affect saving only.
bool clsMtl::Serial(bool bLoad, Recordset &rs, int skip)
{
    const QHash<QString, int> &index = columnIndex();
    const int count = rs.FieldCount();
    for (int i = 0; i < count; ++i) {
        const auto it = index.constFind(rs.FieldName(i).toLower());
        if (it == index.constEnd())
            continue;
        const ColumnDef &c = columns().at(it.value());
        if (bLoad) {
            const QString text = Vb::CStr(rs.Value(i));
            if (c.text) {
                this->*c.text = text;
            } else if (c.whole) {
                if (!wholeOf(text, this->*c.whole))
                    return false;
            } else if (c.number) {
                this->*c.number = Vb::Val(text);
            } else {
                // These setters recalculate their partners in field order. List price 100, then
                // discount 0.8, gives deal price 80; a deal price of 80 loaded after that leaves
                // the discount at 0.8.
                switch (c.special) {
                case Special::Amount: SetAmount(Vb::Val(text)); break;
                case Special::CJPrice: SetCJPrice(Vb::Val(text)); break;
                case Special::OriginPrice: SetOriginPrice(Vb::Val(text)); break;
                case Special::Agio: SetAgio(Vb::Val(text)); break;
                case Special::FZUnit: SetFZUnit(text); break;
                case Special::RelBillDate: RelBillDate = text; break;
                case Special::XFDate: XFDate = text; break;
                case Special::XQDate: XQDate = text; break;
                case Special::SJJHDate: SJJHDate = text; break;
                default: break;  // computed columns are not loaded
                }
            }
            continue;
        }
        // Comparing the member pointer picks out the "id" column alone; other whole-number columns
        // such as "objid" are still saved.
        if ((skip & SkipID) && c.whole == &clsMtl::ID)
            continue;
        if ((skip & SkipComputed)
            && (c.special == Special::Price || c.special == Special::SumCess || c.special == Special::SumP
                || c.special == Special::SumPEx || c.special == Special::SumJF))
            continue;
        QVariant v;
        if (c.text) {
            v = this->*c.text;
        } else if (c.whole) {
            v = this->*c.whole;
        } else if (c.number) {
            v = this->*c.number;
        } else {
            switch (c.special) {
            case Special::Amount: v = Amount(); break;
            case Special::CJPrice: v = CJPrice(); break;
            case Special::OriginPrice: v = OriginPrice(); break;
            case Special::Agio: v = Agio(); break;
            case Special::FZUnit: v = FZUnit(); break;
            case Special::Price: v = Price(); break;
            case Special::SumCess: v = SumCess(); break;
            case Special::SumP: v = SumP(); break;
            case Special::SumPEx: v = SumPEx(); break;
            case Special::SumJF: v = SumJF(); break;
            case Special::RelBillDate:
                // A missing or unreadable date is saved as the present time, while RelBillDate
                // itself stays unchanged. The XQDate and SJJHDate cases use storedDate instead,
                // which puts the placeholder day for an empty text.
                v = Vb::IsDate(RelBillDate) ? storedDate(RelBillDate) : QVariant(Clock::Now());
                break;
            case Special::XFDate:
                // Here the object is corrected too, so that line and record hold the same date.
                if (!Vb::IsDate(XFDate))
                    XFDate = nowText();
                v = XFDate;
                break;
            case Special::XQDate: v = storedDate(XQDate); break;
            case Special::SJJHDate: v = storedDate(SJJHDate); break;
            case Special::None: break;
            }
        }
        if (!rs.SetValue(i, v))
            return false;
    }
    return true;
}

// Copies member by member into a new object, so a new field has to be added here as well. What is
// not listed keeps the constructor's value; XFDate, for example, becomes the time of cloning.
clsMtlPtr clsMtl::Clone() const
{
    auto c = New();
    c->ID = ID;
    c->StopJS = StopJS;
    c->CustomerID = CustomerID;
    c->OrderNo = OrderNo;
    c->BillCode = BillCode;
    c->RelBillCode = RelBillCode;
    c->Code = Code;
    c->EditFlag = EditFlag;
    c->MoneyType = MoneyType;
    c->IsRoom = IsRoom;
    c->RateType = RateType;
    c->CodeEx = CodeEx;
    c->BarCode = BarCode;
    c->Color = Color;
    c->SizeEx = SizeEx;
    c->PinPai = PinPai;
    c->PiHao = PiHao;
    c->PosCode = PosCode;
    c->FCode = FCode;
    // Comes before the unit amounts, whose setters multiply by the factors read from this text.
    c->SetFZUnit(FZUnit());
    c->SetUAmount1(UAmount1());
    c->SetUAmount2(UAmount2());
    c->name = name;
    c->GroupName = GroupName;
    c->ProductArea = ProductArea;
    c->Provide = Provide;
    c->Unit = Unit;
    c->XHType = XHType;
    c->MtlType = MtlType;
    // Has to follow SetUAmount1 and SetUAmount2, since each of them recomputes the amount from the
    // units and would overwrite it.
    c->SetAmount(Amount());
    c->UpAmount = UpAmount;
    c->DownAmount = DownAmount;
    c->BuyPrice = BuyPrice;
    c->SalePrice = SalePrice;
    c->CostPrice = CostPrice;
    c->Cess = Cess;
    c->Price1 = Price1;
    c->Price2 = Price2;
    c->DefaultCK = DefaultCK;
    // The three price stores as they are: going through the setters would turn a free line
    // (discount 0) into a full-price one and a zero deal price into a zero list price.
    c->mOriginPrice = mOriginPrice;
    c->mAgio = mAgio;
    c->mCJPrice = mCJPrice;
    c->UseDate = UseDate;
    c->BillMan = BillMan;
    c->EmpMan = EmpMan;
    c->AgioFlag = AgioFlag;
    c->TDFlag = TDFlag;
    c->Remark = Remark;
    c->CusText1 = CusText1;
    c->CusText2 = CusText2;
    c->CusText3 = CusText3;
    c->CusText4 = CusText4;
    c->CusText5 = CusText5;
    c->CusVal1 = CusVal1;
    c->CusVal2 = CusVal2;
    c->CusVal3 = CusVal3;
    c->HourJF = HourJF;
    c->ColorID = ColorID;
    c->SizeGroupID = SizeGroupID;
    c->ColorGroupID = ColorGroupID;
    c->JS = JS;
    c->Memos = Memos;
    return c;
}

QString clsMtl::GetCellText() const
{
    return Code + QStringLiteral("\r\n") + name + QStringLiteral("\r\n价格:") + Vb::NumToText(SalePrice);
}
