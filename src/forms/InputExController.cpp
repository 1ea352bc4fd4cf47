#include "InputExController.h"

#include "ComboFill.h"
#include "EquipDocument.h"
#include "EquipFigure.h"
#include "FieldConv.h"
#include "FormHosts.h"
#include "FormLists.h"
#include "FormPanel.h"
#include "GridLineService.h"
#include "MsgService.h"
#include "NumberInput.h"
#include "RecordBinding.h"
#include "Recordset.h"
#include "RunValues.h"
#include "SqlDialect.h"
#include "SysDataServices.h"
#include "TreeCtl.h"
#include "VbRuntime.h"
#include "mdlControl.h"
#include "mdlCtrlLookup.h"
#include "mdlDataBase.h"
#include "mdlDoc.h"
#include "mdlDbConn.h"
#include "mdlDbSys.h"
#include "mdlAttach.h"
#include "mdlFile.h"
#include "mdlGrid.h"
#include "mdlGridCombo.h"
#include "mdlGridLoad.h"
#include "mdlGridOrder.h"
#include "mdlGridRow.h"
#include "mdlJXC.h"
#include "mdlOrderCode.h"
#include "mdlParmSet.h"
#include "mdlRecordText.h"
#include "mdlReg.h"
#include "mdlSoftParm.h"
#include "mdlRights.h"
#include "mdlString.h"
#include "mdlSystemFunc.h"
#include "Clock.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>

#include <algorithm>

using namespace Vb;

namespace
{
const QString kOwner = QStringLiteral("dlgInputEx");
const QString kWindowName = QStringLiteral("dlgInputEx");

QString num(double v) { return NumToText(v); }

// The detail cells typed as a quantity or a price.
bool isNumberCell(const QString &lower)
{
    return lower == QLatin1String("amount") || lower == QLatin1String("price") || lower == QLatin1String("amountex");
}

// A detail cell's name for messages: its column's caption in the given row (counted from 1).
QString cellCaption(const FlexGrid &grid, int row, int col)
{
    QString header = grid.FixedRows() > 0 ? grid.TextMatrix(0, col).trimmed() : QString();
    if (header.isEmpty())
        header = grid.ColKey(col);
    return NumberInputCaption(header, QString::number(row - grid.FixedRows() + 1));
}

bool isOneOf(const QString &lower, std::initializer_list<const char *> names)
{
    for (const char *n : names)
        if (lower == QLatin1String(n))
            return true;
    return false;
}

// The value a detail cell's text stores in a column of that ADO type; nothing, with *error
// naming the column and row, for a number cell that holds no number in range.
std::optional<QVariant> CellValue(const QString &text, int adoType, const QString &caption, QString *error)
{
    switch (GetFieldKind(adoType)) {
    case 1:
        return NumberFieldValue(text, adoType, caption, error);
    case 2:
        return IsDate(text) ? QVariant(CDate(text)) : QVariant();
    case 3:
        return StrToBool(text);
    default:
        return text;
    }
}

// The goods line of a row object seen through its cells: the line service writes it into a
// scratch row by column key and reads it back, so this layer needs no goods types.
struct LineCells
{
    FlexGrid grid;
    LineCells()
    {
        const QStringList keys{"ID", "CLCode", "CLName", "Code", "Name", "BarCode", "Unit", "XHType", "Amount",
                               "CostPrice", "OriginPrice", "ProductArea", "SalePrice"};
        grid.SetCols(keys.size());
        grid.SetRows(2);
        grid.SetFixedRows(1);
        grid.SetFixedCols(0);
        for (int c = 0; c < keys.size(); ++c)
            grid.SetColKey(c, keys[c]);
    }
    void read(GridLineService &svc, const FlexRowObjectPtr &line) { svc.UpdateMtlToGrid(grid, line, 1, false); }
    QString operator[](const char *key) const { return grid.TextMatrix(1, grid.ColIndex(QLatin1String(key))); }
    void set(const char *key, const QString &v) { grid.SetTextMatrix(1, grid.ColIndex(QLatin1String(key)), v); }
};
bool isEquipDocument(int gridType)
{
    return gridType > 6000 && gridType < 7000;
}
}  // namespace

InputExController::InputExController(InputExServices services) : m_svc(std::move(services)) {}

InputExController::~InputExController()
{
    if (m_items)
        m_items->SetEvents(nullptr);
}

// ---------------------------------------------------------------------------------------
// Services

DbAdo &InputExController::db() const { return m_svc.db ? *m_svc.db : *gDbAdo; }
DbAdo &InputExController::config() const { return m_svc.config ? *m_svc.config : *gDbSys; }
DbAdo &InputExController::recordDb() const { return m_ownDb ? *m_ownDb : db(); }

int InputExController::msg(const QString &text, int buttons, int icon) const
{
    MsgService &s = m_svc.messages ? *m_svc.messages : MsgService::Instance();
    return s.Show(text, buttons, icon, QString());
}

bool InputExController::denied(int rightId, int oper) const
{
    return m_svc.isPermDenied ? m_svc.isPermDenied(rightId, oper) : IsPermDenied(rightId, oper);
}

bool InputExController::checkDenied(int rightId, int oper) const
{
    return m_svc.checkPermDenied ? m_svc.checkPermDenied(rightId, oper) : CheckPermDenied(rightId, oper);
}

QDateTime InputExController::now() const { return m_svc.now ? m_svc.now() : Clock::Now(); }

bool InputExController::hasItem(const QString &name) const { return m_items && m_items->GetItem(name); }

QString InputExController::itemText(const QString &name) const
{
    ControlItem *i = m_items ? m_items->GetItem(name) : nullptr;
    return i ? i->Text() : QString();
}

void InputExController::setItemText(const QString &name, const QString &text)
{
    if (ControlItem *i = m_items ? m_items->GetItem(name) : nullptr)
        i->SetText(text);
}

QString InputExController::AddTypeSettingName() const
{
    return QStringLiteral("AddType") + QString::number(mlngGridType);
}

QString InputExController::CheckCodeSettingName() const
{
    return kWindowName + QStringLiteral("CheckCode") + QString::number(mlngGridType);
}

QString InputExController::ReportFileSettingName() const
{
    return kWindowName + QStringLiteral("cmbFile") + QString::number(mlngGridType);
}

void InputExController::LoadReportFiles()
{
    ReportFiles.clear();
    if (RecordsetPtr files = config().OpenRecordsetParams(
            QStringLiteral("Select * From DBTblDftRpt Where ObjID=? Order By OrderNo, ID"), {mlngGridType}))
        for (; !files->Eof(); files->MoveNext())
            ReportFiles << files->Value(QStringLiteral("FileName")).toString();
    if (ReportFiles.isEmpty()) {
        if (ReportFile.isEmpty())
            ReportFile = m_rptFileName;
        return;
    }
    // A position past the list's end is its last file.
    const int at = int(Val(ReadSetting(ReportFileSettingName(), 0).toString()));
    ReportFile = ReportFiles.at(qBound(0, at, int(ReportFiles.size()) - 1));
}

void InputExController::ChooseReportFile(const QString &file)
{
    ReportFile = file;
    const int at = int(ReportFiles.indexOf(file));
    if (at >= 0)
        WriteSetting(ReportFileSettingName(), at);
}

// ---------------------------------------------------------------------------------------
// Set-up

void InputExController::Init(int lngOperType, int lngGridType, int lParentID, FlexGrid *grid, RecordsetPtr rs,
                             const QString &strObjDetail, RecordsetPtr rsParent, const QString &strTableGroup,
                             int lMsgID)
{
    m_operType = lngOperType;
    mlngGridType = lngGridType;
    m_parentId = lParentID;
    m_objDetail = strObjDetail;
    m_rsParent = std::move(rsParent);
    m_callerGrid.Reset(grid);
    m_treeMode = false;
    mAdoRs = std::move(rs);
    mRet = 2;
    m_layoutDone = false;
    m_showNav = true;
    m_tableGroup = strTableGroup;
    m_rightId = lMsgID;
    m_saved = false;
    mlngSoftID = gSoftID;
    m_propType = 0;
    applyPresets();
}

void InputExController::InitEx(int lngOperType, int lngGridType, int lParentID, TreeCtl *trvView, RecordsetPtr rs,
                               int lMsgID)
{
    m_operType = lngOperType;
    mlngGridType = lngGridType;
    m_parentId = lParentID;
    m_callerTree.Reset(trvView);
    m_callerGrid.Release();
    mAdoRs = std::move(rs);
    mRet = 2;
    m_layoutDone = false;
    m_showNav = true;
    m_treeMode = true;
    m_rightId = lMsgID;
    mlngSoftID = gSoftID;
    m_saved = false;
}

void InputExController::SetSub(RecordsetPtr, const QString &strTableSub, int lGridTypeC, const QString &strTableRel,
                               const QString &strDateCode, bool showNav)
{
    m_showNav = showNav;
    mlngGridTypeC = lGridTypeC;
    mstrTableSub = strTableSub;
    mstrTableSubView = QStringLiteral("v_") + strTableSub;
    mstrTableRel = strTableRel;
    m_dateCode = strDateCode;
}

void InputExController::applyPresets()
{
    switch (mlngGridType) {
    case 4051:
    case 4082:
        m_propType = 6;
        break;
    case 4054:
        m_propType = 7;
        break;
    case 6003:
    case 6028:
        m_propType = 6;
        if (m_operType == 3 && mAdoRs && mAdoRs->RecordCount() > 0 && mAdoRs->HasField(QStringLiteral("RelID")))
            m_relId = int(Val(mAdoRs->Value(QStringLiteral("RelID")).toString()));
        break;
    case 6022:
        m_propType = 0;
        SetSub({}, QStringLiteral("Equip_JYJLD"), 6023, QStringLiteral("v_Equip_JYJH"), QStringLiteral("DateN"), false);
        break;
    case 6026:
        m_propType = 6;
        SetSub({}, QStringLiteral("Equip_SYD"), 6028, QStringLiteral("v_EquipMent"), QStringLiteral("BookInDate"), false);
        break;
    case 6027:
    case 6073:
        m_propType = 6;
        SetSub({}, QStringLiteral("Equip_IOD"), 6028, QStringLiteral("v_EquipMent"), QStringLiteral("BookInDate"), false);
        break;
    case 6053:
        m_propType = 6;
        SetSub({}, QStringLiteral("Equip_DBD"), 6028, QStringLiteral("v_EquipMent"), QStringLiteral("BookInDate"), false);
        break;
    default:
        break;
    }
}

