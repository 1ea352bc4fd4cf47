/*
 * Loads the definition of a list from the system connection, builds the statements for its groups
 * and items, and inserts, changes and deletes their rows on the data connection. Table names pass
 * SqlName before they are put into SQL, while row values are bound. The three cell writers share
 * writeCells, which can also make a write depend on the values read earlier. Changes of several
 * statements run in a DbTransaction that is undone unless Commit is reached. Failures come back as
 * false, 0 or nullopt, mostly with a text in *error.
 */
#include "TypeSetEx.h"

#include "DbAdo.h"
#include "DbErrors.h"
#include "FlexGrid.h"
#include "NumberInput.h"
#include "Recordset.h"
#include "SqlName.h"
#include "VbRuntime.h"
#include "mdlDataBase.h"
#include "mdlFile.h"

#include <QSet>

namespace
{
const QString kOwner = QStringLiteral("dlgTypeSetEx");

// Returns false in every case, so that a caller can write "return refuse(...)". An empty text
// still overwrites *error; the deletes use that to report a busy row, leaving the wording to their
// caller.
bool refuse(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

bool failed(DbAdo &db, const QString &proc, const QString &sql, QString *error)
{
    WriteErrLog(kOwner, proc, sql, db.LastError());
    return refuse(error, UserDbMessage(db));
}

// A table name of the metadata: empty stays empty, anything else must be a plain name.
bool plainOrEmpty(const QString &name) { return name.isEmpty() || SqlName::Make(name).has_value(); }
}  // namespace

std::optional<TypeListDef> LoadTypeListDef(DbAdo &sys, int id, QString *error)
{
    RecordsetPtr rs = sys.OpenRecordsetParams(QStringLiteral("Select * From TypeList Where ID=?"), {id});
    if (!rs) {
        WriteErrLog(kOwner, QStringLiteral("Init"), QString(), sys.LastError());
        refuse(error, UserDbMessage(sys));
        return std::nullopt;
    }
    // An unknown ID leaves *error as it was, whereas a failed query fills it.
    if (rs->Eof())
        return std::nullopt;
    TypeListDef d;
    d.id = id;
    d.code = Vb::CStr(rs->Value(QStringLiteral("Code")));
    d.name = Vb::CStr(rs->Value(QStringLiteral("Name")));
    d.tableName = Vb::CStr(rs->Value(QStringLiteral("TableName"))).trimmed();
    d.tableGroup = Vb::CStr(rs->Value(QStringLiteral("TableGroup"))).trimmed();
    d.gridType = int(Vb::Val(Vb::CStr(rs->Value(QStringLiteral("GridType")))));
    d.gridTypeG = int(Vb::Val(Vb::CStr(rs->Value(QStringLiteral("GridTypeG")))));
    d.gridTypeCmb = int(Vb::Val(Vb::CStr(rs->Value(QStringLiteral("GridTypeCmb")))));
    d.msgId = int(Vb::Val(Vb::CStr(rs->Value(QStringLiteral("MsgID")))));
    // The names were trimmed before this test, so " Room " passes as "Room". One bad name rejects
    // the whole definition, so a caller never gets one that is half usable.
    if (!plainOrEmpty(d.tableName) || !plainOrEmpty(d.tableGroup)) {
        WriteErrLog(kOwner, QStringLiteral("Init"), d.tableGroup + QLatin1Char('|') + d.tableName,
                    QStringLiteral("表名无效"));
        refuse(error, QStringLiteral("类型“%1”的表名无效。").arg(d.name));
        return std::nullopt;
    }
    return d;
}

QString TypeSetExKeyList(int gridTypeCmb, CalcParmDict &dict)
{
    // One dictionary is passed to both calls, first for the "Key" list and then for the "Caption"
    // list; only the key list is returned.
    QString keys = LoadGridDispDict(gridTypeCmb, dict, QStringLiteral("Key"));
    // Captions without a key entry are looked up by themselves.
    const QString captions = LoadGridDispDict(gridTypeCmb, dict, QStringLiteral("Caption"));
    for (const QString &c : captions.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        // Entries that exist are left as they are, and a caption listed twice is added once.
        if (dict.Item(c))
            continue;
        auto p = std::make_shared<clsCalcParm>();
        p->Key = c;
        p->name = c;
        dict.Append(c, p);
    }
    // A lone separator means that there are no keys, so it becomes an empty text instead of a list
    // with blank entries.
    return keys == QLatin1String("|") ? QString() : keys;
}

QString TypeSetExColumnList(const QString &key)
{
    // An entry reads "#number;text": the text is shown and the number stored, so choosing "维修"
    // under State stores 4. The deletes below with checkState accept only State 0, "可供". Keys are
    // compared with letter case, and any other key gives an empty text, meaning no list.
    if (key == QLatin1String("TypeF"))
        return QStringLiteral("|#2;文本项目|#0;工资项目|#1;计算项目|#-1;所得税项目");
    if (key == QLatin1String("State"))
        return QStringLiteral("|#0;可供|#1;开单|#2;预订|#3;整理清洁|#4;维修|#5;保留|#6;停用");
    if (key == QLatin1String("DataType"))
        return QStringLiteral("#0;自动型|#8;字符串|#5;数字型|#11;布尔型|#7;日期型");
    if (key == QLatin1String("Alignment"))
        return QStringLiteral("#1;左对齐|#4;居中|#7;右对齐");
    return QString();
}

QString TypeSetExGroupsSql(const QString &groupTable)
{
    const std::optional<SqlName> t = SqlName::Make(groupTable);
    return t ? QStringLiteral("Select * From  ") + t->text() + QStringLiteral(" Order By OrderNo") : QString();
}

QString TypeSetExItemsSql(const QString &itemTable, int objId, bool ordered, bool allGroups, bool grouped)
{
    const std::optional<SqlName> t = SqlName::Make(itemTable);
    if (!t)
        return QString();
    // This case comes first because a list without groups has no use for objId, allGroups or
    // ordered; it is sorted by OrderNo even when ordered is false.
    if (!grouped)
        return QStringLiteral("Select * From ") + t->text() + QStringLiteral(" Order By OrderNo");
    // Sorting by ObjID first keeps the rows of one group together, since OrderNo is counted within
    // each group.
    if (allGroups)
        return QStringLiteral("Select * From ") + t->text()
               + (ordered ? QStringLiteral(" Order By ObjID, OrderNo") : QString());
    // objId is an int, so it can stand in the text directly: 7 with ordered gives "Where ObjID=7
    // Order By OrderNo".
    return QStringLiteral("Select * From ") + t->text() + QStringLiteral(" Where ObjID=") + QString::number(objId)
           + (ordered ? QStringLiteral(" Order By OrderNo") : QString());
}

bool TypeSetExIsAllGroups(DbAdo &db, const QString &groupTable, qint64 id)
{
    const std::optional<SqlName> t = SqlName::Make(groupTable);
    // The column is looked for first because a group table may lack ParentID, and the query below
    // would then fail. Such a table has no group that stands for all the others.
    if (!t || !db.TableColumns(groupTable).contains(QStringLiteral("ParentID"), Qt::CaseInsensitive))
        return false;
    RecordsetPtr rs = db.OpenRecordsetParams(QStringLiteral("Select ParentID From ") + t->text() + QStringLiteral(" Where ID=?"), {id});
    // A negative ParentID marks the group that stands for all groups. A failed query or a missing
    // row counts as an ordinary group.
    return rs && !rs->Eof() && Vb::Val(Vb::CStr(rs->Value(0))) < 0;
}

qint64 InsertTypeSetExRow(DbAdo &db, const QString &table, const QString &parentField, const QVariant &parentValue,
                          const QVariantMap &values, QString *error)
{
    const QString proc = QStringLiteral("tbrTop_ButtonClick");
    const std::optional<SqlName> t = SqlName::Make(table);
    const QStringList columns = t ? db.TableColumns(table) : QStringList();
    // parentField is put into the SQL text further down, so it has to be one of the columns the
    // table really has. An empty parentField means a table without groups.
    if (!t || (!parentField.isEmpty() && !columns.contains(parentField, Qt::CaseInsensitive))) {
        WriteErrLog(kOwner, proc, table + QLatin1Char('.') + parentField, QStringLiteral("表名或列名无效"));
        refuse(error, QStringLiteral("表名无效。"));
        return 0;
    }
    DbTransaction tx(db);
    // The condition is never true: the recordset brings the table's columns but no rows, and
    // serves only to add one.
    RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select * From ") + t->text() + QStringLiteral(" Where 1=-1"));
    if (!rs) {
        failed(db, proc, table, error);
        return 0;
    }
    rs->AddNew();
    // Values for columns the table does not have are skipped without a message, and ID is skipped
    // because UpdateNewID supplies it.
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        if (it.key().compare(QLatin1String("ID"), Qt::CaseInsensitive) != 0 && columns.contains(it.key(), Qt::CaseInsensitive))
            rs->SetValue(it.key(), it.value());
    // Set after the loop, so that it wins over an entry of the same name in values.
    if (!parentField.isEmpty())
        rs->SetValue(parentField, parentValue);
    // The new row comes last among its group's rows.
    if (columns.contains(QStringLiteral("OrderNo"), Qt::CaseInsensitive)) {
        // The maximum is taken within the parent's rows, or over the whole table without a parent:
        // rows 1, 2 and 5 give the new row 6. If no maximum can be read the row gets 1. An OrderNo
        // in values is replaced.
        const QString where = parentField.isEmpty() ? QString() : QStringLiteral(" Where ") + parentField + QStringLiteral("=?");
        RecordsetPtr last = db.OpenRecordsetParams(QStringLiteral("Select Max(OrderNo) From ") + t->text() + where,
                                                   parentField.isEmpty() ? QVariantList() : QVariantList{parentValue});
        rs->SetValue(QStringLiteral("OrderNo"), (last && !last->Eof() ? qint64(Vb::Val(Vb::CStr(last->Value(0)))) : 0) + 1);
    }
    // A result of 0 or less means that the row was not stored; the reason is then taken from the
    // recordset, not from db.
    const int id = UpdateNewID(*rs, db, t->text());
    if (id <= 0) {
        WriteErrLog(kOwner, proc, table, rs->LastError());
        refuse(error, UserDbMessage(rs->LastError()));
        return 0;
    }
    if (!tx.Commit()) {
        failed(db, proc, QStringLiteral("Commit"), error);
        return 0;
    }
    return id;
}

std::optional<QVariant> TypeSetExCellValue(const QString &typed, int dataType, const QString &comboList,
                                           const QString &caption, QString *error)
{
    if (dataType == FlexGrid::dtLong || dataType == FlexGrid::dtDouble) {
        // A column with a list stores the number of the entry chosen (shown or stored text).
        const FlexGrid::ComboListInfo list = FlexGrid::ParseComboList(comboList);
        // The shown text is tried before the stored number. With "#4;维修" in the list, "维修" and "4"
        // both lead to 4. A number that matches no entry is not refused here but goes on to the
        // number check as typed.
        qsizetype entry = list.texts.indexOf(typed);
        if (entry < 0)
            entry = list.values.indexOf(typed);
        const QString number = entry >= 0 ? list.values.at(entry) : typed;
        const std::optional<double> n = dataType == FlexGrid::dtLong ? TakeWholeNumberInput(number, caption, error)
                                                                     : TakeNumberInput(number, caption, error);
        // nullopt means refused input and must not be written; it is not the same as a null value.
        // The number check was given error and caption for its message.
        if (!n)
            return std::nullopt;
        // n is a double for both types; a whole-number column gets an integer instead.
        if (dataType == FlexGrid::dtLong)
            return QVariant(qint64(*n));
        return QVariant(*n);
    }
    if (dataType == FlexGrid::dtBoolean) {
        // A ticked check cell reports "True"; a typed 1 counts as ticked too.
        const bool ticked = typed.trimmed().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || Vb::Val(typed) == 1;
        return QVariant(ticked ? 1 : 0);
    }
    return QVariant(typed);
}

namespace
{
// The columns of values written into row id of table, while each column of loaded still
// holds its value there; *current receives what the row holds then in those columns when it
// does not.
bool writeCells(DbAdo &db, const QString &table, qint64 id, const QVariantMap &values, const QVariantMap &loaded,
                QString *error, const QString &proc, QVariantMap *current)
{
    const std::optional<SqlName> t = SqlName::Make(table);
    QStringList sets, checks;
    QVariantList params, checked;
    // Checks one column and returns its SQL form; an empty result means refused, with the log line
    // and the message already done. ID is refused too, since changing it would turn the row into
    // another one. The table name is tested along with it, so a bad one already stops at the first
    // column.
    const auto name = [&](const QString &key) {
        const std::optional<SqlName> c = SqlName::Make(key);
        if (!t || !c || key.compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0) {
            WriteErrLog(kOwner, proc, table + QLatin1Char('.') + key, QStringLiteral("表名或列名无效"));
            refuse(error, QStringLiteral("列“%1”不能保存。").arg(key));
            return QString();
        }
        return c->text();
    };
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const QString c = name(it.key());
        if (c.isEmpty())
            return false;
        // sets and params grow in step, so that each question mark meets its own value.
        sets << c + QStringLiteral("=?");
        params << it.value();
    }
    for (auto it = loaded.cbegin(); it != loaded.cend(); ++it) {
        const QString c = name(it.key());
        if (c.isEmpty())
            return false;
        // In SQL a comparison with Null by "=" is never true, so an empty cell needs its own test
        // and binds no value.
        if (it.value().isNull()) {
            checks << c + QStringLiteral(" Is Null");
        } else if (it.value().typeId() == QMetaType::Double) {
            // A number as a window shows it (to 15 digits) stands for the number it read.
            const double v = it.value().toDouble();
            // The allowed difference is 1e-12, or 1e-12 times the number when it is above 1. One
            // third shown as 0.333333333333333 is off by about 3e-16 and still matches, while
            // 0.3334 does not. With a plain "=" the rounding alone would look like somebody else's
            // change.
            checks << QStringLiteral("Abs(") + c + QStringLiteral("-?)<=?");
            checked << v << 1e-12 * qMax(1.0, qAbs(v));
        } else {
            checks << c + QStringLiteral("=?");
            checked << it.value();
        }
    }
    // With no values the loop above never ran, so the table name is still untested here, and an
    // Update without a Set list would not be valid SQL.
    if (!t || sets.isEmpty())
        return refuse(error, QStringLiteral("表名无效。"));
    // The order has to follow the question marks: new values, ID, then the old values. Setting
    // Name from "B" to "A" where Price was null reads, in outline, "Set Name=? Where ID=? And
    // Name=? And Price Is Null" with "A", id, "B".
    params << id << checked;
    const QString sql = QStringLiteral("Update ") + t->text() + QStringLiteral(" Set ") + sets.join(QStringLiteral(", "))
                        + QStringLiteral(" Where ID=?") + (checks.isEmpty() ? QString() : QStringLiteral(" And ") + checks.join(QStringLiteral(" And ")));
    if (!db.ExecuteSqlParams(sql, params))
        return failed(db, proc, sql, error);
    // Test and write are one statement, so no other operator can change the row in between. If no
    // row was hit, either the ID is gone or a loaded value no longer matches.
    if (db.RowsAffected() == 1)
        return true;
    // Without loaded values the ID was the only condition, so a miss is taken for a deleted row.
    // Otherwise the row is read again by ID alone: if it is found, somebody changed it, and
    // *current lets the caller show what it holds now.
    if (!loaded.isEmpty() && current) {
        QStringList names;
        for (auto it = loaded.cbegin(); it != loaded.cend(); ++it)
            names << name(it.key());
        RecordsetPtr rs = db.OpenRecordsetParams(QStringLiteral("Select ") + names.join(QStringLiteral(", ")) +
                                                     QStringLiteral(" From ") + t->text() + QStringLiteral(" Where ID=?"),
                                                 {id});
        if (rs && !rs->Eof()) {
            // The select list was built by walking the same sorted map, so position i belongs to
            // the key of this step.
            int i = 0;
            for (auto it = loaded.cbegin(); it != loaded.cend(); ++it)
                current->insert(it.key(), rs->Value(i++));
            return refuse(error, QStringLiteral("该行已被其他操作员修改，本次没有保存。"));
        }
    }
    return refuse(error, QStringLiteral("该行已被删除，不能保存。"));
}
} // namespace

