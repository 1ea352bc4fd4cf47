/*
 * Fills the drop-down lists of grid columns by column key and sets one column of the selected rows
 * to one value. Both batch edits first ask through the installed dialog and stop when there is
 * none or the user declines. GridBatchEdit then checks the names, learns the field's type from an
 * empty query, updates the table in one transaction and changes the cells last; GridBatchEditMtl
 * writes no table and hands each changed row to the installed line service.
 */
#include "mdlGridCombo.h"

#include "DbAdo.h"
#include "FieldConv.h"
#include "FlexGrid.h"
#include "GridLineService.h"
#include "MsgService.h"
#include "SqlDialect.h"
#include "VbRuntime.h"
#include "WindowOpeners.h"
#include "mdlComboDict.h"
#include "mdlDbConn.h"
#include "mdlFile.h"
#include "mdlSysData.h"

#include <QHash>

namespace
{
const QString kModule = QStringLiteral("mdlGridEx");
BatchEditDialog *g_dialog = nullptr;

bool isKeyColumn(const QString &key)
{
    const QString k = key.toLower();
    return k == QLatin1String("id") || k == QLatin1String("code");
}

bool askBatch(const FlexGrid &grid, const QString &msg, const QString &table, BatchEditChoice &choice,
              const QString &proc)
{
    if (!g_dialog) {
        // Without the dialog the command has nothing to ask with: the user is told so.
        ReportNotAvailable(0, QStringLiteral("批量修改"), kModule + QLatin1Char('.') + proc);
        return false;
    }
    return g_dialog->Ask(msg, table, BatchEditFieldItems(grid), choice);
}

QString keyOf(const BatchEditChoice &c)
{
    return c.fieldText.section(QLatin1Char('|'), 0, 0);
}
}  // namespace

void BatchEdit::Install(BatchEditDialog *dialog) { g_dialog = dialog; }
BatchEditDialog *BatchEdit::Installed() { return g_dialog; }

QString GridFixedComboList(const QString &key)
{
    static const QHash<QString, QString> lists = {
        {"sex", "男|女"},
        {"useflag", "可用|不可用"},
        {"zzstate", "#1;离职|#0;在职"},
        {"ygstyle", "#0;临时工|#1;正式员工|#2;离休|#3;退休|"},
        {"htsftype", "#1;收款|#-1;付款"},
        {"htsftypeex", "收款|付款"},
        {"state", "|#0;可供|#1;开单|#2;预订|#3;整理清洁|#4;维修|#5;保留|#6;停用"},
        {"jhtype", "#0;固定时间循环|#1;按运转时间循环|#2;单次计划"},
        {"jhstate", "#0;结束|#1;有效|#2;已过期计划|#3;今日计划|#4;明日计划|#5;30日内计划|#6;更长时间计划|#7;超过运转小时"},
    };
    return lists.value(key);
}

void InitGridComboList(FlexGrid &grid, int lGridType, bool bEditItem)
{
    (void)lGridType;
    static const QHash<QString, QString> aliases = {
        {"olddepartment", "department"}, {"newdepartment", "department"}, {"idclass", "certtype"}};
    for (int i = grid.FixedCols(); i < grid.Cols(); ++i) {
        QString key = grid.ColKey(i).toLower();
        // Tested before aliases apply. Columns to the left already have their lists; this one and
        // those to its right stay as they were.
        if (key == QLatin1String("clcode") || key == QLatin1String("customer") || key == QLatin1String("vender"))
            return;
        // The fixed list is looked up under the column's own key; an entry in gDicTypeList for the
        // aliased key replaces it.
        QString list = GridFixedComboList(key);
        key = aliases.value(key, key);
        if (clsCalcParmPtr entry = gDicTypeList().Item(key)) {
            // "null" marks a list not built yet. The result is stored in the entry, so the next
            // column with this key reuses it.
            if (entry->Func == QLatin1String("null"))
                entry->Func = GetComboListString(key, entry->name, entry->Key);
            list = entry->Func;
        }
        if (list.isEmpty())
            continue;
        // The leading bar puts an empty choice first: "男|女" becomes "|男|女". A list that is nothing
        // but the bar is cleared, so with bEditItem just the edit item is left.
        if (!list.startsWith(QLatin1Char('|')))
            list.prepend(QLatin1Char('|'));
        if (list == QLatin1String("|"))
            list.clear();
        if (bEditItem)
            list += QStringLiteral("|      编辑...|");
        grid.SetColComboList(i, list);
    }
}

