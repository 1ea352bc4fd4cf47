// Line entry of the bill window without a display, on both engines, in the line grid: lines
// inserted by picker and by the window's own entries, their prices and discounts; size
// columns; stored front-desk lines that stay protected; returns and gifts; cell edits and
// number cells; the totals of goods and fee lines; batch edits; the left list and the
// context menu.

#include "FlexGrid.h"
#include "LineEntryFixture.h"
#include "LineGridFixture.h"
#include "MsgService.h"
#include "OperRights.h"
#include "OrderBatch.h"
#include "OrderGridEvents.h"
#include "OrderLeftList.h"
#include "OrderLineEdit.h"
#include "OrderLineMenu.h"
#include "OrderLines.h"
#include "OrderSizeCols.h"
#include "OrderTotals.h"
#include "RunState.h"
#include "RunValues.h"
#include "SqlName.h"
#include "TestDb.h"
#include "TestMain.h"
#include "clsPerm.h"
#include "mdlGridOutline.h"
#include "mdlGridRow.h"
#include "mdlRights.h"

#include <QtTest>

namespace tst_lineentry_grid
{
using namespace LineEntryTest;

namespace
{
// A stored line of a guest bill, as the front desk loads it.
clsMtlPtr storedLine(int id, const QString &code, double amount, double price)
{
    clsMtlPtr m = clsMtl::New();
    m->ID = id;
    m->Code = code;
    m->name = code;
    m->IsSaved = true;
    m->SetAgio(1);
    m->SetOriginPrice(price);
    m->SetAmount(amount);
    return m;
}
}  // namespace

class TestLineEntryGrid : public QObject
{
    Q_OBJECT
private slots:
    void init() { ResetRunState(); }

    // Picker insertions land at the cursor and never twice; the window's own entries land
    // below it and may repeat. Sales bills take the list price by the price level, other
    // bills the cost price; goods that take the discount get the bill's.
    void insertion_data() { TestDb::AddKinds(); }
    void insertion()
    {
        OPEN_LINE_ACCOUNT(env, db);
        Bill sale(db, 41);
        QVERIFY(sale.ok);
        sale.ctl.Order().Agio = 0.9;
        gRun().DftPriceType = 1;
        sale.lines->InsertMtl(goods(db, "G1"));
        sale.lines->InsertMtl(goods(db, "G1"));
        QCOMPARE(sale.count(), 1);
        QCOMPARE(sale.at(0)->OriginPrice(), 8.0);
        QCOMPARE(sale.at(0)->SalePrice, 8.0);
        QCOMPARE(sale.at(0)->Agio(), 0.9);
        sale.lines->InsertMtl(goods(db, "G2"), true);
        sale.lines->InsertMtl(goods(db, "G2"), true);
        QCOMPARE(sale.count(), 3);
        QCOMPARE(sale.at(1)->Agio(), 1.0);  // no discount for G2
        // Cursor on the second line: a picker line takes its place, an own entry goes below.
        sale.grid.SetRow(sale.row(1));
        sale.lines->InsertMtl(goods(db, "12345"));
        QCOMPARE(sale.at(1)->Code, QStringLiteral("12345"));
        sale.grid.SetRow(sale.row(1));
        sale.lines->InsertMtl(goods(db, "G1"), true);
        QCOMPARE(sale.at(2)->Code, QStringLiteral("G1"));
        QCOMPARE(sale.count(), 5);

        Bill buy(db, 31);
        buy.lines->InsertMtl(goods(db, "G1"));
        QCOMPARE(buy.at(0)->OriginPrice(), 6.0);
        // Insert adds an empty line below the cursor; Down on the last row only with the setting.
        const int rows = buy.grid.Rows();
        LineGridKeyDown(*buy.lines, 45, 0);
        QCOMPARE(buy.grid.Rows(), rows + 1);
        buy.grid.SetRow(buy.grid.Rows() - 1);
        LineGridKeyDown(*buy.lines, 40, 0);
        QCOMPARE(buy.grid.Rows(), rows + 1);
        gRun().KeyDownAppend = 1;
        LineGridKeyDown(*buy.lines, 40, 0);
        QCOMPARE(buy.grid.Rows(), rows + 2);

        // The picker filling the quick-entry boxes, then the header: a header with CLCode takes
        // the code there; one with Custom10 only shows quantity 1 for a quantity of 0; a goods
        // without components empties the lines with the warning.
        {
            RecordingMsgService msgs;
            sale.lines->mlngPickToInput = 1;
            sale.lines->SetMtl(goods(db, "G2"));
            QCOMPARE(sale.lines->Quick.CLCode, QStringLiteral("G2"));
            QCOMPARE(sale.lines->Quick.Unit, QStringLiteral("双"));
            QCOMPARE(sale.lines->mlngPickToInput, 0);
            QCOMPARE(sale.count(), 5);
            sale.header = {{"CLCode", ""}, {"Custom10", "x"}, {"Amount", ""}};
            clsMtlPtr g = goods(db, "G2");
            g->SetAmount(0);
            sale.lines->SetMtl(g);
            QCOMPARE(sale.header.value("CLCode"), QStringLiteral("G2"));
            QCOMPARE(sale.header.value("Custom10"), QStringLiteral("x"));
            sale.header = {{"Custom10", ""}, {"Custom9", ""}, {"JGAmount", ""}, {"Amount", ""}};
            g = goods(db, "G2");
            g->SetAmount(0);
            sale.lines->SetMtl(g);
            QCOMPARE(sale.header.value("Custom10"), QStringLiteral("G2"));
            QCOMPARE(sale.header.value("Custom9"), QStringLiteral("1"));
            QCOMPARE(sale.header.value("Amount"), QStringLiteral("1"));
            QCOMPARE(sale.lines->mcMtl->Code, QStringLiteral("G2"));
            QVERIFY(msgs.Saw(QStringLiteral("货品编码为G2展开BOM清单失败！请重新选择货品资料，或者先完善该货品的BOM清单列表")));
            QCOMPARE(sale.count(), 0);
        }

        // Replacing needs a line under the cursor.
        RecordingMsgService msgs;
        Bill empty(db, 31);
        empty.grid.SetRow(0);
        empty.lines->ReplaceMtl(goods(db, "G1"));
        QVERIFY(msgs.Saw(QStringLiteral("没有可供替换的行！")));
    }

