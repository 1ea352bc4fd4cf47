#pragma once
// The category dictionaries without a display: the kinds of Pub_TypeList (or of a typed
// list's kind table) and their items, which live in Pub_TypeDetail unless a kind names a
// table of its own. The editor window (dlgTypeSet) reads and writes through these.
//
// Every write goes by the item's ID with bound values; table and column names reach SQL only
// as checked names, so a column key or table name that is not a plain name writes nothing.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

class DbAdo;
class TreeCtl;
class TreeNode;

// One kind of Pub_TypeList as the editor uses it.
struct TypeKind
{
    int id = 0;
    QString code;
    QString name;
    QString table;      // item table, never empty: "Pub_TypeDetail" for the shared one
    int gridType = 12;  // item grid layout; a stored 0 means 12
};

// The grid type of Pub_TypeDetail items.
inline constexpr int kTypeDetailGridType = 12;
// The kind of asset keepers: a keeper who still keeps assets cannot be deleted.
inline constexpr int kAssetKeeperKind = 86;

// The item table of a kind's TblName: empty means Pub_TypeDetail, a name starting with
// "HTB" means the table HTB.
QString TypeItemTable(const QString &tblName);
// The kind number of a node key: the number at its start ("52K" → 52, "Bank" → 0).
int TypeKindNumber(const QString &kindKey);
// Reads the kind with that ID from Pub_TypeList on db; nothing when there is none.
std::optional<TypeKind> LoadTypeKind(DbAdo &db, int kindId);
// The first node of the tree (in adding order) whose key equals kindKey, letter case ignored.
std::shared_ptr<TreeNode> FindKindNode(TreeCtl &tree, const QString &kindKey);

// The statement that lists a kind's items: the kind's own rows of Pub_TypeDetail (and of any
// table in a typed list) by ObjID, the whole table otherwise, both by OrderNo. Empty when the
// table is not a plain name.
QString TypeItemsSql(const QString &table, const QString &kindKey, bool typedList);

// Writes value into the column colKey of the item id of table; a null value stores Null.
// False with *error (a text for the user) when the names are not plain names or the
// statement failed.
bool WriteTypeItemValue(DbAdo &db, const QString &table, qint64 id, const QString &colKey, const QVariant &value,
                        QString *error);
// Writes the Name of an item and, with withShortName, its pinyin initials into SName, both or
// neither. *shortName receives the initials.
bool WriteTypeItemName(DbAdo &db, const QString &table, qint64 id, const QString &name, bool withShortName,
                       QString *shortName, QString *error);
// Writes a kind column (ChangeType, InOutType) of an item of the kind kindNo.
bool WriteTypeItemKind(DbAdo &db, const QString &table, int kindNo, qint64 id, const QString &colKey, int value,
                       QString *error);

// The first of names that cannot be deleted from the kind because it is still in use:
// for the asset keepers, a keeper named as BGMan of equipment. Empty when all can go (and
// for every other kind). *ok is false when the check could not be made (logged); callers
// then delete nothing.
QString TypeItemInUse(DbAdo &db, int kindNo, const QStringList &names, bool *ok = nullptr);
// The message shown for a keeper who still keeps assets.
QString KeeperInUseText(const QString &name);

// The base name (no folder, no extension) of a template path, for Windows and local paths.
QString TemplateBaseName(const QString &path);
