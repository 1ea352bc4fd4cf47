/*
 * Runs each statement through SqlDialect and compares the outcome, flattened to one string, with a
 * literal expected text. initTestCase opens a SQLite file and, when a login is configured, creates
 * a PostgreSQL database for this run, installs the helper functions on each and fills table T. The
 * checks go through CheckBoth for rows and OnBoth for statements whose effect is read afterwards.
 * T is shared and must stay unchanged; the test that modifies rows makes its own tables.
 * cleanupTestCase drops the server database again.
 */
#include "Clock.h"
#include "ServerTest.h"
#include "RunState.h"
#include "SqlDialect.h"
#include "TestMain.h"
#include "VbRuntime.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

#include <sqlite3.h>

// The same statements, converted by the dialect layer, run on SQLite and on PostgreSQL over the
// same rows and must give the same results. PostgreSQL needs SPADESK_PG_HOST (and PORT, USER,
// PASSWORD); without it only SQLite runs.
namespace tst_dialectengines
{
class TestDialectEngines : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Name of the database created for this run, kept so that cleanupTestCase can drop it.
    QString m_pgName;
    // Turned on only after the connection is open and the helper functions are sent; until then
    // the helpers below leave PostgreSQL out.
    bool m_hasPg = false;

    // Connections are looked up by their registered name at each use, so no QSqlDatabase member
    // outlives the connection it refers to.
    static QSqlDatabase Lite() { return QSqlDatabase::database(QStringLiteral("lite")); }
    static QSqlDatabase Pg() { return QSqlDatabase::database(QStringLiteral("pg")); }

    // Gives both engines one spelling. Null is kept apart from an empty string, and dates and
    // floating numbers go through the Vb runtime, so that 10 stored as a double reads "10" on
    // either side.
    static QString Cell(const QVariant &v)
    {
        if (v.isNull())
            return QStringLiteral("<null>");
        switch (v.typeId()) {
        case QMetaType::QDateTime:
            return Vb::DateText(v.toDateTime());
        case QMetaType::Double:
        case QMetaType::Float:
            return Vb::NumToText(v.toDouble());
        default:
            return v.toString();
        }
    }

