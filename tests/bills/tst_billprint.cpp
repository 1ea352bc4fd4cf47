// The print data of a bill on both engines: the header row with its payment-type texts, the
// line query (merged, transfer and assembly lines, front-desk lines), and the template's
// named values.

#include "RunState.h"
#include "TestDb.h"
#include "TestMain.h"
#include "VbRuntime.h"
#include "mdlOrderPrint.h"

#include <QtTest>

namespace tst_billprint
{
RecordsetPtr open(DbAdo &db, const QString &sql)
{
    RecordsetPtr rs = db.OpenRecordset(sql);
    return rs;
}

bool addLine(DbAdo &db, int id, const QString &bill, const QString &code, double amount, double price, double cess,
             int io = -1, int zz = 0)
{
    const double sumP = amount * price * (1 + cess / 100);
    return db.ExecuteSqlParams(
        QStringLiteral("Insert Into JXC_IOCKCJB (ID, BillCode, OrderNo, CLCode, CLName, Unit, OriginPrice, CJPrice, Price, "
                       "Amount, Cess, SumP, SumCess, IOType, IsZZCX) Values (?, ?, ?, ?, ?, '个', ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {id, bill, id, code, code, price * 2, price, price * (1 + cess / 100), amount, cess, sumP, amount * price * cess / 100, io,
         zz});
}

class TestBillPrint : public QObject
{
    Q_OBJECT
private slots:
    void init() { ResetRunState(); }

    // The header joins the payment-type texts; a type without a text, or a code with an
    // apostrophe, still prints its one row; production headers print without the join.
    void header_data() { TestDb::AddKinds(); }
    void header()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        QVERIFY(db.ExecuteSql("Insert Into JXC_IOCK (ID, Code, OrderType, SKType, FKType, TKType) Values (1, 'R''1', 31, 0, 1, 2)"));
        QVERIFY(db.ExecuteSql("Insert Into JXC_IOCK (ID, Code, OrderType, SKType, FKType, TKType) Values (2, 'R2', 31, 9, 0, 0)"));
        QVERIFY(db.ExecuteSql("Insert Into SC_JGD (ID, Code, OrderType) Values (1, 'J1', 4702)"));
        PrintBillInput in;
        in.Table = QStringLiteral("JXC_IOCK");
        in.OrderType = 31;
        in.Order.Code = QStringLiteral("R'1");
        RecordsetPtr rs = GetPrintHeadSql(in, &db);
        QVERIFY(rs);
        QCOMPARE(rs->RecordCount(), 1);
        QCOMPARE(Vb::CStr(rs->Value("SKTypeEx")), QStringLiteral("一般款项"));
        QCOMPARE(Vb::CStr(rs->Value("FKTypeEx")), QStringLiteral("预收预付款"));
        QCOMPARE(Vb::CStr(rs->Value("TKTypeEx")), QStringLiteral("退款"));
        in.Order.Code = QStringLiteral("R2");
        rs = GetPrintHeadSql(in, &db);
        QVERIFY(rs);
        QCOMPARE(rs->RecordCount(), 1);
        QVERIFY(Vb::CStr(rs->Value("SKTypeEx")).isEmpty());
        in.Table = QStringLiteral("SC_JGD");
        in.OrderType = 4702;
        in.Order.Code = QStringLiteral("J1");
        rs = GetPrintHeadSql(in, &db);
        QVERIFY(rs);
        QCOMPARE(rs->RecordCount(), 1);
        QVERIFY(!rs->HasField("SKTypeEx"));
        in.Table = QStringLiteral("JXC_IOCK; Drop Table X");
        QVERIFY(!GetPrintHeadSql(in, &db));
    }

    // Lines: two lines of one goods at one price merge into one with the amounts and the
    // stored tax added; a transfer prints its out-going lines only, merged or not; an
    // assembly bill prints its parts, its product through the "zz_" values.
    void lines_data() { TestDb::AddKinds(); }
    void lines()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        QVERIFY(addLine(db, 1, "S1", "G1", 2, 10, 13));
        QVERIFY(addLine(db, 2, "S1", "G1", 3, 10, 13));
        QVERIFY(addLine(db, 3, "S1", "G2", 1, 4, 0));
        PrintBillInput in;
        in.DetailTable = QStringLiteral("JXC_IOCKCJB");
        in.OrderType = 41;
        in.Order.Code = QStringLiteral("S1");
        RecordsetPtr rs = open(db, GetPrintDetailSql(in));
        QVERIFY(rs);
        QCOMPARE(rs->RecordCount(), 3);
        QCOMPARE(Vb::Val(Vb::CStr(rs->Value("SumHK"))), 40.0);
        QVERIFY(qAbs(Vb::Val(Vb::CStr(rs->Value("SumNoTax"))) - 20.0) < 1e-9);
        in.MergeCode = true;
        rs = open(db, GetPrintDetailSql(in));
        QVERIFY(rs);
        QCOMPARE(rs->RecordCount(), 2);
        QCOMPARE(Vb::CStr(rs->Value("CLCode")), QStringLiteral("G1"));
        QCOMPARE(Vb::Val(Vb::CStr(rs->Value("Amount"))), 5.0);
        QVERIFY(qAbs(Vb::Val(Vb::CStr(rs->Value("SumCess"))) - 6.5) < 1e-9);
        QCOMPARE(Vb::Val(Vb::CStr(rs->Value("SumHK"))), 100.0);

