#pragma once
// The bill window's line grid tools over OrderLines: the cell buttons of the goods-code and
// price columns (goods pop-up, price dialog) and of voucher columns (dictionary pickers), the
// date picker laid over a date cell, the sum row following column widths, and the detail
// grid of anti-counterfeit code lines with its sum row under the line grid. The rules are in
// OrderGridEvents and OrderCodeLines; this class only wires the widgets to them.

#include "OrderGridEvents.h"

#include <QObject>
#include <QPointer>
#include <memory>

class FlexGrid;
class FlexGridView;
class OrderLines;
class QBoxLayout;
class QDateEdit;
class QLabel;
class QWidget;

class OrderGridTools : public QObject
{
    Q_OBJECT
public:
    // detail and detailView: the window's detail grid, shown here with the code lines (grid
    // type 90) when the bill type keeps them; layout gets its sum row after detailView.
    OrderGridTools(OrderLines &lines, FlexGridView *view, FlexGrid *sum, FlexGrid &detail, FlexGridView *detailView,
                   QBoxLayout *layout, QWidget *window);
    ~OrderGridTools() override;

    // The goods window for the line grid ("Find" of the goods pop-up).
    std::function<void()> FindGoods;

    // After the window showed a bill: its code lines.
    void ShowBill();
    // Before a save: the code lines back into the window.
    void TakeLines();
    bool CodeLinesShown() const { return m_codeLines; }
    QDateEdit *DatePicker() const { return m_date; }
    QLabel *Tip() const { return m_tip; }
    // A command of the code lines' menu: 1126 removes the selected code lines, 1127 their
    // column settings.
    void DetailCommand(int id);
    // The button pictures in the current cell (goods code, price) and none elsewhere.
    void MarkButtons();

private:
    void startDate(int row, int col, bool &cancel);
    void showTip(int row, int col);

    OrderLines &m_lines;
    FlexGridView *m_view;
    FlexGrid *m_sum;
    FlexGrid &m_detail;
    FlexGridView *m_detailView;
    std::unique_ptr<FlexGrid> m_detailSum;
    QPointer<FlexGridView> m_detailSumView;  // may go first, with the pane it stands in
    QWidget *m_window;
    QDateEdit *m_date = nullptr;
    QLabel *m_tip = nullptr;  // lblTip
    DatePickState m_dateState;
    bool m_codeLines = false;
    int m_buttonRow = -1, m_buttonCol = -1;
};
