#pragma once
// Bill lines in grid rows: every grid that shows bill lines or goods keeps one clsMtl per
// data row as the row's data and shows its fields in the columns whose keys name them. A
// key the grid lacks, or one lying on column 0, is ignored; column 0 holds the row number.
// What a grid shows and reads back depends only on the keys it has.

#include "clsMtl.h"

class DbAdo;
class FlexGrid;

// Cell colours of line rows (BGR): an unsaved or edited line, and a returned line or one
// with a negative quantity.
inline constexpr qint64 kMtlUnsavedColor = 128 + 228 * 256 + 58 * 65536;
inline constexpr qint64 kMtlReturnedColor = 0xA0A0A0;

// Writes the line into row lRow, keeps it as the row's data, numbers the row and colours
// it (columns 0-3 green when not saved, grey for a returned or negative line; the whole
// row green when EditFlag is 1). With bRefresh the computed columns follow
// (UpdateTailGridByRow). False when no line is given.
bool UpdateMtlToGrid(FlexGrid &grid, const clsMtlPtr &cMtl, int lRow, bool bRefresh);
// Reads row lRow back into cMtl in the fixed order: codes and names, OrderNo = the row
// index, prices through their setters (Agio last), Cess before Amount, texts. The deal
// price follows the "OriginPrice" and "Agio" cells. A "SalePrice" cell is read into
// SalePrice; the "Price" cell (the tax-inclusive deal price of bill grids) never is.
// A whole-number cell outside 32 bits stops the read (logged).
void UpdateGridRowToMtl(FlexGrid &grid, int lRow, const clsMtlPtr &cMtl);
// The main columns of a goods-list row; "Code", "Name", "Amount", "XHType", "Unit" and
// "ProductArea" must be there: a missing one is logged and stops the read.
void UpdateGridRowToMtlEx(FlexGrid &grid, int lRow, const clsMtlPtr &cMtl);
// Rewrites the computed columns of one row from its line: quantities and the unit
// breakdown (recomputed from Amount when the grid shows "UBAmount"), prices ("Price" to 4
// decimals) and the line sums (money to MoneyLen decimals).
void UpdateTailGridByRow(FlexGrid &grid, int lRow);

// Fills the grid from sql on db: one new saved line per record, written with
// UpdateMtlToGrid, under the progress bar "正在加载分部分项数据到网格". The grid's former rows
// go first, so a query that fails leaves it empty. False when the query gave no records or
// the load stopped on an error (the rows loaded until then stay).
bool LoadMtlRsToGrid(FlexGrid &grid, DbAdo &db, const QString &strSql);
// The same with values bound to the "?" of strSql.
bool LoadMtlRsToGrid(FlexGrid &grid, DbAdo &db, const QString &strSql, const QVariantList &params);

// The line item as the grid layer asks for it (new rows, codes typed into cells, rows
// copied between grids). Installed by the start-up wiring.
class MtlGridLineService : public GridLineService
{
public:
    FlexRowObjectPtr NewLine() override;
    bool IsMtlCodeExist(const QString &code) override;
    FlexRowObjectPtr GetMtlFromDBByCode(const QString &value, int priceSide, const QString &field) override;
    void SetAmount(const FlexRowObjectPtr &line, double amount) override;
    void UpdatePrice(const FlexRowObjectPtr &line, double price) override;
    void SetRemark(const FlexRowObjectPtr &line, const QString &remark) override;
    void UpdateMtlToGrid(FlexGrid &grid, const FlexRowObjectPtr &line, int row, bool refresh) override;
    void UpdateGridRowToMtl(FlexGrid &grid, int row, const FlexRowObjectPtr &line) override;
};
