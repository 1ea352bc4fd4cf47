#include "BackupFileLoader.h"

#include "BackupCheck.h"
#include "Gzip.h"
#include "mdlFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace BackupFile::Shared
{
namespace
{
// ---------------------------------------------------------------------------------------
// Local database copies of earlier versions

struct SqliteCloser {
    void operator()(sqlite3 *h) const { sqlite3_close_v2(h); }
};
struct StmtCloser {
    void operator()(sqlite3_stmt *s) const { sqlite3_finalize(s); }
};
using StmtPtr = std::unique_ptr<sqlite3_stmt, StmtCloser>;

StmtPtr prepare(sqlite3 *h, const QString &sql)
{
    sqlite3_stmt *s = nullptr;
    const QByteArray u = sql.toUtf8();
    if (sqlite3_prepare_v2(h, u.constData(), int(u.size()), &s, nullptr) != SQLITE_OK) {
        sqlite3_finalize(s);
        return nullptr;
    }
    return StmtPtr(s);
}

QVariant valueOf(sqlite3_stmt *s, int i)
{
    switch (sqlite3_column_type(s, i)) {
    case SQLITE_INTEGER: return QVariant(qint64(sqlite3_column_int64(s, i)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(s, i));
    case SQLITE_TEXT:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, i)),
                                          sqlite3_column_bytes(s, i)));
    case SQLITE_BLOB: {
        const void *p = sqlite3_column_blob(s, i);
        return QVariant(QByteArray(static_cast<const char *>(p), sqlite3_column_bytes(s, i)));
    }
    default: return QVariant();
    }
}

// Deflate's best: 258 bytes repeated for a code of about two bits, so no gzip stream unpacks
// to more than about 1,032 times its own size.
constexpr quint64 kDeflateRatio = 1032;

// Why a temporary file could not be written, naming the temporary folder where it had no room
// (not the disk of the database or of the backups).
QString tempWriteFailure(const QString &path, const QFileDevice &file)
{
    if (file.error() == QFileDevice::ResourceError || errno == ENOSPC || errno == EDQUOT)
        return QStringLiteral("临时文件夹【%1】的磁盘空间不足，不能写入临时文件").arg(QFileInfo(path).absolutePath());
    return QStringLiteral("不能写入临时文件【%1】：%2").arg(path, file.errorString());
}
} // namespace

