#pragma once
// The main window's command bars: the menu bar and the standard toolbar built from the
// command table (MainCommands.h), the menu adjustments and the front-desk toolbar of the
// load, the stored toolbar layout (section "ToolBar" of "SysInfo.ini"), and the update
// rules that hide, tick and caption commands before they are shown. Every control carries
// its command id; executing one raises Execute with the id and the control's caption.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QAction;
class QMainWindow;
class QMenu;
class QMenuBar;
class QToolBar;
class QWidget;

// One stored toolbar entry: "id|g_v{caption}".
struct ToolBarEntry
{
    int id = 0;
    bool beginGroup = false;
    bool visible = true;
    QString caption;
};
QString FormatToolBarEntry(const ToolBarEntry &e);
// id = the number at the start (0 when none), the digits after the first "|" and the first
// "_", the caption after the first "{".
ToolBarEntry ParseToolBarEntry(const QString &s);

// The user-tool menu caption of an "ExternExe" text (path "|" caption), or "" when the text
// gives no menu item.
QString UserToolCaption(const QString &externExe);

class CmdBars : public QObject
{
    Q_OBJECT
public:
    // What the update rules read of the main window.
    struct State
    {
        std::function<bool()> hasActiveChild;
        std::function<bool()> statusBarVisible;
        // Whether the front-desk board is the window in front: the key bindings are the
        // board's keys and act on its current place, so they do nothing while another window
        // is in front (none given: they always act).
        std::function<bool()> boardInFront;
    };

    // One control of the standard toolbar.
    struct ToolControl
    {
        int id = 0;
        QString caption;
        bool beginGroup = false;
        bool visible = true;
        int hideFlags = 0;  // 16: hidden by the user's customisation
        QAction *action = nullptr;
    };
    static constexpr int kHiddenByUser = 16;

    // Builds the designed menu bar, toolbar ("标准") and key bindings on the window.
    CmdBars(QMainWindow *window, State state);
    ~CmdBars() override;

    QMenuBar *MenuBar() const;
    QToolBar *ToolBar() const;

    // Menu adjustments of the load: tools taken out of "工具", the user tools added, and
    // "生成拼音码" and "系统日志" appended to "操作".
    void InitMenuTheme();
    // Rebuilds the standard toolbar as the front-desk toolbar with the icon size (0, 1, 2;
    // any other value keeps the size), applies the stored layout when "SkinSaveToolBar" is
    // 1 and stores "ShowIconSize".
    void InitToolBarTherme(int lShowIconSize);
    // Writes the toolbar's controls to section "ToolBar" of "SysInfo.ini".
    void SaveToolBarLayout();
    // Applies the stored layout of section "ToolBar".
    void LoadToolBarLayout();
    // Applies the update rules to every control, and the look of the visual theme
    // ("VisualTheme") when it changed.
    void UpdateControls();
    // The visual theme the bars look like now (-1 before the first).
    int AppliedTheme() const { return m_theme; }

    // The toolbar's controls in order.
    const QList<ToolControl> &ToolControls() const { return m_tools; }
    // Hides (or shows again) a toolbar control as the user's customisation does.
    void SetHiddenByUser(int index, bool hidden);
    // The menu of a popup id (1079, 1025, 1057, 1099), or nullptr.
    QMenu *Popup(int popupId) const;
    // The first action with the id in the menus, or nullptr.
    QAction *MenuAction(int id) const;
    // Every action (menus, toolbar, key bindings) with the id.
    QList<QAction *> Actions(int id) const;
    // The toolbar's icon size in pixels.
    int IconPixels() const;
    // The key bindings for the focus widget: each steps back while a widget around the focus
    // binds the same key itself (run whenever the focus moves).
    void UpdateKeyBindings(QWidget *focus);

signals:
    void Execute(int id, const QString &caption);

private:
    QAction *makeAction(int id, const QString &caption, QObject *parent);
    void fillMenu(QMenu *menu, const QList<struct MenuItemDesign> &items);
    void appendTool(int id, const QString &caption, bool beginGroup);
    void removeTool(int id);
    void renderToolBar();
    void showToolMenu(const QPoint &pos);

    QPointer<QMainWindow> m_window;
    // The same window as a widget: its own destruction hides it and moves the focus after
    // it stopped being a main window, and it is still a widget then.
    QPointer<QWidget> m_top;
    State m_state;
    QPointer<QMenuBar> m_menuBar;
    QPointer<QToolBar> m_toolBar;
    QList<QMenu *> m_menus;
    QList<ToolControl> m_tools;
    QList<QAction *> m_keys;  // the key bindings of the window
    int m_theme = -1;
};
