#include "ServerSpans.h"

#include "DbAdoEngine.h"

#include <QHostAddress>
#include <QNetworkInterface>
#include <libpq-fe.h>

#include <atomic>
#include <memory>
#include <vector>

namespace DbAdoEngine
{
namespace
{
constexpr qint64 kSpanBlocks = 128;  // blocks (8 kB each) a range covers at least; the last runs on
constexpr qint64 kMaxSpans = 4096;
constexpr int kMaxReaders = 8;
constexpr qsizetype kChunk = 1 << 20;

struct ConnDeleter
{
    void operator()(PGconn *c) const { PQfinish(c); }
};
using Conn = std::unique_ptr<PGconn, ConnDeleter>;

struct ResultDeleter
{
    void operator()(PGresult *r) const { PQclear(r); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

bool commandOk(PGconn *c, const QByteArray &sql)
{
    const Result r(PQexec(c, sql.constData()));
    return PQresultStatus(r.get()) == PGRES_COMMAND_OK;
}

// text as a literal of the server's SQL.
QByteArray literal(PGconn *c, const QByteArray &text)
{
    char *quoted = PQescapeLiteral(c, text.constData(), size_t(text.size()));
    const QByteArray out = quoted ? QByteArray(quoted) : QByteArray("NULL");
    PQfreemem(quoted);
    return out;
}

std::atomic<ServerPlace> g_place{ServerPlace::Found};

// Whether conn's server runs on this machine: reached by a local socket or at one of the
// machine's own addresses.
bool serverIsHere(PGconn *conn)
{
    if (g_place == ServerPlace::Elsewhere)
        return false;
    const char *host = PQhost(conn);
    if (!host || !*host || *host == '/')
        return true;
    const char *at = PQhostaddr(conn);
    const QHostAddress address(QString::fromUtf8(at && *at ? at : host));
    return !address.isNull() && (address.isLoopback() || QNetworkInterface::allAddresses().contains(address));
}

// Another connection with conn's settings, in a read-only transaction on the snapshot.
Conn joinSnapshot(PGconn *conn, const QByteArray &snapshot)
{
    PQconninfoOption *info = PQconninfo(conn);
    if (!info)
        return nullptr;
    std::vector<const char *> keys, values;
    for (PQconninfoOption *o = info; o->keyword; ++o)
        if (o->val && *o->val) {
            keys.push_back(o->keyword);
            values.push_back(o->val);
        }
    keys.push_back(nullptr);
    values.push_back(nullptr);
    Conn c(PQconnectdbParams(keys.data(), values.data(), 0));
    PQconninfoFree(info);
    // Dates in the style the rows are converted from (the program's connections set it too).
    if (PQstatus(c.get()) != CONNECTION_OK || !commandOk(c.get(), "SET DateStyle TO ISO")
        || !commandOk(c.get(), "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY")
        || !commandOk(c.get(), "SET TRANSACTION SNAPSHOT " + literal(c.get(), snapshot)))
        return nullptr;
    return c;
}

// The spans, shared by the connections reading them and the writer: each span's chunks,
// made ready by the connection that read it, go to out once every span before it went.
class Spans
{
  public:
    Spans(int count, int readers) : m_count(count), m_window(2 * readers), m_chunks(count), m_state(count, Open) {}

    // A connection's work: reads the next spans until none is left or the writer stops.
    void read(PGconn *c, const QByteArray &statement, qint64 blocks, const ChunkPipe::Make &make)
    {
        std::unique_lock lock(m_sync.mutex);
        for (;;) {
            m_sync.wake.wait(lock, [&] { return m_sync.stopped || m_next >= m_count || m_next < m_written + m_window; });
            if (m_sync.stopped || m_next >= m_count)
                return;
            const int k = m_next++;
            lock.unlock();
            QList<QByteArray> chunks;
            QString err, code;
            const qint64 from = k * blocks;
            const QByteArray sql = statement + " WHERE ctid >= '(" + QByteArray::number(from) + ",0)'::tid"
                                   + (k + 1 < m_count ? " AND ctid < '(" + QByteArray::number(from + blocks) + ",0)'::tid" : "")
                                   + ") TO STDOUT";
            const bool ok = readSpan(c, sql, make, &chunks, &err, &code);
            lock.lock();
            m_chunks[k] = std::move(chunks);
            m_state[k] = ok ? Ready : Failed;
            if (!ok && m_err.isEmpty()) {
                m_err = err;
                m_code = code;
            }
            m_sync.wake.notify_all();
            if (!ok)
                return;
        }
    }

    // The writer: the spans to out in order. False when a span failed or out did.
    bool write(const std::function<bool(const QByteArray &)> &out, bool *written, QString *err, QString *code)
    {
        std::unique_lock lock(m_sync.mutex);
        for (int w = 0; w < m_count; ++w) {
            m_sync.wake.wait(lock, [&] { return m_state[w] != Open || m_readers == 0; });
            if (m_state[w] != Ready) {
                *err = m_err.isEmpty() ? QStringLiteral("数据读取中断") : m_err;
                *code = m_code;
                return m_sync.stop();
            }
            const QList<QByteArray> chunks = std::move(m_chunks[w]);
            m_chunks[w].clear();
            lock.unlock();
            for (const QByteArray &chunk : chunks)
                if (!chunk.isEmpty() && !(*written = out(chunk)))
                    break;
            lock.lock();
            if (!m_sync.wentOut(*written, w, &m_written))
                return false;
        }
        return true;
    }

    // A reader thread has ended: when none is left, the writer stops waiting.
    void readerDone()
    {
        std::lock_guard lock(m_sync.mutex);
        --m_readers;
        m_sync.wake.notify_all();
    }
    void setReaders(int n) { m_readers = n; }
    void stopAll()
    {
        std::lock_guard lock(m_sync.mutex);
        m_sync.stop();
    }

  private:
    enum State : char { Open, Ready, Failed };

    static bool readSpan(PGconn *c, const QByteArray &sql, const ChunkPipe::Make &make, QList<QByteArray> *chunks,
                         QString *err, QString *code)
    {
        Result res(PQexec(c, sql.constData()));
        if (PQresultStatus(res.get()) != PGRES_COPY_OUT) {
            resultFailure(res.get(), c, err, code);
            return false;
        }
        res.reset();
        return ReadCopyRows(
            c,
            [&](QByteArray &&chunk) {
                *chunks << make(chunk);
                return true;
            },
            err, code);
    }


    const int m_count;
    const int m_window;  // spans read ahead of the writer at most
    SpanSync m_sync;
    std::vector<QList<QByteArray>> m_chunks;
    std::vector<State> m_state;
    int m_next = 0;     // the first span nobody has claimed
    int m_written = 0;  // the spans given to out
    int m_readers = 0;  // reader threads still running
    QString m_err, m_code;
};
} // namespace

void SetServerPlace(ServerPlace place) { g_place = place; }

int ProcessorsForServerRows(pg_conn *conn)
{
    const int processors = ProcessorsWanted(kMaxReaders);
    return processors < 4 && serverIsHere(conn) ? 1 : processors;
}

bool ReadCopyRows(pg_conn *conn, const std::function<bool(QByteArray &&)> &chunk, QString *err, QString *code)
{
    QByteArray buf;
    buf.reserve(kChunk + 4096);
    bool taking = true;
    char *row = nullptr;
    int n;
    // Each call gives one row.
    while ((n = PQgetCopyData(conn, &row, 0)) > 0) {
        if (taking) {
            buf.append(row, n);
            if (buf.size() >= kChunk) {
                taking = chunk(std::move(buf));
                buf = QByteArray();
                buf.reserve(kChunk + 4096);
            }
        }
        PQfreemem(row);
    }
    bool ok = n == -1;
    if (!ok)
        resultFailure(nullptr, conn, err, code);
    while (PGresult *r = PQgetResult(conn)) {
        if (ok && PQresultStatus(r) != PGRES_COMMAND_OK) {
            ok = false;
            resultFailure(r, conn, err, code);
        }
        PQclear(r);
    }
    if (ok && taking && !buf.isEmpty())
        chunk(std::move(buf));
    return ok;
}

ServerSpans CopyServerSpans(pg_conn *conn, int readers, const QString &quotedTable, const QString &selectList, qint64 knownBlocks,
                            const ChunkPipe::Make &make, const std::function<bool(const QByteArray &)> &out,
                            bool *written, QString *err, QString *code)
{
    // Ranges of blocks are scanned as ranges from version 14 on; before, each would read the
    // whole table. Nothing here may fail inside the transaction: a failed statement would end it.
    if (readers < 2 || (knownBlocks >= 0 && knownBlocks < 4 * kSpanBlocks) || PQserverVersion(conn) < 140000
        || PQtransactionStatus(conn) != PQTRANS_INTRANS)
        return ServerSpans::NotTried;
    const QByteArray table = quotedTable.toUtf8();
    const char *params[] = {table.constData()};
    Result res(PQexecParams(conn,
                            "SELECT current_setting('transaction_isolation') = 'repeatable read' "
                            "AND pg_current_xact_id_if_assigned() IS NULL AND NOT pg_is_in_recovery(), "
                            "pg_relation_size($1::regclass) / current_setting('block_size')::bigint",
                            1, nullptr, params, nullptr, nullptr, 0));
    if (PQresultStatus(res.get()) != PGRES_TUPLES_OK || PQntuples(res.get()) != 1
        || QByteArray(PQgetvalue(res.get(), 0, 0)) != "t")
        return ServerSpans::NotTried;
    const qint64 blocks = QByteArray(PQgetvalue(res.get(), 0, 1)).toLongLong();
    if (blocks < 4 * kSpanBlocks)
        return ServerSpans::NotTried;
    res.reset(PQexec(conn, "SELECT pg_export_snapshot()"));
    if (PQresultStatus(res.get()) != PGRES_TUPLES_OK || PQntuples(res.get()) != 1)
        return ServerSpans::NotTried;
    const QByteArray snapshot = PQgetvalue(res.get(), 0, 0);
    res.reset();

    std::vector<Conn> conns;
    for (int i = 0; i < readers; ++i)
        if (Conn c = joinSnapshot(conn, snapshot))
            conns.push_back(std::move(c));
    if (conns.empty())
        return ServerSpans::NotTried;
    const qint64 step = qMax(kSpanBlocks, blocks / kMaxSpans + 1);
    Spans spans(int((blocks + step - 1) / step), int(conns.size()));
    spans.setReaders(int(conns.size()));
    const QByteArray statement = ("COPY (SELECT " + selectList + " FROM " + quotedTable).toUtf8();
    std::vector<std::thread> threads;
    for (Conn &c : conns)
        threads.emplace_back([&, c = c.get()] {
            spans.read(c, statement, step, make);
            spans.readerDone();
        });
    *written = true;
    const bool ok = spans.write(out, written, err, code);
    spans.stopAll();
    for (std::thread &t : threads)
        t.join();
    // A connection stopped in the middle of a COPY is closed as it is.
    return ok ? ServerSpans::Done : ServerSpans::Failed;
}
} // namespace DbAdoEngine
