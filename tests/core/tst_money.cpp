// Money to the account set's decimals: one rounding rule, half to the even digit on the decimal
// value; cents whatever the decimals.

#include "Money.h"
#include "TestMain.h"

#include <QtTest>

#include <limits>

namespace tst_money
{
// The rounding tables come in pairs of ties, one going up and one down, because a single tie could
// not tell half-to-even from half-up. Tests that do not set the decimals rely on two being the
// default.
class TestMoney : public QObject
{
    Q_OBJECT
private slots:
    void cents_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<qint64>("cents");
        QTest::newRow("zero") << 0.0 << qint64(0);
        QTest::newRow("whole cents") << 12.3 << qint64(1230);
        // The double sum is slightly above 0.3, and that excess must not reach the cents.
        QTest::newRow("binary sum") << 0.1 + 0.2 << qint64(30);
        // 2.675 is 2.67499999... as a double: decided on the decimal, it is a tie, and a tie
        // goes to the even digit (2.665 would go up, away from zero, by the other rule).
        QTest::newRow("2.675 up to even") << 2.675 << qint64(268);
        QTest::newRow("2.665 down to even") << 2.665 << qint64(266);
        QTest::newRow("0.125 down to even") << 0.125 << qint64(12);
        QTest::newRow("1.445 down to even") << 1.445 << qint64(144);
        QTest::newRow("1.005 down to even") << 1.005 << qint64(100);
        QTest::newRow("1.015 up to even") << 1.015 << qint64(102);
        // Half a cent lies between 0 and 1, and 0 is the even one; the next two rows show that the
        // smallest step off the tie decides normally.
        QTest::newRow("half a cent to zero") << 0.005 << qint64(0);
        QTest::newRow("over half a cent") << 0.0051 << qint64(1);
        QTest::newRow("under half a cent") << 0.0049 << qint64(0);
        // Minus 1.5 cents goes to the even -2, while -344.5 in the next row goes to -344, so the
        // sign plays no part in the rule.
        QTest::newRow("negative half a cent") << -0.015 << qint64(-2);
        QTest::newRow("negative tie to even") << -3.445 << qint64(-344);
        QTest::newRow("negative tie up to even") << -2.675 << qint64(-268);
        QTest::newRow("negative down") << -19.994 << qint64(-1999);
        // Fifteen significant digits are about as many as a double holds reliably, and the tie
        // must still be seen as one.
        QTest::newRow("large tie to even") << 123456789012.345 << qint64(12345678901234);
        // The tie is at 9999999999999.5 cents. The lower neighbour is odd, so it rounds away from
        // zero and the carry runs through all the digits.
        QTest::newRow("large carry") << -99999999999.995 << qint64(-10000000000000);
        // Converting NaN or infinity to an integer is undefined in C++, so both need a defined
        // result of 0.
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << qint64(0);
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << qint64(0);
    }
    void cents()
    {
        QFETCH(double, value);
        QFETCH(qint64, cents);
        QCOMPARE(Money::Cents(value), cents);
        // The rounded amount is the double nearest those cents, exactly.
        QCOMPARE(Money::Round(value), double(cents) / 100.0);
    }

