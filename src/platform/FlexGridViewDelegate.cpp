// FlexGridView's cells: painting (colours, outline, pictures, check boxes, texts) and the
// in-cell editors (text, combo list, date).

#include "FlexGridViewPrivate.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QIcon>
#include <QLineEdit>
#include <QPainter>

namespace FlexGridPaint
{
// Paints the grid's body cells and runs their in-cell editors, reading everything from the grid
// rather than from the model. paint works from back to front: background, outline button, picture,
// check box, text, "..." button, focus frame. createEditor chooses the widget, loadText fills it
// from the grid's edit text, pushText sends changes back, and setModelData commits the edit.
// loadText and pushText share m_loading, so a change made by one doesn't set off the other.
Qt::Alignment qtAlignment(int a)
{
    Qt::Alignment h = Qt::AlignLeft;
    // The codes run down each column of a 3 by 3 square: 0 to 2 left, 3 to 5 centre, 6 to 8 right,
    // each from top to bottom. So 5 is centre and bottom, 7 is right and middle; a code outside 0
    // to 8 ends up left and middle.
    if (a == 3 || a == 4 || a == 5)
        h = Qt::AlignHCenter;
    else if (a == 6 || a == 7 || a == 8)
        h = Qt::AlignRight;
    Qt::Alignment v = Qt::AlignVCenter;
    if (a == 0 || a == 3 || a == 6)
        v = Qt::AlignTop;
    else if (a == 2 || a == 5 || a == 8)
        v = Qt::AlignBottom;
    return h | v;
}

QString cellLines(QString text)
{
    // The pairs must go first; replacing single returns first would turn one "\r\n" into two line
    // breaks.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}
}

using namespace FlexGridPaint;

namespace
{
// A column's alignment for a text; "general" puts numbers right and texts left.
Qt::Alignment cellAlignment(int a, int dataType, const QString &text)
{
    // Outside 0 to 8 the content decides: long and double columns go right, and so does a text
    // that parses as a number, such as "12.5" in a text column. An empty text in another column
    // stays left.
    if (a < 0 || a > 8) {
        bool number = dataType == FlexGrid::dtLong || dataType == FlexGrid::dtDouble;
        if (!number && !text.isEmpty()) {
            bool ok = false;
            text.toDouble(&ok);
            number = ok;
        }
        return (number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    }
    return qtAlignment(a);
}
void drawPicture(QPainter *p, const QVariant &pic, const QRect &rect, int alignment)
{
    QPixmap pm;
    // The exact type test keeps a value that can merely be converted to an icon out of this
    // branch.
    if (pic.canConvert<QIcon>() && pic.metaType() == QMetaType::fromType<QIcon>()) {
        const QIcon icon = pic.value<QIcon>();
        // Icons are at most 16 pixels and leave a pixel free above and below: a 12 pixel row gives
        // an icon of 10.
        const int side = qMin(16, rect.height() - 2);
        pm = icon.pixmap(side, side);
    } else if (pic.metaType() == QMetaType::fromType<QPixmap>()) {
        pm = pic.value<QPixmap>();
    } else if (pic.metaType() == QMetaType::fromType<QImage>()) {
        pm = QPixmap::fromImage(pic.value<QImage>());
    }
    // An empty picture, or a value of another type, draws nothing.
    if (pm.isNull())
        return;
    if (alignment == 9) {  // stretch
        p->drawPixmap(rect, pm);
        return;
    }
    // The size is taken in logical pixels, so a 32 pixel picture with a device ratio of 2 counts
    // as 16. Larger pictures are limited to the cell, smaller ones are not enlarged.
    const QSize s = pm.deviceIndependentSize().toSize().boundedTo(rect.size());
    const QRect target = QStyle::alignedRect(Qt::LeftToRight, qtAlignment(alignment), s, rect);
    p->drawPixmap(target, pm);
}
}

// The list editor reports its popup opening and closing to the grid and keeps the parsed list, in
// which loadText looks up values. It has no Q_OBJECT, which is why the delegate finds it with
// dynamic_cast and not qobject_cast.
class FlexComboEditor : public QComboBox
{
public:
    FlexComboEditor(FlexGrid *grid, QWidget *parent) : QComboBox(parent), g(grid) {}
    void showPopup() override
    {
        // Sent before the popup opens, so a handler runs before the list is seen.
        emit g->ComboDropDown(g->EditRow(), g->EditCol());
        QComboBox::showPopup();
    }
    void hidePopup() override
    {
        QComboBox::hidePopup();
        bool finish = false;
        emit g->ComboCloseUp(g->EditRow(), g->EditCol(), finish);
    }
    FlexGrid::ComboListInfo info;

private:
    FlexGrid *g;
};

bool FlexGridDelegate::dateWithTime(const QString &format)
{
    // The letter m doesn't count, as it also stands for months: "dd.mm.yyyy" has no time,
    // "dd.mm.yyyy hh:nn" has one.
    return format.contains(QLatin1Char('h'), Qt::CaseInsensitive) || format.contains(QLatin1Char('n'), Qt::CaseInsensitive);
}

void FlexGridDelegate::paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    FlexGrid *g = v->Grid();
    // Model rows leave out the fixed rows, which the header paints: with one fixed row, model row
    // 0 is grid row 1. Columns are numbered alike in both.
    const int r = index.row() + g->FixedRows();
    const int c = index.column();
    if (r >= g->Rows() || c >= g->Cols())
        return;
    const QRect rect = option.rect;
    const bool fixedCol = c < g->FixedCols();
    const bool current = r == g->Row() && c == g->Col();

