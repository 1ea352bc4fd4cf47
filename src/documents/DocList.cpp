/*
 * Builds the SQL text of the record list and the conditions that go into it. BuildSearchCond,
 * NavNodeCond and DuplicateCond each turn one kind of user choice into a DocSqlCond, and
 * BuildListQuery wraps such a condition in the full statement together with the window's own
 * condition and the permission filter. Table and column names pass through SqlCheckedName, whose
 * empty result counts as unusable, and id lists pass through CleanIdList. The values in params
 * must stay in the order of the "?" marks in the text.
 */
#include "DocList.h"

#include "SqlDialect.h"
#include "VbRuntime.h"

#include <QDateTime>
#include <QStringList>

DocSqlCond DocSqlCond::And(const DocSqlCond &a, const DocSqlCond &b)
{
    if (a.IsEmpty())
        return b;
    if (b.IsEmpty())
        return a;
    DocSqlCond r;
    // The parentheses keep an "or" inside either side from binding across the new "and".
    r.text = QStringLiteral("(") + a.text.trimmed() + QStringLiteral(") and (") + b.text.trimmed() + QStringLiteral(")");
    // Joined in the same order as the texts, because each "?" takes its value by position.
    r.params = a.params + b.params;
    return r;
}

QString CleanIdList(const QString &ids)
{
    QStringList out;
    for (const QString &part : ids.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        // toLongLong fails for text and for numbers beyond 64 bits, so such parts are dropped, and
        // writing the number back normalises it: "3, x,,007" becomes "3,7". Duplicates stay.
        const qint64 v = part.trimmed().toLongLong(&ok);
        if (ok)
            out << QString::number(v);
    }
    return out.join(QLatin1Char(','));
}

QString IdListCond(const QString &column, const QString &ids)
{
    const QString col = SqlCheckedName(column);
    const QString clean = CleanIdList(ids);
    // An unusable column also gives "1=0", so a restriction that cannot be expressed never turns
    // into an unrestricted list.
    if (col.isEmpty() || clean.isEmpty())
        return QStringLiteral("1=0");
    return col + QStringLiteral(" In (") + clean + QStringLiteral(")");
}

DocListQuery BuildListQuery(const DocListSource &src, const DocSqlCond &cond, int count, const QString &permFilter,
                            const QString &orderSql)
{
    DocListQuery q;
    const QString source = SqlCheckedName(src.ViewName.isEmpty() ? src.TableName : src.ViewName);
    // The computed age is appended after the column list, so this view delivers it even when
    // Columns names only a few fields.
    const QString age = src.ViewName.toLower() == QLatin1String("v_rs_employee")
                            ? QStringLiteral(", DATEDIFF('yyyy',birthday,date()) as age ")
                            : QString();
    const QString top = count > 0 ? QStringLiteral("Top ") + QString::number(count) : QString();

    // A condition that starts with "and" continues the statement's "1=1": it carries its
    // own group restriction.
    QString text = cond.text.trimmed();
    // Stays true even when nothing follows the "and": a bare "and" lists without the group
    // restriction, while an empty condition brings it in.
    bool continues = false;
    if (text.left(3) == QLatin1String("and")) {
        continues = true;
        text = text.mid(3).trimmed();
    }
    QStringList where;
    if (!text.isEmpty())
        where << QStringLiteral("(") + text + QStringLiteral(")");
    if (!src.SqlCont.trimmed().isEmpty())
        where << QStringLiteral("(") + src.SqlCont.trimmed() + QStringLiteral(")");
    // Without a condition of its own the list shows the selected group and its subgroups.
    if (where.isEmpty() && !continues) {
        // Needs both a usable key and at least one id; with either missing, the list is not
        // restricted by group.
        const QString ids = CleanIdList(src.NodeIndexs);
        const QString key = SqlCheckedName(src.ParentKey);
        if (!ids.isEmpty() && !key.isEmpty())
            where << key + QStringLiteral(" In (") + ids + QStringLiteral(")");
    }
    QStringList cols;
    for (const QString &c : src.Columns)
        if (const QString n = SqlCheckedName(c); !n.isEmpty())
            cols << n;
    // When no name in Columns passes the check, every column is read.
    const QString what = cols.isEmpty() ? QStringLiteral(" *") : QLatin1Char(' ') + cols.join(QStringLiteral(", "));
    q.sql = QStringLiteral("Select ") + top + what + age + QStringLiteral(" From ") + source
            + QStringLiteral(" Where ") + (where.isEmpty() ? QStringLiteral("1=1") : where.join(QStringLiteral(" and ")));
    // SqlCont and permFilter add text only, so the bound values are exactly those of cond.
    q.params = cond.params;
    if (!permFilter.trimmed().isEmpty())
        q.sql += QStringLiteral(" and (") + permFilter.trimmed() + QStringLiteral(")");
    if (src.ShowTree != 0)
        q.sql += QStringLiteral(" And ParentID=0 ");
    // Top needs the descending ID order to pick the newest rows, so orderSql is ignored when count
    // is above 0. A count of 15 gives "Select Top 15 * From ... Order By ID desc".
    q.sql += count > 0 ? QStringLiteral(" Order By ID desc") : orderSql;
    return q;
}

