#pragma once
// The navigation tree beside the line grid of a front-desk bill: groups of places (opening a
// bill, reserving) or of goods (adding consumption, take-away), each group's items read from
// the database the first time it is opened. Choosing an item puts it into the bill: a goods
// item becomes a line at once, a service asks the front desk for its technician, a room item
// for its room, a place becomes a place row. The move buttons (">>", "<<") also move rows
// between the left list and the line grid when bills are merged or split.
//
// Plain logic over the tree control and the line entry; the window only shows it.

#include "TreeCtl.h"
#include "clsMtl.h"

#include <QString>

class DbAdo;
class FlexGrid;
class OrderLines;
class QWidget;

// The group table and the item table of a bill type's tree (its definition's TableGroup and
// TableGroupEx); both empty when the definition names none.
struct NavTreeTables
{
    QString group;
    QString items;
};
NavTreeTables ReadNavTreeTables(int lngID, DbAdo *configDb = nullptr);

// A service (its technician) or a room item (its room) of a front-desk bill, however it was
// chosen (tree, typed code, bar code): the front desk's picker asks for what it needs and adds
// the finished line. True when the item was such an item (added or not); false for any other
// item or outside the front desk, which the caller then adds as it is.
bool PickFrontDeskLine(OrderLines &lines, const clsMtlPtr &item, QWidget *owner = nullptr);

class OrderNavTree
{
public:
    OrderNavTree(OrderLines &lines, TreeCtl &tree);

    QString TableGroup;    // mstrTableGroup
    QString TableGroupEx;  // mstrTableGroupEx
    bool ShowCode = false; // codes in the item texts
    FlexGrid *LeftList = nullptr;  // grdLeft
    QWidget *Owner = nullptr;      // the pickers open over it

    // The front-desk command the window carries out (0 in the ordinary window).
    int Command() const;
    // The word for the window's kind of place: "房间" for a room, else "手牌".
    QString PlaceWord() const;
    // True when the command shows the tree (open, reserve, add consumption, take-away).
    bool Shown() const;
    // Fills the tree for the command: the top place groups for opening and reserving, the top
    // goods groups (codes shown) with the first one opened for adding consumption and
    // take-away; nothing for other commands.
    void Load();
    // A group about to open: on its first opening its items, then its sub-groups.
    void Expand(const TreeNodePtr &node);
    // The selected node chosen (double-click): an item goes into the bill, a group does nothing.
    void DblClick();
    // The move buttons: 0 ">>", 1 "<<".
    void Select(int index);

private:
    void addPlace(const QString &code);
    void addGoods(const QString &code);

    OrderLines &m_lines;
    TreeCtl &m_tree;
};
