// Batch printing from the bill finder: each bill is its own print job, a bill whose job fails
// is named and not counted as printed while the rest go on, bills that print once are left
// out when printed before, and the window asks for a selection and a template first.

#include "DbAdo.h"
#include "FindOrderPrint.h"
#include "RunState.h"
#include "RunValues.h"
#include "TestDb.h"
#include "VbRuntime.h"
#include "dlgFindOrder.h"
#include "mdlReg.h"
#include "mdlRights.h"
#include "mdlSqlConvert.h"

#include <QComboBox>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace
{
bool addBill(DbAdo &db, int id, const QString &code, int flagE = 0)
{
    return db.ExecuteSqlParams(
               QStringLiteral("Insert Into JXC_IOCK (ID, Code, OrderType, Customer, BillDate, TotalPrice, YSFMoney, YTMoney,"
                              " CheckFlag, FlagE) Values (?, ?, 41, '甲', ?, 10, 0, 0, 1, ?)"),
               {id, code, QDateTime(QDate::currentDate(), QTime(9, 0)), flagE})
           && db.ExecuteSqlParams(QStringLiteral("Insert Into JXC_IOCKCJB (ID, BillCode, CLCode, CLName, Amount, CJPrice, SumP)"
                                                 " Values (?, ?, 'G1', '毛巾', 1, 10, 10)"),
                                  {id + 100, code});
}

int printCount(DbAdo &db, const QString &code)
{
    RecordsetPtr rs = db.OpenRecordsetParams(
        QStringLiteral("Select PrintCount From JXC_OrderPrint Where OrderType = 41 And BillCode = ?"), {code});
    return !rs ? -1 : rs->Eof() ? 0 : Vb::CInt(rs->Value(0));
}

int flagE(DbAdo &db, const QString &code)
{
    RecordsetPtr rs = db.OpenRecordsetParams(QStringLiteral("Select FlagE From JXC_IOCK Where Code = ?"), {code});
    return rs && !rs->Eof() ? Vb::CInt(rs->Value(0)) : -99;
}

// A print that fails for the codes in failing and records what it was given.
struct FakePrint
{
    QStringList failing;
    QStringList printedCodes;
    QStringList lineCodes;
    BatchPrintFn Fn()
    {
        return [this](const QString &, Recordset &head, Recordset &lines, const PrintParms &parms, QString *why) {
            const QString code = parms.value(QStringLiteral("Code"));
            if (head.Fields(QStringLiteral("Code")).Text() != code)
                return false;
            for (lines.MoveFirst(); !lines.Eof(); lines.MoveNext())
                lineCodes << lines.Fields(QStringLiteral("BillCode")).Text();
            if (failing.contains(code)) {
                *why = QStringLiteral("打印机脱机");
                return false;
            }
            printedCodes << code;
            return true;
        };
    }
};
}  // namespace

