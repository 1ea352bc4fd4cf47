// The property pane's loading: reading the current record's rows into the page shown, the
// photo, and keeping the remark page's edits.
#include "PropertyPane.h"
#include "PropertyPanePrivate.h"

#include "DbAdo.h"
#include "FlexGrid.h"
#include "FlexGridView.h"
#include "Launcher.h"
#include "MainWindowService.h"
#include "MsgService.h"
#include "PropPageData.h"
#include "RunValues.h"
#include "SecurityGrids.h"
#include "SqlDialect.h"
#include "VbRuntime.h"
#include "WindowOpeners.h"
#include "clsMtl.h"
#include "clsOrder.h"
#include "dlgGridSet.h"
#include "dlgOrder.h"
#include "dlgPropSet.h"
#include "mdlDbConn.h"
#include "mdlDoc.h"
#include "mdlDraw.h"
#include "mdlFile.h"
#include "mdlGrid.h"
#include "mdlGridCombo.h"
#include "mdlGridLoad.h"
#include "mdlGridRow.h"
#include "mdlGridTotal.h"
#include "mdlJXC.h"
#include "mdlMtlGrid.h"
#include "mdlMtlStock.h"
#include "mdlOrderStore.h"
#include "mdlOrderTables.h"
#include "mdlParmSet.h"
#include "mdlRecordText.h"
#include "mdlReg.h"
#include "mdlRelTables.h"
#include "mdlRights.h"
#include "OperRights.h"
#include "mdlSqlConvert.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabBar>
#include <QTextBrowser>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

using namespace PropertyPaneDetail;

namespace
{
// Cuts the grid back to its fixed rows when there is no SQL or the query fails, so that rows of
// the record shown before do not stay. A failure is logged with its SQL and is not reported to the
// caller.
void loadGrid(FlexGrid &grid, DbAdo &db, const PropQuery &q)
{
    if (q.sql.isEmpty()) {
        grid.SetRows(grid.FixedRows());
        return;
    }
    RecordsetPtr rs = db.OpenRecordsetParams(q.sql, q.params);
    if (!rs) {
        WriteErrLog(kSource, QStringLiteral("LoadProp"), q.sql, db.LastError());
        grid.SetRows(grid.FixedRows());
        return;
    }
    LoadGridByRs(grid, *rs);
}
}  // namespace

// ---- loading ----

void PropertyPane::showPhoto(const clsProp &page, int id)
{
    // Picture and tag are cleared first, so that each early return below leaves an empty box and
    // not the previous record's photo. The tag is set again only once ShowPicture has succeeded.
    mPicPhoto->clear();
    mPicPhoto->setProperty("tag", QString());
    const QString table = SqlCheckedName(page.ChildTableName);
    // A table name cannot be bound as a parameter, so the checked name is joined into the SQL and
    // only the ID is bound. An empty name hides both the toolbar and the photo.
    mTbrProp->setVisible(!table.isEmpty());
    mPicPhoto->setVisible(!table.isEmpty());
    if (table.isEmpty() || id < 1 || !paneDb())
        return;
    // Newest first, and only the first row is read: of photos with ID 3 and 8, number 8 is shown.
    RecordsetPtr rs = paneDb()->OpenRecordsetParams(
        QStringLiteral("Select FilePath From ") + table + QStringLiteral(" Where ObjID=? Order By ID Desc"), {id});
    if (!rs || rs->Eof())
        return;
    const QString path = Vb::CStr(rs->Value(0));
    if (ShowPicture(mPicPhoto, path, mPicPhoto->width(), mPicPhoto->height()))
        mPicPhoto->setProperty("tag", path);
}

// Reads the row afresh on each call. No selection, a failed query and an empty result all come
// back as null, so callers need only test the pointer.
RecordsetPtr PropertyPane::currentRecord()
{
    const int id = mHost.HostCurrentID();
    if (id < 1)
        return nullptr;
    RecordsetPtr rs = GetRsByID(id, paneDb(), mHost.HostTableName());
    return rs && !rs->Eof() ? rs : nullptr;
}

