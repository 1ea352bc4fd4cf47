// Member cards at the front desk, on both engines: the card number of a guest bill picked
// from the member list (each member's code, name, grade and balance shown), filling the
// guest as the typed number does.

#include "../frontdesk/FrontdeskMoneyTest.h"
#include "../frontdesk/HotelOrderModeTest.h"
#include "FieldKinds.h"
#include "MsgService.h"
#include "Picker.h"
#include "RunState.h"
#include "frmDocument.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QApplication>
#include <QTimer>
#include <QtTest>

using namespace FdTest;
using namespace OrderModeTest;

class TestMemberCards : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        ResetRunState();
        setUp();
    }

    void pickerFillsGuest_data() { TestDb::AddKinds(); }
    void pickerFillsGuest()
    {
        WINDOW_TEST_OPEN(env);
        DbAdo &db = *env.Db();
        RegisterPickerServices();
        QVERIFY(db.ExecuteSql("Insert Into Member (ID, GroupID, OrderNo, Code, Name, TotalJE, UseFlag, MemGrade, YHAgio) "
                              "Values (1, 0, 1, '12345', '会员甲', 100, '可用', '金卡会员', 0.8)"));
        QVERIFY(db.ExecuteSql("Insert Into Member (ID, GroupID, OrderNo, Code, Name, TotalJE, UseFlag, MemGrade) "
                              "Values (2, 0, 2, '67890', '会员乙', 30, '可用', '普通会员')"));
        RecordingMsgService msgs;
        ModeWindow m;
        QVERIFY(m.Open(StoredPlace(db, "101"), 1162));
        QAbstractButton *lookup = nullptr;
        ControlItems &items = m.w->Header().Items();
        for (int i = 1; i <= items.Count(); ++i)
            if (ControlItem *c = items.Item(i); c && c->ControlType == FieldKind::Button
                                                 && c->FieldName.compare(QStringLiteral("CustomerCode"), Qt::CaseInsensitive) == 0)
                lookup = qobject_cast<QAbstractButton *>(c->mCtrl.data());
        QVERIFY(lookup);

        QStringList captions, row;
        QTimer::singleShot(0, this, [&] { QTimer::singleShot(0, this, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            frmDocument *p = modal ? modal->findChild<frmDocument *>() : nullptr;
            if (!p) {
                if (modal)
                    modal->close();
                return;
            }
            FlexGrid &g = p->Logic().grdPage;
            for (int c = 0; c < g.Cols(); ++c)
                if (!g.ColHidden(c))
                    captions << g.TextMatrix(0, c);
            const int at = g.FindRow(QStringLiteral("12345"), g.FixedRows(), g.ColIndex(QStringLiteral("Code")));
            if (at < 0) {
                modal->close();
                return;
            }
            for (const char *col : {"Code", "Name", "MemGrade", "TotalJE"})
                row << g.TextMatrix(at, g.ColIndex(QLatin1String(col)));
            g.SetRow(at);
            p->Logic().DblClick();
            if (QWidget *still = QApplication::activeModalWidget())
                still->close();
        }); });
        lookup->click();
        for (const char *caption : {"会员编号", "姓名", "会员等级", "储值余额"})
            QVERIFY2(captions.contains(QString::fromUtf8(caption)), qPrintable(captions.join(QLatin1Char(','))));
        QCOMPARE(row.mid(0, 3), QStringList({"12345", "会员甲", "金卡会员"}));
        QCOMPARE(row.value(3).toDouble(), 100.0);
        QVERIFY2(!msgs.Saw(QStringLiteral("系统中不存在 字段 【CustomerCode】的下拉内容！单击确定将会自动添加下拉内容")),
                 qPrintable(msgs.LastText()));
        QVERIFY2(msgs.calls.isEmpty(), qPrintable(msgs.LastText()));
        QCOMPARE(m.Field("CustomerCode"), QStringLiteral("12345"));
        QCOMPARE(m.Field("Customer"), QStringLiteral("会员甲"));
        QCOMPARE(m.Field("CusGrade"), QStringLiteral("金卡会员"));
        QCOMPARE(m.Field("Code"), QStringLiteral("101"));

        // The opening stores the picked member as the guest.
        m.w->findChild<QCheckBox *>("chkRelOper")->setChecked(false);
        m.w->Button("OK");
        QVERIFY2(msgs.calls.isEmpty(), qPrintable(msgs.LastText()));
        const QString stored = Scalar(db, "Select BillCode From Hotel Where Code='101'").toString();
        QCOMPARE(Scalar(db, "Select CustomerCode From Hotel_BKKD Where BillCode=?", {stored}).toString(), QStringLiteral("12345"));
        QCOMPARE(Scalar(db, "Select Customer From Hotel_BKKD Where BillCode=?", {stored}).toString(), QStringLiteral("会员甲"));
    }
};

QTEST_MAIN(TestMemberCards)
#include "tst_membercards.moc"
