// The advanced search: the condition its inputs give, that condition run on both engines, and
// the dialog over a grid type's searchable columns.

#include "Clock.h"
#include "ControlItems.h"
#include "GridTables.h"
#include "RunState.h"
#include "TestDb.h"
#include "TestMain.h"
#include "dlgAdvSql.h"
#include "mdlDbConn.h"
#include "mdlReg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QtTest>

// The macro specialises a Qt template, so it has to stand at global scope, outside the test's
// namespace. It lets condition_data() put a list of inputs into a table column and QFETCH take it
// out again.
Q_DECLARE_METATYPE(QList<AdvSqlInput>)

namespace tst_advsearch
{
namespace
{
// Stands for one text box of a range pair. The tag keeps the bare column key while the field name
// adds the end, so "Price" and "end" give "Priceend", the name under which dialog() finds the real
// control.
AdvSqlInput Box(const QString &key, const char *end, const QString &text)
{
    AdvSqlInput in;
    in.kind = AdvSqlInput::Text;
    in.tag = key;
    in.fieldName = key + QLatin1String(end);
    in.text = text;
    return in;
}

// Stands for one half of a date pair, named as in Box().
AdvSqlInput Day(const QString &key, const char *end, const QDate &d, bool touched)
{
    AdvSqlInput in;
    in.kind = AdvSqlInput::Date;
    in.tag = key;
    in.fieldName = key + QLatin1String(end);
    in.date = d;
    // Tells a date the user chose from one that is merely preset. The date itself is set either
    // way, so without this flag a preset could not be told from a limit.
    in.dateTouched = touched;
    return in;
}

// Stands for a drop-down, which has one field and no start or end. The defaults describe text
// typed by hand with no entry chosen: index -1 and data 0.
AdvSqlInput List(const QString &field, const QString &text, int index = -1, int data = 0)
{
    AdvSqlInput in;
    in.kind = AdvSqlInput::List;
    in.fieldName = field;
    in.text = text;
    in.listIndex = index;
    in.itemData = data;
    return in;
}

// T_Adv: ID, Name (text), Price, BillDate, GroupID.
bool MakeTable(DbAdo &db)
{
    if (!GridTables::CreateTable(db, QStringLiteral("CREATE TABLE T_Adv (ID INT PRIMARY KEY, Name TEXT(50), "
                                                    "Price DOUBLE, BillDate DATETIME, GroupID INT)")))
        return false;
    // The values sit on both sides of the limits used in runsOnEngine(). Row 2 is half a minute
    // before the end of 10 March and row 3 is the midnight after it; 4.5 and 101 lie just outside
    // the range 5 to 100; "500" and "xzy" would match "50%" and "x_y" if % and _ acted as
    // wildcards.
    const QList<QVariantList> rows = {
        {1, QStringLiteral("O'Brien"), 5, QStringLiteral("2026-03-01 00:00:00"), 1},
        {2, QStringLiteral("50%"), 100, QStringLiteral("2026-03-10 23:59:30"), 2},
        {3, QStringLiteral("500"), 101, QStringLiteral("2026-03-11 00:00:00"), 2},
        {4, QStringLiteral("x_y"), 4.5, QStringLiteral("2026-02-28 23:59:59"), 3},
        {5, QStringLiteral("xzy"), 7, QStringLiteral("2026-03-05 12:00:00"), 3},
    };
    // The date strings are turned into QDateTime before binding, so the rows hold the same kind of
    // value that the date conditions are later compared with.
    for (const QVariantList &r : rows)
        if (!db.ExecuteSqlParams(QStringLiteral("Insert Into T_Adv (ID, Name, Price, BillDate, GroupID) "
                                                "Values (?, ?, ?, ?, ?)"),
                                 {r[0], r[1], r[2], QDateTime::fromString(r[3].toString(), "yyyy-MM-dd HH:mm:ss"), r[4]}))
            return false;
    return true;
}

// Gives the matching IDs as one string, such as "1,2,5". The condition text starts with " and ",
// so "Where 1=1" lets it be appended as it is, and an empty condition selects the whole table.
QString Ids(DbAdo &db, const AdvSqlCond &c)
{
    RecordsetPtr rs = db.OpenRecordsetParams(QStringLiteral("Select ID From T_Adv Where 1=1") + c.text +
                                                 QStringLiteral(" Order By ID"),
                                             c.params);
    // The error text can never equal a list of IDs, so a failed query fails the comparison and
    // shows the engine's own message there.
    if (!rs)
        return QStringLiteral("error: ") + db.LastError();
    QStringList ids;
    for (; !rs->Eof(); rs->MoveNext())
        ids << rs->Value(0).toString();
    return ids.join(QLatin1Char(','));
}
}

class TstAdvSearch : public QObject
{
    Q_OBJECT

private slots:
    void init() { ResetRunState(); }
    // dialog() fixes the clock. Qt Test runs cleanup after a failed test too, so the fixed time
    // never reaches the next one.
    void cleanup() { Clock::UseSystem(); }

