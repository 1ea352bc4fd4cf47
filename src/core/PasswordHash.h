#pragma once
// Operator passwords as stored in Sys_Users.Pwd: a salted Argon2id hash in libsodium's
// string form ("$argon2id$v=19$..."). Older account sets hold the reversible scrambling
// (EncryptString); such a value still verifies, and the caller rewrites it as a hash once
// it has matched, so nobody is locked out by the change.
//
// Passwords are compared without surrounding blanks (as the login box takes them) and
// hashed as UTF-8, so any character works. The login box takes at most MaxPasswordLength
// characters; every dialog that sets a password takes no more, or the operator could never
// type it at the login.

#include <QString>

class DbAdo;

constexpr int MaxPasswordLength = 20;

// The hash of a password (trimmed); empty only when hashing failed (out of memory).
QString HashPassword(const QString &password);
// Whether a stored value is a hash (and not the older scrambled form).
bool IsPasswordHash(const QString &stored);
// Whether the typed password (trimmed) matches the stored hash or scrambled value.
bool VerifyPassword(const QString &stored, const QString &typed);
// Whether a stored value that matched should be written again as a fresh hash: the older
// scrambled form, or a hash made with weaker settings than today's.
bool PasswordNeedsRehash(const QString &stored);
// The reason a new password cannot be set, or empty when it can.
QString PasswordProblem(const QString &password);

// After the typed password matched stored on Sys_Users row userId: writes it back as a
// fresh hash when stored is in an older form, only while the row still holds stored (a
// password changed meanwhile stays). A failed write is logged; the match stands.
void UpgradeStoredPassword(DbAdo &db, int userId, const QString &stored, const QString &typed);
// Rewrites every operator password still in the older scrambled form as a hash of what it
// restores to (those that restore to nothing stay: they never matched). The number handled.
int UpgradeScrambledPasswords(DbAdo &db);

// Member card PINs (Member.Pwd) are kept as the same salted hash; a card without a PIN keeps
// nothing. Sets of earlier versions hold PINs as typed until HashStoredMemberPins runs.
//
// What Member.Pwd stores for a PIN entered: nothing for an empty entry, a hash as it is (a
// form saved again unchanged), else the PIN's hash; empty (and the caller refuses) only when
// hashing failed.
QString StoredMemberPin(const QString &entered);
// Whether the PIN typed opens the card: a card without a PIN only for an empty entry; a hash
// verified; a PIN still stored as typed (a set not yet converted) compared as it is.
bool MemberPinMatches(const QString &stored, const QString &typed);
// Rewrites every member PIN still stored as typed as its hash, each only while its row still
// holds that value; a hash is never hashed again, so a second run changes nothing. The number
// rewritten, or -1 when the members could not be read (logged).
int HashStoredMemberPins(DbAdo &db);

// The test suite hashes hundreds of passwords on a loaded machine; it switches to
// libsodium's minimum work factors, which keep every property it checks but the cost.
// A program never calls this: its hashes are made and judged at the interactive level.
void UseLightPasswordHashing(bool light);
