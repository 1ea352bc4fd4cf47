/*
 * Builds the SQL that lists and searches goods, and writes changes to goods records, stock limits,
 * prices, bills of materials and pictures. The list functions only assemble a GoodsSql, which
 * LoadGoodsGrid then runs into a grid. A record save goes from OpenGoodsRecord to SaveGoodsRecord,
 * and a cell edit goes through WriteGoodsCell; both call CheckGoodsCode first and then
 * CarryGoodsCode inside one transaction, because other tables refer to goods by code and not by
 * ID. Functions that open a transaction return without Commit when a step fails, and most refusals
 * reach the caller as text to show.
 */
#include "GoodsCatalog.h"

#include "FlexGrid.h"
#include "NumberInput.h"
#include "Recordset.h"
#include "SqlDialect.h"
#include "SqlName.h"
#include "VbRuntime.h"
#include "mdlDataBase.h"
#include "mdlFile.h"
#include "mdlGridLoad.h"
#include "mdlMtl.h"
#include "mdlMtlGrid.h"
#include "mdlString.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace
{
// Module name under which this code writes to the error log.
const QString kModule = QStringLiteral("frmGoods");

QString numText(double v) { return Vb::NumToText(v); }

bool tableHas(DbAdo &db, const QString &table) { return db.TableExists(table); }

// The bill-line tables that refer to goods by CLCode, those the database has (a goods
// library has none).
QStringList lineTables(DbAdo &db)
{
    // The result depends on the connected database, so callers loop over it and do nothing when it
    // is empty.
    QStringList t;
    for (const QString &name : {QStringLiteral("JXC_IOCKCJB"), QStringLiteral("JXC_OrderCJB")})
        if (tableHas(db, name))
            t << name;
    return t;
}

// Writes the values into the bill lines of the code in every line table, each column only
// where the table has it (older account sets lack some of the copies).
bool writeLines(DbAdo &db, const QList<QPair<QString, QVariant>> &values, const QString &code)
{
    // Opens no transaction of its own: a failure at the second table leaves the first one updated
    // unless the caller holds one, as SaveGoodsRecord and SyncGoodsIntoLines do.
    for (const QString &t : lineTables(db)) {
        const QStringList have = db.TableColumns(t);
        QStringList sets;
        QVariantList params;
        for (const auto &v : values)
            if (have.contains(v.first, Qt::CaseInsensitive)) {
                // The column name is joined into the SQL as text, so callers must pass fixed
                // names; the values are bound.
                sets << v.first + QStringLiteral("=?");
                params << v.second;
            }
        // A table with none of the columns is skipped, since an Update with an empty Set list is
        // not valid SQL.
        if (sets.isEmpty())
            continue;
        // The code goes in last because its placeholder stands after those of the Set list. With
        // CLName and Color present the text is "Set CLName=?, Color=? Where CLCode=?" and the
        // parameters are name, colour, code.
        params << code;
        if (!db.ExecuteSqlParams(QStringLiteral("Update ") + t + QStringLiteral(" Set ") + sets.join(QStringLiteral(", ")) +
                                     QStringLiteral(" Where CLCode=?"),
                                 params))
            return false;
    }
    return true;
}

// Pairs the goods' descriptive values with their column names in the bill lines, where the name is
// held as CLName. The unit is left out on purpose of the list: it is written separately by
// SyncGoodsIntoLines with bUnit.
QList<QPair<QString, QVariant>> nameValues(const QString &name, const QString &xhType, const QString &codeEx,
                                           const QString &pinPai, const QString &color)
{
    return {{QStringLiteral("CLName"), name}, {QStringLiteral("XHType"), xhType}, {QStringLiteral("CodeEx"), codeEx},
            {QStringLiteral("PinPai"), pinPai}, {QStringLiteral("Color"), color}};
}

// True when the query returns at least one row. A failed query also gives false, but clears ok; ok
// is not set to true here, so the caller must start it as true and can then pass it through
// several calls.
bool countAbove0(DbAdo &db, const QString &sql, const QVariantList &params, bool &ok)
{
    RecordsetPtr rs = db.OpenRecordsetParams(sql, params);
    if (!rs) {
        ok = false;
        return false;
    }
    return !rs->Eof();
}

// Stores the text if the caller wants it and returns false, so that a refusal can be written as
// one return statement.
bool fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

// The same for functions that return an ID, where 0 means refused.
int failId(QString *error, const QString &text)
{
    fail(error, text);
    return 0;
}

// Finds the table's column that matches a grid key regardless of case and returns it in the
// table's own spelling, or empty when there is none. Callers put this result into SQL, not the key
// itself.
QString columnIn(DbAdo &db, const QString &table, const QString &key)
{
    for (const QString &c : db.TableColumns(table))
        if (c.compare(key, Qt::CaseInsensitive) == 0)
            return c;
    return QString();
}
}  // namespace

// ---- list and search --------------------------------------------------------------------

