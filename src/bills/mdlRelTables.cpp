/*
 * Recomputes the summary columns of an owning row from its dependent rows after one was saved or
 * deleted. UpdateRelTablesOnSave picks a branch by the upper-cased table name, opens a
 * DbTransaction and hands the branch a Branch object holding the connection, the RelSave and one
 * shared success flag. A branch typically reads the newest dependent row or a sum, then updates
 * the owner. The first failed statement turns the later ones into no-ops, so branches run straight
 * through and the entry tests the flag once, before Commit. The member tables go to
 * UpdateMemberTotals instead, in the same transaction.
 */
#include "mdlRelTables.h"

#include "Clock.h"
#include "ControlItems.h"
#include "DbAdo.h"
#include "RunValues.h"
#include "SqlName.h"
#include "VbRuntime.h"
#include "mdlOrderTotals.h"

#include <functional>

namespace
{
// One branch's statements on one connection; the first failure ends the branch.
class Branch
{
public:
    // Both are kept as references, so the connection and the RelSave must outlive the Branch.
    Branch(DbAdo &db, const RelSave &s) : m_db(db), m_save(s) {}

    bool ok() const { return m_ok; }
    QString error() const { return m_db.LastError(); }
    int id() const { return m_save.ObjID; }

    // The field of the saved record, empty when absent.
    QString field(const char *name) const
    {
        // The lookup lower-cases the name, so it finds only keys stored in lower case.
        return m_save.Fields ? m_save.Fields->value(QString::fromLatin1(name).toLower()) : QString();
    }