    // "尺码显示" shows the sizes of the cursor line's size group, as the account set keeps
    // them, as columns of the line grid (headed) and of the sum grid (not headed); a line of
    // another group shows that group's instead; without a line nothing changes.
    void sizeColumns_data() { TestDb::AddKinds(); }
    void sizeColumns()
    {
        OPEN_LINE_ACCOUNT(env, db);
        for (const char *sql : {"Insert Into FZ_Size (ID, OrderNo, Code, Name) Values (1, 1, 'S', 'S')",
                                "Insert Into FZ_Size (ID, OrderNo, Code, Name) Values (2, 2, 'M', 'M')",
                                "Insert Into FZ_Size (ID, OrderNo, Code, Name) Values (3, 3, '38', '38码')",
                                "Insert Into FZ_SizeGroup (ID, Code, Name) Values (1, 'T', '上衣')",
                                "Insert Into FZ_SizeGroup (ID, Code, Name) Values (2, 'K', '裤子')",
                                "Insert Into FZ_SizeGroupDetail (ID, ObjID, SizeID, OrderNo) Values (1, 1, 2, 2)",
                                "Insert Into FZ_SizeGroupDetail (ID, ObjID, SizeID, OrderNo) Values (2, 1, 1, 1)",
                                "Insert Into FZ_SizeGroupDetail (ID, ObjID, SizeID, OrderNo) Values (3, 2, 3, 1)"})
            QVERIFY2(db.ExecuteSql(QString::fromUtf8(sql)), qPrintable(db.LastError()));
        Bill sale(db, 41);
        const int cols = sale.grid.Cols();
        ShowSizeColumns(*sale.lines);
        QCOMPARE(sale.grid.Cols(), cols);

        clsMtlPtr shirt = goods(db, "G1");
        shirt->SizeGroupID = 1;
        clsMtlPtr trousers = goods(db, "G2");
        trousers->SizeGroupID = 2;
        sale.lines->InsertMtl(shirt);
        sale.lines->InsertMtl(trousers, true);
        sale.lines->RefreshSumRow();
        const int sumCols = sale.sum.Cols();
        sale.grid.SetRow(sale.row(0));
        ShowSizeColumns(*sale.lines);
        QCOMPARE(sale.grid.Cols(), cols + 2);
        QCOMPARE(sale.grid.ColKey(cols), QStringLiteral("1"));
        QCOMPARE(sale.grid.ColKey(cols + 1), QStringLiteral("2"));
        QCOMPARE(sale.grid.TextMatrix(0, cols), QStringLiteral("尺码\rS"));
        QCOMPARE(sale.grid.TextMatrix(0, cols + 1), QStringLiteral("尺码\rM"));
        QCOMPARE(sale.sum.Cols(), sumCols + 2);
        QVERIFY(sale.sum.ColIndex(QStringLiteral("2")) >= 0);
        QVERIFY(sale.sum.TextMatrix(0, sale.sum.ColIndex(QStringLiteral("2"))).isEmpty());

        sale.grid.SetRow(sale.row(1));
        ShowSizeColumns(*sale.lines);
        QVERIFY(sale.grid.ColHidden(sale.grid.ColIndex(QStringLiteral("1"))));
        QVERIFY(sale.grid.ColHidden(sale.grid.ColIndex(QStringLiteral("2"))));
        const int c38 = sale.grid.ColIndex(QStringLiteral("3"));
        QVERIFY(c38 >= cols && !sale.grid.ColHidden(c38));
        QCOMPARE(sale.grid.TextMatrix(0, c38), QStringLiteral("尺码\r38码"));
    }

