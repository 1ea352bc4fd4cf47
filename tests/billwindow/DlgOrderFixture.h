#pragma once
// Opening a bill window as the program does (the bill window's opener), for window tests.

#include "WindowOpeners.h"
#include "dlgOrder.h"

#include <QApplication>
#include <QSet>

// A new bill window of the type, or nullptr when it did not open.
inline dlgOrder *openBill(int type)
{
    QSet<QWidget *> before;
    for (QWidget *t : QApplication::topLevelWidgets())
        before.insert(t);
    if (!gOpeners().bills.NewBill(type, type).Ok())
        return nullptr;
    for (QWidget *t : QApplication::topLevelWidgets())
        if (auto *d = qobject_cast<dlgOrder *>(t); d && !before.contains(t))
            return d;
    return nullptr;
}
