#include "mdlClearData.h"

#include "DbAdo.h"
#include "DbClaim.h"
#include "DbErrors.h"
#include "SqlDialect.h"
#include "VbRuntime.h"
#include "clsOrder.h"
#include "mdlBackRestore.h"
#include "mdlMtlStock.h"
#include "mdlOrderStock.h"
#include "mdlOrderTotals.h"

#include <QMap>
#include <QSet>
#include <functional>

QList<ClearGroup> ParseClearGroups(const QString &tableList)
{
    QList<ClearGroup> groups;
    const QStringList pieces = tableList.split(QLatin1Char(';'));
    for (qsizetype i = 0; i + 1 < pieces.size(); ++i) {
        const QString &p = pieces.at(i);
        const qsizetype colon = p.indexOf(QLatin1Char(':'));
        if (colon < 0)
            groups.append({QString(), p});
        else
            groups.append({p.left(colon), p.mid(colon + 1)});
    }
    return groups;
}

QStringList ClearGroupTables(const QString &tablePart)
{
    QStringList names;
    for (const QString &n : tablePart.split(QLatin1Char('|')))
        if (!n.trimmed().isEmpty())
            names.append(n.trimmed());
    return names;
}

namespace
{
bool ClearsAny(const QStringList &tables, std::initializer_list<const char *> names)
{
    for (const char *t : names)
        if (tables.contains(QLatin1String(t), Qt::CaseInsensitive))
            return true;
    return false;
}

// Which running totals the emptied tables feed.
bool FeedsMembers(const QStringList &tables)
{
    return ClearsAny(tables, {"Mem_Pay", "JXC_IOCK", "Hotel_SFB"});
}
bool FeedsParties(const QStringList &tables)
{
    return ClearsAny(tables, {"JXC_IOCK", "JXC_SFB"});
}
// The stock rows are counted from the movements (bill lines and front-desk lines); the cost
// replay also reads the bills' types and dates.
bool FeedsStock(const QStringList &tables)
{
    return ClearsAny(tables, {"JXC_IOCKCJB", "Hotel_XFMX", "JXC_IOCK", "JXC_CKCJB"});
}
} // namespace

QString CheckClearTables(DbAdo &db, const QStringList &tables)
{
    for (const QString &t : tables) {
        if (SqlCheckedName(t).isEmpty() || !db.TableExists(t))
            return QStringLiteral("表【%1】不存在，未清除任何数据。").arg(t);
    }
    if (tables.contains(QLatin1String("JXC_CKCJB"), Qt::CaseInsensitive)
        && !(tables.contains(QLatin1String("JXC_IOCKCJB"), Qt::CaseInsensitive)
             && tables.contains(QLatin1String("Hotel_XFMX"), Qt::CaseInsensitive)))
        return QStringLiteral("库存数量是由单据和前台消费的出入库记录计算出来的，只清除库存数据，下次计算时库存又会恢复。"
                              "请与业务单据和前台单据一起清除，未清除任何数据。");
    return QString();
}

QString ClearTotalsNote(const QStringList &tables, bool done)
{
    const QString will = done ? QStringLiteral("已") : QStringLiteral("将");
    QStringList parts;
    if (FeedsMembers(tables))
        parts << QStringLiteral("会员的储值余额、积分和消费额") + will
                     + QStringLiteral("按剩余的充值和消费记录重新计算（清除充值会减少余额，清除用储值卡支付的消费会增加余额）");
    if (FeedsParties(tables))
        parts << QStringLiteral("客户和供应商的往来金额") + will + QStringLiteral("按剩余单据重新计算");
    if (FeedsStock(tables))
        parts << QStringLiteral("库存数量和成本价") + will + QStringLiteral("按剩余的出入库记录重新计算");
    if (parts.isEmpty())
        return QString();
    return (done ? QString() : QStringLiteral("清除后，")) + parts.join(QStringLiteral("；")) + QStringLiteral("。");
}

namespace
{
// The first `columns` columns of every row, as texts.
bool ReadRows(DbAdo &db, const QString &sql, int columns, QList<QStringList> &rows)
{
    const RecordsetPtr rs = db.OpenRecordset(sql);
    if (!rs)
        return false;
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
        QStringList row;
        for (int i = 0; i < columns; ++i)
            row << Vb::CStr(rs->Value(i));
        rows.append(row);
    }
    return true;
}

bool RecountMembers(DbAdo &db)
{
    QList<QStringList> ids;
    if (!ReadRows(db, QStringLiteral("Select ID From Member Order By ID"), 1, ids))
        return false;
    for (const QStringList &id : ids)
        if (!UpdateMemberTotals(QStringLiteral("Mem_Pay"), id.first().toInt(), db))
            return false;
    return true;
}

// Every customer (by a sales bill's type) and vendor (by a purchase bill's type), found by
// code and name as a bill finds its party.
bool RecountParties(DbAdo &db)
{
    for (const auto &[table, type] : {std::pair{QStringLiteral("Pub_Customer"), 41}, std::pair{QStringLiteral("Pub_Vender"), 31}}) {
        QList<QStringList> rows;
        if (!ReadRows(db, QStringLiteral("Select Code, Name From ") + table + QStringLiteral(" Order By ID"), 2, rows))
            return false;
        for (const QStringList &r : rows) {
            clsOrder o;
            o.SetOrderType(type);
            o.CustomerCode = r.at(0);
            (type == 41 ? o.Customer : o.Vender) = r.at(1);
            if (!UpdateCrmInfoByOrder(o, db))
                return false;
        }
    }
    return true;
}

