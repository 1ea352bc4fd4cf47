/*
 * Shows a TreeCtl in a QTreeView and feeds the user's input back to it. The tree holds the nodes:
 * an adapter model reads them on demand and passes the tree's change signals on as model changes,
 * while the view mirrors expansion and selection. Clicks, keys and drags travel the other way, as
 * calls or events on the tree. Two flags stop echoes between the sides: m_syncing marks a change
 * the view copies from the tree, m_userMove one the user is making.
 */
#include "TreeCtlView.h"
#include "FlexGridViewInput.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QFont>
#include <QMimeData>
#include <QPalette>

// Keeps no copy of the nodes: an index carries a raw TreeNode pointer, so it may be used only
// while that node is alive. The hidden root stands for Qt's invalid index in both directions.
class TreeCtlAdapter : public QAbstractItemModel
{
public:
    TreeCtlAdapter(TreeCtl *tree, TreeCtlView *view) : QAbstractItemModel(view), t(tree), v(view)
    {
        // The about-to signal must come before ChildList changes and its partner after, because Qt
        // needs begin and end calls in pairs around the change. A top-level insert arrives with
        // the hidden root as parent, which indexOf turns into the invalid index Qt expects.
        connect(t, &TreeCtl::nodeAboutToBeAdded, this, [this](TreeNode *parent, int pos) {
            beginInsertRows(indexOf(parent), pos, pos);
        });
        connect(t, &TreeCtl::nodeAdded, this, [this](TreeNode *) { endInsertRows(); });
        connect(t, &TreeCtl::nodeAboutToBeRemoved, this, [this](TreeNode *parent, int pos) {
            beginRemoveRows(indexOf(parent), pos, pos);
        });
        connect(t, &TreeCtl::nodeRemoved, this, [this] { endRemoveRows(); });
        connect(t, &TreeCtl::aboutToClear, this, [this] { beginResetModel(); });
        connect(t, &TreeCtl::cleared, this, [this] { endResetModel(); });
        connect(t, &TreeCtl::nodeChanged, this, [this](TreeNode *n) {
            const QModelIndex i = indexOf(n);
            if (i.isValid())
                emit dataChanged(i, i);
        });
        connect(t, &TreeCtl::optionsChanged, this, [this] {
            if (rowCount() > 0)
                emit dataChanged(index(0, 0), index(rowCount() - 1, 0));
        });
    }

    QModelIndex indexOf(const TreeNode *n) const
    {
        // A null node, the hidden root and a node that is not in this tree have no row, so they
        // give the invalid index.
        if (!n || n == t->RootNode() || n->Tree() != t)
            return {};
        return createIndex(n->SiblingIndex(), 0, const_cast<TreeNode *>(n));
    }

    TreeNode *nodeOf(const QModelIndex &i) const
    {
        return i.isValid() ? static_cast<TreeNode *>(i.internalPointer()) : t->RootNode();
    }

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override
    {
        const TreeNode *p = nodeOf(parent);
        // Qt may ask for rows that do not exist; with 3 children, rows 0 to 2 pass and row 3 gives
        // an invalid index.
        if (column != 0 || row < 0 || size_t(row) >= p->ChildList().size())
            return {};
        return createIndex(row, 0, p->ChildList()[size_t(row)].get());
    }

    QModelIndex parent(const QModelIndex &child) const override
    {
        if (!child.isValid())
            return {};
        // For a top-level node the parent is the hidden root, which indexOf maps to the invalid
        // index.
        return indexOf(nodeOf(child)->ParentNode());
    }

    int rowCount(const QModelIndex &parent = {}) const override { return int(nodeOf(parent)->ChildList().size()); }
    int columnCount(const QModelIndex & = {}) const override { return 1; }

