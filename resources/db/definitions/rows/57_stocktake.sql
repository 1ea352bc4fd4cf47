-- 盘点单: a warehouse counted. Its lines (the stock-taking line grid 28) show the book stock
-- of each goods in the warehouse and take the counted quantity; what was found over or short
-- is booked into that warehouse at the goods' cost, so the stock left is what was counted.
-- The bill finder lists it with the other stock bills (layout 9963).
INSERT INTO OrderList (ID, ParentID, OrderNo, Code, Name, Caption, OrderType, TableName, TableDetail, GridType, ChildGridType, InOutType, RelGridType, PreCode, Format) VALUES (52, 0, 52, '52', '盘点单', '盘点单', 52, 'JXC_IOCK', 'JXC_IOCKCJB', 9963, 28, 1, 0, 'PD', 'yyyymmdd');
INSERT INTO OrderField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (5201, 52, 'Code', '单据编号', 0, 1, 2, 1, 1, 0, 0, 0, 1, 0, 1);
INSERT INTO OrderField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (5202, 52, 'BillDate', '盘点日期', 2, 1, 4, 1, 1, 0, 0, 0, 0, 0, 2);
INSERT INTO OrderField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (5203, 52, 'InCK', '盘点仓库', 1, 2, 2, 1, 1, 0, 0, 0, 0, 1, 3);
INSERT INTO OrderField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (5204, 52, 'DepartMent', '部门', 1, 2, 4, 1, 1, 0, 0, 0, 0, 0, 4);
INSERT INTO OrderField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (5205, 52, 'EmpMan', '盘点人', 1, 3, 2, 1, 1, 0, 0, 0, 0, 0, 5);
INSERT INTO OrderField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (5206, 52, 'BillMan', '制单人', 0, 3, 4, 1, 1, 0, 0, 0, 1, 0, 6);
INSERT INTO OrderField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (5207, 52, 'Remark', '备注', 0, 4, 2, 1, 2, 0, 0, 0, 0, 0, 7);
