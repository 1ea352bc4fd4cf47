// Builds the installation databases (Data/*.sys and the other files databases.txt lists)
// from the SQL sources in resources/db, each with its password.
#include "DbAdo.h"
#include "DbSchema.h"
#include "SchemaUpgrade.h"
#include "mdlDbConn.h"
#include "mdlDbSys.h"

#include <QCoreApplication>
#include <QDir>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>

namespace
{
// A text of a line of the lists below: tab, newline and backslash written \t, \n, \\.
QString escaped(QString text)
{
    text.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('\t'), QStringLiteral("\\t"));
    return text.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
}

// Builds one database of the sources into dir; false (said on stderr) when it does not build.
// Where built holds the file's name, it was built into dir already and is opened again.
bool buildInto(DbAdo &db, const QString &dbDir, const QString &fileName, const QString &dir,
               const QStringList &built = {})
{
    if (built.contains(fileName)) {
        db.SetDbKind(DbAdo::KindLocal);
        db.SetDataSource(dir + QLatin1Char('/') + fileName);
        if (db.OpenConnection())
            return true;
    }
    QString error;
    const DbSchema::DatabaseDef def = DbSchema::FindDatabase(dbDir, fileName, &error);
    const QString path = dir + QLatin1Char('/') + fileName;
    db.SetDbKind(DbAdo::KindLocal);
    db.SetDataSource(path);
    bool ok = !def.fileName.isEmpty() && DbAdo::CreateLocalFile(path, &error) && db.OpenConnection();
    if (ok)
        QSqlQuery(db.Database()).exec(QStringLiteral("PRAGMA synchronous = OFF"));
    if (!ok || !DbSchema::Apply(db, dbDir, def, &error)) {
        std::fprintf(stderr, "spadesk-mkdb: %s: %s %s\n", qPrintable(fileName), qPrintable(error),
                     qPrintable(db.LastError()));
        return false;
    }
    return true;
}

int printShipped(const QString &dbDir, const QString &fileName)
{
    QTemporaryDir tmp;
    DbAdo db;
    if (!buildInto(db, dbDir, fileName, tmp.path()))
        return 1;
    for (const SchemaUpgrade::ShippedRow &r : SchemaUpgrade::RowsOf(db))
        std::printf("%s\t%s\t%s\n", qPrintable(r.table), escaped(r.key).toUtf8().constData(), qPrintable(r.hash));
    return 0;
}

void printRows(FILE *out, DbAdo &db, const char *dbKey, const QStringList &tables = {})
{
    for (const SchemaUpgrade::ShippedRow &r : SchemaUpgrade::RowsOf(db)) {
        if (!tables.isEmpty() && !tables.contains(r.table))
            continue;
        QStringList line{QString::fromLatin1(dbKey), r.table, escaped(r.key), r.hash};
        for (const QString &f : r.fields)
            line << escaped(f);
        std::fprintf(out, "%s\n", line.join(QLatin1Char('\t')).toUtf8().constData());
    }
}

// --tables: the tables and columns of every database the sources build, for the history of
// what each release's databases had (scripts/shipped-tables): "key<TAB>table<TAB>columns"
// (lower case, the columns separated by spaces), and "key<TAB>=<TAB>hash", the sources' hash a
// set built or upgraded by them records. The tables of the loader's own records are left out:
// a set of a release before them had none, whatever its sources were.
// The databases are built into dir; built receives the names of those that built.
int printTables(FILE *out, const QString &dbDir, const QString &dir, QStringList *built)
{
    const QStringList records = SchemaUpgrade::RecordTableNames();
    QString error;
    const QList<DbSchema::DatabaseDef> defs = DbSchema::ReadManifest(dbDir, &error);
    if (defs.isEmpty()) {
        std::fprintf(stderr, "spadesk-mkdb: %s\n", qPrintable(error));
        return 1;
    }
    for (const DbSchema::DatabaseDef &def : defs) {
        DbAdo db;
        if (!buildInto(db, dbDir, def.fileName, dir))
            return 1;
        built->append(def.fileName);
        const QByteArray key = def.Key().toLower().toUtf8();
        std::fprintf(out, "%s\t=\t%s\n", key.constData(), qPrintable(DbSchema::SourceHash(dbDir, def)));
        QSqlQuery q(db.Database());
        q.exec(QStringLiteral("SELECT lower(name) FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
                              "AND lower(name) <> 'dbado_pwd' ORDER BY 1"));
        while (q.next()) {
            const QString table = q.value(0).toString();
            if (records.contains(table))
                continue;
            QStringList columns;
            QSqlQuery info(db.Database());
            info.exec(QStringLiteral("PRAGMA table_info(\"%1\")").arg(table));
            while (info.next())
                columns << info.value(1).toString().toLower();
            std::fprintf(out, "%s\t%s\t%s\n", key.constData(), qPrintable(table),
                         qPrintable(columns.join(QLatin1Char(' '))));
        }
    }
    return 0;
}

