// Editing the record list in place: only a retype (Backspace, Delete) of a column the
// layout lets the user change opens an editor; what is typed is checked (dates, numbers,
// drop-down entries) and written at once into the record by its ID, only while the stored
// value is still what the list showed; Esc leaves record and cell as they were.

#include "DocCellEdit.h"
#include "DocFixture.h"
#include "DocWindow.h"
#include "FlexGridView.h"
#include "TestMain.h"
#include "frmDocument.h"
#include "MsgService.h"
#include "TestDb.h"
#include "TillRace.h"
#include "VbRuntime.h"
#include "mdlRights.h"

#include <QDateTimeEdit>
#include <QLineEdit>
#include <QtTest>

namespace tst_pickeredit
{
using namespace DocFixture;

namespace
{
// The member list with a layout that lets the phone, birthday, card type and discount be
// retyped and keeps the state read-only; one member.
bool editableMembers(DbAdo &db)
{
    if (!members()
        || !layout(kMemberGrid, {{"ID", "编号", 3, 0, 0},
                                 {"Code", "卡号", 8, 1, 1},
                                 {"Name", "姓名", 8, 1, 0},
                                 {"MobileTel", "手机", 8, 1, 0},
                                 {"Birthday", "生日", 7, 1, 0},
                                 {"MemCardType", "卡类型", 3, 0, 0},
                                 {"YHAgio", "折扣", 5, 0, 0},
                                 {"UseFlag", "状态", 8, 0, 0}}))
        return false;
    DbAdo &sys = *gDbSys;
    return exec(sys, "Update GridDisp Set EditType='tpRead' Where GridType=?", {kMemberGrid})
           && exec(sys, "Update GridDisp Set EditType='tpEdit' Where GridType=? And Key In ('MobileTel', 'YHAgio')", {kMemberGrid})
           && exec(sys, "Update GridDisp Set EditType='tpDate' Where GridType=? And Key='Birthday'", {kMemberGrid})
           && exec(sys, "Update GridDisp Set EditType='tpDropDown' Where GridType=? And Key In ('MemCardType', 'ID')", {kMemberGrid})
           && exec(db,
                   "Insert Into Member (ID, GroupID, Code, Name, MobileTel, Birthday, MemCardType, YHAgio, UseFlag) "
                   "Values (1, 0, 'M1', '王五', '139', ?, 1, 1, '可用')",
                   {QStringLiteral("2000-01-02 00:00:00")});
}

// A message service whose message takes the focus from the cell editor, which then
// commits once more, as a real message box does.
class FocusTakingMessages : public RecordingMsgService
{
public:
    FlexGrid *grid = nullptr;
    int Show(const QString &text, int buttons, int icon, const QString &title) override
    {
        if (grid && grid->IsEditing())
            grid->CommitEdit();
        return RecordingMsgService::Show(text, buttons, icon, title);
    }
};

// The list window over the member list of editableMembers, loaded.
bool open(DocWindow &w, DbAdo &db)
{
    if (!editableMembers(db))
        return false;
    w.Init(3);
    w.SetShowNav(false);
    w.FormLoad();
    w.grdPage.SetColComboList(w.grdPage.ColIndex(QStringLiteral("MemCardType")), QStringLiteral("#1;普通卡|#2;金卡"));
    w.grdPage.SetRow(w.grdPage.FixedRows());
    return true;
}

// Retypes the cell of key in the current row with typed and commits it.
bool retype(DocWindow &w, const char *key, const QString &typed)
{
    w.grdPage.SetCol(w.grdPage.ColIndex(QLatin1String(key)));
    if (!w.StartCellRetype(8, 0))
        return false;
    w.grdPage.SetEditText(typed);
    w.grdPage.CommitEdit();
    return true;
}

QString stored(DbAdo &db, const char *column)
{
    return value(db, QStringLiteral("Select %1 From Member Where ID=1").arg(QLatin1String(column)));
}

QString shown(DocWindow &w, const char *key)
{
    return w.grdPage.TextMatrix(w.grdPage.FixedRows(), w.grdPage.ColIndex(QLatin1String(key)));
}
}  // namespace

class TestPickerEdit : public QObject
{
    Q_OBJECT
private slots:
    void init() { reset(); }

