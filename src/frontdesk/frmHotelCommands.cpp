// The status board's commands: place commands, the find, panel views, the windows it opens, menus, toolbar.

#include "frmHotel.h"
#include "frmHotelPrivate.h"

#include "Clock.h"
#include "DbAdo.h"
#include "FlexGrid.h"
#include "FlexGridView.h"
#include "MainWindowService.h"
#include "MsgService.h"
#include "Recordset.h"
#include "SqlName.h"
#include "SysDataServices.h"
#include "TreeCtl.h"
#include "TreeCtlView.h"
#include "VbRuntime.h"
#include "WindowOpeners.h"
#include "RunValues.h"
#include "dlgGridSet.h"
#include "dlgHotelCmd.h"
#include "dlgPerm.h"
#include "dlgHotelEdit.h"
#include "dlgHotelJBGL.h"
#include "mdlHotel.h"
#include "mdlHotelCmd.h"
#include "mdlRights.h"
#include "mdlShift.h"
#include "mdlUsers.h"
#include "mdlHotelUpkeep.h"
#include "mdlColor.h"
#include "mdlDbConn.h"
#include "mdlFile.h"
#include "mdlGrid.h"
#include "mdlGridLoad.h"
#include "mdlIndex.h"
#include "mdlReg.h"
#include "mdlSoftParm.h"

#include <QMenu>
#include <QCursor>
#include <QLineEdit>

using namespace HotelBoardShared;

// Turns numeric command ids from menus, toolbar buttons and other callers into actions on the
// status board. WinCmdMsg sorts an id by kind and passes it to the display, page view, place
// action, bill deletion or window handler. Place actions work on the tile grid's current cell of
// the page in mcurPage, and tile positions follow from a place's index in the board and mCols. A
// state change or bill deletion goes to the database first; the place in memory and its tile
// follow only on success, while a failure reloads the page.
int frmHotel::DefaultCommandFor(const clsHotel &h) { return DefaultHotelCommand(h.State, gSoftID); }

// Passes 0 so that ProcHotelCmd picks the usual next step; the id must be a variable because the
// chosen command is written back into it.
void frmHotel::RunPlaceAction()
{
    int id = 0;
    ProcHotelCmd(id);
}

// Reads the grid's current cell rather than mCurHotel. The result is never null: a cell without a
// place gives a blank clsHotel, so callers may dereference it, but that object is not on the board
// and RepaintPlace finds no tile for it.
clsHotelPtr frmHotel::SelectedPlace() const
{
    const Page &p = m_pages[mcurPage];
    clsHotelPtr h = TileAt(mcurPage, p.tiles->Row(), p.tiles->Col());
    return h ? h : std::make_shared<clsHotel>();
}

// Derives the table name for writes from the page's list name by dropping a leading "v_" in either
// case: "v_Abc" gives "Abc", while "Abc" stays as it is.
QString frmHotel::PlaceTable() const
{
    const QString &list = m_pages[mcurPage].placeList;
    return list.startsWith(QStringLiteral("v_"), Qt::CaseInsensitive) ? list.mid(2) : list;
}

// Matches by pointer, not by code, so h must be one of the objects in the shown page's board; any
// other leaves the selection alone.
void frmHotel::SelectPlace(const clsHotelPtr &h)
{
    const auto &places = m_pages[mcurPage].board.Places();
    for (size_t i = 0; i < places.size(); ++i) {
        if (places[i] == h) {
            // The tiles fill row by row, so with 10 columns index 23 is row 2, column 3. mCols
            // must be the count the tiles were last laid out with, and never zero.
            m_pages[mcurPage].tiles->Select(int(i) / mCols, int(i) % mCols);
            SelectTile(mcurPage, int(i) / mCols, int(i) % mCols);
        }
    }
}

