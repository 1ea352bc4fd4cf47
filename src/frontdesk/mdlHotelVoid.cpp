#include "mdlHotelVoid.h"

#include "Clock.h"
#include "DbAdo.h"
#include "Recordset.h"
#include "VbRuntime.h"
#include "mdlDataBase.h"
#include "mdlHotel.h"
#include "mdlMember.h"
#include "mdlOrderStock.h"
#include "mdlOrderTotals.h"
#include "mdlRights.h"

#include <QVariantMap>

namespace
{
const QString kProc = QStringLiteral("VoidSettledGuestBill");
const QString kVoided = QStringLiteral("已作废");

// A refusal the cashier can act on: nothing was written, nothing to log.
bool Refuse(const QString &text, QString *error)
{
    if (error)
        *error = text;
    return false;
}

bool Fail(const QString &text, QString *error) { return HotelFail(kProc, text, error); }
bool FailDb(DbAdo &db, QString *error) { return HotelFailDb(kProc, db, error); }

// The current row by column name in lower case (the engines spell names differently), its
// key left out: a copy is written under a new one.
QVariantMap RowCopy(Recordset &rs)
{
    QVariantMap row;
    for (int i = 0; i < rs.FieldCount(); ++i) {
        const QString name = rs.FieldName(i).toLower();
        if (name != QLatin1String("id"))
            row.insert(name, rs.Fields(i).Value());
    }
    return row;
}

// Negates the amounts of row that it has.
void Negate(QVariantMap &row, const QStringList &columns)
{
    for (const QString &c : columns) {
        auto it = row.find(c);
        if (it != row.end() && !it->isNull())
            *it = -Vb::Val(it->toString());
    }
}

// The guest bills a payment settled: those that name it, or, for a take-away sale, the bill
// stored under the payment's own code. payment is a column or a parameter mark (given twice).
QString BillsOf(const QString &payment)
{
    return QStringLiteral("(RelBillCode=") + payment + QStringLiteral(" Or (BillCode=") + payment +
           QStringLiteral(" And Coalesce(RelBillCode,'')=''))");
}

// Why the claim of the settlement found nothing to claim.
QString WhyNotClaimed(DbAdo &db, const QString &settle, const QString &guest)
{
    RecordsetPtr rs = db.OpenRecordsetParams(
        QStringLiteral("Select VoidFlag, JSState, GZMoney, GZPayCode From Hotel_SFB Where BillCode=?"), {settle});
    if (!rs || rs->Eof())
        return QStringLiteral("结账单[") + settle + QStringLiteral("]不存在，可能已被删除，请刷新后再试！");
    const int flag = Vb::CInt(rs->Fields(0).Value());
    if (flag == 1)
        return QStringLiteral("结账单[") + settle +
               QStringLiteral("]已经删除作废（可能其他收银台刚刚删除了该账单），没有重复冲销，请刷新后再试！");
    if (flag == -1 || rs->Fields(1).Text() == kVoided)
        return QStringLiteral("结账单[") + settle + QStringLiteral("]是删除账单时写的冲销记录，不能删除！");
    if ((rs->Fields(1).Text() == QStringLiteral("已结账") && Vb::Val(rs->Fields(2).Text()) != 0) ||
        !rs->Fields(3).Text().isEmpty())
        return QStringLiteral("结账单[") + settle + QStringLiteral("]的挂账已经另行结清，不能删除！");
    // Claimable now, and the guest bill is one it settled: another till settled it again
    // (its payment row replaced) while this one claimed it.
    rs = db.OpenRecordsetParams(QStringLiteral("Select Count(*) From Hotel_BKKD Where BillCode=? And ") +
                                    BillsOf(QStringLiteral("?")),
                                {guest, settle, settle});
    if (rs && !rs->Eof() && Vb::Val(rs->Fields(0).Text()) > 0)
        return QStringLiteral("结账单[") + settle +
               QStringLiteral("]刚被其他收银台重新结账或更改，本次没有删除，请刷新后再试！");
    return QStringLiteral("账单[") + guest + QStringLiteral("]不是结账单[") + settle + QStringLiteral("]结算的账单，不能删除！");
}
}  // namespace

