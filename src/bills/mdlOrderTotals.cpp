#include "mdlOrderTotals.h"

#include "DbAdo.h"
#include "Money.h"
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

namespace
{
bool isMemberSource(const QString &sourceTable)
{
    const QString source = sourceTable.toLower();
    return source == QLatin1String("mem_pay") || source == QLatin1String("jxc_iock") ||
           source == QLatin1String("hotel_sfb");
}

bool failTotals(const QString &proc, const QString &text, QString *error)
{
    WriteErrLog(kModule, proc, QString(), text);
    if (error)
        *error = text;
    return false;
}

// The bills of a member: consumption (46) and gifts for points (47). Bills of every owner share the
// object id column, so a customer's sales issue carries the customer's ID there and only the
// bill type tells that a row belongs to a member.
// As a range, not "In (46, 47)": the file engine builds a throw-away table for an In list
// on every run of the statement, which costs a settlement more than all its other
// statements together.
const QString kMemberBill = QStringLiteral(" And OrderType>=46 And OrderType<=47");

// The member matched by where ("M.ID=?" or "M.Code=?") and all its sums in one round trip:
// member bills count by their stock direction (voided ones nowhere), front-desk payments as
// stored, and the card part of a payment is what was taken from the card. Then its grade.
// True when no member matches.
bool writeMemberTotals(DbAdo &db, const QString &where, const QVariant &key, const QString &proc, QString *error)
{
    const QString sql =
        QStringLiteral("Select M.ID, (Select Coalesce(Sum(JFValue),0) From Mem_Pay Where ObjID=M.ID), "
                       "(Select Coalesce(Sum(-1*TotalPrice*InOutType),0) From JXC_IOCK Where ObjID=M.ID") +
        kMemberBill + kLiveBill +
        QStringLiteral("), (Select Coalesce(Sum(-1*TotalPrice*InOutType),0) From JXC_IOCK Where ObjID=M.ID") +
        kMemberBill + QStringLiteral(" And SKMode='") + kCard + QStringLiteral("'") + kLiveBill +
        QStringLiteral("), (Select Coalesce(Sum(") + HotelPaidOnceSql(QStringLiteral("TotalPrice")) +
        QStringLiteral(
            "),0) From Hotel_SFB Where CustomerCode=M.Code), "
            "(Select Coalesce(Sum(CZKMoney),0) From Hotel_SFB Where CustomerCode=M.Code And SKMode='") +
        kCard +
        QStringLiteral("'), (Select Coalesce(Sum(JF),0) From Mem_Pay Where ObjID=M.ID), "
                       "(Select Coalesce(Sum(TotalJF),0) From JXC_IOCK Where ObjID=M.ID And OrderType=47") +
        kLiveBill +
        QStringLiteral(
            "), (Select Coalesce(Sum(TotalJF),0) From JXC_IOCK Where ObjID=M.ID And OrderType=46") +
        kLiveBill + QStringLiteral(") From Member M Where ") + where;
    RecordsetPtr rs = db.OpenRecordsetParams(sql, {key});
    if (!rs)
        return failTotals(proc, db.LastError(), error);
    if (rs->Eof())
        return true;
    const int id = int(Vb::Val(rs->Fields(0).Text()));
    auto v = [&](int i) { return Vb::Val(rs->Fields(i + 1).Text()); };
    const double totalXF = Money::Round(v(1) + v(3));
    const double totalCard = Money::Round(v(2) + v(4));
    const double totalJE = Money::Round(v(0) - totalCard);
    const double totalJF = v(5) - v(6) + v(7);
    if (!db.ExecuteSqlParams(QStringLiteral("Update Member Set TotalJE=?, TotalJF=?, TotalXF=?, TotalXFCZK=? Where ID=?"),
                             {totalJE, totalJF, totalXF, totalCard, id}))
        return failTotals(proc, db.LastError(), error);
    if (!UpdateMemGrade(id, totalJF, db) && !db.LastError().isEmpty())
        return failTotals(proc, db.LastError(), error);
    return true;
}
}  // namespace

QString HotelPaidOnceSql(const QString &column, const QString &alias)
{
    const QString a = alias.isEmpty() ? QString() : alias + QLatin1Char('.');
    return QStringLiteral(
               "(Coalesce(%1%2,0)-Case When %1JSState='已结账' Then Coalesce(%1GZMoney,0) Else 0 End)")
        .arg(a, column);
}

bool UpdateMemberTotals(const QString &sourceTable, int memberId, DbAdo &db, const QString &ownerTable)
{
    if (!isMemberSource(sourceTable))
        return true;
    // The object id names a member only when the record that owns the change is one; any
    // other owner's id would write the totals of an unrelated member.
    if (ownerTable.compare(QLatin1String("Member"), Qt::CaseInsensitive) != 0)
        return true;
    return writeMemberTotals(db, QStringLiteral("M.ID=?"), memberId, QStringLiteral("UpdateMemberTotals"), nullptr);
}

bool UpdateMemberTotalsByCode(const QString &sourceTable, const QString &memberCode, DbAdo &db, QString *error)
{
    if (!isMemberSource(sourceTable) || memberCode.isEmpty())
        return true;
    return writeMemberTotals(db, QStringLiteral("M.Code=?"), memberCode, QStringLiteral("UpdateMemberTotalsByCode"),
                             error);
}

bool UpdateMemGrade(int memberId, double points, DbAdo &db)
{
    // The grades are read afresh: a grade or discount changed in the grade list counts at once.
    InitMemGrade(&db);
    db.SetLastError(QString());
    std::shared_ptr<clsCalcParm> reached;
    for (int i = 1; i <= gdicMemGrade().Count() && !reached; ++i) {
        const auto g = gdicMemGrade().Item(i);
        // A grade without points is given by hand: points never lead to it.
        if (g->Value > 0 && points >= g->Value)
            reached = g;
    }
    if (!reached)
        return false;
    // Points promote a member, never demote: a grade that pays more than the member's own
    // (given by hand, or reached before) leaves the member as is.
    RecordsetPtr rs = db.OpenRecordsetParams(QStringLiteral("Select MemGrade From Member Where ID = ?"), {memberId});
    if (!rs)
        return false;
    if (!rs->Eof()) {
        const QString own = Vb::CStr(rs->Fields(0).Value()).trimmed();
        for (int i = 1; i <= gdicMemGrade().Count(); ++i) {
            const auto g = gdicMemGrade().Item(i);
            if (g != reached && g->name.trimmed() == own && !own.isEmpty() && Vb::Val(g->Code) <= Vb::Val(reached->Code))
                return false;
        }
    }
    return db.ExecuteSqlParams(QStringLiteral("Update Member Set YHAgio = ?, MemGrade = ? Where ID = ?"),
                               {Vb::Val(reached->Code), reached->name, memberId});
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
