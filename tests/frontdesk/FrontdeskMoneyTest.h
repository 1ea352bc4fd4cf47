#pragma once
// Small helpers of the front-desk money tests: a scalar query, a place as the board holds
// it, and two tills released together.

#include "TestDb.h"
#include "TillRace.h"
#include "mdlHotel.h"

namespace FdTest
{
inline QVariant Scalar(DbAdo &db, const QString &sql, const QVariantList &p = {})
{
    RecordsetPtr rs = db.OpenRecordsetParams(sql, p);
    return rs && !rs->Eof() ? rs->Fields(0).Value() : QVariant();
}

inline clsHotel Place(DbAdo &db, const QString &code)
{
    clsHotelPtr h = GetHotelByCode(db, code, QStringLiteral("v_Hotel"), QStringLiteral("Code"));
    return h ? *h : clsHotel();
}

// Two tills released together (the one race helper of the front-desk tests).
using ::Race;
}