    // What a column holds, from its key (letter case ignored), data type and list.
    void columnKinds_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("dataType");
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("kind");
        QTest::newRow("BirthDay as text") << "BirthDay" << 8 << "" << int(DocCellKind::Date);
        QTest::newRow("ComDay") << "ComDay" << 0 << "" << int(DocCellKind::Date);
        QTest::newRow("date column") << "InDate" << 7 << "" << int(DocCellKind::Date);
        QTest::newRow("MEMCARDTYPE") << "MEMCARDTYPE" << 8 << "" << int(DocCellKind::Choice);
        QTest::newRow("yhtype") << "yhtype" << 3 << "" << int(DocCellKind::Choice);
        QTest::newRow("numbered list") << "Sex" << 8 << "#1;男|#2;女" << int(DocCellKind::Choice);
        QTest::newRow("plain list") << "Sex" << 8 << "男|女" << int(DocCellKind::Text);
        QTest::newRow("whole number") << "Qty" << 3 << "" << int(DocCellKind::WholeNumber);
        QTest::newRow("number") << "YHAgio" << 5 << "" << int(DocCellKind::Number);
        QTest::newRow("text") << "Remark" << 8 << "" << int(DocCellKind::Text);
    }
    void columnKinds()
    {
        QFETCH(QString, key);
        QFETCH(int, dataType);
        QFETCH(QString, list);
        QFETCH(int, kind);
        QCOMPARE(int(DocCellKindOf(key, dataType, list)), kind);
    }

    // Each typed value is checked by the column's kind and written by ID with its value
    // bound; a refused text writes nothing and the cell keeps what it showed.
    void retypeWrites_data() { TestDb::AddKinds(); }
    void retypeWrites()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(tdb, kind);
        DbAdo &db = *tdb.Db();
        DocWindow w(QStringLiteral("dlgCustomer"));
        QVERIFY(open(w, db));
        QCOMPARE(shown(w, "Code"), QStringLiteral("M1"));
        RecordingMsgService msgs;