bool InputExController::InitDynamicControl()
{
    RecordsetPtr def = config().OpenRecordsetParams(QStringLiteral("Select * From DBTblList Where ID=?"), {mlngGridType});
    if (!def || def->Eof()) {
        WriteErrLog(kOwner, QStringLiteral("InitDynamicControl"), QString(),
                    def ? QStringLiteral("没有资料类型 %1").arg(mlngGridType) : config().LastError());
        return false;
    }
    auto text = [&def](const char *col, QString &out) {
        if (def->HasField(QLatin1String(col)))
            out = def->Value(QLatin1String(col)).toString();
    };
    // Older definitions name the record table TableName.
    text("TableName", m_tableName);
    text("tblName", m_tableName);
    text("Caption", m_docCaption);
    text("ParentPath", m_parentPath);
    // Folders are joined with "/"; a parent path written with "\\" names the same folders.
    m_parentPath.replace(QLatin1Char('\\'), QLatin1Char('/'));
    text("RptFileName", m_rptFileName);
    QString s;
    text("AutoCode", s);
    m_autoCode = Val(s) != 0;
    text("PreCode", m_preCode);
    text("DateField", m_dateField);
    text("Format", m_codeFormat);
    s.clear();
    text("NeedAuth", s);
    m_needAuth = int(Val(s));
    if (gSysVer >= 1) {
        text("TableView", m_viewName);
        QString sub, subView, rel, dateCode, typeC, prop, msgId;
        text("TableSub", sub);
        text("TableSubView", subView);
        text("DateCode", dateCode);
        text("TableRel", rel);
        text("GridTypeC", typeC);
        text("PropType", prop);
        text("MsgID", msgId);
        // A definition that names no detail table keeps what the caller set.
        if (!sub.isEmpty()) {
            mstrTableSub = sub;
            mstrTableSubView = subView;
            mlngGridTypeC = int(Val(typeC));
        }
        if (!rel.isEmpty())
            mstrTableRel = rel;
        if (!dateCode.isEmpty())
            m_dateCode = dateCode;
        if (Val(prop) > 0)
            m_propType = int(Val(prop));
        if (Val(msgId) > 0)
            m_rightId = int(Val(msgId));
    }
    if (m_parentId == -3)
        m_caption = m_docCaption + QStringLiteral("查看");

    RecordsetPtr rows = OpenDocumentFieldRows(config(), mlngGridType);
    if (!rows || rows->Eof()) {
        if (m_parentId != -3)
            msg(QStringLiteral("系统无相关设置配置，请检查系统文件或者重新配置！"), MsgService::OKOnly,
                MsgService::Exclamation);
        return false;
    }
    InitControls(*m_items, *rows);

    if (!m_captionFlag.isEmpty())
        m_caption = m_docCaption + QStringLiteral("_") + m_captionFlag;
    else if (m_operType == 2 || m_operType == 8)
        m_caption = m_docCaption + QStringLiteral("_增加");
    else
        m_caption = m_docCaption + QStringLiteral("_修改");
    if (m_tableName == QLatin1String("Equip_DBM"))
        m_tableGroup = QStringLiteral("equip_group");
    FieldsScroll = m_items->Rows > 20;
    return true;
}

bool InputExController::Load(QWidget *host, QWidget *frame, const QList<QPlainTextEdit *> &remarks)
{
    m_changed = false;
    m_cancelled = false;
    m_layoutDone = false;
    m_items = std::make_unique<ControlItems>();
    m_items->SetForm(host, frame != host ? frame : nullptr);
    m_items->SetRemarkTextBox(remarks);
    m_items->SetEvents(this);

    InitDynamicControl();
    // Without the caller's record a new one starts empty; an edit without one cannot load.
    if (!mAdoRs && !m_tableName.isEmpty() && SqlCheckedName(m_tableName) == m_tableName)
        mAdoRs = recordDb().OpenRecordset(QStringLiteral("Select * From ") + m_tableName
                                          + QStringLiteral(" Where ID= -1 Order By ID"));

    SelObjVisible = false;
    if (m_parentId == -1 || m_parentId == -2 || m_parentId == -3) {
        const QString g = m_tableGroup;
        if (g == QLatin1String("HTB") || g == QLatin1String("HT_Group")) {
            SelObjVisible = true;
            SelObjCaption = QStringLiteral("选择工程项目");
        } else if (g == QLatin1String("RS_EmpGroup") || g == QLatin1String("RS_Employee")) {
            SelObjVisible = true;
            SelObjCaption = QStringLiteral("选择人员");
        }
        if (m_parentId == -3)
            OkVisible = false;
    }

    if (mAdoRs && mAdoRs->RecordCount() > 0 && m_operType != 2 && mAdoRs->HasField(QStringLiteral("ID")))
        m_recordId = int(Val(mAdoRs->Value(QStringLiteral("ID")).toString()));
    const bool loaded = SerialControlsLoad();
    if (loaded) {
        if (mlngGridTypeC >= 1) {
            InitGridByType(m_grid, mlngGridTypeC, true, 0);
            InitGridComboList(m_grid, mlngGridTypeC, false);
            if (m_operType == 3)
                LoadProp();
            LoadRelPlanRows();
        }
        AddLikeVisible = mlngGridType == 6027;
        AddType = int(Val(ReadSetting(AddTypeSettingName(), 0).toString()));
        AddTypeVisible = m_operType != 3;
        CheckCode = QString::number(int(Val(ReadSetting(CheckCodeSettingName(), 1).toString())));
        const QString dft = m_tableGroup == QLatin1String("Pub_CusGroup")
                                ? QStringLiteral("Code|Name|QQ|MobileTel|Phone|CorpWebUrl")
                                : QString();
        m_checkFieldList = GetSysParm(QStringLiteral("fieldlist") + m_tableName, dft);
        m_secretFieldList = ::SecretFieldList(mlngGridType);
        BarCodeVisible = m_propType > 0;
        ReportFile = m_rptFileName;
        LoadReportFiles();
        if (mlngGridType == 4051)
            PropAddVisible = true;
        if (mlngGridType == 6022)
            BarCodeVisible = false;
        if (mlngGridType == 6027) {
            AddLikeCaption = QStringLiteral("入库确定");
            AddLikeVisible = false;
        }
        SetCtrlRights();
    }
    m_changed = false;
    m_layoutDone = true;
    return loaded;
}

// ---------------------------------------------------------------------------------------
// Record serialisation

bool InputExController::SerialControlsLoad()
{
    if (!m_items || m_items->Count() == 0)
        return false;
    LoadGroupAndObject();
    if (m_operType == 2 && !PreLoadSerialControl())
        return false;
    if (mAdoRs && mAdoRs->RecordCount() > 0) {
        if (mAdoRs->Eof() || mAdoRs->Bof())
            mAdoRs->MoveFirst();
        QString error;
        if (!SerialAdoRs(m_items.get(), mAdoRs.get(), true, &error)) {
            WriteErrLog(kOwner, QStringLiteral("SerialControls"), QStringLiteral("|"), error);
            return false;
        }
    }
    if (m_operType == 8) {
        const QString today = DateText(now());
        if (mlngGridType == 6020 && hasItem(QStringLiteral("BarCode")))
            setItemText(QStringLiteral("BarCode"), GetOrderCodeEx(m_tableName, QStringLiteral("BarCode"), m_preCode,
                                                                  m_codeFormat, today, m_dateField));
        if (mlngGridType == 6080) {
            for (const char *f : {"BarCode", "GBCode"})
                if (hasItem(QLatin1String(f)))
                    setItemText(QLatin1String(f), GetOrderCodeEx(m_tableName, QLatin1String(f), QString(),
                                                                 m_codeFormat, today, m_dateField));
        }
    }
    return true;
}

void InputExController::loadGroupList(bool forFocus)
{
    ControlItem *g = m_items->GetItem(QStringLiteral("groupid"));
    if (!g || g->IsLoadList || m_tableGroup.isEmpty() || !g->cmbBox)
        return;
    const QString table = SqlCheckedName(m_tableGroup);
    if (table.isEmpty())
        return;
    const QString lower = m_tableGroup.toLower();
    QString cond;
    const bool filtered = forFocus ? isOneOf(lower, {"pub_cusgroup", "equip_group", "mem_group", "ht_group"})
                                   : isOneOf(lower, {"pub_cusgroup", "equip_group", "mem_group", "ht_group",
                                                     "rs_empgroup"}) && mlngGridType != 6082;
    if (filtered && gSysDataServices().GetPermInFilter)
        cond = gSysDataServices().GetPermInFilter(m_tableGroup, QStringLiteral("ID"), 0);
    const QString sql = cond.isEmpty()
                            ? QStringLiteral("Select * From ") + table + QStringLiteral("  Order By ParentID,OrderNo")
                            : QStringLiteral("Select * From ") + table + QStringLiteral(" Where ") + cond
                                  + QStringLiteral("  Order By ParentID, OrderNo");
    DbAdo &src = (!forFocus && lower == QLatin1String("pub_cjgroup") && m_ownDb) ? *m_ownDb : db();
    const QString shown = g->Text();
    {
        ControlItems::QuietScope quiet(*m_items);
        LoadListBySql(*g->cmbBox, src, sql, {}, QStringLiteral("Name"), false);
        g->cmbBox->setCurrentIndex(-1);
        g->cmbBox->setEditText(shown);
    }
    g->IsLoadList = true;
}

void InputExController::LoadGroupAndObject()
{
    loadGroupList(false);
    const bool hasRow = mAdoRs && mAdoRs->RecordCount() > 0;
    if (hasRow && (mAdoRs->Eof() || mAdoRs->Bof()))
        mAdoRs->MoveFirst();
    if (hasItem(QStringLiteral("ObjName")) && hasRow && mAdoRs->HasField(QStringLiteral("ObjID"))) {
        m_parentId = int(Val(mAdoRs->Value(QStringLiteral("ObjID")).toString()));
        // An equipment document names the equipment it is about.
        const QString owner = isEquipDocument(mlngGridType) ? QStringLiteral("EquipMent") : m_tableGroup;
        if (m_parentId > 0 && !owner.isEmpty()) {
            m_rsParent = GetRsByID(m_parentId, &db(), owner);
            if (m_rsParent && m_rsParent->RecordCount() > 0) {
                ControlItems::QuietScope quiet(*m_items);
                setItemText(QStringLiteral("ObjName"), m_rsParent->Value(QStringLiteral("Name")).toString());
            }
        }
    }
    if (!hasRow)
        return;
    for (int i = 0; i < mAdoRs->FieldCount(); ++i) {
        const QString name = mAdoRs->FieldName(i).toLower();
        const QVariant v = mAdoRs->Value(i);
        if ((name == QLatin1String("groupid") || name == QLatin1String("objid")) && m_parentId == 0
            && Val(v.toString()) != 0)
            m_parentId = int(Val(v.toString()));
        else if (name == QLatin1String("authman"))
            m_recordAuthMan = v.toString();
        else if (name == QLatin1String("billman"))
            m_recordBillMan = v.toString();
    }
}

double InputExController::runningHours(int leaveOut)
{
    const EquipFigureFn &figure = EquipFigure();
    if (!figure)
        return 0;
    const QDate today = now().date();
    return figure(db(), QStringLiteral("ljyzhours"), m_parentId, today.year(), today.month(), leaveOut);
}

