/*
 * Shows a report template as a table and lets the user edit its design. Toolbar and menu entries
 * reach ButtonClick, MenuClick or BorderMenuClick, which read the selection from the table, change
 * the ReportSheet and, where cells changed, have Refresh rebuild the table from it. The sheet is
 * what counts and the table only mirrors it, numbered from 0 where the sheet counts from 1;
 * m_refreshing marks the time of copying. SetSheet has to come first, as commands do nothing
 * without a sheet. It also stores the sheet's bytes in mvRptBuf, the state IsModified compares
 * with. The page setup dialog edits a copy of the page settings.
 */
#include "RptDesign.h"

#include "FileDialogService.h"
#include "MsgService.h"
#include "NumberInput.h"
#include "OperRights.h"
#include "RptDesignSource.h"
#include "RptWizardChart.h"
#include "RunValues.h"
#include "WindowOpeners.h"
#include "mdlFile.h"
#include "ReportRenderer.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QInputDialog>
#include <QPageSetupDialog>
#include <QSpinBox>
#include <QPrinter>
#include <QRadioButton>
#include <QFileInfo>
#include <QFontComboBox>
#include <QHeaderView>
#include <QIcon>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{
const QString kWin = QStringLiteral("frmPreview");

// Border kinds 0 to 10: which edges of the cell at (r, c) of the selection get a line.
int BorderBits(int kind, const RptDesign::Selection &s, int r, int c)
{
    const bool top = r == s.row1, bottom = r == s.row2, left = c == s.col1, right = c == s.col2;
    // An inner line belongs to both cells it divides, as the bottom edge of one and the top edge
    // of the other. In a selection of 2 by 2 cells the top left one has Top and Left as outer,
    // Bottom as innerH and Right as innerV, so kind 8 gives it Bottom and Right.
    int outer = 0, innerH = 0, innerV = 0;
    if (top) outer |= Qt::TopEdge;
    if (bottom) outer |= Qt::BottomEdge;
    if (left) outer |= Qt::LeftEdge;
    if (right) outer |= Qt::RightEdge;
    if (!top) innerH |= Qt::TopEdge;
    if (!bottom) innerH |= Qt::BottomEdge;
    if (!left) innerV |= Qt::LeftEdge;
    if (!right) innerV |= Qt::RightEdge;
    switch (kind) {
    case 0: return outer | innerH | innerV;
    case 1: return outer;
    case 2: return top ? int(Qt::TopEdge) : 0;
    case 3: return bottom ? int(Qt::BottomEdge) : 0;
    case 4: return left ? int(Qt::LeftEdge) : 0;
    case 5: return right ? int(Qt::RightEdge) : 0;
    case 6: return outer & (Qt::TopEdge | Qt::BottomEdge);
    case 7: return outer & (Qt::LeftEdge | Qt::RightEdge);
    case 8: return innerH | innerV;
    case 9: return innerH;
    case 10: return innerV;
    // No bits means no change: ApplyBorders skips such a cell.
    default: return 0;
    }
}

// Red sits in the lowest byte: 0x0000FF is red and 0xFF0000 is blue, the reverse of the usual RGB
// number.
QColor BgrColor(int bgr)
{
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

// The position in this list is the border kind given to BorderBits, so entries can only be moved
// or added together with its cases and with the range checks on the kind.
const char *const kBorderItems[] = {"画所有线", "外框线", "上表格线", "下表格线", "左表格线", "右表格线",
                                    "上下框线", "左右框线", "内框线", "横框线", "竖框线"};
// Same order and length as kBorderItems, because borderMenu binds both lists by position.
const char *const kClearItems[] = {"所有表线", "外框线", "上表格线", "下表格线", "左表格线", "右表格线",
                                   "上下框线", "左右框线", "内框线", "横框线", "竖框线"};
}

