// Member card PINs: the fast salted hash they are stored as, their check, and the hashing of
// PINs stored as typed (see PasswordHash.h).

#include "PasswordHash.h"
#include "PasswordHashPrivate.h"

#include "DbAdo.h"
#include "mdlFile.h"

#include <QByteArray>
#include <QVariant>
#include <optional>
#include <sodium.h>

using namespace PasswordHashPrivate;

namespace
{
// "$b2pin$v=1$" + salt + "$" + digest, both in base64 without padding: the digest is
// BLAKE2b-256 of the PIN's UTF-8 bytes keyed by the salt, 16 random bytes of the row's own.
const QByteArray kPinPrefix = QByteArrayLiteral("$b2pin$v=1$");
constexpr qsizetype kSaltBytes = crypto_generichash_KEYBYTES_MIN;
constexpr qsizetype kDigestBytes = crypto_generichash_BYTES;
constexpr auto kBase64 = QByteArray::Base64Encoding | QByteArray::OmitTrailingEquals;
// The characters after the prefix: the salt and the digest in base64, a "$" between.
constexpr qsizetype kPinHashChars = (kSaltBytes * 4 + 2) / 3 + 1 + (kDigestBytes * 4 + 2) / 3;
const char kOwner[] = "mdlSystem";

QByteArray digestOf(const QByteArray &salt, const QString &pin)
{
    const QByteArray clear = pin.toUtf8();
    QByteArray out(kDigestBytes, Qt::Uninitialized);
    crypto_generichash(reinterpret_cast<unsigned char *>(out.data()), size_t(out.size()),
                       reinterpret_cast<const unsigned char *>(clear.constData()), static_cast<unsigned long long>(clear.size()),
                       reinterpret_cast<const unsigned char *>(salt.constData()), size_t(salt.size()));
    return out;
}

struct PinHash
{
    QByteArray salt, digest;
};

// The salt and digest of a stored value of the fast form; nothing for anything else.
std::optional<PinHash> parsePinHash(const QString &stored)
{
    if (!stored.startsWith(QLatin1String(kPinPrefix)))
        return std::nullopt;
    const QList<QByteArray> parts = stored.mid(kPinPrefix.size()).toLatin1().split('$');
    if (parts.size() != 2)
        return std::nullopt;
    const auto salt = QByteArray::fromBase64Encoding(parts.at(0), kBase64 | QByteArray::AbortOnBase64DecodingErrors);
    const auto digest = QByteArray::fromBase64Encoding(parts.at(1), kBase64 | QByteArray::AbortOnBase64DecodingErrors);
    // One spelling only: the base64 of what it decodes to.
    if (!salt || !digest || salt.decoded.size() != kSaltBytes || digest.decoded.size() != kDigestBytes
        || parts.at(0) != salt.decoded.toBase64(kBase64) || parts.at(1) != digest.decoded.toBase64(kBase64))
        return std::nullopt;
    return PinHash{salt.decoded, digest.decoded};
}

// The fast hash of a PIN exactly as given; empty when libsodium could not start.
QString hashMemberPin(const QString &pin)
{
    if (!SodiumReady())
        return QString();
    QByteArray salt(kSaltBytes, Qt::Uninitialized);
    randombytes_buf(salt.data(), size_t(salt.size()));
    return QString::fromLatin1(kPinPrefix + salt.toBase64(kBase64) + '$' + digestOf(salt, pin).toBase64(kBase64));
}

// The rows to hash, with their hashes, go into a temporary table by the engine's bulk load;
// one statement then writes each over its member while the member still holds the PIN read
// (compared exactly: the temporary column has no case-blind collation on either engine).
bool writeHashes(DbAdo &db, const QList<QVariantList> &rows)
{
    const bool server = db.DbKind() == DbAdo::KindServer;
    const QString table = QStringLiteral("tmp_MemberPin");
    return db.ExecuteSql(QStringLiteral("DROP TABLE IF EXISTS ") + table)
           && db.ExecuteSql(QStringLiteral("CREATE TEMP TABLE ") + table
                            + (server ? QStringLiteral(" (ID integer PRIMARY KEY, Typed text, PinHash text) ON COMMIT DROP")
                                      : QStringLiteral(" (ID INTEGER PRIMARY KEY, Typed TEXT, PinHash TEXT)")))
           && db.BulkInsert(table, {QStringLiteral("ID"), QStringLiteral("Typed"), QStringLiteral("PinHash")}, rows)
           && db.ExecuteSql(QStringLiteral("Update Member Set Pwd = (Select T.PinHash From tmp_MemberPin T Where T.ID = Member.ID) "
                                           "Where Exists (Select 1 From tmp_MemberPin T Where T.ID = Member.ID And T.Typed = Member.Pwd)"));
}
}  // namespace

