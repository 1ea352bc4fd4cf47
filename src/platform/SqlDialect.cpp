/*
 * Rewrites SQL written with Basic-style functions, Top, "&" and #date# literals into what SQLite
 * or PostgreSQL takes, and builds escaped pieces for such texts. SqlDialect::Convert looks in its
 * thread's table first and otherwise runs a fresh Rewriter. Inside it EmitSeq and EmitLinear call
 * each other: a parenthesised group, a call's argument or a part of an "&" chain goes back through
 * all the passes as a level of its own. Many functions become vb_ calls, which must exist on the
 * connection. SqlLikeEscape and SqlDate write forms that the rewriter completes.
 */
#include "SqlDialect.h"
#include "SqlDialectPrivate.h"

#include <QHash>

#include "Clock.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSet>
#include <QVector>

// The rewriter works in three steps: the text is cut into tokens (quoted literals, bracketed
// names and #date# literals are single tokens, so nothing inside them is ever changed), the
// tokens are nested by parentheses, and each nesting level is rewritten: statement shapes
// first (Top, Select Into, Delete *, Update with joins), then "&" chains, then token by token
// (functions, literals, operators).

namespace
{
using Engine = SqlDialect::Engine;

using namespace SqlRewrite;

// ---- the rewriter ---------------------------------------------------------------------------

class Rewriter
{
public:
    // The clock is read once, when the object is made, so two Now() in one statement give the same
    // time. An object serves one text, as m_usedClock is not set back.
    explicit Rewriter(Engine engine) : m_engine(engine), m_now(Clock::Now()) {}
    // Whether the text carries the clock's time (Now(), Date()), so it holds only this once.
    bool UsedClock() const { return m_usedClock; }

    QString Run(const QString &sql)
    {
        const Seq flat = Tokenize(sql);
        int pos = 0;
        const Seq nested = Nest(flat, pos, false);
        return EmitSeq(nested);
    }

private:
    Engine m_engine;
    QDateTime m_now;
    bool m_usedClock = false;

    bool Pg() const { return m_engine == SqlDialect::Postgres; }

