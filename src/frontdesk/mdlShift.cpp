#include "mdlShift.h"

#include "DbAdo.h"
#include "DbErrors.h"
#include "PasswordHash.h"
#include "Recordset.h"
#include "VbRuntime.h"
#include "ReportRenderer.h"
#include "ReportSheet.h"
#include "mdlDataBase.h"

namespace
{

// Appends the department condition and its value when a department is set.
QString WithDept(QString sql, const QString &dept, QVariantList &params)
{
    if (!dept.isEmpty()) {
        sql += QStringLiteral(" And OutDepartMent=?");
        params << dept;
    }
    return sql;
}

bool Fail(DbAdo &db, QString *error)
{
    if (error)
        *error = UserDbMessage(db);
    return false;
}

double Money(const QVariant &v) { return Vb::RoundMoney(Vb::Val(Vb::CStr(v))); }

// The first shift starts at the account set's first business: the earliest guest bill,
// deposit or payment (of the department when one is set); with none yet, at end.
bool FirstBusiness(DbAdo &db, const QString &dept, const QDateTime &end, QDateTime *first, QString *error)
{
    *first = end;
    for (const char *table : {"Hotel_BKKD", "Hotel_YJGL", "Hotel_SFB"}) {
        QVariantList params;
        const QString sql = WithDept(QStringLiteral("Select Min(BillDate) From ") + QLatin1String(table) +
                                         QStringLiteral(" Where BillDate Is Not Null"),
                                     dept, params);
        RecordsetPtr rs = db.OpenRecordsetParams(sql, params);
        if (!rs)
            return Fail(db, error);
        if (rs->Eof() || rs->Fields(0).Value().isNull())
            continue;
        bool ok = false;
        const QDateTime at = Vb::CDate(Vb::CStr(rs->Fields(0).Value()), &ok);
        if (ok && at < *first)
            *first = at;
    }
    return true;
}
}

bool ShiftSums::SameAmounts(const ShiftSums &o) const
{
    return prevId == o.prevId && carried == o.carried && deposits == o.deposits && settled == o.settled &&
           signedSum == o.signedSum;
}

bool LoadShift(DbAdo &db, const QString &dept, const QDateTime &end, ShiftSums *sums, QString *error)
{
    ShiftSums s;
    s.end = end;
    QVariantList params;
    QString sql = QStringLiteral("Select * From Hotel_JBGL Where ID = (select max(id) from Hotel_JBGL");
    if (!dept.isEmpty()) {
        sql += QStringLiteral(" Where OutDepartMent=?");
        params << dept;
    }
    RecordsetPtr rs = db.OpenRecordsetParams(sql + QStringLiteral(")"), params);
    if (!rs)
        return Fail(db, error);
    if (rs->Eof()) {
        QDateTime first;
        if (!FirstBusiness(db, dept, end, &first, error))
            return false;
        s.begin = Vb::DateText(first);
    } else {
        s.hasPrev = true;
        s.prevId = Vb::CInt(rs->Fields(QStringLiteral("ID")).Value());
        s.carried = Money(rs->Fields(QStringLiteral("JJMoney")).Value());
        s.begin = Vb::CStr(rs->Fields(QStringLiteral("BillDate")).Value());
    }
    bool ok = false;
    const QDateTime begin = Vb::CDate(s.begin, &ok);
    if (!ok)
        return Fail(db, error);

    params = {begin, end};
    sql = WithDept(QStringLiteral("Select Sum(TotalPrice) From Hotel_YJGL Where (SKMode='现金' Or Coalesce(SKMode,'')='')"
                                  " And BillDate>=? And BillDate<?"),
                   dept, params);
    rs = db.OpenRecordsetParams(sql, params);
    if (!rs)
        return Fail(db, error);
    s.deposits = rs->Eof() ? 0 : Money(rs->Fields(0).Value());

    params = {begin, end};
    sql = WithDept(QStringLiteral("Select Sum(SSMoney), Sum(QDMoney) As SumQDMoney From Hotel_SFB"
                                  " Where (SKMode='现金' Or Coalesce(SKMode,'')='' Or SKMode='挂账')"
                                  " And BillDate>=? And BillDate<?"),
                   dept, params);
    rs = db.OpenRecordsetParams(sql, params);
    if (!rs)
        return Fail(db, error);
    const double settlements = rs->Eof() ? 0 : Money(rs->Fields(0).Value());
    s.signedSum = rs->Eof() ? 0 : Money(rs->Fields(1).Value());
    s.settled = Vb::RoundMoney(s.deposits + settlements);
    s.total = Vb::RoundMoney(s.carried + s.settled);
    *sums = s;
    return true;
}

QString ShiftMessage(const ShiftSums &sums, const QString &oper, const QString &dept)
{
    QString text = QStringLiteral("当班时间：") + sums.begin + QStringLiteral("至") + Vb::DateText(sums.end) +
                   QStringLiteral("当班操作员") + oper;
    if (!dept.isEmpty())
        text += QChar(13) + QStringLiteral("当前部门：") + dept;
    return text;
}

double CarriedToNext(double total, double handedIn, double pettyCash)
{
    return Vb::RoundMoney(total - handedIn + pettyCash);
}

double HandedInFor(double total, double carried, double pettyCash)
{
    return Vb::RoundMoney(total - carried + pettyCash);
}

