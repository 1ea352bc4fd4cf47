/*
 * Loads the places of a board page and works out which tiles need repainting. Load reads the
 * places, takes a Tile snapshot of each and compares it with the snapshot of the load before, then
 * replaces both lists. The static helpers supply the query, the column counts, the totals and a
 * probe text that callers can compare between refreshes; they share no state with a loaded board.
 */
#include "HotelBoard.h"

#include "DbAdo.h"
#include "Recordset.h"
#include "SqlName.h"
#include "VbRuntime.h"
#include "mdlFile.h"
#include "mdlHotelLines.h"

// A width of 8900 with tiles of 600 gives 8700 / 600 = 14.5, rounded to 14; 9500 gives 15.5,
// rounded to 16.
int HotelBoard::BoardColumns(double storedWidth, int &tileWidth)
{
    if (tileWidth == 0)
        tileWidth = 600;
    const int cols = int(Vb::Round((storedWidth - 200) / tileWidth, 0));
    return cols < 8 ? 8 : cols;
}

int HotelBoard::FittingColumns(double widthTwips, int &tileWidth)
{
    if (tileWidth <= 0)
        tileWidth = 600;
    // The cast drops the fraction: 1700 / 600 gives 2 tiles, and 500 / 600 gives 0, raised to 1.
    return qMax(1, int(widthTwips / tileWidth));
}

QString HotelBoard::BoardSql(const QString &placeList, const QString &permCondition, int objId)
{
    // The neutral condition keeps the Where clause valid, so the group filter can follow with And.
    const QString cond = permCondition.trimmed().isEmpty() ? QStringLiteral("1=1") : permCondition;
    if (objId == 0)
        return QStringLiteral("Select * From ") + placeList + QStringLiteral(" Where ") + cond +
               QStringLiteral(" Order By GroupOrderNo, OrderNo");
    return QStringLiteral("Select * From ") + placeList + QStringLiteral(" Where ") + cond +
           QStringLiteral(" And ObjID=") + QString::number(objId) + QStringLiteral(" Order By ObjID, OrderNo");
}

// A name already starting with "v_" is returned without asking the database; a table without a
// view stands for itself.
QString HotelBoard::PlaceListOf(DbAdo &db, const QString &moduleTable)
{
    if (moduleTable.startsWith(QStringLiteral("v_"), Qt::CaseInsensitive))
        return moduleTable;
    const QString view = QStringLiteral("v_") + moduleTable;
    return db.ViewExists(view) ? view : moduleTable;
}

// Overtime is worked out here once, so later comparisons use the answer from the time of the load.
HotelBoard::Tile::Tile(const clsHotel &h)
    : code(h.Code), parentCode(h.ParentCode), customer(h.Customer), groupName(h.GroupName), billCode(h.BillCode),
      beginDate(h.BeginDate), state(h.State), totalPrice(h.TotalPrice), overTime(h.IsOverTime())
{
}

// The group name counts only while the state line is shown (showState 1).
bool HotelBoard::Tile::Same(const Tile &a, const Tile &b, int showState)
{
    // The texts of clsHotel::GetCellText are made of these members; the amount counts as the
    // same when it shows the same.
    return a.code == b.code && a.state == b.state && a.overTime == b.overTime && a.parentCode == b.parentCode &&
           a.customer == b.customer && (showState != 1 || a.groupName == b.groupName) && a.billCode == b.billCode &&
           a.beginDate == b.beginDate &&
           (a.totalPrice == b.totalPrice || Vb::NumToText(a.totalPrice) == Vb::NumToText(b.totalPrice));
}

