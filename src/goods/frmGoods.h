#pragma once
// The goods window: group tree and goods list with the search bar, the detail pages and the
// toolbars and context menus, over the display-free GoodsWindow that does the work.
//
// Opened in maintenance mode by the goods command of the navigator and the main window
// (one shared window in the workspace), or as a goods picker for a receiver (a new window
// each time; modal when asked).
//
// The record form of a goods record is the generic record input dialog once it is
// registered (SetGoodsRecordForm); until then a plain form built from the goods table's
// field layout serves.

#include "GoodsWindow.h"

#include <QWidget>
#include <functional>

class FlexGridView;
class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QTabWidget;
class QToolBar;
class TreeCtlView;

class frmGoods : public QWidget, public GoodsWindowUi
{
    Q_OBJECT
public:
    explicit frmGoods(QWidget *parent = nullptr);
    ~frmGoods() override;

    GoodsWindow &Logic() { return m_logic; }
    // Loads the window (after Init and the set-up members) and fills its controls.
    void LoadWindow();

    // GoodsWindowUi.
    int EditRecord(const GoodsRecordRequest &req) override;
    void ShowGridSet(FlexGrid *grid, int gridType, int showSqlNo) override;
    void ShowGroupRights() override;
    void OpenPicker(const clsMtlPtr &line) override;
    void Refresh() override;
    void ExportList(FlexGrid &grid, const QString &caption = QString()) override;
    void ExportWorkbook(FlexGrid &grid) override;
    void ImportBom(FlexGrid &grid) override;
    void CloseWindow() override;

    // The command entry the main window hands unknown ids to.
    Q_INVOKABLE void WinCmdMsg(int iMsgID, const QVariant &wParam = QVariant(), const QVariant &lParam = QVariant());

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    void buildUi();
    void fillSearchFields();
    void chooseSearchField();
    void popup(int kind);
    void fillPictures();
    void pictureCommand(const QString &key);

    GoodsWindow m_logic;
    TreeCtlView *m_tree = nullptr;
    FlexGridView *m_list = nullptr;
    FlexGridView *m_prop[3] = {nullptr, nullptr, nullptr};
    QTabWidget *m_tabs = nullptr;
    QComboBox *m_field = nullptr;
    QLineEdit *m_value = nullptr;
    QAction *m_valueAct = nullptr;
    QComboBox *m_values = nullptr;
    QAction *m_valuesAct = nullptr;
    class QDateEdit *m_start = nullptr;
    class QDateEdit *m_end = nullptr;
    QList<QAction *> m_dateActs;
    QCheckBox *m_showCK = nullptr;
    QToolBar *m_bomBar = nullptr;
    QToolBar *m_picBar = nullptr;
    class QListWidget *m_pictures = nullptr;
    bool m_syncingTabs = false;
    bool m_panesRestored = false;
    QString m_placeSuffix;  // the opener's name: a picker's placement is kept per opener
};

// The record form for goods records: (owner, request) -> 1 when saved. Empty: the plain form.
using GoodsRecordForm = std::function<int(QWidget *owner, const GoodsRecordRequest &req)>;
class dlgInputEx;
// The generic input dialog set up as the goods record form: the goods layer writes the record
// (code guards, group and unit, bill lines that follow the record).
void InitGoodsRecordForm(dlgInputEx &dlg, const GoodsRecordRequest &req);
void SetGoodsRecordForm(GoodsRecordForm form);

// A goods window as picker for receiver, positioned on line (may be null); with textBox the
// pick fills the receiver's field (SetMtl). Modal: returns when the window closes.
frmGoods *OpenGoodsPicker(GoodsPickReceiver *receiver, const clsMtlPtr &line, bool textBox, bool modal);

// Fills the goods slot of the window openers (the navigator's and main window's goods
// command ids).
void RegisterGoodsOpeners();
