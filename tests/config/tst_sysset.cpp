// The system options window over a fresh account set: each control loads on its own, a
// save writes only what was loaded, in one transaction, and tells of a failure; options
// read at the next start reach the code that reads them; the network switch and its test.

#include "AppInfo.h"
#include "MsgService.h"
#include "RefuseWrites.h"
#include "RunState.h"
#include "RunValues.h"
#include "SysSet.h"
#include "TestDb.h"
#include "TestMain.h"
#include "VbRuntime.h"
#include "clsIniFile.h"
#include "clsMtl.h"
#include "clsPerm.h"
#include "mdlRights.h"
#include "mdlSoftParm.h"
#include "FileDialogService.h"
#include "FlexGrid.h"
#include "dlgSysSet.h"
#include "frmHotel.h"
#include "mdlDbConn.h"
#include "mdlFile.h"
#include "mdlParmSet.h"
#include "mdlReg.h"
#include "mdlSettle.h"
#include "mdlString.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTcpServer>
#include <QTreeWidget>
#include <QtTest>

namespace tst_sysset
{
QString parm(DbAdo &db, const QString &code)
{
    RecordsetPtr rs = db.OpenRecordsetParams(QStringLiteral("Select Value From Pub_ParmSet Where Code=?"), {code});
    return rs && !rs->Eof() ? rs->Value(0).toString() : QStringLiteral("<none>");
}

QString sysInfo(const QString &key)
{
    clsIniFile ini;
    ini.SpecifyIni(JoinPath(AppInfo::ProgramFolder(), QStringLiteral("SysInfo.ini")), true);
    return ini.ReadStringEx(QStringLiteral("DBSet"), key, QStringLiteral("<none>")).toString();
}

class TestSysSet : public QObject
{
    Q_OBJECT
private slots:
    void init() { ResetRunState(); }

    // Stored values the controls cannot show leave those controls alone (disabled, not
    // written), and every other control still loads; an apply keeps the odd values stored.
    void oddStoredValuesStayUntouched_data() { TestDb::AddKinds(); }
    void oddStoredValuesStayUntouched()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(db, kind);
        LoadParmSet();
        QVERIFY(SetSysParm(QStringLiteral("GoodsPriceCalcType"), QStringLiteral("7")));
        QVERIFY(SetSysParm(QStringLiteral("MoneyLen"), QStringLiteral("两位")));
        QVERIFY(SetSysParm(QStringLiteral("WHDays"), QStringLiteral("25")));
        WriteSetting(QStringLiteral("KeyEnter"), 9);
        WriteSetting(QStringLiteral("AutoLog"), 0);

        dlgSysSet dlg;
        QVERIFY(dlg.Form_Load());
        QVERIFY(!dlg.IsLoaded(QStringLiteral("GoodsPriceCalcType")));
        QVERIFY(!dlg.optGoodsPriceCalcType[0]->isEnabled());
        QVERIFY(!dlg.IsLoaded(QStringLiteral("MoneyLen")));
        QVERIFY(!dlg.IsLoaded(QStringLiteral("KeyEnter")));
        // What comes after them in the loading order is there.
        QCOMPARE(dlg.txtWHDays->text(), QStringLiteral("25"));
        QVERIFY(!dlg.chkAutoLog->isChecked());
        QVERIFY(dlg.IsLoaded(QStringLiteral("txtJF8")));

        dlg.txtWHDays->setText(QStringLiteral("26"));
        QVERIFY2(dlg.cmdApply_Click(), qPrintable(db.msg.LastText()));
        QCOMPARE(dlg.ModalResult, 1);
        QCOMPARE(parm(*gDbAdo, QStringLiteral("WHDays")), QStringLiteral("26"));
        QCOMPARE(parm(*gDbAdo, QStringLiteral("GoodsPriceCalcType")), QStringLiteral("7"));
        QCOMPARE(parm(*gDbAdo, QStringLiteral("MoneyLen")), QStringLiteral("两位"));
        QCOMPARE(ReadSetting(QStringLiteral("KeyEnter")).toString(), QStringLiteral("9"));
    }

