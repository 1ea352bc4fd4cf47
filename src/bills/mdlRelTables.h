#pragma once
// Figures of an owning record recomputed from its dependent rows after one of them (or the
// record itself) was saved or deleted: a member's balance, points and consumption; a seal's
// lending state; an equipment item's last maintenance date, use state and place; an
// equipment transfer's approval; an employee's department, post and day balance; a
// contract's sums, remainders, dates and states.
//
// One entry, one branch per table name (letter case ignored); a table without a branch
// changes nothing. Every branch re-reads the rows it needs and writes with bound values,
// on the connection given and inside the transaction open there: a branch that fails
// leaves nothing of it and returns false with *error.

#include <QMap>
#include <QString>

class ControlItems;
class DbAdo;
class FlexGrid;

// The fields of the record that was saved, by lower-cased field name (the seal and payment
// plan branches read them); absent when the caller has none.
using RelFields = QMap<QString, QString>;

struct RelSave
{
    const RelFields *Fields = nullptr;
    QString Table;          // the saved record's table
    int ObjID = 0;          // the record that owns the saved row
    int ID = 0;             // the saved row itself (0: none)
    // The owning record's table. The member figures are written only when it is the member
    // table: a document window that saved a bill for another kind of record does not
    // rewrite the member that happens to carry the same ID. Empty: Mem_Pay rows are owned by
    // their member, other tables by no member.
    QString OwnerTable;
};

bool UpdateRelTablesOnSave(const RelSave &save, DbAdo &db, QString *error = nullptr);

// The same for the generic input dialog's save hook: its field set, table, parent and
// record IDs (the detail grid is not read).
bool UpdateRelTablesOnSaveItems(DbAdo &db, ControlItems &items, const QString &table, int objId, int recordId,
                                FlexGrid *detail, QString *error);
