#include "mdlString.h"

#include "DbAdo.h"
#include "DbErrors.h"
#include "FlexGrid.h"
#include "MsgService.h"
#include "SqlDialect.h"
#include "SqlName.h"
#include "VbRuntime.h"
#include "mdlFile.h"

#include <QRandomGenerator>

#include <array>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <iconv.h>

// ---- GBK code page --------------------------------------------------------------------

namespace
{
// Windows' code page 936 as glibc names it (GBK with the euro sign at 0x80).
constexpr const char *CodePage936 = "CP936";

class Iconv
{
public:
    Iconv(const char *to, const char *from) : m_cd(iconv_open(to, from)) {}
    ~Iconv()
    {
        if (Valid())
            iconv_close(m_cd);
    }
    Iconv(const Iconv &) = delete;
    Iconv &operator=(const Iconv &) = delete;

    bool Valid() const { return m_cd != reinterpret_cast<iconv_t>(-1); }

    // Converts as much as it can; returns false at the first byte it cannot take, with
    // *inPos just before it.
    bool Convert(const QByteArray &in, qsizetype &inPos, QByteArray &out)
    {
        char *src = const_cast<char *>(in.constData()) + inPos;
        size_t srcLeft = size_t(in.size() - inPos);
        char buf[256];
        while (srcLeft > 0) {
            char *dst = buf;
            size_t dstLeft = sizeof buf;
            const size_t r = iconv(m_cd, &src, &srcLeft, &dst, &dstLeft);
            out.append(buf, qsizetype(sizeof buf - dstLeft));
            if (r == size_t(-1) && errno != E2BIG) {
                inPos = src - in.constData();
                iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
                return false;
            }
        }
        inPos = in.size();
        return true;
    }

private:
    iconv_t m_cd;
};
}

QByteArray GbkBytes(const QString &text)
{
    Iconv cd(CodePage936, "UTF-8");
    QByteArray out;
    if (!cd.Valid())
        return text.toLatin1();
    // One character at a time, so that one without a GBK code becomes "?" in its place.
    for (const char32_t cp : text.toUcs4()) {
        const QByteArray utf8 = QString::fromUcs4(&cp, 1).toUtf8();
        qsizetype pos = 0;
        QByteArray one;
        if (cd.Convert(utf8, pos, one) && !one.isEmpty())
            out += one;
        else
            out += '?';
    }
    return out;
}

QString FromGbk(const QByteArray &bytes, bool *ok)
{
    Iconv cd("UTF-8", CodePage936);
    if (!cd.Valid()) {
        if (ok)
            *ok = false;
        return QString::fromLatin1(bytes);
    }
    bool good = true;
    QByteArray out;
    qsizetype pos = 0;
    while (!cd.Convert(bytes, pos, out)) {
        good = false;
        out += '?';
        ++pos;
    }
    if (ok)
        *ok = good;
    return QString::fromUtf8(out);
}

// ---- pinyin initials ------------------------------------------------------------------

namespace
{
// The first GBK code of each initial's range among the GB2312 level-1 hanzi, which GB2312
// orders by pinyin; a range ends where the next begins, the last one at FFFF.
struct PinyinRange
{
    unsigned first;
    char letter;
};
constexpr PinyinRange PinyinRanges[] = {
    {0xB0A1, 'A'}, {0xB0C5, 'B'}, {0xB2C1, 'C'}, {0xB4EE, 'D'}, {0xB6EA, 'E'}, {0xB7A2, 'F'},
    {0xB8C1, 'G'}, {0xB9FE, 'H'}, {0xBBF7, 'J'}, {0xBFA6, 'K'}, {0xC0AC, 'L'}, {0xC2E8, 'M'},
    {0xC4C3, 'N'}, {0xC5B6, 'O'}, {0xC5BE, 'P'}, {0xC6DA, 'Q'}, {0xC8BB, 'R'}, {0xC8F6, 'S'},
    {0xCBFA, 'T'}, {0xCDDA, 'W'}, {0xCEF4, 'X'}, {0xD1B9, 'Y'}, {0xD4D1, 'Z'},
};

char initialOf(QChar ch)
{
    const QByteArray b = GbkBytes(QString(ch));
    if (b.size() == 1) {
        const char c = b.at(0);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
            return c;
        return '*';
    }
    if (b.size() != 2)
        return '*';
    const unsigned code = unsigned(uchar(b.at(0))) * 256 + uchar(b.at(1));
    char letter = '*';
    for (const PinyinRange &r : PinyinRanges) {
        if (code < r.first)
            break;
        letter = r.letter;
    }
    return letter;
}

QChar PinyinInitial(QChar ch)
{
    // Each character's initial is looked up once: its GBK code takes a converter to read,
    // and an import makes short names for every row. 0 is "not yet"; any thread may fill a
    // place, always with the same letter.
    static std::array<std::atomic<char>, 0x10000> known;
    std::atomic<char> &place = known[ch.unicode()];
    char c = place.load(std::memory_order_relaxed);
    if (c == 0) {
        c = initialOf(ch);
        place.store(c, std::memory_order_relaxed);
    }
    return QLatin1Char(c);
}
}

