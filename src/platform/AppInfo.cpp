/*
 * Keeps the program's title and folder in function-local statics, built on first use, so that they
 * can be read even while other static objects are being set up.
 */
#include "AppInfo.h"

#include <QCoreApplication>
#include <QDir>

namespace
{
QString &title()
{
    static QString t = QStringLiteral("spadesk");
    return t;
}
QString &folder()
{
    static QString f;
    return f;
}
}

QString AppInfo::Title() { return title(); }
void AppInfo::SetTitle(const QString &t) { title() = t; }
QString AppInfo::ProgramFileName() { return QStringLiteral("spadesk"); }

QString AppInfo::ProgramFolder()
{
    // With no folder set and no application object yet, the answer is an empty string.
    if (folder().isEmpty() && QCoreApplication::instance())
        return QDir::cleanPath(QCoreApplication::applicationDirPath());
    return folder();
}

void AppInfo::SetProgramFolder(const QString &f) { folder() = QDir::cleanPath(f); }
int AppInfo::VersionMajor() { return 6; }
int AppInfo::VersionMinor() { return 0; }
int AppInfo::VersionRevision() { return 0; }
