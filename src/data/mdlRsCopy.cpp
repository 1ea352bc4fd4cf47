/*
 * Copies rows between two open recordsets and builds a view that joins a table to its group table.
 * The three public copy functions share copyRows, and their mode decides whether a value passes
 * unchanged, is converted by ValueByFieldKind, or is converted while the row also receives a new
 * ID. The source is read forward from its current position and is left at its end. CreateGroupView
 * works apart from the copies, directly on the database.
 */
#include "mdlRsCopy.h"

#include <algorithm>

#include "FieldConv.h"
#include "MainWindowService.h"
#include "SqlDialect.h"
#include "VbRuntime.h"

#include <QVector>

namespace
{
enum class Mode { AsIs, ByType, NewID };

// NewID mode needs a valid nextId, since it is dereferenced when the target has an ID field; the
// other modes pass null. The result counts rows that AddNew or Update refused.
int copyRows(Recordset &src, Recordset &dst, Mode mode, const QString &skipField, int *nextId)
{
    const int n = src.RecordCount();
    // A negative count ends the copy before the progress display is switched on, so there is
    // nothing to switch off. A count of 0 is let through, and the loop then ends at once on Eof.
    if (n < 0)
        return 0;
    Progress::On(QStringLiteral("开始复制数据"));

    // Field matches are the same for every row.
    const int cols = src.FieldCount();
    // An entry of -1 means that the source column is not written, because it is the skipped field
    // or the target has no such field.
    QVector<int> target(cols, -1);
    for (int c = 0; c < cols; ++c) {
        const QString name = src.FieldName(c);
        if (mode == Mode::AsIs && !skipField.isEmpty() && name.compare(skipField, Qt::CaseInsensitive) == 0)
            continue;
        target[c] = dst.FieldIndex(name);
    }
    const int idField = mode == Mode::NewID ? dst.FieldIndex(QStringLiteral("ID")) : -1;

    int refused = 0;
    int i = 1;
    while (!src.Eof()) {
        dst.AddNew();
        if (dst.IsEditing()) {
            for (int c = 0; c < cols; ++c) {
                if (target[c] < 0)
                    continue;
                const QVariant v = src.Value(c);
                dst.SetValue(target[c], mode == Mode::AsIs ? v : ValueByFieldKind(src.FieldType(c), v));
            }
            // Set after the field loop so that the new number replaces an ID copied from the
            // source.
            if (idField >= 0)
                dst.SetValue(idField, *nextId);
            // A refused row is abandoned before the next AddNew, and the copy goes on.
            if (!dst.Update()) {
                dst.CancelUpdate();
                ++refused;
            }
        } else {
            ++refused;
        }
        // The number advances for refused rows too. Starting at 10 with the second of three rows
        // refused, the stored IDs are 10 and 12, and the caller gets 13 back.
        if (nextId)
            ++*nextId;
        src.MoveNext();
        // The first row of four shows 25, the last one 100.
        Progress::Value(int(Vb::CLng(double(i) * 100.0 / double(n))));
        Progress::DoEvents();
        ++i;
    }
    Progress::Off(QString());
    return refused;
}
}  // namespace

QVariant ValueByFieldKind(int adoType, const QVariant &v)
{
    const QString text = Vb::CStr(v);
    switch (GetFieldKind(adoType)) {
    case 1:
        // Empty text stays null instead of turning into the number 0.
        return text.isEmpty() ? QVariant() : QVariant(Vb::Val(text));
    case 2: {
        bool ok = false;
        const QDateTime dt = FileDateTime(text, &ok);
        return ok ? QVariant(dt) : QVariant();
    }
    case 3:
        return QVariant(StrToBool(text));
    default:
        return QVariant(text);
    }
}


int CopyRsRows(Recordset &rsSource, Recordset &rsTarget, const QString &skipField)
{
    return copyRows(rsSource, rsTarget, Mode::AsIs, skipField, nullptr);
}

int CopyRsRowsByType(Recordset &rsSource, Recordset &rsTarget)
{
    return copyRows(rsSource, rsTarget, Mode::ByType, QString(), nullptr);
}

int CopyRsRowsNewID(Recordset &rsSource, Recordset &rsTarget, int &lNextID)
{
    return copyRows(rsSource, rsTarget, Mode::NewID, QString(), &lNextID);
}

bool CreateGroupView(DbAdo &db, const QString &groupTable, const QString &table, const QString &viewName,
                     const QString &linkField)
{
    if (viewName.isEmpty())
        return true;
    const QString view = SqlCheckedName(viewName);
    const QString grp = SqlCheckedName(groupTable);
    const QString tbl = SqlCheckedName(table);
    const QString link = SqlCheckedName(linkField);
    if (view.isEmpty() || grp.isEmpty() || tbl.isEmpty() || link.isEmpty()) {
        db.SetLastError(QStringLiteral("视图、表或字段名无效"));
        return false;
    }
    // An existing view is accepted by its name alone; its columns are not compared.
    if (db.ViewExists(view))
        return true;
    // A local file would accept a view over a table that is not there and fail only when
    // it is read: both sources must exist first.
    for (const QString &source : {grp, tbl}) {
        if (!db.TableExists(source) && !db.ViewExists(source)) {
            db.SetLastError(QStringLiteral("表不存在：") + source);
            return false;
        }
    }
    // A record table that keeps its group's name itself would give the view two columns of
    // one name, which the server refuses: its own copy gives way to the group's.
    QString columns = QStringLiteral("M.*");
    const QStringList own = db.TableColumns(tbl);
    const auto isGroupColumn = [](const QString &c) {
        return c.compare(QLatin1String("GroupCode"), Qt::CaseInsensitive) == 0
               || c.compare(QLatin1String("GroupName"), Qt::CaseInsensitive) == 0;
    };
    // The columns are listed one by one only on a name clash: ID, GroupName, Name becomes "M.ID,
    // M.Name". Otherwise "M.*" stands.
    if (std::any_of(own.begin(), own.end(), isGroupColumn)) {
        QStringList kept;
        for (const QString &c : own)
            if (!isGroupColumn(c))
                kept << QStringLiteral("M.") + c;
        columns = kept.join(QStringLiteral(", "));
    }
    // The right join keeps the rows of the record table whose link matches no group.
    return db.ExecuteSql(QStringLiteral(" Create View ") + view + QStringLiteral(" As ")
                             + QStringLiteral("SELECT G.Code As GroupCode, G.Name As GroupName, ") + columns
                             + QStringLiteral("  FROM ") + grp
                             + QStringLiteral(" AS G RIGHT JOIN ") + tbl + QStringLiteral(" AS M ON G.ID = M.") + link,
                         600);
}