QStringList BatchEditFieldItems(const FlexGrid &grid)
{
    QStringList items;
    // The last fixed row supplies the captions: key "Price" under "单价" gives "Price|单价", which
    // keyOf later cuts back to "Price".
    const int header = grid.FixedRows() - 1;
    for (int j = grid.FixedCols(); j < grid.Cols(); ++j)
        if (!isKeyColumn(grid.ColKey(j)))
            items << grid.ColKey(j) + QLatin1Char('|') + grid.TextMatrix(header, j);
    return items;
}

bool GridBatchEdit(FlexGrid &grid, const QString &strTable, const QString &strTable2)
{
    const QString proc = QStringLiteral("GridBatchEdit");
    BatchEditChoice choice;
    if (!askBatch(grid, grid.Tag(), strTable2, choice, proc))
        return false;
    const QString key = keyOf(choice);
    const QString text = choice.valueText;
    QString value = text;
    static const QStringList listFields = {"htsftype", "memcardtype", "groupid", "objid", "mtltype",
                                           "colorgroupid", "sizegroupid"};
    if (listFields.contains(key.toLower()) && choice.valueIndex >= 1)
        value = choice.valueData.toString();

    // The message says the data is unchanged, so this may be called only while nothing has been
    // committed.
    auto fail = [&](const QString &why) {
        WriteErrLog(kModule, proc, QString(), why);
        MsgBox(QStringLiteral("批量修改失败，数据没有改变：") + why, MsgService::OKOnly, MsgService::Exclamation);
        return false;
    };
    const QString table = SqlCheckedName(strTable);
    const QString field = SqlCheckedName(key);
    const int col = grid.ColIndex(key);
    const int idCol = grid.ColIndex(QStringLiteral("ID"));
    // An empty name from SqlCheckedName stops here, before it gets into a statement. Key columns
    // are tested again because the dialog's answer is not checked against the offered items.
    // gDbAdo is dereferenced right after this.
    if (table.isEmpty() || field.isEmpty() || col < 0 || idCol < 0 || isKeyColumn(key) || !gDbAdo)
        return fail(QStringLiteral("不能修改该列：") + key);
    DbAdo &db = *gDbAdo;
    // The condition is never true: the query returns no rows, just the fields with their types.
    RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select * From ") + table + QStringLiteral(" Where 1=-1"));
    if (!rs)
        return fail(db.LastError());
    const int f = rs->FieldIndex(key);
    if (f < 0)
        return fail(QStringLiteral("表中没有字段：") + key);
    // Kind 1 is written as a bare number: typed "12.5" gives 12.5, and a chosen sizegroupid item
    // carrying 7 gives 7. Other kinds take the quoted text, and the item's number is not used.
    const QString setValue = GetFieldKind(rs->FieldType(f)) == 1 ? Vb::NumToText(Vb::Val(value)) : SqlText(text);

    QList<int> rows;
    for (int i = 0; i < grid.SelectedRows(); ++i)
        rows << grid.SelectedRow(i);
    {
        DbTransaction tx(db);
        bool ok = tx.IsActive();
        for (int r : rows) {
            if (!ok)
                break;
            const int id = Vb::CInt(Vb::Val(grid.TextMatrix(r, idCol)));
            ok = db.ExecuteSql(QStringLiteral("Update ") + table + QStringLiteral(" Set ") + field + QStringLiteral(" = ")
                               + setValue + QStringLiteral(" Where ID=") + QString::number(id));
        }
        // A failed update skips the commit. The error text is taken before the rollback so that
        // the rollback cannot replace it.
        if (!ok || !tx.Commit()) {
            const QString err = db.LastError();
            tx.Rollback();
            return fail(err);
        }
    }
    // Reached after the commit. The cells get the text the user saw, even where the table got the
    // item's number.
    for (int r : rows)
        grid.SetTextMatrix(r, col, text);
    return true;
}

bool GridBatchEditMtl(FlexGrid &grid, int lGridType)
{
    const QString proc = QStringLiteral("GridBatchEditMtl");
    BatchEditChoice choice;
    if (!askBatch(grid, QString::number(lGridType), QString(), choice, proc))
        return false;
    const int col = grid.ColIndex(keyOf(choice));
    if (col < 0) {
        WriteErrLog(kModule, proc, QString(), QStringLiteral("列不存在：") + keyOf(choice));
        return false;
    }
    GridLineService *lines = GridLines::Installed();
    for (int i = 0; i < grid.SelectedRows(); ++i) {
        const int r = grid.SelectedRow(i);
        grid.SetTextMatrix(r, col, choice.valueText);
        // The cell has to be set first, since the service is given the grid and the row to update
        // the line item from. Without a service just the cells change.
        if (lines) {
            FlexRowObjectPtr line = grid.RowObjectBase(r);
            if (line)
                lines->UpdateGridRowToMtl(grid, r, line);
        }
    }
    return true;
}
