// The input dialog as a user meets it, on both engines: an equipment issue document with its
// detail rows added, edited (a row changed, a row removed), refused without losing what was
// typed, and deleted from its list with its rows. The dialog is shown for real; with
// SPADESK_TEST_SHOTS set to a folder, each step leaves a picture of the screen there.

#include "Clock.h"
#include "ControlItems.h"
#include "FileDialogService.h"
#include "FlexGrid.h"
#include "FormHosts.h"
#include "MsgService.h"
#include "RunState.h"
#include "RunValues.h"
#include "TestDb.h"
#include "TestMain.h"
#include "VbRuntime.h"
#include "WindowOpeners.h"
#include "mdlDbSys.h"
#include "mdlGrid.h"
#include "dlgInputEx.h"
#include "mdlDoc.h"

#include <QFileInfo>
#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QSplitter>
#include <QScreen>
#include <QtTest>

namespace tst_inputexwindow
{
QString one(DbAdo &db, const QString &sql)
{
    RecordsetPtr rs = db.OpenRecordset(sql);
    return rs && rs->RecordCount() > 0 ? rs->Value(0).toString() : QStringLiteral("<none>");
}

int count(DbAdo &db, const QString &sql) { return one(db, sql).toInt(); }

void shot(const QString &name)
{
    const QString dir = qEnvironmentVariable("SPADESK_TEST_SHOTS");
    if (dir.isEmpty())
        return;
    QTest::qWait(300);
    if (QScreen *s = QGuiApplication::primaryScreen())
        s->grabWindow(0).save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

QString cellOf(FlexGrid &g, int row, const char *key) { return g.TextMatrix(row, g.ColIndex(QLatin1String(key))); }

// The list an equipment issue document is opened from.
void listOfDocuments(FlexGrid &list)
{
    list.SetCols(3);
    list.SetRows(1);
    list.SetColKey(1, "ID");
    list.SetColKey(2, "Code");
}

RecordFormRequest equipmentIssue(FlexGrid &list)
{
    RecordFormRequest r;
    r.gridType = 6027;
    r.table = "Equip_IOM";
    r.grid = &list;
    return r;
}

// The detail rows as "Code:Amount".
QStringList rowsOf(FlexGrid &g)
{
    QStringList out;
    for (int r = g.FixedRows(); r < g.Rows(); ++r)
        out << cellOf(g, r, "Code") + ":" + cellOf(g, r, "Amount");
    return out;
}

class TestInputExWindow : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        ResetRunState();
        gUserName = QStringLiteral("Admin");
        // The shipped definitions are of version 1: document types name their detail tables.
        gSysVer = 1;
    }
    void documentWithDetailRows_data() { TestDb::AddKinds(); }
    void documentWithDetailRows();
    void formStyleTravelsAsAFile();
    void approvalListFollowsTheSave_data() { TestDb::AddKinds(); }
    void approvalListFollowsTheSave();
    void placementAndEnter();
    void approvalStepOfAFlow();
    void topUpKeepsItsMoment_data() { TestDb::AddKinds(); }
    void topUpKeepsItsMoment();
};

