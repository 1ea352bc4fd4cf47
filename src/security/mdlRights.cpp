/*
 * Loads what the signed-in operator may do and answers the program's permission questions.
 * InitUserRights fills gPermDict in layers: first the template of each function in the role tree,
 * then the operator's own rows over it, then his report rights. Most checks look in that cache,
 * while a few functions query Sys_Permission directly. Group data permissions live in the same
 * table under computed role numbers and are turned into SQL filters. Saving them updates the
 * cache, so later checks see the change without a new sign-in.
 */
#include "mdlRights.h"

#include "DbAdo.h"
#include "MsgService.h"
#include "SqlDialect.h"
#include "TreeCtl.h"
#include "VbRuntime.h"
#include "mdlDbConn.h"
#include "mdlFile.h"
#include "mdlSoftParm.h"

#include <cmath>

// Entries are found by user and right id together, so rights of an operator other than the
// signed-in one can sit here as well; InitUserRolePerm adds such entries.
PermDict gPermDict;
// Names as SQL text literals joined by commas, ready to go inside an In (...) list; empty when
// GetPermInFilter gives no restriction.
QString gAllowedCKList;
QString gSecretFieldList;
QHash<QString, QString> gSecretFieldDict;

namespace
{
const QString kModule = QStringLiteral("mdlSystem");
const QString kIndexModule = QStringLiteral("mdlIndex");
// Stays empty until SetSecretFieldChooser supplies a dialog; SetCrmSecretFields returns false
// without one.
SecretFieldChooser g_secretChooser;

int numberOf(const QVariant &v)
{
    return static_cast<int>(Vb::Val(v.toString()));
}

// The account connection, or nothing when none is open.
DbAdo *accountDb()
{
    // The pointer is borrowed; gDbAdo remains the owner, so callers use it within one call and do
    // not keep it.
    return gDbAdo && gDbAdo->IsOpen() ? gDbAdo.get() : nullptr;
}

// The tree node's numeric key value ("12K" is 12).
int keyValue(const TreeNodePtr &node)
{
    return node ? static_cast<int>(Vb::Val(node->Key())) : 0;
}

// Reads the first row's PermString of a user and role into *perm; false when the query
// failed (logged under proc), true with *found false when there is no row.
bool readPermRow(DbAdo &db, int userID, int roleID, QString *perm, bool *found, const QString &proc)
{
    RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select * From Sys_Permission Where UserID=%1 And RoleID=%2")
                                           .arg(userID).arg(roleID));
    if (!rs) {
        WriteErrLog(kModule, proc, QString(), db.LastError());
        return false;
    }
    *found = rs->RecordCount() > 0;
    if (*found)
        *perm = rs->Value(QStringLiteral("PermString")).toString();
    return true;
}

// Files a permission under the user and right id. For report and group data the computed role
// number doubles as the right id, which is how CheckRptPermission finds its entry.
void putEntry(int userID, int rightID, const QString &perm)
{
    auto p = std::make_shared<clsPerm>();
    p->UserID = userID;
    p->MsgID = rightID;
    p->PermString = perm;
    gPermDict.insert(p->Key(), p);
}
}

// Report rights share Sys_Permission with function rights, so they get a number of their own per
// product: product 82 uses 100082.
int ReportRoleID()
{
    return gSoftID + 100000;
}

QString PermDeniedText()
{
    return QStringLiteral("用户") + gUserName + QStringLiteral("没有对该操作的权限，请联系管理员为您开通权限！")
           + QStringLiteral("\r\r") + QStringLiteral("您也可以 单击 【文件】再选择【用户设置】或者【操作员管理】进行操作授权！");
}

QString RptDeniedText()
{
    return QStringLiteral("用户") + gUserName + QStringLiteral("没有对该报表查询的权限，请联系管理员为您开通权限！")
           + QStringLiteral("\r\r") + QStringLiteral("您也可以 单击 【文件】再选择【用户设置】或者【操作员管理】进行操作授权！");
}

QString RightsMenuHint()
{
    // Names the menu where rights are set as the program has it.
    return QStringLiteral("管理员可以在【文件】-【用户设置】中设置权限！");
}

QString AdminOnlyText()
{
    return QStringLiteral("您没有权限执行此项操作，只有管理员才有此权限！") + RightsMenuHint();
}

