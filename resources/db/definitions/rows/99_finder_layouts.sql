-- The bill finder's lists, one layout per family of bill types: purchase, sales and
-- in-house stock bills, transfers, purchase and sales orders, payments, receipts and fund
-- transfers. A bill type's GridType is its list in the finder; the bill window lays its
-- lines out by ChildGridType, which stays as it was. Money columns are numeric so the sum
-- row adds them; every other column is text, a date or a tick, so it is never summed.

INSERT INTO GridList (GridType, SoftID, FixRows, RowHeight, WordWrap, TblName, ChineseName) VALUES (9961, 0, 1, 0, 0, 'JXC_IOCK', '采购单据列表');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (996101, 9961, 1, 'Code', '单据编号', '单据编号', 1600, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (996102, 9961, 2, 'BillDate', '日期', '日期', 1100, 7, 1, 'yyyy-MM-dd', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (996103, 9961, 3, 'CustomerCode', '供应商编号', '供应商编号', 1000, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (996104, 9961, 4, 'Vender', '供应商', '供应商', 1800, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (996105, 9961, 5, 'InCK', '入库仓库', '入库仓库', 1200, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (996106, 9961, 6, 'OutCK', '出库仓库', '出库仓库', 1200, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (996107, 9961, 7, 'TotalPrice', '金额', '金额', 1100, 5, 7, '0.00', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (996108, 9961, 8, 'YSFMoney', '已付金额', '已付金额', 1100, 5, 7, '0.00', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (996109, 9961, 9, 'YTMoney', '已退金额', '已退金额', 1100, 5, 7, '0.00', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (996110, 9961, 10, 'EmpMan', '经手人', '经手人', 900, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (996111, 9961, 11, 'BillMan', '制单人', '制单人', 900, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (996112, 9961, 12, 'CheckFlag', '审核', '审核', 600, 11, 4, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (996113, 9961, 13, 'AuthMan', '审核人', '审核人', 900, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (996114, 9961, 14, 'Remark', '备注', '备注', 1800, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (996115, 9961, 15, 'ID', 'ID', 'ID', 600, 8, 7, '', 1, 0, 0, 'tpRead');

INSERT INTO GridList (GridType, SoftID, FixRows, RowHeight, WordWrap, TblName, ChineseName) VALUES (9962, 0, 1, 0, 0, 'JXC_IOCK', '销售单据列表');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (996201, 9962, 1, 'Code', '单据编号', '单据编号', 1600, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (996202, 9962, 2, 'BillDate', '日期', '日期', 1100, 7, 1, 'yyyy-MM-dd', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (996203, 9962, 3, 'CustomerCode', '客户编号', '客户编号', 1000, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (996204, 9962, 4, 'Customer', '客户', '客户', 1800, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (996205, 9962, 5, 'OutCK', '出库仓库', '出库仓库', 1200, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (996206, 9962, 6, 'InCK', '入库仓库', '入库仓库', 1200, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (996207, 9962, 7, 'TotalPrice', '金额', '金额', 1100, 5, 7, '0.00', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (996208, 9962, 8, 'YSFMoney', '已收金额', '已收金额', 1100, 5, 7, '0.00', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (996209, 9962, 9, 'YTMoney', '已退金额', '已退金额', 1100, 5, 7, '0.00', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (996210, 9962, 10, 'EmpMan', '经手人', '经手人', 900, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (996211, 9962, 11, 'BillMan', '制单人', '制单人', 900, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (996212, 9962, 12, 'CheckFlag', '审核', '审核', 600, 11, 4, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (996213, 9962, 13, 'AuthMan', '审核人', '审核人', 900, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (996214, 9962, 14, 'Remark', '备注', '备注', 1800, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (996215, 9962, 15, 'ID', 'ID', 'ID', 600, 8, 7, '', 1, 0, 0, 'tpRead');

INSERT INTO GridList (GridType, SoftID, FixRows, RowHeight, WordWrap, TblName, ChineseName) VALUES (9963, 0, 1, 0, 0, 'JXC_IOCK', '库存单据列表');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (996301, 9963, 1, 'Code', '单据编号', '单据编号', 1600, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (996302, 9963, 2, 'BillDate', '日期', '日期', 1100, 7, 1, 'yyyy-MM-dd', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (996303, 9963, 3, 'InDepartment', '部门', '部门', 1200, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (996304, 9963, 4, 'InCK', '入库仓库', '入库仓库', 1200, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (996305, 9963, 5, 'OutCK', '出库仓库', '出库仓库', 1200, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (996306, 9963, 6, 'TotalPrice', '金额', '金额', 1100, 5, 7, '0.00', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (996307, 9963, 7, 'EmpMan', '经手人', '经手人', 900, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (996308, 9963, 8, 'BillMan', '制单人', '制单人', 900, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (996309, 9963, 9, 'CheckFlag', '审核', '审核', 600, 11, 4, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (996310, 9963, 10, 'AuthMan', '审核人', '审核人', 900, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (996311, 9963, 11, 'Remark', '备注', '备注', 1800, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (996312, 9963, 12, 'ID', 'ID', 'ID', 600, 8, 7, '', 1, 0, 0, 'tpRead');

INSERT INTO GridList (GridType, SoftID, FixRows, RowHeight, WordWrap, TblName, ChineseName) VALUES (9964, 0, 1, 0, 0, 'JXC_IOCK', '调拨单列表');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (996401, 9964, 1, 'Code', '单据编号', '单据编号', 1600, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (996402, 9964, 2, 'BillDate', '日期', '日期', 1100, 7, 1, 'yyyy-MM-dd', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (996403, 9964, 3, 'OutCK', '调出仓库', '调出仓库', 1200, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (996404, 9964, 4, 'InCK', '调入仓库', '调入仓库', 1200, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (996405, 9964, 5, 'TotalPrice', '金额', '金额', 1100, 5, 7, '0.00', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (996406, 9964, 6, 'EmpMan', '经手人', '经手人', 900, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (996407, 9964, 7, 'BillMan', '制单人', '制单人', 900, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (996408, 9964, 8, 'CheckFlag', '审核', '审核', 600, 11, 4, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (996409, 9964, 9, 'AuthMan', '审核人', '审核人', 900, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (996410, 9964, 10, 'Remark', '备注', '备注', 1800, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (996411, 9964, 11, 'ID', 'ID', 'ID', 600, 8, 7, '', 1, 0, 0, 'tpRead');

INSERT INTO GridList (GridType, SoftID, FixRows, RowHeight, WordWrap, TblName, ChineseName) VALUES (9965, 0, 1, 0, 0, 'JXC_Order', '采购订单列表');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (996501, 9965, 1, 'Code', '单据编号', '单据编号', 1600, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (996502, 9965, 2, 'BillDate', '日期', '日期', 1100, 7, 1, 'yyyy-MM-dd', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (996503, 9965, 3, 'CustomerCode', '供应商编号', '供应商编号', 1000, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (996504, 9965, 4, 'Vender', '供应商', '供应商', 1800, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (996505, 9965, 5, 'InCK', '入库仓库', '入库仓库', 1200, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (996506, 9965, 6, 'DHDate', '到货日期', '到货日期', 1100, 7, 1, 'yyyy-MM-dd', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (996507, 9965, 7, 'TotalPrice', '金额', '金额', 1100, 5, 7, '0.00', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (996508, 9965, 8, 'YUSFK', '预付款', '预付款', 1100, 5, 7, '0.00', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (996509, 9965, 9, 'EmpMan', '经手人', '经手人', 900, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (996510, 9965, 10, 'BillMan', '制单人', '制单人', 900, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (996511, 9965, 11, 'CheckFlag', '审核', '审核', 600, 11, 4, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (996512, 9965, 12, 'AuthMan', '审核人', '审核人', 900, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (996513, 9965, 13, 'Remark', '备注', '备注', 1800, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (996514, 9965, 14, 'ID', 'ID', 'ID', 600, 8, 7, '', 1, 0, 0, 'tpRead');

INSERT INTO GridList (GridType, SoftID, FixRows, RowHeight, WordWrap, TblName, ChineseName) VALUES (9966, 0, 1, 0, 0, 'JXC_Order', '销售订单列表');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (996601, 9966, 1, 'Code', '单据编号', '单据编号', 1600, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (996602, 9966, 2, 'BillDate', '日期', '日期', 1100, 7, 1, 'yyyy-MM-dd', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (996603, 9966, 3, 'CustomerCode', '客户编号', '客户编号', 1000, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (996604, 9966, 4, 'Customer', '客户', '客户', 1800, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (996605, 9966, 5, 'OutCK', '出库仓库', '出库仓库', 1200, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (996606, 9966, 6, 'JHDate', '交货日期', '交货日期', 1100, 7, 1, 'yyyy-MM-dd', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (996607, 9966, 7, 'TotalPrice', '金额', '金额', 1100, 5, 7, '0.00', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (996608, 9966, 8, 'YUSFK', '预收款', '预收款', 1100, 5, 7, '0.00', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (996609, 9966, 9, 'EmpMan', '经手人', '经手人', 900, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (996610, 9966, 10, 'BillMan', '制单人', '制单人', 900, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (996611, 9966, 11, 'CheckFlag', '审核', '审核', 600, 11, 4, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (996612, 9966, 12, 'AuthMan', '审核人', '审核人', 900, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (996613, 9966, 13, 'Remark', '备注', '备注', 1800, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (996614, 9966, 14, 'ID', 'ID', 'ID', 600, 8, 7, '', 1, 0, 0, 'tpRead');

INSERT INTO GridList (GridType, SoftID, FixRows, RowHeight, WordWrap, TblName, ChineseName) VALUES (9967, 0, 1, 0, 0, 'JXC_SFB', '付款单列表');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (996701, 9967, 1, 'Code', '单据编号', '单据编号', 1600, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (996702, 9967, 2, 'BillDate', '日期', '日期', 1100, 7, 1, 'yyyy-MM-dd', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (996703, 9967, 3, 'CustomerCode', '供应商编号', '供应商编号', 1000, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (996704, 9967, 4, 'Vender', '供应商', '供应商', 1800, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (996705, 9967, 5, 'FKTypeT', '付款类型', '付款类型', 1000, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (996706, 9967, 6, 'OutAccount', '付款帐户', '付款帐户', 1200, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (996707, 9967, 7, 'TotalPrice', '付款金额', '付款金额', 1100, 5, 7, '0.00', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (996708, 9967, 8, 'EmpMan', '经手人', '经手人', 900, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (996709, 9967, 9, 'BillMan', '制单人', '制单人', 900, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (996710, 9967, 10, 'CheckFlag', '审核', '审核', 600, 11, 4, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (996711, 9967, 11, 'AuthMan', '审核人', '审核人', 900, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (996712, 9967, 12, 'Remark', '备注', '备注', 1800, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (996713, 9967, 13, 'ID', 'ID', 'ID', 600, 8, 7, '', 1, 0, 0, 'tpRead');

INSERT INTO GridList (GridType, SoftID, FixRows, RowHeight, WordWrap, TblName, ChineseName) VALUES (9968, 0, 1, 0, 0, 'JXC_SFB', '收款单列表');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (996801, 9968, 1, 'Code', '单据编号', '单据编号', 1600, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (996802, 9968, 2, 'BillDate', '日期', '日期', 1100, 7, 1, 'yyyy-MM-dd', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (996803, 9968, 3, 'CustomerCode', '客户编号', '客户编号', 1000, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (996804, 9968, 4, 'Customer', '客户', '客户', 1800, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (996805, 9968, 5, 'SKTypeT', '收款类型', '收款类型', 1000, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (996806, 9968, 6, 'InAccount', '收款帐户', '收款帐户', 1200, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (996807, 9968, 7, 'TotalPrice', '收款金额', '收款金额', 1100, 5, 7, '0.00', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (996808, 9968, 8, 'EmpMan', '经手人', '经手人', 900, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (996809, 9968, 9, 'BillMan', '制单人', '制单人', 900, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (996810, 9968, 10, 'CheckFlag', '审核', '审核', 600, 11, 4, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (996811, 9968, 11, 'AuthMan', '审核人', '审核人', 900, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (996812, 9968, 12, 'Remark', '备注', '备注', 1800, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (996813, 9968, 13, 'ID', 'ID', 'ID', 600, 8, 7, '', 1, 0, 0, 'tpRead');

INSERT INTO GridList (GridType, SoftID, FixRows, RowHeight, WordWrap, TblName, ChineseName) VALUES (9969, 0, 1, 0, 0, 'JXC_SFB', '转账单列表');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (996901, 9969, 1, 'Code', '单据编号', '单据编号', 1600, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (996902, 9969, 2, 'BillDate', '日期', '日期', 1100, 7, 1, 'yyyy-MM-dd', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (996903, 9969, 3, 'OutAccount', '转出帐户', '转出帐户', 1200, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (996904, 9969, 4, 'InAccount', '转入帐户', '转入帐户', 1200, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (996905, 9969, 5, 'TotalPrice', '金额', '金额', 1100, 5, 7, '0.00', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (996906, 9969, 6, 'EmpMan', '经手人', '经手人', 900, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (996907, 9969, 7, 'BillMan', '制单人', '制单人', 900, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (996908, 9969, 8, 'CheckFlag', '审核', '审核', 600, 11, 4, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (996909, 9969, 9, 'AuthMan', '审核人', '审核人', 900, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (996910, 9969, 10, 'Remark', '备注', '备注', 1800, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (996911, 9969, 11, 'ID', 'ID', 'ID', 600, 8, 7, '', 1, 0, 0, 'tpRead');

INSERT INTO GridList (GridType, SoftID, FixRows, RowHeight, WordWrap, TblName, ChineseName) VALUES (9970, 0, 1, 0, 0, 'JXC_SFB', '前台单据列表');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (997001, 9970, 1, 'Code', '单据编号', '单据编号', 1600, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (997002, 9970, 2, 'BillDate', '日期', '日期', 1100, 7, 1, 'yyyy-MM-dd', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (997003, 9970, 3, 'CustomerCode', '会员卡号', '会员卡号', 1000, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (997004, 9970, 4, 'Customer', '宾客姓名', '宾客姓名', 1400, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (997005, 9970, 5, 'TotalPrice', '金额', '金额', 1100, 5, 7, '0.00', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (997006, 9970, 6, 'BillMan', '制单人', '制单人', 900, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (997007, 9970, 7, 'CheckFlag', '审核', '审核', 600, 11, 4, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (997008, 9970, 8, 'Remark', '备注', '备注', 1800, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (997009, 9970, 9, 'ID', 'ID', 'ID', 600, 8, 7, '', 1, 0, 0, 'tpRead');

UPDATE OrderList SET GridType = 9961 WHERE ID IN (31, 33);
UPDATE OrderList SET GridType = 9962 WHERE ID IN (41, 42, 47);
UPDATE OrderList SET GridType = 9963 WHERE ID IN (51, 53, 55, 56, 58, 2451);
UPDATE OrderList SET GridType = 9964 WHERE ID = 57;
UPDATE OrderList SET GridType = 9965 WHERE ID = 1;
UPDATE OrderList SET GridType = 9966 WHERE ID = 2;
UPDATE OrderList SET GridType = 9967 WHERE ID = 71;
UPDATE OrderList SET GridType = 9968 WHERE ID = 81;
UPDATE OrderList SET GridType = 9969 WHERE ID = 62;

-- The lines of earlier bills that a bill window takes over (the finder's related-lines mode):
-- 204 the purchase side, 319 the sales side, one row per goods line.
INSERT INTO GridList (GridType, SoftID, FixRows, RowHeight, WordWrap, TblName, ChineseName) VALUES (204, 0, 1, 0, 0, 'v_cjStock', '采购相关订单明细');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (20401, 204, 1, 'BillCode', '单据编号', '单据编号', 1600, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (20402, 204, 2, 'BillDate', '日期', '日期', 1100, 7, 1, 'yyyy-MM-dd', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (20403, 204, 3, 'Vender', '供应商', '供应商', 1600, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (20404, 204, 4, 'CkName', '仓库', '仓库', 1100, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (20405, 204, 5, 'CLCode', '商品编号', '商品编号', 1200, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (20406, 204, 6, 'CLName', '商品名称', '商品名称', 1800, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (20407, 204, 7, 'Unit', '单位', '单位', 600, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (20408, 204, 8, 'Amount', '数量', '数量', 900, 5, 7, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (20409, 204, 9, 'Price', '单价', '单价', 900, 5, 7, '0.00', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (20410, 204, 10, 'SumP', '金额', '金额', 1100, 5, 7, '0.00', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (20411, 204, 11, 'ID', 'ID', 'ID', 600, 8, 7, '', 1, 0, 0, 'tpRead');
INSERT INTO GridList (GridType, SoftID, FixRows, RowHeight, WordWrap, TblName, ChineseName) VALUES (319, 0, 1, 0, 0, 'v_cjSale', '销售相关订单明细');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (31901, 319, 1, 'BillCode', '单据编号', '单据编号', 1600, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (31902, 319, 2, 'BillDate', '日期', '日期', 1100, 7, 1, 'yyyy-MM-dd', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (31903, 319, 3, 'Customer', '客户', '客户', 1600, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (31904, 319, 4, 'CkName', '仓库', '仓库', 1100, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (31905, 319, 5, 'CLCode', '商品编号', '商品编号', 1200, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (31906, 319, 6, 'CLName', '商品名称', '商品名称', 1800, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (31907, 319, 7, 'Unit', '单位', '单位', 600, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (31908, 319, 8, 'Amount', '数量', '数量', 900, 5, 7, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (31909, 319, 9, 'Price', '单价', '单价', 900, 5, 7, '0.00', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (31910, 319, 10, 'SumP', '金额', '金额', 1100, 5, 7, '0.00', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (31911, 319, 11, 'ID', 'ID', 'ID', 600, 8, 7, '', 1, 0, 0, 'tpRead');

-- The contract audit: each document kind a project needs beside the project's audit rows; the
-- hidden columns name the document, so that it opens for viewing.
INSERT INTO GridList (GridType, SoftID, FixRows, RowHeight, WordWrap, TblName, ChineseName) VALUES (4089, 0, 1, 0, 0, 'HT_Auth', '合同资料审核');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (408901, 4089, 1, 'OrderCaption', '资料', '资料', 1600, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (408902, 4089, 2, 'NeedAuth', '需审核', '需审核', 700, 3, 4, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (408903, 4089, 3, 'AuthResult', '评审意见', '评审意见', 1200, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (408904, 4089, 4, 'AuthMan', '审核人', '审核人', 900, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (408905, 4089, 5, 'AuthDate', '审核日期', '审核日期', 1100, 7, 1, 'yyyy-MM-dd', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (408906, 4089, 6, 'BillCode', '单据编号', '单据编号', 1400, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (408907, 4089, 7, 'BillMan', '上传人', '上传人', 900, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (408908, 4089, 8, 'FileName', '文件', '文件', 1800, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (408909, 4089, 9, 'AuthMemo', '备注', '备注', 1800, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (408910, 4089, 10, 'ID', 'ID', 'ID', 600, 8, 7, '', 1, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (408911, 4089, 11, 'OrderID', '资料ID', '资料ID', 600, 8, 7, '', 1, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (408912, 4089, 12, 'OrderType', '资料类型', '资料类型', 600, 8, 7, '', 1, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (408913, 4089, 13, 'ObjID', '项目ID', '项目ID', 600, 8, 7, '', 1, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (408914, 4089, 14, 'TableName', '表名', '表名', 600, 8, 1, '', 1, 0, 0, 'tpRead');
