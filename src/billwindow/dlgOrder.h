#pragma once
// The bill window: the header form of the bill type above the line grid, the bill commands
// on a toolbar. Everything a command does is OrderWindow's; this class only fills widgets
// from it and hands the typed values back before a command.

#include "OrderWindow.h"

#include <QDialog>

class FlexGrid;
class FlexGridView;
class FormPanel;
class OrderLineBar;
class QAction;
class QLabel;

class dlgOrder : public QDialog
{
    Q_OBJECT
public:
    explicit dlgOrder(QWidget *parent = nullptr);
    ~dlgOrder() override;

    OrderWindow &Logic() { return m_logic; }
    // The load sequence: header form, line grid, the bill (new or the one given to Init).
    void LoadWindow();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void showBill();
    void takeLines();
    QAction *command(const QString &caption, const std::function<void()> &run);

    OrderWindow m_logic;
    FormPanel *m_form = nullptr;
    FlexGrid *m_grid = nullptr;
    FlexGridView *m_view = nullptr;
    OrderLineBar *m_lineBar = nullptr;  // line entry over the grid
    QLabel *m_name = nullptr;
    QLabel *m_flag = nullptr;
    QAction *m_add = nullptr, *m_edit = nullptr, *m_delete = nullptr, *m_audit = nullptr, *m_exec = nullptr,
            *m_save = nullptr, *m_ok = nullptr;
    QList<QAction *> m_paging;
};

// Registers the bill window's opener (the command ids of bill types).
void RegisterBillWindowOpeners();