QString GoodsGroupIDsBelow(DbAdo &db, const QString &groupTable, int groupId)
{
    if (groupId <= 0)
        return QString();
    const auto table = SqlName::Make(groupTable);
    // Without a usable table name the list shrinks to the chosen group alone; a failed query below
    // ends the same way.
    if (!table)
        return QString::number(groupId);
    RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select ID, ParentID From ") + table->text());
    // The group table is read once and indexed by parent, so walking the tree needs no further
    // queries.
    QHash<int, QList<int>> children;
    if (rs) {
        for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
            children[Vb::CInt(rs->Value(QStringLiteral("ParentID")))].append(Vb::CInt(rs->Value(QStringLiteral("ID"))));
    }
    QStringList ids{QString::number(groupId)};
    // Groups already listed are not visited again. Without this a group that is its own ancestor
    // through ParentID would keep the loop running for ever.
    QSet<int> seen{groupId};
    QList<int> level{groupId};
    // Goes down one level per pass. With 8 and 9 under 5, and 12 under 8, the levels are {5},
    // {8,9}, {12} and the result is "5,8,9,12".
    while (!level.isEmpty()) {
        QList<int> next;
        for (int id : level)
            for (int c : children.value(id))
                if (!seen.contains(c)) {
                    seen.insert(c);
                    ids << QString::number(c);
                    next << c;
                }
        level = next;
    }
    return ids.join(QLatin1Char(','));
}

GoodsSql GoodsListSql(const GoodsListSpec &spec)
{
    GoodsSql q;
    // An unusable view name falls back to the standard view without any error. The stock-limit
    // branch does not use this value and reads a fixed view.
    const QString view = SqlName::Make(spec.viewName) ? spec.viewName : QStringLiteral("v_Pub_CJB");
    if (spec.showCK) {
        // The group list is joined in as text, so it must be a ready comma-separated list of IDs.
        // With no list, "1=1" keeps the Where clause valid for the parts added after it.
        const QString group = spec.nodeIndexs.isEmpty() ? QStringLiteral("1=1")
                                                        : QStringLiteral("GroupID In(") + spec.nodeIndexs + QLatin1Char(')');
        // Taken alone the Or needs no brackets. Once the warehouse test is added it does, because
        // And binds tighter than Or and the test would otherwise apply to UpAmount only.
        QString limit = QStringLiteral(" DownAmount<>0 Or UpAmount<>0 ");
        if (!spec.allowedCK.isEmpty())
            limit = QStringLiteral(" ( DownAmount<>0 Or UpAmount<>0 )  And  CKName In (") + spec.allowedCK + QLatin1Char(')');
        // Grouping by CLCode gives one row per goods code. Without it, goods with limits in three
        // warehouses would appear three times after the join.
        q.sql = QStringLiteral("SELECT C.*, J.CLCode FROM v_PubCJB AS C INNER JOIN (Select CLCode From JXC_CKCJB  Where ") +
                limit + QStringLiteral(" Group By CLCode ) AS J ON C.Code = J.CLCode Where ") + group;
        // The filter must begin with its column name, since the prefix ties just that first name
        // to the catalogue view.
        if (!spec.permFilter.isEmpty())
            q.sql += QStringLiteral(" and C.") + spec.permFilter;
        q.sql += spec.orderBy;
        return q;
    }
    const QString cond = spec.condition.sql.trimmed();
    // With no condition the group filter applies. Both texts contain a Where, so the permission
    // filter below can simply be added with "and".
    if (cond.isEmpty()) {
        q.sql = spec.nodeIndexs.isEmpty()
                    ? QStringLiteral("Select * From ") + view + QStringLiteral(" Where 1=1 ")
                    : QStringLiteral("Select * From ") + view + QStringLiteral(" where GroupID In(") + spec.nodeIndexs +
                          QLatin1Char(')');
    } else {
        // The values travel with the condition; their order must match the placeholders in its
        // text.
        q.params = spec.condition.params;
        // A condition such as "and Price>5" needs something before it, so it follows "Where 1=1";
        // one such as "Price>5" follows Where directly.
        if (cond.left(3).compare(QStringLiteral("and"), Qt::CaseInsensitive) == 0)
            q.sql = QStringLiteral("Select * From ") + view + QStringLiteral(" Where 1=1 ") + cond;
        else
            q.sql = QStringLiteral("Select * From ") + view + QStringLiteral(" Where ") + cond;
    }
    if (!spec.permFilter.isEmpty())
        q.sql += QStringLiteral(" and ") + spec.permFilter;
    // Added as it stands, so the text must bring its own leading space.
    q.sql += spec.orderBy;
    return q;
}

