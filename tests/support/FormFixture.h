#pragma once
// A run-time form for tests: a host window with its field controls, fields added by kind
// and code, drop-downs with their (text, id) entries already loaded.

#include "ComboFill.h"
#include "ControlItems.h"
#include "FieldKinds.h"

#include <QComboBox>
#include <QWidget>

struct FormFixture
{
    QWidget host;
    ControlItems items;
    explicit FormFixture(const QString &hostName = QStringLiteral("frmRecord"))
    {
        host.setObjectName(hostName);
        items.SetForm(&host);
    }
    ControlItem *add(int kind, const QString &code)
    {
        items.AddCtrl(kind, code, code, 0, 0, 2000, 300);
        return items.GetItem(code);
    }
    // A combo whose list is already loaded with (text, id) entries, none selected.
    ControlItem *combo(const QString &code, const QList<QPair<QString, int>> &entries)
    {
        ControlItem *c = add(FieldKind::Combo, code);
        for (const auto &e : entries)
            AddComboItem(*c->cmbBox, e.first, e.second);
        c->cmbBox->setCurrentIndex(-1);
        c->IsLoadList = true;
        return c;
    }
};