    // Null once an earlier statement has failed, so callers must test the pointer before reading
    // from it.
    RecordsetPtr open(const QString &sql, const QVariantList &args)
    {
        if (!m_ok)
            return nullptr;
        RecordsetPtr rs = m_db.OpenRecordsetParams(sql, args);
        m_ok = bool(rs);
        return rs;
    }
    // The newest (desc) or oldest row of table for the owner; nothing when there is none.
    RecordsetPtr edge(const QString &table, const QString &orderBy, bool desc = true)
    {
        // A table name cannot be a bound value; it passes SqlName before it is joined into the
        // SQL. orderBy is joined in as it stands, so pass only fixed column names.
        const auto t = SqlName::Make(table);
        if (!t) {
            m_db.SetLastError(QStringLiteral("表名无效：") + table);
            m_ok = false;
            return nullptr;
        }
        // ID runs in the same direction as the order column and breaks ties: of two rows with the
        // same date, the newest is the one with the higher ID.
        RecordsetPtr rs = open(QStringLiteral("Select Top 1 * From ") + t->text() + QStringLiteral(" Where ObjID = ? Order By ")
                                   + orderBy + (desc ? QStringLiteral(" Desc") : QString()) + QStringLiteral(", ID")
                                   + (desc ? QStringLiteral(" Desc") : QString()),
                               {id()});
        // Null means no row or a failed read; ok() tells the two apart.
        return rs && !rs->Eof() ? rs : nullptr;
    }
    double sum(const QString &sql, const QVariantList &args)
    {
        // Sum over no rows still returns one row, holding Null, so the value goes through text and
        // Val rather than relying on Eof. A failed read also gives 0, but the exec that would
        // store it is then skipped.
        RecordsetPtr rs = open(sql, args);
        return rs && !rs->Eof() ? Vb::Val(Vb::CStr(rs->Value(0))) : 0;
    }
    void exec(const QString &sql, const QVariantList &args)
    {
        if (m_ok)
            m_ok = m_db.ExecuteSqlParams(sql, args);
    }
    DbAdo &db() { return m_db; }

private:
    DbAdo &m_db;
    const RelSave &m_save;
    // Goes from true to false once and is never set back.
    bool m_ok = true;
};

// A null recordset reads as empty text, which lets callers clear the owner's columns when no
// dependent row is left.
QString text(const RecordsetPtr &rs, const char *name) { return rs ? Vb::CStr(rs->Value(QString::fromLatin1(name))) : QString(); }
QVariant value(const RecordsetPtr &rs, const char *name) { return rs ? rs->Value(QString::fromLatin1(name)) : QVariant(); }

// ---- seals, equipment, staff -----------------------------------------------------------

void sealRegister(Branch &b)
{
    // A loan marks the seal only once its JCState is 已完成; until then nothing is written. Any other
    // type puts the seal back to 正常 and clears project and department, while JCDate and LYMan keep
    // the last loan's values.
    const QString type = b.field("ZCIOType");
    const QString seal = b.field("YZCode");
    if (type == QStringLiteral("借出")) {
        if (b.field("JCState") != QStringLiteral("已完成"))
            return;
        // An empty date is bound as Null, not as empty text.
        b.exec(QStringLiteral("Update HT_YZB Set DepartMent = ?, JCDate = ?, LYMan = ?, YZState = '借出', ProjName = ? Where Code = ?"),
               {b.field("DepartMent"), b.field("JCDate").isEmpty() ? QVariant() : QVariant(b.field("JCDate")), b.field("LYMan"),
                b.field("projname"), seal});
        return;
    }
    b.exec(QStringLiteral("Update HT_YZB Set YZState = '正常', ProjName = '', DepartMent = '' Where Code = ?"), {seal});
}

void equipApproval(Branch &b, const QString &table)
{
    // The row with the highest FlowCurNo is the step the approval has reached; its state is copied
    // to the Equip_DBM row that owns it.
    RecordsetPtr rs = b.edge(table, QStringLiteral("FlowCurNo"));
    if (!rs)
        return;
    b.exec(QStringLiteral("Update Equip_DBM Set AuthResult = ?, FlowState = ?, FlowCurStep = ?, FlowCurNo = ? Where ID = ?"),
           {text(rs, "AuthResult"), text(rs, "FlowState"), text(rs, "FlowCurStep"), int(Vb::Val(text(rs, "FlowCurNo"))), b.id()});
    // AuthDate and AuthMan come from the clock and the current operator; only AuthManList is taken
    // from the approval row.
    b.exec(QStringLiteral("Update Equip_DBM Set AuthDate = ?, AuthMan = ?, AuthManList = ? Where ID = ?"),
           {Vb::DateText(Clock::Now()), gRun().OperatorName, text(rs, "AuthManList"), b.id()});
}

void equipment(Branch &b, const QString &key)
{
    // For maintenance and lending, an item without rows keeps its present values; for transfers,
    // the missing row itself is written as blanks.
    if (key == QLatin1String("EQUIP_WX")) {
        if (RecordsetPtr rs = b.edge(QStringLiteral("Equip_WX"), QStringLiteral("WXDate")))
            b.exec(QStringLiteral("Update EquipMent Set EditDate = ? Where ID = ?"), {value(rs, "WXDate"), b.id()});
    } else if (key == QLatin1String("EQUIP_IO")) {
        if (RecordsetPtr rs = b.edge(QStringLiteral("Equip_IO"), QStringLiteral("JCDate"))) {
            const bool lent = text(rs, "ZCIOType") == QStringLiteral("借出");
            b.exec(QStringLiteral("Update EquipMent Set UseState = ? Where ID = ?"),
                   {lent ? QStringLiteral("借出") : QStringLiteral("库存"), b.id()});
        }
    } else {
        // Without any transfer the item has no using department, keeper or address.
        RecordsetPtr rs = b.edge(QStringLiteral("EQUIP_DBGL"), QStringLiteral("DBDate"));
        // Only a read that succeeded and found nothing may blank the three columns.
        if (b.ok())
            b.exec(QStringLiteral("Update EquipMent Set UseDepartment = ?, BGMan = ?, Address = ? Where ID = ?"),
                   {text(rs, "NewDepartment"), text(rs, "NewEmpMan"), text(rs, "NewAddress"), b.id()});
    }
}

// The employee takes department and post from the newest transfer by ddDate; with no transfer
// left, both stay as they are.
void staffTransfer(Branch &b, const QString &table)
{
    if (RecordsetPtr rs = b.edge(table, QStringLiteral("ddDate")))
        b.exec(QStringLiteral("Update RS_Employee Set NewDepartMent = ?, HeadShip = ? Where ID = ?"),
               {text(rs, "NewDepartment"), text(rs, "NewHeadShip"), b.id()});
}

// The day balance of the month of the attendance row that was saved (today's month when
// the row is not known).
void attendance(Branch &b, const RelSave &s)
{
    const QString typed = b.field("TXDate");
    QDateTime when = typed.isEmpty() ? QDateTime() : Vb::CDate(typed);
    // The date comes from the saved fields first, then from the stored row. A deleted row can no
    // longer be read, so its month is known only if the fields carry TXDate.
    if (!when.isValid() && s.ID > 0) {
        RecordsetPtr rs = b.open(QStringLiteral("Select TXDate From RS_KQB Where ID = ?"), {s.ID});
        if (rs && !rs->Eof() && !Vb::CStr(rs->Value(0)).isEmpty())
            when = Vb::CDate(rs->Value(0));
    }
    // A failed read must not pass for an unknown date and fall through to today's month.
    if (!b.ok())
        return;
    if (!when.isValid())
        when = Clock::Now();
    // Covers one calendar month: for a row dated 15 March, all of the employee's rows of that
    // March count, and JBDays of 3 against TXDays of 1 give 2. HSTxDays is overwritten with that
    // month's figure, not added to.
    const double balance = b.sum(QStringLiteral("Select Sum(JBDays - TXDays) From RS_KQB Where ObjID = ? And Year(TXDate) = ? "
                                                "And Month(TXDate) = ?"),
                                 {b.id(), when.date().year(), when.date().month()});
    b.exec(QStringLiteral("Update RS_Employee Set HSTxDays = ? Where ID = ?"), {balance, b.id()});
}

// ---- contracts ---------------------------------------------------------------------------

// The base the remainders are taken from: the approved amount once it is at least 0.1,
// else the contract amount.
QString remainderBase(Branch &b, int id)
{
    // Returns a column name, not an amount, so the update subtracts from the value stored in the
    // row. An AuthMoney of 0.05 gives TotalPrice, 0.1 gives AuthMoney. The result is joined into
    // SQL and must stay one of these fixed names.
    RecordsetPtr rs = b.open(QStringLiteral("Select TotalPrice, AuthMoney From HTB Where ID = ?"), {id});
    const double auth = rs && !rs->Eof() ? Vb::Val(Vb::CStr(rs->Value(1))) : 0;
    return auth < 0.1 ? QStringLiteral("TotalPrice") : QStringLiteral("AuthMoney");
}

// With TotalPrice 1000, AuthMoney 800 and 300 settled, SumWJSMoney becomes 500.
void settledStatement(Branch &b, int id, double settled, const QString &status)
{
    const QString base = remainderBase(b, id);
    b.exec(QStringLiteral("Update HTB Set SumJSMoney = ?, SumWJSMoney = ") + base + QStringLiteral(" - ?, GCJSQK = ? Where ID = ?"),
           {settled, settled, status, id});
}

// Works like settledStatement on the received columns. Both write GCJSQK, so when they run in
// succession the later status stays.
void receivedStatement(Branch &b, int id, double received, const QString &status)
{
    const QString base = remainderBase(b, id);
    b.exec(QStringLiteral("Update HTB Set SumYSFMoney = ?, SumWSFMoney = ") + base + QStringLiteral(" - ?, GCJSQK = ? Where ID = ?"),
           {received, received, status, id});
}

// table, expr and more become SQL text, so pass fixed strings only; values go in moreArgs, in the
// order of the placeholders in more, after the one for id.
double sumOf(Branch &b, const char *table, const char *expr, int id, const QString &more = QString(),
             const QVariantList &moreArgs = {})
{
    return b.sum(QStringLiteral("Select Sum(") + QString::fromLatin1(expr) + QStringLiteral(") From ") + QString::fromLatin1(table)
                     + QStringLiteral(" Where ObjID = ?") + more,
                 QVariantList{id} + moreArgs);
}

// One branch per key, each writing its own columns of the contract or its plan and payment rows.
// Other than in the HTB branch, the contract is the saved row's ObjID.
void contract(Branch &b, const QString &key, const QString &table, const RelSave &s)
{
    const int id = b.id();
    if (key == QLatin1String("HTB")) {
        // The contract's own save: its record ID is the contract.
        if (s.ID <= 0)
            return;
        // Both remainders are taken again here because saving the contract can change the amounts
        // they are based on.
        const double settled = sumOf(b, "HT_YJS", "JSMoney", s.ID);
        const double received = sumOf(b, "HT_SFB", "SSMoney", s.ID);
        settledStatement(b, s.ID, settled, QString());
        receivedStatement(b, s.ID, received, QString());
    } else if (key == QLatin1String("HT_YJS")) {
        // With no settlement left the status is empty, the sum 0 and the remainder the whole base.
        RecordsetPtr rs = b.edge(table, QStringLiteral("JSDate"));
        const QString status = text(rs, "GCJSQK");
        settledStatement(b, id, sumOf(b, "HT_YJS", "JSMoney", id), status);
    } else if (key == QLatin1String("HT_SFJH")) {
        // Plan and payment rows are matched by SFKName, which only the saved fields carry; without
        // them the branch ends without an error.
        if (!s.Fields)
            return;
        b.exec(QStringLiteral("Update HT_SFB Set YSMoney = ? Where SFKName = ? And ObjID = ?"),
               {Vb::Val(b.field("YSMoney")), b.field("SFKName"), id});
    } else if (key == QLatin1String("HT_SFB")) {
        RecordsetPtr last = b.edge(table, QStringLiteral("SSDate"));
        const QString status = text(last, "GCJSState");
        if (last)
            b.exec(QStringLiteral("Update HTB Set GCJSState = ? Where ID = ?"), {status, id});
        // The names are collected first, so the updates below do not touch HT_SFJH while it is
        // still being read.
        RecordsetPtr plan = b.open(QStringLiteral("Select SFKName From HT_SFJH Where ObjID = ? Order By ID"), {id});
        QStringList names;
        for (; plan && !plan->Eof(); plan->MoveNext())
            names << Vb::CStr(plan->Value(0));
        for (const QString &name : names) {
            // A plan row with YSMoney 500 and payments of 200 and 100 under its name gets
            // YiShouMoney 300 and WSFMoney 200.
            const double paid = sumOf(b, "HT_SFB", "SSMoney", id, QStringLiteral(" And SFKName = ?"), {name});
            b.exec(QStringLiteral("Update HT_SFJH Set YiShouMoney = ?, WSFMoney = YSMoney - ? Where SFKName = ? And ObjID = ?"),
                   {paid, paid, name, id});
        }
        const double invoiced = sumOf(b, "HT_SFB", "KPMoney", id);
        const double paid = sumOf(b, "HT_SFB", "SSMoney", id);
        b.exec(QStringLiteral("Update HTB Set SumKPMoney = ? Where ID = ?"), {invoiced, id});
        // Payments are the money received on the contract: they go to the received sum and
        // its remainder, and leave the settled sum to the settlements.
        receivedStatement(b, id, paid, status);
    } else if (key == QLatin1String("HT_CLGY")) {
        RecordsetPtr rs = b.edge(table, QStringLiteral("CLDate"));
        if (!rs)
            return;
        b.exec(QStringLiteral("Update HTB Set CLGY = ? Where ID = ?"), {text(rs, "CLGY"), id});
        b.exec(QStringLiteral("Update HTB Set SumCLCB = ? Where ID = ?"), {sumOf(b, "HT_CLGY", "SumP", id), id});
    } else if (key == QLatin1String("HT_JDGL") || key == QLatin1String("HT_FJ_GZZB")) {
        // Both report tables follow the same rule; table decides which one is read.
        RecordsetPtr rs = b.edge(table, QStringLiteral("EDate"));
        if (!rs)
            return;
        const QString state = text(rs, "GCState");
        // The memo is the latest report's: it says where the work stands now.
        b.exec(QStringLiteral("Update HTB Set PerExec = ?, GCState = ?, JDMemo = ? Where ID = ?"),
               {Vb::Val(text(rs, "PerExec")), state, text(rs, "JDMemo"), id});
        // WGDate is written only while the latest report says 竣工; a later report with another
        // state leaves the date in place.
        if (state == QStringLiteral("竣工"))
            b.exec(QStringLiteral("Update HTB Set WGDate = ? Where ID = ?"), {value(rs, "EDate"), id});
        // Progress comes from the report with the latest EDate, but the start date from the one
        // with the earliest SDate.
        if (RecordsetPtr first = b.edge(table, QStringLiteral("SDate"), false))
            b.exec(QStringLiteral("Update HTB Set KGDate = ? Where ID = ?"), {value(first, "SDate"), id});
    } else if (key == QLatin1String("HT_XMJS")) {
        // Seven passed rows give 完工, six give an empty state. It is counted afresh each time, so
        // losing a pass takes the state back.
        const double passed = b.sum(QStringLiteral("Select Count(*) From HT_XMJS Where AuthResult = '通过' And ObjID = ?"), {id});
        b.exec(QStringLiteral("Update HTB Set WGState = ? Where ID = ?"), {passed >= 7 ? QStringLiteral("完工") : QString(), id});
    } else if (key == QLatin1String("OA_AUTH")) {
        if (RecordsetPtr rs = b.edge(QStringLiteral("OA_Auth"), QStringLiteral("AuthDate")))
            b.exec(QStringLiteral("Update HTB Set AuthResult = ?, FlowState = ?, FlowCurStep = ? Where ID = ?"),
                   {text(rs, "AuthResult"), text(rs, "FlowState"), text(rs, "FlowCurStep"), id});
    } else if (key == QLatin1String("HT_SCS")) {
        if (RecordsetPtr rs = b.edge(table, QStringLiteral("ID"), false)) {
            // Empty names keep their place, so a reader can go by position: with only the first
            // and third filled, the list is A||C||||.
            QStringList names;
            for (int i = 1; i <= 7; ++i)
                names << Vb::CStr(rs->Value(QStringLiteral("EmpMan%1").arg(i)));
            b.exec(QStringLiteral("Update HTB Set AuthManList = ? Where ID = ?"), {names.join(QLatin1Char('|')), id});
        }
    } else if (key == QLatin1String("HT_CBG")) {
        if (RecordsetPtr rs = b.edge(table, QStringLiteral("BGDate")))
            b.exec(QStringLiteral("Update HTB Set BGDate = ? Where ID = ?"), {value(rs, "BGDate"), id});
    } else if (key == QLatin1String("HT_GD")) {
        if (RecordsetPtr rs = b.edge(table, QStringLiteral("GDDate")))
            b.exec(QStringLiteral("Update HTB Set GDCode = ?, GDDate = ? Where ID = ?"), {text(rs, "GDCode"), value(rs, "GDDate"), id});
    }
}

bool isContractKey(const QString &k)
{
    // Must match the branches of contract(): a key missing here returns before its branch is
    // reached, and a key without a branch changes nothing.
    static const QStringList keys{"HTB",    "HT_YJS", "HT_SFJH", "HT_SFB", "HT_CLGY", "HT_JDGL", "HT_FJ_GZZB",
                                  "HT_XMJS", "OA_AUTH", "HT_SCS",  "HT_CBG", "HT_GD"};
    return keys.contains(k);
}
}  // namespace

