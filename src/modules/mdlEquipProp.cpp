/*
 * Checks equipment documents before saving and carries their effects into the equipment register,
 * the monthly figures, the plans and the running records. The document's gridType selects the
 * rules at each step. Through the hooks in gFormServices a save first passes EquipCheckSave, then
 * EquipAfterSave calls CalcProp, and EquipAfterCommit opens a parts requisition if one was made.
 * CalcProp opens no transaction, so undoing a partial update rests with the caller. The
 * requisition waits between the hooks in one shared static slot.
 */
#include "mdlEquipProp.h"

#include "Clock.h"
#include "DbAdo.h"
#include "FormHosts.h"
#include "MsgService.h"
#include "Recordset.h"
#include "VbRuntime.h"
#include "WindowOpeners.h"
#include "clsMtl.h"
#include "clsOrder.h"
#include "mdlEquipPlan.h"
#include "mdlFile.h"
#include "mdlFollowUp.h"
#include "mdlOrderLog.h"

#include <utility>

namespace
{
const QString kIntact = QStringLiteral("完好");
const QString kUnderRepair = QStringLiteral("正在维修或检验");
const QString kHome = QStringLiteral("基地");
const QString kLent = QStringLiteral("借出");

// Blank and unreadable text both give an invalid date, which the code below takes as "no date
// given" and not as an error.
QDateTime DateOf(const QString &text)
{
    bool ok = false;
    const QDateTime d = text.trimmed().isEmpty() ? QDateTime() : Vb::CDate(text, &ok);
    return ok ? d : QDateTime();
}

// Text without a leading number becomes 0, which the callers read as no id or an unticked box; a
// fraction is cut off.
int Num(const QString &text) { return int(Vb::Val(text)); }

// Runs a chain of writes that stops at the first failure: after it, the writing methods do
// nothing, so CalcProp can list its steps without testing each one. Calls made beside the Writer
// have to test Ok() themselves and report through Fail. It keeps references, so the database and
// the base days must outlive it.
class Writer
{
public:
    Writer(DbAdo &db, const EquipBaseDays &base) : m_db(db), m_base(base) {}
    bool Ok() const { return m_ok; }
    QString Error() const { return m_error; }

    void Exec(const QString &sql, const QVariantList &p)
    {
        if (m_ok && !m_db.ExecuteSqlParams(sql, p))
            Fail(m_db.LastError());
    }
    void Stat(const char *key, int equipId, const QDate &month)
    {
        // A missing month is skipped without counting as a failure.
        if (!m_ok || !month.isValid())
            return;
        bool ok = false;
        CalcEquipTJByID(m_db, QString::fromLatin1(key), equipId, month.year(), month.month(), 0, m_base, &ok);
        if (!ok)
            Fail(QStringLiteral("设备统计没有写入"));
    }
    // Every month from the month of s to the month of e (s's month alone without e).
    void Stats(const char *key, int equipId, const QDateTime &s, const QDateTime &e)
    {
        if (!s.isValid())
            return;
        // Both ends are moved to the first of their month, so the day does not matter: 20 January
        // to 3 March covers January, February and March. Compared by their real days, 20 March
        // would lie after 3 March and March would be lost.
        QDate m(s.date().year(), s.date().month(), 1);
        // An end before the start is treated like no end, which leaves the start month alone.
        const QDate last = e.isValid() && e >= s ? QDate(e.date().year(), e.date().month(), 1) : m;
        for (; m_ok && m <= last; m = m.addMonths(1))
            Stat(key, equipId, m);
    }
    void Plan(const char *table, const QDateTime &done, int planId)
    {
        // A document without a plan (id 0) or without a completion date is normal and moves
        // nothing.
        if (m_ok && planId > 0 && done.isValid() &&
            !UpdatJHAllByID(m_db, QString::fromLatin1(table), done, planId, Clock::Now().date()))
            Fail(m_db.LastError());
    }
    void State(const QString &state, int equipId)
    {
        if (m_ok && !UpdateEquipMentState(m_db, state, equipId))
            Fail(m_db.LastError());
    }
    void Fail(const QString &e)
    {
        // Keeps the first message, the one that names the cause.
        if (m_ok)
            m_error = e;
        m_ok = false;
    }
    DbAdo &Db() { return m_db; }

private:
    DbAdo &m_db;
    const EquipBaseDays &m_base;
    bool m_ok = true;
    QString m_error;
};
// The parts requisition the last repair saved made, opened once the save is committed.
FollowUpResult &PendingRequisition()
{
    // One slot serves the whole process. The check and after-save hooks empty it, so a requisition
    // from a save that was never committed is not opened by a later one.
    static FollowUpResult r;
    return r;
}
}  // namespace

