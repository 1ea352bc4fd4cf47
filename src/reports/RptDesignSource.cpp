/*
 * Lets a template fetch its own detail rows. A static reader turns a source (table, fields, order)
 * into a checked Select, and a modal dialog builds such a source for the designer. Both take the
 * column names from the open account set and ask RowsAllowed and HiddenColumns, so what the dialog
 * offers and what a print reads follow the same rights. Within the dialog the typed table goes
 * through LoadFields into the list and the combo box, and back through Check into m_result.
 * DataSource stores that result in the sheet only once the dialog was accepted.
 */
#include "RptDesignSource.h"

#include "DbAdo.h"
#include "DbErrors.h"
#include "MsgService.h"
#include "OperRights.h"
#include "RptDesign.h"
#include "VbRuntime.h"
#include "mdlDbConn.h"
#include "mdlFile.h"
#include "mdlGrid.h"
#include "mdlRights.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace
{
// Self-reading templates read from the open account set wherever the program fills them.
[[maybe_unused]] const bool kReaderInstalled = [] {
    // The lambda runs for this call alone. The reader is a static function, so printing needs no
    // dialog object to use it.
    ReportSource::SetReader(&RptDataSource::ReadRows);
    return true;
}();
}  // namespace

QStringList RptDataSource::Columns(const QString &table)
{
    // The name is tested first, so text that fails IsName is never passed to the engine. A closed
    // account set gives the same empty list as an unknown table, and callers cannot tell the two
    // apart.
    if (!ReportSource::IsName(table) || !gDbAdo || !gDbAdo->IsOpen())
        return {};
    return gDbAdo->TableColumns(table);
}

// On failure it returns false and, when error is given, puts the reason there. *rows is assigned
// only in the last step, so a failed read leaves the caller's table as it was.
bool RptDataSource::ReadRows(const ReportSource &source, ReportTable *rows, QString *error)
{
    auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    if (!gDbAdo || !gDbAdo->IsOpen())
        return fail(QStringLiteral("报表数据源【%1】无法读取：没有打开的帐套").arg(source.table));
    // Every name is one of the table's own, as the engine spells it: nothing of the template
    // reaches the query but names checked here.
    const QStringList columns = gDbAdo->TableColumns(source.table);
    if (columns.isEmpty())
        return fail(QStringLiteral("报表数据源的表【%1】在帐套中不存在").arg(source.table));
    // Finds a column by name without regard to letter case and returns the table's spelling:
    // "costprice" yields "CostPrice" if the table has it so. An empty result means there is no
    // such column.
    auto column = [&columns](const QString &name) {
        for (const QString &c : columns)
            if (c.compare(name, Qt::CaseInsensitive) == 0)
                return c;
        return QString();
    };
    // The template reads under the rights of the operator who prints it: a column he may not
    // see prints empty, and nothing is sorted by it.
    QString rowFilter, refusal;
    if (!RowsAllowed(source.table, columns, &rowFilter, &refusal))
        return fail(refusal);
    const QStringList hidden = HiddenColumns(source.table);
    QStringList select;
    for (const QString &f : source.fields) {
        const QString c = column(f);
        if (c.isEmpty())
            return fail(QStringLiteral("报表数据源的字段【%1】在表【%2】中不存在").arg(f, source.table));
        // A hidden field keeps its place and name in the result, only without values: CostPrice
        // becomes "Null As CostPrice". Leaving it out would shift the columns after it.
        select << (hidden.contains(c, Qt::CaseInsensitive) ? QStringLiteral("Null As ") + c : c);
    }
    // One row more than the limit is requested, so the count below can tell a full report from an
    // overfull one without fetching the whole table. Fields and table go in through one arg call,
    // so a "%3" within a column name would not be replaced.
    QString sql = QStringLiteral("Select Top %1 %2 From %3").arg(ReportSheet::MaxRows + 1).arg(select.join(QStringLiteral(", ")), source.table);
    if (!rowFilter.isEmpty())
        sql += QStringLiteral(" Where ") + rowFilter;
    if (!source.order.isEmpty()) {
        const QString c = column(source.order);
        if (c.isEmpty())
            return fail(QStringLiteral("报表数据源的排序字段【%1】在表【%2】中不存在").arg(source.order, source.table));
        // A hidden sort field is skipped without a message, while an unknown one fails the read.
        // Sorting by it would reveal the ranking of values the operator may not see.
        if (!hidden.contains(c, Qt::CaseInsensitive))
            sql += QStringLiteral(" Order By ") + c;
    }
    RecordsetPtr rs = gDbAdo->OpenRecordset(sql);
    if (!rs) {
        WriteErrLog(QStringLiteral("frmPreview"), QStringLiteral("ReadRptSource"), sql, gDbAdo->LastError());
        return fail(QStringLiteral("读取报表数据源【%1】出错：").arg(source.table) + UserDbMessage(*gDbAdo));
    }
    // Too many rows refuse the report altogether, since one cut off at the limit would look
    // complete.
    if (rs->RecordCount() > ReportSheet::MaxRows)
        return fail(QStringLiteral("报表数据源【%1】的记录太多，一个报表最多%2条").arg(source.table).arg(ReportSheet::MaxRows));
    *rows = ReportTable::FromRecordset(rs.get());
    return true;
}

