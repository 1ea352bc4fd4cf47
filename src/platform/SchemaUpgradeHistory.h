#pragma once
// The rows earlier releases shipped, as the upgrade reads them from the installation's
// sources (<dbDir>/shipped-releases.txt, written by scripts/shipped-history from the history
// of resources/db; this version's rows are always the ones the sources build).
//
// The file names the releases, oldest first, then per database key and table:
//   "always" lines: releases ("0-3,5") and the hashes of rows those releases, and no other,
//                   shipped just as this version ships them (when the file was written);
//   "row" lines:    a key, the releases that shipped one version of its row ("0-3,5"; a
//                   release laying its configuration out twice, as built and as its first
//                   start imported the definitions file, may ship two), the version's hash
//                   and, unless this version shipped the same row when the file was written,
//                   its values ("column=value", as SchemaUpgrade::ShippedRow holds them);
//                   the hash "-" says those releases left the key out (in one layout).
// Hashes are the first eight hex digits of the normalised row hash.

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace SchemaUpgradeHistory
{
struct Version {
    QString hash;        // eight hex digits; "-" for a key the releases left out
    QList<int> releases; // indexes into History::releases
    QStringList fields;  // empty when the version is this version's row (or left out)
    bool Has(int release) const { return releases.contains(release); }
};

struct Table {
    QHash<QString, QList<int>> always;     // rows releases shipped as this version ships them
    QHash<QString, QList<Version>> rows;   // key -> its versions
};

struct History {
    QStringList releases;         // commit ids, oldest first
    QHash<QString, Table> tables; // lower-case table name -> its rows
    bool IsEmpty() const { return releases.isEmpty(); }
};

// The history of one database (key "zqcfg"); empty when the file is missing.
History Load(const QString &dbDir, const QString &dbKey);
// The short hash the file holds for a row's normalised hash ("n:…").
QString Short(const QString &normalHash);

// The rows commits before the releases' rows were kept shipped (<dbDir>/shipped-before.txt,
// "table<TAB>key<TAB>hash" lines, hashes only): table<0x1d>key -> hashes.
QHash<QString, QSet<QString>> ShippedBefore(const QString &dbDir);

// The release an installation was laid out by: the one whose versions of the rows that changed
// between releases it holds most of (the later one of equals); -1 when it holds none.
// current: table -> key -> the row's short hash.
int ReleaseOf(const History &h, const QHash<QString, QHash<QString, QString>> &current);

// True when the release (or, for -1, any release) shipped this version of the row.
bool Shipped(const History &h, const QString &table, const QString &key, const QString &shortHash, int release);
// True when the release shipped the key in every layout of it, so that its absence is the
// user's deletion (shortHash: this version's row, which every release may have shipped as it
// is); false for -1.
bool ShippedKey(const History &h, const QString &table, const QString &key, const QString &shortHash,
                int release);

// True when the release left the key out of one of its layouts.
bool LeftOut(const History &h, const QString &table, const QString &key, int release);

// The field merge of a row the user changed. base is the row as the installation's release
// shipped it, mine as the user left it, theirs as this version ships it (column -> value,
// empty values left out). take gets the columns whose value this version changed and the user
// did not; both the columns both changed to different values (the user's kept).
struct Merge {
    QStringList take;
    QStringList both;
};
Merge MergeFields(const QHash<QString, QString> &base, const QHash<QString, QString> &mine,
                  const QHash<QString, QString> &theirs);
// "column=value" texts as a map.
QHash<QString, QString> FieldMap(const QStringList &fields);

// The base of a row the user changed: the version the release shipped (for -1, any release's)
// that shares most values with mine; theirs stands for a version without values (this
// version's row when the file was written) when its short hash matches. False when none is
// known.
bool BaseOf(const History &h, const QString &table, const QString &key, int release,
            const QHash<QString, QString> &mine, const QStringList &theirs, const QString &theirsShort,
            QHash<QString, QString> *base);
// The releases of h whose sets record sourceHash as their sources (<dbDir>/shipped-tables.txt,
// its "record" lines for dbKey): a release the file names that h does not is counted as the
// release of h that shipped the same rows, the last of its run. Empty for sources no release
// recorded (this version's, a build between releases).
QList<int> RecordedBy(const History &h, const QString &dbDir, const QString &dbKey, const QString &sourceHash);

// True when a record of a row, written by one of the releases (RecordedBy), holds a value none
// of them shipped for the row while one of them shipped the row (theirsShort: this version's
// row, which releases may have shipped as it is): a release that took the owner's rows it kept
// for shipped recorded the owner's value. False where the releases are unknown, or the record
// is of the exact form, which the history cannot tell.
bool OwnersRecord(const History &h, const QString &table, const QString &key, const QString &recorded,
                  const QList<int> &recordedBy, const QString &theirsShort);

// The base of a row the user changed whose set keeps a record of it: what the record stands
// for. A record of a version the history holds stands for it (theirs for this version's); the
// owner's record (OwnersRecord), or one of the exact form, for the version the releases that
// wrote it shipped (the one sharing most values with mine). False when none is known: the row
// is then the user's as a whole.
bool BaseOfRecord(const History &h, const QString &table, const QString &key, const QString &recorded,
                  const QList<int> &recordedBy, const QHash<QString, QString> &mine, const QStringList &theirs,
                  const QString &theirsShort, QHash<QString, QString> *base);

// The releases a list of them names: "0-3,5" gives 0, 1, 2, 3 and 5. A part that is not a
// number, or a range backwards or of 4096 releases or more, names none.
QList<int> ReleasesOf(const QString &text);
} // namespace SchemaUpgradeHistory