// ---- the function tree -----------------------------------------------------------------

QList<int> RoleRootIDs()
{
    QList<int> ids;
    const QStringList parts = gSoftParm().RoleStrIndex.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString &p : parts) {
        bool ok = false;
        const int id = p.trimmed().toInt(&ok);
        if (ok && !ids.contains(id))
            ids.append(id);
    }
    return ids;
}

// Reads the tree in one query and indexes it by id and by parent. The old content is cleared
// first, so a failed query leaves the tree empty. The sort order of the query becomes the order of
// the children and so of what Functions returns.
bool RoleTree::Load(DbAdo &db, QString *error)
{
    m_nodes.clear();
    m_children.clear();
    m_byID.clear();
    RecordsetPtr rs = db.OpenRecordset(
        QStringLiteral("Select ID, ParentID, OrderNo, Code, Name, PermString From Sys_Roles Order By ParentID, OrderNo, ID"));
    if (!rs) {
        if (error)
            *error = db.LastError();
        return false;
    }
    for (; !rs->Eof(); rs->MoveNext()) {
        RoleNode n;
        n.ID = numberOf(rs->Value(0));
        n.ParentID = numberOf(rs->Value(1));
        n.OrderNo = numberOf(rs->Value(2));
        n.Code = numberOf(rs->Value(3));
        n.Name = rs->Value(4).toString();
        n.PermString = rs->Value(5).toString();
        // The indexes hold positions instead of pointers, because appending to m_nodes can move
        // the nodes in memory.
        m_byID.insert(n.ID, static_cast<int>(m_nodes.size()));
        m_children[n.ParentID].append(static_cast<int>(m_nodes.size()));
        m_nodes.append(n);
    }
    return true;
}

// The pointer leads into m_nodes and is good until the next Load; an unknown id gives null.
const RoleNode *RoleTree::Node(int id) const
{
    const auto it = m_byID.constFind(id);
    return it == m_byID.constEnd() ? nullptr : &m_nodes.at(*it);
}

// A node with a Code is a function and is collected without looking below it; a node with Code 0
// is a folder and is searched further. Say folder 10 holds function 11 and folder 12, which holds
// function 13: the result is 11, then 13. The seen set stops endless recursion when parent links
// form a loop and keeps a node from being collected twice. A folder with id 0 is not entered, as 0
// stands for the top level.
void RoleTree::visit(const RoleNode &n, QList<RoleNode> &out, QSet<int> &seen) const
{
    if (seen.contains(n.ID))
        return;
    seen.insert(n.ID);
    if (n.Code != 0)
        out.append(n);
    else if (n.ID != 0)
        walk(n.ID, out, seen);
}

void RoleTree::walk(int parentID, QList<RoleNode> &out, QSet<int> &seen) const
{
    const auto it = m_children.constFind(parentID);
    if (it == m_children.constEnd())
        return;
    for (int i : *it)
        visit(m_nodes.at(i), out, seen);
}

// Returns the functions below one node, or, for 0, below the product's roots. The start nodes
// themselves are not part of the result.
QList<RoleNode> RoleTree::Functions(int parentID) const
{
    QList<RoleNode> out;
    QSet<int> seen;
    if (parentID != 0) {
        seen.insert(parentID);
        walk(parentID, out, seen);
        return out;
    }
    const QList<int> roots = RoleRootIDs();
    if (!roots.isEmpty()) {
        for (int r : roots) {
            // Each root is marked as seen before its walk, so roots that lie inside one another do
            // not give the same function twice.
            seen.insert(r);
            walk(r, out, seen);
        }
        return out;
    }
    // No product roots: the whole table, from its top-level rows, then any row whose
    // parent is missing.
    walk(0, out, seen);
    for (const RoleNode &n : m_nodes)
        visit(n, out, seen);
    return out;
}

// ---- loading ---------------------------------------------------------------------------

