// The layout of input and search forms, as specs with twips rectangles (no widgets).

#include "ControlItems.h"
#include "FieldLayout.h"
#include "RunState.h"
#include "TestMain.h"

#include <QtTest>

namespace tst_fieldlayout
{
// Label width, column width, row height, column gap and row gap, in twips. The expected places
// below follow from them: a full column takes 1000 + 2000 + 200 = 3200, a control starts 1000 -
// 200 = 800 to the right of its label and is 2000 + 200 = 2200 wide, and a single row takes 300 +
// 60 = 360. A change to any of these numbers means working out the rectangles again.
const FormMetrics kM{1000, 2000, 300, 200, 60};

// The title differs from the code, so a caption check can't pass on the code alone. NotNull,
// IsLocked and HasButton keep what FieldRow gives them; a test that needs them sets them
// afterwards. col counts half columns: 2 is the first full column, 4 the second.
FieldRow field(const QString &code, int style, int row, int col, int rowCount = 1, int colCount = 1)
{
    FieldRow f;
    f.Code = code;
    f.Title = code + QStringLiteral("名");
    f.Style = style;
    f.Row = row;
    f.Col = col;
    f.RowCount = rowCount;
    f.ColCount = colCount;
    return f;
}

// Matches on kind as well as code, since a label, its control and its button can share one code.
// The result points into the list passed in, so that list must outlive it. Null means no match,
// which styles() uses to check that a label is absent.
const ControlSpec *find(const QList<ControlSpec> &specs, int kind, const QString &code)
{
    for (const ControlSpec &s : specs)
        if (s.Kind == kind && s.Code == code)
            return &s;
    return nullptr;
}

class TestFieldLayout : public QObject
{
    Q_OBJECT
private slots:
    void init() { ResetRunState(); }

    void placement_data();
    void placement();
    void rowsStartBelowTheTallestField();
    void rowZeroAndRowCount();
    void styles_data();
    void styles();
    void buttons();
    void queryLayout();
};

void TestFieldLayout::placement_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::addColumn<QRect>("label");
    QTest::addColumn<QRect>("control");
    // The first row sits V below the top margin; a label drops 50 below its row.
    QTest::newRow("first column") << 1 << 2 << QRect(120, 230, 1000, 300) << QRect(920, 180, 2200, 300);
    // (2 - 1) * 3200 + 120 = 3320 for the label, and 800 more for the control.
    QTest::newRow("second column") << 1 << 4 << QRect(3320, 230, 1000, 300) << QRect(4120, 180, 2200, 300);
    // Half a column: (1.5 - 1) * 3200 + 120 = 1720.
    QTest::newRow("half column") << 1 << 3 << QRect(1720, 230, 1000, 300) << QRect(2520, 180, 2200, 300);
}

void TestFieldLayout::placement()
{
    QFETCH(int, row);
    QFETCH(int, col);
    QFETCH(QRect, label);
    QFETCH(QRect, control);
    const FormLayout l = LayoutInputForm(kM, {field("Code", 0, row, col)});
    QCOMPARE(find(l.Specs, FieldKind::Label, "Code")->Twips, label);
    QCOMPARE(find(l.Specs, FieldKind::Text, "Code")->Twips, control);
    QCOMPARE(l.Rows, 1);
}

void TestFieldLayout::rowsStartBelowTheTallestField()
{
    // A tall field followed by a short one in the same row: the next row clears the tall one.
    const FormLayout l = LayoutInputForm(kM, {field("Memo", 0, 1, 2, 3), field("Code", 0, 1, 4, 1),
                                              field("Name", 0, 2, 2)});
    // The first row starts at 120 + 60 = 180 and is as tall as Memo, 3 * 300 = 900; then comes the
    // gap of 60.
    QCOMPARE(find(l.Specs, FieldKind::Text, "Name")->Twips.top(), 180 + 900 + 60);
    QCOMPARE(find(l.Specs, FieldKind::Text, "Memo")->IsMul, 1);
    // Three for Memo and one for Name; Code shares Memo's row and adds nothing.
    QCOMPARE(l.Rows, 4);

    // Short first, tall second: the same.
    const FormLayout l2 = LayoutInputForm(kM, {field("Code", 0, 1, 2, 1), field("Memo", 0, 1, 4, 3),
                                               field("Name", 0, 2, 2)});
    QCOMPARE(find(l2.Specs, FieldKind::Text, "Name")->Twips.top(), 180 + 900 + 60);
    QCOMPARE(l2.Rows, 4);

    // Rows out of order start a new layout row at every change.
    const FormLayout l3 = LayoutInputForm(kM, {field("A", 0, 2, 2), field("B", 0, 1, 2), field("C", 0, 2, 2)});
    // C has the same Row as A but does not join it, because B came between them: it lands two
    // steps of 360 below the first row.
    QCOMPARE(find(l3.Specs, FieldKind::Text, "C")->Twips.top(), 180 + 2 * 360);
    QCOMPARE(l3.Rows, 3);
}

