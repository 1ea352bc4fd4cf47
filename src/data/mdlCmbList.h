#pragma once
// The drop-down lists of data fields: the field name alone decides the items of a combo
// box (a built-in list, rows of a master table, a generated sequence, the front desk's rate
// types, or the category dictionary whose code is the field name), and the dictionary
// definition behind a field for the dictionary editor.

#include "ComboItems.h"

#include <QString>
#include <optional>

// What the list of a field puts into its combo box (LoadCmbList in ComboFill.h applies it).
struct CmbList
{
    enum Pick {
        KeepSelection,     // the combo's current item stays as it was
        SelectFirst,       // the first item
        SelectRemembered,  // the position the combo was left at (its named setting)
        SelectText,        // the item with text (an editable combo shows text)
    };
    bool clearFirst = false;  // emptied even when the caller does not ask for it
    ComboItems items;
    Pick pick = KeepSelection;
    QString text;
    std::optional<QString> tag;  // the combo's new tag
};

// The list of a field (letter case of the name ignored for the built-in lists; the
// dictionary code passed to the database is the name as given). gridType changes the lists
// "periodunit" (6060) and "flowcurstep" (6085). Dictionary items of Pub_TypeDetail carry
// their ID (Data for "memcerttype") as item value and the tag is the definition's ID ("0"
// when none). Lists that cannot be read are logged and come back without their items.
CmbList CmbListFor(const QString &fieldName, int gridType = 0);

// The ID of the field's dictionary definition. When none exists the user is asked
// ("系统中不存在 字段 【code】的下拉内容！…") and OK creates an empty one (GridType 12, code
// and name the code) with an ID below every existing one and below 0. 0 when cancelled or
// when the definition could not be read or written (logged).
int CheckCmbListDef(const QString &fieldName);
