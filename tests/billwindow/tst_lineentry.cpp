// Line entry of the bill window without a display, on both engines: lines inserted by
// picker, by the window's own entries and by quick entry, their prices and discounts;
// stored front-desk lines that stay protected; returns and gifts; cell edits; the totals of
// goods and fee lines; bar-code scans and scale labels; the bar-code list import.

#include "Clock.h"
#include "FlexGrid.h"
#include "LineGridFixture.h"
#include "OrderBarcode.h"
#include "OrderBatch.h"
#include "OrderCodeLines.h"
#include "OrderFeeGrid.h"
#include "OrderGridEvents.h"
#include "OrderLeftList.h"
#include "OrderLineMenu.h"
#include "OrderLineEdit.h"
#include "OrderLines.h"
#include "OrderSizeCols.h"
#include "OrderRelLines.h"
#include "OrderTotals.h"
#include "OperRights.h"
#include "clsPerm.h"
#include "mdlRights.h"
#include "RunState.h"
#include "RunValues.h"
#include "TestDb.h"
#include "VbRuntime.h"
#include "mdlGrid.h"
#include "mdlGridOutline.h"
#include "mdlGridRow.h"
#include "mdlParmSet.h"

#include <QFile>
#include <QtTest>

namespace
{
// A bill window of one bill type over its line grid, every right granted.
struct Bill
{
    Bill(DbAdo &db, int type)
        : ctl(OrderWindowServices{&db, [](int, int) { return false; }, [](int, int) { return false; }, {}, {}, {}})
    {
        ok = ctl.Init(nullptr, type);
        ctl.SetMsgID(type);
        ctl.InitOrderData();
        InitGridByType(grid, ctl.mlGridType, true, type);
        grid.SetEditable(FlexGrid::edKbdMouse);
        OrderLineServices s;
        s.db = &db;
        s.permDenied = [](int) { return false; };
        s.askGiftUser = [this](QString &user, QString &pwd) {
            user = giftUser;
            pwd = giftPwd;
            return giftAsked;
        };
        s.checkUserPwd = [](const QString &user, const QString &pwd, bool &allowed) {
            allowed = user == QStringLiteral("店长");
            return pwd == QLatin1String("ok");
        };
        s.popCodeList = [this](QString &code) {
            code = popAnswer;
            return !popAnswer.isEmpty();
        };
        s.openFile = [this](const QString &path) { opened << path; };
        lines = std::make_unique<OrderLines>(ctl, grid, s);
        lines->SumGrid = &sum;
        lines->Header.has = [this](const QString &f) { return header.contains(f); };
        lines->Header.text = [this](const QString &f) { return header.value(f); };
        lines->Header.setText = [this](const QString &f, const QString &t) { header[f] = t; };
        QObject::connect(&grid, &FlexGrid::BeforeEdit,
                         [this](int r, int c, bool &cancel) { LineBeforeEdit(*lines, r, c, cancel); });
        QObject::connect(&grid, &FlexGrid::ValidateEdit,
                         [this](int r, int c, bool &cancel) { LineValidateEdit(*lines, r, c, cancel); });
    }
    // The i-th line of the grid and its row (the grid may start with an empty row).
    clsMtlPtr at(int i) const { return lines->GridLines().value(i); }
    int count() const { return int(lines->GridLines().size()); }
    int row(int i) const
    {
        const clsMtlPtr m = at(i);
        for (int r = grid.FixedRows(); m && r < grid.Rows(); ++r)
            if (lines->LineAt(r) == m)
                return r;
        return -1;
    }
    // Types text into the line's cell; true when the grid took it.
    bool type(int i, const QString &key, const QString &text)
    {
        const int col = grid.ColIndex(key);
        if (col < 0 || !grid.BeginEdit(row(i), col))
            return false;
        grid.SetEditText(text);
        return grid.CommitEdit();
    }
    QString cell(int i, const QString &key) const { return grid.TextMatrix(row(i), grid.ColIndex(key)); }
    double total() const { return ctl.Order().TotalPrice; }

