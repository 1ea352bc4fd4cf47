// The bill finder's list query on both engines: the half-open period, the fixed filters,
// typed values that are bound (never spliced), and numeric field filters that refuse text.

#include "DbAdo.h"
#include "FindOrderQuery.h"
#include "RunState.h"
#include "TestDb.h"
#include "TestMain.h"
#include "VbRuntime.h"

#include <QtTest>

namespace tst_findorder
{
// Inserts one bill of type 41 with YTMoney 0, the type base() asks for. The defaults describe an
// audited, unvoided bill of 100 with nothing settled, so a caller passes only what its case needs
// to differ.
bool addBill(DbAdo &db, int id, const QString &code, const QString &date, int check = 1, int flagE = 0,
             const QString &maker = QStringLiteral("张三"), const QString &customer = QStringLiteral("张记"),
             double total = 100, double settled = 0, double agio = 1)
{
    return db.ExecuteSqlParams(
        QStringLiteral("Insert Into JXC_IOCK (ID, Code, OrderType, BillDate, CheckFlag, FlagE, BillMan, Customer, TotalPrice,"
                       " YSFMoney, YTMoney, Agio) Values (?, ?, 41, ?, ?, ?, ?, ?, ?, ?, 0, ?)"),
        {id, code, date, check, flagE, maker, customer, total, settled, agio});
}

// The starting filter of the tests. The end date is the last day included: with 2024-05-03 a bill
// of 23:59:59 that day is listed and one of 2024-05-04 00:00:00 is not.
FindOrderFilter base()
{
    FindOrderFilter f;
    f.table = QStringLiteral("JXC_IOCK");
    f.orderType = 41;
    f.start = QDate(2024, 5, 1);
    f.end = QDate(2024, 5, 3);
    return f;
}

// Builds and runs the query and returns the bill codes. A refusal or a database error comes back
// as a one-item list carrying its reason, so a failed comparison shows why instead of an empty
// list.
QStringList codes(DbAdo &db, const FindOrderFilter &f)
{
    FindOrderSql q;
    QString why;
    if (!BuildFindOrderSql(f, q, &why))
        return {QStringLiteral("refused: ") + why};
    RecordsetPtr rs = db.OpenRecordsetParams(q.sql, q.params);
    if (!rs)
        return {QStringLiteral("failed: ") + db.LastError()};
    QStringList out;
    for (; !rs->Eof(); rs->MoveNext())
        out << rs->Fields(QStringLiteral("Code")).Text();
    // base() asks for no order, so sorting here keeps the comparison independent of the order an
    // engine returns rows in.
    out.sort();
    return out;
}

// Bills 1 to 4 sit on either side of the two period edges. Bills 5 to 8 each vary from the default
// to tell the other filters apart. It returns void because QVERIFY leaves the function with a
// plain return.
void seed(DbAdo &db)
{
    QVERIFY(addBill(db, 1, "A-midnight", "2024-05-01 00:00:00"));
    QVERIFY(addBill(db, 2, "B-last", "2024-05-03 23:59:59"));
    QVERIFY(addBill(db, 3, "C-after", "2024-05-04 00:00:00"));
    QVERIFY(addBill(db, 4, "D-before", "2024-04-30 23:59:59"));
    QVERIFY(addBill(db, 5, "E-unaudited", "2024-05-02 10:00:00", 0));
    QVERIFY(addBill(db, 6, "F-negative", "2024-05-02 10:00:00", -1));
    QVERIFY(addBill(db, 7, "G-voided", "2024-05-02 10:00:00", 1, -1));
    // The only bill that is fully settled (50 of 50), has Agio 0.9, and carries a quote and a hash
    // in its texts.
    QVERIFY(addBill(db, 8, "H-quote", "2024-05-02 10:00:00", 1, 0, "O'Neil", "李#号", 50, 50, 0.9));
}

class TestFindOrder : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this before every data row, so no run state carries over from one row to the
    // next.
    void init() { ResetRunState(); }