    QVariant data(const QModelIndex &i, int role) const override
    {
        if (!i.isValid())
            return {};
        const TreeNode *n = nodeOf(i);
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return n->Text();
        case Qt::DecorationRole: {
            // A selected node without a SelectedImage keeps showing its ordinary Image.
            const QVariant img = n->Selected() && n->SelectedImage().isValid() ? n->SelectedImage() : n->Image();
            const QIcon icon = v->ImageFor(img);
            return icon.isNull() ? QVariant() : QVariant(icon);
        }
        case Qt::CheckStateRole:
            return t->Checkboxes() ? QVariant(n->Checked() ? Qt::Checked : Qt::Unchecked) : QVariant();
        case Qt::FontRole:
            if (n->Bold()) {
                QFont f = v->font();
                f.setBold(true);
                return f;
            }
            return {};
        case Qt::BackgroundRole:
            // The drop highlight is painted through the colour roles and is separate from the
            // selection, so the view has to repaint when it moves.
            if (t->DropHighlight().get() == n)
                return v->palette().brush(QPalette::Highlight);
            return {};
        case Qt::ForegroundRole:
            if (t->DropHighlight().get() == n)
                return v->palette().brush(QPalette::HighlightedText);
            return {};
        default:
            return {};
        }
    }

    // Takes only check box changes; text edits are refused. The tree makes the change through
    // UserCheckNode, which raises NodeCheck, and any value other than Qt::Checked counts as
    // unchecked.
    bool setData(const QModelIndex &i, const QVariant &value, int role) override
    {
        if (role != Qt::CheckStateRole || !i.isValid())
            return false;
        TreeNode *n = nodeOf(i);
        t->UserCheckNode(n->shared_from_this(), value.toInt() == Qt::Checked);
        return true;
    }

    Qt::ItemFlags flags(const QModelIndex &i) const override
    {
        // The invalid index is the empty area below the nodes, which takes drops too when the tree
        // does.
        if (!i.isValid())
            return t->OLEDropMode() ? Qt::ItemIsDropEnabled : Qt::NoItemFlags;
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (t->Checkboxes())
            f |= Qt::ItemIsUserCheckable;
        if (t->OLEDragMode())
            f |= Qt::ItemIsDragEnabled;
        if (t->OLEDropMode())
            f |= Qt::ItemIsDropEnabled;
        return f;
    }

    Qt::DropActions supportedDropActions() const override { return Qt::CopyAction | Qt::MoveAction; }

private:
    TreeCtl *t;
    TreeCtlView *v;
};

// ---------------------------------------------------------------------------------------

TreeCtlView::TreeCtlView(QWidget *parent) : QTreeView(parent), m_tree(new TreeCtl(this))
{
    init();
}

// Shows a tree that the caller supplies; unlike the other constructor, this one does not make the
// view its parent.
TreeCtlView::TreeCtlView(TreeCtl *tree, QWidget *parent) : QTreeView(parent), m_tree(tree)
{
    init();
}

// The tree may outlive the view, so everything that points back here is cut. The adapter is a
// child object that is deleted only after this body, hence its own disconnect, and the hit tester
// is cleared because its lambda captures this.
TreeCtlView::~TreeCtlView()
{
    if (!m_tree)
        return;
    disconnect(m_tree, nullptr, this, nullptr);
    if (m_adapter)
        disconnect(m_tree, nullptr, m_adapter, nullptr);
    m_tree->SetHitTester(nullptr);
}

