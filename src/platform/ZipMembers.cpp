/*
 * Reads a zip archive's central directory into a table of members, then unpacks one member at a
 * time through a read-only sequential device. Open fills the table, Find looks a member up in it,
 * and Stream builds a MemberDevice that opens the file again for itself, so several streams can
 * run side by side. Limits and damage are noticed while bytes are being read and kept as flags in
 * the device, which TooLarge and Damaged ask for afterwards.
 */
#include "ZipMembers.h"

#include <QFile>

#include <zlib.h>

#include <cstring>

namespace
{
quint32 U16(const QByteArray &b, qsizetype p)
{
    // Zip numbers are little-endian: the bytes 50 4B 03 04 read by U32 give 0x04034B50. Going
    // through quint8 keeps a byte above 7F from being sign-extended over the higher bits.
    return quint8(b[p]) | (quint32(quint8(b[p + 1])) << 8);
}
quint32 U32(const QByteArray &b, qsizetype p)
{
    return U16(b, p) | (U16(b, p + 2) << 16);
}

// The central directory's largest size read: tens of thousands of members.
constexpr qint64 kMaxDirectoryBytes = 16LL * 1024 * 1024;

class MemberDevice : public QIODevice
{
  public:
    MemberDevice(const QString &path, const ZipMembers::Entry &e, qint64 maxBytes)
        : m_file(path), m_entry(e), m_max(maxBytes)
    {
        // Null allocator pointers make zlib use its own, and avail_in of 0 makes the first
        // readData call fetch packed bytes.
        std::memset(&m_z, 0, sizeof m_z);
    }
    ~MemberDevice() override
    {
        if (m_inflating)
            inflateEnd(&m_z);
    }

    bool start()
    {
        if (!m_file.open(QIODevice::ReadOnly) || !m_file.seek(m_entry.local))
            return fail(false);
        const QByteArray h = m_file.read(30);
        if (h.size() != 30 || U32(h, 0) != 0x04034b50)
            return fail(false);
        // The name and extra lengths come from the local header, since its extra field may differ
        // in length from the directory's. With a 19-byte name and no extra field the data begin at
        // local + 49.
        if (!m_file.seek(qint64(m_entry.local) + 30 + U16(h, 26) + U16(h, 28)))
            return fail(false);
        m_packedLeft = m_entry.packed;
        if (m_entry.method == 8) {
            // Negative window bits select raw deflate, because a zip member carries no zlib header
            // or checksum trailer.
            if (inflateInit2(&m_z, -MAX_WBITS) != Z_OK)
                return fail(false);
            m_inflating = true;
        } else if (m_entry.method != 0 || m_entry.packed != m_entry.size) {
            return fail(false);
        }
        return open(QIODevice::ReadOnly);
    }
    bool isSequential() const override { return true; }
    // A sequential QIODevice counts as at its end whenever nothing is buffered, which is also so
    // before the first read; m_done holds that answer back until the member has run out or failed.
    bool atEnd() const override { return m_done && QIODevice::atEnd(); }
    bool tooLarge() const { return m_tooLarge; }
    bool damaged() const { return m_damaged; }

  protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        if (m_done || maxSize <= 0)
            return m_damaged || m_tooLarge ? -1 : 0;
        qint64 got = 0;
        if (m_entry.method == 0) {
            got = m_file.read(data, qMin<qint64>(maxSize, m_packedLeft));
            if (got <= 0 && m_packedLeft > 0)
                return fail(true);
            m_packedLeft -= got;
            m_done = m_packedLeft == 0;
        } else {
            m_z.next_out = reinterpret_cast<Bytef *>(data);
            const uInt want = uInt(qMin<qint64>(maxSize, 1 << 30));
            m_z.avail_out = want;
            // One inflate call may use up input without giving output, so the loop goes on rather
            // than return 0 bytes in mid-member. Z_BUF_ERROR only means that no progress was
            // possible yet.
            while (m_z.avail_out == want && !m_done) { // until something comes out
                if (m_z.avail_in == 0) {
                    if (m_packedLeft == 0)
                        return fail(true); // the data end before the stream does
                    m_in.resize(qsizetype(qMin<qint64>(m_packedLeft, 64 * 1024)));
                    const qint64 n = m_file.read(m_in.data(), m_in.size());
                    if (n <= 0)
                        return fail(true);
                    m_packedLeft -= n;
                    m_z.next_in = reinterpret_cast<Bytef *>(m_in.data());
                    m_z.avail_in = uInt(n);
                }
                const int rc = inflate(&m_z, Z_NO_FLUSH);
                if (rc == Z_STREAM_END)
                    m_done = true;
                else if (rc != Z_OK && rc != Z_BUF_ERROR)
                    return fail(true);
            }
            got = qint64(reinterpret_cast<char *>(m_z.next_out) - data);
        }
        m_total += got;
        // The caller's limit is tested before the directory's size, so a member that breaks both
        // is reported as too large and not as damaged.
        if (m_total > m_max) {
            m_tooLarge = true;
            return -1;
        }
        if (m_total > qint64(m_entry.size) || (m_done && m_total != qint64(m_entry.size)))
            return fail(true);
        return got;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

