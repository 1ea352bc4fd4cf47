/*
 * Runs a database layer against real engines, a local SQLite file and a PostgreSQL server, and
 * checks what is read, written, refused and reported. Slots with a _data partner calling
 * engineRows() take their engine from the data row; the others open one engine directly or test
 * text parsing alone. The usual path is makeGoods() filling a small table, a change through e.db
 * or a recordset, then a fresh recordset that reads the table back. Inside one slot the steps
 * build on each other, so row counts and values later in a body depend on each earlier step.
 */
#include "DbAdo.h"
#include "DbAdoObserver.h"
#include "DbAdoPrivate.h"
#include "DbEngineFixture.h"
#include "DbErrors.h"
#include "MsgService.h"
#include "ServerTest.h"
#include "RunState.h"
#include "TestMain.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <ctime>

namespace tst_dbado
{
using namespace DbEngineTest;

namespace
{
// Gives the tests their common starting point: row 1 with Qty 3, Price 2.5 and a date, row 2 with
// NULL in Qty and BillDate, and Photo and Big left NULL in both. Many counts below start from
// these two rows, so another row here shifts them. The && stops at the first failure, so
// LastError() belongs to the statement that failed.
bool makeGoods(Engine &e)
{
    // Column types that differ between the engines come in through %1 and %2; the two-argument
    // arg() fills both in one pass.
    return e.db.ExecuteSql(QStringLiteral("CREATE TABLE Goods (ID integer PRIMARY KEY, Name varchar(50), Qty integer, "
                                          "Price numeric(18,2), BillDate %1, Photo %2, Big bigint)")
                               .arg(e.DateType(), e.BlobType()))
        && e.db.ExecuteSql(QStringLiteral("INSERT INTO Goods (ID, Name, Qty, Price, BillDate) VALUES "
                                          "(1, '毛巾', 3, 2.5, '2026-03-01 08:30:00'), (2, 'Tea', NULL, 12, NULL)"));
}
}

// Qt Test pairs each slot with its _data slot by name and runs the body once per row, so renaming
// one without the other breaks the link.
class TestDbAdo : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function and again before each data row, so run state
    // left behind by one engine's pass does not reach the next.
    void init() { ResetRunState(); }

    void recordsetRoundTrip_data() { engineRows(); }
    // Takes one recordset through reading, editing, adding, deleting and closing. After the edit
    // and the insert, and again after the delete, the query is opened anew, because the
    // recordset's own copy would look right even if the table had not been written.
    void recordsetRoundTrip()
    {
        OPEN_ENGINE(e);
        QVERIFY2(makeGoods(e), qPrintable(e.db.LastError()));

        RecordsetPtr rs = e.db.OpenRecordset(QStringLiteral("Select * From Goods Order By ID"), 2, 3, 3, 300);
        QVERIFY2(rs, qPrintable(e.db.LastError()));
        QCOMPARE(rs->RecordCount(), 2);
        QVERIFY(!rs->Eof() && !rs->Bof());
        QCOMPARE(rs->SourceTable(), QStringLiteral("Goods"));
        // Fields by name in any letter case, and by position.
        QCOMPARE(rs->Fields(QStringLiteral("NAME")).Value().toString(), QStringLiteral("毛巾"));
        // Lookup by name and by position must reach the same cell; Name is the second column, so
        // its position is 1.
        QCOMPARE(rs->Value(QStringLiteral("name")), rs->Value(1));
        QCOMPARE(rs->Fields(QStringLiteral("qty")).Value().typeId(), int(QMetaType::Int));
        QCOMPARE(rs->Value(QStringLiteral("Price")).toDouble(), 2.5);
        QCOMPARE(rs->Value(QStringLiteral("BillDate")).toDateTime(),
                 QDateTime(QDate(2026, 3, 1), QTime(8, 30)));
        QVERIFY(!rs->Value(QStringLiteral("Photo")).isValid());  // null
        QVERIFY(!rs->HasField(QStringLiteral("Nope")));
        // An unknown field reads as an invalid value, just as a null one does. HasField() is what
        // tells the two apart.
        QVERIFY(!rs->Value(QStringLiteral("Nope")).isValid());
        QCOMPARE(rs->FieldType(rs->FieldIndex(QStringLiteral("qty"))), int(Recordset::adInteger));
        QCOMPARE(rs->FieldType(rs->FieldIndex(QStringLiteral("big"))), int(Recordset::adBigInt));
        const int dateType = rs->FieldType(rs->FieldIndex(QStringLiteral("billdate")));
        // The engines may report a date column under either constant, so code that tests for a
        // date field has to accept both.
        QVERIFY(dateType == Recordset::adDate || dateType == Recordset::adDBTimeStamp);
        QCOMPARE(rs->FieldType(rs->FieldIndex(QStringLiteral("photo"))), int(Recordset::adLongVarBinary));

        // An edit writes only the fields it changed: a change made meanwhile by someone
        // else to another field stays.
        QVERIFY(rs->SetValue(QStringLiteral("Name"), QStringLiteral("浴巾")));
        // This goes past the recordset, which still holds Qty 3 from when it was opened. If
        // Update() wrote the whole row, it would put 3 back over the 9 that the reopened recordset
        // is checked for below.
        QVERIFY(e.db.ExecuteSql(QStringLiteral("UPDATE Goods SET Qty = 9 WHERE ID = 1")));
        QVERIFY2(rs->Update(), qPrintable(rs->LastError()));

        rs->MoveNext();
        QCOMPARE(rs->Value(QStringLiteral("ID")).toInt(), 2);
        QVERIFY(!rs->Value(QStringLiteral("qty")).isValid());
        rs->MoveNext();
        QVERIFY(rs->Eof());

        // A new row, with a date, an empty text in a number field and a blob in two chunks.
        const QDateTime when(QDate(2026, 12, 31), QTime(23, 59, 58));
        QByteArray blob(3000, '\0');
        // Multiplying by 7 and cutting to a byte runs through all 256 values, zero included,
        // before it repeats. The second chunk starts at 1000 * 7 = 7000, which is 88 modulo 256,
        // while the first starts at 0, so swapped or dropped chunks would not compare equal.
        for (int i = 0; i < blob.size(); ++i)
            blob[i] = char(i * 7);
        // The new row becomes the current one and is counted at once, before Update() has written
        // it: two rows become three.
        rs->AddNew();
        QVERIFY(!rs->Eof());
        QCOMPARE(rs->RecordCount(), 3);
        rs->Fields(QStringLiteral("ID")).SetValue(3);
        rs->Fields(QStringLiteral("Name")).SetValue(QStringLiteral("O'Brien"));
        // An empty text is no number, so it has to arrive in the integer column as null. The
        // reopened recordset checks that with isValid().
        rs->Fields(QStringLiteral("Qty")).SetValue(QString());
        rs->Fields(QStringLiteral("BillDate")).SetValue(when);
        rs->Fields(QStringLiteral("Photo")).AppendChunk(blob.left(1000));
        rs->Fields(QStringLiteral("Photo")).AppendChunk(blob.mid(1000));
        // 2 to the power 40 does not fit in 32 bits, so a value cut to int on the way would show
        // when it is read back.
        rs->Fields(QStringLiteral("Big")).SetValue(qlonglong(1) << 40);
        QVERIFY2(rs->Update(), qPrintable(rs->LastError()));

        rs = e.db.OpenRecordset(QStringLiteral("Select * From Goods Order By ID"));
        QVERIFY(rs);
        QCOMPARE(rs->RecordCount(), 3);
        QCOMPARE(rs->Value(QStringLiteral("Name")).toString(), QStringLiteral("浴巾"));
        QCOMPARE(rs->Value(QStringLiteral("Qty")).toInt(), 9);
        rs->MoveLast();
        // Positions count from 1, so the last of three rows is 3, whereas field indexes count from
        // 0.
        QCOMPARE(rs->AbsolutePosition(), 3);
        QCOMPARE(rs->Value(QStringLiteral("Name")).toString(), QStringLiteral("O'Brien"));
        QVERIFY(!rs->Value(QStringLiteral("Qty")).isValid());
        QCOMPARE(rs->Value(QStringLiteral("BillDate")).typeId(), int(QMetaType::QDateTime));
        QCOMPARE(rs->Value(QStringLiteral("BillDate")).toDateTime(), when);
        QCOMPARE(rs->Value(QStringLiteral("Photo")).toByteArray(), blob);
        QCOMPARE(rs->Value(QStringLiteral("Big")).toLongLong(), qlonglong(1) << 40);
        rs->MovePrevious();
        QCOMPARE(rs->Value(0).toInt(), 2);

        // Delete removes the row from the table; the next MoveNext lands on the row after it.
        QVERIFY2(rs->Delete(), qPrintable(rs->LastError()));
        // The count falls as soon as the row is deleted, while the cursor keeps its place until
        // the next move.
        QCOMPARE(rs->RecordCount(), 2);
        rs->MoveNext();
        QCOMPARE(rs->Value(0).toInt(), 3);
        rs->Close();
        QVERIFY(!rs->IsOpen());
        // A closed recordset reports Eof, so a loop running until Eof ends instead of reading from
        // it.
        QVERIFY(rs->Eof());

        // Reads the table once more to show that the delete reached it: of the IDs 1, 2 and 3,
        // only 1 and 3 are left.
        rs = e.db.OpenRecordset(QStringLiteral("Select ID From Goods Order By ID"));
        QVERIFY(rs);
        QCOMPARE(rs->RecordCount(), 2);
        QCOMPARE(rs->Value(0).toInt(), 1);
    }

