#pragma once
// Size columns of bill grids (one column per size of a goods item's size group, before the
// column "SizeEx") and row colours of list grids (the BackColor of the dictionary entry
// whose name a colour-giving column shows).

#include "clsCalc.h"

#include <QHash>
#include <QList>
#include <QString>
#include <memory>

class DbAdo;
class FlexGrid;

// ---- size columns -----------------------------------------------------------------------

// The sizes of one size group, in their order: Key = the size column's key (a number as
// text), name = the size name.
using SizeGroup = QList<clsCalcParmPtr>;
// Puts a size group into the cache (replacing an earlier one); the goods layer fills it.
void SetSizeGroup(int lSizeGroupID, const SizeGroup &sizes);
void ClearSizeGroups();
// Fills the cache with the group's sizes as the account set keeps them (FZ_SizeGroupDetail
// over FZ_Size: Key = the size's ID, name = its Name, in the group's order). A group
// without sizes leaves the cache without it. False (logged) when the query failed.
bool LoadSizeGroup(DbAdo &db, int lSizeGroupID);

// Hides every size column ("尺码" headers) and shows or adds the columns of the group's
// sizes before "SizeEx", headed "尺码", a line break and the size name (no header with
// bNoHeader). Nothing when the cache has no such group.
void GridUpdateSizeColList(int lSizeGroupID, FlexGrid &grid, bool bNoHeader);

// ---- row colours ------------------------------------------------------------------------

// The colour map of one dictionary: colours (BGR) by entry name followed by "K". The first
// entry of a name wins; entries without a colour are left out.
class DicColorMap
{
public:
    bool Contains(const QString &key) const { return m_colors.contains(key.toLower()); }
    qint64 Value(const QString &key) const { return m_colors.value(key.toLower()); }
    int Count() const { return int(m_colors.size()); }
    // False (and nothing changed) when the key is taken.
    bool Add(const QString &key, qint64 color);

private:
    QHash<QString, qint64> m_colors;  // lower-cased key
};
using DicColorMapPtr = std::shared_ptr<const DicColorMap>;

// The colour map of the dictionary code (kept for the rest of the run; a code without
// entries gives an empty map); nothing after a failure.
DicColorMapPtr GetDicColorKey(const QString &strCode);
// Forgets the kept maps (another account set was opened).
void ClearDicColorCache();

// Colours whole data rows of the grid by the colour-giving columns of the grid type
// (GridDisp FlagC > 0): a row whose cell shows a dictionary entry with a colour takes it.
// A flagged column the grid lacks ends the colouring.
void GridSetColor(FlexGrid &grid, int lGridType);
