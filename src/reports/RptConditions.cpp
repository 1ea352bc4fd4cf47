/*
 * Turns what the user picked in the report window into pieces of an SQL condition and into date
 * ranges. RptPeriodCondition checks the date column with RptColumnName, then chooses a text form
 * by condition layout, taking calendar days from RptAskedDays where a period of a year was chosen.
 * RptFieldCondition appends " And ..." pieces, so its text has to follow another condition.
 * RptPresetRange stands apart and only computes a start and an end. No state is kept between
 * calls: results leave through reference parameters, failures through the returned bool and the
 * optional message.
 */
#include "RptConditions.h"

#include "SqlDialect.h"

#include <QStringList>
#include <cmath>

namespace
{
// Midnight stands for "no time given": with dayStart "06:00:00", 1 March 00:00 becomes 1 March
// 06:00, while 1 March 00:01 stays as it is.
QString dateText(const QDateTime &dt, const QString &dayStart)
{
    // A value without a time of day starts at the business-day start.
    if (dt.time() == QTime(0, 0)) {
        // A dayStart that does not read as HH:mm:ss gives an invalid time; midnight then takes its
        // place, so that the date itself is kept.
        const QTime t = QTime::fromString(dayStart.trimmed(), QStringLiteral("HH:mm:ss"));
        return SqlDate(QDateTime(dt.date(), t.isValid() ? t : QTime(0, 0)));
    }
    return SqlDate(dt);
}

// Both ends belong to the range, unlike in periodText, and both pass through dateText, so an end
// at midnight also moves to the business-day start.
QString rangeText(const QString &f, const QDateTime &s, const QDateTime &e, const QString &dayStart)
{
    return QLatin1Char(' ') + f + QStringLiteral(">= ") + dateText(s, dayStart) + QStringLiteral(" And ") + f
           + QStringLiteral("<=") + dateText(e, dayStart) + QLatin1Char(' ');
}

// A calendar period of whole business days: from the start of its first day up to the start
// of the day after its last, that day left out, so that the last day counts whole.
QString periodText(const QString &f, const QDate &first, const QDate &last, const QString &dayStart)
{
    // March 2024 with dayStart 06:00:00 becomes >= 1 March 06:00 and < 1 April 06:00, so the small
    // hours of 1 April still count as March.
    return QLatin1Char(' ') + f + QStringLiteral(">= ") + dateText(QDateTime(first, QTime(0, 0)), dayStart)
           + QStringLiteral(" And ") + f + QStringLiteral("<") + dateText(QDateTime(last.addDays(1), QTime(0, 0)), dayStart)
           + QLatin1Char(' ');
}

// Rows whose anniversary of the date column f falls from today to days ahead, this year or
// the next: compared by month and day, so that the year of f plays no part.
QString anniversaryText(const QString &f, const QDate &today, int days)
{
    // A span of 365 days or more reaches every month and day, so only rows without a date are left
    // out.
    if (days >= 365)
        return QStringLiteral(" (") + f + QStringLiteral(" Is Not Null) ");
    const QDate last = today.addDays(qMax(0, days));
    // Month*100+day sorts like the calendar: 12 March is 312, 5 November is 1105.
    const QString md = QStringLiteral("(Month(") + f + QStringLiteral(")*100+Day(") + f + QStringLiteral("))");
    const QString from = QString::number(today.month() * 100 + today.day());
    const QString to = QString::number(last.month() * 100 + last.day());
    // A span that crosses New Year needs Or: from 20 December, 30 days reach 19 January, giving
    // >=1220 Or <=119, and no value could meet both with And. The brackets around the text keep
    // that Or apart from conditions added later.
    const QString join = last.year() == today.year() ? QStringLiteral(" And ") : QStringLiteral(" Or ");
    return QStringLiteral(" (") + md + QStringLiteral(">=") + from + join + md + QStringLiteral("<=") + to
           + QStringLiteral(") ");
}

// The chosen entry's data is tried before its text, so an entry that shows a name can still give
// its number. Text is the fallback when the data is missing or does not convert.
bool numberOf(const RptFieldSlot &s, QString &out)
{
    bool ok = false;
    double v = s.data.isValid() ? s.data.toDouble(&ok) : 0;
    if (!ok)
        v = s.text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return false;
    out = QString::number(v, 'g', 15);
    return true;
}
}  // namespace

