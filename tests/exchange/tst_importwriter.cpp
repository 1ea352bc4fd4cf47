// The table import on both engines: rows written with bound values into the fields the
// table has, a taken code refused for its own row only, counts of rows really saved, the
// summary on every run, merge by code and grouping by name. Number cells: tst_importcells.cpp;
// every list's own table: tst_importlists.cpp; two workstations at once: tst_importraces.cpp;
// the import window: tst_importwindow.cpp.

#include "FileDialogService.h"
#include "FlexGrid.h"
#include "ImportWriter.h"
#include "ImportWriterTest.h"
#include "MsgService.h"
#include "PasswordHash.h"
#include "TestDb.h"
#include "TestMain.h"
#include "TillRace.h"
#include "VbRuntime.h"
#include "FieldConv.h"
#include "WindowOpeners.h"
#include "clsExcel.h"
#include "dlgImpData.h"
#include "frmDocument.h"
#include "mdlImpData.h"
#include "mdlSoftParm.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPointer>
#include <QPushButton>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QSet>
#include <QSqlQuery>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

namespace tst_importwriter
{
using namespace ImportWriterTest;

class TestImportWriter : public QObject
{
    Q_OBJECT
private slots:
    // Values by the field's kind, bound: a quote or statement text in a cell is stored as
    // written; a key that names no field of the table is passed over; IDs follow the
    // largest one; ObjID and GroupID take the chosen group; a whole-number field holds the
    // number rounded half to even on both engines.
    void writesRows_data() { TestDb::AddKinds(); }
    void writesRows()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        QVERIFY(makeTables(db));
        QVERIFY(db.ExecuteSql("Insert Into T_Imp (ID, Code, Name) Values (41, 'OLD', 'old')"));
        FlexGrid g;
        fill(g, {"Code", "Name", "Qty", "BDate", "Nope); Drop Table T_Imp; --", "Num"},
             {{"A1", "O'Brien", "12", "", "x", "12.5"},
              {"A2", "x'); Delete From T_Imp; --", "", "2024-05-06", "y", ""},
              {"A3", "three", "0", "", "z", "-2.5"}});
        ImportWriteOptions o;
        o.groupId = 7;
        const ImportWriteResult r = WriteImportRows(db, "T_Imp", g, dataRows(g), o);
        QVERIFY2(r.refusal.isEmpty(), qPrintable(r.refusal));
        QCOMPARE(r.saved, 3);
        QCOMPARE(r.firstId, 42);
        QCOMPARE(count(db), 4);
        const RecordsetPtr rs = db.OpenRecordset("Select ID, ObjID, GroupID, Name, Qty, BDate, Num From T_Imp Where ID>=42 Order By ID");
        QVERIFY(rs);
        QCOMPARE(Vb::CStr(rs->Value(3)), QStringLiteral("O'Brien"));
        QCOMPARE(Vb::CLng(rs->Value(1)), 7);
        QCOMPARE(Vb::CLng(rs->Value(2)), 7);
        QCOMPARE(rs->Value(4).toDouble(), 12.0);
        QVERIFY(!rs->Value(5).isValid());  // an empty date without the default: null
        QCOMPARE(rs->Value(6).toString(), QStringLiteral("12"));  // a whole-number field: rounded half to even
        rs->MoveNext();
        QCOMPARE(Vb::CStr(rs->Value(3)), QStringLiteral("x'); Delete From T_Imp; --"));
        QVERIFY(!rs->Value(4).isValid());  // an empty number: null
        QCOMPARE(rs->Value(5).toDateTime().date(), QDate(2024, 5, 6));
        rs->MoveNext();
        QCOMPARE(rs->Value(4).toDouble(), 0.0);
        QCOMPARE(rs->Value(6).toString(), QStringLiteral("-2"));

        // With the date default an empty date is today (one that is no date: tst_importcells.cpp).
        FlexGrid d;
        fill(d, {"Code", "BDate"}, {{"D1", ""}});
        o.defaultDate = true;
        QCOMPARE(WriteImportRows(db, "T_Imp", d, dataRows(d), o).saved, 1);
        const RecordsetPtr dt = db.OpenRecordset("Select BDate From T_Imp Where Code='D1'");
        QCOMPARE(dt->Value(0).toDateTime().date(), QDate::currentDate());
    }

