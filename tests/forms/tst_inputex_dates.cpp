// Dates typed into a record form's date boxes by key clicks, as a user types them: a date
// typed into a box that showed no date is kept when the box is left, and OK stores it.

#include "InputExController.h"
#include "InputExFixture.h"
#include "MsgService.h"
#include "RunState.h"
#include "RunValues.h"
#include "TestDb.h"
#include "TestMain.h"
#include "dlgInputEx.h"

#include <QApplication>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QtTest>

namespace tst_inputex_dates
{
using namespace InputExTest;

class TestInputExDates : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        ResetRunState();
        gUserName = QStringLiteral("张三");
    }

    // 会员资料 → 增加: a 生日 or 有效期至 typed whole or as digits alone, the box left by Tab
    // or by OK itself: the box shows the date and the member is stored with it.
    void typedDatesStored_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("leave");
        for (int k : {0, 1}) {
            const char *db = k ? "postgres" : "sqlite";
            for (const char *field : {"Birthday", "EndDate"}) {
                QTest::addRow("%s %s typed, Tab", db, field) << k << field << "1990-05-01" << "tab";
                QTest::addRow("%s %s typed, OK", db, field) << k << field << "1990-05-01" << "none";
                QTest::addRow("%s %s digits, Tab", db, field) << k << field << "19900501" << "tab";
            }
        }
    }
    void typedDatesStored()
    {
        QFETCH(int, kind);
        QFETCH(QString, field);
        QFETCH(QString, keys);
        QFETCH(QString, leave);
        TESTDB_OPEN(tdb, kind);
        DbAdo &db = *tdb.Db();
        RecordingMsgService msgs;
        dlgInputEx dlg(nullptr, allowAll());
        dlg.Init(2, 3001, 0);
        dlg.LoadForm();
        dlg.show();
        QApplication::setActiveWindow(&dlg);
        ControlItems &items = *dlg.Ctl().Items();
        items.GetItem("Code")->SetText("M-9");
        items.GetItem("Name")->SetText("会员甲");
        ControlItem *date = items.GetItem(field);
        QVERIFY(date && date->dtp);
        QCOMPARE(date->dtp->text().trimmed(), QString());
        date->dtp->setFocus();
        QTest::keyClicks(date->dtp, keys);
        if (leave == QLatin1String("tab"))
            QTest::keyClick(date->dtp, Qt::Key_Tab);
        QCOMPARE(date->dtp->text(), QStringLiteral("1990-05-01"));
        dlg.RunCommand("OK");
        QVERIFY2(!dlg.isVisible(), qPrintable(msgs.LastText()));
        QCOMPARE(one(db, QStringLiteral("Select %1 From Member Where Code='M-9'").arg(field)).left(10), QStringLiteral("1990-05-01"));
    }
};

SPADESK_TEST_MAIN(TestInputExDates)
}  // namespace tst_inputex_dates
#include "tst_inputex_dates.moc"
