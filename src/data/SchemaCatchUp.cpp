#include "SchemaCatchUp.h"

#include "DbAdo.h"
#include "DbSchema.h"
#include "SqlDialect.h"
#include "mdlDbConn.h"
#include "mdlFile.h"

#include <QFile>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

namespace
{
const char kOwner[] = "mdlSystem";

QRegularExpression pattern(const char *re)
{
    return QRegularExpression(QString::fromLatin1(re), QRegularExpression::CaseInsensitiveOption |
                                                           QRegularExpression::DotMatchesEverythingOption);
}

bool hasColumn(DbAdo &db, const QString &table, const QString &column)
{
    const QStringList columns = db.TableColumns(table);
    for (const QString &c : columns)
        if (c.compare(column, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// The key column of a table's rows: ID, or the grid type of a grid layout row.
QString keyColumnOf(const QString &table)
{
    return table.compare(QStringLiteral("GridList"), Qt::CaseInsensitive) == 0 ? QStringLiteral("GridType")
                                                                               : QStringLiteral("ID");
}

bool hasRow(DbAdo &db, const QString &table, const QString &keyColumn, qint64 id)
{
    const QString name = SqlCheckedName(table);
    const QString key = SqlCheckedName(keyColumn);
    if (name.isEmpty() || key.isEmpty())
        return true; // not a plain name: leave it alone
    const RecordsetPtr rs = db.OpenRecordsetParams(
        QStringLiteral("Select ") + key + QStringLiteral(" From ") + name + QStringLiteral(" Where ") + key
            + QStringLiteral(" = ?"),
        {id});
    return !rs || !rs->Eof();
}

const QRegularExpression &createViewPattern()
{
    static const QRegularExpression re = pattern("^\\s*CREATE\\s+(?:OR\\s+REPLACE\\s+)?VIEW\\s+(\\w+)");
    return re;
}

// The column names a view's select list gives with AS ("SELECT M.*, C.Name AS CardName FROM
// …" gives CardName).
QStringList namedViewColumns(const QString &statement)
{
    static const QRegularExpression selectList = pattern("\\bAS\\s+SELECT\\s+(.*?)\\s+FROM\\b");
    static const QRegularExpression alias = pattern("\\bAS\\s+(\\w+)");
    QStringList names;
    const QRegularExpressionMatch list = selectList.match(statement);
    if (!list.hasMatch())
        return names;
    for (auto it = alias.globalMatch(list.captured(1)); it.hasNext();)
        names << it.next().captured(1);
    return names;
}

// True when the statement's effect is already in the database (or it is of a kind that is
// not caught up). A view made by an older version that lacks a column the statement names is
// not there: *replaceView is set and it is made again.
bool alreadyThere(DbAdo &db, const QString &statement, bool *replaceView)
{
    *replaceView = false;
    static const QRegularExpression createTable = pattern("^\\s*CREATE\\s+TABLE\\s+(\\w+)");
    static const QRegularExpression addColumn =
        pattern("^\\s*ALTER\\s+TABLE\\s+(\\w+)\\s+ADD\\s+(?:COLUMN\\s+)?(\\w+)");
    const QRegularExpression &createView = createViewPattern();
    static const QRegularExpression insertRow =
        pattern("^\\s*INSERT\\s+INTO\\s+(\\w+)\\s*\\(\\s*(\\w+)\\s*,[^)]*\\)\\s*VALUES\\s*\\(\\s*(-?\\d+)\\s*,");
    QRegularExpressionMatch m = createTable.match(statement);
    if (m.hasMatch())
        return db.TableExists(m.captured(1));
    m = addColumn.match(statement);
    if (m.hasMatch())
        return !db.TableExists(m.captured(1)) || hasColumn(db, m.captured(1), m.captured(2));
    m = createView.match(statement);
    if (m.hasMatch()) {
        if (!db.ViewExists(m.captured(1)))
            return false;
        for (const QString &column : namedViewColumns(statement))
            if (!hasColumn(db, m.captured(1), column)) {
                *replaceView = true;
                return false;
            }
        return true;
    }
    m = insertRow.match(statement);
    if (m.hasMatch() && m.captured(2).compare(keyColumnOf(m.captured(1)), Qt::CaseInsensitive) == 0)
        return !db.TableExists(m.captured(1)) || hasRow(db, m.captured(1), m.captured(2), m.captured(3).toLongLong());
    return true;
}

// Runs the statement in the engine's form; what it maps to goes in together or not at all.
// dropFirst names a view that the statement makes again.
bool apply(DbAdo &db, const QString &statement, const QString &dropFirst, QString *error)
{
    const SqlDialect::Engine engine =
        db.DbKind() == DbAdo::KindServer ? SqlDialect::Postgres : SqlDialect::Sqlite;
    QStringList mapped = DbSchema::MapStatement(statement, engine, error);
    if (mapped.isEmpty())
        return false;
    if (!dropFirst.isEmpty())
        mapped.prepend(QStringLiteral("DROP VIEW ") + dropFirst);
    if (!db.BeginTrans()) {
        *error = db.LastError();
        return false;
    }
    for (const QString &sql : mapped) {
        // Already in the engine's form: the driver runs it as it is.
        QSqlQuery q(db.Database());
        if (!q.exec(sql)) {
            *error = q.lastError().text().trimmed();
            db.RollbackTrans();
            return false;
        }
    }
    if (!db.CommitTrans()) {
        *error = db.LastError();
        return false;
    }
    return true;
}
} // namespace

bool CatchUpSchemaText(DbAdo &db, const QString &text, QString *error)
{
    bool all = true;
    QString first;
    for (const QString &statement : DbSchema::SplitStatements(text)) {
        bool replaceView = false;
        if (alreadyThere(db, statement, &replaceView))
            continue;
        const QString dropFirst = replaceView ? createViewPattern().match(statement).captured(1) : QString();
        QString why;
        if (apply(db, statement, dropFirst, &why))
            continue;
        WriteErrLog(QString::fromLatin1(kOwner), QStringLiteral("CatchUpSchema"),
                    statement.simplified().left(200), QStringLiteral("数据库结构未能更新：") + why);
        if (all)
            first = why;
        all = false;
    }
    if (error)
        *error = first;
    return all;
}

bool CatchUpSchemaFile(DbAdo &db, const QString &path, QString *error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        const QString why = QStringLiteral("文件无法读取：") + path;
        WriteErrLog(QString::fromLatin1(kOwner), QStringLiteral("CatchUpSchema"), path, why);
        if (error)
            *error = why;
        return false;
    }
    return CatchUpSchemaText(db, QString::fromUtf8(f.readAll()), error);
}

QStringList AccountCatchUpFiles()
{
    return {QStringLiteral("account/schema/70_documents.sql"),
            QStringLiteral("account/rows/70_documents.sql"),
            QStringLiteral("account/schema/88_equipment.sql"),
            QStringLiteral("account/schema/88_wage.sql"),
            QStringLiteral("account/schema/90_order_mng.sql"),
            QStringLiteral("account/schema/91_hotel_void.sql"),
            QStringLiteral("account/rows/91_hotel_void.sql"),
            QStringLiteral("account/schema/97_equipment_marks.sql"),
            QStringLiteral("account/schema/98_void_reports.sql")};
}

namespace
{
// The statements of a source that add columns (the rest of it is left to new files).
QString columnStatements(const QString &text)
{
    static const QRegularExpression addColumn = pattern("^\\s*ALTER\\s+TABLE\\s+\\w+\\s+ADD\\s");
    QStringList kept;
    for (const QString &statement : DbSchema::SplitStatements(text))
        if (addColumn.match(statement).hasMatch())
            kept << statement + QLatin1Char(';');
    return kept.join(QLatin1Char('\n'));
}

// Applies the sources from the installation's db folder, each on its own; the first failure
// is the error.
bool catchUpFiles(DbAdo &db, const QList<SchemaCatchUpFile> &files, QString *error)
{
    const QString dir = GetDataFilePath(QStringLiteral("db"));
    bool all = true;
    QString first;
    for (const SchemaCatchUpFile &file : files) {
        const QString path = dir + QLatin1Char('/') + file.path;
        QString why;
        bool ok = false;
        if (file.columnsOnly) {
            QFile f(path);
            if (f.open(QIODevice::ReadOnly))
                ok = CatchUpSchemaText(db, columnStatements(QString::fromUtf8(f.readAll())), &why);
            else
                why = QStringLiteral("文件无法读取：") + path;
        } else {
            ok = CatchUpSchemaFile(db, path, &why);
        }
        if (ok)
            continue;
        if (all)
            first = why;
        all = false;
    }
    if (error)
        *error = first;
    return all;
}
} // namespace

bool CatchUpAccountSchema(DbAdo &db, QString *error)
{
    QList<SchemaCatchUpFile> files;
    for (const QString &file : AccountCatchUpFiles())
        files << SchemaCatchUpFile{file, false};
    return catchUpFiles(db, files, error);
}

QList<SchemaCatchUpFile> ConfigCatchUpFiles()
{
    return {{QStringLiteral("config/schema/85_report_window.sql"), false},
            {QStringLiteral("config/rows/80_report_stock.sql"), true},
            {QStringLiteral("config/rows/94_report_navigator.sql"), false},
            {QStringLiteral("config/rows/99_nav_pages.sql"), false}};
}

bool CatchUpConfigSchema(DbAdo &db, QString *error)
{
    return catchUpFiles(db, ConfigCatchUpFiles(), error);
}
