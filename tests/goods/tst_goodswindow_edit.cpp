// The goods window's maintenance on both engines: the delete and code-change guards, in-grid
// writes, rights of the maintenance commands and pages, new goods through the record form
// and their short codes, and edits of goods that bill lines already use.

#include "ControlItems.h"
#include "FlexGrid.h"
#include "GoodsTestUtil.h"
#include "GoodsWindow.h"
#include "GoodsWindowFixture.h"
#include "InputExController.h"
#include "RunState.h"
#include "TestDb.h"
#include "TestMain.h"
#include "dlgInputEx.h"
#include "frmGoods.h"
#include "mdlIndex.h"

#include <QtTest>

namespace tst_goodswindow_edit
{
using namespace GoodsTest;
using namespace GoodsWindowTest;

class TestGoodsWindowEdit : public QObject
{
    Q_OBJECT
private slots:
    void init() { ResetRunState(); }

    // A delete is refused as a whole for an unsaved row or goods with stock or bill lines;
    // otherwise the goods and their empty stock rows go together and then the grid rows.
    void deleteGuards_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("busy");  // what the second selected goods has
        QTest::addColumn<bool>("deleted");
        for (int kind : {0, 1}) {
            const QString k = kind ? QStringLiteral("postgres: ") : QStringLiteral("sqlite: ");
            QTest::newRow(qPrintable(k + "plain")) << kind << "" << true;
            QTest::newRow(qPrintable(k + "stock")) << kind << "stock" << false;
            QTest::newRow(qPrintable(k + "bill line")) << kind << "line" << false;
            QTest::newRow(qPrintable(k + "unsaved row")) << kind << "unsaved" << false;
        }
    }
    void deleteGuards()
    {
        QFETCH(int, kind);
        QFETCH(QString, busy);
        QFETCH(bool, deleted);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        seed(db);
        QVERIFY(db.ExecuteSql("Insert Into JXC_CKCJB (CKName, CLCode, Amount) Values ('总仓', 'A01', 0)"));
        if (busy == "stock")
            QVERIFY(db.ExecuteSql("Insert Into JXC_CKCJB (CKName, CLCode, Amount) Values ('总仓', 'B01', 3)"));
        if (busy == "line")
            QVERIFY(AddMovement(db, 1, "RK001", "总仓", "B01", 1, 1));
        GoodsWindow w;
        FakeUi ui;
        open(w, ui);
        if (busy == "unsaved")
            w.grdPage.RowObject<clsMtl>(3)->ID = 0;
        selectRows(w.grdPage, {"A01", "B01"});
        env.msg.Answer(MsgService::Yes);
        w.ProcDelMtlInfo();
        QCOMPARE(count(db, "Select ID From Pub_CJB Where Code In ('A01', 'B01')"), deleted ? 0 : 2);
        QCOMPARE(count(db, "Select ID From JXC_CKCJB Where CLCode='A01'"), deleted ? 0 : 1);
        QCOMPARE(codes(w.grdPage), deleted ? QStringList{"A02"} : (QStringList{"A01", "A02", "B01"}));
        if (!deleted)
            QVERIFY2(env.msg.LastText().contains("不能删除"), qPrintable(env.msg.LastText()));
    }

