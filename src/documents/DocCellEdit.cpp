/*
 * Carries one edited list cell from typed text to the database. DocCellKindOf classifies the
 * column, and that kind then steers how DocCellValue parses the input, how DocCellText shows a
 * stored value and how WriteDocCell compares old values. The write is optimistic: the caller
 * passes the text that the list showed, and the new value is stored only if the row still matches
 * it. DocCellValue should run first, because WriteDocCell stores its value without checking it
 * against the column kind.
 */
#include "DocCellEdit.h"

#include "DbAdo.h"
#include "DbErrors.h"
#include "FlexGrid.h"
#include "NumberInput.h"
#include "Recordset.h"
#include "SqlName.h"
#include "VbRuntime.h"
#include "mdlFile.h"

#include <cmath>

namespace
{
const QString kOwner = QStringLiteral("dlgCustomer");
const QString kProc = QStringLiteral("grdPage_ValidateEdit");

// A choice counts as a number because the column stores the number behind the entry, not its text.
bool isNumber(DocCellKind k) { return k == DocCellKind::Number || k == DocCellKind::WholeNumber || k == DocCellKind::Choice; }

std::optional<QDateTime> dateOf(const QVariant &v)
{
    bool ok = false;
    const QDateTime dt = Vb::CDate(v, &ok);
    return ok && dt.isValid() ? std::optional<QDateTime>(dt) : std::nullopt;
}

// Whether the stored value is the one the list showed: dates and numbers by value (a list
// shows them in its own format), texts as they are; an empty cell stands for no value.
bool sameAsShown(const DocCellColumn &c, const QVariant &stored, const QString &shown)
{
    const bool storedEmpty = stored.isNull() || Vb::CStr(stored).isEmpty();
    // An empty cell also matches a stored 0 in a number column. The reverse does not hold: a shown
    // "0" against a stored null counts as changed.
    if (shown.trimmed().isEmpty() || storedEmpty)
        return shown.trimmed().isEmpty() && (storedEmpty || (isNumber(c.kind) && Vb::Val(Vb::CStr(stored)) == 0));
    if (c.kind == DocCellKind::Date) {
        const std::optional<QDateTime> a = dateOf(stored), b = dateOf(shown);
        // If either side is not a date, the plain texts are compared instead.
        return a && b ? *a == *b : Vb::CStr(stored) == shown;
    }
    // The tolerance absorbs binary rounding: a stored 0.30000000000000004 still matches a shown
    // "0.3", while 0.31 does not.
    if (isNumber(c.kind))
        return std::abs(Vb::Val(Vb::CStr(stored)) - FlexGrid::TextValue(shown)) < 1e-9;
    return Vb::CStr(stored) == shown;
}
}  // namespace

DocCellKind DocCellKindOf(const QString &key, int dataType, const QString &comboList)
{
    const QString k = key.toLower();
    // The order of the tests matters. Date names and types win over a drop-down list, and a list
    // that stores numbers wins over the plain numeric type, so a whole number column with such a
    // list becomes a Choice.
    if (k == QLatin1String("birthday") || k == QLatin1String("comday") || dataType == FlexGrid::dtDate)
        return DocCellKind::Date;
    if (k == QLatin1String("memcardtype") || k == QLatin1String("yhtype")
        || FlexGrid::ParseComboList(comboList).Translated())
        return DocCellKind::Choice;
    if (dataType == FlexGrid::dtLong)
        return DocCellKind::WholeNumber;
    if (dataType == FlexGrid::dtDouble)
        return DocCellKind::Number;
    return DocCellKind::Text;
}

QSet<QString> DocEditableColumns(DbAdo &sys, int gridType)
{
    QSet<QString> keys;
    RecordsetPtr rs = sys.OpenRecordsetParams(QStringLiteral("Select Key, EditType From GridDisp Where GridType=?"), {gridType});
    // A failed query gives an empty set, which leaves no column editable.
    for (; rs && !rs->Eof(); rs->MoveNext()) {
        const QString type = Vb::CStr(rs->Value(1)).trimmed().toLower();
        if (type == QLatin1String("tpedit") || type == QLatin1String("tpdate") || type == QLatin1String("tpdropdown"))
            keys.insert(Vb::CStr(rs->Value(0)).trimmed().toLower());
    }
    // The ID identifies the row in WriteDocCell, so it is not editable whatever the layout says.
    keys.remove(QStringLiteral("id"));
    return keys;
}

