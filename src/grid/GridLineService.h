#pragma once
// What the grid layer needs of the objects that rows carry, declared here so that the
// higher layers can provide them:
//
//  - GridRowRecord: a row object that stands for a table row (a record of a list, a bill
//    line): its key and its order number. The row procedures read the key to write a row's
//    OrderNo or MarkF, and hand the new order number back to the object.
//  - GridLineService: the bill line item of the goods layer (an empty line for a new grid
//    row, a line read from the goods master by code, its quantity, price and remark, and
//    writing a line into a grid row and back). The goods layer installs it at start-up;
//    without one, new rows get no line object and imported rows keep their cell texts.

#include "FlexGrid.h"

#include <QString>

class GridRowRecord
{
public:
    virtual ~GridRowRecord() = default;
    virtual qint64 RowRecordID() const = 0;
    virtual void SetRowRecordOrderNo(int orderNo) = 0;
};

// The record key of a row object, when it is a GridRowRecord; 0 otherwise.
inline qint64 RowRecordIDOf(const FlexRowObjectPtr &obj)
{
    const auto *rec = dynamic_cast<const GridRowRecord *>(obj.get());
    return rec ? rec->RowRecordID() : 0;
}

class GridLineService
{
public:
    virtual ~GridLineService() = default;
    // A new, empty line item (as the row data of a row added for a new line).
    virtual FlexRowObjectPtr NewLine() = 0;
    // True when a goods with the code exists.
    virtual bool IsMtlCodeExist(const QString &code) = 0;
    // A new line item from the goods master row whose field equals value; price side 2 is
    // the sales side. A line with its defaults only when nothing matches.
    virtual FlexRowObjectPtr GetMtlFromDBByCode(const QString &value, int priceSide, const QString &field) = 0;
    virtual void SetAmount(const FlexRowObjectPtr &line, double amount) = 0;
    // Sets the tax-inclusive price and derives the deal price from it.
    virtual void UpdatePrice(const FlexRowObjectPtr &line, double price) = 0;
    virtual void SetRemark(const FlexRowObjectPtr &line, const QString &remark) = 0;
    // Writes the line into the row by column key and keeps it as the row data; with
    // refresh the bill's totals follow.
    virtual void UpdateMtlToGrid(FlexGrid &grid, const FlexRowObjectPtr &line, int row, bool refresh) = 0;
    // Reads the row's cells back into the line by column key.
    virtual void UpdateGridRowToMtl(FlexGrid &grid, int row, const FlexRowObjectPtr &line) = 0;
};

namespace GridLines
{
// Installs the service; the caller keeps ownership. nullptr removes it.
void Install(GridLineService *service);
GridLineService *Installed();
}
