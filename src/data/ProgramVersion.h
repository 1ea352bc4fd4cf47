#pragma once
// Which program an account set was laid out by. A program of this version or later records in
// the set (Sys_Upgrade, under the key "program") its own version when it lays the set out or
// opens it, unless the set records a newer one; a program older than the one recorded refuses
// to open the set and writes nothing to it: it would take what the newer program stores for its
// own older forms (stored PINs hashed again, a layout "upgraded" back), and the set would no
// longer be whole for either. Releases before this one know nothing of the record: they open a
// newer set as before, which cannot be mended after the fact.
//
// A version is the time of the last commit of the program's sources, UTC, "yyyy-MM-dd
// hh:mm:ss", then that commit's id: releases are commits of one line of history, so a later
// release has a later time. A later version keeps this form (or one that compares after it): a
// record that is not of this form counts as newer than any program that cannot read it.

#include <QString>

class DbAdo;

namespace ProgramVersion
{
// This program's version; empty when it was built from sources without their history (such a
// program neither records nor refuses).
QString Current();
// The version the set records; empty when none.
QString Recorded(DbAdo &db);
// Negative, zero or positive as version a came before, with or after b. A text that is not a
// version comes after every version; an empty one before.
int Compare(const QString &a, const QString &b);
// The refusal, in the user's words, when db records a newer program than this one: what names
// the set, both versions and that this workstation's program must be upgraded. Empty otherwise.
QString NewerProblem(DbAdo &db, const QString &what);
// True when the set records this program (or this program knows no version).
bool IsRecorded(DbAdo &db);
// Records this program in place of what the set records, in the caller's transaction when
// there is one; the record table must be there. False with *error when it cannot be written.
bool Record(DbAdo &db, QString *error = nullptr);
} // namespace ProgramVersion
