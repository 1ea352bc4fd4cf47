#include "SqlName.h"
#include "TestMain.h"

#include <QtTest>

// Names that reach SQL: only plain identifiers pass, whatever else a settings row, a
// metadata row or a user typed.
namespace tst_sqlname
{
class TestSqlName : public QObject
{
    Q_OBJECT
private slots:
    void make_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("table") << QStringLiteral("Hotel_Group") << true;
        QTest::newRow("digits and underscore only") << QStringLiteral("_01") << true;
        QTest::newRow("63 characters") << QString(63, QLatin1Char('a')) << true;
        QTest::newRow("64 characters") << QString(64, QLatin1Char('a')) << false;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("statement after it") << QStringLiteral("Goods;Delete From Goods") << false;
        QTest::newRow("comment") << QStringLiteral("Code--") << false;
        QTest::newRow("sub-select") << QStringLiteral("(Select Pwd From Sys_User)") << false;
        QTest::newRow("order direction") << QStringLiteral("Code Desc") << false;
        QTest::newRow("quote") << QStringLiteral("Na'me") << false;
        QTest::newRow("bracketed") << QStringLiteral("[Name]") << false;
        QTest::newRow("double-quoted") << QStringLiteral("\"Name\"") << false;
        QTest::newRow("qualified") << QStringLiteral("a.Code") << false;
        QTest::newRow("leading space") << QStringLiteral(" Code") << false;
        QTest::newRow("tab inside") << QStringLiteral("Co\tde") << false;
        QTest::newRow("Chinese letters") << QStringLiteral("编号") << false;
        QTest::newRow("full-width letters") << QStringLiteral("Ｃｏｄｅ") << false;
        QTest::newRow("nul inside") << QStringLiteral("Code") + QChar(0) + QStringLiteral("x") << false;
    }
    void make()
    {
        QFETCH(QString, name);
        QFETCH(bool, accepted);
        const std::optional<SqlName> checked = SqlName::Make(name);
        QCOMPARE(checked.has_value(), accepted);
        if (accepted)
            QCOMPARE(checked->text(), name);
    }

    // Names written in the code are checked by the compiler (a bad literal does not build)
    // and compare equal to the same name read at run time.
    void known()
    {
        const SqlName table = SqlName::Known("Sys_UnitTran");
        QCOMPARE(table.text(), QStringLiteral("Sys_UnitTran"));
        QVERIFY(SqlName::Make(QStringLiteral("Sys_UnitTran")) == table);
        QVERIFY(!(SqlName::Known("Sys_MoneyTran") == table));
    }
};

SPADESK_TEST_GUILESS_MAIN(TestSqlName)
} // namespace tst_sqlname
#include "tst_sqlname.moc"
