#pragma once
// gzip (RFC 1952): a stream written as a series of members, each compressed on
// its own so that several threads can compress the parts of one stream at once, and a reader
// of such a stream (one member or many, as gzip itself writes and reads them).

#include <QByteArray>
#include <QIODevice>

#include <memory>

namespace Gzip
{
// The two bytes every gzip member starts with.
bool IsGzip(const QByteArray &head);

// data as one whole gzip member (header, deflated data, CRC and size) at a level from 1
// (fastest) to 12 (smallest).
QByteArray Member(const char *data, qsizetype size, int level = 6);
inline QByteArray Member(const QByteArray &data, int level = 6) { return Member(data.constData(), data.size(), level); }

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

  protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *, qint64) override { return -1; }

  private:
    struct State;
    QIODevice &m_source;
    std::unique_ptr<State> m_z;
    bool m_failed = false;
    bool m_done = false;
};
} // namespace Gzip
