// The bill header in the run-time header form: showing a bill (coded lists, the warehouse
// of bill type 55, the member grade's discount) and taking it back with its required
// choices, name lookups and bill-type rules.

#include "ComboFill.h"
#include "ControlItems.h"
#include "FormFixture.h"
#include "RunValues.h"
#include "TestDb.h"
#include "TestEnv.h"
#include "TestMain.h"
#include "clsOrder.h"

#include <QComboBox>
#include <QLineEdit>
#include <QWidget>
#include <QtTest>

namespace tst_clsOrderForm
{
// Passes a bill header to and from a form whose items are put together in each test. Loading goes
// through SerilaControl(true) or LoadControls, saving through SaveControls, and both match items
// to header fields by name. Items are handled in the order they were added, so that order decides
// which discount is shown and which failed check speaks first. load and save open a database for
// the discounts and name lookups; the checks and type rules run without one.
struct Form : FormFixture
{
    Form() : FormFixture(QStringLiteral("dlgOrder")) {}
};

class TestClsOrderForm : public QObject
{
    Q_OBJECT
private slots:
    // The save test puts an operator name into the run values, which outlive a test method, so
    // they are reset after each one.
    void cleanup() { ResetRunValues(); }

    void load_data() { TestDb::AddKinds(); }
    void load()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        Form f;
        // The combo starts without entries; loading fills in its four coded choices and sets
        // IsLoadList.
        ControlItem *sk = f.add(FieldKind::Combo, "SKType");
        ControlItem *ck = f.add(FieldKind::Text, "InCK");
        ControlItem *agio = f.add(FieldKind::Text, "Agio");
        ControlItem *grade = f.combo("MemGrade", {{"普通会员", 1}, {"银卡会员", 2}});
        ControlItem *yh = f.add(FieldKind::Text, "YHAgio");
        // The lower-case name still has to find the TotalPrice field.
        ControlItem *total = f.add(FieldKind::Text, "totalprice");
        ControlItem *zz = f.combo("ZZCXType", {{"组装单", 0}, {"拆卸单", 1}});
        ControlItem *date = f.add(FieldKind::Date, "BillDate");
        ControlItem *code = f.add(FieldKind::Text, "Code");
        code->SetText("untouched");
        date->SetText("2020-01-01");

        clsOrder o;
        o.SKType = 2;
        // With type 55 and InOutType -1 the single warehouse item shows OutCK although it is named
        // InCK. Type 31 further down shows InCK.
        o.SetOrderType(55);
        o.InOutType = -1;
        o.InCK = "进仓";
        o.OutCK = "出仓";
        o.Agio = 0.5;
        o.TotalPrice = 98.5;
        // A header value of -1 selects the entry with code 1.
        o.ZZCXType = -1;
        o.MemGrade = "银卡会员";
        o.SFKTimeLimit = 30;
        QCOMPARE(o.SerilaControl(true, &f.items), QVariant(true));
        QCOMPARE(sk->cmbBox->count(), 4);
        QVERIFY(sk->IsLoadList);
        QCOMPARE(sk->Text(), QStringLiteral("预收冲应收"));
        QCOMPARE(ck->Text(), QStringLiteral("出仓"));
        QCOMPARE(agio->Text(), QStringLiteral("0.5"));   // shown before the grade's item
        QCOMPARE(o.Agio, 0.9);                           // a new bill takes the grade's discount
        QCOMPARE(yh->Text(), QStringLiteral("0.9"));
        QVERIFY(!yh->txtBox->isEnabled());
        QVERIFY(!grade->cmbBox->isEnabled());
        QCOMPARE(total->Text(), QStringLiteral("98.5"));
        QCOMPARE(zz->Text(), QStringLiteral("拆卸单"));
        // The header's BillDate and Code were never set, and the texts put into these two items
        // before the load are still there.
        QCOMPARE(date->Text(), QStringLiteral("2020-01-01"));
        QCOMPARE(code->Text(), QStringLiteral("untouched"));

