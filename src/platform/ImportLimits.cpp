/*
 * Turns import limits and unstorable characters into messages for the user, with an empty string
 * meaning there is nothing to refuse. The size check runs on whatever is known so far, and its
 * texts are built by the megabyte and cell-count helpers. The functions keep no state, so they can
 * be called repeatedly while a file is read.
 */
#include "ImportLimits.h"

#include <cmath>

QString MegabytesText(qint64 bytes)
{
    // Multiplying by 10 before rounding up keeps one decimal: 134217729 bytes (128 MB and one
    // byte) give 1280.00001, then 1281, shown as "128.1 MB", while exactly 128 MB gives 1280 and
    // "128 MB".
    const double tenths = std::ceil(double(bytes) * 10 / (1024.0 * 1024.0));
    const qint64 t = qint64(tenths);
    return (t % 10 == 0 ? QString::number(t / 10) : QStringLiteral("%1.%2").arg(t / 10).arg(t % 10)) +
           QStringLiteral(" MB");
}

QString ImportSizeRefusal(qint64 bytes, qint64 cells)
{
    // Both limits are inclusive, and the byte size is reported first when both are passed.
    if (bytes > kMaxImportFileBytes)
        return QStringLiteral("文件太大（%1），一次最多导入 %2，请分成几个文件导入")
            .arg(MegabytesText(bytes), MegabytesText(kMaxImportFileBytes));
    if (cells > kMaxImportCells)
        return TooManyCellsRefusal(kMaxImportCells);
    return {};
}

QString TooManyCellsRefusal(qint64 limit, const QString &what)
{
    return QStringLiteral("数据太多（超过 %1 %2），请分成几个文件导入").arg(limit).arg(what);
}

QString UnstorableText(QStringView text)
{
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c.unicode() == 0)
            return QStringLiteral("含有空字符（NUL）");
        // A valid pair is skipped as a whole. A high surrogate at the end of the text, or one
        // before anything but a low surrogate, falls through to the refusal below.
        if (c.isHighSurrogate() && i + 1 < n && text[i + 1].isLowSurrogate()) {
            ++i;
            continue;
        }
        if (c.isSurrogate())
            return QStringLiteral("含有不成对的 UTF-16 代理字符 U+%1")
                .arg(QString::number(c.unicode(), 16).toUpper());
    }
    return {};
}

QString TextPlace(qint64 row, qint64 col)
{
    return QStringLiteral("第%1行第%2列").arg(row).arg(col);
}
