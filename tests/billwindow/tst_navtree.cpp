// Line entry of the bill window without a display, on both engines. The navigation tree of a
// front-desk bill: goods groups open once with their goods before their sub-groups, a goods
// item becomes a line, a service or room item goes to the front desk's picker first; place
// groups show the places the command may take, a place is taken once. The move buttons, the
// edits of place rows, the cell buttons (goods pop-up, price dialog, voucher pickers), the
// dictionary entry of a cell and the in-grid date picker.

#include "Clock.h"
#include "FlexGrid.h"
#include "LineGridFixture.h"
#include "MsgService.h"
#include "OrderBatch.h"
#include "OrderGridEvents.h"
#include "OrderHotelMode.h"
#include "OrderLineEdit.h"
#include "OrderLines.h"
#include "OrderNavTree.h"
#include "OrderPlaceRows.h"
#include "RunState.h"
#include "RunValues.h"
#include "SqlName.h"
#include "TestDb.h"
#include "TestMain.h"
#include "TreeCtl.h"
#include "VbRuntime.h"
#include "mdlGrid.h"
#include "mdlParmSet.h"

#include <QtTest>

namespace tst_navtree
{
// The front desk as the window sees it: a command, a kind of lines, the place's fields; the
// pickers remember what they were asked and answer when the test says so.
struct FakeDesk : OrderHotelMode
{
    int cmd = 1164, kind = 1;
    QVariantMap place;
    DbAdo *db = nullptr;
    bool offer = true;
    QStringList asked;
    clsMtlPtr pending;
    std::function<void(const clsMtlPtr &)> answer;

    int Command() const override { return cmd; }
    int LineKind() const override { return kind; }
    QVariant PlaceValue(const QString &field) const override { return place.value(field); }
    void SetPlaceValue(const QString &field, const QVariant &value) override { place[field] = value; }
    void Load(dlgOrder &) override {}
    bool Ok(dlgOrder &) override { return true; }
    bool Save(dlgOrder &) override { return true; }
    bool PickLine(QWidget *, const clsMtlPtr &line, const QString &k,
                  const std::function<void(const clsMtlPtr &)> &addLine) override
    {
        asked << k;
        pending = line;
        answer = addLine;
        return offer;
    }
    OrderPlaceRowPtr PlaceRow(const QString &code, const QString &table) override
    {
        const std::optional<SqlName> t = SqlName::Make(table);
        RecordsetPtr rs = t ? db->OpenRecordsetParams(QStringLiteral("Select * From ") + t->text()
                                                          + QStringLiteral(" Where Code = ?"),
                                                      {code})
                            : RecordsetPtr();
        if (!rs || rs->Eof())
            return {};
        auto p = std::make_shared<OrderPlaceRow>();
        p->Code = code;
        p->OriginPrice = rs->Value(QStringLiteral("OriginPrice")).toDouble();
        p->Agio = rs->Value(QStringLiteral("Agio")).toDouble();
        p->UpdatePrice();
        return p;
    }
};

// A bill window over a line grid with the fake front desk.
struct Desk
{
    explicit Desk(DbAdo *db, int type = 0)
        : ctl(OrderWindowServices{db, [](int, int) { return false; }, [](int, int) { return false; }, {}, {}, {}})
    {
        if (db && type) {
            ok = ctl.Init(nullptr, type);
            ctl.SetMsgID(type);
            ctl.InitOrderData();
            InitGridByType(grid, ctl.mlGridType, true, type);
        } else {
            keyedGrid(grid, {"Code", "Name", "Agio", "OriginPrice", "Price", "HourJF", "RateType", "Remark"});
            ok = true;
        }
        grid.SetEditable(FlexGrid::edKbdMouse);
        desk = std::make_shared<FakeDesk>();
        desk->db = db;
        ctl.HotelMode = desk;
        OrderLineServices s;
        s.db = db;
        s.permDenied = [](int) { return false; };
        lines = std::make_unique<OrderLines>(ctl, grid, s);
        lines->SumGrid = &sum;
        nav = std::make_unique<OrderNavTree>(*lines, tree);
        QObject::connect(&grid, &FlexGrid::BeforeEdit, [this](int r, int c, bool &cancel) { LineBeforeEdit(*lines, r, c, cancel); });
        QObject::connect(&grid, &FlexGrid::ValidateEdit,
                         [this](int r, int c, bool &cancel) { LineValidateEdit(*lines, r, c, cancel); });
    }
    void choose(const QString &key)
    {
        tree.SetSelectedItem(tree.Nodes().Find(key));
        nav->DblClick();
    }
    QStringList children(const QString &key) const
    {
        QStringList out;
        const TreeNodePtr n = tree.Nodes().Find(key);
        for (TreeNodePtr c = n ? n->Child() : TreeNodePtr(); c; c = c->Next())
            out << c->Key() + QLatin1Char('=') + c->Text();
        return out;
    }
    bool type(int row, const QString &key, const QString &text)
    {
        if (!grid.BeginEdit(row, grid.ColIndex(key)))
            return false;
        grid.SetEditText(text);
        return grid.CommitEdit();
    }
    QString cell(int row, const QString &key) const { return grid.TextMatrix(row, grid.ColIndex(key)); }

