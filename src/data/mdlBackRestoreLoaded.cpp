// What a backup's rows make once loaded: a set of this version, of an earlier release, or of a
// later version, which a restore refuses before anything is replaced.
#include "BackRestorePrivate.h"

#include "ProgramVersion.h"
#include "ShippedTables.h"

namespace BackRestore
{
namespace
{
// Why rows loaded from file are a later version's set ("" when they are not): the file records
// a program later than this one (or one this program cannot judge), or it holds a table or a
// column that neither this version nor any earlier release had. Loaded, such a set would lose
// those rows without a word, while its record still named the later program; refused, the
// user is sent to that version.
QString laterProblem(const BackupFile::Loaded &loaded, const ShippedTables::History &history, const QString &file)
{
    QString recorded;
    for (const QString &v : loaded.records.value(QStringLiteral("program")))
        if (ProgramVersion::Compare(v.trimmed(), recorded) > 0)
            recorded = v.trimmed();
    const QString unchanged = QStringLiteral("不能恢复它，帐套没有任何改动。\n");
    switch (ProgramVersion::StandingOf(recorded)) {
    case ProgramVersion::Standing::NotLater: break;
    case ProgramVersion::Standing::Later:
        return QStringLiteral("备份文件【%1】是较新版本的程序（版本 %2）的帐套的备份，本工作站的程序是较早的版本（版本 %3），")
                   .arg(file, recorded, ProgramVersion::Current()) +
               unchanged + QStringLiteral("请用版本 %1 或更新版本的程序恢复它！").arg(recorded);
    case ProgramVersion::Standing::Unreadable:
        return QStringLiteral("备份文件【%1】记录的程序版本本程序读不懂（记录的版本为“%2”），可能是较新版本的程序做的备份，")
                   .arg(file, ProgramVersion::Quoted(recorded)) +
               unchanged + QStringLiteral("请用做这个备份的程序或更新版本的程序恢复它！");
    case ProgramVersion::Standing::Unjudged:
        return QStringLiteral("备份文件【%1】是版本 %2 的程序的帐套的备份，本工作站的程序不知道自己的版本（见“关于”），"
                              "不能判断该版本是否比自己新，")
                   .arg(file, recorded) +
               unchanged + QStringLiteral("请用版本 %1 或更新版本的程序恢复它！").arg(recorded);
    }
    for (const auto &[table, column] : loaded.foreign) {
        const QString t = table.toLower();
        if (column.isEmpty() ? history.tables.contains(t) : history.columns.value(t).contains(column.toLower()))
            continue; // an earlier release's, which this version no longer has
        const QString part = column.isEmpty() ? QStringLiteral("表【%1】").arg(table)
                                              : QStringLiteral("表【%1】的列【%2】").arg(table, column);
        return QStringLiteral("备份文件【%1】含有本版本的帐套没有的%2，是较新版本的程序做的备份，").arg(file, part) +
               unchanged + QStringLiteral("请用做这个备份的程序或更新版本的程序恢复它！");
    }
    return QString();
}

} // namespace

// Why rows loaded from file do not make a database of def ("" when they do): an account set
// must have brought its operators, rights, roles and its version row; and any database every
// table and column this version's has, unless the file's own record names a release whose sets
// lacked exactly what the file lacks (ShippedTables). Loaded, a file leaving out more (with no
// record, an empty one or one of other sources) would replace the set's rows of a table, or a
// column of them, with none.
QString loadedProblem(const BackupFile::Loaded &loaded, const QString &dbDir, const DbSchema::DatabaseDef &def,
                      const QString &file)
{
    bool ok = !loaded.tables.isEmpty();
    if (def.fileName.compare(QLatin1String(kAccountDef), Qt::CaseInsensitive) == 0) {
        for (const char *t : {"sys_users", "sys_permission", "sys_roles", "sys_dbinfo"})
            ok = ok && loaded.tables.contains(QString::fromLatin1(t));
        ok = ok && loaded.rows.value(QStringLiteral("sys_dbinfo")) > 0;
    }
    if (!ok)
        return QStringLiteral("备份文件【%1】不是本系统的帐套数据库，不能恢复！").arg(file);
    const QString key = def.Key().toLower();
    const ShippedTables::History history = ShippedTables::Load(dbDir, key);
    if (const QString later = laterProblem(loaded, history, file); !later.isEmpty())
        return later;
    QHash<QString, QStringList> wanted;
    for (auto t = loaded.knownColumns.constBegin(); t != loaded.knownColumns.constEnd(); ++t)
        wanted.insert(t.key(), t->keys());
    const QList<ShippedTables::Part> missing = ShippedTables::Missing(wanted, loaded.columns);
    if (missing.isEmpty())
        return QString();
    const QList<ShippedTables::Part> unexplained =
        ShippedTables::Unexplained(history, loaded.records.value(key), missing, wanted);
    if (unexplained.isEmpty())
        return QString();
    const ShippedTables::Part &first = unexplained.first();
    const QString table = loaded.known.value(first.table);
    return first.column.isEmpty()
               ? QStringLiteral("备份文件【%1】缺少表【%2】，不是完整的备份，不能恢复！").arg(file, table)
               : QStringLiteral("备份文件【%1】缺少表【%2】的列【%3】，不是完整的备份，不能恢复！")
                     .arg(file, table, loaded.knownColumns.value(first.table).value(first.column));
}

} // namespace BackRestore
