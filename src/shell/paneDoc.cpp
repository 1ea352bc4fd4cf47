/*
 * Builds the navigation pane: a stack of trees above a bar of group buttons, with a menu for the
 * buttons that do not fit. A group's id serves as tree index, stack page and the number passed to
 * the main window, so the three must stay in step. SelectGroup handles both button clicks and menu
 * choices. Whatever changes the selection, the wanted number of buttons or the room for them ends
 * in relayout, which alone sets what is shown and ticked. Clicking a tree entry sends its stored
 * id to mdlNav.
 */
#include "paneDoc.h"

#include "NavMenu.h"
#include "frmMain.h"
#include "mdlDbConn.h"
#include "mdlFile.h"
#include "mdlNav.h"

#include <QApplication>
#include <QMenu>
#include <QResizeEvent>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cmath>

paneDoc::paneDoc(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("paneDoc"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    m_client = new QStackedWidget(this);
    layout->addWidget(m_client, 1);
    // The trees are added in order, so tree i is page i of the stack and setCurrentIndex can take
    // a group id directly.
    for (int i = 0; i < 9; ++i) {
        treeNavigate[i] = new QTreeWidget(m_client);
        treeNavigate[i]->setObjectName(QStringLiteral("treeNavigate%1").arg(i));
        treeNavigate[i]->setHeaderHidden(true);
        m_client->addWidget(treeNavigate[i]);
        // NodeCheck changes check states itself, which raises this signal again; m_inCheck stops
        // those nested calls.
        connect(treeNavigate[i], &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *item, int column) {
            if (column == 0 && !m_inCheck)
                NodeCheck(item);
        });
        // A function of the group runs as the navigator's icon of its key does.
        connect(treeNavigate[i], &QTreeWidget::itemClicked, this, [](QTreeWidgetItem *item, int) {
            // An entry without stored data reads as 0, which counts as no function and sends
            // nothing.
            if (const int id = item ? item->data(0, Qt::UserRole).toInt() : 0)
                mdlNav::WinCmdMsg(id);
        });
    }
    m_buttons = new QVBoxLayout;
    m_buttons->setSpacing(1);
    layout->addLayout(m_buttons);
    m_expand = new QToolButton(this);
    m_expand->setText(QStringLiteral("»"));
    m_expand->setAutoRaise(true);
    layout->addWidget(m_expand, 0, Qt::AlignRight);
    connect(m_expand, &QToolButton::clicked, this, &paneDoc::showExpandMenu);
    // Needs the trees and the button layout made above. LoadGroupItems comes after it, because it
    // walks the groups created here.
    CreateShortcutBar();
    LoadGroupItems();
}

void paneDoc::LoadGroupItems()
{
    for (const Group &g : std::as_const(m_groups)) {
        // Keeps a group id outside 0 to 8 from reaching past the tree array.
        if (g.id < 0 || g.id >= 9)
            continue;
        QTreeWidget *tree = treeNavigate[g.id];
        // Deletes the old entries, so the trees can be filled again without duplicates.
        tree->clear();
        for (const NavMenu::Entry &e : NavMenu::Entries(QStringLiteral("ListViewPos"), PanePage(g.id))) {
            // Filled in before it joins the tree: an item outside a tree raises no itemChanged, so
            // loading does not set off NodeCheck.
            auto *item = new QTreeWidgetItem(QStringList{e.text});
            item->setData(0, Qt::UserRole, e.id);
            item->setIcon(0, QIcon::fromTheme(e.icon));
            tree->addTopLevelItem(item);
        }
    }
}

paneDoc::~paneDoc() = default;

void paneDoc::CreateShortcutBar()
{
    const QList<QPair<int, QString>> groups = {
        {2, QStringLiteral("客户管理")}, {3, QStringLiteral("会员管理")}, {4, QStringLiteral("合同管理")},
        {5, QStringLiteral("资产管理")}, {6, QStringLiteral("设备管理")}, {7, QStringLiteral("人事管理")},
        {8, QStringLiteral("工资管理")}};
    // Paired with the groups by position, so both lists need the same length and order: the first
    // icon belongs to id 2.
    const QStringList icons = {QStringLiteral("view-pim-contacts"), QStringLiteral("user-identity"),
                               QStringLiteral("x-office-document"), QStringLiteral("package-x-generic"),
                               QStringLiteral("applications-other"), QStringLiteral("system-users"),
                               QStringLiteral("view-financial-list")};
    for (int i = 0; i < groups.size(); ++i) {
        Group g;
        g.id = groups.at(i).first;
        g.caption = groups.at(i).second;
        g.button = new QToolButton(this);
        g.button->setText(g.caption);
        g.button->setIcon(QIcon::fromTheme(icons.at(i)));
        g.button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        g.button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        g.button->setCheckable(true);
        // The handler captures this copy, since g lives only for one pass of the loop.
        const int id = g.id;
        connect(g.button, &QToolButton::clicked, this, [this, id] { SelectGroup(id); });
        m_buttons->addWidget(g.button);
        m_groups << g;
    }
    // The second group is selected at first, without opening its module.
    m_selected = 3;
    m_client->setCurrentIndex(3);
    // Runs after m_selected is set, because the relayout inside it also ticks the selected button.
    SetExpandedLines(9);
    if (frmMain *main = MainForm())
        setPalette(main->palette());
}

// Deliberately empty body: a command sent to this pane has no effect.
void paneDoc::WinCmdMsg(int, const QVariant &, const QVariant &) {}

