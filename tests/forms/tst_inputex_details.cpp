// The generic input dialog's controller on both engines, for a document's detail rows: rows
// kept by ID and written with the record in one transaction (also on a connection of the
// form's own), a refused row that undoes the whole save, rows imported from a related list,
// goods rows by picker and bar code, and equipment counted in a stock-take.

#include "FlexGrid.h"
#include "FormHosts.h"
#include "GridLineService.h"
#include "InputExController.h"
#include "InputExFixture.h"
#include "MsgService.h"
#include "RefuseWrites.h"
#include "RunState.h"
#include "RunValues.h"
#include "TestDb.h"
#include "TestMain.h"
#include "mdlDbConn.h"
#include "mdlDbSys.h"
#include "mdlGrid.h"

#include <QtTest>

namespace tst_inputex_details
{
using namespace InputExTest;

namespace
{
// A goods line of the fake line service.
struct Line : FlexRowObject
{
    QString code, barCode, name;
    double amount = 0, cost = 0, origin = 0;
};

struct FakeLines : GridLineService
{
    QList<Line> goods;
    FlexRowObjectPtr NewLine() override { return std::make_shared<Line>(); }
    bool IsMtlCodeExist(const QString &code) override
    {
        return std::any_of(goods.begin(), goods.end(), [&](const Line &l) { return l.code == code; });
    }
    FlexRowObjectPtr GetMtlFromDBByCode(const QString &value, int, const QString &field) override
    {
        for (const Line &l : goods)
            if ((field == QLatin1String("BarCode") ? l.barCode : l.code) == value)
                return std::make_shared<Line>(l);
        return std::make_shared<Line>();
    }
    void SetAmount(const FlexRowObjectPtr &line, double a) override { std::static_pointer_cast<Line>(line)->amount = a; }
    void UpdatePrice(const FlexRowObjectPtr &, double) override {}
    void SetRemark(const FlexRowObjectPtr &, const QString &) override {}
    static void put(FlexGrid &g, int row, const char *key, const QString &v)
    {
        if (const int c = g.ColIndex(QLatin1String(key)); c >= 0)
            g.SetTextMatrix(row, c, v);
    }
    static QString get(FlexGrid &g, int row, const char *key)
    {
        const int c = g.ColIndex(QLatin1String(key));
        return c >= 0 ? g.TextMatrix(row, c) : QString();
    }
    void UpdateMtlToGrid(FlexGrid &g, const FlexRowObjectPtr &line, int row, bool) override
    {
        auto l = std::static_pointer_cast<Line>(line);
        put(g, row, "CLCode", l->code);
        put(g, row, "BarCode", l->barCode);
        put(g, row, "CLName", l->name);
        put(g, row, "Amount", QString::number(l->amount));
        put(g, row, "CostPrice", QString::number(l->cost));
        put(g, row, "OriginPrice", QString::number(l->origin));
        put(g, row, "Price", QString::number(l->origin));
        put(g, row, "SumP", QString::number(l->origin * l->amount));
        g.SetRowObject(row, line);
    }
    void UpdateGridRowToMtl(FlexGrid &g, int row, const FlexRowObjectPtr &line) override
    {
        auto l = std::static_pointer_cast<Line>(line);
        l->code = get(g, row, "CLCode");
        l->barCode = get(g, row, "BarCode");
        l->name = get(g, row, "CLName");
        l->amount = get(g, row, "Amount").toDouble();
        l->cost = get(g, row, "CostPrice").toDouble();
        l->origin = get(g, row, "OriginPrice").toDouble();
    }
};

// Detail rows of the grid as "CLCode:Amount" texts.
QStringList detailRows(InputExController &c)
{
    FlexGrid &g = c.grdPage();
    QStringList out;
    for (int r = g.FixedRows(); r < g.Rows(); ++r)
        out << g.TextMatrix(r, g.ColIndex("CLCode")) + ":" + g.TextMatrix(r, g.ColIndex("Amount"));
    return out;
}

void addDetail(InputExController &c, const QString &code, const QString &amount)
{
    FlexGrid &g = c.grdPage();
    const int r = g.Rows();
    g.SetRows(r + 1);
    g.SetTextMatrix(r, g.ColIndex("CLCode"), code);
    g.SetTextMatrix(r, g.ColIndex("Amount"), amount);
}
}  // namespace

class TestInputExDetails : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        ResetRunState();
        gUserName = QStringLiteral("张三");
    }
    void detailRowsKeepTheirIds_data() { TestDb::AddKinds(); }
    void detailRowsKeepTheirIds();
    void detailFailureUndoesRecord_data() { TestDb::AddKinds(); }
    void detailFailureUndoesRecord();
    void ownConnectionForTheWholeSave_data() { TestDb::AddKinds(); }
    void ownConnectionForTheWholeSave();
    void relatedRowsImport();
    void goodsRowsAndBarCodes();
    void goodsPickerForDetailRows();
    void equipmentBarCodes();
    void equipmentStockTake_data() { TestDb::AddKinds(); }
    void equipmentStockTake();
};