// Every stock row from the movements left, and the cost of every goods from them (a goods
// without a purchase left keeps its cost, as any recount leaves it). A stock check that is
// kept keeps its counts: with the movements before it gone (the front desk's, say), its
// differences are taken again against the book left, as after any change before it, so the
// stock after it is still its count and what moved after it. The whole account set is this
// transaction's, so every row is claimed.
bool RecountAllStock(DbAdo &db)
{
    constexpr int kChunk = 400;
    QList<QStringList> rows;
    if (!ReadRows(db, QStringLiteral("Select CKName, CLCode From JXC_CKCJB Order By CKName, CLCode"), 2, rows))
        return false;
    QMap<QString, QStringList> byWarehouse;
    QSet<QString> seen;
    for (const QStringList &r : rows) {
        const QString ck = Vb::Trim(r.at(0));
        if (!ck.isEmpty() && !seen.contains(ck + QChar(0) + r.at(1))) {
            seen.insert(ck + QChar(0) + r.at(1));
            byWarehouse[ck].append(r.at(1));
        }
    }
    for (auto it = byWarehouse.cbegin(); it != byWarehouse.cend(); ++it)
        for (qsizetype i = 0; i < it.value().size(); i += kChunk)
            if (!RecountStock({{it.key(), it.value().mid(i, kChunk)}}, db))
                return false;
    QList<QStringList> goods;
    if (!ReadRows(db, QStringLiteral("Select Code From Pub_CJB Order By ID"), 1, goods))
        return false;
    QStringList codes;
    for (const QStringList &g : goods)
        if (!g.first().isEmpty())
            codes << g.first();
    for (qsizetype i = 0; i < codes.size(); i += kChunk)
        if (!CalcMtlCostPrice(codes.mid(i, kChunk), db))
            return false;
    return true;
}

// Guest bills and reservations are what an occupied or reserved place points at: emptying
// them under a place in use would leave the board showing bills that exist nowhere.
bool ClearsPlaceBills(const QStringList &tables)
{
    return ClearsAny(tables, {"Hotel_BKKD", "Hotel_XFMX", "Hotel_Order"});
}

// The number of places (of every place table the account set holds) with a bill open or a
// reservation; -1 when it cannot be read.
int PlacesInUse(DbAdo &db)
{
    int n = 0;
    for (const char *t : {"Hotel", "YL_SP", "YL_Hotel", "ZQ_Table"}) {
        const QString table = QLatin1String(t);
        if (!db.TableExists(table))
            continue;
        const RecordsetPtr rs =
            db.OpenRecordset(QStringLiteral("Select Count(*) As N From ") + table + QStringLiteral(" Where State In (1, 2)"));
        if (!rs || rs->Eof())
            return -1;
        n += rs->Value(0).toInt();
    }
    return n;
}
} // namespace

namespace
{
std::function<void(const char *)> &StepHook()
{
    static std::function<void(const char *)> hook;
    return hook;
}
} // namespace

void SetClearDataStepHook(std::function<void(const char *)> hook)
{
    StepHook() = std::move(hook);
}

QString ClearTables(DbAdo &db, const QStringList &tables)
{
    if (QString why = CheckClearTables(db, tables); !why.isEmpty())
        return why;
    DbTransaction trans(db);
    if (!trans.IsActive())
        return UserDbMessage(db);
    // The whole account set for this transaction alone: the tills' writes begun before it end
    // first, those begun meanwhile wait for it, so that what is checked below stays so.
    if (!ClaimWholeDatabase(db)) {
        const QString why = UserDbMessage(db);
        trans.Rollback();
        return QStringLiteral("未清除任何数据：") + why;
    }
    if (ClearsPlaceBills(tables)) {
        const int inUse = PlacesInUse(db);
        if (inUse != 0) {
            const QString why = inUse < 0 ? UserDbMessage(db)
                                          : QStringLiteral("还有%1个台位正在消费或已预订，请先结账或取消预订。").arg(inUse);
            trans.Rollback();
            return QStringLiteral("未清除任何数据：") + why;
        }
    }
    if (StepHook())
        StepHook()("checked");
    for (const QString &t : tables) {
        if (!db.ClearTable(t)) {
            const QString why = UserDbMessage(db);
            trans.Rollback();
            return QStringLiteral("清除表【%1】失败，未清除任何数据：").arg(t) + why;
        }
    }
    if (!RecountClearedTotals(db, tables)) {
        const QString why = UserDbMessage(db);
        trans.Rollback();
        return QStringLiteral("重新计算余额和库存失败，未清除任何数据：") + why;
    }
    if (!trans.Commit())
        return QStringLiteral("清除数据失败，未清除任何数据：") + UserDbMessage(db);
    return QString();
}

bool RecountClearedTotals(DbAdo &db, const QStringList &tables)
{
    return (!FeedsMembers(tables) || RecountMembers(db)) && (!FeedsParties(tables) || RecountParties(db))
           && (!FeedsStock(tables) || RecountAllStock(db));
}

QString BackupBeforeClear(DbAdo &db, QString *file, const QString &folder)
{
    const QString path = BackupFileName(db, folder);
    const QString why = DBBackupDatabase(path, db.DatabaseName(), db, true);
    if (why.isEmpty() && file)
        *file = path;
    return why;
}