bool WriteTypeSetExCell(DbAdo &db, const QString &table, qint64 id, const QString &key, const QVariant &value,
                        QString *error, const QString &proc)
{
    // With nothing in loaded the cell is overwritten whatever it holds by now; a row that no
    // longer exists is still reported.
    return writeCells(db, table, id, {{key, value}}, {}, error, proc, nullptr);
}

bool WriteTypeSetExCells(DbAdo &db, const QString &table, qint64 id, const QVariantMap &values, QString *error,
                         const QString &proc)
{
    // All the values go into a single Update, so the row takes them together or not at all.
    return writeCells(db, table, id, values, {}, error, proc, nullptr);
}

bool WriteTypeSetExCellsIf(DbAdo &db, const QString &table, qint64 id, const QVariantMap &values, const QVariantMap &loaded,
                           QString *error, QVariantMap *current)
{
    // loaded should hold the values as they were read, since each of its columns becomes a
    // condition of the Update. It may name columns that values does not change.
    return writeCells(db, table, id, values, loaded, error, QStringLiteral("grdPage_ValidateEdit"), current);
}

bool RenameTypeSetExGroup(DbAdo &db, const QString &groupTable, const QString &itemTable, qint64 id,
                          const QString &name, bool itemsToo, QString *error)
{
    const QString proc = QStringLiteral("grdLeft_ValidateEdit");
    DbTransaction tx(db);
    // The call runs on the same connection, so it belongs to tx: if the items fail afterwards, the
    // group gets its old name back.
    if (!WriteTypeSetExCell(db, groupTable, id, QStringLiteral("Name"), name, error, proc))
        return false;
    if (itemsToo) {
        const std::optional<SqlName> t = SqlName::Make(itemTable);
        if (!t) {
            WriteErrLog(kOwner, proc, itemTable, QStringLiteral("表名无效"));
            return refuse(error, QStringLiteral("表名无效。"));
        }
        // Items carry a copy of their group's name in GroupName. The number of rows hit is not
        // looked at, because a group without items is a normal case.
        const QString sql = QStringLiteral("Update ") + t->text() + QStringLiteral(" Set GroupName=? Where ObjID=?");
        if (!db.ExecuteSqlParams(sql, {name, id}))
            return failed(db, proc, sql, error);
    }
    if (!tx.Commit())
        return failed(db, proc, QStringLiteral("Commit"), error);
    return true;
}

