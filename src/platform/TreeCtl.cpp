/*
 * Keeps a tree of nodes in memory and announces changes by signals, so that a view can follow it.
 * Parents own their children through shared pointers, up to an internal root that Parent reports
 * as null, while the links back to parent and tree are raw pointers. Adding and removing keep
 * three structures in step: each parent's child list, the list of all nodes that gives the
 * indexes, and the key table. A node taken out has its tree pointer cleared, and the setters test
 * that pointer before they signal.
 */
#include "TreeCtl.h"

#include <QHash>
#include <algorithm>

TreeCtlError::TreeCtlError(int number, const QString &description)
    : m_number(number), m_description(description),
      m_what(QString(QString::number(number) + QStringLiteral(": ") + description).toUtf8())
{
}

TreeRef::TreeRef(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return;
    // The type of the variant decides, not its content: the number 3 is a position, the text "3"
    // is a key.
    if (v.metaType() == QMetaType::fromType<TreeNodePtr>()) {
        m_node = v.value<TreeNodePtr>();
        // A null node pointer counts as no reference at all.
        m_kind = m_node ? Node : None;
    } else if (v.metaType().id() == QMetaType::Int || v.metaType().id() == QMetaType::LongLong
               || v.metaType().id() == QMetaType::Double) {
        m_index = v.toInt();
        m_kind = Index;
    } else {
        m_key = v.toString();
        m_kind = Key;
    }
}

namespace
{
TreeCtlError notFound()
{
    return TreeCtlError(TreeCtlError::IndexOutOfBounds, QStringLiteral("Index out of bounds"));
}

TreeCtlError notUnique()
{
    return TreeCtlError(TreeCtlError::KeyNotUnique, QStringLiteral("Key is not unique in collection"));
}
}

// ---------------------------------------------------------------------------------------
// TreeNode

void TreeNode::SetKey(const QString &key)
{
    // Without this return a node given its own key again would clash with itself in the table.
    if (key == m_key)
        return;
    if (m_tree) {
        // The clash is looked for before anything changes, so a throw leaves the old key in force.
        // Empty keys are not entered in the table, so many nodes can go without one.
        if (!key.isEmpty() && m_tree->m_keys.contains(key))
            throw notUnique();
        if (!m_key.isEmpty())
            m_tree->m_keys.remove(m_key);
        if (!key.isEmpty())
            m_tree->m_keys.insert(key, this);
    }
    m_key = key;
}

void TreeNode::SetText(const QString &text)
{
    m_text = text;
    if (m_tree)
        emit m_tree->nodeChanged(this);
}

void TreeNode::SetImage(const QVariant &image)
{
    m_image = image;
    if (m_tree)
        emit m_tree->nodeChanged(this);
}

void TreeNode::SetSelectedImage(const QVariant &image)
{
    m_selectedImage = image;
    if (m_tree)
        emit m_tree->nodeChanged(this);
}

void TreeNode::SetBold(bool bold)
{
    m_bold = bold;
    if (m_tree)
        emit m_tree->nodeChanged(this);
}

TreeNodePtr TreeNode::Child() const
{
    return m_children.empty() ? nullptr : m_children.front();
}

TreeNodePtr TreeNode::LastChild() const
{
    return m_children.empty() ? nullptr : m_children.back();
}

int TreeNode::SiblingIndex() const
{
    // The root and detached nodes have no parent and give -1, which Next and Previous rely on to
    // avoid following a null parent.
    if (!m_parent)
        return -1;
    const auto &sib = m_parent->m_children;
    for (size_t i = 0; i < sib.size(); ++i)
        if (sib[i].get() == this)
            return int(i);
    return -1;
}

TreeNodePtr TreeNode::Next() const
{
    const int i = SiblingIndex();
    if (i < 0 || size_t(i + 1) >= m_parent->m_children.size())
        return nullptr;
    return m_parent->m_children[size_t(i + 1)];
}

TreeNodePtr TreeNode::Previous() const
{
    const int i = SiblingIndex();
    // One test covers both the first child (0) and a node without a parent (-1).
    return i > 0 ? m_parent->m_children[size_t(i - 1)] : nullptr;
}

