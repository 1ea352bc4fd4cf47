/*
 * Does the shared work on plain widgets: history lists, clipboard commands, stored splitter sizes,
 * clearing of inputs and icon list behaviour. The three clipboard commands go through edit, which
 * looks for an enclosing grid first and otherwise picks the text box type. Pane sizes are read and
 * set in pixels but stored in twips, one RegPostion row per name, and both directions use the same
 * helpers so that a size survives the round trip. The functions keep no state of their own; the
 * pane functions depend on gDbSys being open.
 */
#include "FormUtils.h"

#include "Clock.h"
#include "FlexGrid.h"
#include "FlexGridView.h"
#include "Twips.h"
#include "VbRuntime.h"
#include "mdlDbConn.h"
#include "mdlFile.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTextEdit>

// With 8 entries a new text goes to index 0, the count becomes 9 and the entry at index 8, the
// oldest, is dropped. A text already present keeps its place and is not moved to the top.
int AddToComboBoxList(QComboBox &combo, const QString &text)
{
    for (int i = 0; i < combo.count(); ++i)
        if (combo.itemText(i).compare(text, Qt::CaseInsensitive) == 0)
            return i;
    combo.insertItem(0, text);
    while (combo.count() >= 9)
        combo.removeItem(8);
    return 0;
}

namespace
{
enum class Edit { Cut, Copy, Paste };

// The cell editor a grid view has open, if any: the focused control itself when it is the
// editor, else the view's line editor while the grid edits.
QLineEdit *openGridEditor(FlexGridView *view, QWidget *control)
{
    if (control != view)
        return qobject_cast<QLineEdit *>(control);
    // The view can hold the focus while its editor is open, so the editor is then looked up among
    // its children. A null result makes gridEdit work on the whole current cell.
    return view->Grid()->IsEditing() ? view->findChild<QLineEdit *>() : nullptr;
}

void gridEdit(FlexGridView *view, QWidget *control, Edit what)
{
    FlexGrid *grid = view->Grid();
    QClipboard *clip = QApplication::clipboard();
    // With nothing below the fixed rows there is no cell to act on: cut and copy leave an empty
    // clipboard, paste does nothing.
    if (grid->Rows() <= grid->FixedRows()) {
        if (what != Edit::Paste)
            clip->clear();
        return;
    }
    if (QLineEdit *editor = openGridEditor(view, control)) {
        switch (what) {
        // A line edit without a selection puts nothing on the clipboard, so clearing it first
        // leaves it empty and not with some earlier content.
        case Edit::Cut: clip->clear(); editor->cut(); break;
        case Edit::Copy: clip->clear(); editor->copy(); break;
        case Edit::Paste: editor->paste(); break;
        }
        return;
    }
    const int row = grid->Row(), col = grid->Col();
    switch (what) {
    case Edit::Cut:
        clip->clear();
        // The cell's text has to be on the clipboard before the cell is given the empty string.
        clip->setText(grid->TextMatrix(row, col));
        grid->SetEditText(QString());
        grid->Select(row, col);
        break;
    case Edit::Copy:
        clip->clear();
        clip->setText(grid->TextMatrix(row, col));
        break;
    case Edit::Paste:
        grid->SetEditText(clip->text());
        grid->Select(row, col);
        break;
    }
}

template <class Box>
void textEdit(Box *box, Edit what)
{
    if (box->isReadOnly() && what != Edit::Copy)
        return;  // a locked box only copies
    QClipboard *clip = QApplication::clipboard();
    switch (what) {
    case Edit::Cut: clip->clear(); box->cut(); break;
    case Edit::Copy: clip->clear(); box->copy(); break;
    case Edit::Paste: box->paste(); break;
    }
}

void edit(QWidget *control, Edit what)
{
    if (!control)
        return;
    // A grid's editor is a child of its view.
    for (QWidget *w = control; w; w = w->parentWidget()) {
        // This search must come before the text box tests below: a cell editor is itself a
        // QLineEdit and would be handled as an ordinary box.
        if (auto *view = qobject_cast<FlexGridView *>(w)) {
            gridEdit(view, control, what);
            return;
        }
    }
    if (qobject_cast<QComboBox *>(control->parentWidget()) || qobject_cast<QAbstractSpinBox *>(control->parentWidget()))
        return;  // the text of a combo box or date picker is not a text box
    if (auto *line = qobject_cast<QLineEdit *>(control))
        textEdit(line, what);
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(control))
        textEdit(plain, what);
    else if (auto *rich = qobject_cast<QTextEdit *>(control))
        textEdit(rich, what);
}

int paneTwips(const QSplitter *splitter, int index)
{
    // The vertical dpi serves both orientations, here and in setPaneTwips, so the conversions
    // cancel out. At 96 dpi a pane of 100 pixels is 1500 twips. An index without a pane gives 0.
    const QList<int> sizes = splitter->sizes();
    if (index < 0 || index >= sizes.size())
        return 0;
    return qRound(Twips::FromPixels(sizes.at(index), splitter->logicalDpiY()));
}