HandoverResult SaveHandover(DbAdo &db, const ShiftSums &shown, const HandoverInput &in, const QDateTime &now)
{
    HandoverResult r;
    const QString successor = in.successor.trimmed();
    const QString password = in.password.trimmed();
    if (successor.compare(in.oper.trimmed(), Qt::CaseInsensitive) == 0) {
        r.kind = HandoverResult::SamePerson;
        r.message = QStringLiteral("交接班为同一个人！请重新输入");
        return r;
    }
    const QString badLogin = QStringLiteral("用户") + successor + QStringLiteral("不存在或者密码错误！请重新输入");
    RecordsetPtr rs = db.OpenRecordsetParams(
        QStringLiteral("Select ID, Name, Pwd From Sys_Users Where Name=? And ParentID<>0"), {successor});
    if (!rs) {
        r.message = UserDbMessage(db);
        return r;
    }
    if (rs->Eof() || !VerifyPassword(Vb::CStr(rs->Fields(QStringLiteral("Pwd")).Value()), password)) {
        r.kind = HandoverResult::BadLogin;
        r.message = badLogin;
        return r;
    }
    r.successorId = Vb::CInt(rs->Fields(QStringLiteral("ID")).Value());
    const QString successorName = Vb::CStr(rs->Fields(QStringLiteral("Name")).Value());
    // The successor logs in here: an old-style stored password is brought up to date, as at login.
    UpgradeStoredPassword(db, r.successorId, Vb::CStr(rs->Fields(QStringLiteral("Pwd")).Value()), password);

    DbTransaction tx(db);
    ShiftSums sums;
    QString error;
    if (!LoadShift(db, in.dept, now, &sums, &error)) {
        r.message = error;
        return r;
    }
    if (!sums.SameAmounts(shown)) {
        r.kind = HandoverResult::Changed;
        r.sums = sums;
        r.message = QStringLiteral("打开本窗口后又有收款或交班，本班金额已重新计算，请核对后再交班！");
        return r;
    }
    // The claim: one handover per department and shift start (the key of Hotel_JBGL); a
    // till that hands over the same shift at the same instant is refused by it and told.
    QVariantMap row;
    row.insert(QStringLiteral("OutDepartMent"), in.dept.isNull() ? QStringLiteral("") : in.dept);
    // The shift as the window showed it (the same start, as the amounts are the same; on a
    // set without business yet the moment the window computed it), so that two tills handing
    // over the same shift meet on the key.
    row.insert(QStringLiteral("BeginDate"), Vb::CDate(shown.begin.isEmpty() ? sums.begin : shown.begin));
    row.insert(QStringLiteral("BillDate"), now);
    row.insert(QStringLiteral("JBMan"), in.oper);
    row.insert(QStringLiteral("BillMan"), successorName);
    row.insert(QStringLiteral("JYMoney"), sums.carried);
    row.insert(QStringLiteral("YJMoney"), sums.deposits);
    row.insert(QStringLiteral("BBSKMoney"), sums.settled);
    row.insert(QStringLiteral("BBHJMoney"), sums.total);
    row.insert(QStringLiteral("SJMoney"), Vb::RoundMoney(in.handedIn));
    row.insert(QStringLiteral("JJMoney"), Vb::RoundMoney(in.carried));
    row.insert(QStringLiteral("QDMoney"), sums.signedSum);
    row.insert(QStringLiteral("Remark"), in.remark);
    r.rowId = InsertNewIDRow(db, QStringLiteral("Hotel_JBGL"), row, QString(), &error);
    if (r.rowId == 0 || !tx.Commit()) {
        const QString why = error.isEmpty() ? UserDbMessage(db) : UserDbMessage(error);
        tx.Rollback();
        r.rowId = 0;
        ShiftSums again;
        if (LoadShift(db, in.dept, now, &again, nullptr) && !again.SameAmounts(shown)) {
            r.kind = HandoverResult::Changed;
            r.sums = again;
            r.message = QStringLiteral("其他收银台刚完成了本班的交班，本班金额已重新计算，请核对后再交班！");
        } else {
            r.message = why;
        }
        return r;
    }
    r.kind = HandoverResult::Done;
    r.sums = sums;
    r.message = QStringLiteral("交班成功！当前当班人员为[") + successorName + QStringLiteral("]");
    return r;
}

QStringList OperatorNames(DbAdo &db)
{
    QStringList names;
    RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select Name From Sys_Users Where ParentID<>0 Order By OrderNo, ID"));
    for (; rs && !rs->Eof(); rs->MoveNext())
        names << Vb::CStr(rs->Fields(0).Value());
    return names;
}

QString LastHandoverSql()
{
    return QStringLiteral("Select * From Hotel_JBGL Where ID = (select max(id) from Hotel_JBGL) ");
}

bool ExportHandoverPdf(DbAdo &db, const QString &templatePath, const QString &pdfPath, QString *error)
{
    ReportSheet sheet;
    if (!sheet.Load(templatePath, error))
        return false;
    RecordsetPtr rs = db.OpenRecordset(LastHandoverSql());
    if (!rs)
        return Fail(db, error);
    ReportTable detail = ReportTable::FromRecordset(rs.get());
    if (!sheet.Fill(nullptr, &detail, ReportParams(), nullptr, QString(), error))
        return false;
    return ReportRenderer::ExportPdf(sheet, pdfPath, error);
}
