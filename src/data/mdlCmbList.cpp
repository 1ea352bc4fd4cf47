/*
 * Turns a field name into the contents of its drop-down list and finds or creates the dictionary
 * definition behind such a field. CmbListFor reduces the name to a lower-case key and tries fixed
 * lists, generated lists, lookup tables and last the dictionary; the first branch that matches
 * returns. The helpers append their items to one CmbList and may replace its pick, so the order of
 * steps decides both item order and selection. Steps that read the database use the shared gDbAdo
 * and add nothing while it is closed. CheckCmbListDef works on the same Pub_TypeList rows and
 * shares mappedDictionaryCode.
 */
#include "mdlCmbList.h"

#include "Clock.h"
#include "ComboItems.h"
#include "MsgService.h"
#include "RunValues.h"
#include "SqlDialect.h"
#include "SqlName.h"
#include "SysDataServices.h"
#include "VbRuntime.h"
#include "mdlDataBase.h"
#include "mdlDbConn.h"
#include "mdlFile.h"


namespace
{
const QString kOwner = QStringLiteral("mdlSystem");

// One entry of a fixed list. The text is a UTF-8 literal that addItems decodes. The value need not
// be unique: in the action list three entries carry 2, so a value cannot always be turned back
// into its text.
struct Item
{
    const char *text;
    int value;
};

struct FixedList
{
    // Must be lower case: CmbListFor compares them case-sensitively with a key it has already
    // lowered.
    QStringList keys;
    QList<Item> items;
    // False leaves the pick as it is; it does not clear a selection.
    bool selectFirst;
    // True appends the dictionary's rows for the same field after the fixed items, so the fixed
    // ones stay on top.
    bool thenDictionary;
};

const QList<FixedList> &fixedLists()
{
    // Built once, on the first call. The search stops at the first entry that holds the key, so a
    // key repeated in a later entry would have no effect.
    static const QList<FixedList> lists = {
        {{"clgy"}, {{"有", 0}, {"无", 0}}, false, false},
        {{"action"}, {{"Login", 1}, {"增加操作", 2}, {"修改操作", 2}, {"删除操作", 2}}, false, false},
        {{"jcstate"}, {{"进行中", 1}, {"已完成", 2}}, false, false},
        {{"dftpricetype"}, {{"缺省售价", 0}, {"价格1", 1}, {"价格2", 2}}, false, false},
        {{"jsstate"}, {{"闲", 0}, {"忙", 0}, {"休假", 0}}, false, false},
        {{"bytype"}, {{"一保", 0}, {"二保", 0}}, false, false},
        {{"yxstate"}, {{"正在运行", 0}, {"结束", 1}}, false, false},
        {{"jhtype"}, {{"固定时间循环", 0}, {"按运转时间循环", 1}, {"单次计划", 2}}, false, false},
        {{"jhstate"},
         {{"结束", 0}, {"有效", 1}, {"已过期计划", 2}, {"今日计划", 3}, {"明日计划", 4}, {"30日内计划", 5},
          {"更长时间计划", 6}},
         false, false},
        {{"fttype"}, {{"按材料金额", 0}, {"按产品数量", 1}, {"手动分摊", 2}, {"按耗用工时", 3}}, false, false},
        {{"rzstate"}, {{"已经离店", 0}, {"正在消费", 1}}, false, false},
        {{"sex"}, {{"男", 0}, {"女", 0}}, true, false},
        {{"mtltype"},
         {{"一般商品类", 0}, {"人工服务类", 1}, {"房间包房类", 2}, {"菜品类(经营性)", 3}, {"费用类", 7}},
         true, false},
        {{"useflag"}, {{"可用", 0}, {"不可用", 0}}, true, false},
        {{"jstype"}, {{"往来结算", 0}, {"现款结算", 1}}, true, false},
        {{"jcflag", "jctype"}, {{"奖励", 1}, {"惩罚", -1}, {"请假", -2}}, true, true},
        {{"jcexecflag", "execflag"}, {{"计划", 0}, {"执行", 1}, {"取消", -1}}, true, true},
        {{"sktype"}, {{"应收款", 0}, {"预收款", 1}, {"预收冲应收", 2}, {"应收转预收", 3}}, true, false},
        {{"fktype"}, {{"应付款", 0}, {"预付款", 1}, {"预付冲应付", 2}, {"应付转预付", 3}}, true, false},
        {{"zjtype", "zjmethod"},
         {{"不计提折旧", 0}, {"平均年限法", 1}, {"年数总和法", 2}, {"双倍余额法", 3}}, true, false},
        {{"inouttype"}, {{"入仓类", 1}, {"出仓类", -1}}, true, false},
        {{"invoicetype"}, {{"收据", 0}, {"普通发票", 1}, {"增值税发票", 2}}, true, false},
        {{"agiotype"}, {{" ", -1}}, true, true},
        {{"agioflag"}, {{"1 不启用打折", 0}, {"0 启用打折", 1}}, true, true},
        {{"zzcxtype"}, {{"组装单", 0}, {"拆卸单", 1}}, true, false},
        {{"tktype"}, {{"冲抵往来", 0}, {"退还货款", 1}}, true, false},
        {{"htsftype"}, {{"收款", 1}, {"付款", -1}}, true, true},
        {{"zciotype"}, {{"借出", -1}, {"还入", 1}}, false, true},
        {{"marrystate"}, {{"未婚", 0}, {"已婚", 1}, {"离异", 2}}, false, false},
        {{"zzstate"}, {{"在职", 0}, {"离职", 1}, {"复职", 2}}, false, false},
    };
    return lists;
}

// Dictionary codes of the keys that only rename the dictionary.
QString mappedDictionaryCode(const QString &key)
{
    // Compared case-sensitively, so callers pass the key in lower case.
    static const QStringList department = {"department", "indepartment", "outdepartment", "olddepartment",
                                           "newdepartment", "pzdepartment", "usedepartment"};
    if (department.contains(key))
        return QStringLiteral("Department");
    if (key == QLatin1String("headship") || key == QLatin1String("oldheadship") || key == QLatin1String("newheadship"))
        return QStringLiteral("HeadShip");
    if (key == QLatin1String("tech") || key == QLatin1String("zcname"))
        return QStringLiteral("Tech");
    if (key == QLatin1String("pyzw"))
        return QStringLiteral("headship");
    if (key == QLatin1String("zzmm"))
        return QStringLiteral("Visage");
    if (key == QLatin1String("skmode") || key == QLatin1String("fkmode"))
        return QStringLiteral("SFKMode");
    if (key == QLatin1String("certtype") || key == QLatin1String("idclass"))
        return QStringLiteral("certtype");
    // Empty means the key has no other name: CmbListFor then looks up the field name itself, while
    // CheckCmbListDef first tries further names of its own.
    return QString();
}

// A step of a list: its items go after the ones before; a pick replaces the earlier one.
void addStep(CmbList &list, const ComboItems &items, CmbList::Pick pick = CmbList::KeepSelection)
{
    list.items += items;
    // KeepSelection never undoes an earlier choice. For agioflag the fixed items set SelectFirst,
    // and the dictionary step that follows leaves it standing.
    if (pick != CmbList::KeepSelection)
        list.pick = pick;
}

void addItems(CmbList &list, const QList<Item> &items, bool first)
{
    ComboItems add;
    for (const Item &it : items)
        add.append({QString::fromUtf8(it.text), it.value});
    addStep(list, add, first ? CmbList::SelectFirst : CmbList::KeepSelection);
}

// Rows of a lookup table; the combo goes back to the position it was left at.
void bySql(CmbList &list, const QString &sql)
{
    // Without an open connection the list stays as the earlier steps left it, and the caller gets
    // no error.
    if (!gDbAdo || !gDbAdo->IsOpen())
        return;
    const ComboItems items = LoadComboItems(*gDbAdo, sql, QStringLiteral("Name"));
    // An empty result must not touch the pick. For sizegroupid the placeholder item has set
    // SelectFirst; with no groups in the table that stays, with at least one it becomes
    // SelectRemembered.
    addStep(list, items, items.isEmpty() ? CmbList::KeepSelection : CmbList::SelectRemembered);
}

// The counterpart of bySql for a whole table. Taking an SqlName rather than a plain string keeps
// unchecked text from being passed as a table name.
void byTable(CmbList &list, const SqlName &table)
{
    if (!gDbAdo || !gDbAdo->IsOpen())
        return;
    const ComboItems items = LoadComboItemsByTable(*gDbAdo, table, QStringLiteral("Name"));
    addStep(list, items, items.isEmpty() ? CmbList::KeepSelection : CmbList::SelectRemembered);
}

void warehouses(CmbList &list)
{
    // An empty filter loads every warehouse and keeps the remembered position; otherwise the
    // filter becomes the where clause and only the matching warehouses are offered.
    const QString filter = PermInFilter(QStringLiteral("JXC_CK"), QStringLiteral("ID"), 0);
    if (filter.isEmpty()) {
        bySql(list, QStringLiteral("Select * From JXC_CK   Order By OrderNo"));
        return;
    }
    list.clearFirst = true;
    bySql(list, QStringLiteral("Select * From JXC_CK where ") + filter + QStringLiteral("  Order By OrderNo"));
    // Has to follow bySql, which sets SelectRemembered as soon as a row is found.
    list.pick = CmbList::SelectFirst;
}

// The dictionary step: the items of the definition with this code.
void dictionaryStep(CmbList &list, const QString &code, const QString &key)
{
    if (!gDbAdo || !gDbAdo->IsOpen())
        return;
    // Ordered by ID because only the first row is read: if several definitions share the code, the
    // one with the lowest ID decides which table is used.
    RecordsetPtr def = gDbAdo->OpenRecordset(QStringLiteral("Select * From Pub_TypeList Where Code =") + SqlText(code)
                                             + QStringLiteral(" Order By ID"));
    // No definition is not an error here: the list keeps its earlier items and its tag is not set.
    if (!def || def->Eof())
        return;
    const QString tblName = Vb::CStr(def->Value(QStringLiteral("tblName")));
    def->Close();
    QString sql;
    if (tblName.isEmpty()) {
        // Without a table name the items come from Pub_TypeDetail, joined by code, so the rows of
        // all definitions with this code are included, ordered first by definition.
        sql = QStringLiteral("SELECT D.*, L.Code FROM Pub_TypeDetail AS D INNER JOIN Pub_TypeList AS L ON D.ObjID = L.ID "
                             " Where L.Code =")
              + SqlText(code) + QStringLiteral(" Order By L.OrderNo,D.OrderNo");
    } else {
        // The table name is data from a row and becomes part of the SQL text, where it cannot be a
        // bound parameter. A name that Make does not accept is logged and the step adds nothing.
        const std::optional<SqlName> table = SqlName::Make(tblName);
        if (!table) {
            WriteErrLog(kOwner, QStringLiteral("LoadCmbList"), tblName, QStringLiteral("表名无效"));
            return;
        }
        sql = QStringLiteral("SELECT * From ") + table->text() + QStringLiteral(" Order By  OrderNo");
    }
    RecordsetPtr rs = gDbAdo->OpenRecordset(sql);
    if (!rs) {
        WriteErrLog(kOwner, QStringLiteral("LoadCmbList"), sql, gDbAdo->LastError());
        return;
    }
    // Only a definition that names Pub_TypeDetail itself, in any letter case, gives its items a
    // value and the list an owner ID. For other definitions the items keep value 0 and the tag
    // becomes "0".
    const bool detailTable = tblName.compare(QLatin1String("Pub_TypeDetail"), Qt::CaseInsensitive) == 0;
    const bool byData = key == QLatin1String("memcerttype");
    int objId = 0;
    ComboItems items;
    for (; !rs->Eof(); rs->MoveNext()) {
        ComboItem item{Vb::CStr(rs->Value(QStringLiteral("Name"))), 0};
        if (detailTable) {
            const QVariant v = rs->Value(byData ? QStringLiteral("Data") : QStringLiteral("ID"));
            // The column is read as text and then as a number, so a Data entry that does not start
            // with a number gives 0.
            item.value = Vb::CInt(QVariant(Vb::Val(Vb::CStr(v))));
            // Overwritten on each row, so the tag ends up with the ObjID of the last one.
            objId = Vb::CInt(QVariant(Vb::Val(Vb::CStr(rs->Value(QStringLiteral("ObjID"))))));
        }
        items.append(item);
    }
    rs->Close();
    addStep(list, items);
    list.tag = QString::number(objId);
    // Tests the code, not the key: skmode and fkmode arrive here with the code SFKMode, and both
    // must start on the first item.
    if (code.toLower() == QLatin1String("sfkmode"))
        list.pick = CmbList::SelectFirst;
}
}  // namespace