    // A write the database refuses undoes every business option of the save, leaves the
    // settings alone, is told to the user without database text, and ModalResult is not 1.
    void failedSaveIsReported_data() { TestDb::AddKinds(); }
    void failedSaveIsReported()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(db, kind);
        LoadParmSet();
        QVERIFY(SetSysParm(QStringLiteral("ZDDays"), QStringLiteral("22")));
        QVERIFY2(RefuseWrites(*gDbAdo, QStringLiteral("Pub_ParmSet"), QStringLiteral("UPDATE"),
                              QStringLiteral("NEW.Code = 'ZDDays'")),
                 qPrintable(gDbAdo->LastError()));
        const QString moneyBefore = parm(*gDbAdo, QStringLiteral("MoneyLen"));
        dlgSysSet dlg;
        QVERIFY(dlg.Form_Load());
        dlg.txtMoneyDecimalLen->setText(moneyBefore == QStringLiteral("3") ? QStringLiteral("4") : QStringLiteral("3"));
        dlg.txtZDDays->setText(QStringLiteral("20"));
        dlg.optEnter[2]->setChecked(true);
        QVERIFY(!dlg.cmdApply_Click());
        QCOMPARE(dlg.ModalResult, 0);
        QVERIFY2(db.msg.LastText().startsWith(QStringLiteral("系统选项没有保存")), qPrintable(db.msg.LastText()));
        QVERIFY(!db.msg.LastText().contains(QStringLiteral("refused")));
        QCOMPARE(parm(*gDbAdo, QStringLiteral("MoneyLen")), moneyBefore);
        QCOMPARE(gParmSet().MoneyLen, int(Vb::Val(moneyBefore)));
        QVERIFY(!ReadSetting(QStringLiteral("KeyEnter")).isValid() || ReadSetting(QStringLiteral("KeyEnter")).toInt() != 2);
        // OK after a failed write keeps the window open.
        dlg.show();
        dlg.cmdOK_Click();
        QVERIFY(dlg.isVisible());
        QCOMPARE(dlg.ModalResult, 0);
    }

    // A box without a usable value is named in the message and nothing is written.
    void badNumbersNameTheField_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("named");
        QTest::newRow("money letters") << "txtMoneyDecimalLen" << "12ab" << "金额小数点位数";
        QTest::newRow("money too many") << "txtMoneyDecimalLen" << "9" << "金额小数点位数";
        QTest::newRow("days") << "txtZDDays" << "40" << "每月制度总天数";
        QTest::newRow("remind") << "txtRemindMinutes" << "0" << "提醒间隔分钟";
        QTest::newRow("check-in time") << "txtJF0" << "25:00" << "开房新一天时间";
        QTest::newRow("clean minutes") << "txtJF8" << "-5" << "清理分钟数";
        QTest::newRow("cess") << "txtCess" << "1e999" << "缺省税率";
        QTest::newRow("refresh") << "txtAutoRefreshTimes" << "半分钟" << "前台房态自动刷新间隔";
    }
    void badNumbersNameTheField()
    {
        QFETCH(QString, box);
        QFETCH(QString, text);
        QFETCH(QString, named);
        TESTDB_OPEN(db, TestDb::Local);
        LoadParmSet();
        const QString before = parm(*gDbAdo, QStringLiteral("WHDays"));
        dlgSysSet dlg;
        QVERIFY(dlg.Form_Load());
        QHash<QString, QLineEdit *> boxes{{"txtMoneyDecimalLen", dlg.txtMoneyDecimalLen},
                                          {"txtZDDays", dlg.txtZDDays},
                                          {"txtRemindMinutes", dlg.txtRemindMinutes},
                                          {"txtCess", dlg.txtCess},
                                          {"txtAutoRefreshTimes", dlg.txtAutoRefreshTimes}};
        for (int i = 0; i < 9; ++i)
            boxes.insert(QStringLiteral("txtJF") + QString::number(i), dlg.txtJF[i]);
        QLineEdit *edit = boxes.value(box);
        QVERIFY(edit);
        edit->setValidator(nullptr);  // as pasted or put there by other means
        edit->setText(text);
        dlg.txtWHDays->setText(QStringLiteral("27"));
        QVERIFY(!dlg.cmdApply_Click());
        QVERIFY2(db.msg.LastText().contains(named), qPrintable(db.msg.LastText()));
        QCOMPARE(dlg.ModalResult, 0);
        QCOMPARE(parm(*gDbAdo, QStringLiteral("WHDays")), before);
    }

    // Options that the program reads once (the cleaning state after a settlement, the
    // board's refresh seconds, the money decimals) are read back by their readers.
    void restartOptionsReachTheirReaders_data() { TestDb::AddKinds(); }
    void restartOptionsReachTheirReaders()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(db, kind);
        LoadParmSet();
        dlgSysSet dlg;
        QVERIFY(dlg.Form_Load());
        dlg.txtJF[8]->setText(QStringLiteral("15"));
        dlg.txtAutoRefreshTimes->setText(QStringLiteral("45"));
        dlg.txtMoneyDecimalLen->setText(QStringLiteral("3"));
        QVERIFY2(dlg.cmdApply_Click(), qPrintable(db.msg.LastText()));

        // The stores as the next start reads them.
        ResetParmSet();
        LoadParmSet();
        QCOMPARE(SettledPlaceState(), 3);
        QCOMPARE(clsMtl::MoneyLen(), 3);
        QCOMPARE(clsMtl::RoundMoney(1.23456), 1.235);
        frmHotel board;
        auto *refresh = board.findChild<QLineEdit *>(QStringLiteral("txtAutoRefreshTimes"));
        QVERIFY(refresh);
        QCOMPARE(refresh->text(), QStringLiteral("45"));

        // And back: no cleaning time gives a free place at once.
        dlgSysSet again;
        QVERIFY(again.Form_Load());
        QCOMPARE(again.txtJF[8]->text(), QStringLiteral("15"));
        again.txtJF[8]->setText(QStringLiteral("0"));
        QVERIFY(again.cmdApply_Click());
        QCOMPARE(SettledPlaceState(), 0);
    }

    // The network edition is chosen in the window: the kind, the server and the login go to
    // "SysInfo.ini", the password scrambled exactly as typed (as the test uses it).
    void networkSwitch()
    {
        TESTDB_OPEN(db, TestDb::Local);
        LoadParmSet();
        int reloads = 0;
        gSysSetHooks().LoadDBSetting = [&reloads] { ++reloads; };
        dlgSysSet dlg;
        QVERIFY(dlg.Form_Load());
        dlg.show();
        QVERIFY(dlg.optVersion[0]->isChecked());
        QVERIFY(dlg.fraConnect->isHidden());
        QVERIFY(dlg.cmdTest->isHidden());
        dlg.optVersion[1]->setChecked(true);
        QVERIFY(!dlg.fraConnect->isHidden());
        QVERIFY(!dlg.cmdTest->isHidden());
        dlg.txtServer->setText(QStringLiteral(" db.lan:5433 "));
        dlg.txtUserName->setText(QStringLiteral(" cashier "));
        dlg.txtPwd->setText(QStringLiteral(" pass word "));
        dlg.txtDBName->setText(QStringLiteral("spadesk_mgr"));
        QVERIFY2(dlg.cmdApply_Click(), qPrintable(db.msg.LastText()));
        QCOMPARE(sysInfo(QStringLiteral("DBType")), QStringLiteral("1"));
        QCOMPARE(sysInfo(QStringLiteral("DBSource")), QStringLiteral("db.lan:5433"));
        QCOMPARE(sysInfo(QStringLiteral("DBUser")), QStringLiteral("cashier"));
        QCOMPARE(DecryptString(sysInfo(QStringLiteral("DBPwd"))).value_or(QString()), QStringLiteral(" pass word "));
        QCOMPARE(sysInfo(QStringLiteral("DBProj")), QStringLiteral("spadesk_mgr"));
        QCOMPARE(reloads, 1);
        gSysSetHooks().LoadDBSetting = nullptr;

        // A server is needed for the network edition.
        dlg.txtServer->setText(QStringLiteral("  "));
        QVERIFY(!dlg.cmdApply_Click());
        QCOMPARE(db.msg.LastText(), QStringLiteral("网络版需要填写数据库服务器！"));
        dlg.close();
    }

    // A server that accepts the connection but never answers is given up after the test's
    // short time-out, with the connection message.
    void serverTestGivesUp()
    {
        QTcpServer silent;
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        QElapsedTimer clock;
        clock.start();
        QString detail;
        const ServerTestResult r = TestServerLogin(QStringLiteral("127.0.0.1:%1").arg(silent.serverPort()),
                                                   QStringLiteral("u"), QStringLiteral("p"), QStringLiteral("x"), &detail);
        QCOMPARE(r, ServerTestResult::ServerFailed);
        QVERIFY2(clock.elapsed() < 9000, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(!detail.isEmpty());
    }

    // On the test cluster: the project database found, or missing (named as typed).
    void serverTest()
    {
        DbSchema::ServerLogin login;
        if (!ServerTest::LoginFromEnv(login))
            SKIP_OR_FAIL_WITHOUT_SERVER("SPADESK_PG_HOST is not set");
        TestEnv env;
        dlgSysSet dlg;
        QVERIFY(dlg.Form_Load());
        dlg.optVersion[1]->setChecked(true);
        dlg.txtServer->setText(login.DataSource());
        dlg.txtUserName->setText(login.user);
        dlg.txtPwd->setText(login.password);
        dlg.txtDBName->setText(QStringLiteral("postgres"));
        dlg.cmdTest_Click();
        QCOMPARE(env.msg.LastText(), QStringLiteral("连接服务器和数据库成功!如果要应用新的连接设置，则必须重新启动程序！"));
        dlg.txtDBName->setText(QStringLiteral(" no_such_db "));
        dlg.cmdTest_Click();
        QCOMPARE(env.msg.LastText(), QStringLiteral("连接服务器成功，但是数据库 no_such_db 并不存在，建议先创建数据库！"));
    }

    // A folder chosen on the file page and a colour chosen for a rule are stored by the
    // apply; a cancelled choice changes nothing.
    void foldersAndColours_data() { TestDb::AddKinds(); }
    void foldersAndColours()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(db, kind);
        LoadParmSet();
        gSoftParm().TableColor = QStringLiteral("Sys_Color");
        gSoftParm().ColorObjID = 27;
        gRun().DftPathWork = db.Path(QStringLiteral("Work"));
        gRun().DftPathPhoto = db.Path(QStringLiteral("Image"));
        ScriptedFileDialogService dialogs;
        dlgSysSet dlg;
        QVERIFY(dlg.Form_Load());
        FlexGrid &paths = *dlg.grdFilePath;
        QCOMPARE(paths.TextMatrix(1, 2), gRun().DftPathWork);
        dialogs.AnswerCancel();
        dlg.grdFilePath_CellButtonClick(2, 2);
        QVERIFY(!dlg.HasChanges());
        const QString chosen = db.Path(QStringLiteral("Pictures"));
        dialogs.Answer(chosen);
        dlg.grdFilePath_CellButtonClick(2, 2);
        QCOMPARE(dialogs.Last().startFolder, gRun().DftPathPhoto);
        QCOMPARE(paths.TextMatrix(2, 2), chosen);

        FlexGrid &colours = *dlg.grdColor;
        QVERIFY(colours.Rows() > 2);
        const int id = colours.RowData(1).toInt();
        dialogs.AnswerColor(0x00FF00);
        dlg.grdColor_CellButtonClick(1, colours.ColIndex(QStringLiteral("ForeColor")));
        QVERIFY(dlg.IsChangeColor);
        QVERIFY2(dlg.cmdApply_Click(), qPrintable(db.msg.LastText()));
        QVERIFY(!dlg.IsChangeColor);
        QCOMPARE(ReadSetting(QStringLiteral("DftPathPhoto")).toString(), chosen);
        RecordsetPtr rs = gDbAdo->OpenRecordsetParams(
            QStringLiteral("Select ForeColor From Sys_Color Where ObjID=27 And ID=?"), {id});
        QVERIFY(rs && !rs->Eof());
        QCOMPARE(rs->Value(0).toLongLong(), 0x00FF00LL);
    }

    // Only an administrator gets the window; both stock-warning boxes show one option.
    void administratorsOnly()
    {
        TESTDB_OPEN(db, TestDb::Local);
        LoadParmSet();
        auto p = std::make_shared<clsPerm>();
        p->UserID = gUserID;
        p->MsgID = 1249;
        p->RoleID = QStringLiteral("1249");
        p->PermString = QStringLiteral("BAAAAAAAAA");
        gPermDict.insert(p->Key(), p);
        QVERIFY(!dlgSysSet::ShowShared(nullptr, QStringLiteral("01K")));
        QCOMPARE(db.msg.LastText(), AdminOnlyText());
        gPermDict.clear();

        dlgSysSet dlg;
        QVERIFY(dlg.Form_Load());
        dlg.chkAutoCKTip[1]->setChecked(!dlg.chkAutoCKTip[1]->isChecked());
        QCOMPARE(dlg.chkAutoCKTip[0]->isChecked(), dlg.chkAutoCKTip[1]->isChecked());
        dlg.chkAutoCKTip[0]->setChecked(false);
        QVERIFY(!dlg.chkAutoCKTip[1]->isChecked());
        QVERIFY(dlg.HasChanges());
        QVERIFY(dlg.cmdApply_Click());
        QCOMPARE(ReadSetting(QStringLiteral("AutoCKTip")).toInt(), 0);
    }

    // The page tree: a stored page opens, a key without a node leaves the designed page
    // with no title; Cancel with changes asks, and No leaves everything stored as it was.
    void pagesAndClosing()
    {
        TESTDB_OPEN(db, TestDb::Local);
        LoadParmSet();
        {
            dlgSysSet dlg;
            dlg.Init(QStringLiteral("05K"));
            QVERIFY(dlg.Form_Load());
            QCOMPARE(dlg.lblCaption->text(), QStringLiteral("计费设置"));
            QCOMPARE(dlg.mstrCurSysKey, QStringLiteral("05K"));
        }
        WriteSetting(QStringLiteral("SysKey"), QStringLiteral("08K"));
        dlgSysSet dlg;
        QVERIFY(dlg.Form_Load());
        QVERIFY(dlg.lblCaption->text().isEmpty());
        QCOMPARE(dlg.TabMain->currentIndex(), 3);
        dlg.show();
        const QString before = parm(*gDbAdo, QStringLiteral("ZDDays"));
        dlg.txtZDDays->setText(QStringLiteral("19"));
        db.msg.Answer(MsgService::Cancel);
        dlg.cmdCancel_Click();
        QVERIFY(dlg.isVisible());
        db.msg.Answer(MsgService::No);
        dlg.cmdCancel_Click();
        QVERIFY(!dlg.isVisible());
        QCOMPARE(dlg.ModalResult, 2);
        QCOMPARE(parm(*gDbAdo, QStringLiteral("ZDDays")), before);
    }
};

SPADESK_TEST_MAIN(TestSysSet)
} // namespace tst_sysset
#include "tst_sysset.moc"