  private:
    // The result serves two callers: 0 becomes false in start, and -1 is the read error of
    // readData.
    qint64 fail(bool reading)
    {
        m_damaged = true;
        m_done = true;
        return reading ? -1 : 0;
    }

    QFile m_file;
    ZipMembers::Entry m_entry;
    qint64 m_max;
    z_stream m_z;
    bool m_inflating = false;
    QByteArray m_in;
    qint64 m_packedLeft = 0, m_total = 0;
    bool m_done = false, m_tooLarge = false, m_damaged = false;
};
} // namespace

bool ZipMembers::Open(const QString &path)
{
    m_entries.clear();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    m_path = path;
    m_fileSize = f.size();
    // The end-of-central-directory record, searched from the end (a comment may follow).
    const qint64 tailStart = qMax<qint64>(0, m_fileSize - 22 - 0xffff);
    if (!f.seek(tailStart))
        return false;
    const QByteArray tail = f.readAll();
    // Searching backwards finds the record nearest the end first. A file shorter than 22 bytes
    // never enters the loop and is refused.
    for (qsizetype p = tail.size() - 22; p >= 0; --p) {
        if (U32(tail, p) != 0x06054b50)
            continue;
        const quint32 count = U16(tail, p + 10), dirSize = U32(tail, p + 12), dirOffset = U32(tail, p + 16);
        if (qint64(dirOffset) + dirSize > m_fileSize || dirSize > kMaxDirectoryBytes || !f.seek(dirOffset))
            return false;
        const QByteArray dir = f.read(dirSize);
        if (dir.size() != qsizetype(dirSize))
            return false;
        qsizetype q = 0;
        for (quint32 i = 0; i < count; ++i) {
            if (q + 46 > dir.size() || U32(dir, q) != 0x02014b50)
                return false;
            Entry e;
            e.method = U16(dir, q + 10);
            e.packed = U32(dir, q + 20);
            e.size = U32(dir, q + 24);
            const quint32 nameLen = U16(dir, q + 28), extraLen = U16(dir, q + 30),
                          commentLen = U16(dir, q + 32);
            e.local = U32(dir, q + 42);
            // The sum is made in 64 bits so that large 32-bit offsets cannot wrap round and pass
            // the test.
            if (q + 46 + nameLen > dir.size() || qint64(e.local) + 30 + e.packed > m_fileSize)
                return false;
            // Lower-case keys make Find ignore letter case; of two names differing only in case,
            // the later entry replaces the earlier.
            m_entries.insert(QString::fromUtf8(dir.mid(q + 46, nameLen)).toLower(), e);
            q += 46 + nameLen + extraLen + commentLen;
        }
        return true;
    }
    return false;
}

const ZipMembers::Entry *ZipMembers::Find(const QString &name) const
{
    const auto it = m_entries.constFind(name.toLower());
    return it == m_entries.constEnd() ? nullptr : &*it;
}

std::unique_ptr<QIODevice> ZipMembers::Stream(const Entry &e, qint64 maxBytes) const
{
    // The result of start is not needed here: a device that could not start stays closed, and
    // Damaged reports a closed device as damaged.
    auto d = std::make_unique<MemberDevice>(m_path, e, maxBytes);
    d->start();
    return d;
}

bool ZipMembers::TooLarge(const QIODevice &d)
{
    const auto *m = dynamic_cast<const MemberDevice *>(&d);
    return m && m->tooLarge();
}

bool ZipMembers::Damaged(const QIODevice &d)
{
    const auto *m = dynamic_cast<const MemberDevice *>(&d);
    return m && (m->damaged() || !m->isOpen());
}
