#pragma once
// One bill line: a goods item, a service, a room, a dish or a fee, with its quantity in the
// base unit and in up to two auxiliary units, its list price, discount, deal price, tax
// rate and tax-inclusive price, and the sums that follow from them. The same object is the
// data of every grid row that shows goods or bill lines, carries a goods record between
// lookups and windows, and is what bill lines are stored from.
//
// A plain value object: it knows no window, grid or connection. Setters keep quantities
// and prices consistent:
//   Amount = factor 1 x UAmount1 + UBAmount + factor 2 x UAmount2 after any of the three
//   auxiliary quantities is set; CJPrice = OriginPrice x a after any price setter (a is
//   Agio, or 1 when Agio is 0); Price reads CJPrice x (1 + Cess / 100).
//
// Money: the line sums are rounded once, through core/Money (half to the even digit on the
// decimal value, as the settlement rounds), to the account set's "MoneyLen" decimals before
// anybody stores, shows or adds them up; prices and quantities are never rounded here.

#include "FlexGrid.h"
#include "GridLineService.h"
#include "Recordset.h"

#include <QString>
#include <QVariantList>
#include <memory>

class clsMtl;
using clsMtlPtr = std::shared_ptr<clsMtl>;

class clsMtl : public FlexRowObject, public GridRowRecord
{
public:
    // Goods types of MtlType.
    enum MtlKind { mtGoods = 0, mtService = 1, mtRoom = 2, mtDish = 3, mtFee = 7 };

    QString ParentCode;
    qint32 ParentID = 0;
    qint32 ObjID = 0;
    QString BillCode;
    qint32 ID = 0;
    qint32 MtlType = 0;
    qint32 RowLevel = 0;
    qint32 OrderNo = 0;
    QString Code;
    QString BarCode;
    QString Color;
    qint32 ColorID = 0;
    QString SizeEx;
    QString PinPai;
    QString PiHao;
    QString FCode;
    QString PosCode;
    QString SName;
    QString name;
    qint32 GroupID = 0;
    QString GroupName;
    QString XHType;
    QString MoneyType;
    QString CodeEx;
    QString Unit;
    double AmountExec = 0;
    double QMAmount = 0;
    double UpAmount = 0;
    double DownAmount = 0;
    double CurCkSumAmount = 0;
    double BuyPrice = 0;
    double CostPrice = 0;
    double SalePrice = 0;
    QString BillMan;
    QString EmpMan;
    double JF = 0;
    QString DefaultCK;
    QString Remark;
    QString Memos;
    qint32 AgioFlag = 0;
    QString Provide;
    QString ProductArea;
    qint32 UseDate = 0;
    double Cess = 0;
    double mOriginPrice = 0;
    double mCJPrice = 0;
    double mAgio = 0;
    double Price1 = 0;
    double Price2 = 0;
    double PriceNew = 0;
    QString RelBillCode;
    qint32 RelOrderType = 0;
    QString RelBillDate;
    qint32 CustomerID = 0;
    double UnAmountExec = 0;
    qint32 KCFlag = 0;
    qint32 IOType = 0;
    qint32 IsRoom = 0;
    qint32 RateType = 0;
    bool IsSaved = false;
    // A stock-check line whose counted quantity is its book, taken from it (automatic stock
    // check, a typed code, the picker) and not counted: it follows the book, and the first
    // count replaces it.
    bool BookCounted = false;
    qint32 TDFlag = 0;
    QString XFDate;
    QString CKName;
    double CusVal1 = 0;
    double CusVal2 = 0;
    double CusVal3 = 0;
    QString CusText1;
    QString CusText2;
    QString CusText3;
    QString CusText4;
    QString CusText5;
    QString XQDate;
    QString SJJHDate;
    double JS = 0;
    qint32 PrintFlag = 0;
    qint32 EditFlag = 0;
    QString mstrFZUnit;
    double mdUBAmount = 0;
    double mdUAmount1 = 0;
    double mdUXS1 = 0;
    double mdUAmount2 = 0;
    double mdUXS2 = 0;
    bool IsNeedCalcUnit = false;
    QString CKAmountInfo;
    qint32 StopJS = 0;
    qint32 HourJF = 0;
    qint32 SizeGroupID = 0;
    qint32 ColorGroupID = 0;
    // Never filled by the system; kept so that callers may hang their own lists here.
    std::shared_ptr<QVariantList> mColGCL;
    std::shared_ptr<QVariantList> mColGCLSum;

    // A new line: Agio 1 (through its setter), XFDate the clock's now, AgioFlag 1.
    clsMtl();
    static clsMtlPtr New() { return std::make_shared<clsMtl>(); }

