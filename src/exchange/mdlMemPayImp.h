#pragma once
// Member payments taken from matched import rows (a member's property page imports them
// through the import window). Each row names its member by code (the column keyed
// "ObjCode"); the other columns are keyed with the target table's field names.
//
// A row is written only when it is sound: a member code that names no member, a date that
// is no date, or a number that is no number refuses the row, and the refused rows are
// listed with their reason; they are never booked to the selected member or to today. Only
// without an "ObjCode" column do the rows belong to the selected member. The rows are
// numbered from the table's largest ID (a number another workstation took meanwhile gives
// the row the next one) and written in one transaction with the members' recomputed
// totals: a failure writes nothing.

#include <QList>
#include <QString>
#include <QStringList>

class DbAdo;
class FlexGrid;

struct MemPayImport
{
    QString table;                // target table (Mem_Pay, or JXC_IOCK for consumption bills)
    QString tableGroup;           // the members' table, searched by Code
    int parentId = 0;             // the selected member: owner of every row without "ObjCode"
    int groupId = 0;              // written into GroupID
    QStringList keys;             // per column: a field name, "ObjCode" or "ObjName" (else ignored)
    QList<QStringList> rows;      // the chosen rows' cell texts, per column
    QList<int> rowNumbers;        // the rows' numbers as the user sees them (for the list)
    bool askCode = false;         // ask before writing a Code the table holds
    bool askName = false;         // ask before writing a Name the table holds
};

struct MemPayResult
{
    int imported = 0;
    QStringList refused;  // one line per refused row: its number and the reason
    QString error;        // empty unless the whole import failed (nothing written)
};

MemPayResult ImportMemberPayments(DbAdo &db, const MemPayImport &req);

// The closing message of an import: the count and the refused rows.
QString MemPayResultText(const MemPayResult &r);

// The columns and rows of the import window's preview grid (row FixedRows the matching row,
// data below it, column keys the matched fields): every data row, or only the selected ones
// in selection order. Rows are numbered as the grid's first column shows them (their place
// in the file), else as the grid's data rows (the first is 1). The
// tables, member and questions are left for the caller to fill in.
MemPayImport MemPayRowsFromGrid(const FlexGrid &grid, bool selectedOnly);

// The import command of the import window for member payments: imports and shows the
// closing message (the count and the refused rows, or why nothing was imported).
MemPayResult ProcImpProp(DbAdo &db, const MemPayImport &req);
