-- Analyses that read better as a pie chart than as a table (ChartType above 0 shows the
-- chart page): the takings by payment mode (computed as the rankings take them; its query
-- names only the payment rows its conditions limit), the use of the room types, the goods
-- ranking of the front desk, and the stock value by warehouse. The goods ranking counts the
-- goods lines of the settled bills, take-away sales included (settled as they are sold, and
-- stored under their payment's own code, which finds those that earlier versions left
-- unsettled), by the time of the line; a voided bill counts nowhere, as in the rankings of
-- the settlements: its lines and the lines reversing them are left out alike. Each result has one row per
-- slice with its Name and the value the slice stands for in SumCount. The room use counts
-- the stays that left in the period by the type of their room (the room's group, else the
-- group its fee line was charged under); its period column is named with its table so that
-- it is read as a period, not as the look-ahead of the reminders' "EndDate".
INSERT INTO AnlyList (ID, ParentID, OrderNo, Code, Name, GridType, SqlQuery, AnlyDftRptFile, IsTip, MsgID, IsHide, BuildType, ShowZJ, SqlConType, DateCode, ChartType) VALUES (2160, 1, 6, '2160', '收款方式统计', 21601, 'Select * From Hotel_SFB', NULL, 0, 1177, 0, 0, 1, 0, 'BillDate', '1');
INSERT INTO AnlyList (ID, ParentID, OrderNo, Code, Name, GridType, SqlQuery, AnlyDftRptFile, IsTip, MsgID, IsHide, BuildType, ShowZJ, SqlConType, DateCode, ChartType) VALUES (2161, 1, 7, '2161', '客房使用统计', 21611, 'Select Case When Coalesce(H.GroupName,'''')<>'''' Then H.GroupName Else Coalesce(X.GroupName,'''') End As Name, Count(Distinct Case When X.LiveLine=1 Then X.BillCode End) As SumCount, Sum(Coalesce(X.Amount,0)) As SumAmount, Sum(Coalesce(X.SumP,0)) As SumPrice From v_HotelXF X Left Join Hotel H On H.Code=X.CLCode Where X.IsRoom=1 And X.IsHotel=1 And X.RZState=''已经离店'' Group By Case When Coalesce(H.GroupName,'''')<>'''' Then H.GroupName Else Coalesce(X.GroupName,'''') End', NULL, 0, 1177, 0, 0, 1, 0, 'X.EndDate', '1');
INSERT INTO AnlyList (ID, ParentID, OrderNo, Code, Name, GridType, SqlQuery, AnlyDftRptFile, IsTip, MsgID, IsHide, BuildType, ShowZJ, SqlConType, DateCode, ChartType) VALUES (2162, 1, 8, '2162', '商品销售排行', 21621, 'Select Coalesce(CLName,'''') As Name, Sum(Coalesce(Amount,0)) As SumAmount, Sum(Coalesce(SumP,0)) As SumCount From v_HotelXF Where Coalesce(IsRoom,0)=0 And (RZState=''已经离店'' Or BillCode In (Select BillCode From Hotel_SFB)) And (VoidFlag Is Null Or VoidFlag=0) Group By Coalesce(CLName,'''') Order By Sum(Coalesce(SumP,0)) Desc', NULL, 0, 1177, 0, 0, 1, 0, 'XFDate', '1');
INSERT INTO AnlyList (ID, ParentID, OrderNo, Code, Name, GridType, SqlQuery, AnlyDftRptFile, IsTip, MsgID, IsHide, BuildType, ShowZJ, SqlConType, DateCode, ChartType) VALUES (2163, 70, 11, '2163', '库存结构图', 21631, 'Select Coalesce(A.CKName,'''') As Name, Sum(Coalesce(A.Amount,0)) As SumAmount, Sum(Coalesce(A.Amount,0)*Coalesce(B.CostPrice,0)) As SumCount From JXC_CKCJB A Left Join Pub_CJB B On A.CLCode = B.Code Group By Coalesce(A.CKName,'''')', NULL, 0, 0, 0, 0, 1, -1, NULL, '1');
