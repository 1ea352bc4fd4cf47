/*
 * Shows a database table of groups, linked by ParentID, as a tree and carries edits made there
 * back to the table. The tree's Tag names the table, and a node's key is its row ID plus "K", so
 * the ID for a query is read back from the key. LoadIndex and LoadIndexEx read one level per call:
 * a placeholder child marks a node whose rows are still unread, and a further call with that node
 * swaps it for them; LoadIndexAll recurses instead. Adding, renaming and hiding commit to the
 * database before the tree changes, while a move rearranges the nodes first and then saves their
 * order. Errors thrown by the tree are caught and logged here.
 */
#include "mdlIndex.h"

#include "DbAdo.h"
#include "Err.h"
#include "FlexGrid.h"
#include "MsgService.h"
#include "MainWindowService.h"
#include "Recordset.h"
#include "SqlDialect.h"
#include "VbRuntime.h"
#include "mdlDataBase.h"
#include "mdlFile.h"
#include "mdlGridNav.h"
#include "mdlGridOrder.h"
#include "mdlRights.h"

#include <QStringList>
#include <limits>
#include <vector>

// Being a QPointer, it turns null when the object it points to is destroyed, so IndexDragOver
// needs only a null check before using it.
QPointer<QObject> gDragSource;

namespace
{
const QString kModule = QStringLiteral("mdlIndex");
// Stands between a node's key and the placeholder's suffix. Row keys are digits followed by a
// letter, so none of them can equal a placeholder's key.
const QString kCr = QStringLiteral("\r");

// Holds the dialog that SetGroupInputDialog sets and indexAdd calls. It is empty until set, and
// indexAdd then gives up without adding anything. As a local static it exists from the first call
// on, whatever the start order of other units.
GroupInputDialog &groupDialog()
{
    static GroupInputDialog dialog;
    return dialog;
}

// Logs under the module with a pending error of the given number.
void logErr(const QString &proc, const QString &extra, int number, const QString &desc)
{
    // WriteErrLog gets neither the number nor the text as an argument, so the error is raised
    // before the call. The number 0 would mean no error, hence the 5 in its place.
    Err::Raise(number == 0 ? 5 : number, desc);
    WriteErrLog(kModule, proc, extra);
}

// The tree's group table as a checked name; empty (and logged) when it is not one.
QString treeTable(const TreeCtl &tree, const QString &proc, const QString &extra = QString())
{
    // A table name goes into the SQL text as it stands and cannot be quoted like a value, so it is
    // checked here. Callers must stop when the result is empty.
    const QString t = SqlCheckedName(tree.Tag());
    if (t.isEmpty())
        logErr(proc, extra, 5, QStringLiteral("group table name is not valid: ") + tree.Tag());
    return t;
}

// Whole numbers of an ID list, joined by ","; texts that are not numbers are dropped.
QString idListSql(const QString &list)
{
    // Each part is rebuilt from its parsed number, so only digits, signs and commas reach the SQL
    // text: "3, x,,7" gives "3,7".
    QStringList out;
    for (const QString &part : list.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const qlonglong v = part.trimmed().toLongLong(&ok);
        if (ok)
            out << QString::number(v);
    }
    // Callers read an empty result as no filter at all. A list such as "x" must therefore not end
    // up empty, or it would show every group instead of none.
    if (out.isEmpty() && !list.trimmed().isEmpty())
        return QStringLiteral("0");  // a list of nothing usable shows nothing
    return out.join(QLatin1Char(','));
}

// Gives 0 both for no node and for a Tag without a leading number, so top-level loading can pass a
// null parent and count up from 0.
int tagValue(const TreeNodePtr &node)
{
    return node ? Vb::CInt(Vb::Val(node->Tag().toString())) : 0;
}

// Finding a placeholder is the test for children that are not loaded yet; LoadIndex, LoadIndexEx
// and indexAdd all rely on it. A null result for an existing node means that its children count as
// loaded.
TreeNodePtr findPlaceholder(const TreeNodePtr &node)
{
    if (!node)
        return nullptr;
    const QString dummy = GetDummyNodeKey(node->Key());
    for (const TreeNodePtr &child : node->ChildList())
        if (child->Key() == dummy)
            return child;
    return nullptr;
}

// Gives a node one child before its rows are read, so that it can be expanded. The node must not
// have a placeholder yet, as keys are unique in the tree.
void addPlaceholder(TreeCtl &tree, const TreeNodePtr &node)
{
    tree.Nodes().Add(node, TreeNodes::tvwChild, GetDummyNodeKey(node->Key()));
}

// Whether the group has at least one child row (any, whatever the list or condition).
bool hasChildRows(DbAdo &db, const QString &table, int id, bool *ok)
{
    const RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select Top 1 ID From ") + table
                                                 + QStringLiteral(" Where ParentID =") + QString::number(id),
                                             2, 3, 3, 300);
    *ok = bool(rs);
    // A failed query returns false as well. Only ok tells it from a group without children, and
    // LoadIndex logs that case.
    return rs && rs->RecordCount() >= 1;
}

// True for "12K"; false for a detail entry "12C", for "0K" and for a key that still carries the
// "M" of a move. Nodes refused here get no OrderNo.
bool isGroupNode(const TreeNodePtr &node)
{
    return node && !IsDummyNode(node) && node->Key().endsWith(QLatin1Char('K')) && GetNodeKeyID(node->Key()) != 0;
}

QString permDeniedMoveText()
{
    return QStringLiteral("用户") + gUserName
           + QStringLiteral("没有对该操作的权限，请联系管理员为您开通权限,需要有分组管理修改权限！") + QStringLiteral("\r\r")
           + QStringLiteral("您也可以 单击 【文件】再选择【用户设置】或者【操作员管理】进行操作授权！");
}

