#pragma once
// The system options window's option record, shared by its source files; nothing outside
// them includes this header.

#include "SysSet.h"
#include "dlgSysSet.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

struct dlgSysSet::Option
{
    QString name;
    SysSetWrite::Store store = SysSetWrite::Setting;
    QList<QWidget *> controls;
    std::function<bool()> load;
    std::function<std::optional<QVariant>(QString *message)> take;
    bool loaded = false;
};
