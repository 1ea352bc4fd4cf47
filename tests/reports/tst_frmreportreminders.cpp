// The statistics window as the openers show it and as shipped: an opener shows the analysis
// it names, the reminder window is one window with the marks of the reminders that find rows,
// the plan commands mark the equipment reminders, the option boxes of the ledgers and stock
// summaries, a stock summary narrowed to a warehouse and a goods group, the room statistics'
// counters for the printed report, and the rules of the condition fields.

#include "FrmReportTestUtil.h"
#include "MsgService.h"
#include "RptConditions.h"
#include "RptTestUtil.h"
#include "RunState.h"
#include "RunValues.h"
#include "TestDb.h"
#include "TestMain.h"
#include "VbRuntime.h"
#include "WindowOpeners.h"
#include "frmReport.h"
#include "mdlDbConn.h"
#include "mdlReg.h"
#include "mdlRpt.h"
#include "mdlSoftParm.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QPlainTextEdit>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QtTest>
#include <memory>

namespace tst_frmreportreminders
{
// Gathers the shown report windows from all widgets of the application, so a window counts whoever
// owns it, and one that is closed but not yet deleted does not. allWidgets promises no order: the
// tests call first() only after checking that the list holds one window, and otherwise tell the
// windows apart by IsRemind() or a pointer kept from before.
QList<frmReport *> openWindows()
{
    QList<frmReport *> list;
    for (QWidget *w : QApplication::allWidgets())
        if (auto *r = qobject_cast<frmReport *>(w); r && !r->isHidden())
            list << r;
    return list;
}

// Deletes the shown windows outright instead of closing them. The loop walks a finished list of
// pointers, so a deletion does not disturb the iteration.
void closeAll()
{
    for (frmReport *w : openWindows())
        delete w;
}

// Finds a tree node by the id kept in the user data of its first column, walking every level of
// the tree. For an id the tree lacks it returns a text naming that id, so a failed comparison says
// which node was sought. A node without an id reads as 0, so 0 is no useful id to ask for.
QString nodeText(const frmReport &w, int id)
{
    for (QTreeWidgetItemIterator it(w.treeGroup); *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toInt() == id)
            return (*it)->text(0);
    return QStringLiteral("<no node %1>").arg(id);
}

// Gives the index of the condition slot, 0 to 5, whose combo carries the key. Visibility is asked
// relative to the window, which also works while the window itself is not shown; a slot hidden in
// the window is passed over even if it has the key. The result is -1 when no slot matches, so
// callers check it before they index cmbField.
int slotOf(const frmReport &w, const QString &key)
{
    for (int i = 0; i < 6; ++i)
        if (w.cmbField[i]->isVisibleTo(&w) && w.cmbField[i]->property("key").toString() == key)
            return i;
    return -1;
}

// Opens an analysis of AnlyList directly, without the openers: Init names the analysis, Load then
// sets the window up. The caller owns the window, and it goes with the pointer unless released.
std::unique_ptr<frmReport> openOn(int id)
{
    auto w = std::make_unique<frmReport>();
    w->Init(id, QStringLiteral("AnlyList"), QString(), true);
    w->Load();
    return w;
}

// Runs one statement for a test. On failure the statement and the database's message go to the
// test log, because the QVERIFY around the call would show no more than the source expression.
bool exec(DbAdo &db, const QString &sql)
{
    if (db.ExecuteSql(sql))
        return true;
    qWarning("%s: %s", qPrintable(sql), qPrintable(db.LastError()));
    return false;
}

// Tests with a kind column run once for each row AddKinds adds; the others use the Local kind
// alone. They all work on global state (gRun, the open windows, the settings), so each run sets up
// what it needs before it opens a window.
class TstFrmReportReminders : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every data row as well, so a value one test puts into gRun, such as ShowRemind
    // or OperatorName, does not reach the next.
    void init() { ResetRunState(); }
    // QtTest calls this after a failed check too, where the test function has returned early.
    // Windows left open would otherwise be counted by the next test's openWindows().
    void cleanup() { closeAll(); }

