// Record lookups, sums and single values on either engine; the record text of a row by a
// grid layout; unit and currency conversions; quote captions and the header-field binding.

#include "DbAccessTestUtil.h"
#include "RunState.h"
#include "SysDataServices.h"
#include "TestDb.h"
#include "TestMain.h"
#include "mdlJXC.h"
#include "mdlRecordText.h"
#include "mdlSysData.h"

#include <QtTest>

namespace tst_recordlookup
{
using namespace DbAccessTest;

namespace
{
// Checks the lookup, sum, conversion and caption helpers against databases and dictionaries that
// each test fills itself. The tests that take a kind run once per engine and reach the data
// through the opened environment's connection, while the record text test builds a local file of
// its own and puts a stub in place of the grid layout service. Unit tests fill the global
// dictionaries through addUnit before asking for a ratio or base. The binding test passes a fake
// that counts loads and returns a preset save result. Qt Test calls init before every test row, so
// the run state is reset each time.
struct FakeOrder : OrderControlsBinding
{
    int loads = 0;
    bool saveResult = true;
    void LoadControls(QObject *) override { ++loads; }
    bool SaveControls(QObject *) override { return saveResult; }
};

// Files the unit under its name with a K appended, so "box" is kept as "boxK" while the tests ask
// for plain "box". xs is the number of base units in one unit: a box of 24 pc has xs 24.
void addUnit(KeyedList<clsUnit> &dict, const QString &name, const QString &base, double xs)
{
    auto u = std::make_shared<clsUnit>();
    u->name = name;
    u->BaseUnit = base;
    u->dXS = xs;
    dict.Append(name + QLatin1Char('K'), u);
}
}  // namespace

class TestRecordLookup : public QObject
{
    Q_OBJECT
private slots:
    void init() { ResetRunState(); }

    void lookups_data() { TestDb::AddKinds(); }
    void lookups()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        // Logging has to be on before the lookup in No_Table fails, because the last check reads
        // that failure from the log.
        EnableLog();
        DbAdo &db = *env.Db();
        // The doubled quote stores O'Neil. The lookups below pass the name with its single quote,
        // so they find row 1 only if the helpers quote it themselves.
        QVERIFY(db.ExecuteSql("Insert Into Pub_Customer (ID, Code, Name) Values (1, 'C1', 'O''Neil')"));
        QVERIFY(db.ExecuteSql("Insert Into Pub_Customer (ID, Code, Name) Values (2, 'C2', 'Tea House')"));

        RecordsetPtr rs = GetRsByID(2, nullptr, "Pub_Customer");
        QVERIFY(rs && !rs->Eof());
        QCOMPARE(rs->Value("Code").toString(), QStringLiteral("C2"));
        rs = GetRsByName("O'Neil", "Pub_Customer");
        QVERIFY(rs && !rs->Eof());
        QCOMPARE(rs->Value("ID").toInt(), 1);
        // A table argument that carries more than a name yields a null recordset, even though a
        // row with ID 1 exists.
        QVERIFY(!GetRsByID(1, &db, "Pub_Customer Where 1=1 --"));

        QCOMPARE(GetValueByName(1, "Pub_Customer", "Code"), QStringLiteral("C1"));
        QCOMPARE(GetValueByName(9, "Pub_Customer", "Code"), QString());
        QCOMPARE(GetValueByNameEx("O'Neil", "Pub_Customer", "Code"), QStringLiteral("C1"));
        // Names match regardless of case on both engines: "tea house" finds 'Tea House'.
        QCOMPARE(GetValueByNameEx("tea house", "Pub_Customer", "Code"), QStringLiteral("C2"));
        QCOMPARE(GetValueByNameEx("Nobody", "Pub_Customer", "Code"), QString());
        // A missing table gives the same empty text as a missing name; only the log entry tells
        // the two apart.
        QCOMPARE(GetValueByNameEx("Tea House", "No_Table", "Code"), QString());
        QVERIFY(LogText().contains("GetValueByNameEx"));
    }

