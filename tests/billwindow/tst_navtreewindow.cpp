// The bill window's line tools through its widgets, on both engines: the code lines of a
// purchase receipt under the line grid (a quantity typed there counts in its goods line, and the
// lines survive a second save of the stored bill); the navigation tree of a front-desk
// consumption bill (an item double-clicked becomes a line); the cell button and the date
// picker of the line grid. With SPADESK_SHOT_DIR set, the window is saved as a picture.

#include "Clock.h"
#include "ControlItems.h"
#include "FlexGrid.h"
#include "FlexGridView.h"
#include "FormPanel.h"
#include "LineGridFixture.h"
#include "OrderBarcode.h"
#include "OrderGridTools.h"
#include "OrderHotelMode.h"
#include "OrderLineBar.h"
#include "OrderLines.h"
#include "OrderNavPane.h"
#include "OrderNavTree.h"
#include "RunState.h"
#include "RunValues.h"
#include "TestDb.h"
#include "TestMain.h"
#include "TreeCtl.h"
#include "TreeCtlView.h"
#include "dlgOrder.h"
#include "mdlGrid.h"
#include "mdlParmSet.h"

#include <QApplication>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace tst_navtreewindow
{
struct ConsumeDesk : OrderHotelMode
{
    int Command() const override { return 1164; }
    int LineKind() const override { return 1; }
    QVariant PlaceValue(const QString &) const override { return QVariant(); }
    void SetPlaceValue(const QString &, const QVariant &) override {}
    void Load(dlgOrder &) override {}
    bool Ok(dlgOrder &) override { return true; }
    bool Save(dlgOrder &) override { return true; }
};

// The consumption desk whose pickers record what they were asked for and add the pending
// line as chosen.
struct PickingDesk : ConsumeDesk
{
    QStringList asked;
    bool PickLine(QWidget *, const clsMtlPtr &pending, const QString &kind,
                  const std::function<void(const clsMtlPtr &line)> &addLine) override
    {
        asked << kind + QLatin1Char(':') + pending->Code;
        clsMtlPtr line = pending->Clone();
        line->CodeEx = QStringLiteral("01");
        line->CusText2 = QStringLiteral("1号技师");
        addLine(line);
        return true;
    }
};

void login(DbAdo &db)
{
    Clock::SetFixed(QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)));
    gRun().OperatorName = QStringLiteral("Admin");
    gParmSet().MoneyLen = 2;
    InitGridDispFromDB();
    QVERIFY(db.ExecuteSql("Insert Into Pub_CJGroup (ID, ParentID, OrderNo, Code, Name) Values (7, 0, 1, '01', '饮料')"));
    QVERIFY(db.ExecuteSql("Insert Into Pub_CJB (ID, Code, Name, Unit, BarCode, CostPrice, SalePrice, AgioFlag, GroupID) "
                          "Values (1, 'G1', '毛巾', '条', '6900000000011', 6, 10, 1, 7)"));
    QVERIFY(db.ExecuteSql("Insert Into Pub_CJB (ID, Code, Name, Unit, BarCode, CostPrice, SalePrice, AgioFlag, GroupID) "
                          "Values (2, 'B1', '青岛', '瓶', '6900000000028', 3, 12.5, 1, 7)"));
}

// A bill window of the definition over the main window, loaded and shown.
dlgOrder *openWindow(int lngID, int msgId, std::shared_ptr<OrderHotelMode> mode = {})
{
    auto *dlg = new dlgOrder;
    if (!dlg->Logic().Init(nullptr, lngID))
        return nullptr;
    dlg->Logic().SetMsgID(msgId);
    dlg->Logic().HotelMode = std::move(mode);
    dlg->LoadWindow();
    dlg->resize(1200, 700);
    dlg->show();
    return QTest::qWaitForWindowExposed(dlg) ? dlg : nullptr;
}

int storedCodeLines(DbAdo &db, const QString &billCode)
{
    RecordsetPtr rs =
        db.OpenRecordsetParams(QStringLiteral("Select Count(*) From JXC_IOCKCJBAnti Where BillCode = ?"), {billCode});
    return rs && !rs->Eof() ? rs->Value(0).toInt() : -1;
}

class TestLe22Window : public QObject
{
    Q_OBJECT
private slots:
    void init() { ResetRunState(); }

