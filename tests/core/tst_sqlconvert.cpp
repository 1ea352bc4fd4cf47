/*
 * Checks two table-driven helpers: one rewrites local SQL text into the form the server expects,
 * the other maps an order type to a message number. The rewriting turns #date# literals into
 * quoted ones and the lowercase date and time calls into getdate(), but only outside quoted
 * values. Both helpers are compared by plain result, and input they do not know passes through
 * unchanged or gives 0.
 */
#include "RunState.h"
#include "TestMain.h"
#include "mdlSqlConvert.h"

#include <QtTest>

namespace tst_sqlconvert
{
class TestSqlConvert : public QObject
{
    Q_OBJECT
private slots:
    void init() { ResetRunState(); }

    // Each row holds the SQL text and the exact text expected after conversion, blanks and letter
    // case included.
    void convertSqlForServer_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("expected");
        QTest::newRow("date literal and now()")
            << QStringLiteral("Select * From T Where BillDate >= #2024-01-05# And EndDate < now()")
            << QStringLiteral("Select * From T Where BillDate >= '2024-01-05' And EndDate < getdate()");
        // getdate() is in the list to show that replaced text is not converted again; four calls
        // give exactly four.
        QTest::newRow("each call once") << QStringLiteral("time(),now(),date(),getdate()")
                                        << QStringLiteral("getdate(),getdate(),getdate(),getdate()");
        QTest::newRow("column default") << QStringLiteral("Alter Table T Add D DateTime Default date()")
                                        << QStringLiteral("Alter Table T Add D DateTime Default getdate()");
        // The calls are matched in lowercase only, so text in any other letter case stays as
        // typed.
        QTest::newRow("other letter case kept") << QStringLiteral("Now(), DATE(), Time()")
                                                << QStringLiteral("Now(), DATE(), Time()");
        QTest::newRow("nothing to do") << QStringLiteral("Select ID From T") << QStringLiteral("Select ID From T");
        QTest::newRow("empty") << QString() << QString();
        // Quoted values keep their "#" and calls: a place named 1#包厢 must stay findable.
        QTest::newRow("quoted values untouched")
            << QStringLiteral("Select * From T Where Name = '1#包厢' And D > #2024-1-1# And M = 'now()' And N = \"2#\"")
            << QStringLiteral("Select * From T Where Name = '1#包厢' And D > '2024-1-1' And M = 'now()' And N = \"2#\"");
        // The doubled quote does not end the value. If it were taken as the end, the "#" in "#1"
        // could be paired with the one that opens the date.
        QTest::newRow("doubled quote inside a value")
            << QStringLiteral("Where Name = 'It''s #1' And D = #2024-1-1#")
            << QStringLiteral("Where Name = 'It''s #1' And D = '2024-1-1'");
    }

    void convertSqlForServer()
    {
        QFETCH(QString, sql);
        QFETCH(QString, expected);
        QCOMPARE(ConvertSqlForServer(sql), expected);
    }

    void getOrderMsgID_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("id");
        // Pairs of type and expected number. Those with 0 are types without a message, chosen next
        // to known ones (3, 32, 46, 59, 4705) or at and below zero, so a range check in place of
        // exact matches would be caught.
        const int known[][2] = {{1, 1221},    {2, 1083},    {4, 1605},    {31, 1078},   {33, 1080},   {35, 1079},
                                {36, 1081},   {41, 1084},   {42, 1086},   {43, 1087},   {44, 1089},   {45, 1088},
                                {51, 1090},   {52, 1047},   {53, 1091},   {54, 1049},   {55, 1051},   {56, 1093},
                                {57, 1094},   {58, 1092},   {71, 1082},   {81, 1085},   {2451, 1602}, {4701, 1420},
                                {4702, 1423}, {4703, 1425}, {4704, 1424}, {3, 0},       {32, 0},      {46, 0},
                                {59, 0},      {4705, 0},    {0, 0},       {-1, 0}};
        // The type number serves as the row name, so a failure shows at once which type is wrong.
        for (const auto &k : known)
            QTest::newRow(qPrintable(QString::number(k[0]))) << k[0] << k[1];
    }

    void getOrderMsgID()
    {
        QFETCH(int, type);
        QFETCH(int, id);
        QCOMPARE(GetOrderMsgID(type), id);
    }
};

SPADESK_TEST_GUILESS_MAIN(TestSqlConvert)
} // namespace tst_sqlconvert
#include "tst_sqlconvert.moc"