DocSqlCond BuildSearchCond(const DocSearch &s)
{
    DocSqlCond c;
    const QString key = SqlCheckedName(s.key);
    if (!key.isEmpty()) {
        if (s.kind == 0) {
            // Whole days: from the start day's first second to the end day's last.
            c.text = QStringLiteral(" ") + key + QStringLiteral(">= ? And ") + key + QStringLiteral("<= ? ");
            c.params << QDateTime(s.start, QTime(0, 0, 0)) << QDateTime(s.end, QTime(23, 59, 59));
        } else if (s.listVisible) {
            // The entry 所有 (all) and an empty text both leave the column unrestricted.
            if (s.listText != QStringLiteral("所有") && !s.listText.isEmpty()) {
                // memcardtype is compared by item data whatever its dataType says.
                const bool byData = key.toLower() == QLatin1String("memcardtype") || s.dataType == 3 || s.dataType == 5;
                if (byData) {
                    // A text that names no entry of the list finds nothing.
                    if (s.listData.isValid() && !s.listData.isNull()) {
                        c.text = key + QStringLiteral("=?");
                        c.params << s.listData;
                    } else {
                        c.text = QStringLiteral("1=0");
                    }
                } else {
                    c.text = key + QStringLiteral(" like '%") + SqlLikeEscape(s.listText) + QStringLiteral("%'");
                }
            }
        } else if (!s.text.isEmpty()) {
            c.text = key + QStringLiteral(" like '%") + SqlLikeEscape(s.text) + QStringLiteral("%'");
        }
    }
    const QString ids = CleanIdList(s.nodeIndexs);
    const QString parent = SqlCheckedName(s.parentKey);
    if (s.selGroupOnly && !ids.isEmpty() && !parent.isEmpty()) {
        const QString group = parent + QStringLiteral(" In (") + ids + QStringLiteral(")");
        // With key Name, text "ab", parent GroupID and ids "4,5" the result is "and (Name like
        // '%ab%') and GroupID In (4,5)". BuildListQuery strips the leading "and" and does not add
        // the group a second time.
        c.text = c.IsEmpty() ? QStringLiteral("and ") + group
                             : QStringLiteral("and (") + c.text.trimmed() + QStringLiteral(") and ") + group;
    }
    return c;
}

DocSqlCond NavNodeCond(const QString &nodeKey, const QString &nodeText, const QString &parentTag,
                       const QString &tableName, bool combine, const QString &parentKey, const QString &nodeIndexs)
{
    DocSqlCond c;
    if (nodeKey.endsWith(QLatin1Char('C'))) {
        QString column = parentTag;
        // For the equipment table a department node is compared with the UseDepartMent column
        // instead.
        if (tableName.toLower() == QLatin1String("equipment") && column.toLower() == QLatin1String("department"))
            column = QStringLiteral("UseDepartMent");
        column = SqlCheckedName(column);
        if (column.isEmpty()) {
            c.text = QStringLiteral("1=0");
        } else {
            c.text = column + QStringLiteral(" =?");
            c.params << nodeText;
        }
    } else if (nodeKey.endsWith(QLatin1Char('K'))) {
        // True for every row but not empty, so BuildListQuery does not fall back to its own group
        // restriction.
        c.text = QStringLiteral("1=1");
    }
    const QString ids = CleanIdList(nodeIndexs);
    const QString parent = SqlCheckedName(parentKey);
    // A node without a condition is left empty here; BuildListQuery then applies its default group
    // restriction.
    if (combine && !c.IsEmpty() && !ids.isEmpty() && !parent.isEmpty()) {
        DocSqlCond g;
        g.text = parent + QStringLiteral(" In (") + ids + QStringLiteral(")");
        c = DocSqlCond::And(c, g);
    }
    return c;
}

DocSqlCond DuplicateCond(const QString &column, const QString &table)
{
    DocSqlCond c;
    const QString col = SqlCheckedName(column), tbl = SqlCheckedName(table);
    if (col.isEmpty() || tbl.isEmpty()) {
        c.text = QStringLiteral("1=0");
        return c;
    }
    // The inner query groups the table by the column and keeps values found at least twice; the
    // outer In brings back all records holding them, not one per value. NULL never matches In, so
    // records without a value stay out.
    c.text = QStringLiteral("(((") + col + QStringLiteral(") In (SELECT ") + col + QStringLiteral(" FROM ") + tbl
             + QStringLiteral(" As Tmp GROUP BY ") + col + QStringLiteral(" HAVING Count(*)>1 )))");
    return c;
}
