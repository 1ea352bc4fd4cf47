#pragma once
// The logic of the generic input dialog dlgInputEx: one record of any table, its generated
// fields, an optional grid of detail rows, the checks and the save. The dialog window
// (dlgInputEx.h) is a thin shell over it; everything here runs without a display and
// without a modal loop, so every OK path, check and close question is testable.
//
// Protocol: Init (list callers) or InitEx (tree callers), then any setter, then Load with
// the widget the fields live on. OK is SaveData(true); Cancel is ProcCancel; closing asks
// QueryClose; Unload writes the remembered settings. mRet: 2 until a save succeeded, 1
// after it, 2 again after Cancel.
//
// A save runs its checks and questions first, then writes the record, its detail rows and
// the related tables in one transaction on the account connection. A failed write undoes
// all of it, tells the user the database's reason, leaves every field and detail row as
// typed and never reports success. Detail rows keep their IDs: rows already stored are
// updated in place, new ones inserted, rows removed from the grid deleted, all on OK.

#include "ControlItems.h"
#include "DbAdo.h"
#include "FlexGrid.h"
#include "Guarded.h"
#include "TreeCtl.h"

#include <QDateTime>
#include <QMap>
#include <QObject>
#include <QPlainTextEdit>
#include <QSet>
#include <QString>
#include <functional>
#include <memory>

class MsgService;
struct EquipDocument;

// What the controller uses of the program, injected so that tests can script it. Empty
// members fall back to the run's own services (gDbAdo, gDbSys, the message service, the
// rights of the logged-in operator, the clock).
struct InputExServices
{
    DbAdo *db = nullptr;
    DbAdo *config = nullptr;
    MsgService *messages = nullptr;
    std::function<bool(int rightId, int oper)> isPermDenied;
    // As isPermDenied, and tells the user when refused.
    std::function<bool(int rightId, int oper)> checkPermDenied;
    std::function<QDateTime()> now;
};

class InputExController : public ControlItemsEvents
{
public:
    explicit InputExController(InputExServices services = {});
    ~InputExController() override;
    InputExController(const InputExController &) = delete;
    InputExController &operator=(const InputExController &) = delete;

    // ---- public slots of the dialog protocol ----
    int mRet = 0;
    QString mstrChineseName;
    QString mstrDBName;
    int mlngGridType = 0;
    int mlngGridTypeC = 0;
    QString mstrTableSub;
    QString mstrTableSubView;
    QString mstrTableRel;
    RecordsetPtr mAdoRs;
    RecordsetPtr mAdoRsSub;
    int mlngSoftID = 0;
    QString mstrFileName;

    // ---- set-up ----
    void Init(int lngOperType, int lngGridType, int lParentID, FlexGrid *grid = nullptr, RecordsetPtr rs = {},
              const QString &strObjDetail = QString(), RecordsetPtr rsParent = {},
              const QString &strTableGroup = QString(), int lMsgID = 0);
    void InitEx(int lngOperType, int lngGridType, int lParentID, TreeCtl *trvView, RecordsetPtr rs, int lMsgID = 0);
    void SetSub(RecordsetPtr rsSub, const QString &strTableSub, int lGridTypeC, const QString &strTableRel,
                const QString &strDateCode, bool showNav);
    void SetPID(int id) { m_childParentId = id; }
    void SetRelID(int id) { m_relId = id; }
    void SetObjID(int id) { m_parentId = id; }
    void SetDbAdo(DbAdo *db) { m_ownDb = db; }
    void SetCaptionFlag(const QString &flag) { m_captionFlag = flag; }
    // A table whose records carry rules of their own (goods: code guards, bill lines that
    // follow the record) writes the record itself: for the operation (2 add, 3 edit the
    // record recordId, 8 add a copy of the current row) it adds or positions the row, lets
    // fill move the fields into it and stores it; it returns the record's ID, 0 with *error
    // when refused. It runs inside the save's transaction.
    using RecordFill = std::function<bool(Recordset &, QString *)>;
    using RecordWriter =
        std::function<int(int operType, int recordId, Recordset &record, const RecordFill &fill, QString *error)>;
    void SetRecordWriter(RecordWriter writer) { m_writer = std::move(writer); }

    // Builds the fields on frame (host: the window the fields belong to, the one lookups
    // and pickers find) and copies the record in. False when the record could not be shown;
    // the dialog then opens without its detail rows and settings.
    bool Load(QWidget *host, QWidget *frame, const QList<QPlainTextEdit *> &remarks);

