// The server's COPY text made the same as ours. Most rows need little: a double whose text Qt
// writes otherwise, a boolean, and the escapes \b, \f and \v (ours escapes only backslash,
// tab, line feed and return) change. A chunk is
// scanned once for its tabs, line feeds and backslashes, sixteen bytes at a time, and what
// lies between changes is copied whole; a chunk with no change is given back as it came.

#include "DbAdoEngine.h"

#include <charconv>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace DbAdoEngine
{
namespace
{
// Bit i set where block[i] is a tab, a line feed or a backslash (64 bytes).
quint64 specialBits(const char *block)
{
#if defined(__SSE2__)
    const __m128i tab = _mm_set1_epi8('\t'), lf = _mm_set1_epi8('\n'), bs = _mm_set1_epi8('\\');
    quint64 bits = 0;
    for (int i = 0; i < 4; ++i) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(block + 16 * i));
        const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, tab), _mm_cmpeq_epi8(v, lf)), _mm_cmpeq_epi8(v, bs));
        bits |= quint64(quint16(_mm_movemask_epi8(hit))) << (16 * i);
    }
    return bits;
#else
    quint64 bits = 0;
    for (int i = 0; i < 64; ++i)
        if (block[i] == '\t' || block[i] == '\n' || block[i] == '\\')
            bits |= quint64(1) << i;
    return bits;
#endif
}

// A whole number the server wrote for a double column that doubleText writes as it stands:
// "0", or up to 15 digits (exact in a double) not ending in 0 (where the exponent form may be
// shorter), a minus before them.
bool plainWholeNumber(const char *field, qsizetype n)
{
    if (n == 1 && field[0] == '0')
        return true;
    const qsizetype sign = n > 0 && field[0] == '-' ? 1 : 0;
    if (n - sign < 1 || n - sign > 15 || field[sign] == '0' || field[n - 1] == '0')
        return false;
    for (qsizetype i = sign; i < n; ++i)
        if (field[i] < '0' || field[i] > '9')
            return false;
    return true;
}

// The chunk as it goes out: nothing until the first change, then the chunk's bytes up to
// each change and the change.
class Edits
{
  public:
    explicit Edits(const QByteArray &chunk) : m_chunk(chunk), m_copied(chunk.constData()) {}
    // The bytes from the last change up to at, then text in place of [at, resume).
    void replace(const char *at, const char *resume, const char *text, qsizetype n)
    {
        if (m_out.isNull())
            m_out.reserve(m_chunk.size() + 4096);
        m_out.append(m_copied, at - m_copied);
        m_out.append(text, n);
        m_copied = resume;
    }
    QByteArray result(bool addLineEnd)
    {
        if (m_out.isNull() && !addLineEnd)
            return m_chunk;
        if (m_out.isNull())
            m_out.reserve(m_chunk.size() + 1);
        m_out.append(m_copied, m_chunk.constData() + m_chunk.size() - m_copied);
        if (addLineEnd)
            m_out.append('\n');
        return m_out;
    }

  private:
    const QByteArray &m_chunk;
    const char *m_copied;  // the chunk up to here is in m_out (or unchanged)
    QByteArray m_out;
};

} // namespace

QByteArray serverLines(const QByteArray &chunk, const QList<ServerColumn> &kinds)
{
    const qsizetype columns = kinds.size();
    const char *const begin = chunk.constData();
    const char *const end = begin + chunk.size();
    Edits edits(chunk);
    qsizetype column = 0;
    const char *field = begin;     // where the current value starts
    const char *escaped = begin;   // a backslash before this is the second of an escape
    // The value [field, at) of the current column ends at at.
    const auto endField = [&](const char *at) {
        const ServerColumn kind = column < columns ? kinds[column] : ServerColumn::Plain;
        const qsizetype n = at - field;
        if (kind == ServerColumn::Plain || (n == 2 && field[0] == '\\' && field[1] == 'N'))
            return;
        char text[kDoubleRoom];
        int made = -1;
        switch (kind) {
        case ServerColumn::Double: {
            double v = 0;
            if (plainWholeNumber(field, n) || std::from_chars(field, at, v).ptr != at)
                return;
            made = doubleText(text, v);
            if (made == n && std::memcmp(text, field, size_t(n)) == 0)
                return;
            break;
        }
        case ServerColumn::Bool:
            if (n != 1 || (field[0] != 't' && field[0] != 'f'))
                return;
            text[0] = field[0] == 't' ? '1' : '0';
            made = 1;
            break;
        case ServerColumn::Plain: return;
        }
        if (made >= 0)
            edits.replace(field, at, text, made);
    };
    const auto special = [&](const char *p) {
        if (*p == '\\') {
            if (p < escaped || p + 1 >= end)
                return;
            escaped = p + 2;
            const char e = p[1];
            if (e == 'b' || e == 'f' || e == 'v') {
                const char raw = e == 'b' ? '\b' : e == 'f' ? '\f' : '\v';
                edits.replace(p, p + 2, &raw, 1);
            }
            return;
        }
        endField(p);
        column = *p == '\t' ? column + 1 : 0;
        field = p + 1;
    };
    const char *block = begin;
    for (; end - block >= 64; block += 64)
        for (quint64 bits = specialBits(block); bits; bits &= bits - 1)
            special(block + __builtin_ctzll(bits));
    if (block < end) {
        char tail[64] = {};
        std::memcpy(tail, block, size_t(end - block));
        for (quint64 bits = specialBits(tail) & ((quint64(1) << (end - block)) - 1); bits; bits &= bits - 1)
            special(block + __builtin_ctzll(bits));
    }
    // A last line without its line feed ends here, and gets one.
    const bool open = begin < end && end[-1] != '\n';
    if (open)
        endField(end);
    return edits.result(open);
}
} // namespace DbAdoEngine