// Commands are bound by key and not by a slot of their own. A new button needs an add here and a
// branch in ButtonClick; without the branch it ends in the message that the function is not
// available.
RptDesign::RptDesign(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("tbToolBar"));
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // m_actions lets UpdateToolbar and SetSheet find a button by its key, and m_captions supplies
    // the name shown when a command is not available. The key is captured by value, since the
    // handler runs long after the constructor has ended.
    auto add = [this](QToolBar *b, const QString &key, const QString &text) {
        QAction *a = b->addAction(text);
        a->setObjectName(key);
        a->setToolTip(text);
        m_actions.insert(key, a);
        m_captions.insert(key, text);
        connect(a, &QAction::triggered, this, [this, key] { ButtonClick(key); });
        return a;
    };
    add(bar, QStringLiteral("Open"), QStringLiteral("打开"));
    add(bar, QStringLiteral("Save"), QStringLiteral("保存"));
    add(bar, QStringLiteral("SaveAs"), QStringLiteral("另存为"));
    add(bar, QStringLiteral("PrintPaperSet"), QStringLiteral("页面设置"));
    add(bar, QStringLiteral("PrintSet"), QStringLiteral("打印设置"));
    bar->addSeparator();
    add(bar, QStringLiteral("Bold"), QStringLiteral("粗体"));
    add(bar, QStringLiteral("Italic"), QStringLiteral("斜体"));
    add(bar, QStringLiteral("Underline"), QStringLiteral("下划线"));
    add(bar, QStringLiteral("AutoWrap"), QStringLiteral("设置文字自动换行"));
    add(bar, QStringLiteral("Horz Left"), QStringLiteral("居左"));
    add(bar, QStringLiteral("Horz Center"), QStringLiteral("横向居中"));
    add(bar, QStringLiteral("Horz Right"), QStringLiteral("居右"));
    add(bar, QStringLiteral("Vert Top"), QStringLiteral("居上"));
    add(bar, QStringLiteral("Vert Center"), QStringLiteral("纵向居中"));
    add(bar, QStringLiteral("Vert Bottom"), QStringLiteral("居下"));
    // Only the menu's entries act; the button itself has no handler and is not entered in
    // m_actions. The loop's 11 is the length of both item lists.
    auto borderMenu = [this, bar](const QString &key, const QString &text, const char *const *items) {
        auto *menu = new QMenu(text, this);
        for (int i = 0; i < 11; ++i)
            connect(menu->addAction(QString::fromUtf8(items[i])), &QAction::triggered, this,
                    [this, key, i] { BorderMenuClick(key, i); });
        QAction *a = bar->addAction(text);
        a->setObjectName(key);
        a->setMenu(menu);
    };
    cmbLineStyle = new QComboBox(bar);
    cmbLineStyle->setObjectName(QStringLiteral("cmbLineStyle"));
    // The list position is the style number (ReportLineStyle).
    for (const char *style : {"细线", "中线", "粗线", "点线", "虚线", "点划线", "点点划线"})
        cmbLineStyle->addItem(QString::fromUtf8(style));
    // At first no style is chosen; ApplyBorders and SetLineStyle read the -1 as style 0.
    cmbLineStyle->setCurrentIndex(-1);
    bar->addWidget(cmbLineStyle);
    add(bar, QStringLiteral("Line Style"), QStringLiteral("线型设置"));
    add(bar, QStringLiteral("SlashLine"), QStringLiteral("斜线设置"));
    add(bar, QStringLiteral("ChartWizard"), QStringLiteral("图表向导"));
    borderMenu(QStringLiteral("DrawLine"), QStringLiteral("画边框线"), kBorderItems);
    borderMenu(QStringLiteral("ClearCellBorder"), QStringLiteral("清除画线"), kClearItems);
    layout->addWidget(bar);

    auto *ex = new QToolBar(this);
    ex->setObjectName(QStringLiteral("tbRptEx"));
    ex->setToolButtonStyle(Qt::ToolButtonTextOnly);
    cmbFontName = new QFontComboBox(ex);
    cmbFontName->setObjectName(QStringLiteral("cmbFontName"));
    ex->addWidget(cmbFontName);
    // textActivated comes from a choice of the user only, so the font that UpdateToolbar puts into
    // the box does not return as a command.
    connect(cmbFontName, &QFontComboBox::textActivated, this, &RptDesign::SetFontName);
    cmbFontSize = new QComboBox(ex);
    cmbFontSize->setObjectName(QStringLiteral("cmbFontSize"));
    cmbFontSize->setEditable(true);
    for (int s : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 28, 36})
        cmbFontSize->addItem(QString::number(s), s);
    ex->addWidget(cmbFontSize);
    // The box can be typed in, so its text is checked as a number first; a refused entry shows the
    // message and leaves the cells alone.
    connect(cmbFontSize, &QComboBox::textActivated, this, [this](const QString &text) {
        QString message;
        if (const std::optional<double> v = TakeNumberInput(text, QStringLiteral("字号"), &message, 1, 409))
            SetFontSize(*v);
        else
            MsgBox(message, MsgService::OKOnly, MsgService::Exclamation);
    });
    add(ex, QStringLiteral("cell combination"), QStringLiteral("单元组合"));
    add(ex, QStringLiteral("cell uncombination"), QStringLiteral("单元取消组合"));
    add(ex, QStringLiteral("insert cell"), QStringLiteral("插入单元格"));
    add(ex, QStringLiteral("insert row"), QStringLiteral("前插行"));
    add(ex, QStringLiteral("insert col"), QStringLiteral("前插列"));
    add(ex, QStringLiteral("DeleteCell"), QStringLiteral("删除单元"));
    add(ex, QStringLiteral("DeleteRow"), QStringLiteral("删除行"));
    add(ex, QStringLiteral("DeleteCol"), QStringLiteral("删除列"));
    add(ex, QStringLiteral("ClearCell"), QStringLiteral("清除单元"));
    add(ex, QStringLiteral("OnSetCellUserStringValue"), QStringLiteral("设置用户自定义字符串"));
    add(ex, QStringLiteral("cell backcolor"), QStringLiteral("单元背景色"));
    add(ex, QStringLiteral("text color"), QStringLiteral("字体颜色"));
    add(ex, QStringLiteral("SetRowLabel"), QStringLiteral("设置固定行表头"));
    add(ex, QStringLiteral("Sum"), QStringLiteral("求和"));
    add(ex, QStringLiteral("function"), QStringLiteral("函数列表"));
    add(ex, QStringLiteral("CellSet"), QStringLiteral("单元设置"));
    add(ex, QStringLiteral("databasewizard"), QStringLiteral("数据库向导"));
    add(ex, QStringLiteral("DatabaseSource"), QStringLiteral("数据源"));
    // These show the current cell's formatting, and whether the sheet has header rows.
    for (const char *key : {"Bold", "Italic", "Underline", "AutoWrap", "Horz Left", "Horz Center", "Horz Right",
                            "Vert Top", "Vert Center", "Vert Bottom", "SetRowLabel"})
        m_actions.value(QString::fromLatin1(key))->setCheckable(true);
    // Some keys, such as "PrintSet", are also toolbar buttons. These menu entries stay out of
    // m_actions, so a lookup there still finds the button, while the caption stored here replaces
    // the button's.
    auto menuButton = [this, ex](const QString &text, const QList<QPair<QString, QString>> &items) {
        auto *menu = new QMenu(text, this);
        for (const auto &it : items) {
            const QString key = it.first;
            QAction *a = menu->addAction(it.second);
            a->setObjectName(key);
            m_captions.insert(key, it.second);
            connect(a, &QAction::triggered, this, [this, key] { MenuClick(key); });
        }
        ex->addAction(text)->setMenu(menu);
    };
    menuButton(QStringLiteral("常规操作"), {{QStringLiteral("databasewizard"), QStringLiteral("设置取数向导")},
                                           {QStringLiteral("PrintPaperSet"), QStringLiteral("页面设置")},
                                           {QStringLiteral("PrintSet"), QStringLiteral("打印设置")},
                                           {QStringLiteral("SetOnePrintPageDetailZoneRows"), QStringLiteral("设置每页打印行数")},
                                           {QStringLiteral("SetMinRows"), QStringLiteral("设置每页打印最少记录数")},
                                           {QStringLiteral("SetPageFooterRows"), QStringLiteral("设置打印页脚行数")},
                                           {QStringLiteral("SetPagePreFooterRows"), QStringLiteral("设置打印页前脚行数")},
                                           {QStringLiteral("InsertImageFile"), QStringLiteral("插入图片")},
                                           {QStringLiteral("InsertImageFileCell"), QStringLiteral("插入图片到单元格")}});
    menuButton(QStringLiteral("函数公式"), {{QStringLiteral("OnFunctionList"), QStringLiteral("公式向导")},
                                           {QStringLiteral("SumVert"), QStringLiteral("纵向求和")},
                                           {QStringLiteral("FieldPageCount"), QStringLiteral("设置分页小计")},
                                           {QStringLiteral("PAGE"), QStringLiteral("设置打印页码")},
                                           {QStringLiteral("Now"), QStringLiteral("设置打印时间")}});
    layout->addWidget(ex);

    m_grid = new QTableWidget(this);
    m_grid->setObjectName(QStringLiteral("ExcelRpt"));
    layout->addWidget(m_grid, 1);
    // The layer sits on the grid and gets its sheet from Refresh, so it follows each redraw.
    m_chartLayer = new RptChartLayer(m_grid);
    // The signal also fires while Refresh fills the table; CellEdited tells the two apart by
    // m_refreshing.
    connect(m_grid, &QTableWidget::cellChanged, this, &RptDesign::CellEdited);
    connect(m_grid, &QTableWidget::currentCellChanged, this, &RptDesign::UpdateToolbar);
}

