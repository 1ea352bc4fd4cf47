// The bill finder's list layouts as shipped: every bill type lists under a layout of its own
// (bill code, Chinese captions, only columns its table has), the bill window keeps its line
// grid, and the settlement lists add up money and nothing else.

#include "../billwindow/DlgOrderFixture.h"
#include "DbAdo.h"
#include "FakeMainWindow.h"
#include "HotelOrderModePrep.h"
#include "RunState.h"
#include "TestDb.h"
#include "TestMain.h"
#include "VbRuntime.h"
#include "dlgFindOrder.h"
#include "mdlOrderTables.h"

#include <QComboBox>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

namespace tst_findorderlayouts
{
struct BillTypeRow
{
    int id = 0;
    QString name;
    int gridType = 0;
};

// The shipped bill types the finder lists: those whose bills are in the table it reads (the
// front desk keeps its own), or, with frontDesk, the others.
QList<BillTypeRow> shippedTypes(bool frontDesk = false)
{
    QList<BillTypeRow> out;
    RecordsetPtr rs =
        gDbSys->OpenRecordset(QStringLiteral("Select ID, Name, GridType, OrderType, TableName From OrderList Order By ID"));
    for (; rs && !rs->Eof(); rs->MoveNext()) {
        const QString own = rs->Fields(QStringLiteral("TableName")).Text();
        const bool elsewhere = !own.isEmpty() &&
                               own.compare(GetOrderTable(int(Vb::Val(rs->Fields(QStringLiteral("OrderType")).Text()))),
                                           Qt::CaseInsensitive) != 0;
        if (elsewhere == frontDesk)
            out.append({int(Vb::Val(rs->Fields(QStringLiteral("ID")).Text())), rs->Fields(QStringLiteral("Name")).Text(),
                        int(Vb::Val(rs->Fields(QStringLiteral("GridType")).Text()))});
    }
    return out;
}

// The columns of a table on the account connection, in lower case.
QSet<QString> columnsOf(DbAdo &db, const QString &table)
{
    QSet<QString> out;
    RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select * From ") + table + QStringLiteral(" Where 1=0"));
    if (!rs)
        return out;
    for (int i = 0; i < rs->FieldCount(); ++i)
        out.insert(rs->FieldName(i).toLower());
    return out;
}

QString gridTable(int gridType)
{
    RecordsetPtr rs = gDbSys->OpenRecordsetParams(QStringLiteral("Select TblName From GridList Where GridType=?"), {gridType});
    return rs && !rs->Eof() ? rs->Fields(QStringLiteral("TblName")).Text() : QString();
}

// The grid a bill window of the type lays its lines out by: the front desk's modes fall
// back on GridType when ChildGridType names none, the other bills read ChildGridType.
int billLineGrid(int id)
{
    if (id > 2100 && id < 2700) {
        HotelBillType t;
        return ReadHotelBillType(id, t) ? t.GridType : -1;
    }
    OrderTypeInfo info;
    return InitOrderInfo(id, info) ? info.ChildGridType : -1;
}

bool addBill(DbAdo &db, int id, const QString &code, double total, double settled)
{
    return db.ExecuteSqlParams(
        QStringLiteral("Insert Into JXC_IOCK (ID, Code, OrderType, CustomerCode, Customer, BillDate, TotalPrice, YSFMoney,"
                       " YUSFK, YTMoney, CheckFlag, FlagE) Values (?, ?, 41, 'C1', '甲', ?, ?, ?, 0, 0, 1, 0)"),
        {id, code, QDateTime(QDate::currentDate(), QTime(9, 0)), total, settled});
}

class TestFindOrderLayouts : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        ResetRunState();
        gRun().OperatorName = QStringLiteral("张三");
    }

    void ownListPerBillType_data() { TestDb::AddKinds(); }
    void ownListPerBillType()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        windowLayouts();
        const QRegularExpression chinese(QStringLiteral("[\\x{4e00}-\\x{9fff}]"));
        const QList<BillTypeRow> types = shippedTypes();
        QVERIFY(!types.isEmpty());
        for (const BillTypeRow &t : types) {
            const QString what = QString::number(t.id) + QLatin1Char(' ') + t.name;
            QVERIFY2(t.gridType > 0, qPrintable(what));
            dlgFindOrder w;
            w.Init(t.id);
            w.Load();
            QCOMPARE(w.cmbType->currentData().toInt(), t.id);
            const FlexGrid &g = w.grdPage;
            QVERIFY2(g.Tag() == QString::number(t.gridType), qPrintable(what));
            // The bill opens by its code, attachments follow the row's ID.
            QVERIFY2(g.ColIndex(QStringLiteral("Code")) > 0, qPrintable(what));
            QVERIFY2(g.ColIndex(QStringLiteral("ID")) > 0, qPrintable(what));
            QVERIFY2(g.ColIndex(QStringLiteral("BillDate")) > 0, qPrintable(what));
            QVERIFY2(w.PopupEntries(0).contains(qMakePair(QStringLiteral("显示隐藏列"), 4)), qPrintable(what));
            const QSet<QString> source = columnsOf(*env.Db(), w.TableName());
            QVERIFY2(!source.isEmpty(), qPrintable(what + QLatin1Char(' ') + w.TableName()));
            for (int c = g.FixedCols(); c < g.Cols(); ++c) {
                const QString key = g.ColKey(c);
                QVERIFY2(source.contains(key.toLower()), qPrintable(what + QStringLiteral(": ") + key));
                if (!g.ColHidden(c))
                    QVERIFY2(g.TextMatrix(0, c).contains(chinese), qPrintable(what + QStringLiteral(": ") + key));
            }
            // The list reads on this engine with that layout.
            QVERIFY2(w.LoadRsOrderToGrid(), qPrintable(what));
        }
    }

    // The front desk's bill types keep their bills in tables of their own: the finder, whose
    // lists of them would always be empty, offers none of them, also to an operator asking for
    // one, and offers every other type.
    void frontDeskTypesAreNotOffered()
    {
        TESTDB_OPEN(env, TestDb::Local);
        const QList<BillTypeRow> frontDesk = shippedTypes(true);
        QVERIFY(!frontDesk.isEmpty());
        dlgFindOrder w;
        w.Init(2105);
        w.Load();
        QSet<int> offered;
        for (int i = 0; i < w.cmbType->count(); ++i)
            offered.insert(w.cmbType->itemData(i).toInt());
        for (const BillTypeRow &t : frontDesk)
            QVERIFY2(!offered.contains(t.id), qPrintable(QString::number(t.id)));
        for (const BillTypeRow &t : shippedTypes())
            QVERIFY2(offered.contains(t.id), qPrintable(QString::number(t.id)));
        QVERIFY(w.cmbType->currentData().toInt() != 2105);
    }

    // The bill window's lines keep their grid: never a list of the finder.
    void billWindowLinesKeepTheirGrid()
    {
        TESTDB_OPEN(env, TestDb::Local);
        const QSet<QString> headers{QStringLiteral("JXC_IOCK"), QStringLiteral("JXC_Order"), QStringLiteral("JXC_SFB")};
        for (const BillTypeRow &t : shippedTypes()) {
            const int lines = billLineGrid(t.id);
            const QString what = QString::number(t.id) + QLatin1Char(' ') + t.name;
            QVERIFY2(lines >= 0, qPrintable(what));
            QVERIFY2(lines == 0 || lines != t.gridType, qPrintable(what));
            QVERIFY2(!headers.contains(gridTable(lines)), qPrintable(what));
        }
        QCOMPARE(billLineGrid(31), 130);
        QCOMPARE(billLineGrid(1), 130);
        QCOMPARE(billLineGrid(81), 140);
        QCOMPARE(billLineGrid(2105), 2104);
        QCOMPARE(billLineGrid(2108), 0);
    }

    // The receivables list adds up its money columns; codes, ticks and ids stay out of it.
    void receivablesSumMoneyOnly_data() { TestDb::AddKinds(); }
    void receivablesSumMoneyOnly()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        windowLayouts();
        DbAdo &db = *env.Db();
        QVERIFY(addBill(db, 11, "101", 100, 20));
        QVERIFY(addBill(db, 12, "102", 50.5, 0));
        dlgFindOrder w;
        w.Init(41);
        w.SetMsgID(1404);
        w.Load();
        QVERIFY(w.LoadRsOrderToGrid());
        const FlexGrid &s = w.grdSum;
        auto sum = [&](const char *key) { return s.TextMatrix(0, w.grdPage.ColIndex(QLatin1String(key))); };
        QCOMPARE(sum("TotalPrice"), QStringLiteral("150.50"));  // as the column shows money
        QCOMPARE(sum("YSFMoney"), QStringLiteral("20.00"));
        QCOMPARE(sum("WSFMoney"), QStringLiteral("130.5"));
        QCOMPARE(sum("Code"), QStringLiteral("合计："));
        for (const char *key : {"CheckFlag", "ID", "CustomerCode"})
            QVERIFY2(sum(key).isEmpty(), key);
    }
};

SPADESK_TEST_MAIN(TestFindOrderLayouts)
} // namespace tst_findorderlayouts
#include "tst_findorderlayouts.moc"
