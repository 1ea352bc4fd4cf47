// The report designer's right (报表设置) in every window that opens the designer: the
// statistics window's 报表设置, the bill window's, the record form's and the bill finder's,
// the shift handover's 设计单据 and the print window's design page. An operator refused the
// right gets the rights message naming it, before any other question, and no window opens;
// with the right the same command goes on to the designer. On both engines.

#include "../billwindow/DlgOrderFixture.h"
#include "MsgService.h"
#include "OperRights.h"
#include "RunState.h"
#include "RunValues.h"
#include "ShellFixture.h"
#include "ShippedReports.h"
#include "ShownWindows.h"
#include "TestDb.h"
#include "TestMain.h"
#include "Wiring.h"
#include "dlgFindOrder.h"
#include "dlgHotelJBGL.h"
#include "dlgInputEx.h"
#include "frmPreview.h"
#include "frmReport.h"
#include "mdlRights.h"

#include <QAction>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace tst_designright
{
// The report designer's role row of the shipped rights tree.
constexpr int kDesignRole = 171;
constexpr int kOperator = 77;

// Operator 77: every right the shipped Admin has, the designer's as given.
bool operatorWithDesign(DbAdo &db, bool granted)
{
    gUserID = kOperator;
    gUserName = QStringLiteral("小王");
    const bool ok =
        db.ExecuteSqlParams(QStringLiteral("Delete From Sys_Permission Where UserID=?"), {kOperator})
        && db.ExecuteSqlParams(QStringLiteral("Insert Into Sys_Permission (UserID, RoleID, PermString) "
                                              "Select ?, RoleID, PermString From Sys_Permission Where UserID=2"),
                               {kOperator})
        && db.ExecuteSqlParams(QStringLiteral("Update Sys_Permission Set PermString=? Where UserID=? And RoleID=?"),
                               {granted ? QStringLiteral("AAAAAAAXAX") : QStringLiteral("XXXXXXXXXX"), kOperator,
                                kDesignRole});
    InitUserRights();
    return ok && IsDesignDenied() == !granted;
}

// The command of a window by its caption.
QAction *actionOf(QWidget *w, const QString &caption)
{
    for (QAction *a : w->findChildren<QAction *>())
        if (a->text() == caption)
            return a;
    return nullptr;
}

// Counts the print windows shown while it lives (each modal one is closed by ModalCloser).
struct PreviewsShown : QObject
{
    int count = 0;
    PreviewsShown() { qApp->installEventFilter(this); }
    ~PreviewsShown() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Show && qobject_cast<frmPreview *>(o))
            ++count;
        return false;
    }
};

void closePreviews()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *p = qobject_cast<frmPreview *>(w))
            p->deleteLater();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

enum Place { Statistics, Bill, RecordForm, Finder, Handover, PrintWindow };

class TestDesignRight : public QObject
{
    Q_OBJECT

private slots:
    void init() { ResetRunState(); }

    void refusedBeforeAnything_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("place");
        const struct
        {
            const char *name;
            Place place;
        } places[] = {{"统计报表 报表设置", Statistics}, {"单据 报表设置", Bill},       {"录入窗口 报表设置", RecordForm},
                      {"单据查询 报表设置", Finder},     {"交班 设计单据", Handover}, {"打印窗口 设计页", PrintWindow}};
        for (int kind : {0, 1}) {
            if (!TestDb::KindWanted(kind))
                continue;
            for (const auto &p : places)
                QTest::addRow("%s %s", kind == 0 ? "sqlite" : "postgres", p.name) << kind << int(p.place);
        }
    }

    void refusedBeforeAnything()
    {
        QFETCH(int, kind);
        QFETCH(int, place);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        QTemporaryDir dir;
        WireApplication();
        windowLayouts();
        QVERIFY(UseShippedReports(dir.path()));

        // The window of the row, built once per operator; the command runs the designer's
        // entry of that window. The print window's design page is a page switch: opened means
        // the page is shown.
        std::unique_ptr<QWidget> host;
        std::function<bool()> run;
        const auto build = [&]() -> bool {
            host.reset();
            switch (Place(place)) {
            case Statistics: {
                auto *w = new frmReport;
                host.reset(w);
                w->Init(2739, QStringLiteral("AnlyList"));
                w->Load();
                QAction *a = actionOf(w, QStringLiteral("报表设置"));
                run = [a] { a->trigger(); return false; };
                return a;
            }
            case Bill: {
                dlgOrder *w = openBill(31);
                if (!w)
                    return false;
                host.reset(w);
                QAction *a = actionOf(w, QStringLiteral("报表设置"));
                run = [a] { a->trigger(); return false; };
                return a;
            }
            case RecordForm: {
                auto *w = new dlgInputEx;
                host.reset(w);
                w->Init(2, 3001, 0);
                w->LoadForm();
                QAction *a = actionOf(w, QStringLiteral("报表设置"));
                run = [a] { a->trigger(); return false; };
                return a;
            }
            case Finder: {
                auto *w = new dlgFindOrder;
                host.reset(w);
                w->Init(41);
                QAction *a = actionOf(w, QStringLiteral("报表设置"));
                run = [a] { a->trigger(); return false; };
                return a;
            }
            case Handover: {
                auto *w = new dlgHotelJBGL;
                host.reset(w);
                QPushButton *b = nullptr;
                for (QPushButton *p : w->findChildren<QPushButton *>())
                    if (p->text() == QStringLiteral("设计单据"))
                        b = p;
                run = [b] { b->click(); return false; };
                return b;
            }
            case PrintWindow: {
                auto *w = new frmPreview;
                host.reset(w);
                w->Init(0, QDir(dir.path()).filePath(QStringLiteral("酒店管理/交班管理.tab")));
                if (!w->Load())
                    return false;
                run = [w] {
                    w->tabRpt()->setCurrentIndex(1);
                    return w->tabRpt()->currentIndex() == 1;
                };
                return true;
            }
            }
            return false;
        };

        // Refused: the rights message alone, and nothing opens.
        QVERIFY(operatorWithDesign(db, false));
        const QString refusal = RightDeniedText(kRightReportDesign, 1);
        QVERIFY(refusal.contains(QStringLiteral("小王没有【报表设置】权限")));
        QVERIFY(build());
        env.msg.Clear();
        {
            ShownWindows shown;
            PreviewsShown previews;
            ModalCloser closer;
            const bool paged = run();
            QVERIFY(!paged);
            QCOMPARE(previews.count, 0);
            QCOMPARE(shown.count, 0);
        }
        QCOMPARE(env.msg.calls.size(), 1);
        QCOMPARE(env.msg.LastText(), refusal);
        host.reset();
        closePreviews();

        // Granted: the same command reaches the designer.
        QVERIFY(operatorWithDesign(db, true));
        QVERIFY(build());
        env.msg.Clear();
        {
            PreviewsShown previews;
            ModalCloser closer;
            const bool paged = run();
            QVERIFY2(!env.msg.Saw(refusal), qPrintable(env.msg.LastText()));
            if (Place(place) == PrintWindow)
                QVERIFY(paged);
            else if (Place(place) == Bill)
                // A new bill has no template data yet: the window says so, past the right.
                QVERIFY2(env.msg.LastText().startsWith(QStringLiteral("当前单据还未保存")), qPrintable(env.msg.LastText()));
            else
                QVERIFY2(previews.count > 0, qPrintable(env.msg.LastText()));
        }
        host.reset();
        closePreviews();
    }
};

SPADESK_TEST_MAIN(TestDesignRight)
} // namespace tst_designright
#include "tst_designright.moc"
