#pragma once
// The operation log viewer's logic: the newest entries of Sys_Log in a date range (start
// and end both included) up to a row count of at least 1, deletion of the selected entries
// and export, both reserved to the administrator.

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

    // Lays out the grid from the grid type's column definitions (configuration database).
    void SetupGrid(DbAdo *dbSys);
    // Runs the query into the grid; false (logged) when it fails, the rows shown before stay.
    bool LoadSysLog(DbAdo &db, const QDateTime &start, const QDateTime &end, int count);
    // Deletes the selected entries after the administrator test and a question; true when
    // deleted (then the rows leave the grid).
    bool DeleteSelected(DbAdo &db);
    // The administrator test of the export; true when the export may run.
    bool CanExport() const;

private:
    FlexGrid &m_grid;
    int m_gridType = 110;
};
