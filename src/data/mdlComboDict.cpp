/*
 * Turns database rows ordered by OrderNo into "|"-separated list text and into key/name entries of
 * a caller's dictionary. GetComboListString and LoadTableToDict read through gDbAdo, while
 * LoadGridDispDict reads through gDbSys. The two loaders fill the dictionary that GetKeyByName
 * later searches to turn a shown name back into its key. A closed connection or failed query
 * raises no error here: the dictionary simply gains nothing.
 */
#include "mdlComboDict.h"

#include "SqlDialect.h"
#include "VbRuntime.h"
#include "mdlDbConn.h"

QString GetComboListString(const QString &code, const QString &tableName, const QString &entryKey)
{
    Q_UNUSED(entryKey);
    if (!gDbAdo || !gDbAdo->IsOpen())
        return QString();
    QString sql;
    if (!tableName.isEmpty()) {
        // The name is joined into the SQL as an identifier, so it must pass the check first; an
        // empty result ends the call.
        const QString table = SqlCheckedName(tableName);
        if (table.isEmpty())
            return QString();
        sql = QStringLiteral("Select *  From ") + table + QStringLiteral(" Order By OrderNo");
    } else {
        sql = QStringLiteral("SELECT Pub_TypeDetail.*, Pub_TypeList.Code FROM Pub_TypeDetail INNER JOIN Pub_TypeList ON "
                             "Pub_TypeDetail.ObjID = Pub_TypeList.ID  Where Pub_TypeList.Code =")
              + SqlText(code) + QStringLiteral(" Order By Pub_TypeDetail.OrderNo");
    }
    RecordsetPtr rs = gDbAdo->OpenRecordset(sql);
    if (!rs || (rs->RecordCount() > 0 && !rs->HasField(QStringLiteral("Name"))))
        return QString();
    QString list;
    for (; !rs->Eof(); rs->MoveNext())
        list += QLatin1Char('|') + Vb::CStr(rs->Value(QStringLiteral("Name")));
    // The extra leading bar makes even an empty list "|", so an empty return means failure only.
    return QLatin1Char('|') + list;
}

QString LoadGridDispDict(int gridType, CalcParmDict &dict, const QString &attribute)
{
    QString list;
    RecordsetPtr rs;
    if (gDbSys && gDbSys->IsOpen())
        rs = gDbSys->OpenRecordset(QStringLiteral("Select * From GridDisp Where GridType =") + QString::number(gridType)
                                   + QStringLiteral(" Order By OrderNo"));
    if (rs) {
        const bool hasAttribute = rs->HasField(attribute);
        for (; !rs->Eof(); rs->MoveNext()) {
            if (hasAttribute)
                list += QLatin1Char('|') + Vb::CStr(rs->Value(attribute));
            const QString key = Vb::CStr(rs->Value(QStringLiteral("Key")));
            const QString caption = Vb::CStr(rs->Value(QStringLiteral("Caption")));
            // The list text was extended above, so a row skipped here still appears in the list.
            if (key.isEmpty() || caption.isEmpty() || dict.Item(key))
                continue;
            auto entry = std::make_shared<clsCalcParm>();
            entry->Key = key;
            entry->name = caption;
            dict.Append(key, entry);
        }
    }
    // Only a list without items gets a bar here: rows A and B give "|A|B", not the "||A|B" of
    // GetComboListString.
    if (!list.startsWith(QLatin1Char('|')))
        list.prepend(QLatin1Char('|'));
    return list;
}

QString GetKeyByName(const CalcParmDict &dict, const QString &name)
{
    if (name.isEmpty())
        return QString();
    for (const auto &entry : dict.Values()) {
        if (entry && entry->name == name)
            return entry->Key;
    }
    return QString();
}

void LoadTableToDict(const QString &tableName, CalcParmDict &dict)
{
    const QString table = SqlCheckedName(tableName);
    if (table.isEmpty() || !gDbAdo || !gDbAdo->IsOpen())
        return;
    RecordsetPtr rs = gDbAdo->OpenRecordset(QStringLiteral("Select * From ") + table + QStringLiteral("  Order By OrderNo"));
    if (!rs)
        return;
    for (; !rs->Eof(); rs->MoveNext()) {
        const QString id = Vb::CStr(rs->Value(QStringLiteral("ID")));
        if (id.isEmpty())
            continue;
        // ID 7 is stored as "7K", and GetKeyByName returns it with the suffix.
        const QString key = id + QLatin1Char('K');
        // Loading again into the same dictionary therefore keeps old names, even where the table's
        // Name has changed.
        if (dict.Item(key))
            continue;
        auto entry = std::make_shared<clsCalcParm>();
        entry->Key = key;
        entry->name = Vb::CStr(rs->Value(QStringLiteral("Name")));
        dict.Append(key, entry);
    }
}
