/*
 * Checks the grid's rows, columns, edits, selection, outline and merging through its calls and
 * signals. Apart from the two cases that test static text parsing, each case builds its own grid,
 * mostly with fill(), and reads the outcome back. fill() writes the row number into both the texts
 * and the row data, so a row that moves can still be recognised by either. Signal handlers capture
 * the test's locals by reference and log or cancel what the grid announces, so event order is
 * compared along with the final contents.
 */
#include "FlexGrid.h"
#include "RunState.h"
#include "TestMain.h"

#include <QtTest>

namespace tst_flexgrid
{
// A row object whose id tells one instance from another, used to follow shared ownership into the
// grid and out again.
struct Line : FlexRowObject
{
    explicit Line(int i) : id(i) {}
    int id;
};

// A grid with one fixed row and column, keyed columns "Code", "Name", "Qty" and data rows
// whose Code is "A<row>".
void fill(FlexGrid &g, int dataRows)
{
    g.SetCols(4);
    // Row 0 is the header, hence one row more than asked for. The fixed row and column are the
    // grid's defaults; nothing here sets them.
    g.SetRows(1 + dataRows);
    g.SetColKey(1, QStringLiteral("Code"));
    g.SetColKey(2, QStringLiteral("Name"));
    g.SetColKey(3, QStringLiteral("Qty"));
    for (int r = 1; r <= dataRows; ++r) {
        // Row 3, for example, reads "3", "A3", "名称3", "30". Several tests rely on Qty being ten
        // times the row number.
        g.SetRowTexts(r, 0, {QString::number(r), QStringLiteral("A%1").arg(r), QStringLiteral("名称%1").arg(r),
                             QString::number(r * 10)});
        // The row data keeps the number the row was filled at, so after an insert or a move it
        // tells where the row came from.
        g.SetRowData(r, r);
    }
}

// Texts of one column below the fixed rows, top to bottom. With one fixed row, entry 0 is row 1.
// Hidden rows are listed too.
QStringList column(const FlexGrid &g, int col)
{
    QStringList out;
    for (int r = g.FixedRows(); r < g.Rows(); ++r)
        out << g.TextMatrix(r, col);
    return out;
}

// Qt Test runs the private slots as cases and feeds a slot from the one of the same name ending in
// _data, so the two names must stay paired.
class TestFlexGrid : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls init() before each test function and again before each row of a data table, so
    // no case starts with the state another left.
    void init() { ResetRunState(); }

    void rowsShrinkAndGrow()
    {
        FlexGrid g;
        fill(g, 5);
        g.SetRow(5);
        // Only the header and rows 1 and 2 survive. The current row, 5, is gone, so it has to fall
        // back to the last one left, 2.
        g.SetRows(3);
        QCOMPARE(g.Rows(), 3);
        QCOMPARE(g.Row(), 2);
        QCOMPARE(column(g, 1), QStringList({"A1", "A2"}));
        // Row 4 existed before the cut; it has to come back blank, without its old text or row
        // data, while row 2 keeps its own.
        g.SetRows(6);
        QCOMPARE(g.TextMatrix(4, 1), QString());
        QVERIFY(!g.RowData(4).isValid());
        QCOMPARE(g.TextMatrix(2, 2), QStringLiteral("名称2"));
        // out of range reads are empty and writes are ignored
        g.SetTextMatrix(99, 1, QStringLiteral("x"));
        QCOMPARE(g.TextMatrix(99, 1), QString());
        QCOMPARE(g.TextMatrix(1, 9), QString());
        // fewer columns drop their cells; more columns come back empty
        g.SetCols(2);
        g.SetCols(4);
        QCOMPARE(g.TextMatrix(1, 2), QString());
        QCOMPARE(g.TextMatrix(1, 1), QStringLiteral("A1"));
    }

    void colIndexIgnoresCase()
    {
        FlexGrid g;
        fill(g, 1);
        QCOMPARE(g.ColIndex(QStringLiteral("code")), 1);
        QCOMPARE(g.ColIndex(QStringLiteral("QTY")), 3);
        QCOMPARE(g.ColIndex(QStringLiteral("Missing")), -1);
        // fill() gives column 0 no key, so an empty name must not be taken as a match for it.
        QCOMPARE(g.ColIndex(QString()), -1);
    }

