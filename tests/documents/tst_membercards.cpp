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
#include "TestMain.h"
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
#include <QElapsedTimer>
#include <QSet>
#include <QSqlQuery>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QApplication>
#include <QTimer>
#include <QtTest>

namespace tst_membercards
{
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
        QVERIFY2(stored.startsWith(QStringLiteral("$b2pin$")) && IsMemberPinHash(stored), qPrintable(stored));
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

    // A PIN is hashed exactly as entered, in microseconds, with a salt of its own: blanks are
    // part of it, letter case counts, and only an empty entry opens a card without a PIN. The
    // Argon2id hash an earlier version stored (of the PIN without surrounding blanks) still
    // verifies and is kept as it is when saved again.
    void pinHashedExactly_data()
    {
        QTest::addColumn<QString>("pin");
        QTest::addColumn<QStringList>("refused");
        QTest::newRow("digits") << "1234" << QStringList{"123", "12345", " 1234", ""};
        QTest::newRow("blanks") << "   " << QStringList{"", " ", "    "};
        QTest::newRow("blanks around") << " 12 " << QStringList{"12", " 12", "12 "};
        QTest::newRow("letter case") << "Ab1" << QStringList{"ab1", "AB1"};
        QTest::newRow("chinese") << "密码九" << QStringList{"密码", "密码九 "};
    }
    void pinHashedExactly()
    {
        QFETCH(QString, pin);
        QFETCH(QStringList, refused);
        QElapsedTimer timer;
        timer.start();
        const QString stored = StoredMemberPin(pin);
        QVERIFY2(stored.startsWith(QStringLiteral("$b2pin$v=1$")) && IsMemberPinHash(stored), qPrintable(stored));
        QVERIFY(!IsPasswordHash(stored));
        QVERIFY(MemberPinMatches(stored, pin));
        // A front desk checks a card far inside a tenth of a second (here two hashes and a check).
        QVERIFY2(timer.elapsed() < 100, qPrintable(QString::number(timer.elapsed())));
        for (const QString &typed : refused)
            QVERIFY2(!MemberPinMatches(stored, typed), qPrintable(typed));
        QVERIFY(StoredMemberPin(pin) != stored);
        QCOMPARE(StoredMemberPin(stored), stored);
        // A hash whose text was altered is no hash: saved again, it is hashed as a PIN.
        QVERIFY(!IsMemberPinHash(stored.chopped(1)));
        QVERIFY(!IsMemberPinHash(stored + QLatin1Char('A')));

        const QString earlier = HashPassword(pin);
        QCOMPARE(StoredMemberPin(earlier), earlier);
        QVERIFY(IsMemberPinHash(earlier));
        QCOMPARE(MemberPinMatches(earlier, pin), pin.trimmed() == pin);
        QVERIFY(MemberPinMatches(earlier, pin.trimmed()));
    }
    void noPin()
    {
        QCOMPARE(StoredMemberPin(QString()), QString());
        QCOMPARE(StoredMemberPin(QStringLiteral("")), QString());
        QVERIFY(MemberPinMatches(QString(), QString()));
        QVERIFY(!MemberPinMatches(QString(), QStringLiteral(" ")));
    }

    // PINs an earlier version stored as typed are hashed when the set is opened, exactly as
    // stored, whatever they look like (a PIN shaped like a hash but for letter case or its
    // text is a PIN); a second opening changes nothing, a card without a PIN keeps none, an Argon2id
    // hash stays until its card is next used (then it is written in the fast form), and
    // every PIN still matches.
    void earlierPinsHashedOnce_data() { TestDb::AddKinds(); }
    void earlierPinsHashedOnce()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        const QString earlier = HashPassword(QStringLiteral("77"));
        QVERIFY(db.ExecuteSql("Insert Into Member (ID, Code, Name, Pwd) Values (1, 'M1', 'a', 'Ab1')"));
        QVERIFY(db.ExecuteSql("Insert Into Member (ID, Code, Name, Pwd) Values (2, 'M2', 'b', '')"));
        QVERIFY(db.ExecuteSql("Insert Into Member (ID, Code, Name) Values (3, 'M3', 'c')"));
        QVERIFY(db.ExecuteSql("Insert Into Member (ID, Code, Name, Pwd) Values (4, 'M4', 'd', '   ')"));
        QVERIFY(db.ExecuteSql("Insert Into Member (ID, Code, Name, Pwd) Values (5, 'M5', 'e', ' 12 ')"));
        QVERIFY(db.ExecuteSqlParams("Insert Into Member (ID, Code, Name, Pwd) Values (6, 'M6', 'f', ?)", {earlier}));
        // A PIN that only looks like the start of a hash is a PIN.
        QVERIFY(db.ExecuteSql("Insert Into Member (ID, Code, Name, Pwd) Values (7, 'M7', 'g', '$b2pin$v=1$')"));
        // So is one that looks like a hash but for letter case or the rest of its text.
        QString upperCaseFast = StoredMemberPin(QStringLiteral("5"));
        upperCaseFast.replace(0, 11, QStringLiteral("$B2PIN$V=1$"));
        QString upperCaseEarlier = earlier;
        upperCaseEarlier.replace(0, 10, QStringLiteral("$ARGON2ID$"));
        const QStringList lookAlikes{QStringLiteral("$ARGON2ID$1234"), QStringLiteral("$argon2id$1234"), upperCaseFast,
                                     upperCaseEarlier, earlier.chopped(1) + QLatin1Char('#')};
        for (int i = 0; i < lookAlikes.size(); ++i)
            QVERIFY(db.ExecuteSqlParams("Insert Into Member (ID, Code, Name, Pwd) Values (?, ?, 'h', ?)",
                                        {20 + i, QStringLiteral("M2%1").arg(i), lookAlikes.at(i)}));
        MendAccountData(db);
        QCOMPARE(HashStoredMemberPins(db), 0);
        auto pwd = [&](int id) { return Scalar(db, "Select Pwd From Member Where ID=?", {id}).toString(); };
        const QString first = pwd(1);
        QVERIFY2(first.startsWith(QStringLiteral("$b2pin$")), qPrintable(first));
        QVERIFY(MemberPinMatches(first, QStringLiteral("Ab1")));
        QVERIFY(!MemberPinMatches(first, QStringLiteral("ab1")));
        QVERIFY(!MemberPinMatches(first, QString()));
        QCOMPARE(pwd(2), QString());
        QVERIFY(Scalar(db, "Select Pwd From Member Where ID=3").isNull());
        QVERIFY(IsMemberPinHash(pwd(4)) && MemberPinMatches(pwd(4), QStringLiteral("   ")) && !MemberPinMatches(pwd(4), QString()));
        QVERIFY(IsMemberPinHash(pwd(5)) && MemberPinMatches(pwd(5), QStringLiteral(" 12 ")) && !MemberPinMatches(pwd(5), QStringLiteral("12")));
        QCOMPARE(pwd(6), earlier);
        QVERIFY(IsMemberPinHash(pwd(7)) && MemberPinMatches(pwd(7), QStringLiteral("$b2pin$v=1$")));
        for (int i = 0; i < lookAlikes.size(); ++i) {
            const QString stored = pwd(20 + i);
            QVERIFY2(stored.startsWith(QStringLiteral("$b2pin$v=1$")) && MemberPinMatches(stored, lookAlikes.at(i)),
                     qPrintable(lookAlikes.at(i) + QStringLiteral(" -> ") + stored));
            QVERIFY(!MemberPinMatches(stored, lookAlikes.at(i).toLower()) || lookAlikes.at(i) == lookAlikes.at(i).toLower());
        }
        MendAccountData(db);
        QCOMPARE(pwd(1), first);

