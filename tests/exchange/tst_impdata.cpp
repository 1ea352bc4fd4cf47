// The import window of a bar-code list: files read as rows (text split by tabs or commas, a
// workbook's first sheet), the matching row checked, the chosen
// rows (else all) handed over; on both engines the "导入卡号" road from a purchase receipt
// makes one line per code.

#include "ImportWindowFinder.h"
#include "FlexGrid.h"
#include "LineGridFixture.h"
#include "OrderImpBarCode.h"
#include "OrderLines.h"
#include "RunState.h"
#include "TestDb.h"
#include "TestMain.h"
#include "WindowOpeners.h"
#include "clsExcel.h"
#include "dlgImpData.h"
#include "dlgOrder.h"
#include "mdlGrid.h"
#include "mdlImpData.h"
#include "mdlSoftParm.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>
#include <QtTest>

namespace tst_impdata
{
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}
// A purchase receipt's line entry over the account set.
struct ReceiptLines
{
    explicit ReceiptLines(DbAdo &db)
        : w(OrderWindowServices{&db, [](int, int) { return false; }, [](int, int) { return false; }, {}, {}, {}})
    {
        InitGridDispFromDB();
        ok = w.Init(nullptr, 31);
        w.SetMsgID(31);
        w.InitOrderData();
        InitGridByType(grid, w.mlGridType, true, 31);
        OrderLineServices s;
        s.db = &db;
        s.openFile = [](const QString &) {};
        lines = std::make_unique<OrderLines>(w, grid, s);
        lines->SumGrid = &sum;
    }
    OrderWindow w;
    FlexGrid grid, sum;
    std::unique_ptr<OrderLines> lines;
    bool ok = false;
};
// A new purchase receipt in its bill window, opened as the user opens it.
dlgOrder *openReceipt()
{
    const QWidgetList before = QApplication::topLevelWidgets();
    if (!gOpeners().bills.NewBill(31, 31).Ok())
        return nullptr;
    for (QWidget *t : QApplication::topLevelWidgets())
        if (auto *d = qobject_cast<dlgOrder *>(t); d && !before.contains(t))
            return d;
    return nullptr;
}

// The goods G1 in the account set, and the bill and import windows opened as the program
// opens them.
bool prepareReceipts(DbAdo &db)
{
    gSoftID = 0;
    InitGridDispFromDB();
    RegisterBillWindowOpeners();
    RegisterImportDataWindow();
    return db.ExecuteSql("Insert Into Pub_CJB (ID, Code, Name, Unit, CostPrice, SalePrice, AgioFlag) "
                         "Values (1, 'G1', '毛巾', '条', 5, 10, 1)");
}