// A member's top-up is stored with the moment it was taken, not the day alone, and with the
// department of the till: the shift that took the money counts it.
void TestInputExWindow::topUpKeepsItsMoment()
{
    QFETCH(int, kind);
    TESTDB_OPEN(tdb, kind);
    DbAdo &db = *tdb.Db();
    InitGridDispFromDB();
    Clock::SetFixed(QDateTime(QDate(2024, 3, 10), QTime(12, 34, 56)));
    gRun().CurDept = QStringLiteral("前台");
    RecordingMsgService msgs;
    FlexGrid list;
    listOfDocuments(list);
    SetInputDialogRunner([&](dlgInputEx &dlg) {
        dlg.show();
        InputExController &c = dlg.Ctl();
        c.Items()->GetItem("JFValue")->SetText("1000");
        // The payment mode is picked from the modes the desk knows, and stored by name.
        ControlItem *mode = c.Items()->GetItem("SKMode");
        QVERIFY(mode && mode->cmbBox);
        c.Items()->RaiseGotFocus(*mode);
        const int card = mode->cmbBox->findText(QStringLiteral("银行卡"));
        QVERIFY(card >= 0);
        mode->SetListIndex(card);
        dlg.RunCommand("OK");
        QVERIFY2(!dlg.isVisible(), qPrintable(msgs.LastText()));
    });
    RecordFormRequest r;
    r.gridType = 7102;
    r.table = "Mem_Pay";
    r.grid = &list;
    QCOMPARE(ObjectAddEdit(r), 1);
    RecordsetPtr rs = db.OpenRecordset("Select PayDate, JFValue, OutDepartMent, SKMode From Mem_Pay");
    QVERIFY(rs && !rs->Eof());
    QCOMPARE(Vb::CDate(rs->Value(0)), QDateTime(QDate(2024, 3, 10), QTime(12, 34, 56)));
    QCOMPARE(rs->Value(1).toDouble(), 1000.0);
    QCOMPARE(rs->Value(2).toString(), QStringLiteral("前台"));
    QCOMPARE(rs->Value(3).toString(), QStringLiteral("银行卡"));
}

