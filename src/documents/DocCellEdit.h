#pragma once
// Editing a cell of a record list in place: which columns the list lets the user retype
// (the grid layout's edit type), what a typed text becomes (a date, a checked number, the
// number behind a drop-down entry, a text) and the write of that one value into the record's
// row by its ID, while the stored value is still the one the list showed.

#include <QSet>
#include <QString>
#include <QVariant>

#include <optional>

class DbAdo;

enum class DocCellKind { Text, Number, WholeNumber, Date, Choice };

struct DocCellColumn
{
    QString key;        // the column of the table
    QString caption;    // named in messages
    DocCellKind kind = DocCellKind::Text;
    QString comboList;  // the column's drop-down list ("" none)
};

// The kind of a list column: "birthday" and "comday" and date columns hold dates;
// "memcardtype", "yhtype" and columns whose list stores numbers hold the chosen entry's
// number; whole and decimal number columns hold numbers; the rest text.
DocCellKind DocCellKindOf(const QString &key, int dataType, const QString &comboList);

// The lower-case keys of the columns of gridType that may be retyped in the list (edit type
// tpEdit, tpDate or tpDropDown in the layout); read from the layouts on sys.
QSet<QString> DocEditableColumns(DbAdo &sys, int gridType);

// The value to store for the typed text, or nothing: *message then says why, or is empty
// when there is nothing to write (no drop-down entry chosen).
std::optional<QVariant> DocCellValue(const DocCellColumn &c, const QString &typed, QString *message);

// The text a list shows for a stored value of the column.
QString DocCellText(const DocCellColumn &c, const QVariant &stored);

enum class DocCellWrite { Written, Changed, Gone, Failed };

// Writes value into the column of table's row id, inside one transaction, only while the
// stored value is still the one the list showed (shown). Changed: another workstation
// changed it meanwhile (*stored holds the value now stored); Gone: the row is no longer
// there; Failed: the database refused (*error holds a message for the user, the raw text is
// logged).
DocCellWrite WriteDocCell(DbAdo &db, const QString &table, int id, const DocCellColumn &c, const QString &shown,
                          const QVariant &value, QVariant *stored, QString *error);
