/*
 * Sets process defaults before QApplication exists, then loads translations and fills the hooks
 * before Main takes over.
 */
#include "ProcessDefaults.h"
#include "QtLanguage.h"
#include "Wiring.h"
#include "mdlMain.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    SetProcessDefaults();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("spadesk"));
    LoadQtTranslations();
    WireApplication();
    return Main(app);
}
