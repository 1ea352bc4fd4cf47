#include "SqlDialect.h"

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

struct Node
{
    enum Kind { Space, Comment, Word, Number, Str, Ident, Date, Op, Group, Raw, Concat };
    Kind kind = Raw;
    QString text;         // source text (Str: the unquoted value; Ident: the bare name)
    QVector<Node> kids;   // Group: the content between the parentheses; Concat: one Group per part
};
using Seq = QVector<Node>;

Node MakeNode(Node::Kind kind, const QString &text)
{
    Node n;
    n.kind = kind;
    n.text = text;
    return n;
}

// ---- tokens -------------------------------------------------------------------------------

bool IsWordStart(QChar c) { return c.isLetter() || c == QLatin1Char('_') || c == QLatin1Char('@'); }
bool IsWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') || c == QLatin1Char('@')
        || c == QLatin1Char('#');
}

// The content of a #...# literal as "yyyy-MM-dd HH:mm:ss": year first (2024-01-05, 2024/1/5) or
// month/day/year (1/5/2024), with an optional time; a time alone lies on the empty date.
QString ParseDateLiteral(const QString &body)
{
    static const QRegularExpression ymd(QStringLiteral(
        "^\\s*(\\d{4})[-/.](\\d{1,2})[-/.](\\d{1,2})(?:[ T]+(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?\\s*([AaPp][Mm])?)?\\s*$"));
    static const QRegularExpression mdy(QStringLiteral(
        "^\\s*(\\d{1,2})[-/.](\\d{1,2})[-/.](\\d{4})(?:\\s+(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?\\s*([AaPp][Mm])?)?\\s*$"));
    static const QRegularExpression tm(QStringLiteral(
        "^\\s*()()()(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?\\s*([AaPp][Mm])?\\s*$"));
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
    int hh = mt.captured(4).toInt(), nn = mt.captured(5).toInt(), ss = mt.captured(6).toInt();
    const QString ampm = mt.captured(7).toLower();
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
    if (!date.isValid() || !time.isValid())
        return QString();
    return QDateTime(date, time).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

Seq Tokenize(const QString &s)
{
    Seq out;
    const int n = int(s.size());
    int i = 0;
    auto quoted = [&](QChar close, int from, QString &value) -> int {
        // Returns the index after the closing character; doubled closers stand for one.
        int j = from;
        while (j < n) {
            if (s[j] == close) {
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
            QString v;
            i = quoted(c, i + 1, v);
            out.append(MakeNode(Node::Str, v));
        } else if ((c == QLatin1Char('N') || c == QLatin1Char('n')) && i + 1 < n && s[i + 1] == QLatin1Char('\'')
                   && (i == 0 || !IsWordChar(s[i - 1]))) {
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
            const int close = int(s.indexOf(QLatin1Char('#'), i + 1));
            const QString date = close > i ? ParseDateLiteral(s.mid(i + 1, close - i - 1)) : QString();
            if (!date.isEmpty()) {
                out.append(MakeNode(Node::Date, date));
                i = close + 1;
            } else {
                // Not a date: part of a name (a server temporary table such as #tmp).
                int j = i + 1;
                while (j < n && IsWordChar(s[j]))
                    ++j;
                out.append(MakeNode(Node::Word, s.mid(i, j - i)));
                i = j;
            }
        } else if (c.isDigit() || (c == QLatin1Char('.') && i + 1 < n && s[i + 1].isDigit())) {
            int j = i;
            while (j < n && s[j].isDigit())
                ++j;
            if (j < n && s[j] == QLatin1Char('.')) {
                ++j;
                while (j < n && s[j].isDigit())
                    ++j;
            }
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
            static const QStringList two = {QStringLiteral("<="), QStringLiteral(">="), QStringLiteral("<>"),
                                            QStringLiteral("!="), QStringLiteral("||"), QStringLiteral("::")};
            const QString pair = s.mid(i, 2);
            if (two.contains(pair)) {
                out.append(MakeNode(Node::Op, pair));
                i += 2;
            } else {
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
    Seq out;
    while (pos < flat.size()) {
        const Node &t = flat[pos];
        if (t.kind == Node::Op && t.text == QLatin1String(")")) {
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
            if (pos < flat.size()) {  // found the closing parenthesis
                ++pos;
                Node g;
                g.kind = Node::Group;
                g.kids = content;
                out.append(g);
            } else {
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
int NextSig(const Seq &s, int i)
{
    for (int j = i + 1; j < s.size(); ++j)
        if (!IsBlank(s[j]))
            return j;
    return -1;
}
int PrevSig(const Seq &s, int i)
{
    for (int j = i - 1; j >= 0; --j)
        if (!IsBlank(s[j]))
            return j;
    return -1;
}
bool IsWord(const Node &n, const char *lower)
{
    return n.kind == Node::Word && n.text.compare(QLatin1String(lower), Qt::CaseInsensitive) == 0;
}
bool IsWordAt(const Seq &s, int i, const char *lower) { return i >= 0 && i < s.size() && IsWord(s[i], lower); }
bool IsOp(const Node &n, const char *op) { return n.kind == Node::Op && n.text == QLatin1String(op); }
bool IsOpAt(const Seq &s, int i, const char *op) { return i >= 0 && i < s.size() && IsOp(s[i], op); }

Seq Trimmed(const Seq &s)
{
    int a = 0, b = int(s.size());
    while (a < b && IsBlank(s[a]))
        ++a;
    while (b > a && IsBlank(s[b - 1]))
        --b;
    return s.mid(a, b - a);
}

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
    if (!args.isEmpty() || !Trimmed(cur).isEmpty())
        args.append(Trimmed(cur));
    return args;
}

Node RawNode(const QString &text) { return MakeNode(Node::Raw, text); }

// Words that end an operand: clause and condition keywords.
bool IsKeyword(const Node &n)
{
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
    return n.kind == Node::Word && (!IsKeyword(n) || IsWord(n, "left") || IsWord(n, "right"));
}

// A node that can belong to an arithmetic operand (names, literals, calls, + - * / and the like).
bool IsOperandNode(const Node &n)
{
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
    int last = -1;
    for (int j = i; j < s.size() && IsOperandNode(s[j]); ++j)
        if (!IsBlank(s[j]))
            last = j;
    return last;
}
int OperandStart(const Seq &s, int i)
{
    int first = -1;
    for (int j = i; j >= 0 && IsOperandNode(s[j]); --j)
        if (!IsBlank(s[j]))
            first = j;
    return first;
}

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

enum class Type { Unknown, Text, Num, Date };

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
        if (IsWord(n, "true") || IsWord(n, "false"))
            return Type::Num;
        return Type::Unknown;
    case Node::Group: {
        const Seq t = Trimmed(n.kids);
        if (t.size() == 1 && t[0].kind != Node::Group)
            return NodeType(t[0]);
        return Type::Unknown;
    }
    default:
        return Type::Unknown;
    }
}

bool BindsTighter(const Node &n)
{
    return IsOp(n, "*") || IsOp(n, "/") || IsOp(n, "\\") || IsOp(n, "^") || IsOp(n, "%") || IsWord(n, "mod");
}

// Type of the primary that ends at the significant node i (a literal, a name or a call), and
// whether a tighter operator stands before it.
Type LeftPrimary(const Seq &s, int i, bool &tight)
{
    tight = false;
    if (i < 0)
        return Type::Unknown;
    int start = i;
    Type t = NodeType(s[i]);
    if (s[i].kind == Node::Group) {
        const int p = PrevSig(s, i);
        if (p >= 0 && IsCallName(s[p])) {
            t = FunctionType(s[p].text, s[i].kids);
            start = p;
        }
    }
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
    if (IsCallName(s[i])) {
        const int g = NextSig(s, i);
        if (g >= 0 && s[g].kind == Node::Group) {
            t = FunctionType(s[i].text, s[g].kids);
            end = g;
        }
    } else if (IsOp(s[i], "-")) {
        t = Type::Num;
    }
    const int after = NextSig(s, end);
    tight = after >= 0 && (BindsTighter(s[after]) || IsOp(s[after], "."));
    return t;
}

// Interval letters of DateDiff, DateAdd and DatePart, also from the server's bare names.
QString IntervalLetter(const QString &name)
{
    const QString l = name.trimmed().toLower();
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
    return map.value(l);
}

// Date styles of the server's convert(varchar, date, style) as Format patterns.
QString ConvertStylePattern(int style)
{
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
    if (name.isEmpty() || !(name[0].isLetter() || name[0] == QLatin1Char('_')))
        return false;
    for (const QChar c : name)
        if (!(c.isLetterOrNumber() || c == QLatin1Char('_')))
            return false;
    return true;
}

// ---- the rewriter ---------------------------------------------------------------------------

class Rewriter
{
public:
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
        return Pg() ? QStringLiteral("TIMESTAMP '") + text + QLatin1Char('\'') : QLatin1Char('\'') + text + QLatin1Char('\'');
    }
    QString DateLiteral(const QDateTime &dt) const { return DateLiteral(dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))); }

    QString IdentOut(const QString &name) const
    {
        if (IsPlainName(name) && !IsReservedName(name))
            return name;
        QString n = Pg() ? name.toLower() : name;
        n.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        return QLatin1Char('"') + n + QLatin1Char('"');
    }

    // ---- statement shapes ----

    // Select [Distinct] Top n ... -> ... LIMIT n at the end of that select.
    Seq RewriteTop(Seq s) const
    {
        for (int i = 0; i < s.size(); ++i) {
            if (!IsWord(s[i], "select"))
                continue;
            int j = NextSig(s, i);
            if (IsWordAt(s, j, "distinct") || IsWordAt(s, j, "distinctrow") || IsWordAt(s, j, "all"))
                j = NextSig(s, j);
            if (!IsWordAt(s, j, "top"))
                continue;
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
            while (end > k + 1 && IsBlank(s[end - 1]))
                --end;
            // Remove "Top n" and the blank after it.
            int cut = k + 1;
            if (cut < s.size() && s[cut].kind == Node::Space)
                ++cut;
            if (compound) {
                s.insert(end, RawNode(QStringLiteral(" LIMIT ") + count + QStringLiteral(") AS vb_top")));
            } else {
                s.insert(end, RawNode(QStringLiteral(" LIMIT ") + count));
            }
            s.remove(j, cut - j);
            if (compound)
                s.insert(i, RawNode(QStringLiteral("SELECT * FROM (")));
        }
        return s;
    }

    // Null sorts below every value, as on the file engine and SQLite; PostgreSQL sorts it
    // above, so each Order By item gets its place.
    static Seq RewriteOrderNulls(Seq s)
    {
        for (int i = 0; i < s.size(); ++i) {
            if (!IsWord(s[i], "order") || !IsWordAt(s, NextSig(s, i), "by"))
                continue;
            int itemStart = NextSig(s, NextSig(s, i));
            if (itemStart < 0)
                break;
            int j = itemStart;
            auto close = [&](int end) {  // end: index after the item's nodes
                int last = end - 1;
                while (last >= itemStart && IsBlank(s[last]))
                    --last;
                if (last < itemStart)
                    return 0;
                bool hasNulls = false;
                for (int k = itemStart; k <= last; ++k)
                    hasNulls = hasNulls || IsWord(s[k], "nulls");
                if (hasNulls)
                    return 0;
                s.insert(last + 1, RawNode(IsWord(s[last], "desc") ? QStringLiteral(" NULLS LAST")
                                                                   : QStringLiteral(" NULLS FIRST")));
                return 1;
            };
            for (; j <= s.size(); ++j) {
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

    static bool StatementStart(const Seq &s, int i)
    {
        const int p = PrevSig(s, i);
        return p < 0 || IsOp(s[p], ";");
    }

    // Delete * From t / Delete t.* From t -> Delete From t.
    static Seq RewriteDeleteStar(Seq s)
    {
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
            if (last < 0 || !IsWordAt(s, NextSig(s, last), "from"))
                continue;
            s.remove(j, NextSig(s, last) - j);
        }
        return s;
    }

    // Select cols Into t From ... -> CREATE TABLE t AS SELECT cols FROM ...
    static Seq RewriteSelectInto(Seq s)
    {
        for (int i = 0; i < s.size(); ++i) {
            if (!IsWord(s[i], "select") || !StatementStart(s, i))
                continue;
            int into = -1, from = -1;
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
            if (!hasJoin)
                break;
            Seq flat = s[0].kids;
            flat += s.mid(1);
            s = Trimmed(flat);
        }
        int i = 0;
        int part = 0;  // 0 first table, 1 a joined table, 2 a condition
        Seq cur;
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
                if (hasJoin)
                    return false;
            }
            cur.append(n);
        }
        flush();
        return !tables.isEmpty() && tables.size() == conds.size() && !first.isEmpty();
    }

    // Update A Inner Join B On c Set A.f = B.g Where w
    //   -> UPDATE A SET f = B.g FROM B WHERE (c) AND (w)
    static Seq RewriteUpdateJoin(Seq s)
    {
        for (int i = 0; i < s.size(); ++i) {
            if (!IsWord(s[i], "update") || !StatementStart(s, i))
                continue;
            int set = -1, where = -1, stop = int(s.size());
            for (int j = i + 1; j < s.size(); ++j) {
                if (IsOp(s[j], ";")) {
                    stop = j;
                    break;
                }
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
            QVector<Seq> allConds = conds;
            if (where >= 0)
                allConds.append(Trimmed(s.mid(where + 1, stop - where - 1)));
            for (int c = 0; c < allConds.size(); ++c) {
                if (c > 0)
                    out.append(RawNode(QStringLiteral(" AND ")));
                Node g;
                g.kind = Node::Group;
                g.kids = allConds[c];
                out.append(g);
            }
            const int tail = int(out.size());
            out += s.mid(stop);
            s = out;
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
            if (left < 0)
                continue;
            QVector<Seq> parts;
            parts.append(Trimmed(s.mid(left, i - left)));
            int amp = i;
            int end = -1;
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
                Node g;
                g.kind = Node::Group;
                g.kids = p;
                c.kids.append(g);
            }
            s.remove(left, end - left + 1);
            s.insert(left, c);
            i = left;
        }
        return s;
    }

    // ---- emission ----

    QString EmitSeq(const Seq &input)
    {
        Seq s = RewriteDeleteStar(input);
        s = RewriteUpdateJoin(s);
        s = RewriteTop(s);
        if (Pg())
            s = RewriteOrderNulls(s);
        s = RewriteSelectInto(s);
        s = GroupConcat(s);
        return EmitLinear(s);
    }

    QString Arg(const Seq &a) { return EmitSeq(Trimmed(a)); }

    // A condition for CASE WHEN: a plain value counts as true when it is not 0, as in Basic.
    QString Condition(const Seq &c)
    {
        const Seq t = Trimmed(c);
        bool boolean = false;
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
        const QString name = s[nameIdx].text.toLower();
        const QVector<Seq> args = SplitArgs(s[groupIdx].kids);
        const int n = int(args.size());
        auto simple = [&](const char *fn) {
            out += Call(QString::fromLatin1(fn), args);
            return true;
        };
        if (n == 0 && (name == QLatin1String("now") || name == QLatin1String("getdate") || name == QLatin1String("time"))) {
            out += DateLiteral(m_now);
            m_usedClock = true;
            return true;
        }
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
            if (Pg() && !condition)
                out += QStringLiteral("(CASE WHEN ") + Arg(args[0]) + QStringLiteral(" IS NULL THEN 1 ELSE 0 END)");
            else
                out += QStringLiteral("(") + Arg(args[0]) + QStringLiteral(" IS NULL)");
            return true;
        }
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
        if (name == QLatin1String("instr") && n >= 2 && n <= 4) {
            // InStr([start,] text, find[, compare]); texts compare without letter case in queries.
            if (n == 2)
                out += QStringLiteral("vb_instr(1, ") + Arg(args[0]) + QStringLiteral(", ") + Arg(args[1]) + QLatin1Char(')');
            else
                out += QStringLiteral("vb_instr(") + Arg(args[0]) + QStringLiteral(", ") + Arg(args[1])
                     + QStringLiteral(", ") + Arg(args[2]) + QLatin1Char(')');
            return true;
        }
        if (name == QLatin1String("charindex") && (n == 2 || n == 3)) {
            out += QStringLiteral("vb_instr(") + (n == 3 ? Arg(args[2]) : QStringLiteral("1")) + QStringLiteral(", ")
                 + Arg(args[1]) + QStringLiteral(", ") + Arg(args[0]) + QLatin1Char(')');
            return true;
        }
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
        if (name == QLatin1String("round") && (n == 1 || n == 2)) {
            out += QStringLiteral("vb_round(") + Arg(args[0]) + QStringLiteral(", ")
                 + (n == 2 ? Arg(args[1]) : QStringLiteral("0")) + QLatin1Char(')');
            return true;
        }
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
            const Seq type = Trimmed(args[0]);
            if (type.isEmpty() || type[0].kind != Node::Word)
                return false;
            const QString t = type[0].text.toLower();
            const QString value = Arg(args[1]);
            if (t.contains(QLatin1String("char"))) {
                QString pattern;
                if (n == 3)
                    pattern = ConvertStylePattern(Trimmed(args[2]).value(0).text.toInt());
                QString text = pattern.isEmpty() ? QStringLiteral("vb_cstr(") + value + QLatin1Char(')')
                                                 : QStringLiteral("vb_format(") + value + QStringLiteral(", '")
                                                       + pattern + QStringLiteral("')");
                // varchar(n) cuts the text to n characters.
                if (type.size() >= 2 && type[NextSig(type, 0)].kind == Node::Group) {
                    const Seq len = Trimmed(type[NextSig(type, 0)].kids);
                    if (len.size() == 1 && len[0].kind == Node::Number)
                        text = QStringLiteral("vb_left(") + text + QStringLiteral(", ") + len[0].text + QLatin1Char(')');
                }
                out += text;
                return true;
            }
            if (t == QLatin1String("int") || t == QLatin1String("bigint") || t == QLatin1String("smallint")
                || t == QLatin1String("tinyint")) {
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
                    bool lt = false, rt = false;
                    const Type l = LeftPrimary(s, PrevSig(s, i), lt);
                    const Type r = RightPrimary(s, NextSig(s, i), rt);
                    const bool text = (l == Type::Text || r == Type::Text) && l != Type::Num && r != Type::Num
                                   && l != Type::Date && r != Type::Date && !lt && !rt;
                    out += text ? QStringLiteral("||") : n.text;
                } else if (n.text == QLatin1String("&")) {
                    out += QStringLiteral("||");
                } else {
                    out += n.text;
                }
                break;
            case Node::Word: {
                const int g = NextSig(s, i);
                const int p = PrevSig(s, i);
                const bool qualified = p >= 0 && IsOp(s[p], ".");
                if (!qualified && g >= 0 && s[g].kind == Node::Group && IsCallName(n)) {
                    QString call;
                    if (EmitCall(s, i, g, call)) {
                        out += call;
                        i = g;
                        break;
                    }
                }
                if (!qualified && (IsWord(n, "true") || IsWord(n, "false"))) {
                    out += IsWord(n, "true") ? QStringLiteral("1") : QStringLiteral("0");
                } else if (IsWord(n, "like")) {
                    out += Pg() ? QStringLiteral("ILIKE") : n.text;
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
    QHash<QString, QString> &mine = kept[engine == Postgres ? 1 : 0];
    const auto hit = mine.constFind(sql);
    if (hit != mine.constEnd())
        return hit.value();
    Rewriter rewriter(engine);
    QString out = rewriter.Run(sql);
    if (rewriter.UsedClock())
        return out;
    if (mine.size() >= kKept)
        mine.clear();
    mine.insert(sql, out);
    return out;
}

QString SqlEscape(const QString &text)
{
    QString r = text;
    r.replace(QLatin1Char('\''), QStringLiteral("''"));
    return r;
}

QString SqlText(const QString &text) { return QLatin1Char('\'') + SqlEscape(text) + QLatin1Char('\''); }

namespace
{
// The text with its own %, _ and \ escaped by \.
QString likeLiteralChars(const QString &text)
{
    QString r;
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            r += QLatin1Char('\\');
        r += c;
    }
    return r;
}
} // namespace

QString SqlLikeContains() { return QStringLiteral(" Like ? ESCAPE '\\'"); }

// A bound value is no literal: its quotes stay as typed.
QString SqlLikeContainsArg(const QString &text)
{
    return QLatin1Char('%') + likeLiteralChars(text) + QLatin1Char('%');
}

QString SqlLikeEscape(const QString &text) { return SqlEscape(likeLiteralChars(text)); }

QString SqlDate(const QDateTime &dt)
{
    return QLatin1Char('#') + dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QLatin1Char('#');
}

QString SqlCheckedName(const QString &name)
{
    // \z, not $: "$" also matches before a final line feed, which would let "abc\n" through.
    static const QRegularExpression ok(QStringLiteral("\\A[A-Za-z0-9_]{1,63}\\z"));
    return ok.match(name).hasMatch() ? name : QString();
}
