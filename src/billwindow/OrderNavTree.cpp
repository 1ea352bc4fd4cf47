/*
 * Fills a tree with groups, reads a group's items when it opens, and turns a chosen item into a
 * goods line or a place row of the bill. The table names must be set before Load, since both
 * loading and expanding build on them. A double-click takes the item's code from its node, and the
 * window's line kind decides whether it is looked up as goods or as a place. The move buttons
 * either repeat that choice or move rows between the left list and the line grid, depending on the
 * command.
 */
#include "OrderNavTree.h"

#include "DbAdo.h"
#include "FlexGrid.h"
#include "MsgService.h"
#include "OrderHotelMode.h"
#include "OrderLines.h"
#include "SqlName.h"
#include "WindowOpeners.h"
#include "mdlDbConn.h"
#include "mdlGridTransfer.h"
#include "mdlIndex.h"
#include "mdlMtl.h"
#include "mdlMtlGrid.h"

namespace
{
constexpr int kOpen = 1162, kReserve = 1163, kConsume = 1164, kMerge = 1167, kSplit = 1168, kTakeAway = 1180;

// Tells goods trees from place trees in Expand: this group table has its items read by GroupID,
// other tables by the place query.
bool isGoodsTree(const QString &tableGroup) { return tableGroup.compare(QLatin1String("pub_cjgroup"), Qt::CaseInsensitive) == 0; }
}  // namespace

// One instance for the whole program, created on the first call. It is returned by reference, so a
// change made through it is seen by later callers.
HotelModeServices &HotelModeDefaults()
{
    static HotelModeServices services;
    return services;
}

NavTreeTables ReadNavTreeTables(int lngID, DbAdo *configDb)
{
    NavTreeTables t;
    DbAdo *db = configDb ? configDb : gDbSys.get();
    if (!db)
        return t;
    // All columns are selected so that a missing one shows up in the HasField tests; naming it in
    // the query would make the query itself fail.
    const RecordsetPtr rs = db->OpenRecordsetParams(QStringLiteral("Select * From OrderList Where ID = ?"), {lngID});
    if (!rs || rs->Eof())
        return t;
    // An older definition database has no tree columns: no tree.
    if (rs->HasField(QStringLiteral("TableGroup")))
        t.group = rs->Value(QStringLiteral("TableGroup")).toString().trimmed();
    if (rs->HasField(QStringLiteral("TableGroupEx")))
        t.items = rs->Value(QStringLiteral("TableGroupEx")).toString().trimmed();
    return t;
}

OrderNavTree::OrderNavTree(OrderLines &lines, TreeCtl &tree) : m_lines(lines), m_tree(tree) {}

int OrderNavTree::Command() const
{
    const OrderWindow &w = m_lines.Window();
    // 0 equals none of the command constants, so without a front desk Shown is false and Load
    // leaves the tree empty.
    return w.HotelMode ? w.HotelMode->Command() : 0;
}

QString OrderNavTree::PlaceWord() const
{
    const OrderWindow &w = m_lines.Window();
    const bool room = w.HotelMode && w.HotelMode->PlaceValue(QStringLiteral("IsHotel")).toInt() == 1;
    return room ? QStringLiteral("房间") : QStringLiteral("手牌");
}

bool OrderNavTree::Shown() const
{
    const int cmd = Command();
    return cmd == kOpen || cmd == kReserve || cmd == kConsume || cmd == kTakeAway;
}

void OrderNavTree::Load()
{
    // Cleared before the checks, so that nodes of an earlier fill do not remain when there is
    // nothing to load.
    ClearTree(m_tree);
    DbAdo *db = m_lines.Db();
    if (!db || !Shown() || !SqlName::Make(TableGroup))
        return;
    // LoadIndexEx is not given the group table as an argument; the name is put on the tree before
    // the call.
    m_tree.SetTag(TableGroup);
    const bool goods = Command() == kConsume || Command() == kTakeAway;
    LoadIndexEx(m_tree, *db, TreeNodePtr(), 0, goods);
    if (!goods)
        return;
    // Nodes counts from 1, hence the test for an empty tree before Item(1). The group's children
    // are loaded before it is marked as open.
    if (const TreeNodePtr first = m_tree.Nodes().Count() > 0 ? m_tree.Nodes().Item(1) : TreeNodePtr()) {
        Expand(first);
        first->SetExpanded(true);
    }
}

void OrderNavTree::Expand(const TreeNodePtr &node)
{
    DbAdo *db = m_lines.Db();
    if (!node || !db)
        return;
    const TreeNodePtr child = node->Child();
    // A first child with the dummy key made from this node's key marks a group whose items are not
    // read yet. Once that child is gone, opening the group again skips the item query.
    if (child && child->Key() == GetDummyNodeKey(node->Key())) {
        if (isGoodsTree(TableGroup)) {
            LoadIndexChild(m_tree, *db, TableGroupEx, QStringLiteral("GroupID"), node, ShowCode, QStringLiteral("Name"),
                           QStringLiteral("SalePrice"));
        } else if (const std::optional<SqlName> table = SqlName::Make(TableGroupEx)) {
            // Opening shows the free and reserved places only, reserving every place.
            const QString id = QString::number(GetNodeKeyID(node->Key()));
            // Stays empty for commands other than opening and reserving, and then no items are
            // read. When opening a bill, group 5 gives "Where ObjID=5 And (State = 0 Or State=2)
            // Order By OrderNo". The id is a formatted number and the table name has passed
            // SqlName, so both can be joined into the text.
            QString sql;
            if (Command() == kOpen)
                sql = QStringLiteral("Select * From ") + table->text() + QStringLiteral(" Where ObjID=") + id
                      + QStringLiteral(" And (State = 0 Or State=2) Order By OrderNo");
            else if (Command() == kReserve)
                sql = QStringLiteral("Select * From ") + table->text() + QStringLiteral(" Where ObjID=") + id
                      + QStringLiteral(" Order By OrderNo ");
            if (!sql.isEmpty())
                LoadIndexChild(m_tree, *db, sql, QString(), node, ShowCode, QStringLiteral("Name"));
        }
    }
    LoadIndexEx(m_tree, *db, node, 0, ShowCode);
}

