#include "ProcessDefaults.h"

#include <QByteArray>
#include <QtGlobal>

#include <sqlite3.h>

#include <mutex>

#ifdef __GLIBC__
#include <malloc.h>
#endif

void SetEngineDefaults()
{
    // Refused (and harmless) once the engine runs: a connection was opened before.
    static std::once_flag once;
    std::call_once(once, [] { sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0); });
}

void SetProcessDefaults()
{
    SetEngineDefaults();
    // Without TZ the C library reads the zone file again for every local-time conversion,
    // which makes reading dates from the database many times slower.
    if (qEnvironmentVariableIsEmpty("TZ"))
        qputenv("TZ", ":/etc/localtime");
#ifdef __GLIBC__
    // A list of many rows is tens of megabytes of small texts and large row arrays. By
    // default the memory freed when a list closes or is loaded again goes back to the system
    // at once, and the next list takes every page again through a fault: loading a list into
    // a new window then costs up to three times as much. Up to 256 MB of freed memory stays
    // with the program, and blocks under 32 MB come from that memory too (setting the first
    // stops the library from raising the second as it otherwise does by itself).
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
#endif
}
