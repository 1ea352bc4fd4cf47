// The import window on both engines: its frame and the groups it offers, a workbook of
// customers imported as the user runs it, times kept to the second from every kind of file,
// and table mode, whose import command refuses before anything is read or matched. Writing
// rows: tst_importwriter.cpp.

#include "FileDialogService.h"
#include "FlexGrid.h"
#include "ImportWriter.h"
#include "ImportWriterTest.h"
#include "MsgService.h"
#include "PasswordHash.h"
#include "TestDb.h"
#include "TestMain.h"
#include "TillRace.h"
#include "VbRuntime.h"
#include "FieldConv.h"
#include "WindowOpeners.h"
#include "clsExcel.h"
#include "dlgImpData.h"
#include "frmDocument.h"
#include "mdlImpData.h"
#include "mdlSoftParm.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPointer>
#include <QPushButton>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QSet>
#include <QSqlQuery>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

namespace tst_importwindow
{
using namespace ImportWriterTest;

class TestImportWindow : public QObject
{
    Q_OBJECT
private slots:

    // The window's frame: the groups offered are those the operator may see (a group table
    // without group rights is listed whole); the path may be typed, blanks around it
    // ignored, and "重新载入" reads the file again on the sheet chosen; closing with the
    // preview edited asks first; the choices are kept for the next window, merging excepted.
    void importWindowFrame_data() { TestDb::AddKinds(); }
    void importWindowFrame()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        QVERIFY(makeTables(db));
        for (const auto &[id, name] : {std::pair{1, "零售"}, std::pair{3, "批发"}, std::pair{5, "散客"}})
            QVERIFY(db.ExecuteSqlParams("Insert Into Pub_CusGroup (ID, ParentID, OrderNo, Code, Name) Values (?, 0, ?, ?, ?)",
                                        {id, id, QString::number(id), QString::fromUtf8(name)}));
        gUserID = 50;
        QVERIFY(db.ExecuteSqlParams("Insert Into Sys_Permission (UserID, RoleID, PermString) Values (50, ?, '|3|5|')",
                                    {120000 + gSoftID}));
        TableImportRequest req;
        req.table = QStringLiteral("T_Imp");
        req.tableGroup = QStringLiteral("Pub_CusGroup");
        req.groupId = 5;
        {
            // Closed as the user closes it, the window goes.
            QPointer<dlgImpData> pw = new dlgImpData;
            dlgImpData &w = *pw;
            w.Init(req);
            QStringList offered;
            for (int i = 0; i < w.cmbGroup()->count(); ++i)
                offered << w.cmbGroup()->itemText(i);
            QCOMPARE(offered, (QStringList{"所有客户", "批发", "散客"}));
            QCOMPARE(w.cmbGroup()->currentText(), QStringLiteral("散客"));
            req.tableGroup = QStringLiteral("T_ImpGroup");
            req.groupId = 4;  // no such group: none chosen
            w.Init(req);
            QCOMPARE(w.cmbGroup()->count(), 1);
            QCOMPARE(w.cmbGroup()->currentIndex(), -1);

            QTemporaryDir dir;
            const QString path = dir.filePath("book.xlsx");
            auto write = [&path](const QStringList &second) {
                clsExcel book;
                QVERIFY(book.NewExcelBook(path));
                for (int r = 0; r < second.size(); ++r)
                    book.WriteToCellByColumn(second[r], 1, 1, r + 1);
                book.AddSheet(QStringLiteral("first"));
                book.WriteToCellByColumn(QStringLiteral("Code"), 1, 1, 1);
                QVERIFY(book.CloseExcel(true));
            };
            write({"编码", "S1"});
            w.headRow()->setValue(1);
            // Browsing offers the kind chosen first; a cancelled choice keeps the file read
            // and the preview as they were.
            ScriptedFileDialogService files;
            files.Answer(path);
            auto *browse = w.findChild<QPushButton *>(QStringLiteral("cmdBrow"));
            browse->click();
            QCOMPARE(files.requests.size(), 1);
            QVERIFY(files.requests.first().filter.startsWith(QStringLiteral("电子表格文件")));
            QCOMPARE(w.cmbSheet()->count(), 2);
            QCOMPARE(w.Table().Rows(), 2);
            w.findChild<QRadioButton *>(QStringLiteral("optDbType2"))->setChecked(true);
            files.AnswerCancel();
            browse->click();
            QVERIFY(files.requests.last().filter.startsWith(QStringLiteral("CSV")));
            QCOMPARE(files.requests.last().startFolder, dir.path());
            QCOMPARE(w.txtFile()->text(), path);
            QVERIFY(w.ImportAction()->isEnabled());
            QCOMPARE(w.Table().Rows(), 2);
            w.txtFile()->setText(QStringLiteral("  ") + path + QStringLiteral(" "));
            QVERIFY(w.Reload());
            QCOMPARE(w.cmbSheet()->currentText(), QStringLiteral("first"));
            emit w.cmbSheet()->activated(1);
            QCOMPARE(w.Table().Rows(), 3);
            write({"编码", "S1", "S2"});
            QVERIFY(w.Reload());
            QCOMPARE(w.cmbSheet()->currentText(), QStringLiteral("Sheet1"));
            QCOMPARE(w.Table().Rows(), 4);
            QCOMPARE(w.Table().TextMatrix(3, 1), QStringLiteral("S2"));
            QVERIFY(w.ImportAction()->isEnabled());

            w.chkCheck()->setChecked(true);
            w.chkImpCol()->setChecked(true);
            w.optSelected()->setChecked(true);
            w.headRow()->setValue(3);
            // A corrected cell not yet imported: closing asks, and No keeps the window.
            w.Table().SetTextMatrix(2, 1, QStringLiteral("S9"));
            emit w.Table().AfterEdit(2, 1);
            env.msg.Answer(MsgService::No);
            w.close();
            QCOMPARE(env.msg.LastText(), QStringLiteral("预览中修改的内容还没有导入，确定要退出吗？"));
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY(!pw.isNull());
            env.msg.Answer(MsgService::Yes);
            w.close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY(pw.isNull());
        }
        dlgImpData again;
        again.Init(req);
        QVERIFY(again.chkCheck()->isChecked());
        QVERIFY(!again.chkImpCol()->isChecked());
        QVERIFY(again.optSelected()->isChecked());
        QVERIFY(again.findChild<QRadioButton *>(QStringLiteral("optDbType2"))->isChecked());
        QCOMPARE(again.headRow()->value(), 3);
        QVERIFY(again.txtFile()->text().endsWith(QStringLiteral("book.xlsx")));
    }