    // ---- OK, Cancel, closing ----
    // bHide: hide after a successful save. True when saved (or nothing needed saving).
    bool SaveData(bool bHide);
    void ProcCancel();
    // The close box: asks to save a changed record; true when the window may close now.
    bool QueryClose();
    // Writes the keep-adding and check-code settings (the window saves its placement).
    void Unload();
    // Set when the window should hide (after OK, Cancel, a refused write with hiding on).
    bool HideRequested() const { return m_hideRequested; }
    void ClearHideRequest() { m_hideRequested = false; }

    // ---- commands ----
    void AddLike();            // "复制增加"
    // The select-object button: the picker of the owning object by table group; false when
    // there is none for it.
    bool SelectObject();
    void FillNewCodes();
    bool IsValidCrm(const QString &strTableName);
    // Prints the record through its report template (open type 0 preview, 1 design; direct
    // print); false when nothing was printed (the user was told why).
    bool ProcPrintPreview(int lOpenType, int lDirectToPrint);
    // The template path for the report file ("" the document type's own).
    QString ReportTemplatePath() const;
    // The print parameters of the last print run.
    QMap<QString, QString> PrintParms() const { return m_printParms; }
    // The check-field ("fieldlist") or secret-field ("fieldcrypt") list: only an
    // administrator may change it; false (after the refusal) otherwise. keys: the chosen
    // column keys in list order.
    bool MaySetFieldLists();
    void SetFieldList(bool secret, const QStringList &keys);
    bool CheckModifyRight();
    QString GetRelPath() const;
    // Copies a goods line (line service object) into the goods fields of the form.
    void SetMtl(const FlexRowObjectPtr &line);

    // ---- picked objects and detail rows ----
    void SetControlText(const QString &sCode, const QString &sText, int lID = 0);
    void InsertMtl(const FlexRowObjectPtr &line, bool bAddRow = false);
    bool InsertRelOrderInfo(const FlexGrid &src);
    // Takes the selected detail rows out of the grid; they are deleted from the table on OK.
    void DelProp();
    // Enter in the bar-code box; the box's new text (emptied unless the entry failed).
    QString BarCodeEnter(const QString &text);
    void InsertSBBarCodeEx(const QString &sBarCode, double &dAmount);
    void CalcTotalPrice();
    // The detail toolbar ("Add", "Sel", "Delete"); false for a key without a command.
    bool PropToolbar(const QString &key);
    // Detail cell edit rules by column key: may the cell be edited; apply a typed value.
    bool DetailCellEditable(int row, int col) const;
    // A quantity or price cell takes one number in range; otherwise the user is told which
    // column and row refused it, and false keeps the cell's text.
    bool DetailCellAccepts(int row, int col, const QString &text) const;
    void DetailCellEdited(int row, int col, const QString &text);

    // ---- state read by the window ----
    ControlItems *Items() const { return m_items.get(); }
    FlexGrid &grdPage() { return m_grid; }
    // The list grid of the window that opened the dialog (none for some callers).
    FlexGrid *CallerGrid() const { return m_callerGrid.get(); }
    QString Caption() const { return m_caption; }
    QString TableName() const { return m_tableName; }
    QString DocCaption() const { return m_docCaption; }
    QString ObjDetail() const { return m_objDetail; }
    int OperType() const { return m_operType; }
    int ParentID() const { return m_parentId; }
    // The equipment document the form holds now (equipment layouts).
    EquipDocument equipDocument() const;
    // Fills a stock-take with the equipment of its department.
    void AutoEquipPD();
    int RecordID() const { return m_recordId; }
    int PropType() const { return m_propType; }
    int RightID() const { return m_rightId; }
    bool TreeMode() const { return m_treeMode; }
    bool Saved() const { return m_saved; }
    bool Changed() const { return m_changed; }
    void SetChanged(bool b) { m_changed = b; }
    bool ShowNav() const { return m_showNav; }
    QString LastButtonField() const { return m_lastButtonField; }
    QString CheckFieldList() const { return m_checkFieldList; }
    QString SecretFieldList() const { return m_secretFieldList; }
    int AddType = 0;           // "连续增加" box
    QString CheckCode = QStringLiteral("1");  // "编码校验" box
    bool AddTypeVisible = true;
    bool AddLikeVisible = false;
    QString AddLikeCaption = QStringLiteral("复制增加");
    QString ReportFile;        // the report file chosen in cmbFile
    QStringList ReportFiles;   // the report files offered for the document type
    // The document type's report files (DBTblDftRpt) again; the one chosen last for the type
    // (its position, kept per type) becomes the report file. Without offered files the
    // definition's own file stays.
    void LoadReportFiles();
    // The user picked a report file: it is remembered for the type (when it is offered).
    void ChooseReportFile(const QString &file);
    bool SelObjVisible = false;
    QString SelObjCaption = QStringLiteral("选择设备");
    bool OkVisible = true;
    bool OkEnabled = true;
    bool AuditVisible = true;
    bool PropAddVisible = false;
    bool BarCodeVisible = false;
    bool FieldsScroll = false; // more than 20 layout rows

