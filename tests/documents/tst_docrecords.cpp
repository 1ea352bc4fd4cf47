// The record operations of the module window on both engines: deleting never takes bills
// with it, renumbering writes set-based in one transaction, and a blank record appended from
// the keyboard settles its id and the list order in one transaction, also when two tills
// append at once.

#include "DocFixture.h"
#include "DocWindow.h"
#include "FormHosts.h"
#include "MsgService.h"
#include "RefuseWrites.h"
#include "RunState.h"
#include "TestDb.h"
#include "TestMain.h"
#include "mdlRights.h"
#include "TillRace.h"
#include "mdlDoc.h"

#include <QtTest>

namespace tst_docrecords
{
using namespace DocFixture;

namespace
{
// Three members M1..M3 listed in a member window.
void openMembers(DocWindow &w, DbAdo &db)
{
    QVERIFY(members());
    for (int i = 1; i <= 3; ++i)
        QVERIFY(exec(db, QStringLiteral("Insert Into Member (ID, GroupID, OrderNo, Code, Name) Values (?, 0, ?, ?, ?)"),
                     {i, i, QStringLiteral("M%1").arg(i), QStringLiteral("会员%1").arg(i)}));
    w.Init(3);
    w.SetShowNav(false);
    w.SetSqlCont(QStringLiteral("1=1"));
    w.FormLoad();
    QCOMPARE(codes(w.grdPage), QStringList({"M1", "M2", "M3"}));
}
}  // namespace

class TestDocRecords : public QObject
{
    Q_OBJECT
private slots:
    void init() { reset(); }

    // A member with a bill of any type keeps everything; a member with only plain page
    // rows goes with them, in one transaction.
    void deleteNeverTakesBills_data() { TestDb::AddKinds(); }
    void deleteNeverTakesBills()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(tdb, kind);
        DbAdo &db = *tdb.Db();
        DocWindow w;
        openMembers(w, db);
        // Member 1: a sales bill (type 41) in the table whose page lists stock bills (type 21),
        // and a payment row. Member 2: a payment row only.
        QVERIFY(exec(db, "Insert Into JXC_IOCK (ID, ObjID, Code, OrderType) Values (1, 1, 'XS001', 41)"));
        QVERIFY(exec(db, "Insert Into Mem_Pay (ID, ObjID, JF) Values (1, 1, 5)"));
        QVERIFY(exec(db, "Insert Into Mem_Pay (ID, ObjID, JF) Values (2, 2, 7)"));
        const QList<PropTab> pages = {{QStringLiteral("JXC_IOCK"), 21}, {QStringLiteral("Mem_Pay"), 0}};
        for (int r = 1; r < w.grdPage.Rows(); ++r)
            w.grdPage.SetIsSelected(r, r <= 2);
        RecordingMsgService msgs;
        msgs.Answer(MsgService::Yes);
        QCOMPARE(ObjectDel(w.GridType, w.grdPage, "Member", true, pages, QString()), 1);
        QCOMPARE(count(db, "Select Count(*) From JXC_IOCK Where Code='XS001'"), 1);
        QCOMPARE(count(db, "Select Count(*) From Member Where ID=1"), 1);
        QCOMPARE(count(db, "Select Count(*) From Mem_Pay Where ObjID=1"), 1);
        QCOMPARE(count(db, "Select Count(*) From Member Where ID=2"), 0);
        QCOMPARE(count(db, "Select Count(*) From Mem_Pay Where ObjID=2"), 0);
        QCOMPARE(codes(w.grdPage), QStringList({"M1", "M3"}));
        QVERIFY(msgs.LastText().contains(QStringLiteral("已有单据引用该记录，不能删除")));
    }

