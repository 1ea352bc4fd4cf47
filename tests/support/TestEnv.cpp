#include "TestEnv.h"

#include "AppInfo.h"
#include "Clock.h"
#include "Launcher.h"
#include "Registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>

void TestEnv::CopyTree(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    const QDir src(from);
    for (const QFileInfo &fi : src.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (fi.isDir())
            CopyTree(fi.absoluteFilePath(), to + QLatin1Char('/') + fi.fileName());
        else
            QFile::copy(fi.absoluteFilePath(), to + QLatin1Char('/') + fi.fileName());
    }
}

TestEnv::TestEnv()
{
    QDir().mkpath(ProgramFolder());
    const QString shipped = qEnvironmentVariable("SPADESK_DATA_DIR");
    if (!shipped.isEmpty() && QFileInfo(shipped).isDir())
        CopyTree(shipped, DataFolder());
    else
        QDir().mkpath(DataFolder());
    AppInfo::SetProgramFolder(ProgramFolder());
    Registry::SetFilePath(Path(QStringLiteral("registry.ini")));
    Launcher::SetRecording(true);
    Launcher::ClearRecorded();
    Clock::UseSystem();
    // A message box while a transaction is open keeps the database locked until answered.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("^message shown while a database transaction is open")));
}

TestEnv::~TestEnv()
{
    Registry::SetFilePath(QString());
    Clock::UseSystem();
}

QString TestEnv::Root() const { return m_dir.path(); }
QString TestEnv::ProgramFolder() const { return Path(QStringLiteral("bin")); }
QString TestEnv::DataFolder() const { return Path(QStringLiteral("Data")); }
QString TestEnv::Path(const QString &relative) const { return m_dir.path() + QLatin1Char('/') + relative; }