    // What each input adds, with no table behind the drop-downs (all taken as text).
    void condition_data()
    {
        QTest::addColumn<QList<AdvSqlInput>>("inputs");
        QTest::addColumn<bool>("fuzzy");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QVariantList>("params");
        const QDate d1(2026, 3, 1), d2(2026, 3, 10);
        // The empty start box adds nothing, so only the upper limit remains. Number limits are
        // bound as doubles, and the end value itself is included.
        QTest::newRow("end only") << QList<AdvSqlInput>{Box("Price", "start", ""), Box("Price", "end", "100")} << false
                                  << " and Price<=?" << QVariantList{100.0};
        // A box holding only a space counts as empty.
        QTest::newRow("start only") << QList<AdvSqlInput>{Box("Price", "start", "5"), Box("Price", "end", " ")}
                                    << false << " and Price>=?" << QVariantList{5.0};
        // The number at the front is taken and the rest dropped: "12abc" limits the price to 12
        // and up.
        QTest::newRow("leading number") << QList<AdvSqlInput>{Box("Price", "start", "12abc")} << false
                                        << " and Price>=?" << QVariantList{12.0};
        QTest::newRow("untouched dates") << QList<AdvSqlInput>{Day("BillDate", "start", d1, false),
                                                               Day("BillDate", "end", d2, false)}
                                         << false << "" << QVariantList{};
        // The end day becomes "before the next midnight": 10 March is bound as 11 March 00:00 with
        // <, which takes in any time on the 10th.
        QTest::newRow("chosen dates")
            << QList<AdvSqlInput>{Day("BillDate", "start", d1, true), Day("BillDate", "end", d2, true)} << false
            << " and BillDate>=? and BillDate<?"
            << QVariantList{QDateTime(d1, QTime(0, 0)), QDateTime(QDate(2026, 3, 11), QTime(0, 0))};
        // The entry 所有 at index 0 means no limit. Fuzzy is on here to show that it does not turn
        // into a search for that word.
        QTest::newRow("all") << QList<AdvSqlInput>{List("Name", "所有", 0)} << true << "" << QVariantList{};
        // An exact match is bound as a parameter, so the apostrophe needs no escaping.
        QTest::newRow("typed text") << QList<AdvSqlInput>{List("Name", "O'Brien")} << false << " and Name=?"
                                    << QVariantList{QStringLiteral("O'Brien")};
        // A fuzzy pattern goes into the SQL text instead of the parameters, so it must be escaped
        // there: the apostrophe is doubled, and % and _ each get a backslash. The parameter list
        // stays empty.
        QTest::newRow("fuzzy escaped") << QList<AdvSqlInput>{List("Name", "5'0%_")} << true
                                       << " and Name like '%5''0\\%\\_%'" << QVariantList{};
        // Column names cannot be bound and end up in the SQL text, so a key with a semicolon or a
        // space is dropped together with its value.
        QTest::newRow("bad column key") << QList<AdvSqlInput>{List("Name;drop", "x"), Box("a b", "end", "1")}
                                        << false << "" << QVariantList{};
    }
    void condition()
    {
        QFETCH(QList<AdvSqlInput>, inputs);
        QFETCH(bool, fuzzy);
        const AdvSqlCond c = BuildAdvSqlCondition(inputs, fuzzy, nullptr);
        QTEST(c.text, "text");
        QTEST(c.params, "params");
    }