QString GetPinyinCode(const QString &text)
{
    QString out;
    out.reserve(text.size());
    // Per UTF-16 unit, so the result is as long as the text even for characters outside
    // the basic plane (each half gives "*").
    for (const QChar ch : text)
        out += PinyinInitial(ch);
    return out;
}

namespace
{
// A row named for the user: its code and name as the list shows them, else its ID.
QString pinyinRowName(const FlexGrid &grid, int row, double id)
{
    QStringList parts;
    for (const char *key : {"Code", "Name"}) {
        const int c = grid.ColIndex(QLatin1String(key));
        const QString text = c < 0 ? QString() : grid.TextMatrix(row, c).trimmed();
        if (!text.isEmpty())
            parts << text;
    }
    return parts.isEmpty() ? QStringLiteral("ID ") + Vb::NumToText(id) : parts.join(QLatin1Char(' '));
}

// The table of a list keeps no short names: nothing can be written.
bool tableLacksSName(DbAdo &db, const SqlName &table)
{
    const QStringList columns = db.TableColumns(table.text());
    return !columns.isEmpty() && !columns.contains(QStringLiteral("SName"), Qt::CaseInsensitive);
}
}  // namespace

void BuildPinyinCodes(FlexGrid &grid, const SqlName &strTable, DbAdo &db, ProgressSink *progress)
{
    const int n = grid.Rows() - 1;
    if (n <= 0)
        return;
    if (tableLacksSName(db, strTable)) {
        MsgBox(QStringLiteral("当前列表的记录没有拼音码字段，不能生成拼音码，没有记录被修改。"), MsgService::OKOnly,
               MsgService::Information);
        return;
    }
    const int colId = grid.ColIndex(QStringLiteral("ID"));
    const int colName = grid.ColIndex(QStringLiteral("Name"));
    const int colSName = grid.ColIndex(QStringLiteral("SName"));
    if (progress)
        progress->SetProgressOn(QStringLiteral("开始转换，请耐心等待！"));
    QStringList failed;  // each record not written, named, with the reason in the user's words
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
        // Total and subtotal rows carry no whole-number ID.
        bool ok = false;
        const double id = colId < 0 ? 0 : Vb::CDbl(grid.TextMatrix(row, colId), &ok);
        if (ok && id == std::trunc(id) && std::fabs(id) < 9e15) {
            const QString code = GetPinyinCode(colName < 0 ? QString() : grid.TextMatrix(row, colName));
            // Characters that have no initial pass through as they are, so the code is quoted.
            const QString sql = QStringLiteral("Update ") + strTable.text() + QStringLiteral(" Set SName=") + SqlText(code)
                                + QStringLiteral(" Where ID=") + Vb::NumToText(id);
            if (db.ExecuteSql(sql)) {
                if (colSName > 0)
                    grid.SetTextMatrix(row, colSName, code);
            } else {
                failed << QStringLiteral("【") + pinyinRowName(grid, row, id) + QStringLiteral("】") + UserDbMessage(db);
                WriteErrLog(QStringLiteral("mdlString"), QStringLiteral("BuildPinyinCodes"), sql, db.LastError());
            }
        }
        if (progress)
            progress->SetProgressValue(int(std::lround(row * 100.0 / n)));
    }
    if (failed.isEmpty()) {
        MsgBox(QStringLiteral("拼音码生成成功！"), MsgService::OKOnly, MsgService::Information);
    } else {
        // The records are named, the first ten of a long list.
        constexpr int kNamed = 10;
        QString text = QStringLiteral("拼音码生成未全部完成：%1条记录未能保存：").arg(failed.size());
        for (int i = 0; i < failed.size() && i < kNamed; ++i)
            text += QChar(13) + failed.at(i);
        if (failed.size() > kNamed)
            text += QChar(13) + QStringLiteral("……其余%1条记录同样未能保存。").arg(failed.size() - kNamed);
        MsgBox(text, MsgService::OKOnly, MsgService::Exclamation);
    }
    if (progress)
        progress->SetProgressOff();
}

