// A typed number: the whole text one finite number inside its limits, or a message naming
// the field (and the row, in a table).

#include "NumberInput.h"
#include "TestMain.h"

#include <QtTest>

namespace tst_numberinput
{
// Feeds typed texts to the number readers and checks both the value and the message. The table in
// take_data covers what counts as a number under the default limits, while limits() covers limits
// given by the caller, whole numbers and the exact wording of the messages.
class TestNumberInput : public QObject
{
    Q_OBJECT
private slots:
    // Each row gives the typed text, whether it is accepted, and the number expected. For refused
    // rows the 0.0 is only a filler, since take() compares the value when ok is true.
    void take_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("value");
        QTest::newRow("whole") << "151" << true << 151.0;
        QTest::newRow("decimals") << "15.50" << true << 15.5;
        QTest::newRow("blanks") << "  80 " << true << 80.0;
        QTest::newRow("negative") << "-30" << true << -30.0;
        QTest::newRow("plus") << "+3" << true << 3.0;
        QTest::newRow("leading point") << ".5" << true << 0.5;
        // An empty or blank field is a valid 0, so the returned value alone does not tell a caller
        // whether anything was typed.
        QTest::newRow("empty is 0") << "" << true << 0.0;
        QTest::newRow("blank is 0") << "   " << true << 0.0;
        QTest::newRow("full-width") << QStringLiteral("１５１．５") << true << 151.5;
        QTest::newRow("exponent in range") << "1e3" << true << 1000.0;
        QTest::newRow("letters") << "abc" << false << 0.0;
        QTest::newRow("trailing letter") << "2x" << false << 0.0;
        QTest::newRow("letter inside") << "5a0" << false << 0.0;
        QTest::newRow("two points") << "1.2.3" << false << 0.0;
        QTest::newRow("full-width whole") << QStringLiteral("１２") << true << 12.0;
        // Commas are accepted only as thousands separators: one to three digits first, then groups
        // of exactly three, and none after the point. So "1,234.5" is 1234.5, while "12,5" is
        // refused rather than read as 12.5 or 125.
        QTest::newRow("grouped") << "1,234.5" << true << 1234.5;
        QTest::newRow("grouped thousand") << "1,000" << true << 1000.0;
        QTest::newRow("grouped millions") << "-12,345,678.25" << true << -12345678.25;
        QTest::newRow("grouped full-width") << QStringLiteral("１，２３４．５") << true << 1234.5;
        QTest::newRow("group of two") << "1,00" << false << 0.0;
        QTest::newRow("group of four") << "12,3456" << false << 0.0;
        QTest::newRow("comma as point") << "12,5" << false << 0.0;
        QTest::newRow("leading comma") << ",123" << false << 0.0;
        QTest::newRow("two commas") << "1,,234" << false << 0.0;
        QTest::newRow("comma in decimals") << "1,234.5,6" << false << 0.0;
        QTest::newRow("number then letters") << "12abc" << false << 0.0;
        QTest::newRow("sign alone") << "-" << false << 0.0;
        QTest::newRow("nan") << "nan" << false << 0.0;
        QTest::newRow("inf") << "inf" << false << 0.0;
        QTest::newRow("hex") << "0x10" << false << 0.0;
        // 1e400 does not fit a double at all. The two 1e308 rows do fit and are finite, so it is
        // the default limit that refuses them.
        QTest::newRow("overflow") << "1e400" << false << 0.0;
        QTest::newRow("huge negative") << "-1e308" << false << 0.0;
        QTest::newRow("huge") << "1e308" << false << 0.0;
        // The default upper limit is 1e12 and is itself allowed; one hundredth more is refused.
        QTest::newRow("at the limit") << "1000000000000" << true << 1e12;
        QTest::newRow("over the limit") << "1000000000000.01" << false << 0.0;
    }
    void take()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(double, value);
        QString message;
        const std::optional<double> v = TakeNumberInput(text, QStringLiteral("押金"), &message);
        QCOMPARE(v.has_value(), ok);
        if (ok) {
            QCOMPARE(*v, value);
            // An accepted number leaves the message empty.
            QVERIFY(message.isEmpty());
        } else {
            // Only the start is checked here, because the rest of the text depends on why the
            // input was refused. limits() compares whole messages.
            QVERIFY2(message.startsWith(QStringLiteral("押金：")), qPrintable(message));
        }
    }

    // A field's own limits: a discount between 0 and 10, the message saying the range.
    void limits()
    {
        QString message;
        // The fallback -1 lies outside 0 to 10, so a refusal cannot be mistaken for a result.
        QCOMPARE(TakeNumberInput("0.8", "折扣", &message, 0, 10).value_or(-1), 0.8);
        QVERIFY(!TakeNumberInput("-0.1", "折扣", &message, 0, 10));
        QCOMPARE(message, QStringLiteral("折扣：-0.1超出允许的范围（0 至 10），请重新输入！"));
        QVERIFY(!TakeNumberInput(" 2x ", "数量", &message));
        // The message quotes the text without its outer blanks: " 2x " is shown as “2x”.
        QCOMPARE(message, QStringLiteral("数量：“2x”不是有效的数字，请重新输入！"));
        QCOMPARE(TakeWholeNumberInput("3", "人数", &message).value_or(-1), 3.0);
        QVERIFY(!TakeWholeNumberInput("2.5", "人数", &message));
        QCOMPARE(message, QStringLiteral("人数：“2.5”不是整数，请重新输入！"));
        // 3e9 is a whole number and below the 1e12 that TakeNumberInput allows by default, yet it
        // is refused here, so the whole-number reader keeps a tighter limit.
        QVERIFY(!TakeWholeNumberInput("3e9", "人数", &message));
        // The caption joins row and field, so "单价" and "3" become "第3行 单价" in front of the colon.
        QVERIFY(!TakeNumberInput("abc", NumberInputCaption("单价", "3"), &message));
        QCOMPARE(message, QStringLiteral("第3行 单价：“abc”不是有效的数字，请重新输入！"));
    }
};

SPADESK_TEST_MAIN(TestNumberInput)
} // namespace tst_numberinput
#include "tst_numberinput.moc"
