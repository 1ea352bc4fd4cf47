// The goods window's detail pages: stock, prices and pictures of the current goods, with the
// edits their grids take.
#include "GoodsWindow.h"
#include "GoodsWindowPrivate.h"

#include "DbErrors.h"
#include "FileDialogService.h"
#include "GoodsLibrary.h"
#include "MainWindowService.h"
#include "MsgService.h"
#include "NumberInput.h"
#include "RunValues.h"
#include "SecurityGrids.h"
#include "SqlName.h"
#include "VbRuntime.h"
#include "WindowOpeners.h"
#include "mdlCmbList.h"
#include "mdlDbConn.h"
#include "mdlFile.h"
#include "mdlGrid.h"
#include "mdlGridCombo.h"
#include "mdlGridNav.h"
#include "mdlGridOrder.h"
#include "mdlGridRow.h"
#include "mdlIndex.h"
#include "mdlMtl.h"
#include "mdlMtlBOM.h"
#include "mdlMtlGrid.h"
#include "mdlMtlStock.h"
#include "mdlReg.h"
#include "mdlRights.h"
#include "OperRights.h"
#include "mdlString.h"

#include <QDir>
#include <QPointer>
#include <QMimeData>
#include <QFile>
#include <QFileInfo>

using namespace GoodsWindowDetail;

// ---- detail pages -------------------------------------------------------------------------

void GoodsWindow::TabSwitch(int newPage)
{
    // Choosing the page already shown ends here, so its grid and the pictures are not queried
    // again.
    if (newPage == mCurTab)
        return;
    // Recorded before the row checks, so the new page counts as current even when grdPage has no
    // data row selected.
    mCurTab = newPage;
    const int row = grdPage.Row();
    if (row < grdPage.FixedRows() || row >= grdPage.Rows())
        return;
    // A row without its own clsMtl gets a new one filled from the row's cells, because LoadProp
    // needs a Code and an ID to query by.
    clsMtlPtr line = grdPage.RowObject<clsMtl>(row);
    if (!line) {
        line = clsMtl::New();
        UpdateGridRowToMtl(grdPage, row, line);
    }
    LoadProp(mCurTab, line);
}

// Makes the given line the subject of the detail pages and fills one page for it. Only the grid of
// the requested page is queried; the other two keep their rows until LoadProp runs for them. A
// null line empties all the grids down to their fixed rows.
void GoodsWindow::LoadProp(int page, const clsMtlPtr &line)
{
    // Must come before loadPictures, which takes the goods ID from mPropMtl and not from a
    // parameter.
    mPropMtl = line;
    loadPictures();
    if (!line) {
        for (FlexGrid &g : grdProp)
            g.SetRows(g.FixedRows());
        return;
    }
    switch (page) {
    case PageStock:
        // With m_library set there is no stock query, and grdProp[0] stays as it is.
        if (!m_library)
            LoadGoodsStockPage(grdProp[0], Db(), line->Code, GetPermInFilter(QStringLiteral("JXC_CK"), QStringLiteral("ID"), 0));
        break;
    case PagePrice:
        LoadGoodsPricePage(grdProp[1], Db(), line->Code);
        break;
    case PageBom:
        LoadGoodsBomPage(grdProp[2], Db(), line->Code);
        break;
    default:
        break;
    }
}

// The signal goes out even when the list ends up empty, so that listeners drop the pictures of the
// previous goods. RenamePicture, DeletePicture and PictureFile accept just the IDs held in this
// list.
void GoodsWindow::loadPictures()
{
    pictures = mPropMtl ? LoadGoodsPictures(Db(), mPropMtl->ID) : QList<GoodsPicture>();
    emit PicturesChanged();
}

