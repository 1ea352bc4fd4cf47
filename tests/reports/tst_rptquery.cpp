// Assembling a stored report query: clauses found as whole words outside quotes and
// brackets, the text kept as written, the condition and group filter joined to the where
// clause and the search order in place of the stored one.

#include "RptQuery.h"
#include "TestMain.h"

#include <QtTest>

namespace tst_rptquery
{
class TstRptQuery : public QObject
{
    Q_OBJECT

private slots:
    void build_data()
    {
        // Values streamed into a row follow the order of these columns, while build() fetches them
        // by name, so a new column needs a value in every row.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("condition");
        QTest::addColumn<QString>("order");
        QTest::addColumn<QString>("filterTable");  // the table the group filter applies to
        QTest::addColumn<QString>("out");

        QTest::newRow("plain, search order appended")
            << "Select * From v_Sale" << "" << " Order By BillDate" << ""
            << "Select * From v_Sale Order By BillDate";
        // The condition comes without a leading And, so the builder supplies it, and it has to
        // land before Group By.
        QTest::newRow("stored where joined by And, before group")
            << "Select Code, Sum(Qty) From v_Sale Where Flag=1 Group By Code" << "BillDate >= #2026-01-01#" << ""
            << "" << "Select Code, Sum(Qty) From v_Sale Where (Flag=1) And BillDate >= #2026-01-01# Group By Code";
        // This condition brings its own And, so with no stored where 1=1 gives that And something
        // to follow.
        QTest::newRow("field conditions only")
            << "Select * From v_Sale" << " And CLName = 'Ab'" << "" << ""
            << "Select * From v_Sale Where 1=1 And CLName = 'Ab'";
        // Without a leading And the condition follows Where directly and needs no 1=1.
        QTest::newRow("period condition only")
            << "Select * From v_Sale" << "BillDate >= #2026-01-01#" << "" << ""
            << "Select * From v_Sale Where BillDate >= #2026-01-01#";
        QTest::newRow("search order replaces stored order")
            << "Select * From v_Sale Order By Code" << "" << " Order By Name" << ""
            << "Select * From v_Sale Order By Name";
        QTest::newRow("stored order stays as written")
            << "Select * From v_Sale Order By Code Desc" << "" << "" << "" << "Select * From v_Sale Order By Code Desc";
        // Literals keep their letter case: 'Main' must not become 'main'.
        QTest::newRow("literal case kept")
            << "Select * From v_Sale Where CKName='Main'" << " And Unit='Box'" << "" << ""
            << "Select * From v_Sale Where (CKName='Main') And Unit='Box'";
        // A sub-query's where, a column named FromDate and a quoted 'order by' don't cut.
        QTest::newRow("sub-query and names intact")
            << "Select FromDate, (Select Max(Qty) From L Where L.ID=A.ID) As M From A Where Note<>'x order by y'"
            << " And Flag=1" << " Order By FromDate" << ""
            << "Select FromDate, (Select Max(Qty) From L Where L.ID=A.ID) As M From A Where (Note<>'x order by y') And Flag=1 Order By FromDate";
        // Whereabouts only begins with the keyword; the 1=1 in the result shows that no stored
        // where was found.
        QTest::newRow("whereabouts column, no where")
            << "Select Whereabouts From Member" << " And Flag=1" << "" << ""
            << "Select Whereabouts From Member Where 1=1 And Flag=1";
        // The filter alone, with an empty condition, is enough to bracket the stored where.
        QTest::newRow("group filter of queried table")
            << "Select * From Member Where Flag=1" << "" << "" << "member"
            << "Select * From Member Where (Flag=1) And GroupID In (1,0)";
        // The table is still recognised after two blanks, both blanks survive, and the filter
        // comes after the condition.
        QTest::newRow("group filter, two blanks after from")
            << "Select * From  Member" << " And Flag=1" << "" << "member"
            << "Select * From  Member Where 1=1 And Flag=1 And GroupID In (1,0)";
        // A stored clause with Or keeps both branches under every added condition.
        QTest::newRow("stored or bracketed")
            << "Select * From JXC_CKCJB Where Amount<DownAmount Or (DownAmount=0 And Amount<0)" << " And CKName=?"
            << "" << "" << "Select * From JXC_CKCJB Where (Amount<DownAmount Or (DownAmount=0 And Amount<0)) And CKName=?";
        // Taking Android for a leading And would give "Where 1=1 Android=1", which is not valid
        // SQL.
        QTest::newRow("condition column beginning with and")
            << "Select * From v_Sale" << "Android=1" << "" << "" << "Select * From v_Sale Where Android=1";
    }
    void build()
    {
        QFETCH(QString, stored);
        QFETCH(QString, condition);
        QFETCH(QString, order);
        QFETCH(QString, filterTable);
        QFETCH(QString, out);
        // Gets the table name the builder found and returns a bare condition without And; an empty
        // string means no restriction. Ignoring case lets "member" match the stored "Member".
        const auto filter = [&](const QString &table) {
            return !filterTable.isEmpty() && table.compare(filterTable, Qt::CaseInsensitive) == 0
                       ? QStringLiteral("GroupID In (1,0)")
                       : QString();
        };
        QCOMPARE(BuildAnlySql(stored, condition, order, filter), out);
    }

    void queriedTable_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("table");
        QTest::newRow("simple") << "Select * From Member Where A=1" << "Member";
        // With no From the result is empty; QString compares null and empty as equal, so either
        // passes.
        QTest::newRow("none") << "Select 1" << "";
        // The From inside the brackets comes first in the text, yet the outer table htb is
        // expected, not X.
        QTest::newRow("sub-query in columns") << "Select (Select 1 From X) As A From htb" << "htb";
        QTest::newRow("FromDate is no from") << "Select FromDate From pub_cjb" << "pub_cjb";
    }
    void queriedTable()
    {
        QFETCH(QString, sql);
        QFETCH(QString, table);
        QCOMPARE(RptQueriedTable(sql), table);
    }
};

SPADESK_TEST_GUILESS_MAIN(TstRptQuery)
} // namespace tst_rptquery
#include "tst_rptquery.moc"
