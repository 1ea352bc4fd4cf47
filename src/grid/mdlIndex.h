#pragma once
// Group trees: a self-referencing group table (ID, ParentID, Code, Name, OrderNo; RelKey and
// IsHide for maintenance) shown in a tree control whose Tag holds the table name, loaded one
// level at a time as the user opens nodes, or all at once; detail rows of one group under
// its node; and the maintenance of groups (add, hide, rename, move) with the drop test and
// the ID list of a loaded subtree.
//
// Node conventions (windows rely on them):
//   group row          key ID + "K" ("12K"); the numeric value of a key is its leading
//                      number, which is the group's ID
//   window-made root   "0K" (all groups)
//   placeholder child  GetDummyNodeKey(parent key): parent key, CR, "T"; a node that has
//                      one is not loaded yet
//   detail row         ID + "C", Tag = the row's Code
// LoadIndex gives top nodes Tag 1 and lower nodes their parent's Tag + 1 (the depth);
// LoadIndexEx and LoadIndexAll give top nodes Tag 0 and lower nodes the row's ID.
//
// Free procedures: they take the tree and the connection and keep no state between calls.
// Failures are written to the error log under "mdlIndex"; nothing is shown except the
// messages of the maintenance commands.

#include "TreeCtl.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

class DbAdo;
class Recordset;

// The key of the placeholder child of the node with key strKey.
QString GetDummyNodeKey(const QString &strKey);
// The numeric value of a node key ("12K" -> 12, "0K" -> 0, a placeholder of "12K" -> 12).
int GetNodeKeyID(const QString &strKey);
// True for the placeholder child of its parent.
bool IsDummyNode(const TreeNodePtr &node);

// Loads the top level (no ndParent) or the children of ndParent (only while its placeholder
// is there: a loaded node is left as it is). strIDList ("3,7") limits the rows shown at
// every level; strCondition is appended to the query ("And IsTip=1" or "IsTip=1"). A top
// ID other than 0 shows that group alone. A table without a Code column turns bShowCode
// off. Each loaded group with child rows gets a placeholder child.
void LoadIndex(TreeCtl &tree, DbAdo &db, const TreeNodePtr &ndParent, int lTopID, bool &bShowCode,
               const QString &strIDList = QString(), const QString &strCondition = QString());
// As LoadIndex without condition; the ID list applies to the top level only; the text with
// codes is Code immediately followed by Name; every loaded group gets a placeholder.
void LoadIndexEx(TreeCtl &tree, DbAdo &db, const TreeNodePtr &ndParent, int lTopID, bool bShowCode,
                 const QString &strIDList = QString());
// Loads the whole table below ndParent (or from the top) at once; codes on the first level
// only; every loaded parent ends expanded.
void LoadIndexAll(TreeCtl &tree, DbAdo &db, const TreeNodePtr &ndParent, int lTopID, bool bShowCode,
                  const QString &strIDList = QString());
// Loads the detail rows of ndParent's group under it: from strTable rows whose strKeyField
// is the group's ID (goods by the goods list's search order, other tables by OrderNo), or
// from strTable itself when it is a complete SELECT text. Text: Code|Name with codes, else
// the strNameField value; "[extra]" appended when strExtField is given.
void LoadIndexChild(TreeCtl &tree, DbAdo &db, const QString &strTable, const QString &strKeyField,
                    const TreeNodePtr &ndParent, bool bShowCode, const QString &strNameField = QStringLiteral("Name"),
                    const QString &strExtField = QString());

// Expands the nodes present when it starts (raising the tree's Expand event for each).
void ExpandNode(TreeCtl &tree);
void ExpandNodeAll(TreeCtl &tree);
void ColapseNode(TreeCtl &tree);
void ClearTree(TreeCtl &tree);
// The IDs of the checked nodes in adding order, joined by ",".
QString GetSelectNodeIndex(TreeCtl &tree);
// Checks every node whose ID is in the list ("12,15"); others keep their state.
void SetSelectNodeIndex(TreeCtl &tree, const QString &strIDList);
bool IsExistRsField(const Recordset *rs, const QString &strField);
bool IsExistRsField(const std::shared_ptr<Recordset> &rs, const QString &strField);