    // The conditions run as built on each engine: the last day counts whole and the next
    // day's midnight does not; apostrophes and wildcards are the user's characters; a
    // numeric drop-down matches by the chosen entry's data only.
    void runsOnEngine_data() { TestDb::AddKinds(); }
    void runsOnEngine()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        QVERIFY(MakeTable(db));
        // "1=0" returns no rows but still describes the columns. The builder needs their types to
        // see that GroupID is a number and Name is text.
        RecordsetPtr fields = db.OpenRecordset(QStringLiteral("Select * From T_Adv Where 1=0"));
        QVERIFY(fields);
        auto run = [&](const QList<AdvSqlInput> &in, bool fuzzy) {
            return Ids(db, BuildAdvSqlCondition(in, fuzzy, fields.get()));
        };
        // Row 1 lies exactly on the first midnight and counts, row 2 at 23:59:30 on the last day
        // counts, row 3 at the following midnight does not, and row 4 is one second too early.
        QCOMPARE(run({Day("BillDate", "start", QDate(2026, 3, 1), true), Day("BillDate", "end", QDate(2026, 3, 10), true)},
                     false),
                 QStringLiteral("1,2,5"));
        QCOMPARE(run({List("Name", "O'Brien")}, false), QStringLiteral("1"));
        QCOMPARE(run({List("Name", "50%")}, true), QStringLiteral("2"));
        QCOMPARE(run({List("Name", "x_y")}, true), QStringLiteral("4"));
        // Both ends are included: 5, 100 and 7 pass, 4.5 and 101 do not.
        QCOMPARE(run({Box("Price", "start", "5"), Box("Price", "end", "100")}, false), QStringLiteral("1,2,5"));
        // The typed "2" is the number of an existing group, but no entry is chosen (index -1), so
        // no condition arises and all five rows come back.
        QCOMPARE(run({List("GroupID", "2", -1, 0)}, false), QStringLiteral("1,2,3,4,5"));
        // The caption "B" plays no part; the entry's data, 2, selects rows 2 and 3.
        QCOMPARE(run({List("GroupID", "B", 1, 2)}, false), QStringLiteral("2,3"));
    }

