#pragma once
// Record binding: moves values between the fields of a generated form and one record, each
// field to the record field of the same name (letter case ignored), in either direction.
//
// Loading shows the record: text boxes get the value as text, date pickers the date (or
// 1901-01-01, which stands for an empty date), check boxes the truth of the value, combo
// boxes the entry whose item data is the stored id (number columns) or whose text is the
// value. It runs quietly: no field raises an event while a record is loaded.
//
// Saving writes the fields into the record by the record field's kind: numbers as the
// leading number of the text, dates as dates (1901-01-01 and texts that are no date as
// Null), flags as truth values, anything else as trimmed text. A combo box whose column
// holds ids writes the chosen entry's id, or the id of the entry whose word was typed (a word
// the list does not offer is refused); when the user chose none and left the text as it
// was loaded, the stored id stays (a value missing from the list is never wiped). The
// caller positions the record before and updates it after.
//
// A stored value the field's control cannot give back as it is (a date that is no date or lies
// outside the picker's days, a time a date picker leaves out, the form's empty date, a text in a
// number column, a number held to more digits than the form shows) is left as stored by a save
// while the control still shows what the load showed: a save with nothing changed writes
// nothing over it. Where the control cannot show the value at all, UnshownValuesMessage says so.
//
// Never bound: "pwdex", "oldpwd", "groupname", "objname".

#include <QMap>
#include <QString>

class BoundRecord;
class ControlItem;
class ControlItems;
class Recordset;

// True when every item was processed; false without items or record, without a current
// record, or when a value could not be moved (then *message holds the text to show the
// user and the error log has a line). Fields missing from the record are skipped.
bool SerialAdoRs(ControlItems *items, BoundRecord *record, bool bLoad, QString *message = nullptr);
bool SerialAdoRs(ControlItems *items, Recordset *rs, bool bLoad, QString *message = nullptr);

bool IsNoSerialField(const QString &fieldName);
// True only for "zjmethod": a text column filled from a list and matched by text.
bool IsTextListField(const ControlItem &item);
// One combo item: loading selects by the record's value; saving returns the value to write
// (and writes the companion columns of "yhtype" and "zjmethod"). Saving an id column whose
// typed word is not one of its list's is refused: false, with *message naming the field.
bool SerialComboItem(bool bLoad, BoundRecord &record, ControlItem &item, QString &value,
                     QString *message = nullptr);

// What the window says after a load about the values its fields cannot show: one line each,
// naming the field and the value as stored (invisible characters as codes, U+FEFF), and that a
// save keeps it unless the field is changed; empty when every value shows.
QString UnshownValuesMessage(const ControlItems &items);

// What the form's lists show for the ids the record's current row holds: for every combo box
// over a number column, its lower-cased field name and the text of the entry the id selects
// (a field whose id no entry has is left out: the stored id prints as it is).
QMap<QString, QString> ListNamesOf(ControlItems &items, Recordset &record);
