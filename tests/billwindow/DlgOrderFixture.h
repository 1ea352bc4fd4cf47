#pragma once
// Bill windows opened as the user opens them: through the opener of the bill command ids,
// with the stored grid layouts; a screenshot of a window when SPADESK_SHOT_DIR names a
// folder (held on screen SPADESK_SHOT_HOLD seconds).

#include "WindowOpeners.h"
#include "dlgOrder.h"
#include "mdlGrid.h"
#include "mdlSoftParm.h"

#include <QApplication>
#include <QtTest>

// The line grids laid out from the stored grid layouts, the bill windows' opener registered.
inline void windowLayouts()
{
    gSoftID = 0;
    InitGridDispFromDB();
    RegisterBillWindowOpeners();
}

// The window the opener made for the bill type; null when it refused.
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

inline void shotDialog(QWidget *w, const QString &name)
{
    const QString dir = qEnvironmentVariable("SPADESK_SHOT_DIR");
    if (dir.isEmpty())
        return;
    w->show();
    QTest::qWait(50);
    w->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
    // Seconds the window stays up for a screenshot of the whole screen.
    if (const int hold = qEnvironmentVariableIntValue("SPADESK_SHOT_HOLD"))
        QTest::qWait(hold * 1000);
}
