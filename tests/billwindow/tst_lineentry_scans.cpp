// Line entry of the bill window without a display, on both engines, by codes: quick entry
// with a typed code, quantity and price; bar-code scans and scale labels; anti-counterfeit
// codes; the bar-code list import.

#include "FlexGrid.h"
#include "LineEntryFixture.h"
#include "LineGridFixture.h"
#include "MsgService.h"
#include "OrderBarcode.h"
#include "OrderCodeLines.h"
#include "RunState.h"
#include "RunValues.h"
#include "TestDb.h"
#include "TestMain.h"
#include "VbRuntime.h"
#include "mdlParmSet.h"

#include <QDir>
#include <QFile>
#include <QtTest>

namespace tst_lineentry_scans
{
using namespace LineEntryTest;

class TestLineEntryScans : public QObject
{
    Q_OBJECT
private slots:
    void init() { ResetRunState(); }

    // Quick entry and scans: a typed code, quantity and price; a repeated bar code counts on
    // its open line (never on a returned one); scale labels by quantity and by money (the
    // money kept under the bill's discount); an unknown code stays in the box.
    void quickEntryAndScans_data() { TestDb::AddKinds(); }
    void quickEntryAndScans()
    {
        OPEN_LINE_ACCOUNT(env, db);
        RecordingMsgService msgs;
        Bill b(db, 41);
        b.ctl.Order().Agio = 0.5;
        b.lines->Quick.CLCode = QStringLiteral("G2");
        QVERIFY(QuickCodeEnter(*b.lines));
        QCOMPARE(b.lines->Quick.CLName, QStringLiteral("拖鞋"));
        QCOMPARE(b.lines->Quick.Price, QStringLiteral("5"));
        b.lines->Quick.Amount = QStringLiteral("3");
        QVERIFY(!QuickAmountEnter(*b.lines));
        QCOMPARE(b.count(), 1);
        QCOMPARE(b.total(), 15.0);
        QVERIFY(b.lines->Quick.CLCode.isEmpty());

        b.lines->Quick.BarCode = QStringLiteral("6900000000011");
        QVERIFY(InsertMtlByCode(*b.lines));
        b.lines->Quick.BarCode = QStringLiteral("6900000000011");
        QVERIFY(InsertMtlByCode(*b.lines));
        QCOMPARE(b.count(), 2);
        QCOMPARE(b.at(1)->Amount(), 2.0);
        QCOMPARE(b.total(), 15.0 + 10.0);  // 2 x 10 at the bill's 0.5
        // Returned: the next scan makes a new line.
        b.grid.SetRow(b.row(1));
        b.lines->ProcReturnMtl();
        b.lines->Quick.BarCode = QStringLiteral("6900000000011");
        QVERIFY(InsertMtlByCode(*b.lines));
        QCOMPARE(b.count(), 4);
        QCOMPARE(b.at(3)->Amount(), 1.0);
        QCOMPARE(b.total(), 15.0 + 5.0);

        // Scale labels: FF 12345 00250 C gives 2.5 of 12345; by money (E digits) the line
        // charges the label's money.
        b.lines->Quick.BarCode = QStringLiteral("2112345002507");
        QVERIFY(InsertMtlByCode(*b.lines));
        QCOMPARE(b.at(4)->Amount(), 2.5);
        QCOMPARE(b.at(4)->SumP(), 25.0);
        gParmSet().StrBarCodeMode = QStringLiteral("FFWWWWWNNNNEEEEC");
        b.lines->Quick.BarCode = QStringLiteral("2112345015033337");
        QVERIFY(InsertMtlByCode(*b.lines));
        QCOMPARE(b.at(5)->Amount(), 1.5);
        QCOMPARE(b.at(5)->SumP(), 33.33);
        QCOMPARE(b.total(), 15.0 + 5.0 + 25.0 + 33.33);

        b.lines->Quick.BarCode = QStringLiteral("0000000000000");
        QVERIFY(!InsertMtlByCode(*b.lines));
        QCOMPARE(b.lines->Quick.BarCode, QStringLiteral("0000000000000"));
        QCOMPARE(b.count(), 6);
    }