    // Quantities.
    double Amount() const { return m_dAmount; }
    void SetAmount(double dVal) { m_dAmount = dVal; }
    QString FZUnit() const { return mstrFZUnit; }
    // An empty text is ignored (text and factors stay); any other text is kept and its
    // factors parsed ("箱=6=24": factor 1 is 6, factor 2 is 24).
    void SetFZUnit(const QString &strFZUnit);
    // Parses the factors from FZUnit: part 1 and part 2 of the text split at "=", each read
    // as its leading number; a missing part keeps its factor.
    void CalcUnitXS();
    double UBAmount() const { return mdUBAmount; }
    void SetUBAmount(double dVal);
    double UAmount1() const { return mdUAmount1; }
    void SetUAmount1(double dVal);
    double UAmount2() const { return mdUAmount2; }
    void SetUAmount2(double dVal);
    // Deal price per auxiliary unit; setting it with a factor of 0 does nothing.
    double UPrice1() const { return CJPrice() * mdUXS1; }
    void SetUPrice1(double dVal);
    void SetUPrice2(double dVal);
    void CalcSumAmount();
    // Splits Amount into UAmount2, UAmount1 and UBAmount by the whole-number factors. False
    // (the stores written so far stay) when a factor rounds to 0 as a whole number or a
    // value leaves the 32-bit range.
    bool CalcFJAmount();
    // Amount / JS (JS set to 1 first when 0); 0 for a fee line.
    double PerJS();

    // The stock-limit warning for CurCkSumAmount in the warehouse; sets KCFlag 1 above the
    // upper limit, -1 below the lower one, leaves it otherwise. Empty when within limits.
    QString GetWarnMsg(const QString &sCkName);

    // Prices.
    double CJPrice() const { return mCJPrice; }
    void SetCJPrice(double vNewValue);
    double OriginPrice() const { return mOriginPrice; }
    void SetOriginPrice(double vNewValue);
    double Agio() const { return mAgio; }
    void SetAgio(double vNewValue);
    // Tax-inclusive unit price: CJPrice x (1 + Cess / 100).
    double Price() const;
    // Sets the deal price from a tax-inclusive price only while the deal price is 0. False
    // when Cess is -100 (nothing derived).
    bool SetPrice(double dVal);
    // Always derives the deal price from the tax-inclusive price; false when Cess is -100.
    bool UpdatePrice(double dVal);

    // Line sums. Money sums are rounded to MoneyLen decimals (RoundMoney); SumJF (points)
    // and SumLRRate (percent) are not.
    double SumHK() const;       // at list price: OriginPrice x Amount
    double SumP() const;        // Amount x Price; 0 for a free line (discount 0)
    double SumPEx() const;      // SumP + CusVal1 + CusVal2 + CusVal3
    double SumJF() const;       // Amount x JF
    double SumYH() const;       // discount given: tax-inclusive list sum less the line sum
    double SumDiffPrice() const;  // (PriceNew - Price) x Amount
    double SumCess() const;     // tax: Amount x CJPrice x Cess / 100; 0 for a free line
    double SumLR() const;       // profit: (Price - CostPrice) x Amount
    double SumLRRate() const;   // (Price - CostPrice) x 100 / CostPrice; 0 without cost
    double SumCost() const;     // Amount x CostPrice
    // Works back from a wanted line sum: Amount = dSum / Price (nothing when Price is 0).
    void UpdateSumP(double dSum);

    // What a save leaves out of the row: the computed prices and sums ("price", "sump",
    // "sumpex", "sumcess", "sumjf"), and the key column "id".
    enum SerialSkip { SkipNone = 0, SkipComputed = 1, SkipID = 2 };
    // The record exchange with the current row of rs, by lower-cased column name. Returns
    // false at the first column that refuses its value or whose value does not convert (the
    // columns before it are done).
    bool Serial(bool bLoad, Recordset &rs, int skip = SkipNone);
    // An independent copy of the line's goods, quantities and prices (the three price
    // stores as they are, so a free line stays free); bill-bound state (stock, dates,
    // related bill, saved flag) starts afresh.
    clsMtlPtr Clone() const;
    // The same line as a second object: every field as it is (ID, related bill and its type,
    // new price, stock, dates, saved flag). What a save writes from the copy is what it
    // would write from the line.
    clsMtlPtr Copy() const { return std::make_shared<clsMtl>(*this); }
    // Code, name and "价格:" with the sale price, on three lines.
    QString GetCellText() const;

    // The account set's money decimals ("MoneyLen") and the rounding every line sum goes
    // through: Money::Round, the one money rule.
    static int MoneyLen();
    static double RoundMoney(double value);

    // GridRowRecord.
    qint64 RowRecordID() const override { return ID; }
    void SetRowRecordOrderNo(int orderNo) override { OrderNo = orderNo; }

private:
    double taxFactor() const { return Cess / 100.0 + 1.0; }
    double agioFactor() const { return mAgio == 0 ? 1.0 : mAgio; }
    double rawPrice() const { return mCJPrice * taxFactor(); }

    double m_dAmount = 0;
    mutable double m_dPrice = 0;  // the last tax-inclusive price given or computed
};
