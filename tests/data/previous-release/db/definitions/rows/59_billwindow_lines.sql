-- The line grids of the bill window: the assembly bill's goods lines and header goods, the
-- receipt and payment lines.

-- The assembly and dismantling bill lists the components of its product: its lines use the
-- goods-line grid, and its header names the product and how many are made or taken apart
-- (price and total follow from the components).
UPDATE OrderList SET ChildGridType = 130 WHERE ID = 58;
UPDATE OrderField SET Row = 6 WHERE ID = 5807;
INSERT INTO OrderField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (5808, 58, 'CLCode', '商品编码', 0, 4, 1, 1, 1, 1, 0, 0, 0, 1, 8);
INSERT INTO OrderField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (5809, 58, 'CLName', '商品名称', 0, 4, 2, 1, 1, 0, 0, 0, 1, 0, 9);
INSERT INTO OrderField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (5810, 58, 'Unit', '单位', 0, 5, 1, 1, 1, 0, 0, 0, 1, 0, 10);
INSERT INTO OrderField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (5811, 58, 'Amount', '数量', 0, 5, 2, 1, 1, 0, 1, 0, 0, 1, 11);
INSERT INTO OrderField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (5812, 58, 'Price', '单价', 0, 5, 3, 1, 1, 0, 1, 0, 1, 0, 12);
INSERT INTO OrderField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (5813, 58, 'TotalPrice', '金额', 0, 4, 3, 1, 1, 0, 1, 0, 1, 0, 13);
-- The layout's columns are label/field pairs counted from 1: a field in column 1 would have
-- its label outside the form (so were the stock bills' and the transfer's headers).
UPDATE OrderField SET Col = Col * 2 WHERE ObjID IN (47, 55, 57, 58, 62);

-- The receipt and payment lines are laid out from their own grid type.
INSERT INTO GridList (GridType, SoftID, FixRows, RowHeight, WordWrap, TblName, ChineseName) VALUES (140, 0, 1, 0, 0, 'JXC_SFDetail', '收付款明细');
