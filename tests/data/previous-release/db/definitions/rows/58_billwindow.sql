-- The review list of the bill window (grid type 92): one row per review opinion.

INSERT INTO GridList (GridType, SoftID, FixRows, RowHeight, WordWrap, TblName, ChineseName) VALUES (92, 0, 1, 0, 0, 'JXC_OrderAuth', '评审意见');

INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (9201, 92, 1, 'ID', 'ID', 'ID', 600, 3, 7, '', 1, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (9202, 92, 2, 'BillCode', '单据编号', '单据编号', 1500, 8, 1, '', 1, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (9203, 92, 3, 'AuthMan', '评审人', '评审人', 1000, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (9204, 92, 4, 'AuthDate', '评审日期', '评审日期', 1200, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (9205, 92, 5, 'AuthCont', '评审意见', '评审意见', 3000, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (9206, 92, 6, 'AuthMemo', '备注', '备注', 2000, 8, 1, '', 0, 0, 0, 'tpRead');

-- The print templates of the purchase and sales bills.
UPDATE OrderList SET RptFileName = '采购单' WHERE ID IN (1, 31, 33);
UPDATE OrderList SET RptFileName = '销售单' WHERE ID IN (2, 41, 42);
