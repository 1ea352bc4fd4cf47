/*
 * Pins the exact SQL that SqlDialect produces for SQLite and PostgreSQL from one source text.
 * convert_data() supplies the rows and convert() runs once for each, comparing both results
 * verbatim, so spacing and letter case in the expected texts matter. Clock calls are replaced by
 * literals, which is why init() fixes the clock before anything is converted. The remaining tests
 * cover repeated conversion after the clock moves and the helpers that build literals, patterns
 * and names.
 */
#include "Clock.h"
#include "RunState.h"
#include "SqlDialect.h"
#include "TestMain.h"

#include <QtTest>

// Each row: a text as the system writes it (local-file dialect, or the server form of stored
// report definitions) and the texts that run on SQLite and on PostgreSQL.
namespace tst_sqldialect
{
class TestSqlDialect : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        ResetRunState();
        // Qt Test runs init() before every data row as well, so each row expecting 2026-03-01
        // 09:08:07 sees that time.
        Clock::SetFixed(QDateTime(QDate(2026, 3, 1), QTime(9, 8, 7)));
    }

    void convert_data()
    {
        // The column names and types must match the QFETCH lines in convert().
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("sqlite");
        QTest::addColumn<QString>("pg");
        auto row = [](const char *name, const char *sql, const char *lite, const char *pg) {
            // The literals hold Chinese text, so they are decoded explicitly as UTF-8.
            QTest::newRow(name) << QString::fromUtf8(sql) << QString::fromUtf8(lite) << QString::fromUtf8(pg);
        };

        // Literals and quoting.
        row("plain text unchanged", "Select ID, Name From Pub_Goods Where ID = 3",
            "Select ID, Name From Pub_Goods Where ID = 3", "Select ID, Name From Pub_Goods Where ID = 3");
        row("empty", "", "", "");
        // A date without a time becomes midnight. PostgreSQL gets a typed TIMESTAMP literal,
        // SQLite a plain text. The # in '1#包厢' must not open a date literal.
        row("date literals, # inside quotes kept",
            "Select * From Hotel_Bill Where BillDate >= #2024-01-05# And Place = '1#包厢'",
            "Select * From Hotel_Bill Where BillDate >= '2024-01-05 00:00:00' And Place = '1#包厢'",
            "Select * From Hotel_Bill Where BillDate >= TIMESTAMP '2024-01-05 00:00:00' And Place = '1#包厢'");
        // Slashed dates are read month first: 1/5/2024 is 5 January. Missing seconds become 00.
        row("month/day/year literal with time", "Where D < #1/5/2024 10:30#",
            "Where D < '2024-01-05 10:30:00'", "Where D < TIMESTAMP '2024-01-05 10:30:00'");
        // A 12-hour time is turned into 24 hours, 8:05:09 PM giving 20:05:09, and one-digit months
        // and days are padded.
        row("full date-time literal", "Where D Between #2024-01-05 10:30:00# And #2024-1-6 8:05:09 PM#",
            "Where D Between '2024-01-05 10:30:00' And '2024-01-06 20:05:09'",
            "Where D Between TIMESTAMP '2024-01-05 10:30:00' And TIMESTAMP '2024-01-06 20:05:09'");
        // Date() yields midnight of the clock's day, while Time() yields the full date and time,
        // the same as Now().
        row("clock calls in any letter case", "Select now(), Date(), TIME(), getdate() From T",
            "Select '2026-03-01 09:08:07', '2026-03-01 00:00:00', '2026-03-01 09:08:07', '2026-03-01 09:08:07' From T",
            "Select TIMESTAMP '2026-03-01 09:08:07', TIMESTAMP '2026-03-01 00:00:00', TIMESTAMP '2026-03-01 09:08:07', "
            "TIMESTAMP '2026-03-01 09:08:07' From T");
        // Only a name followed by parentheses is a clock call; without them it may be a column.
        row("names called Date or Now stay", "Select Date, T.Now From T", "Select Date, T.Now From T",
            "Select Date, T.Now From T");
        row("quoted text untouched",
            "Insert Into T (Memo) Values ('now() & True #1/1/2024# [x] It''s')",
            "Insert Into T (Memo) Values ('now() & True #1/1/2024# [x] It''s')",
            "Insert Into T (Memo) Values ('now() & True #1/1/2024# [x] It''s')");
        // The doubled "" inside collapses to one ", while the single quote has to be doubled in
        // the new literal.
        row("double-quoted text becomes a literal", "Where Name = \"A'\"\"B\"",
            "Where Name = 'A''\"B'", "Where Name = 'A''\"B'");
        row("unicode literal prefix", "Where Name = N'张三'", "Where Name = '张三'", "Where Name = '张三'");
        // True becomes 1, not -1. X.True is a qualified column name and must stay.
        row("booleans are whole numbers", "Update T Set bStop = True Where bDel = False And X.True = 1",
            "Update T Set bStop = 1 Where bDel = 0 And X.True = 1", "Update T Set bStop = 1 Where bDel = 0 And X.True = 1");
        // Brackets are dropped where the bare name is valid; a reserved word or a name with a
        // space needs double quotes. PostgreSQL folds unquoted names to lower case, so the quoted
        // form is lower-cased to refer to the same column.
        row("bracketed names", "Select [Name], [Order], [单价], [My Col] From [Pub_Goods]",
            "Select Name, \"Order\", 单价, \"My Col\" From Pub_Goods",
            "Select Name, \"order\", 单价, \"my col\" From Pub_Goods");
        // NOTNULL is an operator keyword in both engines, so this name needs quoting like a
        // reserved word.
        row("a column named NotNull", "Update F Set [NotNull] = 1", "Update F Set \"NotNull\" = 1",
            "Update F Set \"notnull\" = 1");
        row("comments kept", "Select 1 -- now() & x\n", "Select 1 -- now() & x\n", "Select 1 -- now() & x\n");

        // Statement shapes.
        row("delete star", "Delete * From Sys_Log Where ID=1", "Delete From Sys_Log Where ID=1",
            "Delete From Sys_Log Where ID=1");
        row("delete table star", "Delete T.* From T", "Delete From T", "Delete From T");
        // LIMIT belongs at the end of the statement, after Order By. PostgreSQL treats nulls as
        // larger than any value, so a descending sort needs NULLS LAST to match SQLite.
        row("top to limit after order by", "Select Top 1 * From Equip_IO Where ObjID=5 Order By ID Desc",
            "Select * From Equip_IO Where ObjID=5 Order By ID Desc LIMIT 1",
            "Select * From Equip_IO Where ObjID=5 Order By ID Desc NULLS LAST LIMIT 1");
        // The limit must land before the closing parenthesis of its own sub-select; at the end it
        // would cut the outer result instead.
        row("top in a sub-select", "Select * From A Where ID In (Select Top 5 ID From B Order By ID) Order By Name",
            "Select * From A Where ID In (Select ID From B Order By ID LIMIT 5) Order By Name",
            "Select * From A Where ID In (Select ID From B Order By ID NULLS FIRST LIMIT 5) Order By Name NULLS FIRST");
        row("distinct top", "Select Distinct Top 80 Code From RS_Employee", "Select Distinct Code From RS_Employee LIMIT 80",
            "Select Distinct Code From RS_Employee LIMIT 80");
        // A bare LIMIT is not allowed before Union, so the limited branch is wrapped in a
        // sub-select, with the alias vb_top.
        row("top before union", "Select Top 1 a From x Union All Select b From y",
            "SELECT * FROM (Select a From x LIMIT 1) AS vb_top Union All Select b From y",
            "SELECT * FROM (Select a From x LIMIT 1) AS vb_top Union All Select b From y");
        // The target table moves to the front and the into clause disappears; the remaining
        // spacing is kept.
        row("select into", "Select   *   into   Anly_Sale001   From   Anly_Sale",
            "CREATE TABLE Anly_Sale001 AS Select   * From   Anly_Sale",
            "CREATE TABLE Anly_Sale001 AS Select   * From   Anly_Sale");
        // The first table becomes the update target and the joined ones move to FROM. Their On
        // conditions join the Where condition, each in parentheses so that an Or inside one could
        // not regroup the rest. Set targets lose the alias because neither engine accepts a
        // qualified column there.
        row("update with joins",
            "Update (JXC_Stock AS A Inner Join Pub_Goods AS G On A.GoodsID = G.ID) Inner Join T On T.ID = A.ID "
            "Set A.Price = G.Price, A.Name = T.Name Where G.bStop = 0",
            "UPDATE JXC_Stock AS A SET Price = G.Price, Name = T.Name FROM Pub_Goods AS G, T "
            "WHERE (A.GoodsID = G.ID) AND (T.ID = A.ID) AND (G.bStop = 0)",
            "UPDATE JXC_Stock AS A SET Price = G.Price, Name = T.Name FROM Pub_Goods AS G, T "
            "WHERE (A.GoodsID = G.ID) AND (T.ID = A.ID) AND (G.bStop = 0)");
        // A sort without direction counts as ascending. An explicit Nulls Last is left alone, and
        // SQLite needs no addition because it already treats nulls as smallest.
        row("nulls sort first on every engine", "Select * From T Order By A, B Desc, C Asc, D Nulls Last",
            "Select * From T Order By A, B Desc, C Asc, D Nulls Last",
            "Select * From T Order By A NULLS FIRST, B Desc NULLS LAST, C Asc NULLS FIRST, D Nulls Last");
        row("plain update unchanged", "Update T Set A = 1 Where B = 2", "Update T Set A = 1 Where B = 2",
            "Update T Set A = 1 Where B = 2");

        // Operators.
        row("ampersand chain", "Select Code & '-' & Name As CN From T Where Code & Name = 'a'",
            "Select concat(Code, '-', Name) As CN From T Where concat(Code, Name) = 'a'",
            "Select concat(Code, '-', Name) As CN From T Where concat(Code, Name) = 'a'");
        // & binds more loosely than + and *, so (Qty + 1) * 2 has to stay together as one
        // argument.
        row("ampersand with arithmetic and calls", "Select Left(Name, 2) & (Qty + 1) * 2 From T",
            "Select concat(vb_left(Name, 2), (Qty + 1) * 2) From T",
            "Select concat(vb_left(Name, 2), (Qty + 1) * 2) From T");
        // Plus becomes || beside a text literal or a text function such as Rtrim, while the +1
        // after year() remains arithmetic. The bare interval d also becomes a quoted argument.
        row("plus between texts",
            "datediff(d,getdate(),Rtrim(year(getdate())+1)+'-'+Rtrim(month(F))+'-'+Rtrim(day(F)))<=7",
            "vb_datediff('d', '2026-03-01 09:08:07', vb_rtrim(vb_year('2026-03-01 09:08:07')+1)||'-'||vb_rtrim(vb_month(F))||'-'||vb_rtrim(vb_day(F)))<=7",
            "vb_datediff('d', TIMESTAMP '2026-03-01 09:08:07', vb_rtrim(vb_year(TIMESTAMP '2026-03-01 09:08:07')+1)||'-'||vb_rtrim(vb_month(F))||'-'||vb_rtrim(vb_day(F)))<=7");
        // Price * 2 is arithmetic, so its plus stays even before '3'. A bare column plus a text
        // literal is taken as joining texts.
        row("plus between numbers stays", "Select Qty + 1, Price * 2 + '3', Name + 'x' From T",
            "Select Qty + 1, Price * 2 + '3', Name || 'x' From T", "Select Qty + 1, Price * 2 + '3', Name || 'x' From T");
        row("mod", "Where ID Mod 2 = 0", "Where ID % 2 = 0", "Where ID % 2 = 0");
        // LIKE distinguishes letter case in PostgreSQL but not, for ASCII letters, in SQLite;
        // ILIKE evens that out.
        row("like", "Where Name Like '%a%' And Code Not Like 'b%'", "Where Name Like '%a%' And Code Not Like 'b%'",
            "Where Name ILIKE '%a%' And Code Not ILIKE 'b%'");
        row("like with escaped wildcard", "Where Name Like '%50\\%%' Order By Name",
            "Where Name Like '%50\\%%' ESCAPE '\\' Order By Name", "Where Name ILIKE '%50\\%%' Order By Name NULLS FIRST");
        // The backslash sits in just one part of the pattern, yet ESCAPE must follow the complete
        // concat() expression.
        row("like with concatenated pattern", "Where Name Like '%' & '\\_' & '%' And ID = 1",
            "Where Name Like concat('%', '\\_', '%') ESCAPE '\\' And ID = 1",
            "Where Name ILIKE concat('%', '\\_', '%') And ID = 1");

        // Functions.
        row("iif with a comparison and with a plain value", "Select IIf(Qty > 0, 'in', 'out'), IIf(bStop, 1, 0) From T",
            "Select (CASE WHEN Qty > 0 THEN 'in' ELSE 'out' END), (CASE WHEN (bStop) <> 0 THEN 1 ELSE 0 END) From T",
            "Select (CASE WHEN Qty > 0 THEN 'in' ELSE 'out' END), (CASE WHEN (bStop) <> 0 THEN 1 ELSE 0 END) From T");
        // IsNull() with one argument is already a condition, so no <> 0 is added.
        row("iif on isnull", "Select IIf(IsNull(Memo), '', Memo) From T",
            "Select (CASE WHEN (Memo IS NULL) THEN '' ELSE Memo END) From T",
            "Select (CASE WHEN (Memo IS NULL) THEN '' ELSE Memo END) From T");
        // As a selected value the test must be 1 or 0: SQLite's IS NULL gives that by itself,
        // PostgreSQL gives a boolean and needs the CASE. With two arguments isnull is a
        // replacement for null, hence coalesce.
        row("isnull as a condition and as a value", "Select IsNull(A) As N From T Where IsNull(B) And isnull(C, 0) = 0",
            "Select (A IS NULL) As N From T Where (B IS NULL) And coalesce(C, 0) = 0",
            "Select (CASE WHEN A IS NULL THEN 1 ELSE 0 END) As N From T Where (B IS NULL) And coalesce(C, 0) = 0");
        // Without a substitute Nz goes to a function of its own, since coalesce needs to be given
        // the replacement value.
        row("nz", "Select Nz(Qty), Nz(Qty, 0) From T", "Select vb_nz(Qty), coalesce(Qty, 0) From T",
            "Select vb_nz(Qty), coalesce(Qty, 0) From T");
        // A missing pattern is passed as an empty one, so vb_format gets two arguments in both
        // calls.
        row("format", "Select Format(BillDate, 'yyyy-mm-dd'), Format(Amount) From T",
            "Select vb_format(BillDate, 'yyyy-mm-dd'), vb_format(Amount, '') From T",
            "Select vb_format(BillDate, 'yyyy-mm-dd'), vb_format(Amount, '') From T");
        row("text functions", "Select Left(A,2), Right(A, 1), Mid(A,2,3), Mid(A, 2), Len(A), Trim(A), UCase(A), LCase(A), Replace(A,'x','y') From T",
            "Select vb_left(A, 2), vb_right(A, 1), vb_mid(A, 2, 3), vb_mid(A, 2), vb_len(A), vb_trim(A), vb_ucase(A), vb_lcase(A), vb_replace(A, 'x', 'y') From T",
            "Select vb_left(A, 2), vb_right(A, 1), vb_mid(A, 2, 3), vb_mid(A, 2), vb_len(A), vb_trim(A), vb_ucase(A), vb_lcase(A), vb_replace(A, 'x', 'y') From T");
        // The target takes start, text, searched part. InStr may omit the start, which becomes 1,
        // and its fourth argument is dropped. charindex names the searched part first and the
        // start last, so its arguments are reordered.
        row("instr and charindex", "Select InStr(A, 'b'), InStr(3, A, 'b'), InStr(1, A, 'b', 1), charindex('b', A), CHARINDEX('b', A, 2) From T",
            "Select vb_instr(1, A, 'b'), vb_instr(3, A, 'b'), vb_instr(1, A, 'b'), vb_instr(1, A, 'b'), vb_instr(2, A, 'b') From T",
            "Select vb_instr(1, A, 'b'), vb_instr(3, A, 'b'), vb_instr(1, A, 'b'), vb_instr(1, A, 'b'), vb_instr(2, A, 'b') From T");
        row("conversions", "Select Val(A), CStr(B), CInt(C), CLng(C), CDbl(A), CDate(D) From T",
            "Select vb_val(A), vb_cstr(B), vb_cint(C), vb_clng(C), vb_cdbl(A), vb_cdate(D) From T",
            "Select vb_val(A), vb_cstr(B), vb_cint(C), vb_clng(C), vb_cdbl(A), vb_cdate(D) From T");
        row("date parts", "Select Year(D), Month(D), Day(D), Hour(D), Minute(D), Second(D), Weekday(D) From T",
            "Select vb_year(D), vb_month(D), vb_day(D), vb_hour(D), vb_minute(D), vb_second(D), vb_weekday(D) From T",
            "Select vb_year(D), vb_month(D), vb_day(D), vb_hour(D), vb_minute(D), vb_second(D), vb_weekday(D) From T");
        // The interval may be quoted with either mark or be a bare word. Long names are shortened:
        // day becomes 'd' and weekday becomes 'w'.
        row("date arithmetic in both forms",
            "Select DateDiff('n', A, B), DATEDIFF(yyyy,birthday,getdate()), DateAdd(\"m\", 1, A), dateadd(day, -1, A), DatePart('q', A), datepart(weekday, A) From T",
            "Select vb_datediff('n', A, B), vb_datediff('yyyy', birthday, '2026-03-01 09:08:07'), vb_dateadd('m', 1, A), vb_dateadd('d', -1, A), vb_datepart('q', A), vb_datepart('w', A) From T",
            "Select vb_datediff('n', A, B), vb_datediff('yyyy', birthday, TIMESTAMP '2026-03-01 09:08:07'), vb_dateadd('m', 1, A), vb_dateadd('d', -1, A), vb_datepart('q', A), vb_datepart('w', A) From T");
        // Round without a digit count gets an explicit 0; Abs passes through unchanged.
        row("rounding", "Select Int(A), Fix(A), Round(A, 2), Round(A), Abs(A) From T",
            "Select vb_int(A), vb_fix(A), vb_round(A, 2), vb_round(A, 0), Abs(A) From T",
            "Select vb_int(A), vb_fix(A), vb_round(A, 2), vb_round(A, 0), Abs(A) From T");
        // Style 120 becomes a full date-time pattern, which varchar(10) then cuts to the date
        // alone. Converting to int goes through vb_cdbl and the same vb_fix that Fix() uses.
        row("server convert", "Select convert(varchar(10), BillDate, 120), convert(varchar, Qty), convert(int, A) From T",
            "Select vb_left(vb_format(BillDate, 'yyyy-mm-dd hh:nn:ss'), 10), vb_cstr(Qty), vb_fix(vb_cdbl(A)) From T",
            "Select vb_left(vb_format(BillDate, 'yyyy-mm-dd hh:nn:ss'), 10), vb_cstr(Qty), vb_fix(vb_cdbl(A)) From T");
        // Left here belongs to the join, and the parenthesis after Join opens a sub-select, so
        // neither may be taken for a function call.
        row("left join is no call", "Select * From A Left Join (Select ID From B) As C On A.ID = C.ID",
            "Select * From A Left Join (Select ID From B) As C On A.ID = C.ID",
            "Select * From A Left Join (Select ID From B) As C On A.ID = C.ID");
        row("other functions unchanged", "Select Count(*), Sum(Qty) From T", "Select Count(*), Sum(Qty) From T",
            "Select Count(*), Sum(Qty) From T");
        // A # with no closing partner is part of the name, not the start of a date literal.
        row("server temporary table name kept", "Select * From #tmp", "Select * From #tmp", "Select * From #tmp");
        // Incomplete SQL must come through without text being lost or a parenthesis added.
        row("unbalanced parenthesis survives", "Select (1", "Select (1", "Select (1");
    }

    void convert()
    {
        QFETCH(QString, sql);
        QFETCH(QString, sqlite);
        QFETCH(QString, pg);
        QCOMPARE(SqlDialect::ToSqlite(sql), sqlite);
        QCOMPARE(SqlDialect::ToPostgres(sql), pg);
    }

    // Rewrites are kept per thread; a text that carries the clock's time must not be.
    void repeatedTextsFollowTheClock()
    {
        const QString sql = QStringLiteral("Update T Set D = Now() Where ID = 1");
        const QString first = SqlDialect::ToSqlite(sql);
        QCOMPARE(SqlDialect::ToSqlite(sql), first);
        // The same text is converted again after the clock has moved; a kept rewrite would still
        // show 2026-03-01.
        Clock::SetFixed(QDateTime(QDate(2026, 3, 2), QTime(10, 0, 0)));
        QCOMPARE(SqlDialect::ToSqlite(sql), QStringLiteral("Update T Set D = '2026-03-02 10:00:00' Where ID = 1"));
        QCOMPARE(SqlDialect::ToPostgres(QStringLiteral("Select Date() From T")),
                 QStringLiteral("Select TIMESTAMP '2026-03-02 00:00:00' From T"));
        const QString plain = QStringLiteral("Select * From T Where D >= #2024-01-05#");
        QCOMPARE(SqlDialect::ToPostgres(plain), SqlDialect::ToPostgres(plain));
        // Both dialects have now converted this text, and only PostgreSQL's form has TIMESTAMP, so
        // a kept rewrite must not be shared between them.
        QVERIFY(SqlDialect::ToPostgres(plain) != SqlDialect::ToSqlite(plain));
    }

    void quotingHelpers()
    {
        QCOMPARE(SqlText(QStringLiteral("It's")), QStringLiteral("'It''s'"));
        // Wildcards and the backslash get a backslash and the quote is doubled, but no outer
        // quotes are added: the result goes inside a literal that the caller writes.
        QCOMPARE(SqlLikeEscape(QStringLiteral("5%_a\\'")), QStringLiteral("5\\%\\_a\\\\''"));
        // The date comes out in the # form that the converter accepts as input, not in either
        // engine's own form.
        QCOMPARE(SqlDate(QDateTime(QDate(2024, 1, 5), QTime(10, 30))), QStringLiteral("#2024-01-05 10:30:00#"));
        QCOMPARE(SqlCheckedName(QStringLiteral("Anly_Sale001")), QStringLiteral("Anly_Sale001"));
        // A refused name comes back empty, so a caller has to check for that before building SQL
        // with it.
        QCOMPARE(SqlCheckedName(QStringLiteral("x;drop")), QString());
        // A regular expression's $ also matches before a final newline, so a name ending in one
        // deserves its own check.
        QCOMPARE(SqlCheckedName(QStringLiteral("abc\n")), QString());
        QCOMPARE(SqlCheckedName(QStringLiteral("\nabc")), QString());
    }
};

SPADESK_TEST_GUILESS_MAIN(TestSqlDialect)
} // namespace tst_sqldialect
#include "tst_sqldialect.moc"
