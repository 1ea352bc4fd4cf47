/*
 * Corrects the searchable text of a finished PDF in two phases. While painting, a Recording makes
 * its Recorder the current one of the thread, and the Recorder gathers the characters and fonts
 * added to it. Corrections() then compares glyph numbers to find which character stands in for a
 * drawn one, so it must be called after painting. Correct() rewrites the ToUnicode maps in the
 * PDF's bytes and shifts the cross-reference offsets to match, and IsCorrected() repeats that
 * rewrite to see whether it still changes something.
 */
#include "PdfTextLayer.h"

#include <QGlyphRun>
#include <QRawFont>
#include <QRegularExpression>
#include <QTextLayout>

#include <cctype>
#include <optional>

namespace PdfTextLayer
{
namespace
{
// One pointer per thread, so documents painted on different threads do not mix their recordings.
thread_local Recorder *tCurrent = nullptr;

// Every character of the basic plane but the surrogates, in order, and where each stands.
const QString &BasicPlane()
{
    // Built once on first use and then shared. It starts at 1 and leaves out the 2048 surrogates,
    // which makes 63487 characters.
    static const QString all = [] {
        QString s;
        s.reserve(0xFFFF);
        for (char32_t uc = 1; uc < 0x10000; ++uc)
            if (!QChar::isSurrogate(uc))
                s.append(QChar(char16_t(uc)));
        return s;
    }();
    return all;
}
// Inverse of BasicPlane's order: U+0041 stands at 64, and U+E000 at 55295, directly after U+D7FF
// at 55294. Callers must keep out 0, surrogates and characters above U+FFFF, which have no place
// in the string.
qsizetype PlaneIndex(char32_t uc) { return uc < 0xD800 ? uc - 1 : uc - 1 - 0x800; }

// The hex digits of a character as a ToUnicode map writes it (UTF-16 code units).
QByteArray Hex(char32_t uc)
{
    QByteArray out;
    const QString s = QString::fromUcs4(&uc, 1);
    // One group of four digits per code unit: U+91D1 becomes "91D1", U+20000 becomes its surrogate
    // pair "D840DC00".
    for (QChar ch : s)
        out += QByteArray::number(ch.unicode(), 16).toUpper().rightJustified(4, '0');
    return out;
}

// The character of a destination written as one UTF-16 code unit; 0 for anything else.
char32_t SingleUnit(const QByteArray &hex)
{
    // Destinations of several units, such as a ligature's letters or a surrogate pair, are not
    // single characters and are therefore left uncorrected.
    if (hex.size() != 4)
        return 0;
    bool ok = false;
    const uint v = hex.toUInt(&ok, 16);
    return ok && !QChar::isSurrogate(v) ? char32_t(v) : 0;
}

QByteArray Corrected(const QByteArray &hex, const QHash<char32_t, char32_t> &corrections)
{
    const char32_t uc = SingleUnit(hex);
    const auto it = corrections.constFind(uc);
    // The 0 that SingleUnit gives for other destinations must not count as a character, so such
    // hex text is returned exactly as it came.
    return uc && it != corrections.cend() ? Hex(it.value()) : hex;
}

// A ToUnicode map with its destinations corrected: a single code, each code of an array,
// and a run of codes (written out as an array when one of its codes changes).
QByteArray CorrectedMap(const QByteArray &map, const QHash<char32_t, char32_t> &corrections)
{
    // Group 1 is the first code, 2 the optional last code, 3 a single destination and 4 the inside
    // of an array. For "<0003> <2FA6>" group 2 first takes the second item, finds no destination
    // after it and gives it back, so 2FA6 ends up in group 3 and the last code is empty.
    static const QRegularExpression entry(
        QStringLiteral("^<([0-9A-Fa-f]+)>\\s*(?:<([0-9A-Fa-f]+)>\\s*)?(?:<([0-9A-Fa-f]+)>|\\[([^\\]]*)\\])\\s*$"));
    static const QRegularExpression code(QStringLiteral("<([0-9A-Fa-f]+)>"));
    QList<QByteArray> lines = map.split('\n');
    bool inRanges = false, inChars = false;
    for (QByteArray &line : lines) {
        const QByteArray t = line.trimmed();
        // The section markers switch the mode: a line of two codes is read as an entry only
        // between the bfchar markers, a line with a first and last code only between the bfrange
        // markers.
        if (t.endsWith("beginbfrange") || t.endsWith("endbfrange")) {
            inRanges = t.endsWith("beginbfrange");
            continue;
        }
        if (t.endsWith("beginbfchar") || t.endsWith("endbfchar")) {
            inChars = t.endsWith("beginbfchar");
            continue;
        }
        if (!inRanges && !inChars)
            continue;
        const QRegularExpressionMatch m = entry.match(QString::fromLatin1(t));
        // A line that does not have the expected form stays as it was.
        if (!m.hasMatch())
            continue;
        const QByteArray first = m.captured(1).toLatin1();
        const QByteArray last = m.captured(2).toLatin1();
        if (inChars && last.isEmpty() && !m.captured(3).isEmpty()) {
            line = '<' + first + "> <" + Corrected(m.captured(3).toLatin1(), corrections) + '>';
        } else if (inRanges && !last.isEmpty() && !m.captured(4).isNull() && m.captured(3).isEmpty()) {
            QByteArray out = '<' + first + "> <" + last + "> [";
            for (const QRegularExpressionMatch &c : code.globalMatch(m.captured(4)))
                out += '<' + Corrected(c.captured(1).toLatin1(), corrections) + "> ";
            line = out + ']';
        } else if (inRanges && !last.isEmpty() && !m.captured(3).isEmpty()) {
            const QByteArray dest = m.captured(3).toLatin1();
            const char32_t start = SingleUnit(dest);
            // Both ends belong to the run, so codes 0010 to 0012 make 3.
            const int count = int(last.toUInt(nullptr, 16)) - int(first.toUInt(nullptr, 16)) + 1;
            bool changes = false;
            // Looks for the first affected character and stops there. A start of 0 (not a single
            // unit) ends the loop at once, so such a run is kept.
            for (int i = 0; start && i < count && !changes; ++i)
                changes = corrections.contains(start + char32_t(i));
            if (!changes)
                continue;
            // A run can only name consecutive characters, so one replaced destination forces an
            // array. With 2FA6 corrected to 91D1, "<0010> <0012> <2FA5>" becomes "<0010> <0012>
            // [<2FA5> <91D1> <2FA7> ]".
            QByteArray out = '<' + first + "> <" + last + "> [";
            for (int i = 0; i < count; ++i)
                out += '<' + Corrected(Hex(start + char32_t(i)), corrections) + "> ";
            line = out + ']';
        }
    }
    return lines.join('\n');
}

// The digits at pos, and where they end.
std::optional<qint64> NumberAt(const QByteArray &text, qsizetype pos, qsizetype *end)
{
    qsizetype e = pos;
    while (e < text.size() && text.at(e) >= '0' && text.at(e) <= '9')
        ++e;
    // No digits means no number. At most 12 digits are accepted, which leaves the conversion to 64
    // bits no room to overflow; end is set only on success.
    if (e == pos || e - pos > 12)
        return std::nullopt;
    *end = e;
    return text.mid(pos, e - pos).toLongLong();
}

// A replacement to be made later; at and length refer to the PDF before any edit is applied.
struct Edit
{
    qsizetype at = 0, length = 0;
    QByteArray text;
};
}  // namespace

void Recorder::Add(const QFont &font, const QString &text)
{
    // Fonts are told apart by their key, so drawing many texts in one font keeps a single copy to
    // search later.
    if (!m_fontKeys.contains(font.key())) {
        m_fontKeys.insert(font.key());
        m_fonts.append(font);
    }
    // toUcs4 joins surrogate pairs, so the set holds whole characters, not code units.
    for (char32_t uc : text.toUcs4())
        m_drawn.insert(uc);
}

QHash<char32_t, char32_t> Recorder::Corrections() const
{
    QHash<char32_t, char32_t> out;
    bool onlyAscii = true;
    for (char32_t uc : m_drawn)
        onlyAscii = onlyAscii && uc < 0x80;
    // When only ASCII was drawn, or nothing at all, the result is empty and the costly search
    // through the fonts is skipped.
    if (onlyAscii)
        return out;
    // Every drawn character in every font: a font's fallbacks are found for each of them.
    QString drawn;
    // The same bounds as in the lookup below: control characters, the space and characters beyond
    // the basic plane take no part in corrections.
    for (char32_t uc : m_drawn)
        if (uc > 0x20 && uc < 0x10000)
            drawn += QString::fromUcs4(&uc, 1);
    QVector<QRawFont> raws;
    for (const QFont &font : m_fonts) {
        // Laying the text out makes Qt choose the real fonts, fallbacks included; the glyph runs
        // then tell which ones it used. A QFont alone does not reveal them.
        QTextLayout layout(drawn, font);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        // The huge width keeps the whole text on this one line; text outside a created line would
        // yield no glyph runs.
        if (line.isValid())
            line.setLineWidth(1e9);
        layout.endLayout();
        for (const QGlyphRun &run : layout.glyphRuns())
            if (run.rawFont().isValid() && !raws.contains(run.rawFont()))
                raws.append(run.rawFont());
    }
    for (const QRawFont &raw : std::as_const(raws)) {
        // The lowest character of each glyph: the one the PDF engine names.
        const QList<quint32> glyphs = raw.glyphIndexesForString(BasicPlane());
        // The position in the glyph list is used as the position in BasicPlane, which holds only
        // if there is exactly one glyph per character; a font that answers otherwise is left out.
        if (glyphs.size() != BasicPlane().size())
            continue;
        QHash<quint32, char32_t> lowest;
        // Characters come in ascending order, so the first one stored for a glyph is the lowest.
        // Glyph 0 stands for a missing character and would tie unrelated ones together.
        for (qsizetype i = 0; i < glyphs.size(); ++i)
            if (glyphs.at(i) && !lowest.contains(glyphs.at(i)))
                lowest.insert(glyphs.at(i), BasicPlane().at(i).unicode());
        for (char32_t uc : m_drawn) {
            if (uc <= 0x20 || uc >= 0x10000 || QChar::isSurrogate(uc))
                continue;
            const quint32 glyph = glyphs.at(PlaneIndex(uc));
            // If U+2FA6 and the drawn U+91D1 share a glyph, the lowest is 2FA6 and the entry 2FA6
            // to 91D1 is made. When the drawn character is itself the lowest, the map already
            // names it and no entry is needed.
            const char32_t named = glyph ? lowest.value(glyph) : 0;
            // Both drawn (a radical and its ideograph): one glyph has one name, the ideograph's.
            if (named && named != uc && !out.contains(named))
                out.insert(named, uc);
        }
    }
    return out;
}

Recorder *Current() { return tCurrent; }

Recording::Recording(Recorder &recorder)
    : m_previous(tCurrent)
{
    // Keeping the previous recorder allows nesting: the inner one receives the text while it
    // lives, then the outer one again. Recordings must end in reverse order, on the thread they
    // began on, and the recorder must outlive them.
    tCurrent = &recorder;
}

Recording::~Recording() { tCurrent = m_previous; }

bool Correct(QByteArray &pdf, const QHash<char32_t, char32_t> &corrections)
{
    // With nothing to correct the layout is not examined, so this succeeds for any bytes.
    if (corrections.isEmpty())
        return true;
    // The maps: "<< /Length n >>", "stream", the map, "endstream".
    QVector<Edit> edits;
    // Walks from map to map by the begincmap keyword and collects edits in ascending position
    // without changing the PDF. The moves below and the order of replacement rely on that.
    for (qsizetype from = 0, at; (at = pdf.indexOf("begincmap", from)) >= 0;) {
        const qsizetype stream = pdf.lastIndexOf("stream\n", at);
        const qsizetype lengthKey = stream < 0 ? -1 : pdf.lastIndexOf("/Length ", stream);
        const qsizetype end = pdf.indexOf("endstream", at);
        // An endstream between the /Length key and the map means that the key belongs to an
        // earlier object. This also catches a "stream" match that is really the tail of a
        // preceding "endstream".
        if (lengthKey < 0 || end < 0 || pdf.lastIndexOf("endstream", at) > lengthKey)
            return false;
        qsizetype numberEnd = 0;
        const std::optional<qint64> length = NumberAt(pdf, lengthKey + 8, &numberEnd);
        const qsizetype data = stream + 7;
        // A declared length reaching beyond endstream would take in bytes that are not the map.
        if (!length || data + *length > end)
            return false;
        const QByteArray map = pdf.mid(data, *length);
        const QByteArray fixed = CorrectedMap(map, corrections);
        if (fixed != map) {
            // The length number and the map are edited separately, as the number may change its
            // width too: a map growing from 998 to 1010 bytes moves everything behind it by 12 + 1
            // = 13.
            edits.append({lengthKey + 8, numberEnd - lengthKey - 8, QByteArray::number(fixed.size())});
            edits.append({data, map.size(), fixed});
        }
        from = end;
    }
    if (edits.isEmpty())
        return true;
    // Translates an offset in the original PDF into the edited one by adding the size change of
    // each edit that starts before it.
    const auto moved = [&](qint64 offset) {
        qint64 shift = 0;
        for (const Edit &e : std::as_const(edits))
            if (e.at < offset)
                shift += e.text.size() - e.length;
        return offset + shift;
    };
    // The cross-reference table: its offsets, and the table's own, follow the edits.
    const qsizetype startKey = pdf.lastIndexOf("startxref");
    // With no line break after the keyword, indexOf gives -1 and the sum is 0, which the next
    // check treats as missing.
    const qsizetype startAt = startKey < 0 ? -1 : pdf.indexOf('\n', startKey) + 1;
    qsizetype startEnd = 0;
    const std::optional<qint64> table = startAt <= 0 ? std::nullopt : NumberAt(pdf, startAt, &startEnd);
    // The offset must lead to a classic table, and the edits must lie before it. The last edit has
    // the highest position, so testing that one is enough.
    if (!table || !pdf.mid(*table, 5).startsWith("xref") || edits.last().at > *table)
        return false;
    // Work goes on in a copy, so a failure in the table below leaves the caller's PDF unchanged.
    QByteArray out = pdf;
    qsizetype pos = out.indexOf('\n', *table) + 1;
    while (pos > 0 && pos < startKey) {
        const qsizetype eol = out.indexOf('\n', pos);
        // A section header has two fields, first object number and entry count; its count tells
        // how many entry lines to step over.
        const QList<QByteArray> head = out.mid(pos, eol - pos).trimmed().split(' ');
        if (head.size() != 2)
            break;  // "trailer"
        pos = eol + 1;
        const int count = head.at(1).toInt();
        for (int i = 0; i < count; ++i) {
            const qsizetype lineEnd = out.indexOf('\n', pos);
            // An entry is 10 digits of offset, a space, 5 digits of generation, a space and the
            // type at index 17, so it needs at least 18 characters.
            if (lineEnd < 0 || lineEnd - pos < 18)
                return false;
            if (out.at(pos + 17) == 'n') {
                const qint64 offset = out.mid(pos, 10).toLongLong();
                // Padding back to 10 digits keeps the table the same size, so the positions still
                // to be visited stay valid. Free entries hold no offset and are left alone.
                out.replace(pos, 10, QByteArray::number(moved(offset)).rightJustified(10, '0'));
            }
            pos = lineEnd + 1;
        }
    }
    // Replacements run from the back of the file to the front. The startxref number lies behind
    // the edits and goes first, then the edits in reverse, so that none of them shifts a position
    // still to be used.
    out.replace(startAt, startEnd - startAt, QByteArray::number(moved(*table)));
    for (auto it = edits.crbegin(); it != edits.crend(); ++it)
        out.replace(it->at, it->length, it->text);
    pdf = out;
    return true;
}

bool IsCorrected(const QByteArray &pdf, const QHash<char32_t, char32_t> &corrections)
{
    QByteArray again = pdf;
    // Correcting a copy must succeed and change nothing. A PDF whose layout Correct refuses
    // therefore also counts as not corrected.
    return Correct(again, corrections) && again == pdf;
}

int PageCount(const QByteArray &pdf)
{
    static const QByteArray key("/Type /Page");
    int pages = 0;
    for (qsizetype at = pdf.indexOf(key); at >= 0; at = pdf.indexOf(key, at + key.size())) {
        // A key at the very end of the data has no next character; the line break put in its place
        // lets it count as a page.
        const char next = at + key.size() < pdf.size() ? pdf.at(at + key.size()) : '\n';
        // "/Type /Pages" is the tree above the pages.
        if (!std::isalnum(static_cast<unsigned char>(next)))
            ++pages;
    }
    return pages;
}
}  // namespace PdfTextLayer
