#include "mdlSkin.h"

#include "AppInfo.h"
#include "RunValues.h"
#include "mdlFile.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStyleFactory>
#include <QWidget>

namespace
{
QList<SkinFile> &skinList()
{
    static QList<SkinFile> list;
    return list;
}

const QString kStylePrefix = QStringLiteral("style:");
}  // namespace

QList<SkinFile> EnumerateSkinDirectory(const QString &folder)
{
    QList<SkinFile> out;
    const QStringList files = QDir(folder).entryList({QStringLiteral("*.skin")}, QDir::Files, QDir::Name);
    for (const QString &f : files) {
        SkinFile skin;
        skin.path = QDir(folder).filePath(f);
        QSettings ini(skin.path, QSettings::IniFormat);
        for (const QString &group : ini.childGroups()) {
            ini.beginGroup(group);
            skin.schemes << SkinScheme{ini.value(QStringLiteral("Color")).toString(),
                                       ini.value(QStringLiteral("FontSize")).toString(), group};
            ini.endGroup();
        }
        out << skin;
    }
    return out;
}

QList<SkinFile> EnumerateStyleSkins()
{
    QList<SkinFile> out;
    for (const QString &key : QStyleFactory::keys())
        out << SkinFile{kStylePrefix + key, {SkinScheme{QStringLiteral("Blue"), QStringLiteral("NormalSize"), key}}};
    return out;
}

const QList<SkinFile> &SkinList() { return skinList(); }

void LoadSkin(QWidget *frm, const QString &path, const QString &section)
{
    if (path.isEmpty() && section.isEmpty()) {
        if (frm)
            frm->setStyleSheet(QString());
        return;
    }
    QString style;
    QString sheet;
    if (path.startsWith(kStylePrefix)) {
        style = path.mid(kStylePrefix.size());
    } else {
        QSettings ini(path, QSettings::IniFormat);
        ini.beginGroup(section);
        style = ini.value(QStringLiteral("Style")).toString();
        const QString sheetFile = ini.value(QStringLiteral("StyleSheet")).toString();
        ini.endGroup();
        if (!sheetFile.isEmpty()) {
            QFile f(QFileInfo(path).dir().filePath(sheetFile));
            if (f.open(QIODevice::ReadOnly))
                sheet = QString::fromUtf8(f.readAll());
        }
    }
    if (!style.isEmpty() && QStyleFactory::keys().contains(style, Qt::CaseInsensitive))
        QApplication::setStyle(style);
    if (frm)
        frm->setStyleSheet(sheet);
}

void ApplyFormSkin(QWidget *frm)
{
    RunValues &s = gRun();
    if (s.SkinType == 0)
        skinList() = EnumerateSkinDirectory(JoinPath(AppInfo::ProgramFolder(), QStringLiteral("Skin")));
    else if (s.SkinType == 1)
        skinList() = EnumerateStyleSkins();
    else {
        s.SkinType = 2;
        LoadSkin(frm, QString(), QString());
        return;
    }
    bool loaded = false;
    if (s.SkinFile >= 0 && s.SkinFile < skinList().size()) {
        const SkinFile &skin = skinList().at(s.SkinFile);
        for (const SkinScheme &scheme : skin.schemes) {
            if (scheme.color == s.SkinColor && scheme.fontSize == s.SkinFontSize) {
                LoadSkin(frm, skin.path, scheme.section);
                loaded = true;
            }
        }
    }
    if (!loaded)
        LoadSkin(frm, QString(), QString());
}
