/*
 * Finds the available skins and puts one of them on the application and a window. ApplyFormSkin
 * rebuilds the shared list from the stored skin type, looks up the scheme that the stored settings
 * name and hands its path and section to LoadSkin, which sets style, palette, font and style
 * sheet. Two more static records support this: the plain look, taken once, and the skin now on,
 * which SetSkinApplyOptions uses to put it on again with other options. The style goes on before
 * the palette, because palettes here start from the current style's standard one.
 * CommandBarStyleSheet stands apart and only builds text from a theme number.
 */
#include "mdlSkin.h"

#include "AppInfo.h"
#include "RunValues.h"
#include "mdlFile.h"

#include <QApplication>
#include <QFont>
#include <QPalette>
#include <QPointer>
#include <iterator>
#include <QStyle>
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

// Marks a skin path as a Qt style instead of a file. EnumerateStyleSkins writes it and LoadSkin
// tests for it, so both must use the same text.
const QString kStylePrefix = QStringLiteral("style:");
const char *const kColors[] = {"标准", "天蓝", "银灰", "深色"};
const char *const kSizes[] = {"标准字体", "大字体", "小字体"};

// The program's look before any skin: what "无皮肤" returns to.
struct PlainLook
{
    QString style;
    QFont font;
};
const PlainLook &plainLook()
{
    // The static is filled on the first call and stays fixed, so that call has to come before a
    // skin changes the style or font.
    static const PlainLook look{QApplication::style() ? QApplication::style()->name() : QString(), QApplication::font()};
    return look;
}

// The skin on the program now, as the skin control holds it: what LoadSkin put on last and
// which of its parts apply.
struct CurrentSkin
{
    // Turns null by itself when the window is destroyed, so putting the skin on again later
    // reaches LoadSkin with a null window, which it checks for.
    QPointer<QWidget> frm;
    QString path;
    QString section;
    int options = kSkinAll;
};
CurrentSkin &currentSkin()
{
    static CurrentSkin skin;
    return skin;
}

void setPlainStyle()
{
    // Setting a style makes Qt polish the widgets again, so this is skipped when the plain style
    // is already on. Style names are compared without regard to case, as Qt does with its style
    // keys.
    if (QApplication::style() && QApplication::style()->name().compare(plainLook().style, Qt::CaseInsensitive) != 0)
        QApplication::setStyle(plainLook().style);
}
}  // namespace

