/*
 * Fills combo boxes from named lists or a query and carries the last choice over in the settings.
 * RememberListChoice writes the chosen text and LoadListBySql reads it back under the same key.
 * That key is built from object names, so the combo must already be in its named window at both
 * calls.
 */
#include "FormLists.h"

#include "ComboFill.h"
#include "ComboItems.h"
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
    const ComboItems items = LoadComboItems(db, sql, textColumn, params);
    if (items.isEmpty())
        return 0;
    const int before = combo.currentIndex();
    const QString shown = combo.currentText();
    for (const ComboItem &item : items)
        AddComboItem(combo, item.text, item.value);
    const int added = static_cast<int>(items.size());
    // Adding entries chooses none of them.
    combo.setCurrentIndex(before);
    // Qt makes the first entry added to an empty combo current, which replaces typed text, so that
    // text is put back.
    if (before < 0 && combo.isEditable())
        combo.setEditText(shown);
    if (remember) {
        const QString chosen = Vb::CStr(ReadSetting(ListChoiceKey(combo), QString()));
        if (!chosen.isEmpty()) {
            const int i = combo.findText(chosen, Qt::MatchExactly);
            // A remembered text no longer in the list leaves the selection as it was.
            if (i >= 0)
                combo.setCurrentIndex(i);
        }
    }
    return added;
}
