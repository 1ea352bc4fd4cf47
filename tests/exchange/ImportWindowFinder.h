#pragma once
// The import window as the program shows it: a main window that shows windows on their own
// and finds an open one by its name, and the import window it shows (one at a time).

#include "FakeMainWindow.h"
#include "dlgImpData.h"

#include <QApplication>

struct WindowFinder : FakeMainWindow
{
    void ShowInWorkspace(QWidget *w) override { w->show(); }
    QWidget *FindWindow(const QString &name) const override
    {
        for (QWidget *w : QApplication::allWidgets())
            if (w->objectName() == name && w->isVisible())
                return w;
        return nullptr;
    }
};

// The import window shown for the window that asked last.
inline dlgImpData *shownImportWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *d = qobject_cast<dlgImpData *>(w); d && d->isVisible())
            return d;
    return nullptr;
}
