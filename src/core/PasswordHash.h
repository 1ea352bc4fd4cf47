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

// Member card PINs (Member.Pwd) are kept as hashes too, exactly as entered: nothing is trimmed,
// "   " is a PIN of three blanks and " 12 " is not "12"; an empty (or missing) value is no PIN.
// A PIN is hashed by a fast keyed hash with a salt of its own per row ("$b2pin$v=1$..."): a
// card is checked at the front desk in microseconds and 100,000 members are hashed in well
// under a second, where the operators' Argon2id would take a day. A short PIN is no stronger
// for a slow hash (its few digits are tried in seconds either way); what the hash keeps is
// that no PIN can be read from the account set, a backup or an exchange file, and that equal
// PINs look different. PINs stored as Argon2id hashes by an earlier version still verify
// (against the PIN as it was typed), and sets of versions before that hold PINs as typed
// until HashStoredMemberPins runs.
//
// What Member.Pwd stores for a PIN entered: nothing for an empty entry, a hash of either form
// as it is (a form saved again unchanged, an exchange file of another set), else the PIN's
// hash; empty (and the caller refuses) only when hashing failed.
QString StoredMemberPin(const QString &entered);
// Whether a stored value is a PIN's hash of either form (not a PIN stored as typed).
bool IsMemberPinHash(const QString &stored);
// Whether the PIN typed opens the card: a card without a PIN only for an empty entry; a hash
// verified against the typed text exactly; a PIN still stored as typed compared as it is.
bool MemberPinMatches(const QString &stored, const QString &typed);
// After the typed PIN matched stored on Member row memberId: a PIN stored as typed or as an
// Argon2id hash is written again as the fast hash (its next check takes microseconds, not a
// second), only while the row still holds stored. A failed write is logged; the match stands.
void UpgradeStoredMemberPin(DbAdo &db, int memberId, const QString &stored, const QString &typed);
// Rewrites every member PIN still stored as typed as its hash, all in one transaction (the
// caller's, when one is open), each only while its row still holds that value; a hash is
// never hashed again, so a second run changes nothing. The number rewritten, or -1 when the
// members could not be read or written (logged; nothing is changed).
int HashStoredMemberPins(DbAdo &db);

// The test suite hashes hundreds of operator passwords on a loaded machine; its fixture
// switches to libsodium's minimum work factors, which keep every property it checks but the
// cost, and a test of the cost itself switches back. ResetCoreState puts the real cost back.
// A program never calls this: its hashes are made and judged at the interactive level.
void UseLightPasswordHashing(bool light);