    // At the front desk the place's discount applies (room lines always take it); a stored
    // consumption line stays protected after an edit: it cannot be deleted or re-priced.
    void frontDeskStoredLines_data() { TestDb::AddKinds(); }
    void frontDeskStoredLines()
    {
        OPEN_LINE_ACCOUNT(env, db);
        RecordingMsgService msgs;
        Bill fd(db, 41);
        fd.ctl.mbHotel = true;
        fd.lines->Place.present = true;
        fd.lines->Place.Code = QStringLiteral("A01");
        fd.lines->Place.Agio = 0.8;
        double placeTotal = -1;
        fd.lines->Place.applyTotals = [&](double total, double) { placeTotal = total; };
        fd.ctl.Lines = {storedLine(7, "G1", 2, 10)};
        fd.lines->ShowLines();
        QCOMPARE(placeTotal, 20.0);
        fd.grid.SetRow(fd.row(0));
        fd.lines->InsertMtl(goods(db, "G1"), true);
        fd.lines->InsertMtl(goods(db, "G2"), true);
        clsMtlPtr room = goods(db, "G2");
        room->IsRoom = 1;
        room->Code = QStringLiteral("B02");
        fd.lines->InsertMtl(room, true);
        QCOMPARE(fd.at(1)->Agio(), 0.8);
        QCOMPARE(fd.at(2)->Agio(), 1.0);
        QCOMPARE(fd.at(3)->Agio(), 0.8);

        // The consumption commands a row allows.
        QVERIFY(ConsumptionButtonsFor(*fd.lines, fd.row(0)).returnLine);
        QVERIFY(!ConsumptionButtonsFor(*fd.lines, fd.row(0)).deleteLine);
        QVERIFY(ConsumptionButtonsFor(*fd.lines, fd.row(1)).deleteLine);
        QVERIFY(!ConsumptionButtonsFor(*fd.lines, fd.row(1)).returnLine);

        // Editing the stored line's quantity is allowed; its price never is, even afterwards.
        QVERIFY(!fd.type(0, "CJPrice", "1"));
        QVERIFY(fd.type(0, "Amount", "3"));
        QVERIFY(!fd.at(0)->IsSaved);
        QVERIFY(!fd.type(0, "CJPrice", "1"));
        QCOMPARE(fd.at(0)->CJPrice(), 10.0);

        // Deleting a selection that holds the stored line deletes nothing.
        fd.grid.Select(fd.row(0), 1, fd.row(1), 1);
        fd.lines->ProcAddDelMtl(4);
        QVERIFY(msgs.Saw(QStringLiteral("已经保存的消费信息不能删除，请选择消费退单！")));
        QCOMPARE(fd.count(), 4);
        // An unsaved line goes after the confirmation, and the totals follow.
        fd.grid.Select(fd.row(2), 1);
        msgs.Clear();
        fd.lines->Window().mbChanged = false;
        fd.lines->ProcAddDelMtl(4);
        QCOMPARE(fd.count(), 3);
        QCOMPARE(fd.total(), 30.0 + 8.0 + 4.0);
        QVERIFY(fd.lines->Window().mbChanged);  // closing asks whether to keep it
    }

