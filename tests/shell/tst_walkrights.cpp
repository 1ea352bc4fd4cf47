// The rights of delete, print and export, walked through the program as it ships: the
// operator's own rights rows are stored without those operations, the board's windows that
// offer them are opened and every toolbar button, menu entry and context-menu entry of each
// is run (WalkHarness.h). Each must be refused with the rights message, before any question
// or window; with the rights back they go on. On both engines. (The discount cells of the
// front-desk bill windows: tst_hotelorderlines.)

#include "TestMain.h"
#include "WalkHarness.h"
#include "frmHotel.h"
#include "frmPreview.h"
#include "mdlDbConn.h"
#include "mdlRights.h"
#include "OperRights.h"

#include <QTest>

namespace tst_walkrights
{
// The operator's rows of every function but the operators-and-rights commands, with
// operations 3 (change), 4 (delete) and 7 (print) refused.
const QString kRefused = QStringLiteral("AAXXAAXXAX");
const QString kAllowed = QStringLiteral("AAAAAAAXAX");

bool storeRights(const QString &permString)
{
    const bool ok = gDbAdo && gDbAdo->ExecuteSqlParams(
                                  QStringLiteral("Update Sys_Permission Set PermString = ? Where UserID = ? "
                                                 "And RoleID Between 100 And 152 And RoleID Not In (133, 134, 135)"),
                                  {permString, gUserID});
    InitUserRights();
    return ok;
}

// The board's windows that offer delete, print or export.
struct BoardWindow
{
    int id;
    const char *caption;
};
const BoardWindow kWindows[] = {
    // The statistics window first: the walk takes each kind of window once, and the lists
    // open it too.
    {1177, "报表查询"}, {1200, "计费设置"}, {1189, "会员管理"}, {1190, "客户管理"}, {1175, "商品管理"},
};

enum class Op { None, Delete, Print, Export };

// The operation a walked command stands for, by its caption (the text after its place:
// "toolbar 删除", "context FlexGridView/grdPage 导出" ...).
Op opOf(const QString &command)
{
    const QString caption = command.section(QLatin1Char(' '), -1);
    static const QStringList deletes = {QStringLiteral("删除"), QStringLiteral("删除记录"), QStringLiteral("删除货品")};
    static const QStringList prints = {QStringLiteral("打印"), QStringLiteral("打印预览")};
    static const QStringList exports = {QStringLiteral("导出"),         QStringLiteral("导出Excel"),
                                        QStringLiteral("导出PDF"),      QStringLiteral("导出信息"),
                                        QStringLiteral("导出选定字段"), QStringLiteral("导出到Excel"),
                                        QStringLiteral("导出数据")};
    if (deletes.contains(caption))
        return Op::Delete;
    if (prints.contains(caption))
        return Op::Print;
    if (exports.contains(caption))
        return Op::Export;
    return Op::None;
}

// The board's windows, and the record windows they open (the dictionaries, the statistics
// window); designers and the rights window have rules of their own.
bool guardedWindow(const QString &where)
{
    const int depth = int(where.count(QStringLiteral(" > ")));
    const QString last = where.section(QStringLiteral(" > "), -1);
    return depth == 1 || (depth == 2 && (last == QLatin1String("dlgTypeSet") || last == QLatin1String("frmReport")));
}

// The group tree's toolbar has a 删除 of its own: groups follow the administrator test.
bool groupCommand(const Walk::Row &r)
{
    for (const QString &m : r.messages)
        if (m.contains(QStringLiteral("分组")))
            return true;
    return false;
}

bool isRefusal(const QString &text) { return text.contains(QStringLiteral("权限")); }

// A walked command of one of the board's windows (not of a window it opened).
struct GuardedRow
{
    QString window;  // the board command's caption
    const Walk::Row *row;
};

// Walks the board's windows; the rows of their guarded commands.
QList<GuardedRow> walkWindows(Walk::Harness &walk, QWidget *board)
{
    // The main window's commands for the window in front (its 导出 ...) are walked too.
    walk.SetPassOnCommands(Walk::PassOnCommands(walk.Main()));
    for (const BoardWindow &w : kWindows) {
        const QString caption = QString::fromUtf8(w.caption);
        walk.Run(QStringLiteral("board"), QString::number(w.id) + QLatin1Char(' ') + caption, [&] {
            if (auto *b = qobject_cast<frmHotel *>(board))
                b->WinCmdMsg(w.id, caption);
        }, {board});
    }
    QList<GuardedRow> out;
    QString window;
    for (const Walk::Row &r : walk.Rows()) {
        if (r.where == QLatin1String("board"))
            window = r.command.section(QLatin1Char(' '), 1);
        else if (guardedWindow(r.where) && opOf(r.command) != Op::None && !groupCommand(r))
            out << GuardedRow{window, &r};
    }
    return out;
}

QString describe(const Walk::Row &r)
{
    return r.where + QLatin1Char(' ') + r.command + QStringLiteral(": opened [") + r.opened.join(QStringLiteral("; "))
           + QStringLiteral("] messages [") + r.messages.join(QStringLiteral("; ")) + QLatin1Char(']');
}

class TestWalkRights : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        ResetRunState();
        InitSoftName();
    }

    // Without the rights: every delete, print and export of the board's windows is refused
    // with the rights message, and nothing opens and nothing is asked.
    void refusedEverywhere_data() { TestDb::AddKinds(); }
    void refusedEverywhere()
    {
        QFETCH(int, kind);
        Walk::Harness walk(kind);
        WALK_READY(walk);
        QVERIFY(storeRights(kRefused));
        QVERIFY(IsPermDenied(1200, 4) && IsPermDenied(1189, 7) && !IsPermDenied(1073, 1));
        QPointer<QWidget> board = walk.Board();
        QVERIFY(board);
        const QList<GuardedRow> rows = walkWindows(walk, board);
        walk.Print();
        QSet<QString> seen;
        QStringList failures;
        for (const GuardedRow &g : rows) {
            seen << g.window + QLatin1Char('|') + QString::number(int(opOf(g.row->command)));
            const bool refused = g.row->messages.size() == 1 && isRefusal(g.row->messages.first());
            if (!refused || !g.row->opened.isEmpty())
                failures << g.window + QStringLiteral(": ") + describe(*g.row);
        }
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
        // The walk reached the commands the windows offer (1 delete, 2 print, 3 export).
        for (const char *expected : {"计费设置|1", "计费设置|2", "计费设置|3", "会员管理|1", "会员管理|3", "客户管理|3",
                                     "商品管理|1", "商品管理|3", "报表查询|2", "报表查询|3"})
            QVERIFY2(seen.contains(QString::fromUtf8(expected)), expected);
        // The print window's own print, preview and exports, opened for a right without print.
        frmPreview preview(&walk.Main());
        preview.SetPrintRight(kRightReportWindow);
        for (QAction *a : preview.findChildren<QAction *>()) {
            const QString text = Walk::plain(a->text());
            if (QStringList{QStringLiteral("打印"), QStringLiteral("打印预览"), QStringLiteral("导出Excel"),
                            QStringLiteral("导出PDF")}
                    .contains(text))
                walk.Run(QStringLiteral("preview"), text, [a] { a->trigger(); });
        }
        int previewRows = 0;
        for (const Walk::Row &r : walk.Rows()) {
            if (r.where != QLatin1String("preview"))
                continue;
            ++previewRows;
            QVERIFY2(r.messages.size() == 1 && isRefusal(r.messages.first()) && r.opened.isEmpty(), qPrintable(describe(r)));
        }
        QCOMPARE(previewRows, 4);
    }

    // With the rights the same commands go on: none is refused, and the exports open their
    // dialog.
    void allowedEverywhere_data() { TestDb::AddKinds(); }
    void allowedEverywhere()
    {
        QFETCH(int, kind);
        Walk::Harness walk(kind);
        WALK_READY(walk);
        QVERIFY(storeRights(kAllowed));
        QPointer<QWidget> board = walk.Board();
        QVERIFY(board);
        const QList<GuardedRow> rows = walkWindows(walk, board);
        QStringList failures;
        QSet<QString> exported;
        for (const GuardedRow &g : rows) {
            for (const QString &m : g.row->messages)
                if (m.contains(QStringLiteral("没有对该操作的权限")))
                    failures << g.window + QStringLiteral(": ") + describe(*g.row);
            if (opOf(g.row->command) == Op::Export && !g.row->opened.isEmpty())
                exported << g.window;
        }
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
        for (const char *w : {"计费设置", "会员管理", "商品管理", "报表查询"})
            QVERIFY2(exported.contains(QString::fromUtf8(w)), w);
    }
};

SPADESK_TEST_MAIN(TestWalkRights)
} // namespace tst_walkrights
#include "tst_walkrights.moc"