bool UpdateRelTablesOnSave(const RelSave &save, DbAdo &db, QString *error)
{
    const QString key = save.Table.toUpper();
    const bool member = key == QLatin1String("MEM_PAY") || key == QLatin1String("JXC_IOCK") || key == QLatin1String("HOTEL_SFB");
    const bool known = member || isContractKey(key) || key == QLatin1String("HT_FJ_YZSP") || key == QLatin1String("EQUIP_DBAUTH")
                       || key == QLatin1String("EQUIP_WX") || key == QLatin1String("EQUIP_IO") || key == QLatin1String("EQUIP_DBGL")
                       || key == QLatin1String("RS_DDGL") || key == QLatin1String("RS_KQB");
    // Returns before a transaction is opened, so saving an unrelated table costs no database work.
    if (!known)
        return true;
    DbTransaction tr(db);
    // Reads LastError when called, so call it straight after the failure, before another statement
    // can replace the text.
    auto fail = [&]() {
        if (error)
            *error = db.LastError();
        return false;
    };
    if (!tr.IsActive())
        return fail();
    Branch b(db, save);
    if (member) {
        // Only MEM_PAY has a default owner; for the other two an empty OwnerTable is passed on as
        // it is.
        QString owner = save.OwnerTable;
        if (owner.isEmpty() && key == QLatin1String("MEM_PAY"))
            owner = QStringLiteral("Member");
        if (!UpdateMemberTotals(save.Table, save.ObjID, db, owner))
            return fail();
    } else if (key == QLatin1String("HT_FJ_YZSP")) {
        // EQUIP_DBAUTH has to be tested before the EQUIP_ prefix: equipment() would treat it as a
        // transfer and rewrite the item's department, keeper and address.
        sealRegister(b);
    } else if (key == QLatin1String("EQUIP_DBAUTH")) {
        equipApproval(b, save.Table);
    } else if (key.startsWith(QLatin1String("EQUIP_"))) {
        equipment(b, key);
    } else if (key == QLatin1String("RS_DDGL")) {
        staffTransfer(b, save.Table);
    } else if (key == QLatin1String("RS_KQB")) {
        attendance(b, save);
    } else {
        // Only contract keys get this far, because the known test has turned away the rest.
        contract(b, key, save.Table, save);
    }
    // The flag is tested first, so a failed branch never reaches Commit.
    if (!b.ok() || !tr.Commit())
        return fail();
    return true;
}

bool UpdateRelTablesOnSaveItems(DbAdo &db, ControlItems &items, const QString &table, int objId, int recordId,
                                FlexGrid *, QString *error)
{
    RelFields fields;
    for (int i = 0; i < items.Count(); ++i) {
        // Keys are lower-cased to suit Branch::field; if two controls share a field name, the
        // later one wins.
        if (ControlItem *it = items.Item(i))
            fields.insert(it->FieldName.toLower(), it->Text());
    }
    RelSave s;
    // Points at the local map, which lives until the call below returns. OwnerTable stays empty,
    // so the entry's default applies.
    s.Fields = &fields;
    s.Table = table;
    s.ObjID = objId;
    s.ID = recordId;
    return UpdateRelTablesOnSave(s, db, error);
}
