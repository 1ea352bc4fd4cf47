#pragma once
// The cashiers' front desk: two cashiers of the shipped group with their passwords, room 101
// opened by 收银甲, its bill windows, and what a test reads of them.

#include "../security/UpgradeRightsFixture.h"
#include "FrontdeskDay.h"
#include "OrderLineBar.h"
#include "OrderLines.h"
#include "OrderLineMenu.h"
#include "PasswordHash.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTimer>

namespace CashierDesk
{
using namespace FdTest;

inline const char kRefused[] = "用户收银甲没有【宾客结账】的修改权限";

// Closes the bill windows a test left open while its account set is still there.
struct CloseBills {
    ~CloseBills()
    {
        for (dlgOrder *w : Workspace::BillWindows())
            delete w;
    }
};

// The board with two cashiers of the shipped group, their passwords set; 收银甲 is logged in.
inline void StartCashiers(Day &d)
{
    StartFrontDesk(d);
    DbAdo &db = d.db;
    const int second = RightsFixture::LoginShippedCashier(db, QStringLiteral("收银乙"));
    const int first = RightsFixture::LoginShippedCashier(db, QStringLiteral("收银甲"));
    QVERIFY(first > 0 && second > 0);
    QVERIFY(db.ExecuteSqlParams("Update Sys_Users Set Pwd=? Where ID=?", {HashPassword("1"), first}));
    QVERIFY(db.ExecuteSqlParams("Update Sys_Users Set Pwd=? Where ID=?", {HashPassword("2"), second}));
    QVERIFY(db.ExecuteSqlParams("Update Sys_Users Set Pwd=? Where Name='Admin'", {HashPassword("9")}));
    gRun().OperatorName = gUserName;
    d.board = std::make_unique<frmHotel>();
    d.board->show();
}

// Opens room 101 on the board with no operator related and gives its bill.
inline void OpenRoom101(Day &d, QString &bill)
{
    dlgOrder *w = d.Command("101", 1162, QStringLiteral("open-101"));
    QVERIFY(w);
    w->findChild<QCheckBox *>("chkRelOper")->setChecked(false);
    CONFIRM(d, w, 0);
    bill = d.Bill("101");
    QVERIFY(!bill.isEmpty());
}

// The cashiers' board with room 101 opened by 收银甲.
inline void CashiersWithRoom101(Day &d, QString &bill)
{
    StartCashiers(d);
    if (!QTest::currentTestFailed())
        OpenRoom101(d, bill);
}

// OK pressed in the bill window: refused by 宾客结账's right, the one message, the window stays.
inline void OkRefused(Day &d, dlgOrder *w)
{
    d.env.msg.Clear();
    w->Button("OK");
    QCOMPARE(d.env.msg.calls.size(), 1);
    QVERIFY2(d.env.msg.LastText().startsWith(QString::fromUtf8(kRefused)), qPrintable(d.env.msg.LastText()));
    QCOMPARE(BillWindow(), w);
}

// Room 101 with two cokes (5.00 each) stored by 增加消费, and 增加消费 opened on it again.
inline dlgOrder *AddingToTwoCokes(Day &d)
{
    dlgOrder *w = d.Command("101", 1164, QStringLiteral("consume-101"));
    if (!w)
        return nullptr;
    w->LineEntry()->Lines().InsertMtl(Goods("Y01", QStringLiteral("可乐"), clsMtl::mtGoods, 2, 5), true);
    d.env.msg.Clear();
    w->Button("OK");
    if (BillWindow() || !d.env.msg.calls.isEmpty())
        return nullptr;
    return d.Command("101", 1164, QStringLiteral("consume-101-again"));
}

// The cashiers' room 101 with two cokes stored, and 增加消费 opened on it again, by the
// administrator when admin is set (else by 收银甲); null when any of it failed.
inline dlgOrder *TwoCokesOn101(Day &d, QString &bill, bool admin = false)
{
    CashiersWithRoom101(d, bill);
    if (QTest::currentTestFailed())
        return nullptr;
    if (admin) {
        RightsFixture::Login(2, QStringLiteral("Admin"));
        gRun().OperatorName = gUserName;
    }
    return AddingToTwoCokes(d);
}

// The grid row of the line of that goods code; -1 without one.
inline int RowOfCode(dlgOrder *w, const QString &code)
{
    const FlexGrid &g = w->LineGrid();
    for (int r = g.FixedRows(); r < g.Rows(); ++r)
        if (const clsMtlPtr m = w->LineEntry()->Lines().LineAt(r); m && m->Code == code)
            return r;
    return -1;
}

// The grid row of the window's new (not yet stored) line of that goods code; -1 without one.
inline int NewRowOfCode(dlgOrder *w, const QString &code)
{
    const FlexGrid &g = w->LineGrid();
    for (int r = g.FixedRows(); r < g.Rows(); ++r)
        if (const clsMtlPtr m = w->LineEntry()->Lines().LineAt(r); m && m->Code == code && m->ID == 0)
            return r;
    return -1;
}

// The log rows of an action: who was logged in and what the operation says.
inline QStringList LogOf(DbAdo &db, const QString &action)
{
    RecordsetPtr rs =
        db.OpenRecordsetParams("Select LoginUserName, Operation From Sys_Log Where Action=? Order By ID", {action});
    QStringList rows;
    for (; rs && !rs->Eof(); rs->MoveNext())
        rows << rs->Fields(0).Text() + QStringLiteral(" | ") + rs->Fields(1).Text();
    return rows;
}
// 消费赠单 on the row of the window's line grid, its box answered with a name and password as
// it opens.
inline void GiftAs(Day &d, dlgOrder *w, int row, const QString &name, const QString &pwd)
{
    QTimer::singleShot(0, [name, pwd] {
        QWidget *box = QApplication::activeModalWidget();
        QVERIFY(box);
        const QList<QLineEdit *> edits = box->findChildren<QLineEdit *>();
        QCOMPARE(edits.size(), 2);
        edits[0]->setText(name);
        QCOMPARE(edits[1]->echoMode(), QLineEdit::Password);
        edits[1]->setText(pwd);
        qobject_cast<QDialog *>(box)->accept();
    });
    d.env.msg.Clear();
    w->LineGrid().SetRow(row);
    QVERIFY(ExecLineCommand(w->LineEntry()->Lines(), 4));
}

// A cell of the window's line grid typed and committed.
inline void TypeCell(dlgOrder *w, int row, const char *column, const QString &text)
{
    FlexGrid &g = w->LineGrid();
    QVERIFY(g.BeginEdit(row, g.ColIndex(QString::fromLatin1(column))));
    g.SetEditText(text);
    QVERIFY(g.CommitEdit());
}
} // namespace CashierDesk
