/*
 * Reads property page definitions from a named table into a list, picks the tab to show and writes
 * a child grid's width back. ReadPropRows turns each record into a page through small readers that
 * supply a default for a missing column, so tables with fewer columns still load. PickShownTab
 * works on that list alone, while SavePropChildWidth updates the database by record ID and leaves
 * the list as it was.
 */
#include "clsProp.h"

#include "DbAdo.h"
#include "SqlDialect.h"
#include "VbRuntime.h"

namespace
{
int num(Recordset &rs, const char *field)
{
    return rs.HasField(QLatin1String(field)) ? int(Vb::Val(Vb::CStr(rs.Value(QLatin1String(field))))) : 0;
}

QString text(Recordset &rs, const char *field)
{
    return rs.HasField(QLatin1String(field)) ? Vb::CStr(rs.Value(QLatin1String(field))) : QString();
}

// The truth value of a stored flag: a number (not 0 is true) or the words True/False.
bool flag(Recordset &rs, const char *field, bool dflt)
{
    if (!rs.HasField(QLatin1String(field)))
        return dflt;
    const QString t = text(rs, field).trimmed();
    // Blank text counts as not set and takes the default, the same as a missing column.
    if (t.isEmpty())
        return dflt;
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    return Vb::Val(t) != 0;
}
}  // namespace

QString clsProp::Key() const { return QString::number(TabIndex) + QLatin1Char('K'); }

// Reverses Key: Val stops at the first character that is not part of a number, so "3K" gives 3.
int clsProp::KeyIndex(const QString &key) { return int(Vb::Val(key)); }

// The list is emptied before anything can fail, so a false return leaves no old pages behind. The
// error pointer may be null.
bool ReadPropRows(DbAdo &db, const QString &table, int softId, int objId, QList<clsProp> &pages, QString *error)
{
    pages.clear();
    const QString tbl = SqlCheckedName(table);
    if (tbl.isEmpty()) {
        if (error)
            *error = QStringLiteral("表名无效：") + table;
        return false;
    }
    // An objId above 0 narrows the rows to that object. The values must stand in the order of the
    // question marks.
    RecordsetPtr rs = objId > 0 ? db.OpenRecordsetParams(QStringLiteral("Select * From ") + tbl
                                                             + QStringLiteral("  Where ObjID=? And  SoftID=? Order By  OrderNo, ID"),
                                                         {objId, softId})
                                : db.OpenRecordsetParams(QStringLiteral("Select * From ") + tbl
                                                             + QStringLiteral("  Where SoftID=? Order By  OrderNo, ID"),
                                                         {softId});
    if (!rs) {
        if (error)
            *error = db.LastError();
        return false;
    }
    int index = 0;
    for (; !rs->Eof(); rs->MoveNext()) {
        clsProp p;
        // Counts hidden pages too, so TabIndex equals the page's position in the list.
        p.TabIndex = index++;
        p.ID = num(*rs, "ID");
        p.TabData = num(*rs, "TabData");
        p.GridType = num(*rs, "GridType");
        p.GridChild = num(*rs, "GridChild");
        p.HasToolBar = flag(*rs, "HasToolBar", false);
        p.TabVisible = flag(*rs, "TabVisible", true);
        p.TabCaption = text(*rs, "TabCaption");
        if (p.TabCaption.isEmpty())
            p.TabCaption = text(*rs, "Caption");
        p.TableName = text(*rs, "TableName");
        p.ChildTableName = text(*rs, "ChildTableName");
        p.ViewName = text(*rs, "ViewName");
        p.GridChildWidth = num(*rs, "GridChildWidth");
        p.ControlType = num(*rs, "ControlType");
        p.OrderType = num(*rs, "OrderType");
        pages.append(p);
    }
    return true;
}

// Searches from the stored tab to the end, then from the start: with four pages and 2 stored, the
// order is 2, 3, 0, 1. A stored value out of range becomes 0, and -1 means no page is visible.
int PickShownTab(const QList<clsProp> &pages, int stored)
{
    if (pages.isEmpty())
        return -1;
    if (stored < 0 || stored >= pages.size())
        stored = 0;
    for (int i = stored; i < pages.size(); ++i)
        if (pages[i].TabVisible)
            return i;
    for (int i = 0; i < stored; ++i)
        if (pages[i].TabVisible)
            return i;
    return -1;
}

bool SavePropChildWidth(DbAdo &db, const QString &table, int pageId, int width)
{
    const QString tbl = SqlCheckedName(table);
    // An ID below 1 is refused before any SQL is run.
    if (tbl.isEmpty() || pageId < 1)
        return false;
    return db.ExecuteSqlParams(QStringLiteral("Update ") + tbl + QStringLiteral(" Set GridChildWidth =? Where ID=?"),
                               {width, pageId});
}
