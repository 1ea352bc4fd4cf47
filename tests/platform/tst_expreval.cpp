/*
 * Checks ExprEval on a table of arithmetic texts, each with the expected success flag and value,
 * and on very deep input. Failure is an empty optional together with a message, and both are
 * checked for every row.
 */
#include "ExprEval.h"
#include "RunState.h"
#include "TestMain.h"

#include <QtTest>

#include <cmath>

namespace tst_expreval
{
class TestExprEval : public QObject
{
    Q_OBJECT
private slots:
    void init() { ResetRunState(); }

    void evaluate_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("value");
        QTest::newRow("precedence") << "1+2*3" << true << 7.0;
        QTest::newRow("parentheses") << "(1+2)*3" << true << 9.0;
        QTest::newRow("nested") << "((2))*(3-(4-5))" << true << 8.0;
        QTest::newRow("negative operand") << "2*-3" << true << -6.0;
        QTest::newRow("double sign") << "--2" << true << 2.0;
        QTest::newRow("leading plus") << "+2" << true << 2.0;
        QTest::newRow("division") << "10/4" << true << 2.5;
        QTest::newRow("left to right /") << "8/2/2" << true << 2.0;
        QTest::newRow("left to right -") << "1-2-3" << true << -4.0;
        QTest::newRow("blanks") << " 1 + 2 " << true << 3.0;
        QTest::newRow("decimals") << "12.5*4" << true << 50.0;
        QTest::newRow("leading point") << ".5*2" << true << 1.0;
        QTest::newRow("empty") << "" << false << 0.0;
        QTest::newRow("blanks only") << "   " << false << 0.0;
        QTest::newRow("a name") << "A + 1" << false << 0.0;
        QTest::newRow("missing operand") << "1+" << false << 0.0;
        QTest::newRow("open parenthesis") << "(1" << false << 0.0;
        QTest::newRow("close parenthesis") << "1)" << false << 0.0;
        QTest::newRow("empty parentheses") << "()" << false << 0.0;
        QTest::newRow("division by zero") << "1/(2-2)" << false << 0.0;
        QTest::newRow("two points") << "1..2" << false << 0.0;
        QTest::newRow("juxtaposed") << "2(3)" << false << 0.0;
        // 400 nines exceed the range of a double, about 1.8e308, so the number itself fails. In
        // the next row each factor of 300 nines fits and only the product is too large.
        QTest::newRow("number too large") << QString(QStringLiteral("9").repeated(400)) << false << 0.0;
        QTest::newRow("overflow") << QString(QStringLiteral("9").repeated(300) + QStringLiteral("*") + QStringLiteral("9").repeated(300)) << false << 0.0;
    }
    void evaluate()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(double, value);
        QString error;
        const std::optional<double> v = ExprEval::Evaluate(text, &error);
        QCOMPARE(v.has_value(), ok);
        // The message must be empty exactly when a value is returned.
        QCOMPARE(error.isEmpty(), ok);
        if (ok)
            QCOMPARE(*v, value);
    }

    void deepNestingFailsInsteadOfCrashing()
    {
        // Parentheses 5000 deep are refused, though they balance. The same number of minus signs
        // must still work: an even count cancels out and leaves 1. The fallback of 0 makes a
        // refusal there fail the comparison.
        const QString deep = QString(5000, QLatin1Char('(')) + QLatin1Char('1') + QString(5000, QLatin1Char(')'));
        QVERIFY(!ExprEval::Evaluate(deep).has_value());
        QCOMPARE(ExprEval::Evaluate(QString(5000, QLatin1Char('-')) + QLatin1Char('1')).value_or(0), 1.0);
    }
};

SPADESK_TEST_GUILESS_MAIN(TestExprEval)
} // namespace tst_expreval
#include "tst_expreval.moc"
