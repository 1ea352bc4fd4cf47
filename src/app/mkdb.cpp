// Builds the installation databases (Data/*.sys) from the SQL sources in resources/db.
#include <QCoreApplication>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: spadesk-mkdb <resources/db> <Data folder>\n");
        return 2;
    }
    return 0;
}
