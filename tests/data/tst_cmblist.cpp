// Drop-down lists of data fields, dictionary definitions, grid combo list texts and keyed
// dictionaries, on either engine.

#include "Clock.h"
#include "ComboFill.h"
#include "DbAccessTestUtil.h"
#include "RunState.h"
#include "RunValues.h"
#include "SqlName.h"
#include "SysDataServices.h"
#include "TestDb.h"
#include "TestMain.h"
#include "mdlCmbList.h"
#include "mdlComboDict.h"
#include "mdlReg.h"

#include <QComboBox>
#include <QtTest>

namespace tst_cmblist
{
using namespace DbAccessTest;

namespace
{
// Texts come back in index order, so one comparison against a list checks the count, the order and
// the wording together.
QStringList texts(const QComboBox &c)
{
    QStringList list;
    for (int i = 0; i < c.count(); ++i)
        list << c.itemText(i);
    return list;
}

// Item data by index, in step with texts(): position i in both lists is the same combo entry.
QList<int> values(const QComboBox &c)
{
    QList<int> list;
    for (int i = 0; i < c.count(); ++i)
        list << ComboItemData(c, i);
    return list;
}
}  // namespace

// Qt Test calls each private slot once per row of its _data partner. Slots whose _data calls
// TestDb::AddKinds() open a database of the fetched kind for that row; the others need none.
// Q_OBJECT in a .cpp file also requires the .moc include at the end.
class TestCmbList : public QObject
{
    Q_OBJECT
private slots:
    // Runs before each data row, not once per function, so a row does not build on the run state
    // an earlier one left.
    void init() { ResetRunState(); }

    // Built-in lists need no database; letter case of the field name does not matter.
    void builtInLists_data()
    {
        // The values streamed into each row must follow this column order, and each QFETCH must
        // repeat the column's name and type exactly.
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("gridType");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QList<int>>("itemValues");
        QTest::addColumn<int>("selected");
        QTest::newRow("Sex") << "Sex" << 0 << QStringList{"男", "女"} << QList<int>{0, 0} << 0;
        QTest::newRow("SEX") << "SEX" << 0 << QStringList{"男", "女"} << QList<int>{0, 0} << 0;
        // Three entries share the value 2, so the value alone does not identify an entry. Nothing
        // is preselected, hence -1.
        QTest::newRow("action") << "Action" << 0 << QStringList{"Login", "增加操作", "修改操作", "删除操作"}
                                << QList<int>{1, 2, 2, 2} << -1;
        // The values jump from 3 to 7: item data is a code of its own and not the index.
        QTest::newRow("mtltype") << "MtlType" << 0
                                 << QStringList{"一般商品类", "人工服务类", "房间包房类", "菜品类(经营性)", "费用类"}
                                 << QList<int>{0, 1, 2, 3, 7} << 0;
        // The empty lists are not the expected content here. The test body checks this field, like
        // TJYear, in a branch of its own and uses only the selected column from the row.
        QTest::newRow("pointtime") << "PointTimeB" << 0 << QStringList() << QList<int>() << -1;
        QTest::newRow("periodunit") << "periodunit" << 0 << QStringList{"日", "月", "年", "小时", "公里"}
                                    << QList<int>{0, 0, 0, 0, 0} << 0;
        // The grid type narrows the list: 6060 leaves the last two of the five units that type 0
        // gives.
        QTest::newRow("periodunit 6060") << "periodunit" << 6060 << QStringList{"小时", "公里"}
                                         << QList<int>{0, 0} << 0;
        QTest::newRow("tjyear") << "TJYear" << 0 << QStringList() << QList<int>() << -1;
        // Here the empty lists are the real expectation: the entry put in beforehand must go and
        // none may replace it, which leaves the index at -1.
        QTest::newRow("clcode") << "clcode" << 0 << QStringList() << QList<int>() << -1;
    }
    void builtInLists()
    {
        QFETCH(QString, field);
        QFETCH(int, gridType);
        QFETCH(QStringList, items);
        QFETCH(QList<int>, itemValues);
        QFETCH(int, selected);
        // The year list starts at the current year, so the clock is pinned; otherwise the expected
        // years would move with the calendar.
        Clock::SetFixed(QDateTime(QDate(2013, 1, 5), QTime(9, 0)));
        QComboBox combo;
        // A leftover entry, so that the load with the clear flag set has something to remove.
        combo.addItem("old");
        LoadCmbList(&combo, field, true, gridType);
        // This comparison is case-sensitive, unlike the loader. A row spelled differently would
        // fall through to the last branch and be compared with its own lists.
        if (field == "PointTimeB") {
            // Hours 0 to 24 inclusive make 25 entries, and the item data equals the hour.
            QCOMPARE(combo.count(), 25);
            QCOMPARE(combo.itemText(0), QStringLiteral("00:00:00"));
            QCOMPARE(combo.itemText(24), QStringLiteral("24:00:00"));
            QCOMPARE(ComboItemData(combo, 24), 24);
        } else if (field == "TJYear") {
            // From 2013, the pinned year, 13 entries run to 2013 + 12 = 2025, with the year itself
            // as item data.
            QCOMPARE(combo.count(), 13);
            QCOMPARE(combo.itemText(12), QStringLiteral("2025"));
            QCOMPARE(ComboItemData(combo, 0), 2013);
        } else {
            QCOMPARE(texts(combo), items);
            QCOMPARE(values(combo), itemValues);
        }
        QCOMPARE(combo.currentIndex(), selected);
        LoadCmbList(nullptr, field);  // no combo: nothing
    }