        // A stored bill is shown with the discount it was priced with; a list once filled
        // stays; a code without an entry keeps the selection.
        sk->cmbBox->clear();
        o.ID = 7;
        o.Agio = 0.75;
        o.SKType = 7;
        o.SetOrderType(31);
        QVERIFY(o.LoadControls(f.items));
        // IsLoadList is still set from the first load, so the emptied list is not filled again.
        QCOMPARE(sk->cmbBox->count(), 0);
        QCOMPARE(o.Agio, 0.75);
        QCOMPARE(yh->Text(), QStringLiteral("0.75"));
        QCOMPARE(ck->Text(), QStringLiteral("进仓"));
    }

    void save_data() { TestDb::AddKinds(); }
    void save()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        QVERIFY(db.ExecuteSql("Insert Into Pub_Vender (ID, Code, Name) Values (1, 'V1', '同名')"));
        QVERIFY(db.ExecuteSql("Insert Into Pub_Vender (ID, Code, Name) Values (2, 'V2', '同名')"));
        QVERIFY(db.ExecuteSql("Insert Into Pub_Vender (ID, Code, Name) Values (3, 'V3', '独家')"));
        // The stored name is O'Neil, so the lookup by name has to cope with the apostrophe.
        QVERIFY(db.ExecuteSql("Insert Into Pub_Customer (ID, Code, Name) Values (1, 'C1', 'O''Neil')"));
        gRun().OperatorName = "Admin";

        Form f;
        ControlItem *vender = f.add(FieldKind::Combo, "Vender");
        ControlItem *customer = f.add(FieldKind::Text, "Customer");
        ControlItem *agiotype = f.combo("AgioType", {{"九折", 52}, {"无此项", 999}});
        ControlItem *man = f.add(FieldKind::Text, "BillMan");
        ControlItem *total = f.add(FieldKind::Text, "TotalPrice");
        ControlItem *limit = f.add(FieldKind::Text, "SFKTimeLimit");
        f.combo("ZZCXType", {{"组装单", 0}, {"拆卸单", 1}});
        vender->SetText("同名");
        customer->SetText("O'Neil");
        man->SetText("someone");
        total->SetText("98.5");
        limit->SetText("3.5");
        agiotype->cmbBox->setCurrentIndex(0);

        clsOrder o;
        o.TotalPrice = 1;
        QVERIFY(o.SaveControls(&f.items));
        QCOMPARE(o.Vender, QStringLiteral("同名"));
        // Two vendors share the name: no vendor code, so the customer's code is looked up.
        QCOMPARE(o.CustomerCode, QStringLiteral("C1"));
        QCOMPARE(o.Customer, QStringLiteral("O'Neil"));
        // The item's text is ignored: the bill man is the operator from the run values.
        QCOMPARE(o.BillMan, QStringLiteral("Admin"));
        QCOMPARE(o.TotalPrice, 98.5);
        // The tie 3.5 rounds to the even 4.
        QCOMPARE(o.SFKTimeLimit, 4);
        QCOMPARE(o.ZZCXType, -1);
        QCOMPARE(o.AgioType, QStringLiteral("九折"));
        QCOMPARE(o.Agio, 0.9);

