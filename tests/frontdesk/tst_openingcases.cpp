// Generated cases over the front desk's openings and added consumption, through the real bill
// windows on one account set per engine: hand tags opened with and without a deposit, the
// place chosen on the board, double-clicked in the window's tree, chosen there and moved in
// with ">>", or chosen in the tree while the board's tag goes back out with "<<"; now and then
// a second tag beside it and a row below its own discount. Then 增加消费 (chained from the
// opening or opened from the board) by a cashier or a manager, adding goods at their price,
// as gifts at 0.00 or at a discount, and more of lines already stored. After every step: each
// bill's stored 押金 is the sum of its deposit rows and what the window showed (its bill code
// too); every gift and discount stored has its log row; a cashier's refused opening or save
// writes nothing.

#include "ControlItems.h"
#include "FlexGrid.h"
#include "FrontdeskMoneyTest.h"
#include "HotelOrderMode.h"
#include "HotelOrderModeTest.h"
#include "MsgService.h"
#include "OperRights.h"
#include "OrderLineBar.h"
#include "OrderLines.h"
#include "OrderNavPane.h"
#include "RunState.h"
#include "RunValues.h"
#include "SeededCases.h"
#include "TestDb.h"
#include "TestMain.h"
#include "TreeCtl.h"
#include "VbRuntime.h"
#include "clsPerm.h"
#include "dlgOrder.h"
#include "mdlHotel.h"
#include "mdlRights.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>

#include <array>

