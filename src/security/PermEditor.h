#pragma once
// The rights editing of the operators-and-rights window: the rights grid (one row per
// function of the product's function tree, one check box per operation) and the report
// tree's marks for one operator or group, loaded from and saved to Sys_Permission.
//
// Grid: row 0 the header, row 1 the select-column row ("全选列"), rows 2.. the functions,
// each with its rights entry (clsPerm) as row object. Rights columns have keys "R<n>": n is
// the position in the permission string; "R9" is the row's all-operations box. A function
// without a stored row shows its template, so that saving it keeps what the operator had.

#include <QList>
#include <QPair>
#include <QString>

class FlexGrid;
class TreeCtl;

class PermEditor
{
public:
    enum Col { ColID = 0, ColName = 1, ColAll = 2, ColFirstOper = 3 };
    static constexpr int kSelectRow = 1;
    static constexpr qint64 kRedBgr = 255;          // cells whose operation does not apply
    static constexpr qint64 kSelectRowBgr = 0xE1FFFF;  // the tooltip background

    PermEditor(FlexGrid &grid, TreeCtl &rptTree);

    // Lays out the grid's columns; modules 21 and 22 hide audit and execute.
    void SetupGrid(int softID);
    // Group mode: the right-hand tree holds a group table, whose marks are not report rights.
    void SetGroupMode(bool on) { m_groupMode = on; }

    // Fills the grid and the report marks for an operator or group; false after a failed
    // query (logged), with the rows read so far.
    bool LoadPerm(int userID);
    void LoadUserRptPerm(int userID);
    // Stores every function row and the report row in one transaction; shows the outcome.
    // Then rebuilds the logged-in operator's rights.
    bool SavePermission(int userID);
    // "selall", "unselall", "unsel" (grid and report tree), "selrow", "unselrow" (the
    // current row).
    void SelectPerm(const QString &sSelType);

    // Grid events: BeforeEdit's cancel for a cell, and the spreading of an edited box.
    bool CancelEdit(int row, int col) const;
    void AfterEdit(int row, int col);

    // The permission string a function row's boxes stand for.
    QString RowPermString(int row) const;
    // Report marks as stored: "|12|15|", "|" for none.
    QString ReportString() const;

    int LoadedUserID() const { return m_userID; }
    // True when the boxes or the report marks differ from what was loaded or last saved.
    bool IsChanged() const;

private:
    bool isRightsCol(int col) const;
    int posOf(int col) const;
    // The rights columns with their position (1 to 10) in the permission string.
    QList<QPair<int, int>> rightsCells() const;
    void setCells(int row, const QString &perm);

    FlexGrid &m_grid;
    TreeCtl &m_rpt;
    bool m_groupMode = false;
    int m_userID = -1;
    QString m_savedRpt;  // the report marks as loaded or last saved
};

// The copy of a group's rights onto its selected operator ("应用组权限"): asks first, copies
// in one transaction, rebuilds the logged-in operator's rights and reloads the editor.
class TreeCtl;
bool ProcPermCopyPaste(TreeCtl &userTree, PermEditor &editor);
