#pragma once
// The bill window in front-desk mode, as its tests open it: a window on a place of the test
// account set with the settings the test gives, the clock and operator those tests run at,
// the grid layouts, a drink to add, the places the cashier chooses in a tree or list, and
// figures typed into the header by key clicks.

#include "Clock.h"
#include "ControlItems.h"
#include "FlexGrid.h"
#include "FormPanel.h"
#include "HotelOrderMode.h"
#include "RunValues.h"
#include "TestDb.h"
#include "TreeCtl.h"
#include "dlgOrder.h"
#include "mdlGrid.h"
#include "mdlHotel.h"
#include "mdlSoftParm.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace OrderModeTest
{
inline const QDateTime kNow(QDate(2024, 3, 10), QTime(15, 0, 0));

// A window in front-desk mode on a place of the test account set, with the settings the
// test gives and the follow-up commands it asks for recorded.
struct ModeWindow
{
    QPointer<dlgOrder> w;
    std::shared_ptr<HotelOrderMode> mode;
    QMap<QString, QVariant> settings;
    QList<int> followUps;
    clsHotelPtr followUpPlace;  // the place the last follow-up was asked for
    int reloads = 0;
    QDateTime now = kNow;  // the window's clock

    bool Open(const clsHotelPtr &place, int msgId, int module = 27)
    {
        w = new dlgOrder;
        mode = std::make_shared<HotelOrderMode>();
        HotelModeEnv &env = mode->Env();
        env.ModuleId = module;
        env.Operator = QStringLiteral("收银员");
        env.Warehouse = QStringLiteral("前台仓");
        env.now = [this] { return now; };
        env.readSetting = [this](const QString &name, const QVariant &def) { return settings.value(name, def); };
        env.writeSetting = [this](const QString &name, const QVariant &v) { settings.insert(name, v); };
        if (!mode->InitEx(*w, place, GetHotelOrderType(msgId, place->IsHotel, module)))
            return false;
        w->Logic().SetMsgID(msgId);
        mode->OpenFollowUp = [this](const clsHotelPtr &p, int id) {
            followUps << id;
            followUpPlace = p;
        };
        mode->ReloadBoard = [this] { ++reloads; };
        w->LoadWindow();
        w->show();
        return true;
    }
    ~ModeWindow() { delete w.data(); }

    void SetField(const QString &field, const QString &text)
    {
        ControlItem *c = w->Header().Items().GetItem(field);
        QVERIFY2(c, qPrintable(field));
        c->SetText(text);
    }
    QString Field(const QString &field) const
    {
        ControlItem *c = w->Header().Items().GetItem(field);
        return c ? c->Text() : QString();
    }
};

inline clsHotelPtr StoredPlace(DbAdo &db, const QString &code, int isHotel = 1)
{
    clsHotelPtr h = GetHotelByCode(db, code, QStringLiteral("v_Hotel"), QStringLiteral("Code"));
    if (h)
        h->IsHotel = isHotel;
    return h;
}

// Two cokes at 5 (the price a new line takes).
inline clsMtlPtr Drink()
{
    auto drink = clsMtl::New();
    drink->Code = QStringLiteral("Y01");
    drink->name = QStringLiteral("可乐");
    drink->SetAmount(2);
    drink->SetAgio(1);
    drink->SalePrice = drink->CostPrice = 5;
    return drink;
}

// The codes of a grid's rows as shown (hidden rows left out), sorted.
inline QStringList ListedCodes(const FlexGrid &g)
{
    QStringList codes;
    const int col = g.ColIndex(QStringLiteral("Code"));
    for (int r = g.FixedRows(); col >= 0 && r < g.Rows(); ++r)
        if (!g.RowHidden(r) && !g.TextMatrix(r, col).isEmpty())
            codes << g.TextMatrix(r, col);
    codes.sort();
    return codes;
}

// Opens every group of the place tree and double-clicks the place of that code (or only
// selects it, for a move button); false when the tree does not offer it.
inline bool ChooseInTree(TreeCtl &tree, const QString &code, bool dblClick = true)
{
    for (int i = 1; i <= tree.Nodes().Count(); ++i)
        if (tree.Nodes().Item(i)->Key().endsWith(QLatin1Char('K')))
            tree.Nodes().Item(i)->SetExpanded(true);
    for (int i = 1; i <= tree.Nodes().Count(); ++i) {
        const TreeNodePtr node = tree.Nodes().Item(i);
        if (node->Key().endsWith(QLatin1Char('C')) && node->Tag().toString() == code) {
            tree.SetSelectedItem(node);
            if (dblClick)
                emit tree.DblClick();
            return true;
        }
    }
    return false;
}

inline void Layouts()
{
    gSoftID = 0;
    InitGridDispFromDB();
}

// The clock and the operator (again after an account set was opened).
inline void setUp()
{
    Clock::SetFixed(kNow);
    gRun().OperatorName = QStringLiteral("收银员");
}
// The header field's text typed over by key clicks, then left with Enter, Tab or nothing
// ("enter", "tab", "none").
inline void TypeField(dlgOrder *w, const QString &field, const QString &text, const QString &leave)
{
    ControlItem *c = w->Header().Items().GetItem(field);
    QVERIFY2(c && c->txtBox, qPrintable(field));
    QApplication::setActiveWindow(w);
    c->txtBox->setFocus();
    c->txtBox->selectAll();
    QTest::keyClick(c->txtBox, Qt::Key_Backspace);
    QTest::keyClicks(c->txtBox, text);
    if (leave == QLatin1String("enter"))
        QTest::keyClick(c->txtBox, Qt::Key_Return);
    else if (leave == QLatin1String("tab"))
        QTest::keyClick(c->txtBox, Qt::Key_Tab);
}

// "DJQMoney 50 enter; DJQMoney 0 none": each step typed in its order.
inline void TypeSteps(dlgOrder *w, const QString &steps)
{
    for (const QString &step : steps.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList p = step.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        QCOMPARE(p.size(), 3);
        TypeField(w, p[0], p[1], p[2]);
    }
}

// The settle window's signing frame: 签单 ticked, the amount signed by Admin (password 9).
inline void Sign(ModeWindow &m, const QString &amount)
{
    m.w->findChild<QCheckBox *>("chkFkType0")->click();
    auto *frame = m.w->findChild<QGroupBox *>("frameQD");
    QVERIFY(frame && frame->isVisible());
    frame->findChild<QLineEdit *>("txtUser")->setText(QStringLiteral("Admin"));
    frame->findChild<QLineEdit *>("txtPwd")->setText(QStringLiteral("9"));
    frame->findChild<QLineEdit *>("txtQDMoney")->setText(amount);
    for (QPushButton *b : frame->findChildren<QPushButton *>())
        if (b->text() == QStringLiteral("确定"))
            b->click();
}

}  // namespace OrderModeTest

// A window test on the engine of the row: the account set, the run reset, the grid layouts.
#define WINDOW_TEST_OPEN(env)  \
    QFETCH(int, kind);         \
    TESTDB_OPEN(env, kind);    \
    setUp();                   \
    Layouts()
