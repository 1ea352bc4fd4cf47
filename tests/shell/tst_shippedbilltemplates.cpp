// Every template shipped for bills filled by the print job that uses it, through the program's
// own windows, on both engines: each bill window prints its bill type's own templates, each
// bill finder 套打s its grouped ones, the front desk prints the guest's bill, the settlement
// receipt and the shift handover. The program logs every field or parameter a template names
// that its job does not supply (such a cell prints empty); the log must stay clean, and every
// template must have printed the bill's code to PDF. No template ships that no test fills.

#include "DbAdo.h"
#include "ShippedPrintFixture.h"
#include "FormHosts.h"
#include "InputExController.h"
#include "MsgService.h"
#include "PdfText.h"
#include "ReportSheet.h"
#include "RunState.h"
#include "RunValues.h"
#include "ShippedReports.h"
#include "TestDb.h"
#include "TestMain.h"
#include "VbRuntime.h"
#include "Wiring.h"
#include "WindowOpeners.h"
#include "clsOrder.h"
#include "dlgFindOrder.h"
#include "dlgInputEx.h"
#include "dlgOrder.h"
#include "frmPreview.h"
#include "mdlDbSys.h"
#include "mdlDoc.h"
#include "HotelSettle.h"
#include "clsHotel.h"
#include "dlgHotelJBGL.h"
#include "mdlGrid.h"
#include "mdlSettle.h"
#include "mdlShift.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace tst_shippedbilltemplates
{
using namespace ShippedPrint;

namespace
{
bool addBill(DbAdo &db, int id, const QString &code, int type)
{
    return db.ExecuteSqlParams(
               QStringLiteral("Insert Into JXC_IOCK (ID, Code, OrderType, Customer, Vender, OutCK, InCK, BillDate, TotalPrice,"
                              " YSFMoney, YTMoney, CheckFlag, FlagE, BillMan) Values (?, ?, ?, '甲', '乙', '总仓', '分仓', ?, 9, 0, 0,"
                              " 1, 0, 'Admin')"),
               {id, code, type, QDateTime(QDate::currentDate(), QTime(9, 0))})
           && db.ExecuteSqlParams(QStringLiteral("Insert Into JXC_IOCKCJB (ID, BillCode, CLCode, CLName, Unit, Amount, Price,"
                                                 " CJPrice, SumP, OrderNo, IOType) Values (?, ?, 'G1', '毛巾', '条', 3, 3, 3,"
                                                 " 9, 1, -1)"),
                                  {id * 10, code});
}
}  // namespace

class TestShippedBillTemplates : public QObject
{
    Q_OBJECT
private slots:
    void init() { Reset(); }

    void everyTemplateResolves_data() { TestDb::AddKinds(); }
    void everyTemplateResolves()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        QTemporaryDir dir;
        QVERIFY(startProgram(dir));
        QVERIFY(db.ExecuteSql("Update Sys_Info Set Cont = '海天浴场' Where Code = 'CorpName'"));

        // Bill windows and the bill finder: every template offered for every bill type.
        QSet<QString> expected;
        RegisterBillWindowOpeners();
        RecordsetPtr bills = gDbSys->OpenRecordset(QString::fromLatin1(kBillTemplatesSql));
        QVERIFY(bills);
        int id = 0;
        for (; !bills->Eof(); bills->MoveNext()) {
            const int type = Vb::CInt(bills->Value(QStringLiteral("ID")));
            const QString file = bills->Fields("FileName").Text();
            const QString path = templatePath(bills->Fields("ParentPath").Text(), file);
            expected.insert(path);
            ReportSheet sheet;
            QVERIFY2(sheet.Load(path), qPrintable(path));
            ++id;
            const QString code = QStringLiteral("7%1").arg(id, 4, 10, QLatin1Char('0'));
            QVERIFY(addBill(db, id, code, type));
            if (sheet.IsMainDetail()) {
                // One bill's header over its lines: the bill window prints it.
                clsOrder bill;
                bill.ID = id;
                bill.Code = code;
                bill.SetOrderType(type);
                QVERIFY2(gOpeners().bills.SavedBill(bill, type, false).Ok(), qPrintable(path));
                dlgOrder *w = nullptr;
                for (QWidget *t : QApplication::topLevelWidgets())
                    if (auto *d = qobject_cast<dlgOrder *>(t); d && d->isVisible())
                        w = d;
                QVERIFY2(w, qPrintable(path));
                w->Logic().ChooseReportFile(int(w->Logic().ReportFiles.indexOf(file)));
                QVERIFY2(w->Logic().ProcPrintPreview(0, 0, 0), qPrintable(path + QStringLiteral(": ") + env.msg.LastText()));
                w->close();
                delete w;
            } else {
                // A grouped list: 套打 from the bill type's finder.
                dlgFindOrder f;
                f.Init(type);
                f.Load();
                f.cmbFile->setCurrentIndex(f.cmbFile->findText(file));
                f.cmbFile_Click();
                QVERIFY(f.LoadRsOrderToGrid());
                f.PrintOrderList(1, 0);
                // Its print window stays open on its own: read, then closed by its user.
                for (int i = 0; i < 200 && !printed().contains(path); ++i) {
                    for (QWidget *t : QApplication::topLevelWidgets())
                        if (auto *p = qobject_cast<frmPreview *>(t); p && p->isVisible() && !p->Sheet().FilePath().isEmpty()) {
                            printed().insert(QDir::cleanPath(p->Sheet().FilePath()), PdfText::PrintedPages(p->Sheet()).join(QString()));
                            p->close();
                        }
                    QTest::qWait(10);
                }
            }
            QVERIFY2(printed().contains(path), qPrintable(path + QStringLiteral(": ") + env.msg.LastText()));
            QVERIFY2(printed().value(path).contains(code), qPrintable(path + QStringLiteral(": ") + printed().value(path)));
        }

        // The front desk: a guest's bill, the receipt of its settlement, the shift handover.
        QVERIFY(db.ExecuteSql("Insert Into Hotel_BKKD (ID, BillCode, Code, Customer, BeginDate, RZState, TotalPrice) "
                              "Values (1, '80001', '101', '王五', #2024-03-10 13:00:00#, '正在消费', 58)"));
        QVERIFY(db.ExecuteSql("Insert Into Hotel_XFMX (ID, BillCode, OrderNo, CLCode, CLName, Amount, CJPrice, Price, SumP) "
                              "Values (1, '80001', 1, 'YL01', '足疗', 1, 58, 58, 58)"));
        QVERIFY(db.ExecuteSql("Insert Into Hotel_SFB (ID, BillCode, TotalPrice) Values (1, '90001', 58)"));
        QVERIFY(db.ExecuteSql("Insert Into Hotel_JBGL (ID, BeginDate, BillDate, JBMan, BillMan, SJMoney, JJMoney) "
                              "Values (1, #2024-03-10 08:00:00#, #2024-03-10 20:00:00#, '小王', '小李', 1400, 100)"));
        QVERIFY(PrintGuestBill(nullptr, db, QStringLiteral("80001"), 0));
        QVERIFY(printed().value(QDir::cleanPath(GuestBillTemplate())).contains(QStringLiteral("80001")));
        clsHotel paid;
        paid.BillCode = QStringLiteral("90001");
        paid.BillMan = gUserName;
        SettlePrep prep;
        auto stay = std::make_shared<clsHotel>();
        stay->BillCode = QStringLiteral("80001");
        stay->Code = QStringLiteral("101");
        prep.Bills << stay;
        QVERIFY(PrintSettleReceipt(nullptr, db, paid, prep, 0));
        QVERIFY(printed().value(QDir::cleanPath(SettleReceiptTemplate())).contains(QStringLiteral("足疗")));
        QTemporaryDir out;
        QString why;
        const QString handover = out.filePath(QStringLiteral("handover.pdf"));
        QVERIFY2(ExportHandoverPdf(db, dlgHotelJBGL::HandoverTemplate(), handover, &why), qPrintable(why));
        printed().insert(QDir::cleanPath(dlgHotelJBGL::HandoverTemplate()), PdfText::PagesOf(handover).join(QString()));
        for (const QString &path : {GuestBillTemplate(), SettleReceiptTemplate(), dlgHotelJBGL::HandoverTemplate()})
            expected.insert(QDir::cleanPath(path));
        QVERIFY(printed().value(QDir::cleanPath(GuestBillTemplate())).contains(QStringLiteral("海天浴场")));

        const QStringList unknown = unknownNames();
        QVERIFY2(unknown.isEmpty(), qPrintable(unknown.join(QLatin1Char('\n'))));
        for (auto it = printed().cbegin(); it != printed().cend(); ++it)
            QVERIFY2(!it.value().startsWith(QStringLiteral("not ")), qPrintable(it.key() + QStringLiteral(": ") + it.value()));
        QVERIFY(!expected.isEmpty());
    }

    // A printed bill's total is the bill's: the sum of its lines' stored amounts, not of their
    // unrounded quantity times price, in every shipped bill template; each line prints its
    // stored amount. The audited bill prints who audited it.
    void printedTotalIsTheBills_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QList<double>>("lines");  // quantity, price, stored amount, ...
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("unrounded");  // what the products add up to
        const QList<double> receipt{3, 4.259, 12.78, 2, 1.958, 3.92};
        for (const auto &[kind, engine] : {std::pair{int(TestDb::Local), "sqlite"}, std::pair{int(TestDb::Server), "postgres"}}) {
            if (!TestDb::KindWanted(kind))
                continue;
            for (const char *file : {"采购单", "销售单", "销售退货单", "采购退货单", "领料单", "会员消费单"})
                QTest::addRow("%s %s", file, engine) << kind << QString::fromUtf8(file) << receipt << "16.70" << "16.69";
            QTest::addRow("调拨单 %s", engine) << kind << QStringLiteral("调拨单") << QList<double>{7, 1.7936, 12.55} << "12.55"
                                             << "12.56";
        }
    }
    void printedTotalIsTheBills()
    {
        QFETCH(int, kind);
        QFETCH(QString, file);
        QFETCH(QList<double>, lines);
        QFETCH(QString, total);
        QFETCH(QString, unrounded);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        QTemporaryDir dir;
        QVERIFY(startProgram(dir));
        RegisterBillWindowOpeners();
        RecordsetPtr offered = gDbSys->OpenRecordsetParams(
            QStringLiteral("Select L.ID, L.ParentPath From OrderList As L Inner Join OrderDftRpt As R On R.ObjID = L.ID"
                           " Where R.FileName = ? Order By L.ID"),
            {file});
        QVERIFY(offered && !offered->Eof());
        const int type = Vb::CInt(offered->Value(QStringLiteral("ID")));
        const QString path = templatePath(offered->Fields("ParentPath").Text(), file);
        const QString code = QStringLiteral("70001");
        QVERIFY(db.ExecuteSqlParams(QStringLiteral("Insert Into JXC_IOCK (ID, Code, OrderType, Customer, Vender, OutCK, InCK,"
                                                   " BillDate, TotalPrice, CheckFlag, FlagE, BillMan, AuthMan) Values (1, ?, ?,"
                                                   " '甲', '乙', '总仓', '前台仓', ?, ?, 1, 0, 'Admin', '李审核')"),
                                    {code, type, QDateTime(QDate::currentDate(), QTime(9, 0)), total.toDouble()}));
        for (int i = 0; i + 2 < lines.size(); i += 3)
            QVERIFY(db.ExecuteSqlParams(QStringLiteral("Insert Into JXC_IOCKCJB (ID, BillCode, CLCode, CLName, Unit, Amount,"
                                                       " Price, CJPrice, SumP, OrderNo, IOType) Values (?, ?, ?, '毛巾', '条', ?,"
                                                       " ?, ?, ?, ?, -1)"),
                                        {i + 1, code, QStringLiteral("G%1").arg(i), lines[i], lines[i + 1], lines[i + 1],
                                         lines[i + 2], i + 1}));
        clsOrder bill;
        bill.ID = 1;
        bill.Code = code;
        bill.SetOrderType(type);
        QVERIFY(gOpeners().bills.SavedBill(bill, type, false).Ok());
        dlgOrder *w = nullptr;
        for (QWidget *t : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<dlgOrder *>(t); d && d->isVisible())
                w = d;
        QVERIFY(w);
        w->Logic().ChooseReportFile(int(w->Logic().ReportFiles.indexOf(file)));
        QVERIFY2(w->Logic().ProcPrintPreview(0, 0, 0), qPrintable(env.msg.LastText()));
        w->close();
        delete w;
        const QString text = printed().value(path);
        QVERIFY2(text.contains(QStringLiteral("合计")) && text.contains(total), qPrintable(path + QStringLiteral(": ") + text));
        QVERIFY2(!text.contains(unrounded), qPrintable(text));
        static const QRegularExpression audited(QStringLiteral("审核：\\s*李审核"));
        QVERIFY2(text.contains(audited), qPrintable(text));
        for (int i = 2; i < lines.size(); i += 3)
            QVERIFY2(text.contains(QString::number(lines[i], 'f', 2)), qPrintable(text));
    }

    // Every template in the shipped report folder is one the shipped-template tests fill: one
    // the record and bill rows offer, the front desk's, or one another program prints
    // (FilledElsewhere). Any other would sit in the folder for users to choose, its names
    // supplied by no job. The configuration rows are the same file whichever engine holds
    // the account set.
    void everyShippedTemplateIsFilled()
    {
        TESTDB_OPEN(env, TestDb::Local);
        QTemporaryDir dir;
        QVERIFY(UseShippedReports(dir.path()));
        QSet<QString> filled;
        for (const char *sql : {kRecordTemplatesSql, kBillTemplatesSql}) {
            RecordsetPtr rs = gDbSys->OpenRecordset(QString::fromLatin1(sql));
            QVERIFY(rs);
            for (; !rs->Eof(); rs->MoveNext())
                filled.insert(templatePath(rs->Fields("ParentPath").Text(), rs->Fields("FileName").Text()));
        }
        for (const QString &path : {GuestBillTemplate(), SettleReceiptTemplate(), dlgHotelJBGL::HandoverTemplate()})
            filled.insert(QDir::cleanPath(path));
        for (const QString &file : FilledElsewhere()) {
            const QString path = QDir::cleanPath(dir.filePath(file));
            QVERIFY2(QFileInfo::exists(path), qPrintable(file + QStringLiteral(" is not shipped")));
            filled.insert(path);
        }
        QStringList orphans;
        for (QDirIterator it(dir.path(), {QStringLiteral("*.tab")}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
            if (const QString path = QDir::cleanPath(it.next()); !filled.contains(path))
                orphans << QDir(dir.path()).relativeFilePath(path);
        QVERIFY2(orphans.isEmpty(), qPrintable(QStringLiteral("filled by no test: ") + orphans.join(QLatin1Char(' '))));
    }
};

SPADESK_TEST_MAIN(TestShippedBillTemplates)
} // namespace tst_shippedbilltemplates
#include "tst_shippedbilltemplates.moc"
