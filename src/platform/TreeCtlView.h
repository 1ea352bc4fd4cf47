#pragma once
// The Qt view of a TreeCtl: a tree view with optional check boxes and images, that raises
// the tree's events (NodeClick on a click or keyboard move, NodeCheck, Expand through the
// node's Expanded, MouseDown, DblClick, KeyDown, OLEDragOver, OLEDragDrop) and answers its
// HitTest. Coordinates are twips from the control's top-left corner.
//
// Drags: with OLEDragMode 1 a drag of a node carries its key as text and as
// TreeCtlView::NodeMimeType; with OLEDropMode 1 drags over the view raise OLEDragOver (the
// handler sets the effect; 0 refuses) and a drop raises OLEDragDrop.

#include "TreeCtl.h"

#include <QIcon>
#include <QPointer>
#include <QTreeView>

class TreeCtlAdapter;

class TreeCtlView : public QTreeView
{
    Q_OBJECT
public:
    static constexpr const char *NodeMimeType = "application/x-spadesk-treenode";

    // A view with a tree of its own.
    explicit TreeCtlView(QWidget *parent = nullptr);
    // A view over a tree that the caller owns. The tree may go first: a window's tree member
    // is destroyed before the window's child widgets, this view among them.
    explicit TreeCtlView(TreeCtl *tree, QWidget *parent = nullptr);
    ~TreeCtlView() override;

    TreeCtl *Tree() const { return m_tree; }

    // The image list: a node's Image is a 1-based index into icons or one of the keys.
    void SetImageList(const QStringList &keys, const QList<QIcon> &icons);
    QIcon ImageFor(const QVariant &image) const;

    QModelIndex IndexOf(const TreeNode *node) const;
    TreeNodePtr NodeAt(const QModelIndex &index) const;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void init();
    void applyOptions();
    QPointF toTwips(const QPoint &viewportPos) const;

    QPointer<TreeCtl> m_tree;
    TreeCtlAdapter *m_adapter = nullptr;
    QStringList m_imageKeys;
    QList<QIcon> m_icons;
    bool m_syncing = false;
    bool m_userMove = false;
};
