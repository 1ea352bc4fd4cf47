#pragma once
// Internals shared by DbAdo.cpp and Recordset.cpp; nothing outside the database component
// includes this header.

#include "DbAdo.h"
#include "StoredValue.h"
#include "FileUsers.h"
#include "Recordset.h"

#include <QBitArray>
#include <QHash>
#include <QSet>
#include <QSqlDatabase>
#include <QVector>
#include <limits>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;

struct DbAdo::Private
{
    int kind = KindLocal;
    QString dataSource;
    QString databaseName;
    QString loginUser;
    QString password;
    int connectTimeout = 10;  // seconds a server login may take

    QString connName;
    QSqlDatabase db;
    sqlite3 *handle = nullptr;  // the SQLite connection under db (kind 0)
    FileUsers users;            // held while a local file is open (kind 0)
    bool open = false;

    QString lastError;
    // The engine's code of the failure in lastError (LastErrorCode); once a transaction is
    // marked for rollback it keeps the code of the failure that marked it.
    QString errorCode;
    int rowsAffected = 0;
    int transDepth = 0;
    bool rollbackOnly = false;
    int continueOnError = 0;  // DbContinueOnError guards alive
    qint64 statements = 0;    // sent to the engine (StatementCount)

    // Recordsets keep a weak reference, so that one outliving its connection fails
    // cleanly instead of touching a dead object.
    std::shared_ptr<int> alive = std::make_shared<int>(0);

    bool isServer() const { return kind == KindServer; }
    QString convert(const QString &sql) const;

    bool openLocal();
    bool openServer();
    void closeDb();

    // Runs engine SQL (already converted). With rs the rows and fields of the (single)
    // statement go there; without, several statements may follow one another. On the server
    // inside a transaction under DbContinueOnError each statement runs under a savepoint;
    // without, a failure marks the transaction for rollback. False with lastError set.
    bool run(const QString &sql, const QVariantList *params, Recordset::Private *rs);
    bool runSqlite(const QString &sql, const QVariantList *params, Recordset::Private *rs);
    bool runServer(const QString &sql, const QVariantList *params, Recordset::Private *rs);
    bool serverPlain(const QString &sql);  // a control statement, no savepoint
    // A statement that may change the schema or the session: run so that the server's value
    // guard is read after it and the statement undone where it would leave the guard off.
    static bool mayTurnGuardOff(const QString &sql);
    bool runServerGuarded(const QString &sql, const QVariantList *params, Recordset::Private *rs);
    bool guardChecking = false;  // inside runServerGuarded's statement
    int loginReplica = -1;       // the session, the login or the database sets a replica role: 1, 0; -1 not read yet
    int guardTriggers = -1;      // the guard's triggers the schema held after the last checked statement; -1 not read yet
    // Ends a server statement: its savepoint (sp) released, or rolled back to when it failed
    // (!ok), and the failure noted (a transaction without the savepoint is over). False when
    // it failed.
    bool endServerStatement(bool sp, bool ok, const QString &err, const QString &code);
    // The rows of BulkInsert (names checked, values counted, no NUL text) on each engine. On
    // the server the rows are sent and the load left for the server to take (bulkPending):
    // settleBulk reads its answer into bulkOutcome, and every other use of the connection
    // settles it first, so that no statement meets a load still being answered.
    bool bulkSqlite(const QString &table, const QStringList &columns, const QList<QVariantList> &rows);
    bool bulkServerStart(const QString &table, const QStringList &columns, const QList<QVariantList> &rows);
    void settleBulk();
    struct BulkOutcome
    {
        bool ok = true;
        QString error, code;
        int rows = 0;
    };
    bool bulkPending = false;
    bool bulkSavepoint = false;  // the load runs under its own savepoint
    bool bulkSent = true;        // every row reached the server
    BulkOutcome bulkOutcome;
    // The rows of CopyOut on each engine.
    bool copyOutSqlite(const QString &table, QStringList *columns, const std::function<bool(const QByteArray &)> &out,
                       const DbAdo::CopyPack &pack);
    bool copyOutServer(const QString &table, QStringList *columns, const std::function<bool(const QByteArray &)> &out,
                       const DbAdo::CopyPack &pack, const DbAdo::CopyCatalog *catalog);
    // A value that cannot be stored exactly (StoredValue.h), refused as a failed statement
    // before it reaches SQL: false. A NUL has code "NUL", anything else "EXACT".
    bool refuseValue(const QString &why);
    // The refusal of the first value of the statement or its parameters that cannot be
    // stored exactly (dates only in a statement that writes).
    static QString textRefusal(const QString &sql, const QVariantList *params);

    // A call starts: forgets the last failure (its code only while no transaction is marked
    // for rollback). An engine failure: its text and code, noted for the message guard.
    void startCall();
    void engineFailure(const QString &text, const QString &code);