    // The settings under which the boxes are remembered.
    QString AddTypeSettingName() const;
    QString CheckCodeSettingName() const;
    QString ReportFileSettingName() const;
    // The running hours of the owning equipment's running records, one record left out.
    double runningHours(int leaveOut);

    // ---- field events ----
    void Change(ControlItem &item) override;
    void Click(ControlItem &item) override;
    void Validate(ControlItem &item, bool &cancel) override;
    void GotFocus(ControlItem &item) override;
    void KeyPress(ControlItem &item, int &keyAscii) override;

private:
    DbAdo &db() const;
    DbAdo &config() const;
    DbAdo &recordDb() const;
    int msg(const QString &text, int buttons, int icon) const;
    bool denied(int rightId, int oper) const;
    bool checkDenied(int rightId, int oper) const;
    QDateTime now() const;

    bool InitDynamicControl();
    void applyPresets();
    bool SerialControlsLoad();
    bool SerialControlsSave(QString *error);
    void LoadGroupAndObject();
    void loadGroupList(bool forFocus);
    bool PreLoadSerialControl();
    bool SerialSpecialFields(Recordset &rs, QString *error);
    void SetCtrlRights();
    void LoadProp();
    void LoadRelPlanRows();
    bool SaveProp(QString *error);
    int LoadRecordToCallerGrid();
    void InsertObjByCode(const QString &sCode, int lID);
    void insertEquipRow(Recordset &rs, double amount);
    void updateAmountDiff(int row);
    QString nextCode(const QString &column, const QString &prefix, const QString &pattern) const;
    bool hasItem(const QString &name) const;
    QString itemText(const QString &name) const;
    void setItemText(const QString &name, const QString &text);

    InputExServices m_svc;
    std::unique_ptr<ControlItems> m_items;
    FlexGrid m_grid;

    int m_operType = 0;
    int m_parentId = 0;
    // The caller's list (a window of its own): a saved record is written into it while it lives.
    Guarded<FlexGrid> m_callerGrid;
    Guarded<TreeCtl> m_callerTree;
    bool m_treeMode = false;
    QString m_objDetail;
    RecordsetPtr m_rsParent;
    QString m_tableGroup;
    int m_rightId = 0;
    DbAdo *m_ownDb = nullptr;
    QString m_captionFlag;
    int m_childParentId = 0;
    int m_relId = 0;
    int m_recordId = 0;
    int m_propType = 0;
    QString m_docCaption;
    QString m_tableName;
    QString m_parentPath;
    QString m_rptFileName;
    bool m_autoCode = false;
    QString m_preCode;
    QString m_codeFormat;
    QString m_dateField;
    QString m_dateCode;
    QString m_viewName;
    int m_needAuth = 0;
    QString m_checkFieldList;
    QString m_secretFieldList;
    bool m_saved = false;
    bool m_changed = false;
    bool m_cancelled = false;
    bool m_layoutDone = false;
    bool m_showNav = true;
    bool m_hideRequested = false;
    bool m_inspectionDone = false;
    QString m_lastButtonField;
    QString m_caption;
    QString m_recordBillMan;
    QString m_recordAuthMan;
    // The IDs of the detail rows as stored; a stored row no longer in the grid is deleted
    // on OK.
    QSet<int> m_storedDetailIds;
    QMap<QString, QString> m_printParms;
    RecordWriter m_writer;
};

// The interface through which pickers and the goods window hand their choices to the
// window that opened them (found with qobject_cast on the opener).
class RecordPickHost
{
public:
    virtual ~RecordPickHost() = default;
    virtual void SetControlText(const QString &sCode, const QString &sText, int lID) = 0;
    virtual void InsertMtl(const FlexRowObjectPtr &line, bool bAddRow) = 0;
    // A goods chosen for the host's current goods field.
    virtual void SetMtl(const FlexRowObjectPtr &line) { Q_UNUSED(line) }
    virtual bool InsertRelOrderInfo(const FlexGrid &src) = 0;
};
#define RecordPickHost_iid "spadesk.RecordPickHost"
Q_DECLARE_INTERFACE(RecordPickHost, RecordPickHost_iid)