// Returns true for every id, including refused or unavailable commands, so the result does not
// tell whether anything was done. wParam carries an optional caption as text.
bool frmHotel::WinCmdMsg(int iMsgID, const QVariant &wParam, const QVariant &)
{
    const BoardCommand cmd = BoardCommandOf(iMsgID);
    switch (cmd.kind) {
    case BoardCmdKind::Nothing:
        // A command the board has nothing behind (财务管理 and the like) says so.
        ReportNotAvailable(iMsgID, wParam.toString(), kWin);
        return true;
    case BoardCmdKind::Look:
        DisplayCommand(iMsgID);
        return true;
    case BoardCmdKind::PanelView:
        SetPanelView(iMsgID);
        return true;
    case BoardCmdKind::Focus:
        txtCode->setFocus();
        return true;
    case BoardCmdKind::Action: {
        // A copy is needed because ProcHotelCmd takes the id by reference and may change it.
        int id = iMsgID;
        ProcHotelCmd(id);
        return true;
    }
    case BoardCmdKind::DeleteBill:
        ProcDelOrder();
        return true;
    case BoardCmdKind::Window:
        // A caption from the caller wins over the one in the command table.
        OpenWindow(iMsgID, wParam.toString().isEmpty() ? QString::fromUtf8(cmd.caption) : wParam.toString());
        return true;
    }
    return true;
}

// The checks run in a fixed order: permission, then the refusal rules for the place, then the
// special case 1170, and only then the bill window. On return id holds the command that was
// resolved, even if it was refused.
void frmHotel::ProcHotelCmd(int &id)
{
    if (!gDbAdo)
        return;
    clsHotelPtr h = SelectedPlace();
    if (id == 0) {
        QString warning;
        // The default depends on the place's state and gSoftID. It may come with a warning, and
        // may still be 0, which ends the call below.
        id = DefaultHotelCommand(h->State, gSoftID, &warning);
        if (!warning.isEmpty())
            MsgBox(warning, MsgService::OKOnly, MsgService::Exclamation);
    }
    // Checked after the default is resolved, so a command picked by default needs the same right
    // as one chosen directly.
    if (id == 0 || CheckPermDenied(id, 2))
        return;
    const int orderType = GetHotelOrderType(id, mcurPage == 1 ? 21 : 0, gSoftID);
    const QString refusal = HotelCmdRefusal(id, *h, mPlaceWord);
    if (!refusal.isEmpty()) {
        MsgBox(refusal, MsgService::OKOnly, MsgService::Exclamation);
        return;
    }
    if (id == 1170) {
        ChangeStateOfCurrent(*h);
        return;
    }
    // Commands that passed the checks but open no bill end here without a message.
    if (!OpensFrontDeskBill(id))
        return;
    // The bill gets its own copy, so setting IsHotel below does not touch the board's place. State
    // is assigned explicitly, so the copy has it whatever Clone carries over.
    clsHotelPtr place = h->Clone();
    place->State = h->State;
    if (id == 1162 && h->State == 2 && !h->Code.isEmpty()) {
        // A reserved place opens with the reservation the cashier ticks (the last ticked).
        const QList<ReservationRow> rows = ReservationsOf(*gDbAdo, h->Code);
        // Without reservation rows the bill opens with the plain copy of the place; cancelling the
        // choice opens nothing.
        if (!rows.isEmpty()) {
            dlgHotelOrderPick pick(rows, MainWindow::DialogParent());
            if (RunHotelDialog(pick) != QDialog::Accepted)
                return;
            const QStringList ticked = pick.TickedBillCodes();
            // An accepted dialog must have at least one ticked bill, since last() requires a
            // non-empty list.
            clsHotelPtr reserved = ReservationPlace(*gDbAdo, ticked.last());
            if (!reserved) {
                WriteErrLog(this, QStringLiteral("ProcHotelCmd"), ticked.last(), gDbAdo->LastError());
                return;
            }
            place = reserved;
        }
    }
    // Set after the reservation may have replaced the place, so both sources carry the page's
    // value: 0 for the first page, 1 for the second.
    place->IsHotel = mcurPage != 0 ? 1 : 0;
    ReportOpenResult(OpenWith(gFrontDeskServices().OpenBill, place, orderType, id), id,
                     QString::fromUtf8(BoardCommandOf(id).caption), kWin);
}

