// Price files: export into a file made from the template only, import by code and unit,
// and the bill window's commands with their messages.

#include "FileDialogService.h"
#include "GoodsTestUtil.h"
#include "RenameFails.h"
#include "RunState.h"
#include "TestEnv.h"
#include "TestMain.h"
#include "mdlMtlGrid.h"
#include "mdlMtlPrice.h"

#include <QDir>
#include <QtTest>

namespace tst_mdlMtlPrice
{
using namespace GoodsTest;

namespace
{
// The sale price is set to twice the deal price, so a test can tell which of the two a file
// carried. The amount is 2, which the SumP values below rest on.
clsMtlPtr priced(const QString &code, const QString &unit, double cj, double cess = 0, double cost = 0)
{
    auto m = Line(code, 2);
    m->Unit = unit;
    m->Cess = cess;
    m->CostPrice = cost;
    m->SalePrice = cj * 2;
    m->SetCJPrice(cj);
    return m;
}

// Builds the grid anew and attaches the given objects to its rows. A test that keeps a pointer to
// a line can therefore read the import's result from that pointer.
void putLines(FlexGrid &g, const QList<clsMtlPtr> &lines)
{
    MakeGrid(g, {"Code", "Unit", "CJPrice", "Price", "SumP"}, 1, int(lines.size()));
    for (int i = 0; i < lines.size(); ++i)
        UpdateMtlToGrid(g, lines.at(i), i + 1, false);
}

// A file that cannot be opened reads as an empty array.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Opens the price file as a database of its own. -1 stands for a file that does not open or a
// query that fails, which keeps it apart from a valid file with 0 rows.
int priceRows(const QString &path)
{
    DbAdo db;
    db.SetDataSource(path);
    db.SetPassword(QStringLiteral("tarvel_580972"));
    if (!db.OpenConnection())
        return -1;
    RecordsetPtr rs = db.OpenRecordset("Select Count(*) From Pub_CJPrice");
    return rs ? rs->Value(0).toInt() : -1;
}
}  // namespace

class TestMtlPrice : public QObject
{
    Q_OBJECT
private slots:
    void init() { ResetRunState(); }