void TestInputExWindow::documentWithDetailRows()
{
    QFETCH(int, kind);
    TESTDB_OPEN(tdb, kind);
    DbAdo &db = *tdb.Db();
    InitGridDispFromDB();
    QVERIFY(db.ExecuteSql("Insert Into EquipMent (ID, Code, BarCode, Name, XHType, Amount) Values "
                          "(1, 'SB-01', '690101', '蒸汽发生器', 'ZQ-9', 1)"));
    QVERIFY(db.ExecuteSql("Insert Into EquipMent (ID, Code, BarCode, Name, XHType, Amount) Values "
                          "(2, 'SB-02', '690102', '按摩椅', 'AM-3', 2)"));
    RecordingMsgService msgs;

    // The list the document is opened from.
    FlexGrid list;
    listOfDocuments(list);

    QString step;
    SetInputDialogRunner([&](dlgInputEx &dlg) {
        dlg.resize(900, 560);
        dlg.show();
        InputExController &c = dlg.Ctl();
        FlexGrid &g = c.grdPage();
        if (step == "add") {
            c.Items()->GetItem("ProjName")->SetText("二楼汗蒸房");
            c.Items()->GetItem("ZCIOType")->SetText("借出");
            // The equipment picker hands back its choices (the book amount comes along); a
            // second pick of one is no new row.
            dlg.SetControlText("SB-01", "蒸汽发生器", 1);
            dlg.SetControlText("SB-02", "按摩椅", 2);
            dlg.SetControlText("SB-01", "蒸汽发生器", 1);
            QCOMPARE(rowsOf(g), (QStringList{"SB-01:1", "SB-02:2"}));
            shot("inputex-detail-add");
            dlg.RunCommand("OK");
            QVERIFY(!dlg.isVisible());
        } else if (step == "edit") {
            QCOMPARE(c.Items()->GetItem("ProjName")->Text(), QStringLiteral("二楼汗蒸房"));
            QCOMPARE(rowsOf(g), (QStringList{"SB-01:1", "SB-02:2"}));
            const int amountCol = g.ColIndex("AmountEx");
            c.DetailCellEdited(1, amountCol, "3");
            QCOMPARE(cellOf(g, 1, "AmountEx"), QStringLiteral("3"));
            QCOMPARE(cellOf(g, 1, "AmountDiff"), QStringLiteral("2"));
            g.SetRow(2);
            g.SetIsSelected(2, true);
            msgs.Answer(MsgService::Yes);
            c.DelProp();
            QCOMPARE(rowsOf(g).size(), 1);
            c.Items()->GetItem("Remark")->SetText("只出一台");
            shot("inputex-detail-edit");
            dlg.RunCommand("OK");
            QVERIFY(!dlg.isVisible());
        } else if (step == "refused") {
            // A required field emptied: the save is refused and nothing typed is lost.
            c.Items()->GetItem("Code")->SetText("");
            c.Items()->GetItem("ProjName")->SetText("三楼足疗区");
            dlg.RunCommand("OK");
            QVERIFY(dlg.isVisible());
            QCOMPARE(dlg.mRet(), 2);
            QCOMPARE(msgs.LastText(), QStringLiteral("单据编号不能为空"));
            QCOMPARE(c.Items()->GetItem("ProjName")->Text(), QStringLiteral("三楼足疗区"));
            QCOMPARE(rowsOf(g).size(), 1);
            shot("inputex-detail-refused");
            // Closing now asks again; declining keeps the stored document as it was.
            msgs.Answer(MsgService::No);
            dlg.close();
            QVERIFY(!dlg.isVisible());
        }
    });

    RecordFormRequest r = equipmentIssue(list);
    step = "add";
    QCOMPARE(ObjectAddEdit(r), 1);
    QCOMPARE(list.Rows(), 2);
    const int id = list.TextMatrix(1, 1).toInt();
    QVERIFY(id > 0);
    const QString code = one(db, QString("Select Code From Equip_IOM Where ID=%1").arg(id));
    QVERIFY(code.startsWith("SBCK"));
    QCOMPARE(list.TextMatrix(1, 2), code);
    QCOMPARE(count(db, QString("Select Count(*) From Equip_IOD Where PID=%1").arg(id)), 2);
    const QString firstRowId = one(db, QString("Select ID From Equip_IOD Where PID=%1 And Code='SB-01'").arg(id));

    list.SetRow(1);
    r.operType = 3;
    step = "edit";
    QCOMPARE(ObjectAddEdit(r), 1);
    QCOMPARE(one(db, QString("Select Remark From Equip_IOM Where ID=%1").arg(id)), QStringLiteral("只出一台"));
    QCOMPARE(count(db, QString("Select Count(*) From Equip_IOD Where PID=%1").arg(id)), 1);
    // The kept row was changed in place: same ID, the counted amount and its difference.
    QCOMPARE(one(db, QString("Select ID From Equip_IOD Where PID=%1").arg(id)), firstRowId);
    QCOMPARE(one(db, QString("Select AmountEx From Equip_IOD Where PID=%1").arg(id)).toDouble(), 3.0);
    QCOMPARE(one(db, QString("Select AmountDiff From Equip_IOD Where PID=%1").arg(id)).toDouble(), 2.0);

    step = "refused";
    QCOMPARE(ObjectAddEdit(r), 2);
    QCOMPARE(one(db, QString("Select ProjName From Equip_IOM Where ID=%1").arg(id)), QStringLiteral("二楼汗蒸房"));
    QCOMPARE(one(db, QString("Select Code From Equip_IOM Where ID=%1").arg(id)), code);

    // Deleted from its list together with its rows.
    list.SetEditable(FlexGrid::edKbdMouse);
    list.SetSelectionMode(2);
    list.SetIsSelected(1, true);
    msgs.Answer(MsgService::Yes);
    QCOMPARE(ObjectDel(6027, list, "Equip_IOM", true, {}, "Equip_IOD"), 1);
    QCOMPARE(list.Rows(), 1);
    QCOMPARE(count(db, "Select Count(*) From Equip_IOM"), 0);
    QCOMPARE(count(db, "Select Count(*) From Equip_IOD"), 0);
}

