#pragma once
// Small helpers of the bill-window line tests: a grid of plain keyed columns, a text entered
// into a box with Enter, and a picture of a window when SPADESK_SHOT_DIR names a folder.

#include "FlexGrid.h"

#include <QApplication>
#include <QLineEdit>
#include <QStringList>
#include <QtTest>

// A grid of plain keyed columns, one fixed row, no fixed column.
inline void keyedGrid(FlexGrid &g, const QStringList &keys)
{
    g.SetFixedRows(1);
    g.SetFixedCols(0);
    g.SetRows(1);
    g.SetCols(int(keys.size()));
    for (int c = 0; c < keys.size(); ++c)
        g.SetColKey(c, keys[c]);
}

inline void enter(QLineEdit *box, const QString &text)
{
    box->setText(text);
    QTest::keyClick(box, Qt::Key_Return);
}

// Saves the window as <SPADESK_SHOT_DIR>/<name>.png once pending events have run.
inline void shot(QWidget *w, const QString &name)
{
    const QString dir = qEnvironmentVariable("SPADESK_SHOT_DIR");
    if (dir.isEmpty())
        return;
    QApplication::processEvents();
    QTest::qWait(300);
    w->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}
