#include "FlexGrid.h"
#include "MainWindowService.h"
#include "MsgService.h"
#include "RefuseWrites.h"
#include "RunState.h"
#include "SecurityGrids.h"
#include "TestDb.h"
#include "TestMain.h"
#include "TillRace.h"
#include "dlgImpData.h"
#include "mdlDbConn.h"
#include "mdlGrid.h"
#include "mdlMemPayImp.h"

#include <QComboBox>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

namespace tst_mempayimp
{
bool Exec(const QString &sql) { return gDbAdo->ExecuteSql(sql); }

QStringList Payments()
{
    QStringList out;
    RecordsetPtr rs = gDbAdo->OpenRecordset(QStringLiteral("Select ID, ObjID, PayDate, JFValue From Mem_Pay Order By ID"));
    for (; rs && !rs->Eof(); rs->MoveNext())
        out << QStringLiteral("%1:%2:%3:%4")
                   .arg(rs->Value(0).toInt())
                   .arg(rs->Value(1).toInt())
                   .arg(rs->Value(2).toDateTime().toString(QStringLiteral("yyyy-MM-dd")))
                   .arg(rs->Value(3).toDouble());
    return out;
}

double TotalJE(int member)
{
    RecordsetPtr rs = gDbAdo->OpenRecordset(QStringLiteral("Select TotalJE From Member Where ID=%1").arg(member));
    return rs && !rs->Eof() ? rs->Value(0).toDouble() : -1;
}

MemPayImport Request()
{
    MemPayImport r;
    r.table = QStringLiteral("Mem_Pay");
    r.tableGroup = QStringLiteral("Member");
    r.parentId = 2;  // the member whose page the import started from
    r.keys = QStringList{QStringLiteral("ObjCode"), QStringLiteral("PayDate"), QStringLiteral("JFValue")};
    r.rows = {{"M01", "2012-01-05", "10"}, {"M01", "2012-01-06", "20"}, {"M02", "2012-02-01", "5"},
              {"X99", "2012-01-01", "7"},  {"M01", "2012-13-45", "9"},  {"M01", "2012-01-07", "abc"},
              {"", "2012-01-08", "4"}};
    r.rowNumbers = {2, 3, 4, 5, 6, 7, 8};
    return r;
}

void AddMembers()
{
    QVERIFY(Exec(QStringLiteral("Insert Into Member (ID, Code, Name) Values (1, 'M01', 'A')")));
    QVERIFY(Exec(QStringLiteral("Insert Into Member (ID, Code, Name) Values (2, 'M02', 'B')")));
}

class TestMemPayImp : public QObject
{
    Q_OBJECT
private slots:
    void init() { ResetRunState(); }

    // Sound rows are booked to the member their code names, numbered on; a code that names
    // no member, an impossible date or a number that is no number refuses the row (listed
    // with its number) instead of booking it to the selected member or to today. The
    // members' totals follow.
    void booksSoundRowsRefusesOthers_data() { TestDb::AddKinds(); }
    void booksSoundRowsRefusesOthers()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(db, kind);
        AddMembers();
        const MemPayResult r = ImportMemberPayments(*gDbAdo, Request());
        QCOMPARE(r.error, QString());
        QCOMPARE(r.imported, 3);
        QCOMPARE(Payments(), (QStringList{"1:1:2012-01-05:10", "2:1:2012-01-06:20", "3:2:2012-02-01:5"}));
        QCOMPARE(r.refused.size(), 4);
        QVERIFY(r.refused.at(0).startsWith(QStringLiteral("第5行")) && r.refused.at(0).contains(QStringLiteral("X99")));
        QVERIFY(r.refused.at(1).startsWith(QStringLiteral("第6行")));
        QVERIFY(r.refused.at(2).startsWith(QStringLiteral("第7行")) && r.refused.at(2).contains(QStringLiteral("JFValue")));
        QVERIFY(r.refused.at(3).startsWith(QStringLiteral("第8行")));
        QCOMPARE(TotalJE(1), 30.0);
        QCOMPARE(TotalJE(2), 5.0);
        const QString text = MemPayResultText(r);
        QVERIFY(text.startsWith(QStringLiteral("已成功导入3记录！")) && text.contains(QStringLiteral("第5行")));
    }

