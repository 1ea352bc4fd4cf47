#pragma once
// The chart wizard of the design page ("图表向导"): a chart's kind, the cells it reads and
// the cells it covers, and its title. The chart is kept with the template and drawn over
// its cells on screen, in print and in PDF from the filled sheet; on the design page it is
// drawn over the grid from the template's own cells.

#include "ReportSheet.h"

#include <QDialog>
#include <QWidget>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

class RptChartWizard : public QDialog
{
    Q_OBJECT

public:
    // chart: the values offered; editing: the chart is one of the template's, which the
    // dialog may remove.
    RptChartWizard(const ReportSheet &sheet, const ReportChart &chart, bool editing, QWidget *parent = nullptr);

    // The chart as set (after Accepted).
    ReportChart Result() const { return m_result; }
    // The user chose to remove the chart.
    bool Removed() const { return m_removed; }

    QComboBox *cmbKind = nullptr;
    QLineEdit *txtData = nullptr;
    QLineEdit *txtPlace = nullptr;
    QLineEdit *txtTitle = nullptr;
    QPushButton *cmdRemove = nullptr;

    // Empty when the chart may be laid on the sheet (the others kept as they are); otherwise
    // why not, in words.
    static QString Refusal(const ReportSheet &sheet, const ReportChart &chart, int replacing);

private:
    void Check();

    const ReportSheet &m_sheet;
    int m_replacing = -1;
    ReportChart m_result;
    bool m_removed = false;
};

// The template's charts drawn over the design page's grid; mouse clicks pass to the cells.
class RptChartLayer : public QWidget
{
public:
    explicit RptChartLayer(QTableWidget *grid);
    void SetSheet(const ReportSheet *sheet);

protected:
    void paintEvent(QPaintEvent *) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QTableWidget *m_grid;
    const ReportSheet *m_sheet = nullptr;
};
