// Row copies between recordsets (as they are, typed, renumbered), the progress they show,
// rows the target refuses, and the group view of a table.

#include "BackupTestUtil.h"
#include "DbAccessTestUtil.h"
#include "FieldConv.h"
#include "MainWindowService.h"
#include "RunState.h"
#include "TestDb.h"
#include "TestMain.h"
#include "mdlRsCopy.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

namespace tst_rscopy
{
// Checks the field and truth-value helpers, three ways of copying rows between recordsets, and the
// view that joins a table to its groups. The copy tests open a database of the wanted kind, let
// makeTables build and fill T_Src and T_Dst, run a copy on two open recordsets and then read T_Dst
// back through a fresh one. RecordingProgress stands in as the main window while it lives, so the
// progress calls of a copy land in its log in call order. A copy returns the number of refused
// rows and leaves its source at the end, which is why both recordsets are opened again before the
// next copy.
class RecordingProgress : public MainWindowService
{
public:
    // Registers itself for the whole process, so one instance at a time; the destructor installs
    // null and does not restore an earlier window.
    RecordingProgress() { InstallMainWindow(this); }
    ~RecordingProgress() override { InstallMainWindow(nullptr); }
    void SetProgressOn(const QString &s) override { log << QStringLiteral("on ") + s; }
    // Values are kept as text beside the on and off marks, so a single list comparison checks both
    // the numbers and their order.
    void SetProgressValue(int v) override { log << QString::number(v); }
    void SetProgressOff(const QString &) override { log << QStringLiteral("off"); }
    QStringList log;
};

// Source T_Src (with a column the target lacks) and target T_Dst on either engine.
void makeTables(DbAdo &db, int kind)
{
    const bool local = kind == TestDb::Local;
    // T_Src is written by hand in each engine's own types, while T_Dst below goes through the
    // schema mapping.
    const QString cols = local ? QStringLiteral("ID INTEGER PRIMARY KEY, N DOUBLE, D DATETIME, B BOOL, S TEXT")
                               : QStringLiteral("ID integer primary key, N double precision, D timestamp(0), B boolean, S text");
    QVERIFY2(db.ExecuteSql(QStringLiteral("Create Table T_Src (") + cols + QStringLiteral(", Extra TEXT)")), qPrintable(db.LastError()));
    // The target numbers rows added without an ID, as the schema's COUNTER tables do.
    const QStringList dst = DbSchema::MapStatement(
        QStringLiteral("CREATE TABLE T_Dst (ID COUNTER, N DOUBLE, D DATETIME, B BOOL, S TEXT(50))"),
        local ? SqlDialect::Sqlite : SqlDialect::Postgres);
    // An empty mapping would skip the loop and leave T_Dst missing without any failure here.
    QVERIFY(!dst.isEmpty());
    for (const QString &sql : dst) {
        QSqlQuery q(db.Database());
        QVERIFY2(q.exec(sql), qPrintable(q.lastError().text()));
    }
    const QString ins = QStringLiteral("Insert Into T_Src (ID, N, D, B, S, Extra) Values (?, ?, ?, ?, ?, 'e')");
    // An invalid QVariant is bound as SQL NULL.
    const QVariant null;
    // The three rows differ on purpose: row 1 has no N, D or B, row 2 has all three but an empty
    // S, and row 3 has a whole number in N, no date and a stored false.
    QVERIFY(db.ExecuteSqlParams(ins, {1, null, null, null, "x"}));
    QVERIFY(db.ExecuteSqlParams(ins, {2, 2.5, QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)), true, ""}));
    QVERIFY(db.ExecuteSqlParams(ins, {3, 7, null, false, "z"}));
}

// Qt Test runs each private slot as a test, once for each row of its _data slot where there is
// one. The class is declared in a .cpp file, so the moc output has to be included at the end.
class TestRsCopy : public QObject
{
    Q_OBJECT
private slots:
    void init() { ResetRunState(); }

    void fieldKindsAndTruthValues()
    {
        // GetFieldKind sorts type codes into kinds 1, 2 and 3, with 0 for the other codes tried
        // here, the code 0 among them.
        for (int t : {2, 3, 4, 5, 6, 14, 16, 17, 18, 19, 20, 21, 131})
            QCOMPARE(GetFieldKind(t), 1);
        for (int t : {7, 133, 134, 135})
            QCOMPARE(GetFieldKind(t), 2);
        QCOMPARE(GetFieldKind(11), 3);
        for (int t : {0, 8, 72, 129, 130, 200, 202, 203, 205})
            QCOMPARE(GetFieldKind(t), 0);

        // The words true and false are read as such, true in either letter case. Other text counts
        // by its number, where anything but zero is true, so -1 and 2.5 are true; text that is no
        // number, or a null string, is false.
        QVERIFY(!StrToBool(QString()));
        QVERIFY(StrToBool("True"));
        QVERIFY(StrToBool("true"));
        QVERIFY(!StrToBool("False"));
        QVERIFY(StrToBool("-1"));
        QVERIFY(StrToBool("2.5"));
        QVERIFY(!StrToBool("0"));
        QVERIFY(!StrToBool("abc"));
    }

