#pragma once
// The operation log viewer's logic: the newest entries of Sys_Log in a date range (start
// and end both included) up to a row count of at least 1, deletion of the selected entries
// and export, both reserved to the administrator. Layout, loading and deletion are the grid
// layer's (GridLayerServices).

#include <QDateTime>
#include <QString>
#include <functional>

class DbAdo;
class FlexGrid;
class QWidget;

class SysLogModel
{
public:
    static constexpr int kDefaultCount = 500;

    explicit SysLogModel(FlexGrid &grid) : m_grid(grid) {}

    void Init(int lGridType) { m_gridType = lGridType; }
    int GridType() const { return m_gridType; }

    // The query for a range and a count (clamped to at least 1), in the local-file dialect.
    static QString SysLogSql(const QDateTime &start, const QDateTime &end, int count);
    // The count typed in the box: its leading number, rounded, at least 1.
    static int CountFromText(const QString &text);
    // The stored count ("SysLogRsCount", default 500) and storing it.
    static int StoredCount();
    static void StoreCount(int count);

    // Lays the grid out as the grid type (the grid layer's layout: columns, header rows, row
    // height, word wrap), editable as a multi-selection list with sorting headers.
    void SetupGrid();
    // Runs the query into the grid through the grid layer's loader; a statement the
    // database refuses is logged there and the rows shown before stay.
    void LoadSysLog(DbAdo &db, const QDateTime &start, const QDateTime &end, int count);
    // Deletes the selected entries after the administrator test, through the grid layer's
    // row delete (its question lists the rows); the number deleted, -1 when refused,
    // declined or failed.
    int DeleteSelected(DbAdo &db);
    // The administrator test of the export; true when the export may run.
    bool CanExport() const;

private:
    FlexGrid &m_grid;
    int m_gridType = 110;
};
