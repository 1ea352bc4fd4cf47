-- Goods use: the stock on hand per warehouse at its average cost; its grid menu makes a
-- goods-use bill of the rows shown.
INSERT INTO AnlyList (ID, ParentID, OrderNo, Code, Name, GridType, SqlQuery, AnlyDftRptFile, IsTip, MsgID, IsHide, BuildType, ShowZJ) VALUES (2417, 70, 10, '2417', '货品领用', 2417, 'Select A.CKName, A.CLCode, B.Name As CLName, B.XHType, B.Unit, A.Amount As SumAmount, B.CostPrice As AvgPrice From JXC_CKCJB A Left Join Pub_CJB B On A.CLCode = B.Code Where A.Amount > 0', NULL, 0, 0, 0, 0, 1);

