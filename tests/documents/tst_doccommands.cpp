// Commands of the shipped module windows as the main window passes them on: 打印 prints the
// list as the window's own 打印 button does (under the print right, or says it is not
// available), and 生成拼音码 fills every record it can and names the ones it cannot, with
// the reason; a list whose records keep no short code is told so. On both engines.

#include "DbAdo.h"
#include "DocFixture.h"
#include "DocWindow.h"
#include "MsgService.h"
#include "Recordset.h"
#include "TestDb.h"
#include "TestMain.h"
#include "WindowOpeners.h"
#include "frmDocument.h"
#include "mdlGrid.h"
#include "mdlSoftParm.h"

#include <QPointer>
#include <QtTest>

namespace tst_doccommands
{
using namespace DocFixture;

namespace
{
constexpr int kPrint = 57607;
constexpr int kPinyin = 1092;

// The shipped module window of a module id, as the main window opens it.
frmDocument *openModule(int softId)
{
    InitSoftParm();
    InitGridDispFromDB();
    RegisterDocumentOpeners();
    auto *doc = qobject_cast<frmDocument *>(gOpeners().documents.Document(softId, nullptr));
    if (doc) {
        doc->Logic().SetShowNav(false);
        doc->show();
    }
    return doc;
}

int rowOfCode(const FlexGrid &g, const QString &code)
{
    const int c = g.ColIndex(QStringLiteral("Code"));
    for (int r = g.FixedRows(); r < g.Rows(); ++r)
        if (c >= 0 && g.TextMatrix(r, c) == code)
            return r;
    return -1;
}
}  // namespace

class TestDocCommands : public QObject
{
    Q_OBJECT
private slots:
    void init() { reset(); }
    void cleanup()
    {
        QList<QPointer<QWidget>> open;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<frmDocument *>(w))
                open << w;
        for (const QPointer<QWidget> &w : open)
            delete w.data();
    }

    // 打印 from the main window opens the print window as the list's own 打印 does; without
    // the print right it is refused before anything opens; where no print window is part of
    // the program it says so.
    void printFromMain_data() { TestDb::AddKinds(); }
    void printFromMain()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(tdb, kind);
        QPointer<frmDocument> doc = openModule(5);
        QVERIFY(doc);
        int printed = 0;
        gOpeners().reports.ReportById = [&printed](int, bool) {
            ++printed;
            return OpenResult{};
        };
        doc->WinCmdMsg(kPrint);
        QCOMPARE(printed, 1);
        QVERIFY2(tdb.msg.calls.isEmpty(), qPrintable(tdb.msg.LastText()));

        setRight(doc->Logic().mlngMsgID, QStringLiteral("AAAAAAXXAX"));
        doc->WinCmdMsg(kPrint);
        QCOMPARE(printed, 1);
        QCOMPARE(tdb.msg.calls.size(), 1);
        QVERIFY2(tdb.msg.LastText().contains(QStringLiteral("权限")), qPrintable(tdb.msg.LastText()));

        gPermDict.clear();
        tdb.msg.Clear();
        gOpeners().reports.ReportById = nullptr;
        doc->WinCmdMsg(kPrint);
        QCOMPARE(tdb.msg.calls.size(), 1);
        QVERIFY2(tdb.msg.LastText().contains(QStringLiteral("不可用")), qPrintable(tdb.msg.LastText()));
    }

    // The equipment's records keep no short code: the command says so and changes nothing,
    // rather than reporting a record as not saved.
    void pinyinWithoutShortCodes_data() { TestDb::AddKinds(); }
    void pinyinWithoutShortCodes()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(tdb, kind);
        DbAdo &db = *tdb.Db();
        QVERIFY(exec(db, QStringLiteral("Insert Into EquipMent (ID, GroupID, Code, Name) Values (1, 0, 'E1', '锅炉')")));
        QPointer<frmDocument> doc = openModule(5);
        QVERIFY(doc);
        QVERIFY(rowOfCode(doc->Logic().grdPage, QStringLiteral("E1")) > 0);
        doc->WinCmdMsg(kPinyin);
        QCOMPARE(tdb.msg.calls.size(), 1);
        QCOMPARE(tdb.msg.LastText(), QStringLiteral("当前列表的记录没有拼音码字段，不能生成拼音码，没有记录被修改。"));
        QCOMPARE(value(db, QStringLiteral("Select Name From EquipMent Where ID=1")), QStringLiteral("锅炉"));
    }

    // Members keep short codes: every record that can be written is; one the database
    // refuses (its code would repeat another's where codes are kept unique) is named, with
    // the reason in the user's words, and keeps its old code.
    void pinyinNamesWhatItCannotSave_data() { TestDb::AddKinds(); }
    void pinyinNamesWhatItCannotSave()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(tdb, kind);
        DbAdo &db = *tdb.Db();
        QVERIFY(exec(db, QStringLiteral("Delete From Member")));
        QVERIFY(exec(db, QStringLiteral("Insert Into Member (ID, GroupID, Code, Name, SName) Values (901, 0, 'M1', '张三', 'a')")));
        QVERIFY(exec(db, QStringLiteral("Insert Into Member (ID, GroupID, Code, Name, SName) Values (902, 0, 'M2', '张山', 'b')")));
        QVERIFY(exec(db, QStringLiteral("Insert Into Member (ID, GroupID, Code, Name, SName) Values (903, 0, 'M3', '李四', 'c')")));
        QVERIFY(exec(db, QStringLiteral("Create Unique Index ux_member_sname On Member (SName)")));
        QPointer<frmDocument> doc = openModule(3);
        QVERIFY(doc);
        FlexGrid &g = doc->Logic().grdPage;
        QCOMPARE(g.Rows() - g.FixedRows(), 3);
        doc->WinCmdMsg(kPinyin);
        QCOMPARE(tdb.msg.calls.size(), 1);
        const QString text = tdb.msg.LastText();
        QVERIFY2(text.startsWith(QStringLiteral("拼音码生成未全部完成：1条记录未能保存：")), qPrintable(text));
        // The one not saved is named by its code and name, with a reason.
        const bool firstFailed = value(db, QStringLiteral("Select SName From Member Where ID=901")) != QStringLiteral("ZS");
        const QString named = firstFailed ? QStringLiteral("【M1 张三】") : QStringLiteral("【M2 张山】");
        QVERIFY2(text.contains(named), qPrintable(text));
        QVERIFY2(text.section(named, 1).trimmed().size() > 0, qPrintable(text));
        for (const char *raw : {"UNIQUE", "unique", "duplicate", "ux_member_sname", "Update"})
            QVERIFY2(!text.contains(QLatin1String(raw)), qPrintable(text));
        QCOMPARE(value(db, QStringLiteral("Select SName From Member Where ID=903")), QStringLiteral("LS"));
        QCOMPARE(value(db, QStringLiteral("Select SName From Member Where ID=") + (firstFailed ? QStringLiteral("901") : QStringLiteral("902"))),
                 firstFailed ? QStringLiteral("a") : QStringLiteral("b"));
    }
};

SPADESK_TEST_MAIN(TestDocCommands)
} // namespace tst_doccommands
#include "tst_doccommands.moc"
