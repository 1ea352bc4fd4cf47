// Saving a book as .xlsx: cell values and their formats, merges, widths and heights, page
// set-up and breaks, pictures, and the shapes drawn into one picture.

#include "clsExcel.h"
#include "UserFile.h"

#include "SheetValues.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <cerrno>
#include <cstdio>

namespace
{
// Builds the formula of a defined name with absolute references. Rows 2 to 5 of columns 1 to 3 on
// a sheet called Data give ='Data'!$A$2:$C$5, a single cell gives only $A$2, and a first row below
// 1 stands for whole columns, as in $A:$C.
QString SheetRef(const QString &sheet, const clsExcel::Range &r)
{
    QString quoted = sheet;
    // Inside a quoted sheet name an apostrophe has to be doubled, or it would end the name early.
    quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
    const QString c1 = clsExcel::ColumnLetter(r.col1), c2 = clsExcel::ColumnLetter(r.col2);
    const QString area = r.row1 < 1 ? QStringLiteral("$%1:$%2").arg(c1, c2)
                         : (r.row1 == r.row2 && r.col1 == r.col2)
                             ? QStringLiteral("$%1$%2").arg(c1).arg(r.row1)
                             : QStringLiteral("$%1$%2:$%3$%4").arg(c1).arg(r.row1).arg(c2).arg(r.row2);
    return QStringLiteral("='%1'!%2").arg(quoted, area);
}

// The shapes of a sheet drawn into one transparent picture at 96 dots per inch; the
// picture's top-left corner in pixels goes to *left and *top. False when there is nothing to
// draw or the picture cannot be written.
bool DrawShapes(const QList<clsExcel::Shape> &shapes, const QString &file, int *left, int *top)
{
    if (shapes.isEmpty())
        return false;
    // Shapes are measured in points, 72 to the inch, so 72 points become 96 pixels.
    const double px = 96.0 / 72.0;
    QRectF bounds;
    // The two points added on each side leave room for the pen and give a purely horizontal or
    // vertical line an area.
    for (const clsExcel::Shape &sh : shapes)
        bounds = bounds.united(QRectF(QPointF(sh.x1, sh.y1), QPointF(sh.x2, sh.y2)).normalized().adjusted(-2, -2, 2, 2));
    bounds = QRectF(bounds.topLeft() * px, bounds.size() * px).toAlignedRect();
    // Only the top-left corner moves, so what lies above or left of the sheet is cut off and the
    // rest keeps its place.
    bounds.setTopLeft(QPointF(qMax(0.0, bounds.left()), qMax(0.0, bounds.top())));
    // At four bytes a pixel the limit of 64 million pixels keeps the image within about 256 MB.
    if (bounds.width() < 1 || bounds.height() < 1 || bounds.width() * bounds.height() > 64e6)
        return false;
    QImage image(bounds.size().toSize(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels until it is filled.
    image.fill(Qt::transparent);
    {
        // The enclosing block ends the painter before the image is saved.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        // The bounds are already in pixels, so the shift comes before the scale. With a left edge
        // of 10 pixels, a point at x = 30 is scaled to 40 and lands at 30.
        p.translate(-bounds.topLeft());
        p.scale(px, px);
        for (const clsExcel::Shape &sh : shapes) {
            // The painter's scale applies to the pen too, so a weight of 0.75 points draws one
            // pixel wide.
            p.setPen(QPen(Qt::black, sh.weight));
            p.setBrush(Qt::NoBrush);
            const QRectF r = QRectF(QPointF(sh.x1, sh.y1), QPointF(sh.x2, sh.y2)).normalized();
            switch (sh.kind) {
            case clsExcel::Shape::Line:
                p.drawLine(QPointF(sh.x1, sh.y1), QPointF(sh.x2, sh.y2));
                break;
            case clsExcel::Shape::Rectangle:
                p.drawRect(r);
                break;
            case clsExcel::Shape::Ellipse:
                p.drawEllipse(r);
                break;
            case clsExcel::Shape::Arc: {
                // The quarter of the ellipse that joins the start point to the end point.
                const QPointF c = r.center();
                // Screen y grows downwards while Qt's angles run counter-clockwise, hence centre
                // minus point for y. A start point right of the centre gives 0 degrees and an end
                // point above it gives 90, a span of 90.
                const double a1 = std::atan2(c.y() - sh.startY, sh.startX - c.x()) * 180 / M_PI;
                double span = std::atan2(c.y() - sh.endY, sh.endX - c.x()) * 180 / M_PI - a1;
                while (span <= 0)
                    span += 360;  // counter-clockwise from start to end
                // drawArc counts in sixteenths of a degree, so a span of 90 is passed as 1440.
                p.drawArc(r, qRound(a1 * 16), qRound(span * 16));
                break;
            }
            case clsExcel::Shape::Text: {
                if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
                    break;  // text needs the fonts of a graphical program
                QFont font;
                font.setPointSizeF(9);
                p.setFont(font);
                const QRectF box = p.fontMetrics().boundingRect(sh.text).toRectF().translated(sh.x1 + 2, sh.y1 + 2);
                p.fillRect(box.adjusted(-2, -1, 2, 1), QColor(255, 255, 204, 128));
                p.setPen(Qt::blue);
                p.drawText(QPointF(sh.x1 + 2, sh.y1 + 2 + p.fontMetrics().ascent()), sh.text);
                break;
            }
            }
        }
    }
    *left = int(bounds.left());
    *top = int(bounds.top());
    return image.save(file, "PNG");
}

// Milliseconds go into the fractional seconds: 5 s and 250 ms become 5.25.
lxw_datetime ToLxw(const QDateTime &t)
{
    return lxw_datetime{t.date().year(), t.date().month(), t.date().day(), t.time().hour(), t.time().minute(),
                        t.time().second() + t.time().msec() / 1000.0};
}
}  // namespace

// Writes the whole book to the temporary path of a UserFile and commits it only after the library
// has closed the book without error. Rows and columns count from 1 in this class and from 0 in the
// library, hence the many subtractions of 1.
bool clsExcel::Save(QString *error) const
{
    // Written as the user's own file (UserFile): a failed write leaves the old file.
    UserFile out(m_path);
    // Returns false so that each failing step can report and leave in one statement.
    const auto failed = [&](const QString &why) {
        if (error)
            *error = QStringLiteral("无法写入文件：") + m_path + (why.isEmpty() ? QString() : QStringLiteral(" ") + why);
        return false;
    };
    if (!out.IsOpen())
        return failed(out.Failure());
    lxw_workbook *book = workbook_new(QFile::encodeName(out.TempPath()).constData());
    if (!book)
        return failed(QString());
    // Pictures of drawn shapes live until the book is closed (the writer reads them then).
    std::unique_ptr<QTemporaryDir> shapeDir;
    // Numbers the shape pictures across all sheets; a reused name would overwrite a picture the
    // writer has still to read.
    int shapeFiles = 0;
    // Cells with the same code and number format share one format object, which belongs to the
    // book and must not be used after workbook_close.
    QHash<QString, lxw_format *> formats;
    // code: alignment (1 left, 2 centre, 3 right, 4 justify) + 16 wrap + 32 date + 64 date and time;
    // numFormat: the cell's number format, if any
    auto formatFor = [&](int code, const QString &numFormat = QString()) {
        const QString key = QString::number(code) + QLatin1Char('|') + numFormat;
        if (!formats.contains(key)) {
            lxw_format *f = workbook_add_format(book);
            const int a = code & 15;
            format_set_align(f, a == 2 ? LXW_ALIGN_CENTER : a == 3 ? LXW_ALIGN_RIGHT : a == 4 ? LXW_ALIGN_JUSTIFY : LXW_ALIGN_LEFT);
            // The library keeps horizontal and vertical alignment apart, so this second call does
            // not undo the first.
            format_set_align(f, LXW_ALIGN_VERTICAL_CENTER);
            if (code & 16)
                format_set_text_wrap(f);
            if (code & 32)
                format_set_num_format(f, "yyyy-mm-dd");
            if (code & 64)
                format_set_num_format(f, "yyyy-mm-dd hh:mm:ss");
            // A date bit (32 or 64) takes precedence over the cell's own number format.
            if (!numFormat.isEmpty() && !(code & 96))
                format_set_num_format(f, numFormat.toUtf8().constData());
            formats.insert(key, f);
        }
        return formats.value(key);
    };
    for (const Sheet &s : m_sheets) {
        lxw_worksheet *ws = workbook_add_worksheet(book, s.name.toUtf8().constData());
        if (!ws)
            continue;
        // Margins are kept in points and the library wants inches, in the order left, right, top,
        // bottom; 36 points become 0.5.
        worksheet_set_margins(ws, s.margins[4] / 72.0, s.margins[5] / 72.0, s.margins[2] / 72.0, s.margins[3] / 72.0);
        for (auto it = s.colPixels.constBegin(); it != s.colPixels.constEnd(); ++it)
            worksheet_set_column_pixels(ws, lxw_col_t(it.key() - 1), lxw_col_t(it.key() - 1), uint32_t(qRound(it.value())), nullptr);
        for (auto it = s.rowPixels.constBegin(); it != s.rowPixels.constEnd(); ++it) {
            lxw_row_col_options hidden{};
            // Height and hidden flag go out in one call, because a later call for the same row
            // would replace both.
            hidden.hidden = s.hiddenRows.contains(it.key()) ? 1 : 0;
            worksheet_set_row_pixels_opt(ws, lxw_row_t(it.key() - 1), uint32_t(qRound(it.value())), nullptr, &hidden);
        }
        // Hidden rows without a height of their own were not reached by the loop above.
        for (int r : s.hiddenRows) {
            if (s.rowPixels.contains(r))
                continue;
            lxw_row_col_options hidden{};
            hidden.hidden = 1;
            worksheet_set_row_opt(ws, lxw_row_t(r - 1), LXW_DEF_ROW_HEIGHT, nullptr, &hidden);
        }
        // Merges go before the values: merging writes an empty text into the top-left cell, which
        // would otherwise wipe out its value.
        for (const QVector<int> &m : s.merges)
            worksheet_merge_range(ws, lxw_row_t(m[0] - 1), lxw_col_t(m[1] - 1), lxw_row_t(m[2] - 1), lxw_col_t(m[3] - 1), "",
                                  formatFor(s.align.value(Key(m[0], m[1]), 1)));
        for (auto it = s.values.constBegin(); it != s.values.constEnd(); ++it) {
            const lxw_row_t r = lxw_row_t((it.key() >> 32) - 1);
            const lxw_col_t c = lxw_col_t(quint32(it.key()) - 1);
            const int code = s.align.value(it.key(), 1);
            const QString numFormat = s.numFormats.value(it.key());
            // The text format "@" keeps a string such as "12.50" from being turned into a number
            // below.
            const bool asText = numFormat == QLatin1String("@");
            const QVariant &v = it.value();
            const int type = v.typeId();
            if (type == QMetaType::Int || type == QMetaType::LongLong || type == QMetaType::Double
                || type == QMetaType::UInt || type == QMetaType::ULongLong || type == QMetaType::Float) {
                // A real number is written as a number even in a text cell, so "@" is left out of
                // its format.
                worksheet_write_number(ws, r, c, v.toDouble(), formatFor(code, asText ? QString() : numFormat));
            } else if (type == QMetaType::Bool) {
                worksheet_write_boolean(ws, r, c, v.toBool() ? 1 : 0, formatFor(code));
            } else if (type == QMetaType::QDate && v.toDate().isValid()) {
                lxw_datetime d = ToLxw(v.toDate().startOfDay());
                // Masking with 31 keeps alignment and wrapping before the date bit is added: 19
                // becomes 51. An invalid date fails the test above and goes to the text branch.
                worksheet_write_datetime(ws, r, c, &d, formatFor((code & 31) | 32));
            } else if (type == QMetaType::QDateTime && v.toDateTime().isValid()) {
                lxw_datetime d = ToLxw(v.toDateTime());
                worksheet_write_datetime(ws, r, c, &d, formatFor((code & 31) | 64));
            } else {
                // Texts that read as numbers or rates go out as numbers in the format they
                // show; codes with leading zeros and long digit runs (bar codes, bill codes,
                // card numbers) stay texts.
                const QString text = v.toString();
                QString shown;
                // Only a Double result counts as a number. The cell's own format then wins over
                // the one in shown, and an empty text that yields no number writes nothing.
                const QVariant number = asText ? QVariant() : SheetValues::ValueOfText(text, &shown);
                if (number.typeId() == QMetaType::Double)
                    worksheet_write_number(ws, r, c, number.toDouble(), formatFor(code, numFormat.isEmpty() ? shown : numFormat));
                else if (!text.isEmpty())
                    worksheet_write_string(ws, r, c, text.toUtf8().constData(), formatFor(code, numFormat));
            }
        }
        // Formats set on cells without a value.
        for (auto it = s.align.constBegin(); it != s.align.constEnd(); ++it)
            if (!s.values.contains(it.key()) && it.value() != 1)
                worksheet_write_blank(ws, lxw_row_t((it.key() >> 32) - 1), lxw_col_t(quint32(it.key()) - 1), formatFor(it.value()));
        std::vector<lxw_row_t> rowBreaks;
        for (int r : s.breakRows)
            rowBreaks.push_back(lxw_row_t(r - 1));
        // The library reads the list up to a 0, so a list holding only that 0 means no breaks. A
        // stored row of 21 becomes 20, a break between rows 20 and 21; stored rows must be 2 or
        // more, since 1 would end the list.
        rowBreaks.push_back(0);
        if (rowBreaks.size() > 1)
            worksheet_set_h_pagebreaks(ws, rowBreaks.data());
        std::vector<lxw_col_t> colBreaks;
        for (int c : s.breakCols)
            colBreaks.push_back(lxw_col_t(c - 1));
        // The same closing 0 is needed for the column list.
        colBreaks.push_back(0);
        if (colBreaks.size() > 1)
            worksheet_set_v_pagebreaks(ws, colBreaks.data());
        for (const Picture &p : s.pictures)
            worksheet_insert_image(ws, lxw_row_t(p.row - 1), lxw_col_t(p.col - 1), QFile::encodeName(p.file).constData());
        // One temporary folder, made at the first sheet with shapes, serves the whole book.
        if (!s.shapes.isEmpty() && !shapeDir)
            shapeDir = std::make_unique<QTemporaryDir>();
        int shapeLeft = 0, shapeTop = 0;
        const QString shapeFile = shapeDir ? shapeDir->filePath(QStringLiteral("shapes%1.png").arg(shapeFiles++)) : QString();
        // Once the folder exists, sheets without shapes get here too; DrawShapes returns false for
        // them and no picture is inserted.
        if (shapeDir && shapeDir->isValid() && DrawShapes(s.shapes, shapeFile, &shapeLeft, &shapeTop)) {
            lxw_image_options at{};
            // The offsets count from the corner of cell A1, and the picture is tied to no cell, so
            // resizing rows or columns leaves it in place.
            at.x_offset = int32_t(shapeLeft);
            at.y_offset = int32_t(shapeTop);
            at.object_position = LXW_OBJECT_DONT_MOVE_DONT_SIZE;
            worksheet_insert_image_opt(ws, 0, 0, QFile::encodeName(shapeFile).constData(), &at);
        }
        // The map's key is written as the name unless nameSpelling holds another spelling for it.
        for (auto it = s.names.constBegin(); it != s.names.constEnd(); ++it)
            workbook_define_name(book, s.nameSpelling.value(it.key(), it.key()).toUtf8().constData(),
                                 SheetRef(s.name, it.value()).toUtf8().constData());
    }
    // The library tells only that a write failed; the system's error of that moment says why
    // (the disk full, say).
    errno = 0;
    const lxw_error rc = workbook_close(book);
    // Copied at once, since later calls may change errno. If it is 0, the library's own message is
    // used instead.
    const int cause = errno;
    if (rc != LXW_NO_ERROR)
        return failed(cause ? UserFile::ReasonOf(cause) : QString::fromUtf8(lxw_strerror(rc)));
    // The file is complete only after workbook_close, so the commit has to come last.
    return out.Commit() || failed(out.Failure());
}
