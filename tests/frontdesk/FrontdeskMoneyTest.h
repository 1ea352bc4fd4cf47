#pragma once
// Small helpers of the front-desk money tests: a scalar query, a place as the board holds
// it, and two tills released together.

#include "TestDb.h"
#include "mdlHotel.h"

#include <atomic>
#include <functional>
#include <thread>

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

// Runs action on two fresh connections released together; returns how many succeeded.
inline int Race(TestDb &env, const std::function<bool(DbAdo &, int)> &action)
{
    std::atomic<int> ready{0};
    std::atomic<int> passed{0};
    auto run = [&](int till) {
        DbAdoPtr conn = env.Connect();
        ++ready;
        while (ready < 2)
            std::this_thread::yield();
        if (conn && action(*conn, till))
            ++passed;
        if (conn)
            conn->CloseConnection();
    };
    std::thread t1(run, 1), t2(run, 2);
    t1.join();
    t2.join();
    return passed.load();
}
}
