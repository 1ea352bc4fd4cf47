// History lists, the clipboard commands on the focused control, splitter panes kept in
// RegPostion, and clearing a window's inputs.

#include "Clock.h"
#include "FlexGrid.h"
#include "FlexGridView.h"
#include "FormUtils.h"
#include "RunState.h"
#include "TestDb.h"
#include "TestMain.h"
#include "Twips.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QSplitter>
#include <QtTest>

namespace tst_formutils
{
class TestFormUtils : public QObject
{
    Q_OBJECT
private slots:
    void init() { ResetRunState(); }

    void historyList();
    void clipboardOnTextBoxes();
    void clipboardOnGrids();
    void splitterPanes();
    void clearForm();
};

void TestFormUtils::historyList()
{
    QComboBox combo;
    for (const char *t : {"h", "g", "f", "e", "d", "c", "b", "ABC"})
        AddToComboBoxList(combo, t);
    QCOMPARE(combo.count(), 8);
    // The same text in other letter case: its index, and no reordering.
    QCOMPARE(AddToComboBoxList(combo, "abc"), 0);
    QCOMPARE(AddToComboBoxList(combo, "G"), 6);
    QCOMPARE(combo.itemText(6), QStringLiteral("g"));
    // A ninth text goes on top and the oldest drops off.
    QCOMPARE(AddToComboBoxList(combo, "new"), 0);
    QCOMPARE(combo.count(), 8);
    QCOMPARE(combo.itemText(0), QStringLiteral("new"));
    QCOMPARE(combo.itemText(7), QStringLiteral("g"));
}

void TestFormUtils::clipboardOnTextBoxes()
{
    QClipboard *clip = QApplication::clipboard();
    QLineEdit box("abcdef");
    box.setSelection(0, 3);
    EditCut(&box);
    QCOMPARE(clip->text(), QStringLiteral("abc"));
    QCOMPARE(box.text(), QStringLiteral("def"));

    // A locked box: Cut and Paste do nothing, not even clear the clipboard; Copy copies.
    box.setReadOnly(true);
    box.selectAll();
    clip->setText("keep");
    EditCut(&box);
    QCOMPARE(clip->text(), QStringLiteral("keep"));
    QCOMPARE(box.text(), QStringLiteral("def"));
    EditPaste(&box);
    QCOMPARE(box.text(), QStringLiteral("def"));
    EditCopy(&box);
    QCOMPARE(clip->text(), QStringLiteral("def"));

    // Combo boxes and check boxes are left alone.
    QComboBox combo;
    combo.setEditable(true);
    combo.setEditText("xyz");
    combo.lineEdit()->selectAll();
    EditCut(combo.lineEdit());
    QCOMPARE(combo.currentText(), QStringLiteral("xyz"));
    QCheckBox check;
    EditCopy(&check);
    QCOMPARE(clip->text(), QStringLiteral("def"));
    EditCut(nullptr);
}

void TestFormUtils::clipboardOnGrids()
{
    QClipboard *clip = QApplication::clipboard();
    FlexGridView view;
    FlexGrid *grid = view.Grid();
    grid->SetCols(2);
    grid->SetRows(1);
    grid->SetFixedRows(1);
    clip->setText("x");
    EditCut(&view);  // only fixed rows: the clipboard is cleared, nothing else
    QVERIFY(clip->text().isEmpty());

    grid->SetRows(3);
    grid->SetTextMatrix(1, 1, "可乐");
    grid->Select(1, 1);
    EditCopy(&view);
    QCOMPARE(clip->text(), QStringLiteral("可乐"));
}

void TestFormUtils::splitterPanes()
{
    TESTDB_OPEN(db, TestDb::Local);
    QSplitter splitter(Qt::Vertical);
    splitter.addWidget(new QWidget);
    splitter.addWidget(new QWidget);
    splitter.resize(200, 400);
    splitter.setSizes({100, 300});
    const double dpi = splitter.logicalDpiY();
    auto twips = [&](int i) { return qRound(Twips::FromPixels(splitter.sizes().at(i), dpi)); };
    auto rows = [&](const QString &name) {
        RecordsetPtr rs = gDbSys->OpenRecordsetParams("Select * From RegPostion Where Name=?", {name});
        return rs ? rs->RecordCount() : -1;
    };

    // Never saved: the pane keeps its size, state 1, nothing written.
    int state = 0;
    const int before = twips(0);
    RegLoadSaveElasticPos("frmTestelcMain", &splitter, 4, 0, state);
    QCOMPARE(state, 1);
    QCOMPARE(twips(0), before);
    QCOMPARE(rows("frmTestelcMain"), 0);

    RegSaveElasticPos("frmTestelcMain", &splitter, 4, 0, 1);
    RecordsetPtr rs = gDbSys->OpenRecordset("Select * From RegPostion Where Name='frmTestelcMain'");
    QCOMPARE(rs->RecordCount(), 1);
    QCOMPARE(rs->Value("Height").toInt(), before);

    // A collapsed pane keeps its stored size; state 0 collapses it on restore.
    splitter.setSizes({0, 400});
    RegSaveElasticPos("frmTestelcMain", &splitter, 4, 0, 0);
    rs = gDbSys->OpenRecordset("Select * From RegPostion Where Name='frmTestelcMain'");
    QCOMPARE(rs->RecordCount(), 1);
    QCOMPARE(rs->Value("Height").toInt(), before);
    QCOMPARE(rs->Value("State").toInt(), 0);
    splitter.setSizes({100, 300});
    RegLoadSaveElasticPos("frmTestelcMain", &splitter, 4, 0, state);
    QCOMPARE(state, 0);
    QCOMPARE(splitter.sizes().at(0), 0);
    // State 1 again: the pane opens at its stored size (here in proportion to the space).
    RegSaveElasticPos("frmTestelcMain", &splitter, 4, 0, 1);
    splitter.setSizes({0, 400});
    RegLoadSaveElasticPos("frmTestelcMain", &splitter, 4, 0, state);
    QCOMPARE(state, 1);
    QVERIFY(splitter.sizes().at(0) > 0);
}

void TestFormUtils::clearForm()
{
    Clock::SetFixed(QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)));
    QWidget window;
    auto *text = new QLineEdit("abc", &window);
    auto *combo = new QComboBox(&window);
    combo->setEditable(true);
    combo->setEditText("keep");
    auto *date = new QDateTimeEdit(QDateTime(QDate(2000, 1, 1), QTime()), &window);
    ClearFormCtrls(&window);
    QCOMPARE(text->text(), QString());
    QCOMPARE(combo->currentText(), QStringLiteral("keep"));
    QCOMPARE(date->dateTime(), QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)));
    Clock::UseSystem();
}

SPADESK_TEST_MAIN(TestFormUtils)
} // namespace tst_formutils
#include "tst_formutils.moc"