std::optional<QVariant> DocCellValue(const DocCellColumn &c, const QString &typed, QString *message)
{
    // Cleared first, so that an empty message after a missing result means there was nothing to
    // write.
    if (message)
        message->clear();
    switch (c.kind) {
    case DocCellKind::Date: {
        // Empty input is rejected with the same message as a malformed date, so a date cannot be
        // cleared this way.
        const std::optional<QDateTime> dt = typed.trimmed().isEmpty() ? std::nullopt : dateOf(typed);
        if (!dt) {
            if (message)
                *message = c.caption + QStringLiteral("：“") + typed.trimmed() + QStringLiteral("”不是有效的日期，请重新输入！");
            return std::nullopt;
        }
        return QVariant(Vb::DateText(*dt));
    }
    case DocCellKind::Choice: {
        // The number behind the chosen entry; a text that is no entry of the list chose nothing.
        const FlexGrid::ComboListInfo list = FlexGrid::ParseComboList(c.comboList);
        // Stored values are tried before display texts. With values 1, 2 and texts Silver, Gold, a
        // typed "Gold" is not among the values, is found at text position 1 and yields 2.
        qsizetype entry = list.values.indexOf(typed);
        if (entry < 0)
            entry = list.texts.indexOf(typed);
        if (entry < 0 || list.values.at(entry).trimmed().isEmpty())
            return std::nullopt;
        const std::optional<double> n = TakeWholeNumberInput(list.values.at(entry), c.caption, message);
        return n ? std::optional<QVariant>(QVariant(qint64(*n))) : std::nullopt;
    }
    case DocCellKind::WholeNumber: {
        const std::optional<double> n = TakeWholeNumberInput(typed, c.caption, message);
        return n ? std::optional<QVariant>(QVariant(qint64(*n))) : std::nullopt;
    }
    case DocCellKind::Number: {
        const std::optional<double> n = TakeNumberInput(typed, c.caption, message);
        return n ? std::optional<QVariant>(QVariant(*n)) : std::nullopt;
    }
    case DocCellKind::Text:
        break;
    }
    return QVariant(typed);
}

QString DocCellText(const DocCellColumn &c, const QVariant &stored)
{
    if (stored.isNull())
        return QString();
    // A stored value that cannot be read as a date falls through and is shown as its plain text.
    if (c.kind == DocCellKind::Date)
        if (const std::optional<QDateTime> dt = dateOf(stored))
            return Vb::DateText(*dt);
    return Vb::CStr(stored);
}

DocCellWrite WriteDocCell(DbAdo &db, const QString &table, int id, const DocCellColumn &c, const QString &shown,
                          const QVariant &value, QVariant *stored, QString *error)
{
    const std::optional<SqlName> t = SqlName::Make(table);
    const std::optional<SqlName> k = SqlName::Make(c.key);
    // Table and column names are joined into the SQL text, where a parameter cannot stand for
    // them, so both must pass SqlName. The ID column is refused here as well, independently of
    // DocEditableColumns.
    if (!t || !k || c.key.compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0) {
        WriteErrLog(kOwner, kProc, table + QLatin1Char('.') + c.key, QStringLiteral("表名或列名无效"));
        if (error)
            *error = QStringLiteral("列“%1”不能在列表中修改。").arg(c.caption);
        return DocCellWrite::Failed;
    }
    // Logs the statement with the database's own error text and gives the user a separate message.
    // It reads the state of db, so it has to be called right after the failing step.
    const auto failed = [&](const QString &sql) {
        WriteErrLog(kOwner, kProc, sql, db.LastError());
        if (error)
            *error = UserDbMessage(db);
        return DocCellWrite::Failed;
    };
    // The returns before Commit leave the new value uncommitted, including those for a changed or
    // missing row.
    DbTransaction tx(db);
    // The first write claims the row, so that a second workstation writing the same cell
    // waits here and then finds the value this one stored.
    const QString claim = QStringLiteral("Update ") + t->text() + QStringLiteral(" Set ") + k->text() + QLatin1Char('=')
                          + k->text() + QStringLiteral(" Where ID=?");
    if (!db.ExecuteSqlParams(claim, {id}))
        return failed(claim);
    // The claim sets the column to itself, so it alters no data; a count other than 1 shows that
    // the ID no longer has its row.
    if (db.RowsAffected() != 1)
        return DocCellWrite::Gone;
    const QString read = QStringLiteral("Select ") + k->text() + QStringLiteral(" From ") + t->text() + QStringLiteral(" Where ID=?");
    RecordsetPtr rs = db.OpenRecordsetParams(read, {id});
    if (!rs)
        return failed(read);
    if (rs->Eof())
        return DocCellWrite::Gone;
    const QVariant now = rs->Value(0);
    // Compared inside the transaction, after the claim, so the value cannot change between this
    // test and the update below. On a mismatch the caller gets the current value to show.
    if (!sameAsShown(c, now, shown)) {
        if (stored)
            *stored = now;
        return DocCellWrite::Changed;
    }
    const QString sql = QStringLiteral("Update ") + t->text() + QStringLiteral(" Set ") + k->text() + QStringLiteral("=? Where ID=?");
    if (!db.ExecuteSqlParams(sql, {value, id}))
        return failed(sql);
    if (db.RowsAffected() != 1)
        return DocCellWrite::Gone;
    if (!tx.Commit())
        return failed(QStringLiteral("Commit"));
    // Handed back only after a successful commit, so the list does not show a value that was not
    // kept.
    if (stored)
        *stored = value;
    return DocCellWrite::Written;
}
