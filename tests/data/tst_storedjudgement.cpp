// One judgement of a value against its column, for the program's writers, the check before a
// backup and the restore: a value written behind the program's back (as an earlier release or
// another program could) that its restore would refuse stops the backup naming the table, the
// row's ID, the column and the value, and no file is written; and over generated values of
// every kind written through the program's own paths into the columns of the shipped tables,
// each value a writer stores is one the backup writes and its restore takes back.

#include "BackupFile.h"
#include "BackupTestUtil.h"
#include "DbErrors.h"
#include "RunState.h"
#include "SeededCases.h"
#include "ServerValueGuard.h"
#include "StoredValue.h"
#include "TestDb.h"
#include "TestMain.h"
#include "mdlBackRestore.h"

#include <QFileInfo>
#include <QSqlQuery>
#include <QtTest>

#include <limits>

namespace tst_storedjudgement
{
using namespace BackupTest;

namespace
{
struct Column
{
    QString table, name;
    StoredKind kind;
};

// The columns of the set's tables that have an ID, but the ID.
QList<Column> columnsOf(DbAdo &db)
{
    const bool server = db.DbKind() == DbAdo::KindServer;
    QSqlQuery q(db.Database());
    q.exec(server ? QStringLiteral("SELECT c.table_name, c.column_name, c.data_type FROM information_schema.columns c "
                                   "JOIN information_schema.tables t ON t.table_name = c.table_name AND t.table_schema = c.table_schema "
                                   "WHERE c.table_schema = 'public' AND t.table_type = 'BASE TABLE' ORDER BY 1, c.ordinal_position")
                  : QStringLiteral("SELECT m.name, p.name, p.type FROM sqlite_master m, pragma_table_info(m.name) p "
                                   "WHERE m.type = 'table' AND m.name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY 1, p.cid"));
    QList<Column> all;
    QSet<QString> keyed;
    while (q.next()) {
        const Column c{q.value(0).toString(), q.value(1).toString(), StoredKindOfColumn(q.value(2).toString(), server)};
        if (c.name.compare(QLatin1String("id"), Qt::CaseInsensitive) == 0)
            keyed.insert(c.table);
        else
            all << c;
    }
    QList<Column> out;
    for (const Column &c : std::as_const(all))
        if (keyed.contains(c.table) && c.table.compare(QLatin1String("DbAdo_Pwd"), Qt::CaseInsensitive) != 0)
            out << c;
    return out;
}

// A value of any kind an engine may be given, edges first.
QVariant drawValue(SeededCases &g)
{
    switch (g.Int(0, 6)) {
    case 0: { // a date and time
        const int year = g.Pick(QList<int>{1, 1899, 1900, 2024, 9999, 10000, g.Int(1, 12000)});
        const QDate d(year, g.Int(1, 12), g.Int(1, 28));
        const QTime t(g.Int(0, 23), g.Int(0, 59), g.Int(0, 59), g.Chance(0.2) ? g.Int(1, 999) : 0);
        return g.Chance(0.3) ? QVariant(d) : QVariant(QDateTime(d, t));
    }
    case 1: // the texts a date column may be given
        return g.Pick(QStringList{QStringLiteral("2024-02-29 12:00:00"), QStringLiteral("2026-02-30"), QStringLiteral("abc"), QString(QLatin1String("")),
                                  QStringLiteral("2025/3/4"), QStringLiteral("1990-05-01 10:00:00.500"), QStringLiteral("10000-01-01 00:00:00"),
                                  QStringLiteral("23:59:59"), QStringLiteral("45000")});
    case 2: // whole numbers at every edge
        return g.Pick(QList<qint64>{0, -1, 32767, 32768, -32769, 2147483647, 2147483648LL, -2147483649LL,
                                    std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::min(), g.Int64(-100000, 100000)});
    case 3: // numbers
        return g.Pick(QList<double>{0.5, -1e308, 1e-300, std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                                    std::numeric_limits<double>::quiet_NaN(), g.Real(-1e6, 1e6)});
    case 4: { // texts: plain, Chinese, long, with a NUL or half a surrogate pair
        QString s = g.Pick(QStringList{QStringLiteral("x"), QStringLiteral("会员"), QString(g.Int(0, 3000), QLatin1Char('y')),
                                       QStringLiteral(" 12 "), QStringLiteral("1e3")});
        if (g.Chance(0.15))
            s.insert(0, QChar(0));
        if (g.Chance(0.1))
            s.append(QChar(0xD800));
        return s;
    }
    case 5: { // bytes, most of them no UTF-8
        QByteArray b;
        for (int i = g.Int(0, 6); i > 0; --i)
            b += char(g.Int(0, 255));
        return b;
    }
    default: return QVariant(g.Chance(0.5));
    }
}

QString shownValue(const QVariant &v)
{
    return QStringLiteral("%1 %2").arg(QString::fromLatin1(v.typeName()), v.typeId() == QMetaType::QByteArray ? QString::fromLatin1(v.toByteArray().toHex()) : v.toString().left(30));
}
} // namespace

class TestStoredJudgement : public QObject
{
    Q_OBJECT
  private slots:
    void init() { ResetRunState(); }

