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

namespace
{
const QString kRefused = QStringLiteral("XAAAAAAXAX");  // operation 1 (open) refused
const QString kAllowed = QStringLiteral("AAAAAAAXAX");

// The navigator's record lists: the lists of the id's list type and the rows that open the
// record list window.
QList<const NavCommand *> navigatorLists()
{
    QList<const NavCommand *> out;
    for (const NavCommand &c : NavCommandTable())
        if (c.kind == NavKind::ListCmd || c.listRight != 0)
            out << &c;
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

void closeAll(frmMain &main)
{
    for (QMdiSubWindow *sub : main.Workspace()->subWindowList())
        sub->close();
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w != &main && w->isVisible())
            w->close();
    QCoreApplication::processEvents();
}
}  // namespace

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
        WireApplication();
        InitSoftParm();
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

        const QList<const NavCommand *> lists = navigatorLists();
        QVERIFY(lists.size() > 40);
        QStringList failures;
        QSet<int> openedUnder;
        for (const NavCommand *c : lists) {
            const QString what = QString::number(c->id) + QLatin1Char(' ') + c->caption;
            const int right = c->listRight != 0 ? c->listRight : c->id;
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
            closeAll(main);

            // Allowed: no refusal; the list's window works under the right.
            QVERIFY(storeRight(a, node, kAllowed));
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
            closeAll(main);
        }
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
        // The lists of the shipped navigator pages opened: members, equipment, personnel.
        for (int id : {1704, 1714, 1312, 1244, 1242})
            QVERIFY2(openedUnder.contains(id), qPrintable(QString::number(id)));
    }
};

QTEST_MAIN(TestWalkNavRights)
#include "tst_walknavrights.moc"
