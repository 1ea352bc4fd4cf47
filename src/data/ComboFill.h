#pragma once
// Putting items into drop-down combo boxes: the widget side of ComboItems.h. Windows load
// the items and fill their combos with these helpers.
//
// A combo item carries a text and an item value (a whole number in Qt::UserRole, 0 unless
// set); the combo's tag is its dynamic property "Tag" (text).

#include "ComboItems.h"
#include "mdlCmbList.h"

#include <QString>

class QComboBox;

// Item helpers.
int AddComboItem(QComboBox &combo, const QString &text, int itemValue = 0);
int ComboItemData(const QComboBox &combo, int index);
QString ComboTag(const QComboBox &combo);
void SetComboTag(QComboBox &combo, const QString &tag);

// Appends the items. With remember and at least one item, then selects the position stored
// in the named setting settingKey (empty: the combo's window name followed by its name),
// default 0, the last item when the position lies beyond them.
void FillCombo(QComboBox &combo, const ComboItems &items, const QString &settingKey = QString(),
               bool remember = false);

// Fills the combo with the list of the field (CmbListFor); clear empties it first.
void LoadCmbList(QComboBox *combo, const QString &fieldName, bool clear = true, int gridType = 0);