    // Written behind the program's back, each stops the backup by name; mended, it is made.
    void backupRefusesWhatItsRestoreWould_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("why");
        if (TestDb::KindWanted(TestDb::Server)) {
            QTest::newRow("server: year 10026") << int(TestDb::Server) << "DateN" << "'10026-12-25'" << "【10026-12-25 00:00:00】不是有效的日期时间";
            QTest::newRow("server: year 10000 with a time") << int(TestDb::Server) << "DateL" << "'10000-01-01 10:00:00'" << "【10000-01-01 10:00:00】";
        }
        if (TestDb::KindWanted(TestDb::Local)) {
            QTest::newRow("local: milliseconds") << int(TestDb::Local) << "DateN" << "'1990-05-01 10:00:00.500'" << "【1990-05-01 10:00:00.500】含有毫秒";
            QTest::newRow("local: February 30") << int(TestDb::Local) << "DateN" << "'2026-02-30'" << "【2026-02-30】不是有效的日期时间";
            QTest::newRow("local: abc") << int(TestDb::Local) << "DateL" << "'abc'" << "【abc】不是有效的日期时间";
            QTest::newRow("local: empty") << int(TestDb::Local) << "DateN" << "''" << "【】不是有效的日期时间";
            QTest::newRow("local: a number") << int(TestDb::Local) << "DateN" << "45000" << "【45000】不是有效的日期时间";
            QTest::newRow("local: year 10000") << int(TestDb::Local) << "DateN" << "'10000-01-01 00:00:00'" << "【10000-01-01 00:00:00】";
            QTest::newRow("local: a text holding a NUL") << int(TestDb::Local) << "Name" << "'a' || char(0) || 'b'" << "含有空字符（NUL）";
            QTest::newRow("local: a text of bytes no UTF-8") << int(TestDb::Local) << "Code" << "CAST(x'41ff' AS TEXT)" << "不是有效的 UTF-8 文字";
            // A binary value outside a binary column is refused though a local file's restore
            // would read it as text: no backup gives it back as it is held.
            QTest::newRow("local: a blob in a number column") << int(TestDb::Local) << "Period" << "x'6162'" << "二进制数据【\\x6162】不能存入";
            QTest::newRow("local: a blob of no UTF-8 in a text column") << int(TestDb::Local) << "Name" << "x'ff41'" << "二进制数据【\\xff41】不能存入";
        }
    }
    void backupRefusesWhatItsRestoreWould()
    {
        QFETCH(int, kind);
        QFETCH(QString, column);
        QFETCH(QString, value);
        QFETCH(QString, why);
        TESTDB_OPEN(db, kind);
        const QString insert = QStringLiteral("INSERT INTO Equip_WXJH (ID, ObjID, %1) VALUES (77, 1, %2)").arg(column, value);
        // On the server as a set of a release before its guard: the value is written without
        // it, and the guard then made again as an opening makes it.
        QVERIFY(kind == TestDb::Local ? StoreAsEarlier(gDbAdo->DataSource(), insert) : StoreOnServerAsEarlier(*gDbAdo, insert));
        if (kind == TestDb::Server) {
            QString kept;
            QVERIFY2(ServerValueGuard::Keep(*gDbAdo, &kept), qPrintable(kept));
            // The row's other columns can still be changed; the value itself only mended.
            QVERIFY2(gDbAdo->ExecuteSql(QStringLiteral("UPDATE Equip_WXJH SET Name = 'kept' WHERE ID = 77")), qPrintable(gDbAdo->LastError()));
            QVERIFY(!gDbAdo->ExecuteSql(QStringLiteral("UPDATE Equip_WXJH SET %1 = %1 + interval '1 day' WHERE ID = 77").arg(column)));
        }
        const QString file = db.Path(QStringLiteral("judged.bak"));
        const QString error = BackupFile::Write(*gDbAdo, file);
        QVERIFY2(error.contains(QStringLiteral("表【Equip_WXJH】中 ID 为 77 的行，字段【%1】：").arg(column), Qt::CaseInsensitive)
                     && error.contains(why) && error.contains(QStringLiteral("后再备份")),
                 qPrintable(error));
        QVERIFY(!QFileInfo::exists(file));
        QVERIFY2(gDbAdo->ExecuteSql(QStringLiteral("UPDATE Equip_WXJH SET %1 = NULL WHERE ID = 77").arg(column)), qPrintable(gDbAdo->LastError()));
        QCOMPARE(BackupFile::Write(*gDbAdo, file), QString());
    }