        vender->SetText("独家");
        total->SetText("abc");
        agiotype->cmbBox->setCurrentIndex(1);   // no dictionary row
        QVERIFY(o.SaveControls(&f.items));
        QCOMPARE(o.CustomerCode, QStringLiteral("V3"));
        // The text 'abc' is no number, so the amount from the previous save stays.
        QCOMPARE(o.TotalPrice, 98.5);
        QCOMPARE(o.Agio, 1.0);
        agiotype->cmbBox->setCurrentIndex(-1);
        // With no discount type selected, saving sets the discount back to 1, so this 0.3 must not
        // last.
        o.Agio = 0.3;
        QVERIFY(o.SaveControls(&f.items));
        QCOMPARE(o.Agio, 1.0);
        // A null item list gives false without showing a message.
        QVERIFY(!o.SaveControls(nullptr));
        QCOMPARE(env.msg.calls.size(), 0);
    }

    // The first failing check ends the read; the bill types' rules after the last item.
    void checks_data()
    {
        QTest::addColumn<int>("orderType");
        QTest::addColumn<QStringList>("fields");   // code=value; "ck:" items are combos with one entry
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("inck");
        QTest::addColumn<QString>("outck");
        // Both items are empty, and the one added first decides the message.
        QTest::newRow("empty warehouse first") << 31 << QStringList{"InCK=", "Customer="} << "请选择仓库！" << "" << "";
        QTest::newRow("customer required") << 31 << QStringList{"InCK=A", "Customer="} << "请选择客户！" << "A" << "";
        QTest::newRow("type without choice") << 31 << QStringList{"SKType"} << "请选择收款类型" << "" << "";
        QTest::newRow("refund account") << 81 << QStringList{"TKType=1", "InAccount="} << "请选择收款帐户！" << "" << "";
        QTest::newRow("no refund, no account") << 81 << QStringList{"TKType=0", "InAccount="} << "" << "" << "";
        // There is no warehouse item here, so both names are empty and count as equal.
        QTest::newRow("transfer to itself") << 57 << QStringList{} << "调入仓库同调出仓库相同，请重新选择！" << "" << "";
        QTest::newRow("transfer") << 57 << QStringList{"InCK=A", "OutCK=B"} << "" << "A" << "B";
        // The name in the InCK item moves to OutCK when InOutType is -1, and InCK ends up empty;
        // with 1, in the next row, it stays in InCK.
        QTest::newRow("other, out") << 55 << QStringList{"InOutType=-1", "InCK=A"} << "" << "" << "A";
        QTest::newRow("other, in") << 55 << QStringList{"InOutType=1", "InCK=A"} << "" << "A" << "";
        // Type 58 ends with the same warehouse on both sides: a missing InCK is filled from
        // OutCK's B, but when A and B are both given, InCK's A wins.
        QTest::newRow("assembly, out only") << 58 << QStringList{"OutCK=B"} << "" << "B" << "B";
        QTest::newRow("assembly, both") << 58 << QStringList{"InCK=A", "OutCK=B"} << "" << "A" << "A";
        QTest::newRow("same account") << 62 << QStringList{"InAccount=X", "OutAccount=X"} << "转入帐户跟转出帐户不能相同，请重新选择！" << "" << "";
    }
    void checks()
    {
        QFETCH(int, orderType);
        QFETCH(QStringList, fields);
        QFETCH(QString, message);
        QFETCH(QString, inck);
        QFETCH(QString, outck);
        TestEnv env;
        Form f;
        for (const QString &spec : fields) {
            const QString code = spec.section('=', 0, 0);
            const QString value = spec.section('=', 1);
            // This combo gets an entry but no selection, the state the missing-choice row needs;
            // the combos in the next branch select theirs.
            if (code == "SKType") {
                f.combo(code, {{"应收款", 0}});
            } else if (code == "TKType" || code == "InOutType") {
                f.combo(code, {{value, value.toInt()}})->cmbBox->setCurrentIndex(0);
            } else {
                f.add(FieldKind::Text, code)->SetText(value);
            }
        }
        clsOrder o;
        o.SetOrderType(orderType);
        // Result and message go together: a row with a message expects a failed save, and its
        // warehouses are not compared.
        QCOMPARE(o.SaveControls(&f.items), message.isEmpty());
        QCOMPARE(env.msg.LastText(), message);
        if (message.isEmpty()) {
            QCOMPARE(o.InCK, inck);
            QCOMPARE(o.OutCK, outck);
        }
    }

    void typeRules()
    {
        TestEnv env;
        Form f;
        f.add(FieldKind::Text, "TotalPrice")->SetText("50");
        clsOrder o;
        // Type 47 sets the total to 0, so the 50 on the form is dropped.
        o.SetOrderType(47);
        QVERIFY(o.SaveControls(&f.items));
        QCOMPARE(o.TotalPrice, 0.0);
    }
};

SPADESK_TEST_MAIN(TestClsOrderForm)
} // namespace tst_clsOrderForm
#include "tst_clsOrderForm.moc"