    // A price typed into the quick-entry boxes is the line's list price on every side of
    // business: purchase returns and material issues (out-bills of the purchase side), and
    // sales at either extra price level.
    void quickEntryTypedPrice_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("priceLevel");
        for (int kind : {int(TestDb::Local), int(TestDb::Server)}) {
            const char *engine = kind == TestDb::Local ? "sqlite" : "postgres";
            QTest::addRow("%s purchase return", engine) << kind << 33 << 0;
            QTest::addRow("%s material issue", engine) << kind << 51 << 0;
            QTest::addRow("%s sales, price 1", engine) << kind << 41 << 1;
            QTest::addRow("%s sales, price 2", engine) << kind << 41 << 2;
            QTest::addRow("%s purchase order", engine) << kind << 1 << 0;
        }
    }
    void quickEntryTypedPrice()
    {
        OPEN_LINE_ACCOUNT(env, db);
        QFETCH(int, type);
        QFETCH(int, priceLevel);
        RecordingMsgService msgs;
        gRun().DftPriceType = priceLevel;
        Bill b(db, type);
        QVERIFY(b.ok);
        b.lines->Quick.CLCode = QStringLiteral("G1");
        QVERIFY(QuickCodeEnter(*b.lines));
        b.lines->Quick.Amount = QStringLiteral("2");
        b.lines->Quick.Price = QStringLiteral("7.5");
        QuickPriceEnter(*b.lines);
        QCOMPARE(b.count(), 1);
        QCOMPARE(b.at(0)->OriginPrice(), 7.5);
        QCOMPARE(b.at(0)->SumHK(), 15.0);
        QCOMPARE(Vb::Val(b.cell(0, QStringLiteral("OriginPrice"))), 7.5);
    }

    // Anti-counterfeit codes: pieces by mode and length; in an in-bill a scanned goods bar
    // code chooses the line and each new code adds its pieces once; in another bill a code
    // received for other goods never joins the current line; typed code-line amounts flow
    // into the goods line.
    void antiCodes_data() { TestDb::AddKinds(); }
    void antiCodes()
    {
        OPEN_LINE_ACCOUNT(env, db);
        RecordingMsgService msgs;
        QCOMPARE(AntiCodePieces(0, true, "12345678"), 48);
        QCOMPARE(AntiCodePieces(0, false, "123456789"), 96);
        QCOMPARE(AntiCodePieces(0, true, "1234567"), 0);
        QCOMPARE(AntiCodePieces(1, true, "1234567890"), 24);
        QCOMPARE(AntiCodePieces(1, false, "2134567890"), 36);
        QCOMPARE(AntiCodePieces(1, false, "3334567890"), 12);
        QCOMPARE(AntiCodePieces(1, true, "9234567800"), 12);
        QCOMPARE(AntiCodePieces(1, true, "923456789000"), 5);
        QCOMPARE(AntiCodePieces(1, true, "923456789012"), 1);
        QCOMPARE(AntiCodePieces(1, true, "92345678"), 20);
        QCOMPARE(AntiCodePieces(1, false, "92345678"), 48);
        QCOMPARE(AntiCodePieces(1, false, "82345678"), 20);

        FlexGrid detail;
        const QStringList keys{"BillCode", "CLCode", "AntiCode", "BarCode", "Amount"};
        keyedGrid(detail, keys);

        Bill in(db, 31);
        in.lines->DetailGrid = &detail;
        in.lines->BarCodeMode = true;
        in.lines->Quick.BarCode = QStringLiteral("12345678");
        QVERIFY(InsertMtlByCode(*in.lines));  // no goods line chosen yet: nothing
        QCOMPARE(detail.Rows(), 1);
        for (const char *code : {"6900000000011", "11111111", "22222222", "22222222", "33333333"}) {
            in.lines->Quick.BarCode = QString::fromLatin1(code);
            QVERIFY(InsertMtlByCode(*in.lines));
        }
        QCOMPARE(in.count(), 1);
        QCOMPARE(in.at(0)->Amount(), 144.0);
        QCOMPARE(detail.Rows(), 4);
        QCOMPARE(in.total(), 144.0 * 6);
        // A typed amount of a code line counts in its goods line.
        detail.SetEditable(FlexGrid::edKbdMouse);
        QObject::connect(&detail, &FlexGrid::ValidateEdit,
                         [&](int r, int c, bool &cancel) { DetailValidateEdit(*in.lines, r, c, cancel); });
        QVERIFY(detail.BeginEdit(1, 4));
        detail.SetEditText(QStringLiteral("3x"));
        QVERIFY(detail.CommitEdit());
        QCOMPARE(in.at(0)->Amount(), 99.0);
        QCOMPARE(in.total(), 99.0 * 6);

        // Another bill, mode 1: codes join the current line unless received for other goods.
        QVERIFY(db.ExecuteSql("Insert Into JXC_IOCKCJB (ID, BillCode, IOType, CLCode, BarCode, Amount) "
                              "Values (1, 'R1', 1, 'G2', '6900000000028', 48)"));
        QVERIFY(db.ExecuteSql("Insert Into JXC_IOCKCJBAnti (ID, BillCode, CLCode, AntiCode, Amount) "
                              "Values (1, 'R1', 'G2', '82345678', 20)"));
        FlexGrid detail2;
        keyedGrid(detail2, keys);
        Bill out(db, 41);
        out.lines->DetailGrid = &detail2;
        out.lines->BarCodeMode = true;
        out.lines->AnitCodeMode = 1;
        out.lines->InsertMtl(goods(db, "G1"), true);
        out.lines->Quick.BarCode = QStringLiteral("82345678");
        InsertMtlByCode(*out.lines);
        QVERIFY(msgs.LastText().contains(QStringLiteral("不是当前行的商品")));
        out.lines->Quick.BarCode = QStringLiteral("81111111");
        InsertMtlByCode(*out.lines);
        out.lines->Quick.BarCode = QStringLiteral("91111111");
        InsertMtlByCode(*out.lines);
        QCOMPARE(out.at(0)->Amount(), 20.0 + 48.0);
        QCOMPARE(detail2.Rows(), 3);
    }

