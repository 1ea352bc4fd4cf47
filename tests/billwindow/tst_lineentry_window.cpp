// The bill window's line entry through its widgets: a sales bill gets lines by quick entry
// (code, quantity), by the goods picker's answer and by scanned bar codes; a line is returned
// and one given through the grid's context menu; the totals are right after every step.
// With SPADESK_SHOT_DIR set, the window is saved as a picture after each step.

#include "Clock.h"
#include "ControlItems.h"
#include "GoodsCatalog.h"
#include "InputExController.h"
#include "TestMain.h"
#include "dlgInputEx.h"
#include "FlexGrid.h"
#include "FlexGridView.h"
#include "LineGridFixture.h"
#include "OrderLineBar.h"
#include "OrderLines.h"
#include "RunState.h"
#include "RunValues.h"
#include "TestDb.h"
#include "dlgGridSet.h"
#include "dlgOrder.h"
#include "frmGoods.h"
#include "mdlGrid.h"
#include "mdlOrderStore.h"
#include "mdlParmSet.h"
#include "mdlRights.h"
#include "mdlString.h"

#include <QAction>
#include <QComboBox>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

namespace tst_lineentry_window
{
// A new sales bill in its window, shown.
dlgOrder *openSale()
{
    auto *dlg = new dlgOrder;
    if (!dlg->Logic().Init(nullptr, 41)) {
        delete dlg;
        return nullptr;
    }
    dlg->Logic().SetMsgID(41);
    dlg->LoadWindow();
    dlg->show();
    return QTest::qWaitForWindowExposed(dlg) ? dlg : nullptr;
}

class TestLineEntryWindow : public QObject
{
    Q_OBJECT
private slots:
    void init() { ResetRunState(); }

