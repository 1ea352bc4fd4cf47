#pragma once
// One property page of a module window, read from a row of the first-level tab table
// (TabPropM) or of the page table (TabPropInfo) of the configuration database.

#include <QList>
#include <QString>

class DbAdo;

class clsProp
{
public:
    int ID = 0;
    int TabIndex = 0;
    QString TabCaption;
    int TabData = 0;
    bool TabVisible = false;
    int GridType = 0;
    bool HasToolBar = false;
    int GridChild = 0;
    QString TableName;
    QString ChildTableName;
    QString ViewName;
    int GridChildWidth = 0;
    int ControlType = 0;
    int OrderType = 0;

    // "3K" for the page at index 3.
    QString Key() const;
    // The index a key names ("12K" reads as 12).
    static int KeyIndex(const QString &key);
};

// The pages of a module in tab order, TabIndex counted from 0. table is "TabPropM" or the
// page table; objId above 0 keeps the pages under that first-level tab (page table only).
// False when the query could not run (error says why); a module without rows gives true and
// no pages.
bool ReadPropRows(DbAdo &db, const QString &table, int softId, int objId, QList<clsProp> &pages,
                  QString *error = nullptr);

// The tab to select when the stored index is hidden or out of range: the stored one when it
// is shown, else the next shown tab after it, else the first shown tab; -1 when no tab is
// shown.
int PickShownTab(const QList<clsProp> &pages, int stored);

// Remembers the child-grid width of a page in its own row (by ID, never by position, so
// that no other module's page changes).
bool SavePropChildWidth(DbAdo &db, const QString &table, int pageId, int width);