bool IsMemberPinHash(const QString &stored) { return parsePinHash(stored).has_value() || IsPasswordHash(stored); }

QString StoredMemberPin(const QString &entered)
{
    if (entered.isEmpty())
        return QString();
    if (IsMemberPinHash(entered))
        return entered;
    return hashMemberPin(entered);
}

bool MemberPinMatches(const QString &stored, const QString &typed)
{
    if (stored.isEmpty())
        return typed.isEmpty();
    if (const std::optional<PinHash> h = parsePinHash(stored)) {
        const QByteArray d = digestOf(h->salt, typed);
        return SodiumReady() && sodium_memcmp(d.constData(), h->digest.constData(), size_t(kDigestBytes)) == 0;
    }
    // An earlier version hashed the PIN without surrounding blanks: what it holds is that text.
    if (IsPasswordHash(stored))
        return VerifyArgon2(stored, typed.toUtf8());
    return stored == typed;
}

void UpgradeStoredMemberPin(DbAdo &db, int memberId, const QString &stored, const QString &typed)
{
    if (stored.isEmpty() || parsePinHash(stored))
        return;
    const QString hash = hashMemberPin(typed);
    if (hash.isEmpty() || !db.ExecuteSqlParams(QStringLiteral("Update Member Set Pwd=? Where ID=? And Pwd=?"), {hash, memberId, stored}))
        WriteErrLog(QString::fromLatin1(kOwner), QStringLiteral("UpgradeStoredMemberPin"), QString::number(memberId),
                    hash.isEmpty() ? QStringLiteral("不能计算密码散列") : db.LastError());
}

int HashStoredMemberPins(DbAdo &db)
{
    const QString proc = QStringLiteral("HashStoredMemberPins");
    // The query leaves out what has the shape of a hash already, so that an opening reads
    // only what is left to hash; what it reads is judged whole by IsMemberPinHash.
    const auto clear = UnhashedRows(db,
                                    QStringLiteral("Select ID, Pwd From Member Where Pwd Is Not Null And Pwd<>'' "
                                                   "And Pwd Not Like '$argon2id$%' And Not (Pwd Like '$b2pin$v=1$%' And Len(Pwd) = %1)")
                                        .arg(kPinPrefix.size() + kPinHashChars),
                                    IsMemberPinHash);
    if (!clear) {
        WriteErrLog(QString::fromLatin1(kOwner), proc, QString(), db.LastError());
        return -1;
    }
    if (clear->isEmpty())
        return 0;
    QList<QVariantList> rows;
    rows.reserve(clear->size());
    for (const auto &[id, stored] : *clear) {
        const QString hash = hashMemberPin(stored);
        if (hash.isEmpty()) {
            WriteErrLog(QString::fromLatin1(kOwner), proc, QString::number(id), QStringLiteral("不能计算密码散列"));
            return -1;
        }
        rows.append({id, stored, hash});
    }
    DbTransaction trans(db);
    if (!trans.IsActive() || !writeHashes(db, rows)) {
        WriteErrLog(QString::fromLatin1(kOwner), proc, QString(), db.LastError());
        return -1;
    }
    const int done = db.RowsAffected();
    if (db.DbKind() != DbAdo::KindServer)
        db.ExecuteSql(QStringLiteral("DROP TABLE tmp_MemberPin"));
    if (!trans.Commit()) {
        WriteErrLog(QString::fromLatin1(kOwner), proc, QString(), db.LastError());
        return -1;
    }
    return done;
}
