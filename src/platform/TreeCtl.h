#pragma once
// The tree control of group, operator, role, rights and report trees: a node store with the
// members of the common controls' tree (Nodes, Node, SelectedItem, DropHighlight, HitTest…)
// and its events as Qt signals, running without a display; TreeCtlView shows it.
//
// Errors are reported as the Basic runtime reports the control's errors: a TreeCtlError
// exception carrying the number (35600 index or key not found, 35602 key not unique, 5 bad
// argument). Callers that probe for a key can use Nodes().Find instead.
//
// Nodes are shared: a node removed from the tree stays readable by whoever still holds it,
// but belongs to no tree any more (no parent, children, index or events).

#include <QHash>
#include <QObject>
#include <QString>
#include <QVariant>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

class QMimeData;
class TreeCtl;
class TreeNode;
using TreeNodePtr = std::shared_ptr<TreeNode>;
Q_DECLARE_METATYPE(TreeNodePtr)

class TreeCtlError : public std::exception
{
public:
    enum { InvalidArgument = 5, IndexOutOfBounds = 35600, KeyNotUnique = 35602 };
    TreeCtlError(int number, const QString &description);
    int Number() const { return m_number; }
    QString Description() const { return m_description; }
    const char *what() const noexcept override { return m_what.constData(); }

private:
    int m_number;
    QString m_description;
    QByteArray m_what;
};

// A node given as the node itself, its key or its 1-based index (or none).
class TreeRef
{
public:
    TreeRef() = default;
    TreeRef(std::nullptr_t) {}
    TreeRef(TreeNodePtr node) : m_node(std::move(node)) { m_kind = m_node ? Node : None; }
    TreeRef(const QString &key) : m_key(key), m_kind(Key) {}
    TreeRef(const char *key) : m_key(QString::fromUtf8(key)), m_kind(Key) {}
    TreeRef(int index) : m_index(index), m_kind(Index) {}
    TreeRef(const QVariant &v);
    bool IsNone() const { return m_kind == None; }

private:
    friend class TreeNodes;
    enum Kind { None, Node, Key, Index };
    TreeNodePtr m_node;
    QString m_key;
    int m_index = 0;
    Kind m_kind = None;
};

class TreeNode : public std::enable_shared_from_this<TreeNode>
{
public:
    QString Key() const { return m_key; }
    void SetKey(const QString &key);           // 35602 when another node has the key
    QString Text() const { return m_text; }
    void SetText(const QString &text);
    QVariant Tag() const { return m_tag; }
    void SetTag(const QVariant &tag) { m_tag = tag; }
    QVariant Image() const { return m_image; }  // an image list index or key
    void SetImage(const QVariant &image);
    QVariant SelectedImage() const { return m_selectedImage; }
    void SetSelectedImage(const QVariant &image);
    bool Bold() const { return m_bold; }
    void SetBold(bool bold);

    int Children() const { return int(m_children.size()); }
    TreeNodePtr Child() const;        // first child
    TreeNodePtr LastChild() const;
    TreeNodePtr Next() const;
    TreeNodePtr Previous() const;
    TreeNodePtr FirstSibling() const;
    TreeNodePtr LastSibling() const;
    TreeNodePtr Parent() const;       // none at the top level
    TreeNodePtr Root() const;         // the top-level node above this one
    int Index() const { return m_index; }  // 1-based; 0 once removed
    QString FullPath(const QString &separator = QStringLiteral("\\")) const;

    bool Expanded() const { return m_expanded; }
    // Expanding from code raises the tree's Expand event (for a node with children) before
    // this returns; collapsing raises Collapse.
    void SetExpanded(bool expanded);
    bool Checked() const { return m_checked; }
    void SetChecked(bool checked);    // from code: no NodeCheck event
    bool Selected() const;
    void SetSelected(bool selected);

    TreeCtl *Tree() const { return m_tree; }

    // Position among the parent's children (0-based); for the view.
    int SiblingIndex() const;
    TreeNode *ParentNode() const { return m_parent; }  // the hidden root at the top level
    const std::vector<TreeNodePtr> &ChildList() const { return m_children; }

private:
    friend class TreeCtl;
    friend class TreeNodes;

    TreeCtl *m_tree = nullptr;
    TreeNode *m_parent = nullptr;
    std::vector<TreeNodePtr> m_children;
    QString m_key;
    QString m_text;
    QVariant m_tag;
    QVariant m_image;
    QVariant m_selectedImage;
    int m_index = 0;
    bool m_expanded = false;
    bool m_checked = false;
    bool m_bold = false;
};

// The node collection of a tree. Relationships for Add: 0 first, 1 last, 2 next,
// 3 previous (siblings of the relative), 4 child (after the existing children).
class TreeNodes
{
public:
    enum Relationship { tvwFirst = 0, tvwLast = 1, tvwNext = 2, tvwPrevious = 3, tvwChild = 4 };

    explicit TreeNodes(TreeCtl *tree) : m_tree(tree) {}

