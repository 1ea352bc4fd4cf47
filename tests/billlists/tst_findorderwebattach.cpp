// 查看 of a bill's attachment kept on the attachment web server: the finder fetches the file
// from the server into a temporary file and hands it to the desktop's viewer, or says plainly
// why it cannot. The server is a small HTTP responder of the test on 127.0.0.1.

#include "../billwindow/DlgOrderFixture.h"
#include "DbAdo.h"
#include "Launcher.h"
#include "RunState.h"
#include "TestDb.h"
#include "dlgFindOrder.h"
#include "mdlParmSet.h"

#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

namespace
{
// Answers GET requests for the files it holds (by their escaped path); 404 for the rest.
class FileServer : public QObject
{
public:
    QHash<QByteArray, QByteArray> files;
    QList<QByteArray> asked;

    bool Listen()
    {
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *s = m_server.nextPendingConnection()) {
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
                connect(s, &QTcpSocket::readyRead, this, [this, s] { answer(s); });
            }
        });
        return m_server.listen(QHostAddress::LocalHost);
    }
    QString Address() const { return QStringLiteral("127.0.0.1:%1").arg(m_server.serverPort()); }

private:
    QTcpServer m_server;
    QHash<QTcpSocket *, QByteArray> m_pending;

    void answer(QTcpSocket *s)
    {
        QByteArray &request = m_pending[s];
        request += s->readAll();
        if (!request.contains("\r\n\r\n"))
            return;
        const QByteArray path = request.split(' ').value(1);
        m_pending.remove(s);
        asked << path;
        const auto it = files.constFind(path);
        const QByteArray body = it == files.constEnd() ? QByteArray("not here") : *it;
        s->write((it == files.constEnd() ? QByteArray("HTTP/1.1 404 Not Found\r\n") : QByteArray("HTTP/1.1 200 OK\r\n"))
                 + "Content-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
        s->disconnectFromHost();
    }
};
}  // namespace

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
        FileServer server;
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
                              "(11, 1, 1, '合同', 'docs/S1', 'txt'), (12, 1, 2, '报价', 'docs/S1', 'pdf')"));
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

QTEST_MAIN(TestFindOrderWebAttach)
#include "tst_findorderwebattach.moc"