bool UpdateEquipMentState(DbAdo &db, const QString &state, int equipId)
{
    // These two states take equipment out of use; any other text, an empty one included, returns
    // it to intact. Both updates also test the current state, so scrapped or otherwise marked
    // equipment keeps its state, and matching no row is still success.
    if (state == QStringLiteral("在修") || state == QStringLiteral("在检"))
        return db.ExecuteSqlParams(QStringLiteral("Update EquipMent Set UseState=? Where ID=? And UseState=?"),
                                   {kUnderRepair, equipId, kIntact});
    return db.ExecuteSqlParams(QStringLiteral("Update EquipMent Set UseState=? Where ID=? And UseState=?"),
                               {kIntact, equipId, kUnderRepair});
}

bool UpdateEquipMentJYDate(DbAdo &db, int equipId, int planId)
{
    RecordsetPtr plan = db.OpenRecordsetParams(
        QStringLiteral("Select DateL, DateN, Period, PeriodUnit From Equip_JYJH Where ID=?"), {planId});
    if (!plan)
        return false;
    // A plan that no longer exists is no error; false is kept for failed statements.
    if (plan->Eof())
        return true;
    // A plan without its dates leaves the register's dates as they are.
    const QVariant last = plan->Value(0), next = plan->Value(1);
    if (last.isNull() || next.isNull())
        return true;
    // The number and its unit are joined into one text, so 6 and "月" become "6月".
    const QString period = Vb::CStr(plan->Value(2)) + Vb::CStr(plan->Value(3));
    return db.ExecuteSqlParams(QStringLiteral("Update EquipMent Set JYDateL=?, JYDateN=?, JYPeriod=? Where ID=?"),
                               {last, next, period, equipId});
}

// Finds the newest lending dated no later than the given time. No lending and a failed query both
// return an invalid date, for which the return document uses its own date instead.
QDateTime GetEquipLastOut(DbAdo &db, int equipId, const QDateTime &at)
{
    RecordsetPtr rs = db.OpenRecordsetParams(QStringLiteral("Select BillDate From v_Equip_IOD Where ObjID=? And "
                                                            "ZCIOType=? And BillDate<=? Order By BillDate Desc"),
                                             {equipId, kLent, at});
    return rs && !rs->Eof() ? rs->Value(0).toDateTime() : QDateTime();
}