namespace
{
// The account connection with the function tree read into tree; nothing (logged under
// proc) when either fails.
DbAdo *loadRoleTree(RoleTree &tree, const QString &proc)
{
    DbAdo *db = accountDb();
    // This text reaches the log only when there is no connection; a failed Load replaces it with
    // the database's error.
    QString error = QStringLiteral("no account connection");
    if (!db || !tree.Load(*db, &error)) {
        WriteErrLog(kModule, proc, QString(), error);
        return nullptr;
    }
    return db;
}

// Enters the default rights from the role tree for the signed-in operator. Entries already present
// are left alone, so running it for a further parent adds functions without undoing what was
// loaded before.
void loadTemplates(int parentID)
{
    RoleTree tree;
    if (!loadRoleTree(tree, QStringLiteral("InitUserRoles")))
        return;
    for (const RoleNode &n : tree.Functions(parentID)) {
        const QString key = clsPerm::MakeKey(gUserID, n.Code);
        if (gPermDict.contains(key))
            continue;  // the first node of a right id gives the template
        auto p = std::make_shared<clsPerm>();
        p->UserID = gUserID;
        p->PermString = n.PermString;
        p->RoleID = QString::number(n.ID);
        p->MsgID = n.Code;
        gPermDict.insert(key, p);
    }
}
}

// The order matters: InitUserPermission only changes entries that InitUserRoles has created, so
// run the other way round the operator's own rights would be overwritten by nothing but templates.
// The report entry is added separately because it does not belong to a function node.
void InitUserRights(int lParentID)
{
    gPermDict.clear();
    InitUserRoles();
    InitUserPermission(lParentID);
    InitUserRptPerm();
    GetAllowedCKList();
}

void InitUserRoles()
{
    loadTemplates(0);
}

void InitUserRolesByParent(int lParentID)
{
    loadTemplates(lParentID);
}

// Lays the operator's stored rows over the templates. A function without a row keeps its template,
// and a row whose function has no entry in the cache is passed over.
void InitUserPermission(int lParentID)
{
    RoleTree tree;
    DbAdo *db = loadRoleTree(tree, QStringLiteral("InitUserPermission"));
    if (!db)
        return;
    RecordsetPtr rs = db->OpenRecordset(
        QStringLiteral("Select RoleID, PermString From Sys_Permission Where UserID=%1 Order By ID").arg(gUserID));
    if (!rs) {
        WriteErrLog(kModule, QStringLiteral("InitUserPermission"), QString(), db->LastError());
        return;
    }
    QHash<int, QString> own;  // the first row of each role
    for (; !rs->Eof(); rs->MoveNext()) {
        const int role = numberOf(rs->Value(0));
        if (!own.contains(role))
            own.insert(role, rs->Value(1).toString());
    }
    // The operator's row of a function node counts wherever the node lies below the
    // product's roots, also in folders nested in folders.
    for (const RoleNode &n : tree.Functions(lParentID)) {
        const auto it = own.constFind(n.ID);
        if (it == own.constEnd())
            continue;
        const clsPermPtr entry = gPermDict.value(clsPerm::MakeKey(gUserID, n.Code));
        if (entry)
            entry->PermString = *it;
    }
}

// Adds the report entry only when a row exists. Without one CheckRptPermission finds nothing and
// refuses.
void InitUserRptPerm()
{
    DbAdo *db = accountDb();
    if (!db)
        return;
    QString perm;
    bool found = false;
    if (readPermRow(*db, gUserID, ReportRoleID(), &perm, &found, QStringLiteral("InitUserRptPerm")) && found)
        putEntry(gUserID, ReportRoleID(), perm);
}

// Caches one group data permission for the given operator. The offset comes from GetGroupPermRole
// and gSoftID completes it: 102000 for product 82 reads role 102082.
void InitUserRolePerm(int lRoleOffset, int lUserID)
{
    DbAdo *db = accountDb();
    if (!db)
        return;
    QString perm;
    bool found = false;
    const int role = lRoleOffset + gSoftID;
    if (readPermRow(*db, lUserID, role, &perm, &found, QStringLiteral("InitUserRptPerm")) && found)
        putEntry(lUserID, role, perm);
}

// ---- checks ----------------------------------------------------------------------------

bool IsPermDenied(int lRightID, int lOper)
{
    const clsPermPtr p = gPermDict.value(clsPerm::MakeKey(gUserID, lRightID));
    if (!p)
        return false;
    return !p->IsValidOper(lOper);
}