// Runs on each change of the current cell and at the end of Refresh. It only reads the sheet and
// sets the state of the controls.
void RptDesign::UpdateToolbar()
{
    // Without a current cell the grid answers -1, which becomes 0 here and is caught by the test
    // below.
    const int row = m_grid->currentRow() + 1, col = m_grid->currentColumn() + 1;
    if (!m_sheet || row < 1 || col < 1)
        return;
    // The font is asked for through FontOf, because a cell may have no font of its own;
    // SetCellFonts starts from the same answer.
    const ReportFont f = m_sheet->FontOf(row, col);
    const ReportCell &cell = m_sheet->Cell(row, col);
    // One value holds both directions, so each is masked out before it is compared.
    const Qt::Alignment h = cell.align & Qt::AlignHorizontal_Mask, v = cell.align & Qt::AlignVertical_Mask;
    const QList<QPair<const char *, bool>> states = {
        {"Bold", f.bold},           {"Italic", f.italic},          {"Underline", f.underline},
        {"AutoWrap", cell.wrap},    {"Horz Left", h == Qt::AlignLeft}, {"Horz Center", h == Qt::AlignHCenter},
        {"Horz Right", h == Qt::AlignRight}, {"Vert Top", v == Qt::AlignTop}, {"Vert Center", v == Qt::AlignVCenter},
        {"Vert Bottom", v == Qt::AlignBottom}};
    // A click has already flipped a checkable button by itself, and this sets it back to what the
    // cell really has. setChecked does not emit triggered, so no command runs.
    for (const auto &[key, on] : states)
        m_actions.value(QString::fromLatin1(key))->setChecked(on);
    m_actions.value(QStringLiteral("SetRowLabel"))->setChecked(m_sheet->Page().headerRows > 0);
    // The old value is restored rather than set to false: clearing the grid inside Refresh can
    // move the current cell and lead here, and a false would make the rest of the redraw look like
    // typing.
    const bool was = m_refreshing;
    m_refreshing = true;
    cmbFontName->setCurrentFont(QFont(f.family));
    // Shown as a whole number only: a size of 10.5 appears as 11, while the cell keeps 10.5.
    cmbFontSize->setEditText(QString::number(qRound(f.size)));
    m_refreshing = was;
}

// The page works on the caller's sheet itself and not on a copy, so edits take effect there at
// once. A null sheet empties the page.
void RptDesign::SetSheet(ReportSheet *sheet, const QString &path)
{
    // A sheet too large for the page is not shown at all (the page would hold a table cell
    // for each of its cells): the user is told, and the page stays empty.
    if (sheet) {
        if (const QString why = ReportSheet::SizeRefusal(sheet->Rows(), sheet->Cols()); !why.isEmpty()) {
            MsgBox(why + QStringLiteral("：") + path, MsgService::OKOnly, MsgService::Exclamation);
            sheet = nullptr;
        }
    }
    m_sheet = sheet;
    m_path = path;
    // This is the state that IsModified compares with and that ConfirmLeave goes back to when the
    // user declines to save.
    mvRptBuf = sheet ? sheet->ToBytes() : QByteArray();
    // 数据源 reads the account set beyond the job's data: offered to the designers only.
    if (QAction *source = m_actions.value(QStringLiteral("DatabaseSource")))
        source->setVisible(!IsDesignDenied());
    Refresh();
}

// Compares the whole sheet in its byte form, so an edit that was put back by hand does not count
// as a change. Text still open in an editor is committed first and does count.
bool RptDesign::IsModified()
{
    CommitEdit();
    return m_sheet && m_sheet->ToBytes() != mvRptBuf;
}

// The signal makes the view write the editor's text into its item; cellChanged follows, and
// CellEdited passes the text on to the sheet. The editor itself is not closed here.
void RptDesign::CommitEdit()
{
    // A toolbar click takes no focus: a cell still being typed in would be left out of
    // what is saved or asked about.
    for (QLineEdit *editor : m_grid->viewport()->findChildren<QLineEdit *>())
        if (editor->isVisible())
            Q_EMIT m_grid->itemDelegate()->commitData(editor);
}

// Rebuilds the whole table from the sheet, so a command need not know which cells it affected.
// Sizes come first, then the cells, then the merges, and the selection last, when the cells it
// names exist again.
void RptDesign::Refresh()
{
    // The selection outlives the redraw, so that commands can follow one another on it.
    const bool hadCells = m_grid->rowCount() > 0 && m_grid->currentRow() >= 0;
    // Taken before the table is cleared, because clearing loses it.
    const Selection keep = GetSelection();
    m_refreshing = true;
    // Merges may have changed since the last drawing, so the old spans are dropped and set anew
    // from the sheet further down.
    m_grid->clearSpans();
    m_grid->clear();
    // Without a sheet both counts are 0, the loops do nothing and the table stays empty.
    const int rows = m_sheet ? m_sheet->Rows() : 0, cols = m_sheet ? m_sheet->Cols() : 0;
    m_grid->setRowCount(rows);
    m_grid->setColumnCount(cols);
    QStringList letters;
    for (int c = 1; c <= cols; ++c)
        letters << ReportSheet::ColumnLetters(c);
    m_grid->setHorizontalHeaderLabels(letters);
    for (int r = 1; r <= rows; ++r) {
        m_grid->setRowHeight(r - 1, m_sheet->RowHeight(r));
        for (int c = 1; c <= cols; ++c) {
            const ReportCell &cell = m_sheet->Cell(r, c);
            auto *item = new QTableWidgetItem(cell.text);
            const ReportFont f = m_sheet->FontOf(r, c);
            QFont font(f.family);
            // Qt accepts only sizes above zero, so a font without a size is shown at 10 points.
            font.setPointSizeF(f.size > 0 ? f.size : 10);
            font.setBold(f.bold);
            font.setItalic(f.italic);
            font.setUnderline(f.underline);
            item->setFont(font);
            item->setTextAlignment(cell.align);
            // A negative colour means that none is set, and the item keeps the table's own.
            if (cell.backColor >= 0)
                item->setBackground(BgrColor(cell.backColor));
            if (cell.foreColor >= 0)
                item->setForeground(BgrColor(cell.foreColor));
            // InsertPicture stores either a path relative to the template or an absolute one.
            // absoluteFilePath resolves the first against the template's folder and returns the
            // second unchanged.
            if (!cell.picture.isEmpty())
                item->setIcon(QIcon(QDir(QFileInfo(m_path).absolutePath()).absoluteFilePath(cell.picture)));
            if (!cell.userString.isEmpty())
                item->setToolTip(cell.userString);
            m_grid->setItem(r - 1, c - 1, item);
        }
    }
    for (int c = 1; c <= cols; ++c)
        m_grid->setColumnWidth(c - 1, m_sheet->ColWidth(c));
    // The sheet names the first and last cell counted from 1, the grid wants a start from 0 and a
    // size: rows 2 to 4 and columns 1 to 2 become setSpan(1, 0, 3, 2).
    for (const ReportMerge &m : m_sheet ? m_sheet->Merges() : QVector<ReportMerge>())
        m_grid->setSpan(m.row1 - 1, m.col1 - 1, m.row2 - m.row1 + 1, m.col2 - m.col1 + 1);
    // Filling is over; from here on a cellChanged is taken as the user's typing again.
    m_refreshing = false;
    m_chartLayer->SetSheet(m_sheet);
    // After rows or columns were deleted the old selection may reach past the end, and then it is
    // not restored.
    if (hadCells && keep.row2 <= rows && keep.col2 <= cols)
        SetSelection(keep.row1, keep.col1, keep.row2, keep.col2);
    // Needed even when the current cell stays the same, since its formatting may be what has just
    // changed.
    UpdateToolbar();
}