bool DeleteTypeSetExItems(DbAdo &db, const QString &table, const QList<qint64> &ids, bool checkState, QString *error,
                          qint64 *busyId)
{
    const std::optional<SqlName> t = SqlName::Make(table);
    if (!t) {
        WriteErrLog(kOwner, QStringLiteral("tbrTop_ButtonClick"), table, QStringLiteral("表名无效"));
        return refuse(error, QStringLiteral("表名无效。"));
    }
    // The state is tested by the delete itself, so an item that was taken into use after the
    // caller read it is not removed.
    const QString sql = QStringLiteral("Delete From ") + t->text() + QStringLiteral(" Where ID=?")
                        + (checkState ? QStringLiteral(" And State = 0") : QString());
    DbTransaction tx(db);
    for (const qint64 id : ids) {
        if (!db.ExecuteSqlParams(sql, {id}))
            return failed(db, QStringLiteral("tbrTop_ButtonClick"), sql, error);
        // No row hit means that the item is in use or already gone, and the whole batch is taken
        // back. For ids 4, 5, 6 with item 5 in State 2, item 4 is restored, 6 is never tried and
        // *busyId is 5.
        if (db.RowsAffected() != 1) {
            tx.Rollback();
            if (busyId)
                *busyId = id;
            return refuse(error, QString());
        }
    }
    if (!tx.Commit())
        return failed(db, QStringLiteral("tbrTop_ButtonClick"), QStringLiteral("Commit"), error);
    return true;
}

