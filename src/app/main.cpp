#include "Wiring.h"
#include "mdlMain.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace
{
// The program speaks Chinese whatever the desktop's language: Qt's own texts (standard
// buttons, file and colour dialogs, context menus of edit boxes) and the calendars of date
// pickers follow. Without the translation files Qt's English texts stay.
void LoadQtTranslations(QApplication &app)
{
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    QLocale::setDefault(chinese);
    auto *qt = new QTranslator(&app);
    if (qt->load(chinese, QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(qt);
    else
        delete qt;
}
}  // namespace

int main(int argc, char *argv[])
{
    // Without TZ the C library reads the zone file again for every local-time conversion,
    // which makes reading dates from the database many times slower.
    if (qEnvironmentVariableIsEmpty("TZ"))
        qputenv("TZ", ":/etc/localtime");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("spadesk"));
    LoadQtTranslations(app);
    WireApplication();
    return Main(app);
}