bool InputExController::PreLoadSerialControl()
{
    ControlItems::QuietScope quiet(*m_items);
    setItemText(QStringLiteral("BillMan"), gUserName);
    if (hasItem(QStringLiteral("LJYZHours")))
        setItemText(QStringLiteral("LJYZHours"), num(runningHours(0)));
    if (mlngGridType == 6060)
        setItemText(QStringLiteral("PeriodUnit"), QStringLiteral("小时"));
    if (ControlItem *g = m_items->GetItem(QStringLiteral("GroupID")); g && g->cmbBox) {
        for (int i = 0; i < g->cmbBox->count(); ++i)
            if (g->cmbBox->itemData(i).toInt() == m_parentId)
                g->cmbBox->setCurrentIndex(i);
    }
    setItemText(QStringLiteral("ObjID"), QString::number(m_parentId));
    // A repair, plan or running record opened for an equipment shows which one.
    if (isEquipDocument(mlngGridType) && m_parentId > 0 && hasItem(QStringLiteral("ObjName")))
        if (RecordsetPtr e = GetRsByID(m_parentId, &db(), QStringLiteral("EquipMent")); e && e->RecordCount() > 0)
            setItemText(QStringLiteral("ObjName"), e->Value(QStringLiteral("Name")).toString());
    FillNewCodes();
    switch (mlngGridType) {
    case 4077:
        setItemText(QStringLiteral("JCState"), QStringLiteral("进行中"));
        break;
    case 4108:
        setItemText(QStringLiteral("ZCIOType"), QStringLiteral("借出"));
        setItemText(QStringLiteral("JCState"), QStringLiteral("进行中"));
        break;
    case 6001:  // new equipment is intact until a document says otherwise
        setItemText(QStringLiteral("UseState"), QStringLiteral("完好"));
        break;
    case 6073:  // a return takes the equipment back home
        setItemText(QStringLiteral("ZCIOType"), QStringLiteral("还入"));
        break;
    case 6085: {
        // An approval step of an object: the next step of its flow, or nothing to do.
        int step = 0;
        const QString next = gFormServices().GetNextFlowStep
                                 ? gFormServices().GetNextFlowStep(recordDb(), mlngGridType, m_parentId, m_tableName, step)
                                 : QString();
        if (next.isEmpty()) {
            msg(QStringLiteral("已经审核完毕，无需再审核！"), MsgService::OKOnly, MsgService::Exclamation);
            mRet = 2;
            m_hideRequested = true;
            return false;
        }
        setItemText(QStringLiteral("FlowCurNo"), QString::number(step));
        setItemText(QStringLiteral("FlowCurStep"), next);
        break;
    }
    case 5008:
        if (m_rsParent && m_rsParent->RecordCount() > 0) {
            setItemText(QStringLiteral("OldDepartMent"), m_rsParent->Value(QStringLiteral("UseDepartMent")).toString());
            setItemText(QStringLiteral("OldEmpMan"), m_rsParent->Value(QStringLiteral("BGMan")).toString());
            setItemText(QStringLiteral("OldAddress"), m_rsParent->Value(QStringLiteral("Address")).toString());
        }
        break;
    default:
        break;
    }
    // A new member has no expiry date and no birthday until they are entered: the form's empty
    // date, which is saved as no date (today would make the card expire at once).
    if (m_tableName.compare(QLatin1String("Member"), Qt::CaseInsensitive) == 0)
        for (const char *f : {"EndDate", "Birthday"})
            setItemText(QLatin1String(f), QStringLiteral("1901-01-01"));
    setItemText(QStringLiteral("AuthMan"), gUserName);
    setItemText(QStringLiteral("AuthDate"), DateText(now()).left(10));
    return true;
}

bool InputExController::SerialControlsSave(QString *error)
{
    if (!mAdoRs) {
        *error = QStringLiteral("没有可保存的记录");
        return false;
    }
    const bool adding = m_operType == 2 || m_operType == 8;
    if (m_writer) {
        if (!adding && mAdoRs->RecordCount() > 0 && !mAdoRs->IsEditing())
            mAdoRs->MoveFirst();
        const int id = m_writer(m_operType, adding ? 0 : m_recordId, *mAdoRs,
                                [this](Recordset &rs, QString *e) {
                                    return SerialAdoRs(m_items.get(), &rs, false, e) && SerialSpecialFields(rs, e);
                                },
                                error);
        if (id <= 0)
            return false;
        m_recordId = id;
        return true;
    }
    if (adding) {
        mAdoRs->AddNew();
        m_recordId = 0;
        if (hasItem(QStringLiteral("FilePath")) && mAdoRs->HasField(QStringLiteral("RelPath")))
            mAdoRs->SetValue(QStringLiteral("RelPath"), GetRelPath());
    } else {
        if (mAdoRs->RecordCount() == 0 || mAdoRs->Eof() || mAdoRs->Bof()) {
            *error = QStringLiteral("记录已不存在");
            return false;
        }
        mAdoRs->MoveFirst();
        m_recordId = int(Val(mAdoRs->Value(QStringLiteral("ID")).toString()));
    }
    if (!SerialAdoRs(m_items.get(), mAdoRs.get(), false, error))
        return false;
    if (!SerialSpecialFields(*mAdoRs, error))
        return false;
    const QString table = SqlCheckedName(m_tableName);
    if (adding && mAdoRs->HasField(QStringLiteral("ID"))) {
        m_recordId = UpdateNewID(*mAdoRs, recordDb(), table);
        if (m_recordId == 0) {
            *error = mAdoRs->LastError().isEmpty() ? recordDb().LastError() : mAdoRs->LastError();
            return false;
        }
    } else if (!mAdoRs->Update()) {
        *error = mAdoRs->LastError();
        return false;
    }
    return true;
}

bool InputExController::SerialSpecialFields(Recordset &rs, QString *)
{
    bool hasSName = false, hasBillMan = false, hasBillCode = false, hasRelId = false;
    for (int i = 0; i < rs.FieldCount(); ++i) {
        const QString name = rs.FieldName(i).toLower();
        if (name == QLatin1String("objid") && m_parentId > 0)
            rs.SetValue(i, m_parentId);
        else if (name == QLatin1String("groupid") && !hasItem(QStringLiteral("groupid")) && m_parentId > 0)
            rs.SetValue(i, m_parentId);
        else if (GetFieldKind(rs.FieldType(i)) == 2 && !hasItem(name) && rs.Value(i).toString().isEmpty()) {
            if (isOneOf(name, {"billdate", "lrdate", "bookindate", "jddate"}))
                rs.SetValue(i, now());
            else
                rs.SetValue(i, QVariant());
        }
        hasSName |= name == QLatin1String("sname");
        hasBillMan |= name == QLatin1String("billman");
        hasBillCode |= name == QLatin1String("billcode");
        hasRelId |= name == QLatin1String("relid");
    }
    if (hasSName)
        rs.SetValue(QStringLiteral("SName"), hasItem(QStringLiteral("SName"))
                                                 ? itemText(QStringLiteral("SName")).trimmed()
                                                 : GetPinyinCode(rs.Value(QStringLiteral("Name")).toString()));
    if (m_childParentId != 0 && m_operType != 3 && rs.HasField(QStringLiteral("ParentID")))
        rs.SetValue(QStringLiteral("ParentID"), m_childParentId);
    if (hasRelId && m_relId != 0)
        rs.SetValue(QStringLiteral("RelID"), m_relId);
    if (hasBillMan && rs.Value(QStringLiteral("BillMan")).toString().isEmpty() && !hasItem(QStringLiteral("BillMan")))
        rs.SetValue(QStringLiteral("BillMan"), gUserName);
    // A new record that the form gives no department (a member's top-up) belongs to the
    // department of the till that takes it: that department's takings and handover count it.
    if ((m_operType == 2 || m_operType == 8) && rs.HasField(QStringLiteral("OutDepartMent")) &&
        !hasItem(QStringLiteral("OutDepartMent")) && rs.Value(QStringLiteral("OutDepartMent")).toString().isEmpty() &&
        !gRun().CurDept.trimmed().isEmpty())
        rs.SetValue(QStringLiteral("OutDepartMent"), gRun().CurDept.trimmed());
    if (hasBillCode && rs.Value(QStringLiteral("BillCode")).toString().isEmpty() && !hasItem(QStringLiteral("BillCode")))
        rs.SetValue(QStringLiteral("BillCode"), nextCode(QStringLiteral("BillCode"), m_preCode, m_codeFormat));
    // On a server account set with files kept in the database, the attached file's contents
    // go with the record: a workstation that lacks the file writes it back from them. A file
    // that cannot be read leaves the record with its path only (the failure is logged).
    if (!mstrFileName.isEmpty() && gParmSet().FileSaveToDB == 1 && recordDb().DbKind() == DbAdo::KindServer
        && rs.HasField(QStringLiteral("ContB")))
        SavePicToField(rs.Fields(QStringLiteral("ContB")), mstrFileName);
    return true;
}

QString InputExController::nextCode(const QString &column, const QString &prefix, const QString &pattern) const
{
    return GetOrderCodeEx(m_tableName, column, prefix, pattern, DateText(now()), m_dateField);
}

void InputExController::FillNewCodes()
{
    if (m_autoCode) {
        if (hasItem(QStringLiteral("Code")) && mlngGridType != 6020)
            setItemText(QStringLiteral("Code"), nextCode(QStringLiteral("Code"), m_preCode, m_codeFormat));
        if (hasItem(QStringLiteral("BillCode")))
            setItemText(QStringLiteral("BillCode"), nextCode(QStringLiteral("BillCode"), m_preCode, m_codeFormat));
    }
    if (hasItem(QStringLiteral("BarCode")))
        setItemText(QStringLiteral("BarCode"),
                    nextCode(QStringLiteral("BarCode"), QString(),
                             IsNumeric(m_codeFormat) ? m_codeFormat : QStringLiteral("00000000")));
}

QString InputExController::GetRelPath() const
{
    if (m_rsParent && m_rsParent->RecordCount() > 0) {
        const QString code = m_rsParent->Value(QStringLiteral("Code")).toString();
        return m_parentPath.isEmpty() ? code : JoinPath(m_parentPath, code);
    }
    return m_parentPath;
}

// ---------------------------------------------------------------------------------------
// OK and checks

bool InputExController::CheckModifyRight()
{
    if (mlngGridType == 4048) {
        const QString a = itemText(QStringLiteral("PrjManager")), b = itemText(QStringLiteral("FZMan")),
                      c = itemText(QStringLiteral("JSMan"));
        // Two empty optional fields name nobody, so they are not the same person.
        auto same = [](const QString &x, const QString &y) { return !x.isEmpty() && x == y; };
        if (same(a, b) || same(a, c) || same(b, c)) {
            msg(QStringLiteral("项目经理跟质量工程师项目副经理不能为同一个人！ "), MsgService::OKOnly, MsgService::Exclamation);
            return false;
        }
        if (m_operType == 3 && denied(m_rightId, 5) && gUserName != a && gUserName != b && gUserName != c) {
            msg(QStringLiteral("只有具有项目管理审核权限能够修改项目信息，或者自己建立的项目能够修改自己的项目！ "),
                MsgService::OKOnly, MsgService::Exclamation);
            return false;
        }
        return true;
    }
    if (m_recordBillMan.isEmpty() || m_recordBillMan == gUserName || !denied(m_rightId, 5))
        return true;
    msg(QStringLiteral("只有具审核权限能够修改其他人的信息，无审核权限只能修改自己的信息！ "), MsgService::OKOnly,
        MsgService::Exclamation);
    return false;
}

bool InputExController::IsValidCrm(const QString &strTableName)
{
    const QString table = SqlCheckedName(strTableName);
    const QStringList names = m_checkFieldList.split(QLatin1Char('|'), Qt::SkipEmptyParts);
    for (const QString &name : names) {
        ControlItem *item = m_items ? m_items->GetItem(name) : nullptr;
        if (!item || item->Text().isEmpty())
            continue;
        const QString col = SqlCheckedName(name);
        if (col.isEmpty() || table.isEmpty())
            continue;
        // The record being edited is excluded by its key: two records may share a code.
        QString sql = QStringLiteral("Select * From ") + table + QStringLiteral(" Where ") + col + QStringLiteral(" =?");
        QVariantList params{item->Text()};
        if (m_operType == 3 && m_recordId > 0) {
            sql += QStringLiteral(" And ID<>?");
            params << m_recordId;
        }
        RecordsetPtr rs = recordDb().OpenRecordsetParams(sql, params);
        if (!rs) {
            WriteErrLog(kOwner, QStringLiteral("IsValidCrm"), QStringLiteral("strsql=") + sql, recordDb().LastError());
            return false;
        }
        if (rs->RecordCount() > 0) {
            const QString text = name + QStringLiteral("[") + rs->Value(col).toString()
                                 + QStringLiteral("]资料已经存在，是否继续录入？");
            if (msg(text, MsgService::YesNo, MsgService::Question) != MsgService::Yes) {
                item->SetFocus();
                return false;
            }
        }
    }
    return true;
}