    OrderWindow ctl;
    FlexGrid grid, sum;
    TreeCtl tree;
    std::shared_ptr<FakeDesk> desk;
    std::unique_ptr<OrderLines> lines;
    std::unique_ptr<OrderNavTree> nav;
    bool ok = false;
};

void login()
{
    Clock::SetFixed(QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)));
    gRun().OperatorName = QStringLiteral("张三");
    gParmSet().MoneyLen = 2;
    InitGridDispFromDB();
}

class TestLe22Lines : public QObject
{
    Q_OBJECT
private slots:
    void init() { ResetRunState(); }

    // Goods groups: the first top group opens at load; a group lists its goods (sale price in
    // brackets) before its sub-groups and is read once. A goods item makes a line of 1 with
    // the totals; a service waits for its technician, a room for its room; a picker the
    // front desk does not offer is reported.
    void goodsTree_data() { TestDb::AddKinds(); }
    void goodsTree()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        login();
        QVERIFY(db.ExecuteSql("Insert Into Pub_CJGroup (ID, ParentID, OrderNo, Code, Name) Values (7, 0, 1, '01', '饮料')"));
        QVERIFY(db.ExecuteSql("Insert Into Pub_CJGroup (ID, ParentID, OrderNo, Code, Name) Values (8, 7, 1, '0101', '啤酒')"));
        QVERIFY(db.ExecuteSql("Insert Into Pub_CJGroup (ID, ParentID, OrderNo, Code, Name) Values (9, 0, 2, '02', '服务')"));
        QVERIFY(db.ExecuteSql("Insert Into Pub_CJB (ID, Code, Name, Unit, SalePrice, GroupID, MtlType, AgioFlag) "
                              "Values (1, 'G1', '毛巾', '条', 10, 7, 0, 1)"));
        QVERIFY(db.ExecuteSql("Insert Into Pub_CJB (ID, Code, Name, Unit, SalePrice, GroupID, MtlType, AgioFlag) "
                              "Values (2, 'B1', '青岛', '瓶', 12.5, 8, 0, 1)"));
        QVERIFY(db.ExecuteSql("Insert Into Pub_CJB (ID, Code, Name, Unit, SalePrice, GroupID, MtlType, AgioFlag) "
                              "Values (3, 'S1', '足疗', '钟', 88, 9, 1, 1)"));
        QVERIFY(db.ExecuteSql("Insert Into Pub_CJB (ID, Code, Name, Unit, SalePrice, GroupID, MtlType, AgioFlag) "
                              "Values (4, 'R1', '包间', '间', 100, 9, 2, 1)"));
        Desk d(&db, 41);
        QVERIFY(d.ok);
        d.nav->TableGroup = QStringLiteral("Pub_CJGroup");
        d.nav->TableGroupEx = QStringLiteral("Pub_CJB");
        QVERIFY(d.nav->Shown());
        // The account set's own top group "所有" comes first and is opened.
        d.nav->Load();
        QVERIFY(d.tree.Nodes().Find(QStringLiteral("1K"))->Expanded());
        QCOMPARE(d.tree.Nodes().Find(QStringLiteral("9K"))->Text(), QStringLiteral("02服务"));
        d.nav->Expand(d.tree.Nodes().Find(QStringLiteral("7K")));
        QCOMPARE(d.children(QStringLiteral("7K")), (QStringList{"1C=毛巾[10]", "8K=啤酒"}));
        d.nav->Expand(d.tree.Nodes().Find(QStringLiteral("7K")));
        QCOMPARE(d.children(QStringLiteral("7K")).size(), 2);
        d.nav->Expand(d.tree.Nodes().Find(QStringLiteral("8K")));
        QCOMPARE(d.children(QStringLiteral("8K")), QStringList{"2C=青岛[12.5]"});

