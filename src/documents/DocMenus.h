#pragma once
// The context menus of a module window, as lists of entries: built afresh for every right
// click from the menu kind and what the window shows. The picked entry's id goes to the
// window's command entry.

#include <QList>
#include <QString>

struct DocMenuEntry
{
    int id = 0;
    QString caption;
    bool separator = false;            // a line above the entry
    QList<DocMenuEntry> children;      // a sub-menu
};

struct DocMenuContext
{
    int softId = 0;           // the window's module id
    int productSoftId = 0;    // the product's module id
    bool outline = false;     // the record list is shown as an outline
    bool hasFilePathColumn = false;  // the list has a "FilePath" column after the first
    int propGridType = 0;     // grid type of the current property tab (menu 2)
};

// Kinds: 0 group tree, 1 record list, 2 property grid, 3 none, 4 file, 5 picker list,
// 6 property tabs, 7 attachment list, 8 navigation tree, 9 second property grid,
// 10 attachment grid; any other kind gives an empty menu.
QList<DocMenuEntry> BuildDocMenu(int kind, const DocMenuContext &ctx);
