/*
 * Lets the user edit the TabPropInfo rows of one module in grdPage and writes captions and
 * visibility back. Init comes first, because Load takes the grid type and module id from it, and
 * Save and the row moves take the table name. An edit passes through onBeforeEdit, which can
 * refuse it, and onValidateEdit, which sets the flag Save looks at. ToolbarCommand then routes the
 * keys: moves go to ProcGridMove, "ok" and "apply" go through Apply to Save, and its return value
 * tells the window whether to close.
 */
#include "clsPropSet.h"

#include "DbAdo.h"
#include "MsgService.h"
#include "SqlDialect.h"
#include "VbRuntime.h"
#include "mdlDbConn.h"
#include "mdlFile.h"
#include "mdlGrid.h"
#include "mdlGridLoad.h"
#include "mdlGridOrder.h"

#include <QHash>

clsPropSet::clsPropSet(QObject *parent) : QObject(parent)
{
    grdPage.SetName(QStringLiteral("grdPage"));
    grdPage.SetEditable(FlexGrid::edKbdMouse);
    // The handler answers through the cancel reference, so it has to run before the grid goes on
    // with the edit.
    connect(&grdPage, &FlexGrid::BeforeEdit, this, &clsPropSet::onBeforeEdit);
    connect(&grdPage, &FlexGrid::ValidateEdit, this, &clsPropSet::onValidateEdit);
}

void clsPropSet::Init(QObject *frmP, int lGridType, int lSoftID)
{
    m_opener.Reset(frmP);
    m_gridType = lGridType;
    m_softID = lSoftID;
    m_table = QStringLiteral("TabPropInfo");
}

void clsPropSet::Load()
{
    InitGridByType(grdPage, m_gridType, true, 0);
    grdPage.SetEditable(FlexGrid::edKbdMouse);
    // Without the system database the list is laid out but gets no rows from here.
    if (!gDbSys)
        return;
    LoadGridBySQL(grdPage, *gDbSys,
                  QStringLiteral("Select * From TabPropInfo Where SoftID=") + QString::number(m_softID)
                      + QStringLiteral(" Order By OrderNo"),
                  true, 0, true);
    // Selects the first data row. With one fixed row and Rows() at 1 there is no data, and the
    // selection is left as it is.
    if (grdPage.Rows() > grdPage.FixedRows())
        grdPage.SetRow(grdPage.FixedRows());
}

void clsPropSet::onBeforeEdit(int row, int col, bool &cancel)
{
    (void)row;
    // Column keys are lower-cased before the lookup, so an entry added here must be in lower case
    // or it will never match.
    static const QStringList editable = {"isshow", "tabcaption", "tabvisible", "datatype", "alignment"};
    if (!editable.contains(grdPage.ColKey(col).toLower()))
        cancel = true;
}

void clsPropSet::onValidateEdit(int row, int col, bool &cancel)
{
    (void)row;
    (void)col;
    (void)cancel;
    IsChangeGrid = true;
}

// Swaps two views of the same list: checked shows SqlNo and hides the four layout columns,
// unchecked does the reverse. A column the grid type lacks is skipped.
void clsPropSet::ClickSqlNo(bool checked)
{
    m_chkSqlNo = checked ? 1 : 0;
    for (const char *k : {"Width", "DataType", "Alignment", "Format"}) {
        const int c = grdPage.ColIndex(QString::fromUtf8(k));
        if (c >= 0)
            grdPage.SetColHidden(c, checked);
    }
    const int s = grdPage.ColIndex(QStringLiteral("SqlNo"));
    if (s >= 0)
        grdPage.SetColHidden(s, !checked);
}

bool clsPropSet::ToolbarCommand(const QString &key)
{
    const QString k = key.toLower();
    // Direction codes as ProcGridMove takes them: "Up" is lower-cased to "up" and sent as 2. A
    // move returns false, so the window stays open.
    static const QHash<QString, int> moves = {{"top", 4}, {"up", 2}, {"down", 3}, {"bottom", 5}};
    if (moves.contains(k)) {
        if (gDbSys)
            ProcGridMove(grdPage, moves.value(k), true, gDbSys.get(), m_table);
    } else if (k == QLatin1String("ok")) {
        // A failed save returns false here, which keeps the window open with the user's edits
        // still in the grid.
        return Apply();
    } else if (k == QLatin1String("apply")) {
        Apply();
    } else if (k == QLatin1String("cancel")) {
        // Drops caption and visibility edits not yet saved; row moves made earlier are not undone.
        ModalResult = 2;
        return true;
    }
    return false;
}

bool clsPropSet::Save()
{
    // No accepted edit counts as success, so Apply still goes on to the opener.
    if (!IsChangeGrid)
        return true;
    if (!gDbSys)
        return false;
    DbAdo &db = *gDbSys;
    const int idCol = grdPage.ColIndex(QStringLiteral("ID"));
    const int visCol = grdPage.ColIndex(QStringLiteral("TabVisible"));
    const int capCol = grdPage.ColIndex(QStringLiteral("TabCaption"));
    QString failure;
    if (idCol < 0 || visCol < 0 || capCol < 0) {
        failure = QStringLiteral("表格缺少 ID、TabCaption 或 TabVisible 列");
    } else {
        // The transaction lives in this block only, so it is finished before the message box below
        // waits for the user.
        DbTransaction tx(db);
        bool ok = tx.IsActive();
        for (int r = grdPage.FixedRows(); ok && r < grdPage.Rows(); ++r) {
            const int id = Vb::CInt(Vb::Val(grdPage.TextMatrix(r, idCol)));
            const QString vis = grdPage.TextMatrix(r, visCol).trimmed();
            // Visible unless the cell clearly says no: "False" in any letter case or a numeric
            // zero such as "0" stores 0, while "True" or "-1" stores 1.
            int visible = 1;
            if (vis.compare(QStringLiteral("False"), Qt::CaseInsensitive) == 0
                || (Vb::IsNumeric(vis) && Vb::Val(vis) == 0))
                visible = 0;
            // The loop stops at the first failed update, and the rollback then takes back the rows
            // already written.
            ok = db.ExecuteSql(QStringLiteral("Update ") + m_table + QStringLiteral(" Set TabVisible = ")
                               + QString::number(visible) + QStringLiteral(" , TabCaption = ")
                               + SqlText(grdPage.TextMatrix(r, capCol)) + QStringLiteral(" Where ID=")
                               + QString::number(id),
                               600);
        }
        if (ok && tx.Commit())
            return true;
        // Read before the rollback, which could otherwise replace the error text of the statement
        // that failed.
        failure = db.LastError();
        tx.Rollback();
    }
    WriteErrLog(this, QStringLiteral("SaveGridSet"), QString(), failure);
    MsgBox(QStringLiteral("保存属性页设置失败，设置没有改变：") + failure, MsgService::OKOnly, MsgService::Exclamation);
    return false;
}

bool clsPropSet::Apply()
{
    if (!Save())
        return false;
    // The direct call finishes before Apply returns, so the tabs are rebuilt before the window
    // closes. The opener is checked first, as it may be null.
    if (m_opener)
        QMetaObject::invokeMethod(m_opener.get(), "InitTabPropEx", Qt::DirectConnection);
    ModalResult = 1;
    return true;
}