GoodsSql GoodsFindCondition(const QString &key, int findKind, const QString &value, const QDate &start,
                            const QDate &end, int listItemData)
{
    // An empty result means "no condition", and GoodsListSql then lists by group. It is returned
    // for a refused key, for an empty or "所有" value, for an invalid date and for a kind other than
    // 0 and 1.
    GoodsSql q;
    if (key.isEmpty() || !SqlName::Make(key))
        return q;
    if (findKind == 1) {
        if (value.isEmpty() || value == QStringLiteral("所有"))
            return q;
        // For this column the value searched is the number behind the chosen list entry, not the
        // text the user sees, so listItemData is bound and compared exactly.
        if (key.compare(QStringLiteral("memcardtype"), Qt::CaseInsensitive) == 0) {
            q.sql = key + QStringLiteral("=?");
            q.params << listItemData;
            return q;
        }
        // The value's own "%" and "_" are characters to find, as in the goods pop-up.
        q.sql = key + QStringLiteral(" like '%") + SqlLikeEscape(value) + QStringLiteral("%'");
        return q;
    }
    // Both dates must be valid; one alone gives no condition. From 2024-03-01 to 2024-03-05 the
    // range runs from 2024-03-01 00:00:00 to 2024-03-05 23:59:59, so entries made during the last
    // day are included.
    if (findKind == 0 && start.isValid() && end.isValid()) {
        // Whole days: from the first day's start to the last day's end.
        q.sql = QStringLiteral(" ") + key + QStringLiteral(">= #") + start.toString(QStringLiteral("yyyy-MM-dd")) +
                QStringLiteral(" 00:00:00# And ") + key + QStringLiteral("<=#") +
                end.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 23:59:59# ");
    }
    return q;
}

GoodsSql GoodsFindSameSql(const QString &viewName, const QString &field, const QString &permFilter)
{
    GoodsSql q;
    if (!SqlName::Make(viewName) || !SqlName::Make(field))
        return q;
    // The filter is used twice below: inside, so that repeats are counted among the permitted
    // groups only, and outside, so that rows of other groups sharing the value are not listed. If
    // a name occurs once in a permitted group and once in another, it is not reported.
    const QString perm = permFilter.isEmpty() ? QString() : QStringLiteral(" and ") + permFilter;
    // The inner query finds the values that occur more than once and the outer one fetches their
    // full rows. Sorting by the field and then ID puts the repeats next to each other.
    q.sql = QStringLiteral("  select * from ") + viewName + QStringLiteral("  where ") + field + QStringLiteral(" in ( select ") +
            field + QStringLiteral("  from ") + viewName + QStringLiteral(" where 1=1") + perm + QStringLiteral(" group by ") +
            field + QStringLiteral("   having(count(*))>1 )") + perm + QStringLiteral(" Order By ") + field +
            QStringLiteral(", ID");
    return q;
}

bool LoadGoodsGrid(FlexGrid &grid, DbAdo &db, const GoodsSql &q)
{
    return LoadMtlRsToGrid(grid, db, q.sql, q.params);
}

// ---- record maintenance ------------------------------------------------------------------

bool GoodsHasStockOrLines(DbAdo &db, const QString &code, bool *ok)
{
    // Stays true until a query fails, and is shared by all the checks below.
    bool good = true;
    bool has = tableHas(db, QStringLiteral("JXC_CKCJB")) &&
               countAbove0(db, QStringLiteral("Select ID From JXC_CKCJB Where CLCode=? And Amount<>0"), {code}, good);
    // Bill lines are looked at only while nothing has been found, since one hit is enough for the
    // answer.
    for (const QString &t : lineTables(db)) {
        if (has)
            break;
        has = countAbove0(db, QStringLiteral("Select ID From ") + t + QStringLiteral(" Where CLCode=?"), {code}, good);
    }
    if (ok)
        *ok = good;
    // A failed query counts as "in use", so a caller that ignores ok refuses a delete or code
    // change instead of going ahead. Callers that pass ok can tell a real hit from a failure and
    // show the database error.
    return has || !good;
}

QString CheckGoodsCode(DbAdo &db, const QString &table, int id, const QString &oldCode, const QString &newCode)
{
    const auto t = SqlName::Make(table);
    if (!t)
        return QStringLiteral("表名无效");
    if (newCode.trimmed().isEmpty())
        return QStringLiteral("编码不能为空！");
    // Looks for another record with the code. The record's own row is left out by ID, so saving
    // with an unchanged code passes; for new goods id is 0 and the test covers the rows of the
    // table with any other ID.
    RecordsetPtr rs = db.OpenRecordsetParams(QStringLiteral("Select ID From ") + t->text() + QStringLiteral(" Where Code=? And ID<>?"),
                                             {newCode, id});
    if (!rs)
        return db.LastError();
    if (!rs->Eof())
        return QStringLiteral("编码") + newCode + QStringLiteral("已经存在，请重新输入!");
    // Applies to existing goods whose code really changes. A change of letter case only, such as
    // "ab1" to "AB1", skips the stock and bill check here, though CarryGoodsCode compares exactly
    // and still rewrites the rows.
    if (id > 0 && !oldCode.isEmpty() && oldCode.compare(newCode, Qt::CaseInsensitive) != 0) {
        bool ok = true;
        // True covers two cases: ok tells whether there are records in the way or the check itself
        // failed.
        if (GoodsHasStockOrLines(db, oldCode, &ok))
            return ok ? QStringLiteral("商品[") + oldCode +
                            QStringLiteral("]已经有库存或单据记录，不能修改编码！这些记录按编码指向该商品。")
                      : db.LastError();
    }
    return QString();
}

