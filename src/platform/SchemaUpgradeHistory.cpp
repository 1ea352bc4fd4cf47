/*
 * Reads the lists of rows earlier releases shipped and answers from them whether a row is as
 * shipped, whether a missing one was shipped, and which values a field merge starts from. Load
 * builds the History the other lookups take; a release is an index into its releases list, with -1
 * for unknown. ReleaseOf finds that index from the rows present, while RecordedBy finds the
 * releases behind a recorded source hash, which OwnersRecord and BaseOfRecord work from. BaseOf
 * and BaseOfRecord supply the base that MergeFields compares with both sides. Nothing is kept
 * between calls, and a file that can't be opened gives an empty result.
 */
#include "SchemaUpgradeHistory.h"

#include <QFile>

#include <algorithm>

namespace SchemaUpgradeHistory
{
namespace
{
const char kFile[] = "shipped-releases.txt";

// Runs after the line is split at its tabs, so a tab inside a value has to be written as backslash
// and t. A backslash before any character but t and n yields that character, so a doubled one
// gives one; a lone one at the end stays.
QString unescaped(const QString &text)
{
    if (!text.contains(QLatin1Char('\\')))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != QLatin1Char('\\') || i + 1 == text.size()) {
            out += c;
            continue;
        }
        const QChar n = text[++i];
        out += n == QLatin1Char('t') ? QChar(QLatin1Char('\t')) : n == QLatin1Char('n') ? QChar(QLatin1Char('\n')) : n;
    }
    return out;
}

// Releases 2 and 3 hold for release 2 or 7 but not for 1; a negative release accepts any list that
// isn't empty. An empty list gives false, so a hash missing from a map counts as not shipped.
bool atOrBefore(const QList<int> &releases, int release)
{
    for (int r : releases)
        if (release < 0 || r <= release)
            return true;
    return false;
}
} // namespace

// The prefix is skipped before cutting: "n:0123456789" gives "01234567".
QString Short(const QString &normalHash)
{
    return normalHash.startsWith(QLatin1String("n:")) ? normalHash.mid(2, 8) : normalHash.left(8);
}

History Load(const QString &dbDir, const QString &dbKey)
{
    History h;
    QFile f(dbDir + QLatin1Char('/') + QString::fromLatin1(kFile));
    if (!f.open(QIODevice::ReadOnly))
        return h;
    // Doubles as the reader's state: null while outside the wanted database's tables. It points
    // into h.tables, whose entries an insertion may move, so the one line that inserts there also
    // sets it anew.
    Table *table = nullptr;
    while (!f.atEnd()) {
        QByteArray raw = f.readLine();
        // The rows of other databases' tables are passed over unread.
        if (!table && !raw.startsWith("table\t") && !raw.startsWith("release\t"))
            continue;
        // Only the line end goes; trimming would also eat spaces or a tab that belong to the last
        // value.
        if (raw.endsWith('\n'))
            raw.chop(1);
        const QStringList p = QString::fromUtf8(raw).split(QLatin1Char('\t'));
        const QString &kind = p[0];
        if (kind == QLatin1String("release") && p.size() >= 3) {
            h.releases << p[2];
        } else if (kind == QLatin1String("table") && p.size() == 3) {
            table = p[1] == dbKey ? &h.tables[p[2]] : nullptr;
        } else if (!table) {
            continue;
        } else if (kind == QLatin1String("always") && p.size() == 3) {
            // The list is parsed once and shared by every hash on the line: "0-1" before two
            // hashes files both under releases 0 and 1.
            const QList<int> releases = ReleasesOf(p[1]);
            for (const QString &hash : p[2].split(QLatin1Char(' '), Qt::SkipEmptyParts))
                table->always.insert(hash, releases);
        } else if (kind == QLatin1String("row") && p.size() >= 4) {
            // A line of exactly four parts leaves fields empty, which later code reads as "no
            // values kept". Several lines for one key append their versions in file order.
            Version v{p[3], ReleasesOf(p[2]), {}};
            for (qsizetype i = 4; i < p.size(); ++i)
                v.fields << unescaped(p[i]);
            table->rows[unescaped(p[1])] << v;
        }
    }
    return h;
}

