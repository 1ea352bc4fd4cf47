// A wage month added in the program as it starts: the navigator's 工资表 opens the wage
// months, whose 新建 asks the year and month in the program's year-and-month dialog (the
// current month offered); OK adds that month with its wage rows, Cancel adds nothing, and a
// year the dialog takes but no month can have is refused with a message.

#include "Clock.h"
#include "MsgService.h"
#include "RunState.h"
#include "RunValues.h"
#include "TestDb.h"
#include "TestMain.h"
#include "Wiring.h"
#include "dlgInputDate.h"
#include "dlgWzdGZ.h"
#include "mdlGrid.h"
#include "mdlNav.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

namespace tst_wagemonthadd
{
int count(DbAdo &db, const QString &sql)
{
    RecordsetPtr rs = db.OpenRecordset(sql);
    return rs && !rs->Eof() ? rs->Value(0).toInt() : -1;
}

class TestWageMonthAdd : public QObject
{
    Q_OBJECT
private slots:
    void init() { ResetRunState(); }
    void addAskedInYearMonthDialog_data();
    void addAskedInYearMonthDialog();
};

void TestWageMonthAdd::addAskedInYearMonthDialog_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("year");    // typed into the year box; "" keeps the offer
    QTest::addColumn<QString>("month");   // typed into the month box; "" keeps the offer
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<QString>("added");   // the month's name; "" none
    QTest::addColumn<QString>("message"); // the last message; "" none
    for (int kind : {0, 1}) {
        const char *k = kind ? "postgres" : "sqlite";
        QTest::addRow("%s offered", k) << kind << "" << "" << true << "2024年5月" << "";
        QTest::addRow("%s typed", k) << kind << "2023年" << "2" << true << "2023年2月" << "";
        QTest::addRow("%s cancelled", k) << kind << "2023" << "2" << false << "" << "";
        QTest::addRow("%s no year", k) << kind << "abc" << "2" << true << "" << "年份无效。";
    }
}

void TestWageMonthAdd::addAskedInYearMonthDialog()
{
    QFETCH(int, kind);
    QFETCH(QString, year);
    QFETCH(QString, month);
    QFETCH(bool, confirm);
    QFETCH(QString, added);
    QFETCH(QString, message);
    TESTDB_OPEN(tdb, kind);
    DbAdo &db = *tdb.Db();
    WireApplication();
    InitGridDispFromDB();
    gUserName = QStringLiteral("Admin");
    gRun().OperatorName = gUserName;
    RecordingMsgService msgs;
    msgs.SetDefaultAnswer(MsgService::OK);
    Clock::SetFixed(QDateTime(QDate(2024, 5, 6), QTime(9, 0)));
    QVERIFY(db.ExecuteSql("Insert Into GZ_ZTB (ID, OrderNo, Name) Values (1, 1, '前台')"));
    QVERIFY(db.ExecuteSql("Insert Into RS_Employee (ID, Code, Name) Values (1, 'E1', '张')"));
    QVERIFY(db.ExecuteSql("Insert Into GZ_ZTRYB (ID, ZTID, EmpID) Values (1, 1, 1)"));

    QString offered;
    bool asked = false;
    QTimer::singleShot(0, [&] {
        QPointer<dlgWzdGZ> months = qobject_cast<dlgWzdGZ *>(QApplication::activeModalWidget());
        QVERIFY(months);
        QTimer::singleShot(0, [&] {
            QWidget *top = QApplication::activeModalWidget();
            auto *ask = qobject_cast<dlgInputDate *>(top);
            if (!ask) {
                if (auto *other = qobject_cast<QDialog *>(top); other && other != months)
                    other->reject();
                QFAIL("新建 asks in the year-and-month dialog");
            }
            asked = true;
            offered = ask->txtYear->text() + QLatin1Char('-') + ask->cmbPeriod->currentText();
            if (!year.isEmpty())
                ask->txtYear->setText(year);
            if (!month.isEmpty())
                ask->cmbPeriod->setCurrentText(month);
            (confirm ? ask->cmdOK : ask->cmdCancel)->click();
        });
        months->RunCommand(QStringLiteral("add"));
        months->RunCommand(QStringLiteral("cancel"));
    });
    mdlNav::WinCmdMsg(1319);
    QVERIFY(asked);
    QCOMPARE(offered, QStringLiteral("2024-5"));
    if (added.isEmpty()) {
        QCOMPARE(count(db, "Select Count(*) From GZ_GZZT"), 0);
    } else {
        QCOMPARE(count(db, QStringLiteral("Select Count(*) From GZ_GZZT Where Name='%1'").arg(added)), 1);
        QCOMPARE(count(db, "Select Count(*) From GZ_GZDetail"), 1);
    }
    QCOMPARE(msgs.LastText(), message);
}

SPADESK_TEST_MAIN(TestWageMonthAdd)
} // namespace tst_wagemonthadd
#include "tst_wagemonthadd.moc"