bool CarryGoodsCode(DbAdo &db, const QString &oldCode, const QString &newCode)
{
    // An empty old code means new goods or a row that was not found, so there is nothing to carry
    // along.
    if (oldCode.isEmpty() || oldCode == newCode)
        return true;
    // The statements run in turn and stop at the first failure. SC_BOM needs two updates because
    // goods can be the parent in some rows and a component in others.
    return db.ExecuteSqlParams(QStringLiteral("Update Pub_CJPrice Set Code=? Where Code=?"), {newCode, oldCode}) &&
           db.ExecuteSqlParams(QStringLiteral("Update SC_BOM Set ParentCode=? Where ParentCode=?"), {newCode, oldCode}) &&
           db.ExecuteSqlParams(QStringLiteral("Update SC_BOM Set Code=? Where Code=?"), {newCode, oldCode});
}

bool GoodsFieldRequired(const QString &field)
{
    // Compared without regard to case, since grid keys and column names may be spelled
    // differently.
    static const QStringList required{QStringLiteral("Code"), QStringLiteral("Name"), QStringLiteral("Unit"),
                                      QStringLiteral("SalePrice")};
    return required.contains(field, Qt::CaseInsensitive);
}

std::optional<double> GoodsNumberInput(const QString &text, const QString &field, const QString &caption, QString *error)
{
    const QString name = caption.isEmpty() ? field : caption;
    // Emptiness is tested here only for required fields, to give a message of its own; for other
    // fields TakeNumberInput decides what blank text means.
    if (GoodsFieldRequired(field) && text.trimmed().isEmpty()) {
        fail(error, name + QStringLiteral("不能为空！"));
        return std::nullopt;
    }
    return TakeNumberInput(text, name, error);
}

bool WriteGoodsCell(DbAdo &db, const QString &table, const FlexGrid &grid, int row, int col, const QString &editText,
                    QString *written, QString *error)
{
    const auto t = SqlName::Make(table);
    const int idCol = grid.ColIndex(QStringLiteral("ID"));
    bool idOk = false;
    // Without an ID column idOk stays false, and a blank or non-numeric cell does the same, so an
    // unsaved row is refused before any SQL runs.
    const int id = idCol < 0 ? 0 : grid.TextMatrix(row, idCol).trimmed().toInt(&idOk);
    if (!t || !idOk || id <= 0)
        return fail(error, QStringLiteral("该行没有有效的商品ID，不能保存。"));
    // The grid may show columns that come from a view. Only those that exist in the table itself
    // can be written, and ID is excluded because it identifies the row.
    const QString column = columnIn(db, table, grid.ColKey(col));
    if (column.isEmpty() || column.compare(QStringLiteral("ID"), Qt::CaseInsensitive) == 0 || !SqlName::Make(column))
        return fail(error, QStringLiteral("列[") + grid.ColKey(col) + QStringLiteral("]不能在列表中修改。"));

    QVariant value;
    QString shown = editText;
    const int type = grid.ColDataType(col);
    // The kind of value follows the grid column's data type, not the type of the database column.
    if (type == FlexGrid::dtLong || type == FlexGrid::dtDouble) {
        const FlexGrid::ComboListInfo list = FlexGrid::ParseComboList(grid.ColComboList(col));
        QString text = editText;
        // In a translated list the edited text is the entry's label while the column stores its
        // data value. With labels "A", "B" and values "1", "2", editing to "B" writes 2 and
        // returns "2" as the cell text. Text that is not a label goes on to the number check as
        // typed.
        if (list.Translated()) {
            const int i = list.texts.indexOf(editText);
            if (i >= 0)
                text = list.values.at(i);
        }
        const std::optional<double> v = GoodsNumberInput(text, grid.ColKey(col), grid.TextMatrix(0, col), error);
        if (!v)
            return false;
        value = type == FlexGrid::dtLong ? QVariant(Vb::CLng(*v)) : QVariant(*v);
        shown = list.Translated() ? text : numText(*v);
    } else if (type == FlexGrid::dtBoolean) {
        // Only a numeric value of 1 sets the flag; other input, blank text included, stores 0.
        value = Vb::Val(editText) == 1 ? 1 : 0;
        shown = value.toString();
    } else {
        if (GoodsFieldRequired(grid.ColKey(col)) && editText.trimmed().isEmpty())
            return fail(error, grid.TextMatrix(0, col) + QStringLiteral("不能为空！"));
        value = editText;
    }

    // Opened before the code check so that the check, the carried rows and the update belong to
    // one unit.
    DbTransaction tr(db);
    // The code is the one column with rows depending on it elsewhere, so it takes this extra path
    // and its trimmed text replaces the value set above.
    if (column.compare(QStringLiteral("Code"), Qt::CaseInsensitive) == 0) {
        RecordsetPtr rs = db.OpenRecordsetParams(QStringLiteral("Select Code From ") + t->text() + QStringLiteral(" Where ID=?"), {id});
        // If the row has gone, the old code is empty: the stock check and CarryGoodsCode then do
        // nothing, and the update below finds no row and refuses.
        const QString oldCode = rs && !rs->Eof() ? rs->Value(QStringLiteral("Code")).toString() : QString();
        const QString why = CheckGoodsCode(db, table, id, oldCode, editText.trimmed());
        if (!why.isEmpty())
            return fail(error, why);
        value = editText.trimmed();
        shown = value.toString();
        if (!CarryGoodsCode(db, oldCode, shown))
            return fail(error, db.LastError());
    }
    // Success needs three things: the statement ran, it reached a row, and the commit went
    // through. When no database error is set, the message says the goods no longer exist.
    if (!db.ExecuteSqlParams(QStringLiteral("Update ") + t->text() + QStringLiteral(" Set ") + column +
                                 QStringLiteral(" = ? Where ID=?"),
                             {value, id}) ||
        db.RowsAffected() < 1 || !tr.Commit())
        return fail(error, db.LastError().isEmpty() ? QStringLiteral("商品已不存在。") : db.LastError());
    if (written)
        *written = shown;
    return true;
}