    // background
    bool selected = false;
    if (!fixedCol && g->IsSelected(r)) {
        const int mode = g->SelectionMode();
        // The selection may have been extended to the left, so the two columns are put in order
        // first.
        const int lo = qMin(g->Col(), g->ColSel()), hi = qMax(g->Col(), g->ColSel());
        const bool inCols = mode == FlexGrid::smByRow || mode == FlexGrid::smListBox || (c >= lo && c <= hi);
        // When the selection is just the current cell in free mode, that cell keeps its ordinary
        // colours and only the focus frame marks it.
        const bool single = mode == FlexGrid::smFree && g->Row() == g->RowSel() && g->Col() == g->ColSel();
        selected = inCols && !(single && current);
    }
    // A negative value means the cell has no colour of its own; 0 is a real colour, black. The
    // first match below wins: selection, cell, fixed column, subtotal, alternate row, plain.
    const qint64 cellBack = g->Cell(FlexGrid::cpBackColor, r, c).toLongLong();
    QColor back;
    if (selected)
        back = FlexGridView::ColorFromBGR(g->BackColorSel());
    else if (cellBack >= 0)
        back = FlexGridView::ColorFromBGR(cellBack);
    else if (fixedCol)
        back = FlexGridView::ColorFromBGR(g->BackColorFixed());
    else if (g->IsSubtotal(r) && g->OutlineBar() == 0)
        back = FlexGridView::ColorFromBGR(g->BackColorSubtotal());
    else if (g->BackColorAlternate() != 0 && ((r - g->FixedRows()) & 1))
        back = FlexGridView::ColorFromBGR(g->BackColorAlternate());
    else
        back = FlexGridView::ColorFromBGR(g->BackColor());
    p->fillRect(rect, back);

    QRect content = rect.adjusted(2, 0, -2, 0);

    // outline
    if (c == g->OutlineCol() && g->OutlineBar() != 0 && !fixedCol) {
        // An empty rectangle means this row has no button to draw.
        const QRect button = v->OutlineButtonRect(r, rect);
        if (!button.isEmpty()) {
            p->save();
            p->setPen(QColor(128, 128, 128));
            p->setBrush(Qt::white);
            p->drawRect(button.adjusted(0, 0, -1, -1));
            p->setPen(Qt::black);
            const QPoint mid = button.center();
            p->drawLine(mid.x() - 2, mid.y(), mid.x() + 2, mid.y());
            // The second stroke turns the minus into a plus for a row that isn't expanded.
            if (g->IsCollapsed(r) != FlexGrid::olExpanded)
                p->drawLine(mid.x(), mid.y() - 2, mid.x(), mid.y() + 2);
            p->restore();
        }
        // The indent applies with or without a button, so rows of one level line up: level 2
        // starts 2 + 28 + 9 + 4 = 43 pixels from the left. Picture, check box and text all use the
        // reduced area, so this must come before them.
        content.setLeft(rect.left() + 2 + g->RowOutlineLevel(r) * OutlineIndent + OutlineButton + 4);
    }