    // A return keeps the line (已退单) and books a negative twin at exactly its price and
    // discount; neither can be returned again. A gift needs an authorised password and
    // makes the line free. The totals follow every step.
    void returnAndGift_data() { TestDb::AddKinds(); }
    void returnAndGift()
    {
        OPEN_LINE_ACCOUNT(env, db);
        RecordingMsgService msgs;
        Bill b(db, 41);
        b.ctl.Order().Agio = 0.9;
        b.lines->InsertMtl(goods(db, "G1"), true);
        b.lines->InsertMtl(goods(db, "G2"), true);
        QVERIFY(b.type(0, "Amount", "2"));
        QVERIFY(b.type(0, "OriginPrice", "30"));
        QCOMPARE(b.total(), 54.0 + 5.0);
        b.ctl.Order().Agio = 0.5;  // a later header discount does not reach the return

        b.grid.SetRow(b.row(0));
        b.lines->ProcReturnMtl();
        QCOMPARE(b.count(), 3);
        QCOMPARE(b.at(0)->Remark, QStringLiteral("已退单"));
        QCOMPARE(b.at(0)->TDFlag, 1);
        QCOMPARE(b.at(1)->Remark, QStringLiteral("退单"));
        QCOMPARE(b.at(1)->Amount(), -2.0);
        QCOMPARE(b.at(1)->Agio(), 0.9);
        QCOMPARE(b.at(1)->CJPrice(), 27.0);
        QCOMPARE(b.at(1)->SumP(), -54.0);
        QCOMPARE(b.total(), 5.0);
        for (int i : {0, 1}) {
            msgs.Clear();
            b.grid.SetRow(b.row(i));
            b.lines->ProcReturnMtl();
            QVERIFY(msgs.Saw(QStringLiteral("消费退单不能重复退单！")));
            b.lines->ProcGiftMtl();
        }
        QCOMPARE(b.count(), 3);

        // Gift: cancelled, wrong password, no right: nothing changes.
        b.grid.SetRow(b.row(2));
        b.lines->ProcGiftMtl();
        b.giftAsked = true;
        b.giftUser = QStringLiteral("店长");
        b.giftPwd = QStringLiteral("bad");
        b.lines->ProcGiftMtl();
        b.giftUser = QStringLiteral("收银");
        b.giftPwd = QStringLiteral("ok");
        b.lines->ProcGiftMtl();
        QCOMPARE(b.at(2)->SumP(), 5.0);
        b.giftUser = QStringLiteral("店长");
        b.lines->ProcGiftMtl();
        QCOMPARE(b.at(2)->Remark, QStringLiteral("赠"));
        QCOMPARE(b.at(2)->SumP(), 0.0);
        QCOMPARE(b.total(), 0.0);
        QCOMPARE(b.header.value("TotalPrice"), QStringLiteral("0"));

        // The room of the bill's own place is neither returned nor given; another room line
        // is returned, its clock stopped.
        Bill fd(db, 41);
        fd.ctl.mbHotel = true;
        fd.lines->Place = OrderLinePlace{true, QStringLiteral("A01"), QStringLiteral("开单"), 1, 0, {}};
        for (const char *code : {"A01", "B02"}) {
            clsMtlPtr room = goods(db, "G2");
            room->Code = QString::fromLatin1(code);
            room->IsRoom = 1;
            room->MtlType = clsMtl::mtRoom;
            fd.lines->InsertMtl(room, true);
        }
        msgs.Clear();
        fd.grid.SetRow(fd.row(0));
        fd.lines->ProcReturnMtl();
        QVERIFY(msgs.Saw(QStringLiteral("已经开单的房间不能删除也不能退单！")));
        QCOMPARE(fd.count(), 2);
        // Cancelling the reason leaves the room line as it was.
        fd.grid.SetRow(fd.row(1));
        fd.lines->ProcReturnMtl();
        QCOMPARE(fd.count(), 2);
        QCOMPARE(fd.at(1)->StopJS, 0);
        msgs.AnswerInput(QStringLiteral("换大房"));
        fd.lines->ProcReturnMtl();
        QCOMPARE(fd.count(), 3);
        QCOMPARE(fd.at(1)->StopJS, 1);
        QCOMPARE(fd.at(1)->Memos, QStringLiteral("换大房"));
        QCOMPARE(fd.total(), 5.0);
    }

    // Cell edits: the typed number is stored and shown as its number; a text typed again
    // changes nothing; a goods code replaces the line's goods; an unknown code leaves the line
    // its goods; a unit change needs a conversion rule; open quantities of order lines ask.
    void cellEdits_data() { TestDb::AddKinds(); }
    void cellEdits()
    {
        OPEN_LINE_ACCOUNT(env, db);
        RecordingMsgService msgs;
        Bill b(db, 41);
        b.lines->InsertMtl(goods(db, "G1"), true);
        b.ctl.mbChanged = false;
        QVERIFY(b.type(0, "Amount", b.cell(0, "Amount")));
        QVERIFY(!b.ctl.mbChanged);
        QVERIFY(b.type(0, "Amount", "3"));
        QVERIFY(b.type(0, "Price", "12"));
        QCOMPARE(b.cell(0, "Price"), QStringLiteral("12"));
        QCOMPARE(b.at(0)->Price(), 12.0);
        QCOMPARE(b.total(), 36.0);
        QCOMPARE(b.cell(0, "SumP"), QStringLiteral("36"));
        QVERIFY(b.ctl.mbChanged);
        QVERIFY(!b.type(0, "SumP", "1"));  // a computed cell

        // A unit without a rule is refused; quantity and price stay.
        QVERIFY(!b.type(0, "Unit", "箱"));
        QVERIFY(msgs.LastText().startsWith(QStringLiteral("不支持单位条 到 箱换算")));
        QCOMPARE(b.at(0)->Unit, QStringLiteral("条"));
        QCOMPARE(b.at(0)->Amount(), 3.0);

        // A code sharing its first nine characters is still other goods.
        QVERIFY(db.ExecuteSql("Insert Into Pub_CJB (ID, Code, Name, CostPrice, SalePrice) Values (4, 'A00098765X', 'X', 1, 2)"));
        QVERIFY(db.ExecuteSql("Insert Into Pub_CJB (ID, Code, Name, CostPrice, SalePrice) Values (5, 'A00098765Y', 'Y', 1, 7)"));
        QVERIFY(b.type(0, "CLCode", "A00098765X"));
        QVERIFY(b.type(0, "CLCode", "A00098765Y"));
        QCOMPARE(b.at(0)->Code, QStringLiteral("A00098765Y"));
        QCOMPARE(b.at(0)->Amount(), 1.0);
        QCOMPARE(b.total(), 7.0);
        // An unknown code or an emptied cell with nothing picked leaves the line its goods:
        // never a name and a price without their code.
        for (const char *typed : {"nothing", ""}) {
            b.ctl.mbChanged = false;
            b.type(0, "CLCode", QString::fromUtf8(typed));
            QCOMPARE(b.cell(0, "CLCode"), QStringLiteral("A00098765Y"));
            QCOMPARE(b.at(0)->Code, QStringLiteral("A00098765Y"));
            QCOMPARE(b.total(), 7.0);
        }
        // A picked code replaces the goods.
        b.popAnswer = QStringLiteral("G2");
        QVERIFY(b.type(0, "CLCode", "拖"));
        QCOMPARE(b.cell(0, "CLCode"), QStringLiteral("G2"));
        QCOMPARE(b.total(), 5.0);

        // An order line's open quantity: more asks, No refuses.
        b.at(0)->RelBillCode = QStringLiteral("XD1");
        b.at(0)->UnAmountExec = 5;
        msgs.Answer(MsgService::No);
        QVERIFY(!b.type(0, "Amount", "6"));
        QCOMPARE(b.at(0)->Amount(), 1.0);
        msgs.Clear();
        QVERIFY(b.type(0, "Amount", "5"));
        QVERIFY(msgs.calls.isEmpty());
    }

