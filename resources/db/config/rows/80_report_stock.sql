-- Analyses computed by the program (BuildType 1: the report window calls the routine of the
-- grid type) and whether the purchase-sales summary shows its total row (ShowZJ).
ALTER TABLE AnlyList ADD BuildType INT DEFAULT 0;
ALTER TABLE AnlyList ADD ShowZJ INT DEFAULT 1;

-- The stock analyses, and the stock-limit reminder.
INSERT INTO AnlyList (ID, ParentID, OrderNo, Code, Name, GridType, SqlQuery, AnlyDftRptFile, IsTip, MsgID, IsHide, BuildType, ShowZJ) VALUES (70, 0, 7, '70', '库存报表', 0, NULL, NULL, 0, 0, 0, 0, 1);
INSERT INTO AnlyList (ID, ParentID, OrderNo, Code, Name, GridType, SqlQuery, AnlyDftRptFile, IsTip, MsgID, IsHide, BuildType, ShowZJ) VALUES (73, 70, 1, '73', '商品库存汇总', 73, 'Select * From v_cjkc', NULL, 0, 0, 0, 1, 1);
INSERT INTO AnlyList (ID, ParentID, OrderNo, Code, Name, GridType, SqlQuery, AnlyDftRptFile, IsTip, MsgID, IsHide, BuildType, ShowZJ) VALUES (74, 70, 2, '74', '分仓库存汇总', 74, 'Select * From v_cjkc', NULL, 0, 0, 0, 1, 1);
INSERT INTO AnlyList (ID, ParentID, OrderNo, Code, Name, GridType, SqlQuery, AnlyDftRptFile, IsTip, MsgID, IsHide, BuildType, ShowZJ) VALUES (75, 70, 3, '75', '商品库存汇总(含自定义值)', 75, 'Select * From v_cjkc', NULL, 0, 0, 0, 1, 1);
INSERT INTO AnlyList (ID, ParentID, OrderNo, Code, Name, GridType, SqlQuery, AnlyDftRptFile, IsTip, MsgID, IsHide, BuildType, ShowZJ) VALUES (76, 70, 4, '76', '库存汇总(单位合并)', 76, 'Select * From v_cjkc', NULL, 0, 0, 0, 1, 1);
INSERT INTO AnlyList (ID, ParentID, OrderNo, Code, Name, GridType, SqlQuery, AnlyDftRptFile, IsTip, MsgID, IsHide, BuildType, ShowZJ) VALUES (420, 70, 5, '420', '分类库存汇总', 420, 'Select * From v_cjkc', NULL, 0, 0, 0, 1, 1);
INSERT INTO AnlyList (ID, ParentID, OrderNo, Code, Name, GridType, SqlQuery, AnlyDftRptFile, IsTip, MsgID, IsHide, BuildType, ShowZJ) VALUES (423, 70, 6, '423', '商品类别库存汇总', 423, 'Select * From v_cjkc', NULL, 0, 0, 0, 1, 1);
INSERT INTO AnlyList (ID, ParentID, OrderNo, Code, Name, GridType, SqlQuery, AnlyDftRptFile, IsTip, MsgID, IsHide, BuildType, ShowZJ) VALUES (65, 70, 7, '65', '商品购销汇总', 65, 'Select * From v_cjStock', NULL, 0, 0, 0, 1, 1);
INSERT INTO AnlyList (ID, ParentID, OrderNo, Code, Name, GridType, SqlQuery, AnlyDftRptFile, IsTip, MsgID, IsHide, BuildType, ShowZJ) VALUES (71, 70, 8, '71', '库存结构分析', 71, 'Select * From v_cjkc', NULL, 0, 0, 0, 1, 1);
INSERT INTO AnlyList (ID, ParentID, OrderNo, Code, Name, GridType, SqlQuery, AnlyDftRptFile, IsTip, MsgID, IsHide, BuildType, ShowZJ) VALUES (406, 70, 9, '406', '库存上下限报警', 406, 'Select A.*, B.Name As CLName, B.XHType, B.Unit From JXC_CKCJB A Left Join Pub_CJB B On A.CLCode = B.Code Where A.Amount < A.DownAmount Or (A.Amount > A.UpAmount And A.UpAmount <> 0)', NULL, 1, 0, 0, 0, 1);