    // A taken code: that row goes in under "_B" (the next under "_C"); the rows around it
    // keep their own codes and names. A row the table refuses outright is left out alone
    // and the count is of rows really saved.
    void duplicateTouchesOnlyItsRow_data() { TestDb::AddKinds(); }
    void duplicateTouchesOnlyItsRow()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        QVERIFY(makeTables(db));
        QVERIFY(db.ExecuteSql("Insert Into T_Imp (ID, Code, Name) Values (1, 'K1', 'one'), (2, 'K2', 'two'), (3, 'K2_C', 'x')"));
        FlexGrid g;
        fill(g, {"Code", "Name"}, {{"K1", "first"}, {"N1", "new"}, {"K2", "second"}, {"N2", "newer"}});
        const ImportWriteResult r = WriteImportRows(db, "T_Imp", g, dataRows(g), {});
        QCOMPARE(r.saved, 3);
        QCOMPARE(r.refused, 1);  // K2 is taken and so is K2_C, its marked code
        QCOMPARE(count(db, "Code='K1_B' And Name='first_B'"), 1);
        QCOMPARE(count(db, "Code='N1' And Name='new'"), 1);
        QCOMPARE(count(db, "Code='N2' And Name='newer'"), 1);
        QCOMPARE(count(db), 6);
        QVERIFY(ImportSummary(r).startsWith(QStringLiteral("已成功导入3记录！")));
        QVERIFY(ImportSummary(r).contains(QLatin1String("1")));
    }

    // Rows go in by batches, each taken by the table while the next is made: a batch the
    // table refuses (a taken code, a number another workstation took after the batch was
    // made) goes in row by row, and the batches made meanwhile follow their numbers. Every
    // row ends up stored once, the taken code marked.
    void batchesWhileMade_data() { TestDb::AddKinds(); }
    void batchesWhileMade()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        QVERIFY(makeTables(db));
        QVERIFY(db.ExecuteSql("Insert Into T_Imp (ID, Code, Name) Values (1, 'R1500', 'taken')"));
        QList<QStringList> rows;
        for (int i = 1; i <= 2500; ++i)
            rows << QStringList{QStringLiteral("R%1").arg(i), QStringLiteral("名称%1").arg(i)};
        FlexGrid g;
        fill(g, {"Code", "Name"}, rows);
        ImportWriteOptions o;
        QList<int> reports;
        o.progress = [&](int done, int) {
            // After the first batch, while the second is made: a row takes a number the
            // second batch was given.
            if (reports.isEmpty())
                QVERIFY(db.ExecuteSql("Insert Into T_Imp (ID, Code, Name) Values (1100, 'OTHER', 'other')"));
            reports << done;
        };
        const ImportWriteResult r = WriteImportRows(db, "T_Imp", g, dataRows(g), o);
        QVERIFY2(r.refusal.isEmpty(), qPrintable(r.refusal));
        QCOMPARE(r.saved, 2500);
        QCOMPARE(r.refused, 0);
        QCOMPARE(reports.last(), 2500);
        QCOMPARE(count(db), 2502);
        QCOMPARE(count(db, "Code='R1500_B' And Name='名称1500_B'"), 1);
        QCOMPARE(count(db, "Code='R1499' And Name='名称1499'"), 1);
        QCOMPARE(count(db, "Code='R2500' And Name='名称2500'"), 1);
        QCOMPARE(count(db, "Code='OTHER' And ID=1100"), 1);
        const RecordsetPtr ids = db.OpenRecordset("Select Count(Distinct ID), Min(ID) From T_Imp Where Code Like 'R%' And ID > 1");
        QVERIFY(ids);
        QCOMPARE(Vb::CLng(ids->Value(0)), 2500);
        QCOMPARE(Vb::CLng(ids->Value(1)), 2);
        QCOMPARE(r.firstId, 2);
    }

    // Merge by code updates the first row of the code and adds nothing; a code the table
    // lacks is passed over. Grouping by name takes the group's ID, 0 for an unknown name
    // (letter case counts). Missing key columns are refused before anything is written.
    void mergeAndGroups_data() { TestDb::AddKinds(); }
    void mergeAndGroups()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        QVERIFY(makeTables(db));
        QVERIFY(db.ExecuteSql("Insert Into T_Imp (ID, Code, Name, Qty) Values (5, 'M1', 'one', 1)"));
        FlexGrid g;
        fill(g, {"Code", "Qty"}, {{"M1", "9"}, {"ZZ", "3"}});
        ImportWriteOptions o;
        o.merge = true;
        ImportWriteResult r = WriteImportRows(db, "T_Imp", g, dataRows(g), o);
        QCOMPARE(r.saved, 1);
        QCOMPARE(r.passed, 1);
        QCOMPARE(count(db), 1);
        QCOMPARE(count(db, "Code='M1' And Qty=9 And Name='one'"), 1);

        FlexGrid n;
        fill(n, {"Qty"}, {{"4"}});
        r = WriteImportRows(db, "T_Imp", n, dataRows(n), o);
        QVERIFY(r.refusal.contains(QLatin1String("Code")));
        o.merge = false;
        o.autoGroup = true;
        o.groupTable = QStringLiteral("T_ImpGroup");
        r = WriteImportRows(db, "T_Imp", n, dataRows(n), o);
        QVERIFY(r.refusal.contains(QLatin1String("GroupName")));
        QCOMPARE(count(db), 1);

        FlexGrid gr;
        fill(gr, {"Code", "GroupName"}, {{"G1", "Spa"}, {"G2", "spa"}});
        r = WriteImportRows(db, "T_Imp", gr, dataRows(gr), o);
        QCOMPARE(r.saved, 2);
        QCOMPARE(count(db, "Code='G1' And GroupID=7"), 1);
        QCOMPARE(count(db, "Code='G2' And GroupID=0"), 1);
    }

    // Answering No leaves the row out without an ID; the summary shows even when nothing
    // was saved.
    void askedRows_data() { TestDb::AddKinds(); }
    void askedRows()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        QVERIFY(makeTables(db));
        QVERIFY(db.ExecuteSql("Insert Into T_Imp (ID, Code, Name) Values (1, 'Q1', 'one')"));
        FlexGrid g;
        fill(g, {"Code"}, {{"Q1"}, {"Q2"}});
        ImportWriteOptions o;
        o.askCode = true;
        QStringList asked;
        o.ask = [&](const QString &q) { asked << q; return false; };
        const ImportWriteResult r = WriteImportRows(db, "T_Imp", g, dataRows(g), o);
        QCOMPARE(asked, QStringList{QStringLiteral("已经存在记录[Q1]是否继续导入！")});
        QCOMPARE(r.saved, 1);
        QCOMPARE(r.firstId, 2);
        QCOMPARE(count(db, "ID=2 And Code='Q2'"), 1);
    }

    // Every row left out is named by its number with the reason: one the table refuses, one
    // answered No, one with nothing to merge; the count is of rows written. A run leaving
    // out more rows than the message shows with reasons still names the rest by number.
    void leftOutRowsNamed_data() { TestDb::AddKinds(); }
    void leftOutRowsNamed()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        QVERIFY(makeTables(db));
        QVERIFY(db.ExecuteSql("Create Table T_Pos (ID int primary key, Code varchar(20), Num int Check (Num >= 0))"));
        QVERIFY(db.ExecuteSql("Insert Into T_Imp (ID, Code, Name) Values (1, 'Q1', 'one')"));
        FlexGrid g;
        fill(g, {"Code", "Num"}, {{"P1", "1"}, {"P2", "-1"}, {"P3", "3"}});
        ImportWriteResult r = WriteImportRows(db, "T_Pos", g, dataRows(g), {});
        QCOMPARE(r.saved, 2);
        QCOMPARE(r.problems.size(), 1);
        QVERIFY2(r.problems.first().startsWith(QStringLiteral("第2行：数据表不接受这一行")), qPrintable(r.problems.first()));
        QVERIFY(ImportSummary(r).startsWith(QStringLiteral("已成功导入2记录！")));
        QVERIFY(ImportSummary(r).contains(r.problems.first()));

        FlexGrid a;
        fill(a, {"Code"}, {{"Q1"}, {"Q2"}});
        ImportWriteOptions o;
        o.askCode = true;
        o.ask = [](const QString &) { return false; };
        r = WriteImportRows(db, "T_Imp", a, dataRows(a), o);
        QCOMPARE(r.problems, QStringList{QStringLiteral("第1行：已经存在记录[Q1]，选择了不导入")});
        FlexGrid m;
        fill(m, {"Code", "Qty"}, {{"Q1", "2"}, {"NONE", "3"}});
        o = {};
        o.merge = true;
        r = WriteImportRows(db, "T_Imp", m, dataRows(m), o);
        QCOMPARE(r.saved, 1);
        QCOMPARE(r.problems, QStringList{QStringLiteral("第2行：没有编码为[NONE]的记录可合并")});

        FlexGrid many;
        QList<QStringList> bad;
        for (int i = 0; i < 20; ++i)
            bad << QStringList{QStringLiteral("N%1").arg(i), QStringLiteral("x")};
        fill(many, {"Code", "Num"}, bad);
        r = WriteImportRows(db, "T_Imp", many, dataRows(many), {});
        QCOMPARE(r.saved, 0);
        const QString text = ImportSummary(r);
        QVERIFY2(text.startsWith(QStringLiteral("已成功导入0记录！")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("以下20行未导入")));
        QVERIFY2(text.contains(QStringLiteral("另有第16、17、18、19、20行未导入")), qPrintable(text));
    }
};

SPADESK_TEST_MAIN(TestImportWriter)
} // namespace tst_importwriter
#include "tst_importwriter.moc"
