/*
 * Books deposits and refunds against a guest bill and debits member cards. Deposits are rows of
 * Hotel_YJGL tied to the bill by RelBillCode, and the bill's YJMoney is summed anew from those
 * rows after a change, not counted up. HotelAddYJ opens a transaction guard and commits it;
 * RefundHeldDeposits and DebitMemberCard open none, so their caller must roll back when they
 * return false. A bill or a card is claimed by a conditional update whose row count tells whether
 * the condition held.
 */
#include "mdlMember.h"

#include "Clock.h"
#include "DbAdo.h"
#include "Money.h"
#include "Recordset.h"
#include "RunValues.h"
#include "VbRuntime.h"
#include "clsHotel.h"
#include "mdlDataBase.h"
#include "mdlHotel.h"
#include "mdlHotelWrite.h"
#include "mdlOrderTotals.h"

namespace
{
const QString kCash = QStringLiteral("现金");
}

// A department setting of blanks only counts as not set; the fallback is returned as given,
// untrimmed.
QString TillDepartment(const QString &fallback)
{
    const QString dept = gRun().CurDept.trimmed();
    return dept.isEmpty() ? fallback : dept;
}

// BillCode becomes the deposit's own code here, not the guest bill's, which HotelAddYJ takes as a
// separate argument.
HotelDeposit HotelDeposit::From(const clsHotel &h)
{
    HotelDeposit d;
    d.BillCode = h.BillCode;
    d.Amount = h.YJMoney;
    d.SKMode = h.SKMode;
    d.XZDays = h.XZDays;
    d.BillMan = h.BillMan;
    d.OutDepartMent = h.OutDepartMent;
    return d;
}

bool HotelAddYJ(DbAdo &db, const QString &guestBill, HotelDeposit &d, double *total, QString *error, bool openOnly)
{
    const QString proc = QStringLiteral("HotelAddYJ");
    if (guestBill.isEmpty() || d.BillCode.isEmpty())
        return HotelFail(proc, QStringLiteral("没有账单号，不能记录押金！"), error);
    DbTransaction tx(db);
    if (!tx.IsActive())
        return HotelFailDb(proc, db, error);
    // The claim: the guest bill is still there (and still being consumed).
    QString claim = QStringLiteral("Update Hotel_BKKD Set YZDays=Coalesce(YZDays,0)+? Where BillCode=?");
    if (openOnly)
        claim += QStringLiteral(" And RZState='正在消费'");
    // Runs even when XZDays is 0, because its row count is the test that the bill exists and, with
    // openOnly, is still being consumed.
    if (!db.ExecuteSqlParams(claim, {d.XZDays, guestBill}))
        return HotelFailDb(proc, db, error);
    if (db.RowsAffected() < 1)
        return HotelFail(proc, QStringLiteral("账单") + guestBill + QStringLiteral("已结账或不存在，不能续退押金！"), error);
    // Always a new deposit row: one under the same code (another till's deposit, or one saved
    // before) is never replaced; the code gives way to the next free one.
    const QString mode = d.Amount < 0 || d.SKMode.isEmpty() ? kCash : d.SKMode;
    const QString dept = TillDepartment(d.OutDepartMent);
    QString why;
    // A refund is booked as cash whatever SKMode says; a blank operator or department is stored as
    // null.
    QVariantMap row{{QStringLiteral("BillCode"), d.BillCode},
                          {QStringLiteral("RelBillCode"), guestBill},
                          {QStringLiteral("TotalPrice"), Money::Round(d.Amount)},
                          {QStringLiteral("SKMode"), mode},
                          {QStringLiteral("BillMan"), d.BillMan.isEmpty() ? QVariant() : QVariant(d.BillMan)},
                          {QStringLiteral("BillDate"), Clock::Now()},
                          {QStringLiteral("OutDepartMent"), dept.isEmpty() ? QVariant() : QVariant(dept)}};
    // Works on a copy, so that d keeps the proposed code if a later step fails.
    QString code = d.BillCode;
    // InsertWithCode may change code between attempts, so the lambda puts the current one into the
    // row each time.
    const int id = InsertWithCode(db, QStringLiteral("Hotel_YJGL"), code, [&](QString *refused) {
        row.insert(QStringLiteral("BillCode"), code);
        return InsertNewIDRow(db, QStringLiteral("Hotel_YJGL"), row, QString(), refused);
    }, &why);
    if (id == 0)
        return HotelFail(proc, why, error);
    // Read after the insert and in the same transaction, so the sum already includes the new row.
    // With 200 held, a refund of 250 gives -50 and is refused; the message shows -50 + 250 = 200,
    // what was held before.
    RecordsetPtr rs = db.OpenRecordsetParams(
        QStringLiteral("Select Coalesce(Sum(TotalPrice),0) From Hotel_YJGL Where RelBillCode=?"), {guestBill});
    if (!rs)
        return HotelFailDb(proc, db, error);
    const double sum = rs->Eof() ? 0 : Money::Round(rs->Fields(0).Value());
    // A deposit given back is at most what the guest paid in on the bill.
    if (Money::Units(sum) < 0)
        return HotelFail(proc, QStringLiteral("退还的押金超过了该账单已收的押金（") + Money::Text(sum - Money::Round(d.Amount)) +
                                   QStringLiteral("），本次没有保存！"),
                         error);
    if (!db.ExecuteSqlParams(QStringLiteral("Update Hotel_BKKD Set YJMoney=? Where BillCode=?"), {sum, guestBill}))
        return HotelFailDb(proc, db, error);
    if (!tx.Commit())
        return HotelFailDb(proc, db, error);
    // The caller's values change only once the commit has succeeded.
    d.BillCode = code;
    if (total)
        *total = sum;
    return true;
}