    void emptyAndUnkeyedRecordsets_data() { engineRows(); }
    // Covers the recordsets that cannot simply be edited: one with no rows, one whose new row
    // lacks a key, a join, and one that does not select ID.
    void emptyAndUnkeyedRecordsets()
    {
        OPEN_ENGINE(e);
        QVERIFY(makeGoods(e));
        RecordsetPtr rs = e.db.OpenRecordset(QStringLiteral("Select ID, Name From Goods Where ID < 0"));
        QVERIFY(rs);
        QCOMPARE(rs->RecordCount(), 0);
        // With no rows both ends are true at once, yet the columns are still known, so
        // FieldCount() is 2.
        QVERIFY(rs->Eof() && rs->Bof());
        QCOMPARE(rs->FieldCount(), 2);
        // There is no current row to hold the value, so SetValue() refuses it. AddNew() has to
        // come first.
        QVERIFY(!rs->SetValue(QStringLiteral("Name"), QStringLiteral("x")));

        // An added row without its key: the key the engine gives comes back into the field.
        rs->AddNew();
        rs->SetValue(QStringLiteral("Name"), QStringLiteral("auto"));
        // The engines differ here by their own rules. In SQLite an integer PRIMARY KEY is the row
        // number and is filled in when left out; in PostgreSQL the same declaration has no
        // default, and a key may not be null.
        if (e.IsServer()) {
            // No default for ID on the server table: the insert fails and nothing changes.
            QVERIFY(!rs->Update());
            QVERIFY(!rs->LastError().isEmpty());
            // After a failed Update() the added row is still pending. Cancelling drops it and
            // brings the count back to 0.
            rs->CancelUpdate();
            QCOMPARE(rs->RecordCount(), 0);
        } else {
            QVERIFY2(rs->Update(), qPrintable(rs->LastError()));
            // SQLite takes the largest key plus one, 2 + 1 = 3, and the recordset shows it without
            // being opened again.
            QCOMPARE(rs->Value(QStringLiteral("ID")).toInt(), 3);
        }

        // A join cannot be written back; the call says so instead of writing somewhere.
        rs = e.db.OpenRecordset(QStringLiteral("Select a.ID, a.Name, b.Name As N2 From Goods a, Goods b Where a.ID = b.ID"));
        QVERIFY(rs);
        // An empty source table marks the recordset as one that cannot be written back, although
        // it reads normally.
        QVERIFY(rs->SourceTable().isEmpty());
        // The result of SetValue() is not checked here; the refusal that matters comes from
        // Update(), before anything reaches a table.
        rs->SetValue(QStringLiteral("Name"), QStringLiteral("x"));
        QVERIFY(!rs->Update());
        QVERIFY(!rs->LastError().isEmpty());

        // A recordset without the ID field can add rows but not change them.
        rs = e.db.OpenRecordset(QStringLiteral("Select Name, Qty * 2 As Twice From Goods Where ID = 1"));
        QVERIFY(rs);
        // Row 1 has Qty 3, so the computed column gives 6; it is found by its alias in another
        // letter case.
        QCOMPARE(rs->Value(QStringLiteral("twice")).toInt(), 6);
        rs->SetValue(QStringLiteral("Name"), QStringLiteral("x"));
        QVERIFY(!rs->Update());
        // The refused edit is still in the row. Cancelling brings back the value that was read
        // when the recordset was opened.
        rs->CancelUpdate();
        QCOMPARE(rs->Value(QStringLiteral("Name")).toString(), QStringLiteral("毛巾"));
    }

    void largeRecordsets_data() { engineRows(); }
    // Repeats the basic operations on 12000 rows, where values, nulls and row numbers must hold
    // far from the start, and then reads a few rows back from the table.
    void largeRecordsets()
    {
        OPEN_ENGINE(e);
        // Enough rows and text to fill several storage blocks; half the rows share a date.
        QVERIFY(e.db.ExecuteSql(QStringLiteral("CREATE TABLE Big (ID integer PRIMARY KEY, Name varchar(200), D %1, Data %2)")
                                    .arg(e.DateType(), e.BlobType())));
        // Both statements build the same rows: 60 copies of one character followed by the row
        // number, a shared date for even numbers and a date of its own for odd ones. SQLite has no
        // repeat(), so hex(zeroblob(60)) gives 60 pairs of 00 and replace() turns each pair into
        // the character.
        const QString fill = e.IsServer()
            ? QStringLiteral("INSERT INTO Big SELECT g, repeat('名', 60) || g, CASE WHEN g % 2 = 0 THEN timestamp '2026-05-01 10:00:00' "
                             "ELSE timestamp '2026-01-01' + g * interval '1 second' END, NULL FROM generate_series(1, 12000) g")
            : QStringLiteral("WITH RECURSIVE s(g) AS (SELECT 1 UNION ALL SELECT g + 1 FROM s WHERE g < 12000) "
                             "INSERT INTO Big SELECT g, replace(hex(zeroblob(60)), '00', '名') || g, CASE WHEN g % 2 = 0 THEN '2026-05-01 10:00:00' "
                             "ELSE datetime('2026-01-01', '+' || g || ' seconds') END, NULL FROM s");
        QVERIFY2(e.db.ExecuteSql(fill), qPrintable(e.db.LastError()));
        // Puts an empty text into a table that also has a null column, so the two can be told
        // apart in row 3 below.
        QVERIFY(e.db.ExecuteSql(QStringLiteral("UPDATE Big SET Name = '' WHERE ID = 3")));

        RecordsetPtr rs = e.db.OpenRecordset(QStringLiteral("Select * From Big Order By ID"));
        QVERIFY2(rs, qPrintable(e.db.LastError()));
        QCOMPARE(rs->RecordCount(), 12000);
        // Move() takes a row number counted from 1. Since the rows are ordered by ID and the IDs
        // run from 1 without gaps, Move(n) lands on ID n until the first row is deleted.
        rs->Move(12000);
        QCOMPARE(rs->Value(QStringLiteral("Name")).toString(), QString(60, QChar(0x540D)) + QStringLiteral("12000"));
        QCOMPARE(rs->Value(QStringLiteral("D")).toDateTime(), QDateTime(QDate(2026, 5, 1), QTime(10, 0)));
        rs->Move(3);
        QVERIFY(rs->Value(QStringLiteral("Name")).isValid());  // empty, not null
        QVERIFY(rs->Value(QStringLiteral("Name")).toString().isEmpty());
        QVERIFY(!rs->Value(QStringLiteral("Data")).isValid());

        // Rows 2 and 4 hold the same date; changing one leaves the other.
        rs->Move(2);
        rs->SetValue(QStringLiteral("D"), QDateTime(QDate(2027, 1, 1), QTime(0, 0)));
        QVERIFY(rs->Update());
        rs->Move(4);
        QCOMPARE(rs->Value(QStringLiteral("D")).toDateTime(), QDateTime(QDate(2026, 5, 1), QTime(10, 0)));

        // Deleting, adding and cancelling in the middle of many rows keeps the numbering.
        rs->Move(6000);
        QVERIFY(rs->Delete());
        QCOMPARE(rs->RecordCount(), 11999);
        rs->Move(6000);
        // The rows behind the deleted one move up by one, so position 6000 now holds ID 6001.
        QCOMPARE(rs->Value(0).toInt(), 6001);
        rs->AddNew();
        rs->CancelUpdate();
        QCOMPARE(rs->RecordCount(), 11999);
        // 1500 * 1024 is 1,536,000 bytes, a single value far larger than the text of the other
        // rows.
        const QByteArray blob(1500 * 1024, 'z');
        rs->AddNew();
        rs->SetValue(QStringLiteral("ID"), 20000);
        rs->Fields(QStringLiteral("Data")).AppendChunk(blob);
        QVERIFY2(rs->Update(), qPrintable(rs->LastError()));
        // Leaving the new row and coming back shows that it stands at the end like any other. One
        // row was deleted and one added, so the count is 12000 again.
        rs->MoveFirst();
        rs->MoveLast();
        QCOMPARE(rs->Value(0).toInt(), 20000);
        QCOMPARE(rs->RecordCount(), 12000);

        rs = e.db.OpenRecordset(QStringLiteral("Select ID, D, Data From Big Where ID In (2, 4, 6000, 20000) Order By ID"));
        QVERIFY(rs);
        // Four IDs are asked for but 6000 was deleted above, so three rows come back: 2, 4 and
        // 20000.
        QCOMPARE(rs->RecordCount(), 3);
        QCOMPARE(rs->Value(1).toDateTime(), QDateTime(QDate(2027, 1, 1), QTime(0, 0)));
        rs->MoveLast();
        QCOMPARE(rs->Value(2).toByteArray(), blob);
    }