// The result is keyed by table and key joined with the 0x1d separator, the key unescaped first;
// several lines for one key collect their hashes in one set.
QHash<QString, QSet<QString>> ShippedBefore(const QString &dbDir)
{
    QHash<QString, QSet<QString>> r;
    QFile f(dbDir + QStringLiteral("/shipped-before.txt"));
    if (!f.open(QIODevice::ReadOnly))
        return r;
    while (!f.atEnd()) {
        const QStringList p = QString::fromUtf8(f.readLine()).chopped(1).split(QLatin1Char('\t'));
        if (p.size() == 3)
            r[p[0] + QChar(0x1d) + unescaped(p[1])].insert(p[2]);
    }
    return r;
}

// Only versions from "row" lines score; "always" rows are not looked at. Each row held exactly as
// some version of its key gives a point to every release that shipped that version.
int ReleaseOf(const History &h, const QHash<QString, QHash<QString, QString>> &current)
{
    QList<int> score(h.releases.size(), 0);
    for (auto t = current.constBegin(); t != current.constEnd(); ++t) {
        const auto table = h.tables.constFind(t.key());
        if (table == h.tables.constEnd())
            continue;
        for (auto row = t.value().constBegin(); row != t.value().constEnd(); ++row)
            for (const Version &v : table->rows.value(row.key()))
                if (v.hash == row.value())
                    for (int r : v.releases)
                        if (r >= 0 && r < score.size())
                            ++score[r];
    }
    int best = -1;
    // Taking equals as better lets the later release win: scores 3, 5, 5, 0 give 2. A release
    // without a point is no candidate, so all zeros give -1.
    for (int r = 0; r < score.size(); ++r)
        if (score[r] > 0 && (best < 0 || score[r] >= score[best]))
            best = r;
    return best;
}

// With a release given, an earlier one's shipment counts too. The "always" hashes are matched
// without the key, since those lines hold none; the other versions must be of this very key.
bool Shipped(const History &h, const QString &table, const QString &key, const QString &shortHash, int release)
{
    const auto t = h.tables.constFind(table);
    if (t == h.tables.constEnd())
        return false;
    if (atOrBefore(t->always.value(shortHash), release))
        return true;
    for (const Version &v : t->rows.value(key))
        if (v.hash == shortHash && atOrBefore(v.releases, release))
            return true;
    return false;
}

// Unlike Shipped, this asks for exactly the release, not earlier ones. One "-" version of it
// settles the answer as false, wherever it stands among the versions and even when another layout
// shipped the row.
bool ShippedKey(const History &h, const QString &table, const QString &key, const QString &shortHash,
                int release)
{
    const auto t = h.tables.constFind(table);
    if (release < 0 || t == h.tables.constEnd())
        return false;
    bool shipped = t->always.value(shortHash).contains(release);
    for (const Version &v : t->rows.value(key)) {
        if (!v.Has(release))
            continue;
        if (v.hash == QLatin1String("-"))
            return false;
        shipped = true;
    }
    return shipped;
}

bool LeftOut(const History &h, const QString &table, const QString &key, int release)
{
    for (const Version &v : h.tables.value(table).rows.value(key))
        if (v.hash == QLatin1String("-") && v.Has(release))
            return true;
    return false;
}

// Splits at the first "=", so "a=b=c" gives a the value "b=c". A text with no "=" or no name
// before it is dropped.
QHash<QString, QString> FieldMap(const QStringList &fields)
{
    QHash<QString, QString> m;
    for (const QString &f : fields) {
        const int eq = f.indexOf(QLatin1Char('='));
        if (eq > 0)
            m.insert(f.left(eq), f.mid(eq + 1));
    }
    return m;
}

// A column missing from a map reads as an empty value, so clearing one counts as a change. With
// base 1, mine 1 and theirs 2 the column goes to take; with mine 3 it goes to both; with mine 2 it
// goes nowhere, as both sides agree. Sorting the columns keeps the result's order steady.
Merge MergeFields(const QHash<QString, QString> &base, const QHash<QString, QString> &mine,
                  const QHash<QString, QString> &theirs)
{
    QSet<QString> columns;
    for (const QHash<QString, QString> *m : {&base, &mine, &theirs})
        for (auto it = m->constBegin(); it != m->constEnd(); ++it)
            columns.insert(it.key());
    QStringList sorted(columns.cbegin(), columns.cend());
    sorted.sort();
    Merge out;
    for (const QString &c : std::as_const(sorted)) {
        const QString b = base.value(c), m = mine.value(c), t = theirs.value(c);
        if (t == b || m == t)
            continue;
        if (m == b)
            out.take << c;
        else
            out.both << c;
    }
    return out;
}

