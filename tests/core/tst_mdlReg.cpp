// The settings store, combo-box histories and window placement in the registry.

#include "AppInfo.h"
#include "DbAdo.h"
#include "Registry.h"
#include "RunState.h"
#include "RunValues.h"
#include "SqlDialect.h"
#include "TestEnv.h"
#include "TestMain.h"
#include "mdlReg.h"

#include <QComboBox>
#include <QFile>
#include <QWidget>
#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QtTest>
#include <memory>

namespace tst_mdlReg
{
// Both branches hang below this key: one for window places and combo-box histories, one for named
// settings. In ini mode the full settings path also serves as the section name.
const QString kBase = QStringLiteral("SOFTWARE\\Tarvel\\spadesk");

// Settings live either in the registry or in an ini file, and window places either in the registry
// or in a database table. Each test starts in registry mode and switches over itself where it
// needs the other store. Places are stored in twips while widgets work in pixels, hence
// PixelsToTwips wherever stored numbers are written or compared.
class TstMdlReg : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestEnv> env;

    QString configIni() const { return env->ProgramFolder() + QStringLiteral("/Config.ini"); }
    // Naming an ini file is what switches the settings over; a test that never calls this works on
    // the registry.
    void toIniMode() { SetIniFile(configIni()); }

    // The installation's configuration database with an empty RegPostion.
    void openEmptyPlacementTable(DbAdo &db)
    {
        db.SetDbKind(DbAdo::KindLocal);
        db.SetDataSource(env->DataFolder() + QStringLiteral("/zqcfg.sys"));
        db.SetPassword(QStringLiteral("wb907"));
        // A failed check leaves just this helper and not the test that called it. Callers
        // therefore have to look at QTest::currentTestFailed() before they go on.
        QVERIFY2(db.OpenConnection(), qPrintable(db.LastError()));
        // Rows already in the table would upset the row counts and first-load checks of the tests,
        // so it is emptied.
        QVERIFY(db.ExecuteSql(QStringLiteral("Delete From RegPostion")));
    }

private slots:
    void init()
    {
        ResetRunState();
        env = std::make_unique<TestEnv>();
        // The two branch names are joined to the base with a backslash. Their spelling is part of
        // the stored path, so a change would leave existing entries unread.
        InitRegPath(kBase, QStringLiteral("Postion"), QStringLiteral("Setting"));
    }
    void cleanup()
    {
        env.reset();
    }

    void keyPaths()
    {
        QCOMPARE(RegPositionPath(), kBase + QStringLiteral("\\Postion"));
        QCOMPARE(RegSettingPath(), kBase + QStringLiteral("\\Setting"));
        QVERIFY(!IsSettingIniMode());
        toIniMode();
        QVERIFY(IsSettingIniMode());
    }

    // ---- named settings ----

