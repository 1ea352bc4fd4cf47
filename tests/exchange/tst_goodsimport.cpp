// Goods imported from a workbook through the goods list's 导入 and the import window: a
// header row naming the fields (by caption or by name) matches its columns without a pick,
// every matched field is written (a sheet without short codes gives each item the initials of
// its name), and a cancelled file dialog keeps the file read and the columns matched; on both
// engines.

#include "../goods/GoodsWindowFixture.h"
#include "FileDialogService.h"
#include "MsgService.h"
#include "RunState.h"
#include "TestDb.h"
#include "TestMain.h"
#include "clsExcel.h"
#include "dlgImpData.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

namespace tst_goodsimport
{
using namespace GoodsWindowTest;

class TestGoodsImport : public QObject
{
    Q_OBJECT
private slots:
    void init() { ResetRunState(); }

    void namedHeadersImportWithoutPicks_data() { TestDb::AddKinds(); }
    void namedHeadersImportWithoutPicks()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("商品.xlsx"));
        {
            clsExcel book;
            QVERIFY(book.NewExcelBook(path));
            // 简码 named by the field's name, the others by their captions.
            const QList<QStringList> sheet{{"编码", "名称", "规格", "单位", "售价", "成本价", "SName", "产地说明"},
                                           {"G901", "玫瑰精油", "50ml", "瓶", "88.5", "40", "MGJY", "法国"},
                                           {"G902", "足浴盐", "500g", "袋", "12", "5.25", "ZYY", ""}};
            for (int r = 0; r < sheet.size(); ++r)
                for (int c = 0; c < sheet[r].size(); ++c)
                    book.WriteToCellByColumn(sheet[r][c], 1, c + 1, r + 1);
            QVERIFY(book.CloseExcel(true));
        }
        setRight(1245, "AAAAAAAAAA");
        GoodsWindow goods;
        FakeUi ui;
        open(goods, ui);
        RegisterImportDataWindow();
        const QWidgetList before = QApplication::topLevelWidgets();
        goods.TopToolbar("Import");
        QPointer<dlgImpData> w;
        for (QWidget *t : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<dlgImpData *>(t); d && !before.contains(t))
                w = d;
        QVERIFY2(w, qPrintable(env.msg.LastText()));
        w->headRow()->setValue(1);
        ScriptedFileDialogService files;
        files.Answer(path);
        auto *browse = w->findChild<QPushButton *>(QStringLiteral("cmdBrow"));
        QVERIFY(browse);
        browse->click();
        FlexGrid &t = w->Table();
        QCOMPARE(t.Rows(), 2 + 2);
        const QStringList matched{"编码", "名称", "规格", "单位", "售价", "成本价", "简码", ""};
        QStringList shown;
        for (int c = 1; c <= matched.size(); ++c)
            shown << t.TextMatrix(1, c);
        QCOMPARE(shown, matched);

        // A cancelled second choice keeps the file and the matched columns.
        files.AnswerCancel();
        browse->click();
        QCOMPARE(w->txtFile()->text(), path);
        QVERIFY(w->ImportAction()->isEnabled());
        QCOMPARE(t.TextMatrix(1, 3), QStringLiteral("规格"));
        QCOMPARE(t.Rows(), 2 + 2);

        w->ImportAction()->trigger();
        QVERIFY2(env.msg.LastText().startsWith(QStringLiteral("已成功导入2记录！")), qPrintable(env.msg.LastText()));
        RecordsetPtr rs = db.OpenRecordset(
            "Select Code, Name, Spec, Unit, SalePrice, CostPrice, SName From Pub_CJB Where Code In ('G901','G902') Order By Code");
        QVERIFY(rs && rs->RecordCount() == 2);
        QStringList first;
        for (int i = 0; i < 4; ++i)
            first << rs->Value(i).toString();
        QCOMPARE(first, QStringList({"G901", "玫瑰精油", "50ml", "瓶"}));
        QCOMPARE(rs->Value(4).toDouble(), 88.5);
        QCOMPARE(rs->Value(5).toDouble(), 40.0);
        QCOMPARE(rs->Value(6).toString(), QStringLiteral("MGJY"));
        rs->MoveNext();
        QCOMPARE(rs->Value(2).toString(), QStringLiteral("500g"));
        QCOMPARE(rs->Value(5).toDouble(), 5.25);
        QCOMPARE(rs->Value(6).toString(), QStringLiteral("ZYY"));

        // A sheet without short codes: each goods item takes the initials of its name.
        const QString bare = dir.filePath(QStringLiteral("无简码.xlsx"));
        {
            clsExcel book;
            QVERIFY(book.NewExcelBook(bare));
            const QList<QStringList> sheet{{"编码", "名称", "规格"}, {"G903", "玫瑰精油", "100ml"}};
            for (int r = 0; r < sheet.size(); ++r)
                for (int c = 0; c < sheet[r].size(); ++c)
                    book.WriteToCellByColumn(sheet[r][c], 1, c + 1, r + 1);
            QVERIFY(book.CloseExcel(true));
        }
        QVERIFY(w->LoadFile(bare));
        w->ImportAction()->trigger();
        QVERIFY2(env.msg.LastText().startsWith(QStringLiteral("已成功导入1记录！")), qPrintable(env.msg.LastText()));
        rs = db.OpenRecordset("Select Spec, SName From Pub_CJB Where Code='G903'");
        QVERIFY(rs && rs->RecordCount() == 1);
        QCOMPARE(rs->Value(0).toString(), QStringLiteral("100ml"));
        QCOMPARE(rs->Value(1).toString(), QStringLiteral("MGJY"));
        delete w.data();
    }
};

SPADESK_TEST_MAIN(TestGoodsImport)
} // namespace tst_goodsimport
#include "tst_goodsimport.moc"