bool ReversePaymentRow(DbAdo &db, const QString &code, const QString &billMan, const QDateTime &now, QVariantMap *paid,
                       QString *error)
{
    RecordsetPtr rs = db.OpenRecordsetParams(QStringLiteral("Select * From Hotel_SFB Where BillCode=?"), {code});
    if (!rs || rs->Eof())
        return FailDb(db, error);
    QVariantMap row = RowCopy(*rs);
    if (paid)
        *paid = row;
    const QString dept = TillDepartment(row.value(QStringLiteral("outdepartment")).toString());
    QString reversal = NewFrontDeskCode(db, QStringLiteral("Hotel_SFB"), QStringLiteral("ZF"));
    if (reversal.isEmpty())
        return FailDb(db, error);
    Negate(row, {QStringLiteral("totalprice"), QStringLiteral("ssmoney"), QStringLiteral("qdmoney"),
                 QStringLiteral("yjmoney"), QStringLiteral("djqmoney"), QStringLiteral("gzmoney"),
                 QStringLiteral("totalsumhk"), QStringLiteral("czkmoney"), QStringLiteral("skmoney")});
    row.insert(QStringLiteral("billdate"), now);
    row.insert(QStringLiteral("billman"), billMan.isEmpty() ? QVariant() : QVariant(billMan));
    row.insert(QStringLiteral("outdepartment"), dept.isEmpty() ? QVariant() : QVariant(dept));
    row.insert(QStringLiteral("jsstate"), kVoided);
    row.insert(QStringLiteral("voidflag"), -1);
    row.insert(QStringLiteral("voidbillcode"), code);
    QString why;
    const int id = InsertWithCode(db, QStringLiteral("Hotel_SFB"), reversal, [&](QString *refused) {
        row.insert(QStringLiteral("billcode"), reversal);
        return InsertNewIDRow(db, QStringLiteral("Hotel_SFB"), row, QString(), refused);
    }, &why);
    if (id == 0)
        return Fail(why, error);
    if (!db.ExecuteSqlParams(QStringLiteral("Update Hotel_SFB Set VoidBillCode=? Where BillCode=?"), {reversal, code}))
        return FailDb(db, error);
    return true;
}

bool VoidGuestBillAllowed(DbAdo *db)
{
    // The operator's own row of the right decides, for administrators too; an account set
    // made before the right existed has no rows of it, and there its administrators void.
    if (HasOwnPermRow(kRightVoidGuestBill, db))
        return !IsPermDenied(kRightVoidGuestBill, 1);
    return !IsPermDenied(kRightVoidGuestBill, 1) || IsAdministrator();
}

