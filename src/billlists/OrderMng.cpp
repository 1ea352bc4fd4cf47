/*
 * Loads the settings of a front-desk list, builds its select, writes single detail cells, deletes
 * reservations and prepares the object opened from a row. LoadOrderMngConfig has to run before
 * BuildOrderMngSql, which takes the list source and the mode from the loaded settings. Names that
 * go into SQL text pass SqlName, and column keys are first matched against the grid's own columns,
 * while values are bound. Failures end in refuse, or in failDb when the database reported them, so
 * the caller gets a text to show.
 */
#include "OrderMng.h"
#include "SqlDialect.h"

#include "DbAdo.h"
#include "DbErrors.h"
#include "NumberInput.h"
#include "Recordset.h"
#include "SqlName.h"
#include "VbRuntime.h"
#include "mdlFile.h"
#include "mdlHotel.h"
#include "mdlHotelUpkeep.h"

#include <QDateTime>

namespace
{
const QString kModule = QStringLiteral("dlgOrderMng");

// Returns false in every case, so a check can set its text and leave in one statement; error may
// be null.
bool refuse(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

// Logs the database's own error text but hands the caller the wording of UserDbMessage. Both are
// taken from the connection's state, so call this right after the statement that failed, before
// anything else runs on it.
bool failDb(DbAdo &db, const QString &proc, QString *error)
{
    WriteErrLog(kModule, proc, QString(), db.LastError());
    return refuse(error, UserDbMessage(db));
}

// The list grid's key as the grid spells it, or empty when the grid has no such column.
QString columnOf(const QStringList &keys, const QString &key)
{
    // The name handed back comes from the grid's list and not from the caller, so only a known
    // column reaches the SQL text. Blank entries are skipped, or an empty key would match a column
    // without one.
    for (const QString &k : keys)
        if (!k.isEmpty() && k.compare(key, Qt::CaseInsensitive) == 0)
            return k;
    return QString();
}

// Accepts the spellings a tick can arrive in: "1", " -1 " and "true" are ticked; "", "0" and "2"
// are not.
bool isTicked(const QString &text)
{
    const QString t = text.trimmed();
    return Vb::Val(t) == 1 || Vb::Val(t) == -1 || t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
}
}  // namespace

OrderMngConfig::Mode OrderMngConfig::ModeOf() const
{
    // These two lists are tested before GridType, so list 36 is History even when its GridType is
    // 0.
    if (ListId == 36 || ListId == 46)
        return History;
    return GridType == 0 ? Booking : Bill;
}

bool LoadOrderMngConfig(DbAdo &sys, int listId, OrderMngConfig &config)
{
    config.ListId = listId;
    RecordsetPtr rs = sys.OpenRecordsetParams(QStringLiteral("Select * From TypeList Where ID=?"), {listId});
    if (!rs || rs->Eof())
        return false;
    // A column that TypeList does not have reads as empty text, and the grid numbers below then
    // become 0 through Val instead of failing.
    const auto text = [&](const char *name) {
        const QString n = QLatin1String(name);
        return rs->HasField(n) ? Vb::CStr(rs->Value(n)) : QString();
    };
    config.Code = text("Code");
    config.Name = text("Name");
    config.TableName = text("TableName");
    config.TableGroup = text("TableGroup");
    config.ParentKey = text("ParentKey");
    config.ChildKey = text("ChildKey");
    config.GridType = int(Vb::Val(text("GridType")));
    config.GridTypeG = int(Vb::Val(text("GridTypeG")));
    config.GridTypeCmb = int(Vb::Val(text("GridTypeCmb")));
    config.Loaded = true;
    return true;
}

QString OrderMngPlaceTable(int softId, int placeFlag)
{
    // placeFlag only matters for 29; the other modules ignore it.
    switch (softId) {
    case 22: return QStringLiteral("ZQ_Table");
    case 24: return QStringLiteral("YL_Hotel");
    case 29: return placeFlag == 1 ? QStringLiteral("Hotel") : QStringLiteral("YL_SP");
    default: return QStringLiteral("Hotel");
    }
}

bool BuildOrderMngSql(const OrderMngConfig &config, const OrderMngFilter &filter, const QStringList &listKeys,
                      OrderMngSql &out, QString *error)
{
    // Cleared first, so a refused call leaves no earlier query behind.
    out = OrderMngSql();
    if (!filter.Start.isValid() || !filter.End.isValid())
        return refuse(error, QStringLiteral("查询日期无效！"));
    // Whole days: from the start's midnight up to the midnight after the end.
    QString condition = QStringLiteral("BillDate>=? And BillDate<?");
    QVariantList params{QDateTime(filter.Start, QTime(0, 0)), QDateTime(filter.End.addDays(1), QTime(0, 0))};
    // The field part needs both a match kind and a key; with either missing the list is filtered
    // by date alone.
    if (filter.How != OrderMngFilter::None && !filter.Key.isEmpty()) {
        const QString key = columnOf(listKeys, filter.Key);
        const std::optional<SqlName> name = SqlName::Make(key);
        if (key.isEmpty() || !name)
            return refuse(error, QStringLiteral("查询字段无效：") + filter.Key);
        // Equal binds the value with the type it came in, while Contains turns it into text for
        // the Like pattern.
        if (filter.How == OrderMngFilter::Equal) {
            condition += QStringLiteral(" And ") + name->text() + QStringLiteral("=?");
            params << filter.Value;
        } else {
            condition += QStringLiteral(" And ") + name->text() + SqlLikeContains();
            params << SqlLikeContainsArg(filter.Value.toString());
        }
    }
    // Lowered so that one test finds "select" in any spelling; the lowered text is also what goes
    // into the query.
    const QString source = config.TableGroup.toLower();
    // A History list takes the plain-name branch whatever its source holds. For the others a
    // stored select must end in a blank after its condition, since "And " is joined straight onto
    // it: "... where flage=0 " becomes "... where flage=0 And BillDate>=? ...".
    if (config.ModeOf() != OrderMngConfig::History && source.contains(QLatin1String("select"))) {
        // A stored select ends in its own condition; the filter joins it, and no order is added.
        out.Sql = source + QStringLiteral("And ") + condition;
    } else {
        const std::optional<SqlName> table = SqlName::Make(source);
        if (!table)
            return refuse(error, QStringLiteral("列表数据源无效：") + config.TableGroup);
        out.Sql = QStringLiteral("Select * From ") + table->text() + QStringLiteral(" Where ") + condition +
                  QStringLiteral(" Order By BillDate Desc");
    }
    out.Params = params;
    return true;
}

// Every check comes before the single Update, so a refusal leaves the row as it was. The data type
// decides how the value is read: 3 a whole number, 5 any number, 11 a tick, and the rest text,
// with TypeF and Code treated specially.
bool WriteOrderMngCell(DbAdo &db, const QString &detailTable, const QStringList &detailKeys, const OrderMngCellEdit &edit,
                       QString *error)
{
    const std::optional<SqlName> table = SqlName::Make(detailTable);
    if (!table)
        return refuse(error, QStringLiteral("明细表名无效：") + detailTable);
    const QString key = columnOf(detailKeys, edit.Key);
    const std::optional<SqlName> column = SqlName::Make(key);
    // ID picks the row in the Where below, so it must not be changed through a cell; OrderNo is
    // closed to editing in the same way.
    if (key.isEmpty() || !column || key.compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0 ||
        key.compare(QLatin1String("OrderNo"), Qt::CaseInsensitive) == 0)
        return refuse(error, QStringLiteral("该列不能修改：") + edit.Key);
    // A row without an ID has no stored record that the Update could find.
    if (edit.Id <= 0)
        return refuse(error, QStringLiteral("该明细还没有保存，不能修改！"));

    // set and params grow in step, and the ID is bound last because Where follows Set. A code with
    // its name gives "Code=?, Name=?" and the values code, name, ID.
    QString set = column->text() + QStringLiteral("=?");
    QVariantList params;
    if (edit.DataType == 3 || edit.DataType == 5) {
        // TypeF is taken from the data of the chosen entry, not from the shown text. Without a
        // chosen entry the conversion fails, and the edit is refused like a value outside -1 to 1.
        if (key.compare(QLatin1String("TypeF"), Qt::CaseInsensitive) == 0) {
            bool ok = false;
            const int v = edit.Data.toInt(&ok);
            if (!ok || v < -1 || v > 1)
                return refuse(error, QStringLiteral("请从列表中选择项目类型！"));
            params << v;
        } else {
            QString why;
            const std::optional<double> v = edit.DataType == 3 ? TakeWholeNumberInput(edit.Text, edit.Key, &why)
                                                                : TakeNumberInput(edit.Text, edit.Key, &why);
            if (!v)
                return refuse(error, why);
            params << *v;
        }
    } else if (edit.DataType == 11) {
        // Stored as 1 or 0, so a tick that arrives as -1 is written as 1.
        params << (isTicked(edit.Text) ? 1 : 0);
    } else if (key.compare(QLatin1String("Code"), Qt::CaseInsensitive) == 0) {
        // Trimming serves the emptiness test only; the code itself is stored as typed.
        if (edit.Text.trimmed().isEmpty())
            return refuse(error, QStringLiteral("编号不能为空！"));
        params << edit.Text;
        if (!edit.Name.isEmpty()) {
            set += QStringLiteral(", Name=?");
            params << edit.Name;
        }
    } else {
        params << edit.Text;
    }
    params << edit.Id;
    if (!db.ExecuteSqlParams(QStringLiteral("Update ") + table->text() + QStringLiteral(" Set ") + set +
                                 QStringLiteral(" Where ID=?"),
                             params))
        return failDb(db, QStringLiteral("grdPage_ValidateEdit"), error);
    // The statement can succeed without finding the row, so the count is what shows that the line
    // is gone.
    if (db.RowsAffected() != 1)
        return refuse(error, QStringLiteral("该明细已被其他收银台删除，请刷新后再试！"));
    return true;
}

bool DeleteOrderMngBookings(DbAdo &db, const QString &listSource, const QString &placeTable,
                            const QList<OrderMngBooking> &rows, QString *error)
{
    const std::optional<SqlName> table = SqlName::Make(listSource);
    if (!table)
        return refuse(error, QStringLiteral("列表数据源无效：") + listSource);
    // Both names are checked before the transaction opens; an empty place table is allowed and
    // means that no place is freed.
    if (!placeTable.isEmpty() && !SqlName::Make(placeTable))
        return refuse(error, QStringLiteral("场所表名无效：") + placeTable);
    // The failing returns below leave without Commit, so the deletes already made for earlier rows
    // are given up when tx goes out of scope.
    DbTransaction tx(db);
    if (!tx.IsActive())
        return failDb(db, QStringLiteral("GridDelFromDB"), error);
    for (const OrderMngBooking &r : rows) {
        if (r.Id <= 0)
            continue;
        // The codes are compared along with the ID, so a row changed since it was loaded is not
        // deleted. Coalesce lets a null column match the empty text it was loaded as; a plain "="
        // would never match null.
        if (!db.ExecuteSqlParams(QStringLiteral("Delete From ") + table->text() +
                                     QStringLiteral(" Where ID=? And Coalesce(Code,'')=? And Coalesce(BillCode,'')=?"),
                                 {r.Id, r.Code, r.BillCode}))
            return failDb(db, QStringLiteral("GridDelFromDB"), error);
        // One row that no longer matches stops the whole batch, not just its own deletion.
        if (db.RowsAffected() != 1)
            return refuse(error, QStringLiteral("预订[") + r.BillCode +
                                     QStringLiteral("]已被其他收银台更改或删除，本次没有删除，请刷新后再试！"));
        // Runs after the delete and in the same transaction, so the reservation just removed no
        // longer counts as holding the place.
        if (!placeTable.isEmpty() && !r.Code.isEmpty() && !FreeReservedPlace(db, placeTable, r.Code))
            return failDb(db, QStringLiteral("GridDelFromDB"), error);
    }
    if (!tx.Commit())
        return failDb(db, QStringLiteral("GridDelFromDB"), error);
    return true;
}

clsHotelPtr OrderMngPlace(DbAdo &db, const QString &placeTable, const QString &listSource, const QString &placeCode,
                          const QString &billCode, const QVariant &gzMoney, int msgId, int placeFlag, QString *error)
{
    // Logs the text, passes it to the caller and returns the null pointer that marks failure, so
    // each check can end in one return.
    const auto fail = [&](const QString &text) {
        WriteErrLog(kModule, QStringLiteral("ProcOrder"), QString(), text);
        refuse(error, text);
        return clsHotelPtr();
    };
    // Only 1162 looks at the place, and only to make sure it exists and has State other than 1;
    // the object returned is still the one read from the list source by bill code.
    if (msgId == 1162) {
        clsHotelPtr place = GetHotelByCode(db, placeCode, placeTable, QStringLiteral("Code"));
        if (!place)
            return fail(QStringLiteral("找不到场所[") + placeCode + QStringLiteral("]，请刷新后再试！"));
        if (place->State == 1)
            return fail(place->Code + QStringLiteral("已经开单,不能重复开单！"));
    }
    // An empty bill code is not looked up, so it cannot match a row whose code is blank; it ends
    // in the same message as a bill that is not found.
    clsHotelPtr bill = billCode.isEmpty() ? clsHotelPtr() : GetHotelByCode(db, billCode, listSource, QStringLiteral("BillCode"));
    if (!bill)
        return fail(QStringLiteral("找不到单据[") + billCode + QStringLiteral("]，可能已被删除，请刷新后再试！"));
    // A total of 500 with 300 in gzMoney gives a YJMoney of 200. Without a valid gzMoney the value
    // read from the row stays.
    if (gzMoney.isValid())
        bill->YJMoney = bill->TotalPrice - Vb::Val(gzMoney.toString());
    // A bill row that knows its place's kind (room or hand tag) keeps it: the bill window
    // names the place by it. Rows without one take the window's place mode.
    bool knowsKind = false;
    for (const QString &c : db.TableColumns(listSource))
        knowsKind = knowsKind || c.compare(QLatin1String("IsHotel"), Qt::CaseInsensitive) == 0;
    if (!knowsKind)
        bill->IsHotel = placeFlag;
    bill->OrderCaption = QStringLiteral("预定入住");
    if (msgId == 1163)
        bill->FlagF = 3;
    return bill;
}