    QString DateLiteral(const QString &text) const
    {
        // PostgreSQL gets a typed literal, so the value is a timestamp even where the context
        // gives no type. The other engine gets plain text, and in the form yyyy-MM-dd HH:mm:ss the
        // order of texts is the order in time.
        return Pg() ? QStringLiteral("TIMESTAMP '") + text + QLatin1Char('\'') : QLatin1Char('\'') + text + QLatin1Char('\'');
    }
    QString DateLiteral(const QDateTime &dt) const { return DateLiteral(dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))); }

    QString IdentOut(const QString &name) const
    {
        // A plain name stays bare, so the server folds its case as it does for the same name
        // written anywhere else.
        if (IsPlainName(name) && !IsReservedName(name))
            return name;
        // PostgreSQL folds bare names to lower case but takes quoted ones literally, so a quoted
        // name is lowered here to meet the same table: [Bill Items] becomes "bill items".
        QString n = Pg() ? name.toLower() : name;
        n.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        return QLatin1Char('"') + n + QLatin1Char('"');
    }

    // ---- statement shapes ----

    // Select [Distinct] Top n ... -> ... LIMIT n at the end of that select.
    Seq RewriteTop(Seq s) const
    {
        // "Select Top 5 a From t Order By b" becomes "Select a From t Order By b LIMIT 5". Only
        // selects on this level are seen; one in parentheses gets its turn when its group is
        // emitted.
        for (int i = 0; i < s.size(); ++i) {
            if (!IsWord(s[i], "select"))
                continue;
            int j = NextSig(s, i);
            if (IsWordAt(s, j, "distinct") || IsWordAt(s, j, "distinctrow") || IsWordAt(s, j, "all"))
                j = NextSig(s, j);
            if (!IsWordAt(s, j, "top"))
                continue;
            // The count may stand bare or alone in parentheses, as in Top 5 or Top (5). With
            // anything else, or with Percent, the select is left as written.
            int k = NextSig(s, j);
            QString count;
            if (k >= 0 && s[k].kind == Node::Number)
                count = s[k].text;
            else if (k >= 0 && s[k].kind == Node::Group && Trimmed(s[k].kids).size() == 1
                     && Trimmed(s[k].kids)[0].kind == Node::Number)
                count = Trimmed(s[k].kids)[0].text;
            if (count.isEmpty() || IsWordAt(s, NextSig(s, k), "percent"))
                continue;
            // The select ends at a Union (or the like) or ";" on this level, or at the end.
            int end = int(s.size());
            // A LIMIT before a Union would be refused or taken for the whole union, so a limited
            // select in front of one is wrapped: "SELECT * FROM (Select a From t LIMIT 5) AS
            // vb_top Union ...".
            bool compound = false;
            for (int e = k + 1; e < s.size(); ++e) {
                if (IsWord(s[e], "union") || IsWord(s[e], "except") || IsWord(s[e], "intersect")) {
                    end = e;
                    compound = true;
                    break;
                }
                if (IsOp(s[e], ";")) {
                    end = e;
                    break;
                }
            }
            // Step back over trailing blanks so that LIMIT follows the last real node of the
            // select.
            while (end > k + 1 && IsBlank(s[end - 1]))
                --end;
            // Remove "Top n" and the blank after it.
            int cut = k + 1;
            if (cut < s.size() && s[cut].kind == Node::Space)
                ++cut;
            // The edits run from the back to the front: first at end, then at j, then at i. Each
            // leaves the indexes still to be used valid; another order would need them shifted.
            if (compound) {
                s.insert(end, RawNode(QStringLiteral(" LIMIT ") + count + QStringLiteral(") AS vb_top")));
            } else {
                s.insert(end, RawNode(QStringLiteral(" LIMIT ") + count));
            }
            s.remove(j, cut - j);
            // After this insert i stands on the new node and the loop meets the same Select once
            // more, now without its Top, so it is not wrapped twice.
            if (compound)
                s.insert(i, RawNode(QStringLiteral("SELECT * FROM (")));
        }
        return s;
    }

    // Null sorts below every value, as on the file engine and SQLite; PostgreSQL sorts it
    // above, so each Order By item gets its place.
    static Seq RewriteOrderNulls(Seq s)
    {
        // "Order By a Desc, b" becomes "Order By a Desc NULLS LAST, b NULLS FIRST": the lowest
        // value comes last when descending and first when ascending.
        for (int i = 0; i < s.size(); ++i) {
            if (!IsWord(s[i], "order") || !IsWordAt(s, NextSig(s, i), "by"))
                continue;
            int itemStart = NextSig(s, NextSig(s, i));
            if (itemStart < 0)
                break;
            int j = itemStart;
            // Ends one item and returns how many nodes it put in, 0 or 1. The caller adds that to
            // j, so that j stands again on the comma or the end it had found.
            auto close = [&](int end) {  // end: index after the item's nodes
                int last = end - 1;
                while (last >= itemStart && IsBlank(s[last]))
                    --last;
                if (last < itemStart)
                    return 0;
                // An item that states the place of its nulls itself keeps it.
                bool hasNulls = false;
                for (int k = itemStart; k <= last; ++k)
                    hasNulls = hasNulls || IsWord(s[k], "nulls");
                if (hasNulls)
                    return 0;
                s.insert(last + 1, RawNode(IsWord(s[last], "desc") ? QStringLiteral(" NULLS LAST")
                                                                   : QStringLiteral(" NULLS FIRST")));
                return 1;
            };
            // j may reach s.size(), since the end of the level closes the last item just as a
            // Limit or a Union does.
            for (; j <= s.size(); ++j) {
                // RewriteTop has run before, so its LIMIT is already here as a Raw node and must
                // end the item; otherwise NULLS FIRST would land behind the count. Commas inside a
                // call are in a group and not seen here.
                const bool atEnd = j == s.size() || s[j].kind == Node::Raw || IsOp(s[j], ";") || IsOp(s[j], ")")
                                || IsWord(s[j], "limit") || IsWord(s[j], "union") || IsWord(s[j], "except")
                                || IsWord(s[j], "intersect") || IsWord(s[j], "offset") || IsWord(s[j], "for");
                if (atEnd) {
                    j += close(j);
                    break;
                }
                if (IsOp(s[j], ",")) {
                    j += close(j);
                    itemStart = j + 1;
                }
            }
            i = j;
        }
        return s;
    }

    // True for the first word of a level or the first after ";". It tells a Select that stands
    // alone from the one in "Insert Into t Select ...", whose Into belongs to the Insert.
    static bool StatementStart(const Seq &s, int i)
    {
        const int p = PrevSig(s, i);
        return p < 0 || IsOp(s[p], ";");
    }

    // Delete * From t / Delete t.* From t -> Delete From t.
    static Seq RewriteDeleteStar(Seq s)
    {
        // The nodes between Delete and From go, with the blank before From, so "Delete t.* From t"
        // ends as "Delete From t". The name, the point and the star must stand together without
        // blanks.
        for (int i = 0; i < s.size(); ++i) {
            if (!IsWord(s[i], "delete") || !StatementStart(s, i))
                continue;
            const int j = NextSig(s, i);
            int last = -1;
            if (IsOpAt(s, j, "*")) {
                last = j;
            } else if (j >= 0 && (s[j].kind == Node::Word || s[j].kind == Node::Ident) && !IsWord(s[j], "from")
                       && IsOpAt(s, j + 1, ".") && IsOpAt(s, j + 2, "*")) {
                last = j + 2;
            }
            // Without a From after the star the shape is another one and stays as written.
            if (last < 0 || !IsWordAt(s, NextSig(s, last), "from"))
                continue;
            s.remove(j, NextSig(s, last) - j);
        }
        return s;
    }

    // Select cols Into t From ... -> CREATE TABLE t AS SELECT cols FROM ...
    static Seq RewriteSelectInto(Seq s)
    {
        // "Select a, b Into t From x Where c" becomes "CREATE TABLE t AS Select a, b From x Where
        // c". What follows From is moved over unchanged, a LIMIT or a NULLS place set by the
        // earlier passes included.
        for (int i = 0; i < s.size(); ++i) {
            if (!IsWord(s[i], "select") || !StatementStart(s, i))
                continue;
            int into = -1, from = -1;
            // Into counts only before the first From of the level; a ";" or a Union ends the
            // search too.
            for (int j = i + 1; j < s.size(); ++j) {
                if (IsOp(s[j], ";") || IsWord(s[j], "union"))
                    break;
                if (IsWord(s[j], "into") && into < 0)
                    into = j;
                else if (IsWord(s[j], "from")) {
                    from = j;
                    break;
                }
            }
            if (into < 0)
                continue;
            // Without a From the new table's name runs to the end of the level.
            const int nameEnd = from < 0 ? int(s.size()) : from;
            const Seq name = Trimmed(s.mid(into + 1, nameEnd - into - 1));
            if (name.isEmpty())
                continue;
            Seq out = s.mid(0, i);
            out.append(RawNode(QStringLiteral("CREATE TABLE ")));
            out += name;
            out.append(RawNode(QStringLiteral(" AS ")));
            Seq cols = s.mid(i, into - i);
            while (!cols.isEmpty() && IsBlank(cols.last()))
                cols.removeLast();
            out += cols;
            if (from >= 0) {
                out.append(MakeNode(Node::Space, QStringLiteral(" ")));
                out += s.mid(from);
            }
            // The loop goes on over the new list and meets the moved Select again, which has no
            // Into any more and is passed by.
            s = out;
        }
        return s;
    }

    // Flattens "(A Inner Join B On c) Inner Join C On d" into the first table and the joined
    // tables with their conditions; false when the source holds another kind of join.
    static bool FlattenJoins(const Seq &src, Seq &first, QVector<Seq> &tables, QVector<Seq> &conds)
    {
        Seq s = Trimmed(src);
        // Unwrap a leading parenthesised join.
        while (!s.isEmpty() && s[0].kind == Node::Group) {
            bool hasJoin = false;
            for (const Node &n : s[0].kids)
                hasJoin = hasJoin || IsWord(n, "join");
            // A group without a join on its own level is a table source such as a subselect and
            // stays whole.
            if (!hasJoin)
                break;
            // The parentheses go and what followed them is joined on. The loop repeats, so "((A
            // Inner Join B On c) Inner Join C On d) Inner Join E On e" opens level by level.
            Seq flat = s[0].kids;
            flat += s.mid(1);
            s = Trimmed(flat);
        }
        int i = 0;
        int part = 0;  // 0 first table, 1 a joined table, 2 a condition
        Seq cur;
        // Stores the nodes gathered so far where part says they belong and starts anew. It must
        // run before part changes, or a table would be filed as a condition.
        auto flush = [&]() {
            const Seq t = Trimmed(cur);
            cur.clear();
            if (part == 0)
                first = t;
            else if (part == 1)
                tables.append(t);
            else
                conds.append(t);
        };
        for (; i < s.size(); ++i) {
            const Node &n = s[i];
            // Moving conditions into Where is right for inner joins only: an outer join also keeps
            // rows without a match, which a Where would drop. False makes the caller leave the
            // statement as it is.
            if (IsWord(n, "left") || IsWord(n, "right") || IsWord(n, "outer") || IsWord(n, "full")
                || IsWord(n, "cross"))
                return false;
            if (IsWord(n, "inner"))
                continue;
            if (IsWord(n, "join")) {
                flush();
                part = 1;
                continue;
            }
            if (IsWord(n, "on") && part == 1) {
                flush();
                part = 2;
                continue;
            }
            if (n.kind == Node::Group && part == 2) {
                // A condition followed by a further join inside the same parentheses.
                bool hasJoin = false;
                for (const Node &k : n.kids)
                    hasJoin = hasJoin || IsWord(k, "join");
                // A join nested in a condition cannot be told apart from the condition by this
                // flat walk, so it is given up rather than guessed.
                if (hasJoin)
                    return false;
            }
            cur.append(n);
        }
        flush();
        // Each joined table needs its own On. An Update without a join has no joined tables, gives
        // false here and so passes unchanged. On false the output lists may be partly filled and
        // are not to be used.
        return !tables.isEmpty() && tables.size() == conds.size() && !first.isEmpty();
    }

    // Update A Inner Join B On c Set A.f = B.g Where w
    //   -> UPDATE A SET f = B.g FROM B WHERE (c) AND (w)
    static Seq RewriteUpdateJoin(Seq s)
    {
        // "Update A Inner Join B On A.id = B.id Set A.f = B.g Where B.h > 0" becomes "UPDATE A SET
        // f = B.g FROM B WHERE (A.id = B.id) AND (B.h > 0)". Rows of A without a match in B stay
        // untouched, as under the join.
        for (int i = 0; i < s.size(); ++i) {
            if (!IsWord(s[i], "update") || !StatementStart(s, i))
                continue;
            int set = -1, where = -1, stop = int(s.size());
            for (int j = i + 1; j < s.size(); ++j) {
                if (IsOp(s[j], ";")) {
                    stop = j;
                    break;
                }
                // Only the first Where after Set counts. Those of subselects are inside groups and
                // not seen on this level.
                if (set < 0 && IsWord(s[j], "set"))
                    set = j;
                else if (set >= 0 && where < 0 && IsWord(s[j], "where"))
                    where = j;
            }
            if (set < 0)
                continue;
            Seq first;
            QVector<Seq> tables, conds;
            if (!FlattenJoins(s.mid(i + 1, set - i - 1), first, tables, conds))
                continue;
            // The target's name and alias, to unqualify the assigned columns.
            QStringList targetNames;
            // For "bill As a" this gives bill and a, so both "bill.f" and "a.f" lose their prefix
            // below. Names are compared in lower case.
            for (const Node &n : first)
                if (n.kind == Node::Word || n.kind == Node::Ident)
                    if (!IsWord(n, "as"))
                        targetNames << n.text.toLower();
            const int setEnd = where >= 0 ? where : stop;
            const QVector<Seq> assigns = SplitArgs(s.mid(set + 1, setEnd - set - 1));
            Seq out = s.mid(0, i);
            out.append(RawNode(QStringLiteral("UPDATE ")));
            out += first;
            out.append(RawNode(QStringLiteral(" SET ")));
            for (int a = 0; a < assigns.size(); ++a) {
                Seq as = assigns[a];
                // The engines refuse a table's name or alias before the assigned column. Only the
                // left side is changed; the value keeps its qualifiers, which it needs to tell the
                // tables apart.
                if (as.size() > 2 && (as[0].kind == Node::Word || as[0].kind == Node::Ident) && IsOp(as[1], ".")
                    && targetNames.contains(as[0].text.toLower()))
                    as = as.mid(2);
                if (a > 0)
                    out.append(RawNode(QStringLiteral(", ")));
                out += as;
            }
            out.append(RawNode(QStringLiteral(" FROM ")));
            for (int t = 0; t < tables.size(); ++t) {
                if (t > 0)
                    out.append(RawNode(QStringLiteral(", ")));
                out += tables[t];
            }
            out.append(RawNode(QStringLiteral(" WHERE ")));
            // The join conditions come first and the statement's own Where, if there is one, last.
            QVector<Seq> allConds = conds;
            if (where >= 0)
                allConds.append(Trimmed(s.mid(where + 1, stop - where - 1)));
            for (int c = 0; c < allConds.size(); ++c) {
                if (c > 0)
                    out.append(RawNode(QStringLiteral(" AND ")));
                // Each condition gets its own parentheses, so that an Or inside one does not reach
                // over the And: "(c) AND (x Or y)", not "c AND x Or y". As a Group it is also
                // rewritten itself when emitted.
                Node g;
                g.kind = Node::Group;
                g.kids = allConds[c];
                out.append(g);
            }
            const int tail = int(out.size());
            out += s.mid(stop);
            s = out;
            // Go on at the ";" or the end, so the statement just built is not looked at again
            // while one after it still is.
            i = tail - 1;
        }
        return s;
    }

    // a & b & c -> one Concat node (Basic's "&": null counts as empty, numbers as their text).
    static Seq GroupConcat(Seq s)
    {
        for (int i = 0; i < s.size(); ++i) {
            if (!IsOp(s[i], "&"))
                continue;
            const int left = OperandStart(s, i - 1);
            // An "&" without an operand on its left stays and is written as "||" by EmitLinear.
            if (left < 0)
                continue;
            QVector<Seq> parts;
            parts.append(Trimmed(s.mid(left, i - left)));
            int amp = i;
            int end = -1;
            // Follows the chain to its last "&", so "a & b & c" gives one node with three parts
            // instead of nested pairs. If an operand is missing on the right, the parts found so
            // far are kept.
            while (amp >= 0) {
                const int r = NextSig(s, amp);
                const int rEnd = r >= 0 ? OperandEnd(s, r) : -1;
                if (rEnd < 0)
                    break;
                parts.append(Trimmed(s.mid(r, rEnd - r + 1)));
                end = rEnd;
                const int nx = NextSig(s, rEnd);
                amp = IsOpAt(s, nx, "&") ? nx : -1;
            }
            if (end < 0)
                continue;
            Node c;
            c.kind = Node::Concat;
            for (const Seq &p : parts) {
                // The Group only holds the part's nodes; the commas of concat() separate the
                // parts, so no parentheses are written for it.
                Node g;
                g.kind = Node::Group;
                g.kids = p;
                c.kids.append(g);
            }
            s.remove(left, end - left + 1);
            s.insert(left, c);
            // The whole chain is now one node at left, and the loop goes on behind it.
            i = left;
        }
        return s;
    }

    // ---- emission ----

    QString EmitSeq(const Seq &input)
    {
        // All passes see one level only. Delete and joined Update are reshaped first, then Top
        // adds its LIMIT, which the pass for nulls takes as the end of an Order By. The "&" chains
        // are grouped last, when no pass needs their single nodes any more.
        Seq s = RewriteDeleteStar(input);
        s = RewriteUpdateJoin(s);
        s = RewriteTop(s);
        if (Pg())
            s = RewriteOrderNulls(s);
        s = RewriteSelectInto(s);
        s = GroupConcat(s);
        return EmitLinear(s);
    }

    // Arguments take the full path, so calls inside calls are rewritten too: Left(Trim(a), 2)
    // becomes vb_left(vb_trim(a), 2).
    QString Arg(const Seq &a) { return EmitSeq(Trimmed(a)); }

    // A condition for CASE WHEN: a plain value counts as true when it is not 0, as in Basic.
    QString Condition(const Seq &c)
    {
        const Seq t = Trimmed(c);
        bool boolean = false;
        // A comparison or a logical word makes it a truth value already. PostgreSQL would refuse
        // to compare that with 0, so only other expressions get the test against 0.
        for (int i = 0; i < t.size(); ++i) {
            const Node &n = t[i];
            if (n.kind == Node::Op
                && (n.text == QLatin1String("=") || n.text == QLatin1String("<") || n.text == QLatin1String(">")
                    || n.text == QLatin1String("<=") || n.text == QLatin1String(">=")
                    || n.text == QLatin1String("<>") || n.text == QLatin1String("!=")))
                boolean = true;
            if (IsWord(n, "and") || IsWord(n, "or") || IsWord(n, "not") || IsWord(n, "is") || IsWord(n, "like")
                || IsWord(n, "in") || IsWord(n, "between") || IsWord(n, "exists"))
                boolean = true;
        }
        if (t.size() >= 2 && IsWord(t[0], "isnull") && t[NextSig(t, 0)].kind == Node::Group
            && SplitArgs(t[NextSig(t, 0)].kids).size() == 1) {
            return QStringLiteral("(") + Arg(SplitArgs(t[NextSig(t, 0)].kids)[0]) + QStringLiteral(" IS NULL)");
        }
        if (boolean)
            return EmitSeq(t);
        // IIf(flag, 1, 2) thus becomes CASE WHEN (flag) <> 0 THEN 1 ELSE 2 END. A null flag takes
        // the Else branch.
        return QStringLiteral("(") + EmitSeq(t) + QStringLiteral(") <> 0");
    }

    QString Call(const QString &fn, const QVector<Seq> &args)
    {
        QStringList parts;
        for (const Seq &a : args)
            parts << Arg(a);
        return fn + QLatin1Char('(') + parts.join(QStringLiteral(", ")) + QLatin1Char(')');
    }

    QString IntervalArg(const Seq &a)
    {
        const Seq t = Trimmed(a);
        // DateDiff(day, ...) and DateDiff('d', ...) both arrive here. A bare word must become a
        // quoted letter, or the engine would read it as a column. What IntervalLetter does not
        // know is emitted as an ordinary expression.
        if (t.size() == 1 && (t[0].kind == Node::Word || t[0].kind == Node::Str)) {
            const QString letter = IntervalLetter(t[0].text);
            if (!letter.isEmpty())
                return QLatin1Char('\'') + letter + QLatin1Char('\'');
        }
        return Arg(a);
    }

    // A call of a dialect function; returns false when the name is not one (emitted unchanged).
    bool EmitCall(const Seq &s, int nameIdx, int groupIdx, QString &out)
    {
        // The name and the number of arguments decide together. A known name with another count
        // falls through to false, with out untouched, and is then written as it stands.
        const QString name = s[nameIdx].text.toLower();
        const QVector<Seq> args = SplitArgs(s[groupIdx].kids);
        const int n = int(args.size());
        auto simple = [&](const char *fn) {
            out += Call(QString::fromLatin1(fn), args);
            return true;
        };
        // The program's time goes into the text as a literal, so the server's clock plays no part.
        // The flag must be set with it, or Convert would keep the text and give an old time later.
        if (n == 0 && (name == QLatin1String("now") || name == QLatin1String("getdate") || name == QLatin1String("time"))) {
            out += DateLiteral(m_now);
            m_usedClock = true;
            return true;
        }
        // The same day at midnight, so that it can be compared with stored dates that have no
        // time.
        if (n == 0 && name == QLatin1String("date")) {
            out += DateLiteral(QDateTime(m_now.date(), QTime(0, 0)));
            m_usedClock = true;
            return true;
        }
        if (name == QLatin1String("iif") && n == 3) {
            out += QStringLiteral("(CASE WHEN ") + Condition(args[0]) + QStringLiteral(" THEN ") + Arg(args[1])
                 + QStringLiteral(" ELSE ") + Arg(args[2]) + QStringLiteral(" END)");
            return true;
        }
        if (name == QLatin1String("isnull") && n == 1) {
            // Inside a condition a truth value; elsewhere (a selected value, a comparison with
            // True) a whole number, as the engines' truth values differ.
            const int p = PrevSig(s, nameIdx);
            const int x = NextSig(s, groupIdx);
            const bool condition = (p >= 0
                                    && (IsWord(s[p], "where") || IsWord(s[p], "and") || IsWord(s[p], "or")
                                        || IsWord(s[p], "not") || IsWord(s[p], "on") || IsWord(s[p], "when")
                                        || IsWord(s[p], "having")))
                                || (x >= 0 && (IsWord(s[x], "and") || IsWord(s[x], "or") || IsWord(s[x], "then")));
            // True and False are written as 1 and 0, and PostgreSQL does not compare its booleans
            // with numbers, hence the CASE. On the other engine IS NULL already gives 1 or 0.
            if (Pg() && !condition)
                out += QStringLiteral("(CASE WHEN ") + Arg(args[0]) + QStringLiteral(" IS NULL THEN 1 ELSE 0 END)");
            else
                out += QStringLiteral("(") + Arg(args[0]) + QStringLiteral(" IS NULL)");
            return true;
        }
        // With two arguments both give the second when the first is null, which is what coalesce
        // does.
        if ((name == QLatin1String("isnull") || name == QLatin1String("nz")) && n == 2)
            return simple("coalesce");
        if (name == QLatin1String("nz") && n == 1)
            return simple("vb_nz");
        if (name == QLatin1String("format") && (n == 1 || n == 2)) {
            out += QStringLiteral("vb_format(") + Arg(args[0]) + QStringLiteral(", ")
                 + (n == 2 ? Arg(args[1]) : QStringLiteral("''")) + QLatin1Char(')');
            return true;
        }
        if (name == QLatin1String("left") && n == 2)
            return simple("vb_left");
        if (name == QLatin1String("right") && n == 2)
            return simple("vb_right");
        if ((name == QLatin1String("mid") || name == QLatin1String("substring")) && (n == 2 || n == 3))
            return simple("vb_mid");
        if (name == QLatin1String("len") && n == 1)
            return simple("vb_len");
        // The two-argument form starts at the first character. With four, the compare argument is
        // dropped.
        if (name == QLatin1String("instr") && n >= 2 && n <= 4) {
            // InStr([start,] text, find[, compare]); texts compare without letter case in queries.
            if (n == 2)
                out += QStringLiteral("vb_instr(1, ") + Arg(args[0]) + QStringLiteral(", ") + Arg(args[1]) + QLatin1Char(')');
            else
                out += QStringLiteral("vb_instr(") + Arg(args[0]) + QStringLiteral(", ") + Arg(args[1])
                     + QStringLiteral(", ") + Arg(args[2]) + QLatin1Char(')');
            return true;
        }
        // CharIndex(find, text[, start]) has its arguments in another order than vb_instr(start,
        // text, find), so they change places here.
        if (name == QLatin1String("charindex") && (n == 2 || n == 3)) {
            out += QStringLiteral("vb_instr(") + (n == 3 ? Arg(args[2]) : QStringLiteral("1")) + QStringLiteral(", ")
                 + Arg(args[1]) + QStringLiteral(", ") + Arg(args[0]) + QLatin1Char(')');
            return true;
        }
        // Functions of one argument that differ in name only. The keys are in lower case, as name
        // is. Upper and Lower share the functions of UCase and LCase, and CSng that of CDbl.
        static const QHash<QString, QString> oneToOne = {
            {QStringLiteral("trim"), QStringLiteral("vb_trim")},     {QStringLiteral("ltrim"), QStringLiteral("vb_ltrim")},
            {QStringLiteral("rtrim"), QStringLiteral("vb_rtrim")},   {QStringLiteral("ucase"), QStringLiteral("vb_ucase")},
            {QStringLiteral("lcase"), QStringLiteral("vb_lcase")},   {QStringLiteral("upper"), QStringLiteral("vb_ucase")},
            {QStringLiteral("lower"), QStringLiteral("vb_lcase")},   {QStringLiteral("val"), QStringLiteral("vb_val")},
            {QStringLiteral("cstr"), QStringLiteral("vb_cstr")},     {QStringLiteral("cint"), QStringLiteral("vb_cint")},
            {QStringLiteral("clng"), QStringLiteral("vb_clng")},     {QStringLiteral("cdbl"), QStringLiteral("vb_cdbl")},
            {QStringLiteral("csng"), QStringLiteral("vb_cdbl")},     {QStringLiteral("cdate"), QStringLiteral("vb_cdate")},
            {QStringLiteral("year"), QStringLiteral("vb_year")},     {QStringLiteral("month"), QStringLiteral("vb_month")},
            {QStringLiteral("day"), QStringLiteral("vb_day")},       {QStringLiteral("hour"), QStringLiteral("vb_hour")},
            {QStringLiteral("minute"), QStringLiteral("vb_minute")}, {QStringLiteral("second"), QStringLiteral("vb_second")},
            {QStringLiteral("int"), QStringLiteral("vb_int")},       {QStringLiteral("fix"), QStringLiteral("vb_fix")}};
        if (n == 1 && oneToOne.contains(name)) {
            out += Call(oneToOne.value(name), args);
            return true;
        }
        if (name == QLatin1String("replace") && n == 3)
            return simple("vb_replace");
        if (name == QLatin1String("weekday") && (n == 1 || n == 2))
            return simple("vb_weekday");
        // Without a number of decimals the value is rounded to a whole number.
        if (name == QLatin1String("round") && (n == 1 || n == 2)) {
            out += QStringLiteral("vb_round(") + Arg(args[0]) + QStringLiteral(", ")
                 + (n == 2 ? Arg(args[1]) : QStringLiteral("0")) + QLatin1Char(')');
            return true;
        }
        // Arguments after the third are dropped, as are those after the second of DatePart.
        if (name == QLatin1String("datediff") && n >= 3) {
            out += QStringLiteral("vb_datediff(") + IntervalArg(args[0]) + QStringLiteral(", ") + Arg(args[1])
                 + QStringLiteral(", ") + Arg(args[2]) + QLatin1Char(')');
            return true;
        }
        if (name == QLatin1String("dateadd") && n == 3) {
            out += QStringLiteral("vb_dateadd(") + IntervalArg(args[0]) + QStringLiteral(", ") + Arg(args[1])
                 + QStringLiteral(", ") + Arg(args[2]) + QLatin1Char(')');
            return true;
        }
        if (name == QLatin1String("datepart") && n >= 2) {
            out += QStringLiteral("vb_datepart(") + IntervalArg(args[0]) + QStringLiteral(", ") + Arg(args[1])
                 + QLatin1Char(')');
            return true;
        }
        if (name == QLatin1String("convert") && (n == 2 || n == 3)) {
            // The type comes first, as in Convert(varchar(10), x). When it does not start with a
            // word the call is left unchanged.
            const Seq type = Trimmed(args[0]);
            if (type.isEmpty() || type[0].kind != Node::Word)
                return false;
            const QString t = type[0].text.toLower();
            const QString value = Arg(args[1]);
            // Covers char, varchar, nchar and nvarchar alike.
            if (t.contains(QLatin1String("char"))) {
                QString pattern;
                // A style without a pattern leaves pattern empty, and the value is then turned
                // into text as without a style.
                if (n == 3)
                    pattern = ConvertStylePattern(Trimmed(args[2]).value(0).text.toInt());
                QString text = pattern.isEmpty() ? QStringLiteral("vb_cstr(") + value + QLatin1Char(')')
                                                 : QStringLiteral("vb_format(") + value + QStringLiteral(", '")
                                                       + pattern + QStringLiteral("')");
                // varchar(n) cuts the text to n characters.
                if (type.size() >= 2 && type[NextSig(type, 0)].kind == Node::Group) {
                    // Convert(varchar(7), x) gives vb_left(vb_cstr(x), 7). A length that is not a
                    // plain number cuts nothing.
                    const Seq len = Trimmed(type[NextSig(type, 0)].kids);
                    if (len.size() == 1 && len[0].kind == Node::Number)
                        text = QStringLiteral("vb_left(") + text + QStringLiteral(", ") + len[0].text + QLatin1Char(')');
                }
                out += text;
                return true;
            }
            if (t == QLatin1String("int") || t == QLatin1String("bigint") || t == QLatin1String("smallint")
                || t == QLatin1String("tinyint")) {
                // Convert to a whole number drops the fraction, where Basic's CInt rounds, so this
                // is not vb_cint.
                out += QStringLiteral("vb_fix(vb_cdbl(") + value + QStringLiteral("))");
                return true;
            }
            if (t == QLatin1String("float") || t == QLatin1String("real") || t == QLatin1String("decimal")
                || t == QLatin1String("numeric") || t == QLatin1String("money")) {
                out += QStringLiteral("vb_cdbl(") + value + QLatin1Char(')');
                return true;
            }
            if (t == QLatin1String("datetime") || t == QLatin1String("smalldatetime")) {
                out += QStringLiteral("vb_cdate(") + value + QLatin1Char(')');
                return true;
            }
            if (t == QLatin1String("date")) {
                // Formatting to the day alone and reading that back removes the time of day.
                out += QStringLiteral("vb_cdate(vb_format(") + value + QStringLiteral(", 'yyyy-mm-dd'))");
                return true;
            }
            return false;
        }
        return false;
    }

    QString EmitLinear(const Seq &s)
    {
        QString out;
        int escapeAfter = -1;  // index of the last node of a Like pattern that needs ESCAPE '\'
        for (int i = 0; i < s.size(); ++i) {
            const Node &n = s[i];
            switch (n.kind) {
            case Node::Space:
            case Node::Comment:
            case Node::Raw:
            case Node::Number:
                out += n.text;
                break;
            case Node::Str: {
                // The token's text is held without its outer quotes and with inner ones single, so
                // they are doubled again here.
                QString v = n.text;
                v.replace(QLatin1Char('\''), QStringLiteral("''"));
                out += QLatin1Char('\'') + v + QLatin1Char('\'');
                break;
            }
            case Node::Date:
                out += DateLiteral(n.text);
                break;
            case Node::Ident:
                out += IdentOut(n.text);
                break;
            case Node::Group:
                out += QLatin1Char('(') + EmitSeq(n.kids) + QLatin1Char(')');
                break;
            case Node::Concat: {
                QStringList parts;
                for (const Node &p : n.kids)
                    parts << EmitSeq(p.kids);
                out += QStringLiteral("concat(") + parts.join(QStringLiteral(", ")) + QLatin1Char(')');
                break;
            }
            case Node::Op:
                if (n.text == QLatin1String("+")) {
                    // Basic's "+" also joins texts, while the engines add with it. It becomes "||"
                    // only when one side is known to be text and neither is a number or a date:
                    // name + 'x' is joined, and a + b of unknown types stays an addition.
                    bool lt = false, rt = false;
                    const Type l = LeftPrimary(s, PrevSig(s, i), lt);
                    const Type r = RightPrimary(s, NextSig(s, i), rt);
                    const bool text = (l == Type::Text || r == Type::Text) && l != Type::Num && r != Type::Num
                                   && l != Type::Date && r != Type::Date && !lt && !rt;
                    out += text ? QStringLiteral("||") : n.text;
                } else if (n.text == QLatin1String("&")) {
                    // Only an "&" that GroupConcat could not place between two operands gets here.
                    out += QStringLiteral("||");
                } else {
                    out += n.text;
                }
                break;
            case Node::Word: {
                const int g = NextSig(s, i);
                const int p = PrevSig(s, i);
                // After a point the word is a column's name: in "t.date" or "t.left" it is neither
                // a call nor a constant, whatever follows it.
                const bool qualified = p >= 0 && IsOp(s[p], ".");
                if (!qualified && g >= 0 && s[g].kind == Node::Group && IsCallName(n)) {
                    QString call;
                    if (EmitCall(s, i, g, call)) {
                        out += call;
                        // The arguments were written with the call, so their group is skipped.
                        // When EmitCall gives false, the name is written below and the group by
                        // the next turn of the loop.
                        i = g;
                        break;
                    }
                }
                // The text has no boolean type of its own: truth values are compared and stored as
                // 1 and 0 on both engines.
                if (!qualified && (IsWord(n, "true") || IsWord(n, "false"))) {
                    out += IsWord(n, "true") ? QStringLiteral("1") : QStringLiteral("0");
                } else if (IsWord(n, "like")) {
                    // SQLite's Like ignores the case of ASCII letters, PostgreSQL's does not, so
                    // ILIKE keeps searches alike.
                    out += Pg() ? QStringLiteral("ILIKE") : n.text;
                    // PostgreSQL takes the backslash as the escape character by itself, SQLite has
                    // none. A pattern like '%50\%%' would look for a real backslash there, so the
                    // clause is added unless the statement has one.
                    if (!Pg() && g >= 0) {
                        const int e = OperandEnd(s, g);
                        if (e >= 0 && ContainsBackslashLiteral(s.mid(g, e - g + 1))
                            && !IsWordAt(s, NextSig(s, e), "escape"))
                            escapeAfter = e;
                    }
                } else if (IsWord(n, "distinctrow")) {
                    out += QStringLiteral("DISTINCT");
                } else if (IsWord(n, "mod")) {
                    out += QStringLiteral("%");
                } else {
                    out += n.text;
                }
                break;
            }
            }
            // Tested after each node and with >=, because a rewritten call moves i on to its
            // group. The clause must follow the whole pattern, not its first node.
            if (escapeAfter >= 0 && i >= escapeAfter) {
                out += QStringLiteral(" ESCAPE '\\'");
                escapeAfter = -1;
            }
        }
        return out;
    }
};
}  // namespace