    // On a stock check the codes count the goods: its bar code brings the line at the book
    // with nothing counted yet, each new code adds its pieces to what was counted (the book
    // stays), a code scanned again adds nothing, and a typed code-line amount is a count.
    void antiCodesCountAStockCheck_data() { TestDb::AddKinds(); }
    void antiCodesCountAStockCheck()
    {
        OPEN_LINE_ACCOUNT(env, db);
        RecordingMsgService msgs;
        QVERIFY(db.ExecuteSql("Insert Into JXC_IOCKCJB (ID, BillCode, CKName, IOType, CLCode, Amount) "
                              "Values (1, 'R1', '总仓', 1, 'G1', 100)"));
        FlexGrid detail;
        keyedGrid(detail, {"BillCode", "CLCode", "AntiCode", "BarCode", "Amount"});
        Bill chk(db, 52);
        chk.header.insert(QStringLiteral("InCK"), QStringLiteral("总仓"));
        chk.lines->DetailGrid = &detail;
        chk.lines->BarCodeMode = true;
        const auto shows = [&](double book, double counted) {
            QCOMPARE(chk.count(), 1);
            QCOMPARE(Vb::Val(chk.cell(0, QStringLiteral("QMAmount"))), book);
            QCOMPARE(chk.at(0)->AmountExec, counted);
            QCOMPARE(chk.at(0)->Amount(), counted - book);
            QCOMPARE(chk.at(0)->SumP(), (counted - book) * 6);
        };
        for (const char *code : {"6900000000011", "11111111", "22222222", "22222222"}) {
            chk.lines->Quick.BarCode = QString::fromLatin1(code);
            QVERIFY(InsertMtlByCode(*chk.lines));
        }
        shows(100, 96);
        detail.SetEditable(FlexGrid::edKbdMouse);
        QObject::connect(&detail, &FlexGrid::ValidateEdit,
                         [&](int r, int c, bool &cancel) { DetailValidateEdit(*chk.lines, r, c, cancel); });
        QVERIFY(detail.BeginEdit(1, 4));
        detail.SetEditText(QStringLiteral("50"));
        QVERIFY(detail.CommitEdit());
        shows(100, 98);
    }

