// The technician list of a service line: rotation order, only idle technicians sent, the
// pick made into the service line with the confirmed options, and what a cancel leaves.

#include "DbAdo.h"
#include "FlexGrid.h"
#include "MsgService.h"
#include "RunState.h"
#include "TestDb.h"
#include "dlgJSPick.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QTimer>
#include <QtTest>

namespace
{
// Runs act on the technician list once it is shown modally.
void whenShown(const std::function<void(dlgJSPick &)> &act)
{
    QTimer::singleShot(0, [act] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *dlg = qobject_cast<dlgJSPick *>(w); dlg && dlg->isVisible()) {
                act(*dlg);
                return;
            }
        QFAIL("the technician list was not shown");
    });
}

void setUp(DbAdo &db)
{
    // Rotation: 03 first (busy), then 01, then 02.
    QVERIFY(db.ExecuteSql("Update YL_JS Set OrderNo=3 Where Code='02'"));
    QVERIFY(db.ExecuteSql("Update YL_JS Set OrderNo=2 Where Code='01'"));
    QVERIFY(db.ExecuteSql("Update YL_JS Set OrderNo=1, JSState='忙' Where Code='03'"));
}
}  // namespace

class TestJsPick : public QObject
{
    Q_OBJECT
private slots:
    void init() { ResetRunState(); }

    void listAndPick_data() { TestDb::AddKinds(); }
    void listAndPick()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        setUp(*env.Db());
        RecordingMsgService msgs;
        dlgJSPick dlg(*env.Db());
        QStringList picked;
        dlg.OnPick = [&](const QString &code, const QString &name, const QVariant &orderNo) {
            picked << code + QLatin1Char('/') + name + QLatin1Char('/') + orderNo.toString();
            return true;
        };
        QVERIFY(dlg.LoadList());
        FlexGrid &g = *dlg.Grid();
        QCOMPARE(g.Rows(), 4);
        const int code = g.ColIndex(QStringLiteral("Code"));
        QCOMPARE(g.TextMatrix(1, code) + g.TextMatrix(2, code) + g.TextMatrix(3, code), QStringLiteral("030102"));
        // The next idle technician in turn is current.
        QCOMPARE(g.Row(), 2);

        // The heading row picks nothing; a busy technician is refused.
        g.SetRow(0);
        dlg.ProcAdd();
        g.SetRow(dlg.RowOf(QStringLiteral("03")));
        dlg.ProcAdd();
        QVERIFY(picked.isEmpty());
        QVERIFY(msgs.Saw(QStringLiteral("只有处于闲状态的技师才能够上钟！")));
        QCOMPARE(dlg.result(), int(QDialog::Rejected));

        // Enter on an idle technician picks him.
        dlg.show();
        g.SetRow(dlg.RowOf(QStringLiteral("02")));
        QWidget *view = dlg.findChild<QAbstractItemView *>();
        QVERIFY(view);
        view->setFocus();
        QTest::keyClick(view, Qt::Key_Return);
        QCOMPARE(picked, QStringList{QStringLiteral("02/2号技师/3")});
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
    }

    // The whole road: the pick and the confirmed options make the service line; options
    // cancelled add nothing and leave the pending line as it was.
    void technicianLine_data()
    {
        TestDb::AddKinds();
    }
    void technicianLine()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        setUp(*env.Db());
        clsMtl pending;
        pending.Code = QStringLiteral("FW01");
        pending.name = QStringLiteral("足疗");
        pending.Price1 = 30;
        pending.Price2 = 45;
        pending.MtlType = clsMtl::mtService;
        bool confirm = true;
        HotelLineChoices choices;
        choices.technicianOptions = [&](clsMtl &line) {
            line.CusText1 = QStringLiteral("选单");
            line.CostPrice = line.Price2;
            line.SetAmount(2);
            return confirm;
        };
        QList<clsMtlPtr> added;
        auto add = [&](const clsMtlPtr &line) { added << line; };

        whenShown([](dlgJSPick &dlg) {
            dlg.Grid()->SetRow(dlg.RowOf(QStringLiteral("01")));
            dlg.ProcAdd();
        });
        QVERIFY(dlgJSPick::PickTechnicianLine(*env.Db(), pending, choices, add));
        QCOMPARE(added.size(), 1);
        const clsMtl &line = *added[0];
        QCOMPARE(line.Code, QStringLiteral("FW01"));
        QCOMPARE(line.CodeEx, QStringLiteral("01"));
        QCOMPARE(line.CusText2, QStringLiteral("1号技师"));
        QCOMPARE(line.OrderNo, 2);
        QCOMPARE(line.CusText1, QStringLiteral("选单"));
        QCOMPARE(line.CostPrice, 45.0);
        QCOMPARE(line.Amount(), 2.0);

        confirm = false;
        whenShown([](dlgJSPick &dlg) { dlg.ProcAdd(); });
        QVERIFY(!dlgJSPick::PickTechnicianLine(*env.Db(), pending, choices, add));
        QCOMPARE(added.size(), 1);
        QVERIFY(pending.CodeEx.isEmpty());
        QCOMPARE(pending.CostPrice, 0.0);

        // Leaving the list picks nothing.
        whenShown([](dlgJSPick &dlg) { dlg.reject(); });
        QVERIFY(!dlgJSPick::PickTechnicianLine(*env.Db(), pending, choices, add));
        QCOMPARE(added.size(), 1);
    }
};

QTEST_MAIN(TestJsPick)
#include "tst_jspick.moc"
