// The shared record operations: the input form opened from a list or a command (rights,
// current row, child rows, the log), deleting records where one delete fails, and
// renumbering codes with bound values in one transaction.

#include "FlexGrid.h"
#include "FormHosts.h"
#include "MsgService.h"
#include "RefuseWrites.h"
#include "RunState.h"
#include "RunValues.h"
#include "TestDb.h"
#include "TestMain.h"
#include "WindowOpeners.h"
#include "dlgInputEx.h"
#include "mdlDoc.h"

#include <QtTest>

namespace tst_mdldoc
{
struct LogEntry
{
    QString code, operation, action;
    bool forced;
};

// A list of goods records with ID, Code and Name columns, all rows selected.
void fillList(FlexGrid &g, DbAdo &db, int rows)
{
    g.SetCols(4);
    g.SetRows(1);
    g.SetColKey(1, "ID");
    g.SetColKey(2, "Code");
    g.SetColKey(3, "Name");
    for (int i = 1; i <= rows; ++i) {
        QVERIFY(db.ExecuteSql(QString("Insert Into Pub_CJB (ID, OrderNo, Code, Name) Values (%1, %1, 'C%1', '品%1')").arg(i)));
        g.SetRows(i + 1);
        g.SetTextMatrix(i, 1, QString::number(i));
        g.SetTextMatrix(i, 2, QString("C%1").arg(i));
        g.SetTextMatrix(i, 3, QString("品%1").arg(i));
    }
    g.SetEditable(FlexGrid::edKbdMouse);
    g.SetSelectionMode(2);
    for (int i = 1; i <= rows; ++i)
        g.SetIsSelected(i, true);
}

QString one(DbAdo &db, const QString &sql)
{
    RecordsetPtr rs = db.OpenRecordset(sql);
    return rs && rs->RecordCount() > 0 ? rs->Value(0).toString() : QStringLiteral("<none>");
}

class TestMdlDoc : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        ResetRunState();
        gUserName = QStringLiteral("张三");
        log.clear();
        gFormServices().AddLogInfoEx = [this](const QString &c, const QString &o, const QString &a, bool f) {
            log.append({c, o, a, f});
        };
    }
    void openFromListAndCommand();
    void deleteKeepsFailedRows_data() { TestDb::AddKinds(); }
    void deleteKeepsFailedRows();
    void reCode_data() { TestDb::AddKinds(); }
    void reCode();

private:
    QList<LogEntry> log;
};

void TestMdlDoc::openFromListAndCommand()
{
    TESTDB_OPEN(tdb, TestDb::Local);
    DbAdo &db = *tdb.Db();
    RecordingMsgService msgs;
    int shown = 0;
    SetInputDialogRunner([&](dlgInputEx &dlg) {
        ++shown;
        if (dlg.Ctl().OperType() == 3) {
            dlg.Ctl().Items()->GetItem("Name")->SetText("改名");
        } else {
            dlg.Ctl().Items()->GetItem("Code")->SetText("N1");
            dlg.Ctl().Items()->GetItem("Name")->SetText("新品");
        }
        dlg.RunCommand("OK");
    });
    FlexGrid list;
    fillList(list, db, 2);

    RecordFormRequest edit;
    edit.operType = 3;
    edit.grid = &list;
    edit.gridType = 4;
    edit.table = "Pub_CJB";
    // No current record: nothing opens and nothing is logged.
    list.SetRow(0);
    QCOMPARE(ObjectAddEdit(edit), 0);
    list.SetRow(2);
    list.SetTextMatrix(2, 1, "x");
    QCOMPARE(ObjectAddEdit(edit), 0);
    QCOMPARE(shown, 0);
    QVERIFY(log.isEmpty());

    list.SetTextMatrix(2, 1, "2");
    QCOMPARE(ObjectAddEdit(edit), 1);
    QCOMPARE(one(db, "Select Name From Pub_CJB Where ID=2"), QStringLiteral("改名"));
    QCOMPARE(list.TextMatrix(2, 3), QStringLiteral("改名"));
    QCOMPARE(log.size(), 1);
    QCOMPARE(log[0].code, QStringLiteral("C2"));
    QCOMPARE(log[0].action, QStringLiteral("修改"));
    QVERIFY(!log[0].forced);

    // A child of a child row is refused before anything opens.
    list.SetRowOutlineLevel(2, 1);
    RecordFormRequest child = edit;
    child.operType = 2;
    child.childFlag = 1;
    QCOMPARE(ObjectAddEdit(child), 0);
    QVERIFY(msgs.LastText().startsWith(QStringLiteral("只能增加一个层次的子节点")));
    QCOMPARE(shown, 1);

    // The navigator's add command: no list, the empty record, the "增加" entry.
    RegisterFormOpeners();
    RecordInputRequest add;
    add.parentId = 0;
    add.gridType = 4;
    add.table = "Pub_CJB";
    const OpenResult r = OpenWith(gOpeners().records.AddRecord, add);
    QVERIFY(r.Ok());
    QCOMPARE(r.result, 1);
    QCOMPARE(one(db, "Select Name From Pub_CJB Where Code='N1'"), QStringLiteral("新品"));
    QCOMPARE(log.last().action, QStringLiteral("增加"));
    QCOMPARE(log.last().code, QString());
}

