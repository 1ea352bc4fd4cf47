#include "Gzip.h"

#include <libdeflate.h>
#include <zlib.h>

#include <cstring>

namespace Gzip
{
quint32 Crc32(quint32 crc, const char *data, qsizetype size)
{
    return quint32(libdeflate_crc32(crc, data, size_t(size)));
}

quint32 Crc32Combine(quint32 first, quint32 second, qint64 secondSize)
{
    return quint32(crc32_combine64(first, second, secondSize));
}

bool IsGzip(const QByteArray &head) { return head.size() >= 2 && quint8(head[0]) == 0x1f && quint8(head[1]) == 0x8b; }

QByteArray Member(const char *data, qsizetype size, int level)
{
    // libdeflate writes the same format as zlib in about half zlib's time at the fast levels;
    // a compressor per thread and level is kept for the thread's life.
    struct Compressor
    {
        libdeflate_compressor *c = nullptr;
        int level = -1;
        ~Compressor() { libdeflate_free_compressor(c); }
    };
    thread_local Compressor kept;
    level = qBound(1, level, 12);
    if (kept.level != level) {
        libdeflate_free_compressor(kept.c);
        kept.c = libdeflate_alloc_compressor(level);
        kept.level = kept.c ? level : -1;
    }
    if (!kept.c)
        return QByteArray();
    QByteArray out;
    out.resize(qsizetype(libdeflate_gzip_compress_bound(kept.c, size_t(size))));
    const size_t written = libdeflate_gzip_compress(kept.c, data, size_t(size), out.data(), size_t(out.size()));
    if (written == 0)
        return QByteArray();
    out.truncate(qsizetype(written));
    return out;
}

QByteArray CommentMember(const QByteArray &comment)
{
    // The header (with FCOMMENT set), the comment and its zero byte, then a final block of
    // fixed codes holding only its end (03 00), and the check sum and size of nothing.
    QByteArray m("\x1f\x8b\x08\x10\0\0\0\0\0\xff", 10);
    m += QByteArray(comment).replace('\0', ' ');
    m += '\0';
    m += QByteArray("\x03\0\0\0\0\0\0\0\0\0", 10);
    return m;
}

struct Reader::State {
    z_stream z;
    gz_header head;
    char comment[1024];
    char in[64 * 1024];
    bool inMember = false;   // a member was started and has not ended yet
};

Reader::Reader(QIODevice &source) : m_source(source), m_z(std::make_unique<State>())
{
    std::memset(&m_z->z, 0, sizeof m_z->z);
    if (inflateInit2(&m_z->z, 16 + MAX_WBITS) != Z_OK) {
        m_failed = true;
        setErrorString(QStringLiteral("zlib"));
    }
    watchHeader();
    open(QIODevice::ReadOnly);
}

// zlib forgets the header to fill at every member's start.
void Reader::watchHeader()
{
    std::memset(&m_z->head, 0, sizeof m_z->head);
    m_z->head.comment = reinterpret_cast<Bytef *>(m_z->comment);
    m_z->head.comm_max = sizeof m_z->comment - 1;
    m_z->comment[0] = '\0';
    if (!m_failed)
        inflateGetHeader(&m_z->z, &m_z->head);
}

void Reader::takeComment()
{
    if (m_z->head.done == 1) {
        m_z->comment[sizeof m_z->comment - 1] = '\0';
        m_comment = QByteArray(m_z->comment);
    }
}

bool Reader::CheckRead()
{
    char scratch[64 * 1024];
    while (m_z->inMember && !m_failed && !m_done) {
        m_z->z.next_out = reinterpret_cast<Bytef *>(scratch);
        m_z->z.avail_out = sizeof scratch;
        step();
    }
    return !m_failed;
}

Reader::~Reader() { inflateEnd(&m_z->z); }

bool Reader::atEnd() const { return (m_done || m_failed) && QIODevice::bytesAvailable() == 0; }

bool Reader::fail(const QString &why)
{
    m_failed = true;
    setErrorString(why);
    return false;
}

bool Reader::step()
{
    z_stream &z = m_z->z;
    if (z.avail_in == 0) {
        const qint64 n = m_source.read(m_z->in, sizeof m_z->in);
        if (n < 0)
            return fail(m_source.errorString());
        if (n == 0) {
            if (m_z->inMember) // cut off inside a member
                return fail(QStringLiteral("truncated"));
            m_done = true;
            return false;
        }
        z.next_in = reinterpret_cast<Bytef *>(m_z->in);
        z.avail_in = uInt(n);
    }
    m_z->inMember = true;
    const int rc = inflate(&z, Z_NO_FLUSH);
    if (rc == Z_STREAM_END) {
        // The next member, if any, starts afresh.
        m_z->inMember = false;
        takeComment();
        inflateReset(&z);
        watchHeader();
    } else if (rc != Z_OK && rc != Z_BUF_ERROR) {
        return fail(QString::fromLatin1(z.msg ? z.msg : "damaged"));
    }
    return true;
}

qint64 Reader::readData(char *data, qint64 maxSize)
{
    if (m_failed)
        return -1;
    z_stream &z = m_z->z;
    z.next_out = reinterpret_cast<Bytef *>(data);
    z.avail_out = uInt(qMin<qint64>(maxSize, 1 << 30));
    while (z.avail_out > 0 && step()) {
    }
    // What was unpacked before a failure is handed out first; the failure shows at the next read.
    const qint64 got = qint64(reinterpret_cast<char *>(z.next_out) - data);
    return got > 0 ? got : (m_failed ? -1 : 0);
}
} // namespace Gzip
