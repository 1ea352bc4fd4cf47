/*
 * Turns the design lists of MainCommands into live actions and keeps them in step with the
 * program's state. makeAction stamps the command id on an action as a property, and a trigger
 * comes out as Execute with that id and the text shown. The toolbar is drawn from m_tools, so
 * changes go into that list first and renderToolBar shows them. UpdateControls then hides, ticks
 * and captions the menu and toolbar actions. The window's key actions stand apart:
 * UpdateKeyBindings switches them with the focus.
 */
#include "CmdBars.h"

#include "MainCommands.h"
#include "RunValues.h"
#include "ShellValues.h"
#include "VbRuntime.h"

#include "clsIniFile.h"
#include "mdlSkin.h"
#include "mdlDbConn.h"
#include "mdlReg.h"

#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMultiHash>
#include <QShortcut>
#include <QToolBar>

using namespace Vb;

namespace
{
const QString kSection = QStringLiteral("ToolBar");
const char *kIdProperty = "CommandId";

// A null action, a separator or an action without the property gives 0, so 0 cannot serve as a
// command id.
int idOf(const QAction *a) { return a ? a->property(kIdProperty).toInt() : 0; }

QIcon commandIcon(int id)
{
    const QString name = CommandIconName(id);
    return name.isEmpty() ? QIcon() : QIcon::fromTheme(name);
}

int pixelsOfSize(int sizeType)
{
    switch (sizeType) {
    case 0:
        return 16;
    case 1:
        return 24;
    case 2:
        return 32;
    default:
        return 0;
    }
}
}  // namespace

// Id 1200 with a group start, visible and captioned 计费设置, becomes "1200|1_1{计费设置". The caption
// comes last and no closing brace is written, so it may hold the marks itself.
QString FormatToolBarEntry(const ToolBarEntry &e)
{
    return QString::number(e.id) + QLatin1Char('|') + QLatin1Char(e.beginGroup ? '1' : '0') + QLatin1Char('_') +
           QLatin1Char(e.visible ? '1' : '0') + QLatin1Char('{') + e.caption;
}

// The first occurrence of a mark is the right one, because the id and flags before the caption
// hold no others. A missing "|" means no group start, a missing "_" means visible, and only a "0"
// after it hides. Empty text gives id 0, which LoadToolBarLayout skips.
ToolBarEntry ParseToolBarEntry(const QString &s)
{
    ToolBarEntry e;
    e.id = CInt(QVariant(Int(Val(s))));
    const int bar = s.indexOf(QLatin1Char('|'));
    e.beginGroup = bar >= 0 && s.mid(bar + 1, 1) == QLatin1String("1");
    const int under = s.indexOf(QLatin1Char('_'));
    e.visible = !(under >= 0 && s.mid(under + 1, 1) == QLatin1String("0"));
    const int brace = s.indexOf(QLatin1Char('{'));
    e.caption = brace >= 0 ? s.mid(brace + 1) : QString();
    return e;
}

// "a|b|c" gives "b"; a path without "|" gives an empty caption, and InitMenuTheme then adds no
// item.
QString UserToolCaption(const QString &externExe)
{
    if (externExe.isEmpty())
        return QString();
    const QStringList parts = externExe.split(QLatin1Char('|'));
    return parts.size() >= 2 ? parts.at(1) : QString();
}

CmdBars::CmdBars(QMainWindow *window, State state) : QObject(window), m_window(window), m_top(window), m_state(std::move(state))
{
    m_menuBar = window->menuBar();
    for (const MenuDesign &d : MenuBarDesign()) {
        QMenu *menu = m_menuBar->addMenu(QString::fromUtf8(d.caption));
        menu->setProperty(kIdProperty, d.popupId);
        menu->menuAction()->setProperty(kIdProperty, d.popupId);
        fillMenu(menu, d.items);
        m_menus << menu;
    }

    m_toolBar = new QToolBar(QStringLiteral("标准"), window);
    m_toolBar->setObjectName(QStringLiteral("tbrStandard"));
    m_toolBar->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_toolBar, &QToolBar::customContextMenuRequested, this, &CmdBars::showToolMenu);
    window->addToolBar(Qt::TopToolBarArea, m_toolBar);
    for (int id : ToolBarDesign())
        appendTool(id, CommandCaption(id), false);
    // Runs UpdateControls, so the State callbacks are called while the constructor is still
    // running. The menus and the toolbar exist by now and take the theme's look.
    renderToolBar();

    for (const KeyBinding &k : KeyBindings()) {
        QAction *a = makeAction(k.id, CommandCaption(k.id), window);
        a->setShortcut(QKeySequence(k.key));
        a->setShortcutContext(Qt::WindowShortcut);
        window->addAction(a);
        m_keys << a;
    }
    // A window of the workspace with keys of its own (the bill window's F3 to F10) keeps
    // them while the focus is inside it: the main window's binding of the same key steps
    // back meanwhile. Two live bindings of one key would both do nothing.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { UpdateKeyBindings(now); });
}