QString SqlDialect::Convert(const QString &sql, Engine engine)
{
    if (sql.isEmpty())
        return sql;
    // A rewrite depends on the text and the engine only, and the same statements come again
    // and again (a bill's multi-row insert, the lock and recount of its stock rows), so each
    // thread keeps the recent rewrites. Bound values never reach the text, so the table stays
    // small; it starts over when it is full rather than tracking age. A rewrite that put the
    // clock's time into the text is not kept.
    constexpr int kKept = 512;
    thread_local QHash<QString, QString> kept[2];
    // The same text is rewritten differently for each engine, so each has its own table. Being per
    // thread, they need no lock.
    QHash<QString, QString> &mine = kept[engine == Postgres ? 1 : 0];
    const auto hit = mine.constFind(sql);
    if (hit != mine.constEnd())
        return hit.value();
    Rewriter rewriter(engine);
    QString out = rewriter.Run(sql);
    // Kept, such a text would give the time of its first use to every later one.
    if (rewriter.UsedClock())
        return out;
    // The table is emptied just before the entry that would exceed kKept; statements still in use
    // are simply rewritten once more.
    if (mine.size() >= kKept)
        mine.clear();
    mine.insert(sql, out);
    return out;
}

// For text placed between single quotes only: "it's" becomes "it''s". It adds no quotes itself;
// SqlText does. Wildcards of a Like are not touched, which SqlLikeEscape is for.
QString SqlEscape(const QString &text)
{
    QString r = text;
    r.replace(QLatin1Char('\''), QStringLiteral("''"));
    return r;
}