void InputExController::AutoEquipPD()
{
    if (!hasItem(QStringLiteral("DepartMent"))) {
        msg(QStringLiteral("无部门设置字段，无法自动盘点！"), MsgService::OKOnly, MsgService::NoIcon);
        return;
    }
    // Scrapped equipment keeps its row but is no longer counted.
    RecordsetPtr rs = db().OpenRecordsetParams(QStringLiteral("Select *, ID As ObjID From EquipMent Where UseDepartment=? "
                                                              "And (DelFlag Is Null Or DelFlag=0) Order By ID"),
                                               {itemText(QStringLiteral("DepartMent")).trimmed()});
    if (!rs) {
        WriteErrLog(kOwner, QStringLiteral("AutoEquipPD"), QString(), db().LastError());
        return;
    }
    LoadGridByRs(m_grid, *rs, true);
}

EquipDocument InputExController::equipDocument() const
{
    EquipDocument doc;
    doc.gridType = mlngGridType;
    doc.recordId = m_recordId;
    doc.relId = m_relId;
    static const char *const fields[] = {"WXDate", "WXEndDate", "WXState", "BillCode", "BYType", "WXCorpType",
                                         "JYDate", "JYState", "SYBeginDate", "SYEndDate", "BillDate", "ProjName",
                                         "ZCIOType", "NewDepartMent", "NewBGMan", "DBState", "DateL", "DelFlag",
                                         "DelReason", "ObjID", "DBType", "DepartMent"};
    for (const char *f : fields) {
        const QString name = QLatin1String(f);
        if (hasItem(name))
            doc.header.insert(name.toLower(), itemText(name));
    }
    if (ControlItem *g = m_items ? m_items->GetItem(QStringLiteral("GroupID")) : nullptr; g && g->cmbBox)
        doc.header.insert(QStringLiteral("groupid"), QString::number(g->SelectedItemData()));
    doc.equipId = doc.Has(QStringLiteral("ObjID")) ? int(Val(doc.Field(QStringLiteral("ObjID")))) : m_parentId;
    if (doc.equipId == 0)
        doc.equipId = m_parentId;
    for (int r = m_grid.FixedRows(); r < m_grid.Rows(); ++r) {
        QHash<QString, QString> row;
        for (int c = m_grid.FixedCols(); c < m_grid.Cols(); ++c)
            if (const QString key = m_grid.ColKey(c); !key.isEmpty())
                row.insert(key.toLower(), m_grid.TextMatrix(r, c));
        if (!row.value(QStringLiteral("objid")).trimmed().isEmpty())
            doc.rows << row;
        if (FlexRowObjectPtr line = m_grid.RowObjectBase(r))
            doc.lines << line;
    }
    return doc;
}

bool InputExController::SaveData(bool bHide)
{
    m_hideRequested = false;
    const int oper = m_operType == 8 ? 2 : m_operType;
    if (checkDenied(m_rightId, oper))
        return false;
    if (m_parentId == -3) {
        m_hideRequested = bHide;
        return true;
    }
    if (!m_items)
        return false;
    if (!CheckModifyRight())
        return false;
    if (!CheckNotNullCtrls(*m_items))
        return false;
    if (!m_saved) {
        if (hasItem(QStringLiteral("Pwd")) && hasItem(QStringLiteral("PwdEx"))
            && itemText(QStringLiteral("Pwd")) != itemText(QStringLiteral("PwdEx"))) {
            msg(QStringLiteral("两次密码输入不一致！"), MsgService::OKOnly, MsgService::Exclamation);
            return false;
        }
        if (ControlItem *g = m_items->GetItem(QStringLiteral("GroupID"));
            g && g->cmbBox && g->ListIndex() < 0 && !g->LoadedId.isValid()) {
            msg(QStringLiteral("请选定分组！"), MsgService::OKOnly, MsgService::Exclamation);
            g->SetFocus();
            return false;
        }
        static const QStringList groups{"Pub_CusGroup", "RS_EmpGroup", "Pub_VenGroup", "HT_Group", "Equip_Group"};
        if (groups.contains(m_tableGroup) && !m_tableName.isEmpty() && !IsValidCrm(m_tableName))
            return false;
        if (m_tableName.toUpper() == QLatin1String("HT_SFB") && hasItem(QStringLiteral("SSMoney"))
            && hasItem(QStringLiteral("YSMoney"))) {
            // Read as the save reads them ("1,234.5" is no 1); a text that is no number is
            // refused by the save itself.
            const double ss = ParseNumberInput(itemText(QStringLiteral("SSMoney"))).value_or(0);
            const double ys = ParseNumberInput(itemText(QStringLiteral("YSMoney"))).value_or(0);
            if (ys < ss
                && msg(QStringLiteral("实际收款[") + num(ss) + QStringLiteral("]大于收付款计划金额[") + num(ys)
                           + QStringLiteral("]，是否强制执行本次操作？"),
                       MsgService::YesNo, MsgService::Question)
                       != MsgService::Yes)
                return false;
        }
        if ((m_operType == 2 || m_operType == 8) && CheckCode == QLatin1String("1") && hasItem(QStringLiteral("Code"))) {
            const QString code = itemText(QStringLiteral("Code"));
            const QString table = SqlCheckedName(m_tableName);
            RecordsetPtr rs = table.isEmpty() ? RecordsetPtr()
                                              : recordDb().OpenRecordsetParams(
                                                    QStringLiteral("Select ID From ") + table + QStringLiteral(" Where Code=?"),
                                                    {code});
            if (rs && rs->RecordCount() > 0
                && msg(QStringLiteral("编码[") + code + QStringLiteral("]已存在，是否继续增加？"), MsgService::YesNo,
                       MsgService::Question)
                       != MsgService::Yes)
                return false;
        }

        // The equipment module refuses documents it cannot apply before anything is written.
        const bool equip = isEquipDocument(mlngGridType);
        if (equip && gFormServices().EquipCheckSave) {
            QString refused;
            if (!gFormServices().EquipCheckSave(recordDb(), equipDocument(), &refused)) {
                if (!refused.isEmpty())  // empty: the user cancelled a question
                    msg(refused, MsgService::OKOnly, MsgService::Exclamation);
                return false;
            }
        }

        // A running record's hours so far follow its period as saved, whether or not the
        // period box was left before OK.
        if (hasItem(QStringLiteral("LJYZHours")) && hasItem(QStringLiteral("Period")))
            setItemText(QStringLiteral("LJYZHours"), num(runningHours(m_operType == 3 ? m_recordId : 0)
                                                         + Val(itemText(QStringLiteral("Period")))));

        // The record, its detail rows and the related tables: all of it or nothing.
        QString error;
        const int keepId = m_operType == 2 ? 0 : m_recordId;
        bool ok = false;
        {
            DbAdo &target = recordDb();
            DbTransaction tx(target);
            ok = SerialControlsSave(&error);
            if (ok && m_needAuth > 0 && mAdoRs) {
                // The approval list follows the record, in the same transaction.
                ok = gFormServices().AddEditAuthList
                     && gFormServices().AddEditAuthList(target, mlngGridType, m_docCaption, m_tableName, *mAdoRs);
                if (!ok)
                    error = QStringLiteral("审核列表没有写入");
            }
            if (ok && mlngGridTypeC > 0)
                ok = SaveProp(&error);
            if (ok && gFormServices().UpdateRelTablesOnSave) {
                const bool noGrid = mlngGridType == 4077 || mlngGridType == 4106;
                ok = gFormServices().UpdateRelTablesOnSave(target, *m_items, m_tableName, m_parentId,
                                                           noGrid ? 0 : m_recordId, noGrid ? nullptr : &m_grid, &error);
            }
            // The register and the figures the equipment document changes, in the same
            // transaction.
            if (ok && equip && gFormServices().EquipAfterSave)
                ok = gFormServices().EquipAfterSave(target, equipDocument(), &error);
            if (ok && !tx.Commit()) {
                ok = false;
                error = target.LastError();
            }
        }
        if (!ok) {
            if (mAdoRs && mAdoRs->IsEditing())
                mAdoRs->CancelUpdate();
            // The rolled-back row is read again, so that the next save writes every field
            // the user changed and not only those that differ from the lost attempt.
            const QString table = SqlCheckedName(m_tableName);
            if (keepId > 0)
                mAdoRs = GetRsByID(keepId, &recordDb(), table);
            else if (!table.isEmpty() && m_operType == 2)
                mAdoRs = recordDb().OpenRecordset(QStringLiteral("Select * From ") + table
                                                  + QStringLiteral(" Where ID= -1 Order By ID"));
            m_recordId = keepId;
            WriteErrLog(kOwner, QStringLiteral("SaveData"), QString(), error);
            msg(QStringLiteral("保存失败：") + (error.isEmpty() ? QStringLiteral("数据库没有写入该记录") : error),
                MsgService::OKOnly, MsgService::Exclamation);
            return false;
        }
        if (equip && gFormServices().EquipAfterCommit)
            gFormServices().EquipAfterCommit();
        // A return may leave its project without equipment away from the base.
        if (mlngGridType == 6073 && hasItem(QStringLiteral("ProjName")))
            HideReturnedProject(itemText(QStringLiteral("ProjName")));
        // Stored detail rows are now those in the grid.
        if (mlngGridTypeC > 0) {
            m_storedDetailIds.clear();
            const int idCol = m_grid.ColIndex(QStringLiteral("ID"));
            if (idCol >= 0)
                for (int r = m_grid.FixedRows(); r < m_grid.Rows(); ++r)
                    if (const int id = int(Val(m_grid.TextMatrix(r, idCol))); id > 0)
                        m_storedDetailIds.insert(id);
        }
        const int addedMode = m_operType;
        // From now on the dialog shows the stored record: a later save updates it.
        if (RecordsetPtr again = GetRsByID(m_recordId, &recordDb(), m_tableName); again && again->RecordCount() > 0)
            mAdoRs = again;
        if (!m_treeMode)
            LoadRecordToCallerGrid();
        if (addedMode == 2 || addedMode == 8) {
            if (AddType == 1)
                FillNewCodes();
            else
                m_operType = 3;
        }
        if (mAdoRs && mAdoRs->HasField(QStringLiteral("BillMan")))
            m_recordBillMan = mAdoRs->Value(QStringLiteral("BillMan")).toString();
    }
    mRet = 1;
    m_saved = true;
    const bool keepAdding = AddType == 1 && m_operType != 3;
    if (keepAdding)
        m_saved = false;
    else if (bHide)
        m_hideRequested = true;
    m_changed = false;
    return true;
}