    // A number cell takes one finite number inside the limits; anything else is refused with
    // the column named and the line keeps its value.
    void numberCells_data() { TestDb::AddKinds(); }
    void numberCells()
    {
        OPEN_LINE_ACCOUNT(env, db);
        RecordingMsgService msgs;
        Bill b(db, 41);
        b.lines->InsertMtl(goods(db, "G1"), true);
        QVERIFY(b.type(0, "Amount", "3"));
        QVERIFY(b.type(0, "Price", "12"));
        const struct
        {
            const char *key;
            const char *text;
        } refused[] = {{"Amount", "-1e308"}, {"Amount", "2x"}, {"Amount", "5a0"}, {"Amount", "abc"},
                       {"Amount", "1e400"},  {"Price", "abc"},  {"Price", "12abc"}, {"Price", "nan"},
                       {"Agio", "0,8"},      {"OriginPrice", "-inf"}};
        for (const auto &c : refused) {
            msgs.Clear();
            QVERIFY2(!b.type(0, c.key, QString::fromUtf8(c.text)), c.text);
            const QString caption = b.grid.TextMatrix(0, b.grid.ColIndex(c.key)).trimmed();
            QCOMPARE(msgs.calls.size(), 1);
            QVERIFY2(msgs.LastText().startsWith(caption + QStringLiteral("：")), qPrintable(msgs.LastText()));
            QCOMPARE(b.at(0)->Amount(), 3.0);
            QCOMPARE(b.at(0)->Price(), 12.0);
        }
        QCOMPARE(b.total(), 36.0);
        // Full-width digits typed with a Chinese input method are the number they show.
        QVERIFY(b.type(0, "Amount", QStringLiteral("４")));
        QCOMPARE(b.at(0)->Amount(), 4.0);
        QCOMPARE(b.cell(0, "Amount"), QStringLiteral("4"));
        QCOMPARE(b.total(), 48.0);

        // Fee lines: the money paid or received is a number too.
        FlexGrid fees;
        keyedGrid(fees, {"ID", "RelBillCode", "WSFMoney", "BCSFMoney"});
        fees.SetRows(2);
        Bill f(db, 41);
        f.ctl.mlngPropType = 2;
        OrderLines fl(f.ctl, fees);
        fl.Header = f.lines->Header;
        QObject::connect(&fees, &FlexGrid::ValidateEdit, [&](int r, int c, bool &cancel) { LineValidateEdit(fl, r, c, cancel); });
        QVERIFY(fees.BeginEdit(1, 3));
        fees.SetEditText(QStringLiteral("50元"));
        QVERIFY(!fees.CommitEdit());
        QVERIFY(msgs.LastText().contains(QStringLiteral("“50元”不是有效的数字")));
        QCOMPARE(f.ctl.Order().TotalPrice, 0.0);
    }

