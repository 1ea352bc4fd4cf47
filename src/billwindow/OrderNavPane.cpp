/*
 * Builds the widgets beside the line grid and passes their signals on to the tree logic and the
 * left-list functions. The pane owns the tree and list data, and the views only display them, so
 * the handlers that choose or move items end in a refresh of the line grid and the list. The
 * constructor places the pane and leaves it hidden. Load then reads the front-desk command,
 * decides which parts show and fills them.
 */
#include "OrderNavPane.h"

#include "FlexGrid.h"
#include "FlexGridView.h"
#include "OrderLeftList.h"
#include "OrderLines.h"
#include "OrderNavTree.h"
#include "TreeCtl.h"
#include "TreeCtlView.h"
#include "dlgGridSet.h"
#include "mdlGrid.h"

#include <QBoxLayout>
#include <QSplitter>
#include <QMenu>
#include <QPushButton>

namespace
{
// The commands under which Load shows the left list. Under kSettle both move buttons are hidden
// and a row change in the list also acts on the line grid.
constexpr int kSettle = 1166, kMerge = 1167, kSplit = 1168;
}

OrderNavPane::OrderNavPane(OrderLines &lines, FlexGridView *view, QBoxLayout *layout, QWidget *window)
    : QWidget(window), m_lines(lines), m_view(view), m_tree(std::make_unique<TreeCtl>()),
      m_left(std::make_unique<FlexGrid>())
{
    setObjectName(QStringLiteral("navPane"));
    m_nav = std::make_unique<OrderNavTree>(lines, *m_tree);
    m_nav->LeftList = m_left.get();
    m_nav->Owner = window;

    auto *side = new QVBoxLayout(this);
    side->setContentsMargins(0, 0, 0, 0);
    m_treeView = new TreeCtlView(m_tree.get(), this);
    m_treeView->setObjectName(QStringLiteral("treeNavigate"));
    m_leftView = new FlexGridView(m_left.get(), this);
    m_leftView->setObjectName(QStringLiteral("grdLeft"));
    side->addWidget(m_treeView, 1);
    side->addWidget(m_leftView, 1);
    auto *buttons = new QHBoxLayout;
    for (int i = 0; i < 2; ++i) {
        m_move[i] = new QPushButton(i == 0 ? QStringLiteral(">>") : QStringLiteral("<<"), this);
        m_move[i]->setObjectName(QStringLiteral("cmdSelect%1").arg(i));
        buttons->addWidget(m_move[i]);
        connect(m_move[i], &QPushButton::clicked, this, [this, i] {
            m_nav->Select(i);
            refresh();
        });
    }
    side->addLayout(buttons);
    setMinimumWidth(220);
    setMaximumWidth(280);

    // The pane goes to the left of the line grid: into the panes the grid stands in, or
    // beside it in its layout.
    if (auto *split = qobject_cast<QSplitter *>(view->parentWidget())) {
        // The pane takes the view's index and pushes the view one to the right, so the index is
        // asked for again: a view at 0 moves to 1, and 1 gets the stretch.
        split->insertWidget(split->indexOf(view), this);
        split->setStretchFactor(split->indexOf(view), 1);
    } else {
        // The index must be read while the view is still in the layout. The new row goes in at
        // that index first, so removing the view behind it leaves the row in the view's old place.
        const int viewAt = layout->indexOf(view);
        auto *beside = new QHBoxLayout;
        layout->insertLayout(viewAt, beside, 1);
        layout->removeWidget(view);
        beside->addWidget(this);
        beside->addWidget(view, 1);
    }

    connect(m_tree.get(), &TreeCtl::Expand, this, [this](const TreeNodePtr &node) { m_nav->Expand(node); });
    connect(m_tree.get(), &TreeCtl::DblClick, this, [this] {
        m_nav->DblClick();
        refresh();
    });

    // The left list: read-only; a double-click moves as ">>"; the settle list filters the lines.
    connect(m_left.get(), &FlexGrid::BeforeEdit, this, [](int, int, bool &cancel) { cancel = true; });
    connect(m_left.get(), &FlexGrid::DblClick, this, [this] {
        m_nav->Select(0);
        refresh();
    });
    connect(m_left.get(), &FlexGrid::AfterRowColChange, this, [this](int oldRow, int, int newRow, int) {
        LeftListRowChange(m_lines, *m_left, oldRow, newRow, m_nav->Command() == kSettle);
        m_view->Refresh();
    });
    connect(m_left.get(), &FlexGrid::AfterCollapse, this, [this](int row, int state) {
        LeftListExpand(m_lines, *m_left, row, state, m_nav->TableGroup, m_nav->TableGroupEx);
        m_leftView->Refresh();
    });
    m_leftView->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_leftView, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        QMenu menu(m_leftView);
        QAction *columns = menu.addAction(QStringLiteral("显示隐藏列"));
        // exec returns null when the menu is dismissed, which never equals the action, so the
        // column dialog then stays closed.
        if (menu.exec(m_leftView->mapToGlobal(at)) == columns)
            dlgGridSet::ShowFor(this->window(), m_left.get(), m_lines.Window().TypeInfo().RelGridType);
    });
    hide();
}

// Members are destroyed after this body but before QWidget deletes its children. Without the
// explicit deletes the views would outlive the tree and the list they point to.
OrderNavPane::~OrderNavPane()
{
    // The views let go of the tree and the list first.
    delete m_treeView;
    delete m_leftView;
}

void OrderNavPane::Load()
{
    OrderWindow &w = m_lines.Window();
    if (!w.HotelMode) {
        hide();
        return;
    }
    // The table names and ShowCode must be in m_nav before its Load at the end, which builds the
    // tree from them.
    const NavTreeTables tables = ReadNavTreeTables(w.mlngID);
    m_nav->TableGroup = tables.group;
    m_nav->TableGroupEx = tables.items;
    m_nav->ShowCode = w.Options.showCode == 1;
    const int cmd = m_nav->Command();
    const bool list = cmd == kSettle || cmd == kMerge || cmd == kSplit;
    if (list && !tables.group.isEmpty() && w.TypeInfo().RelGridType > 0)
        InitGridByType(*m_left, w.TypeInfo().RelGridType, true, w.mlngMsgID);
    if (list) {
        // The list gets its columns above before it is filled here; without a group table or a
        // RelGridType the column setup is skipped.
        m_left->SetEditable(FlexGrid::edNone);
        w.HotelMode->FillLeftList(*m_left);
    }
    m_treeView->setVisible(m_nav->Shown());
    m_leftView->setVisible(list);
    // Merging shows both buttons, splitting only ">>", settling neither.
    m_move[0]->setVisible(cmd != kSettle);
    m_move[1]->setVisible(cmd != kSettle && cmd != kSplit);
    setVisible(m_nav->Shown() || list);
    m_nav->Load();
}

void OrderNavPane::refresh()
{
    m_view->Refresh();
    m_leftView->Refresh();
}
