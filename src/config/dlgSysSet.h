#pragma once
// The system options window "系统选项": a tree of pages (purchase, sales and stock; files;
// colours; operation; charging; version and connection) over a page stack, with OK, Cancel
// and Apply. It fills its controls from the values the program holds and writes them back
// through SysSet (one save, then every loader reads its store again).
//
// Each control is filled on its own: a stored value that a control cannot show (an index
// outside an option group or a list, a number that is no number) leaves that control
// disabled and out of every save, logs the value and lets the rest load. A save first checks
// every number box (a message names the field), then writes; a failed write is told to the
// user and leaves ModalResult as it was. Closing with changes not applied asks first.

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class FlexGrid;
class FlexGridView;
class QAbstractButton;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;

class dlgSysSet : public QWidget
{
    Q_OBJECT
public:
    int ModalResult = 0;
    QString mstrCurSysKey;
    bool IsChangeColor = false;
    bool IsChangeGrid = false;
    bool IsChangeShow = false;
    bool IsChangeCmbList = false;

    explicit dlgSysSet(QWidget *parent = nullptr);
    ~dlgSysSet() override;

    // A non-empty key becomes the page to open on (stored as "SysKey"); an empty one reads
    // the stored page.
    void Init(const QString &strKey);
    void SetParm(bool bShowNav, const QString &strKey);

    // The shared instance, loaded and shown without blocking; on refusal (not an
    // administrator) the warning and nothing.
    static dlgSysSet *ShowShared(QWidget *owner, const QString &key);
    // Registers the window as the options opener and the shell's loaders it calls back.
    static void Register();

    // Loading: builds the pages, fills every control, checks the operator. False when the
    // operator is refused (the warning shown).
    bool Form_Load();
    void InitSetting();
    // The whole apply; true when everything was written.
    bool cmdApply_Click();
    void cmdOK_Click();
    void cmdCancel_Click();
    void treeNavigate_NodeClick(QTreeWidgetItem *node);
    void cmdTest_Click();
    void cmdResetColor_Click();
    void cmdSetBackColor_Click();
    void grdColor_CellButtonClick(int row, int col);
    void grdFilePath_CellButtonClick(int row, int col);

    // Changes typed or chosen since the last load or apply.
    bool HasChanges() const { return m_dirty; }
    // Whether the option stored under name was loaded (and so is written by a save).
    bool IsLoaded(const QString &name) const;

    // ---- the page tree ----
    QTreeWidget *treeNavigate = nullptr;
    QStackedWidget *TabMain = nullptr;
    QLabel *lblCaption = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;
    QPushButton *cmdApply = nullptr;

    // ---- "进销存设置" ----
    QCheckBox *chkNeedAudit = nullptr;
    QCheckBox *chkAllowSameMakeOrder = nullptr;
    QCheckBox *chkOnlySeeMe = nullptr;
    QCheckBox *chkYYCheck = nullptr;
    QCheckBox *chkDelState = nullptr;
    QCheckBox *chkPrintOne = nullptr;
    QCheckBox *chkAllowZeroKC = nullptr;
    QCheckBox *chkAllowFKCJZ = nullptr;
    QCheckBox *chkAutoCKTip[2] = {};
    QCheckBox *chkTHAutoCalcDD = nullptr;
    QCheckBox *chkAutoBuildLLD = nullptr;
    QCheckBox *chkPrintExec = nullptr;
    QLineEdit *txtAmountDecimalLen = nullptr;
    QLineEdit *txtMoneyDecimalLen = nullptr;
    QRadioButton *optGoodsPriceCalcType[3] = {};
    QLineEdit *txtCess = nullptr;
    QComboBox *cmbBarCodeMode = nullptr;

    // ---- "文件设置" ----
    FlexGrid *grdFilePath = nullptr;
    QGroupBox *fraImgSave = nullptr;
    QRadioButton *optImgSaveMode[2] = {};
    QLineEdit *txtServerFTP = nullptr;
    QLineEdit *txtServerHttp = nullptr;
    QLineEdit *txtFtpUser = nullptr;
    QLineEdit *txtFtpPwd = nullptr;
    QComboBox *cmbImgPath = nullptr;
    QCheckBox *chkFileSaveDB = nullptr;
    QCheckBox *chkUseServerShare = nullptr;
    QLineEdit *txtServerSharePath = nullptr;

    // ---- "颜色设置" ----
    QComboBox *cmbFontSize = nullptr;
    FlexGrid *grdColor = nullptr;
    QPushButton *cmdSetBackColor = nullptr;
    QPushButton *cmdResetColor = nullptr;

    // ---- "操作设置" ----
    QRadioButton *optEnter[4] = {};
    QCheckBox *chkAllowAppend = nullptr;
    QCheckBox *chkShowRemind = nullptr;
    QCheckBox *chkRemindMinutes = nullptr;
    QLineEdit *txtRemindMinutes = nullptr;
    QCheckBox *chkShowSysIcon = nullptr;
    QCheckBox *chkAutoLog = nullptr;
    QLineEdit *txtZDDays = nullptr;
    QLineEdit *txtWHDays = nullptr;
    QCheckBox *chkUseZRDaysLY = nullptr;
    QCheckBox *chkUseZRDaysWH = nullptr;

    // ---- "计费设置" ----
    QLineEdit *txtJF[9] = {};
    QCheckBox *chkJF[4] = {};
    QComboBox *cmbDftPriceType = nullptr;
    QComboBox *cmbDept = nullptr;
    QComboBox *cmbCK = nullptr;
    QLineEdit *txtAutoRefreshTimes = nullptr;

    // ---- "版本设置" ----
    QRadioButton *optVersion[2] = {};
    QGroupBox *fraConnect = nullptr;
    QLineEdit *txtServer = nullptr;
    QLineEdit *txtUserName = nullptr;
    QLineEdit *txtPwd = nullptr;
    QLineEdit *txtDBName = nullptr;
    QPushButton *cmdTest = nullptr;
    QLineEdit *txtSoftVerDB = nullptr;
    QLineEdit *txtSoftVerPath = nullptr;

protected:
    void closeEvent(QCloseEvent *e) override;

private:
    struct Option;
    void buildPages();
    QWidget *pageStock();
    QWidget *pageFiles();
    QWidget *pageColors();
    QWidget *pageOperation();
    QWidget *pageCharging();
    QWidget *pageVersion();
    void buildTree();
    void defineOptions();
    void addOption(const QString &name, int store, QList<QWidget *> controls, std::function<bool()> load,
                   std::function<std::optional<QVariant>(QString *message)> take);
    void watch(QWidget *w);
    void showConnection();
    bool save();

    QList<std::shared_ptr<Option>> m_options;
    std::unique_ptr<FlexGrid> m_filePathGrid;
    std::unique_ptr<FlexGrid> m_colorGrid;
    FlexGridView *m_filePathView = nullptr;
    FlexGridView *m_colorView = nullptr;
    bool m_colorsTouched = false;
    bool m_dirty = false;
    bool m_loading = false;
    bool m_closing = false;
};