    // Without the clear flag a second load adds its entries after the first ones, and duplicates
    // are kept.
    void appendAndRateTypes()
    {
        QComboBox combo;
        LoadCmbList(&combo, "sex", false);
        LoadCmbList(&combo, "sex", false);
        QCOMPARE(texts(combo), (QStringList{"男", "女", "男", "女"}));

        combo.clear();
        LoadCmbList(&combo, "ratetype");
        QCOMPARE(texts(combo), QStringList{"缺省计费"});
        // Replaces the source of rate types. Before this the list held just the default entry.
        gSysDataServices().RateTypes = [] {
            return QList<RateTypeEntry>{{0, "缺省计费"}, {4, "夜间"}};
        };
        // The combo still holds the entry from the previous load. Ending with two entries and not
        // three shows that the clear argument defaults to true.
        LoadCmbList(&combo, "RateType");
        QCOMPARE(texts(combo), (QStringList{"缺省计费", "夜间"}));
        // The item data is the entry's own number, 4, although it sits at index 1.
        QCOMPARE(ComboItemData(combo, 1), 4);
    }

    void lookupLists_data() { TestDb::AddKinds(); }
    void lookupLists()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        QVERIFY(db.ExecuteSql("Delete From JXC_CK"));  // the shipped warehouse aside
        // ID, order and name all come from i, so the expected texts and values can be read
        // straight off the loop.
        for (int i = 1; i <= 3; ++i)
            QVERIFY(db.ExecuteSqlParams("Insert Into JXC_CK (ID, OrderNo, Name) Values (?, ?, ?)",
                                        {i, i, QStringLiteral("仓库%1").arg(i)}));
        QComboBox combo;
        combo.setObjectName("cmbCK");
        LoadCmbList(&combo, "InCK");
        QCOMPARE(texts(combo), (QStringList{"仓库1", "仓库2", "仓库3"}));
        QCOMPARE(values(combo), (QList<int>{1, 2, 3}));

        // A restricted operator: emptied even without the clear flag, first permitted selected.
        QString askedTable;
        // The filter receives the key column and returns a finished condition. IDs 1 to 3 exist,
        // so "In (2,3,0)" lets 2 and 3 through and 0 matches nothing. The table name is captured
        // by reference so it can be checked after the call.
        gSysDataServices().GetPermInFilter = [&](const QString &t, const QString &k, int) {
            askedTable = t;
            return k + QStringLiteral(" In (2,3,0)");
        };
        combo.addItem("x");
        LoadCmbList(&combo, "outck", false);
        QCOMPARE(askedTable, QStringLiteral("JXC_CK"));
        QCOMPARE(texts(combo), (QStringList{"仓库2", "仓库3"}));
        QCOMPARE(combo.currentIndex(), 0);

