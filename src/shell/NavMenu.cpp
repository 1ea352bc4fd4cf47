/*
 * Turns the stored rows of a desktop page into menu items. Entries reads one table and matches
 * each row to its navigator command, Fill rebuilds the menu from both tables, and Add places the
 * menu in the bar and has Fill run again before each showing.
 */
#include "NavMenu.h"

#include "NavCommands.h"
#include "mdlDeskPage.h"
#include "mdlNav.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>

namespace NavMenu
{
namespace
{
// The property that carries a menu's or an item's main-window command id (CmdBars).
const char *kIdProperty = "CommandId";
}  // namespace

QList<Entry> Entries(const QString &table, int page)
{
    DeskList list;
    list.Tag = table;
    LoadDeskListPage(list, page);
    QList<Entry> out;
    for (const DeskItem &d : std::as_const(list.items)) {
        const int id = DeskKeyId(d.key);
        if (const NavCommand *c = FindNavCommand(id))
            out.append({d.text, id, c->icon});
    }
    return out;
}

void Fill(QMenu *menu, int page)
{
    if (!menu)
        return;
    // Also deletes the old actions and with them their connections, so repeated filling does not
    // pile up items.
    menu->clear();
    bool first = true;
    for (const QString &table : {QStringLiteral("ListViewPos"), QStringLiteral("ListRelViewPos")}) {
        // The line is drawn only before the second table's first item, and only if the first table
        // gave one. With 3 icons and 2 related functions it follows the third item; with no icons,
        // first is still true and no line appears.
        bool lineDrawn = first;
        for (const Entry &e : Entries(table, page)) {
            const int id = e.id;
            if (!lineDrawn) {
                menu->addSeparator();
                lineDrawn = true;
            }
            QAction *a = menu->addAction(QIcon::fromTheme(e.icon), e.text);
            // Named apart from the main window's command ids: the two id spaces overlap.
            a->setObjectName(QStringLiteral("nav") + QString::number(id));
            a->setProperty("NavCommandId", id);
            QObject::connect(a, &QAction::triggered, menu, [id] { mdlNav::WinCmdMsg(id); });
            first = false;
        }
    }
    if (menu->isEmpty())
        menu->addAction(QStringLiteral("（空）"))->setEnabled(false);
}

QMenu *Add(QMenuBar *bar, const QString &caption, int page, int beforeId)
{
    if (!bar)
        return nullptr;
    QAction *before = nullptr;
    for (QAction *a : bar->actions())
        if (a->menu() && beforeId != 0 && a->property(kIdProperty).toInt() == beforeId)
            before = a;
    auto *menu = new QMenu(caption, bar);
    menu->setObjectName(QStringLiteral("menuNavPage") + QString::number(page));
    // With before still null, insertMenu appends at the end.
    bar->insertMenu(before, menu);
    Fill(menu, page);
    QObject::connect(menu, &QMenu::aboutToShow, menu, [menu, page] { Fill(menu, page); });
    return menu;
}
}  // namespace NavMenu
