#include "mdlHotelVoid.h"

bool VoidSettledGuestBill(DbAdo &, const HotelWriteContext &, const QString &, const QString &, QString *error)
{
    if (error)
        *error = QStringLiteral("删除账单的功能在本版本中尚未提供。");
    return false;
}
