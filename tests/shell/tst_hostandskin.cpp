// Host identity, the single running copy and skins.

#include "AppInfo.h"
#include "ShellFixture.h"
#include "SingleInstance.h"
#include "TestEnv.h"
#include "TestMain.h"
#include "frmAbout.h"
#include "ProgramVersion.h"
#include "mdlMachine.h"
#include "mdlSkin.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QApplication>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <QWidget>

namespace tst_hostandskin
{
// Checks that the machine can name itself, that one program folder admits one running copy, that
// the about box shows its licence and build, and that skins go on and come off. Tests needing a
// program folder or a window build their own TestEnv. The skin tests reach process-wide state:
// gRun() holds the chosen skin, and LoadSkin changes the style, font and palette of the whole
// QApplication. The program version in the about box and the user name variables are process-wide
// too, so the tests that alter them put a value back before they end.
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
        // Names under .invalid are reserved never to resolve, so this row reaches the failure
        // path, which answers with empty text.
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
        // Three dots are the form of an IPv4 address, so an IPv6 answer or a bare host name fails
        // here without the test knowing the machine's real address.
        QCOMPARE(ip.count(QLatin1Char('.')), 3);
        QVERIFY(!GetLocalComputerName().isEmpty());
    }

    void userNameWithoutEnvironment()
    {
        const QByteArray user = qgetenv("USER");
        const QByteArray logname = qgetenv("LOGNAME");
        const QByteArray username = qgetenv("USERNAME");
        // All three variables go, so that no fallback among them can supply a name for the first
        // call.
        qunsetenv("USER");
        qunsetenv("LOGNAME");
        qunsetenv("USERNAME");
        const QString none = GetWinUserName();
        // The other two are still unset, so "kim" can only have come from USER.
        qputenv("USER", "kim");
        const QString kim = GetWinUserName();
        qputenv("USER", user);
        qputenv("LOGNAME", logname);
        qputenv("USERNAME", username);
        // The comparisons wait until the variables are written back: a failing QCOMPARE returns at
        // once and would leave later tests with the altered environment.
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
        // The lock goes by folder: first still holds it for this one, so second must be turned
        // away although both live in the same process.
        QVERIFY(!second.TryLock());
        QVERIFY(second.RaiseRunning());
        // The request reaches first through the event loop, so the check keeps processing events
        // until the signal arrives; a plain comparison could run too early.
        QTRY_COMPARE(raised.count(), 1);

        // Another installation runs independently.
        SingleInstance other(env.Path(QStringLiteral("elsewhere")));
        QVERIFY(other.TryLock());
    }

    // The about box states the licence the program is given under, not a copying ban.
    void aboutStatesTheLicence()
    {
        TestEnv env;
        frmAbout about;
        QStringList texts;
        for (QLabel *l : about.findChildren<QLabel *>())
            texts << l->text();
        // Label texts are joined so that the checks hold whichever label carries the wording.
        const QString all = texts.join(QLatin1Char('\n'));
        QVERIFY2(all.contains(QStringLiteral("GPL-3.0-or-later")), qPrintable(all));
        QVERIFY2(all.contains(QStringLiteral("GNU 通用公共许可证")), qPrintable(all));
        QVERIFY2(!all.contains(QStringLiteral("不得复制")), qPrintable(all));
    }

    // The about box names the version of the sources the program was built from (the one the
    // build took: cmake_tst_sourcestamp tests how), and says so where it knows none.
    void aboutNamesTheBuild()
    {
        TestEnv env;
        const auto buildLine = [](const QString &version) {
            // The version is set before the box is built and cleared right after, so the label
            // must take its text during construction. A null string stands for the version of the
            // build itself.
            ProgramVersion::SetCurrent(version);
            frmAbout about;
            ProgramVersion::SetCurrent(QString());
            QLabel *l = about.findChild<QLabel *>(QStringLiteral("lblBuild"));
            return l ? l->text() : QString();
        };
        const QString built = ProgramVersion::Current();
        // A build that knows no version of its own has nothing to compare here.
        if (!built.isEmpty())
            QCOMPARE(buildLine(QString()), QStringLiteral("程序版本：") + built);
        QCOMPARE(buildLine(QStringLiteral("2026-12-17 09:10:11 0123abcdef")), QStringLiteral("程序版本：2026-12-17 09:10:11 0123abcdef"));
        const QString unknown = buildLine(QStringLiteral(""));
        QVERIFY2(unknown.startsWith(QStringLiteral("程序版本：未知")) && unknown.contains(QStringLiteral("git archive")),
                 qPrintable(unknown));
    }

    void skins()
    {
        TestEnv env;
        const QString folder = env.ProgramFolder() + QStringLiteral("/Skin");
        QDir().mkpath(folder);
        QFile skin(folder + QStringLiteral("/a.skin"));
        QVERIFY(skin.open(QIODevice::WriteOnly));
        // Schemes are picked by colour and font size together: Blue with NormalSize matches Blue1
        // and so blue.qss. Big shares the colour but not the size, and its style sheet is never
        // written.
        skin.write("[Blue1]\nColor=Blue\nFontSize=NormalSize\nStyleSheet=blue.qss\n"
                   "[Big]\nColor=Blue\nFontSize=LargeSize\nStyleSheet=big.qss\n");
        // Closing flushes the text to disk before ApplyFormSkin reads the file.
        skin.close();
        QFile qss(folder + QStringLiteral("/blue.qss"));
        QVERIFY(qss.open(QIODevice::WriteOnly));
        qss.write("QWidget { color: blue; }");
        qss.close();

        QWidget w;
        gRun().SkinColor = QStringLiteral("Blue");
        gRun().SkinFontSize = QStringLiteral("NormalSize");
        ApplyFormSkin(&w);
        // The skin file first, then the program's own skins, one per Qt style.
        QCOMPARE(SkinList().size(), 1 + QStyleFactory::keys().size());
        QCOMPARE(SkinList().first().schemes.size(), 2);
        QCOMPARE(w.styleSheet(), QStringLiteral("QWidget { color: blue; }"));

        gRun().SkinFile = 5;  // beyond the list: plain
        ApplyFormSkin(&w);
        QCOMPARE(w.styleSheet(), QString());

        gRun().SkinFile = 0;
        // The file index is valid again, so the type alone must turn the skin off. ApplyFormSkin
        // also writes 2 back into the run state in place of the 3.
        gRun().SkinType = 3;  // a hand-edited type means no skin
        ApplyFormSkin(&w);
        QCOMPARE(gRun().SkinType, 2);
        QCOMPARE(w.styleSheet(), QString());
        QCOMPARE(SkinList().size(), 1 + QStyleFactory::keys().size());  // the list stays as it was
    }

    // The program's own skins really change the look, each part only when its option is on;
    // no skin brings the plain look back.
    void ownSkinsApply()
    {
        TestEnv env;
        QWidget w;
        // The plain look is noted before any skin is loaded, as the reference for the checks after
        // removal.
        const QFont plain = QApplication::font();
        const QColor plainWindow = QApplication::palette().color(QPalette::Window);
        const QString style = QStyleFactory::keys().constFirst();
        const QList<SkinFile> own = EnumerateStyleSkins();
        QCOMPARE(own.size(), QStyleFactory::keys().size());
        QCOMPARE(own.first().schemes.size(), 12);
        QCOMPARE(own.first().schemes.at(11).color, QStringLiteral("深色"));

        // A built-in skin is named by "style:" and the Qt style's key, its scheme by colour and
        // font size with a bar between them.
        LoadSkin(&w, QStringLiteral("style:") + style, QStringLiteral("深色|大字体"));
        // Case is ignored because a style's name and its factory key may differ in it.
        QCOMPARE(QApplication::style()->name().toLower(), style.toLower());
        QVERIFY(QApplication::palette().color(QPalette::Window).lightness() < 100);
        QVERIFY(QApplication::font().pointSizeF() > plain.pointSizeF());

        LoadSkin(&w, QString(), QString());
        QCOMPARE(QApplication::font().pointSizeF(), plain.pointSizeF());
        QCOMPARE(QApplication::palette().color(QPalette::Window), plainWindow);

        // With 4 as the options the same scheme must darken the window yet leave the font at its
        // plain size.
        LoadSkin(&w, QStringLiteral("style:") + style, QStringLiteral("深色|大字体"), 4);  // colours only
        QVERIFY(QApplication::palette().color(QPalette::Window).lightness() < 100);
        QCOMPARE(QApplication::font().pointSizeF(), plain.pointSizeF());
        // The application is shared, so the skin comes off before the next test.
        LoadSkin(&w, QString(), QString());
    }
};

SPADESK_TEST_MAIN(TestHostAndSkin)
} // namespace tst_hostandskin
#include "tst_hostandskin.moc"
