// The table import on both engines: rows written with bound values into the fields the
// table has, number cells read by the rule of typed numbers (a refused one named with its row
// and column), a taken code refused for its own row only, counts of rows really saved, the
// summary on every run, merge by code and grouping by name; every list's own table takes
// its rows alike on both engines, and two workstations importing at once keep all of theirs;
// the window's import command refuses before anything is read or matched.

#include "FileDialogService.h"
#include "FlexGrid.h"
#include "ImportWriter.h"
#include "MsgService.h"
#include "PasswordHash.h"
#include "TestDb.h"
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

namespace
{
bool makeTables(DbAdo &db)
{
    return db.ExecuteSql("Create Table T_Imp (ID int primary key, ObjID int, GroupID int, Code varchar(20), "
                         "Name varchar(50), Qty float, BDate Timestamp, Note varchar(50), Num int)")
           && db.ExecuteSql("Create Unique Index ux_T_Imp_Code On T_Imp (Code)")
           && db.ExecuteSql("Create Table T_ImpGroup (ID int primary key, OrderNo int, Name varchar(50))")
           && db.ExecuteSql("Insert Into T_ImpGroup (ID, OrderNo, Name) Values (7, 1, 'Spa')");
}

// A preview grid: header row, matching row, then the rows; columns keyed as given.
void fill(FlexGrid &g, const QStringList &keys, const QList<QStringList> &rows)
{
    FillImportGrid(g, rows, {});
    for (int c = 0; c < keys.size(); ++c)
        g.SetColKey(c + 1, keys[c]);
}

QList<int> dataRows(const FlexGrid &g) { return ChooseImportRows(g, false); }

int count(DbAdo &db, const QString &where = QStringLiteral("1=1"))
{
    const RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select Count(*) From T_Imp Where ") + where);
    return rs ? Vb::CLng(rs->Value(0)) : -1;
}
}  // namespace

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
             {{"A1", "O'Brien", "12", "2012-13-45", "x", "12.5"},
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
        QVERIFY(!rs->Value(5).isValid());  // an invalid date without the default: null
        QCOMPARE(rs->Value(6).toString(), QStringLiteral("12"));  // a whole-number field: rounded half to even
        rs->MoveNext();
        QCOMPARE(Vb::CStr(rs->Value(3)), QStringLiteral("x'); Delete From T_Imp; --"));
        QVERIFY(!rs->Value(4).isValid());  // an empty number: null
        QCOMPARE(rs->Value(5).toDateTime().date(), QDate(2024, 5, 6));
        rs->MoveNext();
        QCOMPARE(rs->Value(4).toDouble(), 0.0);
        QCOMPARE(rs->Value(6).toString(), QStringLiteral("-2"));

        // With the date default an empty or invalid date is today.
        FlexGrid d;
        fill(d, {"Code", "BDate"}, {{"D1", ""}});
        o.defaultDate = true;
        QCOMPARE(WriteImportRows(db, "T_Imp", d, dataRows(d), o).saved, 1);
        const RecordsetPtr dt = db.OpenRecordset("Select BDate From T_Imp Where Code='D1'");
        QCOMPARE(dt->Value(0).toDateTime().date(), QDate::currentDate());
    }

    // A number cell reads by the rule of typed numbers: grouped and full-width digits read
    // right; a text that is no number in range keeps its row out, and the summary names the
    // row and the column, instead of storing 0 or its leading digits.
    void numberCells_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QVariant>("stored");  // invalid: the row is refused
        for (const auto &engine : {std::pair{"sqlite", int(TestDb::Local)}, std::pair{"postgres", int(TestDb::Server)}}) {
            const char *name = engine.first;
            const int kind = engine.second;
            auto row = [&](const char *what, const QString &cell, const QVariant &stored) {
                QTest::addRow("%s %s", name, what) << kind << cell << stored;
            };
            row("plain", "15.5", 15.5);
            row("grouped", "1,234.5", 1234.5);
            row("full-width", QStringLiteral("１２"), 12.0);
            row("letters", "abc", QVariant());
            row("nan", "nan", QVariant());
            row("leading digits", "12abc", QVariant());
            row("huge", "1e308", QVariant());
            row("huge negative", "-1e308", QVariant());
            row("bad groups", "1,23", QVariant());
        }
    }
    void numberCells()
    {
        QFETCH(int, kind);
        QFETCH(QString, cell);
        QFETCH(QVariant, stored);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        QVERIFY(makeTables(db));
        FlexGrid g;
        FillImportGrid(g, {{"N1", "1"}, {"N2", cell}, {"N3", "3"}}, {}, {"编码", "数量"});
        g.SetColKey(1, "Code");
        g.SetColKey(2, "Qty");
        const ImportWriteResult r = WriteImportRows(db, "T_Imp", g, dataRows(g), {});
        QVERIFY2(r.refusal.isEmpty(), qPrintable(r.refusal));
        QCOMPARE(r.saved, stored.isValid() ? 3 : 2);
        QCOMPARE(r.refused, stored.isValid() ? 0 : 1);
        QCOMPARE(count(db, "Code='N2'"), stored.isValid() ? 1 : 0);
        if (stored.isValid()) {
            const RecordsetPtr rs = db.OpenRecordset("Select Qty From T_Imp Where Code='N2'");
            QCOMPARE(rs->Value(0).toDouble(), stored.toDouble());
        } else {
            QCOMPARE(r.problems.size(), 1);
            QVERIFY2(r.problems.first().startsWith(QStringLiteral("第2行 数量：")), qPrintable(r.problems.first()));
            QVERIFY(ImportSummary(r).contains(r.problems.first()));
        }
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

    // Every list's own table (one with both a group's ID and its name): rows holding a value
    // for each field the table has go in whole, under the group their name picks or the one
    // chosen, and read back as written on either engine.
    void eachList_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("groups");
        const std::pair<const char *, const char *> lists[] = {
            {"Pub_CJB", "Pub_CJGroup"},      {"Member", "Mem_Group"},         {"Pub_Customer", "Pub_CusGroup"},
            {"Pub_Vender", "Pub_VenGroup"},  {"RS_Employee", "RS_EmpGroup"},  {"EquipMent", "Equip_Group"},
            {"HTB", "HT_Group"},             {"Hotel", "Hotel_Group"},        {"YL_JS", "YL_JSGroup"}};
        for (int kind : {int(TestDb::Local), int(TestDb::Server)})
            for (const auto &[table, groups] : lists)
                QTest::addRow("%s %s", kind == TestDb::Local ? "sqlite" : "postgres", table)
                    << kind << QString::fromLatin1(table) << QString::fromLatin1(groups);
    }
    void eachList()
    {
        QFETCH(int, kind);
        QFETCH(QString, table);
        QFETCH(QString, groups);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        QVERIFY(db.ExecuteSqlParams(QStringLiteral("Insert Into ") + groups
                                        + QStringLiteral(" (ID, ParentID, OrderNo, Code, Name) Values (901, 0, 901, 'IMPG', ?)"),
                                    {QStringLiteral("导入组")}));
        const RecordsetPtr shape = db.OpenRecordset(QStringLiteral("Select * From ") + table + QStringLiteral(" Where 1=-1"));
        QVERIFY(shape);
        // A cell for every field but those the import fills itself; numbers whole, so that an
        // integer field holds them as they are.
        QStringList keys{QStringLiteral("Code"), QStringLiteral("Name"), QStringLiteral("GroupName")};
        QList<int> kinds{0, 0, 0};
        for (int i = 0; i < shape->FieldCount(); ++i) {
            const QString f = shape->FieldName(i);
            if (!QStringList{"id", "objid", "groupid", "code", "name", "groupname"}.contains(f.toLower())) {
                keys << f;
                kinds << GetFieldKind(shape->FieldType(i));
            }
        }
        auto rowsFrom = [&](int first, const QString &group) {
            QList<QStringList> rows;
            for (int r = first; r < first + 3; ++r) {
                QStringList cells{QStringLiteral("IMP%1").arg(r), QStringLiteral("导入%1").arg(r), group};
                for (int c = 3; c < keys.size(); ++c)
                    cells << (kinds[c] == 1   ? QString::number(r * 100 + c)
                              : kinds[c] == 2 ? QStringLiteral("2026-03-%1").arg(r + 1, 2, 10, QLatin1Char('0'))
                              : kinds[c] == 3 ? QStringLiteral("1")
                                              : keys[c] + QString::number(r));
                rows << cells;
            }
            return rows;
        };
        auto readsBack = [&](const QList<QStringList> &rows, int group) {
            for (const QStringList &cells : rows) {
                const RecordsetPtr rs =
                    db.OpenRecordsetParams(QStringLiteral("Select * From ") + table + QStringLiteral(" Where Code=?"), {cells[0]});
                QVERIFY(rs && !rs->Eof());
                QCOMPARE(Vb::CStr(rs->Value(QStringLiteral("Name"))), cells[1]);
                QCOMPARE(Vb::CLng(rs->Value(QStringLiteral("GroupID"))), group);
                for (int c = 3; c < keys.size(); ++c) {
                    const QVariant v = rs->Value(keys[c]);
                    const QString got = kinds[c] == 1   ? QString::number(v.toDouble())
                                        : kinds[c] == 2 ? v.toDateTime().date().toString(Qt::ISODate)
                                        : kinds[c] == 3 ? QString::number(int(v.toBool()))
                                                        : Vb::CStr(v);
                    // A member card's PIN is stored as its hash.
                    if (table.compare(QLatin1String("Member"), Qt::CaseInsensitive) == 0
                        && keys[c].compare(QLatin1String("Pwd"), Qt::CaseInsensitive) == 0) {
                        QVERIFY2(IsPasswordHash(got) && MemberPinMatches(got, cells[c]), qPrintable(got));
                        continue;
                    }
                    QVERIFY2(got == cells[c], qPrintable(keys[c] + QStringLiteral(": ") + got + QStringLiteral(" != ") + cells[c]));
                }
            }
        };

        FlexGrid g;
        const QList<QStringList> named = rowsFrom(1, QStringLiteral("导入组"));
        fill(g, keys, named);
        ImportWriteOptions o;
        o.autoGroup = true;
        o.groupTable = groups;
        ImportWriteResult r = WriteImportRows(db, table, g, dataRows(g), o);
        QVERIFY2(r.refusal.isEmpty(), qPrintable(r.refusal));
        QVERIFY2(r.saved == 3 && r.refused == 0, qPrintable(ImportSummary(r)));
        readsBack(named, 901);

        FlexGrid c;
        const QList<QStringList> chosen = rowsFrom(4, QString());
        fill(c, keys, chosen);
        o.autoGroup = false;
        o.groupId = 901;
        r = WriteImportRows(db, table, c, dataRows(c), o);
        QVERIFY2(r.saved == 3 && r.refused == 0, qPrintable(ImportSummary(r)));
        readsBack(chosen, 901);
    }

    // Two workstations import into one table at once: pressed together, and with the first
    // held inside its transaction once it wrote a batch. Every row of both goes in under its
    // own code and a number of its own; none is refused or marked as a duplicate.
    void twoWorkstations_data() { AddRaceRows(); }
    void twoWorkstations()
    {
        QFETCH(int, kind);
        QFETCH(bool, held);
        TESTDB_OPEN(env, kind);
        QVERIFY(makeTables(*env.Db()));
        constexpr int kRows = 250;
        FlexGrid grids[2];
        for (int w = 0; w < 2; ++w) {
            QList<QStringList> rows;
            for (int i = 0; i < kRows; ++i)
                rows << QStringList{QStringLiteral("W%1-%2").arg(w).arg(i), QStringLiteral("n%1").arg(i)};
            fill(grids[w], {"Code", "Name"}, rows);
        }
        ImportWriteResult results[2];
        auto import = [&](DbAdo &c, int w, const std::function<void()> &hold) {
            ImportWriteOptions o;
            o.progress = [&](int, int) { hold(); };
            results[w] = WriteImportRows(c, "T_Imp", grids[w], dataRows(grids[w]), o);
        };
        QVERIFY(RaceOrHold(
            env, held, [&](DbAdo &c, const std::function<void()> &hold) { import(c, 0, hold); },
            [&](DbAdo &c) { import(c, 1, [] {}); }));
        for (const ImportWriteResult &r : results)
            QVERIFY2(r.refusal.isEmpty() && r.saved == kRows && r.refused == 0, qPrintable(ImportSummary(r) + r.refusal));
        QCOMPARE(count(*env.Db()), 2 * kRows);
        QSet<QString> codes;
        QSet<int> ids;
        for (const RecordsetPtr rs = env.Db()->OpenRecordset("Select ID, Code From T_Imp"); rs && !rs->Eof(); rs->MoveNext()) {
            ids << Vb::CLng(rs->Value(0));
            codes << Vb::CStr(rs->Value(1));
        }
        QCOMPARE(ids.size(), 2 * kRows);
        for (int w = 0; w < 2; ++w)
            for (int i = 0; i < kRows; ++i)
                QVERIFY(codes.contains(QStringLiteral("W%1-%2").arg(w).arg(i)));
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

    // The window's frame: the groups offered are those the operator may see (a group table
    // without group rights is listed whole); the path may be typed, blanks around it
    // ignored, and "重新载入" reads the file again on the sheet chosen; closing with the
    // preview edited asks first; the choices are kept for the next window, merging excepted.
    void importWindowFrame_data() { TestDb::AddKinds(); }
    void importWindowFrame()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        QVERIFY(makeTables(db));
        for (const auto &[id, name] : {std::pair{1, "零售"}, std::pair{3, "批发"}, std::pair{5, "散客"}})
            QVERIFY(db.ExecuteSqlParams("Insert Into Pub_CusGroup (ID, ParentID, OrderNo, Code, Name) Values (?, 0, ?, ?, ?)",
                                        {id, id, QString::number(id), QString::fromUtf8(name)}));
        gUserID = 50;
        QVERIFY(db.ExecuteSqlParams("Insert Into Sys_Permission (UserID, RoleID, PermString) Values (50, ?, '|3|5|')",
                                    {120000 + gSoftID}));
        TableImportRequest req;
        req.table = QStringLiteral("T_Imp");
        req.tableGroup = QStringLiteral("Pub_CusGroup");
        req.groupId = 5;
        {
            // Closed as the user closes it, the window goes.
            QPointer<dlgImpData> pw = new dlgImpData;
            dlgImpData &w = *pw;
            w.Init(req);
            QStringList offered;
            for (int i = 0; i < w.cmbGroup()->count(); ++i)
                offered << w.cmbGroup()->itemText(i);
            QCOMPARE(offered, (QStringList{"所有客户", "批发", "散客"}));
            QCOMPARE(w.cmbGroup()->currentText(), QStringLiteral("散客"));
            req.tableGroup = QStringLiteral("T_ImpGroup");
            req.groupId = 4;  // no such group: none chosen
            w.Init(req);
            QCOMPARE(w.cmbGroup()->count(), 1);
            QCOMPARE(w.cmbGroup()->currentIndex(), -1);

            QTemporaryDir dir;
            const QString path = dir.filePath("book.xlsx");
            auto write = [&path](const QStringList &second) {
                clsExcel book;
                QVERIFY(book.NewExcelBook(path));
                for (int r = 0; r < second.size(); ++r)
                    book.WriteToCellByColumn(second[r], 1, 1, r + 1);
                book.AddSheet(QStringLiteral("first"));
                book.WriteToCellByColumn(QStringLiteral("Code"), 1, 1, 1);
                QVERIFY(book.CloseExcel(true));
            };
            write({"编码", "S1"});
            w.headRow()->setValue(1);
            // Browsing offers the kind chosen first; a cancelled choice keeps the file read
            // and the preview as they were.
            ScriptedFileDialogService files;
            files.Answer(path);
            auto *browse = w.findChild<QPushButton *>(QStringLiteral("cmdBrow"));
            browse->click();
            QCOMPARE(files.requests.size(), 1);
            QVERIFY(files.requests.first().filter.startsWith(QStringLiteral("电子表格文件")));
            QCOMPARE(w.cmbSheet()->count(), 2);
            QCOMPARE(w.Table().Rows(), 2);
            w.findChild<QRadioButton *>(QStringLiteral("optDbType2"))->setChecked(true);
            files.AnswerCancel();
            browse->click();
            QVERIFY(files.requests.last().filter.startsWith(QStringLiteral("CSV")));
            QCOMPARE(files.requests.last().startFolder, dir.path());
            QCOMPARE(w.txtFile()->text(), path);
            QVERIFY(w.ImportAction()->isEnabled());
            QCOMPARE(w.Table().Rows(), 2);
            w.txtFile()->setText(QStringLiteral("  ") + path + QStringLiteral(" "));
            QVERIFY(w.Reload());
            QCOMPARE(w.cmbSheet()->currentText(), QStringLiteral("first"));
            emit w.cmbSheet()->activated(1);
            QCOMPARE(w.Table().Rows(), 3);
            write({"编码", "S1", "S2"});
            QVERIFY(w.Reload());
            QCOMPARE(w.cmbSheet()->currentText(), QStringLiteral("Sheet1"));
            QCOMPARE(w.Table().Rows(), 4);
            QCOMPARE(w.Table().TextMatrix(3, 1), QStringLiteral("S2"));
            QVERIFY(w.ImportAction()->isEnabled());

            w.chkCheck()->setChecked(true);
            w.chkImpCol()->setChecked(true);
            w.optSelected()->setChecked(true);
            w.headRow()->setValue(3);
            // A corrected cell not yet imported: closing asks, and No keeps the window.
            w.Table().SetTextMatrix(2, 1, QStringLiteral("S9"));
            emit w.Table().AfterEdit(2, 1);
            env.msg.Answer(MsgService::No);
            w.close();
            QCOMPARE(env.msg.LastText(), QStringLiteral("预览中修改的内容还没有导入，确定要退出吗？"));
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY(!pw.isNull());
            env.msg.Answer(MsgService::Yes);
            w.close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY(pw.isNull());
        }
        dlgImpData again;
        again.Init(req);
        QVERIFY(again.chkCheck()->isChecked());
        QVERIFY(!again.chkImpCol()->isChecked());
        QVERIFY(again.optSelected()->isChecked());
        QVERIFY(again.findChild<QRadioButton *>(QStringLiteral("optDbType2"))->isChecked());
        QCOMPARE(again.headRow()->value(), 3);
        QVERIFY(again.txtFile()->text().endsWith(QStringLiteral("book.xlsx")));
    }

    // "导入数据" of the customer list, as the user runs it: the import window opens on the
    // list's table, both sheets of the workbook are listed, and the chosen one is read past
    // its empty row and its 64th column with the header under a title line. Every customer
    // goes in; neither the title nor the header (one of its captions the list does not have)
    // is a record; the list shows the new rows.
    void customersFromWorkbook_data() { TestDb::AddKinds(); }
    void customersFromWorkbook()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("客户.xlsx"));
        {
            clsExcel book;
            QVERIFY(book.NewExcelBook(path));
            const QList<QStringList> sheet{{"2026年客户名单"},
                                           {"编号", "名称", "电话", "旧编号"},
                                           {"K01", "甲", "111", "A1"},
                                           {"K02", "乙", "222", "A2"},
                                           {},
                                           {"K03", "丙", "333"},
                                           {"K04", "丁", "444", "A4"}};
            for (int r = 0; r < sheet.size(); ++r)
                for (int c = 0; c < sheet[r].size(); ++c)
                    book.WriteToCellByColumn(sheet[r][c], 1, c + 1, r + 1);
            book.WriteToCellByColumn(QStringLiteral("备注"), 1, 70, 2);
            book.WriteToCellByColumn(QStringLiteral("r1"), 1, 70, 3);
            book.WriteToCellByColumn(QStringLiteral("r4"), 1, 70, 7);
            book.AddSheet(QStringLiteral("说明"));
            book.WriteToCellByColumn(QStringLiteral("编号"), 1, 1, 1);
            book.WriteToCellByColumn(QStringLiteral("NOTE"), 1, 1, 2);
            QVERIFY(book.CloseExcel(true));
        }
        RegisterDocumentOpeners();
        RegisterImportDataWindow();
        QPointer<frmDocument> doc = qobject_cast<frmDocument *>(gOpeners().documents.Document(2, nullptr));
        QVERIFY(doc);
        doc->Logic().SetShowNav(false);
        doc->show();
        const QWidgetList before = QApplication::topLevelWidgets();
        doc->WinCmdMsg(1076);
        QPointer<dlgImpData> w;
        for (QWidget *t : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<dlgImpData *>(t); d && !before.contains(t))
                w = d;
        QVERIFY2(w, qPrintable(env.msg.LastText()));
        QVERIFY(w->isVisible());
        w->headRow()->setValue(2);
        QVERIFY(w->LoadFile(path));
        QCOMPARE(w->cmbSheet()->count(), 2);
        QCOMPARE(w->cmbSheet()->itemText(1), QStringLiteral("Sheet1"));
        emit w->cmbSheet()->activated(1);
        FlexGrid &t = w->Table();
        QCOMPARE(t.Rows(), 2 + 4);
        QCOMPARE(t.TextMatrix(0, 1), QStringLiteral("编号"));
        QCOMPARE(t.TextMatrix(0, 70), QStringLiteral("备注"));
        QCOMPARE(t.TextMatrix(4, 0), QStringLiteral("6"));  // the sheet's row 6, after the empty one
        w->ImportAction()->trigger();
        QVERIFY2(env.msg.LastText().startsWith(QStringLiteral("已成功导入4记录！")), qPrintable(env.msg.LastText()));
        auto customers = [&db](const QString &where) {
            const RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select Count(*) From Pub_Customer Where ") + where);
            return rs ? Vb::CLng(rs->Value(0)) : -1;
        };
        QCOMPARE(customers(QStringLiteral("Code In ('K01','K02','K03','K04')")), 4);
        QCOMPARE(customers(QStringLiteral("1=1")), 4);
        QCOMPARE(customers(QStringLiteral("Code='K01' And Name='甲' And Tel='111' And Remark='r1'")), 1);
        QCOMPARE(customers(QStringLiteral("Code='K04' And Remark='r4'")), 1);
        QCOMPARE(doc->Logic().grdPage.Rows() - doc->Logic().grdPage.FixedRows(), 4);
        delete w.data();
        delete doc.data();
    }

    // A time a file gives with fractions of a second is kept to the second (cut, as a clock
    // shows it), whichever kind of file it comes in; a whole second stays as it is.
    void fileTimesKeptToTheSecond_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("source");
        for (const int kind : {int(TestDb::Local), int(TestDb::Server)})
            for (const char *source : {"csv", "xlsx", "database"})
                QTest::addRow("%s, %s", kind == TestDb::Local ? "sqlite" : "postgres", source) << kind << QString::fromLatin1(source);
    }
    void fileTimesKeptToTheSecond()
    {
        QFETCH(int, kind);
        QFETCH(QString, source);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        QVERIFY(makeTables(db));
        QVERIFY(gDbSys->ExecuteSql("Insert Into GridDisp (ID, GridType, OrderNo, [Key], Caption) Values "
                                   "(990001, 99001, 1, 'Code', '编码'), (990002, 99001, 2, 'BDate', '日期')"));
        const QList<QStringList> cells{{"F1", "2026-12-15 10:11:12.999"}, {"F2", "2026/12/15 10:11:13.5"},
                                       {"F3", "2026-12-15 10:11:14"}};
        QTemporaryDir dir;
        QString path;
        if (source == QLatin1String("csv")) {
            path = dir.filePath("times.csv");
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            for (const QStringList &r : cells)
                f.write((r.join(QLatin1Char(',')) + QStringLiteral("\r\n")).toUtf8());
        } else if (source == QLatin1String("xlsx")) {
            path = dir.filePath("times.xlsx");
            clsExcel book;
            QVERIFY(book.NewExcelBook(path));
            for (int r = 0; r < cells.size(); ++r)
                for (int c = 0; c < cells[r].size(); ++c)
                    book.WriteToCellByColumn(cells[r][c], 1, c + 1, r + 1);
            QVERIFY(book.CloseExcel(true));
        } else {
            path = dir.filePath("times.mdb");
            DbAdo file;
            QVERIFY(DbAdo::CreateLocalFile(path));
            file.SetDataSource(path);
            QVERIFY(file.OpenConnection());
            QVERIFY(file.ExecuteSql("Create Table Times (Code TEXT, BDate DATETIME)"));
            QSqlQuery q(file.Database());  // the file holds the texts as another program wrote them
            for (const QStringList &r : cells)
                QVERIFY(q.exec(QStringLiteral("Insert Into Times Values ('%1', '%2')").arg(r[0], r[1])));
            file.CloseConnection();
        }
        dlgImpData w;
        TableImportRequest req;
        req.gridType = 99001;
        req.table = QStringLiteral("T_Imp");
        req.caption = QStringLiteral("测试");
        w.Init(req);
        w.headRow()->setValue(0);
        QVERIFY(w.LoadFile(path));
        FlexGrid &t = w.Table();
        t.SetTextMatrix(1, 1, QStringLiteral("编码"));
        emit t.AfterEdit(1, 1);
        t.SetTextMatrix(1, 2, QStringLiteral("日期"));
        emit t.AfterEdit(1, 2);
        QVERIFY(w.Import());
        QVERIFY2(env.msg.LastText().startsWith(QStringLiteral("已成功导入3记录！")), qPrintable(env.msg.LastText()));
        const RecordsetPtr rs = db.OpenRecordset("Select Code, BDate From T_Imp Order By Code");
        QVERIFY(rs);
        QList<QDateTime> stored;
        for (; !rs->Eof(); rs->MoveNext())
            stored << rs->Value(1).toDateTime();
        const QDate day(2026, 12, 15);
        QCOMPARE(stored, (QList<QDateTime>{QDateTime(day, QTime(10, 11, 12)), QDateTime(day, QTime(10, 11, 13)),
                                           QDateTime(day, QTime(10, 11, 14))}));
    }

    // The window in table mode: Import is off until a file is read; nothing matched is
    // refused; a matched column's header takes the caption; the summary always shows and
    // the opener is refreshed.
    void windowTableMode_data() { TestDb::AddKinds(); }
    void windowTableMode()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        QVERIFY(makeTables(db));
        QVERIFY(gDbSys->ExecuteSql("Insert Into GridDisp (ID, GridType, OrderNo, [Key], Caption) Values "
                                   "(990001, 99001, 1, 'Code', '编码'), (990002, 99001, 2, 'Name', '名称')"));
        dlgImpData w;
        int refreshed = 0;
        TableImportRequest req;
        req.gridType = 99001;
        req.table = QStringLiteral("T_Imp");
        req.caption = QStringLiteral("测试");
        req.imported = [&] { ++refreshed; };
        w.Init(req);
        QCOMPARE(w.windowTitle(), QStringLiteral("导入记录[测试]"));
        QVERIFY(!w.ImportAction()->isEnabled());
        QTemporaryDir dir;
        const QString path = dir.filePath("rows.csv");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("C1,\"Smith, J\"\r\nC2,\"say \"\"hi\"\"\"\r\n");
        f.close();
        // A file without a header line: every line is a record.
        w.headRow()->setValue(0);
        QVERIFY(w.LoadFile(path));
        QVERIFY(w.ImportAction()->isEnabled());
        QVERIFY(!w.Import());
        QCOMPARE(env.msg.LastText(), QStringLiteral("请至少选定一列匹配，在第一行中下拉选择，再导入！      "));
        FlexGrid &t = w.Table();
        t.SetTextMatrix(1, 1, QStringLiteral("编码"));
        emit t.AfterEdit(1, 1);
        t.SetTextMatrix(1, 2, QStringLiteral("名称"));
        emit t.AfterEdit(1, 2);
        QCOMPARE(t.TextMatrix(0, 2), QStringLiteral("名称"));
        QVERIFY(w.Import());
        QCOMPARE(refreshed, 1);
        QCOMPARE(count(db, "Code='C1' And Name='Smith, J'"), 1);
        QCOMPARE(count(db, "Code='C2' And Name='say \"hi\"'"), 1);
        QVERIFY(env.msg.LastText().startsWith(QStringLiteral("已成功导入2记录！")));
        // The same rows again: both codes are taken and their rows go in marked.
        QVERIFY(w.Import());
        QVERIFY(env.msg.LastText().startsWith(QStringLiteral("已成功导入2记录！")));
        QCOMPARE(count(db, "Code='C1_B'"), 1);
        QCOMPARE(count(db, "Code='C2_C'"), 1);

        // A first line of captions chosen as the header: matched already, no record.
        QFile h(dir.filePath("named.csv"));
        QVERIFY(h.open(QIODevice::WriteOnly));
        h.write("\xEF\xBB\xBF名称,备注,编码\r\nnine,x,C9\r\n");
        h.close();
        w.headRow()->setValue(1);
        QVERIFY(w.LoadFile(h.fileName()));
        QCOMPARE(t.Rows(), 3);
        QVERIFY(w.Import());
        QCOMPARE(count(db, "Code='C9' And Name='nine'"), 1);
    }
};

QTEST_MAIN(TestImportWriter)
#include "tst_importwriter.moc"
