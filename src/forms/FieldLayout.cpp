/*
 * Turns rows that describe fields into control rectangles in twips, without creating a widget. The
 * readers copy a recordset into plain structs, and the layout functions walk those once, in the
 * given order, keeping a running top edge. Fields of one layout row must therefore arrive next to
 * each other. ReadFormMetrics looks at the current row without moving on, so on a shared recordset
 * it has to run before ReadFieldRows, which reads to the end.
 */
#include "FieldLayout.h"

#include "ControlItems.h"
#include "Recordset.h"
#include "VbRuntime.h"

namespace
{
const int kMargin = 120;
const int kLabelDrop = 50;
const int kButtonWidth = 350;
const int kOpenButtonWidth = 700;

// Ties go to the even neighbour: 2.5 gives 2, 3.5 gives 4.
int halfEven(double v) { return Vb::CInt(QVariant(v)); }
}  // namespace

int LayoutNumber(const QString &text) { return halfEven(Vb::Val(text)); }

bool IsListField(const QString &fieldName) { return fieldName.toLower() == QLatin1String("zzcxtype"); }

FormLayout LayoutInputForm(const FormMetrics &m, const QList<FieldRow> &rows)
{
    FormLayout out;
    const int L = m.lblWidth, C = m.ColWidth, H = m.RowHeight, S = m.SpaceColWidth, V = m.SpaceRowHeight;
    int rowTop = kMargin;
    // Starting at 0 makes a first field on Row 1 count as a new row, so it moves down by V: with V
    // 100 it sits at 220. Fields on a leading Row 0 stay at 120 and add nothing to Rows, because
    // rowSpan is still -1.
    int prevRow = 0;
    int rowHeight = 0;   // tallest field of the current layout row
    int rowSpan = -1;    // RowCount counted into Rows for the current layout row
    for (const FieldRow &f : rows) {
        // Dividing by 2.0 keeps the half columns. With L 1000, C 2000 and S 200, Col 3 gives 0.5 *
        // 3200 + 120 = 1720; integer division would put it at 120, on top of Col 2.
        const int cellLeft = halfEven((f.Col / 2.0 - 1.0) * (L + C + S) + kMargin);
        const int fieldHeight = H * f.RowCount;
        if (f.Row != prevRow) {
            // A new layout row starts below the tallest field of the row above.
            rowTop += rowHeight + V;
            rowHeight = 0;
            out.Rows += f.RowCount;
            rowSpan = f.RowCount;
        } else if (rowSpan >= 0 && f.RowCount > rowSpan) {
            // Only the growth over the tallest span so far is added: RowCounts 1, 3, 2 on one row
            // add 1, then 2, then nothing, so Rows rises by 3.
            out.Rows += f.RowCount - rowSpan;
            rowSpan = f.RowCount;
        }
        rowHeight = qMax(rowHeight, fieldHeight);
        // The control starts S inside its label's width, so this width ends it S short of the next
        // cell. With L 1000, C 2000, S 200 and one column from 120, it runs from 920 to 3120 and
        // the next cell starts at 3320.
        const int W = f.ColCount * (L + C + S) - L;

        QString code = f.Code;
        // A remark's own code is replaced by one made from its position: Row 3, Col 2 gives
        // rem_ark32.
        if (f.Style == 8)
            code = QStringLiteral("rem_ark") + QString::number(f.Row) + QString::number(f.Col);
        const QString caption = f.NotNull == 1 ? f.Title + QStringLiteral("*") : f.Title;

        // A check box gets no label; its caption travels in its own spec.
        if (f.Style != 3) {
            ControlSpec label;
            label.Kind = FieldKind::Label;
            label.Code = code;
            label.Caption = caption;
            label.Twips = QRect(cellLeft, rowTop + kLabelDrop, f.Style == 8 ? L + W : L, fieldHeight);
            out.Specs.append(label);
        }

        const int style = f.Style == 7 ? 0 : f.Style;
        const int left = cellLeft + L - S;
        ControlSpec c;
        c.Code = code;
        c.Caption = caption;
        c.Twips = QRect(left, rowTop, W, fieldHeight);
        bool control = true;
        switch (style) {
        case 0: {
            c.Kind = FieldKind::Text;
            c.IsMul = f.RowCount > 1 ? 1 : 0;
            c.DataType = f.DataType;
            c.NotNull = f.NotNull;
            c.Disabled = c.Locked = f.IsLocked == 1;
            const QString lower = code.toLower();
            c.Password = lower == QLatin1String("pwd") || lower == QLatin1String("pwdex");
            break;
        }
        case 1:
            c.Kind = FieldKind::Combo;
            c.NotNull = f.NotNull;
            c.FillListNow = IsListField(code);
            c.Disabled = f.IsLocked == 1;
            break;
        case 2:
            c.Kind = FieldKind::Date;
            // For a date, the spec's DataType carries the display format, not the field's data
            // type.
            c.DataType = f.DataFormat;
            c.Disabled = f.IsLocked == 1;
            break;
        case 3:
            c.Kind = FieldKind::Check;
            c.Disabled = f.IsLocked == 1;
            break;
        // A remark row, or a style not listed here, gets its label only. The button block below
        // still runs for it.
        default:
            control = false;
            break;
        }
        if (control)
            out.Specs.append(c);

        if (f.HasButton == 1 || f.HasButton == 2) {
            ControlSpec b;
            b.Kind = f.HasButton == 1 ? FieldKind::Button : FieldKind::UpDown;
            b.Code = code;
            b.Caption = QStringLiteral("...");
            b.Twips = QRect(left + W, rowTop, kButtonWidth, fieldHeight);
            out.Specs.append(b);
            if (f.HasButton == 1 && code.toLower() == QLatin1String("filepath")) {
                ControlSpec open;
                open.Kind = FieldKind::Button;
                open.Code = code + QStringLiteral("open");
                open.Caption = QStringLiteral("查看");
                open.Twips = QRect(left + W + kButtonWidth, rowTop, kOpenButtonWidth, fieldHeight);
                out.Specs.append(open);
            }
        }
        prevRow = f.Row;
    }
    return out;
}