    // A purchase receipt shows its code lines under the line grid; a quantity typed there counts
    // in the goods line and the total; the stored bill, shown again and saved again, keeps
    // its code lines. The goods-code cell of the current row shows its button.
    void codeLines_data() { TestDb::AddKinds(); }
    void codeLines()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        login(db);
        dlgOrder *dlg = openWindow(31, 31);
        QVERIFY(dlg);
        OrderGridTools *tools = dlg->GridTools();
        QVERIFY(tools && tools->CodeLinesShown());
        auto *bar = dlg->findChild<OrderLineBar *>();
        OrderLines &lines = *dlg->Lines();
        FlexGrid &detail = *lines.DetailGrid;
        QVERIFY(dlg->findChild<FlexGridView *>(QStringLiteral("grdDetail"))->isVisible());
        QVERIFY(detail.ColIndex(QStringLiteral("AntiCode")) >= 0);

        ControlItems &header = dlg->Header().Items();
        for (const char *field : {"OutCK", "InCK"})
            if (ControlItem *c = header.GetItem(QLatin1String(field)))
                c->SetText(QStringLiteral("总仓"));
        header.GetItem(QStringLiteral("Vender"))->SetText(QStringLiteral("甲供应商"));
        enter(bar->CodeBox(), QStringLiteral("G1"));
        enter(bar->AmountBox(), QStringLiteral("2"));
        QCOMPARE(dlg->Logic().Order().TotalPrice, 12.0);  // at the cost price
        // Two cartons scanned for G1 (as the scan in code mode adds them).
        dlg->Logic().AntiCodes = {{QStringLiteral("G1"), QStringLiteral("6900000000011"), QStringLiteral("A0001"), 1},
                                  {QStringLiteral("G1"), QStringLiteral("6900000000011"), QStringLiteral("A0002"), 1}};
        tools->ShowBill();
        const int amount = detail.ColIndex(QStringLiteral("Amount"));
        QVERIFY(detail.BeginEdit(detail.FixedRows() + 1, amount));
        detail.SetEditText(QStringLiteral("3x"));
        QVERIFY(detail.CommitEdit());
        QCOMPARE(lines.GridLines().first()->Amount(), 4.0);
        QCOMPARE(dlg->Logic().Order().TotalPrice, 24.0);

        int lineRow = -1;
        for (int r = lines.Grid().FixedRows(); r < lines.Grid().Rows() && lineRow < 0; ++r)
            if (lines.LineAt(r))
                lineRow = r;
        lines.Grid().SetRow(lineRow);
        lines.Grid().SetCol(lines.Grid().ColIndex(QStringLiteral("CLCode")));
        QVERIFY(lines.Grid().Cell(FlexGrid::cpPicture, lineRow, lines.Grid().Col()).isValid());
        shot(dlg, QStringLiteral("le22-codelines"));

        // The goods name shows its stock beside the cell.
        lines.Grid().SetCol(lines.Grid().ColIndex(QStringLiteral("CLName")));
        QVERIFY(tools->Tip()->isVisible());
        QVERIFY(tools->Tip()->text().contains(QLatin1String("G1")));
        shot(dlg, QStringLiteral("le22-tip"));
        lines.Grid().SetCol(lines.Grid().ColIndex(QStringLiteral("Amount")));
        QVERIFY(!tools->Tip()->isVisible());