    // The whole-number columns of a local file kept by triggers of the connection
    // (DbAdoRanges.cpp), for every table: made as the connection opens, and anew before a
    // statement that writes when the file's schema changed (rangeMain, rangeTemp: the schema
    // versions they were last seen right at, read by the two cached statements; rangeTriggers:
    // their texts by name, as the engine keeps them).
    bool keepRanges();
    void watchWrites();                        // the authorizer, once the connection opened
    void keepRangesAfterRollback();            // after a whole transaction was rolled back
    void dropRanges(const QByteArray &alter);  // before a statement that alters a table
    void forgetRanges();                       // before the connection closes
    // BulkInsert's rows checked here as the triggers check them, and a text the engine would
    // make a number checked as the server reads it (the triggers see only the number), so that
    // its insert can run without them: false when they must run too (the engine numbers the
    // rows, the file has triggers of its own); *refusal names a value refused.
    bool bulkRanges(const QString &table, const QStringList &columns, const QList<QVariantList> &rows, QString *refusal);
    // A text the engine would make a number but the server reads as no whole number ('1e3',
    // '12.0'), given as a literal or a bound value of an insert's row or an update's field
    // that is a whole-number column (DbAdoRangeText.cpp): its refusal, or empty. statement is
    // one statement of the local file's dialect; params its values (null when none).
    QString statementRanges(const QByteArray &statement, const QVariantList *params) const;
    // On the server: a value the server would read as another (a date past the year 9999, with
    // a fraction of a second or a zone, or of digits only; 'inf' or 'NaN' for a number; bytes
    // for a text) that an insert's row or an update's field writes, refused naming the field
    // (DbAdoRangeText.cpp); or empty.
    QString serverJudgedTexts(const QString &sql, const QVariantList *params);
    // The same for the rows of a bulk insert on the server.
    QString serverBulkJudged(const QString &table, const QStringList &columns, const QList<QVariantList> &rows);
    struct RangeColumn
    {
        QString name;
        qint64 lo = 0, hi = 0;
        int position = 0;    // in the table's columns
        // A column of dates, numbers or text (lo and hi unused), whose values are judged as
        // the restore judges them (ColumnValueRefusal); Any for a whole-number column.
        StoredKind judged = StoredKind::Any;
        bool Judged() const { return judged != StoredKind::Any; }
    };
    struct RangeTable
    {
        QString name;
        QString key;             // its key of one column, empty when it has none
        int keyPosition = -1;
        bool rowNumber = false;  // the key is the row number (declared INTEGER)
        int width = 0;           // the table's columns
        QVector<RangeColumn> columns;
    };
    sqlite3_stmt *rangeMainStmt = nullptr;
    sqlite3_stmt *rangeTempStmt = nullptr;
    qint64 rangeMain = -1;
    qint64 rangeTemp = -1;
    QHash<QString, QByteArray> rangeTriggers; // by trigger name, as UTF-8
    QHash<QString, RangeTable> rangeTables;   // the file's tables, by lower-case name
    QHash<QString, RangeTable> serverJudgedTables;  // the server's judged columns, by lower-case name
    // The server table's columns of dates, numbers and texts (read once for the connection);
    // null when not read.
    const RangeTable *serverJudgedTable(const QString &table);
    bool attachRefused = false;               // the authorizer refused a file attached
    bool ownCopy = false;                     // CopyLocalFile's VACUUM INTO runs
    bool rangeOwnTriggers = false;            // the file has triggers of its own

    // Real name and columns of a table (letter case ignored); false when it does not exist.
    bool tableInfo(const QString &name, QString *realName, QStringList *columns);
};

// One value of a recordset in 16 bytes: numbers inline, texts and blobs as a slice of the
// recordset's byte heap, anything else (dates, edited texts) as a QVariant on the side.
// Holding 100,000 rows as QVariants and QStrings costs several times the memory, and
// allocating and touching that memory costs more than reading the rows. RsCell{} is null.
struct RsCell
{
    enum Tag : quint8 { Null, Int, Int64, Double, Bool, Utf8, Utf16, Blob, Other, Date };
    quint8 tag;
    qint32 len;      // bytes (Utf8, Blob) or QChars (Utf16)
    union {
        qint64 i;    // Int, Int64, Bool; the heap place of Utf8, Utf16, Blob; the index of Other;
                     // Date: the local time in ms from the start of the Julian day count
        double d;
    };
};

struct RsField
{
    QString name;
    int type = Recordset::adEmpty;
    int conv = 0;  // how values of an SQLite column are read (see Recordset.cpp)
};

struct Recordset::Private
{
    DbAdo *db = nullptr;
    std::weak_ptr<int> alive;
    bool open = false;

    QVector<RsField> fields;
    int cols = 0;
    int rows = 0;
    int pos = 0;               // 0-based; -1 is before the first row (Bof), rows is Eof
    bool afterDelete = false;  // the current row was deleted: the next MoveNext stays

