/*
 * Finds a kind's item table, builds the statement that lists its items and writes single items
 * back. The table that LoadTypeKind settles through TypeItemTable is the kind of name TypeItemsSql
 * and the writers take. SQL cannot bind table or column names, so each write first passes
 * checkedNames and then runs with bound values; a failing statement goes through failed, which
 * logs the SQL and gives the user a milder text. Nothing is kept between calls: the connection
 * comes in as an argument.
 */
#include "TypeSet.h"

#include "DbAdo.h"
#include "DbErrors.h"
#include "Recordset.h"
#include "SqlName.h"
#include "TreeCtl.h"
#include "VbRuntime.h"
#include "mdlFile.h"
#include "mdlString.h"

namespace
{
const QString kOwner = QStringLiteral("dlgTypeSet");

// Both names checked, or a message for the user and a log line.
bool checkedNames(const QString &table, const QString &column, std::optional<SqlName> &t, std::optional<SqlName> &c,
                  QString *error)
{
    // Both optionals are filled before the test, so callers may dereference t and c only after a
    // true result.
    t = SqlName::Make(table);
    c = SqlName::Make(column);
    if (t && c)
        return true;
    WriteErrLog(kOwner, QStringLiteral("grdPage_ValidateEdit"), table + QLatin1Char('.') + column,
                QStringLiteral("表名或列名无效"));
    if (error)
        *error = QStringLiteral("列“%1”不能保存。").arg(column);
    return false;
}

bool failed(DbAdo &db, const QString &sql, QString *error)
{
    WriteErrLog(kOwner, QStringLiteral("grdPage_ValidateEdit"), sql, db.LastError());
    if (error)
        *error = UserDbMessage(db);
    return false;
}
}  // namespace

