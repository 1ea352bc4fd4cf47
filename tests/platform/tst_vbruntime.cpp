/*
 * Checks the Vb functions for number parsing, rounding, text conversion, formatting, date
 * arithmetic and string handling against fixed results, mostly in tables. A slot whose name ends
 * in _data declares typed columns and named rows, and Qt Test then runs the slot without that
 * suffix once per row, where QFETCH reads the columns back. Column names and types therefore have
 * to agree in both halves of a pair. The expected values carry the conventions callers rely on:
 * CLng and Round send halves to the even neighbour while Format sends them away from zero, day
 * zero of a date serial is 1899-12-30, and string positions start at 1.
 */
#include "RunState.h"
#include "TestMain.h"
#include "VbRuntime.h"

#include <QtTest>

namespace tst_vbruntime
{
// Builds the date-times used as inputs and expected values, at midnight unless a time is given. No
// time zone is passed, so Qt takes them as local time. A day or hour that does not exist gives an
// invalid QDateTime rather than an error.
QDateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s));
}

// Qt Test finds the tests through the meta-object, so a function runs as a test only when it is
// declared as a private slot. Renaming one half of a pair separates the table from its check.
class TestVbRuntime : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls init() before each test function and again before each row of a table, so the
    // run state is reset between rows as well. The _data functions run before the init() of their
    // own test.
    void init() { ResetRunState(); }

    // Val reads the longest numeric start of a text and ignores the rest, so bad input gives a
    // shorter number or 0 instead of a failure. CLng is stricter and rejects trailing letters, as
    // its own table shows.
    void val_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("expected");
        QTest::newRow("unit after number") << "12.5kg" << 12.5;
        // Blanks are skipped even between digits, so the 1 and the 2 join to 12 instead of
        // stopping at 1.
        QTest::newRow("blanks inside") << " 1 2" << 12.0;
        QTest::newRow("hex") << "&H1F" << 31.0;
        // Four hex digits are read as a signed 16-bit value: FFFF is 65535, and 65535 - 65536 =
        // -1.
        QTest::newRow("hex 16-bit wraps") << "&HFFFF" << -1.0;
        QTest::newRow("octal") << "&O17" << 15.0;
        QTest::newRow("letters") << "abc" << 0.0;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("negative") << "-3.25元" << -3.25;
        QTest::newRow("second point stops") << "1.2.3" << 1.2;
        QTest::newRow("exponent") << "1e3x" << 1000.0;
        // An e counts as an exponent only when digits follow it. Here none do, so the number ends
        // at 2, while 1e3x above still gives 1000.
        QTest::newRow("bare e is no exponent") << "2e" << 2.0;
        QTest::newRow("leading point") << ".5" << 0.5;
        QTest::newRow("comma stops") << "1,234" << 1.0;
    }
    void val()
    {
        QFETCH(QString, text);
        QFETCH(double, expected);
        QCOMPARE(Vb::Val(text), expected);
    }

    // Each row serves both CLng and CInt. The ok column says whether the value could be converted
    // at all, which tells a real 0, as from 0.5, apart from the 0 returned for text that is no
    // number.
    void wholeNumbers_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<qint64>("expected");
        QTest::addColumn<bool>("ok");
        QTest::newRow("2.5 to even") << QVariant(2.5) << qint64(2) << true;
        QTest::newRow("3.5 to even") << QVariant(3.5) << qint64(4) << true;
        QTest::newRow("0.5 to even") << QVariant(0.5) << qint64(0) << true;
        QTest::newRow("-2.5 to even") << QVariant(-2.5) << qint64(-2) << true;
        QTest::newRow("2.51 up") << QVariant(2.51) << qint64(3) << true;
        // Text takes the same rounding as a double once its outer blanks are ignored: 7.5 lies
        // halfway between 7 and 8 and goes to the even 8.
        QTest::newRow("numeric text") << QVariant(QStringLiteral(" 7.5 ")) << qint64(8) << true;
        // The comma is accepted as a thousands separator here, whereas Val stops at it and returns
        // 1 for the same text.
        QTest::newRow("thousands text") << QVariant(QStringLiteral("1,234")) << qint64(1234) << true;
        QTest::newRow("text not a number") << QVariant(QStringLiteral("12abc")) << qint64(0) << false;
        QTest::newRow("empty text") << QVariant(QString()) << qint64(0) << false;
        QTest::newRow("null") << QVariant() << qint64(0) << false;
        // True converts to -1, not to the 1 that C++ would give.
        QTest::newRow("true is -1") << QVariant(true) << qint64(-1) << true;
        QTest::newRow("beyond 32 bits") << QVariant(5000000000.4) << qint64(5000000000) << true;
    }
    void wholeNumbers()
    {
        QFETCH(QVariant, value);
        QFETCH(qint64, expected);
        QFETCH(bool, ok);
        // Starts as the opposite of the expected flag, so a CLng that never writes its out
        // parameter fails the check below.
        bool gotOk = !ok;
        QCOMPARE(Vb::CLng(value, &gotOk), expected);
        QCOMPARE(gotOk, ok);
        // CInt must agree with CLng as long as the result fits in an int. Beyond that it has to
        // return 0 and clear the flag instead of truncating: 5000000000 is a good CLng result but
        // a failed CInt.
        if (expected >= INT_MIN && expected <= INT_MAX) {
            QCOMPARE(Vb::CInt(value, &gotOk), int(expected));
            QCOMPARE(gotOk, ok);
        } else {
            QCOMPARE(Vb::CInt(value, &gotOk), 0);
            QVERIFY(!gotOk);
        }
    }

    // Halves are judged on the decimal text of the number, not on its binary value, and then go to
    // the even digit. The double nearest 2.675 lies slightly below it, yet the result is 2.68,
    // because the text ends in an exact half and 7 is odd.
    void rounding_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("digits");
        QTest::addColumn<double>("round");
        QTest::newRow("2.675 decided on the decimal text") << 2.675 << 2 << 2.68;
        QTest::newRow("2.665 half to even") << 2.665 << 2 << 2.66;
        // The text 1.005 is an exact half, and the digit before it is an even 0, so the result
        // stays at 1.00.
        QTest::newRow("1.005") << 1.005 << 2 << 1.0;
        QTest::newRow("2.5 whole") << 2.5 << 0 << 2.0;
        QTest::newRow("negative half") << -2.345 << 2 << -2.34;
        // The half rounds the odd 9 up, and the carry runs through both decimals into the whole
        // part: 9.99 becomes 10.00.
        QTest::newRow("carry through nines") << 9.995 << 2 << 10.0;
        QTest::newRow("binary noise") << 0.1 + 0.2 << 2 << 0.3;
        QTest::newRow("below half") << 1.234 << 2 << 1.23;
        QTest::newRow("small to zero") << 0.004 << 2 << 0.0;
        QTest::newRow("more digits than kept") << 1.5 << 4 << 1.5;
        QTest::newRow("already at its decimals") << 12.35 << 2 << 12.35;
        QTest::newRow("large, at its decimals") << 1234567890123.45 << 2 << 1234567890123.45;
        QTest::newRow("beyond 15 digits: the text decides") << 12345678901234.56 << 2 << 12345678901234.6;
        QTest::newRow("a hair above a cent") << 0.07 + 1e-12 << 2 << 0.07;
    }
    void rounding()
    {
        QFETCH(double, value);
        QFETCH(int, digits);
        QFETCH(double, round);
        // QCOMPARE allows doubles a relative difference of about 1e-12, so noise in the last bits
        // passes while a wrong cent in a value like 2.68 does not. An expected 0.0 is matched only
        // by an exact zero.
        QCOMPARE(Vb::Round(value, digits), round);
    }

    // The two differ only below zero: Int goes down to the next lower whole number, while Fix cuts
    // the fraction off towards zero.
    void intAndFix()
    {
        QCOMPARE(Vb::Int(-2.5), -3.0);
        QCOMPARE(Vb::Fix(-2.5), -2.0);
        QCOMPARE(Vb::Int(2.7), 2.0);
    }

    // The text has at most 15 significant digits, no exponent and no trailing zeros. That limit
    // hides binary noise: 0.1 + 0.2 is stored as roughly 0.30000000000000004 but reads 0.3.
    void numToText_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("tenth") << 0.1 << "0.1";
        QTest::newRow("whole") << 12.0 << "12";
        QTest::newRow("negative") << -3.5 << "-3.5";
        QTest::newRow("zero") << 0.0 << "0";
        // A negative zero must lose its sign, or a computed zero could show as -0.
        QTest::newRow("negative zero") << -0.0 << "0";
        QTest::newRow("binary sum") << 0.1 + 0.2 << "0.3";
        QTest::newRow("15 significant digits") << 1.0 / 3 << "0.333333333333333";
        QTest::newRow("large without exponent") << 1e20 << "100000000000000000000";
        QTest::newRow("small without exponent") << 1.5e-7 << "0.00000015";
        QTest::newRow("money") << 1234567.89 << "1234567.89";
        QTest::newRow("negative cents") << -0.05 << "-0.05";
        QTest::newRow("tenths of a cent") << 2.005 << "2.005";
        QTest::newRow("largest in cents") << 9999999999999.99 << "9999999999999.99";
        QTest::newRow("past cents") << 1e13 << "10000000000000";
        // Thirteen digits before the point leave room for two after it, so .456 is rounded to .46.
        QTest::newRow("16 digits") << 1234567890123.456 << "1234567890123.46";
    }
    void numToText()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(Vb::NumToText(value), text);
    }

    // Every amount in cents reads as written, however its double came about.
    void numToTextOfCents()
    {
        // Builds the expected text without NumToText: two fixed decimals, then trailing zeros and
        // a bare point removed. 1250 cents go from 12.50 to 12.5, and 1200 cents from 12.00 to 12.
        // The point has to go last, since it ends the text only after the zeros are gone.
        const auto written = [](qint64 cents) {
            QString t = QString::number(cents / 100.0, 'f', 2);
            while (t.endsWith(QLatin1Char('0')))
                t.chop(1);
            if (t.endsWith(QLatin1Char('.')))
                t.chop(1);
            return t == QLatin1String("-0") ? QStringLiteral("0") : t;
        };
        // Covers -3000.00 to 3000.00 in steps of one cent. Dividing by 100 and multiplying by 0.01
        // can give doubles that differ in the last bits, and both must read the same. The second
        // is checked only when it lies within 1e-12 of the first.
        for (qint64 c = -300000; c <= 300000; ++c) {
            const double a = c / 100.0;
            const double b = c * 0.01;
            if (Vb::NumToText(a) != written(c) || (std::fabs(b - a) < 1e-12 && Vb::NumToText(b) != written(c)))
                QFAIL(qPrintable(QStringLiteral("%1 cents: %2 / %3").arg(c).arg(Vb::NumToText(a), Vb::NumToText(b))));
        }
        // Large amounts near the 15-digit limit: 1234567890123.45 uses all 15 digits, and the
        // other two are 999999999999.99 with either sign.
        for (qint64 c : {qint64(123456789012345), qint64(-99999999999999), qint64(100000000000000) - 1})
            QCOMPARE(Vb::NumToText(c / 100.0), written(c));
    }

    // A failed QCOMPARE or QVERIFY leaves the function at once, so the checks after it do not run.
    // An empty QVariant is accepted without an error: it gives an empty text, counts as not
    // numeric and is false.
    void cstrAndNumeric()
    {
        QCOMPARE(Vb::CStr(QVariant()), QString());
        QCOMPARE(Vb::CStr(2.50), QStringLiteral("2.5"));
        QCOMPARE(Vb::CStr(42), QStringLiteral("42"));
        QCOMPARE(Vb::CStr(true), QStringLiteral("True"));
        QCOMPARE(Vb::CStr(At(2024, 3, 5, 8, 7, 6)), QStringLiteral("2024-03-05 08:07:06"));
        QVERIFY(Vb::IsNumeric(QStringLiteral(" -1.5e3 ")));
        QVERIFY(Vb::IsNumeric(QStringLiteral("&H1F")));
        QVERIFY(!Vb::IsNumeric(QStringLiteral("")));
        QVERIFY(!Vb::IsNumeric(QStringLiteral("12abc")));
        QVERIFY(!Vb::IsNumeric(QVariant()));
        QVERIFY(Vb::CBool(QStringLiteral("True")));
        QVERIFY(Vb::CBool(QStringLiteral("-1")));
        QVERIFY(!Vb::CBool(QStringLiteral("0")));
        QVERIFY(!Vb::CBool(QVariant()));
        // Dates convert to days since 1899-12-30: 1 January 1900 is day 2, and noon adds 0.5.
        QCOMPARE(Vb::CDbl(At(1900, 1, 1, 12)), 2.5);
    }

    // Format rounds halves away from zero, unlike Round and CLng: 2.5 with pattern 0 gives 3,
    // where CLng gives 2. Values that cannot be read as numbers come back as text instead of
    // failing.
    void formatNumbers_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << QVariant(2.5) << "0" << "3";
        QTest::newRow("0.00 pads") << QVariant(3) << "0.00" << "3.00";
        QTest::newRow("0.00 rounds on the decimal") << QVariant(2.675) << "0.00" << "2.68";
        QTest::newRow("thousands") << QVariant(1234567.891) << "#,##0.00" << "1,234,567.89";
        QTest::newRow("thousands negative") << QVariant(-1234.5) << "#,##0.00" << "-1,234.50";
        QTest::newRow("#.## trims") << QVariant(1.5) << "#.##" << "1.5";
        QTest::newRow("#.## below one") << QVariant(0.25) << "#.##" << ".25";
        // The point belongs to the pattern and stays even when the optional decimals after it are
        // empty, hence the 12 with a bare point.
        QTest::newRow("0.## whole") << QVariant(12) << "0.##" << "12.";
        // The value is multiplied by 100 before it is rounded: 0.125 becomes 12.5 and then 13.
        QTest::newRow("percent") << QVariant(0.125) << "0%" << "13%";
        QTest::newRow("percent decimals") << QVariant(0.5) << "Percent" << "50.00%";
        QTest::newRow("leading zeros") << QVariant(7) << "000" << "007";
        QTest::newRow("literal suffix") << QVariant(12.5) << "0.0\"元\"" << "12.5元";
        // Sections are separated by semicolons, the second being for negative values. It receives
        // the number without its sign, so the parentheses replace the minus.
        QTest::newRow("negative section") << QVariant(-5) << "0;(0)" << "(5)";
        QTest::newRow("zero section") << QVariant(0) << "0.00;-0.00;\"-\"" << "-";
        // The sign is decided after rounding: -0.001 becomes 0.00 at two decimals and must not
        // show as -0.00.
        QTest::newRow("rounds to zero keeps no sign") << QVariant(-0.001) << "0.00" << "0.00";
        QTest::newRow("numeric text") << QVariant(QStringLiteral("3.14159")) << "0.00" << "3.14";
        QTest::newRow("text not a number") << QVariant(QStringLiteral("abc")) << "0.00" << "abc";
        QTest::newRow("Fixed") << QVariant(1234.5) << "Fixed" << "1234.50";
        QTest::newRow("Standard") << QVariant(1234.5) << "Standard" << "1,234.50";
        QTest::newRow("General Number") << QVariant(0.1 + 0.2) << "General Number" << "0.3";
        QTest::newRow("no pattern") << QVariant(12.0) << "" << "12";
        QTest::newRow("null") << QVariant() << "0.00" << "";
        // Each @ is one character position. Two letters in four positions are filled up with
        // blanks on the left.
        QTest::newRow("text @") << QVariant(QStringLiteral("ab")) << "@@@@" << "  ab";
        QTest::newRow("text upper") << QVariant(QStringLiteral("ab")) << ">" << "AB";
    }
    void formatNumbers()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, pattern);
        QFETCH(QString, text);
        QCOMPARE(Vb::Format(value, pattern), text);
    }

    // One date goes through many patterns. Its month 3, day 5, hour 14 and minute 7 all differ, so
    // a mixed-up letter shows in the result.
    void formatDates_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("text");
        const QVariant t = At(2024, 3, 5, 14, 7, 9);
        QTest::newRow("date") << t << "yyyy-mm-dd" << "2024-03-05";
        QTest::newRow("date time with nn") << t << "yyyy-mm-dd hh:nn:ss" << "2024-03-05 14:07:09";
        QTest::newRow("compact") << t << "yyyymmdd" << "20240305";
        QTest::newRow("code stamp") << t << "yymmddhhnnss" << "240305140709";
        QTest::newRow("hh:nn") << t << "hh:nn" << "14:07";
        // The letter m has two meanings: it is the minute when it follows the hour and the month
        // elsewhere, as the next row shows. The letter n is the minute in either place.
        QTest::newRow("mm after hh is minutes") << t << "hh:mm" << "14:07";
        QTest::newRow("mm alone is month") << t << "mm" << "03";
        QTest::newRow("dd") << t << "dd" << "05";
        QTest::newRow("m/d without pad") << t << "m/d" << "3/5";
        QTest::newRow("upper case letters") << t << "YYYY-MM-DD" << "2024-03-05";
        QTest::newRow("quarter") << t << "q" << "1";
        // In the leap year 2024 this is 31 + 29 + 5 = 65.
        QTest::newRow("day of year") << t << "y" << "65";
        QTest::newRow("weekday 1=Sunday") << t << "w" << "3";
        // The AM/PM mark switches the hour to the 12-hour clock, so 14 is written as 2.
        QTest::newRow("am/pm") << t << "h:nn AM/PM" << "2:07 PM";
        QTest::newRow("quoted literal") << t << "yyyy\"年\"m\"月\"" << "2024年3月";
        QTest::newRow("Short Date") << t << "Short Date" << "2024-03-05";
        QTest::newRow("Long Time") << t << "Long Time" << "14:07:09";
        QTest::newRow("date text") << QVariant(QStringLiteral("2024-03-05 14:07:09")) << "yyyy-mm-dd" << "2024-03-05";
        QTest::newRow("QDate") << QVariant(QDate(2024, 12, 31)) << "yyyy-mm-dd hh:nn:ss" << "2024-12-31 00:00:00";
        // A plain number under a date pattern is read as a day serial: 2 days after 1899-12-30 is
        // 1 January 1900, and the .5 is noon.
        QTest::newRow("serial number") << QVariant(2.5) << "yyyy-mm-dd hh:nn" << "1900-01-01 12:00";
        QTest::newRow("text not a date") << QVariant(QStringLiteral("abc")) << "yyyy-mm-dd" << "abc";
    }
    void formatDates()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, pattern);
        QFETCH(QString, text);
        QCOMPARE(Vb::Format(value, pattern), text);
    }

    // An invalid QDateTime in the expected column marks text that must be refused. Impossible
    // parts, such as 30 February or hour 25, are refused and not carried over into the next month
    // or day.
    void cdate_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("expected");
        QTest::newRow("yyyy-MM-dd") << "2024-03-05" << At(2024, 3, 5);
        QTest::newRow("with time") << "2024-03-05 14:07:09" << At(2024, 3, 5, 14, 7, 9);
        QTest::newRow("slashes no pad") << "2024/3/5" << At(2024, 3, 5);
        QTest::newRow("T separator") << "2024-03-05T14:07:09" << At(2024, 3, 5, 14, 7, 9);
        QTest::newRow("no seconds") << "2024-03-05 14:07" << At(2024, 3, 5, 14, 7);
        QTest::newRow("pm") << "2024-03-05 2:07:09 PM" << At(2024, 3, 5, 14, 7, 9);
        QTest::newRow("chinese") << "2024年3月5日" << At(2024, 3, 5);
        // A time without a date falls on day zero of the serial count, 1899-12-30.
        QTest::newRow("time only") << "08:30:00" << At(1899, 12, 30, 8, 30);
        QTest::newRow("bad day") << "2024-02-30" << QDateTime();
        QTest::newRow("bad hour") << "2024-02-03 25:00" << QDateTime();
        QTest::newRow("not a date") << "abc" << QDateTime();
        QTest::newRow("empty") << "" << QDateTime();
    }
    void cdate()
    {
        QFETCH(QString, text);
        QFETCH(QDateTime, expected);
        bool ok = false;
        QCOMPARE(Vb::CDate(text, &ok), expected);
        // One column drives three checks: the date, the ok flag and IsDate must agree on whether
        // the text is a date.
        QCOMPARE(ok, expected.isValid());
        QCOMPARE(Vb::IsDate(text), expected.isValid());
    }

    void cdateOfOtherValues()
    {
        QCOMPARE(Vb::CDate(45000.75), At(2023, 3, 15, 18));
        // The whole part counts days, and the fraction is always a time forward within that day.
        // So -1.25 is one day before 1899-12-30 at 06:00, not 30 hours before midnight of day
        // zero.
        QCOMPARE(Vb::CDate(-1.25), At(1899, 12, 29, 6));
        QCOMPARE(Vb::CDate(QDate(2024, 1, 2)), At(2024, 1, 2));
        // IsDate is narrower than CDate: a number converts to a date but does not count as one.
        QVERIFY(!Vb::IsDate(45000));
        QCOMPARE(Vb::DateText(At(2024, 1, 2, 3, 4, 5)), QStringLiteral("2024-01-02 03:04:05"));
        QCOMPARE(Vb::DateText(QDateTime()), QString());
    }

    // The date text is written digit by digit for four-digit years, by the pattern otherwise:
    // both give what the pattern gives (milliseconds dropped, a year below 1000 padded).
    void dateTextAsThePattern_data()
    {
        QTest::addColumn<QDateTime>("dt");
        QTest::newRow("midnight") << At(2023, 6, 1);
        QTest::newRow("last second") << At(1999, 12, 31, 23, 59, 59);
        QTest::newRow("milliseconds") << QDateTime(QDate(2024, 2, 29), QTime(9, 8, 7, 654));
        QTest::newRow("year 1000") << At(1000, 1, 1, 1, 1, 1);
        QTest::newRow("year 9999") << At(9999, 12, 31, 12);
        QTest::newRow("year 999") << At(999, 5, 6, 7, 8, 9);
        QTest::newRow("year 10000") << At(10000, 1, 2, 3, 4, 5);
    }

    void dateTextAsThePattern()
    {
        QFETCH(QDateTime, dt);
        // The expected text comes from Qt at run time, so both ways of writing are held to what
        // QDateTime itself prints.
        QCOMPARE(Vb::DateText(dt), dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        QCOMPARE(Vb::CStr(QVariant(dt)), Vb::DateText(dt));
    }

    // DateDiff counts the boundaries crossed between the two times, not the time elapsed. From
    // 10:00:59 to 10:01:00 is one minute although only a second passes, and 31 December to 1
    // January is one year. A second date before the first gives a negative count.
    void dateDiff_data()
    {
        QTest::addColumn<QString>("interval");
        QTest::addColumn<QDateTime>("d1");
        QTest::addColumn<QDateTime>("d2");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("minutes by clock minutes") << "n" << At(2024, 1, 1, 10, 0, 59) << At(2024, 1, 1, 10, 1, 0) << qint64(1);
        QTest::newRow("same clock minute") << "n" << At(2024, 1, 1, 10, 0, 0) << At(2024, 1, 1, 10, 0, 59) << qint64(0);
        QTest::newRow("minutes backwards") << "n" << At(2024, 1, 1, 10, 1, 0) << At(2024, 1, 1, 10, 0, 59) << qint64(-1);
        QTest::newRow("minutes over midnight") << "n" << At(2024, 1, 1, 23, 59, 30) << At(2024, 1, 2, 0, 0, 10) << qint64(1);
        QTest::newRow("days by midnights") << "d" << At(2024, 1, 1, 23, 59) << At(2024, 1, 2, 0, 1) << qint64(1);
        QTest::newRow("same day") << "d" << At(2024, 1, 1, 0, 0) << At(2024, 1, 1, 23, 59) << qint64(0);
        QTest::newRow("days over leap day") << "d" << At(2024, 2, 28) << At(2024, 3, 1) << qint64(2);
        QTest::newRow("months by month changes") << "m" << At(2024, 1, 31) << At(2024, 2, 1) << qint64(1);
        QTest::newRow("months within month") << "m" << At(2024, 1, 1) << At(2024, 1, 31) << qint64(0);
        QTest::newRow("years") << "yyyy" << At(2023, 12, 31) << At(2024, 1, 1) << qint64(1);
        QTest::newRow("quarters") << "q" << At(2024, 3, 31) << At(2024, 4, 1) << qint64(1);
        QTest::newRow("hours") << "h" << At(2024, 1, 1, 9, 59) << At(2024, 1, 1, 10, 0) << qint64(1);
        QTest::newRow("seconds") << "s" << At(2024, 1, 1, 9, 59) << At(2024, 1, 1, 10, 0) << qint64(60);
        // The interval w counts full spans of seven days: 1 to 14 January is 13 days, which holds
        // one.
        QTest::newRow("whole weeks") << "w" << At(2024, 1, 1) << At(2024, 1, 14) << qint64(1);
        // The interval ww counts Sundays reached instead. 7 January 2024 is a Sunday, so a single
        // day from Saturday already gives 1.
        QTest::newRow("sundays crossed") << "ww" << At(2024, 1, 6) << At(2024, 1, 7) << qint64(1);
        QTest::newRow("upper case letter") << "N" << At(2024, 1, 1, 10) << At(2024, 1, 1, 11) << qint64(60);
    }
    void dateDiff()
    {
        QFETCH(QString, interval);
        QFETCH(QDateTime, d1);
        QFETCH(QDateTime, d2);
        QFETCH(qint64, expected);
        QCOMPARE(Vb::DateDiff(interval, d1, d2), expected);
    }

    void dateAdd_data()
    {
        QTest::addColumn<QString>("interval");
        QTest::addColumn<double>("number");
        QTest::addColumn<QDateTime>("from");
        QTest::addColumn<QDateTime>("expected");
        // Adding months keeps the day where it exists and otherwise takes the last day of the
        // target month: 31 January becomes 29 February in 2024. The time of day is kept.
        QTest::newRow("month end clamps") << "m" << 1.0 << At(2024, 1, 31, 8) << At(2024, 2, 29, 8);
        QTest::newRow("year from leap day") << "yyyy" << 1.0 << At(2024, 2, 29) << At(2025, 2, 28);
        QTest::newRow("quarter") << "q" << 1.0 << At(2024, 11, 15) << At(2025, 2, 15);
        QTest::newRow("days back") << "d" << -1.0 << At(2024, 3, 1, 12) << At(2024, 2, 29, 12);
        QTest::newRow("minutes over midnight") << "n" << 30.0 << At(2024, 1, 1, 23, 45) << At(2024, 1, 2, 0, 15);
        QTest::newRow("hours") << "h" << 25.0 << At(2024, 1, 1) << At(2024, 1, 2, 1);
        QTest::newRow("seconds") << "s" << 90.0 << At(2024, 1, 1) << At(2024, 1, 1, 0, 1, 30);
        QTest::newRow("weeks") << "ww" << 2.0 << At(2024, 1, 1) << At(2024, 1, 15);
        // The number is cut towards zero, not rounded, so 1.9 days adds one day.
        QTest::newRow("fraction dropped") << "d" << 1.9 << At(2024, 1, 1) << At(2024, 1, 2);
    }
    void dateAdd()
    {
        QFETCH(QString, interval);
        QFETCH(double, number);
        QFETCH(QDateTime, from);
        QFETCH(QDateTime, expected);
        QCOMPARE(Vb::DateAdd(interval, number, from), expected);
    }

    void dateParts()
    {
        const QDateTime t = At(2024, 3, 5, 14, 7, 9);   // a Tuesday
        QCOMPARE(Vb::DatePart(QStringLiteral("yyyy"), t), 2024);
        QCOMPARE(Vb::DatePart(QStringLiteral("q"), t), 1);
        QCOMPARE(Vb::DatePart(QStringLiteral("m"), t), 3);
        QCOMPARE(Vb::DatePart(QStringLiteral("y"), t), 65);
        QCOMPARE(Vb::DatePart(QStringLiteral("d"), t), 5);
        QCOMPARE(Vb::DatePart(QStringLiteral("w"), t), 3);
        // With weeks starting on Sunday and 1 January in week 1, week 2 opens on 7 January and
        // week 10 on 3 March, which puts 5 March in week 10.
        QCOMPARE(Vb::DatePart(QStringLiteral("ww"), t), 10);
        QCOMPARE(Vb::DatePart(QStringLiteral("h"), t), 14);
        QCOMPARE(Vb::DatePart(QStringLiteral("n"), t), 7);
        QCOMPARE(Vb::DatePart(QStringLiteral("s"), t), 9);
        QCOMPARE(Vb::Weekday(At(2024, 3, 3)), 1);   // Sunday
        QCOMPARE(Vb::Weekday(At(2024, 3, 9)), 7);   // Saturday
        // The optional second argument names the day that counts as 1, in the numbering where
        // Sunday is 1. With 2, Monday becomes day 1.
        QCOMPARE(Vb::Weekday(At(2024, 3, 4), 2), 1);   // Monday first
    }

    // The calls are made while the table is being built, so the slot below only compares finished
    // strings. A crash in one call would stop the table before a row has been compared.
    void texts_data()
    {
        QTest::addColumn<QString>("got");
        QTest::addColumn<QString>("expected");
        const QString s = QStringLiteral("桑拿abc");
        QTest::newRow("Left") << Vb::Left(s, 2) << "桑拿";
        QTest::newRow("Left beyond") << Vb::Left(s, 9) << s;
        QTest::newRow("Left zero") << Vb::Left(s, 0) << "";
        QTest::newRow("Right") << Vb::Right(s, 2) << "bc";
        QTest::newRow("Mid from 3") << Vb::Mid(s, 3) << "abc";
        // Positions start at 1, so 2 is the second character. Lengths that reach past the end are
        // cut there, and a start past the end gives an empty text.
        QTest::newRow("Mid length") << Vb::Mid(s, 2, 2) << "拿a";
        QTest::newRow("Mid past end") << Vb::Mid(s, 9, 2) << "";
        // Only blanks are removed. The tab stays, unlike with QString::trimmed(), which strips
        // other white space too.
        QTest::newRow("Trim spaces only") << Vb::Trim(QStringLiteral("  a\t ")) << "a\t";
        QTest::newRow("LTrim") << Vb::LTrim(QStringLiteral("  a ")) << "a ";
        QTest::newRow("RTrim") << Vb::RTrim(QStringLiteral("  a ")) << "  a";
        QTest::newRow("Replace") << Vb::Replace(QStringLiteral("a-b-c"), QStringLiteral("-"), QStringLiteral("+")) << "a+b+c";
        QTest::newRow("Replace empty find") << Vb::Replace(QStringLiteral("abc"), QString(), QStringLiteral("x")) << "abc";
    }
    void texts()
    {
        QFETCH(QString, got);
        QFETCH(QString, expected);
        QCOMPARE(got, expected);
    }

    // Returns the position counted from 1, or 0 when nothing is found. A start position moves
    // where the search begins but not how the result is counted: c searched from 4 is found at 6.
    // Matching is case-sensitive unless the fourth argument is true.
    void inStr()
    {
        const QString s = QStringLiteral("abcabc");
        QCOMPARE(Vb::InStr(s, QStringLiteral("c")), 3);
        QCOMPARE(Vb::InStr(s, QStringLiteral("c"), 4), 6);
        QCOMPARE(Vb::InStr(s, QStringLiteral("C")), 0);
        QCOMPARE(Vb::InStr(s, QStringLiteral("C"), 1, true), 3);
        QCOMPARE(Vb::InStr(s, QStringLiteral("x")), 0);
        // An empty search text is found right at the start position, here 2. In an empty text the
        // result is 0 even so.
        QCOMPARE(Vb::InStr(s, QString(), 2), 2);
        QCOMPARE(Vb::InStr(s, QStringLiteral("a"), 7), 0);
        QCOMPARE(Vb::InStr(QString(), QString()), 0);
        QCOMPARE(Vb::Len(QStringLiteral("桑拿")), 2);
    }
};

// Because the Q_OBJECT class is defined in a .cpp file, its generated moc code has to be included
// after the class definition. Without that include the program does not link.
SPADESK_TEST_GUILESS_MAIN(TestVbRuntime)
} // namespace tst_vbruntime
#include "tst_vbruntime.moc"