    // The edit of the current row: 0 none, 1 changing an existing row, 2 a new row.
    int editMode = 0;
    QVector<RsCell> original;
    QBitArray dirty;
    int posBeforeAdd = 0;

    // The table that added and changed rows go back to, as the query (sql) names it; empty
    // when not updatable. Found on first use: most record sets are only read.
    QString sql;
    const QString &source() const;
    mutable QString sourceTable;
    mutable bool sourceFound = false;
    bool sourceResolved = false;
    QString tableName;        // as the engine knows it
    QVector<QString> fieldColumn;  // per field: the table column it writes, or empty
    QString idColumn;              // the table's ID column, empty when it has none
    int idField = -1;              // the field that holds it, -1 when none does

    QString lastError;

    // Fields by name, letter case ignored: open addressing over field numbers (-1 empty),
    // built on the first lookup. Of fields whose names differ only in letter case the
    // first is indexed (nameTwins set); a name with other than ASCII letters may fold
    // differently from its hash, so a miss then looks through the names (nameNonAscii).
    std::vector<int> nameSlots;
    bool nameTwins = false;
    bool nameNonAscii = false;
    void buildNameIndex();
    int scanFieldNames(const QString &name) const;

    // The rows, in blocks, so that growing never copies what was read; rows keep their
    // slots, and once one is deleted rowIndex maps row numbers to slots.
    int rowsPerBlock = 1;
    int slotCount = 0;
    std::vector<std::unique_ptr<RsCell[]>> blocks;
    std::vector<int> rowIndex;
    bool identity = true;
    // The bytes of texts and blobs, in blocks as well; a place is block << 40 | offset.
    std::vector<std::unique_ptr<char[]>> heapBlocks;
    std::vector<qsizetype> heapSizes;
    qsizetype heapUsed = 0;
    qsizetype heapCap = 0;
    QVector<QVariant> others;  // the values of Other cells
    // Making a local QDateTime asks the C library for the zone, which costs far more than
    // reading the row: a Date cell's QDateTime is made when its value is first asked for
    // and kept for the cells of the same time; whether a day keeps one offset from the
    // zone is asked once per day.
    mutable QHash<qint64, QVariant> dateValues;
    mutable PlainDays plainDays;
    bool plainDay(qint64 julianDay) const { return plainDays(julianDay); }

    Private() = default;
    ~Private() { clearRows(); }
    Private(const Private &) = delete;
    Private &operator=(const Private &) = delete;

    void startRows(int columns);
    RsCell *appendRow();  // a new last row, its cells not set
    void removeRow(int r);
    void dropLastRow();
    void clearRows();
    RsCell *row(int r)
    {
        const int s = identity ? r : rowIndex[size_t(r)];
        return blocks[size_t(s / rowsPerBlock)].get() + qsizetype(s % rowsPerBlock) * cols;
    }
    const RsCell *row(int r) const { return const_cast<Private *>(this)->row(r); }
    const char *heapAt(qint64 place) const
    {
        return heapBlocks[size_t(place >> 40)].get() + (place & ((qint64(1) << 40) - 1));
    }

    QVariant value(int r, int c) const { return decode(row(r)[c]); }
    void setValue(int r, int c, const QVariant &v) { row(r)[c] = encode(v, false); }
    QVariant decode(const RsCell &cell) const;
    // Texts and blobs go to the heap when packed (rows being read), else to the side.
    RsCell encode(const QVariant &v, bool packed);
    RsCell heapCell(RsCell::Tag tag, const void *data, qsizetype bytes, qint32 len);
};

namespace DbAdoText
{
// "yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd", with "T" or fractions, "HH:mm:ss"; invalid otherwise.
QDateTime ParseDateTime(const char *text, int len);
bool ParseDateParts(const char *text, int len, QDate *date, QTime *time);
// The same text as a Date cell's key (Recordset::RawValue::DateKey); false where
// ParseDateParts is.
bool ParseDateKey(const char *text, int len, qint64 *key);
QDateTime ParseDateTime(const QString &text);
// A value as it is bound to a statement: dates as "yyyy-MM-dd HH:mm:ss" text.
QVariant BindValue(const QVariant &v, bool server);
// The statements of a text, split at the semicolons outside quotes, comments and
// dollar-quoted bodies; blank pieces are left out.
QStringList SplitStatements(const QString &sql);
// The source table of a single-table "Select ... From Table [Where/Order ...]"; empty
// when the text reads several tables, groups, joins or unions.
QString SourceTableOf(const QString &sql);
}

namespace DbAdoRangeText
{
// Where the statement (an insert with named columns or an update) writes its parameter number
// param (1 for the first) as a plain value: "表【t】，字段【c】"; empty when it is not read so.
QString ParamField(const QString &sql, int param);
}  // namespace DbAdoRangeText
