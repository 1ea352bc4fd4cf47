// The navigator's record lists under their rights, walked through the program as it ships:
// for every list the navigator opens, an operator whose own rights row refuses the right the
// list opens under is refused with the rights message before any window opens; with the
// right allowed the list opens (or says why it cannot) and its window works under that
// right, so its delete, print and export follow the rights the owner set. A right that the
// shipped function tree does not hold is given a tree row first, as an owner's tree with
// that function has. On both engines.

#include "DbAdo.h"
#include "DocWindow.h"
#include "NavCommands.h"
#include "Recordset.h"
#include "ShellFixture.h"
#include "ShownWindows.h"
#include "TestDb.h"
#include "TestMain.h"
#include "Wiring.h"
#include "frmDocument.h"
#include "frmMain.h"
#include "mdlGrid.h"
#include "mdlNav.h"
#include "mdlRights.h"
#include "mdlSoftParm.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

namespace tst_walknavrights
{
const QString kRefused = QStringLiteral("XAAAAAAXAX");  // operation 1 (open) refused
const QString kAllowed = QStringLiteral("AAAAAAAXAX");

// A record list of the navigator and the command id its window is given to work under.
struct NavList
{
    const NavCommand *command;
    int right;
};

// The navigator's record lists, read from the requests its rows make of the record list
// opener while no other opener is there (nothing opens): a list of the id's list type works
// under the id.
QList<NavList> navigatorLists()
{
    ResetWindowOpeners();
    int asked = -1;
    gOpeners().records.RecordList = [&asked](const RecordListRequest &r) {
        asked = r.msgId;
        return OpenResult{};
    };
    QList<NavList> out;
    for (const NavCommand &c : NavCommandTable()) {
        if (c.kind == NavKind::ListCmd) {
            out << NavList{&c, c.id};
        } else if (c.kind == NavKind::Window && c.open && c.id != 1247 && c.id != 1248) {  // not backup, restore
            asked = -1;
            c.open();
            if (asked >= 0)
                out << NavList{&c, asked};
        }
    }
    ResetWindowOpeners();
    return out;
}

// The function tree's node of a right below the product's root, made when the tree has none.
int treeNode(DbAdo &db, int right, const QString &caption)
{
    RecordsetPtr rs = db.OpenRecordsetParams(QStringLiteral("Select ID From Sys_Roles Where Code=?"), {QString::number(right)});
    if (rs && !rs->Eof())
        return rs->Value(0).toInt();
    const int id = 900000 + right;
    return db.ExecuteSqlParams(QStringLiteral("Insert Into Sys_Roles (ID, ParentID, OrderNo, Code, Name, PermString) "
                                              "Values (?, 20, 99, ?, ?, ?)"),
                               {id, QString::number(right), caption, kAllowed})
               ? id
               : 0;
}

bool storeRight(DbAdo &db, int node, const QString &perm)
{
    const bool ok = WritePermRow(db, gUserID, node, perm);
    InitUserRights();
    return ok;
}

// The record windows open in the workspace or on their own.
QList<frmDocument *> openLists(frmMain &main)
{
    QList<frmDocument *> out;
    for (QMdiSubWindow *sub : main.Workspace()->subWindowList())
        if (auto *d = qobject_cast<frmDocument *>(sub->widget()))
            out << d;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *d = qobject_cast<frmDocument *>(w); d && d->isVisible())
            out << d;
    return out;
}

class TestWalkNavRights : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        ResetRunState();
        InitSoftName();
    }

    void everyListUnderItsRight_data() { TestDb::AddKinds(); }
    void everyListUnderItsRight()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(db, kind);
        InitSoftParm();
        const QList<NavList> lists = navigatorLists();
        QVERIFY(lists.size() > 40);
        // Every list works under a right; the ones without a command id of their own under
        // the right of the window whose records they list, as the shipped function tree
        // holds it.
        QHash<int, int> rightOf;
        for (const NavList &l : lists) {
            QVERIFY2(l.right != 0, qPrintable(QString::number(l.command->id) + QStringLiteral(" opens under no right")));
            rightOf.insert(l.command->id, l.right);
        }
        for (const auto &[list, right] : {std::pair{1704, 1189}, {1312, 1192}, {1310, 1192}, {1316, 1192}, {8111, 1174}})
            QCOMPARE(rightOf.value(list), right);

        WireApplication();
        InitGridDispFromDB();
        gUserID = 1;
        gUserName = QStringLiteral("Zhang");
        gRun().OperatorName = gUserName;
        db.msg.SetDefaultAnswer(MsgService::No);  // a question is declined: nothing changes
        ModalCloser closer;
        frmMain main;
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        DbAdo &a = *db.Db();

        QStringList failures;
        QSet<int> openedUnder;
        for (const NavList &l : lists) {
            const NavCommand *c = l.command;
            const QString what = QString::number(c->id) + QLatin1Char(' ') + c->caption;
            const int right = l.right;
            const int node = treeNode(a, right, c->caption);
            QVERIFY2(node != 0, qPrintable(what));

            // Refused: the rights message, and nothing opens.
            QVERIFY(storeRight(a, node, kRefused));
            QVERIFY2(IsPermDenied(right, 1), qPrintable(what));
            db.msg.Clear();
            {
                ShownWindows shown;
                mdlNav::WinCmdMsg(c->id);
                QCoreApplication::processEvents();
                if (shown.count != 0 || db.msg.calls.size() != 1 || db.msg.LastText() != PermDeniedText())
                    failures << what + QStringLiteral(" refused: ") + QString::number(shown.count) + QStringLiteral(" windows, [")
                                    + db.msg.LastText() + QLatin1Char(']');
            }
            CloseAll(main);

            QVERIFY(storeRight(a, node, kAllowed));
            // Allowed: a list under another window's right opens without a refusal and its
            // window works under that right. (The lists under their own ids open in the
            // navigator's walks.)
            if (right == c->id)
                continue;
            db.msg.Clear();
            mdlNav::WinCmdMsg(c->id);
            QCoreApplication::processEvents();
            for (const auto &call : db.msg.calls)
                if (call.text == PermDeniedText())
                    failures << what + QStringLiteral(" allowed but refused");
            for (frmDocument *d : openLists(main)) {
                if (d->Logic().mlngMsgID != right)
                    failures << what + QStringLiteral(" works under ") + QString::number(d->Logic().mlngMsgID);
                openedUnder << c->id;
            }
            CloseAll(main);
        }
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
        // The lists of the shipped navigator pages opened: members, equipment, personnel.
        for (int id : {1704, 1714, 1312})
            QVERIFY2(openedUnder.contains(id), qPrintable(QString::number(id)));
    }
};

SPADESK_TEST_MAIN(TestWalkNavRights)
} // namespace tst_walknavrights
#include "tst_walknavrights.moc"
