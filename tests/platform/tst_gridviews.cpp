/*
 * Drives the grid and tree widgets on screen and checks them against the FlexGrid and TreeCtl
 * objects behind them. A test fills the grid or tree, shows the view, waits for it to be exposed,
 * then sends mouse, keyboard or program changes and compares the events, texts, selection and
 * geometry that result. The grid tests share one layout with two fixed header rows; these live in
 * the view's header, so grid row r is model row r - 2. Changes made through the grid reach the
 * view by a deferred sync, which Refresh() or a turn of the event loop brings about before
 * geometry is read.
 */
#include "FlexGridView.h"
#include "RunState.h"
#include "TestMain.h"
#include "TreeCtlView.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QtTest>

namespace tst_gridviews
{
// A bill-line-like grid: two header rows with merged captions, a check column, a translated
// list column, a date column and an outline in column 1.
void layOut(FlexGrid &g, int dataRows)
{
    // Redraw stays off until the last line, so the view is not asked to follow each of the many
    // steps in between.
    g.SetRedraw(0);
    g.SetCols(6);
    // The outline and colour calls below address grid rows up to 4, so dataRows must be at least
    // 3.
    g.SetRows(2 + dataRows);
    g.SetFixedRows(2);
    g.SetColWidth(0, 250);
    const QStringList keys{"", "Name", "InQty", "OutQty", "IsUse", "Align"};
    const QStringList top{"", "名称", "数量", "数量", "启用", "对齐方式"};
    const QStringList bottom{"", "名称", "入库", "出库", "启用", "对齐方式"};
    for (int c = 0; c < 6; ++c) {
        g.SetColKey(c, keys[c]);
        g.SetMergeCol(c, true);
        g.SetFixedAlignment(c, FlexGrid::alCenterCenter);
        if (c)
            g.SetColWidth(c, 1200);
    }
    // Equal neighbours merge: "数量" spans columns 2 and 3 in row 0 over its two sub-captions, while
    // "名称", repeated in both rows of column 1, spans downwards.
    g.SetRowTexts(0, 0, top);
    g.SetRowTexts(1, 0, bottom);
    g.SetMergeRow(0, true);
    g.SetMergeRow(1, true);
    g.SetMergeCells(FlexGrid::mgFixedOnly);
    g.SetColDataType(2, FlexGrid::dtDouble);
    g.SetColDataType(3, FlexGrid::dtDouble);
    g.SetColDataType(4, FlexGrid::dtBoolean);
    g.SetColComboList(5, QStringLiteral("#1;左对齐|#4;居中|#7;右对齐"));
    g.SetOutlineBar(4);
    g.SetOutlineCol(1);
    for (int r = 2; r < g.Rows(); ++r) {
        // Row 3, for example, gets the number 2, the quantity 4.5 and a set check ("True"); even
        // rows get "False". The last column holds the list's stored value 4, which shows as 居中.
        g.SetRowTexts(r, 0, {QString::number(r - 1), QStringLiteral("足浴%1号房").arg(r - 1), QString::number(r * 1.5),
                             QStringLiteral("1,200.00"), r % 2 ? "True" : "False", "4"});
    }
    // Rows 2 and 3 become outline nodes, row 3 one level below row 2, so collapsing row 2 hides
    // row 3.
    g.SetIsSubtotal(2, true);
    g.SetIsSubtotal(3, true);
    g.SetRowOutlineLevel(3, 1);
    g.SetCell(FlexGrid::cpBackColor, 4, 2, 4, 3, 0xCCFFFF);
    g.SetRedraw(1);
}

class TestGridViews : public QObject
{
    Q_OBJECT
private slots:
    // QtTest calls this before each test function, so state left in the run by one test does not
    // reach the next.
    void init() { ResetRunState(); }

    void flexGridViewPaintsHeadersAndCells()
    {
        FlexGridView view;
        FlexGrid *g = view.Grid();
        layOut(*g, 30);
        view.resize(640, 360);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.Refresh();
        QCOMPARE(view.model()->rowCount(), 30);
        // One 300-twip height for each of the two fixed rows: the header shows both of them.
        QCOMPARE(view.horizontalHeader()->height(), 2 * view.TwipsToPixelsY(300));
        const QImage shot = view.grab().toImage();
        QVERIFY(!shot.isNull());
        // Set the variable to a file name to keep the picture for looking at; without it nothing
        // is written.
        const QString out = qEnvironmentVariable("SPADESK_GRID_SHOT");
        if (!out.isEmpty())
            shot.save(out);
        // a big grid stays cheap: only the rows in view are asked for
        g->SetRedraw(0);
        // Two fixed rows plus 100,000 data rows, hence the model's count below.
        g->SetRows(100002);
        g->SetRedraw(1);
        view.Refresh();
        QCOMPARE(view.model()->rowCount(), 100000);
        QVERIFY(!view.grab().isNull());
    }