        // Groups and no choice add nothing.
        d.nav->DblClick();
        d.choose(QStringLiteral("7K"));
        QCOMPARE(d.lines->GridLines().size(), 0);
        d.choose(QStringLiteral("1C"));
        d.choose(QStringLiteral("2C"));
        d.nav->Select(0);  // ">>" takes the chosen item again
        QCOMPARE(d.lines->GridLines().size(), 3);
        QCOMPARE(d.lines->GridLines().at(0)->Amount(), 1.0);
        QCOMPARE(d.ctl.Order().TotalPrice, 35.0);

        // A service: the technician list first, the line when it answers.
        d.nav->Expand(d.tree.Nodes().Find(QStringLiteral("9K")));
        d.choose(QStringLiteral("3C"));
        QCOMPARE(d.desk->asked, QStringList{"js"});
        QCOMPARE(d.ctl.mstrCurField, QStringLiteral("js"));
        QCOMPARE(d.lines->mcMtl->Code, QStringLiteral("S1"));
        QCOMPARE(d.lines->GridLines().size(), 3);
        clsMtlPtr service = d.desk->pending->Clone();
        service->CodeEx = QStringLiteral("07");
        service->SetAmount(1);
        d.desk->answer(service);
        QCOMPARE(d.lines->GridLines().size(), 4);
        QCOMPARE(d.ctl.Order().TotalPrice, 123.0);

        // A room whose picker the front desk does not offer: said so, nothing added.
        d.desk->offer = false;
        env.msg.Clear();
        d.choose(QStringLiteral("4C"));
        QCOMPARE(d.desk->asked.last(), QStringLiteral("fj"));
        QCOMPARE(env.msg.calls.size(), 1);
        QCOMPARE(d.lines->GridLines().size(), 4);

        // Codes shown: the code before the bar names the goods.
        d.nav->ShowCode = true;
        d.nav->Load();
        d.nav->Expand(d.tree.Nodes().Find(QStringLiteral("7K")));
        QCOMPARE(d.children(QStringLiteral("7K")).first(), QStringLiteral("1C=G1|毛巾[10]"));
        d.choose(QStringLiteral("1C"));
        QCOMPARE(d.lines->GridLines().size(), 5);

