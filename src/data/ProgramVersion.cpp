/*
 * Reads, compares and writes the program version kept in an account set, and words the refusals
 * when a set may not be opened or upgraded. Compare is the base: Recorded uses it to pick the
 * newest record, StandingOf to place a record against Current, and NewerProblem turns that
 * standing into a message. An empty version has a meaning on both sides: a set without a record,
 * or a program that does not know its version. Record replaces what is there without checking
 * which is newer, so NewerProblem has to be asked first.
 */
#include "ProgramVersion.h"

#include "DbAdo.h"
#include "Recordset.h"
#include "SourceStamp.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QTimeZone>

namespace
{
const char kKey[] = "program";
const char kTimeFormat[] = "yyyy-MM-dd hh:mm:ss";

// The time of a version, invalid when the text is none.
QDateTime timeOf(const QString &version)
{
    // The pattern checks only the shape: a month of 13 passes here, then fails in fromString and
    // gives an invalid time.
    static const QRegularExpression form(QStringLiteral("^(\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d) [0-9a-f]{1,40}$"));
    const QRegularExpressionMatch m = form.match(version);
    if (!m.hasMatch())
        return {};
    QDateTime t = QDateTime::fromString(m.captured(1), QString::fromLatin1(kTimeFormat));
    // Keeps the date and clock reading and declares them UTC, matching how builtVersion writes
    // them.
    t.setTimeZone(QTimeZone::utc());
    return t;
}
} // namespace

namespace
{
// The build's own version, or what a test set in its place.
QString &builtVersion()
{
    // Worked out once, on first use; a time that is no number or an empty commit leaves it empty,
    // meaning unknown.
    static QString version = [] {
        bool ok = false;
        const qint64 seconds = QByteArray(SPADESK_SOURCE_TIME).toLongLong(&ok);
        const QString commit = QString::fromLatin1(SPADESK_SOURCE_COMMIT);
        if (!ok || commit.isEmpty())
            return QString();
        // Seconds of 0 and commit abc1234 give "1970-01-01 00:00:00 abc1234", the form timeOf
        // reads back.
        return QDateTime::fromSecsSinceEpoch(seconds, QTimeZone::utc()).toString(QString::fromLatin1(kTimeFormat)) +
               QLatin1Char(' ') + commit;
    }();
    return version;
}
QString &versionInPlace()
{
    static QString version;
    return version;
}

// The start of a record this program cannot read, as a message may quote it: 40 characters at
// most, control characters shown as blanks.
QString quotedRecord(const QString &record)
{
    QString out = record.left(40);
    // Format characters and line separators are replaced too, since they could reorder or break
    // the message; the swap is one for one, so the length stays the same.
    for (QChar &c : out)
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format ||
            c.category() == QChar::Separator_Line || c.category() == QChar::Separator_Paragraph)
            c = QLatin1Char(' ');
    return record.size() > 40 ? out + QStringLiteral("…") : out;
}

const char kUnknownBuildText[] = "本工作站的程序构建时没有取得其源代码的版本（见“关于”），不知道自己的版本，";
const char kVersionAdvice[] = "请使用从 git 仓库的克隆或 git archive 生成的源代码包构建的程序。";
} // namespace

QString ProgramVersion::Current()
{
    // Tests isNull, not isEmpty: null means nothing was set in its place, while an empty text that
    // is not null stands for a build without a version.
    return versionInPlace().isNull() ? builtVersion() : versionInPlace();
}

void ProgramVersion::SetCurrent(const QString &version)
{
    versionInPlace() = version;
}

bool ProgramVersion::Readable(const QString &version)
{
    return timeOf(version).isValid();
}

QString ProgramVersion::Recorded(DbAdo &db)
{
    // A set without the table counts as having no record, which StandingOf takes as not later.
    if (!db.TableExists(QStringLiteral("Sys_Upgrade")))
        return QString();
    RecordsetPtr rs =
        db.OpenRecordsetParams(QStringLiteral("Select SourceHash From Sys_Upgrade Where DbKey = ?"), {QString::fromLatin1(kKey)});
    // Of several records (none is written so, but a file may hold them) the newest counts.
    QString newest;
    for (; rs && !rs->Eof(); rs->MoveNext()) {
        const QString v = rs->Value(0).toString().trimmed();
        // An empty text ranks lowest, so the first record with any text replaces it. An unreadable
        // one ranks above every version and therefore decides the result.
        if (Compare(v, newest) > 0)
            newest = v;
    }
    return newest;
}

