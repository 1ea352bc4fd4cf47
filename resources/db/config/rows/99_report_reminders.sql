-- Reminders and the purchase page's reports.
--
-- The reminder window lists the groups marked as reminders (IsTip 1) with the reminders
-- below them: the stock group holds the stock-limit alarm.
UPDATE AnlyList SET IsTip = 1 WHERE ID = 70;

-- The equipment group, opened by the plan commands in click mode on the branch "38", is a
-- reminder group: its plans that fall due are reminders.
UPDATE AnlyList SET IsTip = 1 WHERE ID = 38;

-- The purchase desktop page lists the reports of group 16.
INSERT INTO AnlyList (ID, ParentID, OrderNo, Code, Name, GridType, SqlQuery, IsTip, MsgID, IsHide, BuildType, ShowZJ, SqlConType, DateCode) VALUES (16, 0, 16, '16', '采购报表', 0, NULL, 0, 0, 0, 0, 0, -1, NULL);
UPDATE AnlyList SET GridType = 16001, BuildType = 0, ShowZJ = 1, SqlConType = 0, DateCode = 'BillDate',
  SqlQuery = 'Select BillDate, BillCode, Vender, CkName As CKName, CLCode, CLName, XHType, Unit, Amount*IOType As Amount, CJPrice, SumP*IOType As SumP From v_cjStock Where (FlagE Is Null Or FlagE <> -1) Order By BillDate, BillCode'
  WHERE ID = 16001;
UPDATE AnlyList SET GridType = 16002, BuildType = 0, ShowZJ = 1, SqlConType = 0, DateCode = 'BillDate',
  SqlQuery = 'Select CLCode, CLName, XHType, Unit, Sum(Amount*IOType) As Amount, Sum(SumP*IOType) As SumP From v_cjStock Where (FlagE Is Null Or FlagE <> -1) Group By CLCode, CLName, XHType, Unit Order By CLCode'
  WHERE ID = 16002;
UPDATE AnlyList SET GridType = 16003, BuildType = 0, ShowZJ = 1, SqlConType = 0, DateCode = 'BillDate',
  SqlQuery = 'Select Vender, Sum(Amount*IOType) As Amount, Sum(SumP*IOType) As SumP From v_cjStock Where (FlagE Is Null Or FlagE <> -1) Group By Vender Order By Sum(SumP*IOType) Desc'
  WHERE ID = 16003;
UPDATE AnlyList SET GridType = 73, BuildType = 1, ShowZJ = 1, SqlConType = 0, SqlQuery = 'Select * From v_cjkc' WHERE ID = 16004;
UPDATE AnlyList SET GridType = 413, BuildType = 1, ShowZJ = 1, SqlConType = 0, SqlQuery = 'Select * From v_cjkcYL' WHERE ID = 16005;
UPDATE AnlyList SET GridType = 74, BuildType = 1, ShowZJ = 1, SqlConType = 0, SqlQuery = 'Select * From v_cjkc' WHERE ID = 16006;
UPDATE AnlyList SET GridType = 406, BuildType = 0, ShowZJ = 1, SqlConType = -1,
  SqlQuery = (SELECT SqlQuery FROM AnlyList WHERE ID = 406) WHERE ID = 16007;
UPDATE AnlyList SET GridType = 51, BuildType = 1, ShowZJ = 0, SqlConType = 0, SqlQuery = 'Select * From v_cjStock' WHERE ID = 16008;
