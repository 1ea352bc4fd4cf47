#include "RefuseWrites.h"
#include "RunState.h"
#include "RunValues.h"
#include "TestDb.h"
#include "dlgClearData.h"
#include "mdlClearData.h"
#include "mdlDbConn.h"
#include "mdlSoftParm.h"

#include <QDir>
#include <QListWidget>
#include <QtTest>

namespace
{
int Count(const QString &table)
{
    RecordsetPtr rs = gDbAdo->OpenRecordset(QStringLiteral("Select Count(*) As N From ") + table);
    return rs && !rs->Eof() ? rs->Value(0).toInt() : -1;
}

void FillLookups()
{
    for (const char *t : {"Pub_Customer", "Pub_Vender"})
        for (int id = 1; id <= 2; ++id)
            QVERIFY(gDbAdo->ExecuteSql(QStringLiteral("Insert Into %1 (ID, Code, Name) Values (%2, 'C%2', 'N%2')")
                                           .arg(QLatin1String(t))
                                           .arg(id)));
}

bool SetTableList(const QString &text)
{
    return gDbSys->ExecuteSqlParams(QStringLiteral("Update SoftParm Set TableList=? Where SoftID=?"), {text, gSoftID});
}
}  // namespace

class TestClearData : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        ResetRunState();
        InitSoftName();
    }

    void parseGroups_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<QStringList>("firstTables");
        QTest::newRow("one group") << "客户:Pub_Customer|Pub_Vender;" << QStringList{"客户"}
                                   << QStringList{"Pub_Customer", "Pub_Vender"};
        QTest::newRow("no final ;") << "甲:A;乙:B" << QStringList{"甲"} << QStringList{"A"};
        QTest::newRow("empty name skipped") << "甲:A||B;" << QStringList{"甲"} << QStringList{"A", "B"};
        QTest::newRow("no colon") << "A|B;" << QStringList{""} << QStringList{"A", "B"};
        QTest::newRow("empty") << "" << QStringList{} << QStringList{};
    }
    void parseGroups()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, captions);
        QFETCH(QStringList, firstTables);
        const QList<ClearGroup> groups = ParseClearGroups(text);
        QStringList got;
        for (const ClearGroup &g : groups)
            got << g.name;
        QCOMPARE(got, captions);
        QCOMPARE(groups.isEmpty() ? QStringList{} : ClearGroupTables(groups.first().Func), firstTables);
    }

    // Clearing backs the account set up first, then empties the chosen groups' tables and
    // only then reports success; Cancel at the question changes nothing.
    void clearsChosenGroups_data() { TestDb::AddKinds(); }
    void clearsChosenGroups()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(db, kind);
        FillLookups();
        QVERIFY(SetTableList(QStringLiteral("客户:Pub_Customer;供应商:Pub_Vender;")));
        const QString folder = db.Path(QStringLiteral("Backup"));
        QVERIFY(QDir().mkpath(folder));
        gRun().DftPathBackup = folder;

        dlgDBClear dlg;
        QVERIFY(dlg.Init(gDbAdo));
        QCOMPARE(dlg.lstTable->count(), 2);
        dlg.cmdOK_Click();
        QCOMPARE(db.msg.LastText(), QStringLiteral("请先选择要清除的数据！"));
        dlg.lstTable->item(0)->setSelected(true);

        db.msg.Answer(MsgService::Cancel);
        dlg.cmdOK_Click();
        QCOMPARE(Count(QStringLiteral("Pub_Customer")), 2);
        QVERIFY(QDir(folder).entryList(QDir::Files).isEmpty());

        db.msg.Answer(MsgService::OK);
        dlg.cmdOK_Click();
        QCOMPARE(db.msg.LastText(), QStringLiteral("清除数据成功！"));
        QCOMPARE(Count(QStringLiteral("Pub_Customer")), 0);
        QCOMPARE(Count(QStringLiteral("Pub_Vender")), 2);
        QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 1);
    }

    // The shipped groups name tables of the account set only; clearing one of them (after
    // its backup) empties exactly its tables and leaves the other groups' rows.
    void shippedGroups_data() { TestDb::AddKinds(); }
    void shippedGroups()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(db, kind);
        const QString folder = db.Path(QStringLiteral("Backup"));
        QVERIFY(QDir().mkpath(folder));
        gRun().DftPathBackup = folder;
        dlgDBClear dlg;
        QVERIFY(dlg.Init(gDbAdo));
        QStringList captions;
        for (int i = 0; i < dlg.lstTable->count(); ++i)
            captions << dlg.lstTable->item(i)->text();
        QCOMPARE(captions, (QStringList{"业务单据", "前台单据", "库存数据", "会员充值", "操作日志"}));
        // However small the window was left, every group is in sight: none is chosen unseen.
        dlg.resize(dlg.width(), 1);
        dlg.show();
        for (int i = 0; i < dlg.lstTable->count(); ++i)
            QVERIFY2(dlg.lstTable->viewport()->rect().contains(dlg.lstTable->visualItemRect(dlg.lstTable->item(i))),
                     qPrintable(captions.at(i)));
        dlg.hide();
        QStringList all;
        for (const ClearGroup &g : dlg.mGroups)
            all += ClearGroupTables(g.Func);
        QCOMPARE(CheckClearTables(*gDbAdo, all), QString());
        QVERIFY(!all.contains(QStringLiteral("Member"), Qt::CaseInsensitive));
        for (const QString &t : all) {
            const QString sql = t == QLatin1String("Sys_Log") ? QStringLiteral("Insert Into Sys_Log (BillCode) Values ('x')")
                                                              : QStringLiteral("Insert Into %1 (ID) Values (1)").arg(t);
            QVERIFY2(gDbAdo->ExecuteSql(sql), qPrintable(t));
        }

        const int members = captions.indexOf(QStringLiteral("会员充值"));
        const QStringList cleared = ClearGroupTables(dlg.mGroups.at(members).Func);
        QCOMPARE(cleared, QStringList{"Mem_Pay"});
        dlg.lstTable->item(members)->setSelected(true);
        db.msg.Answer(MsgService::OK);
        dlg.cmdOK_Click();
        QCOMPARE(db.msg.LastText(), QStringLiteral("清除数据成功！"));
        QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 1);
        for (const QString &t : all)
            QVERIFY2(Count(t) == (cleared.contains(t) ? 0 : 1) || (t == QLatin1String("Sys_Log") && Count(t) >= 1), qPrintable(t));
    }

    // Guest bills are not emptied while a place has a bill open or a reservation: the board
    // would show bills that exist nowhere. Free places let the clearing run.
    void busyPlacesKeepGuestBills_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("cleared");
        for (int kind : {int(TestDb::Local), int(TestDb::Server)}) {
            const char *k = kind == TestDb::Local ? "sqlite" : "postgres";
            QTest::addRow("%s open bill", k) << kind << 1 << false;
            QTest::addRow("%s reserved", k) << kind << 2 << false;
            QTest::addRow("%s free", k) << kind << 0 << true;
        }
    }
    void busyPlacesKeepGuestBills()
    {
        QFETCH(int, kind);
        QFETCH(int, state);
        QFETCH(bool, cleared);
        TESTDB_OPEN(db, kind);
        QVERIFY(gDbAdo->ExecuteSql(QStringLiteral("Insert Into Hotel_BKKD (ID, BillCode) Values (1, 'KD1')")));
        QVERIFY(gDbAdo->ExecuteSqlParams(
            QStringLiteral("Insert Into Hotel (ID, Code, Name, State, BillCode) Values (901, 'T901', 'T901', ?, 'KD1')"),
            {state}));
        const QString why = ClearTables(*gDbAdo, {QStringLiteral("Hotel_XFMX"), QStringLiteral("Hotel_BKKD")});
        QCOMPARE(why.isEmpty(), cleared);
        QCOMPARE(Count(QStringLiteral("Hotel_BKKD")), cleared ? 0 : 1);
        if (!cleared)
            QVERIFY2(why.contains(QStringLiteral("未清除任何数据")) && why.contains(QStringLiteral("台位")), qPrintable(why));
    }

    // A table that fails or is not in the account set leaves every table as it was and says
    // so; success is never reported then.
    void failureChangesNothing_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("tableList");
        QTest::addColumn<bool>("refuse");
        for (int kind : {int(TestDb::Local), int(TestDb::Server)}) {
            const char *k = kind == TestDb::Local ? "sqlite" : "postgres";
            QTest::addRow("%s unknown table", k) << kind << "全部:Pub_Customer|No_Such_Table|Pub_Vender;" << false;
            QTest::addRow("%s bad name", k) << kind << "全部:Pub_Customer|Pub_Vender;Drop Table X;" << false;
            QTest::addRow("%s delete fails", k) << kind << "全部:Pub_Customer|Pub_Vender;" << true;
        }
    }
    void failureChangesNothing()
    {
        QFETCH(int, kind);
        QFETCH(QString, tableList);
        QFETCH(bool, refuse);
        TESTDB_OPEN(db, kind);
        FillLookups();
        if (refuse)
            QVERIFY(RefuseWrites(*gDbAdo, QStringLiteral("Pub_Vender"), QStringLiteral("DELETE"),
                                 QStringLiteral("OLD.ID = 2")));
        QVERIFY(SetTableList(tableList));
        const QString folder = db.Path(QStringLiteral("Backup"));
        QVERIFY(QDir().mkpath(folder));
        gRun().DftPathBackup = folder;

        dlgDBClear dlg;
        QVERIFY(dlg.Init(gDbAdo));
        for (int i = 0; i < dlg.lstTable->count(); ++i)
            dlg.lstTable->item(i)->setSelected(true);
        db.msg.SetDefaultAnswer(MsgService::OK);
        dlg.cmdOK_Click();
        QVERIFY(!db.msg.Saw(QStringLiteral("清除数据成功！")));
        QVERIFY2(db.msg.LastText().contains(QStringLiteral("未清除任何数据")), qPrintable(db.msg.LastText()));
        QCOMPARE(Count(QStringLiteral("Pub_Customer")), 2);
        QCOMPARE(Count(QStringLiteral("Pub_Vender")), 2);
    }
};

QTEST_MAIN(TestClearData)
#include "tst_cleardata.moc"
