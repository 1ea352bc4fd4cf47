#pragma once
// Two tills or workstations racing: an action run on two fresh connections to one test
// database, released together; or the first held at a point of its own while the second
// runs into it.

#include "TestDb.h"

#include <QSemaphore>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <functional>
#include <thread>
#include <utility>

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

// Adds the columns "kind" and "held" with the rows "<engine> together" and "<engine> first
// held" on both engines.
inline void AddRaceRows()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("held");
    for (int kind : {int(TestDb::Local), int(TestDb::Server)}) {
        const char *k = kind == TestDb::Local ? "sqlite" : "postgres";
        QTest::addRow("%s together", k) << kind << false;
        QTest::addRow("%s first held", k) << kind << true;
    }
}

// Runs first and second on connections of their own. Not held: both released together.
// Held: first stops the first time it calls hold (inside its transaction), second then
// starts and first goes on once second waits for it (a lock wait on the server, the file's
// write lock on a local file). False when first never reached its hold or second did not
// wait.
inline bool RaceOrHold(const TestDb &env, bool held,
                       const std::function<void(DbAdo &, const std::function<void()> &hold)> &first,
                       const std::function<void(DbAdo &)> &second)
{
    DbAdoPtr a = env.Connect(), b = env.Connect(), watch = env.Connect();
    if (!a || !b || !watch)
        return false;
    QSemaphore reached, release;
    std::atomic<int> ready{0};
    bool holding = false;
    const std::function<void()> hold = [&] {
        if (held && !std::exchange(holding, true)) {
            reached.release();
            release.acquire();
        }
    };
    auto start = [&] {
        ++ready;
        while (!held && ready < 2)
            std::this_thread::yield();
    };
    std::thread one([&] {
        start();
        first(*a, hold);
    });
    bool waited = !held || reached.tryAcquire(1, 30000);
    std::thread two([&] {
        start();
        second(*b);
    });
    if (held) {
        if (env.DbKind() == TestDb::Server)
            waited = waited && TestDb::WaitForLockWait(*watch);
        else
            QThread::msleep(300);  // the second waits in the file's busy time-out
        release.release();
    }
    one.join();
    two.join();
    return waited;
}