    // The row-number column widens with the numbers as rows are added (row 100 whole, not
    // "00"); one set to nothing stays hidden.
    void rowNumbersFitTheirColumn()
    {
        FlexGrid g;
        layOut(g, 5);
        FlexGridView view(&g);
        view.Refresh();
        // The width that fits the numbers 1 to 5, as the measure for the growth below.
        const int narrow = view.columnWidth(0);
        g.SetRedraw(0);
        g.SetRows(2 + 1200);
        for (int r = 2; r < g.Rows(); ++r)
            g.SetTextMatrix(r, 0, QString::number(r - 1));
        g.SetRedraw(1);
        view.Refresh();
        const QFontMetrics fm(view.font());
        // The widest number is 1200, on the last row; four pixels are asked for beyond its bare
        // text width.
        QVERIFY2(view.columnWidth(0) >= fm.horizontalAdvance(QStringLiteral("1200")) + 4,
                 qPrintable(QString::number(view.columnWidth(0))));
        QVERIFY(view.columnWidth(0) > narrow);
        // The fitted width is also written back to the grid, so a program reading ColWidth, in
        // twips, gets what is on screen.
        QCOMPARE(view.TwipsToPixelsX(g.ColWidth(0)), view.columnWidth(0));

        FlexGrid hidden;
        layOut(hidden, 200);
        hidden.SetColWidth(0, 0);
        FlexGridView other(&hidden);
        other.Refresh();
        // Even with numbers up to 200 to fit, a width of 0 counts as hidden and must not be
        // widened.
        QCOMPARE(hidden.ColWidth(0), 0);
    }