QString EquipRowRefusal(const EquipDocument &doc, const QHash<QString, QString> &equipment)
{
    // The keys must be lower case, and a missing one reads as empty. The first rule that matches
    // supplies the message, so the order of the tests matters.
    const QString use = equipment.value(QStringLiteral("usestate"));
    const QString address = equipment.value(QStringLiteral("address"));
    // Equipment without an address counts as being at home.
    const bool away = !address.isEmpty() && address != kHome;
    switch (doc.gridType) {
    case 4051:
        if (use == QStringLiteral("已报废"))
            return QStringLiteral("该设备处于[") + use + QStringLiteral("]状态，不能做设备需求引用计划！");
        break;
    case 6027: {
        const QString io = doc.Field(QStringLiteral("ZCIOType"));
        // Place is tested before state, so equipment that is both away and under repair is refused
        // for being away.
        if (io == kLent && away)
            return QStringLiteral("该设备已经出库在项目[") + address + QStringLiteral("]使用，不能重复出库！");
        if (io == QStringLiteral("还入") && address == kHome)
            return QStringLiteral("该设备已经入库到基地，不能重复入库！");
        if (use != kIntact)
            return QStringLiteral("该设备处于[") + use +
                   QStringLiteral("]状态，不能进行出入库操作，只有在完好状态下才能进行出入库操作！");
        break;
    }
    case 6073: {
        const QString project = doc.Field(QStringLiteral("ProjName"));
        // Equipment can come back only from the project the document names. The home test after it
        // is therefore reached with address and project equal, when the document itself names the
        // base.
        if (address != project)
            return QStringLiteral("所入库设备是在工程[") + address + QStringLiteral("]使用，不能入库[") + project +
                   QStringLiteral("] 工程！");
        if (address == kHome)
            return QStringLiteral("该设备已经入库到基地，不能重复入库！");
        break;
    }
    case 6053:
        if (away)
            return QStringLiteral("该设备已经出库在项目[") + address + QStringLiteral("]使用，不能进行调拨！");
        if (use != kIntact)
            return QStringLiteral("该设备处于[") + use + QStringLiteral("]状态，不能进行调拨，只有在完好状态下才能调拨！");
        // With a DBType other than 0, a document that already holds a row takes no further one.
        if (Num(doc.Field(QStringLiteral("DBType"))) != 0 && !doc.rows.isEmpty())
            return QStringLiteral("部门之间调拨一次只能调拨一台设备！");
        break;
    default:
        break;
    }
    return QString();
}

QString EquipSaveQuestion(const EquipDocument &doc)
{
    // An empty result means that the save needs no confirmation.
    if (doc.gridType == 6073)
        return QStringLiteral("是否确认还入所有设备，请再仔细检查一遍，单击确定还入？");
    if (doc.gridType != 6027)
        return QString();
    const QString type = doc.Field(QStringLiteral("ZCIOType"));
    if (type == QStringLiteral("还入"))
        return QStringLiteral("是否确认入库设备，请再仔细检查一遍，单击确定入库？");
    if (type == kLent)
        return QStringLiteral("是否已经认真检查过出库的设备，单击确定则开始出库，取消后可以继续检查再出库！");
    return QString();
}

QString EquipDocRefusal(const EquipDocument &doc)
{
    // These four documents act on the equipment in their rows, so one without rows would save with
    // no effect on the register.
    if ((doc.gridType == 6026 || doc.gridType == 6027 || doc.gridType == 6053 || doc.gridType == 6073) &&
        doc.rows.isEmpty())
        return QStringLiteral("必须要选择相应的设备！");
    // A lend-out without its direction would count as neither out nor back.
    if (doc.gridType == 6027) {
        const QString type = doc.Field(QStringLiteral("ZCIOType")).trimmed();
        if (type != kLent && type != QStringLiteral("还入"))
            return QStringLiteral("出入类型必须是[借出]或[还入]！");
    }
    return QString();
}