    // picture
    const QVariant pic = g->Cell(FlexGrid::cpPicture, r, c);
    if (pic.isValid()) {
        const int pa = g->Cell(FlexGrid::cpPictureAlignment, r, c).toInt();
        drawPicture(p, pic, content, pa);
    }

    // check box
    const int checked = g->Cell(FlexGrid::cpChecked, r, c).toInt();
    const bool boolCol = !fixedCol && g->ColDataType(c) == FlexGrid::dtBoolean;
    if (boolCol || checked == 1 || checked == 2) {
        QStyleOptionButton box;
        // A boolean column takes its state from the cell's text. Elsewhere 1 draws a ticked box, 2
        // an empty one, and other values draw none.
        const bool on = boolCol ? FlexGrid::TextIsTrue(g->TextMatrix(r, c)) : checked == 1;
        box.state = QStyle::State_Enabled | (on ? QStyle::State_On : QStyle::State_Off);
        const QSize s = v->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &box, v).size();
        const int a = g->Cell(FlexGrid::cpAlignment, r, c).toInt();
        // Without an explicit alignment a box is centred, unlike a text.
        const Qt::Alignment al = (a < 0 || a > 8) ? Qt::AlignCenter : qtAlignment(a);
        box.rect = QStyle::alignedRect(Qt::LeftToRight, al, s, content);
        v->style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, p, v);
    }

    // text
    if (!boolCol) {
        // Boolean columns never get here, so their stored text doesn't show beside the box.
        const QString text = g->DisplayText(r, c);
        if (!text.isEmpty()) {
            const qint64 cellFore = g->Cell(FlexGrid::cpForeColor, r, c).toLongLong();
            QColor fore = selected ? FlexGridView::ColorFromBGR(g->ForeColorSel())
                                   : FlexGridView::ColorFromBGR(cellFore >= 0 ? cellFore : g->ForeColor());
            p->save();
            p->setPen(fore);
            if (g->Cell(FlexGrid::cpFontBold, r, c).toBool()) {
                QFont f = option.font;
                f.setBold(true);
                p->setFont(f);
            } else {
                p->setFont(option.font);
            }
            const int a = fixedCol ? g->FixedAlignment(c) : g->Cell(FlexGrid::cpAlignment, r, c).toInt();
            int flags = int(cellAlignment(a, g->ColDataType(c), text));
            if (g->WordWrap())
                flags |= Qt::TextWordWrap;
            // Keeps a long text out of the neighbouring cells; the restore below drops the clip
            // together with the pen and font.
            p->setClipRect(content);
            p->drawText(content, flags, cellLines(text));
            p->restore();
        }
    }

    // cell button of "..." columns on the current cell
    if (current && !fixedCol && FlexGrid::ParseComboList(g->ColComboList(c)).button) {
        QStyleOptionButton b;
        // Only a picture of a button is painted here, no widget is created.
        b.rect = FlexGridView::CellButtonRect(rect);
        b.text = QStringLiteral("...");
        b.state = QStyle::State_Enabled | QStyle::State_Raised;
        v->style()->drawControl(QStyle::CE_PushButton, &b, p, v);
    }

    if (current && v->hasFocus()) {
        p->save();
        p->setPen(QPen(QColor(0, 0, 0), 1, Qt::DotLine));
        p->setBrush(Qt::NoBrush);
        // drawRect with a one pixel pen reaches one pixel past the given size, so the rectangle is
        // reduced to stay inside the cell.
        p->drawRect(rect.adjusted(0, 0, -1, -1));
        p->restore();
    }
}