QList<SkinFile> EnumerateSkinDirectory(const QString &folder)
{
    QList<SkinFile> out;
    // The name order matters beyond display: the stored SkinFile setting is a position in this
    // list, so adding or renaming a file can shift which skin it means.
    const QStringList files = QDir(folder).entryList({QStringLiteral("*.skin")}, QDir::Files, QDir::Name);
    for (const QString &f : files) {
        SkinFile skin;
        skin.path = QDir(folder).filePath(f);
        QSettings ini(skin.path, QSettings::IniFormat);
        for (const QString &group : ini.childGroups()) {
            // Each group becomes one scheme, and a missing key gives an empty text. The group must
            // be closed again before the next one, or that one would be looked up inside it.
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
    QStringList keys = QStyleFactory::keys();
    // Fusion looks the same on every desktop: offered first.
    const qsizetype fusion = keys.indexOf(QStringLiteral("Fusion"));
    // At 0 Fusion is already first and -1 means it is not installed; neither case needs a move.
    if (fusion > 0)
        keys.move(fusion, 0);
    for (const QString &key : keys) {
        // Each style gets 4 colours times 3 sizes, 12 schemes. The section text joins the two
        // names, as in "天蓝|大字体", and LoadSkin splits it at the bar again.
        SkinFile skin{kStylePrefix + key, {}};
        for (const char *color : kColors)
            for (const char *size : kSizes)
                skin.schemes << SkinScheme{QString::fromUtf8(color), QString::fromUtf8(size),
                                           QString::fromUtf8(color) + QLatin1Char('|') + QString::fromUtf8(size)};
        out << skin;
    }
    return out;
}

const QList<SkinFile> &SkinList() { return skinList(); }

void LoadSkin(QWidget *frm, const QString &path, const QString &section, int options)
{
    plainLook();  // remembered before the first skin changes it
    CurrentSkin &current = currentSkin();
    // Recorded before the no-skin branch returns, so that SetSkinApplyOptions can tell from the
    // empty path and section that no skin is on.
    current.frm = frm;
    current.path = path;
    current.section = section;
    if (path.isEmpty() && section.isEmpty()) {
        // No skin: the options stay as they are for the next skin put on.
        if (frm)
            frm->setStyleSheet(QString());
        // The style comes first, since the next line asks the style then in force for its standard
        // palette.
        QApplication::setStyle(plainLook().style);
        QApplication::setPalette(QApplication::style()->standardPalette());
        QApplication::setFont(plainLook().font);
        return;
    }
    QString style;
    QString sheet;
    QString color;
    QString size;
    if (path.startsWith(kStylePrefix)) {
        // For the path "style:Fusion" and the section "天蓝|大字体" this gives the style "Fusion", the
        // colour "天蓝" and the size "大字体".
        style = path.mid(kStylePrefix.size());
        color = section.section(QLatin1Char('|'), 0, 0);
        size = section.section(QLatin1Char('|'), 1, 1);
    } else {
        // For a skin file, color and size stay empty, so SkinPalette returns the style's own
        // palette and the font factor is 1. The style sheet is looked up relative to the skin
        // file's folder; one that cannot be opened leaves the sheet empty.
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
    current.options = options;
    // A part the options leave out shows the plain look, so that clearing an option takes
    // the skin's part away again.
    if ((options & 2) && !style.isEmpty() && QStyleFactory::keys().contains(style, Qt::CaseInsensitive))
        QApplication::setStyle(style);
    else if (!(options & 2))
        setPlainStyle();
    // Has to follow the style change, because both choices read the standard palette of the style
    // now set.
    QApplication::setPalette((options & 4) ? SkinPalette(color) : QApplication::style()->standardPalette());
    // Starts from the plain font, not the current one, so repeated loading does not add up: a 10
    // point font with factor 1.2 gives 12 each time, not 14.4 the second time.
    QFont font = plainLook().font;
    if (options & 1)
        font.setPointSizeF(font.pointSizeF() * SkinFontFactor(size));
    QApplication::setFont(font);
    if (frm)
        frm->setStyleSheet((options & 2) ? sheet : QString());
}

int SkinApplyOptions() { return currentSkin().options; }

void SetSkinApplyOptions(int options)
{
    CurrentSkin &current = currentSkin();
    current.options = options;
    if (current.path.isEmpty() && current.section.isEmpty())
        return;  // no skin on: nothing to take away or put on
    // A copy, because LoadSkin takes path and section by reference and writes to the shared record
    // while it runs.
    const CurrentSkin skin = current;
    LoadSkin(skin.frm, skin.path, skin.section, options);
}

// Clears only the record. The style, palette and font on the application stay as they are, and so
// does the remembered plain look.
void ResetCurrentSkin() { currentSkin() = CurrentSkin(); }

QPalette SkinPalette(const QString &color)
{
    QPalette p = QApplication::style()->standardPalette();
    auto tint = [&p](QColor window, QColor base, QColor text, QColor button, QColor highlight) {
        // Without a colour group, setColor sets the role for the active, inactive and disabled
        // groups alike. That is why the disabled text colours have to be set last.
        p.setColor(QPalette::Window, window);
        p.setColor(QPalette::Base, base);
        p.setColor(QPalette::AlternateBase, window.lighter(104));
        p.setColor(QPalette::Button, button);
        p.setColor(QPalette::Highlight, highlight);
        p.setColor(QPalette::HighlightedText, Qt::white);
        for (QPalette::ColorRole r : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::ToolTipText})
            p.setColor(r, text);
        // A lightness of 160 multiplies the brightness by 1.6: the text grey 0x20 (32) becomes 51,
        // or 0x33.
        p.setColor(QPalette::Disabled, QPalette::WindowText, text.lighter(160));
        p.setColor(QPalette::Disabled, QPalette::Text, text.lighter(160));
        p.setColor(QPalette::Disabled, QPalette::ButtonText, text.lighter(160));
    };
    if (color == QStringLiteral("天蓝"))
        tint(QColor(0xdd, 0xea, 0xf7), Qt::white, QColor(0x10, 0x20, 0x30), QColor(0xc9, 0xdc, 0xf0), QColor(0x2f, 0x5d, 0x8a));
    else if (color == QStringLiteral("银灰"))
        tint(QColor(0xe6, 0xe6, 0xe6), QColor(0xfa, 0xfa, 0xfa), QColor(0x20, 0x20, 0x20), QColor(0xd6, 0xd6, 0xd6),
             QColor(0x60, 0x70, 0x80));
    else if (color == QStringLiteral("深色")) {
        tint(QColor(0x35, 0x35, 0x35), QColor(0x25, 0x25, 0x25), QColor(0xe8, 0xe8, 0xe8), QColor(0x45, 0x45, 0x45),
             QColor(0x3d, 0x7a, 0xb8));
        // The tint has just made the tooltip text light, so the tooltip background must be dark
        // for it to be readable. Links get a light blue for the same reason.
        p.setColor(QPalette::ToolTipBase, QColor(0x45, 0x45, 0x45));
        p.setColor(QPalette::Link, QColor(0x8f, 0xb8, 0xde));
    }
    return p;
}

// LoadSkin multiplies the plain point size by this: 10 points become 12 for "大字体" and 9 for "小字体".
double SkinFontFactor(const QString &size)
{
    if (size == QStringLiteral("大字体"))
        return 1.2;
    if (size == QStringLiteral("小字体"))
        return 0.9;
    return 1.0;
}

void ApplyFormSkin(QWidget *frm)
{
    RunValues &s = gRun();
    // The type decides what a stored position means: with two skin files, type 0 has the first Qt
    // style at position 2, while type 1 has it at position 0.
    if (s.SkinType == 0)
        skinList() = EnumerateSkinDirectory(JoinPath(AppInfo::ProgramFolder(), QStringLiteral("Skin"))) + EnumerateStyleSkins();
    else if (s.SkinType == 1)
        skinList() = EnumerateStyleSkins();
    else {
        // Written back to the run values, so later readers see one number for no skin. The list is
        // not rebuilt here and keeps its earlier content.
        s.SkinType = 2;
        LoadSkin(frm, QString(), QString());
        return;
    }
    bool loaded = false;
    if (s.SkinFile >= 0 && s.SkinFile < skinList().size()) {
        const SkinFile &skin = skinList().at(s.SkinFile);
        for (const SkinScheme &scheme : skin.schemes) {
            if (scheme.color == s.SkinColor && scheme.fontSize == s.SkinFontSize) {
                // Called without options, so a skin put on here starts with all its parts. If two
                // sections share colour and size, the later one stays on.
                LoadSkin(frm, skin.path, scheme.section);
                loaded = true;
            }
        }
    }
    if (!loaded)
        LoadSkin(frm, QString(), QString());
}

QString CommandBarStyleSheet(int theme)
{
    // Bar background, button hover background and frame, pressed or ticked background,
    // menu background and highlighted entry.
    struct Look
    {
        // The order is that of the placeholders %1 to %6 in the style sheet below; a new field has
        // to be added in both places.
        const char *bar, *hover, *frame, *down, *menu, *highlight;
    };
    // The row number is the theme number. The row of null pointers keeps theme 3 in its place and
    // makes the check below return no style sheet for it.
    static const Look kLooks[] = {
        {"#d4d0c8", "#d4d0c8", "#808080", "#c0bcb4", "#d4d0c8", "#0a246a"},
        {"#efedde", "#c1d2ee", "#316ac5", "#98b5e2", "#fcfcf9", "#c1d2ee"},
        {"qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #e3efff, stop:1 #7ba2e7)",
         "qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #fff4cc, stop:1 #ffd28e)", "#000080",
         "qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #fe8e4b, stop:1 #ffd38e)", "#f6f6f6", "#ffeec2"},
        {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
        {"qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #fafaf9, stop:1 #ebe7e0)", "#c1d2ee", "#316ac5", "#98b5e2",
         "#f6f6f6", "#c1d2ee"},
    };
    if (theme < 0 || theme >= int(std::size(kLooks)) || !kLooks[theme].bar)
        return QString();
    const Look &l = kLooks[theme];
    // Office 2000 has white menu text on its dark highlight.
    const char *highlightText = theme == 0 ? "#ffffff" : "#000000";
    // This form of arg fills in all texts in one pass, and %3, the frame colour, is used three
    // times. The transparent one-pixel border on a resting button holds the space that the frame
    // takes on hover, so buttons do not shift.
    return QStringLiteral("QMenuBar, QToolBar { background: %1; }\n"
                          "QToolBar { border: none; spacing: 2px; padding: 1px; }\n"
                          "QToolButton { background: transparent; border: 1px solid transparent; padding: 2px; }\n"
                          "QToolButton:hover, QMenuBar::item:selected { background: %2; border: 1px solid %3; }\n"
                          "QToolButton:pressed, QToolButton:checked, QMenuBar::item:pressed { background: %4; "
                          "border: 1px solid %3; }\n"
                          "QMenu { background: %5; border: 1px solid %3; }\n"
                          "QMenu::item:selected { background: %6; color: %7; }\n")
        .arg(QLatin1String(l.bar), QLatin1String(l.hover), QLatin1String(l.frame), QLatin1String(l.down),
             QLatin1String(l.menu), QLatin1String(l.highlight), QLatin1String(highlightText));
}
