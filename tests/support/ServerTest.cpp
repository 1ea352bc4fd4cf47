/*
 * Reads the test cluster's login and the CI switch from the environment at each call, caching
 * nothing.
 */
#include "ServerTest.h"

bool ServerTest::Configured() { return !qEnvironmentVariableIsEmpty("SPADESK_PG_HOST"); }

// The match is exact: CI=1 or CI=True still skips.
bool ServerTest::Required() { return qEnvironmentVariable("CI") == QLatin1String("true"); }

bool ServerTest::LoginFromEnv(DbSchema::ServerLogin &login)
{
    if (!Configured())
        return false;
    login.host = qEnvironmentVariable("SPADESK_PG_HOST");
    // An unset or non-numeric port becomes 0.
    login.port = qEnvironmentVariableIntValue("SPADESK_PG_PORT");
    login.user = qEnvironmentVariable("SPADESK_PG_USER", QStringLiteral("postgres"));
    login.password = qEnvironmentVariable("SPADESK_PG_PASSWORD");
    return true;
}
