// The input dialog as a user meets it, on both engines: an equipment issue document with its
// detail rows added, edited (a row changed, a row removed), refused without losing what was
// typed, and deleted from its list with its rows. The dialog is shown for real; with
// SPADESK_TEST_SHOTS set to a folder, each step leaves a picture of the screen there.

#include "FlexGrid.h"
#include "FormHosts.h"
#include "MsgService.h"
#include "RunState.h"
#include "RunValues.h"
#include "TestDb.h"
#include "WindowOpeners.h"
#include "mdlDbSys.h"
#include "mdlGrid.h"
#include "dlgInputEx.h"
#include "mdlDoc.h"

#include <QGuiApplication>
#include <QScreen>
#include <QtTest>

namespace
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

// The detail rows as "Code:Amount".
QStringList rowsOf(FlexGrid &g)
{
    QStringList out;
    for (int r = g.FixedRows(); r < g.Rows(); ++r)
        out << cellOf(g, r, "Code") + ":" + cellOf(g, r, "Amount");
    return out;
}
}  // namespace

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
};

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
    list.SetCols(3);
    list.SetRows(1);
    list.SetColKey(1, "ID");
    list.SetColKey(2, "Code");

    QString step;
    SetInputDialogRunner([&](dlgInputEx &dlg) {
        dlg.resize(900, 560);
        dlg.show();
        InputExController &c = dlg.Ctl();
        FlexGrid &g = c.grdPage();
        if (step == "add") {
            c.Items()->GetItem("ProjName")->SetText("二楼汗蒸房");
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
            c.DetailCellEdited(1, amountCol, "3台");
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

    RecordFormRequest r;
    r.gridType = 6027;
    r.table = "Equip_IOM";
    r.grid = &list;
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

QTEST_MAIN(TestInputExWindow)
#include "tst_inputexwindow.moc"
