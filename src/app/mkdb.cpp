// Builds the installation databases (Data/*.sys and the other files databases.txt lists)
// from the SQL sources in resources/db, each with its password.
#include "DbAdo.h"
#include "DbSchema.h"
#include "SchemaUpgrade.h"

#include <QCoreApplication>
#include <QDir>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>

namespace
{
int printShipped(const QString &dbDir, const QString &fileName)
{
    QString error;
    const DbSchema::DatabaseDef def = DbSchema::FindDatabase(dbDir, fileName, &error);
    QTemporaryDir tmp;
    const QString path = tmp.filePath(QStringLiteral("shipped.sys"));
    DbAdo db;
    db.SetDbKind(DbAdo::KindLocal);
    db.SetDataSource(path);
    if (def.fileName.isEmpty() || !DbAdo::CreateLocalFile(path, &error) || !db.OpenConnection()) {
        std::fprintf(stderr, "spadesk-mkdb: %s %s\n", qPrintable(error), qPrintable(db.LastError()));
        return 1;
    }
    QSqlQuery(db.Database()).exec(QStringLiteral("PRAGMA synchronous = OFF"));
    if (!DbSchema::Apply(db, dbDir, def, &error)) {
        std::fprintf(stderr, "spadesk-mkdb: %s\n", qPrintable(error));
        return 1;
    }
    for (const SchemaUpgrade::ShippedRow &r : SchemaUpgrade::RowsOf(db)) {
        QString key = r.key;
        key.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
            .replace(QLatin1Char('\t'), QStringLiteral("\\t"));
        key.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
        std::printf("%s\t%s\t%s\n", qPrintable(r.table), key.toUtf8().constData(), qPrintable(r.hash));
    }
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