bool CheckEquipIO(DbAdo &db, const EquipDocument &doc, QString *error)
{
    // Lets each refusal be a single return statement, and the error pointer may be null.
    auto refuse = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    if (const QString why = EquipDocRefusal(doc); !why.isEmpty())
        return refuse(why);
    // The checks against the database concern lending out; other documents are done here.
    if (doc.gridType != 6027 || doc.Field(QStringLiteral("ZCIOType")).trimmed() != kLent)
        return true;
    QDateTime date = DateOf(doc.Field(QStringLiteral("BillDate")));
    // A missing date is taken as now, so that all movements up to this moment are considered.
    if (!date.isValid())
        date = QDateTime::currentDateTime();
    for (const auto &row : doc.rows) {
        const int obj = Num(row.value(QStringLiteral("objid")));
        if (!obj)
            continue;
        RecordsetPtr eq = db.OpenRecordsetParams(QStringLiteral("Select Code, Name, UseState, Address From EquipMent Where ID=?"),
                                                 {obj});
        if (!eq)
            return refuse(QStringLiteral("不能读取设备"));
        // Equipment missing from the register is named by the row's code, and its empty state and
        // address pass the two tests below; its movements are still checked.
        const QString name = eq->Eof() ? row.value(QStringLiteral("code")) : eq->Value(1).toString();
        const QString use = eq->Eof() ? QString() : eq->Value(2).toString();
        const QString address = eq->Eof() ? QString() : eq->Value(3).toString();
        if (!use.isEmpty() && use != kIntact)
            return refuse(QStringLiteral("设备[%1]的状态是[%2]，不能借出！").arg(name, use));
        // Equipment that is out, at this project or another, comes back before it goes out
        // again: the register's place, and the newest movement other than this document's.
        if (!address.isEmpty() && address != kHome && address != doc.Field(QStringLiteral("ProjName")))
            return refuse(QStringLiteral("设备[") + name + QStringLiteral("]已经出库到项目[") + address + QStringLiteral("]！"));
        // Leaving out this document's own movements allows a saved lending to be saved again. With
        // equipment lent on 1 May and returned on 5 May, a lending dated 10 May passes, while one
        // dated 3 May is refused because the newest movement by then is the first lending.
        RecordsetPtr last = db.OpenRecordsetParams(
            QStringLiteral("Select ZCIOType, ProjName From v_Equip_IOD Where ObjID=? And BillDate<=? And PID<>? Order By "
                           "BillDate Desc, ID Desc"),
            {obj, date, doc.recordId});
        if (!last)
            return refuse(QStringLiteral("不能读取设备的出入库记录"));
        if (!last->Eof() && last->Value(0).toString() == kLent)
            return refuse(QStringLiteral("设备[%1]已借出到项目[%2]，不能再借出！").arg(name, last->Value(1).toString()));
    }
    return true;
}

