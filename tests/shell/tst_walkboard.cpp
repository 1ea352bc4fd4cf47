// The walk over the front desk's status board: every board command, then the board's own
// context menus and commands, and in each window one opens, that window's own commands
// (WalkHarness.h), on both engines.

#include "TestMain.h"
#include "WalkHarness.h"
#include "frmHotel.h"
#include "mdlHotelCmd.h"

#include <QTest>

namespace tst_walkboard
{
class TestWalkBoard : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        ResetRunState();
        InitSoftName();
    }

    void boardCommands_data() { TestDb::AddKinds(); }
    void boardCommands()
    {
        QFETCH(int, kind);
        Walk::Harness walk(kind);
        WALK_READY(walk);
        walk.SetPassOnCommands(Walk::PassOnCommands(walk.Main()));
        QPointer<QWidget> board = walk.Board();
        QVERIFY(board);
        for (const BoardCommand &c : BoardCommands()) {
            const QString caption = QString::fromUtf8(c.caption);
            walk.Run(QStringLiteral("board"), QString::number(c.id) + QLatin1Char(' ') + caption, [&] {
                if (auto *b = qobject_cast<frmHotel *>(board.data()))
                    b->WinCmdMsg(c.id, caption);
            }, {board});
            QVERIFY2(board, "a board command closed the board");
        }
        // The board's own context menus (tiles, bill lines, groups, pages) and toolbars; it
        // closes last, owner first.
        walk.WalkOpen(QStringLiteral("board"), board);
        WALK_CHECK(walk);
    }
};

SPADESK_TEST_MAIN(TestWalkBoard)
} // namespace tst_walkboard
#include "tst_walkboard.moc"