    OrderWindow ctl;
    FlexGrid grid, sum;
    std::unique_ptr<OrderLines> lines;
    QMap<QString, QString> header{{QStringLiteral("TotalPrice"), QString()}};
    QString giftUser, giftPwd, popAnswer;
    bool giftAsked = false;
    QStringList opened;
    bool ok = false;
};

// The first value of the query as a number; -999 when it gives no row.
double value(DbAdo &db, const QString &sql, const QVariantList &args = {})
{
    RecordsetPtr rs = db.OpenRecordsetParams(sql, args);
    return rs && !rs->Eof() ? Vb::Val(Vb::CStr(rs->Value(0))) : -999;
}

clsMtlPtr goods(DbAdo &db, const QString &code)
{
    clsMtlPtr m = clsMtl::New();
    RecordsetPtr rs = db.OpenRecordsetParams(QStringLiteral("Select * From v_PubCJB Where Code = ?"), {code});
    if (rs && !rs->Eof())
        m->Serial(true, *rs);
    m->SetAmount(1);  // as the picker hands it over
    return m;
}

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

// The account set of the row's engine with goods G1 (cost 6, sale 10, price 1 8, takes the
// discount, bar code 6900000000011), G2 (cost 3, sale 5, no discount) and scale goods 12345
// (sale 20).
#define OPEN_ACCOUNT(env, db)                                                                                       \
    QFETCH(int, kind);                                                                                              \
    TESTDB_OPEN(env, kind);                                                                                         \
    DbAdo &db = *env.Db();                                                                                          \
    login();                                                                                                        \
    QVERIFY(db.ExecuteSql("Insert Into Pub_CJB (ID, Code, Name, Unit, BarCode, CostPrice, SalePrice, Price1, AgioFlag) " \
                          "Values (1, 'G1', '毛巾', '条', '6900000000011', 6, 10, 8, 1)"));                            \
    QVERIFY(db.ExecuteSql("Insert Into Pub_CJB (ID, Code, Name, Unit, BarCode, CostPrice, SalePrice, Price1, AgioFlag) " \
                          "Values (2, 'G2', '拖鞋', '双', '6900000000028', 3, 5, 5, 0)"));                             \
    QVERIFY(db.ExecuteSql("Insert Into Pub_CJB (ID, Code, Name, Unit, CostPrice, SalePrice, AgioFlag) "                \
                          "Values (3, '12345', '散装茶', '斤', 12, 20, 1)"))

class TestLineEntry : public QObject
{
    Q_OBJECT
private slots:
    void init() { ResetRunState(); }