// Detail tables may lack GroupID or GroupName, so the updates ask here before naming either
// column.
bool tableHasColumn(DbAdo &db, const QString &table, const QString &column)
{
    for (const QString &c : db.TableColumns(table))
        if (c.compare(column, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Writes OrderNo 0, 1, 2 ... of the group nodes among children, in one transaction.
bool renumberNodes(const std::vector<TreeNodePtr> &children, DbAdo &db, const QString &table)
{
    // The number is the count of groups taken so far, so skipped nodes leave no gap: children 5K,
    // 9C, 7K give 5 the order 0 and 7 the order 1.
    std::vector<std::pair<qint64, int>> orders;
    for (const TreeNodePtr &child : children)
        if (isGroupNode(child))
            orders.emplace_back(GetNodeKeyID(child->Key()), int(orders.size()));
    // Commit is reached only when SaveOrderNos succeeded, so a partly written order is not
    // committed.
    DbTransaction trans(db);
    return SaveOrderNos(db, table, orders) && trans.Commit();
}

// The siblings of a node: its parent's children, or the top-level nodes.
std::vector<TreeNodePtr> siblingsOf(TreeCtl &tree, const TreeNodePtr &node)
{
    if (const TreeNodePtr parent = node->Parent())
        return parent->ChildList();
    return tree.RootNode()->ChildList();
}

// Gathers keys and not node pointers, because a move replaces the nodes by copies that end up with
// the same keys.
void collectExpanded(const TreeNodePtr &node, QStringList &keys)
{
    if (node->Expanded())
        keys << node->Key();
    for (const TreeNodePtr &child : node->ChildList())
        collectExpanded(child, keys);
}

// With lMode 1 the new group goes under the selected node, or under the first node when none is
// selected; with another value it becomes a sibling of the selected one. The row is committed
// first and the node is added after it. The argument proc only names the caller in the log.
void indexAdd(TreeCtl &tree, DbAdo &db, int lMode, const QString &proc)
{
    if (IsPermDenied(kRightGroupEdit, 2)) {
        MsgBox(PermDeniedText(), MsgService::OKOnly, MsgService::Exclamation);
        return;
    }
    const QString table = treeTable(tree, proc);
    if (table.isEmpty())
        return;
    // In an empty tree the call creates the root group and ends there, without asking for a name;
    // the next call can add a group below it.
    if (tree.Nodes().Count() == 0) {
        AddRootGroup(tree, db);
        return;
    }
    const TreeNodePtr selected = tree.SelectedItem();
    TreeNodePtr parent;
    if (lMode == 1) {
        parent = selected ? selected : tree.Nodes().Item(1);
    } else {
        if (!selected) {
            logErr(proc, QString(), 91, QStringLiteral("no node is selected"));
            return;
        }
        // A sibling is a child of the selected node's parent. A top-level node has no parent, so
        // the request is refused with a message.
        parent = selected->Parent();
        if (!parent) {
            MsgBox(QStringLiteral("该节点为根节点，不能增加同级节点！"), MsgService::OKOnly, MsgService::Exclamation);
            return;
        }
    }
    const int parentID = GetNodeKeyID(parent->Key());
    const RecordsetPtr rsParent =
        db.OpenRecordset(QStringLiteral("Select * From ") + table + QStringLiteral(" Where ID=") + QString::number(parentID));
    if (!rsParent) {
        logErr(proc, QString(), 5, db.LastError());
        return;
    }
    // The group has a node but no longer a row in the table, so there is nothing to attach a child
    // to.
    if (rsParent->Eof())
        return;
    // RelKey and Code are optional columns. Both are read before the recordset is closed, as the
    // parent's values are needed after the dialog.
    const bool hasRelKey = rsParent->HasField(QStringLiteral("RelKey"));
    const QString parentRelKey = hasRelKey ? rsParent->Value(QStringLiteral("RelKey")).toString() : QString();
    const QString parentCode =
        rsParent->HasField(QStringLiteral("Code")) ? rsParent->Value(QStringLiteral("Code")).toString() : QString();
    rsParent->Close();

    QString code, name;
    if (!groupDialog() || !groupDialog()(QStringLiteral("分组维护"), parentCode, QString(), code, name))
        return;
    code = code.trimmed();
    name = name.trimmed();
    if (name.isEmpty()) {
        MsgBox(QStringLiteral("分组名称不能为空！"), MsgService::OKOnly, MsgService::Exclamation);
        return;
    }
    // This recordset does two jobs. Its rows show whether the name is taken anywhere in the table,
    // not only under this parent; when it has none, it stays open and takes the new row through
    // AddNew.
    RecordsetPtr rs =
        db.OpenRecordset(QStringLiteral("Select * From ") + table + QStringLiteral(" Where Name=") + SqlText(name));
    if (!rs) {
        logErr(proc, QString(), 5, db.LastError());
        return;
    }
    if (!rs->Eof()) {
        MsgBox(QStringLiteral("分组[") + name + QStringLiteral("]已经存在，请重新输入！"), MsgService::OKOnly,
               MsgService::Exclamation);
        return;
    }

    int newID = 0;
    {
        // The block ends the transaction before the tree is touched, because renumberNodes opens
        // one of its own further down. A return from inside the block leaves without Commit.
        DbTransaction trans(db);
        rs->AddNew();
        rs->SetValue(QStringLiteral("ParentID"), parentID);
        if (rs->HasField(QStringLiteral("Code")))
            rs->SetValue(QStringLiteral("Code"), code);
        rs->SetValue(QStringLiteral("Name"), name);
        if (rs->HasField(QStringLiteral("OrderNo"))) {
            // The last place among its siblings, also for a parent loaded after this.
            const RecordsetPtr rsMax = db.OpenRecordset(QStringLiteral("Select Max(OrderNo) From ") + table
                                                        + QStringLiteral(" Where ParentID=") + QString::number(parentID));
            // Max over no rows still returns one row, holding Null. The first child therefore gets
            // 0, while a highest order of 4 gives 5.
            const QVariant maxOrder = rsMax && !rsMax->Eof() ? rsMax->Value(0) : QVariant();
            rs->SetValue(QStringLiteral("OrderNo"), maxOrder.isValid() && !maxOrder.isNull() ? maxOrder.toInt() + 1 : 0);
        }
        // The path in RelKey needs the new ID, so the row is saved before RelKey is written. An ID
        // of 0 means that saving failed.
        newID = UpdateNewID(*rs, db, table);
        if (newID == 0) {
            logErr(proc, QString(), 5, rs->LastError());
            return;
        }
        // RelKey is the path of IDs from the top: a parent with "1,4" and a new ID of 9 give
        // "1,4,9".
        if (hasRelKey
            && !db.ExecuteSql(QStringLiteral("Update ") + table + QStringLiteral(" set RelKey=")
                                  + SqlText(parentRelKey + QLatin1Char(',') + QString::number(newID))
                                  + QStringLiteral(" Where ID=") + QString::number(newID),
                              600)) {
            logErr(proc, QString(), 5, db.LastError());
            return;
        }
        if (!trans.Commit()) {
            logErr(proc, QString(), 5, db.LastError());
            return;
        }
    }

    // The row is committed by now. An error from here on is logged and leaves the group in the
    // table, even if its node is missing from the tree.
    try {
        // A parent whose children are not loaded yet loads them now (the new row among
        // them), so that the new node is not added a second time later.
        if (findPlaceholder(parent))
            parent->SetExpanded(true);
        const QString key = QString::number(newID) + QLatin1Char('K');
        TreeNodePtr node = tree.Nodes().Find(key);
        // Expanding the parent may already have brought the new node in with its siblings. Adding
        // it again would throw, as its key is taken, hence the search first.
        if (!node) {
            if (const TreeNodePtr dummy = findPlaceholder(parent))
                tree.Nodes().Remove(dummy);  // nobody loaded it: the parent counts as loaded
            node = tree.Nodes().Add(parent, TreeNodes::tvwChild, key, name, 1, 2);
            node->SetTag(tagValue(parent) + 1);
        }
        tree.SetSelectedItem(node);
        // Saves the order the tree now shows for all groups under this parent, the new one
        // included, as 0, 1, 2 and so on.
        if (!renumberNodes(parent->ChildList(), db, table))
            logErr(proc, QString(), 5, db.LastError());
    } catch (const TreeCtlError &e) {
        logErr(proc, QString(), e.Number(), e.Description());
    }
}

// Changes a group's name in the group table, in the detail table when one is given, and last in
// the node. The separator divides a code from the name in the node's text; only the name can be
// edited.
void indexReName(TreeCtl &tree, DbAdo &db, const QString &strDetailTable, QChar separator, const QString &proc)
{
    if (IsPermDenied(kRightGroupEdit, 3)) {
        MsgBox(PermDeniedText(), MsgService::OKOnly, MsgService::Exclamation);
        return;
    }
    const TreeNodePtr node = tree.SelectedItem();
    // A Tag of 0 marks the root made by AddRootGroup and the top nodes of LoadIndexEx and
    // LoadIndexAll; these cannot be renamed.
    if (!node || tagValue(node) == 0)
        return;
    const QString table = treeTable(tree, proc);
    if (table.isEmpty())
        return;
    // A blank detail table is allowed and leaves only the group table to update. A name that fails
    // the check stops the call before the user is asked anything.
    QString detail;
    if (!strDetailTable.trimmed().isEmpty()) {
        detail = SqlCheckedName(strDetailTable.trimmed());
        if (detail.isEmpty()) {
            logErr(proc, QString(), 5, QStringLiteral("detail table name is not valid: ") + strDetailTable);
            return;
        }
    }
    const QString text = node->Text();
    // With "|" the text "A01|Tools" splits into the prefix "A01|" and the name "Tools". Without a
    // separator the whole text is the name and the prefix stays empty.
    const int sep = text.indexOf(separator);
    const QString prefix = sep >= 0 ? text.left(sep + 1) : QString();
    const QString oldName = sep >= 0 ? text.mid(sep + 1) : text;

    QString newName = oldName;
    if (!MsgService::Instance().Input(QStringLiteral("请输入目录 [") + oldName + QStringLiteral("] 的新名称："), QString(),
                                      newName))
        return;
    newName = newName.trimmed();
    if (newName.isEmpty())
        return;

    // The group's own row is left out of the search, so confirming the unchanged name, or changing
    // only its letter case, is not reported as a duplicate.
    const int id = GetNodeKeyID(node->Key());
    const RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select ID From ") + table + QStringLiteral(" Where Name=")
                                             + SqlText(newName) + QStringLiteral(" And ID<>") + QString::number(id));
    if (!rs) {
        logErr(proc, QString(), 5, db.LastError());
        return;
    }
    if (!rs->Eof()) {
        MsgBox(QStringLiteral("分组[") + newName + QStringLiteral("]已经存在，请重新输入！"), MsgService::OKOnly,
               MsgService::Exclamation);
        return;
    }

    // Both updates share one transaction, so the name in the group table and its copy in the
    // detail table change together or not at all.
    DbTransaction trans(db);
    bool ok = db.ExecuteSql(QStringLiteral("Update ") + table + QStringLiteral(" Set Name =") + SqlText(newName)
                                + QStringLiteral(" Where ID =") + QString::number(id),
                            600);
    // Without a GroupID column the old name is the only link between the records and their group,
    // so the match falls back to it.
    if (ok && !detail.isEmpty()) {
        // The records of this group, by its ID; a name shared with another group's records
        // must not rename those.
        if (tableHasColumn(db, detail, QStringLiteral("GroupID")))
            ok = db.ExecuteSql(QStringLiteral("Update ") + detail + QStringLiteral(" Set GroupName =") + SqlText(newName)
                                   + QStringLiteral(" Where GroupID =") + QString::number(id),
                               600);
        else
            ok = db.ExecuteSql(QStringLiteral("Update ") + detail + QStringLiteral(" Set GroupName =") + SqlText(newName)
                                   + QStringLiteral(" Where GroupName =") + SqlText(oldName),
                               600);
    }
    if (!ok || !trans.Commit()) {
        logErr(proc, QString(), 5, db.LastError());
        return;
    }
    // Reached only after the commit, so the tree does not show a name the database refused. The
    // code prefix is put back in front.
    node->SetText(prefix + newName);
}
}  // namespace

// The key "12K" gives "12K", a carriage return and "T". IsDummyNode and findPlaceholder compare
// with this exact text, so all placeholder keys must be made here.
QString GetDummyNodeKey(const QString &strKey)
{
    return strKey + kCr + QLatin1Char('T');
}

// Reads the digits at the start of a key: "12K" gives 12 and "7C" gives 7. A key that starts with
// anything else, a minus sign included, gives 0, which callers treat as no group. A placeholder's
// key yields its parent's ID.
int GetNodeKeyID(const QString &strKey)
{
    int i = 0;
    while (i < strKey.size() && strKey.at(i).isSpace())
        ++i;
    qlonglong v = 0;
    bool any = false;
    for (; i < strKey.size() && strKey.at(i) >= QLatin1Char('0') && strKey.at(i) <= QLatin1Char('9'); ++i) {
        v = v * 10 + (strKey.at(i).unicode() - '0');
        any = true;
        // Checked after each digit, while the 64-bit value is still far from its own limit. An ID
        // beyond the int range, such as 2147483648, gives 0 and not a wrapped number.
        if (v > std::numeric_limits<int>::max())
            return 0;
    }
    return any ? int(v) : 0;
}

// Compares with the parent's current key, so a placeholder is recognised only while both keys
// match. A top-level node has no parent and is never one.
bool IsDummyNode(const TreeNodePtr &node)
{
    if (!node)
        return false;
    const TreeNodePtr parent = node->Parent();
    return parent && node->Key() == GetDummyNodeKey(parent->Key());
}

// Without ndParent the top level is loaded, otherwise the unread children of ndParent. bShowCode
// is also an output: it comes back false when the table has no Code column or a row's key was
// already in the tree, so the caller can pass the new value to later calls.
void LoadIndex(TreeCtl &tree, DbAdo &db, const TreeNodePtr &ndParent, int lTopID, bool &bShowCode,
               const QString &strIDList, const QString &strCondition)
{
    QString strSql;
    const QString tableText = tree.Tag();
    // Captures strSql by reference, so each log entry shows the statement as it stands at that
    // moment, and an empty one before it is built.
    auto extra = [&] {
        return QStringLiteral("ndParent strTableName=") + tableText + QStringLiteral("strSql: ") + strSql;
    };
    const QString table = SqlCheckedName(tableText);
    if (table.isEmpty()) {
        logErr(QStringLiteral("LoadIndex"), extra(), 5, QStringLiteral("group table name is not valid"));
        return;
    }
    const QString ids = idListSql(strIDList);
    try {
        if (ndParent) {
            const TreeNodePtr dummy = findPlaceholder(ndParent);
            // No placeholder means that the children are already there. Expanding a node again
            // therefore adds nothing twice.
            if (!dummy)
                return;
            tree.Nodes().Remove(dummy);
            const QString id = QString::number(GetNodeKeyID(ndParent->Key()));
            if (ids.isEmpty())
                strSql = QStringLiteral("Select * From ") + table + QStringLiteral(" Where ParentID =") + id;
            else
                strSql = QStringLiteral("Select * From ") + table + QStringLiteral(" Where ParentID = ") + id
                         + QStringLiteral(" And ID In (") + ids + QStringLiteral(") ");
        } else if (lTopID != 0) {
            // A given top ID loads that one row as the top node and leaves the ID list unused.
            // With 0 the top nodes are the rows whose ParentID is 0, narrowed by the list if there
            // is one.
            strSql = QStringLiteral("Select * From ") + table + QStringLiteral(" Where ID = ") + QString::number(lTopID)
                     + QStringLiteral(" ");
        } else if (ids.isEmpty()) {
            strSql = QStringLiteral("Select * From ") + table + QStringLiteral(" Where ParentID = ") + QString::number(lTopID);
        } else {
            strSql = QStringLiteral("Select * From ") + table + QStringLiteral(" Where ParentID = ") + QString::number(lTopID)
                     + QStringLiteral(" And ID In (") + ids + QStringLiteral(") ");
        }
        // The condition may come with or without its leading "and": "IsHide=0" and "and IsHide=0"
        // have the same effect. It joins the statement unchanged, so the caller must supply valid
        // SQL.
        const QString cond = strCondition.trimmed();
        if (!cond.isEmpty()) {
            if (cond.left(3).toLower() == QLatin1String("and"))
                strSql += QLatin1Char(' ') + cond;
            else
                strSql += QStringLiteral(" And ") + cond;
        }
        // Added last, because a condition has to stand before the Order By clause.
        strSql += QStringLiteral(" Order By OrderNo");

        const RecordsetPtr rs = db.OpenRecordset(strSql, 2, 4, 3, 300);
        if (!rs) {
            logErr(QStringLiteral("LoadIndex"), extra(), 5, db.LastError());
            return;
        }
        if (bShowCode && !rs->HasField(QStringLiteral("Code"))) {
            logErr(QStringLiteral("LoadIndex"), extra(), 3265, QStringLiteral("Code"));
            bShowCode = false;
        }
        // The Tag counts depth: top nodes get 1 and their children 2. IndexHide recognises the
        // root by the 1.
        const int parentTag = tagValue(ndParent);
        for (; !rs->Eof(); rs->MoveNext()) {
            const int id = rs->Value(QStringLiteral("ID")).toInt();
            const QString name = rs->Value(QStringLiteral("Name")).toString();
            // The "|" between code and name is the character at which IndexReName splits the text
            // again.
            const QString text =
                bShowCode ? rs->Value(QStringLiteral("Code")).toString() + QLatin1Char('|') + name : name;
            const QString key = QString::number(id) + QLatin1Char('K');
            TreeNodePtr node;
            try {
                if (ndParent) {
                    node = tree.Nodes().Add(ndParent, TreeNodes::tvwChild, key, text, 1, 2);
                    node->SetTag(parentTag + 1);
                } else {
                    node = tree.Nodes().Add(TreeRef(), TreeNodes::tvwLast, key, text, 1);
                    node->SetTag(1);
                }
            } catch (const TreeCtlError &e) {
                // A key already in the tree costs only this row, and the loop goes on with the
                // next. Any other tree error is thrown on to the outer catch and ends the load.
                if (e.Number() != TreeCtlError::KeyNotUnique)
                    throw;
                logErr(QStringLiteral("LoadIndex"), extra(), e.Number(), e.Description());
                bShowCode = false;
                continue;
            }
            // A placeholder is added only where child rows exist, so a group without children
            // cannot be expanded. The check ignores the ID list and the condition, so an expanded
            // group may still turn out empty.
            bool ok = true;
            if (hasChildRows(db, table, id, &ok))
                addPlaceholder(tree, node);
            else if (!ok)
                logErr(QStringLiteral("LoadIndex"), extra(), 5, db.LastError());
        }
        rs->Close();
        // Should expanding lead to another load of the same node, that call finds no placeholder
        // and returns at once.
        if (ndParent)
            ndParent->SetExpanded(true);
    } catch (const TreeCtlError &e) {
        logErr(QStringLiteral("LoadIndex"), extra(), e.Number(), e.Description());
    }
}

namespace
{
// The top-level query of LoadIndexEx and LoadIndexAll.
QString topQueryEx(const QString &table, int lTopID, const QString &ids)
{
    // As in LoadIndex, a top ID other than 0 selects that single row and the ID list has no
    // effect.
    if (lTopID != 0)
        return QStringLiteral("Select * From ") + table + QStringLiteral(" Where ID = ") + QString::number(lTopID)
               + QStringLiteral(" Order By OrderNo");
    if (ids.isEmpty())
        return QStringLiteral("Select * From ") + table + QStringLiteral(" Where ParentID = ") + QString::number(lTopID)
               + QStringLiteral(" Order By OrderNo");
    return QStringLiteral("Select * From ") + table + QStringLiteral(" Where ParentID = ") + QString::number(lTopID)
           + QStringLiteral(" And ID In (") + ids + QStringLiteral(")  Order By OrderNo");
}

QString childQuery(const QString &table, int id)
{
    return QStringLiteral("Select * From ") + table + QStringLiteral(" Where ParentID =") + QString::number(id)
           + QStringLiteral(" Order By OrderNo ");
}

// Adds the node for the current row of rs. Code and name are joined without a separator, unlike in
// LoadIndex. A missing Code column is thrown as a tree error, so that the caller's catch logs it
// and ends that level.
TreeNodePtr addGroupNodeEx(TreeCtl &tree, const TreeNodePtr &ndParent, const RecordsetPtr &rs, bool bShowCode)
{
    const int id = rs->Value(QStringLiteral("ID")).toInt();
    const QString name = rs->Value(QStringLiteral("Name")).toString();
    if (bShowCode && !rs->HasField(QStringLiteral("Code")))
        throw TreeCtlError(3265, QStringLiteral("Code"));
    const QString text = bShowCode ? rs->Value(QStringLiteral("Code")).toString() + name : name;
    const QString key = QString::number(id) + QLatin1Char('K');
    TreeNodePtr node;
    if (ndParent) {
        node = tree.Nodes().Add(ndParent, TreeNodes::tvwChild, key, text, 1, 2);
        // Here the Tag holds the row ID, where LoadIndex stores a depth. Top nodes get 0, which
        // also keeps them from being renamed or hidden.
        node->SetTag(id);
    } else {
        node = tree.Nodes().Add(TreeRef(), TreeNodes::tvwLast, key, text, 1);
        node->SetTag(0);
    }
    return node;
}

// Loads one level and calls itself for each row, while the recordsets of the levels above stay
// open. A row already in the tree makes Add throw, so a loop in the ParentID links ends there and
// does not recurse forever. Each level catches its own tree errors, and the level above goes on.
void loadIndexAll(TreeCtl &tree, DbAdo &db, const QString &table, const TreeNodePtr &ndParent, int lTopID,
                  bool bShowCode, const QString &ids)
{
    try {
        const QString sql = ndParent ? childQuery(table, GetNodeKeyID(ndParent->Key())) : topQueryEx(table, lTopID, ids);
        const RecordsetPtr rs = db.OpenRecordset(sql, 2, 4, 3, 300);
        if (!rs) {
            logErr(QStringLiteral("LoadIndexAll"), QStringLiteral("ndParent"), 5, db.LastError());
            return;
        }
        for (; !rs->Eof(); rs->MoveNext()) {
            const TreeNodePtr node = addGroupNodeEx(tree, ndParent, rs, bShowCode);
            // The levels below show no codes and ignore the ID list; both apply only to the level
            // the caller asked for.
            loadIndexAll(tree, db, table, node, rs->Value(QStringLiteral("ID")).toInt(), false, QString());
            // Lets waiting events run during a long load, so other code may act on the tree before
            // the load has ended.
            Progress::DoEvents();
        }
        rs->Close();
        if (ndParent)
            ndParent->SetExpanded(true);
    } catch (const TreeCtlError &e) {
        logErr(QStringLiteral("LoadIndexAll"), QStringLiteral("ndParent"), e.Number(), e.Description());
    }
}
}  // namespace

// Loads one level like LoadIndex, but stores row IDs in the Tags and takes no extra condition. The
// ID list narrows only the top level; below a node all child groups are loaded.
void LoadIndexEx(TreeCtl &tree, DbAdo &db, const TreeNodePtr &ndParent, int lTopID, bool bShowCode,
                 const QString &strIDList)
{
    const QString proc = QStringLiteral("LoadIndexEx");
    const QString table = treeTable(tree, proc, QStringLiteral("ndParent"));
    if (table.isEmpty())
        return;
    try {
        QString sql;
        if (ndParent) {
            const TreeNodePtr dummy = findPlaceholder(ndParent);
            if (!dummy)
                return;
            tree.Nodes().Remove(dummy);
            sql = childQuery(table, GetNodeKeyID(ndParent->Key()));
        } else {
            sql = topQueryEx(table, lTopID, idListSql(strIDList));
        }
        const RecordsetPtr rs = db.OpenRecordset(sql, 2, 4, 3, 300);
        if (!rs) {
            logErr(proc, QStringLiteral("ndParent"), 5, db.LastError());
            return;
        }
        for (; !rs->Eof(); rs->MoveNext()) {
            const TreeNodePtr node = addGroupNodeEx(tree, ndParent, rs, bShowCode);
            // Every category node gets a placeholder: expanding it also loads its entries.
            const RecordsetPtr rsChild =
                db.OpenRecordset(childQuery(table, rs->Value(QStringLiteral("ID")).toInt()), 2, 3, 3, 300);
            // Only a failed query matters here, not the number of rows. It ends the load, leaving
            // this node without a placeholder and the later rows unread.
            if (!rsChild) {
                logErr(proc, QStringLiteral("ndParent"), 5, db.LastError());
                return;
            }
            addPlaceholder(tree, node);
        }
        rs->Close();
        if (ndParent)
            ndParent->SetExpanded(true);
    } catch (const TreeCtlError &e) {
        logErr(proc, QStringLiteral("ndParent"), e.Number(), e.Description());
    }
}

void LoadIndexAll(TreeCtl &tree, DbAdo &db, const TreeNodePtr &ndParent, int lTopID, bool bShowCode,
                  const QString &strIDList)
{
    const QString table = treeTable(tree, QStringLiteral("LoadIndexAll"), QStringLiteral("ndParent"));
    if (table.isEmpty())
        return;
    // The table name and the ID list are checked once here; loadIndexAll puts them into SQL at
    // each level without checking again.
    loadIndexAll(tree, db, table, ndParent, lTopID, bShowCode, idListSql(strIDList));
}

// Adds detail records as children of a group node. Their keys end in "C", so record 12 and group
// 12 can share one tree, and renumbering passes over them. The Tag holds the record's code, not a
// depth or an ID.
void LoadIndexChild(TreeCtl &tree, DbAdo &db, const QString &strTable, const QString &strKeyField,
                    const TreeNodePtr &ndParent, bool bShowCode, const QString &strNameField,
                    const QString &strExtField)
{
    const QString proc = QStringLiteral("LoadIndexChild");
    if (!ndParent)
        return;
    try {
        QString sql;
        // A text with both "select" and "from" in it is run as a complete statement. The key field
        // and the parent's ID are then not added, so that statement must do its own filtering and
        // ordering.
        const QString lower = strTable.toLower();
        if (lower.contains(QLatin1String("from")) && lower.contains(QLatin1String("select"))) {
            sql = strTable;
        } else {
            const QString table = SqlCheckedName(strTable.trimmed());
            const QString keyField = SqlCheckedName(strKeyField.trimmed());
            if (table.isEmpty() || keyField.isEmpty()) {
                logErr(proc, QStringLiteral("ndParent"), 5, QStringLiteral("detail table or key field is not valid"));
                return;
            }
            sql = QStringLiteral("Select * From ") + table + QStringLiteral(" Where ") + keyField + QStringLiteral(" =")
                  + QString::number(GetNodeKeyID(ndParent->Key())) + QStringLiteral("  ");
            // This table takes its order from GetGridOrderSql; any other must have an OrderNo
            // column.
            if (table.toLower() == QLatin1String("pub_cjb"))
                sql += GetGridOrderSql(4, true);
            else
                sql += QStringLiteral("  Order By OrderNo");
        }
        const RecordsetPtr rs = db.OpenRecordset(sql, 2, 4, 3, 300);
        if (!rs) {
            logErr(proc, QStringLiteral("ndParent"), 5, db.LastError());
            return;
        }
        const QString nameField = strNameField.isEmpty() ? QStringLiteral("Name") : strNameField;
        for (; !rs->Eof(); rs->MoveNext()) {
            // Read even when codes are not shown, because it becomes the node's Tag.
            const QString code = rs->Value(QStringLiteral("Code")).toString();
            // Checked row by row, so a result without rows passes. A missing field ends the load
            // through the catch below.
            if (!rs->HasField(nameField) || (bShowCode && !rs->HasField(QStringLiteral("Code"))))
                throw TreeCtlError(3265, bShowCode ? QStringLiteral("Code") : nameField);
            // With codes shown the text is the code, "|" and the Name column; otherwise it is the
            // chosen name field alone. An extra field follows in brackets, as in "A01|Bolt[M8]".
            QString text = bShowCode ? code + QLatin1Char('|') + rs->Value(QStringLiteral("Name")).toString()
                                     : rs->Value(nameField).toString();
            if (!strExtField.isEmpty()) {
                if (!rs->HasField(strExtField))
                    throw TreeCtlError(3265, strExtField);
                text += QLatin1Char('[') + rs->Value(strExtField).toString() + QLatin1Char(']');
            }
            const TreeNodePtr node =
                tree.Nodes().Add(ndParent, TreeNodes::tvwChild,
                                 QString::number(rs->Value(QStringLiteral("ID")).toInt()) + QLatin1Char('C'), text, 1, 2);
            node->SetTag(code);
        }
        rs->Close();
    } catch (const TreeCtlError &e) {
        logErr(proc, QStringLiteral("ndParent"), e.Number(), e.Description());
    }
}

void ExpandNode(TreeCtl &tree)
{
    // The count is fixed before the loop, so nodes that expanding adds do not lengthen it. One
    // call therefore makes a single pass and does not follow newly loaded levels to the bottom.
    const int n = tree.Nodes().Count();
    for (int i = 1; i <= n; ++i) {
        // Expanding can also remove nodes, such as a placeholder, so the tree may have become
        // shorter than the count taken at the start. An index error is ignored below for the same
        // reason.
        if (tree.Nodes().Count() < i)
            return;
        try {
            tree.Nodes().Item(i)->SetExpanded(true);
        } catch (const TreeCtlError &e) {
            if (e.Number() != TreeCtlError::IndexOutOfBounds)
                logErr(QStringLiteral("ExpandNode"), QString(), e.Number(), e.Description());
        }
    }
}

// Reaches no further than ExpandNode: one pass over the nodes present at the start.
void ExpandNodeAll(TreeCtl &tree)
{
    ExpandNode(tree);
}

void ColapseNode(TreeCtl &tree)
{
    for (int i = 1; i <= tree.Nodes().Count(); ++i)
        tree.Nodes().Item(i)->SetExpanded(false);
}

void ClearTree(TreeCtl &tree)
{
    tree.Nodes().Clear();
}

// Goes by the check boxes, not by the selection. The result, such as "3,7", can be passed to
// SetSelectNodeIndex; with nothing checked it is empty.
QString GetSelectNodeIndex(TreeCtl &tree)
{
    QStringList ids;
    for (int i = 1; i <= tree.Nodes().Count(); ++i) {
        const TreeNodePtr node = tree.Nodes().Item(i);
        if (node->Checked())
            ids << QString::number(GetNodeKeyID(node->Key()));
    }
    return ids.join(QLatin1Char(','));
}

void SetSelectNodeIndex(TreeCtl &tree, const QString &strIDList)
{
    // Commas at both ends let each ID be matched whole: in ",12,3," the ID 3 is found and 1 is
    // not. The list must be without spaces, as "12, 3" would not match 3.
    const QString list = QLatin1Char(',') + strIDList + QLatin1Char(',');
    for (int i = 1; i <= tree.Nodes().Count(); ++i) {
        const TreeNodePtr node = tree.Nodes().Item(i);
        // Only sets checks and clears none, so nodes checked earlier stay checked. Nodes that are
        // not loaded yet are not reached.
        if (list.contains(QLatin1Char(',') + QString::number(GetNodeKeyID(node->Key())) + QLatin1Char(',')))
            node->SetChecked(true);
    }
}

// A null recordset counts as having no such field.
bool IsExistRsField(const Recordset *rs, const QString &strField)
{
    return rs && rs->HasField(strField);
}

bool IsExistRsField(const std::shared_ptr<Recordset> &rs, const QString &strField)
{
    return IsExistRsField(rs.get(), strField);
}

// ---- maintenance ------------------------------------------------------------------------

void SetGroupInputDialog(GroupInputDialog dialog)
{
    groupDialog() = std::move(dialog);
}

void IndexAdd(TreeCtl &tree, DbAdo &db, int lMode)
{
    indexAdd(tree, db, lMode, QStringLiteral("IndexAdd"));
}

// Does the same as IndexAdd; only the name written to the log differs.
void IndexAddEx(TreeCtl &tree, DbAdo &db, int lMode)
{
    indexAdd(tree, db, lMode, QStringLiteral("IndexAddEx"));
}

// Creates the first group, with ParentID 0, and its node. The result tells whether the row was
// saved: it is true even when adding the node failed, which is only logged.
bool AddRootGroup(TreeCtl &tree, DbAdo &db)
{
    const QString table = treeTable(tree, QStringLiteral("IndexAdd"));
    if (table.isEmpty())
        return false;
    // Opened for its columns and to take the new row through AddNew, not to read existing groups.
    const RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select * From ") + table + QStringLiteral(" Where ID=-1"));
    if (!rs) {
        logErr(QStringLiteral("IndexAdd"), QString(), 5, db.LastError());
        return false;
    }
    const QString name = QStringLiteral("所有");
    rs->AddNew();
    rs->SetValue(QStringLiteral("ParentID"), 0);
    if (rs->HasField(QStringLiteral("Code")))
        rs->SetValue(QStringLiteral("Code"), QString());
    rs->SetValue(QStringLiteral("Name"), name);
    const int id = UpdateNewID(*rs, db, table);
    if (id == 0) {
        logErr(QStringLiteral("IndexAdd"), QString(), 5, rs->LastError());
        return false;
    }
    try {
        const TreeNodePtr node =
            tree.Nodes().Add(TreeRef(), TreeNodes::tvwLast, QString::number(id) + QLatin1Char('K'), name, 1, 2);
        // The 0 makes indexReName and IndexHide refuse this node, and children added below it
        // start at 1.
        node->SetTag(0);
    } catch (const TreeCtlError &e) {
        logErr(QStringLiteral("IndexAdd"), QString(), e.Number(), e.Description());
    }
    return true;
}

// Writes lFlag into the group's IsHide column. With 1 it also moves the group's detail records to
// the top group and removes the node; with another value the records and the node stay as they
// are.
void IndexHide(TreeCtl &tree, DbAdo &db, const QString &strDetailTable, int lFlag)
{
    const QString proc = QStringLiteral("IndexHide");
    const TreeNodePtr node = tree.SelectedItem();
    if (!node)
        return;
    const int tag = tagValue(node);
    if (tag == 1) {
        MsgBox(QStringLiteral("根目录不能隐藏！"), MsgService::OKOnly, MsgService::Exclamation);
        return;
    }
    // A placeholder counts as a child too, so a group whose subgroups are not loaded yet is
    // refused as well.
    if (tag == 0 || node->Children() > 0) {
        MsgBox(QStringLiteral("不能隐藏此目录,请先删隐藏该目录的子目录!") + QStringLiteral("\r\r"), MsgService::OKOnly,
               MsgService::Exclamation);
        return;
    }
    const QString table = treeTable(tree, proc);
    if (table.isEmpty())
        return;
    QString detail;
    // Left empty when a group is shown again, which skips the transfer of records below.
    if (lFlag == 1 && !strDetailTable.trimmed().isEmpty()) {
        detail = SqlCheckedName(strDetailTable.trimmed());
        if (detail.isEmpty()) {
            logErr(proc, QString(), 5, QStringLiteral("detail table name is not valid: ") + strDetailTable);
            return;
        }
    }
    const QString question =
        lFlag == 1 ? QStringLiteral("确实要隐藏分组：") + QStringLiteral("\r\r") + node->Text()
                         + QStringLiteral("吗？隐藏后该分组所属的信息将会转移到所有分组下！")
                   : QStringLiteral("确实要显示分组：") + QStringLiteral("\r\r") + node->Text() + QStringLiteral("吗？");
    if (MsgBox(question, MsgService::OKCancel, MsgService::Question) != MsgService::OK)
        return;

    const int id = GetNodeKeyID(node->Key());
    DbTransaction trans(db);
    bool ok = true;
    if (!detail.isEmpty() && tableHasColumn(db, detail, QStringLiteral("GroupID"))) {
        // The group's records go to the top group above it (the group of all).
        TreeNodePtr top = node;
        // Stops below a parent whose ID is 0, as that one has no row to take the records. For 12K
        // under 5K under 1K under 0K the records go to group 1.
        while (top->Parent() && GetNodeKeyID(top->Parent()->Key()) != 0)
            top = top->Parent();
        const int topID = GetNodeKeyID(top->Key());
        QString sql = QStringLiteral("Update ") + detail + QStringLiteral(" Set GroupID=") + QString::number(topID);
        // Where the detail table also stores the group's name, it changes in the same statement,
        // so ID and name stay in step. If the name cannot be read, only the ID is written.
        if (tableHasColumn(db, detail, QStringLiteral("GroupName"))) {
            const RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select Name From ") + table
                                                     + QStringLiteral(" Where ID=") + QString::number(topID));
            if (rs && !rs->Eof())
                sql += QStringLiteral(", GroupName=") + SqlText(rs->Value(0).toString());
        }
        sql += QStringLiteral(" Where GroupID=") + QString::number(id);
        ok = db.ExecuteSql(sql, 600);
    }
    if (ok)
        ok = db.ExecuteSql(QStringLiteral("Update  ") + table + QStringLiteral(" Set IsHide=") + QString::number(lFlag)
                               + QStringLiteral(" Where ID =") + QString::number(id),
                           600);
    if (!ok || !trans.Commit()) {
        // Kept before the rollback, after which the connection might report a different error or
        // none.
        const QString failure = db.LastError();
        trans.Rollback();  // before the message: the box must not hold the database locked
        logErr(proc, QString(), 5, failure);
        MsgBox(QStringLiteral("分组保存失败：") + failure, MsgService::OKOnly, MsgService::Exclamation);
        return;
    }
    if (lFlag == 1)
        tree.Nodes().Remove(node);
}