namespace tst_openingcases
{
using namespace FdTest;
using namespace OrderModeTest;

struct Item
{
    const char *code;
    const char *name;
    double price;
};
const std::array<Item, 2> kItems{{{"Y01", "可乐", 5}, {"Y02", "啤酒", 8}}};

clsMtlPtr NewLine(const Item &item, double amount)
{
    auto m = clsMtl::New();
    m->Code = QString::fromLatin1(item.code);
    m->name = QString::fromUtf8(item.name);
    m->MtlType = clsMtl::mtGoods;
    m->SetAmount(amount);
    m->SetAgio(1);
    m->SetOriginPrice(item.price);
    m->SetCJPrice(item.price);
    m->SalePrice = item.price;
    return m;
}

double ListPrice(const QString &code)
{
    for (const Item &i : kItems)
        if (code == QLatin1String(i.code))
            return i.price;
    return 0;
}

double Amount(DbAdo &db, const char *sql, const QString &bill)
{
    return Vb::Round(Vb::Val(Scalar(db, QString::fromUtf8(sql), {bill}).toString()), 2);
}

// The goods lines of the window's grid, in row order.
QList<clsMtlPtr> GridLines(dlgOrder &w)
{
    QList<clsMtlPtr> out;
    const FlexGrid &g = w.LineGrid();
    for (int r = g.FixedRows(); r < g.Rows(); ++r)
        if (const clsMtlPtr m = w.LineEntry()->Lines().LineAt(r); m && !m->Code.isEmpty())
            out << m;
    return out;
}

int RowOf(dlgOrder &w, const clsMtlPtr &m)
{
    const FlexGrid &g = w.LineGrid();
    for (int r = g.FixedRows(); r < g.Rows(); ++r)
        if (w.LineEntry()->Lines().LineAt(r) == m)
            return r;
    return -1;
}

bool TypeCell(dlgOrder &w, int row, const char *column, const QString &text)
{
    FlexGrid &g = w.LineGrid();
    if (row < 0 || !g.BeginEdit(row, g.ColIndex(QString::fromLatin1(column))))
        return false;
    g.SetEditText(text);
    return g.CommitEdit();
}

// What the bill's goods lines and log rows hold: the quantities at 0.00 and below their
// goods' price, and the quantities the gift and discount rows name.
struct BillState
{
    int lines = 0;
    double amount = 0, given = 0, discounted = 0, loggedGifts = 0, loggedDiscounts = 0;
    int logRows = 0;
    bool operator==(const BillState &o) const
    {
        return lines == o.lines && qFuzzyCompare(1 + amount, 1 + o.amount) && logRows == o.logRows;
    }
};

double LoggedAmount(DbAdo &db, const QString &bill, const QString &action, int *rows)
{
    static const QRegularExpression amount(QStringLiteral("数量(-?[0-9.]+)"));
    double sum = 0;
    RecordsetPtr rs =
        db.OpenRecordsetParams("Select Operation From Sys_Log Where BillCode=? And Action=?", {bill, action});
    for (; rs && !rs->Eof(); rs->MoveNext()) {
        ++*rows;
        const QRegularExpressionMatch m = amount.match(rs->Fields(0).Text());
        sum += m.hasMatch() ? m.captured(1).toDouble() : 0;
    }
    return sum;
}

BillState StateOf(DbAdo &db, const QString &bill)
{
    BillState s;
    RecordsetPtr rs = db.OpenRecordsetParams(
        "Select CLCode, Amount, CJPrice From Hotel_XFMX Where BillCode=? And Coalesce(IsRoom,0)=0", {bill});
    for (; rs && !rs->Eof(); rs->MoveNext()) {
        const double amount = Vb::Val(rs->Fields(1).Text()), price = Vb::Val(rs->Fields(2).Text());
        ++s.lines;
        s.amount += amount;
        if (Vb::Round(price, 2) <= 0)
            s.given += amount;
        else if (Vb::Round(price, 2) < ListPrice(rs->Fields(0).Text()))
            s.discounted += amount;
    }
    s.loggedGifts = LoggedAmount(db, bill, QStringLiteral("赠单"), &s.logRows);
    s.loggedDiscounts = LoggedAmount(db, bill, QStringLiteral("折扣"), &s.logRows);
    return s;
}

// The cashier may not give (the change of 宾客结账 refused); the manager may.
void ActAs(bool manager)
{
    gPermDict.clear();
    auto p = std::make_shared<clsPerm>();
    p->UserID = gUserID;
    p->MsgID = 1166;
    p->PermString = manager ? QStringLiteral("AAAAAAAXAX") : QStringLiteral("AAXAAAAXAX");
    gPermDict.insert(p->Key(), p);
    gRun().OperatorName = manager ? QStringLiteral("经理") : QStringLiteral("收银员");
}

class TestOpeningCases : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        ResetRunState();
        setUp();
    }
    void cleanup() { gPermDict.clear(); }

    void openingsAndConsumption_data() { TestDb::AddKinds(); }
    void openingsAndConsumption()
    {
        WINDOW_TEST_OPEN(env);
        DbAdo &db = *env.Db();
        RecordingMsgService msgs;
        QStringList tags;
        for (RecordsetPtr rs = db.OpenRecordset("Select Code From YL_SP Where State=0 Order By Code"); rs && !rs->Eof();
             rs->MoveNext())
            tags << rs->Fields(0).Text();
        QVERIFY(tags.size() >= 2);

        SeededCases cases(150);
        for (int c = 0; c < cases.Count(); ++c) {
            cases.Begin(c);
            QStringList free = tags;
            const QString main = free.takeAt(cases.Int(0, int(free.size()) - 1));
            const QString way = cases.Pick(QStringList{"board", "tree", "list", "moved out"});
            // Moved out: the board's tag is taken back out of the opening with "<<".
            const QString out = way == QLatin1String("moved out") ? free.takeAt(cases.Int(0, int(free.size()) - 1)) : QString();
            const QString second = cases.Chance(0.25) ? cases.Pick(free) : QString();
            const double deposit = cases.Chance(0.6) ? cases.Int(1, 60) * 10 + (cases.Chance(0.2) ? 0.5 : 0) : 0;
            const bool chained = cases.Chance(0.6);
            cases.Note(QStringLiteral("open %1 by %2%3 deposit %4%5")
                           .arg(main, way, second.isEmpty() ? QString() : QStringLiteral(" with ") + second)
                           .arg(deposit)
                           .arg(chained ? QStringLiteral(" chained") : QString()));
            cases.Step();
            const bool opener = cases.Chance(0.5);
            ActAs(opener);
            const bool discountRow = cases.Chance(0.2);
            clsHotelPtr shownPlace;
            QString bill, discounted;  // the tag whose row was given a discount
            bool refused = false;
            {
                ModeWindow m;
                const QString onBoard = way == QLatin1String("board") ? main : out;
                clsHotelPtr board = !onBoard.isEmpty()
                                        ? GetHotelByCode(db, onBoard, QStringLiteral("v_YL_SP"), QStringLiteral("Code"))
                                        : std::make_shared<clsHotel>();
                QVERIFY2(board && m.Open(board, 1162), cases.Where("the opening did not open").constData());
                TreeCtl &tree = m.w->NavPane()->Tree();
                if (!out.isEmpty()) {
                    QVERIFY2(ChooseInTree(tree, main), cases.Where("no tag in the tree").constData());
                    FlexGrid &g = m.w->LineGrid();
                    g.SetRow(g.FixedRows());
                    g.SetRowSel(g.FixedRows());
                    m.w->NavPane()->findChild<QPushButton *>("cmdSelect1")->click();
                    QVERIFY2(ListedCodes(g) == QStringList{main}, cases.Where("the board's tag not moved out").constData());
                } else if (way != QLatin1String("board")) {
                    const bool list = way == QLatin1String("list");
                    QVERIFY2(ChooseInTree(tree, main, !list), cases.Where("no tag in the tree").constData());
                    if (list)
                        m.w->NavPane()->findChild<QPushButton *>("cmdSelect0")->click();
                }
                if (!second.isEmpty())
                    QVERIFY2(ChooseInTree(tree, second), cases.Where("no second tag in the tree").constData());
                const QString shown = m.Field("BillCode");
                if (deposit != 0)
                    m.SetField("YJMoney", Vb::NumToText(deposit));
                m.w->findChild<QCheckBox *>("chkRelOper")->setChecked(chained);
                if (discountRow) {
                    // The last tag's row below its own discount (the cashier's cell may not open).
                    FlexGrid &g = m.w->LineGrid();
                    const int row = g.Rows() - 1;
                    if (g.BeginEdit(row, g.ColIndex(QStringLiteral("Agio")))) {
                        g.SetEditText(QStringLiteral("0.8"));
                        if (g.CommitEdit())
                            discounted = g.TextMatrix(row, g.ColIndex(QStringLiteral("Code")));
                    }
                    QVERIFY2(!discounted.isEmpty() || !opener, cases.Where("the manager's discount not typed").constData());
                    cases.Note(QStringLiteral("%1 at 0.8").arg(discounted));
                }
                msgs.Clear();
                m.w->Button("OK");
                if (!discounted.isEmpty() && !opener) {
                    // Refused to the cashier, nothing written.
                    refused = true;
                    QVERIFY2(msgs.calls.size() == 1 && m.w->isVisible(), cases.Where("a cashier's discount not refused").constData());
                    for (const QString &code : {main, second})
                        QVERIFY2(code.isEmpty() || Scalar(db, "Select State From YL_SP Where Code=?", {code}).toInt() == 0,
                                 cases.Where("a refused opening took " + code).constData());
                } else {
                    QVERIFY2(msgs.calls.isEmpty(), cases.Where(msgs.LastText()).constData());
                    bill = Scalar(db, "Select BillCode From YL_SP Where Code=?", {main}).toString();
                    // The window shows the code the bill is stored under (the board's tag's
                    // while it was moved out: the follow-up shows the one stored).
                    QVERIFY2(bill == shown || !out.isEmpty(), cases.Where("stored under " + bill + ", shown " + shown).constData());
                    QVERIFY2(out.isEmpty() || Scalar(db, "Select State From YL_SP Where Code=?", {out}).toInt() == 0,
                             cases.Where("the tag moved out was opened").constData());
                    if (chained) {
                        QTRY_COMPARE(m.followUps, QList<int>{1164});
                        shownPlace = m.followUpPlace;
                    }
                }
            }
            if (QTest::currentTestFailed())
                return;
            if (refused)
                continue;
            // A discount given to a row is logged on the bill it opened, and only there.
            for (const QString &code : {main, second}) {
                if (code.isEmpty())
                    continue;
                const QString opened = Scalar(db, "Select BillCode From YL_SP Where Code=?", {code}).toString();
                const int logged =
                    Scalar(db, "Select Count(*) From Sys_Log Where Action='折扣' And BillCode=?", {opened}).toInt();
                QVERIFY2(logged == (code == discounted ? 1 : 0),
                         cases.Where(QStringLiteral("%1 discount rows on %2's bill").arg(logged).arg(code)).constData());
            }
            // The deposits: all of it on the main tag's bill, none on the second's.
            auto checkDeposits = [&](const QString &what) {
                const double stored = Amount(db, "Select YJMoney From Hotel_BKKD Where BillCode=?", bill);
                const double rows = Amount(db, "Select Coalesce(Sum(TotalPrice),0) From Hotel_YJGL Where RelBillCode=?", bill);
                QVERIFY2(stored == deposit && rows == deposit,
                         cases.Where(QStringLiteral("%1: 押金 %2, deposit rows %3, typed %4").arg(what).arg(stored).arg(rows).arg(deposit))
                             .constData());
                if (!second.isEmpty()) {
                    const QString other = Scalar(db, "Select BillCode From YL_SP Where Code=?", {second}).toString();
                    QVERIFY2(!other.isEmpty() && other != bill, cases.Where("the second tag has no bill of its own").constData());
                    QVERIFY2(Amount(db, "Select YJMoney From Hotel_BKKD Where BillCode=?", other) == 0 &&
                                 Scalar(db, "Select Count(*) From Hotel_YJGL Where RelBillCode=?", {other}).toInt() == 0,
                             cases.Where("a deposit on the second tag's bill").constData());
                }
            };
            checkDeposits(QStringLiteral("opened"));
            if (QTest::currentTestFailed())
                return;

            const int rounds = cases.Int(1, 3);
            for (int round = 0; round < rounds; ++round) {
                cases.Step();
                const bool manager = cases.Chance(0.5);
                ActAs(manager);
                clsHotelPtr place = round == 0 && shownPlace
                                        ? shownPlace
                                        : GetHotelByCode(db, main, QStringLiteral("v_YL_SP"), QStringLiteral("Code"));
                QVERIFY(place);
                place->IsHotel = 0;
                ModeWindow n;
                QVERIFY2(n.Open(place, 1164), cases.Where("增加消费 did not open").constData());
                QVERIFY2(n.Field("BillCode") == bill && Vb::Round(Vb::Val(n.Field("YJMoney")), 2) == deposit,
                         cases.Where("增加消费 shows " + n.Field("BillCode") + " 押金 " + n.Field("YJMoney")).constData());
                OrderLines &lines = n.w->LineEntry()->Lines();
                const BillState before = StateOf(db, bill);
                bool lowered = false;
                QStringList did;
                const int actions = cases.Int(1, 3);
                for (int a = 0; a < actions; ++a) {
                    QList<clsMtlPtr> stored;
                    for (const clsMtlPtr &m : GridLines(*n.w))
                        if (m->ID > 0 && m->IsRoom == 0)
                            stored << m;
                    if (!stored.isEmpty() && cases.Chance(0.3)) {
                        const clsMtlPtr m = cases.Pick(stored);
                        const double more = m->Amount() + cases.Int(1, 2);
                        QVERIFY2(TypeCell(*n.w, RowOf(*n.w, m), "Amount", Vb::NumToText(more)),
                                 cases.Where("a stored line's quantity not typed").constData());
                        lowered = lowered || Vb::Round(m->CJPrice(), 2) < ListPrice(m->Code);
                        did << QStringLiteral("more %1 to %2").arg(m->Code).arg(more);
                        continue;
                    }
                    const Item &item = cases.Pick(kItems);
                    const QList<clsMtlPtr> had = GridLines(*n.w);
                    lines.InsertMtl(NewLine(item, cases.Int(1, 3)), true);
                    // The line the goods made (none when they joined a new line of the same goods).
                    clsMtlPtr m;
                    for (const clsMtlPtr &l : GridLines(*n.w))
                        if (!had.contains(l))
                            m = l;
                    const int how = !m ? 2 : cases.Int(0, 4);
                    if (how <= 1) {
                        // A gift typed at 0.00 or a discount; the cashier's cell may not open
                        // at all (told so), the line then staying at its price.
                        const bool typed =
                            how == 0 ? TypeCell(*n.w, RowOf(*n.w, m), "CJPrice", QStringLiteral("0"))
                                     : TypeCell(*n.w, RowOf(*n.w, m), "Agio", cases.Chance(0.5) ? QStringLiteral("0.5") : QStringLiteral("0.8"));
                        QVERIFY2(typed || !manager, cases.Where("the manager's gift or discount not typed").constData());
                        lowered = lowered || typed;
                    }
                    did << QStringLiteral("%1%2").arg(item.code).arg(how == 0 ? " gift" : how == 1 ? " discount" : "");
                }
                cases.Note(QStringLiteral("%1: %2").arg(manager ? "manager" : "cashier", did.join(", ")));
                msgs.Clear();
                n.w->Button("OK");
                const BillState after = StateOf(db, bill);
                if (lowered && !manager) {
                    QVERIFY2(msgs.calls.size() == 1 && n.w->isVisible(), cases.Where("a cashier's gift or discount not refused").constData());
                    QVERIFY2(after == before, cases.Where("a refused save wrote").constData());
                } else {
                    QVERIFY2(msgs.calls.isEmpty() && !n.w->isVisible(), cases.Where("not saved: " + msgs.LastText()).constData());
                    QVERIFY2(after.lines > before.lines || after.amount > before.amount, cases.Where("nothing stored").constData());
                }
                QVERIFY2(qFuzzyCompare(1 + after.given, 1 + after.loggedGifts),
                         cases.Where(QStringLiteral("%1 given, %2 logged as gifts").arg(after.given).arg(after.loggedGifts)).constData());
                QVERIFY2(qFuzzyCompare(1 + after.discounted, 1 + after.loggedDiscounts),
                         cases.Where(QStringLiteral("%1 at a discount, %2 logged as discounts").arg(after.discounted).arg(after.loggedDiscounts))
                             .constData());
                checkDeposits(QStringLiteral("after 增加消费"));
                if (QTest::currentTestFailed())
                    return;
            }
            // The guests leave: the tags are free for the next case, the bills stay as stored.
            for (const QString &code : {main, second})
                if (!code.isEmpty())
                    QVERIFY(db.ExecuteSqlParams(
                        "Update YL_SP Set State=0, BillCode=Null, ParentID=0, ParentCode=Null Where Code=?", {code}));
            QVERIFY(db.ExecuteSqlParams("Update Hotel_BKKD Set RZState='已结账' Where RZState='正在消费'", {}));
        }
    }
};

SPADESK_TEST_MAIN(TestOpeningCases)
} // namespace tst_openingcases
#include "tst_openingcases.moc"
