// The related-bill picker: which open source bills a bill type lists for its party, the
// period and filter fields with typed values that must not reach the SQL text, and the bill
// window's quote button bringing a source bill's open lines into a new bill.

#include "../billwindow/DlgOrderFixture.h"
#include "Clock.h"
#include "ControlItems.h"
#include "DbAdo.h"
#include "FormHosts.h"
#include "InputExController.h"
#include "FormPanel.h"
#include "MsgService.h"
#include "OrderLines.h"
#include "RelOrderQuery.h"
#include "RunState.h"
#include "RunValues.h"
#include "TestDb.h"
#include "TestMain.h"
#include "VbRuntime.h"
#include "dlgRelOrder.h"
#include "mdlParmSet.h"
#include "mdlRelOrder.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QTimer>
#include <QtTest>

namespace tst_relorder
{
const QDate kToday(2024, 5, 6);

QDateTime at(int days, const QTime &time = QTime(9, 0))
{
    return QDateTime(kToday.addDays(days), time);
}

// Orders and stock bills of several types, parties and states.
bool seed(DbAdo &db)
{
    struct Row
    {
        const char *table, *code;
        int type;
        const char *vender, *customer;
        int flagF, flagE;
        double total, paid;
        QDateTime date;
        const char *remark;
    };
    const QList<Row> rows{
        {"JXC_Order", "P1", 1, "V1", "", 0, 0, 0, 0, at(0), ""},
        {"JXC_Order", "P2", 1, "V2", "", 0, 0, 0, 0, at(0), ""},
        {"JXC_Order", "P3", 4, "V2", "", 0, 0, 0, 0, at(0), ""},
        {"JXC_Order", "X1", 2, "", "甲", 0, 0, 0, 0, at(0), "O'Neil"},
        {"JXC_Order", "X2", 2, "", "乙", 0, 0, 0, 0, at(0), ""},
        {"JXC_Order", "X3", 2, "", "甲", 0, -1, 0, 0, at(0), ""},  // voided
        {"JXC_Order", "X4", 2, "", "甲", 0, 0, 0, 0, at(-3), ""},  // its lines all executed below
        {"JXC_Order", "X5", 2, "", "甲", 0, 0, 0, 0, QDateTime(kToday.addDays(-1), QTime(23, 59, 59)), "急"},
        {"JXC_Order", "X6", 2, "", "甲", 0, 0, 0, 0, QDateTime(kToday.addDays(1), QTime(0, 0)), "#号"},
        {"JXC_Order", "O6", 6, "", "", 0, 0, 0, 0, at(0), ""},
        {"JXC_Order", "O7", 7, "", "", 0, 0, 0, 0, at(0), ""},
        {"JXC_IOCK", "R1", 31, "V1", "", 0, 0, 100, 0, at(0), ""},
        {"JXC_IOCK", "R2", 31, "V1", "", 0, 0, 100, 100, at(0), ""},  // paid
        {"JXC_IOCK", "S1", 41, "", "甲", 0, 0, 50, 0, at(0), ""},
    };
    int id = 1;
    for (const Row &r : rows)
        if (!db.ExecuteSqlParams(QStringLiteral("Insert Into ") + QLatin1String(r.table)
                                     + QStringLiteral(" (ID, Code, OrderType, Vender, Customer, FlagF, FlagE, TotalPrice,"
                                                      " YSFMoney, YTMoney, BillDate, Remark, BillMan, CheckFlag)"
                                                      " Values (?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, 0)"),
                                 {id++, QLatin1String(r.code), r.type, QString::fromUtf8(r.vender),
                                  QString::fromUtf8(r.customer), r.flagF, r.flagE, r.total, r.paid, r.date,
                                  QString::fromUtf8(r.remark), QStringLiteral("张三")}))
            return false;
    return db.ExecuteSql("Insert Into JXC_OrderCJB (ID, BillCode, OrderNo, CLCode, CLName, Unit, Amount, AmountExec,"
                         " OriginPrice, CJPrice, Agio) Values"
                         " (31, 'X1', 1, 'G1', '毛巾', '条', 10, 4, 10, 10, 1),"
                         " (32, 'X1', 2, 'G2', '拖鞋', '双', 5, 5, 5, 5, 1),"
                         " (33, 'X1', 3, 'G3', '浴巾', '条', 2, 0, 20, 20, 1),"
                         " (34, 'X4', 1, 'G1', '毛巾', '条', 3, 3, 10, 10, 1),"
                         " (35, 'X5', 1, 'G2', '拖鞋', '双', 1, 0, 5, 5, 1)")
           // What S1 issued of X1 so far.
           && db.ExecuteSql("Insert Into JXC_IOCKCJB (ID, BillCode, OrderNo, CLCode, CLName, Amount, RelBillCode, RelOrderType)"
                            " Values (41, 'S1', 1, 'G1', '毛巾', 4, 'X1', 2), (42, 'S1', 2, 'G2', '拖鞋', 5, 'X1', 2)")
           // X4 is closed the way a referencing save closes it.
           && UpdateRelOrderFlag(QStringLiteral("X4"), 2, 41, db);
}

QStringList codes(DbAdo &db, const RelOrderList &l)
{
    QStringList out;
    RecordsetPtr rs = db.OpenRecordsetParams(l.sql + QStringLiteral(" Order By Code"), l.params);
    if (!rs)
        return {QStringLiteral("failed: ") + db.LastError()};
    for (; !rs->Eof(); rs->MoveNext())
        out << Vb::CStr(rs->Value(QStringLiteral("Code")));
    return out;
}

QStringList gridCodes(const FlexGrid &g)
{
    QStringList out;
    const int c = g.ColIndex(QStringLiteral("Code"));
    for (int r = g.FixedRows(); c >= 0 && r < g.Rows(); ++r)
        out << g.TextMatrix(r, c);
    out.sort();
    return out;
}

int rowOf(const FlexGrid &g, const char *key, const QString &text)
{
    const int c = g.ColIndex(QLatin1String(key));
    for (int r = g.FixedRows(); c >= 0 && r < g.Rows(); ++r)
        if (g.TextMatrix(r, c) == text)
            return r;
    return -1;
}

// An input dialog's stand-in: the rows it was handed.
class FakeHost : public QWidget, public RecordPickHost
{
    Q_OBJECT
    Q_INTERFACES(RecordPickHost)
public:
    QStringList taken;
    void SetControlText(const QString &, const QString &, int) override {}
    void InsertMtl(const FlexRowObjectPtr &, bool) override {}
    bool InsertRelOrderInfo(const FlexGrid &src) override
    {
        for (int i = 0; i < src.SelectedRows(); ++i)
            taken << src.TextMatrix(src.SelectedRow(i), src.ColIndex(QStringLiteral("Code")));
        return true;
    }
};

// Runs f on the picker once its modal loop runs, then closes it.
void onPicker(const std::function<void(dlgRelOrder &)> &f, bool *ran)
{
    QTimer::singleShot(0, [f, ran] {
        if (auto *w = qobject_cast<dlgRelOrder *>(QApplication::activeModalWidget())) {
            f(*w);
            *ran = true;
            w->close();
        }
    });
}

class TestRelOrder : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        ResetRunState();
        gRun().OperatorName = QStringLiteral("张三");
    }
    void cleanup() { Clock::UseSystem(); }

    // The source bills a target type lists, and the source type it records for lines.
    void sources_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("target");
        QTest::addColumn<int>("requested");
        QTest::addColumn<QString>("party");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<int>("recorded");
        for (int kind : {0, 1}) {
            const char *k = kind ? "postgres" : "sqlite";
            const auto row = [&](const char *name, int target, int requested, const char *party) -> QTestData & {
                return QTest::addRow("%s %s", k, name) << kind << target << requested << QString::fromUtf8(party);
            };
            row("purchase receipt: the vendor's orders", 31, 0, "V1") << QStringList{"P1"} << 1;
            row("purchase receipt: any vendor's plans", 31, 4, "V1") << QStringList{"P3"} << 4;
            row("sales issue: open valid orders of the customer", 41, 0, "甲") << QStringList{"X1", "X5", "X6"} << 2;
            row("purchase order: all open sales orders", 1, 2, "") << QStringList{"X1", "X2", "X5", "X6"} << 2;
            row("requisition: production orders", 51, 6, "") << QStringList{"O6"} << 6;
            row("requisition: plain", 51, 0, "") << QStringList{"O7"} << 7;
            row("purchase return: receipts, paid or not", 33, 0, "V1") << QStringList{"R1", "R2"} << 31;
            row("payment: unpaid receipts", 71, 0, "V1") << QStringList{"R1"} << 31;
            row("receipt: unpaid issues", 81, 0, "甲") << QStringList{"S1"} << 41;
            row("party with a quote", 41, 0, "甲' Or '1'='1") << QStringList{} << 2;
        }
    }
    void sources()
    {
        QFETCH(int, kind);
        QFETCH(int, target);
        QFETCH(int, requested);
        QFETCH(QString, party);
        QFETCH(QStringList, expected);
        QFETCH(int, recorded);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        QVERIFY(seed(db));
        RelOrderQuery q;
        q.Init(party, party, target);
        q.SetRelOrderType(requested);
        RelOrderList l;
        QString why;
        QVERIFY2(q.BuildList(RelOrderCondition(), QString(), false, l, &why), qPrintable(why));
        QCOMPARE(codes(db, l), expected);
        QCOMPARE(q.sourceType, recorded);
        QCOMPARE(q.linesGridType, kRelOrderGridLines);

        // A type without related bills is refused and lists nothing.
        q.Init(party, party, 56);
        QVERIFY(!q.BuildList(RelOrderCondition(), QString(), false, l, &why));
        QCOMPARE(why, QStringLiteral("该类型订单无相关订单信息"));
    }

    // The "查看" condition over the customer's open sales orders of a sales issue.
    void filters_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("which");
        QTest::addColumn<QStringList>("expected");
        for (int kind : {0, 1}) {
            const char *k = kind ? "postgres" : "sqlite";
            const auto row = [&](const char *name) -> QTestData & { return QTest::addRow("%s %s", k, name) << kind << QString(name); };
            row("period: last second in, next midnight out") << QStringList{"X1", "X5"};
            row("text with a quote, exact") << QStringList{"X1"};
            row("text part without fuzzy") << QStringList{};
            row("text part with fuzzy") << QStringList{"X1"};
            row("percent typed, fuzzy") << QStringList{};
            row("underscore typed, fuzzy") << QStringList{};
            row("two pieces") << QStringList{"X1", "X5"};
            row("hash typed") << QStringList{"X6"};
            row("all") << QStringList{"X1", "X5"};
            row("maker with a quote") << QStringList{};
            row("audited only") << QStringList{};
            row("numeric by number") << QStringList{"X5"};
            row("numeric refused") << QStringList{"refused"};
            row("no date field") << QStringList{"X1", "X5", "X6"};
        }
    }
    void filters()
    {
        QFETCH(int, kind);
        QFETCH(QString, which);
        QFETCH(QStringList, expected);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        QVERIFY(seed(db));
        QVERIFY(db.ExecuteSql("Update JXC_Order Set Agio = 0.9 Where Code = 'X5'"));
        RelOrderQuery q;
        q.Init(QString(), QStringLiteral("甲"), 41);
        RelOrderFilter f;
        f.start = kToday.addDays(-1);
        f.end = kToday;
        const auto text = [&f](const char *key, const QString &value) {
            f.fields << RelOrderFieldFilter{QLatin1String(key), QStringLiteral("备注"), value, false, {}, 8};
        };
        QString billMan;
        bool audited = false;
        if (which == "text with a quote, exact")
            text("Remark", "O'Neil");
        else if (which == "text part without fuzzy")
            text("Remark", "Neil");
        else if (which == "text part with fuzzy") {
            text("Remark", "Neil");
            f.fuzzy = true;
        } else if (which == "percent typed, fuzzy" || which == "underscore typed, fuzzy") {
            // A typed % or _ is searched as typed, not as a wildcard matching every remark.
            text("Remark", which.startsWith(QLatin1String("percent")) ? "%" : "_");
            f.fuzzy = true;
        } else if (which == "two pieces")
            text("Remark", "Neil;急");
        else if (which == "hash typed") {
            text("Remark", "#号");
            f.end = kToday.addDays(1);
        } else if (which == "all")
            text("Remark", "所有");
        else if (which == "maker with a quote")
            billMan = "张三' Or ''='";
        else if (which == "audited only")
            audited = true;
        else if (which == "numeric by number")
            f.fields << RelOrderFieldFilter{"Agio", "折扣", " 0.9 ", false, {}, 5};
        else if (which == "numeric refused")
            f.fields << RelOrderFieldFilter{"Agio", "折扣", "0.9' Or 1=1", false, {}, 5};
        else if (which == "no date field")
            q.dateField.clear();
        RelOrderCondition cond;
        QString why;
        if (!q.BuildCondition(f, cond, &why)) {
            QCOMPARE(QStringList{"refused"}, expected);
            QVERIFY2(why.contains(QStringLiteral("折扣")), qPrintable(why));
            return;
        }
        RelOrderList l;
        QVERIFY(q.BuildList(cond, billMan, audited, l, &why));
        QVERIFY(!l.sql.contains(QStringLiteral("Neil")) && !l.sql.contains(QStringLiteral("张三")));
        QCOMPARE(codes(db, l), expected);
    }

    // Free-table mode lists the rows of the related table without lines; a table name that
    // is not a plain name lists nothing.
    void freeTable_data() { TestDb::AddKinds(); }
    void freeTable()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        QVERIFY(seed(db));
        RelOrderQuery q;
        QVERIFY(db.ExecuteSql("Insert Into Pub_CJB (ID, Code, Name) Values (1, 'G1', '毛巾'), (2, 'G2', '拖鞋')"));
        q.InitRel(QStringLiteral("Pub_CJB"), QString());
        RelOrderCondition cond;
        QVERIFY(q.BuildCondition(RelOrderFilter(), cond, nullptr));
        QVERIFY(cond.text.isEmpty());
        RelOrderList l;
        QVERIFY(q.BuildList(cond, QStringLiteral("张三"), true, l, nullptr));
        QCOMPARE(codes(db, l), (QStringList{"G1", "G2"}));
        QCOMPARE(q.linesGridType, 0);
        QCOMPARE(q.sourceType, 0);
        q.InitRel(QStringLiteral("JXC_IOCK; Drop Table Pub_CJB"), QString());
        QString why;
        QVERIFY(!q.BuildList(cond, QString(), false, l, &why));
        QVERIFY(!why.isEmpty());
    }

    // The quote button of a new sales issue: the customer's open orders; a whole order, then
    // one more line of another order come in with their referenced bills; saved, the fully
    // taken order is no longer listed.
    void throughTheBillWindow_data() { TestDb::AddKinds(); }
    void throughTheBillWindow()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        QVERIFY(seed(db));
        QVERIFY(db.ExecuteSql("Insert Into Pub_CJB (ID, Code, Name) Values (1, 'G1', '毛巾'), (2, 'G2', '拖鞋'), (3, 'G3', '浴巾')"));
        gParmSet().AllowZeroKC = 1;  // no stock needed for the issue
        RecordingMsgService msgs;
        windowLayouts();
        RegisterRelOrderPicker();
        dlgOrder *bill = openBill(41);
        QVERIFY(bill && bill->Lines());
        ControlItems &items = bill->Header().Items();
        items.GetItem(QStringLiteral("OutCK"))->SetText(QStringLiteral("总仓"));

        // Without a customer the button asks for one and shows no picker.
        bill->Action(QStringLiteral("relorder"))->trigger();
        QCOMPARE(msgs.LastText(), QStringLiteral("请选择客户！"));

        items.GetItem(QStringLiteral("Customer"))->SetText(QStringLiteral("甲"));
        bool ran = false;
        QStringList listed, linesOfX1;
        bool linesShown = false;
        onPicker(
            [&](dlgRelOrder &w) {
                listed = gridCodes(w.grdPage);
                linesShown = w.LinesShown();
                w.grdPage.SetRow(rowOf(w.grdPage, "Code", "X1"));
                for (int r = w.grdProp.FixedRows(); r < w.grdProp.Rows(); ++r)
                    linesOfX1 << w.grdProp.TextMatrix(r, w.grdProp.ColIndex(QStringLiteral("CLCode")));
                w.findChild<QAction *>(QStringLiteral("Insert"))->trigger();  // 确定: the whole order
                // One line of X5 from the lines pane.
                w.grdPage.SetRow(rowOf(w.grdPage, "Code", "X5"));
                w.grdProp.SetRow(rowOf(w.grdProp, "CLCode", "G2"));
                w.Command(3);
            },
            &ran);
        bill->Action(QStringLiteral("relorder"))->trigger();
        QVERIFY(ran);
        QCOMPARE(listed, (QStringList{"X1", "X5", "X6"}));  // the first list is not limited by dates
        QVERIFY(linesShown);
        QCOMPARE(linesOfX1, (QStringList{"G1", "G3"}));  // G2 is executed

        const auto lines = bill->Lines()->GridLines();
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines.at(0)->RelBillCode, QStringLiteral("X1"));
        QCOMPARE(lines.at(0)->Code, QStringLiteral("G1"));
        QCOMPARE(lines.at(0)->Amount(), 6.0);
        QCOMPARE(lines.at(1)->Code, QStringLiteral("G3"));
        QCOMPARE(lines.at(2)->RelBillCode, QStringLiteral("X5"));
        QCOMPARE(lines.at(2)->RelOrderType, 2);

        bill->Button(QStringLiteral("Save"));
        QCOMPARE(msgs.LastText(), QStringLiteral("已经成功保存到数据库中!"));
        RecordsetPtr rs = db.OpenRecordset("Select FlagF From JXC_Order Where Code = 'X1'");
        QVERIFY(rs && !rs->Eof());
        QCOMPARE(Vb::CLng(rs->Value(0)), 1);

        // The same button on the next new bill: X1 and X5 (its one line taken) are done.
        bill->Button(QStringLiteral("Add"));
        bill->Header().Items().GetItem(QStringLiteral("Customer"))->SetText(QStringLiteral("甲"));
        ran = false;
        onPicker([&](dlgRelOrder &w) { listed = gridCodes(w.grdPage); }, &ran);
        bill->Action(QStringLiteral("relorder"))->trigger();
        QVERIFY(ran);
        QCOMPARE(listed, QStringList{"X6"});
        bill->Logic().mbChanged = false;
        bill->deleteLater();
    }

    // A receipt's quote button lists the customer's unpaid issues; the chosen one comes in as
    // a fee line for its unpaid money.
    void receiptThroughTheBillWindow_data() { TestDb::AddKinds(); }
    void receiptThroughTheBillWindow()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        QVERIFY(seed(*env.Db()));
        RecordingMsgService msgs;
        windowLayouts();
        RegisterRelOrderPicker();
        dlgOrder *bill = openBill(81);
        QVERIFY(bill && bill->Lines());
        ControlItem *customer = bill->Header().Items().GetItem(QStringLiteral("Customer"));
        QVERIFY(customer);
        customer->SetText(QStringLiteral("甲"));
        bool ran = false;
        QStringList listed;
        onPicker(
            [&](dlgRelOrder &w) {
                listed = gridCodes(w.grdPage);
                w.grdPage.SetRow(rowOf(w.grdPage, "Code", "S1"));
                w.ProcInsert();
            },
            &ran);
        bill->Action(QStringLiteral("relorder"))->trigger();
        QVERIFY(ran);
        QCOMPARE(listed, QStringList{"S1"});
        OrderLines &lines = *bill->Lines();
        const FlexGrid &g = bill->LineGrid();
        const FeeRowPtr fee = lines.FeeAt(g.Rows() - 1);  // below the new bill's empty fee line
        QVERIFY(fee);
        QCOMPARE(fee->fee.RelBillCode, QStringLiteral("S1"));
        QCOMPARE(fee->fee.RelOrderType, 41);
        QCOMPARE(fee->fee.WSFMoney, 50.0);
        bill->Logic().mbChanged = false;
        bill->deleteLater();
    }

    // The input dialog's related-document button: the related table's rows, no lines pane,
    // the chosen rows handed to the dialog by 确定 and by the context menu's 插入订单.
    void freeTableWindow()
    {
        TESTDB_OPEN(env, TestDb::Local);
        QVERIFY(env.Db()->ExecuteSql("Insert Into Pub_CJB (ID, Code, Name) Values (1, 'G1', '毛巾'), (2, 'G2', '拖鞋')"));
        windowLayouts();
        RegisterRelOrderPicker();
        FakeHost host;
        bool ran = false;
        bool linesShown = true;
        onPicker(
            [&](dlgRelOrder &w) {
                linesShown = w.LinesShown();
                w.grdPage.SetRow(rowOf(w.grdPage, "Code", "G2"));
                w.findChild<QAction *>(QStringLiteral("Insert"))->trigger();
                w.grdPage.SetRow(rowOf(w.grdPage, "Code", "G1"));
                w.Command(1);
            },
            &ran);
        QVERIFY(gFormServices().PickRelOrder);
        gFormServices().PickRelOrder(&host, QStringLiteral("Pub_CJB"), QString(), 0);
        QVERIFY(ran);
        QVERIFY(!linesShown);
        QCOMPARE(host.taken, (QStringList{"G2", "G1"}));
    }

    // "查看" in the window: a numeric filter field with a typed text that is no number is
    // refused with a message naming the field and keeps the list.
    void windowFind_data() { TestDb::AddKinds(); }
    void windowFind()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        Clock::SetFixed(QDateTime(kToday, QTime(10, 0)));
        QVERIFY(seed(*env.Db()));
        RecordingMsgService msgs;
        windowLayouts();
        dlgRelOrder w;
        w.Init(QString(), QStringLiteral("甲"), 41, 0, nullptr);
        w.Load();
        QCOMPARE(w.SourceGridType(), kRelOrderGridOrders);
        QCOMPARE(gridCodes(w.grdPage), (QStringList{"X1", "X5", "X6"}));
        // The layout's filter fields: code, vendor, customer, remark.
        QVERIFY(!w.cmbField[3]->isHidden());
        QCOMPARE(w.lblField[3]->text(), QStringLiteral("备注"));
        w.cmbField[3]->setEditText(QStringLiteral("急"));
        QVERIFY(w.ProcFind());
        QCOMPARE(gridCodes(w.grdPage), QStringList{"X5"});
        shotDialog(&w, QStringLiteral("dlgRelOrder"));
        // Whole bills go nowhere without an opener that takes them; nothing breaks.
        w.ProcInsert();
        w.Command(1);
    }
};

SPADESK_TEST_MAIN(TestRelOrder)
} // namespace tst_relorder
#include "tst_relorder.moc"