    // A shown grid with nothing changing paints nothing more once it has settled: its
    // header's painting never asks for another paint.
    void idleGridPaintsNothing()
    {
        FlexGrid g;
        layOut(g, 5);
        FlexGridView view(&g);
        view.resize(600, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // Lets the paints that follow showing the window finish before counting starts; otherwise
        // they would be taken for idle ones.
        QTest::qWait(200);
        struct Counter : QObject
        {
            int paints = 0;
            bool eventFilter(QObject *, QEvent *e) override
            {
                if (e->type() == QEvent::Paint)
                    ++paints;
                // False passes the event on, so the widgets still paint while being counted.
                return false;
            }
        } counter;
        view.viewport()->installEventFilter(&counter);
        // The header paints on a viewport of its own, so it needs the filter as well; both add to
        // the same counter.
        view.horizontalHeader()->viewport()->installEventFilter(&counter);
        QTest::qWait(500);
        QCOMPARE(counter.paints, 0);
        // A change paints again, once.
        g.SetTextMatrix(2, 1, QStringLiteral("改"));
        QTest::qWait(200);
        QVERIFY(counter.paints > 0);
        const int afterChange = counter.paints;
        QTest::qWait(300);
        // The exact number of paints is left open, as two viewports are counted; what matters is
        // that it stops rising after the change.
        QCOMPARE(counter.paints, afterChange);
    }

    void editsGoThroughTheGridsProtocol()
    {
        FlexGridView view;
        FlexGrid *g = view.Grid();
        layOut(*g, 5);
        g->SetEditable(FlexGrid::edKbdMouse);
        view.resize(640, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QStringList events;
        // The three handlers write to one list, so the order of the events is checked along with
        // their number.
        connect(g, &FlexGrid::BeforeEdit, this, [&](int, int, bool &) { events << "Before"; });
        connect(g, &FlexGrid::ValidateEdit, this, [&](int, int, bool &) { events << "Validate " + g->EditText(); });
        connect(g, &FlexGrid::AfterEdit, this, [&](int, int) { events << "After"; });
        g->Select(3, 2);
        g->EditCell();
        auto *line = view.findChild<QLineEdit *>();
        QVERIFY(line && line->isVisible());
        QCOMPARE(line->text(), g->TextMatrix(3, 2));
        g->SetEditText(QString());      // a program clearing the editor shows in it
        QCOMPARE(line->text(), QString());
        // The typed text lands in the editor just cleared, so the result is "8.5" with nothing
        // left of the former 4.5.
        QTest::keyClicks(line, QStringLiteral("8.5"));
        QCOMPARE(g->EditText(), QStringLiteral("8.5"));
        QTest::keyClick(line, Qt::Key_Return);
        // Retried while events are processed, so the commit may arrive after the key press has
        // returned.
        QTRY_COMPARE(g->TextMatrix(3, 2), QStringLiteral("8.5"));
        QCOMPARE(events, QStringList({"Before", "Validate 8.5", "After"}));
        QVERIFY(!g->IsEditing());

        // a translated list stores the item's value
        g->Select(2, 5);
        g->EditCell();
        auto *combo = view.findChild<QComboBox *>();
        QVERIFY(combo);
        QCOMPARE(combo->currentText(), QStringLiteral("居中"));
        // Index 2 is the third item, "#7;右对齐": the edit text becomes its value 7, not its caption.
        combo->setCurrentIndex(2);
        QCOMPARE(g->EditText(), QStringLiteral("7"));
        view.setFocus();                // leaving the editor commits
        QTRY_COMPARE(g->TextMatrix(2, 5), QStringLiteral("7"));

        // a click on a check cell toggles it, unless BeforeEdit refuses
        const QRect cell = view.visualRect(view.model()->index(1, 4));
        const bool was = FlexGrid::TextIsTrue(g->TextMatrix(3, 4));
        // Model row 1 is grid row 3, whose check starts as "True"; one click is enough, without
        // opening an editor.
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(FlexGrid::TextIsTrue(g->TextMatrix(3, 4)), !was);
        // Setting the bool argument refuses the edit, so the second click must leave the value
        // where the first one put it.
        connect(g, &FlexGrid::BeforeEdit, this, [](int, int, bool &c) { c = true; });
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(FlexGrid::TextIsTrue(g->TextMatrix(3, 4)), !was);
    }

    void outlineButtonCollapsesThroughTheGrid()
    {
        FlexGridView view;
        FlexGrid *g = view.Grid();
        layOut(*g, 4);
        view.resize(640, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.Refresh();
        QList<int> states;
        connect(g, &FlexGrid::AfterCollapse, this, [&](int row, int state) { states << row << state; });
        // The cell is addressed by model row 0, but OutlineButtonRect takes the grid's own row
        // number, 2, for the same line.
        const QRect cell = view.visualRect(view.model()->index(0, 1));
        const QRect button = view.OutlineButtonRect(2, cell);
        QVERIFY(!button.isEmpty());
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, button.center());
        // Row and state are appended as a pair, so a list of exactly two entries also shows that
        // the event came once.
        QCOMPARE(states, QList<int>({2, FlexGrid::olCollapsed}));
        view.Refresh();
        QVERIFY(view.isRowHidden(1));   // grid row 3, the child node
        // The collapsed node itself stays in view; only what lies under it is hidden.
        QVERIFY(!view.isRowHidden(0));
    }

    // With rows that can be dragged, a press on the selection and a move start a drag of
    // them (refused here by the handler, so no drag runs); a press and release is a click.
    void rowsOfTheSelectionAreDragged()
    {
        FlexGridView view;
        FlexGrid *g = view.Grid();
        layOut(*g, 4);
        g->SetSelectionMode(FlexGrid::smByRow);
        g->SetOLEDragMode(1);
        view.resize(640, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.Refresh();
        int starts = 0;
        // The handler sees the rows already packed under the grid's own format; setting effects to
        // 0 calls the drag off, so the test is not held up in a drag loop.
        connect(g, &FlexGrid::OLEStartDrag, this, [&](QMimeData *data, int &effects) {
            QVERIFY(data->hasFormat(QString::fromLatin1(FlexGrid::RowsMimeType)));
            ++starts;
            effects = 0;
        });
        // Row() is the anchor, 3, and RowSel() the other end, 4; the press below falls on the end
        // row, inside the selection.
        g->Select(3, 1, 4, 1);
        const QPoint on = view.visualRect(view.model()->index(2, 2)).center();  // grid row 4
        QTest::mousePress(view.viewport(), Qt::LeftButton, {}, on);
        QCOMPARE(g->RowSel(), 4);  // the selection stays while the press may start a drag
        QCOMPARE(g->Row(), 3);
        // Built by hand with the left button held and a position three drag distances below the
        // press, well past the threshold at which a move counts as a drag.
        QMouseEvent move(QEvent::MouseMove, on + QPoint(0, 3 * QApplication::startDragDistance()),
                         view.viewport()->mapToGlobal(on), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view.viewport(), &move);
        QCOMPARE(starts, 1);
        QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, on);
        // The release that ends a started drag is not a click: the anchor does not move to the
        // pressed row.
        QCOMPARE(g->Row(), 3);

        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, on);
        QCOMPARE(starts, 1);
        // Without a move between press and release the selection shrinks to the clicked row, so
        // both ends are 4.
        QCOMPARE(g->Row(), 4);
        QCOMPARE(g->RowSel(), 4);
    }

    void treeViewRaisesTheTreesEvents()
    {
        TreeCtlView view;
        TreeCtl *t = view.Tree();
        t->SetCheckboxes(true);
        auto root = t->Nodes().Add({}, 0, QStringLiteral("0K"), QStringLiteral("全部分组"));
        // A child with no text gives the root something to expand; the Expand handler replaces it
        // with the real child, as a tree that loads its nodes on demand does.
        t->Nodes().Add(root, 4, QStringLiteral("0K\rT"), QString());
        auto other = t->Nodes().Add({}, 0, QStringLiteral("9K"), QStringLiteral("其他"));
        int expands = 0;
        connect(t, &TreeCtl::Expand, this, [&](const TreeNodePtr &n) {
            ++expands;
            t->Nodes().Remove(n->Child());
            t->Nodes().Add(n, 4, QStringLiteral("1K"), QStringLiteral("桑拿"));
        });
        TreeNodePtr clicked;
        connect(t, &TreeCtl::NodeClick, this, [&](const TreeNodePtr &n) { clicked = n; });
        view.resize(300, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));

        view.expand(view.IndexOf(root.get()));  // the user opens the node
        // Removing and adding children inside the handler must not raise the event a second time.
        QCOMPARE(expands, 1);
        QVERIFY(root->Expanded());
        QCOMPARE(root->Child()->Text(), QStringLiteral("桑拿"));

        // Measured after the expansion, because the opened child pushes this node one line down.
        const QRect r = view.visualRect(view.IndexOf(other.get()));
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, r.center());
        QCOMPARE(clicked, other);
        QCOMPARE(t->SelectedItem(), other);

