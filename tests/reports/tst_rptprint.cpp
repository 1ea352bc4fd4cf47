// Printing through templates without the preview: the parameter cells a dictionary fills,
// one bill printed directly with its header and lines (or its lines alone), and the
// group-data condition of an analysis query.

#include "RunState.h"
#include "RunValues.h"
#include "TestDb.h"
#include "TestMain.h"
#include "clsOrder.h"
#include "mdlRights.h"
#include "mdlRptPrint.h"
#include "mdlSoftParm.h"

#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QTemporaryDir>
#include <QtTest>

namespace tst_rptprint
{
// Prints the bill of the type and code directly through the template at path into out.pdf
// beside it.
bool printedToPdf(int type, const QString &code, ReportSheet &rpt, const QString &path, DbAdo &db, QString *error)
{
    clsOrder order;
    order.SetOrderType(type);
    order.Code = code;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QFileInfo(path).dir().filePath(QStringLiteral("out.pdf")));
    return PrintOrder(order, rpt, path, printer, &db, error);
}

class TestRptPrint : public QObject
{
    Q_OBJECT
private slots:
    void init() { ResetRunState(); }

    void userValues_data()
    {
        QTest::addColumn<QString>("userValue");
        QTest::addColumn<QString>("text");
        QTest::newRow("one name") << "billman" << "张三";
        QTest::newRow("capitals and blanks") << "  BillMan " << "张三";
        QTest::newRow("two names") << "l_name|billman" << "本店张三";
        QTest::newRow("missing keeps the design") << "nothing" << "设计";
        QTest::newRow("joined, none found") << "a|b" << "";
        QTest::newRow("no user value") << "" << "设计";
    }
    void userValues()
    {
        QFETCH(QString, userValue);
        QFETCH(QString, text);
        ReportSheet rpt;
        rpt.SetText(2, 3, QStringLiteral("设计"));
        rpt.CellRef(2, 3).userString = userValue;
        ReportParams parms;
        parms.Set(QStringLiteral("BillMan"), QStringLiteral("张三"));
        parms.Set(QStringLiteral("l_name"), QStringLiteral("本店"));
        CalcRptUserValue(rpt, 1, parms);
        QCOMPARE(rpt.Text(2, 3), text);
    }