void setPaneTwips(QSplitter *splitter, int index, int twips)
{
    QList<int> sizes = splitter->sizes();
    if (index < 0 || index >= sizes.size())
        return;
    const int want = qRound(Twips::ToPixels(twips, splitter->logicalDpiY()));
    // The largest other pane gives or takes the difference: a changed total would be spread
    // over every pane, this one included, and it would not get its size.
    int other = -1;
    for (int i = 0; i < sizes.size(); ++i)
        if (i != index && (other < 0 || sizes[i] > sizes[other]))
            other = i;
    // Example: panes 200 and 600 with 300 wanted for the first make the second 600 + 200 - 300 =
    // 500, and the total stays 800. The other pane is never pushed below 0.
    if (other >= 0)
        sizes[other] = qMax(0, sizes[other] + sizes[index] - want);
    sizes[index] = want;
    splitter->setSizes(sizes);
}

RecordsetPtr paneRow(const QString &name)
{
    // Null means that the database is closed or the query failed, which callers log; a name never
    // saved comes back as a recordset at its end.
    if (!gDbSys || !gDbSys->IsOpen())
        return nullptr;
    return gDbSys->OpenRecordsetParams(QStringLiteral("Select * From RegPostion Where Name =?"), {name});
}

QString sizeColumn(int item) { return item == 4 ? QStringLiteral("Height") : QStringLiteral("Width"); }
}  // namespace

void EditCut(QWidget *control) { edit(control, Edit::Cut); }
void EditCopy(QWidget *control) { edit(control, Edit::Copy); }
void EditPaste(QWidget *control) { edit(control, Edit::Paste); }

void RegLoadSaveElasticPos(const QString &sRegName, QSplitter *splitter, int item, int index, int &state)
{
    if (!splitter)
        return;
    RecordsetPtr rs = paneRow(sRegName);
    if (!rs) {
        WriteErrLog(QStringLiteral("sRegName"), QStringLiteral("RegLoadSaveElasticPos"), QString(),
                    gDbSys ? gDbSys->LastError() : QString());
        return;
    }
    // The present size is the fallback for a name without a row; a stored row replaces both size
    // and state.
    int size = paneTwips(splitter, index);
    state = 1;
    if (!rs->Eof()) {
        state = Vb::CInt(QVariant(Vb::Val(Vb::CStr(rs->Value(QStringLiteral("State"))))));
        size = Vb::CInt(QVariant(Vb::Val(Vb::CStr(rs->Value(sizeColumn(item))))));
    }
    // A state other than 1 asks for size 0, and the space goes to the largest other pane.
    setPaneTwips(splitter, index, state == 1 ? size : 0);
}

void RegSaveElasticPos(const QString &sRegName, QSplitter *splitter, int item, int index, int state)
{
    if (!splitter)
        return;
    // In twips: at 96 dpi a pixel is 15, so a pane one pixel wide (15) stays under the limit of 21
    // below, while two pixels (30) are stored.
    const int size = paneTwips(splitter, index);
    RecordsetPtr rs = paneRow(sRegName);
    if (!rs) {
        WriteErrLog(QStringLiteral("sRegName"), QStringLiteral("RegSaveElasticPos"), QString(),
                    gDbSys ? gDbSys->LastError() : QString());
        return;
    }
    // A row is added only when the name has none, so saving again updates the same row.
    if (rs->Eof())
        rs->AddNew();
    rs->SetValue(QStringLiteral("Name"), sRegName);
    rs->SetValue(QStringLiteral("State"), state);
    // A collapsed pane keeps the size it had, so it opens again at that size.
    if (size >= 21)
        rs->SetValue(sizeColumn(item), size);
    if (!rs->Update())
        WriteErrLog(QStringLiteral("sRegName"), QStringLiteral("RegSaveElasticPos"), QString(), rs->LastError());
}

void ClearFormCtrls(QWidget *window)
{
    if (!window)
        return;
    // The search goes through all levels of children. Combo boxes, spin boxes and date pickers
    // contain a line edit of their own, which is skipped here; date pickers get their value in the
    // last loop.
    for (QLineEdit *e : window->findChildren<QLineEdit *>()) {
        QWidget *p = e->parentWidget();
        if (qobject_cast<QComboBox *>(p) || qobject_cast<QAbstractSpinBox *>(p))
            continue;
        e->clear();
    }
    for (QPlainTextEdit *e : window->findChildren<QPlainTextEdit *>())
        e->clear();
    for (QDateTimeEdit *d : window->findChildren<QDateTimeEdit *>())
        d->setDateTime(Clock::Now());
}

void SetListViewFlag(QListView *list, bool flag)
{
    if (!list)
        return;
    list->setMovement(flag ? QListView::Free : QListView::Static);
    list->setDragEnabled(flag);
}

void SetListViewHoverCursor(QListView *list, int button, int shift, int x, int y)
{
    Q_UNUSED(button)
    Q_UNUSED(shift)
    if (!list)
        return;
    // x and y are viewport coordinates, as indexAt expects. Off an item the cursor is unset, so
    // the viewport shows its parent's again.
    if (list->indexAt(QPoint(x, y)).isValid())
        list->viewport()->setCursor(Qt::PointingHandCursor);
    else
        list->viewport()->unsetCursor();
}