        // The logged-in operator is shown; an empty lookup table adds nothing.
        gRun().OperatorName = QStringLiteral("Admin");
        combo.clear();
        LoadCmbList(&combo, "BillMan");
        QCOMPARE(combo.currentText(), QStringLiteral("Admin"));
        combo.clear();
        QVERIFY(db.ExecuteSql("Delete From Mem_Grade"));  // the shipped grades aside
        LoadCmbList(&combo, "MemGrade");
        QCOMPARE(combo.count(), 0);
        // In contrast to the grades above, this field ends up with a single entry saying that no
        // size group is set, not with an empty list.
        LoadCmbList(&combo, "SizeGroupID");
        QCOMPARE(texts(combo), QStringList{"无尺码组设置"});
    }

    void dictionaryLists_data() { TestDb::AddKinds(); }
    void dictionaryLists()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        // Logging has to be on before the failing load at the end, whose message is looked up in
        // the log text.
        EnableLog();
        DbAdo &db = *env.Db();
        QComboBox combo;
        // Mapped codes; items of the join carry no item value; the tag is 0.
        LoadCmbList(&combo, "OutDepartment");
        QCOMPARE(combo.count(), 6);
        QCOMPARE(combo.itemText(0), QStringLiteral("前厅部"));
        QCOMPARE(ComboItemData(combo, 0), 0);
        QCOMPARE(ComboTag(combo), QStringLiteral("0"));
        // The field name is the code as written ("Remark" finds "remark": codes ignore case).
        LoadCmbList(&combo, "Remark");
        QCOMPARE(texts(combo), (QStringList{"老顾客", "会员介绍"}));
        // SFKMode selects its first item.
        LoadCmbList(&combo, "skmode");
        QCOMPARE(combo.currentIndex(), 0);
        QCOMPARE(combo.currentText(), QStringLiteral("现金"));
        // A dictionary after a built-in list; a code that has no definition adds nothing.
        QVERIFY(db.ExecuteSql("Insert Into Pub_TypeList (ID, Code, Name) Values (50, 'agioflag', 'x')"));
        QVERIFY(db.ExecuteSql("Insert Into Pub_TypeDetail (ID, ObjID, OrderNo, Name) Values (500, 50, 1, '特价')"));
        LoadCmbList(&combo, "AgioFlag");
        QCOMPARE(texts(combo), (QStringList{"1 不启用打折", "0 启用打折", "特价"}));
        // The apostrophe must reach the query as part of the code. A count of 0 also shows that
        // the three entries from the previous load were cleared.
        LoadCmbList(&combo, "O'Brien");
        QCOMPARE(combo.count(), 0);

        // Items of the table Pub_TypeDetail carry their ID (Data for memcerttype), the tag the
        // last item's definition (the unit 小时 has the highest OrderNo).
        QVERIFY(db.ExecuteSql("Update Pub_TypeList Set tblName='Pub_TypeDetail' Where Code In ('memcerttype', 'certtype')"));
        LoadCmbList(&combo, "MemCertType");
        RecordsetPtr all = db.OpenRecordset("Select Count(*) From Pub_TypeDetail");
        QVERIFY(all);
        QCOMPARE(combo.count(), all->Value(0).toInt());
        // Summing makes the check independent of entry order: the three memcerttype values give 6
        // and every other entry has to contribute 0.
        int sum = 0;
        for (int v : values(combo))
            sum += v;
        QCOMPARE(sum, 1 + 2 + 3);  // only the memcerttype items have Data
        QCOMPARE(ComboTag(combo), QStringLiteral("7"));
        LoadCmbList(&combo, "IDClass");
        // ID 500 belongs to definition 50, so finding it here shows both that the whole table was
        // read and that this field takes the ID as item data.
        QVERIFY(values(combo).contains(500));
        QVERIFY(values(combo).contains(46));

