#pragma once
// An icon of the navigator as a user finds it: the module tab chosen, then the icon by its key.

#include "dlgCommand.h"

#include <QListWidget>
#include <QTabBar>

// The icon keyed `key` ("1047K") on the page under the tab named `tab`; null when the page
// does not offer it.
inline QListWidgetItem *NavIconOnTab(dlgCommand &nav, const QString &tab, const QString &key)
{
    for (int i = 0; i < nav.TabMain->count(); ++i)
        if (nav.TabMain->tabText(i) == tab)
            nav.TabMain->setCurrentIndex(i);
    for (int i = 0; i < nav.lstNav->count(); ++i)
        if (nav.lstNav->item(i)->data(Qt::UserRole).toString() == key)
            return nav.lstNav->item(i);
    return nullptr;
}