class TestFindOrderPrint : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        ResetRunState();
        gRun().OperatorName = QStringLiteral("张三");
    }

    void batch_data() { TestDb::AddKinds(); }
    void batch()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        QVERIFY(addBill(db, 1, "S1"));
        QVERIFY(addBill(db, 2, "S2"));
        QVERIFY(addBill(db, 3, "S3"));
        QVERIFY(addBill(db, 4, "S4-void", -1));

        BatchPrintRequest r;
        r.orderType = 41;
        r.codes = {"S1", "S2", "S3", "S4-void"};
        r.templatePath = "unused.tab";
        r.man = "张三";
        r.when = QDateTime::currentDateTime();
        FakePrint fake;
        fake.failing = {"S2"};
        BatchPrintResult res = PrintBillsInBatch(db, r, fake.Fn());
        // The failed bill is named, the run went on past it, and only printed bills count.
        QCOMPARE(res.printed, (QStringList{"S1", "S3", "S4-void"}));
        QCOMPARE(res.failed.size(), 1);
        QVERIFY(res.failed.at(0).startsWith("S2"));
        QVERIFY(res.Report().contains("S2"));
        QVERIFY(res.Report().contains(QStringLiteral("打印失败")));
        QVERIFY(fake.lineCodes.contains("S1") && fake.lineCodes.contains("S3"));
        QCOMPARE(printCount(db, "S1"), 1);
        QCOMPARE(printCount(db, "S2"), 0);
        QCOMPARE(printCount(db, "S3"), 1);
        QCOMPARE(printCount(db, "S4-void"), 0);

        // Bills that print once: S1 was printed and is left out; S2 prints now and is marked
        // executed; an administrator may print S1 again.
        r.codes = {"S1", "S2"};
        r.printOnce = true;
        r.markExecuted = true;
        fake.failing.clear();
        fake.printedCodes.clear();
        res = PrintBillsInBatch(db, r, fake.Fn());
        QCOMPARE(res.refused, QStringList{"S1"});
        QCOMPARE(fake.printedCodes, QStringList{"S2"});
        QCOMPARE(printCount(db, "S1"), 1);
        QCOMPARE(printCount(db, "S2"), 1);
        QCOMPARE(flagE(db, "S2"), 1);
        QCOMPARE(flagE(db, "S1"), 0);
        r.mayReprint = true;
        r.codes = {"S1"};
        res = PrintBillsInBatch(db, r, fake.Fn());
        QVERIFY(res.Complete());
        QCOMPARE(printCount(db, "S1"), 2);
        // A code that names no bill fails without a count.
        r.codes = {"NONE"};
        res = PrintBillsInBatch(db, r, fake.Fn());
        QCOMPARE(res.failed.size(), 1);
        QCOMPARE(printCount(db, "NONE"), 0);
    }

    void window()
    {
        TESTDB_OPEN(env, TestDb::Local);
        DbAdo &db = *env.Db();
        QVERIFY(addBill(db, 1, "S1"));
        QVERIFY(addBill(db, 2, "S2"));
        QTemporaryDir dir;
        gRun().DftPathRpt = dir.path();
        FakePrint fake;
        fake.failing = {"S2"};
        dlgFindOrder::PrintBill = fake.Fn();

        dlgFindOrder w;
        w.Init(41);
        w.SetMsgID(1404);
        w.Load();
        QVERIFY(!w.RptFile().isEmpty());
        QVERIFY(w.LoadRsOrderToGrid());
        QCOMPARE(w.grdPage.Rows() - w.grdPage.FixedRows(), 2);

        // No template: told, nothing printed.
        env.msg.Clear();
        w.PrintOrderList(1, 0);
        QVERIFY(env.msg.LastText().startsWith(QStringLiteral("报表文件[")));
        QVERIFY(fake.printedCodes.isEmpty());

        RecordsetPtr rs = gDbSys->OpenRecordset("Select ParentPath From OrderList Where ID = 41");
        QVERIFY(rs && !rs->Eof());
        const QString tpl = FindOrderTemplatePath(dir.path(), rs->Fields("ParentPath").Text(), w.RptFile());
        QVERIFY(QDir().mkpath(QFileInfo(tpl).path()));
        QFile f(tpl);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();

        // Nothing selected.
        env.msg.Clear();
        for (int r = 0; r < w.grdPage.Rows(); ++r)
            w.grdPage.SetIsSelected(r, false);
        w.PrintOrderList(0, 0);
        QCOMPARE(env.msg.LastText(), QStringLiteral("请选中要打印的单据！"));

        // Without the print right of the bill type: refused, nothing printed.
        {
            auto perm = std::make_shared<clsPerm>();
            perm->UserID = gUserID;
            perm->MsgID = GetOrderMsgID(41);
            perm->PermString = "AAAAAAXAAA";
            gPermDict.insert(perm->Key(), perm);
            env.msg.Clear();
            w.PrintOrderList(1, 0);
            QVERIFY(env.msg.LastText().contains(QStringLiteral("用户")));
            QVERIFY(fake.printedCodes.isEmpty());
            gPermDict.clear();
        }

        // Everything: S2 fails and is named; S1 is counted.
        env.msg.Clear();
        w.PrintOrderList(1, 0);
        QCOMPARE(fake.printedCodes, QStringList{"S1"});
        QVERIFY(env.msg.LastText().contains("S2"));
        QVERIFY(!env.msg.LastText().contains("S1"));
        QCOMPARE(printCount(db, "S1"), 1);
        QCOMPARE(printCount(db, "S2"), 0);
        dlgFindOrder::PrintBill = nullptr;
    }

    // The bill type's templates: the one chosen last for the type, else none chosen; a choice
    // is kept for the next opening.
    void reportFiles()
    {
        TESTDB_OPEN(env, TestDb::Local);
        {
            dlgFindOrder w;
            w.Init(41);
            w.SetMsgID(1404);
            w.Load();
            QCOMPARE(w.cmbFile->count(), 1);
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

QTEST_MAIN(TestFindOrderPrint)
#include "tst_findorderprint.moc"