    // "导入数据" of the customer list, as the user runs it: the import window opens on the
    // list's table, both sheets of the workbook are listed, and the chosen one is read past
    // its empty row and its 64th column with the header under a title line. Every customer
    // goes in; neither the title nor the header (one of its captions the list does not have)
    // is a record; the list shows the new rows.
    void customersFromWorkbook_data() { TestDb::AddKinds(); }
    void customersFromWorkbook()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("客户.xlsx"));
        {
            clsExcel book;
            QVERIFY(book.NewExcelBook(path));
            const QList<QStringList> sheet{{"2026年客户名单"},
                                           {"编号", "名称", "电话", "旧编号"},
                                           {"K01", "甲", "111", "A1"},
                                           {"K02", "乙", "222", "A2"},
                                           {},
                                           {"K03", "丙", "333"},
                                           {"K04", "丁", "444", "A4"}};
            for (int r = 0; r < sheet.size(); ++r)
                for (int c = 0; c < sheet[r].size(); ++c)
                    book.WriteToCellByColumn(sheet[r][c], 1, c + 1, r + 1);
            book.WriteToCellByColumn(QStringLiteral("备注"), 1, 70, 2);
            book.WriteToCellByColumn(QStringLiteral("r1"), 1, 70, 3);
            book.WriteToCellByColumn(QStringLiteral("r4"), 1, 70, 7);
            book.AddSheet(QStringLiteral("说明"));
            book.WriteToCellByColumn(QStringLiteral("编号"), 1, 1, 1);
            book.WriteToCellByColumn(QStringLiteral("NOTE"), 1, 1, 2);
            QVERIFY(book.CloseExcel(true));
        }
        RegisterDocumentOpeners();
        RegisterImportDataWindow();
        QPointer<frmDocument> doc = qobject_cast<frmDocument *>(gOpeners().documents.Document(2, nullptr));
        QVERIFY(doc);
        doc->Logic().SetShowNav(false);
        doc->show();
        const QWidgetList before = QApplication::topLevelWidgets();
        doc->WinCmdMsg(1076);
        QPointer<dlgImpData> w;
        for (QWidget *t : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<dlgImpData *>(t); d && !before.contains(t))
                w = d;
        QVERIFY2(w, qPrintable(env.msg.LastText()));
        QVERIFY(w->isVisible());
        w->headRow()->setValue(2);
        QVERIFY(w->LoadFile(path));
        QCOMPARE(w->cmbSheet()->count(), 2);
        QCOMPARE(w->cmbSheet()->itemText(1), QStringLiteral("Sheet1"));
        emit w->cmbSheet()->activated(1);
        FlexGrid &t = w->Table();
        QCOMPARE(t.Rows(), 2 + 4);
        QCOMPARE(t.TextMatrix(0, 1), QStringLiteral("编号"));
        QCOMPARE(t.TextMatrix(0, 70), QStringLiteral("备注"));
        QCOMPARE(t.TextMatrix(4, 0), QStringLiteral("6"));  // the sheet's row 6, after the empty one
        w->ImportAction()->trigger();
        QVERIFY2(env.msg.LastText().startsWith(QStringLiteral("已成功导入4记录！")), qPrintable(env.msg.LastText()));
        auto customers = [&db](const QString &where) {
            const RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select Count(*) From Pub_Customer Where ") + where);
            return rs ? Vb::CLng(rs->Value(0)) : -1;
        };
        QCOMPARE(customers(QStringLiteral("Code In ('K01','K02','K03','K04')")), 4);
        QCOMPARE(customers(QStringLiteral("1=1")), 4);
        QCOMPARE(customers(QStringLiteral("Code='K01' And Name='甲' And Tel='111' And Remark='r1'")), 1);
        QCOMPARE(customers(QStringLiteral("Code='K04' And Remark='r4'")), 1);
        QCOMPARE(doc->Logic().grdPage.Rows() - doc->Logic().grdPage.FixedRows(), 4);
        delete w.data();
        delete doc.data();
    }

    // A time a file gives with fractions of a second is not saved as another time: its row is
    // refused, named with its cell, whichever kind of file it comes in; a whole second is
    // saved as it is.
    void fileTimesWithFractionsRefused_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("source");
        for (const int kind : {int(TestDb::Local), int(TestDb::Server)})
            for (const char *source : {"csv", "xlsx", "database"})
                QTest::addRow("%s, %s", kind == TestDb::Local ? "sqlite" : "postgres", source) << kind << QString::fromLatin1(source);
    }
    void fileTimesWithFractionsRefused()
    {
        QFETCH(int, kind);
        QFETCH(QString, source);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        QVERIFY(makeTables(db));
        QVERIFY(gDbSys->ExecuteSql("Insert Into GridDisp (ID, GridType, OrderNo, [Key], Caption) Values "
                                   "(990001, 99001, 1, 'Code', '编码'), (990002, 99001, 2, 'BDate', '日期')"));
        const QList<QStringList> cells{{"F1", "2026-12-15 10:11:12.999"}, {"F2", "2026/12/15 10:11:13.5"},
                                       {"F3", "2026-12-15 10:11:14"}};
        QTemporaryDir dir;
        QString path;
        if (source == QLatin1String("csv")) {
            path = dir.filePath("times.csv");
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            for (const QStringList &r : cells)
                f.write((r.join(QLatin1Char(',')) + QStringLiteral("\r\n")).toUtf8());
        } else if (source == QLatin1String("xlsx")) {
            path = dir.filePath("times.xlsx");
            clsExcel book;
            QVERIFY(book.NewExcelBook(path));
            for (int r = 0; r < cells.size(); ++r)
                for (int c = 0; c < cells[r].size(); ++c)
                    book.WriteToCellByColumn(cells[r][c], 1, c + 1, r + 1);
            QVERIFY(book.CloseExcel(true));
        } else {
            path = dir.filePath("times.mdb");
            DbAdo file;
            QVERIFY(DbAdo::CreateLocalFile(path));
            file.SetDataSource(path);
            QVERIFY(file.OpenConnection());
            QVERIFY(file.ExecuteSql("Create Table Times (Code TEXT, BDate DATETIME)"));
            QSqlQuery q(file.Database());  // the file holds the texts as another program wrote them
            for (const QStringList &r : cells)
                QVERIFY(q.exec(QStringLiteral("Insert Into Times Values ('%1', '%2')").arg(r[0], r[1])));
            file.CloseConnection();
        }
        dlgImpData w;
        TableImportRequest req;
        req.gridType = 99001;
        req.table = QStringLiteral("T_Imp");
        req.caption = QStringLiteral("测试");
        w.Init(req);
        w.headRow()->setValue(0);
        QVERIFY(w.LoadFile(path));
        FlexGrid &t = w.Table();
        t.SetTextMatrix(1, 1, QStringLiteral("编码"));
        emit t.AfterEdit(1, 1);
        t.SetTextMatrix(1, 2, QStringLiteral("日期"));
        emit t.AfterEdit(1, 2);
        QVERIFY(w.Import());
        const QString summary = env.msg.LastText();
        QVERIFY2(summary.startsWith(QStringLiteral("已成功导入1记录！")) && summary.contains(QStringLiteral("第1行 日期："))
                     && summary.contains(QStringLiteral("10:11:12.999")) && summary.contains(QStringLiteral("第2行 日期：")),
                 qPrintable(summary));
        const RecordsetPtr rs = db.OpenRecordset("Select Code, BDate From T_Imp Order By Code");
        QVERIFY(rs);
        QList<QDateTime> stored;
        for (; !rs->Eof(); rs->MoveNext())
            stored << rs->Value(1).toDateTime();
        QCOMPARE(stored, (QList<QDateTime>{QDateTime(QDate(2026, 12, 15), QTime(10, 11, 14))}));
    }

    // The window in table mode: Import is off until a file is read; nothing matched is
    // refused; a matched column's header takes the caption; the summary always shows and
    // the opener is refreshed.
    void windowTableMode_data() { TestDb::AddKinds(); }
    void windowTableMode()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        QVERIFY(makeTables(db));
        QVERIFY(gDbSys->ExecuteSql("Insert Into GridDisp (ID, GridType, OrderNo, [Key], Caption) Values "
                                   "(990001, 99001, 1, 'Code', '编码'), (990002, 99001, 2, 'Name', '名称')"));
        dlgImpData w;
        int refreshed = 0;
        TableImportRequest req;
        req.gridType = 99001;
        req.table = QStringLiteral("T_Imp");
        req.caption = QStringLiteral("测试");
        req.imported = [&] { ++refreshed; };
        w.Init(req);
        QCOMPARE(w.windowTitle(), QStringLiteral("导入记录[测试]"));
        QVERIFY(!w.ImportAction()->isEnabled());
        QTemporaryDir dir;
        const QString path = dir.filePath("rows.csv");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("C1,\"Smith, J\"\r\nC2,\"say \"\"hi\"\"\"\r\n");
        f.close();
        // A file without a header line: every line is a record.
        w.headRow()->setValue(0);
        QVERIFY(w.LoadFile(path));
        QVERIFY(w.ImportAction()->isEnabled());
        QVERIFY(!w.Import());
        QCOMPARE(env.msg.LastText(), QStringLiteral("请至少选定一列匹配，在第一行中下拉选择，再导入！      "));
        FlexGrid &t = w.Table();
        t.SetTextMatrix(1, 1, QStringLiteral("编码"));
        emit t.AfterEdit(1, 1);
        t.SetTextMatrix(1, 2, QStringLiteral("名称"));
        emit t.AfterEdit(1, 2);
        QCOMPARE(t.TextMatrix(0, 2), QStringLiteral("名称"));
        QVERIFY(w.Import());
        QCOMPARE(refreshed, 1);
        QCOMPARE(count(db, "Code='C1' And Name='Smith, J'"), 1);
        QCOMPARE(count(db, "Code='C2' And Name='say \"hi\"'"), 1);
        QVERIFY(env.msg.LastText().startsWith(QStringLiteral("已成功导入2记录！")));
        // The same rows again: both codes are taken and their rows go in marked.
        QVERIFY(w.Import());
        QVERIFY(env.msg.LastText().startsWith(QStringLiteral("已成功导入2记录！")));
        QCOMPARE(count(db, "Code='C1_B'"), 1);
        QCOMPARE(count(db, "Code='C2_C'"), 1);

        // A first line of captions chosen as the header: matched already, no record.
        QFile h(dir.filePath("named.csv"));
        QVERIFY(h.open(QIODevice::WriteOnly));
        h.write("\xEF\xBB\xBF名称,备注,编码\r\nnine,x,C9\r\n");
        h.close();
        w.headRow()->setValue(1);
        QVERIFY(w.LoadFile(h.fileName()));
        QCOMPARE(t.Rows(), 3);
        QVERIFY(w.Import());
        QCOMPARE(count(db, "Code='C9' And Name='nine'"), 1);
    }
};

SPADESK_TEST_MAIN(TestImportWindow)
} // namespace tst_importwindow
#include "tst_importwindow.moc"
