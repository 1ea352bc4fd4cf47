#pragma once
// The desktop pages of the navigator window: the icons of a page and where the user put
// them (tables ListViewPos and ListRelViewPos of the configuration database, one row per
// page and key), and the page's report list (AnlyList).
//
// The procedures work on DeskList, the part of a list view they read and write; the
// navigator window copies it to and from its list views. Positions are in twips.

#include <QList>
#include <QString>
#include <QVariant>
#include <functional>

class DbAdo;

struct DeskItem
{
    QString key;      // command id + "K" (icons) or analysis id + "K" (reports)
    QString text;
    double left = 0;  // twips
    double top = 0;
    bool placed = false;  // left and top were given
    QVariant tag;         // reports: the analysis id
};

struct DeskList
{
    QString Tag;  // the table that keeps the list's icons
    QList<DeskItem> items;
    // The large-icon image list: whether a picture carries the key. None set: every key.
    std::function<bool(const QString &key)> hasPicture;

    int IndexOf(const QString &key) const;
    // Adds an item unless its key is in the list already or has no picture.
    bool Add(const DeskItem &item);
};

// Clears the list and fills it with the page's stored icons, in the order they were saved.
// A row without a name, without a picture or with a key already listed is skipped; a
// position that is not a number counts as 0. Failures leave the list empty.
void LoadDeskListPage(DeskList &list, int page, DbAdo *db = nullptr);
// Replaces the page's stored rows by the list's icons (No from 1 in list order), in one
// transaction: on any failure the page keeps its earlier rows and false is returned (the
// failure is written to the error log).
bool SaveDeskLayout(const DeskList &list, int page, DbAdo *db = nullptr);
// Clears the list and fills it with the reports of the page's report group, by OrderNo;
// hidden reports only when "ShowHideRpt" is 1.
void LoadDeskRptPage(DeskList &list, int page, DbAdo *db = nullptr);

// The report group of a page (162 -> 2, 171 and 172 -> 20, 161 -> 1, 151..155 -> 1..5,
// 141..150 and 131..140 -> 1..10, others unchanged).
int DeskRptGroup(int page);
// The number at the front of a key ("1245K" -> 1245, no digits -> 0).
int DeskKeyId(const QString &key);