// Row and column come from the grid and count from 0. No redraw follows, because the table already
// shows the new text.
void RptDesign::CellEdited(int row, int col)
{
    if (m_refreshing || !m_sheet)
        return;
    if (QTableWidgetItem *item = m_grid->item(row, col))
        m_sheet->SetText(row + 1, col + 1, item->text());
}

// Gives the selection in the sheet's numbering from 1. Only the first range counts when several
// are marked, and without a range the current cell stands for a selection of one.
RptDesign::Selection RptDesign::GetSelection() const
{
    Selection s;
    const QList<QTableWidgetSelectionRange> ranges = m_grid->selectedRanges();
    if (!ranges.isEmpty()) {
        const QTableWidgetSelectionRange &r = ranges.first();
        s.row1 = r.topRow() + 1;
        s.col1 = r.leftColumn() + 1;
        s.row2 = r.bottomRow() + 1;
        s.col2 = r.rightColumn() + 1;
    } else if (m_grid->currentRow() >= 0) {
        s.row1 = s.row2 = m_grid->currentRow() + 1;
        s.col1 = s.col2 = qMax(0, m_grid->currentColumn()) + 1;
    }
    return s;
}

// Takes the sheet's numbers. NoUpdate makes the top left cell current without touching the
// selection, and the block is marked afterwards, so the toolbar describes the cell that
// GetSelection names first.
void RptDesign::SetSelection(int row1, int col1, int row2, int col2)
{
    m_grid->clearSelection();
    m_grid->setCurrentCell(row1 - 1, col1 - 1, QItemSelectionModel::NoUpdate);
    m_grid->setRangeSelected(QTableWidgetSelectionRange(row1 - 1, col1 - 1, row2 - 1, col2 - 1), true);
}

// A key other than Bold or Italic means underline. The new state is settled once before the loop,
// so a mixed selection ends up uniform and not inverted cell by cell. It needs a sheet, which
// ButtonClick has checked.
void RptDesign::ToggleFont(const QString &key)
{
    const Selection s = GetSelection();
    const ReportFont first = m_sheet->FontOf(s.row1, s.col1);
    const bool bold = key == QLatin1String("Bold"), italic = key == QLatin1String("Italic");
    // The first cell decides: the property goes on for all when it is off there.
    const bool on = bold ? !first.bold : italic ? !first.italic : !first.underline;
    SetCellFonts([&](ReportFont &f) { (bold ? f.bold : italic ? f.italic : f.underline) = on; });
}

// An empty flag leaves that direction as it is. The mask keeps the other direction's bits, so
// "Horz Left" on a cell at the bottom leaves it at the bottom.
void RptDesign::SetAlign(Qt::Alignment horz, Qt::Alignment vert)
{
    const Selection s = GetSelection();
    for (int r = s.row1; r <= s.row2; ++r)
        for (int c = s.col1; c <= s.col2; ++c) {
            ReportCell &cell = m_sheet->CellRef(r, c);
            if (horz)
                cell.align = (cell.align & Qt::AlignVertical_Mask) | horz;
            if (vert)
                cell.align = (cell.align & Qt::AlignHorizontal_Mask) | vert;
        }
}

// The common path of all font changes: the caller's function receives each cell's font and alters
// only what it is about.
void RptDesign::SetCellFonts(const std::function<void(ReportFont &)> &change)
{
    if (m_refreshing || !m_sheet)
        return;
    const Selection s = GetSelection();
    for (int r = s.row1; r <= s.row2; ++r)
        for (int c = s.col1; c <= s.col2; ++c) {
            ReportCell &cell = m_sheet->CellRef(r, c);
            // The font shown so far is copied in before the change; otherwise a cell without its
            // own font would lose the family or size it had been drawn with as soon as hasFont is
            // set.
            cell.font = m_sheet->FontOf(r, c);
            change(cell.font);
            cell.hasFont = true;
        }
}

// Called straight from the font box and not through ButtonClick, so it has to redraw by itself, as
// SetFontSize does.
void RptDesign::SetFontName(const QString &name)
{
    SetCellFonts([&name](ReportFont &f) { f.family = name; });
    Refresh();
}

void RptDesign::SetFontSize(double size)
{
    SetCellFonts([size](ReportFont &f) { f.size = size; });
    Refresh();
}

// Drawing adds the edges of the kind and clearing removes just those, so the cell's other edges
// stay. Cells outside the selection are not touched, even where they share an edge with it.
void RptDesign::ApplyBorders(int kind, bool draw)
{
    const Selection s = GetSelection();
    for (int r = s.row1; r <= s.row2; ++r)
        for (int c = s.col1; c <= s.col2; ++c) {
            const int bits = BorderBits(kind, s, r, c);
            if (!bits)
                continue;
            ReportCell &cell = m_sheet->CellRef(r, c);
            cell.borders = draw ? (cell.borders | bits) : (cell.borders & ~bits);
            // A cell has one line style for all its edges, so drawing a single edge also restyles
            // those it already had. Clearing leaves the style alone.
            if (draw)
                cell.lineStyle = qMax(0, cmbLineStyle->currentIndex());
        }
}