void TestMdlDoc::deleteKeepsFailedRows()
{
    QFETCH(int, kind);
    TESTDB_OPEN(tdb, kind);
    DbAdo &db = *tdb.Db();
    FlexGrid list;
    fillList(list, db, 3);
    QVERIFY2(RefuseWrites(db, "Pub_CJB", "DELETE", "OLD.ID = 2"), qPrintable(db.LastError()));
    RecordingMsgService msgs;
    msgs.Answer(MsgService::Yes);
    QCOMPARE(ObjectDel(4, list, "Pub_CJB", false, {}, QString()), 2);
    QCOMPARE(list.Rows(), 2);
    QCOMPARE(list.TextMatrix(1, 2), QStringLiteral("C2"));
    QCOMPARE(one(db, "Select Count(*) From Pub_CJB Where Code In ('C1','C2','C3')").toInt(), 1);
    QCOMPARE(one(db, "Select Code From Pub_CJB Where Code In ('C1','C2','C3')"), QStringLiteral("C2"));
    // Only what really happened is logged, always, with its action word.
    QCOMPARE(log.size(), 2);
    for (const LogEntry &e : std::as_const(log)) {
        QVERIFY(e.forced);
        QCOMPARE(e.operation, QStringLiteral("删除"));
        QVERIFY(e.action == QStringLiteral("删除C1品1") || e.action == QStringLiteral("删除C3品3"));
    }
    QVERIFY(msgs.LastText().startsWith(QStringLiteral("下列记录没有删除：")));

    // Declined: nothing deleted or logged.
    log.clear();
    list.SetIsSelected(1, true);
    msgs.Answer(MsgService::No);
    QCOMPARE(ObjectDel(4, list, "Pub_CJB", false, {}, QString()), -1);
    QCOMPARE(list.Rows(), 2);
    QVERIFY(log.isEmpty());
}

void TestMdlDoc::reCode()
{
    QFETCH(int, kind);
    TESTDB_OPEN(tdb, kind);
    DbAdo &db = *tdb.Db();
    FlexGrid list;
    fillList(list, db, 3);
    ReCodeOptions o;
    o.prefix = "A'";
    o.width = 3;
    o.useStart = true;
    o.startNo = 99.6;
    QString error;
    QCOMPARE(ObjectReCode(list, "Pub_CJB", o, &error), 3);
    QCOMPARE(list.TextMatrix(1, 2), QStringLiteral("A'100"));
    QCOMPARE(list.TextMatrix(3, 2), QStringLiteral("A'102"));
    QCOMPARE(one(db, "Select Code From Pub_CJB Where ID=3"), QStringLiteral("A'102"));

    // One refused statement leaves every code as it was, in the table and the list.
    QVERIFY2(RefuseWrites(db, "Pub_CJB", "UPDATE", "NEW.ID = 3"), qPrintable(db.LastError()));
    o.prefix = "B";
    QCOMPARE(ObjectReCode(list, "Pub_CJB", o, &error), -1);
    QVERIFY(error.contains("refused"));
    QCOMPARE(one(db, "Select Code From Pub_CJB Where ID=1"), QStringLiteral("A'100"));
    QCOMPARE(list.TextMatrix(1, 2), QStringLiteral("A'100"));

    // The selected rows only, and none selected: nothing runs.
    o.range = 1;
    for (int r = 1; r < list.Rows(); ++r)
        list.SetIsSelected(r, false);
    QCOMPARE(ObjectReCode(list, "Pub_CJB", o, &error), 0);
}

SPADESK_TEST_MAIN(TestMdlDoc)
} // namespace tst_mdldoc
#include "tst_mdldoc.moc"