void TestInputExDetails::detailRowsKeepTheirIds()
{
    QFETCH(int, kind);
    TESTDB_OPEN(tdb, kind);
    DbAdo &db = *tdb.Db();
    QVERIFY(makeDetailDocument(db));
    RecordingMsgService msgs;
    Host h;
    InputExController add(allowAll());
    add.Init(2, 9001, 0);
    QVERIFY(add.Load(&h.w, &h.w, h.remarks));
    QCOMPARE(add.mlngGridTypeC, 9002);
    setText(add, "Code", "D1");
    addDetail(add, "A", "1");
    addDetail(add, "B", "2");
    addDetail(add, "C", "");
    QVERIFY(add.SaveData(true));
    const int id = add.RecordID();
    QCOMPARE(count(db, QString("Select Count(*) From T_DocD Where PID=%1").arg(id)), 3);
    // An empty number cell stores null.
    QCOMPARE(count(db, QString("Select Count(*) From T_DocD Where PID=%1 And Amount Is Null").arg(id)), 1);
    const int idB = one(db, "Select ID From T_DocD Where CLCode='B'").toInt();
    const int idA = one(db, "Select ID From T_DocD Where CLCode='A'").toInt();

    // Editing: B changes in place, A is deleted in the grid, D is new.
    Host h2;
    InputExController edit(allowAll());
    edit.Init(3, 9001, 0, nullptr, db.OpenRecordset(QString("Select * From T_Doc Where ID=%1 Order By ID").arg(id)));
    QVERIFY(edit.Load(&h2.w, &h2.w, h2.remarks));
    QCOMPARE(detailRows(edit), (QStringList{"A:1", "B:2", "C:"}));
    FlexGrid &g = edit.grdPage();
    g.SetRow(1);
    edit.DelProp();
    QCOMPARE(detailRows(edit), (QStringList{"B:2", "C:"}));
    // Deleting in the grid writes nothing until OK.
    QCOMPARE(count(db, QString("Select Count(*) From T_DocD Where ID=%1").arg(idA)), 1);
    // A quantity cell takes a number only; the refusal names the column and the row.
    QVERIFY(!edit.DetailCellAccepts(1, g.ColIndex("Amount"), "5件"));
    QVERIFY2(msgs.LastText().contains(QStringLiteral("第1行")) && msgs.LastText().contains(QStringLiteral("“5件”")),
             qPrintable(msgs.LastText()));
    QVERIFY(edit.DetailCellAccepts(1, g.ColIndex("Amount"), QStringLiteral("５")));
    edit.DetailCellEdited(1, g.ColIndex("Amount"), QStringLiteral("５"));
    addDetail(edit, "D", "4");
    QVERIFY(edit.SaveData(true));
    QCOMPARE(one(db, QString("Select Amount From T_DocD Where ID=%1").arg(idB)).toDouble(), 5.0);
    QCOMPARE(count(db, QString("Select Count(*) From T_DocD Where ID=%1").arg(idA)), 0);
    QCOMPARE(count(db, QString("Select Count(*) From T_DocD Where PID=%1").arg(id)), 3);
    QCOMPARE(one(db, QString("Select PID From T_DocD Where CLCode='D'")).toInt(), id);

    // Cancel after deleting a row in the grid: the row stays stored.
    Host h3;
    InputExController cancel(allowAll());
    cancel.Init(3, 9001, 0, nullptr, db.OpenRecordset(QString("Select * From T_Doc Where ID=%1 Order By ID").arg(id)));
    QVERIFY(cancel.Load(&h3.w, &h3.w, h3.remarks));
    cancel.grdPage().SetRow(1);
    cancel.DelProp();
    cancel.ProcCancel();
    QVERIFY(cancel.QueryClose());
    QCOMPARE(cancel.mRet, 2);
    QCOMPARE(count(db, QString("Select Count(*) From T_DocD Where PID=%1").arg(id)), 3);
}