    void sumsAndValues_data() { TestDb::AddKinds(); }
    void sumsAndValues()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        QVERIFY(db.ExecuteSql("Drop Table Mem_Pay"));
        QVERIFY(db.ExecuteSql("Create Table Mem_Pay (ID Integer Primary Key, ObjID Integer, SKMode Varchar(20), "
                              "JFValue Double Precision, OccurTime Timestamp)"));
        QVERIFY(db.ExecuteSql("Insert Into Mem_Pay (ID, ObjID, SKMode, JFValue, OccurTime) Values (1, 7, '储值卡扣除', 10.5, '2013-01-05 10:00:00')"));
        QVERIFY(db.ExecuteSql("Insert Into Mem_Pay (ID, ObjID, SKMode, JFValue, OccurTime) Values (2, 7, '现金', 4, '2013-01-06 10:00:00')"));
        bool ok = false;
        QCOMPARE(GetSumByObjID(&db, "Mem_Pay", 7, "JFValue", QString(), &ok), 14.5);
        QVERIFY(ok);
        // The extra condition is joined on behind the ObjID condition, hence its leading " And".
        // It leaves row 1 alone: 10.5 instead of 10.5 + 4 = 14.5.
        QCOMPARE(GetSumByObjID(&db, "Mem_Pay", 7, "JFValue", " And SKMode='储值卡扣除'"), 10.5);
        // No matching row is a success with sum 0. The flag separates it from the unknown column
        // below, which also returns 0 but clears ok.
        QCOMPARE(GetSumByObjID(&db, "Mem_Pay", 8, "JFValue", QString(), &ok), 0.0);
        QVERIFY(ok);
        // The summed column may be an expression, here JFValue*2.
        QCOMPARE(GetSumByWhere(&db, "Mem_Pay", "JFValue*2", "ObjID=99", &ok), 0.0);
        QVERIFY(ok);
        QCOMPARE(GetSumByWhere(&db, "Mem_Pay", "NoColumn", "ObjID=7", &ok), 0.0);
        QVERIFY(!ok);
        // The sums ask the connection they are given, not the account connection.
        const DbAdoPtr account = gDbAdo;
        gDbAdo.reset();
        QCOMPARE(GetSumByObjID(&db, "Mem_Pay", 7, "JFValue", QString(), &ok), 14.5);
        QVERIFY(ok);
        QCOMPARE(GetSumByWhere(&db, "Mem_Pay", "JFValue", "ObjID=7", &ok), 14.5);
        QVERIFY(ok);
        gDbAdo = account;
        // Date literals between "#" run on both engines.
        QCOMPARE(GetValueBySql(&db, "Select Sum(JFValue) From Mem_Pay Where OccurTime>=#2013-01-06#"), 4.0);
        QCOMPARE(GetValueBySql(nullptr, "Select Count(*) From Mem_Pay"), 2.0);
        // No row and a statement that cannot run both come back as 0, so a caller of this form
        // cannot tell them apart.
        QCOMPARE(GetValueBySql(&db, "Select JFValue From Mem_Pay Where ID=9"), 0.0);
        QCOMPARE(GetValueBySql(&db, "Select Nonsense"), 0.0);
    }

    void recordText()
    {
        // The stub knows layout 7 only. Its columns cover the cases the text must handle: a date
        // with a time, a column flagged true, a group name, a column absent from the record, and
        // Age beside age.
        gSysDataServices().GridLayout = [](int gridType, QList<GridLayoutColumn> &cols) {
            if (gridType != 7)
                return false;
            cols = {{"Code", "编码", 0, false},   {"Name", "名称", 0, false}, {"BillDate", "日期", 7, false},
                    {"Secret", "密", 0, true},   {"GroupName", "组", 0, false}, {"Age", "年龄", 0, false},
                    {"Missing", "无", 0, false}, {"age", "岁", 0, false}};
            return true;
        };
        TestEnv env;
        DbAdo db;
        const QString path = env.Path("t.db");
        QVERIFY(DbAdo::CreateLocalFile(path));
        db.SetDataSource(path);
        QVERIFY(db.OpenConnection());
        RecordsetPtr rs = db.OpenRecordset("Select 'A01' As Code, 'Tea' As Name, '2013-01-05 14:30:00' As BillDate, "
                                           "'s' As Secret, 'g' As GroupName, 30 As age");
        QVERIFY(rs);
        // BillDate loses its time, and Secret, GroupName and Missing are left out. The record's
        // column is "age", so "Age" finds nothing and only the last layout column prints 30:
        // column names are matched by exact case.
        QCOMPARE(GetTextFromRs(7, *rs),
                 QStringLiteral("编码: A01\r\n名称: Tea\r\n日期: 2013-01-05\r\n岁: 30\r\n"));
        // Passing 1 brings in the column flagged true, which the default call leaves out.
        QVERIFY(GetTextFromRs(7, *rs, 1).contains(QStringLiteral("密: s\r\n")));
        QCOMPARE(GetTextFromRs(8, *rs), QString());
    }

    void unitConversions_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<double>("ratio");
        QTest::newRow("box to pack") << "box" << "pack" << 4.0;
        QTest::newRow("pack to box") << "pack" << "box" << 0.25;
        QTest::newRow("other base") << "box" << "kg" << 0.0;
        QTest::newRow("both unknown, same") << "tin" << "tin" << 1.0;
        QTest::newRow("zero factor") << "box" << "broken" << 0.0;
    }
    // The ratio is one factor divided by the other when both units share a base: box to pack is 24
    // / 6 = 4, pack to box 6 / 24 = 0.25. Different bases give 0, as does the zero factor of
    // "broken", where a plain division would have no finite result. A name in no dictionary still
    // converts to itself at 1.
    void unitConversions()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(double, ratio);
        addUnit(gDicUnit(), "box", "pc", 24);
        addUnit(gDicUnit(), "pack", "pc", 6);
        addUnit(gDicUnit(), "kg", "g", 1000);
        addUnit(gDicUnit(), "broken", "pc", 0);
        QCOMPARE(GetUnitRatio(a, b), ratio);
    }

    void baseUnitsAndIntervals()
    {
        addUnit(gDicUnit(), "box", "pc", 24);
        addUnit(gDicMoney(), "港币", "人民币", 0.9);
        QString base;
        QCOMPARE(GetUnitToBase("box", base), 24.0);
        QCOMPARE(base, QStringLiteral("pc"));
        // An unknown unit counts as its own base with factor 1, and base is overwritten: it held
        // "pc" from the call before.
        QCOMPARE(GetUnitToBase("tin", base), 1.0);
        QCOMPARE(base, QStringLiteral("tin"));
        QCOMPARE(GetUnitToBaseEx("港币", base), 0.9);
        QCOMPARE(base, QStringLiteral("人民币"));

        QCOMPARE(GetDateIntervalCode(QStringLiteral("年")), QStringLiteral("yyyy"));
        QCOMPARE(GetDateIntervalCode(QStringLiteral("月")), QStringLiteral("m"));
        QCOMPARE(GetDateIntervalCode(QStringLiteral("日")), QStringLiteral("d"));
        QCOMPARE(GetDateIntervalCode(QStringLiteral("小时")), QStringLiteral("h"));
        QCOMPARE(GetDateIntervalCode(QStringLiteral("周")), QString());
    }

    void quoteCaptionAndBinding()
    {
        QString caption = "unchanged";
        QVERIFY(GetQuoteCaption(48, caption));
        QCOMPARE(caption, QStringLiteral("引用销售报价单"));
        QVERIFY(GetQuoteCaption(81, caption));
        QCOMPARE(caption, QStringLiteral("引用销售出库单"));
        // Set back so the refused number shows that a failed call leaves the caller's caption
        // alone.
        caption = "unchanged";
        QVERIFY(!GetQuoteCaption(3, caption));
        QCOMPARE(caption, QStringLiteral("unchanged"));

        FakeOrder order;
        QObject fields;
        LoadOrderToControls(&fields, &order);
        // Without a fields object the binding is not called, so the count stays at 1.
        LoadOrderToControls(nullptr, &order);
        QCOMPARE(order.loads, 1);
        QVERIFY(SerialOrderControlsSave(&fields, &order));
        order.saveResult = false;
        QVERIFY(!SerialOrderControlsSave(&fields, &order));
        QVERIFY(!SerialOrderControlsSave(&fields, nullptr));
    }
};

SPADESK_TEST_GUILESS_MAIN(TestRecordLookup)
} // namespace tst_recordlookup
#include "tst_recordlookup.moc"
