/*
 * Fills a tree control from a self-referencing table and carries out commands on its selected
 * node. LoadSelfTree sets what the rest relies on: the ID in the node key, the level in the node's
 * Tag and the table name in the tree's Tag, which UserDel reads to choose how to delete. The
 * editing commands check the selection, write to the database and touch the tree only once that
 * succeeded, so a failed write leaves the tree as it was.
 */
#include "OperatorTree.h"

#include "DbAdo.h"
#include "MsgService.h"
#include "SqlDialect.h"
#include "VbRuntime.h"
#include "mdlFile.h"
#include "mdlRights.h"
#include "mdlUsers.h"

#include <QHash>

namespace
{
void warn(const QString &text)
{
    MsgBox(text, MsgService::OKOnly, MsgService::Exclamation);
}

struct Row
{
    int id, parent;
    QString name;
};

// A node and its subtree, to be put back elsewhere.
struct Branch
{
    QString key, text;
    QVariant tag, image, selImage;
    bool checked = false;
    QList<Branch> children;
};

// Copies the node and, by recursion, its subtree into plain values that outlive the node's
// removal. A move keeps only the fields of Branch, so a further property has to be added here and
// in restore.
Branch capture(const TreeNodePtr &node)
{
    Branch b{node->Key(), node->Text(), node->Tag(), node->Image(), node->SelectedImage(), node->Checked(), {}};
    for (TreeNodePtr c = node->Child(); c; c = c->Next())
        b.children.append(capture(c));
    return b;
}

// Puts the top node at the given relation to relative and its descendants below it in their
// captured order. The captured keys are used again, so the old nodes must have left the tree
// first.
TreeNodePtr restore(TreeCtl &tree, const TreeRef &relative, int relationship, const Branch &b)
{
    TreeNodePtr n = tree.Nodes().Add(relative, relationship, b.key, b.text, b.image, b.selImage);
    n->SetTag(b.tag);
    n->SetChecked(b.checked);
    for (const Branch &c : b.children)
        restore(tree, n, TreeNodes::tvwChild, c);
    return n;
}
}

int NodeKeyValue(const TreeNodePtr &node)
{
    return node ? static_cast<int>(Vb::Val(node->Key())) : 0;
}

int NodeLevel(const TreeNodePtr &node)
{
    return node ? static_cast<int>(Vb::Val(node->Tag().toString())) : 0;
}

// Reads the whole table with one query, indexes the rows by parent and builds the tree from that
// index. The tree is emptied before the query, so a failure leaves it empty. A row whose chain of
// parents reaches no top-level row is not shown.
bool LoadSelfTree(TreeCtl &tree, DbAdo &db, const QString &table, const QList<int> &topIDs, int maxLevels,
                  bool childrenOfTop)
{
    tree.Nodes().Clear();
    tree.SetTag(table);
    const QString tbl = SqlCheckedName(table);
    RecordsetPtr rs = tbl.isEmpty() ? nullptr
                                    : db.OpenRecordset(QStringLiteral("Select ID, ParentID, Name From ") + tbl
                                                       + QStringLiteral(" Order By ParentID, OrderNo, ID"));
    if (!rs) {
        WriteErrLog(QStringLiteral("mdlIndex"), QStringLiteral("LoadIndex"), table, db.LastError());
        return false;
    }
    QList<Row> rows;
    QHash<int, QList<int>> children;
    for (; !rs->Eof(); rs->MoveNext()) {
        const Row r{static_cast<int>(Vb::Val(rs->Value(0).toString())), static_cast<int>(Vb::Val(rs->Value(1).toString())),
                    rs->Value(2).toString()};
        // Holds positions in rows, since pointers would dangle when the list grows. The query's
        // order carries over to each parent's children.
        children[r.parent].append(static_cast<int>(rows.size()));
        rows.append(r);
    }
    QSet<int> seen;
    std::function<void(const TreeNodePtr &, int, int)> addBelow = [&](const TreeNodePtr &parent, int parentID, int level) {
        // With maxLevels 2, the calls for levels 1 and 2 add nodes and a call for level 3 returns
        // here; 0 means no limit.
        if (maxLevels > 0 && level > maxLevels)
            return;
        for (int i : children.value(parentID)) {
            const Row &r = rows.at(i);
            // An ID already in the tree is skipped, so rows that name each other as parent cannot
            // recurse without end.
            if (seen.contains(r.id))
                continue;
            seen.insert(r.id);
            TreeNodePtr n = tree.Nodes().Add(parent ? TreeRef(parent) : TreeRef(), parent ? TreeNodes::tvwChild : TreeNodes::tvwLast,
                                             QString::number(r.id) + QLatin1Char('K'), r.name, 1, 2);
            n->SetTag(level);
            addBelow(n, r.id, level + 1);
        }
    };
    if (childrenOfTop) {
        // The rows named in topIDs are not shown themselves; their children follow the order of
        // that list, and an empty list leaves the tree empty.
        for (int top : topIDs)
            addBelow(nullptr, top, 1);
        return true;
    }
    for (int i : children.value(0)) {
        const Row &r = rows.at(i);
        if (!topIDs.isEmpty() && !topIDs.contains(r.id))
            continue;
        seen.insert(r.id);
        TreeNodePtr n = tree.Nodes().Add(TreeRef(), TreeNodes::tvwLast, QString::number(r.id) + QLatin1Char('K'), r.name, 1, 2);
        n->SetTag(1);
        addBelow(n, r.id, 2);
    }
    return true;
}