RptDataSource::RptDataSource(const ReportSource &source, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgDataSource"));
    setWindowTitle(QStringLiteral("数据源"));
    auto *form = new QFormLayout(this);
    txtTable = new QLineEdit(source.table, this);
    txtTable->setObjectName(QStringLiteral("txtTable"));
    cmdFields = new QPushButton(QStringLiteral("读取字段"), this);
    cmdFields->setObjectName(QStringLiteral("cmdFields"));
    auto *tableRow = new QHBoxLayout;
    tableRow->addWidget(txtTable, 1);
    tableRow->addWidget(cmdFields);
    form->addRow(QStringLiteral("表或视图："), tableRow);
    lstFields = new QListWidget(this);
    lstFields->setObjectName(QStringLiteral("lstFields"));
    form->addRow(QStringLiteral("读取的字段："), lstFields);
    cmbOrder = new QComboBox(this);
    cmbOrder->setObjectName(QStringLiteral("cmbOrder"));
    form->addRow(QStringLiteral("排序字段："), cmbOrder);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    cmdClear = buttons->addButton(QStringLiteral("清除数据源"), QDialogButtonBox::ResetRole);
    cmdClear->setObjectName(QStringLiteral("cmdClear"));
    // Clearing closes the dialog as accepted with an empty source. It bypasses Check, which
    // insists on at least one ticked field.
    connect(cmdClear, &QPushButton::clicked, this, [this] {
        m_result = ReportSource();
        accept();
    });
    connect(cmdFields, &QPushButton::clicked, this, [this] { LoadFields(); });
    // OK leads to Check instead of accept, so the dialog stays open until the input passes.
    connect(buttons, &QDialogButtonBox::accepted, this, &RptDataSource::Check);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
    // Columns is asked beforehand so that a table no longer found does not raise LoadFields'
    // message while the dialog is still being built. The old name then stays in the text box over
    // an empty list.
    if (!source.IsEmpty() && !Columns(source.table).isEmpty())
        LoadFields(source.fields, source.order);
}

// Refills the list and the combo box for the typed table; checked and order restore an earlier
// choice by name. Both widgets are emptied before the checks, so after a refusal no field of the
// previous table is left for Check to accept.
bool RptDataSource::LoadFields(const QStringList &checked, const QString &order)
{
    const QString table = txtTable->text().trimmed();
    const QStringList columns = Columns(table);
    lstFields->clear();
    cmbOrder->clear();
    // The blank entry at index 0 stands for no sorting.
    cmbOrder->addItem(QString());
    if (columns.isEmpty()) {
        MsgBox(QStringLiteral("帐套中没有表或视图【%1】！").arg(table), MsgService::OKOnly, MsgService::Exclamation);
        txtTable->setFocus();
        return false;
    }
    // The designer offers no table the operator could not read when he prints.
    QString rowFilter, refusal;
    if (!RowsAllowed(table, columns, &rowFilter, &refusal)) {
        MsgBox(refusal, MsgService::OKOnly, MsgService::Exclamation);
        txtTable->setFocus();
        return false;
    }
    const QStringList hidden = HiddenColumns(table);
    for (const QString &c : columns) {
        // A field of the stored source that is skipped here gets no tick to restore, so it drops
        // out of the source at the next OK.
        if (ReportSource::IsSecret(c) || !ReportSource::IsName(c) || hidden.contains(c, Qt::CaseInsensitive))
            continue;
        auto *item = new QListWidgetItem(c, lstFields);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(checked.contains(c, Qt::CaseInsensitive) ? Qt::Checked : Qt::Unchecked);
        cmbOrder->addItem(c);
    }
    // An order that is not listed gives -1, which qMax turns into 0, the blank entry.
    const int at = cmbOrder->findText(order, Qt::MatchFixedString);
    cmbOrder->setCurrentIndex(qMax(0, at));
    return true;
}

void RptDataSource::Check()
{
    const QString table = txtTable->text().trimmed();
    // The list shows the fields of the table typed: read them again when the name changed.
    bool listed = lstFields->count() > 0 && !Columns(table).isEmpty();
    // One listed name missing from the typed table is enough to call the list outdated, and the
    // loop stops there.
    for (int i = 0; listed && i < lstFields->count(); ++i)
        listed = Columns(table).contains(lstFields->item(i)->text());
    if (!listed) {
        // Called without arguments, so the reloaded fields start unticked. The user chooses again
        // and presses OK once more.
        LoadFields();
        return;
    }
    ReportSource source;
    source.table = table;
    for (int i = 0; i < lstFields->count(); ++i)
        if (lstFields->item(i)->checkState() == Qt::Checked)
            source.fields << lstFields->item(i)->text();
    source.order = cmbOrder->currentText();
    if (source.fields.isEmpty()) {
        MsgBox(QStringLiteral("请选择要读取的字段！"), MsgService::OKOnly, MsgService::Exclamation);
        return;
    }
    if (const QString why = source.Refusal(); !why.isEmpty()) {
        MsgBox(why, MsgService::OKOnly, MsgService::Exclamation);
        return;
    }
    // Set only after every check has passed; until then Result() stays empty.
    m_result = source;
    accept();
}

void RptDesign::DataSource()
{
    if (DesignRefused())
        return;
    RptDataSource dialog(m_sheet->Source(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // A cleared source is empty and skips the question below. It is stored as it is, and cell (1,
    // 1) is not touched.
    const ReportSource source = dialog.Result();
    // Only a self-reading template reads a source: one that binds the job's rows becomes one
    // when the user agrees, and nothing changes otherwise.
    if (!source.IsEmpty() && m_sheet->BindingKind() != ReportSheet::BindingNone) {
        if (MsgBox(QStringLiteral("本报表将改为从数据源【%1】自行取数，不再使用打印时传入的数据，是否继续？").arg(source.table),
                   MsgService::YesNo, MsgService::Question) != MsgService::Yes)
            return;
        m_sheet->CellRef(1, 1).userString = QStringLiteral("1001");
    }
    m_sheet->SetSource(source);
    Refresh();
}