// Needs h to be the board's own object, because its tile is found by address. The caller's shared
// pointer keeps h alive if the reload below replaces the board's places.
void frmHotel::ChangeStateOfCurrent(clsHotel &h)
{
    dlgHotelEdit dlg(MainWindow::DialogParent());
    dlg.Init(h, mPlaceWord);
    RunHotelDialog(dlg);
    if (dlg.mRet == 1 && dlg.mlngState != h.State) {
        // Both the state shown here and the wanted one are passed along; a false result is
        // reported as another till having changed the place in between.
        if (ChangePlaceState(*gDbAdo, h.Code, h.State, dlg.mlngState, PlaceTable())) {
            h.State = dlg.mlngState;
            // Looks up the shared pointer behind the reference, which RepaintPlace needs for its
            // comparison.
            for (const clsHotelPtr &p : m_pages[mcurPage].board.Places())
                if (p.get() == &h)
                    RepaintPlace(p);
        } else {
            MsgBox(QStringLiteral("该") + mPlaceWord + QStringLiteral("的状态已被其他收银台更改，请查看刷新后的房态！"),
                   MsgService::OKOnly, MsgService::Exclamation);
            LoadMainRs();
            // Returns early because LoadMainRs has already refreshed the totals.
            return;
        }
    }
    UpdateTotalMsg();
}

// The place's index in the board is also its tile index. A pointer that is no longer on the board
// paints nothing.
void frmHotel::RepaintPlace(const clsHotelPtr &h)
{
    const auto &places = m_pages[mcurPage].board.Places();
    for (size_t i = 0; i < places.size(); ++i)
        if (places[i] == h)
            PaintTile(mcurPage, int(i));
}

void frmHotel::ProcDelOrder()
{
    if (!gDbAdo)
        return;
    const Page &p = m_pages[mcurPage];
    // Without a proper cell SelectedPlace would hand back a blank place, so header positions are
    // turned away before the log-in.
    if (p.tiles->Row() < p.tiles->FixedRows() || p.tiles->Col() < p.tiles->FixedCols()) {
        MsgBox(QStringLiteral("请选定开单信息，再删除！"));
        return;
    }
    // Held from before the log-in, so the deletion concerns this place even if the selection moves
    // meanwhile.
    clsHotelPtr h = SelectedPlace();
    dlgDelLogin login(OperatorNames(*gDbAdo), gUserName, MainWindow::DialogParent());
    if (RunHotelDialog(login) != QDialog::Accepted)
        return;
    // The right is checked for the operator who logs in, who may differ from gUserName; the
    // deletion receives both names. An empty result means no authorisation and stops here.
    const QString authorisedBy =
        AuthorisingOperator(login.UserName(), login.Password(), 1162, 4, QStringLiteral("该用户没有删单的权限"));
    if (authorisedBy.isEmpty())
        return;
    QString error;
    if (!DeleteHotelBill(*gDbAdo, *h, gUserName, &error, PlaceTable(), authorisedBy)) {
        MsgBox(error, MsgService::OKOnly, MsgService::Exclamation);
        LoadMainRs();
        return;
    }
    // The deletion succeeded, so the place is emptied in memory and only its tile is repainted,
    // without a reload.
    h->State = 0;
    h->BillCode.clear();
    RepaintPlace(h);
    // Cutting the grid back to its fixed rows removes the deleted bill's lines and keeps the
    // headings.
    m_pages[mcurPage].lines->SetRows(m_pages[mcurPage].lines->FixedRows());
}