void IndexReName(TreeCtl &tree, DbAdo &db, const QString &strDetailTable)
{
    indexReName(tree, db, strDetailTable, QLatin1Char('|'), QStringLiteral("IndexReName"));
}

// For trees whose text has "." between code and name: "03.Tools" keeps "03." and offers "Tools"
// for editing.
void IndexReNameEx(TreeCtl &tree, DbAdo &db, const QString &strDetailTable)
{
    indexReName(tree, db, strDetailTable, QLatin1Char('.'), QStringLiteral("IndexReNameEx"));
}

// Swaps the selected group with its neighbour, upwards for lDirection 0 and downwards otherwise.
// The node is copied to the other side of the neighbour, the original is removed, the copy takes
// over the old keys, and then the new order is saved.
void IndexMove(TreeCtl &tree, DbAdo &db, int lDirection)
{
    const QString proc = QStringLiteral("IndexMove");
    if (IsPermDenied(kRightGroupEdit, 3)) {
        MsgBox(permDeniedMoveText(), MsgService::OKOnly, MsgService::Exclamation);
        return;
    }
    const TreeNodePtr node = tree.SelectedItem();
    // The "0K" node and placeholders stand for no row in the table, so they have no place to
    // change.
    if (!node || node->Key() == QLatin1String("0K") || IsDummyNode(node))
        return;
    const TreeNodePtr ref = lDirection == 0 ? node->Previous() : node->Next();
    if (!ref || IsDummyNode(ref))
        return;  // the first sibling up, or the last one down: nothing to do
    const QString table = treeTable(tree, proc);
    if (table.isEmpty())
        return;
    try {
        // Noted before the original is removed, since the copies do not take over the expanded
        // state.
        QStringList expanded;
        collectExpanded(node, expanded);
        // While the original is still in the tree its key is taken, so the copy gets the same key
        // with an "M" at the end.
        const TreeNodePtr copy =
            tree.Nodes().Add(ref, lDirection == 0 ? TreeNodes::tvwPrevious : TreeNodes::tvwNext,
                             node->Key() + QLatin1Char('M'), node->Text(), node->Image(), node->SelectedImage());
        copy->SetTag(node->Tag());
        for (const TreeNodePtr &child : std::vector<TreeNodePtr>(node->ChildList()))
            CopyNodeTree(child, copy, tree);
        // The original must go before ResetNodeKey runs, or the old keys would still be in use.
        // The steps after it need the old keys back: the search for expanded nodes looks for them,
        // and renumbering skips keys that do not end in "K".
        tree.Nodes().Remove(node);
        ResetNodeKey(copy);
        for (const QString &key : expanded)
            if (const TreeNodePtr n = tree.Nodes().Find(key))
                n->SetExpanded(true);
        if (!renumberNodes(siblingsOf(tree, copy), db, table))
            logErr(proc, QString(), 5, db.LastError());
        tree.SetSelectedItem(copy);
    } catch (const TreeCtlError &e) {
        logErr(proc, QString(), e.Number(), e.Description());
    }
}

