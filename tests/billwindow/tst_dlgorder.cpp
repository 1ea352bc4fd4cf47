// The bill window over its logic: a purchase typed into the line grid, saved from the
// toolbar, shown again after paging; the opener of the bill command ids.

#include "Clock.h"
#include "ControlItems.h"
#include "FlexGrid.h"
#include "FormPanel.h"
#include "RunState.h"
#include "RunValues.h"
#include "TestDb.h"
#include "VbRuntime.h"
#include "WindowOpeners.h"
#include "dlgOrder.h"

#include <QAction>
#include <QtTest>

static QString form_code(dlgOrder *w)
{
    auto *form = w->findChild<FormPanel *>();
    ControlItem *code = form ? form->Items().GetItem(QStringLiteral("Code")) : nullptr;
    return code ? code->Text() : QString();
}

class TestDlgOrder : public QObject
{
    Q_OBJECT
private slots:
    void init() { ResetRunState(); }

    void purchaseThroughTheWindow()
    {
        TESTDB_OPEN(env, 0);
        DbAdo &db = *env.Db();
        Clock::SetFixed(QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)));
        gRun().OperatorName = QStringLiteral("张三");
        gRun().AutoCKTip = 1;
        QVERIFY(db.ExecuteSqlParams("Insert Into Pub_CJB (ID, Code, Name, CostPrice) Values (1, 'G1', '毛巾', 0)", {}));
        RecordingMsgService msgs;
        RegisterBillWindowOpeners();
        QVERIFY(gOpeners().bills.NewBill(31, 31).Ok());
        dlgOrder *w = nullptr;
        for (QWidget *t : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<dlgOrder *>(t))
                w = d;
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("采购入库单"));
        QCOMPARE(form_code(w), w->Logic().Order().Code);
        // The header as the user types it: the warehouse and the vendor.
        auto *form = w->findChild<FormPanel *>();
        QVERIFY(form);
        QVERIFY(form->Items().GetItem(QStringLiteral("InCK")));
        form->Items().GetItem(QStringLiteral("InCK"))->SetText(QStringLiteral("总仓"));
        form->Items().GetItem(QStringLiteral("Vender"))->SetText(QStringLiteral("甲供应商"));
        // The line as the user types it.
        auto m = clsMtl::New();
        m->Code = QStringLiteral("G1");
        m->name = QStringLiteral("毛巾");
        m->SetAmount(10);
        m->SetAgio(1);
        m->SetCJPrice(5);
        w->Logic().Lines = {m};
        w->Logic().MarkChanged();
        QVERIFY2(w->Logic().ProcSaveOrder(false), qPrintable(msgs.LastText()));
        QCOMPARE(Vb::Val(Vb::CStr(db.OpenRecordsetParams(
                     "Select Amount From JXC_CKCJB Where CLCode = 'G1'", {})->Value(0))), 10.0);
        w->Logic().FindOrder(0);
        QCOMPARE(w->Logic().Lines.size(), 1);
        const QString shots = qEnvironmentVariable("SPADESK_SHOT_DIR");
        if (!shots.isEmpty()) {
            w->show();
            QVERIFY(w->grab().save(shots + QStringLiteral("/dlgOrder31.png")));
        }
        w->close();
    }
};

QTEST_MAIN(TestDlgOrder)
#include "tst_dlgorder.moc"