int InputExController::LoadRecordToCallerGrid()
{
    FlexGrid *grid = m_callerGrid.get();
    if (!grid || !mAdoRs)
        return 0;
    int row = grid->Row();
    if (m_operType == 2 || m_operType == 8)
        row = GridAddRow(grid, true);
    if (row < grid->FixedRows())
        return 0;
    mAdoRs->MoveFirst();
    LoadGridRowByRs(grid, *mAdoRs, row);
    const int groupCol = grid->ColIndex(QStringLiteral("GroupName"));
    if (groupCol > 0 && hasItem(QStringLiteral("GroupID")))
        grid->SetTextMatrix(row, groupCol, itemText(QStringLiteral("GroupID")));
    if (m_childParentId != 0) {
        grid->SetIsSubtotal(row, true);
        grid->SetRowOutlineLevel(row, 1);
    }
    RefreshOrderNo(*grid, true, &recordDb(), m_tableName);
    return row;
}

void InputExController::ProcCancel()
{
    mRet = 2;
    m_cancelled = true;
    m_hideRequested = true;
}

bool InputExController::QueryClose()
{
    // A record typed after an earlier save (keep adding) is asked about too.
    if (!m_changed || m_cancelled)
        return true;
    if (msg(QStringLiteral("单据已经改变，是否保存当前单据?"), MsgService::YesNo, MsgService::Question) != MsgService::Yes) {
        m_changed = false;
        return true;
    }
    // A refused save keeps the changed flag: closing again asks again.
    if (!SaveData(true))
        return false;
    return !(AddType == 1 && m_operType != 3);
}

void InputExController::Unload()
{
    WriteSetting(AddTypeSettingName(), AddType);
    WriteSetting(CheckCodeSettingName(), CheckCode);
    if (mlngGridTypeC > 0)
        SaveGridColWidth(&m_grid, mlngGridTypeC);
}

void InputExController::AddLike()
{
    m_operType = 2;
    m_saved = false;
    m_caption = m_docCaption + QStringLiteral("_增加类似");
    FillNewCodes();
    if (AddLikeVisible)
        OkEnabled = true;
}

QString InputExController::ReportTemplatePath() const
{
    const QString file = ReportFile.isEmpty() ? m_rptFileName : ReportFile;
    QString base = file.section(QLatin1Char('/'), -1).section(QLatin1Char('\\'), -1);
    if (base.contains(QLatin1Char('.')))
        base = base.left(base.lastIndexOf(QLatin1Char('.')));
    QString folder = gRun().DftPathRpt;
    if (!m_parentPath.isEmpty())
        folder += QLatin1Char('/') + m_parentPath;
    return folder + QLatin1Char('/') + base + QStringLiteral(".tab");
}

bool InputExController::ProcPrintPreview(int lOpenType, int lDirectToPrint)
{
    m_printParms.clear();
    if (checkDenied(m_rightId, 7))
        return false;
    if (RecordsetPtr info = db().OpenRecordset(QStringLiteral("Select * From Sys_Info ")))
        for (; !info->Eof(); info->MoveNext())
            m_printParms.insert(QStringLiteral("l_") + info->Value(QStringLiteral("Code")).toString().toLower(),
                                info->Value(QStringLiteral("Cont")).toString());
    // Who printed it, as on the program's other prints.
    m_printParms.insert(QStringLiteral("billman"), gUserName);
    const QString path = ReportTemplatePath();
    // The design page starts a template that is not there yet; only a print needs one.
    if (lOpenType != 1 && !QFileInfo::exists(path)) {
        msg(QStringLiteral("报表文件[") + path + QStringLiteral("]不存在，请在样式设计中选择相应的报表文件！"),
            MsgService::OKOnly, MsgService::Exclamation);
        return false;
    }
    if (QFileInfo(path).completeBaseName() == QStringLiteral("工程项目财务结算单") && lOpenType == 0) {
        QString state;
        if (mAdoRs && mAdoRs->RecordCount() > 0) {
            mAdoRs->MoveFirst();
            state = mAdoRs->Value(QStringLiteral("WGState")).toString();
        }
        if (state != QStringLiteral("完工")) {
            msg(QStringLiteral("项目信息还有未完善的部分，具体请查看该项目属性页对应项目结算信息,建议先做完该项目的项目审核工作再打印!"),
                MsgService::OKOnly, MsgService::Exclamation);
            return false;
        }
    }
    RecordsetPtr main, detail;
    if (mlngGridTypeC < 1) {
        main = m_rsParent && m_rsParent->IsOpen() ? m_rsParent : mAdoRs;
        detail = mAdoRs;
    } else {
        main = mAdoRs;
        if (m_rsParent && m_rsParent->RecordCount() > 0) {
            m_rsParent->MoveFirst();
            // Company information keeps its value when a parent field has the same name.
            for (int i = 0; i < m_rsParent->FieldCount(); ++i) {
                const QString key = QStringLiteral("l_") + m_rsParent->FieldName(i).toLower();
                if (!m_printParms.contains(key))
                    m_printParms.insert(key, m_rsParent->Value(i).toString());
            }
        }
        const QString table = SqlCheckedName(m_tableName);
        RecordsetPtr joined;
        if (m_tableName == QLatin1String("Equip_WX") && mlngGridTypeC > 6000 && mlngGridTypeC < 7000)
            joined = db().OpenRecordsetParams(
                QStringLiteral("Select M.Code, M.BarCode, M.Name, M.XHType, M.Factory, M.GBCode, M.BuildDate, "
                               "M.UseDepartment, M.UseState, M.Address, M.BGMan, P.* From EquipMent As M Inner Join ")
                    + table + QStringLiteral(" As P On M.ID=P.ObjID Where P.ID=?"),
                {m_recordId});
        else if (mlngGridType == 4051 || mlngGridType == 4054)
            joined = db().OpenRecordsetParams(QStringLiteral("Select M.BarCode, P.* From HTB As M Inner Join ") + table
                                                  + QStringLiteral(" As P On M.Code=P.HTCode Where P.ID=?"),
                                              {m_recordId});
        if (joined)
            main = joined;
        QString view = SqlCheckedName(mstrTableSubView.isEmpty() ? mstrTableSub : mstrTableSubView);
        if (!view.isEmpty() && !(db().TableExists(view) || db().ViewExists(view)))
            view = SqlCheckedName(mstrTableSub);
        if (!view.isEmpty())
            detail = db().OpenRecordsetParams(QStringLiteral("Select * From ") + view + QStringLiteral(" Where PID=?"),
                                              {m_recordId});
    }
    if (!detail)
        detail = main;
    if (!main || !gFormServices().PrintRecord) {
        msg(FunctionNotAvailableText(), MsgService::OKOnly, MsgService::Information);
        return false;
    }
    return gFormServices().PrintRecord(m_items ? m_items->mForm.data() : nullptr, path, *main, *detail, m_printParms,
                                       lOpenType, lDirectToPrint);
}

bool InputExController::MaySetFieldLists()
{
    if (denied(1073, 1) || denied(1249, 1)) {
        msg(QStringLiteral("用户") + gUserName + QStringLiteral("没有对该操作的权限，请联系管理员为您开通权限！\r\r")
                + QStringLiteral("您也可以 单击 【文件】再选择【用户设置】或者【操作员管理】进行操作授权！"),
            MsgService::OKOnly, MsgService::Exclamation);
        return false;
    }
    return true;
}

void InputExController::SetFieldList(bool secret, const QStringList &keys)
{
    QString list;
    for (const QString &k : keys)
        list += k + QLatin1Char('|');
    if (secret) {
        m_secretFieldList = list;
        SetSecretFieldList(mlngGridType, list);
    } else {
        m_checkFieldList = list;
        SetSysParm(QStringLiteral("fieldlist") + m_tableName, list);
    }
}

bool InputExController::SelectObject()
{
    const QString g = m_tableGroup.toLower();
    QWidget *host = m_items ? m_items->mForm.data() : nullptr;
    const FormServices &fs = gFormServices();
    if (g == QLatin1String("equipment") && fs.PickObjects) {
        m_lastButtonField = QStringLiteral("objid");
        fs.PickObjects(host, 6, 0, QString());
        return true;
    }
    if (g == QLatin1String("htb") && fs.PickContract) {
        m_lastButtonField = QStringLiteral("objid");
        fs.PickContract(host, m_lastButtonField);
        return true;
    }
    return false;
}

void InputExController::SetCtrlRights()
{
    if (!m_items)
        return;
    if (hasItem(QStringLiteral("Pwd")) && hasItem(QStringLiteral("PwdEx"))) {
        ControlItems::QuietScope quiet(*m_items);
        setItemText(QStringLiteral("PwdEx"), itemText(QStringLiteral("Pwd")));
    }
    if (mlngGridType == 6003)
        PropAddVisible = true;
    if (denied(m_rightId, 5))
        AuditVisible = false;
    if (mlngGridType == 4108)
        for (const char *f : {"ZCIOType", "JCState"})
            if (ControlItem *i = m_items->GetItem(QLatin1String(f)))
                i->SetEnabled(false);
    if (denied(m_rightId, 6) && !m_secretFieldList.isEmpty()) {
        for (const QString &name : m_secretFieldList.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
            ControlItem *i = m_items->GetItem(name);
            if (!i)
                continue;
            i->SetEnabled(false);
            if (i->ControlType == FieldKind::Text && i->txtBox)
                i->txtBox->setEchoMode(QLineEdit::Password);
            else
                i->SetVisible(false);
        }
    }
}

// ---------------------------------------------------------------------------------------
// Detail rows

void InputExController::LoadProp()
{
    m_recordId = mAdoRs && mAdoRs->RecordCount() > 0 ? int(Val(mAdoRs->Value(QStringLiteral("ID")).toString())) : 0;
    m_storedDetailIds.clear();
    if (m_recordId < 1)
        return;
    if (mstrTableSubView.isEmpty())
        mstrTableSubView = mstrTableSub;
    // The detail rows live beside the record, on the record's connection.
    DbAdo &d = recordDb();
    QString source = SqlCheckedName(mstrTableSubView);
    if (source.isEmpty() || !(d.TableExists(source) || d.ViewExists(source)))
        source = SqlCheckedName(mstrTableSub);
    if (source.isEmpty())
        return;
    LoadGridBySQL(m_grid, d, QStringLiteral("Select * From ") + source + QStringLiteral(" Where PID=")
                                    + QString::number(m_recordId) + QStringLiteral(" Order By ID"),
                  true, 0, true);
    const int idCol = m_grid.ColIndex(QStringLiteral("ID"));
    if (idCol >= 0)
        for (int r = m_grid.FixedRows(); r < m_grid.Rows(); ++r)
            if (const int id = int(Val(m_grid.TextMatrix(r, idCol))); id > 0)
                m_storedDetailIds.insert(id);
}

void InputExController::LoadRelPlanRows()
{
    if (mlngGridTypeC != 6023 || m_relId < 1)
        return;
    LoadGridBySQL(m_grid, db(), QStringLiteral("Select * From v_Equip_JYJH Where ID=") + QString::number(m_relId),
                  true, 0, true);
    const int c = m_grid.ColIndex(QStringLiteral("RelID"));
    if (c > 0 && m_grid.Rows() > m_grid.FixedRows())
        m_grid.SetTextMatrix(m_grid.Rows() - 1, c, QString::number(m_relId));
}

