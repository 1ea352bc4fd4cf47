/*
 * Works out which wanted tables and columns a database lacks, and which of those gaps no known
 * release accounts for. Load reads the history of one key from a tab-separated text file. Missing
 * compares the wanted schema with the given one, and LackedBy compares it with one release of that
 * history. Unexplained sets the two results against each other, so both must list their parts in
 * the same sorted order. The upgrade's own record tables are left out of both.
 */
#include "ShippedTables.h"

#include "SchemaUpgrade.h"
#include "SchemaUpgradeHistory.h"

#include <QFile>

namespace ShippedTables
{
namespace
{
// The tables of the upgrade's own records (lower case).
const QSet<QString> &recordTables()
{
    static const QSet<QString> tables = [] {
        const QStringList names = SchemaUpgrade::RecordTableNames();
        return QSet<QString>(names.cbegin(), names.cend());
    }();
    return tables;
}

QStringList sortedTables(const QHash<QString, QStringList> &wanted)
{
    QStringList tables;
    for (auto it = wanted.constBegin(); it != wanted.constEnd(); ++it)
        if (!recordTables().contains(it.key()))
            tables << it.key();
    tables.sort();
    return tables;
}

QStringList sorted(QStringList names)
{
    names.sort();
    return names;
}
} // namespace

// A file that cannot be opened gives an empty History and no error; Unexplained then finds no
// release to compare with and returns the missing parts whole.
History Load(const QString &dbDir, const QString &key)
{
    History h;
    QFile f(dbDir + QStringLiteral("/shipped-tables.txt"));
    if (!f.open(QIODevice::ReadOnly))
        return h;
    const QString wanted = key.toLower();
    QString table; // the table the columns lines that follow are of ("" for another key's)
    while (!f.atEnd()) {
        // Splitting yields at least one element even for a blank line, so p.at(0) is valid.
        const QStringList p = QString::fromUtf8(f.readLine()).trimmed().split(QLatin1Char('\t'));
        const QString &kind = p.at(0);
        if (kind == QLatin1String("release") && p.size() == 3) {
            h.releases << p.at(2);
        } else if (kind == QLatin1String("record") && p.size() == 4 && p.at(1) == wanted) {
            h.records[p.at(2)] += SchemaUpgradeHistory::ReleasesOf(p.at(3));
        } else if (kind == QLatin1String("table") && p.size() == 4) {
            // Another key's table clears the name, so the columns lines below it are skipped.
            table = p.at(1) == wanted ? p.at(2) : QString();
            if (!table.isEmpty())
                h.tables[table] = SchemaUpgradeHistory::ReleasesOf(p.at(3));
        } else if (kind == QLatin1String("columns") && p.size() == 3 && !table.isEmpty()) {
            const QList<int> releases = SchemaUpgradeHistory::ReleasesOf(p.at(1));
            for (const QString &c : p.at(2).split(QLatin1Char(' '), Qt::SkipEmptyParts))
                h.columns[table][c] = releases;
        }
    }
    return h;
}

QList<Part> Missing(const QHash<QString, QStringList> &wanted, const QHash<QString, QSet<QString>> &given)
{
    QList<Part> out;
    for (const QString &t : sortedTables(wanted)) {
        const auto g = given.constFind(t);
        // A wholly absent table is one Part with an empty column; its columns are not listed as
        // well.
        if (g == given.constEnd()) {
            out.append({t, QString()});
            continue;
        }
        for (const QString &c : sorted(wanted.value(t)))
            if (!g->contains(c))
                out.append({t, c});
    }
    return out;
}

QList<Part> LackedBy(const History &h, int release, const QHash<QString, QStringList> &wanted)
{
    QList<Part> out;
    for (const QString &t : sortedTables(wanted)) {
        // A release the history does not know for a table lacks that table whole, whatever its
        // columns lines say.
        if (!h.tables.value(t).contains(release)) {
            out.append({t, QString()});
            continue;
        }
        const QHash<QString, QList<int>> columns = h.columns.value(t);
        for (const QString &c : sorted(wanted.value(t)))
            if (!columns.value(c).contains(release))
                out.append({t, c});
    }
    return out;
}

QList<Part> Unexplained(const History &h, const QStringList &records, const QList<Part> &missing,
                        const QHash<QString, QStringList> &wanted)
{
    // A set records its sources once; a file with several records names no one release.
    QStringList values = records;
    values.removeDuplicates();
    const QString record = values.isEmpty() ? QStringLiteral("-") : values.size() == 1 ? values.first() : QString();
    // Of the releases a record names (those whose sources were the same, and the first ones,
    // which recorded nothing), the one the file comes closest to tells what it lacks beyond.
    QList<Part> named;
    for (const int r : h.records.value(record)) {
        // The list comparison below depends on order, which holds because hash keys and column
        // names are sorted first.
        const QList<Part> lacked = LackedBy(h, r, wanted);
        if (lacked == missing)
            return {};
        QList<Part> beyond;
        for (const Part &p : missing)
            if (!lacked.contains(p))
                beyond << p;
        // With a, b and c missing, a release lacking a leaves b and c, and one lacking a and b
        // leaves only c, so c is returned. A release that lacks all the missing parts and more is
        // no exact match and is passed over here.
        if (!beyond.isEmpty() && (named.isEmpty() || beyond.size() < named.size()))
            named = beyond;
    }
    return named.isEmpty() ? missing : named;
}
} // namespace ShippedTables