TreeNodePtr TreeNode::FirstSibling() const
{
    // The parent's list holds at least this node, so front() has something to return.
    return m_parent ? m_parent->m_children.front() : nullptr;
}

TreeNodePtr TreeNode::LastSibling() const
{
    return m_parent ? m_parent->m_children.back() : nullptr;
}

TreeNodePtr TreeNode::Parent() const
{
    if (!m_parent || !m_tree || m_parent == m_tree->RootNode())
        return nullptr;
    return m_parent->shared_from_this();
}

TreeNodePtr TreeNode::Root() const
{
    if (!m_tree)
        return nullptr;
    // Climbs until the parent is the internal root; a top-level node is its own Root.
    const TreeNode *n = this;
    while (n->m_parent && n->m_parent != m_tree->RootNode())
        n = n->m_parent;
    return const_cast<TreeNode *>(n)->shared_from_this();
}

QString TreeNode::FullPath(const QString &separator) const
{
    QString path = m_text;
    // Built from the node upwards: with "/" as separator, "C" becomes "B/C" and then "A/B/C".
    for (TreeNodePtr p = Parent(); p; p = p->Parent())
        path = p->m_text + separator + path;
    return path;
}

void TreeNode::SetExpanded(bool expanded)
{
    if (m_expanded == expanded)
        return;
    m_expanded = expanded;
    if (!m_tree)
        return;
    TreeCtl *tree = m_tree;
    // A slot may remove this node from the tree, which clears m_tree and can drop the last owner.
    // The local tree pointer and this shared pointer keep both usable for the second signal.
    const TreeNodePtr self = shared_from_this();
    emit tree->nodeExpandedChanged(this);
    // The children are looked at after the first signal, so any that its slots add count too.
    // Expand needs children; Collapse is emitted without them as well.
    if (expanded && !m_children.empty())
        emit tree->Expand(self);
    else if (!expanded)
        emit tree->Collapse(self);
}

void TreeNode::SetChecked(bool checked)
{
    if (m_checked == checked)
        return;
    m_checked = checked;
    if (m_tree)
        emit m_tree->nodeChanged(this);
}

bool TreeNode::Selected() const
{
    return m_tree && m_tree->m_selected.lock().get() == this;
}

void TreeNode::SetSelected(bool selected)
{
    if (!m_tree)
        return;
    if (selected)
        m_tree->SetSelectedItem(shared_from_this());
    else if (Selected())
        m_tree->SetSelectedItem(nullptr);
}

// ---------------------------------------------------------------------------------------
// TreeNodes

TreeNodePtr TreeNodes::resolve(const TreeRef &ref) const
{
    switch (ref.m_kind) {
    case TreeRef::Node:
        // A node of another tree, or one already removed, does not resolve.
        return ref.m_node && ref.m_node->m_tree == m_tree ? ref.m_node : nullptr;
    case TreeRef::Key: {
        // The table holds raw pointers, so an owning pointer is made from the node itself.
        TreeNode *n = m_tree->m_keys.value(ref.m_key, nullptr);
        return n ? n->shared_from_this() : nullptr;
    }
    case TreeRef::Index:
        // Indexes start at 1, so index 1 is m_all[0]. Zero and negatives are turned away before
        // the cast to an unsigned type.
        if (ref.m_index >= 1 && size_t(ref.m_index) <= m_tree->m_all.size())
            return m_tree->m_all[size_t(ref.m_index - 1)];
        return nullptr;
    case TreeRef::None:
        break;
    }
    return nullptr;
}