        QVERIFY(addLine(db, 4, "T1", "G1", 2, 10, 0, 1));
        QVERIFY(addLine(db, 5, "T1", "G1", 2, 10, 0, -1));
        in.Order.Code = QStringLiteral("T1");
        in.OrderType = 57;
        for (bool merge : {false, true}) {
            in.MergeCode = merge;
            rs = open(db, GetPrintDetailSql(in));
            QVERIFY(rs);
            QCOMPARE(rs->RecordCount(), 1);
            QCOMPARE(Vb::Val(Vb::CStr(rs->Value("Amount"))), 2.0);
        }

        QVERIFY(addLine(db, 6, "Z1", "P1", 1, 50, 0, 1, 1));
        QVERIFY(addLine(db, 7, "Z1", "G1", 2, 10, 0, -1));
        in.Order.Code = QStringLiteral("Z1");
        in.OrderType = 58;
        in.MergeCode = false;
        rs = open(db, GetPrintDetailSql(in));
        QVERIFY(rs);
        QCOMPARE(rs->RecordCount(), 1);
        QCOMPARE(Vb::CStr(rs->Value("CLCode")), QStringLiteral("G1"));
        PrintParms parms;
        in.Order.ZZCXType = 1;
        BuildRptParm(parms, in.Order, 58, QStringLiteral("JXC_IOCKCJB"), &db);
        QCOMPARE(parms.value("zz_clcode"), QStringLiteral("P1"));
        QCOMPARE(parms.value("zz_sumhk"), QStringLiteral("100"));
        QCOMPARE(parms.value("zz_zzcxtype"), QStringLiteral("拆卸单"));
    }

    // Party, company and front-desk values: both parties give their keys, a vendor without a
    // row none; company codes are found lower-cased; a settled guest bill with three bills
    // in the left list gives one header row and the lines of each.
    void parmsAndFrontDesk_data() { TestDb::AddKinds(); }
    void parmsAndFrontDesk()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        QVERIFY(db.ExecuteSql("Insert Into Pub_Vender (ID, Code, Name) Values (1, 'V1', '甲''厂')"));
        QVERIFY(db.ExecuteSql("Insert Into Pub_Customer (ID, Code, Name) Values (1, 'C1', '乙店')"));
        QVERIFY(db.ExecuteSql("Delete From Sys_Info"));
        QVERIFY(db.ExecuteSql("Insert Into Sys_Info (ID, Code, Name, Cont) Values (1, 'CorpTel', '电话', '123')"));
        clsOrder o;
        o.Vender = QStringLiteral("甲'厂");
        o.Customer = QStringLiteral("乙店");
        PrintParms parms;
        BuildRptParm(parms, o, 31, QStringLiteral("JXC_IOCKCJB"), &db);
        QCOMPARE(parms.value("v_corpcode"), QStringLiteral("V1"));
        QCOMPARE(parms.value("c_corpname"), QStringLiteral("乙店"));
        QCOMPARE(parms.value("l_corptel"), QStringLiteral("123"));
        QVERIFY(!parms.contains("zz_zzcxtype"));
        o.Vender = QStringLiteral("无此厂");
        BuildRptParm(parms, o, 31, QStringLiteral("JXC_IOCKCJB"), &db);
        QVERIFY(!parms.contains("v_code"));
        QVERIFY(parms.contains("c_code"));

        for (int i = 1; i <= 3; ++i) {
            QVERIFY(db.ExecuteSqlParams("Insert Into Hotel_BKKD (ID, Code, BillCode, TotalPrice) Values (?, 'A01', ?, 10)",
                                        {i, QStringLiteral("H%1").arg(i)}));
        }
        // Another place's bill, not listed (a code names one bill only).
        QVERIFY(db.ExecuteSql("Insert Into Hotel_BKKD (ID, Code, BillCode, TotalPrice) Values (9, 'A02', 'H4', 10)"));
        PrintBillInput in;
        in.Hotel = true;
        in.MsgID = 1166;
        in.Place.Code = QStringLiteral("A01");
        in.Place.FlagF = 3;
        in.Place.YJMoney = 50;
        in.LeftBillCodes = {"H1", "H2", "H3"};
        RecordsetPtr rs = GetPrintHeadSql(in, &db);
        QVERIFY(rs);
        QCOMPARE(rs->RecordCount(), 3);
        QCOMPARE(Vb::Val(Vb::CStr(rs->Value("YJMoney"))), 50.0);

        // The settlement prints the lines of every listed bill; unprinted, it leaves out the
        // lines already printed and the room lines.
        const QList<QVariantList> lines{{1, "H1", 0, 0}, {2, "H2", 1, 0}, {3, "H3", 0, 2}, {4, "H1", 0, 0}, {5, "H9", 0, 0}};
        for (const QVariantList &l : lines)
            QVERIFY(db.ExecuteSqlParams("Insert Into Hotel_XFMX (ID, BillCode, OrderNo, PrintFlag, MtlType, Amount, "
                                        "OriginPrice, Price) Values (?, ?, 1, ?, ?, 2, 10, 8)",
                                        l));
        in.DetailTable = QStringLiteral("Hotel_XFMX");
        rs = open(db, GetPrintDetailSql(in));
        QVERIFY(rs);
        QCOMPARE(rs->RecordCount(), 4);
        QCOMPARE(Vb::Val(Vb::CStr(rs->Value("SumYH"))), 4.0);
        in.Unprinted = true;
        in.Group = true;
        rs = open(db, GetPrintDetailSql(in));
        QVERIFY(rs);
        QCOMPARE(rs->RecordCount(), 2);
        in.LeftBillCodes.clear();
        QVERIFY(!GetPrintHeadSql(in, &db));
    }
};

SPADESK_TEST_GUILESS_MAIN(TestBillPrint)
} // namespace tst_billprint
#include "tst_billprint.moc"
