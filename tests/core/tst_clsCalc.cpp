/*
 * Exercises clsCalc, an ordered list of named numbers that also works out arithmetic expressions
 * over those names. Value takes the text between operators as whole names, looks them up without
 * regard to letter case and gives 0 when the result can't be computed. Add and Value both change
 * the string passed to them, so the tests check the caller's text as well as the result. Entries
 * are reached by name through Item, but removed by key or position.
 */
#include "RunState.h"
#include "TestMain.h"
#include "clsCalc.h"

#include <QtTest>

namespace tst_clsCalc
{
// Add takes its name by non-const reference and puts it in capitals, so a literal can't be passed
// directly; the copy takes the change.
void Put(clsCalc &calc, const QString &name, double value)
{
    QString n = name;
    calc.Add(n, value);
}

class TestClsCalc : public QObject
{
    Q_OBJECT
private slots:
    void init() { ResetRunState(); }

    // The exprAfter column is the caller's string after the call. Names are put in capitals even
    // when the evaluation then fails, as in qty/0, while a single letter is left alone.
    void value_data()
    {
        QTest::addColumn<QString>("expr");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("exprAfter");
        QTest::newRow("names in any case") << "price*qty" << 50.0 << "PRICE*QTY";
        QTest::newRow("one letter is no expression") << "a" << 0.0 << "a";
        QTest::newRow("one digit") << "7" << 7.0 << "7";
        QTest::newRow("run with blanks is not a name") << "A + 1" << 0.0 << "A + 1";
        // 20.5 - 12.5 = 8. Replacing PRICE inside PRICE2 would leave a stray digit 2 behind the
        // value.
        QTest::newRow("whole runs only") << "PRICE2-PRICE" << 8.0 << "PRICE2-PRICE";
        QTest::newRow("negative value keeps its sign") << "2*NEG" << -6.0 << "2*NEG";
        QTest::newRow("parentheses") << "(a+1)*(qty)" << 12.0 << "(A+1)*(QTY)";
        // The minus sign splits the text into X and Y, neither of which is stored, so the entry
        // X-Y can't be reached from an expression.
        QTest::newRow("name with an operator never matches") << "X-Y" << 0.0 << "X-Y";
        QTest::newRow("empty") << "" << 0.0 << "";
        QTest::newRow("blanks") << "   " << 0.0 << "   ";
        QTest::newRow("not evaluable") << "1+" << 0.0 << "1+";
        QTest::newRow("division by zero") << "qty/0" << 0.0 << "QTY/0";
        // The line feed is dropped only for the calculation, 2 + 1 = 3; the caller's string keeps
        // it.
        QTest::newRow("line feed removed") << "A+\n1" << 3.0 << "A+\n1";
    }
    void value()
    {
        QFETCH(QString, expr);
        QFETCH(double, value);
        QFETCH(QString, exprAfter);
        clsCalc calc;
        Put(calc, QStringLiteral("PRICE"), 12.5);
        Put(calc, QStringLiteral("qty"), 4);
        Put(calc, QStringLiteral("PRICE2"), 20.5);
        Put(calc, QStringLiteral("A"), 2);
        Put(calc, QStringLiteral("NEG"), -3);
        Put(calc, QStringLiteral("X-Y"), 5);
        Put(calc, QString(), 99);   // an empty name must not land between two operators
        QCOMPARE(calc.Value(expr), value);
        // Must follow the Value call, which is what rewrites expr.
        QCOMPARE(expr, exprAfter);
    }

    void addReplacesAndMovesToTheEnd()
    {
        clsCalc calc;
        Put(calc, QStringLiteral("RATE"), 1);
        Put(calc, QStringLiteral("b"), 2);
        QString name = QStringLiteral("rate");
        calc.Add(name, 3);
        // The caller's string is now in capitals, while the stored record keeps the spelling it
        // was given, "rate".
        QCOMPARE(name, QStringLiteral("RATE"));
        QCOMPARE(calc.Count(), 2);
        QStringList order;
        for (const clsCalcParmPtr &e : calc)
            order << e->name;
        // Adding a name that exists in another letter case drops the old entry and appends a new
        // one, so b moves to the front.
        QCOMPARE(order, QStringList({QStringLiteral("b"), QStringLiteral("rate")}));
        QVERIFY(calc.Exist(QStringLiteral("Rate")));
        QVERIFY(!calc.Exist(QStringLiteral("rateK")));
        QCOMPARE(calc.Item(QStringLiteral("rate"))->Value, 3.0);
        QCOMPARE(calc.Item(QStringLiteral("RATE")), calc.Item(QStringLiteral("rate")));
        // The Key field of the record stays empty; the key that Remove expects is not found there.
        QVERIFY(calc.Item(QStringLiteral("RATE"))->Key.isEmpty());
    }

    void itemTakesNamesRemoveTakesKeysAndPositions()
    {
        clsCalc calc;
        Put(calc, QStringLiteral("x"), 1);
        Put(calc, QStringLiteral("1"), 10);
        Put(calc, QStringLiteral("rate"), 2);
        QCOMPARE(calc.Item(1)->Value, 10.0);   // the name "1", not the first entry
        QVERIFY(!calc.Item(QStringLiteral("missing")));
        QVERIFY(!calc.Remove(QStringLiteral("rate")));
        // The key is the name in capitals with a K behind it, so plain "rate" above removes
        // nothing.
        QVERIFY(calc.Remove(QStringLiteral("RATEK")));
        QVERIFY(!calc.Exist(QStringLiteral("rate")));
        // A number is a position counted from 1 here, so this removes x and not the entry named
        // "1".
        QVERIFY(calc.Remove(1));
        QVERIFY(!calc.Exist(QStringLiteral("x")));
        QVERIFY(!calc.Remove(5));
        QCOMPARE(calc.Count(), 1);
        calc.Clear();
        QCOMPARE(calc.Count(), 0);
    }

    void cloneCarriesNamesAndValuesOnly()
    {
        clsCalc calc;
        Put(calc, QStringLiteral("Fee"), 8);
        calc.Item(QStringLiteral("fee"))->Code = QStringLiteral("C1");
        calc.Item(QStringLiteral("fee"))->Func = QStringLiteral("f");
        // Code and Func were filled in just before so that their absence from the copy proves
        // something.
        clsCalc copy = calc.Clone();
        const clsCalcParmPtr e = copy.Item(QStringLiteral("FEE"));
        QCOMPARE(e->name, QStringLiteral("Fee"));
        QCOMPARE(e->Value, 8.0);
        QVERIFY(e->Code.isEmpty() && e->Func.isEmpty());
        e->Value = 9;   // a fresh record, not shared with the original
        QCOMPARE(calc.Item(QStringLiteral("fee"))->Value, 8.0);
    }
};

SPADESK_TEST_GUILESS_MAIN(TestClsCalc)
} // namespace tst_clsCalc
#include "tst_clsCalc.moc"
