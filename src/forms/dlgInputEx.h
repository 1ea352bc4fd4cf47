#pragma once
// The generic input dialog: a thin window over InputExController. It lays out the toolbar,
// the generated fields, the object detail text, the detail grid with its toolbar and the
// bar-code box, forwards every command to the controller and shows what it decided.
//
// Callers: create it, call Init / InitEx and the setters, exec() it with the main window as
// owner, read mRet(), delete it. Pickers opened from it find it as their opener through
// RecordPickHost (qobject_cast).

#include "FormHosts.h"
#include "InputExController.h"

#include <QDialog>

class FlexGridView;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QSplitter;
class QToolBar;
class QWidget;

class dlgInputEx : public QDialog, public RecordPickHost, public ContractOwnerHost, public FileAttachHost
{
    Q_OBJECT
    Q_INTERFACES(RecordPickHost)
public:
    explicit dlgInputEx(QWidget *parent = nullptr, InputExServices services = {});
    ~dlgInputEx() override;

    InputExController &Ctl() { return m_ctl; }
    int mRet() const { return m_ctl.mRet; }

    void Init(int lngOperType, int lngGridType, int lParentID, FlexGrid *grid = nullptr, RecordsetPtr rs = {},
              const QString &strObjDetail = QString(), RecordsetPtr rsParent = {},
              const QString &strTableGroup = QString(), int lMsgID = 0)
    {
        m_ctl.Init(lngOperType, lngGridType, lParentID, grid, std::move(rs), strObjDetail, std::move(rsParent),
                   strTableGroup, lMsgID);
    }
    void InitEx(int lngOperType, int lngGridType, int lParentID, TreeCtl *tree, RecordsetPtr rs, int lMsgID = 0)
    {
        m_ctl.InitEx(lngOperType, lngGridType, lParentID, tree, std::move(rs), lMsgID);
    }
    void SetPID(int id) { m_ctl.SetPID(id); }
    void SetRelID(int id) { m_ctl.SetRelID(id); }
    void SetObjID(int id) override { m_ctl.SetObjID(id); }
    void SetDbAdo(DbAdo *db) { m_ctl.SetDbAdo(db); }
    void SetCaptionFlag(const QString &flag) { m_ctl.SetCaptionFlag(flag); }

    // Builds the window from the controller's state (exec() calls it once when needed).
    void LoadForm();

    // RecordPickHost
    void SetControlText(const QString &sCode, const QString &sText, int lID) override;
    void InsertMtl(const FlexRowObjectPtr &line, bool bAddRow) override;
    void SetMtl(const FlexRowObjectPtr &line) override;
    bool InsertRelOrderInfo(const FlexGrid &src) override;
    // FileAttachHost
    QString GetRelPath() const override { return m_ctl.GetRelPath(); }
    void SetAttachedFile(const QString &path) override { m_ctl.mstrFileName = path; }

    // The toolbar commands by key ("OK", "Cancel", "Print", "printdirect", ...).
    void RunCommand(const QString &key);

public slots:
    int exec() override;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    // The designer of the document type; after its OK the template list is read again.
    void design();
    void refresh();
    QString placementSuffix() const;
    QString paneSettingName() const;
    void finishIfAsked();
    void barCodeEntered();
    void chooseFieldList(bool secret);
    void fillReportFiles();
    void showGridMenu(const QPoint &pos);

    // What the destructor does: the window's placement kept, the grid's view released.
    void saveLayout();
    void releaseGridView();

    InputExController m_ctl;
    bool m_loaded = false;
    bool m_panesRestored = false;
    QToolBar *m_tbrTop = nullptr;
    QComboBox *m_cmbFile = nullptr;
    QAction *m_actOK = nullptr;
    QAction *m_actAudit = nullptr;
    QSplitter *m_split = nullptr;
    QSplitter *m_vsplit = nullptr;
    QWidget *m_detailPane = nullptr;
    class QPlainTextEdit *m_txtDetail = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_frameParent = nullptr;
    QList<class QPlainTextEdit *> m_remarks;
    QWidget *m_propPane = nullptr;
    QToolBar *m_tbrProp = nullptr;
    QAction *m_actPropAdd = nullptr;
    FlexGridView *m_grdPage = nullptr;
    QCheckBox *m_chkAddType = nullptr;
    QCheckBox *m_chkCheckCode = nullptr;
    QPushButton *m_cmdAddLike = nullptr;
    QPushButton *m_cmdSelObj = nullptr;
    QLabel *m_lblTXM = nullptr;
    QLineEdit *m_txtBarCode = nullptr;
};