    // The dialog over a grid type: a range box, a date pair and a text drop-down; OK gives
    // the condition, Cancel and the close box nothing; the fuzzy choice is remembered.
    void dialog()
    {
        TESTDB_OPEN(env, TestDb::Local);
        // The preset dates follow the clock. With the day fixed at 2026-03-20, the start date
        // expected further down, 2025-03-20, is one year earlier.
        Clock::SetFixed(QDateTime(QDate(2026, 3, 20), QTime(9, 0)));
        // Describes grid type 991. Three columns have SQLFlag 1 and get controls; Spec has 0 and
        // must get none. The data type decides the control: Name becomes a drop-down, Price a pair
        // of boxes and BillDate a pair of dates.
        for (const char *sql :
             {"Insert Into DBTblList (ID, GridType, TableName, lblWidth, ColWidth, RowHeight, SpaceColWidth, "
              "SpaceRowHeight) Values (99901, 991, 'T_Adv', 800, 2000, 300, 100, 60)",
              "Insert Into GridDisp (ID, GridType, OrderNo, [Key], Caption, DataType, SQLFlag) Values (99911, 991, 1, "
              "'Name', '名称', 8, 1)",
              "Insert Into GridDisp (ID, GridType, OrderNo, [Key], Caption, DataType, SQLFlag) Values (99912, 991, 2, "
              "'Price', '单价', 5, 1)",
              "Insert Into GridDisp (ID, GridType, OrderNo, [Key], Caption, DataType, SQLFlag) Values (99913, 991, 3, "
              "'BillDate', '日期', 7, 1)",
              "Insert Into GridDisp (ID, GridType, OrderNo, [Key], Caption, DataType, SQLFlag) Values (99914, 991, 4, "
              "'Spec', '规格', 8, 0)"})
            QVERIFY2(gDbSys->ExecuteSql(sql), qPrintable(gDbSys->LastError()));
        {
            dlgAdvSql dlg;
            dlg.Init(991, nullptr, QString());
            QVERIFY(dlg.LoadControls());
            QVERIFY(!dlg.Items().GetItem("Spec"));
            // Presets alone: no date limit, nothing typed: an empty condition.
            dlg.OnOK();
            QCOMPARE(dlg.mRet, 1);
            QCOMPARE(dlg.mstrSqlCont, QString());
        }
        {
            dlgAdvSql dlg;
            dlg.Init(991, nullptr, QString());
            dlg.LoadControls();
            dlg.Items().GetItem("Priceend")->txtBox->setText("100");
            // Only the end date is changed, yet the expected condition has both limits: touching
            // one date of the pair makes the preset of the other count too.
            dlg.Items().GetItem("BillDateend")->dtp->setDate(QDate(2026, 3, 10));
            dlg.Items().GetItem("Name")->cmbBox->setEditText("O'Brien");
            dlg.chkSelType->setChecked(true);
            dlg.OnOK();
            // The parts follow the grid's OrderNo, not the order in which the controls were set.
            // The name is a pattern inside the text, so only the price and the two dates appear
            // among the parameters.
            QCOMPARE(dlg.mstrSqlCont,
                     QStringLiteral(" and Name like '%O''Brien%' and Price<=? and BillDate>=? and BillDate<?"));
            QCOMPARE(dlg.mSqlParams, (QVariantList{100.0, QDateTime(QDate(2025, 3, 20), QTime(0, 0)),
                                                   QDateTime(QDate(2026, 3, 11), QTime(0, 0))}));
        }
        {
            dlgAdvSql dlg;
            dlg.Init(991, nullptr, QString());
            dlg.LoadControls();
            // Relies on the dialog before it, whose OK stored the ticked box. The blocks therefore
            // have to run in this order.
            QVERIFY(dlg.chkSelType->isChecked());
            dlg.Items().GetItem("Pricestart")->txtBox->setText("5");
            dlg.OnCancel();
            QCOMPARE(dlg.mRet, 2);
            QCOMPARE(dlg.mstrSqlCont, QString());
        }
        {
            dlgAdvSql dlg;
            dlg.Init(991, nullptr, QString());
            dlg.LoadControls();
            dlg.Items().GetItem("Pricestart")->txtBox->setText("5");
            dlg.show();
            // Closing the window must end like Cancel, with mRet 2 and the typed 5 discarded.
            QVERIFY(dlg.close());
            QCOMPARE(dlg.mRet, 2);
            QVERIFY(dlg.mSqlParams.isEmpty());
        }
        // A grid type without searchable columns: no controls, OK gives an empty condition.
        dlgAdvSql dlg;
        // Nothing was inserted for type 4242, so the dialog stays without controls.
        dlg.Init(4242, nullptr, QString());
        dlg.LoadControls();
        QCOMPARE(dlg.Items().Count(), 0);
        dlg.OnOK();
        QCOMPARE(dlg.mRet, 1);
        QVERIFY(dlg.mstrSqlCont.isEmpty());
    }
};

SPADESK_TEST_MAIN(TstAdvSearch)
} // namespace tst_advsearch
#include "tst_advsearch.moc"