void TestInputExDetails::detailFailureUndoesRecord()
{
    QFETCH(int, kind);
    TESTDB_OPEN(tdb, kind);
    DbAdo &db = *tdb.Db();
    QVERIFY(makeDetailDocument(db));
    QVERIFY2(RefuseWrites(db, "T_DocD", "INSERT", "NEW.CLCode = 'BAD'"), qPrintable(db.LastError()));
    RecordingMsgService msgs;
    Host h;
    InputExController c(allowAll());
    c.Init(2, 9001, 0);
    QVERIFY(c.Load(&h.w, &h.w, h.remarks));
    setText(c, "Code", "D9");
    addDetail(c, "OK", "1");
    addDetail(c, "BAD", "1");
    QVERIFY(!c.SaveData(true));
    QCOMPARE(c.mRet, 2);
    QVERIFY(msgs.LastText().contains("refused"));
    QCOMPARE(count(db, "Select Count(*) From T_Doc"), 0);
    QCOMPARE(count(db, "Select Count(*) From T_DocD"), 0);
    QCOMPARE(detailRows(c), (QStringList{"OK:1", "BAD:1"}));
    // Fixed, it saves the record with both rows.
    c.DetailCellEdited(2, c.grdPage().ColIndex("CLCode"), "GOOD");
    QVERIFY(c.SaveData(true));
    QCOMPARE(count(db, "Select Count(*) From T_Doc"), 1);
    QCOMPARE(count(db, "Select Count(*) From T_DocD"), 2);

    // Editing: a refused row undoes the changed header too, and the next save writes it.
    setText(c, "Name", "新名");
    addDetail(c, "BAD", "1");
    QVERIFY(!c.SaveData(true));
    QCOMPARE(one(db, "Select Name From T_Doc"), QStringLiteral(""));
    c.DetailCellEdited(3, c.grdPage().ColIndex("CLCode"), "FINE");
    QVERIFY(c.SaveData(true));
    QCOMPARE(one(db, "Select Name From T_Doc"), QStringLiteral("新名"));
    QCOMPARE(count(db, "Select Count(*) From T_DocD"), 3);

    // A quantity cell that holds no number (put there other than by typing) stops the save,
    // naming its row; nothing of the save stays.
    setText(c, "Name", "再改");
    addDetail(c, "X", "12abc");
    QVERIFY(!c.SaveData(true));
    QVERIFY2(msgs.LastText().contains(QStringLiteral("第4行")) && msgs.LastText().contains(QStringLiteral("“12abc”")),
             qPrintable(msgs.LastText()));
    QCOMPARE(one(db, "Select Name From T_Doc"), QStringLiteral("新名"));
    QCOMPARE(count(db, "Select Count(*) From T_DocD"), 3);
}

