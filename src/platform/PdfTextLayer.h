#pragma once
// A PDF's text layer reading the characters that were drawn. A font may give one glyph to
// several characters (CJK fonts draw the Kangxi radical ⾦ and the ideograph 金, ⻚ and 页
// alike); Qt's PDF engine then names the lowest of them in the font's ToUnicode map, and a
// viewer's search and copy read ⾦额 where 金额 was printed. The text drawn into a PDF is
// recorded while it is painted; afterwards each character a ToUnicode map names in place of
// a drawn one (the lowest of those sharing the drawn one's glyph) is replaced by the drawn one.
// The pages themselves are not touched: the printed picture stays as it was.

#include <QByteArray>
#include <QFont>
#include <QHash>
#include <QSet>
#include <QString>
#include <QVector>

namespace PdfTextLayer
{
// The characters drawn, and the fonts they were drawn in.
class Recorder
{
public:
    void Add(const QFont &font, const QString &text);
    // Each character a ToUnicode map may name in place of a drawn one, and the drawn one.
    QHash<char32_t, char32_t> Corrections() const;

private:
    QSet<char32_t> m_drawn;
    QVector<QFont> m_fonts;
    QSet<QString> m_fontKeys;
};

// The recorder the text drawn on this thread goes to (none: nothing is recorded).
Recorder *Current();

// Records the text drawn on this thread into recorder while alive.
class Recording
{
public:
    explicit Recording(Recorder &recorder);
    ~Recording();
    Recording(const Recording &) = delete;
    Recording &operator=(const Recording &) = delete;

private:
    Recorder *m_previous;
};

// Applies corrections to the ToUnicode maps of a PDF as QPdfWriter writes it (maps in
// uncompressed streams, one cross-reference table), moving the table's offsets with them.
// False, pdf unchanged, when the file is not laid out so.
bool Correct(QByteArray &pdf, const QHash<char32_t, char32_t> &corrections);

// Whether the ToUnicode maps of a PDF as QPdfWriter writes it name no character in place of
// a drawn one any more: the text layer reads what was drawn.
bool IsCorrected(const QByteArray &pdf, const QHash<char32_t, char32_t> &corrections);

// The number of page objects of a PDF as QPdfWriter writes it (uncompressed objects).
int PageCount(const QByteArray &pdf);
}  // namespace PdfTextLayer