// At most one dot is allowed and each part must pass the name check on its own. An empty name
// comes back empty, which callers treat as refused.
QString RptColumnName(const QString &name)
{
    const QStringList parts = name.trimmed().split(QLatin1Char('.'));
    if (parts.size() > 2)
        return QString();
    for (const QString &p : parts)
        if (SqlCheckedName(p).isEmpty())
            return QString();
    return parts.join(QLatin1Char('.'));
}

// Both days belong to the period. When the result is false, first and last keep their old values.
bool RptAskedDays(const RptPeriodInput &in, QDate &first, QDate &last)
{
    switch (in.conType) {
    case 1: {
        // The list's numbers fall into groups: 1 to 12 are months, 101 to 104 quarters, 201 the
        // whole year, 202 and 203 its halves.
        const int w = in.period;
        if (w >= 1 && w <= 12) {
            first = QDate(in.year, w, 1);
            // Going to the next month and one day back finds the month's length: February 2024
            // goes to 1 March and back to 29 February.
            last = first.addMonths(1).addDays(-1);
        } else if (w >= 101 && w <= 104) {
            // 3*w-302 is the quarter's first month: 101 gives 1, 102 gives 4, 104 gives 10.
            first = QDate(in.year, 3 * w - 302, 1);
            last = first.addMonths(3).addDays(-1);
        } else if (w == 201) {
            first = QDate(in.year, 1, 1);
            last = QDate(in.year, 12, 31);
        } else if (w == 202) {
            first = QDate(in.year, 1, 1);
            last = QDate(in.year, 6, 30);
        } else if (w == 203) {
            first = QDate(in.year, 7, 1);
            last = QDate(in.year, 12, 31);
        } else {
            return false;
        }
        return true;
    }
    case 5:
        first = QDate(in.year, 1, 1);
        last = QDate(in.year, 12, 31);
        return true;
    case 6: {
        int q = in.period;
        // The quarter comes from now, but the year stays in.year: in August (8-1)/3+1 gives
        // quarter 3, which starts in month 3*3-2 = 7.
        if (q < 1 || q > 4)
            q = ((in.now.isValid() ? in.now.date() : QDate::currentDate()).month() - 1) / 3 + 1;
        first = QDate(in.year, 3 * q - 2, 1);
        last = first.addMonths(3).addDays(-1);
        return true;
    }
    default: return false;
    }
}

