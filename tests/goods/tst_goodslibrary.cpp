// Goods libraries: saving keeps the library's other tables and never leaves a half-written
// or emptied file; importing replaces groups and goods with their IDs and links, replaces
// (not doubles) the bills of materials of the imported goods, and is all or nothing, on
// both engines.

#include "FileDialogService.h"
#include "GoodsLibrary.h"
#include "GoodsWindow.h"
#include "TestMain.h"
#include "mdlGrid.h"
#include "mdlRights.h"
#include "GoodsTestUtil.h"
#include "RenameFails.h"
#include "RunState.h"
#include "TestDb.h"

#include <QCryptographicHash>
#include <QDir>
#include <QtTest>

namespace tst_goodslibrary
{
using namespace GoodsTest;

namespace
{
int count(DbAdo &db, const QString &sql)
{
    RecordsetPtr rs = db.OpenRecordset(sql);
    return rs ? rs->RecordCount() : -1;
}

QByteArray digest(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1) : QByteArray();
}

// A library file with two groups, three goods and the list of G1; extraCode adds a goods
// (a second "G2" breaks the unique code).
QString makeLibrary(const TestEnv &env, const QString &name, const QString &extraCode = QString())
{
    const QString path = env.Path(name);
    QFile::remove(path);
    if (!QFile::copy(GoodsLibraryTemplate(), path))
        return QString();
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    DbAdoPtr lib = OpenGoodsLibrary(path);
    if (!lib)
        return QString();
    DbAdo &db = *lib;
    bool ok = db.ExecuteSql("Insert Into Pub_CJGroup (ID, ParentID, OrderNo, Code, Name) Values (7, 0, 1, '07', '库一')") &&
              db.ExecuteSql("Insert Into Pub_CJGroup (ID, ParentID, OrderNo, Code, Name) Values (8, 7, 1, '08', '库二')") &&
              db.ExecuteSql("Insert Into Pub_CJB (ID, GroupID, Code, Name, SalePrice) Values (31, 8, 'G1', '套餐', 99)") &&
              db.ExecuteSql("Insert Into Pub_CJB (ID, GroupID, Code, Name) Values (32, 8, 'G2', '毛巾')") &&
              db.ExecuteSql("Insert Into Pub_CJB (ID, GroupID, Code, Name) Values (33, 7, 'G3', '茶水')") &&
              db.ExecuteSql("Insert Into SC_BOM (ID, ParentCode, Code, Amount, OrderNo) Values (1, 'G1', 'G2', 2, 1)") &&
              db.ExecuteSql("Insert Into SC_BOM (ID, ParentCode, Code, Amount, OrderNo) Values (2, 'G1', 'G3', 1, 2)");
    // A library of an older make without the unique code index.
    if (ok && !extraCode.isEmpty())
        ok = db.ExecuteSql("Drop Index ux_Pub_CJB_Code") && db.ExecuteSqlParams("Insert Into Pub_CJB (ID, GroupID, Code, Name) Values (34, 7, ?, 'x')", {extraCode});
    return ok ? path : QString();
}
}  // namespace

class TestGoodsLibrary : public QObject
{
    Q_OBJECT
private slots:
    void init() { ResetRunState(); }

