#pragma once
// Server-kind tests run against the PostgreSQL test cluster that scripts/test starts; its
// login comes from SPADESK_PG_HOST, SPADESK_PG_PORT, SPADESK_PG_USER and SPADESK_PG_PASSWORD.
// Without it a server test is skipped on a developer's machine and fails in CI (CI=true),
// where the cluster must be there.
//
//   if (!ServerTest::Configured())
//       SKIP_OR_FAIL_WITHOUT_SERVER("SPADESK_PG_HOST is not set");

#include "DbSchema.h"

#include <QTest>

namespace ServerTest
{
// SPADESK_PG_HOST is set.
bool Configured();
// A missing cluster fails the test instead of skipping it.
bool Required();
// The test cluster's login; false when SPADESK_PG_HOST is unset.
bool LoginFromEnv(DbSchema::ServerLogin &login);
}

// Leaves the current test function: skipped, or failed when the server is required.
#define SKIP_OR_FAIL_WITHOUT_SERVER(why)                                                    \
    do {                                                                                    \
        if (ServerTest::Required())                                                         \
            QFAIL(qPrintable(QString(why)));                                                \
        QSKIP(qPrintable(QString(why)));                                                    \
    } while (false)
