#include "mdlOrderTotals.h"

#include "DbAdo.h"
#include "VbRuntime.h"
#include "clsOrder.h"
#include "mdlDbConn.h"
#include "mdlFile.h"

namespace
{
const QString kModule = QStringLiteral("mdlJXC");
const QString kLiveBill = QStringLiteral(" And (FlagE Is Null Or FlagE > -1)");
const QString kCard = QStringLiteral("储值卡扣除");

bool sumOf(DbAdo &db, const QString &sql, const QVariantList &args, double &out)
{
    RecordsetPtr rs = db.OpenRecordsetParams(sql, args);
    if (!rs)
        return false;
    out = rs->Eof() ? 0 : Vb::Val(Vb::CStr(rs->Value(0)));
    return true;
}

bool loadCache(KeyedList<clsCalcParm> &cache, DbAdo *db, const QString &sql, const QString &proc,
               const std::function<void(Recordset &, clsCalcParm &)> &fill)
{
    DbAdo *conn = db ? db : gDbAdo.get();
    cache.Clear();
    RecordsetPtr rs = conn ? conn->OpenRecordset(sql) : nullptr;
    if (!rs) {
        WriteErrLog(QStringLiteral("mdlSystem"), proc, QString(), conn ? conn->LastError() : QStringLiteral("没有数据库连接"));
        return false;
    }
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
        auto p = std::make_shared<clsCalcParm>();
        p->Key = Vb::CStr(rs->Value(QStringLiteral("ID"))) + QLatin1Char('K');
        p->name = Vb::CStr(rs->Value(QStringLiteral("Name")));
        fill(*rs, *p);
        cache.Append(p->Key, p);
    }
    return true;
}
}  // namespace

bool UpdateCrmInfoByOrder(const clsOrder &cOrder, DbAdo &db)
{
    int sign = 0;
    QString table, nameColumn, name;
    int stockA = 0, stockB = 0, money = 0;
    switch (cOrder.OrderType()) {
    case 31:
    case 33:
    case 71:
        sign = 1;
        table = QStringLiteral("Pub_Vender");
        nameColumn = QStringLiteral("Vender");
        name = cOrder.Vender;
        stockA = 31, stockB = 33, money = 71;
        break;
    case 41:
    case 42:
    case 81:
        sign = -1;
        table = QStringLiteral("Pub_Customer");
        nameColumn = QStringLiteral("Customer");
        name = cOrder.Customer;
        stockA = 41, stockB = 42, money = 81;
        break;
    default:
        return true;
    }
    const QString party = QStringLiteral(" And CustomerCode = ? And ") + nameColumn + QStringLiteral(" = ?") + kLiveBill;
    double je = 0, ysf = 0;
    if (!sumOf(db, QStringLiteral("Select Sum(TotalPrice*InOutType) From JXC_IOCK Where (OrderType = ? Or OrderType = ?)") + party,
               {stockA, stockB, cOrder.CustomerCode, name}, je)
        || !sumOf(db, QStringLiteral("Select Sum(TotalPrice) From JXC_SFB Where OrderType = ?") + party,
                  {money, cOrder.CustomerCode, name}, ysf)) {
        WriteErrLog(kModule, QStringLiteral("UpdateCrmInfoByOrder"), cOrder.Code, db.LastError());
        return false;
    }
    je *= sign;
    if (!db.ExecuteSqlParams(QStringLiteral("Update ") + table
                                 + QStringLiteral(" Set TotalJE = ?, TotalYSFMoney = ?, TotalWSFMoney = ? Where Code = ? And Name = ?"),
                             {je, ysf, je - ysf, cOrder.CustomerCode, name})) {
        WriteErrLog(kModule, QStringLiteral("UpdateCrmInfoByOrder"), cOrder.Code, db.LastError());
        return false;
    }
    return true;
}