void TreeCtlView::init()
{
    // The adapter connects to the tree before the view does. Qt runs slots in connection order, so
    // when the view's nodeAdded slot runs, endInsertRows has already been called and the new row
    // can be used.
    m_adapter = new TreeCtlAdapter(m_tree, this);
    setModel(m_adapter);
    // A tree that goes before its view leaves the view empty rather than reading freed nodes.
    connect(m_tree, &QObject::destroyed, this, [this] { setModel(nullptr); });
    setHeaderHidden(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(NoEditTriggers);
    setUniformRowHeights(true);

    // A user's expand or collapse goes to the node, which raises the tree's event. With m_syncing
    // set the change came from the tree and must not be sent back.
    connect(this, &QTreeView::expanded, this, [this](const QModelIndex &i) {
        if (m_syncing)
            return;
        if (TreeNodePtr n = NodeAt(i))
            n->SetExpanded(true);
    });
    connect(this, &QTreeView::collapsed, this, [this](const QModelIndex &i) {
        if (m_syncing)
            return;
        if (TreeNodePtr n = NodeAt(i))
            n->SetExpanded(false);
    });
    connect(m_tree, &TreeCtl::nodeExpandedChanged, this, [this](TreeNode *n) {
        const QModelIndex i = IndexOf(n);
        if (!i.isValid())
            return;
        m_syncing = true;
        setExpanded(i, n->Expanded());
        m_syncing = false;
    });
    connect(m_tree, &TreeCtl::nodeAdded, this, [this](TreeNode *n) {
        // a node added under an expanded parent shows it expanded
        TreeNode *p = n->ParentNode();
        // The hidden root has no row of its own, so there is nothing to expand for a top-level
        // node.
        if (p && p != m_tree->RootNode() && p->Expanded()) {
            m_syncing = true;
            setExpanded(IndexOf(p), true);
            m_syncing = false;
        }
    });
    connect(m_tree, &TreeCtl::selectionChanged, this, [this] {
        // During a user move the view has already set its current row, and the tree is only
        // following it.
        if (m_userMove)
            return;
        m_syncing = true;
        const TreeNodePtr sel = m_tree->SelectedItem();
        // No selected node gives an invalid index, which leaves no row current.
        const QModelIndex i = sel ? IndexOf(sel.get()) : QModelIndex();
        selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect);
        m_syncing = false;
    });
    connect(m_tree, &TreeCtl::optionsChanged, this, &TreeCtlView::applyOptions);
    m_tree->SetHitTester([this](double x, double y) -> TreeNodePtr {
        // A twip is 1/1440 inch: at 96 dpi, x = 1500 becomes 1500 * 96 / 1440 = 100 pixels. The
        // point counts from the view's corner, frame included, so it is mapped to the viewport
        // before indexAt.
        const QPoint p(qRound(x * logicalDpiX() / 1440.0), qRound(y * logicalDpiY() / 1440.0));
        return NodeAt(indexAt(viewport()->mapFrom(this, p)));
    });
    // Picks up options that were set on the tree before this view was attached.
    applyOptions();
}

void TreeCtlView::applyOptions()
{
    setDragEnabled(m_tree->OLEDragMode() != 0);
    setAcceptDrops(m_tree->OLEDropMode() != 0);
    viewport()->setAcceptDrops(m_tree->OLEDropMode() != 0);
    setDropIndicatorShown(false);
    setDragDropMode(m_tree->OLEDragMode() || m_tree->OLEDropMode() ? DragDrop : NoDragDrop);
}

// Keys and icons are matched by position: the key at place 0 names the first icon, which is also
// number 1.
void TreeCtlView::SetImageList(const QStringList &keys, const QList<QIcon> &icons)
{
    m_imageKeys = keys;
    m_icons = icons;
    viewport()->update();
}

QIcon TreeCtlView::ImageFor(const QVariant &image) const
{
    if (!image.isValid() || image.isNull())
        return {};
    bool isNumber = false;
    const int index = image.toInt(&isNumber);
    // Numbers are 1-based, so 1 is the first icon, while 0 or a number past the end gives an empty
    // icon. A string is looked up as a key even when it reads as a number: "2" is a key, not the
    // second icon.
    if (isNumber && image.metaType().id() != QMetaType::QString)
        return index >= 1 && index <= m_icons.size() ? m_icons.at(index - 1) : QIcon();
    const int k = m_imageKeys.indexOf(image.toString());
    // The key list may be longer than the icon list, so the position is checked against the icons
    // as well.
    return k >= 0 && k < m_icons.size() ? m_icons.at(k) : QIcon();
}

QModelIndex TreeCtlView::IndexOf(const TreeNode *node) const
{
    return m_adapter->indexOf(node);
}