void OrderNavTree::DblClick()
{
    const TreeNodePtr node = m_tree.SelectedItem();
    // Item keys end in "C"; a group's key does not, so a double-click on a group stops here.
    if (!node || !node->Key().endsWith(QLatin1Char('C')))
        return;
    const QString text = node->Text();
    // With codes shown the text carries the code before the first bar: "A01|Tea" gives "A01". A
    // text without a bar leaves the code to the node's tag.
    const QString code = text.contains(QLatin1Char('|')) ? text.section(QLatin1Char('|'), 0, 0) : node->Tag().toString();
    const OrderWindow &w = m_lines.Window();
    const int kind = w.HotelMode ? w.HotelMode->LineKind() : w.mlngPropType;
    if (kind == 1)
        addGoods(code);
    else if (kind == 3)
        addPlace(code);
}

bool PickFrontDeskLine(OrderLines &lines, const clsMtlPtr &item, QWidget *owner)
{
    OrderWindow &w = lines.Window();
    if (!w.HotelMode || !item || (item->MtlType != clsMtl::mtService && item->MtlType != clsMtl::mtRoom))
        return false;
    const bool service = item->MtlType == clsMtl::mtService;
    w.mstrCurField = service ? QStringLiteral("js") : QStringLiteral("fj");
    // The picker works on a clone, so the caller's item keeps its values.
    lines.mcMtl = item->Clone();
    const bool offered = w.HotelMode->PickLine(owner, lines.mcMtl, w.mstrCurField, [&lines](const clsMtlPtr &line) {
        lines.InsertMtl(line, true);
        lines.RefreshSumRow();
    });
    // A refused pick is reported but still returns true below; otherwise the caller would add the
    // item as a plain line without its technician or room.
    if (!offered)
        ReportNotAvailable(w.mlngMsgID, service ? QStringLiteral("选择技师") : QStringLiteral("选择房间"),
                           QStringLiteral("dlgOrder"));
    return true;
}

void OrderNavTree::addGoods(const QString &code)
{
    const clsMtlPtr item = GetMtlFromDBByCode(code, m_lines.mlngBusinessType, QStringLiteral("Code"), m_lines.Db());
    // An item no longer in the goods list makes no line.
    if (!item || item->Code.isEmpty())
        return;
    if (PickFrontDeskLine(m_lines, item, Owner))
        return;
    // The quantity is set before the insertion because InsertMtl adds a copy, which later changes
    // to item would not reach.
    item->SetAmount(1);
    m_lines.InsertMtl(item, true);
    m_lines.RefreshSumRow();
}

void OrderNavTree::addPlace(const QString &code)
{
    OrderWindow &w = m_lines.Window();
    const OrderPlaceRowPtr place = w.HotelMode ? w.HotelMode->PlaceRow(code, TableGroupEx) : OrderPlaceRowPtr();
    if (!place)
        return;
    FlexGrid &grid = m_lines.Grid();
    // Without a Code column the index is negative, the loop does not run and the place is added
    // without the duplicate check. The comparison is case-sensitive and skips the fixed rows.
    const int codeCol = grid.ColIndex(QStringLiteral("Code"));
    for (int r = grid.FixedRows(); codeCol >= 0 && r < grid.Rows(); ++r) {
        if (grid.TextMatrix(r, codeCol) == code) {
            MsgBox(QStringLiteral("该") + PlaceWord() + QStringLiteral("已经选择！"), MsgService::OKOnly,
                   MsgService::Exclamation);
            return;
        }
    }
    // The old row count is the index of the new last row: with 4 rows the place goes to row 4. The
    // row must exist before its object is attached and its cells are written.
    const int row = grid.Rows();
    grid.SetRows(row + 1);
    grid.SetRowObject(row, place);
    place->SerialGridRow(grid, row);
}

void OrderNavTree::Select(int index)
{
    const int cmd = Command();
    FlexGrid &page = m_lines.Grid();
    // For the tree commands listed here ">>" does the same as a double-click; merging and
    // splitting move rows from the list to the line grid instead.
    if (index == 0) {
        if (cmd == kOpen || cmd == kReserve || cmd == kConsume)
            DblClick();
        else if (LeftList && cmd == kMerge)
            GridSelSrcToDst(*LeftList, page, true, false);
        else if (LeftList && cmd == kSplit)
            GridSelSrcToDst(*LeftList, page, false, true);
        return;
    }
    if (index != 1 || !LeftList)
        return;
    if (cmd == kOpen || cmd == kReserve) {
        GridMoveSrcToDst(page, *LeftList);
    } else if (cmd == kConsume) {
        // The chosen rows of the list become lines, in the order they were chosen.
        const int n = LeftList->SelectedRows();
        // The chosen row numbers are collected before the first insertion, so nothing that happens
        // while lines are added can change which rows are taken.
        QList<int> rows;
        for (int i = 0; i < n; ++i)
            rows << LeftList->SelectedRow(i);
        for (int r : rows) {
            clsMtlPtr m = clsMtl::New();
            UpdateGridRowToMtlEx(*LeftList, r, m);
            m_lines.InsertMtl(m, true);
        }
    } else if (cmd == kMerge || cmd == kSplit) {
        // The reverse of ">>": the line grid is now the source and the list the destination.
        GridSelSrcToDst(page, *LeftList, true, true);
    }
}
