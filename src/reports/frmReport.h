#pragma once
// The statistics window: the tree of analyses of a definition table ("AnlyList" or
// "AnlyListEx" of the configuration database), the condition area of the loaded analysis,
// and its result as a grid (with subtotal and total rows) and, when the analysis has a
// chart, as a pie chart.
//
// An analysis computed by the program (BuildType 1) runs through RunAnalysis; any other runs
// its stored query completed by BuildAnlySql on the account connection. Every run first
// empties the result: a refused right, a failed query or an analysis that computes nothing
// never leaves the rows of the previous run under the new analysis' name.

#include "FlexGrid.h"
#include "Recordset.h"
#include "WindowOpeners.h"
#include "clsMtl.h"

#include <QImage>
#include <QVariantMap>
#include <QWidget>
#include <functional>
#include <memory>

class FlexGridView;
class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QLabel;
class QPlainTextEdit;
class QSpinBox;
class QSplitter;
class QTabWidget;
class QToolBar;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QChartView;
class ReportParams;
class QToolButton;
class QWidget;
class GoodsPickReceiver;
struct StockUseRow;
class clsOrder;
struct PickerRequest;

class frmReport : public QWidget
{
    Q_OBJECT

public:
    // The loaded analysis definition.
    struct AnlyDef
    {
        int id = 0;
        int gridType = 0;
        QString sqlQuery;
        int sqlConType = -1;
        QString rptFileName;
        QString tblName;
        QString dateCode;
        QString name;
        int buildType = 0;
        int isTip = 0;
        double chartType = 0;
        int showXJ = 0;
        int showZJ = 1;
        int tipDays = 30;
    };

    explicit frmReport(QWidget *parent = nullptr);
    ~frmReport() override;

    // Opener protocol: Init, the setters needed, then Load and show.
    void Init(int lAnlyType, const QString &strTablName = QString(), const QString &strRptIndex = QString(),
              bool bShowNav = false);
    void SetRemindFlag() { m_remind = true; }
    void SetClickSql() { m_clickSql = true; }
    void SetParm(int lngShowDebug) { m_debug = lngShowDebug; }
    void SetCaption(const QString &strCaption) { m_caption = strCaption; }
    // The command the window was opened for: its print and export answer to that right
    // (0: the window's own command).
    void SetMsgID(int lMsgID) { m_msgId = lMsgID; }
    int PrintRight() const;
    bool IsClickSql() const { return m_clickSql; }

    // Builds the tree and loads the current analysis (running it at once in reminder mode
    // for an analysis below a group).
    void Load();
    // Loads one definition; false when the definition table has no such row.
    bool InitAnlyInfo(int lAnlyType);
    // Runs the loaded analysis into the result grid and chart.
    void LoadRsToGrid(int lAnlyType);
    // The condition text of the condition area (period, then field conditions); false with
    // *error when a field holds what cannot be searched for.
    bool BuildAnlyCondition(QString &text, QString *error = nullptr);
    // The toolbar's commands by key ("find", "export", "printpreview", "exit", a preset key
    // of the query button, "setbc", "settipdays", ...).
    void RunCommand(const QString &key);
    // Hides the ticked reports of the tree (the tree shows check boxes while hidden reports
    // are shown) and marks the others visible, in the definition table in use.
    void HideTickedReports();
    // Switches the display of hidden reports.
    void ToggleHiddenReports();

    // One item of a right-click menu: its command id, text, and whether a separator line
    // goes above it.
    struct MenuItem
    {
        int id = 0;
        QString text;
        bool groupStart = false;
    };
    // The items of the grid's menu (kind 0) or the tree's (kind 1) for an analysis;
    // hasFilePath: the result grid has a "FilePath" column beyond its first.
    static QList<MenuItem> PopupMenuItems(int kind, int anlyId, bool debug, bool hasFilePath);
    // Shows the grid's (0) or the tree's (1) menu at the mouse.
    void ShowPopupMenu(int kind);
    // Runs a command of the right-click menus by its id.
    void RunMenuCommand(int id);
    // Recomputes the executed quantities of the bills listed in rs (column BillCode), each
    // bill in its own transaction, then runs the analysis again.
    void ReClacAmountExec(const RecordsetPtr &rs);
    // The goods rows of the result (not its subtotal and total rows, nor rows of quantity 0)
    // as goods-use lines at their "SumAmount" and "AvgPrice"; false with *error when the
    // result has none or a cell is not a number.
    bool GoodsUseRows(QList<StockUseRow> &rows, QString *error);
    // "生成领用单": a goods-use bill of those rows, saved and opened in a bill window.
    void BuildGoodsUseBill();
    // Opens the bill of the selected result row in a bill window in view mode.
    void ProcSeeOrder();
    // The picker of condition field i ("..." beside it).
    void OpenFieldPicker(int index);
    // What the pickers hand back: the goods into the goods code and name fields, a record's
    // name into the field whose picker was opened last.
    void SetMtl(const clsMtlPtr &cMtl);
    Q_INVOKABLE void SetControlText(const QString &sCode, const QString &sText, int lID = 0);

    // Enter in condition field i: a customer or vendor typed by a name that is no record's
    // name gets the pop-up list of near matches; the picked record's name replaces the text.
    void FieldEnter(int index);
    // The query in the SQL box becomes the analysis' stored query (used when it is loaded
    // again); called when the box loses the focus.
    void StoreEditedQuery();

