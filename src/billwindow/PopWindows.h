#pragma once
// The two pop-up windows that the grid layer opens under a cell or a text box: the cell
// editor (popParms, its logic in PopParmsLogic) and the code list (popBillCode). Both see
// every key first: Enter confirms, Escape cancels.

#include "FlexGrid.h"
#include "PopParms.h"
#include "TreeCtl.h"
#include "mdlPopList.h"

#include <QDialog>

class FlexGridView;
class QLabel;
class QLineEdit;
class QListWidget;
class QTabWidget;
class QCheckBox;
class TreeCtlView;

class popParms : public QDialog, public PopParmsWindow
{
    Q_OBJECT
public:
    explicit popParms(QWidget *parent = nullptr);
    ~popParms() override;

    QWidget *Window() override { return this; }
    void Init(const QString &sTitle, const QString &sResult, int lType, DbAdo *db) override;
    int ShowModal() override;
    QString ResultText() const override { return m_result; }

    int ModalResult = 0;
    PopParmsLogic &Logic() { return m_logic; }
    FlexGrid &Goods() { return m_goods; }
    // The toolbar's buttons by key ("null", "find", "ok", "close").
    void Button(const QString &key);
    // Enter: confirms; in the goods picker only on a data row.
    void Confirm();
    void Cancel();
    void ClickGroup(const TreeNodePtr &node);
    void LoadProp();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void finish(int result, const QString &text);

    PopParmsLogic m_logic;
    QString m_result;
    QLabel *m_title = nullptr;
    QLineEdit *m_text = nullptr;
    QListWidget *m_list = nullptr;
    QWidget *m_picker = nullptr;
    TreeCtl m_tree;
    TreeCtlView *m_treeView = nullptr;
    FlexGrid m_goods;
    FlexGridView *m_goodsView = nullptr;
    FlexGrid m_stock, m_prices;
    FlexGridView *m_stockView = nullptr, *m_pricesView = nullptr;
    QTabWidget *m_tabs = nullptr;
    QCheckBox *m_showCK = nullptr, *m_showProp = nullptr;
};

class popBillCode : public QDialog, public PopBillCodeWindow
{
    Q_OBJECT
public:
    explicit popBillCode(QWidget *parent = nullptr);
    ~popBillCode() override;

    QWidget *Window() override { return this; }
    FlexGrid &grdPage() override { return m_grid; }
    int ShowModal() override;

    int ModalResult = 0;
    bool IsDblClick = true;
    void Finish(int result);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    FlexGrid m_grid;
    FlexGridView *m_view = nullptr;
};

// Registers the two windows with the grid layer.
void RegisterPopupWindows();