bool InputExController::SaveProp(QString *error)
{
    if (m_recordId < 1)
        return true;
    const QString table = SqlCheckedName(mstrTableSub);
    if (table.isEmpty()) {
        *error = QStringLiteral("明细表名无效：") + mstrTableSub;
        return false;
    }
    // Inside the record's transaction, on its connection.
    DbAdo &d = recordDb();
    RecordsetPtr shape = d.OpenRecordset(QStringLiteral("Select * From ") + table + QStringLiteral(" Where PID= -1"));
    if (!shape) {
        *error = d.LastError();
        return false;
    }
    // The grid columns that the table stores, with the column's type.
    struct Stored
    {
        int col;
        QString field;
        int type;
    };
    QList<Stored> stored;
    for (int c = m_grid.FixedCols(); c < m_grid.Cols(); ++c) {
        const int f = shape->FieldIndex(m_grid.ColKey(c));
        if (f < 0)
            continue;
        const QString name = shape->FieldName(f);
        if (name.compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0
            || name.compare(QLatin1String("PID"), Qt::CaseInsensitive) == 0)
            continue;
        stored.append({c, name, shape->FieldType(f)});
    }
    const bool adding = m_operType == 2 || m_operType == 8;
    const int idCol = m_grid.ColIndex(QStringLiteral("ID"));
    // A grid that does not show the rows' IDs cannot tell its rows apart: its rows replace
    // the stored ones (inside the save's transaction).
    if (!adding && idCol < 0
        && !d.ExecuteSqlParams(QStringLiteral("Delete From ") + table + QStringLiteral(" Where PID=?"), {m_recordId})) {
        *error = d.LastError();
        return false;
    }
    QSet<int> kept;
    for (int r = m_grid.FixedRows(); r < m_grid.Rows(); ++r) {
        const int id = idCol >= 0 ? int(Val(m_grid.TextMatrix(r, idCol))) : 0;
        if (!adding && id > 0 && m_storedDetailIds.contains(id)) {
            if (stored.isEmpty()) {
                kept.insert(id);
                continue;
            }
            QString sql = QStringLiteral("Update ") + table + QStringLiteral(" Set ");
            QVariantList params;
            for (int i = 0; i < stored.size(); ++i) {
                sql += (i ? QStringLiteral(", ") : QString()) + stored[i].field + QStringLiteral("=?");
                const std::optional<QVariant> v = CellValue(m_grid.TextMatrix(r, stored[i].col), stored[i].type,
                                                            cellCaption(m_grid, r, stored[i].col), error);
                if (!v)
                    return false;
                params << *v;
            }
            sql += QStringLiteral(" Where ID=? And PID=?");
            params << id << m_recordId;
            if (!d.ExecuteSqlParams(sql, params)) {
                *error = d.LastError();
                return false;
            }
            if (d.RowsAffected() > 0) {
                kept.insert(id);
                continue;
            }
            // Removed meanwhile elsewhere: stored again as a new row.
        }
        QVariantMap values;
        for (const Stored &s : stored) {
            const std::optional<QVariant> v =
                CellValue(m_grid.TextMatrix(r, s.col), s.type, cellCaption(m_grid, r, s.col), error);
            if (!v)
                return false;
            values.insert(s.field, *v);
        }
        values.insert(QStringLiteral("PID"), m_recordId);
        const int newId = InsertNewIDRow(d, table, values, QString(), error);
        if (newId == 0)
            return false;
        kept.insert(newId);
        if (idCol >= 0)
            m_grid.SetTextMatrix(r, idCol, QString::number(newId));
    }
    if (!adding) {
        for (int id : std::as_const(m_storedDetailIds)) {
            if (kept.contains(id))
                continue;
            if (!d.ExecuteSqlParams(QStringLiteral("Delete From ") + table + QStringLiteral(" Where ID=? And PID=?"),
                                    {id, m_recordId})) {
                *error = d.LastError();
                return false;
            }
        }
    }
    return true;
}

void InputExController::DelProp()
{
    QList<int> rows;
    for (int i = 0; i < m_grid.SelectedRows(); ++i)
        if (const int r = m_grid.SelectedRow(i); r >= m_grid.FixedRows())
            rows << r;
    if (rows.isEmpty() && m_grid.Row() >= m_grid.FixedRows() && m_grid.Row() < m_grid.Rows())
        rows << m_grid.Row();
    const int sysCol = m_grid.ColIndex(QStringLiteral("IsSys"));
    if (sysCol >= 0)
        for (int r : std::as_const(rows))
            if (FlexGrid::TextIsTrue(m_grid.TextMatrix(r, sysCol))) {
                msg(QStringLiteral("不能删除系统初始化数据！"), MsgService::OKOnly, MsgService::Exclamation);
                return;
            }
    if (rows.isEmpty())
        return;
    m_grid.RemoveRows(std::vector<int>(rows.begin(), rows.end()));
    m_changed = true;
    m_saved = false;
    CalcTotalPrice();
}

void InputExController::CalcTotalPrice()
{
    if (hasItem(QStringLiteral("TotalPrice")))
        setItemText(QStringLiteral("TotalPrice"), num(GetGridColSum(m_grid, QStringLiteral("SumP"))));
}

bool InputExController::PropToolbar(const QString &key)
{
    m_lastButtonField.clear();
    if (key == QLatin1String("Add")) {
        if (GridLineService *svc = GridLines::Installed())
            InsertMtl(svc->NewLine(), true);
        return true;
    }
    if (key == QLatin1String("Delete")) {
        DelProp();
        return true;
    }
    if (key != QLatin1String("Sel"))
        return false;
    QWidget *host = m_items ? m_items->mForm.data() : nullptr;
    const FormServices &fs = gFormServices();
    if (mlngGridType == 6003) {
        if (!fs.PickGoodsLines)
            return false;
        FlexRowObjectPtr current;
        if (m_grid.Row() >= m_grid.FixedRows() && m_grid.Row() < m_grid.Rows())
            current = m_grid.RowObjectBase(m_grid.Row());
        fs.PickGoodsLines(host, current);
        return true;
    }
    if (isOneOf(QString::number(mlngGridType), {"6026", "6027", "6053", "6073", "6074"})) {
        if (!fs.PickObjects)
            return false;
        QString cond;
        if (mlngGridType == 6053 && !itemText(QStringLiteral("OldDepartMent")).isEmpty())
            cond = QStringLiteral(" UseDepartMent=") + SqlText(itemText(QStringLiteral("OldDepartMent")));
        fs.PickObjects(host, 38, 1, cond);
        return true;
    }
    if (m_propType == 6) {
        if (!fs.PickObjects)
            return false;
        fs.PickObjects(host, 6, 1, QString());
        return true;
    }
    if (m_propType == 7) {
        if (!fs.PickEmployee)
            return false;
        fs.PickEmployee(host, 1);
        return true;
    }
    if (!fs.PickRelOrder)
        return false;
    fs.PickRelOrder(host, mstrTableRel, m_dateCode, mlngGridTypeC + 1);
    return true;
}

bool InputExController::DetailCellEditable(int row, int col) const
{
    const QString key = m_grid.ColKey(col);
    if (key.compare(QLatin1String("Code"), Qt::CaseInsensitive) == 0
        || key.compare(QLatin1String("Name"), Qt::CaseInsensitive) == 0) {
        if (mlngGridType != 4051)
            return false;
        const int c = m_grid.ColIndex(QStringLiteral("ObjID"));
        return !(c >= 0 && Val(m_grid.TextMatrix(row, c)) > 0);
    }
    if (key.compare(QLatin1String("ZSCode"), Qt::CaseInsensitive) == 0
        || key.compare(QLatin1String("JYCost"), Qt::CaseInsensitive) == 0)
        return m_inspectionDone;
    return true;
}

bool InputExController::DetailCellAccepts(int row, int col, const QString &text) const
{
    if (!isNumberCell(m_grid.ColKey(col).toLower()))
        return true;
    QString message;
    if (TakeNumberInput(text, cellCaption(m_grid, row, col), &message))
        return true;
    msg(message, MsgService::OKOnly, MsgService::Exclamation);
    return false;
}

void InputExController::DetailCellEdited(int row, int col, const QString &text)
{
    const QString key = m_grid.ColKey(col).toLower();
    m_changed = true;
    m_saved = false;
    if (key == QLatin1String("amount") || key == QLatin1String("price")) {
        // The text has passed DetailCellAccepts.
        const double v = ParseNumberInput(text).value_or(0);
        m_grid.SetTextMatrix(row, col, num(v));
        const QString other = key == QLatin1String("amount") ? QStringLiteral("Price") : QStringLiteral("Amount");
        const int oc = m_grid.ColIndex(other), sc = m_grid.ColIndex(QStringLiteral("SumP"));
        if (oc >= 1 && sc >= 0)
            m_grid.SetTextMatrix(row, sc, num(v * Val(m_grid.TextMatrix(row, oc))));
        else if (key == QLatin1String("price") && oc >= 0 && sc >= 0)
            m_grid.SetTextMatrix(row, sc, num(v * Val(m_grid.TextMatrix(row, oc))));
        if (key == QLatin1String("amount"))
            updateAmountDiff(row);
        CalcTotalPrice();
        return;
    }
    if (key == QLatin1String("amountex")) {
        // The counted amount of an equipment row: its difference to the book amount follows.
        m_grid.SetTextMatrix(row, col, num(ParseNumberInput(text).value_or(0)));
        updateAmountDiff(row);
        return;
    }
    m_grid.SetTextMatrix(row, col, text);
}

void InputExController::updateAmountDiff(int row)
{
    const int ex = m_grid.ColIndex(QStringLiteral("AmountEx")), diff = m_grid.ColIndex(QStringLiteral("AmountDiff"));
    const int book = m_grid.ColIndex(QStringLiteral("Amount"));
    if (ex < 0 || diff < 0)
        return;
    m_grid.SetTextMatrix(row, diff,
                         num(Val(m_grid.TextMatrix(row, ex)) - (book >= 0 ? Val(m_grid.TextMatrix(row, book)) : 0)));
}

// ---------------------------------------------------------------------------------------
// Picked objects, goods rows, related documents, bar codes

void InputExController::SetControlText(const QString &sCode, const QString &sText, int lID)
{
    if (m_lastButtonField.isEmpty()) {
        InsertObjByCode(sCode, lID);
        return;
    }
    if (m_parentId == -3) {
        if (RecordsetPtr rs = GetRsByID(lID, &db(), m_tableName)) {
            mAdoRs = rs;
            m_objDetail = GetTextFromRs(mlngGridType, *rs);
        }
        return;
    }
    const QString f = m_lastButtonField.toLower();
    if (f == QLatin1String("objid") || f == QLatin1String("objname")) {
        m_parentId = lID;
        struct Owner
        {
            int from, to;
            const char *table;
            int detail;
        };
        static const Owner owners[] = {{2001, 2998, "Pub_Vender", 2001}, {3001, 3998, "Pub_Customer", 3001},
                                       {4001, 4998, "HTB", 4001},        {6001, 6998, "EquipMent", 6001},
                                       {7001, 7998, "RS_Employee", 7001}};
        for (const Owner &o : owners) {
            if (mlngGridType < o.from || mlngGridType > o.to)
                continue;
            if (o.detail == 4001) {
                int id = lID;
                FillContractCtrls(*m_items, QString(), id);
            }
            RecordsetPtr p = GetRsByID(lID, &db(), QLatin1String(o.table));
            if (!p || p->RecordCount() == 0)
                return;
            m_rsParent = p;
            setItemText(QStringLiteral("objname"), p->Value(QStringLiteral("Name")).toString());
            m_objDetail = GetTextFromRs(o.detail, *p);
        }
        return;
    }
    if (f == QLatin1String("htcode") || f == QLatin1String("projname")) {
        RecordsetPtr p = GetRsByID(lID, &db(), QStringLiteral("HTB"));
        if (!p || p->RecordCount() == 0)
            return;
        m_rsParent = p;
        int id = lID;
        FillContractCtrls(*m_items, QString(), id);
        m_parentId = lID;
        return;
    }
    if (f == QLatin1String("yzname") || f == QLatin1String("yzcode")) {
        RecordsetPtr seal = GetRsByID(lID, &db(), QStringLiteral("HT_YZB"));
        if (!seal || seal->RecordCount() == 0)
            return;
        if (seal->Value(QStringLiteral("YZState")).toString() != QStringLiteral("正常")) {
            msg(QStringLiteral("印章【") + sCode + QStringLiteral("】不是正常状态,请选择完好状态印章！"), MsgService::OKOnly,
                MsgService::Exclamation);
            return;
        }
        const QString proj = seal->Value(QStringLiteral("ProjName")).toString();
        if (!proj.isEmpty()) {
            msg(QStringLiteral("印章【") + sCode + QStringLiteral("】已经借出工程【") + proj
                    + QStringLiteral("】了,请选择还未使用的工程！"),
                MsgService::OKOnly, MsgService::Exclamation);
            return;
        }
        setItemText(QStringLiteral("yzcode"), sCode);
        setItemText(QStringLiteral("yzname"), sText);
        return;
    }
    if (f == QLatin1String("authmanlist")) {
        ControlItem *i = m_items->GetItem(f);
        if (!i)
            return;
        const QString cur = i->Text();
        if (cur.isEmpty())
            i->SetText(sText);
        else if (!cur.contains(sText))
            i->SetText(cur + QStringLiteral(",") + sText);
        return;
    }
    setItemText(m_lastButtonField, sText);
}

