// The input dialog controller's services and set-up; its other concerns live in the
// InputEx*.cpp files beside it (load and save, detail grid, print, rights, equipment,
// picks, bar codes, field events).

#include "InputExController.h"

#include "FormPanel.h"
#include "MsgService.h"
#include "Recordset.h"
#include "SqlDialect.h"
#include "TreeCtl.h"
#include "VbRuntime.h"
#include "mdlControl.h"
#include "mdlDbConn.h"
#include "mdlDbSys.h"
#include "mdlFile.h"
#include "mdlGrid.h"
#include "mdlGridCombo.h"
#include "mdlParmSet.h"
#include "mdlReg.h"
#include "mdlSoftParm.h"
#include "mdlRights.h"
#include "Clock.h"
#include "InputExPrivate.h"

using namespace Vb;
using namespace InputExDetail;

InputExController::InputExController(InputExServices services) : m_svc(std::move(services)) {}

// The fields hold this controller as their event receiver. It is taken away first, so that no
// event reaches the controller while its members are being destroyed.
InputExController::~InputExController()
{
    if (m_items)
        m_items->SetEvents(nullptr);
}

// ---------------------------------------------------------------------------------------
// Services

DbAdo &InputExController::db() const { return m_svc.db ? *m_svc.db : *gDbAdo; }
// A database passed in with the services wins over the global one. The global pointer is
// dereferenced untested, so it must be set before the first use without a service.
DbAdo &InputExController::config() const { return m_svc.config ? *m_svc.config : *gDbSys; }
// Records can live in a database of their own; field definitions still come from config().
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

// Gives an empty text both for a missing field and for an empty one; hasItem tells the two apart.
QString InputExController::itemText(const QString &name) const
{
    ControlItem *i = m_items ? m_items->GetItem(name) : nullptr;
    return i ? i->Text() : QString();
}

// Does nothing when the form has no field of that name, so callers need not test for it.
void InputExController::setItemText(const QString &name, const QString &text)
{
    if (ControlItem *i = m_items ? m_items->GetItem(name) : nullptr)
        i->SetText(text);
}

// One setting per grid type, such as AddType4051. Unlike the CheckCode setting it carries no
// window name. Changing either name would lose the values users have stored.
QString InputExController::AddTypeSettingName() const
{
    return QStringLiteral("AddType") + QString::number(mlngGridType);
}

QString InputExController::CheckCodeSettingName() const
{
    return kWindowName + QStringLiteral("CheckCode") + QString::number(mlngGridType);
}

// ---------------------------------------------------------------------------------------
// Set-up

void InputExController::Init(int lngOperType, int lngGridType, int lParentID, FlexGrid *grid, RecordsetPtr rs,
                             const QString &strObjDetail, RecordsetPtr rsParent, const QString &strTableGroup,
                             int lMsgID)
{
    // applyPresets has to come last: it reads the grid type, the operation type and the record set
    // here, and its m_propType must not be overwritten by the reset to 0.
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
    // The set-up for a caller with a tree: the grid reference is released and tree mode switched
    // on. Unlike Init it leaves m_propType alone and runs no presets.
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

// The recordset argument is not used. The view name is derived from the table, so Equip_SYD gives
// v_Equip_SYD; a definition that names a detail table replaces both later.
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
    // These are starting values by grid type. InitDynamicControl runs later and, from gSysVer 1
    // on, lets filled values of the definition override them.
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
        // The related ID is taken only for operation type 3, and only when the caller's recordset
        // has a row and a RelID column.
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

// Reads the definition row of the grid type into the members, then creates the fields. Load must
// have created m_items before. Returns false when the definition or its field rows are missing;
// members read up to that point keep their new values.
bool InputExController::InitDynamicControl()
{
    RecordsetPtr def = config().OpenRecordsetParams(QStringLiteral("Select * From DBTblList Where ID=?"), {mlngGridType});
    if (!def || def->Eof()) {
        WriteErrLog(kOwner, QStringLiteral("InitDynamicControl"), QString(),
                    def ? QStringLiteral("没有资料类型 %1").arg(mlngGridType) : config().LastError());
        return false;
    }
    // Leaves the target as it is when the column does not exist, so databases with fewer columns
    // keep the earlier values.
    auto text = [&def](const char *col, QString &out) {
        if (def->HasField(QLatin1String(col)))
            out = def->Value(QLatin1String(col)).toString();
    };
    // Older definitions name the record table TableName.
    text("TableName", m_tableName);
    // Read second on purpose: where both columns exist, tblName decides.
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
    // s still holds the AutoCode value. Without this, a definition lacking the NeedAuth column
    // would take that value over as its own.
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
            // Table, view and grid type are replaced together, so that a detail table is not
            // paired with the view or grid type of another.
            mstrTableSub = sub;
            mstrTableSubView = subView;
            mlngGridTypeC = int(Val(typeC));
        }
        if (!rel.isEmpty())
            mstrTableRel = rel;
        if (!dateCode.isEmpty())
            m_dateCode = dateCode;
        // Only a positive number overrides: with 0 or an empty value a preset of 6 stays 6.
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

    // A caption flag wins over the operation. Without one, types 2 and 8 count as adding and the
    // others as changing.
    if (!m_captionFlag.isEmpty())
        m_caption = m_docCaption + QStringLiteral("_") + m_captionFlag;
    else if (m_operType == 2 || m_operType == 8)
        m_caption = m_docCaption + QStringLiteral("_增加");
    else
        m_caption = m_docCaption + QStringLiteral("_修改");
    if (m_tableName == QLatin1String("Equip_DBM"))
        m_tableGroup = QStringLiteral("equip_group");
    // 20 field rows still go without scrolling; from 21 on it is switched on.
    FieldsScroll = m_items->Rows > 20;
    return true;
}

