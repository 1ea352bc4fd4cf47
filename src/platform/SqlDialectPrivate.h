#pragma once
// The tokens the SQL rewriter works on and the helpers that cut, nest and read them, shared
// by the files of the dialect layer; nothing outside it includes this header.

#include <QString>
#include <QVector>

namespace SqlRewrite
{
struct Node
{
    enum Kind { Space, Comment, Word, Number, Str, Ident, Date, Op, Group, Raw, Concat };
    Kind kind = Raw;
    QString text;         // source text (Str: the unquoted value; Ident: the bare name)
    QVector<Node> kids;   // Group: the content between the parentheses; Concat: one Group per part
};
using Seq = QVector<Node>;

// The text cut into tokens, and the tokens nested by parentheses.
Node MakeNode(Node::Kind kind, const QString &text);
Node RawNode(const QString &text);
Seq Tokenize(const QString &s);
Seq Nest(const Seq &flat, int &pos, bool inner);

// Reading a sequence: blanks, significant nodes, words, operators, arguments and operands.
bool IsBlank(const Node &n);
int NextSig(const Seq &s, int i);
int PrevSig(const Seq &s, int i);
bool IsWord(const Node &n, const char *lower);
bool IsWordAt(const Seq &s, int i, const char *lower);
bool IsOp(const Node &n, const char *op);
bool IsOpAt(const Seq &s, int i, const char *op);
Seq Trimmed(const Seq &s);
QVector<Seq> SplitArgs(const Seq &content);
bool IsCallName(const Node &n);
int OperandEnd(const Seq &s, int i);
int OperandStart(const Seq &s, int i);
bool ContainsBackslashLiteral(const Seq &s);

// The value type of the operands on either side of an operator.
enum class Type { Unknown, Text, Num, Date };
Type LeftPrimary(const Seq &s, int i, bool &tight);
Type RightPrimary(const Seq &s, int i, bool &tight);

// Interval letters, convert() styles, and names that need quoting.
QString IntervalLetter(const QString &name);
QString ConvertStylePattern(int style);
bool IsReservedName(const QString &name);
bool IsPlainName(const QString &name);
}
