// The report definitions as shipped for the product: every stored query runs on an empty
// account set, and the report tree shows the product's report groups.

#include "FrmReportTestUtil.h"
#include "MsgService.h"
#include "RunState.h"
#include "TestDb.h"
#include "TestMain.h"
#include "FlexGrid.h"
#include "frmReport.h"
#include "mdlGrid.h"
#include "mdlGridTotal.h"
#include "mdlDbConn.h"
#include "mdlSoftParm.h"

#include <QComboBox>
#include <QRegularExpression>
#include <QTreeWidget>
#include <QtTest>

namespace tst_frmreportshipped
{
class TstFrmReportShipped : public QObject
{
    Q_OBJECT
private slots:
    void init() { ResetRunState(); }

    // Each analysis of both definition tables, completed with the window's conditions as they
    // stand when it opens, runs without an error: a stored query (a column the tables lack, a
    // function one engine does not know) or a computed analysis (a condition it cannot take).
    void storedQueriesRun_data() { TestDb::AddKinds(); }
    void storedQueriesRun()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        FrmReportTest::AsShippedAdministrator();
        QStringList failed;
        int run = 0;
        for (const QString &table : {QStringLiteral("AnlyList"), QStringLiteral("AnlyListEx")}) {
            QList<int> ids;
            RecordsetPtr rs = gDbSys->OpenRecordset(QStringLiteral("Select ID, BuildType, SqlQuery From ") + table
                                                    + QStringLiteral(" Order By ID"));
            QVERIFY(rs);
            for (; !rs->Eof(); rs->MoveNext())
                if (rs->Value(1).toInt() == 1 || !rs->Value(2).toString().trimmed().isEmpty())
                    ids << rs->Value(0).toInt();
            for (int id : std::as_const(ids)) {
                env.msg.calls.clear();
                frmReport w;
                w.Init(id, table, QString(), false);
                w.Load();
                QCOMPARE(w.Def().id, id);
                // A comparison with the period before needs one: the second month or quarter,
                // whatever the day the test runs.
                if (w.cmbPeriod->count() > 1)
                    w.cmbPeriod->setCurrentIndex(1);
                w.LoadRsToGrid(id);
                ++run;
                if (!env.msg.calls.isEmpty() || !w.Result())
                    failed << table + QLatin1Char(' ') + QString::number(id) + QStringLiteral(": ") + env.msg.LastText()
                                  + QStringLiteral(" [") + w.LastQuery() + QLatin1Char(']');
            }
        }
        QVERIFY(run > 0);
        QVERIFY2(failed.isEmpty(), qPrintable(failed.join(QLatin1Char('\n'))));
    }

    // Every shipped grid's total row (the reports', the lists') adds amounts and counts only:
    // no column its total adds is, by its caption, a year, a month, a code, a price, a rate, a
    // limit, an interval or a balance carried from one shift to the next.
    void totalsAddAmountsAndCounts()
    {
        TESTDB_OPEN(env, TestDb::Local);
        FrmReportTest::AsShippedAdministrator();
        static const QRegularExpression notAdded(
            QStringLiteral("^(年|年份|月|月份)$|价$|单价|房价|价格|率|%|折扣|编号|ID|类型|类别|状态|序号|方式"
                           "|上限|下限|周期|结余|本班合计|转到下班"));
        QStringList wrong;
        int checked = 0;
        for (const QString &table : {QStringLiteral("AnlyList"), QStringLiteral("AnlyListEx"), QStringLiteral("GridList")}) {
            RecordsetPtr rs = gDbSys->OpenRecordset(QStringLiteral("Select Distinct GridType From ") + table
                                                    + QStringLiteral(" Where GridType > 0"));
            QVERIFY(rs);
            for (; !rs->Eof(); rs->MoveNext()) {
                const int type = rs->Value(0).toInt();
                FlexGrid g;
                InitGridByType(g, type, true, 0);
                for (int c = g.FixedCols(); c < g.Cols(); ++c) {
                    if (!IsGridSummedCol(g, c))
                        continue;
                    ++checked;
                    const QString caption = g.TextMatrix(0, c);
                    if (notAdded.match(caption).hasMatch())
                        wrong << QString::number(type) + QLatin1Char(' ') + g.ColKey(c) + QLatin1Char(' ') + caption;
                }
            }
        }
        QVERIFY(checked > 100);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
    }

    // The report list (统计报表) opened with the product's root list shows every report group
    // of the product, so that its reports can be run and granted.
    void productRootGroups()
    {
        TESTDB_OPEN(env, TestDb::Local);
        FrmReportTest::AsShippedAdministrator();
        InitSoftParm();
        frmReport w;
        w.Init(0, QStringLiteral("AnlyList"), gSoftParm().RptStrIndex, true);
        w.Load();
        QStringList groups;
        for (int i = 0; i < w.treeGroup->topLevelItemCount(); ++i)
            groups << w.treeGroup->topLevelItem(i)->text(0);
        QCOMPARE(groups, (QStringList{QStringLiteral("营业报表"), QStringLiteral("库存报表"), QStringLiteral("商品分析"),
                                      QStringLiteral("往来与资金")}));
    }
};

SPADESK_TEST_MAIN(TstFrmReportShipped)
} // namespace tst_frmreportshipped
#include "tst_frmreportshipped.moc"