bool RptPeriodCondition(const RptPeriodInput &in, QString &text, bool *skipAll, QString *error)
{
    text.clear();
    if (skipAll)
        *skipAll = false;
    // Tested before the column, so an analysis without a period layout needs no valid date column.
    if (in.conType < 0 || in.conType > 6)
        return true;
    const QString f = RptColumnName(in.dateColumn);
    if (f.isEmpty()) {
        if (error)
            *error = QStringLiteral("报表的日期字段“") + in.dateColumn + QStringLiteral("”无效");
        return false;
    }
    switch (in.conType) {
    case 0:
    case 2:
    case 4: {
        const QString code = f.toLower();
        const QDateTime now = in.now.isValid() ? in.now : QDateTime::currentDateTime();
        if (code == QLatin1String("birthday") || code == QLatin1String("comday")) {
            text = anniversaryText(f, now.date(), in.tipDays);
        } else if (code == QLatin1String("enddate")) {
            // Counted from the present moment, not from the business-day start: on 10 March at
            // 09:00 with tipDays 30 the bounds are 3 March 09:00 and 9 April 09:00.
            text = QLatin1Char(' ') + f + QStringLiteral(">= ") + SqlDate(now.addDays(-7)) + QStringLiteral(" And ") + f
                   + QStringLiteral("<= ") + SqlDate(now.addDays(in.tipDays));
        } else {
            text = rangeText(f, in.start, in.end, in.dayStart);
        }
        return true;
    }
    case 1: {
        QDate s, e;
        if (!RptAskedDays(in, s, e)) {
            if (skipAll)
                *skipAll = true;
            return true;
        }
        text = periodText(f, s, e, in.dayStart);
        return true;
    }
    case 3: {
        // The column is compared as a number of the form year*100+month: November 2023 is 202311
        // and February 2024 is 202402, so the order holds across a year's end.
        const int a = in.start.date().year() * 100 + in.start.date().month();
        const int b = in.end.date().year() * 100 + in.end.date().month();
        text = f + QStringLiteral(" >= ") + QString::number(a) + QStringLiteral(" And ") + f + QStringLiteral("<=")
               + QString::number(b) + QStringLiteral("  ");
        return true;
    }
    case 5:
        text = QLatin1Char(' ') + f + QStringLiteral("= ") + QString::number(in.year) + QStringLiteral("   ");
        return true;
    case 6: {
        QDate s, e;
        // The result needs no test, because layout 6 yields a quarter for any period value.
        RptAskedDays(in, s, e);
        text = periodText(f, s, e, in.dayStart);
        return true;
    }
    }
    return true;
}

bool RptFieldCondition(const QVector<RptFieldSlot> &fieldSlots, bool like, QString &text, QString *error)
{
    RptFieldRules rules;
    rules.like = like;
    return RptFieldCondition(fieldSlots, rules, text, error);
}

// On false, text may already hold the pieces of earlier slots, so it must not be used. The order
// of the tests matters: a number column or a bar-code range is settled before the text is looked
// at for a list or a partial match.
bool RptFieldCondition(const QVector<RptFieldSlot> &fieldSlots, const RptFieldRules &rules, QString &text,
                       QString *error, QString *warning)
{
    const bool like = rules.like;
    text.clear();
    for (const RptFieldSlot &s : fieldSlots) {
        const QString x = s.text.trimmed();
        // Slots without a condition are passed over before their key is checked, so an odd key in
        // an unused slot raises no error.
        if (x.isEmpty() || x == QStringLiteral("所有"))
            continue;
        const QString k = RptColumnName(s.key);
        if (k.isEmpty()) {
            if (error)
                *error = QStringLiteral("条件字段“") + s.caption + QStringLiteral("”无效");
            return false;
        }
        if (s.dataType == 11)
            continue;
        if (s.dataType == 3 || s.dataType == 5 || k.compare(QStringLiteral("groupid"), Qt::CaseInsensitive) == 0) {
            QString n;
            if (!numberOf(s, n)) {
                if (error)
                    *error = QStringLiteral("“") + s.caption + QStringLiteral("”必须是数字");
                return false;
            }
            // The group is resolved to its goods codes in a subquery, so the report's rows need a
            // CLCode column but no GroupID of their own.
            if (rules.goodsGroupByCode && k.compare(QStringLiteral("groupid"), Qt::CaseInsensitive) == 0)
                text += QStringLiteral(" And CLCode In (Select Code From Pub_CJB Where GroupID=") + n
                        + QStringLiteral(") ");
            else
                text += QStringLiteral(" And ") + k + QLatin1Char('=') + n + QStringLiteral("  ");
        } else if (k.compare(QStringLiteral("barcode"), Qt::CaseInsensitive) == 0 && rules.barcodeRange) {
            // Goods counted by bar-code ranges: the code lies between the range's ends.
            text += QStringLiteral(" And CusText1<=") + SqlText(x) + QStringLiteral(" And  CusText2>=") + SqlText(x);
        } else if (k.compare(QStringLiteral("outdepartment"), Qt::CaseInsensitive) == 0) {
            // An operator who is no administrator sees his own department's operations only.
            QString dept = x;
            // Another department's text is replaced, not refused: the function goes on and returns
            // true, and only *warning tells of the change.
            if (!rules.administrator && !rules.curDept.isEmpty() && x != rules.curDept) {
                dept = rules.curDept;
                if (warning)
                    *warning = QStringLiteral("用户") + rules.operatorName
                               + QStringLiteral("没有对该操作的权限，只能查看自己部门的操作情况！\r\r"
                                                "您也可以 单击 【文件】再选择【用户设置】或者【操作员管理】进行操作授权！");
            }
            text += QStringLiteral(" And ") + k + QStringLiteral(" Like '%") + SqlLikeEscape(dept) + QStringLiteral("%' ");
        } else if (x.contains(QLatin1Char(';'))) {
            // "a;b" becomes (k Like '%a%' Or k Like '%b%'), a partial match even when like is off.
            // The brackets keep the Or from loosening the other conditions.
            QStringList terms;
            for (const QString &e : x.split(QLatin1Char(';')))
                terms << k + QStringLiteral(" Like '%") + SqlLikeEscape(e) + QStringLiteral("%'");
            text += QStringLiteral(" And (") + terms.join(QStringLiteral(" Or ")) + QLatin1Char(')');
        } else if (like) {
            text += QStringLiteral(" And ") + k + QStringLiteral(" Like '%") + SqlLikeEscape(x) + QStringLiteral("%' ");
        } else {
            text += QStringLiteral(" And ") + k + QLatin1Char('=') + SqlText(x) + QLatin1Char(' ');
        }
    }
    if (rules.onlyUnexecuted && rules.anlyId == 202)
        text += QStringLiteral(" And  Amount-AmountExec>0 ");
    return true;
}