// Same answer as IsPermDenied, plus a message when the answer is a denial; use the other one where
// no box may appear, such as when building filters.
bool CheckPermDenied(int lRightID, int lOper)
{
    const bool denied = IsPermDenied(lRightID, lOper);
    if (denied)
        MsgBox(PermDeniedText(), MsgService::OKOnly, MsgService::Exclamation);
    return denied;
}

bool CheckRptPermission(int lRptID)
{
    const clsPermPtr p = gPermDict.value(clsPerm::MakeKey(gUserID, ReportRoleID()));
    const bool allowed = p && p->IsValidRpt(lRptID);
    if (!allowed)
        MsgBox(RptDeniedText(), MsgService::OKOnly, MsgService::Exclamation);
    return allowed;
}

// Asks the database instead of the cache, so it works for operators other than the signed-in one.
// The row with the lowest permission id decides. Templates are not consulted: with no stored row
// the answer is false.
bool IsValidUserOper(int lUserID, int lRightID, int lOper)
{
    DbAdo *db = accountDb();
    if (!db)
        return false;
    RecordsetPtr rs = db->OpenRecordset(
        QStringLiteral("SELECT R.Code, R.Name, P.UserID, P.RoleID, P.PermString"
                       "  FROM Sys_Roles AS R INNER JOIN Sys_Permission AS P ON R.ID = P.RoleID "
                       " Where  P.UserID=%1 and R.Code=%2 Order By P.ID")
            .arg(lUserID)
            .arg(SqlText(QString::number(lRightID))));
    if (!rs || rs->RecordCount() < 1)
        return false;
    clsPerm p;
    p.PermString = rs->Value(QStringLiteral("PermString")).toString();
    return p.IsValidOper(lOper);
}

// Tells whether the signed-in operator has a stored row for the right, as opposed to living on the
// template. The cache cannot answer this, because both end up in the same entry. A null db means
// the account connection.
bool HasOwnPermRow(int lRightID, DbAdo *db)
{
    if (!db)
        db = accountDb();
    if (!db)
        return false;
    RecordsetPtr rs = db->OpenRecordsetParams(
        QStringLiteral("Select Count(*) From Sys_Permission AS P INNER JOIN Sys_Roles AS R ON R.ID = P.RoleID "
                       "Where P.UserID=? And R.Code=?"),
        {gUserID, QString::number(lRightID)});
    return rs && !rs->Eof() && numberOf(rs->Value(0)) > 0;
}

// Builds the refusal text from the function's name, or from its number when no name is found.
QString RightDeniedText(int lRightID, int lOper, DbAdo *db)
{
    static const char *const kOpers[] = {"浏览", "新增", "修改", "删除", "审核", "执行", "打印"};
    QString name;
    if (!db)
        db = accountDb();
    if (db) {
        RecordsetPtr rs = db->OpenRecordsetParams(
            QStringLiteral("Select Name From Sys_Roles Where Code=? Order By ID"), {QString::number(lRightID)});
        if (rs && !rs->Eof())
            name = rs->Value(0).toString().trimmed();
    }
    if (name.isEmpty())
        name = QString::number(lRightID);
    // The first operation is the right itself (the command may be used at all).
    const QString oper = lOper >= 2 && lOper <= 7 ? QStringLiteral("的") + QString::fromUtf8(kOpers[lOper - 1]) : QString();
    return QStringLiteral("用户") + gUserName + QStringLiteral("没有【") + name + QStringLiteral("】") + oper +
           QStringLiteral("权限，请联系管理员在【文件】-【用户设置】中为您开通！");
}

bool CheckRightDenied(int lRightID, int lOper)
{
    const bool denied = IsPermDenied(lRightID, lOper);
    if (denied)
        MsgBox(RightDeniedText(lRightID, lOper), MsgService::OKOnly, MsgService::Exclamation);
    return denied;
}

// Both rights must be present in the cache and allow operation 1. Before the rights are loaded
// this is therefore false.
bool IsAdministrator()
{
    for (int right : {kRightUserSet, kRightPermNav}) {
        const clsPermPtr p = gPermDict.value(clsPerm::MakeKey(gUserID, right));
        if (!p || !p->IsValidOper(1))
            return false;
    }
    return true;
}

// ---- data permissions ------------------------------------------------------------------