// Sets the dialog up in a fixed order: field collection, definition, record, field values, detail
// grid, options, rights. The grid, the options and the rights are handled only when
// SerialControlsLoad succeeds, and its result is what the caller gets.
bool InputExController::Load(QWidget *host, QWidget *frame, const QList<QPlainTextEdit *> &remarks)
{
    m_changed = false;
    m_cancelled = false;
    m_layoutDone = false;
    m_items = std::make_unique<ControlItems>();
    // The frame is named only when it differs from the host; otherwise the host alone is the form.
    m_items->SetForm(host, frame != host ? frame : nullptr);
    m_items->SetRemarkTextBox(remarks);
    m_items->SetEvents(this);

    // Must run before the steps below, which use m_tableName and m_tableGroup. A table name cannot
    // be bound to a placeholder and becomes part of the SQL text, so it is used only when
    // SqlCheckedName returns it unchanged.
    InitDynamicControl();
    // Without the caller's record a new one starts empty; an edit without one cannot load.
    if (!mAdoRs && !m_tableName.isEmpty() && SqlCheckedName(m_tableName) == m_tableName)
        mAdoRs = recordDb().OpenRecordset(QStringLiteral("Select * From ") + m_tableName
                                          + QStringLiteral(" Where ID= -1 Order By ID"));

    SelObjVisible = false;
    // The object picker is offered only for the parent values -1, -2 and -3, with a caption chosen
    // by table group; -3 also hides the OK button.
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

    // When adding (type 2) the ID is not taken even if the caller's recordset has rows, so the new
    // record is not mistaken for an existing one.
    if (mAdoRs && mAdoRs->RecordCount() > 0 && m_operType != 2 && mAdoRs->HasField(QStringLiteral("ID")))
        m_recordId = int(Val(mAdoRs->Value(QStringLiteral("ID")).toString()));
    const bool loaded = SerialControlsLoad();
    if (loaded) {
        // Columns come first, then their combo lists, then the rows. Stored detail rows are loaded
        // only for operation type 3.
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
        // The list is kept per table, under fieldlist plus the table name. Only Pub_CusGroup has a
        // built-in default; other tables start with an empty one.
        m_checkFieldList = GetSysParm(QStringLiteral("fieldlist") + m_tableName, dft);
        m_secretFieldList = ::SecretFieldList(mlngGridType);
        BarCodeVisible = m_propType > 0;
        ReportFile = m_rptFileName;
        LoadReportFiles();
        if (mlngGridType == 4051)
            PropAddVisible = true;
        // Has to follow the general rule above: a definition can give this type a positive
        // property type, which would show the bar-code box.
        if (mlngGridType == 6022)
            BarCodeVisible = false;
        if (mlngGridType == 6027) {
            AddLikeCaption = QStringLiteral("入库确定");
            AddLikeVisible = false;
        }
        // Runs after the visibility flags are set, so what it decides about them is not
        // overwritten here.
        SetCtrlRights();
    }
    // Filling the fields can raise change events, and those must not count as the user's edits, so
    // the mark is cleared again at the end. m_layoutDone stays false until here, which marks the
    // time of loading.
    m_changed = false;
    m_layoutDone = true;
    return loaded;
}
