#pragma once
// Grids laid out by grid type: the page cache gGridDispCol (one clsGridDisp per grid type
// of the product's modules, created empty at start-up from GridList and filled from
// GridDisp at its first use), laying a grid out as a grid type with the hiding of cost and
// secret columns, listing a grid type's columns, and storing the widths the user dragged.
//
// Windows never build grid columns themselves: they call InitGridByType, and
// SaveGridColWidth when they close or before they lay the grid out as another grid type.

#include "clsGridDisp.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class FlexGrid;
struct GridLayoutColumn;
class QListWidget;

// The page cache: pages keyed by the grid type written as decimal digits and "K" ("27K").
class GridDispCollection
{
public:
    static QString KeyOf(int lGridType) { return QString::number(lGridType) + QLatin1Char('K'); }

    // The page under a key or of a grid type; nullptr when the cache holds none.
    clsGridDispPtr Item(const QString &key) const { return m_pages.value(key.toLower()); }
    clsGridDispPtr Page(int lGridType) const { return Item(KeyOf(lGridType)); }
    bool Contains(const QString &key) const { return m_pages.contains(key.toLower()); }
    // False (and nothing changed) when the key is taken.
    bool Add(const clsGridDispPtr &page, const QString &key);
    bool Remove(const QString &key) { return m_pages.remove(key.toLower()) > 0; }
    int Count() const { return int(m_pages.size()); }
    void Clear() { m_pages.clear(); }

private:
    QHash<QString, clsGridDispPtr> m_pages;  // lower-cased key
};

extern GridDispCollection gGridDispCol;

// Right and operation guarding the cost columns ("CostPrice", "SumCost").
inline constexpr int kRightGoodsCost = 1245;
inline constexpr int kOperExecute = 6;

// Builds gGridDispCol from GridList: the grid types of the product profile's module list
// (all grid types when gSoftID is 0), each an empty page with its fixed rows, word wrap and
// row height. A grid type that occurs twice keeps its first page (the second is logged);
// a statement that cannot be opened is logged and leaves the cache empty.
void InitGridDispFromDB();

// Lays the grid out as grid type lGridType (nothing for 0): columns from the cached page
// (filled from GridDisp at first use), Tag set to the grid type, cost columns hidden from
// operators without right 1245 operation 6, secret columns hidden when lRightID's
// operation 6 is denied. A grid type without a page keeps the grid's columns.
void InitGridByType(FlexGrid &grid, int lGridType, bool bCaption, int lRightID);
void InitGridByType(FlexGrid *grid, int lGridType, bool bCaption, int lRightID);

// One item per column of the grid type: key, "|", caption.
void InitListBoxByType(QListWidget &lstBox, int lGridType);
QStringList ListBoxItemsByType(int lGridType);

// Stores in GridDisp the widths of the grid's columns that differ from the cached page's (one
// statement per column, a failed one skipped) and rebuilds the page from the grid
// (ReloadGridDisp, right id 0).
void SaveGridColWidth(FlexGrid *grid, int lGridType);
// Rebuilds the page of the grid type from GridDisp, takes the grid's row height, word wrap
// and fixed rows into it, re-applies it to the grid by column key and hides as above.
void ReloadGridDisp(FlexGrid *grid, int lGridType, int lRightID);

// Hides the cost columns (strCostKey and "SumCost") when right 1245 operation 6 is denied.
void HideCostCols(FlexGrid &grid, const QString &strCostKey);
// Hides the grid type's secret columns (SecretFieldList) when lRightID's operation 6 is
// denied; right id 0 hides nothing.
void HideSecretCols(FlexGrid &grid, int lGridType, int lRightID);
// The keys of the columns HideSecretCols hides: none when lRightID's operation 6 is allowed.
QStringList SecretColumnKeys(int lGridType, int lRightID);
// The keys of the grid type's secret columns (SecretFieldList), whoever asks.
QStringList SecretFieldKeys(int lGridType);
// The grid type's secret columns: keys each followed by "|". They are kept under the
// parameter "<grid type>fieldcrypt"; a list that earlier versions of the input form stored
// under "fieldcrypt<grid type>" counts while the first is empty.
QString SecretFieldList(int lGridType);
// Stores the list under both names, so that neither holds an older list; false when it
// could not be stored.
bool SetSecretFieldList(int lGridType, const QString &list);

// The columns of a grid type from the cache (read from GridDisp at first use); false when
// the cache holds no page for it. Registered as the data layer's grid-layout slot.
bool GridLayoutColumns(int lGridType, QList<GridLayoutColumn> &columns);

// The display formatter of grid cells (ColFormat through the Basic runtime's Format).
void InstallGridFormatter();

// What this layer offers the layers below it: the cell formatter of the grid control and
// the grid-layout slot of the data layer. Called once by the start-up wiring.
void RegisterGridServices();