// Carries out a toolbar command by its key. Branches that change cells run on to the Refresh at
// the end; those that return early were cancelled, change nothing the table shows or hand the work
// to another method.
void RptDesign::ButtonClick(const QString &key)
{
    if (!m_sheet)
        return;
    // Text still in an editor must reach the sheet before a command saves it, moves it or reads
    // the cell.
    CommitEdit();
    const Selection s = GetSelection();
    if (key == QLatin1String("Save")) {
        Save();
        return;
    }
    if (key == QLatin1String("SaveAs")) {
        SaveAs();
        return;
    }
    if (key == QLatin1String("Open")) {
        OpenTemplate();
        return;
    }
    if (key == QLatin1String("PrintPaperSet")) {
        PageSetup();
        return;
    }
    if (key == QLatin1String("PrintSet")) {
        PrinterSetup();
        return;
    }
    if (key == QLatin1String("Bold") || key == QLatin1String("Italic") || key == QLatin1String("Underline")) {
        ToggleFont(key);
    } else if (key == QLatin1String("AutoWrap")) {
        // As with the fonts, the first cell decides for the whole selection.
        const bool on = !m_sheet->Cell(s.row1, s.col1).wrap;
        for (int r = s.row1; r <= s.row2; ++r)
            for (int c = s.col1; c <= s.col2; ++c)
                m_sheet->CellRef(r, c).wrap = on;
    } else if (key == QLatin1String("Horz Left")) {
        SetAlign(Qt::AlignLeft, {});
    } else if (key == QLatin1String("Horz Center")) {
        SetAlign(Qt::AlignHCenter, {});
    } else if (key == QLatin1String("Horz Right")) {
        SetAlign(Qt::AlignRight, {});
    } else if (key == QLatin1String("Vert Top")) {
        SetAlign({}, Qt::AlignTop);
    } else if (key == QLatin1String("Vert Center")) {
        SetAlign({}, Qt::AlignVCenter);
    } else if (key == QLatin1String("Vert Bottom")) {
        SetAlign({}, Qt::AlignBottom);
    } else if (key == QLatin1String("cell combination")) {
        // A single cell has nothing to be joined with, so no merge of one cell is created.
        if (s.row1 != s.row2 || s.col1 != s.col2)
            m_sheet->Join(s.row1, s.row2, s.col1, s.col2);
    } else if (key == QLatin1String("cell uncombination")) {
        m_sheet->Split(s.row1, s.row2, s.col1, s.col2);
    } else if (key == QLatin1String("insert row")) {
        // Only the first selected row matters here, however many are marked; the column command
        // likewise uses the first column.
        m_sheet->InsertRowsBefore(s.row1);
    } else if (key == QLatin1String("insert col")) {
        m_sheet->InsertColsBefore(s.col1);
    } else if (key == QLatin1String("DeleteRow")) {
        m_sheet->DeleteRows(s.row1, s.row2);
    } else if (key == QLatin1String("DeleteCol")) {
        m_sheet->DeleteCols(s.col1, s.col2);
    } else if (key == QLatin1String("ClearCell")) {
        for (int r = s.row1; r <= s.row2; ++r)
            for (int c = s.col1; c <= s.col2; ++c)
                m_sheet->SetText(r, c, QString());
    } else if (key == QLatin1String("OnSetCellUserStringValue")) {
        // The prompt starts with the present value. Cancelling returns before anything is written,
        // and only the top left cell of the selection gets the string.
        QString value = m_sheet->UserString(s.row1, s.col1);
        if (!MsgService::Instance().Input(QStringLiteral("请输入单元格的用户自定义字符串(打印参数名,多个用\"|\"分隔)："),
                                          QStringLiteral("设置用户自定义字符串"), value))
            return;
        m_sheet->CellRef(s.row1, s.col1).userString = value.trimmed();
    } else if (key == QLatin1String("SetRowLabel")) {
        SetHeaderRows(s.row1);
    } else if (key == QLatin1String("insert cell")) {
        m_sheet->InsertCell(s.row1, s.col1);
    } else if (key == QLatin1String("DeleteCell")) {
        m_sheet->DeleteCells(s.row1, s.col1, s.row2, s.col2);
    } else if (key == QLatin1String("Line Style")) {
        SetLineStyle();
    } else if (key == QLatin1String("databasewizard")) {
        DataWizard();
        return;
    } else if (key == QLatin1String("ChartWizard")) {
        ChartWizard();
        return;
    } else if (key == QLatin1String("DatabaseSource")) {
        DataSource();
        return;
    } else if (key == QLatin1String("SlashLine")) {
        ToggleSlash();
    } else if (key == QLatin1String("Sum")) {
        SumSelection();
    } else if (key == QLatin1String("function")) {
        // A cancelled choice has changed nothing, so the redraw is skipped.
        if (!ChooseFormula())
            return;
    } else if (key == QLatin1String("CellSet")) {
        if (!CellSettings())
            return;
    } else if (key == QLatin1String("cell backcolor") || key == QLatin1String("text color")) {
        if (!ChooseColor(key == QLatin1String("cell backcolor")))
            return;
    } else {
        // A key without a branch ends here. It is named by its caption, or by the key itself when
        // no caption was stored.
        ReportNotAvailable(0, m_captions.value(key, key), kWin);
        return;
    }
    Refresh();
}

// Works as a switch: when header rows are set they are removed, whatever row is selected,
// otherwise rows 1 to row become the header. A merge over several rows that starts within them
// prevents it: with row 2 both a merge of rows 1 to 2 and one of rows 2 to 3 refuse, while a merge
// across columns only does not.
void RptDesign::SetHeaderRows(int row)
{
    ReportPage &page = m_sheet->Page();
    if (page.headerRows > 0) {
        page.headerRows = 0;
        return;
    }
    // Rows joined across lines cannot be repeated on their own.
    for (const ReportMerge &m : m_sheet->Merges())
        if (m.row1 <= row && m.row2 > m.row1) {
            MsgBox(QStringLiteral("设置固定表头失败，不能选择具有组合行的单元设置,请选择没有组合行的行设置！"),
                   MsgService::OKOnly, MsgService::Critical);
            return;
        }
    page.headerRows = row;
    MsgBox(QStringLiteral("已经成功设置将前【") + QString::number(row) + QStringLiteral("】行固定行表头！"),
           MsgService::OKOnly, MsgService::Information);
}

bool RptDesign::ChooseColor(bool back)
{
    const Selection s = GetSelection();
    const ReportCell &first = m_sheet->Cell(s.row1, s.col1);
    // The dialog opens on the first cell's colour. A cell without one starts from white for the
    // background and from 0, black, for the text.
    int color = back ? (first.backColor >= 0 ? first.backColor : 0xFFFFFF) : qMax(first.foreColor, 0);
    FileDialogRequest request;
    request.mode = FileDialogRequest::Color;
    request.owner = this;
    if (!FileDialogService::Instance().ChooseColor(request, color))
        return false;
    // Only the three colour bytes are kept, so the stored value cannot be negative, which would
    // read as no colour.
    color &= 0xFFFFFF;
    for (int r = s.row1; r <= s.row2; ++r)
        for (int c = s.col1; c <= s.col2; ++c)
            (back ? m_sheet->CellRef(r, c).backColor : m_sheet->CellRef(r, c).foreColor) = color;
    return true;
}

// Returns true only when the sheet was changed, which tells MenuClick whether to redraw.
bool RptDesign::InsertPicture(bool inCell)
{
    const Selection s = GetSelection();
    const QString file = ShowOpenFileDialog(QString(), QStringLiteral("pic"));
    if (file.isEmpty())
        return false;
    // Loaded here to prove that the file is a readable picture and, for a floating one, to learn
    // its size; the sheet stores just the path.
    const QImage image(file);
    if (image.isNull()) {
        MsgBox(QStringLiteral("不能打开图片文件【") + file + QStringLiteral("】！"), MsgService::OKOnly,
               MsgService::Exclamation);
        return false;
    }
    // Beside or below the template the picture travels with it: kept relative to it.
    const QDir folder = QFileInfo(m_path).absoluteDir();
    // With the template in /r, the picture /r/img/x.png is stored as img/x.png, while /p/x.png
    // would start with ".." and is stored with its full path. The full path is also used while the
    // template has no file yet.
    const QString relative = folder.relativeFilePath(file);
    const QString stored =
        m_path.isEmpty() || relative.startsWith(QLatin1String("..")) ? QFileInfo(file).absoluteFilePath() : relative;
    if (inCell) {
        m_sheet->CellRef(s.row1, s.col1).picture = stored;
        return true;
    }
    // A floating picture keeps its own size, at most a page's width (A4 at 96 DPI).
    ReportPicture p;
    p.file = stored;
    p.row = s.row1;
    p.col = s.col1;
    // The box is no larger than the picture, so small ones are not enlarged: 1400 by 500 becomes
    // 700 by 250, and 200 by 100 stays.
    const QSize size = image.size().scaled(QSize(qMin(image.width(), 700), qMin(image.height(), 1000)), Qt::KeepAspectRatio);
    // A very flat picture can be scaled down to a height of 0, as 7000 by 3 would be; one pixel is
    // the least.
    p.width = qMax(1, size.width());
    p.height = qMax(1, size.height());
    m_sheet->AddPicture(p);
    return true;
}

