#pragma once
// An installation laid out by an earlier release, made from the history of the releases'
// rows that the installation's sources keep (SchemaUpgradeHistory), and the rows in which two
// databases differ.

#include "DbAccessTestUtil.h"
#include "SchemaUpgrade.h"
#include "SchemaUpgradeHistory.h"
#include "ShippedTables.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

namespace ReleaseLayout
{

// The rows of a database by table and key, as "column=value" texts.
inline QHash<QString, QHash<QString, QStringList>> rowsOf(DbAdo &db)
{
    QHash<QString, QHash<QString, QStringList>> out;
    for (const SchemaUpgrade::ShippedRow &r : SchemaUpgrade::RowsOf(db))
        out[r.table].insert(r.key, r.fields);
    return out;
}

inline bool run(DbAdo &db, const QString &sql, const QVariantList &values, QString *error)
{
    QSqlQuery q(db.Database());
    bool ok = q.prepare(sql);
    for (const QVariant &v : values)
        q.addBindValue(v);
    ok = ok && q.exec();
    if (!ok)
        *error = sql + QStringLiteral(": ") + q.lastError().text();
    return ok;
}

// Lays the database's rows out as the release shipped them: its version of each row (one that
// differs from this version's where it shipped two), rows it did not ship deleted, rows it
// shipped and this version does not added. A version the history keeps no values of is this
// version's row, which stays. Returns the rows changed, -1 on a failure.
inline int layOutAs(DbAdo &db, const SchemaUpgradeHistory::History &h, int release, QString *error)
{
    using namespace SchemaUpgradeHistory;
    int changed = 0;
    const QHash<QString, QHash<QString, QStringList>> now = rowsOf(db);
    for (auto t = h.tables.constBegin(); t != h.tables.constEnd(); ++t) {
        const QString table = t.key();
        const QStringList keys = SchemaUpgrade::KeyColumns(db, table);
        if (keys.isEmpty() || !now.contains(table))
            continue;
        QSet<QString> columns;
        for (const QString &c : db.TableColumns(table))
            columns.insert(c.toLower());
        QSet<QString> all(now.value(table).keyBegin(), now.value(table).keyEnd());
        for (auto r = t->rows.constBegin(); r != t->rows.constEnd(); ++r)
            all.insert(r.key());
        for (const QString &key : std::as_const(all)) {
            const QStringList current = now.value(table).value(key);
            const Version *pick = nullptr;
            const QList<Version> versions = t->rows.value(key);
            for (const Version &v : versions)
                if (v.Has(release) && (!pick || pick->fields.isEmpty()) && (!v.fields.isEmpty() || !pick))
                    pick = &v;
            const bool gone = pick ? pick->hash == QLatin1String("-")
                                   : !t->always.value(Short(SchemaUpgrade::HashOfFields(current))).contains(release);
            if (!gone && pick && pick->fields.isEmpty())
                continue; // this version's row
            if (!gone && !pick)
                continue; // shipped by the release as this version ships it
            QVariantList values;
            if (!current.isEmpty()) {
                QStringList where;
                const QHash<QString, QString> fields = FieldMap(current);
                for (const QString &k : keys) {
                    if (!fields.contains(k)) { // an empty value
                        where << QStringLiteral("(\"%1\" IS NULL OR CAST(\"%1\" AS TEXT) IN ('', '0'))").arg(k);
                        continue;
                    }
                    where << QStringLiteral("\"%1\" = ?").arg(k);
                    values << fields.value(k);
                }
                if (!run(db, QStringLiteral("DELETE FROM \"%1\" WHERE ").arg(table) + where.join(QStringLiteral(" AND ")),
                         values, error))
                    return -1;
                ++changed;
            }
            if (gone)
                continue;
            QStringList names, marks;
            values.clear();
            // Every column the release did not fill stays empty (no default of a later column).
            const QHash<QString, QString> fields = FieldMap(pick->fields);
            for (const QString &c : std::as_const(columns))
                if (c != QLatin1String("id") || fields.contains(c)) {
                    names << QStringLiteral("\"%1\"").arg(c);
                    marks << QStringLiteral("?");
                    values << (fields.contains(c) ? QVariant(fields.value(c)) : QVariant());
                }
            if (columns.contains(QStringLiteral("id")) && !fields.contains(QStringLiteral("id"))) {
                // The database's own number, as the definitions import gives one.
                names << QStringLiteral("\"id\"");
                marks << QStringLiteral("(SELECT Coalesce(Max(\"id\"), 0) + 1 FROM \"%1\")").arg(table);
            }
            if (!run(db, QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)")
                             .arg(table, names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                     values, error))
                return -1;
            ++changed;
        }
    }
    return changed;
}

// The index of the release among the history's; -1 when it is none of them.
inline int releaseIndex(const SchemaUpgradeHistory::History &h, const char *commit)
{
    for (int i = 0; i < h.releases.size(); ++i)
        if (h.releases[i].startsWith(QLatin1String(commit)))
            return i;
    return -1;
}

// The sources a database of the release records as its own (empty when it records none).
inline QString recordedSources(const QString &sources, const QString &key, const char *commit)
{
    const ShippedTables::History h = ShippedTables::Load(sources, key);
    for (auto it = h.records.constBegin(); it != h.records.constEnd(); ++it)
        for (int r : it.value())
            if (r < h.releases.size() && h.releases[r].startsWith(QLatin1String(commit)) && it.key() != QLatin1String("-"))
                return it.key();
    return QString();
}

// The rows of a test of what an archive build recorded: per engine wanted, the database as this
// version recorded it ("this version"), and as the archive build of 3c55754 did.
inline void addArchiveBuildRows()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("archiveBuild");
    for (int k = 0; k < 2; ++k)
        if (TestDb::KindWanted(k))
            for (const char *build : {"", "3c55754"})
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(k ? "postgres" : "sqlite", *build ? build : "this version")))
                    << k << QString::fromLatin1(build);
}

