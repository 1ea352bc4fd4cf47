-- Bill types of purchase, sales, stock and money bills: caption, tables, line grid type,
-- direction, code prefix and date pattern, and the grid type of the bills they quote.

INSERT INTO OrderList (ID, ParentID, OrderNo, Code, Name, Caption, OrderType, TableName, TableDetail, GridType, ChildGridType, InOutType, RelGridType, PreCode, Format) VALUES (1, 0, 1, '1', '采购订单', '采购订单', 1, 'JXC_Order', 'JXC_OrderCJB', 130, 130, 0, 0, 'CD', 'yyyymmdd');
INSERT INTO OrderList (ID, ParentID, OrderNo, Code, Name, Caption, OrderType, TableName, TableDetail, GridType, ChildGridType, InOutType, RelGridType, PreCode, Format) VALUES (2, 0, 2, '2', '销售订单', '销售订单', 2, 'JXC_Order', 'JXC_OrderCJB', 130, 130, 0, 0, 'XD', 'yyyymmdd');
INSERT INTO OrderList (ID, ParentID, OrderNo, Code, Name, Caption, OrderType, TableName, TableDetail, GridType, ChildGridType, InOutType, RelGridType, PreCode, Format) VALUES (33, 0, 33, '33', '采购退货单', '采购退货单', 33, 'JXC_IOCK', 'JXC_IOCKCJB', 130, 130, -1, 31, 'CT', 'yyyymmdd');
INSERT INTO OrderList (ID, ParentID, OrderNo, Code, Name, Caption, OrderType, TableName, TableDetail, GridType, ChildGridType, InOutType, RelGridType, PreCode, Format) VALUES (42, 0, 42, '42', '销售退货单', '销售退货单', 42, 'JXC_IOCK', 'JXC_IOCKCJB', 130, 130, 1, 41, 'XT', 'yyyymmdd');
INSERT INTO OrderList (ID, ParentID, OrderNo, Code, Name, Caption, OrderType, TableName, TableDetail, GridType, ChildGridType, InOutType, RelGridType, PreCode, Format) VALUES (51, 0, 51, '51', '领料单', '领料单', 51, 'JXC_IOCK', 'JXC_IOCKCJB', 130, 130, -1, 0, 'LL', 'yyyymmdd');
INSERT INTO OrderList (ID, ParentID, OrderNo, Code, Name, Caption, OrderType, TableName, TableDetail, GridType, ChildGridType, InOutType, RelGridType, PreCode, Format) VALUES (53, 0, 53, '53', '生产入库单', '生产入库单', 53, 'JXC_IOCK', 'JXC_IOCKCJB', 130, 130, 1, 0, 'SR', 'yyyymmdd');
INSERT INTO OrderList (ID, ParentID, OrderNo, Code, Name, Caption, OrderType, TableName, TableDetail, GridType, ChildGridType, InOutType, RelGridType, PreCode, Format) VALUES (56, 0, 56, '56', '期初入库单', '期初入库单', 56, 'JXC_IOCK', 'JXC_IOCKCJB', 130, 130, 1, 0, 'QC', 'yyyymmdd');
INSERT INTO OrderList (ID, ParentID, OrderNo, Code, Name, Caption, OrderType, TableName, TableDetail, GridType, ChildGridType, InOutType, RelGridType, PreCode, Format) VALUES (71, 0, 71, '71', '采购付款单', '采购付款单', 71, 'JXC_SFB', 'JXC_SFDetail', 140, 140, 0, 31, 'FK', 'yyyymmdd');
INSERT INTO OrderList (ID, ParentID, OrderNo, Code, Name, Caption, OrderType, TableName, TableDetail, GridType, ChildGridType, InOutType, RelGridType, PreCode, Format) VALUES (81, 0, 81, '81', '销售收款单', '销售收款单', 81, 'JXC_SFB', 'JXC_SFDetail', 140, 140, 0, 41, 'SK', 'yyyymmdd');
INSERT INTO OrderList (ID, ParentID, OrderNo, Code, Name, Caption, OrderType, TableName, TableDetail, GridType, ChildGridType, InOutType, RelGridType, PreCode, Format) VALUES (2451, 0, 2451, '2451', '物资领用单', '物资领用单', 2451, 'JXC_SFB', 'JXC_SFDetail', 140, 140, 0, 0, 'LY', 'yyyymmdd');

-- The purchase receipt and the sales issue carry goods lines into and out of stock.
UPDATE OrderList SET GridType = 130, ChildGridType = 130, InOutType = 1 WHERE ID = 31;
UPDATE OrderList SET GridType = 130, ChildGridType = 130, InOutType = -1 WHERE ID = 41;
