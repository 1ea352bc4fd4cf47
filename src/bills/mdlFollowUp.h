#pragma once
// Follow-up bills: the bill window's operation drop-down per bill type, and the bills made
// from another bill (a purchase order's receipt, a receipt's return or direct requisition,
// a sales issue's return) or from the rows of a stock report (a goods-use bill).
//
// A follow-up bill is saved through clsBill in one transaction with the removal of the
// follow-up the same command made earlier from the same source: building it twice leaves
// one, and stock and the source's executed quantities are recounted as for any save.
// Only bills whose OldCode is the source and whose type is the one being built are replaced;
// lines of other bills that reference the source stay.

#include "clsBill.h"

#include <QList>
#include <QString>

class DbAdo;

// One item of the drop-down of the bill window's "Oper" button.
struct OperMenuItem
{
    QString Key;
    QString Caption;
    bool Enabled = true;
};

// The items the drop-down offers for a bill type, in order; an empty list hides the button.
// Bill type 4701 replaces whatever the button carried; the others add to it.
QList<OperMenuItem> OperMenuItems(int lngOrderType);
// The button shows only for the production bill types 4701 to 4704 once the header is filled.
bool OperMenuVisible(int lngOrderType);
// Enables the production items of bill type 4702 by the work order's finish flag: the build
// and finish items while it is not 1, the undo-finish item only when it is. A work order
// without its production extension reads as not finished. Other bill types are left alone.
void EnableOperMenuItems(QList<OperMenuItem> &items, int lngOrderType, int flagFinish);
// The bill type the drop-down key makes ("buildcgrkd" 31, "buildxsckd" 41, "buildcklld" 51,
// "buildcgthd" 33, "buildxsthd" 42; letter case ignored); 0 for any other key.
int FollowUpTypeOfKey(const QString &key);

// What a build made: the saved bill for a new bill window, and how to open it.
struct FollowUpResult
{
    bool Built = false;           // a bill was saved
    clsBill Bill;                 // the new bill (saved when Built)
    bool OpenWindow = false;      // open Bill in a new bill window (definition id OrderListID)
    bool Modal = false;           // ... shown modally, after the warning Message
    int OrderListID = 0;
    QString Message;              // a warning to show before opening, empty for none
    QString Error;                // why nothing was built (empty when the pair has no rule)
};

// Builds (or rebuilds) the follow-up bill of type lngNewType from the source bill and its
// lines (source line objects are not changed). dtpDate, when not empty, is the new bill's
// date (its code is numbered by that day). Pairs without a rule build nothing and return
// true. False with out.Error when the save was refused or failed: nothing of it stays, the
// earlier follow-up included.
bool BuildLLDFromOrder(const clsOrder &cOrder, const QList<clsMtlPtr> &lines, int lngNewType, const QString &dtpDate,
                       FollowUpResult &out, DbAdo *db = nullptr);

// One row of a stock report: its goods line, quantity ("SumAmount"), average cost
// ("AvgPrice") and the warehouse it lies in ("CKName").
struct StockUseRow
{
    clsMtlPtr Mtl;
    double SumAmount = 0;
    double AvgPrice = 0;
    QString Warehouse;
};
// A goods-use bill (type 51 of definition 2451) of the rows, each priced at its average cost,
// dated today, issued from the one warehouse the rows lie in. The stock leaves as the bill is
// saved, so rows of no warehouse or of several are refused (out.Error) and nothing is
// written. False with out.Error when it could not be saved.
bool BuildLYDFromGrid(const QList<StockUseRow> &rows, FollowUpResult &out, DbAdo *db = nullptr);