// Everything is built in locals first, so a failed query leaves the places, the snapshots and the
// caller's list as they were. The indexes in changed refer to the new list: going from 10 places
// to 8 reports 0 to 7, and the two tiles that vanished are not named. On a first load every place
// is reported.
bool HotelBoard::Load(DbAdo &db, const QString &sql, int showState, QList<int> *changed)
{
    RecordsetPtr rs = db.OpenRecordset(sql);
    if (!rs) {
        m_error = db.LastError();
        WriteErrLog(QStringLiteral("frmHotel"), QStringLiteral("LoadMainRs"), sql, m_error);
        return false;
    }
    const bool ktv = sql.contains(QStringLiteral("v_yl_hotel"), Qt::CaseInsensitive);
    std::vector<clsHotelPtr> places = clsHotel::ReadAll(*rs);
    std::vector<Tile> tiles;
    tiles.reserve(places.size());
    for (const clsHotelPtr &h : places) {
        // Set before the snapshot is taken, so the tile is made from a place that already knows
        // its kind.
        h->IsKTV = ktv;
        tiles.emplace_back(*h);
    }
    if (changed) {
        changed->clear();
        // Showing the state line or not changes every text.
        bool sameLayout = tiles.size() == m_tiles.size() && (showState == 1) == (m_showState == 1);
        for (size_t i = 0; sameLayout && i < tiles.size(); ++i)
            sameLayout = tiles[i].code == m_tiles[i].code;
        // The layout test must come first: with unequal sizes m_tiles[i] could lie outside the old
        // list.
        for (size_t i = 0; i < tiles.size(); ++i)
            if (!sameLayout || !Tile::Same(tiles[i], m_tiles[i], showState))
                changed->append(int(i));
    }
    // Only now may the old snapshots go, as the comparison above still reads them.
    m_places = std::move(places);
    m_tiles = std::move(tiles);
    m_showState = showState;
    m_error.clear();
    return true;
}

clsHotelPtr HotelBoard::FindByCode(const QString &code) const
{
    for (const clsHotelPtr &h : m_places)
        if (h->Code.compare(code, Qt::CaseInsensitive) == 0)
            return h;
    return nullptr;
}

QHash<int, int> HotelBoard::StateCounts(DbAdo &db, const QString &placeTable, bool *ok)
{
    QHash<int, int> counts;
    const std::optional<SqlName> table = SqlName::Make(placeTable);
    RecordsetPtr rs = table ? db.OpenRecordset(QStringLiteral("Select State, Count(*) As N From ") + table->text() +
                                               QStringLiteral(" Group By State"))
                            : nullptr;
    // A refused table name and a failed query both give false with no counts; an empty table gives
    // true with no counts.
    if (ok)
        *ok = bool(rs);
    // Rows whose state reads as the same number are added together.
    for (; rs && !rs->Eof(); rs->MoveNext())
        counts[int(Vb::Val(rs->Fields(0).Text()))] += int(Vb::Val(rs->Fields(1).Text()));
    return counts;
}

QString HotelBoard::TotalsText(const QHash<int, int> &counts, const QString &placeWord, int softId)
{
    return PickerTotalsText(counts, placeWord, softId == 21 ? QStringLiteral("总入住率:") : QStringLiteral("上座率:"));
}

QString HotelBoard::TotalsTable(int softId, int page)
{
    switch (softId) {
    case 21: return QStringLiteral("Hotel");
    case 22: return QStringLiteral("ZQ_Table");
    case 24: return QStringLiteral("YL_Hotel");
    // For these modules page 0 counts YL_SP and later pages count Hotel.
    case 26:
    case 27:
    case 29: return page >= 1 ? QStringLiteral("Hotel") : QStringLiteral("YL_SP");
    default: return QStringLiteral("YL_SP");
    }
}

// Joins six figures into one text, empty when the name is refused or the query fails. In B a state
// step weighs 7: places 1 and 2, both in state 0, give 3, and 10 once one of them moves to state
// 1. C and E react to added or removed bills, D to the amounts of bills in the state '正在消费', F to
// places gaining or losing a parent.
QString HotelBoard::ChangeProbe(DbAdo &db, const QString &placeTable)
{
    const std::optional<SqlName> table = SqlName::Make(placeTable);
    if (!table)
        return QString();
    const QString t = table->text();
    RecordsetPtr rs = db.OpenRecordset(
        QStringLiteral("Select (Select Count(*) From %1) As A, (Select Sum(State * 7 + ID) From %1) As B, "
                       "(Select Max(ID) From Hotel_BKKD) As C, (Select Sum(TotalPrice) From Hotel_BKKD Where RZState='正在消费') As D, "
                       "(Select Count(*) From Hotel_BKKD) As E, (Select Count(*) From %1 Where ParentID<>0) As F")
            .arg(t));
    if (!rs || rs->Eof())
        return QString();
    QStringList parts;
    for (int i = 0; i < rs->FieldCount(); ++i)
        parts << rs->Fields(i).Text();
    // The separator keeps neighbouring figures apart: 1 and 12 must not read like 11 and 2.
    return parts.join(QLatin1Char('|'));
}