// Builds the list for fieldName. gridType matters only to periodunit and flowcurstep. A field that
// no branch knows ends at the dictionary and gets an empty list if no definition exists there.
CmbList CmbListFor(const QString &fieldName, int gridType)
{
    CmbList list;
    // Keeps the caller's spelling for the dictionary lookup, while key serves the comparisons
    // below; only a mapped name replaces it, near the end.
    QString code = fieldName;
    const QString key = GetLookupFieldName(fieldName).toLower();

    for (const FixedList &fixed : fixedLists()) {
        if (!fixed.keys.contains(key))
            continue;
        addItems(list, fixed.items, fixed.selectFirst);
        if (fixed.thenDictionary)
            dictionaryStep(list, code, key);
        return list;
    }

    // Generated lists.
    if (key == QLatin1String("tjyear")) {
        // Thirteen years, starting with the current one: in 2024 the list runs from 2024 to 2036.
        const int year = Clock::Now().date().year();
        for (int i = 0; i <= 12; ++i)
            list.items.append({QString::number(year + i), year + i});
        return list;
    }
    // Both keys get 1 to 12; gzmonth also gets its dictionary rows after them.
    if (key == QLatin1String("tjmonth") || key == QLatin1String("gzmonth")) {
        for (int m = 1; m <= 12; ++m)
            list.items.append({QString::number(m), m});
        if (key == QLatin1String("gzmonth"))
            dictionaryStep(list, code, key);
        return list;
    }
    if (key == QLatin1String("pointtimea") || key == QLatin1String("pointtimeb") || key == QLatin1String("pointtimec")) {
        // Includes both ends of the day, 25 entries from 00:00:00 to 24:00:00. The hour is padded
        // to two digits, so 7 gives 07:00:00.
        for (int h = 0; h <= 24; ++h)
            list.items.append({QStringLiteral("%1:00:00").arg(h, 2, 10, QLatin1Char('0')), h});
        return list;
    }
    if (key == QLatin1String("periodunit")) {
        // Grid 6060 gets only the two units added below, so its first and selected item is 小时;
        // elsewhere it is 日.
        if (gridType != 6060) {
            for (const char *t : {"日", "月", "年"})
                list.items.append({QString::fromUtf8(t), 0});
        }
        list.items.append({QStringLiteral("小时"), 0});
        list.items.append({QStringLiteral("公里"), 0});
        list.pick = CmbList::SelectFirst;
        return list;
    }
    if (key == QLatin1String("ratetype")) {
        for (const RateTypeEntry &r : RateTypeList())
            list.items.append({r.name, r.ID});
        list.pick = CmbList::SelectFirst;
        return list;
    }

    // Lookup lists.
    if (key == QLatin1String("billman")) {
        bySql(list, QStringLiteral("Select * From Sys_Users Where ParentID<>0 Order By OrderNo"));
        // Replaces the remembered position set by bySql: the combo is to show the current
        // operator, found by the text in list.text.
        list.pick = CmbList::SelectText;
        list.text = gRun().OperatorName;
        return list;
    }
    if (key == QLatin1String("inck") || key == QLatin1String("outck") || key == QLatin1String("ckname")
        || key == QLatin1String("ckset")) {
        warehouses(list);
        return list;
    }
    // Captures list by reference, so items added before the call are kept, and returns a copy that
    // the branches below hand straight back.
    auto sqlList = [&list](const QString &sql) {
        bySql(list, sql);
        return list;
    };
    if (key == QLatin1String("color"))
        return sqlList(QStringLiteral("Select * From FZ_Color Order By OrderNo"));
    if (key == QLatin1String("sizeex"))
        return sqlList(QStringLiteral("Select * From FZ_Size Order By OrderNo"));
    if (key == QLatin1String("memcardtype"))
        return sqlList(QStringLiteral("Select * From Mem_CardType Order By OrderNo"));
    if (key == QLatin1String("inaccount") || key == QLatin1String("outaccount") || key == QLatin1String("accountcode")
        || key == QLatin1String("accountname"))
        return sqlList(QStringLiteral("Select * From Pub_Bank Order By OrderNo"));
    // Top 80 by ID caps the list, so employees beyond that are not among its items.
    if (key == QLatin1String("pzempman") || key == QLatin1String("oldempman") || key == QLatin1String("newempman"))
        return sqlList(QStringLiteral("Select Top 80 ID,Code,Name  From RS_Employee  Order By ID"));
    if (key == QLatin1String("empman"))
        return sqlList(QStringLiteral("Select Top 80 ID,Code,Name  From RS_Employee Order By ID"));
    if (key == QLatin1String("customer") || key == QLatin1String("j_corpname") || key == QLatin1String("y_corpname"))
        return sqlList(QStringLiteral("Select Top 80 ID,Code,Name From Member"));
    if (key == QLatin1String("vender") || key == QLatin1String("fbvender")) {
        bySql(list, QStringLiteral("Select Top 80 ID,Code,Name From Pub_Vender"));
        // Adds dictionary rows below the vendors and leaves the pick that bySql chose.
        dictionaryStep(list, code, key);
        return list;
    }
    if (key == QLatin1String("yhtype")) {
        byTable(list, SqlName::Known("Mem_YHType"));
        return list;
    }
    if (key == QLatin1String("memgrade")) {
        byTable(list, SqlName::Known("Mem_Grade"));
        return list;
    }
    if (key == QLatin1String("ztid") || key == QLatin1String("sccj")) {
        byTable(list, key == QLatin1String("ztid") ? SqlName::Known("GZ_ZTB") : SqlName::Known("SC_CJB"));
        dictionaryStep(list, code, key);
        return list;
    }
    if (key == QLatin1String("sizegroupid") || key == QLatin1String("colorgroupid")) {
        const bool size = key == QLatin1String("sizegroupid");
        // Comes before the query so that the "no group" entry with value 0 stays first, and is
        // still offered when the table is empty.
        addStep(list, {{size ? QStringLiteral("无尺码组设置") : QStringLiteral("无颜色组设置"), 0}}, CmbList::SelectFirst);
        return sqlList(size ? QStringLiteral("Select * From FZ_SizeGroup ") : QStringLiteral("Select * From FZ_ColorGroup "));
    }
    // With any other setting projname falls through to the dictionary, as flowcurstep does outside
    // grid 6085.
    if (key == QLatin1String("projname") && gRun().HTProjName == 1)
        return sqlList(QStringLiteral("Select ID,Code,Name From HTB Order By BeginDate Desc "));
    if (key == QLatin1String("flowcurstep") && gridType == 6085)
        return sqlList(QStringLiteral("Select * From OA_FlowDetail where ObjID=1 Order By OrderNo"));

    // Keys that only rename the dictionary.
    if (key == QLatin1String("clcode"))
        return list;
    // Looks up the normalised key, so every field name that reduces to the same key shares one
    // dictionary.
    const QString mapped = mappedDictionaryCode(key);
    if (!mapped.isEmpty())
        code = mapped;
    dictionaryStep(list, code, key);
    return list;
}

