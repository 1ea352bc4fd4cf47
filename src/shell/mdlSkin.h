#pragma once
// Skins: Qt styles and style sheets put on a window by the stored skin settings.
//
// A skin file is an INI file "*.skin" in the "Skin" folder of the program folder (skin
// type 0). Each of its sections is one colour scheme with the keys "Color" (colour name),
// "FontSize" (font-size name), "Style" (a Qt style name, optional) and "StyleSheet" (a
// style-sheet file beside the skin file, optional). Skin type 1 lists the Qt styles of the
// installation instead, each a skin with the one scheme "Blue" / "NormalSize". Any other
// type means no skin.

#include <QList>
#include <QString>

class QWidget;

struct SkinScheme
{
    QString color;
    QString fontSize;
    QString section;
};

struct SkinFile
{
    QString path;  // the skin file, or "style:<name>" for a Qt style
    QList<SkinScheme> schemes;
};

// The skin files of a folder ("*.skin", by name).
QList<SkinFile> EnumerateSkinDirectory(const QString &folder);
// The installation's Qt styles as skins.
QList<SkinFile> EnumerateStyleSkins();
// The skin list found by the last ApplyFormSkin.
const QList<SkinFile> &SkinList();

// Loads one scheme of a skin file onto the window; two empty texts remove the skin.
void LoadSkin(QWidget *frm, const QString &path, const QString &section);
// Puts the stored skin (SkinType, SkinFile, SkinColor, SkinFontSize) on the window. A skin
// type other than 0 and 1 becomes 2; a position outside the list or no matching scheme
// leaves the window without a skin.
void ApplyFormSkin(QWidget *frm);