        // The earlier hash is written again in the fast form once its PIN matched, only while
        // the row still holds it.
        UpgradeStoredMemberPin(db, 6, earlier, QStringLiteral("77"));
        const QString fast = pwd(6);
        QVERIFY2(fast.startsWith(QStringLiteral("$b2pin$")) && MemberPinMatches(fast, QStringLiteral("77")), qPrintable(fast));
        UpgradeStoredMemberPin(db, 6, earlier, QStringLiteral("77"));
        QCOMPARE(pwd(6), fast);
    }

    // The hashing joins the caller's transaction: the whole rewrite goes or stays with it.
    void earlierPinsHashedInTransaction_data() { TestDb::AddKinds(); }
    void earlierPinsHashedInTransaction()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        for (int id = 1; id <= 50; ++id)
            QVERIFY(db.ExecuteSqlParams("Insert Into Member (ID, Code, Name, Pwd) Values (?, ?, 'm', ?)",
                                        {id, QStringLiteral("M%1").arg(id), QString::number(1000 + id)}));
        {
            DbTransaction trans(db);
            QCOMPARE(HashStoredMemberPins(db), 50);
            trans.Rollback();
        }
        QCOMPARE(Scalar(db, "Select Pwd From Member Where ID=7").toString(), QStringLiteral("1007"));
        QCOMPARE(HashStoredMemberPins(db), 50);
        QCOMPARE(Scalar(db, "Select Count(*) From Member Where Pwd Like '$b2pin$%'").toInt(), 50);
        for (int id : {1, 25, 50}) {
            const QString stored = Scalar(db, "Select Pwd From Member Where ID=?", {id}).toString();
            QVERIFY(MemberPinMatches(stored, QString::number(1000 + id)));
        }
    }

    // A large set's PINs are hashed in parts side by side: each member gets the hash of his
    // own PIN, with a salt of his own, none left out or crossed with a neighbour's.
    void manyPinsHashedEachToItsMember_data() { TestDb::AddKinds(); }
    void manyPinsHashedEachToItsMember()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        constexpr int kMembers = 12289; // several parts, not a multiple of their count
        QList<QVariantList> rows;
        for (int id = 1; id <= kMembers; ++id)
            rows.append({id, QStringLiteral("M%1").arg(id), QStringLiteral("m"), QStringLiteral("p%1").arg(id)});
        QVERIFY(db.BulkInsert(QStringLiteral("Member"), {QStringLiteral("ID"), QStringLiteral("Code"), QStringLiteral("Name"), QStringLiteral("Pwd")},
                              rows));
        QCOMPARE(HashStoredMemberPins(db), kMembers);
        QSqlQuery q(db.Database());
        QVERIFY(q.exec(QStringLiteral("Select ID, Pwd From Member Order By ID")));
        QSet<QString> seen;
        int n = 0;
        while (q.next()) {
            const QString stored = q.value(1).toString();
            const int id = q.value(0).toInt();
            QVERIFY2(MemberPinMatches(stored, QStringLiteral("p%1").arg(id)), qPrintable(QString::number(id) + QLatin1Char(' ') + stored));
            seen.insert(stored);
            ++n;
        }
        QCOMPARE(n, kMembers);
        QCOMPARE(seen.size(), kMembers);
    }
};

SPADESK_TEST_MAIN(TestMemberCards)
} // namespace tst_membercards
#include "tst_membercards.moc"