// Shows the given settings and changes nothing in them; the caller fetches the outcome with Result
// once the dialog was accepted.
RptPageSetup::RptPageSetup(const ReportPage &page, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgPageSetup"));
    setWindowTitle(QStringLiteral("页面设置"));
    auto *form = new QFormLayout(this);
    cmbPaper = new QComboBox(this);
    cmbPaper->setObjectName(QStringLiteral("cmbPaper"));
    cmbPaper->addItems(Papers());
    cmbPaper->addItem(QStringLiteral("自定义"));
    // A custom paper is recognised by its two sizes and not by its name, which is why Result sets
    // both to 0 for a named paper.
    const bool custom = page.width > 0 && page.height > 0;
    // Stored names may differ in case, so they are compared in capitals, with Letter put back into
    // the spelling of the list. An unknown name gives -1 and shows the first entry, A4.
    const int known = Papers().indexOf(page.paper.toUpper() == QLatin1String("LETTER") ? QStringLiteral("Letter") : page.paper.toUpper());
    cmbPaper->setCurrentIndex(custom ? cmbPaper->count() - 1 : qMax(0, known));
    form->addRow(QStringLiteral("纸张："), cmbPaper);
    // The decimals and the range are set before the value, because the box rounds and limits a
    // value when it is set.
    auto spin = [this](double value, double max, const QString &name) {
        auto *b = new QDoubleSpinBox(this);
        b->setObjectName(name);
        b->setDecimals(1);
        b->setRange(0, max);
        b->setSuffix(QStringLiteral(" mm"));
        b->setValue(value);
        return b;
    };
    txtWidth = spin(page.width, 2000, QStringLiteral("txtWidth"));
    txtHeight = spin(page.height, 5000, QStringLiteral("txtHeight"));
    form->addRow(QStringLiteral("宽度："), txtWidth);
    form->addRow(QStringLiteral("高度："), txtHeight);
    // The last entry is the custom one, and only then can the sizes be edited. The call after
    // connect is needed because the index was chosen before the connection existed.
    auto customChanged = [this] {
        const bool on = cmbPaper->currentIndex() == cmbPaper->count() - 1;
        txtWidth->setEnabled(on);
        txtHeight->setEnabled(on);
    };
    connect(cmbPaper, &QComboBox::currentIndexChanged, this, customChanged);
    customChanged();
    // Both buttons have the dialog as parent, so checking one unchecks the other.
    optPortrait = new QRadioButton(QStringLiteral("纵向"), this);
    optPortrait->setObjectName(QStringLiteral("optPortrait"));
    optLandscape = new QRadioButton(QStringLiteral("横向"), this);
    optLandscape->setObjectName(QStringLiteral("optLandscape"));
    (page.landscape ? optLandscape : optPortrait)->setChecked(true);
    auto *orientation = new QHBoxLayout;
    orientation->addWidget(optPortrait);
    orientation->addWidget(optLandscape);
    form->addRow(QStringLiteral("方向："), orientation);
    // The order left, top, right, bottom is shared by the three arrays, the check before accepting
    // and Result; changing it in one place would swap margins.
    const double margins[4] = {page.left, page.top, page.right, page.bottom};
    const char *captions[4] = {"左边距：", "上边距：", "右边距：", "下边距："};
    const char *names[4] = {"txtMarginLeft", "txtMarginTop", "txtMarginRight", "txtMarginBottom"};
    for (int i = 0; i < 4; ++i) {
        txtMargin[i] = spin(margins[i], 100, QString::fromLatin1(names[i]));
        form->addRow(QString::fromUtf8(captions[i]), txtMargin[i]);
    }
    // A report wider than its paper prints in bands of columns; these leading columns (what
    // names a row, its code and name) start every band again.
    txtTitleCols = new QSpinBox(this);
    txtTitleCols->setObjectName(QStringLiteral("txtTitleCols"));
    txtTitleCols->setRange(0, 50);
    txtTitleCols->setValue(page.titleCols);
    form->addRow(QStringLiteral("标题列数："), txtTitleCols);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // The dialog closes only when both checks pass; a refusal returns before accept and leaves the
    // entries as typed.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        // A custom paper needs both its sizes; margins must leave room on the page.
        const bool customPaper = cmbPaper->currentIndex() == cmbPaper->count() - 1;
        if (customPaper && (txtWidth->value() < 20 || txtHeight->value() < 20)) {
            MsgBox(QStringLiteral("自定义纸张的“宽度”和“高度”不能小于20毫米！"), MsgService::OKOnly, MsgService::Exclamation);
            return;
        }
        // The layout is built from the entries now on screen, so the margins are measured against
        // the paper and orientation just chosen. Upright A4 is 210 mm wide, so left and right
        // together must stay below 200.
        const QPageLayout layout = ReportRenderer::LayoutOf(Result(ReportPage()));
        const QSizeF paper = layout.fullRect(QPageLayout::Millimeter).size();
        if (txtMargin[0]->value() + txtMargin[2]->value() >= paper.width() - 10
            || txtMargin[1]->value() + txtMargin[3]->value() >= paper.height() - 10) {
            MsgBox(QStringLiteral("“边距”太大，纸张上没有可打印的地方！"), MsgService::OKOnly, MsgService::Exclamation);
            return;
        }
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
}

// The spelling has to match the keys of QPageSize, since PrinterSetup looks up the printer
// dialog's paper in this list. The custom entry is not part of it and is added by the dialog.
QStringList RptPageSetup::Papers()
{
    return {QStringLiteral("A4"), QStringLiteral("A3"), QStringLiteral("A5"), QStringLiteral("B5"), QStringLiteral("Letter")};
}

// The page comes in by value and only the dialog's own fields are overwritten, so settings it does
// not show, such as header and footer rows, pass through unchanged.
ReportPage RptPageSetup::Result(ReportPage page) const
{
    const bool custom = cmbPaper->currentIndex() == cmbPaper->count() - 1;
    page.paper = custom ? QStringLiteral("Custom") : cmbPaper->currentText();
    page.width = custom ? txtWidth->value() : 0;
    page.height = custom ? txtHeight->value() : 0;
    page.landscape = optLandscape->isChecked();
    page.left = txtMargin[0]->value();
    page.top = txtMargin[1]->value();
    page.right = txtMargin[2]->value();
    page.bottom = txtMargin[3]->value();
    page.titleCols = txtTitleCols->value();
    return page;
}

// Returns false and leaves the template alone when the dialog is cancelled. The present page goes
// in twice, once to fill the dialog and once as the base of the result.
bool RptDesign::PageSetup()
{
    if (!m_sheet)
        return false;
    RptPageSetup dialog(m_sheet->Page(), this);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    m_sheet->Page() = dialog.Result(m_sheet->Page());
    return true;
}

