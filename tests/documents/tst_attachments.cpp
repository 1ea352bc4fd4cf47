// Attached files: where a copy goes in the photo folder, the thumbnail list with its rows
// (names typed with quotes, deleting only on Yes), the record's one picture (the old one
// goes only once the new one is stored), the bytes of a file, the web page of thumbnails and
// the server folder names.

#include "DbAdo.h"
#include "FileDialogService.h"
#include "FlexGrid.h"
#include "Launcher.h"
#include "RefuseWrites.h"
#include "RunState.h"
#include "RunValues.h"
#include "TestDb.h"
#include "TestMain.h"
#include "VbRuntime.h"
#include "mdlDraw.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QtTest>

namespace tst_attachments
{
QVariant one(DbAdo &db, const QString &sql)
{
    RecordsetPtr rs = db.OpenRecordset(sql);
    return rs && !rs->Eof() ? rs->Value(0) : QVariant(QStringLiteral("<none>"));
}

// The photo folder and a folder of files to attach.
void folders(const TestEnv &env)
{
    QDir().mkpath(env.Path("Image"));
    QDir().mkpath(env.Path("src"));
    gRun().DftPathPhoto = env.Path("Image");
}

QString picture(const QString &path, Qt::GlobalColor color = Qt::red)
{
    QImage img(8, 8, QImage::Format_RGB32);
    img.fill(color);
    img.save(path, "PNG");
    return path;
}

class TestAttachments : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        ResetRunState();
        ResetThumbnails();
        Launcher::SetRecording(true);
        Launcher::ClearRecorded();
    }
    void copyNames();
    void webPage_data();
    void webPage();
    void folderNames();
    void fileBytes();
    void listView_data() { TestDb::AddKinds(); }
    void listView();
    void recordPicture_data() { TestDb::AddKinds(); }
    void recordPicture();
};

void TestAttachments::copyNames()
{
    TestEnv env;
    folders(env);
    const QString src = picture(env.Path("src/photo.jpg"));
    QCOMPARE(PhotoCopyPath(src), env.Path("Image/photo.jpg"));
    picture(env.Path("Image/photo.jpg"));
    picture(env.Path("Image/photo_1.jpg"));
    QCOMPARE(PhotoCopyPath(src), env.Path("Image/photo_2.jpg"));
    // A file picked from the photo folder is used where it lies.
    QCOMPARE(PhotoCopyPath(env.Path("Image/photo.jpg")), env.Path("Image/photo.jpg"));
}

void TestAttachments::webPage_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("ext");
    QTest::addColumn<QString>("base");
    QTest::addColumn<bool>("isPicture");
    QTest::newRow("http kept") << "http://srv" << "jpg" << "http://srv" << true;
    QTest::newRow("prefix added") << "srv:8080" << "png" << "http://srv:8080" << true;
    QTest::newRow("capital HTTP is not http") << "HTTP://srv" << "gif" << "http://HTTP://srv" << true;
    QTest::newRow("capital extension") << "http://srv" << "JPG" << "http://srv" << true;
    QTest::newRow("document") << "http://srv" << "doc" << "http://srv" << false;
}

void TestAttachments::webPage()
{
    QFETCH(QString, server);
    QFETCH(QString, ext);
    QFETCH(QString, base);
    QFETCH(bool, isPicture);
    TESTDB_OPEN(tdb, TestDb::Local);
    DbAdo &db = *tdb.Db();
    QVERIFY(db.ExecuteSqlParams(QStringLiteral("Insert Into Mem_Img (ID, ObjID, FileName, FilePath, FileExt) Values (1, 7, 'a', '会员/附件', ?)"),
                                {ext}));
    RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select * From Mem_Img"));
    QVERIFY(rs);
    const QString address = base + "/会员/附件/a." + ext;
    const QString page = HttpPicPage(*rs, server);
    QVERIFY(page.startsWith("<table><tr><td><a href=" + address + " target=_blank>"));
    QVERIFY(page.contains("src=" + (isPicture ? address : base + "/word.jpg") + " border=0"));
    QVERIFY(page.endsWith("<td>a." + ext + " </td></tr></table>"));

    FlexGrid grid;
    const int rows = grid.Rows();
    QVERIFY(LoadHttpPic(nullptr, grid, nullptr).isEmpty());
    QCOMPARE(grid.Rows(), rows);
}

void TestAttachments::folderNames()
{
    QCOMPARE(GetFileUrlName("张三", "", "附件", 0), QStringLiteral("附件"));
    QCOMPARE(GetFileUrlName("张三", "", "附件", 1), QStringLiteral("张三/附件"));
    QCOMPARE(GetFileUrlName("张三", "x", "附件", 2), QStringLiteral("张三_x"));
    QCOMPARE(GetFileUrlName("张三", "x", "附件", 3), QString());
}

