// Member card PINs: the fast salted hash they are stored as, their check, and the hashing of
// PINs stored as typed (see PasswordHash.h).

#include "PasswordHash.h"
#include "PasswordHashPrivate.h"

#include "DbAdo.h"
#include "mdlFile.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QVariant>
#include <algorithm>
#include <optional>
#include <thread>
#include <vector>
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

// Whether a stored value is an Argon2id hash as an earlier version stored PINs: the exact
// prefix and a string libsodium reads whole (parameters, salt and digest), not a PIN that only
// looks like one ("$ARGON2ID$1234").
bool isArgon2PinHash(const QString &stored)
{
    if (!IsPasswordHash(stored) || !SodiumReady())
        return false;
    const QByteArray hash = stored.toLatin1();
    return crypto_pwhash_argon2id_str_needs_rehash(hash.constData(), crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN)
           >= 0;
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

// The shapes of the hashes a stored PIN may be: the fast form, and the Argon2id form as an
// earlier version stored it (crypto_pwhash_str: a salt of 16 bytes, a digest of 32), each
// piece a literal, a character class or "anything". Every base64 character is named; the last
// of a piece takes only the values that leave no bits over, the one spelling a hash has.
struct ShapePiece
{
    enum Kind { Literal, Class, Anything } kind;
    QString text;
};

void addBase64(QList<ShapePiece> &shape, qsizetype bytes)
{
    const QString any = QStringLiteral("A-Za-z0-9+/");
    const qsizetype chars = (bytes * 4 + 2) / 3;
    for (qsizetype i = 0; i + 1 < chars; ++i)
        shape.append({ShapePiece::Class, any});
    // One byte over a group of three leaves four bits of its last character unused, two leave two.
    const char *const last = bytes % 3 == 1 ? "AQgw" : bytes % 3 == 2 ? "AEIMQUYcgkosw048" : "A-Za-z0-9+/";
    shape.append({ShapePiece::Class, QString::fromLatin1(last)});
}

QList<QList<ShapePiece>> hashShapes()
{
    QList<ShapePiece> fast{{ShapePiece::Literal, QString::fromLatin1(kPinPrefix)}};
    addBase64(fast, kSaltBytes);
    fast.append({ShapePiece::Literal, QStringLiteral("$")});
    addBase64(fast, kDigestBytes);
    QList<ShapePiece> argon{{ShapePiece::Literal, QStringLiteral("$argon2id$v=19$m=")}};
    for (const char *next : {",t=", ",p=", "$"}) {
        argon.append({ShapePiece::Class, QStringLiteral("0-9")});
        argon.append({ShapePiece::Anything, QString()});
        argon.append({ShapePiece::Literal, QString::fromLatin1(next)});
    }
    addBase64(argon, crypto_pwhash_SALTBYTES);
    argon.append({ShapePiece::Literal, QStringLiteral("$")});
    addBase64(argon, 32);
    return {fast, argon};
}

// A shape as the engine's case-sensitive pattern: a GLOB on a local file, an anchored regular
// expression on the server.
QString shapePattern(const QList<ShapePiece> &shape, bool server)
{
    QString out = server ? QStringLiteral("^") : QString();
    for (const ShapePiece &p : shape) {
        switch (p.kind) {
        case ShapePiece::Literal:
            out += server ? QRegularExpression::escape(p.text) : p.text;
            break;
        case ShapePiece::Class: out += QLatin1Char('[') + p.text + QLatin1Char(']'); break;
        case ShapePiece::Anything: out += server ? QStringLiteral(".*") : QStringLiteral("*"); break;
        }
    }
    return server ? out + QLatin1Char('$') : out;
}

// The fast hashes of PINs, in order; an empty text where libsodium could not start. A few
// microseconds each: the many an opening of a large set finds are spread over the cores.
QStringList hashMemberPins(const QStringList &pins)
{
    QStringList out(pins.size());
    // Each part writes only its own slots of the list, sized and unshared before any starts.
    QString *const into = out.data();
    const auto part = [&pins, into](qsizetype from, qsizetype to) {
        for (qsizetype i = from; i < to; ++i)
            into[i] = hashMemberPin(pins.at(i));
    };
    constexpr qsizetype kAlone = 4096;
    const qsizetype parts = std::min<qsizetype>(std::max(1u, std::thread::hardware_concurrency()), pins.size() / kAlone + 1);
    if (parts <= 1 || !SodiumReady()) {
        part(0, pins.size());
        return out;
    }
    std::vector<std::thread> others;
    const qsizetype step = (pins.size() + parts - 1) / parts;
    for (qsizetype from = step; from < pins.size(); from += step)
        others.emplace_back(part, from, std::min(pins.size(), from + step));
    part(0, std::min(pins.size(), step));
    for (std::thread &t : others)
        t.join();
    return out;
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
           && db.ExecuteSql(QStringLiteral("Update Member Set Pwd = T.PinHash From tmp_MemberPin T Where T.ID = Member.ID And T.Typed = Member.Pwd"));
}
}  // namespace

bool IsMemberPinHash(const QString &stored) { return parsePinHash(stored).has_value() || isArgon2PinHash(stored); }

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
    if (isArgon2PinHash(stored))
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
    // The query leaves out what has the shape of a hash already, letter case and every
    // character compared (LIKE ignores case on these columns, and a PIN may look like a
    // hash), so that an opening reads only what is left to hash; what it reads is judged
    // whole by IsMemberPinHash. A PIN not starting as every hash does skips the patterns.
    const bool server = db.DbKind() == DbAdo::KindServer;
    QStringList shaped;
    QVariantList patterns;
    for (const QList<ShapePiece> &shape : hashShapes()) {
        shaped << (server ? QStringLiteral("CAST(Pwd AS text) ~ ?") : QStringLiteral("Pwd GLOB ?"));
        patterns << shapePattern(shape, server);
    }
    const auto clear = UnhashedRows(db,
                                    QStringLiteral("Select ID, Pwd From Member Where Pwd Is Not Null And Pwd<>'' And (Pwd Not Like '$%' Or Not (%1))")
                                        .arg(shaped.join(QStringLiteral(" Or "))),
                                    patterns, IsMemberPinHash);
    if (!clear) {
        WriteErrLog(QString::fromLatin1(kOwner), proc, QString(), db.LastError());
        return -1;
    }
    if (clear->isEmpty())
        return 0;
    QStringList typed;
    typed.reserve(clear->size());
    for (const auto &row : *clear)
        typed.append(row.second);
    const QStringList hashes = hashMemberPins(typed);
    QList<QVariantList> rows;
    rows.reserve(clear->size());
    for (qsizetype i = 0; i < clear->size(); ++i) {
        const auto &[id, stored] = clear->at(i);
        if (hashes.at(i).isEmpty()) {
            WriteErrLog(QString::fromLatin1(kOwner), proc, QString::number(id), QStringLiteral("不能计算密码散列"));
            return -1;
        }
        rows.append({id, stored, hashes.at(i)});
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