        const QPoint inView = view.viewport()->mapTo(&view, r.center());
        // HitTest takes twips from the view's corner, not the viewport's: pixels times 1440 / dpi,
        // so 10 pixels are 150 twips at 96 dpi.
        QCOMPARE(t->HitTest(inView.x() * 15.0 * 96 / view.logicalDpiX(), inView.y() * 15.0 * 96 / view.logicalDpiY()),
                 other);
        QVERIFY(!view.grab().isNull());
    }

    // A window's grid member dies before the window's child views: the view left over must
    // neither read the freed cells nor touch the grid when it goes itself.
    void gridViewOutlivesItsGrid()
    {
        // On the heap, so that it can be deleted while the view on the stack is still alive.
        auto *grid = new FlexGrid;
        layOut(*grid, 3);
        FlexGridView view(grid);
        view.resize(200, 100);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        grid->SetTextMatrix(2, 1, QStringLiteral("x"));  // a sync is pending when the grid goes
        delete grid;
        // The view falls back to another grid rather than none, so code calling through Grid()
        // still has an object; the text set above is not in it.
        QVERIFY(view.Grid() && view.Grid() != grid);
        QVERIFY(view.Grid()->TextMatrix(2, 1).isEmpty());
        view.resize(300, 150);
        // Runs the event loop so that the pending sync and the repaint after the resize happen
        // with the first grid gone.
        QTest::qWait(20);
    }

    // The same for a tree and its view.
    void treeViewOutlivesItsTree()
    {
        auto *tree = new TreeCtl;
        tree->Nodes().Add({}, 0, QStringLiteral("0K"), QStringLiteral("全部分组"));
        TreeCtlView view(tree);
        view.resize(200, 100);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        delete tree;
        QVERIFY(view.Tree() && view.Tree() != tree);
        // The replacement tree is empty, and the grab below makes the view paint from it.
        QCOMPARE(view.model()->rowCount(), 0);
        QVERIFY(!view.grab().isNull());
    }
};

SPADESK_TEST_MAIN(TestGridViews)
} // namespace tst_gridviews
#include "tst_gridviews.moc"
