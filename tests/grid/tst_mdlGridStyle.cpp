/*
 * Checks the export of grid definitions to a file and their import back into the system database.
 * Changes made in the database between the two steps show whether an import really restores the
 * rows. The scripted dialog supplies the file name, so its answer has to be queued before
 * GridDispImpExp is called; the other functions take the path directly. Results are read with
 * value, from the system database or from the exported file opened through openFile.
 */
#include "DbAdo.h"
#include "FileDialogService.h"
#include "GridTestUtil.h"
#include "RunState.h"
#include "TestDb.h"
#include "TestMain.h"
#include "mdlGrid.h"
#include "mdlGridStyle.h"

#include <QFile>
#include <QtTest>

namespace tst_mdlGridStyle
{
// A failed query or an empty result gives an invalid QVariant, which reads as 0 or as an empty
// text in the comparisons.
QVariant value(DbAdo &db, const QString &sql)
{
    RecordsetPtr rs = db.OpenRecordset(sql);
    return rs && !rs->Eof() ? rs->Value(0) : QVariant();
}

// Opens an exported file as a local database through a connection of its own. The caller owns it;
// a null pointer means that it could not be opened.
std::unique_ptr<DbAdo> openFile(const QString &path)
{
    auto db = std::make_unique<DbAdo>();
    db->SetDbKind(DbAdo::KindLocal);
    db->SetDataSource(path);
    return db->OpenConnection() ? std::move(db) : nullptr;
}

class TestGridStyle : public QObject
{
    Q_OBJECT
private slots:
    void init() { ResetRunState(); }

    void exportsAndImports()
    {
        TESTDB_OPEN(tdb, TestDb::Local);
        GridTest::EnableLog();
        // Loads the definitions into the global collection, where the caption is checked again
        // after the import.
        InitGridDispFromDB();
        DbAdo &sys = *gDbSys;
        ScriptedFileDialogService files;
        const QString path = tdb.Path("styles.grd");

        // export twice into a new file: one list row, one set of detail rows with their IDs
        files.Answer(path);
        // Direction -1 exports and 1 imports.
        GridDispImpExp(-1, nullptr, 110, 0, 0);
        QVERIFY(tdb.msg.Saw(QStringLiteral("成功导出！")));
        // The second export goes into the same file and must replace the first: the counts below
        // stay at 1 and 8 instead of doubling.
        QVERIFY(GridDispExportFile(path, nullptr, 110, 0, 0));
        {
            // The block ends this connection before the file is imported.
            auto f = openFile(path);
            QVERIFY(f);
            QCOMPARE(value(*f, "Select Count(*) From GridList Where GridType=110").toInt(), 1);
            QCOMPARE(value(*f, "Select Count(*) From GridDisp Where GridType=110").toInt(), 8);
            QCOMPARE(value(*f, "Select Min(ID) From GridDisp Where GridType=110").toInt(),
                     value(sys, "Select Min(ID) From GridDisp Where GridType=110").toInt());
        }

        // import replaces the grid type's rows and lays the grid out again
        QVERIFY(sys.ExecuteSql("Delete From GridDisp Where GridType=110 And [Key]='ID'"));
        // One row is now deleted and the others have a wrong caption, so the import has to add as
        // well as overwrite.
        QVERIFY(sys.ExecuteSql("Update GridDisp Set Caption='x' Where GridType=110"));
        FlexGrid grid;
        InitGridByType(grid, 110, true, 0);
        files.Answer(path);
        GridDispImpExp(1, &grid, 110, 0, 0);
        QCOMPARE(tdb.msg.LastText(), QStringLiteral("成功导入"));
        QCOMPARE(value(sys, "Select Count(*) From GridDisp Where GridType=110").toInt(), 8);
        QCOMPARE(value(sys, "Select Caption From GridDisp Where GridType=110 And [Key]='Action'").toString(),
                 QStringLiteral("动作"));
        // The loaded page must show the new caption too, not just the table.
        QCOMPARE(gGridDispCol.Page(110)->Item(QStringLiteral("Action"))->Caption, QStringLiteral("动作"));

        // a definition the file lacks fails the whole import: nothing changes, the user is told
        QVERIFY(sys.ExecuteSql("Update GridDisp Set Caption='y' Where GridType=110"));
        // The file holds 110 with 0 and 0, not with 5. The eight captions 'y' show that the old
        // rows were not deleted before the failure.
        QVERIFY(!GridDispImportFile(path, nullptr, 110, 5, 0));
        QVERIFY(tdb.msg.LastText().startsWith(QStringLiteral("导入失败")));
        QCOMPARE(value(sys, "Select Count(*) From GridDisp Where GridType=110 And Caption='y'").toInt(), 8);

        // a cancelled choice does nothing; a file that is no database is reported
        files.AnswerCancel();
        // Counting the messages shows that cancelling stays silent.
        const int before = tdb.msg.calls.size();
        GridDispImpExp(1, nullptr, 110, 0, 0);
        QCOMPARE(tdb.msg.calls.size(), before);
        QFile bad(tdb.Path("bad.grd"));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("not a database");
        bad.close();
        QVERIFY(!GridDispImportFile(bad.fileName(), nullptr, 110, 0, 0));
        QCOMPARE(value(sys, "Select Count(*) From GridDisp Where GridType=110").toInt(), 8);
    }

    void exportsAll()
    {
        TESTDB_OPEN(tdb, TestDb::Local);
        DbAdo &sys = *gDbSys;
        const QString path = tdb.Path("all.grd");
        // The second argument is a further condition for the selection and has to begin with "and"
        // in small letters.
        QVERIFY(GridDispExportAllFile(path, "and GridType In (110, 120)"));
        {
            auto f = openFile(path);
            QVERIFY(f);
            QCOMPARE(value(*f, "Select Count(*) From GridList").toInt(), 2);
        }
        // "And" in capitals is no "and": the selection fails and is reported
        QVERIFY(!GridDispExportAllFile(tdb.Path("all2.grd"), "And GridType=110"));
        QVERIFY(tdb.msg.LastText().startsWith(QStringLiteral("导出失败")));

        QVERIFY(sys.ExecuteSql("Delete From GridDisp Where GridType In (110, 120)"));
        QVERIFY(GridDispImportAllFile(path));
        // 13 rows are the eight of type 110 and five of type 120.
        QCOMPARE(value(sys, "Select Count(*) From GridDisp Where GridType In (110, 120)").toInt(), 13);

        // no template: the message, nothing written
        QVERIFY(QFile::remove(GridStyleTemplatePath()));
        // An export starts from the template file, so without it the call stops before the target
        // file is created.
        QVERIFY(!GridDispExportFile(tdb.Path("x.grd"), nullptr, 110, 0, 0));
        QCOMPARE(tdb.msg.LastText(), QStringLiteral("模版文件") + GridStyleTemplatePath() + QStringLiteral("不存在，无法导出！"));
        QVERIFY(!QFile::exists(tdb.Path("x.grd")));
    }
};

SPADESK_TEST_MAIN(TestGridStyle)
} // namespace tst_mdlGridStyle
#include "tst_mdlGridStyle.moc"
