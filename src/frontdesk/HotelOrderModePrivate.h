#pragma once
// What HotelOrderMode's source files share; nothing outside them includes this header.

#include "SqlName.h"

#include <QString>

namespace HotelOrderModeShared
{
inline const QString kWin = QStringLiteral("dlgOrder");

// A table or view name of the bill type's definition, checked; empty when it is none.
inline QString checkedName(const QString &name)
{
    const auto n = SqlName::Make(name);
    return n ? n->text() : QString();
}
}  // namespace HotelOrderModeShared