// --release-rows: every row the account-set template and the configuration ship, with values:
// "db<TAB>table<TAB>key<TAB>hash<TAB>column=value..." (see scripts/shipped-history); then, as
// db "zqcfg+", the layout rows of the configuration as a first start lays them out (the
// definitions file imported over them).
// The databases are built into dir, or opened there where built names them.
int printReleaseRows(FILE *out, const QString &dbDir, const QString &dir, const QStringList &built = {})
{
    DbAdo tmpl;
    if (!buildInto(tmpl, dbDir, QStringLiteral("tmpzq.sys"), dir, built))
        return 1;
    printRows(out, tmpl, "tmpzq");
    auto cfg = std::make_shared<DbAdo>();
    if (!buildInto(*cfg, dbDir, QStringLiteral("zqcfg.sys"), dir, built))
        return 1;
    printRows(out, *cfg, "zqcfg");
    DbAdo defs;
    if (!buildInto(defs, dbDir, QStringLiteral("zqDefine.sys"), dir, built))
        return 0;
    gDbSys = cfg;
    ImportDefinitions(defs);
    printRows(out, *cfg, "zqcfg+",
              {QStringLiteral("gridlist"), QStringLiteral("griddisp"), QStringLiteral("orderlist"),
               QStringLiteral("orderfield"), QStringLiteral("dbtbllist"), QStringLiteral("dbtblfield")});
    gDbSys.reset();
    return 0;
}

// --release-rows-tables: what --tables and --release-rows print, into two files, from one build
// of the databases (the release history's check builds every release's sources both ways).
// Exits with 1 where the rows could not be written, 2 where the tables could not, 3 where
// neither; a file that could not be written is left empty.
int printRowsAndTables(const QString &dbDir, const char *rowsPath, const char *tablesPath)
{
    QTemporaryDir tmp;
    QStringList built;
    int status = 0;
    FILE *tables = std::fopen(tablesPath, "w");
    if (!tables || printTables(tables, dbDir, tmp.path(), &built) != 0)
        status |= 2;
    if (tables && std::fclose(tables) != 0)
        status |= 2;
    FILE *rows = std::fopen(rowsPath, "w");
    if (!rows || printReleaseRows(rows, dbDir, tmp.path(), built) != 0)
        status |= 1;
    if (rows && std::fclose(rows) != 0)
        status |= 1;
    return status;
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // --shipped <resources/db> <file name>: the key and hash of every row the database ships,
    // one "table<TAB>key<TAB>hash" line each (for the list of rows earlier versions shipped).
    if (argc == 4 && qstrcmp(argv[1], "--shipped") == 0)
        return printShipped(QDir(QString::fromLocal8Bit(argv[2])).absolutePath(),
                            QString::fromLocal8Bit(argv[3]));
    if (argc == 3 && qstrcmp(argv[1], "--tables") == 0) {
        QTemporaryDir tmp;
        QStringList built;
        return printTables(stdout, QDir(QString::fromLocal8Bit(argv[2])).absolutePath(), tmp.path(), &built);
    }
    if (argc == 3 && qstrcmp(argv[1], "--release-rows") == 0) {
        QTemporaryDir tmp;
        return printReleaseRows(stdout, QDir(QString::fromLocal8Bit(argv[2])).absolutePath(), tmp.path());
    }
    if (argc == 5 && qstrcmp(argv[1], "--release-rows-tables") == 0)
        return printRowsAndTables(QDir(QString::fromLocal8Bit(argv[2])).absolutePath(), argv[3], argv[4]);
    if (argc < 3) {
        std::fprintf(stderr, "usage: spadesk-mkdb <resources/db> <Data folder>\n");
        return 2;
    }
    const QString dbDir = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    const QString dataFolder = QDir(QString::fromLocal8Bit(argv[2])).absolutePath();
    QString error;
    if (!DbSchema::BuildAll(dbDir, dataFolder, &error)) {
        std::fprintf(stderr, "spadesk-mkdb: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