    // A payment time a file gives with fractions of a second is not booked as another time:
    // its row is refused, named with the time it gives; a whole second is booked as given.
    void fileTimesWithFractionsRefused_data() { TestDb::AddKinds(); }
    void fileTimesWithFractionsRefused()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(db, kind);
        AddMembers();
        MemPayImport r = Request();
        r.rows = {{"M01", "2026-12-15 10:11:12.345", "10"}, {"M02", "2026-12-15 23:59:59", "5"}};
        r.rowNumbers = {2, 3};
        const MemPayResult result = ImportMemberPayments(*gDbAdo, r);
        QCOMPARE(result.error, QString());
        QCOMPARE(result.imported, 1);
        QCOMPARE(result.refused.size(), 1);
        QVERIFY2(result.refused.at(0).startsWith(QStringLiteral("第2行")) && result.refused.at(0).contains(QStringLiteral("2026-12-15 10:11:12.345")),
                 qPrintable(result.refused.at(0)));
        RecordsetPtr rs = gDbAdo->OpenRecordset(QStringLiteral("Select PayDate From Mem_Pay Order By ID"));
        QVERIFY(rs);
        QList<QDateTime> stored;
        for (; !rs->Eof(); rs->MoveNext())
            stored << rs->Value(0).toDateTime();
        QCOMPARE(stored, (QList<QDateTime>{QDateTime(QDate(2026, 12, 15), QTime(23, 59, 59))}));
    }

    // A row the database refuses undoes the whole import, totals included.
    void failureWritesNothing_data() { TestDb::AddKinds(); }
    void failureWritesNothing()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(db, kind);
        AddMembers();
        QVERIFY(RefuseWrites(*gDbAdo, QStringLiteral("Mem_Pay"), QStringLiteral("INSERT"), QStringLiteral("NEW.ID = 3")));
        const MemPayResult r = ImportMemberPayments(*gDbAdo, Request());
        QVERIFY(!r.error.isEmpty());
        QCOMPARE(r.imported, 0);
        QVERIFY(Payments().isEmpty());
        QCOMPARE(TotalJE(1), 0.0);
    }

    // The preview grid gives its data rows (all, or the selected ones in their order) under
    // the matched keys; the header and matching rows never count as data.
    void rowsFromGrid()
    {
        FlexGrid grid;
        grid.SetRows(6);
        grid.SetCols(3);
        grid.SetFixedRows(1);
        grid.SetFixedCols(1);
        grid.SetColKey(1, QStringLiteral("ObjCode"));
        grid.SetColKey(2, QStringLiteral("JFValue"));
        for (int r = 0; r < 6; ++r) {
            grid.SetTextMatrix(r, 1, QStringLiteral("c%1").arg(r));
            grid.SetTextMatrix(r, 2, QString::number(r));
        }
        MemPayImport all = MemPayRowsFromGrid(grid, false);
        QCOMPARE(all.keys, (QStringList{"ObjCode", "JFValue"}));
        QCOMPARE(all.rows.size(), 4);
        QCOMPARE(all.rows.first(), (QStringList{"c2", "2"}));
        QCOMPARE(all.rowNumbers, (QList<int>{1, 2, 3, 4}));
        grid.SetIsSelected(5, true);
        grid.SetIsSelected(1, true);
        grid.SetIsSelected(3, true);
        const MemPayImport chosen = MemPayRowsFromGrid(grid, true);
        QCOMPARE(chosen.rowNumbers.size(), 2);
        QVERIFY(!chosen.rowNumbers.contains(0));
    }

    // Without a member-code column every row belongs to the selected member.
    void noCodeColumnUsesSelectedMember_data() { TestDb::AddKinds(); }
    void noCodeColumnUsesSelectedMember()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(db, kind);
        AddMembers();
        MemPayImport req = Request();
        req.keys[0] = QStringLiteral("Remark");
        req.rows = {{"a", "2012-01-05", "10"}};
        const MemPayResult r = ImportMemberPayments(*gDbAdo, req);
        QCOMPARE(r.imported, 1);
        QCOMPARE(Payments(), QStringList{"1:2:2012-01-05:10"});
        req.parentId = 0;
        QVERIFY(!ImportMemberPayments(*gDbAdo, req).error.isEmpty());
    }

    // A code the table holds is asked about before anything is written (never while the
    // import's transaction waits for the answer); No leaves that row out, named.
    void askBeforeWriting_data() { TestDb::AddKinds(); }
    void askBeforeWriting()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(db, kind);
        AddMembers();
        QVERIFY(Exec(QStringLiteral("Insert Into JXC_IOCK (ID, Code) Values (1, 'B1')")));
        struct DepthMsg : RecordingMsgService
        {
            QList<int> depths;
            int Show(const QString &text, int buttons, int icon, const QString &title) override
            {
                depths << gDbAdo->TransDepth();
                return RecordingMsgService::Show(text, buttons, icon, title);
            }
        } msg;
        msg.Answer(MsgService::No);
        MemPayImport req;
        req.table = QStringLiteral("JXC_IOCK");
        req.tableGroup = QStringLiteral("Member");
        req.keys = QStringList{QStringLiteral("ObjCode"), QStringLiteral("Code"), QStringLiteral("TotalPrice")};
        req.rows = {{"M01", "B1", "5"}, {"M01", "B2", "6"}};
        req.askCode = true;
        const MemPayResult r = ImportMemberPayments(*gDbAdo, req);
        QCOMPARE(r.imported, 1);
        QCOMPARE(msg.calls.size(), 1);
        QCOMPARE(msg.LastText(), QStringLiteral("已经存在记录B1是否继续导入！"));
        QCOMPARE(msg.depths, QList<int>{0});
        QCOMPARE(r.refused, QStringList{QStringLiteral("第1行：已经存在记录B1，选择了不导入")});
        RecordsetPtr rs = gDbAdo->OpenRecordset(
            QStringLiteral("Select Code, CustomerCode, OrderType From JXC_IOCK Where ID=2"));
        QVERIFY(rs && !rs->Eof());
        QCOMPARE(rs->Value(0).toString(), QStringLiteral("B2"));
        QCOMPARE(rs->Value(1).toString(), QStringLiteral("M01"));
        QCOMPARE(rs->Value(2).toInt(), 46);
    }

    // Two workstations import payments at once: pressed together, and with the first held
    // inside its transaction once it wrote. Both keep every row under numbers of their own,
    // and each member's balance is what all its payments add up to.
    void twoWorkstations_data() { AddRaceRows(); }
    void twoWorkstations()
    {
        QFETCH(int, kind);
        QFETCH(bool, held);
        TESTDB_OPEN(db, kind);
        AddMembers();
        MemPayImport reqs[2] = {Request(), Request()};
        reqs[0].rows = {{"M01", "2012-01-05", "10"}, {"M02", "2012-01-06", "20"}};
        reqs[1].rows = {{"M01", "2012-02-05", "30"}, {"M02", "2012-02-06", "40"}, {"M01", "2012-02-07", "50"}};
        MemPayResult results[2];
        QVERIFY(RaceOrHold(
            db, held,
            [&](DbAdo &c, const std::function<void()> &hold) {
                // Held once it wrote, before its transaction ends.
                c.BeginTrans();
                results[0] = ImportMemberPayments(c, reqs[0]);
                hold();
                c.CommitTrans();
            },
            [&](DbAdo &c) { results[1] = ImportMemberPayments(c, reqs[1]); }));
        QCOMPARE(results[0].error, QString());
        QCOMPARE(results[1].error, QString());
        QCOMPARE(results[0].imported, 2);
        QCOMPARE(results[1].imported, 3);
        QSet<int> ids;
        for (const QString &p : Payments())
            ids << p.section(QLatin1Char(':'), 0, 0).toInt();
        QCOMPARE(ids.size(), 5);
        QCOMPARE(TotalJE(1), 90.0);
        QCOMPARE(TotalJE(2), 60.0);
    }

    // A member's payment page opens the import window for payments: a file whose first line
    // names the page's columns and the member code is matched as it stands; its rows are
    // booked to the members their codes name, the unknown code and the impossible date are
    // listed and left out, and the page is reloaded once.
    void paymentsThroughWindow_data() { TestDb::AddKinds(); }
    void paymentsThroughWindow()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        InitGridDispFromDB();
        AddMembers();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("pay.csv"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("会员编码,日期,金额,备注\nM01,2012-01-05,10,a\nM02,2012-02-01,5,b\nX99,2012-01-01,7,c\n"
                "M01,2012-13-45,9,d\nM01,2012-01-07,20,e\n");
        f.close();

        int reloads = 0;
        TableImportRequest r;
        r.memberPayments = true;
        r.parentId = 2;
        r.groupId = 2;
        r.gridType = 7102;
        r.tableGroup = QStringLiteral("Member");
        r.table = QStringLiteral("Mem_Pay");
        r.caption = QStringLiteral("充值记录");
        r.imported = [&reloads] { ++reloads; };
        dlgImpData w;
        w.Init(r);
        QVERIFY(w.cmbGroup()->isHidden());
        QVERIFY(w.LoadFile(path));
        QCOMPARE(w.Table().TextMatrix(0, 1), QStringLiteral("会员编码"));
        QVERIFY(w.Import());
        QCOMPARE(Payments(), (QStringList{"1:1:2012-01-05:10", "2:2:2012-02-01:5", "3:1:2012-01-07:20"}));
        QCOMPARE(TotalJE(1), 30.0);
        QCOMPARE(TotalJE(2), 5.0);
        QCOMPARE(reloads, 1);
        const QString text = env.msg.LastText();
        QVERIFY2(text.startsWith(QStringLiteral("已成功导入3记录！")), qPrintable(text));
        // Rows are named by their line in the file.
        QVERIFY(text.contains(QStringLiteral("第4行：会员编码【X99】")));
        QVERIFY(text.contains(QStringLiteral("第5行")) && text.contains(QStringLiteral("2012-13-45")));

        // Without a selected member a file without member codes is refused whole.
        r.parentId = 0;
        w.Init(r);
        w.Table().SetTextMatrix(0, 1, QStringLiteral("备注"));
        QVERIFY(!w.Import());
        QCOMPARE(Payments().size(), 3);
        QCOMPARE(reloads, 1);
    }

    // A member's consumption-bill page imports bills through the same window: each row a
    // consumption bill of the member its code names, with that member's code and name, and
    // the members' consumption recounted.
    void consumptionBillsThroughWindow_data() { TestDb::AddKinds(); }
    void consumptionBillsThroughWindow()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        InitGridDispFromDB();
        AddMembers();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("bills.csv"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("会员编码,会员名称,单据编号,单据日期,单据金额\nM01,A,X1,2012-01-05,30\nM02,B,X2,2012-01-06,12.5\n");
        f.close();
        TableImportRequest r;
        r.memberPayments = true;
        r.parentId = 2;
        r.groupId = 2;
        r.gridType = 7101;
        r.tableGroup = QStringLiteral("Member");
        r.table = QStringLiteral("JXC_IOCK");
        r.caption = QStringLiteral("消费单据");
        dlgImpData w;
        w.Init(r);
        QVERIFY(w.LoadFile(path));
        QVERIFY(w.Import());
        QVERIFY2(env.msg.LastText().startsWith(QStringLiteral("已成功导入2记录！")), qPrintable(env.msg.LastText()));
        RecordsetPtr rs = gDbAdo->OpenRecordset(QStringLiteral(
            "Select Code, ObjID, CustomerCode, Customer, InOutType, OrderCaption, OrderType, TotalPrice From JXC_IOCK "
            "Order By Code"));
        QStringList bills;
        for (; rs && !rs->Eof(); rs->MoveNext())
            bills << QStringLiteral("%1:%2:%3:%4:%5:%6:%7:%8")
                         .arg(rs->Value(0).toString())
                         .arg(rs->Value(1).toInt())
                         .arg(rs->Value(2).toString(), rs->Value(3).toString())
                         .arg(rs->Value(4).toInt())
                         .arg(rs->Value(5).toString())
                         .arg(rs->Value(6).toInt())
                         .arg(rs->Value(7).toDouble());
        QCOMPARE(bills, (QStringList{"X1:1:M01:A:-1:会员消费:46:30", "X2:2:M02:B:-1:会员消费:46:12.5"}));
        RecordsetPtr totals = gDbAdo->OpenRecordset(QStringLiteral("Select TotalXF From Member Order By ID"));
        QVERIFY(totals && !totals->Eof());
        QCOMPARE(totals->Value(0).toDouble(), 30.0);
        totals->MoveNext();
        QCOMPARE(totals->Value(0).toDouble(), 12.5);
    }
};

SPADESK_TEST_MAIN(TestMemPayImp)
} // namespace tst_mempayimp
#include "tst_mempayimp.moc"
