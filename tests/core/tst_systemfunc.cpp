/*
 * Checks a set of small system helpers: month lengths, text splitting, Windows names, font lists,
 * web addresses, an outside tool and toolbar icons. Most are plain input and output checks. Those
 * that would open a page, start a program or show a message run under a TestEnv, and the test
 * reads the recorded launches and messages instead. Run state is reset before each test, because
 * some helpers write shared values such as the icon size.
 */
#include "AppInfo.h"
#include "Launcher.h"
#include "RunState.h"
#include "RunValues.h"
#include "TestEnv.h"
#include "TestMain.h"
#include "mdlReg.h"
#include "mdlSystemFunc.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QToolBar>
#include <QtTest>

namespace tst_systemfunc
{
class TestSystemFunc : public QObject
{
    Q_OBJECT
private slots:
    void init() { ResetRunState(); }

    // Two functions are compared on the same input. They agree for months 1 to 12; outside that
    // range GetDaysOfMonth rolls into the neighbouring year, while GetMonthDays gives 0.
    void daysOfMonth_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("rolling");   // GetDaysOfMonth
        QTest::addColumn<int>("plain");     // GetMonthDays
        QTest::newRow("leap Feb") << 2012 << 2 << 29 << 29;
        QTest::newRow("common Feb") << 2013 << 2 << 28 << 28;
        QTest::newRow("1900 not leap") << 1900 << 2 << 28 << 28;
        QTest::newRow("2000 leap") << 2000 << 2 << 29 << 29;
        QTest::newRow("2100 not leap") << 2100 << 2 << 28 << 28;
        QTest::newRow("April") << 2012 << 4 << 30 << 30;
        QTest::newRow("December") << 2012 << 12 << 31 << 31;
        QTest::newRow("13 is next January") << 2012 << 13 << 31 << 0;
        QTest::newRow("0 is December before") << 2012 << 0 << 31 << 0;
        // The year rolls over too: month 14 of 2011 is February 2012, a leap year, hence 29 and
        // not 28.
        QTest::newRow("14 is next February") << 2011 << 14 << 29 << 0;
        // 40000 is above 32767, the largest signed 16-bit value, and gives 0 instead of rolling
        // on.
        QTest::newRow("month beyond 16 bits") << 2012 << 40000 << 0 << 0;
    }
    void daysOfMonth()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(int, rolling);
        QFETCH(int, plain);
        QCOMPARE(GetDaysOfMonth(year, month), rolling);
        QCOMPARE(GetMonthDays(year, month), plain);
    }

    // The expected tail starts at the first character that takes two bytes in GBK and runs to the
    // end, so Latin text after it is kept, as in 足浴A1. Text without such a character gives an
    // empty tail.
    void textFromDbcs_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("tail");
        QTest::newRow("code blank name") << QStringLiteral("A001 桑拿房") << QStringLiteral("桑拿房");
        QTest::newRow("latin and digits") << QStringLiteral("Room 12b") << QString();
        QTest::newRow("starts Chinese") << QStringLiteral("足浴A1") << QStringLiteral("足浴A1");
        QTest::newRow("full-width digit counts") << QStringLiteral("x１号") << QStringLiteral("１号");
        // The emoji has no GBK code, so it does not start the tail; the search goes on to 中.
        QTest::newRow("not in GBK is skipped") << QStringLiteral("a😀b中") << QStringLiteral("中");
        QTest::newRow("empty") << QString() << QString();
    }
    void textFromDbcs()
    {
        QFETCH(QString, text);
        QFETCH(QString, tail);
        QCOMPARE(GetTextFromDbcs(text), tail);
    }

    void windowsVersionTable()
    {
        // The arguments are platform, major and minor version. On platform 2 a version not in the
        // table gives an empty name, while the unknown platform 3 gives "Failed".
        QCOMPARE(OSNameFromVersion(1, 4, 10), QStringLiteral("Windows 98"));
        QCOMPARE(OSNameFromVersion(2, 5, 1), QStringLiteral("Windows XP"));
        QCOMPARE(OSNameFromVersion(2, 5, 7), QString());
        QCOMPARE(OSNameFromVersion(2, 6, 3), QStringLiteral("Windows Vista"));
        QCOMPARE(OSNameFromVersion(2, 10, 0), QString());
        QCOMPARE(OSNameFromVersion(3, 5, 1), QStringLiteral("Failed"));
        QVERIFY(!GetOSName().isEmpty());
    }

    void fontSizeListAppendsThirtyAndSelectsXiaoWu()
    {
        QComboBox cmb;
        LoadFontSizeList(&cmb);
        QCOMPARE(cmb.count(), 30);
        // Index 11 is the twelfth item, 小五, which is selected after loading.
        QCOMPARE(cmb.currentIndex(), 11);
        QCOMPARE(cmb.currentText(), QStringLiteral("小五"));
        QCOMPARE(cmb.itemData(0).toInt(), 168);
        QCOMPARE(cmb.itemData(2).toInt(), 105);
        QCOMPARE(cmb.itemText(14), QStringLiteral("8"));
        QCOMPARE(cmb.itemText(29), QStringLiteral("36"));
        // The item data is a size number apart from the text: "36" carries 144, four times its
        // value.
        QCOMPARE(cmb.itemData(29).toInt(), 144);
        // A second call does not clear the box. It appends the same thirty again, so index 30 is
        // the first name once more.
        LoadFontSizeList(&cmb);
        QCOMPARE(cmb.count(), 60);
        QCOMPARE(cmb.itemText(30), QStringLiteral("初号"));
    }

    void goWebUrlOpensTrimmedAddress()
    {
        TestEnv env;
        // The blanks around the address are removed before it is opened.
        GoWebURL(QStringLiteral("  http://example.invalid/a  "));
        QCOMPARE(Launcher::RecordedCalls(), QStringList{QStringLiteral("open http://example.invalid/a")});
    }

    void attachUrl_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("url");
        QTest::newRow("bare server") << QStringLiteral("10.0.0.5:8080") << QStringLiteral("http://10.0.0.5:8080/doc/a1.jpg");
        QTest::newRow("with scheme") << QStringLiteral("https://files") << QStringLiteral("https://files/doc/a1.jpg");
        QTest::newRow("capital HTTP") << QStringLiteral("HTTP://files") << QStringLiteral("http://HTTP://files/doc/a1.jpg");
    }
    void attachUrl()
    {
        QFETCH(QString, server);
        QFETCH(QString, url);
        QCOMPARE(GetAttachUrl(server, QStringLiteral("doc/a1.jpg")), url);
    }

    void runToolExe()
    {
        TestEnv env;
        const QString tool = AppInfo::ProgramFolder() + QStringLiteral("/ZqTool.exe");
        // The tool file is missing at this point. Its presence is checked before the number is
        // looked up, so even the unknown 9999 brings up the message, giving two calls.
        RunToolExe(1104);
        RunToolExe(9999);
        QCOMPARE(env.msg.calls.size(), 2);
        QCOMPARE(env.msg.LastText(),
                 QStringLiteral("这项查询在本版本中不可用：没有安装查询工具程序[") + tool + QStringLiteral("]。"));
        QCOMPARE(env.msg.calls.last().icon, int(MsgService::Information));
        QVERIFY(Launcher::RecordedCalls().isEmpty());

        QFile f(tool);
        // An empty file is enough, because only its existence matters: the launcher records the
        // start and runs nothing.
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        env.msg.Clear();
        // Known numbers become the tool's argument, 1027 giving 2 and 1160 giving 5. With the tool
        // present, 9999 does nothing and shows no message.
        RunToolExe(1027);
        RunToolExe(1160);
        RunToolExe(9999);
        QVERIFY(env.msg.calls.isEmpty());
        QCOMPARE(Launcher::RecordedCalls(),
                 QStringList({QStringLiteral("start ") + tool + QStringLiteral(" 2"),
                              QStringLiteral("start ") + tool + QStringLiteral(" 5")}));
    }

    void iconSizeKeepsUnknownTypeButStoresIt()
    {
        TestEnv env;
        QToolBar bar;
        SetIconSize(&bar, 2);
        QCOMPARE(bar.iconSize(), QSize(32, 32));
        QCOMPARE(ReadSetting(QStringLiteral("ShowIconSize")).toString(), QStringLiteral("2"));
        // Type 5 has no size of its own, so the bar stays at 32, but the number still goes into
        // both the run state and the saved setting.
        SetIconSize(&bar, 5);
        QCOMPARE(bar.iconSize(), QSize(32, 32));
        QCOMPARE(gRun().ShowIconSize, 5);
        QCOMPARE(ReadSetting(QStringLiteral("ShowIconSize")).toString(), QStringLiteral("5"));
        SetIconSize(&bar, 0);
        QCOMPARE(bar.iconSize(), QSize(16, 16));
    }

    void toolbarIconsFollowButtonKeys()
    {
        QPixmap red(8, 8);
        red.fill(Qt::red);
        const QIcon redIcon(red);
        // The picture source is a function from key to icon and returns an empty icon for keys it
        // does not know.
        SetToolbarImageList([redIcon](const QString &key) {
            return key == QLatin1String("Save") ? redIcon : QIcon();
        });
        QToolBar bar;
        QAction *save = bar.addAction(QStringLiteral("保存"));
        save->setObjectName(QStringLiteral("Save"));
        QAction *unknown = bar.addAction(QStringLiteral("x"));
        // A button whose key has no picture loses the icon it had.
        unknown->setObjectName(QStringLiteral("NoPicture"));
        unknown->setIcon(redIcon);
        // Without an object name there is no key to look up, so this button keeps its icon.
        QAction *noKey = bar.addAction(QStringLiteral("y"));
        noKey->setIcon(redIcon);
        QAction *sep = bar.addSeparator();
        // The separator carries a key that has a picture, which shows that separators are skipped
        // because of their kind, not for lack of a key.
        sep->setObjectName(QStringLiteral("Save"));

        InitToolbarIcons(&bar);
        // The picture source is shared, not part of the bar, so it is taken out again to keep it
        // from reaching later tests.
        SetToolbarImageList(nullptr);

        QVERIFY(!save->icon().isNull());
        QVERIFY(unknown->icon().isNull());
        QVERIFY(!noKey->icon().isNull());
        QVERIFY(sep->icon().isNull());
    }
};

SPADESK_TEST_MAIN(TestSystemFunc)
} // namespace tst_systemfunc
#include "tst_systemfunc.moc"