    void iniMode_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QByteArray>("line");
        // What is read back differs from what was written in two ways: it is always text in these
        // rows, and blanks at both ends are gone.
        QTest::addColumn<QVariant>("readBack");  // default "dft"
        QTest::newRow("integer") << QVariant(5) << QByteArray("Opt=5") << QVariant("5");
        QTest::newRow("flag") << QVariant(true) << QByteArray("Opt=True") << QVariant("True");
        QTest::newRow("real") << QVariant(2.5) << QByteArray("Opt=2.5") << QVariant("2.5");
        // The blanks do reach the file; it is the reading that trims them.
        QTest::newRow("blanks") << QVariant("  ab  ") << QByteArray("Opt=  ab  ") << QVariant("ab");
        // An entry that is present but empty reads like a missing one, so an empty text cannot be
        // told from a value never stored.
        QTest::newRow("empty text") << QVariant(QString()) << QByteArray("Opt=") << QVariant("dft");
        QTest::newRow("no value") << QVariant() << QByteArray("Opt=") << QVariant("dft");
        QTest::newRow("date") << QVariant(QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5)))
                              << QByteArray("Opt=2024-01-02 03:04:05") << QVariant("2024-01-02 03:04:05");
        QTest::newRow("chinese") << QVariant(QStringLiteral("路径")) << QByteArray("Opt=\xE8\xB7\xAF\xE5\xBE\x84")
                                 << QVariant(QStringLiteral("路径"));
    }
    void iniMode()
    {
        QFETCH(QVariant, value);
        QFETCH(QByteArray, line);
        QFETCH(QVariant, readBack);
        toIniMode();
        WriteSetting(QStringLiteral("Opt"), value);
        QFile f(configIni());
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The whole file is compared: the section header is the full settings path, and both lines
        // end in CRLF.
        QCOMPARE(f.readAll(), QByteArray("[SOFTWARE\\Tarvel\\spadesk\\Setting]\r\n") + line + "\r\n");
        // The name is looked up in lower case although it was written as Opt, so case does not
        // matter.
        QCOMPARE(ReadSetting(QStringLiteral("opt"), QStringLiteral("dft")), readBack);
        // Ini mode replaces the registry and does not write to both.
        QVERIFY(Registry::ValueNames(RegSettingPath()).isEmpty());
    }

    void iniModeDefaults()
    {
        toIniMode();
        // In ini mode the default is turned into text as well: 7 comes back as "7" and false as
        // "False". Callers must not expect the type they passed in.
        QCOMPARE(ReadSetting(QStringLiteral("Never"), 7), QVariant(QStringLiteral("7")));
        QCOMPARE(ReadSetting(QStringLiteral("Never"), false), QVariant(QStringLiteral("False")));
        const QVariant null = QVariant::fromValue(nullptr);
        // A null default is the exception and comes back as null, so a caller can use it to detect
        // a missing entry.
        QCOMPARE(ReadSetting(QStringLiteral("Never"), null).metaType().id(), int(QMetaType::Nullptr));
        WriteSetting(QStringLiteral("Null"), null);
        WriteSetting(QStringLiteral("List"), QVariantList{1, 2});
        // Neither a null nor a list can be written as a line. Both calls are dropped without
        // creating the file.
        QVERIFY(!QFile::exists(configIni()));
    }

    void registryMode_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QVariant>("readBack");
        QTest::newRow("integer") << QVariant(5) << QVariant(5);
        // The registry keeps a flag as a number, -1 for true and 0 for false, and it comes back as
        // an integer.
        QTest::newRow("true") << QVariant(true) << QVariant(-1);
        QTest::newRow("false") << QVariant(false) << QVariant(0);
        // A real number is stored as text, so its type is lost here too.
        QTest::newRow("real") << QVariant(0.1) << QVariant("0.1");
        QTest::newRow("text") << QVariant("a b") << QVariant("a b");
        // Text that looks like a number entry must stay text and not be read as the number 5.
        QTest::newRow("text like a number tag") << QVariant("dword:5") << QVariant("dword:5");
        // Neither an empty variant nor a null leaves a value behind, so reading gives the default.
        QTest::newRow("no value") << QVariant() << QVariant("dft");
        QTest::newRow("null") << QVariant::fromValue(nullptr) << QVariant("dft");
    }
    void registryMode()
    {
        QFETCH(QVariant, value);
        QFETCH(QVariant, readBack);
        WriteSetting(QStringLiteral("Opt"), value);
        const QVariant got = ReadSetting(QStringLiteral("OPT"), QStringLiteral("dft"));
        QCOMPARE(got, readBack);
        // Numbers of different types can compare equal as variants, so the type is checked
        // separately; otherwise a true coming back as something other than an integer could slip
        // through.
        QCOMPARE(got.metaType(), readBack.metaType());
    }

    void registryModeMissingGivesDefaultItself()
    {
        // Unlike ini mode, the registry hands the default back with its type: 7 stays an integer.
        QCOMPARE(ReadSetting(QStringLiteral("Never"), 7), QVariant(7));
        QCOMPARE(ReadSetting(QStringLiteral("Never"), 1.5), QVariant(1.5));
    }

    void forcedRegistryInIniMode()
    {
        toIniMode();
        // The last argument forces the registry even while an ini file is set.
        SetRegValue(HKEY_CURRENT_USER, RegSettingPath(), QStringLiteral("Forced"), 3, true);
        QCOMPARE(GetRegValue(HKEY_CURRENT_USER, RegSettingPath(), QStringLiteral("Forced"), 0, true), QVariant(3));
        // The ordinary reader follows the ini file and does not fall back to the registry, so the
        // forced value stays invisible to it.
        QCOMPARE(ReadSetting(QStringLiteral("Forced"), QStringLiteral("none")), QVariant(QStringLiteral("none")));
    }

    // ---- key deletion ----

    void deleteKeys()
    {
        WriteSetting(QStringLiteral("A"), 1);
        SetRegValue(HKEY_CURRENT_USER, RegPositionPath() + QStringLiteral("\\frmMain"), QStringLiteral("State"), 2);
        // frmA holds no value of its own here, just the key Deep below it. Deleting the tree has
        // to remove both levels.
        SetRegValue(HKEY_CURRENT_USER, RegPositionPath() + QStringLiteral("\\frmA\\Deep"), QStringLiteral("X"), 1);
        QVERIFY(DeleteRegKeyTree(HKEY_CURRENT_USER, RegPositionPath() + QStringLiteral("\\frmA")));
        QVERIFY(Registry::SubKeys(RegPositionPath() + QStringLiteral("\\frmA")).isEmpty());
        // Deleting a key that is no longer there reports false, so the result tells whether
        // anything was removed.
        QVERIFY(!DeleteRegKeyTree(HKEY_CURRENT_USER, RegPositionPath() + QStringLiteral("\\frmA")));
        DeletePositionKey();
        QVERIFY(Registry::SubKeys(RegPositionPath()).isEmpty());
        // Removing the window places must leave the named settings alone; they go with the call
        // that follows.
        QCOMPARE(ReadSetting(QStringLiteral("A"), 0), QVariant(1));
        DeleteSettingKey();
        QCOMPARE(ReadSetting(QStringLiteral("A"), 0), QVariant(0));
    }

    // ---- combo-box histories ----

    void comboHistory()
    {
        QWidget frm;
        frm.setObjectName(QStringLiteral("dlgFind"));
        QComboBox cmb(&frm);
        cmb.setObjectName(QStringLiteral("cmbCode"));
        cmb.addItems({QStringLiteral("A01"), QStringLiteral("二号"), QString()});
        SaveComboList(&frm, &cmb);
        // The form's object name gives the key and the combo box's name gives the value. Each item
        // is followed by a CR, so the empty third item shows up as the second of the two CRs at
        // the end.
        QCOMPARE(Registry::Read(RegPositionPath() + QStringLiteral("\\dlgFind"), QStringLiteral("cmbCode")),
                 QStringLiteral("A01\r二号\r\r"));

        QComboBox other(&frm);
        other.setObjectName(QStringLiteral("cmbCode"));
        other.addItem(QStringLiteral("kept"));
        LoadComboList(&frm, &other);
        // Loading adds to what the box already holds: one item of its own and three stored ones
        // make four.
        QCOMPARE(other.count(), 4);
        QCOMPARE(other.itemText(0), QStringLiteral("kept"));
        QCOMPARE(other.itemText(2), QStringLiteral("二号"));
        QCOMPARE(other.itemText(3), QString());
    }

    void comboHistoryPieces()
    {
        QWidget frm;
        frm.setObjectName(QStringLiteral("dlgFind"));
        QComboBox cmb(&frm);
        cmb.setObjectName(QStringLiteral("cmbName"));
        // Saved as "two", CR, "lines", CR, this one item reads back as two.
        cmb.addItem(QStringLiteral("two\rlines"));
        SaveComboList(&frm, &cmb);
        cmb.clear();
        LoadComboList(&frm, &cmb);
        QCOMPARE(cmb.count(), 2);  // a CR inside an item splits it
        // A last piece without its CR is no item; nothing stored adds nothing.
        SetRegValue(HKEY_CURRENT_USER, RegPositionPath() + QStringLiteral("\\dlgFind"), QStringLiteral("cmbName"),
                    QStringLiteral("a\rb"), true);
        cmb.clear();
        LoadComboList(&frm, &cmb);
        QCOMPARE(cmb.count(), 1);
        cmb.setObjectName(QStringLiteral("cmbNever"));
        LoadComboList(&frm, &cmb);
        // Nothing is stored under cmbNever, so the count stays at the one item loaded before.
        QCOMPARE(cmb.count(), 1);
    }

    // ---- window placement, registry store ----

    void fitRectToScreens_data()
    {
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<QRect>("fitted");
        QTest::newRow("inside") << QRect(10, 10, 100, 100) << QRect(10, 10, 100, 100);
        // The right edge would be at 1950 while the screen ends at 1920, so the window moves left
        // to 1820 and keeps its size. It goes to the first screen, which holds 70 of its 100
        // pixels.
        QTest::newRow("off the right") << QRect(1850, 10, 100, 100) << QRect(1820, 10, 100, 100);
        QTest::newRow("on the second screen") << QRect(2000, 100, 300, 200) << QRect(2000, 100, 300, 200);
        // A rectangle that touches no screen is brought to the first in the list, at its nearest
        // corner.
        QTest::newRow("nowhere: first screen") << QRect(-5000, -5000, 300, 200) << QRect(0, 0, 300, 200);
        // Size is reduced just when the screen is too small for it: 3000 by 2000 becomes 1920 by
        // 1040.
        QTest::newRow("too big") << QRect(0, 0, 3000, 2000) << QRect(0, 0, 1920, 1040);
    }
    void fitRectToScreens()
    {
        QFETCH(QRect, rect);
        QFETCH(QRect, fitted);
        // The second screen lies directly to the right of the first and is less high, so a
        // position at x 2000 is valid there and must not be pulled back.
        const QList<QRect> screens{QRect(0, 0, 1920, 1040), QRect(1920, 0, 1280, 1024)};
        QCOMPARE(FitRectToScreens(rect, screens), fitted);
    }

    // The inside of a window is kept on a screen together with its frame: a title bar never
    // lands above the screen's top, where the window could not be reached to move it.
    void fitFormToScreens_data()
    {
        QTest::addColumn<QRect>("inside");
        QTest::addColumn<QRect>("fitted");
        QTest::newRow("inside") << QRect(100, 100, 300, 200) << QRect(100, 100, 300, 200);
        // With a title bar of 24 pixels an inside at y 10 would put the frame at -14, so the
        // inside moves down to 24.
        QTest::newRow("title bar above the top") << QRect(100, 10, 300, 200) << QRect(100, 24, 300, 200);
        QTest::newRow("frame off the left") << QRect(0, 100, 300, 200) << QRect(2, 100, 300, 200);
        // The lowest place for the inside is 1040 less 2 for the frame and 200 for the height,
        // which is 838.
        QTest::newRow("off the bottom") << QRect(100, 1000, 300, 200) << QRect(100, 838, 300, 200);
        // The frame takes 4 pixels of the width and 26 of the height, leaving 1916 by 1014 for the
        // inside.
        QTest::newRow("too big") << QRect(0, 0, 3000, 2000) << QRect(2, 24, 1916, 1014);
    }
    void fitFormToScreens()
    {
        QFETCH(QRect, inside);
        QFETCH(QRect, fitted);
        // Left, top, right and bottom: a thin border with a title bar at the top.
        const QMargins frame(2, 24, 2, 2);
        QCOMPARE(FitFormToScreens(inside, frame, {QRect(0, 0, 1920, 1040)}), fitted);
        // Without a frame the result must be the same as that of the plain rectangle function.
        QCOMPARE(FitFormToScreens(inside, QMargins(), {QRect(0, 0, 1920, 1040)}), FitRectToScreens(inside, {QRect(0, 0, 1920, 1040)}));
    }

    // A window opened, left by its user and closed again and again comes back where he left
    // it every time, whether it is placed before it shows or once it is up (as the print
    // window is when it loads), with whatever frame the window system draws around it.
    void placementSurvivesOpens_data()
    {
        QTest::addColumn<bool>("placedWhenUp");
        QTest::newRow("placed before it shows") << false;
        QTest::newRow("placed once it is up") << true;
    }
    void placementSurvivesOpens()
    {
        QFETCH(bool, placedWhenUp);
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        const QRect left(area.x() + 120, area.y() + 90, 360, 240);
        // Ten rounds make a small error add up. If saving and loading disagreed about the frame,
        // the window would wander a little with each opening. Each round uses a new dialog, so the
        // place can come from the store alone.
        for (int open = 0; open < 10; ++open) {
            QDialog dlg;
            dlg.setObjectName(QStringLiteral("dlgOpened"));
            if (!placedWhenUp)
                LoadFormPos(&dlg);
            dlg.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dlg));
            if (placedWhenUp)
                LoadFormPos(&dlg);
            // The first round finds nothing stored and sets the place; the other nine have to get
            // it from LoadFormPos.
            if (open == 0)
                dlg.setGeometry(left);  // where the user leaves it
            // A window system may apply a new geometry some time after the call, so the check is
            // repeated until it holds or times out. Saving before that could store a passing
            // state.
            QTRY_COMPARE(dlg.geometry(), left);
            SaveFormPos(&dlg);
        }
    }

    // A place stored above the screen (a title bar that climbed off it) comes back with the
    // whole window, title bar included, on the screen.
    void placementAboveTheScreenComesBack()
    {
        QWidget owner;
        owner.show();  // a shown window tells the frame the window system draws
        QVERIFY(QTest::qWaitForWindowExposed(&owner));
        const QString key = RegPositionPath() + QStringLiteral("\\dlgClimbed");
        SetRegValue(HKEY_CURRENT_USER, key, QStringLiteral("State"), 0, true);
        SetRegValue(HKEY_CURRENT_USER, key, QStringLiteral("Left"), PixelsToTwips(200), true);
        // This value is given in twips directly; at 96 dpi it means 10 pixels above the top edge.
        SetRegValue(HKEY_CURRENT_USER, key, QStringLiteral("Top"), -150, true);
        SetRegValue(HKEY_CURRENT_USER, key, QStringLiteral("Width"), PixelsToTwips(300), true);
        SetRegValue(HKEY_CURRENT_USER, key, QStringLiteral("Height"), PixelsToTwips(200), true);
        QDialog dlg;
        dlg.setObjectName(QStringLiteral("dlgClimbed"));
        LoadFormPos(&dlg);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        // frameGeometry includes the title bar, which geometry leaves out, so the whole window is
        // tested. The check is repeated because the frame may be known some time after showing.
        QTRY_VERIFY2(area.contains(dlg.frameGeometry()), qPrintable(QStringLiteral("frame %1,%2 inside %3,%4")
                                                                       .arg(dlg.frameGeometry().x())
                                                                       .arg(dlg.frameGeometry().y())
                                                                       .arg(dlg.x())
                                                                       .arg(dlg.geometry().y())));
        // The window is moved back and not shrunk, since it fits the screen.
        QCOMPARE(dlg.size(), QSize(300, 200));
    }

    void registryPlacementRoundTrip()
    {
        QWidget frm;
        frm.setObjectName(QStringLiteral("frmDemo"));
        frm.move(40, 30);
        frm.resize(300, 200);
        SaveFormPos(&frm);
        const QString key = RegPositionPath() + QStringLiteral("\\frmDemo");
        // The fallback of -9 is no state or width that is saved here, so a missing value cannot
        // pass for a stored 0.
        QCOMPARE(QueryRegDword(key, QStringLiteral("State"), -9), 0);
        QCOMPARE(QueryRegDword(key, QStringLiteral("Width"), -9), PixelsToTwips(300));

        QWidget again;
        again.setObjectName(QStringLiteral("frmDemo"));
        // A different place and size make sure that the values checked below come from the store
        // and not from the widget itself.
        again.move(5, 5);
        again.resize(100, 100);
        LoadFormPos(&again);
        QCOMPARE(again.pos(), QPoint(40, 30));
        QCOMPARE(again.size(), QSize(300, 200));

        // Keeping the position restores only the size.
        QWidget kept;
        kept.setObjectName(QStringLiteral("frmDemo"));
        kept.move(7, 8);
        LoadFormPos(&kept, true);
        QCOMPARE(kept.pos(), QPoint(7, 8));
        QCOMPARE(kept.size(), QSize(300, 200));
    }

    void registryPlacementStates()
    {
        QWidget frm;
        frm.setObjectName(QStringLiteral("frmDemo"));
        frm.move(40, 30);
        frm.resize(300, 200);
        SaveFormPos(&frm);
        frm.move(0, 0);
        frm.resize(500, 400);
        frm.setWindowState(Qt::WindowMaximized);
        // Size and position were changed before this save so that a save writing them by mistake
        // would show: the stored width must still be 300 and not 500.
        SaveFormPos(&frm);  // only the state
        const QString key = RegPositionPath() + QStringLiteral("\\frmDemo");
        QCOMPARE(QueryRegDword(key, QStringLiteral("State"), -9), 2);
        QCOMPARE(QueryRegDword(key, QStringLiteral("Width"), -9), PixelsToTwips(300));

        QWidget again;
        again.setObjectName(QStringLiteral("frmDemo"));
        LoadFormPos(&again);
        // The normal bounds are applied before the state, so leaving the maximised state can bring
        // the window back to them.
        QCOMPARE(again.geometry(), QRect(40, 30, 300, 200));
        QVERIFY(again.windowState() & Qt::WindowMaximized);

        // A window that was closed while minimised must not come back minimised, where its user
        // might miss it. It opens in the normal state instead.
        frm.setWindowState(Qt::WindowMinimized);
        SaveFormPos(&frm);
        QWidget third;
        third.setObjectName(QStringLiteral("frmDemo"));
        LoadFormPos(&third);
        QCOMPARE(third.windowState() & (Qt::WindowMinimized | Qt::WindowMaximized), Qt::WindowStates());
    }

    void registryPlacementDefaultsAndSuffix()
    {
        QWidget frm;
        frm.setObjectName(QStringLiteral("dlgOrder"));
        frm.move(1, 1);
        frm.resize(100, 100);
        // Never saved: the caller's defaults (twips), 0 meaning the window's own value.
        LoadFormPosEx(&frm, QStringLiteral("11"), false, PixelsToTwips(60), 0, PixelsToTwips(320), 0, 0);
        QCOMPARE(frm.pos(), QPoint(60, 1));
        QCOMPARE(frm.size(), QSize(320, 100));
        // The suffix is joined to the object name, giving the key dlgOrder11. One window class can
        // so keep several places; saving under dlgOrder afterwards must not touch the 320 stored
        // here.
        SaveFormPosEx(&frm, QStringLiteral("11"));
        frm.resize(200, 150);
        SaveFormPos(&frm);
        QCOMPARE(QueryRegDword(RegPositionPath() + QStringLiteral("\\dlgOrder11"), QStringLiteral("Width"), 0), PixelsToTwips(320));
        QCOMPARE(QueryRegDword(RegPositionPath() + QStringLiteral("\\dlgOrder"), QStringLiteral("Width"), 0), PixelsToTwips(200));
    }

    // A dialog with no place of its own is not pinned to the screen's corner: it opens
    // centred over its owner.
    void unplacedDialogOpensOverItsOwner()
    {
        QWidget owner;
        owner.setGeometry(QGuiApplication::primaryScreen()->availableGeometry().adjusted(100, 100, -100, -100));
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner));
        QDialog dlg(&owner);
        dlg.setObjectName(QStringLiteral("dlgNeverPlaced"));
        // Left and top are 0, which here means no place is known, while width and height are
        // given. The size is therefore set at once and the position is left to the centring.
        LoadFormPos(&dlg, false, 0, 0, PixelsToTwips(200), PixelsToTwips(120));
        QCOMPARE(dlg.size(), QSize(200, 120));
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        // The centres are compared with some tolerance, since frame sizes and rounding differ
        // between window systems.
        QVERIFY(qAbs(dlg.frameGeometry().center().x() - owner.frameGeometry().center().x()) < 20);
        QVERIFY(qAbs(dlg.frameGeometry().center().y() - owner.frameGeometry().center().y()) < 40);

        // Once placed, it comes back where it was.
        dlg.move(owner.x() + 10, owner.y() + 10);
        // The geometry is read back and not calculated, because move sets the corner of the frame
        // while geometry describes the inside.
        const QRect placed = dlg.geometry();
        dlg.hide();
        SaveFormPos(&dlg);
        QDialog again(&owner);
        again.setObjectName(QStringLiteral("dlgNeverPlaced"));
        LoadFormPos(&again);
        QCOMPARE(again.geometry(), placed);
    }

    void storedZeroSizeAndOffScreenAreMended()
    {
        const QString key = RegPositionPath() + QStringLiteral("\\frmDemo");
        SetRegValue(HKEY_CURRENT_USER, key, QStringLiteral("State"), 0, true);
        SetRegValue(HKEY_CURRENT_USER, key, QStringLiteral("Left"), PixelsToTwips(50), true);
        SetRegValue(HKEY_CURRENT_USER, key, QStringLiteral("Top"), PixelsToTwips(60), true);
        // A stored size of 0 would make the window invisible. It is taken as not stored, so the
        // window keeps its own 200 by 150, but the stored position is still used.
        SetRegValue(HKEY_CURRENT_USER, key, QStringLiteral("Width"), 0, true);
        SetRegValue(HKEY_CURRENT_USER, key, QStringLiteral("Height"), 0, true);
        QWidget frm;
        frm.setObjectName(QStringLiteral("frmDemo"));
        frm.resize(200, 150);
        LoadFormPos(&frm);
        QCOMPARE(frm.size(), QSize(200, 150));
        QCOMPARE(frm.pos(), QPoint(50, 60));

        // A placement saved on a larger screen comes back on the available area.
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        // The left edge lies 500 pixels beyond the right end of the available area. Top keeps the
        // value stored above, so just the horizontal place has to be mended.
        SetRegValue(HKEY_CURRENT_USER, key, QStringLiteral("Left"), PixelsToTwips(area.right() + 500), true);
        SetRegValue(HKEY_CURRENT_USER, key, QStringLiteral("Width"), PixelsToTwips(150), true);
        SetRegValue(HKEY_CURRENT_USER, key, QStringLiteral("Height"), PixelsToTwips(100), true);
        LoadFormPos(&frm);
        QVERIFY2(area.contains(QRect(frm.pos(), frm.size())), qPrintable(QStringLiteral("%1,%2").arg(frm.x()).arg(frm.y())));
    }

    // ---- window placement, table RegPostion ----

    void tablePlacement()
    {
        DbAdo db;
        openEmptyPlacementTable(db);
        // A failure inside the helper does not end this test by itself, and going on without an
        // open database would only add misleading failures.
        if (QTest::currentTestFailed())
            return;
        // From here on places are read from and written to the table instead of the registry.
        SetPositionDb(&db);
        QVERIFY(IsPositionDbMode());

        // The recordset is opened anew for each look, so it shows what the last save or load
        // wrote. SqlText turns the name into a quoted SQL literal.
        auto rows = [&db](const QString &name) {
            return db.OpenRecordset(QStringLiteral("Select * From RegPostion Where Name =") + SqlText(name));
        };

        // First load of a window never saved: a row with its own placement; it stays put.
        QWidget frm;
        frm.setObjectName(QStringLiteral("frmDemo"));
        frm.move(40, 30);
        frm.resize(300, 200);
        // Loading writes as well: a window without a row gets one from its current bounds. None of
        // the defaults is applied, not even state 2.
        LoadFormPos(&frm, false, 1000, 1000, 10000, 7000, 2);  // defaults count only in the registry
        QCOMPARE(frm.pos(), QPoint(40, 30));
        QCOMPARE(frm.size(), QSize(300, 200));
        QVERIFY(!(frm.windowState() & Qt::WindowMaximized));
        RecordsetPtr rs = rows(QStringLiteral("frmDemo"));
        QVERIFY(rs && rs->RecordCount() == 1);
        QCOMPARE(rs->Value(QStringLiteral("Width")).toInt(), PixelsToTwips(300));
        QCOMPARE(rs->Value(QStringLiteral("Left")).toInt(), PixelsToTwips(40));

        // A save while maximised writes only the state; the normal bounds come back first.
        frm.move(60, 50);
        frm.resize(320, 220);
        SaveFormPos(&frm);
        frm.resize(500, 400);  // (a resize would end the maximised state)
        frm.setWindowState(Qt::WindowMaximized);
        SaveFormPos(&frm);
        // The width must still be 320: the row is updated in place, and the 500 set before
        // maximising must not reach it.
        rs = rows(QStringLiteral("frmDemo"));
        QCOMPARE(rs->RecordCount(), 1);
        QCOMPARE(rs->Value(QStringLiteral("State")).toInt(), 2);
        QCOMPARE(rs->Value(QStringLiteral("Width")).toInt(), PixelsToTwips(320));
        QWidget again;
        again.setObjectName(QStringLiteral("frmDemo"));
        // In registry mode this flag would leave the position alone; here the stored 60, 50 is
        // applied all the same.
        LoadFormPos(&again, true);  // the keep flag counts only in the registry
        QCOMPARE(again.geometry(), QRect(60, 50, 320, 220));
        QVERIFY(again.windowState() & Qt::WindowMaximized);

        // A suffix keeps a row of its own; a row added while maximised holds no bounds, and
        // loading it keeps the window's own size and position.
        QWidget bill;
        bill.setObjectName(QStringLiteral("dlgOrder"));
        bill.move(70, 80);
        bill.resize(200, 100);
        // The window is maximised before its first save, so no normal bounds are known for the new
        // row and its width stays 0.
        bill.setWindowState(Qt::WindowMaximized);
        SaveFormPosEx(&bill, QStringLiteral("11"));
        rs = rows(QStringLiteral("dlgOrder11"));
        QVERIFY(rs && rs->RecordCount() == 1);
        QCOMPARE(rs->Value(QStringLiteral("Width")).toInt(), 0);
        QWidget bill2;
        bill2.setObjectName(QStringLiteral("dlgOrder"));
        bill2.move(15, 25);
        bill2.resize(210, 110);
        LoadFormPosEx(&bill2, QStringLiteral("11"));
        QCOMPARE(bill2.pos(), QPoint(15, 25));
        QCOMPARE(bill2.size(), QSize(210, 110));
        QVERIFY(bill2.windowState() & Qt::WindowMaximized);
        // Neither saving nor loading with a suffix may add a row under the plain name.
        QCOMPARE(rows(QStringLiteral("dlgOrder"))->RecordCount(), 0);
    }

    void tablePlacementFirstOfTwoRowsAndMissingTable()
    {
        DbAdo db;
        openEmptyPlacementTable(db);
        if (QTest::currentTestFailed())
            return;
        RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select * From RegPostion"));
        QVERIFY(rs);
        // The order matters: the wider row is added first, and loading is expected to take that
        // one. Each row needs its own AddNew and Update.
        for (int width : {PixelsToTwips(250), PixelsToTwips(150)}) {
            rs->AddNew();
            rs->SetValue(QStringLiteral("Name"), QStringLiteral("frmTwice"));
            rs->SetValue(QStringLiteral("State"), 0);
            rs->SetValue(QStringLiteral("Left"), PixelsToTwips(10));
            rs->SetValue(QStringLiteral("Top"), PixelsToTwips(20));
            rs->SetValue(QStringLiteral("Width"), width);
            rs->SetValue(QStringLiteral("Height"), PixelsToTwips(100));
            QVERIFY2(rs->Update(), qPrintable(rs->LastError()));
        }
        SetPositionDb(&db);
        QWidget frm;
        frm.setObjectName(QStringLiteral("frmTwice"));
        LoadFormPos(&frm);
        // With two rows of the same name the first one counts, so the width is 250 and not 150.
        QCOMPARE(frm.size(), QSize(250, 100));

        // Without the table nothing moves and nothing fails.
        QVERIFY(db.ExecuteSql(QStringLiteral("Drop Table RegPostion")));
        QWidget other;
        other.setObjectName(QStringLiteral("frmTwice"));
        other.move(33, 44);
        other.resize(120, 90);
        // Loading and saving both meet a missing table here. They must leave the window as it is
        // and raise no failure that would stop the program.
        LoadFormPos(&other);
        SaveFormPos(&other);
        QCOMPARE(other.pos(), QPoint(33, 44));
        QCOMPARE(other.size(), QSize(120, 90));
        // Passing null takes the database away again. The load that follows finds no place to
        // apply, so the size remains 120 by 90.
        SetPositionDb(nullptr);
        LoadFormPos(&other);
        QCOMPARE(other.size(), QSize(120, 90));
    }
};

SPADESK_TEST_MAIN(TstMdlReg)
} // namespace tst_mdlReg
#include "tst_mdlReg.moc"
