#pragma once
// The test programs of a folder are one executable: each test file registers its test class
// under the file's name (tst_name), and the executable's first argument says which one runs,
// in a process of its own as before. The other arguments are Qt Test's. A test file keeps all
// it declares, its registration too, in a namespace of its own name (namespace tst_name).
//
//   SPADESK_TEST_MAIN(TestX)          a QApplication, as QTEST_MAIN makes
//   SPADESK_TEST_GUILESS_MAIN(TestX)  a QCoreApplication, as QTEST_GUILESS_MAIN makes
//   SPADESK_TEST_APPLESS_MAIN(TestX)  no application, as QTEST_APPLESS_MAIN
//   SPADESK_TEST_RUNNER(fn)           int fn(int argc, char *argv[]) runs the file itself

#include <QApplication>
#include <QCoreApplication>
#include <QtTest>

namespace TestMain
{
using Runner = int (*)(int argc, char *argv[]);
// Registers run under the base name of file (its __FILE__); true, for a static initialiser.
bool Register(const char *file, Runner run);
} // namespace TestMain

#define SPADESK_TEST_RUNNER(fn)                                                                   \
    namespace                                                                                     \
    {                                                                                             \
    [[maybe_unused]] const bool spadeskRegistered_##fn = TestMain::Register(__FILE__, fn);        \
    }

#define SPADESK_TEST_MAIN_WITH(TestObject, ...)                                                   \
    namespace                                                                                     \
    {                                                                                             \
    int spadeskRun_##TestObject(int argc, char *argv[])                                           \
    {                                                                                             \
        QTest::Internal::callInitMain<TestObject>();                                              \
        __VA_ARGS__                                                                               \
        TestObject tc;                                                                            \
        QTEST_SET_MAIN_SOURCE_PATH                                                                \
        return QTest::qExec(&tc, argc, argv);                                                     \
    }                                                                                             \
    }                                                                                             \
    SPADESK_TEST_RUNNER(spadeskRun_##TestObject)

#define SPADESK_TEST_MAIN(TestObject)                                                             \
    SPADESK_TEST_MAIN_WITH(TestObject, QApplication app(argc, argv); app.setAttribute(Qt::AA_Use96Dpi, true);)
#define SPADESK_TEST_GUILESS_MAIN(TestObject)                                                     \
    SPADESK_TEST_MAIN_WITH(TestObject, QCoreApplication app(argc, argv); app.setAttribute(Qt::AA_Use96Dpi, true);)
#define SPADESK_TEST_APPLESS_MAIN(TestObject) SPADESK_TEST_MAIN_WITH(TestObject, )