QList<ControlSpec> LayoutQueryForm(const FormMetrics &m, const QList<QueryColumn> &columns)
{
    QList<ControlSpec> out;
    const int L = m.lblWidth, C = m.ColWidth, H = m.RowHeight, S = m.SpaceColWidth, V = m.SpaceRowHeight;
    const int W = C + S;
    int rowTop = kMargin;
    // The slot names the next free place. The wrap to a new row waits until another column
    // arrives, so fieldHeight has been set by then.
    int slot = 2;  // 2 first column, 4 second, 6 row full
    int fieldHeight = 0;
    for (const QueryColumn &q : columns) {
        const bool dateRange = q.DataType == 7;
        const bool range = dateRange || q.DataType == 3 || q.DataType == 5;
        if (range && slot == 4)
            slot = 6;  // a range never starts in the second column
        if (slot == 6) {
            rowTop += fieldHeight + V;
            slot = 2;
        }
        const int cellLeft = (slot / 2 - 1) * (L + C + S) + kMargin;
        fieldHeight = H;

        ControlSpec label;
        label.Kind = FieldKind::Label;
        label.Code = q.Key;
        label.Caption = q.Title;
        label.Twips = QRect(cellLeft, rowTop + kLabelDrop, L, H);
        out.append(label);

        if (!range) {
            ControlSpec c;
            c.Kind = FieldKind::Combo;
            c.Code = q.Key;
            c.Caption = q.Title;
            c.Twips = QRect(cellLeft + L - S, rowTop, W, H);
            c.FirstEntry = QStringLiteral("所有");
            c.FillListNow = IsListField(q.Key);
            out.append(c);
            slot += 2;
            continue;
        }
        ControlSpec start;
        start.Kind = dateRange ? FieldKind::Date : FieldKind::Text;
        // The suffixes keep the two ends of a range apart, while the Tag holds the bare key on
        // both.
        start.Code = q.Key + QStringLiteral("start");
        start.Caption = q.Title + QStringLiteral("从");
        start.Twips = QRect(cellLeft + L - S, rowTop, W, H);
        start.DataType = q.DataType;
        start.Tag = q.Key;
        if (dateRange)
            start.DaysBeforeToday = 365;
        out.append(start);

        ControlSpec to;
        to.Kind = FieldKind::Label;
        to.Code = q.Key + QStringLiteral("end");
        to.Caption = QStringLiteral("至");
        // This label takes the place of a second column's label, so the end control lines up with
        // the choices above and below. With L 1000, C 2000 and S 200 the label sits at 3320 and
        // the end control at 4120, which is 3320 + L - S.
        to.Twips = QRect(cellLeft + L + C + S, rowTop, L, H);
        out.append(to);

        // The copy brings over kind, data type and tag; the day offset must be cleared again, or a
        // date range would end where it starts.
        ControlSpec end = start;
        end.Code = q.Key + QStringLiteral("end");
        end.Caption = q.Title;
        end.Twips = QRect(cellLeft + 2 * L + C, rowTop, W, H);
        end.DaysBeforeToday = 0;
        out.append(end);
        slot += 4;
    }
    return out;
}