    void copiesAsTheyAreAndShowProgress_data() { TestDb::AddKinds(); }
    void copiesAsTheyAreAndShowProgress()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        makeTables(db, kind);
        RecordingProgress progress;

        RecordsetPtr src = db.OpenRecordset("Select * From T_Src Order By ID");
        RecordsetPtr dst = db.OpenRecordset("Select * From T_Dst");
        QVERIFY(src && dst);
        QCOMPARE(CopyRsRows(*src, *dst), 0);
        QVERIFY(src->Eof());
        // The values are rounded percentages of the rows done: 1 of 3 gives 33, 2 of 3 gives 67
        // (cutting off would give 66), 3 of 3 gives 100.
        QCOMPARE(progress.log, QStringList({"on 开始复制数据", "33", "67", "100", "off"}));

        RecordsetPtr rs = db.OpenRecordset("Select * From T_Dst Order By ID");
        QCOMPARE(rs->RecordCount(), 3);
        QCOMPARE(rs->Value("ID").toInt(), 1);
        // A null stays null in the plain copy and does not turn into 0.
        QVERIFY(rs->Value("N").isNull());
        rs->MoveNext();
        QCOMPARE(rs->Value("N").toDouble(), 2.5);
        QCOMPARE(rs->Value("D").toDateTime(), QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)));

        // Leaving out ID (in any letter case: the server names fields in lower case) lets
        // the target number the rows; a refused row is skipped and counted.
        QVERIFY(db.ExecuteSql("Delete From T_Dst Where ID<>2"));
        src = db.OpenRecordset("Select * From T_Src Order By ID");
        dst = db.OpenRecordset("Select * From T_Dst");
        QCOMPARE(CopyRsRows(*src, *dst, "id"), 0);
        // The row with ID 2 was kept and three were added, 1 + 3 = 4. The 0 refused above also
        // means that no number the target gave out clashed with the kept 2.
        QCOMPARE(db.OpenRecordset("Select * From T_Dst")->RecordCount(), 4);

        QVERIFY(db.ExecuteSql("Delete From T_Dst Where ID<>2"));
        src = db.OpenRecordset("Select * From T_Src Order By ID");
        dst = db.OpenRecordset("Select * From T_Dst");
        // With no field left out the IDs are copied too, so source row 2 meets the kept ID 2 and
        // is refused, while rows 1 and 3 still go in: one refused, three rows in the end.
        QCOMPARE(CopyRsRows(*src, *dst, QString()), 1);
        rs = db.OpenRecordset("Select ID From T_Dst Order By ID");
        QCOMPARE(rs->RecordCount(), 3);

        // An empty source shows and hides the bar and adds nothing.
        progress.log.clear();
        // The condition 1=0 yields the columns without rows, so the total is zero and no
        // percentage may be logged.
        src = db.OpenRecordset("Select * From T_Src Where 1=0");
        dst = db.OpenRecordset("Select * From T_Dst");
        QCOMPARE(CopyRsRows(*src, *dst), 0);
        QCOMPARE(progress.log, QStringList({"on 开始复制数据", "off"}));
        QCOMPARE(db.OpenRecordset("Select * From T_Dst")->RecordCount(), 3);
    }

    void typedCopies_data() { TestDb::AddKinds(); }
    void typedCopies()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        makeTables(db, kind);

        RecordsetPtr src = db.OpenRecordset("Select * From T_Src Order By ID");
        RecordsetPtr dst = db.OpenRecordset("Select * From T_Dst");
        // The counter is passed by reference: it goes in as the first ID to use and comes out as
        // the next free one. Three rows take 40, 41 and 42, leaving 43.
        int next = 40;
        QCOMPARE(CopyRsRowsNewID(*src, *dst, next), 0);
        QCOMPARE(next, 43);

        RecordsetPtr rs = db.OpenRecordset("Select * From T_Dst Order By ID");
        QCOMPARE(rs->RecordCount(), 3);
        QCOMPARE(rs->Value("ID").toInt(), 40);
        // Null numbers and dates stay null in a typed copy; only the truth value below is given a
        // definite false.
        QVERIFY(rs->Value("N").isNull());
        QVERIFY(rs->Value("D").isNull());
        QCOMPARE(rs->Value("B").toBool(), false);  // empty text: false
        QCOMPARE(rs->Value("S").toString(), QStringLiteral("x"));
        rs->MoveNext();
        QCOMPARE(rs->Value("ID").toInt(), 41);
        QCOMPARE(rs->Value("N").toDouble(), 2.5);
        QCOMPARE(rs->Value("D").toDateTime(), QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)));
        QCOMPARE(rs->Value("B").toBool(), true);
        rs->MoveNext();
        QCOMPARE(rs->Value("ID").toInt(), 42);
        QCOMPARE(rs->Value("N").toDouble(), 7.0);

        // CopyRsRowsByType keeps the source IDs.
        QVERIFY(db.ExecuteSql("Delete From T_Dst"));
        src = db.OpenRecordset("Select * From T_Src Order By ID");
        dst = db.OpenRecordset("Select * From T_Dst");
        QCOMPARE(CopyRsRowsByType(*src, *dst), 0);
        rs = db.OpenRecordset("Select ID, B From T_Dst Order By ID");
        QCOMPARE(rs->RecordCount(), 3);
        // The last row holds a stored false, unlike row 1, whose false comes from a null.
        rs->MoveLast();
        QCOMPARE(rs->Value("ID").toInt(), 3);
        QCOMPARE(rs->Value("B").toBool(), false);
    }

    // Values a loosely typed local file can hold in typed columns (stored by an earlier
    // release: the connection refuses them).
    void typedCopyOfValuesThatAreNotTheirType()
    {
        TESTDB_OPEN(env, TestDb::Local);
        DbAdo &db = *env.Db();
        makeTables(db, TestDb::Local);
        QVERIFY(db.ExecuteSql("Delete From T_Src"));
        const QString insert = QStringLiteral("Insert Into T_Src (ID, N, D, B, S) Values (1, 'abc', 'not a date', 'abc', 'y')");
        // The ordinary connection has to refuse this row first; that is why the next line writes
        // the same statement by another route.
        QVERIFY(!db.ExecuteSql(insert));
        QVERIFY(BackupTest::StoreAsEarlier(db.DataSource(), insert));
        RecordsetPtr src = db.OpenRecordset("Select * From T_Src");
        RecordsetPtr dst = db.OpenRecordset("Select * From T_Dst");
        // A value that cannot be converted does not make its row refused: the count stays 0 and
        // the row arrives with substitutes, 0 for the number, null for the date and false for the
        // truth value.
        QCOMPARE(CopyRsRowsByType(*src, *dst), 0);
        RecordsetPtr rs = db.OpenRecordset("Select * From T_Dst");
        QCOMPARE(rs->RecordCount(), 1);
        QCOMPARE(rs->Value("N").toDouble(), 0.0);
        QVERIFY(rs->Value("D").isNull());
        QCOMPARE(rs->Value("B").toBool(), false);
    }

    void groupView_data() { TestDb::AddKinds(); }
    void groupView()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        // Without the template's places and groups.
        QVERIFY(db.ExecuteSql("Delete From Hotel") && db.ExecuteSql("Delete From Hotel_Group"));
        QVERIFY(db.ExecuteSql("Insert Into Hotel_Group (ID, Code, Name) Values (1, 'G1', '大厅')"));
        QVERIFY(db.ExecuteSql("Insert Into Hotel (ID, GroupID, Code, Name) Values (1, 1, 'H1', '一号')"));
        // Group 9 does not exist, so this row shows what the view does with a place that has no
        // group.
        QVERIFY(db.ExecuteSql("Insert Into Hotel (ID, GroupID, Code, Name) Values (2, 9, 'H2', '二号')"));

        QVERIFY2(CreateGroupView(db, "Hotel_Group", "Hotel", "v_HotelByGroup", "GroupID"), qPrintable(db.LastError()));
        RecordsetPtr rs = db.OpenRecordset("Select * From v_HotelByGroup Order By ID");
        QVERIFY(rs);
        QCOMPARE(rs->RecordCount(), 2);
        // The group's columns come before the table's own. The name is compared in lower case
        // because the server folds unquoted names.
        QCOMPARE(rs->FieldName(0).toLower(), QStringLiteral("groupcode"));
        QCOMPARE(rs->Value("GroupName").toString(), QStringLiteral("大厅"));
        QCOMPARE(rs->Value("Code").toString(), QStringLiteral("H1"));
        rs->MoveNext();
        // The place without a group is still listed, with null group fields; a view that dropped
        // unmatched rows would have given one row above, not two.
        QVERIFY(rs->Value("GroupCode").isNull());
        QCOMPARE(rs->Value("Name").toString(), QStringLiteral("二号"));

        // An existing view or an empty name: nothing is executed.
        QVERIFY(CreateGroupView(db, "Hotel_Group", "Hotel", "v_HotelByGroup", "GroupID"));
        // Both calls return true, so a caller cannot tell from the result whether a view was made
        // just now.
        QVERIFY(CreateGroupView(db, "Hotel_Group", "Hotel", QString(), "GroupID"));
        // A failed creation leaves nothing behind; names are never pasted in unchecked.
        QVERIFY(!CreateGroupView(db, "Hotel_Group", "No_Table", "v_None", "GroupID"));
        // The false result alone would not show whether a half-made view remained, so the
        // catalogue is asked as well.
        QVERIFY(!db.ViewExists("v_None"));
        QVERIFY(!CreateGroupView(db, "Hotel_Group", "Hotel", "v_X As Select 1; --", "GroupID"));
    }
};

SPADESK_TEST_GUILESS_MAIN(TestRsCopy)
} // namespace tst_rscopy
#include "tst_rscopy.moc"
