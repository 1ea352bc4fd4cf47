#include "mdlEquipProp.h"

#include "Clock.h"
#include "DbAdo.h"
#include "FormHosts.h"
#include "MsgService.h"
#include "Recordset.h"
#include "VbRuntime.h"
#include "mdlEquipPlan.h"
#include "mdlFile.h"

namespace
{
const QString kIntact = QStringLiteral("完好");
const QString kUnderRepair = QStringLiteral("正在维修或检验");
const QString kHome = QStringLiteral("基地");
const QString kLent = QStringLiteral("借出");

QDateTime DateOf(const QString &text)
{
    bool ok = false;
    const QDateTime d = text.trimmed().isEmpty() ? QDateTime() : Vb::CDate(text, &ok);
    return ok ? d : QDateTime();
}

int Num(const QString &text) { return int(Vb::Val(text)); }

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
        QDate m(s.date().year(), s.date().month(), 1);
        const QDate last = e.isValid() && e >= s ? QDate(e.date().year(), e.date().month(), 1) : m;
        for (; m_ok && m <= last; m = m.addMonths(1))
            Stat(key, equipId, m);
    }
    void Plan(const char *table, const QDateTime &done, int planId)
    {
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
}  // namespace

bool UpdateEquipMentState(DbAdo &db, const QString &state, int equipId)
{
    if (state == QStringLiteral("在修") || state == QStringLiteral("在检"))
        return db.ExecuteSqlParams(QStringLiteral("Update EquipMent Set UseState=? Where ID=? And UseState=?"),
                                   {kUnderRepair, equipId, kIntact});
    return db.ExecuteSqlParams(QStringLiteral("Update EquipMent Set UseState=? Where ID=? And UseState=?"),
                               {kIntact, equipId, kUnderRepair});
}

QDateTime GetEquipLastOut(DbAdo &db, int equipId, const QDateTime &at)
{
    RecordsetPtr rs = db.OpenRecordsetParams(QStringLiteral("Select BillDate From v_Equip_IOD Where ObjID=? And "
                                                            "ZCIOType=? And BillDate<=? Order By BillDate Desc"),
                                             {equipId, kLent, at});
    return rs && !rs->Eof() ? rs->Value(0).toDateTime() : QDateTime();
}

