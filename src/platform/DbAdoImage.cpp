// The pages of a local file as one read transaction sees them (CopyImage). They are read
// through the connection's own open file: opening the file again and closing it would drop
// the process's locks on it, this connection's read lock among them.

#include "ChunkPipe.h"
#include "DbAdoEngine.h"
#include "DbAdoPrivate.h"

#include <sqlite3.h>

using namespace DbAdoEngine;

namespace
{
constexpr qint64 kImageChunk = 4 << 20;
constexpr int kMaxPackers = 8;
} // namespace

bool DbAdo::CopyImage(const std::function<bool(const QByteArray &)> &out, const CopyPack &pack)
{
    d->startCall();
    if (!d->open || d->isServer()) {
        d->lastError = d->open ? QStringLiteral("只有本地数据库文件能按页复制") : kNotOpen;
        return false;
    }
    sqlite3 *h = d->handle;
    ++d->statements;
    // The journal mode and the page count are read inside the transaction: the first read
    // takes the lock that holds them.
    if (sqliteFirstText(h, "PRAGMA main.journal_mode").toLower() == "wal") {
        d->lastError = QStringLiteral("数据库文件使用 WAL 日志，不能按页复制");
        return false;
    }
    bool sized = false, counted = false;
    const qint64 pageSize = sqliteFirstText(h, "PRAGMA main.page_size").toLongLong(&sized);
    const qint64 pages = sqliteFirstText(h, "PRAGMA main.page_count").toLongLong(&counted);
    if (sqlite3_txn_state(h, "main") != SQLITE_TXN_READ || !sized || !counted || pageSize <= 0 || pages < 0) {
        d->lastError = QStringLiteral("数据库文件不在只读事务中，不能按页复制");
        return false;
    }
    sqlite3_file *file = nullptr;
    if (sqlite3_file_control(h, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file || !file->pMethods) {
        d->lastError = QStringLiteral("不能读取数据库文件");
        return false;
    }
    const qint64 size = pageSize * pages;
    ChunkPipe pipe(
        ProcessorsWanted(kMaxPackers) - 1, [&pack](const QByteArray &chunk) { return pack ? pack(chunk) : chunk; }, out);
    for (qint64 at = 0; at < size; at += kImageChunk) {
        QByteArray chunk(int(qMin(kImageChunk, size - at)), Qt::Uninitialized);
        const int rc = file->pMethods->xRead(file, chunk.data(), int(chunk.size()), at);
        if (rc != SQLITE_OK) {
            d->engineFailure(QStringLiteral("数据库文件读取失败（%1）").arg(rc), QString::number(rc));
            return false;
        }
        if (!pipe.put(std::move(chunk))) {
            d->lastError = QStringLiteral("数据未能写出：数据库文件");
            return false;
        }
    }
    if (!pipe.finish()) {
        d->lastError = QStringLiteral("数据未能写出：数据库文件");
        return false;
    }
    return true;
}