namespace
{
// Whether a widget from focus up to (not including) top binds the key itself.
bool boundInside(QWidget *focus, const QWidget *top, const QKeySequence &key)
{
    // Climbs from the focus widget through its parents and stops before the main window, whose own
    // binding of the key would otherwise match itself. A null focus gives false, so
    // UpdateKeyBindings then enables all bindings.
    for (QWidget *w = focus; w && w != top; w = w->parentWidget()) {
        for (const QShortcut *s : w->findChildren<QShortcut *>(Qt::FindDirectChildrenOnly))
            if (s->isEnabled() && s->key() == key)
                return true;
        for (const QAction *a : w->actions())
            if (a->isEnabled() && a->shortcuts().contains(key))
                return true;
    }
    return false;
}
}  // namespace

void CmdBars::UpdateKeyBindings(QWidget *focus)
{
    for (QAction *a : std::as_const(m_keys))
        a->setEnabled(!boundInside(focus, m_top, a->shortcut()));
}

CmdBars::~CmdBars() = default;

QMenuBar *CmdBars::MenuBar() const { return m_menuBar; }
QToolBar *CmdBars::ToolBar() const { return m_toolBar; }

QAction *CmdBars::makeAction(int id, const QString &caption, QObject *parent)
{
    auto *a = new QAction(commandIcon(id), caption, parent);
    a->setProperty(kIdProperty, id);
    a->setObjectName(QString::number(id));
    connect(a, &QAction::triggered, this, [this, a] {
        // Holds back the key actions alone; a menu item or toolbar button with the same id is not
        // in m_keys and still raises Execute.
        if (m_keys.contains(a) && m_state.boardInFront && !m_state.boardInFront())
            return;
        // The text is read at the time of the trigger, because UpdateControls may have changed it
        // and two toolbar buttons can share an id and differ only in caption.
        emit Execute(idOf(a), a->text());
    });
    return a;
}

void CmdBars::fillMenu(QMenu *menu, const QList<MenuItemDesign> &items)
{
    connect(menu, &QMenu::aboutToShow, this, &CmdBars::UpdateControls);
    for (const MenuItemDesign &item : items) {
        if (item.id == 0) {
            menu->addSeparator();
        } else if (item.isPopup) {
            QMenu *sub = menu->addMenu(CommandCaption(item.id));
            sub->setProperty(kIdProperty, item.id);
            sub->menuAction()->setProperty(kIdProperty, item.id);
            // The submenu is filled and joins m_menus before its parent does, so MenuAction and
            // Actions meet its items first.
            fillMenu(sub, PopupDesign(item.id));
            m_menus << sub;
        } else {
            menu->addAction(makeAction(item.id, CommandCaption(item.id), menu));
        }
    }
}

QMenu *CmdBars::Popup(int popupId) const
{
    // Menus designed without an id carry 0, so a search for 0 must not match one of them.
    for (QMenu *m : m_menus)
        if (popupId != 0 && m->property(kIdProperty).toInt() == popupId)
            return m;
    return nullptr;
}

QAction *CmdBars::MenuAction(int id) const
{
    for (QMenu *m : m_menus)
        for (QAction *a : m->actions())
            if (!a->menu() && idOf(a) == id)
                return a;
    return nullptr;
}

QList<QAction *> CmdBars::Actions(int id) const
{
    QList<QAction *> out;
    for (QMenu *m : m_menus)
        for (QAction *a : m->actions())
            if (!a->menu() && idOf(a) == id)
                out << a;
    for (const ToolControl &t : m_tools)
        if (t.id == id)
            out << t.action;
    if (m_window)
        for (QAction *a : m_window->actions())
            if (idOf(a) == id)
                out << a;
    return out;
}

int CmdBars::IconPixels() const { return m_toolBar ? m_toolBar->iconSize().width() : 0; }