bool VoidSettledGuestBill(DbAdo &db, const HotelWriteContext &ctx, const QString &settleCode,
                          const QString &guestBillCode, QString *error)
{
    const QString settle = settleCode.trimmed();
    const QString guest = guestBillCode.trimmed();
    if (settle.isEmpty() || guest.isEmpty())
        return Refuse(QStringLiteral("没有结账单号或账单号，不能删除账单！"), error);
    if (!VoidGuestBillAllowed(&db))
        return Refuse(RightDeniedText(kRightVoidGuestBill, 1, &db), error);

    const QDateTime now = Clock::Now();
    DbTransaction tx(db);
    if (!tx.IsActive())
        return FailDb(db, error);

    // The claim: the settlement of this guest bill, only while no one voided it, it is no
    // reversal itself, and what it put on account was not paid since (that payment is
    // another settlement, which this one cannot take back).
    if (!db.ExecuteSqlParams(QStringLiteral("Update Hotel_SFB Set VoidFlag=1, JSState=? Where BillCode=? "
                                            "And Coalesce(VoidFlag,0)=0 And Coalesce(JSState,'')<>? "
                                            "And Not (Coalesce(JSState,'')='已结账' And Coalesce(GZMoney,0)<>0) "
                                            "And Coalesce(GZPayCode,'')='' "
                                            "And Exists (Select 1 From Hotel_BKKD B Where B.BillCode=? And ") +
                                 BillsOf(QStringLiteral("Hotel_SFB.BillCode")) + QStringLiteral(")"),
                             {kVoided, settle, kVoided, guest}))
        return FailDb(db, error);
    if (db.RowsAffected() != 1) {
        const QString why = WhyNotClaimed(db, settle, guest);
        tx.Rollback();
        return Refuse(why, error);
    }

    // The payment reversed: the same payment with every amount negated, now, by this till.
    QVariantMap paid;
    if (!ReversePaymentRow(db, settle, ctx.BillMan, now, &paid, error))
        return false;
    const QString member = paid.value(QStringLiteral("customercode")).toString();

    // The guest bills of the settlement.
    if (!db.ExecuteSqlParams(QStringLiteral("Update Hotel_BKKD Set VoidFlag=1, JSState=? Where Coalesce(VoidFlag,0)=0 And ") +
                                 BillsOf(QStringLiteral("?")),
                             {kVoided, settle, settle}))
        return FailDb(db, error);
    QStringList bills;
    QVariantList billParams;
    RecordsetPtr rs = db.OpenRecordsetParams(
        QStringLiteral("Select BillCode From Hotel_BKKD Where ") + BillsOf(QStringLiteral("?")) + QStringLiteral(" Order By ID"),
        {settle, settle});
    if (!rs)
        return FailDb(db, error);
    for (; !rs->Eof(); rs->MoveNext()) {
        bills << rs->Fields(0).Text();
        billParams << rs->Fields(0).Value();
    }
    const QString inBills = HotelInMarks(bills.size());

    // The lines reversed, each by a line of the negated quantity and sum; the goods among
    // them come back into the warehouse they left.
    // The lines themselves still move what they moved: the reversals, stored now, are what
    // changes the stock.
    HotelStockMoves moved;
    QList<QVariantMap> copies;
    rs = db.OpenRecordsetParams(QStringLiteral("Select * From Hotel_XFMX Where Coalesce(VoidFlag,0)=0 And BillCode In ") +
                                    inBills + QStringLiteral(" Order By ID"),
                                billParams);
    if (!rs)
        return FailDb(db, error);
    for (; !rs->Eof(); rs->MoveNext()) {
        clsMtl line;
        line.Serial(true, *rs);
        moved.Add(line, now);
        QVariantMap row = RowCopy(*rs);
        Negate(row, {QStringLiteral("amount"), QStringLiteral("sump")});
        row.insert(QStringLiteral("xfdate"), now);
        row.insert(QStringLiteral("billman"), ctx.BillMan.isEmpty() ? QVariant() : QVariant(ctx.BillMan));
        row.insert(QStringLiteral("stopjs"), 1);
        row.insert(QStringLiteral("voidflag"), -1);
        copies << row;
    }
    if (!ClaimStockRows(moved.Places(), db))
        return FailDb(db, error);
    if (!db.ExecuteSqlParams(QStringLiteral("Update Hotel_XFMX Set VoidFlag=1 Where Coalesce(VoidFlag,0)=0 And BillCode In ") +
                                 inBills,
                             billParams))
        return FailDb(db, error);
    for (const QVariantMap &row : copies) {
        QString why;
        if (InsertNewIDRow(db, QStringLiteral("Hotel_XFMX"), row, QString(), &why) == 0)
            return Fail(why, error);
    }
    if (!moved.Recount(db))
        return FailDb(db, error);

    // The deposits the settlement kept as payment go back to the guest with the rest, in the
    // modes they were taken in, from this till: the reversal records them as refunded, and a
    // voided bill holds no deposit. A deposit the settlement already gave back stays given.
    // They are marked with the bill, and their refunds as its reversal.
    if (!bills.isEmpty() &&
        !db.ExecuteSqlParams(QStringLiteral("Update Hotel_YJGL Set VoidFlag=1 Where Coalesce(VoidFlag,0)=0 And RelBillCode In ") +
                                 inBills,
                             billParams))
        return FailDb(db, error);
    for (const QString &bill : std::as_const(bills))
        if (!RefundHeldDeposits(db, bill, ctx.BillMan, -1, error))
            return false;

    // What the card paid goes back to it: the member's totals are counted from the payments.
    if (!member.isEmpty() && !UpdateMemberTotalsByCode(QStringLiteral("hotel_sfb"), member, db, error))
        return false;
    if (!tx.Commit())
        return FailDb(db, error);
    return true;
}