int GetGroupPermRole(const QString &strTableName)
{
    static const QHash<QString, double> k = {
        {QStringLiteral("jxc_ck"), 0.2},       {QStringLiteral("pub_cjgroup"), 0.5},
        {QStringLiteral("pub_cjb"), 0.5},      {QStringLiteral("pub_vengroup"), 1},
        {QStringLiteral("pub_vender"), 1},     {QStringLiteral("pub_cusgroup"), 2},
        {QStringLiteral("pub_customer"), 2},   {QStringLiteral("ht_group"), 4},
        {QStringLiteral("htb"), 4},            {QStringLiteral("equip_group"), 5},
        {QStringLiteral("equipment"), 5},      {QStringLiteral("rs_empgroup"), 7},
        {QStringLiteral("rs_employee"), 7},    {QStringLiteral("hotel_group"), 21},
        {QStringLiteral("hotel"), 21},         {QStringLiteral("zq_group"), 22},
        {QStringLiteral("zq_table"), 22},      {QStringLiteral("yl_spgroup"), 264},
        {QStringLiteral("yl_sp"), 264},
    };
    const auto it = k.constFind(strTableName.toLower());
    if (it == k.constEnd())
        return 0;
    // Rounded rather than cut, because a product such as 1.02 * 100000 may come out just below the
    // whole number in floating point.
    return static_cast<int>(std::lround((*it / 10.0 + 1.0) * 100000.0));
}

// A user without a row, or with an empty one, gets "all". A row saved with no ticks holds "|",
// which is not empty and is returned as it is.
QString GetUserPermString(int lUserID, int lRoleID)
{
    QString s;
    DbAdo *db = accountDb();
    if (db) {
        bool found = false;
        if (!readPermRow(*db, lUserID, lRoleID, &s, &found, QStringLiteral("GetUserPermString")))
            s.clear();
    }
    return s.isEmpty() ? QStringLiteral("all") : s;
}

// Turns the stored form into a comma list: "|3|7|" becomes "3,7". The word "all" passes through,
// and "|" gives an empty text. A product id of 0 means the current product.
QString GetPermIDList(int lRoleOffset, int lSoftID)
{
    const int role = lRoleOffset + (lSoftID != 0 ? lSoftID : gSoftID);
    const QString s = GetUserPermString(gUserID, role);
    if (s == QLatin1String("all"))
        return s;
    // Only whole numbers reach the filter's SQL text.
    QStringList ids;
    for (const QString &part : s.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        bool ok = false;
        const qlonglong id = part.trimmed().toLongLong(&ok);
        if (ok)
            ids.append(QString::number(id));
    }
    return ids.join(QLatin1Char(','));
}

// Gives a condition such as "ID In (3,7,0)", or an empty text when there is nothing to restrict.
// An empty id list counts as unrestricted too, which matches the window's rule that no tick means
// all groups. The added 0 lets rows through that belong to no group.
QString GetPermInFilter(const QString &strTableName, const QString &strField, int lSoftID)
{
    const int role = GetGroupPermRole(strTableName);
    if (role == 0)
        return QString();  // the table has no group-data right: no restriction
    const QString ids = GetPermIDList(role, lSoftID);
    if (ids.isEmpty() || ids == QLatin1String("all"))
        return QString();
    return strField + QStringLiteral(" In (") + ids + QStringLiteral(",0)");
}

// A user denied operation 5, named "审核" in RightDeniedText, gets a condition that limits him to
// bills under his own name; others get an empty text.
QString GetBillManFilter(int lGridType, int lRightID)
{
    Q_UNUSED(lGridType);
    if (IsPermDenied(lRightID, 5))
        return QStringLiteral("billman = ") + SqlText(gUserName);
    return QString();
}

// Leaves its result in gAllowedCKList; the return value is empty on every path. The list is
// cleared first, so an early exit does not leave the names of a previous load behind.
QString GetAllowedCKList()
{
    gAllowedCKList.clear();
    const QString f = GetPermInFilter(QStringLiteral("JXC_CK"), QStringLiteral("ID"), 0);
    if (f.isEmpty())
        return QString();
    DbAdo *db = accountDb();
    if (!db)
        return QString();
    RecordsetPtr rs = db->OpenRecordset(QStringLiteral("Select * From JXC_CK where ") + f
                                        + QStringLiteral("  Order By OrderNo"));
    if (!rs) {
        WriteErrLog(kModule, QStringLiteral("GetAllowedCKList"), QString(), db->LastError());
        return QString();
    }
    QStringList names;
    for (; !rs->Eof(); rs->MoveNext())
        names.append(SqlText(rs->Value(QStringLiteral("Name")).toString()));
    gAllowedCKList = names.join(QLatin1Char(','));
    return QString();
}