class TestLe22ImpData : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        ResetRunState();
        SetImportWindowOpener({});
    }
    void cleanup()
    {
        QList<QPointer<dlgImpData>> open;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<dlgImpData *>(w))
                open << d;
        for (const QPointer<dlgImpData> &d : open)
            delete d.data();
    }

    // Text lines split by tabs, commas or semicolons, blank lines skipped; a workbook's first
    // sheet read past an empty row to its last one.
    void readFiles()
    {
        QTemporaryDir dir;
        QList<QStringList> rows;
        QVERIFY(ReadImportFile(writeFile(dir, "a.txt", "C0001\tA\r\n\nC0002,B\nC0003;C\n"), rows, nullptr));
        QCOMPARE(rows, (QList<QStringList>{{"C0001", "A"}, {"C0002", "B"}, {"C0003", "C"}}));

        clsExcel book;
        const QString xlsx = dir.filePath("b.xlsx");
        QVERIFY(book.NewExcelBook(xlsx));
        book.WriteToCellByColumn(QStringLiteral("卡号"), 1, 1, 1);
        book.WriteToCellByColumn(QStringLiteral("K1"), 1, 1, 2);
        book.WriteToCellByColumn(5, 1, 2, 2);
        book.WriteToCellByColumn(QStringLiteral("K9"), 1, 1, 4);
        QVERIFY(book.CloseExcel(true));
        QVERIFY(ReadImportFile(xlsx, rows, nullptr));
        QCOMPARE(rows, (QList<QStringList>{{"卡号"}, {"K1", "5"}, {"K9"}}));

        QString error;
        QVERIFY(!ReadImportFile(dir.filePath("none.txt"), rows, &error));
        QVERIFY(!error.isEmpty());
    }

    // The header is the row the user names, never guessed: the rows above it (a title) and
    // it are no records, empty rows are left out, and the first column shows each row's
    // line in the file, so a message naming a row names the line the user finds there. A
    // header cell is matched without its blanks; a data cell keeps them.
    void headerRowChosen_data()
    {
        QTest::addColumn<int>("headRow");
        QTest::addColumn<QStringList>("header");
        QTest::addColumn<QStringList>("numbers");
        QTest::addColumn<QStringList>("firstCells");
        QTest::newRow("none") << 0 << QStringList{"第1列", "第2列"} << QStringList{"1", "2", "3", "5"}
                              << QStringList{"客户名单", " 编号", "K01", "K02"};
        QTest::newRow("title") << 1 << QStringList{"客户名单", "第2列"} << QStringList{"2", "3", "5"}
                               << QStringList{" 编号", "K01", "K02"};
        QTest::newRow("under title") << 2 << QStringList{"编号", "名称"} << QStringList{"3", "5"}
                                     << QStringList{"K01", "K02"};
        QTest::newRow("past the end") << 9 << QStringList{"第1列"} << QStringList{} << QStringList{};
    }
    void headerRowChosen()
    {
        QFETCH(int, headRow);
        QFETCH(QStringList, header);
        QFETCH(QStringList, numbers);
        QFETCH(QStringList, firstCells);
        const QList<QStringList> source{{"客户名单"}, {" 编号", "名称"}, {"K01", "甲"}, {}, {"K02", "乙"}};
        FlexGrid g;
        FillImportGridFrom(g, source, headRow, {});
        QStringList gotHeader, gotNumbers, gotCells;
        for (int c = 1; c < g.Cols(); ++c)
            gotHeader << g.TextMatrix(0, c);
        for (int r = 2; r < g.Rows(); ++r) {
            gotNumbers << g.TextMatrix(r, 0);
            gotCells << g.TextMatrix(r, 1);
        }
        QCOMPARE(gotHeader, header);
        QCOMPARE(gotNumbers, numbers);
        QCOMPARE(gotCells, firstCells);
    }

    // Every sheet of a workbook is listed and read whole: past an empty row, and wider than
    // 64 columns.
    void workbookSheets()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("two.xlsx");
        clsExcel book;
        QVERIFY(book.NewExcelBook(path));
        book.WriteToCellByColumn(QStringLiteral("K1"), 1, 1, 1);
        book.WriteToCellByColumn(QStringLiteral("K3"), 1, 1, 3);
        book.WriteToCellByColumn(QStringLiteral("far"), 1, 70, 3);
        book.AddSheet(QStringLiteral("说明"));
        book.WriteToCellByColumn(QStringLiteral("note"), 1, 1, 1);
        QVERIFY(book.CloseExcel(true));
        ImportBook read;
        QString error;
        QVERIFY2(ReadImportBook(path, read, &error), qPrintable(error));
        QCOMPARE(read.names.size(), 2);
        QCOMPARE(read.names.first(), QStringLiteral("说明"));
        QCOMPARE(read.sheets.at(0), QList<QStringList>{{"note"}});
        const QList<QStringList> &rows = read.sheets.at(1);
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows.at(0), QStringList{"K1"});
        QVERIFY(rows.at(1).isEmpty());
        QCOMPARE(rows.at(2).size(), 70);
        QCOMPARE(rows.at(2).first(), QStringLiteral("K3"));
        QCOMPARE(rows.at(2).last(), QStringLiteral("far"));
        QVERIFY(!ReadImportBook(dir.filePath("none.xlsx"), read, &error));
        QVERIFY(error.contains(QStringLiteral("none.xlsx")));
    }

    // The window's size is kept per list it imports into: another list's window is not
    // changed by it, the list it was sized for finds it again.
    void placementPerList()
    {
        TestEnv env;
        auto open = [](int gridType) {
            auto *w = new dlgImpData;
            ImportWindowRequest r;
            r.gridType = gridType;
            w->InitEx(r);
            w->show();
            return w;
        };
        // Taller only: the test screen is no wider than the window's least width.
        dlgImpData *first = open(99001);
        const QSize start = first->size();
        first->resize(start + QSize(0, 40));
        first->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const std::unique_ptr<dlgImpData> other(open(99002));
        QCOMPARE(other->size(), start);
        // Taken up for the first list, the open window takes that list's placement.
        ImportWindowRequest first99001;
        first99001.gridType = 99001;
        other->InitEx(first99001);
        QCOMPARE(other->size(), start + QSize(0, 40));
    }

    // Nothing loaded, nothing matched: refused with the window's messages. A matched column
    // takes its target's key; without a choice every row after the matching row goes.
    void prepare()
    {
        TestEnv env;
        dlgImpData w;
        int calls = 0;
        QList<int> handed;
        ImportWindowRequest r;
        r.fieldName = QStringLiteral("BarCode");
        r.importRows = [&](FlexGrid &g, bool) {
            ++calls;
            handed.clear();
            for (int i = 0; i < g.SelectedRows(); ++i)
                handed << g.SelectedRow(i);
            QCOMPARE(g.ColKey(1), QStringLiteral("BarCode"));
        };
        w.InitEx(r);
        QVERIFY(!w.Import());
        QCOMPARE(env.msg.LastText(), QStringLiteral("无数据内容可导入！      "));
        QTemporaryDir dir;
        QVERIFY(w.LoadFile(writeFile(dir, "a.txt", "1\tC0001\n2\tC0002\n3\tC0003\n")));
        FlexGrid &t = w.Table();
        QCOMPARE(t.Rows(), 5);
        QVERIFY(!w.Import());
        QCOMPARE(env.msg.LastText(), QStringLiteral("请至少选定一列匹配，在第一行中下拉选择，再导入！      "));
        QCOMPARE(calls, 0);
        t.SetTextMatrix(1, 1, QStringLiteral("BarCode"));
        QVERIFY(w.Import());
        QCOMPARE(handed, (QList<int>{2, 3, 4}));
        for (int row = 2; row < 5; ++row)
            t.SetIsSelected(row, row == 3);
        t.SetIsSelected(1, true);
        QVERIFY(w.Import());
        QCOMPARE(handed, QList<int>{3});
    }

    // "导入卡号" on a purchase receipt: without the window the user is told; with it, the
    // codes of the file become lines of the goods typed in the quick-entry boxes.
    void importCodes_data() { TestDb::AddKinds(); }
    void importCodes()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        QVERIFY(db.ExecuteSql("Insert Into Pub_CJB (ID, Code, Name, Unit, CostPrice, SalePrice, AgioFlag) "
                              "Values (1, 'G1', '储值卡', '张', 50, 100, 1)"));
        ReceiptLines f(db);
        QVERIFY(f.ok);
        OrderWindow &w = f.w;
        OrderLines &lines = *f.lines;
        lines.Quick.CLCode = QStringLiteral("G1");
        lines.Quick.Amount = QStringLiteral("1");
        lines.Quick.Price = QStringLiteral("50");
        QWidget owner;

        ProcImpBarCodeList(lines, &owner);
        QCOMPARE(env.msg.calls.size(), 1);
        RegisterImportDataWindow();
        ProcImpBarCodeList(lines, &owner);
        auto *window = shownImportWindow();
        QVERIFY(window && window->Owner() == &owner);
        QTemporaryDir dir;
        QVERIFY(window->LoadFile(writeFile(dir, "cards.csv", "C0001,储值卡\nC0002,储值卡\n")));
        // Column 0 numbers the rows; the file's columns follow.
        window->Table().SetTextMatrix(1, 1, QStringLiteral("BarCode"));
        shot(window, QStringLiteral("le22-impdata"));
        QVERIFY(window->Import());
        QCOMPARE(lines.GridLines().size(), 2);
        QCOMPARE(lines.GridLines().at(1)->BarCode, QStringLiteral("C0002"));
        // The import marks its rows in the number column; the codes stay for another import.
        QCOMPARE(window->Table().TextMatrix(3, 1), QStringLiteral("C0002"));
        QCOMPARE(w.Order().TotalPrice, 100.0);
    }

    // The line toolbar's "导入": codes of goods become lines with the file's quantity and
    // remark; unknown codes and quantities that are not numbers are left out and listed.
    void importLines_data() { TestDb::AddKinds(); }
    void importLines()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        QVERIFY(db.ExecuteSql("Insert Into Pub_CJB (ID, Code, Name, Unit, CostPrice, SalePrice, AgioFlag) "
                              "Values (1, 'G1', '毛巾', '条', 5, 10, 1)"));
        ReceiptLines f(db);
        QVERIFY(f.ok);
        OrderLines &lines = *f.lines;
        QWidget owner;
        RegisterImportDataWindow();
        ProcImpLineList(lines, &owner);
        auto *window = shownImportWindow();
        QVERIFY(window && window->Owner() == &owner);
        QTemporaryDir dir;
        QVERIFY(window->LoadFile(writeFile(dir, "lines.csv", "G1,3,\"afternoon, blue\"\nXX,1,\nG1,abc,\n")));
        window->Table().SetTextMatrix(1, 1, QStringLiteral("CLCode"));
        window->Table().SetTextMatrix(1, 2, QStringLiteral("Amount"));
        window->Table().SetTextMatrix(1, 3, QStringLiteral("Remark"));
        QVERIFY(window->Import());
        QCOMPARE(lines.GridLines().size(), 1);
        QCOMPARE(lines.GridLines().at(0)->Code, QStringLiteral("G1"));
        QCOMPARE(lines.GridLines().at(0)->Amount(), 3.0);
        QCOMPARE(lines.GridLines().at(0)->Remark, QStringLiteral("afternoon, blue"));
        QVERIFY(env.msg.LastText().startsWith(QStringLiteral("成功导入1条记录!")));
        QVERIFY(env.msg.LastText().contains(QStringLiteral("以下编码 XX 在系统中的基本商品资料不存在，无法导入")));
        QVERIFY(env.msg.LastText().contains(QStringLiteral("第3行 第2列：“abc”不是有效的数字")));
    }

    // The bill window's "导入" through its import window, both ways of filling a line: by the
    // goods master ("根据编码自动填充信息", the file giving quantity, price and remark) or by the
    // file's columns over the goods master. A code that is no goods, a row without code and a
    // number cell that is no finite number in range leave their rows out, unselected and
    // marked, each named in the one closing message.
    void importLinesByCode_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("codeAuto");
        for (const auto &[name, kind] : {std::pair{"sqlite", int(TestDb::Local)}, std::pair{"postgres", int(TestDb::Server)}})
            for (const bool codeAuto : {false, true})
                QTest::addRow("%s %s", name, codeAuto ? "by goods" : "by columns") << kind << codeAuto;
    }
    void importLinesByCode()
    {
        QFETCH(int, kind);
        QFETCH(bool, codeAuto);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        QVERIFY(db.ExecuteSql("Insert Into Pub_CJB (ID, Code, Name, Unit, CostPrice, SalePrice, AgioFlag) "
                              "Values (1, 'G1', '毛巾', '条', 5, 10, 1)"));
        QVERIFY(db.ExecuteSql("Insert Into Pub_CJB (ID, Code, Name, Unit, CostPrice, SalePrice, AgioFlag) "
                              "Values (2, 'G2', '浴巾', '条', 8, 16, 1)"));
        WindowFinder main;
        gSoftID = 0;
        InitGridDispFromDB();
        RegisterBillWindowOpeners();
        RegisterImportDataWindow();
        const QPointer<dlgOrder> bill = openReceipt();
        QVERIFY(bill);
        OrderLines &lines = *bill->Lines();
        const QString nameKey = lines.Grid().ColIndex(QStringLiteral("CLName")) > 0 ? QStringLiteral("CLName")
                                                                                      : QStringLiteral("Name");
        for (const QString &key : {QStringLiteral("Amount"), QStringLiteral("Price"), QStringLiteral("Remark"), nameKey})
            QVERIFY2(lines.Grid().ColIndex(key) > 0, qPrintable(key));

        bill->Action(QStringLiteral("import"))->trigger();
        QPointer<dlgImpData> window = shownImportWindow();
        QVERIFY(window && window->Owner() == bill);
        QVERIFY(window->chkCodeAuto()->isVisible());
        window->chkCodeAuto()->setChecked(codeAuto);
        QTemporaryDir dir;
        QVERIFY(window->LoadFile(writeFile(dir, "lines.csv",
                                           "G1,3,4.5,早班,大毛巾\n"
                                           "XX,1,1,,\n"
                                           "G2,2,,晚班,\n"
                                           "G1,abc,1,,\n"
                                           "G2,1,1e13,,\n"
                                           ",1,1,,\n")));
        FlexGrid &t = window->Table();
        const QStringList keys{QStringLiteral("CLCode"), QStringLiteral("Amount"), QStringLiteral("Price"),
                               QStringLiteral("Remark"), nameKey};
        for (int c = 0; c < keys.size(); ++c)
            t.SetTextMatrix(1, c + 1, keys.at(c));
        QVERIFY(window->Import());

        const QList<clsMtlPtr> got = lines.GridLines();
        QCOMPARE(got.size(), 2);
        auto line = [&got](const QString &code) {
            for (const clsMtlPtr &m : got)
                if (m->Code == code)
                    return m;
            return clsMtlPtr();
        };
        const clsMtlPtr g1 = line(QStringLiteral("G1")), g2 = line(QStringLiteral("G2"));
        QVERIFY(g1 && g2);
        QCOMPARE(g1->Amount(), 3.0);
        QCOMPARE(g1->Price(), 4.5);
        QCOMPARE(g1->Remark, QStringLiteral("早班"));
        // Only the columns the user left to the file change the goods' own name.
        QCOMPARE(g1->name, codeAuto ? QStringLiteral("毛巾") : QStringLiteral("大毛巾"));
        QCOMPARE(g1->ID, 0);
        // An empty cell keeps the goods master's value.
        QCOMPARE(g2->Amount(), 2.0);
        QCOMPARE(g2->Price(), 8.0);
        QCOMPARE(g2->name, QStringLiteral("浴巾"));
        QCOMPARE(g2->Remark, QStringLiteral("晚班"));

        const QString text = env.msg.LastText();
        QVERIFY2(text.startsWith(QStringLiteral("成功导入2条记录!\n以下编码 XX 在系统中的基本商品资料不存在，无法导入\n")),
                 qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("第4行 第2列：“abc”不是有效的数字")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("第5行 第3列：")) && text.contains(QStringLiteral("超出允许的范围")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("第6行 没有编码，无法导入")), qPrintable(text));
        // The rows left out stay unselected, the cell that kept each out in red.
        const QList<std::pair<int, int>> leftOut{{3, 1}, {5, 2}, {6, 3}, {7, 1}};
        for (const auto &[row, col] : leftOut) {
            QVERIFY2(!t.IsSelected(row), qPrintable(QString::number(row)));
            QCOMPARE(t.Cell(FlexGrid::cpBackColor, row, col).toInt(), 255);
        }
        QVERIFY(t.IsSelected(2) && t.IsSelected(4));
        delete bill.data();
        QTRY_VERIFY(window.isNull());
    }

    // "根据编码自动填充信息" is kept for the next window and offered only where lines are
    // imported by code: not for a list of cards, not in a table import.
    void codeAutoOption()
    {
        TestEnv env;
        {
            dlgImpData w;
            ImportWindowRequest r;
            r.offersCodeAuto = true;
            w.InitEx(r);
            w.show();
            QVERIFY(w.chkCodeAuto()->isVisible());
            QVERIFY(!w.chkCodeAuto()->isChecked());
            w.chkCodeAuto()->setChecked(true);
        }
        dlgImpData w;
        bool handed = false;
        ImportWindowRequest r;
        r.fieldName = QStringLiteral("BarCode");
        r.importRows = [&handed](FlexGrid &, bool codeAuto) { handed = !codeAuto; };
        w.InitEx(r);
        w.show();
        QVERIFY(w.chkCodeAuto()->isChecked());
        QVERIFY(!w.chkCodeAuto()->isVisible());
        QTemporaryDir dir;
        QVERIFY(w.LoadFile(writeFile(dir, "a.txt", "C0001\n")));
        w.Table().SetTextMatrix(1, 1, QStringLiteral("BarCode"));
        // A window that does not offer the choice never fills lines by it.
        QVERIFY(w.Import());
        QVERIFY(handed);
        w.Init(TableImportRequest());
        QVERIFY(!w.chkCodeAuto()->isVisible());
    }

    // One import window serves the bill window that opened it last. A bill window it served
    // before closes without taking it along: the second bill's file and corrected cells stay,
    // and its rows still reach the second bill. When the bill it serves goes, it closes: it
    // never reads the lines of a bill that is gone.
    void importFollowsItsBill_data() { TestDb::AddKinds(); }
    void importFollowsItsBill()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        WindowFinder main;
        QVERIFY(prepareReceipts(*env.Db()));
        QPointer<dlgOrder> first = openReceipt();
        QPointer<dlgOrder> second = openReceipt();
        QVERIFY(first && second && first != second);
        first->Action(QStringLiteral("import"))->trigger();
        QPointer<dlgImpData> window = shownImportWindow();
        QVERIFY(window && window->Owner() == first);
        second->Action(QStringLiteral("import"))->trigger();
        // The open window took the second bill's lines.
        QCOMPARE(shownImportWindow(), window.data());
        QCOMPARE(window->Owner(), second.data());
        QTemporaryDir dir;
        QVERIFY(window->LoadFile(writeFile(dir, "lines.csv", "G1,3\nG1,2\n")));
        FlexGrid &t = window->Table();
        // The columns matched in the preview, as the user chooses them.
        t.SetTextMatrix(1, 1, QStringLiteral("CLCode"));
        emit t.AfterEdit(1, 1);
        t.SetTextMatrix(1, 2, QStringLiteral("Amount"));
        emit t.AfterEdit(1, 2);

        delete first.data();
        QCoreApplication::processEvents();
        QVERIFY(window && window->isVisible());
        QCOMPARE(window->Owner(), second.data());
        QCOMPARE(t.TextMatrix(1, 2), QStringLiteral("Amount"));
        QVERIFY(window->Import());
        QCOMPARE(second->Lines()->GridLines().size(), 2);
        QCOMPARE(second->Lines()->GridLines().at(1)->Amount(), 2.0);

        // The bill it serves goes: the window closes with it, without a question, as its rows
        // have nowhere to go.
        emit t.AfterEdit(1, 1);
        second->Logic().mbChanged = false;
        delete second.data();
        QTRY_VERIFY(window.isNull());
        QVERIFY2(!env.msg.LastText().contains(QStringLiteral("预览中修改的内容")), qPrintable(env.msg.LastText()));
    }

    // A bill shown modally (as one opened from a record's page) gets the import window shown
    // modally over it, the one window that takes input then, and the rows reach that bill.
    // A later import from a bill that is not modal shows the window without blocking.
    void importOverModalBill_data() { TestDb::AddKinds(); }
    void importOverModalBill()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        WindowFinder main;
        QVERIFY(prepareReceipts(*env.Db()));
        QPointer<dlgOrder> bill = openReceipt();
        QVERIFY(bill);
        bill->hide();
        QTemporaryDir dir;
        const QString file = writeFile(dir, "lines.csv", "G1,3\nG1,2\n");
        QPointer<dlgImpData> window;
        bool modalOverBill = false, imported = false;
        QList<double> amounts;
        QTimer::singleShot(0, bill.data(), [&] {
            bill->Action(QStringLiteral("import"))->trigger();
            window = shownImportWindow();
            modalOverBill = window && window->windowModality() == Qt::ApplicationModal
                            && QApplication::activeModalWidget() == window.data() && window->Owner() == bill.data();
            if (window && window->LoadFile(file)) {
                FlexGrid &t = window->Table();
                t.SetTextMatrix(1, 1, QStringLiteral("CLCode"));
                emit t.AfterEdit(1, 1);
                t.SetTextMatrix(1, 2, QStringLiteral("Amount"));
                emit t.AfterEdit(1, 2);
                imported = window->Import();
                window->hide();
            }
            for (const auto &line : bill->Lines()->GridLines())
                amounts << line->Amount();
            // Hidden, the bill leaves its modal loop (and goes, as a closed bill does).
            bill->Logic().mbChanged = false;
            bill->hide();
        });
        bill->exec();
        QVERIFY(modalOverBill);
        QVERIFY(imported);
        QCOMPARE(amounts, (QList<double>{3, 2}));

        QPointer<dlgOrder> other = openReceipt();
        QVERIFY(other);
        QVERIFY(!QApplication::activeModalWidget());
        other->Action(QStringLiteral("import"))->trigger();
        QVERIFY(shownImportWindow());
        QCOMPARE(shownImportWindow()->windowModality(), Qt::NonModal);
        other->Logic().mbChanged = false;
        delete other.data();
    }
};

SPADESK_TEST_MAIN(TestLe22ImpData)
} // namespace tst_impdata
#include "tst_impdata.moc"