RecordsetPtr OpenGoodsRecord(const GoodsRecordRequest &req)
{
    const auto t = SqlName::Make(req.table);
    if (!req.db || !t)
        return nullptr;
    // A plain add asks for ID -1, which is meant to match no row, so the form gets the table's
    // fields without values. An add-like loads the current row, which SaveGoodsRecord copies
    // later.
    const int id = req.operation == 2 ? -1 : req.recordId;
    return req.db->OpenRecordsetParams(QStringLiteral("Select * From ") + t->text() + QStringLiteral(" Where ID=? Order By ID"),
                                       {id});
}

int SaveGoodsRecord(const GoodsRecordRequest &req, Recordset &record,
                    const std::function<bool(Recordset &, QString *)> &fill, QString *error)
{
    DbAdo *db = req.db;
    if (!db)
        return failId(error, QStringLiteral("没有打开的数据库"));
    // Anything other than 3 is treated as an add, so a new operation number would insert a record.
    const bool isNew = req.operation != 3;
    QString oldCode;
    int id = 0;
    if (isNew) {
        // An add-like record starts from the current record's values, copied into a new row.
        QVariantMap from;
        // The values are taken before AddNew, because after it the record stands on the new row
        // and the source values can no longer be read from it.
        if (req.operation == 8 && !record.Eof())
            for (const QString &f : record.FieldNames())
                from.insert(f, record.Value(f));
        // New goods belong to a group: the chosen one, else (add-like) the current record's.
        const int group = req.groupId > 0 ? req.groupId : Vb::CInt(from.value(QStringLiteral("GroupID"), 0));
        if (group <= 0)
            return failId(error, QStringLiteral("请选定分组！"));
        record.AddNew();
        // ID is not copied: the new row gets its own from UpdateNewID.
        for (auto it = from.cbegin(); it != from.cend(); ++it)
            if (it.key().compare(QStringLiteral("ID"), Qt::CaseInsensitive) != 0)
                record.SetValue(it.key(), it.value());
        record.SetValue(QStringLiteral("GroupID"), group);
    } else {
        if (record.Eof())
            return failId(error, QStringLiteral("记录已不存在。"));
        // ID and code are read before fill runs, since fill may overwrite the code and the old one
        // is needed for the checks and for CarryGoodsCode.
        id = Vb::CInt(record.Value(QStringLiteral("ID")));
        oldCode = record.Value(QStringLiteral("Code")).toString();
    }
    QString why;
    // Without a fill function the record is saved with the values it already has. Nothing has been
    // written to the database at this point.
    if (fill && !fill(record, &why))
        return failId(error, why.isEmpty() ? QStringLiteral("数据无法写入记录。") : why);
    // The trimmed code is put back into the record so that the stored code is the same text that
    // is checked and carried below.
    const QString newCode = record.Value(QStringLiteral("Code")).toString().trimmed();
    record.SetValue(QStringLiteral("Code"), newCode);
    // Goods are counted and sold in their unit: new goods without one are not saved.
    if (isNew && record.HasField(QStringLiteral("Unit"))
        && record.Value(QStringLiteral("Unit")).toString().trimmed().isEmpty())
        return failId(error, QStringLiteral("单位不能为空！"));
    // A goods item without a short code gets the pinyin initials of its name, so that a
    // search by short code finds it from the start.
    if (record.HasField(QStringLiteral("SName"))
        && record.Value(QStringLiteral("SName")).toString().trimmed().isEmpty())
        record.SetValue(QStringLiteral("SName"), GetPinyinCode(record.Value(QStringLiteral("Name")).toString().trimmed()));

    DbTransaction tr(*db);
    // For new goods id is 0 and oldCode is empty, so this tests only that the code is filled in
    // and unused.
    why = CheckGoodsCode(*db, req.table, id, oldCode, newCode);
    if (!why.isEmpty())
        return failId(error, why);
    if (isNew) {
        id = UpdateNewID(record, *db, req.table);
        if (id <= 0)
            return failId(error, record.LastError());
    } else {
        // The price and material rows move to the new code together with the record, and the
        // commit below makes both final.
        if (!CarryGoodsCode(*db, oldCode, newCode) || !record.Update())
            return failId(error, record.LastError().isEmpty() ? db->LastError() : record.LastError());
        // Bill lines keep copies of the goods' names: they follow the record.
        const auto text = [&record](const char *f) { return record.Value(QString::fromLatin1(f)).toString(); };
        // Searching by the new code is enough: a code that changed has passed the check that no
        // bill lines use the old one, and an unchanged code is the same in both.
        if (!writeLines(*db, nameValues(text("Name"), text("XHType"), text("CodeEx"), text("PinPai"), text("Color")), newCode))
            return failId(error, db->LastError());
    }
    if (!tr.Commit())
        return failId(error, db->LastError());
    return id;
}