    // The server's values go into a recordset straight from the result's text where that is
    // plain, and through the driver otherwise: either way each is the value the driver reads
    // (a date as a date and time at midnight, a leading byte-order mark kept), in a zone whose
    // clock changes, on the day it does, and null as null.
    void serverCellsAsTheDriverReadsThem()
    {
        // This test has no data rows because it concerns the server alone. Skipped() has to be
        // asked before Ok(), so that a machine without a server is not reported as a failed
        // connection.
        Engine e(QStringLiteral("postgres"));
        if (e.Skipped())
            SKIP_OR_FAIL_WITHOUT_SERVER("no PostgreSQL server (SPADESK_PG_HOST unset)");
        QVERIFY2(e.Ok(), qPrintable(e.Error()));
        // Whether TZ was set is kept apart from its value: qgetenv() returns an empty array both
        // for an unset variable and for an empty one, and the two must be restored differently.
        const bool hadZone = qEnvironmentVariableIsSet("TZ");
        const QByteArray oldZone = qgetenv("TZ");
        // In this zone the clock jumps from 02:00 to 03:00 on 2026-03-08 and repeats the hour from
        // 01:00 on 2026-11-01. The list below has timestamps inside both hours.
        qputenv("TZ", "America/New_York");
        // Changing the environment alone does not make the C library take up the new zone; tzset()
        // reads TZ again.
        tzset();
        // A failing QVERIFY returns from the function at once. The guard puts the zone back on
        // that path too, so the tests that follow do not run in the wrong one.
        const auto restore = qScopeGuard([&] {
            if (hadZone)
                qputenv("TZ", oldZone);
            else
                qunsetenv("TZ");
            tzset();
        });
        // Each entry has to end in ::type, because the null row is built from that ending. The
        // position counts as well: the comparison below treats index 2, the text with the
        // byte-order mark, as a special case.
        const QStringList exprs = {
            "'abc'::text", "''::text", "E'\\uFEFF备注'::text", "'x'::char(4)", "'货品'::varchar(5)",
            "'{\"a\": 1}'::json", "'1 day'::interval", "42::int2", "(-7)::int4", "2147483647::int4",
            "9223372036854775807::int8", "(-5)::int8", "12.50::numeric(18,2)", "'NaN'::numeric",
            "123456789012345678901234567890.125::numeric", "1e-7::float8", "0.1::float4", "'-Infinity'::float8",
            "'t'::boolean", "'f'::boolean", "'2026-03-01'::date", "'0999-01-01'::date", "'2026-03-08'::date",
            "'2026-03-01 08:30:00'::timestamp", "'2026-03-01 08:30:00.5'::timestamp",
            "'2026-03-01 08:30:00.123'::timestamp", "'2026-03-01 08:30:00.123456'::timestamp",
            "'2026-03-08 02:30:00'::timestamp", "'2026-11-01 01:30:00'::timestamp", "'0900-06-01 10:00:00'::timestamp",
            "'infinity'::timestamp", "'2026-03-01 08:30:00+08'::timestamptz", "'12:34:56'::time", "'\\x00ff'::bytea",
            "'6f1c7d1e-0000-4000-8000-000000000001'::uuid"};
        QStringList cols, nulls;
        // Builds one row of values and one of nulls with the same types. For 12.50::numeric(18,2)
        // the last piece after :: is numeric(18,2), which gives NULL::numeric(18,2).
        for (int i = 0; i < exprs.size(); ++i) {
            cols << QStringLiteral("%1 AS c%2").arg(exprs.at(i)).arg(i);
            nulls << QStringLiteral("NULL::%1").arg(exprs.at(i).section(QStringLiteral("::"), -1));
        }
        // UNION ALL is needed because a plain UNION compares rows to remove duplicates, and
        // PostgreSQL has no equality for the json type.
        const QString sql = QStringLiteral("SELECT %1 UNION ALL SELECT %2").arg(cols.join(u", "), nulls.join(u", "));
        RecordsetPtr rs = e.db.OpenRecordset(sql);
        QVERIFY2(rs, qPrintable(e.db.LastError()));
        QCOMPARE(rs->RecordCount(), 2);
        // Runs the same text directly through Qt's driver to get the expected values. The
        // precision policy makes it return numeric columns as doubles, the form in which the
        // recordset's values are compared.
        QSqlQuery q(e.db.Database());
        q.setForwardOnly(true);
        q.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
        QVERIFY(q.exec(sql));
        // The two cursors start differently: the recordset already stands on its first row, while
        // the query stands before its own and needs next(). Moving the recordset in the loop
        // header keeps them on the same row.
        for (int r = 0; r < 2; ++r, rs->MoveNext()) {
            QVERIFY(q.next());
            for (int c = 0; c < exprs.size(); ++c) {
                QVariant want = q.value(c);
                // The driver returns a plain date for a date column, but a recordset holds a date
                // and time, so the expected value is moved to midnight.
                if (want.typeId() == QMetaType::QDate && !want.isNull())
                    want = QDateTime(want.toDate(), QTime(0, 0));
                // The driver's text comes without the leading byte-order mark, so it is put back
                // before the comparison. Row 1 is the null row and must stay untouched.
                if (c == 2 && r == 0)
                    want = QString(QChar(0xFEFF)) + want.toString();
                const QVariant got = rs->Value(c);
                const QByteArray what = exprs.at(c).toUtf8() + (r ? " (null)" : "");
                // Nulls have to agree first; after that a null cell needs no comparison of type or
                // value.
                QVERIFY2(got.isNull() == want.isNull(), what.constData());
                if (want.isNull())
                    continue;
                // The types must match, with one exception: where the driver gives an unsigned
                // 64-bit number the recordset may hold a signed one. The largest value in the
                // list, 9223372036854775807, fits both.
                QVERIFY2(got.typeId() == want.typeId()
                             || (want.typeId() == QMetaType::ULongLong && got.typeId() == QMetaType::LongLong),
                         what.constData());
                // NaN is not equal even to itself, so it is tested with isnan(). Other values are
                // compared as text, and dates also as values.
                if (want.typeId() == QMetaType::Double && std::isnan(want.toDouble()))
                    QVERIFY2(std::isnan(got.toDouble()), what.constData());
                else
                    QVERIFY2(got.toString() == want.toString() && (got.typeId() != QMetaType::QDateTime || got == want),
                             (what + " " + got.toString().toUtf8() + " / " + want.toString().toUtf8()).constData());
            }
        }
    }

    void recordsetOutlivesItsConnection()
    {
        RecordsetPtr rs;
        {
            // The engine lives only inside this block. When the block ends the connection is gone,
            // while rs still holds the recordset.
            Engine e(QStringLiteral("sqlite"));
            QVERIFY(e.Ok());
            QVERIFY(makeGoods(e));
            rs = e.db.OpenRecordset(QStringLiteral("Select * From Goods"));
            QVERIFY(rs);
        }
        // The rows were read when the recordset was opened, so they can still be counted after the
        // connection has gone.
        QCOMPARE(rs->RecordCount(), 2);
        rs->SetValue(QStringLiteral("Name"), QStringLiteral("x"));
        // Writing needs the connection, so Update() and Delete() have to notice that it is gone
        // and return false rather than use it.
        QVERIFY(!rs->Update());
        QVERIFY(!rs->LastError().isEmpty());
        QVERIFY(!rs->Delete());
    }

    // Fields by name: an exact name first, else the first that differs only in letter case.
    void fieldsByName_data()
    {
        // The indexes refer to the columns selected in the test body, in the order id, ID, 数量,
        // Name.
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("index");
        QTest::newRow("exact") << "id" << 0;
        QTest::newRow("exact twin") << "ID" << 1;
        // Id matches neither twin exactly, so the first one that differs only in letter case wins,
        // at index 0.
        QTest::newRow("case differs") << "Id" << 0;
        QTest::newRow("upper") << "NAME" << 3;
        QTest::newRow("not ASCII") << "数量" << 2;
        QTest::newRow("missing not ASCII") << "金额" << -1;
        QTest::newRow("missing") << "Qty" << -1;
        QTest::newRow("empty") << "" << -1;
    }
    void fieldsByName()
    {
        QFETCH(QString, name);
        QFETCH(int, index);
        Engine e(QStringLiteral("sqlite"));
        QVERIFY2(e.Ok(), qPrintable(e.Error()));
        // Two of the names differ only in letter case, and each column holds its own index plus
        // one, so the value shows which column a lookup reached.
        RecordsetPtr rs = e.db.OpenRecordset(QStringLiteral("Select 1 As id, 2 As ID, 3 As 数量, 4 As Name"));
        QVERIFY(rs);
        QCOMPARE(rs->FieldIndex(name), index);
        // For ID the index is 1 and the value 2. A name that is not found has index -1 and reads
        // as an invalid value.
        QCOMPARE(rs->Value(name), index >= 0 ? QVariant(index + 1) : QVariant());

        // Many fields: every one is found under any letter case.
        QStringList cols;
        // Both places of %1 are filled, so column 7 reads 7 As Field7. The search below uses
        // FIELD7, which matches no name exactly and has to be found without regard to case.
        for (int i = 0; i < 40; ++i)
            cols << QStringLiteral("%1 As Field%1").arg(i);
        rs = e.db.OpenRecordset(QStringLiteral("Select ") + cols.join(QLatin1Char(',')));
        QVERIFY(rs);
        for (int i = 0; i < 40; ++i)
            QCOMPARE(rs->FieldIndex(QStringLiteral("FIELD%1").arg(i)), i);
        // The names end at Field39. Field40 begins like Field4, so this also shows that a partial
        // match does not count.
        QCOMPARE(rs->FieldIndex(QStringLiteral("Field40")), -1);
    }