    void addItemInsertsTabSeparatedText()
    {
        FlexGrid g;
        fill(g, 3);
        // The text is split at tabs from column 0 on, and the new row takes position 2. Three
        // pieces leave column 3 empty.
        g.AddItem(QStringLiteral("x\tB\t乙"), 2);
        QCOMPARE(g.Rows(), 5);
        QCOMPARE(g.TextMatrix(2, 0), QStringLiteral("x"));
        QCOMPARE(g.TextMatrix(2, 2), QStringLiteral("乙"));
        QCOMPARE(g.TextMatrix(2, 3), QString());
        QCOMPARE(g.RowData(3).toInt(), 2);  // the old row 2 moved down with its data
        // Without a position the row goes to the end. The leading tab leaves column 0 empty, which
        // puts "End" in column 1.
        g.AddItem(QStringLiteral("\tEnd"));
        QCOMPARE(g.TextMatrix(5, 1), QStringLiteral("End"));
        g.RemoveItem(2);
        QCOMPARE(column(g, 1), QStringList({"A1", "A2", "A3", "End"}));
        // A row number out of range removes nothing. The count is 4 from fill(), plus two added,
        // less one removed: 5.
        g.RemoveItem(0 + 99);
        QCOMPARE(g.Rows(), 5);
    }

    // A start of -1 searches from the top, and a column of -1 searches the row data instead of the
    // texts. The start row itself is searched ("partial" starts at 2 and finds 2), and the search
    // does not wrap round ("A2" from row 3 finds nothing).
    void findRow_data()
    {
        QTest::addColumn<QVariant>("item");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("col");
        QTest::addColumn<bool>("caseSensitive");
        QTest::addColumn<bool>("fullMatch");
        QTest::addColumn<int>("expected");
        QTest::newRow("text ignoring case") << QVariant("a3") << -1 << 1 << false << true << 3;
        QTest::newRow("text with case") << QVariant("a3") << -1 << 1 << true << true << -1;
        QTest::newRow("from a later row") << QVariant("A2") << 3 << 1 << false << true << -1;
        QTest::newRow("partial") << QVariant("名称") << 2 << 2 << false << false << 2;
        QTest::newRow("whole text only") << QVariant("名称") << -1 << 2 << false << true << -1;
        QTest::newRow("row data") << QVariant(4) << -1 << -1 << false << true << 4;
        // The row data is the integer 5, so this match shows that values are compared across
        // types.
        QTest::newRow("row data as text") << QVariant("5") << -1 << -1 << false << true << 5;
        QTest::newRow("missing") << QVariant("zz") << -1 << 1 << false << true << -1;
    }

    void findRow()
    {
        QFETCH(QVariant, item);
        QFETCH(int, start);
        QFETCH(int, col);
        QFETCH(bool, caseSensitive);
        QFETCH(bool, fullMatch);
        QFETCH(int, expected);
        FlexGrid g;
        fill(g, 5);
        QCOMPARE(g.FindRow(item, start, col, caseSensitive, fullMatch), expected);
    }

    void rowPositionCarriesDataAndSettings()
    {
        FlexGrid g;
        fill(g, 4);
        g.SetCell(FlexGrid::cpBackColor, 1, 1, 1, 3, 0x00FFFF);
        g.SetIsSubtotal(1, true);
        g.SetRowHeight(1, 600);
        // The row is taken out and ends up at position 3, so rows 2 and 3 each move up by one. Row
        // data, colour, subtotal mark and height have to travel with it.
        g.SetRowPosition(1, 3);
        QCOMPARE(column(g, 1), QStringList({"A2", "A3", "A1", "A4"}));
        QCOMPARE(g.RowData(3).toInt(), 1);
        QCOMPARE(g.Cell(FlexGrid::cpBackColor, 3, 2).toLongLong(), 0x00FFFF);
        // -1 is what a cell without a colour of its own reads as, so the colour has left the old
        // position.
        QCOMPARE(g.Cell(FlexGrid::cpBackColor, 1, 2).toLongLong(), -1);
        QVERIFY(g.IsSubtotal(3) && !g.IsSubtotal(1));
        QCOMPARE(g.RowHeight(3), 600);
        // The other direction: the last row goes to the top and the rest move down.
        g.SetRowPosition(4, 1);
        QCOMPARE(column(g, 1), QStringList({"A4", "A2", "A3", "A1"}));
    }

