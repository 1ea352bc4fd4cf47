/*
 * Answers goods questions with single queries and writes a line item back as a goods row. The
 * lookups share one helper that folds a missing connection, a failed query and an empty result
 * into the same null, so their callers get a default answer for all three. Values are bound, but
 * table and column names supplied by a caller have to be joined into the SQL text, which is why
 * they pass through SqlCheckedName first. The two stores share one upsert keyed by Code and differ
 * in the table and in the callback that fills the columns. Unlike the lookups, they log.
 */
#include "mdlMtl.h"

#include "DbAdo.h"
#include "SqlDialect.h"
#include "VbRuntime.h"
#include "mdlDataBase.h"
#include "mdlDbConn.h"
#include "mdlFile.h"
#include "mdlReg.h"

#include <functional>
#include "mdlSysData.h"

namespace
{
// The price level of new sales lines (the named setting "DftPriceType").
int priceLevel()
{
    // Without a stored setting the level is 0, which leaves the sale price as the goods row gives
    // it.
    return Vb::CInt(ReadSetting(QStringLiteral("DftPriceType"), 0));
}

// The first row of sql with bound values, or nothing (no connection, a query that fails,
// no row).
RecordsetPtr firstRow(DbAdo *db, const QString &sql, const QVariantList &params)
{
    if (!db)
        return nullptr;
    RecordsetPtr rs = db->OpenRecordsetParams(sql, params);
    if (!rs || rs->RecordCount() < 1)
        return nullptr;
    rs->MoveFirst();
    return rs;
}

// Serial(true, ...) loads the row into the line. MoneyType is set only after a row was found, so a
// miss returns the line just as clsMtl::New made it.
clsMtlPtr lineFromRow(DbAdo *db, const QString &sql, const QVariantList &params)
{
    auto m = clsMtl::New();
    if (RecordsetPtr rs = firstRow(db, sql, params)) {
        m->Serial(true, *rs);
        m->MoneyType = gMoneyType();
    }
    return m;
}

// A Sum without Group By returns one row even when nothing matched, with NULL in it, so the row
// test alone does not cover "no rows". The way through text and Val makes that case 0 as well.
double sumOf(DbAdo *db, const QString &sql, const QVariantList &params)
{
    RecordsetPtr rs = firstRow(db, sql, params);
    return rs ? Vb::Val(Vb::CStr(rs->Value(0))) : 0.0;
}
}  // namespace

// A connection that is passed in but not open gives null. There is no fallback to the account
// connection, so work meant for one database cannot end up in another.
DbAdo *MtlAccountDb(DbAdo *db)
{
    if (db)
        return db->IsOpen() ? db : nullptr;
    return gDbAdo && gDbAdo->IsOpen() ? gDbAdo.get() : nullptr;
}

bool IsMtlCodeExist(const QString &strCode, DbAdo *db)
{
    return firstRow(MtlAccountDb(db), QStringLiteral("Select Name From Pub_CJB Where Code = ?"), {strCode}) != nullptr;
}

int GetMtlAgioFlag(const QString &strCode, DbAdo *db)
{
    RecordsetPtr rs = firstRow(MtlAccountDb(db), QStringLiteral("Select AgioFlag From Pub_CJB Where Code = ?"), {strCode});
    if (!rs)
        return 0;
    return Vb::CInt(QVariant(Vb::Val(Vb::CStr(rs->Value(0)))));
}

clsMtlPtr GetMtlFromDBByCode(const QString &strValue, int lBusType, const QString &strField, DbAdo *db)
{
    const QString field = SqlCheckedName(strField);
    // Made before the query because this blank line is also the answer for a refused column name,
    // a missing connection or no match.
    auto m = clsMtl::New();
    RecordsetPtr rs = field.isEmpty() ? nullptr
                                      : firstRow(MtlAccountDb(db),
                                                 QStringLiteral("Select * From v_PubCJB Where ") + field
                                                     + QStringLiteral(" = ?"),
                                                 {strValue});
    if (!rs)
        return m;
    m->Serial(true, *rs);
    // The sale price has to be chosen before SetOriginPrice reads it. With SalePrice 10, Price1 9
    // and Price2 8, level 2 gives a sale price and list price of 8, while level 0 keeps 10 for
    // both. Any other business type leaves SalePrice alone and uses CostPrice as the list price.
    if (lBusType == 2) {
        const int level = priceLevel();
        if (level == 1)
            m->SalePrice = m->Price1;
        else if (level == 2)
            m->SalePrice = m->Price2;
        m->SetOriginPrice(m->SalePrice);
    } else {
        m->SetOriginPrice(m->CostPrice);
    }
    m->MoneyType = gMoneyType();
    return m;
}

