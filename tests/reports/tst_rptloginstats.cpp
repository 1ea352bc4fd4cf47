// 操作员上线统计 over the operation log as the program writes it, on both engines: every login
// (the start, a change of operator, a handover to the successor) counts under its operator
// whatever the operation-log setting, and the total row adds the logins and operations only.

#include "Clock.h"
#include "FlexGrid.h"
#include "FrmReportTestUtil.h"
#include "RptTestUtil.h"
#include "RunState.h"
#include "RunValues.h"
#include "SqlDialect.h"
#include "TestDb.h"
#include "TestMain.h"
#include "frmReport.h"
#include "mdlDbConn.h"
#include "mdlLogin.h"
#include "mdlOrderLog.h"

#include <QComboBox>
#include <QSpinBox>
#include <QtTest>

namespace tst_rptloginstats
{
// The operator now logged in: a new login key for a change of operator, then his login row.
void logIn(const QString &name, bool changeOfOperator)
{
    if (changeOfOperator)
        RenewLoginKey();
    gRun().OperatorName = name;
    QVERIFY(AddLoginEntry());
}

int count(const QString &where)
{
    RecordsetPtr rs = gDbAdo->OpenRecordset(QStringLiteral("Select Count(*) From Sys_Log Where ") + where);
    return rs && !rs->Eof() ? rs->Value(0).toInt() : -1;
}

class TstRptLoginStats : public QObject
{
    Q_OBJECT

private slots:
    void init() { ResetRunState(); }
    void cleanup() { Clock::UseSystem(); }

    void loginsAndOperationsByOperator_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("autoLog");
        for (int kind : {0, 1}) {
            const char *engine = kind ? "postgres" : "sqlite";
            QTest::addRow("%s log on", engine) << kind << 1;
            // Logins count also with the operation log off; operations then only when forced.
            QTest::addRow("%s log off", engine) << kind << 0;
        }
    }
    void loginsAndOperationsByOperator()
    {
        QFETCH(int, kind);
        QFETCH(int, autoLog);
        TESTDB_OPEN(env, kind);
        FrmReportTest::AsShippedAdministrator();
        Clock::SetFixed(QDateTime(QDate(2026, 3, 2), QTime(8, 0)));
        gRun().AutoLog = autoLog;
        gRun().ComputerAddress = QStringLiteral("10.0.0.5");
        gRun().LoginKey = Clock::Now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));

        // The manager starts the program and corrects a purchase.
        logIn(QStringLiteral("经理"), false);
        AddLogInfoEx(QStringLiteral("CG001"), QStringLiteral("采购单"), QStringLiteral("修改"), 0);
        // 收银甲 takes over in the same second (a change of operator) and opens a bill.
        logIn(QStringLiteral("收银甲"), true);
        AddLogInfoEx(QStringLiteral("K001"), QStringLiteral("宾客开单"), QStringLiteral("增加"), 0);
        // 收银乙 gets the till by a handover, deletes a bill (always logged) and settles one.
        Clock::Advance(3600);
        logIn(QStringLiteral("收银乙"), true);
        AddLogInfoEx(QStringLiteral("K002"), QStringLiteral("删除单据"), QStringLiteral("删除单据"), 1);
        AddLogInfoEx(QStringLiteral("K003"), QStringLiteral("宾客结账"), QStringLiteral("结账"), 0);
        // The manager logs in again for the evening.
        Clock::Advance(3600);
        logIn(QStringLiteral("经理"), true);

        // Each login has a row of its own; only the last is logged in.
        QCOMPARE(count(QStringLiteral("Action='Login'")), 4);
        QCOMPARE(count(QStringLiteral("Action='Login' And Resultion='1'")), 1);
        QCOMPARE(count(QStringLiteral("Resultion='1' And LoginUserName=") + SqlText(QStringLiteral("经理"))
                       + QStringLiteral(" And BillCode='2026-03-02 10:00:00'")),
                 1);
        QCOMPARE(count(QStringLiteral("BillCode='2026-03-02 08:00:01' And LoginUserName=")
                       + SqlText(QStringLiteral("收银甲"))),
                 1);

        frmReport w;
        w.Init(519, QStringLiteral("AnlyList"), QString(), false);
        w.Load();
        // The report of March 2026, by month.
        w.txtYear->setValue(2026);
        w.cmbPeriod->setCurrentIndex(w.cmbPeriod->findData(3));
        w.LoadRsToGrid(519);
        QVERIFY2(w.Result() && env.msg.calls.isEmpty(), qPrintable(env.msg.LastText() + QLatin1Char(' ') + w.LastQuery()));
        const FlexGrid &g = w.grdPage;
        const int name = g.ColIndex(QStringLiteral("LoginUserName"));
        const QList<int> cols{name, g.ColIndex(QStringLiteral("TJYear")), g.ColIndex(QStringLiteral("TJMonth")),
                              g.ColIndex(QStringLiteral("SumCount")), g.ColIndex(QStringLiteral("SumOper"))};
        QStringList rows;
        for (int r = g.FixedRows(); r < g.Rows(); ++r) {
            QStringList cells;
            for (int c : cols)
                cells << g.TextMatrix(r, c);
            rows << cells.join(QLatin1Char('/'));
        }
        QVERIFY2(!rows.isEmpty(), qPrintable(w.LastQuery()));
        const QString total = rows.takeLast();
        rows.sort();
        const QString ops = autoLog ? QStringLiteral("1") : QStringLiteral("0");
        QCOMPARE(rows, (QStringList{QStringLiteral("收银乙/2026/3/1/") + (autoLog ? QStringLiteral("2") : QStringLiteral("1")),
                                    QStringLiteral("收银甲/2026/3/1/") + ops,
                                    QStringLiteral("经理/2026/3/2/") + ops}));
        // The total adds the logins and the operations, never the year or the month.
        QCOMPARE(total, QStringLiteral("合计：///4/") + (autoLog ? QStringLiteral("4") : QStringLiteral("1")));
    }
};

SPADESK_TEST_MAIN(TstRptLoginStats)
} // namespace tst_rptloginstats
#include "tst_rptloginstats.moc"