bool UpdateMemberTotals(const QString &sourceTable, int memberId, const QString &memberCode, DbAdo &db,
                        const QString &ownerTable)
{
    const QString proc = QStringLiteral("UpdateMemberTotals");
    const QString source = sourceTable.toLower();
    if (source != QLatin1String("mem_pay") && source != QLatin1String("jxc_iock") && source != QLatin1String("hotel_sfb"))
        return true;
    // The object id names a member only when the record that owns the change is one; any
    // other owner's id would write the totals of an unrelated member.
    if (ownerTable.compare(QLatin1String("Member"), Qt::CaseInsensitive) != 0)
        return true;
    auto failed = [&]() {
        WriteErrLog(kModule, proc, QString(), db.LastError());
        return false;
    };
    RecordsetPtr member = db.OpenRecordsetParams(QStringLiteral("Select Code From Member Where ID = ?"), {memberId});
    if (!member)
        return failed();
    if (member->Eof())
        return true;
    const QString code = memberCode.isEmpty() ? Vb::CStr(member->Value(0)) : memberCode;

    double paidIn = 0, billXF = 0, billCard = 0, deskXF = 0, deskCard = 0, jfPay = 0, jf47 = 0, jf46 = 0;
    const QString bills = QStringLiteral(" From JXC_IOCK Where ObjID = ?") + kLiveBill;
    if (!sumOf(db, QStringLiteral("Select Sum(JFValue) From Mem_Pay Where ObjID = ?"), {memberId}, paidIn)
        || !sumOf(db, QStringLiteral("Select Sum(-1*TotalPrice*InOutType)") + bills, {memberId}, billXF)
        || !sumOf(db, QStringLiteral("Select Sum(-1*TotalPrice*InOutType)") + bills + QStringLiteral(" And SKMode = ?"),
                  {memberId, kCard}, billCard)
        || !sumOf(db, QStringLiteral("Select Sum(TotalPrice) From Hotel_SFB Where CustomerCode = ?"), {code}, deskXF)
        || !sumOf(db, QStringLiteral("Select Sum(CZKMoney) From Hotel_SFB Where CustomerCode = ? And SKMode = ?"),
                  {code, kCard}, deskCard)
        || !sumOf(db, QStringLiteral("Select Sum(JF) From Mem_Pay Where ObjID = ?"), {memberId}, jfPay)
        || !sumOf(db, QStringLiteral("Select Sum(TotalJF)") + bills + QStringLiteral(" And OrderType = 47"), {memberId}, jf47)
        || !sumOf(db, QStringLiteral("Select Sum(TotalJF)") + bills + QStringLiteral(" And OrderType = 46"), {memberId}, jf46))
        return failed();
    const double totalXF = billXF + deskXF;
    const double totalCard = billCard + deskCard;
    const double totalJE = paidIn - totalCard;
    const double totalJF = jfPay - jf47 + jf46;
    if (!db.ExecuteSqlParams(
            QStringLiteral("Update Member Set TotalJE = ?, TotalJF = ?, TotalXF = ?, TotalXFCZK = ? Where ID = ?"),
            {totalJE, totalJF, totalXF, totalCard, memberId}))
        return failed();
    if (!UpdateMemGrade(memberId, totalJF, db) && !db.LastError().isEmpty())
        return failed();
    return true;
}

bool UpdateMemGrade(int memberId, double points, DbAdo &db)
{
    if (gdicMemGrade().Count() == 0)
        InitMemGrade(&db);
    for (int i = 1; i <= gdicMemGrade().Count(); ++i) {
        const auto g = gdicMemGrade().Item(i);
        if (points >= g->Value) {
            return db.ExecuteSqlParams(QStringLiteral("Update Member Set YHAgio = ?, MemGrade = ? Where ID = ?"),
                                       {Vb::Val(g->Code), g->name, memberId});
        }
    }
    db.SetLastError(QString());
    return false;
}

KeyedList<clsCalcParm> &gdicMemGrade()
{
    static KeyedList<clsCalcParm> cache;
    return cache;
}

KeyedList<clsCalcParm> &gdicYHType()
{
    static KeyedList<clsCalcParm> cache;
    return cache;
}

bool InitMemGrade(DbAdo *db)
{
    return loadCache(gdicMemGrade(), db, QStringLiteral("Select * From Mem_Grade Order By Data Desc, ID"),
                     QStringLiteral("InitMemGrade"), [](Recordset &rs, clsCalcParm &p) {
                         p.Value = Vb::Val(Vb::CStr(rs.Value(QStringLiteral("Data"))));
                         p.Code = Vb::CStr(rs.Value(QStringLiteral("Agio")));
                     });
}

bool InitYHType(DbAdo *db)
{
    return loadCache(gdicYHType(), db, QStringLiteral("Select * From Mem_YHType Order By ID"), QStringLiteral("InitYHType"),
                     [](Recordset &rs, clsCalcParm &p) {
                         p.Value = Vb::Val(Vb::CStr(rs.Value(QStringLiteral("Agio"))));
                         p.Code = Vb::CStr(rs.Value(QStringLiteral("YHType")));
                     });
}