    // Lists selects with the one table a changed row could be written to. An empty name means
    // there is no such table, as with joins, groupings and unions. Only the text is examined and
    // no database is opened.
    void sourceTableOfQueries_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("table");
        QTest::newRow("plain") << "Select * From Goods" << "Goods";
        // The comma inside the quoted value must not be taken for a list of tables. The name comes
        // back in the letter case it was written in.
        QTest::newRow("where order") << "select ID, Name from goods where Name = 'a, b' order by ID" << "goods";
        QTest::newRow("alias") << "Select g.* From Goods g Where g.ID = 1" << "Goods";
        QTest::newRow("as alias") << "Select * From Goods As g" << "Goods";
        // The brackets are removed from the name, and the From inside the Where subquery does not
        // add a second table.
        QTest::newRow("brackets") << "Select * From [Goods] Where ID In (Select ID From Other)" << "Goods";
        QTest::newRow("top") << "Select Top 1 * From Goods Order By ID Desc" << "Goods";
        // The first From in this text belongs to the subquery in parentheses; the one that counts
        // is the outer one.
        QTest::newRow("subquery column") << "Select ID, (Select Max(x) From T2) As M From Goods" << "Goods";
        QTest::newRow("two tables") << "Select * From Goods, Units" << "";
        QTest::newRow("join") << "Select * From Goods Inner Join Units On Goods.U = Units.ID" << "";
        QTest::newRow("group") << "Select Name, Count(*) From Goods Group By Name" << "";
        QTest::newRow("distinct") << "Select Distinct Name From Goods" << "";
        QTest::newRow("union") << "Select ID From Goods Union Select ID From Units" << "";
        QTest::newRow("derived") << "Select * From (Select * From Goods) x" << "";
        QTest::newRow("quoted name") << "Select * From \"Goods\" Where 1 = 1" << "Goods";
        // A name with a schema in front is not accepted as a plain table name, so such a recordset
        // has no source table.
        QTest::newRow("schema") << "Select * From dbo.Goods" << "";
        QTest::newRow("no from") << "Select 1" << "";
    }
    void sourceTableOfQueries()
    {
        QFETCH(QString, sql);
        QFETCH(QString, table);
        QCOMPARE(DbAdoText::SourceTableOf(sql), table);
    }

    // A stored date's key read straight from its digits is the one its day and time give,
    // and what is no date in the long way is none in the short one.
    void dateKeys_data()
    {
        QTest::addColumn<QByteArray>("text");
        // The texts are valid dates with either separator, calendar edges such as 29 February in
        // 2000 and in 1900, and texts that are nearly right. Several wrong ones are exactly 19
        // characters long, like a full date and time, so checking the length alone would not turn
        // them down.
        for (const char *t : {"2023-06-01 12:34:56", "2023/06/01 12:34:56", "2023-06-01T00:00:00", "2024-02-29 23:59:59",
                              "0001-01-01 00:00:00", "9999-12-31 23:59:59", "1899-12-30 00:00:00", "2000-02-29 01:02:03",
                              "2023-06-01", "2023-6-1 8:05:00", "2023-06-01 12:34:56.5", "12:34:56", "2023-02-29 00:00:00",
                              "1900-02-29 00:00:00", "0000-01-01 00:00:00", "2023-13-01 00:00:00", "2023-00-10 00:00:00",
                              "2023-06-31 00:00:00", "2023-06-00 00:00:00", "2023-06-01 24:00:00", "2023-06-01 12:60:00",
                              "2023-06-01 12:34:60", "2023-06/01 12:34:56", "2023-06-01x12:34:56", "2023-06-01 12:34:5x",
                              "2023-06-01 12:34:56 ", " 2023-06-01 12:34:5", "abcdefghijklmnopqrs"})
            QTest::newRow(t) << QByteArray(t);
    }
    void dateKeys()
    {
        QFETCH(QByteArray, text);
        QDate date;
        QTime time;
        // ParseDateParts() sets the standard here: the table does not say which texts are valid,
        // only that both parsers must agree. The key is compared only when there is a date, since
        // otherwise there is nothing to compare it with.
        const bool parts = DbAdoText::ParseDateParts(text.constData(), int(text.size()), &date, &time);
        qint64 key = -1;
        QCOMPARE(DbAdoText::ParseDateKey(text.constData(), int(text.size()), &key), parts);
        if (parts)
            QCOMPARE(key, Recordset::RawValue::DateKey(date, time));
    }

    void splitStatements_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("count");
        QTest::newRow("one") << "Select 1" << 1;
        // What follows the last semicolon is only a comment, which does not count as a statement,
        // and the semicolon within it separates nothing.
        QTest::newRow("trailing semicolon and comment") << "Select 1; -- done; really" << 1;
        QTest::newRow("quoted semicolons") << "Insert Into T Values ('a;b', \"c;d\"); Select 2" << 2;
        QTest::newRow("doubled quote") << "Select 'it''s; fine'; Select 3" << 2;
        // After the C++ escape the SQL reads E'a\';b'. In an E string the backslash keeps the
        // quote from ending it, so the semicolon is still part of the text.
        QTest::newRow("backslash string") << "Select E'a\\';b'; Select 4" << 2;
        // Everything between the two $$ marks is one string in PostgreSQL, so the semicolons of
        // the function body do not split the statement.
        QTest::newRow("dollar body") << "Create Function f() Returns int As $$ Begin Return 1; End; $$ Language plpgsql; Select 5" << 2;
        QTest::newRow("tagged body") << "Do $x$ Begin Perform 1; End $x$; Select 6" << 2;
        // PostgreSQL's block comments nest. The semicolon after the inner closing mark is still
        // inside the outer comment and must not split.
        QTest::newRow("block comment") << "Select 1 /* ; */; /* a /* nested ; */ ; */ Select 7" << 2;
    }
    void splitStatements()
    {
        QFETCH(QString, sql);
        QFETCH(int, count);
        QCOMPARE(DbAdoText::SplitStatements(sql).size(), count);
    }

    void failuresGiveNothingAndLastError_data() { engineRows(); }
    // Follows the error state of one connection through bad statements, a success, a half-bad
    // batch and a closed connection. A failed OpenRecordset() gives a null pointer and a failed
    // ExecuteSql() gives false, each with a text in LastError().
    void failuresGiveNothingAndLastError()
    {
        OPEN_ENGINE(e);
        QVERIFY(makeGoods(e));
        QVERIFY(!e.db.OpenRecordset(QStringLiteral("Select * From NoSuchTable")));
        QVERIFY(!e.db.LastError().isEmpty());
        QVERIFY(!e.db.ExecuteSql(QStringLiteral("Update NoSuchTable Set x = 1")));
        QVERIFY(!e.db.LastError().isEmpty());
        QVERIFY(!e.db.ExecuteSql(QStringLiteral("this is not sql")));
        // Success clears the text: the schema upgrade reads an empty LastError as success.
        QVERIFY(e.db.ExecuteSql(QStringLiteral("UPDATE Goods SET Qty = Qty + 1")));
        QVERIFY(e.db.LastError().isEmpty());
        QCOMPARE(e.db.RowsAffected(), 2);
        // A text of several statements runs whole or not at all.
        QVERIFY(!e.db.ExecuteSql(QStringLiteral("UPDATE Goods SET Qty = 100 WHERE ID = 1; UPDATE NoSuchTable SET x = 1")));
        // Qty was 3 and the update above made it 4. Reading 4 here shows that the batch's first
        // statement, which was valid by itself, did not leave its 100 behind.
        RecordsetPtr rs = e.db.OpenRecordset(QStringLiteral("Select Qty From Goods Where ID = 1"));
        QVERIFY(rs);
        QCOMPARE(rs->Value(0).toInt(), 4);
        // A recordset of several statements is refused rather than half read.
        if (!e.IsServer())
            QVERIFY(!e.db.OpenRecordset(QStringLiteral("Select 1; Select 2")));

        // After closing, calls fail with an error text instead of crashing. OpenConnection() then
        // needs no new settings, and the table is found again.
        e.db.CloseConnection();
        QVERIFY(!e.db.IsOpen());
        QVERIFY(!e.db.ExecuteSql(QStringLiteral("UPDATE Goods SET Qty = 1")));
        QVERIFY(!e.db.LastError().isEmpty());
        QVERIFY(!e.db.OpenRecordset(QStringLiteral("Select * From Goods")));
        // The object stays and opens again.
        QVERIFY2(e.db.OpenConnection(), qPrintable(e.db.LastError()));
        QVERIFY(e.db.OpenConnection());  // reopening an open connection
        QVERIFY(e.db.TableExists(QStringLiteral("goods")));
    }

    // What a connection runs reaches its observer as the engine gets it (the benchmarks replay
    // it as a command's floor): each statement with its values, on the server the savepoints
    // that guard a statement too; nothing after the observer is cleared.
    void statementObserver_data() { engineRows(); }
    void statementObserver()
    {
        OPEN_ENGINE(e);
        QVERIFY(makeGoods(e));
        // The observer writes into this local list by reference. The list is destroyed before e,
        // which was declared earlier, so the observer has to be removed before the test ends.
        QList<std::pair<QString, QVariantList>> seen;
        SetStatementObserver(e.db, [&](const QString &sql, const QVariantList &values) { seen.append({sql, values}); });
        QVERIFY(e.db.ExecuteSqlParams(QStringLiteral("UPDATE Goods SET Qty = ? WHERE ID = ?"), {5, 1}));
        QVERIFY(e.db.OpenRecordset(QStringLiteral("Select Name From Goods Where ID = 1")));
        QCOMPARE(seen.size(), 2);
        // Only the beginning is compared, so the test does not depend on how the placeholders are
        // written when they reach the engine. The values 5 and 1 are checked separately, in the
        // order they were bound.
        QVERIFY(seen[0].first.startsWith(QLatin1String("UPDATE Goods SET Qty")));
        QCOMPARE(seen[0].second, (QVariantList{5, 1}));
        // The observer sees the statement after ConvertSql(), not as the caller wrote it.
        QCOMPARE(seen[1].first, e.db.ConvertSql(QStringLiteral("Select Name From Goods Where ID = 1")));
        QVERIFY(seen[1].second.isEmpty());
        seen.clear();
        {
            DbTransaction t(e.db);
            DbContinueOnError goOn(e.db);
            QVERIFY(e.db.ExecuteSql(QStringLiteral("DELETE FROM Goods WHERE ID = 2")));
            QVERIFY(t.Commit());
        }
        QStringList texts;
        // The transaction may add statements of its own, so the texts are filtered instead of
        // counted as a whole.
        for (const auto &s : seen)
            texts << s.first;
        QCOMPARE(texts.filter(QStringLiteral("DELETE FROM Goods")).size(), 1);
        // Under DbContinueOnError the server gets two statements naming SAVEPOINT for the one
        // DELETE; the local engine gets none.
        QCOMPARE(texts.filter(QStringLiteral("SAVEPOINT")).size(), e.db.DbKind() == DbAdo::KindServer ? 2 : 0);
        SetStatementObserver(e.db, {});
        seen.clear();
        QVERIFY(e.db.ExecuteSql(QStringLiteral("DELETE FROM Goods")));
        QVERIFY(seen.isEmpty());
    }

    void boundValues_data() { engineRows(); }
    void boundValues()
    {
        OPEN_ENGINE(e);
        QVERIFY(makeGoods(e));
        // Put into the SQL text, this value would close the quote and drop the table. Bound as a
        // value it must come back character for character, which also shows that the table is
        // still there.
        const QString evil = QStringLiteral("x'); DROP TABLE Goods; --");
        QVERIFY2(e.db.ExecuteSqlParams(QStringLiteral("INSERT INTO Goods (ID, Name, BillDate) VALUES (?, ?, ?)"),
                                       {7, evil, QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5))}),
                 qPrintable(e.db.LastError()));
        QCOMPARE(e.db.RowsAffected(), 1);
        // The stored time is 03:04:05 and the bound limit is midnight of the same day, so the row
        // is found only if the date is bound as a date and time that compares correctly.
        RecordsetPtr rs = e.db.OpenRecordsetParams(QStringLiteral("Select Name, BillDate From Goods Where ID = ? And BillDate >= ?"),
                                                   {7, QDateTime(QDate(2026, 1, 2), QTime(0, 0))});
        QVERIFY2(rs, qPrintable(e.db.LastError()));
        QCOMPARE(rs->RecordCount(), 1);
        QCOMPARE(rs->Value(0).toString(), evil);
        QCOMPARE(rs->Value(1).toDateTime(), QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)));
        // A null value binds as null; a boolean fits a number column on both engines.
        QVERIFY(e.db.ExecuteSqlParams(QStringLiteral("UPDATE Goods SET Qty = ? WHERE ID = ?"), {QVariant(), 1}));
        rs = e.db.OpenRecordset(QStringLiteral("Select Qty From Goods Where ID = 1"));
        QVERIFY(!rs->Value(0).isValid());
        // PostgreSQL does not assign a boolean to an integer column by itself, so true has to
        // reach the column as 1.
        QVERIFY2(e.db.ExecuteSqlParams(QStringLiteral("UPDATE Goods SET Qty = ? WHERE ID = ?"), {true, 1}),
                 qPrintable(e.db.LastError()));
        rs = e.db.OpenRecordset(QStringLiteral("Select Qty From Goods Where ID = 1"));
        QCOMPARE(rs->Value(0).toInt(), 1);
        // ... and a boolean column takes a boolean, written back through a recordset too.
        QVERIFY(e.db.ExecuteSql(QStringLiteral("CREATE TABLE Flags (ID integer PRIMARY KEY, Done boolean)")));
        QVERIFY2(e.db.ExecuteSqlParams(QStringLiteral("INSERT INTO Flags (ID, Done) VALUES (?, ?)"), {1, true}),
                 qPrintable(e.db.LastError()));
        rs = e.db.OpenRecordset(QStringLiteral("Select * From Flags"));
        QCOMPARE(rs->FieldType(1), int(Recordset::adBoolean));
        QCOMPARE(rs->Value(1), QVariant(true));
        // The text is converted to the type of the field before it is written, so the column ends
        // up with a real false and not with a text.
        rs->SetValue(1, QStringLiteral("false"));
        QVERIFY2(rs->Update(), qPrintable(rs->LastError()));
        rs = e.db.OpenRecordset(QStringLiteral("Select Done From Flags"));
        QCOMPARE(rs->Value(0), QVariant(false));
    }

    // A bulk load writes every value exactly, nulls and escapes included, on both engines;
    // a row the table refuses leaves nothing of the load, outside a transaction and inside
    // one held open by DbContinueOnError (the rows before the load stay).
    void bulkInsert_data() { engineRows(); }
    // Loads rows, makes loads fail in different surroundings and counts what stays. The count is 6
    // after the first load, 9 after the transaction under DbContinueOnError, and must remain 9
    // until the long load at the end.
    void bulkInsert()
    {
        OPEN_ENGINE(e);
        QVERIFY(makeGoods(e));
        const QStringList cols{QStringLiteral("ID"), QStringLiteral("Name"), QStringLiteral("Qty"), QStringLiteral("Price"),
                               QStringLiteral("BillDate"), QStringLiteral("Photo")};
        // Holds the characters most likely to be damaged: quotes for SQL text, and tab, line
        // breaks, backslash, \N and \. which have a meaning in PostgreSQL's COPY format.
        const QString odd = QStringLiteral("O'Brien \"x\"\t tab\nline\r\\N back\\slash \\. 毛巾");
        // The length is given because the first byte is zero, and without it the array would end
        // there. The five bytes are 0, 1, a backslash, a tab and 255.
        const QByteArray blob("\x00\x01\\\t\xff", 5);
        const QDateTime when(QDate(2026, 4, 5), QTime(6, 7, 8));
        // Row 11 is null in every column but its key, row 12 has an empty text that must not turn
        // into null, and row 13 is a single backslash.
        QVERIFY2(e.db.BulkInsert(QStringLiteral("Goods"), cols,
                                 {{10, odd, 4, 1.25, when, blob},
                                  {11, QVariant(), QVariant(), QVariant(), QVariant(), QVariant()},
                                  {12, QStringLiteral(""), 0, -3.5, QVariant(), QByteArray()},
                                  {13, QStringLiteral("\\"), 1, 0, QVariant(), QVariant()}}),
                 qPrintable(e.db.LastError()));
        QCOMPARE(e.db.RowsAffected(), 4);
        RecordsetPtr rs = e.db.OpenRecordset(QStringLiteral("Select ID, Name, Qty, Price, BillDate, Photo From Goods Where ID >= 10 Order By ID"));
        QVERIFY(rs);
        QCOMPARE(rs->RecordCount(), 4);
        QCOMPARE(rs->Value(1).toString(), odd);
        QCOMPARE(rs->Value(2).toInt(), 4);
        QCOMPARE(rs->Value(3).toDouble(), 1.25);
        QCOMPARE(rs->Value(4).toDateTime(), when);
        QCOMPARE(rs->Value(5).toByteArray(), blob);
        rs->MoveNext();
        // Starts at 1 because column 0 is the key, the one value in row 11 that is not null.
        for (int f = 1; f < 6; ++f)
            QVERIFY2(!rs->Value(f).isValid(), qPrintable(QString::number(f)));
        rs->MoveNext();
        QVERIFY(rs->Value(1).isValid());
        QCOMPARE(rs->Value(1).toString(), QString());
        QCOMPARE(rs->Value(3).toDouble(), -3.5);
        rs->MoveNext();
        QCOMPARE(rs->Value(1).toString(), QStringLiteral("\\"));

        // Opens a new recordset for each count, so the number comes from the database and not from
        // rows read earlier.
        auto count = [&] { return e.db.OpenRecordset(QStringLiteral("Select ID From Goods"))->RecordCount(); };
        const int before = count();
        // The third row takes a number the table holds: nothing of the load is written.
        const QList<QVariantList> clash{{20, QStringLiteral("a"), 1, 1, QVariant(), QVariant()},
                                        {21, QStringLiteral("b"), 1, 1, QVariant(), QVariant()},
                                        {10, QStringLiteral("c"), 1, 1, QVariant(), QVariant()},
                                        {22, QStringLiteral("d"), 1, 1, QVariant(), QVariant()}};
        QVERIFY(!e.db.BulkInsert(QStringLiteral("Goods"), cols, clash));
        QVERIFY(!e.db.LastErrorCode().isEmpty());
        QCOMPARE(count(), before);
        {
            DbTransaction t(e.db);
            DbContinueOnError goOn(e.db);
            QVERIFY(e.db.ExecuteSql(QStringLiteral("INSERT INTO Goods (ID, Name) VALUES (30, 'kept')")));
            // The failed load undoes only itself: row 30, inserted before it, stays and the
            // transaction goes on.
            QVERIFY(!e.db.BulkInsert(QStringLiteral("Goods"), cols, clash));
            // Takes rows 20 and 22 from the clashing list. Together with row 30 that makes the
            // three rows added to the count.
            QVERIFY(e.db.BulkInsert(QStringLiteral("Goods"), cols, {clash[0], clash[3]}));
            QVERIFY2(t.Commit(), qPrintable(e.db.LastError()));
        }
        QCOMPARE(count(), before + 3);
        // Without it the failed load ends the transaction: the commit writes nothing.
        {
            DbTransaction t(e.db);
            QVERIFY(e.db.ExecuteSql(QStringLiteral("INSERT INTO Goods (ID, Name) VALUES (31, 'lost')")));
            // With no DbContinueOnError in force the failure spoils the transaction, so Commit()
            // returns false and row 31 goes with it.
            QVERIFY(!e.db.BulkInsert(QStringLiteral("Goods"), cols, clash));
            QVERIFY(!t.Commit());
        }
        QCOMPARE(count(), before + 3);
        // A text with a NUL, a name that is no plain name and a short row never reach SQL.
        QVERIFY(!e.db.BulkInsert(QStringLiteral("Goods"), cols,
                                 {{40, QStringLiteral("a") + QChar(0) + QStringLiteral("b"), 1, 1, QVariant(), QVariant()}}));
        QCOMPARE(e.db.LastErrorCode(), QStringLiteral("NUL"));
        // Table and column names cannot be bound as values, so a name that is not a plain one is
        // refused before any SQL is built from it.
        QVERIFY(!e.db.BulkInsert(QStringLiteral("Goods; DROP TABLE Goods"), {QStringLiteral("ID")}, {{41}}));
        QVERIFY(!e.db.BulkInsert(QStringLiteral("Goods"), cols, {{42, QStringLiteral("short")}}));
        QCOMPARE(count(), before + 3);

        // A load longer than the rows one statement takes: every row with its own values, and
        // a clash in its last rows leaves nothing of it.
        QList<QVariantList> many;
        for (int i = 0; i < 150; ++i)
            many.append({1000 + i, QStringLiteral("n%1").arg(i), i, i * 0.5, QVariant(), QVariant()});
        QList<QVariantList> clashing = many;
        // Row 148 of 150 gets the key of the load's own first row. By then many rows have gone in,
        // and all of them have to disappear again.
        clashing[148][0] = 1000;
        QVERIFY(!e.db.BulkInsert(QStringLiteral("Goods"), cols, clashing));
        QCOMPARE(count(), before + 3);
        QVERIFY2(e.db.BulkInsert(QStringLiteral("Goods"), cols, many), qPrintable(e.db.LastError()));
        // The number covers the whole load, even when it took more than one statement.
        QCOMPARE(e.db.RowsAffected(), 150);
        rs = e.db.OpenRecordset(QStringLiteral("Select ID, Name, Qty, Price From Goods Where ID >= 1000 Order By ID"));
        QVERIFY(rs);
        QCOMPARE(rs->RecordCount(), 150);
        // Because of the ordering by ID, row i must hold 1000 + i and the values made from i, so
        // rows swapped or repeated between statements would be noticed.
        for (int i = 0; !rs->Eof(); rs->MoveNext(), ++i) {
            QCOMPARE(rs->Value(0).toInt(), 1000 + i);
            QCOMPARE(rs->Value(1).toString(), QStringLiteral("n%1").arg(i));
            QCOMPARE(rs->Value(2).toInt(), i);
            QCOMPARE(rs->Value(3).toDouble(), i * 0.5);
        }
    }

    void schemaQuestions_data() { engineRows(); }
    // Asks about tables, views, columns and databases in a letter case other than the one used to
    // create them, and checks that a view is not taken for a table or the reverse.
    void schemaQuestions()
    {
        OPEN_ENGINE(e);
        QVERIFY(makeGoods(e));
        QVERIFY(e.db.ExecuteSql(QStringLiteral("CREATE VIEW vGoods AS SELECT ID, Name FROM Goods")));
        QVERIFY(e.db.TableExists(QStringLiteral("GOODS")));
        QVERIFY(!e.db.TableExists(QStringLiteral("vGoods")));
        QVERIFY(!e.db.TableExists(QStringLiteral("Nothing")));
        QVERIFY(e.db.ViewExists(QStringLiteral("VGOODS")));
        QVERIFY(!e.db.ViewExists(QStringLiteral("Goods")));
        const QStringList cols = e.db.TableColumns(QStringLiteral("goods"));
        QCOMPARE(cols.size(), 7);
        // Compared in lower case because PostgreSQL folds unquoted names to lower case while
        // SQLite keeps them as written.
        QCOMPARE(cols.first().toLower(), QStringLiteral("id"));
        QVERIFY(e.db.TableColumns(QStringLiteral("Nothing")).isEmpty());
        QVERIFY(e.db.ClearTable(QStringLiteral("Goods")));
        QCOMPARE(e.db.OpenRecordset(QStringLiteral("Select * From Goods"))->RecordCount(), 0);
        // The name becomes part of a statement, so anything beyond a plain name is refused, and
        // the table is still there afterwards.
        QVERIFY(!e.db.ClearTable(QStringLiteral("Goods; DROP TABLE Goods")));
        QVERIFY(e.db.TableExists(QStringLiteral("Goods")));
        if (e.IsServer()) {
            QVERIFY(e.db.DatabaseExists(e.Name().toUpper()));
            QVERIFY(!e.db.DatabaseExists(QStringLiteral("no_such_database_here")));
            QVERIFY(e.db.ConnectionText().contains(e.Name()));
        } else {
            // A local file has no other databases beside it, so the answer is no even for a name
            // the server would know.
            QVERIFY(!e.db.DatabaseExists(QStringLiteral("master")));
            QVERIFY(e.db.ConnectionText().contains(e.Path()));
        }
    }

    void transactions_data() { engineRows(); }
    // Runs transactions through each way they can end. The row count carries the result along: 2
    // at the start, 3 after the nested commit, 5 after the one under DbContinueOnError, and
    // unchanged by the ones that fail.
    void transactions()
    {
        OPEN_ENGINE(e);
        QVERIFY(makeGoods(e));
        auto count = [&] { return e.db.OpenRecordset(QStringLiteral("Select ID From Goods"))->RecordCount(); };

        // A rollback leaves nothing.
        QVERIFY(e.db.BeginTrans());
        QVERIFY(e.db.ExecuteSql(QStringLiteral("INSERT INTO Goods (ID, Name) VALUES (10, 'a')")));
        // The connection sees its own uncommitted row, so the count is 3 until the rollback.
        QCOMPARE(count(), 3);
        QVERIFY(e.db.RollbackTrans());
        QCOMPARE(count(), 2);
        // The transaction has already ended, so a second rollback has nothing to undo and returns
        // false.
        QVERIFY(!e.db.RollbackTrans());

        // Nested guards join the outer one; only the outermost commit writes.
        {
            DbTransaction outer(e.db);
            QVERIFY(outer.IsActive());
            {
                DbTransaction inner(e.db);
                QVERIFY(e.db.ExecuteSql(QStringLiteral("INSERT INTO Goods (ID, Name) VALUES (11, 'b')")));
                QVERIFY(inner.Commit());
            }
            // The inner commit only takes the depth from 2 to 1. Row 11 is not permanent before
            // the outer commit brings it to 0.
            QCOMPARE(e.db.TransDepth(), 1);
            QVERIFY(outer.Commit());
        }
        QCOMPARE(e.db.TransDepth(), 0);
        QCOMPARE(count(), 3);

        // An inner guard that leaves early rolls the whole transaction back.
        {
            DbTransaction outer(e.db);
            QVERIFY(e.db.ExecuteSql(QStringLiteral("INSERT INTO Goods (ID, Name) VALUES (12, 'c')")));
            {
                DbTransaction inner(e.db);
                QVERIFY(e.db.ExecuteSql(QStringLiteral("INSERT INTO Goods (ID, Name) VALUES (13, 'd')")));
            }
            // The inner guard went out of scope without a commit, so the outer one can no longer
            // succeed: rows 12 and 13 are both lost, and LastError() says why.
            QVERIFY(!outer.Commit());
            QVERIFY(!e.db.LastError().isEmpty());
        }
        QCOMPARE(count(), 3);

        // A guard that is never committed rolls back when it goes.
        {
            DbTransaction t(e.db);
            QVERIFY(e.db.ExecuteSql(QStringLiteral("INSERT INTO Goods (ID, Name) VALUES (14, 'e')")));
        }
        QCOMPARE(count(), 3);

        // Under DbContinueOnError a failing statement inside a transaction does not end it:
        // the work before and after it is committed.
        {
            DbTransaction t(e.db);
            DbContinueOnError goOn(e.db);
            QVERIFY(e.db.ExecuteSql(QStringLiteral("INSERT INTO Goods (ID, Name) VALUES (15, 'f')")));
            QVERIFY(!e.db.ExecuteSql(QStringLiteral("INSERT INTO Goods (ID, Name) VALUES (15, 'dup')")));
            // A failing select is survived as well as a failing insert. On PostgreSQL either one
            // would otherwise block every later statement until the rollback.
            QVERIFY(!e.db.OpenRecordset(QStringLiteral("Select * From NoSuchTable")));
            QVERIFY(e.db.ExecuteSql(QStringLiteral("INSERT INTO Goods (ID, Name) VALUES (16, 'g')")));
            RecordsetPtr rs = e.db.OpenRecordset(QStringLiteral("Select * From Goods Where ID = 16"));
            QVERIFY(rs);
            // Writing through a recordset takes part in the same open transaction and is committed
            // with it.
            rs->SetValue(QStringLiteral("Name"), QStringLiteral("h"));
            QVERIFY(rs->Update());
            QVERIFY2(t.Commit(), qPrintable(e.db.LastError()));
        }
        QCOMPARE(count(), 5);
        RecordsetPtr rs = e.db.OpenRecordset(QStringLiteral("Select Name From Goods Where ID = 15"));
        QCOMPARE(rs->Value(0).toString(), QStringLiteral("f"));

        // Without it a statement costs one round trip, and a failure ends the transaction:
        // the commit rolls everything back and says so.
        {
            DbTransaction t(e.db);
            const qint64 before = e.db.StatementCount();
            QVERIFY(e.db.ExecuteSql(QStringLiteral("INSERT INTO Goods (ID, Name) VALUES (17, 'i')")));
            // Exactly one statement is counted, so no savepoints are set around it. That is the
            // price of DbContinueOnError, paid only where it is in force.
            QCOMPARE(e.db.StatementCount() - before, qint64(1));
            QVERIFY(!e.db.ExecuteSql(QStringLiteral("INSERT INTO Goods (ID, Name) VALUES (17, 'dup')")));
            QVERIFY(!t.Commit());
            QVERIFY(!e.db.LastError().isEmpty());
        }
        QCOMPARE(count(), 5);

        // Closing the connection rolls an open transaction back.
        QVERIFY(e.db.BeginTrans());
        // The deleted rows must come back, because closing the connection abandons the open
        // transaction. After reopening, the depth is 0 and all 5 rows are there.
        QVERIFY(e.db.ExecuteSql(QStringLiteral("DELETE FROM Goods")));
        e.db.CloseConnection();
        QVERIFY(e.db.OpenConnection());
        QCOMPARE(e.db.TransDepth(), 0);
        QCOMPARE(count(), 5);
    }

    // Sets a password on a local file, then opens the file with a second connection using a wrong
    // password, the right one, and any one after the password is removed.
    void localFilePassword()
    {
        Engine e(QStringLiteral("sqlite"));
        QVERIFY(e.Ok());
        // A file without a verifier opens with any password.
        QVERIFY(e.db.ExecuteSql(QStringLiteral("CREATE TABLE T (ID integer)")));
        QVERIFY(e.db.SetFilePassword(QStringLiteral("tarvel_580972")));
        e.db.CloseConnection();

        // A separate object is used so that the password it is given is its own and not one left
        // over from the connection that set it.
        DbAdo other;
        other.SetDbKind(DbAdo::KindLocal);
        other.SetDataSource(e.Path());
        other.SetPassword(QStringLiteral("wb907"));
        QVERIFY(!other.OpenConnection());
        QCOMPARE(other.LastError(), QStringLiteral("数据库密码错误"));
        QVERIFY(!other.IsOpen());
        other.SetPassword(QStringLiteral("tarvel_580972"));
        QVERIFY2(other.OpenConnection(), qPrintable(other.LastError()));
        QVERIFY(other.TableExists(QStringLiteral("T")));
        // Removing the password opens the file to any password again.
        QVERIFY(other.SetFilePassword(QString()));
        // The connection is still open here. OpenConnection() is called again with the changed
        // password and must succeed, now that the file no longer asks for one.
        other.SetPassword(QStringLiteral("anything"));
        QVERIFY(other.OpenConnection());
    }

    void missingOrBadFilesDoNotOpen()
    {
        QTemporaryDir dir;
        const QString missing = dir.filePath(QStringLiteral("none.sys"));
        DbAdo db;
        db.SetDbKind(DbAdo::KindLocal);
        db.SetDataSource(missing);
        QVERIFY(!db.OpenConnection());
        // The message names the file, so the user can see which path was tried.
        QVERIFY(db.LastError().contains(missing));
        QVERIFY(!QFile::exists(missing));  // no empty file made on the way

        // SQLite opens a file without reading it, so content that is no database shows only on the
        // first access. OpenConnection() has to read something to be able to refuse this file.
        const QString junk = dir.filePath(QStringLiteral("junk.sys"));
        QFile f(junk);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
        f.close();
        db.SetDataSource(junk);
        QVERIFY(!db.OpenConnection());
        QVERIFY(!db.LastError().isEmpty());

        QString error;
        QVERIFY(DbAdo::CreateLocalFile(missing, &error));
        // The file exists after the first call, so the second must fail and leave it alone instead
        // of replacing it with an empty one.
        QVERIFY(!DbAdo::CreateLocalFile(missing, &error));
        QVERIFY(!error.isEmpty());
        db.SetDataSource(missing);
        QVERIFY(db.OpenConnection());
        // Either the call is refused, or the connection's own password follows the new one, so
        // that it can open the file again.
        QVERIFY(!db.SetFilePassword(QStringLiteral("x")) || db.Password() == QStringLiteral("x"));

        DbAdo none;
        // The unknown kind is accepted by the setter and reported when the connection is opened.
        none.SetDbKind(7);
        QVERIFY(!none.OpenConnection());
        QVERIFY(!none.LastError().isEmpty());
    }

    void connectionLivesUntilTheProgramEnds()
    {
        // Like the program's global connections: never closed, destroyed after the
        // application object at exit (the test executable must end cleanly).
        static QTemporaryDir dir;
        // Function statics are destroyed in reverse order of construction. Declared after dir, the
        // connection closes its file before the temporary directory is removed.
        static DbAdo global;
        const QString path = dir.filePath(QStringLiteral("global.sys"));
        QVERIFY(DbAdo::CreateLocalFile(path));
        // No SetDbKind() call is needed here, because a new DbAdo opens local files by default.
        global.SetDataSource(path);
        QVERIFY(global.OpenConnection());
        QVERIFY(global.ExecuteSql(QStringLiteral("CREATE TABLE T (ID integer)")));
    }

    void serverDatabaseNames()
    {
        if (!ServerTest::Configured())
            SKIP_OR_FAIL_WITHOUT_SERVER("no PostgreSQL server (SPADESK_PG_HOST unset)");
        Engine e(QStringLiteral("postgres"));
        QVERIFY2(e.Ok(), qPrintable(e.Error()));
        // "master" is the server's administration database; a name in other letter case
        // finds the database that an unquoted CREATE DATABASE made.
        DbAdo db;
        Engine::setServer(db, QStringLiteral("MASTER"));
        QVERIFY2(db.OpenConnection(), qPrintable(db.LastError()));
        QVERIFY(db.DatabaseExists(e.Name()));
        // The new name takes effect at the next OpenConnection(), which drops the connection to
        // the administration database although it is still open.
        db.SetDatabaseName(e.Name().toUpper());
        QVERIFY2(db.OpenConnection(), qPrintable(db.LastError()));  // reopens on the other database
        QVERIFY(db.ExecuteSql(QStringLiteral("CREATE TABLE T (ID integer)")));
        // The table made through db is visible through e, so both connections are on the same
        // database despite the different letter case. The unquoted T is stored as t on the server.
        QVERIFY(e.db.TableExists(QStringLiteral("t")));
        db.CloseConnection();

        Engine::setServer(db, QStringLiteral("no_such_database_here"));
        QVERIFY(!db.OpenConnection());
        QVERIFY(!db.LastError().isEmpty());
    }

    // A failure reaches the user in plain words on both engines: the log keeps the engine's
    // text, a message box never shows it, whatever message it was put into.
    void failuresInTheUsersWords_data() { engineRows(); }
    void failuresInTheUsersWords()
    {
        OPEN_ENGINE(e);
        QVERIFY(makeGoods(e));
        // Takes the place of the real message boxes, so MsgBox() below does not wait for a user
        // and its text can be checked.
        RecordingMsgService msgs;
        QVERIFY(!e.db.ExecuteSql(QStringLiteral("INSERT INTO Goods (ID, Name) VALUES (1, 'again')")));
        // The raw text is kept now because the message below is built from it, as a caller would
        // do that simply appends LastError().
        const QString raw = e.db.LastError();
        QVERIFY(!raw.isEmpty());
        QVERIFY(!e.db.LastErrorCode().isEmpty());
        const QString words = UserDbMessage(e.db);
        QCOMPARE(words, QStringLiteral("要保存的编号已被其他记录使用，本次操作没有保存，请刷新后再试！"));
        // MsgBox() has to find the engine's text inside the longer message and replace just that
        // part; the caller's own words in front of it stay.
        MsgBox(QStringLiteral("保存失败：") + raw);
        QCOMPARE(msgs.LastText(), QStringLiteral("保存失败：") + words);
        // A statement that succeeds forgets the code; the program's own texts pass unchanged.
        QVERIFY(e.db.ExecuteSql(QStringLiteral("UPDATE Goods SET Qty = 1")));
        QVERIFY(e.db.LastErrorCode().isEmpty());
        QCOMPARE(UserDbMessage(QStringLiteral("库存不足！")), QStringLiteral("库存不足！"));
    }

    // Pairs engine texts and error codes with what the user should read. PostgreSQL rows use its
    // SQLSTATE codes; for SQLite the number has a prefix, as in sqlite:5 for a busy database.
    void wordsOfEngineTexts_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("words");
        const QString conflict = QStringLiteral("其他收银台或工作站正在同时修改同一数据，本次操作没有保存，请稍后再试！");
        const QString other = QStringLiteral("数据库操作失败，本次操作没有保存（详细原因已记入错误日志）！");
        QTest::newRow("deadlock") << "ERROR:  deadlock detected" << "40P01" << conflict;
        QTest::newRow("serialization") << "could not serialize access" << "40001" << conflict;
        QTest::newRow("sqlite busy") << "database is locked" << "sqlite:5" << conflict;
        // Without a code the text itself has to be recognised, and the detail line after it must
        // not prevent that.
        QTest::newRow("deadlock text only") << "ERROR:  deadlock detected\nDETAIL: Process 1 waits" << "" << conflict;
        QTest::newRow("too long") << "value too long for type character varying(50)" << "22001"
                                  << "输入的内容过长或数值超出范围，本次操作没有保存！";
        QTest::newRow("nul") << "invalid byte sequence for encoding \"UTF8\": 0x00" << "22021" << kDbNulTextMessage;
        QTest::newRow("connection") << "server closed the connection unexpectedly" << "08006"
                                    << "与数据库的连接已中断，本次操作没有保存，请检查网络或数据库服务器后再试！";
        QTest::newRow("syntax") << "syntax error at or near \"Form\"" << "42601" << other;
        // An English text that is not recognised is replaced by the general message, so engine
        // wording does not get through even without a code.
        QTest::newRow("english without code") << "no such table: Goods" << "" << other;
        // A text the program wrote itself is shown as it is, even when the code beside it belongs
        // to an engine error.
        QTest::newRow("own text with code") << "事务中有操作失败，已全部撤销" << "42601" << "事务中有操作失败，已全部撤销";
    }
    void wordsOfEngineTexts()
    {
        QFETCH(QString, raw);
        QFETCH(QString, code);
        QFETCH(QString, words);
        QCOMPARE(UserDbMessage(raw, code), words);
    }

    // A text with a NUL character never reaches SQL: the statement fails with a clear
    // message, and inside a transaction nothing of it stays, as after any failed statement.
    void nulTextRefused_data() { engineRows(); }
    void nulTextRefused()
    {
        OPEN_ENGINE(e);
        QVERIFY(makeGoods(e));
        // The NUL character sits in the middle, so a text cut off there would still look valid and
        // would silently store half the name.
        const QString bad = QStringLiteral("毛") + QChar(0) + QStringLiteral("巾");
        QVERIFY(!e.db.ExecuteSqlParams(QStringLiteral("UPDATE Goods SET Name = ? WHERE ID = 2"), {bad}));
        QCOMPARE(e.db.LastErrorCode(), QStringLiteral("NUL"));
        QCOMPARE(UserDbMessage(e.db), kDbNulTextMessage);
        QVERIFY(!e.db.OpenRecordsetParams(QStringLiteral("Select ID From Goods Where Name = ?"), {bad}));
        // The same refusal applies when the character is in the statement text itself and not in a
        // bound value.
        QVERIFY(!e.db.ExecuteSql(QStringLiteral("UPDATE Goods SET Name = '") + bad + QStringLiteral("'")));
        {
            DbTransaction tx(e.db);
            QVERIFY(e.db.ExecuteSql(QStringLiteral("UPDATE Goods SET Qty = 50 WHERE ID = 1")));
            QVERIFY(!e.db.ExecuteSqlParams(QStringLiteral("UPDATE Goods SET Name = ? WHERE ID = 1"), {bad}));
            // The refusal happens before the engine sees anything, yet the transaction must still
            // count as failed. Otherwise the Qty of 50 would be committed without the change that
            // belongs to it.
            QVERIFY(!tx.Commit());
        }
        // The failed commit must not overwrite the code, so the caller can still tell the user the
        // real reason.
        QCOMPARE(e.db.LastErrorCode(), QStringLiteral("NUL"));
        RecordsetPtr rs = e.db.OpenRecordset(QStringLiteral("Select Qty, Name From Goods Where ID = 1"));
        QVERIFY(rs);
        QCOMPARE(rs->Value(0).toInt(), 3);
        QCOMPARE(rs->Value(1).toString(), QStringLiteral("毛巾"));
    }

    // The transaction runner runs a body again after a deadlock or serialization failure,
    // once; a second one is told in plain words and nothing stays.
    void conflictRetriedOnce()
    {
        if (!ServerTest::Configured())
            SKIP_OR_FAIL_WITHOUT_SERVER("no PostgreSQL server (SPADESK_PG_HOST unset)");
        Engine e(QStringLiteral("postgres"));
        QVERIFY2(e.Ok(), qPrintable(e.Error()));
        QVERIFY(makeGoods(e));
        // Creates a server function that raises error 40P01, PostgreSQL's code for a deadlock, so
        // a conflict can be produced at will without a second connection.
        QSqlQuery q(e.db.Database());
        QVERIFY2(q.exec(QStringLiteral("CREATE FUNCTION conflict_now() RETURNS int AS "
                                       "'BEGIN RAISE EXCEPTION ''conflict'' USING ERRCODE = ''40P01''; END' "
                                       "LANGUAGE plpgsql")),
                 qPrintable(q.lastError().text()));
        int runs = 0;
        // Makes a transaction body that fails in its first failing runs. That number is captured
        // by value because the returned lambda outlives this call, while runs is shared so the
        // test can count the attempts.
        auto body = [&](int failing) {
            return [&, failing](QString *error) {
                ++runs;
                if (!e.db.ExecuteSql(QStringLiteral("UPDATE Goods SET Qty = 7 WHERE ID = 1")))
                    return false;
                // The conflict comes after the update, so a run that fails has work to undo before
                // the body starts again.
                if (runs <= failing && !e.db.OpenRecordset(QStringLiteral("Select conflict_now()"))) {
                    *error = e.db.LastError();
                    return false;
                }
                return true;
            };
        };
        QString error;
        // With body(1), run 1 meets the conflict and is rolled back, and run 2 passes, so the
        // runner reports success after two runs.
        QVERIFY2(RunDbTransaction(e.db, body(1), &error), qPrintable(error));
        QCOMPARE(runs, 2);
        runs = 0;
        // The successful transaction left Qty at 7. Setting it back to 3 lets the last check show
        // that neither failed run wrote anything.
        QVERIFY(e.db.ExecuteSql(QStringLiteral("UPDATE Goods SET Qty = 3 WHERE ID = 1")));
        // With body(2) both runs fail and there is no third. The raw text the body put into error
        // is replaced by the user's words for this code.
        QVERIFY(!RunDbTransaction(e.db, body(2), &error));
        QCOMPARE(runs, 2);
        QCOMPARE(error, UserDbMessage(QString(), QStringLiteral("40P01")));
        RecordsetPtr rs = e.db.OpenRecordset(QStringLiteral("Select Qty From Goods Where ID = 1"));
        QCOMPARE(rs->Value(0).toInt(), 3);
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so its moc output has to be included at the
// end. That include stands outside the namespace because the generated code names the namespace
// itself.
SPADESK_TEST_MAIN(TestDbAdo)
} // namespace tst_dbado
#include "tst_dbado.moc"