GoodsDeleteResult DeleteGoods(DbAdo &db, const QString &table, const QList<int> &ids)
{
    GoodsDeleteResult r;
    const auto t = SqlName::Make(table);
    if (!t) {
        r.refusal = QStringLiteral("表名无效");
        return r;
    }
    // Collects the codes that block the delete, so that the message can name all of them at once.
    QStringList busy;
    DbTransaction tr(db);
    // This first pass only checks. Deleting starts after the whole selection has passed, so one
    // blocked item stops the others too.
    for (int id : ids) {
        if (id <= 0) {
            r.refusal = QStringLiteral("选定的行中有没有保存的商品（ID无效），不能删除！");
            return r;
        }
        RecordsetPtr rs = db.OpenRecordsetParams(QStringLiteral("Select Code From ") + t->text() + QStringLiteral(" Where ID=?"), {id});
        if (!rs) {
            r.refusal = db.LastError();
            return r;
        }
        // Goods already removed are no obstacle to deleting the rest.
        if (rs->Eof())
            continue;
        const QString code = rs->Value(QStringLiteral("Code")).toString();
        bool ok = true;
        if (GoodsHasStockOrLines(db, code, &ok)) {
            if (!ok) {
                r.refusal = db.LastError();
                return r;
            }
            busy << code;
        }
    }
    if (!busy.isEmpty()) {
        r.refusal = QStringLiteral("下列商品已经有库存或单据记录，不能删除：") + busy.join(QStringLiteral("，"));
        return r;
    }
    const bool images = tableHas(db, QStringLiteral("Pub_CJImg"));
    const bool stock = tableHas(db, QStringLiteral("JXC_CKCJB"));
    for (int id : ids) {
        RecordsetPtr rs = db.OpenRecordsetParams(QStringLiteral("Select Code From ") + t->text() + QStringLiteral(" Where ID=?"), {id});
        // The code must be read before the row is deleted, because the stock rows are found by
        // code while the pictures are found by ID.
        const QString code = rs && !rs->Eof() ? rs->Value(QStringLiteral("Code")).toString() : QString();
        // Tables absent from this database are left out by the two flags. Only stock rows with
        // amount 0 are removed, and with an empty code none are touched.
        if (!db.ExecuteSqlParams(QStringLiteral("Delete From ") + t->text() + QStringLiteral(" Where ID=?"), {id}) ||
            (images && !db.ExecuteSqlParams(QStringLiteral("Delete From Pub_CJImg Where ObjID=?"), {id})) ||
            (stock && !code.isEmpty() &&
             !db.ExecuteSqlParams(QStringLiteral("Delete From JXC_CKCJB Where CLCode=? And Amount=0"), {code}))) {
            r.refusal = db.LastError();
            return r;
        }
        r.deleted << id;
    }
    if (!tr.Commit()) {
        // The IDs were noted before the commit, so they are dropped again when it fails.
        r.deleted.clear();
        r.refusal = db.LastError();
    }
    return r;
}

int SyncGoodsIntoLines(DbAdo &db, const QList<clsMtlPtr> &lines, bool bUnit)
{
    DbTransaction tr(db);
    // Counts goods, not changed rows: an item without a single bill line still adds one.
    int done = 0;
    for (const clsMtlPtr &m : lines) {
        if (!m || m->Code.isEmpty())
            continue;
        // One run writes either the unit or the descriptive fields, never both.
        const bool ok = bUnit ? writeLines(db, {{QStringLiteral("Unit"), m->Unit}}, m->Code)
                              : writeLines(db, nameValues(m->name, m->XHType, m->CodeEx, m->PinPai, m->Color), m->Code);
        if (!ok) {
            WriteErrLog(kModule, QStringLiteral("UpdateMtlIO"), QString(), db.LastError());
            return -1;
        }
        ++done;
    }
    // The count is given only after the commit; if that fails, the result is -1 as for a failed
    // line.
    return tr.Commit() ? done : -1;
}

// ---- detail pages ------------------------------------------------------------------------