bool DeleteTypeSetExGroups(DbAdo &db, const QString &groupTable, const QString &itemTable, const QList<qint64> &ids,
                           bool checkState, QString *error, qint64 *busyId)
{
    const QString proc = QStringLiteral("tbrGroup_ButtonClick");
    const std::optional<SqlName> g = SqlName::Make(groupTable);
    const std::optional<SqlName> t = SqlName::Make(itemTable);
    if (!g || !t) {
        WriteErrLog(kOwner, proc, groupTable + QLatin1Char('|') + itemTable, QStringLiteral("表名无效"));
        return refuse(error, QStringLiteral("表名无效。"));
    }
    // Items go before their group. With checkState only those in State 0 are removed, and whatever
    // is left over shows that the group is still in use.
    const QString items = QStringLiteral("Delete From ") + t->text() + QStringLiteral(" Where ObjID=?")
                          + (checkState ? QStringLiteral(" And State = 0") : QString());
    const QString left = QStringLiteral("Select Count(*) From ") + t->text() + QStringLiteral(" Where ObjID=?");
    const QString group = QStringLiteral("Delete From ") + g->text() + QStringLiteral(" Where ID=?");
    DbTransaction tx(db);
    for (const qint64 id : ids) {
        if (!db.ExecuteSqlParams(items, {id}))
            return failed(db, proc, items, error);
        // The rows are counted because the delete's own row count cannot tell an empty group from
        // one whose items are all busy. Without checkState nothing can be left, so no count is
        // needed.
        if (checkState) {
            RecordsetPtr rs = db.OpenRecordsetParams(left, {id});
            if (!rs)
                return failed(db, proc, left, error);
            // For a group with items in State 0, 0 and 1, two are deleted and one is counted. The
            // rollback brings back those two and also the groups deleted earlier in this call.
            if (!rs->Eof() && Vb::Val(Vb::CStr(rs->Fields(0).Value())) > 0) {
                tx.Rollback();
                if (busyId)
                    *busyId = id;
                return refuse(error, QString());
            }
        }
        if (!db.ExecuteSqlParams(group, {id}))
            return failed(db, proc, group, error);
    }
    if (!tx.Commit())
        return failed(db, proc, QStringLiteral("Commit"), error);
    return true;
}

