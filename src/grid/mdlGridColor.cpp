/*
 * Fits a grid's size columns to one size group and paints data rows in dictionary colours, each
 * from its own in-memory cache. Size groups enter theirs through SetSizeGroup, directly or from
 * LoadSizeGroup's query, and must be there before GridUpdateSizeColList runs, which does not query
 * for them. Colour maps are fetched on demand: GridSetColor reads the colour-giving columns from
 * gDbSys and asks GetDicColorKey for each one's map, built from gDbAdo at first and then kept
 * until ClearDicColorCache.
 */
#include "mdlGridColor.h"

#include "DbAdo.h"
#include "Err.h"
#include "FlexGrid.h"
#include "Recordset.h"
#include "SqlDialect.h"
#include "VbRuntime.h"
#include "mdlDbConn.h"
#include "mdlFile.h"

namespace
{
const QString kModule = QStringLiteral("mdlGridEx");
const QString kSizeCaption = QStringLiteral("尺码");

QHash<QString, SizeGroup> &sizeGroups()
{
    static QHash<QString, SizeGroup> groups;
    return groups;
}

QHash<QString, DicColorMapPtr> &colorMaps()
{
    static QHash<QString, DicColorMapPtr> maps;
    return maps;
}

QString groupKey(int id)
{
    return QString::number(id) + QLatin1Char('K');
}

// The text travels through Err and is not passed to WriteErrLog, so the raise has to come first.
void logErr(const QString &proc, const QString &desc)
{
    Err::Raise(5, desc);
    WriteErrLog(kModule, proc, QString());
}
}  // namespace

void SetSizeGroup(int lSizeGroupID, const SizeGroup &sizes)
{
    sizeGroups().insert(groupKey(lSizeGroupID), sizes);
}

void ClearSizeGroups()
{
    sizeGroups().clear();
}

bool LoadSizeGroup(DbAdo &db, int lSizeGroupID)
{
    const RecordsetPtr rs = db.OpenRecordsetParams(
        QStringLiteral("Select S.ID, S.Name From FZ_SizeGroupDetail As D Inner Join FZ_Size As S On S.ID = D.SizeID "
                       "Where D.ObjID = ? Order By D.OrderNo, D.ID"),
        {lSizeGroupID});
    if (!rs) {
        WriteErrLog(kModule, QStringLiteral("LoadSizeGroup"), QString(), db.LastError());
        return false;
    }
    SizeGroup sizes;
    for (; !rs->Eof(); rs->MoveNext()) {
        auto size = std::make_shared<clsCalcParm>();
        size->Key = QString::number(Vb::CLng(rs->Value(0)));
        size->name = Vb::CStr(rs->Value(1));
        sizes << size;
    }
    // Removing the entry also drops sizes cached earlier; GridUpdateSizeColList then returns at
    // its lookup and hides nothing. A failed query above leaves the earlier entry in place.
    if (sizes.isEmpty())
        sizeGroups().remove(groupKey(lSizeGroupID));
    else
        SetSizeGroup(lSizeGroupID, sizes);
    return true;
}

void GridUpdateSizeColList(int lSizeGroupID, FlexGrid &grid, bool bNoHeader)
{
    const auto it = sizeGroups().constFind(groupKey(lSizeGroupID));
    if (it == sizeGroups().constEnd())
        return;
    const SizeGroup &sizes = it.value();
    for (int c = grid.FixedCols(); c < grid.Cols(); ++c)
        if (grid.TextMatrix(0, c).startsWith(kSizeCaption))
            grid.SetColHidden(c, true);
    // Each new column goes to the same place, the last size first, so that they end up in
    // the group's order: before "SizeEx", or at the end without it.
    const int sizeEx = grid.ColIndex(QStringLiteral("SizeEx"));
    // p is fixed before columns are added. With SizeEx at 5 and sizes A, B: B is appended and
    // moved to 5, pushing SizeEx to 6, then A goes to 5, giving A, B, SizeEx. Without SizeEx in a
    // grid of 8 columns, B lands on 8 by itself and A is moved from 9 to 8.
    const int p = sizeEx >= 0 ? sizeEx : grid.Cols();
    for (int i = sizes.size() - 1; i >= 0; --i) {
        const clsCalcParmPtr &size = sizes.at(i);
        if (!size || size->Key.isEmpty()) {
            logErr(QStringLiteral("GridUpdateSizeColList"), QStringLiteral("a size without key"));
            return;
        }
        const int c = grid.ColIndex(size->Key);
        // A column made by an earlier call is found by its key and shown again where it stands;
        // column 0 does not count as a match.
        if (c >= 1) {
            grid.SetColHidden(c, false);
            continue;
        }
        grid.SetCols(grid.Cols() + 1);
        const int nc = grid.Cols() - 1;
        grid.SetColKey(nc, size->Key);
        grid.SetCell(FlexGrid::cpData, 0, nc, Vb::Val(size->Key));
        grid.SetColWidth(nc, int(size->name.size()) * 200);
        if (!bNoHeader) {
            const QString header = kSizeCaption + QLatin1Char('\r') + size->name;
            if (grid.FixedRows() == 0)
                grid.SetTextMatrix(0, nc, header);
            else
                for (int r = 0; r < grid.FixedRows(); ++r)
                    grid.SetTextMatrix(r, nc, header);
        }
        grid.SetColAlignment(nc, FlexGrid::alCenterCenter);
        if (nc != p)
            grid.SetColPosition(nc, p);
    }
}