namespace
{
int metric(Recordset &rs, const char *column)
{
    return LayoutNumber(Vb::CStr(rs.Value(QString::fromLatin1(column))));
}

// A number column that must convert; false (value kept) when it holds no number. A
// missing column keeps the value.
bool mustNumber(Recordset &rs, const char *column, int &value, QString *error)
{
    const QString name = QString::fromLatin1(column);
    if (!rs.HasField(name))
        return true;
    const QVariant v = rs.Value(name);
    // Null is refused here as well, before CInt gets to see the value.
    if (!v.isValid() || v.isNull() || !Vb::IsNumeric(v)) {
        if (error)
            *error = QStringLiteral("字段 %1 的值不是数字：%2").arg(name, Vb::CStr(v));
        return false;
    }
    value = Vb::CInt(v);
    return true;
}

void optNumber(Recordset &rs, const char *column, int &value)
{
    // Unlike mustNumber, a column that is present always overwrites the value and never stops the
    // reading.
    const QString name = QString::fromLatin1(column);
    if (rs.HasField(name))
        value = halfEven(Vb::Val(Vb::CStr(rs.Value(name))));
}

void optText(Recordset &rs, const char *column, QString &value)
{
    const QString name = QString::fromLatin1(column);
    if (rs.HasField(name))
        value = Vb::CStr(rs.Value(name));
}
}  // namespace

FormMetrics ReadFormMetrics(Recordset &rs)
{
    FormMetrics m;
    if (rs.Eof())
        return m;
    m.lblWidth = metric(rs, "lblWidth");
    m.ColWidth = metric(rs, "ColWidth");
    m.RowHeight = metric(rs, "RowHeight");
    m.SpaceColWidth = metric(rs, "SpaceColWidth");
    m.SpaceRowHeight = metric(rs, "SpaceRowHeight");
    return m;
}

bool ReadFieldRows(Recordset &rs, QList<FieldRow> &rows, QString *error)
{
    // The row is appended only after its required columns have converted, so a failing row leaves
    // nothing behind in rows, and the recordset stays on it. Rows already in the list are kept,
    // not cleared.
    FieldRow f;  // a column missing from the rows keeps what it held
    for (; !rs.Eof(); rs.MoveNext()) {
        optText(rs, "Code", f.Code);
        optText(rs, "Title", f.Title);
        // The checks stop at the first failure, so the error names the first bad column in this
        // order.
        if (!mustNumber(rs, "Style", f.Style, error) || !mustNumber(rs, "Row", f.Row, error)
            || !mustNumber(rs, "Col", f.Col, error) || !mustNumber(rs, "RowCount", f.RowCount, error)
            || !mustNumber(rs, "ColCount", f.ColCount, error))
            return false;
        optNumber(rs, "HasButton", f.HasButton);
        optNumber(rs, "DataType", f.DataType);
        optNumber(rs, "DataFormat", f.DataFormat);
        optNumber(rs, "IsLocked", f.IsLocked);
        optNumber(rs, "NotNull", f.NotNull);
        rows.append(f);
    }
    return true;
}

bool ReadQueryColumns(Recordset &rs, QList<QueryColumn> &columns, QString *error)
{
    for (; !rs.Eof(); rs.MoveNext()) {
        // The check sits inside the loop, so an empty recordset succeeds with no columns added,
        // whatever fields it has.
        for (const char *c : {"Key", "Title", "DataType"}) {
            if (!rs.HasField(QString::fromLatin1(c))) {
                if (error)
                    *error = QStringLiteral("缺少字段 %1").arg(QString::fromLatin1(c));
                return false;
            }
        }
        QueryColumn q;
        q.Key = Vb::CStr(rs.Value(QStringLiteral("Key")));
        q.Title = Vb::CStr(rs.Value(QStringLiteral("Title")));
        // DataType is converted leniently: its text is rounded to a whole number, not refused as a
        // bad Style would be.
        q.DataType = halfEven(Vb::Val(Vb::CStr(rs.Value(QStringLiteral("DataType")))));
        columns.append(q);
    }
    return true;
}
