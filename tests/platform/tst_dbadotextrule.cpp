// What a save writes is what was given, on either engine: a text the engine cannot keep exactly
// (a lone half of a UTF-16 surrogate pair) and a date and time finer than the whole seconds the
// columns keep are refused with a reason, by the ordinary save of a record set and by a bulk
// load alike; a text starting with a byte-order mark keeps it.

#include "DbAdo.h"
#include "DbEngineFixture.h"
#include "DbErrors.h"
#include "RunState.h"
#include "TestMain.h"

#include <QtTest>

namespace tst_dbadotextrule
{
using namespace DbEngineTest;

namespace
{
// Makes Notes with only its key constrained, so a refusal in these tests can't come from a null or
// a length rule. The CREATE TABLE has no IF NOT EXISTS, so it needs a database that holds no Notes
// yet.
bool makeTable(Engine &e)
{
    return e.db.ExecuteSql(QStringLiteral("CREATE TABLE Notes (ID integer PRIMARY KEY, Body %1, At %2)")
                               .arg(e.IsServer() ? QStringLiteral("text") : QStringLiteral("TEXT"), e.DateType()));
}

// The row of Notes with id as stored: its text and its date and time as text.
QStringList stored(Engine &e, int id)
{
    // Reads through a fresh query, not the record set that wrote, so the answer is what the engine
    // holds and not a value still in memory.
    RecordsetPtr rs = e.db.OpenRecordsetParams(QStringLiteral("Select Body, At From Notes Where ID = ?"), {id});
    // A failed query and a missing row give the same one-element list, which can't equal the
    // two-element list of a stored row.
    if (!rs || rs->Eof())
        return {QStringLiteral("(none)")};
    // The format shows milliseconds so that a fraction kept by mistake would fail the comparison.
    // A null At comes out as an empty string.
    return {rs->Value(0).toString(), rs->Value(1).toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"))};
}
}  // namespace

// Qt Test runs each slot once for every row of the slot with the same name plus _data. Each run
// makes its own Notes, which is why all of them can use ID 1.
class TestDbAdoTextRule : public QObject
{
    Q_OBJECT
private slots:
    void init() { ResetRunState(); }

