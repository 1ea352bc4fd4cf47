// Form fields the user moved or changed that an upgrade keeps, and the cells this version's
// fields take: two fields in one cell of a form hide each other.

#include "SchemaUpgrade.h"

#include "DbAdo.h"

#include <QSqlError>
#include <QSqlQuery>

namespace
{
// The form is part of the text, so equal positions on different forms stay apart: objid 12, row 3,
// column 2 give "12/3/2".
QString cellOf(const QVariant &objId, const QVariant &row, const QVariant &col)
{
    return objId.toString() + QLatin1Char('/') + row.toString() + QLatin1Char('/') + col.toString();
}

// Rows and columns count from 1; a field with a null, zero or negative one holds no cell, so it
// crowds nobody and is no target either.
bool placed(const QVariant &row, const QVariant &col)
{
    return !row.isNull() && !col.isNull() && row.toInt() > 0 && col.toInt() > 0;
}
} // namespace

QStringList SchemaUpgrade::MoveCrowdedFields(DbAdo &db, DbAdo &ref, const QList<QVariantList> &userFields)
{
    QStringList lines;
    if (userFields.isEmpty())
        return lines;
    // Who sits in each cell, by ObjID/Row/Col.
    QHash<QString, QStringList> cells;
    // The code is lowered here and in the lookup below, so a key spelled in another case still
    // finds its field.
    QHash<QString, QString> cellOfField;
    {
        QSqlQuery q(db.Database());
        q.setForwardOnly(true);
        // row is an SQL keyword, hence the quotes. A failed read returns its error as the only
        // line, before anything is moved.
        if (!q.exec(QStringLiteral("SELECT objid, code, \"row\", col FROM dbtblfield")))
            return {QStringLiteral("dbtblfield: ") + q.lastError().text().trimmed()};
        while (q.next()) {
            if (!placed(q.value(2), q.value(3)))
                continue;
            const QString cell = cellOf(q.value(0), q.value(2), q.value(3));
            const QString field = q.value(0).toString() + QLatin1Char('/') + q.value(1).toString().toLower();
            cells[cell] << q.value(1).toString();
            cellOfField.insert(field, cell);
        }
    }
    for (const QVariantList &key : userFields) {
        if (key.size() != 2)
            continue;
        const QString field = key[0].toString() + QLatin1Char('/') + key[1].toString().toLower();
        const QString cell = cellOfField.value(field);
        // An empty cell means the field is gone or unplaced; a list of one means nobody shares the
        // cell. Neither case gets a line.
        if (cell.isEmpty() || cells.value(cell).size() < 2)
            continue;
        QStringList others = cells.value(cell);
        others.removeIf([&](const QString &c) { return c.compare(key[1].toString(), Qt::CaseInsensitive) == 0; });
        const QString what = QStringLiteral("dbtblfield %1 %2: shares its cell with %3")
                                 .arg(key[0].toString(), key[1].toString(), others.join(QStringLiteral(", ")));
        QSqlQuery shipped(ref.Database());
        shipped.prepare(QStringLiteral("SELECT \"row\", col FROM dbtblfield WHERE objid = ? AND code = ?"));
        shipped.addBindValue(key[0]);
        shipped.addBindValue(key[1]);
        // The order matters: next() must succeed before the values are read. A failed query, a
        // field this version doesn't ship, one it ships unplaced, or one it ships in this same
        // cell all leave the field where it is.
        if (!shipped.exec() || !shipped.next() || !placed(shipped.value(0), shipped.value(1)) ||
            cellOf(key[0], shipped.value(0), shipped.value(1)) == cell) {
            lines << what + QStringLiteral("; kept where the user put it (this version has no other cell for it)");
            continue;
        }
        QSqlQuery move(db.Database());
        move.prepare(QStringLiteral("UPDATE dbtblfield SET \"row\" = ?, col = ? WHERE objid = ? AND code = ?"));
        for (const QVariant &v : {shipped.value(0), shipped.value(1), key[0], key[1]})
            move.addBindValue(v);
        if (!move.exec()) {
            lines << what + QStringLiteral("; could not be moved: ") + move.lastError().text().trimmed();
            continue;
        }
        // The lists follow each move: of two listed fields sharing a cell, the first to move
        // leaves the second alone there, and the size check then passes over it.
        cells[cell].removeAll(key[1].toString());
        lines << what + QStringLiteral("; takes this version's cell (row %1, column %2), the user's other changes kept")
                            .arg(shipped.value(0).toString(), shipped.value(1).toString());
    }
    return lines;
}
