/*
 * One left-to-right pass copies an SQL text while rewriting date marks and clock calls, its only
 * state being the quote that is open, and a constant hash answers the bill-type lookup; neither
 * function keeps results between calls.
 */
#include "mdlSqlConvert.h"

#include <QHash>

// Output is built apart from the input, so replaced text is never scanned again. A quote that is
// never closed leaves the rest of the text unchanged.
QString ConvertSqlForServer(const QString &sql)
{
    static const QString calls[] = {QStringLiteral("time()"), QStringLiteral("now()"), QStringLiteral("date()")};
    static const QString server = QStringLiteral("getdate()");
    QString out;
    out.reserve(sql.size());
    QChar quote;  // the quote character of the value being read, or null outside values
    const int n = int(sql.size());
    for (int i = 0; i < n;) {
        const QChar c = sql[i];
        if (!quote.isNull()) {
            out += c;
            if (c == quote)
                quote = QChar();  // a doubled quote closes and reopens: the same text results
            ++i;
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
            out += c;
            ++i;
            continue;
        }
        // The quote state stays unset here, so text between two marks is still scanned as plain
        // SQL: #2024-01-01# gives '2024-01-01'.
        if (c == QLatin1Char('#')) {
            out += QLatin1Char('\'');
            ++i;
            continue;
        }
        // Must come before the search below: otherwise "get" would be copied, "date()" matched,
        // and the result would read "getgetdate()".
        if (QStringView(sql).mid(i, server.size()) == server) {  // already the server's call
            out += server;
            i += int(server.size());
            continue;
        }
        bool replaced = false;
        for (const QString &call : calls) {
            if (QStringView(sql).mid(i, call.size()) == call) {
                out += server;
                i += int(call.size());
                replaced = true;
                break;
            }
        }
        if (!replaced) {
            out += c;
            ++i;
        }
    }
    return out;
}

int GetOrderMsgID(int orderType)
{
    static const QHash<int, int> ids = {
        {1, 1221},    {2, 1083},    {4, 1605},    {31, 1078},   {33, 1080},   {35, 1079},   {36, 1081},
        {41, 1084},   {42, 1086},   {43, 1087},   {44, 1089},   {45, 1088},   {51, 1090},   {52, 1047},
        {53, 1091},   {54, 1049},   {55, 1051},   {56, 1093},   {57, 1094},   {58, 1092},   {71, 1082},
        {81, 1085},   {2451, 1602}, {4701, 1420}, {4702, 1423}, {4703, 1425}, {4704, 1424}};
    return ids.value(orderType, 0);
}