clsMtlPtr GetMtlFromDBByBarCode(const QString &strBarCode, const QString &strTable, DbAdo *db)
{
    return GetMtlFromDBByField(strBarCode, strTable, QStringLiteral("BarCode"), db);
}

clsMtlPtr GetMtlFromDBByField(const QString &strValue, const QString &strTable, const QString &strField, DbAdo *db)
{
    const QString table = SqlCheckedName(strTable);
    const QString field = SqlCheckedName(strField);
    // Both names become part of the SQL text, so one refused name is enough to skip the query.
    if (table.isEmpty() || field.isEmpty())
        return clsMtl::New();
    return lineFromRow(MtlAccountDb(db),
                       QStringLiteral("Select * From ") + table + QStringLiteral(" Where ") + field
                           + QStringLiteral(" = ?"),
                       {strValue});
}

QString GetMtlCodeByAntiCode(const QString &strAntiCode, QString &strBarCode, clsMtlPtr &cMtl, DbAdo *db)
{
    // The anti-code table is matched to its stock line on bill code and goods code together, since
    // the bill code alone would also pair it with the bill's other goods. IOType=1 limits the
    // match to in-bound lines.
    RecordsetPtr rs = firstRow(
        MtlAccountDb(db),
        QStringLiteral("SELECT C.CusText1, C.CusText2, C.CusText3, C.CusText4, C.CusText5, C.ObjID, C.CLName, A.*"
                       " FROM JXC_IOCKCJBAnti AS A INNER JOIN JXC_IOCKCJB AS C ON (A.BillCode = C.BillCode And "
                       "A.CLCode=C.CLCode ) WHERE  C.IOType=1 And  A.AntiCode = ?"),
        {strAntiCode});
    if (!rs)
        return QString();
    // A line the caller already holds is filled in place, so other holders of the same pointer see
    // the new data too. This happens only after a row was found.
    if (!cMtl)
        cMtl = clsMtl::New();
    cMtl->Serial(true, *rs);
    strBarCode = Vb::CStr(rs->Value(QStringLiteral("BarCode")));
    return Vb::CStr(rs->Value(QStringLiteral("CLCode")));
}

double GetSumAmountByBarCode(const QString &strBarCode, const QString &strTable, int lIOType, DbAdo *db)
{
    const QString table = SqlCheckedName(strTable);
    if (table.isEmpty())
        return 0;
    // The filter picks one direction but the sign stays in the sum: for IOType -1, rows with
    // amounts 3 and 2 give -5, not 5.
    return sumOf(MtlAccountDb(db),
                 QStringLiteral("Select Sum(Amount*IOType) From ") + table
                     + QStringLiteral(" Where BarCode = ?  And IOType = ?"),
                 {strBarCode, lIOType});
}

double GetSumAmountByBarCodeEx(const QString &strBarCode, const QString &strTable, DbAdo *db)
{
    const QString table = SqlCheckedName(strTable);
    if (table.isEmpty())
        return 0;
    // Without the direction filter the signs net out: 10 with IOType 1 and 4 with IOType -1 give
    // 6.
    return sumOf(MtlAccountDb(db), QStringLiteral("Select Sum(Amount*IOType) From ") + table + QStringLiteral(" Where BarCode = ?"),
                 {strBarCode});
}