    // The codes of the list go out in one statement; a refused row leaves every code as it was.
    void reCodeIsOneStatement_data() { TestDb::AddKinds(); }
    void reCodeIsOneStatement()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(tdb, kind);
        DbAdo &db = *tdb.Db();
        DocWindow w;
        openMembers(w, db);
        ReCodeOptions o;
        o.prefix = QStringLiteral("H");
        o.width = 3;
        QString error;
        const qint64 before = db.StatementCount();
        QCOMPARE(ObjectReCode(w.grdPage, "Member", o, &error), 3);
        QCOMPARE(db.StatementCount() - before, 1);
        QCOMPARE(value(db, "Select Code From Member Where ID=3"), QStringLiteral("H003"));
        QCOMPARE(codes(w.grdPage), QStringList({"H001", "H002", "H003"}));
        QVERIFY2(RefuseWrites(db, "Member", "UPDATE", "NEW.ID = 3"), qPrintable(db.LastError()));
        o.prefix = QStringLiteral("Z");
        QCOMPARE(ObjectReCode(w.grdPage, "Member", o, &error), -1);
        QCOMPARE(value(db, "Select Code From Member Where ID=1"), QStringLiteral("H001"));
        QCOMPARE(codes(w.grdPage), QStringList({"H001", "H002", "H003"}));
    }

    // Insert appends a blank record below the current row (or at the end), with the next id
    // and the list's order written with it.
    void appendBlankRecord_data() { TestDb::AddKinds(); }
    void appendBlankRecord()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(tdb, kind);
        DbAdo &db = *tdb.Db();
        DocWindow w;
        openMembers(w, db);
        w.mCurGroupIndex = -1;
        w.grdPage.SetRow(2);  // M2
        w.grdPage_KeyDownEx(w.grdPage, 45, 0);
        QCOMPARE(w.mlngCurID, 4);
        QCOMPARE(w.grdPage.Row(), 3);
        QCOMPARE(w.grdPage.TextMatrix(3, w.grdPage.ColIndex("ID")), QStringLiteral("4"));
        QCOMPARE(value(db, "Select OrderNo From Member Where ID=4"), QStringLiteral("3"));
        QCOMPARE(value(db, "Select OrderNo From Member Where ID=3"), QStringLiteral("4"));
        QCOMPARE(value(db, "Select GroupID From Member Where ID=4"), QStringLiteral("0"));
        // Shift+Insert does nothing; Ctrl+Insert on the last row appends at the end.
        w.grdPage_KeyDownEx(w.grdPage, 45, 1);
        QCOMPARE(count(db, "Select Count(*) From Member"), 4);
        w.grdPage.SetRow(w.grdPage.Rows() - 1);
        w.grdPage_KeyDownEx(w.grdPage, 45, 2);
        QCOMPARE(w.mlngCurID, 5);
        QCOMPARE(w.grdPage.Rows() - 1, 5);
        QCOMPARE(w.grdPage.TextMatrix(5, w.grdPage.ColIndex("ID")), QStringLiteral("5"));
        // Down on the last row appends only with the setting on.
        w.grdPage_KeyDownEx(w.grdPage, 40, 0);
        QCOMPARE(count(db, "Select Count(*) From Member"), 5);

        // Without the right to add to the list no blank record is written.
        {
            setRight(1133, QStringLiteral("AXAA"));
            RecordingMsgService denied;
            QCOMPARE(w.ObjectAddDel(2), 0);
            QCOMPARE(denied.LastText(), PermDeniedText());
            QCOMPARE(count(db, "Select Count(*) From Member"), 5);
            gPermDict.clear();
        }

        // A refused order update leaves neither the record nor a list row.
        QVERIFY2(RefuseWrites(db, "Member", "UPDATE", "NEW.ID = 1"), qPrintable(db.LastError()));
        RecordingMsgService msgs;
        const int rows = w.grdPage.Rows();
        QCOMPARE(w.ObjectAddDel(2), 0);
        QCOMPARE(count(db, "Select Count(*) From Member"), 5);
        QCOMPARE(w.grdPage.Rows(), rows);
        QVERIFY(!msgs.LastText().isEmpty());
    }

    // Two tills appending at once, and one after the other, get two members.
    void twoTillsAppend_data() { TestDb::AddKinds(); }
    void twoTillsAppend()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(tdb, kind);
        DbAdo &db = *tdb.Db();
        QVERIFY(members());
        QVERIFY(exec(db, "Insert Into Member (ID, GroupID, OrderNo, Code, Name) Values (1, 0, 1, 'M1', 'x')"));
        const auto append = [](DbAdo &conn, int) {
            DocWindow w;
            w.TableName = QStringLiteral("Member");
            w.mDbAdo = &conn;
            RecordingMsgService quiet;
            return w.ObjectAddDel(2) > 0;
        };
        QCOMPARE(Race(tdb, append), 2);
        QCOMPARE(count(db, "Select Count(*) From Member"), 3);
        DbAdoPtr second = tdb.Connect();
        QVERIFY(append(*tdb.Db(), 1));
        QVERIFY(append(*second, 2));
        QCOMPARE(count(db, "Select Count(*) From Member"), 5);
        QCOMPARE(count(db, "Select Count(Distinct ID) From Member"), 5);
    }
};

SPADESK_TEST_MAIN(TestDocRecords)
} // namespace tst_docrecords
#include "tst_docrecords.moc"