QWidget *FlexGridDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const
{
    FlexGrid *g = v->Grid();
    const int c = index.column();
    QWidget *w = nullptr;
    // A combo list takes precedence over the column's type, so a date column with a list gets the
    // list editor.
    const FlexGrid::ComboListInfo info = FlexGrid::ParseComboList(g->EditComboList());
    if (info.IsList()) {
        auto *combo = new FlexComboEditor(g, parent);
        combo->info = info;
        combo->setEditable(info.editable);
        for (int i = 0; i < info.texts.size(); ++i)
            combo->addItem(info.texts.at(i), info.values.at(i));
        // Connected only after the items are in: adding the first item can change the current
        // text, which would overwrite the grid's edit text before loadText has read it.
        connect(combo, &QComboBox::currentTextChanged, combo, [this, combo] { pushText(combo); });
        w = combo;
    } else if (g->ColDataType(c) == FlexGrid::dtDate) {
        auto *date = new QDateTimeEdit(parent);
        date->setCalendarPopup(true);
        date->setDisplayFormat(dateWithTime(g->ColFormat(c)) ? QStringLiteral("yyyy-MM-dd HH:mm:ss")
                                                             : QStringLiteral("yyyy-MM-dd"));
        connect(date, &QDateTimeEdit::dateTimeChanged, date, [this, date] { pushText(date); });
        w = date;
    } else {
        auto *line = new QLineEdit(parent);
        line->setFrame(false);
        // textEdited reports only the user's typing, so setText in loadText doesn't come back
        // through here.
        connect(line, &QLineEdit::textEdited, line, [this, line] { pushText(line); });
        w = line;
    }
    // Qt declares createEditor const, yet the open editor has to be remembered. The QPointer
    // becomes null by itself when the widget is deleted.
    const_cast<FlexGridDelegate *>(this)->editor = w;
    return w;
}

QString FlexGridDelegate::editorText(QWidget *w)
{
    if (auto *combo = dynamic_cast<FlexComboEditor *>(w)) {
        const int i = combo->currentIndex();
        // While the text matches the current item, the item's value is returned: "Red" stored with
        // value "2" gives "2". A text typed over it is returned as typed.
        if (i >= 0 && combo->currentText() == combo->itemText(i))
            return combo->itemData(i).toString();
        return combo->currentText();
    }
    if (auto *date = qobject_cast<QDateTimeEdit *>(w))
        return date->dateTime().toString(date->displayFormat());
    if (auto *line = qobject_cast<QLineEdit *>(w))
        return line->text();
    return QString();
}

void FlexGridDelegate::pushText(QWidget *w) const
{
    // Stops the loop in which a text set by loadText would be sent back to the grid, and a text
    // sent to the grid would be loaded again.
    if (m_loading)
        return;
    m_loading = true;
    v->Grid()->SetEditText(editorText(w));
    m_loading = false;
}

void FlexGridDelegate::loadText(QWidget *w) const
{
    if (m_loading)
        return;
    m_loading = true;
    const QString text = v->Grid()->EditText();
    if (auto *combo = dynamic_cast<FlexComboEditor *>(w)) {
        // The grid's text is looked up among the values, not the shown texts. An unknown value is
        // shown as it is in an editable list and leaves a fixed list without a choice.
        const int i = combo->info.values.indexOf(text);
        if (i >= 0)
            combo->setCurrentIndex(i);
        else if (combo->isEditable())
            combo->setEditText(text);
        else
            combo->setCurrentIndex(-1);
    } else if (auto *date = qobject_cast<QDateTimeEdit *>(w)) {
        // Three attempts: full date and time, then the first ten characters as a date at midnight,
        // then today. "2024-03-05 10:30" lacks seconds and so gives 2024-03-05 00:00:00; an empty
        // text gives today.
        QDateTime dt = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (!dt.isValid())
            dt = QDateTime(QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
        if (!dt.isValid())
            dt = QDateTime(QDate::currentDate(), QTime(0, 0));
        date->setDateTime(dt);
    } else if (auto *line = qobject_cast<QLineEdit *>(w)) {
        // An unchanged text is left alone, since setting and selecting it again would disturb the
        // cursor while the user types.
        if (line->text() != text) {
            line->setText(text);
            line->selectAll();
        }
    }
    m_loading = false;
}

void FlexGridDelegate::setModelData(QWidget *w, QAbstractItemModel *, const QModelIndex &) const
{
    FlexGrid *g = v->Grid();
    // Without an edit in progress, a commit from Qt is ignored.
    if (!g->IsEditing())
        return;
    // The editor's final text has to reach the grid before CommitEdit; the model passed in is not
    // used.
    g->SetEditText(editorText(w));
    v->m_committing = true;
    g->CommitEdit();
    v->m_committing = false;
}

void FlexGridDelegate::updateEditorGeometry(QWidget *w, const QStyleOptionViewItem &option, const QModelIndex &) const
{
    w->setGeometry(option.rect);
}