// The database upgraded by the release built from a source archive, as such a build does: its
// rows laid out, the owner's kept, and every row recorded as shipped, an owner's row with his
// value; the database records the release's sources. Rows the owner set before are set again
// by the caller, and recorded so too.
inline void upgradedByArchiveBuild(DbAdo &db, const QString &sources, const QString &key, const char *commit)
{
    const SchemaUpgradeHistory::History h = SchemaUpgradeHistory::Load(sources, key);
    const int release = releaseIndex(h, commit);
    QVERIFY2(release >= 0, commit);
    QString error;
    QVERIFY(db.BeginTrans());
    QVERIFY2(layOutAs(db, h, release, &error) >= 0, qPrintable(error));
    QVERIFY(db.CommitTrans());
    const QString recorded = recordedSources(sources, key, commit);
    QVERIFY2(!recorded.isEmpty(), commit);
    QVERIFY2(SchemaUpgrade::RecordRowsShipped(db, QStringList(h.tables.keyBegin(), h.tables.keyEnd()), &error),
             qPrintable(error));
    QVERIFY(db.ExecuteSql("Delete From Sys_Upgrade"));
    QVERIFY(db.ExecuteSqlParams("Insert Into Sys_Upgrade (DbKey, SourceHash) Values (?, ?)", {key, recorded}));
}

// The keys of the rows of the tables the history knows that differ between two databases.
inline QStringList differing(DbAdo &db, DbAdo &ref, const SchemaUpgradeHistory::History &h)
{
    const QHash<QString, QHash<QString, QStringList>> a = rowsOf(db), b = rowsOf(ref);
    QStringList out;
    for (auto t = h.tables.constBegin(); t != h.tables.constEnd(); ++t) {
        if (SchemaUpgrade::KeyColumns(ref, t.key()).isEmpty())
            continue;
        QSet<QString> keys(a.value(t.key()).keyBegin(), a.value(t.key()).keyEnd());
        keys.unite(QSet<QString>(b.value(t.key()).keyBegin(), b.value(t.key()).keyEnd()));
        for (const QString &k : std::as_const(keys))
            if (a.value(t.key()).value(k) != b.value(t.key()).value(k))
                out << t.key() + QLatin1Char(' ') + k;
    }
    out.sort();
    return out;
}

