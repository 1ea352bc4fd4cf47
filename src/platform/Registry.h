#pragma once
// The per-user registry stand-in: one settings file under the user's configuration folder,
// keyed by registry paths such as "SOFTWARE\Tarvel\spadesk\Postion\frmMain". Key paths and
// value names compare without regard to letter case, as the registry's do.

#include <QString>
#include <QStringList>

namespace Registry
{
QString Read(const QString &keyPath, const QString &name, const QString &defaultValue = QString());
bool Exists(const QString &keyPath, const QString &name);
void Write(const QString &keyPath, const QString &name, const QString &value);
void DeleteValue(const QString &keyPath, const QString &name);
// Deletes the key with all its values and subkeys.
void DeleteKey(const QString &keyPath);
QStringList SubKeys(const QString &keyPath);
QStringList ValueNames(const QString &keyPath);

// The backing file; tests point it into a temporary folder.
QString FilePath();
void SetFilePath(const QString &path);
}
