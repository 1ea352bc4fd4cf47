// Batch printing from the bill finder: the lines of every chosen bill, each bill's lines
// together, fill one grouped report shown in one preview; a report that prints one bill's
// header over its lines is refused, and the window asks for a selection and a template first.

#include "DbAdo.h"
#include "FindOrderPrint.h"
#include "FormHosts.h"
#include "PdfText.h"
#include "ReportRenderer.h"
#include "ReportSheet.h"
#include "RunState.h"
#include "RunValues.h"
#include "ShippedReports.h"
#include "TestDb.h"
#include "TestMain.h"
#include "VbRuntime.h"
#include "dlgFindOrder.h"
#include "mdlReg.h"
#include "mdlRights.h"
#include "mdlSqlConvert.h"

#include <QComboBox>
#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace tst_findorderprint
{
bool addBill(DbAdo &db, int id, const QString &code, int orderType = 41)
{
    return db.ExecuteSqlParams(
               QStringLiteral("Insert Into JXC_IOCK (ID, Code, OrderType, Customer, BillDate, TotalPrice, YSFMoney, YTMoney,"
                              " CheckFlag, FlagE) Values (?, ?, ?, '甲', ?, 10, 0, 0, 1, 0)"),
               {id, code, orderType, QDateTime(QDate::currentDate(), QTime(9, 0))})
           && db.ExecuteSqlParams(QStringLiteral("Insert Into JXC_IOCKCJB (ID, BillCode, CLCode, CLName, Amount, Price, SumP,"
                                                 " OrderNo, IOType) Values (?, ?, 'G2', '拖鞋', 2, 4, 8, 2, -1),"
                                                 " (?, ?, 'G1', '毛巾', 1, 10, 10, 1, -1)"),
                                  {id * 10, code, id * 10 + 1, code});
}

// Writes a template: a grouped one, or one that prints one bill's header over its lines.
bool writeTemplate(const QString &path, bool mainDetail)
{
    ReportSheet sheet;
    sheet.SetRows(3);
    sheet.SetCols(3);
    sheet.SetText(2, 1, QStringLiteral("@BillCode"));
    sheet.SetText(2, 2, QStringLiteral("@CLName"));
    if (mainDetail)
        sheet.CellRef(1, 1).userNumber = 1;
    return QDir().mkpath(QFileInfo(path).path()) && sheet.Save(path);
}

using PrintService = std::remove_cvref_t<decltype(gFormServices().ShowPrint)>;

// The print window as the finder opens it, filling the template from what it is given and
// writing it to pdf; *why says what failed.
PrintService PrintsTo(const QString &pdf, QString *why)
{
    return [pdf, why](const QString &path, RecordsetPtr main, RecordsetPtr detail, const QMap<QString, QString> &parms, int) {
        ReportParams params;
        for (auto it = parms.cbegin(); it != parms.cend(); ++it)
            params.Add(it.key(), it.value());
        const ReportTable m = ReportTable::FromRecordset(main.get());
        const ReportTable d = ReportTable::FromRecordset(detail.get());
        ReportSheet sheet;
        return sheet.Load(path, why) && sheet.Fill(&m, &d, params, nullptr, QString(), why)
               && ReportRenderer::ExportPdf(sheet, pdf, why);
    };
}

struct Preview
{
    int calls = 0;
    int openType = -1;
    QStringList lines;  // bill code and goods of each line, in order
};

class TestFindOrderPrint : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        ResetRunState();
        gRun().OperatorName = QStringLiteral("张三");
    }

    void window_data() { TestDb::AddKinds(); }
    void window()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        QVERIFY(addBill(db, 1, "S1"));
        QVERIFY(addBill(db, 2, "S2"));
        QVERIFY(addBill(db, 3, "S3"));
        QVERIFY(addBill(db, 4, "S4"));
        QTemporaryDir dir;
        gRun().DftPathRpt = dir.path();
        Preview preview;
        gFormServices().ShowPrint = [&preview](const QString &, RecordsetPtr main, RecordsetPtr detail,
                                               const QMap<QString, QString> &, int openType) {
            ++preview.calls;
            preview.openType = openType;
            preview.lines.clear();
            if (main)
                return false;
            for (detail ? detail->MoveFirst() : void(); detail && !detail->Eof(); detail->MoveNext())
                preview.lines << detail->Fields(QStringLiteral("BillCode")).Text() + QLatin1Char(' ')
                                     + detail->Fields(QStringLiteral("CLName")).Text();
            return true;
        };

        dlgFindOrder w;
        w.Init(41);
        w.SetMsgID(1404);
        w.Load();
        QVERIFY(!w.RptFile().isEmpty());
        QVERIFY(w.LoadRsOrderToGrid());
        FlexGrid &g = w.grdPage;
        QCOMPARE(g.Rows() - g.FixedRows(), 4);
        const auto select = [&g](const QStringList &codes) {
            for (int r = 0; r < g.Rows(); ++r)
                g.SetIsSelected(r, r >= g.FixedRows() && codes.contains(g.TextMatrix(r, g.ColIndex("Code"))));
        };

        // No template: told, nothing shown.
        env.msg.Clear();
        w.PrintOrderList(1, 0);
        QVERIFY(env.msg.LastText().startsWith(QStringLiteral("报表文件[")));
        QCOMPARE(preview.calls, 0);

        RecordsetPtr rs = gDbSys->OpenRecordset("Select ParentPath From OrderList Where ID = 41");
        QVERIFY(rs && !rs->Eof());
        const QString tpl = FindOrderTemplatePath(dir.path(), rs->Fields("ParentPath").Text(), w.RptFile());

        // A report of one bill's header over its lines cannot hold several bills.
        QVERIFY(writeTemplate(tpl, true));
        select({"S1", "S2"});
        env.msg.Clear();
        w.PrintOrderList(0, 0);
        QCOMPARE(env.msg.LastText(), QStringLiteral("系统检测到该报表为主从报表，套打只能打印分组报表形式报表！"));
        QCOMPARE(preview.calls, 0);

        QVERIFY(writeTemplate(tpl, false));
        // Nothing selected.
        select({});
        env.msg.Clear();
        w.PrintOrderList(0, 0);
        QCOMPARE(env.msg.LastText(), QStringLiteral("请选中要打印的单据！"));
        QCOMPARE(preview.calls, 0);

        // Without the print right of the bill type: refused, nothing shown.
        {
            auto perm = std::make_shared<clsPerm>();
            perm->UserID = gUserID;
            perm->MsgID = GetOrderMsgID(41);
            perm->PermString = "AAAAAAXAAA";
            gPermDict.insert(perm->Key(), perm);
            env.msg.Clear();
            select({"S1"});
            w.PrintOrderList(0, 0);
            QVERIFY(env.msg.LastText().contains(QStringLiteral("用户")));
            QCOMPARE(preview.calls, 0);
            gPermDict.clear();
        }

        // Three bills chosen: one preview of their lines, each bill's lines together in order.
        select({"S3", "S1", "S2"});
        env.msg.Clear();
        w.PrintOrderList(0, 0);
        QCOMPARE(preview.calls, 1);
        QCOMPARE(preview.openType, 0);
        QCOMPARE(preview.lines, (QStringList{"S1 毛巾", "S1 拖鞋", "S2 毛巾", "S2 拖鞋", "S3 毛巾", "S3 拖鞋"}));
        // 打印所有: every listed bill.
        w.PrintOrderList(1, 0);
        QCOMPARE(preview.calls, 2);
        QCOMPARE(preview.lines.size(), 8);
        // 报表设置 opens the template for design.
        w.PrintOrderList(0, 1);
        QCOMPARE(preview.calls, 3);
        QCOMPARE(preview.openType, 1);
        gFormServices().ShowPrint = nullptr;
    }

    // 会员消费单 prints one bill over its lines with its own template; beside it the finder
    // offers the grouped list of the bills' lines, chosen until the user chooses, and 套打
    // fills it with the lines of every chosen bill, printed page by page.
    void memberConsumptionBatch_data() { TestDb::AddKinds(); }
    void memberConsumptionBatch()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        QVERIFY(addBill(db, 1, "HY1", 46));
        QVERIFY(addBill(db, 2, "HY2", 46));
        QTemporaryDir dir;
        QVERIFY(UseShippedReports(dir.path()));
        QString shown;
        QString why;
        const QString pdf = dir.filePath(QStringLiteral("batch.pdf"));
        const PrintService print = PrintsTo(pdf, &why);
        gFormServices().ShowPrint = [&](const QString &path, RecordsetPtr main, RecordsetPtr detail,
                                        const QMap<QString, QString> &parms, int openType) {
            shown = path;
            return print(path, main, detail, parms, openType);
        };

        dlgFindOrder w;
        w.Init(46);
        w.Load();
        QCOMPARE(w.cmbFile->count(), 2);
        QCOMPARE(w.cmbFile->itemText(0), QStringLiteral("会员消费单"));
        QCOMPARE(w.cmbFile->currentText(), QStringLiteral("会员消费单据套打"));
        QVERIFY(w.LoadRsOrderToGrid());
        env.msg.Clear();
        w.PrintOrderList(1, 0);
        QVERIFY2(env.msg.calls.isEmpty(), qPrintable(env.msg.LastText()));
        QCOMPARE(QFileInfo(shown).fileName(), QStringLiteral("会员消费单据套打.tab"));
        const QStringList pages = PdfText::PagesOf(pdf);
        QVERIFY2(!pages.isEmpty(), qPrintable(why));
        const QString text = pages.join(QLatin1Char('\f'));
        for (const char *printed : {"会员消费单据", "HY1", "HY2", "毛巾", "拖鞋"})
            QVERIFY2(text.contains(QString::fromUtf8(printed)), qPrintable(text));
        gFormServices().ShowPrint = nullptr;
    }

    // A transfer moves each of its lines twice, out of one warehouse and into the other: its
    // 套打 prints each line once, with the bill's own totals, and the bill's number at its
    // longest (the day's 9,999th bill of a four-digit operator) whole, clear of the goods code
    // beside it.
    void transferBatch_data() { TestDb::AddKinds(); }
    void transferBatch()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        const QString code = QStringLiteral("DB2026121790009999");
        QVERIFY(db.ExecuteSqlParams(
            QStringLiteral("Insert Into JXC_IOCK (ID, Code, OrderType, OutCK, InCK, BillDate, TotalPrice, YSFMoney, YTMoney,"
                           " CheckFlag, FlagE) Values (1, ?, 57, '前台仓', '总仓', ?, 90, 0, 0, 1, 0)"),
            {code, QDateTime(QDate::currentDate(), QTime(9, 0))}));
        int id = 0;
        for (const auto &[goods, name, price] : {std::tuple{"6901234567892", "毛巾", 5.0}, std::tuple{"6901234567908", "拖鞋", 2.5}}) {
            ++id;
            for (const auto &[io, warehouse] : {std::pair{-1, "前台仓"}, std::pair{1, "总仓"}})
                QVERIFY(db.ExecuteSqlParams(
                    QStringLiteral("Insert Into JXC_IOCKCJB (ID, BillCode, CLCode, CLName, Unit, Amount, Price, SumP, OrderNo,"
                                   " IOType, CKName) Values (?, ?, ?, ?, '条', 12, ?, ?, ?, ?, ?)"),
                    {id * 10 + io, code, QString::fromUtf8(goods), QString::fromUtf8(name), price, 12 * price, id, io,
                     QString::fromUtf8(warehouse)}));
        }
        QTemporaryDir dir;
        QVERIFY(UseShippedReports(dir.path()));
        const QString pdf = dir.filePath(QStringLiteral("transfer.pdf"));
        QString why;
        gFormServices().ShowPrint = PrintsTo(pdf, &why);
        dlgFindOrder w;
        w.Init(57);
        w.Load();
        QCOMPARE(w.cmbFile->currentText(), QStringLiteral("调拨单据套打"));
        QVERIFY(w.LoadRsOrderToGrid());
        env.msg.Clear();
        w.PrintOrderList(1, 0);
        gFormServices().ShowPrint = nullptr;
        QVERIFY2(env.msg.calls.isEmpty(), qPrintable(env.msg.LastText()));
        const QString text = PdfText::PagesOf(pdf).join(QLatin1Char('\f'));
        QVERIFY2(!text.isEmpty(), qPrintable(why));
        QCOMPARE(text.count(QStringLiteral("毛巾")), 1);
        QCOMPARE(text.count(QStringLiteral("拖鞋")), 1);
        static const QRegularExpression totals(QStringLiteral("合计\\s+24\\s+90\\.00"));
        QVERIFY2(text.contains(totals), qPrintable(text));

        QString crowded;
        QCOMPARE(PdfText::WholeAndClear(PdfText::WordsOf(pdf), code, &crowded), 2);
        QVERIFY2(crowded.isEmpty(), qPrintable(crowded));
    }

    // The bill type's templates: the one chosen last for the type, else none chosen; a choice
    // is kept for the next opening.
    void reportFiles()
    {
        TESTDB_OPEN(env, TestDb::Local);
        // Without the list that ships for it: the bill type's own template, and the generic
        // grouped list since the own one cannot hold several bills.
        QVERIFY(gDbSys->ExecuteSql("Delete From OrderDftRpt Where ObjID = 41"));
        {
            dlgFindOrder w;
            w.Init(41);
            w.SetMsgID(1404);
            w.Load();
            QCOMPARE(w.cmbFile->count(), 2);
            QCOMPARE(w.cmbFile->itemText(1), QStringLiteral("单据套打"));
            QCOMPARE(w.cmbFile->currentText(), w.RptFile());
        }
        QVERIFY(gDbSys->ExecuteSql("Insert Into OrderDftRpt (ID, ObjID, FileName, OrderNo) Values "
                                   "(901, 41, '甲单.tab', 1), (902, 41, '乙单.tab', 2)"));
        WriteSetting("dlgFindOrdercmbFile41", 1);
        dlgFindOrder w;
        w.Init(41);
        w.SetMsgID(1404);
        w.Load();
        QCOMPARE(w.cmbFile->count(), 2);
        QCOMPARE(w.RptFile(), QStringLiteral("乙单.tab"));
        w.cmbFile->setCurrentIndex(0);
        w.cmbFile_Click();
        QCOMPARE(w.RptFile(), QStringLiteral("甲单.tab"));
        QCOMPARE(ReadSetting("dlgFindOrdercmbFile41", -1).toInt(), 0);
    }
};

SPADESK_TEST_MAIN(TestFindOrderPrint)
} // namespace tst_findorderprint
#include "tst_findorderprint.moc"