    // A template marked 1 in cell (1, 1) binds the bill's header and lines; any other binds
    // the lines alone, so a header field stays empty. A bill code with an apostrophe prints
    // like any other.
    void printOrder_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("mainDetail");
        QTest::addColumn<QString>("title");
        for (int kind : {0, 1}) {
            QTest::addRow("%s header and lines", kind ? "postgres" : "sqlite") << kind << 1 << "单号 CG'1";
            QTest::addRow("%s lines alone", kind ? "postgres" : "sqlite") << kind << 0 << "单号 ";
        }
    }
    void printOrder()
    {
        QFETCH(int, kind);
        QFETCH(int, mainDetail);
        QFETCH(QString, title);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        QVERIFY(db.ExecuteSql("Insert Into JXC_Order (ID, Code, OrderType) Values (1, 'CG''1', 1)"));
        QVERIFY(db.ExecuteSql("Insert Into JXC_OrderCJB (ID, BillCode, CLName, Amount, OrderNo) Values (1, 'CG''1', '啤酒', 2, 1)"));
        QVERIFY(db.ExecuteSql("Insert Into JXC_OrderCJB (ID, BillCode, CLName, Amount, OrderNo) Values (2, 'CG''1', '可乐', 3, 2)"));
        QVERIFY(db.ExecuteSql("Insert Into JXC_OrderCJB (ID, BillCode, CLName, Amount, OrderNo) Values (3, 'CG2', '别的单', 9, 1)"));

        QTemporaryDir dir;
        ReportSheet design;
        design.CellRef(1, 1).userNumber = mainDetail;
        design.SetText(1, 1, QStringLiteral("单号 {main.Code}"));
        design.SetText(2, 1, QStringLiteral("{detail.CLName}"));
        design.SetText(3, 1, QStringLiteral("=SUM(detail.Amount)"));
        const QString path = dir.filePath(QStringLiteral("采购单.tab"));
        QVERIFY(design.Save(path));

        ReportSheet rpt;
        QString error;
        QVERIFY2(printedToPdf(1, QStringLiteral("CG'1"), rpt, path, db, &error), qPrintable(error));
        QVERIFY(QFileInfo(dir.filePath(QStringLiteral("out.pdf"))).size() > 0);
        QCOMPARE(rpt.Text(1, 1).trimmed(), title.trimmed());
        QCOMPARE(rpt.Text(2, 1), QStringLiteral("啤酒"));
        QCOMPARE(rpt.Text(3, 1), QStringLiteral("可乐"));
        QCOMPARE(rpt.Text(4, 1).toDouble(), 5.0);

        // A missing template prints nothing and says why.
        QVERIFY(!printedToPdf(1, QStringLiteral("CG'1"), rpt, dir.filePath(QStringLiteral("没有.tab")), db, &error));
        QVERIFY(!error.isEmpty());
    }

    // A transfer's lines are stored once per warehouse, out of one and into the other: printed
    // directly, each line prints once and the total is the bill's.
    void printOrderTransfer_data() { TestDb::AddKinds(); }
    void printOrderTransfer()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        QVERIFY(db.ExecuteSql("Insert Into JXC_IOCK (ID, Code, OrderType, OutCK, InCK) Values (1, 'DB1', 57, '前台仓', '总仓')"));
        QVERIFY(db.ExecuteSql("Insert Into JXC_IOCKCJB (ID, BillCode, CLCode, CLName, Amount, SumP, OrderNo, IOType, CKName)"
                              " Values (1, 'DB1', 'G1', '毛巾', 12, 60, 1, -1, '前台仓'), (2, 'DB1', 'G1', '毛巾', 12, 60, 1, 1, '总仓'),"
                              " (3, 'DB1', 'G2', '拖鞋', 12, 30, 2, -1, '前台仓'), (4, 'DB1', 'G2', '拖鞋', 12, 30, 2, 1, '总仓')"));
        QTemporaryDir dir;
        ReportSheet design;
        design.SetText(1, 1, QStringLiteral("{detail.CLName}"));
        design.SetText(1, 2, QStringLiteral("{detail.Amount}"));
        design.SetText(2, 1, QStringLiteral("=SUM(detail.Amount)"));
        design.SetText(2, 2, QStringLiteral("=SUM(detail.SumP)"));
        const QString path = dir.filePath(QStringLiteral("调拨单.tab"));
        QVERIFY(design.Save(path));
        ReportSheet rpt;
        QString error;
        QVERIFY2(printedToPdf(57, QStringLiteral("DB1"), rpt, path, db, &error), qPrintable(error));
        QCOMPARE(rpt.Text(1, 1), QStringLiteral("毛巾"));
        QCOMPARE(rpt.Text(2, 1), QStringLiteral("拖鞋"));
        QCOMPARE(rpt.Text(3, 1).toDouble(), 24.0);
        QCOMPARE(rpt.Text(3, 2).toDouble(), 90.0);
    }

    // Only the six tables with group data get the operator's condition, whatever the letter
    // case; another table with group rights (the hand-tag tables) gets none.
    void groupField()
    {
        TESTDB_OPEN(env, 0);
        DbAdo &db = *env.Db();
        gSoftID = 27;
        gUserID = 5;
        QVERIFY(db.ExecuteSql("Delete From Sys_Permission"));
        QVERIFY(WritePermRow(db, 5, 150027, QStringLiteral("|3|")));
        QVERIFY(WritePermRow(db, 5, 320027, QStringLiteral("|1|")));
        QCOMPARE(GetTableGroupField(QStringLiteral("Equipment")), QStringLiteral("GroupID In (3,0)"));
        QCOMPARE(GetTableGroupField(QStringLiteral("EQUIPMENT")), QStringLiteral("GroupID In (3,0)"));
        QCOMPARE(GetTableGroupField(QStringLiteral("ZQ_Table")), QString());
        QCOMPARE(GetTableGroupField(QStringLiteral("JXC_Order")), QString());
    }
};

SPADESK_TEST_MAIN(TestRptPrint)
} // namespace tst_rptprint
#include "tst_rptprint.moc"
