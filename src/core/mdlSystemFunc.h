#pragma once
// Small shared procedures around the platform: the system's name, font and font-size lists
// for font choosers, days of a month, the tail of a text from its first Chinese character,
// opening web addresses and attachments on the attachment web server, the main toolbar's
// icon size, toolbar pictures by button key and starting the companion tool program.

#include <QIcon>
#include <QString>
#include <functional>

class QComboBox;
class QToolBar;

// The name of the operating system. On Windows it follows the Windows version table
// (OSNameFromVersion); elsewhere it is the platform's own product name.
QString GetOSName();
// The Windows version table: platform id 1 (Windows 9x) or 2 (NT), major and minor version.
// "Failed" for any other platform id, an empty text for an unknown version.
QString OSNameFromVersion(int platformId, int major, int minor);

// Appends the installed font families and sets the box's text to "宋体".
void LoadFontList(QComboBox *cmb);
// Appends the 30 Chinese and numeric size names, each with the size in quarter points as
// item data, and selects the item at index 11 ("小五"). Neither list empties the box first.
void LoadFontSizeList(QComboBox *cmb);

// Days of a month; months outside 1 to 12 roll over into the neighbouring years (13 is the
// next January, 0 the December before). 0 when year or month does not fit 16 bits.
int GetDaysOfMonth(int year, int month);
// Days of a month; 0 for a month outside 1 to 12.
int GetMonthDays(int year, int month);

// The part of the text from its first character that takes two bytes in the GBK code page;
// empty when there is none.
QString GetTextFromDbcs(const QString &text);

// Opens an address (web page, "mailto:" address, document) with the desktop's handler.
// Failures are written to the error log; nothing is shown.
void GoWebURL(const QString &address);

// Opens a file the user just asked to see (an exported workbook, its folder) with the
// desktop; where no program opens it the user is told so, with the folder the file is in.
// False when it could not be opened.
bool OpenExportedFile(const QString &path);

// The attachment address for a server option and the joined row path: the option, "/" and
// the path when the option starts with "http" (lower case), else "http://" in front.
QString GetAttachUrl(const QString &serverHttp, const QString &joinedPath);

// The icon size of the main toolbar: size type 0 small (16), 1 medium (24), 2 large (32);
// any other type keeps the size. The type becomes the run's gRun().ShowIconSize and is
// stored as the named setting "ShowIconSize".
void SetIconSize(QToolBar *mainBar, int sizeType);
int IconPixels(int sizeType);  // 16, 24, 32; 0 for an unknown type

// The shared toolbar pictures, keyed by the key of the toolbar buttons that show them. The
// shell registers its image list at start-up; without one every key has no picture.
using ToolbarImageList = std::function<QIcon(const QString &key)>;
void SetToolbarImageList(ToolbarImageList images);
// Gives each button of the toolbar (an action with a non-empty object name, not a separator)
// the picture registered under its object name; a key without a picture clears it.
void InitToolbarIcons(QToolBar *bar);

// Starts "ZqTool.exe" of the program folder with the page of a main-window command (1104,
// 1027, 1030, 1028, 1160 give pages 1 to 5; other ids start nothing). A missing tool program
// is reported for every id.
void RunToolExe(int cmdId);