void TestInputExDetails::relatedRowsImport()
{
    TESTDB_OPEN(tdb, TestDb::Local);
    QVERIFY(makeDetailDocument(*tdb.Db()));
    RecordingMsgService msgs;
    Host h;
    InputExController c(allowAll());
    c.Init(2, 9001, 0);
    QVERIFY(c.Load(&h.w, &h.w, h.remarks));
    FlexGrid src;
    src.SetCols(3);
    src.SetRows(11);
    src.SetColKey(1, "ID");
    src.SetColKey(2, "CLCode");
    for (int r = 1; r < 11; ++r) {
        src.SetTextMatrix(r, 1, QString::number(100 + r));
        src.SetTextMatrix(r, 2, QStringLiteral("S%1").arg(r));
    }
    src.SetSelectionMode(2);
    src.SetIsSelected(9, true);
    src.SetIsSelected(5, true);
    src.SetIsSelected(7, true);
    QVERIFY(c.InsertRelOrderInfo(src));
    QCOMPARE(detailRows(c), (QStringList{"S5:", "S7:", "S9:"}));
    QCOMPARE(msgs.LastText(), QStringLiteral("成功导入3条记录!"));
    FlexGrid &g = c.grdPage();
    QCOMPARE(g.TextMatrix(1, g.ColIndex("ID")), QStringLiteral("0"));
    FlexGrid none;
    none.SetCols(2);
    none.SetRows(1);
    QVERIFY(!c.InsertRelOrderInfo(none));
}

void TestInputExDetails::goodsRowsAndBarCodes()
{
    TESTDB_OPEN(tdb, TestDb::Local);
    QVERIFY(makeDetailDocument(*tdb.Db()));
    QVERIFY(tdb.Db()->ExecuteSql("Insert Into T_Doc (ID, Code) Values (1, 'x')"));
    QVERIFY(gDbSys->ExecuteSql("Update DBTblList Set PropType='1' Where ID=9001"));
    FakeLines lines;
    Line cola;
    cola.code = "G1";
    cola.barCode = "690001";
    cola.name = "可乐";
    cola.cost = 2;
    lines.goods << cola;
    GridLines::Install(&lines);
    RecordingMsgService msgs;
    Host h;
    InputExController c(allowAll());
    c.Init(2, 9001, 0);
    QVERIFY(c.Load(&h.w, &h.w, h.remarks));
    QVERIFY(c.BarCodeVisible);
    QCOMPARE(c.BarCodeEnter(" 690001 "), QString());
    QCOMPARE(c.BarCodeEnter("690001"), QString());
    QCOMPARE(c.BarCodeEnter("G1"), QString());  // typed code instead of the bar code counts too
    QCOMPARE(detailRows(c), (QStringList{"G1:3"}));
    // The list price starts at the cost price.
    QCOMPARE(c.grdPage().TextMatrix(1, c.grdPage().ColIndex("Price")), QStringLiteral("2"));
    QCOMPARE(c.Items()->GetItem("TotalPrice")->Text(), QStringLiteral("6"));
    QCOMPARE(c.BarCodeEnter("   "), QString());
    QVERIFY(msgs.calls.isEmpty());
    QCOMPARE(c.BarCodeEnter("999"), QStringLiteral("999"));
    QCOMPARE(msgs.LastText(), QStringLiteral("条码[999]没有对应的商品！"));
    QCOMPARE(detailRows(c), (QStringList{"G1:3"}));
    // Handed in twice by a picker: one row; amount 0 becomes 1.
    auto picked = std::make_shared<Line>(cola);
    picked->code = "G2";
    c.InsertMtl(picked, true);
    c.InsertMtl(picked, true);
    QCOMPARE(detailRows(c), (QStringList{"G1:3", "G2:1"}));
    QCOMPARE(picked->amount, 0.0);  // the caller's line is not changed
    GridLines::Install(nullptr);
}