inline DbAdoPtr openReference(const QString &sources)
{
    auto ref = std::make_shared<DbAdo>();
    ref->SetDataSource(SchemaUpgrade::ReferencePath(sources, DbSchema::FindDatabase(sources, "zqcfg.sys")));
    return ref->OpenConnection() ? ref : nullptr;
}
// An installation laid out by the release back releases before this version, on the engine
// kind, with the user's tab caption and member form caption, upgraded: every other row and
// field is as this version ships it (QVERIFY and the like report a failure).
inline void UpgradeRelease(int kind, int back)
{
    using DbAccessTest::ColumnTexts;
    TESTDB_OPEN(env, kind);
    CONFIGDB_OPEN(cfg, env);
    DbAdo &db = cfg.Db();
    const QString sources = env.DataFolder() + QStringLiteral("/db");
    const DbSchema::DatabaseDef def = DbSchema::FindDatabase(sources, "zqcfg.sys");
    const SchemaUpgradeHistory::History h = SchemaUpgradeHistory::Load(sources, def.Key());
    QVERIFY2(h.releases.size() >= 3, qPrintable(h.releases.join(' ')));
    const int release = int(h.releases.size()) - back;
    QString error;
    QVERIFY(db.BeginTrans());
    QVERIFY2(layOutAs(db, h, release, &error) >= 0, qPrintable(error));
    QVERIFY(db.CommitTrans());
    QVERIFY(db.ExecuteSql("Drop Table Sys_Shipped") && db.ExecuteSql("Drop Table Sys_Upgrade"));
    const QStringList typeBefore = ColumnTexts(db, "Select OrderType From TabPropInfo Where ID = 30101");
    QVERIFY(db.ExecuteSql("Update TabPropInfo Set TabCaption = '我的消费' Where ID = 30101"));
    QVERIFY(db.ExecuteSql("Update DBTblList Set Caption = '我的会员' Where ID = 3001"));
    // A field this version changed too (where the release shipped the room use by EndDate).
    const QStringList dateBefore = ColumnTexts(db, "Select DateCode From AnlyList Where ID = 2161");
    QVERIFY(db.ExecuteSql("Update AnlyList Set DateCode = 'BillDate' Where ID = 2161"));

    const SchemaUpgrade::Report r = SchemaUpgrade::Upgrade(db, sources, def, SchemaUpgrade::Rows::MergeShipped);
    QVERIFY2(r.ok, qPrintable(r.error));
    DbAdoPtr ref = openReference(sources);
    QVERIFY(ref);
    const QStringList differ = differing(db, *ref, h);
    // A release that did not ship the room use analysis gets it as this version ships it.
    const QStringList expected = dateBefore.isEmpty() ? QStringList({"dbtbllist 3001", "tabpropinfo 30101"})
                                                      : QStringList({"anlylist 2161", "dbtbllist 3001", "tabpropinfo 30101"});
    QVERIFY2(differ == expected,
             qPrintable(differ.join(QLatin1Char('\n')) + QLatin1Char('\n') + r.kept.join(QLatin1Char('\n'))));
    QCOMPARE(ColumnTexts(db, "Select TabCaption || ':' || OrderType From TabPropInfo Where ID = 30101"),
             QStringList("我的消费:46"));
    QCOMPARE(ColumnTexts(db, "Select Caption || ':' || RptFileName From DBTblList Where ID = 3001"),
             QStringList("我的会员:会员"));
    const char *templates = "Select ID || ':' || Coalesce(RptFileName, '') From DBTblList Order By ID";
    QCOMPARE(ColumnTexts(db, templates), ColumnTexts(*ref, templates));
    QCOMPARE(ColumnTexts(db, "Select DateCode From AnlyList Where ID = 2161"),
             QStringList(dateBefore.isEmpty() ? "X.EndDate" : "BillDate"));
    QCOMPARE(ColumnTexts(db, "Select SqlQuery From AnlyList Where ID = 2161"),
             ColumnTexts(*ref, "Select SqlQuery From AnlyList Where ID = 2161"));
    if (dateBefore == QStringList("EndDate"))
        QVERIFY2(r.kept.contains(QStringLiteral("anlylist 2161: datecode changed by the user and by this version, the user's kept")),
                 qPrintable(r.kept.join('\n')));
    // Where the release shipped the tab with the gift bills, the log says which field followed.
    if (typeBefore == QStringList("47"))
        QVERIFY2(r.kept.filter(QStringLiteral("30101")).join('\n').contains(QStringLiteral("ordertype taken")),
                 qPrintable(r.kept.join('\n')));
}
} // namespace ReleaseLayout