    // Import twice: the goods and groups are the library's with their IDs and links, the
    // list of G1 replaces the account set's (old rows of G1 gone, other lists kept), and the
    // counts are those imported.
    void import_data() { TestDb::AddKinds(); }
    void import()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        QVERIFY(AddGoods(db, 5, "OLD", "旧商品"));
        QVERIFY(db.ExecuteSql("Insert Into SC_BOM (ID, ParentCode, Code, Amount) Values (40, 'G1', 'OLD', 1)"));
        QVERIFY(db.ExecuteSql("Insert Into SC_BOM (ID, ParentCode, Code, Amount) Values (41, 'OTHER', 'OLD', 1)"));
        const QString lib = makeLibrary(env, "lib.mtl");
        QVERIFY(!lib.isEmpty());
        for (int pass = 0; pass < 2; ++pass) {
            GoodsLibraryCounts c;
            QString error;
            QVERIFY2(ImportGoodsLibrary(db, lib, &c, &error), qPrintable(error));
            QCOMPARE(c.groups, 2);
            QCOMPARE(c.goods, 3);
            QCOMPARE(c.boms, 2);
        }
        QCOMPARE(count(db, "Select ID From Pub_CJB"), 3);
        QCOMPARE(count(db, "Select ID From Pub_CJB Where ID=31 And GroupID=8 And Code='G1'"), 1);
        QCOMPARE(count(db, "Select ID From Pub_CJGroup Where ID=8 And ParentID=7"), 1);
        QCOMPARE(count(db, "Select ID From SC_BOM Where ParentCode='G1'"), 2);
        QCOMPARE(count(db, "Select ID From SC_BOM Where ParentCode='OTHER'"), 1);
    }

    // A library that cannot go in whole (a repeated code), or a file that is no library,
    // leaves the catalogue as it was.
    void importAllOrNothing_data() { TestDb::AddKinds(); }
    void importAllOrNothing()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        QVERIFY(AddGoods(db, 5, "OLD", "旧商品"));
        const int goods = count(db, "Select ID From Pub_CJB");
        const int groups = count(db, "Select ID From Pub_CJGroup");
        const QString bad = makeLibrary(env, "bad.mtl", "G2");
        QVERIFY(!bad.isEmpty());
        QString error;
        QVERIFY(!ImportGoodsLibrary(db, bad, nullptr, &error));
        QVERIFY(!error.isEmpty());
        QFile junk(env.Path("junk.mtl"));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write("not a database");
        junk.close();
        QVERIFY(!ImportGoodsLibrary(db, junk.fileName(), nullptr, &error));
        QCOMPARE(count(db, "Select ID From Pub_CJB Where Code='OLD'"), 1);
        QCOMPARE(count(db, "Select ID From Pub_CJB"), goods);
        QCOMPARE(count(db, "Select ID From Pub_CJGroup"), groups);
    }

    // Saving over a library replaces its catalogue and keeps its price rows; a library
    // opened in place of the account set saves its own goods; the open files themselves and
    // a file that is no library are refused and stay as they were.
    void save()
    {
        TESTDB_OPEN(env, 0);
        DbAdo &db = *env.Db();
        QVERIFY(AddGoods(db, 5, "A1", "可乐"));
        QVERIFY(db.ExecuteSql("Insert Into SC_BOM (ID, ParentCode, Code, Amount) Values (1, 'A1', 'A1X', 1)"));
        const int goods = count(db, "Select ID From Pub_CJB");  // A1 and the account set's own
        const QString target = makeLibrary(env, "out.mtl");
        {
            DbAdoPtr lib = OpenGoodsLibrary(target);
            QVERIFY(lib->ExecuteSql("Insert Into Pub_CJPrice (ID, Code, SalePrice) Values (1, 'P', 3)"));
        }
        GoodsLibraryCounts c;
        QString error;
        QVERIFY2(SaveGoodsLibrary(db, target, &c, &error), qPrintable(error));
        QCOMPARE(c.goods, goods);
        {
            DbAdoPtr lib = OpenGoodsLibrary(target);
            QVERIFY(lib);
            QCOMPARE(count(*lib, "Select ID From Pub_CJB"), goods);
            QCOMPARE(count(*lib, "Select ID From Pub_CJB Where Code='A1'"), 1);
            QCOMPARE(count(*lib, "Select ID From SC_BOM"), 1);
            QCOMPARE(count(*lib, "Select ID From Pub_CJPrice"), 1);
            // The library as source: its goods go to a new file made from the template.
            const QString copy = env.Path("copy.mtl");
            QVERIFY2(SaveGoodsLibrary(*lib, copy, &c, &error), qPrintable(error));
            DbAdoPtr second = OpenGoodsLibrary(copy);
            QCOMPARE(count(*second, "Select ID From Pub_CJB Where Code='A1'"), 1);
            // Never into the file being read.
            const QByteArray before = digest(target);
            QVERIFY(!SaveGoodsLibrary(*lib, target, nullptr, &error));
            QCOMPARE(digest(target), before);
        }
        // A library that cannot take its name keeps the one there byte for byte and says why.
        {
            const QByteArray before = digest(target);
            const RenameFails fails;
            QVERIFY(!SaveGoodsLibrary(db, target, nullptr, &error));
            QVERIFY2(error.contains(target) && error.contains(QStringLiteral("磁盘读写出错")), qPrintable(error));
            QCOMPARE(digest(target), before);
            QCOMPARE(QDir(env.Root()).entryList(QDir::Files | QDir::Hidden).filter(".~"), QStringList{});
        }
        const QByteArray account = digest(db.DataSource());
        QVERIFY(!SaveGoodsLibrary(db, db.DataSource(), nullptr, &error));
        QCOMPARE(digest(db.DataSource()), account);

        QFile junk(env.Path("junk.mtl"));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write("notes of the day");
        junk.close();
        QVERIFY(!SaveGoodsLibrary(db, junk.fileName(), nullptr, &error));
        QVERIFY(junk.open(QIODevice::ReadOnly));
        QCOMPARE(junk.readAll(), QByteArray("notes of the day"));
    }

    // In the window: a non-administrator is refused before any dialog; an opened library
    // becomes the window's data (its goods listed and deleted there, not in the account
    // set); the import reports what went in.
    void window()
    {
        TESTDB_OPEN(env, 0);
        DbAdo &db = *env.Db();
        QVERIFY(AddGoods(db, 5, "OLD", "旧商品"));
        const int goods = count(db, "Select ID From Pub_CJB");
        const QString lib = makeLibrary(env, "lib.mtl");
        InitGridDispFromDB();
        ScriptedFileDialogService files;
        class Ui : public GoodsWindowUi
        {
            int EditRecord(const GoodsRecordRequest &) override { return 0; }
        } ui;
        GoodsWindow w;
        w.SetUi(&ui);
        w.Init(0, nullptr, nullptr);
        w.Load();

        auto p = std::make_shared<clsPerm>();
        p->UserID = gUserID;
        p->MsgID = 1073;
        p->RoleID = "1073";
        p->PermString = "XXXXXXXXXX";
        gPermDict.insert(p->Key(), p);
        w.ProcImpMtlFile();
        QVERIFY(files.requests.isEmpty());
        QCOMPARE(env.msg.LastText(), AdminOnlyText());
        gPermDict.clear();

        files.Answer(lib);
        w.GroupToolbar("Open");
        QVERIFY(w.LibraryOpen());
        QCOMPARE(w.grdPage.Rows() - w.grdPage.FixedRows(), 3);
        QVERIFY(w.treeGroup.Nodes().Find("7K"));
        w.grdPage.SetRow(w.grdPage.FindRow("G3", -1, w.grdPage.ColIndex("Code")));
        env.msg.Answer(MsgService::Yes);
        w.ProcDelMtlInfo();
        DbAdoPtr check = OpenGoodsLibrary(lib);
        QCOMPARE(count(*check, "Select ID From Pub_CJB"), 2);
        QCOMPARE(count(db, "Select ID From Pub_CJB"), goods);

        w.Init(0, nullptr, nullptr);
        w.Load();
        files.Answer(lib);
        w.GroupToolbar("ImpMtl");
        QCOMPARE(env.msg.LastText(), QStringLiteral("导入成功，共导入分组2个、商品2个、物料结构2行，请退出该界面后，再重新开启！"));
        QCOMPARE(count(db, "Select ID From Pub_CJB"), 2);
    }
};

SPADESK_TEST_MAIN(TestGoodsLibrary)
} // namespace tst_goodslibrary
#include "tst_goodslibrary.moc"