void TestInputExDetails::goodsPickerForDetailRows()
{
    TESTDB_OPEN(tdb, TestDb::Local);
    QVERIFY(makeDetailDocument(*tdb.Db()));
    // The repair record picks its goods rows in the goods window (the shipped form stands
    // aside for the test's own).
    QVERIFY(gDbSys->ExecuteSql("Delete From DBTblField Where ObjID=6003"));
    QVERIFY(gDbSys->ExecuteSql("Delete From DBTblList Where ID=6003"));
    QVERIFY(gDbSys->ExecuteSql("Update DBTblList Set ID=6003, GridType=6003 Where ID=9001"));
    QVERIFY(gDbSys->ExecuteSql("Update DBTblField Set ObjID=6003 Where ObjID=9001"));
    FakeLines lines;
    GridLines::Install(&lines);
    RecordingMsgService msgs;
    Host h;
    InputExController c(allowAll());
    c.Init(2, 6003, 0);
    QVERIFY(c.Load(&h.w, &h.w, h.remarks));
    QCOMPARE(c.mlngGridTypeC, 9002);
    // Without a picker the command says it has nothing to open.
    QVERIFY(!c.PropToolbar(QStringLiteral("Sel")));

    QList<FlexRowObjectPtr> positionedOn;
    QWidget *pickerHost = nullptr;
    Line goods;
    goods.code = "G7";
    goods.amount = 2.5;
    gFormServices().PickGoodsLines = [&](QWidget *host, const FlexRowObjectPtr &line) {
        pickerHost = host;
        positionedOn << line;
        // Chosen twice in the picker: one row.
        c.InsertMtl(std::make_shared<Line>(goods), false);
        c.InsertMtl(std::make_shared<Line>(goods), false);
    };
    QVERIFY(c.PropToolbar(QStringLiteral("Sel")));
    QCOMPARE(pickerHost, &h.w);
    QCOMPARE(positionedOn.size(), 1);
    QVERIFY(!positionedOn.first());  // no current detail row yet
    QCOMPARE(detailRows(c), (QStringList{"G7:2.5"}));
    // With a current row the picker starts on that row's goods.
    c.grdPage().SetRow(c.grdPage().FixedRows());
    goods.code = "G8";
    goods.amount = 0;
    QVERIFY(c.PropToolbar(QStringLiteral("Sel")));
    QCOMPARE(positionedOn.size(), 2);
    QVERIFY(positionedOn.last());
    QCOMPARE(positionedOn.last(), c.grdPage().RowObjectBase(c.grdPage().Rows() - 1));
    QCOMPARE(detailRows(c).size(), 2);
    QVERIFY(detailRows(c).contains("G8:1"));
    QVERIFY(c.Changed());
    GridLines::Install(nullptr);
}

// The shipped stock-take (document type 5036): 自动盘点资产 lists the department's equipment
// that is not scrapped, a count typed against it and saved stays with the stock-take.
void TestInputExDetails::equipmentStockTake()
{
    QFETCH(int, kind);
    TESTDB_OPEN(tdb, kind);
    DbAdo &db = *tdb.Db();
    InitGridDispFromDB();
    gSysVer = 1;  // a configuration that has the detail tables of document types
    QVERIFY(db.ExecuteSql("Insert Into EquipMent (ID, Code, BarCode, Name, UseDepartment, Amount, DelFlag) Values "
                          "(1, 'E1', 'B1', '蒸汽机', '洗浴部', 2, 0), (2, 'E2', 'B2', '按摩椅', '洗浴部', 1, 0), "
                          "(3, 'E3', 'B3', '旧锅炉', '洗浴部', 1, 1), (4, 'E4', 'B4', '冰柜', '餐饮部', 1, 0)"));
    RecordingMsgService msgs;
    Host h;
    InputExController c(allowAll());
    c.Init(2, 5036, 0);
    QVERIFY(c.Load(&h.w, &h.w, h.remarks));
    QCOMPARE(c.mlngGridTypeC, 6028);
    setText(c, "Code", "PD1");
    setText(c, "DepartMent", QStringLiteral("洗浴部"));
    c.AutoEquipPD();
    FlexGrid &g = c.grdPage();
    QStringList listed;
    for (int r = g.FixedRows(); r < g.Rows(); ++r)
        listed << g.TextMatrix(r, g.ColIndex("Code"));
    QCOMPARE(listed, (QStringList{"E1", "E2"}));
    g.SetTextMatrix(g.FixedRows(), g.ColIndex("AmountEx"), "1");
    QVERIFY2(c.SaveData(true), qPrintable(msgs.LastText()));
    const int id = c.RecordID();
    QCOMPARE(one(db, QString("Select Code From Equip_PDM Where ID=%1").arg(id)), QStringLiteral("PD1"));
    QCOMPARE(count(db, QString("Select Count(*) From Equip_PDD Where PID=%1").arg(id)), 2);
    QCOMPARE(one(db, QString("Select AmountEx From Equip_PDD Where PID=%1 And ObjID=1").arg(id)).toDouble(), 1.0);
}