bool LoadGoodsStockPage(FlexGrid &grid, DbAdo &db, const QString &code, const QString &permFilter)
{
    // Drops the data rows and keeps the header, so a failed query leaves an empty page rather than
    // the previous goods' rows.
    grid.SetRows(grid.FixedRows());
    RecordsetPtr ck = db.OpenRecordset(permFilter.isEmpty()
                                           ? QStringLiteral("Select * From JXC_CK   Order By OrderNo")
                                           : QStringLiteral("Select * From JXC_CK where ") + permFilter +
                                                 QStringLiteral("  Order By OrderNo"));
    if (!ck)
        return false;
    const int cName = grid.ColIndex(QStringLiteral("CKName"));
    const QStringList keys{QStringLiteral("Amount"), QStringLiteral("UpAmount"), QStringLiteral("DownAmount")};
    for (ck->MoveFirst(); !ck->Eof(); ck->MoveNext()) {
        const QString name = ck->Value(QStringLiteral("Name")).toString();
        const int row = grid.Rows();
        grid.SetRows(row + 1);
        if (cName >= 0)
            grid.SetTextMatrix(row, cName, name);
        RecordsetPtr rs = db.OpenRecordsetParams(QStringLiteral("Select * From JXC_CKCJB Where CkName=? And CLCode=?"), {name, code});
        // Loading this page can write to the database: a warehouse without a stock row for the
        // code gets one with just the two names. The recordset is not read again, so the
        // quantities show as 0 for that row.
        if (rs && rs->Eof())
            db.ExecuteSqlParams(QStringLiteral("Insert Into JXC_CKCJB (CKName, CLCode) Values (?, ?)"), {name, code});
        for (const QString &k : keys) {
            const int c = grid.ColIndex(k);
            // Columns the grid does not have are skipped. A failed stock query also shows 0, but
            // inserts nothing.
            if (c >= 0)
                grid.SetTextMatrix(row, c, numText(rs && !rs->Eof() ? Vb::Val(rs->Value(k).toString()) : 0));
        }
        // Column 0 holds a running number from 1: with one fixed row, grid row 1 gives 1 and row 2
        // gives 2.
        grid.SetTextMatrix(row, 0, QString::number(row - grid.FixedRows() + 1));
    }
    return true;
}

bool WriteStockLimit(DbAdo &db, const QString &ckName, const QStringList &codes, const QString &key, double value)
{
    // The key only selects between two fixed column names and does not enter the SQL itself; any
    // other key is refused.
    const bool up = key.compare(QStringLiteral("UpAmount"), Qt::CaseInsensitive) == 0;
    if (!up && key.compare(QStringLiteral("DownAmount"), Qt::CaseInsensitive) != 0)
        return false;
    const QString column = up ? QStringLiteral("UpAmount") : QStringLiteral("DownAmount");
    DbTransaction tr(db);
    for (const QString &code : codes) {
        RecordsetPtr rs = db.OpenRecordsetParams(QStringLiteral("Select ID From JXC_CKCJB Where CkName=? And CLCode=?"),
                                                 {ckName, code});
        if (!rs)
            return false;
        // The row must exist before the update, which would otherwise change nothing and still
        // count as done.
        if (rs->Eof() &&
            !db.ExecuteSqlParams(QStringLiteral("Insert Into JXC_CKCJB (CKName, CLCode) Values (?, ?)"), {ckName, code}))
            return false;
        if (!db.ExecuteSqlParams(QStringLiteral("Update JXC_CKCJB Set ") + column + QStringLiteral(" = ? Where CkName=? And CLCode=?"),
                                 {value, ckName, code}))
            return false;
    }
    return tr.Commit();
}

void LoadGoodsPricePage(FlexGrid &grid, DbAdo &db, const QString &code)
{
    // Cleared first, so a failed query leaves the page empty.
    grid.SetRows(grid.FixedRows());
    RecordsetPtr rs = db.OpenRecordsetParams(QStringLiteral("Select * From Pub_CJPrice Where Code=? Order By OrderNo, ID"), {code});
    if (rs)
        LoadGridByRs(grid, *rs, true, 0, false);
}

bool WritePriceCell(DbAdo &db, int priceId, const QString &key, const QString &text, int dataType, QString *error,
                    const QString &caption)
{
    const QString column = columnIn(db, QStringLiteral("Pub_CJPrice"), key);
    // The row's ID must be positive and the key must be a column of the price table other than ID.
    if (priceId <= 0 || column.isEmpty() || column.compare(QStringLiteral("ID"), Qt::CaseInsensitive) == 0 ||
        !SqlName::Make(column))
        return fail(error, QStringLiteral("列[") + key + QStringLiteral("]不能修改。"));
    QVariant value = text;
    if (dataType == FlexGrid::dtLong || dataType == FlexGrid::dtDouble) {
        if (text.trimmed().isEmpty())
            return fail(error, QStringLiteral("请输入数字。"));
        // A local text receives the message because the caller's error pointer may be null; fail
        // then passes it on if it can.
        QString message;
        const std::optional<double> v = TakeNumberInput(text, caption.isEmpty() ? key : caption, &message);
        if (!v)
            return fail(error, message);
        value = *v;
    }
    if (!db.ExecuteSqlParams(QStringLiteral("Update Pub_CJPrice Set ") + column + QStringLiteral(" = ? Where ID=?"), {value, priceId}))
        return fail(error, db.LastError());
    return true;
}