    // Totals: header total and average price by the header quantity; fee lines' money with
    // the bill discount.
    void totals_data() { TestDb::AddKinds(); }
    void totals()
    {
        OPEN_LINE_ACCOUNT(env, db);
        Bill b(db, 41);
        b.header[QStringLiteral("Amount")] = QStringLiteral("4");
        b.header[QStringLiteral("Price")] = QString();
        CalcOrderMtlPrice(*b.lines);
        QCOMPARE(b.header.value("TotalPrice"), QStringLiteral("0"));
        b.lines->InsertMtl(goods(db, "G2"), true);
        QVERIFY(b.type(0, "Amount", "2"));
        QCOMPARE(b.header.value("TotalPrice"), QStringLiteral("10"));
        QCOMPARE(b.header.value("Price"), QStringLiteral("2.5"));
        QCOMPARE(b.sum.TextMatrix(0, b.grid.ColIndex("SumP")), QStringLiteral("10.00"));  // as the column shows money

        // Fee lines.
        FlexGrid fees;
        keyedGrid(fees, {"ID", "RelBillCode", "WSFMoney", "BCSFMoney"});
        fees.SetRows(3);
        fees.SetTextMatrix(1, 1, QStringLiteral("XS1"));
        fees.SetTextMatrix(1, 2, QStringLiteral("100"));
        fees.SetTextMatrix(1, 3, QStringLiteral("100"));
        fees.SetTextMatrix(2, 3, QStringLiteral("50"));
        fees.SetTextMatrix(1, 0, QStringLiteral("9"));
        Bill f(db, 41);
        f.ctl.mlngPropType = 2;
        OrderLines fl(f.ctl, fees);
        fl.Header = f.lines->Header;
        f.header[QStringLiteral("RealSFMoney")] = QString();
        f.ctl.Order().Agio = 0.9;
        for (int r : {1, 2}) {
            auto row = std::make_shared<FeeRow>();
            GetFeeFromGridByRow(fees, r, row->fee);
            fees.SetRowObject(r, row);
        }
        QCOMPARE(fl.FeeAt(1)->fee.ID, 0);  // "ID" is not the fee's id column
        CalcOrderFeePrice(fl);
        QCOMPARE(f.ctl.Order().TotalPrice, 150.0);
        QCOMPARE(f.header.value("RealSFMoney"), QStringLiteral("135"));
        // More than is open on the related bill is refused.
        RecordingMsgService msgs;
        QObject::connect(&fees, &FlexGrid::ValidateEdit, [&](int r, int c, bool &cancel) { LineValidateEdit(fl, r, c, cancel); });
        QVERIFY(fees.BeginEdit(1, 3));
        fees.SetEditText(QStringLiteral("120"));
        QVERIFY(!fees.CommitEdit());
        QVERIFY(msgs.Saw(QStringLiteral("本次收付金额不能大于未收付的金额")));
        QVERIFY(fees.BeginEdit(2, 3));
        fees.SetEditText(QStringLiteral("80"));
        QVERIFY(fees.CommitEdit());
        QCOMPARE(f.ctl.Order().TotalPrice, 180.0);
    }

    // A group's discount from the list: whole group names, the first entry of the name.
    void groupDiscount_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<double>("agio");
        QTest::newRow("listed") << QStringLiteral("饮料") << 0.8;
        QTest::newRow("second") << QStringLiteral("食品") << 0.95;
        QTest::newRow("inside another name") << QStringLiteral("饮") << 0.9;
        QTest::newRow("not listed") << QStringLiteral("烟") << 0.9;
        QTest::newRow("no group") << QString() << 0.9;
        QTest::newRow("entry without its semicolon") << QStringLiteral("茶") << 0.7;
    }
    void groupDiscount()
    {
        QFETCH(QString, group);
        QFETCH(double, agio);
        clsMtl m;
        m.GroupName = group;
        m.SetOriginPrice(10);
        UpdateMtlAgio(m, 0.9, QStringLiteral("饮料:0.8;食品:0.95;茶:0.7"));
        QCOMPARE(m.Agio(), agio);
        QCOMPARE(m.CJPrice(), 10 * agio);
    }

    // Without the change right of the window's command the batch discount is refused first:
    // before it asks for lines or for the rate, and nothing changes.
    void batchDiscountFollowsChangeRight_data() { TestDb::AddKinds(); }
    void batchDiscountFollowsChangeRight()
    {
        OPEN_LINE_ACCOUNT(env, db);
        RecordingMsgService msgs;
        Bill b(db, 41);
        b.ctl.SetMsgID(1164);
        b.lines->InsertMtl(goods(db, "G1"), true);
        auto p = std::make_shared<clsPerm>();
        p->UserID = gUserID;
        p->MsgID = 1164;
        p->PermString = QStringLiteral("AAXAAAAXAX");
        gPermDict.insert(p->Key(), p);
        msgs.AnswerInput(QStringLiteral("0.5"));
        for (bool selected : {false, true}) {
            if (selected)
                b.grid.Select(b.row(0), 1);
            else
                b.grid.Select(0, 1);
            msgs.Clear();
            QVERIFY(!ProcBacthEdit(*b.lines, QStringLiteral("Agio")));
            QCOMPARE(msgs.calls.size(), 1);
            QCOMPARE(msgs.LastText(), DiscountDeniedText());
            QCOMPARE(b.at(0)->Agio(), 1.0);
        }
        gPermDict.clear();
    }