    // Rows joined by ";", fields by "|"; a failure as "ERROR ..." so the comparison shows it.
    static QString Run(QSqlDatabase db, SqlDialect::Engine engine, const QString &sql)
    {
        QSqlQuery q(db);
        // The converted text is kept for the error message, since a failure is usually understood
        // only from what the engine really received. A query without rows gives an empty string.
        const QString text = SqlDialect::Convert(sql, engine);
        if (!q.exec(text))
            return QStringLiteral("ERROR ") + q.lastError().text() + QStringLiteral(" in ") + text;
        QStringList rows;
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < q.record().count(); ++i)
                cells << Cell(q.value(i));
            rows << cells.join(QLatin1Char('|'));
        }
        return rows.join(QLatin1Char(';'));
    }

    // For statements that return no rows to compare. It checks only that they ran; a following
    // CheckBoth has to confirm the effect.
    void OnBoth(const QString &sql)
    {
        QCOMPARE(Run(Lite(), SqlDialect::Sqlite, sql).left(5) == QLatin1String("ERROR"), false);
        if (m_hasPg)
            QCOMPARE(Run(Pg(), SqlDialect::Postgres, sql).left(5) == QLatin1String("ERROR"), false);
    }

    // Each engine is compared with the literal text rather than with the other engine, so the
    // check keeps its value when only SQLite runs. QCOMPARE returns on failure, so PostgreSQL is
    // not tried after a SQLite mismatch.
    void CheckBoth(const QString &sql, const QString &expected)
    {
        QCOMPARE(Run(Lite(), SqlDialect::Sqlite, sql), expected);
        if (m_hasPg)
            QCOMPARE(Run(Pg(), SqlDialect::Postgres, sql), expected);
    }

    // Text columns ignore case on both engines, through citext or the NOCASE collation, and the
    // letter case rows rely on that. timestamp(0) keeps whole seconds only. %2 appears twice, for
    // Name and Memo.
    static QString Table(const QString &name, SqlDialect::Engine e)
    {
        const bool pg = e == SqlDialect::Postgres;
        const QString text = pg ? QStringLiteral("citext") : QStringLiteral("TEXT COLLATE NOCASE");
        const QString date = pg ? QStringLiteral("timestamp(0)") : QStringLiteral("DATETIME");
        const QString num = pg ? QStringLiteral("double precision") : QStringLiteral("REAL");
        return QStringLiteral("CREATE TABLE %1 (ID integer PRIMARY KEY, Name %2, D %3, Qty %4, Memo %2)")
            .arg(name, text, date, num);
    }

    // Sends the SQL as it is, without conversion, so callers must pass text already written for
    // that engine. QVERIFY2 returns from this helper only, not from its caller.
    void Exec(QSqlDatabase db, const QString &sql)
    {
        QSqlQuery q(db);
        QVERIFY2(q.exec(sql), qPrintable(q.lastError().text() + QStringLiteral(" in ") + sql));
    }

    // The rows are chosen for their edge cases: ISO and US date literals, a date without a time,
    // nulls in D, Qty and Memo beside an empty Memo, a # and an apostrophe inside quotes, and a
    // name with both LIKE wildcards and a backslash. Many expected texts below are worked out from
    // these values, so a changed row affects them. arg() fills only %1; the % in '50%off_' is
    // followed by no digit and stays.
    void Fill(const QString &table)
    {
        const QStringList rows = {
            QStringLiteral("Insert Into %1 (ID, Name, D, Qty, Memo) Values (1, 'Apple', #2024-01-05 10:30:00#, 2.5, Null)"),
            QStringLiteral("Insert Into %1 (ID, Name, D, Qty, Memo) Values (2, 'banana', #12/31/2023 23:59:59#, Null, 'x')"),
            QStringLiteral("Insert Into %1 (ID, Name, D, Qty, Memo) Values (3, '1#包厢', #2024-02-29#, 10, '')"),
            QStringLiteral("Insert Into %1 (ID, Name, D, Qty, Memo) Values (4, 'cherry', Null, -1.25, 'It''s')"),
            QStringLiteral("Insert Into %1 (ID, Name, D, Qty, Memo) Values (5, '50%off_\\', #2024-01-06#, 0, Null)"),
        };
        for (const QString &r : rows) {
            Exec(Lite(), SqlDialect::ToSqlite(r.arg(table)));
            if (m_hasPg)
                Exec(Pg(), SqlDialect::ToPostgres(r.arg(table)));
        }
    }

    // The table must not exist yet on either engine. Both get the same five rows.
    void MakeTable(const QString &name)
    {
        Exec(Lite(), Table(name, SqlDialect::Sqlite));
        if (m_hasPg)
            Exec(Pg(), Table(name, SqlDialect::Postgres));
        Fill(name);
    }