// The printer object exists only to carry the template's page layout into the system dialog and
// back; nothing is printed here.
bool RptDesign::PrinterSetup()
{
    if (!m_sheet)
        return false;
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(ReportRenderer::LayoutOf(m_sheet->Page()));
    QPageSetupDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("打印设置"));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The template keeps what the printer's dialog set: paper, orientation and margins.
    const QPageLayout layout = printer.pageLayout();
    ReportPage &page = m_sheet->Page();
    page.landscape = layout.orientation() == QPageLayout::Landscape;
    const QMarginsF m = layout.margins(QPageLayout::Millimeter);
    page.left = m.left();
    page.top = m.top();
    page.right = m.right();
    page.bottom = m.bottom();
    const QString paper = layout.pageSize().key();
    if (RptPageSetup::Papers().contains(paper)) {
        page.paper = paper;
        // Sizes left from an earlier custom paper would make the page setup dialog show it as
        // custom again.
        page.width = page.height = 0;
    } else {
        // QPageSize gives the size without regard to orientation; the turning is held by
        // page.landscape alone, so it is not applied twice.
        const QSizeF size = layout.pageSize().size(QPageSize::Millimeter);
        page.paper = QStringLiteral("Custom");
        page.width = size.width();
        page.height = size.height();
    }
    return true;
}

// Changes the style of the selected cells without adding or removing edges.
void RptDesign::SetLineStyle()
{
    const Selection s = GetSelection();
    const int style = qMax(0, cmbLineStyle->currentIndex());
    for (int r = s.row1; r <= s.row2; ++r)
        for (int c = s.col1; c <= s.col2; ++c)
            m_sheet->CellRef(r, c).lineStyle = style;
}

// Steps through 0, 1, 2 and back to 0. The first cell gives the next value and the whole selection
// takes it, so cells that differed are alike afterwards.
void RptDesign::ToggleSlash()
{
    const Selection s = GetSelection();
    const int next = (m_sheet->Cell(s.row1, s.col1).slash + 1) % 3;
    for (int r = s.row1; r <= s.row2; ++r)
        for (int c = s.col1; c <= s.col2; ++c)
            m_sheet->CellRef(r, c).slash = next;
}

// Gives each selected column its own sum in the row below the selection, replacing what stands
// there: with B2 to C5 selected, B6 receives =Sum(B2:B5) and C6 receives =Sum(C2:C5).
void RptDesign::SumSelection()
{
    const Selection s = GetSelection();
    for (int c = s.col1; c <= s.col2; ++c)
        m_sheet->SetText(s.row2 + 1, c, SumVertFormula(s.row1, s.row2, c));
}

// Each pair is the formula and its description. ChooseFormula finds the formula again by its
// position, so the order may change but must be the same from call to call.
QList<QPair<QString, QString>> RptDesign::FormulaList()
{
    return {{QStringLiteral("=Sum(A1:A1)"), QStringLiteral("求和：一列中若干行的和")},
            {QStringLiteral("=SUM(detail.字段)"), QStringLiteral("明细合计：明细中一个字段的和")},
            {QStringLiteral("=COUNT(detail)"), QStringLiteral("明细行数")},
            {QStringLiteral("=FieldPageCount(\"@SumP\",0)"), QStringLiteral("分页小计：本页明细中一个字段的和")},
            {QString::fromUtf16(PageFormula), QStringLiteral("打印页码")},
            {QStringLiteral("=Now()"), QStringLiteral("打印时间")}};
}

bool RptDesign::ChooseFormula()
{
    const Selection s = GetSelection();
    QStringList items;
    for (const auto &f : FormulaList())
        items << f.second + QStringLiteral("    ") + f.first;
    bool ok = false;
    const QString chosen = QInputDialog::getItem(this, QStringLiteral("函数列表"), QStringLiteral("请选择要插入的公式："), items, 0,
                                                 false, &ok);
    // The dialog returns the text of the line, not its number. The lines differ from one another,
    // so the search leads back to one formula, which replaces the text of the first selected cell.
    const int index = items.indexOf(chosen);
    if (!ok || index < 0)
        return false;
    m_sheet->SetText(s.row1, s.col1, FormulaList().at(index).first);
    return true;
}

// An empty answer counts as cancelled and, like a refused number, leaves the cells as they were. A
// valid one applies to the whole selection, though the prompt started from the first cell.
bool RptDesign::CellSettings()
{
    const Selection s = GetSelection();
    QString answer = QString::number(m_sheet->Cell(s.row1, s.col1).decimals);
    if (!MsgService::Instance().Input(QStringLiteral("数字显示的小数位数（-1为按原值显示）："), QStringLiteral("单元设置"), answer)
        || answer.trimmed().isEmpty())
        return false;
    QString message;
    const std::optional<double> v = TakeWholeNumberInput(answer, QStringLiteral("小数位数"), &message, -1, 10);
    if (!v) {
        MsgBox(message, MsgService::OKOnly, MsgService::Exclamation);
        return false;
    }
    for (int r = s.row1; r <= s.row2; ++r)
        for (int c = s.col1; c <= s.col2; ++c)
            m_sheet->CellRef(r, c).decimals = int(*v);
    return true;
}

// Unsaved changes are settled before a file is chosen. The page does not load the file itself; it
// only announces the choice through OpenRequested.
void RptDesign::OpenTemplate()
{
    if (!ConfirmLeave(true))
        return;
    const QString file = ShowOpenFileDialog(m_path.isEmpty() ? gRun().DftPathRpt : m_path, QStringLiteral("tab"));
    if (!file.isEmpty())
        emit OpenRequested(file);
}

void RptDesign::BorderMenuClick(const QString &button, int kind)
{
    if (!m_sheet || kind < 0 || kind > 10)
        return;
    // A button other than "DrawLine" clears, so a further border button would need a test of its
    // own here.
    ApplyBorders(kind, button == QLatin1String("DrawLine"));
    Refresh();
}

QString RptDesign::SumVertFormula(int row1, int row2, int col)
{
    const QString l = ReportSheet::ColumnLetters(col);
    return QStringLiteral("=Sum(") + l + QString::number(row1) + QLatin1Char(':') + l + QString::number(row2) +
           QLatin1Char(')');
}

// The selection is set after Refresh, which brings back the earlier one; the cell with the new
// formula then ends up selected.
void RptDesign::WriteFormula(int row, int col, const QString &formula)
{
    m_sheet->SetText(row, col, formula);
    Refresh();
    SetSelection(row, col, row, col);
}

// A cancelled, empty or refused answer keeps the old number.
void RptDesign::SetMinRows()
{
    QString answer = QString::number(m_sheet->MinDetailRows());
    if (!MsgService::Instance().Input(
            QStringLiteral("说明：设置了每页最少打印的记录数之后，如果表的记录数不足此记录数，则自动添加空行填充，如果为0则不自动填充空白行！"),
            QStringLiteral("每页最少打印记录数"), answer) ||
        answer.trimmed().isEmpty())
        return;
    QString message;
    const std::optional<double> v = TakeWholeNumberInput(answer, QStringLiteral("每页最少打印记录数"), &message, 0, 10000);
    if (!v) {
        MsgBox(message, MsgService::OKOnly, MsgService::Exclamation);
        return;
    }
    // The number is kept in the template as the userNumber of the cell in row 1, column 2, not
    // among the page settings, so that cell has to survive changes to the sheet.
    m_sheet->CellRef(1, 2).userNumber = *v;
}

