// The technician of a service line: the pick made into the service line with the confirmed
// options, a cancel of the options adding nothing, and the list left without a pick keeping
// the service without a technician.

#include "DbAdo.h"
#include "FrontdeskNavPickers.h"
#include "RunState.h"
#include "TestDb.h"
#include "TestMain.h"

#include <QtTest>

namespace tst_technicianline
{
class TestTechnicianLine : public QObject
{
    Q_OBJECT
private slots:
    void init() { ResetRunState(); }

    void technicianLine_data()
    {
        TestDb::AddKinds();
    }
    void technicianLine()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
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

        auto pendingPtr = std::make_shared<clsMtl>(pending);
        // The list hands on technician 01, second in the rotation.
        bool pickSomeone = true;
        SetTechnicianPicker([&](QWidget *, const auto &onPick) {
            if (pickSomeone)
                onPick(QStringLiteral("01"), QStringLiteral("1号技师"), QVariant(2));
        });
        QVERIFY(PickHotelLine(nullptr, pendingPtr, QStringLiteral("js"), choices, add));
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
        QVERIFY(PickHotelLine(nullptr, pendingPtr, QStringLiteral("js"), choices, add));
        QCOMPARE(added.size(), 1);
        QVERIFY(pendingPtr->CodeEx.isEmpty());
        QCOMPARE(pendingPtr->CostPrice, 0.0);

        // Leaving the list (Esc) keeps the service chosen, one unit without a technician,
        // its quantity not counted by time; the options are not asked.
        confirm = false;
        pickSomeone = false;
        QVERIFY(PickHotelLine(nullptr, pendingPtr, QStringLiteral("js"), choices, add));
        QCOMPARE(added.size(), 2);
        const clsMtl &kept = *added[1];
        QCOMPARE(kept.Code, QStringLiteral("FW01"));
        QVERIFY(kept.CodeEx.isEmpty() && kept.CusText2.isEmpty());
        QCOMPARE(kept.Amount(), 1.0);
        QCOMPARE(kept.StopJS, 1);
        QVERIFY(!kept.IsSaved);
        SetTechnicianPicker({});
    }
};

SPADESK_TEST_MAIN(TestTechnicianLine)
} // namespace tst_technicianline
#include "tst_technicianline.moc"