private slots:
    void init()
    {
        ResetRunState();
        // Rows using now(), date() or getdate() count on this moment. From 2024-01-05 to
        // 2024-03-01 it is 26 + 29 + 1 = 56 days, the number in "server date forms".
        Clock::SetFixed(QDateTime(QDate(2024, 3, 1), QTime(9, 0, 0)));
    }

    void initTestCase()
    {
        QSqlDatabase lite = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("lite"));
        lite.setDatabaseName(m_dir.filePath(QStringLiteral("t.db")));
        QVERIFY(lite.open());
        // SQLite keeps added functions per connection, so they must be registered on the handle
        // this Qt connection uses. The variant holds a sqlite3 pointer; its type name is checked
        // before the cast, because data() returns an untyped address of that pointer.
        const QVariant handle = lite.driver()->handle();
        QVERIFY(handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0);
        QVERIFY(SqlDialect::RegisterSqliteFunctions(*static_cast<sqlite3 *const *>(handle.data())));

        DbSchema::ServerLogin login;
        const bool server = ServerTest::LoginFromEnv(login);
        // Without the cluster the SQLite half still runs, but not where the server is required.
        if (!server && ServerTest::Required())
            QFAIL("SPADESK_PG_HOST is not set");
        if (server) {
            // Process id and time keep simultaneous runs apart. The name has only lower case
            // letters, digits and underscores, so it needs no quoting in CREATE and DROP DATABASE.
            m_pgName = QStringLiteral("dialect_%1_%2").arg(QCoreApplication::applicationPid()).arg(QDateTime::currentMSecsSinceEpoch());
            auto setup = [&](QSqlDatabase &db) {
                db.setHostName(login.host);
                // 5432 is PostgreSQL's usual port, used when the login gives none.
                db.setPort(login.port > 0 ? login.port : 5432);
                db.setUserName(login.user);
                db.setPassword(login.password);
            };
            {
                // A new database has to be created from a connection to an existing one. The
                // connection stays registered as "pgadmin" after this block, and cleanupTestCase
                // uses it again for the drop.
                QSqlDatabase admin = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("pgadmin"));
                setup(admin);
                admin.setDatabaseName(QStringLiteral("postgres"));
                QVERIFY2(admin.open(), qPrintable(admin.lastError().text()));
                Exec(admin, QStringLiteral("CREATE DATABASE ") + m_pgName);
            }
            QSqlDatabase pg = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("pg"));
            setup(pg);
            pg.setDatabaseName(m_pgName);
            QVERIFY2(pg.open(), qPrintable(pg.lastError().text()));
            for (const QString &statement : SqlDialect::PostgresFunctionStatements())
                Exec(pg, statement);
            Exec(pg, SqlDialect::PostgresFunctionsSql());  // runs again on a prepared database
            // Must come before MakeTable, which would otherwise create T on SQLite only.
            m_hasPg = true;
        }
        MakeTable(QStringLiteral("T"));
    }

    void cleanupTestCase()
    {
        QSqlDatabase::database(QStringLiteral("lite")).close();
        if (m_hasPg) {
            // PostgreSQL refuses to drop a database while a session is connected to it, so this
            // connection closes first and the drop goes through "pgadmin".
            QSqlDatabase::database(QStringLiteral("pg")).close();
            QSqlDatabase::removeDatabase(QStringLiteral("pg"));
            QSqlDatabase admin = QSqlDatabase::database(QStringLiteral("pgadmin"));
            QSqlQuery(admin).exec(QStringLiteral("DROP DATABASE IF EXISTS ") + m_pgName);
            admin.close();
        }
    }

    void sameResults_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("expected");
        // The literals are decoded as UTF-8 because some rows contain Chinese text.
        auto row = [](const char *name, const char *sql, const char *expected) {
            QTest::newRow(name) << QString::fromUtf8(sql) << QString::fromUtf8(expected);
        };
        // Dates.
        row("date range", "Select ID From T Where D >= #2024-01-05# And D < #1/6/2024# Order By ID", "1");
        // 2024-01-05 is a Friday, so Weekday gives 6 with Sunday as 1. The last three values are
        // quarter 1, week 1 and day 5 of the year.
        row("date functions",
            "Select Year(D), Month(D), Day(D), Hour(D), Minute(D), Second(D), Weekday(D), DatePart('q', D), "
            "DatePart('ww', D), DatePart('y', D) From T Where ID = 1",
            "2024|1|5|10|30|0|6|1|1|5");
        // A month added to January 31 stops at the last day of February, the 29th in 2024.
        // DateDiff by 'yyyy' gives 1 for a few days, as only the year numbers count.
        row("date arithmetic",
            "Select DateDiff('d', D, #2024-02-01#), DateDiff('m', D, now()), DateDiff('yyyy', #2023-12-31 23:59:59#, D), "
            "DateAdd('m', 1, #2024-01-31#), DateAdd('d', -1, D), DateAdd('n', 90, D) From T Where ID = 1",
            "27|2|1|2024-02-29 00:00:00|2024-01-04 10:30:00|2024-01-05 12:00:00");
        // DateDiff counts the boundaries passed, not full units: one second across a minute gives
        // 1, 10:30 to 12:00 gives 2 hours, and Saturday to Sunday gives one week.
        row("boundaries crossed",
            "Select DateDiff('n', #2024-01-05 10:30:59#, #2024-01-05 10:31:00#), DateDiff('d', #2024-01-05 23:59:59#, "
            "#2024-01-06 00:00:01#), DateDiff('h', D, #2024-01-05 12:00:00#), DateDiff('ww', #2024-01-06#, #2024-01-07#) "
            "From T Where ID = 1",
            "1|1|2|1");
        row("server date forms",
            "Select datediff(day, D, getdate()), convert(varchar(10), D, 120), datepart(month, D), dateadd(year, 1, D) "
            "From T Where ID = 1",
            "56|2024-01-05|1|2025-01-05 10:30:00");
        row("clock and leap day", "Select Format(now(), 'yyyy-mm-dd hh:nn:ss'), Format(date(), 'yyyymmdd'), "
            "DateAdd('yyyy', 1, D) From T Where ID = 3",
            "2024-03-01 09:00:00|20240301|2025-02-28 00:00:00");
        // The pieces join to "2024-1-5", so dates without leading zeros must be read too; counted
        // from the fixed March 1 the result is -56.
        row("dates from texts", "Select DateDiff('d', date(), Rtrim(Year(date()))+'-'+Rtrim(Month(D))+'-'+Rtrim(Day(D))), "
            "CDate('2024年3月5日'), Year('2024-1-2') From T Where ID = 1",
            "-56|2024-03-05 00:00:00|2024");
        row("date formats", "Select Format(D, 'yyyy-mm-dd'), Format(D, 'hh:nn'), Format(D, 'yymmddhhnnss'), "
            "Format(D, 'Short Date'), Format(D, 'm/d h:mm AM/PM') From T Where ID = 2",
            "2023-12-31|23:59|231231235959|2023-12-31|12/31 11:59 PM");

        // Nulls.
        row("nulls", "Select Nz(Memo, 'none'), IIf(IsNull(Memo), 'y', 'n'), Memo & 'x', Len(Memo), IsNull(Memo) "
            "From T Where ID = 1",
            "none|y|x|<null>|1");
        // Row 2 matches by its null Qty, rows 1 and 5 by their null Memo. Row 3 has an empty Memo,
        // which is not null, and stays out.
        row("nulls in conditions", "Select ID From T Where IsNull(Qty) Or Memo Is Null Order By ID", "1;2;5");
        // 2.5 + 0 + 10 - 1.25 + 0 = 11.25, with the null Qty of row 2 counted as 0.
        row("sum over nz", "Select Sum(Nz(Qty)) From T", "11.25");
        row("isnull of the server", "Select isnull(Qty, 0) From T Where ID = 2", "0");

        // Text and number conversion.
        row("numbers", "Select Val('12.5kg'), Val(' 1 2'), Val('abc'), CInt(2.5), CInt(3.5), CLng('1,234.5'), "
            "Round(2.675, 2), Round(2.665, 2), Int(-1.5), Fix(-1.5), CDbl('1e3') From T Where ID = 1",
            "12.5|12|0|2|4|1234|2.68|2.66|-2|-1|1000");
        row("number texts", "Select CStr(Qty), Qty & '', Format(Qty, '0.00'), Format(1234.5, '#,##0.00'), "
            "Format(0.256, '0.0%'), Format(-0.001, '0.00'), Format(5, '000'), Format(Qty, '#.##') From T Where ID = 4",
            "-1.25|-1.25|-1.25|1,234.50|25.6%|0.00|005|-1.25");
        row("text functions", "Select Left(Name, 2), Right(Name, 3), Mid(Name, 2, 3), Mid(Name, 4), Len(Name), "
            "InStr(Name, 'P'), InStr(3, Name, 'p'), charindex('le', Name), UCase(Name), LCase(Name), "
            "Replace(Name, 'pp', 'PP'), Trim('  a b  ') & '|' From T Where ID = 1",
            "Ap|ple|ppl|le|5|2|3|4|APPLE|apple|APPle|a b|");
        // Qty is a floating column, yet its text must be "10" without a decimal part. ID * 100 is
        // 300, hence a length of 3.
        row("text of numbers", "Select Left(Qty, 2), Len(ID * 100), Rtrim(Qty) + 'kg' From T Where ID = 3",
            "10|3|10kg");
        // & takes a null as empty text, so the null Qty leaves two dashes in a row.
        row("concatenation", "Select Name & '-' & Qty & '-' & ID, Name + '/' + Memo From T Where ID = 2",
            "banana--2|banana/x");
        row("iif and booleans", "Select ID, IIf(Qty > 1, 'big', 'small') From T Where Qty Is Not Null And "
            "(True = 1) And Not (False = 1) Order By ID",
            "1|big;3|big;4|small;5|small");

        // Letter case and quoted texts.
        row("equal ignores case", "Select ID From T Where Name = 'APPLE' Or Name = 'Banana' Order By ID", "1;2");
        row("like ignores case", "Select ID From T Where Name Like 'B%' Or Name Like '%RRY' Order By ID", "2;4");
        row("order ignores case", "Select Name From T Where ID <= 4 And ID <> 3 Order By Name", "Apple;banana;cherry");
        row("quoted hash", "Select ID, Name From T Where Name = '1#包厢'", "3|1#包厢");
        row("quoted apostrophe", "Select Memo From T Where Memo = 'It''s'", "It's");
        // After C++ unescaping the patterns are %50\%% and %\_\\, so the escaped %, _ and
        // backslash stand for themselves. Only row 5 contains them.
        row("like with escaped wildcards",
            "Select ID From T Where Name Like '%" "50\\%" "%' Or Name Like '%\\_\\\\' Order By ID", "5");
        // Null sorts below every value on both engines.
        row("top", "Select Top 2 ID From T Order By Qty Desc", "3;1");
        // Row 2 has the null Qty and comes first, followed by -1.25, 0, 2.5 and 10.
        row("nulls sort first", "Select ID From T Order By Qty, ID Desc", "2;4;5;1;3");
        // Row 4 has no date and therefore sorts first, so the inner Top 1 finds "cherry".
        row("top in a sub-select", "Select Name From T Where ID In (Select Top 1 ID From T Order By D)", "cherry");
    }

    void sameResults()
    {
        QFETCH(QString, sql);
        QFETCH(QString, expected);
        CheckBoth(sql, expected);
    }

    void likeEscapeHelperFindsLiteralWildcards()
    {
        // The helper's escaped pattern finds the text itself, not every row.
        const QString sql = QStringLiteral("Select ID From T Where Name Like '%") + SqlLikeEscape(QStringLiteral("%off_\\"))
                          + QStringLiteral("%'");
        CheckBoth(sql, QStringLiteral("5"));
        // Left unescaped, the underscore would match any character and all five names would count;
        // only row 5 has a real one.
        CheckBoth(QStringLiteral("Select Count(*) From T Where Name Like '%") + SqlLikeEscape(QStringLiteral("_"))
                      + QStringLiteral("%'"),
                  QStringLiteral("1"));
    }

    // Works on U and U2 so that T keeps its rows for the other tests. The steps build on each
    // other: copy, update through a join, then delete.
    void statementShapes()
    {
        MakeTable(QStringLiteral("U"));
        OnBoth(QStringLiteral("Select   *   into   U2   From   U"));
        // (SQLite's copy keeps the rows but not the columns' NOCASE collation.)
        CheckBoth(QStringLiteral("Select Count(*) From U2 Where Name = 'Apple'"), QStringLiteral("1"));
        // Only IDs 1 and 2 pass the condition, so they get a "!" and a Qty of 2 and 4. The other
        // rows keep their values.
        OnBoth(QStringLiteral("Update U Inner Join U2 On U.ID = U2.ID Set U.Name = U2.Name & '!', U.Qty = U2.ID * 2 "
                              "Where U2.ID < 3"));
        CheckBoth(QStringLiteral("Select Name, Qty From U Order By ID"),
                  QStringLiteral("Apple!|2;banana!|4;1#包厢|10;cherry|-1.25;50%off_\\|0"));
        // Rows 1 and 2 are earlier and go. Row 5 lies exactly on the limit and stays, as does row
        // 4, whose null date compares as neither true nor false.
        OnBoth(QStringLiteral("Delete * From U Where D < #2024-01-06#"));
        CheckBoth(QStringLiteral("Select ID From U Order By ID"), QStringLiteral("3;4;5"));
    }
};

SPADESK_TEST_GUILESS_MAIN(TestDialectEngines)
} // namespace tst_dialectengines
#include "tst_dialectengines.moc"