    // Values as a database hands them back: numbers, decimal texts, null.
    void storedValues_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<qint64>("cents");
        QTest::newRow("null") << QVariant() << qint64(0);
        QTest::newRow("whole number") << QVariant(qlonglong(5)) << qint64(500);
        QTest::newRow("double") << QVariant(19.995) << qint64(2000);
        // Decimal text follows the same tie rule as a double: 1234.5 cents goes to 1234.
        QTest::newRow("decimal text") << QVariant(QStringLiteral("12.345")) << qint64(1234);
        QTest::newRow("negative text") << QVariant(QStringLiteral("-0.015")) << qint64(-2);
        // The number at the start of a text counts and the rest is dropped; a text that starts
        // with none gives 0.
        QTest::newRow("leading number") << QVariant(QStringLiteral("2.675abc")) << qint64(268);
        QTest::newRow("not a number") << QVariant(QStringLiteral("abc")) << qint64(0);
    }
    void storedValues()
    {
        QFETCH(QVariant, value);
        QFETCH(qint64, cents);
        QCOMPARE(Money::Cents(value), cents);
    }

    // The money decimals as the account set's option gives them: units of the last decimal,
    // the rounded amount, its text and comparison all follow the option as it changes.
    void decimals_data()
    {
        QTest::addColumn<int>("moneyLen");
        QTest::addColumn<double>("value");
        QTest::addColumn<qint64>("units");
        QTest::addColumn<QString>("text");
        QTest::newRow("2: tie to even") << 2 << 0.125 << qint64(12) << "0.12";
        QTest::newRow("2: tie up to even") << 2 << 0.135 << qint64(14) << "0.14";
        QTest::newRow("3: tie up to even") << 3 << 2.6755 << qint64(2676) << "2.676";
        QTest::newRow("3: tie down to even") << 3 << 2.6745 << qint64(2674) << "2.674";
        QTest::newRow("3: negative tie") << 3 << -1.0005 << qint64(-1000) << "-1.000";
        // 12.5 thousandths go to 12, where cents would keep only 1.
        QTest::newRow("3: keeps what cents lose") << 3 << 0.0125 << qint64(12) << "0.012";
        QTest::newRow("4: tie to even") << 4 << 1.23445 << qint64(12344) << "1.2344";
        QTest::newRow("4: tie up to even") << 4 << 1.23455 << qint64(12346) << "1.2346";
        QTest::newRow("0: whole yuan, tie to even") << 0 << 2.5 << qint64(2) << "2";
        QTest::newRow("0: tie up to even") << 0 << 3.5 << qint64(4) << "4";
        // The result is plain "0", without the minus sign of the value.
        QTest::newRow("0: negative") << 0 << -0.5 << qint64(0) << "0";
        QTest::newRow("0: negative up to even") << 0 << -1.5 << qint64(-2) << "-2";
        QTest::newRow("1: tie to even") << 1 << 0.25 << qint64(2) << "0.2";
        QTest::newRow("1: tie up to even") << 1 << 0.35 << qint64(4) << "0.4";
        // An option of 9 is cut to six decimals: 1.0000005 is 1000000.5 units, a tie that falls to
        // the even 1000000.
        QTest::newRow("past six decimals: six") << 9 << 1.0000005 << qint64(1000000) << "1.000000";
        // A negative option counts as 0, so 7.5 rounds to the even 8.
        QTest::newRow("negative option: none") << -2 << 7.5 << qint64(8) << "8";
    }
    void decimals()
    {
        QFETCH(int, moneyLen);
        QFETCH(double, value);
        QFETCH(qint64, units);
        QFETCH(QString, text);
        int option = moneyLen;
        // Money keeps the address and not the number, so option must stay alive until the pointer
        // is taken back below.
        Money::ReadDecimalsFrom(&option);
        QCOMPARE(Money::Units(value), units);
        // Units, amount, text and comparison must agree, or a figure shown and a figure compared
        // could differ in the last digit.
        QCOMPARE(Money::Round(value), Money::FromUnits(units));
        QCOMPARE(Money::Text(value), text);
        QVERIFY(Money::Same(value, Money::FromUnits(units)));
        // The nearest differing amount, one unit of the last decimal away, must already count as
        // different.
        QVERIFY(!Money::Same(value, Money::FromUnits(units + 1)));
        // Cents stay cents.
        QCOMPARE(Money::Cents(1.015), qint64(102));
        // Changing the variable alone is enough; Decimals sees the new value without another call
        // to ReadDecimalsFrom.
        option = 2;
        QCOMPARE(Money::Decimals(), 2);
        // Lets go of the local variable before it goes out of scope and returns Money to its
        // default, on which the next test relies.
        Money::ReadDecimalsFrom(nullptr);
    }

    void textAndComparison()
    {
        QCOMPARE(Money::Text(2.675), QStringLiteral("2.68"));
        QCOMPARE(Money::Text(-3), QStringLiteral("-3.00"));
        // An amount that rounds to zero loses its sign, so no "-0.00" appears.
        QCOMPARE(Money::Text(-0.001), QStringLiteral("0.00"));
        QVERIFY(Money::Same(0.1 + 0.2, 0.3));
        // Both sides are rounded before they are compared; there is no tolerance. So 2.675 equals
        // 2.68 though they are 0.005 apart, while 1.004 and 1.006 differ, as 1.00 and 1.01, though
        // only 0.002 apart.
        QVERIFY(Money::Same(2.675, 2.68));
        QVERIFY(!Money::Same(1.004, 1.006));
    }
};

SPADESK_TEST_APPLESS_MAIN(TestMoney)
} // namespace tst_money
#include "tst_money.moc"
