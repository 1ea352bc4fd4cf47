#pragma once
// The start of every bill-model test (tst_billstore.cpp and its neighbours tst_bill*.cpp):
// defaults back, a fixed clock, the log on, and a named operator; and a goods' stored cost.

#include "BillFixtures.h"
#include "Clock.h"
#include "RunState.h"
#include "RunValues.h"

#include <QDateTime>

namespace BillStoreTest
{
inline void Start()
{
    ResetRunState();
    Clock::SetFixed(QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)));
    gRun().AutoLog = 1;
    gRun().OperatorName = QStringLiteral("张三");
}

inline double costOf(DbAdo &db, const QString &code)
{
    return BillFixtures::value(db, "Select CostPrice From Pub_CJB Where Code = ?", {code});
}
}  // namespace BillStoreTest