// ---- maintenance ------------------------------------------------------------------------

// The right of the group commands: operation 2 adds, operation 3 renames and moves.
inline constexpr int kRightGroupEdit = 1034;

// The record grid from which a drag of record rows started (set by the list windows); read
// by IndexDragOver. Cleared automatically when the grid goes away.
extern QPointer<QObject> gDragSource;

// The code-and-name dialog of a new group (caption "分组维护", the proposed code, an empty
// name): true after OK with the trimmed code and name. The shell registers it; without one
// a new group cannot be named and IndexAdd adds nothing.
using GroupInputDialog =
    std::function<bool(const QString &caption, const QString &code, const QString &name, QString &outCode,
                       QString &outName)>;
void SetGroupInputDialog(GroupInputDialog dialog);

// Adds a group beside (mode 0) or below (mode 1) the selected node, after the rights check
// and the dialog; a name used anywhere in the table is refused. The row, its RelKey (the
// parent's path, ",", its ID) and the new order of the parent's children are written
// together. A parent whose children are not loaded yet is loaded first. On an empty tree
// the first group "所有" is made instead (AddRootGroup).
void IndexAdd(TreeCtl &tree, DbAdo &db, int lMode);
void IndexAddEx(TreeCtl &tree, DbAdo &db, int lMode);
// Creates the group "所有" (ParentID 0) and its top node. True when written.
bool AddRootGroup(TreeCtl &tree, DbAdo &db);
// Hides (lFlag 1) or shows (0) the selected group after a question. Hiding moves the
// records of strDetailTable (by GroupID) to the top group above it, as the question says,
// and removes the node; showing writes IsHide 0 only. Top groups and groups with children
// are refused.
void IndexHide(TreeCtl &tree, DbAdo &db, const QString &strDetailTable, int lFlag);
// Renames the selected group (the node text's prefix up to "|" is kept). A name that
// another group of the table has is refused. With a detail table its rows of the group
// (by GroupID, or by the old name where the table has no GroupID) get the new GroupName, in
// the same transaction.
void IndexReName(TreeCtl &tree, DbAdo &db, const QString &strDetailTable);
// The same with the prefix up to ".".
void IndexReNameEx(TreeCtl &tree, DbAdo &db, const QString &strDetailTable);
// Moves the selected group one place up (0) or down (1) among its siblings, keeping its
// subtree, its unloaded state and its expanded state, and stores the new OrderNo of every
// sibling (top-level siblings too).
void IndexMove(TreeCtl &tree, DbAdo &db, int lDirection);
// Writes OrderNo 0, 1, 2 ... of ndParent's group children in tree order (placeholders and
// detail rows are skipped), all or nothing. Nothing without a parent.
void RenumberOrderNo(TreeCtl &tree, const TreeNodePtr &ndParent, DbAdo &db);
// Copies ndSource with its subtree under ndNewParent as its last child, each copy keyed by
// the source's key followed by "M" (ResetNodeKey restores the keys once the source is
// gone). Returns the copy of ndSource.
TreeNodePtr CopyNodeTree(const TreeNodePtr &ndSource, const TreeNodePtr &ndNewParent, TreeCtl &tree);
// Drops the temporary "M" from the keys of a node and its subtree.
void ResetNodeKey(const TreeNodePtr &node);
// The drag-over test: a drop of record rows is allowed on a node other than "0K" and the
// selected node while the drag source is a grid whose current row is a data row. Sets the
// effect (2 move, 0 none) and the drop highlight.
void IndexDragOver(TreeCtl &tree, double x, double y, int &effect);
// The IDs of the node's loaded subtree, each followed by ",", then the node's own ID
// ("7,8,5"). "0" after a failure.
QString GetNodeChildIndexS(const TreeNodePtr &node);
