#include "mdlClearData.h"

#include "DbAdo.h"
#include "DbErrors.h"
#include "SqlDialect.h"
#include "mdlBackRestore.h"

QList<ClearGroup> ParseClearGroups(const QString &tableList)
{
    QList<ClearGroup> groups;
    const QStringList pieces = tableList.split(QLatin1Char(';'));
    for (qsizetype i = 0; i + 1 < pieces.size(); ++i) {
        const QString &p = pieces.at(i);
        const qsizetype colon = p.indexOf(QLatin1Char(':'));
        if (colon < 0)
            groups.append({QString(), p});
        else
            groups.append({p.left(colon), p.mid(colon + 1)});
    }
    return groups;
}

QStringList ClearGroupTables(const QString &tablePart)
{
    QStringList names;
    for (const QString &n : tablePart.split(QLatin1Char('|')))
        if (!n.trimmed().isEmpty())
            names.append(n.trimmed());
    return names;
}

QString CheckClearTables(DbAdo &db, const QStringList &tables)
{
    for (const QString &t : tables) {
        if (SqlCheckedName(t).isEmpty() || !db.TableExists(t))
            return QStringLiteral("表【%1】不存在，未清除任何数据。").arg(t);
    }
    return QString();
}

namespace
{
// Guest bills and reservations are what an occupied or reserved place points at: emptying
// them under a place in use would leave the board showing bills that exist nowhere.
bool ClearsPlaceBills(const QStringList &tables)
{
    for (const char *t : {"Hotel_BKKD", "Hotel_XFMX", "Hotel_Order"})
        if (tables.contains(QLatin1String(t), Qt::CaseInsensitive))
            return true;
    return false;
}

// The number of places (of every place table the account set holds) with a bill open or a
// reservation; -1 when it cannot be read.
int PlacesInUse(DbAdo &db)
{
    int n = 0;
    for (const char *t : {"Hotel", "YL_SP", "YL_Hotel", "ZQ_Table"}) {
        const QString table = QLatin1String(t);
        if (!db.TableExists(table))
            continue;
        const RecordsetPtr rs =
            db.OpenRecordset(QStringLiteral("Select Count(*) As N From ") + table + QStringLiteral(" Where State In (1, 2)"));
        if (!rs || rs->Eof())
            return -1;
        n += rs->Value(0).toInt();
    }
    return n;
}
} // namespace

QString ClearTables(DbAdo &db, const QStringList &tables)
{
    if (QString why = CheckClearTables(db, tables); !why.isEmpty())
        return why;
    DbTransaction trans(db);
    if (!trans.IsActive())
        return UserDbMessage(db);
    if (ClearsPlaceBills(tables)) {
        const int inUse = PlacesInUse(db);
        if (inUse != 0) {
            const QString why = inUse < 0 ? UserDbMessage(db)
                                          : QStringLiteral("还有%1个台位正在消费或已预订，请先结账或取消预订。").arg(inUse);
            trans.Rollback();
            return QStringLiteral("未清除任何数据：") + why;
        }
    }
    for (const QString &t : tables) {
        if (!db.ClearTable(t)) {
            const QString why = UserDbMessage(db);
            trans.Rollback();
            return QStringLiteral("清除表【%1】失败，未清除任何数据：").arg(t) + why;
        }
    }
    if (!trans.Commit())
        return QStringLiteral("清除数据失败，未清除任何数据：") + UserDbMessage(db);
    return QString();
}

QString BackupBeforeClear(DbAdo &db, QString *file, const QString &folder)
{
    const QString path = BackupFileName(db, folder);
    const QString why = DBBackupDatabase(path, db.DatabaseName(), db, true);
    if (why.isEmpty() && file)
        *file = path;
    return why;
}
