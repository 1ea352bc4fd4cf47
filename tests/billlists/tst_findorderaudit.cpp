// The contract audit on both engines: the audit list of a project, reviews written to the
// document and its audit row together or not at all, template rows without an audit row, and
// the release of a project that reads the approvals again when it writes.

#include "DbAdo.h"
#include "RefuseWrites.h"
#include "RunState.h"
#include "TestDb.h"
#include "TestMain.h"
#include "VbRuntime.h"
#include "dlgFindOrder.h"
#include "RunValues.h"
#include "mdlContractAudit.h"
#include "mdlCmbList.h"
#include "mdlDoc.h"
#include "dlgInputEx.h"

#include <QComboBox>
#include <QtTest>

namespace tst_findorderaudit
{
QString text(DbAdo &db, const QString &sql, const QVariantList &p = {})
{
    RecordsetPtr rs = db.OpenRecordsetParams(sql, p);
    if (!rs || rs->Eof())
        return QStringLiteral("<none>");
    return Vb::CStr(rs->Value(0));
}

// Project 1 of kind gcType; templates 图纸 (needs approval), 管线表 and 罐清洗 (need it but
// for their exceptions), 备注 (needs none); audit rows of 图纸 (documents 7 and 8).
bool seed(DbAdo &db, const QString &gcType)
{
    return db.ExecuteSqlParams("Insert Into HTB (ID, Code, Name, GCType) Values (1, 'HT1', '一号工程', ?)", {gcType})
           && db.ExecuteSql("Insert Into HT_AUTHTemp (ID, OrderNo, AuthRequire, OrderType, OrderCaption, NeedAuth) Values"
                            " (1, 1, '', 10, '图纸', 1), (2, 2, '', 11, '管线表', 1), (3, 3, '', 12, '罐清洗', 1),"
                            " (4, 4, '', 13, '备注', 0)")
           && db.ExecuteSql("Insert Into Equip_DBM (ID) Values (7), (8)")
           && db.ExecuteSql("Insert Into HT_Auth (ID, OrderID, OrderType, OrderCaption, TableName, ObjID, HTCode) Values"
                            " (21, 7, 10, '图纸', 'Equip_DBM', 1, 'HT1'), (22, 8, 10, '图纸', 'Equip_DBM', 1, 'HT1')");
}

class TestFindOrderAudit : public QObject
{
    Q_OBJECT
private slots:
    void init() { ResetRunState(); }

    void auditAndRelease_data() { TestDb::AddKinds(); }
    void auditAndRelease()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        QVERIFY(seed(db, "管线"));
        AuditProject p;
        QVERIFY(LoadAuditProject(db, 1, p));
        QCOMPARE(p.code, QStringLiteral("HT1"));
        // Two audit rows of 图纸, one empty row for each other template.
        RecordsetPtr rs = db.OpenRecordsetParams(AuditListSql(), AuditListParams(p));
        QVERIFY(rs);
        int rows = 0;
        for (; !rs->Eof(); rs->MoveNext())
            ++rows;
        QCOMPARE(rows, 5);

        const QDateTime when(QDate(2024, 5, 6), QTime(8, 0));
        QString error, blocking;
        QVERIFY(!CompleteProject(db, p, &blocking, &error));
        QCOMPARE(blocking, QStringLiteral("图纸"));
        QCOMPARE(error, QStringLiteral("[图纸]还有未审核的项目，请先审核完毕再进行项目结算！"));
        QCOMPARE(text(db, "Select Coalesce(WGState,'') From HTB Where ID = 1"), QString());

        QVERIFY2(AuditRow(db, 21, "Equip_DBM", 7, "同意", "张三", when, &error), qPrintable(error));
        QCOMPARE(text(db, "Select AuthResult From Equip_DBM Where ID = 7"), QStringLiteral("同意"));
        QCOMPARE(text(db, "Select AuthMan From HT_Auth Where ID = 21"), QStringLiteral("张三"));
        QVERIFY(!CompleteProject(db, p, &blocking, &error));
        QVERIFY2(AuditRow(db, 22, "Equip_DBM", 8, "同意", "张三", when, &error), qPrintable(error));
        // 管线表 has no audit row: in a 管线 project it still blocks, 罐清洗 does not.
        QVERIFY(!CompleteProject(db, p, &blocking, &error));
        QCOMPARE(blocking, QStringLiteral("管线表"));
        // A template row without an audit row cannot be approved.
        QVERIFY(!AuditRow(db, 0, "", 0, "同意", "张三", when, &error));
        QVERIFY(error.contains("审核记录"));

        QVERIFY(db.ExecuteSql("Update HTB Set GCType = '储罐' Where ID = 1"));
        QVERIFY(LoadAuditProject(db, 1, p));
        QVERIFY(!CompleteProject(db, p, &blocking, &error));
        QCOMPARE(blocking, QStringLiteral("罐清洗"));
        QVERIFY(db.ExecuteSql("Delete From HT_AUTHTemp Where ID = 3"));
        QVERIFY2(CompleteProject(db, p, &blocking, &error), qPrintable(error));
        QCOMPARE(text(db, "Select WGState From HTB Where ID = 1"), QStringLiteral("完工"));
    }

