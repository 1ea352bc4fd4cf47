#pragma once
// Line entry of the bill window: the goods and fee lines of the line grid, without widgets.
// OrderLines sits beside the window's controller (OrderWindow) and works on its line grid
// (a FlexGrid, one clsMtl or fee row object per data row): inserting, replacing, adding,
// deleting, returning and giving lines. Cell editing (OrderLineEdit.h), the totals
// (OrderTotals.h) and the quick-entry boxes and bar codes (OrderBarcode.h) work on the same
// object.
//
// Every change of lines ends in one chain: the line object is set, its row rewritten from
// it, the bill totals recomputed from the line objects (never from cell texts) and the sum
// row refilled. A consumption line stored for a front-desk guest bill keeps its "stored"
// mark for good (it has a database id): an edit, a header discount or a card read never
// makes it deletable or re-priceable; only a return or a gift changes it.

#include "OrderWindow.h"
#include "clsFee.h"
#include "clsMtl.h"
#include "mdlMtlStock.h"

#include <QMap>
#include <QString>
#include <functional>
#include <optional>

class DbAdo;
class FlexGrid;

// The header fields of the bill type, by field name (letter case ignored); absent fields
// are passed over.
struct OrderHeaderAccess
{
    std::function<bool(const QString &field)> has;
    std::function<QString(const QString &field)> text;
    std::function<void(const QString &field, const QString &text)> setText;
};

// The place of a front-desk guest bill, as the line entry needs it. Filled by the front desk.
struct OrderLinePlace
{
    bool present = false;
    QString Code;
    QString OrderCaption;
    double Agio = 1;
    double Deposit = 0;  // money paid in advance
    // The place's totals after every change: consumption and list-price sum.
    std::function<void(double total, double sumHK)> applyTotals;
};

// A fee line as row data of the line grid.
struct FeeRow : FlexRowObject
{
    clsFee fee;
};
using FeeRowPtr = std::shared_ptr<FeeRow>;

// The quick-entry boxes' texts (txtBarCode, txtCLCode, txtCLName, cmbUnit, txtAmount,
// txtPrice).
struct OrderQuickBoxes
{
    QString BarCode, CLCode, CLName, Unit, Amount, Price;
};

// What a goods line brings into a stock check besides its goods (see CountStockLine).
struct StockCount
{
    std::optional<double> counted;  // a scan 1, the quick boxes' quantity, a copied line's
    std::optional<double> price;    // a unit cost typed with it
};

// What the line entry needs of the rest of the system, replaceable by tests.
struct OrderLineServices
{
    DbAdo *db = nullptr;  // the account connection when null
    // Rights on the window's right id: true when refused (the refusal shown).
    std::function<bool(int oper)> permDenied;
    // The gift authorisation: asks for an operator and a password; false when cancelled.
    std::function<bool(QString &user, QString &pwd)> askGiftUser;
    // True when the password is right; allowed: the user holds the gift right.
    std::function<bool(const QString &user, const QString &pwd, bool &allowed)> checkUserPwd;
    // The goods code pop-up for a typed text: true and the code when one was picked.
    std::function<bool(QString &code)> popCodeList;
    // Opens a file for the user (the problem file of a bar-code list import).
    std::function<void(const QString &path)> openFile;
};

class OrderLines
{
public:
    OrderLines(OrderWindow &window, FlexGrid &grid, OrderLineServices services = {});

    OrderWindow &Window() { return m_w; }
    FlexGrid &Grid() { return m_grid; }
    DbAdo *Db() const;

    // The window's parts this object works with besides the line grid.
    FlexGrid *SumGrid = nullptr;  // grdSum
    FlexGrid *DetailGrid = nullptr;  // grdDetail: the anti-counterfeit code lines
    bool BarCodeMode = false;        // scanned codes mix goods bar codes and anti-counterfeit codes
    OrderHeaderAccess Header;     // mCtrlItems; unset: no generated header
    OrderLinePlace Place;         // mcHotel
    OrderQuickBoxes Quick;
    clsMtlPtr mcMtl;
    int mlngBusinessType = 0;  // 2 sales side
    int mlngPickToInput = 0;
    QString mstrPosCode;
    int KeyEnter = 0;
    int AnitCodeMode = 0;
    bool AutoCalcCMtlAmount = false;

