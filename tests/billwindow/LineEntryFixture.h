#pragma once
// Line entry of a bill window without a display: the window of one bill type over its line
// grid with every right granted, goods as the picker hands them over, and the account set
// with the goods the line tests enter.

#include "Clock.h"
#include "FlexGrid.h"
#include "OrderLineEdit.h"
#include "OrderLines.h"
#include "OrderWindow.h"
#include "QueryValue.h"
#include "RunValues.h"
#include "TestDb.h"
#include "mdlGrid.h"
#include "mdlParmSet.h"

#include <QtTest>

#include <memory>

namespace LineEntryTest
{
// A bill window of one bill type over its line grid, every right granted.
struct Bill
{
    Bill(DbAdo &db, int type)
        : ctl(OrderWindowServices{&db, [](int, int) { return false; }, [](int, int) { return false; }, {}, {}, {}})
    {
        ok = ctl.Init(nullptr, type);
        ctl.SetMsgID(type);
        ctl.InitOrderData();
        InitGridByType(grid, ctl.mlGridType, true, type);
        grid.SetEditable(FlexGrid::edKbdMouse);
        OrderLineServices s;
        s.db = &db;
        s.permDenied = [](int) { return false; };
        s.askGiftUser = [this](QString &user, QString &pwd) {
            user = giftUser;
            pwd = giftPwd;
            return giftAsked;
        };
        s.checkUserPwd = [](const QString &user, const QString &pwd, bool &allowed) {
            allowed = user == QStringLiteral("店长");
            return pwd == QLatin1String("ok");
        };
        s.popCodeList = [this](QString &code) {
            code = popAnswer;
            return !popAnswer.isEmpty();
        };
        s.openFile = [this](const QString &path) { opened << path; };
        lines = std::make_unique<OrderLines>(ctl, grid, s);
        lines->SumGrid = &sum;
        lines->Header.has = [this](const QString &f) { return header.contains(f); };
        lines->Header.text = [this](const QString &f) { return header.value(f); };
        lines->Header.setText = [this](const QString &f, const QString &t) { header[f] = t; };
        QObject::connect(&grid, &FlexGrid::BeforeEdit,
                         [this](int r, int c, bool &cancel) { LineBeforeEdit(*lines, r, c, cancel); });
        QObject::connect(&grid, &FlexGrid::ValidateEdit,
                         [this](int r, int c, bool &cancel) { LineValidateEdit(*lines, r, c, cancel); });
    }
    // The i-th line of the grid and its row (the grid may start with an empty row).
    clsMtlPtr at(int i) const { return lines->GridLines().value(i); }
    int count() const { return int(lines->GridLines().size()); }
    int row(int i) const
    {
        const clsMtlPtr m = at(i);
        for (int r = grid.FixedRows(); m && r < grid.Rows(); ++r)
            if (lines->LineAt(r) == m)
                return r;
        return -1;
    }
    // Types text into the line's cell; true when the grid took it.
    bool type(int i, const QString &key, const QString &text)
    {
        const int col = grid.ColIndex(key);
        if (col < 0 || !grid.BeginEdit(row(i), col))
            return false;
        grid.SetEditText(text);
        return grid.CommitEdit();
    }
    QString cell(int i, const QString &key) const { return grid.TextMatrix(row(i), grid.ColIndex(key)); }
    double total() const { return ctl.Order().TotalPrice; }

    OrderWindow ctl;
    FlexGrid grid, sum;
    std::unique_ptr<OrderLines> lines;
    QMap<QString, QString> header{{QStringLiteral("TotalPrice"), QString()}};
    QString giftUser, giftPwd, popAnswer;
    bool giftAsked = false;
    QStringList opened;
    bool ok = false;
};
inline clsMtlPtr goods(DbAdo &db, const QString &code)
{
    clsMtlPtr m = clsMtl::New();
    RecordsetPtr rs = db.OpenRecordsetParams(QStringLiteral("Select * From v_PubCJB Where Code = ?"), {code});
    if (rs && !rs->Eof())
        m->Serial(true, *rs);
    m->SetAmount(1);  // as the picker hands it over
    return m;
}

// The run as a logged-in operator sees it (opening the account set resets it).
inline void login()
{
    Clock::SetFixed(QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)));
    gRun().OperatorName = QStringLiteral("张三");
    gParmSet().MoneyLen = 2;
    InitGridDispFromDB();
}
}  // namespace LineEntryTest

// The account set of the row's engine with goods G1 (cost 6, sale 10, price 1 8, takes the
// discount, bar code 6900000000011), G2 (cost 3, sale 5, no discount) and scale goods 12345
// (sale 20).
#define OPEN_LINE_ACCOUNT(env, db)                                                                                  \
    QFETCH(int, kind);                                                                                              \
    TESTDB_OPEN(env, kind);                                                                                         \
    DbAdo &db = *env.Db();                                                                                          \
    LineEntryTest::login();                                                                                         \
    QVERIFY(db.ExecuteSql("Insert Into Pub_CJB (ID, Code, Name, Unit, BarCode, CostPrice, SalePrice, Price1, AgioFlag) " \
                          "Values (1, 'G1', '毛巾', '条', '6900000000011', 6, 10, 8, 1)"));                            \
    QVERIFY(db.ExecuteSql("Insert Into Pub_CJB (ID, Code, Name, Unit, BarCode, CostPrice, SalePrice, Price1, AgioFlag) " \
                          "Values (2, 'G2', '拖鞋', '双', '6900000000028', 3, 5, 5, 0)"));                             \
    QVERIFY(db.ExecuteSql("Insert Into Pub_CJB (ID, Code, Name, Unit, CostPrice, SalePrice, AgioFlag) "                \
                          "Values (3, '12345', '散装茶', '斤', 12, 20, 1)"))
