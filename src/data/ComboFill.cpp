/*
 * Appends text-and-number items to combo boxes and settles which one is selected. LoadCmbList gets
 * a field's list, which brings its items, a clearing flag, a selection rule and an optional tag,
 * and sends the items through FillCombo to AddComboItem. Both FillCombo and LoadCmbList leave a
 * stored position to selectRemembered.
 */
#include "ComboFill.h"

#include "VbRuntime.h"
#include "mdlReg.h"

#include <QComboBox>

int AddComboItem(QComboBox &combo, const QString &text, int itemValue)
{
    combo.addItem(text, itemValue);
    return combo.count() - 1;
}

int ComboItemData(const QComboBox &combo, int index) { return combo.itemData(index).toInt(); }

QString ComboTag(const QComboBox &combo) { return combo.property("Tag").toString(); }

void SetComboTag(QComboBox &combo, const QString &tag) { combo.setProperty("Tag", tag); }

namespace
{
void selectRemembered(QComboBox &combo, const QString &settingKey)
{
    QString key = settingKey;
    if (key.isEmpty())
        key = (combo.window() ? combo.window()->objectName() : QString()) + combo.objectName();
    int pos = Vb::CInt(QVariant(Vb::Val(Vb::CStr(ReadSetting(key, 0)))));
    if (pos < 0)
        pos = 0;
    // With 3 items a stored 7 selects index 2 and a stored -1 index 0; an empty combo is left
    // alone.
    if (combo.count() > 0)
        combo.setCurrentIndex(qMin(pos, combo.count() - 1));
}
}  // namespace

void FillCombo(QComboBox &combo, const ComboItems &items, const QString &settingKey, bool remember)
{
    for (const ComboItem &item : items)
        AddComboItem(combo, item.text, item.value);
    if (remember && !items.isEmpty())
        selectRemembered(combo, settingKey);
}

void LoadCmbList(QComboBox *combo, const QString &fieldName, bool clear, int gridType)
{
    if (!combo)
        return;
    const CmbList list = CmbListFor(fieldName, gridType);
    if (clear || list.clearFirst)
        combo->clear();
    // Taken after the clearing: a combo just emptied gives -1, so KeepSelection then leaves
    // nothing selected.
    const int before = combo->currentIndex();
    FillCombo(*combo, list.items);
    switch (list.pick) {
    case CmbList::KeepSelection:
        combo->setCurrentIndex(before);  // adding to an empty combo would select its first item
        break;
    case CmbList::SelectFirst:
        if (combo->count() > 0)
            combo->setCurrentIndex(0);
        break;
    case CmbList::SelectRemembered:
        selectRemembered(*combo, QString());
        break;
    case CmbList::SelectText:
        if (combo->isEditable()) {
            if (!list.items.isEmpty())
                selectRemembered(*combo, QString());
            // Set last, because selecting an item overwrites the edit text.
            combo->setEditText(list.text);
        } else {
            // findText gives -1 when no item has this text, which clears the selection.
            combo->setCurrentIndex(combo->findText(list.text));
        }
        break;
    }
    if (list.tag)
        SetComboTag(*combo, *list.tag);
}