bool UserDel(TreeCtl &treeIndex, DbAdo &db, const QString &strRelTblName, bool bAllow)
{
    const TreeNodePtr node = treeIndex.SelectedItem();
    if (!node)
        return false;
    if (!CanDeleteUserNode(NodeLevel(node), node->Children() > 0, node->Text(), bAllow))
        return false;
    if (MsgBox(QStringLiteral("确实要删除用户：\r\r") + node->Text(), MsgService::OKCancel, MsgService::Question)
        != MsgService::OK)
        return false;
    const int id = NodeKeyValue(node);
    QString error;
    bool ok = false;
    // Operators go through DeleteUser. For another table the row is deleted here and, when a
    // related table is named, its rows of that group move to group 1.
    if (treeIndex.Tag().compare(QLatin1String("Sys_Users"), Qt::CaseInsensitive) == 0) {
        ok = DeleteUser(db, id, &error);
    } else {
        const QString tbl = SqlCheckedName(treeIndex.Tag());
        const QString rel = SqlCheckedName(strRelTblName);
        DbTransaction tr(db);
        // The chain stops at the first failure, so Commit is reached only after the statements
        // before it succeeded.
        ok = !tbl.isEmpty() && db.ExecuteSqlParams(QStringLiteral("Delete From ") + tbl + QStringLiteral(" Where ID=?"), {id})
             && (strRelTblName.isEmpty()
                 || (!rel.isEmpty()
                     && db.ExecuteSqlParams(QStringLiteral("Update ") + rel + QStringLiteral(" set GroupID=1 where GroupID=?"), {id})))
             && tr.Commit();
        error = db.LastError();
    }
    if (!ok) {
        warn(QStringLiteral("删除失败：") + error);
        return false;
    }
    treeIndex.Nodes().Remove(node);
    return true;
}

bool ProcUserAdd(TreeCtl &tree, bool bGroup, const UserAdder &adder)
{
    const TreeNodePtr sel = tree.SelectedItem();
    if (!sel) {
        warn(QStringLiteral("请选定要增加的节点！"));
        return false;
    }
    // A new operator joins the selected group, or the group of the selected operator: an
    // operator is never the parent of another.
    TreeNodePtr group = sel;
    while (group->Parent())
        group = group->Parent();
    QString name;
    const int id = adder(bGroup ? 0 : NodeKeyValue(group), name);
    if (id <= 0)
        return false;
    const QString key = QString::number(id) + QLatin1Char('K');
    TreeNodePtr n = bGroup ? tree.Nodes().Add(TreeRef(), TreeNodes::tvwLast, key, name, 1, 2)
                           : tree.Nodes().Add(group, TreeNodes::tvwChild, key, name, 1, 2);
    // A new group gets level 1 and an operator its group's level plus one, so 2 under a top-level
    // group, the least that CanChangePwd accepts.
    n->SetTag(bGroup ? 1 : NodeLevel(group) + 1);
    return true;
}

bool RenameUserNode(TreeCtl &tree, DbAdo &db)
{
    if (CheckPermDenied(1034, 3))
        return false;
    const TreeNodePtr node = tree.SelectedItem();
    if (!node || NodeLevel(node) == 0)
        return false;
    QString name = node->Text();
    if (!MsgService::Instance().Input(QStringLiteral("请输入目录 [") + node->Text() + QStringLiteral("] 的新名称："),
                                      QString(), name)
        || name.trimmed().isEmpty() || name.trimmed() == node->Text())
        return false;
    if (!RenameUser(db, NodeKeyValue(node), name))
        return false;
    node->SetText(name.trimmed());
    return true;
}

bool MoveUserNode(TreeCtl &tree, DbAdo &db, int direction)
{
    if (CheckPermDenied(1034, 3))
        return false;
    const TreeNodePtr node = tree.SelectedItem();
    if (!node || node->Key() == QLatin1String("0K"))
        return false;
    const TreeNodePtr ref = direction == 0 ? node->Previous() : node->Next();
    if (!ref)
        return false;
    // The siblings' new order, stored before the tree changes.
    QList<int> order;
    for (TreeNodePtr s = node->FirstSibling(); s; s = s->Next())
        if (s != node)
            order.append(NodeKeyValue(s));
    const int at = static_cast<int>(order.indexOf(NodeKeyValue(ref)));
    // The moved node is not in the list yet, so its place is counted from the neighbour. With
    // siblings 4, 7, 9, moving 9 up finds 7 at position 1 and gives 4, 9, 7; moving 4 down finds 7
    // at position 0 and inserts at 1, giving 7, 4, 9.
    order.insert(direction == 0 ? at : at + 1, NodeKeyValue(node));
    if (!SaveUserOrder(db, order))
        return false;
    // The branch must be captured before Remove takes the node out; ref is a sibling, so it stays
    // in the tree as the anchor.
    const Branch b = capture(node);
    tree.Nodes().Remove(node);
    const TreeNodePtr moved = restore(tree, ref, direction == 0 ? TreeNodes::tvwPrevious : TreeNodes::tvwNext, b);
    tree.SetSelectedItem(moved);
    return true;
}

bool UpdateTreeGroupFlags(TreeCtl &tree, DbAdo &db)
{
    QList<int> ids;
    for (int i = 1; i <= tree.Nodes().Count(); ++i) {
        const TreeNodePtr n = tree.Nodes().Item(i);
        // Only nodes that have children now are collected, so an empty group is not in the list.
        if (n->Children() > 0)
            ids.append(NodeKeyValue(n));
    }
    return UpdateGroupFlags(db, ids);
}

bool CanChangePwd(const TreeCtl &tree)
{
    const TreeNodePtr node = tree.SelectedItem();
    if (!node || NodeLevel(node) < 2) {
        warn(QStringLiteral("请选择用户 ！"));
        return false;
    }
    return true;
}
