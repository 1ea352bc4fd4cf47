#pragma once
// Keys of the line grid: Backspace and Delete start an empty edit, Insert adds a line (goods
// or fee by the bill type), Down on the last row adds one when the setting asks for it, and
// Enter moves by the Enter-key setting. Also which consumption commands a row allows, the
// cell buttons of the goods-code, price and voucher columns, and the in-grid date picker.

#include <QDate>
#include <QString>
#include <functional>

class OrderLines;
class QWidget;
class clsMtl;

void LineGridKeyDown(OrderLines &lines, int keyCode, int shift);
void LineGridKeyUp(OrderLines &lines, int keyCode);

// The add-consumption command's buttons for a row: a return for a stored line of positive
// quantity, a delete for a line not stored.
struct ConsumptionButtons
{
    bool returnLine = false;
    bool deleteLine = false;
};
ConsumptionButtons ConsumptionButtonsFor(OrderLines &lines, int row);

// ---- cell buttons ----

// Width of the button zone at the right end of a cell, in twips.
inline constexpr int kCellButtonTwips = 240;

// The windows the cell buttons open; tests put their own in.
struct CellButtonServices
{
    // The goods pop-up under the goods-code cell: false when cancelled, else the code, ""
    // (the empty choice) or "Find".
    std::function<bool(QString &result)> goodsPopup;
    // The goods window as a picker for the line grid ("Find").
    std::function<void()> findGoods;
    // The price dialog on a copy of the line: true when confirmed (the copy then edited).
    std::function<bool(clsMtl &line)> priceDialog;
};

// A press on the line grid (BeforeMouseDown; x in twips from the grid's left edge): a left
// press on the button zone of a goods-code cell opens the goods pop-up, of a price cell the
// price dialog. Stored lines open nothing. Returns true when a line or the totals changed.
bool LineGridMouseDown(OrderLines &lines, int button, double x, const CellButtonServices &services);

// The dictionary editor used as a picker; a higher layer registers it. It opens on the list
// typeKey ("161K") of table, as a tree when asTree, and gives the chosen row's text (a tree
// node's "code|name", else its Name). False when cancelled.
struct DictionaryPick
{
    QString typeKey;
    QString table = QStringLiteral("Pub_TypeDetail");
    bool asTree = false;
};
using DictionaryPicker = std::function<bool(QWidget *owner, const DictionaryPick &pick, QString &text)>;
void SetDictionaryPicker(DictionaryPicker picker);
// The registered picker; empty when none is.
const DictionaryPicker &GetDictionaryPicker();

// The cell button of a voucher line (subject code or name, summary): the subject or summary
// picked fills the row's cells. Nothing without a bill table; a missing picker is reported.
void LineCellButtonClick(OrderLines &lines, int row, int col, QWidget *owner);

// ---- the in-grid date picker ----

struct DatePickState
{
    int row = -1, col = -1;
    QString tag;  // the cell's text before the edit
    bool shown = false;
};
// Starting an edit of a date column: the grid's editor stays closed (cancel) and the picker
// opens on the cell's date, or yesterday when the cell holds none. Other columns: nothing
// (false).
bool DatePickStart(OrderLines &lines, int row, int col, bool &cancel, DatePickState &state, QDate &value);
// The picker's date goes into the cell; a goods line is read again from its row.
void DatePickChange(OrderLines &lines, const DatePickState &state, const QDate &value);
// Esc: the cell gets its old text back.
void DatePickEscape(OrderLines &lines, DatePickState &state);

// ---- the tip over the line grid ----

// What the tip shows for a selected cell (AfterSelChange): the stock of a goods line by
// warehouse beside its name cell (not at the front desk), the whole text of a remark under
// its cell. Keep: an empty remark leaves the tip as it is.
struct LineTip
{
    enum Kind { Hide, Stock, Remark, Keep };
    Kind kind = Hide;
    QString text;
};
LineTip LineTipFor(OrderLines &lines, int row, int col);