    // The import of a list of codes: in-bills copy the typed goods and refuse empty,
    // repeated and already received codes; out-bills copy the receiving line and refuse
    // codes never received or already shipped. Refusals go to the problem file.
    void barCodeImport_data() { TestDb::AddKinds(); }
    void barCodeImport()
    {
        OPEN_LINE_ACCOUNT(env, db);
        RecordingMsgService msgs;
        gRun().DftPathLog = env.Root() + QStringLiteral("/Log");
        QDir().mkpath(gRun().DftPathLog);
        // Card C1 received at 9 and shipped; C2 received; c3 (stored in lower case) received.
        QVERIFY(db.ExecuteSql(
            "Insert Into JXC_IOCKCJB (ID, BillCode, IOType, CLCode, CLName, BarCode, Amount, OriginPrice, CJPrice, Agio) Values "
            "(1, 'R1', 1, 'G1', '毛巾', 'C1', 1, 9, 9, 1), (2, 'S1', -1, 'G1', '毛巾', 'C1', 1, 10, 10, 1), "
            "(3, 'R1', 1, 'G1', '毛巾', 'C2', 1, 9, 9, 1), (4, 'R1', 1, 'G2', '拖鞋', 'c3', 1, 4, 4, 1)"));

        Bill in(db, 31);
        QCOMPARE(in.ctl.mlngInOutType, 1);
        FlexGrid src;
        keyedGrid(src, {"N", "BarCode"});
        // Codes beyond ASCII are matched with their letter case ignored too.
        const QStringList codes{"A", "", "A", "C2", QStringLiteral("Äx"), QStringLiteral("äX")};
        src.SetRows(1 + int(codes.size()));
        for (int i = 0; i < codes.size(); ++i)
            src.SetTextMatrix(1 + i, 1, codes[i]);
        src.Select(1, 1, int(codes.size()), 1);
        GridImpMtlByBarCode(*in.lines, src);
        QVERIFY(msgs.Saw(QStringLiteral("请先选择商品，再扫描条码！")));
        QCOMPARE(in.count(), 0);
        in.lines->Quick.CLCode = QStringLiteral("G1");
        in.lines->Quick.Amount = QStringLiteral("1");
        in.lines->Quick.Price = QStringLiteral("7");
        GridImpMtlByBarCode(*in.lines, src);
        QVERIFY(msgs.Saw(QStringLiteral("成功导入2条记录!")));
        QCOMPARE(in.count(), 2);
        QCOMPARE(in.at(0)->BarCode, QStringLiteral("A"));
        QCOMPARE(in.at(1)->BarCode, QStringLiteral("Äx"));
        QCOMPARE(in.at(0)->CJPrice(), 7.0);
        QCOMPARE(in.total(), 14.0);
        QCOMPARE(in.opened.size(), 1);
        QFile f(in.opened.value(0));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString problems = QString::fromUtf8(f.readAll());
        QVERIFY2(problems.contains(QStringLiteral("行号[2]条码为空！")), qPrintable(problems));
        QVERIFY(problems.contains(QStringLiteral("已经扫描过该条码[A]，请勿重复扫描！")));
        QVERIFY(problems.contains(QStringLiteral("已经扫描过该条码[C2]，请勿重复扫描！")));
        QVERIFY(problems.contains(QStringLiteral("已经扫描过该条码[äX]，请勿重复扫描！")));

        Bill out(db, 41);
        QCOMPARE(out.ctl.mlngInOutType, -1);
        const BarCodeImportResult r =
            ImportBarCodes(*out.lines, {{1, "C1"}, {2, "C2"}, {3, "C3"}, {4, "Z9"}});
        QVERIFY(!r.failed);
        QCOMPARE(r.imported, 2);
        QVERIFY(r.problems.contains(QStringLiteral("条码C1已经扫描出库或者还未扫描入库！")));
        QVERIFY(r.problems.contains(QStringLiteral("条码Z9还未入库，请先做入库操作，再出库!")));
        QCOMPARE(out.at(0)->Code, QStringLiteral("G1"));
        QCOMPARE(out.at(0)->CJPrice(), 9.0);
        QCOMPARE(out.at(0)->ID, 0);
        QCOMPARE(out.at(1)->Code, QStringLiteral("G2"));
        QCOMPARE(out.total(), 13.0);
        QVERIFY(QFile::exists(r.problemFile));
    }
};

SPADESK_TEST_MAIN(TestLineEntryScans)
} // namespace tst_lineentry_scans
#include "tst_lineentry_scans.moc"