    void colPositionCarriesKeyCellsAndSettings()
    {
        FlexGrid g;
        fill(g, 2);
        g.SetColWidth(3, 1234);
        g.SetColDataType(3, FlexGrid::dtDouble);
        g.SetCell(FlexGrid::cpForeColor, 2, 3, 0xFF);
        // Qty moves from column 3 to column 1, which pushes Code to 2 and Name to 3. Key lookups,
        // width, type and cell colours must follow the column, not its number.
        g.SetColPosition(3, 1);
        QCOMPARE(g.ColKey(1), QStringLiteral("Qty"));
        QCOMPARE(g.ColIndex(QStringLiteral("Code")), 2);
        QCOMPARE(g.ColWidth(1), 1234);
        QCOMPARE(g.ColDataType(1), int(FlexGrid::dtDouble));
        QCOMPARE(g.TextMatrix(2, 1), QStringLiteral("20"));
        QCOMPARE(g.TextMatrix(2, 2), QStringLiteral("A2"));
        QCOMPARE(g.Cell(FlexGrid::cpForeColor, 2, 1).toLongLong(), 0xFF);
        // Column 3 is now Name, which never had a colour.
        QCOMPARE(g.Cell(FlexGrid::cpForeColor, 2, 3).toLongLong(), -1);
    }

    void editEventsInOrder()
    {
        FlexGrid g;
        fill(g, 2);
        QStringList events;
        connect(&g, &FlexGrid::BeforeEdit, this, [&](int r, int c, bool &) { events << QStringLiteral("Before %1,%2").arg(r).arg(c); });
        connect(&g, &FlexGrid::StartEdit, this, [&](int, int, bool &) { events << "Start"; });
        // The handler reads EditText() because the cell still holds the old text at this point.
        connect(&g, &FlexGrid::ValidateEdit, this, [&](int, int, bool &) { events << "Validate " + g.EditText(); });
        // This one reads the cell itself, so the "After 25" in the log also proves that the text
        // was written before the signal was sent.
        connect(&g, &FlexGrid::AfterEdit, this, [&](int r, int c) { events << "After " + g.TextMatrix(r, c); });
        QVERIFY(g.BeginEdit(2, 3));
        QCOMPARE(g.EditText(), QStringLiteral("20"));
        g.SetEditText(QStringLiteral("25"));
        QCOMPARE(g.TextMatrix(2, 3), QStringLiteral("20"));  // nothing written before the commit
        QVERIFY(g.CommitEdit());
        QCOMPARE(events, QStringList({"Before 2,3", "Start", "Validate 25", "After 25"}));
        QVERIFY(!g.IsEditing());
        QVERIFY(!g.BeginEdit(0, 1));  // fixed cells are not edited
        // With no edit open there is nothing to commit, and the call says so by returning false.
        QVERIFY(!g.CommitEdit());
    }

    // cancelIn names the one event whose handler cancels. A cancel in BeforeEdit or StartEdit
    // means the edit never begins; one in ValidateEdit comes after it has begun, drops the new
    // text, still ends the edit and sends no AfterEdit.
    void editCancels_data()
    {
        QTest::addColumn<QString>("cancelIn");
        QTest::addColumn<bool>("begins");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("afterEdits");
        QTest::newRow("none") << "" << true << "new" << 1;
        QTest::newRow("BeforeEdit") << "Before" << false << "A1" << 0;
        QTest::newRow("StartEdit") << "Start" << false << "A1" << 0;
        QTest::newRow("ValidateEdit keeps the old text") << "Validate" << true << "A1" << 0;
    }

    void editCancels()
    {
        QFETCH(QString, cancelIn);
        QFETCH(bool, begins);
        QFETCH(QString, text);
        QFETCH(int, afterEdits);
        FlexGrid g;
        fill(g, 1);
        connect(&g, &FlexGrid::BeforeEdit, this, [&](int, int, bool &c) { c = cancelIn == "Before"; });
        connect(&g, &FlexGrid::StartEdit, this, [&](int, int, bool &c) { c = cancelIn == "Start"; });
        connect(&g, &FlexGrid::ValidateEdit, this, [&](int, int, bool &c) { c = cancelIn == "Validate"; });
        int after = 0;
        connect(&g, &FlexGrid::AfterEdit, this, [&] { ++after; });
        QCOMPARE(g.BeginEdit(1, 1), begins);
        QCOMPARE(g.IsEditing(), begins);
        // In the rows where the edit was refused, these two calls run with no edit open and must
        // leave "A1" alone.
        g.SetEditText(QStringLiteral("new"));
        g.CommitEdit();
        QCOMPARE(g.TextMatrix(1, 1), text);
        QCOMPARE(after, afterEdits);
        QVERIFY(!g.IsEditing());
    }