int ProgramVersion::Compare(const QString &a, const QString &b)
{
    if (a == b)
        return 0;
    // Equal texts have already returned, so exactly one side is empty here.
    if (a.isEmpty() || b.isEmpty())
        return a.isEmpty() ? -1 : 1;
    const QDateTime ta = timeOf(a), tb = timeOf(b);
    // With one readable side the other counts as later; with none, plain text order gives a
    // consistent answer.
    if (!ta.isValid() || !tb.isValid())
        return ta.isValid() ? -1 : tb.isValid() ? 1 : QString::compare(a, b);
    // Only the times count: two commits of the same second compare as 0, although IsRecorded,
    // which compares whole texts, still tells them apart.
    return ta < tb ? -1 : ta > tb ? 1 : 0;
}

ProgramVersion::Standing ProgramVersion::StandingOf(const QString &recorded)
{
    if (recorded.isEmpty())
        return Standing::NotLater;
    // Comes before Current is asked, so an unreadable record is reported as such even by a program
    // without a version.
    if (!Readable(recorded))
        return Standing::Unreadable;
    const QString mine = Current();
    if (mine.isEmpty())
        return Standing::Unjudged;
    return Compare(recorded, mine) > 0 ? Standing::Later : Standing::NotLater;
}

QString ProgramVersion::Quoted(const QString &record)
{
    return quotedRecord(record);
}

QString ProgramVersion::NewerProblem(DbAdo &db, const QString &what)
{
    const QString mine = Current();
    const QString recorded = Recorded(db);
    switch (StandingOf(recorded)) {
    case Standing::NotLater: return QString();
    case Standing::Unreadable:
        return QStringLiteral("%1已由一个本程序读不懂其版本的程序打开过（帐套记录的版本为“%2”），"
                              "本工作站的程序不能打开它，它没有任何改动。\n"
                              "请确认打开过该帐套的程序，用它或更新的版本打开。")
            .arg(what, quotedRecord(recorded));
    case Standing::Unjudged:
        return what + QStringLiteral("已由版本 %1 的程序打开过。").arg(recorded) + QString::fromUtf8(kUnknownBuildText) +
               QStringLiteral("不能判断该版本是否比自己新，因此不能打开它，它没有任何改动。\n") +
               QString::fromUtf8(kVersionAdvice);
    case Standing::Later: break;
    }
    // One arg call fills all places in a single pass, so a "%2" inside the set's name is not
    // replaced; the recorded version goes into both places marked %2.
    return QStringLiteral("%1已由较新版本的程序（版本 %2）打开过，本工作站的程序是较早的版本（版本 %3），"
                          "不能打开它，它没有任何改动。\n请将本工作站的程序升级到版本 %2 或更新的版本后再打开"
                          "（网络版的各工作站须一同升级）。")
        .arg(what, recorded, mine);
}

QString ProgramVersion::UnknownVersionProblem(const QString &what)
{
    if (!Current().isEmpty())
        return QString();
    return what + QStringLiteral("需要升级到本版本，但") + QString::fromUtf8(kUnknownBuildText) +
           QStringLiteral("不能在其中记录自己，因此不升级它，它没有任何改动。\n") + QString::fromUtf8(kVersionAdvice);
}

bool ProgramVersion::IsRecorded(DbAdo &db)
{
    const QString mine = Current();
    // Without a version this answers true, in step with Record, which then writes nothing and also
    // succeeds.
    return mine.isEmpty() || Recorded(db) == mine;
}

bool ProgramVersion::Record(DbAdo &db, QString *error)
{
    const QString mine = Current();
    if (mine.isEmpty() || Recorded(db) == mine)
        return true;
    DbTransaction tx(db);
    const QVariant key = QString::fromLatin1(kKey);
    // Deleting by key also clears duplicate records. Both statements share one transaction and
    // Commit is reached only when both worked, so a failed insert does not commit the deletion.
    if (tx.IsActive() && db.ExecuteSqlParams(QStringLiteral("Delete From Sys_Upgrade Where DbKey = ?"), {key}) &&
        db.ExecuteSqlParams(QStringLiteral("Insert Into Sys_Upgrade (DbKey, SourceHash) Values (?, ?)"), {key, mine}) &&
        tx.Commit())
        return true;
    if (error)
        *error = db.LastError();
    return false;
}