TreeNodePtr TreeNodes::Add(const TreeRef &relative, int relationship, const QString &key, const QString &text,
                           const QVariant &image, const QVariant &selectedImage)
{
    // Every check that can throw comes before the first signal and the first change, so a failed
    // Add leaves the tree as it was.
    if (!key.isEmpty() && m_tree->m_keys.contains(key))
        throw notUnique();
    TreeNode *parent = m_tree->RootNode();
    // Without a relative node the new one goes last at the top level.
    size_t pos = parent->m_children.size();
    if (!relative.IsNone()) {
        const TreeNodePtr rel = resolve(relative);
        if (!rel)
            throw notFound();
        // With siblings A, B, C and B as the relative, tvwNext inserts at 2, between B and C, and
        // tvwPrevious at 1, which moves B to 2.
        switch (relationship) {
        case TreeNodes::tvwChild:
            parent = rel.get();
            pos = parent->m_children.size();
            break;
        case TreeNodes::tvwFirst:
            parent = rel->m_parent;
            pos = 0;
            break;
        case TreeNodes::tvwLast:
            parent = rel->m_parent;
            pos = parent->m_children.size();
            break;
        case TreeNodes::tvwNext:
            parent = rel->m_parent;
            pos = size_t(rel->SiblingIndex() + 1);
            break;
        case TreeNodes::tvwPrevious:
            parent = rel->m_parent;
            pos = size_t(rel->SiblingIndex());
            break;
        default:
            throw TreeCtlError(TreeCtlError::InvalidArgument, QStringLiteral("Invalid procedure call or argument"));
        }
    }
    auto node = std::make_shared<TreeNode>();
    node->m_tree = m_tree;
    node->m_parent = parent;
    node->m_key = key;
    node->m_text = text;
    node->m_image = image;
    node->m_selectedImage = selectedImage;
    // The position is already fixed when this signal goes out, so its slots must not change the
    // parent's children.
    emit m_tree->nodeAboutToBeAdded(parent, int(pos));
    parent->m_children.insert(parent->m_children.begin() + qint64(pos), node);
    // This list is in order of creation, not of display, so the new node's index is simply the new
    // count.
    m_tree->m_all.push_back(node);
    node->m_index = int(m_tree->m_all.size());
    if (!key.isEmpty())
        m_tree->m_keys.insert(key, node.get());
    emit m_tree->nodeAdded(node.get());
    return node;
}

void TreeNodes::Remove(const TreeRef &ref)
{
    // This pointer keeps the node alive after its parent's list lets go of it.
    const TreeNodePtr node = resolve(ref);
    if (!node)
        throw notFound();
    TreeNode *parent = node->m_parent;
    const int pos = node->SiblingIndex();
    emit m_tree->nodeAboutToBeRemoved(parent, pos);
    parent->m_children.erase(parent->m_children.begin() + pos);
    // detach has to run before the erase below: it clears m_tree through the whole subtree, and
    // that is the mark by which the nodes are dropped from m_all.
    m_tree->detach(node.get());
    m_tree->m_all.erase(std::remove_if(m_tree->m_all.begin(), m_tree->m_all.end(),
                                       [](const TreeNodePtr &n) { return n->m_tree == nullptr; }),
                        m_tree->m_all.end());
    // Later nodes move up: if nodes 2 and 3 of five go, the former 4 and 5 become 2 and 3.
    m_tree->renumber();
    emit m_tree->nodeRemoved();
}

void TreeNodes::Clear()
{
    emit m_tree->aboutToClear();
    TreeNode *root = m_tree->RootNode();
    // Nodes may be held elsewhere and outlive the lists, so each subtree is detached before the
    // lists are emptied. The view gets one pair of signals for the whole, none for single nodes.
    for (const TreeNodePtr &n : root->m_children)
        m_tree->detach(n.get());
    root->m_children.clear();
    m_tree->m_all.clear();
    m_tree->m_keys.clear();
    emit m_tree->cleared();
}

int TreeNodes::Count() const
{
    return int(m_tree->m_all.size());
}

TreeNodePtr TreeNodes::Item(const TreeRef &ref) const
{
    // Unlike Find, which returns null for an unknown key, this throws.
    const TreeNodePtr n = resolve(ref);
    if (!n)
        throw notFound();
    return n;
}

TreeNodePtr TreeNodes::Find(const QString &key) const
{
    TreeNode *n = m_tree->m_keys.value(key, nullptr);
    return n ? n->shared_from_this() : nullptr;
}

