// Builds the installation databases (Data/*.sys and the other files databases.txt lists)
// from the SQL sources in resources/db, each with its password.
#include "DbSchema.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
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