QString TypeItemTable(const QString &tblName)
{
    const QString t = tblName.trimmed();
    if (t.isEmpty())
        return QStringLiteral("Pub_TypeDetail");
    // Letter case is ignored and the rest of the name dropped: " htb_02 " gives "HTB".
    if (t.left(3).compare(QLatin1String("HTB"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("HTB");
    return t;
}

int TypeKindNumber(const QString &kindKey) { return int(Vb::Val(kindKey)); }

std::optional<TypeKind> LoadTypeKind(DbAdo &db, int kindId)
{
    RecordsetPtr rs = db.OpenRecordsetParams(QStringLiteral("Select * From Pub_TypeList Where ID=?"), {kindId});
    if (!rs) {
        WriteErrLog(kOwner, QStringLiteral("LoadTypeKind"), QString::number(kindId), db.LastError());
        return std::nullopt;
    }
    // An unknown ID is not logged, a failed query is; the caller gets nullopt for both.
    if (rs->Eof())
        return std::nullopt;
    TypeKind k;
    k.id = kindId;
    k.code = Vb::CStr(rs->Value(QStringLiteral("Code")));
    k.name = Vb::CStr(rs->Value(QStringLiteral("Name")));
    k.table = TypeItemTable(Vb::CStr(rs->Value(QStringLiteral("tblName"))));
    k.gridType = int(Vb::Val(Vb::CStr(rs->Value(QStringLiteral("GridType")))));
    if (k.gridType == 0)
        k.gridType = kTypeDetailGridType;
    return k;
}

std::shared_ptr<TreeNode> FindKindNode(TreeCtl &tree, const QString &kindKey)
{
    if (kindKey.isEmpty())
        return nullptr;
    const int n = tree.Nodes().Count();
    // Nodes are numbered from 1, so n itself is a valid index.
    for (int i = 1; i <= n; ++i) {
        TreeNodePtr node = tree.Nodes().Item(i);
        if (node && node->Key().compare(kindKey, Qt::CaseInsensitive) == 0)
            return node;
    }
    return nullptr;
}

QString TypeItemsSql(const QString &table, const QString &kindKey, bool typedList)
{
    const std::optional<SqlName> t = SqlName::Make(table);
    if (!t)
        return QString();
    // Only the int from TypeKindNumber enters the text, never the key itself: "52K" gives "Where
    // ObjID=52".
    if (typedList || table.compare(QLatin1String("pub_typedetail"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Select * From ") + t->text() + QStringLiteral(" Where ObjID=")
               + QString::number(TypeKindNumber(kindKey)) + QStringLiteral(" Order By OrderNo");
    return QStringLiteral("Select * From ") + t->text() + QStringLiteral(" Order By OrderNo");
}

bool WriteTypeItemValue(DbAdo &db, const QString &table, qint64 id, const QString &colKey, const QVariant &value,
                        QString *error)
{
    std::optional<SqlName> t, c;
    if (!checkedNames(table, colKey, t, c, error))
        return false;
    const QString sql =
        QStringLiteral("Update ") + t->text() + QStringLiteral(" Set ") + c->text() + QStringLiteral("=? Where ID=?");
    if (!db.ExecuteSqlParams(sql, {value, id}))
        return failed(db, sql, error);
    return true;
}

bool WriteTypeItemName(DbAdo &db, const QString &table, qint64 id, const QString &name, bool withShortName,
                       QString *shortName, QString *error)
{
    const QString initials = withShortName ? GetPinyinCode(name) : QString();
    // Both updates run on db inside this transaction, so when SName fails the new Name is undone
    // as well.
    DbTransaction tx(db);
    if (!WriteTypeItemValue(db, table, id, QStringLiteral("Name"), name, error))
        return false;
    if (withShortName && !WriteTypeItemValue(db, table, id, QStringLiteral("SName"), initials, error))
        return false;
    if (!tx.Commit())
        return failed(db, QStringLiteral("Commit"), error);
    // Set only after the commit, so the caller never receives initials that were not stored;
    // without withShortName it receives an empty text.
    if (shortName)
        *shortName = initials;
    return true;
}

bool WriteTypeItemKind(DbAdo &db, const QString &table, int kindNo, qint64 id, const QString &colKey, int value,
                       QString *error)
{
    std::optional<SqlName> t, c;
    if (!checkedNames(table, colKey, t, c, error))
        return false;
    // ObjID is part of the condition, so an item that belongs to another kind is left alone even
    // when its ID matches.
    const QString sql = QStringLiteral("Update ") + t->text() + QStringLiteral(" Set ") + c->text()
                        + QStringLiteral("=? Where ObjID=? And ID=?");
    if (!db.ExecuteSqlParams(sql, {value, kindNo, id}))
        return failed(db, sql, error);
    return true;
}

QString TypeItemInUse(DbAdo &db, int kindNo, const QStringList &names, bool *ok)
{
    if (ok)
        *ok = true;
    if (kindNo != kAssetKeeperKind)
        return QString();
    for (const QString &name : names) {
        RecordsetPtr rs =
            db.OpenRecordsetParams(QStringLiteral("Select Count(*) From EquipMent Where BGMan=?"), {name});
        // The empty result would read as "all can go"; *ok is what tells a failed query from a
        // free name.
        if (!rs) {
            WriteErrLog(kOwner, QStringLiteral("IsNotCanDel"), name, db.LastError());
            if (ok)
                *ok = false;
            return QString();
        }
        if (!rs->Eof() && Vb::Val(Vb::CStr(rs->Value(0))) > 0)
            return name;
    }
    return QString();
}

QString KeeperInUseText(const QString &name)
{
    return QStringLiteral("保管员【") + name
           + QStringLiteral("】还有在保管的资产，请先把该保管员名下的资产转移给别人保管，再删除该保管员");
}

QString TemplateBaseName(const QString &path)
{
    QString name = path;
    // The later of the two separators wins, and -1 means neither occurs. "C:\tpl/card.v2.xls" is
    // cut at position 6 to "card.v2.xls", then at its last dot to "card.v2". The folder goes
    // first, so that a dot in a folder name cannot be taken for the extension.
    const int slash = int(qMax(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\'))));
    if (slash >= 0)
        name = name.mid(slash + 1);
    const int dot = int(name.lastIndexOf(QLatin1Char('.')));
    // A dot at position 0 stays, since cutting there would leave an empty name.
    if (dot > 0)
        name = name.left(dot);
    return name;
}
