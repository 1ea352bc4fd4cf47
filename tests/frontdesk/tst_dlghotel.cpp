// The place picker: columns from the grid width (at least one), the tiles of the chosen
// group in order, the totals over the whole place set, the pick handed back to the opener
// and the places it refuses, and the group remembered for the next opening.

#include "Clock.h"
#include "DbAdo.h"
#include "FlexGrid.h"
#include "MsgService.h"
#include "RunState.h"
#include "TestDb.h"
#include "TestMain.h"
#include "dlgHotel.h"
#include "mdlColor.h"
#include "mdlHotelLines.h"
#include "mdlReg.h"

#include <QtTest>

namespace tst_dlghotel
{
// An account set without entertainment rooms: the picker shows the product's own places,
// here the eight rooms of the template's first three groups (103 cleaning, 104 repair).
void withoutEntertainmentRooms(DbAdo &db)
{
    QVERIFY(db.ExecuteSql("Drop View V_YL_Hotel"));
    QVERIFY(db.ExecuteSql("Delete From Hotel Where ObjID Not In (1, 2, 3)"));
}

class TestDlgHotel : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        ResetRunState();
        Clock::SetFixed(QDateTime(QDate(2024, 3, 10), QTime(15, 0, 0)));
    }

    void columns_data()
    {
        QTest::addColumn<double>("twips");
        QTest::addColumn<int>("cols");
        QTest::newRow("no width") << 0.0 << 1;
        QTest::newRow("one twip") << 1.0 << 1;
        QTest::newRow("negative") << -500.0 << 1;
        QTest::newRow("1800 halves to 0, still one") << 1800.0 << 1;
        QTest::newRow("3000 halves to 2") << 3000.0 << 2;
        QTest::newRow("4200 halves to 2") << 4200.0 << 2;
        QTest::newRow("4800") << 4800.0 << 3;
        QTest::newRow("large") << 1200000.0 << 999;
    }
    void columns()
    {
        QFETCH(double, twips);
        QFETCH(int, cols);
        QCOMPARE(PickerColumns(twips), cols);
    }

    void totalsText()
    {
        QCOMPARE(PickerTotalsText({}, QStringLiteral("房间")), QString());
        const QString cr2 = QString(2, QChar(13));
        QCOMPARE(PickerTotalsText({{0, 5}, {1, 1}, {3, 1}, {4, 1}}, QStringLiteral("房间")),
                 QStringLiteral("房间总数:8") + cr2 + QStringLiteral("当前可供:5") + cr2 + QStringLiteral("当前占用:1") + cr2 +
                     QStringLiteral("当前预订:0") + cr2 + QStringLiteral("当前清理:1") + cr2 + QStringLiteral("当前停用:0") +
                     cr2 + QStringLiteral("上座率:12.5%"));
        QVERIFY(PickerTotalsText({{0, 3}}, QStringLiteral("餐桌")).endsWith(QStringLiteral("上座率:0%")));
    }

    // Eight places (103 cleaning, 104 under repair) in three columns: three rows, the last
    // with an empty cell.
    void pick_data() { TestDb::AddKinds(); }
    void pick()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        withoutEntertainmentRooms(*env.Db());
        RecordingMsgService msgs;
        QStringList picked;
        bool take = true;
        dlgHotel dlg;
        dlg.Init(29);
        dlg.OnPick = [&](const QString &code, const QString &name) {
            picked << code + QLatin1Char('/') + name;
            return take;
        };
        dlg.SetGridWidthTwips(4800);
        dlg.Form_Load();
        // No stored group: nothing loaded yet, the blank details shown.
        QCOMPARE(dlg.mlngCurObjID, -1);
        QCOMPARE(dlg.TileGrid()->Rows(), 0);
        QVERIFY(dlg.TotalText().isEmpty());

        dlg.ChooseGroup(0);
        QCOMPARE(dlg.Columns(), 3);
        QCOMPARE(dlg.TileGrid()->Rows(), 3);
        QStringList codes;
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                if (clsHotelPtr h = dlg.TileAt(r, c))
                    codes << h->Code;
        QCOMPARE(codes.join(' '), QStringLiteral("101 102 103 104 201 202 301 302"));
        QVERIFY(!dlg.TileAt(2, 2));
        QVERIFY(dlg.TotalText().startsWith(QStringLiteral("房间总数:8")));
        QVERIFY(dlg.TotalText().contains(QStringLiteral("当前清理:1")));

        // Right after loading no tile is current: nothing is picked.
        dlg.ProcAdd();
        QVERIFY(picked.isEmpty());
        QVERIFY(msgs.calls.isEmpty());
        // The empty cell after the last place picks nothing either.
        dlg.TileGrid()->SetRow(2);
        dlg.TileGrid()->SetCol(2);
        dlg.ProcAdd();
        QVERIFY(picked.isEmpty());

        // Cleaning and under repair: refused, the picker stays.
        for (int col : {2, 0}) {
            dlg.TileGrid()->SetRow(col == 2 ? 0 : 1);
            dlg.TileGrid()->SetCol(col);
            msgs.Clear();
            dlg.ProcAdd();
            QVERIFY(msgs.Saw(QStringLiteral("该房间为非可供状态，请选择可供的房间！")));
        }
        QVERIFY(picked.isEmpty());

        // The opener cannot take it: the picker stays open.
        dlg.TileGrid()->SetRow(2);
        dlg.TileGrid()->SetCol(0);
        QCOMPARE(dlg.mHotel->Code, QStringLiteral("301"));
        QVERIFY(dlg.StatusText().contains(QStringLiteral("301")));
        take = false;
        dlg.ProcAdd();
        QCOMPARE(picked, QStringList({"301/301"}));
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
        take = true;
        dlg.ProcAdd();
        QCOMPARE(picked.size(), 2);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));

        // The picker changes no place: 301 is still free.
        RecordsetPtr rs = env.Db()->OpenRecordset("Select State From Hotel Where Code='301'");
        QVERIFY(rs && !rs->Eof());
        QCOMPARE(rs->Fields(0).Text(), QStringLiteral("0"));
        QCOMPARE(ReadSetting(QStringLiteral("dlgHotelCurObjID"), -1).toInt(), 0);
    }

    // The group chosen last comes back; a grid of no width still shows one column.
    void storedGroupAndNarrowGrid_data() { TestDb::AddKinds(); }
    void storedGroupAndNarrowGrid()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        withoutEntertainmentRooms(*env.Db());
        WriteSetting(QStringLiteral("dlgHotelCurObjID"), 3);
        dlgHotel dlg;
        dlg.Init(29);
        dlg.SetGridWidthTwips(0);
        dlg.Form_Load();
        QCOMPARE(dlg.mlngCurObjID, 3);
        QCOMPARE(dlg.Columns(), 1);
        QCOMPARE(dlg.TileGrid()->Rows(), 2);
        QCOMPARE(dlg.TileAt(1, 0)->Code, QStringLiteral("302"));
        // The same group again reloads nothing; another group does.
        dlg.ChooseGroup(3);
        dlg.ChooseGroup(2);
        QCOMPARE(dlg.TileAt(0, 0)->Code, QStringLiteral("201"));

        // A stored group that no longer exists: nothing selected, nothing loaded.
        WriteSetting(QStringLiteral("dlgHotelCurObjID"), 99);
        dlgHotel other;
        other.Init(29);
        other.Form_Load();
        QCOMPARE(other.mlngCurObjID, -1);
        QCOMPARE(other.TileGrid()->Rows(), 0);

        const QString shots = qEnvironmentVariable("SPADESK_SHOT_DIR");
        if (!shots.isEmpty()) {
            WriteSetting(QStringLiteral("dlgHotelCurObjID"), 0);
            for (int state = 0; state <= 6; ++state)
                SetStateColor(state, DefaultForeColor(state), DefaultBackColor(state));
            dlgHotel shown;
            shown.Init(29);
            shown.show();
            QTest::qWait(200);
            shown.TileGrid()->SetRow(0);
            shown.TileGrid()->SetCol(1);
            QTest::qWait(100);
            QVERIFY(shown.grab().save(shots + QStringLiteral("/dlgHotel.png")));
        }
    }

    // The room-fee road as a bill window runs it: the modal picker, a free room, the rate
    // type asked, the line handed to the window. The rooms are the entertainment rooms of the
    // set, or the product's own places where it has none.
    void pickRoomLine_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("entertainment");
        QTest::addColumn<QString>("room");
        for (int kind : {0, 1}) {
            const char *e = kind ? "postgres" : "sqlite";
            QTest::addRow("%s entertainment rooms", e) << kind << true << QStringLiteral("K02");
            QTest::addRow("%s own places", e) << kind << false << QStringLiteral("201");
        }
    }
    void pickRoomLine()
    {
        QFETCH(int, kind);
        QFETCH(bool, entertainment);
        QFETCH(QString, room);
        TESTDB_OPEN(env, kind);
        if (!entertainment)
            withoutEntertainmentRooms(*env.Db());
        WriteSetting(QStringLiteral("dlgHotelCurObjID"), 0);
        clsMtl pending;
        pending.Code = QStringLiteral("FJ01");
        pending.MtlType = clsMtl::mtRoom;
        HotelLineChoices choices;
        choices.rateType = [] { return std::optional<int>(1); };
        QList<clsMtlPtr> added;
        QStringList listed;
        QTimer::singleShot(0, this, [&listed, room] {
            auto *dlg = qobject_cast<dlgHotel *>(QApplication::activeModalWidget());
            QVERIFY(dlg);
            for (int r = 0; r < dlg->TileGrid()->Rows(); ++r)
                for (int c = 0; c < dlg->Columns(); ++c)
                    if (clsHotelPtr h = dlg->TileAt(r, c))
                        listed << h->Code;
            for (int r = 0; r < dlg->TileGrid()->Rows(); ++r)
                for (int c = 0; c < dlg->Columns(); ++c)
                    if (clsHotelPtr h = dlg->TileAt(r, c); h && h->Code == room) {
                        dlg->TileGrid()->SetRow(r);
                        dlg->TileGrid()->SetCol(c);
                    }
            dlg->ProcAdd();
            if (dlg->isVisible())
                dlg->reject();
        });
        QVERIFY(dlgHotel::PickRoomLine(pending, choices, [&](const clsMtlPtr &l) { added << l; }));
        QCOMPARE(added.size(), 1);
        QCOMPARE(added[0]->Code, room);
        QCOMPARE(listed.contains(QStringLiteral("101")), !entertainment);
        QCOMPARE(added[0]->name, QStringLiteral("房间费"));
        QCOMPARE(added[0]->RateType, 1);
        QCOMPARE(added[0]->HourJF, 1);
    }

    // Merge mode takes an opened place only.
    void mergeMode_data() { TestDb::AddKinds(); }
    void mergeMode()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        QVERIFY(env.Db()->ExecuteSql("Update Hotel Set State=1, BillCode='B9' Where Code='102'"));
        RecordingMsgService msgs;
        dlgHotel dlg;
        dlg.InitEx(29);
        QCOMPARE(dlg.windowTitle(), QStringLiteral("请选择要并入的客服"));
        dlg.SetGridWidthTwips(4800);
        dlg.Form_Load();
        dlg.ChooseGroup(0);
        dlg.ProcAdd();
        QVERIFY(msgs.Saw(QStringLiteral("该房间为非开单，请选择开单的房间并入账单！")));
        QCOMPARE(dlg.mRet, 2);
        dlg.TileGrid()->SetRow(0);
        dlg.TileGrid()->SetCol(1);
        dlg.ProcAdd();
        QCOMPARE(dlg.mRet, 1);
        QCOMPARE(dlg.mHotel->Code, QStringLiteral("102"));
    }
};

SPADESK_TEST_MAIN(TestDlgHotel)
} // namespace tst_dlghotel
#include "tst_dlghotel.moc"
