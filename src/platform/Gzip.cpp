#include "Gzip.h"

#include <libdeflate.h>
#include <zlib.h>

#include <cstring>

namespace Gzip
{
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

struct Reader::State {
    z_stream z;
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
    open(QIODevice::ReadOnly);
}

Reader::~Reader() { inflateEnd(&m_z->z); }

bool Reader::atEnd() const { return (m_done || m_failed) && QIODevice::bytesAvailable() == 0; }

qint64 Reader::readData(char *data, qint64 maxSize)
{
    if (m_failed)
        return -1;
    z_stream &z = m_z->z;
    z.next_out = reinterpret_cast<Bytef *>(data);
    z.avail_out = uInt(qMin<qint64>(maxSize, 1 << 30));
    while (z.avail_out > 0 && !m_done) {
        if (z.avail_in == 0) {
            const qint64 n = m_source.read(m_z->in, sizeof m_z->in);
            if (n < 0) {
                m_failed = true;
                setErrorString(m_source.errorString());
                break;
            }
            if (n == 0) {
                if (m_z->inMember) { // cut off inside a member
                    m_failed = true;
                    setErrorString(QStringLiteral("truncated"));
                    break;
                }
                m_done = true;
                break;
            }
            z.next_in = reinterpret_cast<Bytef *>(m_z->in);
            z.avail_in = uInt(n);
        }
        m_z->inMember = true;
        const int rc = inflate(&z, Z_NO_FLUSH);
        if (rc == Z_STREAM_END) {
            // The next member, if any, starts afresh.
            m_z->inMember = false;
            inflateReset(&z);
        } else if (rc != Z_OK && rc != Z_BUF_ERROR) {
            m_failed = true;
            setErrorString(QString::fromLatin1(z.msg ? z.msg : "damaged"));
            break;
        }
    }
    // What was unpacked before a failure is handed out first; the failure shows at the next read.
    const qint64 got = qint64(reinterpret_cast<char *>(z.next_out) - data);
    return got > 0 ? got : (m_failed ? -1 : 0);
}
} // namespace Gzip
