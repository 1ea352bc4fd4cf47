// The SQL rewriter's reading of a statement: tokens, nesting by parentheses, helpers over a
// token sequence, operand types, interval letters and names that need quoting.

#include "SqlDialectPrivate.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSet>

namespace SqlRewrite
{
// The node starts without kids; only Nest and code that builds a Concat have to fill them.
Node MakeNode(Node::Kind kind, const QString &text)
{
    Node n;
    n.kind = kind;
    n.text = text;
    return n;
}

// ---- tokens -------------------------------------------------------------------------------

bool IsWordStart(QChar c) { return c.isLetter() || c == QLatin1Char('_') || c == QLatin1Char('@'); }
// "$" and "#" may continue a word but not start one, so "a#b" is a single word, while a leading
// "#" goes to Tokenize's own branch for dates and temporary tables.
bool IsWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') || c == QLatin1Char('@')
        || c == QLatin1Char('#');
}

// The content of a #...# literal as "yyyy-MM-dd HH:mm:ss": year first (2024-01-05, 2024/1/5) or
// month/day/year (1/5/2024), with an optional time; a time alone lies on the empty date.
QString ParseDateLiteral(const QString &body)
{
    // All three patterns number their captures alike: 1 to 3 for the date, 4 to 6 for the time, 7
    // for am/pm. The code after the match reads 4 to 7 without asking which pattern hit, so a new
    // pattern must keep this numbering.
    static const QRegularExpression ymd(QStringLiteral(
        "^\\s*(\\d{4})[-/.](\\d{1,2})[-/.](\\d{1,2})(?:[ T]+(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?\\s*([AaPp][Mm])?)?\\s*$"));
    static const QRegularExpression mdy(QStringLiteral(
        "^\\s*(\\d{1,2})[-/.](\\d{1,2})[-/.](\\d{4})(?:\\s+(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?\\s*([AaPp][Mm])?)?\\s*$"));
    // The three empty groups stand in for the missing date and keep the hour at capture 4.
    static const QRegularExpression tm(QStringLiteral(
        "^\\s*()()()(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?\\s*([AaPp][Mm])?\\s*$"));
    // 1899-12-30 is day zero of Basic dates. Only a time alone leaves these values untouched:
    // "14:30" becomes "1899-12-30 14:30:00".
    int y = 1899, m = 12, d = 30;
    QRegularExpressionMatch mt = ymd.match(body);
    if (mt.hasMatch()) {
        y = mt.captured(1).toInt();
        m = mt.captured(2).toInt();
        d = mt.captured(3).toInt();
    } else if ((mt = mdy.match(body)).hasMatch()) {
        m = mt.captured(1).toInt();
        d = mt.captured(2).toInt();
        y = mt.captured(3).toInt();
    } else if (!(mt = tm.match(body)).hasMatch()) {
        return QString();
    }
    // A group that did not take part gives an empty text, which toInt reads as 0, so a date
    // without a time means midnight and missing seconds are 0.
    int hh = mt.captured(4).toInt(), nn = mt.captured(5).toInt(), ss = mt.captured(6).toInt();
    const QString ampm = mt.captured(7).toLower();
    // With am/pm the hour must lie in 1 to 12: "1 pm" style hours gain 12 (1 becomes 13), 12 pm
    // stays 12 and 12 am becomes 0. An hour such as 13 with pm makes the whole literal no date.
    if (!ampm.isEmpty()) {
        if (hh < 1 || hh > 12)
            return QString();
        if (ampm == QLatin1String("pm") && hh < 12)
            hh += 12;
        if (ampm == QLatin1String("am") && hh == 12)
            hh = 0;
    }
    const QDate date(y, m, d);
    const QTime time(hh, nn, ss);
    // The patterns count digits only, so values like 2024-02-30 or 25:00 pass them and are refused
    // here. The empty result tells Tokenize that the text is no date.
    if (!date.isValid() || !time.isValid())
        return QString();
    return QDateTime(date, time).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// Makes one pass from left to right; every branch moves i forward by at least one character, so
// the loop ends for any input. The order of the branches matters: comments come before operators,
// N'...' before words, and ".5" before the single dot. Str and Ident nodes lose their quotes and
// Date nodes are normalised, so whoever writes them out has to quote them again; the other kinds
// keep their source text.
Seq Tokenize(const QString &s)
{
    Seq out;
    const int n = int(s.size());
    int i = 0;
    // Collects into value from the first character after the opening quote. For 'it''s' the value
    // is it's, and the index returned lies behind the last quote.
    auto quoted = [&](QChar close, int from, QString &value) -> int {
        // Returns the index after the closing character; doubled closers stand for one.
        int j = from;
        while (j < n) {
            if (s[j] == close) {
                // A doubled closer must be tested before the end is accepted, or 'it''s' would
                // fall apart into two literals.
                if (j + 1 < n && s[j + 1] == close) {
                    value += close;
                    j += 2;
                    continue;
                }
                return j + 1;
            }
            value += s[j++];
        }
        return n;  // unterminated: the rest is the literal
    };
    while (i < n) {
        const QChar c = s[i];
        if (c.isSpace()) {
            int j = i;
            while (j < n && s[j].isSpace())
                ++j;
            out.append(MakeNode(Node::Space, s.mid(i, j - i)));
            i = j;
        } else if (c == QLatin1Char('-') && i + 1 < n && s[i + 1] == QLatin1Char('-')) {
            // The line break is not part of the comment; it opens the next Space node, so what
            // follows stays on its own line when the texts are joined again.
            int j = int(s.indexOf(QLatin1Char('\n'), i));
            if (j < 0)
                j = n;
            out.append(MakeNode(Node::Comment, s.mid(i, j - i)));
            i = j;
        } else if (c == QLatin1Char('/') && i + 1 < n && s[i + 1] == QLatin1Char('*')) {
            int j = int(s.indexOf(QStringLiteral("*/"), i + 2));
            j = j < 0 ? n : j + 2;
            out.append(MakeNode(Node::Comment, s.mid(i, j - i)));
            i = j;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // Single and double quotes both give a Str, so a double-quoted text is a value here
            // and not a name.
            QString v;
            i = quoted(c, i + 1, v);
            out.append(MakeNode(Node::Str, v));
        } else if ((c == QLatin1Char('N') || c == QLatin1Char('n')) && i + 1 < n && s[i + 1] == QLatin1Char('\'')
                   && (i == 0 || !IsWordChar(s[i - 1]))) {
            // The N prefix is dropped, so N'abc' and 'abc' give equal nodes. Were this branch
            // behind the word branch, N would become a name followed by a string.
            QString v;
            i = quoted(QLatin1Char('\''), i + 2, v);
            out.append(MakeNode(Node::Str, v));
        } else if (c == QLatin1Char('[')) {
            QString v;
            i = quoted(QLatin1Char(']'), i + 1, v);
            out.append(MakeNode(Node::Ident, v));
        } else if (c == QLatin1Char('`')) {
            QString v;
            i = quoted(QLatin1Char('`'), i + 1, v);
            out.append(MakeNode(Node::Ident, v));
        } else if (c == QLatin1Char('#')) {
            // The next "#" may belong to another name: in "#a, #b" the text between the two is "a,
            // ", which is no date, so "#a" is read as a word and scanning goes on right behind it.
            const int close = int(s.indexOf(QLatin1Char('#'), i + 1));
            const QString date = close > i ? ParseDateLiteral(s.mid(i + 1, close - i - 1)) : QString();
            if (!date.isEmpty()) {
                out.append(MakeNode(Node::Date, date));
                i = close + 1;
            } else {
                // Not a date: part of a name (a server temporary table such as #tmp).
                int j = i + 1;
                // IsWordChar accepts "#", so a name with two leading signs such as "##tmp" stays
                // one word.
                while (j < n && IsWordChar(s[j]))
                    ++j;
                out.append(MakeNode(Node::Word, s.mid(i, j - i)));
                i = j;
            }
        } else if (c.isDigit() || (c == QLatin1Char('.') && i + 1 < n && s[i + 1].isDigit())) {
            // A sign is never part of the number: "-5" gives an operator and a Number. For ".5"
            // this first loop takes nothing and the dot branch below does the work.
            int j = i;
            while (j < n && s[j].isDigit())
                ++j;
            if (j < n && s[j] == QLatin1Char('.')) {
                ++j;
                while (j < n && s[j].isDigit())
                    ++j;
            }
            // The exponent is taken only when a digit follows: "1.5e-3" is one number, but "1e"
            // gives the number "1" and the word "e". That is why k runs ahead and j moves only on
            // success.
            if (j < n && (s[j] == QLatin1Char('e') || s[j] == QLatin1Char('E'))) {
                int k = j + 1;
                if (k < n && (s[k] == QLatin1Char('+') || s[k] == QLatin1Char('-')))
                    ++k;
                if (k < n && s[k].isDigit()) {
                    while (k < n && s[k].isDigit())
                        ++k;
                    j = k;
                }
            }
            out.append(MakeNode(Node::Number, s.mid(i, j - i)));
            i = j;
        } else if (IsWordStart(c)) {
            int j = i + 1;
            while (j < n && IsWordChar(s[j]))
                ++j;
            out.append(MakeNode(Node::Word, s.mid(i, j - i)));
            i = j;
        } else {
            // Pairs are tried before single characters, or "<=" would become "<" and "=". At the
            // last character the pair is just one character long and matches none of these.
            static const QStringList two = {QStringLiteral("<="), QStringLiteral(">="), QStringLiteral("<>"),
                                            QStringLiteral("!="), QStringLiteral("||"), QStringLiteral("::")};
            const QString pair = s.mid(i, 2);
            if (two.contains(pair)) {
                out.append(MakeNode(Node::Op, pair));
                i += 2;
            } else {
                // Every character no branch claimed becomes an operator of its own, including the
                // parentheses that Nest looks for and the commas that SplitArgs cuts at.
                out.append(MakeNode(Node::Op, QString(c)));
                ++i;
            }
        }
    }
    return out;
}

// Nests the tokens by parentheses; an unmatched parenthesis stays a plain operator.
Seq Nest(const Seq &flat, int &pos, bool inner)
{
    // pos is shared by the whole recursion and only moves forward. The outermost call passes inner
    // as false; an inner call reads the content of one parenthesis.
    Seq out;
    while (pos < flat.size()) {
        const Node &t = flat[pos];
        if (t.kind == Node::Op && t.text == QLatin1String(")")) {
            // pos is left on the ")" on purpose: the caller tells a closed parenthesis from the
            // end of the tokens by it, and then steps over it.
            if (inner)
                return out;
            out.append(t);
            ++pos;
            continue;
        }
        if (t.kind == Node::Op && t.text == QLatin1String("(")) {
            const int open = pos;
            ++pos;
            Seq content = Nest(flat, pos, true);
            // The inner call returns early only at a ")", so tokens left over mean that this
            // parenthesis was closed.
            if (pos < flat.size()) {  // found the closing parenthesis
                ++pos;
                Node g;
                g.kind = Node::Group;
                g.kids = content;
                out.append(g);
            } else {
                // Nothing is lost when the closing parenthesis is missing: "( a ( b )" gives the
                // operator "(", then a, then a Group holding b. The inner nesting already done is
                // kept.
                out.append(flat[open]);
                out += content;
            }
            continue;
        }
        out.append(t);
        ++pos;
    }
    return out;
}

// ---- helpers over a sequence ----------------------------------------------------------------

bool IsBlank(const Node &n) { return n.kind == Node::Space || n.kind == Node::Comment; }
// The search starts behind i, so i = -1 finds the first significant node. The result is -1 when
// only blanks follow.
int NextSig(const Seq &s, int i)
{
    for (int j = i + 1; j < s.size(); ++j)
        if (!IsBlank(s[j]))
            return j;
    return -1;
}
// The mirror of NextSig: i = s.size() finds the last significant node, and -1 means there is none.
int PrevSig(const Seq &s, int i)
{
    for (int j = i - 1; j >= 0; --j)
        if (!IsBlank(s[j]))
            return j;
    return -1;
}
// Only Word nodes match. A bracketed [left] is an Ident and therefore never taken for the keyword,
// whatever its text.
bool IsWord(const Node &n, const char *lower)
{
    return n.kind == Node::Word && n.text.compare(QLatin1String(lower), Qt::CaseInsensitive) == 0;
}
// The range check lets callers pass a result of NextSig or PrevSig directly, since -1 simply gives
// false. IsOpAt does the same.
bool IsWordAt(const Seq &s, int i, const char *lower) { return i >= 0 && i < s.size() && IsWord(s[i], lower); }
bool IsOp(const Node &n, const char *op) { return n.kind == Node::Op && n.text == QLatin1String(op); }
bool IsOpAt(const Seq &s, int i, const char *op) { return i >= 0 && i < s.size() && IsOp(s[i], op); }

// Blanks between significant nodes stay; a sequence of blanks alone becomes empty.
Seq Trimmed(const Seq &s)
{
    int a = 0, b = int(s.size());
    while (a < b && IsBlank(s[a]))
        ++a;
    while (b > a && IsBlank(s[b - 1]))
        --b;
    return s.mid(a, b - a);
}

// Cuts at the commas of this level only. Those of inner calls are hidden in their Group nodes, so
// "a, f(b, c)" gives two arguments. The sequence must have gone through Nest first.
QVector<Seq> SplitArgs(const Seq &content)
{
    QVector<Seq> args;
    Seq cur;
    for (const Node &n : content) {
        if (IsOp(n, ",")) {
            args.append(Trimmed(cur));
            cur.clear();
        } else {
            cur.append(n);
        }
    }
    // Blank content gives no argument at all, as for "()". Once a comma was seen the last piece
    // counts even when empty, so "a," gives two arguments and "a,,b" gives three, which keeps
    // positions right for left-out arguments.
    if (!args.isEmpty() || !Trimmed(cur).isEmpty())
        args.append(Trimmed(cur));
    return args;
}

Node RawNode(const QString &text) { return MakeNode(Node::Raw, text); }

// Words that end an operand: clause and condition keywords.
bool IsKeyword(const Node &n)
{
    // A word missing from this set is taken as part of an operand. That holds for mod and null, so
    // OperandEnd and OperandStart run on across them.
    static const QSet<QString> words = {
        QStringLiteral("select"), QStringLiteral("from"), QStringLiteral("where"), QStringLiteral("and"),
        QStringLiteral("or"), QStringLiteral("not"), QStringLiteral("as"), QStringLiteral("on"),
        QStringLiteral("in"), QStringLiteral("is"), QStringLiteral("like"), QStringLiteral("between"),
        QStringLiteral("order"), QStringLiteral("group"), QStringLiteral("by"), QStringLiteral("having"),
        QStringLiteral("then"), QStringLiteral("else"), QStringLiteral("when"), QStringLiteral("end"),
        QStringLiteral("case"), QStringLiteral("union"), QStringLiteral("all"), QStringLiteral("join"),
        QStringLiteral("inner"), QStringLiteral("left"), QStringLiteral("right"), QStringLiteral("outer"),
        QStringLiteral("full"), QStringLiteral("cross"), QStringLiteral("set"), QStringLiteral("values"),
        QStringLiteral("into"), QStringLiteral("asc"), QStringLiteral("desc"), QStringLiteral("distinct"),
        QStringLiteral("distinctrow"), QStringLiteral("top"), QStringLiteral("exists"), QStringLiteral("limit"),
        QStringLiteral("escape"), QStringLiteral("insert"), QStringLiteral("update"), QStringLiteral("delete"),
        QStringLiteral("except"), QStringLiteral("intersect"), QStringLiteral("with"), QStringLiteral("collate")};
    return n.kind == Node::Word && words.contains(n.text.toLower());
}

// A word that names a function when a parenthesis follows (Left and Right are join words too).
bool IsCallName(const Node &n)
{
    // This looks at the word only. LeftPrimary and RightPrimary also check that a Group follows
    // before they treat it as a call.
    return n.kind == Node::Word && (!IsKeyword(n) || IsWord(n, "left") || IsWord(n, "right"));
}

// A node that can belong to an arithmetic operand (names, literals, calls, + - * / and the like).
bool IsOperandNode(const Node &n)
{
    // Blanks are accepted so that a scan can cross them; OperandEnd and OperandStart leave them
    // out of the index they return. Raw nodes fall to the default and end an operand.
    switch (n.kind) {
    case Node::Space:
    case Node::Comment:
    case Node::Number:
    case Node::Str:
    case Node::Ident:
    case Node::Date:
    case Node::Group:
    case Node::Concat:
        return true;
    case Node::Word:
        return IsCallName(n);
    // Comparisons, commas and "=" are absent from the list, and their absence is what stops an
    // operand at them.
    case Node::Op: {
        static const QStringList ops = {QStringLiteral("+"), QStringLiteral("-"), QStringLiteral("*"),
                                        QStringLiteral("/"), QStringLiteral("\\"), QStringLiteral("^"),
                                        QStringLiteral("."), QStringLiteral("%"), QStringLiteral("||"),
                                        QStringLiteral("::")};
        return ops.contains(n.text);
    }
    default:
        return false;
    }
}

// Last index (inclusive) of the operand starting at the significant node i.
int OperandEnd(const Seq &s, int i)
{
    // From a in "a + b * 2 = c" the scan stops at "=" and the result is the index of 2. When node
    // i cannot belong to an operand the result is -1. i must not be negative.
    int last = -1;
    for (int j = i; j < s.size() && IsOperandNode(s[j]); ++j)
        if (!IsBlank(s[j]))
            last = j;
    return last;
}
int OperandStart(const Seq &s, int i)
{
    // Scans to the left from i, which must lie inside the sequence or be -1; from the 2 in "c = b
    // * 2" the result is the index of b. A start of -1 gives -1.
    int first = -1;
    for (int j = i; j >= 0 && IsOperandNode(s[j]); --j)
        if (!IsBlank(s[j]))
            first = j;
    return first;
}

// Looks into groups and concatenation parts at any depth. Only the value of a string counts: the
// operator "\" for whole division does not.
bool ContainsBackslashLiteral(const Seq &s)
{
    for (const Node &n : s) {
        if (n.kind == Node::Str && n.text.contains(QLatin1Char('\\')))
            return true;
        if ((n.kind == Node::Group || n.kind == Node::Concat) && ContainsBackslashLiteral(n.kids))
            return true;
    }
    return false;
}

// The names come from both sides, such as mid and substring or instr and charindex, and match in
// any letter case. A function in none of the sets, such as min or max, stays Unknown because its
// name does not settle the type.
Type FunctionType(const QString &name, const Seq &args)
{
    static const QSet<QString> text = {
        QStringLiteral("left"), QStringLiteral("right"), QStringLiteral("mid"), QStringLiteral("substring"),
        QStringLiteral("trim"), QStringLiteral("ltrim"), QStringLiteral("rtrim"), QStringLiteral("ucase"),
        QStringLiteral("lcase"), QStringLiteral("upper"), QStringLiteral("lower"), QStringLiteral("replace"),
        QStringLiteral("format"), QStringLiteral("cstr"), QStringLiteral("str"), QStringLiteral("space"),
        QStringLiteral("concat")};
    static const QSet<QString> num = {
        QStringLiteral("len"), QStringLiteral("instr"), QStringLiteral("charindex"), QStringLiteral("val"),
        QStringLiteral("cint"), QStringLiteral("clng"), QStringLiteral("cdbl"), QStringLiteral("csng"),
        QStringLiteral("year"), QStringLiteral("month"), QStringLiteral("day"), QStringLiteral("hour"),
        QStringLiteral("minute"), QStringLiteral("second"), QStringLiteral("weekday"), QStringLiteral("datediff"),
        QStringLiteral("datepart"), QStringLiteral("int"), QStringLiteral("fix"), QStringLiteral("round"),
        QStringLiteral("abs"), QStringLiteral("count"), QStringLiteral("sum"), QStringLiteral("avg"),
        QStringLiteral("sgn"), QStringLiteral("sign")};
    static const QSet<QString> date = {QStringLiteral("now"), QStringLiteral("date"), QStringLiteral("time"),
                                       QStringLiteral("getdate"), QStringLiteral("cdate"), QStringLiteral("dateadd")};
    const QString l = name.toLower();
    if (text.contains(l))
        return Type::Text;
    if (num.contains(l))
        return Type::Num;
    if (date.contains(l))
        return Type::Date;
    if (l == QLatin1String("convert")) {
        // The first argument of convert is the target type, and a part of its name decides:
        // convert(varchar(10), d, 120) gives Text through "char", datetime gives Date through
        // "date", and another type word such as int gives Num.
        const Seq a = Trimmed(args);
        if (!a.isEmpty() && a[0].kind == Node::Word) {
            const QString t = a[0].text.toLower();
            if (t.contains(QLatin1String("char")))
                return Type::Text;
            if (t.contains(QLatin1String("date")))
                return Type::Date;
            return Type::Num;
        }
    }
    return Type::Unknown;
}

// Judges a node by itself. Column names are Unknown, since no table structure is at hand, and the
// Group of a call has to be judged through FunctionType instead.
Type NodeType(const Node &n)
{
    switch (n.kind) {
    case Node::Str:
    case Node::Concat:
        return Type::Text;
    case Node::Number:
        return Type::Num;
    case Node::Date:
        return Type::Date;
    case Node::Word:
        // The truth values count as numbers, so an operator beside them is not read as joining
        // texts.
        if (IsWord(n, "true") || IsWord(n, "false"))
            return Type::Num;
        return Type::Unknown;
    case Node::Group: {
        // Parentheses around a single value keep its type: (5) is Num. Anything longer, such as (a
        // + 1), and a doubled pair such as ((5)) are Unknown.
        const Seq t = Trimmed(n.kids);
        if (t.size() == 1 && t[0].kind != Node::Group)
            return NodeType(t[0]);
        return Type::Unknown;
    }
    default:
        return Type::Unknown;
    }
}

// These bind more tightly than "+" and "-". mod is tested as a word because Tokenize does not make
// it an operator.
bool BindsTighter(const Node &n)
{
    return IsOp(n, "*") || IsOp(n, "/") || IsOp(n, "\\") || IsOp(n, "^") || IsOp(n, "%") || IsWord(n, "mod");
}

// Type of the primary that ends at the significant node i (a literal, a name or a call), and
// whether a tighter operator stands before it.
Type LeftPrimary(const Seq &s, int i, bool &tight)
{
    tight = false;
    // PrevSig gives -1 when nothing stands to the left, and that ends here as Unknown with tight
    // false.
    if (i < 0)
        return Type::Unknown;
    int start = i;
    Type t = NodeType(s[i]);
    // A call is typed by its name and not by its content: in Len('abc') the Group alone would read
    // as Text, but the call is Num. After a keyword, as in "and ('a')", the Group keeps its own
    // type.
    if (s[i].kind == Node::Group) {
        const int p = PrevSig(s, i);
        if (p >= 0 && IsCallName(s[p])) {
            t = FunctionType(s[p].text, s[i].kids);
            start = p;
        }
    }
    // The look back starts before the function name, not before its parenthesis. For "2 * Len(x)"
    // start moves to Len, so "*" is found and tight becomes true. A dot counts too: in "t.Name"
    // the node is only the last part of a longer name.
    const int before = PrevSig(s, start);
    tight = before >= 0 && (BindsTighter(s[before]) || IsOp(s[before], "."));
    return t;
}

Type RightPrimary(const Seq &s, int i, bool &tight)
{
    tight = false;
    if (i < 0)
        return Type::Unknown;
    int end = i;
    Type t = NodeType(s[i]);
    // Here i is the name and the Group comes after it, the reverse of LeftPrimary. A name without
    // a Group keeps the type from NodeType.
    if (IsCallName(s[i])) {
        const int g = NextSig(s, i);
        if (g >= 0 && s[g].kind == Node::Group) {
            t = FunctionType(s[i].text, s[g].kids);
            end = g;
        }
    } else if (IsOp(s[i], "-")) {
        // A leading minus makes the operand a number even when the name behind it has no known
        // type.
        t = Type::Num;
    }
    // The look ahead starts behind the closing parenthesis of a call, so in "Len(x) * 2" the "*"
    // is found. For "t.Name" the dot after t sets tight, since the name goes on.
    const int after = NextSig(s, end);
    tight = after >= 0 && (BindsTighter(s[after]) || IsOp(s[after], "."));
    return t;
}

// Interval letters of DateDiff, DateAdd and DatePart, also from the server's bare names.
QString IntervalLetter(const QString &name)
{
    // Blanks around the name and its letter case do not matter. Letters already in the Basic form
    // map to themselves, so converting twice changes nothing.
    const QString l = name.trimmed().toLower();
    // Close spellings differ in meaning: "m" and "mm" are months while minutes are "n", and "yy"
    // is the year while "y" is the day of the year.
    static const QHash<QString, QString> map = {
        {QStringLiteral("year"), QStringLiteral("yyyy")},   {QStringLiteral("yy"), QStringLiteral("yyyy")},
        {QStringLiteral("yyyy"), QStringLiteral("yyyy")},   {QStringLiteral("quarter"), QStringLiteral("q")},
        {QStringLiteral("qq"), QStringLiteral("q")},        {QStringLiteral("q"), QStringLiteral("q")},
        {QStringLiteral("month"), QStringLiteral("m")},     {QStringLiteral("mm"), QStringLiteral("m")},
        {QStringLiteral("m"), QStringLiteral("m")},         {QStringLiteral("dayofyear"), QStringLiteral("y")},
        {QStringLiteral("dy"), QStringLiteral("y")},        {QStringLiteral("y"), QStringLiteral("y")},
        {QStringLiteral("day"), QStringLiteral("d")},       {QStringLiteral("dd"), QStringLiteral("d")},
        {QStringLiteral("d"), QStringLiteral("d")},         {QStringLiteral("week"), QStringLiteral("ww")},
        {QStringLiteral("wk"), QStringLiteral("ww")},       {QStringLiteral("ww"), QStringLiteral("ww")},
        {QStringLiteral("weekday"), QStringLiteral("w")},   {QStringLiteral("dw"), QStringLiteral("w")},
        {QStringLiteral("w"), QStringLiteral("w")},         {QStringLiteral("hour"), QStringLiteral("h")},
        {QStringLiteral("hh"), QStringLiteral("h")},        {QStringLiteral("h"), QStringLiteral("h")},
        {QStringLiteral("minute"), QStringLiteral("n")},    {QStringLiteral("mi"), QStringLiteral("n")},
        {QStringLiteral("n"), QStringLiteral("n")},         {QStringLiteral("second"), QStringLiteral("s")},
        {QStringLiteral("ss"), QStringLiteral("s")},        {QStringLiteral("s"), QStringLiteral("s")}};
    // A name not in the map gives an empty text.
    return map.value(l);
}

// Date styles of the server's convert(varchar, date, style) as Format patterns.
QString ConvertStylePattern(int style)
{
    // In these patterns "nn" stands for minutes, because "mm" is the month. An empty pattern means
    // that the style has no counterpart here.
    switch (style) {
    case 8:
    case 108:
        return QStringLiteral("hh:nn:ss");
    case 23:
        return QStringLiteral("yyyy-mm-dd");
    case 102:
        return QStringLiteral("yyyy.mm.dd");
    case 111:
        return QStringLiteral("yyyy/mm/dd");
    case 112:
        return QStringLiteral("yyyymmdd");
    case 101:
        return QStringLiteral("mm/dd/yyyy");
    // The three styles share one pattern down to the second, so style 121 loses its fraction.
    case 20:
    case 120:
    case 121:
        return QStringLiteral("yyyy-mm-dd hh:nn:ss");
    default:
        return QString();
    }
}

bool IsReservedName(const QString &name)
{
    // This set is apart from the one in IsKeyword: it decides about names, the other about where
    // an operand ends, so a word added to one has no effect on the other. The lookup ignores
    // letter case.
    static const QSet<QString> words = {
        QStringLiteral("select"), QStringLiteral("from"), QStringLiteral("where"), QStringLiteral("order"),
        QStringLiteral("group"), QStringLiteral("by"), QStringLiteral("user"), QStringLiteral("table"),
        QStringLiteral("index"), QStringLiteral("key"), QStringLiteral("desc"), QStringLiteral("asc"),
        QStringLiteral("and"), QStringLiteral("or"), QStringLiteral("not"), QStringLiteral("in"),
        QStringLiteral("is"), QStringLiteral("null"), QStringLiteral("like"), QStringLiteral("between"),
        QStringLiteral("join"), QStringLiteral("on"), QStringLiteral("as"), QStringLiteral("set"),
        QStringLiteral("values"), QStringLiteral("into"), QStringLiteral("update"), QStringLiteral("delete"),
        QStringLiteral("insert"), QStringLiteral("create"), QStringLiteral("drop"), QStringLiteral("alter"),
        QStringLiteral("all"), QStringLiteral("distinct"), QStringLiteral("union"), QStringLiteral("case"),
        QStringLiteral("when"), QStringLiteral("then"), QStringLiteral("else"), QStringLiteral("end"),
        QStringLiteral("limit"), QStringLiteral("offset"), QStringLiteral("primary"), QStringLiteral("references"),
        QStringLiteral("check"), QStringLiteral("default"), QStringLiteral("unique"), QStringLiteral("column"),
        QStringLiteral("constraint"), QStringLiteral("grant"), QStringLiteral("to"), QStringLiteral("with"),
        QStringLiteral("having"), QStringLiteral("exists"), QStringLiteral("cross"), QStringLiteral("inner"),
        QStringLiteral("outer"), QStringLiteral("left"), QStringLiteral("right"), QStringLiteral("full"),
        QStringLiteral("natural"), QStringLiteral("some"), QStringLiteral("any"), QStringLiteral("true"),
        QStringLiteral("false"), QStringLiteral("current_date"), QStringLiteral("current_time"),
        QStringLiteral("current_timestamp"), QStringLiteral("current_user"), QStringLiteral("session_user"),
        QStringLiteral("analyse"), QStringLiteral("analyze"), QStringLiteral("collate"), QStringLiteral("fetch"),
        QStringLiteral("for"), QStringLiteral("foreign"), QStringLiteral("only"), QStringLiteral("returning"),
        QStringLiteral("window"), QStringLiteral("do"), QStringLiteral("cast"), QStringLiteral("array"),
        QStringLiteral("both"), QStringLiteral("leading"), QStringLiteral("trailing"), QStringLiteral("placing"),
        QStringLiteral("symmetric"), QStringLiteral("asymmetric"), QStringLiteral("lateral"),
        QStringLiteral("localtime"), QStringLiteral("localtimestamp"), QStringLiteral("initially"),
        QStringLiteral("deferrable"), QStringLiteral("using"), QStringLiteral("variadic"), QStringLiteral("verbose"),
        QStringLiteral("transaction"), QStringLiteral("escape"), QStringLiteral("if"), QStringLiteral("autoincrement"),
        QStringLiteral("notnull")};
    return words.contains(name.toLower());
}

bool IsPlainName(const QString &name)
{
    // A first digit is refused, as is an empty name. Letters of any script pass, but "$", "@" and
    // "#" do not, although IsWordChar takes them. Reserved words pass as well, since "order" is
    // plain by its characters; IsReservedName has to be asked separately.
    if (name.isEmpty() || !(name[0].isLetter() || name[0] == QLatin1Char('_')))
        return false;
    for (const QChar c : name)
        if (!(c.isLetterOrNumber() || c == QLatin1Char('_')))
            return false;
    return true;
}

}
