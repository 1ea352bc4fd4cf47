// Printing with what ships, through the program's own print window, on both engines: a record
// form prints its record through its document type's template, 套打 of the sales and purchase
// bill lists prints the chosen bills' lines through the template their lists start on, and 套打
// of the payment and receipt lists the chosen bills themselves. Each print is written to PDF
// and its pages read: the record's and the bills' values are there (codes of letters and
// digits read whole), and no field, formula or parameter name is left.

#include "FormHosts.h"
#include "MsgService.h"
#include "PdfText.h"
#include "ReportFillLog.h"
#include "RunState.h"
#include "RunValues.h"
#include "ShippedReports.h"
#include "TestDb.h"
#include "TestMain.h"
#include "Wiring.h"
#include "dlgFindOrder.h"
#include "dlgInputEx.h"
#include "frmPreview.h"
#include "mdlDbSys.h"
#include "mdlDoc.h"
#include "mdlFile.h"
#include "mdlGrid.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace tst_shippedformprint
{
// The program put together as it starts, Admin logged in, the shipped templates in dir.
bool startProgram(const QTemporaryDir &dir)
{
    QDir().mkpath(QFileInfo(ErrLogPath()).absolutePath());
    WireApplication();
    InitGridDispFromDB();
    gUserName = QStringLiteral("Admin");
    gRun().OperatorName = gUserName;
    return UseShippedReports(dir.path());
}

// The pages of the print window that the next print opens, read once it has filled its
// template; the window is then closed as its user closes it.
struct PrintWatch
{
    QStringList pages;
    QString templatePath;
    QString why;
    int seen = 0;
    void Arm(int tries = 200)
    {
        QTimer::singleShot(10, qApp, [this, tries] {
            auto *p = qobject_cast<frmPreview *>(QApplication::activeModalWidget());
            if (!p) {
                if (tries > 0)
                    Arm(tries - 1);  // not open yet
                return;
            }
            ++seen;
            templatePath = p->Sheet().FilePath();
            pages = PdfText::PrintedPages(p->Sheet(), &why);
            p->done(QDialog::Accepted);
        });
    }
};

// The print window shown without blocking, once it has filled its template.
frmPreview *openPreview()
{
    for (int i = 0; i < 200; ++i) {
        for (QWidget *t : QApplication::topLevelWidgets())
            if (auto *p = qobject_cast<frmPreview *>(t); p && p->isVisible() && !p->Sheet().FilePath().isEmpty())
                return p;
        QTest::qWait(10);
    }
    return nullptr;
}

// Whatever a printed page may not carry: a field, a formula, a parameter left unfilled.
QString leftOver(const QStringList &pages)
{
    const QString all = pages.join(QString());
    for (const QString &s : {QStringLiteral("{"), QStringLiteral("}"), QStringLiteral("="), QStringLiteral("SUM(")})
        if (all.contains(s))
            return s;
    return QString();
}

// 套打 of every bill listed in the finder of the bill type (msgId its print right), whose list
// starts on the template file: the print window stays open on its own and holds up nothing;
// its pages read as PDF.
void batchPrint(RecordingMsgService &msgs, int orderType, int msgId, const QString &file, QStringList &pages)
{
    dlgFindOrder w;
    w.Init(orderType);
    w.SetMsgID(msgId);
    w.Load();
    QCOMPARE(QFileInfo(w.RptFile()).completeBaseName() + QStringLiteral(".tab"), file);
    QVERIFY(w.LoadRsOrderToGrid());
    w.PrintOrderList(1, 0);
    QVERIFY2(msgs.calls.isEmpty(), qPrintable(msgs.LastText()));
    frmPreview *p = openPreview();
    QVERIFY(p);
    QVERIFY(!p->isModal());
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(QFileInfo(p->Sheet().FilePath()).fileName(), file);
    QString why;
    pages = PdfText::PrintedPages(p->Sheet(), &why);
    p->close();
    QVERIFY2(!pages.isEmpty(), qPrintable(why));
}

// A bill of the type with one line; orders (types below 10) are kept apart from stock bills.
bool addBill(DbAdo &db, int id, const QString &code, int type, const QString &goods, double amount, double price)
{
    const QString head = type < 10 ? QStringLiteral("JXC_Order") : QStringLiteral("JXC_IOCK");
    return db.ExecuteSqlParams(
               QStringLiteral("Insert Into ") + head
                   + QStringLiteral(" (ID, Code, OrderType, Customer, Vender, BillDate, TotalPrice, YSFMoney,"
                                    " YTMoney, CheckFlag, FlagE) Values (?, ?, ?, '甲', '乙', ?, ?, 0, 0, 1, 0)"),
               {id, code, type, QDateTime(QDate::currentDate(), QTime(9, 0)), amount * price})
           && db.ExecuteSqlParams(QStringLiteral("Insert Into ") + head
                                      + QStringLiteral("CJB (ID, BillCode, CLCode, CLName, Unit, Amount, Price,"
                                                       " SumP, OrderNo, IOType) Values (?, ?, 'G1', ?, '个', ?, ?, ?, 1, ?)"),
                                  // A sale's line goes out; so does a transfer's (its incoming twin is
                                  // the same line again).
                                  {id * 10, code, goods, amount, price, amount * price, type == 41 || type == 57 ? -1 : 1});
}

class TestShippedFormPrint : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        ResetRunState();
        gSysVer = 1;
    }

    // A new member typed into the shipped member form prints (打印 saves, then prints) on the
    // form's own template: its fields with their values, the operator who printed it.
    void recordFormPrints_data() { TestDb::AddKinds(); }
    void recordFormPrints()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        QTemporaryDir dir;
        QVERIFY(startProgram(dir));
        PrintWatch watch;
        bool ran = false;
        SetInputDialogRunner([&](dlgInputEx &dlg) {
            ran = true;
            dlg.show();
            InputExController &c = dlg.Ctl();
            for (const auto &[field, value] : {std::pair{"Code", "HY0901"}, std::pair{"Name", "林海"},
                                               std::pair{"MobileTel", "13900001111"}})
                if (ControlItem *i = c.Items()->GetItem(QLatin1String(field)))
                    i->SetText(QString::fromUtf8(value));
            watch.Arm();
            dlg.RunCommand(QStringLiteral("Print"));
            dlg.RunCommand(QStringLiteral("Cancel"));
        });
        RecordFormRequest r;
        r.operType = 2;
        r.gridType = 3001;
        r.table = QStringLiteral("Member");
        ObjectAddEdit(r);
        SetInputDialogRunner(nullptr);
        QVERIFY(ran);
        QVERIFY2(!env.msg.Saw(QStringLiteral("不存在")), qPrintable(env.msg.LastText()));
        QCOMPARE(watch.seen, 1);
        QCOMPARE(QFileInfo(watch.templatePath).fileName(), QStringLiteral("会员.tab"));
        QVERIFY2(!watch.pages.isEmpty(), qPrintable(watch.why));
        const QString printed = watch.pages.join(QString());
        for (const QString &s : {QStringLiteral("会员编号"), QStringLiteral("HY0901"), QStringLiteral("林海"),
                                 QStringLiteral("13900001111"), QStringLiteral("Admin")})
            QVERIFY2(printed.contains(s), qPrintable(s + QStringLiteral(" not in: ") + printed));
        QVERIFY2(leftOver(watch.pages).isEmpty(), qPrintable(printed));
    }

    // 套打 of every listed bill from each bill list prints at once in a print window of its own
    // that holds up nothing: the list starts on its grouped template, and every bill's lines
    // are on the pages.
    void batchPrintOfTheLists_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("orderType");
        QTest::addColumn<int>("msgId");
        QTest::addColumn<QString>("file");
        for (int kind : {int(TestDb::Local), int(TestDb::Server)}) {
            const char *k = kind == TestDb::Local ? "local" : "server";
            QTest::addRow("%s sales", k) << kind << 41 << 1404 << QStringLiteral("销售单据套打.tab");
            QTest::addRow("%s purchases", k) << kind << 31 << 1405 << QStringLiteral("采购单据套打.tab");
            QTest::addRow("%s purchase returns", k) << kind << 33 << 0 << QStringLiteral("采购退货单据套打.tab");
            QTest::addRow("%s sales returns", k) << kind << 42 << 0 << QStringLiteral("销售退货单据套打.tab");
            QTest::addRow("%s issues", k) << kind << 51 << 0 << QStringLiteral("领料单据套打.tab");
            QTest::addRow("%s transfers", k) << kind << 57 << 0 << QStringLiteral("调拨单据套打.tab");
            // Types without a template of their own print through the generic list.
            QTest::addRow("%s production receipts", k) << kind << 53 << 0 << QStringLiteral("单据套打.tab");
            QTest::addRow("%s purchase orders", k) << kind << 1 << 1609 << QStringLiteral("单据套打.tab");
        }
    }
    void batchPrintOfTheLists()
    {
        QFETCH(int, kind);
        QFETCH(int, orderType);
        QFETCH(int, msgId);
        QFETCH(QString, file);
        TESTDB_OPEN(env, kind);
        QTemporaryDir dir;
        QVERIFY(startProgram(dir));
        // Bill numbers as long as the program makes them.
        QVERIFY(addBill(*env.Db(), 1, QStringLiteral("XC202612179020101"), orderType, QStringLiteral("毛巾"), 2, 4.5));
        QVERIFY(addBill(*env.Db(), 2, QStringLiteral("XC202612179020102"), orderType, QStringLiteral("拖鞋"), 3, 10));
        QStringList pages;
        batchPrint(env.msg, orderType, msgId, file, pages);
        if (QTest::currentTestFailed())
            return;
        const QString printed = pages.join(QString());
        for (const QString &s : {QStringLiteral("XC202612179020101"), QStringLiteral("毛巾"), QStringLiteral("XC202612179020102"),
                                 QStringLiteral("拖鞋"), QStringLiteral("39.00"), QStringLiteral("Admin")})
            QVERIFY2(printed.contains(s), qPrintable(s + QStringLiteral(" not in: ") + printed));
        QVERIFY2(leftOver(pages).isEmpty(), qPrintable(printed));
    }

    // 套打 of money bills (payments, receipts) prints the chosen bills themselves, they have
    // no goods lines: one row a bill with its code, date, the other party, the account, the
    // amount and the note, through the money bills' grouped template, every name it holds
    // supplied, in a print window that holds up nothing.
    void batchPrintOfMoneyBills_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("orderType");
        QTest::addColumn<QString>("prefix");
        for (int kind : {int(TestDb::Local), int(TestDb::Server)}) {
            const char *k = kind == TestDb::Local ? "local" : "server";
            QTest::addRow("%s payments", k) << kind << 71 << QStringLiteral("FK");
            QTest::addRow("%s receipts", k) << kind << 81 << QStringLiteral("SK");
        }
    }
    void batchPrintOfMoneyBills()
    {
        QFETCH(int, kind);
        QFETCH(int, orderType);
        QFETCH(QString, prefix);
        TESTDB_OPEN(env, kind);
        QTemporaryDir dir;
        QVERIFY(startProgram(dir));
        const bool receipt = orderType == 81;
        const QString party = receipt ? QStringLiteral("Customer") : QStringLiteral("Vender");
        const QString account = receipt ? QStringLiteral("InAccount") : QStringLiteral("OutAccount");
        const struct
        {
            int id;
            const char *code, *who, *via, *note;
            double amount;
        } bills[] = {{1, "0002", "海港贸易", "现金", "三月货款", 1280.5}, {2, "0001", "东山商行", "工商银行", "定金", 365}};
        for (const auto &b : bills)
            QVERIFY(env.Db()->ExecuteSqlParams(
                QStringLiteral("Insert Into JXC_SFB (ID, Code, OrderType, %1, %2, BillDate, TotalPrice, Remark, CheckFlag, FlagE)"
                               " Values (?, ?, ?, ?, ?, ?, ?, ?, 1, 0)")
                    .arg(party, account),
                {b.id, prefix + QLatin1String(b.code), orderType, QString::fromUtf8(b.who), QString::fromUtf8(b.via),
                 QDateTime(QDate::currentDate(), QTime(9, 0)), b.amount, QString::fromUtf8(b.note)}));
        QStringList unknown;
        SetReportFillLogger([&unknown](const QString &, const QString &what) { unknown << what; });
        const auto quiet = qScopeGuard([] { SetReportFillLogger(nullptr); });
        QStringList pages;
        batchPrint(env.msg, orderType, 0, QStringLiteral("收付款单据套打.tab"), pages);
        if (QTest::currentTestFailed())
            return;
        const QString printed = pages.join(QString());
        // By code: the second bill entered prints first.
        const qsizetype first = printed.indexOf(prefix + QStringLiteral("0001")), second = printed.indexOf(prefix + QStringLiteral("0002"));
        QVERIFY2(first >= 0 && second > first, qPrintable(printed));
        for (const QString &s : {QStringLiteral("东山商行"), QStringLiteral("海港贸易"), QStringLiteral("工商银行"),
                                 QStringLiteral("现金"), QStringLiteral("定金"), QStringLiteral("三月货款"), QStringLiteral("365.00"),
                                 QStringLiteral("1280.50"), QStringLiteral("1645.50"), QDate::currentDate().toString(Qt::ISODate),
                                 QStringLiteral("Admin")})
            QVERIFY2(printed.contains(s), qPrintable(s + QStringLiteral(" not in: ") + printed));
        QVERIFY2(leftOver(pages).isEmpty(), qPrintable(printed));
        QVERIFY2(unknown.isEmpty(), qPrintable(unknown.join(QLatin1Char(' '))));
    }
};

SPADESK_TEST_MAIN(TestShippedFormPrint)
} // namespace tst_shippedformprint
#include "tst_shippedformprint.moc"
