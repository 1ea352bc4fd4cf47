// The bill window's header in use: a lookup button opens its picker once and the answer
// reaches the bill; Enter in the staff field finds the employee by code; the top toolbar's
// export asks before saving a changed bill and exports the filled report, the line toolbar's
// export the grid.

#include "Clock.h"
#include "DlgOrderFixture.h"
#include "ControlItems.h"
#include "FlexGrid.h"
#include "FormHosts.h"
#include "FormPanel.h"
#include "OrderLineBar.h"
#include "RunState.h"
#include "RunValues.h"
#include "TestDb.h"
#include "TestMain.h"
#include "VbRuntime.h"
#include "WindowOpeners.h"
#include "dlgOrder.h"
#include "mdlGrid.h"
#include "mdlSoftParm.h"

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QComboBox>
#include <QLineEdit>
#include <QtTest>

namespace tst_orderfieldswindow
{
// A place adding consumption to its open guest bill K1.
class AddingConsumption : public OrderHotelMode
{
public:
    int saves = 0;
    int Command() const override { return 1164; }
    int LineKind() const override { return 1; }
    QVariant PlaceValue(const QString &field) const override
    {
        return field.compare(QLatin1String("BillCode"), Qt::CaseInsensitive) == 0 ? QVariant(QStringLiteral("K1")) : QVariant();
    }
    void SetPlaceValue(const QString &, const QVariant &) override {}
    void Load(dlgOrder &) override {}
    bool Ok(dlgOrder &) override { return true; }
    bool Save(dlgOrder &) override { return true; }
    bool SaveLinesForPrint(dlgOrder &) override { return ++saves > 0; }
};

ControlItem *itemOf(dlgOrder *w, const QString &field, int kind)
{
    ControlItems &items = w->Header().Items();
    for (int i = 1; i <= items.Count(); ++i) {
        ControlItem *c = items.Item(i);
        if (c && c->ControlType == kind && c->FieldName.compare(field, Qt::CaseInsensitive) == 0)
            return c;
    }
    return nullptr;
}

class TestBw21Window : public QObject
{
    Q_OBJECT
private slots:
    void init() { ResetRunState(); }
    void cleanup() { ResetFormServices(); }

