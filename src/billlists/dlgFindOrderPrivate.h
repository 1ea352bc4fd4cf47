#pragma once
// What the bill finder's source files share; nothing outside them includes this header.

#include "MsgService.h"

#include <QString>

namespace FindOrderDialog
{
inline const QString kName = QStringLiteral("dlgFindOrder");

inline void warn(const QString &text)
{
    MsgBox(text, MsgService::OKOnly, MsgService::Exclamation, QString());
}
}  // namespace FindOrderDialog
