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
bool buildInto(DbAdo &db, const QString &dbDir, const QString &fileName, const QString &dir)
{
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

void printRows(DbAdo &db, const char *dbKey, const QStringList &tables = {})
{
    for (const SchemaUpgrade::ShippedRow &r : SchemaUpgrade::RowsOf(db)) {
        if (!tables.isEmpty() && !tables.contains(r.table))
            continue;
        QStringList line{QString::fromLatin1(dbKey), r.table, escaped(r.key), r.hash};
        for (const QString &f : r.fields)
            line << escaped(f);
        std::printf("%s\n", line.join(QLatin1Char('\t')).toUtf8().constData());
    }
}

// --tables: the tables and columns of every database the sources build, for the history of
// what each release's databases had (scripts/shipped-tables): "key<TAB>table<TAB>columns"
// (lower case, the columns separated by spaces), and "key<TAB>=<TAB>hash", the sources' hash a
// set built or upgraded by them records. The tables of the loader's own records are left out:
// a set of a release before them had none, whatever its sources were.
int printTables(const QString &dbDir)
{
    const QStringList records = SchemaUpgrade::RecordTableNames();
    QString error;
    const QList<DbSchema::DatabaseDef> defs = DbSchema::ReadManifest(dbDir, &error);
    if (defs.isEmpty()) {
        std::fprintf(stderr, "spadesk-mkdb: %s\n", qPrintable(error));
        return 1;
    }
    QTemporaryDir tmp;
    for (const DbSchema::DatabaseDef &def : defs) {
        DbAdo db;
        if (!buildInto(db, dbDir, def.fileName, tmp.path()))
            return 1;
        const QByteArray key = def.Key().toLower().toUtf8();
        std::printf("%s\t=\t%s\n", key.constData(), qPrintable(DbSchema::SourceHash(dbDir, def)));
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
            std::printf("%s\t%s\t%s\n", key.constData(), qPrintable(table), qPrintable(columns.join(QLatin1Char(' '))));
        }
    }
    return 0;
}

// --release-rows: every row the account-set template and the configuration ship, with values:
// "db<TAB>table<TAB>key<TAB>hash<TAB>column=value..." (see scripts/shipped-history); then, as
// db "zqcfg+", the layout rows of the configuration as a first start lays them out (the
// definitions file imported over them).
int printReleaseRows(const QString &dbDir)
{
    QTemporaryDir tmp;
    DbAdo tmpl;
    if (!buildInto(tmpl, dbDir, QStringLiteral("tmpzq.sys"), tmp.path()))
        return 1;
    printRows(tmpl, "tmpzq");
    auto cfg = std::make_shared<DbAdo>();
    if (!buildInto(*cfg, dbDir, QStringLiteral("zqcfg.sys"), tmp.path()))
        return 1;
    printRows(*cfg, "zqcfg");
    DbAdo defs;
    if (!buildInto(defs, dbDir, QStringLiteral("zqDefine.sys"), tmp.path()))
        return 0;
    gDbSys = cfg;
    ImportDefinitions(defs);
    printRows(*cfg, "zqcfg+",
              {QStringLiteral("gridlist"), QStringLiteral("griddisp"), QStringLiteral("orderlist"),
               QStringLiteral("orderfield"), QStringLiteral("dbtbllist"), QStringLiteral("dbtblfield")});
    gDbSys.reset();
    return 0;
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
    if (argc == 3 && qstrcmp(argv[1], "--tables") == 0)
        return printTables(QDir(QString::fromLocal8Bit(argv[2])).absolutePath());
    if (argc == 3 && qstrcmp(argv[1], "--release-rows") == 0)
        return printReleaseRows(QDir(QString::fromLocal8Bit(argv[2])).absolutePath());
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