// "导出设计样式" writes the form's definitions into a style file, "导入设计样式" reads them
// back; a cancelled file choice does nothing.
void TestInputExWindow::formStyleTravelsAsAFile()
{
    TESTDB_OPEN(tdb, TestDb::Local);
    InitGridDispFromDB();
    RecordingMsgService msgs;
    ScriptedFileDialogService files;
    const QString path = tdb.Path("form.grd");
    FlexGrid list;
    listOfDocuments(list);
    SetInputDialogRunner([&](dlgInputEx &dlg) {
        dlg.show();
        files.Answer(path);
        dlg.RunCommand("styleexp");
        QVERIFY2(msgs.Saw(QStringLiteral("成功导出！")), qPrintable(msgs.LastText()));
        QVERIFY(QFileInfo::exists(path));
        QVERIFY(gDbSys->ExecuteSql("Update DBTblField Set Title='改过' Where ObjID=6027"));
        files.Answer(path);
        dlg.RunCommand("styleimp");
        QVERIFY2(msgs.LastText().startsWith(QStringLiteral("成功导入")), qPrintable(msgs.LastText()));
        const int shown = msgs.calls.size();
        files.AnswerCancel();
        dlg.RunCommand("styleimp");
        QCOMPARE(msgs.calls.size(), shown);
        dlg.Ctl().ProcCancel();
    });
    const RecordFormRequest r = equipmentIssue(list);
    ObjectAddEdit(r);
    QCOMPARE(one(*gDbSys, "Select Count(*) From DBTblField Where ObjID=6027 And Title='改过'").toInt(), 0);
    for (const auto &call : msgs.calls)
        QVERIFY2(!call.text.contains(QStringLiteral("不可用")), qPrintable(call.text));
}

// A document type that needs approval writes its approval list with each save, in the
// save's transaction: a list that cannot be written refuses the save and leaves nothing.
void TestInputExWindow::approvalListFollowsTheSave()
{
    QFETCH(int, kind);
    TESTDB_OPEN(tdb, kind);
    DbAdo &db = *tdb.Db();
    InitGridDispFromDB();
    QVERIFY(gDbSys->ExecuteSql("Update DBTblList Set NeedAuth=1 Where ID=6027"));
    RecordingMsgService msgs;
    bool pass = false;
    QStringList seen;
    gFormServices().AddEditAuthList = [&](DbAdo &on, int type, const QString &caption, const QString &table,
                                          Recordset &record) {
        seen << QStringLiteral("%1|%2|%3|%4").arg(type).arg(caption, table, record.Value("ID").toString());
        on.ExecuteSql("Insert Into HT_Auth (ID, OrderID, OrderType) Values (1, " + record.Value("ID").toString() + ", 6027)");
        return pass;
    };
    FlexGrid list;
    listOfDocuments(list);
    SetInputDialogRunner([&](dlgInputEx &dlg) {
        dlg.Ctl().Items()->GetItem("ProjName")->SetText("二楼汗蒸房");
        dlg.Ctl().Items()->GetItem("ZCIOType")->SetText("借出");
        dlg.RunCommand("OK");
        if (!pass) {
            QVERIFY(msgs.LastText().startsWith(QStringLiteral("保存失败：审核列表没有写入")));
            msgs.Answer(MsgService::No);
            dlg.Ctl().ProcCancel();
        }
    });
    const RecordFormRequest r = equipmentIssue(list);
    ObjectAddEdit(r);
    QCOMPARE(seen.size(), 1);
    QCOMPARE(count(db, "Select Count(*) From Equip_IOM"), 0);
    QCOMPARE(count(db, "Select Count(*) From HT_Auth"), 0);

    pass = true;
    QCOMPARE(ObjectAddEdit(r), 1);
    const QString id = one(db, "Select ID From Equip_IOM");
    QCOMPARE(seen.size(), 2);
    QCOMPARE(seen.last(), QStringLiteral("6027|%1|Equip_IOM|%2").arg(one(*gDbSys, "Select Caption From DBTblList Where ID=6027"), id));
    QCOMPARE(one(db, "Select OrderID From HT_Auth"), id);
}