    // A code change carries the goods' price rows and bills of materials; it is refused
    // while stock rows or bill lines refer to the old code, and a code another goods has is
    // refused; a refused save changes nothing.
    void codeChange_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("newCode");
        QTest::addColumn<bool>("withLine");
        QTest::addColumn<QString>("refusal");
        for (int kind : {0, 1}) {
            const QString k = kind ? QStringLiteral("postgres: ") : QStringLiteral("sqlite: ");
            QTest::newRow(qPrintable(k + "carried")) << kind << "A01X" << false << "";
            QTest::newRow(qPrintable(k + "name only, with lines")) << kind << "A01" << true << "";
            QTest::newRow(qPrintable(k + "lines refuse")) << kind << "A01X" << true << "不能修改编码";
            QTest::newRow(qPrintable(k + "taken")) << kind << "b01" << false << "已经存在";
            QTest::newRow(qPrintable(k + "empty")) << kind << " " << false << "编码不能为空";
        }
    }
    void codeChange()
    {
        QFETCH(int, kind);
        QFETCH(QString, newCode);
        QFETCH(bool, withLine);
        QFETCH(QString, refusal);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        seed(db);
        QVERIFY(db.ExecuteSql("Insert Into Pub_CJPrice (ID, Code, SalePrice) Values (1, 'A01', 9)"));
        QVERIFY(db.ExecuteSql("Insert Into SC_BOM (ID, ParentCode, Code, Amount) Values (1, 'A01', 'B01', 1)"));
        QVERIFY(db.ExecuteSql("Insert Into SC_BOM (ID, ParentCode, Code, Amount) Values (2, 'A02', 'A01', 1)"));
        if (withLine)
            QVERIFY(AddMovement(db, 1, "RK001", "总仓", "A01", 1, 1));
        GoodsRecordRequest req;
        req.operation = 3;
        req.recordId = 10;
        req.db = &db;
        RecordsetPtr rs = OpenGoodsRecord(req);
        QString error;
        const int id = SaveGoodsRecord(req, *rs,
                                       [&](Recordset &r, QString *) {
                                           return r.SetValue("Code", newCode) && r.SetValue("Name", "百事可乐");
                                       },
                                       &error);
        const QString code = refusal.isEmpty() ? newCode : QStringLiteral("A01");
        QVERIFY2(error.contains(refusal), qPrintable(error));
        QCOMPARE(id, refusal.isEmpty() ? 10 : 0);
        QCOMPARE(count(db, "Select ID From Pub_CJB Where Code='" + code + "' And ID=10"), 1);
        QCOMPARE(count(db, "Select ID From Pub_CJPrice Where Code='" + code + "'"), 1);
        QCOMPARE(count(db, "Select ID From SC_BOM Where ParentCode='" + code + "'"), 1);
        QCOMPARE(count(db, "Select ID From SC_BOM Where Code='" + code + "'"), 1);
        if (withLine) {
            RecordsetPtr line = db.OpenRecordset("Select CLName From JXC_IOCKCJB Where ID=1");
            QCOMPARE(line->Value("CLName").toString(), refusal.isEmpty() ? QStringLiteral("百事可乐") : QString());
        }
    }

    // Cells of the list are written bound into the goods table's column of the grid's key; a
    // refused write keeps the old value and says why.
    void gridWrite_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");  // empty: refused
        QTest::addColumn<QString>("stored");
        for (int kind : {0, 1}) {
            const QString k = kind ? QStringLiteral("postgres: ") : QStringLiteral("sqlite: ");
            QTest::newRow(qPrintable(k + "text with a quote")) << kind << "Name" << "O'Neil" << "O'Neil" << "O'Neil";
            QTest::newRow(qPrintable(k + "number")) << kind << "SalePrice" << "12.5" << "12.5" << "12.5";
            QTest::newRow(qPrintable(k + "number with a unit")) << kind << "SalePrice" << QStringLiteral("12元") << "" << "8";
            QTest::newRow(qPrintable(k + "letters")) << kind << "SalePrice" << "abc" << "" << "8";
            QTest::newRow(qPrintable(k + "price emptied")) << kind << "SalePrice" << "" << "" << "8";
            QTest::newRow(qPrintable(k + "name emptied")) << kind << "Name" << " " << "" << QStringLiteral("可乐");
            QTest::newRow(qPrintable(k + "not a column")) << kind << "GroupCode" << "x" << "" << "";
            QTest::newRow(qPrintable(k + "code taken")) << kind << "Code" << "B01" << "" << "A01";
            QTest::newRow(qPrintable(k + "code free")) << kind << "Code" << "A01N" << "A01N" << "A01N";
        }
    }
    void gridWrite()
    {
        QFETCH(int, kind);
        QFETCH(QString, key);
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QFETCH(QString, stored);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        seed(db);
        GoodsWindow w;
        FakeUi ui;
        open(w, ui);
        FlexGrid &g = w.grdPage;
        if (g.ColIndex(key) < 0) {  // a column the layout lacks
            g.SetCols(g.Cols() + 1);
            g.SetColKey(g.Cols() - 1, key);
        }
        const int col = g.ColIndex(key);
        const int row = g.FindRow("A01", -1, g.ColIndex("Code"));
        const QString before = g.TextMatrix(row, col);
        QVERIFY(g.BeginEdit(row, col));
        g.SetEditText(text);
        g.CommitEdit();
        QCOMPARE(g.TextMatrix(row, col), shown.isEmpty() ? before : shown);
        if (shown.isEmpty()) {
            QVERIFY(env.msg.LastText().startsWith("修改没有保存"));
            // The cell is edited again with what was typed.
            QTRY_VERIFY(g.IsEditing());
            QCOMPARE(g.EditRow(), row);
            QCOMPARE(g.EditCol(), col);
            QCOMPARE(g.EditText(), text);
        }
        if (!stored.isEmpty()) {
            RecordsetPtr rs = db.OpenRecordset("Select * From Pub_CJB Where ID=10");
            QCOMPARE(rs->Value(key == "SalePrice" ? "SalePrice" : key).toString(), stored);
        }
    }

    // Adding, adding alike and deleting check right 1245 when the window has no command
    // id; pages follow the rights of the command id.
    void rights()
    {
        TESTDB_OPEN(env, 0);
        seed(*env.Db());
        setRight(1245, "AXXXAXXXXX");
        GoodsWindow w;
        FakeUi ui;
        open(w, ui, 0);
        w.TopToolbar("Add");
        w.ProcCommand(1060);
        w.grdPage.SetRow(1);
        w.TopToolbar("AddSame");
        QVERIFY(ui.requests.isEmpty());
        QCOMPARE(env.msg.calls.size(), 3);
        env.msg.Clear();
        w.ProcDelMtlInfo();
        QCOMPARE(env.msg.calls.size(), 1);  // the refusal, no question
        QCOMPARE(count(*env.Db(), "Select ID From Pub_CJB"), 3);
        QVERIFY(!w.PageVisible(GoodsWindow::PageBom));  // no command id: no bill of materials

        GoodsWindow w2;
        open(w2, ui, 1245);
        QVERIFY(!w2.PageVisible(GoodsWindow::PageBom));  // operation 6 refused
        QVERIFY(!w2.PagesEditable());                     // operation 3 refused
        setRight(1245, "AAAAAAAAAA");
        GoodsWindow w3;
        open(w3, ui, 1245);
        QVERIFY(w3.PageVisible(GoodsWindow::PageBom));
        ui.values = {{"Code", "C01"}, {"Name", "花生"}, {"Unit", "袋"}};
        w3.NodeClick(w3.treeGroup.Nodes().Find("4K"));
        w3.TopToolbar("Add");
        QCOMPARE(ui.requests.size(), 1);
        QVERIFY2(ui.error.isEmpty(), qPrintable(ui.error));
        RecordsetPtr rs = env.Db()->OpenRecordset("Select GroupID From Pub_CJB Where Code='C01'");
        QCOMPARE(rs->Value(0).toInt(), 4);
        QVERIFY(codes(w3.grdPage).contains("C01"));
    }

    // New goods are made in the record form the goods window opens: code, name, unit and
    // sale price are required, a price must be a number (named in the message), and goods
    // belong to a group, which can be made at the top level; nothing is saved until all of it
    // is there.
    void newGoodsNeedUnitPriceAndGroup_data() { TestDb::AddKinds(); }
    void newGoodsNeedUnitPriceAndGroup()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        seed(db);
        setRight(1245, "AAAAAAAAAA");
        GoodsWindow w;
        FakeUi ui;
        open(w, ui);
        // No group chosen: refused before the form opens.
        w.TopToolbar("Add");
        QCOMPARE(env.msg.LastText(), QStringLiteral("请选定分组！"));
        QVERIFY(ui.requests.isEmpty());
        GoodsRecordRequest bare;
        bare.db = &db;
        RecordsetPtr rs = OpenGoodsRecord(bare);
        QString error;
        QCOMPARE(SaveGoodsRecord(bare, *rs, [](Recordset &r, QString *) { return r.SetValue("Code", "C08") && r.SetValue("Unit", "瓶"); },
                                 &error),
                 0);
        QCOMPARE(error, QStringLiteral("请选定分组！"));

        // 同级 with no group chosen makes a top-level goods group under the top node; it is
        // selected at once and shows again when the window is opened anew.
        QVERIFY(!w.treeGroup.SelectedItem());
        const qsizetype said = env.msg.calls.size();
        SetGroupInputDialog([](const QString &, const QString &, const QString &, QString &code, QString &name) {
            code = "09";
            name = QStringLiteral("水果");
            return true;
        });
        w.GroupToolbar("GroupAdd");
        QCOMPARE(env.msg.calls.size(), said);
        RecordsetPtr group = db.OpenRecordset("Select ID, ParentID From Pub_CJGroup Where Name='水果'");
        QVERIFY(group && !group->Eof());
        const QString key = QString::number(group->Value("ID").toInt()) + QLatin1Char('K');
        QCOMPARE(group->Value("ParentID").toInt(), 1);  // under the top node "所有"
        QVERIFY(w.treeGroup.SelectedItem());
        QCOMPARE(w.treeGroup.SelectedItem()->Key(), key);
        GoodsWindow again;
        open(again, ui);
        QVERIFY(again.treeGroup.Nodes().Find(key));

        GoodsRecordRequest req;
        req.groupId = 2;
        req.db = &db;
        dlgInputEx dlg;
        InitGoodsRecordForm(dlg, req);
        dlg.LoadForm();
        QVERIFY(dlg.Ctl().Items());
        ControlItems &items = *dlg.Ctl().Items();
        items.GetItem("Code")->SetText("C09");
        items.GetItem("Name")->SetText(QStringLiteral("矿泉水"));
        const struct
        {
            const char *unit, *price, *message;
        } refused[] = {{"", "5", "单位不能为空"}, {"瓶", "", "售价不能为空"}, {"瓶", "12元", "售价"}, {"瓶", "abc", "售价"}};
        for (const auto &r : refused) {
            items.GetItem("Unit")->SetText(QString::fromUtf8(r.unit));
            items.GetItem("SalePrice")->SetText(QString::fromUtf8(r.price));
            env.msg.Clear();
            QVERIFY(!dlg.Ctl().SaveData(false));
            QVERIFY2(env.msg.LastText().contains(QString::fromUtf8(r.message)), qPrintable(env.msg.LastText()));
            QCOMPARE(count(db, "Select ID From Pub_CJB Where Code='C09'"), 0);
        }
        items.GetItem("SalePrice")->SetText("5");
        QVERIFY(dlg.Ctl().SaveData(false));
        QCOMPARE(count(db, "Select ID From Pub_CJB Where Code='C09' And Unit='瓶' And SalePrice=5 And GroupID=2"), 1);
    }

    // A goods item saved without a short code gets the pinyin initials of its name; a short
    // code typed in stays.
    void shortCodeOnSave_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("operation");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        for (int kind : {0, 1}) {
            const QString k = kind ? QStringLiteral("postgres: ") : QStringLiteral("sqlite: ");
            QTest::newRow(qPrintable(k + "new, none typed")) << kind << 2 << "" << "SNZYAM";
            QTest::newRow(qPrintable(k + "new, blank typed")) << kind << 2 << "  " << "SNZYAM";
            QTest::newRow(qPrintable(k + "new, typed")) << kind << 2 << "sn1" << "sn1";
            QTest::newRow(qPrintable(k + "edited, none")) << kind << 3 << "" << "SNZYAM";
        }
    }
    void shortCodeOnSave()
    {
        QFETCH(int, kind);
        QFETCH(int, operation);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        seed(db);
        GoodsRecordRequest req;
        req.operation = operation;
        req.recordId = operation == 3 ? 10 : 0;
        req.groupId = 2;
        req.db = &db;
        RecordsetPtr rs = OpenGoodsRecord(req);
        QVERIFY(rs);
        QString error;
        const int id = SaveGoodsRecord(req, *rs,
                                       [&](Recordset &r, QString *) {
                                           return r.SetValue("Code", operation == 3 ? "A01" : "S01")
                                                  && r.SetValue("Name", "桑拿足浴按摩") && r.SetValue("SName", typed)
                                                  && r.SetValue("Unit", "次");
                                       },
                                       &error);
        QVERIFY2(id > 0, qPrintable(error));
        RecordsetPtr back = db.OpenRecordset("Select SName From Pub_CJB Where ID=" + QString::number(id));
        QCOMPARE(back->Value(0).toString(), stored);
    }

    // Editing goods that have bill lines asks first and needs the audit right; copying names
    // or units into the lines asks (twice for units) and Cancel writes nothing.
    void editAndSyncGuards()
    {
        TESTDB_OPEN(env, 0);
        DbAdo &db = *env.Db();
        seed(db);
        QVERIFY(AddMovement(db, 1, "RK001", "总仓", "A01", 1, 1));
        setRight(1245, "AAAAXAAAAA");
        GoodsWindow w;
        FakeUi ui;
        open(w, ui);
        w.grdPage.SetRow(w.grdPage.FindRow("A01", -1, w.grdPage.ColIndex("Code")));
        env.msg.Answer(MsgService::Cancel);
        w.ProcEditMtl();
        QVERIFY(ui.requests.isEmpty());
        env.msg.Answer(MsgService::OK);
        w.ProcEditMtl();
        QVERIFY(ui.requests.isEmpty());
        QVERIFY(env.msg.LastText().startsWith("您需要商品资料审核权限"));
        QVERIFY(env.msg.LastText().endsWith(RightsMenuHint()));

        w.grdPage.RowObject<clsMtl>(w.grdPage.Row())->Unit = "箱";
        env.msg.Clear();
        env.msg.Answer(MsgService::OK);
        env.msg.Answer(MsgService::Cancel);
        w.ProcCommand(13);
        QCOMPARE(env.msg.calls.size(), 2);
        QCOMPARE(count(db, "Select ID From JXC_IOCKCJB Where Unit='箱'"), 0);
        env.msg.Answer(MsgService::OK);
        env.msg.Answer(MsgService::OK);
        w.ProcCommand(13);
        QCOMPARE(env.msg.LastText(), QStringLiteral("同步完成!"));
        QCOMPARE(count(db, "Select ID From JXC_IOCKCJB Where Unit='箱'"), 1);
    }
};

SPADESK_TEST_MAIN(TestGoodsWindowEdit)
} // namespace tst_goodswindow_edit
#include "tst_goodswindow_edit.moc"
