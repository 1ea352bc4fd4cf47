#pragma once
// What the input dialog controller's source files share; nothing outside them includes
// this header.

#include "FlexGrid.h"
#include "GridLineService.h"
#include "VbRuntime.h"

#include <QString>
#include <initializer_list>

namespace InputExDetail
{
inline const QString kOwner = QStringLiteral("dlgInputEx");
inline const QString kWindowName = QStringLiteral("dlgInputEx");

inline QString num(double v) { return Vb::NumToText(v); }

inline bool isOneOf(const QString &lower, std::initializer_list<const char *> names)
{
    for (const char *n : names)
        if (lower == QLatin1String(n))
            return true;
    return false;
}

// The goods line of a row object seen through its cells: the line service writes it into a
// scratch row by column key and reads it back, so this layer needs no goods types.
struct LineCells
{
    FlexGrid grid;
    LineCells()
    {
        const QStringList keys{"ID", "CLCode", "CLName", "Code", "Name", "BarCode", "Unit", "XHType", "Amount",
                               "CostPrice", "OriginPrice", "ProductArea", "SalePrice"};
        grid.SetCols(keys.size());
        grid.SetRows(2);
        grid.SetFixedRows(1);
        grid.SetFixedCols(0);
        for (int c = 0; c < keys.size(); ++c)
            grid.SetColKey(c, keys[c]);
    }
    void read(GridLineService &svc, const FlexRowObjectPtr &line) { svc.UpdateMtlToGrid(grid, line, 1, false); }
    QString operator[](const char *key) const { return grid.TextMatrix(1, grid.ColIndex(QLatin1String(key))); }
    void set(const char *key, const QString &v) { grid.SetTextMatrix(1, grid.ColIndex(QLatin1String(key)), v); }
};
}  // namespace InputExDetail