void TestFieldLayout::rowZeroAndRowCount()
{
    const FormLayout l = LayoutInputForm(kM, {field("A", 0, 0, 2, 2), field("B", 0, 1, 2)});
    // Row 0 gets no gap above it, so it sits right at the margin of 120. B then clears A's height
    // of 2 * 300 plus one gap.
    QCOMPARE(find(l.Specs, FieldKind::Text, "A")->Twips.top(), 120);
    QCOMPARE(find(l.Specs, FieldKind::Text, "B")->Twips.top(), 120 + 600 + 60);
    QCOMPARE(l.Rows, 1);  // row 0 is not counted
}

void TestFieldLayout::styles_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("notNull");
    QTest::addColumn<int>("locked");
    // find() compares this with ControlSpec::Kind, so the numbers must agree with FieldKind.
    QTest::addColumn<int>("kind");        // -2: no control
    QTest::addColumn<bool>("label");
    // Read from the control's spec, not the label's. Rows with kind -2 leave the test before this
    // point, so their values from here on are not compared.
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("disabled");
    QTest::addColumn<bool>("password");
    QTest::addColumn<int>("specNotNull");

    QTest::newRow("text") << "Name" << 0 << 0 << 0 << 0 << true << "Name名" << false << false << 0;
    QTest::newRow("required text") << "Name" << 0 << 1 << 0 << 0 << true << "Name名*" << false << false << 1;
    QTest::newRow("locked text") << "Code" << 0 << 0 << 1 << 0 << true << "Code名" << true << false << 0;
    QTest::newRow("rich text is text") << "Note" << 7 << 0 << 0 << 0 << true << "Note名" << false << false << 0;
    QTest::newRow("pwd") << "PWD" << 0 << 0 << 0 << 0 << true << "PWD名" << false << true << 0;
    QTest::newRow("pwdex") << "PwdEx" << 0 << 0 << 0 << 0 << true << "PwdEx名" << false << true << 0;
    QTest::newRow("contains pwd") << "OldPwd" << 0 << 0 << 0 << 0 << true << "OldPwd名" << false << false << 0;
    QTest::newRow("combo") << "Unit" << 1 << 1 << 0 << 1 << true << "Unit名*" << false << false << 1;
    QTest::newRow("locked combo") << "Unit" << 1 << 0 << 1 << 1 << true << "Unit名" << true << false << 0;
    // A required date is marked but not checked; locked dates and check boxes are disabled.
    QTest::newRow("required date") << "BillDate" << 2 << 1 << 0 << 2 << true << "BillDate名*" << false << false << 0;
    QTest::newRow("locked date") << "BillDate" << 2 << 0 << 1 << 2 << true << "BillDate名" << true << false << 0;
    // A check box carries its own caption, so it has no separate label and the star goes on the
    // box itself.
    QTest::newRow("check box") << "IsUse" << 3 << 1 << 1 << 3 << false << "IsUse名*" << true << false << 0;
    QTest::newRow("style 4") << "X" << 4 << 0 << 0 << -2 << true << "X名" << false << false << 0;
    QTest::newRow("style 9") << "X" << 9 << 0 << 0 << -2 << true << "X名" << false << false << 0;
}

void TestFieldLayout::styles()
{
    QFETCH(QString, code);
    QFETCH(int, style);
    QFETCH(int, notNull);
    QFETCH(int, locked);
    QFETCH(int, kind);
    QFETCH(bool, label);
    QFETCH(QString, caption);
    QFETCH(bool, disabled);
    QFETCH(bool, password);
    QFETCH(int, specNotNull);
    FieldRow f = field(code, style, 1, 2);
    f.NotNull = notNull;
    f.IsLocked = locked;
    const FormLayout l = LayoutInputForm(kM, {f});
    QCOMPARE(find(l.Specs, FieldKind::Label, code) != nullptr, label);
    if (kind == -2) {
        // The one spec left is the label checked above.
        QCOMPARE(l.Specs.size(), 1);
        return;
    }
    const ControlSpec *c = find(l.Specs, kind, code);
    QVERIFY(c);
    QCOMPARE(c->Caption, caption);
    QCOMPARE(c->Disabled, disabled);
    QCOMPARE(c->Password, password);
    QCOMPARE(c->NotNull, specNotNull);
}