namespace
{
// Of the versions considered, the one sharing most values with the user's row.
struct Closest {
    // Both are the caller's and must outlive this object; base is written only when a version is
    // taken.
    const QHash<QString, QString> &mine;
    QHash<QString, QString> *base;
    // Starting below zero lets a version that shares nothing still become the base, and tells
    // callers whether one was found.
    int bestShared = -1;
    void consider(const QStringList &fields)
    {
        const QHash<QString, QString> m = FieldMap(fields);
        int shared = 0;
        for (auto it = m.constBegin(); it != m.constEnd(); ++it)
            shared += mine.value(it.key()) == it.value();
        // Strictly more, so the first considered of equals stays.
        if (shared > bestShared) {
            bestShared = shared;
            *base = m;
        }
    }
};

// True when the release shipped this version of the row (exactly that release, not an earlier).
bool shippedBy(const Table &t, const QString &key, const QString &shortHash, int release)
{
    if (t.always.value(shortHash).contains(release))
        return true;
    for (const Version &v : t.rows.value(key))
        if (v.hash == shortHash && v.Has(release))
            return true;
    return false;
}

// True when the release shipped the row in some version.
bool shipsRow(const Table &t, const QString &key, const QString &theirsShort, int release)
{
    // Rows shipped as this version ships them may stand only in the "always" lines, which have no
    // key, so this version's hash stands in for it.
    if (t.always.value(theirsShort).contains(release))
        return true;
    for (const Version &v : t.rows.value(key))
        if (v.hash != QLatin1String("-") && v.Has(release))
            return true;
    return false;
}

bool normalForm(const QString &hash) { return hash.startsWith(QLatin1String("n:")); }

// Considers the versions of the row that shipped(version) takes; one without values is this
// version's row where its hash says so.
template <typename Shipped>
void considerVersions(Closest &closest, const Table &t, const QString &key, const QStringList &theirs,
                      const QString &theirsShort, Shipped shipped)
{
    // A version without values can be used only where its hash is this version's, whose values
    // theirs holds; otherwise its values are unknown and it is passed over.
    for (const Version &v : t.rows.value(key)) {
        if (v.hash == QLatin1String("-") || !shipped(v))
            continue;
        if (!v.fields.isEmpty())
            closest.consider(v.fields);
        else if (v.hash == theirsShort)
            closest.consider(theirs);
    }
}
} // namespace

QList<int> RecordedBy(const History &h, const QString &dbDir, const QString &dbKey, const QString &sourceHash)
{
    QList<int> out;
    QFile f(dbDir + QStringLiteral("/shipped-tables.txt"));
    if (sourceHash.isEmpty() || h.IsEmpty() || !f.open(QIODevice::ReadOnly))
        return out;
    QStringList commits; // the file's releases, oldest first
    // The "record" lines number the releases of this file, which need not be those of h, so they
    // are translated through the commit ids below.
    QList<int> named;    // indexes into commits
    while (!f.atEnd()) {
        const QByteArray raw = f.readLine();
        if (!raw.startsWith("release\t") && !raw.startsWith("record\t"))
            continue;
        const QStringList p = QString::fromUtf8(raw).trimmed().split(QLatin1Char('\t'));
        if (p[0] == QLatin1String("release") && p.size() >= 3)
            commits << p[2];
        else if (p.size() == 4 && p[1] == dbKey && p[2] == sourceHash)
            named << ReleasesOf(p[3]);
    }
    for (int n : std::as_const(named)) {
        // The release itself, or the last of its run that shipped the same sources.
        for (qsizetype c = n; c >= 0 && c < commits.size(); ++c) {
            // Either id may be a shortened form of the other. If the file's release 4 isn't in h
            // but its release 5 is h's release 3, the result is 3.
            const auto at = std::find_if(h.releases.cbegin(), h.releases.cend(), [&](const QString &r) {
                return r.startsWith(commits[c]) || commits[c].startsWith(r);
            });
            if (at != h.releases.cend()) {
                const int r = int(at - h.releases.cbegin());
                if (!out.contains(r))
                    out << r;
                break;
            }
        }
    }
    return out;
}

