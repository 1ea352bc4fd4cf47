#pragma once
// The settings store: named user settings ("Config.ini" once start-up switches the store,
// the registry before), combo-box histories (always the registry), the general registry
// value operations, the key deletions of the first run, the language hook, and window
// placement (table RegPostion of a connection once one is set, the registry before).
//
// The registry is the per-user stand-in of Registry.h. It keeps texts only, so a 32-bit
// whole number (REG_DWORD) is kept as "dword:" and its decimal text; any other text is a
// REG_SZ value (one that itself starts with "dword:" or "sz:" is kept behind "sz:").

#include <QMargins>
#include <QRect>
#include <QString>
#include <QVariant>

class DbAdo;
class QComboBox;
class QWidget;

// The root of the registry operations; the system only ever uses the current user's.
enum class RegRoot { CurrentUser };
#ifndef _WIN32
inline constexpr RegRoot HKEY_CURRENT_USER = RegRoot::CurrentUser;
#endif

// ---- key paths and store mode ----

// Stores the base path and builds the position and setting key paths (base, "\", name).
void InitRegPath(const QString &strBase, const QString &strPosition, const QString &strSetting);
QString RegBasePath();
QString RegPositionPath();
QString RegSettingPath();
// Switches the named settings to INI mode on strFile for the rest of the run.
void SetIniFile(const QString &strFile);
bool IsSettingIniMode();
// Back to the state of a fresh process: registry mode, no paths, no placement table (tests).
void ResetRegState();

// ---- named settings ----

// The named setting, or the default. In INI mode always a text (trimmed, at most 511
// bytes; the default's text when missing or empty); in registry mode a text or a 32-bit
// whole number as stored, or the default itself.
QVariant ReadSetting(const QString &strName, const QVariant &vDefault = QVariant());
// Writes the named setting: whole numbers as decimal text (REG_DWORD), flags as "True" /
// "False" (REG_DWORD -1 / 0), reals and dates as text. A null (std::nullptr_t), a list or
// an object writes nothing; an empty QVariant writes the empty text in INI mode only.
void WriteSetting(const QString &strName, const QVariant &vValue);

// ---- general registry values ----

QVariant GetRegValue(RegRoot hRoot, const QString &strSubKey, const QString &strValueName,
                     const QVariant &vDefault, bool bForceReg = false);
void SetRegValue(RegRoot hRoot, const QString &strSubKey, const QString &strValueName,
                 const QVariant &vValue, bool bForceReg = false);
// Deletes the values of the setting key (a subkey would stay).
void DeleteSettingKey();
// Deletes the position key with all its subkeys.
void DeletePositionKey();
// True when the key existed and is gone afterwards.
bool DeleteRegKeyTree(RegRoot hRoot, const QString &strSubKey);
// The REG_DWORD value of a key, or lDefault when missing or of another type.
int QueryRegDword(const QString &strKeyPath, const QString &strValueName, int lDefault);

// ---- combo-box histories ----

// The name a window is stored under: its object name, or its class name when it has none.
QString FormName(const QWidget *frm);
// Stores every item of cmb (each followed by a CR) under the position key, "\", the
// window's name, value named after the combo box.
void SaveComboList(const QWidget *frm, const QComboBox *cmb);
// Appends the stored items to cmb (items already there stay).
void LoadComboList(const QWidget *frm, QComboBox *cmb);

// ---- language hook ----

// Calls TranslateForm when "LanDebug" is 1 (flag false) and when "LanType" is 1 (flag true).
void ApplyFormLanguage(QWidget *frm, const QString &strName, const QString &strCaption);
// No translation takes place in the system: does nothing, gives an empty value.
QVariant TranslateForm(QWidget *frm, const QString &strName, const QString &strCaption, bool bFlag);

// ---- window placement ----

// Positions and sizes in twips; state 0 normal, 1 minimised, 2 maximised.
struct FormPlacement
{
    int State = 0;
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
};

// Switches window placement to table RegPostion of conn for the rest of the run.
void SetPositionDb(DbAdo *conn);
bool IsPositionDbMode();
DbAdo *PositionDb();

void LoadFormPos(QWidget *frm, bool bKeepPos = false, int lLeft = 0, int lTop = 0, int lWidth = 0,
                 int lHeight = 0, int lState = 0);
void LoadFormPosEx(QWidget *frm, const QString &strSuffix, bool bKeepPos = false, int lLeft = 0,
                   int lTop = 0, int lWidth = 0, int lHeight = 0, int lState = 0);
void LoadFormPosDB(QWidget *frm, const QString &strSuffix, bool bKeepPos = false, int lLeft = 0,
                   int lTop = 0, int lWidth = 0, int lHeight = 0, int lState = 0);
void SaveFormPos(QWidget *frm);
void SaveFormPosEx(QWidget *frm, const QString &strSuffix);
void SaveFormPosDB(QWidget *frm, const QString &strSuffix);

// The window's current placement in twips: the rectangle inside its frame (the frame the
// window manager draws is not the program's), the same one ApplyFormPlacement sets.
FormPlacement CurrentFormPlacement(const QWidget *frm);
// The frame the window manager draws around the window: measured on the window when it is
// shown, else on another shown window of the program; none when nothing is shown.
QMargins FormFrameMargins(const QWidget *frm);
// Moves and sizes the window (keeping its position with bKeepPos), then sets its state (a
// minimised state comes back normal). A stored zero width or height keeps the current size
// (and, with both zero, the current position), and the window is kept on the available
// area of the screens.
void ApplyFormPlacement(QWidget *frm, const FormPlacement &p, bool bKeepPos);
// A window rectangle moved (and shrunk where needed) to lie on one of the available screen
// areas: the one it overlaps most, else the first.
QRect FitRectToScreens(const QRect &rect, const QList<QRect> &available);
// The inside of a window placed so that the whole window, its frame included, lies on one
// of the available screen areas (FitRectToScreens on the outer rectangle).
QRect FitFormToScreens(const QRect &inside, const QMargins &frame, const QList<QRect> &available);
// Twips to pixels and back at the screen's logical DPI (15 twips a pixel at 96 DPI).
int TwipsToPixels(int twips);
int PixelsToTwips(int pixels);