// The branches set e to the start of the next period, and the last second is taken off at the end:
// "daycur" on 10 March with 06:00 runs from 10 March 06:00:00 to 11 March 05:59:59. An unknown key
// leaves start and end untouched.
bool RptPresetRange(const QString &key, const QDate &d, const QTime &t, QDateTime &start, QDateTime &end)
{
    const QString k = key.toLower();
    const int y = d.year();
    const int m = d.month();
    QDate s, e;
    if (k == QLatin1String("daycur")) {
        s = d;
        e = d.addDays(1);
    } else if (k == QLatin1String("daypre")) {
        s = d.addDays(-1);
        e = d;
    } else if (k == QLatin1String("dayprepre")) {
        s = d.addDays(-2);
        e = d.addDays(-1);
    } else if (k == QLatin1String("daythree")) {
        s = d.addDays(-2);
        e = d.addDays(1);
    } else if (k == QLatin1String("week")) {
        // Seven days with today included: on 10 March the range starts on 4 March.
        s = d.addDays(-6);
        e = d.addDays(1);
    } else if (k == QLatin1String("monthcur")) {
        s = QDate(y, m, 1);
        e = d.addDays(1);
    } else if (k == QLatin1String("monthone")) {
        // Stepping back from the first of the month avoids short months and crosses the year: any
        // day in January gives 1 December.
        s = QDate(y, m, 1).addMonths(-1);
        e = QDate(y, m, 1);
    } else if (k == QLatin1String("halfyear")) {
        s = QDate(y, 1, 1);
        e = QDate(y, 7, 1);
    } else if (k == QLatin1String("halfyearnext")) {
        s = QDate(y, 7, 1);
        e = QDate(y + 1, 1, 1);
    } else if (k == QLatin1String("year")) {
        s = QDate(y, 1, 1);
        e = d.addDays(1);
    } else if (k == QLatin1String("alldate")) {
        s = QDate(2000, 1, 1);
        e = d.addDays(1);
    } else {
        return false;
    }
    start = QDateTime(s, t);
    end = QDateTime(e, t).addSecs(-1);
    return true;
}
