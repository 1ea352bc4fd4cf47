#pragma once
// The bill window's line-entry widgets over OrderLines: the quick-entry boxes above the line
// grid (条码, 商品编码, 名称, 单位, 数量, 单价, with the goods picker button), the sum row under
// it, the grid's context menu (增加行, 删除行, 消费退单, 赠单) and the goods picker's answers.
// Everything they do is OrderLines'; these widgets only hand the typed texts over and show
// the result.

#include "GoodsPick.h"

#include <QWidget>
#include <functional>
#include <memory>

class FlexGrid;
class FlexGridView;
class OrderLines;
class OrderWindow;
class QLineEdit;
class QBoxLayout;

class OrderLineBar : public QWidget, public GoodsPickReceiver
{
    Q_OBJECT
public:
    // Builds the line entry over the window's line grid: the bar goes into layout before the
    // grid's view, the sum row after it.
    OrderLineBar(OrderWindow &window, FlexGrid &grid, FlexGridView *view, QBoxLayout *layout, int viewIndex,
                 QWidget *parent);
    ~OrderLineBar() override;

    OrderLines &Lines() { return *m_lines; }
    // After the window showed a bill: the lines' totals and the sum row.
    void Refresh();

    // GoodsPickReceiver: the goods picker's answers.
    QString ReceiverName() const override { return QStringLiteral("dlgOrder"); }
    void SetMtl(const clsMtlPtr &cMtl) override;
    bool InsertMtl(const clsMtlPtr &cMtl) override;
    void ReplaceMtl(const clsMtlPtr &cMtl) override;
    FlexGrid *LineGrid() override;

    // The quick-entry boxes, for the window's key handling and for tests.
    QLineEdit *BarCodeBox() const { return m_barCode; }
    QLineEdit *CodeBox() const { return m_code; }
    QLineEdit *AmountBox() const { return m_amount; }
    QLineEdit *PriceBox() const { return m_price; }
    void OpenPicker();
    // The quick-entry frame of an input mode: 0 the bar-code box, 1 the code, name, unit,
    // quantity and price boxes with the goods picker button.
    void ShowInputFrame(int mode);
    // A command of the line grid's context menu (or its key); one the line entry does not
    // run yet says so.
    void RunCommand(int id, const QString &caption);
    void ProcFindMtl();
    // The sum row under the grid (hidden where the grid holds no lines to total).
    void SetSumRowVisible(bool visible);
    // The window's quoting of related bills (the fee menus' "查找"), by reference kind.
    std::function<void(int kind)> RelOrder;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The sum row stands under the line grid's columns, also where a pane stands beside it.
    void alignSumRow();
    void takeBoxes();
    void showBoxes();
    void changed();
    bool askGiftUser(QString &user, QString &pwd);

    OrderWindow &m_window;
    FlexGrid &m_grid;
    FlexGridView *m_view;
    std::unique_ptr<FlexGrid> m_sum;
    QWidget *m_sumRow = nullptr;
    FlexGridView *m_sumView = nullptr;
    std::unique_ptr<OrderLines> m_lines;
    QLineEdit *m_barCode = nullptr, *m_code = nullptr, *m_name = nullptr, *m_unit = nullptr, *m_amount = nullptr,
              *m_price = nullptr;
};