void InputExController::InsertObjByCode(const QString &sCode, int lID)
{
    const int codeCol = m_grid.ColIndex(QStringLiteral("Code"));
    if (codeCol >= 0 && m_grid.FindRow(sCode, m_grid.FixedRows(), codeCol, true) >= 0)
        return;
    if (RecordsetPtr rs = GetRsByID(lID, &db(), mstrTableRel))
        insertEquipRow(*rs, 1);
    CalcTotalPrice();
}

void InputExController::insertEquipRow(Recordset &rs, double amount)
{
    // The equipment module refuses what the document kind may not take; a new row starts
    // intact, leaving the department the equipment is used in.
    if (rs.RecordCount() == 0)
        return;
    rs.MoveFirst();
    const int codeCol = m_grid.ColIndex(QStringLiteral("Code"));
    if (codeCol >= 0 && m_grid.FindRow(rs.Value(QStringLiteral("Code")).toString(), m_grid.FixedRows(), codeCol, true) >= 0)
        return;
    if (const auto &refusal = gFormServices().EquipRowRefusal) {
        const QString why = refusal(equipDocument(), rs);
        if (!why.isEmpty()) {
            msg(why, MsgService::OKOnly, MsgService::Exclamation);
            return;
        }
    }
    const int row = GridAddRow(&m_grid, true);
    for (int c = m_grid.FixedCols(); c < m_grid.Cols(); ++c) {
        const QString key = m_grid.ColKey(c);
        if (key.isEmpty() || isOneOf(key.toLower(), {"objid", "amountex", "memo", "id"}))
            continue;
        if (rs.HasField(key))
            m_grid.SetTextMatrix(row, c, rs.Value(key).toString());
    }
    auto set = [this, row](const char *key, const QString &v) {
        if (const int c = m_grid.ColIndex(QLatin1String(key)); c >= 0)
            m_grid.SetTextMatrix(row, c, v);
    };
    set("ObjID", rs.Value(QStringLiteral("ID")).toString());
    set("AmountEx", num(amount));
    set("IOState", QStringLiteral("完好"));
    if (rs.HasField(QStringLiteral("NewDepartMent")))
        set("OutDepartMent", rs.Value(QStringLiteral("NewDepartMent")).toString());
    updateAmountDiff(row);
    m_changed = true;
    m_saved = false;
}

void InputExController::InsertMtl(const FlexRowObjectPtr &line, bool bAddRow)
{
    GridLineService *svc = GridLines::Installed();
    if (!svc || !line)
        return;
    LineCells cells;
    cells.read(*svc, line);
    // A copy of the caller's line: its list price starts at its cost price.
    FlexRowObjectPtr clone = svc->NewLine();
    cells.set("OriginPrice", cells["CostPrice"]);
    svc->UpdateGridRowToMtl(cells.grid, 1, clone);
    const QString code = cells["CLCode"].isEmpty() ? cells["Code"] : cells["CLCode"];
    const int codeCol = m_grid.ColIndex(QStringLiteral("CLCode"));
    if (codeCol >= 0) {
        for (int r = m_grid.FixedRows(); r < m_grid.Rows(); ++r)
            if (m_grid.TextMatrix(r, codeCol) == code)
                return;
    }
    const int row = GridAddRow(&m_grid, bAddRow);
    if (Val(cells["Amount"]) == 0)
        svc->SetAmount(clone, 1);
    svc->UpdateMtlToGrid(m_grid, clone, row, true);
    m_changed = true;
    m_saved = false;
    CalcTotalPrice();
}

void InputExController::SetMtl(const FlexRowObjectPtr &line)
{
    GridLineService *svc = GridLines::Installed();
    if (!svc || !line || !m_items)
        return;
    LineCells cells;
    cells.read(*svc, line);
    const QString code = cells["CLCode"].isEmpty() ? cells["Code"] : cells["CLCode"];
    setItemText(QStringLiteral("CLCode"), code);
    setItemText(QStringLiteral("CLName"), cells["CLName"].isEmpty() ? cells["Name"] : cells["CLName"]);
    setItemText(QStringLiteral("Unit"), cells["Unit"]);
    setItemText(QStringLiteral("XHType"), cells["XHType"]);
    setItemText(QStringLiteral("JGAmount"), num(Val(cells["Amount"])));
    setItemText(QStringLiteral("Amount"), num(Val(cells["Amount"])));
    setItemText(QStringLiteral("ProductArea"), cells["ProductArea"]);
    setItemText(QStringLiteral("CostPrice"), num(Val(cells["CostPrice"])));
}

bool InputExController::InsertRelOrderInfo(const FlexGrid &src)
{
    // Each selected source row once, in the order of the source grid.
    QList<int> rows;
    for (int i = 0; i < src.SelectedRows(); ++i) {
        const int r = src.SelectedRow(i);
        if (r >= src.FixedRows() && !rows.contains(r))
            rows << r;
    }
    if (rows.isEmpty())
        return false;
    std::sort(rows.begin(), rows.end());
    const int srcId = src.ColIndex(QStringLiteral("ID"));
    const int idCol = m_grid.ColIndex(QStringLiteral("ID")), relCol = m_grid.ColIndex(QStringLiteral("RelID"));
    int copied = 0;
    for (int r : std::as_const(rows)) {
        const int row = m_grid.Rows();
        m_grid.SetRows(row + 1);
        for (int c = src.FixedCols(); c < src.Cols(); ++c) {
            const int dc = m_grid.ColIndex(src.ColKey(c));
            if (dc > 0)
                m_grid.SetTextMatrix(row, dc, src.TextMatrix(r, c));
        }
        if (idCol > 0)
            m_grid.SetTextMatrix(row, idCol, QStringLiteral("0"));
        if (relCol > 0 && srcId >= 0)
            m_grid.SetTextMatrix(row, relCol, QString::number(int(Val(src.TextMatrix(r, srcId)))));
        ++copied;
    }
    m_changed = true;
    m_saved = false;
    CalcTotalPrice();
    msg(QStringLiteral("成功导入") + QString::number(copied) + QStringLiteral("条记录!"), MsgService::OKOnly,
        MsgService::Information);
    return true;
}

QString InputExController::BarCodeEnter(const QString &text)
{
    if (m_propType == 1) {
        const QString code = text.trimmed();
        if (code.isEmpty())
            return QString();
        GridLineService *svc = GridLines::Installed();
        if (!svc)
            return text;
        // A second scan of a code already in the grid counts one more.
        const int barCol = m_grid.ColIndex(QStringLiteral("BarCode")), codeCol = m_grid.ColIndex(QStringLiteral("CLCode"));
        for (int r = m_grid.FixedRows(); r < m_grid.Rows(); ++r) {
            const bool hit = (barCol >= 0 && m_grid.TextMatrix(r, barCol) == code)
                             || (codeCol >= 0 && m_grid.TextMatrix(r, codeCol) == code);
            if (!hit)
                continue;
            FlexRowObjectPtr line = m_grid.RowObjectBase(r);
            if (!line) {
                line = svc->NewLine();
                svc->UpdateGridRowToMtl(m_grid, r, line);
            }
            const int ac = m_grid.ColIndex(QStringLiteral("Amount"));
            svc->SetAmount(line, (ac >= 0 ? Val(m_grid.TextMatrix(r, ac)) : 0) + 1);
            svc->UpdateMtlToGrid(m_grid, line, r, true);
            m_changed = true;
            m_saved = false;
            CalcTotalPrice();
            return QString();
        }
        LineCells cells;
        FlexRowObjectPtr line = svc->GetMtlFromDBByCode(code, 2, QStringLiteral("BarCode"));
        cells.read(*svc, line);
        if (cells["CLCode"].isEmpty() && cells["Code"].isEmpty()) {
            line = svc->GetMtlFromDBByCode(code, 2, QStringLiteral("Code"));
            cells.read(*svc, line);
        }
        if (cells["CLCode"].isEmpty() && cells["Code"].isEmpty()) {
            msg(QStringLiteral("条码[") + code + QStringLiteral("]没有对应的商品！"), MsgService::OKOnly,
                MsgService::Exclamation);
            return text;
        }
        svc->SetAmount(line, 1);
        InsertMtl(line, true);
        return QString();
    }
    if (m_propType == 6) {
        const QStringList lines = text.split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts);
        for (const QString &l : lines) {
            const int comma = l.indexOf(QLatin1Char(','));
            const QString code = (comma < 0 ? l : l.left(comma)).trimmed();
            if (code.isEmpty())
                continue;
            double amount = 1;
            if (comma >= 0) {
                bool ok = false;
                amount = l.mid(comma + 1).trimmed().toDouble(&ok);
                if (!ok) {
                    msg(QStringLiteral("条码[") + code + QStringLiteral("]的数量不是数字！"), MsgService::OKOnly,
                        MsgService::Exclamation);
                    return text;
                }
            }
            InsertSBBarCodeEx(code, amount);
        }
        return QString();
    }
    return text;
}

void InputExController::InsertSBBarCodeEx(const QString &sBarCode, double &dAmount)
{
    const QString code = sBarCode.trimmed();
    if (code.isEmpty())
        return;
    const int barCol = m_grid.ColIndex(QStringLiteral("BarCode"));
    const int row = barCol >= 0 ? m_grid.FindRow(code, m_grid.FixedRows(), barCol, true) : -1;
    if (row >= m_grid.FixedRows()) {
        if (const int c = m_grid.ColIndex(QStringLiteral("AmountEx")); c >= 0)
            m_grid.SetTextMatrix(row, c, num(dAmount));
        if (const int c = m_grid.ColIndex(QStringLiteral("Amount")); c >= 0)
            dAmount -= Val(m_grid.TextMatrix(row, c));
        if (const int c = m_grid.ColIndex(QStringLiteral("AmountDiff")); c >= 0)
            m_grid.SetTextMatrix(row, c, num(dAmount));
        m_changed = true;
        m_saved = false;
        return;
    }
    RecordsetPtr rs = db().OpenRecordsetParams(QStringLiteral("Select * From EquipMent  Where BarCode=?"), {code});
    if (!rs || rs->RecordCount() == 0) {
        msg(QStringLiteral("条码[") + code + QStringLiteral("]没有对应的设备！"), MsgService::OKOnly, MsgService::Exclamation);
        return;
    }
    insertEquipRow(*rs, dAmount);
}