bool DicColorMap::Add(const QString &key, qint64 color)
{
    const QString k = key.toLower();
    if (m_colors.contains(k))
        return false;
    m_colors.insert(k, color);
    return true;
}

// An empty map is kept like a full one, so its dictionary is not queried again; the failure exits
// keep nothing, so the next call tries afresh.
DicColorMapPtr GetDicColorKey(const QString &strCode)
{
    const auto it = colorMaps().constFind(strCode);
    if (it != colorMaps().constEnd())
        return it.value();
    if (!gDbAdo) {
        logErr(QStringLiteral("GetDicColorKey"), QStringLiteral("no account connection"));
        return nullptr;
    }
    const RecordsetPtr rs = gDbAdo->OpenRecordset(
        QStringLiteral("SELECT Pub_TypeDetail.*, Pub_TypeList.Code")
        + QStringLiteral(" FROM Pub_TypeDetail INNER JOIN Pub_TypeList ON Pub_TypeDetail.ObjID = Pub_TypeList.ID ")
        + QStringLiteral(" Where Pub_TypeList.Code =") + SqlText(strCode)
        + QStringLiteral(" Order By Pub_TypeDetail.OrderNo"));
    if (!rs) {
        logErr(QStringLiteral("GetDicColorKey"), gDbAdo->LastError());
        return nullptr;
    }
    if (!rs->HasField(QStringLiteral("BackColor"))) {
        logErr(QStringLiteral("GetDicColorKey"), QStringLiteral("BackColor"));
        return nullptr;
    }
    auto map = std::make_shared<DicColorMap>();
    for (; !rs->Eof(); rs->MoveNext()) {
        const qint64 color = qint64(Vb::Val(rs->Value(QStringLiteral("BackColor")).toString()));
        // 0 counts as no colour and does not take the name: a later entry of the same name with a
        // colour can still get it.
        if (color != 0)
            map->Add(rs->Value(QStringLiteral("Name")).toString() + QLatin1Char('K'), color);
    }
    rs->Close();
    colorMaps().insert(strCode, map);
    return map;
}

void ClearDicColorCache()
{
    colorMaps().clear();
}

void GridSetColor(FlexGrid &grid, int lGridType)
{
    if (!gDbSys) {
        logErr(QStringLiteral("GridSetColor"), QStringLiteral("no configuration connection"));
        return;
    }
    const RecordsetPtr rs = gDbSys->OpenRecordset(QStringLiteral("Select * From GridDisp Where GridType =")
                                                  + QString::number(lGridType) + QStringLiteral(" And FlagC>0"));
    if (!rs) {
        logErr(QStringLiteral("GridSetColor"), gDbSys->LastError());
        return;
    }
    for (; !rs->Eof(); rs->MoveNext()) {
        const QString key = rs->Value(QStringLiteral("Key")).toString();
        // The record's Key serves twice, as the dictionary's code and as the column's key. No map
        // means a failure and ends the colouring; an empty map just passes on to the next record.
        const DicColorMapPtr map = GetDicColorKey(key);
        if (!map)
            return;
        const int col = grid.ColIndex(key);
        if (col < 0)
            return;
        if (map->Count() == 0)
            continue;
        for (int i = grid.FixedRows(); i < grid.Rows(); ++i) {
            // The K must match the one GetDicColorKey adds: entry "Red" with colour 255 is kept as
            // "redk", and a cell showing "RED" finds it.
            const QString k = grid.TextMatrix(i, col) + QLatin1Char('K');
            // The colour covers the row from the first non-fixed column on; when two flagged
            // columns match, the later record's colour stays.
            if (map->Contains(k))
                grid.SetCell(FlexGrid::cpBackColor, i, grid.FixedCols(), i, grid.Cols() - 1, map->Value(k));
        }
    }
    rs->Close();
}
