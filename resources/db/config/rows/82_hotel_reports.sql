-- The front desk's analyses under the business reports: room statistics, the payment-mode
-- ranking and the year comparison are computed by grid type (BuildType 1; their conditions
-- are over the guest bills, and over the lines and payments); the operators' monthly
-- activity is a stored query over the operation log.
INSERT INTO AnlyList (ID, ParentID, OrderNo, Code, Name, GridType, SqlQuery, AnlyDftRptFile, IsTip, MsgID, IsHide, BuildType, ShowZJ) VALUES (2146, 1, 2, '2146', '客房营业统计', 2146, 'Select * From Hotel_BKKD', NULL, 0, 1177, 0, 1, 0);
INSERT INTO AnlyList (ID, ParentID, OrderNo, Code, Name, GridType, SqlQuery, AnlyDftRptFile, IsTip, MsgID, IsHide, BuildType, ShowZJ) VALUES (2147, 1, 3, '2147', '消费结算排行', 2147, 'Select * From Hotel_SFB', NULL, 0, 1177, 0, 1, 0);
INSERT INTO AnlyList (ID, ParentID, OrderNo, Code, Name, GridType, SqlQuery, AnlyDftRptFile, IsTip, MsgID, IsHide, BuildType, ShowZJ) VALUES (2150, 1, 4, '2150', '客房年度对比', 2150, NULL, NULL, 0, 1177, 0, 1, 0);
INSERT INTO AnlyList (ID, ParentID, OrderNo, Code, Name, GridType, SqlQuery, AnlyDftRptFile, IsTip, MsgID, IsHide, BuildType, ShowZJ) VALUES (519, 1, 5, '519', '操作员上线统计', 5191, 'Select LoginUserName, TJYear, TJMonth, Sum(Coalesce(FlagL,0)) As SumCount, Sum(Coalesce(FlagO,0)) As SumOper From Sys_Log Group By LoginUserName, TJYear, TJMonth', NULL, 0, 1177, 0, 0, 1);
