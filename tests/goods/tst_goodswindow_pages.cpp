// The goods window's detail pages on both engines: stock rows and limits, price rows, the
// bill of materials with its import and export, and the pictures of a goods.

#include "FileDialogService.h"
#include "FlexGrid.h"
#include "GoodsTestUtil.h"
#include "GoodsWindow.h"
#include "GoodsWindowFixture.h"
#include "RunState.h"
#include "TestDb.h"
#include "TestMain.h"
#include "mdlRights.h"

#include <QImage>
#include <QtTest>

namespace tst_goodswindow_pages
{
using namespace GoodsTest;
using namespace GoodsWindowTest;

namespace
{
// The maintenance window, with every right, on the bill-of-materials page of a goods.
void openBomOf(GoodsWindow &w, FakeUi &ui, const char *code)
{
    setRight(1245, "AAAAAAAAAA");
    open(w, ui);
    w.grdPage.SetRow(w.grdPage.FindRow(QLatin1String(code), -1, w.grdPage.ColIndex("Code")));
    w.TabSwitch(GoodsWindow::PageBom);
}
}  // namespace

class TestGoodsWindowPages : public QObject
{
    Q_OBJECT
private slots:
    void init() { ResetRunState(); }

    // The stock page makes the missing stock rows; a limit goes to every selected goods.
    void stockPage_data() { TestDb::AddKinds(); }
    void stockPage()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        seed(db);
        QVERIFY(db.ExecuteSql("Insert Into JXC_CK (ID, ParentID, OrderNo, Code, Name) Values (2, 0, 2, '02', '吧台')"));
        QVERIFY(db.ExecuteSql("Insert Into JXC_CKCJB (CKName, CLCode, Amount, UpAmount) Values ('吧台', 'A01', 4, 50)"));
        setRight(1245, "AAAAAAAAAA");
        GoodsWindow w;
        FakeUi ui;
        open(w, ui);
        w.TabSwitch(GoodsWindow::PageStock);
        selectRows(w.grdPage, {"A01", "B01"});
        w.LoadProp(GoodsWindow::PageStock, w.CurrentLine());
        FlexGrid &s = w.grdProp[0];
        QCOMPARE(s.Rows() - s.FixedRows(), 2);
        QCOMPARE(Cell(s, 2, "Amount"), QStringLiteral("4"));
        QCOMPARE(Cell(s, 2, "UpAmount"), QStringLiteral("50"));
        QCOMPARE(count(db, "Select ID From JXC_CKCJB Where CLCode='A01'"), 2);

        bool cancel = false;
        w.BeforePropEdit(0, 2, s.ColIndex("Amount"), cancel);
        QVERIFY(cancel);
        // Letters in a limit are refused, naming the field; the typed text stays in the cell.
        QVERIFY(s.BeginEdit(2, s.ColIndex("DownAmount")));
        s.SetEditText("12.50x");
        QVERIFY(!s.CommitEdit());
        QVERIFY2(env.msg.LastText().contains(s.TextMatrix(0, s.ColIndex("DownAmount"))), qPrintable(env.msg.LastText()));
        QCOMPARE(count(db, "Select ID From JXC_CKCJB Where CKName='吧台' And DownAmount=12.5"), 0);
        QTRY_VERIFY(s.IsEditing() && s.EditText() == QStringLiteral("12.50x"));
        s.SetEditText("12.50");
        QVERIFY(s.CommitEdit());
        QCOMPARE(Cell(s, 2, "DownAmount"), QStringLiteral("12.5"));
        QCOMPARE(count(db, "Select ID From JXC_CKCJB Where CKName='吧台' And DownAmount=12.5"), 2);

        // The window follows the operator logged in now: one refused the change (修改) since it
        // opened is told so when he starts a cell, and it does not open.
        setRight(1245, "AAXAAAAAAA");
        env.msg.Clear();
        QVERIFY(!s.BeginEdit(2, s.ColIndex("DownAmount")));
        QCOMPARE(env.msg.calls.size(), 1);
        QCOMPARE(env.msg.LastText(), PermDeniedText());
    }