// True for the wage columns that hold descriptive text instead of an amount. Letter case counts:
// "empman" is not found and would be laid out as a number.
bool IsDescriptiveWageKey(const QString &key)
{
    static const QSet<QString> keys = {
        QStringLiteral("ID"),       QStringLiteral("GZDate"),   QStringLiteral("EmpCode"),    QStringLiteral("EmpMan"),
        QStringLiteral("IDCard"),   QStringLiteral("HeadShip"), QStringLiteral("TechPost"),   QStringLiteral("Department"),
        QStringLiteral("Func"),     QStringLiteral("GZBankNumber"), QStringLiteral("Signer")};
    return keys.contains(key);
}

bool AutoFillWageItems(DbAdo &db, DbAdo &sys, int objId, int gridTypeCmb, QString *error, int *count)
{
    const QString proc = QStringLiteral("AutoFillGrid");
    const QString source =
        QStringLiteral("Select * From GridDisp Where GridType =") + QString::number(gridTypeCmb) + QStringLiteral(" Order By OrderNo");
    // The source is opened before anything is deleted, so a failure here leaves the present rows
    // untouched.
    RecordsetPtr src = sys.OpenRecordset(source);
    if (!src) {
        WriteErrLog(kOwner, proc, source, sys.LastError());
        return refuse(error, UserDbMessage(sys));
    }
    const QString table = QStringLiteral("GZ_ZTDetail");
    // Only the columns the table has are written.
    QSet<QString> have;
    for (const QString &c : db.TableColumns(table))
        have.insert(c.toLower());
    // An empty column list is taken to mean that the table does not exist.
    if (have.isEmpty()) {
        WriteErrLog(kOwner, proc, source, QStringLiteral("GZ_ZTDetail 不存在"));
        return refuse(error, QStringLiteral("没有工资帐套明细表。"));
    }
    int written = 0;
    DbTransaction tx(db);
    // The old rows go first, so filling again replaces the items instead of doubling them. It
    // happens inside tx, so a later failure brings them back.
    const QString del = QStringLiteral("Delete From GZ_ZTDetail Where ObjID=?");
    if (!db.ExecuteSqlParams(del, {objId}))
        return failed(db, proc, del, error);
    for (; !src->Eof(); src->MoveNext()) {
        bool ok = false;
        const int id = GetNewID(db, table, QStringLiteral("ID"), &ok);
        if (!ok)
            return failed(db, proc, QStringLiteral("GetNewID"), error);
        const QString key = Vb::CStr(src->Value(QStringLiteral("Key")));
        const bool text = IsDescriptiveWageKey(key);
        // The codes are those of TypeSetExColumnList: "EmpMan" gets Alignment 1 (left) and an
        // empty Format, while an amount gets Alignment 7 (right), "0.00" and DataType 5 (number).
        const QList<std::pair<QString, QVariant>> values = {
            {QStringLiteral("ID"), id},
            {QStringLiteral("Code"), key},
            {QStringLiteral("OrderNo"), int(Vb::Val(Vb::CStr(src->Value(QStringLiteral("OrderNo")))))},
            {QStringLiteral("Name"), Vb::CStr(src->Value(QStringLiteral("Caption")))},
            {QStringLiteral("ObjID"), objId},
            {QStringLiteral("Width"), 1005},
            {QStringLiteral("Alignment"), text ? 1 : 7},
            {QStringLiteral("Format"), text ? QString() : QStringLiteral("0.00")},
            {QStringLiteral("DataType"), text ? QVariant() : QVariant(5)},
        };
        QStringList cols, marks;
        QVariantList params;
        for (const auto &[col, v] : values) {
            // DataType is left out of the statement for descriptive columns, so the table's own
            // default applies. Columns that the table lacks are dropped in the same way.
            if (!have.contains(col.toLower()) || (col == QLatin1String("DataType") && text))
                continue;
            cols << col;
            marks << QStringLiteral("?");
            params << v;
        }
        // The column names come from the fixed list above and not from the source rows, so they
        // need no name check. cols, marks and params were filled together and have the same
        // length.
        const QString ins = QStringLiteral("Insert Into GZ_ZTDetail (") + cols.join(QLatin1Char(',')) +
                            QStringLiteral(") Values (") + marks.join(QLatin1Char(',')) + QLatin1Char(')');
        if (!db.ExecuteSqlParams(ins, params))
            return failed(db, proc, ins, error);
        ++written;
    }
    if (!tx.Commit())
        return failed(db, proc, QStringLiteral("Commit"), error);
    // Reported only after the commit, so a count never stands for rows that were undone.
    if (count)
        *count = written;
    return true;
}