    // A review that cannot be written to the audit row leaves the document unchanged too.
    void failedAudit_data() { TestDb::AddKinds(); }
    void failedAudit()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        QVERIFY(seed(db, ""));
        QVERIFY(RefuseWrites(db, "HT_Auth", "UPDATE", "NEW.ID = 21"));
        QString error;
        QVERIFY(!AuditRow(db, 21, "Equip_DBM", 7, "同意", "张三", QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch()), &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(text(db, "Select Coalesce(AuthResult,'') From Equip_DBM Where ID = 7"), QString());
        // A document that is gone: nothing written either.
        QVERIFY(!AuditRow(db, 22, "Equip_DBM", 99, "同意", "张三", QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch()), &error));
        QCOMPARE(text(db, "Select Coalesce(AuthResult,'') From HT_Auth Where ID = 22"), QString());
        QVERIFY(!AuditRow(db, 22, "Equip_DBM;x", 8, "同意", "张三", QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch()), &error));
    }

    // The audit mode of the finder: a review goes into the list row; a failed one is reported
    // and leaves the row as it was; no project, no release.
    void window()
    {
        TESTDB_OPEN(env, TestDb::Local);
        DbAdo &db = *env.Db();
        QVERIFY(seed(db, ""));
        gRun().OperatorName = QStringLiteral("张三");
        dlgFindOrder w;
        w.InitAuth();
        w.SetMsgID(1473);
        w.Load();
        QCOMPARE(w.windowTitle(), QStringLiteral("查找订单"));
        QVERIFY(!w.frameHT->isHidden());
        QCOMPARE(w.cmbProject->count(), 1);
        w.AllowSettlement();
        QCOMPARE(env.msg.LastText(), QStringLiteral("还未选择项目，请先选择项目！"));
        w.LoadAuditProject(1);
        FlexGrid &g = w.grdPage;
        QCOMPARE(g.Rows() - g.FixedRows(), 5);
        const int result = g.ColIndex("AuthResult");
        QVERIFY(result > 0);
        g.SetRow(g.FixedRows());  // 图纸, audit row 21
        env.msg.AnswerInput(QStringLiteral("同意"));
        w.AuditRow();
        QCOMPARE(g.TextMatrix(g.FixedRows(), result), QStringLiteral("同意"));
        QCOMPARE(text(db, "Select AuthResult From HT_Auth Where ID = 21"), QStringLiteral("同意"));

        QVERIFY(RefuseWrites(db, "HT_Auth", "UPDATE", "NEW.ID = 22"));
        g.SetRow(g.FixedRows() + 1);
        env.msg.AnswerInput(QStringLiteral("同意"));
        w.AuditRow();
        QCOMPARE(g.TextMatrix(g.FixedRows() + 1, result), QString());
        QVERIFY(env.msg.LastText().contains(QStringLiteral("失败")));
        // A template row without an audit row.
        g.SetRow(g.FixedRows() + 2);
        env.msg.AnswerInput(QStringLiteral("同意"));
        w.AuditRow();
        QCOMPARE(g.TextMatrix(g.FixedRows() + 2, result), QString());
        w.AllowSettlement();
        QVERIFY(env.msg.LastText().startsWith(QStringLiteral("[图纸]还有未审核的项目")));
    }

    // The review is chosen from the shipped review texts (同意 among them); a cancelled prompt
    // writes nothing. 查看 and a double-click open the audited document itself for viewing;
    // a template row without a document says so and opens nothing.
    void reviewAndView_data() { TestDb::AddKinds(); }
    void reviewAndView()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        QVERIFY(seed(db, ""));
        const CmbList reviews = CmbListFor(QStringLiteral("AuthCont"));
        QStringList texts;
        for (const auto &item : reviews.items)
            texts << item.text;
        QVERIFY2(texts.contains(QStringLiteral("同意")), qPrintable(texts.join(',')));

        dlgFindOrder w;
        w.InitAuth();
        w.SetMsgID(1473);
        w.Load();
        w.LoadAuditProject(1);
        FlexGrid &g = w.grdPage;
        const int first = g.FixedRows();
        g.SetRow(first);  // 图纸, audit row 21 of document 7
        QString offered;
        dlgFindOrder::AskReview = [&offered](QString &text) {
            offered = text;
            return false;
        };
        w.AuditRow();
        QCOMPARE(text(db, "Select Coalesce(AuthResult,'') From HT_Auth Where ID = 21"), QString());
        dlgFindOrder::AskReview = [](QString &text) {
            text = QStringLiteral("同意");
            return true;
        };
        w.AuditRow();
        dlgFindOrder::AskReview = nullptr;
        QCOMPARE(text(db, "Select AuthResult From HT_Auth Where ID = 21"), QStringLiteral("同意"));
        QCOMPARE(text(db, "Select AuthResult From Equip_DBM Where ID = 7"), QStringLiteral("同意"));

        QList<int> opened;
        QString table;
        SetInputDialogRunner([&](dlgInputEx &d) {
            opened << d.Ctl().OperType();
            if (d.Ctl().mAdoRs && !d.Ctl().mAdoRs->Eof())
                table = Vb::CStr(d.Ctl().mAdoRs->Value(QStringLiteral("ID")));
        });
        env.msg.Clear();
        for (int r = 0; r < g.Rows(); ++r)
            g.SetIsSelected(r, r == first);
        w.CmdBars_Execute(1);  // 查看
        QCOMPARE(opened, QList<int>{3});
        QCOMPARE(table, QStringLiteral("7"));
        QVERIFY(!env.msg.LastText().contains(QStringLiteral("单据类型不存在")));
        emit g.DblClick();
        QCOMPARE(opened.size(), 2);
        // 管线表 has no document of the project.
        for (int r = 0; r < g.Rows(); ++r)
            g.SetIsSelected(r, r == first + 2);
        g.SetRow(first + 2);
        w.ProcSeeOrder();
        QCOMPARE(opened.size(), 2);
        QCOMPARE(env.msg.LastText(), QStringLiteral("该项目还没有上传此资料！"));
        SetInputDialogRunner(nullptr);
    }
};

SPADESK_TEST_MAIN(TestFindOrderAudit)
} // namespace tst_findorderaudit
#include "tst_findorderaudit.moc"