    TreeNodePtr Add(const TreeRef &relative = {}, int relationship = tvwLast, const QString &key = QString(),
                    const QString &text = QString(), const QVariant &image = QVariant(),
                    const QVariant &selectedImage = QVariant());
    // Removes a node (by node, key or index) with all its descendants; their keys are free
    // at once.
    void Remove(const TreeRef &node);
    void Clear();
    int Count() const;
    // The node at a 1-based index (in adding order) or with a key; 35600 when none.
    TreeNodePtr Item(const TreeRef &node) const;
    TreeNodePtr operator()(const TreeRef &node) const { return Item(node); }
    // The node with a key, or none (no error).
    TreeNodePtr Find(const QString &key) const;

private:
    TreeNodePtr resolve(const TreeRef &ref) const;
    TreeCtl *m_tree;
};

class TreeCtl : public QObject
{
    Q_OBJECT
public:
    enum DropEffect { deNone = 0, deCopy = 1, deMove = 2 };
    enum DragState { dsEnter = 0, dsLeave = 1, dsOver = 2 };

    explicit TreeCtl(QObject *parent = nullptr);
    ~TreeCtl() override;

    TreeNodes &Nodes() { return m_nodes; }
    const TreeNodes &Nodes() const { return m_nodes; }

    QString Name() const { return m_name; }
    void SetName(const QString &name) { m_name = name; }
    QString Tag() const { return m_tag; }
    void SetTag(const QString &tag) { m_tag = tag; }

    TreeNodePtr SelectedItem() const;
    void SetSelectedItem(const TreeNodePtr &node);  // none clears the selection
    TreeNodePtr DropHighlight() const;
    void SetDropHighlight(const TreeNodePtr &node);
    // The node under a point (twips from the control's top-left corner), when a view shows
    // the tree; none otherwise.
    TreeNodePtr HitTest(double x, double y) const;
    void SetHitTester(std::function<TreeNodePtr(double, double)> tester) { m_hitTester = std::move(tester); }

    int LabelEdit() const { return m_labelEdit; }       // 0 automatic, 1 manual
    void SetLabelEdit(int v) { m_labelEdit = v; }
    bool Checkboxes() const { return m_checkboxes; }
    void SetCheckboxes(bool on);
    int OLEDragMode() const { return m_oleDragMode; }   // 0 manual, 1 automatic
    void SetOLEDragMode(int v);
    int OLEDropMode() const { return m_oleDropMode; }   // 0 none, 1 manual
    void SetOLEDropMode(int v);
    QString PathSeparator() const { return m_pathSeparator; }
    void SetPathSeparator(const QString &s) { m_pathSeparator = s; }

    // The user's actions as the view reports them (the events follow).
    void UserClickNode(const TreeNodePtr &node);   // selects it and raises NodeClick
    void UserCheckNode(const TreeNodePtr &node, bool checked);  // raises NodeCheck

    // The hidden node above the top level; for the view.
    TreeNode *RootNode() const { return m_root.get(); }

signals:
    void Expand(const TreeNodePtr &node);
    void Collapse(const TreeNodePtr &node);
    void NodeClick(const TreeNodePtr &node);
    void NodeCheck(const TreeNodePtr &node);
    void Click();
    void DblClick();
    void MouseDown(int button, int shift, double x, double y);
    void MouseUp(int button, int shift, double x, double y);
    void KeyDown(int &keyCode, int shift);
    void OLEStartDrag(QMimeData *data, int &allowedEffects);
    void OLEDragOver(const QMimeData *data, int &effect, int button, int shift, double x, double y, int state);
    void OLEDragDrop(const QMimeData *data, int &effect, int button, int shift, double x, double y);
    void OLECompleteDrag(int &effect);

    // Notifications for the view.
    void nodeAboutToBeAdded(TreeNode *parent, int position);
    void nodeAdded(TreeNode *node);
    void nodeAboutToBeRemoved(TreeNode *parent, int position);
    void nodeRemoved();
    void aboutToClear();
    void cleared();
    void nodeChanged(TreeNode *node);
    void nodeExpandedChanged(TreeNode *node);
    void selectionChanged();
    void optionsChanged();

private:
    friend class TreeNode;
    friend class TreeNodes;

    void renumber();
    void detach(TreeNode *node);

    TreeNodes m_nodes;
    TreeNodePtr m_root;
    std::vector<TreeNodePtr> m_all;          // adding order
    QHash<QString, TreeNode *> m_keys;
    std::weak_ptr<TreeNode> m_selected;
    std::weak_ptr<TreeNode> m_dropHighlight;
    std::function<TreeNodePtr(double, double)> m_hitTester;
    QString m_name;
    QString m_tag;
    QString m_pathSeparator = QStringLiteral("\\");
    int m_labelEdit = 0;
    int m_oleDragMode = 0;
    int m_oleDropMode = 0;
    bool m_checkboxes = false;
};