// rows refers to the field of the sheet's page settings itself, so the assignment at the end
// already changes the template. On cancelling, an empty answer or a refused number it is not
// touched.
void RptDesign::SetPageRows(int &rows, const QString &title, const QString &prompt)
{
    QString answer = QString::number(rows);
    if (!MsgService::Instance().Input(prompt, title, answer) || answer.trimmed().isEmpty())
        return;
    QString message;
    const std::optional<double> v = TakeWholeNumberInput(answer, title, &message, 0, 32767);
    if (!v) {
        MsgBox(message, MsgService::OKOnly, MsgService::Exclamation);
        return;
    }
    rows = int(*v);
}

// Unlike ButtonClick there is no common redraw at the end: a branch that changes visible cells
// calls Refresh itself or goes through WriteFormula.
void RptDesign::MenuClick(const QString &key)
{
    if (!m_sheet)
        return;
    CommitEdit();
    const Selection s = GetSelection();
    if (key == QLatin1String("databasewizard")) {
        DataWizard();
    } else if (key == QLatin1String("SetMinRows")) {
        SetMinRows();
    } else if (key == QLatin1String("SumVert")) {
        // The selected cells of the first column, summed in the cell below them.
        WriteFormula(s.row2 + 1, s.col1, SumVertFormula(s.row1, s.row2, s.col1));
    } else if (key == QLatin1String("Now")) {
        WriteFormula(s.row1, s.col1, QStringLiteral("=Now()"));
    } else if (key == QLatin1String("SetOnePrintPageDetailZoneRows")) {
        // These row counts concern printing and are not shown in the table, so no redraw follows.
        SetPageRows(m_sheet->Page().detailRows, QStringLiteral("设置每页打印的行数"), QStringLiteral("说明：打印时每页显示的行数,不包括表头和表尾页脚、页前脚的行数(如果为0行,则表示没有设置每页打印的行数,系统按缺省进行分页)。 请输入每页打印的行数："));
    } else if (key == QLatin1String("SetPageFooterRows")) {
        SetPageRows(m_sheet->Page().footerRows, QStringLiteral("设置打印页脚行数"), QStringLiteral("说明：页脚的行从报表最后一行向上算起。   如:报表共有20行,设置页脚行数是2行,则属于页脚的是第19,20行。                 请输入设置为打印页脚行数："));
    } else if (key == QLatin1String("SetPagePreFooterRows")) {
        SetPageRows(m_sheet->Page().preFooterRows, QStringLiteral("设置打印页前脚行数"), QStringLiteral("说明：页前脚的行是从报表页脚前一行开始向上算起,如果没有页脚,则从最后一行开始。 如:报表共有20行,设置的页脚行数是0行,设置的页前脚是2行,则属于页前脚的是第19,20行，如:报表共有20行,设置的页脚行数是2行,设置的页前脚是2行,则属于页脚的是第19,20行,属于页前脚的是第17,18行。         请输入设置为打印页前脚行数："));
    } else if (key == QLatin1String("FieldPageCount")) {
        // The comma is the half-width one the formula is read with.
        WriteFormula(s.row1, s.col1, QStringLiteral("=FieldPageCount(\"@SumP\",0)"));
        MsgBox(QStringLiteral("已经成功设置缺省对SumP字段做分页小计，如果要对其他字段做分页小计，请修改SumP"),
               MsgService::OKOnly, MsgService::Exclamation);
    } else if (key == QLatin1String("PAGE")) {
        WriteFormula(s.row1, s.col1, QString::fromUtf16(PageFormula));
    } else if (key == QLatin1String("InsertImageFileCell") || key == QLatin1String("InsertImageFile")) {
        if (InsertPicture(key == QLatin1String("InsertImageFileCell")))
            Refresh();
    } else if (key == QLatin1String("PrintPaperSet")) {
        PageSetup();
    } else if (key == QLatin1String("PrintSet")) {
        PrinterSetup();
    } else if (key == QLatin1String("OnFunctionList")) {
        if (ChooseFormula())
            Refresh();
    } else {
        ReportNotAvailable(0, m_captions.value(key, key), kWin);
    }
}

// Returns true only when the design was written, because ConfirmLeave passes the answer on as
// leave to go ahead.
bool RptDesign::Save()
{
    if (!m_sheet)
        return false;
    // A workbook serves as a template but is not written in the template format: its
    // design is saved as a template file under a new name.
    if (m_path.isEmpty() || QFileInfo(m_path).suffix().compare(QLatin1String("tab"), Qt::CaseInsensitive) != 0)
        return SaveAs();
    QString why;
    // A template started on the design page may be the first of its folder.
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    // On failure mvRptBuf keeps the old state, so the sheet still counts as modified and the user
    // is asked again before leaving.
    if (!m_sheet->Save(m_path, &why)) {
        WriteErrLog(kWin, QStringLiteral("tbToolBar_ButtonClick"), m_path, why);
        MsgBox(QStringLiteral("保存文件【") + m_path + QStringLiteral("】失败！\r") + why, MsgService::OKOnly,
               MsgService::Critical);
        return false;
    }
    // The saved state becomes the new measure for IsModified.
    mvRptBuf = m_sheet->ToBytes();
    MsgBox(QStringLiteral("保存文件【") + m_path + QStringLiteral("】成功！"), MsgService::OKOnly, MsgService::Information);
    return true;
}

// Writes the design to a second file and leaves m_path and mvRptBuf as they are: the page goes on
// with its old file, and changes still count as unsaved against it.
bool RptDesign::SaveAs()
{
    if (!m_sheet)
        return false;
    const QString folder = gRun().DftPathRpt;
    // Only the name without its last suffix is proposed, in the report folder: a workbook named
    // stock.xlsx is offered as stock.
    const QString proposed = QDir(folder).filePath(QFileInfo(m_path).completeBaseName());
    const QString target = ShowSaveFileDialog(proposed, QStringLiteral("tab"));
    if (target.isEmpty())
        return false;
    QString why;
    if (!m_sheet->Save(target, &why)) {
        MsgBox(QStringLiteral("另存为文件【") + target + QStringLiteral("】失败！\r") + why, MsgService::OKOnly,
               MsgService::Critical);
        return false;
    }
    MsgBox(QStringLiteral("另存为文件【") + target + QStringLiteral("】成功！"), MsgService::OKOnly,
           MsgService::Information);
    return true;
}

// True means that the caller may go ahead. A save that fails or is cancelled gives false, just
// like cancelling the question, so the edits are not lost.
bool RptDesign::ConfirmLeave(bool allowCancel)
{
    if (!IsModified())
        return true;
    const int answer = MsgBox(QStringLiteral("报表已经修改,是否保存更改?"),
                              allowCancel ? MsgService::YesNoCancel : MsgService::YesNo, MsgService::Question);
    if (answer == MsgService::Yes)
        return Save();
    if (answer == MsgService::No) {
        // The sheet is shared with the caller, so declining must undo the edits in it and not just
        // drop them from the table. m_sheet is set at this point, because IsModified is false
        // without one.
        if (!mvRptBuf.isEmpty())
            m_sheet->LoadFromBytes(mvRptBuf);
        Refresh();
        return true;
    }
    return false;
}
