/*
 * Lets the user set up a chart by typing cell ranges, and paints a sheet's charts over the design
 * grid. ChartWizard picks the chart to edit or proposes a new one, runs the dialog and writes the
 * outcome back to the sheet. In the dialog, OK passes through Check and Refusal, while removal
 * skips both. The layer holds only a pointer to the sheet and reads its charts again at each
 * paint. Ranges count rows and columns from 1, the grid from 0.
 */
#include "RptWizardChart.h"

#include "MsgService.h"
#include "RptDesign.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFormLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>

namespace
{
// Both ends belong to a range, so one shared cell is an overlap. Columns 1-3 and 4-8 are apart
// because 4 <= 3 fails; 1-3 and 3-8 meet if their rows do.
bool Overlaps(const ReportRange &a, const ReportRange &b)
{
    return a.row1 <= b.row2 && b.row1 <= a.row2 && a.col1 <= b.col2 && b.col1 <= a.col2;
}
}  // namespace

// The sheet is kept by reference and read again in Check, so it must outlive the dialog.
RptChartWizard::RptChartWizard(const ReportSheet &sheet, const ReportChart &chart, bool editing, QWidget *parent)
    : QDialog(parent), m_sheet(sheet)
{
    setObjectName(QStringLiteral("dlgChartWizard"));
    setWindowTitle(QStringLiteral("图表向导"));
    if (editing) {
        // The chart is looked up by value; if the sheet does not hold it, m_replacing is -1 and
        // the dialog acts as for a new chart.
        const QVector<ReportChart> charts = sheet.Charts();
        m_replacing = int(charts.indexOf(chart));
    }
    auto *form = new QFormLayout(this);
    cmbKind = new QComboBox(this);
    cmbKind->setObjectName(QStringLiteral("cmbKind"));
    // The entries follow the kind numbers, because Check takes the list index as the kind.
    for (int k = 0; k < ReportChart::KindCount; ++k)
        cmbKind->addItem(ReportChart::KindName(k));
    cmbKind->setCurrentIndex(qBound(0, chart.kind, ReportChart::KindCount - 1));
    form->addRow(QStringLiteral("图表类型："), cmbKind);
    txtData = new QLineEdit(ReportChart::RangeText(chart.data), this);
    txtData->setObjectName(QStringLiteral("txtData"));
    txtData->setToolTip(QStringLiteral("第一列为分类名称，其余各列为数据系列；第一行为文字时作为系列名称"));
    form->addRow(QStringLiteral("数据区域："), txtData);
    txtPlace = new QLineEdit(ReportChart::RangeText(chart.place), this);
    txtPlace->setObjectName(QStringLiteral("txtPlace"));
    form->addRow(QStringLiteral("图表位置："), txtPlace);
    txtTitle = new QLineEdit(chart.title, this);
    txtTitle->setObjectName(QStringLiteral("txtTitle"));
    txtTitle->setMaxLength(ReportChart::MaxTitle);
    form->addRow(QStringLiteral("图表标题："), txtTitle);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    cmdRemove = buttons->addButton(QStringLiteral("删除图表"), QDialogButtonBox::DestructiveRole);
    cmdRemove->setObjectName(QStringLiteral("cmdRemove"));
    cmdRemove->setVisible(m_replacing >= 0);
    // Accepts without Check, so m_result stays unset: callers must ask Removed() before using
    // Result().
    connect(cmdRemove, &QPushButton::clicked, this, [this] {
        m_removed = true;
        accept();
    });
    // OK leads to Check instead of accept(), which keeps the dialog open with the input when
    // something is refused.
    connect(buttons, &QDialogButtonBox::accepted, this, &RptChartWizard::Check);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
}

// Gives the first reason found. The data must lie inside the sheet as it is, whereas the place may
// reach beyond it.
QString RptChartWizard::Refusal(const ReportSheet &sheet, const ReportChart &chart, int replacing)
{
    if (chart.data.row2 > sheet.Rows() || chart.data.col2 > sheet.Cols())
        return QStringLiteral("数据区域【%1】超出了报表的范围（%2行 × %3列）！")
            .arg(ReportChart::RangeText(chart.data))
            .arg(sheet.Rows())
            .arg(sheet.Cols());
    // Tests the size the sheet would grow to: with 10 rows and a chart ending in row 12, 12 rows
    // are checked.
    if (const QString why = ReportSheet::SizeRefusal(qMax(sheet.Rows(), chart.place.row2), qMax(sheet.Cols(), chart.place.col2));
        !why.isEmpty())
        return why;
    if (chart.title.size() > ReportChart::MaxTitle)
        return QStringLiteral("图表标题太长，最多%1个字符！").arg(ReportChart::MaxTitle);
    const QVector<ReportChart> charts = sheet.Charts();
    // Replacing a chart leaves the count unchanged, so the limit applies to new ones only.
    if (replacing < 0 && charts.size() >= ReportChart::MaxCharts)
        return QStringLiteral("一个报表最多放%1个图表！").arg(ReportChart::MaxCharts);
    // The chart being replaced is skipped, otherwise it could not be moved onto cells it already
    // covers.
    for (int i = 0; i < charts.size(); ++i)
        if (i != replacing && Overlaps(charts.at(i).place, chart.place))
            return QStringLiteral("图表位置【%1】与已有的图表【%2】重叠！")
                .arg(ReportChart::RangeText(chart.place), ReportChart::RangeText(charts.at(i).place));
    return {};
}

