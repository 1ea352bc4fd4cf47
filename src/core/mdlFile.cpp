#include "mdlFile.h"

#include "AppInfo.h"
#include "Clock.h"
#include "Err.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QObject>

QString ErrLogPath()
{
    return AppInfo::ProgramFolder() + QStringLiteral("/Log/ErrorOper.log");
}

QString ErrLogEntry(const QString &owner, const QString &procName, const QString &param,
                    const QString &errDesc)
{
    const QDateTime now = Clock::Now();
    QString s = AppInfo::Title() + QStringLiteral(".Ver:") + QString::number(AppInfo::VersionMajor())
        + QLatin1Char('.') + QString::number(AppInfo::VersionMinor()) + QLatin1Char('.')
        + QString::number(AppInfo::VersionRevision()) + QLatin1Char(' ')
        + now.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ')
        + now.toString(QStringLiteral("HH:mm:ss")) + QLatin1Char(' ');
    s += owner + QLatin1Char('.') + procName + QLatin1Char('(') + param + QLatin1Char(')');
    s += QStringLiteral(" Err(") + QString::number(Err::Number()) + QStringLiteral("):");
    if (!errDesc.isEmpty())
        s += errDesc;
    else
        s += QStringLiteral(" : ") + Err::Description();
    return s;
}

void WriteErrLog(const QString &owner, const QString &procName, const QString &param,
                 const QString &errDesc)
{
    try {
        const QString entry = ErrLogEntry(owner, procName, param, errDesc);
        const QString path = ErrLogPath();
        Err::Clear();
        // The folder is made at start-up; without it the entry is lost (QFile would not
        // create the folder either, but say so plainly).
        if (!QFileInfo(QFileInfo(path).absolutePath()).isDir())
            return;
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
            return;
        const QByteArray line = (QLatin1Char('"') + entry + QStringLiteral("\"\r\n")).toUtf8();
        f.write(line);
        f.close();
    } catch (...) {
        Err::Clear();
    }
}

void WriteErrLog(const QObject *owner, const QString &procName, const QString &param,
                 const QString &errDesc)
{
    const QString name = owner ? QString::fromLatin1(owner->metaObject()->className()) : QString();
    WriteErrLog(name, procName, param, errDesc);
}