    void validateEditMayChangeTheTextAndComboListIsPerEdit()
    {
        FlexGrid g;
        fill(g, 1);
        g.SetColComboList(2, QStringLiteral("甲|乙"));
        // A list set from BeforeEdit belongs to the edit about to begin. Column 3 has no list of
        // its own.
        connect(&g, &FlexGrid::BeforeEdit, this, [&](int, int c, bool &) {
            if (c == 3)
                g.SetComboList(QStringLiteral("1|2|3"));
        });
        connect(&g, &FlexGrid::ValidateEdit, this, [&](int, int c, bool &) {
            // Text changed during validation is what gets written: "7" is typed and "70" is
            // stored.
            if (c == 3)
                g.SetEditText(g.EditText() + "0");
        });
        QVERIFY(g.BeginEdit(1, 3));
        QCOMPARE(g.EditComboList(), QStringLiteral("1|2|3"));
        g.SetEditText(QStringLiteral("7"));
        g.CommitEdit();
        QCOMPARE(g.TextMatrix(1, 3), QStringLiteral("70"));
        // The next edit shows column 2's own list, so the "1|2|3" of the previous edit has not
        // lingered.
        QVERIFY(g.BeginEdit(1, 2));
        QCOMPARE(g.EditComboList(), QStringLiteral("甲|乙"));
        g.CancelEdit();
        // removing the row being edited ends the edit
        QVERIFY(g.BeginEdit(1, 1));
        g.RemoveItem(1);
        QVERIFY(!g.IsEditing());
    }