    // The shared window open on one analysis shows the next one an opener names; the
    // reminder window is one window, set up again by every reminder display.
    void openersShowWhatTheyName_data() { TestDb::AddKinds(); }
    void openersShowWhatTheyName()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        FrmReportTest::AsShippedAdministrator();
        RegisterReportWindow();
        QVERIFY(OpenWith(gOpeners().reports.ReportById, 73, true).status == OpenResult::Opened);
        QCOMPARE(openWindows().size(), 1);
        // The second opening must reuse the window: the count stays 1 and the analysis id changes
        // from 73 to 8101.
        QVERIFY(OpenWith(gOpeners().reports.ReportById, 8101, true).status == OpenResult::Opened);
        QCOMPARE(openWindows().size(), 1);
        QCOMPARE(openWindows().first()->Def().id, 8101);

        gRun().ShowRemind = 1;
        // Three displays through two functions must end in one reminder window. If each call
        // opened its own, the count below would be 3.
        ShowRemind();
        ShowRemind();
        ShowRemindNow();
        int reminders = 0;
        for (frmReport *w : openWindows())
            reminders += w->IsRemind() ? 1 : 0;
        QCOMPARE(reminders, 1);
        QCOMPARE(openWindows().size(), 2);  // the report window stays beside it, on 8101
        for (frmReport *w : openWindows())
            if (!w->IsRemind())
                QCOMPARE(w->Def().id, 8101);
    }

    // The handover's history opens in a window of its own that blocks the others; the report
    // openers never take it over.
    void handoverHistoryModal()
    {
        TESTDB_OPEN(env, TestDb::Local);
        FrmReportTest::AsShippedAdministrator();
        RegisterReportWindow();
        ReportRequest r;
        r.anlyType = 2739;
        r.modal = true;
        // Report has to return while the modal window is still up. Were the window run in a loop
        // of its own until closed, the checks below would not be reached with it open.
        QVERIFY(gOpeners().reports.Report(r).status == OpenResult::Opened);
        QCOMPARE(openWindows().size(), 1);
        // The pointer is taken while this is the sole window; once the second one opens, first()
        // could give either.
        frmReport *history = openWindows().first();
        QVERIFY(history->isModal());
        QCOMPARE(history->Def().id, 2739);
        // With the modal window the only one open, opening 73 must make a second window, and the
        // history must still be on 2739 afterwards.
        QVERIFY(OpenWith(gOpeners().reports.ReportById, 73, true).status == OpenResult::Opened);
        QCOMPARE(openWindows().size(), 2);
        QCOMPARE(history->Def().id, 2739);
    }

    // Stock below its lower limit: the reminder window lists the stock group with the
    // stock-limit alarm marked; stock back within its limits loses the mark.
    void stockAlarmMarked_data() { TestDb::AddKinds(); }
    void stockAlarmMarked()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        FrmReportTest::AsShippedAdministrator();
        InitSoftParm();
        RegisterReportWindow();
        // Amount 2 lies under the lower limit 5, which raises the alarm. The upper limit is 0, and
        // the second half of the test expects no mark at amount 6, so an upper limit of 0 must not
        // count as exceeded.
        QVERIFY(exec(db, "Insert Into JXC_CKCJB (CKName, CLCode, Amount, UpAmount, DownAmount) Values ('总仓', 'G1', 2, 0, 5)"));
        ShowRemindNow();
        QCOMPARE(openWindows().size(), 1);
        frmReport *w = openWindows().first();
        QVERIFY(w->IsRemind());
        QCOMPARE(w->windowTitle(), QStringLiteral("提醒显示"));
        // The mark is part of the node's text, appended to the name. The group node 70 above it is
        // expected to keep its plain name.
        QCOMPARE(nodeText(*w, 406), QStringLiteral("库存上下限报警[*]"));
        QCOMPARE(nodeText(*w, 70), QStringLiteral("库存报表"));

        // 6 is above the lower limit 5. The display must read the stock again and drop the mark,
        // still with one window open.
        QVERIFY(exec(db, "Update JXC_CKCJB Set Amount = 6"));
        ShowRemindNow();
        QCOMPARE(openWindows().size(), 1);
        QCOMPARE(nodeText(*openWindows().first(), 406), QStringLiteral("库存上下限报警"));
    }

    // A total adds no limit, interval or balance carried forward: the stock-limit alarm's
    // limits, the plan reminders' 周期 and the handover history's 前班结余金额 and 本班合计金额
    // stay blank in the total row, while the stock and the shifts' takings add up.
    void noTotalOfLimitsIntervalsBalances_data() { TestDb::AddKinds(); }
    void noTotalOfLimitsIntervalsBalances()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        FrmReportTest::AsShippedAdministrator();
        // Two rows per report, so that a wrong total differs from either row. Added up, the limits
        // would give 59 and 15, and the periods 120. In the shifts, 100 + 50 makes 150, which the
        // second shift starts from, and 150 + 30 makes 180: adding the balances would count the
        // same money twice, while the takings 50 + 30 = 80 are a true sum.
        for (const char *sql :
             {"Insert Into JXC_CKCJB (CKName, CLCode, Amount, UpAmount, DownAmount) Values ('总仓', 'G1', 2, 9, 5)",
              "Insert Into JXC_CKCJB (CKName, CLCode, Amount, UpAmount, DownAmount) Values ('总仓', 'G2', 60, 50, 10)",
              "Insert Into EquipMent (ID, Code, Name) Values (1, 'E1', '蒸汽炉')",
              "Insert Into Equip_WXJH (ID, ObjID, Code, Name, Period, PeriodUnit, JHState) Values (1, 1, 'P1', '月检', 30, '天', 3)",
              "Insert Into Equip_WXJH (ID, ObjID, Code, Name, Period, PeriodUnit, JHState) Values (2, 1, 'P2', '季检', 90, '天', 3)",
              "Insert Into Hotel_JBGL (ID, OutDepartMent, BeginDate, BillDate, JYMoney, BBSKMoney, BBHJMoney, JJMoney) "
              "Values (1, '前台', '2026-12-16 08:00:00', '2026-12-16 20:00:00', 100, 50, 150, 150)",
              "Insert Into Hotel_JBGL (ID, OutDepartMent, BeginDate, BillDate, JYMoney, BBSKMoney, BBHJMoney, JJMoney) "
              "Values (2, '前台', '2026-12-16 20:00:00', '2026-12-17 08:00:00', 150, 30, 180, 180)"})
            QVERIFY(exec(db, QString::fromUtf8(sql)));
        // For each report, the columns whose total must stay blank and those with the sum
        // expected. 6032 has no column to add, so its second list is empty.
        const struct
        {
            int id;
            QStringList blank;
            QList<std::pair<const char *, double>> summed;
        } reports[] = {
            {406, {QStringLiteral("UpAmount"), QStringLiteral("DownAmount")}, {{"Amount", 62}}},
            {6032, {QStringLiteral("Period")}, {}},
            {2739, {QStringLiteral("JYMoney"), QStringLiteral("BBHJMoney"), QStringLiteral("JJMoney")}, {{"BBSKMoney", 80}}},
        };
        for (const auto &r : reports) {
            auto w = openOn(r.id);
            w->LoadRsToGrid(r.id);
            QVERIFY2(env.msg.calls.isEmpty(), qPrintable(env.msg.LastText()));
            const FlexGrid &g = w->grdPage;
            const int total = g.Rows() - 1;
            // The total is the last row, and exactly two data rows must stand between it and the
            // fixed rows. With one fixed row, the data are rows 1 and 2 and the total is row 3.
            QCOMPARE(total, g.FixedRows() + 2);
            QVERIFY2(g.RowTexts(total).contains(QStringLiteral("合计：")), qPrintable(g.RowTexts(total).join(QLatin1Char('|'))));
            for (const QString &key : r.blank) {
                // A key the grid does not have must fail here, before the cells are read by that
                // column.
                const int col = g.ColIndex(key);
                QVERIFY2(col > 0, qPrintable(key));
                // The data row just above the total has to hold a value in this column; otherwise
                // a blank total would prove nothing, as the whole column could be empty.
                QVERIFY2(Vb::Val(g.TextMatrix(total - 1, col)) != 0, qPrintable(key));
                QVERIFY2(g.TextMatrix(total, col).isEmpty(), qPrintable(QString::number(r.id) + QLatin1Char(' ') + key + QLatin1Char(' ') + g.TextMatrix(total, col)));
            }
            for (const auto &[key, sum] : r.summed)
                QCOMPARE(Vb::Val(g.TextMatrix(total, g.ColIndex(QLatin1String(key)))), sum);
        }
    }

    // The plan commands open the equipment branch in click mode: the plans that fall due are
    // marked, and a click on a reminder runs it.
    void planRemindersMarked_data() { TestDb::AddKinds(); }
    void planRemindersMarked()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        FrmReportTest::AsShippedAdministrator();
        RegisterReportWindow();
        QVERIFY(exec(db, "Insert Into EquipMent (ID, Code, Name) Values (1, 'E1', '蒸汽炉')"));
        // Each of the two plan tables gets one row, in different states. The first reminder must
        // be marked and the second not, which shows that the mark depends on the plan's state and
        // not on a row being there.
        QVERIFY(exec(db, "Insert Into Equip_WXJH (ID, ObjID, Code, Name, JHState) Values (1, 1, 'P1', '月检', 3)"));
        QVERIFY(exec(db, "Insert Into Equip_JYJH (ID, ObjID, Code, Name, JHState) Values (1, 1, 'P2', '年检', 6)"));
        ReportRequest r;
        r.anlyType = 6032;
        r.treeIndex = QStringLiteral("38");
        r.clickSql = true;
        QVERIFY(gOpeners().reports.Report(r).status == OpenResult::Opened);
        QCOMPARE(openWindows().size(), 1);
        frmReport *w = openWindows().first();
        QVERIFY(w->IsClickSql());
        QCOMPARE(nodeText(*w, 6032), QStringLiteral("维修计划提醒[*]"));
        QCOMPARE(nodeText(*w, 6036), QStringLiteral("检验计划提醒"));
    }

    // The option boxes of the stock summaries and ledgers, known by the analysis or by the
    // grid it lays out (the shipped ledgers 8101 to 8103); 202's only-unexecuted box; the
    // unit merge box is kept.
    void optionBoxes_data()
    {
        QTest::addColumn<int>("id");
        // The names of the visible boxes joined by spaces, in the order of the list in
        // optionBoxes(); a name written in another order fails the comparison.
        QTest::addColumn<QString>("shown");
        QTest::newRow("stock summary") << 73 << "XJ ZJ QMZero UnitHB SizeColor Like";
        QTest::newRow("ledger 8101") << 8101 << "Zero SizeColor Like";
        QTest::newRow("ledger 8103") << 8103 << "Zero SizeColor Like";
        QTest::newRow("202") << 202 << "XJ ZJ UnExec Like";
        QTest::newRow("takings") << 2146 << "XJ ZJ Like";
    }
    void optionBoxes()
    {
        QFETCH(int, id);
        QFETCH(QString, shown);
        TESTDB_OPEN(env, TestDb::Local);
        FrmReportTest::AsShippedAdministrator();
        // The definitions are read from gDbSys, not from the account set. This row is what the 202
        // case opens; the other cases carry it without using it.
        QVERIFY(exec(*gDbSys, "Insert Into AnlyList (ID, ParentID, OrderNo, Name, GridType, SqlQuery, BuildType, SqlConType) "
                              "Values (202, 1, 99, '订单执行', 0, 'Select * From JXC_IOCKCJB', 0, -1)"));
        // Written before the window opens, since the box is expected to come up checked from this
        // setting. That is checked for every analysis, including those that do not show the box.
        WriteSetting(QStringLiteral("frmReportUnitHB"), 1);
        auto w = openOn(id);
        QStringList on;
        const QList<QPair<QCheckBox *, const char *>> boxes = {
            {w->chkShowXJ, "XJ"},        {w->chkShowZJ, "ZJ"},          {w->chkShowZero, "Zero"},
            {w->chkQMShowZero, "QMZero"}, {w->chkUnitHB, "UnitHB"},     {w->chkShowSizeColor, "SizeColor"},
            {w->chkShowUnExec, "UnExec"}, {w->chkSqlLike, "Like"}};
        for (const auto &b : boxes)
            if (b.first->isVisibleTo(w.get()))
                on << QString::fromLatin1(b.second);
        QCOMPARE(on.join(QLatin1Char(' ')), shown);
        QVERIFY(w->chkUnitHB->isChecked());
        QVERIFY(!w->chkShowUnExec->isChecked());
        // Unchecking and closing must write the setting back. The read below passes 1 as its
        // default, so a setting that was lost gives 1 and fails, just as an unchanged one does.
        w->chkUnitHB->setChecked(false);
        // Ownership is given up before closing, because the pointer would otherwise delete the
        // window a second time.
        w.release()->close();  // the window goes by itself once closed
        QCOMPARE(ReadSetting(QStringLiteral("frmReportUnitHB"), 1).toInt(), 0);
    }

    // The shipped stock summary by warehouse, narrowed to one warehouse and one goods group
    // through its condition fields.
    void stockSummaryNarrowed_data() { TestDb::AddKinds(); }
    void stockSummaryNarrowed()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        FrmReportTest::AsShippedAdministrator();
        // The two goods groups get ids far from their position in the list, so picking by index
        // and picking by id cannot be confused.
        QVERIFY(exec(db, "Insert Into Pub_CJGroup (ID, OrderNo, Code, Name) Values (901, 91, 'T01', '测试饮料'), (902, 92, 'T02', '测试毛巾')"));
        QVERIFY(exec(db, "Insert Into Pub_CJB (ID, GroupID, Code, Name, Unit) Values (901, 901, 'XD901', '可乐', '瓶'), "
                         "(902, 902, 'XT902', '浴巾', '条')"));
        QVERIFY(exec(db, "Insert Into JXC_IOCK (ID, Code, OrderType, BillDate) Values (1, 'B1', 31, #2026-01-02 10:00:00#)"));
        // Each row but the first fails one condition: the towel (4) is in the right warehouse but
        // the wrong group, the bar's cola (3) in the right group but the wrong warehouse. Just the
        // 10 may remain, so a condition that is not applied shows up as an extra row or a larger
        // amount.
        QVERIFY(exec(db, "Insert Into JXC_IOCKCJB (ID, BillCode, CKName, CLCode, CLName, Unit, Amount, IOType, CostPrice) Values "
                         "(1, 'B1', '总仓', 'XD901', '可乐', '瓶', 10, 1, 2), (2, 'B1', '总仓', 'XT902', '浴巾', '条', 4, 1, 9), "
                         "(3, 'B1', '吧台', 'XD901', '可乐', '瓶', 3, 1, 2)"));
        auto w = openOn(74);
        const int ck = slotOf(*w, QStringLiteral("CKName"));
        const int group = slotOf(*w, QStringLiteral("GroupID"));
        QVERIFY(ck >= 0);
        QVERIFY(group >= 0);
        QVERIFY(slotOf(*w, QStringLiteral("CLName")) >= 0);
        const int drinks = w->cmbField[group]->findText(QStringLiteral("测试饮料"));
        // Beyond ruling out -1 for a name not found, this expects the group not to be the first
        // entry.
        QVERIFY(drinks > 0);
        // The list shows the group's name but carries its ID, which is what the GroupID condition
        // needs.
        QCOMPARE(w->cmbField[group]->itemData(drinks).toInt(), 901);
        // The period is set by hand around the bill of 2 January 2026, so the result does not
        // depend on the day the test runs.
        w->dtpStart->setDateTime(QDateTime(QDate(2026, 1, 1), QTime(0, 0)));
        w->dtpEnd->setDateTime(QDateTime(QDate(2026, 1, 31), QTime(23, 59, 59)));
        w->chkSqlLike->setChecked(false);
        w->cmbField[ck]->setEditText(QStringLiteral("总仓"));
        // The group is chosen by index, not typed like the warehouse, so that the entry's ID is
        // selected along with its text.
        w->cmbField[group]->setCurrentIndex(drinks);
        w->RunCommand(QStringLiteral("find"));
        QVERIFY2(env.msg.calls.isEmpty(), qPrintable(env.msg.LastText()));
        QStringList rows;
        const FlexGrid &g = w->grdPage;
        for (int r = g.FixedRows(); r < g.Rows(); ++r)
            if (!g.TextMatrix(r, g.ColIndex(QStringLiteral("CLCode"))).isEmpty())
                rows << g.TextMatrix(r, g.ColIndex(QStringLiteral("CKName"))) + QLatin1Char('/')
                            + g.TextMatrix(r, g.ColIndex(QStringLiteral("CLCode"))) + QLatin1Char('=')
                            + QString::number(g.TextMatrix(r, g.ColIndex(QStringLiteral("QMAmount"))).remove(QLatin1Char(',')).toDouble());
        QCOMPARE(rows, QStringList{QStringLiteral("总仓/XD901=10")});
    }

    // The room statistics hand their counters to the print job with the result.
    void roomCountersForPrint_data() { TestDb::AddKinds(); }
    void roomCountersForPrint()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        FrmReportTest::AsShippedAdministrator();
        // The table is emptied first, so that the counters come from the two rooms below alone.
        QVERIFY(exec(db, "Delete From Hotel"));
        // Two rooms in different states: the first counter must give both rooms, the other two one
        // room each.
        QVERIFY(exec(db, "Insert Into Hotel (ID, Code, Name, State) Values (1, '101', '101', 0), (2, '102', '102', 4)"));
        auto w = openOn(2146);
        w->RunCommand(QStringLiteral("find"));
        QVERIFY(w->Result());
        QCOMPARE(w->PrintValues().value(QStringLiteral("zfjs")).toInt(), 2);
        QCOMPARE(w->PrintValues().value(QStringLiteral("dxf")).toInt(), 1);
        QCOMPARE(w->PrintValues().value(QStringLiteral("ksf")).toInt(), 1);
        // Another analysis carries no counters.
        w->InitAnlyInfo(73);
        // The same window runs a second analysis. Counters kept from the first would otherwise be
        // handed to the print job of a report they do not belong to.
        w->RunCommand(QStringLiteral("find"));
        QVERIFY(w->PrintValues().isEmpty());
    }

    // An edited query in the SQL box becomes the stored query when the box is left.
    void editedQueryStored()
    {
        TESTDB_OPEN(env, TestDb::Local);
        FrmReportTest::AsShippedAdministrator();
        // Built by hand and not through openOn, because SetParm has to come between Init and Load.
        auto w = std::make_unique<frmReport>();
        w->Init(406, QStringLiteral("AnlyList"), QString(), true);
        w->SetParm(1);
        w->Load();
        // The quotes inside the query, one pair of them doubled, must come back exactly as typed.
        // A store that put the text into a statement without escaping it would fail or change it.
        const QString edited = QStringLiteral("Select * From JXC_CKCJB Where CKName = 'O''Brien'");
        w->StoreEditedQuery();  // unchanged: nothing written
        w->txtSql->setPlainText(edited);
        // Setting the text from code leaves the document marked as unmodified, so the flag is set
        // here to stand for an edit by the operator.
        w->txtSql->document()->setModified(true);
        w->StoreEditedQuery();
        // Read back from the definition table itself, so the check does not rest on what the
        // window remembers.
        RecordsetPtr rs = gDbSys->OpenRecordset(QStringLiteral("Select SqlQuery From AnlyList Where ID = 406"));
        QVERIFY(rs && !rs->Eof());
        QCOMPARE(rs->Value(0).toString(), edited);
    }

    // Enter in a customer field: a name that is a customer's stays; another opens the pop-up
    // list, whose pick replaces the text.
    void enterLookup()
    {
        TESTDB_OPEN(env, TestDb::Local);
        DbAdo &db = *env.Db();
        FrmReportTest::AsShippedAdministrator();
        QVERIFY(exec(db, "Insert Into Pub_Customer (ID, Code, Name) Values (1, 'C1', '东方浴场')"));
        // The Customer key in this grid definition gives the window its customer slot. The
        // analysis inserted next names the same grid type, 98601, and both must be there before
        // openOn.
        QVERIFY(exec(*gDbSys, "Insert Into GridDisp (GridType, OrderNo, Key, Caption, DataType, SqlNo, SQLFlag) "
                              "Values (98601, 1, 'Customer', '客户', 8, 0, 1)"));
        QVERIFY(exec(*gDbSys, "Insert Into AnlyList (ID, ParentID, OrderNo, Name, GridType, SqlQuery, BuildType, SqlConType) "
                              "Values (98601, 1, 99, '客户查询', 98601, 'Select * From Pub_Customer', 0, -1)"));
        gGridDispCol.Add(std::make_shared<clsGridDisp>(), GridDispCollection::KeyOf(98601));
        auto w = openOn(98601);
        QList<QString> asked;
        // Takes the place of the pop-up list, which would wait for a person. It records the table
        // and the text it was asked with, and returns true with a name, as a pick does.
        w->popList = [&](QWidget *, QString &text, const QString &table, QString &name, const QString &) {
            asked << table + QLatin1Char(':') + text;
            name = QStringLiteral("东方浴场");
            return true;
        };
        const int c = slotOf(*w, QStringLiteral("Customer"));
        QVERIFY(c >= 0);
        // The full name of a customer on file: Enter must accept it without asking.
        w->cmbField[c]->setEditText(QStringLiteral("东方浴场"));
        w->FieldEnter(c);
        QVERIFY(asked.isEmpty());
        w->cmbField[c]->setEditText(QStringLiteral("东方"));
        w->FieldEnter(c);
        // Comparing the whole list also proves that the list was opened once, and for the partial
        // name.
        QCOMPARE(asked, QList<QString>{QStringLiteral("Pub_Customer:东方")});
        QCOMPARE(w->cmbField[c]->currentText(), QStringLiteral("东方浴场"));
    }

    // The operators' own statistics: one who is no administrator sees his own name only, fixed;
    // other analyses with an operator field leave it open.
    void ownWorkOnly_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("locked");
        QTest::newRow("305") << 305 << true;
        QTest::newRow("318") << 318 << true;
        QTest::newRow("another") << 98605 << false;
    }
    void ownWorkOnly()
    {
        QFETCH(int, id);
        QFETCH(bool, locked);
        TESTDB_OPEN(env, TestDb::Local);
        FrmReportTest::AsShippedAdministrator();
        // Set before the window opens, because the fixed name is expected to be there once openOn
        // returns.
        gRun().OperatorName = QStringLiteral("张三");
        QVERIFY(exec(*gDbSys, "Insert Into GridDisp (GridType, OrderNo, Key, Caption, DataType, SqlNo, SQLFlag) "
                              "Values (98605, 1, 'EmpMan', '操作员', 8, 0, 1)"));
        // All three cases share grid 98605 and the same query; the analysis id alone differs. The
        // locking must therefore follow from the id, not from the operator field.
        QVERIFY(exec(*gDbSys, QStringLiteral("Insert Into AnlyList (ID, ParentID, OrderNo, Name, GridType, SqlQuery, BuildType, "
                                             "SqlConType) Values (%1, 1, 99, '操作统计', 98605, 'Select * From Sys_Log', 0, -1)")
                                  .arg(id)));
        gGridDispCol.Add(std::make_shared<clsGridDisp>(), GridDispCollection::KeyOf(98605));
        auto w = openOn(id);
        const int e = slotOf(*w, QStringLiteral("EmpMan"));
        QVERIFY(e >= 0);
        QCOMPARE(!w->cmbField[e]->isEnabled(), locked);
        if (locked) {
            // One entry means there is no other operator to choose, besides the box being
            // disabled.
            QCOMPARE(w->cmbField[e]->count(), 1);
            QCOMPARE(w->cmbField[e]->currentText(), QStringLiteral("张三"));
        }
    }

    // The rules of the field conditions beyond the plain slots.
    void fieldRules_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("admin");
        QTest::addColumn<int>("anly");
        QTest::addColumn<QString>("out");
        QTest::addColumn<bool>("warned");
        // The value must lie between the two bounds of the range, and its quote is doubled in both
        // places: A'7 becomes A''7.
        QTest::newRow("bar code range") << "BarCode" << "A'7" << true << 1
                                        << " And CusText1<='A''7' And  CusText2>='A''7'" << false;
        QTest::newRow("department, administrator") << "OutDepartment" << "后厨" << true << 1
                                                   << " And OutDepartment Like '%后厨%' " << false;
        QTest::newRow("department, own") << "OutDepartment" << "前台" << false << 1
                                         << " And OutDepartment Like '%前台%' " << false;
        // For an operator without administrator rights the department asked for is replaced by his
        // own, and he is warned. The condition is narrowed, not dropped, so he still gets his own
        // department's rows.
        QTest::newRow("department, another") << "OutDepartment" << "后厨" << false << 1
                                             << " And OutDepartment Like '%前台%' " << true;
        // The condition compares amounts and ignores the slot's text. An order of 10 with 10
        // executed gives 0 and is left out; with 7 executed it gives 3 and stays.
        QTest::newRow("only unexecuted") << "Remark" << "所有" << true << 202 << " And  Amount-AmountExec>0 " << false;
        QTest::newRow("not for another analysis") << "Remark" << "" << true << 203 << "" << false;
    }
    void fieldRules()
    {
        QFETCH(QString, key);
        QFETCH(QString, text);
        QFETCH(bool, admin);
        QFETCH(int, anly);
        QFETCH(QString, out);
        QFETCH(bool, warned);
        RptFieldSlot s;
        s.key = key;
        s.caption = key;
        s.dataType = 8;
        s.text = text;
        // These rules are the same for all rows except for administrator and anlyId. Like is off,
        // yet the department rows expect a Like pattern, so that field uses one whatever the
        // option says. The only-unexecuted option is on throughout, and the row for 203 shows that
        // it adds nothing there.
        RptFieldRules r;
        r.like = false;
        r.barcodeRange = true;
        r.administrator = admin;
        r.curDept = QStringLiteral("前台");
        r.operatorName = QStringLiteral("张三");
        r.anlyId = anly;
        r.onlyUnexecuted = true;
        QString got, error, warning;
        // A refused department is no failure: the call returns true and reports it through the
        // warning. The text is then compared exactly, including its doubled and trailing spaces.
        QVERIFY(RptFieldCondition({s}, r, got, &error, &warning));
        QCOMPARE(got, out);
        QCOMPARE(!warning.isEmpty(), warned);
        if (warned)
            QVERIFY(warning.startsWith(QStringLiteral("用户张三没有对该操作的权限")));
    }

    // The date codes that look ahead: anniversaries within the reminder days (across the year
    // end too) and end dates from a week back; they select on both engines.
    void lookAheadDates_data() { TestDb::AddKinds(); }
    void lookAheadDates()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        QVERIFY(RptTest::CreateTable(db, QStringLiteral("CREATE TABLE T_Days (Code TEXT(10), Birthday DATETIME, EndDate DATETIME)")));
        // The birth years differ so that a match has to come from month and day. Each row's
        // EndDate is placed separately for the last check.
        QVERIFY(exec(db, "Insert Into T_Days (Code, Birthday, EndDate) Values "
                         "('dec', #1980-12-30 00:00:00#, #2026-12-22 08:00:00#), "
                         "('jan', #1975-01-05 00:00:00#, #2027-01-10 08:00:00#), "
                         "('feb', #1990-02-01 00:00:00#, #2026-12-01 08:00:00#)"));
        // Builds the condition for a fixed moment, 28 December 2026 at 9:00, and returns the codes
        // it selects. A condition that was not built or a query the engine rejects comes back as a
        // one-entry list with the reason, which then shows in the failed comparison.
        const auto codes = [&](const QString &column, int days) {
            RptPeriodInput in;
            in.conType = 0;
            in.dateColumn = column;
            in.now = QDateTime(QDate(2026, 12, 28), QTime(9, 0));
            in.tipDays = days;
            QString cond;
            bool skip = false;
            if (!RptPeriodCondition(in, cond, &skip, nullptr))
                return QStringList{QStringLiteral("<no condition>")};
            RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select Code From T_Days Where") + cond
                                               + QStringLiteral(" Order By Code"));
            if (!rs)
                return QStringList{db.LastError()};
            QStringList out;
            for (; !rs->Eof(); rs->MoveNext())
                out << rs->Value(0).toString();
            return out;
        };
        // Ten days from 28 December reach 7 January: 30 December and 5 January are inside, 1
        // February is not.
        QCOMPARE(codes(QStringLiteral("Birthday"), 10), (QStringList{"dec", "jan"}));
        QCOMPARE(codes(QStringLiteral("Birthday"), 1), QStringList{});
        // Two days reach 30 December exactly, so the last day counts. With one day, just above,
        // the span ends on the 29th and selects nothing.
        QCOMPARE(codes(QStringLiteral("Birthday"), 2), QStringList{"dec"});
        // More than a year ahead takes in every anniversary. Comparing month and day alone would
        // wrap round, as if 400 days were about 35, and lose some.
        QCOMPARE(codes(QStringLiteral("Birthday"), 400), (QStringList{"dec", "feb", "jan"}));
        // A week back from 28 December is the 21st, so the end date of the 22nd is still listed
        // although it has passed; 10 January falls within the 30 days, and 1 December is too old.
        QCOMPARE(codes(QStringLiteral("EndDate"), 30), (QStringList{"dec", "jan"}));
    }
};

SPADESK_TEST_MAIN(TstFrmReportReminders)
} // namespace tst_frmreportreminders
#include "tst_frmreportreminders.moc"