    // How the pickers are opened (replaceable where no window may block).
    std::function<bool(QWidget *under, QString &text, const QString &table, QString &name, const QString &where)>
        popList;
    std::function<OpenResult(QObject *opener, const PickerRequest &request)> openPicker;
    std::function<void(GoodsPickReceiver *receiver)> openGoodsPicker;

    const AnlyDef &Def() const { return m_def; }
    QString TableName() const { return m_table; }
    bool IsRemind() const { return m_remind; }
    RecordsetPtr Result() const { return m_result; }
    QString LastQuery() const { return m_query; }

    // Values the last run handed to the print, by lower-case key (the room statistics'
    // counters); released at the start of every run.
    const QVariantMap &PrintValues() const { return m_printValues; }
    // The print parameters of the current analysis, in this order: the values of the last
    // run, "begindate", "enddate", "billman", each condition box's value under its column
    // key (not empty, not "所有", unless the key is present), and the company items as
    // "l_" + code. False (logged, *error set) when a key other than a condition's comes twice.
    bool PrintParams(ReportParams &params, QString *error = nullptr) const;
    // The parameter row of the print: one row of BeginDate, EndDate and BillMan, made of
    // literals (nothing is read or written).
    RecordsetPtr PrintParamRow() const;
    // The template of the current analysis: <report folder>/<group>/<file>.tab.
    QString RptFilePath() const;
    // The chart as the chart page shows it, as a picture.
    QImage ChartPicture() const;
    // Prints the chart page: the chart picture through the print window, when the
    // analysis' template exists.
    void ProcPrintChart();

    FlexGrid grdPage;
    QTreeWidget *treeGroup = nullptr;
    QTabWidget *tabRpt = nullptr;
    QChartView *msChartRpt = nullptr;
    QDateTimeEdit *dtpStart = nullptr;
    QDateTimeEdit *dtpEnd = nullptr;
    QSpinBox *txtYear = nullptr;
    QComboBox *cmbPeriod = nullptr;
    QComboBox *cmbFile = nullptr;
    QCheckBox *chkShowXJ = nullptr;
    QCheckBox *chkShowZJ = nullptr;
    QCheckBox *chkShowZero = nullptr;
    QCheckBox *chkQMShowZero = nullptr;
    QCheckBox *chkShowSizeColor = nullptr;
    QCheckBox *chkUnitHB = nullptr;
    QCheckBox *chkShowUnExec = nullptr;
    QCheckBox *chkSqlLike = nullptr;
    QCheckBox *chkShowRemind = nullptr;
    QLabel *lblField[6] = {};
    QComboBox *cmbField[6] = {};
    QToolButton *cmdField[6] = {};
    QPlainTextEdit *txtSql = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildUi();
    void loadTree();
    void loadChildren(QTreeWidgetItem *parent, int parentId, int depth);
    // The top-level row above an analysis (itself when top-level); 0 when not found.
    int topGroupOf(int id) const;
    QTreeWidgetItem *findNode(int id) const;
    void showConditionLayout();
    void initQueryFields();
    void clearResult();
    void drawChart();
    void onNodeClicked(QTreeWidgetItem *item);
    void printPreview(int viewType);
    // The period of the print: false when the analysis has none.
    bool printPeriod(QDateTime &start, QDateTime &end) const;
    bool reportChosen();
    void setDayStart();
    void setTipDays();
    void saveOptions();
    QString placementSuffix() const { return m_remind ? QStringLiteral("1") : QStringLiteral("0"); }
    bool gridPeriod(int &year, int &period, QString &condition);
    // A stored bill in a bill window of its type over the main window (view mode or not).
    void openStoredBill(const clsOrder &o, bool seeMode);
    // The selected node when the operator may edit groups (operation oper of the group right,
    // told otherwise); nullptr without a selection.
    QTreeWidgetItem *editableNode(int oper);
    void addGroup(bool child);
    void deleteGroup();
    void renameNode();
    void moveNode(int direction);

    int m_anlyType = 0;
    QString m_table = QStringLiteral("AnlyList");
    QString m_rootList;
    bool m_showNav = false;
    int m_debug = 0;
    QString m_caption = QStringLiteral("报表统计");
    bool m_remind = false;
    bool m_clickSql = false;
    int m_msgId = 0;
    int m_showHidden = 0;
    QString m_dayStart = QStringLiteral("00:00:00");
    AnlyDef m_def;
    bool m_loaded = false;
    RecordsetPtr m_result;
    QVariantMap m_printValues;
    QString m_query;
    QString m_fields;  // the field conditions of the last condition built
    int m_session = 0;
    QString m_groupTable;   // the group table of a goods-group condition slot
    QString m_pendingPick;  // the key of the field whose record picker was opened last
    std::unique_ptr<GoodsPickReceiver> m_goodsReceiver;

    FlexGridView *m_gridView = nullptr;
    QWidget *m_dateBox = nullptr;
    QWidget *m_yearBox = nullptr;
    QLabel *m_periodLabel = nullptr;
    QToolBar *m_toolbar = nullptr;
    QSplitter *m_split = nullptr;  // the tree beside the results
    bool m_panesRestored = false;
};

// Registers the openers of the statistics window (gOpeners().reports).
void RegisterReportWindow();