QString PropertyPane::currentText(const char *column)
{
    RecordsetPtr rs = currentRecord();
    const QString c = QLatin1String(column);
    return rs && rs->HasField(c) ? Vb::CStr(rs->Value(c)) : QString();
}

void PropertyPane::LoadPropData()
{
    // Must come before the load, which replaces the remark text, its record ID and the text it is
    // compared with.
    saveRemarkIfChanged();
    if (mcurPropPage >= 0)
        LoadProp(mcurPropPage, mHost.HostCurrentID());
}

void PropertyPane::LoadProp(int lPage, int lID)
{
    if (lPage < 0 || lPage >= mColProp.size())
        return;
    try {
        const clsProp page = mColProp[lPage];
        // Kept for gridRowChanged, which passes it to the child query.
        mcurPropType = page.TabData;
        // The pane is laid out once per page shown, so that the widths the user gives its
        // columns last while the list moves from record to record.
        if (page.ID == 0 || page.ID != mDispPageId)
            LoadPropDisp(page);
        // Set before the permission check, so a denied page counts as laid out too. Pages with ID
        // 0 cannot be told apart and are laid out on each load.
        mDispPageId = page.ID;
        if (IsPermDenied(GetPropPermKey(page.ID, page.ControlType, page.GridType), 1))
            return;
        DbAdo *db = paneDb();
        if (!db)
            return;
        RecordsetPtr rec = lID > 0 ? GetRsByID(lID, db, mHost.HostTableName()) : nullptr;
        // Gives an empty string without a record or column, so the cases below can use it
        // unchecked.
        const auto col = [&rec](const char *c) {
            const QString n = QLatin1String(c);
            return rec && !rec->Eof() && rec->HasField(n) ? Vb::CStr(rec->Value(n)) : QString();
        };
        switch (page.ControlType) {
        case 4: {
            // Cleared first, since several paths below leave the case without filling anything.
            mTxtDetail->clear();
            mTxtDetailEx->clear();
            // When the host has a view, its row replaces the table's row, even if the view returns
            // nothing.
            RecordsetPtr shown = rec;
            if (!mHost.HostViewName().isEmpty() && lID > 0)
                shown = GetRsByID(lID, db, mHost.HostViewName());
            if (!shown || shown->Eof())
                break;
            // ViewName is used here as a column of the shown row. Its value is a name to look up
            // in the page's own table, and that record is then described instead of the current
            // one.
            if (!page.ViewName.isEmpty()) {
                const QString name = shown->HasField(page.ViewName) ? Vb::CStr(shown->Value(page.ViewName)) : QString();
                RecordsetPtr named = name.isEmpty() ? nullptr : GetRsByName(name, page.TableName);
                if (named && !named->Eof())
                    FillDetailInfo(named.get(), page.GridType, mTxtDetail, mTxtDetailEx);
            } else {
                FillDetailInfo(shown.get(), mHost.HostGridType(), mTxtDetail, mTxtDetailEx);
            }
            break;
        }
        case 5:
            loadGrid(*mGrdProp, *db, PropGridQuery(page, lID, col("Code"), col("Name")));
            // The child rows belonged to a row of the old list, so they go. The totals follow the
            // load because they are made from the filled grid.
            mGrdPropEx->SetRows(mGrdPropEx->FixedRows());
            SetGridTotalRow(*mGrdProp, *mGrdPropSum);
            mViewProp->Refresh();
            mViewPropSum->Refresh();
            break;
        case 6: {
            const PropQuery q = PropAttachQuery(page, lID, gRun().ImgBrowMode);
            RecordsetPtr rs = q.sql.isEmpty() ? nullptr : db->OpenRecordsetParams(q.sql, q.params);
            // An empty query is a normal case and is not logged. Either way the loaders below
            // receive a null recordset.
            if (!q.sql.isEmpty() && !rs)
                WriteErrLog(kSource, QStringLiteral("LoadProp"), q.sql, db->LastError());
            // The save mode picks the display: browser and file grid when it is not 0, the picture
            // list when it is 0.
            if (gParmSet().ImgSaveMode != 0) {
                if (lID != 0)
                    LoadHttpPic(mWebBrowser, *mGrdPropPic, rs.get());
                else
                    mGrdPropPic->SetRows(mGrdPropPic->FixedRows());
                mViewPropPic->Refresh();
            } else {
                LoadListViewPic(mLstProp, rs.get());
            }
            showPhoto(page, lID);
            break;
        }
        case 7:
            // The remark belongs to the record it was read for; without one nothing can be typed.
            mRemarkId = rec && !rec->Eof() ? lID : 0;
            mRtfProp->setPlainText(col("Remark"));
            mRtfProp->setReadOnly(mRemarkId < 1);
            // Read back from the editor and not taken from the column, because the editor
            // normalises line ends: "a\r\nb" returns as "a\nb", and an untouched remark would
            // otherwise look edited.
            mLoadedRemark = mRtfProp->toPlainText();
            mRtfProp->document()->setModified(false);
            break;
        default:
            break;
        }
    } catch (...) {
        WriteErrLog(kSource, QStringLiteral("LoadProp"), QString(), QStringLiteral("error"));
    }
}