// Saves the present order of ndParent's child groups. A null parent, one without children or an
// invalid table name leaves the database untouched.
void RenumberOrderNo(TreeCtl &tree, const TreeNodePtr &ndParent, DbAdo &db)
{
    if (!ndParent || ndParent->Children() == 0)
        return;
    const QString table = SqlCheckedName(tree.Tag());
    if (table.isEmpty())
        return;
    renumberNodes(ndParent->ChildList(), db, table);
}

// Copies a node and all below it under a new parent, with "M" added to each key. The caller must
// then remove the source and call ResetNodeKey on the top copy. Null means that this node was not
// copied; a failure further down is logged there and the other children are still copied.
TreeNodePtr CopyNodeTree(const TreeNodePtr &ndSource, const TreeNodePtr &ndNewParent, TreeCtl &tree)
{
    if (!ndSource || !ndNewParent)
        return nullptr;
    try {
        const TreeNodePtr copy =
            tree.Nodes().Add(ndNewParent, TreeNodes::tvwChild, ndSource->Key() + QLatin1Char('M'), ndSource->Text(),
                             ndSource->Image(), ndSource->SelectedImage());
        // A move keeps the depth, so the source's Tag (a depth or a row ID) stays right.
        copy->SetTag(ndSource->Tag());
        for (const TreeNodePtr &child : std::vector<TreeNodePtr>(ndSource->ChildList()))
            CopyNodeTree(child, copy, tree);
        return copy;
    } catch (const TreeCtlError &e) {
        logErr(QStringLiteral("CopyNodeTree"), QString(), e.Number(), e.Description());
        return nullptr;
    }
}

