#include "ServerFold.h"

#include <cstring>
#include <vector>

namespace DbAdoEngine
{
namespace
{
// Below this size (in 8 kB blocks) a table is read whole: the question costs a round of its
// own and a small table has little to save.
constexpr qint64 kFoldBlocks = 128;
// Columns alike a table needs before it is read so.
constexpr int kFoldColumns = 2;
// Arguments of one call of num_nulls (the server takes 100 at most).
constexpr int kNullsPerCall = 90;

// A number as the server wrote it, safe inside quotes in a statement.
bool plainNumber(const QByteArray &v)
{
    if (v.isEmpty())
        return false;
    for (const char c : v)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' || c == '-' ||
              c == '+'))
            return false;
    return true;
}

// Text as the server's COPY writes it: backslash, and the control characters it names,
// escaped; every other byte as it is.
void appendServerCopyText(QByteArray &out, const char *text, qsizetype n)
{
    qsizetype from = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char c = text[i];
        char e = 0;
        switch (c) {
        case '\\': e = '\\'; break;
        case '\b': e = 'b'; break;
        case '\f': e = 'f'; break;
        case '\n': e = 'n'; break;
        case '\r': e = 'r'; break;
        case '\t': e = 't'; break;
        case '\v': e = 'v'; break;
        default: continue;
        }
        out.append(text + from, i - from);
        out.append('\\');
        out.append(e);
        from = i + 1;
    }
    out.append(text + from, n - from);
}

// A value of the server's COPY text as it was before escaping (the server writes only
// single-letter escapes and the escaped character itself).
QByteArray unescapeServerCopyText(const char *text, qsizetype n)
{
    QByteArray out;
    out.reserve(n);
    for (qsizetype i = 0; i < n; ++i) {
        char c = text[i];
        if (c == '\\' && i + 1 < n) {
            c = text[++i];
            switch (c) {
            case 'b': c = '\b'; break;
            case 'f': c = '\f'; break;
            case 'n': c = '\n'; break;
            case 'r': c = '\r'; break;
            case 't': c = '\t'; break;
            case 'v': c = '\v'; break;
            default: break;
            }
        }
        out.append(c);
    }
    return out;
}

