#pragma once
// Two tills or workstations racing: an action run on two fresh connections to one test
// database, released together.

#include "TestDb.h"

#include <atomic>
#include <functional>
#include <thread>

// Returns how many of the two tills (1 and 2) succeeded.
inline int Race(const TestDb &env, const std::function<bool(DbAdo &, int)> &action)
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
