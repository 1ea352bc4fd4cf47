#pragma once
// The table import: the chosen rows of the import window's grid written as rows of the
// target table, each grid column feeding the field its key names. Field names come from the
// table itself and every cell value goes to the engine as a value (bound, or the data of a
// bulk load), so no cell text can change a statement. The run is one transaction; a row the table refuses (a code or name that
// must be unique and is taken, a value out of range) is undone alone and told in the
// summary, the other rows are saved. A cell is stored as read or its row is refused, the
// summary naming the row, the column and the cell: a number that is no number in range, a
// date that is no date. A taken code or name is tried once more with "_" and a
// letter (B, C …) after it. New rows are numbered after the table's largest ID; a number
// another workstation took meanwhile gives the row, and those after it, the next free ones.

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class DbAdo;
class FlexGrid;

struct ImportWriteOptions
{
    int groupId = 0;           // the chosen group: ObjID, and GroupID unless grouped by name
    bool merge = false;        // update the row of the same Code instead of adding one
    bool autoGroup = false;    // GroupID from the column keyed "GroupName", by the group's Name
    bool defaultDate = false;  // an empty date cell becomes today (one that is no date keeps its row out)
    bool askCode = false;      // ask before writing a Code the table holds
    bool askName = false;      // ask before writing a Name the table holds
    QString groupTable;        // the table of the groups (for autoGroup)
    // The question; true to go on with the row. Without one every row goes on.
    std::function<bool(const QString &question)> ask;
    // Rows dealt with so far of all the rows, after each batch.
    std::function<void(int done, int total)> progress;
};

struct ImportWriteResult
{
    int saved = 0;       // rows really written (added or merged)
    int refused = 0;     // rows the table refused, left out
    int passed = 0;      // rows passed over: answered No, or no row of their code to merge
    int firstId = 0;     // the ID of the first added row (0 when none was added)
    QString refusal;     // why nothing was written (missing column, table unreadable, failed commit)
    // One line for every row left out, naming the row (its number in the source, as the
    // import window's first column shows it) and why: refused, answered No, nothing to merge.
    QStringList problems;
    QStringList skippedRows;  // the rows left out, by that number, in the order of problems
};

// Writes grid rows (in the order given) into table. db is the account connection.
ImportWriteResult WriteImportRows(DbAdo &db, const QString &table, const FlexGrid &grid, const QList<int> &rows,
                                  const ImportWriteOptions &options);

// The closing message of a run that wrote (or tried to write) rows: the rows written, then
// every row left out with its reason (past the first lines, the rest by number only).
QString ImportSummary(const ImportWriteResult &result);