// The values of a record's text as the server writes it ("(1,,"a ""b""",x)": a value left
// empty is NULL, a quoted one doubles its quotes and backslashes), each as COPY text ("\N"
// for NULL) after out's end. False when the text is not a record of count values.
bool appendRecordValues(const QByteArray &record, int count, QByteArrayList *values)
{
    const char *p = record.constData(), *end = p + record.size();
    if (record.size() < 2 || *p != '(' || end[-1] != ')')
        return false;
    ++p;
    --end;
    QByteArray value;
    for (int k = 0; k < count; ++k) {
        if (k > 0) {
            if (p >= end || *p != ',')
                return false;
            ++p;
        }
        if (p >= end || *p == ',') {
            values->append(QByteArrayLiteral("\\N"));
            continue;
        }
        value.clear();
        if (*p == '"') {
            ++p;
            for (;;) {
                if (p >= end)
                    return false;
                if (*p == '"') {
                    if (p + 1 < end && p[1] == '"') {
                        value.append('"');
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                if (*p == '\\') {
                    if (p + 1 >= end)
                        return false;
                    ++p;
                }
                value.append(*p++);
            }
        } else {
            const char *from = p;
            while (p < end && *p != ',')
                ++p;
            value = QByteArray(from, p - from);
        }
        QByteArray text;
        appendServerCopyText(text, value.constData(), value.size());
        values->append(text);
    }
    return p == end;
}
} // namespace

std::shared_ptr<const FoldedCopy> FoldedCopy::Plan(const QStringList &quoted, const QStringList &forms,
                                                   const QList<ColumnStat> &stats, qint64 blocks)
{
    if (blocks < kFoldBlocks || quoted.size() != forms.size() || quoted.size() != stats.size())
        return nullptr;
    auto plan = std::make_shared<FoldedCopy>();
    for (qsizetype i = 0; i < quoted.size(); ++i) {
        const ColumnStat &s = stats.at(i);
        // A number is taken only in the form COPY asks it: compared and written as stored.
        const bool value = !s.allNull && plainNumber(s.value) && forms.at(i) == quoted.at(i);
        plan->m_folded << (s.allNull || value);
        if (s.allNull) {
            plan->m_nullColumns << quoted.at(i);
            plan->m_constants << QByteArrayLiteral("\\N");
        } else if (value) {
            plan->m_valueColumns << QStringLiteral("%1 = '%2'").arg(quoted.at(i), QString::fromLatin1(s.value));
            plan->m_constants << s.value;
        } else {
            plan->m_keptForms << forms.at(i);
            continue;
        }
        plan->m_foldedForms << forms.at(i);
    }
    if (plan->m_constants.size() < kFoldColumns)
        return nullptr;
    // A row alike is its kept values with these between them: run k goes before kept value k,
    // the last after the last, each with its tabs.
    QByteArray run;
    int j = 0;
    for (qsizetype i = 0; i < plan->m_folded.size(); ++i) {
        if (i)
            run += '\t';
        if (plan->m_folded.at(i)) {
            run += plan->m_constants.at(j++);
        } else {
            plan->m_runs << run;
            plan->m_runsSize += run.size();
            run.clear();
        }
    }
    plan->m_runs << run;
    plan->m_runsSize += run.size();
    return plan;
}

QString FoldedCopy::SelectList() const
{
    QStringList alike;
    for (qsizetype i = 0; i < m_nullColumns.size(); i += kNullsPerCall) {
        const QStringList part = m_nullColumns.mid(i, kNullsPerCall);
        alike << QStringLiteral("num_nulls(%1) = %2").arg(part.join(QStringLiteral(", "))).arg(part.size());
    }
    alike << m_valueColumns;
    QStringList select = m_keptForms;
    select << QStringLiteral("CASE WHEN %1 THEN NULL ELSE ROW(%2)::text END")
                  .arg(alike.join(QStringLiteral(" AND ")), m_foldedForms.join(QStringLiteral(", ")));
    return select.join(QStringLiteral(", "));
}

QByteArray FoldedCopy::Unfold(const QByteArray &chunk) const
{
    const int columns = int(m_folded.size());
    const int kept = columns - int(m_constants.size());
    const char *p = chunk.constData(), *const end = p + chunk.size();
    QByteArray out;
    qsizetype used = 0;
    out.resize(chunk.size() + chunk.count('\n') * m_runsSize + 64);
    std::vector<std::pair<const char *, qsizetype>> fields(size_t(kept) + 1);
    QByteArrayList values;
    const auto put = [&](const char *text, qsizetype n) {
        std::memcpy(out.data() + used, text, size_t(n));
        used += n;
    };
    const auto fail = [this] {
        m_failed = true;
        return QByteArray();
    };
    while (p < end) {
        const char *nl = static_cast<const char *>(std::memchr(p, '\n', size_t(end - p)));
        if (!nl)
            return fail();
        const char *f = p;
        for (int k = 0; k <= kept; ++k) {
            const char *stop = k < kept ? static_cast<const char *>(std::memchr(f, '\t', size_t(nl - f))) : nl;
            if (!stop)
                return fail();
            fields[size_t(k)] = {f, stop - f};
            f = stop + 1;
        }
        const auto &[rest, restSize] = fields[size_t(kept)];
        if (restSize == 2 && rest[0] == '\\' && rest[1] == 'N') {
            // A row alike: the kept values between the runs of the values left out.
            if (used + (nl - p) + m_runsSize + 1 > out.size())
                out.resize(2 * (used + (nl - p) + m_runsSize + 1));
            for (int k = 0; k < kept; ++k) {
                put(m_runs.at(k).constData(), m_runs.at(k).size());
                put(fields[size_t(k)].first, fields[size_t(k)].second);
            }
            put(m_runs.at(kept).constData(), m_runs.at(kept).size());
        } else {
            values.clear();
            if (std::memchr(rest, '\t', size_t(restSize))
                || !appendRecordValues(unescapeServerCopyText(rest, restSize), int(m_constants.size()), &values))
                return fail();
            qsizetype need = (nl - p) + 1;
            for (const QByteArray &v : std::as_const(values))
                need += v.size() + 1;
            if (used + need > out.size())
                out.resize(2 * (used + need));
            int k = 0, j = 0;
            for (int i = 0; i < columns; ++i) {
                if (i)
                    put("\t", 1);
                if (!m_folded.at(i)) {
                    put(fields[size_t(k)].first, fields[size_t(k)].second);
                    ++k;
                } else {
                    put(values.at(j).constData(), values.at(j).size());
                    ++j;
                }
            }
        }
        put("\n", 1);
        p = nl + 1;
    }
    out.truncate(used);
    return out;
}
} // namespace DbAdoEngine
