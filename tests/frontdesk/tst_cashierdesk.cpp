// A cashier of the shipped group 收银员 at the board, through the windows its commands open: a
// member's card (typed, or picked with the card field's "…") opens the member's bill at his
// grade's discount under the cashier's own rights, while a discount typed by hand is refused
// by the settlement's right before anything is written; deleting an open bill asks for an
// operator who holds 删除 of 宾客开单, whoever types the name: the cashier's own name and a
// fellow cashier's are refused, an administrator's deletes the bill and its lines and the log
// names him beside the cashier; so is a cashier an earlier release added to the group, once
// this version upgraded the set. Signing part of a bill at the settlement takes a signer who
// holds the settlement's discount right, and changing rooms at a price typed below the new
// room's is refused to the cashier.

#include "CashierDeskTest.h"
#include "HotelOrderMode.h"
#include "PasswordHash.h"
#include "InputExController.h"
#include "OrderLineBar.h"
#include "OrderLineMenu.h"
#include "OrderLines.h"
#include "TestMain.h"
#include "clsPayKinds.h"
#include "dlgHotelCmd.h"
#include "mdlRights.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace tst_cashierdesk
{
using namespace FdTest;
using namespace CashierDesk;

const QDate kDay(2024, 3, 10);

// The "…" button of a header field.
QPushButton *LookupButton(dlgOrder *w, const QString &field)
{
    ControlItems &items = w->Header().Items();
    for (int i = 1; i <= items.Count(); ++i)
        if (ControlItem *c = items.Item(i); c && c->cmdButton && c->FieldName.compare(field, Qt::CaseInsensitive) == 0)
            return c->cmdButton;
    return nullptr;
}

QString PlaceCell(dlgOrder *w, const char *key)
{
    const FlexGrid &g = w->LineGrid();
    return g.TextMatrix(g.FixedRows(), g.ColIndex(QString::fromLatin1(key)));
}

void TypeInto(dlgOrder *w, const char *field, const QString &text)
{
    ControlItem *box = w->Header().Items().GetItem(QString::fromLatin1(field));
    QVERIFY2(box && box->txtBox, field);
    box->txtBox->setFocus();
    box->txtBox->clear();
    QTest::keyClicks(box->txtBox, text);
    QTest::keyClick(box->txtBox, Qt::Key_Return);
}

// The member's card at the opening: typed into the card field, or picked from the member list
// with the field's "…" button.
void GiveCard(Day &d, dlgOrder *w, bool picked)
{
    if (!picked) {
        TypeInto(w, "customercode", QStringLiteral("67890"));
        return;
    }
    QPushButton *b = LookupButton(w, QStringLiteral("CustomerCode"));
    QVERIFY(b);
    int pickers = 0;
    gFormServices().PickObjects = [&pickers](QWidget *host, int listType, int, const QString &) {
        ++pickers;
        if (auto *h = dynamic_cast<RecordPickHost *>(host); h && listType == 3)
            h->SetControlText(QStringLiteral("67890"), QStringLiteral("会员乙"), 2);
    };
    b->click();
    gFormServices().PickObjects = nullptr;
    QCOMPARE(pickers, 1);
    d.Shot(w, QStringLiteral("card-picked"));
}

// A discount of 0.5 typed into the place's row of an opening or a reservation: OK is refused
// by 宾客结账's right with no question before it, the window stays and nothing is written.
void TypeDiscountRefused(Day &d, dlgOrder *w)
{
    DbAdo &db = d.db;
    FlexGrid &g = w->LineGrid();
    QVERIFY(g.BeginEdit(g.FixedRows(), g.ColIndex("Agio")));
    g.SetEditText(QStringLiteral("0.5"));
    QVERIFY(g.CommitEdit());
    QCOMPARE(PlaceCell(w, "Price"), QStringLiteral("84"));
    QVERIFY2(d.env.msg.calls.isEmpty(), qPrintable(d.env.msg.LastText()));
    OkRefused(d, w);
    QCOMPARE(d.State("101"), 0);
    QCOMPARE(Scalar(db, "Select Count(*) From Hotel_BKKD").toInt(), 0);
    QCOMPARE(Scalar(db, "Select Count(*) From Hotel_XFMX").toInt(), 0);
    QCOMPARE(Scalar(db, "Select Count(*) From Hotel_Order").toInt(), 0);
}

// The settle window of room 101 with 签单 ticked and the signing frame filled in, its 确定
// pressed.
void SignAs(Day &d, dlgOrder *w, const QString &name, const QString &pwd, const QString &amount)
{
    auto *pane = w->findChild<HotelSettlePane *>();
    QVERIFY(pane);
    if (!pane->KindBox(clsPayKinds::QD)->isChecked())
        pane->KindBox(clsPayKinds::QD)->click();
    QVERIFY(pane->SignedFrame()->isVisible());
    auto *user = pane->SignedFrame()->findChild<QLineEdit *>("txtUser");
    auto *pwdBox = pane->SignedFrame()->findChild<QLineEdit *>("txtPwd");
    QVERIFY(user && pwdBox);
    // The password is typed into a box that shows "*".
    QCOMPARE(pwdBox->echoMode(), QLineEdit::Password);
    user->setText(name);
    pwdBox->setText(pwd);
    pane->SignedAmountEdit()->setText(amount);
    d.env.msg.Clear();
    pane->SignedOkButton()->click();
}

// 删除当前开单 on room 101, the box answered with name and password.
void DeleteOpenBillAs(Day &d, const QString &name, const QString &pwd)
{
    HotelDialogRunner() = [name, pwd](QDialog &dlg) {
        auto *login = qobject_cast<dlgDelLogin *>(&dlg);
        if (!login)
            return int(QDialog::Rejected);
        login->SetLogin(name, pwd);
        return int(QDialog::Accepted);
    };
    QVERIFY(d.Select("101"));
    d.env.msg.Clear();
    d.board->WinCmdMsg(1137);
}

class TestCashierDesk : public QObject
{
    Q_OBJECT
private slots:
    void init() { ResetRunState(); }
    void cleanup() { HotelDialogRunner() = nullptr; }

    // The opening of room 101 (168 a day) for the gold member 会员乙 (grade discount 0.8):
    // his card alone opens it at 134.40; a discount the cashier types, alone or over the
    // card's, is refused by 宾客结账's right with nothing written, and the window stays.
    void memberCardOpensTheBill_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("how");
        for (int k : {0, 1})
            for (const char *how : {"card typed", "card picked", "discount typed", "card then discount typed"})
                QTest::addRow("%s %s", k ? "postgres" : "sqlite", how) << k << QString::fromLatin1(how);
    }
    void memberCardOpensTheBill()
    {
        QFETCH(int, kind);
        QFETCH(QString, how);
        TESTDB_OPEN(env, kind);
        Day d(env, kDay);
        const CloseBills closeBills;
        DbAdo &db = d.db;
        StartCashiers(d);
        QVERIFY(!IsPermDenied(1162, 2));
        QVERIFY(IsPermDenied(1166, 3));
        QVERIFY(db.ExecuteSql("Insert Into Member (ID, Code, Name, TotalJE, UseFlag, MemGrade, YHAgio) "
                              "Values (2, '67890', '会员乙', 500, '可用', '金卡会员', 0.8)"));

        dlgOrder *w = d.Command("101", 1162, QStringLiteral("open-101"));
        QVERIFY(w);
        w->findChild<QCheckBox *>("chkRelOper")->setChecked(false);
        env.msg.Clear();
        if (how.startsWith(QLatin1String("card"))) {
            GiveCard(d, w, how == QLatin1String("card picked"));
            QVERIFY2(env.msg.calls.isEmpty(), qPrintable(env.msg.LastText()));
            QCOMPARE(Day::Field(w, "Customer"), QStringLiteral("会员乙"));
            // The place's row shows the grade's discount and the price it makes.
            QCOMPARE(PlaceCell(w, "Agio"), QStringLiteral("0.8"));
            QCOMPARE(PlaceCell(w, "Price"), QStringLiteral("134.4"));
        }
        if (how.endsWith(QLatin1String("discount typed")))
            TypeDiscountRefused(d, w);
        if (how.endsWith(QLatin1String("discount typed")) || QTest::currentTestFailed())
            return;
        CONFIRM(d, w, 0);
        QCOMPARE(d.State("101"), 1);
        const QString bill = d.Bill("101");
        RecordsetPtr b = db.OpenRecordsetParams(
            "Select CustomerCode, Customer, CusGrade, OriginPrice, Price, BillMan From Hotel_BKKD Where BillCode=?", {bill});
        QVERIFY(b && !b->Eof());
        QCOMPARE(b->Fields(0).Text(), QStringLiteral("67890"));
        QCOMPARE(b->Fields(1).Text(), QStringLiteral("会员乙"));
        QCOMPARE(b->Fields(2).Text(), QStringLiteral("金卡会员"));
        // 168 at the grade's 0.8: 134.40.
        QCOMPARE(Vb::Round(b->Fields(3).Value().toDouble(), 2), 168.0);
        QCOMPARE(Vb::Round(b->Fields(4).Value().toDouble(), 2), 134.4);
        QCOMPARE(b->Fields(5).Text(), QStringLiteral("收银甲"));
        RecordsetPtr l = db.OpenRecordsetParams("Select Agio, Price From Hotel_XFMX Where BillCode=? And IsRoom=1", {bill});
        QVERIFY(l && !l->Eof());
        QCOMPARE(l->Fields(0).Value().toDouble(), 0.8);
        QCOMPARE(Vb::Round(l->Fields(1).Value().toDouble(), 2), 134.4);
        CHECK_TOTALS(d);
    }

    // A reservation of room 101 with a discount typed into its place row is refused as the
    // opening is, before anything is written.
    void reservationDiscountTyped_data() { TestDb::AddKinds(); }
    void reservationDiscountTyped()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        Day d(env, kDay);
        const CloseBills closeBills;
        StartCashiers(d);
        dlgOrder *w = d.Command("101", 1163, QStringLiteral("reserve-101"));
        QVERIFY(w);
        Day::SetField(w, "Customer", QStringLiteral("张三"));
        d.env.msg.Clear();
        TypeDiscountRefused(d, w);
    }

    // A take-away whose line's 成交价 the cashier typed down to 0, or whose quantity he typed
    // below 0 (money paid out, a return), is refused by the settlement's right at OK, with no
    // sale written.
    void takeAwayPriceTyped_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("typed");
        for (int k : {0, 1}) {
            const char *db = k ? "postgres" : "sqlite";
            QTest::addRow("%s price 0", db) << k << "CJPrice" << "0";
            QTest::addRow("%s quantity -1", db) << k << "Amount" << "-1";
        }
    }
    void takeAwayPriceTyped()
    {
        QFETCH(int, kind);
        QFETCH(QString, column);
        QFETCH(QString, typed);
        TESTDB_OPEN(env, kind);
        Day d(env, kDay);
        const CloseBills closeBills;
        DbAdo &db = d.db;
        StartCashiers(d);
        dlgOrder *w = d.Command("301", 1180, QStringLiteral("take-away"));
        QVERIFY(w);
        w->LineEntry()->Lines().InsertMtl(Goods("Y02", QStringLiteral("啤酒"), clsMtl::mtGoods, 1, 15), true);
        FlexGrid &g = w->LineGrid();
        const int row = RowOfCode(w, QStringLiteral("Y02"));
        QVERIFY(row >= 0);
        QVERIFY(g.BeginEdit(row, g.ColIndex(column)));
        g.SetEditText(typed);
        QVERIFY(g.CommitEdit());
        QCOMPARE(w->LineEntry()->Lines().LineAt(row)->Amount(), column == QLatin1String("Amount") ? -1.0 : 1.0);
        OkRefused(d, w);
        QCOMPARE(Scalar(db, "Select Count(*) From Hotel_SFB").toInt(), 0);
        QCOMPARE(Scalar(db, "Select Count(*) From Hotel_XFMX").toInt(), 0);
    }

    // 删除当前开单 on the board: the box checks the operator whose name and password are typed.
    // The cashier's own name and his fellow cashier's are refused, with the bill, its lines and
    // the place as they were; the administrator's name deletes the bill and frees the place.
    void deleteOpenBillNeedsTheRight_data() { TestDb::AddKinds(); }
    void deleteOpenBillNeedsTheRight()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        Day d(env, kDay);
        const CloseBills closeBills;
        DbAdo &db = d.db;
        QString bill;
        CashiersWithRoom101(d, bill);
        if (QTest::currentTestFailed())
            return;
        const int lines = Scalar(db, "Select Count(*) From Hotel_XFMX Where BillCode=?", {bill}).toInt();
        QVERIFY(lines > 0);

        struct Try {
            const char *name, *pwd, *message;
        };
        const Try tries[] = {{"收银甲", "1", "该用户没有删单的权限"},
                             {"收银乙", "2", "该用户没有删单的权限"},
                             {"收银甲", "2", "用户收银甲不存在或者密码错误！请重新输入"}};
        for (const Try &t : tries) {
            DeleteOpenBillAs(d, QString::fromUtf8(t.name), QString::fromLatin1(t.pwd));
            QCOMPARE(env.msg.calls.size(), 1);
            QCOMPARE(env.msg.LastText(), QString::fromUtf8(t.message));
            QCOMPARE(d.State("101"), 1);
            QCOMPARE(d.Bill("101"), bill);
            QCOMPARE(Scalar(db, "Select Count(*) From Hotel_BKKD Where BillCode=?", {bill}).toInt(), 1);
            QCOMPARE(Scalar(db, "Select Count(*) From Hotel_XFMX Where BillCode=?", {bill}).toInt(), lines);
        }

        QVERIFY(LogOf(db, QStringLiteral("删除单据")).isEmpty());
        DeleteOpenBillAs(d, QStringLiteral("Admin"), QStringLiteral("9"));
        QVERIFY2(env.msg.calls.isEmpty(), qPrintable(env.msg.LastText()));
        QCOMPARE(d.State("101"), 0);
        QCOMPARE(Scalar(db, "Select Count(*) From Hotel_XFMX Where BillCode=?", {bill}).toInt(), 0);
        // The log names the cashier logged in and the administrator whose password deleted it.
        QCOMPARE(LogOf(db, QStringLiteral("删除单据")),
                 QStringList{QStringLiteral("收银甲 | 删除单据") + bill + QStringLiteral("（授权人：Admin）")});
    }

    // 签单 in the settle window of room 101 (168.00 over a deposit of 200.00): the frame's
    // 用户 and 密码 are the signer's. An unknown name, a wrong password, a fellow cashier and
    // the cashier himself (name left empty) are refused with the amount not taken, and a
    // signed amount typed into the header alone is refused at OK: nothing is written. An
    // administrator's signature is stored on the settlement and logged beside the cashier.
    void signingNeedsTheRight_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("pwd");
        QTest::addColumn<QString>("refusal");
        struct Row {
            const char *tag, *name, *pwd, *refusal;
        };
        const Row rows[] = {
            {"unknown user", "nobody", "xyz", "用户nobody不存在或者密码错误！请重新输入"},
            {"wrong password", "Admin", "1", "用户Admin不存在或者密码错误！请重新输入"},
            {"fellow cashier", "收银乙", "2", "用户收银乙没有签单的权限（宾客结账的修改权限）！"},
            {"himself", "", "1", "用户收银甲没有签单的权限（宾客结账的修改权限）！"},
            {"header only", "-", "", "签单金额须由签单人在签单框中输入用户和密码确认！"},
            {"administrator", "Admin", "9", ""},
        };
        for (int k : {0, 1})
            for (const Row &r : rows)
                QTest::addRow("%s %s", k ? "postgres" : "sqlite", r.tag)
                    << k << QString::fromUtf8(r.name) << QString::fromUtf8(r.pwd) << QString::fromUtf8(r.refusal);
    }
    void signingNeedsTheRight()
    {
        QFETCH(int, kind);
        QFETCH(QString, name);
        QFETCH(QString, pwd);
        QFETCH(QString, refusal);
        TESTDB_OPEN(env, kind);
        Day d(env, kDay);
        const CloseBills closeBills;
        DbAdo &db = d.db;
        QString bill;
        CashiersWithRoom101(d, bill);
        if (QTest::currentTestFailed())
            return;
        dlgOrder *w = d.Command("101", 1166, QStringLiteral("settle-101"));
        QVERIFY(w);
        const QString due = Day::Field(w, "SSMoney");
        if (name == QLatin1String("-")) {
            // Typed into the header's 签单金额, the frame never used.
            Day::SetField(w, "QDMoney", QStringLiteral("134.40"));
        } else {
            SignAs(d, w, name, pwd, QStringLiteral("134.40"));
            if (QTest::currentTestFailed())
                return;
            if (!refusal.isEmpty()) {
                QCOMPARE(env.msg.calls.size(), 1);
                QCOMPARE(env.msg.LastText(), refusal);
                // The amount was not taken: what is due is as it was.
                QCOMPARE(Day::Field(w, "SSMoney"), due);
                QVERIFY(w->findChild<HotelSettlePane *>()->SignedFrame()->isVisible());
                QVERIFY(w->findChild<QLineEdit *>("txtPwd")->text().isEmpty());
                return;
            }
            QVERIFY2(env.msg.calls.isEmpty(), qPrintable(env.msg.LastText()));
            QCOMPARE(Day::Field(w, "QDMoney"), QStringLiteral("134.4"));
        }
        env.msg.Clear();
        w->Button("OK");
        if (!refusal.isEmpty()) {
            QCOMPARE(env.msg.calls.size(), 1);
            QCOMPARE(env.msg.LastText(), refusal);
            QCOMPARE(BillWindow(), w);
            QCOMPARE(d.State("101"), 1);
            QCOMPARE(Scalar(db, "Select Count(*) From Hotel_SFB").toInt(), 0);
            QCOMPARE(Scalar(db, "Select Coalesce(RelBillCode,'') From Hotel_BKKD Where BillCode=?", {bill}).toString(),
                     QString());
            QVERIFY(LogOf(db, QStringLiteral("签单")).isEmpty());
            return;
        }
        QVERIFY2(!BillWindow(), qPrintable(env.msg.LastText()));
        QCOMPARE(d.State("101"), 0);
        RecordsetPtr paid = db.OpenRecordset("Select QDMoney, QDMan, BillMan, BillCode From Hotel_SFB");
        QVERIFY(paid && !paid->Eof());
        QCOMPARE(Vb::Round(paid->Fields(0).Value().toDouble(), 2), 134.4);
        QCOMPARE(paid->Fields(1).Text(), QStringLiteral("Admin"));
        QCOMPARE(paid->Fields(2).Text(), QStringLiteral("收银甲"));
        QCOMPARE(LogOf(db, QStringLiteral("签单")),
                 QStringList{QStringLiteral("收银甲 | 签单134.4（授权人：Admin）")});
        CHECK_TOTALS(d);
    }

    // 签单 signed by Admin for 10.00 in room 101's settle window, then withdrawn: unticked,
    // the window shows no signed amount and what was due before, and the settlement stores
    // neither amount nor signer; typed back to 0 in the header, the row names no signer.
    // Neither logs a 签单.
    void signedAmountWithdrawn_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("how");
        for (int k : {0, 1})
            for (const char *how : {"unticked", "typed back to 0"})
                QTest::addRow("%s %s", k ? "postgres" : "sqlite", how) << k << how;
    }
    void signedAmountWithdrawn()
    {
        QFETCH(int, kind);
        QFETCH(QString, how);
        TESTDB_OPEN(env, kind);
        Day d(env, kDay);
        const CloseBills closeBills;
        DbAdo &db = d.db;
        QString bill;
        CashiersWithRoom101(d, bill);
        if (QTest::currentTestFailed())
            return;
        dlgOrder *w = d.Command("101", 1166, QStringLiteral("settle-101"));
        QVERIFY(w);
        const QString due = Day::Field(w, "SSMoney");
        SignAs(d, w, QStringLiteral("Admin"), QStringLiteral("9"), QStringLiteral("10"));
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(env.msg.calls.isEmpty(), qPrintable(env.msg.LastText()));
        QCOMPARE(Day::Field(w, "QDMoney"), QStringLiteral("10"));
        QVERIFY(Day::Field(w, "SSMoney") != due);
        if (how == QLatin1String("unticked")) {
            w->findChild<HotelSettlePane *>()->KindBox(clsPayKinds::QD)->click();
            QCOMPARE(Day::Field(w, "QDMoney"), QStringLiteral("0"));
            QCOMPARE(Day::Field(w, "SSMoney"), due);
        } else {
            Day::SetField(w, "QDMoney", QStringLiteral("0"));
        }
        env.msg.Clear();
        w->Button("OK");
        QVERIFY2(!BillWindow(), qPrintable(env.msg.LastText()));
        RecordsetPtr paid = db.OpenRecordset("Select QDMoney, Coalesce(QDMan,''), SSMoney From Hotel_SFB");
        QVERIFY(paid && !paid->Eof());
        QCOMPARE(paid->Fields(0).Value().toDouble(), 0.0);
        QCOMPARE(paid->Fields(1).Text(), QString());
        QCOMPARE(Vb::NumToText(Vb::Round(paid->Fields(2).Value().toDouble(), 2)), Vb::NumToText(Vb::Val(due)));
        QVERIFY(LogOf(db, QStringLiteral("签单")).isEmpty());
        CHECK_TOTALS(d);
    }

    // A voucher of 20.00 typed into room 101's settle window header lowers 应收 at once, and
    // it stays lowered whatever the cashier does next: another payment mode, the bill put on
    // account (what goes on account is what is left after the voucher), or 签单 signed for
    // 10. The settlement stores the voucher and exactly the 应收 and amounts the window shows.
    void voucherKeptThroughLaterChanges_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("then");
        for (int k : {0, 1})
            for (const char *then : {"other mode", "on account", "signed"})
                QTest::addRow("%s %s", k ? "postgres" : "sqlite", then) << k << then;
    }
    void voucherKeptThroughLaterChanges()
    {
        QFETCH(int, kind);
        QFETCH(QString, then);
        TESTDB_OPEN(env, kind);
        Day d(env, kDay);
        const CloseBills closeBills;
        DbAdo &db = d.db;
        StartCashiers(d);
        if (QTest::currentTestFailed())
            return;
        // Opened with no deposit: all of the room's 168.00 is due.
        dlgOrder *open = d.Command("101", 1162, QStringLiteral("open-101"));
        QVERIFY(open);
        open->findChild<QCheckBox *>("chkRelOper")->setChecked(false);
        Day::SetField(open, "YJMoney", QStringLiteral("0"));
        CONFIRM(d, open, 0);
        dlgOrder *w = d.Command("101", 1166, QStringLiteral("settle-101"));
        QVERIFY(w);
        auto *pane = w->findChild<HotelSettlePane *>();
        QVERIFY(pane);
        const double due = Vb::Val(Day::Field(w, "SSMoney"));
        QVERIFY2(due > 30, qPrintable(Day::Field(w, "SSMoney")));
        TypeInto(w, "DJQMoney", QStringLiteral("20"));
        QCOMPARE(Vb::Val(Day::Field(w, "SSMoney")), due - 20);

        double shownDue = due - 20, onAccount = 0, signedFor = 0;
        if (then == QLatin1String("other mode")) {
            ControlItem *mode = w->Header().Items().GetItem(QStringLiteral("SKMode"));
            QVERIFY(mode && mode->cmbBox);
            int other = -1;
            for (int i = 0; i < mode->cmbBox->count() && other < 0; ++i) {
                const QString text = mode->cmbBox->itemText(i);
                if (text != mode->cmbBox->currentText() && !text.isEmpty() && text != QStringLiteral("挂账")
                    && text != QStringLiteral("免费") && text != QStringLiteral("储值卡扣除"))
                    other = i;
            }
            QVERIFY2(other >= 0, "no other payment mode");
            mode->cmbBox->setCurrentIndex(other);
        } else if (then == QLatin1String("on account")) {
            QVERIFY(pane->KindBox(clsPayKinds::GZ)->isEnabled());
            pane->KindBox(clsPayKinds::GZ)->click();
            auto *debtor = pane->findChild<QComboBox *>("cmbGZMan");
            QVERIFY(debtor);
            debtor->setEditText(QStringLiteral("乙单位"));
            onAccount = due - 20;
            shownDue = 0;
        } else {
            SignAs(d, w, QStringLiteral("Admin"), QStringLiteral("9"), QStringLiteral("10"));
            if (QTest::currentTestFailed())
                return;
            signedFor = 10;
            shownDue = due - 30;
            TypeInto(w, "BKZFMoney", Vb::NumToText(shownDue));
        }
        QCOMPARE(Vb::Val(Day::Field(w, "SSMoney")), shownDue);
        QCOMPARE(Vb::Val(Day::Field(w, "DJQMoney")), 20.0);
        env.msg.Clear();
        w->Button("OK");
        QVERIFY2(!BillWindow(), qPrintable(env.msg.LastText()));
        RecordsetPtr row = db.OpenRecordset("Select DJQMoney, SSMoney, GZMoney, QDMoney From Hotel_SFB");
        QVERIFY2(row && !row->Eof(), qPrintable(db.LastError() + env.msg.LastText()));
        QCOMPARE(row->Fields(0).Value().toDouble(), 20.0);
        QCOMPARE(Vb::Round(row->Fields(1).Value().toDouble(), 2), shownDue);
        QCOMPARE(Vb::Round(row->Fields(2).Value().toDouble(), 2), onAccount);
        QCOMPARE(row->Fields(3).Value().toDouble(), signedFor);
        CHECK_TOTALS(d);
    }

    // 更换房间 from room 101 (标准间, 168.00) to 202 (豪华包间, 388.00): a 房价 typed below the
    // new room's price is a discount given by hand, refused to the cashier by the settlement's
    // right before any question, with both rooms and the bill as they were; left as the window
    // shows it, the room changes.
    void roomChangeAtLowerTypedPrice_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("price");
        for (int k : {0, 1})
            for (const char *price : {"1", "387.99", ""})
                QTest::addRow("%s price %s", k ? "postgres" : "sqlite", *price ? price : "as shown")
                    << k << QString::fromLatin1(price);
    }
    void roomChangeAtLowerTypedPrice()
    {
        QFETCH(int, kind);
        QFETCH(QString, price);
        TESTDB_OPEN(env, kind);
        Day d(env, kDay);
        const CloseBills closeBills;
        DbAdo &db = d.db;
        QString bill;
        CashiersWithRoom101(d, bill);
        if (QTest::currentTestFailed())
            return;
        const int lines = Scalar(db, "Select Count(*) From Hotel_XFMX Where BillCode=?", {bill}).toInt();
        dlgOrder *w = d.Command("101", 1171, QStringLiteral("change-101"));
        QVERIFY(w);
        Day::SetField(w, "Code", QStringLiteral("202"));
        QCOMPARE(Day::Field(w, "Price"), QStringLiteral("388"));
        if (!price.isEmpty())
            Day::SetField(w, "Price", price);
        if (!price.isEmpty()) {
            env.msg.Clear();
            w->Button("OK");
            QCOMPARE(env.msg.calls.size(), 1);
            QVERIFY2(env.msg.LastText().startsWith(QString::fromUtf8(kRefused)), qPrintable(env.msg.LastText()));
            QCOMPARE(BillWindow(), w);
            QCOMPARE(d.State("101"), 1);
            QCOMPARE(d.State("202"), 0);
            QCOMPARE(d.Bill("101"), bill);
            QCOMPARE(Scalar(db, "Select Code From Hotel_BKKD Where BillCode=?", {bill}).toString(), QStringLiteral("101"));
            QCOMPARE(Scalar(db, "Select Count(*) From Hotel_XFMX Where BillCode=?", {bill}).toInt(), lines);
            return;
        }
        // The room change is confirmed, and the old room's lines kept.
        env.msg.Answer(MsgService::Yes);
        env.msg.Answer(MsgService::No);
        CONFIRM(d, w, 2);
        QCOMPARE(d.State("101"), 0);
        QCOMPARE(d.Bill("202"), bill);
        QCOMPARE(Money(db, "Select CJPrice From Hotel_XFMX Where BillCode=? And CLCode='202'", {bill}), 388.0);
        CHECK_TOTALS(d);
    }

    // 增加消费 on room 101 with two stored cokes (5.00 each): the cashier's 消费退单 is refused by
    // the settlement's right before the reason is asked, with the lines as they were; 消费赠单
    // asks for an operator who holds that right: a fellow cashier is refused, the
    // administrator gives the line, and the save that stores it logs him beside the cashier.
    void returnAndGiftInTheBill_data() { TestDb::AddKinds(); }
    void returnAndGiftInTheBill()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        Day d(env, kDay);
        const CloseBills closeBills;
        DbAdo &db = d.db;
        QString bill;
        dlgOrder *w = TwoCokesOn101(d, bill);
        QVERIFY2(w, qPrintable(env.msg.LastText()));
        const double total = d.BillTotal(bill);
        const int lines = Scalar(db, "Select Count(*) From Hotel_XFMX Where BillCode=?", {bill}).toInt();
        OrderLines &entry = w->LineEntry()->Lines();
        FlexGrid &g = w->LineGrid();
        const int cola = RowOfCode(w, QStringLiteral("Y01"));
        QVERIFY(cola >= 0);
        g.SetRow(cola);
        const int rows = g.Rows();

        env.msg.Clear();
        auto *returnButton = w->findChild<QAction *>("AddLike");
        QVERIFY(returnButton);
        returnButton->trigger();
        QCOMPARE(env.msg.calls.size(), 1);
        QVERIFY2(env.msg.LastText().startsWith(QString::fromUtf8(kRefused)), qPrintable(env.msg.LastText()));
        QCOMPARE(g.Rows(), rows);
        QCOMPARE(entry.LineAt(cola)->TDFlag, 0);

        GiftAs(d, w, cola, QStringLiteral("收银乙"), QStringLiteral("2"));
        QCOMPARE(env.msg.LastText(), QStringLiteral("用户收银乙没有赠单的权限！"));
        QCOMPARE(entry.LineAt(cola)->SumP(), 10.0);
        QVERIFY(LogOf(db, QStringLiteral("赠单")).isEmpty());

        GiftAs(d, w, cola, QStringLiteral("Admin"), QStringLiteral("9"));
        QVERIFY2(env.msg.calls.isEmpty(), qPrintable(env.msg.LastText()));
        QCOMPARE(entry.LineAt(cola)->SumP(), 0.0);
        // Logged with the save that stores the gift.
        QVERIFY(LogOf(db, QStringLiteral("赠单")).isEmpty());
        CONFIRM(d, w, 0);
        QCOMPARE(LogOf(db, QStringLiteral("赠单")),
                 QStringList{QStringLiteral("收银甲 | 赠单可乐 数量2 金额10.00（授权人：Admin）")});
        QCOMPARE(Scalar(db, "Select Count(*) From Hotel_XFMX Where BillCode=?", {bill}).toInt(), lines);
        QCOMPARE(Money(db, "Select SumP From Hotel_XFMX Where BillCode=? And CLCode='Y01'", {bill}), 0.0);
        QCOMPARE(d.BillTotal(bill), total - 10.0);
        CHECK_TOTALS(d);
    }

    // 增加消费 on room 101 with two stored cokes (5.00 each): a new line's 原价 or 成交价 typed
    // below the price it came in with, a new line's quantity typed below 0 (a return without
    // 消费退单), or the stored line's quantity lowered, charges less and is refused by the
    // settlement's right at OK, nothing written; a quantity raised is saved.
    void typedPricesInTheBill_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("refused");
        for (int k : {0, 1}) {
            const char *db = k ? "postgres" : "sqlite";
            QTest::addRow("%s new line list price", db) << k << "new" << "OriginPrice" << "1" << true;
            QTest::addRow("%s new line price", db) << k << "new" << "CJPrice" << "0" << true;
            QTest::addRow("%s new line negative", db) << k << "new" << "Amount" << "-2" << true;
            QTest::addRow("%s stored line fewer", db) << k << "stored" << "Amount" << "1" << true;
            QTest::addRow("%s stored line more", db) << k << "stored" << "Amount" << "3" << false;
        }
    }
    void typedPricesInTheBill()
    {
        QFETCH(int, kind);
        QFETCH(QString, line);
        QFETCH(QString, column);
        QFETCH(QString, typed);
        QFETCH(bool, refused);
        TESTDB_OPEN(env, kind);
        Day d(env, kDay);
        const CloseBills closeBills;
        DbAdo &db = d.db;
        QString bill;
        dlgOrder *w = TwoCokesOn101(d, bill);
        QVERIFY2(w, qPrintable(env.msg.LastText()));
        const double total = d.BillTotal(bill);
        const int lines = Scalar(db, "Select Count(*) From Hotel_XFMX Where BillCode=?", {bill}).toInt();
        OrderLines &entry = w->LineEntry()->Lines();
        if (line == QLatin1String("new"))
            entry.InsertMtl(Goods("Y02", QStringLiteral("啤酒"), clsMtl::mtGoods, 1, 8), true);
        FlexGrid &g = w->LineGrid();
        const int row = RowOfCode(w, line == QLatin1String("new") ? QStringLiteral("Y02") : QStringLiteral("Y01"));
        QVERIFY(row >= 0);
        env.msg.Clear();
        QVERIFY(g.BeginEdit(row, g.ColIndex(column)));
        g.SetEditText(typed);
        QVERIFY(g.CommitEdit());
        QVERIFY2(env.msg.calls.isEmpty(), qPrintable(env.msg.LastText()));
        if (!refused) {
            CONFIRM(d, w, 0);
            QCOMPARE(Money(db, "Select SumP From Hotel_XFMX Where BillCode=? And CLCode='Y01'", {bill}), 15.0);
            CHECK_TOTALS(d);
            return;
        }
        OkRefused(d, w);
        QCOMPARE(d.BillTotal(bill), total);
        QCOMPARE(Scalar(db, "Select Count(*) From Hotel_XFMX Where BillCode=?", {bill}).toInt(), lines);
        QCOMPARE(Money(db, "Select SumP From Hotel_XFMX Where BillCode=? And CLCode='Y01'", {bill}), 10.0);
    }

    // 增加消费 opened by the administrator on room 101 and left open when 切换用户 brings the
    // cashier: what is saved then is judged for the cashier. The bill's discount lowered in
    // the header (a designed layout's field, read-only only to a cashier who opens the window
    // himself) or a new line at −2 is refused by the settlement's right at OK, nothing written.
    void windowLeftOpenFollowsTheCashier_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("header");
        for (int k : {0, 1}) {
            const char *db = k ? "postgres" : "sqlite";
            QTest::addRow("%s header discount", db) << k << true;
            QTest::addRow("%s negative line", db) << k << false;
        }
    }
    void windowLeftOpenFollowsTheCashier()
    {
        QFETCH(int, kind);
        QFETCH(bool, header);
        TESTDB_OPEN(env, kind);
        Day d(env, kDay);
        const CloseBills closeBills;
        DbAdo &db = d.db;
        QString bill;
        CashiersWithRoom101(d, bill);
        if (QTest::currentTestFailed())
            return;
        const int cashier = gUserID;
        const auto loginAs = [](int id, const QString &name) {
            RightsFixture::Login(id, name);
            gRun().OperatorName = gUserName;
        };
        loginAs(2, QStringLiteral("Admin"));
        dlgOrder *w = d.Command("101", 1164, QStringLiteral("consume-by-admin"));
        QVERIFY(w);
        loginAs(cashier, QStringLiteral("收银甲"));
        const double total = d.BillTotal(bill);
        const int lines = Scalar(db, "Select Count(*) From Hotel_XFMX Where BillCode=?", {bill}).toInt();
        w->LineEntry()->Lines().InsertMtl(Goods("Y02", QStringLiteral("啤酒"), clsMtl::mtGoods, 1, 8), true);
        env.msg.Clear();
        if (header) {
            // The bill's discount as a header field shows it where a designed layout has one.
            auto *mode = dynamic_cast<HotelOrderMode *>(w->Logic().HotelMode.get());
            QVERIFY(mode && mode->WorkPtr());
            mode->WorkPtr()->Agio = 0.5;
        } else {
            FlexGrid &g = w->LineGrid();
            const int row = RowOfCode(w, QStringLiteral("Y02"));
            QVERIFY(row >= 0);
            QVERIFY(g.BeginEdit(row, g.ColIndex("Amount")));
            g.SetEditText(QStringLiteral("-2"));
            QVERIFY(g.CommitEdit());
        }
        QVERIFY2(env.msg.calls.isEmpty(), qPrintable(env.msg.LastText()));
        OkRefused(d, w);
        QCOMPARE(d.BillTotal(bill), total);
        QCOMPARE(Scalar(db, "Select Count(*) From Hotel_XFMX Where BillCode=?", {bill}).toInt(), lines);
    }

    // A cashier an earlier release added to the group, in a set this version upgraded: his
    // copy of 宾客开单 followed the group, so deleting his open bill under his own name is
    // refused, with the bill as it was.
    void upgradedCashierCannotDeleteTheOpenBill_data() { TestDb::AddKinds(); }
    void upgradedCashierCannotDeleteTheOpenBill()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        const UpgradeRights::EarlierCashiers c = UpgradeRights::upgradeWithEarlierCashiers(db);
        QVERIFY(c.asAdded > 0);
        Day d(env, kDay);
        const CloseBills closeBills;
        StartFrontDesk(d);
        QVERIFY(db.ExecuteSqlParams("Update Sys_Users Set Pwd=? Where ID=?", {HashPassword("3"), c.asAdded}));
        if (gSoftParm().RoleStrIndex.isEmpty())
            gSoftParm().RoleStrIndex = QStringLiteral("1");
        RightsFixture::Login(c.asAdded, QStringLiteral("收银丙"));
        gRun().OperatorName = gUserName;
        d.board = std::make_unique<frmHotel>();
        d.board->show();
        QString bill;
        OpenRoom101(d, bill);
        if (QTest::currentTestFailed())
            return;
        DeleteOpenBillAs(d, QStringLiteral("收银丙"), QStringLiteral("3"));
        QCOMPARE(env.msg.LastText(), QStringLiteral("该用户没有删单的权限"));
        QCOMPARE(d.State("101"), 1);
        QCOMPARE(Scalar(db, "Select Count(*) From Hotel_BKKD Where BillCode=?", {bill}).toInt(), 1);
    }
};

SPADESK_TEST_MAIN(TestCashierDesk)
} // namespace tst_cashierdesk
#include "tst_cashierdesk.moc"