    void filters_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("which");
        QTest::addColumn<QStringList>("expected");
        // What the base filter alone lists: C and D lie outside the period and G is voided.
        const QStringList valid{"A-midnight", "B-last", "E-unaudited", "F-negative", "H-quote"};
        for (int kind : {0, 1}) {
            const char *k = kind ? "postgres" : "sqlite";
            // Puts the engine in the row name, which keeps names distinct across the two passes,
            // and fills the first two columns; the caller appends the expected codes.
            const auto row = [&](const char *name) -> QTestData & { return QTest::addRow("%s %s", k, name) << kind << QString(name); };
            row("period") << valid;
            // F, with CheckFlag -1, is in neither this list nor the next: audited matches 1 and
            // not audited matches 0.
            row("audited") << QStringList{"A-midnight", "B-last", "H-quote"};
            row("not audited") << QStringList{"E-unaudited"};
            row("voided") << QStringList{"G-voided"};
            row("maker with quote") << QStringList{"H-quote"};
            row("all makers") << valid;
            row("code trimmed") << QStringList{"B-last"};
            // H drops out because 50 - 50 leaves nothing to pay; the others still owe 100.
            row("unpaid") << QStringList{"A-midnight", "B-last", "E-unaudited", "F-negative"};
            row("unpaid not on other table") << QStringList{"refused-table"};
            row("numeric field") << QStringList{"H-quote"};
            row("text field with hash") << QStringList{"H-quote"};
            row("combo numeric by data") << QStringList{"H-quote"};
        }
    }
    void filters()
    {
        QFETCH(int, kind);
        QFETCH(QString, which);
        QFETCH(QStringList, expected);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        seed(db);
        FindOrderFilter f = base();
        // Each name switches on one condition over base(); "period" matches no branch and runs the
        // base filter unchanged.
        if (which == "audited")
            f.auditIndex = 1;
        else if (which == "not audited")
            f.auditIndex = 2;
        else if (which == "voided")
            f.voided = true;
        else if (which == "maker with quote")
            f.maker = "O'Neil";
        else if (which == "all makers")
            f.maker = "所有";
        else if (which == "code trimmed")
            f.code = "  B-last ";
        else if (which == "unpaid")
            f.unpaidOnly = true;
        else if (which == "numeric field")
            f.fields << FindOrderFieldFilter{"agio", "折扣", FindOrderFieldFilter::TextBox, " 0.9 ", false, {}};
        else if (which == "text field with hash")
            f.fields << FindOrderFieldFilter{"Customer", "客户", FindOrderFieldFilter::TextBox, "#号", false, {}};
        else if (which == "combo numeric by data")
            f.fields << FindOrderFieldFilter{"Agio", "折扣", FindOrderFieldFilter::ComboBox, "九折", true, 0.9};
        // Checks only the SQL text and returns before the comparison, so this row's expected list
        // is never compared.
        if (which == "unpaid not on other table") {
            // The unpaid rest is a column of JXC_IOCK only: elsewhere the condition is left out.
            f.table = "JXC_SFB";
            f.unpaidOnly = true;
            FindOrderSql q;
            QVERIFY(BuildFindOrderSql(f, q, nullptr));
            QVERIFY(!q.sql.contains("YSFMoney"));
            return;
        }
        QCOMPARE(codes(db, f), expected);
    }

    void refused_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("message");
        QTest::newRow("letters in number") << "agio" << "九折" << "JXC_IOCK" << "折扣";
        // 1e400 is written as a number but exceeds the range of a double, so it must be refused
        // like text.
        QTest::newRow("infinite") << "cess" << "1e400" << "JXC_IOCK" << "折扣";
        QTest::newRow("bad field name") << "Customer;Drop" << "x" << "JXC_IOCK" << "Customer;Drop";
        // The field text is empty here, so the refusal has to come from the table name.
        QTest::newRow("bad table") << "Customer" << "" << "JXC_IOCK x" << "JXC_IOCK x";
    }
    void refused()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, table);
        QFETCH(QString, message);
        FindOrderFilter f = base();
        f.table = table;
        f.fields << FindOrderFieldFilter{field, "折扣", FindOrderFieldFilter::TextBox, text, false, {}};
        FindOrderSql q;
        QString why;
        QVERIFY(!BuildFindOrderSql(f, q, &why));
        // The reason must name the culprit: the field's caption for a bad value, the name itself
        // for a bad field or table.
        QVERIFY2(why.contains(message), qPrintable(why));
        // A period that ends before it starts.
        f = base();
        // Starting again from base() removes the bad field and table, leaving the reversed period
        // as the only cause of refusal.
        f.end = QDate(2024, 4, 1);
        QVERIFY(!BuildFindOrderSql(f, q, &why));
    }

    void auditModeAndOrder()
    {
        FindOrderFilter f = base();
        f.ordered = true;
        FindOrderSql q;
        QVERIFY(BuildFindOrderSql(f, q, nullptr));
        QVERIFY(q.sql.endsWith("Order By CustomerCode, Customer, Vender, BillDate"));
        f.auditMode = true;
        f.table = "HT_Auth";
        QVERIFY(BuildFindOrderSql(f, q, nullptr));
        // ordered is still set from above, yet audit mode sorts by date alone and drops the bill
        // type and state conditions. The two parameters are the period's bounds, which also shows
        // that a reused q is not appended to.
        QCOMPARE(q.sql, QString("Select * From HT_Auth Where BillDate>=? And BillDate<? Order By BillDate Desc"));
        QCOMPARE(q.params.size(), 2);
    }
};

SPADESK_TEST_MAIN(TestFindOrder)
} // namespace tst_findorder
#include "tst_findorder.moc"