    void header_data() { TestDb::AddKinds(); }
    void header()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        Clock::SetFixed(QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)));
        gRun().OperatorName = QStringLiteral("张三");
        gSoftID = 0;
        InitGridDispFromDB();
        RecordingMsgService msgs;
        QVERIFY(db.ExecuteSqlParams("Insert Into Pub_Vender (ID, Code, Name) Values (1, 'V1', '甲供应商')", {}));
        QVERIFY2(db.ExecuteSqlParams("Insert Into Pub_TypeDetail (ID, ObjID, Code, Name) Values (90008, 32, 'E01', '王五')", {}), qPrintable(db.LastError()));
        RegisterBillWindowOpeners();

        // The vendor's lookup button: one picker, whose answer becomes the bill's vendor.
        dlgOrder *w = openBill(1);
        QVERIFY(w);
        int pickers = 0;
        gFormServices().PickVender = [&](QWidget *host, int) {
            ++pickers;
            if (auto *h = qobject_cast<RecordPickHost *>(host))
                h->SetControlText(QStringLiteral("V1"), QStringLiteral("甲供应商"), 1);
        };
        ControlItem *button = itemOf(w, QStringLiteral("Vender"), FieldKind::Button);
        QVERIFY(button);
        auto *b = qobject_cast<QAbstractButton *>(button->mCtrl.data());
        QVERIFY(b);
        b->click();
        QCOMPARE(pickers, 1);
        QCOMPARE(w->Logic().Order().Vender, QStringLiteral("甲供应商"));
        QCOMPARE(w->Logic().Order().CustomerCode, QStringLiteral("V1"));
        // A typed vendor is matched to its record (here by code); an unknown one asks the
        // picker, and without a choice the bill keeps the vendor it had.
        QVERIFY(db.ExecuteSqlParams("Insert Into Pub_Vender (ID, Code, Name) Values (2, 'V2', '乙供应商')", {}));
        gFormServices().PickVender = [&](QWidget *, int) { ++pickers; };
        ControlItem *vendor = nullptr;
        for (int i = 1; i <= w->Header().Items().Count(); ++i)
            if (ControlItem *c = w->Header().Items().Item(i); c && c != button && c->FieldName == QLatin1String("Vender"))
                vendor = c;
        QVERIFY(vendor);
        const auto typeVendor = [&](const QString &typed) {
            vendor->SetText(typed);
            bool cancel = false;
            w->Header().Items().RaiseValidate(*vendor, cancel);
            return w->Logic().Order().Vender + QLatin1Char('|') + vendor->Text();
        };
        QCOMPARE(typeVendor(QStringLiteral("V2")), QStringLiteral("乙供应商|乙供应商"));
        QCOMPARE(pickers, 1);
        QCOMPARE(typeVendor(QStringLiteral("没有这家")), QStringLiteral("乙供应商|乙供应商"));
        QCOMPARE(pickers, 2);
        w->Logic().mbChanged = false;
        w->close();

        // Enter in the staff field: the employee with that code; the bill takes the name.
        w = openBill(41);
        QVERIFY(w);
        ControlItem *emp = itemOf(w, QStringLiteral("EmpMan"), FieldKind::Combo);
        QVERIFY(emp && emp->cmbBox);
        emp->SetText(QStringLiteral("E01"));
        QWidget *target = emp->cmbBox->lineEdit() ? static_cast<QWidget *>(emp->cmbBox->lineEdit()) : emp->cmbBox.data();
        QTest::keyClick(target, Qt::Key_Return);
        QCOMPARE(emp->Text(), QStringLiteral("王五"));
        QCOMPARE(w->Logic().Order().EmpMan, QStringLiteral("王五"));
        QVERIFY(w->Logic().mbChanged);

        // Export from the top toolbar on a changed bill: asked first; No exports nothing.
        int exports = 0;
        gFormServices().ExportRecord = [&](QWidget *, const QString &, Recordset &, Recordset &, const QMap<QString, QString> &,
                                           const QString &) {
            ++exports;
            return true;
        };
        msgs.SetDefaultAnswer(MsgService::No);
        w->Button(QStringLiteral("Excel"));
        QVERIFY(msgs.LastText().contains(QStringLiteral("需先保存修改")));
        QCOMPARE(exports, 0);
        QCOMPARE(w->Logic().Order().ID, 0);
        w->Logic().mbChanged = false;
        w->close();
    }

    // Adding consumption at the front desk: the related-bill toolbar offers the print of new
    // consumption (also Ctrl+P); it stores the lines first, then prints the lines not printed.
    void printNew()
    {
        TESTDB_OPEN(env, TestDb::Local);
        DbAdo &db = *env.Db();
        gSoftID = 0;
        InitGridDispFromDB();
        RecordingMsgService msgs;
        gRun().DftPathRpt = QDir(qEnvironmentVariable("SPADESK_DATA_DIR")).absoluteFilePath(QStringLiteral("../bin/Report"));
        QVERIFY(db.ExecuteSqlParams("Insert Into Hotel_XFMX (ID, BillCode, OrderNo, CLCode, CLName, Amount, PrintFlag) Values "
                                    "(1, 'K1', 1, 'G1', '可乐', 1, 1), (2, 'K1', 2, 'G2', '炒饭', 2, 0)",
                                    {}));
        QStringList printed;
        gFormServices().PrintRecord = [&](QWidget *, const QString &, Recordset &, Recordset &detail, const QMap<QString, QString> &,
                                          int, int) {
            for (detail.MoveFirst(); !detail.Eof(); detail.MoveNext())
                printed << Vb::CStr(detail.Value(QStringLiteral("CLCode")));
            return true;
        };
        auto place = std::make_shared<AddingConsumption>();
        dlgOrder w;
        QVERIFY(w.Logic().Init(nullptr, 41));
        w.Logic().HotelMode = place;
        w.Logic().SetMsgID(1164);
        w.Logic().mstrDetailTable = QStringLiteral("Hotel_XFMX");
        w.LoadWindow();
        // The front desk's guest bill, in place of the bill type's own template.
        w.Logic().mstrParentPath = QStringLiteral("酒店管理");
        w.Logic().mstrRptFileName = QStringLiteral("宾客账单");
        QAction *a = w.Action(QStringLiteral("printnew"));
        QVERIFY(a);
        QCOMPARE(a->toolTip(), QStringLiteral("打印新增加的消费(Ctrl+P)"));
        if (!qEnvironmentVariable("SPADESK_SHOT_DIR").isEmpty()) {
            w.show();
            QTest::qWait(50);
            w.grab().save(qEnvironmentVariable("SPADESK_SHOT_DIR") + QStringLiteral("/dlgOrder1164-printnew.png"));
        }
        a->trigger();
        QCOMPARE(place->saves, 1);
        QCOMPARE(printed, QStringList{"G2"});
        QCOMPARE(Vb::CInt(db.OpenRecordsetParams("Select PrintFlag From Hotel_XFMX Where ID = 2", {})->Value(0)), 1);
        w.Logic().mbChanged = false;

        // An ordinary bill window has no such button.
        dlgOrder plain;
        QVERIFY(plain.Logic().Init(nullptr, 41));
        plain.LoadWindow();
        QVERIFY(!plain.Action(QStringLiteral("printnew")));
        plain.Logic().mbChanged = false;
    }

    // A discount type chosen in the header reaches the lines typed into the grid by the
    // line entry's rules: goods that allow a discount, the per-group discounts; no line is
    // lost on the way.
    void discountChoice()
    {
        TESTDB_OPEN(env, TestDb::Local);
        DbAdo &db = *env.Db();
        Clock::SetFixed(QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)));
        gSoftID = 0;
        InitGridDispFromDB();
        RecordingMsgService msgs;
        QVERIFY(db.ExecuteSqlParams("Insert Into Pub_CJGroup (ID, Code, Name) Values (10, 'D', '饮料')", {}));
        QVERIFY(db.ExecuteSqlParams("Insert Into Pub_CJB (ID, Code, Name, GroupID, AgioFlag, SalePrice) Values "
                                    "(1, 'G1', '可乐', 10, 1, 10), (2, 'G2', '毛巾', 0, 1, 10), (3, 'G3', '烟', 0, 0, 10)",
                                    {}));
        QVERIFY(db.ExecuteSqlParams("Insert Into Pub_TypeDetail (ID, ObjID, Code, Name, Agio, Remark) "
                                    "Values (90005, 40, 'Z1', '九折', 0.9, '饮料:0.8;')",
                                    {}));
        RegisterBillWindowOpeners();
        dlgOrder *w = openBill(41);
        QVERIFY(w);
        auto *bar = w->findChild<OrderLineBar *>();
        QVERIFY(bar);
        for (const char *code : {"G1", "G2", "G3"}) {
            auto m = clsMtl::New();
            m->Code = QString::fromLatin1(code);
            m->GroupName = code == QByteArray("G1") ? QStringLiteral("饮料") : QString();
            m->SetAmount(1);
            m->SetAgio(1);
            m->SetCJPrice(10);
            QVERIFY(bar->InsertMtl(m));
        }
        QVERIFY(w->Logic().HeaderChoice(QStringLiteral("agiotype"), QStringLiteral("九折"), 90005));
        QMap<QString, double> agio;
        for (const clsMtlPtr &m : w->Logic().Lines)
            agio.insert(m->Code, m->Agio());
        // G1 its group's discount, G2 the type's, G3 allows none.
        QCOMPARE(agio, (QMap<QString, double>{{"G1", 0.8}, {"G2", 0.9}, {"G3", 1.0}}));
        w->Logic().mbChanged = false;
        w->close();
    }
};

SPADESK_TEST_MAIN(TestBw21Window)
} // namespace tst_orderfieldswindow
#include "tst_orderfieldswindow.moc"