// For products 82 and 38 the key is made from the property: property 7 in product 82 gives 200782.
// Elsewhere control types 5 and 6 share one key per grid type, grid type plus 10000, and 0 means
// there is no key.
int GetPropPermKey(int lPropID, int lControlType, int lGridType)
{
    if (gSoftID == 82 || gSoftID == 38)
        return lPropID * 100 + 200000 + gSoftID;
    if (lControlType == 5 || lControlType == 6)
        return lGridType + 10000;
    return 0;
}

bool WritePermRow(DbAdo &db, int userID, int roleID, const QString &permString, QString *error)
{
    // One statement that inserts or replaces: two workstations saving the same rights at
    // once leave one row, never two. A row another workstation added meanwhile may have
    // taken the number this one was given: once that one committed, the statement again
    // finds its row (and replaces it) or takes the next number. A refused try must not end
    // the caller's transaction.
    DbContinueOnError retry(db);
    for (int attempt = 0; attempt < 3; ++attempt) {
        // The conflict clause needs a unique index on UserID and RoleID together; the database
        // refuses the statement without one.
        if (db.ExecuteSqlParams(QStringLiteral("Insert Into Sys_Permission (UserID, RoleID, PermString) Values (?, ?, ?) "
                                               "On Conflict (UserID, RoleID) Do Update Set PermString=excluded.PermString"),
                                {userID, roleID, permString}))
            return true;
    }
    if (error)
        *error = db.LastError();
    return false;
}

// Shows one operator's data permissions as ticks. A node with children is a group, not an
// operator, and is skipped. The ticks are cleared before the row is read, so an operator without a
// row does not show those of the one before him.
void LoadUserGroupPerm(TreeCtl &userTree, TreeCtl &groupTree, int lRoleOffset)
{
    const TreeNodePtr sel = userTree.SelectedItem();
    if (!sel || sel->Children() > 0)
        return;
    const int userID = keyValue(sel);
    const int n = groupTree.Nodes().Count();
    // The tree's node collection counts from 1.
    for (int i = 1; i <= n; ++i)
        groupTree.Nodes().Item(i)->SetChecked(false);
    DbAdo *db = accountDb();
    if (!db)
        return;
    QString perm;
    bool found = false;
    if (!readPermRow(*db, userID, lRoleOffset + gSoftID, &perm, &found, QStringLiteral("LoadUserGroupPerm")) || !found)
        return;
    for (int i = 1; i <= n; ++i) {
        const TreeNodePtr node = groupTree.Nodes().Item(i);
        // The bars on both sides belong to the search: "|1|" is not found in "|12|3|", while a
        // bare 1 would be.
        node->SetChecked(perm.contains(QLatin1Char('|') + QString::number(keyValue(node)) + QLatin1Char('|')));
    }
}

// Stores the ticks in the form LoadUserGroupPerm reads back: ids 3 and 7 become "|3|7|", no ticks
// become "|". Groups are refused, as the rights belong to single operators. True means the row was
// written.
bool SaveUserGroupPerm(TreeCtl &userTree, TreeCtl &groupTree, int lRoleOffset)
{
    const TreeNodePtr sel = userTree.SelectedItem();
    if (!sel) {
        MsgBox(QStringLiteral("请选定要保存的用户！"), MsgService::OKOnly, MsgService::Exclamation);
        return false;
    }
    if (sel->Children() > 0) {
        MsgBox(QStringLiteral("请选定要授权的用户"), MsgService::OKOnly, MsgService::Exclamation);
        return false;
    }
    const int userID = keyValue(sel);
    QString list;
    const int n = groupTree.Nodes().Count();
    for (int i = 1; i <= n; ++i) {
        const TreeNodePtr node = groupTree.Nodes().Item(i);
        if (node->Checked())
            list += QLatin1Char('|') + QString::number(keyValue(node));
    }
    list += QLatin1Char('|');
    DbAdo *db = accountDb();
    QString error = QStringLiteral("no account connection");
    if (!db || !WritePermRow(*db, userID, lRoleOffset + gSoftID, list, &error)) {
        WriteErrLog(kIndexModule, QStringLiteral("SaveUserGroupPerm"), QString(), error);
        MsgBox(QStringLiteral("保存失败：") + error, MsgService::OKOnly, MsgService::Exclamation);
        return false;
    }
    MsgBox(QStringLiteral("已经成功保存！"), MsgService::OKOnly, MsgService::Information);
    // Refreshes the cached entry from the row just written.
    InitUserRolePerm(lRoleOffset, userID);
    return true;
}

