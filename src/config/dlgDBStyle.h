#pragma once
// The form designer "数据字段设置": the document types of a module (InitEx) or the bill types
// (Init) in a list, the header layout of the selected one as a grid of label/field pairs,
// the properties of the selected field and the print templates of the definition. Every
// edit is written at once through DBStyle; a refused edit shows its message and the cell
// shows the stored value again.
//
// Callers: create it, call Init or InitEx (each opening starts from a fresh state), exec()
// it, read mRet (1 after OK, 2 after Close, 0 when closed by its close box), delete it.

#include "DBStyle.h"
#include "FlexGrid.h"

#include <QDialog>

#include <functional>

class DbAdo;
class FlexGridView;
class QComboBox;
class QLabel;
class QTabWidget;
class QToolBar;

class dlgDBStyle : public QDialog
{
    Q_OBJECT
public:
    dlgDBStyle(DbAdo &sys, DbAdo *account, QWidget *parent = nullptr);
    ~dlgDBStyle() override;

    int mRet = 0;

    // Fills the opener slot of the designer (ConfigOpeners::FormDesigner).
    static void Register();
    // How the opener shows the window: modally by default; tests install a runner that drives
    // it and returns.
    static void SetRunner(std::function<void(dlgDBStyle &)> runner);

    void Init(int lngOrderType, int lngSoftID, const QString &strDftTblRptFile = QStringLiteral("OrderDftRpt"));
    void InitEx(int lngGridType, int lngSoftID, const QString &strDftTblRptFile = QStringLiteral("DBTblDftRpt"));

    DBStyle &Logic() { return m_logic; }
    FlexGrid grdPage;    // definitions
    FlexGrid grdField;   // layout
    FlexGrid grdProp;    // print templates
    FlexGrid grdPropEx;  // field properties
    QComboBox *cmbType() const { return m_cmbType; }

    // The main toolbar ("OK", "Close", "PrintPreview", "Help"), the print-template toolbar
    // ("Add", "Delete", "Top", "Up", "Down", "Bottom", "Exit") and the context menus' commands
    // (1 column settings, 2 automatic fill, 3 delete field, 4 delete rows, 5 insert row).
    void ToolbarClick(const QString &key);
    void TemplateToolbarClick(const QString &key);
    void Command(int id);

    // What the user does in the grids, as the grid events call them.
    void FieldCellEdited(int r, int c, const QString &text);
    void PropEdited(int row, const QString &text);
    void PageCellEdited(int row, int col, const QString &text);
    // A file chosen for the definition's template (list) or a template row.
    void PageTemplateChosen(int row, const QString &path);
    void TemplateFileChosen(int row, const QString &path);

    void done(int r) override;

private:
    void load();
    void loadTableList(int softId);
    void showLayout();
    void showProps(int id);
    void showTemplates();
    void showPopupMenu(int lType);
    void warn(const QString &text);
    bool hasLayoutRow() const;
    void onFieldValidate(int r, int c, bool &cancel);
    void onPropValidate(int r, int c, bool &cancel);
    void onPageValidate(int r, int c, bool &cancel);
    void onPageRowChange(int oldRow, int newRow);
    void onCellButton(FlexGrid &grid, int r, int c);

    DBStyle m_logic;
    DbAdo *m_account;
    QList<DBStyleListRow> m_rows;
    QComboBox *m_cmbType = nullptr;
    QToolBar *m_tbrToolBar = nullptr;
    QTabWidget *m_tabPropEx = nullptr;
    QLabel *m_label1 = nullptr;
    int m_propId = 0;
    bool m_loading = false;
};
