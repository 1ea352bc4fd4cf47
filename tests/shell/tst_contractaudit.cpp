// The contract audit as the shipped program offers it: the navigator's icon opens the bill
// finder in its audit mode, without the toolbar that serves bills, and a review is asked in
// the program's own input dialog, from the shipped review texts, and written on both engines.

#include "DbAdo.h"
#include "MainWindowService.h"
#include "NavIcons.h"
#include "Recordset.h"
#include "RunValues.h"
#include "ShellFixture.h"
#include "TestDb.h"
#include "TestMain.h"
#include "VbRuntime.h"
#include "Wiring.h"
#include "dlgCommand.h"
#include "dlgFindOrder.h"
#include "dlgInput.h"
#include "frmMain.h"
#include "mdlFile.h"
#include "mdlNav.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>

namespace tst_contractaudit
{
// Seeds one contract, one audit row and the bill that row points at, then walks a shown main
// window from the navigator icon to the finder's list. Command 9 runs twice over the same row,
// first cancelled and then confirmed, and text() reads the database after each run to tell the two
// outcomes apart. A queued lambda answers the modal dialog, so it has to be armed before each
// command. The user name and operator are global state, set by the test after the application is
// wired.
QString text(DbAdo &db, const QString &sql)
{
    RecordsetPtr rs = db.OpenRecordset(sql);
    // The marker keeps a missing row apart from an empty value; without it, a lost audit row would
    // pass the check for an unwritten result.
    return rs && !rs->Eof() ? Vb::CStr(rs->Value(0)) : QStringLiteral("<none>");
}

class TestContractAudit : public QObject
{
    Q_OBJECT

private slots:
    void init() { ResetRunState(); }

    void fromNavigator_data() { TestDb::AddKinds(); }
    void fromNavigator()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        QVERIFY(db.ExecuteSql("Insert Into HTB (ID, Code, Name, GCType) Values (1, 'HT1', '一号工程', '')"));
        QVERIFY(db.ExecuteSql("Insert Into HT_AUTHTemp (ID, OrderNo, AuthRequire, OrderType, OrderCaption, NeedAuth)"
                              " Values (1, 1, '', 10, '图纸', 1)"));
        QVERIFY(db.ExecuteSql("Insert Into Equip_DBM (ID) Values (7)"));
        // Row 21 ties the seeds together: OrderID 7 and TableName lead to the Equip_DBM bill, and
        // ObjID 1 is the HTB contract that the project box is later set to.
        QVERIFY(db.ExecuteSql("Insert Into HT_Auth (ID, OrderID, OrderType, OrderCaption, TableName, ObjID, HTCode)"
                              " Values (21, 7, 10, '图纸', 'Equip_DBM', 1, 'HT1')"));
        QDir().mkpath(QFileInfo(ErrLogPath()).absolutePath());
        WireApplication();
        gUserName = QStringLiteral("Admin");
        gRun().OperatorName = gUserName;
        frmMain main;
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));

        auto *nav = qobject_cast<dlgCommand *>(mdlNav::ShowCommandPane(16, QStringLiteral("采购管理")));
        QVERIFY(nav);
        QListWidgetItem *icon = NavIconOnTab(*nav, QStringLiteral("财务系统"), QStringLiteral("1473K"));
        QVERIFY2(icon, "no contract-audit icon on the finance page");
        QCOMPARE(icon->text(), QStringLiteral("单据审核"));
        nav->ClickNavItem(icon);
        QCoreApplication::processEvents();
        auto *finder = qobject_cast<dlgFindOrder *>(MainWindow::FindWindow(QStringLiteral("dlgFindOrder")));
        QVERIFY(finder);
        QVERIFY(finder->frameHT->isVisibleTo(finder));
        auto *bar = finder->findChild<QToolBar *>(QStringLiteral("tbrTop"));
        QVERIFY(bar);
        // isVisibleTo leaves aside whether the finder itself is on screen, so this tests the bar's
        // own hidden state. The bar is looked up first so that a missing one fails separately.
        QVERIFY(!bar->isVisibleTo(finder));

        finder->cmbProject->setCurrentIndex(finder->cmbProject->findData(1));
        // Qt sends activated only for a user's choice, not for setCurrentIndex, so the signal is
        // raised by hand.
        emit finder->cmbProject->activated(finder->cmbProject->currentIndex());
        FlexGrid &g = finder->grdPage;
        QCOMPARE(g.Rows() - g.FixedRows(), 1);
        // Row numbers include the fixed rows, so the first data row has the index FixedRows().
        g.SetRow(g.FixedRows());
        // 审核 of the list's context menu asks in the input dialog; cancelled, nothing is written.
        QString caption;
        QStringList offered;
        const auto answer = [&](bool ok) {
            // The dialog blocks CmdBars_Execute in its own event loop, and the zero timer fires
            // inside that loop. ok is captured by value because answer() has returned by then.
            QTimer::singleShot(0, this, [&, ok] {
                auto *d = qobject_cast<dlgInput *>(QApplication::activeModalWidget());
                if (!d)
                    return;
                caption = d->windowTitle();
                offered.clear();
                for (int i = 0; i < d->cmbEdit->count(); ++i)
                    offered << d->cmbEdit->itemText(i);
                // The verdict is chosen even when the dialog is to be cancelled, which proves that
                // a cancelled choice is dropped.
                d->cmbEdit->setCurrentIndex(d->cmbEdit->findText(QStringLiteral("同意")));
                (ok ? d->cmdOK : d->cmdCancel)->click();
            });
        };
        answer(false);
        finder->CmdBars_Execute(9);
        QCOMPARE(caption, QStringLiteral("请输入评审意见"));
        QVERIFY2(offered.contains(QStringLiteral("同意")), qPrintable(offered.join(QLatin1Char(','))));
        // Coalesce lets NULL and an empty string both count as unwritten.
        QCOMPARE(text(db, "Select Coalesce(AuthResult,'') From HT_Auth Where ID = 21"), QString());
        // Without this, the caption left from the cancelled run would satisfy the next check even
        // if no dialog came up.
        caption.clear();
        answer(true);
        finder->CmdBars_Execute(9);
        QCOMPARE(caption, QStringLiteral("请输入评审意见"));
        QCOMPARE(text(db, "Select AuthResult From HT_Auth Where ID = 21"), QStringLiteral("同意"));
        QCOMPARE(text(db, "Select AuthResult From Equip_DBM Where ID = 7"), QStringLiteral("同意"));
        QCOMPARE(g.TextMatrix(g.FixedRows(), g.ColIndex(QStringLiteral("AuthResult"))), QStringLiteral("同意"));
        QVERIFY2(env.msg.calls.isEmpty(), qPrintable(env.msg.LastText()));
    }
};

SPADESK_TEST_MAIN(TestContractAudit)
} // namespace tst_contractaudit
#include "tst_contractaudit.moc"