namespace
{
// The goods row of the code, or a new one; write fills it; stored in one transaction. A
// new row that another workstation's row of the same code beat (the code is unique) is
// written over that row instead.
bool upsertGoods(DbAdo *db, const QString &table, const clsMtlPtr &cMtl, const QString &proc,
                 const std::function<bool(Recordset &, bool existing)> &write)
{
    if (!cMtl)
        return false;
    if (!db) {
        WriteErrLog(QStringLiteral("clsMtl"), proc, QString(), QStringLiteral("没有数据库连接"));
        return false;
    }
    const QString sql = QStringLiteral("Select * From ") + table + QStringLiteral(" Where Code = ?");
    QString error;
    // Opened before the read so that looking for the code and writing the row belong to one
    // transaction. Only the two Commit calls below complete it.
    DbTransaction tr(*db);
    // The second round exists for a lost insert race. The first finds no row and its insert fails,
    // then the second reads again and, if the other workstation's row is now visible, takes the
    // update branch. Failures in reading, filling or updating break out at once, as a repeat is
    // meant only for the insert.
    for (int attempt = 0; attempt < 2; ++attempt) {
        RecordsetPtr rs = db->OpenRecordsetParams(sql, {cMtl->Code});
        if (!rs) {
            error = db->LastError();
            break;
        }
        const bool existing = rs->RecordCount() > 0;
        if (existing) {
            rs->MoveFirst();
            if (write(*rs, true) && rs->Update())
                return tr.Commit();
            error = rs->LastError();
            break;
        }
        rs->AddNew();
        if (!write(*rs, false)) {
            error = rs->LastError();
            break;
        }
        // An id of 0 or less means the row was not stored. Only a new row changes the line's ID;
        // after an update the line keeps the ID it came with.
        const int id = UpdateNewID(*rs, *db, table);
        if (id > 0) {
            cMtl->ID = id;
            return tr.Commit();
        }
        // The error text is taken before CancelUpdate, and the pending new row is dropped before
        // the next round opens its own recordset.
        error = rs->LastError();
        rs->CancelUpdate();
    }
    WriteErrLog(QStringLiteral("clsMtl"), proc, QString(), error);
    return false;
}
}  // namespace

bool AddEditMtl(const clsMtlPtr &cMtl, DbAdo *db)
{
    return upsertGoods(MtlAccountDb(db), QStringLiteral("Pub_CJB"), cMtl, QStringLiteral("AddEditMtl"),
                       [&cMtl](Recordset &rs, bool) {
                           // Serial(false, ...) writes the line into the row. SkipID keeps the
                           // number of an existing row and leaves numbering a new one to
                           // upsertGoods.
                           return cMtl->Serial(false, rs, clsMtl::SkipComputed | clsMtl::SkipID);
                       });
}

bool AddEditRsMtl(const clsMtlPtr &cMtl, int lMode, const QString &strTable, DbAdo *db)
{
    Q_UNUSED(lMode);
    const QString table = SqlCheckedName(strTable);
    if (table.isEmpty()) {
        WriteErrLog(QStringLiteral("clsMtl"), QStringLiteral("AddEditRsMtl"), strTable, QStringLiteral("表名无效"));
        return false;
    }
    return upsertGoods(MtlAccountDb(db), table, cMtl, QStringLiteral("AddEditRsMtl"), [&cMtl](Recordset &rs, bool) {
        const clsMtl &m = *cMtl;
        // ID is left out on purpose, since upsertGoods numbers new rows. SalePrice is written here
        // as the line holds it.
        const QList<QPair<const char *, QVariant>> values = {
            {"CustomerID", m.CustomerID}, {"Code", m.Code},         {"Name", m.name},
            {"ProductArea", m.ProductArea}, {"XHType", m.XHType},   {"GroupID", m.GroupID},
            {"Unit", m.Unit},               {"BuyPrice", m.BuyPrice}, {"SalePrice", m.SalePrice},
            {"CostPrice", m.CostPrice},     {"JF", m.JF},           {"UpAmount", m.UpAmount},
            {"DefaultCK", m.DefaultCK},     {"Remark", m.Remark},   {"AgioFlag", m.AgioFlag},
        };
        for (const auto &[column, value] : values) {
            const QString name = QLatin1String(column);
            // A column the table lacks is passed over, but a column that exists and refuses its
            // value ends the whole store.
            if (rs.HasField(name) && !rs.SetValue(name, value))
                return false;
        }
        return true;
    });
}