// With lean, only the columns not vouched for are read (Column::vouched), and the tables that
// have one.
QString readSqlite(const QString &file, const QHash<QString, Table> &known, Loader &loader, bool *sawBlock,
                   QList<QPair<QString, QString>> *foreign, bool lean)
{
    sqlite3 *raw = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(file).constData(), &raw, SQLITE_OPEN_READONLY, nullptr);
    std::unique_ptr<sqlite3, SqliteCloser> h(raw);
    // The engine's text goes to the log; the user is told in the program's words.
    const auto unreadable = [&]() {
        logRaw(file, h ? QString::fromUtf8(sqlite3_errmsg(h.get())) : QStringLiteral("sqlite3_open_v2"));
        return QStringLiteral("备份文件无法读取：文件已损坏或不是本系统的备份文件");
    };
    if (rc != SQLITE_OK)
        return unreadable();
    // Nothing the file's schema names may run: no function of its views, triggers or
    // defaults, and the connection reads only.
    sqlite3_db_config(h.get(), SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(h.get(), SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_exec(h.get(), "PRAGMA query_only = 1", nullptr, nullptr, nullptr);
    {
        StmtPtr check = prepare(h.get(), QStringLiteral("PRAGMA quick_check"));
        if (!check || sqlite3_step(check.get()) != SQLITE_ROW)
            return unreadable();
        const QString result = valueOf(check.get(), 0).toString();
        if (result != QLatin1String("ok")) {
            logRaw(file, result);
            return QStringLiteral("备份文件无法读取：文件已损坏");
        }
    }
    // Only real tables are read: a view, a virtual table or anything else under a table's
    // name is not the table.
    QStringList tables;
    {
        StmtPtr list = prepare(h.get(), QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'table'"));
        if (!list)
            return unreadable();
        static const QRegularExpression plain(QStringLiteral("\\A\\s*CREATE\\s+TABLE\\s"),
                                              QRegularExpression::CaseInsensitiveOption);
        while (sqlite3_step(list.get()) == SQLITE_ROW) {
            const QString name = valueOf(list.get(), 0).toString();
            if (!plain.match(valueOf(list.get(), 1).toString()).hasMatch())
                continue;
            if (known.contains(name.toLower()))
                tables << name;
            else if (!Loader::bookkeeping(name))
                foreign->append({name, QString()});
        }
    }
    for (const QString &name : tables) {
        const Table &t = known.value(name.toLower());
        QStringList columns;
        {
            StmtPtr info = prepare(h.get(), QStringLiteral("PRAGMA table_info(%1)").arg(quoted(name)));
            if (!info)
                return unreadable();
            while (sqlite3_step(info.get()) == SQLITE_ROW) {
                const QString c = valueOf(info.get(), 1).toString();
                if (!t.columns.contains(c.toLower()))
                    foreign->append({name, c});
                else if (!columns.contains(c, Qt::CaseInsensitive) && !(lean && t.columns.value(c.toLower()).vouched))
                    columns << c;
            }
        }
        if (lean && columns.isEmpty())
            continue;
        *sawBlock = true;
        if (!loader.Begin(name, columns))
            return QString();
        if (columns.isEmpty())
            continue;
        QStringList names;
        for (const QString &c : columns)
            names << quoted(c);
        StmtPtr rows = prepare(h.get(), QStringLiteral("SELECT %1 FROM %2").arg(names.join(QLatin1Char(',')), quoted(name)));
        if (!rows)
            return unreadable();
        int step;
        qint64 rowNo = 0;
        while ((step = sqlite3_step(rows.get())) == SQLITE_ROW) {
            ++rowNo;
            QVariantList values;
            for (int i = 0; i < columns.size(); ++i) {
                if (sqlite3_column_type(rows.get(), i) != SQLITE_TEXT) {
                    values << valueOf(rows.get(), i);
                    continue;
                }
                // A text is read exactly: bytes that are no UTF-8 are refused, not replaced.
                const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(rows.get(), i));
                QString text;
                if (!BackupCheck::Utf8Text(QByteArray(p, sqlite3_column_bytes(rows.get(), i)), &text))
                    return BackupCheck::ValuePlace(t.name, rowNo, columns.at(i)) +
                           QStringLiteral("不是有效的 UTF-8 文字，不能恢复");
                values << text;
            }
            if (!loader.Row(values))
                return QString();
        }
        if (step != SQLITE_DONE)
            return unreadable();
    }
    return QString();
}

// A gzip-compressed database file, unpacked to path whole (or, with path empty, only measured
// and checked): the file the size its header gives (page size times page count), no larger
// than its packed size can hold, measured while it is unpacked, and the stream read to its
// end; an image that ends with its record must be as that says. Runs of zeros are not written
// but left as holes of the file, so that a file refused costs no disk for them. Empty text on
// success.
QString unpackImage(QIODevice &in, qint64 packedSize, const QString &path)
{
    const QString damaged = QStringLiteral("备份文件无法读取：文件已损坏");
    // The header's page count holds when its "valid for" number is the change counter.
    constexpr int kHeader = 100;
    const QByteArray head = in.peek(kHeader);
    const auto be = [&](int at, int bytes) {
        quint64 v = 0;
        for (int i = 0; i < bytes; ++i)
            v = (v << 8) | quint8(head.at(at + i));
        return v;
    };
    if (head.size() < kHeader || be(92, 4) != be(24, 4))
        return damaged;
    const quint64 expected = (be(16, 2) == 1 ? 65536 : be(16, 2)) * be(28, 4);
    if (expected > quint64(qMax<qint64>(packedSize, 0)) * kDeflateRatio) {
        logRaw(path, QStringLiteral("header: %1 bytes, packed: %2").arg(expected).arg(packedSize));
        return damaged;
    }
    const bool unpack = !path.isEmpty();
    QFile out(path);
    if (unpack && !out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return tempWriteFailure(path, out);
    if (unpack)
        SetOwnerOnly(path);
    quint64 size = 0;
    quint32 crc = 0;
    QByteArray buf(1 << 20, Qt::Uninitialized);
    constexpr qint64 kPiece = 64 * 1024; // what is written, or left as a hole, at a time
    static const QByteArray zeros(kPiece, '\0');
    qint64 n;
    while ((n = in.read(buf.data(), buf.size())) > 0) {
        size += quint64(n);
        if (size > expected)
            break;
        crc = Gzip::Crc32(crc, buf.constData(), n);
        for (qint64 at = 0; unpack && at < n; at += kPiece) {
            const char *piece = buf.constData() + at;
            const qint64 len = qMin(kPiece, n - at);
            const bool hole = std::memcmp(piece, zeros.constData(), size_t(len)) == 0;
            if (hole ? !out.seek(out.pos() + len) : out.write(piece, len) != len)
                return tempWriteFailure(path, out);
        }
    }
    const bool sized = !unpack || (out.resize(qint64(qMin(size, expected))) && out.flush());
    if (unpack && !sized)
        return tempWriteFailure(path, out);
    out.close();
    if (n < 0 || !BackupCheck::ReadWhole(in)) {
        logRaw(path, QStringLiteral("the stream broke after %1 bytes").arg(size));
        return BackupCheck::Incomplete();
    }
    if (!sized || size != expected) {
        logRaw(path, QStringLiteral("unpacked %1 bytes or more, header: %2").arg(size).arg(expected));
        return damaged;
    }
    const auto *gz = dynamic_cast<const Gzip::Reader *>(&in);
    const QByteArray record = gz ? gz->Comment() : QByteArray();
    if (record.startsWith(kImageRecord) && record != imageRecord(size, crc)) {
        logRaw(path, QStringLiteral("%1, unpacked: %2").arg(QString::fromLatin1(record), QString::fromLatin1(imageRecord(size, crc))));
        return BackupCheck::Incomplete() + QStringLiteral("数据库文件与备份时不符");
    }
    return QString();
}
} // namespace BackupFile::Shared
