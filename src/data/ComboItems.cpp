/*
 * Runs queries and turns their rows into plain combo items, and maps field names to the lookup
 * they share. LoadComboItemsByTable builds its statement and hands it to LoadComboItems, which
 * opens the recordset and leaves the row loop to ComboItemsFromRs.
 */
#include "ComboItems.h"

#include "DbAdo.h"
#include "Recordset.h"
#include "SqlName.h"
#include "VbRuntime.h"
#include "mdlFile.h"

#include <QStringList>

QString GetLookupFieldName(const QString &fieldName)
{
    static const QStringList empman = {"jsman", "empman", "lrman", "reqman", "bxman", "lyman",
                                       "fzman", "bgman", "newbgman", "pzman", "ysman", "prjmanager"};
    static const QStringList vender = {"jsdw", "vender", "fbvender"};
    static const QStringList department = {"wxdepartment", "jsdepartment", "indepartment", "outdepartment"};
    // Lowered only for the comparison: "JsMan" gives "empman", while an unmatched name keeps its
    // own case.
    const QString lower = fieldName.toLower();
    if (empman.contains(lower))
        return QStringLiteral("empman");
    if (vender.contains(lower))
        return QStringLiteral("vender");
    if (department.contains(lower))
        return QStringLiteral("department");
    return fieldName;
}

ComboItems ComboItemsFromRs(Recordset &rs, const QString &textColumn)
{
    ComboItems items;
    // The loop leaves the recordset at its end, so a second call on it yields no items.
    for (; !rs.Eof(); rs.MoveNext())
        items.append({Vb::CStr(rs.Value(textColumn)), Vb::CInt(QVariant(Vb::Val(Vb::CStr(rs.Value("ID")))))});
    return items;
}

ComboItems LoadComboItems(DbAdo &db, const QString &sql, const QString &textColumn, const QVariantList &params)
{
    RecordsetPtr rs = params.isEmpty() ? db.OpenRecordset(sql) : db.OpenRecordsetParams(sql, params);
    // A failed query and one without rows both give an empty list; only the log tells them apart.
    if (!rs) {
        WriteErrLog(QStringLiteral("ComboItems"), QStringLiteral("LoadComboItems"), sql, db.LastError());
        return {};
    }
    return ComboItemsFromRs(*rs, textColumn);
}

ComboItems LoadComboItemsByTable(DbAdo &db, const SqlName &table, const QString &textColumn)
{
    return LoadComboItems(db, QStringLiteral("Select * From ") + table.text() + QStringLiteral(" Order By OrderNo"),
                          textColumn);
}