    void exportFile()
    {
        TestEnv env;
        EnableLog();
        const QString path = env.Path("prices.mtl");
        FlexGrid g;
        // The line with an empty unit is exported like the others, so three rows are expected.
        putLines(g, {priced("A1", "瓶", 9), priced("A2", "", 3), priced("A3", "箱", 20)});
        QString error;
        QVERIFY2(ExportMtlPrice(g, path, &error), qPrintable(error));
        QCOMPARE(priceRows(path), 3);

        // Again with fewer lines: the file is replaced whole, nothing is left beside it.
        putLines(g, {priced("B1", "瓶", 1)});
        QVERIFY(ExportMtlPrice(g, path, &error));
        QCOMPARE(priceRows(path), 1);
        // Hidden files are listed too, since a leftover working file could be one.
        QCOMPARE(QDir(env.Root()).entryList(QDir::Files | QDir::Hidden).filter("prices"),
                 QStringList{"prices.mtl"});

        // A file that cannot take its name keeps the one there byte for byte and says why.
        const QByteArray written = fileBytes(path);
        {
            // Lives in its own block so that renaming works again for the exports further down.
            // The export has to get as far as taking the final name for this failure to show.
            const RenameFails fails;
            putLines(g, {priced("C1", "瓶", 2)});
            QVERIFY(!ExportMtlPrice(g, path, &error));
        }
        QVERIFY2(error.contains(path) && error.contains(QStringLiteral("磁盘读写出错")), qPrintable(error));
        QCOMPARE(fileBytes(path), written);
        QCOMPARE(QDir(env.Root()).entryList(QDir::Files | QDir::Hidden).filter("prices"), QStringList{"prices.mtl"});
        // Looked for separately, because a leftover with such a name need not contain "prices" and
        // would slip past the filter above.
        QCOMPARE(QDir(env.Root()).entryList(QDir::Files | QDir::Hidden).filter(".~"), QStringList{});

        // A failure leaves the chosen file as it was.
        g.SetRows(3);
        QVERIFY(!ExportMtlPrice(g, path, &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(priceRows(path), 1);
        // A missing folder is an error; the export does not create it.
        QVERIFY(!ExportMtlPrice(g, env.Path("no/such/folder/p.mtl"), &error));
        QVERIFY(!QFileInfo::exists(env.Path("no/such/folder/p.mtl")));
        // Export failures are logged under the name of the shared command, so that is the name to
        // search the log for.
        QVERIFY(LogText().contains("ImportExportMtlPrice"));
    }

    void importFile()
    {
        TestEnv env;
        MoneyLenScope money(2);
        const QString path = env.Path("prices.mtl");
        FlexGrid g;
        // A1 with the same unit appears twice, at 9 and then at 7; the import takes the first. The
        // third row differs in unit alone and must not reach the target at a price of 100.
        putLines(g, {priced("A1", "瓶", 9, 10, 4), priced("A1", "瓶", 7), priced("A1", "箱", 100)});
        QVERIFY(ExportMtlPrice(g, path));

        auto target = priced("A1", "瓶", 1, 10);
        auto other = priced("A9", "瓶", 5);
        // An empty unit is no wildcard: this line matches neither of the file's units and keeps
        // its price of 6.
        auto otherUnit = priced("A1", "", 6);
        putLines(g, {target, other, otherUnit});
        QString error;
        QVERIFY2(ImportMtlPrice(g, path, &error), qPrintable(error));
        QCOMPARE(target->CJPrice(), 9.0);
        QCOMPARE(target->CostPrice, 4.0);
        QCOMPARE(target->SalePrice, 18.0);
        QCOMPARE(other->CJPrice(), 5.0);
        QCOMPARE(otherUnit->CJPrice(), 6.0);
        // The row is redrawn from the imported price: 9 x 1.10 tax x 2 pieces = 19.8.
        QCOMPARE(Cell(g, 1, "SumP"), QStringLiteral("19.8"));
        QCOMPARE(Cell(g, 2, "SumP"), QStringLiteral("10"));   // rewritten all the same

        // A bill without lines is no error, but a missing file is.
        FlexGrid empty;
        putLines(empty, {});
        QVERIFY(ImportMtlPrice(empty, path));
        QVERIFY(!ImportMtlPrice(g, env.Path("missing.mtl"), &error));
    }

    void commands()
    {
        TestEnv env;
        ScriptedFileDialogService dialogs;
        FlexGrid g;
        putLines(g, {priced("A1", "瓶", 9)});
        // Each answer is set before the command that asks for it. -1 exports and 1 imports; a
        // cancelled dialog ends the command with no message at all.
        dialogs.AnswerCancel();
        ImportExportMtlPrice(g, -1);
        QCOMPARE(env.msg.calls.size(), 0);
        const QString path = env.Path("p.mtl");
        dialogs.Answer(path);
        ImportExportMtlPrice(g, -1);
        QCOMPARE(env.msg.LastText(), QStringLiteral("已经成功导出！"));
        // Reads the file the export above has just written, so these steps depend on their order.
        dialogs.Answer(path);
        ImportExportMtlPrice(g, 1);
        QCOMPARE(env.msg.LastText(), QStringLiteral("已经成功导入！"));
        // The message starts with a fixed text and goes on with the cause, so the beginning alone
        // is compared.
        dialogs.Answer(env.Path("none/p.mtl"));
        ImportExportMtlPrice(g, -1);
        QVERIFY(env.msg.LastText().startsWith(QStringLiteral("导出价格文件失败：")));
    }
};

SPADESK_TEST_MAIN(TestMtlPrice)
} // namespace tst_mdlMtlPrice
#include "tst_mdlMtlPrice.moc"