QString EquipRowRefusal(const EquipDocument &doc, const QHash<QString, QString> &equipment)
{
    const QString use = equipment.value(QStringLiteral("usestate"));
    const QString address = equipment.value(QStringLiteral("address"));
    const bool away = !address.isEmpty() && address != kHome;
    switch (doc.gridType) {
    case 4051:
        if (use == QStringLiteral("已报废"))
            return QStringLiteral("该设备处于[") + use + QStringLiteral("]状态，不能做设备需求引用计划！");
        break;
    case 6027: {
        const QString io = doc.Field(QStringLiteral("ZCIOType"));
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
        if (Num(doc.Field(QStringLiteral("DBType"))) == 1 && !doc.rows.isEmpty())
            return QStringLiteral("部门之间调拨一次只能调拨一台设备！");
        break;
    default:
        break;
    }
    return QString();
}

QString EquipSaveQuestion(const EquipDocument &doc)
{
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

bool CheckEquipIO(DbAdo &db, const EquipDocument &doc, QString *error)
{
    if ((doc.gridType == 6026 || doc.gridType == 6027 || doc.gridType == 6053 || doc.gridType == 6073) &&
        doc.rows.isEmpty()) {
        if (error)
            *error = QStringLiteral("必须要选择相应的设备！");
        return false;
    }
    if (doc.gridType != 6027 || doc.Field(QStringLiteral("ZCIOType")) == QStringLiteral("还入"))
        return true;
    const QString project = doc.Field(QStringLiteral("ProjName"));
    QDateTime date = DateOf(doc.Field(QStringLiteral("BillDate")));
    if (!date.isValid())
        date = QDateTime::currentDateTime();
    for (const auto &row : doc.rows) {
        const int obj = Num(row.value(QStringLiteral("objid")));
        if (!obj)
            continue;
        RecordsetPtr eq = db.OpenRecordsetParams(QStringLiteral("Select Code, Name, UseState From EquipMent Where ID=?"), {obj});
        if (!eq) {
            if (error)
                *error = QStringLiteral("不能读取设备");
            return false;
        }
        const QString name = eq->Eof() ? row.value(QStringLiteral("code")) : eq->Value(0).toString();
        const QString use = eq->Eof() ? QString() : eq->Value(2).toString();
        if (!use.isEmpty() && use != kIntact) {
            if (error)
                *error = QStringLiteral("设备[%1]的状态是[%2]，不能借出！").arg(name, use);
            return false;
        }
        // The newest movement other than this document's own lines.
        RecordsetPtr last = db.OpenRecordsetParams(
            QStringLiteral("Select ZCIOType, ProjName From v_Equip_IOD Where ObjID=? And BillDate<=? And PID<>? Order By "
                           "BillDate Desc, ID Desc"),
            {obj, date, doc.recordId});
        if (last && !last->Eof() && last->Value(0).toString() == kLent && last->Value(1).toString() != project) {
            if (error)
                *error = QStringLiteral("设备[%1]已借出到项目[%2]，不能再借出！").arg(name, last->Value(1).toString());
            return false;
        }
    }
    return true;
}

bool CalcProp(DbAdo &db, const EquipDocument &doc, QString *error, const EquipBaseDays &base)
{
    Writer w(db, base);
    const auto rowObj = [](const QHash<QString, QString> &r) { return Num(r.value(QStringLiteral("objid"))); };
    switch (doc.gridType) {
    case 6003: {  // repair record of one equipment
        const QString state = doc.Field(QStringLiteral("WXState"));
        const QDateTime end = DateOf(doc.Field(QStringLiteral("WXEndDate")));
        w.Stats("WHDays", doc.equipId, DateOf(doc.Field(QStringLiteral("WXDate"))), end);
        w.Plan("Equip_WXJH", end, doc.relId);
        w.State(state, doc.equipId);
        w.Exec(QStringLiteral("Update EquipMent Set WXState=? Where ID=?"), {state, doc.equipId});
        if (w.Ok() && !UpdateEquipMentBY(db, false, doc.equipId, doc.Field(QStringLiteral("BillCode")),
                                         doc.Field(QStringLiteral("BYType")), end.date()))
            w.Fail(db.LastError());
        break;
    }
    case 6022: {  // inspection record
        const QString state = doc.Field(QStringLiteral("JYState"));
        const QDateTime date = DateOf(doc.Field(QStringLiteral("JYDate")));
        for (const auto &r : doc.rows) {
            const int obj = rowObj(r);
            if (!obj)
                continue;
            w.Plan("Equip_JYJH", date, Num(r.value(QStringLiteral("relid"))));
            w.State(state, obj);
            w.Exec(QStringLiteral("Update EquipMent Set JYZSCode=?, JYState=?, JYResult=? Where ID=?"),
                   {r.value(QStringLiteral("zscode")), state, r.value(QStringLiteral("jyresult")), obj});
        }
        break;
    }
    case 6021:  // a maintenance or inspection plan row: its state follows its dates
    case 6025:
        if (!UndateJHState(db, doc.gridType == 6021 ? QStringLiteral("Equip_WXJH") : QStringLiteral("Equip_JYJH"),
                           doc.recordId, Clock::Now().date()))
            w.Fail(db.LastError());
        break;
    case 6026: {  // use record
        const QDateTime s = DateOf(doc.Field(QStringLiteral("SYBeginDate")));
        const QDateTime e = DateOf(doc.Field(QStringLiteral("SYEndDate")));
        for (const auto &r : doc.rows)
            if (const int obj = rowObj(r))
                w.Stats("SYDays", obj, s, e);
        break;
    }
    case 6027: {  // lend-out
        const QDateTime d = DateOf(doc.Field(QStringLiteral("BillDate")));
        const QString project = doc.Field(QStringLiteral("ProjName"));
        for (const auto &r : doc.rows) {
            const int obj = rowObj(r);
            if (!obj)
                continue;
            w.Stats("CKDays", obj, d, d);
            w.Exec(QStringLiteral("Update EquipMent Set ProjName=?, Address=? Where ID=?"), {project, project, obj});
        }
        break;
    }
    case 6073: {  // return: every month since the equipment went out
        const QDateTime d = DateOf(doc.Field(QStringLiteral("BillDate")));
        for (const auto &r : doc.rows) {
            const int obj = rowObj(r);
            if (!obj)
                continue;
            const QDateTime out = GetEquipLastOut(db, obj, d);
            const QDateTime from = out.isValid() ? out : d;
            w.Stats("CKDays", obj, from, d);
            w.Stats("WHDays", obj, from, d);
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
            if (dbState == QStringLiteral("已完成")) {
                // A field left empty keeps what the register holds.
                if (!keeper.isEmpty())
                    w.Exec(QStringLiteral("Update EquipMent Set BGMan=? Where ID=?"), {keeper, obj});
                if (!dept.isEmpty())
                    w.Exec(QStringLiteral("Update EquipMent Set UseDepartment=? Where ID=?"), {dept, obj});
                if (group > 0)
                    w.Exec(QStringLiteral("Update EquipMent Set GroupID=? Where ID=?"), {group, obj});
            }
            w.Exec(QStringLiteral("Update EquipMent Set DBState=? Where ID=?"), {dbState, obj});
        }
        break;
    }
    case 6060: {  // running record
        const QDateTime d = DateOf(doc.Field(QStringLiteral("DateL")));
        w.Stats("yzhours", doc.equipId, d, d);
        w.Stats("xclydays", doc.equipId, d, d);
        if (w.Ok() && !UpdateEquipMentBY(db, true, doc.equipId, QString(), QString(), d.date()))
            w.Fail(db.LastError());
        break;
    }
    case 6074: {  // scrapping: a mark, the row and its history stay
        const bool remove = Num(doc.Field(QStringLiteral("DelFlag"))) == 1;
        const QString reason = doc.Field(QStringLiteral("DelReason"));
        for (const auto &r : doc.rows) {
            const int obj = rowObj(r);
            if (!obj)
                continue;
            QString state = r.value(QStringLiteral("usestate"));
            if (state == kIntact || state.isEmpty())
                state = QStringLiteral("待报废");
            w.Exec(QStringLiteral("Update EquipMent Set DelReason=?, UseState=?, DelFlag=? Where ID=?"),
                   {reason, state, remove ? 1 : 0, obj});
            w.Exec(QStringLiteral("Update Equip_BF Set DelReason=?, UseState=? Where ID=?"), {reason, state, obj});
        }
        break;
    }
    default:
        break;
    }
    if (!w.Ok()) {
        WriteErrLog(QStringLiteral("dlgInputEx"), QStringLiteral("CalcProp"), QString(), w.Error());
        if (error)
            *error = QStringLiteral("设备资料没有更新");
    }
    return w.Ok();
}

bool CalcProp(DbAdo &db, const EquipDocument &doc, QString *error)
{
    return CalcProp(db, doc, error, EquipBaseDaysFromParms());
}

void RegisterEquipDocumentRules()
{
    gFormServices().EquipCheckSave = [](DbAdo &db, const EquipDocument &doc, QString *error) {
        // Cancel keeps the document open as it is, without a further message.
        const QString question = doc.rows.isEmpty() ? QString() : EquipSaveQuestion(doc);
        if (!question.isEmpty() && MsgBox(question, MsgService::OKCancel, MsgService::Question) != MsgService::OK) {
            if (error)
                error->clear();
            return false;
        }
        return CheckEquipIO(db, doc, error);
    };
    gFormServices().EquipAfterSave = [](DbAdo &db, const EquipDocument &doc, QString *error) {
        return CalcProp(db, doc, error);
    };
    gFormServices().EquipRowRefusal = [](const EquipDocument &doc, Recordset &equipment) {
        QHash<QString, QString> fields;
        for (const char *f : {"UseState", "Address"})
            if (equipment.HasField(QLatin1String(f)))
                fields.insert(QString::fromLatin1(f).toLower(), equipment.Value(QLatin1String(f)).toString());
        return EquipRowRefusal(doc, fields);
    };
}