// Stores the chosen files one at a time. A cancelled or blank name skips that file alone, and a
// failed save is noted while the loop goes on, so one bad file does not hold up the rest.
void GoodsWindow::AddPictures()
{
    // Pictures are a detail page: changed under the pages' right, asked before any file is chosen.
    if (!mPropMtl || mPropMtl->ID < 1 || pagesRefused())
        return;
    // Asked before the file dialog, so that nobody picks and names files that cannot be stored.
    if (!Db().TableExists(QStringLiteral("Pub_CJImg"))) {
        MsgBox(QStringLiteral("当前数据库没有图片信息表，不能保存图片！"), MsgService::OKOnly, MsgService::Exclamation);
        return;
    }
    FileDialogRequest req;
    req.mode = FileDialogRequest::Open;
    req.title = QStringLiteral("选择图片");
    req.filter = QStringLiteral("图片文件(*.jpg;*.jpeg;*.png;*.bmp;*.gif)|*.jpg;*.jpeg;*.png;*.bmp;*.gif|所有文件(*.*)|*.*");
    req.multiSelect = true;
    req.flags = 0x80A06;
    const QStringList files = FileDialogService::Instance().Choose(req);
    QStringList failures;
    for (const QString &file : files) {
        // The name offered is the file name without its last suffix: "front.view.jpg" gives
        // "front.view".
        QString name = QFileInfo(file).completeBaseName();
        if (!MsgService::Instance().Input(QStringLiteral("请输入图片名称"), QString(), name) || name.trimmed().isEmpty())
            continue;
        QString error;
        if (!AddGoodsPicture(Db(), mPropMtl->ID, file, name.trimmed(), &error))
            failures << QFileInfo(file).fileName() + QStringLiteral("：") + error;
    }
    // Reloaded before the failures are reported, since some of the files may have been saved.
    loadPictures();
    if (!failures.isEmpty())
        MsgBox(QStringLiteral("下列图片没有保存：\n") + failures.join(QLatin1Char('\n')), MsgService::OKOnly,
               MsgService::Exclamation);
}

bool GoodsWindow::RenamePicture(int pictureId)
{
    // The ID has to be in the loaded list; its entry supplies the old name, both as the suggestion
    // and for the comparison below. A name that is the same after trimming returns false without a
    // write.
    auto it = std::find_if(pictures.begin(), pictures.end(), [pictureId](const GoodsPicture &p) { return p.id == pictureId; });
    if (it == pictures.end() || pagesRefused())
        return false;
    QString name = it->name;
    if (!MsgService::Instance().Input(QStringLiteral("请输入图片名称"), QString(), name) || name.trimmed().isEmpty()
        || name.trimmed() == it->name)
        return false;
    if (!RenameGoodsPicture(Db(), pictureId, name.trimmed())) {
        MsgBox(QStringLiteral("更名失败：") + UserDbMessage(Db()), MsgService::OKOnly, MsgService::Exclamation);
        return false;
    }
    // Replaces the whole list, so the iterator "it" must not be used after this call.
    loadPictures();
    return true;
}

bool GoodsWindow::DeletePicture(int pictureId)
{
    // The order of the test below matters: the question comes last, so it is put only when the
    // delete right holds and the picture is in the loaded list.
    const bool known = std::any_of(pictures.begin(), pictures.end(), [pictureId](const GoodsPicture &p) { return p.id == pictureId; });
    if (DeleteRefused(rightForChange()) || !known || MsgBox(QStringLiteral("确实要删除选定的图片信息？"), MsgService::YesNo, MsgService::Question) != MsgService::Yes)
        return false;
    if (!DeleteGoodsPicture(Db(), pictureId)) {
        MsgBox(QStringLiteral("删除失败：") + UserDbMessage(Db()), MsgService::OKOnly, MsgService::Exclamation);
        return false;
    }
    loadPictures();
    return true;
}