void RptChartWizard::Check()
{
    ReportChart chart;
    chart.kind = cmbKind->currentIndex();
    chart.title = txtTitle->text().trimmed();
    const std::optional<ReportRange> range = ReportChart::ParseRange(txtData->text());
    const std::optional<ReportRange> place = ReportChart::ParseRange(txtPlace->text());
    // If both ranges are unreadable, the data range is reported first and gets the focus.
    if (!range || !place) {
        MsgBox(QStringLiteral("“%1”不是有效的单元格区域，请按“A1:C8”的样式输入！").arg(!range ? txtData->text() : txtPlace->text()),
               MsgService::OKOnly, MsgService::Exclamation);
        (!range ? txtData : txtPlace)->setFocus();
        return;
    }
    chart.data = *range;
    chart.place = *place;
    if (const QString why = Refusal(m_sheet, chart, m_replacing); !why.isEmpty()) {
        MsgBox(why, MsgService::OKOnly, MsgService::Exclamation);
        return;
    }
    m_result = chart;
    accept();
}

RptChartLayer::RptChartLayer(QTableWidget *grid) : QWidget(grid->viewport()), m_grid(grid)
{
    setObjectName(QStringLiteral("ChartLayer"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    grid->viewport()->installEventFilter(this);
    // Charts are placed by viewport positions, so scrolling or resizing a row or column calls for
    // a repaint.
    connect(grid->horizontalScrollBar(), &QScrollBar::valueChanged, this, qOverload<>(&QWidget::update));
    connect(grid->verticalScrollBar(), &QScrollBar::valueChanged, this, qOverload<>(&QWidget::update));
    connect(grid->horizontalHeader(), &QHeaderView::sectionResized, this, qOverload<>(&QWidget::update));
    connect(grid->verticalHeader(), &QHeaderView::sectionResized, this, qOverload<>(&QWidget::update));
    setGeometry(grid->viewport()->rect());
}

// The sheet is not owned: pass null before it goes away. Visibility is decided here, so call this
// again after the first chart is added or the last removed.
void RptChartLayer::SetSheet(const ReportSheet *sheet)
{
    m_sheet = sheet;
    setGeometry(m_grid->viewport()->rect());
    raise();
    setVisible(sheet && !sheet->Charts().isEmpty());
    update();
}

bool RptChartLayer::eventFilter(QObject *watched, QEvent *event)
{
    // No layout manages the layer, so it has to follow the viewport's size itself.
    if (watched == m_grid->viewport() && event->type() == QEvent::Resize)
        setGeometry(m_grid->viewport()->rect());
    return QWidget::eventFilter(watched, event);
}

void RptChartLayer::paintEvent(QPaintEvent *)
{
    if (!m_sheet)
        return;
    QPainter p(this);
    for (const ReportChart &chart : m_sheet->Charts()) {
        const ReportRange &r = chart.place;
        // A chart reaching past the grid's last row or column is skipped, since its far edge has
        // no position there.
        if (r.row2 > m_grid->rowCount() || r.col2 > m_grid->columnCount())
            continue;
        // Placed by the positions of its rows and columns, which hold also for cells
        // scrolled out of view.
        const QRect rect(QPoint(m_grid->columnViewportPosition(r.col1 - 1), m_grid->rowViewportPosition(r.row1 - 1)),
                         QPoint(m_grid->columnViewportPosition(r.col2 - 1) + m_grid->columnWidth(r.col2 - 1) - 1,
                                m_grid->rowViewportPosition(r.row2 - 1) + m_grid->rowHeight(r.row2 - 1) - 1));
        ReportChartPainter::Paint(p, *m_sheet, chart, rect);
    }
}

void RptDesign::ChartWizard()
{
    const Selection s = GetSelection();
    const QVector<ReportChart> charts = m_sheet->Charts();
    // A chart under the current cell is edited; otherwise a new one reads the selection and
    // is offered the cells to the right of it.
    ReportChart chart;
    bool editing = false;
    for (const ReportChart &c : charts)
        if (s.row1 >= c.place.row1 && s.row1 <= c.place.row2 && s.col1 >= c.place.col1 && s.col1 <= c.place.col2) {
            chart = c;
            editing = true;
        }
    // A selection of A1:C8 proposes D1:H12: twelve rows from the selection's top and five columns
    // to its right.
    if (!editing) {
        chart.data = {s.row1, s.col1, s.row2, s.col2};
        chart.place = {s.row1, s.col2 + 1, s.row1 + 11, s.col2 + 5};
    }
    RptChartWizard dialog(*m_sheet, chart, editing, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    QVector<ReportChart> next = charts;
    next.removeOne(chart);
    if (!dialog.Removed()) {
        // Taking the larger value means the sheet grows to hold the chart but never shrinks here.
        const ReportChart laid = dialog.Result();
        // The chart's cells become part of the sheet.
        m_sheet->SetRows(qMax(m_sheet->Rows(), laid.place.row2));
        m_sheet->SetCols(qMax(m_sheet->Cols(), laid.place.col2));
        // An edited chart is appended too, so it moves to the end of the list and is painted last.
        next.append(laid);
    }
    m_sheet->SetCharts(next);
    Refresh();
}
