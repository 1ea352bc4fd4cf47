#pragma once
// Which program an account set was laid out by. A program records in the set (Sys_Upgrade,
// under the key "program") its own version when it lays the set out or opens it, unless the
// set records a newer one; a program older than the one recorded refuses to open the set and
// writes nothing to it: it would take what the newer program stores for its own older forms
// (stored PINs hashed again, rights rows "upgraded" back), and the set would no longer be whole
// for either. Releases from before the record know nothing of it and open a newer set as
// before (the README says what each does), which cannot be mended after the fact. A backup's
// record is judged the same way when it is restored: a later program's backup is refused
// before it replaces anything (mdlBackRestore.h).
//
// A version is the time of the last commit of the program's sources, UTC, "yyyy-MM-dd
// hh:mm:ss", then that commit's id: releases are commits of one line of history, so a later
// release has a later time. A later version keeps this form (or one that compares after it): a
// record that is not of this form counts as newer than any program that cannot read it, and
// the refusal says that its version cannot be read rather than naming one to upgrade to.
//
// A program built from sources that named no version (cmake/source-stamp.cmake) cannot tell
// whether a recorded program is newer: it takes every one for newer, and upgrades no set,
// since it could not record itself there.

#include <QString>

class DbAdo;

namespace ProgramVersion
{
// This program's version; empty when it was built from sources that named none.
QString Current();
// For tests: this program as if built from other sources (empty: from sources without a
// version); a null text gives back the build's own.
void SetCurrent(const QString &version);
// True when the text is a version of the form above.
bool Readable(const QString &version);
// The version the set records; empty when none.
QString Recorded(DbAdo &db);
// Negative, zero or positive as version a came before, with or after b. A text that is not a
// version comes after every version; an empty one before.
int Compare(const QString &a, const QString &b);
// How a recorded version stands to this program: not later (or none recorded), later, not
// readable (counted as later), or not to be judged, since this program knows no version.
enum class Standing { NotLater, Later, Unreadable, Unjudged };
Standing StandingOf(const QString &recorded);
// The start of a record this program cannot read, as a message may quote it.
QString Quoted(const QString &record);
// The refusal, in the user's words, when db records a newer program than this one: what names
// the set, both versions and that this workstation's program must be upgraded. A record it
// cannot read is refused as such (quoting the record's start), and so is every record where
// this program knows no version. Empty otherwise.
QString NewerProblem(DbAdo &db, const QString &what);
// The refusal of an upgrade by a program that knows no version (it could not record itself in
// the set); empty when this program knows its version.
QString UnknownVersionProblem(const QString &what);
// True when the set records this program (or this program knows no version).
bool IsRecorded(DbAdo &db);
// Records this program in place of what the set records, in the caller's transaction when
// there is one; the record table must be there. False with *error when it cannot be written.
bool Record(DbAdo &db, QString *error = nullptr);
} // namespace ProgramVersion