    // ---- insertion ----
    // Adds a copy of the item as a new line: below the cursor row with bAddRow, else at the
    // cursor row (and not at all when a line of that code is there already). adjust, when
    // given, has the last word on the new line, after the bill's price and discount. On a
    // stock check the line enters it as CountStockLine says, with count.
    void InsertMtl(const clsMtlPtr &tMtl, bool bAddRow = false,
                   const std::function<void(const clsMtlPtr &)> &adjust = {}, const StockCount &count = {});
    // Puts a copy of the item in place of the cursor row's line.
    void ReplaceMtl(const clsMtlPtr &tMtl);
    // The one way a goods line enters a stock check, whatever brings it in (a typed code, the
    // picker, a scan, the quick boxes, a copied, referenced or imported line): its book is the
    // stock of the warehouse the header shows ("InCK"; the bill's own without that field) at
    // the moment of counting, its counted quantity count.counted (none: the book, for the user
    // to count), its difference counted - book, at the goods' cost (count.price when one was
    // typed) without tax or discount, so that its money is the difference at cost. It names
    // no bill: a stock check executes nothing of the bill a line came from. Goods already on
    // another line of the check are counted there: what enters with a count adds to that
    // line's counted quantity at the book it was taken at, and row goes. The cursor is left
    // on the goods' line; its row is returned. Other bills: nothing (row returned).
    int CountStockLine(int row, const clsMtlPtr &m, const StockCount &count = {});
    // A stock-check line of the row counted anew: counted quantity counted, at the book it was
    // taken at (counted - difference), the difference and its money following.
    void SetStockCounted(int row, double counted);
    // The warehouse being counted (trimmed): the header's "InCK", else the bill's own.
    QString CountedWarehouse() const;
    // The warehouse of a stock check (52) was changed: every line takes the new warehouse's
    // book, keeping what was counted (a line taken from the book follows it).
    void WarehouseChanged();
    bool IsStockTake() const;
    // The moment the check counts at: its date and time, and its code and ID as stored.
    StockTakeAt CountedAt() const;
    // The item into the quick-entry boxes (while the picker fills them) or the header.
    void SetMtl(const clsMtlPtr &tMtl);

    // ---- adding, deleting, returning, giving ----
    void ProcAddDelMtl(int iType);  // 2 add, 4 delete
    void ProcAddDelFee(int iType);  // 2 add, 4 delete
    void ProcReturnMtl();
    void ProcGiftMtl();
    // A gift this window's 消费赠单 made: the line, who authorised it, and the line as the
    // authoriser saw it (its quantity and the deal price it had before).
    struct GiftAuthorisation
    {
        clsMtlPtr line;
        QString by;
        double amount = 0;
        double priceBefore = 0;
    };
    // The authorisation that covers the line as it stands: a gift of this window, no more of
    // it than the authoriser saw; null when there is none (more of a given line is a new
    // gift, for an authoriser to see again).
    const GiftAuthorisation *GivenHere(const clsMtl &m) const;
    const QList<GiftAuthorisation> &Gifts() const { return m_given; }
    // The gifts are stored (and logged): a later save judges the lines as stored.
    void GiftsSaved() { m_given.clear(); }

    // ---- rows ----
    clsMtlPtr LineAt(int row) const;
    FeeRowPtr FeeAt(int row) const;
    bool IsDataRow(int row) const;
    // The goods lines of the grid in row order (rows without a line object left out).
    QList<clsMtlPtr> GridLines() const;
    // A stored consumption line: unchanged since it was loaded, or, at the front desk, stored
    // at all (it has a database id).
    bool IsStoredLine(const clsMtl &m) const;
    bool IsFrontDesk() const;
    // Goods bills: types below 60 and the front-desk types above 2000.
    bool IsGoodsBill() const;
    // The bill's discount for new lines (0 read as 1).
    double BillAgio() const;
    // The chain after a change of goods lines: totals, sum row, changed flag.
    void LinesChanged();
    void RefreshSumRow();
    // The goods code pop-up: true and the picked code.
    bool PopCodeList(QString &code) { return m_services.popCodeList && m_services.popCodeList(code); }
    void OpenFile(const QString &path)
    {
        if (m_services.openFile)
            m_services.openFile(path);
    }
    // Shows the window's lines (OrderWindow::Lines) in the grid, each with its row data.
    void ShowLines();
    // The grid's goods lines back into the window (before a save).
    void TakeLines();

private:
    struct ConsumptionTexts
    {
        QString noLine, ownRoom, again, reasonPrompt, reasonDefault;
    };
    // The cursor row's line for a return or a gift; null (after the warning) when refused
    // or when the reason of a room line was not given.
    clsMtlPtr consumptionLine(int &row, const ConsumptionTexts &texts, QString &reason);

    OrderWindow &m_w;
    FlexGrid &m_grid;
    OrderLineServices m_services;
    QList<GiftAuthorisation> m_given;  // the gifts ProcGiftMtl made, not yet stored
};

// Refills a one-row sum grid from a data grid, laid out with the data grid's columns first.
void RefreshSumGrid(const FlexGrid &data, FlexGrid &sum);

// The business side of a bill type: 2 for the sales side (sales orders, sales stock bills,
// front-desk bills), 1 otherwise.
int OrderBusinessType(int orderType);