bool SetGoodsDefaultPrice(DbAdo &db, const QString &table, int goodsId, double costPrice, double salePrice)
{
    // Writes both prices in one statement, so they change together. An unusable table name or an
    // ID of 0 or less gives false without touching the database.
    const auto t = SqlName::Make(table);
    return t && goodsId > 0 &&
           db.ExecuteSqlParams(QStringLiteral("Update ") + t->text() + QStringLiteral(" Set CostPrice=?, SalePrice=? Where ID=?"),
                               {costPrice, salePrice, goodsId});
}

void LoadGoodsBomPage(FlexGrid &grid, DbAdo &db, const QString &code)
{
    grid.SetRows(grid.FixedRows());
    RecordsetPtr rs = db.OpenRecordsetParams(QStringLiteral("Select * From SC_BOM Where ParentCode=? Order By OrderNo"), {code});
    if (!rs)
        return;
    // The rows are loaded as plain cells first; the loop below then turns each into a goods item.
    LoadGridByRs(grid, *rs, true, 0, false);
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
        auto m = clsMtl::New();
        // Reads the cells just loaded into the item, which supplies the component code and the
        // values belonging to this bill of materials.
        UpdateGridRowToMtl(grid, row, m);
        // The component's goods data (name, unit) comes from the catalogue.
        const clsMtlPtr goods = GetMtlFromDBByCode(m->Code, 0, QStringLiteral("Code"), &db);
        // The catalogue item is the base, and what belongs to the bill row is laid over it:
        // amount, bar code and remark as they are, CodeEx only when the row has one. A row with
        // CodeEx empty therefore shows the catalogue's.
        if (goods && !goods->Code.isEmpty()) {
            goods->SetAmount(m->Amount());
            goods->BarCode = m->BarCode;
            goods->CodeEx = m->CodeEx.isEmpty() ? goods->CodeEx : m->CodeEx;
            goods->Remark = m->Remark;
            // The row came from the database, so it is marked as stored already.
            goods->IsSaved = true;
            UpdateMtlToGrid(grid, goods, row, true);
        } else {
            // A component not found in the catalogue keeps its loaded cells and is attached to the
            // row as read, so it stays in the list.
            m->IsSaved = true;
            grid.SetRowObject(row, m);
        }
    }
}

// ---- pictures ----------------------------------------------------------------------------

QList<GoodsPicture> LoadGoodsPictures(DbAdo &db, int goodsId)
{
    QList<GoodsPicture> out;
    if (goodsId < 1 || !tableHas(db, QStringLiteral("Pub_CJImg")))
        return out;
    RecordsetPtr rs = db.OpenRecordsetParams(
        QStringLiteral("Select ID, FileName, FileExt, ContB From Pub_CJImg Where ObjID=? Order By ID"), {goodsId});
    // A failed query ends the loop at once and gives an empty list, the same as goods without
    // pictures. Each picture's full contents are held in memory.
    for (; rs && !rs->Eof(); rs->MoveNext()) {
        GoodsPicture p;
        p.id = rs->Value(QStringLiteral("ID")).toInt();
        p.name = rs->Value(QStringLiteral("FileName")).toString();
        p.ext = rs->Value(QStringLiteral("FileExt")).toString();
        p.contents = rs->Value(QStringLiteral("ContB")).toByteArray();
        out << p;
    }
    return out;
}

int AddGoodsPicture(DbAdo &db, int goodsId, const QString &filePath, const QString &name, QString *error)
{
    // The error pointer must not be null here: it is written directly, not through fail.
    QFile f(filePath);
    if (goodsId < 1 || !f.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("无法读取图片文件：") + filePath;
        return 0;
    }
    const QByteArray bytes = f.readAll();
    const QFileInfo info(filePath);
    // The file is read completely before the transaction begins, so it covers only the new ID and
    // the insert.
    DbTransaction tx(db);
    const int id = GetNewID(db, QStringLiteral("Pub_CJImg"));
    // The steps depend on each other from left to right: without a valid ID nothing is inserted,
    // and without an insert nothing is committed. The suffix is stored without its dot, "png" for
    // "a.png".
    const bool ok = id > 0
                    && db.ExecuteSqlParams(QStringLiteral("Insert Into Pub_CJImg (ID, ObjID, FileName, FilePath, FileExt, "
                                                          "FileLength, ContB) Values (?, ?, ?, ?, ?, ?, ?)"),
                                           {id, goodsId, name, info.absoluteFilePath(), info.suffix(),
                                            int(bytes.size()), bytes})
                    && tx.Commit();
    if (!ok) {
        *error = db.LastError();
        return 0;
    }
    return id;
}

bool RenameGoodsPicture(DbAdo &db, int pictureId, const QString &name)
{
    // Changes only the caption; the stored path, file kind and contents stay as they were.
    return db.ExecuteSqlParams(QStringLiteral("Update Pub_CJImg Set FileName=? Where ID=?"), {name, pictureId});
}

bool DeleteGoodsPicture(DbAdo &db, int pictureId)
{
    // The contents go with the row; the file the picture was read from is not touched.
    return db.ExecuteSqlParams(QStringLiteral("Delete From Pub_CJImg Where ID=?"), {pictureId});
}