// One release that shipped the recorded value settles it as shipped, whatever the others did.
// Otherwise at least one must have shipped the row at all; without that, the record proves nothing
// about an owner.
bool OwnersRecord(const History &h, const QString &table, const QString &key, const QString &recorded,
                  const QList<int> &recordedBy, const QString &theirsShort)
{
    const auto t = h.tables.constFind(table);
    if (t == h.tables.constEnd() || recordedBy.isEmpty() || !normalForm(recorded))
        return false;
    const QString shortHash = Short(recorded);
    bool shipsIt = false;
    for (int r : recordedBy) {
        if (shippedBy(*t, key, shortHash, r))
            return false;
        shipsIt = shipsIt || shipsRow(*t, key, theirsShort, r);
    }
    return shipsIt;
}

bool BaseOfRecord(const History &h, const QString &table, const QString &key, const QString &recorded,
                  const QList<int> &recordedBy, const QHash<QString, QString> &mine, const QStringList &theirs,
                  const QString &theirsShort, QHash<QString, QString> *base)
{
    Closest closest{mine, base};
    if (normalForm(recorded) && !OwnersRecord(h, table, key, recorded, recordedBy, theirsShort)) {
        // The version recorded: this version's, or one the history keeps the values of.
        const QString shortHash = Short(recorded);
        if (shortHash == theirsShort)
            closest.consider(theirs);
        for (const Version &v : h.tables.value(table).rows.value(key))
            if (v.hash == shortHash && !v.fields.isEmpty())
                closest.consider(v.fields);
        // Ends here even when nothing was found: the record stands for a shipped version whose
        // values aren't known, and another version would be a wrong base.
        return closest.bestShared >= 0;
    }
    // What the releases that wrote the record shipped for the row.
    const auto t = h.tables.constFind(table);
    if (t == h.tables.constEnd())
        return false;
    // The versions of all these releases compete in one Closest, so the values shared decide, not
    // the order of the releases; only ties fall to the first.
    for (int r : recordedBy) {
        if (t->always.value(theirsShort).contains(r))
            closest.consider(theirs);
        considerVersions(closest, *t, key, theirs, theirsShort, [r](const Version &v) { return v.Has(r); });
    }
    return closest.bestShared >= 0;
}

bool BaseOf(const History &h, const QString &table, const QString &key, int release,
            const QHash<QString, QString> &mine, const QStringList &theirs, const QString &theirsShort,
            QHash<QString, QString> *base)
{
    const auto t = h.tables.constFind(table);
    if (t == h.tables.constEnd())
        return false;
    Closest closest{mine, base};
    // The release's own versions first; an earlier release's where it has none.
    for (int pass = 0; pass < 2 && closest.bestShared < 0; ++pass)
        considerVersions(closest, *t, key, theirs, theirsShort, [&](const Version &v) {
            // For release -1 the first pass finds nothing, since lists hold no negative index, and
            // the second takes any release's versions.
            return pass == 0 ? v.Has(release) : atOrBefore(v.releases, release);
        });
    // Shipped by the release as this version ships it: this version changed nothing of it.
    if (closest.bestShared < 0 && atOrBefore(t->always.value(theirsShort), release))
        closest.consider(theirs);
    return closest.bestShared >= 0;
}
// Parts are read one by one and a bad one is skipped without losing the rest: "2,x,4-5" gives 2, 4
// and 5. The span limit keeps a mistyped range from filling memory; "0-4095" still passes,
// "0-4096" is dropped.
QList<int> ReleasesOf(const QString &text)
{
    QList<int> out;
    for (const QString &part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool okA = false, okB = true;
        const int a = part.section(QLatin1Char('-'), 0, 0).toInt(&okA);
        const int b = part.contains(QLatin1Char('-')) ? part.section(QLatin1Char('-'), 1, 1).toInt(&okB) : a;
        if (!okA || !okB || b < a || b - a >= 4096)
            continue;
        for (int r = a; r <= b; ++r)
            out << r;
    }
    return out;
}
} // namespace SchemaUpgradeHistory
