// 查看 of a bill's attachment kept on the attachment web server: the finder fetches the file
// from the server into a private copy and hands it to the desktop's viewer, or says plainly
// why it cannot. The server is a small HTTP responder of the test on 127.0.0.1.

#include "../billwindow/DlgOrderFixture.h"
#include "DbAdo.h"
#include "Launcher.h"
#include "RunState.h"
#include "TestDb.h"
#include "TestMain.h"
#include "dlgFindOrder.h"
#include "LocalFileServer.h"
#include "mdlAttach.h"
#include "mdlParmSet.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <QtTest>

#include <sys/stat.h>


namespace tst_findorderwebattach
{
class TestFindOrderWebAttach : public QObject
{
    Q_OBJECT
private slots:
    void init() { ResetRunState(); }

    void viewOpensTheServersFile_data() { TestDb::AddKinds(); }
    void viewOpensTheServersFile()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        windowLayouts();
        Launcher::SetRecording(true);
        Launcher::ClearRecorded();
        LocalFileServer server;
        QVERIFY(server.Listen());
        const QByteArray contents = QByteArrayLiteral("采购合同第一页").repeated(2000);
        server.files.insert(QUrl(QStringLiteral("/docs/S1/合同.txt")).toEncoded(), contents);
        gParmSet().ImgSaveMode = 1;
        gParmSet().ServerHTTP = server.Address();

        QVERIFY(db.ExecuteSqlParams(
            QStringLiteral("Insert Into JXC_IOCK (ID, Code, OrderType, Customer, BillDate, TotalPrice, YSFMoney, YTMoney,"
                           " CheckFlag, FlagE) Values (1, 'S1', 41, '甲', ?, 10, 0, 0, 1, 0)"),
            {QDateTime(QDate::currentDate(), QTime(9, 0))}));
        QVERIFY(db.ExecuteSql("Insert Into JXC_IOCKFJ (ID, ObjID, OrderNo, FileName, FilePath, FileExt) Values "
                              "(11, 1, 1, '合同', 'docs/S1', 'txt'), (12, 1, 2, '报价', 'docs/S1', 'pdf'), "
                              "(13, 1, 3, '合同#2?版', 'docs/S1', 'txt')"));
        dlgFindOrder w;
        w.Init(41);
        w.Load();
        QVERIFY(w.LoadRsOrderToGrid());
        w.grdPage.SetRow(w.grdPage.FixedRows());
        QCOMPARE(w.CurID(), 1);
        const auto fileRow = [&w](const QString &name) {
            for (int r = w.grdProp.FixedRows(); r < w.grdProp.Rows(); ++r)
                if (w.grdProp.TextMatrix(r, w.grdProp.ColIndex(QStringLiteral("FileName"))) == name)
                    return r;
            return -1;
        };

        // The file on the server: fetched whole and opened by the desktop.
        w.grdProp.SetRow(fileRow(QStringLiteral("合同")));
        env.msg.Clear();
        w.WinCmdMsg(1131);
        QVERIFY2(env.msg.calls.isEmpty(), qPrintable(env.msg.LastText()));
        QCOMPARE(Launcher::RecordedCalls().size(), 1);
        const QString opened = Launcher::RecordedCalls().first().mid(5);
        QVERIFY2(opened.endsWith(QStringLiteral("/合同.txt")), qPrintable(opened));
        QFile file(opened);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), contents);

        // A name holding "#" and "?" is asked for whole, escaped; its copy is the user's
        // alone, in a folder only he can enter, and goes when the program ends.
        const QString odd = QStringLiteral("合同#2?版.txt");
        server.files.insert("/docs/S1/" + QUrl::toPercentEncoding(odd), QByteArrayLiteral("第二版"));
        Launcher::ClearRecorded();
        w.grdProp.SetRow(fileRow(QStringLiteral("合同#2?版")));
        env.msg.Clear();
        w.WinCmdMsg(1131);
        QVERIFY2(env.msg.calls.isEmpty(), qPrintable(env.msg.LastText()));
        QCOMPARE(server.asked.last(), "/docs/S1/" + QUrl::toPercentEncoding(odd));
        QCOMPARE(Launcher::RecordedCalls().size(), 1);
        const QString copy = Launcher::RecordedCalls().first().mid(5);
        QCOMPARE(QFileInfo(copy).fileName(), odd);
        QFile copied(copy);
        QVERIFY(copied.open(QIODevice::ReadOnly));
        QCOMPARE(copied.readAll(), QByteArrayLiteral("第二版"));
        const auto mode = [](const QString &path) {
            struct stat st {};
            return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
        };
        QCOMPARE(mode(copy), 0600);
        const QString copyFolder = QFileInfo(copy).absolutePath();
        const QString runFolder = QFileInfo(copyFolder).absolutePath();
        QCOMPARE(mode(copyFolder), 0700);
        QCOMPARE(mode(runFolder), 0700);
        QVERIFY(QFileInfo::exists(opened));
        RemoveWebAttachCopies();
        QVERIFY(!QFileInfo::exists(copy));
        QVERIFY(!QFileInfo::exists(opened));
        QVERIFY(!QFileInfo::exists(runFolder));

        // A copy no program opens is done with at once.
        Launcher::ClearRecorded();
        Launcher::SetRecordedOpenResult(false);
        w.WinCmdMsg(1131);
        QCOMPARE(Launcher::RecordedCalls().size(), 1);
        QVERIFY(!QFileInfo::exists(Launcher::RecordedCalls().first().mid(5)));
        QVERIFY2(env.msg.LastText().startsWith(QStringLiteral("没有可以打开该文件的程序")), qPrintable(env.msg.LastText()));
        Launcher::SetRecordedOpenResult(true);

        // A file the server does not have: told so, nothing opened.
        Launcher::ClearRecorded();
        w.grdProp.SetRow(fileRow(QStringLiteral("报价")));
        w.WinCmdMsg(1131);
        QVERIFY(Launcher::RecordedCalls().isEmpty());
        QVERIFY2(env.msg.LastText().contains(QStringLiteral("附件服务器上没有这个文件")), qPrintable(env.msg.LastText()));
        QVERIFY(env.msg.LastText().contains(QStringLiteral("报价.pdf")));

        // No server address set: told so.
        gParmSet().ServerHTTP.clear();
        env.msg.Clear();
        w.grdProp.SetRow(fileRow(QStringLiteral("合同")));
        w.WinCmdMsg(1131);
        QVERIFY(Launcher::RecordedCalls().isEmpty());
        QVERIFY2(env.msg.LastText().contains(QStringLiteral("附件服务器的地址")), qPrintable(env.msg.LastText()));
        QFile::remove(opened);
    }
};

SPADESK_TEST_MAIN(TestFindOrderWebAttach)
} // namespace tst_findorderwebattach
#include "tst_findorderwebattach.moc"
