#pragma once
// Skins: Qt styles and style sheets put on a window by the stored skin settings.
//
// A skin file is an INI file "*.skin" in the "Skin" folder of the program folder. Each of
// its sections is one colour scheme with the keys "Color" (colour name), "FontSize"
// (font-size name), "Style" (a Qt style name, optional) and "StyleSheet" (a style-sheet
// file beside the skin file, optional).
//
// The program's own skins are the Qt styles of the installation, each with the built-in
// colour schemes ("标准", "天蓝", "银灰", "深色") and font sizes ("标准字体", "大字体",
// "小字体"). Skin type 0 lists the skin files followed by the program's own skins, type 1
// the program's own skins only; any other type means no skin.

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

// What a skin changes (bits): 1 the font size, 2 the style, 4 the colours.
inline constexpr int kSkinAll = 1 | 2 | 4;
// Loads one scheme of a skin file (or of a program's own skin) onto the window and the
// program, the parts that options leave out in the plain look; two empty texts remove the
// skin (the program's plain colours and font return). The skin control keeps it, with the
// options, as the skin on the program.
void LoadSkin(QWidget *frm, const QString &path, const QString &section, int options = kSkinAll);
// The skin control's options: which parts of the skin on the program apply (the bits above;
// all of them until an option is cleared). Setting them puts the skin on again at once, each
// part left out showing the plain look.
int SkinApplyOptions();
void SetSkinApplyOptions(int options);
// Back to the skin control of a fresh process: no skin, every option on (tests).
void ResetCurrentSkin();
// The palette of a built-in colour scheme ("标准" and unknown names: the style's own).
class QPalette;
QPalette SkinPalette(const QString &color);
// The font-size factor of a built-in font size ("标准字体" and unknown names: 1).
double SkinFontFactor(const QString &size);

// Puts the stored skin (SkinType, SkinFile, SkinColor, SkinFontSize) on the window. A skin
// type other than 0 and 1 becomes 2; a position outside the list or no matching scheme
// leaves the window without a skin.
void ApplyFormSkin(QWidget *frm);

// The look of the command bars (menu bar, its menus and the toolbars) for a visual theme:
// 0 "Office 2000" (flat grey, raised buttons), 1 "Office XP" (light bars, blue-framed
// buttons), 2 "Office 2003" (blue gradient bars, orange buttons), 3 "Native WinXP" (the
// style's own look: no style sheet), 4 "Whidbey" (pale gradient bars, blue buttons).
// Any other theme: no style sheet.
QString CommandBarStyleSheet(int theme);