void TestAttachments::fileBytes()
{
    TestEnv env;
    QByteArray field("old");
    QFile(env.Path("empty.txt")).open(QIODevice::WriteOnly);
    QVERIFY(!FileToField(field, env.Path("empty.txt")));
    QCOMPARE(field, QByteArray("old"));
    QCOMPARE(env.msg.LastText(), env.Path("empty.txt") + " 无内容或不存在 !");
    QFile f(env.Path("d.bin"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(8192, 'x'));  // whole chunks only
    f.close();
    QVERIFY(FileToField(field, env.Path("d.bin")));
    QCOMPARE(field.size(), 8192);
}

// Adding copies the file, takes the typed name (or the file's own on cancel) and shows the
// item; renaming writes any typed text as it is; deleting asks and keeps the row on No; on
// the server the file's bytes go with the row and a missing copy is written back to open it.
void TestAttachments::listView()
{
    QFETCH(int, kind);
    TESTDB_OPEN(tdb, kind);
    DbAdo &db = *tdb.Db();
    folders(tdb);
    const QString a = picture(tdb.Path("src/a.png"));
    const QString b = picture(tdb.Path("src/b.png"), Qt::blue);
    ScriptedFileDialogService dialogs;
    QListWidget lv;
    lv.setProperty("tag", QStringLiteral("30104"));

    dialogs.AnswerCancel();
    QCOMPARE(ListViewAddPics(&lv, db, "Mem_Img", "ContB", "ObjID", 7), 0);
    dialogs.Answer(QStringList{a, b});
    tdb.msg.AnswerInput(QStringLiteral("合同'扫描"));
    QCOMPARE(ListViewAddPics(&lv, db, "Mem_Img", "ContB", "ObjID", 7), 2);
    QCOMPARE(lv.count(), 2);
    QCOMPARE(one(db, "Select Count(*) From Mem_Img Where ObjID=7").toInt(), 2);
    QCOMPARE(one(db, "Select FileName From Mem_Img Where ID=1").toString(), QStringLiteral("合同'扫描"));
    QCOMPARE(one(db, "Select FilePath From Mem_Img Where ID=2").toString(), tdb.Path("Image/b.png"));
    QVERIFY(QFile::exists(tdb.Path("Image/a.png")));
    QCOMPARE(one(db, "Select Count(*) From Mem_Img Where ContB Is Not Null").toInt(), kind == TestDb::Server ? 2 : 0);

    RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select * From Mem_Img Where ObjID=7 Order By ID"));
    LoadListViewPic(&lv, rs.get());
    QCOMPARE(lv.count(), 2);
    QCOMPARE(lv.item(1)->text(), QStringLiteral("b"));
    LoadListViewPic(&lv, nullptr);
    QCOMPARE(lv.count(), 0);
    LoadListViewPic(&lv, rs.get());

    lv.setCurrentRow(1);
    lv.item(1)->setSelected(true);
    tdb.msg.AnswerInput(QStringLiteral("it's 50%_"));
    QVERIFY(ListViewRenamePic(&lv, db, "Mem_Img"));
    QCOMPARE(one(db, "Select FileName From Mem_Img Where ID=2").toString(), QStringLiteral("it's 50%_"));
    QCOMPARE(lv.item(1)->text(), QStringLiteral("it's 50%_"));

    // Opening: the copy; on the server a copy that is gone comes back from the row.
    QFile::remove(tdb.Path("Image/b.png"));
    const QString opened = ListViewOpenPic(&lv, db, "Mem_Img");
    QCOMPARE(opened.isEmpty(), kind != TestDb::Server);
    QCOMPARE(QFile::exists(tdb.Path("Image/b.png")), kind == TestDb::Server);

    tdb.msg.Answer(MsgService::No);
    QVERIFY(!ListViewDelPic(&lv, db, "Mem_Img"));
    QCOMPARE(one(db, "Select Count(*) From Mem_Img").toInt(), 2);
    tdb.msg.Answer(MsgService::Yes);
    QVERIFY(ListViewDelPic(&lv, db, "Mem_Img"));
    QCOMPARE(one(db, "Select Count(*) From Mem_Img").toInt(), 1);
    QCOMPARE(lv.count(), 1);
    lv.clearSelection();
    lv.setCurrentItem(nullptr);
    QVERIFY(!ListViewDelPic(&lv, db, "Mem_Img"));
}

// The record keeps one picture: a new one replaces the old row once it is stored; when it
// cannot be stored the old picture stays.
void TestAttachments::recordPicture()
{
    QFETCH(int, kind);
    TESTDB_OPEN(tdb, kind);
    DbAdo &db = *tdb.Db();
    folders(tdb);
    ScriptedFileDialogService dialogs;
    QLabel box;
    box.resize(40, 40);
    dialogs.Answer(picture(tdb.Path("src/one.png")));
    QVERIFY(SetObjPicture(&box, db, "Pub_CJImg", "ContB", "ObjID", 5));
    QCOMPARE(one(db, "Select FileName From Pub_CJImg Where ObjID=5").toString(), QStringLiteral("one"));
    QCOMPARE(box.property("tag").toString(), tdb.Path("src/one.png"));
    QVERIFY(!box.pixmap().isNull());

    dialogs.Answer(picture(tdb.Path("src/two.png")));
    QVERIFY(SetObjPicture(&box, db, "Pub_CJImg", "ContB", "ObjID", 5));
    QCOMPARE(one(db, "Select Count(*) From Pub_CJImg Where ObjID=5").toInt(), 1);
    QCOMPARE(one(db, "Select FileName From Pub_CJImg Where ObjID=5").toString(), QStringLiteral("two"));

    QVERIFY(RefuseWrites(db, "Pub_CJImg", "INSERT", "NEW.ObjID = 5"));
    dialogs.Answer(picture(tdb.Path("src/three.png")));
    QVERIFY(!SetObjPicture(&box, db, "Pub_CJImg", "ContB", "ObjID", 5));
    QCOMPARE(one(db, "Select Count(*) From Pub_CJImg Where ObjID=5").toInt(), 1);
    QCOMPARE(one(db, "Select FileName From Pub_CJImg Where ObjID=5").toString(), QStringLiteral("two"));
    QCOMPARE(box.property("tag").toString(), tdb.Path("src/two.png"));

    dialogs.AnswerCancel();
    QVERIFY(!SetObjPicture(&box, db, "Pub_CJImg", "ContB", "ObjID", 5));
}

SPADESK_TEST_MAIN(TestAttachments)
} // namespace tst_attachments
#include "tst_attachments.moc"