void paneDoc::relayout()
{
    // The smaller of the wanted number and the room wins. With 9 wanted and room for 4, the first
    // 4 of the 7 groups show and the other 3 go to the menu.
    const int shown = qMin(m_expanded, m_room);
    for (int i = 0; i < m_groups.size(); ++i) {
        Group &g = m_groups[i];
        // Kept as a field, since a widget's isVisible is also false while its parent is not shown;
        // PopupItems relies on this flag.
        g.hidden = i >= shown;
        g.button->setVisible(!g.hidden);
        // A click toggles a checkable button by itself, so clicking the selected one would untick
        // it; this line restores the tick.
        g.button->setChecked(g.id == m_selected);
    }
}

void paneDoc::SetExpandedLines(int n)
{
    m_expanded = qBound(1, n, 9);
    relayout();
}

void paneDoc::SetRoom(int buttons)
{
    // Unlike the wanted number, which is at least 1, the room may be 0, and then all buttons are
    // hidden.
    m_room = qMax(0, buttons);
    relayout();
}

void paneDoc::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    // The outer limit of 1 rules out a division by zero. With 30 pixels per button, a pane of 300
    // gives 200 / 30, so room for 6, and the seventh group moves to the menu.
    const int buttonHeight = qMax(1, m_groups.isEmpty() ? 28 : m_groups.first().button->sizeHint().height() + 1);
    // The tree keeps at least a third of the pane.
    SetRoom(qMax(0, (e->size().height() * 2 / 3) / buttonHeight));
}

void paneDoc::SelectGroup(int id)
{
    QString caption;
    for (const Group &g : m_groups)
        if (g.id == id)
            caption = g.caption;
    // Selection and ticks are set before the module is opened, so they hold even if opening it
    // throws.
    m_selected = id;
    relayout();
    try {
        for (int i = 0; i < 9; ++i)
            treeNavigate[i]->setVisible(i == id);
        if (id >= 0 && id < 9)
            m_client->setCurrentIndex(id);
        if (frmMain *main = MainForm()) {
            int softId = id;
            main->OpenFile(softId);
        }
    } catch (const ProgramEndRequested &e) {
        // An end request is only logged here, with the group's caption, and the pane keeps
        // running.
        WriteErrLog(this, QStringLiteral("wndShortcutBar_SelectedChanged"), caption, e.Reason());
    } catch (const std::exception &e) {
        WriteErrLog(this, QStringLiteral("wndShortcutBar_SelectedChanged"), caption, QString::fromUtf8(e.what()));
    }
}

QList<paneDoc::PopupItem> paneDoc::PopupItems() const
{
    QList<PopupItem> items;
    // The ids 300 and 301 are commands, while group ids run from 2 to 8, so ApplyPopupChoice can
    // tell them apart. Each command is disabled at its limit, 9 or 1.
    items << PopupItem{300, QStringLiteral("显示更多按钮"), m_expanded != 9, false};
    items << PopupItem{301, QStringLiteral("显示更少按钮"), m_expanded != 1, false};
    bool first = true;
    for (const Group &g : m_groups) {
        if (!g.hidden)
            continue;
        // Only the first hidden group carries the separator mark, which sets the groups off from
        // the two commands.
        items << PopupItem{g.id, g.caption, true, first};
        first = false;
    }
    return items;
}

void paneDoc::ApplyPopupChoice(int id)
{
    // An id of 0 means the menu was closed without a choice, and nothing changes.
    if (id == 300)
        SetExpandedLines(m_expanded + 1);
    else if (id == 301)
        SetExpandedLines(m_expanded - 1);
    else if (id != 0)
        SelectGroup(id);
}

void paneDoc::showExpandMenu()
{
    QMenu menu(this);
    for (const PopupItem &p : PopupItems()) {
        if (p.beginGroup)
            menu.addSeparator();
        QAction *a = menu.addAction(p.caption);
        a->setEnabled(p.enabled);
        a->setData(p.id);
    }
    QAction *chosen = menu.exec(m_expand->mapToGlobal(QPoint(0, m_expand->height())));
    // exec returns null when the menu is dismissed. The id is read while the menu still exists,
    // because it owns its actions.
    ApplyPopupChoice(chosen ? chosen->data().toInt() : 0);
}

void paneDoc::NodeCheck(QTreeWidgetItem *node)
{
    if (!node)
        return;
    // Set until the end of the method, so that the check states changed below do not come back
    // here through itemChanged.
    m_inCheck = true;
    if (QTreeWidgetItem *parent = node->parent())
        parent->setCheckState(0, Qt::Checked);
    if (QTreeWidget *tree = node->treeWidget())
        tree->setCurrentItem(node);
    const int n = node->childCount();
    frmMain *main = MainForm();
    if (main)
        main->SetProgressOn(QStringLiteral("正在生成报表"));
    const Qt::CheckState state = node->checkState(0);
    for (int i = 1; i <= n; ++i) {
        QTreeWidgetItem *child = node->child(i - 1);
        // Reaches direct children only: with m_inCheck set, their own change does not pass the
        // state further down.
        child->setCheckState(0, state);
        // The division is done in double, as whole numbers would give 0 until the last child. With
        // 3 children the steps are 33, 67 and 100; a child with children of its own reports none.
        if (child->childCount() == 0 && main)
            main->SetProgressValue(int(std::lround(double(i) / n * 100)));
    }
    if (main)
        main->SetProgressOff(QString());
    m_inCheck = false;
}
