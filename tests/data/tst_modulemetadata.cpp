// The module windows' metadata as shipped against a new account set on both engines: every
// module row names tables, views, group columns, grid columns and navigation kinds that
// the set really has, records of the main lists show in their module's view, and a set
// made before the module lists gets what they need when it is opened.

#include "DbAdo.h"
#include "SchemaCatchUp.h"
#include "TestDb.h"
#include "TestMain.h"
#include "mdlDbConn.h"

#include <QDate>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

namespace tst_modulemetadata
{
struct Module {
    QString origin; // "SoftParm 3", "TypeList 262"
    QString table, view, group, parentKey, navIndex;
    int gridType = 0;
};

QString text(Recordset &rs, const char *field)
{
    return rs.Value(QString::fromLatin1(field)).toString().trimmed();
}

// The rows of one configuration table that configure a list window.
void readModules(QList<Module> &list, const QString &origin, const QString &sql, const char *idField,
                 const char *navField)
{
    RecordsetPtr rs = gDbSys->OpenRecordset(sql);
    for (; rs && !rs->Eof(); rs->MoveNext())
        list << Module{origin + QLatin1Char(' ') + text(*rs, idField),
                       text(*rs, "TableName"),
                       text(*rs, "ViewName"),
                       text(*rs, "TableGroup"),
                       text(*rs, "ParentKey"),
                       navField ? text(*rs, navField) : QString(),
                       rs->Value(QStringLiteral("GridType")).toInt()};
}

// The module rows of the configuration database (the product's own row opens the board),
// and the typed-list rows under which pickers open the same lists.
QList<Module> shippedModules()
{
    QList<Module> list;
    readModules(list, QStringLiteral("SoftParm"),
                QStringLiteral("Select * From SoftParm Where SoftID<>27 Order By SoftID"), "SoftID",
                "StrNavIndex");
    readModules(
        list, QStringLiteral("TypeList"),
        QStringLiteral("Select * From TypeList Where ID In (Select SoftID From SoftParm Where SoftID<>27) "
                       "Order By ID"),
        "ID", nullptr);
    return list;
}

Module moduleRow(int softId)
{
    for (const Module &m : shippedModules())
        if (m.origin == QStringLiteral("SoftParm %1").arg(softId))
            return m;
    return {};
}

bool holds(const QStringList &columns, const QString &name)
{
    return columns.contains(name, Qt::CaseInsensitive);
}

// The first page of the list as the module window asks for it (the staff list with the age
// of each person), or nothing when the engine refuses it.
RecordsetPtr firstPage(DbAdo &db, const QString &view, const QString &where = QStringLiteral("1=1  "))
{
    const QString age = view.compare(QStringLiteral("v_rs_employee"), Qt::CaseInsensitive) == 0
                            ? QStringLiteral(", DATEDIFF('yyyy',birthday,date()) as age ")
                            : QString();
    return db.OpenRecordset(QStringLiteral("Select Top 15 *") + age + QStringLiteral(" From ") + view +
                            QStringLiteral(" Where ") + where + QStringLiteral(" Order By ID desc"));
}

// What is wrong with one module row on this account set; empty when nothing is.
QStringList problemsOf(DbAdo &db, const Module &m)
{
    QStringList p;
    const auto fail = [&](const QString &what) { p << m.origin + QStringLiteral(": ") + what; };
    if (!db.TableExists(m.table))
        fail(QStringLiteral("no table ") + m.table);
    if (!db.ViewExists(m.view) && !db.TableExists(m.view))
        fail(QStringLiteral("no view ") + m.view);
    if (!db.TableExists(m.group))
        fail(QStringLiteral("no group table ") + m.group);
    if (!holds(db.TableColumns(m.table), m.parentKey))
        fail(QStringLiteral("group column '%1' not in %2").arg(m.parentKey, m.table));

    const RecordsetPtr page = firstPage(db, m.view);
    if (!page) {
        fail(QStringLiteral("the list does not load: ") + db.LastError());
        return p;
    }
    const QStringList viewColumns = page->FieldNames();
    if (!holds(viewColumns, m.parentKey))
        fail(QStringLiteral("group column '%1' not in %2").arg(m.parentKey, m.view));

    // The record list: Code and Name first, every column one of the view's.
    RecordsetPtr cols = gDbSys->OpenRecordset(
        QStringLiteral("Select * From GridDisp Where GridType=%1 Order By OrderNo").arg(m.gridType));
    QStringList keys;
    for (; cols && !cols->Eof(); cols->MoveNext())
        keys << text(*cols, "Key");
    if (keys.size() < 2 || keys.at(0) != QLatin1String("Code") || keys.at(1) != QLatin1String("Name"))
        fail(QStringLiteral("grid type %1 does not start with Code, Name: ").arg(m.gridType) +
             keys.join(QLatin1Char(',')));
    for (const QString &k : keys)
        if (!holds(viewColumns, k))
            fail(QStringLiteral("grid column '%1' not in %2").arg(k, m.view));

    // The input form the list's search box and the record commands read.
    RecordsetPtr form =
        gDbSys->OpenRecordset(QStringLiteral("Select * From DBTblList Where ID=%1").arg(m.gridType));
    if (!form || form->Eof())
        fail(QStringLiteral("no DBTblList row %1").arg(m.gridType));
    else if (text(*form, "TableName").compare(m.table, Qt::CaseInsensitive) != 0)
        fail(QStringLiteral("DBTblList %1 is of table %2").arg(m.gridType).arg(text(*form, "TableName")));

    // A navigation kind's Code is the column its values are looked up in.
    if (!m.navIndex.isEmpty()) {
        RecordsetPtr kinds = db.OpenRecordset(QStringLiteral("Select * From Pub_TypeList Where ID In (") +
                                              m.navIndex + QLatin1Char(')'));
        int n = 0;
        for (; kinds && !kinds->Eof(); kinds->MoveNext(), ++n)
            if (!holds(viewColumns, text(*kinds, "Code")))
                fail(QStringLiteral("navigation kind '%1' not a column of %2")
                         .arg(text(*kinds, "Code"), m.view));
        if (n != m.navIndex.split(QLatin1Char(',')).size())
            fail(QStringLiteral("navigation kinds %1 missing").arg(m.navIndex));
    }

    // The group tree's root: groups are added under it.
    RecordsetPtr root =
        db.OpenRecordset(QStringLiteral("Select * From ") + m.group + QStringLiteral(" Where ID=0"));
    if (!root || root->Eof() || text(*root, "Name").isEmpty())
        fail(QStringLiteral("no root row in ") + m.group);
    return p;
}

bool rawExec(DbAdo &db, const QString &sql)
{
    QSqlQuery q(db.Database());
    if (q.exec(sql))
        return true;
    qWarning("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
    return false;
}

class TestModuleMetadata : public QObject
{
    Q_OBJECT
  private slots:
    void everyModuleRowFitsANewAccountSet_data() { TestDb::AddKinds(); }
    void everyModuleRowFitsANewAccountSet()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        const QList<Module> modules = shippedModules();
        QStringList ids;
        for (const Module &m : modules)
            ids << m.origin;
        for (const char *expected :
             {"SoftParm 1", "SoftParm 2", "SoftParm 3", "SoftParm 7", "SoftParm 262", "TypeList 262"})
            QVERIFY2(ids.contains(QString::fromLatin1(expected)), expected);

        QStringList problems;
        for (const Module &m : modules)
            problems << problemsOf(*env.Db(), m);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    }

    void aRecordShowsInItsModuleList_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("softId");
        const QList<QPair<const char *, int>> modules = {
            {"member", 3}, {"customer", 2}, {"supplier", 1}, {"staff", 7}, {"technician", 262}};
        for (int kind : {0, 1})
            for (const auto &m : modules)
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(kind ? "postgres" : "sqlite", m.first)))
                    << kind << m.second;
    }
    void aRecordShowsInItsModuleList()
    {
        QFETCH(int, kind);
        QFETCH(int, softId);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        const Module m = moduleRow(softId);
        QVERIFY2(!m.table.isEmpty(), "no module row");

        QVERIFY(db.ExecuteSql(
            QStringLiteral(
                "Insert Into %1 (ID, ParentID, OrderNo, Code, Name) Values (71, 0, 1, '71', '一组')")
                .arg(m.group)));
        QVERIFY(db.ExecuteSql(
            QStringLiteral("Insert Into %1 (ID, %2, Code, Name) Values (7101, 71, 'T7101', '张三')")
                .arg(m.table, m.parentKey)));
        if (softId == 7)
            QVERIFY(
                db.ExecuteSql(QStringLiteral("Update RS_Employee Set BirthDay=#1990-05-01# Where ID=7101")));

        // The first page of the list (the set may hold records of its own), and the list of
        // the record's group.
        RecordsetPtr rs = firstPage(db, m.view, QStringLiteral("Code='T7101'"));
        QVERIFY2(rs, qPrintable(db.LastError()));
        QCOMPARE(rs->RecordCount(), 1);
        QCOMPARE(text(*rs, "Name"), QStringLiteral("张三"));
        // Whatever a record holds, the list can show (columns added by any schema file).
        for (const QString &c : db.TableColumns(m.table))
            QVERIFY2(holds(rs->FieldNames(), c), qPrintable(c));
        if (softId == 7)
            QCOMPARE(rs->Value(QStringLiteral("age")).toInt(), QDate::currentDate().year() - 1990);
        rs = firstPage(db, m.view, m.parentKey + QStringLiteral(" In (71)"));
        QVERIFY2(rs, qPrintable(db.LastError()));
        QCOMPARE(rs->RecordCount(), 1);
        QCOMPARE(text(*rs, "Code"), QStringLiteral("T7101"));
        rs = firstPage(db, m.view, m.parentKey + QStringLiteral(" In (72)"));
        QVERIFY2(rs, qPrintable(db.LastError()));
        QCOMPARE(rs->RecordCount(), 0);
    }

    // A set made before the module lists: views, a group table, a column and a root missing.
    void anOlderSetCatchesUpWhenOpened_data() { TestDb::AddKinds(); }
    void anOlderSetCatchesUpWhenOpened()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        {
            DbAdo &db = *env.Db();
            for (const char *sql :
                 {"DROP VIEW v_Member", "CREATE VIEW v_Member AS SELECT * FROM Member", "DROP VIEW v_Pub_Customer",
                  "DROP TABLE Mem_Group",
                  "ALTER TABLE Pub_Customer DROP COLUMN LinkMan", "DELETE FROM Pub_CusGroup WHERE ID=0",
                  "INSERT INTO Pub_Customer (ID, GroupID, Code, Name) VALUES (5, 0, 'C5', '老客户')",
                  "DROP TABLE Sys_Shipped", "DROP TABLE Sys_Upgrade"})
                // A column goes through the connection, which first takes its value triggers off the table.
                QVERIFY(qstrncmp(sql, "ALTER", 5) == 0 ? db.ExecuteSql(QString::fromUtf8(sql)) : rawExec(db, QString::fromUtf8(sql)));
            QVERIFY(!holds(db.TableColumns(QStringLiteral("v_Member")), QStringLiteral("MemCardTypeName")));
            db.CloseConnection();
        }

        QVERIFY(DBAdoConnect(gDbAdo));
        DbAdo &db = *gDbAdo;
        QVERIFY(db.TableExists(QStringLiteral("Mem_Group")));
        // The older member view lacked the card kind's name: it is made again.
        QVERIFY(db.ExecuteSql(QStringLiteral("Insert Into Mem_CardType (ID, Code, Name) Values (93, '93', '金卡')")));
        QVERIFY(db.ExecuteSql(
            QStringLiteral("Insert Into Member (ID, GroupID, Code, Name, MemCardType) Values (9301, 0, 'M9301', '李四', 93)")));
        RecordsetPtr member = firstPage(db, QStringLiteral("v_Member"), QStringLiteral("Code='M9301'"));
        QVERIFY2(member && member->RecordCount() == 1, qPrintable(db.LastError()));
        QCOMPARE(text(*member, "MemCardTypeName"), QStringLiteral("金卡"));
        QVERIFY(holds(db.TableColumns(QStringLiteral("Pub_Customer")), QStringLiteral("LinkMan")));
        RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select * From Pub_CusGroup Where ID=0"));
        QVERIFY(rs && rs->RecordCount() == 1);
        rs = db.OpenRecordset(QStringLiteral("Select * From Mem_Group Where ID=0"));
        QVERIFY(rs && rs->RecordCount() == 1);
        rs = firstPage(db, QStringLiteral("v_Pub_Customer"));
        QVERIFY2(rs, qPrintable(db.LastError()));
        QCOMPARE(rs->RecordCount(), 1);
        QCOMPARE(text(*rs, "Name"), QStringLiteral("老客户"));
        QVERIFY(holds(rs->FieldNames(), QStringLiteral("LinkMan")));

        // Nothing is applied twice.
        QVERIFY(CatchUpAccountSchema(db));
        rs = db.OpenRecordset(QStringLiteral("Select * From Pub_CusGroup"));
        QVERIFY(rs && rs->RecordCount() == 1);
        db.CloseConnection();
    }

    // A statement that cannot be applied leaves the others to run, and says so.
    void aFailingStatementDoesNotStopTheRest_data() { TestDb::AddKinds(); }
    void aFailingStatementDoesNotStopTheRest()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        QString error;
        QVERIFY(
            !CatchUpSchemaText(db,
                               QStringLiteral("INSERT INTO Member (ID, Code) VALUES (9, 'M9', 'too many');\n"
                                              "ALTER TABLE Member ADD Nickname TEXT(50);\n"
                                              "CREATE VIEW v_Good AS SELECT ID, Nickname FROM Member;"),
                               &error));
        QVERIFY(!error.isEmpty());
        RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select * From Member Where ID=9"));
        QVERIFY(rs && rs->Eof());
        QVERIFY(db.ViewExists(QStringLiteral("v_Good")));
        QVERIFY(holds(db.TableColumns(QStringLiteral("Member")), QStringLiteral("Nickname")));
    }
};

SPADESK_TEST_GUILESS_MAIN(TestModuleMetadata)
} // namespace tst_modulemetadata
#include "tst_modulemetadata.moc"