    // A leading bar makes the list editable, a trailing bar adds no empty item, and "..." alone
    // asks for a button instead of a list.
    void comboLists_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<bool>("editable");
        QTest::addColumn<bool>("button");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("plain") << "男|女" << false << false << QStringList{"男", "女"} << QStringList{"男", "女"};
        QTest::newRow("editable with trailing bar") << "|a|b|" << true << false << QStringList{"a", "b"} << QStringList{"a", "b"};
        // "#8;字符串" stores 8 and shows 字符串, so values and texts differ only for such items.
        QTest::newRow("translated") << "#0;自动型|#8;字符串" << false << false << QStringList{"0", "8"}
                                    << QStringList{"自动型", "字符串"};
        // The spaces before an item are part of it, and dots inside an item do not turn the list
        // into a button.
        QTest::newRow("edit item") << "|男|女|      编辑...|" << true << false << QStringList{"男", "女", "      编辑..."}
                                   << QStringList{"男", "女", "      编辑..."};
        QTest::newRow("button") << "..." << false << true << QStringList{} << QStringList{};
        QTest::newRow("empty editable") << "|" << true << false << QStringList{} << QStringList{};
    }

    void comboLists()
    {
        QFETCH(QString, list);
        QFETCH(bool, editable);
        QFETCH(bool, button);
        QFETCH(QStringList, values);
        QFETCH(QStringList, texts);
        const FlexGrid::ComboListInfo info = FlexGrid::ParseComboList(list);
        QCOMPARE(info.editable, editable);
        QCOMPARE(info.button, button);
        QCOMPARE(info.values, values);
        QCOMPARE(info.texts, texts);
    }

    void displayTextTranslatesListsAndHidesChecks()
    {
        FlexGrid g;
        fill(g, 1);
        g.SetColComboList(2, QStringLiteral("#1;左对齐|#4;居中|#7;右对齐"));
        // The cell keeps the value 4; only the display text is looked up in the list. A value the
        // list lacks, such as 9 below, is shown as it is.
        g.SetTextMatrix(1, 2, QStringLiteral("4"));
        QCOMPARE(g.DisplayText(1, 2), QStringLiteral("居中"));
        QCOMPARE(g.TextMatrix(1, 2), QStringLiteral("4"));
        g.SetTextMatrix(1, 2, QStringLiteral("9"));
        QCOMPARE(g.DisplayText(1, 2), QStringLiteral("9"));
        g.SetColDataType(3, FlexGrid::dtBoolean);
        g.SetTextMatrix(1, 3, QStringLiteral("True"));
        // A Boolean cell displays no text, though the stored "True" still counts as -1 as a
        // number.
        QCOMPARE(g.DisplayText(1, 3), QString());
        QCOMPARE(g.ValueMatrix(1, 3), -1.0);
    }

    // In each row isTrue goes with a value other than zero. Thousands separators are skipped,
    // "50%" is divided by 100, and text that is no number counts as 0.
    void textValues_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("isTrue");
        QTest::newRow("plain") << "12.5" << 12.5 << true;
        QTest::newRow("thousands") << "1,234.50" << 1234.5 << true;
        QTest::newRow("blank") << "" << 0.0 << false;
        QTest::newRow("text") << "abc" << 0.0 << false;
        QTest::newRow("true") << "True" << -1.0 << true;
        QTest::newRow("false") << "false" << 0.0 << false;
        QTest::newRow("zero") << "0" << 0.0 << false;
        QTest::newRow("minus one") << "-1" << -1.0 << true;
        QTest::newRow("percent") << "50%" << 0.5 << true;
    }

    void textValues()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        QFETCH(bool, isTrue);
        QCOMPARE(FlexGrid::TextValue(text), value);
        QCOMPARE(FlexGrid::TextIsTrue(text), isTrue);
    }

    void selectionListsRowsInOrder()
    {
        FlexGrid g;
        fill(g, 6);
        // Selecting from row 4 up to row 2 keeps the direction in Row() and RowSel(), while
        // SelectedRow() lists the rows in ascending order: 2, 3, 4. An index past the end gives
        // -1.
        g.Select(4, 1, 2, 3);
        QCOMPARE(g.SelectedRows(), 3);
        QCOMPARE(g.SelectedRow(0), 2);
        QCOMPARE(g.SelectedRow(2), 4);
        QCOMPARE(g.SelectedRow(3), -1);
        QCOMPARE(g.Row(), 4);
        QCOMPARE(g.RowSel(), 2);
        // Adds one row to the selection without touching the others, so the selected rows need not
        // be adjacent.
        g.SetIsSelected(6, true);
        QCOMPARE(g.SelectedRows(), 4);
        QCOMPARE(g.SelectedRow(3), 6);
        // Row 3 leaves the selection with its removal, and the selected rows below it are
        // renumbered.
        g.RemoveItem(3);
        QCOMPARE(g.SelectedRows(), 3);
        QCOMPARE(g.SelectedRow(1), 3);  // old row 4
        QCOMPARE(g.SelectedRow(2), 5);  // old row 6
        g.SetRow(1);                     // setting the row collapses the selection
        QCOMPARE(g.SelectedRows(), 1);
        QCOMPARE(g.SelectedRow(0), 1);
        QCOMPARE(g.RowSel(), 1);
    }

    void rowColChangeEvents()
    {
        FlexGrid g;
        fill(g, 3);
        QList<QList<int>> changes;
        // Each entry is old row, old column, new row, new column.
        connect(&g, &FlexGrid::AfterRowColChange, this,
                [&](int a, int b, int c, int d) { changes << QList<int>{a, b, c, d}; });
        // The grid already stands at row 1, column 1, so this sends no event; neither does the
        // second SetRow(3). Four calls give two changes.
        g.SetRow(1);
        g.SetRow(3);
        g.SetCol(2);
        g.SetRow(3);
        QCOMPARE(changes, (QList<QList<int>>{{1, 1, 3, 1}, {3, 1, 3, 2}}));
    }

    void outlineNodesAndRelations()
    {
        // A(0) with children A1, A2 (A1 has A1a), then B(0) with a plain row below it
        FlexGrid g;
        g.SetCols(3);
        g.SetRows(1);
        g.SetOutlineCol(1);
        g.AddItem(QStringLiteral("\tA"));
        g.SetIsSubtotal(1, true);
        FlexNode a = g.GetNode(1);
        FlexNode a2 = a.AddNode(FlexGrid::ntLastChild, QStringLiteral("A2"));
        // Added after A2 but as first child, so it lands between A and A2.
        FlexNode a1 = a.AddNode(FlexGrid::ntFirstChild, QStringLiteral("A1"));
        a1 = g.GetNode(2);
        a1.AddNode(FlexGrid::ntLastChild, QStringLiteral("A1a"));
        FlexNode b = g.GetNode(1).AddNode(FlexGrid::ntNextSibling, QStringLiteral("B"));
        // A row added this way is no subtotal, so it is a plain row and not a node of the outline.
        g.AddItem(QStringLiteral("\tplain"));
        QCOMPARE(column(g, 1), QStringList({"A", "A1", "A1a", "A2", "B", "plain"}));
        QCOMPARE(g.RowOutlineLevel(3), 2);
        QCOMPARE(b.Row(), 5);
        // Only direct children count: A1 and A2, but not A1a one level further down.
        QCOMPARE(g.GetNode(1).Children(), 2);
        QCOMPARE(g.GetNodeRow(1, FlexGrid::ntFirstChild), 2);
        QCOMPARE(g.GetNodeRow(1, FlexGrid::ntLastChild), 4);
        // The search for a sibling passes over A1a, which is deeper. From A2 it ends at B, which
        // is shallower, hence the -1 below.
        QCOMPARE(g.GetNodeRow(2, FlexGrid::ntNextSibling), 4);
        QCOMPARE(g.GetNodeRow(4, FlexGrid::ntNextSibling), -1);
        QCOMPARE(g.GetNodeRow(4, FlexGrid::ntPreviousSibling), 2);
        QCOMPARE(g.GetNodeRow(3, FlexGrid::ntParent), 2);
        QCOMPARE(g.GetNodeRow(3, FlexGrid::ntRoot), 1);
        QCOMPARE(g.GetNodeRow(1, FlexGrid::ntNextSibling), 5);
        QCOMPARE(g.GetNodeRow(5, FlexGrid::ntFirstSibling), 1);
        // The plain row under B is no node, so B has neither a first child nor a child count,
        // although that row names B as its parent.
        QCOMPARE(g.GetNodeRow(5, FlexGrid::ntFirstChild), -1);
        QCOMPARE(g.GetNodeRow(6, FlexGrid::ntParent), 5);  // a plain row belongs to the node above
        QCOMPARE(g.GetNode(5).Children(), 0);
        Q_UNUSED(a2);

        // Collapsing A1 hides A1a beneath it but not its sibling A2.
        g.SetIsCollapsed(2, FlexGrid::olCollapsed);
        QVERIFY(!g.IsRowShown(3));
        QVERIFY(g.IsRowShown(4));
        g.SetIsCollapsed(5, FlexGrid::olSubtotals);  // subtotals only: plain rows hide
        QVERIFY(!g.IsRowShown(6));
        // The map answers for all rows at once and has to agree with the row by row answer, here
        // with both kinds of collapse in place.
        const std::vector<char> shown = g.ShownMap();
        for (int r = 0; r < g.Rows(); ++r)
            QCOMPARE(bool(shown[size_t(r)]), g.IsRowShown(r));
    }

    void lazyOutlinePlaceholderIsReplaced()
    {
        // the way group outlines load: a node gets a placeholder first child; expanding
        // replaces it by the real children
        FlexGrid g;
        g.SetCols(2);
        g.SetRows(1);
        g.SetOutlineBar(4);
        g.SetOutlineCol(1);
        g.AddItem(QStringLiteral("\tG"));
        g.SetIsSubtotal(1, true);
        g.SetRowData(1, 10);
        FlexNode ph = g.GetNode(1).AddNode(FlexGrid::ntFirstChild);
        // Negative row data marks the placeholder; the handler below recognises it by that.
        g.SetRowData(ph.Row(), -2);
        g.SetIsCollapsed(1, FlexGrid::olCollapsed);
        QStringList log;
        connect(&g, &FlexGrid::BeforeCollapse, this, [&](int r, int s, bool &) { log << QStringLiteral("before %1 %2").arg(r).arg(s); });
        connect(&g, &FlexGrid::AfterCollapse, this, [&](int r, int state) {
            log << QStringLiteral("after %1 %2").arg(r).arg(state);
            const int first = g.GetNodeRow(r, FlexGrid::ntFirstChild);
            // State 0 is expanded. The check on the row data keeps real children from being
            // replaced on a later expansion: row data that was never set converts to 0, which is
            // not negative.
            if (state != 0 || g.RowData(first).toInt() >= 0)
                return;
            // The handler changes the rows under the very node whose signal is being sent, so the
            // grid must cope with rows coming and going before UserSetCollapsed() returns.
            g.RemoveItem(first);
            g.GetNode(r).AddNode(FlexGrid::ntLastChild, QStringLiteral("x"));
            g.GetNode(r).AddNode(FlexGrid::ntLastChild, QStringLiteral("y"));
        });
        QVERIFY(g.UserSetCollapsed(1, FlexGrid::olExpanded));
        // Just one pair of events: swapping the children inside the handler announces no further
        // collapse.
        QCOMPARE(log, QStringList({"before 1 0", "after 1 0"}));
        QCOMPARE(column(g, 1), QStringList({"G", "x", "y"}));
        QCOMPARE(g.GetNode(1).Children(), 2);
        QVERIFY(!g.UserSetCollapsed(1, FlexGrid::olExpanded));  // unchanged: no events
        // Connected after the logging handler, this one refuses the change, so the call returns
        // false and the node stays expanded.
        connect(&g, &FlexGrid::BeforeCollapse, this, [](int, int, bool &c) { c = true; });
        QVERIFY(!g.UserSetCollapsed(1, FlexGrid::olCollapsed));
        QCOMPARE(g.IsCollapsed(1), int(FlexGrid::olExpanded));
    }

    void fixedCellsMerge()
    {
        // 名称 over two header rows; 数量 over 入库 and 出库
        FlexGrid g;
        g.SetCols(4);
        g.SetRows(3);
        g.SetFixedRows(2);
        g.SetMergeCells(FlexGrid::mgFixedOnly);
        // Merging has to be allowed for rows and columns separately: the column flags let 名称 span
        // two rows, the row flags let 数量 span two columns.
        for (int c = 0; c < 4; ++c)
            g.SetMergeCol(c, true);
        g.SetMergeRow(0, true);
        g.SetMergeRow(1, true);
        g.SetRowTexts(0, 0, {"", "名称", "数量", "数量"});
        g.SetRowTexts(1, 0, {"", "名称", "入库", "出库"});
        g.SetRowTexts(2, 0, {"1", "数量", "数量", "数量"});  // data cells never merge
        int r1, c1, r2, c2;
        g.FixedMergeRange(1, 1, r1, c1, r2, c2);
        QCOMPARE(QList<int>({r1, c1, r2, c2}), QList<int>({0, 1, 1, 1}));
        // Asked from its right half, the merged cell still reports its whole range, row 0 from
        // column 2 to column 3.
        g.FixedMergeRange(0, 3, r1, c1, r2, c2);
        QCOMPARE(QList<int>({r1, c1, r2, c2}), QList<int>({0, 2, 0, 3}));
        g.FixedMergeRange(1, 3, r1, c1, r2, c2);
        QCOMPARE(QList<int>({r1, c1, r2, c2}), QList<int>({1, 3, 1, 3}));
        g.FixedMergeRange(2, 2, r1, c1, r2, c2);
        QCOMPARE(QList<int>({r1, c1, r2, c2}), QList<int>({2, 2, 2, 2}));
        // The grid-wide setting overrides the row and column flags, which are still on, so the
        // cell stands alone again.
        g.SetMergeCells(FlexGrid::mgNever);
        g.FixedMergeRange(0, 3, r1, c1, r2, c2);
        QCOMPARE(QList<int>({r1, c1, r2, c2}), QList<int>({0, 3, 0, 3}));
    }

    void cellRangesAndClear()
    {
        FlexGrid g;
        fill(g, 3);
        // The two corners are inclusive: rows 1 to 2 and columns 1 to 2 are set, and row 3 keeps
        // its text.
        g.SetCell(FlexGrid::cpText, 1, 1, 2, 2, QStringLiteral("z"));
        QCOMPARE(g.TextMatrix(2, 2), QStringLiteral("z"));
        QCOMPARE(g.TextMatrix(3, 2), QStringLiteral("名称3"));
        g.SetCell(FlexGrid::cpData, 0, 1, QStringLiteral("Pub_CJB"));
        QCOMPARE(g.Cell(FlexGrid::cpData, 0, 1).toString(), QStringLiteral("Pub_CJB"));
        g.SetCell(FlexGrid::cpPicture, 2, 0, QStringLiteral("BA"));
        QVERIFY(g.Cell(FlexGrid::cpPicture, 2, 0).isValid());
        // An invalid value takes the picture away again.
        g.SetCell(FlexGrid::cpPicture, 2, 0, QVariant());
        QVERIFY(!g.Cell(FlexGrid::cpPicture, 2, 0).isValid());
        g.SetCell(FlexGrid::cpBackColor, 3, 1, 3, 3, 0xFF);
        g.Clear(1, 1);  // texts of the data cells only
        QCOMPARE(g.TextMatrix(1, 1), QString());
        QCOMPARE(g.TextMatrix(1, 0), QStringLiteral("1"));
        QCOMPARE(g.Cell(FlexGrid::cpBackColor, 3, 2).toLongLong(), 0xFF);
        // Without arguments the colours go as well, but the rows themselves stay: the header and
        // three data rows.
        g.Clear();
        QCOMPARE(g.Cell(FlexGrid::cpBackColor, 3, 2).toLongLong(), -1);
        QCOMPARE(g.Rows(), 4);
    }

    void rowDataHoldsValuesAndObjects()
    {
        FlexGrid g;
        fill(g, 2);
        auto line = std::make_shared<Line>(7);
        g.SetRowObject(2, line);
        QCOMPARE(g.RowObject<Line>(2)->id, 7);
        // One reference is held by the test and one by the grid, so the grid shares the object and
        // does not copy it.
        QCOMPARE(line.use_count(), 2);
        // Row 1 holds a plain number, which is no object; asking for one gives null.
        QVERIFY(!g.RowObject<Line>(1));
        QCOMPARE(g.RowData(1).toInt(), 1);
        g.SetRowPosition(2, 1);
        QCOMPARE(g.RowObject<Line>(1).get(), line.get());
        g.RemoveItem(1);
        // Removing the row drops the grid's reference, leaving only the test's own.
        QCOMPARE(line.use_count(), 1);
    }

    void redrawOffSendsNoNotifications()
    {
        FlexGrid g;
        fill(g, 2);
        int cells = 0, resets = 0, inserts = 0;
        connect(&g, &FlexGrid::cellsChanged, this, [&] { ++cells; });
        connect(&g, &FlexGrid::layoutReset, this, [&] { ++resets; });
        connect(&g, &FlexGrid::rowsInserted, this, [&] { ++inserts; });
        g.SetRedraw(0);
        g.SetRows(1000);
        for (int r = 1; r < 1000; ++r)
            g.SetTextMatrix(r, 1, QString::number(r));
        g.SetColWidth(1, 2000);
        QCOMPARE(cells + resets + inserts, 0);
        g.SetRedraw(1);
        // A single reset stands for everything changed while redrawing was off. The count of 1
        // further down also shows that no cell notification was held back and sent late.
        QCOMPARE(resets, 1);
        g.SetTextMatrix(5, 1, QStringLiteral("x"));
        QCOMPARE(cells, 1);
        g.SetCell(FlexGrid::cpBackColor, 1, 1, 500, 3, 0xFF);
        QCOMPARE(cells, 2);  // one notification for a whole range
    }

    void geometryInTwips()
    {
        FlexGrid g;
        fill(g, 5);
        g.SetColWidth(0, 250);
        g.SetColWidth(1, 1000);
        g.SetColWidth(2, 800);
        // A hidden column takes up no room: column 2 starts at 250, and at 250 + 1000 = 1250 once
        // column 1 is shown again. Hidden rows work the same way below, with 350 + 400 = 750.
        g.SetColHidden(1, true);
        QCOMPARE(g.ColPos(2), 250);
        g.SetColHidden(1, false);
        QCOMPARE(g.ColPos(2), 1250);
        g.SetRowHeight(0, 350);
        g.SetRowHeight(1, 400);
        QCOMPARE(g.RowPos(2), 750);
        g.SetRowHidden(1, true);
        QCOMPARE(g.RowPos(2), 350);
        // The minimum applies to rows that were given no height, such as row 3.
        g.SetRowHeightMin(500);
        QCOMPARE(g.RowHeight(3), 500);
        QCOMPARE(g.RowHeight(1), 400);  // a row's own height wins over the minimum
    }
};

SPADESK_TEST_GUILESS_MAIN(TestFlexGrid)
} // namespace tst_flexgrid
#include "tst_flexgrid.moc"