bool CalcProp(DbAdo &db, const EquipDocument &doc, QString *error, const EquipBaseDays &base)
{
    Writer w(db, base);
    // Rows whose objid is empty or not a number give 0 and are passed over in the cases below.
    const auto rowObj = [](const QHash<QString, QString> &r) { return Num(r.value(QStringLiteral("objid"))); };
    switch (doc.gridType) {
    case 6003: {  // repair record of one equipment
        const QString state = doc.Field(QStringLiteral("WXState"));
        const QDateTime end = DateOf(doc.Field(QStringLiteral("WXEndDate")));
        w.Stats("WHDays", doc.equipId, DateOf(doc.Field(QStringLiteral("WXDate"))), end);
        // The plan moves on from the date the repair ended, so a repair still under way leaves it
        // alone.
        w.Plan("Equip_WXJH", end, doc.relId);
        w.State(state, doc.equipId);
        // The repair state is copied to the register whatever it is, even where the step above
        // left UseState unchanged.
        w.Exec(QStringLiteral("Update EquipMent Set WXState=? Where ID=?"), {state, doc.equipId});
        // The document number and level come from this repair itself, and the mark goes on the day
        // it ended. This call does not go through the Writer, hence the test of Ok().
        if (w.Ok() && !UpdateEquipMentBY(db, false, doc.equipId, doc.Field(QStringLiteral("BillCode")),
                                         doc.Field(QStringLiteral("BYType")), end.date()))
            w.Fail(db.LastError());
        // Parts the company's own staff fitted (WXCorpType 0) leave the parts warehouse on a
        // requisition, made again on every save; a repair without new parts lines makes none.
        if (w.Ok() && Num(doc.Field(QStringLiteral("WXCorpType"))) == 0) {
            QList<clsMtlPtr> parts;
            // One new parts line (EditFlag 0) is enough to make a requisition due, and it is then
            // built from all parts lines, not just the new ones.
            bool due = false;
            // Lines of other kinds fail the cast and are left out.
            for (const FlexRowObjectPtr &line : doc.lines)
                if (clsMtlPtr m = std::dynamic_pointer_cast<clsMtl>(line)) {
                    parts << m;
                    due = due || m->EditFlag == 0;
                }
            if (due) {
                clsOrder repair;
                repair.SetOrderType(6003);
                repair.Code = doc.Field(QStringLiteral("BillCode"));
                repair.OutCK = repair.InCK = QStringLiteral("配件仓库");
                repair.OrderCaption = QStringLiteral("维修单");
                repair.BillDate = Clock::Now().toString(QStringLiteral("yyyy-MM-dd"));
                // Success without Built means that nothing was made, and then nothing is left for
                // the commit hook to open. The builder gets this connection, so its writes go the
                // same way as the others here.
                FollowUpResult made;
                if (!BuildLLDFromOrder(repair, parts, 51, repair.BillDate, made, &db))
                    w.Fail(made.Error.isEmpty() ? QStringLiteral("领料单没有生成") : made.Error);
                else if (made.Built)
                    PendingRequisition() = made;
            }
        }
        break;
    }
    case 6022: {  // inspection record
        const QString state = doc.Field(QStringLiteral("JYState"));
        const QDateTime date = DateOf(doc.Field(QStringLiteral("JYDate")));
        // One inspection document can cover several pieces of equipment, each with its own plan in
        // the row's relid.
        for (const auto &r : doc.rows) {
            const int obj = rowObj(r);
            if (!obj)
                continue;
            w.Plan("Equip_JYJH", date, Num(r.value(QStringLiteral("relid"))));
            w.State(state, obj);
            w.Exec(QStringLiteral("Update EquipMent Set JYZSCode=?, JYState=?, JYResult=? Where ID=?"),
                   {r.value(QStringLiteral("zscode")), state, r.value(QStringLiteral("jyresult")), obj});
            // The register shows the plan's dates after the plan moved on.
            if (const int plan = Num(r.value(QStringLiteral("relid"))); w.Ok() && plan > 0 &&
                                                                         !UpdateEquipMentJYDate(db, obj, plan))
                w.Fail(db.LastError());
        }
        break;
    }
    case 6021:  // a maintenance or inspection plan row: its state follows its dates
    case 6025:
        // For these two types the document is the plan itself, so its record id is the plan id.
        if (!UndateJHState(db, doc.gridType == 6021 ? QStringLiteral("Equip_WXJH") : QStringLiteral("Equip_JYJH"),
                           doc.recordId, Clock::Now().date()))
            w.Fail(db.LastError());
        break;
    case 6026: {  // use record
        // A use record counts in each month from its begin to its end for every piece of equipment
        // it lists.
        const QDateTime s = DateOf(doc.Field(QStringLiteral("SYBeginDate")));
        const QDateTime e = DateOf(doc.Field(QStringLiteral("SYEndDate")));
        for (const auto &r : doc.rows)
            if (const int obj = rowObj(r))
                w.Stats("SYDays", obj, s, e);
        break;
    }
    case 6027: {  // lend-out; taken back ("还入") the equipment is home again
        const QDateTime d = DateOf(doc.Field(QStringLiteral("BillDate")));
        // On a return the project typed in the document is ignored and the base becomes the place.
        const QString project = doc.Field(QStringLiteral("ZCIOType")).trimmed() == QStringLiteral("还入")
                                    ? kHome
                                    : doc.Field(QStringLiteral("ProjName"));
        for (const auto &r : doc.rows) {
            const int obj = rowObj(r);
            if (!obj)
                continue;
            w.Stats("CKDays", obj, d, d);
            w.Exec(QStringLiteral("Update EquipMent Set ProjName=?, Address=? Where ID=?"), {project, project, obj});
            // The document's relId just tells whether plans are involved; the plan to move is
            // named by each row.
            if (doc.relId > 0)
                w.Plan("Equip_WXJH", d, Num(r.value(QStringLiteral("relid"))));
        }
        break;
    }
    case 6073: {  // return: every month since the equipment went out
        const QDateTime d = DateOf(doc.Field(QStringLiteral("BillDate")));
        for (const auto &r : doc.rows) {
            const int obj = rowObj(r);
            if (!obj)
                continue;
            // Equipment lent on 20 January and returned on 3 March has January, February and March
            // recomputed, since its return changes the figures of the months between as well.
            // Without a known lending, the month of the return is the one recomputed.
            const QDateTime out = GetEquipLastOut(db, obj, d);
            const QDateTime from = out.isValid() ? out : d;
            w.Stats("CKDays", obj, from, d);
            w.Stats("WHDays", obj, from, d);
            // The return sets the state directly, whatever the register held before; a row without
            // a state brings the equipment back as intact.
            QString state = r.value(QStringLiteral("iostate")).trimmed();
            if (state.isEmpty())
                state = kIntact;
            w.Exec(QStringLiteral("Update EquipMent Set ProjName=?, Address=?, UseState=? Where ID=?"),
                   {kHome, kHome, state, obj});
        }
        break;
    }
    case 6053:
    case 6082: {  // transfer between departments
        const QString dept = doc.Field(QStringLiteral("NewDepartMent")).trimmed();
        const QString keeper = doc.Field(QStringLiteral("NewBGMan")).trimmed();
        const QString dbState = doc.Field(QStringLiteral("DBState"));
        const int group = Num(doc.Field(QStringLiteral("GroupID")));
        for (const auto &r : doc.rows) {
            const int obj = rowObj(r);
            if (!obj)
                continue;
            // Keeper, department and group change hands only once the transfer is completed; until
            // then the register shows just the transfer's progress.
            if (dbState == QStringLiteral("已完成")) {
                // A field left empty keeps what the register holds.
                if (!keeper.isEmpty())
                    w.Exec(QStringLiteral("Update EquipMent Set BGMan=? Where ID=?"), {keeper, obj});
                if (!dept.isEmpty())
                    w.Exec(QStringLiteral("Update EquipMent Set UseDepartment=? Where ID=?"), {dept, obj});
                if (group > 0)
                    w.Exec(QStringLiteral("Update EquipMent Set GroupID=? Where ID=?"), {group, obj});
            }
            // Written for each state, completed or not, so the register follows the document.
            w.Exec(QStringLiteral("Update EquipMent Set DBState=? Where ID=?"), {dbState, obj});
        }
        break;
    }
    case 6060: {  // running record
        const QDateTime d = DateOf(doc.Field(QStringLiteral("DateL")));
        w.Stats("yzhours", doc.equipId, d, d);
        w.Stats("xclydays", doc.equipId, d, d);
        // With byRepair true the empty number and level are filled from the repair begun on that
        // day. This marks a running record that is entered after its repair was saved.
        if (w.Ok() && !UpdateEquipMentBY(db, true, doc.equipId, QString(), QString(), d.date()))
            w.Fail(db.LastError());
        break;
    }
    case 6074: {  // scrapping: a mark, the row and its history stay
        const bool remove = Num(doc.Field(QStringLiteral("DelFlag"))) != 0;  // a ticked box
        const QString reason = doc.Field(QStringLiteral("DelReason"));
        for (const auto &r : doc.rows) {
            const int obj = rowObj(r);
            if (!obj)
                continue;
            // Intact or blank equipment becomes "待报废"; any other state given in the row is kept.
            QString state = r.value(QStringLiteral("usestate"));
            if (state == kIntact || state.isEmpty())
                state = QStringLiteral("待报废");
            w.Exec(QStringLiteral("Update EquipMent Set DelReason=?, UseState=?, DelFlag=? Where ID=?"),
                   {reason, state, remove ? 1 : 0, obj});
            w.Exec(QStringLiteral("Update Equip_BF Set DelReason=?, UseState=? Where ID=?"), {reason, state, obj});
            // The log entry is written when the equipment is taken off the register, through the
            // same connection, and a failure to log fails the whole update.
            if (remove && w.Ok() &&
                !AddLogInfoEx(r.value(QStringLiteral("code")), QStringLiteral("报废设备"), QStringLiteral("报废"), 1, &db))
                w.Fail(QStringLiteral("操作日志没有写入"));
        }
        break;
    }
    default:
        break;
    }
    // The detailed reason goes to the log, while the caller gets a general text for the user.
    if (!w.Ok()) {
        WriteErrLog(QStringLiteral("dlgInputEx"), QStringLiteral("CalcProp"), QString(), w.Error());
        if (error)
            *error = QStringLiteral("设备资料没有更新");
    }
    return w.Ok();
}

