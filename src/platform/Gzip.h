#pragma once
// gzip (RFC 1952): a stream written as a series of members, each compressed on
// its own so that several threads can compress the parts of one stream at once, and a reader
// of such a stream (one member or many, as gzip itself writes and reads them).

#include <QByteArray>
#include <QIODevice>

#include <memory>

namespace Gzip
{
// gzip's check sum (CRC-32) of size bytes at data, going on from crc (0 to start).
quint32 Crc32(quint32 crc, const char *data, qsizetype size);
// The check sum of two texts one after the other, from theirs and the second's size.
quint32 Crc32Combine(quint32 first, quint32 second, qint64 secondSize);

// The two bytes every gzip member starts with.
bool IsGzip(const QByteArray &head);

// data as one whole gzip member (header, deflated data, CRC and size) at a level from 1
// (fastest) to 12 (smallest).
QByteArray Member(const char *data, qsizetype size, int level = 6);
inline QByteArray Member(const QByteArray &data, int level = 6) { return Member(data.constData(), data.size(), level); }
// A member that holds nothing, its header carrying comment (Latin-1, without a zero byte): gzip
// passes over it and over its comment, Reader gives the comment.
QByteArray CommentMember(const QByteArray &comment);

// The uncompressed text of a gzip stream read from an open device, read as it is asked for.
// A stream that is damaged, fails its check sums or ends inside a member fails the read
// (read() gives -1, errorString() says why); members follow each other to the end of the
// device. The device must outlive the reader.
class Reader : public QIODevice
{
  public:
    explicit Reader(QIODevice &source);
    ~Reader() override;
    bool isSequential() const override { return true; }
    bool atEnd() const override;
    // Whether the stream ended cleanly (checked, not cut off) once read to its end.
    bool Failed() const { return m_failed; }
    // Whether what was handed out so far is whole: the member being unpacked is unpacked to
    // its end (its rest dropped) and its check sum checked. False when it fails or is cut off.
    // Only for a reader given up on: what the member still held is lost.
    bool CheckRead();
    // The comment of the last member whose header was read (empty when it had none).
    QByteArray Comment() const { return m_comment; }

  protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *, qint64) override { return -1; }

  private:
    struct State;
    QIODevice &m_source;
    std::unique_ptr<State> m_z;
    bool m_failed = false;
    bool m_done = false;
    QByteArray m_comment;
    void watchHeader();
    void takeComment();
    // One step of unpacking into the stream's output: more of the source once zlib used what
    // it held, then inflate. False when the stream ended or failed.
    bool step();
    bool fail(const QString &why);
};
} // namespace Gzip
