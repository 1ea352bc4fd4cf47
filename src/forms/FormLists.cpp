#include "FormLists.h"

#include "ComboFill.h"
#include "DbAdo.h"
#include "VbRuntime.h"
#include "mdlCmbList.h"
#include "mdlReg.h"

#include <QComboBox>

void FillFieldList(QComboBox *combo, const QString &fieldName, bool clear, int objType)
{
    LoadCmbList(combo, fieldName, clear, objType);
}

QString ListChoiceKey(const QComboBox &combo)
{
    const QWidget *w = combo.window();
    return (w ? w->objectName() : QString()) + combo.objectName() + QStringLiteral("Choice");
}

void RememberListChoice(const QComboBox &combo)
{
    if (combo.currentIndex() >= 0)
        WriteSetting(ListChoiceKey(combo), combo.itemText(combo.currentIndex()));
}

int LoadListBySql(QComboBox &combo, DbAdo &db, const QString &sql, const QVariantList &params,
                  const QString &textColumn, bool remember)
{
    RecordsetPtr rs = params.isEmpty() ? db.OpenRecordset(sql) : db.OpenRecordsetParams(sql, params);
    if (!rs || rs->RecordCount() == 0)
        return 0;
    int added = 0;
    const int before = combo.currentIndex();
    const QString shown = combo.currentText();
    for (; !rs->Eof(); rs->MoveNext()) {
        AddComboItem(combo, Vb::CStr(rs->Value(textColumn)),
                     Vb::CInt(QVariant(Vb::Val(Vb::CStr(rs->Value(QStringLiteral("ID")))))));
        ++added;
    }
    // Adding entries chooses none of them.
    combo.setCurrentIndex(before);
    if (before < 0 && combo.isEditable())
        combo.setEditText(shown);
    if (remember) {
        const QString chosen = Vb::CStr(ReadSetting(ListChoiceKey(combo), QString()));
        if (!chosen.isEmpty()) {
            const int i = combo.findText(chosen, Qt::MatchExactly);
            if (i >= 0)
                combo.setCurrentIndex(i);
        }
    }
    return added;
}
