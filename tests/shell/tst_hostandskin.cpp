// Host identity, the single running copy and skins.

#include "AppInfo.h"
#include "ShellFixture.h"
#include "SingleInstance.h"
#include "TestEnv.h"
#include "mdlMachine.h"
#include "mdlSkin.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

class TestHostAndSkin : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        ResetRunState();
        InitSoftName();
    }

    void hostIP_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("expected");
        QTest::newRow("dotted address") << "192.168.0.10" << "192.168.0.10";
        QTest::newRow("blanks around") << "  127.0.0.1 " << "127.0.0.1";
        QTest::newRow("unresolvable") << "no-such-host.invalid" << "";
    }
    void hostIP()
    {
        QFETCH(QString, host);
        QFETCH(QString, expected);
        QCOMPARE(GetHostIP(host), expected);
    }

    void thisComputer()
    {
        const QString ip = GetHostIP();
        QVERIFY(!ip.isEmpty());
        QCOMPARE(ip.count(QLatin1Char('.')), 3);
        QVERIFY(!GetLocalComputerName().isEmpty());
    }

    void userNameWithoutEnvironment()
    {
        const QByteArray user = qgetenv("USER");
        const QByteArray logname = qgetenv("LOGNAME");
        const QByteArray username = qgetenv("USERNAME");
        qunsetenv("USER");
        qunsetenv("LOGNAME");
        qunsetenv("USERNAME");
        const QString none = GetWinUserName();
        qputenv("USER", "kim");
        const QString kim = GetWinUserName();
        qputenv("USER", user);
        qputenv("LOGNAME", logname);
        qputenv("USERNAME", username);
        QCOMPARE(none, QString());
        QCOMPARE(kim, QStringLiteral("kim"));
    }

    void secondCopyIsRefusedAndRaisesTheFirst()
    {
        TestEnv env;
        SingleInstance first(env.ProgramFolder());
        QVERIFY(first.TryLock());
        QSignalSpy raised(&first, &SingleInstance::RaiseRequested);
        SingleInstance second(env.ProgramFolder());
        QVERIFY(!second.TryLock());
        QVERIFY(second.RaiseRunning());
        QTRY_COMPARE(raised.count(), 1);

        // Another installation runs independently.
        SingleInstance other(env.Path(QStringLiteral("elsewhere")));
        QVERIFY(other.TryLock());
    }

    void skins()
    {
        TestEnv env;
        const QString folder = env.ProgramFolder() + QStringLiteral("/Skin");
        QDir().mkpath(folder);
        QFile skin(folder + QStringLiteral("/a.skin"));
        QVERIFY(skin.open(QIODevice::WriteOnly));
        skin.write("[Blue1]\nColor=Blue\nFontSize=NormalSize\nStyleSheet=blue.qss\n"
                   "[Big]\nColor=Blue\nFontSize=LargeSize\nStyleSheet=big.qss\n");
        skin.close();
        QFile qss(folder + QStringLiteral("/blue.qss"));
        QVERIFY(qss.open(QIODevice::WriteOnly));
        qss.write("QWidget { color: blue; }");
        qss.close();

        QWidget w;
        gRun().SkinColor = QStringLiteral("Blue");
        gRun().SkinFontSize = QStringLiteral("NormalSize");
        ApplyFormSkin(&w);
        QCOMPARE(SkinList().size(), 1);
        QCOMPARE(SkinList().first().schemes.size(), 2);
        QCOMPARE(w.styleSheet(), QStringLiteral("QWidget { color: blue; }"));

        gRun().SkinFile = 5;  // beyond the list: plain
        ApplyFormSkin(&w);
        QCOMPARE(w.styleSheet(), QString());

        gRun().SkinFile = 0;
        gRun().SkinType = 3;  // a hand-edited type means no skin
        ApplyFormSkin(&w);
        QCOMPARE(gRun().SkinType, 2);
        QCOMPARE(w.styleSheet(), QString());
        QCOMPARE(SkinList().size(), 1);  // the list stays as it was
    }
};

QTEST_MAIN(TestHostAndSkin)
#include "tst_hostandskin.moc"