        // A table that cannot be read: logged, combo as it was.
        QVERIFY(db.ExecuteSql("Update Pub_TypeList Set tblName='No_Such' Where Code='Tech'"));
        combo.clear();
        combo.addItem("keep");
        LoadCmbList(&combo, "tech", false);
        QCOMPARE(texts(combo), QStringList{"keep"});
        QVERIFY(LogText().contains("LoadCmbList"));
    }

    // The loader hands back plain items in the table's order (a null text is empty); a query
    // that fails gives none and is logged. The window remembers the position it was left at.
    void comboItems_data() { TestDb::AddKinds(); }
    void comboItems()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        EnableLog();
        DbAdo &db = *env.Db();
        QVERIFY(db.ExecuteSql("Delete From JXC_CK"));  // the shipped warehouse aside
        // ID 7 is inserted first but has the higher OrderNo. Sorting by ID or by insertion would
        // put it first; sorting by OrderNo gives 9, then 7, as expected below.
        QVERIFY(db.ExecuteSql("Insert Into JXC_CK (ID, OrderNo, Name) Values (7, 2, 'B')"));
        QVERIFY(db.ExecuteSql("Insert Into JXC_CK (ID, OrderNo, Name) Values (9, 1, Null)"));
        const ComboItems items = LoadComboItemsByTable(db, SqlName::Known("JXC_CK"), "Name");
        QCOMPARE(items, (ComboItems{{"", 9}, {"B", 7}}));
        QVERIFY(LoadComboItems(db, "Select * From No_Such", "Name").isEmpty());
        QVERIFY(LogText().contains("LoadComboItems(Select * From No_Such)"));

        QComboBox combo;
        // Two items have the positions 0 and 1, so a stored 5 must be brought down to 1. Passed to
        // QComboBox unchanged, it would leave nothing selected.
        WriteSetting("ckRemembered", 5);
        FillCombo(combo, items, "ckRemembered", true);
        QCOMPARE(combo.currentIndex(), 1);  // beyond the items: the last one
        QCOMPARE(ComboItemData(combo, 1), 7);
    }

    // A missing definition is created after OK, always below 0 and below every ID.
    void checkCmbListDef_data() { TestDb::AddKinds(); }
    void checkCmbListDef()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        // An existing definition is returned by its ID, and the user is not asked anything.
        QCOMPARE(CheckCmbListDef("OldHeadShip"), 2);
        QVERIFY(env.msg.calls.isEmpty());

        // Answers are scripted before the call that shows the message. Cancel yields 0 and creates
        // nothing, so the next call has to ask again.
        env.msg.Answer(MsgService::Cancel);
        QCOMPARE(CheckCmbListDef("InAccount"), 0);
        // The message names the code the field maps to, Bank, and not the field InAccount.
        QCOMPARE(env.msg.LastText(), QStringLiteral("系统中不存在 字段 【Bank】的下拉内容！单击确定将会自动添加下拉内容"));
        env.msg.Answer(MsgService::OK);
        QCOMPARE(CheckCmbListDef("InAccount"), -1);
        // This field maps to the same code, so it finds the definition just created and needs no
        // scripted answer.
        QCOMPARE(CheckCmbListDef("outaccount"), -1);
        env.msg.Answer(MsgService::OK);
        // The lowest ID is now -1, so the next new definition gets -2. The apostrophe must be
        // stored unchanged, as the row read back shows.
        QCOMPARE(CheckCmbListDef("Lev'el"), -2);
        RecordsetPtr rs = db.OpenRecordset("Select * From Pub_TypeList Where ID=-2");
        QVERIFY(rs && !rs->Eof());
        QCOMPARE(rs->Value("Code").toString(), QStringLiteral("Lev'el"));
        QCOMPARE(rs->Value("GridType").toInt(), 12);

        // An empty table starts at -1 as well.
        QVERIFY(db.ExecuteSql("Delete From Pub_TypeList"));
        env.msg.Answer(MsgService::OK);
        QCOMPARE(CheckCmbListDef("NewBgMan"), -1);
        // The field NewBgMan is stored under the code bgman. A result of 1 means exactly one row
        // with a negative ID was added.
        QCOMPARE(GetRecordCountOf(db, "bgman"), 1);
    }

    void comboListStrings_data() { TestDb::AddKinds(); }
    void comboListStrings()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        // The string starts with a bar and each name adds another bar before itself, so a filled
        // list begins with two bars and a list without names is a single bar.
        QCOMPARE(GetComboListString("Tech", QString()), QStringLiteral("||初级技师|中级技师|高级技师"));
        QCOMPARE(GetComboListString("tech", QString(), "ID"), QStringLiteral("||初级技师|中级技师|高级技师"));
        QCOMPARE(GetComboListString("NoSuch'Code", QString()), QStringLiteral("|"));
        QCOMPARE(GetComboListString("x", "Pub_Bank"), QStringLiteral("|"));
        // The order numbers run against the IDs, so A must come before B: "|" + "|A" + "|B" gives
        // "||A|B".
        QVERIFY(db.ExecuteSql("Insert Into Pub_Bank (ID, OrderNo, Name) Values (1, 2, 'B')"));
        QVERIFY(db.ExecuteSql("Insert Into Pub_Bank (ID, OrderNo, Name) Values (2, 1, 'A')"));
        QCOMPARE(GetComboListString("x", "Pub_Bank"), QStringLiteral("||A|B"));
        // A table that cannot be read in order gives an empty string, which callers can tell apart
        // from the single bar of a table without rows.
        QCOMPARE(GetComboListString("x", "Sys_Log"), QString());  // no OrderNo
        QCOMPARE(GetComboListString("x", "Pub_Bank;"), QString());

        CalcParmDict dict;
        auto pre = std::make_shared<clsCalcParm>();
        // Table rows are keyed by ID plus "K", so this entry collides with the row of ID 2. The
        // entry already present wins: the count ends at 2 and the name stays "kept".
        pre->Key = "2K";
        pre->name = "kept";
        dict.Append("2K", pre);
        LoadTableToDict("Pub_Bank", dict);
        QCOMPARE(dict.Count(), 2);
        QCOMPARE(dict.Item("2K")->name, QStringLiteral("kept"));
        QCOMPARE(dict.Item("1K")->name, QStringLiteral("B"));
        QCOMPARE(GetKeyByName(dict, "B"), QStringLiteral("1K"));
        // The search by name is case-sensitive, and a name that is not found, like an empty one,
        // gives an empty key.
        QCOMPARE(GetKeyByName(dict, "b"), QString());
        QCOMPARE(GetKeyByName(dict, QString()), QString());
    }

    void gridDispDict_data() { TestDb::AddKinds(); }
    void gridDispDict()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        CONFIGDB_OPEN(cfg, env);
        // The rows go into the configuration database opened from env, not into the account
        // database used by the other tests.
        DbAdo &db = cfg.Db();
        // The three rows cover a normal entry, an empty caption and a repeated key.
        QVERIFY(db.ExecuteSql("Insert Into GridDisp (GridType, OrderNo, Key, Caption) Values (99001, 1, 'Code', '编码')"));
        QVERIFY(db.ExecuteSql("Insert Into GridDisp (GridType, OrderNo, Key, Caption) Values (99001, 2, 'Name', '')"));
        QVERIFY(db.ExecuteSql("Insert Into GridDisp (GridType, OrderNo, Key, Caption) Values (99001, 3, 'Code', '第二')"));
        CalcParmDict dict;
        // The returned string lists every row, repeated key included. The dictionary takes less:
        // the first "Code" stays, the second does not overwrite it, and the row with the empty
        // caption is not added.
        QCOMPARE(LoadGridDispDict(99001, dict, "Key"), QStringLiteral("|Code|Name|Code"));
        QCOMPARE(dict.Count(), 1);
        QCOMPARE(dict.Item("Code")->name, QStringLiteral("编码"));
        // Here the bar only precedes each value, with no extra one in front. The empty caption
        // therefore shows up as two bars in the middle.
        QCOMPARE(LoadGridDispDict(99001, dict, "Caption"), QStringLiteral("|编码||第二"));
        // A grid type without rows gives a single bar and leaves the dictionary as it was; loading
        // does not clear it.
        QCOMPARE(LoadGridDispDict(99002, dict, "Key"), QStringLiteral("|"));
        QCOMPARE(dict.Count(), 1);
    }

private:
    // Counts only definitions with an ID below 0, the range used for created ones. It returns -1
    // when the query fails, so a failure cannot pass for a count of zero.
    static int GetRecordCountOf(DbAdo &db, const QString &code)
    {
        RecordsetPtr rs = db.OpenRecordsetParams("Select Count(*) From Pub_TypeList Where Code=? And ID<0", {code});
        return rs && !rs->Eof() ? rs->Value(0).toInt() : -1;
    }
};

SPADESK_TEST_MAIN(TestCmbList)
} // namespace tst_cmblist
#include "tst_cmblist.moc"
