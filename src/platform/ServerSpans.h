#pragma once
// A large table of the server read on several connections at once, inside a backup's read
// transaction: the other connections take the transaction's snapshot (exported by the
// server), each reads a range of the table's blocks by one statement, and the ranges go out
// in block order, so that the lines are those one COPY of the table gives.

#include "ChunkPipe.h"

#include <QString>

struct pg_conn;

namespace DbAdoEngine
{
enum class ServerSpans {
    NotTried,  // nothing was read: the caller reads the table on its own connection
    Done,
    Failed,    // reading failed (err and code set) or out did (written false)
};

// The processors this program may use for reading, converting and packing conn's rows (eight
// at most). A server on this machine runs its backends on the same processors, and reading a
// table in ranges costs it more for each row than one scan: with fewer than four processors
// one connection reads while the server writes, and nothing is handed to another thread.
int ProcessorsForServerRows(pg_conn *conn);
// Where the server counts as running: Found (the default) as its address tells; Elsewhere,
// for a test that reads on several connections on two processors.
enum class ServerPlace { Found, Elsewhere };
void SetServerPlace(ServerPlace place);

// The rows of a COPY ... TO STDOUT started on conn, in chunks of whole lines of about a
// megabyte, to chunk; once chunk returns false the rest is read and dropped, so that the
// connection is free again. False when the server failed (err and code set).
bool ReadCopyRows(pg_conn *conn, const std::function<bool(QByteArray &&)> &chunk, QString *err, QString *code);

// The rows of "COPY (SELECT selectList FROM table ...) TO STDOUT" given to out, each chunk of
// whole lines as make made it on the thread that read it. Not tried outside a repeatable read
// transaction of conn, after the transaction wrote (its own rows would be missing on the
// others), for a small table, on a server that cannot scan a range of blocks, or when no
// other connection could be had; on as many connections as readers (ProcessorsForServerRows).
// knownBlocks, the table's size when the caller knows it (else -1), spares a small table the
// server's answer.
ServerSpans CopyServerSpans(pg_conn *conn, int readers, const QString &quotedTable, const QString &selectList, qint64 knownBlocks,
                            const ChunkPipe::Make &make, const std::function<bool(const QByteArray &)> &out,
                            bool *written, QString *err, QString *code);
} // namespace DbAdoEngine
