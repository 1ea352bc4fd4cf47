#include "AppInfo.h"

#include <QApplication>
#include <QLabel>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("spadesk"));
    AppInfo::SetTitle(QStringLiteral("spadesk"));
    QLabel placeholder(QStringLiteral("spadesk"));
    placeholder.resize(400, 200);
    placeholder.show();
    return app.exec();
}