    static void login()
    {
        Clock::SetFixed(QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)));
        gRun().OperatorName = QStringLiteral("张三");
        gParmSet().MoneyLen = 2;
        InitGridDispFromDB();
    }

    // Picker insertions land at the cursor and never twice; the window's own entries land
    // below it and may repeat. Sales bills take the list price by the price level, other
    // bills the cost price; goods that take the discount get the bill's.
    void insertion_data() { TestDb::AddKinds(); }
    void insertion()
    {
        OPEN_ACCOUNT(env, db);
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

    // At the front desk the place's discount applies (room lines always take it); a stored
    // consumption line stays protected after an edit: it cannot be deleted or re-priced.
    // "尺码显示" shows the sizes of the cursor line's size group, as the account set keeps
    // them, as columns of the line grid (headed) and of the sum grid (not headed); a line of
    // another group shows that group's instead; without a line nothing changes.
    void sizeColumns_data() { TestDb::AddKinds(); }
    void sizeColumns()
    {
        OPEN_ACCOUNT(env, db);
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

    void frontDeskStoredLines_data() { TestDb::AddKinds(); }
    void frontDeskStoredLines()
    {
        OPEN_ACCOUNT(env, db);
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
        OPEN_ACCOUNT(env, db);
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
    // changes nothing; a goods code replaces the line's goods; an unknown code empties the
    // cell; a unit change needs a conversion rule; open quantities of order lines ask.
    void cellEdits_data() { TestDb::AddKinds(); }
    void cellEdits()
    {
        OPEN_ACCOUNT(env, db);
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
        // An unknown code with nothing picked empties the cell and the line's code.
        b.ctl.mbChanged = false;
        QVERIFY(b.type(0, "CLCode", "nothing"));
        QCOMPARE(b.cell(0, "CLCode"), QString());
        QVERIFY(b.at(0)->Code.isEmpty());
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
        OPEN_ACCOUNT(env, db);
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
        OPEN_ACCOUNT(env, db);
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

    // Quick entry and scans: a typed code, quantity and price; a repeated bar code counts on
    // its open line (never on a returned one); scale labels by quantity and by money (the
    // money kept under the bill's discount); an unknown code stays in the box.
    void quickEntryAndScans_data() { TestDb::AddKinds(); }
    void quickEntryAndScans()
    {
        OPEN_ACCOUNT(env, db);
        RecordingMsgService msgs;
        Bill b(db, 41);
        b.ctl.Order().Agio = 0.5;
        b.lines->Quick.CLCode = QStringLiteral("G2");
        QVERIFY(QuickCodeEnter(*b.lines));
        QCOMPARE(b.lines->Quick.CLName, QStringLiteral("拖鞋"));
        QCOMPARE(b.lines->Quick.Price, QStringLiteral("5"));
        b.lines->Quick.Amount = QStringLiteral("3");
        QVERIFY(!QuickAmountEnter(*b.lines));
        QCOMPARE(b.count(), 1);
        QCOMPARE(b.total(), 15.0);
        QVERIFY(b.lines->Quick.CLCode.isEmpty());

        b.lines->Quick.BarCode = QStringLiteral("6900000000011");
        QVERIFY(InsertMtlByCode(*b.lines));
        b.lines->Quick.BarCode = QStringLiteral("6900000000011");
        QVERIFY(InsertMtlByCode(*b.lines));
        QCOMPARE(b.count(), 2);
        QCOMPARE(b.at(1)->Amount(), 2.0);
        QCOMPARE(b.total(), 15.0 + 10.0);  // 2 x 10 at the bill's 0.5
        // Returned: the next scan makes a new line.
        b.grid.SetRow(b.row(1));
        b.lines->ProcReturnMtl();
        b.lines->Quick.BarCode = QStringLiteral("6900000000011");
        QVERIFY(InsertMtlByCode(*b.lines));
        QCOMPARE(b.count(), 4);
        QCOMPARE(b.at(3)->Amount(), 1.0);
        QCOMPARE(b.total(), 15.0 + 5.0);

        // Scale labels: FF 12345 00250 C gives 2.5 of 12345; by money (E digits) the line
        // charges the label's money.
        b.lines->Quick.BarCode = QStringLiteral("2112345002507");
        QVERIFY(InsertMtlByCode(*b.lines));
        QCOMPARE(b.at(4)->Amount(), 2.5);
        QCOMPARE(b.at(4)->SumP(), 25.0);
        gParmSet().StrBarCodeMode = QStringLiteral("FFWWWWWNNNNEEEEC");
        b.lines->Quick.BarCode = QStringLiteral("2112345015033337");
        QVERIFY(InsertMtlByCode(*b.lines));
        QCOMPARE(b.at(5)->Amount(), 1.5);
        QCOMPARE(b.at(5)->SumP(), 33.33);
        QCOMPARE(b.total(), 15.0 + 5.0 + 25.0 + 33.33);

        b.lines->Quick.BarCode = QStringLiteral("0000000000000");
        QVERIFY(!InsertMtlByCode(*b.lines));
        QCOMPARE(b.lines->Quick.BarCode, QStringLiteral("0000000000000"));
        QCOMPARE(b.count(), 6);
    }

    // A price typed into the quick-entry boxes is the line's list price on every side of
    // business: purchase returns and material issues (out-bills of the purchase side), and
    // sales at either extra price level.
    void quickEntryTypedPrice_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("priceLevel");
        for (int kind : {int(TestDb::Local), int(TestDb::Server)}) {
            const char *engine = kind == TestDb::Local ? "sqlite" : "postgres";
            QTest::addRow("%s purchase return", engine) << kind << 33 << 0;
            QTest::addRow("%s material issue", engine) << kind << 51 << 0;
            QTest::addRow("%s sales, price 1", engine) << kind << 41 << 1;
            QTest::addRow("%s sales, price 2", engine) << kind << 41 << 2;
            QTest::addRow("%s purchase order", engine) << kind << 1 << 0;
        }
    }
    void quickEntryTypedPrice()
    {
        OPEN_ACCOUNT(env, db);
        QFETCH(int, type);
        QFETCH(int, priceLevel);
        RecordingMsgService msgs;
        gRun().DftPriceType = priceLevel;
        Bill b(db, type);
        QVERIFY(b.ok);
        b.lines->Quick.CLCode = QStringLiteral("G1");
        QVERIFY(QuickCodeEnter(*b.lines));
        b.lines->Quick.Amount = QStringLiteral("2");
        b.lines->Quick.Price = QStringLiteral("7.5");
        QuickPriceEnter(*b.lines);
        QCOMPARE(b.count(), 1);
        QCOMPARE(b.at(0)->OriginPrice(), 7.5);
        QCOMPARE(b.at(0)->SumHK(), 15.0);
        QCOMPARE(Vb::Val(b.cell(0, QStringLiteral("OriginPrice"))), 7.5);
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

    // Header values reach the open lines (a goods without the discount flag keeps its own),
    // never a stored consumption line; the batch discount needs a selection and a rate in
    // (0, 1]; batch numbers go on from the other bills' highest number.
    // Without the change right of the window's command the batch discount is refused first:
    // before it asks for lines or for the rate, and nothing changes.
    void batchDiscountFollowsChangeRight_data() { TestDb::AddKinds(); }
    void batchDiscountFollowsChangeRight()
    {
        OPEN_ACCOUNT(env, db);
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

    void batchOperations_data() { TestDb::AddKinds(); }
    void batchOperations()
    {
        OPEN_ACCOUNT(env, db);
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

    // Taking over an order's open quantities (once per bill, once per goods of a bill) and a
    // bill's open money as a fee line.
    void relatedBills_data() { TestDb::AddKinds(); }
    void relatedBills()
    {
        OPEN_ACCOUNT(env, db);
        RecordingMsgService msgs;
        QVERIFY(db.ExecuteSql("Insert Into JXC_OrderCJB (ID, BillCode, CLCode, CLName, Amount, AmountExec, OriginPrice, "
                              "CJPrice, Agio) Values (31, 'XD1', 'G1', '毛巾', 10, 4, 10, 10, 1), "
                              "(32, 'XD1', 'G2', '拖鞋', 5, 5, 5, 5, 1)"));
        Bill b(db, 41);
        QVERIFY(InsertMtlByRelOrder(*b.lines, QStringLiteral("XD1"), 2));
        QCOMPARE(b.count(), 1);
        QCOMPARE(b.at(0)->Amount(), 6.0);
        QCOMPARE(b.at(0)->UnAmountExec, 6.0);
        QCOMPARE(b.at(0)->RelOrderType, 2);
        QCOMPARE(b.at(0)->RelBillCode, QStringLiteral("XD1"));
        QCOMPARE(b.at(0)->ID, 0);
        QCOMPARE(b.total(), 60.0);
        QVERIFY(b.ctl.Order().HasRelOrder);
        QVERIFY(!InsertMtlByRelOrder(*b.lines, QStringLiteral("XD1"), 2));
        QVERIFY(msgs.Saw(QStringLiteral("不能重复引用单据！")));
        QVERIFY(!InsertMtlByRelOrder(*b.lines, QStringLiteral("XD1"), 2, QStringLiteral("G1"), 31));
        QVERIFY(msgs.Saw(QStringLiteral("不能重复引用商品资料！")));
        QCOMPARE(b.count(), 1);

        QVERIFY(db.ExecuteSql("Insert Into JXC_IOCK (ID, Code, OrderType, TotalPrice, YSFMoney, YTMoney) "
                              "Values (5, 'CR9', 31, 1000, 300, 0)"));
        Bill f(db, 41);
        f.ctl.mlngPropType = 2;
        FlexGrid fees;
        keyedGrid(fees, {"ID ", "RelBillCode", "RelTotalPrice", "YSFMoney", "YTMoney", "WSFMoney", "BCSFMoney"});
        for (int c = 2; c <= 6; ++c)
            fees.SetColDataType(c, FlexGrid::dtDouble);
        fees.SetRows(2);  // the blank row a new bill offers for typing
        OrderLines fl(f.ctl, fees, OrderLineServices{&db, {}, {}, {}, {}, {}});
        FlexGrid feeSum;
        fl.SumGrid = &feeSum;
        QVERIFY(InsertFeeByRelOrder(fl, QStringLiteral("CR9"), 31));
        // The quoted bill takes the blank row; what it has open is settled now unless changed.
        QCOMPARE(fees.Rows(), 2);
        QCOMPARE(Vb::Val(fees.TextMatrix(1, 2)), 1000.0);
        QCOMPARE(Vb::Val(fees.TextMatrix(1, 5)), 700.0);
        QCOMPARE(fees.TextMatrix(1, 6), QStringLiteral("700"));
        QCOMPARE(fl.FeeAt(1)->fee.WSFMoney, 700.0);
        QCOMPARE(fl.FeeAt(1)->fee.BCSFMoney, 700.0);
        QCOMPARE(fl.FeeAt(1)->fee.RelOrderType, 31);
        QCOMPARE(f.ctl.Order().TotalPrice, 700.0);
        QCOMPARE(Vb::Val(feeSum.TextMatrix(0, 6)), 700.0);
        QVERIFY(!InsertFeeByRelOrder(fl, QStringLiteral("CR9"), 31));
        QCOMPARE(fees.Rows(), 2);
        // A second bill goes below the first; one settled in full offers nothing to settle.
        QVERIFY(db.ExecuteSql("Insert Into JXC_IOCK (ID, Code, OrderType, TotalPrice, YSFMoney, YTMoney) "
                              "Values (6, 'CR8', 31, 50, 50, 0)"));
        QVERIFY(InsertFeeByRelOrder(fl, QStringLiteral("CR8"), 31));
        QCOMPARE(fees.Rows(), 3);
        QCOMPARE(fees.TextMatrix(2, 1), QStringLiteral("CR8"));
        QCOMPARE(fees.TextMatrix(2, 6), QString());
    }

    // Each quoting pair: the lines or the money taken over from the quoted bill are saved by
    // the window, and the quoted bill shows what was executed, returned or settled against it
    // and whether it is still open; quoted again it offers only what is left.
    void quotingPairs_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("quoting");
        QTest::addColumn<int>("quoted");
        QTest::addColumn<double>("taken");    // quantity of 10 taken over, or money settled
        QTest::addColumn<int>("flagF");       // the quoted bill's open flag afterwards
        QTest::addColumn<QString>("money");   // the quoted bill's money column that follows
        QTest::addColumn<double>("moneyValue");
        const struct
        {
            int quoting, quoted;
            double taken;
            int flagF;
            const char *money;
            double moneyValue;
        } pairs[] = {
            {31, 1, 8, 0, "", 0},          // a receipt against a purchase order
            {41, 2, 10, 1, "", 0},         // a delivery against a sales order, in full
            {33, 31, 3, 0, "YTMoney", 15},  // a purchase return against a receipt
            {42, 41, 3, 0, "YTMoney", 15},  // a sales return against a delivery
            {71, 31, 20, 0, "YSFMoney", 20},  // a payment settling a receipt
            {81, 41, 20, 0, "YSFMoney", 20},  // a receipt settling a delivery
        };
        for (const auto &p : pairs)
            for (int kind : {int(TestDb::Local), int(TestDb::Server)})
                QTest::addRow("%d on %d, %s", p.quoting, p.quoted, kind == TestDb::Local ? "local" : "server")
                    << kind << p.quoting << p.quoted << p.taken << p.flagF << QString::fromLatin1(p.money) << p.moneyValue;
    }
    void quotingPairs()
    {
        OPEN_ACCOUNT(env, db);
        QFETCH(int, quoting);
        QFETCH(int, quoted);
        QFETCH(double, taken);
        QFETCH(int, flagF);
        QFETCH(QString, money);
        QFETCH(double, moneyValue);
        RecordingMsgService msgs;
        gParmSet().AllowZeroKC = 1;
        clsBill source;
        source.Header.SetOrderType(quoted);
        source.Header.BillDate = QStringLiteral("2024-05-01 10:00:00");
        source.Header.InCK = source.Header.OutCK = QStringLiteral("总仓");
        source.Header.TotalPrice = 50;
        source.CodePrefix = QStringLiteral("Q");
        auto m = clsMtl::New();
        m->Code = m->name = QStringLiteral("G1");
        m->SetAmount(10);
        m->SetAgio(1);
        m->SetOriginPrice(5);
        source.Lines = {m};
        QVERIFY2(source.Save(&db), qPrintable(source.LastError()));
        const QString code = source.Header.Code;

        Bill b(db, quoting);
        QVERIFY(b.ok);
        b.ctl.TakeHeaderFields = [taken](clsOrder &o) {
            o.InCK = o.OutCK = QStringLiteral("总仓");
            if (o.TotalPrice == 0)
                o.TotalPrice = taken;
            return true;
        };
        const bool fees = GetPropType(quoting) == 2;
        if (fees) {
            QVERIFY(InsertFeeByRelOrder(*b.lines, code, quoted));
            const int row = b.grid.Rows() - 1;
            b.grid.SetTextMatrix(row, b.grid.ColIndex(QStringLiteral("BCSFMoney")), Vb::NumToText(taken));
            b.ctl.Fees = TakeFeeLines(b.grid);
            QCOMPARE(b.ctl.Fees.size(), 1);
        } else {
            QVERIFY(InsertMtlByRelOrder(*b.lines, code, quoted));
            QCOMPARE(b.count(), 1);
            b.at(0)->SetAmount(taken);
            b.lines->LinesChanged();
            b.lines->TakeLines();
        }
        b.ctl.MarkChanged();
        QVERIFY2(b.ctl.ProcSaveOrder(false), qPrintable(msgs.LastText()));
        QVERIFY(!b.ctl.mbChanged);

        const QString head = GetOrderTable(quoted), detail = GetOrderDetailTable(quoted);
        if (!fees) {
            QCOMPARE(value(db, "Select AmountExec From " + detail + " Where BillCode = ?", {code}), taken);
            QCOMPARE(value(db, "Select Count(*) From " + GetOrderDetailTable(quoting) + " Where RelBillCode = ? And RelOrderType = ?",
                           {code, quoted}),
                     1.0);
        }
        QCOMPARE(value(db, "Select FlagF From " + head + " Where Code = ?", {code}), double(flagF));
        if (quoted == 1)
            QCOMPARE(value(db, "Select Count(*) From JXC_OrderCJB Where BillCode = ? And SJJHDate Is Not Null", {code}), 1.0);
        if (!money.isEmpty())
            QCOMPARE(value(db, "Select " + money + " From " + head + " Where Code = ?", {code}), moneyValue);
        if (!fees) {
            // Quoted again, only what is left is offered.
            Bill again(db, quoting);
            QVERIFY(InsertMtlByRelOrder(*again.lines, code, quoted));
            QCOMPARE(again.count(), taken < 10 ? 1 : 0);
            if (taken < 10)
                QCOMPARE(again.at(0)->Amount(), 10 - taken);
        }
    }

    // Anti-counterfeit codes: pieces by mode and length; in an in-bill a scanned goods bar
    // code chooses the line and each new code adds its pieces once; in another bill a code
    // received for other goods never joins the current line; typed code-line amounts flow
    // into the goods line.
    void antiCodes_data() { TestDb::AddKinds(); }
    void antiCodes()
    {
        OPEN_ACCOUNT(env, db);
        RecordingMsgService msgs;
        QCOMPARE(AntiCodePieces(0, true, "12345678"), 48);
        QCOMPARE(AntiCodePieces(0, false, "123456789"), 96);
        QCOMPARE(AntiCodePieces(0, true, "1234567"), 0);
        QCOMPARE(AntiCodePieces(1, true, "1234567890"), 24);
        QCOMPARE(AntiCodePieces(1, false, "2134567890"), 36);
        QCOMPARE(AntiCodePieces(1, false, "3334567890"), 12);
        QCOMPARE(AntiCodePieces(1, true, "9234567800"), 12);
        QCOMPARE(AntiCodePieces(1, true, "923456789000"), 5);
        QCOMPARE(AntiCodePieces(1, true, "923456789012"), 1);
        QCOMPARE(AntiCodePieces(1, true, "92345678"), 20);
        QCOMPARE(AntiCodePieces(1, false, "92345678"), 48);
        QCOMPARE(AntiCodePieces(1, false, "82345678"), 20);

        FlexGrid detail;
        const QStringList keys{"BillCode", "CLCode", "AntiCode", "BarCode", "Amount"};
        keyedGrid(detail, keys);

        Bill in(db, 31);
        in.lines->DetailGrid = &detail;
        in.lines->BarCodeMode = true;
        in.lines->Quick.BarCode = QStringLiteral("12345678");
        QVERIFY(InsertMtlByCode(*in.lines));  // no goods line chosen yet: nothing
        QCOMPARE(detail.Rows(), 1);
        for (const char *code : {"6900000000011", "11111111", "22222222", "22222222", "33333333"}) {
            in.lines->Quick.BarCode = QString::fromLatin1(code);
            QVERIFY(InsertMtlByCode(*in.lines));
        }
        QCOMPARE(in.count(), 1);
        QCOMPARE(in.at(0)->Amount(), 144.0);
        QCOMPARE(detail.Rows(), 4);
        QCOMPARE(in.total(), 144.0 * 6);
        // A typed amount of a code line counts in its goods line.
        detail.SetEditable(FlexGrid::edKbdMouse);
        QObject::connect(&detail, &FlexGrid::ValidateEdit,
                         [&](int r, int c, bool &cancel) { DetailValidateEdit(*in.lines, r, c, cancel); });
        QVERIFY(detail.BeginEdit(1, 4));
        detail.SetEditText(QStringLiteral("3x"));
        QVERIFY(detail.CommitEdit());
        QCOMPARE(in.at(0)->Amount(), 99.0);
        QCOMPARE(in.total(), 99.0 * 6);

        // Another bill, mode 1: codes join the current line unless received for other goods.
        QVERIFY(db.ExecuteSql("Insert Into JXC_IOCKCJB (ID, BillCode, IOType, CLCode, BarCode, Amount) "
                              "Values (1, 'R1', 1, 'G2', '6900000000028', 48)"));
        QVERIFY(db.ExecuteSql("Insert Into JXC_IOCKCJBAnti (ID, BillCode, CLCode, AntiCode, Amount) "
                              "Values (1, 'R1', 'G2', '82345678', 20)"));
        FlexGrid detail2;
        keyedGrid(detail2, keys);
        Bill out(db, 41);
        out.lines->DetailGrid = &detail2;
        out.lines->BarCodeMode = true;
        out.lines->AnitCodeMode = 1;
        out.lines->InsertMtl(goods(db, "G1"), true);
        out.lines->Quick.BarCode = QStringLiteral("82345678");
        InsertMtlByCode(*out.lines);
        QVERIFY(msgs.LastText().contains(QStringLiteral("不是当前行的商品")));
        out.lines->Quick.BarCode = QStringLiteral("81111111");
        InsertMtlByCode(*out.lines);
        out.lines->Quick.BarCode = QStringLiteral("91111111");
        InsertMtlByCode(*out.lines);
        QCOMPARE(out.at(0)->Amount(), 20.0 + 48.0);
        QCOMPARE(detail2.Rows(), 3);
    }

    // The left list: choosing a place of the settled group shows only its guest bill's lines
    // (the head shows all) and makes it the window's object; expanding a goods group loads its
    // goods once.
    void leftList_data() { TestDb::AddKinds(); }
    void leftList()
    {
        OPEN_ACCOUNT(env, db);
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
        OPEN_ACCOUNT(env, db);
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

    // The import of a list of codes: in-bills copy the typed goods and refuse empty,
    // repeated and already received codes; out-bills copy the receiving line and refuse
    // codes never received or already shipped. Refusals go to the problem file.
    void barCodeImport_data() { TestDb::AddKinds(); }
    void barCodeImport()
    {
        OPEN_ACCOUNT(env, db);
        RecordingMsgService msgs;
        gRun().DftPathLog = env.Root() + QStringLiteral("/Log");
        QDir().mkpath(gRun().DftPathLog);
        // Card C1 received at 9 and shipped; C2 received; c3 (stored in lower case) received.
        QVERIFY(db.ExecuteSql(
            "Insert Into JXC_IOCKCJB (ID, BillCode, IOType, CLCode, CLName, BarCode, Amount, OriginPrice, CJPrice, Agio) Values "
            "(1, 'R1', 1, 'G1', '毛巾', 'C1', 1, 9, 9, 1), (2, 'S1', -1, 'G1', '毛巾', 'C1', 1, 10, 10, 1), "
            "(3, 'R1', 1, 'G1', '毛巾', 'C2', 1, 9, 9, 1), (4, 'R1', 1, 'G2', '拖鞋', 'c3', 1, 4, 4, 1)"));

        Bill in(db, 31);
        QCOMPARE(in.ctl.mlngInOutType, 1);
        FlexGrid src;
        keyedGrid(src, {"N", "BarCode"});
        const QStringList codes{"A", "", "A", "C2"};
        src.SetRows(1 + int(codes.size()));
        for (int i = 0; i < codes.size(); ++i)
            src.SetTextMatrix(1 + i, 1, codes[i]);
        src.Select(1, 1, int(codes.size()), 1);
        GridImpMtlByBarCode(*in.lines, src);
        QVERIFY(msgs.Saw(QStringLiteral("请先选择商品，再扫描条码！")));
        QCOMPARE(in.count(), 0);
        in.lines->Quick.CLCode = QStringLiteral("G1");
        in.lines->Quick.Amount = QStringLiteral("1");
        in.lines->Quick.Price = QStringLiteral("7");
        GridImpMtlByBarCode(*in.lines, src);
        QVERIFY(msgs.Saw(QStringLiteral("成功导入1条记录!")));
        QCOMPARE(in.count(), 1);
        QCOMPARE(in.at(0)->BarCode, QStringLiteral("A"));
        QCOMPARE(in.at(0)->CJPrice(), 7.0);
        QCOMPARE(in.total(), 7.0);
        QCOMPARE(in.opened.size(), 1);
        QFile f(in.opened.value(0));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString problems = QString::fromUtf8(f.readAll());
        QVERIFY2(problems.contains(QStringLiteral("行号[2]条码为空！")), qPrintable(problems));
        QVERIFY(problems.contains(QStringLiteral("已经扫描过该条码[A]，请勿重复扫描！")));
        QVERIFY(problems.contains(QStringLiteral("已经扫描过该条码[C2]，请勿重复扫描！")));

        Bill out(db, 41);
        QCOMPARE(out.ctl.mlngInOutType, -1);
        const BarCodeImportResult r =
            ImportBarCodes(*out.lines, {{1, "C1"}, {2, "C2"}, {3, "C3"}, {4, "Z9"}});
        QVERIFY(!r.failed);
        QCOMPARE(r.imported, 2);
        QVERIFY(r.problems.contains(QStringLiteral("条码C1已经扫描出库或者还未扫描入库！")));
        QVERIFY(r.problems.contains(QStringLiteral("条码Z9还未入库，请先做入库操作，再出库!")));
        QCOMPARE(out.at(0)->Code, QStringLiteral("G1"));
        QCOMPARE(out.at(0)->CJPrice(), 9.0);
        QCOMPARE(out.at(0)->ID, 0);
        QCOMPARE(out.at(1)->Code, QStringLiteral("G2"));
        QCOMPARE(out.total(), 13.0);
        QVERIFY(QFile::exists(r.problemFile));
    }
};

QTEST_MAIN(TestLineEntry)
#include "tst_lineentry.moc"
