#pragma once
// The trees of the operators-and-rights window and the commands on the operator tree.
//
// Trees follow the group-tree conventions: node key = ID followed by "K", node Tag = the
// level (1 for the top level), the tree's Tag = the table. Every command changes the tree
// only after the database took the change.

#include "TreeCtl.h"

#include <QList>
#include <QString>
#include <functional>

class DbAdo;

// Loads a self-referencing table (ID, ParentID, Name, OrderNo) into the tree: the top-level
// rows (ParentID 0; only those in topIDs when it is not empty, in that list's order of
// OrderNo) and all their descendants; maxLevels > 0 stops below that level. With
// childrenOfTop the rows whose ParentID is in topIDs form the top level instead.
// False (logged) when the query fails.
bool LoadSelfTree(TreeCtl &tree, DbAdo &db, const QString &table, const QList<int> &topIDs = {},
                  int maxLevels = 0, bool childrenOfTop = false);

// The numeric value of a node's key ("12K" is 12).
int NodeKeyValue(const TreeNodePtr &node);
// The level a node carries in its Tag.
int NodeLevel(const TreeNodePtr &node);

// Deletes the selected operator after the checks and the question; the operator's rights
// go with him. True when deleted (and the node removed).
bool UserDel(TreeCtl &treeIndex, DbAdo &db, const QString &strRelTblName, bool bAllow = true);

// Adds an operator to the selected group (or to the group of the selected operator), or a
// group at the top (bGroup). The adder shows the add dialog for a parent ID and returns the
// new ID (0 when nothing was added) and name.
using UserAdder = std::function<int(int parentID, QString &name)>;
bool ProcUserAdd(TreeCtl &tree, bool bGroup, const UserAdder &adder);

// Renames the selected operator or group (asks for the name). True when stored.
bool RenameUserNode(TreeCtl &tree, DbAdo &db);
// Moves the selected node one place up (0) or down (1) among its siblings and stores the
// siblings' order. True when moved.
bool MoveUserNode(TreeCtl &tree, DbAdo &db, int direction);
// Marks every node with children as a group. True when stored.
bool UpdateTreeGroupFlags(TreeCtl &tree, DbAdo &db);
// The password command's check: an operator (level 2 or below) must be selected.
bool CanChangePwd(const TreeCtl &tree);