        dlg->Button(QStringLiteral("Save"));
        QCOMPARE(env.msg.LastText(), QStringLiteral("已经成功保存到数据库中!"));
        const QString code = dlg->Logic().Order().Code;
        QVERIFY(!code.isEmpty());
        QCOMPARE(storedCodeLines(db, code), 2);
        dlg->Button(QStringLiteral("Last"));
        QCOMPARE(detail.Rows() - detail.FixedRows(), 2);
        QCOMPARE(detail.TextMatrix(detail.FixedRows() + 1, amount), QStringLiteral("3"));
        dlg->Logic().mbChanged = true;
        dlg->Button(QStringLiteral("Save"));
        QCOMPARE(storedCodeLines(db, code), 2);
        dlg->Logic().mbChanged = false;
        dlg->close();
    }

    // A front-desk consumption bill: the tree beside the line grid holds the goods groups;
    // an item double-clicked and one moved with ">>" become lines with the totals.
    void navTree_data() { TestDb::AddKinds(); }
    void navTree()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        login(db);
        dlgOrder *dlg = openWindow(2103, 1164, std::make_shared<ConsumeDesk>());
        QVERIFY(dlg);
        OrderNavPane *pane = dlg->NavPane();
        QVERIFY(pane && pane->isVisible());
        QVERIFY(!dlg->GridTools()->CodeLinesShown());
        TreeCtl &tree = pane->Tree();
        QVERIFY(tree.Nodes().Find(QStringLiteral("7K")));
        tree.Nodes().Find(QStringLiteral("7K"))->SetExpanded(true);
        QVERIFY(tree.Nodes().Find(QStringLiteral("1C")));
        tree.SetSelectedItem(tree.Nodes().Find(QStringLiteral("1C")));
        emit tree.DblClick();
        tree.SetSelectedItem(tree.Nodes().Find(QStringLiteral("2C")));
        QTest::mouseClick(pane->MoveButton(0), Qt::LeftButton);
        OrderLines &lines = *dlg->Lines();
        QCOMPARE(lines.GridLines().size(), 2);
        QCOMPARE(dlg->Logic().Order().TotalPrice, 22.5);
        QVERIFY(!pane->MoveButton(1)->isHidden());
        shot(dlg, QStringLiteral("le22-navtree"));
        dlg->Logic().mbChanged = false;
        dlg->close();
    }

    // A service typed through the code entry (code box or bar code) asks for its technician
    // as the tree's does, and the line comes with the technician; plain goods go in at once.
    void typedServiceAsksTechnician_data() { TestDb::AddKinds(); }
    void typedServiceAsksTechnician()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        login(db);
        QVERIFY(db.ExecuteSql("Insert Into Pub_CJB (ID, Code, Name, Unit, BarCode, SalePrice, GroupID, MtlType, AgioFlag) "
                              "Values (3, 'M1', '足疗', '钟', '6900000000035', 80, 7, 1, 1)"));
        auto desk = std::make_shared<PickingDesk>();
        dlgOrder *dlg = openWindow(2103, 1164, desk);
        QVERIFY(dlg);
        OrderLines &lines = *dlg->Lines();
        lines.Quick.CLCode = QStringLiteral("M1");
        lines.Quick.Amount = QStringLiteral("1");
        QVERIFY(InsertMtlByInput(lines));
        lines.Quick.BarCode = QStringLiteral("6900000000035");
        QVERIFY(InsertMtlByCode(lines));
        QCOMPARE(desk->asked, QStringList({"js:M1", "js:M1"}));
        lines.Quick.CLCode = QStringLiteral("G1");
        lines.Quick.Amount = QStringLiteral("2");
        QVERIFY(InsertMtlByInput(lines));
        QCOMPARE(desk->asked.size(), 2);
        const QList<clsMtlPtr> added = lines.GridLines();
        QCOMPARE(added.size(), 3);
        QCOMPARE(added[0]->CusText2, QStringLiteral("1号技师"));
        QCOMPARE(added[1]->CodeEx, QStringLiteral("01"));
        QCOMPARE(added[2]->Code, QStringLiteral("G1"));
        dlg->Logic().mbChanged = false;
        dlg->close();
    }

    // A date column opens the picker over its cell instead of the grid's editor; Enter keeps
    // the date, Esc brings the old text back.
    void datePicker_data() { TestDb::AddKinds(); }
    void datePicker()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        login(db);
        dlgOrder *dlg = openWindow(41, 41);
        QVERIFY(dlg);
        OrderLines &lines = *dlg->Lines();
        FlexGrid &grid = lines.Grid();
        const int col = grid.ColIndex(QStringLiteral("Remark"));
        grid.SetColDataType(col, FlexGrid::dtDate);
        const int row = grid.FixedRows();
        QVERIFY(!grid.BeginEdit(row, col));
        QDateEdit *picker = dlg->GridTools()->DatePicker();
        QVERIFY(picker->isVisible());
        QCOMPARE(picker->date(), QDate(2024, 5, 5));
        shot(dlg, QStringLiteral("le22-datepicker"));
        picker->setDate(QDate(2024, 5, 1));
        QTest::keyClick(picker, Qt::Key_Return);
        QVERIFY(!picker->isVisible());
        QCOMPARE(grid.TextMatrix(row, col), QStringLiteral("2024-05-01"));
        QVERIFY(!grid.BeginEdit(row, col));
        picker->setDate(QDate(2024, 6, 1));
        QTest::keyClick(picker, Qt::Key_Escape);
        QCOMPARE(grid.TextMatrix(row, col), QStringLiteral("2024-05-01"));
        dlg->Logic().mbChanged = false;
        dlg->close();
    }
};

SPADESK_TEST_MAIN(TestLe22Window)
} // namespace tst_navtreewindow
#include "tst_navtreewindow.moc"