// ---------------------------------------------------------------------------------------
// TreeCtl

TreeCtl::TreeCtl(QObject *parent) : QObject(parent), m_nodes(this), m_root(std::make_shared<TreeNode>())
{
    m_root->m_expanded = true;
}

TreeCtl::~TreeCtl()
{
    for (const TreeNodePtr &n : m_root->m_children) {
        // nodes held elsewhere outlive the tree: cut them loose without events
        std::vector<TreeNode *> stack{n.get()};
        while (!stack.empty()) {
            TreeNode *x = stack.back();
            stack.pop_back();
            x->m_tree = nullptr;
            x->m_index = 0;
            for (const TreeNodePtr &c : x->m_children)
                stack.push_back(c.get());
        }
    }
}

void TreeCtl::detach(TreeNode *node)
{
    // Walks the subtree with its own stack, so a deep tree does not use up the call stack. Child
    // lists are kept, but parent links are cleared, so a removed child can no longer reach the
    // node above it. Taking the nodes out of m_all and the parent's list is left to the caller.
    std::vector<TreeNode *> stack{node};
    while (!stack.empty()) {
        TreeNode *x = stack.back();
        stack.pop_back();
        if (!x->m_key.isEmpty())
            m_keys.remove(x->m_key);
        x->m_tree = nullptr;
        x->m_parent = nullptr;
        x->m_index = 0;
        for (const TreeNodePtr &c : x->m_children)
            stack.push_back(c.get());
    }
    // a removed node can be neither selected nor the drop target
    if (auto s = m_selected.lock(); s && !s->m_tree)
        m_selected.reset();
    if (auto d = m_dropHighlight.lock(); d && !d->m_tree)
        m_dropHighlight.reset();
}

void TreeCtl::renumber()
{
    for (size_t i = 0; i < m_all.size(); ++i)
        m_all[i]->m_index = int(i + 1);
}

TreeNodePtr TreeCtl::SelectedItem() const
{
    return m_selected.lock();
}

void TreeCtl::SetSelectedItem(const TreeNodePtr &node)
{
    // A node of another tree or a removed one is ignored; null passes and clears the selection.
    if (node && node->m_tree != this)
        return;
    if (m_selected.lock() == node)
        return;
    m_selected = node;
    emit selectionChanged();
}

TreeNodePtr TreeCtl::DropHighlight() const
{
    return m_dropHighlight.lock();
}

void TreeCtl::SetDropHighlight(const TreeNodePtr &node)
{
    const TreeNodePtr old = m_dropHighlight.lock();
    if (old == node || (node && node->m_tree != this))
        return;
    // Stored before the signals, so their slots already see the new target. Both nodes are
    // announced, the old one because it loses its mark.
    m_dropHighlight = node;
    if (old)
        emit nodeChanged(old.get());
    if (node)
        emit nodeChanged(node.get());
}

TreeNodePtr TreeCtl::HitTest(double x, double y) const
{
    return m_hitTester ? m_hitTester(x, y) : nullptr;
}

void TreeCtl::SetCheckboxes(bool on)
{
    m_checkboxes = on;
    emit optionsChanged();
}

void TreeCtl::SetOLEDragMode(int v)
{
    m_oleDragMode = v;
    emit optionsChanged();
}

void TreeCtl::SetOLEDropMode(int v)
{
    m_oleDropMode = v;
    emit optionsChanged();
}

void TreeCtl::UserClickNode(const TreeNodePtr &node)
{
    if (!node || node->m_tree != this)
        return;
    // The selection changes first, so a NodeClick slot finds the node already selected. A click on
    // the selected node emits NodeClick without selectionChanged.
    SetSelectedItem(node);
    emit NodeClick(node);
}

void TreeCtl::UserCheckNode(const TreeNodePtr &node, bool checked)
{
    if (!node || node->m_tree != this)
        return;
    node->SetChecked(checked);
    // Emitted here and not in SetChecked, so a box set by code does not count as a user's check.
    emit NodeCheck(node);
}
