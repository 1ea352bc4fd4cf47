#pragma once
// The column layout of one grid type (a "page"): an ordered collection of clsGridCol keyed
// by column key (letter case ignored, since the keys stored in GridDisp vary in case), with
// the grid type's fixed-row count, minimum row height and word-wrap setting. A page is
// filled once from GridDisp and then laid onto any number of grids; pages are shared by
// reference (clsGridDispPtr) through the page cache of mdlGrid.

#include "clsGridCol.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class DbAdo;
class FlexGrid;
class QListWidget;
class QTreeWidget;

class clsGridDisp
{
public:
    clsGridDisp() = default;

    // Loads the GridDisp rows of the grid type (ascending OrderNo) from gDbSys, or from db.
    // False when the grid type has no rows or the loading failed (logged); a key the page
    // already holds is skipped with one log line. The collection is not emptied first.
    bool CreatePage(int lGridType);
    bool CreatePageEx(DbAdo &db, int lGridType);

    void SetFixRows(int lFixRows) { m_fixRows = lFixRows; }
    int GetFixRows() const { return m_fixRows; }
    // 0 is stored as 300.
    void SetRowHeightMin(int lRowHeighMin) { m_rowHeightMin = lRowHeighMin == 0 ? 300 : lRowHeighMin; }
    // A stored value below 270 becomes 300 first.
    int GetRowHeightMin();
    // The stored value as it is (what LoadToGrid lays onto grids).
    int RowHeightMinStored() const { return m_rowHeightMin; }
    void SetWordWrap(int lWordWrap) { m_wordWrap = lWordWrap; }
    int GetWordWrap() const { return m_wordWrap; }

    // Builds the grid's columns from the page: column 0 a fixed row-number column, page
    // column k grid column k. With bCaption the grid is emptied to the page's fixed rows
    // and every fixed row of a column shows its caption (equal adjacent headers merge).
    void LoadToGrid(FlexGrid &GridIn, bool bCaption);
    // Adds one item per column: key, "|", caption.
    void LoadToListBox(QListWidget &lstBox) const;
    QStringList ListBoxItems() const;
    // Replaces the list view's headers by one per column (key as data, caption, width).
    void LoadToListView(QTreeWidget &lstView) const;
    // Re-applies the page to a grid that already has its columns, page column n onto grid
    // column n; rows and data stay.
    void UpdateGridDisp(FlexGrid &GridIn);
    // Re-applies the page to a grid whose columns carry the page's keys, moving each to its
    // page position; the page takes the grid's FixedRows. Stops at the first page key the
    // grid lacks.
    void UpdateGridDispEx(FlexGrid *GridIn);

    QString SearchSqlString() const { return m_searchSql; }
    void SetSearchSqlString(const QString &s) { m_searchSql = s; }

    // The column at a 1-based position or under a key; nullptr when there is none.
    clsGridColPtr Item(int index) const;
    clsGridColPtr Item(const QString &key) const;
    bool Contains(const QString &key) const { return m_index.contains(key.toLower()); }
    int Count() const { return int(m_cols.size()); }
    void Clear();
    // Walking the page column by column (the collection's enumerator).
    const std::vector<clsGridColPtr> &Columns() const { return m_cols; }
    std::vector<clsGridColPtr>::const_iterator begin() const { return m_cols.begin(); }
    std::vector<clsGridColPtr>::const_iterator end() const { return m_cols.end(); }

private:
    bool loadPage(DbAdo *db, int lGridType, const char *procName);
    // Adds a column record under its key; false when the key is taken.
    bool addCol(clsGridCol col);
    void applyColumn(FlexGrid &grid, int col, const clsGridCol &c, int fixRows, bool bCaption) const;
    void applyHeaderRows(FlexGrid &grid, int fixRows) const;

    std::vector<clsGridColPtr> m_cols;
    QHash<QString, int> m_index;  // lower-cased key -> position in m_cols
    int m_fixRows = 0;
    int m_rowHeightMin = 0;
    int m_wordWrap = 0;
    QString m_searchSql;
};

using clsGridDispPtr = std::shared_ptr<clsGridDisp>;