// Writes the picture's bytes from memory to a temporary file and returns its path, or an empty
// text for an unknown ID or a failed write. The name depends on ID and extension only, so a
// repeated call overwrites the same file: ID 12 without an extension gives spadesk_pic_12.jpg.
QString GoodsWindow::PictureFile(int pictureId) const
{
    for (const GoodsPicture &p : pictures) {
        if (p.id != pictureId)
            continue;
        const QString path = QDir(QDir::tempPath()).filePath(
            QStringLiteral("spadesk_pic_%1.%2").arg(p.id).arg(p.ext.isEmpty() ? QStringLiteral("jpg") : p.ext));
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(p.contents) != p.contents.size())
            return QString();
        return path;
    }
    return QString();
}

// True when the detail pages may not be changed. An mMsgID of 0 means there is no right to ask
// about, and with the pages disabled ChangeRefused is not called at all.
bool GoodsWindow::pagesRefused() const { return !mPropEnabled || (mMsgID != 0 && ChangeRefused(mMsgID)); }

void GoodsWindow::BeforePropEdit(int page, int row, int col, bool &cancel)
{
    Q_UNUSED(row)
    if (pagesRefused()) {
        cancel = true;
        return;
    }
    // The stock and component pages name the columns that may be edited, so a column added there
    // is read-only until listed. The price page names only the locked one, so a column added there
    // can be edited at once.
    const QString key = grdProp[page].ColKey(col);
    if (page == PageStock)
        cancel = key.compare(QStringLiteral("UpAmount"), Qt::CaseInsensitive) != 0 &&
                 key.compare(QStringLiteral("DownAmount"), Qt::CaseInsensitive) != 0;
    else if (page == PagePrice)
        cancel = key.compare(QStringLiteral("ID"), Qt::CaseInsensitive) == 0;
    else if (page == PageBom)
        // Only what a component row stores: its code, amount and remark ("行号" and "规格" are
        // shown, not stored).
        cancel = key.compare(QStringLiteral("Amount"), Qt::CaseInsensitive) != 0 &&
                 key.compare(QStringLiteral("Remark"), Qt::CaseInsensitive) != 0 &&
                 key.compare(QStringLiteral("Code"), Qt::CaseInsensitive) != 0;
}

// Takes an edit according to its page. Stock limits and prices are written to the database at
// once, while component edits stay in the row's clsMtl and only set mBomChanged.
void GoodsWindow::ValidatePropEdit(int page, int row, int col, bool &cancel)
{
    FlexGrid &g = grdProp[page];
    if (!CurrentLine())
        return;
    const QString key = g.ColKey(col);
    const QString text = g.EditText();
    // For input the user can correct: the edit is cancelled and the text as typed, copied before
    // the message appears, goes to GridKeepEditing.
    const auto refuse = [&](const QString &message) {
        cancel = true;
        warn(message);
        GridKeepEditing(g, row, col, text);
    };
    if (page == PageStock) {
        QString error;
        const std::optional<double> n = TakeNumberInput(text, g.TextMatrix(0, col), &error);
        if (!n) {
            refuse(error);
            return;
        }
        const double v = *n;
        // Puts the parsed number back as text, so the cell shows the value that is written and not
        // the way it was typed.
        g.SetEditText(Vb::NumToText(v));
        // The limit applies to every selected goods line, not just the current one: with three
        // lines selected, typing 50 sends three codes with 50 for this row's warehouse.
        QStringList codes;
        for (const clsMtlPtr &m : selectedLines())
            codes << m->Code;
        if (!WriteStockLimit(Db(), g.TextMatrix(row, g.ColIndex(QStringLiteral("CKName"))), codes, key, v)) {
            cancel = true;
            warn(QStringLiteral("库存上下限没有保存：") + Db().LastError());
        }
    } else if (page == PagePrice) {
        // An unchanged cell causes no write.
        if (text == g.TextMatrix(row, col))
            return;
        QString error;
        if (!WritePriceCell(Db(), Vb::CInt(g.TextMatrix(row, g.ColIndex(QStringLiteral("ID")))), key, text, g.ColDataType(col),
                            &error, g.TextMatrix(0, col)))
            refuse(QStringLiteral("价格没有保存：") + error);
    } else if (page == PageBom) {
        // A row without an object gets one here and keeps it, as the typed values are held in that
        // object.
        clsMtlPtr m = g.RowObject<clsMtl>(row);
        if (!m) {
            m = clsMtl::New();
            g.SetRowObject(row, m);
        }
        if (key.compare(QStringLiteral("Code"), Qt::CaseInsensitive) == 0) {
            cancel = true;  // the row is filled from the chosen goods
            BomPickCode(row, text.trimmed());
            return;
        }
        if (key.compare(QStringLiteral("Amount"), Qt::CaseInsensitive) == 0) {
            QString error;
            const std::optional<double> n = TakeNumberInput(text, g.TextMatrix(0, col), &error);
            if (!n) {
                refuse(error);
                return;
            }
            m->SetAmount(*n);
        }
        else if (key.compare(QStringLiteral("BarCode"), Qt::CaseInsensitive) == 0)
            m->BarCode = text;
        else if (key.compare(QStringLiteral("CodeEx"), Qt::CaseInsensitive) == 0)
            m->CodeEx = text;
        else if (key.compare(QStringLiteral("Remark"), Qt::CaseInsensitive) == 0)
            m->Remark = text;
        mBomChanged = true;
    }
}