// Changes m_tools only; the button appears with the next renderToolBar. This object owns the
// action, so clearing the toolbar does not delete it.
void CmdBars::appendTool(int id, const QString &caption, bool beginGroup)
{
    ToolControl t;
    t.id = id;
    t.caption = caption;
    t.beginGroup = beginGroup;
    t.action = makeAction(id, caption, this);
    m_tools << t;
}

// Takes out the first control with the id and leaves a later one with the same id in place.
// Deleting the action also takes its button off the toolbar.
void CmdBars::removeTool(int id)
{
    for (int i = 0; i < m_tools.size(); ++i) {
        if (m_tools.at(i).id == id) {
            delete m_tools.at(i).action;
            m_tools.removeAt(i);
            return;
        }
    }
}

void CmdBars::renderToolBar()
{
    if (!m_toolBar)
        return;
    m_toolBar->clear();
    bool any = false;
    for (const ToolControl &t : m_tools) {
        // A group start on the first control draws no separator, as nothing stands before it.
        if (t.beginGroup && any)
            m_toolBar->addSeparator();
        m_toolBar->addAction(t.action);
        any = true;
    }
    UpdateControls();
}

void CmdBars::SetHiddenByUser(int index, bool hidden)
{
    if (index < 0 || index >= m_tools.size())
        return;
    ToolControl &t = m_tools[index];
    t.hideFlags = hidden ? (t.hideFlags | kHiddenByUser) : (t.hideFlags & ~kHiddenByUser);
    UpdateControls();
}

// Lists the hidden controls too, since here the user brings them back. The entries hold indexes
// into m_tools, so that list must not change while the menu is open.
void CmdBars::showToolMenu(const QPoint &pos)
{
    QMenu menu;
    for (int i = 0; i < m_tools.size(); ++i) {
        QAction *a = menu.addAction(m_tools.at(i).caption);
        a->setCheckable(true);
        a->setChecked(!(m_tools.at(i).hideFlags & kHiddenByUser));
        // Connected after setChecked, so that the initial tick does not already call
        // SetHiddenByUser.
        connect(a, &QAction::toggled, this, [this, i](bool on) { SetHiddenByUser(i, !on); });
    }
    menu.exec(m_toolBar->mapToGlobal(pos));
}

// Appends its items on each call, so it belongs once after the constructor. Without the operate
// menu nothing is changed, not even the tools menu.
void CmdBars::InitMenuTheme()
{
    QMenu *operate = Popup(Cmd::PopupOperate);
    QMenu *tools = Popup(Cmd::PopupTools);
    if (!operate)
        return;
    if (tools) {
        for (int id : {1028, 1027, 1104, 1160}) {
            for (QAction *a : tools->actions()) {
                if (!a->menu() && idOf(a) == id) {
                    tools->removeAction(a);
                    delete a;
                    break;
                }
            }
        }
        // The id follows the position in ExternExe, not the number of items added: a caption in
        // the third text gets UserToolFirst + 2 even when the first two give none.
        for (int i = 1; i <= 5; ++i) {
            const QString caption = UserToolCaption(gShell().ExternExe.value(i - 1));
            if (!caption.isEmpty())
                tools->addAction(makeAction(Cmd::UserToolFirst + i - 1, caption, tools));
        }
    }
    operate->addAction(makeAction(Cmd::PinyinCodes, QStringLiteral("生成拼音码"), operate));
    operate->addAction(makeAction(Cmd::SysLog, QStringLiteral("系统日志"), operate));
}

void CmdBars::InitToolBarTherme(int lShowIconSize)
{
    gRun().ShowIconSize = lShowIconSize;
    const int px = pixelsOfSize(lShowIconSize);
    if (px > 0 && m_toolBar)
        m_toolBar->setIconSize(QSize(px, px));
    // The order of these steps matters. About is in both lists, so removing after the append would
    // take the new button away, and the stored layout has to come last because it rearranges the
    // controls it finds.
    for (int id : ToolBarRemovedIds())
        removeTool(id);
    for (const ToolButtonDesign &b : FrontDeskToolBar())
        appendTool(b.id, QString::fromUtf8(b.caption), b.beginGroup);
    if (gRun().SkinSaveToolBar == 1)
        LoadToolBarLayout();
    if (m_toolBar)
        m_toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    renderToolBar();
    WriteSetting(QStringLiteral("ShowIconSize"), lShowIconSize);
}