// ---- password scrambling ----------------------------------------------------------------

namespace
{
const QString ScrambleAlphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefghijklmnopqrstuvwxyz");
}

QString EncryptString(const QString &strText, const std::function<int()> &draw)
{
    if (strText.isEmpty())
        return QString();
    QString out;
    const QByteArray bytes = GbkBytes(strText);
    out.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        const int r = qBound(0, draw(), 5);
        const int x = int(uchar(c)) ^ r;
        out += ScrambleAlphabet.at(x % 62);
        out += ScrambleAlphabet.at(8 * (x / 62) + r);
    }
    return out;
}

QString EncryptString(const QString &strText)
{
    return EncryptString(strText, [] { return int(QRandomGenerator::global()->bounded(6)); });
}

std::optional<QString> DecryptString(const QString &strText)
{
    QByteArray bytes;
    bytes.reserve(strText.size() / 2 + 1);
    for (qsizetype i = 0; i < strText.size(); i += 2) {
        const qsizetype p = ScrambleAlphabet.indexOf(strText.at(i));
        // A missing second character at the end of an odd-length text counts as "A".
        const qsizetype q = i + 1 < strText.size() ? ScrambleAlphabet.indexOf(strText.at(i + 1)) : 0;
        if (p < 0 || q < 0)
            return std::nullopt;
        const qsizetype x = 62 * (q / 8) + p;
        if (x > 255)
            return std::nullopt;
        bytes += char(x ^ (q % 8));
    }
    bool ok = false;
    const QString text = FromGbk(bytes, &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

bool PasswordMatches(const QString &strStored, const QString &strTyped)
{
    const std::optional<QString> clear = DecryptString(strStored);
    return clear && clear->trimmed() == strTyped.trimmed();
}

// ---- codes ----------------------------------------------------------------------------

QString GetNextCode(const QString &strCode)
{
    auto isDigit = [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); };
    qsizetype start = 0;
    while (start < strCode.size() && !isDigit(strCode.at(start)))
        ++start;
    if (start >= strCode.size())
        return QStringLiteral("1");
    qsizetype end = start;
    while (end < strCode.size() && isDigit(strCode.at(end)))
        ++end;
    QString digits = strCode.mid(start, end - start);
    qsizetype i = digits.size() - 1;
    while (i >= 0 && digits.at(i) == QLatin1Char('9'))
        digits[i--] = QLatin1Char('0');
    if (i < 0)
        digits.prepend(QLatin1Char('1'));
    else
        digits[i] = QChar(digits.at(i).unicode() + 1);
    return strCode.left(start) + digits + strCode.mid(end);
}

// ---- weighing-scale bar codes -----------------------------------------------------------

void ParseScaleBarCode(const QString &strBarCode, QString &strMode, QString &strCode, double &dQty,
                       double &dMoney)
{
    if (strMode.isEmpty())
        strMode = QString::fromLatin1(DefaultBarCodeMode);
    QString qty, money;
    strCode.clear();
    const qsizetype n = qMin(strBarCode.size(), strMode.size());
    for (qsizetype i = 0; i < n; ++i) {
        const QChar letter = strMode.at(i);
        const QChar c = strBarCode.at(i);
        if (letter == QLatin1Char('W'))
            strCode += c;
        else if (letter == QLatin1Char('N'))
            qty += c;
        else if (letter == QLatin1Char('E'))
            money += c;
    }
    dQty = Vb::Val(qty) / 100;
    dMoney = Vb::Val(money) / 100;
}