void PropertyPane::gridRowChanged(int oldRow, int newRow)
{
    const clsProp *page = CurrentPage();
    // The last test also drops header rows and -1, which stands for no row.
    if (!page || !paneDb() || oldRow == newRow || newRow < mGrdProp->FixedRows())
        return;
    const PropQuery q = PropChildQuery(*page, mcurPropType, cellText(*mGrdProp, newRow, "Code"),
                                       int(Vb::Val(cellText(*mGrdProp, newRow, "ID"))));
    if (q.sql.isEmpty())
        return;
    // The layout is set before the rows are loaded into it.
    if (page->GridChild == 0 && page->OrderType != 0)
        InitGridByType(mGrdPropEx, 130, true, mHost.HostMsgID());
    loadGrid(*mGrdPropEx, *paneDb(), q);
    mViewPropEx->setVisible(true);
    mViewPropEx->Refresh();
}

// Uses the host's table row even where the detail page would show the view's row.
QString PropertyPane::GetDetailInfo()
{
    RecordsetPtr rs = currentRecord();
    return rs ? GetTextFromRs(mHost.HostGridType(), *rs) : QString();
}

QList<PropTab> PropertyPane::PropTabs() const { return PlainPropTabs(mAllPages); }

// ---- the remark ----

bool PropertyPane::HasPendingEdits() const
{
    // Compares texts and ignores the document's modified flag, so a word typed and then deleted is
    // no edit.
    const clsProp *p = CurrentPage();
    return p && p->ControlType == 7 && mRemarkId > 0 && mRtfProp->toPlainText() != mLoadedRemark;
}

// True means nothing is left unsaved, including when there was nothing to save. After a false the
// loaded text is unchanged, so the edit stays pending and the next call tries again.
bool PropertyPane::SavePending()
{
    if (!HasPendingEdits())
        return true;
    if (!paneDb())
        return false;
    QString error;
    // Saves to the record the remark was read for, since the host's current ID may already have
    // moved on.
    if (!SavePropRemark(*paneDb(), mHost.HostTableName(), mRemarkId, mRtfProp->toPlainText(), &error)) {
        WriteErrLog(kSource, QStringLiteral("rtfProp_Validate"), QString(), error);
        MsgBox(QStringLiteral("备注没有保存：") + error, MsgService::OKOnly, MsgService::Exclamation);
        return false;
    }
    mLoadedRemark = mRtfProp->toPlainText();
    return true;
}

void PropertyPane::saveRemarkIfChanged()
{
    if (HasPendingEdits())
        SavePending();
}

void PropertyPane::SaveSettings()
{
    saveRemarkIfChanged();
    leavePage();
    // Stored per host soft ID. With no page shown, -1 is written as 0.
    WriteSetting(QStringLiteral("CurTabPropEx") + QString::number(mHost.HostSoftID()), qMax(0, mcurPropPage));
}