bool CalcProp(DbAdo &db, const EquipDocument &doc, QString *error)
{
    // Reads the base days from the parameters; the other overload lets a caller supply them.
    return CalcProp(db, doc, error, EquipBaseDaysFromParms());
}

void RegisterEquipDocumentRules()
{
    gFormServices().EquipCheckSave = [](DbAdo &db, const EquipDocument &doc, QString *error) {
        PendingRequisition() = FollowUpResult();
        // CheckEquipIO repeats this test, but it has to run here first so that nobody is asked to
        // confirm a document that would be refused anyway.
        if (const QString why = EquipDocRefusal(doc); !why.isEmpty()) {
            if (error)
                *error = why;
            return false;
        }
        // Cancel keeps the document open as it is, without a further message. Scrapped
        // equipment taken off the register is asked about before anything is written.
        QString question = EquipSaveQuestion(doc);
        // EquipSaveQuestion has no question for scrapping, so nothing is replaced here.
        if (doc.gridType == 6074 && Num(doc.Field(QStringLiteral("DelFlag"))) != 0 && !doc.rows.isEmpty())
            question = QStringLiteral("以下报废设备将从主设备表中删除，删除后可以在报废查询中查询这些报废的设备,"
                                      "是否从主设备表中移除这些设备？");
        if (!question.isEmpty() && MsgBox(question, MsgService::OKCancel, MsgService::Question) != MsgService::OK) {
            // False with an empty error is how the caller can tell a cancel from a refusal.
            if (error)
                error->clear();
            return false;
        }
        // The checks against the database come after the confirmation, so a lending the user
        // confirmed can still be refused.
        return CheckEquipIO(db, doc, error);
    };
    gFormServices().EquipAfterSave = [](DbAdo &db, const EquipDocument &doc, QString *error) {
        PendingRequisition() = FollowUpResult();
        // A failed update is passed on with its text, so the caller can stop the save.
        return CalcProp(db, doc, error);
    };
    gFormServices().EquipAfterCommit = [] {
        // The slot is emptied before any message or window opens, so a save made from that window
        // starts clean and the requisition cannot be opened twice.
        const FollowUpResult made = std::exchange(PendingRequisition(), FollowUpResult());
        if (!made.Built)
            return;
        // The message is shown even when no window is to be opened.
        if (!made.Message.isEmpty())
            MsgBox(made.Message, MsgService::OKOnly, MsgService::Exclamation);
        if (!made.OpenWindow)
            return;
        const auto &open = gOpeners().bills.SavedBill;
        // If no opener is installed, the call would throw; a failed result is made instead and
        // shown as a message.
        const OpenResult opened = open ? open(made.Bill.Header, made.OrderListID, made.Modal)
                                       : OpenResult::Fail(FunctionNotAvailableText());
        if (!opened.Ok())
            MsgBox(opened.error, MsgService::OKOnly, MsgService::Exclamation);
    };
    gFormServices().EquipRowRefusal = [](const EquipDocument &doc, Recordset &equipment) {
        // The names are stored in lower case because EquipRowRefusal looks them up that way. A
        // field the recordset lacks is left out and then reads as empty.
        QHash<QString, QString> fields;
        for (const char *f : {"UseState", "Address"})
            if (equipment.HasField(QLatin1String(f)))
                fields.insert(QString::fromLatin1(f).toLower(), equipment.Value(QLatin1String(f)).toString());
        return EquipRowRefusal(doc, fields);
    };
}
