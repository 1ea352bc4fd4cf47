#pragma once
// A menu of the main window's menu bar that holds one desktop page of the navigator: the
// page's functions (its icons, then below a line its related functions), each running its
// navigator command as the navigator's icon of that key does. The items are read from the
// page's rows of the configuration database when the menu is made and each time it opens,
// so that they follow the rows; with no rows the menu says that it is empty.

#include <QList>
#include <QString>

class QMenu;
class QMenuBar;

namespace NavMenu
{
// The navigator page that the menu bar's "基本资料" menu holds.
constexpr int kBaseDataPage = 10;

// A function a desktop page lists: its caption, navigator command and icon name.
struct Entry
{
    QString text;
    int id = 0;
    QString icon;
};
// The functions of a page as the rows of table ("ListViewPos": its icons, "ListRelViewPos":
// its related functions) list them, those without a navigator command left out.
QList<Entry> Entries(const QString &table, int page);

// Adds the menu of the page to the bar, before the menu whose command id is beforeId (at the
// end when there is none). The menu.
QMenu *Add(QMenuBar *bar, const QString &caption, int page, int beforeId);
// Fills the menu with the page's functions anew.
void Fill(QMenu *menu, int page);
}  // namespace NavMenu