void TestInputExDetails::equipmentBarCodes()
{
    TESTDB_OPEN(tdb, TestDb::Local);
    DbAdo &db = *tdb.Db();
    QVERIFY(makeDetailDocument(db));
    QVERIFY(db.ExecuteSql("Insert Into EquipMent (ID, Code, BarCode, Name) Values (3, 'E3', 'B3', '蒸汽机')"));
    QVERIFY(gDbSys->ExecuteSql("Update DBTblList Set PropType='6' Where ID=9001"));
    QVERIFY(gDbSys->ExecuteSql("Update GridDisp Set Key='AmountEx' Where GridType=9002 And Key='Price'"));
    QVERIFY(gDbSys->ExecuteSql("Update GridDisp Set Key='AmountDiff' Where GridType=9002 And Key='SumP'"));
    gGridDispCol.Clear();
    InitGridDispFromDB();
    RecordingMsgService msgs;
    Host h;
    InputExController c(allowAll());
    c.Init(2, 9001, 0);
    QVERIFY(c.Load(&h.w, &h.w, h.remarks));
    FlexGrid &g = c.grdPage();
    QCOMPARE(c.BarCodeEnter("B3,3\r\nNOPE"), QString());
    QCOMPARE(msgs.LastText(), QStringLiteral("条码[NOPE]没有对应的设备！"));
    QCOMPARE(g.Rows(), 2);
    QCOMPARE(g.TextMatrix(1, g.ColIndex("AmountEx")), QStringLiteral("3"));
    g.SetTextMatrix(1, g.ColIndex("Amount"), "5");
    // A second count replaces the first; the difference is to the book amount.
    QCOMPARE(c.BarCodeEnter(" B3 ,4"), QString());
    QCOMPARE(g.Rows(), 2);
    QCOMPARE(g.TextMatrix(1, g.ColIndex("AmountEx")), QStringLiteral("4"));
    QCOMPARE(g.TextMatrix(1, g.ColIndex("AmountDiff")), QStringLiteral("-1"));
    QCOMPARE(c.BarCodeEnter("B3,x"), QStringLiteral("B3,x"));
    QCOMPARE(g.TextMatrix(1, g.ColIndex("AmountEx")), QStringLiteral("4"));
}

// A form given a connection of its own saves the record and its detail rows on it, in one
// transaction, and loads them back from it: a saved document keeps its rows, a refused row
// leaves none behind.
void TestInputExDetails::ownConnectionForTheWholeSave()
{
    QFETCH(int, kind);
    TESTDB_OPEN(tdb, kind);
    DbAdo &db = *tdb.Db();
    QVERIFY(makeDetailDocument(db));
    QVERIFY2(RefuseWrites(db, "T_DocD", "INSERT", "NEW.CLCode = 'BAD'"), qPrintable(db.LastError()));
    DbAdoPtr own = tdb.Connect();
    QVERIFY(own && own->IsOpen());
    RecordingMsgService msgs;

    // A new document with two detail rows, saved on the form's own connection.
    const auto save = [&own](const QString &code, const QString &second, int *id) {
        Host h;
        InputExController c(allowAll());
        c.SetDbAdo(own.get());
        c.Init(2, 9001, 0);
        if (!c.Load(&h.w, &h.w, h.remarks))
            return false;
        setText(c, "Code", code);
        addDetail(c, "OK", "1");
        addDetail(c, second, "2");
        const bool saved = c.SaveData(true);
        *id = c.RecordID();
        return saved;
    };
    int id = 0;
    QVERIFY(!save("D8", "BAD", &id));
    QCOMPARE(count(db, "Select Count(*) From T_Doc Where Code='D8'"), 0);
    QCOMPARE(count(db, "Select Count(*) From T_DocD"), 0);
    QVERIFY2(save("D9", "B", &id), qPrintable(msgs.LastText()));
    QCOMPARE(count(db, QString("Select Count(*) From T_DocD Where PID=%1").arg(id)), 2);
}

SPADESK_TEST_MAIN(TestInputExDetails)
} // namespace tst_inputex_details
#include "tst_inputex_details.moc"
