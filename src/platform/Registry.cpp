#include "Registry.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <memory>

namespace
{
QString g_path;
std::unique_ptr<QSettings> g_settings;

QSettings &store()
{
    if (!g_settings) {
        const QString path = Registry::FilePath();
        QDir().mkpath(QFileInfo(path).absolutePath());
        g_settings = std::make_unique<QSettings>(path, QSettings::IniFormat);
        // What the last turn of the event loop left unwritten goes to the file as the
        // application ends, while the settings' own caches still stand.
        static bool released = false;
        if (!released && QCoreApplication::instance()) {
            released = true;
            qAddPostRoutine([] { g_settings.reset(); });
        }
    }
    return *g_settings;
}

// Registry paths use "\"; the store uses "/" and lower case so that lookups ignore case.
QString norm(const QString &keyPath)
{
    QString k = keyPath.toLower();
    k.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (k.endsWith(QLatin1Char('/')))
        k.chop(1);
    return k;
}

QString full(const QString &keyPath, const QString &name)
{
    return norm(keyPath) + QLatin1Char('/') + name.toLower();
}
}

QString Registry::FilePath()
{
    if (g_path.isEmpty()) {
        const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
        return base + QStringLiteral("/spadesk/registry.ini");
    }
    return g_path;
}

void Registry::SetFilePath(const QString &path)
{
    g_settings.reset();
    g_path = path;
}

QString Registry::Read(const QString &keyPath, const QString &name, const QString &defaultValue)
{
    return store().value(full(keyPath, name), defaultValue).toString();
}

bool Registry::Exists(const QString &keyPath, const QString &name)
{
    return store().contains(full(keyPath, name));
}

// A change reaches the file when the event loop next turns (the settings object posts itself
// that request), or when the store is released: closing one window writes its position and
// column settings value by value, and writing the whole file once per value made closing a
// window cost as much again as opening it.
void Registry::Write(const QString &keyPath, const QString &name, const QString &value)
{
    store().setValue(full(keyPath, name), value);
}

void Registry::DeleteValue(const QString &keyPath, const QString &name)
{
    store().remove(full(keyPath, name));
}

void Registry::DeleteKey(const QString &keyPath)
{
    store().remove(norm(keyPath));
}

QStringList Registry::SubKeys(const QString &keyPath)
{
    QSettings &s = store();
    s.beginGroup(norm(keyPath));
    const QStringList r = s.childGroups();
    s.endGroup();
    return r;
}

QStringList Registry::ValueNames(const QString &keyPath)
{
    QSettings &s = store();
    s.beginGroup(norm(keyPath));
    const QStringList r = s.childKeys();
    s.endGroup();
    return r;
}
