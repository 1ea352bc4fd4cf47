#include "QtLanguage.h"
#include "Wiring.h"
#include "mdlMain.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // Without TZ the C library reads the zone file again for every local-time conversion,
    // which makes reading dates from the database many times slower.
    if (qEnvironmentVariableIsEmpty("TZ"))
        qputenv("TZ", ":/etc/localtime");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("spadesk"));
    LoadQtTranslations();
    WireApplication();
    return Main(app);
}