// The dialog opens where and as large as it was left, with its panes as divided; Enter in a
// field moves on to the next field and types nothing.
void TestInputExWindow::placementAndEnter()
{
    TESTDB_OPEN(tdb, TestDb::Local);
    InitGridDispFromDB();
    RecordingMsgService msgs;
    FlexGrid list;
    listOfDocuments(list);
    int pass = 0;
    int lower = 0;
    SetInputDialogRunner([&](dlgInputEx &dlg) {
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QSplitter *panes = nullptr;
        for (QSplitter *sp : dlg.findChildren<QSplitter *>())
            if (sp->orientation() == Qt::Vertical)
                panes = sp;
        QVERIFY(panes);
        if (pass++ == 0) {
            dlg.resize(760, 540);
            panes->setSizes({150, 300});
            lower = panes->sizes().value(1);
            QLineEdit *name = dlg.Ctl().Items()->GetItem("ProjName")->txtBox;
            QApplication::setActiveWindow(&dlg);
            name->setFocus();
            QTRY_VERIFY(name->hasFocus());
            QTest::keyClick(name, Qt::Key_Return);
            QTRY_VERIFY(!name->hasFocus());
            QCOMPARE(name->text(), QString());
            QVERIFY(dlg.isVisible());
        } else {
            QCOMPARE(dlg.size(), QSize(760, 540));
            QVERIFY2(qAbs(panes->sizes().value(1) - lower) <= 2,
                     qPrintable(QStringLiteral("%1 %2").arg(panes->sizes().value(1)).arg(lower)));
        }
        dlg.Ctl().ProcCancel();
    });
    const RecordFormRequest r = equipmentIssue(list);
    ObjectAddEdit(r);
    ObjectAddEdit(r);
    QCOMPARE(pass, 2);
}

// An approval step (layout 6085) starts at the next step of the object's flow; when the flow
// is complete the user is told so and no window opens.
void TestInputExWindow::approvalStepOfAFlow()
{
    TESTDB_OPEN(tdb, TestDb::Local);
    QVERIFY(gDbSys->ExecuteSql("Insert Into DBTblList (ID, ParentID, OrderNo, TableName, Caption, GridType) "
                               "Values (6085, 0, 6085, 'OA_Auth', '审核', 6085)"));
    const char *fields[][2] = {{"FlowCurNo", "步骤"}, {"FlowCurStep", "当前步骤"}, {"AuthResult", "审核结果"}};
    for (int i = 0; i < 3; ++i)
        QVERIFY2(gDbSys->ExecuteSqlParams("Insert Into DBTblField (ID, ObjID, Code, Title, Style, [Row], Col, OrderNo) "
                                          "Values (?, 6085, ?, ?, 0, ?, 2, ?)",
                                          {608501 + i, QString::fromLatin1(fields[i][0]), QString::fromUtf8(fields[i][1]),
                                           i + 1, i + 1}),
                 qPrintable(gDbSys->LastError()));
    InitGridDispFromDB();
    RecordingMsgService msgs;
    QString nextStep = QStringLiteral("经理审核");
    QStringList asked;
    gFormServices().GetNextFlowStep = [&](DbAdo &, int flowType, int objId, const QString &table, int &stepNo) {
        asked << QStringLiteral("%1|%2|%3").arg(flowType).arg(objId).arg(table);
        stepNo = 2;
        return nextStep;
    };
    QStringList shown;
    SetInputDialogRunner([&](dlgInputEx &dlg) {
        shown << dlg.Ctl().Items()->GetItem("FlowCurNo")->Text() + QLatin1Char('|')
                     + dlg.Ctl().Items()->GetItem("FlowCurStep")->Text();
        dlg.Ctl().ProcCancel();
    });
    RecordFormRequest r;
    r.gridType = 6085;
    r.table = "OA_Auth";
    r.groupId = 7;
    ObjectAddEdit(r);
    QCOMPARE(asked, QStringList{"6085|7|OA_Auth"});
    QCOMPARE(shown, QStringList{QStringLiteral("2|经理审核")});

    nextStep.clear();
    QCOMPARE(ObjectAddEdit(r), 2);
    QCOMPARE(shown.size(), 1);
    QCOMPARE(msgs.LastText(), QStringLiteral("已经审核完毕，无需再审核！"));
}

SPADESK_TEST_MAIN(TestInputExWindow)
} // namespace tst_inputexwindow
#include "tst_inputexwindow.moc"
