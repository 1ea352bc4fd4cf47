#include "ComboFill.h"

#include "SqlDialect.h"
#include "VbRuntime.h"
#include "mdlReg.h"

#include <QComboBox>

QString GetLookupFieldName(const QString &fieldName)
{
    static const QStringList empman = {"jsman", "empman", "lrman", "reqman", "bxman", "lyman",
                                       "fzman", "bgman", "newbgman", "pzman", "ysman", "prjmanager"};
    static const QStringList vender = {"jsdw", "vender", "fbvender"};
    static const QStringList department = {"wxdepartment", "jsdepartment", "indepartment", "outdepartment"};
    const QString lower = fieldName.toLower();
    if (empman.contains(lower))
        return QStringLiteral("empman");
    if (vender.contains(lower))
        return QStringLiteral("vender");
    if (department.contains(lower))
        return QStringLiteral("department");
    return fieldName;
}

int AddComboItem(QComboBox &combo, const QString &text, int itemValue)
{
    combo.addItem(text, itemValue);
    return combo.count() - 1;
}

int ComboItemData(const QComboBox &combo, int index) { return combo.itemData(index).toInt(); }

QString ComboTag(const QComboBox &combo) { return combo.property("Tag").toString(); }

void SetComboTag(QComboBox &combo, const QString &tag) { combo.setProperty("Tag", tag); }

void FillComboFromRs(QComboBox &combo, Recordset &rs, const QString &textColumn, const QString &settingKey,
                     bool remember)
{
    for (; !rs.Eof(); rs.MoveNext())
        AddComboItem(combo, Vb::CStr(rs.Value(textColumn)), Vb::CInt(QVariant(Vb::Val(Vb::CStr(rs.Value("ID"))))));
    if (!remember)
        return;
    QString key = settingKey;
    if (key.isEmpty())
        key = (combo.window() ? combo.window()->objectName() : QString()) + combo.objectName();
    int pos = Vb::CInt(QVariant(Vb::Val(Vb::CStr(ReadSetting(key, 0)))));
    if (pos < 0)
        pos = 0;
    if (combo.count() > 0)
        combo.setCurrentIndex(qMin(pos, combo.count() - 1));
}

void LoadComboBySQL(QComboBox &combo, DbAdo &db, const QString &sql, const QString &textColumn,
                    const QString &settingKey, bool remember)
{
    RecordsetPtr rs = db.OpenRecordset(sql);
    if (rs && rs->RecordCount() > 0)
        FillComboFromRs(combo, *rs, textColumn, settingKey, remember);
}

void LoadComboByTable(QComboBox &combo, DbAdo &db, const QString &table, const QString &textColumn,
                      const QString &settingKey, bool remember)
{
    const QString tbl = SqlCheckedName(table);
    if (tbl.isEmpty())
        return;
    LoadComboBySQL(combo, db, QStringLiteral("Select * From ") + tbl + QStringLiteral(" Order By OrderNo"), textColumn,
                   settingKey, remember);
}
