// The wage-month window: its modes, opening a month with the question about new members,
// refusals shown to the user and absence days typed into the list.

#include "ModuleTestUtil.h"
#include "MsgService.h"
#include "TestDb.h"
#include "TestMain.h"
#include "dlgGridSet.h"
#include "dlgWzdGZ.h"
#include "mdlGrid.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QTimer>
#include <QToolBar>
#include <QtTest>

namespace tst_wagemonthwindow
{
using namespace ModuleTest;

namespace
{
// Types text into the cell of the column key as the user does; false when refused.
bool type(FlexGrid &g, int row, const char *key, const QString &text)
{
    const int col = g.ColIndex(QLatin1String(key));
    if (col < 0 || !g.BeginEdit(row, col))
        return false;
    g.SetEditText(text);
    return g.CommitEdit();
}

QString cell(const FlexGrid &g, int row, const char *key) { return g.TextMatrix(row, g.ColIndex(QLatin1String(key))); }
}  // namespace

class TestWageMonthWindow : public QObject
{
    Q_OBJECT
private slots:
    void window()
    {
        TESTDB_OPEN(fx, TestDb::Local);
        DbAdo &db = *fx.Db();
        InitGridDispFromDB();
        QVERIFY(Exec(db, QStringLiteral("Insert Into GZ_ZTB (ID, OrderNo, Name) Values (1, 1, '前台'), (2, 2, '技师')")));
        QVERIFY(Exec(db, QStringLiteral("Insert Into RS_Employee (ID, Code, Name) Values (1, 'E1', '张'), (2, 'E2', '李')")));
        QVERIFY(Exec(db, QStringLiteral("Insert Into GZ_ZTRYB (ID, ZTID, EmpID) Values (1, 1, 1)")));
        RecordingMsgService msg;

        dlgWzdGZ month(&db);
        month.Init(1);
        QCOMPARE(month.windowTitle(), QStringLiteral("月末处理"));
        QVERIFY(!month.tbrTop->findChild<QAction *>(QStringLiteral("OK"))->isVisible());
        QVERIFY(month.tbrTop->findChild<QAction *>(QStringLiteral("Audit"))->isVisible());

        dlgWzdGZ w(&db);
        w.Init(0);
        QCOMPARE(w.windowTitle(), QStringLiteral("打开"));
        QCOMPARE(w.cmbZT->count(), 2);
        QCOMPARE(w.mlngZTID, 1);
        w.RunCommand(QStringLiteral("ok"));
        QCOMPARE(msg.LastText(), QStringLiteral("请选定要打开的帐套！"));

        QVERIFY(w.AddMonth(2024, 2));
        QVERIFY(!w.AddMonth(2024, 2));
        QCOMPARE(msg.LastText(), QStringLiteral("帐套 已经存在,请重新输入!"));
        FlexGrid &g = w.grdPage;
        QCOMPARE(g.Rows() - g.FixedRows(), 1);
        const int row = g.FixedRows();
        QCOMPARE(cell(g, row, "Name"), QStringLiteral("2024年2月"));
        QCOMPARE(cell(g, row, "GZDays"), QStringLiteral("29"));

        // Absence days: a text that is no number is refused and the stored value stays.
        QVERIFY(!type(g, row, "QQDays", QStringLiteral("x")));
        QVERIFY(msg.LastText().contains(QStringLiteral("缺勤天数")));
        QCOMPARE(cell(g, row, "QQDays"), QStringLiteral("0"));
        QVERIFY(type(g, row, "QQDays", QStringLiteral("1.5")));
        QCOMPARE(Value(db, QStringLiteral("Select QQDays From GZ_GZZT")).toDouble(), 1.5);
        // Only the absence days and the default mark are typed into the list.
        QVERIFY(!type(g, row, "Name", QStringLiteral("别名")));
        QCOMPARE(cell(g, row, "Name"), QStringLiteral("2024年2月"));

        // 显示隐藏列 opens the column settings of the list's layout.
        int settingsOf = -1;
        QTimer::singleShot(0, [&settingsOf] {
            if (auto *set = qobject_cast<dlgGridSet *>(QApplication::activeModalWidget())) {
                settingsOf = set->Logic().CurrentGridType();
                set->close();
            }
        });
        w.WinCmdMsg(1);
        QCOMPARE(settingsOf, 8001);

        // A member who joined later: No still opens the month and adds nothing.
        QVERIFY(Exec(db, QStringLiteral("Insert Into GZ_ZTRYB (ID, ZTID, EmpID) Values (2, 1, 2)")));
        msg.Answer(MsgService::No);
        w.SelectMonth(Value(db, QStringLiteral("Select ID From GZ_GZZT")).toInt());
        w.RunCommand(QStringLiteral("ok"));
        QCOMPARE(msg.LastText(), QStringLiteral("帐套的员工数[2]大于工资表的员工数[1]，是否把那些员工加入到工资表中？"));
        QCOMPARE(w.ModalResult, 1);
        QCOMPARE(w.FileName, QStringLiteral("2024年2月"));
        QCOMPARE(Count(db, QStringLiteral("Select Count(*) From GZ_GZDetail")), 1);

        // Closed in the month-end view, it can no longer be deleted.
        month.Init(1);
        month.SelectMonth(w.mlngGZZTID);
        month.RunCommand(QStringLiteral("audit"));
        msg.Answer(MsgService::Yes);
        w.RunCommand(QStringLiteral("delete"));
        QCOMPARE(msg.LastText(), QStringLiteral("该月份已结账，不能删除。"));
        QCOMPARE(Count(db, QStringLiteral("Select Count(*) From GZ_GZZT")), 1);
    }

    // The wage set chosen last is chosen again at the next opening; when the list has grown
    // shorter since, its last set is.
    void rememberedSet_data() { TestDb::AddKinds(); }
    void rememberedSet()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(fx, kind);
        DbAdo &db = *fx.Db();
        QVERIFY(Exec(db, QStringLiteral("Insert Into GZ_ZTB (ID, OrderNo, Name) Values (1, 1, '前台'), (2, 2, '技师'), (3, 3, '厨房')")));
        {
            dlgWzdGZ w(&db);
            w.Init(0);
            QCOMPARE(w.mlngZTID, 1);
            w.cmbZT->setCurrentIndex(2);
            QCOMPARE(w.mlngZTID, 3);
            w.RunCommand(QStringLiteral("cancel"));
        }
        {
            dlgWzdGZ w(&db);
            w.Init(1);
            QCOMPARE(w.cmbZT->currentIndex(), 2);
            QCOMPARE(w.mlngZTID, 3);
            w.RunCommand(QStringLiteral("exit"));
        }
        QVERIFY(Exec(db, QStringLiteral("Delete From GZ_ZTB Where ID=3")));
        dlgWzdGZ w(&db);
        w.Init(0);
        QCOMPARE(w.cmbZT->currentIndex(), 1);
        QCOMPARE(w.mlngZTID, 2);
        QCOMPARE(w.cmbZT->currentText(), QStringLiteral("技师"));
    }
};

SPADESK_TEST_MAIN(TestWageMonthWindow)
} // namespace tst_wagemonthwindow
#include "tst_wagemonthwindow.moc"