        // Other commands: no tree, and the move buttons do nothing.
        d.desk->cmd = 1166;
        d.nav->Load();
        QCOMPARE(d.tree.Nodes().Count(), 0);
        d.nav->Select(0);
        d.nav->Select(1);
        QCOMPARE(d.lines->GridLines().size(), 5);
    }

    // Place groups: opening shows the free and reserved places, reserving all of them; a place
    // becomes a row once, a second time it is refused with the place word.
    void placeTree_data() { TestDb::AddKinds(); }
    void placeTree()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        login();
        QVERIFY(db.ExecuteSql("Insert Into Hotel_Group (ID, ParentID, OrderNo, Code, Name) Values (91, 0, 9, 'A', 'A区')"));
        QVERIFY2(db.ExecuteSql("Insert Into Hotel (ID, ObjID, OrderNo, Code, Name, State, OriginPrice, Agio) "
                              "Values (911, 91, 1, 'A101', 'A101房', 0, 200, 0.9)"), qPrintable(db.LastError()));
        QVERIFY(db.ExecuteSql("Insert Into Hotel (ID, ObjID, OrderNo, Code, Name, State, OriginPrice, Agio) "
                              "Values (912, 91, 2, 'A102', 'A102房', 1, 200, 1)"));
        QVERIFY(db.ExecuteSql("Insert Into Hotel (ID, ObjID, OrderNo, Code, Name, State, OriginPrice, Agio) "
                              "Values (913, 91, 3, 'A103', 'A103房', 2, 300, 1)"));
        Desk d(&db);
        d.ctl.mlngPropType = 3;
        d.desk->kind = 3;
        d.desk->cmd = 1163;
        d.desk->place[QStringLiteral("IsHotel")] = 1;
        d.nav->TableGroup = QStringLiteral("Hotel_Group");
        d.nav->TableGroupEx = QStringLiteral("Hotel");
        d.nav->Load();
        d.nav->Expand(d.tree.Nodes().Find(QStringLiteral("91K")));
        QCOMPARE(d.children(QStringLiteral("91K")), (QStringList{"911C=A101房", "912C=A102房", "913C=A103房"}));
        d.desk->cmd = 1162;
        d.nav->Load();
        d.nav->Expand(d.tree.Nodes().Find(QStringLiteral("91K")));
        QCOMPARE(d.children(QStringLiteral("91K")), (QStringList{"911C=A101房", "913C=A103房"}));

        d.choose(QStringLiteral("913C"));
        d.choose(QStringLiteral("911C"));
        QCOMPARE(d.grid.Rows(), 3);
        QCOMPARE(d.cell(2, "Code"), QStringLiteral("A101"));
        QCOMPARE(d.cell(2, "Price"), QStringLiteral("180"));
        d.choose(QStringLiteral("911C"));
        QCOMPARE(d.grid.Rows(), 3);
        QCOMPARE(env.msg.LastText(), QStringLiteral("该房间已经选择！"));
        d.desk->place[QStringLiteral("IsHotel")] = 0;
        d.nav->Select(0);
        QCOMPARE(env.msg.LastText(), QStringLiteral("该手牌已经选择！"));
        QCOMPARE(d.grid.Rows(), 3);
    }

    // Merging: ">>" copies the chosen guest bills into the bill and hides them in the list,
    // "<<" takes them back out of the bill.
    void moveButtons()
    {
        TestEnv env;
        Desk d(nullptr);
        d.desk->cmd = 1167;
        // Column 0 holds the row numbers, as in the window's grids.
        keyedGrid(d.grid, {"N", "Code", "Name"});
        FlexGrid left;
        keyedGrid(left, {"N", "Code", "Name"});
        left.SetRows(3);
        left.SetTextMatrix(1, 1, QStringLiteral("201"));
        left.SetTextMatrix(2, 1, QStringLiteral("202"));
        d.nav->LeftList = &left;
        left.SetIsSelected(2, true);
        d.nav->Select(0);
        QCOMPARE(d.grid.Rows(), 2);
        QCOMPARE(d.cell(1, "Code"), QStringLiteral("202"));
        QVERIFY(left.RowHidden(2));
        d.grid.SetIsSelected(1, true);
        d.nav->Select(1);
        QCOMPARE(d.grid.Rows(), 1);
        QVERIFY(!left.RowHidden(2));
    }

    // The header's discount reprices every place (price to 4 decimals, halves to even) and its
    // tax rate shows in every row; other keys and a grid without the column change nothing.
    void placeHeaderValues()
    {
        TestEnv env;
        Desk d(nullptr);
        d.ctl.mlngPropType = 3;
        keyedGrid(d.grid, {"N", "Code", "Agio", "Price", "Cess"});
        d.grid.SetRows(3);
        QList<OrderPlaceRowPtr> places;
        for (double origin : {200.0, 33.33}) {
            auto p = std::make_shared<OrderPlaceRow>();
            p->OriginPrice = origin;
            p->UpdatePrice();
            d.grid.SetRowObject(int(places.size()) + 1, p);
            places << p;
        }
        UpdateLinesByHeader(*d.lines, QStringLiteral("Agio"), 0.85);
        QCOMPARE(places[0]->Price, 170.0);
        QCOMPARE(d.cell(1, "Agio"), QStringLiteral("0.85"));
        QCOMPARE(d.cell(1, "Price"), QStringLiteral("170"));
        QCOMPARE(d.cell(2, "Price"), QStringLiteral("28.3305"));
        UpdateLinesByHeader(*d.lines, QStringLiteral("Cess"), 0.06);
        QCOMPARE(places[1]->Cess, 0.06);
        QCOMPARE(d.cell(2, "Cess"), QStringLiteral("0.06"));
        UpdateLinesByHeader(*d.lines, QStringLiteral("Amount"), 2);
        QCOMPARE(places[0]->Price, 170.0);
    }

    // Edits of a place row: discount, list price and price follow one another, the charging
    // flag takes 1 or 0, and every accepted edit rewrites the row and marks the bill changed.
    void placeEdits_data()
    {
        QTest::addColumn<double>("agio");
        QTest::addColumn<double>("origin");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("agioAfter");
        QTest::addColumn<double>("priceAfter");
        QTest::addColumn<int>("hourJF");
        QTest::newRow("list price with no discount") << 0.0 << 0.0 << "OriginPrice" << "200" << 1.0 << 200.0 << 0;
        QTest::newRow("price sets the discount") << 1.0 << 200.0 << "Price" << "160" << 0.8 << 160.0 << 0;
        QTest::newRow("price without list price") << 0.9 << 0.0 << "Price" << "50" << 0.9 << 50.0 << 0;
        QTest::newRow("discount, any case") << 1.0 << 200.0 << "AGIO" << "0.5" << 0.5 << 100.0 << 0;
        QTest::newRow("by the hour") << 1.0 << 200.0 << "HourJF" << "1" << 1.0 << 200.0 << 1;
        QTest::newRow("two is not by the hour") << 1.0 << 200.0 << "HourJF" << "2" << 1.0 << 200.0 << 0;
        QTest::newRow("not a number keeps the place") << 1.0 << 200.0 << "HourJF" << "x" << 1.0 << 0.0 << 0;
    }
    void placeEdits()
    {
        QFETCH(double, agio);
        QFETCH(double, origin);
        QFETCH(QString, key);
        QFETCH(QString, typed);
        QFETCH(double, agioAfter);
        QFETCH(double, priceAfter);
        QFETCH(int, hourJF);
        TestEnv env;
        Desk d(nullptr);
        d.ctl.mlngPropType = 3;
        d.grid.SetColKey(d.grid.ColIndex(QStringLiteral("Agio")), key.compare(QLatin1String("agio"), Qt::CaseInsensitive) == 0
                                                                      ? key
                                                                      : QStringLiteral("Agio"));
        auto p = std::make_shared<OrderPlaceRow>();
        p->Code = QStringLiteral("101");
        p->Agio = agio;
        p->OriginPrice = origin;
        d.grid.SetRows(2);
        d.grid.SetRowObject(1, p);
        p->SerialGridRow(d.grid, 1);
        QVERIFY(d.type(1, key, typed));
        QCOMPARE(p->Agio, agioAfter);
        QCOMPARE(p->Price, priceAfter);
        QCOMPARE(p->HourJF, hourJF);
        QVERIFY(d.ctl.mbChanged);
        QCOMPARE(d.cell(1, "Price"), Vb::NumToText(priceAfter));

        // Only the five price columns open; the same text again still marks the bill changed.
        bool cancel = false;
        LineBeforeEdit(*d.lines, 1, d.grid.ColIndex(QStringLiteral("Remark")), cancel);
        QVERIFY(cancel);
        d.ctl.mbChanged = false;
        QVERIFY(d.type(1, key, d.cell(1, key)));
        QVERIFY(d.ctl.mbChanged);
    }

    // The goods-code button: only a left press on the button zone of a line not stored opens
    // the pop-up; a code makes a line of 1 at the bill's discount, the empty choice clears the
    // row, "Find" opens the goods window. The price button edits a copy: a cancel changes no
    // line, OK replaces it; the totals follow either way.
    void cellButtons_data() { TestDb::AddKinds(); }
    void cellButtons()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        login();
        QVERIFY(db.ExecuteSql("Insert Into Pub_CJB (ID, Code, Name, Unit, SalePrice, AgioFlag) Values (1, 'G1', '毛巾', '条', 10, 1)"));
        Desk d(&db, 41);
        QVERIFY(d.ok);
        d.ctl.HotelMode.reset();
        d.ctl.Order().Agio = 0.9;
        const int r = d.grid.FixedRows();
        d.grid.SetRows(r + 1);
        const int code = d.grid.ColIndex(QStringLiteral("CLCode"));
        const int right = d.grid.ColPos(code) + d.grid.ColWidth(code);
        QStringList popups;
        QString answer = QStringLiteral("G1");
        bool found = false;
        int priced = 0;
        double newPrice = 0;
        CellButtonServices s;
        s.goodsPopup = [&](QString &result) {
            popups << answer;
            result = answer;
            return true;
        };
        s.findGoods = [&] { found = true; };
        s.priceDialog = [&](clsMtl &line) {
            ++priced;
            if (newPrice == 0)
                return false;
            line.SetCJPrice(newPrice);
            return true;
        };
        d.grid.SetMouseCell(r, code);
        QVERIFY(!LineGridMouseDown(*d.lines, 2, right - 50, s));
        QVERIFY(!LineGridMouseDown(*d.lines, 1, right - kCellButtonTwips - 100, s));
        QVERIFY(popups.isEmpty());
        QVERIFY(LineGridMouseDown(*d.lines, 1, right - 50, s));
        const clsMtlPtr line = d.lines->LineAt(r);
        QVERIFY(line);
        QCOMPARE(line->Code, QStringLiteral("G1"));
        QCOMPARE(line->Amount(), 1.0);
        QCOMPARE(line->Agio(), 0.9);
        QCOMPARE(d.ctl.Order().TotalPrice, 9.0);
        QVERIFY(d.grid.IsSelected(r));

        // The tip: the goods' stock beside its name, a remark in full, nothing at the front desk.
        const int name = d.grid.ColIndex(QStringLiteral("CLName")), remark = d.grid.ColIndex(QStringLiteral("Remark"));
        LineTip tip = LineTipFor(*d.lines, r, name);
        QCOMPARE(tip.kind, LineTip::Stock);
        QVERIFY(tip.text.contains(QLatin1String("G1")));
        QCOMPARE(LineTipFor(*d.lines, r, remark).kind, LineTip::Keep);
        d.grid.SetTextMatrix(r, remark, QStringLiteral("送货上门，下午三点前"));
        tip = LineTipFor(*d.lines, r, remark);
        QCOMPARE(tip.kind, LineTip::Remark);
        QCOMPARE(tip.text, QStringLiteral("送货上门，下午三点前"));
        QCOMPARE(LineTipFor(*d.lines, r, code).kind, LineTip::Hide);
        d.ctl.mbHotel = true;
        QCOMPARE(LineTipFor(*d.lines, r, name).kind, LineTip::Hide);
        d.ctl.mbHotel = false;

        // The price button.
        const int price = d.grid.ColIndex(QStringLiteral("CJPrice"));
        QVERIFY(price >= 0);
        d.grid.SetMouseCell(r, price);
        const double x = d.grid.ColPos(price) + d.grid.ColWidth(price) - 50;
        d.ctl.mbChanged = false;
        QVERIFY(LineGridMouseDown(*d.lines, 1, x, s));
        QCOMPARE(priced, 1);
        QCOMPARE(d.lines->LineAt(r), line);
        QVERIFY(!d.ctl.mbChanged);
        newPrice = 8;
        QVERIFY(LineGridMouseDown(*d.lines, 1, x, s));
        QVERIFY(d.lines->LineAt(r) != line);
        QCOMPARE(d.ctl.Order().TotalPrice, 8.0);
        QVERIFY(d.ctl.mbChanged);

        // "Find", then the empty choice.
        d.grid.SetMouseCell(r, code);
        answer = QStringLiteral("Find");
        QVERIFY(LineGridMouseDown(*d.lines, 1, right - 50, s));
        QVERIFY(found);
        answer.clear();
        QVERIFY(LineGridMouseDown(*d.lines, 1, right - 50, s));
        QVERIFY(d.lines->LineAt(r)->Code.isEmpty());
        QCOMPARE(d.ctl.Order().TotalPrice, 0.0);

        // A stored line opens nothing.
        d.lines->LineAt(r)->IsSaved = true;
        popups.clear();
        QVERIFY(!LineGridMouseDown(*d.lines, 1, right - 50, s));
        QVERIFY(popups.isEmpty());
    }

    // Voucher buttons: a subject fills code and name (a second bar stays in the name), a text
    // without a bar fills nothing, a summary fills its cell; without the dictionary window the
    // user is told. The dictionary entry of a goods cell takes the entry chosen there, a
    // cancel leaves the cell empty.
    void dictionaryPickers_data() { TestDb::AddKinds(); }
    void dictionaryPickers()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        login();
        Desk d(nullptr);
        keyedGrid(d.grid, {"SubCode", "SubName", "CertMemo", "DebitMoney"});
        d.grid.SetRows(2);
        d.ctl.mlngPropType = 4;
        d.ctl.mstrTable = QStringLiteral("CW_Cert");
        QList<DictionaryPick> asked;
        QString answer = QStringLiteral("1001|现金|备用");
        bool ok = true;
        SetDictionaryPicker([&](QWidget *, const DictionaryPick &pick, QString &text) {
            asked << pick;
            text = answer;
            return ok;
        });
        LineCellButtonClick(*d.lines, 1, 1, nullptr);
        QCOMPARE(asked.last().typeKey, QStringLiteral("161K"));
        QCOMPARE(asked.last().table, QStringLiteral("CW_SubjectNew"));
        QVERIFY(asked.last().asTree);
        QCOMPARE(d.cell(1, "SubCode"), QStringLiteral("1001"));
        QCOMPARE(d.cell(1, "SubName"), QStringLiteral("现金|备用"));
        answer = QStringLiteral("2002");
        LineCellButtonClick(*d.lines, 1, 0, nullptr);
        QCOMPARE(d.cell(1, "SubCode"), QStringLiteral("1001"));
        answer = QStringLiteral("收货款");
        LineCellButtonClick(*d.lines, 1, 2, nullptr);
        QCOMPARE(asked.last().typeKey, QStringLiteral("163K"));
        QCOMPARE(d.cell(1, "CertMemo"), QStringLiteral("收货款"));
        QVERIFY(!d.ctl.mbChanged);
        const int before = int(asked.size());
        LineCellButtonClick(*d.lines, 1, 3, nullptr);
        d.ctl.mstrTable.clear();
        LineCellButtonClick(*d.lines, 1, 2, nullptr);
        QCOMPARE(asked.size(), before);

        // The dictionary entry of a goods cell.
        QVERIFY(db.ExecuteSql("Insert Into Pub_CJB (ID, Code, Name, Unit, SalePrice, AgioFlag) Values (1, 'G1', '毛巾', '条', 10, 1)"));
        Desk g(&db, 41);
        g.ctl.HotelMode.reset();
        clsMtlPtr m = clsMtl::New();
        m->Code = QStringLiteral("G1");
        m->SetAmount(1);
        g.lines->InsertMtl(m, true);
        const int r = g.grid.Rows() - 1;
        answer = QStringLiteral("加急");
        const int before2 = int(asked.size());
        QVERIFY(g.type(r, QStringLiteral("Remark"), QStringLiteral("      编辑...")));
        QCOMPARE(asked.size(), before2 + 1);
        QCOMPARE(asked.last().table, QStringLiteral("Pub_TypeDetail"));
        QVERIFY(asked.last().typeKey.endsWith(QLatin1Char('K')));
        QCOMPARE(g.cell(r, "Remark"), QStringLiteral("加急"));
        QCOMPARE(g.lines->LineAt(r)->Remark, QStringLiteral("加急"));
        ok = false;
        QVERIFY(g.type(r, QStringLiteral("Remark"), QStringLiteral("编辑...")));
        QCOMPARE(g.cell(r, "Remark"), QString());

        // No dictionary window: said so, the cell keeps its text.
        SetDictionaryPicker({});
        env.msg.Clear();
        d.ctl.mstrTable = QStringLiteral("CW_Cert");
        LineCellButtonClick(*d.lines, 1, 2, nullptr);
        QCOMPARE(env.msg.calls.size(), 1);
        QCOMPARE(d.cell(1, "CertMemo"), QStringLiteral("收货款"));
    }

    // The date picker opens on a date cell only, on the cell's date or yesterday; its change
    // goes into the cell and the line, Esc brings the old text back to both.
    void datePicker()
    {
        TestEnv env;
        Clock::SetFixed(QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)));
        Desk d(nullptr);
        d.ctl.mlngPropType = 1;
        keyedGrid(d.grid, {"CLCode", "ValidDate"});
        d.grid.SetColDataType(1, FlexGrid::dtDate);
        d.grid.SetRows(2);
        d.grid.SetTextMatrix(1, 0, QStringLiteral("G1"));
        DatePickState state;
        QDate value;
        bool cancel = false;
        QVERIFY(!DatePickStart(*d.lines, 1, 0, cancel, state, value));
        QVERIFY(!cancel);
        QVERIFY(DatePickStart(*d.lines, 1, 1, cancel, state, value));
        QVERIFY(cancel);
        QCOMPARE(value, QDate(2024, 5, 5));
        DatePickChange(*d.lines, state, QDate(2024, 5, 1));
        QCOMPARE(d.cell(1, "ValidDate"), QStringLiteral("2024-05-01"));
        QVERIFY(d.lines->LineAt(1));
        QVERIFY(DatePickStart(*d.lines, 1, 1, cancel, state, value));
        QCOMPARE(value, QDate(2024, 5, 1));
        DatePickChange(*d.lines, state, QDate(2024, 6, 1));
        DatePickEscape(*d.lines, state);
        QCOMPARE(d.cell(1, "ValidDate"), QStringLiteral("2024-05-01"));
        QVERIFY(!state.shown);
    }
};

SPADESK_TEST_MAIN(TestLe22Lines)
} // namespace tst_navtree
#include "tst_navtree.moc"
