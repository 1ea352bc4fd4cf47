#pragma once
// The main window's command vocabulary: one row per command id with its caption, tooltip,
// category, what the command opens or does, and the freedesktop icon its buttons show. The
// menus, the toolbar and the key bindings are built from this table, and the command
// dispatcher reads it. A second table lays the commands out in the menus.

#include <QList>
#include <QString>

struct MainCommand
{
    int id;
    const char *caption;   // caption in menus (and on the toolbar unless it gives its own)
    const char *tooltip;   // the designed tooltip key
    const char *category;  // "File", "Edit", "View", "Hotel", "Tool", ... ; "Popup" for menus
    const char *opens;     // what the command opens or does ("" when the document window acts)
    const char *icon;      // freedesktop icon name, "" for none
};

// Every command id of the main window, in id order of their categories.
const QList<MainCommand> &MainCommandTable();
// The row of an id, or nullptr.
const MainCommand *FindMainCommand(int id);
QString CommandCaption(int id);
QString CommandIconName(int id);

// How the main window's dispatcher routes an id.
enum class MainRoute {
    Unknown,     // not an id of the main window
    Own,         // carried out by the main window's dispatcher (then offered to the document)
    FrontDesk,   // the board's WinCmdMsg with the caption (then offered to the document)
    PassOn,      // only the rights check, then the active document window's WinCmdMsg
    Menu,        // a drop-down menu: only opens its items
    SelfActing,  // a list control of the command bars that acts by itself
};
MainRoute MainCommandRoute(int id);

// Ids of the main window's own menus and commands that other code names.
namespace Cmd
{
enum : int {
    PopupOperate = 1079,   // "操作"
    PopupTools = 1025,     // "工具(&T)"
    PopupSkinLook = 1057,  // "界面外观"
    PopupIconSize = 1099,  // "工具条图标"
    PopupBookmarks = 1065, // "书签"
    ChangeUser = 1078,
    ShiftUser = 1183,
    Compact = 1188,
    StatusBar = 59393,
    BigIcons = 1097,
    MiddleIcons = 1100,
    SmallIcons = 1103,
    ThemeXp = 1058,
    Theme2003 = 1060,
    Theme2000 = 1061,
    ThemeNativeXp = 1062,
    About = 57664,
    Open = 57601,
    Close = 57602,
    Exit = 57665,
    UserToolFirst = 1651,
    PinyinCodes = 1092,
    SysLog = 1031,
    WindowList = 35000,
    SkipInLayout = 9148,  // the control that the stored toolbar layout never holds
};
}

// One entry of a menu's design: a command, a separator, or a sub-menu (a popup id whose
// items follow in the popup table).
struct MenuItemDesign
{
    int id;          // 0: a separator
    bool isPopup;    // id is a popup id with its own items
};

struct MenuDesign
{
    int popupId;          // 0 for the top-level menus without an id
    const char *caption;  // top-level caption
    QList<MenuItemDesign> items;
};

// The menu bar's top-level menus, in order.
const QList<MenuDesign> &MenuBarDesign();
// The items of a sub-menu popup (1057, 1099).
QList<MenuItemDesign> PopupDesign(int popupId);
// The designed standard toolbar, before the front-desk toolbar is built over it.
QList<int> ToolBarDesign();

// The function-key bindings: key code (Qt::Key) and command id.
struct KeyBinding
{
    int key;
    int id;
};
QList<KeyBinding> KeyBindings();

// The front-desk toolbar that replaces the designed buttons: id, caption, begin-group.
struct ToolButtonDesign
{
    int id;
    const char *caption;
    bool beginGroup;
};
QList<ToolButtonDesign> FrontDeskToolBar();
// Designed toolbar commands removed when the front-desk toolbar is built.
QList<int> ToolBarRemovedIds();
