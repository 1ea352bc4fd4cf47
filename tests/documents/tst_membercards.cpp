// Member cards at the front desk, on both engines: the card number of a guest bill picked
// from the member list (each member's code, name, grade and balance shown), filling the
// guest as the typed number does; a card PIN set in the member form stored only as its hash
// (in the account set and in its backup) and still opening the card at settlement; PINs an
// earlier version stored as typed hashed once, a hash never hashed again.

#include "../frontdesk/FrontdeskMoneyTest.h"
#include "../frontdesk/HotelOrderModeTest.h"
#include "../frontdesk/HotelSettleTest.h"
#include "DocWindow.h"
#include "FormHosts.h"
#include "HotelSettle.h"
#include "HotelSettlePane.h"
#include "InputExController.h"
#include "PasswordHash.h"
#include "WindowOpeners.h"
#include "dlgInputEx.h"
#include "mdlBackRestore.h"
#include "mdlDataMends.h"
#include "FieldKinds.h"
#include "MsgService.h"
#include "Picker.h"
#include "RunState.h"
#include "frmDocument.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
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

    // A PIN typed in the member form is stored as its hash: neither the account set nor its
    // backup holds it as typed, and the card still pays with it (a wrong one is refused).
    void pinStoredHashedStillSettles_data() { TestDb::AddKinds(); }
    void pinStoredHashedStillSettles()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        SettleTest::SetUp();
        InitGridDispFromDB();
        RegisterDocumentOpeners();
        const QString pin = QStringLiteral("7Xq9k");
        auto *list = qobject_cast<frmDocument *>(gOpeners().documents.Document(3, nullptr));
        QVERIFY(list);
        list->show();
        int forms = 0;
        SetInputDialogRunner([&](dlgInputEx &dlg) {
            ++forms;
            ControlItems &items = *dlg.Ctl().Items();
            items.GetItem(QStringLiteral("Code"))->SetText(QStringLiteral("12345"));
            items.GetItem(QStringLiteral("Name"))->SetText(QStringLiteral("会员甲"));
            items.GetItem(QStringLiteral("Pwd"))->SetText(pin);
            if (ControlItem *again = items.GetItem(QStringLiteral("PwdEx")))
                again->SetText(pin);
            dlg.RunCommand(QStringLiteral("OK"));
        });
        RecordingMsgService msgs;
        list->WinCmdMsg(1134);
        SetInputDialogRunner({});
        list->close();
        QCOMPARE(forms, 1);
        QVERIFY2(msgs.calls.isEmpty(), qPrintable(msgs.LastText()));
        const QString stored = Scalar(db, "Select Pwd From Member Where Code='12345'").toString();
        QVERIFY2(IsPasswordHash(stored), qPrintable(stored));
        QVERIFY(!stored.contains(pin));

        if (kind == TestDb::Local) {
            QFile file(env.AccountName());
            QVERIFY(file.open(QIODevice::ReadOnly));
            QVERIFY(!file.readAll().contains(pin.toUtf8()));
        }
        QTemporaryDir dir;
        const QString bak = dir.filePath(QStringLiteral("set.bak"));
        QCOMPARE(DBBackupDatabase(bak, env.AccountName(), db), QString());
        QProcess gunzip;
        gunzip.start(QStringLiteral("gzip"), {QStringLiteral("-dc"), bak});
        QVERIFY(gunzip.waitForFinished(60000));
        const QByteArray rows = gunzip.readAllStandardOutput();
        QVERIFY(rows.contains(QByteArrayLiteral("12345")));
        QVERIFY(rows.contains(stored.toLatin1()));
        QVERIFY(!rows.contains(pin.toUtf8()));

        // The card pays with the PIN.
        // 500 topped up.
        const int member = Scalar(db, "Select ID From Member Where Code='12345'").toInt();
        QVERIFY(db.ExecuteSqlParams("Insert Into Mem_Pay (ID, ObjID, JFValue, JF) Values (1, ?, 500, 0)", {member}));
        QVERIFY(db.ExecuteSql("Update Member Set TotalJE=500, UseFlag='可用' Where Code='12345'"));
        QVERIFY(SettleTest::Stay(db, 50));
        HotelSettle s;
        QString error;
        QVERIFY2(s.Load(db, Place(db, "101"), 27, 2105, "收银员", &error), qPrintable(error));
        HotelSettlePane pane(s, db);
        QTest::keyClicks(pane.CardEdit(), "12345");
        QTest::keyClick(pane.CardEdit(), Qt::Key_Return);
        QCOMPARE(s.Work().Customer, QStringLiteral("会员甲"));
        pane.PayModeBox()->setCurrentText("储值卡扣除");
        msgs.calls.clear();
        msgs.AnswerInput(pin.toLower());
        QVERIFY(!pane.Settle());
        QVERIFY(msgs.Saw(QStringLiteral("密码不正确，请重新输入,无法结账!")));
        QCOMPARE(Scalar(db, "Select TotalJE From Member Where Code='12345'").toDouble(), 500.0);
        msgs.calls.clear();
        msgs.AnswerInput(pin);
        QVERIFY2(pane.Settle(), qPrintable(msgs.LastText()));
        QVERIFY(s.Settled());
        QCOMPARE(Scalar(db, "Select TotalJE From Member Where Code='12345'").toDouble(), 370.0);
        QCOMPARE(Scalar(db, "Select Pwd From Member Where Code='12345'").toString(), stored);
    }

    // PINs an earlier version stored as typed are hashed when the set is opened; a second
    // opening changes nothing, a card without a PIN keeps none, and the PIN still matches.
    void earlierPinsHashedOnce_data() { TestDb::AddKinds(); }
    void earlierPinsHashedOnce()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        QVERIFY(db.ExecuteSql("Insert Into Member (ID, Code, Name, Pwd) Values (1, 'M1', 'a', 'Ab1')"));
        QVERIFY(db.ExecuteSql("Insert Into Member (ID, Code, Name, Pwd) Values (2, 'M2', 'b', '')"));
        QVERIFY(db.ExecuteSql("Insert Into Member (ID, Code, Name) Values (3, 'M3', 'c')"));
        MendAccountData(db);
        const QString first = Scalar(db, "Select Pwd From Member Where ID=1").toString();
        QVERIFY2(IsPasswordHash(first), qPrintable(first));
        QVERIFY(MemberPinMatches(first, QStringLiteral("Ab1")));
        QVERIFY(!MemberPinMatches(first, QStringLiteral("ab1")));
        QVERIFY(!MemberPinMatches(first, QString()));
        QCOMPARE(Scalar(db, "Select Pwd From Member Where ID=2").toString(), QString());
        QVERIFY(Scalar(db, "Select Pwd From Member Where ID=3").isNull());
        MendAccountData(db);
        QCOMPARE(Scalar(db, "Select Pwd From Member Where ID=1").toString(), first);
    }
};

QTEST_MAIN(TestMemberCards)
#include "tst_membercards.moc"