        struct Case
        {
            const char *key;
            QString typed;
            QString message;  // part of the refusal ("" none)
            QString cell;     // what the cell shows afterwards
        };
        const QList<Case> cases = {
            {"MobileTel", QStringLiteral("13'9 或 1=1"), QString(), QStringLiteral("13'9 或 1=1")},
            {"YHAgio", QStringLiteral("abc"), QStringLiteral("折扣"), QStringLiteral("1")},
            {"YHAgio", QStringLiteral("1e300"), QStringLiteral("折扣"), QStringLiteral("1")},
            {"YHAgio", QStringLiteral("nan"), QStringLiteral("折扣"), QStringLiteral("1")},
            {"YHAgio", QStringLiteral(" 0.85 "), QString(), QStringLiteral("0.85")},
            {"Birthday", QStringLiteral("2001-13-40"), QStringLiteral("生日"), shown(w, "Birthday")},
            {"Birthday", QStringLiteral("2001-03-04"), QString(), QStringLiteral("2001-03-04 00:00:00")},
            // A drop-down column takes the number behind the chosen entry; a text that is no
            // entry chose nothing and writes nothing.
            {"MemCardType", QStringLiteral("2"), QString(), QStringLiteral("2")},
            {"MemCardType", QStringLiteral("钻石卡"), QString(), QStringLiteral("2")},
        };
        for (const Case &c : cases) {
            msgs.Clear();
            QVERIFY2(retype(w, c.key, c.typed), c.key);
            QVERIFY(!w.grdPage.IsEditing());
            if (c.message.isEmpty())
                QVERIFY2(msgs.calls.isEmpty(), qPrintable(msgs.LastText()));
            else
                QVERIFY2(msgs.LastText().contains(c.message), qPrintable(msgs.LastText()));
            QCOMPARE(shown(w, c.key), c.cell);
        }
        QCOMPARE(stored(db, "MobileTel"), QStringLiteral("13'9 或 1=1"));
        QCOMPARE(Vb::Val(stored(db, "YHAgio")), 0.85);
        QCOMPARE(Vb::CDate(QVariant(stored(db, "Birthday"))).date(), QDate(2001, 3, 4));
        QCOMPARE(stored(db, "MemCardType").toInt(), 2);
        // The row's record follows the write.
        QVERIFY(w.mAdoRs);
        QCOMPARE(w.mAdoRs->Value(QStringLiteral("MobileTel")).toString(), QStringLiteral("13'9 或 1=1"));
    }

    // A refusal is told once, though its message takes the focus from the editor.
    void refusalToldOnce()
    {
        TESTDB_OPEN(tdb, TestDb::Local);
        DocWindow w(QStringLiteral("dlgCustomer"));
        QVERIFY(open(w, *tdb.Db()));
        FocusTakingMessages msgs;
        msgs.grid = &w.grdPage;
        QVERIFY(retype(w, "YHAgio", QStringLiteral("abc")));
        QCOMPARE(msgs.calls.size(), 1);
        QVERIFY(!w.grdPage.IsEditing());
        QCOMPARE(shown(w, "YHAgio"), QStringLiteral("1"));
    }

    // Only a retype of an editable column of the table opens an editor, and only with the
    // right to edit; the grid starts no edit of its own.
    void onlyEditableColumns()
    {
        TESTDB_OPEN(tdb, TestDb::Local);
        DbAdo &db = *tdb.Db();
        DocWindow w(QStringLiteral("dlgCustomer"));
        QVERIFY(open(w, db));
        RecordingMsgService msgs;
        const int row = w.grdPage.FixedRows();
        QVERIFY(!w.grdPage.BeginEdit(row, w.grdPage.ColIndex(QStringLiteral("MobileTel"))));
        // Read-only in the layout, the record's key, or a column the layout names editable
        // but the table does not have.
        QVERIFY(exec(*gDbSys, "Update GridDisp Set EditType='tpEdit' Where GridType=? And Key='Name'", {kMemberGrid}));
        for (const char *key : {"UseFlag", "ID"}) {
            w.grdPage.SetCol(w.grdPage.ColIndex(QLatin1String(key)));
            QVERIFY2(!w.StartCellRetype(8, 0), key);
        }
        // Shift+Delete is no retype.
        w.grdPage.SetCol(w.grdPage.ColIndex(QStringLiteral("MobileTel")));
        QVERIFY(!w.StartCellRetype(46, 1));
        QVERIFY(w.StartCellRetype(46, 0));
        QCOMPARE(w.grdPage.EditText(), QString());
        w.grdPage.CancelEdit();
        QVERIFY(msgs.calls.isEmpty());
        // Without the right to edit the list's records the editor stays shut.
        setRight(1133, QStringLiteral("AAXA"));
        QVERIFY(!w.StartCellRetype(8, 0));
        QCOMPARE(msgs.LastText(), PermDeniedText());
        QCOMPARE(stored(db, "MobileTel"), QStringLiteral("139"));
    }

    // In the window: Backspace on the phone opens its editor empty, the typed number goes
    // in with Enter; Esc in the birthday's editor leaves record and cell alike.
    void inTheWindow()
    {
        TESTDB_OPEN(tdb, TestDb::Local);
        DbAdo &db = *tdb.Db();
        QVERIFY(editableMembers(db));
        frmDocument w(QStringLiteral("dlgCustomer"));
        w.Logic().Init(3);
        w.Logic().SetShowNav(false);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto *view = w.findChild<FlexGridView *>(QStringLiteral("grdPage"));
        QVERIFY(view);
        FlexGrid &g = w.Logic().grdPage;
        g.SetRow(g.FixedRows());
        g.SetCol(g.ColIndex(QStringLiteral("MobileTel")));
        view->setFocus();
        QTest::keyClick(view, Qt::Key_Backspace);
        QVERIFY(g.IsEditing());
        QTRY_VERIFY(qobject_cast<QLineEdit *>(QApplication::focusWidget()));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("555"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_VERIFY(!g.IsEditing());
        QCOMPARE(stored(db, "MobileTel"), QStringLiteral("555"));

        const QString before = g.TextMatrix(g.FixedRows(), g.ColIndex(QStringLiteral("Birthday")));
        g.SetCol(g.ColIndex(QStringLiteral("Birthday")));
        view->setFocus();
        QTest::keyClick(view, Qt::Key_Delete);
        QVERIFY(g.IsEditing());
        QTRY_VERIFY(qobject_cast<QDateTimeEdit *>(QApplication::focusWidget()));
        auto *date = qobject_cast<QDateTimeEdit *>(QApplication::focusWidget());
        date->setDate(QDate(2011, 7, 8));
        QTest::keyClick(date, Qt::Key_Escape);
        QTRY_VERIFY(!g.IsEditing());
        QCOMPARE(g.TextMatrix(g.FixedRows(), g.ColIndex(QStringLiteral("Birthday"))), before);
        QCOMPARE(Vb::CDate(QVariant(stored(db, "Birthday"))).date(), QDate(2000, 1, 2));
        w.close();
    }

    // The shipped member list lets contact details and the birthday be corrected in place,
    // never the code, the name or the figures.
    void shippedLayouts()
    {
        TESTDB_OPEN(tdb, TestDb::Local);
        const QSet<QString> cols = DocEditableColumns(*gDbSys, 3001);
        for (const char *key : {"mobiletel", "birthday", "remark"})
            QVERIFY2(cols.contains(QLatin1String(key)), key);
        for (const char *key : {"code", "name", "totalxf", "id"})
            QVERIFY2(!cols.contains(QLatin1String(key)), key);
    }

    // The date editor writes once, when the edit is committed: its changes before that
    // write nothing, and Esc leaves record and cell as they were.
    void dateEditorWritesOnCommit_data() { TestDb::AddKinds(); }
    void dateEditorWritesOnCommit()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(tdb, kind);
        DbAdo &db = *tdb.Db();
        DocWindow w(QStringLiteral("dlgCustomer"));
        QVERIFY(open(w, db));
        const QString before = shown(w, "Birthday");
        w.grdPage.SetCol(w.grdPage.ColIndex(QStringLiteral("Birthday")));
        QVERIFY(w.StartCellRetype(8, 0));
        for (const char *day : {"2010-05-01", "2010-05-02", "2010-05-03"})
            w.grdPage.SetEditText(QString::fromLatin1(day));
        QCOMPARE(Vb::CDate(QVariant(stored(db, "Birthday"))).date(), QDate(2000, 1, 2));
        w.grdPage.CancelEdit();
        QCOMPARE(shown(w, "Birthday"), before);
        QCOMPARE(Vb::CDate(QVariant(stored(db, "Birthday"))).date(), QDate(2000, 1, 2));
        QCOMPARE(Vb::CDate(w.mAdoRs->Value(QStringLiteral("Birthday"))).date(), QDate(2000, 1, 2));
        QVERIFY(retype(w, "Birthday", QStringLiteral("2010-05-03")));
        QCOMPARE(Vb::CDate(QVariant(stored(db, "Birthday"))).date(), QDate(2010, 5, 3));
    }

    // Two workstations retyping the same cell at once: one value is written, the other
    // workstation is told and shown it.
    void twoWorkstations_data() { TestDb::AddKinds(); }
    void twoWorkstations()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(tdb, kind);
        QVERIFY(editableMembers(*tdb.Db()));
        const DocCellColumn phone{QStringLiteral("MobileTel"), QStringLiteral("手机"), DocCellKind::Text, QString()};
        QStringList seen(2);
        const int written = Race(tdb, [&](DbAdo &conn, int till) {
            QVariant stored;
            QString error;
            const DocCellWrite w = WriteDocCell(conn, QStringLiteral("Member"), 1, phone, QStringLiteral("139"),
                                                QStringLiteral("15%1").arg(till), &stored, &error);
            seen[till - 1] = stored.toString();
            return w == DocCellWrite::Written;
        });
        QCOMPARE(written, 1);
        QCOMPARE(seen.at(0), seen.at(1));
        QCOMPARE(stored(*tdb.Db(), "MobileTel"), seen.at(0));
    }

    // A value another workstation changed since the list showed it is not overwritten: the
    // cell shows what is stored now and the user is told; a row deleted meanwhile is not
    // written either.
    void staleCellRefused_data() { TestDb::AddKinds(); }
    void staleCellRefused()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(tdb, kind);
        DbAdo &db = *tdb.Db();
        DocWindow w(QStringLiteral("dlgCustomer"));
        QVERIFY(open(w, db));
        RecordingMsgService msgs;
        QVERIFY(exec(db, "Update Member Set MobileTel='186' Where ID=1"));
        QVERIFY(retype(w, "MobileTel", QStringLiteral("150")));
        QCOMPARE(stored(db, "MobileTel"), QStringLiteral("186"));
        QCOMPARE(shown(w, "MobileTel"), QStringLiteral("186"));
        QVERIFY(msgs.LastText().contains(QStringLiteral("其他工作站")));
        QVERIFY(retype(w, "MobileTel", QStringLiteral("150")));
        QCOMPARE(stored(db, "MobileTel"), QStringLiteral("150"));
        QVERIFY(exec(db, "Delete From Member Where ID=1"));
        QVERIFY(retype(w, "MobileTel", QStringLiteral("151")));
        QCOMPARE(msgs.LastText(), QStringLiteral("该记录已被删除，不能保存。"));
        QCOMPARE(shown(w, "MobileTel"), QStringLiteral("150"));
    }
};

SPADESK_TEST_MAIN(TestPickerEdit)
} // namespace tst_pickeredit
#include "tst_pickeredit.moc"
