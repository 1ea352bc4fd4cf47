#pragma once
// The rights of one operator for one right: a function's permission string (one character
// per operation: "A" allowed, "X" refused, "S" not applicable), or for report and
// group-data rights a list of ids written between bars ("|12|15|").
//
// A rights entry is also the row data of a line of the rights grid, hence the grid's row
// object base.

#include "FlexGrid.h"

#include <QString>
#include <memory>

class clsPerm : public FlexRowObject
{
public:
    int UserID = 0;
    QString UserName;      // declared; left empty
    QString RoleID;        // Sys_Roles.ID of the function node, as text
    QString RoleName;      // declared; left empty
    QString PermString;
    QString PermStringEx;  // declared; left empty
    int MsgID = 0;         // the right id

    // The dictionary key: user id, "K", right id ("3K1073").
    QString Key() const;
    static QString MakeKey(int userID, int rightID);
    // True when character lOper (from 1) of PermString is exactly "A"; positions below 1
    // or beyond the text refuse.
    bool IsValidOper(int lOper) const;
    // True when PermString lists lID between two bars.
    bool IsValidRpt(int lID) const;
    // The last character of a column key ("R3") read as the operation number.
    bool IsValidOperByKey(const QString &strOper) const;
};

using clsPermPtr = std::shared_ptr<clsPerm>;