    // Header values reach the open lines (a goods without the discount flag keeps its own),
    // never a stored consumption line; the batch discount needs a selection and a rate in
    // (0, 1]; batch numbers go on from the other bills' highest number.
    void batchOperations_data() { TestDb::AddKinds(); }
    void batchOperations()
    {
        OPEN_LINE_ACCOUNT(env, db);
        RecordingMsgService msgs;
        Bill b(db, 41);
        b.ctl.Lines = {storedLine(7, "G1", 1, 10)};
        b.ctl.mbHotel = true;
        b.lines->ShowLines();
        b.grid.SetRow(b.row(0));
        b.lines->InsertMtl(goods(db, "G1"), true);
        b.lines->InsertMtl(goods(db, "G2"), true);
        UpdateLinesByHeader(*b.lines, QStringLiteral("Agio"), 0.9);
        QCOMPARE(b.at(0)->Agio(), 1.0);
        QCOMPARE(b.at(1)->Agio(), 0.9);
        QCOMPARE(b.at(2)->Agio(), 1.0);
        UpdateLinesByHeader(*b.lines, QStringLiteral("Amount"), 2);
        QCOMPARE(b.at(0)->Amount(), 1.0);
        QCOMPARE(b.at(1)->Amount(), 2.0);
        QCOMPARE(b.total(), 10.0 + 18.0 + 10.0);

        b.grid.Select(0, 1);
        QVERIFY(!ProcBacthEdit(*b.lines, QStringLiteral("Agio")));
        QVERIFY(msgs.Saw(QStringLiteral("请选择要打折的数据行！")));
        b.grid.Select(b.row(0), 1, b.row(2), 1);
        msgs.AnswerInput(QStringLiteral("0"));
        QVERIFY(!ProcBacthEdit(*b.lines, QStringLiteral("Agio")));
        msgs.AnswerInput(QStringLiteral("0.5"));
        QVERIFY(ProcBacthEdit(*b.lines, QStringLiteral("Agio")));
        QCOMPARE(b.at(0)->Agio(), 1.0);  // stored
        QCOMPARE(b.at(1)->Agio(), 0.5);
        QCOMPARE(b.total(), 10.0 + 10.0 + 5.0);

        QVERIFY(db.ExecuteSql("Insert Into JXC_IOCK (ID, Code, OrderType) Values (1, 'XC1', 41), (2, 'CR1', 31)"));
        QVERIFY(db.ExecuteSql("Insert Into JXC_IOCKCJB (ID, BillCode, CLCode, PiHao) Values "
                              "(1, 'XC1', 'G1', '00000041'), (2, 'XC1', 'G1', 'abc'), (3, 'CR1', 'G1', '00000099')"));
        QVERIFY(ProcAutoPiHao(*b.lines));
        QCOMPARE(b.at(0)->PiHao, QStringLiteral("00000042"));
        QCOMPARE(b.at(2)->PiHao, QStringLiteral("00000044"));
    }

    // The left list: choosing a place of the settled group shows only its guest bill's lines
    // (the head shows all) and makes it the window's object; expanding a goods group loads its
    // goods once.
    void leftList_data() { TestDb::AddKinds(); }
    void leftList()
    {
        OPEN_LINE_ACCOUNT(env, db);
        Bill b(db, 41);
        for (const char *bill : {"K1", "K2", "K1"}) {
            clsMtlPtr m = goods(db, "G1");
            m->BillCode = QString::fromLatin1(bill);
            b.lines->InsertMtl(m, true);
            b.at(b.count() - 1)->BillCode = QString::fromLatin1(bill);
        }
        FlexGrid left;
        keyedGrid(left, {"N", "ID", "BillCode"});
        left.SetRow(0);
        const int head = GridAddNodeRow(left, FlexGrid::ntLastChild);
        GridAddNodeRow(left, FlexGrid::ntLastChild, head);
        GridAddNodeRow(left, FlexGrid::ntLastChild, head);
        QCOMPARE(left.Rows(), 4);
        const QStringList ids{"11", "12", "13"}, codes{"K1", "K1", "K2"};
        for (int r = 1; r < 4; ++r) {
            left.SetTextMatrix(r, 1, ids[r - 1]);
            left.SetTextMatrix(r, 2, codes[r - 1]);
        }
        left.SetRow(3);
        LeftListRowChange(*b.lines, left, 1, 3, true);
        QCOMPARE(b.ctl.mlngObjID, 13);
        QVERIFY(b.grid.RowHidden(b.row(0)));
        QVERIFY(!b.grid.RowHidden(b.row(1)));
        left.SetRow(1);
        LeftListRowChange(*b.lines, left, 3, 1, true);
        QVERIFY(!b.grid.RowHidden(b.row(0)));
        LeftListRowChange(*b.lines, left, 1, 3, false);
        QCOMPARE(b.ctl.mlngObjID, 11);

        QVERIFY(db.ExecuteSql("Insert Into Pub_CJGroup (ID, ParentID, OrderNo, Code, Name) Values (7, 0, 1, '01', '饮料')"));
        QVERIFY(db.ExecuteSql("Update Pub_CJB Set GroupID = 7 Where Code In ('G1', 'G2')"));
        FlexGrid groups;
        keyedGrid(groups, {"N", "Name", "ID"});
        LoadGridIndex(groups, db, SqlName::Known("Pub_CJGroup"));
        const int rows = groups.Rows();
        const int group = groups.FindRow(QStringLiteral("7"), groups.FixedRows(), 2);
        QVERIFY(group > 0);
        LeftListExpand(*b.lines, groups, group, 0, QStringLiteral("Pub_CJGroup"), QStringLiteral("PUB_CJB"));
        QCOMPARE(groups.Rows(), rows + 1);  // the placeholder became the two goods
        LeftListExpand(*b.lines, groups, group, 0, QStringLiteral("Pub_CJGroup"), QStringLiteral("PUB_CJB"));
        QCOMPARE(groups.Rows(), rows + 1);
    }