// Runs UpdateMtlCKKC for each warehouse listed on the stock page, then reloads the page to show
// the result. The page must already hold the warehouses of mCurMtl, because the names are read
// from its rows.
void GoodsWindow::ProcRefreshMtlCK()
{
    if (!mCurMtl || m_library)
        return;
    const int c = grdProp[0].ColIndex(QStringLiteral("CKName"));
    // Without a CKName column c is negative: the loop is skipped and only the reload below takes
    // place.
    for (int row = grdProp[0].FixedRows(); c >= 0 && row < grdProp[0].Rows(); ++row)
        UpdateMtlCKKC(grdProp[0].TextMatrix(row, c), mCurMtl, &Db());
    LoadProp(PageStock, mCurMtl);
}

// The new price record is tied to the goods by Code, so a line with an empty code cannot take one.
void GoodsWindow::ProcAddPrice()
{
    if (!mPropMtl || mPropMtl->Code.isEmpty() || pagesRefused())
        return;
    GridAddNewRecord(grdProp[1], FlexGrid::ntLastChild, Db(), QStringLiteral("Pub_CJPrice"), QStringLiteral("Code"),
                     mPropMtl->Code);
}

void GoodsWindow::ProcDelPrice()
{
    // Both the right to change the pages and the right to delete are needed; the second is not
    // asked when the first is refused.
    if (!pagesRefused() && !DeleteRefused(rightForChange()))
        GridDelFromDB(grdProp[1], Db(), QStringLiteral("Pub_CJPrice"), true, false);
}

// Makes the cost and sale price of the selected price row the goods' own prices.
void GoodsWindow::ProcSetDftPrice()
{
    const clsMtlPtr line = CurrentLine();
    FlexGrid &g = grdProp[1];
    if (!line || g.Row() < g.FixedRows() || g.Row() >= g.Rows() || pagesRefused())
        return;
    const double cost = Vb::Val(g.TextMatrix(g.Row(), g.ColIndex(QStringLiteral("CostPrice"))));
    const double sale = Vb::Val(g.TextMatrix(g.Row(), g.ColIndex(QStringLiteral("SalePrice"))));
    // The database comes first: the line object and the main grid change only after a successful
    // write, so they do not show prices that were not stored.
    if (!SetGoodsDefaultPrice(Db(), mTableName, line->ID, cost, sale)) {
        warn(QStringLiteral("设置缺省价格失败：") + Db().LastError());
        return;
    }
    line->CostPrice = cost;
    line->SalePrice = sale;
    UpdateMtlToGrid(grdPage, line, grdPage.Row(), true);
}
