#pragma once
// What the statistics window's source files share; nothing outside them includes this header.

#include <QString>
#include <QTreeWidgetItem>

namespace frmReportDetail
{
inline const char *const kWin = "frmReport";

inline QString settingName(const char *option)
{
    return QString::fromLatin1(kWin) + QString::fromLatin1(option);
}

inline int nodeId(const QTreeWidgetItem *item)
{
    return item ? item->data(0, Qt::UserRole).toInt() : 0;
}
}  // namespace frmReportDetail