    // The context menu by grid: a purchase bill ends with its batch numbers; the front-desk
    // consumption menu needs a line and offers 修改数量 for room lines only; menu commands run
    // the line routines.
    void contextMenu_data() { TestDb::AddKinds(); }
    void contextMenu()
    {
        OPEN_LINE_ACCOUNT(env, db);
        RecordingMsgService msgs;
        Bill buy(db, 31);
        QCOMPARE(LineMenuKind(*buy.lines), 0);
        QList<LineMenuItem> items = LineMenuItems(*buy.lines, 0);
        QCOMPARE(items.last().caption, QStringLiteral("自动生成唯一码"));
        Bill sale(db, 41);
        QVERIFY(LineMenuItems(*sale.lines, 0).last().caption != QStringLiteral("自动生成唯一码"));
        sale.grid.SetRow(0);
        QVERIFY(LineMenuItems(*sale.lines, 6).isEmpty());
        clsMtlPtr room = goods(db, "G2");
        room->MtlType = clsMtl::mtRoom;
        sale.lines->InsertMtl(room, true);
        auto has = [](const QList<LineMenuItem> &list, int id) {
            return std::any_of(list.begin(), list.end(), [id](const LineMenuItem &i) { return i.id == id; });
        };
        QVERIFY(has(LineMenuItems(*sale.lines, 6), 1202));
        sale.lines->InsertMtl(goods(db, "G1"), true);
        QVERIFY(!has(LineMenuItems(*sale.lines, 6), 1202));

        QVERIFY(ExecLineCommand(*sale.lines, 1060));
        QCOMPARE(sale.grid.Rows(), 4);
        QVERIFY(ExecLineCommand(*sale.lines, 11));
        QCOMPARE(sale.count(), 4);
        QVERIFY(!ExecLineCommand(*sale.lines, 1261));

        // The current stock of an opening-stock bill counts every line, the entry row under
        // them left out: the counted quantities start again at 0, the stock row is the recount.
        QVERIFY(db.ExecuteSql("Insert Into JXC_IOCKCJB (ID, BillCode, CKName, CLCode, Amount, IOType) "
                              "Values (900, 'B1', '总仓', 'G1', 7, 1), (901, 'B1', '总仓', 'G2', 3, 1)"));
        QVERIFY(db.ExecuteSql("Insert Into JXC_CKCJB (CKName, CLCode, Amount) Values ('总仓', 'G2', 1)"));
        Bill take(db, 56);
        take.header[QStringLiteral("InCK")] = QStringLiteral("总仓");
        take.lines->InsertMtl(goods(db, "G1"), true);
        take.lines->InsertMtl(goods(db, "G2"), true);
        take.grid.SetRows(take.grid.Rows() + 1);
        QCOMPARE(take.count(), 2);
        take.at(0)->SetAmount(5);
        take.at(1)->SetAmount(5);
        QVERIFY(db.ExecuteSql("Update JXC_CKCJB Set Amount = 1 Where CKName = '总仓' And CLCode = 'G2'"));
        msgs.Clear();
        QVERIFY(ExecLineCommand(*take.lines, 34));
        QVERIFY(msgs.calls.isEmpty());
        QCOMPARE(take.at(0)->Amount(), 0.0);
        QCOMPARE(take.at(1)->Amount(), 0.0);
        QCOMPARE(value(db, "Select Amount From JXC_CKCJB Where CKName = '总仓' And CLCode = 'G2'"), 3.0);
        take.header[QStringLiteral("InCK")].clear();
        QVERIFY(ExecLineCommand(*take.lines, 34));
        QCOMPARE(msgs.LastText(), QStringLiteral("请选择要盘点的仓库！"));
    }
};

SPADESK_TEST_MAIN(TestLineEntryGrid)
} // namespace tst_lineentry_grid
#include "tst_lineentry_grid.moc"