    // A table of many text and date columns: a refused value past the first hundred of them,
    // or among them, stops the backup by name, written from the menu (its check reads beside
    // the writing) as well as on the connection.
    void wideTableRefusesByName_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("why");
        if (!TestDb::KindWanted(TestDb::Local))
            return;
        QTest::newRow("a date past the hundredth") << "D60" << "'2026-02-30'" << "【2026-02-30】不是有效的日期时间";
        QTest::newRow("a text past the hundredth") << "T70" << "'a' || char(0) || 'b'" << "含有空字符（NUL）";
        QTest::newRow("the first text") << "T1" << "CAST(x'41ff' AS TEXT)" << "不是有效的 UTF-8 文字";
        QTest::newRow("the last date") << "D70" << "'abc'" << "【abc】不是有效的日期时间";
    }
    void wideTableRefusesByName()
    {
        QFETCH(QString, column);
        QFETCH(QString, value);
        QFETCH(QString, why);
        TESTDB_OPEN(db, TestDb::Local);
        QStringList columns{QStringLiteral("ID INTEGER PRIMARY KEY")};
        for (int i = 1; i <= 70; ++i)
            columns << QStringLiteral("T%1 TEXT(20)").arg(i) << QStringLiteral("D%1 DATETIME").arg(i);
        QVERIFY(StoreAsEarlier(gDbAdo->DataSource(), QStringLiteral("CREATE TABLE Wide (%1)").arg(columns.join(QStringLiteral(", ")))));
        QVERIFY(StoreAsEarlier(gDbAdo->DataSource(), QStringLiteral("INSERT INTO Wide (ID, T1, D1, T70, D70) "
                                                                    "VALUES (1, '会员', '2026-01-01 10:00:00', 'x', '1999-12-31')")));
        QVERIFY(StoreAsEarlier(gDbAdo->DataSource(), QStringLiteral("INSERT INTO Wide (ID, %1) VALUES (5, %2)").arg(column, value)));
        gDbAdo->CloseConnection();
        QVERIFY(gDbAdo->OpenConnection());
        const QString place = QStringLiteral("表【Wide】中 ID 为 5 的行，字段【%1】：").arg(column);
        const QString file = db.Path(QStringLiteral("wide.bak"));
        for (const QString &error : {BackupFile::Write(*gDbAdo, file), DBBackupDatabase(file, QString(), *gDbAdo)}) {
            QVERIFY2(error.contains(place) && error.contains(why), qPrintable(error));
            QVERIFY(!QFileInfo::exists(file));
        }
        QVERIFY2(gDbAdo->ExecuteSql(QStringLiteral("UPDATE Wide SET %1 = NULL WHERE ID = 5").arg(column)), qPrintable(gDbAdo->LastError()));
        QCOMPARE(BackupFile::Write(*gDbAdo, file), QString());
    }

    // A value the server computes or parses itself, which the program never sees, is refused
    // at the write by the set's guard, by an insert and an update, naming the table, the row,
    // the column and the value; nothing of it is stored, and the set still backs up and
    // restores. An infinite date and one before the first year are kept.
    void serverGuardRefusesComputedValues_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("why");
        if (!TestDb::KindWanted(TestDb::Server))
            QSKIP("the server's guard");
        const int server = int(TestDb::Server);
        QTest::newRow("seconds past 9999") << server << "DateN" << "to_timestamp(253402300800)" << "【10000-01-01 00:00:00】不是有效的日期时间";
        QTest::newRow("a cast of year 10000") << server << "DateL" << "cast('10000-06-01' as timestamp)" << "【10000-06-01 00:00:00】";
        QTest::newRow("a made date past 9999") << server << "DateL" << "make_timestamp(10000, 1, 1, 12, 0, 0)" << "【10000-01-01 12:00:00】";
        QTest::newRow("inf of a double") << server << "Period" << "'inf'::float8" << "【Infinity】不是有限的数值";
        QTest::newRow("NaN of a numeric") << server << "Period" << "'NaN'::numeric" << "【NaN】不是有限的数值";
        QTest::newRow("a cast of -Infinity") << server << "Period" << "cast('-Infinity' as double precision)" << "【-Infinity】";
        QTest::newRow("a subquery's infinity") << server << "Period" << "(SELECT max(x) FROM (VALUES (1e308::float8), ('inf')) v(x))" << "【Infinity】";
        QTest::newRow("infinity kept") << server << "DateN" << "'infinity'::timestamp" << "";
        QTest::newRow("before the first year kept") << server << "DateN" << "cast('0044-03-15 12:00:00 BC' as timestamp)" << "";
        QTest::newRow("9999-12-31 kept") << server << "DateN" << "to_timestamp(253402300799)" << "";
    }
    void serverGuardRefusesComputedValues()
    {
        QFETCH(int, kind);
        QFETCH(QString, column);
        QFETCH(QString, value);
        QFETCH(QString, why);
        TESTDB_OPEN(db, kind);
        QVERIFY(gDbAdo->ExecuteSql(QStringLiteral("SET TimeZone = 'UTC'")));
        QVERIFY2(gDbAdo->ExecuteSql(QStringLiteral("INSERT INTO Equip_WXJH (ID, ObjID) VALUES (78, 1)")), qPrintable(gDbAdo->LastError()));
        const QStringList writes{QStringLiteral("INSERT INTO Equip_WXJH (ID, ObjID, %1) VALUES (77, 1, %2)"),
                                 QStringLiteral("UPDATE Equip_WXJH SET %1 = %2 WHERE ID = 78"),
                                 QStringLiteral("INSERT INTO Equip_WXJH (ID, ObjID, %1) SELECT 79, 1, %2")};
        for (const QString &sql : writes) {
            const bool stored = gDbAdo->ExecuteSql(sql.arg(column, value));
            if (why.isEmpty()) {
                QVERIFY2(stored, qPrintable(UserDbMessage(*gDbAdo)));
                continue;
            }
            QVERIFY2(!stored, qPrintable(sql));
            const QString error = UserDbMessage(*gDbAdo);
            QVERIFY2(error.contains(QStringLiteral("表【equip_wxjh】"), Qt::CaseInsensitive)
                         && error.contains(QStringLiteral("字段【%1】").arg(column), Qt::CaseInsensitive) && error.contains(why)
                         && error.contains(sql.startsWith(QLatin1String("UPDATE")) ? QStringLiteral("为 78 的行") : QStringLiteral("的行")),
                     qPrintable(error));
            QVERIFY2(!error.contains(QLatin1String("ERROR")) && !error.contains(QLatin1String("spadesk")), qPrintable(error));
        }
        QSqlQuery rs(gDbAdo->Database());
        QVERIFY(rs.exec(QStringLiteral("SELECT Count(*) FROM Equip_WXJH WHERE ID IN (77, 79) OR (ID = 78 AND coalesce(%1::text, '0') <> '0')").arg(column))
                && rs.next());
        QCOMPARE(rs.value(0).toInt(), why.isEmpty() ? 3 : 0);
        const QString file = db.Path(QStringLiteral("guarded.bak"));
        QCOMPARE(BackupFile::Write(*gDbAdo, file), QString());
        const BackupFile::Loaded loaded = BackupFile::Load(file, *gDbAdo, db.Path(QString()));
        QVERIFY2(loaded.error.isEmpty(), qPrintable(loaded.error));
    }

    // A server's value stored without the guard (by an earlier program) stops a backup from the
    // menu, whose check reads beside the writing in its snapshot: named, and no file is left.
    // Once mended, the backup is made.
    void serverBackupRefusesStoredValues_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("why");
        if (!TestDb::KindWanted(TestDb::Server))
            QSKIP("the server's backup");
        QTest::newRow("NaN of a numeric") << "Period" << "'NaN'::numeric" << "【NaN】不是有限的数值";
        QTest::newRow("a date past 9999") << "DateN" << "make_timestamp(10000, 1, 1, 12, 0, 0)" << "不是有效的日期时间";
    }
    void serverBackupRefusesStoredValues()
    {
        QFETCH(QString, column);
        QFETCH(QString, value);
        QFETCH(QString, why);
        TESTDB_OPEN(db, TestDb::Server);
        QVERIFY2(gDbAdo->ExecuteSql(QStringLiteral("INSERT INTO Equip_WXJH (ID, ObjID) VALUES (77, 1), (78, 1)")), qPrintable(gDbAdo->LastError()));
        // Another program on the same database, past the program's connection.
        QVERIFY(QSqlQuery(gDbAdo->Database()).exec(QStringLiteral("ALTER TABLE Equip_WXJH DISABLE TRIGGER USER")));
        QVERIFY2(gDbAdo->ExecuteSql(QStringLiteral("UPDATE Equip_WXJH SET %1 = %2 WHERE ID = 78").arg(column, value)), qPrintable(gDbAdo->LastError()));
        QVERIFY(QSqlQuery(gDbAdo->Database()).exec(QStringLiteral("ALTER TABLE Equip_WXJH ENABLE TRIGGER USER")));
        const QString file = db.Path(QStringLiteral("stored.bak"));
        const QString error = DBBackupDatabase(file, QString(), *gDbAdo);
        QVERIFY2(error.contains(QStringLiteral("表【equip_wxjh】中 ID 为 78 的行"), Qt::CaseInsensitive)
                     && error.contains(QStringLiteral("字段【%1】").arg(column), Qt::CaseInsensitive) && error.contains(why)
                     && !error.contains(QStringLiteral("读回检查")),  // found by the check, not by the proof after it
                 qPrintable(error));
        QVERIFY(!QFileInfo::exists(file));
        QCOMPARE(QDir(db.Path(QString())).entryList({QStringLiteral("*.bak*")}, QDir::Files), QStringList());
        QVERIFY(gDbAdo->ExecuteSql(QStringLiteral("UPDATE Equip_WXJH SET %1 = NULL WHERE ID = 78").arg(column)));
        QCOMPARE(DBBackupDatabase(file, QString(), *gDbAdo), QString());
        QVERIFY(QFileInfo::exists(file));
    }

    // The guard is made once: kept as it is when nothing changed, and made again for a column
    // a table gains, whose values it then judges.
    void serverGuardFollowsTheTables_data()
    {
        QTest::addColumn<int>("kind");
        if (!TestDb::KindWanted(TestDb::Server))
            QSKIP("the server's guard");
        QTest::newRow("server") << int(TestDb::Server);
    }
    void serverGuardFollowsTheTables()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(db, kind);
        const auto triggerIds = [] {
            QSqlQuery q(gDbAdo->Database());
            q.exec(QStringLiteral("SELECT string_agg(oid::text || ':' || xmin::text, ',' ORDER BY oid) FROM pg_trigger WHERE tgname LIKE 'spadesk_guard_%'"));
            return q.next() ? q.value(0).toString() : QString();
        };
        const QString before = triggerIds();
        QVERIFY(!before.isEmpty());
        QString why;
        QVERIFY2(ServerValueGuard::Keep(*gDbAdo, &why), qPrintable(why));
        QCOMPARE(triggerIds(), before);
        QVERIFY(gDbAdo->ExecuteSql(QStringLiteral("ALTER TABLE Equip_WXJH ADD COLUMN Rate real")));
        QVERIFY2(ServerValueGuard::Keep(*gDbAdo, &why), qPrintable(why));
        QVERIFY(triggerIds() != before);
        QVERIFY(!gDbAdo->ExecuteSql(QStringLiteral("INSERT INTO Equip_WXJH (ID, ObjID, Rate) VALUES (80, 1, 'NaN')")));
        QVERIFY2(UserDbMessage(*gDbAdo).contains(QStringLiteral("字段【rate】：【NaN】")), qPrintable(UserDbMessage(*gDbAdo)));
        QVERIFY(gDbAdo->ExecuteSql(QStringLiteral("INSERT INTO Equip_WXJH (ID, ObjID, Rate) VALUES (80, 1, -0.0)")));
    }

    // Generated values of every kind through the program's writers into the shipped tables'
    // columns: each stored is one the backup writes and its restore takes back.
    void whatTheWritersStoreItsBackupKeeps_data() { TestDb::AddKinds(); }
    void whatTheWritersStoreItsBackupKeeps()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(db, kind);
        DbAdo &set = *gDbAdo;
        const bool server = set.DbKind() == DbAdo::KindServer;
        const QList<Column> columns = columnsOf(set);
        QVERIFY(columns.size() > 100);
        SeededCases cases(300);
        QSet<QString> tried;
        int stored = 0;
        QStringList kept;
        for (int c = 0; c < cases.Count(); ++c) {
            cases.Begin(c);
            const Column &col = cases.Pick(columns);
            const QVariant value = drawValue(cases);
            const int id = 1900000000 + c;
            const int path = cases.Int(0, 2);
            tried.insert(col.table + QLatin1Char('.') + col.name);
            bool ok = false;
            if (path == 0) {
                ok = set.ExecuteSqlParams(QStringLiteral("INSERT INTO %1 (ID, %2) VALUES (?, ?)").arg(col.table, col.name), {id, value});
            } else if (path == 1) {
                ok = set.BulkInsert(col.table, {QStringLiteral("ID"), col.name}, {{id, value}});
            } else if (RecordsetPtr rs = set.OpenRecordset(QStringLiteral("SELECT * FROM %1 WHERE 1=0").arg(col.table))) {
                rs->AddNew();
                rs->SetValue(QStringLiteral("ID"), id);
                rs->SetValue(col.name, value);
                ok = rs->Update();
                if (!ok)
                    rs->CancelUpdate();
            }
            if (!ok)
                continue;
            ++stored;
            const QString what = QStringLiteral("ID %1 %2.%3 = %4 (path %5)").arg(id).arg(col.table, col.name, shownValue(value)).arg(path);
            cases.Note(what);
            kept << what;
            // What is stored is one the judgement keeps, read back as a backup reads it.
            QSqlQuery back(set.Database());
            QVERIFY(back.exec(QStringLiteral("SELECT %1%2 FROM %3 WHERE ID = %4").arg(col.name, server ? QStringLiteral("::text") : QString(), col.table).arg(id)) && back.next());
            // (the server's text of a binary value follows the session's style: its backup is
            // the check of those)
            const QString why = back.value(0).isNull() || (server && col.kind == StoredKind::Blob) ? QString()
                                : server             ? ColumnTextRefusal(col.kind, back.value(0).toString().toUtf8(), true)
                                       : ColumnValueRefusal(col.kind, back.value(0), false);
            QVERIFY2(why.isEmpty(), cases.Where(what + QStringLiteral(": ") + why).constData());
        }
        qInfo("%d values over %d columns (of %d), %d stored", int(cases.Count()), int(tried.size()), int(columns.size()), stored);
        const QString file = db.Path(QStringLiteral("generated.bak"));
        const QString error = BackupFile::Write(set, file);
        QVERIFY2(error.isEmpty(), qPrintable(error + QStringLiteral("\n  stored: ") + kept.join(QStringLiteral("; ")).right(3000)
                                             + QStringLiteral("\n  seed %1").arg(cases.Seed())));
        const BackupFile::Loaded loaded = BackupFile::Load(file, set, db.Path(QString()));
        QVERIFY2(loaded.error.isEmpty(), qPrintable(loaded.error + QStringLiteral(" (seed %1)").arg(cases.Seed())));
    }
};

SPADESK_TEST_GUILESS_MAIN(TestStoredJudgement)
} // namespace tst_storedjudgement
#include "tst_storedjudgement.moc"