// Finds the code's group in the database first, since the board may hold only the shown group,
// then selects the tile through FindPlace.
bool frmHotel::ProcFind()
{
    const QString text = txtCode->text().trimmed();
    if (text.isEmpty() || !gDbAdo)
        return false;
    Page &p = m_pages[mcurPage];
    // A list name becomes part of the SQL text and cannot be a parameter, so it must pass SqlName
    // first; the typed code goes in as a parameter.
    const std::optional<SqlName> list = SqlName::Make(p.placeList);
    if (!list)
        return false;
    RecordsetPtr rs = gDbAdo->OpenRecordsetParams(QStringLiteral("Select ObjID From ") + list->text() +
                                                      QStringLiteral(" Where Code=? Order By GroupOrderNo, OrderNo"),
                                                  {text});
    // A code missing from the page's list returns false without a message and leaves the text in
    // the box. If several rows share the code, the first by group and place order decides the
    // group.
    if (!rs || rs->Eof())
        return false;
    const int objId = Vb::CInt(rs->Fields(0).Value());
    // With group 3 shown and the code in group 5, objId becomes 5, node "5K" is selected and the
    // tiles are reloaded. This must precede FindPlace, which sees only loaded places. An objId of
    // 0 is left as it is.
    if (p.objId != 0 && objId != p.objId) {
        p.objId = objId;
        if (TreeNodePtr node = p.tree->Nodes().Item(QString::number(objId) + QStringLiteral("K")))
            p.tree->SetSelectedItem(node);
        LoadMainRs();
    }
    const bool found = FindPlace(text);
    p.tiles->SetFocus();
    if (found)
        txtCode->clear();
    return found;
}

// Searches only the places loaded on the shown page, ignoring case, and takes the first match. A
// miss shows a message as well as returning false.
bool frmHotel::FindPlace(const QString &code)
{
    const auto &places = m_pages[mcurPage].board.Places();
    for (size_t i = 0; i < places.size(); ++i) {
        if (places[i]->Code.compare(code, Qt::CaseInsensitive) == 0) {
            SelectPlace(places[i]);
            return true;
        }
    }
    MsgBox(QStringLiteral("未查找到[") + code + QStringLiteral("]"), MsgService::OKOnly, MsgService::Exclamation);
    return false;
}

void frmHotel::SetPanelView(int id)
{
    // Either denied right is enough to refuse.
    if (IsPermDenied(1249, 1) || IsPermDenied(1073, 1)) {
        MsgBox(AdminOnlyText(), MsgService::OKOnly, MsgService::Exclamation);
        return;
    }
    // The value is both the stored setting and the page index, with -1 for both pages. Id 8 gives
    // 1: the first tab is hidden, the second shown and made current. Any id other than 7 or 8
    // shows both.
    const int show = id == 7 ? 0 : id == 8 ? 1 : -1;
    WriteSetting(QStringLiteral("ShowTab"), show);
    TabMain->setTabVisible(0, show != 1);
    TabMain->setTabVisible(1, show != 0);
    if (show >= 0)
        TabMain->setCurrentIndex(show);
}