// Turns the raw pointer in an index into a shared one, so the node stays readable for the caller
// even if an event handler removes it. Indexes of another model are refused, since their pointer
// need not be a TreeNode.
TreeNodePtr TreeCtlView::NodeAt(const QModelIndex &index) const
{
    if (!index.isValid() || index.model() != m_adapter)
        return nullptr;
    return static_cast<TreeNode *>(index.internalPointer())->shared_from_this();
}

// The inverse of the hit tester's conversion, so event coordinates can be passed straight to
// HitTest. At 96 dpi, 100 pixels give 1500 twips.
QPointF TreeCtlView::toTwips(const QPoint &viewportPos) const
{
    const QPoint p = viewport()->mapTo(this, viewportPos);
    return QPointF(p.x() * 1440.0 / logicalDpiX(), p.y() * 1440.0 / logicalDpiY());
}

void TreeCtlView::mousePressEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    // Must be read before the base call, which moves the current index to the pressed row.
    const QModelIndex before = currentIndex();
    // Lets currentChanged, called from within the base handler, see that the user made the move
    // and raise NodeClick.
    m_userMove = true;
    QTreeView::mousePressEvent(event);
    m_userMove = false;
    const QPointF t = toTwips(pos);
    emit m_tree->MouseDown(VbInput::Button(event->button()), VbInput::Shift(event->modifiers()), t.x(), t.y());
    // a click on the current node raises NodeClick again, as the control does
    const QModelIndex i = indexAt(pos);
    // If the press moved the current row, currentChanged has already reported the click; comparing
    // with the old row avoids a second NodeClick.
    if (i.isValid() && i == before && event->button() == Qt::LeftButton)
        m_tree->UserClickNode(NodeAt(i));
}

void TreeCtlView::mouseReleaseEvent(QMouseEvent *event)
{
    QTreeView::mouseReleaseEvent(event);
    const QPointF t = toTwips(event->position().toPoint());
    emit m_tree->MouseUp(VbInput::Button(event->button()), VbInput::Shift(event->modifiers()), t.x(), t.y());
    if (event->button() == Qt::LeftButton)
        emit m_tree->Click();
}

void TreeCtlView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The base call comes first, so a node it expands or collapses has been reported to the tree
    // before DblClick.
    QTreeView::mouseDoubleClickEvent(event);
    emit m_tree->DblClick();
}

void TreeCtlView::keyPressEvent(QKeyEvent *event)
{
    int code = VbInput::KeyCode(event->key(), event->modifiers());
    if (code) {
        emit m_tree->KeyDown(code, VbInput::Shift(event->modifiers()));
        // A handler swallows the key by setting the code to 0. Any other new value has no effect,
        // because the base class gets the original event.
        if (code == 0) {
            event->accept();
            return;
        }
    }
    m_userMove = true;
    QTreeView::keyPressEvent(event);
    m_userMove = false;
}

void TreeCtlView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTreeView::currentChanged(current, previous);
    // Only the user's own moves count as clicks; a selection set from code moves the row without
    // raising NodeClick.
    if (m_syncing || !m_userMove)
        return;
    if (TreeNodePtr n = NodeAt(current))
        m_tree->UserClickNode(n);
}

// Drags the current node, offering its key as plain text and under NodeMimeType. OLEStartDrag
// handlers may change the data and narrow the allowed effects before the drag begins.
void TreeCtlView::startDrag(Qt::DropActions supportedActions)
{
    const TreeNodePtr n = NodeAt(currentIndex());
    if (!n)
        return;
    auto *mime = new QMimeData;
    mime->setText(n->Key());
    mime->setData(QLatin1String(NodeMimeType), n->Key().toUtf8());
    int allowed = TreeCtl::deCopy | TreeCtl::deMove;
    emit m_tree->OLEStartDrag(mime, allowed);
    if (allowed == TreeCtl::deNone) {
        // No QDrag has taken ownership of the data yet, so it must be freed here; setMimeData
        // below hands it over.
        delete mime;
        return;
    }
    Qt::DropActions actions;
    if (allowed & TreeCtl::deCopy)
        actions |= Qt::CopyAction;
    if (allowed & TreeCtl::deMove)
        actions |= Qt::MoveAction;
    auto *drag = new QDrag(this);
    drag->setMimeData(mime);
    // exec returns only when the drag has ended. If the handler's actions and the supported ones
    // have nothing in common, the handler's are used alone.
    const Qt::DropAction done = drag->exec(actions & supportedActions ? actions & supportedActions : actions);
    int effect = done == Qt::MoveAction ? TreeCtl::deMove : done == Qt::CopyAction ? TreeCtl::deCopy : TreeCtl::deNone;
    emit m_tree->OLECompleteDrag(effect);
    m_tree->SetDropHighlight(nullptr);
}