// Each pair of payment mode and department gets a row that cancels its balance, so one mode taken
// in two departments gives two rows. A balance can be negative: 300 by card with 100 refunded in
// cash leaves card 300 and cash -100, and the rows written are -300 and +100, which brings the
// bill to 0.
bool RefundHeldDeposits(DbAdo &db, const QString &guestBill, const QString &billMan, int voidFlag, QString *error)
{
    const QString proc = QStringLiteral("RefundHeldDeposits");
    RecordsetPtr deposits = db.OpenRecordsetParams(
        QStringLiteral("Select SKMode, OutDepartMent, Sum(TotalPrice) From Hotel_YJGL Where RelBillCode=? "
                       "Group By SKMode, OutDepartMent Order By SKMode, OutDepartMent"),
        {guestBill});
    if (!deposits)
        return HotelFailDb(proc, db, error);
    bool refunded = false;
    for (; !deposits->Eof(); deposits->MoveNext()) {
        const double held = Money::Round(deposits->Fields(2).Value());
        if (held == 0)
            continue;
        // Taken anew for every group, since each refund row needs a code of its own.
        QString code = NewFrontDeskCode(db, QStringLiteral("Hotel_YJGL"), QStringLiteral("TYJ"));
        if (code.isEmpty())
            return HotelFailDb(proc, db, error);
        const QString mode = deposits->Fields(0).Text();
        const QString dept = TillDepartment(deposits->Fields(1).Text());
        QVariantMap refund{{QStringLiteral("RelBillCode"), guestBill},
                           {QStringLiteral("TotalPrice"), -held},
                           {QStringLiteral("SKMode"), mode.isEmpty() ? kCash : mode},
                           {QStringLiteral("BillMan"), billMan.isEmpty() ? QVariant() : QVariant(billMan)},
                           {QStringLiteral("BillDate"), Clock::Now()},
                           {QStringLiteral("OutDepartMent"), dept.isEmpty() ? QVariant() : QVariant(dept)}};
        // Without a flag the column is left out of the insert altogether.
        if (voidFlag != 0)
            refund.insert(QStringLiteral("VoidFlag"), voidFlag);
        QString why;
        const auto insert = [&](QString *refused) {
            refund.insert(QStringLiteral("BillCode"), code);
            return InsertNewIDRow(db, QStringLiteral("Hotel_YJGL"), refund, QString(), refused);
        };
        if (InsertWithCode(db, QStringLiteral("Hotel_YJGL"), code, insert, &why) == 0)
            return HotelFail(proc, why, error);
        refunded = true;
    }
    // A bill on which no refund row was written keeps its YJMoney untouched.
    if (refunded &&
        !db.ExecuteSqlParams(QStringLiteral("Update Hotel_BKKD Set YJMoney=(Select Coalesce(Sum(TotalPrice),0) From Hotel_YJGL "
                                            "Where RelBillCode=?) Where BillCode=?"),
                             {guestBill, guestBill}))
        return HotelFailDb(proc, db, error);
    return true;
}

// Amounts that round to 0 or less succeed without touching the card, but an empty code is refused
// even then.
bool DebitMemberCard(DbAdo &db, const QString &code, double amount, QString *error)
{
    const QString proc = QStringLiteral("DebitMemberCard");
    if (code.isEmpty())
        return HotelFail(proc, QStringLiteral("储值卡扣除时，卡号不能为空！"), error);
    amount = Money::Round(amount);
    if (amount <= 0)
        return true;
    // Balance test and debit are one statement, so no other till can spend the money in between.
    // The 0.004 absorbs fractions below a cent: for 50.00 a balance of 49.997 passes and 49.99
    // does not. An empty UseFlag counts as usable.
    if (!db.ExecuteSqlParams(QStringLiteral("Update Member Set TotalJE=TotalJE-?, TotalXFCZK=Coalesce(TotalXFCZK,0)+? "
                                            "Where Code=? And Coalesce(NullIf(UseFlag,''),'可用')='可用' And TotalJE>=?"),
                             {amount, amount, code, amount - 0.004}))
        return HotelFailDb(proc, db, error);
    // An unknown card, a blocked one and too low a balance all end here, as the row count cannot
    // tell them apart.
    if (db.RowsAffected() != 1)
        return HotelFail(proc, QStringLiteral("储值卡") + code + QStringLiteral("余额不足或不可用（可能已被其他收银台扣款），不能结账！"),
                    error);
    return true;
}