void frmHotel::DisplayCommand(int id)
{
    if (id == 5) {
        mShowState = mShowState == 1 ? 0 : 1;
        WriteSetting(QStringLiteral("ShowState"), mShowState);
        // A reload repaints only changed tiles, and the places themselves have not changed;
        // emptying the board makes each loaded tile count as new.
        m_pages[mcurPage].board = HotelBoard();   // every tile shows the new text
        LoadMainRs();
        return;
    }
    // The kind and the starting value must be chosen by the same ids: 2 is the font, 3 the row
    // height, and anything else the tile width.
    const auto kind = id == 2 ? dlgHotelGridSet::Font : id == 3 ? dlgHotelGridSet::RowHeight : dlgHotelGridSet::TileWidth;
    const int value = id == 2 ? mFontSize : id == 3 ? mRowHeightMin : mTileWidth;
    dlgHotelGridSet dlg(kind, value, mFontBold, MainWindow::DialogParent());
    if (RunHotelDialog(dlg) != QDialog::Accepted)
        return;
    if (id == 2) {
        mFontSize = dlg.Value();
        mFontBold = dlg.Bold();
        WriteSetting(QStringLiteral("grdFontSize"), mFontSize);
        WriteSetting(QStringLiteral("grdFontBold"), mFontBold);
        for (Page &p : m_pages) {
            QFont f = p.tilesView->font();
            f.setPointSize(mFontSize);
            f.setBold(mFontBold != 0);
            p.tilesView->setFont(f);
        }
        for (int i = 0; i < int(m_pages[mcurPage].board.Places().size()); ++i)
            PaintTile(mcurPage, i);
        // Rows are fitted after painting, as the new font changes the height the text needs.
        FitRows(mcurPage);
    } else if (id == 3) {
        mRowHeightMin = dlg.Value();
        WriteSetting(QStringLiteral("grdRowHeightMin"), mRowHeightMin);
        for (int i = 0; i < 2; ++i) {
            m_pages[i].tiles->SetRowHeightMin(mRowHeightMin);
            FitRows(i);
        }
    } else {
        mTileWidth = dlg.Value();
        WriteSetting(QStringLiteral("grdColWidth"), mTileWidth);
        // The columns follow the new width on both pages at once.
        mCols = ColumnsNow();
        // Runs after mCols is set, because LayoutTiles places tiles by the current column count.
        for (int i = 0; i < 2; ++i)
            LayoutTiles(i);
    }
}

// Each case fills the request its opener expects and reports the outcome under the given id and
// caption.
void frmHotel::OpenWindow(int id, const QString &caption)
{
    WindowOpeners &o = gOpeners();
    auto report = [&](const OpenResult &r) { ReportOpenResult(r, id, caption, kWin); };
    switch (id) {
    case 1034:
        if (IsPermDenied(1073, 1) || IsPermDenied(1249, 1)) {
            MsgBox(QStringLiteral("用户") + gUserName + QStringLiteral("没有对该操作的权限，请联系管理员为您开通权限！") + QChar(13) +
                       QChar(13) + QStringLiteral("您也可以 单击 【文件】再选择【用户设置】或者【操作员管理】进行操作授权！"),
                   MsgService::OKOnly, MsgService::Exclamation);
            return;
        }
        {
            dlgPerm dlg(MainWindow::DialogParent());
            dlg.Init(QString(), gDbAdo.get());
            dlg.SetGroupSet(m_pages[0].groupTable);
            dlg.exec();
        }
        return;
    case 1174: {
        DictionaryRequest r;
        r.showNav = true;
        report(OpenWith(o.records.Dictionary, r));
        return;
    }
    case 1175:
        report(OpenWith(o.goods.Goods, id));
        return;
    case 1176: {
        TypedListRequest r;
        r.listType = PlaceSettingsListType(gSoftID, caption);
        // Modal, so that the duplicate check and ReloadPlaces below run after the settings window
        // has closed and see its changes.
        r.modal = true;
        report(OpenWith(o.records.TypedList, r));
        bool ok = false;
        const QStringList dups = DuplicatePlaceCodes(*gDbAdo, &ok);
        if (!dups.isEmpty())
            MsgBox(DuplicatePlaceCodesWarning(dups), MsgService::OKOnly, MsgService::Exclamation);
        ReloadPlaces();
        return;
    }
    case 1177: {
        ReportRequest r;
        r.anlyType = 1;
        r.msgId = id;
        report(OpenWith(o.reports.Report, r));
        return;
    }
    case 1178:
        // Reservations: module 22 has a list of its own; 27 and 29 list the rooms' places.
        report(OpenWith(o.frontDesk.OrderManager, gSoftID == 22 ? 44 : 34, gSoftID == 27 || gSoftID == 29 ? 1 : -1));
        return;
    case 1179:
    case 1195:
        // Both ids are checked against the right of 1195, not each against its own.
        if (CheckPermDenied(1195, 1))
            return;
        // Id 1195 gives 36 in every module; id 1179 gives 33 in module 21 and 43 elsewhere.
        report(OpenWith(o.frontDesk.OrderManager, id == 1195 ? 36 : gSoftID == 21 ? 33 : 43, -1));
        return;
    case 1189:
    case 1190: {
        RecordListRequest r;
        r.listType = id == 1189 ? 3 : 2;
        r.msgId = id;
        r.caption = caption;
        report(OpenWith(o.records.RecordList, r));
        return;
    }
    case 1200: {
        RecordListRequest r;
        r.listType = 263;
        r.extended = true;
        r.msgId = id;
        r.caption = caption;
        report(OpenWith(o.records.RecordList, r));
        return;
    }
    case 1261:
        ShowLineGridSet();
        return;
    default:
        // An id without a case is reported as a missing window instead of being ignored.
        report(OpenResult::Missing());
        return;
    }
}