QString SqlText(const QString &text) { return QLatin1Char('\'') + SqlEscape(text) + QLatin1Char('\''); }

// Quotes in every case and keeps the letters as given, where the rewriter's IdentOut lowers them
// for PostgreSQL. The name must therefore have the case the table was made with.
QString SqlIdent(const QString &name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

namespace
{
// The text with its own %, _ and \ escaped by \.
QString likeLiteralChars(const QString &text)
{
    QString r;
    // One pass, character by character, so that a backslash added here is not escaped again: "5%"
    // becomes "5\%" and "a\b" becomes "a\\b".
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            r += QLatin1Char('\\');
        r += c;
    }
    return r;
}
} // namespace

// Goes with SqlLikeContainsArg as the bound value. The rewriter sees only "?" and cannot know of a
// backslash in the value, so the ESCAPE clause is written out here. The leading blank lets it
// follow a column's name directly.
QString SqlLikeContains() { return QStringLiteral(" Like ? ESCAPE '\\'"); }

// A bound value is no literal: its quotes stay as typed.
QString SqlLikeContainsArg(const QString &text)
{
    // An empty text gives "%%", which matches any text but no null.
    return QLatin1Char('%') + likeLiteralChars(text) + QLatin1Char('%');
}

// For a pattern written as a literal: "5%'s" becomes "5\%''s". The caller adds the quotes and its
// own wildcards. For SQLite the ESCAPE clause comes from the rewriter, so the statement has to
// pass through Convert.
QString SqlLikeEscape(const QString &text) { return SqlEscape(likeLiteralChars(text)); }

// This form is no engine's own: the statement has to pass through Convert, which makes the literal
// of the engine from it. Fractions of a second are dropped.
QString SqlDate(const QDateTime &dt)
{
    return QLatin1Char('#') + dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QLatin1Char('#');
}

QString SqlCheckedName(const QString &name)
{
    // \z, not $: "$" also matches before a final line feed, which would let "abc\n" through.
    static const QRegularExpression ok(QStringLiteral("\\A[A-Za-z0-9_]{1,63}\\z"));
    // An empty result means the name was refused, so callers must test for it before building a
    // statement. The name comes back unchanged and without quotes.
    return ok.match(name).hasMatch() ? name : QString();
}