namespace
{
// Move wins when both bits are set: effect 3 (copy 1 + move 2) gives MoveAction.
Qt::DropAction actionOf(int effect)
{
    if (effect & TreeCtl::deMove)
        return Qt::MoveAction;
    if (effect & TreeCtl::deCopy)
        return Qt::CopyAction;
    return Qt::IgnoreAction;
}
}

void TreeCtlView::dragEnterEvent(QDragEnterEvent *event)
{
    if (!m_tree->OLEDropMode()) {
        event->ignore();
        return;
    }
    const QPointF t = toTwips(event->position().toPoint());
    int effect = TreeCtl::deMove;
    // The handler is told of the enter, but the effect it sets is not read; dragMoveEvent asks
    // again and obeys the answer.
    emit m_tree->OLEDragOver(event->mimeData(), effect, VbInput::Button(event->buttons()), VbInput::Shift(event->modifiers()),
                             t.x(), t.y(), TreeCtl::dsEnter);
    // accept the enter even when refused here, so that moves over other nodes are asked
    event->acceptProposedAction();
}

void TreeCtlView::dragMoveEvent(QDragMoveEvent *event)
{
    if (!m_tree->OLEDropMode()) {
        event->ignore();
        return;
    }
    const QPointF t = toTwips(event->position().toPoint());
    int effect = event->proposedAction() == Qt::CopyAction ? TreeCtl::deCopy : TreeCtl::deMove;
    emit m_tree->OLEDragOver(event->mimeData(), effect, VbInput::Button(event->buttons()), VbInput::Shift(event->modifiers()),
                             t.x(), t.y(), TreeCtl::dsOver);
    if (effect == TreeCtl::deNone) {
        event->ignore();
    } else {
        event->setDropAction(actionOf(effect));
        event->accept();
    }
    // The handler may have moved DropHighlight, so the rows are repainted with the new colours.
    viewport()->update();
}

void TreeCtlView::dragLeaveEvent(QDragLeaveEvent *event)
{
    int effect = TreeCtl::deNone;
    // On leaving there is no data and no position: handlers get a null pointer and zeros, and must
    // check the state before reading the data.
    emit m_tree->OLEDragOver(nullptr, effect, 0, 0, 0, 0, TreeCtl::dsLeave);
    event->accept();
    viewport()->update();
}

// Passes the drop to the tree's OLEDragDrop handlers. Any effect but deNone is answered with
// CopyAction, even for a move, so the drag source is never told to delete what it offered.
void TreeCtlView::dropEvent(QDropEvent *event)
{
    if (!m_tree->OLEDropMode()) {
        event->ignore();
        return;
    }
    const QPointF t = toTwips(event->position().toPoint());
    int effect = event->dropAction() == Qt::CopyAction ? TreeCtl::deCopy : TreeCtl::deMove;
    emit m_tree->OLEDragDrop(event->mimeData(), effect, VbInput::Button(event->buttons()), VbInput::Shift(event->modifiers()),
                             t.x(), t.y());
    // the window moves what it wants itself: the view's own model never changes by a drop
    event->setDropAction(effect == TreeCtl::deNone ? Qt::IgnoreAction : Qt::CopyAction);
    event->accept();
    viewport()->update();
}
