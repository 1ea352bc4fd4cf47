#pragma once
// The company information list (table Sys_Info) as the company information window shows
// it: only the administrator opens it; editing and the add and delete commands follow the
// rights of the command that opened it (0 until a navigator opening sets it). An edited
// name or content is stored as the user leaves the cell (these items are printed on every
// bill and report); the codes are the keys the prints use and are not edited here.

#include <QString>

class DbAdo;
class FlexGrid;

class SysInfoModel
{
public:
    explicit SysInfoModel(FlexGrid &grid) : m_grid(grid) {}

    void SetMsgID(int lMsgID) { m_msgID = lMsgID; }
    int MsgID() const { return m_msgID; }

    // The administrator test of the opening; shows the refusal.
    static bool CanOpen();
    // Lays out the grid's seven columns; read-only when operation 3 of the command is refused.
    void SetupGrid();
    // Fills the grid from Sys_Info; false (logged) when the query fails.
    bool LoadSysInfo(DbAdo &db);
    // BeforeEdit's cancel: "系统数据" and "编码" never; "内容" not in the row "ZYLB" nor in
    // the rows whose content is not shown (RGNTYPE, PROJTYPE).
    bool CancelEdit(int row, int col) const;
    // Stores the text typed into a cell of a row ("名称" or "内容") by the row's ID. Empty
    // text when stored (or unchanged), else the reason; then nothing was written.
    QString SaveCell(DbAdo &db, int row, int col, const QString &text) const;
    // The add (2) and delete (4) commands: the rights check only. True when allowed.
    bool ProcDelCLInfo(int lOper) const;
    // Moves the current row: 4 to the top, 2 up, 3 down, 5 to the bottom; column 0 renumbered.
    void MoveRow(int moveType);

private:
    FlexGrid &m_grid;
    int m_msgID = 0;
};
