#pragma once
// The left list beside the line grid (front-desk group commands): read-only; in the settle
// command choosing a place shows only the lines of its guest bill (the group's head shows
// all) and makes it the window's object; expanding a group loads its items or sub-groups.

#include <QString>

class FlexGrid;
class OrderLines;

// The lines of one guest bill shown, the others hidden; an empty code shows every line. Stops
// at the first subtotal row.
void ShowLinesOfBill(FlexGrid &grid, const QString &billCode);
// The left list's current row moved (AfterRowColChange); settleList: it lists the places of
// the group being settled.
void LeftListRowChange(OrderLines &lines, FlexGrid &left, int oldRow, int newRow, bool settleList);
// A group row expanded for the first time (AfterCollapse with state 0): its items from
// tableGroupEx (by GroupID for the goods table, ObjID otherwise) or sub-groups from tableGroup.
void LeftListExpand(OrderLines &lines, FlexGrid &left, int row, int state, const QString &tableGroup,
                    const QString &tableGroupEx);