// Changes ticks on the screen only; saving is a separate step. An unknown mode leaves the tree as
// it is.
void SelectTree(TreeCtl &tree, const QString &strSelType)
{
    const QString mode = strSelType.toLower();
    const int n = tree.Nodes().Count();
    for (int i = 1; i <= n; ++i) {
        const TreeNodePtr node = tree.Nodes().Item(i);
        if (mode == QLatin1String("selall"))
            node->SetChecked(true);
        else if (mode == QLatin1String("unselall"))
            node->SetChecked(false);
        else if (mode == QLatin1String("unsel"))
            node->SetChecked(!node->Checked());
    }
}

// ---- secret fields ---------------------------------------------------------------------

void SetSecretFieldChooser(SecretFieldChooser chooser)
{
    g_secretChooser = std::move(chooser);
}

// Runs the whole choice: administrator check, the chooser with the current list, then the save.
// False covers a refusal, a missing chooser, a cancelled choice and a failed save alike.
bool SetCrmSecretFields()
{
    if (!IsAdministrator()) {
        MsgBox(QStringLiteral("您没有权限执行此项操作，请联系管理员为您开通此权限， 只有管理员才有此权限！在【文件】-【操作员管理】或【用户管理】可以设置权限管理！"),
               MsgService::OKOnly, MsgService::Exclamation);
        return false;
    }
    if (!g_secretChooser)
        return false;
    QStringList chosen;
    if (!g_secretChooser(gSecretFieldList, chosen))
        return false;
    return SaveCrmSecretFields(chosen);
}

// Keeps the part of each item before its first bar and encloses it in bars: "A|Price" and "B" give
// "|A||B|". The doubled bar between entries means a search for "|B|" works for each name in the
// list.
bool SaveCrmSecretFields(const QStringList &chosenItems)
{
    QString list;
    for (const QString &item : chosenItems) {
        const int bar = static_cast<int>(item.indexOf(QLatin1Char('|')));
        list += QLatin1Char('|') + (bar >= 0 ? item.left(bar + 1) : item + QLatin1Char('|'));
    }
    DbAdo *db = accountDb();
    if (!db)
        return false;
    // Deleting and inserting belong together: if the insert or the commit fails, the old list has
    // to survive.
    DbTransaction tr(*db);
    if (!db->ExecuteSql(QStringLiteral("Delete From CRM_Perm Where UserID=2"))
        || !db->ExecuteSqlParams(QStringLiteral("Insert Into CRM_Perm (UserID, FieldList) Values (2, ?)"), {list})
        || !tr.Commit()) {
        // The error text is taken before the rollback, which is itself a database call and could
        // replace it.
        const QString failure = db->LastError();
        tr.Rollback();  // before the message: the box must not hold the database locked
        WriteErrLog(kModule, QStringLiteral("SetCrmSecretFields"), QString(), failure);
        MsgBox(QStringLiteral("保存失败：") + failure, MsgService::OKOnly, MsgService::Exclamation);
        return false;
    }
    // The cached copies change only after the commit, so they do not get ahead of what is stored.
    gSecretFieldDict.insert(QStringLiteral("2K"), list);
    gSecretFieldList = list;
    return true;
}

// Empties the cached rights and lists and also drops the chooser, which has to be set again before
// SetCrmSecretFields can be used.
void ResetRights()
{
    gPermDict.clear();
    gAllowedCKList.clear();
    gSecretFieldList.clear();
    gSecretFieldDict.clear();
    g_secretChooser = nullptr;
}