    // Price rows: a numeric cell is written bound by the row's ID (an empty one refused with
    // the old value kept); the chosen row becomes the goods' own prices.
    void pricePage_data() { TestDb::AddKinds(); }
    void pricePage()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        seed(db);
        QVERIFY(db.ExecuteSql("Insert Into Pub_CJPrice (ID, Code, OrderNo, Name, CostPrice, SalePrice) "
                              "Values (5, 'A01', 1, '会员价', 3, 7)"));
        setRight(1245, "AAAAAAAAAA");
        GoodsWindow w;
        FakeUi ui;
        open(w, ui);
        w.grdPage.SetRow(w.grdPage.FindRow("A01", -1, w.grdPage.ColIndex("Code")));
        w.TabSwitch(GoodsWindow::PagePrice);
        FlexGrid &p = w.grdProp[1];
        QCOMPARE(p.Rows() - p.FixedRows(), 1);
        const int sale = p.ColIndex("SalePrice");
        QVERIFY(p.BeginEdit(1, sale));
        p.SetEditText("");
        p.CommitEdit();
        QCOMPARE(p.TextMatrix(1, sale), QStringLiteral("7"));
        QVERIFY(env.msg.LastText().startsWith("价格没有保存"));
        for (const QString &typed : {QStringLiteral("12元"), QStringLiteral("abc")}) {
            QVERIFY(p.BeginEdit(1, sale));
            p.SetEditText(typed);
            QVERIFY(!p.CommitEdit());
            QVERIFY2(env.msg.LastText().contains(p.TextMatrix(0, sale)), qPrintable(env.msg.LastText()));
            QTRY_VERIFY(p.IsEditing() && p.EditCol() == sale && p.EditText() == typed);
            p.CancelEdit();
        }
        QCOMPARE(count(db, "Select ID From Pub_CJPrice Where ID=5 And SalePrice=7"), 1);
        QVERIFY(p.BeginEdit(1, p.ColIndex("Name")));
        p.SetEditText("O'价");
        QVERIFY(p.CommitEdit());
        QVERIFY(p.BeginEdit(1, sale));
        p.SetEditText("9.5");
        QVERIFY(p.CommitEdit());
        QCOMPARE(count(db, "Select ID From Pub_CJPrice Where ID=5 And SalePrice=9.5 And Name='O''价'"), 1);

