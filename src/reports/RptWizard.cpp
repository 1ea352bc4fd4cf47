/*
 * Puts fields picked by the user into a report template as captions and placeholders.
 * SetFieldSource stores the entries on offer, DataWizard has the user choose among them, and Lay
 * inserts the rows and writes the cells. The question goes through the replaceable AskFields, so
 * the flow does not depend on a real dialog.
 */
#include "RptWizard.h"

#include "MsgService.h"
#include "RptDesign.h"
#include "ReportSheet.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace
{
// These prefixes are shown to the user and also tell Lay where a field belongs, so Entries and Lay
// must share them.
const QString kMain = QStringLiteral("主表.");
const QString kDetail = QStringLiteral("明细.");
constexpr int kAllLines = Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge;

// Cancelling leaves chosen untouched. OK without a tick returns true with an empty list, so
// callers must test for that too. The entries come back in list order, not in the order of
// ticking.
bool askWithList(QWidget *parent, const QStringList &offered, QStringList &chosen)
{
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("设置取数向导"));
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(QStringLiteral("请选择要放入报表的字段（从当前单元格开始放置）："), &dialog));
    auto *list = new QListWidget(&dialog);
    for (const QString &entry : offered) {
        auto *item = new QListWidgetItem(entry, list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    layout->addWidget(list);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    chosen.clear();
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->checkState() == Qt::Checked)
            chosen << list->item(i)->text();
    return true;
}
}  // namespace

std::function<bool(QWidget *, const QStringList &, QStringList &)> RptWizard::AskFields = askWithList;

QStringList RptWizard::Entries(const QStringList &mainFields, const QStringList &detailFields)
{
    QStringList out;
    for (const QString &f : mainFields)
        out << kMain + f;
    for (const QString &f : detailFields)
        out << kDetail + f;
    return out;
}

// Two main and three detail fields laid at (5, 2) take 2 + 2 = 4 rows: labels in rows 5 and 6 of
// column 2 with values in column 3, captions in row 7 and the band in row 8, both over columns 2
// to 4.
int RptWizard::Lay(ReportSheet &sheet, int row, int col, const QStringList &chosen)
{
    QStringList main, detail;
    for (const QString &entry : chosen) {
        // An entry with neither prefix, or with nothing after it, is dropped.
        if (entry.startsWith(kMain) && entry.size() > kMain.size())
            main << entry.mid(kMain.size());
        else if (entry.startsWith(kDetail) && entry.size() > kDetail.size())
            detail << entry.mid(kDetail.size());
    }
    const int rows = int(main.size()) + (detail.isEmpty() ? 0 : 2);
    // Leaves before the sheet is changed, and the 0 tells DataWizard not to refresh.
    if (rows == 0)
        return 0;
    row = qMax(1, row);
    col = qMax(1, col);
    // Cell (1, 1) holds the template's binding and main/detail flag: it stays in its place.
    if (row == 1 && (sheet.UserNumber(1, 1) != 0 || !sheet.UserString(1, 1).isEmpty()))
        row = 2;
    // A main row's fields over detail rows: the template binds both.
    if (!main.isEmpty() && !detail.isEmpty())
        sheet.CellRef(1, 1).userNumber = 1;
    // Below the last row there is nothing to push down, so no rows are inserted.
    if (row <= sheet.Rows())
        sheet.InsertRowsBefore(row, rows);
    for (int i = 0; i < main.size(); ++i) {
        sheet.SetText(row + i, col, main.at(i) + QStringLiteral("："));
        sheet.SetText(row + i, col + 1, QStringLiteral("{main.") + main.at(i) + QLatin1Char('}'));
    }
    // The captions follow directly under the main fields, or start at row itself when there are
    // none.
    const int head = row + int(main.size());
    for (int i = 0; i < detail.size(); ++i) {
        ReportCell &caption = sheet.CellRef(head, col + i);
        caption.text = detail.at(i);
        caption.borders = kAllLines;
        caption.align = Qt::AlignCenter;
        ReportCell &band = sheet.CellRef(head + 1, col + i);
        band.text = QStringLiteral("{detail.") + detail.at(i) + QLatin1Char('}');
        band.borders = kAllLines;
    }
    return rows;
}

// Replaces the entries of an earlier call. With both lists empty, DataWizard only shows its
// message.
void RptDesign::SetFieldSource(const QStringList &mainFields, const QStringList &detailFields)
{
    m_wizardFields = RptWizard::Entries(mainFields, detailFields);
}

void RptDesign::DataWizard()
{
    if (m_wizardFields.isEmpty()) {
        MsgBox(QStringLiteral("当前报表没有可以取数的数据，请从要打印的窗口打开报表设置。"), MsgService::OKOnly,
               MsgService::Information);
        return;
    }
    QStringList chosen;
    if (!RptWizard::AskFields(this, m_wizardFields, chosen) || chosen.isEmpty())
        return;
    // Only row1 and col1 are used; the size of the selection does not limit the area filled.
    const Selection s = GetSelection();
    if (RptWizard::Lay(*m_sheet, s.row1, s.col1, chosen) > 0)
        Refresh();
}