    void lineEntry_data() { TestDb::AddKinds(); }
    void lineEntry()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        Clock::SetFixed(QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)));
        gRun().OperatorName = QStringLiteral("Admin");
        gParmSet().MoneyLen = 2;
        InitGridDispFromDB();
        QVERIFY(db.ExecuteSql("Insert Into Pub_CJB (ID, Code, Name, Unit, BarCode, CostPrice, SalePrice, AgioFlag) "
                              "Values (1, 'G1', '毛巾', '条', '6900000000011', 6, 10, 1)"));
        QVERIFY(db.ExecuteSql("Insert Into Pub_CJB (ID, Code, Name, Unit, BarCode, CostPrice, SalePrice, AgioFlag) "
                              "Values (2, 'G2', '拖鞋', '双', '6900000000028', 3, 5, 1)"));
        // A supervisor who may authorise gifts.
        QVERIFY(db.ExecuteSqlParams(QStringLiteral("Update Sys_Users Set Pwd = ? Where ID = 2"),
                                    {EncryptString(QStringLiteral("ok"))}));

        auto *dlg = new dlgOrder;
        QVERIFY(dlg->Logic().Init(nullptr, 41));
        dlg->Logic().SetMsgID(41);
        dlg->LoadWindow();
        dlg->resize(1200, 600);
        dlg->show();
        QVERIFY(QTest::qWaitForWindowExposed(dlg));
        auto *bar = dlg->findChild<OrderLineBar *>();
        QVERIFY(bar);
        OrderLines &lines = bar->Lines();
        FlexGridView *view = nullptr;
        for (FlexGridView *v : dlg->findChildren<FlexGridView *>())
            if (v->Grid() == &lines.Grid())
                view = v;
        QVERIFY(view);
        auto total = [&] { return dlg->Logic().Order().TotalPrice; };

        // By code: G1, quantity 2.
        enter(bar->CodeBox(), QStringLiteral("G1"));
        enter(bar->AmountBox(), QStringLiteral("2"));
        QCOMPARE(lines.GridLines().size(), 1);
        QCOMPARE(total(), 20.0);
        shot(dlg, QStringLiteral("lineentry-1-code"));

        // By the goods picker's answer: G2.
        clsMtlPtr g2 = clsMtl::New();
        g2->Code = QStringLiteral("G2");
        g2->name = QStringLiteral("拖鞋");
        g2->Unit = QStringLiteral("双");
        g2->SalePrice = 5;
        g2->SetAmount(1);
        bar->InsertMtl(g2);
        QCOMPARE(total(), 25.0);
        shot(dlg, QStringLiteral("lineentry-2-picker"));

        // Scanned twice: one line of 2.
        enter(bar->BarCodeBox(), QStringLiteral("6900000000011"));
        enter(bar->BarCodeBox(), QStringLiteral("6900000000011"));
        QCOMPARE(lines.GridLines().size(), 3);
        QCOMPARE(total(), 45.0);
        shot(dlg, QStringLiteral("lineentry-3-scan"));

        // Return the picked G2.
        auto rowOf = [&](const QString &code, const QString &barCode) {
            for (int r = lines.Grid().FixedRows(); r < lines.Grid().Rows(); ++r)
                if (lines.LineAt(r) && lines.LineAt(r)->Code == code && lines.LineAt(r)->BarCode == barCode)
                    return r;
            return -1;
        };
        lines.Grid().SetRow(rowOf(QStringLiteral("G2"), QString()));
        bar->RunCommand(11, QStringLiteral("消费退单"));
        QCOMPARE(lines.GridLines().size(), 4);
        QCOMPARE(total(), 40.0);
        shot(dlg, QStringLiteral("lineentry-4-return"));

        // Give the line entered by code (20) with the supervisor's password.
        lines.Grid().SetRow(rowOf(QStringLiteral("G1"), QString()));
        QTimer::singleShot(200, [] {
            auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!d)
                return;
            const QList<QLineEdit *> boxes = d->findChildren<QLineEdit *>();
            boxes.value(0)->setText(QStringLiteral("Admin"));
            boxes.value(1)->setText(QStringLiteral("ok"));
            d->accept();
        });
        bar->RunCommand(4, QStringLiteral("消费赠单"));
        QVERIFY2(total() == 20.0, qPrintable(env.msg.LastText()));
        QCOMPARE(lines.LineAt(lines.Grid().Row())->Remark, QStringLiteral("赠"));
        shot(dlg, QStringLiteral("lineentry-5-gift"));

        // F4 edits the current line's quantity; a command not built yet says so.
        bar->RunCommand(6, QStringLiteral("数量"));
        QVERIFY(lines.Grid().IsEditing());
        QCOMPARE(lines.Grid().ColKey(lines.Grid().EditCol()), QStringLiteral("Amount"));
        lines.Grid().CancelEdit();
        bar->RunCommand(1202, QStringLiteral("修改数量"));
        QVERIFY(env.msg.LastText().contains(QStringLiteral("此功能在当前版本中不可用")));
        // The column settings open over the line grid.
        bar->RunCommand(1261, QStringLiteral("显示隐藏列"));
        bool columns = false;
        for (QWidget *w : QApplication::topLevelWidgets())
            columns = columns || qobject_cast<dlgGridSet *>(w) || w->findChild<dlgGridSet *>();
        QVERIFY(columns);

        dlg->Logic().mbChanged = false;
        delete dlg;
    }

    // A size group chosen for a goods item in the goods form is what "尺码显示" shows for a
    // line of that goods in the bill window: one column per size of the group, in its order.
    void sizeColumnsOfTheGoodsSizeGroup_data() { TestDb::AddKinds(); }
    void sizeColumnsOfTheGoodsSizeGroup()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        gRun().OperatorName = QStringLiteral("Admin");
        InitGridDispFromDB();
        for (const char *sql : {"Insert Into FZ_Size (ID, OrderNo, Code, Name) Values (1, 1, 'S', 'S')",
                                "Insert Into FZ_Size (ID, OrderNo, Code, Name) Values (2, 2, 'M', 'M')",
                                "Insert Into FZ_SizeGroup (ID, Code, Name) Values (1, 'T', '上衣')",
                                "Insert Into FZ_SizeGroupDetail (ID, ObjID, SizeID, OrderNo) Values (1, 1, 2, 2)",
                                "Insert Into FZ_SizeGroupDetail (ID, ObjID, SizeID, OrderNo) Values (2, 1, 1, 1)",
                                "Insert Into Pub_CJB (ID, GroupID, Code, Name, Unit, CostPrice, SalePrice, AgioFlag) "
                                "Values (1, 1, 'G1', '浴袍', '件', 30, 60, 1)"})
            QVERIFY2(db.ExecuteSql(QString::fromUtf8(sql)), qPrintable(db.LastError()));

        // The goods form offers the account set's size groups after "无尺码组设置".
        GoodsRecordRequest req;
        req.operation = 3;
        req.groupId = 1;
        req.recordId = 1;
        req.db = &db;
        dlgInputEx form;
        InitGoodsRecordForm(form, req);
        form.LoadForm();
        QVERIFY(form.Ctl().Items());
        ControlItem *size = form.Ctl().Items()->GetItem("SizeGroupID");
        QVERIFY(size && size->cmbBox);
        QCOMPARE(size->cmbBox->currentText(), QStringLiteral("无尺码组设置"));
        size->cmbBox->setCurrentIndex(size->cmbBox->findText(QStringLiteral("上衣")));
        QVERIFY2(form.Ctl().SaveData(false), qPrintable(env.msg.LastText()));
        RecordsetPtr rs = db.OpenRecordset("Select SizeGroupID From Pub_CJB Where Code='G1'");
        QVERIFY(rs && !rs->Eof());
        QCOMPARE(rs->Value(0).toInt(), 1);

        QPointer<dlgOrder> dlg = openSale();
        QVERIFY(dlg);
        auto *bar = dlg->findChild<OrderLineBar *>();
        QVERIFY(bar);
        FlexGrid &grid = bar->Lines().Grid();
        const int cols = grid.Cols();
        enter(bar->CodeBox(), QStringLiteral("G1"));
        enter(bar->AmountBox(), QStringLiteral("1"));
        QCOMPARE(bar->Lines().GridLines().size(), 1);
        grid.SetRow(grid.FixedRows());
        auto *sizes = dlg->findChild<QAction *>(QStringLiteral("sizecols"));
        QVERIFY(sizes);
        sizes->trigger();
        QCOMPARE(grid.Cols(), cols + 2);
        const int s = grid.ColIndex(QStringLiteral("1")), m = grid.ColIndex(QStringLiteral("2"));
        QVERIFY(s >= 0 && m == s + 1);
        QCOMPARE(grid.TextMatrix(0, s), QStringLiteral("尺码\rS"));
        QCOMPARE(grid.TextMatrix(0, m), QStringLiteral("尺码\rM"));
        // The line is stored with its size group, so the bill opened again shows them too.
        QVariantMap stored;
        QVERIFY(OrderRowValues(db, QStringLiteral("JXC_IOCKCJB"), [&](Recordset &r) { bar->Lines().GridLines().at(0)->Serial(false, r); },
                               stored));
        bool sizeGroupStored = false;
        for (auto it = stored.cbegin(); it != stored.cend(); ++it)
            sizeGroupStored = sizeGroupStored || (it.key().compare(QLatin1String("SizeGroupID"), Qt::CaseInsensitive) == 0 && it.value().toInt() == 1);
        QVERIFY(sizeGroupStored);
        dlg->Logic().mbChanged = false;
        delete dlg.data();
    }

    // A goods picker opened from the bill window closes with it: a picker left open would
    // hand its goods to a window that is gone.
    void pickerClosesWithTheBillWindow()
    {
        TESTDB_OPEN(env, TestDb::Local);
        gRun().OperatorName = QStringLiteral("Admin");
        InitGridDispFromDB();
        QPointer<dlgOrder> dlg = openSale();
        QVERIFY(dlg);
        auto *bar = dlg->findChild<OrderLineBar *>();
        QVERIFY(bar);
        bar->ProcFindMtl();
        QPointer<frmGoods> picker;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *g = qobject_cast<frmGoods *>(w); g && g->isVisible())
                picker = g;
        QVERIFY(picker);
        QCOMPARE(picker->Logic().Opener(), static_cast<GoodsPickReceiver *>(bar));
        dlg->Logic().mbChanged = false;
        dlg->close();
        QTRY_VERIFY(dlg.isNull());
        QTRY_VERIFY(picker.isNull());
    }
};

SPADESK_TEST_MAIN(TestLineEntryWindow)
} // namespace tst_lineentry_window
#include "tst_lineentry_window.moc"