void CmdBars::SaveToolBarLayout()
{
    clsIniFile &ini = gSysInfoIni();
    ini.WriteString(kSection, QStringLiteral("ToolBarCount"), QString::number(m_tools.size()));
    for (int i = 0; i < m_tools.size(); ++i) {
        const ToolControl &t = m_tools.at(i);
        // The number i + 1 is not given to another control, so a skipped one leaves a gap in the
        // numbering.
        if (t.id == Cmd::SkipInLayout)
            continue;
        ToolBarEntry e;
        e.id = t.id;
        e.beginGroup = t.beginGroup;
        e.visible = t.visible && !(t.hideFlags & kHiddenByUser);
        e.caption = t.caption;
        ini.WriteString(kSection, QStringLiteral("ToolBar") + QString::number(i + 1), FormatToolBarEntry(e));
    }
}

// An entry removes its control and appends it anew, which produces the stored order: A B C with C
// and A stored becomes B C A, so controls without an entry end up in front. With two controls of
// one id, the first entry replaces the older one and the second entry the other, so both survive.
void CmdBars::LoadToolBarLayout()
{
    clsIniFile &ini = gSysInfoIni();
    const int n = CInt(QVariant(Int(Val(ini.ReadString(kSection, QStringLiteral("ToolBarCount"))))));
    for (int i = 1; i <= n; ++i) {
        const ToolBarEntry e = ParseToolBarEntry(ini.ReadString(kSection, QStringLiteral("ToolBar") + QString::number(i)));
        if (e.id == 0)
            continue;
        removeTool(e.id);
        appendTool(e.id, e.caption, e.beginGroup);
        ToolControl &t = m_tools.last();
        t.visible = true;
        // Saving folded both kinds of hiding into one flag. It comes back as the user's, so the
        // toolbar's context menu can undo it.
        if (!e.visible)
            t.hideFlags |= kHiddenByUser;
    }
    renderToolBar();
}

void CmdBars::UpdateControls()
{
    const bool child = m_state.hasActiveChild && m_state.hasActiveChild();
    const bool statusVisible = m_state.statusBarVisible && m_state.statusBarVisible();
    const int theme = gRun().VisualTheme;
    if (theme != m_theme) {
        // The theme shows at once: the bars and their menus take its look.
        m_theme = theme;
        const QString look = CommandBarStyleSheet(theme);
        if (m_menuBar)
            m_menuBar->setStyleSheet(look);
        if (m_toolBar)
            m_toolBar->setStyleSheet(look);
        for (QMenu *menu : std::as_const(m_menus))
            menu->setStyleSheet(look);
    }
    const int iconSize = gRun().ShowIconSize;

    // Starts from the user's choice, and the rules below can only take visibility away. A control
    // the user hid therefore stays hidden whatever its rule says.
    auto apply = [&](QAction *a, bool userHidden) {
        const int id = idOf(a);
        a->setToolTip(a->text());
        bool visible = !userHidden;
        switch (id) {
        case 1023:
        case 1027:
        case 1028:
        case 1030:
            visible = false;
            break;
        case Cmd::ThemeXp:
        case Cmd::Theme2003:
        case Cmd::Theme2000:
        case Cmd::ThemeNativeXp: {
            const int want = id == Cmd::ThemeXp ? 1 : id == Cmd::Theme2003 ? 2 : id == Cmd::Theme2000 ? 0 : 3;
            a->setCheckable(true);
            a->setChecked(theme == want);
            break;
        }
        case Cmd::ChangeUser:
            a->setText(child ? QStringLiteral("切换用户") : QStringLiteral("用户登录"));
            a->setToolTip(a->text());
            break;
        case Cmd::BigIcons:
        case Cmd::MiddleIcons:
        case Cmd::SmallIcons: {
            const int want = id == Cmd::BigIcons ? 2 : id == Cmd::MiddleIcons ? 1 : 0;
            a->setCheckable(true);
            // A ShowIconSize outside 0 to 2 leaves all three items without a tick.
            a->setChecked(iconSize == want);
            break;
        }
        case Cmd::Compact:
            visible = visible && DBType == 0;
            break;
        case Cmd::StatusBar:
            a->setCheckable(true);
            a->setChecked(statusVisible);
            break;
        default:
            break;
        }
        a->setVisible(visible);
    };

    for (QMenu *m : m_menus)
        for (QAction *a : m->actions())
            if (!a->menu() && !a->isSeparator() && idOf(a) != 0)
                apply(a, false);
    for (const ToolControl &t : m_tools)
        apply(t.action, !t.visible || (t.hideFlags & kHiddenByUser));
}