// Takes one "M" off the end of each key in a copied branch, turning "12KM" back into "12K".
// Placeholders regain their exact key as well, so they are recognised again. If a key is still in
// use, the error is logged and the nodes below keep their "M".
void ResetNodeKey(const TreeNodePtr &node)
{
    if (!node)
        return;
    try {
        const QString key = node->Key();
        if (key.endsWith(QLatin1Char('M')))
            node->SetKey(key.left(key.size() - 1));
    } catch (const TreeCtlError &e) {
        logErr(QStringLiteral("ResetNodeKey"), QString(), e.Number(), e.Description());
        return;
    }
    for (const TreeNodePtr &child : std::vector<TreeNodePtr>(node->ChildList()))
        ResetNodeKey(child);
}

void IndexDragOver(TreeCtl &tree, double x, double y, int &effect)
{
    const TreeNodePtr target = tree.HitTest(x, y);
    // With no drag source the effect and the highlight stay as they were.
    if (!gDragSource)
        return;
    const TreeNodePtr selected = tree.SelectedItem();
    const auto *grid = qobject_cast<const FlexGrid *>(gDragSource.data());
    // A drop is allowed only from a grid whose current row is a data row, and onto a node that is
    // neither the selected one nor "0K". A source that is not a FlexGrid casts to null and is
    // refused.
    const bool allowed = target && (!selected || target->Key() != selected->Key()) && grid
                         && grid->Row() >= grid->FixedRows() && grid->Row() < grid->Rows()
                         && target->Key() != QLatin1String("0K");
    if (allowed) {
        effect = TreeCtl::deMove;
        tree.SetDropHighlight(target);
    } else {
        effect = TreeCtl::deNone;
        tree.SetDropHighlight(nullptr);
    }
}

// Lists the children before the node itself: 5 with children 7 and 9 gives "7,9,5". Only nodes in
// the tree are counted, and a placeholder repeats its parent's ID, so an unread group 5 gives
// "5,5". Without a node the result is "0", which keeps the list from being empty.
QString GetNodeChildIndexS(const TreeNodePtr &node)
{
    if (!node) {
        logErr(QStringLiteral("GetNodeChildIndexS"), QString(), 91, QStringLiteral("no node"));
        return QStringLiteral("0");
    }
    QString out;
    for (const TreeNodePtr &child : node->ChildList())
        out += GetNodeChildIndexS(child) + QLatin1Char(',');
    return out + QString::number(GetNodeKeyID(node->Key()));
}