// ---------------------------------------------------------------------------------------
// Field events

void InputExController::Change(ControlItem &item)
{
    if (!m_layoutDone)
        return;
    const QString f = item.FieldName.toLower();
    auto has = [this](const char *n) { return hasItem(QLatin1String(n)); };
    auto val = [this](const char *n) { return Val(itemText(QLatin1String(n))); };
    auto set = [this](const char *n, const QString &v) { setItemText(QLatin1String(n), v); };
    if (item.ControlType == FieldKind::Text) {
        if (f == QLatin1String("useyears") && has("usemonths"))
            set("usemonths", num(val("useyears") * 12));
        else if (f == QLatin1String("usemonths") && has("useyears"))
            set("useyears", num(val("usemonths") / 12));
        else if (f == QLatin1String("period"))
            CalcNextDateCtrl(*m_items);
        else if ((f == QLatin1String("ssmoney1") || f == QLatin1String("ssmoney2")) && has("ssmoney"))
            set("ssmoney", num(val("ssmoney1") + val("ssmoney2")));
        else if ((f == QLatin1String("ysmoney1") || f == QLatin1String("ysmoney2")) && has("ysmoney"))
            set("ysmoney", num(val("ysmoney1") + val("ysmoney2")));
        else if ((f == QLatin1String("amount") || f == QLatin1String("price")) && has("sump"))
            set("sump", num(val("amount") * val("price")));
        else if ((f == QLatin1String("rkmoney") || f == QLatin1String("yufumoney")) && has("YINFUMoney"))
            set("YINFUMoney", num(val("rkmoney") - val("YUFUMoney")));
        else if (f == QLatin1String("ssmoney")) {
            ControlItem *plan = m_items->GetItem(QStringLiteral("SFKName"));
            if (!plan || !has("YSMoney") || !has("YiShouMoney") || !has("WSFMoney"))
                return;
            RecordsetPtr rs = db().OpenRecordsetParams(QStringLiteral("Select * From HT_SFJH Where ID=?"),
                                                       {plan->SelectedItemData()});
            if (!rs || rs->RecordCount() == 0) {
                WriteErrLog(kOwner, QStringLiteral("mCtrlItems_Change"), QString(), QStringLiteral("没有收付款计划"));
                return;
            }
            set("YSMoney", num(Val(rs->Value(QStringLiteral("YSMoney")).toString())));
            set("YiShouMoney", rs->Value(QStringLiteral("YiShouMoney")).toString());
            set("WSFMoney", num(val("YSMoney") - val("YiShouMoney") - val("ssmoney")));
        }
    } else if (item.ControlType == FieldKind::Date) {
        auto date = [this](const char *n) { return CDate(itemText(QLatin1String(n))); };
        if ((f == QLatin1String("begindate") || f == QLatin1String("enddate")) && has("begindate") && has("enddate")
            && has("GCDays"))
            set("GCDays", QString::number(date("begindate").date().daysTo(date("enddate").date())));
        else if (f == QLatin1String("rzdate") && has("syenddate"))
            set("syenddate", DateText(QDateTime(date("rzdate").date().addMonths(3), QTime(0, 0))));
        else if (f == QLatin1String("birthday") && has("txdate"))
            set("txdate", DateText(QDateTime(date("birthday").date().addYears(
                                                 itemText(QStringLiteral("sex")) == QStringLiteral("男") ? 60 : 50),
                                             QTime(0, 0))));
        else if (f == QLatin1String("datel"))
            CalcNextDateCtrl(*m_items);
    }
    m_changed = true;
    m_saved = false;
}

void InputExController::Click(ControlItem &item)
{
    if (!m_layoutDone)
        return;
    const QString f = item.FieldName.toLower();
    switch (item.ControlType) {
    case FieldKind::Combo:
        if (f == QLatin1String("jystate"))
            m_inspectionDone = item.Text() != QStringLiteral("在检");
        else if (isOneOf(f, {"groupid", "objid", "objname"})) {
            m_parentId = item.SelectedItemData();
            if (mlngGridType == 6053)
                if (ControlItem *n = m_items->GetItem(QStringLiteral("NewDepartMent"))) {
                    n->SetText(GetTextFromDbcs(item.Text()));
                    n->SetEnabled(false);
                }
        } else if (f == QLatin1String("zciotype") && mlngGridType == 6027) {
            AddLikeVisible = item.Text() != QStringLiteral("借出");
            OkEnabled = !AddLikeVisible;
        }
        CtrlItems_Click(*m_items, item);
        break;
    case FieldKind::Check:
        if (f == QLatin1String("dbtype")) {
            if (item.Text() == QLatin1String("1") && m_grid.Rows() >= 3) {
                msg(QStringLiteral("多台设备不能做部门级之间调拨！"), MsgService::OKOnly, MsgService::Exclamation);
                item.SetText(QStringLiteral("0"));
                return;
            }
        } else if (f == QLatin1String("dbtype1")) {
            if (item.Text() == QLatin1String("1")) {
                if (ControlItem *g = m_items->GetItem(QStringLiteral("groupid"))) {
                    g->SetText(QString());
                    g->SetEnabled(false);
                }
            } else {
                msg(QStringLiteral("是否取消临时调拨，取消后，调入单位自动变成为调拨来源了"), MsgService::OKOnly,
                    MsgService::NoIcon);
                setItemText(QStringLiteral("newdepartment"), itemText(QStringLiteral("olddepartment")));
            }
        } else if (f == QLatin1String("delflag")) {
            if (item.Text() == QLatin1String("1"))
                if (const int c = m_grid.ColIndex(QStringLiteral("UseState")); c >= 0)
                    for (int r = m_grid.FixedRows(); r < m_grid.Rows(); ++r)
                        m_grid.SetTextMatrix(r, c, QStringLiteral("已报废"));
        } else {
            CtrlItems_Click(*m_items, item);
        }
        break;
    case FieldKind::Button: {
        m_lastButtonField = item.FieldName;
        QWidget *host = m_items->mForm.data();
        const FormServices &fs = gFormServices();
        if (f == QLatin1String("objid") || f == QLatin1String("objname")) {
            int type = 0;
            if (mlngGridType >= 2001 && mlngGridType <= 2998)
                type = 2;
            else if (mlngGridType >= 3001 && mlngGridType <= 3998)
                type = 3;
            else if (mlngGridType >= 7001 && mlngGridType <= 7998)
                type = 7;
            else if (mlngGridType >= 6001 && mlngGridType <= 6998)
                type = 38;  // the equipment a repair, plan or running record is about
            if (type == 7 && fs.PickEmployee)
                fs.PickEmployee(host, 0);
            else if (type != 0 && fs.PickObjects)
                fs.PickObjects(host, type, 0, QString());
            else
                msg(FunctionNotAvailableText(), MsgService::OKOnly, MsgService::Information);
        } else if (f == QLatin1String("filepathopen")) {
            // "查看": the attached file opens with the desktop; looking changes nothing.
            AttachedFile file;
            file.FilePath = itemText(QStringLiteral("FilePath"));
            file.ID = m_recordId;
            if (mAdoRs && mAdoRs->RecordCount() > 0 && mAdoRs->HasField(QStringLiteral("RelPath")))
                file.RelPath = mAdoRs->Value(QStringLiteral("RelPath")).toString();
            if (file.RelPath.isEmpty())
                file.RelPath = GetRelPath();
            if (OpenAttachFileEx(file, m_tableName, &recordDb()).isEmpty())
                msg(QStringLiteral("没有找到附件文件！"), MsgService::OKOnly, MsgService::Exclamation);
            return;
        } else if (f == QLatin1String("authmanlist")) {
            if (fs.PickObjects)
                fs.PickObjects(host, 80, 0, QString());
            else
                msg(FunctionNotAvailableText(), MsgService::OKOnly, MsgService::Information);
        } else {
            CtrlItems_Click(*m_items, item);
        }
        break;
    }
    default:
        break;
    }
    m_changed = true;
    m_saved = false;
}

void InputExController::Validate(ControlItem &item, bool &cancel)
{
    if (!m_layoutDone)
        return;
    const QString f = item.FieldName.toLower();
    if (item.ControlType == FieldKind::Text) {
        if (f == QLatin1String("jfprice") && hasItem(QStringLiteral("JFValue")) && m_rsParent
            && m_rsParent->RecordCount() > 0)
            setItemText(QStringLiteral("JFValue"), num(Val(item.Text())));
        else if (f == QLatin1String("perexec")) {
            const double v = Val(item.Text());
            if (v < 0 || v > 100) {
                msg(QStringLiteral("进度描述在0到100之间，请正确输入！"), MsgService::OKOnly, MsgService::NoIcon);
                cancel = true;
            }
        } else if (f == QLatin1String("period") && hasItem(QStringLiteral("LJYZHours"))) {
            // The object's running hours so far, this record's stored ones left out, and this
            // record's period.
            setItemText(QStringLiteral("LJYZHours"),
                        num(runningHours(m_operType == 3 ? m_recordId : 0) + Val(item.Text())));
        } else if (f == QLatin1String("debitmoney") && hasItem(QStringLiteral("creditmoney")))
            setItemText(QStringLiteral("creditmoney"), QString());
        else if (f == QLatin1String("creditmoney") && hasItem(QStringLiteral("debitmoney")))
            setItemText(QStringLiteral("debitmoney"), QString());
    }
    m_changed = true;
    m_saved = false;
}

void InputExController::GotFocus(ControlItem &item)
{
    const QString f = item.FieldName.toLower();
    if (f == QLatin1String("groupid")) {
        loadGroupList(true);
        return;
    }
    if (f == QLatin1String("sfkname")) {
        if (!item.IsLoadList && m_rsParent && m_rsParent->RecordCount() > 0 && item.cmbBox) {
            LoadListBySql(*item.cmbBox, db(), QStringLiteral("Select * From HT_SFJH Where  ObjID=?"),
                          QVariantList{int(Val(m_rsParent->Value(QStringLiteral("ID")).toString()))},
                          QStringLiteral("SFKName"),
                          false);
            item.IsLoadList = true;
        }
        return;
    }
    InitCtrlLists(*m_items, item, mlngGridType);
}

void InputExController::KeyPress(ControlItem &item, int &keyAscii)
{
    const QString f = item.FieldName.toLower();
    if (keyAscii == 13 && f == QLatin1String("empcode"))
        FillEmpByCode(*m_items, item.Text());
    if (keyAscii == 13) {
        // Enter moves on to the next field as Tab does, and goes no further: it neither
        // types into the field nor presses a button of the dialog.
        QWidget *w = item.mCtrl.data();
        if (qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w)) {
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
            QCoreApplication::sendEvent(w, &tab);
            keyAscii = 0;
            return;
        }
    }
    if (item.ControlType == FieldKind::Text && item.DateType == 1) {
        if (keyAscii == 8)
            return;
        if (keyAscii < 46 || keyAscii > 58)
            keyAscii = 0;
    }
    if (f == QLatin1String("period") && item.Text().size() > 3)
        keyAscii = 0;
}