// The menu deletes itself on close, so the returned pointer must not be kept beyond that. One that
// is only built is never closed by the user and lives until its caller or this window deletes it.
QMenu *frmHotel::ShowPopupMenu(int kind, bool show)
{
    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // A std::function rather than auto, because the lambda calls itself by name for submenus.
    const std::function<void(QMenu *, const QList<BoardMenuItem> &)> add = [&](QMenu *m,
                                                                              const QList<BoardMenuItem> &items) {
        for (const BoardMenuItem &item : items) {
            if (item.beginGroup)
                m->addSeparator();
            // An entry with a submenu only opens it; it gets no id, enable rule or click handler.
            if (!item.sub.isEmpty()) {
                add(m->addMenu(item.caption), item.sub);
                continue;
            }
            QAction *a = m->addAction(item.caption);
            a->setData(item.id);
            // Evaluated once, while the menu is built, so a later change of selection does not
            // alter an open menu. The place passed may be null.
            a->setEnabled(BoardCommandEnabled(item.id, mCurHotel.get()));
            if (item.id == 5) {
                a->setCheckable(true);
                a->setChecked(mShowState != 0);
            }
            // Copied by value because the item list is gone by the time the click arrives.
            const int id = item.id;
            // Queued: the command may open a window that loads with events processed, and
            // the menu, deleted on close, must have finished with its click before that.
            connect(a, &QAction::triggered, this, [this, id] { WinCmdMsg(id); }, Qt::QueuedConnection);
        }
    };
    add(menu, BoardMenu(kind, gSoftID, mcurPage, mPlaceWord));
    // popup returns at once, so the caller gets the menu while it is still open.
    if (show)
        menu->popup(QCursor::pos());
    return menu;
}

// Compares the lower-cased key, so the keys in kButtons must be lower case to match. An unknown
// key does nothing.
void frmHotel::ToolbarClick(const QString &key)
{
    const QString k = key.toLower();
    WindowOpeners &o = gOpeners();
    for (const ToolButton &b : kButtons) {
        if (k != QLatin1String(b.key))
            continue;
        const QString caption = QString::fromUtf8(b.caption);
        // Four keys open their windows here with fixed requests that do not depend on gSoftID; the
        // others go through WinCmdMsg.
        if (k == QLatin1String("fjsz")) {
            TypedListRequest r;
            r.listType = 31;
            ReportOpenResult(OpenWith(o.records.TypedList, r), b.msgId, caption, kWin);
        } else if (k == QLatin1String("bbcx")) {
            ReportRequest r;
            r.anlyType = -1;
            r.msgId = b.msgId;
            ReportOpenResult(OpenWith(o.reports.Report, r), b.msgId, caption, kWin);
        } else if (k == QLatin1String("gzgl")) {
            ReportOpenResult(OpenWith(o.frontDesk.OrderManager, 33, -1), b.msgId, caption, kWin);
        } else if (k == QLatin1String("jbgl")) {
            ReportOpenResult(OpenWith(o.frontDesk.ShiftHandover), b.msgId, caption, kWin);
        } else {
            // The button's caption travels as wParam, so a window opened this way reports under
            // the button's text rather than the command table's.
            WinCmdMsg(b.msgId, caption);
        }
        return;
    }
}