    // Two engines, two ways of writing and six values give 24 rows.
    void valuesAreStoredExactlyOrRefused_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("bulk");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("at");
        // The refusal is a fragment looked for in the error, not the whole message.
        QTest::addColumn<QString>("refusal"); // empty: stored as given
        const QDateTime whole(QDate(2025, 3, 4), QTime(5, 6, 7));
        for (const char *engine : {"sqlite", "postgres"}) {
            for (const bool bulk : {false, true}) {
                const char *how = bulk ? "bulk load" : "save";
                QTest::addRow("%s %s: a leading byte-order mark", engine, how)
                    << QString::fromLatin1(engine) << bulk << QString(QChar(0xFEFF)) + QStringLiteral("备注") << whole
                    << QString();
                // If the mark were dropped here, the text would become empty rather than merely
                // shorter.
                QTest::addRow("%s %s: a byte-order mark alone", engine, how)
                    << QString::fromLatin1(engine) << bulk << QString(QChar(0xFEFF)) << whole << QString();
                // A high half (D800 to DBFF) needs a low half (DC00 to DFFF) right after it; here
                // "b" follows.
                QTest::addRow("%s %s: a lone high surrogate", engine, how)
                    << QString::fromLatin1(engine) << bulk << QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b")
                    << whole << QStringLiteral("U+D800");
                QTest::addRow("%s %s: a lone low surrogate at the end", engine, how)
                    << QString::fromLatin1(engine) << bulk << QStringLiteral("ab") + QChar(0xDC01) << whole
                    << QStringLiteral("U+DC01");
                // The emoji is U+1F600, held in a QString as D83D DE00, so a check that refused
                // every surrogate unit would fail this row.
                QTest::addRow("%s %s: a pair is a character", engine, how)
                    << QString::fromLatin1(engine) << bulk << QStringLiteral("😀") << whole << QString();
                // The text is plain, so only the time, 05:06:07.250, can cause the refusal.
                QTest::addRow("%s %s: milliseconds", engine, how)
                    << QString::fromLatin1(engine) << bulk << QStringLiteral("x") << whole.addMSecs(250)
                    << QStringLiteral("毫秒");
            }
        }
    }
    void valuesAreStoredExactlyOrRefused()
    {
        OPEN_ENGINE(e);
        QFETCH(bool, bulk);
        QFETCH(QString, text);
        QFETCH(QDateTime, at);
        QFETCH(QString, refusal);
        QVERIFY2(makeTable(e), qPrintable(e.db.LastError()));
        bool ok;
        QString error;
        if (bulk) {
            ok = e.db.BulkInsert(QStringLiteral("Notes"), {QStringLiteral("ID"), QStringLiteral("Body"), QStringLiteral("At")},
                                 {{1, text, at}});
            // A bulk load reports its failure on the connection, while the save below reports it
            // on the record set.
            error = e.db.LastError();
        } else {
            RecordsetPtr rs = e.db.OpenRecordset(QStringLiteral("Select * From Notes"));
            QVERIFY(rs);
            rs->AddNew();
            rs->SetValue(QStringLiteral("ID"), 1);
            rs->SetValue(QStringLiteral("Body"), text);
            rs->SetValue(QStringLiteral("At"), at);
            // The new row is judged by the result of Update, after all three fields are set.
            ok = rs->Update();
            error = rs->LastError();
        }
        if (refusal.isEmpty()) {
            QVERIFY2(ok, qPrintable(error));
            QCOMPARE(stored(e, 1), (QStringList{text, at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"))}));
        } else {
            QVERIFY2(!ok, "an altered value was stored");
            QVERIFY2(error.contains(refusal), qPrintable(error));
            // A refusal must leave no row at all, not one with the bad field blanked or shortened.
            QCOMPARE(stored(e, 1), QStringList{QStringLiteral("(none)")});
        }
    }

    // A statement that writes follows the rule too; a query may compare finer times.
    void statementsFollowTheRule_data() { engineRows(); }
    void statementsFollowTheRule()
    {
        OPEN_ENGINE(e);
        QVERIFY(makeTable(e));
        const QDateTime fine(QDate(2025, 3, 4), QTime(5, 6, 7, 250));
        QVERIFY(!e.db.ExecuteSqlParams(QStringLiteral("Insert Into Notes (ID, At) Values (?, ?)"), {1, fine}));
        QVERIFY2(e.db.LastError().contains(QStringLiteral("毫秒")), qPrintable(e.db.LastError()));
        // The code lets a caller tell this refusal apart without reading the message.
        QCOMPARE(e.db.LastErrorCode(), QStringLiteral("EXACT"));
        // At is left out, so the high half at the end of Body is the only thing to refuse.
        QVERIFY(!e.db.ExecuteSqlParams(QStringLiteral("Insert Into Notes (ID, Body) Values (?, ?)"),
                                       {1, QStringLiteral("x") + QChar(0xD83D)}));
        QVERIFY2(e.db.LastError().contains(QStringLiteral("U+D83D")), qPrintable(e.db.LastError()));
        // The refusal is already in the user's words, so UserDbMessage must pass it on unchanged.
        QCOMPARE(UserDbMessage(e.db), e.db.LastError());
        // Both refused inserts used ID 1, so one look covers both, and the key is still free for
        // the next insert.
        QCOMPARE(stored(e, 1), QStringList{QStringLiteral("(none)")});
        // Taking off 250 ms gives 05:06:07.000, which the column can keep.
        QVERIFY(e.db.ExecuteSqlParams(QStringLiteral("Insert Into Notes (ID, At) Values (?, ?)"), {1, fine.addMSecs(-250)}));
        // The stored 05:06:07.000 is at or before the bound 05:06:07.250, so the row is found only
        // if the query accepts the finer time.
        RecordsetPtr rs = e.db.OpenRecordsetParams(QStringLiteral("Select ID From Notes Where At <= ?"), {fine});
        QVERIFY2(rs && !rs->Eof(), qPrintable(e.db.LastError()));
    }

    // A stored row changed through the save: the same rule.
    void changedValuesFollowTheRule_data() { engineRows(); }
    void changedValuesFollowTheRule()
    {
        OPEN_ENGINE(e);
        QVERIFY(makeTable(e));
        QVERIFY(e.db.ExecuteSql(QStringLiteral("INSERT INTO Notes (ID, Body) VALUES (1, 'kept')")));
        RecordsetPtr rs = e.db.OpenRecordset(QStringLiteral("Select * From Notes"));
        QVERIFY(rs && !rs->Eof());
        // DBFF is the last of the high halves, and nothing follows it.
        rs->SetValue(QStringLiteral("Body"), QStringLiteral("x") + QChar(0xDBFF));
        QVERIFY(!rs->Update());
        QVERIFY2(rs->LastError().contains(QStringLiteral("U+DBFF")), qPrintable(rs->LastError()));
        // Only Body is compared, since the insert left At null.
        QCOMPARE(stored(e, 1).value(0), QStringLiteral("kept"));
        // Drops the refused edit; the same record set must then still take a good value.
        rs->CancelUpdate();
        rs->SetValue(QStringLiteral("Body"), QString(QChar(0xFEFF)) + QStringLiteral("new"));
        QVERIFY2(rs->Update(), qPrintable(rs->LastError()));
        QCOMPARE(stored(e, 1).value(0), QString(QChar(0xFEFF)) + QStringLiteral("new"));
    }
};

SPADESK_TEST_GUILESS_MAIN(TestDbAdoTextRule)
} // namespace tst_dbadotextrule
#include "tst_dbadotextrule.moc"
