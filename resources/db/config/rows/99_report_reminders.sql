-- Reminders, the purchase page's reports and the equipment statistics.
--
-- The reminder window lists the groups marked as reminders (IsTip 1) with the reminders
-- below them: the stock group holds the stock-limit alarm.
UPDATE AnlyList SET IsTip = 1 WHERE ID = 70;

-- The equipment group, opened by the plan commands in click mode on the branch "38": the
-- plans that fall due (state 2 overdue to 5 within 30 days, 7 past their running hours)
-- are reminders; the monthly availability figures are the equipment statistics.
INSERT INTO AnlyList (ID, ParentID, OrderNo, Code, Name, GridType, SqlQuery, IsTip, MsgID, IsHide, BuildType, ShowZJ, SqlConType, DateCode) VALUES (38, 0, 38, '38', '设备报表', 0, NULL, 1, 0, 0, 0, 0, -1, NULL);
INSERT INTO AnlyList (ID, ParentID, OrderNo, Code, Name, GridType, SqlQuery, IsTip, MsgID, IsHide, BuildType, ShowZJ, SqlConType, DateCode) VALUES (6032, 38, 1, '6032', '设备维修计划提醒', 6032, 'Select P.ID, E.Code As EquipCode, E.Name As EquipName, P.Code, P.Name, P.DateL, P.DateN, P.JHState From Equip_WXJH P Left Join EquipMent E On E.ID = P.ObjID Where P.JHState In (2, 3, 4, 5, 7) Order By P.DateN', 1, 0, 0, 0, 0, -1, NULL);
INSERT INTO AnlyList (ID, ParentID, OrderNo, Code, Name, GridType, SqlQuery, IsTip, MsgID, IsHide, BuildType, ShowZJ, SqlConType, DateCode) VALUES (6036, 38, 2, '6036', '设备检验计划提醒', 6032, 'Select P.ID, E.Code As EquipCode, E.Name As EquipName, P.Code, P.Name, P.DateL, P.DateN, P.JHState From Equip_JYJH P Left Join EquipMent E On E.ID = P.ObjID Where P.JHState In (2, 3, 4, 5, 7) Order By P.DateN', 1, 0, 0, 0, 0, -1, NULL);
INSERT INTO AnlyList (ID, ParentID, OrderNo, Code, Name, GridType, SqlQuery, IsTip, MsgID, IsHide, BuildType, ShowZJ, SqlConType, DateCode) VALUES (6040, 38, 3, '6040', '设备月度统计', 6040, 'Select E.Code As EquipCode, E.Name As EquipName, T.TJYear, T.TJMonth, T.ZDDays, T.WHDays, T.CKDays, T.SYDays, T.LYDays From Equip_TJD T Left Join EquipMent E On E.ID = T.ObjID Order By T.TJYear, T.TJMonth, E.Code', 0, 0, 0, 0, 1, 5, 'T.TJYear');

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