void TestFieldLayout::buttons()
{
    FieldRow f = field("FilePath", 0, 1, 2);
    f.HasButton = 1;
    FormLayout l = LayoutInputForm(kM, {f});
    // The button starts where the control ends, 920 + 2200 = 3120, and the second one follows it
    // at 3120 + 350 = 3470.
    QCOMPARE(find(l.Specs, FieldKind::Button, "FilePath")->Twips, QRect(3120, 180, 350, 300));
    const ControlSpec *open = find(l.Specs, FieldKind::Button, "FilePathopen");
    QVERIFY(open);
    QCOMPARE(open->Caption, QStringLiteral("查看"));
    QCOMPARE(open->Twips, QRect(3470, 180, 700, 300));

    f.HasButton = 0;
    l = LayoutInputForm(kM, {f});
    QCOMPARE(l.Specs.size(), 2);

    FieldRow up = field("Period", 0, 1, 2);
    up.HasButton = 2;
    // HasButton 2 gives an up-down control under the field's own code. The temporary layout lives
    // until the whole expression is done, so the pointer is still good when it is tested.
    QVERIFY(find(LayoutInputForm(kM, {up}).Specs, FieldKind::UpDown, "Period"));

    // A remark row: only a wide label named after its place, and still its button.
    FieldRow rem = field("ignored", 8, 3, 2, 1, 2);
    rem.HasButton = 1;
    l = LayoutInputForm(kM, {rem});
    QCOMPARE(l.Specs.size(), 2);
    // The digits are Row 3 and Col 2; the code given to the row is not used.
    QCOMPARE(l.Specs.at(0).Code, QStringLiteral("rem_ark32"));
    // Two full columns, 2 * 3200 = 6400.
    QCOMPARE(l.Specs.at(0).Twips.width(), 1000 + 2 * 3200 - 1000);
    QCOMPARE(l.Specs.at(1).Kind, int(FieldKind::Button));
}

void TestFieldLayout::queryLayout()
{
    // Types 8, 11 and 0 become drop-downs, 5 a pair of number boxes and 7 a pair of dates. Two
    // choices share a row while a range takes a whole one, so the control tops run 120, 480, 840,
    // 1200 in steps of 360.
    const QList<ControlSpec> s = LayoutQueryForm(
        kM, {{"A", "甲", 8}, {"B", "乙", 11}, {"N", "数量", 5}, {"D", "日期", 7}, {"zzcxtype", "类型", 0}});
    // Two choices side by side on the first row, at the top margin.
    QCOMPARE(find(s, FieldKind::Label, "A")->Twips, QRect(120, 170, 1000, 300));
    QCOMPARE(find(s, FieldKind::Combo, "A")->Twips, QRect(920, 120, 2200, 300));
    QCOMPARE(find(s, FieldKind::Combo, "A")->FirstEntry, QStringLiteral("所有"));
    QCOMPARE(find(s, FieldKind::Combo, "B")->Twips, QRect(4120, 120, 2200, 300));
    // A number range fills the next row; its "至" label is not dropped.
    QCOMPARE(find(s, FieldKind::Label, "N")->Twips, QRect(120, 530, 1000, 300));
    const ControlSpec *start = find(s, FieldKind::Text, "Nstart");
    QCOMPARE(start->Twips, QRect(920, 480, 2200, 300));
    // The codes of the two boxes end in start and end, so Tag is what still holds the plain field
    // code.
    QCOMPARE(start->Tag, QStringLiteral("N"));
    QCOMPARE(start->Caption, QStringLiteral("数量从"));
    // Level with the boxes at 480, without the drop of 50 that the label in front of the range
    // has.
    QCOMPARE(find(s, FieldKind::Label, "Nend")->Twips, QRect(3320, 480, 1000, 300));
    QCOMPARE(find(s, FieldKind::Label, "Nend")->Caption, QStringLiteral("至"));
    QCOMPARE(find(s, FieldKind::Text, "Nend")->Twips, QRect(4120, 480, 2200, 300));
    QCOMPARE(find(s, FieldKind::Text, "Nend")->Tag, QStringLiteral("N"));
    // A date range opens a year back; the condition after a range starts another row.
    QCOMPARE(find(s, FieldKind::Date, "Dstart")->DaysBeforeToday, 365);
    QCOMPARE(find(s, FieldKind::Date, "Dend")->DaysBeforeToday, 0);
    QCOMPARE(find(s, FieldKind::Date, "Dstart")->Twips.top(), 840);
    QCOMPARE(find(s, FieldKind::Combo, "zzcxtype")->Twips.top(), 1200);
    QVERIFY(find(s, FieldKind::Combo, "zzcxtype")->FillListNow);
    QVERIFY(!find(s, FieldKind::Combo, "B")->FillListNow);

    // A choice then a range: the range moves to the next row.
    const QList<ControlSpec> s2 = LayoutQueryForm(kM, {{"A", "甲", 8}, {"N", "数量", 3}});
    // A leaves the second column free, but a range needs both, so it starts at 120 + 360 = 480.
    QCOMPARE(find(s2, FieldKind::Text, "Nstart")->Twips.top(), 480);
}

SPADESK_TEST_MAIN(TestFieldLayout)
} // namespace tst_fieldlayout
#include "tst_fieldlayout.moc"
