#pragma once
// What the sets of every earlier release had, as the installation's sources list it
// (<dbDir>/shipped-tables.txt, written by scripts/shipped-tables from the history of the
// sources): per database key, the releases (oldest first), the hash of the sources a set of
// each records in Sys_Upgrade ("-" for a release before sets kept a record), and the releases
// that had each table and each column.
//
// A restore replaces a set only with a file that holds every table and column this version's
// set has, or whose own record names a release whose sets lacked exactly what the file lacks:
// such a file is that release's backup, and what it lacks is made as that release's set is
// upgraded (the tables as a new set has them, the columns with their defaults; the next
// opening upgrades the set from the release its record names). Anything else, a file leaving
// out a table or a column with no record, an empty one or one of other sources, would replace
// the set's rows, or a column of them, with none.
//
// The lines of the file:
//   "release<TAB>index<TAB>commit"
//   "record<TAB>key<TAB>hash<TAB>releases"      releases as "0-2,5"
//   "table<TAB>key<TAB>table<TAB>releases"
//   "columns<TAB>releases<TAB>column column ..." the columns of the table above
// Names are in lower case.

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace ShippedTables
{
struct History {
    QStringList releases;                               // commits, oldest first
    QHash<QString, QList<int>> records;                 // hash ("-": none) -> releases
    QHash<QString, QList<int>> tables;                  // table -> releases
    QHash<QString, QHash<QString, QList<int>>> columns; // table -> column -> releases
};

// The history of the databases of key; empty when the file is missing.
History Load(const QString &dbDir, const QString &key);

// A part of a set: a table (column empty) or a column of one.
struct Part {
    QString table;
    QString column;
    bool operator==(const Part &) const = default;
};

// What this version's set (wanted: table -> its columns, lower case) has that a file lacks
// (given: table -> the columns the file gave for it), in the order of the names: a table
// wholly, else its columns. The tables of the upgrade's records are not counted: sets of the
// first releases had none, and the file's record is judged by itself.
QList<Part> Missing(const QHash<QString, QStringList> &wanted, const QHash<QString, QSet<QString>> &given);

// The parts of wanted a set of the release lacked.
QList<Part> LackedBy(const History &h, int release, const QHash<QString, QStringList> &wanted);

// What of missing (not empty) the release a file's record names does not explain (records: the
// values the file's Sys_Upgrade holds for the key; none: a release before sets kept a record):
// empty when the file lacks exactly what that release's sets lacked, so that it is a backup of
// that release; else the parts of missing that release's sets had (all of missing where the
// record names no release, or the file lacks less than its sets did). A refusal names the first.
QList<Part> Unexplained(const History &h, const QStringList &records, const QList<Part> &missing,
                        const QHash<QString, QStringList> &wanted);
} // namespace ShippedTables