        p.SetRow(1);
        w.ProcCommand(1125);
        QCOMPARE(count(db, "Select ID From Pub_CJB Where ID=10 And CostPrice=3 And SalePrice=9.5"), 1);
        QCOMPARE(w.CurrentLine()->SalePrice, 9.5);
    }

    // Components: not twice, not the goods itself; the list is stored in grid order.
    void bomPage_data() { TestDb::AddKinds(); }
    void bomPage()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        seed(db);
        GoodsWindow w;
        FakeUi ui;
        openBomOf(w, ui, "A01");
        env.msg.Clear();
        QVERIFY(w.InsertMtlBom(Line("B01", 0)));
        QVERIFY(!w.InsertMtlBom(Line("b01", 0)));
        QVERIFY(env.msg.LastText().contains("已经存在"));
        QVERIFY(!w.InsertMtlBom(Line("A01", 0)));
        QVERIFY(env.msg.LastText().contains("跟主编码相同"));
        // Only the stored columns take edits.
        for (const char *key : {"BarCode", "CodeEx", "Code", "Amount", "Remark"}) {
            const int col = w.grdProp[2].ColIndex(key);
            QVERIFY2(col >= 0, key);
            bool cancel = false;
            w.BeforePropEdit(GoodsWindow::PageBom, 1, col, cancel);
            QCOMPARE(cancel, QByteArray(key) == "BarCode" || QByteArray(key) == "CodeEx");
        }
        w.BomToolbar("Add");
        w.BomPickCode(w.grdProp[2].Row(), "A02");
        w.BomToolbar("Up");
        w.BomToolbar("Save");
        QCOMPARE(env.msg.LastText(), QStringLiteral("已经成功保存！"));
        RecordsetPtr rs = db.OpenRecordset("Select Code, Amount, OrderNo From SC_BOM Where ParentCode='A01' Order By OrderNo");
        QCOMPARE(rs->RecordCount(), 2);
        QCOMPARE(rs->Value("Code").toString(), QStringLiteral("A02"));
        QCOMPARE(rs->Value("Amount").toDouble(), 1.0);
        rs->MoveNext();
        QCOMPARE(rs->Value("Code").toString(), QStringLiteral("B01"));
        // Loaded back in that order.
        w.LoadProp(GoodsWindow::PageBom, w.CurrentLine());
        QCOMPARE(Cell(w.grdProp[2], 1, "Code"), QStringLiteral("A02"));
    }

    // The bill-of-materials page exports its list under the page's caption and imports rows:
    // known codes not yet listed come in (with their amounts) and are stored with the save;
    // others are named.
    void bomImportAndExport_data() { TestDb::AddKinds(); }
    void bomImportAndExport()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        seed(db);
        GoodsWindow w;
        FakeUi ui;
        openBomOf(w, ui, "A01");
        w.BomToolbar("Export");
        QCOMPARE(ui.exported, 1);
        QCOMPARE(ui.exportCaption, QStringLiteral("物料结构(BOM)"));
        w.BomToolbar("Import");
        QCOMPARE(ui.imports, 1);

        // The import window's rows: matched columns keyed by their target, chosen rows selected.
        FlexGrid rows;
        rows.SetCols(3);
        rows.SetRows(6);
        rows.SetFixedRows(2);
        rows.SetColKey(0, "Code");
        rows.SetColKey(1, "Amount");
        rows.SetColKey(2, "Remark");
        const QStringList data[] = {{"B01", "2.5", "盐"}, {"A01", "1", ""}, {"ZZ9", "1", ""}, {"A02", "", ""}};
        for (int i = 0; i < 4; ++i) {
            for (int c = 0; c < 3; ++c)
                rows.SetTextMatrix(2 + i, c, data[i].at(c));
            rows.SetIsSelected(2 + i, true);
        }
        env.msg.Clear();
        QCOMPARE(w.ImportBomRows(rows), 2);
        QVERIFY(env.msg.LastText().startsWith(QStringLiteral("已导入 2 行物料结构")));
        QVERIFY(env.msg.LastText().contains(QStringLiteral("A01、ZZ9")));
        QCOMPARE(w.ImportBomRows(rows), 0);  // already listed now
        w.BomToolbar("Save");
        QCOMPARE(env.msg.LastText(), QStringLiteral("已经成功保存！"));
        RecordsetPtr rs = db.OpenRecordset("Select Code, Amount, Remark From SC_BOM Where ParentCode='A01' Order By OrderNo");
        QCOMPARE(rs->RecordCount(), 2);
        QCOMPARE(rs->Value("Code").toString(), QStringLiteral("B01"));
        QCOMPARE(rs->Value("Amount").toDouble(), 2.5);
        QCOMPARE(rs->Value("Remark").toString(), QStringLiteral("盐"));
        rs->MoveNext();
        QCOMPARE(rs->Value("Code").toString(), QStringLiteral("A02"));
        QCOMPARE(rs->Value("Amount").toDouble(), 1.0);
    }

    // Pictures of the detail goods: added from files under a caption the user gives (an
    // empty caption skips the file), renamed, deleted after the question, gone with the goods.
    void pictures_data() { TestDb::AddKinds(); }
    void pictures()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        seed(db);
        setRight(1245, "AAAAAAAAAA");
        QImage img(4, 4, QImage::Format_RGB32);
        img.fill(Qt::red);
        const QString front = env.Path("front.png"), back = env.Path("back.png");
        QVERIFY(img.save(front) && img.save(back));
        QFile f(front);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        ScriptedFileDialogService files;
        GoodsWindow w;
        FakeUi ui;
        open(w, ui);
        w.grdPage.SetRow(w.grdPage.FindRow("A01", -1, w.grdPage.ColIndex("Code")));
        QVERIFY(w.pictures.isEmpty());

        files.Answer(QStringList{front, back});
        env.msg.AnswerInput("正面");
        env.msg.AnswerInput("");
        w.AddPictures();
        QCOMPARE(w.pictures.size(), 1);
        QCOMPARE(w.pictures[0].name, QStringLiteral("正面"));
        QCOMPARE(w.pictures[0].contents, bytes);
        const int id = w.pictures[0].id;
        QFile shown(w.PictureFile(id));
        QVERIFY(shown.fileName().endsWith(".png"));
        QVERIFY(shown.open(QIODevice::ReadOnly));
        QCOMPARE(shown.readAll(), bytes);

        env.msg.AnswerInput("侧面");
        QVERIFY(w.RenamePicture(id));
        QCOMPARE(count(db, "Select ID From Pub_CJImg Where FileName='侧面'"), 1);
        // An operator refused the change (修改) since the window opened is told so before a
        // file or a name is asked for, and nothing is written.
        setRight(1245, "AAXAAAAAAA");
        env.msg.Clear();
        const qsizetype asked = files.requests.size();
        w.AddPictures();
        QCOMPARE(files.requests.size(), asked);
        QVERIFY(!w.RenamePicture(id));
        QCOMPARE(env.msg.calls.size(), 2);
        QCOMPARE(env.msg.LastText(), PermDeniedText());
        QCOMPARE(count(db, "Select ID From Pub_CJImg"), 1);
        QCOMPARE(count(db, "Select ID From Pub_CJImg Where FileName='侧面'"), 1);
        setRight(1245, "AAAAAAAAAA");
        env.msg.Answer(MsgService::No);
        QVERIFY(!w.DeletePicture(id));
        QCOMPARE(w.pictures.size(), 1);
        // Another goods has pictures of its own; back on A01 its picture is loaded again.
        w.grdPage.SetRow(w.grdPage.FindRow("B01", -1, w.grdPage.ColIndex("Code")));
        QVERIFY(w.pictures.isEmpty());
        w.grdPage.SetRow(w.grdPage.FindRow("A01", -1, w.grdPage.ColIndex("Code")));
        QCOMPARE(w.pictures.size(), 1);
        env.msg.Answer(MsgService::Yes);
        QVERIFY(w.DeletePicture(id));
        QVERIFY(w.pictures.isEmpty());
        QCOMPARE(count(db, "Select ID From Pub_CJImg"), 0);

        // Deleting the goods takes its pictures along.
        files.Answer(front);
        env.msg.AnswerInput("正面");
        w.AddPictures();
        QCOMPARE(count(db, "Select ID From Pub_CJImg Where ObjID=10"), 1);
        QVERIFY(DeleteGoods(db, "Pub_CJB", {10}).refusal.isEmpty());
        QCOMPARE(count(db, "Select ID From Pub_CJImg"), 0);
    }
};

SPADESK_TEST_MAIN(TestGoodsWindowPages)
} // namespace tst_goodswindow_pages
#include "tst_goodswindow_pages.moc"