// Returns the ID of the field's dictionary definition, asking the user before it adds a missing
// one. The result is 0 when there is no connection, a read fails, the user declines or no row
// could be inserted. An added ID is negative, so callers must test for 0 and not for a positive
// number.
int CheckCmbListDef(const QString &fieldName)
{
    // Lowered only for the comparisons: a field that matches none of them is looked up, and if
    // need be added, under the caller's spelling.
    const QString lower = fieldName.toLower();
    QString code = mappedDictionaryCode(lower);
    if (code.isEmpty()) {
        if (lower == QLatin1String("inck") || lower == QLatin1String("outck") || lower == QLatin1String("ckname")
            || lower == QLatin1String("ckset"))
            code = QStringLiteral("CkSet");
        else if (lower == QLatin1String("memcardtype"))
            code = QStringLiteral("memcardtype");
        else if (lower == QLatin1String("inaccount") || lower == QLatin1String("outaccount"))
            code = QStringLiteral("Bank");
        else if (lower == QLatin1String("newbgman"))
            code = QStringLiteral("bgman");
        else if (lower == QLatin1String("empman") || lower == QLatin1String("reqman"))
            code = QStringLiteral("empman");
        else if (lower == QLatin1String("pzman"))
            code = QStringLiteral("pzman");
        else if (lower == QLatin1String("customer") || lower == QLatin1String("j_corpname")
                 || lower == QLatin1String("y_corpname"))
            code = QStringLiteral("customer");
        else
            code = fieldName;
    }
    if (!gDbAdo || !gDbAdo->IsOpen())
        return 0;
    DbAdo &db = *gDbAdo;
    RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select * From Pub_TypeList  Where Code=") + SqlText(code)
                                       + QStringLiteral(" Order By ID"));
    // A failed query must end here; otherwise it would look like a missing definition and the user
    // would be asked to add one that may exist.
    if (!rs)
        return 0;
    if (!rs->Eof())
        return Vb::CInt(QVariant(Vb::Val(Vb::CStr(rs->Value(QStringLiteral("ID"))))));
    rs->Close();
    if (MsgBox(QStringLiteral("系统中不存在 字段 【") + code + QStringLiteral("】的下拉内容！单击确定将会自动添加下拉内容"),
               MsgService::OKCancel, MsgService::Question)
        != MsgService::OK)
        return 0;

    // New definitions count downwards below every existing ID and below 0, so that they
    // never take 0 (which stands for "no definition"); another workstation that took the
    // same number first makes the next lower one.
    for (int attempt = 0; attempt < 20; ++attempt) {
        bool ok = false;
        const int minId = GetMinValue(db, QStringLiteral("Pub_TypeList"), QStringLiteral("ID"), &ok);
        if (!ok)
            return 0;
        // With a smallest ID of 5 the new one is -1; with -3 it is -4.
        const int id = qMin(minId, 0) - 1;
        // The new row gets the code as its name too.
        if (db.ExecuteSqlParams(QStringLiteral("Insert Into Pub_TypeList (ID, GridType, Code, Name) Values (?, 12, ?, ?)"),
                                {id, code, code}))
            return id;
        bool stillFree = false;
        const int nowMin = GetMinValue(db, QStringLiteral("Pub_TypeList"), QStringLiteral("ID"), &stillFree);
        // Tells a lost race from a real failure. Suppose -4 was refused: if the smallest ID is now
        // -4 or lower, another workstation was faster and the next round goes below it; if it is
        // still -3, the number is free and the insert failed for another reason, so trying again
        // would not help. Despite its name, stillFree only says whether the minimum could be read.
        if (!stillFree || nowMin > id) {
            WriteErrLog(kOwner, QStringLiteral("CheckCmbListDef"), code, db.LastError());
            return 0;
        }
    }
    // Reached only when all twenty attempts lost their number to someone else.
    WriteErrLog(kOwner, QStringLiteral("CheckCmbListDef"), code, QStringLiteral("无法取得新的编号"));
    return 0;
}
