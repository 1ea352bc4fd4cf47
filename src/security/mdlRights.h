#pragma once
// Operation rights of the logged-in operator and the data permissions built on the same
// table.
//
// The stored model: the function tree Sys_Roles (folders have Code "0" or empty; a
// function's Code is its right id, its PermString the template an operator has without a
// row of his own) and Sys_Permission (UserID, RoleID, PermString): for a function RoleID is
// the Sys_Roles ID, for the report rights gSoftID + 100000, for a group-data right the role
// offset of GetGroupPermRole plus the module id.
//
// InitUserRights loads the operator's rights into gPermDict; the checks read only the
// dictionary. A right without an entry is allowed (report rights without an entry are
// refused). The administrator is the operator whose entries for 1073 and 1249 both exist
// and allow operation 1: an operator without them is not the administrator.

#include "RunValues.h"
#include "clsPerm.h"

#include <QHash>
#include <QList>

#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>

class DbAdo;
class TreeCtl;

// The logged-in operator, gUserID and gUserName, is a fact of the run (RunValues.h).

// The logged-in operator's rights (and group-data entries, possibly of another operator),
// keyed by clsPerm::Key().
using PermDict = QHash<QString, clsPermPtr>;
extern PermDict gPermDict;

// The warehouses the operator may use: names quoted as SQL literals and joined by ",";
// empty when all are allowed. Refreshed at every rights load.
extern QString gAllowedCKList;

// The secret fields chosen by the administrator ("|Tel||Addr|") and the same under "2K".
extern QString gSecretFieldList;
extern QHash<QString, QString> gSecretFieldDict;

// Right ids of the two commands that open the operators-and-rights window; both allowed
// (and present) make the administrator.
inline constexpr int kRightUserSet = 1073;
inline constexpr int kRightPermNav = 1249;

// The role number of the product's report rights: gSoftID + 100000.
int ReportRoleID();

// The refusal texts of the checks.
QString PermDeniedText();
QString RptDeniedText();
// The refusal shown by windows and commands reserved to the administrator.
QString AdminOnlyText();
// Where an administrator sets rights; ends a refusal of a right the operator lacks.
QString RightsMenuHint();

// ---- the function tree -----------------------------------------------------------------

struct RoleNode
{
    int ID = 0;
    int ParentID = 0;
    int OrderNo = 0;
    int Code = 0;          // numeric value of Code; 0 for a folder
    QString Name;
    QString PermString;    // the template
};

// Sys_Roles as read at one moment, walked from the product's roots (RoleStrIndex).
class RoleTree
{
public:
    // Reads the whole table; false (and *error) when the query fails.
    bool Load(DbAdo &db, QString *error = nullptr);
    // The function nodes below the product's roots (parentID 0) or below one folder, depth
    // first, each folder's rows by OrderNo; every folder is entered, at any depth, and once.
    // With an empty RoleStrIndex the whole table is walked from its top-level rows.
    QList<RoleNode> Functions(int parentID = 0) const;
    const RoleNode *Node(int id) const;

private:
    void walk(int parentID, QList<RoleNode> &out, QSet<int> &seen) const;
    void visit(const RoleNode &n, QList<RoleNode> &out, QSet<int> &seen) const;
    QList<RoleNode> m_nodes;                  // ParentID, OrderNo, ID order
    QHash<int, QList<int>> m_children;        // parent ID -> indexes into m_nodes
    QHash<int, int> m_byID;
};

// The IDs of RoleStrIndex (the product's function roots); non-numbers are dropped.
QList<int> RoleRootIDs();

// ---- loading and checks ----------------------------------------------------------------

// Rebuilds gPermDict for gUserID: templates, the operator's own rows (limited to the
// descendants of lParentID when not 0), the report entry, then the warehouse list.
void InitUserRights(int lParentID = 0);
void InitUserRoles();
void InitUserRolesByParent(int lParentID);
void InitUserPermission(int lParentID);
void InitUserRptPerm();
// The group-data row of lUserID for lRoleOffset + gSoftID into gPermDict.
void InitUserRolePerm(int lRoleOffset, int lUserID);

bool IsPermDenied(int lRightID, int lOper);
// As IsPermDenied; shows the refusal when refused.
bool CheckPermDenied(int lRightID, int lOper);
// True when the report is allowed; shows the refusal otherwise.
bool CheckRptPermission(int lRptID);
// Another operator's own row for a right, read from the database; false on any error and
// when he has no row of his own.
bool IsValidUserOper(int lUserID, int lRightID, int lOper);
// The administrator test (see above).
bool IsAdministrator();
// True when the operator has a permission row of his own for the right (not only its
// template); false on any error.
// db: the account connection to read (the open one when not given).
bool HasOwnPermRow(int lRightID, DbAdo *db = nullptr);
// The refusal of one operation of a right, naming the right and the operation as the rights
// window lists them and where rights are granted.
QString RightDeniedText(int lRightID, int lOper, DbAdo *db = nullptr);
// As IsPermDenied; when refused shows RightDeniedText.
bool CheckRightDenied(int lRightID, int lOper);

// ---- data permissions ------------------------------------------------------------------

int GetGroupPermRole(const QString &strTableName);
// PermString of the first row of the user for the role; "all" when none or empty.
QString GetUserPermString(int lUserID, int lRoleID);
// The allowed IDs of the logged-in operator as "3,7"; empty when nothing was chosen; "all".
// Only whole numbers of the stored list are kept.
QString GetPermIDList(int lRoleOffset, int lSoftID);
// "<field> In (<ids>,0)", or empty when the operator may see everything or the table has
// no group-data right.
QString GetPermInFilter(const QString &strTableName, const QString &strField, int lSoftID = 0);
// "billman = '<operator>'" when operation 5 of the right is refused, else empty.
QString GetBillManFilter(int lGridType, int lRightID);
// Sets gAllowedCKList; returns an empty text.
QString GetAllowedCKList();
// The right id of a property page: pages of modules 82 and 38 by their ID, pages of kind 5
// or 6 by their grid type, 0 for the others.
int GetPropPermKey(int lPropID, int lControlType, int lGridType);

// Ticks in groupTree the groups allowed to the operator selected in userTree.
void LoadUserGroupPerm(TreeCtl &userTree, TreeCtl &groupTree, int lRoleOffset);
// Stores the ticked groups as the selected operator's group-data right. True when stored.
bool SaveUserGroupPerm(TreeCtl &userTree, TreeCtl &groupTree, int lRoleOffset);
// "selall", "unselall", "unsel" (any case) over every node.
void SelectTree(TreeCtl &tree, const QString &strSelType);

// Writes the Sys_Permission row of the user and role: added, or replaced when there is one.
bool WritePermRow(DbAdo &db, int userID, int roleID, const QString &permString, QString *error = nullptr);

// The secret-field chooser the shell registers: given the current list, lets the
// administrator pick items ("key|caption"); false when cancelled.
using SecretFieldChooser = std::function<bool(const QString &currentList, QStringList &chosenItems)>;
void SetSecretFieldChooser(SecretFieldChooser chooser);
// The administrator's command; true when a new list was stored.
bool SetCrmSecretFields();
// Stores the list made of the chosen items (each item's text up to its first "|").
bool SaveCrmSecretFields(const QStringList &chosenItems);

// Back to a fresh run (tests).
void ResetRights();
