/*
 * Makes and checks the stored form of operator passwords, and moves older values to it.
 * IsPasswordHash picks the path by prefix: a hash goes to libsodium, anything else to
 * PasswordMatches. After a match, UpgradeStoredPassword asks PasswordNeedsRehash and writes a new
 * hash over the value that was checked; UpgradeScrambledPasswords feeds it the same way, with
 * restored text in place of typed text. The functions in PasswordHashPrivate also serve the member
 * PINs.
 */
#include "PasswordHash.h"
#include "PasswordHashPrivate.h"

#include "DbAdo.h"
#include "Recordset.h"
#include "mdlFile.h"
#include "mdlString.h"

#include <QByteArray>
#include <optional>
#include <sodium.h>

namespace
{
// Hashing and checking both take their bytes from here; a different trim or encoding on one side
// would make existing hashes stop matching.
QByteArray typedBytes(const QString &password) { return password.trimmed().toUtf8(); }

const QByteArray kPrefix = QByteArrayLiteral(crypto_pwhash_argon2id_STRPREFIX);

bool gLightHashing = false;

unsigned long long opsLimit() { return gLightHashing ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE; }
size_t memLimit() { return gLightHashing ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE; }
}  // namespace

namespace PasswordHashPrivate
{
bool SodiumReady()
{
    // sodium_init gives 1 when already initialised, so only a negative result is failure. The
    // static keeps the first outcome for the whole run.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// The clear bytes are used as passed, since operators' text is trimmed and PINs are not. Cost
// settings come from the hash string itself, so gLightHashing has no effect here.
bool VerifyArgon2(const QString &stored, const QByteArray &clear)
{
    if (!SodiumReady())
        return false;
    const QByteArray hash = stored.toLatin1();
    return crypto_pwhash_str_verify(hash.constData(), clear.constData(), static_cast<unsigned long long>(clear.size()))
           == 0;
}

// The query must select the ID first and the password second. No value means the query failed; an
// empty list means nothing is left to hash.
std::optional<QList<QPair<int, QString>>> UnhashedRows(DbAdo &db, const QString &sql, const QVariantList &params,
                                                       bool (*isHash)(const QString &))
{
    RecordsetPtr rs = params.isEmpty() ? db.OpenRecordset(sql) : db.OpenRecordsetParams(sql, params);
    if (!rs)
        return std::nullopt;
    QList<QPair<int, QString>> rows;
    for (; !rs->Eof(); rs->MoveNext()) {
        const QString stored = rs->Value(1).toString();
        if (!isHash(stored))
            rows.append({rs->Value(0).toInt(), stored});
    }
    return rows;
}
}  // namespace PasswordHashPrivate

using namespace PasswordHashPrivate;

void UseLightPasswordHashing(bool light) { gLightHashing = light; }

QString HashPassword(const QString &password)
{
    if (!SodiumReady())
        return QString();
    const QByteArray clear = typedBytes(password);
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(out, clear.constData(), static_cast<unsigned long long>(clear.size()),
                              opsLimit(), memLimit(), crypto_pwhash_ALG_ARGON2ID13)
        != 0)
        return QString();
    return QString::fromLatin1(out);
}

bool IsPasswordHash(const QString &stored) { return stored.toLatin1().startsWith(kPrefix); }

bool VerifyPassword(const QString &stored, const QString &typed)
{
    if (!IsPasswordHash(stored))
        return PasswordMatches(stored, typed);
    return VerifyArgon2(stored, typedBytes(typed));
}

bool PasswordNeedsRehash(const QString &stored)
{
    if (!IsPasswordHash(stored))
        return true;
    if (!SodiumReady())
        return false;
    const QByteArray hash = stored.toLatin1();
    // Nonzero covers both 1 (limits differ from the current ones, higher or lower) and -1 (a
    // string libsodium cannot read).
    return crypto_pwhash_str_needs_rehash(hash.constData(), opsLimit(), memLimit()) != 0;
}

QString PasswordProblem(const QString &password)
{
    // size() counts UTF-16 units, so a character outside the basic plane, such as an emoji, counts
    // as two of the 20.
    if (password.trimmed().size() > MaxPasswordLength)
        return QStringLiteral("密码不能超过%1个字符！").arg(MaxPasswordLength);
    return QString();
}

void UpgradeStoredPassword(DbAdo &db, int userId, const QString &stored, const QString &typed)
{
    if (!PasswordNeedsRehash(stored))
        return;
    const QString hash = HashPassword(typed);
    // An empty password may be stored as nothing at all.
    const bool ok = !hash.isEmpty()
                    && (stored.isEmpty()
                            ? db.ExecuteSqlParams(QStringLiteral("Update Sys_Users Set Pwd=? Where ID=? And (Pwd Is Null Or Pwd='')"),
                                                  {hash, userId})
                            : db.ExecuteSqlParams(QStringLiteral("Update Sys_Users Set Pwd=? Where ID=? And Pwd=?"),
                                                  {hash, userId, stored}));
    if (!ok)
        WriteErrLog(QStringLiteral("mdlSystem"), QStringLiteral("UpgradeStoredPassword"), QString::number(userId),
                    hash.isEmpty() ? QStringLiteral("不能计算密码散列") : db.LastError());
}

// Each row is written on its own, so one failed write leaves the others done; it is logged and
// still counted.
int UpgradeScrambledPasswords(DbAdo &db)
{
    const auto old = UnhashedRows(db, QStringLiteral("Select ID, Pwd From Sys_Users Where ParentID<>0"), {}, IsPasswordHash);
    if (!old)
        return 0;
    int done = 0;
    for (const auto &[id, stored] : *old) {
        // A value that restores to no text never matched anything: it stays as it is.
        const std::optional<QString> clear = DecryptString(stored);
        if (!clear)
            continue;
        UpgradeStoredPassword(db, id, stored, *clear);
        ++done;
    }
    return done;
}

