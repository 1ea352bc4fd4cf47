#pragma once
// The module window of every module other than the front desk: navigation and group trees,
// the search bar, the record list (cells the layout allows retyped in place) with its sum
// row and the property pane, over the display-free DocWindow that does the work. The same
// window, named "dlgCustomer", serves as the record picker of other windows and as the
// free list window of the navigator's, the main window's and the board's list commands.

#include "DocWindow.h"
#include "PropertyPane.h"

#include <QVariant>
#include <QWidget>

class FlexGridView;
class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QSplitter;
class QToolBar;
class TreeCtlView;

class frmDocument : public QWidget, public DocWindowUi, public PropertyHost
{
    Q_OBJECT
    Q_PROPERTY(int SoftID READ softId WRITE setSoftId)
public:
    explicit frmDocument(const QString &windowName = QStringLiteral("frmDocument"), QWidget *parent = nullptr);
    ~frmDocument() override;

    DocWindow &Logic() { return m_logic; }
    PropertyPane *Pane() const { return m_pane; }
    int softId() const { return m_logic.SoftID; }
    void setSoftId(int id) { m_logic.SoftID = id; }

    // Set-up after Init or InitEx and the setters (the first show runs it too).
    void LoadWindow();

    Q_INVOKABLE void WinCmdMsg(int iMsgID, const QVariant &wParam = QVariant(), const QVariant &lParam = QVariant());
    Q_INVOKABLE void LoadOrderToGridByRow(clsOrder *cOrder, int iMsgID);
    FlexGrid *GetActiveGrid() { return &m_logic.grdPage; }

    // DocWindowUi.
    QWidget *Owner() override { return this; }
    void ShowMenu(const QList<DocMenuEntry> &entries) override;
    void FocusSearchValue() override;
    void SearchFieldChanged() override;
    void ArrangePanes() override;
    void PropPaneStateChanged() override;
    void ShowGridSet(FlexGrid &grid, int gridType, int showSqlNo, bool modal) override;
    void CurrentRecordChanged() override;
    bool PropCommand(int id) override;
    QList<PropTab> PropTabs() const override;
    int CurrentPropGridType() const override;
    void CloseWindow() override;

    // PropertyHost.
    int HostSoftID() const override { return m_logic.SoftID; }
    QString HostWindowName() const override { return m_logic.WindowName(); }
    QString HostTableName() const override { return m_logic.TableName; }
    QString HostViewName() const override { return m_logic.ViewName; }
    int HostGridType() const override { return m_logic.GridType; }
    QString HostTabPropInfo() const override { return m_logic.TabPropInfo; }
    int HostMsgID() const override { return m_logic.mlngMsgID; }
    int HostCurrentID() const override { return m_logic.mlngCurID; }
    DbAdo *HostDb() const override { return m_logic.mDbAdo; }
    QWidget *HostWidget() override { return this; }
    void HostRecordChanged() override;

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    void buildUi();
    void takeSearchValues();
    QString paneName(const char *pane) const;
    QString placementSuffix() const;

    DocWindow m_logic;
    PropertyPane *m_pane = nullptr;
    FlexGridView *m_list = nullptr;
    FlexGridView *m_sum = nullptr;
    TreeCtlView *m_groups = nullptr;
    TreeCtlView *m_nav = nullptr;
    QToolBar *m_top = nullptr;
    QToolBar *m_pick = nullptr;  // 增加 and 修改 of a picker whose top toolbar is hidden
    QComboBox *m_field = nullptr;
    QLineEdit *m_value = nullptr;
    QComboBox *m_values = nullptr;
    QDateEdit *m_start = nullptr;
    QDateEdit *m_end = nullptr;
    QAction *m_valueAct = nullptr;
    QAction *m_valuesAct = nullptr;
    QList<QAction *> m_dateActs;
    QAction *m_readCard = nullptr;
    QAction *m_findProj = nullptr;
    QCheckBox *m_showSum = nullptr;
    QCheckBox *m_selGroup = nullptr;
    QCheckBox *m_sqlUnion = nullptr;
    QSplitter *m_main = nullptr;   // elcMain: the tree column and the rest
    QSplitter *m_left = nullptr;   // elcLeft: group tree over navigation tree
    QSplitter *m_right = nullptr;  // elcRight: list over property pane
    QSplitter *m_grid = nullptr;   // elcGridEx: list over sum row
    bool m_loaded = false;
    bool m_closing = false;
};

// Shows the window modally over the main window in a dialog of its own, then deletes it.
void ExecDocumentModal(frmDocument *w);

// Fills the document slots of the window openers: the module windows of the main window
// and the record lists of the navigator and the main window's commands.
void RegisterDocumentOpeners();
